#include "engine/openings3d/roof_openings.h"

#include "engine/construct3d/plane_records.h"
#include "engine/construct3d/scene_list.h"
#include "engine/construct3d/skylights.h"
#include "engine/construct3d/triangulation.h"
#include "engine/model/areas.h"
#include "engine/model/deleting.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/model/parallel.h"
#include "engine/model/projection.h"
#include "engine/model/type_data.h"

#include <array>
#include <cstdlib>
#include <vector>

Replaceable<void(RoofAttachmentRecord*, PlaneVertex*, int32_t, int16_t, int16_t)> CreateRoofAttachmentTrimPlane(
    &HostCreateRoofAttachmentTrimPlane);

namespace {

constexpr RGBColor kWhite{65535, 65535, 65535};
// Heights of the trim around a roof opening: the frame stands 12.0 to 16.0
// above the roof, the lining reaches 2.0 below it.
constexpr float kFrameBase = 12.0f;
constexpr float kFrameTop = 16.0f;
constexpr float kLiningDrop = -2.0f;

RoofAttachmentRecord* RecordOf(const Objex* object)
{
    return object && (object->type == kSkylightObj || object->type == kDormerObj)
               ? static_cast<RoofAttachmentRecord*>(object->typeData)
               : nullptr;
}

struct TrimSet {
    int32_t* texture;
    ShortPoint* scale;
    RGBColor* color;
};

TrimSet SetOf(RoofAttachmentRecord& record, int16_t set)
{
    if (set == 1)
        return {&record.sideOneTextureID, &record.sideOneScale, &record.sideOneColor};
    return {&record.sideTwoTextureID, &record.sideTwoScale, &record.sideTwoColor};
}

// A point of a quad: the plan point with its height less the amount.
PlaneVertex Lifted(const Vector3& p, float amount) { return {p.x, p.y - amount, p.z, 0, 0.0f, 0.0f}; }

void Quad(RoofAttachmentRecord* record, const std::array<PlaneVertex, 4>& corners, int16_t set, int16_t upright)
{
    PlaneVertex* vertices = CopyPlaneVertices(corners.data(), 4);
    if (vertices)
        CreateRoofAttachmentTrimPlane(record, vertices, 4, set, upright);
}

std::vector<Vector3> OutlineOf(const Objex* object)
{
    std::vector<Vector3> points;
    for (const Poinz* p = object ? object->firstPoint : nullptr; p; p = p->next)
        points.push_back(p->position);
    return points;
}

// The roof plane the outer edge of a skylight's trim follows: on a four-point
// roof the face the skylight stands on, else the roof's first face; on a
// panel the panel's plane.
bool FacePlaneOf(const Objex& skylight, RoofPlane* plane)
{
    const Objex* host = skylight.parent;
    if (!host || !(host->type == kRoofObj ? FirstBuilt3DPiece(host) : host->typeData))
        return false;
    if (host->type == kRoofObj) {
        const Objex* face = FindSkylightOwnerPanel(&skylight, host);
        if (!face)
            face = FirstBuilt3DPiece(host);
        return RoofPlaneOf(face, plane);
    }
    if (host->type == kRoofPanelObj)
        return RoofPlaneOf(host, plane);
    return false;
}

// The frame (top) or lining (bottom) around one outline. The inner band
// follows the outline's own heights, the outer band and the cap or underside
// the roof plane.
void BuildSkylightTrim(Objex* skylight, Objex* outline, bool top)
{
    RoofAttachmentRecord* record = RecordOf(skylight);
    RoofPlane plane;
    if (!record || !outline || !CurrentDocState() || !FacePlaneOf(*skylight, &plane))
        return;
    const std::vector<Vector3> inner = OutlineOf(outline);
    if (inner.size() < 2)
        return;
    const int16_t side = IsObjectClockwise(outline) ? kParallelLeft : kParallelRight;
    Objex* offset = CreateParallelObject(outline, side, record->trimWidth, false);
    std::vector<Vector3> outer = OutlineOf(offset);
    if (offset)
        DeleteObj(offset);
    if (outer.size() < 2)
        return;
    const int16_t set = top ? 1 : 0;
    const float low = kFrameBase;
    const float high = top ? kFrameTop : kLiningDrop;
    const size_t n = inner.size();
    for (size_t i = 0; i < n; ++i) {
        const Vector3& p = inner[i];
        const Vector3& q = inner[(i + 1) % n];
        Quad(record, {Lifted(p, low), Lifted(q, low), Lifted(q, high), Lifted(p, high)}, set, 1);
    }
    for (Vector3& e : outer)
        e.y = plane.Y(e.x, e.z);
    const size_t m = outer.size();
    for (size_t k = 0; k < m; ++k) {
        const Vector3& e = outer[k];
        const Vector3& f = outer[(k + 1) % m];
        const Vector3& p = inner[k % n];
        const Vector3& q = inner[(k + 1) % n];
        Quad(record, {Lifted(e, low), Lifted(f, low), Lifted(f, high), Lifted(e, high)}, set, 1);
        Quad(record, {Lifted(e, high), Lifted(f, high), Lifted(q, high), Lifted(p, high)}, set, 0);
    }
}

// The frame pieces of a custom skylight (kind 61), in list order.
std::vector<Objex*> FramePieces(const RoofAttachmentRecord& record)
{
    std::vector<Objex*> pieces;
    for (Objex* piece = record.symbolList; piece; piece = piece->next)
        if (piece->type == kSkylightFramePieceObj)
            pieces.push_back(piece);
    return pieces;
}

void CarveSkylight(Objex* skylight, Plane* surface, int top)
{
    RoofAttachmentRecord* record = RecordOf(skylight);
    const int16_t topFlag = top == 1 ? 1 : 0;
    if (record->style == kCustomSkylight) {
        for (Objex* piece : FramePieces(*record)) {
            CarveRoofAttachment(piece, surface, topFlag, kSkylightHoleCode);
            if (topFlag)
                BuildTopCustomSkylightTrimPlanes(skylight, piece);
            else
                BuildBottomCustomSkylightTrimPlanes(skylight, piece);
        }
        return;
    }
    CarveRoofAttachment(skylight, surface, topFlag, kSkylightHoleCode);
    if (topFlag)
        BuildTopSkylightTrimPlanes(skylight);
    else
        BuildBottomSkylightTrimPlanes(skylight);
}

void CarveDormer(Objex* dormer, Plane* surface, int top)
{
    const int16_t topFlag = top == 1 ? 1 : 0;
    CarveRoofAttachment(dormer, surface, topFlag, kDormerHoleCode);
    if (!topFlag)
        BuildDormerCutoutTrimPlanes(dormer);
}

}  // namespace

