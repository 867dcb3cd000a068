#include "calc/Commission.h"

namespace velmora {

double CommissionRate(CommissionItem item) {
    for (const CommissionOption& option : kCommissionOptions) {
        if (option.item == item) return option.rate;
    }
    return 0.0;
}

}  // namespace velmora
