#pragma once
// The broker's tariffs. Each rate is the broker's share plus the exchange's
// fixed 0.01 %, as a fraction: the double nearest to 0.001, 0.0006, 0.0004, 0.0001.

#include <array>
#include <optional>
#include <string_view>

namespace velmora {

// The menu's commission items, heading first. The heading N0011 names the
// exchange's share and can never be chosen.
enum class CommissionItem { N0011, N0091, N0051, N0031, N0001 };

struct CommissionOption {
    CommissionItem item;
    std::string_view name;  // the menu item's control name
    std::string_view caption;
    double rate;
};

inline constexpr std::string_view kExchangeHeading = "Комиссия ММВБ 0,01% +";

inline constexpr std::array<CommissionOption, 4> kCommissionOptions = {{
    {CommissionItem::N0091, "N0091", "Комиссия брокера 0,09%", 0.001},
    {CommissionItem::N0051, "N0051", "Комиссия брокера 0,05%", 0.0006},
    {CommissionItem::N0031, "N0031", "Комиссия брокера 0,03%", 0.0004},
    {CommissionItem::N0001, "N0001", "Комиссии брокера нет", 0.0001},
}};

// The option chosen at start-up.
inline constexpr CommissionItem kStartCommission = CommissionItem::N0091;

// The rate of a choosable item; the heading has none (0).
double CommissionRate(CommissionItem item);

// The choosable item of that control name; none for the heading or another
// name. CommissionItemNamed("N0051") == CommissionItem::N0051
std::optional<CommissionItem> CommissionItemNamed(std::string_view name);

// The control name of a choosable item; empty for the heading.
std::string_view CommissionItemName(CommissionItem item);

}  // namespace velmora
