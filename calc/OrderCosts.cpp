#include "calc/OrderCosts.h"

namespace velmora {

Extended OrderFee(const OrderCosts& costs, double rate, Extended value) {
    const Extended share = Mul(static_cast<Extended>(rate), value);
    if (!costs.HasPerOrderParts()) return share;
    return Add(share < costs.minimum ? costs.minimum : share, costs.fixed);
}

}  // namespace velmora
