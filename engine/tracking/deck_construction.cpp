#include "engine/tracking/deck_construction.h"

#include "engine/construct3d/built_pieces.h"
#include "engine/construct3d/railings.h"
#include "engine/construct3d/scene_list.h"
#include "engine/construct3d/stairs.h"
#include "engine/model/builders.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/duplicating.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/model/parallel.h"
#include "engine/model/splines.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "engine/tracking/deck_tracker.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
constexpr int32_t kDuplicateInPlaceCommand = 5006;

bool Ready() { return gCurDocument && CurrentDocState(); }

bool IsCurved(const Poinz* a, const Poinz* b)
{
    const Vector3& o = a->outTangent;
    const Vector3& i = b->inTangent;
    return o.x != 0.0f || o.y != 0.0f || o.z != 0.0f || i.x != 0.0f || i.y != 0.0f || i.z != 0.0f;
}

bool AnyCurve(const Objex* object)
{
    for (const Poinz* p = object->firstPoint; p; p = p->next) {
        const Vector3& o = p->outTangent;
        const Vector3& i = p->inTangent;
        if (o.x != 0.0f || o.y != 0.0f || o.z != 0.0f || i.x != 0.0f || i.y != 0.0f || i.z != 0.0f)
            return true;
    }
    return false;
}

// A curve resolution read from a file may be 0 or negative.
int CurveResolution()
{
    return std::max<int>(1, CurrentDocState()->splineSteps);
}

// Every consecutive pair of points, then the last and the first.
template <typename Edge>
void ForEachEdge(Objex* object, Edge&& edge)
{
    Poinz* first = object->firstPoint;
    if (!first)
        return;
    Poinz* p = first;
    for (; p->next; p = p->next)
        edge(p, p->next);
    edge(p, first);
}

Poinz* Predecessor(Objex* deck, Poinz* a)
{
    if (a->prev)
        return a->prev;
    Poinz* last = deck->firstPoint;
    while (last && last->next)
        last = last->next;
    return last;
}

// An open two-row panel, unlinked, as skirting (52) of the owner.
Objex* SkirtingPanel(Objex* owner, Layer* layer, const Vector3 lower[2], const Vector3 upper[2], const Vector3 in[2],
                     const Vector3 out[2])
{
    Objex* panel = BuildOpenPoly(lower, upper, in, out, in, out, 2, layer, false);
    if (!panel)
        return nullptr;
    UnlinkObject(panel);
    panel->type = kSkirtingObj;
    panel->closed = 0;
    AppendBuilt3DPiece(owner, panel);
    return panel;
}

void DressPanel(Objex* panel, int32_t leftTexture, int32_t rightTexture, RGBColor leftColor, RGBColor rightColor,
                ShortPoint leftScale, ShortPoint rightScale)
{
    for (Poinz* p = panel->firstPoint; p; p = p->next) {
        p->leftTextureID = leftTexture;
        p->rightTextureID = rightTexture;
        p->leftColor = leftColor;
        p->rightColor = rightColor;
        p->leftTextureScale = leftScale;
        p->rightTextureScale = rightScale;
    }
}

struct HermiteCurve {
    float ax, bx, cx, dx, ay, by, cy, dy, az, bz, cz, dz;
    HermiteCurve(const Poinz* a, const Poinz* b)
    {
        SetupSpline(a->position.x, a->outTangent.x, b->position.x, b->inTangent.x, &ax, &bx, &cx, &dx);
        SetupSpline(a->position.y, a->outTangent.y, b->position.y, b->inTangent.y, &ay, &by, &cy, &dy);
        SetupSpline(a->position.z, a->outTangent.z, b->position.z, b->inTangent.z, &az, &bz, &cz, &dz);
    }
    Vector3 At(float t) const
    {
        const float t2 = t * t, t3 = t2 * t;
        return {GetSplineCoord(ax, bx, cx, dx, t, t2, t3), GetSplineCoord(ay, by, cy, dy, t, t2, t3),
                GetSplineCoord(az, bz, cz, dz, t, t2, t3)};
    }
};

