/*
 * Turns a roof's four eave corners, pitch and style into a chain of flat faces. Update3DRoof drops
 * the old chain, then either builds at once or, while pieces are deferred, only reserves the
 * identifiers the faces will take. A build derives the frame, slides the ridge ends as the style
 * asks, makes the left end, the right end and then the six long faces. Each of them passes through
 * Face, which creates and dresses it and hands it to Setup3DRoofObject for linking.
 * CountRoofPieces predicts this work from the style alone, so its tables and the building steps
 * have to change together.
 */
#include "engine/construct3d/roofs.h"

#include "engine/construct3d/scene_list.h"
#include "engine/model/bounds.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/outline_lengths.h"
#include "engine/model/projection.h"
#include "engine/model/texture_coords.h"
#include "engine/model/type_data.h"

#include <cmath>
#include <initializer_list>

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kFaceOffset = -12.0f;

// A roof without a layer of its own borrows the document's current one. Null means there is
// nowhere to build, and callers then make nothing.
Layer* BuildLayer(const Objex* roof)
{
    return roof->layer ? roof->layer : (gCurDocument ? gCurDocument->itsCurLayer : nullptr);
}

// The point lifted to the top of the slab, or lowered to its underside.
Vector3 Top(const Vector3& p) { return {p.x, p.y - kRoofSlabThickness, p.z}; }
// The eave corners already lie on the underside and the ridge ends on the top, so faces raise the
// former with Top and lower the latter with this.
Vector3 Under(const Vector3& p) { return {p.x, p.y + kRoofSlabThickness, p.z}; }

// Sets the materials a face of the kind takes from the roof.
void Dress(Poinz* point, const Objex* roof, int16_t kind)
{
    // Top faces and fascias are dressed from the roof's first point, undersides from the roof's
    // own second material. The roof must therefore have a point, which Construct3DRoof makes sure
    // of through RoofFrameOf.
    const Poinz* p0 = roof->firstPoint;
    switch (kind) {
    case kRoofFace32Obj:
        point->leftTextureID = p0->leftTextureID;
        point->rightTextureID = 0;
        point->leftColor = p0->leftColor;
        point->rightColor = p0->rightColor;
        point->leftTextureScale = p0->leftTextureScale;
        point->rightTextureScale = p0->leftTextureScale;
        break;
    case kRoofFace35Obj:
        point->leftTextureID = 0;
        point->rightTextureID = 0;
        // A fascia has no texture and shows the first point's right colour on both sides.
        point->leftColor = p0->rightColor;
        point->rightColor = p0->rightColor;
        point->leftTextureScale = p0->leftTextureScale;
        point->rightTextureScale = p0->leftTextureScale;
        break;
    default:
        point->leftTextureID = roof->textureID2;
        point->rightTextureID = roof->textureID2;
        point->leftColor = roof->color2;
        point->rightColor = roof->color2;
        point->leftTextureScale = roof->textureScale2;
        point->rightTextureScale = roof->textureScale2;
        break;
    }
}

// A face of the kind through the corners, appended to the roof's chain; top
// faces carry the plane of their first three corners. Skipped when it cannot
// be made.
void Face(Objex* roof, int16_t kind, int32_t subtype, std::initializer_list<Vector3> corners)
{
    Layer* layer = BuildLayer(roof);
    if (!layer)
        return;
    Objex* face = CreateObject(kind, 1, 1, roof->fillColor, roof->penColor, 1.0f, 0, 0, FloatRect{}, nullptr,
                               nullptr, nullptr, nullptr, nullptr);
    if (!face)
        return;
    // The scene build passes this number to the carver of roof attachments, so a slope or hip and
    // its underside share one value; fascias and gable strips carry 0.
    face->subtype = subtype;
    // The scene build converts a piece only with a ring count above zero, and a count of one makes
    // it a single flat outline.
    face->ringCount = 1;
    for (const Vector3& c : corners) {
        Poinz* point = CreatePointAt(c.x, c.y, c.z, face);
        if (!point) {
            // One failed corner discards this face alone; faces already on the roof's chain stay
            // and the caller goes on to the next.
            DeleteObj(face);
            return;
        }
        Dress(point, roof, kind);
        AppendPointToObject(point, face);
    }
    if (kind == kRoofFace32Obj) {
        const Vector3* p = corners.begin();
        // The height goes in as the third coordinate, after x and z. Only the first three corners
        // count, so they must not lie on one line.
        CalcParametric(p[0].x, p[0].z, p[0].y, p[1].x, p[1].z, p[1].y, p[2].x, p[2].z, p[2].y, &face->param1,
                       &face->param2, &face->param3, &face->param4);
        face->param5 = kFaceOffset;
    }
    RecomputeObjectBounds(face);
    // The stay in the layer is brief: the setup call below takes the face out again.
    AppendObjectToLayer(face, layer);
    Setup3DRoofObject(face, roof);
}

