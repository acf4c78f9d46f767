#include "engine/model/terrain_elevation.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/plane_objects.h"
#include "engine/model/projection.h"
#include "engine/model/terrain_grid.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr float kNoHeight = -10000.0f;
constexpr float kFollowStart = 10000.0f;
constexpr float kPathAboveGround = 6.0f;
constexpr float kPropertyLineAboveLot = 3.0f;
constexpr float kSlopeReach = 1000.0f;
constexpr double kPi = 3.14159265358979323846;

// Surface codes (the types of the objects that made the surfaces).
constexpr int16_t kWallCapSurface = 10;
constexpr int16_t kPropertyLineSurface = 21;
constexpr int16_t kWallSegmentPlaneKind = 126;

bool IsOneOf(int value, std::initializer_list<int> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Surfaces that keep their heights on terrain-following ground.
bool KeepsHeightOnTerrain(int16_t code)
{
    return IsOneOf(code, {kImportedSolidObj, kEdgingObj, kCabinetPieceObj});
}

// Surfaces that lie on the ground, a little above it.
bool LiesOnTerrain(int16_t code)
{
    return IsOneOf(code, {kPathwayObj, 23, kFillObj, kGroundFillObj});
}

// An accessory hangs below its segment's base by the fourth value after the
// record's two segment points, taken as it is.
float AccessoryLiftOffset(const Objex* accessory)
{
    return static_cast<const AttachmentRecord*>(accessory->typeData)->height;
}

float CWS(float value, const DocState* settings)
{
    return ConvertWorldToScreen(value, settings, false);
}

// The grid walked as the lookup walks it: cell starts along one axis are
// origin + i x spacing in float, so they never decrease with i and the cells
// that hold a coordinate form one run of indices. The first index of that run
// is found from the quotient and put right by the float test itself, instead
// of a walk from index 0.
struct GridAxis {
    float origin;
    float spacing;
    int32_t last;  // highest index walked

    float Start(int32_t i) const { return origin + static_cast<float>(i) * spacing; }
    bool Holds(int32_t i, float value) const
    {
        const float start = Start(i);
        return start <= value && value <= start + spacing;
    }
    // Whether the cell of index i ends at or beyond the value: false up to the
    // first index that can hold it, true from there on.
    bool Reaches(int32_t i, float value) const { return value <= Start(i) + spacing; }
    // The first index that holds the value, or -1.
    int32_t FirstHolding(float value) const
    {
        if (last < 0 || !(spacing > 0.0f) || !std::isfinite(value))
            return -1;
        const double quotient = std::floor((double(value) - double(origin)) / double(spacing));
        int32_t i = quotient <= 0.0 ? 0 : quotient >= double(last) ? last : static_cast<int32_t>(quotient);
        while (i > 0 && Reaches(i - 1, value))
            --i;
        while (i <= last && !Reaches(i, value))
            ++i;
        return i <= last && Holds(i, value) ? i : -1;
    }
};

// The column starts north and south of the lot grow by adding the spacing
// step after step, so they drift from origin + i x spacing. They are kept in a
// table, made again only when the grid's origin, spacing or size changes,
// and searched like GridAxis: from the quotient, put right by the float test.
class SteppedAxis {
public:
    const SteppedAxis& For(float origin, float spacing, int32_t last)
    {
        if (origin == origin_ && spacing == spacing_ && last == last_ && !starts_.empty())
            return *this;
        origin_ = origin;
        spacing_ = spacing;
        last_ = last;
        starts_.clear();
        if (last < 0 || !(spacing > 0.0f) || !std::isfinite(origin))
            return *this;
        starts_.resize(static_cast<std::size_t>(last) + 2);
        float start = origin;
        for (float& value : starts_) {
            value = start;
            start += spacing;
        }
        return *this;
    }

    // The first index whose cell [start, start + spacing] holds the value, or -1.
    int32_t FirstHolding(float value) const
    {
        if (starts_.empty() || !std::isfinite(value))
            return -1;
        // A cell reaches the value when its end, the next start, is at or
        // beyond it: false up to the first index that can hold it, true after.
        const auto reaches = [this, value](int32_t i) { return value <= starts_[i + 1]; };
        const double quotient = std::floor((double(value) - double(origin_)) / double(spacing_));
        int32_t i = quotient <= 0.0 ? 0 : quotient >= double(last_) ? last_ : static_cast<int32_t>(quotient);
        while (i > 0 && reaches(i - 1))
            --i;
        while (i <= last_ && !reaches(i))
            ++i;
        return i <= last_ && starts_[i] <= value ? i : -1;
    }

private:
    float origin_ = 0.0f;
    float spacing_ = 0.0f;
    int32_t last_ = -1;
    std::vector<float> starts_;  // last + 2 starts: the end of the last cell too
};

const SteppedAxis& SteppedColumns(float origin, float spacing, int32_t last)
{
    static SteppedAxis columns;
    return columns.For(origin, spacing, last);
}

float GridHeight(int32_t row, int32_t column)
{
    return gTopographyGrid[static_cast<int64_t>(row) * (gTopoColumnCnt + 1) + column];
}

float BilinearHeight(int32_t r, int32_t c, float u, float v)
{
    const float a = GridHeight(r, c);
    const float b = GridHeight(r, c + 1);
    const float d = GridHeight(r + 1, c);
    const float e = GridHeight(r + 1, c + 1);
    const float h1 = ((e - b) * v + b - ((d - a) * v + a)) * u + ((d - a) * v + a);
    const float h2 = ((d + (e - d) * u) - ((b - a) * u + a)) * v + ((b - a) * u + a);
    return (h1 + h2) * 0.5f;
}

// The raw grid value at the point, kNoHeight when there is none.
float LookUpGrid(float x, float z, const DocState* settings)
{
    const FloatRect& lot = settings->lotBounds;
    const float top = lot.floatTop;
    const float left = lot.floatLeft;
    const float bottom = lot.floatBottom;
    const float right = lot.floatRight;
    const float s = settings->terrainGridSpacing;
    const int32_t rows = gTopoRowCnt;
    const int32_t cols = gTopoColumnCnt;
    const GridAxis across{left, s, cols};
    const GridAxis down{top, s, rows};

    if (z < top || z > bottom) {
        // North or south of the lot: the second grid row of the column.
        if (!(left < x && x < right) || rows < 1)
            return kNoHeight;
        const int32_t c = SteppedColumns(left, s, cols).FirstHolding(x);
        return c >= 0 ? GridHeight(1, c) : kNoHeight;
    }
    if (x < left || x > right) {
        // East or west of the lot: the second grid column of the row.
        if (!(top < z && z < bottom) || cols < 1)
            return kNoHeight;
        const int32_t r = down.FirstHolding(z);
        return r >= 0 ? GridHeight(r, 1) : kNoHeight;
    }

    // Inside the lot. The first cell in row-major order that holds the point:
    // its column is the first column that holds x, whatever the row.
    const int32_t c = across.FirstHolding(x);
    const int32_t firstRow = down.FirstHolding(z);
    if (c < 0 || firstRow < 0)
        return kNoHeight;
    float value = kNoHeight;
    for (int32_t r = firstRow; r <= rows && down.Holds(r, z); ++r) {
        if (c < cols && r < rows)
            return BilinearHeight(r, c, (x - across.Start(c)) / s, (z - down.Start(r)) / s);
        // The strip beyond the last whole spacing: the highest value met.
        value = std::max(value, GridHeight(r, c));
    }
    return value;
}

}  // namespace

