// The portable extended arithmetic against MPFR set up as the 80-bit format
// (64-bit precision, the x87 exponent range, subnormals emulated), and the
// type's conversions and comparisons against written-out patterns. Runs on
// every machine, arm64 included.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "calc/Errors.h"
#include "calc/Extended.h"

namespace velmora {
namespace {

using fault::kInvalid;
using fault::kOverflow;
using fault::kZeroDivide;

// Prints the sign-and-exponent word as four hex digits, a space, and the significand as sixteen,
// so one shows as "3FFF 8000000000000000".
std::string Hex(ExtendedBits bits) {
    char text[40];
    std::snprintf(text, sizeof text, "%04X %016llX", bits.signExponent,
                  static_cast<unsigned long long>(bits.significand));
    return text;
}

// MPFR numbers of 64 bits in the x87 range: the largest is (1 - 2^-64) * 2^16384,
// the smallest subnormal 2^-16445 = 0.5 * 2^-16444.
class Mpfr80 {
  public:
    // MPFR's exponent range is global, so the old bounds are saved here and put back by the
    // destructor. In MPFR's convention the significand lies in [0.5, 1), which makes 16384 the top
    // and -16444 the smallest normal.
    Mpfr80() {
        m_emin = mpfr_get_emin();
        m_emax = mpfr_get_emax();
        mpfr_set_emin(-16444);
        mpfr_set_emax(16384);
        mpfr_inits2(64, m_x, m_y, m_r, static_cast<mpfr_ptr>(nullptr));
        mpz_init(m_z);
    }
    ~Mpfr80() {
        mpfr_clears(m_x, m_y, m_r, static_cast<mpfr_ptr>(nullptr));
        mpz_clear(m_z);
        mpfr_set_emin(m_emin);
        mpfr_set_emax(m_emax);
    }
    Mpfr80(const Mpfr80&) = delete;
    Mpfr80& operator=(const Mpfr80&) = delete;

    using Operation = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

    // The correctly rounded result of a finite pair and the trapped faults it raises.
    ExtendedBits apply(Operation op, ExtendedBits a, ExtendedBits b, unsigned& faults) {
        set(m_x, a);
        set(m_y, b);
        // Clearing the flags first means only this one operation's flags are read below.
        mpfr_clear_flags();
        const int inexact = op(m_r, m_x, m_y, MPFR_RNDN);
        // Passing the ternary value lets subnormalize round a result below 2^-16382 to its shorter
        // subnormal width, without rounding twice.
        mpfr_subnormalize(m_r, inexact, MPFR_RNDN);
        // Only invalid, divide by zero and overflow are reported; underflow and inexact are left
        // out.
        faults = 0;
        if (mpfr_nanflag_p()) faults |= kInvalid;
        if (mpfr_divby0_p()) faults |= kZeroDivide;
        if (mpfr_overflow_p()) faults |= kOverflow;
        return get(m_r);
    }

  private:
    // The value is the significand as an integer times 2^(field - 16383 - 63), exact at 64 bits.
    // Field 0 counts as 1 because subnormals share the smallest normal exponent. {0x3FFF,
    // 0x8000000000000000} gives 2^63 * 2^-63 = 1. Field 0x7FFF is not handled, so inputs must be
    // finite.
    static void set(mpfr_ptr x, ExtendedBits bits) {
        const int field = bits.signExponent & 0x7FFF;
        mpfr_set_ui_2exp(x, bits.significand, (field == 0 ? 1 : field) - 16383 - 63, MPFR_RNDN);
        if (bits.signExponent & 0x8000) mpfr_neg(x, x, MPFR_RNDN);
    }

