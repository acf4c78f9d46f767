#!/bin/sh
# Starts the host program as a user would, on the display in force, with an
# empty home folder and a support root of its own: its document window must
# show, the Quit shortcut must end it with status 0, and none of its undo
# snapshots may be left behind.
# usage: host_program_check.sh <program>
program=$1
[ -x "$program" ] || { echo "no program at $program"; exit 1; }
command -v xdotool >/dev/null || { echo "xdotool is missing (scripts/install-deps)"; exit 1; }
[ -n "$DISPLAY" ] || { echo "no display"; exit 1; }

scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/tmp" "$scratch/run" "$scratch/support/machine" \
         "$scratch/support/user" "$scratch/support/shared"
chmod 700 "$scratch/run"

HOME="$scratch/home" TMPDIR="$scratch/tmp" XDG_RUNTIME_DIR="$scratch/run" \
  DOMISTO_SUPPORT_ROOT="$scratch/support" XDG_CONFIG_HOME= XDG_DATA_HOME= \
  "$program" &
pid=$!

fail() {
  echo "$1"
  kill "$pid" 2>/dev/null
  exit 1
}

window=
for _ in $(seq 1 150); do
  kill -0 "$pid" 2>/dev/null || fail "the program ended before its window showed"
  window=$(xdotool search --onlyvisible --pid "$pid" --name "Untitled" 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || fail "no document window showed"

snapshots=$(find "$scratch/tmp" "$scratch/run" -name 'com.velmorworks.domistopro_1200_*' -type f | wc -l)
[ "$snapshots" -gt 0 ] || fail "the new document stored no undo snapshot"

# The virtual display has no window manager: focus the window, then press Quit.
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool mousemove --window "$window" 50 50
xdotool key ctrl+q

status=
for _ in $(seq 1 150); do
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    status=$?
    break
  fi
  sleep 0.2
done
[ -n "$status" ] || fail "the program did not quit on its Quit shortcut"
[ "$status" -eq 0 ] || { echo "the program ended with status $status"; exit 1; }

left=$(find "$scratch/tmp" "$scratch/run" -name 'com.velmorworks.domistopro_1200_*' -type f)
[ -z "$left" ] || { echo "undo snapshots left behind: $left"; exit 1; }
echo "the host program started, showed its document window and quit cleanly"
