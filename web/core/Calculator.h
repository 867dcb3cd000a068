#pragma once
// The calculator as the web module offers it: the main window's state with its
// fields held as texts under their control names, the handlers run by button
// name, each press's error caught at its edge as the window catches it. Plain
// C++, so that the native build runs exactly what the module runs.
// Calculator c; c.setText("price", "100"); c.press("calc_button"); c.text("long") == "100.2002"

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "calc/OwnTariff.h"
#include "calc/TradeCalculator.h"

namespace velmora::web {

// A name the module does not know, or a part that is no text: the caller's
// mistake, not a calculator error.
class WrongCall : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

// How a press ended early: the error's kind (its class name), its message and
// the error box's text.
struct PressError {
    std::string kind;
    std::string message;
    std::string boxText;
    friend bool operator==(const PressError&, const PressError&) = default;
};

class Calculator final : private TradeFields {
  public:
    // Fresh, with the start-up tariff in force and "." as the separator.
    Calculator();

    void setSeparator(std::string_view separator) { m_calc.SetDecimalSeparator(separator); }
    const std::string& separator() const { return m_calc.DecimalSeparator(); }

    // By control name; WrongCall for any other. A field never set reads "".
    void setText(std::string_view field, std::string text);
    std::string text(std::string_view field) const;

    // Runs the button's handler; what its steps wrote before an error stays.
    // WrongCall for a name that is no such button.
    std::optional<PressError> press(std::string_view button);

    // One of the four options by its menu item's name; WrongCall for the
    // heading or any other name.
    void selectOption(std::string_view item);
    // Puts the tariff in force, or returns the dialog's rejection message with
    // the tariff in force unchanged. An absent part keeps its default.
    std::optional<std::string> selectOwnTariff(const OwnTariffTexts& parts);

    // The option drawn bold, "own" while an own tariff is in force.
    std::string_view option() const;
    // "default" until a profit has been shown, then "green" or "red".
    std::string_view profitColor() const;

    // The position size's loss as profitColor() tells the profit's, and the
    // note said when not even one lot fits the risk ("" otherwise).
    std::string_view lossColor() const;
    const std::string& lossNote() const { return m_lossNote; }
    // The reward at the target as profitColor() tells the profit's.
    std::string_view rewardColor() const;

    const TradeCalculator& core() const { return m_calc; }

  private:
    std::string text(Field field) const override;
    void setText(Field field, const std::string& text) override;
    void setProfitColor(ProfitColor color) override { m_profitColor = color; }
    void setLossColor(ProfitColor color) override { m_lossColor = color; }
    void setLossNote(const std::string& note) override { m_lossNote = note; }
    void setRewardColor(ProfitColor color) override { m_rewardColor = color; }

    TradeCalculator m_calc;
    std::map<Field, std::string> m_texts;
    std::optional<ProfitColor> m_profitColor;
    std::optional<ProfitColor> m_lossColor;
    std::optional<ProfitColor> m_rewardColor;
    std::string m_lossNote;
};

}  // namespace velmora::web
