#!/bin/sh
# The host program's first run on a display without a window manager: the
# palettes and the inspector come up in their places, none over the document
# window's menu bar, and the application's shortcuts work while a palette or
# the inspector is the active window (New from each of them, then Quit from
# the inspector).
# usage: host_palettes_check.sh <program>
program=$1
. "$(dirname "$0")/../core/host_program_common.sh"

# The program's shown window whose title starts with the name; empty if none.
palette_window() {
  for candidate in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    case "$(xdotool getwindowname "$candidate" 2>/dev/null)" in
      "$1"*) echo "$candidate"; return ;;
    esac
  done
}
inspector_window() { palette_window Inspector; }
untitled_count() {
  n=0
  for candidate in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    case "$(xdotool getwindowname "$candidate" 2>/dev/null)" in
      *Untitled*) n=$((n + 1)) ;;
    esac
  done
  echo "$n"
}

wait_for_document_window
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"
doc_x=$X doc_y=$Y doc_w=$WIDTH
# The menu bar: the window's top 30 points.
menu_bottom=$((doc_y + 30))
for name in "Editing Tools" "Snap Tools" "Plan Tools" "Inspector" "Content Library"; do
  found=$(palette_window "$name")
  [ -n "$found" ] || fail "the palette \"$name\" did not show"
  eval "$(xdotool getwindowgeometry --shell "$found")"
  if [ "$X" -lt $((doc_x + doc_w)) ] && [ $((X + WIDTH)) -gt "$doc_x" ] &&
     [ "$Y" -lt "$menu_bottom" ] && [ $((Y + HEIGHT)) -gt "$doc_y" ]; then
    fail "the palette \"$name\" at $X,$Y ${WIDTH}x$HEIGHT covers the document window's menu bar (window at $doc_x,$doc_y, $doc_w wide)"
  fi
done

# New, pressed while each palette and the inspector is the active window:
# the document window's own shortcuts do not reach a window that is not
# active, so only the palette can hand the key on.
expected=1
for name in "Snap Tools" "Plan Tools" "Editing Tools" "Content Library" "Inspector"; do
  found=$(palette_window "$name")
  for _ in $(seq 1 10); do
    xdotool windowfocus --sync "$found" 2>/dev/null
    sleep 0.3
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$found" ] && break
  done
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$found" ] || fail "the palette \"$name\" did not take the focus"
  expected=$((expected + 1))
  xdotool key ctrl+n
  for _ in $(seq 1 25); do
    [ "$(untitled_count)" -ge "$expected" ] && break
    sleep 0.2
  done
  [ "$(untitled_count)" -ge "$expected" ] || fail "Ctrl+N on the palette \"$name\" made no new document"
done

# Quit, pressed while the inspector is the active window.
quit_and_check inspector_window
echo "the palettes kept clear of the menu bar and passed New and Quit on to the document's menus"
