#!/bin/sh
# A first house as a new user makes it, only through the window system (no
# window manager: each window is given the focus before its input): a 10 m x
# 8 m rectangle of walls, a door and two windows, a wall's height and a
# window's width typed in the inspector, a floor, a gable roof, a dimension
# and a text; the 3D panel and a walk with the Up arrow; every step undone
# and redone; saved, quit and reopened; the plan printed to PDF and the 3D
# view exported as PNG. After each save the file is read back with the
# suite's own reader. Each step keeps a numbered picture in the folder given.
# usage: first_house_check.sh <program> <screen_grab> <design_summary> <picture_facts> <picture folder>
program=$1
grab=$2
summary=$3
facts_of=$4
pictures=$5
[ -x "$grab" ] || { echo "no screen grab program at $grab"; exit 1; }
[ -x "$summary" ] || { echo "no design reader at $summary"; exit 1; }
[ -x "$facts_of" ] || { echo "no picture reader at $facts_of"; exit 1; }
rm -rf "$pictures" && mkdir -p "$pictures" || exit 1
. "$(dirname "$0")/../../core/host_program_common.sh"

design="$scratch/first_house.pro"

# Gives the window the keyboard focus (no window manager hands it over).
focus() {
  for _ in $(seq 1 10); do
    xdotool windowfocus --sync "$1" 2>/dev/null
    sleep 0.2
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return
  done
  fail "the window $(xdotool getwindowname "$1") did not take the focus"
}

# A picture of the whole screen, numbered in the order of the steps.
shot_number=0
shot() {
  shot_number=$((shot_number + 1))
  file=$(printf '%s/%02d_%s.png' "$pictures" "$shot_number" "$1")
  "$grab" "$file" ${2:-} 2>/dev/null || fail "no picture for $1"
}

# The share of the picture's pixels in neither of its two commonest colours,
# in thousandths.
busy_of() {
  "$facts_of" "$1" 2>/dev/null | awk '$1 == "busy" { printf "%d", $2 * 1000 }'
}
# The share of pixels that differ between two pictures, in thousandths.
difference_of() {
  "$facts_of" "$1" "$2" 2>/dev/null | awk '$1 == "differs" { printf "%d", $2 * 1000 }'
}

# A picture of the window, which must differ from the earlier one in under
# 1 % of its pixels: expect_same_picture <earlier> <name> <window> <message>.
expect_same_picture() {
  shot "$2" "$3"
  changed=$(difference_of "$1" "$file")
  [ "${changed:-1000}" -lt 10 ] || fail "$4 (${changed:-?} thousandths)"
}

# Sets X, Y, WIDTH, HEIGHT to the window's place on the screen.
place_of() { eval "$(xdotool getwindowgeometry --shell "$1")"; }

# A click on a palette's cell: pick_cell <palette> <first cell's x> <first
# cell's y> <column width> <column> <row>; rows are 33 points apart.
pick_cell() {
  palette=$(named_window "^$1")
  [ -n "$palette" ] || fail "no $1 palette"
  place_of "$palette"
  xdotool mousemove $((X + $2 + $5 * $4)) $((Y + $3 + $6 * 33)) click 1
  sleep 0.4
}
pick_plan_tool() { pick_cell "Plan Tools" 17 17 33 "$1" "$2"; }
pick_edit_tool() { pick_cell "Editing Tools" 20 19 32 "$1" "$2"; }

# The value typed into the inspector's field at that place in its window,
# over what it held, and entered.
type_in_inspector() {
  inspector=$(named_window "^Inspector")
  [ -n "$inspector" ] || fail "no inspector"
  focus "$inspector"
  place_of "$inspector"
  xdotool mousemove $((X + $1)) $((Y + $2)) click 1
  sleep 0.3
  # Not Ctrl+A: the inspector hands it on as Select All.
  xdotool key End shift+Home
  xdotool type "$3"
  xdotool key Return
  sleep 0.8
}

# A click on the plan tab that far from the document window's left edge.
plan_tab() {
  place_of "$window"
  xdotool mousemove $((X + $1)) $((Y + 97)) click 1
  sleep 0.5
}