float GetTopoElevationAtGridPt(float x, float z)
{
    if (!TopoInUse())
        return 0.0f;
    if (!gCurDocument)
        return -0.0f;
    const DocState* settings = gCurDocument->itsDocState;
    if (!settings)
        return 0.0f;
    const float value = LookUpGrid(x, z, settings);
    if (value == kNoHeight)
        return -0.0f;
    return -value;
}

Objex* FindLotSlopeObject()
{
    if (!gCurDocument)
        return nullptr;
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
        for (Objex* object = layer->firstObject; object; object = object->next) {
            if (object->type == kLotSlopeArrowObj && object->firstPoint && object->firstPoint->next)
                return object;
        }
    }
    return nullptr;
}

void SetPropertyLineElevation(PlaneObject* plane)
{
    if (!plane || !gCurDocument || !gCurDocument->itsDocState)
        return;
    const Objex* slope = FindLotSlopeObject();
    float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
    if (slope) {
        const Vector3& p1 = slope->firstPoint->position;
        const Vector3& p2 = slope->firstPoint->next->position;
        float length = 0.0f;
        const float angle = GetLineLengthAndAngle(p1.x, p1.z, p2.x, p2.z, &length);
        float ax = 0.0f, az = 0.0f, bx = 0.0f, bz = 0.0f;
        GetPointFromLengthAndAngle(angle, kSlopeReach, &ax, &az);
        GetPointFromLengthAndAngle(static_cast<float>(angle + kPi / 2.0), kSlopeReach, &bx, &bz);
        const double radians = slope->firstPoint->startHeight * (kPi / 180.0);
        const float rise = static_cast<float>(-kSlopeReach * std::tan(radians));
        CalcParametric(p1.x, p1.z, 0.0f, p1.x + ax, p1.z + az, rise, p1.x + bx, p1.z + bz, 0.0f, &a, &b, &c, &d);
    }
    for (Plane* polygon = plane->firstPlane; polygon; polygon = polygon->next) {
        for (int32_t i = 0; polygon->vertices && i < polygon->vertexCount; ++i) {
            PlaneVertex& vertex = polygon->vertices[i];
            if (!slope) {
                vertex.y = -kPropertyLineAboveLot;
                continue;
            }
            const float h = ComputePointOnPlane(vertex.x, vertex.z, a, b, c, d);
            if (h > -10000.0f && h < 10000.0f)
                vertex.y = -(h + kPropertyLineAboveLot);
        }
    }
}

