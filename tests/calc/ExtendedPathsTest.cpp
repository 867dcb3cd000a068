// The portable extended arithmetic against the x87 unit, bit for bit and fault
// for fault, on operands drawn from every corner of the format. Built on
// x86-64 only, whichever path the core itself uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "calc/Errors.h"
#include "calc/Extended.h"

namespace velmora {
namespace {

using fault::kInvalid;
using fault::kOverflow;
using fault::kZeroDivide;

enum class Op { Add, Sub, Mul, Div };

const char* Name(Op op) {
    switch (op) {
        case Op::Add:
            return "Add";
        case Op::Sub:
            return "Sub";
        case Op::Mul:
            return "Mul";
        case Op::Div:
            return "Div";
    }
    return "?";
}

long double HardFromBits(ExtendedBits bits) {
    long double x = 0.0L;
    std::memcpy(&x, &bits.significand, 8);
    std::memcpy(reinterpret_cast<char*>(&x) + 8, &bits.signExponent, 2);
    return x;
}

ExtendedBits HardToBits(long double x) {
    ExtendedBits bits{};
    std::memcpy(&bits.significand, &x, 8);
    std::memcpy(&bits.signExponent, reinterpret_cast<const char*>(&x) + 8, 2);
    return bits;
}

void Pin(long double& x) {
    __asm__ volatile("" : "+t"(x));
}

struct Outcome {
    ExtendedBits bits;
    unsigned faults;
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

// The x87 unit with its faults masked, as the process runs it: the masked
// result and the trapped kinds among the status word's flags.
Outcome OnX87(Op op, ExtendedBits a, ExtendedBits b) {
    long double x = HardFromBits(a);
    long double y = HardFromBits(b);
    __asm__ volatile("fnclex" ::: "memory");
    Pin(x);
    Pin(y);
    long double r = 0.0L;
    switch (op) {
        case Op::Add:
            r = x + y;
            break;
        case Op::Sub:
            r = x - y;
            break;
        case Op::Mul:
            r = x * y;
            break;
        case Op::Div:
            r = x / y;
            break;
    }
    Pin(r);
    unsigned short status = 0;
    __asm__ volatile("fnstsw %0" : "=am"(status) : : "memory");
    __asm__ volatile("fnclex" ::: "memory");
    unsigned faults = 0;
    if (status & 0x01) faults |= kInvalid;
    if (status & 0x04) faults |= kZeroDivide;
    if (status & 0x08) faults |= kOverflow;
    return {HardToBits(r), faults};
}

Outcome InSoftware(Op op, ExtendedBits a, ExtendedBits b) {
    const SoftExtended x = SoftExtended::FromBits(a);
    const SoftExtended y = SoftExtended::FromBits(b);
    unsigned faults = 0;
    SoftExtended r;
    switch (op) {
        case Op::Add:
            r = soft::Add(x, y, faults);
            break;
        case Op::Sub:
            r = soft::Sub(x, y, faults);
            break;
        case Op::Mul:
            r = soft::Mul(x, y, faults);
            break;
        case Op::Div:
            r = soft::Div(x, y, faults);
            break;
    }
    return {r.Bits(), faults};
}

std::string Hex(ExtendedBits bits) {
    char text[40];
    std::snprintf(text, sizeof text, "%04X %016llX", bits.signExponent,
                  static_cast<unsigned long long>(bits.significand));
    return text;
}

std::string Describe(const Outcome& o) {
    return Hex(o.bits) + " faults " + std::to_string(o.faults);
}

// Operands from every class the format has, each often enough to meet the others.
class Operands {
  public:
    explicit Operands(std::uint64_t seed) : m_random(seed) {}

    std::uint64_t bits() { return m_random(); }
    unsigned below(unsigned n) { return static_cast<unsigned>(m_random() % n); }

    std::uint16_t sign() { return below(2) ? 0x8000 : 0; }

    ExtendedBits normal(int field) {
        return {static_cast<std::uint16_t>(sign() | field), significand()};
    }

    // Random significands with runs of ones and zeros, where carries and ties live.
    std::uint64_t significand() {
        std::uint64_t s = bits();
        switch (below(4)) {
            case 0:
                s |= (~0ULL) >> below(64);
                break;
            case 1:
                s &= ~((~0ULL) >> below(64));
                break;
            case 2:
                s = (s >> below(64)) << below(64);
                break;
            default:
                break;
        }
        return s | (1ULL << 63);
    }

    ExtendedBits any() {
        switch (below(12)) {
            case 0:
                return {sign(), 0};
            case 1: {  // subnormal of any width
                const std::uint64_t s = significand() >> (1 + below(63));
                return {sign(), s == 0 ? 1 : s};
            }
            case 2:
                return normal(0x7FFE - static_cast<int>(below(3)));  // the largest values
            case 3:
                return normal(1 + static_cast<int>(below(3)));  // the smallest normals
            case 4:
                return normal(0x3FFF - 70 + static_cast<int>(below(140)));  // near one
            default:
                return normal(1 + static_cast<int>(below(0x7FFE)));
        }
    }

