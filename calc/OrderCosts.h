#pragma once
// What one order costs under the tariff in force: a share of its value (one
// rate on the way in, one on the way out), at least a minimum, plus a fixed
// fee. The four options and an own tariff of percentages alone have no
// per-order parts. OrderFee({0.001, 0.001, 50, 0}, 0.001, 1000) == 50.

#include "calc/Extended.h"

namespace velmora {

struct OrderCosts {
    double entryRate = 0.0;   // c_in
    double exitRate = 0.0;    // c_out
    Extended minimum = 0.0L;  // M, roubles per order
    Extended fixed = 0.0L;    // F, roubles per order
    bool HasPerOrderParts() const { return minimum > 0.0L || fixed > 0.0L; }
};

// max(rate × value, M) + F, each step a checked extended operation; without
// per-order parts the product alone, so the four keep their bits.
Extended OrderFee(const OrderCosts& costs, double rate, Extended value);

}  // namespace velmora
