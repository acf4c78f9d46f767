/*
 * Carries out the terrain tool's document commands: plot zoom and paper size, generating the grid,
 * converting between contours and pads, replacing lines from a file, and undo. Commands that edit
 * the design change it first and store an undo step last, so the step holds the result. Restoring
 * a step works in two halves: TerrainRestoreState saves the plot extents and terrain path, and a
 * callback that runs once the snapshot is read compares and swaps them through file-level
 * variables.
 */
#include "tools/terravel/terrain_commands.h"

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/doc_state.h"
#include "engine/model/deleting.h"
#include "engine/model/document.h"
#include "engine/model/localized.h"
#include "engine/model/objects.h"
#include "engine/model/projection.h"
#include "engine/model/view_state.h"
#include "engine/model/render_flags.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/terrain_grid.h"
#include "engine/model/units.h"
#include "engine/render/render_interrupt.h"
#include "tools/common/deletion_list.h"
#include "tools/terravel/terrain/terrain_generation.h"
#include "tools/terravel/terrain/terrain_pads.h"
#include "tools/terravel/terrain/terrain_settings.h"
#include "tools/terravel/terrain/topo_file.h"

#include <cstring>
#include <unordered_set>
#include <vector>

// Called during a restore when the plot extents have changed; may stay null.
void (*gTerrainPlotExtentsRestored)() = nullptr;

namespace {

void Undo(const char* name) { StoreUndo(Localized(name).c_str()); }

}  // namespace

float MinZoomForTerrainPlot(const DocState* settings)
{
    if (!settings)
        return 0.045f;
    float width = settings->lotSizeFeet.floatH;
    float depth = settings->lotSizeFeet.floatV;
    // Unit 2 means metres; the sizes go through inches to feet because the table below is in feet.
    if (settings->lotSizeUnit == 2) {
        width = ConvertInchesToFeet(ConvertMetersToInches(width));
        depth = ConvertInchesToFeet(ConvertMetersToInches(depth));
    }
    static constexpr struct {
        float feet;
        float zoom;
    } kSteps[] = {{4000, 0.002f}, {3500, 0.003f}, {3000, 0.004f}, {2500, 0.005f}, {2000, 0.006f},
                  {1500, 0.007f}, {1000, 0.008f}, {500, 0.01f},   {450, 0.015f},  {400, 0.02f},
                  {350, 0.025f},  {300, 0.03f},   {200, 0.035f},  {100, 0.04f}};
    // The steps run from large to small and the first one exceeded by either side wins, so their
    // order matters. A plot of 2200 by 900 feet passes 2000 and gets 0.006. The test is strict:
    // 100 by 100 feet falls through to 0.045.
    for (const auto& step : kSteps)
        if (width > step.feet || depth > step.feet)
            return step.zoom;
    return 0.045f;
}

float TerrainGetMinZoom() { return gCurDocument ? MinZoomForTerrainPlot(CurrentDocState()) : 0.045f; }

namespace {

// The projected x of the plot's top-left and top-right corners and the
// projected y of its top-left and bottom-left corners.
void ProjectedPlotCorners(const FloatRect& plot, float* left, float* right, float* top, float* bottom)
{
    float x1 = plot.floatLeft, y1 = 0.0f, z1 = plot.floatTop;
    float x2 = plot.floatRight, y2 = 0.0f, z2 = plot.floatTop;
    ConvertToIso(&x1, &y1, &z1, &x2, &y2, &z2, gPerspective);
    *left = x1;
    *right = x2;
    *top = y1;
    // ConvertToIso overwrites its arguments, so the plot coordinates are loaded afresh for the
    // left edge.
    x1 = plot.floatLeft, y1 = 0.0f, z1 = plot.floatTop;
    x2 = plot.floatLeft, y2 = 0.0f, z2 = plot.floatBottom;
    ConvertToIso(&x1, &y1, &z1, &x2, &y2, &z2, gPerspective);
    *bottom = y2;
}

}  // namespace

void TerrainGetAdjustedPaperWidthAndHeight(float* width, float* height)
{
    const DocState* settings = gCurDocument ? CurrentDocState() : nullptr;
    if (!settings || !width || !height)
        return;
    const FloatRect& plot = settings->lotBounds;
    // The margin on each side is two thirds of the plot before zooming: a width of 1200 gives 800,
    // cut to a whole number, zoomed and then added twice.
    const int32_t across = ZoomL(static_cast<int32_t>((plot.floatRight - plot.floatLeft) / 1.5f));
    const int32_t down = ZoomL(static_cast<int32_t>((plot.floatBottom - plot.floatTop) / 1.5f));
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
    ProjectedPlotCorners(plot, &left, &right, &top, &bottom);
    *width = right - left + 2.0f * static_cast<float>(across);
    *height = bottom - top + 2.0f * static_cast<float>(down);
}

void GetUnPaddedPaperRect(float rect[4])
{
    const DocState* settings = gCurDocument ? CurrentDocState() : nullptr;
    if (!settings || !rect)
        return;
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
    ProjectedPlotCorners(settings->lotBounds, &left, &right, &top, &bottom);
    // The order is left, top, width, height, not four edges.
    rect[0] = left;
    rect[1] = top;
    rect[2] = right - left;
    rect[3] = bottom - top;
}

void ToggleTopographyElevations()
{
    if (!gCurDocument || !CurrentDocState())
        return;
    gTopoSettings.showTopoElevations = gTopoSettings.showTopoElevations ? 0 : 1;
    Refresh();
    Undo("Topography Elevations");
}

