/*
 * Lays skylights out in the plan, lifts them onto a roof plane and decides which roof, face or
 * panel can hold them. A standard style goes from derived outline points through
 * CreateSkylightPoints, which sets the heights, to filler planes copied from that outline. A
 * custom one is rebuilt from the record's partLists into symbolList, after which
 * FindCustomSkylightPointElevations replaces the provisional heights. Fit tests compare plan
 * regions only, so they can run before any lifting. The record's extraLong ties an attachment to
 * the roof face with that subtype. Heights grow downward: a smaller y is higher up.
 */
#include "engine/construct3d/skylights.h"

#include "engine/model/bounds.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/duplicating.h"
#include "engine/model/globals.h"
#include "engine/model/groups_floors.h"
#include "engine/model/object_edits.h"
#include "engine/model/parallel.h"
#include "engine/model/transforms.h"
#include "engine/model/objects.h"
#include "engine/model/projection.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"

#include <QPolygon>

#include <cmath>
#include <vector>

namespace {

constexpr float kDegrees = 0.017453292f;
// Subtracted from y, since up is the negative direction; the drops below are added.
constexpr float kUpperFillerLift = 16.0f;
constexpr float kLowerFillerDrop = 2.0f;
constexpr int16_t kFillerPenStyle = 6;
constexpr float kCustomLowerFillerDrop = 12.0f;
constexpr int16_t kPlanWorkingPlane = 2;
// Indexes into the record's partLists, which hold the definition; the fitted copies go to
// symbolList.
enum DefinitionList { kSkylightFrameList = 0, kSkylightGlassList = 1, kSkylightTrimList = 2 };
const RGBColor kWhite{65535, 65535, 65535};

// Null for other object types and also when the object has no typeData, so one null check on the
// result covers both for the callers.
RoofAttachmentRecord* RecordOf(const Objex* object)
{
    if (!object || (object->type != kSkylightObj && object->type != kDormerObj))
        return nullptr;
    return static_cast<RoofAttachmentRecord*>(object->typeData);
}

// The skylight size: the record's when asked for, else the defaults.
void SkylightSize(bool useGiven, const RoofAttachmentRecord* record, float* w, float* l)
{
    if (useGiven && record) {
        *w = record->width;
        *l = record->height;
        return;
    }
    // Without a document both sizes are zero, and every derived point then falls on the centre.
    const DocState* settings = CurrentDocState();
    *w = settings ? ConvertWorldToScreen(settings->skylightWidth, settings, false) : 0.0f;
    *l = settings ? ConvertWorldToScreen(settings->skylightLength, settings, false) : 0.0f;
}

// Toward zero, in 32 bits; what lies beyond any design is held at the edge.
int Truncate(float v)
{
    constexpr float kLimit = 1.0e9f;
    // The clamp comes before the cast because converting a float outside the int range is
    // undefined. Truncation gives 3.9 as 3 and -3.9 as -3. A NaN comes out of fmin as the upper
    // limit.
    return static_cast<int>(std::fmax(-kLimit, std::fmin(kLimit, v)));
}

QPoint Truncated(float x, float z) { return {Truncate(x), Truncate(z)}; }

QRegion RegionOfPoints(const Poinz* first)
{
    QPolygon polygon;
    for (const Poinz* p = first; p; p = p->next)
        polygon << Truncated(p->position.x, p->position.z);
    // Two points or fewer enclose nothing; the empty region returned here is what the searches
    // test for and reject.
    return polygon.size() < 3 ? QRegion() : QRegion(polygon, Qt::OddEvenFill);
}

bool IsCustom(const Objex* skylight)
{
    const RoofAttachmentRecord* record = RecordOf(skylight);
    return record && skylight->type == kSkylightObj && record->style == kCustomSkylight;
}

// Whether the roof or panel takes the region: within the panel's outline or
// one of the roof's top faces (the last one wins), clear of its skylights.
bool TakesRegion(Objex* object, const QRegion& region, Objex** face)
{
    // A panel has a single outline and no face to report, so face stays as it was on this path.
    if (object->type == kRoofPanelObj)
        return RegionWithin(region, CreateObjectAppleRegion(object)) &&
               !SkylightOverlapsWithOthers(object, region, false, 0);
    if (object->type != kRoofObj)
        return false;
    Objex* found = nullptr;
    // No break on a match: where several top faces hold the region, the one latest in the list is
    // kept.
    for (Objex* f = FirstBuilt3DPiece(object); f; f = f->next)
        if (f->type == kRoofFace32Obj && RegionWithin(region, CreateObjectAppleRegion(f)))
            found = f;
    if (!found || SkylightOverlapsWithOthers(object, region, false, 0))
        return false;
    if (face)
        *face = found;
    return true;
}

Objex* FindForRegion(const QRegion& region, Objex** face)
{
    Layer* layer = gCurDocument ? gCurDocument->itsCurLayer : nullptr;
    // An empty region has to be refused here, because RegionWithin counts it as inside everything
    // and the first suitable object would seem to take it.
    if (!layer || region.isEmpty())
        return nullptr;
    Objex* result = nullptr;
    Objex* resultFace = nullptr;
    // Result and face are overwritten together on every match, so a panel met after a roof also
    // clears the roof's face. The caller's face is written only when the winner is a roof; on
    // failure it keeps its old value.
    for (Objex* object = layer->firstObject; object; object = object->next) {
        Objex* found = nullptr;
        if (TakesRegion(object, region, &found)) {
            result = object;
            resultFace = found;
        }
    }
    // A panel found last leaves the stored face alone.
    if (face && resultFace)
        *face = resultFace;
    return result;
}

// Walks to the end of symbolList by the address of each link, so an empty list needs no special
// case. The piece's own next is not touched: it must come in unlinked, or whatever follows it
// joins the list too.
void AppendPiece(RoofAttachmentRecord* record, Objex* piece)
{
    Objex** link = &record->symbolList;
    Objex* last = nullptr;
    while (*link) {
        last = *link;
        link = &last->next;
    }
    *link = piece;
    piece->prev = last;
}

// The plan extents of a custom definition's frame pieces.
struct DefinitionBox {
    // The extents start inside out, so the first point replaces all four. With no points at all
    // the width stays at -32000 - 32000 = -64000, which the builder refuses as not positive.
    float left = 32000.0f, back = 32000.0f, right = -32000.0f, front = -32000.0f;
    float Width() const { return right - left; }
    float Length() const { return front - back; }
};

DefinitionBox FrameBox(const Objex* first)
{
    DefinitionBox box;
    for (const Objex* piece = first; piece; piece = piece->next) {
        for (const Poinz* p = piece->firstPoint; p; p = p->next) {
            box.left = std::fmin(box.left, p->position.x);
            box.right = std::fmax(box.right, p->position.x);
            box.back = std::fmin(box.back, p->position.z);
            box.front = std::fmax(box.front, p->position.z);
        }
    }
    return box;
}

// A copy of a definition piece with its curves split into straight pieces,
// linked nowhere; null when it cannot be made.
Objex* StraightCopy(Objex* piece)
{
    // The copy keeps the definition untouched, so the same lists can be fitted again at another
    // size or angle.
    Objex* copy = DuplicateObject(piece, nullptr, nullptr, FloatPoint{}, false, kDuplicateCommand);
    if (copy)
        ConvertObjectCurvesToPolygons(copy);
    return copy;
}

// How a definition piece is fitted to the skylight: scaled about the origin
// in the plan, moved so that the definition's centre lands on the
// skylight's, and turned about that centre.
struct PieceFit {
    float sx, sz, ox, oz, cx, cz, turn;

