#include "engine/model/transforms.h"

#include "engine/model/bounds.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/groups_floors.h"
#include "engine/model/lines.h"
#include "engine/model/object_edits.h"
#include "engine/model/objects.h"
#include "engine/model/outline_lengths.h"
#include "engine/model/render_hooks.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/texture_coords.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "engine/model/working_plane.h"

#include <cmath>

constinit Replaceable<void(Objex*, const TransformRecord*)> TranslateObject(&HostTranslateObject);

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;


bool Movable(const Poinz* point) { return point->selected && !point->locked; }

// Tangents are directions: they turn about the origin, and only when they exist.
void RotateTangent(Vector3* tangent, const PlaneAxes& axes, float angle)
{
    if (HasPlaneComponent(*tangent, axes))
        Rotate(&(tangent->*axes.first), &(tangent->*axes.second), 0.0f, 0.0f, angle);
}

// Runs an operation on the skylights and dormers of a roof that follow it: all
// of them when the whole roof is selected (each selected around the call),
// otherwise only the selected ones.
template <typename Operation>
void ForRoofAttachmentsThatFollow(Objex* roof, Operation operation)
{
    if (!IsRoofOrRoofPanel(roof))
        return;
    const bool wholeRoof = IsEntireRoofObjectSelected(roof);
    for (Objex* child = roof->firstChild; child; child = child->next) {
        if (!IsRoofAttachmentWithData(child))
            continue;
        if (wholeRoof) {
            SelectObj(child, kSelect, 0);
            operation(child);
            SelectObj(child, kDeselect, 0);
        } else if (IsObjectSelected(child)) {
            operation(child);
        }
    }
}

// The imported solid's kept rotation and the other kept angles after a turn.
void KeepRotatedAngles(Objex* object, float angle)
{
    const float degrees = RadiansToDegrees(angle);
    if (IsObjectAFgObject(object))
        object->param5 = WrapDegreesOnce(object->param5 + degrees);
    if (object->type == kRoofPanelObj && IsRootObjectSelected(object))
        object->param1 = WrapDegreesOnce(object->param1 + degrees);
    if (object->type == kSkylightObj && object->typeData) {
        auto* record = static_cast<RoofAttachmentRecord*>(object->typeData);
        record->extraFloat += static_cast<float>(static_cast<double>(angle) * 180.0 / kPi);
    }
}

void TranslatePoints(Objex* object, const TransformRecord* record, bool everyPoint)
{
    ForRoofAttachmentsThatFollow(object, [record](Objex* child) {
        TranslateObject(child, record);
        if (child->type == kSkylightObj)
            TranslateSkylightSymbols(SkylightSymbols(child), record);
    });
    bool whole = true;
    for (const Poinz* point = object->firstPoint; point && whole && !everyPoint; point = point->next)
        whole = Movable(point);
    const bool carryBounds = whole && StoredBoundsHold(object);
    Vector3 moved{};
    if (const auto axes = CurrentWorkingPlane()) {
        const float a = record->offset.*axes->first;
        const float b = record->offset.*axes->second;
        moved.*axes->first = a;
        moved.*axes->second = b;
        for (Poinz* point = object->firstPoint; point; point = point->next) {
            if (!everyPoint && !Movable(point))
                continue;
            point->position.*axes->first += a;
            point->position.*axes->second += b;
        }
    }
    if (IsMeshGroup(object))
        gConstructionHooks.TranslateFacetList(object, record);
    if (!carryBounds) {
        FinishObjectTransform(object, true);
        return;
    }
    // Moved whole, the object keeps its shape: its boxes move with it.
    ShiftStoredBounds(object, moved);
    SetTextureFaceUV(object);
    SetObjectPointLengths(object);
    object->needsRender = 1;
}

// The rotation proper; keepAngles leaves the stored angles alone, for the
// size readers that turn an object back and forth.
void RotatePoints(Objex* object, const TransformRecord* record, bool keepAngles)
{
    ForRoofAttachmentsThatFollow(object, [record, keepAngles](Objex* child) {
        RotatePoints(child, record, keepAngles);
        if (child->type != kSkylightObj)
            return;
        RotateSkylightSymbols(SkylightSymbols(child), record);
        const auto* data = static_cast<const RoofAttachmentRecord*>(child->typeData);
        if (data->style == 806) {
            FloatRect bounds;
            gConstructionHooks.GetCustomSkylightBounds(child, &bounds);
            gConstructionHooks.CreateCustomSkylightBoundsPoints(child, &bounds);
        }
    });
    if (const auto axes = CurrentWorkingPlane()) {
        const float cx = record->centre.*axes->first;
        const float cy = record->centre.*axes->second;
        for (Poinz* point = object->firstPoint; point; point = point->next) {
            if (Movable(point))
                RotatePointInPlane(point, *axes, cx, cy, record->angle);
        }
    }
    if (IsMeshGroup(object))
        gConstructionHooks.RotateFacetList(object, record);
    // A rotation keeps every length along the outline.
    FinishObjectTransform(object, false);
    if (!keepAngles)
        KeepRotatedAngles(object, record->angle);
}

