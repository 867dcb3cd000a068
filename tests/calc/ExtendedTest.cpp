/*
 * Checks the checked extended operations from the outside. Invalid operation, division by zero and
 * overflow each end in their own exception, while underflow and denormal results pass without one.
 * After a fault none of the three trapped flags stays raised, and flags left up by earlier code
 * are not taken for a fault of the next operation. Rounding is held to nearest-even at 64
 * significand bits. ScaleByPowerOfTen and ComposeDecimal are held to zero on underflow and to
 * rejection only on overflow.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>

#include "calc/Errors.h"
#include "calc/Extended.h"

namespace velmora {
namespace {

// The flags that become exceptions; underflow and inexact are left out, which is why the underflow
// test expects no error.
constexpr int kTrapped = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// 0x7FFE FFFFFFFFFFFFFFFF, about 1.19e4932: the largest finite extended number.
constexpr Extended kMaxExtended = 0xFFFFFFFFFFFFFFFFp+16320L;
// 0x0001 8000000000000000, about 3.36e-4932: the smallest normal one.
constexpr Extended kMinNormal = 0x8000000000000000p-16445L;

TEST(CheckedArithmetic, FaultsEndTheOperationWithTheirError) {
    EXPECT_THROW(Div(1.0L, 0.0L), EZeroDivide);
    EXPECT_THROW(Div(-7.5L, 0.0L), EZeroDivide);
    EXPECT_THROW(Div(0.0L, 0.0L), EInvalidOp);
    EXPECT_THROW(Mul(kMaxExtended, 2.0L), EOverflow);
    EXPECT_THROW(Add(kMaxExtended, kMaxExtended), EOverflow);
    EXPECT_THROW(Sub(-kMaxExtended, kMaxExtended), EOverflow);
    EXPECT_THROW(Div(kMaxExtended, 0.5L), EOverflow);
}

TEST(CheckedArithmetic, NoFlagSurvivesAFault) {
    const auto expectCleanAfter = [](auto fault) {
        EXPECT_ANY_THROW(fault());
        EXPECT_EQ(std::fetestexcept(kTrapped), 0);
        EXPECT_EQ(Div(10.0L, 4.0L), 2.5L);
        EXPECT_EQ(Mul(3.0L, 5.0L), 15.0L);
    };
    expectCleanAfter([] { return Div(1.0L, 0.0L); });
    expectCleanAfter([] { return Div(0.0L, 0.0L); });
    expectCleanAfter([] { return Mul(kMaxExtended, 10.0L); });
}

TEST(CheckedArithmetic, AFlagLeftByOtherCodeIsNotBlamedOnTheNextOperation) {
    std::feraiseexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID);
    EXPECT_EQ(Add(1.0L, 2.0L), 3.0L);
    EXPECT_EQ(Div(1.0L, 4.0L), 0.25L);
    std::feclearexcept(FE_ALL_EXCEPT);
}

TEST(CheckedArithmetic, UnderflowAndDenormalsPassSilently) {
    EXPECT_EQ(Mul(kMinNormal, kMinNormal), 0.0L);
    const Extended denormal = Div(kMinNormal, 4.0L);
    EXPECT_GT(denormal, 0.0L);
    EXPECT_EQ(std::fpclassify(static_cast<long double>(denormal)), FP_SUBNORMAL);
    EXPECT_EQ(Mul(denormal, 4.0L), kMinNormal);
}

TEST(CheckedArithmetic, RoundsToNearestTiesToEvenAt64Bits) {
    // 1 + 2^-64 is halfway between 1 and its successor 1 + 2^-63: even wins.
    EXPECT_EQ(Add(1.0L, 0x1p-64L), 1.0L);
    // 1 + 2^-63 has an odd last bit, so its tie with 1 + 2^-62 goes up to the even neighbour.
    EXPECT_EQ(Add(1.0L + 0x1p-63L, 0x1p-64L), 1.0L + 0x1p-62L);
    EXPECT_EQ(Add(1.0L, 0x1p-63L), 1.0L + 0x1p-63L);
    // 1/3 rounded to 64 bits: 0x3FFD AAAAAAAAAAAAAAAB.
    EXPECT_EQ(Div(1.0L, 3.0L), 0xAAAAAAAAAAAAAAABp-65L);
}

TEST(ScaleByPowerOfTen, FollowsTheThreeStepScaling) {
    EXPECT_EQ(ScaleByPowerOfTen(5.0L, -4), 5.0L / 10000.0L);
    EXPECT_EQ(ScaleByPowerOfTen(1.0L, 27), 1e27L);
    EXPECT_EQ(ScaleByPowerOfTen(3.0L, 0), 3.0L);
    EXPECT_EQ(ScaleByPowerOfTen(1.0L, -5120), 0.0L);
    EXPECT_EQ(ScaleByPowerOfTen(1e300L, -6000), 0.0L);
}

TEST(ComposeDecimal, RejectsOverflowOnlyAndLeavesNoFlag) {
    Extended value = -1.0L;
    EXPECT_TRUE(ComposeDecimal("12", "5", -1, value));
    EXPECT_EQ(value, 12.5L);
    // 0.1 × 10^-5000 lies below the smallest subnormal, about 3.6e-4951, yet it is accepted:
    // underflow is not a rejection.
    EXPECT_TRUE(ComposeDecimal("", "1", -5000, value));
    EXPECT_GE(value, 0.0L);
    EXPECT_LT(value, kMinNormal);
    // 1e4933 is above the largest finite value, about 1.19e4932, as are the 5000 nines below.
    EXPECT_FALSE(ComposeDecimal("1", "", 4933, value));
    EXPECT_EQ(std::fetestexcept(kTrapped), 0);
    EXPECT_FALSE(ComposeDecimal(std::string(5000, '9'), "", 0, value));
    EXPECT_EQ(std::fetestexcept(kTrapped), 0);
}

}  // namespace
}  // namespace velmora
