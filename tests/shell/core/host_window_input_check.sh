#!/bin/sh
# Drives the host program through the window system as a person does: a
# marquee dragged with the arrow in the plan, a walk dragged in the 3D view,
# each followed by the File menu opening, then the Quit shortcut ending the
# program with status 0. With "export", a high-quality PNG export of the 3D
# view comes first.
# usage: host_window_input_check.sh <program> <screen_grab> [export]
program=$1
grab=$2
mode=$3
[ -x "$grab" ] || { echo "no screen grab program at $grab"; exit 1; }
. "$(dirname "$0")/host_program_common.sh"

# Fails unless the two pictures differ.
expect_change() {
  cmp -s "$1" "$2" && fail "$3"
}

shown_windows() {
  xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l
}

# The File menu opens on its key, a window of its own (a loop still holding
# the input would keep it shut), and closes again.
expect_file_menu() {
  xdotool windowfocus --sync "$window" 2>/dev/null
  sleep 0.3
  before=$(shown_windows)
  xdotool key alt+f
  for _ in $(seq 1 25); do
    if [ "$(shown_windows)" -gt "$before" ]; then
      xdotool key Escape
      sleep 0.3
      [ "$(shown_windows)" -eq "$before" ] || fail "the File menu did not close on Escape $1"
      return
    fi
    sleep 0.2
  done
  fail "the File menu did not open $1"
}

# A marquee with the arrow tool over empty plan, right of the 3D panel.
drag_marquee() {
  xdotool windowfocus --sync "$window" 2>/dev/null
  eval "$(xdotool getwindowgeometry --shell "$window")"
  "$grab" "$scratch/plan_before.png" "$window" || fail "no picture of the plan"
  xdotool mousemove $((X + 650)) $((Y + 550)) mousedown 1
  for step in 1 2 3 4 5; do
    sleep 0.1
    xdotool mousemove $((X + 650 + step * 30)) $((Y + 550 + step * 30))
  done
  sleep 0.5
  "$grab" "$scratch/plan_dragging.png" "$window" || fail "no picture of the plan"
  xdotool mouseup 1
  sleep 0.5
  expect_change "$scratch/plan_before.png" "$scratch/plan_dragging.png" "the marquee did not show while dragged"
}

# A walk forward: the mouse held above the press for half a second.
drag_walk() {
  panel=$(named_window '^LiveView$' now)
  if [ -z "$panel" ]; then
    xdotool windowfocus --sync "$window" 2>/dev/null
    sleep 0.3
    xdotool key alt+w Return
    panel=$(named_window '^LiveView$')
    [ -n "$panel" ] || fail "Show LiveView showed no 3D panel"
  fi
  sleep 2
  eval "$(xdotool getwindowgeometry --shell "$panel")"
  "$grab" "$scratch/walk_before.png" "$panel" || fail "no picture of the 3D panel"
  x=$((X + WIDTH / 2))
  y=$((Y + HEIGHT * 6 / 10))
  xdotool mousemove "$x" "$y" mousedown 1
  for step in 1 2 3 4 5 6; do
    sleep 0.1
    xdotool mousemove "$x" $((y - step * 15))
  done
  sleep 0.5
  xdotool mouseup 1
  sleep 1.5
  "$grab" "$scratch/walk_after.png" "$panel" || fail "no picture of the 3D panel"
  expect_change "$scratch/walk_before.png" "$scratch/walk_after.png" "the walk did not move the 3D view"
}

wait_for_document_window
sleep 0.5
[ "$mode" = export ] && export_high_quality_png
drag_marquee
expect_file_menu "after a marquee in the plan"
drag_walk
expect_file_menu "after a walk in the 3D view"
quit_and_check
echo "the host program took a marquee and a walk through the window system${mode:+ after an export} and quit cleanly"
