// Own tariffs: reading the shares, the rate against MPFR, captions, and the
// handlers computing with an own tariff exactly as with the four options.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <string>

#include "calc/OwnTariff.h"
#include "calc/TradeCalculator.h"
#include "tests/calc/FakeFields.h"
#include "tests/support/OwnTariffCases.h"

namespace velmora {
namespace {

// The double nearest to units / 10^6, from MPFR's correctly rounded reading of
// the decimal text.
double NearestRate(long units) {
    // NearestRate works at 53 bits, the significand width of a double. mpfr_set_str then rounds
    // the exact decimal value once, to nearest. mpfr_get_d adds no second rounding, because a
    // 53-bit value of this size is already a double. So the result is the one correctly rounded
    // double, the reference every rate test compares against with exact equality.
    mpfr_t value;
    mpfr_init2(value, 53);
    // The exponent form keeps the text exact for MPFR to read: 2800 becomes "2800e-6", which is
    // read as 0.0028 before any rounding, instead of going through a double division that would
    // round on its own.
    const std::string text = std::to_string(units) + "e-6";
    mpfr_set_str(value, text.c_str(), 10, MPFR_RNDN);
    const double nearest = mpfr_get_d(value, MPFR_RNDN);
    // nearest is a plain double copied out of the MPFR value, so clearing value here leaves the
    // result intact.
    mpfr_clear(value);
    return nearest;
}

// A share of ten-thousandths as a percentage with all four decimals.
std::string PercentText(int units, char separator) {
    char text[32];
    // Units are ten-thousandths of a percent. The whole part is units / 10000 and the remainder is
    // zero-padded to four digits: 2500 with ',' gives "0,2500", 50000 gives "5,0000", 1 gives
    // "0,0001". The tests only pass non-negative shares.
    std::snprintf(text, sizeof text, "%d%c%04d", units / 10000, separator, units % 10000);
    return text;
}

OwnTariff Parsed(std::string_view broker, std::string_view exchange) {
    // The two-text overload reads the broker and exchange shares and returns either an OwnTariff
    // or an OwnTariffError.
    const auto result = ParseOwnTariff(broker, exchange);
    if (const auto* error = std::get_if<OwnTariffError>(&result)) {
        // A non-fatal failure names both texts and the parser's message. A default OwnTariff is
        // returned so the calling test runs on and reports its other mismatches too.
        ADD_FAILURE() << broker << " / " << exchange << ": " << error->message;
        return {};
    }
    return std::get<OwnTariff>(result);
}

void ExpectRateOfTexts(int broker, int exchange, char separator) {
    // The shares make a full round trip: integer shares become four-decimal text with the chosen
    // separator, and that text is parsed back. This checks the reader as well as the rate.
    const OwnTariff tariff =
        Parsed(PercentText(broker, separator), PercentText(exchange, separator));
    ASSERT_EQ(tariff.broker, broker);
    ASSERT_EQ(tariff.exchange, exchange);
    // The doubles are compared exactly, with no tolerance. Shares 2500 and 300 must give exactly
    // NearestRate(2800), the double nearest 0.0028, so any rate computed with a rounding step of
    // its own would fail here.
    ASSERT_EQ(OwnTariffRate(tariff), NearestRate(broker + exchange))
        << PercentText(broker, separator) << " + " << PercentText(exchange, separator);
}

TEST(OwnTariffRate, IsTheDoubleNearestToTheDecimalSumOverASampledGrid) {
    // The fixed exchange values include both range ends, 0 and 10000, and values next to the 100
    // and 10000 boundaries.
    const int someExchanges[] = {0, 1, 99, 100, 101, 300, 3333, 5000, 9999, 10000};
    // Every broker share from 0 through kMaxBrokerShare inclusive is paired with each fixed
    // exchange value, read with a comma.
    for (int broker = 0; broker <= kMaxBrokerShare; ++broker) {
        for (const int exchange : someExchanges) ExpectRateOfTexts(broker, exchange, ',');
    }
    // The second sweep reverses the roles. Every exchange share is paired with fixed broker
    // values, including 0 and the top 50000, read with a point.
    const int someBrokers[] = {0, 1, 900, 2500, 33333, 49999, 50000};
    for (int exchange = 0; exchange <= kMaxExchangeShare; ++exchange) {
        for (const int broker : someBrokers) ExpectRateOfTexts(broker, exchange, '.');
    }
    // The fixed seed 11 makes the random pairs repeat from run to run with the same standard
    // library, so a failure can be reproduced.
    std::mt19937 random(11);
    std::uniform_int_distribution<int> anyBroker(0, kMaxBrokerShare);
    std::uniform_int_distribution<int> anyExchange(0, kMaxExchangeShare);
    for (int i = 0; i < 200000; ++i) {
        // Odd i reads with a comma and even i with a point, so both separators share the random
        // half.
        ExpectRateOfTexts(anyBroker(random), anyExchange(random), i % 2 ? ',' : '.');
    }
}

TEST(OwnTariffRate, RangeEndsAndTheFourOptions) {
    struct Case {
        const char* name;
        const char* broker;
        const char* exchange;
        double rate;
    };
    // The texts mix separators, a bare whole number and trailing zeros. For example, "5" and "1"
    // give 50000 + 10000 = 60000 units, which is 0.06.
    const Case cases[] = {
        {"nothing at all", "0", "0", 0.0},
        {"smallest step", "0,0001", "0", 1e-6},
        {"both at their top", "5", "1", 0.06},
        {"broker at its top", "5,0000", "0", 0.05},
        {"exchange at its top", "0", "1.0000", 0.01},
        {"as N0091", "0,09", "0,01", 0.001},
        {"as N0051", "0,05", "0,01", 0.0006},
        {"as N0031", "0.03", "0.01", 0.0004},
        {"as N0001", "0", "0,01", 0.0001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The literal c.rate is itself the nearest double to its decimal, so exact equality holds
        // only when OwnTariffRate rounds the decimal sum correctly.
        EXPECT_EQ(OwnTariffRate(Parsed(c.broker, c.exchange)), c.rate);
    }
    // The four options' rates are the nearest doubles too, so an own tariff
    // equal to one of them holds the very same double.
    const std::pair<CommissionItem, long> options[] = {{CommissionItem::N0091, 1000},
                                                       {CommissionItem::N0051, 600},
                                                       {CommissionItem::N0031, 400},
                                                       {CommissionItem::N0001, 100}};
    // Each units value is the broker-plus-exchange sum from the matching "as" case above, for
    // example 900 + 100 = 1000 for N0091. That ties the options' rates to the own-tariff rates bit
    // for bit.
    for (const auto& [item, units] : options) EXPECT_EQ(CommissionRate(item), NearestRate(units));
}

TEST(OwnTariffShares, AcceptedTexts) {
    struct Case {
        const char* name;
        TariffField field;
        const char* text;
        PercentShare share;
    };
    // The accepted forms show that ReadShare trims surrounding blanks, accepts a missing whole
    // part or a missing fraction, and reads leading zeros of any length without overflowing. It
    // also accepts zeros past the fourth decimal, because they do not change the value.
    const Case cases[] = {
        {"comma", TariffField::Broker, "0,25", 2500},
        {"point", TariffField::Broker, "0.25", 2500},
        {"whole number", TariffField::Broker, "3", 30000},
        {"spaces around", TariffField::Broker, " \t0,25 ", 2500},
        {"no whole part", TariffField::Broker, ",5", 5000},
        {"no fraction after the separator", TariffField::Broker, "2.", 20000},
        {"leading zeros", TariffField::Broker, "0000000000000000000000001", 10000},
        {"zeros past the fourth decimal", TariffField::Broker, "0,250000000", 2500},
        {"four decimals", TariffField::Broker, "4,9999", 49999},
        {"broker's top", TariffField::Broker, "5", 50000},
        {"zero", TariffField::Exchange, "0", 0},
        {"exchange's usual", TariffField::Exchange, "0,01", 100},
        {"exchange's top", TariffField::Exchange, "1,0000", 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = ReadShare(c.field, c.text);
        // gtest evaluates the streamed message only when the assertion fails. So
        // std::get<OwnTariffError> runs only when result really holds an error, and cannot throw
        // on success.
        ASSERT_TRUE(std::holds_alternative<PercentShare>(result))
            << std::get<OwnTariffError>(result).message;
        EXPECT_EQ(std::get<PercentShare>(result), c.share);
    }
}

TEST(OwnTariffShares, RejectedTextsNameTheFieldAndItsRange) {
    const std::string brokerMessage =
        "Комиссия брокера: число от 0 до 5 %, не больше 4 знаков после запятой";
    const std::string exchangeMessage =
        "Комиссия биржи: число от 0 до 1 %, не больше 4 знаков после запятой";
    struct Case {
        const char* name;
        const char* broker;
        const char* exchange;
        TariffField field;
    };
    // Each field has one message, whatever the reason for rejection. "broker checked first" shows
    // the broker is validated before the exchange when both are bad. "exchange at the broker's
    // top" shows that 5 is rejected by the exchange's range of 1 even though the broker accepts
    // it.
    const Case cases[] = {
        {"empty broker", "", "0,01", TariffField::Broker},
        {"only spaces", "  ", "0,01", TariffField::Broker},
        {"lone separator", ",", "0,01", TariffField::Broker},
        {"above five", "5,0001", "0,01", TariffField::Broker},
        {"far above five", "99999999999999999999", "0,01", TariffField::Broker},
        {"five decimals", "0,00001", "0,01", TariffField::Broker},
        {"minus sign", "-1", "0,01", TariffField::Broker},
        {"plus sign", "+1", "0,01", TariffField::Broker},
        {"exponent", "1e0", "0,01", TariffField::Broker},
        {"two separators", "0,2,5", "0,01", TariffField::Broker},
        {"percent sign", "0,25%", "0,01", TariffField::Broker},
        {"space inside", "0, 25", "0,01", TariffField::Broker},
        {"letters", "abc", "0,01", TariffField::Broker},
        {"Arabic-Indic digit", "\xD9\xA3", "0,01", TariffField::Broker},
        {"broker checked first", "x", "x", TariffField::Broker},
        {"exchange above one", "0,25", "1,0001", TariffField::Exchange},
        {"empty exchange", "0,25", "", TariffField::Exchange},
        {"exchange five decimals", "0,25", "0,00015", TariffField::Exchange},
        {"exchange at the broker's top", "0,25", "5", TariffField::Exchange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = ParseOwnTariff(c.broker, c.exchange);
        ASSERT_TRUE(std::holds_alternative<OwnTariffError>(result));
        const OwnTariffError& error = std::get<OwnTariffError>(result);
        EXPECT_EQ(error.field, c.field);
        // The expected message is chosen by field alone, which holds whether the text was empty,
        // out of range or malformed.
        EXPECT_EQ(error.message, c.field == TariffField::Broker ? brokerMessage : exchangeMessage);
    }
}

TEST(OwnTariffTexts, CaptionsAndSettingsTexts) {
    struct Case {
        OwnTariff tariff;
        const char* caption;
        const char* brokerText;
        const char* exchangeText;
    };
    // Among these captions, the exchange part is left out when the exchange share is 100. A zero
    // broker share gets its own wording. The broker share 0 and the exchange share 0 are each
    // shown. Trailing zeros are dropped: 12345 gives "1,2345" and 1230 gives "0,123".
    const Case cases[] = {
        {{2500, 100}, "Комиссия брокера 0,25%", "0.25", "0.01"},
        {{2500, 300}, "Комиссия брокера 0,25% + биржа 0,03%", "0.25", "0.03"},
        {{900, 100}, "Комиссия брокера 0,09%", "0.09", "0.01"},
        {{0, 100}, "Комиссии брокера нет", "0", "0.01"},
        {{0, 0}, "Комиссии брокера нет + биржа 0%", "0", "0"},
        {{50000, 10000}, "Комиссия брокера 5% + биржа 1%", "5", "1"},
        {{1, 1}, "Комиссия брокера 0,0001% + биржа 0,0001%", "0.0001", "0.0001"},
        {{12345, 1230}, "Комиссия брокера 1,2345% + биржа 0,123%", "1.2345", "0.123"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(OwnTariffCaption(c.tariff), c.caption);
        // ShareText with '.' gives the settings-file form, trimmed the same way as the caption:
        // 50000 gives "5" and 0 gives "0".
        EXPECT_EQ(ShareText(c.tariff.broker, '.'), c.brokerText);
        EXPECT_EQ(ShareText(c.tariff.exchange, '.'), c.exchangeText);
        // Reading the trimmed settings texts back must give the identical tariff, so saving and
        // loading loses nothing.
        EXPECT_EQ(Parsed(c.brokerText, c.exchangeText), c.tariff) << "the settings text reads back";
    }
    // The own tariffs equal to the options carry the options' captions.
    const PercentShare brokers[] = {900, 500, 300, 0};
    for (std::size_t i = 0; i < kCommissionOptions.size(); ++i) {
        EXPECT_EQ(OwnTariffCaption({brokers[i], 100}), kCommissionOptions[i].caption);
    }
}

TEST(OwnTariffInForce, SelectingMovesTheTariffAndTheRateTogether) {
    TradeCalculator calc;
    // A new calculator has no tariff in force until a selection is made.
    EXPECT_FALSE(calc.TariffInForce().has_value());
    calc.N0051Click();
    EXPECT_EQ(calc.TariffInForce(), Tariff(CommissionItem::N0051));
    const OwnTariff own{2500, 300};
    // Selecting an own tariff replaces the option in force. From then on Commission reports the
    // own rate: (2500 + 300) units is 0.0028, compared exactly.
    calc.SelectOwnTariff(own);
    EXPECT_EQ(calc.TariffInForce(), Tariff(own));
    EXPECT_FALSE(calc.DefaultItem().has_value()) << "no option is bold under an own tariff";
    EXPECT_EQ(calc.Commission(), 0.0028);
    // The test's own message treats N0011 as a heading: selecting it leaves the own tariff and its
    // rate in force.
    calc.SelectCommission(CommissionItem::N0011);
    EXPECT_EQ(calc.TariffInForce(), Tariff(own)) << "the heading changes nothing";
    // Clicking an option moves the tariff and the rate back together, and the option becomes the
    // bold default again.
    calc.N0001Click();
    EXPECT_EQ(calc.DefaultItem(), CommissionItem::N0001);
    EXPECT_EQ(calc.Commission(), 0.0001);
}

// The handlers' results under each option and under an own tariff of the same
// shares: the worked examples' inputs, in both modes.
struct Shown {
    // These are the texts the handlers leave in the fields, with the decimal comma set by RunAll.
    std::string longLevel, shortLevel, longProfit, shortProfit, targetLong, targetShort;
    // These are the calculator's Scaled values, read after every handler has run.
    Scaled longScaled, shortScaled, profit, targetLongScaled, targetShortScaled;
};

Shown RunAll(TradeCalculator& calc, const std::string& price, const std::string& target,
             const std::string& vol, const std::string& wanted) {
    // The comma is set before any handler runs, so every text written below uses it.
    calc.SetDecimalSeparator(",");
    FakeFields fields;
    // The same price and volume go into both modes' fields (price/price2, vol/vol2), so the
    // results can be compared within one run.
    fields.texts = {{Field::price, price},  {Field::vol, vol},  {Field::my_target, target},
                    {Field::price2, price}, {Field::vol2, vol}, {Field::my_profit2, wanted}};
    Shown shown;
    // The order matters. longClick and shortClick both write my_profit, so each result is copied
    // out at once before the next handler overwrites it.
    calc.calc_buttonClick(fields);
    calc.longClick(fields);
    shown.longProfit = fields.texts[Field::my_profit];
    calc.shortClick(fields);
    shown.shortProfit = fields.texts[Field::my_profit];
    // calc2_buttonClick fills the level and target fields that are read next.
    calc.calc2_buttonClick(fields);
    shown.longLevel = fields.texts[Field::long_];
    shown.shortLevel = fields.texts[Field::short_];
    shown.targetLong = fields.texts[Field::target_long2];
    shown.targetShort = fields.texts[Field::target_short2];
    // These values are read last, so they reflect whatever the full run of handlers left in the
    // calculator.
    shown.longScaled = calc.LongLevel();
    shown.shortScaled = calc.ShortLevel();
    shown.profit = calc.Profit();
    shown.targetLongScaled = calc.TargetLong();
    shown.targetShortScaled = calc.TargetShort();
    return shown;
}

TEST(OwnTariffInForce, WorkedExamplesGiveTheFourOptionsResults) {
    struct Input {
        const char *price, *target, *vol, *wanted;
    };
    // The inputs include fractional prices, a zero target, a zero wanted profit, an empty wanted
    // profit and a volume written with an exponent, so the comparison also covers unusual texts.
    const Input inputs[] = {
        {"100", "101", "10", "1000"}, {"100", "100,2002", "1", "1"}, {"50", "0", "100", "25"},
        {"100", "0", "10", "0"},      {"123,4567", "99", "7", "3"},  {"0,0001", "1", "1e1", ""},
    };
    // Each option is paired with the own tariff built from the same shares. Because the rates are
    // the same double, every handler result must match.
    const std::pair<CommissionItem, OwnTariff> same[] = {
        {CommissionItem::N0091, Parsed("0,09", "0,01")},
        {CommissionItem::N0051, Parsed("0,05", "0,01")},
        {CommissionItem::N0031, Parsed("0,03", "0,01")},
        {CommissionItem::N0001, Parsed("0", "0,01")},
    };
    for (const auto& [item, own] : same) {
        for (const Input& in : inputs) {
            SCOPED_TRACE(std::string(OwnTariffCaption(own)) + ", price " + in.price);
            // Two fresh calculators per pair keep any earlier run from leaking state into the
            // comparison.
            TradeCalculator option;
            option.SelectCommission(item);
            TradeCalculator mine;
            mine.SelectOwnTariff(own);
            const Shown a = RunAll(option, in.price, in.target, in.vol, in.wanted);
            const Shown b = RunAll(mine, in.price, in.target, in.vol, in.wanted);
            EXPECT_EQ(a.longLevel, b.longLevel);
            EXPECT_EQ(a.shortLevel, b.shortLevel);
            EXPECT_EQ(a.longProfit, b.longProfit);
            EXPECT_EQ(a.shortProfit, b.shortProfit);
            EXPECT_EQ(a.targetLong, b.targetLong);
            EXPECT_EQ(a.targetShort, b.targetShort);
            // The Scaled values are compared as well as the texts, so results that differ only
            // below the shown decimals would still be caught.
            EXPECT_EQ(a.longScaled, b.longScaled);
            EXPECT_EQ(a.shortScaled, b.shortScaled);
            EXPECT_EQ(a.profit, b.profit);
            EXPECT_EQ(a.targetLongScaled, b.targetLongScaled);
            EXPECT_EQ(a.targetShortScaled, b.targetShortScaled);
        }
    }
    // And the worked examples' own figures, under the own 0,09 % + 0,01 %.
    TradeCalculator mine;
    mine.SelectOwnTariff(Parsed("0,09", "0,01"));
    // The expected strings match c = 0.001: L = 100 × 1.001 / 0.999 = 100,2002 and S = 99,8002.
    // They also match (101 − 100,2002) × 10 = 7,998, (99,8002 − 101) × 10 = −11,998, 100,2002 +
    // 1000 / 10 = 200,2002 and 99,8002 − 100 = −0,1998.
    const Shown shown = RunAll(mine, "100", "101", "10", "1000");
    EXPECT_EQ(shown.longLevel, "100,2002");
    EXPECT_EQ(shown.shortLevel, "99,8002");
    EXPECT_EQ(shown.longProfit, "7,998");
    EXPECT_EQ(shown.shortProfit, "-11,998");
    EXPECT_EQ(shown.targetLong, "200,2002");
    EXPECT_EQ(shown.targetShort, "-0,1998");
    TradeCalculator none;
    none.SelectOwnTariff(Parsed("0", "0,01"));
    // With c = 0.0001, L = 100 × 1.0001 / 0.9999 = 100,020002 and S = 99,980002. To four decimals
    // these are 100,0200 and 99,9800, shown without trailing zeros.
    const Shown noBroker = RunAll(none, "100", "101", "10", "0");
    EXPECT_EQ(noBroker.longLevel, "100,02");
    EXPECT_EQ(noBroker.shortLevel, "99,98");
}

TEST(OwnTariffInForce, AnOwnRateEntersTheFormulasAsItsDouble) {
    // 0,25 % + 0,03 %: c = 0.0028, so L = 100 * 1.0028 / 0.9972 = 100,5616 (to four
    // decimals, 100,56157...) and S = 100 * 0.9972 / 1.0028 = 99,4416 (99,44156...).
    TradeCalculator calc;
    calc.SelectOwnTariff(Parsed("0,25", "0,03"));
    // Only the two levels are checked here. The other fields are filled only because RunAll always
    // runs every handler.
    const Shown shown = RunAll(calc, "100", "101", "10", "0");
    EXPECT_EQ(shown.longLevel, "100,5616");
    EXPECT_EQ(shown.shortLevel, "99,4416");
}

// The exchange's share on the way out and the two amounts per order.
TEST(OwnTariffParts, DefaultsKeepATariffOfSharesAsItWas) {
    // A default-constructed tariff starts with the exit share at kUsualExchangeShare.
    EXPECT_EQ(OwnTariff{}.exchangeExit, kUsualExchangeShare);
    const OwnTariff shares{2500, 300};
    // With only broker and exchange given, the exit share copies the entry share rather than
    // keeping the default, and both per-order amounts stay zero.
    EXPECT_EQ(shares.exchangeExit, 300) << "the exit's share follows the entry's";
    EXPECT_EQ(shares.minimumPerOrder, 0);
    EXPECT_EQ(shares.fixedPerOrder, 0);
    // The two-text parse gives the same five-part tariff as the two-field initialiser.
    EXPECT_EQ(Parsed("0,25", "0,03"), shares);
    // With the exit share equal to the entry share, the exit rate is the same double as the entry
    // rate.
    EXPECT_EQ(OwnTariffExitRate(shares), OwnTariffRate(shares));
}

TEST(OwnTariffParts, RoublesAcceptedTexts) {
    struct Case {
        const char* text;
        Kopecks kopecks;
    };
    // Amounts are in kopecks, hundredths of a rouble: "1,5" gives 150 and "10000" gives 1000000.
    // Blank trimming, leading zeros, a missing whole part or fraction, and zeros past the second
    // decimal are all accepted, as they are for shares.
    const Case cases[] = {
        {"50", 5000},
        {"1,5", 150},
        {"1.50", 150},
        {" \t0,01 ", 1},
        {",5", 50},
        {"2.", 200},
        {"0", 0},
        {"0,00", 0},
        {"1,500000", 150},
        {"000000000000000000000042", 4200},
        {"9999,99", 999999},
        {"10000", 1000000},
        {"10000,000", 1000000},
    };
    // Both per-order fields must accept exactly the same texts.
    for (const TariffField field : {TariffField::MinimumPerOrder, TariffField::FixedPerOrder}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            const auto result = ReadRoubles(field, c.text);
            ASSERT_TRUE(std::holds_alternative<Kopecks>(result))
                << std::get<OwnTariffError>(result).message;
            EXPECT_EQ(std::get<Kopecks>(result), c.kopecks);
        }
    }
    // Every amount's settings text reads back as that amount.
    for (Kopecks k = 0; k <= kMaxPerOrder; ++k) {
        const auto back = ReadRoubles(TariffField::MinimumPerOrder, RoublesText(k, '.'));
        ASSERT_EQ(std::get<Kopecks>(back), k) << RoublesText(k, '.');
    }
}

TEST(OwnTariffParts, RejectedTextsNameTheFieldAndItsRange) {
    const std::map<TariffField, std::string> messages = {
        {TariffField::Broker,
         "Комиссия брокера: число от 0 до 5 %, не больше 4 знаков после запятой"},
        {TariffField::Exchange,
         "Комиссия биржи: число от 0 до 1 %, не больше 4 знаков после запятой"},
        {TariffField::ExchangeExit,
         "Комиссия биржи при выходе: число от 0 до 1 %, не больше 4 знаков после запятой"},
        {TariffField::MinimumPerOrder,
         "Минимум за поручение: число от 0 до 10 000 ₽, "
         "не больше 2 знаков после запятой"},
        {TariffField::FixedPerOrder,
         "Плата за поручение: число от 0 до 10 000 ₽, "
         "не больше 2 знаков после запятой"},
    };
    // Each field's fixed message comes from ShareErrorMessage, including the two rouble fields
    // with their two-decimal limit.
    for (const auto& [field, message] : messages) EXPECT_EQ(ShareErrorMessage(field), message);

    struct Case {
        const char* name;
        const char* texts[5];  // broker, entry, exit, minimum, fixed
        TariffField field;
    };
    // These cases show the fields are checked in a fixed order: broker, then entry, then exit,
    // then minimum, then fixed. Only the first bad field is reported, even when later ones are
    // also bad.
    const Case cases[] = {
        {"all good but the broker", {"x", "0", "0,03", "50", "0"}, TariffField::Broker},
        {"broker before the amounts", {"6", "0", "0", "-1", "-1"}, TariffField::Broker},
        {"entry before exit", {"0", "2", "2", "0", "0"}, TariffField::Exchange},
        {"exit above one", {"0,05", "0", "1,0001", "50", "0"}, TariffField::ExchangeExit},
        {"exit empty", {"0,05", "0", "", "50", "0"}, TariffField::ExchangeExit},
        {"exit five decimals", {"0,05", "0", "0,00001", "50", "0"}, TariffField::ExchangeExit},
        {"minimum empty", {"0,05", "0", "0,03", "", "0"}, TariffField::MinimumPerOrder},
        {"minimum before fixed", {"0,05", "0", "0,03", "x", "x"}, TariffField::MinimumPerOrder},
        {"minimum above its top", {"0", "0", "0", "10000,01", "0"}, TariffField::MinimumPerOrder},
        {"minimum far above",
         {"0", "0", "0", "99999999999999999999", "0"},
         TariffField::MinimumPerOrder},
        {"minimum three decimals", {"0", "0", "0", "1,005", "0"}, TariffField::MinimumPerOrder},
        {"minimum negative", {"0", "0", "0", "-50", "0"}, TariffField::MinimumPerOrder},
        {"minimum with a plus", {"0", "0", "0", "+50", "0"}, TariffField::MinimumPerOrder},
        {"minimum with its unit", {"0", "0", "0", "50 ₽", "0"}, TariffField::MinimumPerOrder},
        {"minimum with a space inside",
         {"0", "0", "0", "1 000", "0"},
         TariffField::MinimumPerOrder},
        {"minimum exponent", {"0", "0", "0", "5e1", "0"}, TariffField::MinimumPerOrder},
        {"minimum lone separator", {"0", "0", "0", ".", "0"}, TariffField::MinimumPerOrder},
        {"fixed two separators", {"0", "0", "0", "0", "1,2,3"}, TariffField::FixedPerOrder},
        {"fixed above its top", {"0", "0", "0", "0", "10001"}, TariffField::FixedPerOrder},
        {"fixed only spaces", {"0", "0", "0", "0", "   "}, TariffField::FixedPerOrder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result =
            ParseOwnTariff(c.texts[0], c.texts[1], c.texts[2], c.texts[3], c.texts[4]);
        ASSERT_TRUE(std::holds_alternative<OwnTariffError>(result));
        const OwnTariffError& error = std::get<OwnTariffError>(result);
        EXPECT_EQ(error.field, c.field);
        EXPECT_EQ(error.message, messages.at(c.field));
    }
}

TEST(OwnTariffParts, CaptionsAndSettingsTexts) {
    struct Case {
        OwnTariff tariff;
        const char* caption;
        const char* texts[5];  // as the settings file keeps them
    };
    // In these captions the exchange part shows "entry/exit" when the two differ. It is shown even
    // at entry 100 if the exit differs. "мин." and "фикс." appear only for non-zero amounts, and
    // roubles drop trailing zeros: 5000 gives "50", 10 gives "0,1", 1000000 gives "10000".
    const Case cases[] = {
        {{500, 0, 300, 5000, 0},
         "Комиссия брокера 0,05% + биржа 0%/0,03%, мин. 50 ₽",
         {"0.05", "0", "0.03", "50", "0"}},
        {{500, 100, 100, 0, 150},
         "Комиссия брокера 0,05%, фикс. 1,5 ₽",
         {"0.05", "0.01", "0.01", "0", "1.5"}},
        {{900, 100, 100, 5000, 150},
         "Комиссия брокера 0,09%, мин. 50 ₽, фикс. 1,5 ₽",
         {"0.09", "0.01", "0.01", "50", "1.5"}},
        {{0, 100, 300, 0, 0},
         "Комиссии брокера нет + биржа 0,01%/0,03%",
         {"0", "0.01", "0.03", "0", "0"}},
        {{2500, 300, 150, 0, 0},
         "Комиссия брокера 0,25% + биржа 0,03%/0,015%",
         {"0.25", "0.03", "0.015", "0", "0"}},
        {{2500, 300, 300, 1, 1000000},
         "Комиссия брокера 0,25% + биржа 0,03%, "
         "мин. 0,01 ₽, фикс. 10000 ₽",
         {"0.25", "0.03", "0.03", "0.01", "10000"}},
        {{0, 0, 0, 1000000, 5},
         "Комиссии брокера нет + биржа 0%, "
         "мин. 10000 ₽, фикс. 0,05 ₽",
         {"0", "0", "0", "10000", "0.05"}},
        {{1, 1, 1, 10, 99},
         "Комиссия брокера 0,0001% + биржа 0,0001%, "
         "мин. 0,1 ₽, фикс. 0,99 ₽",
         {"0.0001", "0.0001", "0.0001", "0.1", "0.99"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(OwnTariffCaption(c.tariff), c.caption);
        EXPECT_EQ(ShareText(c.tariff.broker, '.'), c.texts[0]);
        EXPECT_EQ(ShareText(c.tariff.exchange, '.'), c.texts[1]);
        EXPECT_EQ(ShareText(c.tariff.exchangeExit, '.'), c.texts[2]);
        EXPECT_EQ(RoublesText(c.tariff.minimumPerOrder, '.'), c.texts[3]);
        EXPECT_EQ(RoublesText(c.tariff.fixedPerOrder, '.'), c.texts[4]);
        // All five settings texts read back through the five-text overload must give the identical
        // tariff.
        const auto back =
            ParseOwnTariff(c.texts[0], c.texts[1], c.texts[2], c.texts[3], c.texts[4]);
        ASSERT_TRUE(std::holds_alternative<OwnTariff>(back));
        EXPECT_EQ(std::get<OwnTariff>(back), c.tariff) << "the settings texts read back";
    }
    // RoublesText uses the separator it is given, so the same 150 kopecks shows as "1,5" with a
    // comma.
    EXPECT_EQ(RoublesText(150, ','), "1,5");
}

// The roster's rows carry the names the page, the module and the settings
// file use; these are fixed, since kept tariffs and callers spell them so.
TEST(OwnTariffRoster, NamesKeysAndOrderAreTheGivenOnes) {
    struct Row {
        TariffField field;
        const char* name;
        const char* key;
        const char* label;
    };
    // The rows list the parts in the order kOwnTariffParts must hold them, with each part's name,
    // settings key and label.
    const Row rows[] = {
        {TariffField::Broker, "broker", "BrokerPercent", "Комиссия брокера, %:"},
        {TariffField::Exchange, "exchange", "ExchangePercent", "Комиссия биржи при входе, %:"},
        {TariffField::ExchangeExit, "exchangeExit", "ExchangeExitPercent",
         "Комиссия биржи при выходе, %:"},
        {TariffField::MinimumPerOrder, "minimumPerOrder", "MinimumPerOrder",
         "Минимум за поручение, ₽:"},
        {TariffField::FixedPerOrder, "fixedPerOrder", "FixedPerOrder",
         "Плата за поручение, ₽:"},
    };
    // The sizes are asserted first, so indexing rows[i] below stays in bounds.
    ASSERT_EQ(std::size(rows), kOwnTariffParts.size());
    for (std::size_t i = 0; i < kOwnTariffParts.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        const OwnTariffPart& part = kOwnTariffParts[i];
        EXPECT_EQ(part.field, rows[i].field);
        EXPECT_EQ(part.name, rows[i].name);
        EXPECT_EQ(part.settingsKey, rows[i].key);
        EXPECT_EQ(part.label, rows[i].label);
        // Addresses are compared, so the lookup must return the roster's own entry, not a copy.
        EXPECT_EQ(OwnTariffPartNamed(rows[i].name), &part);
    }
    // The lookup is case-sensitive: "Broker" finds nothing and yields nullptr.
    EXPECT_EQ(OwnTariffPartNamed("Broker"), nullptr);
    // Absent parts: the defaults, the exit following the entry it is given.
    OwnTariffTexts entryOnly;
    // Only the entry share is set, and OwnTariffTexts is indexed by the field's numeric value. The
    // unset parts come back as defaults, while an empty broker text given to the two-text overload
    // is rejected earlier in this file.
    entryOnly[std::size_t(TariffField::Exchange)] = "0,03";
    const auto parsed = ParseOwnTariff(entryOnly);
    ASSERT_TRUE(std::holds_alternative<OwnTariff>(parsed));
    // The unset exit follows the given entry 300, and the broker share and both amounts default to
    // 0.
    EXPECT_EQ(std::get<OwnTariff>(parsed), (OwnTariff{0, 300, 300, 0, 0}));
}

// Each part's cases of the shared table, through the whole tariff with every
// other part absent: what the part reads as, what it is written back as with
// either separator, and which field and message a rejection names.
TEST(OwnTariffRoster, EveryPartsTypedCasesOfTheSharedTable) {
    const OwnTariffCases cases = ReadOwnTariffCases();
    // The non-empty assertion stops the test from passing with zero cases when the table cannot be
    // read.
    ASSERT_FALSE(cases.typed.empty()) << "no cases read from tests/data/own_tariff_parts.tsv";
    for (const OwnTariffPart& part : kOwnTariffParts) {
        SCOPED_TRACE(std::string(part.name));
        // Each part's name must have exactly one message in the table. The part's own message and
        // ShareErrorMessage must both agree with it.
        ASSERT_EQ(cases.messages.count(std::string(part.name)), 1u);
        EXPECT_EQ(part.message, cases.messages.at(std::string(part.name)));
        EXPECT_EQ(ShareErrorMessage(part.field), cases.messages.at(std::string(part.name)));
    }
    for (const OwnTariffCase& c : cases.typed) {
        SCOPED_TRACE(c.part + ": " + c.name + " '" + c.text + "'");
        const OwnTariffPart* part = OwnTariffPartNamed(c.part);
        ASSERT_NE(part, nullptr);
        OwnTariffTexts texts;
        // Only this part's text is set and the rest are absent, so any rejection or value must
        // come from this part alone.
        texts[std::size_t(part->field)] = c.text;
        const auto parsed = ParseOwnTariff(texts);
        // A case without units is one the table expects to be rejected. The error must name this
        // part's field and carry its message.
        if (!c.units) {
            ASSERT_TRUE(std::holds_alternative<OwnTariffError>(parsed));
            EXPECT_EQ(std::get<OwnTariffError>(parsed).field, part->field);
            EXPECT_EQ(std::get<OwnTariffError>(parsed).message, cases.messages.at(c.part));
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<OwnTariff>(parsed))
            << std::get<OwnTariffError>(parsed).message;
        const OwnTariff& tariff = std::get<OwnTariff>(parsed);
        // PartUnits is the stored integer in the part's own unit, either ten-thousandths of a
        // percent or kopecks. PartText with a comma must give the table's shown text.
        EXPECT_EQ(PartUnits(tariff, *part), *c.units);
        EXPECT_EQ(PartText(tariff, *part, ','), c.shown);
        for (const char separator : {'.', ','}) {
            // ReadPart must read the written text back to the same units with either separator,
            // closing the round trip for every part.
            const auto back = ReadPart(*part, PartText(tariff, *part, separator));
            ASSERT_TRUE(std::holds_alternative<std::int64_t>(back));
            EXPECT_EQ(std::get<std::int64_t>(back), *c.units);
        }
    }
}

}  // namespace
}  // namespace velmora
