#pragma once
// The component tool's undo: the shared ring of whole-document snapshots,
// in files named after the build (UndoSnapshotNamePrefix), with two changes.
// A restore puts the workspace back in step with the restored design (the
// casing boundary from the restored plan extents when they changed, then
// the preview wall refitted), and undo and redo leave the floor and plan
// controls alone: the tool has none.

// RestoreState: the shared restore with the workspace follow-up.
int ComponentToolRestoreState(const char* path);
// DoUndo, DoRedo: one step, nothing shown of floors or plans.
void ComponentToolDoUndo();
void ComponentToolDoRedo();
