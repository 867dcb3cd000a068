/*
 * Each lookup scans kCommissionOptions in order and returns the first match; the heading N0011 is
 * not in that table, so it falls through to 0, no item or an empty name.
 */
#include "calc/Commission.h"

namespace velmora {

double CommissionRate(CommissionItem item) {
    for (const CommissionOption& option : kCommissionOptions) {
        if (option.item == item) return option.rate;
    }
    // Reached only for N0011, which has no table row.
    return 0.0;
}

std::optional<CommissionItem> CommissionItemNamed(std::string_view name) {
    for (const CommissionOption& option : kCommissionOptions) {
        if (option.name == name) return option.item;
    }
    return std::nullopt;
}

std::string_view CommissionItemName(CommissionItem item) {
    for (const CommissionOption& option : kCommissionOptions) {
        if (option.item == item) return option.name;
    }
    return {};
}

}  // namespace velmora
