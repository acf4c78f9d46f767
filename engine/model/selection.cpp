#include "engine/model/selection.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/globals.h"
#include "engine/model/groups_floors.h"
#include "engine/model/hooks.h"
#include "engine/model/objects.h"
#include "engine/model/plan_display.h"
#include "engine/model/plan_view_hooks.h"
#include "engine/model/shell_services.h"
#include "engine/model/tracking_hooks.h"

Objex* gIsAnyObjectSelectedObject;

namespace {
void ResetSelectionGlobals() { gIsAnyObjectSelectedObject = nullptr; }
const bool sRegistered = RegisterGlobalsReset(&ResetSelectionGlobals);

bool HasSelectedOwnPoint(const Objex* object)
{
    for (const Poinz* point = object->firstPoint; point; point = point->next) {
        if (point->selected)
            return true;
    }
    return false;
}

bool AllOwnPointsSelected(const Objex* object)
{
    for (const Poinz* point = object->firstPoint; point; point = point->next) {
        if (!point->selected)
            return false;
    }
    return true;
}

int8_t EffectiveMode(int8_t mode) { return mode <= 0 ? int8_t{kSelect} : mode; }

// Kinds whose change of selection is drawn at once when feedback is asked.
bool IsFeedbackType(int16_t type)
{
    switch (type) {
    case kDoorObj:
    case kWindowObj:
    case kRoofArrowObj:
    case kDeckStepsObj:
    case kStaircaseObj:
        return true;
    default:
        return false;
    }
}

bool IsRoofOrPanel(int16_t type) { return type == kRoofObj || type == kRoofPanelObj; }

// Notes the selected state of a feedback kind before a change and redraws its
// outline when the change altered it.
class FeedbackGuard {
public:
    FeedbackGuard(Objex* object, uint8_t feedback)
        : object_(object), active_(feedback && object && IsFeedbackType(object->type)),
          before_(active_ && IsObjectSelected(object))
    {
    }
    void Finish()
    {
        if (active_ && IsObjectSelected(object_) != before_)
            gPlanViewHooks.DrawSelectionLine(object_);
    }

private:
    Objex* object_;
    bool active_;
    bool before_;
};

template <typename Fn>
void ForEachPointDeep(Objex* object, Fn fn)
{
    if (!object)
        return;
    for (Poinz* point = object->firstPoint; point; point = point->next)
        fn(point);
    for (Objex* child = object->firstChild; child; child = child->next)
        ForEachPointDeep(child, fn);
}

// Selection of one point by a click or a marquee on a point-oriented object that
// is not grouped (shared by the spline and point click helpers).
bool IsSelectedPointByPoint(Objex* object)
{
    return ToolIsPointOriented(gCurTool, object) && !IsObjectGrouped(object) && object->type != kOldTextObj &&
           object->type != kDimensionLabelObj && object->type != 302;
}
}  // namespace

bool IsObjectSelected(Objex* object)
{
    if (!object)
        return false;
    if (HasSelectedOwnPoint(object))
        return true;
    if (object->type == kWallObj || object->type == kDeckObj)
        return false;
    if (IsRoofOrPanel(object->type) && !gTrackingMouse)
        return false;
    for (Objex* child = object->firstChild; child; child = child->next) {
        if (IsObjectSelected(child))
            return true;
    }
    return false;
}

bool IsRootObjectSelected(Objex* object) { return object && HasSelectedOwnPoint(object); }

bool IsRoofObjectSelected(Objex* object) { return object && HasSelectedOwnPoint(object); }

bool IsEntireRoofObjectSelected(Objex* object) { return object && AllOwnPointsSelected(object); }

bool IsEntireObjectSelected(Objex* object)
{
    if (!object || !AllOwnPointsSelected(object))
        return false;
    if (object->type == kWallObj || object->type == kDeckObj)
        return true;
    for (Objex* child = object->firstChild; child; child = child->next) {
        if (!IsEntireObjectSelected(child))
            return false;
    }
    return true;
}

bool IsAnyObjectSelected(Objex* object)
{
    gIsAnyObjectSelectedObject = nullptr;
    if (!object)
        return false;
    if (HasSelectedOwnPoint(object)) {
        gIsAnyObjectSelectedObject = object;
        return true;
    }
    for (Objex* child = object->firstChild; child; child = child->next) {
        if (IsObjectSelected(child)) {
            gIsAnyObjectSelectedObject = child;
            return true;
        }
    }
    return false;
}