namespace {

template <typename Visit>
void ForEachVertex(PlaneObject* plane, Visit visit)
{
    for (Plane* polygon = plane->firstPlane; polygon; polygon = polygon->next) {
        for (int32_t i = 0; polygon->vertices && i < polygon->vertexCount; ++i)
            visit(polygon->vertices[i]);
    }
}

}  // namespace

float HostPlaneObjectLift(const PlaneObject* plane, const Objex* root, const DocState* settings)
{
    const Objex* actual = plane->actualObject;
    if (root->type == kWallObj) {
        if (actual && actual->type == kAccessoryObj && actual->typeData)
            return CWS(plane->baseElevation, settings) - AccessoryLiftOffset(actual);
        if (plane->planeKind == kWallSegmentPlaneKind && plane->surfaceCode == kWallCapSurface)
            return CWS(plane->baseElevation + root->baseElevation, settings);
        return CWS(plane->baseElevation, settings);
    }
    float lift = CWS(root->baseElevation, settings);
    if (root->type != kGroupObj || !actual)
        return lift;
    if (root->subtype == kElevatedPieceGroup) {
        if (IsOneOf(actual->type, {kFloorObj, 47, kSkirtingObj, 135, kCustomAttachmentPieceObj, kElevatedPieceObj}) ||
            (actual->type == kSolidObj && IsOneOf(actual->subtype, {170, 173, 174, 175, 176})))
            lift += CWS(actual->baseElevation, settings);
        else if (actual->type == kExcavationObj)
            lift = CWS(actual->baseElevation, settings);
    } else if (root->subtype == kCeilingGroup && actual->sourceObject) {
        lift += CWS(static_cast<const Objex*>(actual->sourceObject)->baseElevation, settings);
    }
    return lift;
}

constinit Replaceable<float(const PlaneObject*, const Objex*, const DocState*)> PlaneObjectLift(
    &HostPlaneObjectLift);

void ElevatePlaneObject(PlaneObject* plane, Objex* object)
{
    if (!gCurDocument || !plane || !object)
        return;
    const DocState* settings = gCurDocument->itsDocState;
    Objex* root = GetRootObject(object);
    if (!settings || !root)
        return;
    if (plane->surfaceCode == kPropertyLineSurface) {
        SetPropertyLineElevation(plane);
        return;
    }
    const int16_t code = plane->surfaceCode;
    if (!root->followsTerrain) {
        const float lift = PlaneObjectLift(plane, root, settings);
        ForEachVertex(plane, [lift](PlaneVertex& vertex) { vertex.y -= lift; });
        return;
    }
    if (KeepsHeightOnTerrain(code))
        return;
    float ground = kFollowStart;
    if (LiesOnTerrain(code)) {
        ForEachVertex(plane, [&ground](PlaneVertex& vertex) {
            ground = GetTopoElevationAtGridPt(vertex.x, vertex.z);
            vertex.y = ground - kPathAboveGround;
        });
        return;
    }
    // The surface stands as a whole on the highest ground under it.
    ForEachVertex(plane, [&ground](PlaneVertex& vertex) {
        ground = std::min(ground, GetTopoElevationAtGridPt(vertex.x, vertex.z));
    });
    ForEachVertex(plane, [ground](PlaneVertex& vertex) { vertex.y += ground; });
}

void ElevateObject(Objex* object)
{
    Objex* root = GetRootObject(object);
    if (!root || !gCurDocument || !gCurDocument->itsDocState)
        return;
    const DocState* settings = gCurDocument->itsDocState;
    if (!root->followsTerrain) {
        const float lift = CWS(root->baseElevation, settings);
        for (Poinz* point = object->firstPoint; point; point = point->next)
            point->position.y -= lift;
        return;
    }
    if (root->type == kPathwayObj || root->type == 23) {
        for (Poinz* point = object->firstPoint; point; point = point->next)
            point->position.y = GetTopoElevationAtGridPt(point->position.x, point->position.z);
        return;
    }
    if (root->type == kEdgingObj) {
        const Poinz* first = object->firstPoint;
        if (!first)
            return;
        const float offset = first->position.y - GetTopoElevationAtGridPt(first->position.x, first->position.z);
        for (Poinz* point = object->firstPoint; point; point = point->next)
            point->position.y -= offset;
        return;
    }
    float ground = kFollowStart;
    for (Poinz* point = object->firstPoint; point; point = point->next)
        ground = std::min(ground, GetTopoElevationAtGridPt(point->position.x, point->position.z));
    for (Poinz* point = object->firstPoint; point; point = point->next)
        point->position.y = ground;
}
