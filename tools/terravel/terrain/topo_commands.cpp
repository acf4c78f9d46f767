/*
 * Adapts the shared object commands to terrain: most entry points run the Host version and add
 * what topography lines need, while setting a line's elevation and converting a shape are handled
 * here alone. A topography line keeps its elevation in penWidth, in screen units, so code that
 * sets or reports it converts between world and screen. The command handlers only raise
 * gTopoLineHit and leave the terrain update to their caller. A paste is different: sPasting lets
 * the 3D rebuild inside it bring the terrain up to date first.
 */
#include "tools/terravel/terrain/topo_commands.h"

#include "engine/construct3d/scene_build.h"
#include "engine/fileformats/clipboard.h"
#include "engine/model/conversion.h"
#include "engine/model/dispatch.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/localized.h"
#include "engine/model/object_edits.h"
#include "engine/model/objects.h"
#include "engine/model/plan_display.h"
#include "engine/model/render_hooks.h"
#include "engine/model/selection.h"
#include "engine/model/selection_summary.h"
#include "engine/model/shell_services.h"
#include "engine/model/terrain_grid.h"
#include "engine/model/top_level_commands.h"
#include "engine/model/units.h"
#include "tools/common/deletion_list.h"
#include "tools/terravel/terrain/plot_extent.h"
#include "tools/terravel/terrain/terrain_generation.h"
#include "tools/terravel/terrain/terrain_pads.h"
#include "tools/terravel/terrain/terrain_settings.h"

uint8_t gTopoLineHit = 0;
uint8_t gObjectElevChanged = 0;

namespace {

void ResetTopoCommandGlobals()
{
    gTopoLineHit = 0;
    gObjectElevChanged = 0;
}

const bool sRegistered = RegisterGlobalsReset(&ResetTopoCommandGlobals);

// Set while a paste runs: its scene rebuild updates the terrain first.
bool sPasting = false;

constexpr int32_t kConvertToTopographyCommand = 10075;
constexpr int32_t kDuplicateCommand = 5006;
constexpr int32_t kMirrorCopyCommand = 5008;
constexpr int32_t kMirrorCopyOtherCommand = 5138;

bool IsTopoLine(const Objex* object) { return object && object->type == kTopoLineObj; }

bool IsNudge(int32_t command) { return command >= kNudgeUpCommand && command <= kNudgeRightCommand; }

// Nudges are tested by range, so the nudge command numbers must stay consecutive from up to right.
bool ChangesTopoLines(int32_t command)
{
    switch (command) {
    case kSmoothCommand:
    case kUnsmoothCommand:
    case kSmoothByTensionCommand:
    case kStraightenCommand:
    case kCurveTensionCommand:
    case kUnsmoothObjectsCommand:
    case kMoveCommand:
    case kScaleCommand:
    case kRotateCommand:
        return true;
    default:
        return IsNudge(command);
    }
}

}  // namespace

void TerrainSelectedObject(Objex* object, uint8_t onlySelected, int32_t command, intptr_t parameter)
{
    // The shared command runs first, so the type tests below see the object as that command left
    // it.
    HostSelectedObject(object, onlySelected, command, parameter);
    if (!object)
        return;
    // The mark is raised and never cleared here, so one changed line among many selected objects
    // is enough. Slope arrows and slope sections count only for nudges; moving or rotating them by
    // another command leaves the mark alone.
    if ((IsTopoLine(object) && ChangesTopoLines(command)) ||
        (IsNudge(command) && (object->type == kLotSlopeArrowObj || object->type == kSlopeLotSectionObj)))
        gTopoLineHit = 1;
}