bool IsObjectUndetectable(Objex* object)
{
    if (!object)
        return false;
    for (const Poinz* point = object->firstPoint; point; point = point->next) {
        if (!point->detectable)
            return true;
    }
    for (Objex* child = object->firstChild; child; child = child->next) {
        if (IsObjectUndetectable(child))
            return true;
    }
    return false;
}

uint8_t gPointOrientation = 1;

bool HostToolIsPointOriented(int16_t tool, Objex* object)
{
    if (!object || tool <= 0)
        return gPointOrientation != 0;
    const bool pointTool = tool == 216 || (tool >= kFilletTool && tool <= kChamferTool);
    if (!pointTool && !gPointOrientation)
        return false;
    switch (object->type) {
    case kOvalObj:
    case kArcObj:
    case kClosedPolygonObj:
    case kOpenPolygonObj:
    case kImportedSolidObj:
    case kPlantObj:
    case kLibraryPiece2DObj:
    case 102:
    case kPierObj:
    case kSprinklerObj:
    case kCabinetPieceObj:
    case kStandardTextObj:
    case kSkylightObj:
    case 200:
    case kDimensionLabelObj:
    case kGroupObj:
        return false;
    case kDetailShapeObj:
        switch (object->subtype) {
        case 1: case 2: case 3: case 4: case 5: case 7: case 8: case 9:
            return object->optionValue != 0;
        default:
            return true;
        }
    default:
        return true;
    }
}

void SpecialSelectPoint(Poinz* point, int8_t mode, uint8_t)
{
    if (!point)
        return;
    switch (mode) {
    case kMakeDetectable:
        point->detectable = 1;
        break;
    case kHide:
        if (point->selected) {
            point->selected = 0;
            point->detectable = 0;
        }
        break;
    case kLock:
        if (point->selected)
            point->locked = 1;
        break;
    case kUnlock:
        if (point->selected)
            point->locked = 0;
        break;
    default:
        break;
    }
}

void SelectPoint(Poinz* point, int8_t mode, uint8_t feedback)
{
    gTrackingHooks.ClearDimensionWallSegmentSelection();
    if (!point)
        return;
    switch (EffectiveMode(mode)) {
    case kSelect:
        if (point->detectable)
            point->selected = 1;
        break;
    case kDeselect:
        point->selected = 0;
        break;
    case kToggle:
        if (point->selected)
            point->selected = 0;
        else if (point->detectable)
            point->selected = 1;
        break;
    default:
        SpecialSelectPoint(point, mode, feedback);
        break;
    }
}

void SetObjectSelectFlags(Objex* object, uint8_t value)
{
    ForEachPointDeep(object, [value](Poinz* p) { p->selected = value; });
}

void SetObjectDetectionFlags(Objex* object, uint8_t value)
{
    ForEachPointDeep(object, [value](Poinz* p) { p->detectable = value; });
}

void SetObjectLockFlags(Objex* object, uint8_t value)
{
    ForEachPointDeep(object, [value](Poinz* p) { p->locked = value; });
}

int DoSelectObject(Objex* object, int8_t mode)
{
    if (!object)
        return 0;
    mode = EffectiveMode(mode);
    if (mode > kToggle)
        return SpecialSelectObject(object, mode);
    const bool selected = IsObjectSelected(object);
    bool wanted = true;
    if (mode == kDeselect)
        wanted = false;
    else if (mode == kToggle)
        wanted = !selected;
    if (wanted && IsObjectUndetectable(object))
        return 0;
    if (wanted == selected)
        return 0;
    for (Poinz* point = object->firstPoint; point; point = point->next)
        point->selected = wanted;
    for (Objex* child = object->firstChild; child; child = child->next)
        SetObjectSelectFlags(child, wanted);
    return 1;
}

int SpecialSelectObject(Objex* object, int8_t mode)
{
    if (!object)
        return 0;
    switch (mode) {
    case kMakeDetectable:
        SetObjectDetectionFlags(object, 1);
        return 0;
    case kHide:
        if (!IsObjectSelected(object))
            return 0;
        SetObjectSelectFlags(object, 0);
        SetObjectDetectionFlags(object, 0);
        return 1;
    case kLock:
    case kUnlock:
        if (!IsObjectSelected(object))
            return 0;
        SetObjectLockFlags(object, mode == kLock);
        return 1;
    default:
        return 0;
    }
}

void DoSelectObjectPoints(Objex* object, int8_t mode, uint8_t feedback)
{
    if (!object)
        return;
    const uint8_t pointFeedback = object->type == kDimensionLabelObj ? 0 : feedback;
    FeedbackGuard guard(object, pointFeedback);
    for (Poinz* point = object->firstPoint; point; point = point->next)
        SelectPoint(point, mode, pointFeedback);
    guard.Finish();
    if (object->type == kRoofObj && mode != kDeselect)
        return;
    for (Objex* child = object->firstChild; child; child = child->next) {
        if (IsRoofOrPanel(object->type) && child->type == kSkylightObj)
            SelectObj(child, mode, feedback);
        else
            DoSelectObjectPoints(child, mode, feedback);
    }
}

