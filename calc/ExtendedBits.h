#pragma once

#include <cstdint>

namespace velmora {

// An extended number's pattern: the sign in bit 15 above the biased exponent,
// and the significand with its explicit leading bit, as the x87 unit stores it.
struct ExtendedBits {
    std::uint16_t signExponent;
    std::uint64_t significand;
    friend bool operator==(const ExtendedBits&, const ExtendedBits&) = default;
};

}  // namespace velmora
