#include "tools/portano/component_builders.h"

#include "engine/construct3d/plane_records.h"
#include "engine/construct3d/scene_list.h"
#include "engine/construct3d/skylights.h"
#include "engine/construct3d/triangulation.h"
#include "engine/model/bounds.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/duplicating.h"
#include "engine/model/globals.h"
#include "engine/model/groups_floors.h"
#include "engine/model/layer_box_index.h"
#include "engine/model/object_edits.h"
#include "engine/model/objects.h"
#include "engine/model/parallel.h"
#include "engine/model/record_pool.h"
#include "engine/model/splines.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "engine/openings3d/opening_holes.h"
#include "engine/openings3d/opening_pieces.h"
#include "engine/openings3d/wall_faces.h"
#include "tools/portano/component_outlines.h"

#include <bit>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

constexpr float kCasingDepthMargin = 2.1f;   // casings stand this far out of each wall face
constexpr float kHoleDepth = 4.0f;           // the holes stand before the carved face
constexpr float kEqualPanelsShade = 0.9f;    // the renderer's shade of the thinnest panels

// What every builder needs of the opening: its record, wall and settings, the
// drawing's offset and how far the wall's floor raises the opening.
struct OpeningFrame {
    Objex* opening = nullptr;
    AttachmentRecord* record = nullptr;
    Objex* wall = nullptr;
    const DocState* settings = nullptr;
    WindowOffset offset;
    float floorDepth = 0.0f;
    // The piece this build appended last, so that an append need not walk
    // the whole list.
    mutable Objex* last = nullptr;
};

std::optional<OpeningFrame> FrameOf(Objex* opening)
{
    const DocState* settings = CurrentDocState();
    if (!opening || !settings || !opening->parent || !opening->typeData)
        return std::nullopt;
    OpeningFrame frame;
    frame.opening = opening;
    frame.record = static_cast<AttachmentRecord*>(opening->typeData);
    frame.wall = opening->parent;
    frame.settings = settings;
    frame.offset = GetWindowOffset();
    frame.floorDepth = WallFloorDepthInPlan(frame.wall, settings);
    return frame;
}

bool HasEndPoints(const Objex* opening) { return opening->firstPoint && opening->firstPoint->next; }

// The drawing's x and z onto the opening's x and y, at a depth; tangents
// turn the same way (they are relative, so they are not shifted).
void MapPoint(Poinz* point, const OpeningFrame& frame, float depth)
{
    const Vector3 p = point->position;
    point->position = {p.x - frame.offset.across,
                       p.z - (frame.floorDepth + frame.offset.lowest + frame.record->elevation), depth};
    for (Vector3* t : {&point->inTangent, &point->outTangent})
        *t = {t->x, t->z, 0.0f};
}

void MapPoints(Objex* piece, const OpeningFrame& frame, float depth)
{
    for (Poinz* point = piece->firstPoint; point; point = point->next)
        MapPoint(point, frame, depth);
}

// The opening's material as ApplyStandardFinish gives every point of a piece,
// set on the way by builders that walk the points anyway.
struct PointMaterial {
    int32_t textureID;
    RGBColor color;
    ShortPoint scale;

    explicit PointMaterial(const Objex* opening)
        : textureID(opening->textureID), color(opening->penColor), scale(opening->textureScale1)
    {
    }
    void ApplyTo(Poinz* point) const
    {
        point->leftTextureID = point->rightTextureID = textureID;
        point->leftColor = point->rightColor = color;
        point->leftTextureScale = point->rightTextureScale = scale;
    }
};

void MapPointsWithMaterial(Objex* piece, const OpeningFrame& frame, float depth, const PointMaterial& material)
{
    for (Poinz* point = piece->firstPoint; point; point = point->next) {
        MapPoint(point, frame, depth);
        material.ApplyTo(point);
    }
}

// Every piece is measured when finished, so its copy is not measured first.
Objex* CopyOutline(Objex* outline)
{
    Objex* copy = DuplicateObjectUnmeasured(outline, nullptr, nullptr, FloatPoint{}, false, kDuplicateCommand);
    if (copy)
        copy->prev = copy->next = nullptr;
    return copy;
}