    ExtendedBits get(mpfr_srcptr x) {
        const std::uint16_t sign = mpfr_signbit(x) ? 0x8000 : 0;
        if (mpfr_nan_p(x)) return {0xFFFF, 0xC000000000000000ULL};
        if (mpfr_inf_p(x)) return {static_cast<std::uint16_t>(sign | 0x7FFF), 1ULL << 63};
        if (mpfr_zero_p(x)) return {sign, 0};
        // x = m * 2^e with integer m. Shifting |m| up to 64 bits puts its top bit at bit 63. For
        // 1, m = 2^63 and e = -63, so the field is -63 + 64 - 1 + 16383 = 0x3FFF.
        const long e = mpfr_get_z_2exp(m_z, x);
        mpz_abs(m_z, m_z);
        const auto width = static_cast<long>(mpz_sizeinbase(m_z, 2));
        mpz_mul_2exp(m_z, m_z, static_cast<mp_bitcnt_t>(64 - width));
        std::uint64_t significand = mpz_get_ui(m_z);
        const long field = e + width - 1 + 16383;
        if (field >= 1) return {static_cast<std::uint16_t>(sign | field), significand};
        // A field below 1 is a subnormal, stored with field 0. The shift drops only zero bits,
        // since subnormalize already rounded the value. For 2^-16445, e = -16508 gives a field of
        // -62, so the significand is shifted right by 63 to 1.
        significand >>= 1 - field;
        return {sign, significand};
    }