    // lowerFrom: the index from which points go down by drop before the turn.
    void Apply(Objex* piece, size_t lowerFrom = SIZE_MAX, float drop = 0.0f) const
    {
        // Every point is marked selected for the ScaleObject call, and the loop after it takes the
        // marks off again.
        for (Poinz* p = piece->firstPoint; p; p = p->next)
            p->selected = 1;
        TransformRecord scale;
        scale.scale = {sx, 1.0f, sz};
        ScaleObject(piece, &scale);
        size_t index = 0;
        for (Poinz* p = piece->firstPoint; p; p = p->next, ++index) {
            p->selected = 0;
            p->position.x += ox;
            p->position.z += oz;
            // Points are counted from the start of the chain. The default lowerFrom of SIZE_MAX is
            // never reached, so pieces without a drop keep their heights.
            if (index >= lowerFrom)
                p->position.y += drop;
            if (turn != 0.0f)
                Rotate(&p->position.x, &p->position.z, cx, cz, turn);
        }
        // Both sets of bounds are taken only now, since the scaling, shifting and turning above
        // have moved the points.
        RecomputeObjectBounds(piece);
        Float3DRect box = EmptyBounds3D();
        GetObject3DBounds(piece, false, &box, false);
        piece->bounds3D = box;
    }
};

// Both sides of each point get the record's side one material, so the piece looks the same
// whichever side is seen.
void TakeSkylightMaterial(Objex* piece, const RoofAttachmentRecord& record)
{
    for (Poinz* p = piece->firstPoint; p; p = p->next) {
        p->leftTextureID = p->rightTextureID = record.sideOneTextureID;
        p->leftTextureScale = p->rightTextureScale = record.sideOneScale;
        p->leftColor = p->rightColor = record.sideOneColor;
    }
}

size_t PointCount(const Objex* piece)
{
    size_t count = 0;
    for (const Poinz* p = piece->firstPoint; p; p = p->next)
        ++count;
    return count;
}

}  // namespace

