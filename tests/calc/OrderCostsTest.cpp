// Tariffs with per-order parts through the handlers: worked examples reckoned
// by hand, the levels' meaning in exact rationals, the costs in force, and
// which error a press meets first.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <typeinfo>

#include "calc/Errors.h"
#include "calc/OrderCosts.h"
#include "calc/TradeCalculator.h"
#include "tests/calc/FakeFields.h"
#include "tests/calc/Oracle64.h"

namespace velmora {
namespace {

// The trader of the example: 0,05 % to the broker, at least 50 ₽ an order,
// entering at the exchange's maker share 0 % and leaving at its taker share 0,03 %.
const OwnTariff kMakerTaker{500, 0, 300, 5000, 0};

class PerOrderTest : public ::testing::Test {
  protected:
    PerOrderTest() { calc.SetDecimalSeparator(","); }
    void type(Field field, const std::string& text) { fields.texts[field] = text; }
    void expectError(void (TradeCalculator::*handler)(TradeFields&), const std::type_info& kind,
                     const std::string& message) {
        try {
            (calc.*handler)(fields);
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_TRUE(typeid(e) == kind)
                << "expected " << kind.name() << ", got " << typeid(e).name();
            EXPECT_EQ(e.message(), message);
        }
    }
    TradeCalculator calc;
    FakeFields fields;
};

// Reckoned by hand in exact fractions (and checked with Python's fractions
// module), never by running this code. W = P * V; the entry pays
// max(c_in * W, M) + F; the long level L solves L * V - max(c_out * L * V, M) - F
// = W + entry fee, the short level S solves S * V + max(c_out * S * V, M) + F
// = W - entry fee. c_in = 0,05 % + 0 % = 1/2000, c_out = 0,05 % + 0,03 % = 1/1250.
//
// Entry 100, quantity 10: W = 1000, c_in * W = 1/2 < 50, so the entry fee is 50.
//   Long: at the share's solution A = 1050 / (10 * 1249/1250) = 105,08...,
//   c_out * A * 10 = 0,84 < 50, so the minimum holds: L = (1050 + 50) / 10 = 110.
//   Short: A = 950 / (10 * 1251/1250) = 94,92..., c_out * A * 10 = 0,76 < 50:
//   S = (950 - 50) / 10 = 90.
//   Wanted profit 1000: q = 100, targets 210 and -10; 25: q = 5/2, 112,5 and 87,5.
// With a fixed fee of 1,5 ₽ on top: entry fee 51,5; L = (1000 + 51,5 + 1,5 + 50) / 10
//   = 110,3 and S = (1000 - 51,5 - 1,5 - 50) / 10 = 89,7; profit 1000: 210,3 and -10,3.
// Entry 100, quantity 100000: W = 10^7, c_in * W = 5000 >= 50, entry fee 5000.
//   Long: A = 10005000 / (100000 * 1249/1250) = 250125000/2498 = 100,13010408...,
//   c_out * A * 100000 = 8010,4 >= 50, so L = A, stored as 100,1301.
//   Short: A = 9995000 / (100000 * 1251/1250) = 249875000/2502 = 99,87010391...,
//   S = A, 99,8701. Profit 1000: q = 1/100, 100,14010408... and 99,86010391...:
//   100,1401 and 99,8601; profit 25: q = 1/4000, 100,13035408... and
//   99,86985391...: 100,1304 and 99,8699.
// No amount lies near half a ten-thousandth, so the exact double rates and the
// rounded steps give the same four decimals.
TEST_F(PerOrderTest, WorkedExamplesFromExactRationals) {
    struct Case {
        OwnTariff tariff;
        const char *price, *vol, *wanted;
        const char *longLevel, *shortLevel, *targetLong, *targetShort;
    };
    OwnTariff withFixed = kMakerTaker;
    withFixed.fixedPerOrder = 150;
    const Case cases[] = {
        {kMakerTaker, "100", "10", "1000", "110", "90", "210", "-10"},
        {kMakerTaker, "100", "10", "25", "110", "90", "112,5", "87,5"},
        {withFixed, "100", "10", "1000", "110,3", "89,7", "210,3", "-10,3"},
        {kMakerTaker, "100", "100000", "1000", "100,1301", "99,8701", "100,1401", "99,8601"},
        {kMakerTaker, "100", "100000", "25", "100,1301", "99,8701", "100,1304", "99,8699"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(OwnTariffCaption(c.tariff)) + ", quantity " + c.vol + ", wanted " +
                     c.wanted);
        calc.SelectOwnTariff(c.tariff);
        fields = {};
        type(Field::price, c.price);
        type(Field::vol, c.vol);
        type(Field::price2, c.price);
        type(Field::vol2, c.vol);
        type(Field::my_profit2, c.wanted);
        calc.calc_buttonClick(fields);
        EXPECT_EQ(fields[Field::long_], c.longLevel);
        EXPECT_EQ(fields[Field::short_], c.shortLevel);
        calc.calc2_buttonClick(fields);
        EXPECT_EQ(fields[Field::target_long2], c.targetLong);
        EXPECT_EQ(fields[Field::target_short2], c.targetShort);
    }
    // The stored amounts behind the first example's captions.
    calc.SelectOwnTariff(kMakerTaker);
    fields = {};
    type(Field::price, "100");
    type(Field::vol, "10");
    calc.calc_buttonClick(fields);
    EXPECT_EQ(calc.LongLevel(), 1100000);
    EXPECT_EQ(calc.ShortLevel(), 900000);
}

TEST_F(PerOrderTest, ProfitPressesUseTheStoredLevelsAndTheTypedQuantity) {
    calc.SelectOwnTariff(kMakerTaker);
    type(Field::price, "100");
    type(Field::vol, "10");
    type(Field::my_target, "120");
    calc.calc_buttonClick(fields);
    calc.longClick(fields);
    EXPECT_EQ(fields[Field::my_profit], "100") << "(120 - 110) * 10";
    EXPECT_EQ(fields.color, ProfitColor::Green);
    calc.shortClick(fields);
    EXPECT_EQ(fields[Field::my_profit], "-300") << "(90 - 120) * 10";
    EXPECT_EQ(fields.color, ProfitColor::Red);
    // A level worked out for ten shares stays until "Уровни" is pressed again.
    type(Field::vol, "2e1");
    calc.longClick(fields);
    EXPECT_EQ(fields[Field::my_profit], "200");
    EXPECT_EQ(fields[Field::long_], "110");
    calc.calc_buttonClick(fields);
    EXPECT_NE(fields[Field::long_], "110") << "now for the cleaned 2,1 shares";
}

// The costs in force: the rates as the nearest doubles, the amounts as kopecks
// over 100 in one rounded division, and the four with no per-order parts.
TEST(CostsInForce, FollowTheTariff) {
    TradeCalculator calc;
    calc.N0051Click();
    EXPECT_EQ(calc.CostsInForce().entryRate, 0.0006);
    EXPECT_EQ(calc.CostsInForce().exitRate, 0.0006);
    EXPECT_FALSE(calc.CostsInForce().HasPerOrderParts());
    calc.SelectOwnTariff(kMakerTaker);
    EXPECT_EQ(calc.CostsInForce().entryRate, 0.0005);
    EXPECT_EQ(calc.CostsInForce().exitRate, 0.0008);
    EXPECT_EQ(calc.Commission(), 0.0005) << "the entry's rate";
    EXPECT_TRUE(calc.CostsInForce().minimum == 50.0L);
    EXPECT_TRUE(calc.CostsInForce().fixed == 0.0L);
    EXPECT_TRUE(calc.CostsInForce().HasPerOrderParts());
    calc.SelectOwnTariff({500, 0, 300, 0, 1});
    EXPECT_TRUE(calc.CostsInForce().HasPerOrderParts()) << "a fixed fee alone";
    calc.SelectOwnTariff({500, 0, 300});
    EXPECT_FALSE(calc.CostsInForce().HasPerOrderParts()) << "two rates alone";
    calc.N0091Click();
    EXPECT_FALSE(calc.CostsInForce().HasPerOrderParts());

    const test::Oracle64 hundred(std::int64_t{100});
    for (Kopecks k = 0; k <= kMaxPerOrder; ++k) {
        const OrderCosts costs = OwnTariffCosts({0, 0, 0, k, kMaxPerOrder - k});
        const Extended minimum = (test::Oracle64(k) / hundred).toExtended();
        const Extended fixed = (test::Oracle64(kMaxPerOrder - k) / hundred).toExtended();
        ASSERT_EQ(ToBits(costs.minimum), ToBits(minimum)) << k;
        ASSERT_EQ(ToBits(costs.fixed), ToBits(fixed)) << k;
    }
}

// What the levels mean, in exact rationals: a long position sold one
// ten-thousandth below the stored level brings in less than its entry cost,
// one above it more; a short bought back one below costs less than its entry
// brought in, one above it more. The exit's commission is the share or the
// minimum, whichever is larger, so the branch is decided here by the exact
// arithmetic, not by the code's test.
TEST(PerOrderLevels, BracketTheExactBreakEven) {
    std::mt19937_64 random(20);
    int checked = 0;
    for (int round = 0; round < 20000; ++round) {
        OwnTariff tariff;
        tariff.broker = static_cast<PercentShare>(random() % 3000);
        tariff.exchange = static_cast<PercentShare>(random() % 400);
        tariff.exchangeExit = static_cast<PercentShare>(random() % 400);
        tariff.minimumPerOrder = random() % 3 ? static_cast<Kopecks>(random() % 20000) : 0;
        tariff.fixedPerOrder = random() % 3 ? static_cast<Kopecks>(random() % 2000) : 1;
        const int price = 1 + static_cast<int>(random() % 5000000);  // in ten-thousandths
        const int vol = 1 + static_cast<int>(random() % 3000);
        TradeCalculator calc;
        calc.SetDecimalSeparator(",");
        calc.SelectOwnTariff(tariff);
        FakeFields fields;
        fields.texts[Field::price] =
            std::to_string(price / 10000) + "," + std::to_string(10000 + price % 10000).substr(1);
        fields.texts[Field::vol] = std::to_string(vol);
        calc.calc_buttonClick(fields);

        const mpq_class in(OwnTariffRate(tariff)), out(OwnTariffExitRate(tariff));
        const mpq_class m(tariff.minimumPerOrder, 100), f(tariff.fixedPerOrder, 100);
        const mpq_class p(price, 10000);
        const mpq_class w = p * vol;
        const auto fee = [&](const mpq_class& rate, const mpq_class& value) {
            const mpq_class share = rate * value;
            return mpq_class((share < m ? m : share) + f);
        };
        const mpq_class entryFee = fee(in, w);
        const auto sold = [&](Scaled level) {
            const mpq_class value = mpq_class(level, 10000) * vol;
            return mpq_class(value - fee(out, value));
        };
        const auto boughtBack = [&](Scaled level) {
            const mpq_class value = mpq_class(level, 10000) * vol;
            return mpq_class(value + fee(out, value));
        };
        const std::string inputs = OwnTariffCaption(tariff) + ", price " +
                                   fields.texts[Field::price] + ", quantity " +
                                   fields.texts[Field::vol];
        ASSERT_LT(sold(calc.LongLevel() - 1), w + entryFee) << inputs;
        ASSERT_GT(sold(calc.LongLevel() + 1), w + entryFee) << inputs;
        ASSERT_LT(boughtBack(calc.ShortLevel() - 1), w - entryFee) << inputs;
        ASSERT_GT(boughtBack(calc.ShortLevel() + 1), w - entryFee) << inputs;
        ++checked;
    }
    EXPECT_EQ(checked, 20000);
}

// The reading order and the faults of the levels under per-order parts: the
// price's error before the quantity's, the quantity's cleaned text named, a
// zero quantity ending in the division's fault, nothing stored before.
TEST_F(PerOrderTest, FaultsOfTheLevelsPress) {
    calc.SelectOwnTariff(kMakerTaker);
    type(Field::price, "100");
    type(Field::vol, "10");
    calc.calc_buttonClick(fields);
    const std::string kUnreadable = "' is not a valid floating point value";
    struct Case {
        const char* name;
        std::string price, vol;
        const std::type_info& kind;
        std::string message;
        std::string cleanedPrice, cleanedVol;
    };
    const std::string big(2500, '0');
    const Case cases[] = {
        {"both unreadable: the price first", "1.2.3", "4.5.6", typeid(EConvertError),
         "'1,2,3" + kUnreadable, "1,2,3", "4,5,6"},
        {"the quantity unreadable", "100", "4 5 6", typeid(EConvertError), "'4,5,6" + kUnreadable,
         "100", "4,5,6"},
        {"a zero quantity", "100", "0", typeid(EZeroDivide), "Floating point division by zero",
         "100", "0"},
        {"a zero quantity as a lone comma", "100", ".", typeid(EZeroDivide),
         "Floating point division by zero", "100", ","},
        {"zero price and quantity", "0", "00", typeid(EZeroDivide),
         "Floating point division by zero", "0", "00"},
        {"a level beyond the scaled range", "1000000000000000", "10", typeid(EInvalidOp),
         "Invalid floating point operation", "1000000000000000", "10"},
        {"a position beyond the extended range", "1" + big, "1" + big, typeid(EOverflow),
         "Floating point overflow", "1" + big, "1" + big},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        type(Field::price, c.price);
        type(Field::vol, c.vol);
        expectError(&TradeCalculator::calc_buttonClick, c.kind, c.message);
        EXPECT_EQ(fields[Field::price], c.cleanedPrice);
        EXPECT_EQ(fields[Field::vol], c.cleanedVol);
        EXPECT_EQ(calc.LongLevel(), 1100000) << "the levels stay as they were";
        EXPECT_EQ(calc.ShortLevel(), 900000);
        EXPECT_EQ(fields[Field::long_], "110");
        EXPECT_EQ(fields[Field::short_], "90");
    }
    // Without per-order parts the quantity is not read, whatever the two rates.
    calc.SelectOwnTariff({500, 0, 300});
    type(Field::price, "100");
    type(Field::vol, "4 5 6");
    calc.calc_buttonClick(fields);
    EXPECT_EQ(fields[Field::vol], "4,5,6");
    // 100 * 1,0005 / 0,9992 = 100,13010408... and 100 * 0,9995 / 1,0008 = 99,87010391...
    EXPECT_EQ(fields[Field::long_], "100,1301");
    EXPECT_EQ(fields[Field::short_], "99,8701");
}

TEST_F(PerOrderTest, FaultsOfTheTargetsPressKeepTheirOrder) {
    calc.SelectOwnTariff(kMakerTaker);
    struct Case {
        const char* name;
        const char *price, *vol, *wanted;
        const std::type_info& kind;
        std::string message;
    };
    const Case cases[] = {
        {"wanted profit read first", "3x3x3", "2x2x2", "1x1x1", typeid(EConvertError),
         "'1,1,1' is not a valid floating point value"},
        {"then the quantity", "3x3x3", "2x2x2", "10", typeid(EConvertError),
         "'2,2,2' is not a valid floating point value"},
        {"a zero quantity, a wanted profit", "3x3x3", "0", "1000", typeid(EZeroDivide),
         "Floating point division by zero"},
        {"a zero quantity, no wanted profit", "3x3x3", "0", "0", typeid(EInvalidOp),
         "Invalid floating point operation"},
        {"then the price", "3x3x3", "10", "1000", typeid(EConvertError),
         "'3,3,3' is not a valid floating point value"},
        {"a target beyond the scaled range", "1000000000000000", "10", "1000", typeid(EInvalidOp),
         "Invalid floating point operation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        type(Field::price2, c.price);
        type(Field::vol2, c.vol);
        type(Field::my_profit2, c.wanted);
        expectError(&TradeCalculator::calc2_buttonClick, c.kind, c.message);
        EXPECT_EQ(fields[Field::target_long2], "");
        EXPECT_EQ(calc.TargetLong(), 0);
    }
    // A short of one share whose fees exceed its value shows a negative level.
    calc.SelectOwnTariff({0, 0, 0, 0, 10000});
    type(Field::price2, "50");
    type(Field::vol2, "1");
    type(Field::my_profit2, "0");
    calc.calc2_buttonClick(fields);
    EXPECT_EQ(fields[Field::target_long2], "250") << "50 + 100 + 100 in, 0 % out";
    EXPECT_EQ(fields[Field::target_short2], "-150") << "50 - 100 - 100";
}

}  // namespace
}  // namespace velmora
