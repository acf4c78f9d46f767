#!/bin/sh
# Drives the host program through the window system as a person does: a
# marquee dragged with the arrow in the plan, a walk dragged in the 3D view,
# each followed by the File menu opening, then the tool launcher left with
# Escape and one press of the Quit shortcut ending the program with status 0.
# With "export", a high-quality PNG export of the 3D view comes first and the
# launcher is left out.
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

# A marquee with the arrow tool over empty plan, in its upper part: the 3D
# panel, when an export has shown it, floats over the plan's lower middle, and
# a drag there would turn the camera instead.
drag_marquee() {
  xdotool windowfocus --sync "$window" 2>/dev/null
  eval "$(xdotool getwindowgeometry --shell "$window")"
  left=$((X + 400))
  top=$((Y + 150))
  right=$((left + 150))
  bottom=$((top + 150))
  panel=$(named_window '^LiveView$' now)
  if [ -n "$panel" ]; then
    eval "$(xdotool getwindowgeometry --shell "$panel")"
    [ "$right" -lt "$X" ] || [ "$left" -gt $((X + WIDTH)) ] || [ "$bottom" -lt "$Y" ] ||
      [ "$top" -gt $((Y + HEIGHT)) ] || fail "the 3D panel covers the plan where the marquee goes"
  fi
  "$grab" "$scratch/plan_before.png" "$window" || fail "no picture of the plan"
  xdotool mousemove "$left" "$top" mousedown 1
  for step in 1 2 3 4 5; do
    sleep 0.1
    xdotool mousemove $((left + step * 30)) $((top + step * 30))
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

# The tool launcher from the toolbar, left with Escape; Quit is then pressed
# without focusing anything: the document window must have the keyboard back.
launcher_and_quit() {
  xdotool windowfocus --sync "$window" 2>/dev/null
  sleep 0.3
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove $((X + 445)) $((Y + 50)) click 1
  [ -n "$(named_window '^Auxlets$')" ] || fail "the Auxlets button showed no launcher"
  sleep 0.5
  xdotool key Escape
  for _ in $(seq 1 25); do
    [ -z "$(named_window '^Auxlets$' now)" ] && break
    sleep 0.2
  done
  [ -z "$(named_window '^Auxlets$' now)" ] || fail "Escape did not close the launcher"
  sleep 0.5
  xdotool key ctrl+q
  # Pressed once only: a second press would hide a lost first one.
  for _ in $(seq 1 75); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
  kill -0 "$pid" 2>/dev/null && fail "after the launcher, Quit reached no window"
  wait "$pid"
  status=$?
  [ "$status" -eq 0 ] || fail "the program ended with status $status"
  [ -z "$(undo_snapshots)" ] || fail "undo snapshots left behind"
}

wait_for_document_window
sleep 0.5
[ "$mode" = export ] && export_high_quality_png
drag_marquee
expect_file_menu "after a marquee in the plan"
drag_walk
expect_file_menu "after a walk in the 3D view"
if [ "$mode" = export ]; then
  quit_and_check
else
  launcher_and_quit
fi
if [ "$mode" = export ]; then
  echo "the host program took a marquee and a walk through the window system after an export and quit cleanly"
else
  echo "the host program took a marquee, a walk and the launcher's Escape through the window system and quit on the first Quit"
fi