void HostSelectObj(Objex* object, int8_t mode, uint8_t feedback)
{
    if (ToolIsPointOriented(gCurTool, object))
        DoSelectObjectPoints(object, mode, feedback);
    else
        DoSelectObject(object, mode);
}

constinit Replaceable<void(Objex*, int8_t, uint8_t)> SelectObj(&HostSelectObj);

void SelectObjectSpline(Poinz* a, Poinz* b, Objex* object, int8_t mode, uint8_t feedback)
{
    if (gCurTool == -1 || !a || !b || !object)
        return;
    if (IsSelectedPointByPoint(object)) {
        FeedbackGuard guard(object, feedback);
        if (object->type == kRoofObj) {
            SelectObj(object, mode, feedback);
        } else {
            SelectPoint(a, mode, feedback);
            SelectPoint(b, mode, feedback);
        }
        guard.Finish();
        return;
    }
    if (ToolIsPointOriented(gCurTool, object) && object->type == kDormerObj) {
        SelectPoint(a, mode, feedback);
        SelectPoint(b, mode, feedback);
        return;
    }
    if (gCurTool == kKeyEntryTool)
        return;
    if (object->type == kSkylightObj || object->type == kDormerObj)
        SelectObj(object, mode, feedback);
    else
        SelectObj(GetRootObject(object), mode, feedback);
}

void SelectObjectPoint(Poinz* point, Objex* object, int8_t mode, uint8_t feedback)
{
    if (gCurTool == -1 || !point || !object)
        return;
    if (IsSelectedPointByPoint(object)) {
        FeedbackGuard guard(object, feedback);
        if (object->type == kRoofObj)
            SelectObj(object, mode, feedback);
        else
            SelectPoint(point, mode, feedback);
        guard.Finish();
        return;
    }
    if (object->type == kDormerObj) {
        SelectPoint(point, mode, feedback);
        return;
    }
    SelectObj(GetRootObject(object), mode, feedback);
}

void HostSelectLayer(Layer* layer, int8_t mode, uint8_t feedback)
{
    if (!layer || !layer->visible || !layer->active)
        return;
    for (Objex* object = layer->firstObject; object; object = object->next)
        SelectObj(object, mode, feedback);
}

constinit Replaceable<void(Layer*, int8_t, uint8_t)> SelectLayer(&HostSelectLayer);

void HostSelectAllLayers(Layer* layer, int8_t mode, uint8_t feedback)
{
    for (; layer; layer = layer->next)
        SelectLayer(layer, mode, feedback);
    if (gCurTool != kSkylightTool)
        gShellServices.UpdatePropertiesState(1);
}

constinit Replaceable<void(Layer*, int8_t, uint8_t)> SelectAllLayers(&HostSelectAllLayers);

bool InPlaceDeselect::Allowed()
{
    return !SelectAllLayers.IsReplaced() && !SelectLayer.IsReplaced() && !SelectObj.IsReplaced() &&
           !CurrentHookRecorder();
}

void InPlaceDeselect::Clear(Objex* object)
{
    // Without children and without feedback both ways of HostSelectObj clear
    // every own point and nothing else; the point way also clears the kept
    // wall-segment sides, which stay cleared after the first time.
    if (!sidesCleared_ && object->firstPoint && ToolIsPointOriented(gCurTool, object)) {
        gTrackingHooks.ClearDimensionWallSegmentSelection();
        sidesCleared_ = true;
    }
    for (Poinz* point = object->firstPoint; point; point = point->next)
        point->selected = 0;
}

void InPlaceDeselect::Finish()
{
    if (gCurTool != kSkylightTool)
        gShellServices.UpdatePropertiesState(1);
}

void DeselectAllLayers(Layer* layer)
{
    if (!InPlaceDeselect::Allowed()) {
        SelectAllLayers(layer, kDeselect, 0);
        return;
    }
    InPlaceDeselect deselect;
    for (; layer; layer = layer->next) {
        if (!layer->visible || !layer->active)
            continue;
        for (Objex* object = layer->firstObject; object; object = object->next) {
            if (object->firstChild)
                SelectObj(object, kDeselect, 0);
            else
                deselect.Clear(object);
        }
    }
    deselect.Finish();
}

