/*
 * Turns the faces of a wall's solid into finished wall faces, one call of CarveWindowsAndDoors per
 * face. The face's index decides its part: a cap or seam only has its top raised, while a side
 * face takes its materials, has its doors and windows carved and its trims built, and last gets a
 * new polygon with the segment's top shape. The work goes into gCurPlaneObject, which the caller
 * must have set. The wall's points and openings are kept in sWallIndex between calls, so a wall's
 * face 0 has to come before its other faces. InstallOpenings3DHooks connects all this to the scene
 * build.
 */
#include "engine/openings3d/wall_faces.h"

#include "engine/construct3d/plane_records.h"
#include "engine/construct3d/scene_list.h"
#include "engine/construct3d/surfaces.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/projection.h"
#include "engine/model/shell_services.h"
#include "engine/model/texture_info.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "engine/openings3d/attachment_frame.h"
#include "engine/openings3d/custom_openings.h"
#include "engine/openings3d/opening_holes.h"
#include "engine/openings3d/opening_pieces.h"
#include "engine/openings3d/opening_trims.h"
#include "engine/openings3d/roof_openings.h"
#include "engine/openings3d/wall_trims.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

// Constant initialisation puts the host version in the slot before any dynamic initialiser runs,
// so a replacement installed during start-up cannot be overwritten by this definition.
// CarveOpenings calls through the slot, not the host function.
constinit Replaceable<void(Plane*, float, float, const PlaneVertex*, AttachmentRecord*, int16_t, float, float, float)>
    CarveDoorWindowAttachment(&HostCarveDoorWindowAttachment);
// Called after SetFaceMaterials both before the openings are carved and after the polygon is
// rebuilt, so a replacement must give the same result when it runs twice on one face.
constinit Replaceable<void(PlaneObject*, const Poinz*)> WallFaceMaterialsTaken(&HostWallFaceMaterialsTaken);

void HostWallFaceMaterialsTaken(PlaneObject*, const Poinz*) {}