void TerrainTopLevelObject(Objex* object, int32_t command, intptr_t parameter)
{
    if (!object)
        return;
    switch (command) {
    case kCutObjectsCommand:
    case kDeleteObjectsCommand:
        // Cut deletes as the Delete key does: the host must lose its copy too.
        if (!IsObjectLocked(object)) {
            // Only selectable objects are listed for the host, but an unlocked topography line
            // raises the mark either way. A locked object gets neither and still goes on to the
            // host command below.
            if (CanObjectBeSelected(object))
                AddDeletionListEntry(object->objectID);
            if (IsTopoLine(object))
                gTopoLineHit = 1;
        }
        break;
    case kDuplicateCommand:
    case kMirrorCopyCommand:
    case kMirrorCopyOtherCommand:
        if (IsTopoLine(object))
            gTopoLineHit = 1;
        break;
    case kSetElevationCommand: {
        Objex* root = GetRootObject(object);
        // Leaving the switch here hands other kinds to the shared elevation command.
        if (!IsTopoLine(root))
            break;
        const DocState* settings = CurrentDocState();
        if (!settings)
            return;
        // The elevation is scaled by 12 before conversion: a gBaseElevation of 2.5 is converted as
        // 30. Clearing followsTerrain also matters to TerrainUpdateSelectionState40, which would
        // otherwise pass the line to the host instead of reading penWidth.
        root->penWidth = ConvertWorldToScreen(12.0f * gBaseElevation, settings, false);
        root->followsTerrain = 0;
        gObjectElevChanged = 1;
        gRenderHooks.ObjectChanged3D(root);
        // Returning skips the shared command, which would set a base elevation instead.
        return;
    }
    default:
        break;
    }
    HostTopLevelObject(object, command, parameter);
}

void TerrainConvertObjectType(Objex* object, int32_t command)
{
    DocState* settings = CurrentDocState();
    // A shape with fewer than two points is left untouched.
    if (!object || !gCurDocument || !settings || !gCurDocument->itsCurLayer || object->pointCount <= 1)
        return;
    object->fillPattern = 0;
    object->subtype = 0;
    DisposeObjectPath(object);
    object->optionFlags = 0;
    delete[] object->name;
    // The pointer is cleared with the delete so that the freed name cannot be reached or deleted
    // again.
    object->name = nullptr;
    if (command == kConvertToTopographyCommand) {
        object->closed = 1;
        object->type = kTopoLineObj;
        object->penWidth = ConvertWorldToScreen(settings->workingElevation, settings, false);
        object->planBits = kLandscapePlanBit;
        UpdateTopo();
        SendBuildPadsAndTopoToBack();
        SelectObj(object, kSelect, 0);
    }
    // This also replaces the landscape bit set above, which therefore holds only during the
    // terrain update, the reordering and the selection.
    object->planBits = settings->currentPlan;
    Refresh();
}

void TerrainRenderAllLayers()
{
    // The update comes before the grid test below, so the pasted lines are taken in before any
    // generation and before the scene is rebuilt.
    if (sPasting && gTopoLineHit)
        UpdateTopo();
    // Generation is skipped while printing or without a visible live view; the out-of-date mark is
    // then left as it is, and the host rebuild still runs.
    if (gCurDocument && CurrentDocState() && gTopoSettings.generateWhenNeeded && gTopoGridNeedsUpdate && !gPrinting &&
        gShellServices.IsLiveViewVisible()) {
        gShellServices.SetStatusBarText(Localized("Generating topography (press Escape to cancel)"));
        gShellServices.InitializeTopoProgressIndicator();
        SetupTopoGrid();
        SetLotElevation();
        gShellServices.ResetTopoProgressIndicator();
        gShellServices.ClearStatusBar();
    }
    HostRenderAllLayers();
}

bool TerrainToolIsPointOriented(int16_t tool, Objex* object)
{
    // The edit level decides only for an actual tool on a topography line; tool numbers of zero or
    // below go to the host rule.
    if (object && tool > 0 && IsTopoLine(object))
        return object->optionValue != 0;
    return HostToolIsPointOriented(tool, object);
}

void TerrainUpdateSelectionState40(SelectionState40* record, Objex* object)
{
    if (!record || !object || !gCurDocument)
        return;
    Objex* root = GetRootObject(object);
    if (root->followsTerrain || root->type == kWallObj) {
        HostUpdateSelectionState40(record, object);
        return;
    }
    const DocState* settings = CurrentDocState();
    // Without settings no conversion is possible, so a kind that uses penWidth reports 0.
    const float elevation = root->type == kExcavationObj ? root->baseElevation
                            : settings                   ? ConvertScreenToWorld(root->penWidth, settings, false)
                                                         : 0.0f;
    MergeSelectionElevation(record, elevation);
}

void TerrainDoPasteObjects()
{
    // The scoped value ends the paste state on every way out, so later rebuilds do not take
    // themselves for part of a paste.
    const ScopedGlobal<bool> pasting(sPasting, true);
    HostDoPasteObjects();
}