// Taking the offset away raises the point above the bare plane, because y grows downward.
float RoofPlane::Y(float x, float z) const { return ComputePointOnPlane(x, z, a, b, c, d) - offset; }

bool RoofPlaneOf(const Objex* faceOrPanel, RoofPlane* plane)
{
    // A face carries the plane in its own parameters, while a panel keeps it in the object its
    // typeData points to. A panel without that object fails the null test below, and the caller's
    // plane is left unchanged.
    const Objex* source = nullptr;
    if (faceOrPanel && faceOrPanel->type == kRoofFace32Obj)
        source = faceOrPanel;
    else if (faceOrPanel && faceOrPanel->type == kRoofPanelObj)
        source = static_cast<const Objex*>(faceOrPanel->typeData);
    if (!source)
        return false;
    *plane = {source->param1, source->param2, source->param3, source->param4, source->param5};
    return true;
}

void DeriveRectangularSkylightPoints(float cx, float cz, Vector3* points, bool useGiven,
                                     const RoofAttachmentRecord* record)
{
    float w = 0.0f, l = 0.0f;
    SkylightSize(useGiven, record, &w, &l);
    // Signs of the half width and half length, going round from the corner with the smallest x and
    // z. With centre (100, 100), width 40 and length 20 the points are (80, 90), (120, 90), (120,
    // 110) and (80, 110).
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < kRectangularSkylightPoints; ++i) {
        points[i].x = cx + corners[i][0] * w / 2.0f;
        points[i].z = cz + corners[i][1] * l / 2.0f;
    }
}

void DeriveOctagonSkylightPoints(float cx, float cz, Vector3* points, bool useGiven,
                                 const RoofAttachmentRecord* record)
{
    float w = 0.0f, l = 0.0f;
    SkylightSize(useGiven, record, &w, &l);
    // Only the width counts: it is the distance between opposite corners, and the length is
    // ignored.
    const float r = w / 2.0f;
    float a = 0.0f;
    for (int i = 0; i < kOctagonalSkylightPoints; ++i) {
        // The angle advances by an eighth of a turn before each use, so the first corner lies at
        // 45 degrees and the last at 360. With width 100 about the origin the first two are near
        // (35.4, -35.4) and (0, -50).
        a += 0.7853982f;
        points[i].x = cx + r * std::cos(a);
        points[i].z = cz - r * std::sin(a);
    }
}

