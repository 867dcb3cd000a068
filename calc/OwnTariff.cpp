/*
 * Parses, stores and captions the user's own tariff, with every step driven by the rows of
 * kOwnTariffParts. ReadUnits turns a text into a whole number of units of 10^-decimals, and
 * SetPartUnits and PartUnits reach the OwnTariff member through the row's member pointer.
 * UnitsText writes units back without trailing zeros. The static_asserts pin each row to its
 * TariffField index and its default to a default OwnTariff; OwnTariffPartOf, the texts' indexing
 * and the caption's flags rely on that. Parsing goes row by row, so a following part can copy a
 * value that is already set.
 */
#include "calc/OwnTariff.h"

#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>

namespace velmora {
namespace {

// OwnTariffPartOf indexes the roster by the field's value, and ParseOwnTariff indexes the texts by
// part.field, so row i must hold field i.
constexpr bool RowsInFieldOrder() {
    for (std::size_t i = 0; i < kOwnTariffParts.size(); ++i) {
        if (static_cast<std::size_t>(kOwnTariffParts[i].field) != i) return false;
    }
    return true;
}
static_assert(RowsInFieldOrder(), "the roster's rows in TariffField's order");

// The rows' defaults are the tariff a default OwnTariff holds.
constexpr bool DefaultsAgree() {
    const OwnTariff tariff;
    for (const OwnTariffPart& part : kOwnTariffParts) {
        const std::int64_t units = std::visit(
            [&tariff](auto member) { return std::int64_t{tariff.*member}; }, part.member);
        if (units != part.byDefault) return false;
    }
    return true;
}
static_assert(DefaultsAgree(), "the roster's defaults are OwnTariff{}'s");

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

// Only spaces and tabs are trimmed; any other whitespace fails the digit checks.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// The text as a whole number of units of 10^-decimals, from 0 to max; none
// when it breaks a rule.
std::optional<std::int64_t> ReadUnits(std::string_view text, int decimals, std::int64_t max) {
    text = Trimmed(text);
    // A second separator ends up in the fraction and fails IsDigit there, so "1.2.3" is rejected.
    const std::size_t separator = text.find_first_of(".,");
    const std::string_view whole = text.substr(0, separator);
    const std::string_view fraction =
        separator == std::string_view::npos ? std::string_view() : text.substr(separator + 1);
    // An empty text or a lone separator reads as nothing, while "5." reads 5 and ".5" reads 0.5.
    if (whole.empty() && fraction.empty()) return std::nullopt;
    std::int64_t unit = 1;
    // For a share with 4 decimals, unit is 10000.
    for (int i = 0; i < decimals; ++i) unit *= 10;
    // Wide enough for any whole part within range; longer ones are out of it anyway.
    std::int64_t units = 0;
    for (const char c : whole) {
        if (!IsDigit(c)) return std::nullopt;
        units = units * 10 + (c - '0');
        // Checking inside the loop keeps a long run of digits from overflowing, because units
        // stays at most max before each multiplication by 10.
        if (units > max) return std::nullopt;
    }
    units *= unit;
    std::int64_t scale = unit;
    for (std::size_t i = 0; i < fraction.size(); ++i) {
        const char c = fraction[i];
        if (!IsDigit(c)) return std::nullopt;
        // Digits past the part's decimals are accepted only as zeros, so "0,25000" still reads
        // 2500.
        if (i >= static_cast<std::size_t>(decimals)) {
            if (c != '0') return std::nullopt;
            continue;
        }
        // Trace for "0,25" with 4 decimals: scale goes 10000 to 1000, and '2' adds 2000; scale
        // goes to 100, and '5' adds 500, giving 2500.
        scale /= 10;
        units += (c - '0') * scale;
    }
    // The whole-part check counted whole numbers, so the scaled sum is checked again: "5,0001"
    // gives 50001, which is over 50000.
    if (units > max) return std::nullopt;
    return units;
}

// Units of 10^-decimals as text, without trailing zeros.
std::string UnitsText(std::int64_t units, int decimals, char separator) {
    std::int64_t unit = 1;
    for (int i = 0; i < decimals; ++i) unit *= 10;
    // With units 150 and 2 decimals, this gives "1" and a fraction of 50; the digits "50" are cut
    // to "5", and the result is "1.5".
    std::string text = std::to_string(units / unit);
    std::int64_t fraction = units % unit;
    if (fraction == 0) return text;
    std::string digits(static_cast<std::size_t>(decimals), '0');
    for (int i = decimals - 1; i >= 0; --i, fraction /= 10) {
        digits[static_cast<std::size_t>(i)] = static_cast<char>('0' + fraction % 10);
    }
    while (digits.back() == '0') digits.pop_back();
    return text + separator + digits;
}

double NearestRate(PercentShare broker, PercentShare exchange) {
    // The sum and 10^6 are exact doubles and one IEEE division rounds once, to
    // the double nearest to the exact decimal fraction.
    const auto units = static_cast<double>(broker + exchange);
    return units / 1e6;
}

// Whether the part differs from what it would be if not given.
bool IsGiven(const OwnTariff& tariff, const OwnTariffPart& part) {
    // For a following part, the default is the followed part's current value, so an exit share
    // equal to the entry share does not count as given.
    const std::int64_t byDefault =
        part.follows ? PartUnits(tariff, OwnTariffPartOf(*part.follows)) : part.byDefault;
    return PartUnits(tariff, part) != byDefault;
}

}  // namespace

const OwnTariffPart* OwnTariffPartNamed(std::string_view name) {
    for (const OwnTariffPart& part : kOwnTariffParts) {
        if (part.name == name) return &part;
    }
    return nullptr;
}

std::int64_t PartUnits(const OwnTariff& tariff, const OwnTariffPart& part) {
    // Both member types are widened to int64, so every part is read through one return type.
    return std::visit([&tariff](auto member) { return std::int64_t{tariff.*member}; }, part.member);
}

void SetPartUnits(OwnTariff& tariff, const OwnTariffPart& part, std::int64_t units) {
    std::visit(
        [&tariff, units](auto member) {
            using Units = std::remove_reference_t<decltype(tariff.*member)>;
            // The cast narrows to the member's type; values from ReadPart stay within part.max,
            // and every row's max fits its member.
            tariff.*member = static_cast<Units>(units);
        },
        part.member);
}

std::string PartText(const OwnTariff& tariff, const OwnTariffPart& part, char separator) {
    return UnitsText(PartUnits(tariff, part), part.decimals, separator);
}

std::string ShareErrorMessage(TariffField field) {
    return std::string(OwnTariffPartOf(field).message);
}

std::variant<std::int64_t, OwnTariffError> ReadPart(const OwnTariffPart& part,
                                                    std::string_view text) {
    const auto units = ReadUnits(text, part.decimals, part.max);
    // Every broken rule yields the row's single message, which names the field and its range.
    if (!units) return OwnTariffError{part.field, std::string(part.message)};
    return *units;
}

std::variant<PercentShare, OwnTariffError> ReadShare(TariffField field, std::string_view text) {
    auto read = ReadPart(OwnTariffPartOf(field), text);
    if (auto* error = std::get_if<OwnTariffError>(&read)) return std::move(*error);
    return static_cast<PercentShare>(std::get<std::int64_t>(read));
}

std::variant<Kopecks, OwnTariffError> ReadRoubles(TariffField field, std::string_view text) {
    auto read = ReadPart(OwnTariffPartOf(field), text);
    if (auto* error = std::get_if<OwnTariffError>(&read)) return std::move(*error);
    return Kopecks{std::get<std::int64_t>(read)};
}

std::variant<OwnTariff, OwnTariffError> ParseOwnTariff(const OwnTariffTexts& texts) {
    OwnTariff tariff;
    for (const OwnTariffPart& part : kOwnTariffParts) {
        // The texts are indexed by field, which the first static_assert ties to the row order.
        const auto& text = texts[static_cast<std::size_t>(part.field)];
        if (!text) {
            // Rows come in their order, so the followed part is read already.
            SetPartUnits(
                tariff, part,
                part.follows ? PartUnits(tariff, OwnTariffPartOf(*part.follows)) : part.byDefault);
            continue;
        }
        auto read = ReadPart(part, *text);
        // The first part that fails ends the parse, and later texts are not checked.
        if (auto* error = std::get_if<OwnTariffError>(&read)) return std::move(*error);
        SetPartUnits(tariff, part, std::get<std::int64_t>(read));
    }
    return tariff;
}

std::variant<OwnTariff, OwnTariffError> ParseOwnTariff(std::string_view broker,
                                                       std::string_view exchange) {
    OwnTariffTexts texts;
    // The other three texts stay empty, so the exit share copies the entry share and both amounts
    // take 0.
    texts[static_cast<std::size_t>(TariffField::Broker)] = std::string(broker);
    texts[static_cast<std::size_t>(TariffField::Exchange)] = std::string(exchange);
    return ParseOwnTariff(texts);
}

std::variant<OwnTariff, OwnTariffError> ParseOwnTariff(std::string_view broker,
                                                       std::string_view exchange,
                                                       std::string_view exchangeExit,
                                                       std::string_view minimumPerOrder,
                                                       std::string_view fixedPerOrder) {
    // The brace list fills the texts in TariffField order.
    return ParseOwnTariff(OwnTariffTexts{std::string(broker), std::string(exchange),
                                         std::string(exchangeExit), std::string(minimumPerOrder),
                                         std::string(fixedPerOrder)});
}

double OwnTariffRate(const OwnTariff& tariff) {
    return NearestRate(tariff.broker, tariff.exchange);
}

double OwnTariffExitRate(const OwnTariff& tariff) {
    return NearestRate(tariff.broker, tariff.exchangeExit);
}

std::string ShareText(PercentShare share, char separator) {
    return UnitsText(share, kShareDecimals, separator);
}

std::string RoublesText(Kopecks amount, char separator) {
    return UnitsText(amount, kRoubleDecimals, separator);
}

std::string OwnTariffCaption(const OwnTariff& tariff) {
    std::array<bool, kOwnTariffParts.size()> shown{};
    for (const OwnTariffPart& part : kOwnTariffParts) {
        // For a default tariff only the broker's row is shown: the exchange's 100 equals its
        // default, the exit share equals the entry's, and both amounts are 0.
        const bool given = part.caption.always || IsGiven(tariff, part);
        shown[static_cast<std::size_t>(part.field)] =
            shown[static_cast<std::size_t>(part.field)] || given;
        // "биржа 0,01%/0,03%": the exit's piece reads only after the entry's.
        if (given && part.follows) shown[static_cast<std::size_t>(*part.follows)] = true;
    }
    std::string caption;
    for (const OwnTariffPart& part : kOwnTariffParts) {
        if (!shown[static_cast<std::size_t>(part.field)]) continue;
        // whenZero stands in for the prefix, the text and the suffix together; of the rows, only
        // the broker's sets it.
        if (!part.caption.whenZero.empty() && PartUnits(tariff, part) == 0) {
            caption += part.caption.whenZero;
            continue;
        }
        caption += std::string(part.caption.prefix) + PartText(tariff, part, ',') +
                   std::string(part.caption.suffix);
    }
    return caption;
}

}  // namespace velmora
