#include "calc/OrderCosts.h"

#include "calc/FastPath.h"

namespace velmora {

Extended OrderFee(const OrderCosts& costs, double rate, Extended value) {
    fast::CheckedOps checked;
    return OrderFee(checked, costs, static_cast<Extended>(rate), value);
}

namespace {

// The level with per-order parts, in the operations of `ops`.
template <typename Ops>
Extended PerOrderLevel(Ops& ops, const OrderCosts& costs, bool isLong, Extended price,
                       Extended quantity, Extended in, Extended out) {
    const Extended value = ops.Mul(price, quantity);
    const Extended entryFee = OrderFee(ops, costs, in, value);
    // What the exit order must bring in (long) or may cost at most (short), its
    // commission aside.
    const Extended kept = isLong ? ops.Add(ops.Add(value, entryFee), costs.fixed)
                                 : ops.Sub(ops.Sub(value, entryFee), costs.fixed);
    const Extended atShare =
        ops.Div(kept, ops.Mul(quantity, isLong ? ops.Sub(1.0L, out) : ops.Add(1.0L, out)));
    // The exit's commission grows with the level, so the share's solution holds
    // exactly when its commission reaches the minimum; else the minimum's does.
    if (ops.Mul(out, ops.Mul(atShare, quantity)) >= costs.minimum) return atShare;
    return ops.Div(isLong ? ops.Add(kept, costs.minimum) : ops.Sub(kept, costs.minimum), quantity);
}

}  // namespace

Extended BreakEvenLevel(const OrderCosts& costs, PositionSide side, Extended price,
                        Extended quantity) {
    const bool isLong = side == PositionSide::Long;
    const Extended in = costs.entryRate;
    const Extended out = costs.exitRate;
    if (!costs.HasPerOrderParts()) {
        return isLong ? Div(Mul(price, Add(1.0L, in)), Sub(1.0L, out))
                      : Div(Mul(price, Sub(1.0L, in)), Add(1.0L, out));
    }
    return fast::UncheckedFirst(
        [&costs, isLong](auto& ops, Extended p, Extended v, Extended c_in, Extended c_out) {
            return PerOrderLevel(ops, costs, isLong, p, v, c_in, c_out);
        },
        price, quantity, in, out);
}

OrderCosts OwnTariffCosts(const OwnTariff& tariff) {
    const auto roubles = [](Kopecks amount) {
        return Div(static_cast<Extended>(amount), static_cast<Extended>(100.0L));
    };
    return {OwnTariffRate(tariff), OwnTariffExitRate(tariff), roubles(tariff.minimumPerOrder),
            roubles(tariff.fixedPerOrder)};
}

}  // namespace velmora