void GenerateTopography()
{
    gShellServices.SetStatusBarText(Localized("Generating topography (press Escape to cancel)"));
    gShellServices.InitializeTopoProgressIndicator();
    // A break left over from an earlier cancel is cleared before the new run starts.
    gBreakOpenGLRender = 0;
    // The force flag covers only the two setup calls and is dropped before the refresh, so later
    // setups are not forced.
    gForceTopoSetup = 1;
    SetupTopoGrid();
    SetLotElevation();
    gForceTopoSetup = 0;
    gRefreshRender = 1;
    Refresh();
    gShellServices.ResetTopoProgressIndicator();
    gShellServices.ClearStatusBar();
}

void ConvertToTopoTypeUsingCommand(int32_t command)
{
    Layer* layer = gCurDocument ? gCurDocument->itsCurLayer : nullptr;
    if (!layer)
        return;
    for (Objex* object = layer->firstObject; object; object = object->next) {
        if (object->type != kTopoLineObj || !IsObjectSelected(object))
            continue;
        // Converted objects are deselected; those that do not fit the command keep their
        // selection.
        if (command == kConvertToTopoContourCommand && IsBuildingPad(object)) {
            object->subtype = 0;
            // Deselecting does not disturb the loop, which follows the layer's list and not the
            // selection.
            SelectObj(object, kDeselect, 0);
        } else if (command == kConvertToBuildingPadCommand && !IsBuildingPad(object) && object->pointCount > 2) {
            // A pad is a closed area, so lines with fewer than three points stay contours.
            object->subtype = kBuildingPadSubtype;
            object->closed = 1;
            SelectObj(object, kDeselect, 0);
        }
    }
    UpdateTopo();
    SendBuildPadsAndTopoToBack();
    Undo("Convert Topography");
}

bool ReadTopoFileReplacingLines(const std::string& path, bool deleteExisting)
{
    if (!gCurDocument)
        return false;
    std::vector<Objex*> existing;
    // The old lines are collected before the read, since afterwards they could not be told from
    // the new ones by type.
    if (deleteExisting)
        for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next)
            for (Objex* object = layer->firstObject; object; object = object->next)
                if (object->type == kTopoLineObj)
                    existing.push_back(object);
    // A failed read returns before anything is deleted, so the design keeps its lines.
    if (!TopoFileRead(path.c_str()))
        return false;
    // The read adds its lines after the ones there were, which stay where
    // they are until now.
    for (Objex* object : existing) {
        // The ID is booked for the host before the deletion, while the object can still be read.
        AddDeletionListEntry(object->objectID);
        DeleteObjItem(object);
    }
    return true;
}

// ---- undo ----

namespace {

// These carry values between TerrainRestoreState and its callback, which receives no arguments.
// They describe one restore at a time.
FloatRect sExtentsBeforeRestore{};
std::string sTerrainPathBeforeRestore;
std::string sTerrainPathRestored;
bool sSnapshotRead = false;

void AfterTerrainSnapshotRead()
{
    DocState* settings = CurrentDocState();
    if (!settings)
        return;
    // The heights belong to the state before the step, so the grid is marked for regeneration.
    gTopoGridNeedsUpdate = 1;
    sSnapshotRead = true;
    // The terrain file is never read again for an undo step: the shared
    // restore reloads it only when its path changed, so it is shown the old
    // path until the restore is over.
    sTerrainPathRestored = settings->terrainFilePath;
    std::strncpy(settings->terrainFilePath, sTerrainPathBeforeRestore.c_str(), sizeof settings->terrainFilePath - 1);
    const FloatRect& now = settings->lotBounds;
    const FloatRect& before = sExtentsBeforeRestore;
    // Compares all four edges, so a plot that was moved without changing size also calls the hook.
    if (now.floatTop != before.floatTop || now.floatLeft != before.floatLeft ||
        now.floatBottom != before.floatBottom || now.floatRight != before.floatRight) {
        if (gTerrainPlotExtentsRestored)
            gTerrainPlotExtentsRestored();
    }
}

}  // namespace

int TerrainRestoreState(const char* path)
{
    DocState* settings = CurrentDocState();
    if (settings) {
        sExtentsBeforeRestore = settings->lotBounds;
        sTerrainPathBeforeRestore = settings->terrainFilePath;
    }
    // Cleared before each restore, so that a restore whose snapshot was never read does not put
    // back a path from an earlier one.
    sSnapshotRead = false;
    const int restored = RestoreStateWith(path, &AfterTerrainSnapshotRead);
    // The settings are fetched again because the pointer taken before the restore may no longer be
    // current.
    if (DocState* now = CurrentDocState(); now && sSnapshotRead) {
        // Zeroing the whole field first leaves a terminator after the copy, which fills at most
        // all but the last byte.
        std::memset(now->terrainFilePath, 0, sizeof now->terrainFilePath);
        std::strncpy(now->terrainFilePath, sTerrainPathRestored.c_str(), sizeof now->terrainFilePath - 1);
    }
    if (gCurDocument && gCurDocument->itsLayers) {
        // The restored design may hold other objects than before, so the deletion list is brought
        // in line with it.
        UpdateDeletionList();
        Refresh();
    }
    return restored;
}

void TerrainDoUndo()
{
    // The floor shown in the pop-up is refreshed only when a step was actually taken; true steps
    // back and false, in TerrainDoRedo, steps forward.
    if (StepUndoRing(true))
        ShowCurrentFloorInPopUp(gCurDocument);
}

void TerrainDoRedo()
{
    if (StepUndoRing(false))
        ShowCurrentFloorInPopUp(gCurDocument);
}