void SelectVisualObj(Objex* object, int8_t mode, uint8_t feedback, int32_t planFlags)
{
    if (!object || !CanObjectTypeBeSelected())
        return;
    if (ToolIsPointOriented(gCurTool, object))
        DoSelectVisualObjectPoints(object, mode, feedback, planFlags);
    else
        DoSelectObject(object, mode);
}

void HostDoSelectVisualObjectPoints(Objex* object, int8_t mode, uint8_t feedback, int32_t planFlags)
{
    if (!object)
        return;
    if (object->type == kSkylightObj && gCurTool == kRemovePointTool)
        return;
    const uint8_t pointFeedback = object->type == kDimensionLabelObj ? 0 : feedback;
    FeedbackGuard guard(object, pointFeedback);
    for (Poinz* point = object->firstPoint; point; point = point->next)
        SelectPoint(point, mode, pointFeedback);
    guard.Finish();
    for (Objex* child = object->firstChild; child; child = child->next) {
        if (!IsObjectOnCurrentPlan(child, planFlags))
            continue;
        if (IsRoofOrPanel(object->type) && child->type == kSkylightObj) {
            if (gCurTool != kRemovePointTool)
                SelectVisualObj(child, mode, feedback, planFlags);
        } else {
            DoSelectVisualObjectPoints(child, mode, feedback, planFlags);
        }
    }
}

constinit Replaceable<void(Objex*, int8_t, uint8_t, int32_t)> DoSelectVisualObjectPoints(
    &HostDoSelectVisualObjectPoints);

constinit Replaceable<bool(int16_t, Objex*)> ToolIsPointOriented(&HostToolIsPointOriented);

bool HostCanObjectBeSelected(const Objex*) { return true; }

constinit Replaceable<bool(const Objex*)> CanObjectBeSelected(&HostCanObjectBeSelected);

void SelectVisualLayerObjects(Layer* layer, int8_t mode, uint8_t feedback, bool shownPlansOnly)
{
    if (!layer || !gCurDocument || !gCurDocument->itsDocState || !layer->visible || !layer->active)
        return;
    const int32_t plans = gCurDocument->itsDocState->visiblePlans;
    for (Objex* object = layer->firstObject; object; object = object->next) {
        if ((!shownPlansOnly || IsObjectOnCurrentPlan(object, plans)) && CanObjectBeSelected(object))
            SelectVisualObj(object, mode, feedback, plans);
    }
}

void HostSelectVisualLayer(Layer* layer, int8_t mode, uint8_t feedback)
{
    SelectVisualLayerObjects(layer, mode, feedback, true);
}

constinit Replaceable<void(Layer*, int8_t, uint8_t)> SelectVisualLayer(&HostSelectVisualLayer);

void SelectVisualAllLayers(Layer* layer, int8_t mode, uint8_t feedback)
{
    for (; layer; layer = layer->next)
        SelectVisualLayer(layer, mode, feedback);
}

void Select3DRoofPanelObj(Objex* object)
{
    if (!object)
        return;
    for (Poinz* point = object->firstPoint; point; point = point->next)
        SelectPoint(point, kSelect, 1);
    for (Objex* child = object->firstChild; child; child = child->next) {
        if (child->type == kRoofArrowObj)
            SelectObj(child, kSelect, 1);
    }
}

void SelectEntireRoofAttachments(Objex* object)
{
    if (!object)
        return;
    for (Objex* child = object->firstChild; child; child = child->next) {
        if (child->type != kRoofArrowObj && IsObjectSelected(child))
            SelectObj(child, kSelect, 1);
    }
}

void DeselectAttachmentChildren(Objex* object)
{
    if (!object)
        return;
    for (Objex* child = object->firstChild; child; child = child->next) {
        switch (child->type) {
        case kDoorObj:
        case kWindowObj:
        case kDeckStepsObj:
        case kComponentObj:
        case kAccessoryObj:
        case kSkylightObj:
        case kDormerObj:
            SelectObj(child, kDeselect, 0);
            break;
        default:
            break;
        }
    }
}

void HostDeselectAllAttachmentObjects()
{
    if (!gCurDocument || !gCurDocument->itsCurLayer)
        return;
    for (Objex* object = gCurDocument->itsCurLayer->firstObject; object; object = object->next) {
        switch (object->type) {
        case kWallObj:
        case kRoofObj:
        case kDeckObj:
        case kRoofPanelObj:
            DeselectAttachmentChildren(object);
            break;
        default:
            break;
        }
    }
}

constinit Replaceable<void()> DeselectAllAttachmentObjects(&HostDeselectAllAttachmentObjects);
