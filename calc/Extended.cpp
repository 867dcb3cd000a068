/*
 * Each checked operation clears the x87 fault flags, pins its operands and result so the operation
 * cannot move across the flag reads, then throws the first trapped fault. ComposeDecimal runs its
 * digits and scaling unchecked and reads only invalid and overflow once at the end. ToBits and
 * FromBits copy the 8-byte significand and the 2-byte sign and exponent at offset 8.
 */
#include "calc/Extended.h"

// The portable path lives in SoftExtended.cpp.
#ifndef VELMORA_SOFT_EXTENDED

#include <cfenv>
#include <cstring>

#include "calc/Faults.h"
#include "calc/PowersOfTen.h"

namespace velmora {
namespace {

// <cfenv>'s flags, which other code tests, are the status word's bits too.
static_assert(FE_INVALID == fault::kInvalid && FE_DIVBYZERO == fault::kZeroDivide &&
              FE_OVERFLOW == fault::kOverflow);

template <typename Op>
Extended Checked(Extended a, Extended b, Op op) {
    // Flags left by earlier unchecked code, such as the masked fast path, would otherwise be
    // blamed on this operation.
    x87::ClearFaults();
    x87::Pin(a);
    x87::Pin(b);
    Extended result = op(a, b);
    x87::Pin(result);
    if (const unsigned raised = x87::RaisedFaults(fault::kTrapped)) {
        // Cleared before throwing, so no flag survives into the next operation.
        x87::ClearFaults();
        ThrowFault(raised);
    }
    return result;
}

}  // namespace

Extended Add(Extended a, Extended b) {
    return Checked(a, b, [](Extended x, Extended y) { return x + y; });
}

Extended Sub(Extended a, Extended b) {
    return Checked(a, b, [](Extended x, Extended y) { return x - y; });
}

Extended Mul(Extended a, Extended b) {
    return Checked(a, b, [](Extended x, Extended y) { return x * y; });
}

Extended Div(Extended a, Extended b) {
    return Checked(a, b, [](Extended x, Extended y) { return x / y; });
}

Extended ScaleByPowerOfTen(Extended value, int n) {
    return pow10::ScaleBy(
        value, n, [](Extended x, Extended y) { return x * y; },
        [](Extended x, Extended y) { return x / y; });
}

bool ComposeDecimal(std::string_view integerDigits, std::string_view fractionDigits, int n,
                    Extended& value) {
    x87::ClearFaults();
    Extended v = 0.0L;
    x87::Pin(v);
    for (const std::string_view digits : {integerDigits, fractionDigits}) {
        // No per-digit check: "12" and "5" give 125, and the scaling by 10^-1 then gives 12.5.
        for (const char digit : digits) v = v * 10.0L + static_cast<Extended>(digit - '0');
    }
    Extended scaled = ScaleByPowerOfTen(v, n);
    x87::Pin(scaled);
    // Underflow and inexact are not tested, so a tiny value that rounds to zero still counts as a
    // success.
    const bool faulted = x87::RaisedFaults(fault::kInvalid | fault::kOverflow) != 0;
    x87::ClearFaults();
    // The value is written even when the function returns false.
    value = scaled;
    return !faulted;
}

ExtendedBits ToBits(Extended x) {
    ExtendedBits bits{};
    std::memcpy(&bits.significand, &x, sizeof bits.significand);
    std::memcpy(&bits.signExponent, reinterpret_cast<const char*>(&x) + 8,
                sizeof bits.signExponent);
    return bits;
}

Extended FromBits(ExtendedBits bits) {
    // Zeroing first leaves the padding bytes past the ten copied ones defined.
    Extended x = 0.0L;
    std::memcpy(&x, &bits.significand, sizeof bits.significand);
    std::memcpy(reinterpret_cast<char*>(&x) + 8, &bits.signExponent, sizeof bits.signExponent);
    return x;
}

}  // namespace velmora

#endif
