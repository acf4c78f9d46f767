#include "engine/tracking/custom_attachment_apply.h"

#include "engine/construct3d/scene_build.h"
#include "engine/construct3d/skylights.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/bounds.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/deleting.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/type_data.h"
#include "engine/openings3d/custom_openings.h"
#include "engine/tracking/roof_attachments.h"
#include "engine/tracking/wall_attachments.h"

namespace {

constexpr char kSkylightsRemovedTitle[] = "One or more skylights have been removed.";
constexpr char kSkylightsRemovedMessage[] = "The roof was not long enough to accommodate all of its attachments.";

// Reloads the wall's selected custom doors or windows; how many.
int ReloadWallOpenings(Objex* wall, bool doors)
{
    const int16_t type = doors ? kDoorObj : kWindowObj;
    const int16_t style = doors ? kCustomDoorStyle : kCustomWindowStyle;
    int reloaded = 0;
    for (Objex* child = wall->firstChild; child; child = child->next) {
        const auto* record = static_cast<const AttachmentRecord*>(child->typeData);
        if (child->type != type || !record || record->style != style || !IsRootObjectSelected(child))
            continue;
        ReadCustomWindowDoorFile(child);
        ++reloaded;
    }
    if (reloaded) {
        UpdateAllWallAttachments(wall);
        ReRenderObject(wall);
    }
    return reloaded;
}

// Reloads one selected custom skylight and re-fits it on its roof; counts
// removals.
void ReloadSkylight(Objex* skylight, Objex* roof, int* removed)
{
    auto* record = static_cast<RoofAttachmentRecord*>(skylight->typeData);
    const float cx = (skylight->bounds3D.floatLeft + skylight->bounds3D.floatRight) / 2.0f;
    const float cz = (skylight->bounds3D.floatBack + skylight->bounds3D.floatFront) / 2.0f;
    ReadCustomSkylightFile(skylight);
    CreateCustomSkylightSymbols(skylight, cx, cz, record->extraFloat);
    if (!record->partLists[0] || !record->symbolList)
        return;
    FloatRect box;
    GetCustomSkylightBounds(skylight, &box);
    DeleteObjectPoints(skylight);
    CreateCustomSkylightBoundsPoints(skylight, &box);
    RecomputeObjectBounds(skylight);
    skylight->bounds = box;
    skylight->parent = roof;
    if (UpdateRoofAttachment(skylight, roof)) {
        ++*removed;
    } else {
        SetObjectSelectFlags(skylight, 1);
    }
    ReRenderObject(roof);
}

}  // namespace

int ApplyCurCustAttachToSelectedWinAndDoor()
{
    if (!gCurDocument || !CurrentDocState() || !gCurDocument->itsCurLayer)
        return 0;
    const std::optional<int32_t> category = gShellServices.SelectedLibraryPage();
    if (category != kCustomDoorCategory && category != kCustomWindowCategory)
        return 0;
    const bool doors = category == kCustomDoorCategory;
    Layer* layer = gCurDocument->itsCurLayer;
    int reloaded = 0;
    int removed = 0;
    for (Objex* object = layer->firstObject; object; object = object->next)
        if (object->type == kWallObj)
            reloaded += ReloadWallOpenings(object, doors);
    if (!doors) {
        for (Objex* roof = layer->firstObject; roof; roof = roof->next) {
            if (roof->type != kRoofObj && roof->type != kRoofPanelObj)
                continue;
            for (Objex* child = roof->firstChild; child;) {
                Objex* next = child->next;  // a skylight that no longer fits is deleted
                const auto* record = static_cast<const RoofAttachmentRecord*>(child->typeData);
                if (child->type == kSkylightObj && record && record->style == kCustomSkylight &&
                    IsObjectSelected(child)) {
                    ++reloaded;
                    ReloadSkylight(child, roof, &removed);
                }
                child = next;
            }
        }
    }
    Refresh();
    if (removed)
        ShowAlert(kSkylightsRemovedTitle, kSkylightsRemovedMessage, true);
    if (reloaded)
        StoreUndo(doors ? "Custom Door Type" : "Custom Window Type");
    return reloaded;
}
