#include "calc/OrderCosts.h"

namespace velmora {

Extended OrderFee(const OrderCosts& costs, double rate, Extended value) {
    const Extended share = Mul(static_cast<Extended>(rate), value);
    if (!costs.HasPerOrderParts()) return share;
    return Add(share < costs.minimum ? costs.minimum : share, costs.fixed);
}

namespace {

struct CheckedOps {
    static Extended Add(Extended a, Extended b) { return velmora::Add(a, b); }
    static Extended Sub(Extended a, Extended b) { return velmora::Sub(a, b); }
    static Extended Mul(Extended a, Extended b) { return velmora::Mul(a, b); }
    static Extended Div(Extended a, Extended b) { return velmora::Div(a, b); }
};

#ifndef VELMORA_SOFT_EXTENDED
struct PlainOps {
    static Extended Add(Extended a, Extended b) { return a + b; }
    static Extended Sub(Extended a, Extended b) { return a - b; }
    static Extended Mul(Extended a, Extended b) { return a * b; }
    static Extended Div(Extended a, Extended b) { return a / b; }
};
#endif

template <typename Ops>
Extended PerOrderLevel(bool isLong, Extended price, Extended quantity, Extended in, Extended out,
                       Extended minimum, Extended fixed) {
    const Extended value = Ops::Mul(price, quantity);
    const Extended share = Ops::Mul(in, value);
    const Extended entryFee = Ops::Add(share < minimum ? minimum : share, fixed);
    // What the exit order must bring in (long) or may cost at most (short), its
    // commission aside.
    const Extended kept = isLong ? Ops::Add(Ops::Add(value, entryFee), fixed)
                                 : Ops::Sub(Ops::Sub(value, entryFee), fixed);
    const Extended atShare =
        Ops::Div(kept, Ops::Mul(quantity, isLong ? Ops::Sub(1.0L, out) : Ops::Add(1.0L, out)));
    // The exit's commission grows with the level, so the share's solution holds
    // exactly when its commission reaches the minimum; else the minimum's does.
    if (Ops::Mul(out, Ops::Mul(atShare, quantity)) >= minimum) return atShare;
    return Ops::Div(isLong ? Ops::Add(kept, minimum) : Ops::Sub(kept, minimum), quantity);
}

}  // namespace

Extended BreakEvenLevel(const OrderCosts& costs, PositionSide side, Extended price,
                        Extended quantity) {
    const bool isLong = side == PositionSide::Long;
    Extended in = costs.entryRate;
    Extended out = costs.exitRate;
    if (!costs.HasPerOrderParts()) {
        return isLong ? Div(Mul(price, Add(1.0L, in)), Sub(1.0L, out))
                      : Div(Mul(price, Sub(1.0L, in)), Add(1.0L, out));
    }
    Extended minimum = costs.minimum;
    Extended fixed = costs.fixed;
#ifndef VELMORA_SOFT_EXTENDED
    // A dozen checks of the flags cost more than the formula: one check for
    // the run, and the checked run only to find which fault came first.
    unchecked::Begin();
    for (Extended* input : {&price, &quantity, &in, &out, &minimum, &fixed}) unchecked::Pin(*input);
    Extended level = PerOrderLevel<PlainOps>(isLong, price, quantity, in, out, minimum, fixed);
    unchecked::Pin(level);
    if (!unchecked::Faulted()) return level;
#endif
    return PerOrderLevel<CheckedOps>(isLong, price, quantity, in, out, minimum, fixed);
}

OrderCosts OwnTariffCosts(const OwnTariff& tariff) {
    const auto roubles = [](Kopecks amount) {
        return Div(static_cast<Extended>(amount), static_cast<Extended>(100.0L));
    };
    return {OwnTariffRate(tariff), OwnTariffExitRate(tariff), roubles(tariff.minimumPerOrder),
            roubles(tariff.fixedPerOrder)};
}

}  // namespace velmora
