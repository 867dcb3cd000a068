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

#include <compare>
#include <concepts>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "calc/ExtendedBits.h"
// The constexpr constructors convert in every translation unit that uses them.
#include "calc/SoftExtendedPacking.h"

namespace velmora {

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

// The operations with their faults reported in `faults` (fault:: bits, or-ed
// in) instead of thrown; the result is the masked one.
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