# A press at one point of the screen, dragged in steps to the other, released.
drag() {
  xdotool mousemove "$1" "$2" mousedown 1
  for step in 1 2 3 4 5 6 7 8; do
    sleep 0.05
    xdotool mousemove $(($1 + ($3 - $1) * step / 8)) $(($2 + ($4 - $2) * step / 8))
  done
  sleep 0.2
  xdotool mouseup 1
  sleep 0.5
}

# File > Save (Save As the first time) into the scratch folder, then the
# saved file read back; sets `facts`.
save_design() {
  touch "$scratch/before_save"
  sleep 0.1
  focus "$window"
  xdotool key ctrl+s
  dialog=$(named_window "^Save As" now)
  sleep 0.5
  dialog=$(named_window "^Save As" now)
  if [ -n "$dialog" ]; then
    focus "$dialog"
    xdotool key ctrl+a
    xdotool type "$design"
    xdotool key Return
    sleep 0.5
    [ -z "$(named_window "^Save As" now)" ] || fail "the save dialog stayed open"
    document_title=first_house
  fi
  # A file written after the key, under a title no longer marked changed.
  for _ in $(seq 1 50); do
    window=$(document_window)
    if [ -n "$(find "$design" -newer "$scratch/before_save" 2>/dev/null)" ]; then
      case "$(xdotool getwindowname "$window" 2>/dev/null)" in
        *"*"*) ;;
        *) break ;;
      esac
    fi
    sleep 0.2
  done
  [ -n "$(find "$design" -newer "$scratch/before_save" 2>/dev/null)" ] || fail "Save wrote no file"
  window=$(document_window)
  [ -n "$window" ] || fail "no document window named after the saved file"
  facts=$("$summary" "$design") || fail "the saved design cannot be read back"
}

# Fails unless the facts of the saved design hold the line.
expect_fact() {
  printf '%s\n' "$facts" | grep -qx "$1" || fail "$2 (the saved design: $(printf '%s' "$facts" | tr '\n' ';'))"
}

# Fails unless the saved design is the whole first house.
expect_first_house() {
  [ "$(segment_lengths)" = "8.000 8.000 10.000 10.000 " ] ||
    fail "the walls are not 10 m x 8 m: $(segment_lengths)"
  expect_fact "walls 1" "the four walls are not one closed wall"
  expect_fact "doors 1" "the front wall holds no door"
  expect_fact "windows 2" "the walls hold no two windows"
  expect_fact "segment 8.000 3.000" "the left wall is not 3 m high"
  expect_fact "window_width 1.200" "no window is 1.2 m wide"
  expect_fact "floors 1" "the floor tool made no floor"
  expect_fact "roofs 1" "the gable tool made no roof"
  expect_fact "dimensions 1" "the dimension tool made no dimension"
  expect_fact "texts 1" "the text tool made no text"
}

# The sorted lengths of the wall segments, one line.
segment_lengths() {
  printf '%s\n' "$facts" | awk '$1 == "segment" { print $2 }' | sort -n | tr '\n' ' '
}

wait_for_document_window
sleep 1
shot start

# 1. The wall tool, and four walls around a 10 m x 8 m rectangle. The new
# plan is metric at a zoom of 0.6: 1 m is 47.24 points, and the ends snap to
# the grid.
place_of "$window"
left=$((X + 200)) top=$((Y + 200))
right=$((left + 476)) bottom=$((top + 380))
pick_plan_tool 0 0
focus "$window"
drag $left $top $right $top
drag $right $top $right $bottom
drag $right $bottom $left $bottom
drag $left $bottom $left $top
shot walls
save_design
[ "$(segment_lengths)" = "8.000 8.000 10.000 10.000 " ] ||
  fail "the walls are not 10 m x 8 m: $(segment_lengths)"

