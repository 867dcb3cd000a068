#pragma once
// The 80-bit extended format computed with integers, for machines without an
// x87 unit: the same values, the same rounding (to nearest, ties to even, once
// per operation, subnormals down to 2^-16445) and the same trapped faults.
//
// A SoftExtended holds the x87 bit pattern itself. soft::Add, Sub, Mul and Div
// throw EInvalidOp, EZeroDivide or EOverflow where the x87 unit traps; the
// operators give the masked results instead (infinity, the default NaN), as
// the x87 unit does with its faults masked. Nothing here reads or changes the
// floating-point environment.
// Example: soft::Div(1.0L, 3.0L).Bits() == ExtendedBits{0x3FFD, 0xAAAAAAAAAAAAAAAB}

#include <bit>
#include <cfloat>
#include <compare>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace velmora {

// An extended number's pattern: the sign in bit 15 above the biased exponent,
// and the significand with its explicit leading bit, as the x87 unit stores it.
struct ExtendedBits {
    std::uint16_t signExponent;
    std::uint64_t significand;
    friend bool operator==(const ExtendedBits&, const ExtendedBits&) = default;
};

namespace soft_detail {

__extension__ typedef unsigned __int128 U128;

// The faults an operation met, as the x87 status word would hold them.
enum Fault : unsigned { kInvalid = 1, kZeroDivide = 2, kOverflow = 4 };

inline constexpr int kBias = 16383;
inline constexpr std::uint16_t kMaxExponent = 0x7FFF;
inline constexpr std::uint64_t kLeadBit = 1ULL << 63;

constexpr ExtendedBits Infinity(bool negative) {
    return {static_cast<std::uint16_t>(negative ? 0xFFFF : 0x7FFF), kLeadBit};
}

// The x87 unit's answer to an invalid operation: the negative quiet NaN.
constexpr ExtendedBits DefaultNaN() {
    return {0xFFFF, 0xC000000000000000ULL};
}

constexpr int CountLeadingZeros(U128 m) {
    const auto high = static_cast<std::uint64_t>(m >> 64);
    return high != 0 ? std::countl_zero(high)
                     : 64 + std::countl_zero(static_cast<std::uint64_t>(m));
}

// The extended number nearest to m * 2^exponent (m != 0), ties to even, with
// subnormal results rounded at their own precision. Bit 0 of m may stand for
// any non-zero bits below it (a sticky bit), provided the rounding place lies
// above it: every caller keeps at least two bits more than the 64 it needs.
constexpr ExtendedBits RoundAndPack(bool negative, int exponent, U128 m, unsigned& faults) {
    const int shift = CountLeadingZeros(m);
    m <<= shift;
    // m now has its top bit at 127: the value lies in [2^e, 2^(e+1)).
    const int biased = 127 + exponent - shift + kBias;
    const std::uint16_t sign = negative ? 0x8000 : 0;
    if (biased >= 1) {
        auto significand = static_cast<std::uint64_t>(m >> 64);
        const auto rest = static_cast<std::uint64_t>(m);
        int field = biased;
        if (rest > kLeadBit || (rest == kLeadBit && (significand & 1) != 0)) {
            if (++significand == 0) {
                significand = kLeadBit;
                ++field;
            }
        }
        if (field >= kMaxExponent) {
            faults |= kOverflow;
            return Infinity(negative);
        }
        return {static_cast<std::uint16_t>(sign | field), significand};
    }
    // Subnormal: the significand keeps 1 - biased fewer bits.
    const long dropped = 64L + 1 - biased;
    std::uint64_t significand = 0;
    bool half = false;
    bool below = true;
    if (dropped == 128) {
        half = true;
        below = (m << 1) != 0;
    } else if (dropped < 128) {
        significand = static_cast<std::uint64_t>(m >> dropped);
        half = ((m >> (dropped - 1)) & 1) != 0;
        below = (m & ((U128{1} << (dropped - 1)) - 1)) != 0;
    }
    if (half && (below || (significand & 1) != 0)) ++significand;
    // Rounding up to the smallest normal gives it its exponent field of 1.
    const std::uint16_t field = (significand & kLeadBit) != 0 ? 1 : 0;
    return {static_cast<std::uint16_t>(sign | field), significand};
}

constexpr ExtendedBits FromDouble(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const auto field = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((1ULL << 52) - 1);
    const std::uint16_t sign = negative ? 0x8000 : 0;
    if (field == 0x7FF) {
        return {static_cast<std::uint16_t>(sign | kMaxExponent), kLeadBit | (fraction << 11)};
    }
    if (field == 0) {
        if (fraction == 0) return {sign, 0};
        unsigned faults = 0;
        return RoundAndPack(negative, -1074, fraction, faults);
    }
    return {static_cast<std::uint16_t>(sign | (field - 1023 + kBias)), kLeadBit | (fraction << 11)};
}

static_assert(LDBL_MANT_DIG == 53 || LDBL_MANT_DIG == 64 ||
                  (LDBL_MANT_DIG == 113 && sizeof(long double) == 16),
              "no conversion from this long double format");

// Exact for the x87 format and for binary128, the long double of arm64;
// rounded to nearest from a wider significand.
constexpr ExtendedBits FromLongDouble(long double value) {
    if constexpr (LDBL_MANT_DIG == 53) {
        return FromDouble(static_cast<double>(value));
    } else if constexpr (LDBL_MANT_DIG == 113 && sizeof(long double) == 16) {
        const auto bits = std::bit_cast<U128>(value);
        const bool negative = (bits >> 127) != 0;
        const auto field = static_cast<int>((bits >> 112) & 0x7FFF);
        const U128 fraction = bits & ((U128{1} << 112) - 1);
        if (field == 0x7FFF) {
            return {static_cast<std::uint16_t>((negative ? 0x8000 : 0) | kMaxExponent),
                    kLeadBit | static_cast<std::uint64_t>(fraction >> 49)};
        }
        if (field == 0 && fraction == 0)
            return {static_cast<std::uint16_t>(negative ? 0x8000 : 0), 0};
        const U128 m = field == 0 ? fraction : fraction | (U128{1} << 112);
        unsigned faults = 0;
        return RoundAndPack(negative, (field == 0 ? 1 : field) - kBias - 112, m, faults);
    } else {
        if (!std::is_constant_evaluated()) {
            unsigned char bytes[sizeof(long double)];
            std::memcpy(bytes, &value, sizeof bytes);
            ExtendedBits bits{};
            std::memcpy(&bits.significand, bytes, 8);
            std::memcpy(&bits.signExponent, bytes + 8, 2);
            return bits;
        }
        // A constant: normalise by exact scalings by powers of two.
        if (value != value) return DefaultNaN();
        // A zero's sign survives the conversion to double, whose bits a constant may read.
        const bool negative =
            value == 0 ? (std::bit_cast<std::uint64_t>(static_cast<double>(value)) >> 63) != 0
                       : value < 0;
        long double a = negative ? -value : value;
        if (a == 0) return {static_cast<std::uint16_t>(negative ? 0x8000 : 0), 0};
        if (a > LDBL_MAX) return Infinity(negative);
        int exponent = 0;
        while (a >= 0x1p64L) a *= 0x1p-64L, exponent += 64;
        while (a >= 2) a *= 0.5L, ++exponent;
        while (a < 0x1p-64L) a *= 0x1p64L, exponent -= 64;
        while (a < 1) a *= 2, --exponent;
        unsigned faults = 0;
        return RoundAndPack(negative, exponent - 63, static_cast<U128>(a * 0x1p63L), faults);
    }
}

constexpr ExtendedBits FromInteger(bool negative, std::uint64_t magnitude) {
    if (magnitude == 0) return {0, 0};
    unsigned faults = 0;
    return RoundAndPack(negative, 0, magnitude, faults);
}

}  // namespace soft_detail

