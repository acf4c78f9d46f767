#!/bin/sh
# Starts a program of the suite (the host, or one built on the shell's core) as a
# user would: its document window must show, the Quit shortcut must end it
# with status 0, and none of its undo
# snapshots may be left behind.
# usage: program_check.sh <program>
program=$1
. "$(dirname "$0")/host_program_common.sh"

wait_for_document_window
[ -n "$(undo_snapshots)" ] || fail "the new document stored no undo snapshot"
quit_and_check
echo "the host program started, showed its document window and quit cleanly"
