#!/usr/bin/env bash
# The window tests under valgrind memcheck on the offscreen platform. Fails on
# any invalid read or write, use of an uninitialised value or definite leak, in
# the test process or in a child forked from it, and on a crash.
#
# Valgrind computes x87 arithmetic in double precision and does not raise its
# fault flags as the hardware does, so a test that checks digits or which error
# comes first may fail here; those results are checked by the native and the
# sanitizer runs, and such failures are only listed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELMORA_MEMCHECK_BUILD_DIR:-$root/build/memcheck}
tests=(Unit1Test Unit2Test)

"$root/scripts/setup.sh" test
command -v valgrind >/dev/null || { echo "memcheck: valgrind is not installed" >&2; exit 1; }
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_WERROR=ON \
  -DVELMORA_BUILD_UI=ON -DVELMORA_BUILD_TESTS=ON "$@" >/dev/null
cmake --build "$build" -j2 --target "${tests[@]}"

logs=$build/memcheck-logs
rm -rf "$logs"
mkdir -p "$logs"
status=0
for test in "${tests[@]}"; do
  exe=$(find "$build/tests" -type f -name "$test" -perm -u+x | head -1)
  echo "memcheck: $test"
  rc=0
  QT_QPA_PLATFORM=offscreen LC_ALL=C timeout 900 \
    valgrind --tool=memcheck --error-exitcode=97 --leak-check=full \
      --show-leak-kinds=definite --errors-for-leak-kinds=definite --track-origins=yes \
      --num-callers=40 --gen-suppressions=all \
      --suppressions="$root/tests/valgrind/qt.supp" \
      --log-file="$logs/$test.%p.log" "$exe" >"$logs/$test.out" 2>&1 || rc=$?
  # A forked child's exit status never reaches us: read every process's summary.
  if grep -l "ERROR SUMMARY: [1-9]" "$logs/$test".*.log; then
    echo "memcheck: $test: memcheck errors, see the logs above" >&2
    status=1
  elif [ "$rc" -ge 124 ]; then
    tail -20 "$logs/$test.out"
    echo "memcheck: $test ended with status $rc (crash or timeout)" >&2
    status=1
  elif [ "$rc" -ne 0 ]; then
    echo "memcheck: $test: no memcheck errors; $rc test(s) failed under valgrind's x87 emulation:"
    grep "^FAIL!" "$logs/$test.out" | sed 's/^/  /' || true
  else
    echo "memcheck: $test: clean"
  fi
done
exit "$status"
