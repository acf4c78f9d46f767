/*
 * Works out how large the plot is and which objects count as terrain. The plot size in the
 * document state is turned into bounds centred on the origin, and these are then widened, with the
 * size written back, until the measured house fits. One private test of an object's kind serves
 * selection, the terrain file, the house measurement and the plan visibility. The house is
 * measured by raising gSkipTopoBounds around the shared bounds call, which makes the layer bounds
 * pass over terrain objects. The remaining functions centre a layer on the plot, or set the plans
 * or the selection of objects across the layers.
 */
#include "tools/terravel/terrain/plot_extent.h"

#include "engine/model/bounds.h"
#include "engine/model/dispatch.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/transforms.h"

#include <cmath>
#include <cstdlib>

uint8_t gSkipTopoBounds = 0;

namespace {

void ResetPlotGlobals()
{
    gSkipTopoBounds = 0;
}

// Initialising this constant is what registers the reset; the value itself is not read, but
// removing the line would drop the registration.
const bool sRegistered = RegisterGlobalsReset(&ResetPlotGlobals);

constexpr int16_t kLotSizeMetres = 2;
constexpr int16_t kLotSizeFeet = 1;
constexpr float kMaxLotFeet = 10000.0f;
constexpr float kMaxLotMetres = 3000.0f;
constexpr float kHouseMargin = 24.0f;
constexpr float kRightOverhangAllowed = 240.0f;
constexpr float kMaxHalfExtent = 12000.0f;

bool IsTerrainKind(const Objex* object, bool withExcavations)
{
    if (!object)
        return false;
    // Comes before the look at the type, so while the snap is on withExcavations makes no
    // difference and both public tests accept every object except null.
    if (gSnapping)
        return true;
    switch (object->type) {
    case kTopoLineObj:
    case kLotSlopeArrowObj:
    case kSlopeLotSectionObj:
        return true;
    case kExcavationObj:
        return withExcavations;
    case kPerimeterDimensionObj:
        // The first ID of this run counts as well: with gStartingObjectID at 500, dimension 500 is
        // terrain and 499 belongs to the house.
        return object->objectID >= gStartingObjectID;
    default:
        return false;
    }
}

// The half size h of one axis grown to hold the box side farther out, and
// the plot size that goes with it in the plot's unit.
float GrownHalfExtent(float low, float high)
{
    // Only the side farther from the origin matters, since the result is used on both sides. Low
    // -700 and high 500 give -724, so the half size is 724; the cap of 12000 comes after the
    // margin.
    float h = std::fabs(low) > std::fabs(high) ? low - kHouseMargin : high + kHouseMargin;
    return std::fmin(std::fabs(h), kMaxHalfExtent);
}

float PlotSizeForHalfExtent(float h, const DocState& settings)
{
    // Plan units are 72 to the inch on paper. A half size of 720 at a drawingScale of 36 gives
    // 1440 / 72 * 36 = 720 inches, which is 60 feet; a unit that is neither feet nor metres keeps
    // the inches.
    const double inches = 2.0 * h / 72.0 * settings.drawingScale;
    if (settings.lotSizeUnit == kLotSizeFeet)
        return static_cast<float>(inches / 12.0);
    if (settings.lotSizeUnit == kLotSizeMetres)
        return static_cast<float>(inches / 39.37);
    return static_cast<float>(inches);
}

Float3DRect EmptyBox()
{
    // The box starts inside out, so the first object measured replaces every side. If nothing is
    // measured it stays inside out, which the callers rely on.
    Float3DRect box;
    box.floatTop = box.floatLeft = box.floatBack = 32000.0f;
    box.floatBottom = box.floatRight = box.floatFront = -32000.0f;
    return box;
}

// Rounded to the nearest whole unit toward zero as the centre is taken.
int32_t Whole(float value) { return static_cast<int32_t>(value + 0.5f); }

}  // namespace

