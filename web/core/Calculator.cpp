/*
 * Implements the web core's Calculator over a TradeCalculator. Button handlers read and write
 * their fields through this object, which keeps them as texts keyed by Field and records the
 * colours and loss note it is told to show. Names from callers are looked up in the field, button
 * and menu-item tables, and an unknown one raises WrongCall before any state changes. A press's
 * calculator error comes back as a PressError value instead of propagating.
 */
#include "web/core/Calculator.h"

#include <utility>
#include <variant>

#include "calc/Commission.h"
#include "calc/ControlNames.h"
#include "calc/Errors.h"
#include "calc/OwnTariff.h"

namespace velmora::web {
namespace {

Field FieldOrThrow(std::string_view name) {
    if (const auto field = FieldNamed(name)) return *field;
    throw WrongCall("no field named '" + std::string(name) + "'");
}

}  // namespace

Calculator::Calculator() {
    // The start-up tariff is put in force before any caller can press a button.
    m_calc.SelectCommission(kStartCommission);
}

void Calculator::setText(std::string_view field, std::string text) {
    m_texts[FieldOrThrow(field)] = std::move(text);
}

std::string Calculator::text(std::string_view field) const {
    return text(FieldOrThrow(field));
}

std::string Calculator::text(Field field) const {
    const auto it = m_texts.find(field);
    // find leaves the map untouched, so an unset field reads "" without being inserted.
    return it == m_texts.end() ? std::string() : it->second;
}

void Calculator::setText(Field field, const std::string& text) {
    m_texts[field] = text;
}

std::optional<PressError> Calculator::press(std::string_view button) {
    const ButtonHandler* handler = ButtonNamed(button);
    if (handler == nullptr) throw WrongCall("no button named '" + std::string(button) + "'");
    try {
        (m_calc.*handler->click)(*this);
    } catch (const Exception& error) {
        // Only Exception is turned into a PressError; errors of other types pass to the caller.
        return PressError{std::string(error.kind()), error.message(),
                          ErrorBoxText(error.message())};
    }
    return std::nullopt;
}

void Calculator::selectOption(std::string_view item) {
    const auto option = CommissionItemNamed(item);
    if (!option) throw WrongCall("no tariff option named '" + std::string(item) + "'");
    m_calc.SelectCommission(*option);
}

std::optional<std::string> Calculator::selectOwnTariff(const OwnTariffTexts& parts) {
    const auto parsed = ParseOwnTariff(parts);
    // A rejected tariff returns before SelectOwnTariff is reached, so the tariff in force stays as
    // it was.
    if (const auto* error = std::get_if<OwnTariffError>(&parsed)) return error->message;
    m_calc.SelectOwnTariff(std::get<OwnTariff>(parsed));
    return std::nullopt;
}

std::string_view Calculator::option() const {
    // When DefaultItem gives nothing, the option's name is "own".
    if (const auto item = m_calc.DefaultItem()) return CommissionItemName(*item);
    return "own";
}

namespace {

std::string_view ColorName(const std::optional<ProfitColor>& color) {
    // No colour set yet reads "default"; any colour other than Green reads "red".
    if (!color) return "default";
    return *color == ProfitColor::Green ? "green" : "red";
}

}  // namespace

std::string_view Calculator::lossColor() const {
    return ColorName(m_lossColor);
}

std::string_view Calculator::rewardColor() const {
    return ColorName(m_rewardColor);
}

std::string_view Calculator::profitColor() const {
    return ColorName(m_profitColor);
}

}  // namespace velmora::web
