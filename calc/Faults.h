#pragma once
// The faults the checked arithmetic traps, in the bits where the x87 status
// word keeps them (IE bit 0, ZE bit 2, OE bit 3): the x87 path masks its
// status word with them, the portable path or-s them into a `faults` word.
// ThrowFault(fault::kZeroDivide | fault::kOverflow) throws EZeroDivide.

namespace velmora {

namespace fault {
enum : unsigned { kInvalid = 0x01, kZeroDivide = 0x04, kOverflow = 0x08 };
inline constexpr unsigned kTrapped = kInvalid | kZeroDivide | kOverflow;
}  // namespace fault

// The error of the first fault set, in the order invalid operation, division
// by zero, overflow; `faults` holds at least one of them.
[[noreturn]] void ThrowFault(unsigned faults);

}  // namespace velmora
