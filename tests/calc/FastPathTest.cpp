// The fast path's protocol: the masked run's answer when nothing faulted, and
// otherwise the checked run's first fault, whatever the masked run did after
// it; flags left up by earlier code neither hide a fault nor invent one.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "calc/Errors.h"
#include "calc/FastPath.h"

namespace velmora {
namespace {

// The largest finite extended number, 0x7FFE:FFFFFFFFFFFFFFFF (about 1.19e4932).
const Extended kLargest = FromBits(ExtendedBits{0x7FFE, 0xFFFFFFFFFFFFFFFFull});

struct Runs {
    int masked = 0;
    int checked = 0;
    template <typename Ops>
    void count() {
        if constexpr (std::is_same_v<Ops, fast::CheckedOps>) {
            ++checked;
        } else {
            ++masked;
        }
    }
};

TEST(FastPath, NoFaultIsTheMaskedRunsAnswerAlone) {
    Runs runs;
    const Extended quarter = fast::UncheckedFirst(
        [&runs](auto& ops, Extended a, Extended b) {
            runs.count<std::remove_reference_t<decltype(ops)>>();
            return ops.Div(a, b);
        },
        1.0L, 4.0L);
    EXPECT_EQ(quarter, 0.25L);
    EXPECT_EQ(runs.masked, 1);
    EXPECT_EQ(runs.checked, 0);
}

TEST(FastPath, AFaultIsTheCheckedRunsFirstFault) {
    struct Case {
        const char* name;
        Extended a;
        Extended b;
        std::string kind;
    };
    // a / b, then that times the largest number: the first fault decides.
    const Case cases[] = {
        {"division by zero before the overflow", 1.0L, 0.0L, "EZeroDivide"},
        {"zero by zero is invalid", 0.0L, 0.0L, "EInvalidOp"},
        {"an overflow at the second step", 4.0L, 1.0L, "EOverflow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runs runs;
        try {
            fast::UncheckedFirst(
                [&runs](auto& ops, Extended a, Extended b) {
                    runs.count<std::remove_reference_t<decltype(ops)>>();
                    return ops.Mul(ops.Div(a, b), kLargest);
                },
                c.a, c.b);
            ADD_FAILURE() << "no error";
        } catch (const Exception& error) {
            EXPECT_EQ(error.kind(), c.kind);
        }
        EXPECT_EQ(runs.masked, 1);
        EXPECT_EQ(runs.checked, 1);
    }
}

TEST(FastPath, AnErrorOfTheFormulaAfterAFaultGivesWayToTheFault) {
    // The masked run goes on with an infinity and refuses it; the checked run
    // stops at the division.
    const auto formula = [](auto& ops, Extended a, Extended b) {
        const Extended q = ops.Div(a, b);
        if (!(q < kLargest)) throw EInvalidLot();
        return q;
    };
    EXPECT_THROW(fast::UncheckedFirst(formula, 1.0L, 0.0L), EZeroDivide);
    // Without a fault the formula's own error is the answer.
    EXPECT_THROW(fast::UncheckedFirst(formula, kLargest, 1.0L), EInvalidLot);
}

// The portable arithmetic keeps no flags between operations.
#ifndef VELMORA_SOFT_EXTENDED
TEST(FastPath, FlagsLeftUpBeforeAreNoFaultOfTheRun) {
    // An unchecked overflow of earlier code, its flag still up.
    volatile long double big = kLargest;
    [[maybe_unused]] volatile long double doubled = big * 2.0L;
    Runs runs;
    const Extended sum = fast::UncheckedFirst(
        [&runs](auto& ops, Extended a, Extended b) {
            runs.count<std::remove_reference_t<decltype(ops)>>();
            return ops.Add(a, b);
        },
        1.0L, 2.0L);
    EXPECT_EQ(sum, 3.0L);
    EXPECT_EQ(runs.checked, 0);
    // And with the flag up again, the run's own fault is still seen.
    doubled = big * 2.0L;
    EXPECT_THROW(
        fast::UncheckedFirst([](auto& ops, Extended a) { return ops.Mul(a, a); }, kLargest),
        EOverflow);
}
#endif

}  // namespace
}  // namespace velmora