void HostCreateRoofAttachmentTrimPlane(RoofAttachmentRecord* record, PlaneVertex* vertices, int32_t count,
                                       int16_t set, int16_t upright)
{
    Objex* owner = gCurPlaneObject ? gCurPlaneObject->ownerObject : nullptr;
    if (!record || !vertices || count <= 0 || !gBase2DObject || !owner) {
        std::free(vertices);
        return;
    }
    PlaneObject* object = CreatePlaneObject();
    if (!object) {
        std::free(vertices);
        return;
    }
    float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
    if (count >= 3)
        CalcParametric(vertices[0].x, vertices[0].y, vertices[0].z, vertices[1].x, vertices[1].y, vertices[1].z,
                       vertices[2].x, vertices[2].y, vertices[2].z, &a, &b, &c, &d);
    AppendPlane(vertices, count, a, b, c, object);
    if (!object->firstPlane) {
        DeletePlaneObject(object);
        return;
    }
    if (record->attachType == kSkylightObj) {
        const TrimSet source = SetOf(*record, set);
        for (PlaneMaterial* material : {&object->faceMaterial, &object->surfaceMaterial}) {
            material->textureID = *source.texture;
            material->textureScale = *source.scale;
            material->textureIDSource = source.texture;
            material->textureScaleSource = source.scale;
            material->colorSource = source.color;
        }
        object->faceColor = *source.color;
        object->surfaceColor = *source.color;
        object->surfaceCode = set == 1 ? (upright ? kSkylightTopBandCode : kSkylightTopCapCode)
                                       : (upright ? kSkylightBottomBandCode : kSkylightBottomCapCode);
    } else if (record->attachType == kDormerObj) {
        object->faceColor = kWhite;
        object->surfaceColor = kWhite;
        object->surfaceCode = kDormerBandCode;
    }
    AppendPlaneObject(object, owner);
    object->actualObject = record->host;
    if (record->host)
        object->actualType = record->host->type;
}