void RotateTree(Objex* object, const TransformRecord* record, bool keepAngles)
{
    RotatePoints(object, record, keepAngles);
    for (Objex* child = object->firstChild; child; child = child->next)
        RotateTree(child, record, keepAngles);
}

Float3DRect Measured3DBounds(Objex* object)
{
    Float3DRect box = EmptyBounds3D();
    GetObject3DBounds(object, false, &box, false);
    return box;
}

// Turns an imported solid about the plan centre of its 3D bounds without
// touching its kept angle.
void TurnInPlace(Objex* object, float degrees)
{
    const Float3DRect box = Measured3DBounds(object);
    TransformRecord record;
    record.centre = {(box.floatLeft + box.floatRight) * 0.5f, 0.0f, (box.floatBack + box.floatFront) * 0.5f};
    record.angle = DegreesToRadians(degrees);
    RotateTree(object, &record, true);
}

template <typename Operation>
void ForEachSymbolSelected(Objex* first, Operation operation)
{
    for (Objex* symbol = first; symbol; symbol = symbol->next) {
        SelectObj(symbol, kSelect, 0);
        operation(symbol);
        SelectObj(symbol, kDeselect, 0);
    }
}
}  // namespace

// ---- 2D helpers ----

void Translate(float* x, float* y, float dx, float dy)
{
    if (x)
        *x += dx;
    if (y)
        *y += dy;
}

float GetTranslate(float a, float b) { return b - a; }

void Scale(float* x, float* y, float cx, float cy, float sx, float sy)
{
    if (x)
        *x = cx + (*x - cx) * sx;
    if (y)
        *y = cy + (*y - cy) * sy;
}

float GetScale(float oldValue, float newValue, float centre)
{
    if (oldValue == centre)
        return 1.0f;
    return (newValue - centre) / (oldValue - centre);
}

void Shear(float fromX, float fromY, float toX, float toY, float* x, float* y, float fixedX, float fixedY)
{
    if (!x || !y)
        return;
    const float dx = fromY == fixedY ? 0.0f : (*y - fixedY) / (fromY - fixedY) * (toX - fromX);
    const float dy = fromX == fixedX ? 0.0f : (*x - fixedX) / (fromX - fixedX) * (toY - fromY);
    *x += dx;
    *y += dy;
}

void Rotate(float* x, float* y, float cx, float cy, float angle)
{
    if (!x || !y)
        return;
    float radius = 0.0f;
    const float start = GetLineLengthAndAngle(cx, cy, *x, *y, &radius);
    float dx = 0.0f, dy = 0.0f;
    GetPointFromLengthAndAngle(start + angle, radius, &dx, &dy);
    *x = cx + dx;
    *y = cy + dy;
}

float GetRotate(float from, float to)
{
    const auto wrap = [](float v) {
        return static_cast<double>(v) > kPi ? static_cast<float>(static_cast<double>(v) - kTwoPi) : v;
    };
    return wrap(to) - wrap(from);
}

// ---- shared pieces ----

void RotatePointInPlane(Poinz* point, const PlaneAxes& axes, float c1, float c2, float angle)
{
    if (!point)
        return;
    RotateTangent(&point->inTangent, axes, angle);
    Rotate(&(point->position.*axes.first), &(point->position.*axes.second), c1, c2, angle);
    RotateTangent(&point->outTangent, axes, angle);
}

