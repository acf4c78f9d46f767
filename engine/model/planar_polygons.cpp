#include "engine/model/planar_polygons.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/plan_display.h"
#include "engine/model/projection.h"
#include "engine/model/splines.h"
#include "engine/model/view_state.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <malloc.h>

namespace {
constexpr int32_t kRecordSize = static_cast<int32_t>(sizeof(PlaneVertex));
static_assert(offsetof(PlaneVertex, u) - offsetof(PlaneVertex, hiddenEdge) >= sizeof(int32_t),
              "StorePoint keeps its 32-bit value where the flag is");

// Grows the block by one record; the new record is zeroed. Null array on failure.
// The block grows in doubling steps, so a ring of n points is not copied n times.
PlaneVertex* GrowByOne(PlaneVertex** array, int32_t* byteLength)
{
    if (*byteLength < 0 || *byteLength % kRecordSize != 0 || *byteLength > INT32_MAX - kRecordSize)
        return nullptr;
    const size_t newSize = static_cast<size_t>(*byteLength) + kRecordSize;
    if (malloc_usable_size(*array) < newSize) {
        void* grown = std::realloc(*array, std::max(newSize, 2 * static_cast<size_t>(*byteLength)));
        if (!grown) {
            std::free(*array);
            *array = nullptr;
            return nullptr;
        }
        *array = static_cast<PlaneVertex*>(grown);
    }
    PlaneVertex* record = *array + *byteLength / kRecordSize;
    std::memset(static_cast<void*>(record), 0, sizeof *record);
    *byteLength += kRecordSize;
    return record;
}

bool HaveSettings() { return gCurDocument && gCurDocument->itsDocState; }

template <typename Step>
PlaneVertex* BuildPolygon(const Poinz* first, int32_t* count, Step walk)
{
    if (!first || !count || *count <= 2)
        return nullptr;
    const int32_t n = *count;
    *count = 0;
    // Room for one vertex per point: a ring without curves never grows.
    PlaneVertex* array = static_cast<PlaneVertex*>(std::calloc(static_cast<size_t>(n), sizeof(PlaneVertex)));
    if (!array)
        return nullptr;
    int32_t byteLength = 0;
    const Poinz* start = walk(first, n, &array, &byteLength, count);
    if (array) {
        int32_t added = 0;
        AppendObjectSegment(&array, start, first, &byteLength, &added);
        *count += added;
    }
    return array;
}
}  // namespace

uint8_t StorePolyPoint(PlaneVertex** array, float x, float y, float z, int32_t* byteLength, int16_t flag,
                       float u, float v)
{
    if (!array || !*array || !byteLength)
        return 0;
    PlaneVertex* record = GrowByOne(array, byteLength);
    if (!record)
        return 0;
    record->x = x;
    record->y = y;
    record->z = z;
    record->hiddenEdge = flag;
    record->u = u;
    record->v = v;
    return 1;
}

uint8_t gRenderingTopSegment = 0;

constinit Replaceable<float(float)> TopSurfaceTextureU(&HostTopSurfaceTextureU);

float HostTopSurfaceTextureU(float u) { return u; }

void AppendObjectSegment(PlaneVertex** array, const Poinz* p1, const Poinz* p2, int32_t* byteLength,
                         int32_t* added)
{
    if (!array || !p1 || !p2 || !byteLength || !added || !HaveSettings())
        return;
    *added = 0;
    if (gRealTimeDraw || IsStraightSegment(p1, p2)) {
        const float u = gRenderingTopSegment ? TopSurfaceTextureU(p1->textureU) : p1->textureU;
        *added = StorePolyPoint(array, p1->position.x, p1->position.y, p1->position.z, byteLength, 0, u,
                                p1->textureV);
        return;
    }
    const Objex* owner = p1->owner;
    if (!owner)
        return;
    const FloatRect& frame = owner->uvFrame;
    float width = frame.floatRight - frame.floatLeft;
    float height = frame.floatBottom - frame.floatTop;
    if (width == 0.0f)
        width = 1.0f;
    if (height == 0.0f)
        height = 1.0f;

    const float step = CurveStep();
    float ax, bx, cx, dx, ay, by, cy, dy, az, bz, cz, dz;
    SetupSpline(p1->position.x, p1->outTangent.x, p2->position.x, p2->inTangent.x, &ax, &bx, &cx, &dx);
    SetupSpline(p1->position.y, p1->outTangent.y, p2->position.y, p2->inTangent.y, &ay, &by, &cy, &dy);
    SetupSpline(p1->position.z, p1->outTangent.z, p2->position.z, p2->inTangent.z, &az, &bz, &cz, &dz);
    const double last = 1.01 - static_cast<double>(step);
    float u = 0.0f, v = 0.0f;
    for (float t = 0.0f; static_cast<double>(t) <= last && *array; t += step) {
        const float t2 = t * t;
        const float t3 = t * t2;
        const float x = GetSplineCoord(ax, bx, cx, dx, t, t2, t3);
        const float y = GetSplineCoord(ay, by, cy, dy, t, t2, t3);
        const float z = GetSplineCoord(az, bz, cz, dz, t, t2, t3);
        switch (owner->uvPlane) {
        case 1:
            u = (x - frame.floatLeft) / width;
            v = (y - frame.floatTop) / height;
            break;
        case 2:
            u = (x - frame.floatLeft) / width;
            v = (z - frame.floatTop) / height;
            break;
        case 3:
            u = (z - frame.floatLeft) / width;
            v = (y - frame.floatTop) / height;
            break;
        default:
            break;  // keep the previous coordinates
        }
        *added += StorePolyPoint(array, x, y, z, byteLength, 0, u, v);
    }
}

