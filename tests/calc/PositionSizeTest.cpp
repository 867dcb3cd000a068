// The position-size press: the worked examples by hand, the reward at a
// target, the grouped amounts its fields read, the order of its errors and
// what each one leaves behind.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <typeinfo>

#include "calc/Errors.h"
#include "calc/PositionSize.h"
#include "calc/TradeCalculator.h"
#include "tests/calc/FakeFields.h"

namespace velmora {
namespace {

const std::string kOneLotNote = "Один лот теряет больше риска: показан убыток одного лота";
const std::string kLotMessage = "Лот должен быть целым числом от 1 до 1000000000";
const std::string kStopMessage = "Стоп должен отличаться от цены входа";
const std::string kTargetMessage = "Цель должна быть по другую сторону от входа, чем стоп";

// Start-up's tariff 0,09% (rate 0.001 both ways) and "," as separator.
class PositionSizeTest : public ::testing::Test {
  protected:
    PositionSizeTest() {
        calc.SetDecimalSeparator(",");
        calc.N0091Click();
    }
    void type(const std::string& price, const std::string& stop, const std::string& risk,
              const std::string& lot, const std::string& target = "") {
        fields.texts[Field::price3] = price;
        fields.texts[Field::stop3] = stop;
        fields.texts[Field::risk3] = risk;
        fields.texts[Field::lot3] = lot;
        fields.texts[Field::target3] = target;
    }
    void expectShown(const std::string& volume, const std::string& loss) {
        EXPECT_EQ(fields[Field::volume3], volume);
        EXPECT_EQ(fields[Field::loss3], loss);
    }
    void expectReward(const std::string& reward, const std::string& ratio) {
        EXPECT_EQ(fields[Field::reward3], reward);
        EXPECT_EQ(fields[Field::ratio3], ratio);
    }