// Rebuilds lotBounds from lotSizeFeet each time, so bounds widened earlier last only through the
// size written back with them. Despite its name the field holds metres when the unit is metres.
void ComputeLotSize(DocState* settings)
{
    if (!settings)
        return;
    float width = settings->lotSizeFeet.floatH;
    float depth = settings->lotSizeFeet.floatV;
    if (settings->lotSizeUnit == kLotSizeFeet) {
        settings->lotSizeFeet.floatH = width = std::fmin(width, kMaxLotFeet);
        settings->lotSizeFeet.floatV = depth = std::fmin(depth, kMaxLotFeet);
    } else if (settings->lotSizeUnit == kLotSizeMetres) {
        settings->lotSizeFeet.floatH = width = std::fmin(width, kMaxLotMetres);
        settings->lotSizeFeet.floatV = depth = std::fmin(depth, kMaxLotMetres);
        // The stored size stays in metres and only the local copy becomes feet: 20 m * 39.37 / 12
        // is about 65.6 feet, and a half size of about 787.
        width = width * 39.37f / 12.0f;
        depth = depth * 39.37f / 12.0f;
    }
    const float x = std::fabs(width * 12.0f);
    const float z = std::fabs(depth * 12.0f);
    FloatRect& extents = settings->lotBounds;
    extents = {-z, -x, z, x};
    Float3DPoint& origin = settings->origin3D;
    // A plot made smaller pulls the grid origin in with it: an origin at 900 moves to 720 when the
    // right edge is now 720.
    if (origin.floatH > extents.floatRight)
        origin.floatH = extents.floatRight;
    else if (origin.floatH < extents.floatLeft)
        origin.floatH = extents.floatLeft;
    if (origin.floatD > extents.floatBottom)
        origin.floatD = extents.floatBottom;
    else if (origin.floatD < extents.floatTop)
        origin.floatD = extents.floatTop;
}

void SetupLotBoundsFromDrawingBounds()
{
    DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings)
        return;
    ComputeLotSize(settings);
    Float3DRect box = EmptyBox();
    // The flag is put back to its earlier value and not cleared, so a caller that had already
    // raised it keeps it raised.
    const uint8_t skipping = gSkipTopoBounds;
    gSkipTopoBounds = 1;
    GetAllLayers3DBounds(gCurDocument->itsLayers, false, &box, false);
    gSkipTopoBounds = skipping;

    FloatRect& extents = settings->lotBounds;
    // Small overhangs change nothing: 24 to the left, back and front, 240 to the right. With no
    // house the box is still inside out, all four tests fail and the plot keeps its computed size.
    if (!(extents.floatLeft - kHouseMargin > box.floatLeft || extents.floatTop - kHouseMargin > box.floatBack ||
          box.floatRight > extents.floatRight + kRightOverhangAllowed ||
          box.floatFront > extents.floatBottom + kHouseMargin))
        return;
    // Past the allowances, each axis grows by itself and only if the box crosses its edge. With
    // edges at 720 and a house from -760 to 500, the half width becomes 784 and a fitting depth
    // stays as it is.
    if (box.floatLeft < extents.floatLeft || box.floatRight > extents.floatRight) {
        const float h = GrownHalfExtent(box.floatLeft, box.floatRight);
        extents.floatLeft = -h;
        extents.floatRight = h;
        settings->lotSizeFeet.floatH = PlotSizeForHalfExtent(h, *settings);
    }
    if (extents.floatTop > box.floatBack || box.floatFront > extents.floatBottom) {
        const float h = GrownHalfExtent(box.floatBack, box.floatFront);
        extents.floatTop = -h;
        extents.floatBottom = h;
        settings->lotSizeFeet.floatV = PlotSizeForHalfExtent(h, *settings);
    }
}

