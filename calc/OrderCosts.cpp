#include "calc/OrderCosts.h"

namespace velmora {

Extended OrderFee(const OrderCosts& costs, double rate, Extended value) {
    const Extended share = Mul(static_cast<Extended>(rate), value);
    if (!costs.HasPerOrderParts()) return share;
    return Add(share < costs.minimum ? costs.minimum : share, costs.fixed);
}

Extended BreakEvenLevel(const OrderCosts& costs, PositionSide side, Extended price,
                        Extended quantity) {
    const bool isLong = side == PositionSide::Long;
    const Extended in = costs.entryRate;
    const Extended out = costs.exitRate;
    if (!costs.HasPerOrderParts()) {
        return isLong ? Div(Mul(price, Add(1.0L, in)), Sub(1.0L, out))
                      : Div(Mul(price, Sub(1.0L, in)), Add(1.0L, out));
    }
    const Extended value = Mul(price, quantity);
    const Extended entryFee = OrderFee(costs, costs.entryRate, value);
    // What the exit order must bring in (long) or may cost at most (short), its
    // commission aside.
    const Extended kept =
        isLong ? Add(Add(value, entryFee), costs.fixed) : Sub(Sub(value, entryFee), costs.fixed);
    const Extended atShare = Div(kept, Mul(quantity, isLong ? Sub(1.0L, out) : Add(1.0L, out)));
    // The exit's commission grows with the level, so the share's solution holds
    // exactly when its commission reaches the minimum; else the minimum's does.
    if (Mul(out, Mul(atShare, quantity)) >= costs.minimum) return atShare;
    return Div(isLong ? Add(kept, costs.minimum) : Sub(kept, costs.minimum), quantity);
}

OrderCosts OwnTariffCosts(const OwnTariff& tariff) {
    const auto roubles = [](Kopecks amount) {
        return Div(static_cast<Extended>(amount), static_cast<Extended>(100.0L));
    };
    return {OwnTariffRate(tariff), OwnTariffExitRate(tariff), roubles(tariff.minimumPerOrder),
            roubles(tariff.fixedPerOrder)};
}

}  // namespace velmora
