// The position size against MPFR at 64-bit precision: every loss and reward
// rounded step by step in the order of its brackets, and the lots found by the
// oracle's own bisection over every count a scaled value can show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <typeinfo>

#include "calc/ControlNames.h"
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

// Rates and amounts stay as decimal text so that CostsOf and OracleCosts each parse the same
// string; only kMinimum, kFixed and kBoth have a nonzero minimum or fixed fee, so Fee adds
// per-order parts for those three alone.
const Shape kN0091{"0,09% broker", "0.001", "0.001", "0", "0"};
const Shape kN0051{"0,05% broker", "0.0006", "0.0006", "0", "0"};
const Shape kN0031{"0,03% broker", "0.0004", "0.0004", "0", "0"};
const Shape kN0001{"no broker fee", "0.0001", "0.0001", "0", "0"};
const Shape kApart{"entry 0,05%, exit 0,12%", "0.0005", "0.0012", "0", "0"};
const Shape kMinimum{"0,1% but at least 50", "0.001", "0.001", "50", "0"};
const Shape kFixed{"0,05% plus 15 an order", "0.0005", "0.0005", "0", "15"};
const Shape kBoth{"0,04%/0,07%, at least 35,5, plus 2,25", "0.0004", "0.0007", "35.5", "2.25"};
const Shape kFree{"no commission at all", "0", "0", "0", "0"};

// The random tests walk these nine in this order, drawing every round of one shape before the
// next, so reordering the list changes which positions each shape receives from the seeded
// generator.
const Shape* const kShapes[] = {&kN0091,   &kN0051, &kN0031, &kN0001, &kApart,
                                &kMinimum, &kFixed, &kBoth,  &kFree};

// The aggregate order is entry rate, exit rate, minimum, fixed fee. The rates go through strtod to
// doubles and the amounts through strtold to Extended, the same values
// EveryShapesCostsAreTheOraclesOwn requires the calculator's tariffs to hold.
OrderCosts CostsOf(const Shape& shape) {
    return {std::strtod(shape.entryRate, nullptr), std::strtod(shape.exitRate, nullptr),
            static_cast<Extended>(std::strtold(shape.minimum, nullptr)),
            static_cast<Extended>(std::strtold(shape.fixed, nullptr))};
}

// Expects the point-separated form (a Typed decimal or a named case's text), not the comma text
// typed into the fields; text strtold cannot read gives zero.
Extended ExtendedOf(const std::string& decimal) {
    return static_cast<Extended>(std::strtold(decimal.c_str(), nullptr));
}

// The oracle's side of a Shape. Each rate is read with 53, the bits in a double's significand,
// matching the note on Shape that the rates are the doubles nearest their decimals. The minimum
// and fixed fee use the oracle's default precision.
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

// One order's fee in the oracle's rounding: the share, raised to the minimum when below it, plus
// the fixed fee. With kMinimum, 0.001 on 19200 gives 19.2, raised to 50; with kFixed, 0.0005 on
// 9500 gives 4.75 + 15 = 19.75.
Oracle64 Fee(const OracleCosts& costs, const Oracle64& rate, const Oracle64& value) {
    const Oracle64 share = rate * value;
    if (!costs.perOrder) return share;
    return (share < costs.minimum ? costs.minimum : share) + costs.fixed;
}

// Paid in minus what comes back; a stop below the entry is a long position.
Oracle64 Loss(const Oracle64& price, const Oracle64& stop, std::int64_t shares,
              const OracleCosts& costs) {
    // Worked example, long 100 to 95, 192 shares at 0.001: in 19200, paid 19219.2, out 18240, back
    // 18221.76, loss 997.44. For a short the stop order is the one paid in, so the entry rate
    // always falls on the price order and the exit rate on the stop order. Each product, sum and
    // difference is rounded separately in the order written, which is what the code under test
    // must match bit for bit.
    const Oracle64 q(shares);
    // Equal price and stop count as short here; the random tests skip that pair before calling
    // Loss.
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
    // Empty when the answer would pass kBound shares.
    std::optional<std::int64_t> lots;
    // The loss at max(lots, 1) lots, so a position where no lot fits still reports one lot's loss.
    Oracle64 loss;
};

