# Sourced by checks.sh and xvfb.sh, and so by every real-display script:
# waiting for a condition with a deadline in place of a fixed sleep.

# wait_until WHAT COMMAND...: runs COMMAND until it succeeds, every tenth of a
# second; after WAIT_SECONDS (15 unless given) it says on standard error what
# it awaited and fails. A generous deadline costs nothing when the condition
# comes true early, and a loaded machine is slow, not wrong.
wait_until() {
  local what=$1 limit=${WAIT_SECONDS:-15} start=${EPOCHREALTIME/./}
  shift
  until "$@" >/dev/null 2>&1; do
    if (((${EPOCHREALTIME/./} - start) / 1000000 >= limit)); then
      echo "  waited ${limit} s in vain for $what" >&2
      return 1
    fi
    sleep 0.1
  done
}
# gone PID: the process has ended.
gone() { ! kill -0 "$1" 2>/dev/null; }