namespace {

constexpr int32_t kFramingTexture = 2202;
constexpr RGBColor kFramingWhite{65535, 65535, 65535};
constexpr RGBColor kFramingColor{55512, 58596, 61680};
constexpr RGBColor kJunctionGrey{57568, 57568, 57568};
// Goes into the mark field of a polygon vertex; RebuildFace uses it only on level walls in the
// orthographic 3D view.
constexpr int16_t kHiddenEdge = 10000;
constexpr int16_t kCurvePointKind = 9;

// Only the two sides are carved and rebuilt. An end cap belongs to an open wall and a seam to a
// closed one.
enum class FaceRole { FirstSide, SecondSide, EndCap, Seam };

struct FaceClass {
    FaceRole role;
    int32_t segment;  // n; meaningful on the sides
};

// Which part of the wall the face of index k is; d counts the segments.
FaceClass Classify(int32_t k, int32_t d, int32_t pointCount, bool closed)
{
    // With 4 segments, faces 0 to 3 are the first side, 4 is the seam and 5 to 8 are the second
    // side walked backwards, as segments 3 to 0. Face 9 would give -1, for which PointAt answers
    // null, so nothing is done.
    if (closed) {
        if (k <= d - 1)
            return {FaceRole::FirstSide, k};
        if (k == d)
            return {FaceRole::Seam, 0};
        return {FaceRole::SecondSide, 2 * d - k};
    }
    // On an open wall d is the number of wall points, one more than its segments. With 3 points
    // and a solid of 12, faces 0 and 1 are the first side, 2 is the end cap, and 3 and 4 give
    // segments 6 - 3 - 2 = 1 and 0. Face 5 gives -1 and is left alone.
    if (k <= d - 2)
        return {FaceRole::FirstSide, k};
    if (k == d - 1)
        return {FaceRole::EndCap, 0};
    return {FaceRole::SecondSide, pointCount / 2 - k - 2};
}

// The wall being carved: its points, its solid's points and its doors and
// windows by segment, gathered when a conversion reaches the wall's first face
// (the scene build hands the faces over in ring order), so that no face walks
// the wall again.
struct WallIndex {
    const Objex* wall = nullptr;
    const Objex* solid = nullptr;
    std::vector<Poinz*> wallPoints;
    std::vector<Poinz*> solidPoints;
    std::unordered_map<const Poinz*, std::vector<AttachmentRecord*>> openings;  // in child order
};

// Holds plain pointers into the last wall gathered and owns none of them. There is one for the
// whole program, so the faces of two walls cannot be carved at the same time.
WallIndex sWallIndex;

void Gather(std::vector<Poinz*>& out, Objex& object)
{
    out.clear();
    for (Poinz* p = object.firstPoint; p; p = p->next)
        out.push_back(p);
}

// Answers the kept index while the same wall and solid, with the same point counts, are being
// worked on. The openings are not compared, so a door or window added since shows only after the
// next face 0, which gathers everything again.
const WallIndex& IndexWall(Objex& wall, Objex& solid, int32_t faceIndex)
{
    WallIndex& index = sWallIndex;
    if (faceIndex != 0 && index.wall == &wall && index.solid == &solid &&
        index.wallPoints.size() == static_cast<size_t>(wall.pointCount) &&
        index.solidPoints.size() == static_cast<size_t>(solid.pointCount))
        return index;
    index.wall = &wall;
    index.solid = &solid;
    Gather(index.wallPoints, wall);
    Gather(index.solidPoints, solid);
    index.openings.clear();
    for (Objex* child = wall.firstChild; child; child = child->next) {
        if ((child->type != kDoorObj && child->type != kWindowObj) || !child->typeData)
            continue;
        // The trims name their opening through its frame
        // (GetAttachmentObjectHdl): an owed frame is built first.
        FirstFramePiece(child);
        // The key is the address of the wall point where the opening's segment starts, the same
        // point CarveWindowsAndDoors later looks up as p.
        auto* record = static_cast<AttachmentRecord*>(child->typeData);
        index.openings[record->startPoint].push_back(record);
    }
    return index;
}

// The point of the given index, wrapping to the first point when the object
// is closed.
Poinz* PointAt(const Objex& object, const std::vector<Poinz*>& points, int32_t index)
{
    const auto count = static_cast<int32_t>(points.size());
    if (index < 0 || count == 0)
        return nullptr;
    if (index >= count) {
        if (!object.closed)
            return nullptr;
        // With 4 points, index 4 on a closed wall is point 0 again; on an open wall it is null.
        index %= count;
    }
    return points[static_cast<size_t>(index)];
}

// A shape code outside 1 to 11 is a level top.
int32_t ShapeOf(const Poinz& point) { return point.topStyle >= 1 && point.topStyle <= 11 ? point.topStyle : 0; }

// Brings the heights stored in a wall point into plan units, so that they can be added to the
// floor depth, which already is in them.
float InPlan(float worldLength, const DocState* settings) { return ConvertWorldToScreen(worldLength, settings, false); }

// The two sides of the wall swap roles: on side 0 the face shows the point's right side and its
// back the left, on side 1 the reverse. The framing view then overrides both materials and
// colours, so it has to come after the slots are taken.
void SetFaceMaterials(PlaneObject& face, Poinz& p, int16_t side, const DocState& settings)
{
    TakeSlot(face.faceMaterial, side == 0 ? RightSide(p) : LeftSide(p));
    TakeSlot(face.surfaceMaterial, side == 0 ? LeftSide(p) : RightSide(p));
    face.sideTrimSlot = side == 0 ? &p.leftTrim : &p.rightTrim;
    face.sourcePoint = &p;
    if (!settings.showFraming)
        return;
    for (PlaneMaterial* material : {&face.faceMaterial, &face.surfaceMaterial}) {
        if (settings.framingColorOn) {
            TakeNoMaterial(*material);
        } else {
            material->textureID = kFramingTexture;
            material->textureScale = {100, 100};
        }
    }
    const RGBColor colour = settings.framingColorOn ? kFramingColor : kFramingWhite;
    face.faceColor = colour;
    face.surfaceColor = colour;
}

// ---- the top edge ----

// A point of the rebuilt top: x along the face from W0, h above the floor.
struct TopPoint {
    float x;
    float h;
};

// The top edge from W0 to W3. The middle points are ordered by x, and the height is the one
// texture coordinates are measured against, never 0.
struct FaceTop {
    float overW0 = 0.0f;
    float overW3 = 0.0f;
    std::vector<TopPoint> middle;
    float height = 0.0f;  // T
};

// Heights above the face's foot, with the floor depth already added: hb and hc from the point's
// start and end heights, hd from heightD. Pitches are the rise over a run of 12.
struct SegmentHeights {
    float hb, hc, hd, pitchA, pitchB;
};

// Converts positions given from the segment's start corner S or end corner E
// into distances from W0 (S is W3 on the first side, W0 on the second).
struct FaceAxis {
    float length;
    bool firstSide;
    float FromStart(float x) const { return firstSide ? length - x : x; }
    float BeyondStart(float x) const { return firstSide ? length + x : -x; }
    float FromEnd(float x) const { return firstSide ? x : length - x; }
    float BeyondEnd(float x) const { return firstSide ? -x : length + x; }
};

// Works in terms of the segment's start S and end E, and only at the end assigns the results to W0
// and W3. Both sides of the wall therefore get the same outline, mirrored.
FaceTop ShapeTop(int32_t shape, const SegmentHeights& s, const FaceAxis& axis)
{
    FaceTop top;
    float overS = s.hb;
    float overE = s.hb;
    top.height = s.hb;
    // A pitch of 6 over a length of 120 rises 6 * 120 / 12 = 60.
    const float rise = s.pitchA * axis.length / 12.0f;
    // Points that need a pitch of 0 are left out: their run would be infinite.
    auto startRun = [&](float h) { return s.pitchA != 0.0f ? std::optional((h - s.hb) * 12.0f / s.pitchA) : std::nullopt; };
    // Here the starting height is passed in, because the slope at the end begins at hc and not at
    // hb.
    auto endRun = [&](float h, float from, float pitch) {
        return pitch != 0.0f ? std::optional((h - from) * 12.0f / pitch) : std::nullopt;
    };
    switch (shape) {
    case 1: {
        overS = s.hb;
        overE = s.hc;
        const float h0 = axis.firstSide ? s.hc : s.hb;
        const float p0 = axis.firstSide ? s.pitchB : s.pitchA;
        const float h3 = axis.firstSide ? s.hb : s.hc;
        const float p3 = axis.firstSide ? s.pitchA : s.pitchB;
        float x = 0.0f, y = 0.0f;
        GetIntersection(0.0f, h0, 100.0f, h0 + 100.0f * p0 / 12.0f, axis.length, h3, axis.length - 100.0f,
                        h3 + 100.0f * p3 / 12.0f, &x, &y);
        // GetIntersection reports lines that do not meet by setting both coordinates to 32000.
        if (x == 32000.0f && y == 32000.0f) {
            // Parallel slopes meet nowhere: the top runs straight between the ends.
            top.height = std::max(h0, h3);
        } else {
            top.middle.push_back({std::fabs(x), std::fabs(y)});
            top.height = std::fabs(y);
        }
        break;
    }
    case 2:
        overE = s.hb + rise;
        top.height = overE;
        break;
    case 3:
        overS = s.hb + rise;
        top.height = overS;
        break;
    case 4:
    case 5:
    case 6:
    case 7: {
        overE = s.hc;
        top.height = s.hd;
        // With hb 96, hd 120 and pitchA 12 the run is 24 * 12 / 12 = 24, which puts the point at x
        // = 96 on the first side and 24 on the second. Shapes 6 and 7 count the run the other way,
        // so a negative one, from an hd below hb, lands inside the segment.
        if (const auto run = startRun(s.hd))
            top.middle.push_back({shape >= 6 ? axis.BeyondStart(*run) : axis.FromStart(*run), s.hd});
        // The same for the slope at the end, with hc and pitchB; here shapes 5 and 7 are the ones
        // that count outward.
        if (const auto run = endRun(s.hd, s.hc, s.pitchB))
            top.middle.push_back({shape == 5 || shape == 7 ? axis.BeyondEnd(*run) : axis.FromEnd(*run), s.hd});
        break;
    }
    case 8:
    case 9:
        overS = s.hc;
        top.height = s.hc;
        // The low end, at hb, is E here, so the run found from hb and pitchA is laid off from the
        // end. With hb 96, hc 120, pitchA 6 and a length of 120 the run is 48: x = 48 on the first
        // side, 72 on the second.
        if (const auto run = startRun(s.hc))
            top.middle.push_back({shape == 9 ? axis.BeyondEnd(*run) : axis.FromEnd(*run), s.hc});
        break;
    case 10:
    case 11:
        overE = s.hc;
        top.height = s.hc;
        if (const auto run = startRun(s.hc))
            top.middle.push_back({shape == 11 ? axis.BeyondStart(*run) : axis.FromStart(*run), s.hc});
        break;
    default: break;
    }
    top.overW0 = axis.firstSide ? overE : overS;
    top.overW3 = axis.firstSide ? overS : overE;
    // The start's point is added first, but on the first side S is at W3 and so has the larger x.
    // Points added as 96 and 36 must become 36 and 96, or the polygon's edge would cross itself.
    std::stable_sort(top.middle.begin(), top.middle.end(),
                     [](const TopPoint& a, const TopPoint& b) { return a.x < b.x; });
    // RebuildFace divides by this height.
    if (top.height == 0.0f)
        top.height = 1.0f;
    return top;
}

// Replaces the face's polygon by one over the vertices; the old polygon goes
// with its vertices. False when memory ran out (the old one stays).
bool ReplaceFacePolygon(PlaneObject& object, Plane* old, std::vector<PlaneVertex>& vertices)
{
    const auto count = static_cast<int32_t>(vertices.size());
    Plane* fresh = CreatePlaneCopy(vertices.data(), count, old->normal.x, old->normal.y, old->normal.z);
    if (!fresh)
        return false;
    // The new polygon takes the old one's exact normal and its place in the list, including the
    // head of the list when the old one was first.
    fresh->normal = old->normal;
    fresh->prev = old->prev;
    fresh->next = old->next;
    if (old->prev)
        old->prev->next = fresh;
    if (old->next)
        old->next->prev = fresh;
    if (object.firstPlane == old)
        object.firstPlane = fresh;
    // The old polygon is unlinked before it is deleted, since its neighbours now belong to the new
    // one. After a success the caller's pointer to the old face is dead and must not be used
    // again.
    old->prev = old->next = nullptr;
    DeletePlane(old);
    return true;
}

// Builds the polygon in the order foot of W0, top from W0 to W3, foot of W3. It reads the corners
// from vertices 0 and 3, so it needs the face still in its four-cornered form. The height is
// handed back even when the replacement fails.
bool RebuildFace(PlaneObject& object, Plane* face, int32_t shape, const SegmentHeights& heights, bool firstSide,
                 const Objex& wall, const DocState& settings, float* faceHeight)
{
    const PlaneVertex w0 = face->vertices[0];
    const PlaneVertex w3 = face->vertices[3];
    const float length = GetLineLength(w0.x, w0.z, w3.x, w3.z);
    const FaceTop top = ShapeTop(shape, heights, FaceAxis{length, firstSide});
    *faceHeight = top.height;
    // Up is towards smaller y, and every top vertex is measured from the foot of W0. A face of
    // length 0 puts them all over W0 instead of dividing by 0.
    auto along = [&](float x, float h, int16_t mark, float u, float v) {
        const float t = length != 0.0f ? x / length : 0.0f;
        return PlaneVertex{w0.x + (w3.x - w0.x) * t, w0.y - h, w0.z + (w3.z - w0.z) * t, mark, u, v};
    };
    const bool level = shape == 0;
    const bool ortho = level && settings.orthographic3DView;
    const bool hideBottom = ortho && wall.layer && std::strcmp(wall.layer->name, "First Floor") != 0;
    std::vector<PlaneVertex> vertices;
    vertices.push_back({w0.x, w0.y, w0.z, 0, 0.0f, 1.0f});
    // The texture's v is 0 at the highest point and 1 at the foot. A corner at 96 under a top of
    // 126 gets 1 - 96 / 126, about 0.24, so the texture is cut by the slope and not squeezed under
    // it.
    vertices.push_back(along(0.0f, top.overW0, ortho ? kHiddenEdge : int16_t{0}, 0.0f,
                             level ? 0.0f : 1.0f - top.overW0 / top.height));
    for (const TopPoint& p : top.middle)
        vertices.push_back(along(p.x, p.h, 0, length != 0.0f ? p.x / length : 0.0f, 0.0f));
    vertices.push_back(along(length, top.overW3, 0, 1.0f, level ? 0.0f : 1.0f - top.overW3 / top.height));
    vertices.push_back({w3.x, w3.y, w3.z, hideBottom ? kHiddenEdge : int16_t{0}, 1.0f, 1.0f});
    // Keep W0 and W3 exactly as they were.
    vertices[1].x = w0.x;
    vertices[1].z = w0.z;
    vertices[vertices.size() - 2].x = w3.x;
    vertices[vertices.size() - 2].z = w3.z;
    return ReplaceFacePolygon(object, face, vertices);
}

// Needs the height RebuildFace found, so it runs after it; a material without a texture is
// skipped.
void SetTextureSizes(PlaneObject& object, float length, float height)
{
    for (PlaneMaterial* material : {&object.faceMaterial, &object.surfaceMaterial})
        if (material->textureID != 0)
            ComputeTextureScale(material->textureID, length, height, material->textureRepeatU,
                                material->textureRepeatV);
}

// ---- openings ----

std::vector<AttachmentRecord*> SegmentOpenings(const WallIndex& index, const Poinz* p, bool descending)
{
    // Sorts a copy, so the index keeps its child order for the other side. Openings with equal
    // start distances stay in child order.
    const auto found = index.openings.find(p);
    if (found == index.openings.end())
        return {};
    std::vector<AttachmentRecord*> records = found->second;
    std::stable_sort(records.begin(), records.end(), [descending](const AttachmentRecord* a, const AttachmentRecord* b) {
        return descending ? a->startDistance > b->startDistance : a->startDistance < b->startDistance;
    });
    return records;
}

// The correction of an opening's distance for the face's start corner K:
// faces of a mitred joint start before or after the segment's point.
float OpeningOffset(const Objex& wall, const Poinz& p, const Poinz& q, const Poinz& k, const AttachmentRecord& record,
                    float length)
{
    // Tested before the last segment, so an open wall with a single segment gets 0.
    if (!wall.closed && &p == wall.firstPoint)
        return 0.0f;
    // The last segment of an open wall: the offset is whatever the face's length has over the
    // opening's two distances added together.
    if (!wall.closed && !q.next)
        return length - (record.startDistance + record.endDistance);
    float fx = 0.0f, fz = 0.0f;
    GetPerpIntersection(p.position.x, p.position.z, q.position.x, q.position.z, k.position.x, k.position.z, &fx, &fz);
    const float pf = GetLineLength(p.position.x, p.position.z, fx, fz);
    const float fq = GetLineLength(fx, fz, q.position.x, q.position.z);
    const float pq = GetLineLength(p.position.x, p.position.z, q.position.x, q.position.z);
    // F is the foot of the perpendicular from K onto the line PQ. With PQ 100 and F 5 past P
    // towards Q, FQ is 95 and the offset is -5; with F 5 before P, FQ is 105 and the offset is 5.
    return fq <= pq ? -pf : pf;
}

// Distances run from W3 towards W0. W3 is the segment's start on side 0 and its end on side 1, so
// sorting in descending order on side 1 makes the openings come in order from W3 on both sides.
void CarveOpenings(const WallIndex& index, Objex& wall, Poinz& p, Poinz& q, Poinz& startCorner, Plane* face,
                   int16_t side, float baseHeight, float floorDepth)
{
    for (AttachmentRecord* record : SegmentOpenings(index, &p, side == 1)) {
        const PlaneVertex w0 = face->vertices[0];
        const PlaneVertex w3 = face->vertices[3];
        float length = 0.0f;
        const float direction = GetLineLengthAndAngle(w3.x, w3.z, w0.x, w0.z, &length);
        const float offset = OpeningOffset(wall, p, q, startCorner, *record, length);
        CarveDoorWindowAttachment(face, direction, length, &w3, record, side, offset, baseHeight, floorDepth);
    }
}

// ---- seams and junctions ----

void RaiseTop(Plane* face, float floorDepth, Poinz* point)
{
    if (!face || face->vertexCount < 4 || !point)
        return;
    // Only the y of the two top vertices changes, so the polygon itself stays in use and its top
    // stays level.
    const float y = face->vertices[0].y - (floorDepth + GetWallHeight(point, 2));
    face->vertices[1].y = y;
    face->vertices[2].y = y;
    if (gCurPlaneObject)
        gCurPlaneObject->baseElevation = point->segmentBaseElevation;
}

// A grey strip across the wall's thickness from the joint J to R1, closing
// the step up to height h.
bool AppendJunctionStrip(Objex& wall, const Vector3& j, const Vector3& r1, float rise, float baseElevation)
{
    // The answer tells the caller whether to go on to the next strip. It is false only when the
    // vertices could not be copied; a strip that could not be created or got no polygon is dropped
    // and still answers true.
    PlaneObject* strip = CreatePlaneObject();
    if (!strip)
        return true;
    const std::array<PlaneVertex, 4> vertices{{{j.x, j.y, j.z, 0, 0.0f, 1.0f},
                                               {j.x, j.y - rise, j.z, 0, 0.0f, 0.0f},
                                               {r1.x, r1.y - rise, r1.z, 0, 1.0f, 0.0f},
                                               {r1.x, r1.y, r1.z, 0, 1.0f, 1.0f}}};
    float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
    CalcParametric(vertices[0].x, vertices[0].y, vertices[0].z, vertices[1].x, vertices[1].y, vertices[1].z,
                   vertices[2].x, vertices[2].y, vertices[2].z, &a, &b, &c, &d);
    PlaneVertex* copy = CopyPlaneVertices(vertices.data(), 4);
    if (!copy) {
        DeletePlaneObject(strip);
        return false;
    }
    AppendPlane(copy, 4, a, b, c, strip);
    strip->faceColor = kJunctionGrey;
    strip->surfaceColor = kJunctionGrey;
    strip->baseElevation = baseElevation;
    // A strip is added to the wall only when it has a polygon; otherwise it is deleted here, as
    // nothing else holds it.
    if (!strip->firstPlane) {
        DeletePlaneObject(strip);
        return true;
    }
    AppendPlaneObject(strip, &wall);
    return true;
}

// Nothing is needed when both segments have level tops at the same height and base. Otherwise two
// strips stand in the same place, one as high as segment p and one as high as segment q, each with
// its own segment's base elevation.
void BuildJunctionStrips(Objex& wall, Poinz& p, Poinz* q, const Poinz& joint, const Poinz& r1, float floorDepth)
{
    if (q && p.startHeight == q->startHeight && p.segmentBaseElevation == q->segmentBaseElevation &&
        ShapeOf(p) == 0 && ShapeOf(*q) == 0)
        return;
    if (!AppendJunctionStrip(wall, joint.position, r1.position, floorDepth + GetWallHeight(&p, 2),
                             p.segmentBaseElevation))
        return;
    if (q)
        AppendJunctionStrip(wall, joint.position, r1.position, floorDepth + GetWallHeight(q, 1),
                            q->segmentBaseElevation);
}

}  // namespace