Expected Solve(const Oracle64& price, const Oracle64& stop, const Oracle64& risk, std::int64_t lot,
               const OracleCosts& costs) {
    // beyond is the first count whose shares pass kBound: for lot 1000, kBound / 1000 =
    // 922337203685 and beyond is 922337203686. Its shares stay at most kBound + lot, far from
    // int64 overflow for any lot RandomLot draws.
    const std::int64_t beyond = kBound / lot + 1;
    const auto within = [&](std::int64_t k) {
        // Zero lots always count as within the risk, so lo = 0 is a valid start even when one lot
        // already loses more than the risk.
        return k == 0 || Loss(price, stop, k * lot, costs) <= risk;
    };
    // Even the first count past the bound is within the risk, so the true answer has too many
    // shares for the ten-thousandth scale.
    if (within(beyond)) return {std::nullopt, {}};
    std::int64_t lo = 0;
    std::int64_t hi = beyond;
    // The loop keeps lo within the risk and hi over it, ending with hi = lo + 1 after roughly
    // fifty steps at most. Where the oracle's loss falls back at huge counts the edge found need
    // not be the largest count within the risk, which SizedAs allows for.
    while (hi - lo > 1) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        (within(mid) ? lo : hi) = mid;
    }
    return {lo, Loss(price, stop, std::max<std::int64_t>(lo, 1) * lot, costs)};
}

// Sign-and-exponent and significand in hex, separated by a colon, for failure messages that
// compare Extended values bit for bit.
std::string BitsText(const ExtendedBits& bits) {
    std::ostringstream text;
    text << std::hex << bits.signExponent << ":" << bits.significand;
    return text.str();
}

// The oracle's view of one position: its loss for a count of lots, and the risk.
struct Position {
    // Every member is a reference, so a Position must not outlive the oracle values and costs it
    // was built from; each test builds it from locals in the same scope.
    const Oracle64& price;
    const Oracle64& stop;
    const Oracle64& risk;
    std::int64_t lot;
    const OracleCosts& costs;
    Oracle64 lossOf(std::int64_t lots) const { return Loss(price, stop, lots * lot, costs); }
    // loss(k * lot) <= risk < loss((k + 1) * lot), or k = 0 with one lot over the risk.
    bool answers(std::int64_t k) const {
        // The count must be within the risk (or be zero), the next count over it, and its shares
        // within kBound. With the worked example, k = 192 passes: 997.44 <= 1000 < 1002.635, the
        // loss of 193 shares.
        return (k == 0 || lossOf(k) <= risk) && risk < lossOf(k + 1) && k <= kBound / lot;
    }
};