    mpfr_exp_t m_emin;
    mpfr_exp_t m_emax;
    mpfr_t m_x;
    mpfr_t m_y;
    mpfr_t m_r;
    mpz_t m_z;
};

// Picks one of eight cases: zero, a subnormal (the integer bit shifted away), exponents next to
// overflow, the three smallest normal exponents, exponents within 40 of 1, and in three cases any
// normal exponent. Field 0x7FFF never comes out, so Mpfr80::set always gets finite input.
ExtendedBits RandomFinite(std::mt19937_64& random) {
    const auto sign = static_cast<std::uint16_t>(random() % 2 ? 0x8000 : 0);
    const std::uint64_t significand = random() | (1ULL << 63);
    switch (random() % 8) {
        case 0:
            return {sign, 0};
        case 1:
            return {sign, significand >> (1 + random() % 63)};
        case 2:
            return {static_cast<std::uint16_t>(sign | (0x7FFE - random() % 3)), significand};
        case 3:
            return {static_cast<std::uint16_t>(sign | (1 + random() % 3)), significand};
        case 4:
            return {static_cast<std::uint16_t>(sign | (0x3FFF - 40 + random() % 80)), significand};
        default:
            return {static_cast<std::uint16_t>(sign | (1 + random() % 0x7FFE)), significand};
    }
}

TEST(SoftExtendedOracle, EachOperationIsRoundedOnceWithTheTrappedFaults) {
    struct Case {
        const char* name;
        Mpfr80::Operation oracle;
        SoftExtended (*portable)(SoftExtended, SoftExtended, unsigned&);
    };
    const Case cases[] = {
        {"Add", mpfr_add, soft::Add},
        {"Sub", mpfr_sub, soft::Sub},
        {"Mul", mpfr_mul, soft::Mul},
        {"Div", mpfr_div, soft::Div},
    };
    Mpfr80 oracle;
    std::mt19937_64 random(12);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        long mismatches = 0;
        for (int i = 0; i < 100000; ++i) {
            const ExtendedBits a = RandomFinite(random);
            ExtendedBits b = RandomFinite(random);
            // Half the pairs near each other's exponent, where cancellation and ties live.
            if (i % 2 == 0 && (b.signExponent & 0x7FFF) != 0) {
                const int near = (a.signExponent & 0x7FFF) + static_cast<int>(random() % 140) - 70;
                b.signExponent = static_cast<std::uint16_t>((b.signExponent & 0x8000) |
                                                            std::clamp(near, 1, 0x7FFE));
            }
            unsigned expectedFaults = 0;
            const ExtendedBits expected = oracle.apply(c.oracle, a, b, expectedFaults);
            unsigned faults = 0;
            const ExtendedBits result =
                c.portable(SoftExtended::FromBits(a), SoftExtended::FromBits(b), faults).Bits();
            // An invalid result is the default NaN on both sides by construction.
            if (result == expected && faults == expectedFaults) continue;
            // Every mismatch is counted, but only the first twenty are printed.
            if (++mismatches <= 20) {
                ADD_FAILURE() << c.name << "(" << Hex(a) << ", " << Hex(b) << "): MPFR "
                              << Hex(expected) << " faults " << expectedFaults << ", portable "
                              << Hex(result) << " faults " << faults;
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
}

TEST(SoftExtended, CheckedOperationsThrowTheTrappedFault) {
    const SoftExtended largest = SoftExtended::FromBits({0x7FFE, ~0ULL});
    EXPECT_THROW(soft::Div(1.0L, 0.0L), EZeroDivide);
    // Zero over zero is invalid, not a division by zero.
    EXPECT_THROW(soft::Div(-0.0L, 0.0L), EInvalidOp);
    EXPECT_THROW(soft::Mul(largest, 2.0L), EOverflow);
    EXPECT_THROW(soft::Sub(-largest, largest), EOverflow);
    // Underflow to zero and to a subnormal is silent.
    const SoftExtended tiny = SoftExtended::FromBits({0x0001, 1ULL << 63});
    // tiny is 2^-16382, the smallest normal, so its square underflows all the way to +0.
    // Quartering it gives 2^-16384 = 2^61 * 2^-16445, a subnormal with significand 1 << 61.
    EXPECT_EQ(soft::Mul(tiny, tiny).Bits(), (ExtendedBits{0, 0}));
    EXPECT_EQ(soft::Div(tiny, 4.0L).Bits(), (ExtendedBits{0, 1ULL << 61}));
}

TEST(SoftExtended, ConversionsInAreExact) {
    struct Case {
        const char* name;
        SoftExtended value;
        ExtendedBits expected;
    };
    // A subnormal double is normal here: 2^-1074 takes field 16383 - 1074 = 0x3BCD. The largest
    // int64, 2^63 - 1, is exact as 0xFFFFFFFFFFFFFFFE * 2^-1 under field 0x403D.
    const Case cases[] = {
        {"one", 1.0L, {0x3FFF, 0x8000000000000000}},
        {"minus ten thousand", -10000.0L, {0xC00C, 0x9C40000000000000}},
        {"negative zero", -0.0L, {0x8000, 0}},
        // The double nearest 0.001 is 0x3F50624DD2F1A9FC.
        {"the commission rate 0.001", 0.001, {0x3FF5, 0x83126E978D4FE000}},
        {"a subnormal double, 2^-1074",
         std::numeric_limits<double>::denorm_min(),
         {0x3BCD, 0x8000000000000000}},
        {"the largest int64",
         SoftExtended(std::numeric_limits<std::int64_t>::max()),
         {0x403D, 0xFFFFFFFFFFFFFFFE}},
        {"the smallest int64",
         SoftExtended(std::numeric_limits<std::int64_t>::min()),
         {0xC03E, 0x8000000000000000}},
        {"a digit", SoftExtended(7), {0x4001, 0xE000000000000000}},
        {"the largest value", 0xFFFFFFFFFFFFFFFFp+16320L, {0x7FFE, 0xFFFFFFFFFFFFFFFF}},
        {"the smallest subnormal", 0x1p-16445L, {0x0000, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.Bits(), c.expected) << Hex(c.value.Bits());
        // And back out as a long double, exactly where it is x87 or binary128.
        if (LDBL_MANT_DIG >= 64) {
            // The value goes out to long double and back, checked only where long double has at
            // least 64 significand bits and so loses nothing.
            EXPECT_EQ(SoftExtended(static_cast<long double>(c.value)).Bits(), c.expected);
        }
    }
}

// Constants are converted by another route than values at run time.
static_assert(SoftExtended(-0.0L).Bits() == ExtendedBits{0x8000, 0});
static_assert(SoftExtended(-10000.0L).Bits() == ExtendedBits{0xC00C, 0x9C40000000000000});
static_assert(SoftExtended(0x1p-16445L).Bits() == ExtendedBits{0x0000, 1});
// 2^-16382 is the smallest normal, with field 1, next to the smallest subnormal with field 0 above
// it.
static_assert(SoftExtended(0x1p-16382L).Bits() == ExtendedBits{0x0001, 0x8000000000000000});
static_assert(SoftExtended(0xFFFFFFFFFFFFFFFFp+16320L).Bits() == ExtendedBits{0x7FFE, ~0ULL});
static_assert(SoftExtended(0.001).Bits() == ExtendedBits{0x3FF5, 0x83126E978D4FE000});

TEST(SoftExtended, ComparesAsNumbers) {
    const SoftExtended nan = SoftExtended::FromBits({0xFFFF, 0xC000000000000000});
    const SoftExtended subnormal = SoftExtended::FromBits({0x0000, 5});
    EXPECT_TRUE(SoftExtended(0.0L) == SoftExtended(-0.0L));
    EXPECT_FALSE(nan == nan);
    EXPECT_FALSE(nan < 1.0L || nan > 1.0L || nan <= nan);
    EXPECT_TRUE(-2.0L < SoftExtended(-1.0L));
    // A negated subnormal sits between -1 and 0.
    EXPECT_TRUE(SoftExtended(-1.0L) < -subnormal);
    EXPECT_TRUE(-subnormal < SoftExtended(0.0L));
    // Subnormal 5 ranks below 2^63 * 2^-16445, the smallest normal, so comparison crosses the
    // field-0 boundary.
    EXPECT_TRUE(subnormal < 0x8000000000000000p-16445L);
    EXPECT_TRUE(SoftExtended(1.0L) < 1.0L + 0x1p-63L);
    // The largest finite value ranks below infinity, field 0x7FFF with only the integer bit set.
    EXPECT_TRUE(SoftExtended::FromBits({0x7FFE, ~0ULL}) <
                SoftExtended::FromBits({0x7FFF, 1ULL << 63}));
}

TEST(SoftExtended, RoundsToIntegralTiesToEvenAndConvertsTowardZero) {
    struct Case {
        long double value;
        long double rounded;
        std::int64_t truncated;
    };
    // Each row gives the input, its ties-to-even integral value, and its truncation toward zero.
    // 2^63 - 0.5 is a tie between odd 2^63 - 1 and even 2^63, so it rounds to 2^63 but truncates
    // to 2^63 - 1.
    const Case cases[] = {
        {2.5L, 2.0L, 2},
        {3.5L, 4.0L, 3},
        {-2.5L, -2.0L, -2},
        {0.5L, 0.0L, 0},
        {0.75L, 1.0L, 0},
        {-0.25L, -0.0L, 0},
        {0x1p-16445L, 0.0L, 0},
        {0xFFFFFFFFFFFFFFFFp-1L, 0x8000000000000000p0L, 0x7FFFFFFFFFFFFFFF},
        {-0x8000000000000000p0L, -0x8000000000000000p0L, std::numeric_limits<std::int64_t>::min()},
        {123456789.5L, 123456790.0L, 123456789},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.value));
        const SoftExtended rounded = soft::RoundToIntegral(c.value);
        EXPECT_EQ(rounded.Bits(), SoftExtended(c.rounded).Bits());
        EXPECT_EQ(static_cast<std::int64_t>(SoftExtended(c.value)), c.truncated);
    }
    // 10 is 1.25 * 2^3. The smallest subnormal reports -16445, the weight of its one bit, not its
    // field.
    EXPECT_EQ(soft::BinaryExponent(10.0L), 3);
    EXPECT_EQ(soft::BinaryExponent(0x1p-16445L), -16445);
    EXPECT_EQ(static_cast<std::uint64_t>(SoftExtended(1e18L)), 1000000000000000000ULL);
}

TEST(ExtendedBits, RoundTripOnThisMachinesPath) {
    for (const ExtendedBits bits :
         {ExtendedBits{0x3FFF, 0x8000000000000000}, ExtendedBits{0xBFFD, 0xAAAAAAAAAAAAAAAB},
          ExtendedBits{0x0000, 0x0000000000000001}, ExtendedBits{0x7FFE, 0xFFFFFFFFFFFFFFFF}}) {
        SCOPED_TRACE(Hex(bits));
        EXPECT_EQ(ToBits(FromBits(bits)), bits);
    }
    // 1/3 is 0xAAAA...AA then a 1 bit beyond, so the last digit rounds up to B. -2/3 has the same
    // significand, with the exponent one higher and the sign set.
    EXPECT_EQ(ToBits(Div(1.0L, 3.0L)), (ExtendedBits{0x3FFD, 0xAAAAAAAAAAAAAAAB}));
    EXPECT_EQ(ToBits(Div(-2.0L, 3.0L)), (ExtendedBits{0xBFFE, 0xAAAAAAAAAAAAAAAB}));
}

}  // namespace
}  // namespace velmora
