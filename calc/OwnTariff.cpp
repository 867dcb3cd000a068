#include "calc/OwnTariff.h"

#include <cstdint>

namespace velmora {
namespace {

constexpr int kShareDecimals = 4;
constexpr PercentShare kUnitsPerPercent = 10000;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

PercentShare MaxShare(TariffField field) {
    return field == TariffField::Broker ? kMaxBrokerShare : kMaxExchangeShare;
}

}  // namespace

std::string ShareErrorMessage(TariffField field) {
    return field == TariffField::Broker
               ? "Комиссия брокера: число от 0 до 5 %, не больше 4 знаков после запятой"
               : "Комиссия биржи: число от 0 до 1 %, не больше 4 знаков после запятой";
}

std::variant<PercentShare, OwnTariffError> ReadShare(TariffField field, std::string_view text) {
    const OwnTariffError error{field, ShareErrorMessage(field)};
    text = Trimmed(text);
    const std::size_t separator = text.find_first_of(".,");
    const std::string_view whole = text.substr(0, separator);
    const std::string_view fraction =
        separator == std::string_view::npos ? std::string_view() : text.substr(separator + 1);
    if (whole.empty() && fraction.empty()) return error;
    // Wide enough for any whole part within range; longer ones are out of it anyway.
    std::int64_t units = 0;
    for (const char c : whole) {
        if (!IsDigit(c)) return error;
        units = units * 10 + (c - '0');
        if (units > MaxShare(field)) return error;
    }
    units *= kUnitsPerPercent;
    std::int64_t scale = kUnitsPerPercent;
    for (std::size_t i = 0; i < fraction.size(); ++i) {
        const char c = fraction[i];
        if (!IsDigit(c)) return error;
        if (i >= kShareDecimals) {
            if (c != '0') return error;
            continue;
        }
        scale /= 10;
        units += (c - '0') * scale;
    }
    if (units > MaxShare(field)) return error;
    return static_cast<PercentShare>(units);
}

std::variant<OwnTariff, OwnTariffError> ParseOwnTariff(std::string_view broker,
                                                       std::string_view exchange) {
    const auto brokerShare = ReadShare(TariffField::Broker, broker);
    if (const auto* error = std::get_if<OwnTariffError>(&brokerShare)) return *error;
    const auto exchangeShare = ReadShare(TariffField::Exchange, exchange);
    if (const auto* error = std::get_if<OwnTariffError>(&exchangeShare)) return *error;
    return OwnTariff{std::get<PercentShare>(brokerShare), std::get<PercentShare>(exchangeShare)};
}

double OwnTariffRate(const OwnTariff& tariff) {
    // The sum and 10^6 are exact doubles and one IEEE division rounds once, to
    // the double nearest to the exact decimal fraction.
    const auto units = static_cast<double>(tariff.broker + tariff.exchange);
    return units / 1e6;
}

std::string ShareText(PercentShare share, char separator) {
    std::string text = std::to_string(share / kUnitsPerPercent);
    PercentShare fraction = share % kUnitsPerPercent;
    if (fraction == 0) return text;
    std::string digits(kShareDecimals, '0');
    for (int i = kShareDecimals - 1; i >= 0; --i, fraction /= 10) {
        digits[static_cast<std::size_t>(i)] = static_cast<char>('0' + fraction % 10);
    }
    while (digits.back() == '0') digits.pop_back();
    return text + separator + digits;
}

std::string OwnTariffCaption(const OwnTariff& tariff) {
    std::string caption = tariff.broker == 0
                              ? std::string("Комиссии брокера нет")
                              : "Комиссия брокера " + ShareText(tariff.broker, ',') + "%";
    if (tariff.exchange != kUsualExchangeShare) {
        caption += " + биржа " + ShareText(tariff.exchange, ',') + "%";
    }
    return caption;
}

}  // namespace velmora
