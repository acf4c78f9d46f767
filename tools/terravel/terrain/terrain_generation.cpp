/*
 * Decides when the elevation grid is recomputed and drives the run. UpdateTopo and SetLotElevation
 * lead to SetLotElevationExt, which zeroes or sizes gTopographyGrid, scans the contour lines, and
 * then either fills in one elevation or casts rays from each node and stamps the pads. The steps
 * share globals: gBreakOpenGLRender carries an Escape out of the inner loops, and
 * gTopoGridNeedsUpdate records that the grid is stale. A new run must enter through
 * SetLotElevation, since SetLotElevationExt does not clear an earlier stop.
 */
#include "tools/terravel/terrain/terrain_generation.h"

#include "engine/model/bounds.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/lines.h"
#include "engine/model/localized.h"
#include "engine/model/objects.h"
#include "engine/model/render_flags.h"
#include "engine/model/shell_services.h"
#include "engine/model/splines.h"
#include "engine/model/terrain_grid.h"
#include "engine/render/ground_cutouts.h"
#include "engine/render/render_interrupt.h"
#include "tools/terravel/terrain/terrain_pads.h"
#include "tools/terravel/terrain/terrain_ray_scene.h"
#include "tools/terravel/terrain/terrain_settings.h"

#include <cmath>
#include <limits>

uint8_t gTopoGridNeedsUpdate = 0;
uint8_t gForceTopoSetup = 0;
int32_t gTopoGenerationCount = 0;
int32_t gTopoGenerationPos = 0;
uint32_t gPointsProcessedCount = 0;

namespace {

void ResetGenerationGlobals()
{
    gTopoGridNeedsUpdate = 0;
    gForceTopoSetup = 0;
    gTopoGenerationCount = 0;
    gTopoGenerationPos = 0;
    gPointsProcessedCount = 0;
}

const bool sRegistered = RegisterGlobalsReset(&ResetGenerationGlobals);

// A count and not a flag, so that a nested poll that ends does not report the outer one as
// finished.
int sRunning = 0;

// Marks the poll of a running generation for its scope.
struct RunningGeneration {
    RunningGeneration() { ++sRunning; }
    ~RunningGeneration() { --sRunning; }
};

// The grid may be computed now: the 3D panel is shown or the caller forces it.
bool MayComputeTopo() { return gForceTopoSetup || gShellServices.IsLiveViewVisible(); }

size_t GridNodeCount() { return static_cast<size_t>(TopoGridHeightCount(gTopoRowCnt, gTopoColumnCnt)); }

void FillGrid(float value)
{
    const size_t count = GridNodeCount();
    for (size_t i = 0; i < count; ++i)
        gTopographyGrid[i] = value;
}

// Asked again after SetupTopoGrid, which can leave no grid behind.
bool HasGridToFill()
{
    return gCurDocument && CurrentDocState() && gTopographyGrid && gTopoRowCnt > 0 && gTopoColumnCnt > 0;
}

// The whole number of patches that cover `extent`, or -1 when it cannot be a count.
int32_t CeilingCellCount(float extent, float spacing)
{
    const float cells = std::ceil(extent / spacing);
    // An extent of 101 with spacing 10 gives 10.1, so 11 patches. The limit becomes 2147483648 as
    // a float, so the >= refuses every value the cast could not hold.
    if (!std::isfinite(cells) || cells < 0.0f || cells >= static_cast<float>(std::numeric_limits<int32_t>::max()))
        return -1;
    return static_cast<int32_t>(cells);
}

}  // namespace

bool IsBuildingPad(const Objex* object)
{
    return object && object->type == kTopoLineObj && object->subtype == kBuildingPadSubtype;
}

// Pads keep their mark in plantAge. A null object reads as 0, which is below kSharpPadLimit and so
// not sharp.
float PadSharpSlopesMarker(const Objex* object) { return object ? object->plantAge : 0.0f; }

void SetPadSharpSlopes(Objex* object, bool sharp)
{
    if (object)
        object->plantAge = sharp ? kSharpPadMarker : 0.0f;
}

bool IsSharpPad(const Objex* object) { return IsBuildingPad(object) && PadSharpSlopesMarker(object) > kSharpPadLimit; }

bool TopoGenerationRunning() { return sRunning > 0; }

