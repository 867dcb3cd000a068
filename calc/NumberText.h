#pragma once
// How typed texts become numbers and stored amounts become texts.
//
// Texts are UTF-8 and every rule works per character: one Unicode code point,
// or one byte where the bytes are not valid UTF-8. The decimal separator is
// always passed in (one character); nothing here reads the process locale.

#include <cstdint>
#include <string>
#include <string_view>

#include "calc/Extended.h"

namespace velmora {

// An amount k / 10000, four decimals exact.
using Scaled = std::int64_t;

// The separator to use for a separator read from the user's settings: that
// text when it is exactly one character, else ".".
// DecimalSeparatorOrDefault(",") == ","; DecimalSeparatorOrDefault("") == "."
std::string DecimalSeparatorOrDefault(std::string_view candidate);

// An empty text becomes "1"; otherwise every character that is not one of
// "0".."9" becomes one separator, with no trimming or merging.
// NormalizeNumber("12.5", ",") == "12,5"; NormalizeNumber("-5", ".") == ".5"
std::string NormalizeNumber(std::string_view text, std::string_view separator);

// A grouped amount without its group marks (space, no-break, narrow no-break
// and thin space), any other text as typed. Group marks at the ends aside, an
// amount is 1 to 3 digits and groups of one mark and three digits, or digits
// alone, then optionally one other character and digits.
// UngroupAmount(" 1 234 567,89 ") == "1234567,89"; UngroupAmount("12 34") == "12 34"
std::string UngroupAmount(std::string_view text);

// Reads spaces, an optional sign, digits, the separator and fraction digits,
// an optional exponent (digits taken while it is below 500) and trailing
// spaces; throws EConvertError quoting `text` when anything else stands there,
// when no digit or separator follows the sign, or when forming the value
// overflows. ReadNumber(" -1,5e1 ", ",") == -15.0L
Extended ReadNumber(std::string_view text, std::string_view separator);

// An amount already in ten-thousandths rounded to the nearest integer, ties to
// even; EInvalidOp outside the 64-bit range. ToScaled(2.5L) == 2; ToScaled(3.5L) == 4
Scaled ToScaled(Extended tenThousandths);

// The display text of k / 10000: at most 15 significant digits, no exponent,
// no thousands separator, no trailing zeros. ScaledToText(-5, ",") == "-0,0005"
std::string ScaledToText(Scaled k, std::string_view separator);

}  // namespace velmora
