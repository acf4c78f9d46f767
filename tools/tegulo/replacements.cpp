/*
 * Puts the roof tool's behaviour in place of the host's by installing functions into the slots of
 * the engine and the shell, and takes it out again. Some replacements filter and then pass on to
 * the host's version, others do the whole job. Objects read from the host are booked by ID in a
 * list; writing back uses that list to tell new objects from replaced ones and to name those that
 * were removed. The outline tracker stands apart: it turns a drawn polygon into a roof with the
 * region settings held in the globals below.
 */
#include "tools/tegulo/replacements.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/document_file.h"
#include "engine/fileformats/exchange_layout.h"
#include "engine/fileformats/exchange_objects.h"
#include "engine/fileformats/exchange_write.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/globals.h"
#include "engine/model/document.h"
#include "engine/model/groups_floors.h"
#include "engine/model/object_edits.h"
#include "engine/model/objects.h"
#include "engine/model/edit_state.h"
#include "engine/model/render_flags.h"
#include "engine/model/shell_services.h"
#include "engine/model/top_level_commands.h"
#include "engine/model/selection.h"
#include "engine/model/slots.h"
#include "engine/plan/selection_handles.h"
#include "engine/tracking/polyline_tracker.h"
#include "engine/tracking/tracking_cycle.h"
#include "tools/common/deletion_list.h"
#include "tools/common/shared_versions.h"
#include "tools/common/tool_result.h"
#include "tools/common/tool_selection.h"
#include "tools/tegulo/roof/roof_generation.h"
#include "tools/tegulo/roof/roof_panels.h"
#include "tools/tegulo/roof/roof_sections.h"
#include "tools/tegulo/roof_start_up.h"
#include "tools/tegulo/roof_tracking.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/support_folders.h"
#include "engine/tracking/slots.h"

// The shell's versions come with the shell (the full build).
#ifdef DOMISTO_TOOL_FRAME
#include "shell/core/application.h"
#include "shell/core/live_view_controller.h"
#include "shell/core/document.h"
#include "shell/core/preferences.h"
#include "tools/common/assistant/assistant_controller.h"
#include "tools/common/frame/close_confirmation.h"
#include "tools/common/frame/tool_auxlet_dispatcher.h"
#include "tools/common/print_scales.h"
#include "tools/tegulo/roof_preferences.h"
#include "tools/tegulo/roof_sheets.h"
#include "tools/tegulo/roof_shell_versions.h"
#include "tools/tegulo/roof_wizard.h"
#include "tools/tegulo/roof_window.h"
#include "tools/common/library/library_categories.h"
#include "tools/common/library/plant_details.h"
#include "tools/common/frame/tool_text_sheet.h"
#include "shell/core/edit_sheets.h"
#include "shell/core/plant_sheets.h"
#include "shell/core/live_view_export.h"
#include "shell/core/plan_clicks.h"
#include "shell/core/slots.h"

#include <QWidget>
#endif

#include <cstring>
#include <list>
#include <memory>
#include <string>

// The starting values of the region roof settings, which TrackPolyRoof reads. ResetTeguloGlobals
// repeats them, so a changed default must be changed in both places.
float gRegionRoofPitch = 10.0f;
bool gRegionIncludeSoffits = true;
float gRegionSoffitDepth = 12.0f;
float gRegionSoffitElevation = 96.0f;

namespace {

void ResetTeguloGlobals()
{
    gRegionRoofPitch = 10.0f;
    gRegionIncludeSoffits = true;
    gRegionSoffitDepth = 12.0f;
    gRegionSoffitElevation = 96.0f;
}

// Exists only for its initializer, which registers the reset while static objects are being set
// up, before main runs.
const bool sRegistered = RegisterGlobalsReset(&ResetTeguloGlobals);

constexpr int16_t kRegionOutlineKind = 29;

}  // namespace

void TeguloSelectedObject(Objex* object, uint8_t onlySelected, int32_t command, intptr_t parameter)
{
    DispatchSelectedObject(object, onlySelected, command, parameter, true);
}