PlaneVertex* CreatePlanarPolygon(const Poinz* first, int32_t* count)
{
    return BuildPolygon(first, count,
                        [](const Poinz* point, int32_t n, PlaneVertex** array, int32_t* byteLength, int32_t* total) {
                            for (int32_t i = 0; i < n - 1 && point->next && *array; ++i) {
                                int32_t added = 0;
                                AppendObjectSegment(array, point, point->next, byteLength, &added);
                                *total += added;
                                point = point->next;
                            }
                            return point;
                        });
}

PlaneVertex* CreatePlanarPolygonReverseOrder(const Poinz* first, int32_t* count)
{
    if (!first || !count || *count <= 2)
        return nullptr;
    // The backward walk starts at the chain's last point.
    const Poinz* last = first;
    for (int32_t i = 0; i < *count - 1 && last->next; ++i)
        last = last->next;
    return BuildPolygon(last, count,
                        [](const Poinz* point, int32_t n, PlaneVertex** array, int32_t* byteLength, int32_t* total) {
                            for (int32_t i = 0; i < n - 1 && point->prev && *array; ++i) {
                                int32_t added = 0;
                                AppendObjectSegment(array, point, point->prev, byteLength, &added);
                                *total += added;
                                point = point->prev;
                            }
                            return point;
                        });
}

void DeletePlanarPolygon(PlaneVertex* array) { std::free(array); }

uint8_t StorePoint(PlaneVertex** array, float x, float y, float z, int32_t* byteLength, uint8_t project,
                   int32_t value)
{
    if (!array || !*array || !byteLength)
        return 0;
    if (project) {
        ConversionToIsometric(&x, &y, &z, gCosXAngle, gSinXAngle, gCosYAngle, gSinYAngle, gGlobalXOffset,
                              gGlobalYOffset, gGlobalZOffset, 1);
        if (gPerspective)
            AddPerspective(&x, &y, &z, gViewDistance, 0.0f, 0.0f, 0.0f);
    }
    PlaneVertex* record = GrowByOne(array, byteLength);
    if (!record)
        return 0;
    record->x = x;
    record->y = y;
    record->z = z;
    std::memcpy(reinterpret_cast<unsigned char*>(record) + offsetof(PlaneVertex, hiddenEdge), &value,
                sizeof value);
    return 1;
}

int16_t DetermineWorkingPlane(const PlaneVertex* vertices, int32_t count)
{
    if (!vertices || count < 1)
        return 1;
    float minX = vertices[0].x, maxX = minX, minY = vertices[0].y, maxY = minY, minZ = vertices[0].z, maxZ = minZ;
    for (int32_t i = 1; i < count; ++i) {
        minX = std::min(minX, vertices[i].x);
        maxX = std::max(maxX, vertices[i].x);
        minY = std::min(minY, vertices[i].y);
        maxY = std::max(maxY, vertices[i].y);
        minZ = std::min(minZ, vertices[i].z);
        maxZ = std::max(maxZ, vertices[i].z);
    }
    const float x = maxX - minX, y = maxY - minY, z = maxZ - minZ;
    if (y <= x && y <= z)
        return 2;
    if (z <= x && z <= y)
        return 1;
    return 3;
}