// The deck whose rebuild is under way and its side of the outline: the
// question walks the whole outline, so one rebuild asks it once.
const Objex* sDirectionDeck = nullptr;
int sDirection = 0;

int DeckDirection(Objex* deck)
{
    if (deck != sDirectionDeck) {
        sDirectionDeck = deck;
        sDirection = GetParallelDirection(deck);
    }
    return sDirection;
}

// Forgets the answer when a rebuild ends, for the outline may change after.
struct DirectionScope {
    ~DirectionScope() { sDirectionDeck = nullptr; }
};

// A deck flight's stringers. They lie just outside the flight's sides so
// they never share a plane with the step blocks. Under closed steps a
// stringer is a panel from the foot up to the nosing line (through every
// step's front top corner) and flush with the deck at its edge. Under open
// treads it is cut in steps a little below each tread's top, a band parallel
// to the nosing line resting on the foot under the outermost step. Where the
// deck's skirting reaches the ground, both reach the ground all along.
struct DeckStringer {
    int count;         // steps
    float tread;       // plan units
    float riser;       // plan units
    float footHeight;  // above the ground, plan units
    bool closedSteps;
    bool toGround;
    PieceMaterial material;
};

constexpr float kStringerOutside = 0.1f;
// How far an open stringer's top lies under a tread's top.
constexpr float kStringerCut = 3.0f;

// topEnd is the side's end on the deck edge, along the direction down the
// flight, outward the direction away from the other side.
void AddDeckStringer(Objex* owner, const Vector3& topEnd, float along, float outward, const DeckStringer& s)
{
    const Vector3 start = Along(topEnd, outward, kStringerOutside);
    const Heading down = HeadingOf(along);
    const int n = s.count;
    // Distance u from the deck edge, height above the ground.
    auto at = [&](float u, float height) { return AtY(Along(start, down, u), -height); };
    auto distance = [&](int steps) { return static_cast<float>(steps) * s.tread; };
    auto stepTop = [&](int fromFoot) { return s.footHeight + static_cast<float>(fromFoot) * s.riser; };
    const float base = s.toGround ? 0.0f : s.footHeight;
    std::vector<Vector3> c;
    c.push_back(at(distance(n), base));
    if (s.closedSteps) {
        c.push_back(at(distance(n), stepTop(1)));
        if (n > 1)
            c.push_back(at(distance(1), stepTop(n)));
        c.push_back(at(0.0f, stepTop(n)));
        c.push_back(at(0.0f, base));
    } else {
        // A riser too low for the usual cut would cross the band's underside.
        const float cut = std::min(kStringerCut, 0.25f * s.riser);
        for (int i = 1; i <= n; ++i) {
            c.push_back(at(distance(n - i + 1), stepTop(i) - cut));
            c.push_back(at(distance(n - i), stepTop(i) - cut));
        }
        if (s.toGround) {
            c.push_back(at(0.0f, 0.0f));
        } else {
            c.push_back(at(0.0f, stepTop(n - 1)));
            if (n > 1)
                c.push_back(at(distance(n - 1), s.footHeight));
        }
    }
    AddPiece(owner, kClosedPolygonObj, 0, c, nullptr, s.material, true);
}

AttachmentRecord* StepsRecord(Objex* steps)
{
    if (!steps || steps->type != kDeckStepsObj)
        return nullptr;
    auto* record = static_cast<AttachmentRecord*>(steps->typeData);
    return record && record->startPoint && record->endPoint ? record : nullptr;
}

// Where a flight cuts into its edge: the near and far ends along a-b.
struct FlightGap {
    Vector3 nearEnd;
    Vector3 farEnd;
};

FlightGap GapOf(const Poinz* a, const Poinz* b, const AttachmentRecord& record)
{
    float edge = 0.0f;
    const float angle = Direction(a->position, b->position, &edge);
    const float half = record.width > edge ? edge / 2.0f : record.width / 2.0f;
    return {Along(a->position, angle, record.startDistance - half),
            Along(a->position, angle, record.startDistance + half)};
}
}  // namespace

