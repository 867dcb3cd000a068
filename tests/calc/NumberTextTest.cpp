/*
 * Checks the number-text helpers against fixed tables and two seeded random sweeps. It covers
 * choosing the decimal separator, rewriting typed text so non-digit characters become separators,
 * and reading cleaned text into an extended value or rejecting it. It also covers rounding to a
 * 64-bit scaled integer with ties to even, and printing a scaled amount as k / 10000. ExactText
 * and RoundedText rebuild the expected printed form from integers alone, so the sweeps compare
 * ScaledToText against arithmetic that never touches floating point.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "calc/Errors.h"
#include "calc/NumberText.h"

namespace velmora {
namespace {

// A separator is kept only when it is exactly one character, and a multi-byte character counts as
// one. Empty text, two characters and the raw-byte rows all fall back to a point.
TEST(DecimalSeparator, OneCharacterOrElsePoint) {
    EXPECT_EQ(DecimalSeparatorOrDefault(","), ",");
    EXPECT_EQ(DecimalSeparatorOrDefault("."), ".");
    EXPECT_EQ(DecimalSeparatorOrDefault("\u066B"), "\u066B");  // Arabic decimal separator
    EXPECT_EQ(DecimalSeparatorOrDefault(""), ".");
    EXPECT_EQ(DecimalSeparatorOrDefault(",,"), ".");
    EXPECT_EQ(DecimalSeparatorOrDefault("\xFF"), ".");
    EXPECT_EQ(DecimalSeparatorOrDefault("\xD0"), ".");
}

struct NormalizeCase {
    const char* name;
    std::string text;
    std::string separator;
    std::string expected;
};

// The expected strings show how characters are counted. A well-formed multi-byte character yields
// one separator, while each byte of a malformed sequence yields its own, so a truncated sequence
// after a digit gives two. Nothing is trimmed, and empty input becomes 1 rather than staying
// empty.
TEST(NormalizeNumber, EveryNonDigitCharacterBecomesOneSeparator) {
    const NormalizeCase cases[] = {
        {"empty text becomes one", "", ",", "1"},
        {"digits stay", "0123456789", ",", "0123456789"},
        {"point becomes comma", "12.5", ",", "12,5"},
        {"minus becomes comma", "-5", ",", ",5"},
        {"exponent letter becomes comma", "1e3", ",", "1,3"},
        {"inner space becomes comma", "1 000", ",", "1,000"},
        {"no trimming", " 12 ", ",", ",12,"},
        {"three letters are three commas", "abc", ",", ",,,"},
        {"Cyrillic letter is one character", "1\u0434\u04302", ",", "1,,2"},
        {"non-breaking space is one character", "1\u00A0000", ",", "1,000"},
        {"emoji is one character",
         "1\U0001F600"
         "2",
         ",", "1,2"},
        {"invalid byte is one character",
         "1\xFF\xFE"
         "2",
         ",", "1,,2"},
        {"truncated sequence is one byte each", "1\xE2\x82", ",", "1,,"},
        {"overlong form is one byte each", "\xC0\xAF", ",", ",,"},
        {"surrogate form is one byte each", "\xED\xA0\x80", ",", ",,,"},
        {"NUL is one character",
         std::string("1\0"
                     "2",
                     3),
         ",", "1,2"},
        {"point locale: comma becomes point", "12,5", ".", "12.5"},
        {"point locale: minus becomes point", "-5", ".", ".5"},
        {"point locale: repeated points stay", "1.2.3", ".", "1.2.3"},
        {"point locale: empty text becomes one", "", ".", "1"},
        {"multi-byte separator is written whole", "1.5", "\u066B",
         "1\u066B"
         "5"},
    };
    for (const NormalizeCase& c : cases) {
        // SCOPED_TRACE attaches the row's name to any failing expectation inside this iteration.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NormalizeNumber(c.text, c.separator), c.expected);
    }
}

struct ReadCase {
    const char* name;
    std::string text;
    std::string separator;
    long double expected;
};

// Accepted forms allow spaces but not tabs around the number, an optional sign, digits with at
// most one separator that may stand alone, and an exponent whose letter or sign may lack digits.
// Results too small to hold, and digits too far into the fraction, quietly give zero instead of an
// error.
TEST(ReadNumber, AcceptsTheGrammar) {
    const ReadCase cases[] = {
        {"integer", "12", ",", 12.0L},
        {"decimal comma", "12,5", ",", 12.5L},
        {"leading separator", ",5", ",", 0.5L},
        {"trailing separator", "5,", ",", 5.0L},
        {"lone separator reads as zero", ",", ",", 0.0L},
        {"spaces around, sign and exponent", "  -1,5e1  ", ",", -15.0L},
        {"plus sign", "+3", ",", 3.0L},
        {"capital exponent with sign", "1E+2", ",", 100.0L},
        {"negative exponent", "25e-1", ",", 2.5L},
        {"exponent letter without digits is zero", "7e", ",", 7.0L},
        {"exponent sign without digits is zero", "7e-", ",", 7.0L},
        {"exponent of 499 digits taken whole", "1e0499", ",", 1e499L},
        {"exponent stops at 500: 1e500 is read", "1e500", ",", 1e500L},
        {"tiny result underflows to zero silently", "1e-4999", ",", 0.0L},
        {"fraction beyond 5120 places reads zero", "," + std::string(5200, '0') + "1", ",", 0.0L},
        {"negative zero", "-0", ",", -0.0L},
        {"point separator", "12.5", ".", 12.5L},
        {"point separator exponent", "1.5e2", ".", 150.0L},
        {"multi-byte separator",
         "2\u066B"
         "5",
         "\u066B", 2.5L},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Extended value = ReadNumber(c.text, c.separator);
        EXPECT_EQ(value, c.expected);
        // EXPECT_EQ treats -0 and 0 as equal, so the sign bit is compared separately to prove that
        // "-0" keeps its sign.
        EXPECT_EQ(std::signbit(static_cast<long double>(value)), std::signbit(c.expected));
    }
}

// Each rejection must throw EConvertError whose message quotes the input byte for byte, even with
// NUL or invalid bytes inside. Returning a value is recorded as a failure, and any other exception
// type escapes the catch and fails the test.
TEST(ReadNumber, RejectsWithTheTextExactlyAsPassed) {
    struct Case {
        const char* name;
        std::string text;
        std::string separator;
    };
    // Some rows are text NormalizeNumber would produce for another separator, such as ",5" under a
    // point, so ReadNumber accepts only the separator it is given.
    const Case cases[] = {
        {"empty text", "", ","},
        {"only spaces", "   ", ","},
        {"lone sign", "-", ","},
        {"sign then spaces", "+ ", ","},
        {"two separators", "1,2,3", ","},
        {"separator on both sides", ",12,", ","},
        {"two commas", ",,", ","},
        {"tab is not skipped", "\t1", ","},
        {"trailing tab", "1\t", ","},
        {"space inside the number", "1 2", ","},
        {"double sign", "--1", ","},
        {"exponent without mantissa", "e5", ","},
        {"exponent digit left over after 500", "1e5000", ","},
        {"zero with long exponent too", "0e5000", ","},
        {"overflowing exponent", "1e4933", ","},
        {"overflowing digits", std::string(4940, '9'), ","},
        {"point when the separator is a comma", "12.5", ","},
        {"comma when the separator is a point", "12,5", "."},
        {"cleaned text with comma in point locale", ",5", "."},
        {"Arabic-Indic digit", "\u0661", ","},
        {"NUL inside",
         std::string("1\0"
                     "2",
                     3),
         ","},
        {"invalid UTF-8", "1\xFF", ","},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ReadNumber(c.text, c.separator);
            ADD_FAILURE() << "accepted";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.message(), "'" + c.text + "' is not a valid floating point value");
        }
    }
}

TEST(ReadNumber, ManyDigitsAreRoundedTo64Bits) {
    // 25 digits: every step value * 10 + digit rounds once more.
    EXPECT_EQ(ReadNumber("1234567890123456789012345", ","), 1234567890123456789012345.0L);
    // With a 64-bit significand, the spacing of values at 2^64 is 2, so 2^64 + 1 is a tie and goes
    // to the even significand, which is 2^64 itself.
    EXPECT_EQ(ReadNumber("18446744073709551617", ","), 18446744073709551616.0L);  // 2^64 + 1
}

// Near 2^63 a long double steps by one half, so the hex-float rows hold exact ties at the top of
// the int64 range. Results down to the int64 minimum are accepted.
TEST(ToScaled, RoundsToNearestTiesToEven) {
    struct Case {
        const char* name;
        long double value;
        std::int64_t expected;
    };
    const Case cases[] = {
        {"2.5 goes down to even", 2.5L, 2},
        {"3.5 goes up to even", 3.5L, 4},
        {"-2.5 goes up to even", -2.5L, -2},
        {"-3.5 goes down to even", -3.5L, -4},
        {"0.5 goes to zero", 0.5L, 0},
        {"2.5000001 goes up", 2.5000001L, 3},
        {"negative zero is zero", -0.0L, 0},
        // 0x403D FFFFFFFFFFFFFFFD = 2^63 - 1.5
        {"2^63 - 1.5 ties to even below", 0xFFFFFFFFFFFFFFFDp-1L, 9223372036854775806},
        // 0x403D FFFFFFFFFFFFFFFE = 9223372036854775807
        {"largest scaled value", 0xFFFFFFFFFFFFFFFEp-1L, std::numeric_limits<std::int64_t>::max()},
        // -(0x403D FFFFFFFFFFFFFFFF), -(2^63 - 0.5): ties to even, to -2^63
        {"value rounding to -2^63 is accepted", -0xFFFFFFFFFFFFFFFFp-1L,
         std::numeric_limits<std::int64_t>::min()},
        // -(0x403E 8000000000000000) = -9223372036854775808
        {"-2^63 itself", -0x8000000000000000p0L, std::numeric_limits<std::int64_t>::min()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToScaled(c.value), c.expected);
    }
}

// Any value whose rounded result leaves the int64 range throws EInvalidOp. Because 2^63 - 1 is
// odd, the tie in the first row goes to 2^63, just outside the range.
TEST(ToScaled, FailsOutsideThe64BitRange) {
    const long double cases[] = {
        0xFFFFFFFFFFFFFFFFp-1L,  // 0x403D FFFFFFFFFFFFFFFF = 2^63 - 0.5, ties up to 2^63
        0x8000000000000000p0L,   // 2^63
        -0x8000000000000001p0L,  // -(2^63 + 1)
        1e30L,
        -1e4000L,
    };
    for (const long double value : cases) {
        // The trace shows each value as a double, which is enough to tell the rows apart.
        SCOPED_TRACE(static_cast<double>(value));
        EXPECT_THROW(ToScaled(value), EInvalidOp);
    }
}

// Trailing fraction zeros and a bare separator are dropped, and at most 15 significant digits are
// kept. For example, 9999999999999999 rounds on its 16th digit, 9, carries to 10^15 with one place
// dropped, and prints as 1000000000000.
TEST(ScaledToText, WorkedExamples) {
    struct Case {
        const char* name;
        std::int64_t k;
        std::string separator;
        std::string expected;
    };
    const Case cases[] = {
        {"four decimals", 1002002, ",", "100,2002"},
        {"whole amount has no separator", 10000, ",", "1"},
        {"smallest amount", 5, ",", "0,0005"},
        {"negative amount", -20020, ",", "-2,002"},
        {"negative smallest", -5, ",", "-0,0005"},
        {"zero has no sign or decimals", 0, ",", "0"},
        {"sixteenth digit 5 rounds up", 1000000000000005, ",", "100000000000,001"},
        {"largest value, 15 digits", std::numeric_limits<std::int64_t>::max(), ",",
         "922337203685478"},
        {"smallest value, 15 digits", std::numeric_limits<std::int64_t>::min(), ",",
         "-922337203685478"},
        {"point separator", 1002002, ".", "100.2002"},
        {"carry out of the first digit", 9999999999999999, ",", "1000000000000"},
        {"sixteenth digit 4 drops", 1000000000000004, ",", "100000000000"},
        {"eighteen-digit region", 1000000000000000000, ",", "100000000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScaledToText(c.k, c.separator), c.expected);
    }
}

// Exact text of q * 10^drop / 10000, from integers alone.
std::string ExactText(bool negative, std::uint64_t q, int drop, char separator) {
    // Appends drop zeros to restore the removed places, then left-pads to five digits so at least
    // one integer digit precedes the four decimals. For example, q = 5 gives 00005, which splits
    // into 0 and 0005 and prints as 0,0005.
    std::string digits = std::to_string(q) + std::string(static_cast<std::size_t>(drop), '0');
    if (digits.size() < 5) digits.insert(0, 5 - digits.size(), '0');
    std::string intPart = digits.substr(0, digits.size() - 4);
    std::string fraction = digits.substr(digits.size() - 4);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    std::string text = negative ? "-" : "";
    text += intPart;
    // Here separator is a char, so char + std::string builds the string. A fraction that was all
    // zeros adds nothing.
    if (!fraction.empty()) text += separator + fraction;
    return text;
}

// The amount rounded to 15 significant digits, a 16th digit of 5 or more rounding up.
std::string RoundedText(std::int64_t k, char separator) {
    const bool negative = k < 0;
    // Negating in unsigned arithmetic keeps the int64 minimum defined: 0 minus its bit pattern is
    // 2^63.
    std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(k) : static_cast<std::uint64_t>(k);
    int drop = 0;
    std::uint64_t lastDropped = 0;
    // Removes digits until 15 remain and keeps only the last removed one, the 16th, for rounding.
    // For example, 1000000000000005 keeps 100000000000000 with 5 dropped, becomes 100000000000001,
    // and prints as 100000000000,001.
    while (magnitude >= 1000000000000000ULL) {
        lastDropped = magnitude % 10;
        magnitude /= 10;
        ++drop;
    }
    // The increment can carry to 10^15. That is still printed correctly because only text is built
    // from it.
    if (lastDropped >= 5) ++magnitude;
    return ExactText(negative, magnitude, drop, separator);
}

TEST(ScaledToText, MatchesExactIntegerFormattingBelow10To15) {
    std::mt19937_64 random(20261215);
    for (int i = 0; i < 200000; ++i) {
        // Spread over every magnitude, not just the largest ones.
        const int digits = 1 + static_cast<int>(random() % 15);
        std::int64_t bound = 1;
        for (int d = 0; d < digits; ++d) bound *= 10;
        // The remainder lies from 0 to bound - 1, so digits is an upper limit on the width, not an
        // exact width.
        std::int64_t k = static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(bound));
        if (random() & 1) k = -k;
        const bool negative = k < 0;
        const std::uint64_t magnitude =
            negative ? 0 - static_cast<std::uint64_t>(k) : static_cast<std::uint64_t>(k);
        const std::string expected = k == 0 ? "0" : ExactText(negative, magnitude, 0, ',');
        // Below 10^15 nothing is rounded, so the text must match the exact form.
        ASSERT_EQ(ScaledToText(k, ","), expected) << "k = " << k;
    }
}

TEST(ScaledToText, Rounds15To18DigitValuesTo15SignificantDigits) {
    std::mt19937_64 random(42);
    for (int i = 0; i < 200000; ++i) {
        // Here digits is 16, 17 or 18, and low is 10^(digits - 1). Adding up to 9 * low - 1 gives
        // exactly that many digits.
        const int digits = 16 + static_cast<int>(random() % 3);
        std::int64_t low = 1;
        for (int d = 1; d < digits; ++d) low *= 10;
        std::int64_t k =
            low + static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(9 * low));
        // Put a 5 in the 16th digit now and then, the boundary of the rounding.
        if (i % 4 == 0) {
            std::int64_t unit = 1;
            for (int d = 16; d < digits; ++d) unit *= 10;
            // Here unit is the place value of the 16th digit. The expression keeps the digits
            // above it and writes 5 there. Every eighth round it also clears the lower digits to
            // make an exact half; otherwise it keeps them.
            k = k / (10 * unit) * (10 * unit) + 5 * unit + (i % 8 == 0 ? 0 : k % unit);
        }
        if (random() & 1) k = -k;
        ASSERT_EQ(ScaledToText(k, "."), RoundedText(k, '.')) << "k = " << k;
    }
}

}  // namespace
}  // namespace velmora
