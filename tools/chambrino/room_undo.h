#pragma once
// The room tool's undo: the shared ring of whole-document snapshots, in
// files named after the tool, with three differences. Undo and redo leave
// the tab shown as it is. A snapshot always holds the rooms: on the walls
// tab the floors' rooms (in their holding layers) stand in for the walls
// and labels while it is written, so that no restore ever feeds walls to
// the merge. A restore on the walls tab merges the restored rooms into
// walls again, freeing the rooms it replaces.

// The shared StoreUndo, writing the rooms on the walls tab.
int ChambrinoStoreUndo(const char* name);
// One step back or forward; the floor pop-up shows the restored floor, the
// tab stays.
void ChambrinoDoUndo();
void ChambrinoDoRedo();
// The shared restore, then on the walls tab the walls tab's plans and the
// merge of every floor's restored rooms.
int ChambrinoRestoreState(const char* path);
