#include "engine/tracking/key_entry.h"

#include "engine/model/dispatch.h"
#include "engine/model/document.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/groups_floors.h"
#include "engine/model/hit_testing.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/rebuild_3d.h"
#include "engine/model/render_hooks.h"
#include "engine/model/shell_services.h"
#include "engine/tracking/fixed_components.h"
#include "engine/tracking/point_evaluation.h"

#include <cmath>

namespace {

bool HoldsPoint(const Objex* object, const Poinz* point)
{
    for (const Poinz* p = object->firstPoint; p; p = p->next) {
        if (p == point)
            return true;
    }
    return false;
}

// The unit vector of an angle in the plan's convention (x = cos, z = -sin).
void Direction(float angle, float* ux, float* uz)
{
    *ux = std::cos(angle);
    *uz = -std::sin(angle);
}

void MoveBy(Poinz* point, float dx, float dz)
{
    if (!point)
        return;
    point->position.x += dx;
    point->position.z += dz;
}

// The neighbours outside the segment: before the start and after the end,
// round the ends of a closed outline.
Poinz* Before(const Objex* object, Poinz* point)
{
    if (point->prev)
        return point->prev;
    return object->closed ? LastPoint(const_cast<Objex*>(object)) : nullptr;
}

Poinz* After(const Objex* object, Poinz* point)
{
    if (point->next)
        return point->next;
    return object->closed ? object->firstPoint : nullptr;
}

// Bounds, the 3D form by kind and the scene's copy.
void RebuildAfterResize(Objex* object)
{
    UpdateObjectBounds(object);
    Rebuild3D(object, Rebuild3DReason::kCommand);
    if (IsFixedComponentPieceType(object->type) && object->firstCompanion)
        UpdateFixedComponent(object);
    gRenderHooks.ObjectChanged3D(object);
}

bool UsableLength(float length) { return std::isfinite(length) && length > 0.0f; }

}  // namespace

std::optional<KeyEntrySegment> TrackKeyEntry(POINT press)
{
    if (!gCurDocument || !CurrentDocState())
        return std::nullopt;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    EvaluatePoint(press, &x, &y, &z, 1, &gClickInfo, 1);
    const ClickInfo& click = gClickInfo;
    if (!click.hit || !click.hitObject || !click.hitPoint || !click.segmentEnd)
        return std::nullopt;
    return KeyEntrySegment{click.hitObject, click.hitPoint, click.segmentEnd};
}

KeyEntryTarget MakeKeyEntryTarget(const Objex* object, const Poinz* start, const Poinz* end, float lengthOffset,
                                  float initialLength, float tmpAngle)
{
    KeyEntryTarget target;
    target.objectID = object ? object->objectID : 0;
    target.startPointID = start ? start->pointID : 0;
    target.endPointID = end ? end->pointID : 0;
    target.lengthOffset = lengthOffset;
    target.initialLength = initialLength;
    target.tmpAngle = tmpAngle;
    return target;
}

std::optional<KeyEntrySegment> FindKeyEntrySegment(uint32_t objectID, uint32_t startPointID, uint32_t endPointID)
{
    if (!gCurDocument || !objectID || !startPointID || !endPointID)
        return std::nullopt;
    Objex* object = GetObjectFromObjectID(objectID);
    Poinz* start = GetPointFromPointID(startPointID);
    Poinz* end = GetPointFromPointID(endPointID);
    if (!object || !start || !end || start == end || !HoldsPoint(object, start) || !HoldsPoint(object, end))
        return std::nullopt;
    return KeyEntrySegment{object, start, end};
}

bool ApplyKeyEntryLength(const KeyEntryTarget& target, float length, int16_t direction, bool linked)
{
    if (!CurrentDocState() || !UsableLength(length))
        return false;
    const std::optional<KeyEntrySegment> found =
        FindKeyEntrySegment(target.objectID, target.startPointID, target.endPointID);
    if (!found)
        return false;
    Objex* object = found->object;
    Poinz* start = found->start;
    Poinz* end = found->end;
    const float change = target.initialLength - length;  // positive shortens
    if (change == 0.0f)
        return true;
    float ux = 0.0f, uz = 0.0f;
    Direction(target.tmpAngle, &ux, &uz);
    const Vector3 start0 = start->position;
    const Vector3 end0 = end->position;
    const auto moveEndTo = [&](float along) {
        end->position.x = start0.x + along * ux;
        end->position.z = start0.z + along * uz;
    };
    Poinz* before = Before(object, start);
    Poinz* after = After(object, end);
    if (direction == kKeyEntryAboutCentre) {
        MoveBy(start, change / 2.0f * ux, change / 2.0f * uz);
        moveEndTo(target.initialLength - target.lengthOffset - change / 2.0f);
        if (linked) {
            if (before != end)
                MoveBy(before, start->position.x - start0.x, start->position.z - start0.z);
            if (after != start)
                MoveBy(after, end->position.x - end0.x, end->position.z - end0.z);
        }
    } else if (direction == kKeyEntryMoveRed || direction == kKeyEntryMoveGreen) {
        const int16_t mark = start->pointSpareShort;
        const bool startMoves = (mark > 0 && direction == kKeyEntryMoveRed) || (mark < 0 && direction == kKeyEntryMoveGreen);
        if (startMoves) {
            MoveBy(start, change * ux, change * uz);
            if (linked && before != end)
                MoveBy(before, change * ux, change * uz);
        } else {
            moveEndTo(length - target.lengthOffset);
            if (linked && after != start)
                MoveBy(after, end->position.x - end0.x, end->position.z - end0.z);
        }
    } else {
        return true;
    }
    RebuildAfterResize(object);
    return true;
}

WallKeyEntryTarget MakeWallKeyEntryTarget(const Objex* wall, const Poinz* start, const Poinz* end)
{
    WallKeyEntryTarget target;
    if (!wall || !start || !end)
        return target;
    target.wallID = wall->objectID;
    target.startPointID = start->pointID;
    target.endPointID = end->pointID;
    target.wallAngle = GetLineLengthAndAngle(start->position.x, start->position.z, end->position.x,
                                             end->position.z, &target.wallLength);
    return target;
}

bool ApplyWallKeyEntryLength(const WallKeyEntryTarget& target, float length)
{
    if (!CurrentDocState() || !UsableLength(length))
        return false;
    const std::optional<KeyEntrySegment> found =
        FindKeyEntrySegment(target.wallID, target.startPointID, target.endPointID);
    if (!found)
        return false;
    if (length == target.wallLength)
        return true;
    float ux = 0.0f, uz = 0.0f;
    Direction(target.wallAngle, &ux, &uz);
    found->end->position.x = found->start->position.x + length * ux;
    found->end->position.z = found->start->position.z + length * uz;
    RebuildAfterResize(found->object);
    Refresh();
    return true;
}