void Update3DDeck(Objex* deck)
{
    if (!deck || deck->type != kDeckObj || !Ready())
        return;
    DropBuilt3DPieces(deck);
    UpdateAllDeckAttachments(deck);
    if (!deck->firstPoint)
        return;
    ScopedBuilt3DPieceTail tail(deck);
    const DirectionScope direction;
    sDirectionDeck = nullptr;
    if (AnyCurve(deck)) {
        Objex* copy = DuplicateObject(deck, nullptr, nullptr, FloatPoint{0.0f, 0.0f}, false, kDuplicateInPlaceCommand);
        if (copy) {
            // The copy must not take the deck's pieces or children with it.
            DropBuilt3DPieces(copy);
            ConvertCurvedDeckToPolygonDeck(copy);
            ForEachEdge(copy, [&](Poinz* a, Poinz* b) { CreateDeckSkirting(deck, a, b); });
            DeleteObj(copy);
        }
    } else {
        ForEachEdge(deck, [&](Poinz* a, Poinz* b) { CreateDeckSkirting(deck, a, b); });
    }
    ForEachEdge(deck, [&](Poinz* a, Poinz* b) { CreateDeckRailing(deck, a, b); });
    for (Objex* child = deck->firstChild; child; child = child->next)
        if (AttachmentRecord* record = StepsRecord(child))
            CreateDeckAttachmentSteps(deck, record->startPoint, record->endPoint, child);
}

void Update3DDeckLayer(Layer* layer)
{
    if (!layer || !layer->visible)
        return;
    for (Objex* object = layer->firstObject; object; object = object->next)
        Update3DDeck(object);
}

void Update3DDeckAllLayers(Layer* first)
{
    for (Layer* layer = first; layer; layer = layer->next)
        Update3DDeckLayer(layer);
}

void ConvertCurvedDeckSegmentToPolygon(Objex* deck, Poinz* a, Poinz* b)
{
    if (!deck || !a || !b || !Ready() || !IsCurved(a, b))
        return;
    const int n = std::max(2, CurveResolution());
    const HermiteCurve curve(a, b);
    Poinz* after = a;
    for (int i = 1; i < n; ++i) {
        const Vector3 at = curve.At(static_cast<float>(i) / static_cast<float>(n));
        Poinz* point = CreatePoint(9, 0, 0, 0.0f, 0.0f, 0.0f, at.x, at.y, at.z, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, deck);
        if (!point)
            break;
        point->startHeight = a->startHeight;
        point->segmentFlags = a->segmentFlags & ~kDeckPostFlag;
        point->leftTextureID = a->leftTextureID;
        point->rightTextureID = a->rightTextureID;
        point->leftColor = a->leftColor;
        point->rightColor = a->rightColor;
        point->leftTextureScale = a->leftTextureScale;
        point->rightTextureScale = a->rightTextureScale;
        InsertPointInObject(point, deck, after);
        after = point;
    }
    a->outTangent = Vector3{};
    b->inTangent = Vector3{};
}

void ConvertCurvedDeckToPolygonDeck(Objex* deck)
{
    if (!deck || !deck->firstPoint || !Ready())
        return;
    // Walk the original points only: the inserted ones follow each a.
    std::vector<Poinz*> corners;
    for (Poinz* p = deck->firstPoint; p; p = p->next)
        corners.push_back(p);
    for (size_t i = 0; i + 1 < corners.size(); ++i)
        ConvertCurvedDeckSegmentToPolygon(deck, corners[i], corners[i + 1]);
    if (deck->closed && corners.size() > 1)
        ConvertCurvedDeckSegmentToPolygon(deck, corners.back(), corners.front());
}

