#pragma once
// The terrain tool's start-up and document: the host's design is read from
// the exchange file; a design that names a terrain file takes its grid and
// contour lines from it (a missing one is asked about), one without gets a
// new terrain fitted to its plot. The saves bring a stale grid up to date
// first and write the terrain file; the quit with "Update" saves it and
// hands the host the result and the terrain file's path.

#include "engine/model/records.h"
#include "engine/model/replaceable.h"
#include "engine/model/support_folders.h"

#include <cstdint>
#include <string>

struct DocState;

inline constexpr int32_t kTerravelAuxletID = 118;
inline constexpr const char* kTerravelBundleIdentifier = "com.velmorworks.terravel";

extern uint8_t gMissingTopoFile;    // the named terrain file was not read at start-up
extern uint8_t gCapLotAt305Meters;  // the plot properties keep their smaller limit
extern RGBColor gTopoColor;         // terrain objects of the current floor are drawn in it
extern uint8_t gAZFSaveCanceled;    // the last save was cancelled or failed

OptionalPath TerravelApplicationTemporaryPath();
std::string TerravelUndoSnapshotNamePrefix();

// The settings of a design without a terrain file: the plan colours, the
// plans shown, the plot size in the design's units, the 0.5 m grid of a
// metric design, no trace image, the camera.
void SetUpNewTerrainDocState(DocState* settings);
// The settings after the terrain file was read (or not): the measurement
// system the design came with wins, and a plot size in the other system is
// recomputed from the extents (the grid then is out of date).
void AdoptTerrainFileUnits(DocState* settings, int16_t savedUnits, int16_t fileUnits, bool read);

// Brings a stale grid up to date before a save; false (gAZFSaveCanceled set)
// when the user stopped it with Escape.
bool RegenerateBeforeSaving();
// Save: writes the terrain file to its path; false without a path (the
// caller asks for one) or when it cannot be written (gAZFSaveCanceled set).
bool SaveTerrainDocument(const std::string& path);

#ifdef DOMISTO_TOOL_FRAME
class QDVDocument;
// The save of the quit's "Update" and of the Save command: regeneration
// shown in the status bar, then the terrain file at the document's name;
// the document is then unedited. False (nothing written) when cancelled or
// not written.
bool SaveTerravelDocument(QDVDocument* document);
void RegisterTerravelPreferenceDefaults();
void TerravelApplicationDidFinishLaunching();
// The missing-file question; "Cancel" fits an empty plot to the drawing.
void AskMissingTopoFile(const std::string& path);
// The quit: the update question, then the terrain file, the result and the
// notification naming the file.
void TerravelTerminateApplication();
void TerravelConfirmCloseDidEnd(int returnCode);
// The Delete key and the nudges: an edit of a contour line brings the terrain
// up to date once the undo step is stored (AroundPlanKeyEdit slot).
void TerravelAroundPlanKeyEdit(bool after);
#endif