// Wall points, and points without an owner, get no handle here; all others go on to the host's
// version.
void TeguloDrawPointKeyEntryHandle(Poinz* point)
{
    if (!point || !point->owner || point->owner->type == kWallObj)
        return;
    HostDrawPointKeyEntryHandle(point);
}

// While gSnapping is set, every object passes, whatever its type. Otherwise only the roof parts
// and exterior walls can be selected; a wall of another subtype is refused.
bool TeguloCanObjectBeSelected(const Objex* object)
{
    if (!object)
        return false;
    if (gSnapping)
        return true;
    switch (object->type) {
    case kRoofObj:
    case kRoofPanelObj:
    case kRoofArrowObj:
    case kSkylightObj:
    case kDormerObj:
        return true;
    case kWallObj:
        return object->subtype == kExteriorWallSubtype;
    default:
        return false;
    }
}

// Passes each stage of the drag to the general polygon tracker and acts only when the last stage
// yields an outline. The answer is null in every case, so a caller cannot take the new roof from
// the result: the roof comes from GenerateRoof, and the outline is only a temporary support for
// it.
Objex* TrackPolyRoof(int32_t h, int32_t v, float x, float y, float z, int16_t stage)
{
    const DocState* settings = CurrentDocState();
    if (!settings)
        return nullptr;
    Objex* outline = TrackGnrlPoly(h, v, x, y, z, stage, 0, 1, 1, kRegionOutlineKind);
    if (!outline || stage != kTrackEnd)
        return nullptr;
    // The polygon is made into a closed exterior wall on the current plan, the form in which the
    // roof state and the generation below take it.
    outline->type = kWallObj;
    outline->subtype = kExteriorWallSubtype;
    outline->closed = 1;
    outline->planBits = settings->currentPlan;
    if (RoofState* state = CreateRoofStateForWall(outline)) {
        // The wizard's options are copied whole first and the four region values laid over them.
        // In the other order the copy would wipe them out.
        state->options = gRWWizOpts;
        state->options.pitchRatio = gRegionRoofPitch;
        state->options.includeSoffit = gRegionIncludeSoffits;
        state->options.soffitDepth = gRegionSoffitDepth;
        state->options.soffitElevation = gRegionSoffitElevation;
        // Every corner starts at the soffit elevation, so with the default settings the whole
        // outline stands at 96.
        for (Poinz* p = outline->firstPoint; p; p = p->next)
            p->startHeight = gRegionSoffitElevation;
        GenerateRoof(outline);
    }
    // Also reached when no roof state could be made, so the temporary wall does not stay in the
    // design either way.
    DeleteObj(outline);
    return nullptr;
}

// Decides by command whether the host's version runs. A return inside the switch means the tool
// has dealt with or refused the command; a break, or a command not named here, passes it on to the
// host.
void TeguloTopLevelObject(Objex* object, int32_t command, intptr_t parameter)
{
    if (!object || !gCurDocument)
        return;
    switch (command) {
    case kMoveToUpperFloor:
    case kMoveToLowerFloor:
    case kCopyToUpperFloor:
    case kCopyToLowerFloor:
        if (object->type == kWallObj) {
            // The walls stay where the host put them; the tool still resets as after a move.
            ResetStandardTool(true);
            gShellServices.UpdatePropertiesState(1);
            return;
        }
        break;
    case kDeleteObjectsCommand:
        // Locked objects and everything but roofs and roof panels are left alone, without asking
        // the host. Walls therefore survive a delete command in this tool.
        if (IsObjectLocked(object) || (object->type != kRoofObj && object->type != kRoofPanelObj))
            return;
        // The ID is noted while the object still exists; it must not be read from the object after
        // DeleteObjItem.
        AddDeletionListEntry(object->objectID);
        DeleteObjItem(object);
        gRefreshRender = 1;
        // Returns instead of breaking, because the host would otherwise be handed an object that
        // has just been deleted.
        return;
    case kSetElevationCommand:
        // A wall takes an elevation only if it carries a roof state; roofs and other objects go
        // straight to the host.
        if (object->type == kWallObj && !GetRoofState(object))
            return;
        break;
    default:
        break;
    }
    HostTopLevelObject(object, command, parameter);
}