// The oracle's count, or, where rounding makes the loss fall back somewhere
// (huge counts at prices alike to many digits), any count that meets the condition.
::testing::AssertionResult SizedAs(const Expected& expected, const Position& oracle, Extended price,
                                   Extended stop, Extended risk, const OrderCosts& costs) {
    // Checks one SizePosition call: the count first, then the shares, then the loss's exact bits
    // against the oracle's loss rounded to Extended.
    const std::int64_t lot = oracle.lot;
    PositionSize size;
    try {
        size = SizePosition(price, stop, risk, lot, costs);
    } catch (const Exception& e) {
        // An EInvalidOp is accepted only when the oracle found no count; typeid equality rejects
        // any type derived from it, and any other exception fails.
        if (!expected.lots && typeid(e) == typeid(EInvalidOp)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "threw " << typeid(e).name();
    }
    const bool same = expected.lots && size.lots == *expected.lots;
    // A count different from the oracle's, or any count where the oracle found none, passes only
    // if it meets the condition Position::answers states, bound included.
    if (!same && !oracle.answers(size.lots)) {
        return ::testing::AssertionFailure()
               << "expected " << (expected.lots ? std::to_string(*expected.lots) : "EInvalidOp")
               << ", got " << size.lots << " lots, which do not meet the condition";
    }
    // quantity must be lots times lot in shares, with no scaling.
    if (size.quantity != size.lots * lot) {
        return ::testing::AssertionFailure() << size.quantity << " shares for " << size.lots;
    }
    // As in Solve, zero lots weigh one lot's loss.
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

// Follows Loss in putting the entry rate on the price order and the exit rate on the stop order,
// whichever side the position takes. With a zero minimum no nonnegative share is below it, so the
// shapes without a minimum always give Neither.
MinimumAt MinimumAtAnswer(const Oracle64& price, const Oracle64& stop, std::int64_t shares,
                          const OracleCosts& costs) {
    const Oracle64 q(shares);
    const bool entry = costs.entry * (price * q) < costs.minimum;
    const bool exit = costs.exit * (stop * q) < costs.minimum;
    if (entry && exit) return MinimumAt::Both;
    if (entry) return MinimumAt::EntryOnly;
    return exit ? MinimumAt::ExitOnly : MinimumAt::Neither;
}

// One named position and what it is meant to show: the answer's range and where the minimum
// applies. riskAtLots above zero replaces risk with an exact loss, and tooMany expects no count at
// all.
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

// The lower edge for the huge-count cases and the upper range of RandomLot's free lot sizes.
constexpr std::int64_t kHuge = 1000000000;

// Ranges are checked against the oracle's own count. Example, minimum on both sides with risk
// 1000: both fees stay at 50 below 500 shares, so the loss is 5q + 100 and q = 180 meets the risk
// exactly. With kFree at 2 to 1 the loss per share is exactly 1, so a risk of kBound gives kBound
// shares and one more share of risk passes the bound.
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
        // A risk equal to the oracle's loss at riskAtLots lots puts the answer on the <= edge,
        // where any rounding difference in the code would show as one lot fewer.
        const Oracle64 risk = c.riskAtLots > 0
                                  ? Loss(price, stop, c.riskAtLots * c.lot, oracleCosts)
                                  : Oracle64(c.risk);
        const Expected expected = Solve(price, stop, risk, c.lot, oracleCosts);
        // The code under test receives the oracle's risk rounded to Extended, not a parse of text,
        // since riskAtLots cases have no risk text.
        const Extended riskIn = static_cast<Extended>(risk.toExtended());
        // Named cases are never rounding's ties: the count is the oracle's own.
        EXPECT_TRUE(SizedAs(expected, {price, stop, risk, c.lot, oracleCosts}, ExtendedOf(c.price),
                            ExtendedOf(c.stop), riskIn, CostsOf(c.shape)));
        // Stricter than SizedAs, which also accepts any count meeting the condition: named cases
        // must give the oracle's exact count.
        if (expected.lots) {
            EXPECT_EQ(SizePosition(ExtendedOf(c.price), ExtendedOf(c.stop), riskIn, c.lot,
                                   CostsOf(c.shape))
                          .lots,
                      *expected.lots);
        }
        // The case shows what its name says.
        if (c.tooMany) {
            // No count exists, so the range and minimum checks below do not apply.
            EXPECT_FALSE(expected.lots);
            continue;
        }
        // ASSERT ends the whole test, so the remaining cases are not checked after a case that
        // should have a count has none.
        ASSERT_TRUE(expected.lots);
        EXPECT_GE(*expected.lots, c.minLots);
        EXPECT_LE(*expected.lots, c.maxLots);
        // The minimum is judged at the shares weighed, one lot when the answer is zero.
        const std::int64_t shares = std::max<std::int64_t>(*expected.lots, 1) * c.lot;
        EXPECT_EQ(MinimumAtAnswer(price, stop, shares, oracleCosts), c.minimumAt);
    }
}

// A cleaned text (digits and at most one comma) and the exact decimal it stands for.
struct Typed {
    std::string text;
    std::string decimal;
};

// Digits are drawn independently, so leading zeros are possible and the integer part may be empty;
// the text uses a comma, the decimal a point plus a trailing '0' so that it never ends in a bare
// point.
Typed RandomNumber(std::mt19937_64& random, int minInteger, int maxInteger, int maxFraction) {
    const int integerDigits =
        minInteger + static_cast<int>(random() % (maxInteger - minInteger + 1));
    const int fractionDigits = static_cast<int>(random() % (maxFraction + 1));
    std::string integer, fraction;
    for (int i = 0; i < integerDigits; ++i) integer += static_cast<char>('0' + random() % 10);
    for (int i = 0; i < fractionDigits; ++i) fraction += static_cast<char>('0' + random() % 10);
    // Both parts empty would leave an empty text; the number becomes "0", with decimal "0.0".
    if (integer.empty() && fraction.empty()) integer = "0";
    const std::string text = fraction.empty() ? integer : integer + "," + fraction;
    // Example: integer "" and fraction "05" give text ",05" and decimal "0.050".
    return {text, (integer.empty() ? "0" : integer) + "." + fraction + "0"};
}

// A stop near the price or far from it, on either side.
Typed RandomStop(std::mt19937_64& random, const Typed& price) {
    // Half the draws are an independent number, which may fall on either side of the price or
    // equal it.
    if (random() % 2 == 0) return RandomNumber(random, 0, 6, 4);
    Typed stop = price;
    // One digit changed: stops a few ticks away, where the counts grow large.
    const std::size_t at = random() % stop.text.size();
    // Choosing the comma returns the price itself, and a digit may also be replaced by the same
    // digit; both leave stop equal to price, which the tests skip.
    if (stop.text[at] == ',') return stop;
    stop.text[at] = static_cast<char>('0' + random() % 10);
    // The decimal is rebuilt from the changed text, like RandomNumber's: "12,5" with the '2'
    // changed to '7' becomes "17,5" and decimal "17.50"; ",5" becomes "0.50".
    std::string decimal = stop.text;
    std::replace(decimal.begin(), decimal.end(), ',', '.');
    if (decimal.find('.') == std::string::npos) decimal += ".";
    if (decimal.front() == '.') decimal = "0" + decimal;
    stop.decimal = decimal + "0";
    return stop;
}

