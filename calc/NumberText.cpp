#include "calc/NumberText.h"

#include <algorithm>
#include <cstdint>

#include "calc/Errors.h"

namespace velmora {
namespace {

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Length of the character at text[pos]: a whole valid UTF-8 sequence, or one
// byte for anything that is not (a stray continuation, an overlong form, a
// surrogate, a truncated sequence).
std::size_t CharLength(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t length = 0;
    char32_t min = 0;
    char32_t cp = 0;
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, min = 0x80, cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, min = 0x800, cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, min = 0x10000, cp = lead & 0x07;
    } else {
        return 1;
    }
    if (pos + length > text.size()) return 1;
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[pos + i]);
        if (!IsContinuation(byte)) return 1;
        cp = (cp << 6) | (byte & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 1;
    return length;
}

Extended RoundHalfEven(Extended x) {
    return RoundToIntegral(x);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Floor division, so that the display's exponent estimate rounds towards minus
// infinity for amounts below one.
long FloorDiv(long a, long b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// The exponent takes a digit only while it is below this, so it ends at 4999 at
// most and cannot overflow: 1e500 is read, 1e5000 leaves a digit over.
constexpr int kExponentDigitsBelow = 500;

// The scaling's three factors reach 10^5119 (512 * 9 + 32 * 15 + 31), and every
// n at or below this reads as zero. n is 64-bit since a fraction may have any
// number of digits; clamping it here fits it in an int with the same zero.
constexpr std::int64_t kZeroScaleExponent = -5120;

// log10(2) ~ 19728 / 65536, 4.6e-6 below it: floor(e * 19728 / 65536) is
// floor(e * log10(2)) for every |e| < 681, and a non-zero stored amount has
// 10^-4 <= |x| < 2^63 / 10^4, so e lies within -14 ... 49. The estimate is then
// the decimal exponent of |x| or one less (2^e <= |x| < 2^(e + 1)), which the
// y >= 10^18 step corrects.
constexpr long kLog2Numerator = 19728;
constexpr long kLog2Denominator = 65536;

// The length of the group mark at text[pos], 0 for any other character:
// U+0020, U+00A0 (C2 A0), U+202F (E2 80 AF) and U+2009 (E2 80 89).
std::size_t GroupMarkLength(std::string_view text, std::size_t pos) {
    const auto at = [&](std::size_t i) {
        return pos + i < text.size() ? static_cast<unsigned char>(text[pos + i]) : 0;
    };
    if (at(0) == 0x20) return 1;
    if (at(0) == 0xC2 && at(1) == 0xA0) return 2;
    if (at(0) == 0xE2 && at(1) == 0x80 && (at(2) == 0xAF || at(2) == 0x89)) return 3;
    return 0;
}

std::size_t DigitsAt(std::string_view text, std::size_t pos, std::size_t end) {
    std::size_t count = 0;
    while (pos + count < end && IsDigit(text[pos + count])) ++count;
    return count;
}

}  // namespace

std::string UngroupAmount(std::string_view text) {
    // Without a mark's first byte there is nothing to take away: the common case.
    const auto opensMark = [](char c) { return c == '\x20' || c == '\xC2' || c == '\xE2'; };
    if (std::none_of(text.begin(), text.end(), opensMark)) return std::string(text);
    std::size_t begin = 0;
    std::size_t end = 0;
    bool leading = true;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t mark = GroupMarkLength(text, pos);
        const std::size_t length = mark > 0 ? mark : CharLength(text, pos);
        if (mark == 0) {
            if (leading) begin = pos;
            leading = false;
            end = pos + length;
        }
        pos += length;
    }
    const std::size_t integer = DigitsAt(text, begin, end);
    if (integer == 0) return std::string(text);
    std::size_t pos = begin + integer;
    bool grouped = false;
    while (integer <= 3 && pos < end) {
        const std::size_t mark = GroupMarkLength(text, pos);
        if (mark == 0 || DigitsAt(text, pos + mark, end) != 3) break;
        pos += mark + 3;
        grouped = true;
    }
    if (pos < end && GroupMarkLength(text, pos) == 0) {
        // The decimal mark, any character but a digit or a group mark; digits follow.
        pos += CharLength(text, pos);
        const std::size_t fraction = DigitsAt(text, pos, end);
        if (fraction == 0) return std::string(text);
        pos += fraction;
    }
    if (pos != end) return std::string(text);
    std::string amount;
    amount.reserve(end - begin);
    for (std::size_t at = begin; at < end;) {
        const std::size_t mark = grouped ? GroupMarkLength(text, at) : 0;
        if (mark == 0) amount += text[at];
        at += mark > 0 ? mark : 1;
    }
    return amount;
}

std::string DecimalSeparatorOrDefault(std::string_view candidate) {
    if (!candidate.empty() && CharLength(candidate, 0) == candidate.size() &&
        (candidate.size() > 1 || static_cast<unsigned char>(candidate[0]) < 0x80)) {
        return std::string(candidate);
    }
    return ".";
}

std::string NormalizeNumber(std::string_view text, std::string_view separator) {
    if (text.empty()) return "1";
    std::string cleaned;
    cleaned.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        if (IsDigit(text[pos])) {
            cleaned += text[pos++];
        } else {
            cleaned += separator;
            pos += CharLength(text, pos);
        }
    }
    return cleaned;
}

