#include "calc/OrderCosts.h"

namespace velmora {

Extended OrderFee(const OrderCosts& costs, double rate, Extended value) {
    const Extended share = Mul(static_cast<Extended>(rate), value);
    if (!costs.HasPerOrderParts()) return share;
    return Add(share < costs.minimum ? costs.minimum : share, costs.fixed);
}

OrderCosts OwnTariffCosts(const OwnTariff& tariff) {
    const auto roubles = [](Kopecks amount) {
        return Div(static_cast<Extended>(amount), static_cast<Extended>(100.0L));
    };
    return {OwnTariffRate(tariff), OwnTariffExitRate(tariff), roubles(tariff.minimumPerOrder),
            roubles(tariff.fixedPerOrder)};
}

}  // namespace velmora