// Each of four round lot sizes comes one draw in five, the rest a lot anywhere from 1 to kHuge.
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
    // A fixed seed makes every run draw the same positions, so a failure's SCOPED_TRACE text
    // reproduces it.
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
            // Equal price and stop have no side; Loss would treat them as short.
            if (!(p < x) && !(x < p)) continue;
            SCOPED_TRACE("price " + price.text + ", stop " + stop.text + ", risk " + risk.text +
                         ", lot " + std::to_string(lot));
            const Oracle64 r(risk.decimal);
            const Expected expected = Solve(p, x, r, lot, oracleCosts);
            // The code gets the decimals rounded by strtold, while the oracle reads the same
            // decimals itself.
            ASSERT_TRUE(SizedAs(expected, {p, x, r, lot, oracleCosts}, ExtendedOf(price.decimal),
                                ExtendedOf(stop.decimal), ExtendedOf(risk.decimal), costs));
        }
    }
}

// k / 10000 exactly, for |k| below 10^15 where the caption is exact.
std::string ExactCaption(std::int64_t k) {
    // Negating in unsigned arithmetic avoids overflow at the most negative int64.
    const std::uint64_t magnitude = k < 0 ? 0 - static_cast<std::uint64_t>(k) : k;
    std::string text = (k < 0 ? "-" : "") + std::to_string(magnitude / 10000);
    // Adding 10000 and dropping the leading '1' pads the remainder to four digits; trailing zeros
    // are then trimmed. Examples: 19200 gives "1,92", 50000 gives "5", -5 gives "-0,0005".
    std::string fraction = std::to_string(10000 + magnitude % 10000).substr(1);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) text += "," + fraction;
    return text;
}

// The press through the tariffs the menu offers today: what it stores and shows.
TEST(PositionSizeOracle, PressMatchesTheOracleForTheMenusTariffs) {
    // The shape whose costs the oracle uses, and the calculator call that puts the same tariff in
    // force.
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
    // Scaled results carry four decimal places: the press's quantity is shares times 10000 and the
    // shown values are the oracle's times 10000.
    const Oracle64 kTenThousand(std::int64_t{10000});
    std::mt19937_64 random(2020);
    for (const MenuTariff& tariff : tariffs) {
        SCOPED_TRACE(tariff.shape.name);
        const OracleCosts oracleCosts(tariff.shape);
        for (int round = 0; round < 500; ++round) {
            // A fresh calculator each round, so no tariff, result or error carries from one round
            // to the next.
            TradeCalculator calc;
            // The typed texts use a comma, so the calculator is told to read it as the decimal
            // separator.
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
            // loss3 shows the loss negated and scaled, at one lot when none fits; an empty
            // optional means the value cannot be held as a scaled integer.
            const auto shownLoss = [&](std::int64_t lots) {
                return ((-oracle.lossOf(std::max<std::int64_t>(lots, 1))) * kTenThousand)
                    .toScaled();
            };
            try {
                calc.calc3_buttonClick(fields);
            } catch (const EInvalidOp&) {
                // The press may refuse only where the oracle has no count or its loss cannot be
                // shown, and then leaves the volume empty.
                EXPECT_TRUE(!expected.lots || !shownLoss(*expected.lots));
                EXPECT_EQ(fields[Field::volume3], "");
                continue;
            }
            // Quantity must be a whole number of lots in ten-thousandths of shares before the
            // division below means anything.
            ASSERT_EQ(calc.Quantity() % (lot * 10000), 0);
            const std::int64_t lots = calc.Quantity() / (lot * 10000);
            // As in SizedAs: the oracle's count, or any count that meets the condition.
            ASSERT_TRUE((expected.lots && lots == *expected.lots) || oracle.answers(lots)) << lots;
            const std::optional<std::int64_t> shown = shownLoss(lots);
            ASSERT_TRUE(shown);
            EXPECT_EQ(calc.Loss(), *shown);
            EXPECT_EQ(fields[Field::volume3], std::to_string(lots * lot));
            // The caption is compared only where ExactCaption is exact; below that only the stored
            // value is checked.
            if (*shown > -1000000000000000) {
                EXPECT_EQ(fields[Field::loss3], ExactCaption(*shown));
            }
            // The shown value is the negated loss, so green marks a position that gains even at
            // the stop, and zero is red.
            EXPECT_EQ(fields.lossColor, *shown > 0 ? ProfitColor::Green : ProfitColor::Red);
            EXPECT_EQ(calc.OneLotOverRisk(), lots == 0);
            EXPECT_EQ(calc.RiskSide(), x < p ? PositionSide::Long : PositionSide::Short);
        }
    }
}