void ShearPointInPlane(Poinz* point, const PlaneAxes& axes, const Vector3& from, const Vector3& to,
                       const Vector3& fixed)
{
    if (!point)
        return;
    const float f1 = from.*axes.first, f2 = from.*axes.second;
    const float t1 = to.*axes.first, t2 = to.*axes.second;
    const float x1 = fixed.*axes.first, x2 = fixed.*axes.second;
    Vector3& p = point->position;
    const bool shearIn = HasPlaneComponent(point->inTangent, axes);
    const bool shearOut = HasPlaneComponent(point->outTangent, axes);
    float in1 = p.*axes.first + point->inTangent.*axes.first;
    float in2 = p.*axes.second + point->inTangent.*axes.second;
    float out1 = p.*axes.first + point->outTangent.*axes.first;
    float out2 = p.*axes.second + point->outTangent.*axes.second;
    if (shearIn)
        Shear(f1, f2, t1, t2, &in1, &in2, x1, x2);
    if (shearOut)
        Shear(f1, f2, t1, t2, &out1, &out2, x1, x2);
    Shear(f1, f2, t1, t2, &(p.*axes.first), &(p.*axes.second), x1, x2);
    if (shearIn) {
        point->inTangent.*axes.first = in1 - p.*axes.first;
        point->inTangent.*axes.second = in2 - p.*axes.second;
    }
    if (shearOut) {
        point->outTangent.*axes.first = out1 - p.*axes.first;
        point->outTangent.*axes.second = out2 - p.*axes.second;
    }
}

bool IsRoofOrRoofPanel(const Objex* object)
{
    return object && (object->type == kRoofObj || object->type == kRoofPanelObj);
}

bool IsRoofAttachmentWithData(const Objex* object)
{
    return object && (object->type == kSkylightObj || object->type == kDormerObj) && object->typeData;
}

Objex* SkylightSymbols(const Objex* skylight)
{
    if (!skylight || skylight->type != kSkylightObj || !skylight->typeData)
        return nullptr;
    return static_cast<const RoofAttachmentRecord*>(skylight->typeData)->symbolList;
}

void FinishObjectTransform(Objex* object, bool withLengths)
{
    RecomputeObjectBounds(object);
    SetTextureFaceUV(object);
    if (withLengths)
        SetObjectPointLengths(object);
    object->needsRender = 1;
}

// ---- object operations ----

void TranslateObjectPoints(Objex* object, const TransformRecord* record, bool everyPoint)
{
    if (!object || !record || !CurrentDocState())
        return;
    TranslatePoints(object, record, everyPoint);
}

void HostTranslateObject(Objex* object, const TransformRecord* record)
{
    TranslateObjectPoints(object, record, false);
}

void ScaleObjectPoints(Objex* object, const TransformRecord* record)
{
    if (!object || !record || !CurrentDocState())
        return;
    if (const auto axes = CurrentWorkingPlane()) {
        const float s1 = record->scale.*axes->first;
        const float s2 = record->scale.*axes->second;
        const float c1 = record->centre.*axes->first;
        const float c2 = record->centre.*axes->second;
        for (Poinz* point = object->firstPoint; point; point = point->next) {
            if (!Movable(point))
                continue;
            Scale(&(point->position.*axes->first), &(point->position.*axes->second), c1, c2, s1, s2);
            Scale(&(point->inTangent.*axes->first), &(point->inTangent.*axes->second), 0.0f, 0.0f, s1, s2);
            Scale(&(point->outTangent.*axes->first), &(point->outTangent.*axes->second), 0.0f, 0.0f, s1, s2);
        }
    }
}

void ScaleObject(Objex* object, const TransformRecord* record)
{
    if (!object || !record || !CurrentDocState())
        return;
    ScaleObjectPoints(object, record);
    FinishObjectTransform(object, true);
}

void ShearObject(Objex* object, const TransformRecord* record)
{
    if (!object || !record || !CurrentDocState())
        return;
    if (const auto axes = CurrentWorkingPlane()) {
        for (Poinz* point = object->firstPoint; point; point = point->next) {
            if (Movable(point))
                ShearPointInPlane(point, *axes, record->fromCorner, record->toCorner, record->centre);
        }
    }
    FinishObjectTransform(object, true);
}

void RotateObject(Objex* object, const TransformRecord* record)
{
    if (!object || !record || !CurrentDocState())
        return;
    RotatePoints(object, record, false);
}

void ScaleTheObject(Objex* object, const TransformRecord* record)
{
    if (!object || !record)
        return;
    ScaleObject(object, record);
    for (Objex* child = object->firstChild; child; child = child->next)
        ScaleTheObject(child, record);
}

void RotateTheObject(Objex* object, const TransformRecord* record)
{
    if (!object || !record || !CurrentDocState())
        return;
    RotateTree(object, record, false);
}

void SimpleRotateObject(Objex* object, const TransformRecord* record)
{
    if (!object || !record)
        return;
    const PlaneAxes plan{&Vector3::x, &Vector3::z};
    for (Poinz* point = object->firstPoint; point; point = point->next)
        RotatePointInPlane(point, plan, record->centre.x, record->centre.z, record->angle);
    if (IsMeshGroup(object))
        gConstructionHooks.RotateFacetList(object, record);
    RecomputeObjectBounds(object);
}

