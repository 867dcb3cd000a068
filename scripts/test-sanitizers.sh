#!/usr/bin/env bash
# Builds the asan preset (AddressSanitizer and UndefinedBehaviorSanitizer, no
# recovery) and runs every test under it. A report of either sanitizer, a leak
# included, ends the test that made it, and so fails the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/setup.sh" test
cd "$root"
cmake --preset asan "$@"
cmake --build --preset asan

# Leak checking stays on for everything: neither Qt nor we leave a definite
# leak at exit on the offscreen platform, so no suppression list is needed.
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=0:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:print_summary=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:print_summary=1
export LSAN_OPTIONS=report_objects=0
ctest --preset asan
