/*
 * Implements 80-bit extended arithmetic with integer operations. Each operation unpacks both bit
 * patterns into a kind, a sign, an exponent and a significand with its leading bit set. It then
 * settles the NaN, infinity and zero cases, and builds a wide exact result, or one trimmed to a
 * sticky bit, that RoundAndPack rounds once. The plain operators drop the fault bits and keep the
 * masked result. The soft:: forms with a `faults` reference or the bits in, and the two-argument
 * soft:: forms throw through Checked. Comparison builds an integer key from the bits, and the
 * conversions, ComposeDecimal and RoundToIntegral reuse Unpack.
 */
#include "calc/SoftExtended.h"

#include <cmath>
#include <utility>

#include "calc/Faults.h"
#include "calc/PowersOfTen.h"

namespace velmora {

using soft_detail::DefaultNaN;
using soft_detail::Infinity;
using soft_detail::kBias;
using soft_detail::kLeadBit;
using soft_detail::kMaxExponent;
using soft_detail::RoundAndPack;
using soft_detail::U128;

namespace {

// Bit 62, just below the explicit leading bit: set in a quiet NaN, clear in a signalling one.
constexpr std::uint64_t kQuietBit = 1ULL << 62;

// A finite non-zero value is significand * 2^exponent with the leading bit set.
struct Unpacked {
    // Only kFinite gives exponent and significand a numeric meaning; for the other kinds exponent
    // is 0 and significand is the raw field.
    enum Kind { kZero, kFinite, kInfinity, kNaN, kUnsupported } kind;
    bool negative;
    int exponent;
    std::uint64_t significand;
};

// Handles the patterns the fast path turns away: field 0 (zeros, subnormals and patterns with the
// leading bit set at field 0), the all-ones field, and unnormals. noinline keeps this code out of
// every inlined Unpack.
[[gnu::noinline]] Unpacked UnpackRare(ExtendedBits bits) {
    Unpacked u{Unpacked::kFinite, (bits.signExponent & 0x8000) != 0, 0, bits.significand};
    const int field = bits.signExponent & kMaxExponent;
    const bool lead = (bits.significand & kLeadBit) != 0;
    if (field == kMaxExponent) {
        // Without the leading bit these are pseudo-infinities and pseudo-NaNs.
        if (!lead)
            u.kind = Unpacked::kUnsupported;
        else
            u.kind = (bits.significand << 1) == 0 ? Unpacked::kInfinity : Unpacked::kNaN;
    } else if (field != 0 && !lead) {
        u.kind = Unpacked::kUnsupported;  // an unnormal, which the x87 unit refuses
    } else if (bits.significand == 0) {
        u.kind = Unpacked::kZero;
    } else {
        // Subnormals are normalised here, so every finite value reaches the arithmetic with its
        // top bit set. Field 0 counts as field 1, its true exponent. Example: significand 1 gives
        // shift 63 and exponent 1 - 16383 - 63 - 63 = -16508, so 2^63 * 2^-16508 = 2^-16445.
        const int shift = std::countl_zero(bits.significand);
        u.significand <<= shift;
        u.exponent = (field == 0 ? 1 : field) - kBias - 63 - shift;
    }
    return u;
}

// Normal numbers, nearly every operand, take the short way.
[[gnu::always_inline]] inline Unpacked Unpack(ExtendedBits bits) {
    const int field = bits.signExponent & kMaxExponent;
    // Value = significand * 2^(field - bias - 63). 1.0 has field 0x3FFF and significand 2^63,
    // giving exponent -63.
    if (field != 0 && field != kMaxExponent && (bits.significand & kLeadBit) != 0) [[likely]] {
        return {Unpacked::kFinite, (bits.signExponent & 0x8000) != 0, field - kBias - 63,
                bits.significand};
    }
    return UnpackRare(bits);
}

ExtendedBits Zero(bool negative) {
    return {static_cast<std::uint16_t>(negative ? 0x8000 : 0), 0};
}

// Keeps the sign, the exponent field and the payload, and only sets the quiet bit.
ExtendedBits Quieted(ExtendedBits nan) {
    return {nan.signExponent, nan.significand | kQuietBit};
}

// The x87 unit's choice among NaN operands: a quiet one over a signalling one,
// else the larger significand; a signalling NaN is an invalid operation.
ExtendedBits PropagateNaN(ExtendedBits a, const Unpacked& x, ExtendedBits b, const Unpacked& y,
                          unsigned& faults) {
    // Unsupported encodings give the default NaN before any payload is compared.
    if (x.kind == Unpacked::kUnsupported || y.kind == Unpacked::kUnsupported) {
        faults |= fault::kInvalid;
        return DefaultNaN();
    }
    const auto signalling = [](ExtendedBits n, const Unpacked& u) {
        return u.kind == Unpacked::kNaN && (n.significand & kQuietBit) == 0;
    };
    if (signalling(a, x) || signalling(b, y)) faults |= fault::kInvalid;
    // At least one operand is a NaN here, so when x is not one, b is, and b is returned quieted.
    if (x.kind != Unpacked::kNaN) return Quieted(b);
    if (y.kind != Unpacked::kNaN) return Quieted(a);
    const bool aQuiet = !signalling(a, x);
    const bool bQuiet = !signalling(b, y);
    // With one quiet and one signalling, the quiet one is returned as it stands.
    if (aQuiet != bQuiet) return aQuiet ? a : b;
    // The quiet bit is forced on both sides, so the payloads compare alike. A full tie goes to the
    // smaller signExponent, which is the positive NaN.
    const std::uint64_t sa = a.significand | kQuietBit;
    const std::uint64_t sb = b.significand | kQuietBit;
    if (sa != sb) return Quieted(sa > sb ? a : b);
    return Quieted(a.signExponent < b.signExponent ? a : b);
}

bool IsSpecial(const Unpacked& u) {
    return u.kind == Unpacked::kNaN || u.kind == Unpacked::kUnsupported;
}

// Adds, or subtracts when `subtract` is set. Subtraction flips y's sign only after the NaN check,
// so the NaN choice sees the operands as given. Infinities of opposite sign, after that flip, are
// invalid.
ExtendedBits AddBits(ExtendedBits a, ExtendedBits b, bool subtract, unsigned& faults) {
    Unpacked x = Unpack(a);
    Unpacked y = Unpack(b);
    if (IsSpecial(x) || IsSpecial(y)) return PropagateNaN(a, x, b, y, faults);
    if (subtract) y.negative = !y.negative;
    if (x.kind == Unpacked::kInfinity) {
        if (y.kind == Unpacked::kInfinity && x.negative != y.negative) {
            faults |= fault::kInvalid;
            return DefaultNaN();
        }
        return Infinity(x.negative);
    }
    if (y.kind == Unpacked::kInfinity) return Infinity(y.negative);
    if (x.kind == Unpacked::kZero && y.kind == Unpacked::kZero) {
        // Round to nearest gives -0 only when both zeros are negative. For example, -0 - (+0) has
        // y flipped to negative, giving -0.
        return Zero(x.negative && y.negative);
    }
    // Adding zero returns a's bits unchanged, so the result is exact.
    if (y.kind == Unpacked::kZero) return a;
    if (x.kind == Unpacked::kZero) {
        // x is zero: the result is b, with its sign flipped when subtracting.
        return {static_cast<std::uint16_t>(b.signExponent ^ (subtract ? 0x8000 : 0)),
                b.significand};
    }
    // x now has the larger magnitude, so larger - smaller cannot go negative and the result takes
    // x's sign.
    if (x.exponent < y.exponent || (x.exponent == y.exponent && x.significand < y.significand)) {
        std::swap(x, y);
    }
    // 62 spare bits below the larger significand: the smaller one loses bits
    // only when it lies that far below, and then one sticky bit stands for them.
    const U128 larger = U128{x.significand} << 62;
    U128 smaller = U128{y.significand} << 62;
    const int distance = x.exponent - y.exponent;
    // A 128-bit shift by 128 or more is undefined, and by then every bit lies below bit 0 anyway,
    // so only the sticky 1 remains.
    if (distance >= 128) {
        smaller = 1;
    } else if (distance > 0) {
        // The bits about to be shifted out are tested first and or-ed into bit 0.
        const bool lost = (smaller & ((U128{1} << distance) - 1)) != 0;
        smaller = (smaller >> distance) | U128{lost};
    }
    // Both significands were shifted up 62, so the exponent is x's minus 62. The sum stays below
    // 2^127, which fits.
    if (x.negative == y.negative)
        return RoundAndPack(x.negative, x.exponent - 62, larger + smaller, faults);
    const U128 difference = larger - smaller;
    // An exact cancellation is +0 when rounding to nearest.
    if (difference == 0) return Zero(false);
    return RoundAndPack(x.negative, x.exponent - 62, difference, faults);
}

// Multiplies. The product of two 64-bit significands is exact in 128 bits, with exponent the sum
// of the two, so RoundAndPack does the only rounding. Infinity times zero is invalid.
ExtendedBits MulBits(ExtendedBits a, ExtendedBits b, unsigned& faults) {
    const Unpacked x = Unpack(a);
    const Unpacked y = Unpack(b);
    if (IsSpecial(x) || IsSpecial(y)) return PropagateNaN(a, x, b, y, faults);
    const bool negative = x.negative != y.negative;
    if (x.kind == Unpacked::kInfinity || y.kind == Unpacked::kInfinity) {
        if (x.kind == Unpacked::kZero || y.kind == Unpacked::kZero) {
            faults |= fault::kInvalid;
            return DefaultNaN();
        }
        return Infinity(negative);
    }
    if (x.kind == Unpacked::kZero || y.kind == Unpacked::kZero) return Zero(negative);
    return RoundAndPack(negative, x.exponent + y.exponent, U128{x.significand} * y.significand,
                        faults);
}

// (high * 2^64) / divisor for a divisor with its top bit set and high below
// it, by two steps of 32-bit digits (long division as Knuth's algorithm D):
// a 128-bit division is a slow library call on some machines and none on others.
std::uint64_t DivideWide(std::uint64_t high, std::uint64_t divisor, std::uint64_t& remainder) {
    constexpr std::uint64_t kBase = 1ULL << 32;
    const std::uint64_t d1 = divisor >> 32;
    const std::uint64_t d0 = divisor & 0xFFFFFFFF;
    // Estimates a 32-bit digit as top / d1, then lowers it while it exceeds a digit or q * d0
    // passes (r << 32). The next dividend digit is always 0 here. Once r reaches 2^32 the test can
    // no longer hold, and r << 32 would wrap, so the loop stops.
    const auto digit = [&](std::uint64_t top) {
        std::uint64_t q = top / d1;
        std::uint64_t r = top - q * d1;
        while (q >= kBase || q * d0 > (r << 32)) {
            --q;
            r += d1;
            if (r >= kBase) break;
        }
        return q;
    };
    const std::uint64_t q1 = digit(high);
    // high << 32 wraps, but the true partial remainder is below the divisor, so the result taken
    // modulo 2^64 is exact. The same holds for the final remainder.
    const std::uint64_t partial = (high << 32) - q1 * divisor;
    const std::uint64_t q0 = digit(partial);
    remainder = (partial << 32) - q0 * divisor;
    return (q1 << 32) | q0;
}

// Divides. Infinity over infinity and zero over zero are invalid; any other non-zero over zero
// reports a zero divide and gives infinity.
ExtendedBits DivBits(ExtendedBits a, ExtendedBits b, unsigned& faults) {
    const Unpacked x = Unpack(a);
    const Unpacked y = Unpack(b);
    if (IsSpecial(x) || IsSpecial(y)) return PropagateNaN(a, x, b, y, faults);
    const bool negative = x.negative != y.negative;
    if (x.kind == Unpacked::kInfinity) {
        if (y.kind == Unpacked::kInfinity) {
            faults |= fault::kInvalid;
            return DefaultNaN();
        }
        return Infinity(negative);
    }
    if (y.kind == Unpacked::kInfinity) return Zero(negative);
    if (y.kind == Unpacked::kZero) {
        if (x.kind == Unpacked::kZero) {
            faults |= fault::kInvalid;
            return DefaultNaN();
        }
        faults |= fault::kZeroDivide;
        return Infinity(negative);
    }
    if (x.kind == Unpacked::kZero) return Zero(negative);
    // Both significands lie in [2^63, 2^64): the quotient has 64 or 65 bits;
    // one more bit when it has only 64, then the remainder as a sticky bit.
    const bool carry = x.significand >= y.significand;
    std::uint64_t rest = 0;
    const std::uint64_t low =
        DivideWide(carry ? x.significand - y.significand : x.significand, y.significand, rest);
    U128 quotient = (U128{carry} << 64) | low;
    U128 remainder = rest;
    int exponent = x.exponent - y.exponent - 64;
    // A 64-bit quotient gains one more bit by long division, so 65 quotient bits plus a sticky bit
    // always reach RoundAndPack, at least two beyond the 64 it keeps.
    if ((quotient >> 64) == 0) {
        remainder <<= 1;
        const bool bit = remainder >= y.significand;
        if (bit) remainder -= y.significand;
        quotient = (quotient << 1) | U128{bit};
        --exponent;
    }
    return RoundAndPack(negative, exponent - 1, (quotient << 1) | U128{remainder != 0}, faults);
}

// Any fault throws, and the masked result is discarded.
SoftExtended Checked(ExtendedBits result, unsigned faults) {
    if (faults != 0) ThrowFault(faults);
    return SoftExtended::FromBits(result);
}

// A key that orders finite values and infinities as numbers, zeros of both signs alike.
std::int64_t OrderKeyHigh(ExtendedBits bits, std::uint64_t& low) {
    const bool negative = (bits.signExponent & 0x8000) != 0;
    const std::int64_t high = bits.signExponent & kMaxExponent;
    if (!negative) {
        low = bits.significand;
        return high;
    }
    // Negated as one 79-bit number: high:low -> -(high:low).
    low = 0 - bits.significand;
    return -high - (bits.significand != 0 ? 1 : 0);
}

// Treats any all-ones field other than infinity's, and any unnormal, as NaN, so comparisons with
// these are unordered.
bool IsNaN(ExtendedBits bits) {
    const int field = bits.signExponent & kMaxExponent;
    if (field == kMaxExponent) return bits.significand != kLeadBit;
    return field != 0 && (bits.significand & kLeadBit) == 0;
}

// The sign bit is ignored.
bool IsZero(ExtendedBits bits) {
    return bits.significand == 0 && (bits.signExponent & kMaxExponent) == 0;
}

}  // namespace

SoftExtended::operator long double() const {
    // Copies the x87 memory layout: the significand fills the first 8 bytes and sign with exponent
    // the next 2. The padding bytes stay zero.
    if constexpr (LDBL_MANT_DIG == 64) {
        long double x = 0.0L;
        unsigned char bytes[sizeof(long double)] = {};
        std::memcpy(bytes, &m_bits.significand, 8);
        std::memcpy(bytes + 8, &m_bits.signExponent, 2);
        std::memcpy(&x, bytes, sizeof x);
        return x;
    } else if constexpr (LDBL_MANT_DIG == 113 && sizeof(long double) == 16) {
        // Same bias, same smallest exponent: the fraction moves up by 49 bits,
        // a subnormal stays one.
        const U128 field = m_bits.signExponent;
        // binary128's leading bit is implicit, so it is dropped. signExponent << 112 puts the sign
        // at bit 127, and the 63 fraction bits shifted by 49 fill the 112-bit fraction.
        const std::uint64_t fraction = m_bits.significand & ~kLeadBit;
        return BitCast<long double>((field << 112) | (U128{fraction} << 49));
    } else {
        const Unpacked u = Unpack(m_bits);
        if (u.kind == Unpacked::kZero) return u.negative ? -0.0L : 0.0L;
        if (u.kind == Unpacked::kInfinity) return u.negative ? -HUGE_VALL : HUGE_VALL;
        if (u.kind != Unpacked::kFinite) return NAN;
        // A 53-bit long double: ldexp rounds to its precision, and every NaN kind becomes NAN.
        const long double m = std::ldexp(static_cast<long double>(u.significand), u.exponent);
        return u.negative ? -m : m;
    }
}

SoftExtended::operator std::uint64_t() const {
    const Unpacked u = Unpack(m_bits);
    // Non-finite values and |x| < 1 give 0. Example: 5.0 has significand 0xA000000000000000 and
    // exponent -61, which shifts down to 5.
    if (u.kind != Unpacked::kFinite || u.exponent <= -64) return 0;
    if (u.exponent >= 0) return u.significand << (u.exponent & 63);
    return u.significand >> -u.exponent;
}

SoftExtended::operator std::int64_t() const {
    const auto magnitude = static_cast<std::uint64_t>(soft::Magnitude(*this));
    // The negation is done in unsigned arithmetic before the cast to the signed type.
    return static_cast<std::int64_t>((m_bits.signExponent & 0x8000) != 0 ? 0 - magnitude
                                                                         : magnitude);
}

bool operator==(SoftExtended a, SoftExtended b) {
    return (a <=> b) == 0;
}

std::partial_ordering operator<=>(SoftExtended a, SoftExtended b) {
    if (IsNaN(a.m_bits) || IsNaN(b.m_bits)) return std::partial_ordering::unordered;
    // +0 and -0 are equal here, although their keys differ.
    if (IsZero(a.m_bits) && IsZero(b.m_bits)) return std::partial_ordering::equivalent;
    std::uint64_t lowA = 0;
    std::uint64_t lowB = 0;
    const std::int64_t highA = OrderKeyHigh(a.m_bits, lowA);
    const std::int64_t highB = OrderKeyHigh(b.m_bits, lowB);
    if (highA != highB) return highA <=> highB;
    return lowA <=> lowB;
}

// The faults collected here are dropped, so the operator returns the masked result.
SoftExtended operator+(SoftExtended a, SoftExtended b) {
    unsigned faults = 0;
    return SoftExtended::FromBits(AddBits(a.m_bits, b.m_bits, false, faults));
}

SoftExtended operator-(SoftExtended a, SoftExtended b) {
    unsigned faults = 0;
    return SoftExtended::FromBits(AddBits(a.m_bits, b.m_bits, true, faults));
}

SoftExtended operator*(SoftExtended a, SoftExtended b) {
    unsigned faults = 0;
    return SoftExtended::FromBits(MulBits(a.m_bits, b.m_bits, faults));
}

SoftExtended operator/(SoftExtended a, SoftExtended b) {
    unsigned faults = 0;
    return SoftExtended::FromBits(DivBits(a.m_bits, b.m_bits, faults));
}

namespace soft {

// The faults are or-ed into the caller's bits and never thrown.
SoftExtended Add(SoftExtended a, SoftExtended b, unsigned& faults) {
    return SoftExtended::FromBits(AddBits(a.Bits(), b.Bits(), false, faults));
}

SoftExtended Sub(SoftExtended a, SoftExtended b, unsigned& faults) {
    return SoftExtended::FromBits(AddBits(a.Bits(), b.Bits(), true, faults));
}

SoftExtended Mul(SoftExtended a, SoftExtended b, unsigned& faults) {
    return SoftExtended::FromBits(MulBits(a.Bits(), b.Bits(), faults));
}

SoftExtended Div(SoftExtended a, SoftExtended b, unsigned& faults) {
    return SoftExtended::FromBits(DivBits(a.Bits(), b.Bits(), faults));
}

SoftExtended Add(SoftExtended a, SoftExtended b) {
    unsigned faults = 0;
    const ExtendedBits result = AddBits(a.Bits(), b.Bits(), false, faults);
    return Checked(result, faults);
}

SoftExtended Sub(SoftExtended a, SoftExtended b) {
    unsigned faults = 0;
    const ExtendedBits result = AddBits(a.Bits(), b.Bits(), true, faults);
    return Checked(result, faults);
}

SoftExtended Mul(SoftExtended a, SoftExtended b) {
    unsigned faults = 0;
    const ExtendedBits result = MulBits(a.Bits(), b.Bits(), faults);
    return Checked(result, faults);
}

SoftExtended Div(SoftExtended a, SoftExtended b) {
    unsigned faults = 0;
    const ExtendedBits result = DivBits(a.Bits(), b.Bits(), faults);
    return Checked(result, faults);
}

// Passes the unchecked operators, so a fault here gives its masked result unreported.
SoftExtended ScaleByPowerOfTen(SoftExtended value, int n) {
    return pow10::ScaleBy(
        value, n, [](SoftExtended x, SoftExtended y) { return x * y; },
        [](SoftExtended x, SoftExtended y) { return x / y; });
}

// Each char is taken as a decimal digit without a check. Only invalid and overflow make it return
// false; rounding is not counted.
bool ComposeDecimal(std::string_view integerDigits, std::string_view fractionDigits, int n,
                    SoftExtended& value) {
    unsigned faults = 0;
    SoftExtended v = 0.0L;
    // While value * 10 + digit stays an integer below 2^64 both steps are exact,
    // so integer arithmetic gives the same bits, much sooner.
    std::uint64_t exact = 0;
    bool isExact = true;
    for (const std::string_view digits : {integerDigits, fractionDigits}) {
        for (const char digit : digits) {
            const auto d = static_cast<std::uint64_t>(digit - '0');
            if (isExact) {
                // The bound keeps exact * 10 + 9 within 2^64 - 1.
                if (exact <= (~0ULL - 9) / 10) {
                    exact = exact * 10 + d;
                    continue;
                }
                // The digit that would overflow is not consumed here: it falls through to the
                // extended step below, which starts from the exact value so far.
                v = SoftExtended(exact);
                isExact = false;
            }
            v = Add(Mul(v, 10.0L, faults), SoftExtended(d), faults);
        }
    }
    // When every digit fit, one conversion rounds only once.
    if (isExact) v = SoftExtended(exact);
    value = pow10::ScaleBy(
        v, n, [&](SoftExtended x, SoftExtended y) { return Mul(x, y, faults); },
        [&](SoftExtended x, SoftExtended y) { return Div(x, y, faults); });
    return (faults & (fault::kInvalid | fault::kOverflow)) == 0;
}

SoftExtended RoundToIntegral(SoftExtended x) {
    const Unpacked u = Unpack(x.Bits());
    if (u.kind == Unpacked::kNaN) return SoftExtended::FromBits(Quieted(x.Bits()));
    // An exponent of 0 or more means the value is already an integer. Infinities and zeros come
    // back unchanged.
    if (u.kind != Unpacked::kFinite || u.exponent >= 0) return x;
    // |x| < 2^(64 + exponent): below one half it rounds to a zero of its sign.
    if (u.exponent < -64) return SoftExtended::FromBits(Zero(u.negative));
    const int drop = -u.exponent;
    const U128 m = u.significand;
    auto integer = static_cast<std::uint64_t>(m >> drop);
    const U128 rest = m & ((U128{1} << drop) - 1);
    const U128 half = U128{1} << (drop - 1);
    // Example: 2.5 has significand 0xA000000000000000 and drop 62, giving integer 2 with rest
    // exactly half. 2 is even, so it stays 2. 3.5 gives 3 with rest half and rounds to 4.
    if (rest > half || (rest == half && (integer & 1) != 0)) ++integer;
    // A result of zero keeps the input's sign, so -0.3 gives -0.
    if (integer == 0) return SoftExtended::FromBits(Zero(u.negative));
    return SoftExtended::FromBits(soft_detail::FromInteger(u.negative, integer));
}

// Clears only the sign bit, on every kind of value, NaN included.
SoftExtended Magnitude(SoftExtended x) {
    const ExtendedBits bits = x.Bits();
    return SoftExtended::FromBits(
        {static_cast<std::uint16_t>(bits.signExponent & kMaxExponent), bits.significand});
}

int BinaryExponent(SoftExtended x) {
    // Example: 1.0 gives -63 + 63 = 0, and 5.0 gives -61 + 63 = 2.
    return Unpack(x.Bits()).exponent + 63;
}

}  // namespace soft

}  // namespace velmora