void CarveWindowsAndDoors(Objex* solid, Objex* wall, Poinz* bottom1, Poinz* top1, Poinz* bottom2, Poinz* top2,
                          int32_t faceIndex, Plane* face)
{
    const DocState* settings = CurrentDocState();
    PlaneObject* object = gCurPlaneObject;
    if (!settings || !solid || !wall || !bottom1 || !top1 || !bottom2 || !top2 || !face || !object)
        return;
    const float floorDepth = WallFloorDepthInPlan(wall, settings);
    const int32_t solidCount = solid->pointCount;
    const WallIndex& index = IndexWall(*wall, *solid, faceIndex);
    if (faceIndex == 0)
        ForgetWallTrimTextureSizes();
    const bool closed = wall->closed != 0;
    // The solid has four points for each wall point. An open solid of 12 gives d = 3, its wall
    // points; a closed one of 20 gives 5 - 1 = 4, its segments. Below 2 there is no segment to
    // work on.
    const int32_t d = solidCount / 4 - (closed ? 1 : 0);
    if (d < 2)
        return;
    const FaceClass place = Classify(faceIndex, d, solidCount, closed);
    if (place.role == FaceRole::Seam) {
        // A segment's heights are stored in the point it starts from, so the seam takes those of
        // the last segment, from point d - 1.
        RaiseTop(face, floorDepth, PointAt(*wall, index.wallPoints, d - 1));
        return;
    }
    if (place.role == FaceRole::EndCap) {
        // For the same reason the cap at the end of an open wall uses the point before the last.
        Poinz* last = LastPoint(wall);
        RaiseTop(face, floorDepth, last ? last->prev : nullptr);
        return;
    }
    const int16_t side = place.role == FaceRole::FirstSide ? 0 : 1;
    const int32_t n = place.segment;
    Poinz* p = PointAt(*wall, index.wallPoints, n);
    Poinz* q = p ? (p->next ? p->next : (closed ? wall->firstPoint : nullptr)) : nullptr;
    if (p && q && face->vertexCount >= 4) {
        const int32_t shape = ShapeOf(*p);
        // In the framing view a level face loses its polygons altogether, and its openings, trims
        // and junction strips are skipped too. The face pointer is dead after this, so the return
        // must follow directly.
        if (settings->showFraming && shape == 0) {
            DeletePlaneList(object->firstPlane);
            object->firstPlane = nullptr;
            return;
        }
        SetFaceMaterials(*object, *p, side, *settings);
        WallFaceMaterialsTaken(object, p);
        const float baseHeight = InPlan(p->startHeight, settings);
        const SegmentHeights heights{floorDepth + baseHeight, floorDepth + InPlan(p->endHeight, settings),
                                     floorDepth + InPlan(p->heightD, settings), p->pitchA, p->pitchB};
        // Carving comes before RebuildFace, which deletes this four-cornered face. The corner
        // passed is the one at the segment's start: bottom1 on the first side, bottom2 on the
        // second, where the face runs backwards.
        CarveOpenings(index, *wall, *p, *q, side == 0 ? *bottom1 : *bottom2, face, side, baseHeight, floorDepth);
        if (p->kind == kCurvePointKind || q->kind == kCurvePointKind)
            object->surfaceCode = kCurvedWallFaceCode;
        // Copies, so that the trims do not depend on the face's own vertices.
        const PlaneVertex w0 = face->vertices[0];
        const PlaneVertex w3 = face->vertices[3];
        float length = 0.0f;
        const float toW3 = GetLineLengthAndAngle(w0.x, w0.z, w3.x, w3.z, &length);
        BuildWallTrims(side == 0 ? p->leftTrim : p->rightTrim, &w0, &w3, toW3, length, baseHeight, floorDepth, side,
                       p->segmentBaseElevation, p);
        float faceHeight = 1.0f;
        // When memory runs out the old polygon stays, without its top shape, and the steps below
        // are skipped, the junction strips included.
        if (!RebuildFace(*object, face, shape, heights, side == 0, *wall, *settings, &faceHeight))
            return;
        SetFaceMaterials(*object, *p, side, *settings);
        WallFaceMaterialsTaken(object, p);
        SetTextureSizes(*object, length, faceHeight);
        object->planeKind = kWallFacePlane;
        object->baseElevation = p->segmentBaseElevation;
    }
    // Junction strips close the step at the far end of segment n, seen from
    // the second side; the last segment of an open wall has no neighbour there.
    if (side == 1 && p && !(!closed && n == d - 2) && n != d - 1)
        if (const Poinz* joint = PointAt(*solid, index.solidPoints, n + 1))
            BuildJunctionStrips(*wall, *p, q, *joint, *bottom1, floorDepth);
}

