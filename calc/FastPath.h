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
    // Clears the flags, then passes the run's inputs through Pin, so that no
    // operation on them is done before the flags are clear.
    template <typename... Inputs>
    void Begin(Inputs&... inputs) {
        x87::ClearFaults();
        (x87::Pin(inputs), ...);
    }
    bool Faulted(Extended& result) {
        x87::Pin(result);
        return x87::RaisedFaults(fault::kTrapped) != 0;
    }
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
    bool Faulted(Extended&) const { return m_faults != 0; }
    Extended Add(Extended a, Extended b) { return soft::Add(a, b, m_faults); }
    Extended Sub(Extended a, Extended b) { return soft::Sub(a, b, m_faults); }
    Extended Mul(Extended a, Extended b) { return soft::Mul(a, b, m_faults); }
    Extended Div(Extended a, Extended b) { return soft::Div(a, b, m_faults); }

  private:
    unsigned m_faults = 0;
};

#endif

// formula(ops, inputs...) for ops of either kind; the inputs are the run's
// extended values, everything else the formula holds itself.
template <typename Formula, typename... Inputs>
Extended UncheckedFirst(const Formula& formula, Inputs... inputs) {
    MaskedOps masked;
    masked.Begin(inputs...);
    Extended result = formula(masked, inputs...);
    if (!masked.Faulted(result)) return result;
    CheckedOps checked;
    return formula(checked, inputs...);
}

}  // namespace velmora::fast
