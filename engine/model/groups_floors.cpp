/*
 * Groups and ungroups objects, shifts them between floors, caps or raises their heights, converts
 * walls and curves, and nudges selected points. The operations edit object and point fields in
 * place; those that alter walls or elevations then notify the 3D side through gConstructionHooks
 * or gRenderHooks. Grouping depends on gGroupLeader being set beforehand. The floor operations
 * work from the document's current layer, and many routines do nothing without the current
 * settings. Wall and curve conversions are replaceable, and the whole-object curve conversion
 * calls through that replaceable entry.
 */
#include "engine/model/groups_floors.h"

#include "engine/model/bounds.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/duplicating.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/layer_box_index.h"
#include "engine/model/objects.h"
#include "engine/model/render_hooks.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/splines.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"

#include <string_view>

Objex* gGroupLeader;
uint8_t gFlagObjectTextureMapping;

namespace {
void ResetGroupGlobals()
{
    gGroupLeader = nullptr;
    gFlagObjectTextureMapping = 0;
}
const bool sRegistered = RegisterGlobalsReset(&ResetGroupGlobals);

// Two bits set together on the start point of a flattened curve and on each point inserted into
// it.
constexpr int32_t kConvertedCurveFlags = 1 | 2;

// Moving and copying count alike here. A command that goes neither up nor down makes the floor
// routines below return without a change.
bool GoesUp(int32_t command) { return command == kMoveToUpperFloor || command == kCopyToUpperFloor; }
bool GoesDown(int32_t command) { return command == kMoveToLowerFloor || command == kCopyToLowerFloor; }

// The layer a floor operation measures against.
Layer* FloorLayer(Objex* object, bool fromParentForAllAttachments)
{
    const int16_t type = object->type;
    // Doors and windows take their host's floor. Components and accessories do so only on request,
    // and otherwise use their own layer.
    const bool fromParent = type == kDoorObj || type == kWindowObj ||
                            (fromParentForAllAttachments && (type == kComponentObj || type == kAccessoryObj));
    if (!fromParent)
        return object->layer;
    if (object->parent)
        return object->parent->layer;
    // An attachment without a host falls back to the current layer. This may be null, so callers
    // have to check the result.
    return gCurDocument ? gCurDocument->itsCurLayer : nullptr;
}

bool IsZero(const Vector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

// The view orientation picks the two axes: 1 moves in x and y, 2 in x and z, 3 in y and z.
// Directions 0 and 1 subtract the step, 2 and 3 add it. Orientation 2 with direction 3 gives case
// 23, which adds the step to x. Any other combination moves nothing.
void MoveSelectedPoints(Objex* object, float step, int direction, int16_t orientation)
{
    for (Poinz* point = object->firstPoint; point; point = point->next) {
        if (!point->selected)
            continue;
        Vector3& p = point->position;
        switch (orientation * 10 + direction) {
        case 10: p.y -= step; break;
        case 11: p.x -= step; break;
        case 12: p.y += step; break;
        case 13: p.x += step; break;
        case 20: p.z -= step; break;
        case 21: p.x -= step; break;
        case 22: p.z += step; break;
        case 23: p.x += step; break;
        case 30: p.y -= step; break;
        case 31: p.z -= step; break;
        case 32: p.y += step; break;
        case 33: p.z += step; break;
        default: break;
        }
    }
}
}  // namespace

// Answers the leader in every case, which is null when none is set. Grouping the leader with
// itself changes nothing.
Objex* GroupObject(Objex* object)
{
    if (!gGroupLeader || !object || object == gGroupLeader)
        return gGroupLeader;
    // Unlinking comes before the search for the last child. An object that is already the leader's
    // last child would otherwise be found as its own predecessor.
    UnlinkObject(object);
    Objex* last = LastObjectInList(gGroupLeader->firstChild);
    object->prev = last;
    object->next = nullptr;
    if (last)
        last->next = object;
    else
        gGroupLeader->firstChild = object;
    object->parent = gGroupLeader;
    return gGroupLeader;
}

// Answers null once the group has been dissolved and deleted, so the caller must drop its pointer;
// anything that is not a group comes back unchanged.
Objex* UngroupObject(Objex* object)
{
    if (!object || object->type != kGroupObj)
        return object;
    Layer* const layer = object->layer;
    Objex* child = object->firstChild;
    // The layer and the first child are saved above and the list is detached here, so that
    // deleting the group does not take the children with it.
    object->firstChild = nullptr;
    DeleteObj(object);
    while (child) {
        // Read before the links are cleared, since the rest of the old list is reachable only
        // through it.
        Objex* next = child->next;
        child->parent = nullptr;
        child->prev = nullptr;
        child->next = nullptr;
        AppendObjectToLayer(child, layer);
        SelectObj(child, kDeselect, 0);
        UpdateObjectBounds(child);
        child = next;
    }
    return nullptr;
}

// True for a member of a group as well as for an object that holds others.
bool IsObjectGrouped(Objex* object)
{
    if (!object)
        return false;
    // A door in a wall has a parent too, but being attached to a host does not count as being
    // grouped.
    if (object->parent && !IsAttachmentType(object->type))
        return true;
    // Walls, roof panels and decks hold attachments or parts as children, so having children does
    // not make them groups.
    return object->firstChild && object->type != kWallObj && object->type != kRoofPanelObj &&
           object->type != kDeckObj;
}

void UpdateObjectBounds(Objex* object) { RecomputeObjectBounds(object); }

// Either output may be null, and both stay untouched for a null object. With left 10 and right 30,
// h becomes 10 + 20 / 2 = 20.
void CenterOfObject(Objex* object, float* h, float* v)
{
    if (!object)
        return;
    FloatRect bounds = EmptyBounds();
    GetObjectBounds(object, false, &bounds, true, false);
    if (h)
        *h = bounds.floatLeft + (bounds.floatRight - bounds.floatLeft) / 2.0f;
    if (v)
        *v = bounds.floatTop + (bounds.floatBottom - bounds.floatTop) / 2.0f;
}

// Counts from 1 through the layers in list order. Only objects directly in a layer are tested, so
// a selected child is not counted by itself. Null when fewer than n are selected.
Objex* GetASelectedObject(int n)
{
    if (!gCurDocument)
        return nullptr;
    int count = 0;
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
        for (Objex* object = layer->firstObject; object; object = object->next) {
            if (IsObjectSelected(object) && ++count == n)
                return object;
        }
    }
    return nullptr;
}

