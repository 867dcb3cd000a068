// The position-size press: the worked examples by hand, the order of its
// errors and what each one leaves behind.
#include <gtest/gtest.h>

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

// Start-up's tariff 0,09% (rate 0.001 both ways) and "," as separator.
class PositionSizeTest : public ::testing::Test {
  protected:
    PositionSizeTest() {
        calc.SetDecimalSeparator(",");
        calc.N0091Click();
    }
    void type(const std::string& price, const std::string& stop, const std::string& risk,
              const std::string& lot) {
        fields.texts[Field::price3] = price;
        fields.texts[Field::stop3] = stop;
        fields.texts[Field::risk3] = risk;
        fields.texts[Field::lot3] = lot;
    }
    void expectShown(const std::string& volume, const std::string& loss) {
        EXPECT_EQ(fields[Field::volume3], volume);
        EXPECT_EQ(fields[Field::loss3], loss);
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
    EXPECT_EQ(fields[Field::stop3], "95,");
    EXPECT_EQ(fields[Field::risk3], "1,3");
    EXPECT_EQ(fields[Field::lot3], "1");
    // 100,5 * 1,001 - 95 * 0,999 = 5,6955 for the one share.
    expectShown("0", "-5,6955");
}

// 1,003 * 10^9 a lot: 99700 lots within 10^14.
TEST_F(PositionSizeTest, LargestLotIsAccepted) {
    type("2", "1", "100000000000000", "1000000000");
    calc.calc3_buttonClick(fields);
    expectShown("99700000000000", "-99999100000000");
}

// Each row runs after a sized position of 192 shares: the error's kind and
// message, the four inputs cleaned, and the results as they were.
struct ErrorCase {
    const char* name;
    const char* price;
    const char* stop;
    const char* risk;
    const char* lot;
    const std::type_info& kind;
    std::string message;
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
};

TEST_F(PositionSizeTest, ErrorsComeInStepOrderAndLeaveTheLastPosition) {
    for (const ErrorCase& row : kErrors) {
        SCOPED_TRACE(row.name);
        type("100", "95", "1000", "1");
        calc.calc3_buttonClick(fields);
        fields.lossColor.reset();
        fields.lossNote.reset();
        type(row.price, row.stop, row.risk, row.lot);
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
        expectShown("192", "-997,44");
        EXPECT_EQ(calc.Quantity(), 1920000);
        EXPECT_EQ(calc.Loss(), -9974400);
        EXPECT_EQ(calc.RiskSide(), PositionSide::Long);
        EXPECT_FALSE(fields.lossColor);
        EXPECT_FALSE(fields.lossNote);
    }
}

TEST(PositionSizeErrors, MessagesInTheErrorBoxEndWithAPeriod) {
    EXPECT_EQ(ErrorBoxText(EInvalidLot().message()), kLotMessage + ".");
    EXPECT_EQ(ErrorBoxText(EStopAtEntry().message()), kStopMessage + ".");
}

}  // namespace
}  // namespace velmora
