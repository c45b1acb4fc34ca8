#!/usr/bin/env bash
# Takes the pictures of the README and the AppStream metadata: the main window and a
# reminder window of the real program, over a few sample tasks in a data folder of their own,
# on a virtual X display. Writes docs/screenshot-main.png and docs/screenshot-reminder.png.
# Run by hand (not part of the tests); it installs what it needs when missing:
#   xvfb (Xvfb), x11-utils (xwininfo, xdpyinfo), imagemagick (import, convert)
#
#   bash scripts/screenshots.sh            uses build/src/mindlark, building it when missing
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-missing.sh xvfb x11-utils imagemagick
# The real ImageMagick, whatever another convert on PATH may be.
convert=/usr/bin/convert

program=${MINDLARK:-build/src/mindlark}
if [[ ! -x $program ]]; then
  bash scripts/install-deps.sh
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build build -j2 --target mindlark
fi

work=$(mktemp -d)
pids=()
cleanup() {
  # The program before its display.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A home of its own: settings, the single-instance lock and no session bus, so that neither
# a running copy nor the user's own settings take part.
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$work/data"
chmod 700 "$XDG_RUNTIME_DIR"
unset DBUS_SESSION_BUS_ADDRESS
export LANG=C.UTF-8 LC_ALL=C.UTF-8 TZ=UTC

# A main window wide enough for its columns, at the top left; the reminder comes up in the
# middle of the screen, clear of it.
mkdir -p "$XDG_CONFIG_HOME/Quillon's Software"
cat >"$XDG_CONFIG_HOME/Quillon's Software/Mindlark.conf" <<'SETTINGS'
[Common]
MainWindow="200,0,1,0,0,820,430"
All\Name=130
All\Start=150
All\Stop=100
All\Activation=150
All\Cycle=120
SETTINGS

# The sample tasks; the first one fell due a minute ago, so its reminder comes up at start.
at() { date -d "$1" +%Y-%m-%dT%H:%M; }
add() { "$program" add "$@" --data-dir "$work/data" >/dev/null; }
add "Team meeting" --at "$(at '-1 minute')" --text "Room 4, bring the slides" --hot "1 hour"
add "Call Anna" --at "$(at 'tomorrow 09:30')" --repeat "1 week" --text "Ask about the trip"
add "Pay the rent" --at "$(at 'next month 10:00')" --repeat "1 month"
add "Water the plants" --at "$(at 'tomorrow 18:00')" --repeat "3 days"
add "Dentist" --at "$(at '+2 days 14:15')" --hot "2 days"

# A free display.
display=
for number in $(seq 90 140); do
  if [[ ! -e /tmp/.X11-unix/X$number && ! -e /tmp/.X$number-lock ]]; then
    display=:$number
    break
  fi
done
[[ -n $display ]] || { echo "no free X display" >&2; exit 1; }
# -noreset: the probe below is the server's only client, and the reset that follows its leaving
# would drop the program's connection if it came in that moment.
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp -noreset >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 100); do
  xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done
xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start on $display" >&2; exit 1; }

QT_QPA_PLATFORM=xcb "$program" --data-dir "$work/data" &
pids+=($!)

# The id of the viewable top-level window titled $1, once it is there.
window() {
  local id
  for _ in $(seq 300); do
    id=$(xwininfo -root -children | grep -F "\"$1\": (" | awk '{print $1; exit}')
    if [[ -n $id ]] && xwininfo -id "$id" | grep -q 'Map State: IsViewable'; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  echo "no window \"$1\" appeared" >&2
  return 1
}

grab() {
  # A moment for the first paint after the window is mapped.
  sleep 1
  import -window "$1" "$work/shot.png"
  "$convert" "$work/shot.png" -strip -define png:compression-level=9 "$2"
  echo "$2: $(identify -format '%wx%h' "$2"), $(du -k "$2" | cut -f1) KB"
}

main=$(window "$("$program" --version)")
reminder=$(window "Do You remember...")
mkdir -p docs
grab "$reminder" docs/screenshot-reminder.png
grab "$main" docs/screenshot-main.png