// Measures in 3D, moves, then measures again in 2D, so rect describes the new position. An early
// return leaves rect untouched.
void CenterLayersObjects(Layer* layer, bool selectedOnly, FloatRect* rect)
{
    const DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings || !layer || !rect)
        return;
    *rect = FloatRect{};
    Float3DRect box = EmptyBox();
    GetLayer3DBounds(layer, selectedOnly, &box, false);
    // 32 bits: plots reach beyond what 16 bits hold.
    const FloatRect& extents = settings->lotBounds;
    // Adding a half and cutting off the fraction turns -720 into -719 and 720 into 720; the centre
    // is then -719 + 1439 / 2 = 0, so a symmetric plot still centres on the origin.
    const int32_t left = Whole(extents.floatLeft), right = Whole(extents.floatRight);
    const int32_t top = Whole(extents.floatTop), bottom = Whole(extents.floatBottom);
    const int32_t centreX = left + (right - left) / 2;
    const int32_t centreZ = top + (bottom - top) / 2;
    TransformRecord move;
    move.offset = {static_cast<float>(centreX) - (box.floatLeft + box.floatRight) / 2.0f, 0.0f,
                   static_cast<float>(centreZ) - (box.floatBack + box.floatFront) / 2.0f};
    // The command carries the address of a local record, which is valid only until this function
    // returns.
    SelectedObjectLayer(layer, selectedOnly ? 1 : 0, kMoveCommand, reinterpret_cast<intptr_t>(&move));
    FloatRect bounds{32000.0f, 32000.0f, -32000.0f, -32000.0f};
    GetLayerBounds(layer, selectedOnly, &bounds, false, false);
    *rect = bounds;
}

bool TerrainCanObjectBeSelected(const Objex* object) { return IsTerrainKind(object, true); }

bool CanObjectBeSaveToTopoFile(const Objex* object) { return IsTerrainKind(object, false); }

// The box is extended and not reset, so the caller has to start it as EmptyBox does. A hidden
// layer adds nothing.
void TerrainGetLayer3DBounds(Layer* layer, bool selectedOnly, Float3DRect* box, bool straightOnly)
{
    if (!layer || !layer->visible || !box)
        return;
    for (Objex* object = layer->firstObject; object; object = object->next) {
        if (gSkipTopoBounds && TerrainCanObjectBeSelected(object))
            continue;
        GetObject3DBounds(object, selectedOnly, box, straightOnly);
    }
}

void SetTopoPlansToVisible()
{
    DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings)
        return;
    // Assigned and not added, so plans shown before are hidden unless a terrain object below
    // brings them back.
    settings->visiblePlans = kLandscapePlanBit | kDetailPlanBit;
    for (const Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
        for (const Objex* object = layer->firstObject; object; object = object->next) {
            if (!TerrainCanObjectBeSelected(object))
                continue;
            switch (object->planBits) {
            // Only an object on exactly one of these plans adds its bit; a combined value such as
            // 5 adds nothing, and 128 is already shown.
            case 1: case 4: case 8: case 16: case 32: case 64: case 256:
                settings->visiblePlans |= object->planBits;
                break;
            default:
                break;
            }
        }
    }
}

// Compares the types directly, so gSnapping has no influence, and excavations and dimension lines
// keep their plans. The old plan bits are replaced, not added to.
void MoveAllTopoToLandscapePlan()
{
    if (!gCurDocument)
        return;
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next)
        for (Objex* object = layer->firstObject; object; object = object->next)
            if (object->type == kTopoLineObj || object->type == kLotSlopeArrowObj ||
                object->type == kSlopeLotSectionObj)
                object->planBits = kLandscapePlanBit;
}

void SelectAllLayersUnConditional(Layer* first, int8_t mode, uint8_t feedback)
{
    for (Layer* layer = first; layer; layer = layer->next)
        for (Objex* object = layer->firstObject; object; object = object->next)
            SelectObj(object, mode, feedback);
    // Runs once after the loops and not per object, and also when there is no layer at all.
    gShellServices.UpdatePropertiesState(1);
}