bool TopoGenerationCancelled()
{
    // Constructed before the Escape call, so whatever runs inside that call already sees
    // TopoGenerationRunning() as true.
    const RunningGeneration running;
    if (!gShellServices.TakeMainWindowEscape())
        return false;
    // The outer loops read this flag to learn of the stop. It stays set after the return, until
    // SetLotElevation clears it.
    gBreakOpenGLRender = 1;
    gTopoGridNeedsUpdate = 1;
    Refresh();
    return true;
}

void UpdateTopo()
{
    if (!gCurDocument || !CurrentDocState())
        return;
    if (!gTopoSettings.generateWhenNeeded) {
        gTopoGridNeedsUpdate = 1;
        return;
    }
    // Read once, so that a progress indicator put up before the run is taken down after it even if
    // the panel is hidden or shown meanwhile.
    const bool panelShown = gShellServices.IsLiveViewVisible();
    if (panelShown) {
        gShellServices.SetStatusBarText(Localized("Generating topography (press Escape to cancel)"));
        gShellServices.InitializeTopoProgressIndicator();
    }
    gRefreshRender = 1;
    SetLotElevation();
    if (panelShown) {
        gShellServices.ResetTopoProgressIndicator();
        gShellServices.ClearStatusBar();
    }
}

void SetLotElevation()
{
    // A stop left over from an earlier run would end the ray cast after its first node.
    gBreakOpenGLRender = 0;
    SetLotElevationExt();
}

void SetLotElevationExt()
{
    if (!MayComputeTopo()) {
        gRenderOnShow = 1;
        gTopoGridNeedsUpdate = 1;
        return;
    }
    // Cleared before the work, so that a cancel during the work can set it again and have it last.
    gTopoGridNeedsUpdate = 0;
    // An existing grid keeps its row and column counts and is only zeroed. The zeros matter: the
    // ray cast leaves a node as it is when no ray meets a line.
    if (gTopographyGrid)
        FillGrid(0.0f);
    else
        SetupTopoGrid();
    if (!HasGridToFill())
        return;

    // Pads share the contour type, so their elevation, also kept in penWidth, counts here. Lines
    // at 3, 3 and 5 clear oneElevation.
    bool anyLine = false;
    bool oneElevation = true;
    float firstElevation = 0.0f;
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
        for (Objex* object = layer->firstObject; object; object = object->next) {
            if (TopoGenerationCancelled())
                return;
            if (object->type != kTopoLineObj)
                continue;
            if (!anyLine) {
                anyLine = true;
                firstElevation = object->penWidth;
            } else if (object->penWidth != firstElevation) {
                oneElevation = false;
            }
        }
    }
    if (!anyLine)
        return;
    // An average of equal elevations is that elevation, and pads at the same height would change
    // nothing, so both passes can be skipped.
    if (oneElevation) {
        FillGrid(firstElevation);
        return;
    }
    BuildTopoGridFromTopoLines();
    // The pads go on even over a stopped ray cast: its zeros are the ground then.
    const bool stopped = gBreakOpenGLRender != 0;
    // This call clears gTopoGridNeedsUpdate on entry, so the stop has to be saved before it and
    // the mark set again after it.
    ApplySlabTopoObjects();
    // A stopped grid is not the terrain, whatever the pad pass found.
    if (stopped)
        gTopoGridNeedsUpdate = 1;
}

void TerrainSetupTopoGrid()
{
    if (!MayComputeTopo()) {
        gRenderOnShow = 1;
        return;
    }
    // Dropped before the checks below, so a refused size leaves no grid instead of one with old
    // dimensions.
    InstallTopoGrid(nullptr, 0, 0);
    const DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings)
        return;
    const FloatRect& extents = settings->lotBounds;
    const float patch = settings->terrainGridSpacing;
    // Written as a negation so that a NaN spacing is refused along with zero and negative ones.
    if (!(patch > 0.0f) || !std::isfinite(patch))
        return;
    // The engine's sizing refuses counts that cannot be a grid.
    AllocateTopoGrid(CeilingCellCount(extents.floatBottom - extents.floatTop, patch),
                     CeilingCellCount(extents.floatRight - extents.floatLeft, patch));
}

