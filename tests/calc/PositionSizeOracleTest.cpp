// The position size against MPFR at 64-bit precision: every loss rounded step
// by step in the order of its brackets, and the lots found by the oracle's own
// bisection over every count a scaled value can show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <typeinfo>

#include "calc/Errors.h"
#include "calc/PositionSize.h"
#include "calc/TradeCalculator.h"
#include "tests/calc/FakeFields.h"
#include "tests/calc/Oracle64.h"

namespace velmora {
namespace {

using test::Oracle64;

// The most shares whose ten-thousandths stay below 2^63.
constexpr std::int64_t kBound = 922337203685477;

// A tariff: the rates are the doubles nearest these decimals, the minimum and
// the fixed fee the extended numbers nearest theirs; "0" is no such part.
struct Shape {
    const char* name;
    const char* entryRate;
    const char* exitRate;
    const char* minimum;
    const char* fixed;
};

const Shape kN0091{"0,09% broker", "0.001", "0.001", "0", "0"};
const Shape kN0051{"0,05% broker", "0.0006", "0.0006", "0", "0"};
const Shape kN0031{"0,03% broker", "0.0004", "0.0004", "0", "0"};
const Shape kN0001{"no broker fee", "0.0001", "0.0001", "0", "0"};
const Shape kApart{"entry 0,05%, exit 0,12%", "0.0005", "0.0012", "0", "0"};
const Shape kMinimum{"0,1% but at least 50", "0.001", "0.001", "50", "0"};
const Shape kFixed{"0,05% plus 15 an order", "0.0005", "0.0005", "0", "15"};
const Shape kBoth{"0,04%/0,07%, at least 35,5, plus 2,25", "0.0004", "0.0007", "35.5", "2.25"};
const Shape kFree{"no commission at all", "0", "0", "0", "0"};

const Shape* const kShapes[] = {&kN0091,   &kN0051, &kN0031, &kN0001, &kApart,
                                &kMinimum, &kFixed, &kBoth,  &kFree};

OrderCosts CostsOf(const Shape& shape) {
    return {std::strtod(shape.entryRate, nullptr), std::strtod(shape.exitRate, nullptr),
            static_cast<Extended>(std::strtold(shape.minimum, nullptr)),
            static_cast<Extended>(std::strtold(shape.fixed, nullptr))};
}

Extended ExtendedOf(const std::string& decimal) {
    return static_cast<Extended>(std::strtold(decimal.c_str(), nullptr));
}

struct OracleCosts {
    explicit OracleCosts(const Shape& shape)
        : entry(shape.entryRate, 53),
          exit(shape.exitRate, 53),
          minimum(shape.minimum),
          fixed(shape.fixed),
          perOrder(!minimum.isZero() || !fixed.isZero()) {}
    Oracle64 entry, exit, minimum, fixed;
    bool perOrder;
};

Oracle64 Fee(const OracleCosts& costs, const Oracle64& rate, const Oracle64& value) {
    const Oracle64 share = rate * value;
    if (!costs.perOrder) return share;
    return (share < costs.minimum ? costs.minimum : share) + costs.fixed;
}

// Paid in minus what comes back; a stop below the entry is a long position.
Oracle64 Loss(const Oracle64& price, const Oracle64& stop, std::int64_t shares,
              const OracleCosts& costs) {
    const Oracle64 q(shares);
    const bool isLong = stop < price;
    const Oracle64& opening = isLong ? price : stop;
    const Oracle64& closing = isLong ? stop : price;
    const Oracle64& openingRate = isLong ? costs.entry : costs.exit;
    const Oracle64& closingRate = isLong ? costs.exit : costs.entry;
    const Oracle64 in = opening * q;
    const Oracle64 paid = in + Fee(costs, openingRate, in);
    const Oracle64 out = closing * q;
    const Oracle64 back = out - Fee(costs, closingRate, out);
    return paid - back;
}

// No lots when even the bound is within the risk (the sizing's EInvalidOp).
struct Expected {
    std::optional<std::int64_t> lots;
    Oracle64 loss;
};

Expected Solve(const Oracle64& price, const Oracle64& stop, const Oracle64& risk, std::int64_t lot,
               const OracleCosts& costs) {
    const std::int64_t beyond = kBound / lot + 1;
    const auto within = [&](std::int64_t k) {
        return k == 0 || Loss(price, stop, k * lot, costs) <= risk;
    };
    if (within(beyond)) return {std::nullopt, {}};
    std::int64_t lo = 0;
    std::int64_t hi = beyond;
    while (hi - lo > 1) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        (within(mid) ? lo : hi) = mid;
    }
    return {lo, Loss(price, stop, std::max<std::int64_t>(lo, 1) * lot, costs)};
}

std::string BitsText(const ExtendedBits& bits) {
    std::ostringstream text;
    text << std::hex << bits.signExponent << ":" << bits.significand;
    return text.str();
}

// The oracle's view of one position: its loss for a count of lots, and the risk.
struct Position {
    const Oracle64& price;
    const Oracle64& stop;
    const Oracle64& risk;
    std::int64_t lot;
    const OracleCosts& costs;
    Oracle64 lossOf(std::int64_t lots) const { return Loss(price, stop, lots * lot, costs); }
    // loss(k * lot) <= risk < loss((k + 1) * lot), or k = 0 with one lot over the risk.
    bool answers(std::int64_t k) const {
        return (k == 0 || lossOf(k) <= risk) && risk < lossOf(k + 1) && k <= kBound / lot;
    }
};

// The oracle's count, or, where rounding makes the loss fall back somewhere
// (huge counts at prices alike to many digits), any count that meets the condition.
::testing::AssertionResult SizedAs(const Expected& expected, const Position& oracle, Extended price,
                                   Extended stop, Extended risk, const OrderCosts& costs) {
    const std::int64_t lot = oracle.lot;
    PositionSize size;
    try {
        size = SizePosition(price, stop, risk, lot, costs);
    } catch (const Exception& e) {
        if (!expected.lots && typeid(e) == typeid(EInvalidOp)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "threw " << typeid(e).name();
    }
    const bool same = expected.lots && size.lots == *expected.lots;
    if (!same && !oracle.answers(size.lots)) {
        return ::testing::AssertionFailure()
               << "expected " << (expected.lots ? std::to_string(*expected.lots) : "EInvalidOp")
               << ", got " << size.lots << " lots, which do not meet the condition";
    }
    if (size.quantity != size.lots * lot) {
        return ::testing::AssertionFailure() << size.quantity << " shares for " << size.lots;
    }
    const Oracle64 loss = oracle.lossOf(std::max<std::int64_t>(size.lots, 1));
    const ExtendedBits want = ToBits(static_cast<Extended>(loss.toExtended()));
    if (!(ToBits(size.loss) == want)) {
        return ::testing::AssertionFailure()
               << "loss bits " << BitsText(ToBits(size.loss)) << ", expected " << BitsText(want);
    }
    return ::testing::AssertionSuccess();
}

// Where the minimum takes the place of the share at the answer.
enum class MinimumAt { Neither, EntryOnly, ExitOnly, Both };

MinimumAt MinimumAtAnswer(const Oracle64& price, const Oracle64& stop, std::int64_t shares,
                          const OracleCosts& costs) {
    const Oracle64 q(shares);
    const bool entry = costs.entry * (price * q) < costs.minimum;
    const bool exit = costs.exit * (stop * q) < costs.minimum;
    if (entry && exit) return MinimumAt::Both;
    if (entry) return MinimumAt::EntryOnly;
    return exit ? MinimumAt::ExitOnly : MinimumAt::Neither;
}

struct Case {
    const char* name;
    const Shape& shape;
    const char* price;
    const char* stop;
    const char* risk;  // unused when riskAtLots is set
    std::int64_t lot;
    MinimumAt minimumAt;
    std::int64_t minLots;  // the answer the case is about lies in minLots..maxLots
    std::int64_t maxLots;
    std::int64_t riskAtLots = 0;  // the risk is exactly the oracle's loss of this many lots
    bool tooMany = false;         // the answer passes the bound
};

constexpr std::int64_t kHuge = 1000000000;

const Case kCases[] = {
    {"worked example: long 100 to 95, risk 1000", kN0091, "100", "95", "1000", 1,
     MinimumAt::Neither, 192, 192},
    {"0,05%: short with lots of 10", kN0051, "250.5", "262.75", "50000", 10, MinimumAt::Neither, 1,
     1000},
    {"0,03%: long at fractional prices, lots of 100", kN0031, "1234.5678", "1200.1", "123456.78",
     100, MinimumAt::Neither, 1, 1000},
    {"no broker fee: short with lots of 1000", kN0001, "3.05", "3.1", "777", 1000,
     MinimumAt::Neither, 1, 100},
    {"rates apart: long", kApart, "100", "90", "10000", 1, MinimumAt::Neither, 900, 1000},
    {"rates apart: short", kApart, "90", "100", "10000", 1, MinimumAt::Neither, 900, 1000},
    {"minimum on neither side", kMinimum, "100", "95", "1000000", 1, MinimumAt::Neither, 190000,
     193000},
    {"minimum on the exit only: long, stop far below", kMinimum, "100", "10", "90150", 1,
     MinimumAt::ExitOnly, 990, 1010},
    {"minimum on the entry only: short, stop far above", kMinimum, "10", "100", "90150", 1,
     MinimumAt::EntryOnly, 990, 1010},
    {"minimum on both sides, the risk met exactly", kMinimum, "100", "95", "1000", 1,
     MinimumAt::Both, 180, 180},
    {"minimum on the exit only: long, stop at zero", kMinimum, "100", "0", "100000", 1,
     MinimumAt::ExitOnly, 990, 1000},
    {"minimum on the entry only: short from zero", kMinimum, "0", "100", "100000", 1,
     MinimumAt::EntryOnly, 990, 1000},
    {"minimum on both sides: short from zero, close stop", kMinimum, "0", "5", "1000", 1,
     MinimumAt::Both, 180, 180},
    {"fixed fee on each order", kFixed, "100", "95", "1000", 1, MinimumAt::Neither, 180, 190},
    {"minimum and fixed fee: short, past both minimums", kBoth, "50", "52.5", "10000", 1,
     MinimumAt::Neither, 3800, 4000},
    {"minimum and fixed fee: short, minimum on the entry only", kBoth, "50", "52.5", "3500", 1,
     MinimumAt::EntryOnly, 1300, 1400},
    {"minimum and fixed fee: long, minimum on both", kBoth, "20", "19", "100", 1, MinimumAt::Both,
     1, 100},
    {"k = 0: one lot of 200 loses more than the risk", kN0091, "100", "95", "1000", 200,
     MinimumAt::Neither, 0, 0},
    {"k = 0: the minimums alone pass the risk", kMinimum, "100", "99.99", "60", 1, MinimumAt::Both,
     0, 0},
    {"k = 0: no risk at all", kN0091, "100", "95", "0", 1, MinimumAt::Neither, 0, 0},
    {"k = 0: the fixed fees alone pass the risk", kFixed, "100", "95", "29.99", 1,
     MinimumAt::Neither, 0, 0},
    {"k = 1: one lot of 100 within the risk", kN0091, "100", "95", "600", 100, MinimumAt::Neither,
     1, 1},
    {"k = 1 with a fixed fee", kFixed, "100", "95", "40", 1, MinimumAt::Neither, 1, 1},
    {"huge k: close prices, a large risk", kN0001, "100", "99.99", "1000000000", 1,
     MinimumAt::Neither, kHuge, kBound},
    {"huge k with a minimum and lots of 7", kMinimum, "100", "99.99", "1000000000", 7,
     MinimumAt::Neither, kHuge / 7, kBound},
    {"huge k short, rates apart", kApart, "0.0001", "0.0002", "100000000", 3, MinimumAt::Neither,
     kHuge, kBound},
    {"the bound itself: one rouble a share", kFree, "2", "1", "922337203685477", 1,
     MinimumAt::Neither, kBound, kBound},
    {"lots of 1000 up to the bound", kFree, "2", "1", "922337203685477", 1000, MinimumAt::Neither,
     kBound / 1000, kBound / 1000},
    {"one share past the bound", kFree, "2", "1", "922337203685478", 1, MinimumAt::Neither, 0, 0, 0,
     true},
    {"far past the bound", kN0091, "1", "0.9999", "1000000000000000", 1, MinimumAt::Neither, 0, 0,
     0, true},
    {"risk exactly the loss of 192 shares", kN0091, "100", "95", nullptr, 1, MinimumAt::Neither,
     192, 192, 192},
    {"risk exactly the loss of 7 lots, rates apart, short", kApart, "90", "100", nullptr, 13,
     MinimumAt::Neither, 7, 7, 7},
    {"risk exactly the loss of 3 lots, minimum and fixed fee", kBoth, "100", "99", nullptr, 5,
     MinimumAt::Both, 3, 3, 3},
    {"risk exactly the loss of one lot, minimum on the exit", kMinimum, "1000", "1", nullptr, 100,
     MinimumAt::ExitOnly, 1, 1, 1},
    {"risk exactly the loss of a huge count", kN0051, "10", "9.99", nullptr, 1, MinimumAt::Neither,
     123456789012, 123456789012, 123456789012},
};

TEST(PositionSizeOracle, NamedCasesOfEveryTariffShape) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.name) + " (" + c.shape.name + ")");
        const OracleCosts oracleCosts(c.shape);
        const Oracle64 price(c.price);
        const Oracle64 stop(c.stop);
        const Oracle64 risk = c.riskAtLots > 0
                                  ? Loss(price, stop, c.riskAtLots * c.lot, oracleCosts)
                                  : Oracle64(c.risk);
        const Expected expected = Solve(price, stop, risk, c.lot, oracleCosts);
        const Extended riskIn = static_cast<Extended>(risk.toExtended());
        // Named cases are never rounding's ties: the count is the oracle's own.
        EXPECT_TRUE(SizedAs(expected, {price, stop, risk, c.lot, oracleCosts}, ExtendedOf(c.price),
                            ExtendedOf(c.stop), riskIn, CostsOf(c.shape)));
        if (expected.lots) {
            EXPECT_EQ(SizePosition(ExtendedOf(c.price), ExtendedOf(c.stop), riskIn, c.lot,
                                   CostsOf(c.shape))
                          .lots,
                      *expected.lots);
        }
        // The case shows what its name says.
        if (c.tooMany) {
            EXPECT_FALSE(expected.lots);
            continue;
        }
        ASSERT_TRUE(expected.lots);
        EXPECT_GE(*expected.lots, c.minLots);
        EXPECT_LE(*expected.lots, c.maxLots);
        const std::int64_t shares = std::max<std::int64_t>(*expected.lots, 1) * c.lot;
        EXPECT_EQ(MinimumAtAnswer(price, stop, shares, oracleCosts), c.minimumAt);
    }
}