// A hip: its face, the fascia under its eave and its underside, from the end
// corners a, b and the ridge end r; flip picks the second of the two orders.
void Hip(Objex* roof, const Vector3& a, const Vector3& b, const Vector3& r, int32_t subtype, bool flip)
{
    const std::array<Vector3, 3> upper =
        flip ? std::array<Vector3, 3>{Top(a), Top(b), r} : std::array<Vector3, 3>{Top(a), r, Top(b)};
    BuildHipEnd(roof, a, b, r, subtype, flip, upper);
}

// The two strips that close the slab along the rakes of a gable.
void Gable(Objex* roof, const Vector3& a, const Vector3& b, const Vector3& r, bool flip)
{
    if (!flip) {
        Face(roof, kRoofFace35Obj, 0, {Top(a), r, Under(r), a});
        Face(roof, kRoofFace35Obj, 0, {r, Top(b), b, Under(r)});
    } else {
        Face(roof, kRoofFace35Obj, 0, {a, Under(r), r, Top(a)});
        Face(roof, kRoofFace35Obj, 0, {Under(r), b, Top(b), r});
    }
}

// The ends a style builds at P0-P3 (left) and P1-P2 (right).
enum class End { None, Hip, Gable };
struct Ends {
    End left = End::None, right = End::None;
};

// A cross connector and any unknown style fall to the default and get no end faces, though the
// slopes are still built.
Ends EndsOf(int32_t style)
{
    switch (style) {
    case kHipRoof: return {End::Hip, End::Hip};
    case kGableRoof: return {End::Gable, End::Gable};
    case kHipGableRoof: return {End::Hip, End::Gable};
    case kGableConnectorRoof: return {End::None, End::Gable};
    case kHipConnectorRoof: return {End::None, End::Hip};
    default: return {};
    }
}

// The faces and corners each part of a roof is made of: a hip end's three
// (BuildHipEnd: 3, 4 and 3 corners), a gable end's two strips (Gable), the
// six slopes, bands and undersides (Construct3DRoof).
struct FaceCount {
    uint64_t faces, corners;
};
constexpr FaceCount kHipEndFaces{3, 10};
constexpr FaceCount kGableEndFaces{2, 8};
constexpr FaceCount kSlopeFaces{6, 24};

FaceCount EndFaces(End end)
{
    switch (end) {
    case End::Hip: return kHipEndFaces;
    case End::Gable: return kGableEndFaces;
    default: return {0, 0};
    }
}

// Moves the point in plan only, so a shifted ridge end keeps its height.
void Shift(Vector3& point, float angle, float length)
{
    float dx = 0.0f, dz = 0.0f;
    GetPointFromLengthAndAngle(angle, length, &dx, &dz);
    point.x += dx;
    point.z += dz;
}

}  // namespace

bool RoofCornersReversed(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3)
{
    // Strict comparisons along the two diagonals. With (x, z) corners (0,0), (480,0), (480,240),
    // (0,240) the first clause holds and the answer is true; with the far side at z = -240
    // instead, no clause holds and it is false.
    return (p2.x > p0.x && p2.z > p0.z && p3.z > p0.z) || (p1.x < p3.x && p1.z < p3.z && p0.x < p3.x) ||
           (p2.x < p0.x && p2.z < p0.z && p3.z < p0.z) || (p3.x < p1.x && p3.z < p1.z && p3.x < p0.x);
}

bool RoofFrameOf(const Objex* roof, RoofFrame* frame)
{
    const Poinz* p[4] = {};
    const Poinz* point = roof ? roof->firstPoint : nullptr;
    // Exactly the first four points are read; fewer fail before the frame is written, and further
    // ones are ignored.
    for (auto& slot : p) {
        if (!point)
            return false;
        slot = point;
        point = point->next;
    }
    frame->p0 = p[0]->position;
    frame->p1 = p[1]->position;
    frame->p2 = p[2]->position;
    frame->p3 = p[3]->position;
    float span = 0.0f;
    GetLineLengthAndAngle(frame->p0.x, frame->p0.z, frame->p3.x, frame->p3.z, &span);
    // The slab thickness is added so that the ridge end lies on the top surface. A pitch of 6 over
    // a span of 240 gives 6 / 12 * 120 + 12 = 72; with eaves at y = -96 the ridge is at -168 and
    // its underside at -156. The heights come from P0 and P1 alone.
    const float rise = roof->penWidth / 12.0f * (span / 2.0f) + kRoofSlabThickness;
    frame->r0 = {(frame->p0.x + frame->p3.x) / 2.0f, frame->p0.y - rise, (frame->p0.z + frame->p3.z) / 2.0f};
    frame->r1 = {(frame->p1.x + frame->p2.x) / 2.0f, frame->p1.y - rise, (frame->p1.z + frame->p2.z) / 2.0f};
    frame->reversed = RoofCornersReversed(frame->p0, frame->p1, frame->p2, frame->p3);
    return true;
}