// What comes back minus what was paid in at the target, the fees of each order
// as the loss's: the entry's rate on the entry price, the exit's on the target.
Oracle64 Reward(const Oracle64& price, const Oracle64& target, std::int64_t shares, bool isLong,
                const OracleCosts& costs) {
    const Oracle64 q(shares);
    const Oracle64 atEntry = price * q;
    const Oracle64 atTarget = target * q;
    if (isLong) {
        return (atTarget - Fee(costs, costs.exit, atTarget)) -
               (atEntry + Fee(costs, costs.entry, atEntry));
    }
    return (atEntry - Fee(costs, costs.entry, atEntry)) -
           (atTarget + Fee(costs, costs.exit, atTarget));
}

// A tariff as the trader puts it in force: an option of the menu or an own tariff.
struct Tariff {
    const Shape& shape;
    void (*select)(TradeCalculator&);
};

// All nine shapes, the first four through the menu and the rest through SelectOwnTariff with the
// values shown; EveryShapesCostsAreTheOraclesOwn checks that each yields its shape's costs.
const Tariff kTariffs[] = {
    {kN0091, [](TradeCalculator& calc) { calc.N0091Click(); }},
    {kN0051, [](TradeCalculator& calc) { calc.N0051Click(); }},
    {kN0031, [](TradeCalculator& calc) { calc.N0031Click(); }},
    {kN0001, [](TradeCalculator& calc) { calc.N0001Click(); }},
    {kApart,
     [](TradeCalculator& calc) {
         calc.SelectOwnTariff({400, 100, 800});
     }},
    {kMinimum,
     [](TradeCalculator& calc) {
         calc.SelectOwnTariff({900, 100, 100, 5000, 0});
     }},
    {kFixed,
     [](TradeCalculator& calc) {
         calc.SelectOwnTariff({400, 100, 100, 0, 1500});
     }},
    {kBoth,
     [](TradeCalculator& calc) {
         calc.SelectOwnTariff({300, 100, 400, 3550, 225});
     }},
    {kFree,
     [](TradeCalculator& calc) {
         calc.SelectOwnTariff({0, 0, 0});
     }},
};

// Matches by address, so it must be given one of the Shape constants themselves, not a copy.
const Tariff& TariffOf(const Shape& shape) {
    for (const Tariff& tariff : kTariffs) {
        if (&tariff.shape == &shape) return tariff;
    }
    // A shape absent from kTariffs ends the run.
    std::abort();
}

TEST(RewardOracle, EveryShapesCostsAreTheOraclesOwn) {
    for (const Tariff& tariff : kTariffs) {
        SCOPED_TRACE(tariff.shape.name);
        TradeCalculator calc;
        tariff.select(calc);
        const OrderCosts want = CostsOf(tariff.shape);
        // Rates are compared as doubles with ==, the minimum and fixed fee by their exact bits, so
        // an own tariff must give exactly the values CostsOf parses.
        EXPECT_EQ(calc.CostsInForce().entryRate, want.entryRate);
        EXPECT_EQ(calc.CostsInForce().exitRate, want.exitRate);
        EXPECT_TRUE(ToBits(calc.CostsInForce().minimum) == ToBits(want.minimum));
        EXPECT_TRUE(ToBits(calc.CostsInForce().fixed) == ToBits(want.fixed));
    }
}

// Where the minimum takes the share's place on the two orders at the target.
enum class MinimumOn { Neither, EntryOnly, TargetOnly, Both };

MinimumOn MinimumAtTarget(const Oracle64& price, const Oracle64& target, std::int64_t shares,
                          const OracleCosts& costs) {
    // Unlike MinimumAtAnswer, this returns early without per-order parts, and it uses the target
    // rather than the stop for the exit order.
    if (!costs.perOrder) return MinimumOn::Neither;
    const Oracle64 q(shares);
    const bool entry = costs.entry * (price * q) < costs.minimum;
    const bool atTarget = costs.exit * (target * q) < costs.minimum;
    if (entry && atTarget) return MinimumOn::Both;
    if (entry) return MinimumOn::EntryOnly;
    return atTarget ? MinimumOn::TargetOnly : MinimumOn::Neither;
}

