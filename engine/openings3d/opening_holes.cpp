#include "engine/openings3d/opening_holes.h"

#include "engine/construct3d/plane_records.h"
#include "engine/construct3d/scene_list.h"
#include "engine/construct3d/triangulation.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/duplicating.h"
#include "engine/model/deleting.h"
#include "engine/model/groups_floors.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/globals.h"
#include "engine/model/bounds.h"
#include "engine/model/selection.h"
#include "engine/model/transforms.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "engine/openings3d/opening_pieces.h"
#include "engine/openings3d/opening_trims.h"

#include <algorithm>
#include <cmath>
#include <optional>

constinit Replaceable<void(Plane*, float, float, const PlaneVertex*, AttachmentRecord*, int16_t, float, float, float)>
    CarveCustomOpening(&HostCarveCustomShape);

namespace {

constexpr float kDegree = 0.017453292f;

bool InRange(int16_t style, int16_t low, int16_t high) { return style >= low && style <= high; }

// Arch parameters: vertical scale and rise.
struct ArchShape {
    float s;
    float e;
};

ArchShape ArchOf(int16_t style, float w, float H)
{
    switch (style) {
    case 504:
    case 506: return {1.0f, H - w / 2.0f};
    case 505:
    case 507: return {0.5f, H - w / 4.0f};
    case 601: return {1.0f, 0.0f};
    case 602: return {0.5f, 0.0f};
    case 603: return {0.5f, H < w / 4.0f ? 1.0f : H - w / 4.0f};
    case 605:
    case 606: return {1.0f, H < w ? 1.0f : H - w};
    case 607:
    case 608: return {0.5f, H < w / 2.0f ? 1.0f : H - w / 2.0f};
    case 609:
    case 610: return {1.0f, 0.0f};
    case 624:
    case 625: return {0.5f, 0.0f};
    default: return {1.0f, H < w / 2.0f ? 1.0f : H - w / 2.0f};  // 604
    }
}

void ArchOutline(std::vector<HolePoint>& out, int16_t style, float w, float H)
{
    const float r = w / 2.0f + 1.0f;
    const ArchShape arch = ArchOf(style, w, H);
    const bool sides = style <= 507 || style >= 603;
    if (sides)
        out.push_back({r, -1.0f});
    for (int degrees = 180; degrees >= 100; degrees -= 10) {
        const float a = degrees * kDegree;
        out.push_back({r * std::fabs(std::cos(a)), arch.e + arch.s * r * std::sin(a)});
    }
    out.push_back({0.0f, arch.e + arch.s * r});
    for (int degrees = 80; degrees >= 0; degrees -= 10) {
        const float a = degrees * kDegree;
        out.push_back({-r * std::fabs(std::cos(a)), arch.e + arch.s * r * std::sin(a)});
    }
    if (sides)
        out.push_back({-r, -1.0f});
}

void QtrArchOutline(std::vector<HolePoint>& out, int16_t style, float w, float H)
{
    const float g = w + 1.0f;
    const float r = w / 2.0f + 1.0f;
    const ArchShape arch = ArchOf(style, w, H);
    if (InRange(style, 605, 608))
        out.push_back({r, -1.0f});
    for (int degrees = 180; degrees >= 100; degrees -= 10) {
        const float a = degrees * kDegree;
        out.push_back({g * std::fabs(std::cos(a)) - r, arch.e + arch.s * g * std::sin(a)});
    }
    out.push_back({-r, arch.e + arch.s * g});
    out.push_back({-r, 0.0f});
}

void CircleOutline(std::vector<HolePoint>& out, float w)
{
    const float r = w / 2.0f;
    auto quarter = [&](int from, float signA, float signH) {
        for (int degrees = from, i = 0; i < 9; ++i, degrees -= 10) {
            const float a = degrees * kDegree;
            out.push_back({signA * r * std::fabs(std::cos(a)), r + signH * r * std::fabs(std::sin(a))});
        }
    };
    quarter(180, 1.0f, 1.0f);
    quarter(90, -1.0f, 1.0f);
    quarter(360, -1.0f, -1.0f);
    quarter(270, 1.0f, -1.0f);
}

float OrOne(float value) { return value == 0.0f ? 1.0f : value; }

// Direction flag of the outline: which way a positive a runs.
int16_t DirectionFlag(Carver carver, const AttachmentRecord& record, int16_t side)
{
    if (carver == &CarveRectangle)
        return 0;
    if (carver == &CarvePentagon || carver == &CarveOctagon || carver == &CarveCircle)
        return side;
    return record.flipped ? static_cast<int16_t>(side == 0 ? 1 : 0) : side;
}

bool FlipsUpsideDown(Carver carver)
{
    return carver == &CarveArch || carver == &CarveQtrArch || carver == &CarveChipCorner ||
           carver == &CarveTriangleCorner || carver == &CarvePentagon || carver == &CarveParallelogram;
}

// The hole plane object every carver starts from: base elevation of the
// record's segment.
void CarveOutline(Carver carver, Plane* face, float direction, float length, const PlaneVertex* origin,
                  AttachmentRecord* record, int16_t side, float offset, float floorDepth)
{
    if (!face || !origin || !record || !gCurPlaneObject)
        return;
    const std::vector<HolePoint> outline = OpeningHoleOutline(record->style, record->width, record->height);
    if (outline.empty())
        return;
    PlaneObject* hole = CreateHole(*record);
    if (!hole)
        return;
    float middle = offset + record->startDistance;
    if (side == 1)
        middle = length - middle;
    float dx = 0.0f, dz = 0.0f;
    GetPointFromLengthAndAngle(direction, middle, &dx, &dz);
    const float centreX = origin->x + dx;
    const float centreZ = origin->z + dz;

    const int16_t flag = DirectionFlag(carver, *record, side);
    const float lift = floorDepth + record->elevation;
    std::vector<PlaneVertex> vertices;
    vertices.reserve(outline.size());
    for (const HolePoint& p : outline) {
        GetPointFromLengthAndAngle(direction, flag == 0 ? middle - p.a : middle + p.a, &dx, &dz);
        vertices.push_back({origin->x + dx, origin->y - (lift + p.h), origin->z + dz, 0, 1.0f, 1.0f});
    }
    const auto count = static_cast<int32_t>(vertices.size());
    AppendPlane(CopyPlaneVertices(vertices.data(), count), count, face->normal.x, face->normal.y, face->normal.z,
                hole);
    if (!hole->firstPlane) {
        DeletePlaneObject(hole);
        return;
    }
    if (record->swingCode == 1 && FlipsUpsideDown(carver))
        FlipPlane(hole->firstPlane, false);
    HangHole(hole);
    BuildGenericMaskObject(record, hole->firstPlane->vertices, hole->firstPlane->vertexCount, direction,
                           floorDepth, centreX, centreZ, side);
}

}  // namespace