// Changes elevations only; the object stays in its layer. The shift applies to the root object, so
// calling it for a part moves the whole.
void SendToNeighboringFloor(Objex* object, int32_t command)
{
    if (!object || !CurrentDocState() || !gCurDocument->itsCurLayer)
        return;
    Layer* const current = gCurDocument->itsCurLayer;
    float dh = 0.0f;
    // Going up adds the height of the current floor, going down subtracts the height of the floor
    // below. With heights of 108 here and 96 below, the shift is +108 or -96. Without a neighbor
    // on that side nothing happens.
    if (GoesUp(command) && current->next)
        dh = current->height;
    else if (GoesDown(command) && current->prev)
        dh = -current->prev->height;
    else
        return;

    Objex* const root = GetRootObject(object);
    if (root->type == kWallObj) {
        if (IsEntireObjectSelected(root))
            root->baseElevation += dh;
        Poinz* const first = root->firstPoint;
        // A segment's base is stored at its start point, and it moves only when both of its ends
        // are selected, so part of a wall can change floors.
        for (Poinz* point = first; point && point->next; point = point->next) {
            if (point->selected && point->next->selected)
                point->segmentBaseElevation += dh;
        }
        Poinz* const last = LastPoint(root);
        // The closing segment runs from the last point back to the first and is stored at the last
        // point, which the loop above does not reach.
        if (root->closed && last && first && last->selected && first->selected)
            last->segmentBaseElevation += dh;
        // The wall's base becomes the lowest of its segment bases: segments at 0 and 108 give 0.
        // This replaces the shift made above for a fully selected wall. The last point of an open
        // wall starts no segment and is left out; with no segment at all the base is kept.
        float lowest = 10000.0f;
        bool measured = false;
        for (Poinz* point = first; point; point = point->next) {
            if (point == last && !root->closed)
                break;
            if (point->segmentBaseElevation < lowest)
                lowest = point->segmentBaseElevation;
            measured = true;
        }
        if (measured)
            root->baseElevation = lowest;
    } else {
        root->baseElevation += dh;
    }
    root->followsTerrain = 0;
    // For a group the 3D side is told about each direct child, not about the group itself.
    if (root->type == kGroupObj) {
        for (Objex* child = root->firstChild; child; child = child->next)
            gRenderHooks.ObjectChanged3D(child);
    } else {
        gRenderHooks.ObjectChanged3D(root);
    }
}

