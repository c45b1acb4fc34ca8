#!/usr/bin/env bash
# Runs a command as a client of a headless weston of its own: a private runtime folder, a
# socket of its own, the Wayland platform of Qt. Fails when weston cannot be started.
#
#   under-weston.sh COMMAND [ARGUMENTS...]
set -euo pipefail

if ! command -v weston >/dev/null; then
  echo "weston is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi

runtime="$(mktemp -d)"
chmod 700 "$runtime"
socket="mindlark-test-$$"
weston_pid=""
cleanup() {
  if [[ -n "$weston_pid" ]]; then
    kill "$weston_pid" 2>/dev/null || true
    wait "$weston_pid" 2>/dev/null || true
  fi
  rm -rf "$runtime"
}
trap cleanup EXIT

XDG_RUNTIME_DIR="$runtime" weston --backend=headless-backend.so --socket="$socket" \
  --idle-time=0 --no-config >"$runtime/weston.log" 2>&1 &
weston_pid=$!

# weston is ready once its socket exists; a weston that died says why in its log.
for _ in $(seq 1 200); do
  [[ -S "$runtime/$socket" ]] && break
  if ! kill -0 "$weston_pid" 2>/dev/null; then
    cat "$runtime/weston.log" >&2
    echo "weston ended before it listened" >&2
    exit 1
  fi
  sleep 0.05
done
if [[ ! -S "$runtime/$socket" ]]; then
  cat "$runtime/weston.log" >&2
  echo "weston did not listen within 10 s" >&2
  exit 1
fi

XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland \
  QT_WAYLAND_DISABLE_WINDOWDECORATION=1 "$@"
