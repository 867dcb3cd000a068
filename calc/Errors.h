#pragma once
// The errors a calculation can end with, each with its fixed message and its
// class's name as its kind: the four of the arithmetic and the reading, and
// those of the position size's inputs. EZeroDivide().kind() == "EZeroDivide".

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace velmora {

class Exception : public std::runtime_error {
  public:
    // `kind` is the class's name, a literal.
    Exception(std::string_view kind, std::string message)
        : std::runtime_error(message), m_kind(kind), m_message(std::move(message)) {}
    std::string_view kind() const { return m_kind; }
    // The whole message, NUL characters of a quoted text included.
    const std::string& message() const { return m_message; }

  private:
    std::string_view m_kind;
    std::string m_message;
};

// A text that ReadNumber rejects; the message quotes the text exactly as passed.
class EConvertError : public Exception {
  public:
    explicit EConvertError(std::string_view text);
};

class EMathError : public Exception {
  public:
    using Exception::Exception;
};

class EZeroDivide : public EMathError {
  public:
    EZeroDivide();
};

class EInvalidOp : public EMathError {
  public:
    EInvalidOp();
};

class EOverflow : public EMathError {
  public:
    EOverflow();
};

// A lot that is not a whole number of shares from 1 to 10^9.
class EInvalidLot : public Exception {
  public:
    EInvalidLot();
};

// A stop at the entry price: no side, and no loss to size the position by.
class EStopAtEntry : public Exception {
  public:
    EStopAtEntry();
};

// A target that is not past the entry on the side away from the stop: no
// profit to weigh against the risk.
class ETargetSide : public Exception {
  public:
    ETargetSide();
};

// The error box's text: the message with "." appended when it is not empty and
// its last byte, as an unsigned 8-bit code, is greater than ".".
// ErrorBoxText("Floating point overflow") == "Floating point overflow."
std::string ErrorBoxText(std::string_view message);

}  // namespace velmora