// What the press must show for one position with a target, from the oracle,
// given the count the press found (checked against the oracle's first).
struct ExpectedReward {
    std::int64_t shares;  // Q', one lot when none fits
    Oracle64 reward;
    std::optional<std::int64_t> loss;  // as loss3 shows it; none: too large to show
    std::optional<std::int64_t> shownReward;
    std::optional<std::int64_t> shownRatio;
};

// Built from the press's own count, so the results can be checked even where the count differs
// from the oracle's but meets the condition.
ExpectedReward Weigh(const Position& oracle, const Oracle64& target, std::int64_t lots,
                     bool isLong) {
    const Oracle64 kTenThousand(std::int64_t{10000});
    const std::int64_t shares = std::max<std::int64_t>(lots, 1) * oracle.lot;
    const Oracle64 loss = oracle.lossOf(std::max<std::int64_t>(lots, 1));
    const Oracle64 reward = Reward(oracle.price, target, shares, isLong, oracle.costs);
    // The ratio divides the reward by the loss before scaling; each optional is empty where its
    // value cannot be shown as a scaled integer.
    return {shares, reward, ((-loss) * kTenThousand).toScaled(), (reward * kTenThousand).toScaled(),
            ((reward / loss) * kTenThousand).toScaled()};
}

// The press's four results and the reward's colour against the oracle.
::testing::AssertionResult PressedAs(const ExpectedReward& want, const TradeCalculator& calc,
                                     const FakeFields& fields) {
    // Any empty result means the press should have thrown EInvalidOp, so reaching this check with
    // one is already a failure.
    if (!want.loss || !want.shownReward || !want.shownRatio) {
        return ::testing::AssertionFailure() << "a result too large to show, yet no error";
    }
    if (calc.Loss() != *want.loss || calc.Reward() != *want.shownReward ||
        calc.Ratio() != *want.shownRatio) {
        return ::testing::AssertionFailure()
               << "loss " << calc.Loss() << " reward " << calc.Reward() << " ratio " << calc.Ratio()
               << ", expected " << *want.loss << " " << *want.shownReward << " "
               << *want.shownRatio;
    }
    for (const auto& [field, k] : {std::pair{Field::loss3, *want.loss},
                                   {Field::reward3, *want.shownReward},
                                   {Field::ratio3, *want.shownRatio}}) {
        // Captions are compared only within plus or minus 10^15, the range where ExactCaption is
        // exact.
        if (k > -1000000000000000 && k < 1000000000000000 && fields[field] != ExactCaption(k)) {
            return ::testing::AssertionFailure()
                   << ControlName(field) << " shows " << fields[field] << " for " << k;
        }
    }
    // Colour follows the shown reward: green above zero, red at zero or below.
    const ProfitColor color = *want.shownReward > 0 ? ProfitColor::Green : ProfitColor::Red;
    if (fields.rewardColor != color) return ::testing::AssertionFailure() << "reward colour";
    return ::testing::AssertionSuccess();
}

// One named press with a target; oneLot, loses and minimumOn state what the case is meant to show
// and are checked after the results.
struct RewardCase {
    const char* name;
    const Shape& shape;
    const char* price;
    const char* stop;
    const char* risk;
    std::int64_t lot;
    const char* target;
    bool oneLot;  // no lot within the risk: one lot weighed
    bool loses;   // the commissions take more than the move brings
    MinimumOn minimumOn = MinimumOn::Neither;
};

