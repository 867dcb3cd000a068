/*
 * Drives three calculators that read and write the text of TradeFields. calc_buttonClick finds the
 * long and short break-even levels, and ProfitClick turns them into a profit at a typed target.
 * calc2_buttonClick finds the target prices for a wanted profit. calc3_buttonClick sizes a
 * position from price, stop, risk and lot, with an optional target. Each click rewrites the fields
 * it reads in normalised form, reads them with the chosen separator and computes with m_costs, set
 * by the commission selectors. Results are kept as Scaled ten-thousandths before being shown.
 */
#include "calc/TradeCalculator.h"

#include "calc/Errors.h"

namespace velmora {
namespace {

constexpr Extended kTenThousand = 10000.0L;
constexpr char kOneLotOverRisk[] = "Один лот теряет больше риска: показан убыток одного лота";

}  // namespace

void TradeCalculator::SelectCommission(CommissionItem item) {
    // This item changes nothing, so the previous tariff and costs stay in force.
    if (item == CommissionItem::N0011) return;
    // A listed item charges the same rate on entry and exit.
    m_tariff = item;
    m_commission = CommissionRate(item);
    m_costs = {m_commission, m_commission};
}

// An own tariff may set separate entry and exit costs; m_commission follows the entry rate.
void TradeCalculator::SelectOwnTariff(const OwnTariff& tariff) {
    m_tariff = tariff;
    m_costs = OwnTariffCosts(tariff);
    m_commission = m_costs.entryRate;
}

std::optional<CommissionItem> TradeCalculator::DefaultItem() const {
    // Gives an item only when a tariff was chosen and it is a listed item, not an own tariff.
    if (const auto* item = m_tariff ? std::get_if<CommissionItem>(&*m_tariff) : nullptr) {
        return *item;
    }
    return std::nullopt;
}

void TradeCalculator::SetDecimalSeparator(std::string_view separator) {
    m_separator = DecimalSeparatorOrDefault(separator);
}

void TradeCalculator::CleanField(TradeFields& fields, Field field) const {
    fields.setText(field, NormalizeNumber(fields.text(field), m_separator));
}

void TradeCalculator::CleanAmountField(TradeFields& fields, Field field) const {
    fields.setText(field, NormalizeNumber(UngroupAmount(fields.text(field)), m_separator));
}

Extended TradeCalculator::ReadField(const TradeFields& fields, Field field) const {
    return ReadNumber(fields.text(field), m_separator);
}

Extended TradeCalculator::Level(Side side, Extended price, Extended quantity) const {
    return BreakEvenLevel(m_costs, side == Side::Long ? PositionSide::Long : PositionSide::Short,
                          price, quantity);
}

void TradeCalculator::calc_buttonClick(TradeFields& fields) {
    CleanField(fields, Field::price);
    CleanField(fields, Field::vol);
    // The quantity changes the level only when the costs have per-order parts, so only then is the
    // volume read.
    if (m_costs.HasPerOrderParts()) {
        const Extended price = ReadField(fields, Field::price);
        const Extended quantity = ReadField(fields, Field::vol);
        // Levels are multiplied by 10000 before ToScaled, as every stored Scaled here is.
        m_longLevel = ToScaled(Mul(Level(Side::Long, price, quantity), kTenThousand));
        m_shortLevel = ToScaled(Mul(Level(Side::Short, price, quantity), kTenThousand));
    } else {
        // The quantity stays unread, as with the four options.
        m_longLevel =
            ToScaled(Mul(Level(Side::Long, ReadField(fields, Field::price), 0.0L), kTenThousand));
        m_shortLevel =
            ToScaled(Mul(Level(Side::Short, ReadField(fields, Field::price), 0.0L), kTenThousand));
    }
    fields.setText(Field::long_, ScaledToText(m_longLevel, m_separator));
    fields.setText(Field::short_, ScaledToText(m_shortLevel, m_separator));
}

void TradeCalculator::longClick(TradeFields& fields) {
    ProfitClick(fields, Side::Long);
}

void TradeCalculator::shortClick(TradeFields& fields) {
    ProfitClick(fields, Side::Short);
}

void TradeCalculator::ProfitClick(TradeFields& fields, Side side) {
    const Field levelButton = side == Side::Long ? Field::long_ : Field::short_;
    // The stored levels come from the last calc_buttonClick. They are recomputed only when the
    // level field is empty.
    if (fields.text(levelButton).empty()) calc_buttonClick(fields);
    CleanField(fields, Field::my_target);
    // The target is scaled to match the stored level. Example: long level 100.2 is 1002000 and
    // target 110 is 1100000; the difference 98000 times volume 10 gives 980000, that is 98.
    const Extended current = Mul(ReadField(fields, Field::my_target), kTenThousand);
    const Extended difference = side == Side::Long
                                    ? Sub(current, static_cast<Extended>(m_longLevel))
                                    : Sub(static_cast<Extended>(m_shortLevel), current);
    const Extended volume = ReadField(fields, Field::vol);
    m_profit = ToScaled(Mul(difference, volume));
    ShowProfitColor(fields, m_profit);
    fields.setText(Field::my_profit, ScaledToText(m_profit, m_separator));
}

void TradeCalculator::ShowProfitColor(TradeFields& fields, Scaled profit) {
    // A profit of zero shows red.
    fields.setProfitColor(profit > 0 ? ProfitColor::Green : ProfitColor::Red);
}

void TradeCalculator::calc2_buttonClick(TradeFields& fields) {
    CleanField(fields, Field::price2);
    CleanField(fields, Field::vol2);
    CleanField(fields, Field::my_profit2);
    Extended quantity = 0.0L;
    // Per-unit profit is the wanted profit over the quantity, also left in `quantity` for Level.
    // Wanted 100 over 10 gives 10, so a long level of 100.2 gives a target of 110.2.
    const auto perUnit = [&] {
        const Extended wanted = ReadField(fields, Field::my_profit2);
        quantity = ReadField(fields, Field::vol2);
        return Div(wanted, quantity);
    };
    // The wanted profit and the quantity are read before the price: that order
    // decides which error the user meets first.
    Extended q = perUnit();
    Extended price = ReadField(fields, Field::price2);
    m_targetLong = ToScaled(Mul(Add(Level(Side::Long, price, quantity), q), kTenThousand));
    fields.setText(Field::target_long2, ScaledToText(m_targetLong, m_separator));
    // The short side reads the price and the per-unit profit again, rather than reusing the long
    // side's values.
    price = ReadField(fields, Field::price2);
    q = perUnit();
    m_targetShort = ToScaled(Mul(Sub(Level(Side::Short, price, quantity), q), kTenThousand));
    fields.setText(Field::target_short2, ScaledToText(m_targetShort, m_separator));
}

void TradeCalculator::calc3_buttonClick(TradeFields& fields) {
    for (const Field field : {Field::price3, Field::stop3, Field::risk3, Field::lot3}) {
        CleanAmountField(fields, field);
    }
    // An empty target is no target, not the "1" of an empty field.
    const std::string typedTarget = fields.text(Field::target3);
    const bool hasTarget = !typedTarget.empty();
    if (hasTarget) {
        fields.setText(Field::target3, NormalizeNumber(UngroupAmount(typedTarget), m_separator));
    }
    const Extended price = ReadField(fields, Field::price3);
    const Extended stop = ReadField(fields, Field::stop3);
    const Extended risk = ReadField(fields, Field::risk3);
    const Extended lot = ReadField(fields, Field::lot3);
    const Extended target = hasTarget ? ReadField(fields, Field::target3) : 0.0L;
    // SizePosition needs a whole lot in 1..kMaxLot, so any other value is refused before sizing.
    if (!(lot >= 1.0L && lot <= static_cast<Extended>(kMaxLot) && RoundToIntegral(lot) == lot)) {
        throw EInvalidLot();
    }
    if (stop == price) throw EStopAtEntry();
    const PositionSide side = SideOfStop(price, stop);
    // A target must lie beyond the entry in the position's direction: above it for a long, below
    // it for a short.
    if (hasTarget && !(side == PositionSide::Long ? target > price : target < price)) {
        throw ETargetSide();
    }
    const PositionSize size =
        SizePosition(price, stop, risk, static_cast<std::int64_t>(lot), m_costs);
    // With no lot within the risk, the one lot whose loss is shown.
    const Extended shares = size.lots > 0 ? static_cast<Extended>(size.quantity) : lot;
    Extended reward = 0.0L;
    Extended ratio = 0.0L;
    if (hasTarget) {
        reward = RewardAtTarget(price, target, shares, side, m_costs);
        // The ratio divides the reward by the loss of the same shares.
        ratio = Div(reward, size.loss);
    }
    // Every result is made before any is stored: one too large to show
    // leaves the last position whole.
    const Scaled loss = ToScaled(-Mul(size.loss, kTenThousand));
    const Scaled shownReward = hasTarget ? ToScaled(Mul(reward, kTenThousand)) : 0;
    const Scaled shownRatio = hasTarget ? ToScaled(Mul(ratio, kTenThousand)) : 0;
    // The quantity is whole shares, so its ten-thousandths are a plain product. kMaxQuantity keeps
    // this within a Scaled value.
    m_quantity = size.quantity * 10000;
    m_loss = loss;
    m_reward = shownReward;
    m_ratio = shownRatio;
    m_oneLotOverRisk = size.lots == 0;
    m_riskSide = side;
    fields.setText(Field::volume3, ScaledToText(m_quantity, m_separator));
    fields.setLossColor(m_loss > 0 ? ProfitColor::Green : ProfitColor::Red);
    fields.setText(Field::loss3, ScaledToText(m_loss, m_separator));
    fields.setLossNote(m_oneLotOverRisk ? kOneLotOverRisk : "");
    if (hasTarget) fields.setRewardColor(m_reward > 0 ? ProfitColor::Green : ProfitColor::Red);
    // Without a target the reward and ratio fields are emptied, and the reward colour is left as
    // it was.
    fields.setText(Field::reward3, hasTarget ? ScaledToText(m_reward, m_separator) : "");
    fields.setText(Field::ratio3, hasTarget ? ScaledToText(m_ratio, m_separator) : "");
}

}  // namespace velmora
