#pragma once
// The calculator's one number type, and the one header whose assembly touches the
// fault flags (x87:: below; FastPath.h runs formulas over it).
//
// Extended is the 80-bit extended format with a 64-bit significand. Every operation
// rounds to nearest, ties to even (the process default, never changed here).
// The checked operations end with EInvalidOp, EZeroDivide or EOverflow on an
// invalid operation, a division of a non-zero number by zero or an overflow;
// underflow, denormals and inexact results pass silently. No fault flag
// survives an operation into the next one.
// Example: Div(1, 0) throws EZeroDivide, Div(0, 0) throws EInvalidOp.
//
// On x86-64 Extended is the x87 unit's long double; elsewhere, or with
// VELMORA_SOFT_EXTENDED, it is SoftExtended, which gives the same bits.

#include <cmath>
#include <limits>
#include <string_view>

#include "calc/Faults.h"
#include "calc/SoftExtended.h"

#if !defined(__x86_64__) && !defined(VELMORA_SOFT_EXTENDED)
#define VELMORA_SOFT_EXTENDED 1
#endif

namespace velmora {

#ifndef VELMORA_SOFT_EXTENDED

using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64,
              "Velmora needs the 80-bit extended format with a 64-bit significand");

Extended Add(Extended a, Extended b);
Extended Sub(Extended a, Extended b);
Extended Mul(Extended a, Extended b);
Extended Div(Extended a, Extended b);

// value * 10^n (n > 0) or value / 10^-n (n < 0) in up to three rounded steps,
// by 10^(|n| mod 32), 10^(32 * ((|n| div 32) mod 16)) and 10^(512 * (|n| div 512)),
// each factor the extended number nearest to its power; zero for n <= -5120.
// Unchecked. ScaleByPowerOfTen(5, -4) == 0.0005L
Extended ScaleByPowerOfTen(Extended value, int n);

// The reading's arithmetic with every fault masked: starting from zero, each
// digit of `integerDigits` and then of `fractionDigits` is taken in as
// value * 10 + digit, then the value is scaled by 10^n. Returns false when an overflow or invalid
// operation happened anywhere; underflow is no failure. No flag is left set. ComposeDecimal("12",
// "5", -1, v) gives v == 12.5L
bool ComposeDecimal(std::string_view integerDigits, std::string_view fractionDigits, int n,
                    Extended& value);

// The nearest integer, ties to even. RoundToIntegral(2.5L) == 2.0L
inline Extended RoundToIntegral(Extended x) {
    // rint leaves the environment alone, unlike nearbyint's save and restore.
    return std::rint(x);
}

inline Extended Magnitude(Extended x) {
    return std::fabs(x);
}

// e with 2^e <= |x| < 2^(e+1), for a finite non-zero x. BinaryExponent(10.0L) == 3
inline int BinaryExponent(Extended x) {
    int e = 0;
    std::frexp(x, &e);
    return e - 1;
}

// The value's pattern as the x87 unit stores it, and back.
ExtendedBits ToBits(Extended x);
Extended FromBits(ExtendedBits bits);

// The x87 unit's fault flags, the only assembly of the core: the checked
// operations and the fast path (FastPath.h) both go through these. Extended
// operations touch only the x87 unit, so its status word alone is cleared and
// read; the SSE flags of other code are neither ours to clear nor to blame.
// The memory clobbers keep the volatile operands between the two.
namespace x87 {

inline void ClearFaults() {
    __asm__ volatile("fnclex" ::: "memory");
}

// Which of `faults` (fault:: bits) the status word holds.
inline unsigned RaisedFaults(unsigned faults) {
    unsigned short status = 0;
    __asm__ volatile("fnstsw %0" : "=am"(status) : : "memory");
    return status & faults;
}

// An empty volatile asm that claims to change x: the operations that make x
// stay before it and those that use x after it, and volatile asms keep their
// order, so an operation cannot drift across the flag checks or be folded.
inline void Pin(Extended& x) {
    __asm__ volatile("" : "+t"(x));
}

}  // namespace x87

#else

using Extended = SoftExtended;

inline Extended Add(Extended a, Extended b) {
    return soft::Add(a, b);
}
inline Extended Sub(Extended a, Extended b) {
    return soft::Sub(a, b);
}
inline Extended Mul(Extended a, Extended b) {
    return soft::Mul(a, b);
}
inline Extended Div(Extended a, Extended b) {
    return soft::Div(a, b);
}
inline Extended ScaleByPowerOfTen(Extended value, int n) {
    return soft::ScaleByPowerOfTen(value, n);
}
inline bool ComposeDecimal(std::string_view integerDigits, std::string_view fractionDigits, int n,
                           Extended& value) {
    return soft::ComposeDecimal(integerDigits, fractionDigits, n, value);
}
inline Extended RoundToIntegral(Extended x) {
    return soft::RoundToIntegral(x);
}
inline Extended Magnitude(Extended x) {
    return soft::Magnitude(x);
}
inline int BinaryExponent(Extended x) {
    return soft::BinaryExponent(x);
}
constexpr ExtendedBits ToBits(Extended x) {
    return x.Bits();
}
constexpr Extended FromBits(ExtendedBits bits) {
    return SoftExtended::FromBits(bits);
}

#endif

}  // namespace velmora
