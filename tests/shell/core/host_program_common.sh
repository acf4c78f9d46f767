# Shared by the checks that start the host program as a user would, on the
# display in force, with an empty home folder and a support root of their
# own. Sourced; the caller sets `program` first.
[ -x "$program" ] || { echo "no program at $program"; exit 1; }
command -v xdotool >/dev/null || { echo "xdotool is missing (scripts/install-deps --test)"; exit 1; }
[ -n "$DISPLAY" ] || { echo "no display"; exit 1; }

scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/tmp" "$scratch/run" "$scratch/support/machine" \
         "$scratch/support/user" "$scratch/support/shared"
chmod 700 "$scratch/run"

# Starts the program (again, after a quit) in the scratch folders, with the
# arguments given; sets `pid`.
start_program() {
  HOME="$scratch/home" TMPDIR="$scratch/tmp" XDG_RUNTIME_DIR="$scratch/run" \
    DOMISTO_SUPPORT_ROOT="$scratch/support" XDG_CONFIG_HOME= XDG_DATA_HOME= \
    "$program" "$@" 2>>"$scratch/stderr" &
  pid=$!
}
start_program

# The program's visible window whose title names the document: the new one
# unless the caller names another in `document_title`.
document_window() {
  for candidate in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    case "$(xdotool getwindowname "$candidate" 2>/dev/null)" in
      *"${document_title:-Untitled}"*) echo "$candidate"; return ;;
    esac
  done
}

fail() {
  echo "$1"
  echo "The program's messages:"
  cat "$scratch/stderr"
  kill "$pid" 2>/dev/null
  exit 1
}

# Waits for the document window; sets `window`.
wait_for_document_window() {
  window=
  for _ in $(seq 1 150); do
    kill -0 "$pid" 2>/dev/null || fail "the program ended before its window showed"
    window=$(document_window)
    [ -n "$window" ] && return
    sleep 0.2
  done
  fail "no document window showed"
}

undo_snapshots() {
  find "$scratch/tmp" "$scratch/run" -name 'com.velmorworks.domistopro_1200_*' -type f
}

# The virtual display has no window manager: focus the window, then press
# Quit. A press that comes before the program has taken the focus is lost,
# so it is pressed again, on the document window found afresh, while the
# program runs. Fails unless the program ends with status 0 and leaves no
# undo snapshot. With an argument, the key goes to the window that the shell
# function of that name finds instead of the document window.
quit_and_check() {
  status=
  finder=${1:-document_window}
  for _ in $(seq 1 10); do
    window=$($finder)
    if [ -n "$window" ]; then
      xdotool windowfocus --sync "$window" 2>/dev/null
      sleep 0.3
      xdotool key ctrl+q
    fi
    for _ in $(seq 1 15); do
      if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid"
        status=$?
        break 2
      fi
      sleep 0.2
    done
  done
  [ -n "$status" ] || fail "the program did not quit on its Quit shortcut"
  [ "$status" -eq 0 ] || { echo "the program ended with status $status"; cat "$scratch/stderr"; exit 1; }
  left=$(undo_snapshots)
  [ -z "$left" ] || { echo "undo snapshots left behind: $left"; exit 1; }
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
