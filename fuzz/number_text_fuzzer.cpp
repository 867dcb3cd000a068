// Arbitrary bytes as a typed text: cleaned and read with either separator, and
// read as typed, the way the quantity is read by the profit buttons.
#include <cfenv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "calc/Errors.h"
#include "calc/NumberText.h"

namespace {

constexpr int kFaults = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

void Require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string DigitsOf(std::string_view text) {
    std::string digits;
    for (const char c : text) {
        if (IsDigit(c)) digits += c;
    }
    return digits;
}

std::string ConvertMessage(std::string_view text) {
    return "'" + std::string(text) + "' is not a valid floating point value";
}

// Reads `text`; a rejection must be an EConvertError quoting exactly `text`,
// and no fault flag may survive either way.
bool TryRead(std::string_view text, std::string_view separator, velmora::Extended& value) {
    bool read = false;
    try {
        value = velmora::ReadNumber(text, separator);
        Require(std::isfinite(value), "ReadNumber returns a finite value");
        read = true;
    } catch (const velmora::EConvertError& error) {
        Require(error.message() == ConvertMessage(text), "the rejection quotes the text as passed");
    } catch (...) {
        Require(false, "ReadNumber fails only with EConvertError");
    }
    Require(std::fetestexcept(kFaults) == 0, "no fault flag is left set");
    return read;
}

void CheckSeparator(std::string_view text, std::string_view separator) {
    const std::string cleaned = velmora::NormalizeNumber(text, separator);
    Require(!cleaned.empty(), "a cleaned text is never empty");
    Require(!text.empty() || cleaned == "1", "an empty text cleans to 1");

    std::size_t separators = 0;
    for (std::size_t pos = 0; pos < cleaned.size();) {
        if (IsDigit(cleaned[pos])) {
            ++pos;
        } else {
            Require(cleaned.compare(pos, separator.size(), separator) == 0,
                    "a cleaned text holds only digits and separators");
            pos += separator.size();
            ++separators;
        }
    }
    if (!text.empty()) {
        Require(DigitsOf(cleaned) == DigitsOf(text), "cleaning keeps every digit in order");
    }

    velmora::Extended value = 0.0L;
    const bool read = TryRead(cleaned, separator, value);
    // A cleaned text has no sign, no exponent and no spaces: it reads exactly
    // when it has at most one separator and its digits do not overflow.
    if (separators > 1) Require(!read, "a second separator is rejected");
    if (separators <= 1 && cleaned.size() < 4000) Require(read, "digits and one separator read");
    if (read) Require(value >= 0.0L, "a cleaned text never reads negative");

    TryRead(text, separator, value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckSeparator(text, ".");
    CheckSeparator(text, ",");
    return 0;
}
