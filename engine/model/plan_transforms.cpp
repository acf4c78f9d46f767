/*
 * Moves, rotates or mirrors one object of the plan together with what hangs on it. Each of the
 * three operations first handles the attachments of a roof by calling itself on them, then changes
 * the object's own points, passes mesh groups on to a construction hook for their facets, and
 * calls FinishObjectTransform. Rotating and flipping then correct the angles that some object
 * types keep beside their points. Without a current document state none of them does anything.
 */
#include "engine/model/plan_transforms.h"

#include "engine/model/construction_hooks.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/shell_services.h"
#include "engine/model/transforms.h"
#include "engine/model/type_data.h"
#include "engine/model/working_plane.h"

#include <utility>

namespace {

// Visits only direct children, and does nothing for objects that are not roofs or roof panels. The
// next link is read after the operation returns, so the operation must not delete or relink the
// child.
template <typename Operation>
void ForEveryRoofAttachment(Objex* object, Operation operation)
{
    if (!IsRoofOrRoofPanel(object))
        return;
    for (Objex* child = object->firstChild; child; child = child->next) {
        if (IsRoofAttachmentWithData(child))
            operation(child);
    }
}

// Mirroring a wall turns the left of its direction of travel into the right, so without this
// exchange textures, colours and trims would show on the opposite face.
void SwapWallSides(Poinz* point)
{
    std::swap(point->leftTextureID, point->rightTextureID);
    std::swap(point->leftColor, point->rightColor);
    std::swap(point->leftTextureScale, point->rightTextureScale);
    std::swap(point->leftTrim, point->rightTrim);
}

// Mirrors a kept angle (degrees) through a direction vector of length 1000.
float MirrorDegrees(float degrees, bool negateFirst)
{
    // The angle becomes a vector, one component changes sign, and the angle is measured again. The
    // length of 1000 does not affect the result, and the length measured on the way back is
    // dropped.
    float a = 0.0f, b = 0.0f;
    GetPointFromLengthAndAngle(DegreesToRadians(degrees), 1000.0f, &a, &b);
    if (negateFirst)
        a = -a;
    else
        b = -b;
    float length = 0.0f;
    return RadiansToDegrees(GetLineLengthAndAngle(0.0f, 0.0f, a, b, &length));
}

void NegatePlanComponent(Poinz* point, float Vector3::*axis, bool withTangents)
{
    point->position.*axis = -(point->position.*axis);
    if (!withTangents)
        return;
    point->inTangent.*axis = -(point->inTangent.*axis);
    point->outTangent.*axis = -(point->outTangent.*axis);
    point->extraVector.*axis = -(point->extraVector.*axis);
}
}  // namespace

void TranslatePlanObject(Objex* object, const TransformRecord* record)
{
    if (!object || !record || !CurrentDocState())
        return;
    // The call on the child reaches the child's own points only. A skylight's symbols form a
    // separate list and have to be moved on their own, or they would stay behind.
    ForEveryRoofAttachment(object, [record](Objex* child) {
        TranslatePlanObject(child, record);
        if (child->type == kSkylightObj)
            TranslateSkylightSymbols(SkylightSymbols(child), record);
    });
    // Only the two components that span the working plane change; the third part of the offset is
    // ignored. Without a working plane the points stay, but the steps below still run.
    if (const auto axes = CurrentWorkingPlane()) {
        const float a = record->offset.*axes->first;
        const float b = record->offset.*axes->second;
        for (Poinz* point = object->firstPoint; point; point = point->next) {
            point->position.*axes->first += a;
            point->position.*axes->second += b;
        }
    }
    if (IsMeshGroup(object))
        gConstructionHooks.TranslateFacetList(object, record);
    FinishObjectTransform(object, true);
}

