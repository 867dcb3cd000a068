#pragma once
// One protocol for the hot formulas: compute unchecked, recompute checked
// only after a fault. A formula written once over an `ops` argument runs
// first with MaskedOps, whose faults are gathered instead of thrown and looked
// at once at the end; only when one happened it runs again with CheckedOps,
// which meet the first fault in order and throw it. Both round alike, so the
// result has the checked operations' bits either way and only the time
// differs: a dozen checks of the flags cost more than the formula.
// UncheckedFirst([](auto& ops, Extended a, Extended b) { return ops.Div(a, b); }, 1.0L, 4.0L)
// == 0.25L; with 1.0L, 0.0L it throws EZeroDivide.

#include "calc/Extended.h"
#include "calc/Faults.h"

namespace velmora::fast {

struct CheckedOps {
    static Extended Add(Extended a, Extended b) { return velmora::Add(a, b); }
    static Extended Sub(Extended a, Extended b) { return velmora::Sub(a, b); }
    static Extended Mul(Extended a, Extended b) { return velmora::Mul(a, b); }
    static Extended Div(Extended a, Extended b) { return velmora::Div(a, b); }
};

#ifndef VELMORA_SOFT_EXTENDED

// The operators; the x87 unit keeps their faults in its status word.
class MaskedOps {
  public:
    // Clears the flags when one is up (clearing costs more than the reading,
    // and a checked operation leaves none), then passes the run's inputs
    // through Pin, so that no operation on them is done before.
    template <typename... Inputs>
    void Begin(Inputs&... inputs) {
        if (Faulted()) x87::ClearFaults();
        (x87::Pin(inputs), ...);
    }
    // After pinning the result, so that its operations are done.
    bool Faulted(Extended& result) {
        x87::Pin(result);
        return Faulted();
    }
    bool Faulted() const { return x87::RaisedFaults(fault::kTrapped) != 0; }
    static Extended Add(Extended a, Extended b) { return a + b; }
    static Extended Sub(Extended a, Extended b) { return a - b; }
    static Extended Mul(Extended a, Extended b) { return a * b; }
    static Extended Div(Extended a, Extended b) { return a / b; }
};

#else

// The portable operations that or their faults into a word.
class MaskedOps {
  public:
    template <typename... Inputs>
    void Begin(Inputs&...) {}
    bool Faulted(Extended&) const { return Faulted(); }
    bool Faulted() const { return m_faults != 0; }
    Extended Add(Extended a, Extended b) { return soft::Add(a, b, m_faults); }
    Extended Sub(Extended a, Extended b) { return soft::Sub(a, b, m_faults); }
    Extended Mul(Extended a, Extended b) { return soft::Mul(a, b, m_faults); }
    Extended Div(Extended a, Extended b) { return soft::Div(a, b, m_faults); }

  private:
    unsigned m_faults = 0;
};

#endif

// The extended value a result is finished with: the masked run pins it
// before it reads the flags. A formula of another result gives its own
// ResultValue beside that type.
inline Extended& ResultValue(Extended& x) {
    return x;
}

// formula(ops, inputs...) for ops of either kind; the inputs are the run's
// extended values, everything else the formula holds itself. An error the
// masked run throws after a fault is not the answer either: the checked run
// meets the fault first, since the steps come in the same order.
template <typename Formula, typename... Inputs>
auto UncheckedFirst(const Formula& formula, Inputs... inputs) {
    MaskedOps masked;
    masked.Begin(inputs...);
    try {
        auto result = formula(masked, inputs...);
        if (!masked.Faulted(ResultValue(result))) return result;
    } catch (...) {
        if (!masked.Faulted()) throw;
    }
    CheckedOps checked;
    return formula(checked, inputs...);
}

}  // namespace velmora::fast
