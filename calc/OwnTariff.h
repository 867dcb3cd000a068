#pragma once
// A tariff the user enters: the broker's and the exchange's share as percentages
// of at most four decimals, held in ten-thousandths of a percent so that the
// rate comes from exact decimals, and two amounts per order in kopecks.
// ParseOwnTariff("0,25", "0.03") holds 2500 and 300, OwnTariffRate of it is the
// double nearest to 0.0028.
//
// kOwnTariffParts describes every part once: what the dialogs show and check,
// what the settings and the page keep, and the caption are made from its rows.
// A new part is its member, its row and its use in the fee.

#include <array>
#include <cstdint>
#include <optional>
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
inline constexpr int kShareDecimals = 4;                  // of a percentage
inline constexpr int kRoubleDecimals = 2;

struct OwnTariff {
    PercentShare broker = 0;
    PercentShare exchange = kUsualExchangeShare;  // on the way in
    // On the way out; the entry's share unless given: OwnTariff{2500, 0}.exchangeExit == 0.
    PercentShare exchangeExit = exchange;
    Kopecks minimumPerOrder = 0;  // the least commission of one order
    Kopecks fixedPerOrder = 0;    // added to every order
    friend bool operator==(const OwnTariff&, const OwnTariff&) = default;
};

// The parts in the roster's order, which is also the order they are checked in.
enum class TariffField { Broker, Exchange, ExchangeExit, MinimumPerOrder, FixedPerOrder };

enum class PartKind {
    Percent,  // a PercentShare, four decimals
    Roubles,  // Kopecks, two decimals
};

// The part's piece of the menu's caption: prefix, the part's text with ",",
// suffix. Shown when `always` or when the part is not its default, and for a
// part that another follows also when the follower is shown; `whenZero`, if
// given, stands for the whole piece at zero.
struct CaptionPiece {
    std::string_view prefix;
    std::string_view suffix;
    std::string_view whenZero = {};
    bool always = false;
};

struct OwnTariffPart {
    TariffField field;
    std::string_view name;         // the module's and the page's name of the part
    std::string_view settingsKey;  // its key in an entry of the settings file
    PartKind kind;
    std::int64_t max;  // in units of 10^-decimals, from 0
    int decimals;
    std::string_view label;    // before the dialog's field
    std::string_view tooltip;  // of the dialog's field
    std::int64_t byDefault;    // units when not given
    // The part whose value it takes when not given, and whose text it copies
    // in the dialog until typed into.
    std::optional<TariffField> follows = std::nullopt;
    bool blankWhenNew = false;  // a new tariff's dialog leaves the field empty
    // Stores written before the part existed lack it; a required part must be there.
    bool required = false;
    std::string_view message;  // the rejection: the field and its range
    CaptionPiece caption;
    std::variant<PercentShare OwnTariff::*, Kopecks OwnTariff::*> member;
};

inline constexpr std::array<OwnTariffPart, 5> kOwnTariffParts = {{
    {.field = TariffField::Broker,
     .name = "broker",
     .settingsKey = "BrokerPercent",
     .kind = PartKind::Percent,
     .max = kMaxBrokerShare,
     .decimals = kShareDecimals,
     .label = "Комиссия брокера, %:",
     .tooltip = "Доля брокера от суммы каждой сделки",
     .byDefault = 0,
     .blankWhenNew = true,
     .required = true,
     .message = "Комиссия брокера: число от 0 до 5 %, не больше 4 знаков после запятой",
     .caption = {"Комиссия брокера ", "%", "Комиссии брокера нет", true},
     .member = &OwnTariff::broker},
    {.field = TariffField::Exchange,
     .name = "exchange",
     .settingsKey = "ExchangePercent",
     .kind = PartKind::Percent,
     .max = kMaxExchangeShare,
     .decimals = kShareDecimals,
     .label = "Комиссия биржи при входе, %:",
     .tooltip = "Доля биржи при входе в позицию; для лимитной заявки в стакане часто 0%",
     .byDefault = kUsualExchangeShare,
     .required = true,
     .message = "Комиссия биржи: число от 0 до 1 %, не больше 4 знаков после запятой",
     .caption = {" + биржа ", "%"},
     .member = &OwnTariff::exchange},
    {.field = TariffField::ExchangeExit,
     .name = "exchangeExit",
     .settingsKey = "ExchangeExitPercent",
     .kind = PartKind::Percent,
     .max = kMaxExchangeShare,
     .decimals = kShareDecimals,
     .label = "Комиссия биржи при выходе, %:",
     .tooltip = "Доля биржи при выходе из позиции; для рыночной заявки часто 0,03%",
     .byDefault = kUsualExchangeShare,
     .follows = TariffField::Exchange,
     .message = "Комиссия биржи при выходе: число от 0 до 1 %, не больше 4 знаков после запятой",
     .caption = {"/", "%"},
     .member = &OwnTariff::exchangeExit},
    {.field = TariffField::MinimumPerOrder,
     .name = "minimumPerOrder",
     .settingsKey = "MinimumPerOrder",
     .kind = PartKind::Roubles,
     .max = kMaxPerOrder,
     .decimals = kRoubleDecimals,
     .label = "Минимум за поручение, ₽:",
     .tooltip = "Комиссия брокера за поручение не меньше этой суммы",
     .byDefault = 0,
     .message = "Минимум за поручение: число от 0 до 10 000 ₽, "
                "не больше 2 знаков после запятой",
     .caption = {", мин. ", " ₽"},
     .member = &OwnTariff::minimumPerOrder},
    {.field = TariffField::FixedPerOrder,
     .name = "fixedPerOrder",
     .settingsKey = "FixedPerOrder",
     .kind = PartKind::Roubles,
     .max = kMaxPerOrder,
     .decimals = kRoubleDecimals,
     .label = "Плата за поручение, ₽:",
     .tooltip = "Сумма, которая добавляется к каждому поручению",
     .byDefault = 0,
     .message = "Плата за поручение: число от 0 до 10 000 ₽, "
                "не больше 2 знаков после запятой",
     .caption = {", фикс. ", " ₽"},
     .member = &OwnTariff::fixedPerOrder},
}};

