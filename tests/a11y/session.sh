# Sourced by the accessibility and Wayland tests: re-runs the calling script
# on a private session bus of its own, with its own runtime and settings
# directories, so that no desktop's bus, screen reader or settings take part.
# The buses' own chatter is left out of the output.
# usage: private_session "$0" "$@"   (first thing in the script)
private_session() {
  if [ -z "${VELMORA_PRIVATE_SESSION:-}" ]; then
    for tool in dbus-run-session /usr/bin/python3 /usr/libexec/at-spi-bus-launcher; do
      command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/setup.sh" >&2; exit 1; }
    done
    /usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
      { echo "missing python3-pyatspi: run scripts/setup.sh" >&2; exit 1; }
    local scratch
    scratch=$(mktemp -d /tmp/velmora-session.XXXXXX)
    chmod 700 "$scratch"
    mkdir -p "$scratch/runtime" "$scratch/config" "$scratch/home"
    chmod 700 "$scratch/runtime"
    VELMORA_PRIVATE_SESSION=1 XDG_RUNTIME_DIR="$scratch/runtime" XDG_CONFIG_HOME="$scratch/config" \
      HOME="$scratch/home" XDG_CACHE_HOME="$scratch/home/.cache" \
      XDG_DATA_HOME="$scratch/home/.local/share" dbus-run-session -- bash "$@" \
      > >(grep --line-buffered -v 'SpiRegistry daemon is running') \
      2> >(grep --line-buffered -v -e 'Failed to set fd limit' -e '^dbus-daemon\[[0-9]*\]: .*ctivat' >&2)
    local status=$?
    rm -rf "$scratch"
    exit $status
  fi
}