// A cleaned text (digits and at most one comma) and the exact decimal it stands for.
struct Typed {
    std::string text;
    std::string decimal;
};

Typed RandomNumber(std::mt19937_64& random, int minInteger, int maxInteger, int maxFraction) {
    const int integerDigits =
        minInteger + static_cast<int>(random() % (maxInteger - minInteger + 1));
    const int fractionDigits = static_cast<int>(random() % (maxFraction + 1));
    std::string integer, fraction;
    for (int i = 0; i < integerDigits; ++i) integer += static_cast<char>('0' + random() % 10);
    for (int i = 0; i < fractionDigits; ++i) fraction += static_cast<char>('0' + random() % 10);
    if (integer.empty() && fraction.empty()) integer = "0";
    const std::string text = fraction.empty() ? integer : integer + "," + fraction;
    return {text, (integer.empty() ? "0" : integer) + "." + fraction + "0"};
}

// A stop near the price or far from it, on either side.
Typed RandomStop(std::mt19937_64& random, const Typed& price) {
    if (random() % 2 == 0) return RandomNumber(random, 0, 6, 4);
    Typed stop = price;
    // One digit changed: stops a few ticks away, where the counts grow large.
    const std::size_t at = random() % stop.text.size();
    if (stop.text[at] == ',') return stop;
    stop.text[at] = static_cast<char>('0' + random() % 10);
    std::string decimal = stop.text;
    std::replace(decimal.begin(), decimal.end(), ',', '.');
    if (decimal.find('.') == std::string::npos) decimal += ".";
    if (decimal.front() == '.') decimal = "0" + decimal;
    stop.decimal = decimal + "0";
    return stop;
}

