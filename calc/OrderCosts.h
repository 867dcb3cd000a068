#pragma once
// What one order costs under the tariff in force: a share of its value (one
// rate on the way in, one on the way out), at least a minimum, plus a fixed
// fee. The four options and an own tariff of percentages alone have no
// per-order parts. OrderFee({0.001, 0.001, 50, 0}, 0.001, 1000) == 50.

#include "calc/Extended.h"
#include "calc/OwnTariff.h"

namespace velmora {

struct OrderCosts {
    double entryRate = 0.0;   // c_in
    double exitRate = 0.0;    // c_out
    Extended minimum = 0.0L;  // M, roubles per order
    Extended fixed = 0.0L;    // F, roubles per order
    bool HasPerOrderParts() const { return minimum > 0.0L || fixed > 0.0L; }
};

// max(rate × value, M) + F in the operations of `ops` (fast::CheckedOps or
// fast::MaskedOps), the one place the fee is written; without per-order
// parts the product alone, so the four keep their bits.
template <typename Ops>
Extended OrderFee(Ops& ops, const OrderCosts& costs, Extended rate, Extended value) {
    const Extended share = ops.Mul(rate, value);
    if (!costs.HasPerOrderParts()) return share;
    return ops.Add(share < costs.minimum ? costs.minimum : share, costs.fixed);
}

// The same, each step a checked extended operation.
Extended OrderFee(const OrderCosts& costs, double rate, Extended value);

enum class PositionSide { Long, Short };

// The exit price at which a position of `quantity` entered at `price` comes out
// even, both orders' commissions paid. Without per-order parts
// (P * (1 + c_in)) / (1 - c_out) for the long side and (P * (1 - c_in)) / (1 + c_out)
// for the short, the quantity unused. With them W = P * V, F_in = OrderFee(c_in, W),
// K = (W + F_in) + F and A = K / (V * (1 - c_out)) for the long side, the level
// A when c_out * (A * V) >= M, else (K + M) / V; the short side with K = (W - F_in) - F,
// V * (1 + c_out) and (K - M) / V. A zero quantity ends in EZeroDivide.
Extended BreakEvenLevel(const OrderCosts& costs, PositionSide side, Extended price,
                        Extended quantity);

// An own tariff's costs: c_in and c_out as OwnTariffRate and OwnTariffExitRate
// give them, M and F its kopecks over 100 in one rounded division each.
// OwnTariffCosts({500, 0, 300, 5000}) holds 0.0005, 0.0008, 50 and 0.
OrderCosts OwnTariffCosts(const OwnTariff& tariff);

}  // namespace velmora