    TradeCalculator calc;
    FakeFields fields;
};

// loss(Q) = Q * (100 * 1,001 - 95 * 0,999) = 5,195 * Q within 1000.
TEST_F(PositionSizeTest, WorkedExampleLongOneShareLots) {
    type("100", "95", "1000", "1");
    calc.calc3_buttonClick(fields);
    expectShown("192", "-997,44");
    EXPECT_EQ(calc.Quantity(), 1920000);
    EXPECT_EQ(calc.Loss(), -9974400);
    EXPECT_EQ(fields.lossColor, ProfitColor::Red);
    EXPECT_EQ(fields.lossNote, "");
    EXPECT_FALSE(calc.OneLotOverRisk());
    EXPECT_EQ(calc.RiskSide(), PositionSide::Long);
    // One share more would lose 1002,635.
    const Extended loss193 = LossAtStop(100.0L, 95.0L, 193.0L, calc.CostsInForce());
    EXPECT_EQ(ToScaled(Mul(loss193, 10000.0L)), 10026350);
}

TEST_F(PositionSizeTest, WorkedExampleInLotsOfTen) {
    type("100", "95", "1000", "10");
    calc.calc3_buttonClick(fields);
    expectShown("190", "-987,05");
    EXPECT_EQ(calc.Quantity(), 1900000);
}

// The rate is the double nearest 0.001, a hair above it: loss(192) is
// 997,44000000000000128..., just over a risk typed as 997,44.
TEST_F(PositionSizeTest, RiskTypedAsTheShownLossGivesOneShareFewer) {
    type("100", "95", "997,44", "1");
    calc.calc3_buttonClick(fields);
    expectShown("191", "-992,245");
}

// (105 * 1,001) - (100 * 0,999) = 5,205 a share.
TEST_F(PositionSizeTest, StopAboveTheEntryIsAShort) {
    type("100", "105", "1000", "1");
    calc.calc3_buttonClick(fields);
    expectShown("192", "-999,36");
    EXPECT_EQ(calc.RiskSide(), PositionSide::Short);
}

TEST_F(PositionSizeTest, OneLotOverTheRiskShowsThatLotsLossAndSaysSo) {
    type("100", "95", "1000", "200");
    calc.calc3_buttonClick(fields);
    expectShown("0", "-1039");
    EXPECT_EQ(calc.Quantity(), 0);
    EXPECT_TRUE(calc.OneLotOverRisk());
    EXPECT_EQ(fields.lossNote, kOneLotNote);
    EXPECT_EQ(fields.lossColor, ProfitColor::Red);
    // The next position that fits takes the note away.
    type("100", "95", "1000", "100");
    calc.calc3_buttonClick(fields);
    expectShown("100", "-519,5");
    EXPECT_EQ(fields.lossNote, "");
    EXPECT_FALSE(calc.OneLotOverRisk());
}

// Without commission every step is exact: 5 a share, 200 shares lose the risk exactly.
TEST_F(PositionSizeTest, OwnTariffWithoutCommissionMeetsTheRiskExactly) {
    calc.SelectOwnTariff({0, 0});
    type("100", "95", "1000", "1");
    calc.calc3_buttonClick(fields);
    expectShown("200", "-1000");
}

TEST_F(PositionSizeTest, FieldsAreCleanedAndWrittenBackAnEmptyLotBecomesOne) {
    type("100.5", "95 ", "1e3", "");
    calc.calc3_buttonClick(fields);
    EXPECT_EQ(fields[Field::price3], "100,5");
    // A space at the end is a group mark, not part of the amount.
    EXPECT_EQ(fields[Field::stop3], "95");
    EXPECT_EQ(fields[Field::risk3], "1,3");
    EXPECT_EQ(fields[Field::lot3], "1");
    // 100,5 * 1,001 - 95 * 0,999 = 5,6955 for the one share.
    expectShown("0", "-5,6955");
}

// The worked example with a take-profit at 110, one rounded step at a time:
// (110 * 192 - 0,001 * 21120) - (100 * 192 + 0,001 * 19200)
//   = (21120 - 21,12) - (19200 + 19,2) = 21098,88 - 19219,2 = 1879,68,
// and 1879,68 / 997,44 = 1,88450433..., shown to four decimals. The rate is a
// hair above 0,001, which moves neither past its fourth decimal.
TEST_F(PositionSizeTest, WorkedExampleWithATarget) {
    type("100", "95", "1000", "1", "110");
    calc.calc3_buttonClick(fields);
    expectShown("192", "-997,44");
    expectReward("1879,68", "1,8845");
    EXPECT_EQ(fields[Field::target3], "110");
    EXPECT_EQ(calc.Reward(), 18796800);
    EXPECT_EQ(calc.Ratio(), 18845);
    EXPECT_EQ(fields.rewardColor, ProfitColor::Green);
    EXPECT_EQ(fields.lossColor, ProfitColor::Red);
}

// "10 000" is ten thousand: 10000 / 5,195 = 1924,9 shares; 1924 * 5,195 = 9995,18
// lost, and (211640 - 211,64) - (192400 + 192,4) = 18835,96 brought.
TEST_F(PositionSizeTest, RiskWrittenWithAGroupSpaceIsTenThousand) {
    type("100", "95", "10 000", "1", "110");
    calc.calc3_buttonClick(fields);
    EXPECT_EQ(fields[Field::risk3], "10000");
    expectShown("1924", "-9995,18");
    expectReward("18835,96", "1,8845");
}

// (100 * 192 - 19,2) - (90 * 192 + 17,28) = 19180,8 - 17297,28 = 1883,52;
// 1883,52 / 999,36 = 9,81 / 5,205 = 1,88472...
TEST_F(PositionSizeTest, ShortTargetBelowTheEntry) {
    type("100", "105", "1000", "1", "90");
    calc.calc3_buttonClick(fields);
    expectShown("192", "-999,36");
    expectReward("1883,52", "1,8847");
    EXPECT_EQ(fields.rewardColor, ProfitColor::Green);
}

// With no lot within the risk, the one lot whose loss is shown is weighed:
// 200 * (110 * 0,999 - 100 * 1,001) = 200 * 9,79 = 1958 against 1039.
TEST_F(PositionSizeTest, OneLotOverTheRiskWeighsThatLot) {
    type("100", "95", "1000", "200", "110");
    calc.calc3_buttonClick(fields);
    expectShown("0", "-1039");
    expectReward("1958", "1,8845");
    EXPECT_EQ(fields.lossNote, kOneLotNote);
}

// 100,1 * 0,999 - 100 * 1,001 = -0,1001 a share: the commissions eat more
// than the move. -19,2192 / 997,44 = -0,019268... rounds to -0,0193.
TEST_F(PositionSizeTest, TargetBarelyPastTheEntryLosesToTheCommissions) {
    type("100", "95", "1000", "1", "100,1");
    calc.calc3_buttonClick(fields);
    expectReward("-19,2192", "-0,0193");
    EXPECT_EQ(calc.Reward(), -192192);
    EXPECT_EQ(fields.rewardColor, ProfitColor::Red);
}

TEST_F(PositionSizeTest, NoTargetLeavesTheRewardAndRatioEmpty) {
    type("100", "95", "1000", "1", "110");
    calc.calc3_buttonClick(fields);
    fields.rewardColor.reset();
    type("100", "95", "1000", "1", "");
    calc.calc3_buttonClick(fields);
    expectShown("192", "-997,44");
    EXPECT_EQ(fields[Field::target3], "");
    expectReward("", "");
    EXPECT_EQ(calc.Reward(), 0);
    EXPECT_EQ(calc.Ratio(), 0);
    EXPECT_FALSE(fields.rewardColor);
}

// Entry 1000, stop 950: 1001 - 949,05 = 51,95 a share, one lot of 1000 loses
// 51950 within 100000 and brings 1000 * (1100 * 0,999 - 1001) = 97900 at 1100.
TEST_F(PositionSizeTest, EveryFieldReadsAGroupedAmount) {
    type("1 000", "950", "100 000", "1 000", "1\u00A0100");
    calc.calc3_buttonClick(fields);
    EXPECT_EQ(fields[Field::price3], "1000");
    EXPECT_EQ(fields[Field::risk3], "100000");
    EXPECT_EQ(fields[Field::lot3], "1000");
    EXPECT_EQ(fields[Field::target3], "1100");
    expectShown("1000", "-51950");
    expectReward("97900", "1,8845");
}

// Each text typed as the risk: what the press writes back and what it reads.
struct GroupedCase {
    const char* name;
    const char* typed;
    const char* written;
    std::optional<long double> value;  // none: the reading rejects it
};

const GroupedCase kGrouped[] = {
    {"a group space", "10 000", "10000", 10000.0L},
    {"a no-break space", "10\u00A0000", "10000", 10000.0L},
    {"narrow no-break spaces and decimals", "1\u202F234\u202F567,89", "1234567,89", 1234567.89L},
    {"a thin space", "1\u2009000", "1000", 1000.0L},
    {"two kinds of mark in one amount", "1 000\u00A0000", "1000000", 1000000.0L},
    {"marks at both ends, a point for decimals", " 1 234 567.89 ", "1234567,89", 1234567.89L},
    {"a plain amount between spaces", " 100 ", "100", 100.0L},
    {"a no-break space in front", "\u00A05", "5", 5.0L},
    {"decimals after a group", "10 000,5", "10000,5", 10000.5L},
    {"any other character is the decimal mark", "1 000ю5", "1000,5", 1000.5L},
    {"an exponent letter too", "1 000e3", "1000,3", 1000.3L},
    {"empty, as any field", "", "1", 1.0L},
    {"a group of one digit", "1 5", "1,5", 1.5L},
    {"groups of two", "12 34", "12,34", 12.34L},
    {"a group of four", "1 0000", "1,0000", 1.0L},
    {"four digits before the first group", "1000 000", "1000,000", 1000.0L},
    {"a tab is no group mark", "10\t000", "10,000", 10.0L},
    {"two marks in a row", "1  000", "1,,000", std::nullopt},
    {"a sign is no part of an amount", "-10 000", ",10,000", std::nullopt},
    {"a mark before the decimals", "10 000 ,5", "10,000,,5", std::nullopt},
    {"a decimal mark with no digits after it", "10 000,", "10,000,", std::nullopt},
    {"marks alone", "  ", ",,", std::nullopt},
};

TEST_F(PositionSizeTest, GroupedAmountsAreReadAsTheAmount) {
    for (const GroupedCase& row : kGrouped) {
        SCOPED_TRACE(row.name);
        type("100", "95", row.typed, "1");
        try {
            calc.calc3_buttonClick(fields);
            EXPECT_TRUE(row.value) << "read";
        } catch (const EConvertError& e) {
            EXPECT_FALSE(row.value) << e.message();
            EXPECT_EQ(e.message(),
                      "'" + std::string(row.written) + "' is not a valid floating point value");
        }
        EXPECT_EQ(fields[Field::risk3], row.written);
        if (row.value) {
            EXPECT_EQ(ReadNumber(fields[Field::risk3], ","), static_cast<Extended>(*row.value));
        }
    }
}

// The marks go, the decimal mark becomes the separator in force.
TEST(PositionSizeGrouped, PointSeparatorTakesTheSameAmounts) {
    TradeCalculator calc;
    calc.SetDecimalSeparator(".");
    calc.N0091Click();
    FakeFields fields;
    fields.texts[Field::price3] = "100";
    fields.texts[Field::stop3] = "95";
    fields.texts[Field::risk3] = "10 000,5";
    fields.texts[Field::lot3] = "1";
    calc.calc3_buttonClick(fields);
    EXPECT_EQ(fields[Field::risk3], "10000.5");
    EXPECT_EQ(fields[Field::volume3], "1925");
}

// 1,003 * 10^9 a lot: 99700 lots within 10^14.
TEST_F(PositionSizeTest, LargestLotIsAccepted) {
    type("2", "1", "100000000000000", "1000000000");
    calc.calc3_buttonClick(fields);
    expectShown("99700000000000", "-99999100000000");
}

// Each row runs after a sized position of 192 shares with a target at 110:
// the error's kind and message, the five inputs cleaned, and the four results
// as they were.
struct ErrorCase {
    const char* name;
    const char* price;
    const char* stop;
    const char* risk;
    const char* lot;
    const std::type_info& kind;
    std::string message;
    const char* target = "";
};

const std::string kInvalidOp = "Invalid floating point operation";
std::string Unreadable(const std::string& text) {
    return "'" + text + "' is not a valid floating point value";
}
// Entry prices near the top of the extended range (about 1,18973 * 10^4932):
// ten shares of the first pass it, one share of the second only with its fee.
const std::string kNearTop = "1" + std::string(4932, '0');
const std::string kTop = "11897" + std::string(4928, '0');

const ErrorCase kErrors[] = {
    {"unreadable price, read first", "1,0,0", "9,,5", "x", "0", typeid(EConvertError),
     Unreadable("1,0,0")},
    {"unreadable stop before a bad risk", "100", "9,,5", ",,", "0", typeid(EConvertError),
     Unreadable("9,,5")},
    {"unreadable risk before a bad lot", "100", "95", "1,0,0", ",,", typeid(EConvertError),
     Unreadable("1,0,0")},
    {"unreadable lot before a stop at the entry", "100", "100", "1000", "1.0.0",
     typeid(EConvertError), Unreadable("1,0,0")},
    {"lot of zero", "100", "95", "1000", "0", typeid(EInvalidLot), kLotMessage},
    {"lot that a lone comma reads as zero", "100", "95", "1000", ",", typeid(EInvalidLot),
     kLotMessage},
    {"lot with a fraction", "100", "95", "1000", "1,5", typeid(EInvalidLot), kLotMessage},
    {"lot past 10^9", "100", "95", "1000", "1000000001", typeid(EInvalidLot), kLotMessage},
    {"bad lot checked before a stop at the entry", "100", "100", "1000", "0,5", typeid(EInvalidLot),
     kLotMessage},
    {"stop at the entry", "100", "100", "1000", "1", typeid(EStopAtEntry), kStopMessage},
    {"stop at the entry, written otherwise", "100", "100,000", "1000", "1", typeid(EStopAtEntry),
     kStopMessage},
    {"quantity past the bound", "1", "0,9999", "1000000000000000", "1", typeid(EInvalidOp),
     kInvalidOp},
    {"loss too large to show", "1000000000000000", "1", "10000000000000000", "1",
     typeid(EInvalidOp), kInvalidOp},
    {"value of the shares past the extended range", kNearTop.c_str(), "1", "1", "10",
     typeid(EOverflow), "Floating point overflow"},
    {"value with its fee past the extended range", kTop.c_str(), "1", "1", "1", typeid(EOverflow),
     "Floating point overflow"},
    {"unreadable target after the four readings, before a bad lot", "100", "95", "1000", "0",
     typeid(EConvertError), Unreadable("1,0,0"), "1.0.0"},
    {"unreadable lot before an unreadable target", "100", "95", "1000", "2.0.0",
     typeid(EConvertError), Unreadable("2,0,0"), "1.0.0"},
    {"bad lot before a target on the stop's side", "100", "95", "1000", "0", typeid(EInvalidLot),
     kLotMessage, "90"},
    {"stop at the entry before a target on either side", "100", "100", "1000", "1",
     typeid(EStopAtEntry), kStopMessage, "90"},
    {"target below the entry of a long", "100", "95", "1000", "1", typeid(ETargetSide),
     kTargetMessage, "90"},
    {"target beyond the stop of a long", "100", "95", "1000", "1", typeid(ETargetSide),
     kTargetMessage, "94"},
    {"target at the entry", "100", "95", "1000", "1", typeid(ETargetSide), kTargetMessage, "100,0"},
    {"target above the entry of a short", "100", "105", "1000", "1", typeid(ETargetSide),
     kTargetMessage, "110"},
    {"target on the wrong side before a quantity past the bound", "1", "0,9999", "1000000000000000",
     "1", typeid(ETargetSide), kTargetMessage, "0,5"},
    {"quantity past the bound with a target", "1", "0,9999", "1000000000000000", "1",
     typeid(EInvalidOp), kInvalidOp, "2"},
    {"reward too large to show", "100", "95", "1000", "1", typeid(EInvalidOp), kInvalidOp,
     "10000000000000000"},
    // One lot loses 1,001 - 0,9999 * 0,999 = 0,0020999 and brings about 10^14.
    {"ratio too large to show", "1", "0,9999", "0", "1", typeid(EInvalidOp), kInvalidOp,
     "100000000000000"},
    {"value of the shares at the target past the extended range", "100", "95", "1000", "1",
     typeid(EOverflow), "Floating point overflow", kNearTop.c_str()},
};

TEST_F(PositionSizeTest, ErrorsComeInStepOrderAndLeaveTheLastPosition) {
    for (const ErrorCase& row : kErrors) {
        SCOPED_TRACE(row.name);
        type("100", "95", "1000", "1", "110");
        calc.calc3_buttonClick(fields);
        fields.lossColor.reset();
        fields.lossNote.reset();
        fields.rewardColor.reset();
        type(row.price, row.stop, row.risk, row.lot, row.target);
        try {
            calc.calc3_buttonClick(fields);
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_TRUE(typeid(e) == row.kind) << typeid(e).name();
            EXPECT_EQ(e.message(), row.message);
        }
        for (const auto& [field, typed] : {std::pair{Field::price3, row.price},
                                           {Field::stop3, row.stop},
                                           {Field::risk3, row.risk},
                                           {Field::lot3, row.lot}}) {
            EXPECT_EQ(fields[field], NormalizeNumber(typed, ","));
        }
        EXPECT_EQ(fields[Field::target3], *row.target ? NormalizeNumber(row.target, ",") : "");
        expectShown("192", "-997,44");
        expectReward("1879,68", "1,8845");
        EXPECT_EQ(calc.Reward(), 18796800);
        EXPECT_EQ(calc.Ratio(), 18845);
        EXPECT_FALSE(fields.rewardColor);
        EXPECT_EQ(calc.Quantity(), 1920000);
        EXPECT_EQ(calc.Loss(), -9974400);
        EXPECT_EQ(calc.RiskSide(), PositionSide::Long);
        EXPECT_FALSE(fields.lossColor);
        EXPECT_FALSE(fields.lossNote);
    }
}

// Without commission, entry 2^65 - 2 and a stop one step below it: five shares
// at either price round to the same product, so the loss of the count found
// within a risk of 0 is zero, and the ratio is a division by zero. The last
// position, 200 shares of 5 within 1000 bringing 10 each, stays.
TEST_F(PositionSizeTest, ZeroLossEndsInADivisionByZero) {
    calc.SelectOwnTariff({0, 0});
    type("100", "95", "1000", "1", "110");
    calc.calc3_buttonClick(fields);
    expectShown("200", "-1000");
    expectReward("2000", "2");
    type("36893488147419103230", "36893488147419103228", "0", "5", "368934881474191032300");
    EXPECT_THROW(calc.calc3_buttonClick(fields), EZeroDivide);
    expectShown("200", "-1000");
    expectReward("2000", "2");
    EXPECT_EQ(calc.Ratio(), 20000);
}

TEST(PositionSizeErrors, MessagesInTheErrorBoxEndWithAPeriod) {
    EXPECT_EQ(ErrorBoxText(EInvalidLot().message()), kLotMessage + ".");
    EXPECT_EQ(ErrorBoxText(EStopAtEntry().message()), kStopMessage + ".");
    EXPECT_EQ(ErrorBoxText(ETargetSide().message()), kTargetMessage + ".");
    EXPECT_EQ(ETargetSide().kind(), "ETargetSide");
}

}  // namespace
}  // namespace velmora