    // A partner for a: near its exponent (cancellation, ties, carries), or
    // placed so that a product or quotient lands near the ends of the range.
    ExtendedBits partner(Op op, ExtendedBits a) {
        const int fa = a.signExponent & 0x7FFF;
        switch (below(6)) {
            case 0:
            case 1:
                return any();
            case 2: {
                const int f = std::clamp(fa - 70 + static_cast<int>(below(141)), 1, 0x7FFE);
                return normal(f);
            }
            case 3: {
                // The same significand or its neighbour: exact cancellation, quotients of one.
                const std::uint64_t s = a.significand + below(3) - 1;
                return {static_cast<std::uint16_t>(sign() | (fa == 0 ? 0 : fa)),
                        fa == 0 ? s & ~(1ULL << 63) : (s | (1ULL << 63))};
            }
            default: {
                // Results at the edge of overflow and deep in the subnormals.
                const int target = below(2) ? 0x7FFE + static_cast<int>(below(3)) - 1
                                            : 1 - static_cast<int>(below(70));
                int f = fa - 64 + static_cast<int>(below(3)) - 1;
                if (op == Op::Mul) f = target + 0x3FFF - fa;
                if (op == Op::Div) f = fa + 0x3FFF - target;
                return normal(std::clamp(f, 1, 0x7FFE));
            }
        }
    }

    // a + b or a - b on purpose halfway between two neighbours of a.
    std::pair<ExtendedBits, ExtendedBits> halfway() {
        const int field = 66 + static_cast<int>(below(0x7FFE - 66));
        const ExtendedBits a = normal(field);
        // Half a unit in a's last place, a little more or less, with either sign.
        std::uint64_t s = 1ULL << 63;
        if (below(2)) s |= bits() >> below(64) & ~(1ULL << 63);
        const ExtendedBits b{static_cast<std::uint16_t>(sign() | (field - 64)), s};
        return {a, b};
    }

    // Two integers whose exact product has 65 bits ending in one: a tie.
    std::pair<ExtendedBits, ExtendedBits> halfwayProduct() {
        for (;;) {
            const std::uint64_t x = (bits() >> 31) | (1ULL << 32) | 1;  // 33 bits, odd
            const std::uint64_t y = (bits() >> 32) | (1ULL << 31) | 1;  // 32 bits, odd
            const soft_detail::U128 p = soft_detail::U128{x} * y;
            if ((p >> 64) != 1) continue;
            const int fa = 1 + static_cast<int>(below(0x7FFE));
            const int fb =
                std::clamp(0x3FFF + 0x3FFF - fa + static_cast<int>(below(200)) - 100, 1, 0x7FFE);
            return {ExtendedBits{static_cast<std::uint16_t>(sign() | fa), x << 31},
                    ExtendedBits{static_cast<std::uint16_t>(sign() | fb), y << 32}};
        }
    }

    // Infinities and NaNs, quiet and signalling, for the masked results.
    ExtendedBits special() {
        switch (below(4)) {
            case 0:
                return {static_cast<std::uint16_t>(sign() | 0x7FFF), 1ULL << 63};
            case 1:
                return {static_cast<std::uint16_t>(sign() | 0x7FFF), (3ULL << 62) | (bits() >> 2)};
            case 2: {
                const std::uint64_t payload = (bits() >> 2) | 1;
                return {static_cast<std::uint16_t>(sign() | 0x7FFF), (1ULL << 63) | payload};
            }
            default:
                return any();
        }
    }

  private:
    std::mt19937_64 m_random;
};

struct Tally {
    long mismatches = 0;
    long checked = 0;
    void check(Op op, ExtendedBits a, ExtendedBits b) {
        ++checked;
        const Outcome hard = OnX87(op, a, b);
        const Outcome soft = InSoftware(op, a, b);
        if (hard == soft) return;
        if (++mismatches <= 20) {
            ADD_FAILURE() << Name(op) << "(" << Hex(a) << ", " << Hex(b) << "): x87 "
                          << Describe(hard) << ", portable " << Describe(soft);
        }
    }
};

constexpr Op kOps[] = {Op::Add, Op::Sub, Op::Mul, Op::Div};

TEST(ExtendedPaths, RandomOperandsGiveTheSameBitsAndFaults) {
    for (const Op op : kOps) {
        SCOPED_TRACE(Name(op));
        Operands operands(1000 + static_cast<int>(op));
        Tally tally;
        for (int i = 0; i < 3000000; ++i) {
            const ExtendedBits a = operands.any();
            tally.check(op, a, operands.partner(op, a));
        }
        EXPECT_EQ(tally.mismatches, 0) << "of " << tally.checked;
    }
}

TEST(ExtendedPaths, HalfwayCasesRoundToEvenAlike) {
    Operands operands(77);
    Tally tally;
    for (int i = 0; i < 500000; ++i) {
        const auto [a, b] = operands.halfway();
        tally.check(Op::Add, a, b);
        tally.check(Op::Sub, a, b);
        const auto [x, y] = operands.halfwayProduct();
        tally.check(Op::Mul, x, y);
        // The product's tie, divided back: quotients of one ulp's width.
        tally.check(Op::Div, x, y);
    }
    EXPECT_EQ(tally.mismatches, 0) << "of " << tally.checked;
}

TEST(ExtendedPaths, InfinitiesAndNaNsGiveTheSameMaskedResults) {
    Operands operands(99);
    Tally tally;
    for (const Op op : kOps) {
        for (int i = 0; i < 200000; ++i) tally.check(op, operands.special(), operands.special());
    }
    EXPECT_EQ(tally.mismatches, 0) << "of " << tally.checked;
}

}  // namespace
}  // namespace velmora