void BuildTopSkylightTrimPlanes(Objex* skylight) { BuildSkylightTrim(skylight, skylight, true); }
void BuildBottomSkylightTrimPlanes(Objex* skylight) { BuildSkylightTrim(skylight, skylight, false); }
void BuildTopCustomSkylightTrimPlanes(Objex* skylight, Objex* piece) { BuildSkylightTrim(skylight, piece, true); }
void BuildBottomCustomSkylightTrimPlanes(Objex* skylight, Objex* piece)
{
    BuildSkylightTrim(skylight, piece, false);
}

void BuildDormerCutoutTrimPlanes(Objex* dormer)
{
    RoofAttachmentRecord* record = RecordOf(dormer);
    const std::vector<Vector3> outline = OutlineOf(dormer);
    if (!record || outline.size() < 2 || !CurrentDocState())
        return;
    const size_t n = outline.size();
    for (size_t i = 0; i < n; ++i) {
        const Vector3& p = outline[i];
        const Vector3& q = outline[(i + 1) % n];
        Quad(record, {Lifted(p, 0.0f), Lifted(q, 0.0f), Lifted(q, kFrameBase), Lifted(p, kFrameBase)}, 0, 1);
    }
}

void CarveRoofAttachment(Objex* outline, Plane* surface, int16_t top, int16_t code)
{
    if (!outline || !surface || !CurrentDocState() || !gCurPlaneObject)
        return;
    PlaneObject* hole = CreatePlaneObject();
    if (!hole)
        return;
    hole->surfaceCode = code;
    hole->ownerObject = gBase2DObject;
    hole->baseObject = gBase2DObject;
    hole->actualObject = gBase2DObject;
    hole->baseElevation = outline->baseElevation;
    std::vector<PlaneVertex> vertices;
    const float lift = top ? kFrameBase : 0.0f;
    int32_t taken = 0;
    for (const Poinz* p = outline->firstPoint; p && taken < outline->pointCount; p = p->next, ++taken)
        vertices.push_back({p->position.x, p->position.y - lift, p->position.z, 0, 1.0f, 1.0f});
    PlaneVertex* copy = CopyPlaneVertices(vertices.data(), static_cast<int32_t>(vertices.size()));
    if (!copy) {
        DeletePlaneObject(hole);
        return;
    }
    AppendPlane(copy, static_cast<int32_t>(vertices.size()), surface->normal.x, surface->normal.y,
                surface->normal.z, hole);
    if (!hole->firstPlane) {
        DeletePlaneObject(hole);
        return;
    }
    R3DTriangulatePlaneObject(hole);
    AppendPlaneObjectChild(hole, gCurPlaneObject);
}

void CarveAllRoofAttachments(Objex* roof, Plane* surface, int32_t faceNumber, int top)
{
    if (!roof || !surface)
        return;
    for (Objex* child = roof->firstChild; child; child = child->next) {
        const RoofAttachmentRecord* record = RecordOf(child);
        if (!record || record->extraLong != faceNumber)
            continue;
        if (child->type == kSkylightObj)
            CarveSkylight(child, surface, top);
        else
            CarveDormer(child, surface, top);
    }
}

void CarveAllRoofPanelAttachments(Objex* panel, Plane* surface, int top)
{
    if (!panel || !surface)
        return;
    for (Objex* child = panel->firstChild; child; child = child->next) {
        if (child->type == kSkylightObj && RecordOf(child))
            CarveSkylight(child, surface, top);
        else if (child->type == kDormerObj)
            CarveDormer(child, surface, top);
    }
}