void DeriveEllipticalSkylightPoints(float cx, float cz, Vector3* points, bool useGiven,
                                    const RoofAttachmentRecord* record)
{
    float w = 0.0f, l = 0.0f;
    SkylightSize(useGiven, record, &w, &l);
    // One radius serves both axes, so the outline is a circle of the given width whatever the
    // length.
    const float r = w / 2.0f;
    // Four runs of nine points, ten degrees apart and descending: 180 to 100, 90 to 10, 360 to 280
    // and 270 to 190. Together they go once round without a repeated point, in the opposite
    // direction to the octagon. The array must have room for all 36.
    const float starts[4] = {180.0f, 90.0f, 360.0f, 270.0f};
    int i = 0;
    for (float start : starts) {
        for (int step = 0; step < 9; ++step, ++i) {
            const float a = (start - 10.0f * static_cast<float>(step)) * kDegrees;
            points[i].x = cx + r * std::cos(a);
            points[i].z = cz - r * std::sin(a);
        }
    }
}

// Matches the face's subtype against the record's extraLong. The number has to be kept up to date
// when a skylight changes face, as DoesRoofAttachmentFitOnAny3DPanel does; a number no face
// carries gives null.
Objex* FindSkylightOwnerPanel(const Objex* skylight, const Objex* roof)
{
    const RoofAttachmentRecord* record = RecordOf(skylight);
    if (!record || !roof || roof->type != kRoofObj)
        return nullptr;
    for (Objex* face = FirstBuilt3DPiece(roof); face; face = face->next)
        if (face->type == kRoofFace32Obj && face->subtype == record->extraLong)
            return face;
    return nullptr;
}

void CreateSkylightPoints(Objex* skylight, const Objex* host, Vector3* points, int count, float cx, float cz,
                          float angleDegrees)
{
    if (!skylight || !host || !points || count <= 0)
        return;
    // A whole roof has many planes, so the skylight's own face must be looked up first. If none
    // matches, the null result makes RoofPlaneOf fail and nothing is appended.
    const Objex* planeSource = host->type == kRoofObj ? FindSkylightOwnerPanel(skylight, host) : host;
    RoofPlane plane;
    if (!RoofPlaneOf(planeSource, &plane))
        return;
    // An angle of 90 degrees means unturned; the loop then leaves the points exactly as they came,
    // free of rounding.
    const float turn = (angleDegrees - 90.0f) * kDegrees;
    for (int i = 0; i < count; ++i) {
        if (turn != 0.0f)
            Rotate(&points[i].x, &points[i].z, cx, cz, turn);
        // The height is computed after the turn, since it depends on where the point ends up on
        // the slope. The caller's array keeps the turned x and z, so passing it in again would
        // turn it twice.
        Poinz* point = CreatePointAt(points[i].x, plane.Y(points[i].x, points[i].z), points[i].z, skylight);
        if (!point)
            return;
        point->selected = 0;
        AppendPointToObject(point, skylight);
    }
}

// Copies the heights the outline has now, so the skylight's points must already lie on the roof
// plane. If the outline is lifted or moved later, the filler does not follow.
void CreateSkylightFillerPlane(Objex* skylight, int filler)
{
    RoofAttachmentRecord* record = RecordOf(skylight);
    if (!record)
        return;
    Objex* piece = CreateObject(kOpeningPiece900Obj, 1, 1, kWhite, kWhite, 1.0f, kFillerPenStyle, 0, FloatRect{},
                                nullptr, nullptr, nullptr, nullptr, nullptr);
    if (!piece)
        return;
    piece->subtype = filler;
    piece->layer = skylight->layer;
    const float shift = filler == kUpperFiller ? -kUpperFillerLift : filler == kLowerFiller ? kLowerFillerDrop : 0.0f;
    for (const Poinz* p = skylight->firstPoint; p; p = p->next) {
        Poinz* point = CreatePointAt(p->position.x, p->position.y + shift, p->position.z, piece);
        if (!point) {
            // A half-made plane is thrown away whole; the piece joins the record's list only once
            // all its points exist.
            DeleteObj(piece);
            return;
        }
        AppendPointToObject(point, piece);
    }
    RecomputeObjectBounds(piece);
    AppendPiece(record, piece);
}

