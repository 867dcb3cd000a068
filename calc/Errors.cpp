/*
 * Builds each error's fixed message in its constructor, quoting the rejected text for
 * EConvertError, and finishes a message with a period for the error box.
 */
#include "calc/Errors.h"

namespace velmora {

namespace {

std::string Quoted(std::string_view text) {
    constexpr std::string_view kTail = "' is not a valid floating point value";
    std::string message;
    // The extra byte is the opening quote; kTail holds the closing one.
    message.reserve(text.size() + kTail.size() + 1);
    message.append(1, '\'').append(text).append(kTail);
    return message;
}

}  // namespace

EConvertError::EConvertError(std::string_view text) : Exception("EConvertError", Quoted(text)) {}

EZeroDivide::EZeroDivide() : EMathError("EZeroDivide", "Floating point division by zero") {}

EInvalidOp::EInvalidOp() : EMathError("EInvalidOp", "Invalid floating point operation") {}

EOverflow::EOverflow() : EMathError("EOverflow", "Floating point overflow") {}

EInvalidLot::EInvalidLot()
    : Exception("EInvalidLot", "Лот должен быть целым числом от 1 до 1000000000") {}

EStopAtEntry::EStopAtEntry() : Exception("EStopAtEntry", "Стоп должен отличаться от цены входа") {}

ETargetSide::ETargetSide()
    : Exception("ETargetSide", "Цель должна быть по другую сторону от входа, чем стоп") {}

std::string ErrorBoxText(std::string_view message) {
    std::string text(message);
    // The unsigned cast makes every non-ASCII UTF-8 byte, such as the last byte of the Cyrillic
    // messages, count as greater than '.', so they get a period; "ok!" does not, since '!' is
    // below '.'.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    return text;
}

}  // namespace velmora