void RotatePlanObject(Objex* object, const TransformRecord* record)
{
    if (!object || !record || !CurrentDocState())
        return;
    ForEveryRoofAttachment(object, [record](Objex* child) {
        RotatePlanObject(child, record);
        if (child->type == kSkylightObj)
            RotateSkylightSymbols(SkylightSymbols(child), record);
    });
    if (const auto axes = CurrentWorkingPlane()) {
        const float c1 = record->centre.*axes->first;
        const float c2 = record->centre.*axes->second;
        for (Poinz* point = object->firstPoint; point; point = point->next)
            RotatePointInPlane(point, *axes, c1, c2, record->angle);
    }
    if (IsMeshGroup(object))
        gConstructionHooks.RotateFacetList(object, record);
    FinishObjectTransform(object, true);

    // The record's angle is in radians while param5 and param1 are kept in degrees, so it is
    // converted before being added.
    const float degrees = RadiansToDegrees(record->angle);
    if (IsObjectAFgObject(object))
        object->param5 = WrapDegreesOnce(object->param5 + degrees);
    if (object->type == kRoofPanelObj)
        object->param1 = WrapDegreesOnce(object->param1 + degrees);
    // A skylight reached through its roof gets here in its own call, before its symbols are
    // rotated. The sum is not wrapped: 270 followed by a turn of 180 is stored as 450.
    if (object->type == kSkylightObj && object->typeData) {
        auto* data = static_cast<RoofAttachmentRecord*>(object->typeData);
        data->extraFloat += static_cast<float>(static_cast<double>(record->angle) * 180.0 / 3.141592653589793);
    }
}

void FlipPlanObject(Objex* object, int32_t command)
{
    const DocState* settings = CurrentDocState();
    if (!object || !settings)
        return;
    const bool leftRight = command == kFlipPlanLeftRight;
    ForEveryRoofAttachment(object, [command, leftRight](Objex* child) {
        FlipPlanObject(child, command);
        if (child->type != kSkylightObj)
            return;
        for (Objex* symbol = SkylightSymbols(child); symbol; symbol = symbol->next)
            FlipPlanObject(symbol, command);
        auto* data = static_cast<RoofAttachmentRecord*>(child->typeData);
        // Byte 0 records a left-right flip and byte 1 a top-bottom flip. Each is toggled, so
        // flipping twice the same way brings back the unmirrored state.
        uint8_t& mirror = data->extraBytes[leftRight ? 0 : 1];
        mirror = mirror ? 0 : 1;
    });

    // In the plan the tangents mirror with the positions; in the elevations
    // only the positions do.
    float Vector3::*axis = nullptr;
    bool withTangents = false;
    // The axis comes from the view orientation and not from CurrentWorkingPlane as in the other
    // two operations. With an orientation not listed here it stays null and no point moves.
    switch (settings->viewOrientation) {
    case 2:
        axis = leftRight ? &Vector3::x : &Vector3::z;
        withTangents = true;
        break;
    case 1: axis = leftRight ? &Vector3::x : &Vector3::y; break;
    case 3: axis = leftRight ? &Vector3::z : &Vector3::y; break;
    default: break;
    }
    for (Poinz* point = object->firstPoint; point; point = point->next) {
        // The exchange is made once for each point, since every point carries the side data of its
        // wall segment.
        if (object->type == kWallObj)
            SwapWallSides(point);
        if (axis)
            NegatePlanComponent(point, axis, withTangents);
    }
    if (IsMeshGroup(object))
        gConstructionHooks.FlipPlanObjectFacetList(object, command);
    FinishObjectTransform(object, true);

    if (object->type == kGroupObj && object->firstChild && object->firstChild->type == kImportedSolidObj)
        object->param5 = MirrorDegrees(object->param5, leftRight);
    if (object->type == kRoofPanelObj)
        object->param1 = MirrorDegrees(object->param1, leftRight);
    if (object->type == kGroupObj && object->subtype == kCabinetGroup && object->typeData) {
        auto* cabinet = static_cast<CabinetState*>(object->typeData);
        // Adding 270 is the same direction as taking away 90, so the 90 added after the mirroring
        // takes that quarter turn back.
        cabinet->angle = WrapDegreesOnce(MirrorDegrees(cabinet->angle + 270.0f, leftRight) + 90.0f);
    }
}

// Follows the next links from the given symbol to the end of the list; a null first symbol does
// nothing.
void PlanFlipSkylightSymbols(Objex* firstSymbol, int32_t command)
{
    for (Objex* symbol = firstSymbol; symbol; symbol = symbol->next)
        FlipPlanObject(symbol, command);
}