void CreateDeckSkirting(Objex* deck, Poinz* a, Poinz* b)
{
    if (!deck || !a || !b || !Ready())
        return;
    Layer* layer = deck->layer ? deck->layer : gCurDocument->itsCurLayer;
    if (!layer)
        return;
    const float lowerY = (a->segmentFlags & kDeckSkirtToGroundFlag) ? 0.0f : a->position.y + kDeckSkirtingBand;
    const Vector3 lower[2] = {AtY(a->position, lowerY), AtY(b->position, lowerY)};
    const Vector3 upper[2] = {a->position, b->position};
    const Vector3 zero[2] = {};
    if (Objex* panel = SkirtingPanel(deck, layer, lower, upper, zero, zero))
        DressPanel(panel, deck->textureID, deck->textureID, deck->fillColor, deck->fillColor, deck->textureScale1,
                   deck->textureScale1);
}

void CreateDeckRailing(Objex* deck, Poinz* a, Poinz* b)
{
    if (!deck || !a || !b || !Ready())
        return;
    const float postHeight = a->startHeight + kDeckPostExtra;
    const float angle = Direction(a->position, b->position, nullptr);
    const PieceMaterial post = SlotMaterial(deck, 4);
    if (a->segmentFlags & kDeckPostFlag) {
        float height = postHeight;
        const Poinz* before = Predecessor(deck, a);
        if (before && (before->segmentFlags & kDeckRailingFlag))
            height = std::max(height, before->startHeight + kDeckPostExtra);
        ConstructBaluster(a->position, angle, deck, height, true, post.textureID, post.color, post.scale);
    }
    if (!(a->segmentFlags & kDeckRailingFlag))
        return;
    if (IsCurved(a, b)) {
        CreateCurvedDeckRailing(deck, a, b);
        return;
    }
    const PieceMaterial rail = SlotMaterial(deck, 3);
    std::vector<Objex*> steps;
    for (Objex* child = deck->firstChild; child; child = child->next)
        if (AttachmentRecord* record = StepsRecord(child); record && record->startPoint == a)
            steps.push_back(child);
    std::stable_sort(steps.begin(), steps.end(), [](Objex* l, Objex* r) {
        return StepsRecord(l)->startDistance < StepsRecord(r)->startDistance;
    });
    Vector3 start = a->position;
    const bool leftNear = !steps.empty() && DeckDirection(deck) == 1;
    for (Objex* flight : steps) {
        const AttachmentRecord& record = *StepsRecord(flight);
        const FlightGap gap = GapOf(a, b, record);
        ConstructRailing(start, gap.nearEnd, angle, deck, a->startHeight, deck->param2, rail.textureID, rail.color,
                         rail.scale);
        const bool left = record.verticalDividers == 1;
        const bool right = record.horizontalDividers == 1;
        const bool nearRail = leftNear ? left : right;
        const bool farRail = leftNear ? right : left;
        if (!nearRail)
            ConstructBaluster(gap.nearEnd, angle, deck, postHeight, true, post.textureID, post.color, post.scale);
        if (!farRail)
            ConstructBaluster(gap.farEnd, angle, deck, postHeight, true, post.textureID, post.color, post.scale);
        start = gap.farEnd;
    }
    ConstructRailing(start, b->position, angle, deck, a->startHeight, deck->param2, rail.textureID, rail.color,
                     rail.scale);
}