Extended ReadNumber(std::string_view text, std::string_view separator) {
    std::size_t pos = 0;
    const auto at = [&](char c) { return pos < text.size() && text[pos] == c; };
    const auto digitAt = [&] { return pos < text.size() && IsDigit(text[pos]); };
    const auto reject = [&] { return EConvertError(text); };

    while (at(' ')) ++pos;
    bool negative = false;
    if (at('+') || at('-')) negative = text[pos++] == '-';

    const auto digitRun = [&] {
        const std::size_t start = pos;
        while (digitAt()) ++pos;
        return text.substr(start, pos - start);
    };
    const std::string_view integerDigits = digitRun();
    std::string_view fractionDigits;
    bool seen = !integerDigits.empty();
    if (!separator.empty() && text.substr(pos, separator.size()) == separator) {
        pos += separator.size();
        seen = true;
        fractionDigits = digitRun();
    }
    if (!seen) throw reject();

    int exponent = 0;
    if (at('E') || at('e')) {
        ++pos;
        bool exponentNegative = false;
        if (at('+') || at('-')) exponentNegative = text[pos++] == '-';
        while (digitAt() && exponent < kExponentDigitsBelow) {
            exponent = exponent * 10 + (text[pos++] - '0');
        }
        if (exponentNegative) exponent = -exponent;
    }
    while (at(' ')) ++pos;
    if (pos != text.size()) throw reject();

    std::int64_t n = exponent - static_cast<std::int64_t>(fractionDigits.size());
    if (n < kZeroScaleExponent) n = kZeroScaleExponent;
    Extended value = 0.0L;
    if (!ComposeDecimal(integerDigits, fractionDigits, static_cast<int>(n), value)) {
        throw reject();
    }
    return negative ? -value : value;
}

Scaled ToScaled(Extended tenThousandths) {
    constexpr Extended kTwoTo63 = 9223372036854775808.0L;
    const Extended rounded = RoundHalfEven(tenThousandths);
    if (!(rounded >= -kTwoTo63 && rounded < kTwoTo63)) throw EInvalidOp();
    return static_cast<Scaled>(rounded);
}

std::string ScaledToText(Scaled k, std::string_view separator) {
    if (k == 0) return "0";
    const Extended x = static_cast<Extended>(k) / 10000.0L;
    const Extended magnitude = Magnitude(x);

    // The format's unbiased exponent, e - 16383.
    const long binaryExponent = BinaryExponent(magnitude);
    long decimalExponent = FloorDiv(binaryExponent * kLog2Numerator, kLog2Denominator) + 1;
    Extended y = RoundHalfEven(ScaleByPowerOfTen(magnitude, 18 - decimalExponent));
    if (y >= 1e18L) {
        y = RoundHalfEven(y / 10.0L);
        ++decimalExponent;
    }
    auto significant = static_cast<std::uint64_t>(y);
    const bool roundUp = (significant / 100) % 10 >= 5;
    significant /= 1000;
    if (roundUp && ++significant == 1000000000000000ULL) {
        significant /= 10;
        ++decimalExponent;
    }

    // The 15 digits stand for 0.d1d2...d15 times 10^decimalExponent.
    char digits[15];
    for (int i = 14; i >= 0; --i, significant /= 10) digits[i] = char('0' + significant % 10);
    int used = 15;
    while (used > 0 && digits[used - 1] == '0') --used;
    const std::string_view kept(digits, static_cast<std::size_t>(used));

    std::string text;
    text.reserve(40);
    if (k < 0) text += '-';
    if (decimalExponent <= 0) {
        text += '0';
        text += separator;
        text.append(static_cast<std::size_t>(-decimalExponent), '0');
        text += kept;
    } else if (static_cast<long>(kept.size()) <= decimalExponent) {
        text += kept;
        text.append(static_cast<std::size_t>(decimalExponent) - kept.size(), '0');
    } else {
        const auto intDigits = static_cast<std::size_t>(decimalExponent);
        text += kept.substr(0, intDigits);
        text += separator;
        text += kept.substr(intDigits);
    }
    return text;
}

}  // namespace velmora