PlaneObject* CreateHole(const AttachmentRecord& record)
{
    PlaneObject* hole = CreatePlaneObject();
    if (hole && record.startPoint)
        hole->baseElevation = record.startPoint->segmentBaseElevation;
    return hole;
}

void HangHole(PlaneObject* hole)
{
    hole->surfaceCode = kWallHoleCode;
    hole->ownerObject = gBase2DObject;
    hole->baseObject = gBase2DObject;
    hole->actualObject = gBase2DObject;
    AppendPlaneObjectChild(hole, gCurPlaneObject);
}

std::vector<HolePoint> OpeningHoleOutline(int16_t style, float w, float H)
{
    std::vector<HolePoint> out;
    const float r = w / 2.0f;
    if (InRange(style, 500, 503) || InRange(style, 508, 511) || style == 600) {
        const float q = r + 1.0f;
        out = {{q, -1.0f}, {q, H}, {-q, H}, {-q, -1.0f}};
    } else if (InRange(style, 504, 507) || InRange(style, 601, 604)) {
        ArchOutline(out, style, w, H);
    } else if (InRange(style, 605, 610) || style == 624 || style == 625) {
        QtrArchOutline(out, style, w, H);
    } else if (style == 611 || style == 612) {
        const float k = OrOne(w / 2.0f);
        const float top = H < k ? k + 1.0f : H;
        out = {{r, 0.0f}, {r, top - k}, {r - k, top}, {-r, top}, {-r, 0.0f}};
    } else if (style == 613) {
        const float k = OrOne(w / 4.0f);
        const float top = H < k ? k + 1.0f : H;
        out = {{r, 0.0f}, {r, top - k}, {r - k, top}, {-r + k, top}, {-r, top - k}, {-r, 0.0f}};
    } else if (style == 614 || style == 615) {
        const float top = H < w ? w + 1.0f : H;
        out = {{r, 0.0f}, {r, top - w}, {-r, top}, {-r, 0.0f}};
    } else if (style == 616 || style == 617) {
        out = {{r, 0.0f}, {-r, w}, {-r, 0.0f}};
    } else if (style == 619) {
        const float top = H < r ? r + 1.0f : H;
        out = {{r, 0.0f}, {r, top - r}, {0.0f, top}, {-r, top - r}, {-r, 0.0f}};
    } else if (style == 618) {
        out = {{r, 0.0f}, {0.0f, r}, {-r, 0.0f}};
    } else if (style == 620 || style == 621) {
        const float t = OrOne(w / 4.0f);
        out = {{r, 0.0f}, {r - t, w}, {-r, w}, {-r + t, 0.0f}};
    } else if (style == 622) {
        const float k = OrOne(0.3f * w);
        out = {{r - k, 0.0f}, {r, k}, {r, w - k}, {r - k, w}, {-r + k, w}, {-r, w - k}, {-r, k}, {-r + k, 0.0f}};
    } else if (style == 623) {
        CircleOutline(out, w);
    }
    return out;
}