# 2. A door in the front wall and two windows, one in the right wall and one
# in the back wall, each dragged along its wall with its tool.
pick_plan_tool 6 0
focus "$window"
drag $((left + 200)) $bottom $((left + 250)) $bottom
# The door's swing follows the pointer until a click sets it, inward.
xdotool mousemove $((left + 225)) $((bottom - 40))
sleep 0.3
xdotool click 1
sleep 0.5
pick_plan_tool 7 0
focus "$window"
drag $right $((top + 150)) $right $((top + 200))
drag $((left + 150)) $top $((left + 200)) $top
shot openings
save_design
expect_fact "doors 1" "the front wall holds no door"
expect_fact "windows 2" "the walls hold no two windows"

# 3. The left wall picked with the arrow and its height typed in the
# inspector, then the window in the right wall and its width. (Done before
# the floor: a floor drawn on the walls' corners lies over their centre
# lines, and a click there picks the floor, the later object.)
pick_edit_tool 0 0
focus "$window"
xdotool mousemove $((left)) $((top + 100)) click 1
sleep 0.8
shot wall_selected
type_in_inspector 176 118 3
shot wall_height
focus "$window"
xdotool mousemove $right $((top + 175)) click 1
sleep 0.8
shot window_selected
type_in_inspector 192 180 1.2
shot window_width
save_design
expect_fact "segment 8.000 3.000" "the left wall is not 3 m high"
expect_fact "window_width 1.200" "no window is 1.2 m wide"

# 4. A floor over the rectangle, its corners clicked on the walls' corners
# and closed on the first, then a gable roof dragged over it on the Roofing
# plan.
pick_plan_tool 4 1
focus "$window"
for corner in "$left $top" "$right $top" "$right $bottom" "$left $bottom" "$left $top"; do
  xdotool mousemove $corner
  sleep 0.2
  xdotool click 1
  sleep 0.4
done
shot floor
plan_tab 340
pick_plan_tool 0 0
focus "$window"
drag $left $top $right $bottom
shot roof
plan_tab 117
save_design
expect_fact "floors 1" "the floor tool made no floor"
expect_fact "roofs 1" "the gable tool made no roof"

# 5. A dimension dragged along the back wall, outside it, with the
# Zero-offset Dimension tool, and a text label clicked into the middle.
pick_edit_tool 0 4
focus "$window"
drag $left $((top - 40)) $right $((top - 40))
shot dimension
pick_edit_tool 0 3
focus "$window"
xdotool mousemove $((left + 200)) $((top + 150)) click 1
sleep 1
sheet=$(named_window "^Text")
[ -n "$sheet" ] || fail "the text tool showed no Text sheet"
focus "$sheet"
xdotool type "Living Room"
shot text_typed
place_of "$sheet"
xdotool mousemove $((X + WIDTH - 50)) $((Y + HEIGHT - 23)) click 1
sleep 0.5
[ -z "$(named_window "^Text" now)" ] || fail "the Text sheet did not close on OK"
shot text
save_design
expect_fact "dimensions 1" "the dimension tool made no dimension"
expect_fact "texts 1" "the text tool made no text"

# 6. The 3D panel from the Window menu: the walls, their openings and the
# roof stand between the sky and the ground; the Up arrow walks forward.
focus "$window"
xdotool key alt+w Return
panel=$(named_window "^LiveView")
[ -n "$panel" ] || fail "Show LiveView showed no 3D panel"
sleep 2
shot live_view "$panel"
frame=$file
busy=$(busy_of "$frame")
[ "${busy:-0}" -gt 50 ] || fail "the 3D frame shows little but sky and ground (${busy:-?} thousandths)"
# The controlled walk-through (the third button of the panel's toolbar):
# with the mouse held in the view, the Up arrow walks forward.
place_of "$panel"
xdotool mousemove $((X + 105)) $((Y + 25)) click 1
sleep 0.5
focus "$panel"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) mousedown 1
sleep 0.3
xdotool keydown Up
sleep 1.5
xdotool keyup Up
sleep 0.2
xdotool mouseup 1
sleep 1.5
shot live_view_walked "$panel"
moved=$(difference_of "$frame" "$file")
[ "${moved:-0}" -gt 10 ] || fail "the arrow keys did not walk the 3D view (${moved:-?} thousandths changed)"
# The panel hidden again from the same menu item, clear of the plan.
focus "$window"
xdotool key alt+w Return
sleep 1
[ -z "$(named_window "^LiveView" now)" ] || fail "Hide LiveView left the 3D panel shown"

