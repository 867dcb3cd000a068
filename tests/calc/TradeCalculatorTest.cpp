/*
 * Unit tests drive TradeCalculator through its click handlers against a FakeFields map of field
 * texts, then check both the texts the handlers write back and the scaled values the calculator
 * keeps. The levels press stores long and short levels. The long and short presses turn a current
 * price and a quantity into a profit and a colour. calc2_buttonClick works back from a wanted
 * profit to two target prices. Order matters: a profit press computes the levels itself while the
 * long caption is empty, and only then cleans the quantity; with levels shown it reads the
 * quantity as typed.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <typeinfo>

#include "calc/Errors.h"
#include "calc/TradeCalculator.h"
#include "tests/calc/FakeFields.h"

namespace velmora {
namespace {

// A calculator as the window has it after start-up: the first tariff, "," as separator.
class TradeCalculatorTest : public ::testing::Test {
  protected:
    // Every TEST_F case starts from rate 0.001 and ',' so the figures below, such as price 100
    // giving a long level of 100,2002, hold without further setup.
    TradeCalculatorTest() {
        calc.SetDecimalSeparator(",");
        calc.N0091Click();
    }
    // Only sets the fake's text; no handler runs, so the calculator sees it on the next press.
    void type(Field field, const std::string& text) { fields.texts[field] = text; }

    // Passes for Error or any type derived from it, since the check is a dynamic_cast; use
    // expectErrorOfKind where the exact kind matters.
    template <typename Error>
    void expectError(void (TradeCalculator::*handler)(TradeFields&), const std::string& message) {
        try {
            (calc.*handler)(fields);
            // Reached only when the handler returned without throwing.
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            // An exception outside the Exception hierarchy is not caught here and reaches gtest,
            // which fails the test.
            EXPECT_NE(dynamic_cast<const Error*>(&e), nullptr) << "wrong kind";
            EXPECT_EQ(e.message(), message);
        }
    }

    // The error's exact kind, not a base of it, and its message.
    void expectErrorOfKind(void (TradeCalculator::*handler)(TradeFields&),
                           const std::type_info& kind, const std::string& message) {
        try {
            (calc.*handler)(fields);
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            // typeid on a reference to a polymorphic type gives its dynamic type, so a derived
            // error fails here although expectError would accept it.
            EXPECT_TRUE(typeid(e) == kind)
                << "expected " << kind.name() << ", got " << typeid(e).name();
            EXPECT_EQ(e.message(), message);
        }
    }

    TradeCalculator calc;
    FakeFields fields;
};

// Messages as Exception::message() returns them, with no closing full stop.
const std::string kInvalidOp = "Invalid floating point operation";
const std::string kZeroDivide = "Floating point division by zero";
const std::string kOverflow = "Floating point overflow";
// Quotes the text as the calculator holds it after cleaning, e.g. typed ' 12 ' is quoted as
// ',12,'.
std::string Unreadable(const std::string& text) {
    return "'" + text + "' is not a valid floating point value";
}

// A calculator built without the fixture has no tariff chosen, so its rate is zero until an option
// is clicked.
TEST(Commission, StartsAtZeroWithNoDefaultItem) {
    TradeCalculator calc;
    EXPECT_EQ(calc.Commission(), 0.0);
    EXPECT_FALSE(calc.DefaultItem().has_value());
}

TEST(Commission, EachOptionMovesTheMarkAndStoresItsRate) {
    struct Case {
        const char* name;
        void (TradeCalculator::*click)();
        CommissionItem item;
        double rate;
    };
    // The rates are compared with EXPECT_EQ on doubles, so they must equal the calculator's values
    // exactly.
    const Case cases[] = {
        {"0,09% broker", &TradeCalculator::N0091Click, CommissionItem::N0091, 0.001},
        {"0,05% broker", &TradeCalculator::N0051Click, CommissionItem::N0051, 0.0006},
        {"0,03% broker", &TradeCalculator::N0031Click, CommissionItem::N0031, 0.0004},
        {"no broker fee", &TradeCalculator::N0001Click, CommissionItem::N0001, 0.0001},
    };
    // One calculator for all cases, so each case also checks switching away from the previous
    // tariff.
    TradeCalculator calc;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (calc.*c.click)();
        EXPECT_EQ(calc.DefaultItem(), c.item);
        EXPECT_EQ(calc.Commission(), c.rate);
        (calc.*c.click)();  // again: nothing changes
        EXPECT_EQ(calc.DefaultItem(), c.item);
        EXPECT_EQ(calc.Commission(), c.rate);
    }
}

TEST(Commission, TheHeadingCanNeverBeChosen) {
    TradeCalculator calc;
    calc.N0051Click();
    // Choosing the heading item is ignored: the mark and the rate stay as the last real option
    // left them.
    calc.SelectCommission(CommissionItem::N0011);
    EXPECT_EQ(calc.DefaultItem(), CommissionItem::N0051);
    EXPECT_EQ(calc.Commission(), 0.0006);
}

TEST_F(TradeCalculatorTest, ChangingTheTariffLeavesShownResultsUntilTheNextPress) {
    type(Field::price, "100");
    calc.calc_buttonClick(fields);
    calc.N0001Click();
    EXPECT_EQ(fields[Field::long_], "100,2002");
    // Still the 0.001 level: 1002002 is 100,2002 scaled by 10000.
    EXPECT_EQ(calc.LongLevel(), 1002002);
    calc.calc_buttonClick(fields);
    EXPECT_EQ(fields[Field::long_], "100,02");
    EXPECT_EQ(fields[Field::short_], "99,98");
}

TEST_F(TradeCalculatorTest, LevelsCleanBothFieldsAndShowBothLevels) {
    type(Field::price, "100");
    // The levels press turns non-digit characters such as 'e' into the separator, so '1e1' becomes
    // '1,1'; '100' has nothing to replace.
    type(Field::vol, "1e1");
    calc.calc_buttonClick(fields);
    EXPECT_EQ(fields[Field::price], "100");
    EXPECT_EQ(fields[Field::vol], "1,1");
    EXPECT_EQ(fields[Field::long_], "100,2002");
    EXPECT_EQ(fields[Field::short_], "99,8002");
    // Levels are stored as integers scaled by 10000: 100,2002 is 1002002 and 99,8002 is 998002.
    EXPECT_EQ(calc.LongLevel(), 1002002);
    EXPECT_EQ(calc.ShortLevel(), 998002);
}

TEST_F(TradeCalculatorTest, ProfitExamples) {
    struct Case {
        const char* name;
        std::string target;
        std::string vol;
        bool isLong;
        std::string profit;
        Scaled stored;  // (T * 10000 - 1002002) * V, or (998002 - T * 10000) * V
        ProfitColor color;
    };
    // First case traced: (101 * 10000 - 1002002) * 10 = 7998 * 10 = 79980, shown as 7,998. A
    // profit of exactly zero counts as red, not green.
    const Case cases[] = {
        {"long gain is green", "101", "10", true, "7,998", 79980, ProfitColor::Green},
        {"short loss is red", "101", "10", false, "-11,998", -119980, ProfitColor::Red},
        {"zero at the level is red", "100,2002", "10", true, "0", 0, ProfitColor::Red},
        {"long from zero price", "0", "10", true, "-1002,002", -10020020, ProfitColor::Red},
        {"short from zero price", "0", "10", false, "998,002", 9980020, ProfitColor::Green},
        {"quantity with trailing space", "101", "10 ", true, "7,998", 79980, ProfitColor::Green},
        {"quantity with exponent", "101", "1e1", true, "7,998", 79980, ProfitColor::Green},
        {"negative quantity turns gain into loss", "101", "-10", true, "-7,998", -79980,
         ProfitColor::Red},
        {"quantity with spaces and sign", "101", "  +1,5E1 ", true, "11,997", 119970,
         ProfitColor::Green},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The levels come first, with quantity 10, so the profit press then reads vol as typed;
        // that is why '10 ', '1e1' and '  +1,5E1 ' are accepted and left unchanged, and 15 * 7998
        // = 119970 shows as 11,997.
        type(Field::price, "100");
        type(Field::vol, "10");
        calc.calc_buttonClick(fields);
        type(Field::my_target, c.target);
        type(Field::vol, c.vol);
        c.isLong ? calc.longClick(fields) : calc.shortClick(fields);
        EXPECT_EQ(fields[Field::my_profit], c.profit);
        EXPECT_EQ(fields.color, c.color);
        EXPECT_EQ(fields[Field::vol], c.vol) << "the quantity is read as typed";
        EXPECT_EQ(calc.Profit(), c.stored);
    }
}

TEST_F(TradeCalculatorTest, ProfitPressComputesTheLevelsFirstWhileItsCaptionIsEmpty) {
    type(Field::price, "100");
    type(Field::vol, "10");
    type(Field::my_target, "101");
    // The fixture's captions start empty, so longClick computes both levels from price and
    // quantity before the profit.
    calc.longClick(fields);
    EXPECT_EQ(fields[Field::long_], "100,2002");
    EXPECT_EQ(fields[Field::short_], "99,8002");
    EXPECT_EQ(fields[Field::my_profit], "7,998");
}

TEST_F(TradeCalculatorTest, LevelsComputedFirstCleanTheQuantity) {
    struct Case {
        const char* name;
        std::string vol;
        std::string cleaned;
        std::string profit;
    };
    // Here the levels are computed inside the profit press, so the quantity is cleaned first:
    // '1e1' becomes 1,1 and 7998 * 1.1 = 8797.8 shows as 0,8798; an empty quantity is taken as 1.
    const Case cases[] = {
        {"exponent becomes a decimal", "1e1", "1,1", "0,8798"},
        {"point becomes a decimal", "1.5", "1,5", "1,1997"},
        {"empty becomes one", "", "1", "0,7998"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new FakeFields has empty captions, so each case computes the levels again; the
        // calculator is shared.
        FakeFields fresh;
        fresh.texts = {{Field::price, "100"}, {Field::vol, c.vol}, {Field::my_target, "101"}};
        calc.longClick(fresh);
        EXPECT_EQ(fresh[Field::vol], c.cleaned);
        EXPECT_EQ(fresh[Field::my_profit], c.profit);
    }
}

TEST_F(TradeCalculatorTest, ProfitPressUsesTheStoredLevelNotTheNewPrice) {
    type(Field::price, "100");
    calc.calc_buttonClick(fields);
    type(Field::price, "200");
    type(Field::vol, "10");
    type(Field::my_target, "101");
    // The stored level 1002002 from the earlier press is used; the newly typed price 200 is
    // neither read nor cleaned.
    calc.longClick(fields);
    EXPECT_EQ(fields[Field::long_], "100,2002");
    EXPECT_EQ(fields[Field::my_profit], "7,998");
    EXPECT_EQ(fields[Field::price], "200");
}

TEST_F(TradeCalculatorTest, LevelErrorsLeaveTheCleanedFieldsAndOldLevels) {
    // Both fields are cleaned before the price is read, so ' 12 ' becomes ',12,' and 'x' becomes
    // ',' even though the press fails and shows no level.
    type(Field::price, " 12 ");
    type(Field::vol, "x");
    expectError<EConvertError>(&TradeCalculator::calc_buttonClick, Unreadable(",12,"));
    EXPECT_EQ(fields[Field::price], ",12,");
    EXPECT_EQ(fields[Field::vol], ",");
    EXPECT_EQ(fields[Field::long_], "");

    // A price this large raises EInvalidOp instead of storing a level, and LongLevel keeps its
    // earlier zero.
    type(Field::price, "1000000000000000");
    expectError<EInvalidOp>(&TradeCalculator::calc_buttonClick, kInvalidOp);
    EXPECT_EQ(fields[Field::price], "1000000000000000");
    EXPECT_EQ(calc.LongLevel(), 0);

    // A text of 4932 nines fails with EOverflow, a different kind from the case above.
    type(Field::price, std::string(4932, '9'));
    expectError<EOverflow>(&TradeCalculator::calc_buttonClick, kOverflow);

    // No error state carries over: a valid price after the failures gives the usual level.
    type(Field::price, "100");
    calc.calc_buttonClick(fields);
    EXPECT_EQ(fields[Field::long_], "100,2002");
}

TEST_F(TradeCalculatorTest, ProfitPressWithUnreadablePriceBeforeLevelsStopsEarly) {
    type(Field::price, "1.2.3");
    type(Field::vol, "10");
    type(Field::my_target, "10 1");
    // With no levels shown, the price is cleaned and read first, and its failure ends the press:
    // '10 1' is not cleaned and no level caption is written.
    expectError<EConvertError>(&TradeCalculator::longClick, Unreadable("1,2,3"));
    EXPECT_EQ(fields[Field::my_target], "10 1");
    EXPECT_EQ(fields[Field::long_], "");
    EXPECT_EQ(fields[Field::short_], "");
}

TEST_F(TradeCalculatorTest, ProfitErrorsLeaveTheOldProfit) {
    struct Case {
        const char* name;
        std::string target;
        std::string vol;
        const std::type_info& kind;
        std::string message;
        std::string targetAfter;
    };
    // The levels are shown here, so the current price is cleaned ('1.2.3' to '1,2,3') while the
    // quantity is read as typed; with ',' as separator '1.5', '' and '1 2' are unreadable, unlike
    // the empty quantity that the levels press takes as 1.
    const Case cases[] = {
        {"unreadable current price", "1.2.3", "10", typeid(EConvertError), Unreadable("1,2,3"),
         "1,2,3"},
        {"quantity with point", "101", "1.5", typeid(EConvertError), Unreadable("1.5"), "101"},
        {"empty quantity", "101", "", typeid(EConvertError), Unreadable(""), "101"},
        {"quantity of two numbers", "101", "1 2", typeid(EConvertError), Unreadable("1 2"), "101"},
        {"profit beyond the scaled range", "1000000000000000", "10", typeid(EInvalidOp), kInvalidOp,
         "1000000000000000"},
        {"profit beyond the scaled range by quantity", "101", "1e4000", typeid(EInvalidOp),
         kInvalidOp, "101"},
        {"current price overflows", std::string(4930, '9'), "1", typeid(EOverflow), kOverflow,
         std::string(4930, '9')},
        {"profit overflows", "101", "1e4930", typeid(EOverflow), kOverflow, "101"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        type(Field::price, "100");
        type(Field::vol, "10");
        type(Field::my_target, "101");
        // Each case starts from levels of 100 and a long profit of 7,998, green, stored as 79980;
        // the failing short press must leave all three as they were.
        calc.calc_buttonClick(fields);
        calc.longClick(fields);
        type(Field::my_target, c.target);
        type(Field::vol, c.vol);
        // Exact kinds are needed because the cases tell EInvalidOp apart from EOverflow.
        expectErrorOfKind(&TradeCalculator::shortClick, c.kind, c.message);
        EXPECT_EQ(fields[Field::my_target], c.targetAfter);
        EXPECT_EQ(fields[Field::my_profit], "7,998");
        EXPECT_EQ(fields.color, ProfitColor::Green);
        EXPECT_EQ(calc.Profit(), 79980);
        // The next press is exact again: no fault is left pending.
        type(Field::my_target, "0");
        type(Field::vol, "10");
        calc.shortClick(fields);
        // Short from 0: (998002 - 0) * 10 = 9980020, shown as 998,002.
        EXPECT_EQ(fields[Field::my_profit], "998,002");
    }
}

TEST_F(TradeCalculatorTest, PointSeparatorReadsAndShowsFractions) {
    // With '.' as separator the comma becomes a character to replace: '12,5' cleans to '12.5' and
    // '-100' to '.100', which reads as a number; 12.5 gives levels 12.525 and 12.475.
    calc.SetDecimalSeparator(".");
    type(Field::price, "12.5");
    calc.calc_buttonClick(fields);
    EXPECT_EQ(fields[Field::long_], "12.525");
    EXPECT_EQ(fields[Field::short_], "12.475");
    type(Field::price, "12,5");
    calc.calc_buttonClick(fields);
    EXPECT_EQ(fields[Field::price], "12.5");
    type(Field::price, "-100");
    calc.calc_buttonClick(fields);
    EXPECT_EQ(fields[Field::price], ".100");
    // '1.2.3' has nothing to replace, so it is quoted as typed.
    type(Field::price, "1.2.3");
    expectError<EConvertError>(&TradeCalculator::calc_buttonClick, Unreadable("1.2.3"));
    type(Field::price, "100");
    calc.calc_buttonClick(fields);
    EXPECT_EQ(fields[Field::long_], "100.2002");
}

TEST_F(TradeCalculatorTest, ReverseModeExamples) {
    struct Case {
        const char* name;
        std::string price, vol, wanted;
        std::string targetLong, targetShort;
        Scaled storedLong, storedShort;
        std::string wantedAfter;
    };
    // First case traced: 1000 over quantity 10 is 100 per unit, added to the long level 100,2002
    // gives 200,2002, taken from the short level 99,8002 gives -0,1998. The wanted field shows its
    // cleaned text, so '-1000' becomes ',1000', read as 0.1, which moves each level by 0.1.
    const Case cases[] = {
        {"short target below zero", "100", "10", "1000", "200,2002", "-0,1998", 2002002, -1998,
         "1000"},
        {"one unit", "100", "1", "1", "101,2002", "98,8002", 1012002, 988002, "1"},
        {"fifty", "50", "100", "25", "50,3501", "49,6501", 503501, 496501, "25"},
        {"no profit gives the levels", "100", "10", "0", "100,2002", "99,8002", 1002002, 998002,
         "0"},
        {"empty wanted profit is one", "100", "1", "", "101,2002", "98,8002", 1012002, 988002, "1"},
        {"minus becomes a comma", "100", "1", "-1000", "100,3002", "99,7002", 1003002, 997002,
         ",1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        type(Field::price2, c.price);
        type(Field::vol2, c.vol);
        type(Field::my_profit2, c.wanted);
        calc.calc2_buttonClick(fields);
        EXPECT_EQ(fields[Field::target_long2], c.targetLong);
        EXPECT_EQ(fields[Field::target_short2], c.targetShort);
        EXPECT_EQ(fields[Field::my_profit2], c.wantedAfter);
        EXPECT_EQ(calc.TargetLong(), c.storedLong);
        EXPECT_EQ(calc.TargetShort(), c.storedShort);
        EXPECT_FALSE(fields.color.has_value()) << "no colour in this mode";
    }
}

TEST_F(TradeCalculatorTest, ReverseModeErrorsKeepTheTargets) {
    struct Case {
        const char* name;
        std::string price, vol, wanted;
        const std::type_info& kind;
        std::string message;
        std::string priceAfter, volAfter, wantedAfter;
    };
    const std::string nines(4932, '9');
    // 'x' cleans to ',', which reads as zero and divides by zero like '0'; '0' over '00' is zero
    // by zero and raises EInvalidOp. Every field is cleaned before the error is raised.
    const Case cases[] = {
        {"zero quantity", "100", "0", "1000", typeid(EZeroDivide), kZeroDivide, "100", "0", "1000"},
        {"zero quantity as a lone comma", "100", "x", "1000", typeid(EZeroDivide), kZeroDivide,
         "100", ",", "1000"},
        {"zero by zero", "100", "00", "0", typeid(EInvalidOp), kInvalidOp, "100", "00", "0"},
        {"wanted profit is read first", "1.2.3", "1.2.3", "1.2.3", typeid(EConvertError),
         Unreadable("1,2,3"), "1,2,3", "1,2,3", "1,2,3"},
        {"quantity before price", "1.2.3", "1 2 3", "5", typeid(EConvertError), Unreadable("1,2,3"),
         "1,2,3", "1,2,3", "5"},
        {"unreadable price", "1..2", "1", "5", typeid(EConvertError), Unreadable("1,,2"), "1,,2",
         "1", "5"},
        {"long target out of range", "1000000000000000", "1", "0", typeid(EInvalidOp), kInvalidOp,
         "1000000000000000", "1", "0"},
        {"per-unit profit overflows", "1", "0,1", nines, typeid(EOverflow), kOverflow, "1", "0,1",
         nines},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        type(Field::price2, "100");
        type(Field::vol2, "10");
        type(Field::my_profit2, "1000");
        // Each case starts from targets 200,2002 and -0,1998, stored as 2002002 and -1998, and
        // checks that they survive the failing press.
        calc.calc2_buttonClick(fields);
        type(Field::price2, c.price);
        type(Field::vol2, c.vol);
        type(Field::my_profit2, c.wanted);
        expectErrorOfKind(&TradeCalculator::calc2_buttonClick, c.kind, c.message);
        EXPECT_EQ(fields[Field::price2], c.priceAfter);
        EXPECT_EQ(fields[Field::vol2], c.volAfter);
        EXPECT_EQ(fields[Field::my_profit2], c.wantedAfter);
        EXPECT_EQ(fields[Field::target_long2], "200,2002");
        EXPECT_EQ(fields[Field::target_short2], "-0,1998");
        EXPECT_EQ(calc.TargetLong(), 2002002);
        EXPECT_EQ(calc.TargetShort(), -1998);
    }
}

}  // namespace
}  // namespace velmora