Carver CarverForStyle(int16_t style)
{
    if (InRange(style, 500, 503) || InRange(style, 508, 511) || style == 600)
        return &CarveRectangle;
    if (InRange(style, 504, 507) || InRange(style, 601, 604))
        return &CarveArch;
    if (InRange(style, 605, 610) || style == 624 || style == 625)
        return &CarveQtrArch;
    if (InRange(style, 611, 613))
        return &CarveChipCorner;
    if (InRange(style, 614, 617))
        return &CarveTriangleCorner;
    if (style == 618 || style == 619)
        return &CarvePentagon;
    if (style == 620 || style == 621)
        return &CarveParallelogram;
    if (style == 622)
        return &CarveOctagon;
    if (style == 623)
        return &CarveCircle;
    if (style == kCustomDoorStyle || style == kCustomWindowStyle)
        return &CarveCustomShape;
    return nullptr;
}

#define DEFINE_CARVER(name)                                                                                        \
    void name(Plane* face, float direction, float length, const PlaneVertex* origin, AttachmentRecord* record,     \
              int16_t side, float offset, float, float floorDepth)                                                 \
    {                                                                                                              \
        CarveOutline(&name, face, direction, length, origin, record, side, offset, floorDepth);                    \
    }

DEFINE_CARVER(CarveRectangle)
DEFINE_CARVER(CarveArch)
DEFINE_CARVER(CarveQtrArch)
DEFINE_CARVER(CarveChipCorner)
DEFINE_CARVER(CarveTriangleCorner)
DEFINE_CARVER(CarvePentagon)
DEFINE_CARVER(CarveParallelogram)
DEFINE_CARVER(CarveOctagon)
DEFINE_CARVER(CarveCircle)

#undef DEFINE_CARVER

void CarveCustomShape(Plane* face, float direction, float length, const PlaneVertex* origin,
                      AttachmentRecord* record, int16_t side, float offset, float baseHeight, float floorDepth)
{
    CarveCustomOpening(face, direction, length, origin, record, side, offset, baseHeight, floorDepth);
}