void BuildHipEnd(Objex* roof, const Vector3& a, const Vector3& b, const Vector3& r, int32_t subtype, bool flip,
                 const std::array<Vector3, 3>& upper)
{
    if (!roof)
        return;
    Face(roof, kRoofFace32Obj, subtype, {upper[0], upper[1], upper[2]});
    if (!flip) {
        Face(roof, kRoofFace35Obj, 0, {a, Top(a), Top(b), b});
        Face(roof, kRoofFace41Obj, subtype, {a, Under(r), b});
    } else {
        Face(roof, kRoofFace35Obj, 0, {a, b, Top(b), Top(a)});
        Face(roof, kRoofFace41Obj, subtype, {a, b, Under(r)});
    }
}

Vector3 RaisedRoofCorner(const Vector3& p) { return Top(p); }

// Constant initialization sets the slots before any dynamic initializer runs, so a replacement
// made during start-up is not overwritten.
constinit Replaceable<void(Objex*, const RoofFrame&)> BuildLeftHip(&HostBuildLeftHip);
constinit Replaceable<void(Objex*, const RoofFrame&)> BuildRightHip(&HostBuildRightHip);
constinit Replaceable<void(Objex*)> RoofPiecesBuilt(&HostRoofPiecesBuilt);

void HostBuildLeftHip(Objex* roof, const RoofFrame& f) { Hip(roof, f.p0, f.p3, f.r0, kRoofHipP0P3, f.reversed); }
// The right end takes the opposite flag: P1 to P2 runs the same way as P0 to P3 but is seen from
// the other end, so its faces must be wound the other way. The right gable does the same.
void HostBuildRightHip(Objex* roof, const RoofFrame& f) { Hip(roof, f.p1, f.p2, f.r1, kRoofHipP1P2, !f.reversed); }
void HostRoofPiecesBuilt(Objex*) {}
void BuildLeftGable(Objex* roof, const RoofFrame& f) { Gable(roof, f.p0, f.p3, f.r0, f.reversed); }
void BuildRightGable(Objex* roof, const RoofFrame& f) { Gable(roof, f.p1, f.p2, f.r1, !f.reversed); }

namespace {
bool HasFourPoints(const Objex* roof)
{
    const Poinz* p = roof->firstPoint;
    for (int i = 1; p && i < 4; ++i)
        p = p->next;
    return p != nullptr;
}
}  // namespace

void Construct3DRoof(Objex* roof)
{
    RoofFrame f;
    if (!roof || !gCurDocument || !CurrentDocState() || !BuildLayer(roof) || !RoofFrameOf(roof, &f))
        return;
    float span = 0.0f, length = 0.0f;
    const float aR = GetLineLengthAndAngle(f.p0.x, f.p0.z, f.p1.x, f.p1.z, &length);
    GetLineLengthAndAngle(f.p0.x, f.p0.z, f.p3.x, f.p3.z, &span);
    const float s = span / 2.0f;

    // Hips pull their ridge end inward by half the span, connectors push theirs out past the end,
    // and plain gables leave it alone. A hip roof 480 long with a span of 240 moves both ends in
    // by 120, leaving a ridge of 240.
    switch (roof->textureID) {
    case kHipRoof:
        Shift(f.r0, aR, s);
        Shift(f.r1, aR + kPi, s);
        break;
    case kHipGableRoof: Shift(f.r0, aR, s); break;
    case kGableConnectorRoof: Shift(f.r0, aR + kPi, s); break;
    case kHipConnectorRoof:
        Shift(f.r0, aR + kPi, s);
        Shift(f.r1, aR + kPi, s);
        break;
    case kCrossConnectorRoof:
        Shift(f.r0, aR + kPi, s);
        Shift(f.r1, aR, s);
        break;
    default: break;
    }
    // The ends use the shifted frame, so they come after the switch. They also precede the slopes,
    // which fixes the order of the chain and of the identifiers.
    const Ends ends = EndsOf(roof->textureID);
    if (ends.left == End::Hip)
        BuildLeftHip(roof, f);
    else if (ends.left == End::Gable)
        BuildLeftGable(roof, f);
    if (ends.right == End::Hip)
        BuildRightHip(roof, f);
    else if (ends.right == End::Gable)
        BuildRightGable(roof, f);

    const Vector3 &p0 = f.p0, &p1 = f.p1, &p2 = f.p2, &p3 = f.p3, &r0 = f.r0, &r1 = f.r1;
    // Both branches make the same six faces; the second lists each from the same first corner the
    // other way round, so that faces turn alike whichever way the corners were drawn.
    if (!f.reversed) {
        Face(roof, kRoofFace32Obj, kRoofSlopeP3P2, {Top(p3), r0, r1, Top(p2)});
        Face(roof, kRoofFace35Obj, 0, {p3, Top(p3), Top(p2), p2});
        Face(roof, kRoofFace32Obj, kRoofSlopeP0P1, {Top(p0), Top(p1), r1, r0});
        Face(roof, kRoofFace35Obj, 0, {p0, p1, Top(p1), Top(p0)});
        Face(roof, kRoofFace41Obj, kRoofSlopeP3P2, {p3, Under(r0), Under(r1), p2});
        Face(roof, kRoofFace41Obj, kRoofSlopeP0P1, {p0, p1, Under(r1), Under(r0)});
    } else {
        Face(roof, kRoofFace32Obj, kRoofSlopeP3P2, {Top(p3), Top(p2), r1, r0});
        Face(roof, kRoofFace35Obj, 0, {p3, p2, Top(p2), Top(p3)});
        Face(roof, kRoofFace32Obj, kRoofSlopeP0P1, {Top(p0), r0, r1, Top(p1)});
        Face(roof, kRoofFace35Obj, 0, {p0, Top(p0), Top(p1), p1});
        Face(roof, kRoofFace41Obj, kRoofSlopeP3P2, {p3, p2, Under(r1), Under(r0)});
        Face(roof, kRoofFace41Obj, kRoofSlopeP0P1, {p0, Under(r0), Under(r1), p1});
    }
}