class SoftExtended {
  public:
    constexpr SoftExtended() = default;
    // Literals and the commission rate come in exactly: every double and every
    // x87 or binary128 long double of the extended range is an extended number.
    constexpr SoftExtended(long double value) : m_bits(soft_detail::FromLongDouble(value)) {}
    constexpr SoftExtended(double value) : m_bits(soft_detail::FromDouble(value)) {}
    // Exact up to 64 bits.
    template <std::integral Integer>
    constexpr explicit SoftExtended(Integer value) : m_bits(FromIntegral(value)) {}

    static constexpr SoftExtended FromBits(ExtendedBits bits) {
        SoftExtended x;
        x.m_bits = bits;
        return x;
    }
    constexpr ExtendedBits Bits() const { return m_bits; }

    // Exact where long double is the x87 format or binary128.
    explicit operator long double() const;
    // Toward zero, as a cast from a floating type; the value must fit.
    explicit operator std::int64_t() const;
    explicit operator std::uint64_t() const;

    constexpr SoftExtended operator-() const {
        return FromBits(
            {static_cast<std::uint16_t>(m_bits.signExponent ^ 0x8000), m_bits.significand});
    }

    friend bool operator==(SoftExtended a, SoftExtended b);
    friend std::partial_ordering operator<=>(SoftExtended a, SoftExtended b);

    // Unchecked: a fault gives its masked result and is not reported.
    friend SoftExtended operator+(SoftExtended a, SoftExtended b);
    friend SoftExtended operator-(SoftExtended a, SoftExtended b);
    friend SoftExtended operator*(SoftExtended a, SoftExtended b);
    friend SoftExtended operator/(SoftExtended a, SoftExtended b);

  private:
    template <std::integral Integer>
    static constexpr ExtendedBits FromIntegral(Integer value) {
        const auto magnitude = static_cast<std::uint64_t>(value);
        if constexpr (std::is_signed_v<Integer>) {
            if (value < 0) return soft_detail::FromInteger(true, 0 - magnitude);
        }
        return soft_detail::FromInteger(false, magnitude);
    }

    ExtendedBits m_bits{0, 0};
};

namespace soft {

// The checked operations, as the x87 path's Add, Sub, Mul and Div.
SoftExtended Add(SoftExtended a, SoftExtended b);
SoftExtended Sub(SoftExtended a, SoftExtended b);
SoftExtended Mul(SoftExtended a, SoftExtended b);
SoftExtended Div(SoftExtended a, SoftExtended b);

// The operations with their faults reported in `faults` (soft_detail::Fault
// bits, or-ed in) instead of thrown; the result is the masked one.
SoftExtended Add(SoftExtended a, SoftExtended b, unsigned& faults);
SoftExtended Sub(SoftExtended a, SoftExtended b, unsigned& faults);
SoftExtended Mul(SoftExtended a, SoftExtended b, unsigned& faults);
SoftExtended Div(SoftExtended a, SoftExtended b, unsigned& faults);

SoftExtended ScaleByPowerOfTen(SoftExtended value, int n);
bool ComposeDecimal(std::string_view integerDigits, std::string_view fractionDigits, int n,
                    SoftExtended& value);

// std::rint under round to nearest: the nearest integer, ties to even.
SoftExtended RoundToIntegral(SoftExtended x);
SoftExtended Magnitude(SoftExtended x);
// e with 2^e <= |x| < 2^(e+1), for a finite non-zero x.
int BinaryExponent(SoftExtended x);

}  // namespace soft

}  // namespace velmora
