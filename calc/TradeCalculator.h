#pragma once
// The calculator state and the handlers of both modes. The window binds the
// handlers to its buttons and implements TradeFields over its controls; the
// handlers read and write the fields step by step, so an error leaves behind
// exactly what the steps before it wrote.

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "calc/Commission.h"
#include "calc/NumberText.h"
#include "calc/OrderCosts.h"
#include "calc/OwnTariff.h"
#include "calc/PositionSize.h"

namespace velmora {

// The texts the handlers read and write: edit fields, button captions and
// display captions, under the names of the window's controls.
enum class Field {
    price,
    vol,
    my_target,
    my_profit,
    long_,
    short_,
    price2,
    vol2,
    my_profit2,
    target_long2,
    target_short2,
    price3,
    stop3,
    risk3,
    lot3,
    volume3,
    loss3,
    target3,
    reward3,
    ratio3,
};

enum class ProfitColor { Green, Red };

// One of the four options or a tariff of the user's own.
using Tariff = std::variant<CommissionItem, OwnTariff>;

class TradeFields {
  public:
    virtual ~TradeFields() = default;
    virtual std::string text(Field field) const = 0;
    virtual void setText(Field field, const std::string& text) = 0;
    virtual void setProfitColor(ProfitColor color) = 0;
    // loss3's colour, by the profit's rule; a window without the risk mode may
    // ignore it, as it may the note.
    virtual void setLossColor(ProfitColor) {}
    // What loss3 stands for when even one lot loses more than the risk (it then
    // shows that lot's loss); empty otherwise.
    virtual void setLossNote(const std::string&) {}
    // reward3's colour, by the profit's rule; set only when a target is given.
    virtual void setRewardColor(ProfitColor) {}
};

class TradeCalculator {
  public:
    // Selects a tariff: its item becomes the menu's default, its rate is
    // stored, nothing else changes. The heading N0011 is ignored.
    void SelectCommission(CommissionItem item);
    void N0091Click() { SelectCommission(CommissionItem::N0091); }
    void N0051Click() { SelectCommission(CommissionItem::N0051); }
    void N0031Click() { SelectCommission(CommissionItem::N0031); }
    void N0001Click() { SelectCommission(CommissionItem::N0001); }
    // Puts an own tariff's rates and per-order parts in force; Commission() is
    // then its entry rate. None of the four is the default then.
    void SelectOwnTariff(const OwnTariff& tariff);
    // The option item drawn bold; none before the first selection or while an
    // own tariff is in force.
    std::optional<CommissionItem> DefaultItem() const;
    // What the rate in Commission() comes from; none before the first selection.
    const std::optional<Tariff>& TariffInForce() const { return m_tariff; }
    // What an order costs under that tariff; the four have c_in = c_out = Commission().
    const OrderCosts& CostsInForce() const { return m_costs; }

    // One character, else "."; texts already shown keep the old one.
    void SetDecimalSeparator(std::string_view separator);
    const std::string& DecimalSeparator() const { return m_separator; }

    // Break-even levels from price; vol is cleaned, and read only under a
    // tariff with per-order parts.
    void calc_buttonClick(TradeFields& fields);
    // Profit against the stored level, the levels computed first while the
    // level's caption is empty; the quantity is read as typed.
    void longClick(TradeFields& fields);
    void shortClick(TradeFields& fields);
    // Green for a gain, red for zero or a loss.
    static void ShowProfitColor(TradeFields& fields, Scaled profit);
    // Target prices; reads the wanted profit, the quantity, then the price.
    void calc2_buttonClick(TradeFields& fields);
    // Position size: reads entry price, stop, risk and lot (a whole number of
    // shares), then shows the whole lots whose loss at the stop, all
    // commissions paid, stays within the risk, and that loss as a negative
    // amount; with no lot within the risk, 0 and the loss of one lot. With a
    // target price, also what those shares (that lot) bring at the target,
    // all commissions paid, and that reward over the loss shown. Its fields
    // read grouped amounts ("10 000") as the amount.
    void calc3_buttonClick(TradeFields& fields);

    double Commission() const { return m_commission; }
    Scaled LongLevel() const { return m_longLevel; }
    Scaled ShortLevel() const { return m_shortLevel; }
    Scaled Profit() const { return m_profit; }
    Scaled TargetLong() const { return m_targetLong; }
    Scaled TargetShort() const { return m_targetShort; }
    // The quantity as volume3 shows it: shares * 10000.
    Scaled Quantity() const { return m_quantity; }
    // As loss3 shows it: minus the loss at the stop, so never above zero.
    Scaled Loss() const { return m_loss; }
    // As reward3 shows it: the net profit at the target; 0 without a target.
    Scaled Reward() const { return m_reward; }
    // As ratio3 shows it: the reward over the loss, times 10000; 0 without a target.
    Scaled Ratio() const { return m_ratio; }
    // The last sized position had k = 0: loss3 holds one lot's loss.
    bool OneLotOverRisk() const { return m_oneLotOverRisk; }
    // The side of the last sized position; none before the first.
    std::optional<PositionSide> RiskSide() const { return m_riskSide; }

  private:
    enum class Side { Long, Short };
    void CleanField(TradeFields& fields, Field field) const;
    // CleanField after the grouped-amount rule.
    void CleanAmountField(TradeFields& fields, Field field) const;
    Extended ReadField(const TradeFields& fields, Field field) const;
    void ProfitClick(TradeFields& fields, Side side);
    // BreakEvenLevel under the costs in force.
    Extended Level(Side side, Extended price, Extended quantity) const;

    double m_commission = 0.0;
    std::optional<Tariff> m_tariff;
    OrderCosts m_costs;
    std::string m_separator = ".";
    Scaled m_longLevel = 0;
    Scaled m_shortLevel = 0;
    Scaled m_profit = 0;
    Scaled m_targetLong = 0;
    Scaled m_targetShort = 0;
    Scaled m_quantity = 0;
    Scaled m_loss = 0;
    Scaled m_reward = 0;
    Scaled m_ratio = 0;
    bool m_oneLotOverRisk = false;
    std::optional<PositionSide> m_riskSide;
};

}  // namespace velmora