// Curves flattened, as ConvertObjectCurvesToPolygons does; that is one slot
// call per segment, so an outline of straight segments is left as it is
// while the host's version, which changes nothing there, is installed.
void FlattenCurves(Objex* copy)
{
    if (!ConvertSegmentCurveToPolygon.IsReplaced()) {
        bool curved = false;
        const Poinz* point = copy->firstPoint;
        for (; point && point->next && !curved; point = point->next)
            curved = !IsStraightSegment(point, point->next);
        if (!curved && copy->closed && point && point != copy->firstPoint)
            curved = !IsStraightSegment(point, copy->firstPoint);
        if (!curved)
            return;
    }
    ConvertObjectCurvesToPolygons(copy);
}

// Appends, for every point there is now, a point at the same x and y at the
// depth; with or without the front point's tangents, with the material when
// one is given. Linked as AppendPointToObject links, the last point kept at hand.
bool AppendBackRing(Objex* piece, float depth, bool withTangents, const PointMaterial* material = nullptr)
{
    Poinz* const lastFront = LastPoint(piece);
    if (!lastFront)
        return true;
    Poinz* last = lastFront;
    for (const Poinz* f = piece->firstPoint;; f = f->next) {
        const Vector3 in = withTangents ? f->inTangent : Vector3{};
        const Vector3 out = withTangents ? f->outTangent : Vector3{};
        Poinz* back = CreatePoint(f->kind, 0, 0, in.x, in.y, in.z, f->position.x, f->position.y, depth, out.x,
                                  out.y, out.z, 0, 0, 0, piece);
        if (!back)
            return false;
        if (material)
            material->ApplyTo(back);
        NoteModelChanged();
        back->next = nullptr;
        back->prev = last;
        last->next = back;
        last = back;
        piece->lastPointHint = back;
        ++piece->pointCount;
        if (f == lastFront)
            return true;
    }
}

// Links a finished piece at the end of the list being built; the material is
// set here unless the builder set it on the way.
void FinishAndAppend(Objex* piece, const OpeningFrame& frame, bool materialSet = false)
{
    piece->prev = piece->next = nullptr;
    piece->parent = frame.opening;
    piece->layer = frame.opening->layer;
    piece->sourceObject = nullptr;
    if (!materialSet)
        ApplyStandardFinish(piece, frame.opening);
    FinishPieceGeometry(piece);
    if (frame.last) {
        piece->prev = frame.last;
        frame.last->next = piece;
    } else {
        AppendPiece(frame.record, piece);
    }
    frame.last = piece;
}

void ClearPieces(AttachmentRecord* record)
{
    DeleteObjectList(record->frameList);
    record->frameList = nullptr;
    record->elevation = 0.0f;
}

template <typename Visit>
void ForEachDrawnObject(Visit visit)
{
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
        for (Objex* object = layer->firstObject; object;) {
            Objex* following = object->next;
            if (!visit(object))
                return;
            object = following;
        }
    }
}

// A casing solid: the band outside the outline, the trim width wide, one ring
// before each wall face.
bool BuildCasing(Objex* outline, const OpeningFrame& frame)
{
    if (!HasEndPoints(frame.opening))
        return false;
    const float depth = WallThicknessInPlan(frame.wall, frame.settings) / 2.0f + kCasingDepthMargin;
    Objex* copy = CopyOutline(outline);
    if (!copy)
        return true;
    FlattenCurves(copy);
    Verify2DObjectDirection(copy, true);
    // MakeParallel's band with optionFlags 2, made in the copy.
    Objex* band = copy;
    JoinParallelBand(band, kParallelRight,
                     ConvertWorldToScreen(std::trunc(frame.record->trimWidth), frame.settings, false));
    const PointMaterial material(frame.opening);
    MapPointsWithMaterial(band, frame, depth, material);
    band->type = kOpeningPiece18Obj;
    if (!AppendBackRing(band, -depth, false, &material)) {
        DeleteObj(band);
        return true;
    }
    band->ringCount = 2;
    FinishAndAppend(band, frame, true);
    return true;
}

// The panel's shade: 1 for the thickest panels down to 0.9 for the thinnest;
// 0.9 when all are equally thick, where the spread would divide 0 by 0.
float PanelShade(float thickness, float greatest, float range)
{
    if (!(range > 0.0f))
        return kEqualPanelsShade;
    const float quotient = (thickness - greatest) / range;
    return static_cast<float>(1.0 + 0.1 * static_cast<double>(quotient));
}