void MoveToNeighboringFloor(Objex* object, int32_t command)
{
    if (!object || !CurrentDocState() || !gCurDocument->itsCurLayer)
        return;
    Layer* const current = gCurDocument->itsCurLayer;
    Layer* target = nullptr;
    if (GoesUp(command))
        target = current->next;
    else if (GoesDown(command))
        target = current->prev;
    if (!target)
        return;
    // The elevation shift has to come before the deselection below, because a wall's segments are
    // shifted according to which points are selected.
    SendToNeighboringFloor(object, command);
    UnlinkObject(object);
    AppendObjectToLayer(object, target);
    SelectObj(object, kDeselect, 0);
    if (object->type != kWallObj)
        return;
    // Floors are recognized by their exact names. Moving up to "Second Floor" or down to "First
    // Floor" sets planBits; with any other target the wall keeps its value.
    if (GoesUp(command) && std::string_view(target->name) == "Second Floor")
        object->planBits = 2;
    else if (GoesDown(command) && std::string_view(target->name) == "First Floor")
        object->planBits = 1;
    gConstructionHooks.Update3DWall(object);
    gConstructionHooks.UpdateAllWallAttachments(object);
}

// Caps heights at the top of the floor; nothing is stretched to reach it. Children are handled the
// same way, each measured against the layer that FloorLayer gives for it.
void ScaleObjectToWallHeight(Objex* object)
{
    DocState* const settings = CurrentDocState();
    if (!object || !settings)
        return;
    Layer* const layer = FloorLayer(object, false);
    if (!layer)
        return;
    const float base = ConvertWorldToScreen(GetLayerAbsBaseHeight(layer), settings, false);
    const float h = ConvertWorldToScreen(layer->height, settings, false);
    const float limit = base + h;
    if ((object->type == kDoorObj || object->type == kWindowObj) && object->typeData) {
        auto* record = static_cast<AttachmentRecord*>(object->typeData);
        // Openings must end 6 units below the floor's height. Both values are compared with h
        // alone, so the elevation is taken from the floor and not from the absolute base. With h
        // 96 the limit is 90: an opening at 40 with height 60 is cut to height 50.
        const float m = h - 6.0f;
        float& e = record->elevation;
        float& t = record->height;
        if (e + t > m) {
            t = m - e;
            if (t < 0.0f)
                t = 0.0f;
        }
        // Still true only when the bottom itself lies above the limit. An opening at 95 with
        // height 10 first shrinks to height 0 and is then lowered to 90.
        if (e + t > m)
            e = m - t;
    }
    for (Poinz* point = object->firstPoint; point; point = point->next) {
        if (point->position.y > limit)
            point->position.y = limit;
    }
    for (Objex* child = object->firstChild; child; child = child->next)
        ScaleObjectToWallHeight(child);
}

void ScaleLayerToWallHeight(Layer* layer)
{
    if (!layer)
        return;
    for (Objex* object = layer->firstObject; object; object = object->next)
        ScaleObjectToWallHeight(object);
}

// The layer is only checked for existence here; the distance comes entirely from dy. An object
// with a ring count below 1 keeps its points, but its children are still raised.
void RaiseObjectToBaseHeight(Objex* object, float dy)
{
    if (!object || !CurrentDocState() || !FloorLayer(object, true))
        return;
    if (object->ringCount >= 1) {
        for (Poinz* point = object->firstPoint; point; point = point->next)
            point->position.y += dy;
    }
    for (Objex* child = object->firstChild; child; child = child->next)
        RaiseObjectToBaseHeight(child, dy);
}

void RaiseLayerToBaseHeight(Layer* layer, float dy)
{
    if (!layer)
        return;
    for (Objex* object = layer->firstObject; object; object = object->next)
        RaiseObjectToBaseHeight(object, dy);
}