void CreateCurvedDeckRailing(Objex* deck, Poinz* a, Poinz* b)
{
    if (!deck || !a || !b || !Ready())
        return;
    const float spacing = ToPlan(deck->param2);
    // A spacing of nothing would never advance along the curve.
    if (!(spacing > 0.0f))
        return;
    const PieceMaterial rail = SlotMaterial(deck, 3);
    ScopedGlobal<uint8_t> curved(gBuildingCurvedDeck, 1);
    gInitializeRailing = 1;
    const HermiteCurve curve(a, b);
    const float step = 1.0f / (8.0f * static_cast<float>(CurveResolution()));
    Vector3 previous = curve.At(0.0f);
    float walked = spacing;  // the first spindle stands at a
    for (float t = step; t <= 1.01f; t += step) {
        const Vector3 current = curve.At(t);
        float length = 0.0f;
        const float angle = Direction(previous, current, &length);
        const bool lastChord = t + step > 1.01f;
        Vector3 at = previous;
        while (length > 0.0f) {
            const float toNext = spacing - walked;
            if (length < toNext) {
                if (lastChord)
                    AppendDeckRailSpindle(deck, b->position.x, previous.y, b->position.z, angle, a->startHeight,
                                          rail.textureID, rail.color, rail.scale, false);
                walked += length;
                break;
            }
            at = Along(at, angle, toNext);
            const bool keep = !lastChord || std::hypot(b->position.x - at.x, b->position.z - at.z) >= spacing;
            AppendDeckRailSpindle(deck, at.x, previous.y, at.z, angle, a->startHeight, rail.textureID, rail.color,
                                  rail.scale, keep);
            length -= toNext;
            walked = 0.0f;
        }
        previous = current;
    }
}

void UpdateStraightStairSegment(Objex* owner, const Vector3& side1Outer, const Vector3& side1Top,
                                const Vector3& side2Outer, const Vector3& side2Top, float topHeight, float bottomY,
                                float riser, float tread, bool leftRail, bool rightRail, float railHeight,
                                const DeckStepMaterials& m, bool skirting)
{
    if (!owner || !Ready() || !(riser > 0.0f) || !(tread > 0.0f))
        return;
    const float riserPlan = ToPlan(riser);
    const float treadPlan = ToPlan(tread);
    const float footHeight = -bottomY;
    const float rise = topHeight - footHeight;
    const int count = std::max(1, static_cast<int>(std::lround(rise / riserPlan)));
    float depth1 = 0.0f, depth2 = 0.0f;
    const float angle1 = Direction(side1Top, side1Outer, &depth1);
    const float angle2 = Direction(side2Top, side2Outer, &depth2);
    const bool closed = owner->plantAge != 0.0f;
    const PieceMaterial treadMaterial{m.treadTexture, m.treadColor, m.treadScale};
    // Slices from the deck outward; the one at the deck lies flush with it.
    for (int j = 0; j < count; ++j) {
        const float near = static_cast<float>(j) * treadPlan;
        const float far = near + treadPlan;
        const float top = footHeight + static_cast<float>(count - j) * riserPlan;
        const float bottom = closed ? footHeight : top - 0.25f * riserPlan;
        AddBlock(owner, kStepPieceObj, 0,
                 {Along(side1Top, angle1, near), Along(side2Top, angle2, near), Along(side2Top, angle2, far),
                  Along(side1Top, angle1, far)},
                 -bottom, -top, treadMaterial);
        gStairHeightAccum += riserPlan;
    }
    const DeckStringer stringer{count,   treadPlan, riserPlan, footHeight, closed, skirting,
                                PieceMaterial{m.sideTexture, m.sideColor, m.sideScale}};
    AddDeckStringer(owner, side1Top, angle1, Direction(side2Top, side1Top, nullptr), stringer);
    AddDeckStringer(owner, side2Top, angle2, Direction(side1Top, side2Top, nullptr), stringer);
    gStairStringerHeightAccum += rise;
    const auto handrail = [&](const Vector3& topEnd, float angle) {
        const Vector3 outer = AtY(Along(topEnd, angle, static_cast<float>(count - 1) * treadPlan),
                                  -(footHeight + riserPlan));
        ConstructSlantedRailing(outer, AtY(topEnd, -topHeight), angle + 2.0f * kHalfPi, owner, railHeight,
                                owner->param2, m.railTexture, m.railColor, m.railScale);
        ConstructBaluster(AtY(Along(topEnd, angle, static_cast<float>(count) * treadPlan), -footHeight), angle, owner,
                          railHeight + kDeckPostExtra, false, m.postTexture, m.postColor, m.postScale);
    };
    if (leftRail)
        handrail(side1Top, angle1);
    if (rightRail)
        handrail(side2Top, angle2);
    (void)depth1;
    (void)depth2;
    if (gFinalStairSegment)
        gPlaceFinalBalusters = 1;
}