void BuildPanel(Objex* outline, const OpeningFrame& frame, std::optional<float> shade)
{
    const float thickness = ConvertWorldToScreen(outline->param5, frame.settings, false);
    Objex* copy = CopyOutline(outline);
    if (!copy)
        return;
    copy->closed = 1;
    copy->type = kOpeningPiece128Obj;
    copy->subtype = kOpeningPiece128Obj;
    if (shade)
        copy->param5 = *shade;
    MapPoints(copy, frame, thickness / 2.0f);
    if (!AppendBackRing(copy, -thickness / 2.0f, true)) {
        DeleteObj(copy);
        return;
    }
    copy->ringCount = 2;
    FinishAndAppend(copy, frame);
}

struct ThicknessSpread {
    float least = 32000.0f;
    float greatest = -32000.0f;
};

ThicknessSpread PanelThicknesses()
{
    ThicknessSpread spread;
    ForEachDrawnObject([&](Objex* object) {
        if (ComponentKindOf(object) == kPanelComponent) {
            spread.least = std::fmin(spread.least, object->param5);
            spread.greatest = std::fmax(spread.greatest, object->param5);
        }
        return true;
    });
    return spread;
}

// A grill bar: a band centred on the line, as wide as the grill.
void BuildGrillBar(Objex* grillLine, const OpeningFrame& frame)
{
    if (!grillLine || !HasEndPoints(frame.opening))
        return;
    Objex* copy = CopyOutline(grillLine);
    if (!copy)
        return;
    FlattenCurves(copy);
    copy->optionFlags = 0;
    Objex* band = MakeParallel(copy, ConvertScreenToWorld(grillLine->penWidth, frame.settings, false), false);
    if (!band)
        return;
    band->type = kOpeningPiece19Obj;
    MapPoints(band, frame, 0.0f);
    band->ringCount = 1;
    ReverseObjectDirection(band);
    FinishAndAppend(band, frame);
}

// A grill centre line: the line as drawn, with its pen width.
void BuildCentreLine(Objex* grillLine, const OpeningFrame& frame)
{
    Objex* copy = grillLine ? CopyOutline(grillLine) : nullptr;
    if (!copy)
        return;
    copy->type = kOpeningPiece19Obj;
    MapPoints(copy, frame, 0.0f);
    copy->ringCount = 1;
    FinishAndAppend(copy, frame);
}

// An opening mask: the casing outline as drawn. The definition's masks share
// the custom skylight frames' code.
void BuildMask(Objex* casingOutline, const OpeningFrame& frame)
{
    Objex* copy = casingOutline ? CopyOutline(casingOutline) : nullptr;
    if (!copy)
        return;
    copy->type = kSkylightFramePieceObj;
    MapPoints(copy, frame, 0.0f);
    FinishAndAppend(copy, frame);
}

// ---- the preview's pieces kept between builds ----
//
// An edit changes one outline or two, yet the preview opening is rebuilt
// after every edit. A piece is made again only when something it is made
// from differs from the last build (compared by a 64-bit hash); otherwise the
// piece that build made is linked into the new list as it is. A kept piece is taken only while it is
// still in the opening's list and unchanged, so pieces freed or changed by
// anyone else are simply built again.

// A running 64-bit hash. Each step takes two 64-bit words and multiplies them,
// each mixed with a constant and one with the hash so far, to a 128-bit
// product whose halves are folded together: every input bit reaches every
// output bit, where a 64-bit product only carries a change upwards.
struct Hasher {
    static constexpr uint64_t kBasis = 0x243f6a8885a308d3ull;
    static constexpr uint64_t kLeft = 0xa0761d6478bd642full;
    static constexpr uint64_t kRight = 0xe7037ed1a0b428dbull;
    uint64_t hash = kBasis;
    void Add(uint64_t a, uint64_t b)
    {
        const unsigned __int128 product =
            static_cast<unsigned __int128>(a ^ hash ^ kLeft) * static_cast<unsigned __int128>(b ^ kRight);
        hash = static_cast<uint64_t>(product) ^ static_cast<uint64_t>(product >> 64);
    }
    void Add(uint64_t word) { Add(word, 0); }
    void Add(uint32_t word) { Add(uint64_t{word}); }
    void Add(float value) { Add(std::bit_cast<uint32_t>(value)); }
};

uint64_t Words(uint32_t low, uint32_t high) { return uint64_t{low} | uint64_t{high} << 32; }
uint64_t Bits(float low, float high) { return Words(std::bit_cast<uint32_t>(low), std::bit_cast<uint32_t>(high)); }