namespace {
// Called after the wall's fields are changed, since the rebuild works from them. The wall is
// rebuilt before its attachments, which depend on it.
void RebuildConvertedWall(Objex* wall)
{
    gConstructionHooks.Update3DWall(wall);
    gConstructionHooks.UpdateAllWallAttachments(wall);
    gRenderHooks.ObjectChanged3D(wall);
    Refresh();
}
}  // namespace

void HostConvertWallToInterior(Objex* wall)
{
    if (!wall || wall->type != kWallObj)
        return;
    SelectObj(wall, kDeselect, 0);
    // Only the value 1 is changed; a wall with other plan bits keeps them. The exterior conversion
    // sets 1 unconditionally.
    if (wall->planBits == 1)
        wall->planBits = 2;
    wall->subtype = 0;
    wall->param3 = 0.5f;
    wall->altColor.red = 1;
    RebuildConvertedWall(wall);
}

void HostConvertWallToExterior(Objex* wall)
{
    if (!wall || wall->type != kWallObj)
        return;
    SelectObj(wall, kDeselect, 0);
    wall->planBits = 1;
    wall->subtype = kExteriorWallSubtype;
    wall->param3 = 0.5f;
    wall->altColor.red = 0;
    RebuildConvertedWall(wall);
}

constinit Replaceable<void(Objex*)> ConvertWallToInterior(&HostConvertWallToInterior);
constinit Replaceable<void(Objex*)> ConvertWallToExterior(&HostConvertWallToExterior);

void HostConvertSegmentCurveToPolygon(Objex* object, Poinz* a, Poinz* b)
{
    DocState* const settings = CurrentDocState();
    if (!object || !a || !b || !settings)
        return;
    // Two zero tangents mean a straight segment. A segment converted earlier also ends here, as
    // its tangents were cleared.
    if (IsZero(a->outTangent) && IsZero(b->inTangent))
        return;
    if (gFlagObjectTextureMapping)
        object->altColor.red = 1;
    // A curve becomes n straight pieces, with at least two. With splineSteps 8 the step is 0.125,
    // and 7 points are inserted at t = 0.125 to 0.875; the ends are the existing points a and b.
    const int n = settings->splineSteps > 1 ? settings->splineSteps : 2;
    float ax, bx, cx, dx, ay, by, cy, dy, az, bz, cz, dz;
    SetupSpline(a->position.x, a->outTangent.x, b->position.x, b->inTangent.x, &ax, &bx, &cx, &dx);
    SetupSpline(a->position.y, a->outTangent.y, b->position.y, b->inTangent.y, &ay, &by, &cy, &dy);
    SetupSpline(a->position.z, a->outTangent.z, b->position.z, b->inTangent.z, &az, &bz, &cz, &dz);
    const float step = 1.0f / static_cast<float>(n);
    float t = 0.0f;
    // Each new point goes in after the one before it, which keeps the list in the direction of the
    // curve. If one cannot be created, the next still follows the last that was.
    Poinz* after = a;
    for (int i = 1; i < n; ++i) {
        t += step;
        const float t2 = t * t;
        const float t3 = t2 * t;
        Poinz* point = CreatePoint(9, 0, 0, 0, 0, 0, GetSplineCoord(ax, bx, cx, dx, t, t2, t3),
                                   GetSplineCoord(ay, by, cy, dy, t, t2, t3), GetSplineCoord(az, bz, cz, dz, t, t2, t3),
                                   0, 0, 0, 0, 0, 0, object);
        if (!point)
            continue;
        point->segmentFlags |= kConvertedCurveFlags;
        InsertPointInObject(point, object, after);
        after = point;
    }
    // Cleared only now, because the coefficients above were computed from these tangents. Just the
    // two tangents facing this segment are zeroed, so neighboring curves keep their shape.
    a->kind = 9;
    a->segmentFlags |= kConvertedCurveFlags;
    a->outTangent = {};
    b->inTangent = {};
}

constinit Replaceable<void(Objex*, Poinz*, Poinz*)> ConvertSegmentCurveToPolygon(&HostConvertSegmentCurveToPolygon);