void CreateDeckAttachmentSteps(Objex* deck, Poinz* a, Poinz* b, Objex* steps)
{
    AttachmentRecord* record = StepsRecord(steps);
    if (!deck || !a || !b || !record || !Ready())
        return;
    const DocState* settings = CurrentDocState();
    const float h = std::min(deck->param1, ConvertScreenToWorld(record->height, settings, false));
    if (!(h > 0.0f))
        return;
    const int risers = std::max(1, static_cast<int>(std::lround(h / 7.0f)));
    const float tread = 10.0f;
    const float depth = static_cast<float>(risers) * ToPlan(tread);

    gInitializeStairs = 1;
    gFinalStairSegment = 0;
    gPlaceFinalBalusters = 0;
    gStairHeightAccum = 0.0f;
    gStairStringerHeightAccum = 0.0f;

    const FlightGap gap = GapOf(a, b, *record);
    const float angle = Direction(a->position, b->position, nullptr);
    const bool direction = DeckDirection(deck) == 1;
    const float outward = direction ? angle - kHalfPi : angle + kHalfPi;
    const Vector3 nearOuter = Along(gap.nearEnd, outward, depth);
    const Vector3 farOuter = Along(gap.farEnd, outward, depth);
    const Vector3& side1Top = direction ? gap.nearEnd : gap.farEnd;
    const Vector3& side2Top = direction ? gap.farEnd : gap.nearEnd;
    const Vector3& side1Outer = direction ? nearOuter : farOuter;
    const Vector3& side2Outer = direction ? farOuter : nearOuter;
    const DeckStepMaterials materials{deck->textureID2, deck->color2,        deck->textureScale2, deck->textureID,
                                      deck->fillColor,  deck->textureScale1, deck->textureID3,    deck->color3,
                                      deck->textureScale3, deck->textureID4, deck->color4,        deck->textureScale4};
    gFinalStairSegment = 1;
    UpdateStraightStairSegment(deck, side1Outer, side1Top, side2Outer, side2Top, -a->position.y,
                               a->position.y + ToPlan(h), h / static_cast<float>(risers), tread,
                               record->verticalDividers == 1, record->horizontalDividers == 1, a->startHeight,
                               materials, (a->segmentFlags & kDeckSkirtToGroundFlag) != 0);
    gInitializeStairs = 0;
}

void Update3DFloorSkirting(Objex* object)
{
    if (!object || !Ready())
        return;
    if (object->type != kFloorObj && object->type != kFloorCutoutObj && object->type != kCabinetPieceObj)
        return;
    Layer* layer = object->layer ? object->layer : gCurDocument->itsCurLayer;
    DropBuilt3DPieces(object);
    if (!(object->param3 > 0.0f) || !layer || !object->firstPoint)
        return;
    const float depth = ToPlan(object->param3);
    ScopedBuilt3DPieceTail tail(object);
    ForEachEdge(object, [&](Poinz* p, Poinz* q) {
        const Vector3 lower[2] = {p->position, q->position};
        const Vector3 upper[2] = {AtY(p->position, p->position.y - depth), AtY(q->position, q->position.y - depth)};
        const Vector3 in[2] = {p->inTangent, q->inTangent};
        const Vector3 out[2] = {p->outTangent, q->outTangent};
        if (Objex* panel = SkirtingPanel(object, layer, lower, upper, in, out))
            DressPanel(panel, p->leftTextureID, p->rightTextureID, p->leftColor, p->rightColor, p->leftTextureScale,
                       p->rightTextureScale);
    });
}

void Update3DFloorSkirtingLayer(Layer* layer)
{
    if (!layer || !layer->visible)
        return;
    for (Objex* object = layer->firstObject; object; object = object->next)
        Update3DFloorSkirting(object);
}

void Update3DFloorSkirtingAllLayers(Layer* first)
{
    for (Layer* layer = first; layer; layer = layer->next)
        Update3DFloorSkirtingLayer(layer);
}
