// Both modes' formulas against MPFR at 64-bit precision, rounding to nearest
// even after every operation in the order the brackets give, from the typed
// text to the stored amount and its caption.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <typeinfo>

#include "calc/Errors.h"
#include "calc/TradeCalculator.h"
#include "tests/calc/FakeFields.h"
#include "tests/calc/Oracle64.h"

namespace velmora {
namespace {

using test::Oracle64;

// What a handler should leave: a stored amount, or the kind of error it ends with.
struct Outcome {
    std::optional<std::int64_t> value;
    const std::type_info* error = nullptr;
};

Outcome Stored(const Oracle64& tenThousandths) {
    const auto k = tenThousandths.toScaled();
    if (!k) return {std::nullopt, &typeid(EInvalidOp)};
    return {k, nullptr};
}

// k / 10000 exactly, for |k| below 10^15 where the caption is exact.
std::string ExactCaption(std::int64_t k) {
    const std::uint64_t magnitude = k < 0 ? 0 - static_cast<std::uint64_t>(k) : k;
    std::string text = (k < 0 ? "-" : "") + std::to_string(magnitude / 10000);
    std::string fraction = std::to_string(10000 + magnitude % 10000).substr(1);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) text += "," + fraction;
    return text;
}

// A cleaned text (digits and at most one comma) and the exact decimal it stands for.
struct Typed {
    std::string text;
    std::string decimal;
};

Typed RandomNumber(std::mt19937_64& random, int maxInteger, int maxFraction) {
    const int integerDigits = static_cast<int>(random() % (maxInteger + 1));
    const int fractionDigits = static_cast<int>(random() % (maxFraction + 1));
    std::string integer, fraction;
    for (int i = 0; i < integerDigits; ++i) integer += static_cast<char>('0' + random() % 10);
    for (int i = 0; i < fractionDigits; ++i) fraction += static_cast<char>('0' + random() % 10);
    if (integer.empty() && fraction.empty()) integer = "0";
    const std::string text = fraction.empty() ? integer : integer + "," + fraction;
    return {text, (integer.empty() ? "0" : integer) + "." + fraction + "0"};
}

struct Tariff {
    const char* name;
    void (TradeCalculator::*click)();
    const char* rate;
};
const Tariff kTariffs[] = {
    {"0,09% broker", &TradeCalculator::N0091Click, "0.001"},
    {"0,05% broker", &TradeCalculator::N0051Click, "0.0006"},
    {"0,03% broker", &TradeCalculator::N0031Click, "0.0004"},
    {"no broker fee", &TradeCalculator::N0001Click, "0.0001"},
};

const Oracle64 kOne(std::int64_t{1});
const Oracle64 kTenThousand(std::int64_t{10000});

Oracle64 LongBreakEven(const Oracle64& price, const Oracle64& c) {
    const Oracle64 up = kOne + c;
    const Oracle64 grown = price * up;
    const Oracle64 down = kOne - c;
    return grown / down;
}

Oracle64 ShortBreakEven(const Oracle64& price, const Oracle64& c) {
    const Oracle64 down = kOne - c;
    const Oracle64 shrunk = price * down;
    const Oracle64 up = kOne + c;
    return shrunk / up;
}

std::string Describe(const Outcome& outcome) {
    if (outcome.error) return outcome.error->name();
    return std::to_string(*outcome.value);
}

// Runs a handler and reads back what it stored, or the kind of error it threw.
template <typename Handler, typename Read>
Outcome Press(Handler handler, Read read) {
    try {
        handler();
    } catch (const Exception& e) {
        return {std::nullopt, &typeid(e)};
    }
    return {read(), nullptr};
}

// The stored amount and, where it is exact, the caption; one failure names the inputs.
::testing::AssertionResult Matches(const Outcome& expected, const Outcome& got,
                                   const FakeFields& fields, Field caption, const std::string& what,
                                   const std::string& inputs) {
    const bool same = expected.error ? got.error && *got.error == *expected.error
                                     : !got.error && got.value == expected.value;
    if (!same) {
        return ::testing::AssertionFailure() << what << " for " << inputs << ": expected "
                                             << Describe(expected) << ", got " << Describe(got);
    }
    const bool exactCaption = !expected.error && *expected.value > -1000000000000000 &&
                              *expected.value < 1000000000000000;
    if (exactCaption && fields.text(caption) != ExactCaption(*expected.value)) {
        return ::testing::AssertionFailure()
               << what << " caption for " << inputs << ": expected \""
               << ExactCaption(*expected.value) << "\", got \"" << fields.text(caption) << "\"";
    }
    return ::testing::AssertionSuccess();
}

TEST(FormulaOracle, LevelsProfitsAndTargetsMatchStepByStepMpfr) {
    std::mt19937_64 random(13);
    for (const Tariff& tariff : kTariffs) {
        SCOPED_TRACE(tariff.name);
        const Oracle64 c(tariff.rate, 53);
        for (int round = 0; round < 5000; ++round) {
            TradeCalculator calc;
            calc.SetDecimalSeparator(",");
            (calc.*tariff.click)();
            FakeFields fields;

            // The direct mode: levels from the entry price. Prices run up to 15 integer
            // digits: near 2^62 ten-thousandths every step's last bit reaches the stored
            // amount, so a step done in another order shows.
            const Typed price = RandomNumber(random, 15, 4);
            const Typed vol = RandomNumber(random, 6, 3);
            fields.texts[Field::price] = price.text;
            fields.texts[Field::vol] = vol.text;
            const Oracle64 p(price.decimal);
            const Outcome longLevel = Stored(LongBreakEven(p, c) * kTenThousand);
            const Outcome shortLevel = Stored(ShortBreakEven(p, c) * kTenThousand);
            std::ostringstream inputs;
            inputs << "price " << price.text;
            const Outcome gotLong =
                Press([&] { calc.calc_buttonClick(fields); }, [&] { return calc.LongLevel(); });
            ASSERT_TRUE(
                Matches(longLevel, gotLong, fields, Field::long_, "long level", inputs.str()));
            if (longLevel.error) continue;
            ASSERT_TRUE(Matches(shortLevel, {calc.ShortLevel(), nullptr}, fields, Field::short_,
                                "short level", inputs.str()));

            // Profit against the stored levels; the quantity is read as typed, sign and all.
            const Typed target = RandomNumber(random, 15, 4);
            const bool negative = random() % 4 == 0;
            fields.texts[Field::my_target] = target.text;
            fields.texts[Field::vol] = (negative ? "-" : "") + vol.text;
            const Oracle64 t(target.decimal);
            const Oracle64 v((negative ? "-" : "") + vol.decimal);
            const Oracle64 current = t * kTenThousand;
            inputs << ", current price " << target.text << ", quantity "
                   << fields.texts[Field::vol];
            const Outcome longProfit = Stored((current - Oracle64(*longLevel.value)) * v);
            const Outcome shortProfit = Stored((Oracle64(*shortLevel.value) - current) * v);
            ASSERT_TRUE(Matches(
                longProfit, Press([&] { calc.longClick(fields); }, [&] { return calc.Profit(); }),
                fields, Field::my_profit, "long profit", inputs.str()));
            ASSERT_TRUE(Matches(
                shortProfit, Press([&] { calc.shortClick(fields); }, [&] { return calc.Profit(); }),
                fields, Field::my_profit, "short profit", inputs.str()));

            // The reverse mode: targets for a wanted profit.
            const Typed price2 = RandomNumber(random, 15, 4);
            const Typed vol2 = RandomNumber(random, 6, 3);
            const Typed wanted = RandomNumber(random, 12, 4);
            fields.texts[Field::price2] = price2.text;
            fields.texts[Field::vol2] = vol2.text;
            fields.texts[Field::my_profit2] = wanted.text;
            std::ostringstream reverseInputs;
            reverseInputs << "price " << price2.text << ", quantity " << vol2.text
                          << ", wanted profit " << wanted.text;
            const Oracle64 p2(price2.decimal);
            const Oracle64 pr(wanted.decimal);
            const Oracle64 v2(vol2.decimal);
            Outcome targetLong, targetShort;
            if (v2.isZero()) {
                targetLong.error = pr.isZero() ? &typeid(EInvalidOp) : &typeid(EZeroDivide);
            } else {
                const Oracle64 q = pr / v2;
                targetLong = Stored((LongBreakEven(p2, c) + q) * kTenThousand);
                targetShort = Stored((ShortBreakEven(p2, c) - q) * kTenThousand);
            }
            const Outcome gotTargetLong =
                Press([&] { calc.calc2_buttonClick(fields); }, [&] { return calc.TargetLong(); });
            ASSERT_TRUE(Matches(targetLong, gotTargetLong, fields, Field::target_long2,
                                "long target", reverseInputs.str()));
            if (targetLong.error) continue;
            ASSERT_TRUE(Matches(targetShort, {calc.TargetShort(), nullptr}, fields,
                                Field::target_short2, "short target", reverseInputs.str()));
        }
    }
}

// The oracle itself, held to the worked examples.
TEST(FormulaOracle, AgreesWithTheWorkedExamples) {
    const Oracle64 c("0.001", 53);
    EXPECT_EQ(Stored(LongBreakEven(Oracle64("100"), c) * kTenThousand).value, 1002002);
    EXPECT_EQ(Stored(ShortBreakEven(Oracle64("100"), c) * kTenThousand).value, 998002);
    EXPECT_EQ(ExactCaption(1002002), "100,2002");
    EXPECT_EQ(ExactCaption(-20020), "-2,002");
    EXPECT_EQ(ExactCaption(5), "0,0005");
    EXPECT_EQ(ExactCaption(0), "0");
    EXPECT_EQ(Stored(Oracle64("2.5")).value, 2);
    EXPECT_EQ(Stored(Oracle64("-2.5")).value, -2);
    EXPECT_EQ(Stored(Oracle64("9223372036854775808")).error, &typeid(EInvalidOp));
}

}  // namespace
}  // namespace velmora
