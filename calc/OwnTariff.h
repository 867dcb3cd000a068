#pragma once
// A tariff the user enters: the broker's and the exchange's share as percentages
// of at most four decimals, held in ten-thousandths of a percent so that the
// rate comes from exact decimals, and two amounts per order in kopecks.
// ParseOwnTariff("0,25", "0.03") holds 2500 and 300, OwnTariffRate of it is the
// double nearest to 0.0028.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace velmora {

// A share in ten-thousandths of a percent: 2500 is 0,25 %.
using PercentShare = std::int32_t;
// An amount in kopecks: 5000 is 50 ₽.
using Kopecks = std::int64_t;

inline constexpr PercentShare kMaxBrokerShare = 50000;    // 5 %
inline constexpr PercentShare kMaxExchangeShare = 10000;  // 1 %
inline constexpr PercentShare kUsualExchangeShare = 100;  // 0,01 %, the exchange's own
inline constexpr Kopecks kMaxPerOrder = 1000000;          // 10 000 ₽

struct OwnTariff {
    PercentShare broker = 0;
    PercentShare exchange = kUsualExchangeShare;  // on the way in
    // On the way out; the entry's share unless given: OwnTariff{2500, 0}.exchangeExit == 0.
    PercentShare exchangeExit = exchange;
    Kopecks minimumPerOrder = 0;  // the least commission of one order
    Kopecks fixedPerOrder = 0;    // added to every order
    friend bool operator==(const OwnTariff&, const OwnTariff&) = default;
};

enum class TariffField { Broker, Exchange, ExchangeExit, MinimumPerOrder, FixedPerOrder };

struct OwnTariffError {
    TariffField field;
    std::string message;
};

// Spaces around, digits, at most one "." or "," with digits on at least one
// side; no sign, no exponent. Fraction digits past the fourth must be zeros.
// ReadShare(TariffField::Broker, " 0,25 ") holds 2500; "5,0001" is an error.
std::variant<PercentShare, OwnTariffError> ReadShare(TariffField field, std::string_view text);

// Roubles by the same rules, with at most two decimals that count, from 0 to
// 10 000: ReadRoubles(TariffField::MinimumPerOrder, "1,50") holds 150.
std::variant<Kopecks, OwnTariffError> ReadRoubles(TariffField field, std::string_view text);

// The broker's share is checked first; the exit share is the entry's, no
// amounts per order.
std::variant<OwnTariff, OwnTariffError> ParseOwnTariff(std::string_view broker,
                                                       std::string_view exchange);
// Every part, checked in the order of the arguments.
std::variant<OwnTariff, OwnTariffError> ParseOwnTariff(std::string_view broker,
                                                       std::string_view exchange,
                                                       std::string_view exchangeExit,
                                                       std::string_view minimumPerOrder,
                                                       std::string_view fixedPerOrder);

// The message that names the field and the allowed range.
std::string ShareErrorMessage(TariffField field);

// The double nearest to (broker + exchange) / 100 percent, exactly rounded:
// {900, 100} gives the same double as 0.001. The rate on the way in.
double OwnTariffRate(const OwnTariff& tariff);
// The same for (broker + exchangeExit), the rate on the way out.
double OwnTariffExitRate(const OwnTariff& tariff);

// The menu's caption, built like the four options' captions:
// "Комиссия брокера 0,25%", "Комиссия брокера 0,25% + биржа 0,03%",
// "Комиссии брокера нет" when the broker takes nothing, and every other part
// that is not its default:
// "Комиссия брокера 0,05% + биржа 0%/0,03%, мин. 50 ₽, фикс. 1,5 ₽".
std::string OwnTariffCaption(const OwnTariff& tariff);

// A share as the settings file keeps it: ShareText(2500, '.') == "0.25".
std::string ShareText(PercentShare share, char separator);
// An amount as the settings file keeps it: RoublesText(5000, '.') == "50",
// RoublesText(150, '.') == "1.5".
std::string RoublesText(Kopecks amount, char separator);

}  // namespace velmora
