/*
 * Turns a style chosen in the wizard into a finished cabinet by way of one table. The style code
 * sits in WizardCabinet's kind field until the end; the table then splits it into a unit kind and
 * an appliance, and the result replaces gCurCabinetState and is built.
 */
#include "tools/kistra/cabinet_wizard.h"

#include "engine/model/type_data.h"
#include "tools/kistra/cabinet_defaults.h"
#include "tools/kistra/cabinet_model.h"

#include <iterator>

namespace {

// Style codes overlap with unit kinds but are not the same: style 4010 is a kBaseUnit with a
// built-in oven. The row order is what WizardStyles hands out.
const WizardStyle kStyles[] = {
    {4000, kBaseUnit, kNoAppliance, true, true},
    {4001, kWallUnit, kNoAppliance, false, false},
    {4002, kBaseAndWallUnit, kNoAppliance, true, true},
    {4003, kCornerBaseUnit, kNoAppliance, true, false},
    {4004, kIslandUnit, kNoAppliance, false, true},
    {4005, kRefrigeratorEnclosure, kSideBySideRefrigerator, true, false},
    {4006, kTallOvenUnit, kDoubleOven, true, false},
    {4007, kTallOvenUnit, kSingleOven, true, false},
    {4008, kBaseUnit, kOvenRange, true, false},
    {4009, kWallUnit, kMicrowave, false, false},
    {4010, kBaseUnit, kBuiltInOven, true, false},
    {4011, kBaseUnit, kRangeOverDoors, true, true},
    {4012, kIslandUnit, kIslandRange, false, true},
    {4015, kRefrigeratorEnclosure, kStackedRefrigerator, true, false},
    {4017, kBaseUnit, kDishwasher, true, false},
};

}  // namespace

const WizardStyle* WizardStyleOf(int32_t style)
{
    for (const WizardStyle& row : kStyles) {
        if (row.style == style)
            return &row;
    }
    return nullptr;
}

const WizardStyle* WizardStyles(int* count)
{
    if (count)
        *count = static_cast<int>(std::size(kStyles));
    return kStyles;
}

void ResetWizardCabinet()
{
    if (WizardCabinet)
        *WizardCabinet = CabinetState{};
}

void ApplyWizardStyleDefaults()
{
    if (!WizardCabinet)
        return;
    if (const WizardStyle* row = WizardStyleOf(WizardCabinet->kind))
        SetCabinetDefaults(row->kind, row->appliance);
}

bool FinishWizardCabinet()
{
    if (!WizardCabinet || !gCurCabinetState)
        return false;
    // Working on a copy leaves the style code in WizardCabinet, where it can still be looked up.
    CabinetState made = *WizardCabinet;
    // Style 4010 becomes kind 4000 with appliance 4010, loses its drawers and keeps its backsplash
    // setting. A code without a row is copied unchanged.
    if (const WizardStyle* row = WizardStyleOf(made.kind)) {
        made.kind = row->kind;
        made.applianceCode = row->appliance;
        if (!row->keepsBacksplash)
            made.backsplashOn = 0;
        if (!row->keepsDrawers)
            made.drawersOn = 0;
    }
    *gCurCabinetState = made;
    // Both calls read gCurCabinetState, so it is assigned first; creation must precede resizing,
    // which only places existing pieces.
    CreateCabinet();
    ResizeCabinet();
    return true;
}
