/*
 * Changes an existing unit from its dimension fields and menu commands. Each edit follows one
 * path: check the value, write it to gCurCabinetState, remake the pieces whose number or style has
 * changed, then let ResizeCabinet correct the record and place everything. The toggles, door
 * count, trim style and angle also store an undo step, which comes last so that it holds the
 * finished state. The enabling functions only read the record and decide which fields and commands
 * apply to the kind and appliance.
 */
#include "tools/kistra/cabinet_editing.h"

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/type_data.h"
#include "tools/kistra/cabinet_body.h"
#include "tools/kistra/cabinet_model.h"

#include <algorithm>
#include <cmath>

namespace {

// Indexed by the field constants, so the rows must keep their order. Some keys differ from the
// member they edit: counterHeight sets the counter's thickness, and styleHeight sets the rail
// height.
const CabinetDimensionInfo kDimensions[kCabinetDimensionCount] = {
    {"cabinetLength", "Cabinet length", &CabinetState::length},
    {"cabinetHeight", "Cabinet height", &CabinetState::height},
    {"cabinetDepth", "Cabinet depth", &CabinetState::depth},
    {"topCabinetElev", "Top cabinet elevation", &CabinetState::topElevation},
    {"topCabinetHeight", "Top cabinet height", &CabinetState::topHeight},
    {"topCabinetDepth", "Top cabinet depth", &CabinetState::topDepth},
    {"toeKickHeight", "Toe kick height", &CabinetState::toeKickHeight},
    {"counterHeight", "Counter top thickness", &CabinetState::counterThickness},
    {"counterOverhang", "Counter top overhang", &CabinetState::counterOverhang},
    {"styleHeight", "Rail height", &CabinetState::railHeight},
    {"styleWidth", "Stile width", &CabinetState::stileWidth},
    {"doorHeight", "Cabinet door height", &CabinetState::doorHeight},
    {"backSplashHeight", "Backsplash height", &CabinetState::backsplashHeight},
    {"backSplashThick", "Backsplash thickness", &CabinetState::backsplashThickness},
    {"applianceElev", "Appliance elevation", &CabinetState::applianceElevation},
};

bool IsOneOf(int32_t value, std::initializer_list<int32_t> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Units whose fronts are an appliance's: no rails, stiles or door height.
bool HasFrontlessAppliance(const CabinetState& s) { return IsOneOf(s.applianceCode, {4008, 4010, 4017}); }

}  // namespace

const CabinetDimensionInfo& CabinetDimensionOf(int field)
{
    // An index out of range gives the nearest end of the table, the length for -1, so the returned
    // reference is valid for any input.
    return kDimensions[std::clamp(field, 0, kCabinetDimensionCount - 1)];
}

bool CabinetExists() { return gCurCabinetState && gCurCabinetState->kind != 0; }

bool CabinetDimensionEnabled(const CabinetState& s, int field)
{
    const int32_t kind = s.kind;
    switch (field) {
    case kCabinetLengthField:
    case kCabinetHeightField:
    case kCabinetDepthField: return true;
    case kTopCabinetElevField:
    case kTopCabinetHeightField:
    case kTopCabinetDepthField: return IsOneOf(kind, {kWallUnit, kBaseAndWallUnit});
    case kCounterHeightField:
    case kCounterOverhangField: return !IsOneOf(kind, {kWallUnit, kRefrigeratorEnclosure, kTallOvenUnit});
    case kBackSplashHeightField:
    case kBackSplashThickField:
        // The backsplash measures can be edited only while the backsplash is shown.
        return !IsOneOf(kind, {kWallUnit, kRefrigeratorEnclosure, kTallOvenUnit}) && s.backsplashOn == 1;
    case kToeKickHeightField: return !IsOneOf(kind, {kWallUnit, kRefrigeratorEnclosure});
    case kStyleHeightField:
    // Rails and stiles frame doors, so a unit without doors offers neither.
    case kStyleWidthField: return kind != kCornerBaseUnit && !HasFrontlessAppliance(s) && s.doorCount != 0;
    case kDoorHeightField:
        // Without drawers ResizeBaseDoors works out the door height itself and would overwrite a
        // typed one.
        return !IsOneOf(kind, {kWallUnit, kCornerBaseUnit, kRefrigeratorEnclosure, kTallOvenUnit}) &&
               !HasFrontlessAppliance(s) && s.doorCount != 0 && s.drawersOn == 1;
    // With doors present the resize may raise the oven above them, so its elevation is free only
    // when there are none.
    case kApplianceElevField: return kind == kTallOvenUnit && s.doorCount == 0;
    default: return false;
    }
}

void SetCabinetDimension(int field, float inches)
{
    if (!gCurCabinetState || field < 0 || field >= kCabinetDimensionCount)
        return;
    // Must come before the clamp, which would let a NaN through, since comparisons with it are
    // false.
    if (!std::isfinite(inches))
        return;
    const float value = std::clamp(inches, 0.0f, kLargestCabinetDimension);
    gCurCabinetState->*kDimensions[field].measure = value;
    // The toe kick's depth has no field of its own and follows as half the height: 4 high gives 2
    // deep.
    if (field == kToeKickHeightField)
        gCurCabinetState->toeKickDepth = value / 2.0f;
    // Values that do not fit together are corrected here. Unlike the commands below, this stores
    // no undo step.
    ResizeCabinet();
}

namespace {

// The fronts and the backsplash made again after a change of what the unit carries.
void RebuildFronts()
{
    // Trim pieces differ in number by door count and style, so the fronts are removed and made
    // anew instead of adjusted. The backsplash goes with them and has to be made again.
    DeleteDoorObjects();
    CreateCabinetDoorsDrawers();
    if (gCurCabinetState->backsplashOn)
        CreateBacksplashObj();
}

}  // namespace

void ToggleBackSplash()
{
    if (!gCurCabinetState)
        return;
    gCurCabinetState->backsplashOn = gCurCabinetState->backsplashOn ? 0 : 1;
    if (gCurCabinetState->backsplashOn) {
        // Showing the backsplash only adds a piece, and the fronts stay as they are. Hiding it
        // goes through DeleteDoorObjects, so the fronts must be made again.
        if (IsOneOf(gCurCabinetState->kind, {kBaseUnit, kBaseAndWallUnit, kCornerBaseUnit}))
            CreateBacksplashObj();
    } else {
        DeleteDoorObjects();
        CreateCabinetDoorsDrawers();
    }
    ResizeCabinet();
    StoreUndo("Toggle Backsplash");
}

void ToggleDrawers()
{
    if (!gCurCabinetState)
        return;
    gCurCabinetState->drawersOn = gCurCabinetState->drawersOn ? 0 : 1;
    DeleteDoorObjects();
    if (gCurCabinetState->drawersOn) {
        if (gCurCabinetState->backsplashOn)
            CreateBacksplashObj();
        CreateCabinetDoorsDrawers();
    } else {
        CreateCabinetDoorsDrawers();
        if (gCurCabinetState->backsplashOn)
            CreateBacksplashObj();
    }
    ResizeCabinet();
    StoreUndo("Toggle Drawers");
}

void ApplyDoorCount(int32_t count)
{
    if (!gCurCabinetState)
        return;
    // Clamping before the comparison means that a count beyond the limit, on a unit already at the
    // limit, rebuilds nothing and leaves no undo step.
    const int32_t n = std::clamp(count, 0, kMostCabinetDoors);
    if (n == gCurCabinetState->doorCount)
        return;
    gCurCabinetState->doorCount = n;
    RebuildFronts();
    ResizeCabinet();
    StoreUndo("Door Count");
}

void ApplyTrimStyle(int32_t style)
{
    if (!gCurCabinetState || style == gCurCabinetState->trimStyle)
        return;
    gCurCabinetState->trimStyle = style;
    RebuildFronts();
    ResizeCabinet();
    StoreUndo("Trim Style");
}

void ApplyCabinetAngle(float degrees)
{
    // The NaN test is needed because a NaN equals nothing and would pass the comparison as a new
    // angle.
    if (!gCurCabinetState || !std::isfinite(degrees) || degrees == gCurCabinetState->angle)
        return;
    // Only the record's angle changes; no piece is remade or resized for it.
    gCurCabinetState->angle = degrees;
    StoreUndo("Rotate Cabinet");
}

bool CabinetCommandEnabled(int tag)
{
    if (!CabinetExists())
        return false;
    const CabinetState& s = *gCurCabinetState;
    const bool fronts = s.kind != kCornerBaseUnit && !HasFrontlessAppliance(s);
    switch (tag) {
    case kCabinetAngleCommand:
    case kExport3DObjectCommand: return true;
    case kBacksplashCommand:
        return !IsOneOf(s.kind, {kWallUnit, kIslandUnit, kRefrigeratorEnclosure, kTallOvenUnit});
    case kDrawersCommand:
        return !IsOneOf(s.kind, {kWallUnit, kCornerBaseUnit, kRefrigeratorEnclosure}) &&
               !IsOneOf(s.applianceCode, {4006, 4007, 4008, 4010, 4017});
    case kDoorCountCommand: return fronts;
    // Trim hangs on fronts, so there must be at least one door.
    case kTrimStyleCommand: return fronts && s.doorCount != 0;
    default: return false;
    }
}

const char* CabinetCommandTitle(int tag)
{
    // Any tag but the backsplash's reads the drawers switch here, which does no harm because only
    // the two toggles get a title. Without a unit both read as off and offer Show.
    const bool on = gCurCabinetState && (tag == kBacksplashCommand ? gCurCabinetState->backsplashOn
                                                                   : gCurCabinetState->drawersOn);
    if (tag == kBacksplashCommand)
        return on ? "Hide Backsplash" : "Show Backsplash";
    if (tag == kDrawersCommand)
        return on ? "Hide Drawers" : "Show Drawers";
    return nullptr;
}

float StoredIncrementAmount(float typed)
{
    // Written as a negation so that NaN, like zero and negative amounts, gets the default of one
    // sixteenth.
    if (!(typed > 0.0f))
        return 0.0625f;
    return std::min(typed, 100.0f);
}
