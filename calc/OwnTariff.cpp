#include "calc/OwnTariff.h"

#include <cstdint>
#include <optional>

namespace velmora {
namespace {

constexpr int kShareDecimals = 4;
constexpr int kRoubleDecimals = 2;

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

// The text as a whole number of units of 10^-decimals, from 0 to max; none
// when it breaks a rule.
std::optional<std::int64_t> ReadUnits(std::string_view text, int decimals, std::int64_t max) {
    text = Trimmed(text);
    const std::size_t separator = text.find_first_of(".,");
    const std::string_view whole = text.substr(0, separator);
    const std::string_view fraction =
        separator == std::string_view::npos ? std::string_view() : text.substr(separator + 1);
    if (whole.empty() && fraction.empty()) return std::nullopt;
    std::int64_t unit = 1;
    for (int i = 0; i < decimals; ++i) unit *= 10;
    // Wide enough for any whole part within range; longer ones are out of it anyway.
    std::int64_t units = 0;
    for (const char c : whole) {
        if (!IsDigit(c)) return std::nullopt;
        units = units * 10 + (c - '0');
        if (units > max) return std::nullopt;
    }
    units *= unit;
    std::int64_t scale = unit;
    for (std::size_t i = 0; i < fraction.size(); ++i) {
        const char c = fraction[i];
        if (!IsDigit(c)) return std::nullopt;
        if (i >= static_cast<std::size_t>(decimals)) {
            if (c != '0') return std::nullopt;
            continue;
        }
        scale /= 10;
        units += (c - '0') * scale;
    }
    if (units > max) return std::nullopt;
    return units;
}

PercentShare MaxShare(TariffField field) {
    return field == TariffField::Broker ? kMaxBrokerShare : kMaxExchangeShare;
}

// Units of 10^-decimals as text, without trailing zeros.
std::string UnitsText(std::int64_t units, int decimals, char separator) {
    std::int64_t unit = 1;
    for (int i = 0; i < decimals; ++i) unit *= 10;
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

}  // namespace

std::string ShareErrorMessage(TariffField field) {
    switch (field) {
        case TariffField::Broker:
            return "Комиссия брокера: число от 0 до 5 %, не больше 4 знаков после запятой";
        case TariffField::Exchange:
            return "Комиссия биржи: число от 0 до 1 %, не больше 4 знаков после запятой";
        case TariffField::ExchangeExit:
            return "Комиссия биржи при выходе: число от 0 до 1 %, "
                   "не больше 4 знаков после запятой";
        case TariffField::MinimumPerOrder:
            return "Минимум за поручение: число от 0 до 10 000 ₽, "
                   "не больше 2 знаков после запятой";
        case TariffField::FixedPerOrder:
            return "Плата за поручение: число от 0 до 10 000 ₽, "
                   "не больше 2 знаков после запятой";
    }
    return {};
}

std::variant<PercentShare, OwnTariffError> ReadShare(TariffField field, std::string_view text) {
    const auto units = ReadUnits(text, kShareDecimals, MaxShare(field));
    if (!units) return OwnTariffError{field, ShareErrorMessage(field)};
    return static_cast<PercentShare>(*units);
}

std::variant<Kopecks, OwnTariffError> ReadRoubles(TariffField field, std::string_view text) {
    const auto units = ReadUnits(text, kRoubleDecimals, kMaxPerOrder);
    if (!units) return OwnTariffError{field, ShareErrorMessage(field)};
    return Kopecks{*units};
}

std::variant<OwnTariff, OwnTariffError> ParseOwnTariff(std::string_view broker,
                                                       std::string_view exchange) {
    return ParseOwnTariff(broker, exchange, exchange, "0", "0");
}

std::variant<OwnTariff, OwnTariffError> ParseOwnTariff(std::string_view broker,
                                                       std::string_view exchange,
                                                       std::string_view exchangeExit,
                                                       std::string_view minimumPerOrder,
                                                       std::string_view fixedPerOrder) {
    OwnTariff tariff;
    const auto share = [](TariffField field, std::string_view text, PercentShare& into) {
        auto read = ReadShare(field, text);
        if (auto* error = std::get_if<OwnTariffError>(&read)) return std::optional(*error);
        into = std::get<PercentShare>(read);
        return std::optional<OwnTariffError>();
    };
    const auto roubles = [](TariffField field, std::string_view text, Kopecks& into) {
        auto read = ReadRoubles(field, text);
        if (auto* error = std::get_if<OwnTariffError>(&read)) return std::optional(*error);
        into = std::get<Kopecks>(read);
        return std::optional<OwnTariffError>();
    };
    if (auto error = share(TariffField::Broker, broker, tariff.broker)) return *error;
    if (auto error = share(TariffField::Exchange, exchange, tariff.exchange)) return *error;
    if (auto error = share(TariffField::ExchangeExit, exchangeExit, tariff.exchangeExit)) {
        return *error;
    }
    if (auto error =
            roubles(TariffField::MinimumPerOrder, minimumPerOrder, tariff.minimumPerOrder)) {
        return *error;
    }
    if (auto error = roubles(TariffField::FixedPerOrder, fixedPerOrder, tariff.fixedPerOrder)) {
        return *error;
    }
    return tariff;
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
    std::string caption = tariff.broker == 0
                              ? std::string("Комиссии брокера нет")
                              : "Комиссия брокера " + ShareText(tariff.broker, ',') + "%";
    if (tariff.exchangeExit != tariff.exchange) {
        caption += " + биржа " + ShareText(tariff.exchange, ',') + "%/" +
                   ShareText(tariff.exchangeExit, ',') + "%";
    } else if (tariff.exchange != kUsualExchangeShare) {
        caption += " + биржа " + ShareText(tariff.exchange, ',') + "%";
    }
    if (tariff.minimumPerOrder != 0) {
        caption += ", мин. " + RoublesText(tariff.minimumPerOrder, ',') + " ₽";
    }
    if (tariff.fixedPerOrder != 0) {
        caption += ", фикс. " + RoublesText(tariff.fixedPerOrder, ',') + " ₽";
    }
    return caption;
}

}  // namespace velmora
