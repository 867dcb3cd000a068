#pragma once
// How many shares an entry with a stop allows: whole lots whose loss at the
// stop, every commission paid, stays within the risk. With the rate 0.001 on
// both sides, entry 100, stop 95, risk 1000 and a lot of 1 share:
// SizePosition(100, 95, 1000, 1, {0.001, 0.001}) gives 192 shares losing 997.44.

#include <cstdint>

#include "calc/Extended.h"
#include "calc/OrderCosts.h"

namespace velmora {

// The largest quantity whose ten-thousandths fit a scaled value.
inline constexpr std::int64_t kMaxQuantity = 922337203685477;
inline constexpr std::int64_t kMaxLot = 1000000000;

// A stop below the entry is a long position, one above it a short one.
PositionSide SideOfStop(Extended price, Extended stop);

// What the trader pays in minus what comes back when `quantity` shares bought
// or sold at `price` are closed at `stop`, every commission paid, one checked
// operation at a time in this order:
//   long:  ((P * Q) + fee_in(P * Q)) - ((X * Q) - fee_out(X * Q))
//   short: ((X * Q) + fee_out(X * Q)) - ((P * Q) - fee_in(P * Q))
Extended LossAtStop(Extended price, Extended stop, Extended quantity, const OrderCosts& costs);

// What comes back minus what was paid in when `quantity` shares entered at
// `price` on `side` are closed at `target`, every commission paid: the bits and
// the first fault of one checked operation at a time in this order:
//   long:  ((T * Q) - fee_out(T * Q)) - ((P * Q) + fee_in(P * Q))
//   short: ((P * Q) - fee_in(P * Q)) - ((T * Q) + fee_out(T * Q))
// RewardAtTarget(100, 110, 192, Long, {0.001, 0.001}) is 1879.68, to the rate's last bits.
Extended RewardAtTarget(Extended price, Extended target, Extended quantity, PositionSide side,
                        const OrderCosts& costs);

struct PositionSize {
    std::int64_t lots = 0;      // k
    std::int64_t quantity = 0;  // k * lot
    Extended loss = 0.0L;       // LossAtStop of the quantity, of one lot when k = 0
};

// k = 0 when one lot loses more than the risk; else the whole k >= 1 with
// loss(k * lot) <= risk < loss((k + 1) * lot). Needs a lot of 1..kMaxLot,
// prices that are not negative (as cleaned fields read) and a stop apart from
// the price. EInvalidOp when k * lot would pass
// kMaxQuantity; the arithmetic's faults end it as they arise.
PositionSize SizePosition(Extended price, Extended stop, Extended risk, std::int64_t lot,
                          const OrderCosts& costs);

}  // namespace velmora