// Points hashed in turn into four running hashes, which go into the whole one
// at the end: four short chains of multiplications instead of one long one.
struct PointLanes {
    Hasher lanes[4] = {Hasher{}, Hasher{Hasher::kBasis ^ 1}, Hasher{Hasher::kBasis ^ 2}, Hasher{Hasher::kBasis ^ 3}};
    unsigned next = 0;

    Hasher& Next() { return lanes[next++ & 3u]; }
    void AddTo(Hasher& h) const
    {
        h.Add(lanes[0].hash, lanes[1].hash);
        h.Add(lanes[2].hash, lanes[3].hash);
    }
};

// What every piece is made from besides its outline: the opening's frame,
// hashed once a build.
uint64_t FrameInputsOf(const OpeningFrame& frame)
{
    Hasher h;
    const Objex* opening = frame.opening;
    const DocState& s = *frame.settings;
    for (uint32_t word : {uint32_t(opening->textureID), uint32_t(opening->penColor.red),
                          uint32_t(opening->penColor.green), uint32_t(opening->penColor.blue),
                          uint32_t(s.worldUnitCode), uint32_t(s.splineSteps), uint32_t(HasEndPoints(opening))})
        h.Add(word);
    for (float value : {float(opening->textureScale1.x), float(opening->textureScale1.y), float(s.drawingScale),
                        frame.offset.across, frame.offset.lowest, frame.floorDepth, float(frame.record->trimWidth),
                        WallThicknessInPlan(frame.wall, frame.settings)})
        h.Add(value);
    return h.hash;
}

// Everything a piece is made from: the outline, its shade and the frame.
uint64_t InputsOf(const Objex* outline, uint64_t frameInputs, float shade)
{
    Hasher h{frameInputs};
    h.Add(Words(uint32_t(outline->type), uint32_t(outline->subtype)),
          Words(uint32_t(outline->closed), uint32_t(outline->ringCount)));
    h.Add(Words(uint32_t(outline->pointCount), uint32_t(outline->optionFlags)),
          Bits(float(outline->param4), float(outline->param5)));
    h.Add(Bits(float(outline->penWidth), shade));
    PointLanes lanes;
    for (const Poinz* p = outline->firstPoint; p; p = p->next) {
        Hasher& lane = lanes.Next();
        lane.Add(Words(uint32_t(p->kind), std::bit_cast<uint32_t>(p->position.x)), Bits(p->position.y, p->position.z));
        lane.Add(Bits(p->inTangent.x, p->inTangent.y), Bits(p->inTangent.z, p->outTangent.x));
        lane.Add(Bits(p->outTangent.y, p->outTangent.z));
    }
    lanes.AddTo(h);
    return h.hash;
}

// What a kept piece must still be: a hash of its kind and points.
uint64_t ShapeOf(const Objex* piece)
{
    Hasher h;
    h.Add(Words(uint32_t(piece->type), uint32_t(piece->ringCount)), uint64_t{uint32_t(piece->pointCount)});
    PointLanes lanes;
    for (const Poinz* p = piece->firstPoint; p; p = p->next)
        lanes.Next().Add(Bits(p->position.x, p->position.y), uint64_t{std::bit_cast<uint32_t>(p->position.z)});
    lanes.AddTo(h);
    return h.hash;
}

struct KeptPiece {
    const Objex* outline = nullptr;
    uint64_t inputs = 0;
    Objex* piece = nullptr;
    uint64_t shape = 0;
};

// The last build's pieces in the order it made them. A build walks the
// outlines in the same order as the one before unless the drawing changed
// order, so the entry looked for is mostly the next one; an index by outline
// is made only when it is not.
struct PieceCache {
    const DocumentModel* document = nullptr;
    const Objex* opening = nullptr;
    std::vector<KeptPiece> pieces;
};

class KeptPieceFinder {
public:
    explicit KeptPieceFinder(std::vector<KeptPiece>& pieces) : pieces_(pieces) {}

    KeptPiece* Find(const Objex* outline)
    {
        if (next_ < pieces_.size() && pieces_[next_].outline == outline)
            return &pieces_[next_++];
        if (pieces_.empty())
            return nullptr;
        if (index_.empty())
            for (size_t i = 0; i < pieces_.size(); ++i)
                index_.emplace(pieces_[i].outline, i);
        const auto found = index_.find(outline);
        if (found == index_.end())
            return nullptr;
        next_ = found->second + 1;
        return &pieces_[found->second];
    }

private:
    std::vector<KeptPiece>& pieces_;
    std::unordered_map<const Objex*, size_t> index_;
    size_t next_ = 0;
};

