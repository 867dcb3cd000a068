// Both modes' formulas against MPFR at 64-bit precision, rounding to nearest
// even after every operation in the order the brackets give, from the typed
// text to the stored amount and its caption.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <typeinfo>
#include <variant>

#include "calc/Errors.h"
#include "calc/OrderCosts.h"
#include "calc/TradeCalculator.h"
#include "tests/calc/FakeFields.h"
#include "tests/calc/Oracle64.h"

namespace velmora {
namespace {

using test::Oracle64;

// What a handler should leave: a stored amount, or the kind of error it ends with.
struct Outcome {
    // The amount in ten-thousandths, empty when an error is expected.
    std::optional<std::int64_t> value;
    // The class of the expected exception, null when an amount is stored; Matches compares the
    // pointed-to type_info objects, not the pointers.
    const std::type_info* error = nullptr;
};

// An oracle value whose nearest integer does not fit in int64 is expected to end the handler with
// EInvalidOp, as 2^63 does in the worked examples.
Outcome Stored(const Oracle64& tenThousandths) {
    const auto k = tenThousandths.toScaled();
    if (!k) return {std::nullopt, &typeid(EInvalidOp)};
    return {k, nullptr};
}

// k / 10000 exactly, for |k| below 10^15 where the caption is exact.
std::string ExactCaption(std::int64_t k) {
    // Negating in unsigned arithmetic keeps the most negative int64 from overflowing.
    const std::uint64_t magnitude = k < 0 ? 0 - static_cast<std::uint64_t>(k) : k;
    std::string text = (k < 0 ? "-" : "") + std::to_string(magnitude / 10000);
    // Adding 10000 and dropping the first character pads the remainder to four digits: a remainder
    // of 5 gives "10005", then "0005".
    std::string fraction = std::to_string(10000 + magnitude % 10000).substr(1);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    // A whole amount shows no comma: 0 gives "0".
    if (!fraction.empty()) text += "," + fraction;
    return text;
}

// A cleaned text (digits and at most one comma) and the exact decimal it stands for.
struct Typed {
    // As typed into a field, with a comma as the decimal separator.
    std::string text;
    // The same number with a dot, in the form the oracle reads.
    std::string decimal;
};

// Digit counts are uniform from zero to the maximum, and leading zeros are allowed, so texts such
// as "007" and ",5" occur.
Typed RandomNumber(std::mt19937_64& random, int maxInteger, int maxFraction) {
    const int integerDigits = static_cast<int>(random() % (maxInteger + 1));
    const int fractionDigits = static_cast<int>(random() % (maxFraction + 1));
    std::string integer, fraction;
    for (int i = 0; i < integerDigits; ++i) integer += static_cast<char>('0' + random() % 10);
    for (int i = 0; i < fractionDigits; ++i) fraction += static_cast<char>('0' + random() % 10);
    // Both parts empty would leave no digits at all; zero stands in their place.
    if (integer.empty() && fraction.empty()) integer = "0";
    const std::string text = fraction.empty() ? integer : integer + "," + fraction;
    // The dot and the appended "0" give the oracle a well-formed decimal even when a part is
    // empty: ",5" becomes "0.50" and "12" becomes "12.0".
    return {text, (integer.empty() ? "0" : integer) + "." + fraction + "0"};
}

// A built-in tariff: the handler that selects it and the per-side rate the oracle applies for it.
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

// The long break-even level price × (1 + c) / (1 − c), one rounded oracle step at a time in this
// order. With c = 0.001 and price 100: 100 × 1.001 = 100.1, then 100.1 / 0.999 = 100.2002…, stored
// as 1002002.
Oracle64 LongBreakEven(const Oracle64& price, const Oracle64& c) {
    const Oracle64 up = kOne + c;
    const Oracle64 grown = price * up;
    const Oracle64 down = kOne - c;
    return grown / down;
}

// The short level price × (1 − c) / (1 + c): for price 100 and c = 0.001, 99.9 / 1.001 =
// 99.8001998…, so 998001.998… ten-thousandths, stored as 998002.
Oracle64 ShortBreakEven(const Oracle64& price, const Oracle64& c) {
    const Oracle64 down = kOne - c;
    const Oracle64 shrunk = price * down;
    const Oracle64 up = kOne + c;
    return shrunk / up;
}

// type_info::name is implementation-defined and may be a mangled name; it is only used in failure
// messages.
std::string Describe(const Outcome& outcome) {
    if (outcome.error) return outcome.error->name();
    return std::to_string(*outcome.value);
}

// Runs a handler and reads back what it stored, or the kind of error it threw.
template <typename Handler, typename Read>
Outcome Press(Handler handler, Read read) {
    // Only the calculator's own Exception is caught; anything else propagates to the test
    // framework as an unexpected exception.
    try {
        handler();
    } catch (const Exception& e) {
        // Keeps the class of the thrown error so it can be matched against the oracle's expected
        // kind.
        return {std::nullopt, &typeid(e)};
    }
    // The stored amount is read only after the handler has returned normally.
    return {read(), nullptr};
}

// The stored amount and, where it is exact, the caption; one failure names the inputs.
::testing::AssertionResult Matches(const Outcome& expected, const Outcome& got,
                                   const FakeFields& fields, Field caption, const std::string& what,
                                   const std::string& inputs) {
    // An expected error must be met by the same exception class. An expected amount must be met by
    // no error and the same integer, so storing where the oracle faults fails, and so does
    // faulting where it stores.
    const bool same = expected.error ? got.error && *got.error == *expected.error
                                     : !got.error && got.value == expected.value;
    if (!same) {
        return ::testing::AssertionFailure() << what << " for " << inputs << ": expected "
                                             << Describe(expected) << ", got " << Describe(got);
    }
    // Errors have no caption to check, and amounts of 10^15 ten-thousandths or more are checked by
    // their stored value only.
    const bool exactCaption = !expected.error && *expected.value > -1000000000000000 &&
                              *expected.value < 1000000000000000;
    // The caption is compared in the comma form that SetDecimalSeparator(",") sets.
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
        // The rate is read from its decimal text once per tariff and shared by every round.
        const Oracle64 c(tariff.rate, 53);
        for (int round = 0; round < 5000; ++round) {
            // A new calculator and new fields each round, so no stored level or text carries over
            // between rounds.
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
            // Both expected levels are computed before any handler runs, from the exact decimal
            // typed.
            const Oracle64 p(price.decimal);
            const Outcome longLevel = Stored(LongBreakEven(p, c) * kTenThousand);
            const Outcome shortLevel = Stored(ShortBreakEven(p, c) * kTenThousand);
            std::ostringstream inputs;
            inputs << "price " << price.text;
            const Outcome gotLong =
                Press([&] { calc.calc_buttonClick(fields); }, [&] { return calc.LongLevel(); });
            ASSERT_TRUE(
                Matches(longLevel, gotLong, fields, Field::long_, "long level", inputs.str()));
            // The rest of the round depends on stored levels, so the round stops here when the
            // long level was expected to fail.
            if (longLevel.error) continue;
            // The short level comes from the same press, so it is read back without pressing
            // again.
            ASSERT_TRUE(Matches(shortLevel, {calc.ShortLevel(), nullptr}, fields, Field::short_,
                                "short level", inputs.str()));

            // Profit against the stored levels; the quantity is read as typed, sign and all.
            const Typed target = RandomNumber(random, 15, 4);
            // One quantity in four is negative, which flips the sign of both profits.
            const bool negative = random() % 4 == 0;
            fields.texts[Field::my_target] = target.text;
            fields.texts[Field::vol] = (negative ? "-" : "") + vol.text;
            const Oracle64 t(target.decimal);
            const Oracle64 v((negative ? "-" : "") + vol.decimal);
            // The levels are stored in ten-thousandths, so the current price is scaled the same
            // way before the difference is taken.
            const Oracle64 current = t * kTenThousand;
            inputs << ", current price " << target.text << ", quantity "
                   << fields.texts[Field::vol];
            // The oracle starts from the stored, already rounded level, not from the exact one,
            // just as the profit handlers do.
            const Outcome longProfit = Stored((current - Oracle64(*longLevel.value)) * v);
            const Outcome shortProfit = Stored((Oracle64(*shortLevel.value) - current) * v);
            ASSERT_TRUE(Matches(
                longProfit, Press([&] { calc.longClick(fields); }, [&] { return calc.Profit(); }),
                fields, Field::my_profit, "long profit", inputs.str()));
            // The short press writes the same profit caption the long press wrote, so each caption
            // is checked right after its own press.
            ASSERT_TRUE(Matches(
                shortProfit, Press([&] { calc.shortClick(fields); }, [&] { return calc.Profit(); }),
                fields, Field::my_profit, "short profit", inputs.str()));

            // The reverse mode: targets for a wanted profit.
            const Typed price2 = RandomNumber(random, 15, 4);
            const Typed vol2 = RandomNumber(random, 6, 3);
            // The wanted profit has up to 12 integer digits.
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
            // A zero quantity makes the per-unit profit 0 / 0 when the wanted profit is also zero,
            // and x / 0 otherwise. The short target stays empty because the round ends before it
            // is checked.
            if (v2.isZero()) {
                targetLong.error = pr.isZero() ? &typeid(EInvalidOp) : &typeid(EZeroDivide);
            } else {
                // The wanted profit per unit, added to the long level and taken from the short
                // one.
                const Oracle64 q = pr / v2;
                targetLong = Stored((LongBreakEven(p2, c) + q) * kTenThousand);
                targetShort = Stored((ShortBreakEven(p2, c) - q) * kTenThousand);
            }
            const Outcome gotTargetLong =
                Press([&] { calc.calc2_buttonClick(fields); }, [&] { return calc.TargetLong(); });
            ASSERT_TRUE(Matches(targetLong, gotTargetLong, fields, Field::target_long2,
                                "long target", reverseInputs.str()));
            // The short target is only checked once the long target has stored an amount.
            if (targetLong.error) continue;
            ASSERT_TRUE(Matches(targetShort, {calc.TargetShort(), nullptr}, fields,
                                Field::target_short2, "short target", reverseInputs.str()));
        }
    }
}

// The oracle itself, held to the worked examples.
TEST(FormulaOracle, AgreesWithTheWorkedExamples) {
    const Oracle64 c("0.001", 53);
    // The two break-even levels worked through above.
    EXPECT_EQ(Stored(LongBreakEven(Oracle64("100"), c) * kTenThousand).value, 1002002);
    EXPECT_EQ(Stored(ShortBreakEven(Oracle64("100"), c) * kTenThousand).value, 998002);
    EXPECT_EQ(ExactCaption(1002002), "100,2002");
    EXPECT_EQ(ExactCaption(-20020), "-2,002");
    EXPECT_EQ(ExactCaption(5), "0,0005");
    EXPECT_EQ(ExactCaption(0), "0");
    // Both ties go to the even neighbour, and 998001.998… went up to 998002 above, so the stored
    // amount is the nearest integer with ties to even.
    EXPECT_EQ(Stored(Oracle64("2.5")).value, 2);
    EXPECT_EQ(Stored(Oracle64("-2.5")).value, -2);
    // 2^63 is one past the largest int64.
    EXPECT_EQ(Stored(Oracle64("9223372036854775808")).error, &typeid(EInvalidOp));
}

// Own tariffs: a rate on the way in, one on the way out, a minimum and a fixed
// fee per order, each step again one MPFR operation at 64 bits.
struct OracleCosts {
    // The entry and exit rates, and the minimum and fixed fee per order in whole units (kopecks
    // divided by 100).
    Oracle64 in, out, minimum, fixed;
    // True when either per-order amount is nonzero; otherwise Level uses the plain break-even
    // formula.
    bool perOrder;
};

OracleCosts CostsOf(const OwnTariff& t) {
    const Oracle64 hundred(std::int64_t{100});
    // The summed shares are read as millionths through the "e-6" suffix: a sum of 500 gives
    // 0.0005.
    return {Oracle64(std::to_string(t.broker + t.exchange) + "e-6", 53),
            Oracle64(std::to_string(t.broker + t.exchangeExit) + "e-6", 53),
            Oracle64(t.minimumPerOrder) / hundred, Oracle64(t.fixedPerOrder) / hundred,
            t.minimumPerOrder > 0 || t.fixedPerOrder > 0};
}

// A level, or the kind of fault that ends it.
using OracleLevel = std::variant<Oracle64, const std::type_info*>;

// With per-order parts: the position's worth W = p × v, then the entry fee, the larger of c_in × W
// and the minimum, plus the fixed fee. K adds the exit's fixed fee too, and dividing by v × (1 ∓
// c_out) gives the level if the exit pays its share. For c_in = c_out = 0.0005, minimum 50, p =
// 100, v = 10: W = 1000, fee 50, K = 1050, A = 105.05…. Its exit share of 0.525 is below 50, so
// the level is (1050 + 50) / 10 = 110.
OracleLevel Level(const OracleCosts& c, bool isLong, const Oracle64& p, const Oracle64& v) {
    if (!c.perOrder) {
        return isLong ? (p * (kOne + c.in)) / (kOne - c.out) : (p * (kOne - c.in)) / (kOne + c.out);
    }
    const Oracle64 w = p * v;
    const Oracle64 share = c.in * w;
    const Oracle64 entryFee = (share < c.minimum ? c.minimum : share) + c.fixed;
    const Oracle64 k = isLong ? (w + entryFee) + c.fixed : (w - entryFee) - c.fixed;
    const Oracle64 divisor = v * (isLong ? kOne - c.out : kOne + c.out);
    // The divisor can only be zero here through the quantity: then 0 / 0 is invalid and anything
    // else divided by zero is a zero divide.
    if (divisor.isZero()) return k.isZero() ? &typeid(EInvalidOp) : &typeid(EZeroDivide);
    const Oracle64 a = k / divisor;
    // The comparison is made on the rounded steps, so near the boundary the last bits of each step
    // decide the branch.
    if (c.out * (a * v) >= c.minimum) return a;
    // The divisor was nonzero, so the quantity is too and this division cannot fault.
    return (isLong ? k + c.minimum : k - c.minimum) / v;
}

// The stored amount of (level + shift) * 10000.
Outcome StoredLevel(const OracleLevel& level, const Oracle64& shift = Oracle64(std::int64_t{0})) {
    // A faulted level passes its error through, and no shift is applied.
    if (const auto* fault = std::get_if<const std::type_info*>(&level))
        return {std::nullopt, *fault};
    return Stored((std::get<Oracle64>(level) + shift) * kTenThousand);
}

std::string Describe(const OwnTariff& t) {
    std::ostringstream text;
    text << "tariff " << t.broker << "/" << t.exchange << "/" << t.exchangeExit << ", minimum "
         << t.minimumPerOrder << ", fixed " << t.fixedPerOrder;
    return text.str();
}

// Tariffs mix usual values with uniform draws up to each maximum, so common tariffs and extreme
// ones both occur.
OwnTariff RandomTariff(std::mt19937_64& random) {
    const auto share = [&](PercentShare max) -> PercentShare {
        // Half of the shares come from this short list of usual values.
        static constexpr PercentShare kUsual[] = {0, 100, 150, 300};
        return random() % 2 ? kUsual[random() % 4]
                            : static_cast<PercentShare>(random() % (max + 1));
    };
    // A per-order amount is zero, a sum of up to 100 units with any kopecks, a whole number of
    // units up to 100, or any value up to kMaxPerOrder, with equal odds.
    const auto amount = [&]() -> Kopecks {
        switch (random() % 4) {
            case 0:
                return 0;
            case 1:
                return static_cast<Kopecks>(random() % 10001);
            case 2:
                return 100 * static_cast<Kopecks>(random() % 101);
            default:
                return static_cast<Kopecks>(random() % (kMaxPerOrder + 1));
        }
    };
    OwnTariff t;
    // One broker share in four is zero.
    t.broker = random() % 4 == 0 ? 0 : share(kMaxBrokerShare);
    t.exchange = share(kMaxExchangeShare);
    // One tariff in three exits at the same exchange share it enters with.
    t.exchangeExit = random() % 3 == 0 ? t.exchange : share(kMaxExchangeShare);
    t.minimumPerOrder = amount();
    t.fixedPerOrder = amount();
    return t;
}

// A press that stores two amounts in turn, against what the oracle expects of each.
template <typename Handler, typename ReadFirst, typename ReadSecond>
::testing::AssertionResult PressMatches(Handler handler, ReadFirst readFirst, ReadSecond readSecond,
                                        const Outcome& first, const Outcome& second,
                                        const FakeFields& fields, Field firstCaption,
                                        Field secondCaption, const std::string& inputs) {
    // One press stores both amounts; the second is read through Press, and the first is read
    // afterwards from the calculator.
    const Outcome got = Press(handler, readSecond);
    // When the first amount is expected to fail, the press must end with that error, and nothing
    // further is checked.
    if (first.error) return Matches(first, got, fields, firstCaption, "first amount", inputs);
    // When only the second amount is expected to fail, the first must already have been stored
    // with its expected value.
    if (readFirst() != *first.value) {
        return ::testing::AssertionFailure() << "first amount for " << inputs << ": expected "
                                             << *first.value << ", got " << readFirst();
    }
    // On a second fault the first amount's caption is not checked.
    if (second.error) return Matches(second, got, fields, secondCaption, "second amount", inputs);
    // With both amounts stored, both are checked with their captions, the first one first.
    const auto firstShown =
        Matches(first, {readFirst(), nullptr}, fields, firstCaption, "first amount", inputs);
    if (!firstShown) return firstShown;
    return Matches(second, got, fields, secondCaption, "second amount", inputs);
}

TEST(FormulaOracle, OwnTariffsWithPerOrderPartsMatchStepByStepMpfr) {
    std::mt19937_64 random(19);
    // How often the long level's exit paid its share and how often it paid the minimum, to show
    // that both branches were exercised.
    int minimumBranches = 0, shareBranches = 0;
    for (int round = 0; round < 20000; ++round) {
        const OwnTariff tariff = RandomTariff(random);
        const OracleCosts costs = CostsOf(tariff);
        TradeCalculator calc;
        calc.SetDecimalSeparator(",");
        calc.SelectOwnTariff(tariff);
        FakeFields fields;

        // Small positions, where the minimum decides, as often as large ones.
        const Typed price = RandomNumber(random, random() % 4 == 0 ? 15 : 5, 4);
        const Typed vol = RandomNumber(random, static_cast<int>(random() % 7), 3);
        fields.texts[Field::price] = price.text;
        fields.texts[Field::vol] = vol.text;
        const Oracle64 p(price.decimal);
        const Oracle64 v(vol.decimal);
        const std::string inputs =
            Describe(tariff) + ", price " + price.text + ", quantity " + vol.text;
        const OracleLevel longLevel = Level(costs, true, p, v);
        // Repeats Level's final comparison on the long level, only to count which branch it took.
        if (const auto* l = std::get_if<Oracle64>(&longLevel); l && costs.perOrder) {
            const Oracle64 a = costs.out * (*l * v);
            (a >= costs.minimum ? shareBranches : minimumBranches) += 1;
        }
        ASSERT_TRUE(PressMatches(
            [&] { calc.calc_buttonClick(fields); }, [&] { return calc.LongLevel(); },
            [&] { return calc.ShortLevel(); }, StoredLevel(longLevel),
            StoredLevel(Level(costs, false, p, v)), fields, Field::long_, Field::short_, inputs));

        const Typed price2 = RandomNumber(random, random() % 4 == 0 ? 15 : 5, 4);
        const Typed vol2 = RandomNumber(random, static_cast<int>(random() % 7), 3);
        const Typed wanted = RandomNumber(random, 8, 4);
        fields.texts[Field::price2] = price2.text;
        fields.texts[Field::vol2] = vol2.text;
        fields.texts[Field::my_profit2] = wanted.text;
        const std::string reverseInputs = Describe(tariff) + ", price " + price2.text +
                                          ", quantity " + vol2.text + ", wanted profit " +
                                          wanted.text;
        const Oracle64 p2(price2.decimal);
        const Oracle64 v2(vol2.decimal);
        const Oracle64 pr(wanted.decimal);
        Outcome targetLong, targetShort;
        if (v2.isZero()) {
            targetLong.error = pr.isZero() ? &typeid(EInvalidOp) : &typeid(EZeroDivide);
        } else {
            const Oracle64 q = pr / v2;
            // The targets are the levels shifted by the wanted profit per unit: up for the long
            // side, down for the short.
            targetLong = StoredLevel(Level(costs, true, p2, v2), q);
            targetShort = StoredLevel(Level(costs, false, p2, v2), -q);
        }
        ASSERT_TRUE(PressMatches([&] { calc.calc2_buttonClick(fields); },
                                 [&] { return calc.TargetLong(); },
                                 [&] { return calc.TargetShort(); }, targetLong, targetShort,
                                 fields, Field::target_long2, Field::target_short2, reverseInputs));
    }
    // Both ways out of the branch were taken often.
    EXPECT_GT(minimumBranches, 1000);
    // Fewer than 1000 per branch would mean the random draws stopped reaching one side of the
    // branch.
    EXPECT_GT(shareBranches, 1000);
}

// Where the exit's share of the level meets the minimum, c_out * (A * V) and M lie
// a few units of the last place apart and the branch is decided by the rounding
// of each step: the level itself, every bit of it, against the oracle.
TEST(FormulaOracle, BranchBoundaryLevelsAgreeBitForBit) {
    struct Case {
        OwnTariff tariff;
        int quantity;
    };
    // Tariffs and quantities whose branch boundary the sweep below is meant to cross.
    const Case cases[] = {
        {{500, 0, 300, 5000, 0}, 10},
        {{500, 0, 300, 5000, 0}, 1},
        {{900, 100, 100, 3500, 0}, 7},
        {{300, 100, 300, 10000, 150}, 250},
        {{1, 0, 0, 1, 0}, 3},
        {{50000, 10000, 10000, 1000000, 1000000}, 1},
        {{2500, 150, 300, 4999, 99}, 13},
        {{0, 300, 3, 100, 7}, 1000},
    };
    for (const Case& c : cases) {
        const OracleCosts costs = CostsOf(c.tariff);
        // The rates the calculator actually uses, made exact as rationals, so that the boundary is
        // placed for them and not for the decimal rates.
        const OrderCosts inForce = OwnTariffCosts(c.tariff);
        const mpq_class in(inForce.entryRate), out(inForce.exitRate);
        // The minimum and fixed fee in whole units, exactly.
        const mpq_class m(c.tariff.minimumPerOrder, 100), f(c.tariff.fixedPerOrder, 100);
        for (const bool isLong : {true, false}) {
            SCOPED_TRACE(Describe(c.tariff) + (isLong ? ", long" : ", short"));
            // The value W at which the exit's share of the exact level is exactly M:
            // K = W + max(c_in W, M) + 2F for the long side, W - max(c_in W, M) - 2F
            // for the short, with K = (M / c_out) (1 -+ c_out).
            const mpq_class sign = isLong ? -1 : 1;
            // At the boundary c_out × A × V = M with A = K / (V (1 ∓ c_out)), so K = M (1 ∓ c_out)
            // / c_out. The sign is −1 for the long side.
            const mpq_class k = m / out * (1 + sign * out);
            // First assume the minimum is the entry fee: K = W ± (M + 2F), solved for W.
            mpq_class w = k + sign * (m + 2 * f);
            // If the entry share at that W exceeds the minimum, the share is the entry fee: K = W
            // (1 ± c_in) ± 2F, solved for W again.
            if (in * w > m) w = (k + sign * 2 * f) / (1 - sign * in);
            ASSERT_GT(w, 0);
            // The exact price at the boundary for this quantity.
            const mpq_class exact = w / c.quantity;
            // The price to 19 significant digits, read, then stepped one unit of
            // the last place at a time.
            int fractionDigits = 18;
            // One fraction digit fewer for each integer digit after the first: 123.4 keeps 16,
            // giving 19 significant digits.
            for (mpq_class scaled = exact; scaled >= 10; scaled /= 10) --fractionDigits;
            ASSERT_GE(fractionDigits, 0);
            mpz_class unit;
            mpz_ui_pow_ui(unit.get_mpz_t(), 10, static_cast<unsigned long>(fractionDigits));
            // Adding one half and dividing the integers rounds the scaled price half up.
            const mpq_class rounded = exact * unit + mpq_class(1, 2);
            std::string text = mpz_class(rounded.get_num() / rounded.get_den()).get_str();
            text.insert(text.size() - static_cast<std::size_t>(fractionDigits), ".");
            // The sweep starts at the calculator's own reading of the rounded price text.
            const ExtendedBits centre = ToBits(ReadNumber(text, "."));
            const Oracle64 v(std::int64_t{c.quantity});
            int share = 0, minimum = 0;
            // Each step moves the significand by one unit of its last place, 600 units each way,
            // within one binade.
            for (int step = -600; step <= 600; ++step) {
                ExtendedBits bits = centre;
                bits.significand += static_cast<std::uint64_t>(static_cast<std::int64_t>(step));
                // Significands that fell below the top bit, by stepping down or by wrapping past
                // 2^64, are skipped.
                if (bits.significand < (1ULL << 63)) continue;  // left the binade
                const Extended price = FromBits(bits);
                // The oracle starts from the exact value of each swept price.
                const Oracle64 p = Oracle64::fromExtended(static_cast<long double>(price));
                // The quantity is never zero here, so Level returns a level, not a fault.
                const Oracle64 level = std::get<Oracle64>(Level(costs, isLong, p, v));
                (costs.out * (level * v) >= costs.minimum ? share : minimum) += 1;
                // The core's level, compared as bits against the oracle's level rounded to
                // extended.
                const Extended got =
                    BreakEvenLevel(inForce, isLong ? PositionSide::Long : PositionSide::Short,
                                   price, static_cast<Extended>(c.quantity));
                ASSERT_EQ(ToBits(got), ToBits(Extended(level.toExtended())))
                    << "price " << text << " and " << step << " units of the last place";
            }
            // Both counts must be positive, or the sweep stayed on one side of the boundary and
            // tested nothing there.
            EXPECT_GT(share, 0) << "the sweep crosses the boundary";
            EXPECT_GT(minimum, 0) << "the sweep crosses the boundary";
        }
    }
}

// Zero, tiny and huge quantities, up to the edge of the extended range. The
// reading of many digits is held to its own rules elsewhere: here the oracle
// starts from the numbers read.
TEST(FormulaOracle, ExtremeQuantitiesUnderPerOrderParts) {
    const OwnTariff tariff{500, 0, 300, 5000, 150};
    const OracleCosts costs = CostsOf(tariff);
    // Zero in several spellings, a lone separator, tiny and huge quantities, up to 4000 nines.
    const std::string quantities[] = {"0",
                                      "00",
                                      ",",
                                      "0,0001",
                                      "0,00000000000000000001",
                                      "1",
                                      "1000000",
                                      "1" + std::string(30, '0'),
                                      std::string(4000, '9')};
    for (const std::string& vol : quantities) {
        // Each price, zero included, is tried with every quantity.
        for (const std::string price : {"100", "0", "0,0001", "999999"}) {
            SCOPED_TRACE("price " + price + ", quantity of " + std::to_string(vol.size()) +
                         " characters " + vol.substr(0, 24));
            TradeCalculator calc;
            calc.SetDecimalSeparator(",");
            calc.SelectOwnTariff(tariff);
            FakeFields fields;
            fields.texts[Field::price] = price;
            fields.texts[Field::vol] = vol;
            // The oracle starts from the numbers ReadNumber gives, not from the typed text, so
            // only the formula is under test.
            const Oracle64 p =
                Oracle64::fromExtended(static_cast<long double>(ReadNumber(price, ",")));
            const Oracle64 v =
                Oracle64::fromExtended(static_cast<long double>(ReadNumber(vol, ",")));
            // The scoped trace already names the inputs, so the failure text only says "this
            // case".
            ASSERT_TRUE(PressMatches(
                [&] { calc.calc_buttonClick(fields); }, [&] { return calc.LongLevel(); },
                [&] { return calc.ShortLevel(); }, StoredLevel(Level(costs, true, p, v)),
                StoredLevel(Level(costs, false, p, v)), fields, Field::long_, Field::short_,
                "this case"));
        }
    }
}

}  // namespace
}  // namespace velmora