void TeguloSetDocStateMetricDefaults(DocState* s)
{
    if (!s || !gCurDocument)
        return;
    SetMetricCoreSizes(s);
}

// Covers the current layer only. Walls are deselected themselves, while roofs, decks and roof
// panels keep their own selection and only their children are deselected.
void TeguloDeselectAllAttachmentObjects()
{
    if (!gCurDocument || !gCurDocument->itsCurLayer)
        return;
    for (Objex* object = gCurDocument->itsCurLayer->firstObject; object; object = object->next) {
        if (object->type == kWallObj)
            SelectObj(object, kDeselect, 0);
        else if (object->type == kRoofObj || object->type == kDeckObj || object->type == kRoofPanelObj)
            DeselectAttachmentChildren(object);
    }
}

// Enters an object that came from the host in the list of imported IDs. Only roofs, roof panels
// and closed exterior wall structures are entered, the same kinds that TeguloWriteObjectsToHub
// writes; a kind booked here but not written there would look removed to the host. A wall
// structure also gets the roof state and region that the tool works with.
void TeguloBookImportedObject(Objex* object, const Layer* layer)
{
    if (!object)
        return;
    // Without a layer from the caller the object's own is used. That may be missing too, in which
    // case no region is made.
    if (!layer)
        layer = object->layer;
    if (object->type == kRoofObj || object->type == kRoofPanelObj) {
        InsertObjectIDIntoList(object->objectID);
    } else if (IsClosedExteriorWallStructure(object)) {
        InsertObjectIDIntoList(object->objectID);
        CreateRoofStateForWall(object);
        if (layer)
            CreateWallRegion(object, GetLayerIDFromName(layer->name));
    }
}

Objex* TeguloReadAPlugInObject(Layer* layer, bool append)
{
    // Booked only once kept: an object dropped by the reader must not leave
    // its ID behind, or the host would remove an object nobody touched.
    Objex* object = ReadPlugInObjectByRules(layer, append, {.select = false, .rebuild3D = true});
    TeguloBookImportedObject(object, layer);
    return object;
}

namespace {

// Writes one object with its heading. For action 0 the heading is the name of the layer it belongs
// on; for any other action it is a replace tag with the object's ID. The object's data follows in
// both cases.
void ExportObject(Objex* object)
{
    if (DetermineExportActionForObject(object->objectID) == 0) {
        WriteStdShort(kExTagLayerName);
        // The name may fill its array without a closing zero, so the length is bounded by the
        // array size and the copy supplies the terminator.
        WriteExchangeString(std::string(object->layer->name, strnlen(object->layer->name, sizeof object->layer->name)).c_str());
    } else {
        WriteStdShort(kExTagReplace);
        WriteStdLong(static_cast<int32_t>(object->objectID));
    }
    WriteAPlugInObject(object);
}

}  // namespace

// Writes the result in a fixed order: the objects of all layers, then the removals, then the end
// tag. Without a document or settings nothing is written, not even the end tag.
void TeguloWriteObjectsToHub()
{
    if (!gCurDocument || !CurrentDocState())
        return;
    // Exporting takes each written ID off the imported list; a second write
    // (after a failed one) must start from the same list.
    const std::list<unsigned long> imported = gImportedObjIDList;
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
        for (Objex* object = layer->firstObject; object; object = object->next) {
            if (object->type == kRoofObj || object->type == kRoofPanelObj) {
                // Cleared in the live object as well; unlike the roof state handle below, these
                // values are not put back after the write.
                object->textureID4 = 0;
                object->textureScale4.x = 0;
                ExportObject(object);
            } else if (IsClosedExteriorWallStructure(object)) {
                // The handle stays out of the file, but the tool keeps it: a
                // close that is cancelled after a failed write goes on with
                // the structure's roof options.
                const intptr_t handle = object->optionValue;
                ClearRoofStateHandle(object);
                ExportObject(object);
                object->optionValue = handle;
            }
        }
    }
    unsigned long count = 0;
    // Must come after the loop, since exporting strikes written IDs off the list. If 5, 6 and 7
    // were imported and 6 was deleted, 5 and 7 are struck off and 6 is left to be removed. The
    // array belongs to this function, and a null one means that there is nothing to remove.
    std::unique_ptr<long[]> removed(ConstructObjectDeletionList(&count));
    if (removed) {
        for (unsigned long i = 0; i < count; ++i) {
            WriteStdShort(kExTagRemove);
            WriteStdLong(static_cast<int32_t>(removed[i]));
        }
    }
    // Written even when no object or removal came before it, so the reader still finds the end.
    WriteStdShort(kExTagEnd);
    gImportedObjIDList = imported;
}