void CreateCustomSkylightFillerPlane(Objex* skylight, Objex* framePiece, int filler)
{
    RoofAttachmentRecord* record = RecordOf(skylight);
    if (!record || !framePiece)
        return;
    // The frame piece must already be fitted, because the filler takes over its plan position as
    // it stands. Only type, subtype, layer and closing are changed, and the lower filler's
    // heights.
    Objex* piece = DuplicateObject(framePiece, nullptr, nullptr, FloatPoint{}, false, kDuplicateCommand);
    if (!piece)
        return;
    piece->type = kOpeningPiece900Obj;
    piece->closed = 1;
    piece->subtype = filler;
    piece->layer = skylight->layer;
    if (filler == kLowerFiller)
        for (Poinz* p = piece->firstPoint; p; p = p->next)
            p->position.y += kCustomLowerFillerDrop;
    AppendPiece(record, piece);
}

namespace {

// A custom skylight's pieces built again: the frame pieces, each with its two
// fillers, then what `rest` adds with the same fit, all at the definition's
// step count in the plan.
template <typename Rest>
void BuildCustomSkylightPieces(Objex* skylight, float cx, float cz, float angleDegrees, Rest rest)
{
    RoofAttachmentRecord* record = RecordOf(skylight);
    DocState* settings = CurrentDocState();
    if (!record || !settings)
        return;
    // Without frame pieces, or with a frame of no width or length, the scale below would divide by
    // zero or come out negative. Leaving here also keeps the existing pieces, as they are deleted
    // only further down.
    const DefinitionBox box = FrameBox(record->partLists[kSkylightFrameList]);
    if (!(box.Width() > 0.0f) || !(box.Length() > 0.0f))
        return;
    // Both settings are changed before the first StraightCopy and hold through the call of rest,
    // so frame, glass and trim are built under the same conditions.
    ScopedGlobal<int16_t> steps(settings->splineSteps, static_cast<int16_t>(settings->doorTrimDetail));
    ScopedGlobal<int16_t> plan(settings->viewOrientation, kPlanWorkingPlane);
    DeleteObjectList(record->symbolList);
    // AppendPiece walks this list from its head, so it must be empty rather than point at freed
    // pieces.
    record->symbolList = nullptr;

    PieceFit fit{};
    fit.sx = record->width / box.Width();
    fit.sz = record->height / box.Length();
    // The shift makes up for scaling about the origin. For a definition from x 0 to 100, a width
    // of 50 and cx 200, sx is 0.5 and ox is 200 - 0.5 * 100 / 2 = 175, so the edges land on 175
    // and 225, centred on 200.
    fit.ox = cx - fit.sx * (box.left + box.right) / 2.0f;
    fit.oz = cz - fit.sz * (box.back + box.front) / 2.0f;
    fit.cx = cx;
    fit.cz = cz;
    fit.turn = (angleDegrees - 90.0f) * kDegrees;

    for (Objex* frame = record->partLists[kSkylightFrameList]; frame; frame = frame->next) {
        Objex* piece = StraightCopy(frame);
        if (!piece)
            continue;
        // Fitted before the fillers are made, since they are duplicates of this piece and are not
        // fitted themselves.
        fit.Apply(piece);
        AppendPiece(record, piece);
        CreateCustomSkylightFillerPlane(skylight, piece, kUpperFiller);
        CreateCustomSkylightFillerPlane(skylight, piece, kLowerFiller);
    }
    rest(*record, fit);
}

}  // namespace

// With constinit the slot holds the host version before any run-time initialiser starts, so it can
// be called or replaced from one without depending on link order.
constinit Replaceable<void(Objex*, float, float, float)> CreateCustomSkylightSymbols(
    &HostCreateCustomSkylightSymbols);