PieceCache sPieceCache;

void ForgetKeptPieces() { sPieceCache = {}; }
[[maybe_unused]] const bool sCacheReset = RegisterGlobalsReset(&ForgetKeptPieces);

// Links a kept piece at the end of the list being built.
void Relink(Objex* piece, const OpeningFrame& frame)
{
    piece->prev = piece->next = nullptr;
    if (frame.last) {
        piece->prev = frame.last;
        frame.last->next = piece;
    } else {
        frame.record->frameList = piece;
    }
    frame.last = piece;
}

// The frame of an opening whose build may start: a document with layers.
std::optional<OpeningFrame> BuildFrameOf(Objex* opening)
{
    if (!gCurDocument || !gCurDocument->itsLayers)
        return std::nullopt;
    return FrameOf(opening);
}

}  // namespace

WindowOffset GetWindowOffset()
{
    if (!gCurDocument || !gCurDocument->itsDocState)
        return {};
    Float3DRect box{32000.0f, 32000.0f, 32000.0f, -32000.0f, -32000.0f, -32000.0f};
    GetAllLayersObj3DBounds(gCurDocument->itsCurLayer, false, &box, false);
    const double across = box.floatLeft + (static_cast<double>(box.floatRight) - box.floatLeft) / 2.0;
    return {static_cast<float>(across), box.floatFront};
}

void BuildCustomWindowSeparator(Objex* grillLine, Objex* opening)
{
    if (const auto frame = FrameOf(opening))
        BuildGrillBar(grillLine, *frame);
}

void BuildDoorPanel(Objex* panelOutline, Objex* opening, float thicknessRange, float greatestThickness)
{
    const auto frame = FrameOf(opening);
    if (!panelOutline || !frame || !HasEndPoints(opening))
        return;
    BuildPanel(panelOutline, *frame, PanelShade(panelOutline->param5, greatestThickness, thicknessRange));
}

void BuildCustomWindowSeparatorForExport(Objex* grillLine, Objex* opening)
{
    if (const auto frame = FrameOf(opening))
        BuildCentreLine(grillLine, *frame);
}

void BuildMaskObjectForExport(Objex* casingOutline, Objex* opening)
{
    if (const auto frame = FrameOf(opening))
        BuildMask(casingOutline, *frame);
}

void BuildDoorPanelForExport(Objex* panelOutline, Objex* opening)
{
    const auto frame = FrameOf(opening);
    if (panelOutline && frame)
        BuildPanel(panelOutline, *frame, std::nullopt);
}

int BuildCustomWindowFrameForPreview(Objex* opening)
{
    const auto frame = BuildFrameOf(opening);
    if (!frame)
        return 0;
    if (sPieceCache.document != gCurDocument || sPieceCache.opening != opening)
        sPieceCache = {gCurDocument, opening, {}};
    // The last build's pieces, taken off the list: kept ones go back in the
    // new order, the rest are freed at the end.
    std::unordered_set<Objex*> previous;
    // With nothing to keep, the last build's pieces go one before each new
    // piece is made, so that the new one takes the room just given back while
    // it is still in the cache.
    Objex* stale = nullptr;
    if (sPieceCache.pieces.empty()) {
        stale = frame->record->frameList;
    } else {
        for (Objex* piece = frame->record->frameList; piece; piece = piece->next)
            previous.insert(piece);
    }
    frame->record->frameList = nullptr;
    frame->record->elevation = 0.0f;
    std::vector<KeptPiece> kept;
    kept.reserve(sPieceCache.pieces.size());
    KeptPieceFinder finder(sPieceCache.pieces);
    const uint64_t frameInputs = FrameInputsOf(*frame);

    const ThicknessSpread spread = PanelThicknesses();
    const float range = spread.greatest - spread.least;
    ForEachDrawnObject([&](Objex* object) {
        const int32_t kind = ComponentKindOf(object);
        if (kind != kGrillComponent && !IsCasingKind(kind) && kind != kPanelComponent)
            return true;
        if (IsCasingKind(kind) && !HasEndPoints(opening))
            return false;
        const float shade = kind == kPanelComponent ? PanelShade(object->param5, spread.greatest, range) : 0.0f;
        const uint64_t inputs = InputsOf(object, frameInputs, shade);
        if (KeptPiece* found = finder.Find(object); found && found->inputs == inputs &&
                                                   previous.count(found->piece) &&
                                                   ShapeOf(found->piece) == found->shape) {
            Objex* piece = found->piece;
            previous.erase(piece);
            Relink(piece, *frame);
            kept.push_back(*found);
            return true;
        }
        // The new piece is made in the stale one's points.
        std::optional<PointRoomLoan> room;
        if (stale) {
            Objex* following = stale->next;
            stale->prev = stale->next = nullptr;
            room.emplace(stale);
            DeleteObj(stale);
            stale = following;
            if (stale)
                stale->prev = nullptr;
        }
        Objex* const before = frame->last;
        switch (kind) {
        case kGrillComponent: BuildGrillBar(object, *frame); break;
        case kPanelComponent:
            if (HasEndPoints(opening))
                BuildPanel(object, *frame, shade);
            break;
        default: BuildCasing(object, *frame); break;
        }
        if (frame->last != before)
            kept.push_back(KeptPiece{object, inputs, frame->last, ShapeOf(frame->last)});
        return true;
    });
    DeleteObjectList(stale);
    Objex* unused = nullptr;
    for (Objex* piece : previous) {
        piece->prev = nullptr;
        piece->next = unused;
        if (unused)
            unused->prev = piece;
        unused = piece;
    }
    DeleteObjectList(unused);
    sPieceCache.pieces = std::move(kept);
    return 1;
}