#ifdef DOMISTO_TOOL_FRAME
namespace {
// The shell's object menu, given back by the restore.
void (*sHostObjectContextMenu)(QWidget*, POINT, const ClickInfo&) = nullptr;
}  // namespace

void TeguloTerminateApplication()
{
    // The 3D view goes first, so the question shows over the plan alone.
    LiveViewController* live = LiveViewController::sharedLiveViewController();
    // A view that was never made, is hidden or has no window is passed over, and the question
    // follows at once.
    if (live && live->isVisible() && live->window())
        live->window()->close();
    ConfirmCloseTerminateApplication();
}
#endif

// Called by main after the shell core has started and before the tool frame does. A slot added
// here also needs its Restore in RestoreTeguloReplacements, or the tool's version would remain in
// it; slots of the shell belong inside the conditional part in both functions.
void InstallTeguloReplacements()
{
    SelectedObject.Install(&TeguloSelectedObject);
    DrawPointKeyEntryHandle.Install(&TeguloDrawPointKeyEntryHandle);

    TopLevelObject.Install(&TeguloTopLevelObject);
    SetDocStateMetricDefaults.Install(&TeguloSetDocStateMetricDefaults);
    CanObjectBeSelected.Install(&TeguloCanObjectBeSelected);
    DeselectAllAttachmentObjects.Install(&TeguloDeselectAllAttachmentObjects);
    ReadAPlugInObject.Install(&TeguloReadAPlugInObject);
    DoWriteObjectsToHub.Install(&TeguloWriteObjectsToHub);
    DoWriteBlackBoxToHub.Install(&EmptyDoWriteBlackBoxToHub);
    SelectFromObject.Install(&ToolSelectFromObject);
    DoSelectVisualObjectPoints.Install(&ToolDoSelectVisualObjectPoints);

    TrackObject.Install(&TeguloTrackObject);
    EvaluatePoint.Install(&TeguloEvaluatePoint);
    TrackFourPtRoof.Install(&TeguloTrackFourPtRoof);
    TrackThreePtRoof.Install(&TeguloTrackThreePtRoof);
    UndoNameAfterTracking.Install(&TeguloUndoNameAfterTracking);
    ApplicationTemporaryPath.Install(&TeguloApplicationTemporaryPath);
    UndoSnapshotNamePrefix.Install(&TeguloUndoSnapshotNamePrefix);
    RestoreState.Install(&TeguloRestoreState);
    DoUndo.Install(&TeguloDoUndo);
    DoRedo.Install(&TeguloDoRedo);
    // Generated sections become roof panels.
    InstallRoofPanelDrawer();

    // Shared tool versions (tools/common).
    KeyFileWrite.Install(&ToolKeyFileWrite);
    LocalDomainAuxletPath.Install(&ToolLocalDomainAuxletPath);
#ifdef DOMISTO_TOOL_FRAME
    // ---- the shell's slots ----
    TerminateApplication.Install(&TeguloTerminateApplication);
    RegisterPreferenceDefaults.Install(&RegisterTeguloPreferenceDefaults);
    CalculatePaperScale.Install(&ToolCalculatePaperScale);
    CalculateTileScale.Install(&ToolCalculateTileScale);
    MakeAssistantPages.Install(&MakeRoofAssistantPages);
    PerformToolPlanAction.Install(&TeguloPerformToolPlanAction);
    DeleteKeyDeselectsAll.Install(&TeguloDeleteKeyDeselectsAll);
    KeyEntrySheetAllowed.Install(&TeguloKeyEntrySheetAllowed);
    PanelMenuItemTitle.Install(&TeguloPanelMenuItemTitle);
    // The slot hands over the application controller, which LaunchTeguloManual does not take; the
    // lambda only bridges the two signatures.
    LaunchManual.Install([](AppController&) { LaunchTeguloManual(); });
    ShowPreferenceWindow.Install(&TeguloShowPreferenceWindow);
    InstallToolAuxletDispatcher();
    PrepareToolLaunch.Install(&CloseLiveViewForLaunch);
    MakeWindowController.Install(&TeguloMakeWindowController);
    PlanToolPaletteLayoutFor.Install(&TeguloPlanToolPaletteLayout);
    EditToolPaletteLayoutFor.Install(&TeguloEditToolPaletteLayout);
    ToolPropertyType.Install(&TeguloToolPropertyType);
    ProgramInspectorPane.Install(&TeguloInspectorPane);
    PaneClassForType.Install(&TeguloPaneClassForType);
    TakeExportSide.Install(&TeguloTakeExportSide);
    RenderLiveViewForExport.Install(&TeguloRenderLiveViewForExport);
    InstallToolLibraryCategories();
    PlantDetailsText.Install(&ToolPlantDetailsText);
    TextSheetSetsEnabling.Install(&ToolTextSheetSetsEnabling);
    // The test keeps a second install from saving the tool's own menu as the host's, after which
    // the restore could no longer bring the shell's menu back.
    if (gPlanClickSeams.PopUpObjectContextMenu != &PopUpTeguloObjectContextMenu) {
        sHostObjectContextMenu = gPlanClickSeams.PopUpObjectContextMenu;
        gPlanClickSeams.PopUpObjectContextMenu = &PopUpTeguloObjectContextMenu;
    }
#endif
}