// Prices are written as typed, with a comma. Example, fixed fee 100 to 95: the loss is 5.0975q +
// 30, so 190 shares lose 998.525 and 191 lose 1003.6225, giving 190 shares, whose fees outweigh a
// one-cent move.
const RewardCase kRewardCases[] = {
    {"0,09%: the worked example, long", kN0091, "100", "95", "1000", 1, "110", false, false},
    {"0,09%: barely past the entry of a long", kN0091, "100", "95", "1000", 1, "100,1", false,
     true},
    {"0,09%: one lot of 200 over the risk", kN0091, "100", "95", "1000", 200, "110", true, false},
    {"0,05%: short with lots of 10", kN0051, "250,5", "262,75", "50000", 10, "230", false, false},
    {"0,05%: short barely below the entry", kN0051, "250,5", "262,75", "50000", 10, "250,3", false,
     true},
    {"0,03%: long at fractional prices, lots of 100", kN0031, "1234,5678", "1200,1", "123456,78",
     100, "1300,25", false, false},
    {"no broker fee: short with lots of 1000", kN0001, "3,05", "3,1", "777", 1000, "2,9", false,
     false},
    {"no broker fee: one lot over the risk, short", kN0001, "3,05", "3,1", "7", 1000, "2,95", true,
     false},
    {"rates apart: long", kApart, "100", "90", "10000", 1, "125", false, false},
    {"rates apart: short", kApart, "90", "100", "10000", 1, "70", false, false},
    {"rates apart: short barely below the entry", kApart, "90", "100", "10000", 1, "89,95", false,
     true},
    {"minimum on both orders, long", kMinimum, "100", "95", "1000", 1, "110", false, false,
     MinimumOn::Both},
    {"minimum on the entry only, long", kMinimum, "100", "95", "1000", 1, "300", false, false,
     MinimumOn::EntryOnly},
    {"minimum on the target only, short", kMinimum, "100", "105", "5000", 1, "10", false, false,
     MinimumOn::TargetOnly},
    {"minimums alone over the risk: one share loses at any near target", kMinimum, "100", "99,99",
     "60", 1, "101", true, true, MinimumOn::Both},
    {"fixed fee: long", kFixed, "100", "95", "1000", 1, "120", false, false},
    {"fixed fee: one lot over the risk", kFixed, "100", "95", "29,99", 1, "150", true, false},
    {"fixed fee: the fees outweigh a cent", kFixed, "100", "95", "1000", 1, "100,01", false, true},
    {"minimum and fixed fee: short, minimum on the target only", kBoth, "50", "52,5", "10000", 1,
     "5", false, false, MinimumOn::TargetOnly},
    {"minimum and fixed fee: long, minimum on both", kBoth, "20", "19", "100", 1, "25", false,
     false, MinimumOn::Both},
    {"minimum and fixed fee: long barely past", kBoth, "20", "19", "100", 1, "20,01", false, true,
     MinimumOn::Both},
    {"no commission: exactly the move", kFree, "100", "95", "1000", 1, "110", false, false},
    {"huge count", kN0001, "100", "99,99", "1000000000", 1, "200", false, false},
};

TEST(RewardOracle, PressWithATargetForEveryTariffShape) {
    for (const RewardCase& c : kRewardCases) {
        SCOPED_TRACE(std::string(c.name) + " (" + c.shape.name + ")");
        const OracleCosts costs(c.shape);
        // Turns a typed comma into the point the oracle reads.
        const auto decimal = [](std::string text) {
            std::replace(text.begin(), text.end(), ',', '.');
            return text;
        };
        const Oracle64 p(decimal(c.price));
        const Oracle64 x(decimal(c.stop));
        const Oracle64 r(decimal(c.risk));
        const Oracle64 t(decimal(c.target));
        const bool isLong = x < p;
        const Position oracle{p, x, r, c.lot, costs};
        const Expected expected = Solve(p, x, r, c.lot, costs);
        // Every reward case has a count; ASSERT ends the test at the first that has none.
        ASSERT_TRUE(expected.lots);

        TradeCalculator calc;
        calc.SetDecimalSeparator(",");
        TariffOf(c.shape).select(calc);
        FakeFields fields;
        fields.texts[Field::price3] = c.price;
        fields.texts[Field::stop3] = c.stop;
        fields.texts[Field::risk3] = c.risk;
        fields.texts[Field::lot3] = std::to_string(c.lot);
        fields.texts[Field::target3] = c.target;
        calc.calc3_buttonClick(fields);
        // Counts are taken from the press and checked against the oracle's at once, so a wrong
        // count is reported before the results weighed with it.
        const std::int64_t lots = calc.Quantity() / (c.lot * 10000);
        EXPECT_EQ(lots, *expected.lots);
        const ExpectedReward want = Weigh(oracle, t, lots, isLong);
        EXPECT_TRUE(PressedAs(want, calc, fields));
        // The case shows what its name says.
        EXPECT_EQ(lots == 0, c.oneLot);
        // A negative oracle reward marks a case where the commissions take more than the move to
        // the target brings.
        EXPECT_EQ(want.reward < Oracle64(std::int64_t{0}), c.loses);
        EXPECT_EQ(MinimumAtTarget(p, t, want.shares, costs), c.minimumOn);
    }
}

