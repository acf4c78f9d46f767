#pragma once
// The roof tool's versions of shared functions, and the slot each fills:
//   SelectedObject (engine/model/dispatch.h)  <- TeguloSelectedObject
//   DrawPointKeyEntryHandle (engine/plan/selection_handles.h)  <- TeguloDrawPointKeyEntryHandle
//   TopLevelObject (engine/model/top_level_commands.h)  <- TeguloTopLevelObject
//   SetDocStateMetricDefaults (engine/model/doc_state.h)  <- TeguloSetDocStateMetricDefaults
//   CanObjectBeSelected (engine/model/selection.h)  <- TeguloCanObjectBeSelected
//   DeselectAllAttachmentObjects (engine/model/selection.h)  <- TeguloDeselectAllAttachmentObjects
//   ReadAPlugInObject (engine/fileformats/exchange_objects.h)  <- TeguloReadAPlugInObject
//   DoWriteObjectsToHub (tools/common/tool_result.h)  <- TeguloWriteObjectsToHub
//   DoWriteBlackBoxToHub (tools/common/tool_result.h)  <- EmptyDoWriteBlackBoxToHub (tools/common)
//   SelectFromObject (engine/model/hit_testing.h)  <- ToolSelectFromObject (tools/common)
//   DoSelectVisualObjectPoints (engine/model/selection.h)  <- ToolDoSelectVisualObjectPoints (tools/common)
//   KeyFileWrite (engine/fileformats/document_file.h)  <- ToolKeyFileWrite (tools/common)
//   LocalDomainAuxletPath (engine/model/support_folders.h)  <- ToolLocalDomainAuxletPath (tools/common)
//   TrackObject, EvaluatePoint, TrackFourPtRoof, TrackThreePtRoof,
//     UndoNameAfterTracking (engine/tracking/slots.h)  <- roof_tracking.h
//   ApplicationTemporaryPath, UndoSnapshotNamePrefix, RestoreState, DoUndo,
//     DoRedo  <- roof_start_up.h
// and, in the full build, the shell's:
//   TerminateApplication (shell/core/application.h)  <- TeguloTerminateApplication: the 3D
//     view closes, then the shared close question (tools/common/frame)
//   RegisterPreferenceDefaults (shell/core/preferences.h)  <- RegisterTeguloPreferenceDefaults
//   CalculatePaperScale, CalculateTileScale (shell/core/document.h)  <- ToolCalculatePaperScale,
//     ToolCalculateTileScale (tools/common/print_scales.h)
//   MakeAssistantPages (tools/common/assistant)  <- MakeRoofAssistantPages (roof_wizard.h)
//   PerformToolPlanAction, DeleteKeyDeselectsAll, KeyEntrySheetAllowed,
//     PanelMenuItemTitle, LaunchManual (shell/core/slots.h)  <- roof_shell_versions.h
//   ShowPreferenceWindow (shell/core/slots.h)  <- TeguloShowPreferenceWindow (roof_sheets.h)
//   PrepareToolLaunch (tools/common/frame/tool_auxlet_dispatcher.h)  <- CloseLiveViewForLaunch (tools/common)

#include <cstdint>

struct DocState;
struct Layer;

inline constexpr int32_t kTeguloAuxletID = 119;
inline constexpr const char* kTeguloBundleIdentifier = "com.velmorworks.tegulo";
struct Objex;
struct Poinz;

// Walls stay where they are under the mirror flips, the nudges, the move and
// the rotation, so the roofs can be fitted to them.
void TeguloSelectedObject(Objex* object, uint8_t onlySelected, int32_t command, intptr_t parameter);

// The key-entry tool marks no point that has no owner or lies on a wall, and
// such a point leaves the red-green alternation where it was.
void TeguloDrawPointKeyEntryHandle(Poinz* point);

// Walls are never moved or copied to another floor, and without a roof
// state keep their elevation; the Delete key removes only unlocked roofs and
// roof panels, booking each in the deletion list.
void TeguloTopLevelObject(Objex* object, int32_t command, intptr_t parameter);

// The metric sizes of a new roof tool document: only the plan, wall, roof,
// stud, foundation, camera and skylight sizes; the layer heights and the
// accessory, ceiling, flooring and soffit values stay imperial.
void TeguloSetDocStateMetricDefaults(DocState* record);

// Only roofs, their panels, arrows, skylights and dormers and the exterior
// walls may be selected (every object while gSnapping, tools/common/tool_selection.h, is set).
bool TeguloCanObjectBeSelected(const Objex* object);

// The custom roof region tool (7309): the outline drawn with the shared
// polyline tracker becomes, for its generation only, a wall structure with
// the region's roof values; only its panels stay. Answers null.
Objex* TrackPolyRoof(int32_t h, int32_t v, float x, float y, float z, int16_t stage);
// The region values, set by the region tool's inspector.
extern float gRegionRoofPitch;
extern bool gRegionIncludeSoffits;
extern float gRegionSoffitDepth;
extern float gRegionSoffitElevation;

// The result for the host: every roof, panel and closed exterior wall
// structure as new (308) or replacing (309) records, a removal (310) for each
// imported one that is gone, then 500. No roof state reaches the file.
void TeguloWriteObjectsToHub();

// What the roof tool keeps of an object read from the host: the IDs of roofs,
// panels and closed exterior wall structures (to tell replaced from new and
// removed), a roof state for each structure, and the outlines of the
// structures of floors 2 and 3 for trimming.
// Before Cut and Copy the walls themselves are deselected, so no wall
// structure reaches the clipboard or is cut.
void TeguloDeselectAllAttachmentObjects();

// The layer is the one read into (the object's own when null).
void TeguloBookImportedObject(Objex* object, const Layer* layer = nullptr);
// The shared reader's object, unselected, then booked as above.
Objex* TeguloReadAPlugInObject(Layer* layer, bool append);

#ifdef DOMISTO_TOOL_FRAME
void TeguloTerminateApplication();
#endif

// Fills every slot above with the roof tool's version.
void InstallTeguloReplacements();
// Gives every slot above its host version back (a test that ran the tool's).
void RestoreTeguloReplacements();
