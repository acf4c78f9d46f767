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

# The program's shown window of that name (xdotool reads the part of the
# title before its dash), waited for up to ten seconds; empty if none.
named_window() {
  for _ in $(seq 1 50); do
    found=$(xdotool search --all --onlyvisible --pid "$pid" --name "$1" 2>/dev/null | head -n 1)
    [ -n "$found" ] && { echo "$found"; return; }
    [ "$2" = now ] && return
    sleep 0.2
  done
}

# LiveView > Export 3D Image…, PNG, "High Quality (Moderate)", saved into the
# scratch folder. The save dialog is Qt's own, so its controls lie where its
# layout puts them.
export_high_quality_png() {
  xdotool windowfocus --sync "$window" 2>/dev/null
  sleep 0.3
  xdotool key alt+l
  sleep 0.5
  xdotool key Up Up Return
  dialog=$(named_window '^Save As$')
  [ -n "$dialog" ] || fail "Export 3D Image… showed no save dialog"
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$dialog")"
  xdotool mousemove $((X + 334)) $((Y + 296)) click 1
  sleep 0.4
  xdotool key p Return
  sleep 0.3
  xdotool mousemove $((X + 334)) $((Y + 324)) click 1
  sleep 0.4
  xdotool key h Return
  sleep 0.3
  xdotool mousemove $((X + 311)) $((Y + 228)) click 1
  sleep 0.2
  xdotool key ctrl+a
  xdotool type "$scratch/export"
  xdotool key Return
  for _ in $(seq 1 300); do
    [ -s "$scratch/export.png" ] && [ -z "$(named_window '^Save As$' now)" ] && break
    sleep 0.2
  done
  [ -s "$scratch/export.png" ] || fail "the export wrote no picture"
  [ "$(head -c 4 "$scratch/export.png" | tail -c 3)" = "PNG" ] || fail "the export is not a PNG"
  sleep 1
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
