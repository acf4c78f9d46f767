#include "engine/model/transforms.h"

#include "engine/model/bounds.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/shell_services.h"

namespace {
// Tangents are directions: they turn about the origin, and only when they exist.
void RotateTangent(Vector3* tangent, float angle)
{
    if (tangent->x != 0.0f || tangent->z != 0.0f)
        Rotate(&tangent->x, &tangent->z, 0.0f, 0.0f, angle);
}
}  // namespace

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

void SimpleRotateObject(Objex* object, const TransformRecord* record)
{
    if (!object || !record)
        return;
    for (Poinz* point = object->firstPoint; point; point = point->next) {
        RotateTangent(&point->inTangent, record->angle);
        Rotate(&point->position.x, &point->position.z, record->centre.x, record->centre.z, record->angle);
        RotateTangent(&point->outTangent, record->angle);
    }
    if (object->type == kGroupObj && object->subtype == kMeshGroup)
        Services().RotateFacetList(object, record);
    RecomputeObjectBounds(object);
}
