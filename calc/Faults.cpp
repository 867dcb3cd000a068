/*
 * Throws the error of the first set fault; any other word gives overflow.
 */
#include "calc/Faults.h"

#include "calc/Errors.h"

namespace velmora {

void ThrowFault(unsigned faults) {
    if (faults & fault::kInvalid) throw EInvalidOp();
    if (faults & fault::kZeroDivide) throw EZeroDivide();
    throw EOverflow();
}

}  // namespace velmora
