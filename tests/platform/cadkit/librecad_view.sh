#!/bin/bash
# Opens a drawing in LibreCAD's window on the current (virtual) display, fits
# it to the window and saves a picture of the screen.
# Usage: librecad_view.sh SCREEN_GRAB INPUT OUTPUT.png   (run under xvfb-run -a)
# Prints "TITLE <window title>" and, for every other window left open after
# the DWG notice, "DIALOG <title>"; exits 0 when the picture was saved.
set -u
grab=$1 input=$2 output=$3
home=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; rm -rf "$home"' EXIT
mkdir -p "$home/.config/LibreCAD"
printf '[Startup]\nFirstLoad=0\n' > "$home/.config/LibreCAD/LibreCAD.conf"
HOME=$home XDG_CONFIG_HOME=$home/.config librecad "$input" > "$home/log" 2>&1 &
pid=$!

main=""
for _ in $(seq 1 80); do
  main=$(xdotool search --name "^LibreCAD - " 2>/dev/null | head -1)
  [ -n "$main" ] && break
  sleep 0.25
done
[ -z "$main" ] && { echo "NO-WINDOW"; cat "$home/log"; exit 1; }
sleep 3
# The DWG import says "DWG support is not complete!" in a notice: dismiss it.
for w in $(xdotool search --name "^Information$" 2>/dev/null); do
  xdotool windowfocus --sync "$w" 2>/dev/null
  xdotool key --window "$w" Return 2>/dev/null
done
sleep 1
for w in $(xdotool search --onlyvisible --name "." 2>/dev/null); do
  name=$(xdotool getwindowname "$w" 2>/dev/null)
  case "$name" in
    "LibreCAD - "*) echo "TITLE $name" ;;
    ""|"LibreCAD"|"Qt Selection Owner for librecad") ;;
    *) echo "DIALOG $name" ;;
  esac
done
# Zoom to the drawing's extent through the command line.
xdotool windowfocus --sync "$main" 2>/dev/null
xdotool type --delay 50 "za"
sleep 0.5
xdotool type --delay 50 $'\r'
sleep 0.5
sleep 2
"$grab" "$output"
