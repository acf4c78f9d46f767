#pragma once
// The fireplace tool's undo: the shared ring of whole-document snapshots in
// files named after the tool, each snapshot followed by the fireplace's
// dimensions, switches and materials (they live in gCurFireplace, beside the
// design). The style, the face being edited and the rotation are not part of
// a snapshot: undo never changes what kind of fireplace is designed.
//
// A restore reads the design and the fireplace part whole before anything is
// replaced: a damaged part fails the restore and leaves the document and the
// record as they were; a snapshot without the part restores the design and
// leaves the record alone. The dimension controls follow the restored record
// before the 3D scene is rebuilt.
//
// Slots filled (engine/fileformats/undo_snapshots.h):
//   SaveState               <- FlarionSaveState
//   RestoreState            <- FlarionRestoreState
//   StoreUndo               <- FlarionStoreUndo
//   DoUndo, DoRedo          <- FlarionDoUndo, FlarionDoRedo
//   UndoSnapshotNamePrefix  <- FlarionUndoSnapshotNamePrefix

#include <cstddef>
#include <cstdint>
#include <string>

struct FireplaceState;

inline constexpr int16_t kFlarionElementsTag = 10000;
inline constexpr int16_t kFlarionElementsEndTag = 10001;
// The part's length, both tags included.
inline constexpr std::size_t kFlarionElementsSize = 414;

// Appends the part for gCurFireplace to the stream's output; nothing without
// a record.
void WriteFlarionElements();
// Reads a part at the read position into `state`. False, with the stream
// marked failed, when the start tag is there but the part is cut short;
// false without marking when no part starts there (`state` is untouched
// either way). The end tag is not checked.
bool ReadFlarionElements(FireplaceState* state);

int FlarionSaveState(const char* path);
int FlarionRestoreState(const char* path);
// The shared ring; the snapshot goes through the tool's SaveState and name.
int FlarionStoreUndo(const char* name);
// One step around the ring; the tool shows no floor or plan to reselect.
void FlarionDoUndo();
void FlarionDoRedo();
// "com.velmorworks.Flarion_".
std::string FlarionUndoSnapshotNamePrefix();