void Setup3DRoofObject(Objex* face, Objex* roof)
{
    if (!face || !roof)
        return;
    face->closed = 1;
    // This link makes the scene build file the face's plane objects under the roof.
    face->sourceObject = roof;
    SetTextureFaceUV(face);
    SetObjectPointLengths(face);
    // The layer's list and the roof's chain both run through the object's next link, so the face
    // must leave one before it joins the other.
    UnlinkObject(face);
    AppendBuilt3DPiece(roof, face);
}

void CountRoofPieces(Objex* roof)
{
    DocState* settings = CurrentDocState();
    // These conditions mirror the ones in Construct3DRoof: where it would build nothing, no
    // identifier may be used up.
    if (!roof || !gCurDocument || !settings || !BuildLayer(roof) || !HasFourPoints(roof))
        return;
    // A face is made whatever the corners are: the count hangs on the style.
    const Ends ends = EndsOf(roof->textureID);
    const FaceCount left = EndFaces(ends.left), right = EndFaces(ends.right);
    // A hip roof takes 6 + 3 + 3 = 12 object and 24 + 10 + 10 = 44 point identifiers, a gable roof
    // 10 and 40.
    CountIdentifiers(&settings->nextObjectID, kSlopeFaces.faces + left.faces + right.faces);
    CountIdentifiers(&settings->nextPointID, kSlopeFaces.corners + left.corners + right.corners);
}

namespace {
// A roof read with nothing attached, built by the host's own steps, can owe
// its pieces: nothing else is fitted to them.
bool MayDeferPieces(const Objex* roof)
{
    // Children need faces to be fitted to, and a replaced hip may make other faces than the tables
    // count, so either one forces an immediate build.
    return Built3DPiecesDeferred() && !roof->firstChild && !BuildLeftHip.IsReplaced() &&
           !BuildRightHip.IsReplaced() && !RoofPiecesBuilt.IsReplaced();
}
}  // namespace

void Update3DRoof(Objex* roof)
{
    if (!roof || roof->type != kRoofObj)
        return;
    DropBuilt3DPieces(roof);
    roof->piecesPending = 0;
    roof->owedState = 0;
    if (MayDeferPieces(roof)) {
        // The pieces take the identifiers counted here when they are built,
        // in the read's settings and view (FirstBuilt3DPiece).
        roof->owedObjectID = CurrentDocState() ? CurrentDocState()->nextObjectID : 0;
        roof->owedPointID = CurrentDocState() ? CurrentDocState()->nextPointID : 0;
        roof->owedState = KeepOwedBuildState();
        CountRoofPieces(roof);
        roof->piecesPending = 1;
        return;
    }
    Construct3DRoof(roof);
    // Attachments are fitted to the new faces, so this follows the build, and the slot runs last,
    // when the roof is complete.
    gConstructionHooks.UpdateAllRoofAttachments(roof);
    RoofPiecesBuilt(roof);
}

void Update3DRoofLayer(Layer* layer)
{
    if (!layer || !layer->visible)
        return;
    // Faces enter and leave the layer within each call, so the walk never meets one; objects other
    // than roofs are passed over.
    for (Objex* object = layer->firstObject; object; object = object->next)
        Update3DRoof(object);
}

void Update3DRoofAllLayers(Layer* first)
{
    for (Layer* layer = first; layer; layer = layer->next)
        Update3DRoofLayer(layer);
}