void RotateObjectInDegrees(Objex* object, float degrees)
{
    if (!object || !CurrentDocState())
        return;
    if (degrees != 0.0f) {
        const Float3DRect box = Measured3DBounds(object);
        TransformRecord record;
        record.centre = {(box.floatLeft + box.floatRight) * 0.5f, 0.0f, (box.floatBack + box.floatFront) * 0.5f};
        record.angle = static_cast<float>(static_cast<double>(degrees) * kPi / 180.0);
        RotateTheObject(object, &record);
    }
    gRenderHooks.ObjectChanged3D(object);
    UpdateObjectBounds(object);
}

void TranslateSkylightSymbols(Objex* firstSymbol, const TransformRecord* record)
{
    ForEachSymbolSelected(firstSymbol, [record](Objex* symbol) { TranslateObject(symbol, record); });
}

void RotateSkylightSymbols(Objex* firstSymbol, const TransformRecord* record)
{
    ForEachSymbolSelected(firstSymbol, [record](Objex* symbol) { RotateObject(symbol, record); });
}

void FlipSkylightSymbols(Objex* firstSymbol, bool aboutVerticalLine)
{
    ForEachSymbolSelected(firstSymbol, [aboutVerticalLine](Objex* symbol) { FlipObject(symbol, aboutVerticalLine); });
}

bool IsObjectAFgObject(Objex* object)
{
    if (!object)
        return false;
    if (object->type == kGroupObj)
        return object->firstChild && object->firstChild->type == kImportedSolidObj;
    if (object->type == kImportedSolidObj) {
        const Objex* root = GetRootObject(object);
        return !root || root->subtype != kCabinetGroup;
    }
    return false;
}

// Reading the size must not move the object: it is turned back and forth by
// its kept angle without adding to that angle.
void GetForgewellSize(Objex* object, float* width, float* height, float* depth)
{
    if (!object || !CurrentDocState() || !width || !height || !depth)
        return;
    const float kept = object->param5;
    if (kept > 0.0f)
        TurnInPlace(object, -kept);
    const Float3DRect box = Measured3DBounds(object);
    *width = box.floatRight - box.floatLeft;
    *height = box.floatBottom - box.floatTop;
    *depth = box.floatFront - box.floatBack;
    if (kept > 0.0f)
        TurnInPlace(object, kept);
    UpdateObjectBounds(object);
}

void ResizeForgewellObject(Objex* object, bool percent, float width, float height, float depth, bool changeWidth,
                           bool changeHeight, bool changeDepth)
{
    DocState* settings = CurrentDocState();
    if (!object || !settings)
        return;
    // Selected first, so that the turn back and the turn forward take the same
    // points.
    SelectObj(object, kSelect, 0);
    const float kept = object->param5;
    if (kept > 0.0f)
        TurnInPlace(object, -kept);

    const Float3DRect box = Measured3DBounds(object);
    const float current[3] = {
        ConvertScreenToWorld(box.floatRight - box.floatLeft, settings, false),
        ConvertScreenToWorld(box.floatBottom - box.floatTop, settings, false),
        ConvertScreenToWorld(box.floatFront - box.floatBack, settings, false),
    };
    const float wanted[3] = {width, height, depth};
    const bool change[3] = {changeWidth, changeHeight, changeDepth};
    float factor[3] = {1.0f, 1.0f, 1.0f};
    for (int i = 0; i < 3; ++i) {
        if (!change[i])
            continue;
        if (percent) {
            factor[i] = wanted[i] / 100.0f;
            // A dimension never becomes smaller than 1/16 of a world unit.
            if (current[i] * factor[i] < 0.0625f && current[i] != 0.0f)
                factor[i] = 0.0625f / current[i];
        } else if (current[i] != 0.0f) {
            factor[i] = wanted[i] / current[i];
        }
    }

    {
        // Only the two axes of the working plane scale: the plan for width and
        // depth, the front elevation for the height.
        const ScopedGlobal<int16_t> plane(settings->viewOrientation, changeWidth || changeDepth ? 2 : 1);
        TransformRecord record;
        record.scale = {factor[0], factor[1], factor[2]};
        record.centre = {(box.floatLeft + box.floatRight) * 0.5f, box.floatBottom,
                         (box.floatBack + box.floatFront) * 0.5f};
        ScaleTheObject(object, &record);
        UpdateObjectBounds(object);
    }
    if (kept > 0.0f)
        TurnInPlace(object, kept);
    gRenderHooks.ObjectChanged3D(object);
    UpdateObjectBounds(object);
}