void HostCreateCustomSkylightSymbols(Objex* skylight, float cx, float cz, float angleDegrees)
{
    BuildCustomSkylightPieces(skylight, cx, cz, angleDegrees, [&](RoofAttachmentRecord& record, PieceFit& fit) {
        for (Objex* glass = record.partLists[kSkylightGlassList]; glass; glass = glass->next) {
            Objex* copy = StraightCopy(glass);
            if (!copy)
                continue;
            // The flags are cleared on the copy while MakeParallel works and put on its result
            // from the definition afterwards. The outline is made before the fit, so the pen width
            // counts in the definition's units.
            copy->optionFlags = 0;
            Objex* piece = MakeParallel(copy, glass->penWidth, false);
            if (!piece)
                continue;
            piece->optionFlags = glass->optionFlags;
            fit.Apply(piece);
            TakeSkylightMaterial(piece, record);
            AppendPiece(&record, piece);
        }
        for (Objex* trim = record.partLists[kSkylightTrimList]; trim; trim = trim->next) {
            Objex* piece = StraightCopy(trim);
            if (!piece)
                continue;
            // The second half of the trim's points is lowered by param5, giving the band its
            // height: of 8 points, those with index 4 to 7 go down. The count is taken from the
            // copy, because splitting curves may have added points.
            fit.Apply(piece, PointCount(piece) / 2, trim->param5);
            TakeSkylightMaterial(piece, record);
            AppendPiece(&record, piece);
        }
        // Mirroring comes last and covers the whole list, so frames, fillers, glass and trim flip
        // together about the skylight's centre. Both flags may be set, and then both flips are
        // made.
        ScopedGlobal<float> flipX(gFlipCenterX, cx);
        ScopedGlobal<float> flipY(gFlipCenterY, cz);
        if (record.extraBytes[0])
            FlipSkylightSymbols(record.symbolList, true);
        if (record.extraBytes[1])
            FlipSkylightSymbols(record.symbolList, false);
    });
}

void CreateCustomSkylightFramePieces(Objex* skylight, float cx, float cz, float angleDegrees)
{
    // The empty step leaves out glass, trim and the mirroring, all of which belong to the full
    // version's own step.
    BuildCustomSkylightPieces(skylight, cx, cz, angleDegrees, [](RoofAttachmentRecord&, PieceFit&) {});
}

// Overwrites the heights left by the build, so it has to run after each rebuild and each move; x
// and z are only read. Example with a bare plane height of 100 and an offset of 10: frame 90,
// glass 84, trim with param5 4 at 82 and 86, upper filler 74, lower filler 92.
void FindCustomSkylightPointElevations(Objex* skylight, const Objex* faceOrPanel)
{
    const RoofAttachmentRecord* record = RecordOf(skylight);
    RoofPlane plane;
    if (!record || !RoofPlaneOf(faceOrPanel, &plane))
        return;
    const float offset = plane.offset;
    for (Objex* piece = record->symbolList; piece; piece = piece->next) {
        // The trim's first half is its upper edge and the second half its lower one, the same
        // split the build uses. Reordering the points of a trim piece would break both.
        const size_t half = PointCount(piece) / 2;
        size_t index = 0;
        for (Poinz* p = piece->firstPoint; p; p = p->next, ++index) {
            const float y = ComputePointOnPlane(p->position.x, p->position.z, plane.a, plane.b, plane.c, plane.d);
            switch (piece->type) {
            case kSkylightFramePieceObj: p->position.y = y - offset; break;
            case kOpeningPiece19Obj: p->position.y = y - (offset + 6.0f); break;
            case kOpeningPiece128Obj:
                p->position.y = y - (offset + 6.0f) + (index < half ? -piece->param5 : piece->param5) / 2.0f;
                break;
            case kOpeningPiece900Obj:
                p->position.y = piece->subtype == kUpperFiller   ? y - (offset + 12.0f + 4.0f)
                                : piece->subtype == kLowerFiller ? y - (offset - 2.0f)
                                                                 : y;
                break;
            default: break;
            }
        }
    }
}

void CalculateDormerPointElevations(Objex* dormer, const Objex* faceOrPanel)
{
    RoofPlane plane;
    if (!dormer || !RoofPlaneOf(faceOrPanel, &plane))
        return;
    // Only the heights change, so the call can be repeated after the dormer or the roof has moved.
    for (Poinz* p = dormer->firstPoint; p; p = p->next)
        p->position.y = plane.Y(p->position.x, p->position.z);
}