// Gives the slots back to the host's versions. The order does not follow the installation exactly,
// as each slot is restored on its own.
void RestoreTeguloReplacements()
{
    SelectedObject.Restore();
    DrawPointKeyEntryHandle.Restore();
    TopLevelObject.Restore();
    SetDocStateMetricDefaults.Restore();
    CanObjectBeSelected.Restore();
    DeselectAllAttachmentObjects.Restore();
    ReadAPlugInObject.Restore();
    DoWriteObjectsToHub.Restore();
    DoWriteBlackBoxToHub.Restore();
    SelectFromObject.Restore();
    DoSelectVisualObjectPoints.Restore();
    TrackObject.Restore();
    EvaluatePoint.Restore();
    TrackFourPtRoof.Restore();
    TrackThreePtRoof.Restore();
    UndoNameAfterTracking.Restore();
    ApplicationTemporaryPath.Restore();
    UndoSnapshotNamePrefix.Restore();
    RestoreState.Restore();
    DoUndo.Restore();
    DoRedo.Restore();
    KeyFileWrite.Restore();
    LocalDomainAuxletPath.Restore();
#ifdef DOMISTO_TOOL_FRAME
    TerminateApplication.Restore();
    RegisterPreferenceDefaults.Restore();
    CalculatePaperScale.Restore();
    CalculateTileScale.Restore();
    MakeAssistantPages.Restore();
    PerformToolPlanAction.Restore();
    DeleteKeyDeselectsAll.Restore();
    KeyEntrySheetAllowed.Restore();
    PanelMenuItemTitle.Restore();
    LaunchManual.Restore();
    ShowPreferenceWindow.Restore();
    MakeWindowController.Restore();
    PlanToolPaletteLayoutFor.Restore();
    EditToolPaletteLayoutFor.Restore();
    ToolPropertyType.Restore();
    ProgramInspectorPane.Restore();
    PaneClassForType.Restore();
    TakeExportSide.Restore();
    RenderLiveViewForExport.Restore();
    PrepareToolLaunch.Restore();
    RestoreToolLibraryCategories();
    PlantDetailsText.Restore();
    TextSheetSetsEnabling.Restore();
    // Only done while the tool's menu is still in place. Without the test, a restore with no
    // install before it would overwrite the shell's menu with the null that the saved pointer
    // starts with.
    if (gPlanClickSeams.PopUpObjectContextMenu == &PopUpTeguloObjectContextMenu)
        gPlanClickSeams.PopUpObjectContextMenu = sHostObjectContextMenu;
#endif
}
