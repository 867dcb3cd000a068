#pragma once
// How SoftExtended's constructors turn a double, a long double or an integer
// into an extended pattern, and the one rounding step every operation ends
// with. Private to calc/: include calc/SoftExtended.h, whose constexpr
// constructors are why this is a header at all.

#include <bit>
#include <cfloat>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "calc/BitCast.h"
#include "calc/ExtendedBits.h"
#include "calc/Faults.h"

namespace velmora::soft_detail {

__extension__ typedef unsigned __int128 U128;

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
            faults |= fault::kOverflow;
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
    const auto bits = BitCast<std::uint64_t>(value);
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
        const auto bits = BitCast<U128>(value);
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
        const bool negative = value == 0
                                  ? (BitCast<std::uint64_t>(static_cast<double>(value)) >> 63) != 0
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

}  // namespace velmora::soft_detail
