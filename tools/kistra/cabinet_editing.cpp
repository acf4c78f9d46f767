#include "tools/kistra/cabinet_editing.h"

#include "engine/model/type_data.h"
#include "tools/kistra/cabinet_model.h"

#include <algorithm>

namespace {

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
        return !IsOneOf(kind, {kWallUnit, kRefrigeratorEnclosure, kTallOvenUnit}) && s.backsplashOn == 1;
    case kToeKickHeightField: return !IsOneOf(kind, {kWallUnit, kRefrigeratorEnclosure});
    case kStyleHeightField:
    case kStyleWidthField: return kind != kCornerBaseUnit && !HasFrontlessAppliance(s) && s.doorCount != 0;
    case kDoorHeightField:
        return !IsOneOf(kind, {kWallUnit, kCornerBaseUnit, kRefrigeratorEnclosure, kTallOvenUnit}) &&
               !HasFrontlessAppliance(s) && s.doorCount != 0 && s.drawersOn == 1;
    case kApplianceElevField: return kind == kTallOvenUnit && s.doorCount == 0;
    default: return false;
    }
}

void SetCabinetDimension(int field, float inches)
{
    if (!gCurCabinetState || field < 0 || field >= kCabinetDimensionCount)
        return;
    const float value = std::clamp(inches, 0.0f, kLargestCabinetDimension);
    gCurCabinetState->*kDimensions[field].measure = value;
    if (field == kToeKickHeightField)
        gCurCabinetState->toeKickDepth = value / 2.0f;
    ResizeCabinet();
}
