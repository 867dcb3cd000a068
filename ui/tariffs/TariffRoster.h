#pragma once
// The four options of the menu, one row each: the item, the name of its menu
// action, which is also its text in the settings' StartupTariff key, and what
// the calculator runs when it is chosen. A new option is one row here.

#include <array>

#include "calc/Commission.h"
#include "calc/TradeCalculator.h"

namespace velmora::ui {

struct TariffRow {
    CommissionItem item;
    const char* key;  // the action's object name and its StartupTariff text
    void (TradeCalculator::*choose)();
};

inline constexpr std::array<TariffRow, 4> kTariffRoster = {{
    {CommissionItem::N0091, "N0091", &TradeCalculator::N0091Click},
    {CommissionItem::N0051, "N0051", &TradeCalculator::N0051Click},
    {CommissionItem::N0031, "N0031", &TradeCalculator::N0031Click},
    {CommissionItem::N0001, "N0001", &TradeCalculator::N0001Click},
}};

// The row of an option; the start option's for the heading.
constexpr const TariffRow& tariffRow(CommissionItem item) {
    for (const TariffRow& row : kTariffRoster) {
        if (row.item == item) return row;
    }
    return tariffRow(kStartCommission);
}

static_assert(kTariffRoster.size() == kCommissionOptions.size(), "one row for each option");

}  // namespace velmora::ui
