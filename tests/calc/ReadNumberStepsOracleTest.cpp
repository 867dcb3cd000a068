// ReadNumber on texts beyond 19 digits and with exponents, where the reading's
// own steps decide the last bit: MPFR takes in each digit as value * 10, then
// + digit, and scales by the three nearest powers of ten, rounding after each.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "calc/NumberText.h"
#include "tests/calc/Oracle64.h"

namespace velmora {
namespace {

using test::Oracle64;

Oracle64 TimesPowerOfTen(Oracle64 value, int n) {
    const unsigned long magnitude = static_cast<unsigned long>(n < 0 ? -n : n);
    const auto step = [&](unsigned long power) {
        const Oracle64 factor = Oracle64::powerOfTen(power);
        value = n < 0 ? value / factor : value * factor;
    };
    step(magnitude % 32);
    if ((magnitude / 32) % 16 != 0) step(32 * ((magnitude / 32) % 16));
    if (magnitude / 512 != 0) step(512 * (magnitude / 512));
    return value;
}

std::string RandomDigits(std::mt19937_64& random, std::size_t count) {
    std::string digits;
    for (std::size_t i = 0; i < count; ++i) digits += static_cast<char>('0' + random() % 10);
    return digits;
}

TEST(ReadNumberStepsOracle, LongTextsAndExponentsRoundAtEveryStep) {
    std::mt19937_64 random(29);
    const Oracle64 ten(std::int64_t{10});
    for (int i = 0; i < 20000; ++i) {
        const std::string integer = RandomDigits(random, random() % 41);
        const std::string fraction = RandomDigits(random, random() % 31);
        // Results stay normal: no underflow or overflow to model.
        const int exponent = static_cast<int>(random() % 6001) - 3000;
        const bool negative = random() % 2 == 0;
        std::string text = std::string(random() % 3, ' ') + (negative ? "-" : "") + integer;
        if (!fraction.empty() || integer.empty()) text += "," + fraction;
        text +=
            (random() % 2 ? "e" : "E") + std::to_string(exponent) + std::string(random() % 3, ' ');

        Oracle64 value(std::int64_t{0});
        for (const char digit : integer + fraction)
            value = value * ten + Oracle64(std::int64_t{digit - '0'});
        value = TimesPowerOfTen(value, exponent - static_cast<int>(fraction.size()));
        if (negative) value = -value;
        ASSERT_EQ(ReadNumber(text, ","), value.toExtended()) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace velmora