void HostCarveDoorWindowAttachment(Plane* face, float direction, float length, const PlaneVertex* origin,
                                   AttachmentRecord* record, int16_t side, float offset, float baseHeight,
                                   float floorDepth)
{
    if (!face || !origin || !record)
        return;
    // A style without a carver gets neither a hole nor trims.
    const Carver carver = CarverForStyle(record->style);
    if (!carver)
        return;
    const int16_t customShape = carver == &CarveCustomShape ? 1 : 0;
    carver(face, direction, length, origin, record, side, offset, baseHeight, floorDepth);
    // The inner trims belong to the opening as a whole, so they are built on one of its two passes
    // only.
    if (side == 0)
        BuildInnerTrimPlanes(record, direction, floorDepth, customShape);
    const bool custom = side == 0 ? record->sideOneCustom : record->sideTwoCustom;
    Objex* profile = side == 0 ? record->sideOneProfile : record->sideTwoProfile;
    // Custom trim needs both the flag and a profile; a flag without a profile falls back to the
    // standard trim.
    if (custom && profile)
        ApplyCustomTrimToDoorWin(profile, direction, record, side, customShape, floorDepth);
    else
        ApplyStandardTrimToDoorWin(direction, record, side, customShape, floorDepth);
    // Comes last, after the trims of this side; the other side's call starts again with its own
    // carving.
    DeleteOpeningMask(record);
}

// Until this has run, the scene build does not reach the functions here through these hooks.
void InstallOpenings3DHooks()
{
    gConstructionHooks.CarveWindowsAndDoors = &CarveWindowsAndDoors;
    gConstructionHooks.UpdateCustomAttachment = &UpdateCustomAttachment;
    // The lambda calls BuildAttachmentFrame through its slot each time, so a version a tool
    // installs later is used as well.
    gConstructionHooks.BuildOwedFrame = [](Objex* opening) { return BuildAttachmentFrame(opening); };
    gConstructionHooks.CarveAllRoofAttachments = &CarveAllRoofAttachments;
    gConstructionHooks.CarveAllRoofPanelAttachments = &CarveAllRoofPanelAttachments;
}