# 7. Every step undone to the empty design, then redone.
save_design
expect_first_house
focus "$window"
shot plan_before_undo "$window"
before_undo=$file
for _ in $(seq 1 30); do
  xdotool key ctrl+z
  sleep 0.3
done
sleep 0.5
shot undone "$window"
save_design
for kind in walls doors windows floors roofs dimensions texts; do
  expect_fact "$kind 0" "undo did not take the design back to empty"
done
focus "$window"
for _ in $(seq 1 30); do
  xdotool key ctrl+shift+z
  sleep 0.3
done
sleep 0.5
expect_same_picture "$before_undo" redone "$window" "the plan after redo differs from the plan before undo"
save_design
expect_first_house

# 8. Saved, the program quit and started again with the file: the plan and
# the 3D frame are as they were.
show_live_view() {
  focus "$window"
  xdotool key alt+w Return
  panel=$(named_window "^LiveView")
  [ -n "$panel" ] || fail "Show LiveView showed no 3D panel"
  sleep 2
}
hide_live_view() {
  focus "$window"
  xdotool key alt+w Return
  sleep 1
  [ -z "$(named_window "^LiveView" now)" ] || fail "Hide LiveView left the 3D panel shown"
}
show_live_view
shot live_view_before_quit "$panel"
frame_before=$file
hide_live_view
save_design
shot plan_before_quit "$window"
plan_before=$file
quit_and_check
start_program "$design"
wait_for_document_window
sleep 1.5
expect_same_picture "$plan_before" plan_reopened "$window" "the reopened plan differs from the plan before the quit"
show_live_view
expect_same_picture "$frame_before" live_view_reopened "$panel" "the reopened 3D frame differs from the one before the quit"
hide_live_view

# 9. The plan printed to a PDF file (the print dialog's own "Print to File"
# printer): its page is not blank. Then the 3D view exported as a PNG.
focus "$window"
xdotool key ctrl+p
dialog=$(named_window "^Print")
[ -n "$dialog" ] || fail "Print… showed no print dialog"
focus "$dialog"
place_of "$dialog"
xdotool mousemove $((X + 190)) $((Y + 119)) click 1
sleep 0.2
xdotool key End shift+Home
xdotool type "$scratch/plan.pdf"
# The file field's completer lists the folders as the path is typed, and its
# list can lie over the Print button (the more entries the folder has, the
# longer it is). A click on the "Location:" label above the field closes it;
# a late folder listing can open it again, so once more after a pause.
for _ in 1 2; do
  sleep 0.5
  xdotool mousemove $((X + 40)) $((Y + 72)) click 1
done
sleep 0.3
shot print_dialog
xdotool mousemove $((X + 200)) $((Y + 160)) click 1
for _ in $(seq 1 100); do
  [ -s "$scratch/plan.pdf" ] && [ -z "$(named_window "^Print" now)" ] && break
  sleep 0.2
done
[ -s "$scratch/plan.pdf" ] || fail "printing wrote no PDF file"
sleep 1
pdftoppm -r 50 -png -singlefile "$scratch/plan.pdf" "$pictures/$(printf '%02d' $((shot_number + 1)))_printed_page" ||
  fail "the printed PDF cannot be read"
shot_number=$((shot_number + 1))
page=$(printf '%s/%02d_printed_page.png' "$pictures" "$shot_number")
"$facts_of" "$page" >/dev/null 2>&1 || fail "the printed page cannot be read"
printed=$(busy_of "$page")
[ "${printed:-0}" -gt 2 ] || fail "the printed page is blank (${printed:-?} thousandths drawn)"
export_high_quality_png
cp "$scratch/export.png" "$(printf '%s/%02d_exported_3d_view.png' "$pictures" $((shot_number + 1)))"
shot_number=$((shot_number + 1))

quit_and_check
echo "a first house was drawn, edited, undone and redone, saved, reopened, printed and exported through the window system"