void ForgetPreviewPieces() { ForgetKeptPieces(); }

int BuildCustomWindowFrameForExport(Objex* opening)
{
    const auto frame = BuildFrameOf(opening);
    if (!frame)
        return 0;
    ClearPieces(frame->record);
    ForEachDrawnObject([&](Objex* object) {
        switch (ComponentKindOf(object)) {
        case kGrillComponent: BuildCentreLine(object, *frame); break;
        case kWindowCasingComponent:
        case kDoorCasingComponent: BuildMask(object, *frame); break;
        case kPanelComponent: BuildPanel(object, *frame, std::nullopt); break;
        default: break;
        }
        return true;
    });
    return 1;
}

int ComponentToolBuildCustomWindowFrame(Objex* opening)
{
    return gExportingWindow ? BuildCustomWindowFrameForExport(opening) : BuildCustomWindowFrameForPreview(opening);
}

void ComponentToolCarveDoorWindowAttachment(Plane* face, float direction, float length, const PlaneVertex* origin,
                                            AttachmentRecord* record, int16_t side, float offset, float baseHeight,
                                            float floorDepth)
{
    if (record && (record->style == kCustomDoorStyle || record->style == kCustomWindowStyle)) {
        CarveCustomShape(face, direction, length, origin, record, side, offset, baseHeight, floorDepth);
        return;
    }
    HostCarveDoorWindowAttachment(face, direction, length, origin, record, side, offset, baseHeight, floorDepth);
}

void ComponentToolCarveCustomShape(Plane* face, float, float, const PlaneVertex* origin, AttachmentRecord* record,
                                   int16_t side, float, float, float floorDepth)
{
    if (!face || !origin || !record || !gCurPlaneObject || !gCurDocument || !gCurDocument->itsCurLayer)
        return;
    const WindowOffset offset = GetWindowOffset();
    const float lift = floorDepth + offset.lowest + record->elevation;
    const float depth = side ? kHoleDepth : -kHoleDepth;
    for (Objex* outline = gCurDocument->itsCurLayer->firstObject; outline; outline = outline->next) {
        if (!IsCasingKind(ComponentKindOf(outline)))
            continue;
        Objex* copy = CopyOutline(outline);
        if (!copy)
            continue;
        FlattenCurves(copy);
        std::vector<PlaneVertex> vertices;
        for (const Poinz* point = copy->firstPoint; point; point = point->next)
            vertices.push_back({point->position.x - offset.across, point->position.z - lift, depth, 0, 1.0f, 1.0f});
        DeleteObj(copy);
        PlaneObject* hole = CreateHole(*record);
        if (!hole)
            return;
        const auto count = static_cast<int32_t>(vertices.size());
        PlaneVertex* copied = CopyPlaneVertices(vertices.data(), count);
        if (!copied) {
            DeletePlaneObject(hole);
            return;
        }
        AppendPlane(copied, count, face->normal.x, face->normal.y, face->normal.z, hole);
        if (!hole->firstPlane) {
            DeletePlaneObject(hole);
            return;
        }
        R3DTriangulatePlaneObject(hole);
        HangHole(hole);
    }
}