void CreateCustomSkylightBoundsPoints(Objex* object, const FloatRect* bounds)
{
    if (!object || !bounds)
        return;
    while (Poinz* p = object->firstPoint) {
        // The head moves on before the point is disposed of, so next is never read from a freed
        // point.
        object->firstPoint = p->next;
        DisposePoint(p);
    }
    // The hint may still name a freed point, and the count the old total; both are reset before
    // new points are appended.
    object->lastPointHint = nullptr;
    object->pointCount = 0;
    const float corners[4][2] = {{bounds->floatLeft, bounds->floatTop},
                                 {bounds->floatRight, bounds->floatTop},
                                 {bounds->floatRight, bounds->floatBottom},
                                 {bounds->floatLeft, bounds->floatBottom}};
    for (const auto& c : corners)
        if (Poinz* p = CreatePointAt(c[0], 0.0f, c[1], object))
            AppendPointToObject(p, object);
}

// The box is written even when there is nothing to measure. It then stays inside out, with left
// 32000 and right -32000, which a caller can recognise by left being greater than right.
void GetCustomSkylightBounds(Objex* skylight, FloatRect* bounds)
{
    if (!bounds)
        return;
    *bounds = {32000.0f, 32000.0f, -32000.0f, -32000.0f};
    const RoofAttachmentRecord* record = RecordOf(skylight);
    if (!record)
        return;
    for (const Objex* piece = record->symbolList; piece; piece = piece->next) {
        // Fillers, glass and trim are passed over, so the box follows the frame alone, as the
        // definition's box does in the build.
        if (piece->type != kSkylightFramePieceObj)
            continue;
        for (const Poinz* p = piece->firstPoint; p; p = p->next) {
            bounds->floatLeft = std::fmin(bounds->floatLeft, p->position.x);
            bounds->floatRight = std::fmax(bounds->floatRight, p->position.x);
            bounds->floatTop = std::fmin(bounds->floatTop, p->position.z);
            bounds->floatBottom = std::fmax(bounds->floatBottom, p->position.z);
        }
    }
}

void DeleteCustomSkylightSymbols(RoofAttachmentRecord* record)
{
    if (!record)
        return;
    DeleteObjectList(record->symbolList);
    record->symbolList = nullptr;
    // Taken by reference so that the null is written back into the record; a second call, or a
    // later rebuild, then finds empty lists instead of freed ones. The record itself is not freed.
    for (Objex*& list : record->partLists) {
        DeleteObjectList(list);
        list = nullptr;
    }
}

// Changes the built pieces only. A rebuild colours glass and trim from the record's side one
// values again, so a lasting change has to be stored there as well.
void ApplyVisualAttributesToSkylightSymbols(Objex* skylight, int32_t textureID, const RGBColor& color,
                                            const ShortPoint& scale)
{
    const RoofAttachmentRecord* record = RecordOf(skylight);
    if (!record)
        return;
    for (Objex* piece = record->symbolList; piece; piece = piece->next) {
        if (piece->type != kOpeningPiece19Obj && piece->type != kOpeningPiece128Obj)
            continue;
        for (Poinz* p = piece->firstPoint; p; p = p->next) {
            p->leftTextureID = p->rightTextureID = textureID;
            p->leftColor = p->rightColor = color;
            p->leftTextureScale = p->rightTextureScale = scale;
        }
    }
}

QRegion CreateObjectAppleRegion(const Objex* object)
{
    return object ? RegionOfPoints(object->firstPoint) : QRegion();
}

QRegion CreateSkylightAppleRegion(const Vector3* points, int count)
{
    QPolygon polygon;
    // Only x and z are read, so the points may still lack heights. A null array gives an empty
    // region.
    for (int i = 0; points && i < count; ++i)
        polygon << Truncated(points[i].x, points[i].z);
    return polygon.size() < 3 ? QRegion() : QRegion(polygon, Qt::OddEvenFill);
}