void HostCarveCustomShape(Plane* face, float, float, const PlaneVertex* origin, AttachmentRecord* record,
                          int16_t side, float, float, float floorDepth)
{
    DocState* settings = CurrentDocState();
    if (!face || !origin || !record || !gCurPlaneObject || !settings || !gCurDocument->itsLayers)
        return;
    Poinz* p = record->startPoint;
    Poinz* q = record->endPoint;
    if (!p || !q || !p->owner)
        return;
    float unused = 0.0f;
    const float angle = GetLineLengthAndAngle(p->position.x, p->position.z, q->position.x, q->position.z, &unused);
    float ox = 0.0f, oz = 0.0f;
    GetPointFromLengthAndAngle(angle, record->startDistance, &ox, &oz);
    ox += p->position.x;
    oz += p->position.z;
    const float half = WallThicknessInPlan(p->owner, settings) / 2.0f + 1.0f;
    const auto [w0, h0] = CustomOutlineSize(record->partLists[0]);
    const float lift = floorDepth + record->elevation;

    for (Objex* source = record->partLists[0]; source; source = source->next) {
        Objex* copy = DuplicateObject(source, nullptr, nullptr, FloatPoint{}, false, kDuplicateCommand);
        if (!copy)
            continue;
        {
            ScopedGlobal<int16_t> steps(settings->splineSteps, static_cast<int16_t>(settings->doorTrimDetail));
            ConvertObjectCurvesToPolygons(copy);
        }
        copy->parent = source;
        copy->layer = source->layer;
        SetObjectSelectFlags(copy, 1);
        if (w0 > 0.0f && h0 > 0.0f) {
            ScopedGlobal<int16_t> plane(settings->viewOrientation, int16_t{1});
            TransformRecord scale{};
            scale.scale = {record->width / w0, record->height / h0, 1.0f};
            ScaleObject(copy, &scale);
        }
        std::vector<PlaneVertex> vertices;
        for (const Poinz* point = copy->firstPoint; point; point = point->next) {
            float x = point->position.x;
            float z = point->position.z + (side == 0 ? half : -half);
            Rotate(&x, &z, 0.0f, 0.0f, angle);
            vertices.push_back({ox + x, point->position.y - lift, oz + z, 0, 1.0f, 1.0f});
        }
        DeleteObj(copy);
        PlaneObject* hole = CreateHole(*record);
        if (!hole)
            return;
        const auto count = static_cast<int32_t>(vertices.size());
        AppendPlane(CopyPlaneVertices(vertices.data(), count), count, face->normal.x, face->normal.y,
                    face->normal.z, hole);
        if (!hole->firstPlane) {
            DeletePlaneObject(hole);
            continue;
        }
        R3DTriangulatePlaneObject(hole);
        HangHole(hole);
    }
}

std::pair<float, float> CustomOutlineSize(Objex* first)
{
    Float3DRect box{32000.0f, 32000.0f, 32000.0f, -32000.0f, -32000.0f, -32000.0f};
    for (Objex* object = first; object; object = object->next)
        GetObject3DBounds(object, false, &box, false);
    return {std::fabs(box.floatRight - box.floatLeft), std::fabs(box.floatBottom - box.floatTop)};
}


void FlipPlane(Plane* polygon, bool horizontal)
{
    if (!polygon || !polygon->vertices)
        return;
    float low = 30000.0f, high = -30000.0f;
    auto value = [horizontal](PlaneVertex& v) -> float& { return horizontal ? v.x : v.y; };
    for (int32_t i = 0; i < polygon->vertexCount; ++i) {
        low = std::min(low, value(polygon->vertices[i]));
        high = std::max(high, value(polygon->vertices[i]));
    }
    const float middle = (low + high) / 2.0f;
    for (int32_t i = 0; i < polygon->vertexCount; ++i)
        value(polygon->vertices[i]) = 2.0f * middle - value(polygon->vertices[i]);
}