void ConvertObjectCurvesToPolygons(Objex* object)
{
    if (!object || !object->firstPoint)
        return;
    Poinz* const first = object->firstPoint;
    Poinz* point = first;
    while (point->next) {
        // Taken before the conversion, so the walk continues at the original next point and does
        // not visit the inserted ones.
        Poinz* next = point->next;
        ConvertSegmentCurveToPolygon(object, point, next);
        point = next;
    }
    // Here point is the last original point, so this is the closing segment. A single point has
    // none.
    if (object->closed && point != first)
        ConvertSegmentCurveToPolygon(object, point, first);
}

// Opens a ring without losing its closing edge, by repeating the first point at the end: a closed
// square of 4 points becomes an open outline of 5, the fifth lying on the first.
void PreserveConvertClosedToOpen(Objex* object)
{
    if (!object || !object->closed || !object->firstPoint)
        return;
    object->closed = 0;
    const Poinz* f = object->firstPoint;
    Poinz* point = CreatePoint(f->kind, 0, f->locked, f->inTangent.x, f->inTangent.y, f->inTangent.z, f->position.x,
                               f->position.y, f->position.z, f->outTangent.x, f->outTangent.y, f->outTangent.z,
                               f->extraVector.x, f->extraVector.y, f->extraVector.z, object);
    if (!point)
        return;
    // The same fields are copied as in DuplicateObjectPoints, so a field added to the point record
    // belongs in both places.
    point->leftTextureID = f->leftTextureID;
    point->rightTextureID = f->rightTextureID;
    point->textureU = f->textureU;
    point->textureV = f->textureV;
    point->lengthAlongRing = f->lengthAlongRing;
    point->ringLength = f->ringLength;
    point->leftColor = f->leftColor;
    point->rightColor = f->rightColor;
    point->segmentBaseElevation = f->segmentBaseElevation;
    point->topStyle = f->topStyle;
    point->dimensionMethod = f->dimensionMethod;
    point->dimensionFlipped = f->dimensionFlipped;
    point->segmentFlags = f->segmentFlags;
    // A wall point owns its trim records: the new point gets copies of its own.
    if (object->type == kWallObj) {
        point->leftTrim = DuplicateTrimRecord(f->leftTrim);
        point->rightTrim = DuplicateTrimRecord(f->rightTrim);
    } else {
        point->leftTrim = f->leftTrim;
        point->rightTrim = f->rightTrim;
    }
    point->startHeight = f->startHeight;
    point->pitchA = f->pitchA;
    point->pitchB = f->pitchB;
    point->endHeight = f->endHeight;
    point->heightD = f->heightD;
    point->leftTextureScale = f->leftTextureScale;
    point->rightTextureScale = f->rightTextureScale;
    AppendPointToObject(point, object);
}

// Symbols hang on the skylight's record and not in its child list, so they have to be moved
// separately.
void NudgeSkylightSymbols(Objex* firstSymbol, float step, int direction)
{
    for (Objex* symbol = firstSymbol; symbol; symbol = symbol->next)
        NudgeObject(symbol, step, direction);
}

void NudgeObject(Objex* object, float step, int direction)
{
    DocState* const settings = CurrentDocState();
    if (!object || !settings)
        return;
    // Skylights and dormers are children with points of their own, which moving the roof's points
    // does not touch.
    if (object->type == kRoofObj || object->type == kRoofPanelObj) {
        const bool wholeRoof = IsEntireRoofObjectSelected(object);
        for (Objex* child = object->firstChild; child; child = child->next) {
            if ((child->type != kSkylightObj && child->type != kDormerObj) || !child->typeData)
                continue;
            // With the whole roof selected, a child is selected just for the move, because only
            // selected points are shifted, and is deselected afterwards. Otherwise only children
            // that are selected themselves move.
            if (wholeRoof)
                SelectObj(child, kSelect, 0);
            else if (!IsObjectSelected(child))
                continue;
            NudgeObject(child, step, direction);
            if (child->type == kSkylightObj)
                NudgeSkylightSymbols(static_cast<RoofAttachmentRecord*>(child->typeData)->symbolList, step,
                                     direction);
            if (wholeRoof)
                SelectObj(child, kDeselect, 0);
        }
    }
    MoveSelectedPoints(object, step, direction, settings->viewOrientation);
    // A mesh group's facets are kept apart from its points, so they are moved through the hook.
    if (object->type == kGroupObj && object->subtype == kMeshGroup)
        gConstructionHooks.NudgeFacetData(object, step, direction);
}
