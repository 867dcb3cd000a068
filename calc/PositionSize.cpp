#include "calc/PositionSize.h"

#include <cassert>

#include "calc/Errors.h"

namespace velmora {
namespace {

// The quantity the risk allows in real numbers. The loss is D * Q plus, on each
// side, max(c * W, M) + F: the largest of four lines A * Q + B, one per branch
// of the two maxima, so it stays within R exactly where every line does, up to
// the least (R - B) / A. The least is picked by cross products (every A > 0),
// so one division is paid, not four. Unchecked: an estimate that overflows
// only sends the search to its bound, and the checked losses there meet the fault.
Extended EstimateQuantity(Extended price, Extended stop, Extended risk, const OrderCosts& costs) {
    const Extended distance = price > stop ? price - stop : stop - price;
    const Extended entryShare = static_cast<Extended>(costs.entryRate) * price;
    const Extended exitShare = static_cast<Extended>(costs.exitRate) * stop;
    const Extended bothShares = distance + entryShare + exitShare;
    if (!costs.HasPerOrderParts()) return risk / bothShares;
    const Extended beforeFixed = risk - (costs.fixed + costs.fixed);
    const Extended beforeMinimum = beforeFixed - costs.minimum;
    Extended within = beforeFixed;
    Extended perShare = bothShares;
    const auto branch = [&](Extended otherWithin, Extended otherPerShare) {
        if (otherWithin * perShare < within * otherPerShare) {
            within = otherWithin;
            perShare = otherPerShare;
        }
    };
    branch(beforeMinimum, distance + exitShare);
    branch(beforeMinimum, distance + entryShare);
    branch(beforeMinimum - costs.minimum, distance);
    return within / perShare;
}

// LossAtStop's steps with the operators, whose faults are masked: the same
// bits where no step faults, and a loss that is not finite where one does,
// since from finite operands of these signs only an overflow faults and its
// infinity never turns finite again. The checked steps are left for that case,
// to meet the fault where it arises: each of them costs a clearing and a
// reading of the fault flags, the dearest part of a press.
Extended MaskedLossAtStop(Extended price, Extended stop, Extended quantity,
                          const OrderCosts& costs) {
    const bool perOrder = costs.HasPerOrderParts();
    const auto leg = [&](Extended at, double rate, bool opening) {
        const Extended value = at * quantity;
        Extended fee = static_cast<Extended>(rate) * value;
        if (perOrder) fee = (fee < costs.minimum ? costs.minimum : fee) + costs.fixed;
        return opening ? value + fee : value - fee;
    };
    if (SideOfStop(price, stop) == PositionSide::Long) {
        const Extended paid = leg(price, costs.entryRate, true);
        return paid - leg(stop, costs.exitRate, false);
    }
    const Extended paid = leg(stop, costs.exitRate, true);
    return paid - leg(price, costs.entryRate, false);
}

bool IsFinite(Extended x) {
    return x - x == 0.0L;
}

// RewardAtTarget's steps, with the checked operations and OrderFee, or with
// the operators and the same fee written out, whose faults are masked.
struct CheckedSteps {
    static Extended Add(Extended a, Extended b) { return velmora::Add(a, b); }
    static Extended Sub(Extended a, Extended b) { return velmora::Sub(a, b); }
    static Extended Mul(Extended a, Extended b) { return velmora::Mul(a, b); }
    static Extended Fee(const OrderCosts& costs, double rate, Extended value) {
        return OrderFee(costs, rate, value);
    }
};

#ifndef VELMORA_SOFT_EXTENDED
struct PlainSteps {
    static Extended Add(Extended a, Extended b) { return a + b; }
    static Extended Sub(Extended a, Extended b) { return a - b; }
    static Extended Mul(Extended a, Extended b) { return a * b; }
    static Extended Fee(const OrderCosts& costs, double rate, Extended value) {
        const Extended share = static_cast<Extended>(rate) * value;
        if (!costs.HasPerOrderParts()) return share;
        return (share < costs.minimum ? costs.minimum : share) + costs.fixed;
    }
};
#endif

template <typename Steps>
Extended RewardSteps(bool isLong, Extended price, Extended target, Extended quantity,
                     const OrderCosts& costs) {
    const auto leg = [&](Extended at, double rate, bool opening) {
        const Extended value = Steps::Mul(at, quantity);
        const Extended fee = Steps::Fee(costs, rate, value);
        return opening ? Steps::Add(value, fee) : Steps::Sub(value, fee);
    };
    if (isLong) {
        const Extended back = leg(target, costs.exitRate, false);
        return Steps::Sub(back, leg(price, costs.entryRate, true));
    }
    const Extended back = leg(price, costs.entryRate, false);
    return Steps::Sub(back, leg(target, costs.exitRate, true));
}

}  // namespace

PositionSide SideOfStop(Extended price, Extended stop) {
    return stop < price ? PositionSide::Long : PositionSide::Short;
}

Extended LossAtStop(Extended price, Extended stop, Extended quantity, const OrderCosts& costs) {
    const auto leg = [&](Extended at, double rate, bool opening) {
        const Extended value = Mul(at, quantity);
        const Extended fee = OrderFee(costs, rate, value);
        return opening ? Add(value, fee) : Sub(value, fee);
    };
    if (SideOfStop(price, stop) == PositionSide::Long) {
        const Extended paid = leg(price, costs.entryRate, true);
        return Sub(paid, leg(stop, costs.exitRate, false));
    }
    const Extended paid = leg(stop, costs.exitRate, true);
    return Sub(paid, leg(price, costs.entryRate, false));
}

Extended RewardAtTarget(Extended price, Extended target, Extended quantity, PositionSide side,
                        const OrderCosts& costs) {
    const bool isLong = side == PositionSide::Long;
#ifndef VELMORA_SOFT_EXTENDED
    // Seven checks of the flags cost more than the formula: one check for the
    // run, and the checked run only to find which fault came first.
    unchecked::Begin();
    for (Extended* input : {&price, &target, &quantity}) unchecked::Pin(*input);
    Extended reward = RewardSteps<PlainSteps>(isLong, price, target, quantity, costs);
    unchecked::Pin(reward);
    if (!unchecked::Faulted()) return reward;
#endif
    return RewardSteps<CheckedSteps>(isLong, price, target, quantity, costs);
}

PositionSize SizePosition(Extended price, Extended stop, Extended risk, std::int64_t lot,
                          const OrderCosts& costs) {
    assert(lot >= 1 && lot <= kMaxLot && !(stop == price));
    // The signs that keep the masked losses' faults in sight.
    assert(price >= 0.0L && stop >= 0.0L && costs.entryRate >= 0.0 && costs.exitRate >= 0.0 &&
           costs.minimum >= 0.0L && costs.fixed >= 0.0L);
    // One more than the most lots a scaled value can show: reaching it is the error.
    const std::int64_t beyond = kMaxQuantity / lot + 1;
    const Extended estimate =
        EstimateQuantity(price, stop, risk, costs) / static_cast<Extended>(lot);
    std::int64_t start = beyond;
    if (estimate < static_cast<Extended>(beyond)) {
        start = estimate > 0.0L ? static_cast<std::int64_t>(estimate) : 0;
    }

    // lo within the risk (no lots always is), hi past it; each keeps its loss.
    std::int64_t lo = 0;
    std::int64_t hi = 0;
    Extended loLoss = 0.0L;
    Extended hiLoss = 0.0L;
    const auto within = [&](std::int64_t k, Extended& loss) {
        if (k == 0) return true;
        const Extended quantity = static_cast<Extended>(k * lot);
        loss = MaskedLossAtStop(price, stop, quantity, costs);
        if (!IsFinite(loss)) loss = LossAtStop(price, stop, quantity, costs);
        return loss <= risk;
    };
    // From the estimate, steps that double until the answer is bracketed: one
    // or two losses for any real prices, a few dozen at most where rounding
    // flattens the loss, since every step stays inside 0..beyond.
    Extended loss = 0.0L;
    if (within(start, loss)) {
        lo = start;
        loLoss = loss;
        for (std::int64_t step = 1;; step *= 2) {
            if (lo == beyond) throw EInvalidOp();
            const std::int64_t next = beyond - lo > step ? lo + step : beyond;
            if (!within(next, loss)) {
                hi = next;
                hiLoss = loss;
                break;
            }
            lo = next;
            loLoss = loss;
        }
    } else {
        hi = start;
        hiLoss = loss;
        for (std::int64_t step = 1;; step *= 2) {
            const std::int64_t next = hi > step ? hi - step : 0;
            if (within(next, loss)) {
                lo = next;
                loLoss = loss;
                break;
            }
            hi = next;
            hiLoss = loss;
        }
    }
    while (hi - lo > 1) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        if (within(mid, loss)) {
            lo = mid;
            loLoss = loss;
        } else {
            hi = mid;
            hiLoss = loss;
        }
    }
    return {lo, lo * lot, lo > 0 ? loLoss : hiLoss};
}

}  // namespace velmora
