#pragma once
// What the roof tool does to the host's design once it is read, and its
// undo: snapshots named after the tool, and a restore that takes the deleted
// roofs that came back off the deletion list.
//
// Slots filled (engine/fileformats/undo_snapshots.h, engine/model/support_folders.h):
//   ApplicationTemporaryPath  <- TeguloApplicationTemporaryPath
//   UndoSnapshotNamePrefix    <- TeguloUndoSnapshotNamePrefix
//   RestoreState              <- TeguloRestoreState
//   DoUndo, DoRedo            <- TeguloDoUndo, TeguloDoRedo

#include "engine/model/support_folders.h"

#include <string>

struct DocState;

// The plan shows the floor and roofing plans and works on the roofing plan;
// the 3D view renders solid from a walk-through camera south of the lot. A
// metric design then takes the roof tool's metric sizes
// (SetDocStateMetricDefaults). Nothing without a record.
void SetUpRoofToolDocState(DocState* settings);

OptionalPath TeguloApplicationTemporaryPath();
// "com.velmorworks.Tegulo_": every snapshot name goes on with the session,
// the document and the slot.
std::string TeguloUndoSnapshotNamePrefix();
// The shared restore; once the snapshot's objects are in, every deleted
// roof or panel that exists again leaves the deletion list.
int TeguloRestoreState(const char* path);
// The shared step around the ring, then the floor pop-up shows the restored
// floor; the tool-set tab is left as it is.
void TeguloDoUndo();
void TeguloDoRedo();
