#include "calc/PositionSize.h"

#include <cassert>

#include "calc/Errors.h"
#include "calc/FastPath.h"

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

// One order of `quantity` at `at` in the operations of `ops`: its value and
// its fee, paid in on opening, kept back on closing.
template <typename Ops>
Extended Leg(Ops& ops, const OrderCosts& costs, Extended at, Extended rate, Extended quantity,
             bool opening) {
    const Extended value = ops.Mul(at, quantity);
    const Extended fee = OrderFee(ops, costs, rate, value);
    return opening ? ops.Add(value, fee) : ops.Sub(value, fee);
}

// LossAtStop's steps in the operations of `ops`.
template <typename Ops>
Extended Loss(Ops& ops, const OrderCosts& costs, bool isLong, Extended price, Extended stop,
              Extended quantity, Extended in, Extended out) {
    if (isLong) {
        const Extended paid = Leg(ops, costs, price, in, quantity, true);
        return ops.Sub(paid, Leg(ops, costs, stop, out, quantity, false));
    }
    const Extended paid = Leg(ops, costs, stop, out, quantity, true);
    return ops.Sub(paid, Leg(ops, costs, price, in, quantity, false));
}

// RewardAtTarget's steps in the operations of `ops`.
template <typename Ops>
Extended Reward(Ops& ops, const OrderCosts& costs, bool isLong, Extended price, Extended target,
                Extended quantity, Extended in, Extended out) {
    if (isLong) {
        const Extended back = Leg(ops, costs, target, out, quantity, false);
        return ops.Sub(back, Leg(ops, costs, price, in, quantity, true));
    }
    const Extended back = Leg(ops, costs, price, in, quantity, false);
    return ops.Sub(back, Leg(ops, costs, target, out, quantity, true));
}

// The whole lots from `start` on, each loss in the operations of `ops`: lo
// within the risk, hi past it, bracketed and then halved.
template <typename Ops>
PositionSize Search(Ops& ops, const OrderCosts& costs, bool isLong, Extended price, Extended stop,
                    Extended risk, Extended in, Extended out, std::int64_t lot, std::int64_t start,
                    std::int64_t beyond) {
    // lo within the risk (no lots always is), hi past it; each keeps its loss.
    std::int64_t lo = 0;
    std::int64_t hi = 0;
    Extended loLoss = 0.0L;
    Extended hiLoss = 0.0L;
    const auto within = [&](std::int64_t k, Extended& loss) {
        if (k == 0) return true;
        const Extended quantity = static_cast<Extended>(k * lot);
        loss = Loss(ops, costs, isLong, price, stop, quantity, in, out);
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

}  // namespace

// What the fast path pins of a size before it reads the flags.
Extended& ResultValue(PositionSize& size) {
    return size.loss;
}

PositionSide SideOfStop(Extended price, Extended stop) {
    return stop < price ? PositionSide::Long : PositionSide::Short;
}

Extended LossAtStop(Extended price, Extended stop, Extended quantity, const OrderCosts& costs) {
    fast::CheckedOps checked;
    return Loss(checked, costs, SideOfStop(price, stop) == PositionSide::Long, price, stop,
                quantity, costs.entryRate, costs.exitRate);
}

Extended RewardAtTarget(Extended price, Extended target, Extended quantity, PositionSide side,
                        const OrderCosts& costs) {
    const bool isLong = side == PositionSide::Long;
    // Seven checks of the flags cost more than the formula.
    return fast::UncheckedFirst(
        [&costs, isLong](auto& ops, Extended p, Extended t, Extended q, Extended c_in,
                         Extended c_out) {
            return Reward(ops, costs, isLong, p, t, q, c_in, c_out);
        },
        price, target, quantity, static_cast<Extended>(costs.entryRate),
        static_cast<Extended>(costs.exitRate));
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
    const bool isLong = SideOfStop(price, stop) == PositionSide::Long;
    // A check of the flags per loss would cost more than the loss: one check
    // for the whole search, and the checked search only to meet the fault.
    return fast::UncheckedFirst(
        [&](auto& ops, Extended p, Extended x, Extended r, Extended c_in, Extended c_out) {
            return Search(ops, costs, isLong, p, x, r, c_in, c_out, lot, start, beyond);
        },
        price, stop, risk, static_cast<Extended>(costs.entryRate),
        static_cast<Extended>(costs.exitRate));
}

}  // namespace velmora