QRegion CreateCustomSkylightAppleRegion(const Objex* first)
{
    QRegion region;
    for (const Objex* piece = first; piece; piece = piece->next)
        region ^= CreateObjectAppleRegion(piece);
    return region;
}

QRegion RoofAttachmentRegion(const Objex* attachment)
{
    if (IsCustom(attachment))
        return CreateCustomSkylightAppleRegion(RecordOf(attachment)->symbolList);
    return CreateObjectAppleRegion(attachment);
}

// Adding the inner region changes nothing exactly when it is already covered. An empty inner
// region passes too, so callers test for that first.
bool RegionWithin(const QRegion& inner, const QRegion& outer) { return outer.united(inner) == outer; }

bool SkylightOverlapsWithOthers(const Objex* roofOrPanel, const QRegion& region, bool ignore, uint32_t ignoreID)
{
    if (!roofOrPanel)
        return false;
    for (const Objex* child = roofOrPanel->firstChild; child; child = child->next) {
        // Only skylights with a record block the place; dormers among the children are passed
        // over.
        if (child->type != kSkylightObj || !child->typeData || (ignore && child->objectID == ignoreID))
            continue;
        if (RoofAttachmentRegion(child).intersects(region))
            return true;
    }
    return false;
}

Objex* FindSkylightRoofPanel(const Vector3* points, int count, float, float, Objex** face)
{
    return FindForRegion(CreateSkylightAppleRegion(points, count), face);
}

// The pieces must already be fitted at their place in the plan, since the region is taken from
// their points as they stand.
Objex* FindCustomSkylightRoofPanel(const Objex* firstPiece, float, float, Objex** face)
{
    return FindForRegion(CreateCustomSkylightAppleRegion(firstPiece), face);
}

Objex* FindDormerRoofPanel(float x, float z, Objex** face)
{
    // Cleared at the start, unlike in the skylight searches, so a miss gives the caller a null
    // face.
    if (face)
        *face = nullptr;
    Layer* layer = gCurDocument ? gCurDocument->itsCurLayer : nullptr;
    if (!layer)
        return nullptr;
    // A dormer is placed by a single point: its outline is not tested, nor whether it meets a
    // skylight.
    const QPoint click = Truncated(x, z);
    Objex* result = nullptr;
    for (Objex* object = layer->firstObject; object; object = object->next) {
        if (object->type == kRoofPanelObj && CreateObjectAppleRegion(object).contains(click))
            result = object;
        if (object->type != kRoofObj)
            continue;
        for (Objex* f = FirstBuilt3DPiece(object); f; f = f->next) {
            if (f->type == kRoofFace32Obj && CreateObjectAppleRegion(f).contains(click)) {
                result = object;
                if (face)
                    *face = f;
            }
        }
    }
    return result;
}

bool DoesRoofAttachmentFitOnAny3DPanel(Objex* roof, Objex* attachment, Objex** face)
{
    RoofAttachmentRecord* record = RecordOf(attachment);
    if (!roof || roof->type != kRoofObj || !record)
        return false;
    const QRegion region = RoofAttachmentRegion(attachment);
    if (region.isEmpty())
        return false;
    const bool skylight = attachment->type == kSkylightObj;
    for (Objex* f = FirstBuilt3DPiece(roof); f; f = f->next) {
        // The present face is skipped, so true means the attachment has gone to a different one.
        // The first face that fits is taken, where the searches over the layer keep the last.
        if (f->type != kRoofFace32Obj || f->subtype == record->extraLong)
            continue;
        if (!RegionWithin(region, CreateObjectAppleRegion(f)))
            continue;
        // The skylight may itself be a child of this roof and would then overlap its own region,
        // so it is left out by its ID. Dormers are not tested for overlap.
        if (skylight && SkylightOverlapsWithOthers(roof, region, true, attachment->objectID))
            continue;
        if (face)
            *face = f;
        // From here on FindSkylightOwnerPanel gives the new face. The points keep their old
        // heights, so the caller has to put them on the new plane. When no face fits, the old
        // number stays.
        record->extraLong = f->subtype;
        return true;
    }
    return false;
}