// RewardAtTarget's bits for random positions and targets near and far.
TEST(RewardOracle, RandomRewardsOfEveryTariffShape) {
    std::mt19937_64 random(26);
    for (const Shape* shape : kShapes) {
        SCOPED_TRACE(shape->name);
        const OracleCosts oracleCosts(*shape);
        const OrderCosts costs = CostsOf(*shape);
        for (int round = 0; round < 2000; ++round) {
            const Typed price = RandomNumber(random, 0, 6, 4);
            const Typed target =
                random() % 2 == 0 ? RandomNumber(random, 0, 6, 4) : RandomStop(random, price);
            // Shares run up to about 10^12, a lot times 1 to 1000, with no risk involved.
            const std::int64_t shares = RandomLot(random) * (1 + static_cast<int>(random() % 1000));
            // The side is drawn apart from the target, so targets on the losing side and negative
            // rewards are covered too.
            const bool isLong = random() % 2 == 0;
            SCOPED_TRACE("price " + price.text + ", target " + target.text + ", shares " +
                         std::to_string(shares));
            const Oracle64 want = Reward(Oracle64(price.decimal), Oracle64(target.decimal), shares,
                                         isLong, oracleCosts);
            const Extended got =
                RewardAtTarget(ExtendedOf(price.decimal), ExtendedOf(target.decimal),
                               static_cast<Extended>(shares),
                               isLong ? PositionSide::Long : PositionSide::Short, costs);
            // The reward must match the oracle's rounded to Extended bit for bit.
            ASSERT_TRUE(ToBits(got) == ToBits(static_cast<Extended>(want.toExtended())))
                << BitsText(ToBits(got));
        }
    }
}

// Random presses with a target on either side: the results as the oracle
// gives them, a target on the stop's side the error with nothing changed.
TEST(RewardOracle, RandomPressesWithATarget) {
    // Another fixed seed, so the draws do not repeat those of the other random tests.
    std::mt19937_64 random(2026);
    for (const Tariff& tariff : kTariffs) {
        SCOPED_TRACE(tariff.shape.name);
        const OracleCosts oracleCosts(tariff.shape);
        for (int round = 0; round < 400; ++round) {
            TradeCalculator calc;
            calc.SetDecimalSeparator(",");
            tariff.select(calc);
            FakeFields fields;
            const Typed price = RandomNumber(random, 0, 6, 4);
            const Typed stop = RandomStop(random, price);
            // Risks have at most nine integer digits here, against twelve in the tests without a
            // target.
            const Typed risk = RandomNumber(random, 0, 9, 2);
            const Typed target =
                random() % 2 == 0 ? RandomNumber(random, 0, 6, 4) : RandomStop(random, price);
            const std::int64_t lot = RandomLot(random);
            const Oracle64 p(price.decimal);
            const Oracle64 x(stop.decimal);
            const Oracle64 t(target.decimal);
            if (!(p < x) && !(x < p)) continue;
            const bool isLong = x < p;
            fields.texts[Field::price3] = price.text;
            fields.texts[Field::stop3] = stop.text;
            fields.texts[Field::risk3] = risk.text;
            fields.texts[Field::lot3] = std::to_string(lot);
            fields.texts[Field::target3] = target.text;
            SCOPED_TRACE("price " + price.text + ", stop " + stop.text + ", risk " + risk.text +
                         ", lot " + std::to_string(lot) + ", target " + target.text);
            const Oracle64 r(risk.decimal);
            const Position oracle{p, x, r, lot, oracleCosts};
            // A target equal to the price, or on the stop's side, must make the press throw
            // ETargetSide and leave the fields and the stored reward as a fresh calculator has
            // them.
            if (!(isLong ? p < t : t < p)) {
                EXPECT_THROW(calc.calc3_buttonClick(fields), ETargetSide);
                EXPECT_EQ(fields[Field::volume3], "");
                EXPECT_EQ(fields[Field::reward3], "");
                EXPECT_EQ(calc.Reward(), 0);
                continue;
            }
            const Expected expected = Solve(p, x, r, lot, oracleCosts);
            try {
                calc.calc3_buttonClick(fields);
            } catch (const EInvalidOp&) {
                // Past the bound, or a result that a scaled value cannot hold.
                if (expected.lots) {
                    // When the oracle has a count, refusing is right only if one of the three
                    // results cannot be shown at that count.
                    const ExpectedReward want = Weigh(oracle, t, *expected.lots, isLong);
                    EXPECT_TRUE(!want.loss || !want.shownReward || !want.shownRatio);
                }
                // Whatever the reason for EInvalidOp, no reward caption may be left showing.
                EXPECT_EQ(fields[Field::reward3], "");
                continue;
            }
            const std::int64_t lots = calc.Quantity() / (lot * 10000);
            // Counts other than the oracle's pass only by meeting the condition, and the results
            // are then weighed at the press's own count.
            ASSERT_TRUE((expected.lots && lots == *expected.lots) || oracle.answers(lots)) << lots;
            EXPECT_TRUE(PressedAs(Weigh(oracle, t, lots, isLong), calc, fields));
        }
    }
}

}  // namespace
}  // namespace velmora
