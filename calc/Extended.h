#pragma once
// The calculator's one number type and the only code that touches the fault flags.
//
// Extended is the x87 80-bit format with a 64-bit significand. Every operation
// rounds to nearest, ties to even (the process default, never changed here).
// The checked operations end with EInvalidOp, EZeroDivide or EOverflow on an
// invalid operation, a division of a non-zero number by zero or an overflow;
// underflow, denormals and inexact results pass silently. The x87 flags are
// cleared before each operation and after a fault, so none survives into the
// next one.
// Example: Div(1, 0) throws EZeroDivide, Div(0, 0) throws EInvalidOp.

#include <limits>
#include <string_view>

namespace velmora {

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

}  // namespace velmora
