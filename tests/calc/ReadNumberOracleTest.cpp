// ReadNumber against MPFR at 64-bit precision, round to nearest even.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <random>
#include <string>

#include "calc/Extended.h"
#include "calc/NumberText.h"

namespace velmora {
namespace {

// Holds one MPFR variable at 64-bit precision, the significand width of the x87 extended format.
// Both methods overwrite it. Copying is deleted because the destructor clears that one variable,
// so a copy would clear it twice.
class Mpfr64 {
  public:
    Mpfr64() { mpfr_init2(m_value, 64); }
    ~Mpfr64() { mpfr_clear(m_value); }
    Mpfr64(const Mpfr64&) = delete;
    Mpfr64& operator=(const Mpfr64&) = delete;
    // The nearest 64-bit-significand number to the exact decimal text.
    long double nearest(const std::string& text) {
        // The decimal text is rounded once, to nearest even, into 64 bits. Handing that back as a
        // long double adds no second rounding only where long double holds at least 64 significand
        // bits.
        mpfr_set_str(m_value, text.c_str(), 10, MPFR_RNDN);
        return mpfr_get_ld(m_value, MPFR_RNDN);
    }
    long double powerOfTen(int n) {
        // 10^n is rounded once to 64 bits; n goes through unsigned long, so only non-negative n
        // are meant.
        mpfr_ui_pow_ui(m_value, 10, static_cast<unsigned long>(n), MPFR_RNDN);
        return mpfr_get_ld(m_value, MPFR_RNDN);
    }

  private:
    mpfr_t m_value;
};

std::string RandomDigits(std::mt19937_64& random, std::size_t count) {
    std::string digits;
    for (std::size_t i = 0; i < count; ++i) digits += static_cast<char>('0' + random() % 10);
    return digits;
}

TEST(ReadNumberOracle, TextsWithin19SignificantDigitsReadAsTheNearestExtended) {
    std::mt19937_64 random(7);
    Mpfr64 oracle;
    for (int i = 0; i < 100000; ++i) {
        // Leading zeros do not count; at most 19 digits after them, at most 27 fraction digits.
        const std::size_t leadingZeros = random() % 4;
        const std::size_t significant = 1 + random() % 19;
        std::string digits = std::string(leadingZeros, '0') + RandomDigits(random, significant);
        // A zero at the first significant place becomes 1, so the text has exactly leadingZeros
        // zeros and then significant digits.
        if (digits[leadingZeros] == '0') digits[leadingZeros] = '1';
        const std::size_t maxFraction = std::min<std::size_t>(27, digits.size());
        const std::size_t fraction = random() % (maxFraction + 1);
        // The split may take every digit as fraction: "00123" with a fraction of 5 gives an empty
        // integer part and the fraction "00123".
        const std::string intPart = digits.substr(0, digits.size() - fraction);
        const std::string fracPart = digits.substr(digits.size() - fraction);
        const std::string typed = intPart + "," + fracPart;
        // MPFR gets a well-formed decimal: an empty integer part becomes "0" and a trailing "0"
        // follows the point, so "123" with no fraction is passed as "123.0".
        const std::string exact = (intPart.empty() ? "0" : intPart) + "." + fracPart + "0";
        ASSERT_EQ(ReadNumber(typed, ","), oracle.nearest(exact)) << typed;
        ASSERT_EQ(ReadNumber(intPart + "." + fracPart, "."), oracle.nearest(exact)) << typed;
    }
}

TEST(ReadNumberOracle, IntegersOf19DigitsAndTiesRoundToEven) {
    Mpfr64 oracle;
    // Above 2^64 the spacing is 2: 2^64 + 1 ties down to 2^64, 2^64 + 3 up to 2^64 + 4.
    for (const std::string text :
         {"9999999999999999999", "18446744073709551617", "18446744073709551619",
          "1000000000000000000000000000", "0000000000000000000000001"}) {
        SCOPED_TRACE(text);
        // The list also holds 10^27, which has 28 digits but one significant, and a text of
        // leading zeros that must read as exactly 1.
        EXPECT_EQ(ReadNumber(text, ","), oracle.nearest(text));
    }
}

// The exponents cover the three factors a reading combines: 0 to 31, the multiples of 32 up to
// 480, and the multiples of 512 up to 4608.
TEST(ReadNumberOracle, EveryPowerOfTenFactorIsTheNearestExtended) {
    Mpfr64 oracle;
    for (int n = 0; n < 32; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(ScaleByPowerOfTen(1.0L, n), oracle.powerOfTen(n));
    }
    for (int j = 1; j < 16; ++j) {
        SCOPED_TRACE(32 * j);
        EXPECT_EQ(ScaleByPowerOfTen(1.0L, 32 * j), oracle.powerOfTen(32 * j));
    }
    for (int m = 1; m < 10; ++m) {
        SCOPED_TRACE(512 * m);
        EXPECT_EQ(ScaleByPowerOfTen(1.0L, 512 * m), oracle.powerOfTen(512 * m));
    }
}

}  // namespace
}  // namespace velmora
