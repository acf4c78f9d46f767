/*
 * Sets up a terrain document's settings, reconciles them with a terrain file's units, and saves.
 * These steps meet in gTopoGridNeedsUpdate: the set-up steps raise it when the grid no longer fits
 * the settings, and a save regenerates the grid while it is raised. A failed regeneration or write
 * raises gAZFSaveCanceled, which is not lowered here.
 */
#include "tools/terravel/terrain_launch.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/terrain_grid.h"
#include "engine/model/units.h"
#include "tools/terravel/terrain/terrain_generation.h"
#include "tools/terravel/terrain/topo_file.h"

#include <cstring>

uint8_t gMissingTopoFile = 0;
uint8_t gCapLotAt305Meters = 0;
RGBColor gTopoColor{};
uint8_t gAZFSaveCanceled = 0;

namespace {

constexpr int16_t kMetric = 4;
constexpr int16_t kImperial = 3;
constexpr int16_t kFeet = 1;
constexpr int16_t kMetres = 2;
constexpr int32_t kFloorPlanBit = 2;
constexpr int32_t kLandscapePlanBit = 128;
constexpr float kInchesPerMetre = 39.370079f;
constexpr float kCameraSetBack = 125.0f;

// The plot's width and depth from its extents, in feet or metres.
FloatPoint LotSizeFromExtents(const DocState* settings, bool metres)
{
    // The extents are in screen units and become inches before the division: 1200 inches give 100
    // feet or about 30.48 metres.
    const FloatRect& lot = settings->lotBounds;
    const float width = ConvertScreenToWorld(lot.floatRight - lot.floatLeft, settings, false);
    const float depth = ConvertScreenToWorld(lot.floatBottom - lot.floatTop, settings, false);
    const float perUnit = metres ? kInchesPerMetre : 12.0f;
    return FloatPoint{width / perUnit, depth / perUnit};
}

}  // namespace

OptionalPath TerravelApplicationTemporaryPath() { return TemporaryPathForBundle(kTerravelBundleIdentifier); }

std::string TerravelUndoSnapshotNamePrefix() { return "com.velmorworks.Terravel_"; }

void SetUpNewTerrainDocState(DocState* s)
{
    if (!s)
        return;
    gTopoGridNeedsUpdate = 1;
    // Has to be read before the loop, which overwrites the landscape colour with the floor colour.
    gTopoColor = s->landscapePlanColor;
    // Every plan but the foundation draws in the floor colour, so the terrain
    // stands out in the landscape colour.
    for (RGBColor* color : {&s->electricalPlanColor, &s->plumbingPlanColor, &s->roofingPlanColor, &s->hvacPlanColor,
                            &s->deckPlanColor, &s->landscapePlanColor, &s->detailPlanColor})
        *color = s->floorPlanColor;
    s->currentPlan = kLandscapePlanBit;
    // Bits already in the mask are kept: a mask of 1 becomes 131. The visible plans are copied
    // afterwards so that they include both added bits.
    s->landscapePlanMask |= kFloorPlanBit | kLandscapePlanBit;
    s->visiblePlans = s->landscapePlanMask;
    s->setting222 = 0;  // nothing left out of the render
    const bool metric = s->unitSystem == kMetric;
    // Despite its name the field holds metres in a metric design; lotSizeUnit tells which. An
    // imperial design keeps the unit and grid spacing it came with.
    s->lotSizeFeet = LotSizeFromExtents(s, metric);
    if (metric) {
        s->lotSizeUnit = kMetres;
        s->terrainGridSpacing = ConvertWorldToScreen(0.5f * kInchesPerMetre, s, false);
    }
    s->traceImagePath[0] = '\0';
    s->traceImageVisible = 0;
    s->traceImageScaleH = 1.0f;
    s->traceImageScaleV = 1.0f;
    s->showCallouts = 0;
    s->shadowQuality = 5;
    s->renderStyle = 5;
    s->cameraMode = 1;
    s->setting316 = 0;
    s->viewAngle = 0.0f;
    s->viewPoint = FloatPoint{0.0f, s->lotBounds.floatBottom - kCameraSetBack};
    s->walkEyeHeight = 96.0f;
    s->flyAltitude = 2000.0f;
    s->viewTarget = FloatPoint{0.0f, 0.0f};
}

void AdoptTerrainFileUnits(DocState* s, int16_t savedUnits, int16_t fileUnits, bool read)
{
    if (!s)
        return;
    // Restored before the read test, so the design's system also holds when the file could not be
    // read.
    s->unitSystem = savedUnits;
    if (!read) {
        gMissingTopoFile = 1;
        gTopoGridNeedsUpdate = 1;
        return;
    }
    if (fileUnits == kMetric) {
        // Compared before the recompute below, while the size is still the one in metres.
        if (s->lotSizeFeet.floatH > 305.0f)
            gCapLotAt305Meters = 0;
        if (savedUnits == kImperial) {
            gTopoGridNeedsUpdate = 1;
            s->lotSizeUnit = kFeet;
            s->lotSizeFeet = LotSizeFromExtents(s, false);
        }
    } else if (savedUnits == kMetric) {
        gTopoGridNeedsUpdate = 1;
        s->lotSizeUnit = kMetres;
        s->lotSizeFeet = LotSizeFromExtents(s, true);
    }
}

bool RegenerateBeforeSaving()
{
    if (!gTopoGridNeedsUpdate)
        return true;
    gForceTopoSetup = 1;
    SetupTopoGrid();
    SetLotElevation();
    gForceTopoSetup = 0;
    // The flag is the only sign of success: still raised after the forced set-up, it means the
    // grid was not finished and must not be saved.
    if (gTopoGridNeedsUpdate) {
        gAZFSaveCanceled = 1;
        return false;
    }
    return true;
}

bool SaveTerrainDocument(const std::string& path)
{
    if (!RegenerateBeforeSaving())
        return false;
    // Tested after the regeneration, so the grid is already current when the caller comes back
    // with a path.
    if (path.empty())
        return false;
    if (!TopoFileWrite(path.c_str(), true)) {
        gAZFSaveCanceled = 1;
        return false;
    }
    return true;
}