constexpr const OwnTariffPart& OwnTariffPartOf(TariffField field) {
    return kOwnTariffParts[static_cast<std::size_t>(field)];
}

// The part named so in the module and the page; none for another name.
const OwnTariffPart* OwnTariffPartNamed(std::string_view name);

// A part's value in its units: PartUnits(OwnTariff{2500}, OwnTariffPartOf(TariffField::Broker)) ==
// 2500.
std::int64_t PartUnits(const OwnTariff& tariff, const OwnTariffPart& part);
void SetPartUnits(OwnTariff& tariff, const OwnTariffPart& part, std::int64_t units);

// A part as a text of its kind: PartText(OwnTariff{}, OwnTariffPartOf(TariffField::Exchange), ',')
// == "0,01".
std::string PartText(const OwnTariff& tariff, const OwnTariffPart& part, char separator);

struct OwnTariffError {
    TariffField field;
    std::string message;
};

// Spaces around, digits, at most one "." or "," with digits on at least one
// side; no sign, no exponent. Fraction digits past the part's decimals must
// be zeros, and the value within 0..max. ReadPart(OwnTariffPartOf(TariffField::Broker), " 0,25 ")
// holds 2500; "5,0001" is an error.
std::variant<std::int64_t, OwnTariffError> ReadPart(const OwnTariffPart& part,
                                                    std::string_view text);

// A share part's reading: ReadShare(TariffField::Broker, " 0,25 ") holds 2500.
std::variant<PercentShare, OwnTariffError> ReadShare(TariffField field, std::string_view text);
// A roubles part's: ReadRoubles(TariffField::MinimumPerOrder, "1,50") holds 150.
std::variant<Kopecks, OwnTariffError> ReadRoubles(TariffField field, std::string_view text);

// One text or none per part, in the roster's order; a part without a text
// takes its default, or the part it follows.
using OwnTariffTexts = std::array<std::optional<std::string>, kOwnTariffParts.size()>;

// Every part checked in the roster's order; the first that does not read is the error.
std::variant<OwnTariff, OwnTariffError> ParseOwnTariff(const OwnTariffTexts& texts);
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

// The menu's caption, built like the four options' captions from each part's
// caption piece: "Комиссия брокера 0,25%", "Комиссия брокера 0,25% + биржа 0,03%",
// "Комиссии брокера нет" when the broker takes nothing,
// "Комиссия брокера 0,05% + биржа 0%/0,03%, мин. 50 ₽, фикс. 1,5 ₽".
std::string OwnTariffCaption(const OwnTariff& tariff);

// A share as the settings file keeps it: ShareText(2500, '.') == "0.25".
std::string ShareText(PercentShare share, char separator);
// An amount as the settings file keeps it: RoublesText(5000, '.') == "50",
// RoublesText(150, '.') == "1.5".
std::string RoublesText(Kopecks amount, char separator);

}  // namespace velmora
