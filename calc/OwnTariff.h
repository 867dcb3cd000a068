#pragma once
// A tariff the user enters: the broker's and the exchange's share as percentages
// of at most four decimals, held in ten-thousandths of a percent so that the
// rate comes from exact decimals. ParseOwnTariff("0,25", "0.03") holds 2500 and
// 300, OwnTariffRate of it is the double nearest to 0.0028.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace velmora {

// A share in ten-thousandths of a percent: 2500 is 0,25 %.
using PercentShare = std::int32_t;

inline constexpr PercentShare kMaxBrokerShare = 50000;    // 5 %
inline constexpr PercentShare kMaxExchangeShare = 10000;  // 1 %
inline constexpr PercentShare kUsualExchangeShare = 100;  // 0,01 %, the exchange's own

struct OwnTariff {
    PercentShare broker = 0;
    PercentShare exchange = kUsualExchangeShare;
    friend bool operator==(const OwnTariff&, const OwnTariff&) = default;
};

enum class TariffField { Broker, Exchange };

struct OwnTariffError {
    TariffField field;
    std::string message;
};

// Spaces around, digits, at most one "." or "," with digits on at least one
// side; no sign, no exponent. Fraction digits past the fourth must be zeros.
// ReadShare(TariffField::Broker, " 0,25 ") holds 2500; "5,0001" is an error.
std::variant<PercentShare, OwnTariffError> ReadShare(TariffField field, std::string_view text);

// The broker's share is checked first.
std::variant<OwnTariff, OwnTariffError> ParseOwnTariff(std::string_view broker,
                                                       std::string_view exchange);

// The message that names the field and the allowed range.
std::string ShareErrorMessage(TariffField field);

// The double nearest to (broker + exchange) / 100 percent, exactly rounded:
// {900, 100} gives the same double as 0.001.
double OwnTariffRate(const OwnTariff& tariff);

// The menu's caption, built like the four options' captions:
// "Комиссия брокера 0,25%", "Комиссия брокера 0,25% + биржа 0,03%",
// "Комиссии брокера нет" when the broker takes nothing.
std::string OwnTariffCaption(const OwnTariff& tariff);

// A share as the settings file keeps it: ShareText(2500, '.') == "0.25".
std::string ShareText(PercentShare share, char separator);

}  // namespace velmora