bool TerrainTopoInUse()
{
    if (gTopographyGrid && gCurDocument) {
        for (const Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
            for (const Objex* object = layer->firstObject; object; object = object->next) {
                if (object->type == kTopoLineObj || object->type == kLotSlopeArrowObj ||
                    object->type == kSlopeLotSectionObj) {
                    gTopoInUse = 1;
                    return true;
                }
            }
        }
    }
    gTopoInUse = 0;
    return false;
}

void BuildTopoGridFromTopoLines()
{
    if (!HasGridToFill())
        return;
    const DocState* settings = CurrentDocState();
    gTopoGenerationPos = 0;
    gPointsProcessedCount = 0;
    const uint64_t nodes = TopoGridHeightCount(gTopoRowCnt, gTopoColumnCnt);
    gTopoGenerationCount = nodes > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                               ? std::numeric_limits<int32_t>::max()
                               : static_cast<int32_t>(nodes);

    // The scene and the sweep are built once for all nodes. A step of 0.125 cuts each curved
    // segment into 8 chords.
    const TopoRayScene scene = BuildTopoRayScene(gCurDocument, 0.125f);
    const TopoSweep sweep = BuildTopoSweep(gTopoSettings.topoGenerationQuality, TopoRayLength(*settings));
    const FloatRect& extents = settings->lotBounds;
    const float patch = settings->terrainGridSpacing;
    const size_t columns = static_cast<size_t>(gTopoColumnCnt) + 1;
    // Both loops include the count itself, because n patches have n + 1 nodes. With 10 columns the
    // row stride is 11, and row 2, column 3 is index 25.
    for (int32_t r = 0; r <= gTopoRowCnt; ++r) {
        const float z = extents.floatTop + static_cast<float>(r) * patch;
        for (int32_t c = 0; c <= gTopoColumnCnt; ++c) {
            const float x = extents.floatLeft + static_cast<float>(c) * patch;
            const float value = TopoAveragedValue(scene, sweep, x, z);
            float& node = gTopographyGrid[static_cast<size_t>(r) * columns + static_cast<size_t>(c)];
            // A missed node keeps its value, and an average of 0 does not replace a nonzero one.
            if (value != kNoTopoValue && !(value == 0.0f && node != 0.0f))
                node = value;
            UpdateTopoGeneraitonStatus();
            // A cancelled ray looks like a miss, so the last value may be wrong. The whole grid is
            // zeroed so that no half-filled terrain remains.
            if (gBreakOpenGLRender) {
                FillGrid(0.0f);
                gShellServices.ClearStatusBar();
                Refresh();
                return;
            }
        }
    }
    if (!gTopoSettings.generateWhenNeeded)
        Refresh();
}

float GetIntersectingAveragedValue(float x, float z, float rayLength, float splineStep)
{
    if (!CurrentDocState() || !gCurDocument)
        return kNoTopoValue;
    // The scene is rebuilt on every call. A loop over many points should build it once and call
    // TopoAveragedValue, as BuildTopoGridFromTopoLines does.
    const TopoRayScene scene = BuildTopoRayScene(gCurDocument, splineStep);
    return TopoAveragedValue(scene, BuildTopoSweep(gTopoSettings.topoGenerationQuality, rayLength), x, z);
}

bool GetIntersectingDistAndElev(float startX, float startZ, float endX, float endZ, const Float3DRect& rayBox,
                                float* distance, float* elevation, float splineStep)
{
    if (!CurrentDocState() || !gCurDocument || !distance || !elevation)
        return false;
    const TopoRayScene scene = BuildTopoRayScene(gCurDocument, splineStep);
    // The two outputs are written only on a hit; a cancel also answers false.
    return CastTopoRay(scene, {startX, startZ}, {endX, endZ}, rayBox, distance, elevation);
}

void UpdateTopoGeneraitonStatus()
{
    if (!gCurDocument || !CurrentDocState() || gTopoGenerationCount == 0)
        return;
    ++gTopoGenerationPos;
    // Node 50 of 200 shows 25. The zero count was turned away above, which keeps this division
    // defined.
    const double percent = static_cast<double>(gTopoGenerationPos) / gTopoGenerationCount * 100.0;
    gShellServices.SetTopoProgressIndicatorValue(static_cast<int16_t>(static_cast<int32_t>(percent)));
}
