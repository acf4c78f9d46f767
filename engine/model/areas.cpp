#include "engine/model/areas.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/planar_polygons.h"
#include "engine/model/units.h"

#include <cmath>
#include <memory>
#include <new>

namespace {
struct PlanVertex {
    float x;
    float z;
};

struct VertexArray {
    std::unique_ptr<PlanVertex[]> data;
    size_t size = 0;
};

// The positions of the listed points, at most pointCount of them; false when
// memory runs out.
bool PointVertices(const Objex* object, VertexArray* vertices)
{
    const int32_t count = object->pointCount > 0 ? object->pointCount : 0;
    vertices->data.reset(new (std::nothrow) PlanVertex[count > 0 ? count : 1]);
    if (!vertices->data)
        return false;
    for (const Poinz* point = object->firstPoint; point && vertices->size < static_cast<size_t>(count);
         point = point->next)
        vertices->data[vertices->size++] = {point->position.x, point->position.z};
    return true;
}

float SignedSum(const VertexArray& v)
{
    float sum = 0.0f;
    for (size_t i = 0; i < v.size; ++i) {
        const PlanVertex& a = v.data[i];
        const PlanVertex& b = v.data[(i + 1) % v.size];
        sum += a.x * b.z - a.z * b.x;
    }
    return sum;
}

// Plan units squared to square feet, or square metres in a metric document.
float AreaInUserUnits(const VertexArray& vertices, const DocState& settings)
{
    float area = std::fabs(SignedSum(vertices)) / 2.0f;
    if (!(area > 0.0f))
        return 0.0f;
    area = ConvertScreenToWorld(ConvertScreenToWorld(area, &settings, false), &settings, false);
    if (settings.unitSystem == 4)
        return ConvertInchesToMeters(ConvertInchesToMeters(area));
    return area / 144.0f;
}
}  // namespace

float ComputeObjectStraightArea(const Objex* object)
{
    const DocState* settings = CurrentDocState();
    if (!object || !settings)
        return 0.0f;
    VertexArray vertices;
    if (!PointVertices(object, &vertices))
        return 0.0f;
    return AreaInUserUnits(vertices, *settings);
}

float ComputeObjectCurvedArea(const Objex* object)
{
    const DocState* settings = CurrentDocState();
    if (!object || !settings)
        return 0.0f;
    int32_t count = object->pointCount;
    PlaneVertex* polygon = CreatePlanarPolygon(object->firstPoint, &count);
    if (!polygon)
        return 0.0f;
    float area = 0.0f;
    VertexArray vertices;
    if (count >= 3) {
        vertices.data.reset(new (std::nothrow) PlanVertex[count]);
        if (vertices.data) {
            for (int32_t i = 0; i < count; ++i)
                vertices.data[vertices.size++] = {polygon[i].x, polygon[i].z};
            area = AreaInUserUnits(vertices, *settings);
        }
    }
    DeletePlanarPolygon(polygon);
    return area;
}

float ComputeSquareFootage(const Layer* layer, int16_t type)
{
    if (!layer || !CurrentDocState())
        return 0.0f;
    float sum = 0.0f;
    for (const Objex* object = layer->firstObject; object; object = object->next) {
        if (object->type != type)
            continue;
        if (type == kWallObj) {
            if (object->subtype == kExteriorWallSubtype)
                sum += ComputeObjectStraightArea(object);
        } else if (type == kDeckObj) {
            sum += ComputeObjectStraightArea(object);
        } else {
            sum += ComputeObjectCurvedArea(object);
        }
    }
    return sum;
}

uint8_t IsObjectClockwise(const Objex* object)
{
    if (!object)
        return 0;
    VertexArray vertices;
    if (!PointVertices(object, &vertices))
        return 0;
    return SignedSum(vertices) >= 0.0f ? 1 : 0;
}

void AddObjectToSqFtDC(const Objex*) {}
void AddCurvedObjectToSqFtDC(const Objex*) {}
void SetupEstimatorList() {}
void DeleteEstimatorList() {}
void GetAttachmentInfo(const Objex*) {}
void GetWidthHeightString(const Objex*) {}
void GetWidthString(const Objex*) {}
float ComputePixelSqFt(const Objex*) { return 0.0f; }
float ComputeObjectSquareFootage(const Objex*) { return 0.0f; }
int32_t CreateAndAttachEstimatorEntry(const Objex*) { return 0; }
