#pragma once
// The site survey tool's undo: the shared snapshot ring in files named after
// the tool, each snapshot followed by the survey's legs, so that undo brings
// the legs back together with the property line (which is one of the
// snapshot's objects). The notation and label flags are not in snapshots.
// Slots filled (engine/fileformats/undo_snapshots.h):
//   SaveState               <- PlotaraSaveState
//   RestoreState            <- PlotaraRestoreState
//   DoUndo, DoRedo          <- PlotaraDoUndo, PlotaraDoRedo
//   UndoSnapshotNamePrefix  <- PlotaraUndoSnapshotNamePrefix

#include <cstdint>
#include <string>

// After the palettes: one record per leg in list order, then the end tag.
inline constexpr int16_t kSurveyLegTag = 10001;
inline constexpr int16_t kSurveyEndTag = 10002;

void WritePlotaraElements();
// Replaces the survey's legs by those of the stream; a block that ends early
// keeps the legs read whole so far.
void ReadPlotaraElements();

int PlotaraSaveState(const char* path);
int PlotaraRestoreState(const char* path);
// The shared step around the ring, then the floor pop-up shows the restored
// floor and the coordinate table the restored legs; the plan's tab is left
// as it is.
void PlotaraDoUndo();
void PlotaraDoRedo();
std::string PlotaraUndoSnapshotNamePrefix();