std::int64_t RandomLot(std::mt19937_64& random) {
    switch (random() % 5) {
        case 0:
            return 1;
        case 1:
            return 10;
        case 2:
            return 100;
        case 3:
            return 1000;
        default:
            return 1 + static_cast<std::int64_t>(random() % kHuge);
    }
}

TEST(PositionSizeOracle, RandomPositionsOfEveryTariffShape) {
    std::mt19937_64 random(20);
    for (const Shape* shape : kShapes) {
        SCOPED_TRACE(shape->name);
        const OracleCosts oracleCosts(*shape);
        const OrderCosts costs = CostsOf(*shape);
        for (int round = 0; round < 1500; ++round) {
            const Typed price = RandomNumber(random, 0, 6, 4);
            const Typed stop = RandomStop(random, price);
            const Typed risk = RandomNumber(random, 0, 12, 2);
            const std::int64_t lot = RandomLot(random);
            const Oracle64 p(price.decimal);
            const Oracle64 x(stop.decimal);
            if (!(p < x) && !(x < p)) continue;
            SCOPED_TRACE("price " + price.text + ", stop " + stop.text + ", risk " + risk.text +
                         ", lot " + std::to_string(lot));
            const Oracle64 r(risk.decimal);
            const Expected expected = Solve(p, x, r, lot, oracleCosts);
            ASSERT_TRUE(SizedAs(expected, {p, x, r, lot, oracleCosts}, ExtendedOf(price.decimal),
                                ExtendedOf(stop.decimal), ExtendedOf(risk.decimal), costs));
        }
    }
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

// The press through the tariffs the menu offers today: what it stores and shows.
TEST(PositionSizeOracle, PressMatchesTheOracleForTheMenusTariffs) {
    struct MenuTariff {
        const Shape& shape;
        void (*select)(TradeCalculator&);
    };
    const MenuTariff tariffs[] = {
        {kN0091, [](TradeCalculator& calc) { calc.N0091Click(); }},
        {kN0051, [](TradeCalculator& calc) { calc.N0051Click(); }},
        {kN0031, [](TradeCalculator& calc) { calc.N0031Click(); }},
        {kN0001, [](TradeCalculator& calc) { calc.N0001Click(); }},
        {kFree,
         [](TradeCalculator& calc) {
             calc.SelectOwnTariff({0, 0});
         }},
    };
    const Oracle64 kTenThousand(std::int64_t{10000});
    std::mt19937_64 random(2020);
    for (const MenuTariff& tariff : tariffs) {
        SCOPED_TRACE(tariff.shape.name);
        const OracleCosts oracleCosts(tariff.shape);
        for (int round = 0; round < 500; ++round) {
            TradeCalculator calc;
            calc.SetDecimalSeparator(",");
            tariff.select(calc);
            FakeFields fields;
            const Typed price = RandomNumber(random, 0, 6, 4);
            const Typed stop = RandomStop(random, price);
            const Typed risk = RandomNumber(random, 0, 12, 2);
            const std::int64_t lot = RandomLot(random);
            const Oracle64 p(price.decimal);
            const Oracle64 x(stop.decimal);
            if (!(p < x) && !(x < p)) continue;
            fields.texts[Field::price3] = price.text;
            fields.texts[Field::stop3] = stop.text;
            fields.texts[Field::risk3] = risk.text;
            fields.texts[Field::lot3] = std::to_string(lot);
            SCOPED_TRACE("price " + price.text + ", stop " + stop.text + ", risk " + risk.text +
                         ", lot " + std::to_string(lot));
            const Oracle64 r(risk.decimal);
            const Position oracle{p, x, r, lot, oracleCosts};
            const Expected expected = Solve(p, x, r, lot, oracleCosts);
            const auto shownLoss = [&](std::int64_t lots) {
                return ((-oracle.lossOf(std::max<std::int64_t>(lots, 1))) * kTenThousand)
                    .toScaled();
            };
            try {
                calc.calc3_buttonClick(fields);
            } catch (const EInvalidOp&) {
                EXPECT_TRUE(!expected.lots || !shownLoss(*expected.lots));
                EXPECT_EQ(fields[Field::volume3], "");
                continue;
            }
            ASSERT_EQ(calc.Quantity() % (lot * 10000), 0);
            const std::int64_t lots = calc.Quantity() / (lot * 10000);
            ASSERT_TRUE((expected.lots && lots == *expected.lots) || oracle.answers(lots)) << lots;
            const std::optional<std::int64_t> shown = shownLoss(lots);
            ASSERT_TRUE(shown);
            EXPECT_EQ(calc.Loss(), *shown);
            EXPECT_EQ(fields[Field::volume3], std::to_string(lots * lot));
            if (*shown > -1000000000000000) {
                EXPECT_EQ(fields[Field::loss3], ExactCaption(*shown));
            }
            EXPECT_EQ(fields.lossColor, *shown > 0 ? ProfitColor::Green : ProfitColor::Red);
            EXPECT_EQ(calc.OneLotOverRisk(), lots == 0);
            EXPECT_EQ(calc.RiskSide(), x < p ? PositionSide::Long : PositionSide::Short);
        }
    }
}

}  // namespace
}  // namespace velmora
