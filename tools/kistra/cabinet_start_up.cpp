/*
 * Prepares the tool's document from what the host sent: it overwrites the 3D settings, moves the
 * selected cabinet's settings into gCurCabinetState and empties the document. The globals remember
 * where that cabinet stood and which group it was. gCurCabinetState must point to a record before
 * the cabinet is read, or no settings are taken and the tool carries on as for a new unit. The
 * camera is set from the record's height, so it comes after that.
 */
#include "tools/kistra/cabinet_start_up.h"

#include "engine/model/bounds.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/render_flags.h"
#include "engine/model/selection.h"
#include "engine/model/type_data.h"
#include "tools/kistra/cabinet_materials.h"
#include "tools/kistra/cabinet_model.h"

#include <vector>

uint8_t gActiveCabinetObject = 0;
uint32_t gPreviousCabinetID = 0;
FloatPoint gPrevCabCenterPt{};
int32_t gPrevCabPlan = 0;
float gCabElevation = 0.0f;
float gHostWorkingElevation = 0.0f;

namespace {

constexpr float kPlanExtent = 2400.0f;
constexpr float kEmptyBound = 32000.0f;
constexpr float kDefaultUnitHeight = 96.0f;

}  // namespace

void ClearHostCabinet()
{
    gActiveCabinetObject = 0;
    gPreviousCabinetID = 0;
    gPrevCabCenterPt = FloatPoint{};
    gPrevCabPlan = 0;
    gCabElevation = 0.0f;
    gHostWorkingElevation = 0.0f;
}

void ForceKistraStartUpSettings(DocState* settings)
{
    if (!settings)
        return;
    // The window's start sets the working elevation to its floor's.
    gHostWorkingElevation = settings->workingElevation;
    // A square of 4800 by 4800 around the origin, where the unit is centred.
    settings->lotBounds = FloatRect{-kPlanExtent, -kPlanExtent, kPlanExtent, kPlanExtent};
    settings->background3DStyle = 7;  // the navigation speed
    settings->terrainFilePath[0] = '\0';
    settings->backgroundTextureID = 0;
    // Colour channels are 16 bits wide, each an 8-bit value written twice: 0xBC becomes 0xBCBC.
    settings->background3DColor = RGBColor{0xBCBC, 0xD3D3, 0xDDDD};
    settings->lotTextureID = 0;
    settings->lotColor = RGBColor{0x3434, 0x5151, 0x6363};
    settings->renderStyle = kSolidStyle;
    settings->cameraMode = kWalkThrough;
    settings->setting316 = 0;  // free, not constrained, navigation
    settings->setting189 = 0;
    settings->setting190 = 0;
    settings->sunEnabled = 1;
    settings->shadingContrast = 1.5f;     // the light brightness
    settings->lightIntensity = 30000.0f;
    settings->sunAzimuth = 45.0f;
    settings->sunElevation = 20.0f;
    settings->sunShadowQuality = -1;
    settings->lightBrightness = 100;  // the sun's
}

// Sorts all objects into one to take and the rest to delete, then reads what it needs from the
// taken group before that goes too.
void GetActiveCabinetFromAZF()
{
    if (!gCurDocument || !gCurDocument->itsDocState)
        return;
    gActiveCabinetObject = 0;
    Objex* taken = nullptr;
    bool settingsTaken = false;
    // Deletion waits until the walk is over, as the loops still follow the objects' links.
    std::vector<Objex*> doomed;
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
        for (Objex* o = layer->firstObject; o; o = o->next) {
            const bool cabinet = o->type == kGroupObj && o->subtype == kCabinetGroup;
            // A selected group without settings is held only until a later selected one appears.
            // With A lacking settings and B and C having them, A is held first, B replaces it and
            // sends it to the doomed list, and C is doomed because settings are already taken.
            if (cabinet && !settingsTaken && IsObjectSelected(o)) {
                gPreviousCabinetID = o->objectID;
                if (o->typeData && gCurCabinetState) {
                    // A typed copy: the group keeps its own settings.
                    *gCurCabinetState = *static_cast<const CabinetState*>(o->typeData);
                    gActiveCabinetObject = 1;
                    gCabElevation = gCurCabinetState->elevation;
                    settingsTaken = true;
                }
                if (taken)
                    doomed.push_back(taken);
                taken = o;
                continue;
            }
            doomed.push_back(o);
        }
    }
    for (Objex* o : doomed)
        DeleteObj(o);
    // Must run while the taken group still exists, since the materials are read back from its
    // pieces; the other objects are already gone.
    AssignTextures(kEveryPart, 0, RGBColor{});
    if (!taken)
        return;
    SelectAllLayers(gCurDocument->itsLayers, kDeselect, 0);
    SelectObj(taken, kSelect, 0);
    // The box starts inside out, low sides at 32000 and high sides at -32000, so that any real
    // extent replaces them.
    Float3DRect box{kEmptyBound, kEmptyBound, kEmptyBound, -kEmptyBound, -kEmptyBound, -kEmptyBound};
    GetAllLayers3DBounds(gCurDocument->itsCurLayer, true, &box, false);
    // A box from -18 to 54 in x gives a centre of 18. Centre and plan bits are saved here because
    // the group is deleted next.
    gPrevCabCenterPt = FloatPoint{(box.floatLeft + box.floatRight) / 2.0f, (box.floatBack + box.floatFront) / 2.0f};
    gPrevCabPlan = taken->planBits;
    DeleteObjItem(taken);
}

void ResetCabinetCamera()
{
    DocState* settings = gCurDocument ? gCurDocument->itsDocState : nullptr;
    if (!settings)
        return;
    settings->viewPitch = 3.0f;
    settings->viewTarget = FloatPoint{};
    // The fly camera needs no unit height, so this branch leaves before it is worked out.
    if (settings->cameraMode == kFlyAround) {
        settings->flyAltitude = 250.0f;
        settings->setting105 = 20.0f;   // the fly pitch
        settings->setting106 = 330.0f;  // the fly heading
        return;
    }
    settings->viewAngle = 30.0f;
    settings->viewPoint = FloatPoint{127.0f, 228.0f};
    if (gCurDocument->itsCurLayer) {
        // Refreshes gCabinetHeight just before it is used: a height of 84 puts the eye at 42, and
        // a zero height, as for an unset kind, falls back to 96 and gives 48.
        CalculateCabTotalHeight();
        settings->walkEyeHeight = (gCabinetHeight != 0.0f ? gCabinetHeight : kDefaultUnitHeight) / 2.0f;
    }
}
