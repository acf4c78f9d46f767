#include "engine/construct3d/wall_solids.h"

#include "engine/construct3d/scene_list.h"
#include "engine/model/bounds.h"
#include "engine/model/builders.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/duplicating.h"
#include "engine/model/layer_box_index.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/outline_lengths.h"
#include "engine/model/parallel.h"
#include "engine/model/texture_coords.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>
#include <utility>
#include <vector>

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kNoPoint = 32000.0f;
constexpr int16_t kWallCapPenStyle = 13;
const RGBColor kWhite{65535, 65535, 65535};

Layer* BuildLayer(const Objex* wall)
{
    return wall->layer ? wall->layer : gCurDocument->itsCurLayer;
}

// The wall's outline band at a world width, centred on its centre line, made
// from a copy that carries none of the wall's attachments, built pieces or
// footing; linked nowhere. Null when it cannot be made.
Objex* CentredOutline(Objex* wall, float width)
{
    Objex* const children = wall->firstChild;
    Objex* const companions = wall->firstCompanion;
    void* const pieces = wall->typeData;
    wall->firstChild = nullptr;
    wall->firstCompanion = nullptr;
    wall->typeData = nullptr;
    // The outline needs no trim: plain side records are held back from the
    // copy (one with a profile is copied, as its copy draws identifiers).
    std::vector<intptr_t> trims;
    for (Poinz* p = wall->firstPoint; p; p = p->next) {
        for (intptr_t* side : {&p->leftTrim, &p->rightTrim}) {
            const auto* trim = reinterpret_cast<const TrimRecord*>(*side);
            trims.push_back(trim && !trim->baseProfile && !trim->topProfile ? std::exchange(*side, 0) : 0);
        }
    }
    Objex* copy = DuplicateObject(wall, nullptr, nullptr, FloatPoint{}, false, kDuplicateCommand);
    std::size_t held = 0;
    for (Poinz* p = wall->firstPoint; p; p = p->next) {
        for (intptr_t* side : {&p->leftTrim, &p->rightTrim}) {
            if (trims[held])
                *side = trims[held];
            ++held;
        }
    }
    wall->firstChild = children;
    wall->firstCompanion = companions;
    wall->typeData = pieces;
    if (!copy)
        return nullptr;
    copy->optionFlags = 0;
    return MakeParallel(copy, width, false);
}

// One or two rings over the outline's points; the second ring at the given
// height. Linked nowhere; null when it cannot be made.
Objex* RingsFromOutline(Objex* outline, Layer* layer, bool secondRing, float secondY)
{
    std::size_t n = 0;
    for (const Poinz* p = outline->firstPoint; p; p = p->next)
        ++n;
    if (n == 0)
        return nullptr;
    // One block for the four arrays: a wall is rebuilt on every read and edit.
    std::vector<Vector3> arrays(4 * n);
    Vector3* const positions = arrays.data();
    Vector3* const positions2 = positions + n;
    Vector3* const in = positions2 + n;
    Vector3* const out = in + n;
    std::size_t i = 0;
    for (const Poinz* p = outline->firstPoint; p; p = p->next, ++i) {
        positions[i] = p->position;
        positions2[i] = {p->position.x, secondY, p->position.z};
        in[i] = p->inTangent;
        out[i] = p->outTangent;
    }
    const int32_t count = static_cast<int32_t>(n);
    const Vector3* second = secondRing ? positions2 : nullptr;
    const Vector3* secondIn = secondRing ? in : nullptr;
    const Vector3* secondOut = secondRing ? out : nullptr;
    Objex* result = outline->closed
                        ? BuildClosedPoly(positions, second, in, out, secondIn, secondOut, count, layer, false)
                        : BuildOpenPoly(positions, second, in, out, secondIn, secondOut, count, layer, false);
    if (result)
        UnlinkObject(result);
    return result;
}

bool sBandsThroughCopies = false;

// Whether the point lets the band be worked out from the wall's own points
// (BandFromOwnPoints). Inline: a read asks for every point of every wall.
[[gnu::always_inline]] inline bool PointKeepsOwnBand(const Poinz* p)
{
    constexpr uint32_t kNegativeZero = 0x80000000u;
    if (std::bit_cast<uint32_t>(p->position.x) == kNegativeZero ||
        std::bit_cast<uint32_t>(p->position.z) == kNegativeZero)
        return false;
    for (const intptr_t side : {p->leftTrim, p->rightTrim}) {
        const auto* trim = reinterpret_cast<const TrimRecord*>(side);
        if (trim && (trim->baseProfile || trim->topProfile))
            return false;
    }
    return true;
}

// Whether the band can be worked out from the wall's own points: what the
// copy would change (a signed zero, a trim profile copied, a wall inside a
// group) sends it through the copy.
bool BandFromOwnPoints(const Objex* wall)
{
    if (sBandsThroughCopies || wall->parent)
        return false;
    for (const Poinz* p = wall->firstPoint; p; p = p->next)
        if (!PointKeepsOwnBand(p))
            return false;
    return true;
}

// The rings of CentredOutline's band, as RingsFromOutline makes them. Without
// the copy, its two offsets and the joined band, which are thrown away: the
// identifiers they would take are taken, so that the document's counters and
// every later identifier stay as they were. `outlineMade` is false when no
// band could be made at all.
Objex* CentredRings(Objex* wall, float width, Layer* layer, bool secondRing, float secondY, bool* outlineMade)
{
    *outlineMade = true;
    DocState* settings = CurrentDocState();
    std::vector<Vector3> right, left;
    if (BandFromOwnPoints(wall) && settings) {
        const float d = ConvertWorldToScreen(width, settings, false) / 2.0f;
        right = ParallelOutlinePositions(wall, kParallelRight, d);
        left = ParallelOutlinePositions(wall, kParallelLeft, d);
    }
    if (right.empty() || left.empty()) {
        Objex* outline = CentredOutline(wall, width);
        if (!outline) {
            *outlineMade = false;
            return nullptr;
        }
        Objex* rings = RingsFromOutline(outline, layer, secondRing, secondY);
        DeleteObj(outline);
        return rings;
    }
    const bool closed = wall->closed != 0;
    std::size_t points = 0;
    for (const Poinz* p = wall->firstPoint; p; p = p->next)
        ++points;
    CountIdentifiers(&settings->nextObjectID, 3);
    CountIdentifiers(&settings->nextPointID, points + right.size() + left.size() + (closed ? 2 : 0));

    // The right offset, then the left one reversed; a closed wall's band
    // repeats each offset's first point.
    const std::size_t n = right.size() + left.size() + (closed ? 2 : 0);
    std::vector<Vector3> arrays(4 * n);
    Vector3* const positions = arrays.data();
    Vector3* const positions2 = positions + n;
    Vector3* const none = positions2 + n;  // the band's tangents, all zero
    std::size_t i = 0;
    for (const Vector3& p : right)
        positions[i++] = p;
    if (closed) {
        positions[i++] = right.front();
        positions[i++] = left.front();
    }
    for (auto p = left.rbegin(); p != left.rend(); ++p)
        positions[i++] = *p;
    for (std::size_t k = 0; k < n; ++k)
        positions2[k] = {positions[k].x, secondY, positions[k].z};
    const int32_t count = static_cast<int32_t>(n);
    Objex* result = BuildClosedPoly(positions, secondRing ? positions2 : nullptr, none, none + n,
                                    secondRing ? none : nullptr, secondRing ? none + n : nullptr, count, layer, false);
    if (result)
        UnlinkObject(result);
    return result;
}

// Whether a point starts a segment: every point of a closed wall, all but the
// last of an open one.
bool StartsSegment(const Objex* wall, const Poinz* point)
{
    return wall->closed || point->next;
}

// A run along the slope for a rise at a pitch (rise per run); a flat pitch
// gives a vertical step.
float Run(float rise, float pitch)
{
    return pitch == 0.0f ? 0.0f : rise / pitch;
}

// One cap along a side: from s1 at height h1 to s2 at height h2 (plan units).
struct CapSpan {
    float s1, h1, s2, h2;
};

struct SegmentTop {
    int32_t style;
    float h, hC, hD, pA, pB;
};

// The caps of one side of a segment of the given length, in build order.
int SideCaps(const SegmentTop& top, float len, CapSpan (&caps)[3])
{
    const float h = top.h, hC = top.hC, hD = top.hD;
    const float rA = Run(hD - h, top.pA);
    const float rB = Run(hD - hC, top.pB);
    const float r = Run(hC - h, top.pA);
    switch (top.style) {
    case 0: caps[0] = {0, h, len, h}; return 1;
    case 1: {
        float s = 0.0f, ridge = 0.0f;
        GetIntersection(0.0f, h, 100.0f, h + 100.0f * top.pA, len, hC, len - 100.0f, hC + 100.0f * top.pB, &s,
                        &ridge);
        if (s == kNoPoint && ridge == kNoPoint) {
            caps[0] = {0, h, len, hC};
            return 1;
        }
        s = std::fabs(s);
        ridge = std::fabs(ridge);
        caps[0] = {0, h, s, ridge};
        caps[1] = {len, hC, s, ridge};
        return 2;
    }
    case 2: caps[0] = {0, h, len, h + top.pA * len}; return 1;
    case 3: caps[0] = {0, h + top.pA * len, len, h}; return 1;
    case 4:
        caps[0] = {0, h, rA, hD};
        caps[1] = {rA, hD, len - rB, hD};
        caps[2] = {len - rB, hD, len, hC};
        return 3;
    case 5:
        caps[0] = {0, h, rA, hD};
        caps[1] = {rA, hD, len + rB, hD};
        caps[2] = {len + rB, hD, len, hC};
        return 3;
    case 6:
        caps[0] = {len, hC, len - rB, hD};
        caps[1] = {len - rB, hD, -rA, hD};
        caps[2] = {-rA, hD, 0, h};
        return 3;
    case 7:
        caps[0] = {0, h, -rA, hD};
        caps[1] = {-rA, hD, len + rB, hD};
        caps[2] = {len + rB, hD, len, hC};
        return 3;
    case 8:
        caps[0] = {0, hC, len - r, hC};
        caps[1] = {len - r, hC, len, h};
        return 2;
    case 9:
        caps[0] = {0, hC, len + r, hC};
        caps[1] = {len + r, hC, len, h};
        return 2;
    case 10:
        caps[0] = {len, hC, r, hC};
        caps[1] = {r, hC, 0, h};
        return 2;
    case 11:
        caps[0] = {len, hC, -r, hC};
        caps[1] = {-r, hC, 0, h};
        return 2;
    default: return 0;
    }
}

struct PlanPoint {
    float x, z;
};

PlanPoint Plus(PlanPoint p, PlanPoint o) { return {p.x + o.x, p.z + o.z}; }
PlanPoint Minus(PlanPoint p, PlanPoint o) { return {p.x - o.x, p.z - o.z}; }
PlanPoint At(const Poinz* p) { return {p->position.x, p->position.z}; }

PlanPoint Direction(float angle, float length)
{
    PlanPoint d{};
    GetPointFromLengthAndAngle(angle, length, &d.x, &d.z);
    return d;
}

float Angle(const Poinz* from, const Poinz* to)
{
    float length = 0.0f;
    return GetLineLengthAndAngle(from->position.x, from->position.z, to->position.x, to->position.z, &length);
}

// The corner where the line through a1, a2 meets the line through b1, b2; the
// fallback when they are parallel.
PlanPoint Mitre(PlanPoint a1, PlanPoint a2, PlanPoint b1, PlanPoint b2, PlanPoint fallback)
{
    PlanPoint p{};
    GetIntersection(a1.x, a1.z, a2.x, a2.z, b1.x, b1.z, b2.x, b2.z, &p.x, &p.z);
    if (p.x == kNoPoint && p.z == kNoPoint)
        return fallback;
    return p;
}

// A cap with the corners in order, linked nowhere; its texture coordinates
// are left to the caller, who may measure the wall once for many caps.
Objex* MakeCap(Objex* wall, Poinz* start, const std::array<Vector3, 4>& corners)
{
    const DocState* settings = CurrentDocState();
    if (!wall || !gCurDocument || !settings)
        return nullptr;
    Objex* cap = CreateObject(kWallCapObj, 1, 1, kWhite, kWhite, static_cast<float>(settings->penWidth),
                              kWallCapPenStyle, 0, FloatRect{}, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (!cap)
        return nullptr;
    cap->subtype = kWallCapSubtype;
    cap->capped = 1;
    cap->altColor.red = 0;
    cap->baseElevation = 0.0f;
    cap->planBits = settings->currentPlan;
    cap->explicitUV = 1;
    cap->ringCount = 1;
    for (const Vector3& c : corners) {
        Poinz* point = CreatePointAt(c.x, c.y, c.z, cap);
        if (!point) {
            DeleteObj(cap);
            return nullptr;
        }
        point->leftTextureID = 0;
        point->rightTextureID = 0;
        point->leftColor = kWhite;
        point->rightColor = kWhite;
        point->leftTextureScale = wall->textureScale4;
        point->rightTextureScale = wall->textureScale4;
        AppendPointToObject(point, cap);
    }
    cap->sourceObject = wall;
    cap->sourcePoint = start;
    RecomputeObjectBounds(cap);
    SetObjectPointLengths(cap);
    return cap;
}

// The caps SideCaps makes a side of the style, whatever the segment; -1 for
// the ridge style, whose count depends on where its two slopes meet.
int FixedSideCapCount(int32_t style)
{
    switch (style) {
    case 0:
    case 2:
    case 3: return 1;
    case 1: return -1;
    case 4:
    case 5:
    case 6:
    case 7: return 3;
    case 8:
    case 9:
    case 10:
    case 11: return 2;
    default: return 0;
    }
}

// The identifiers `count` caps take.
void CountCaps(int count, DocState* counting)
{
    CountIdentifiers(&counting->nextObjectID, static_cast<uint64_t>(count));
    CountIdentifiers(&counting->nextPointID, 4 * static_cast<uint64_t>(count));
}

// Makes the caps of the segment from p to n and links them at *tail, which
// moves on to the last one's next link. When counting, nothing is made: the
// identifiers the caps would take are taken.
void BuildSegmentCaps(Objex* wall, Poinz* p, Poinz* q, Poinz* n, Poinz* nn, float t, float base,
                      const DocState& settings, Objex**& tail, DocState* counting = nullptr)
{
    // Only the ridge style's count hangs on the segment's shape.
    if (const int fixed = FixedSideCapCount(p->topStyle); counting && fixed >= 0) {
        CountCaps(fixed, counting);
        return;
    }
    const float a = Angle(p, n);
    const PlanPoint o = Direction(a + kHalfPi, t);
    PlanPoint l0 = Plus(At(p), o), r0 = Minus(At(p), o);
    PlanPoint l1 = Plus(At(n), o), r1 = Minus(At(n), o);
    if (q) {
        const PlanPoint oQ = Direction(Angle(q, p) + kHalfPi, t);
        l0 = Mitre(Plus(At(q), oQ), Plus(At(p), oQ), Plus(At(p), o), Plus(At(n), o), l0);
        r0 = Mitre(Minus(At(q), oQ), Minus(At(p), oQ), Minus(At(p), o), Minus(At(n), o), r0);
    }
    if (nn) {
        const PlanPoint oN = Direction(Angle(n, nn) + kHalfPi, t);
        l1 = Mitre(Plus(At(p), o), Plus(At(n), o), Plus(At(n), oN), Plus(At(nn), oN), l1);
        r1 = Mitre(Minus(At(p), o), Minus(At(n), o), Minus(At(n), oN), Minus(At(nn), oN), r1);
    }
    const float lenL = GetLineLength(l0.x, l0.z, l1.x, l1.z);
    const float lenR = GetLineLength(r0.x, r0.z, r1.x, r1.z);

    const SegmentTop top{p->topStyle,
                         ConvertWorldToScreen(p->startHeight, &settings, false),
                         ConvertWorldToScreen(p->endHeight, &settings, false),
                         ConvertWorldToScreen(p->heightD, &settings, false),
                         p->pitchA / 12.0f,
                         p->pitchB / 12.0f};
    CapSpan left[3], right[3];
    const int count = SideCaps(top, lenL, left);
    if (SideCaps(top, lenR, right) != count)
        return;
    if (counting) {
        CountCaps(count, counting);
        return;
    }
    const float lift = ConvertWorldToScreen(p->segmentBaseElevation, &settings, false) + base;
    const PlanPoint along = Direction(a, 1.0f);
    auto corner = [&](PlanPoint start, float s, float height) {
        return Vector3{start.x + s * along.x, -(height + lift), start.z + s * along.z};
    };
    for (int i = 0; i < count; ++i) {
        Objex* cap = MakeCap(wall, p,
                             {corner(l0, left[i].s1, left[i].h1), corner(l0, left[i].s2, left[i].h2),
                              corner(r0, right[i].s2, right[i].h2), corner(r0, right[i].s1, right[i].h1)});
        if (!cap)
            continue;
        *tail = cap;
        tail = &cap->next;
    }
}

// BuildSegmentCaps for every segment of the wall, in order.
void EverySegmentCaps(Objex* wall, const DocState& settings, Objex**& tail, DocState* counting)
{
    const float t = ConvertWorldToScreen(wall->penWidth, &settings, false) / 2.0f;
    const float depth = ConvertWorldToScreen(wall->param3, &settings, false);
    Poinz* const first = wall->firstPoint;
    Poinz* const last = LastPoint(wall);
    for (Poinz* p = first; p; p = p->next) {
        if (!StartsSegment(wall, p))
            break;
        Poinz* n = p->next ? p->next : first;
        if (n == p)
            break;
        Poinz* q = p->prev ? p->prev : (wall->closed ? last : nullptr);
        Poinz* nn = n->next ? n->next : (wall->closed ? first : nullptr);
        BuildSegmentCaps(wall, p, q, n, nn, t, depth, settings, tail, counting);
    }
}

// The wall's base elevation is its lowest segment base; a wall without a
// segment keeps its elevation rather than the sentinel.
void SetLowestSegmentBase(Objex* wall)
{
    float lowest = std::numeric_limits<float>::max();
    bool counted = false;
    for (const Poinz* p = wall->firstPoint; p; p = p->next) {
        if (!StartsSegment(wall, p))
            continue;
        lowest = std::fmin(lowest, p->segmentBaseElevation);
        counted = true;
    }
    if (counted)
        wall->baseElevation = lowest;
}

}  // namespace

ScopedWallBandsThroughCopies::ScopedWallBandsThroughCopies() : saved_(sBandsThroughCopies)
{
    sBandsThroughCopies = true;
}
ScopedWallBandsThroughCopies::~ScopedWallBandsThroughCopies() { sBandsThroughCopies = saved_; }

namespace {
// The band's points as CentredRings' quick path makes them; empty when it
// would go through the copy. A band of one segment is kept in place, a longer
// one in room reused from wall to wall: a read counts every wall in a row.
struct BandPoints {
    std::span<const Vector3> right, left;
    Vector3 segment[2][2];
    std::vector<Vector3> rightRoom, leftRoom;
    bool Made() const { return !right.empty() && !left.empty(); }
    std::size_t Count(bool closed) const { return right.size() + left.size() + (closed ? 2 : 0); }
};

// Fills the band at the half width d (plan units) from the wall's own points.
void QuickBand(const Objex* wall, float d, BandPoints* band)
{
    const Poinz* a = wall->firstPoint;
    const Poinz* b = a ? a->next : nullptr;
    if (!wall->closed && b && !b->next) {
        // An open outline of one segment is that segment's offset, both ends
        // at its first point's height.
        GetParallelPointsBothSides(a, b, d, band->segment[0], band->segment[1]);
        band->right = band->segment[0];
        band->left = band->segment[1];
        return;
    }
    ParallelOutlinePositionsInto(wall, kParallelRight, d, &band->rightRoom);
    ParallelOutlinePositionsInto(wall, kParallelLeft, d, &band->leftRoom);
    band->right = band->rightRoom;
    band->left = band->leftRoom;
}

// What the count needs of the wall's points, in one walk: their number,
// whether the band can be had from them (BandFromOwnPoints), the lowest
// segment base (SetLowestSegmentBase), and the caps of the segments
// (EverySegmentCaps' segments) whose top style fixes their count.
struct PointSurvey {
    uint64_t points = 0;
    bool ownPoints = true;
    bool anySegment = false;
    float lowestBase = std::numeric_limits<float>::max();
    uint64_t fixedCaps = 0;
    bool shapedCaps = false;
};

PointSurvey SurveyPoints(const Objex* wall)
{
    PointSurvey survey;
    survey.ownPoints = !sBandsThroughCopies && !wall->parent;
    const Poinz* const first = wall->firstPoint;
    for (const Poinz* p = first; p; p = p->next) {
        ++survey.points;
        survey.ownPoints = survey.ownPoints && PointKeepsOwnBand(p);
        if (!StartsSegment(wall, p))
            continue;
        survey.lowestBase = std::fmin(survey.lowestBase, p->segmentBaseElevation);
        survey.anySegment = true;
        if (!p->next && p == first)
            continue;  // a closed wall of one point has no segment to cap
        const int fixed = FixedSideCapCount(p->topStyle);
        if (fixed >= 0)
            survey.fixedCaps += static_cast<uint64_t>(fixed);
        else
            survey.shapedCaps = true;
    }
    return survey;
}

// The solid's ring: the right offset, a closed band's two joins, the left
// offset reversed. `visit` sees each point after the first in that order, or
// in the other when `backwards`.
template <typename Visit>
void ForEachLaterRingPoint(const Objex* wall, const BandPoints& band, bool backwards, Visit visit)
{
    const std::span<const Vector3> first = backwards ? band.left : band.right;
    const std::span<const Vector3> last = backwards ? band.right : band.left;
    for (const Vector3& p : first.subspan(1))
        visit(p);
    if (wall->closed) {
        visit(first.front());
        visit(last.front());
    }
    for (auto p = last.rbegin(); p != last.rend(); ++p)
        visit(*p);
}

// The box Refine3DBounds' steps give over the ring, then over the ring at
// the depth's height: the first point sets the box, each later one widens a
// side it passes. A value already taken changes nothing, so the ring at the
// depth adds only the depth, once.
Float3DRect RingBox(const Objex* wall, const BandPoints& band, float depthY, bool backwards)
{
    const Vector3& first = backwards ? band.left.front() : band.right.front();
    float left = first.x, right = first.x, top = first.y, bottom = first.y, back = first.z, front = first.z;
    ForEachLaterRingPoint(wall, band, backwards, [&](const Vector3& p) __attribute__((always_inline)) {
        GrowRange(p.x, &left, &right);
        GrowRange(p.y, &top, &bottom);
        GrowRange(p.z, &back, &front);
    });
    GrowRange(depthY, &top, &bottom);
    return Float3DRect{top, left, back, bottom, right, front};
}

// RingBox of an open band of one segment, in the same order: its right
// offset's two points, then the left one's reversed.
Float3DRect SegmentRingBox(const BandPoints& band, float depthY)
{
    const Vector3& first = band.right[0];
    float left = first.x, right = first.x, top = first.y, bottom = first.y, back = first.z, front = first.z;
    const auto grow = [&](const Vector3& p) __attribute__((always_inline)) {
        GrowRange(p.x, &left, &right);
        GrowRange(p.y, &top, &bottom);
        GrowRange(p.z, &back, &front);
    };
    grow(band.right[1]);
    grow(band.left[1]);
    grow(band.left[0]);
    GrowRange(depthY, &top, &bottom);
    return Float3DRect{top, left, back, bottom, right, front};
}

// The solid's box as its points give it, in the order they are built: the
// ring, then the same at the depth. The build may turn both rings round (the
// direction the view sees them in), which only a zero of either sign or a NaN
// can tell apart: false when the two orders give different boxes.
bool SolidBox(const Objex* wall, const BandPoints& band, float depth, Float3DRect* box)
{
    const bool oneSegment = !wall->closed && band.right.size() == 2 && band.left.size() == 2;
    const Float3DRect forward = oneSegment ? SegmentRingBox(band, -depth) : RingBox(wall, band, -depth, false);
    // The plan takes a finite box for the figure's (BuiltWallBox): no side
    // with every exponent bit set. A finite value less itself is +0 exactly,
    // an infinite one or a NaN gives a NaN, so the six differences sum to
    // zero only when every side is finite.
    const auto none = [](float side) __attribute__((always_inline)) { return side - side; };
    const float sum = none(forward.floatTop) + none(forward.floatLeft) + none(forward.floatBack) +
                      none(forward.floatBottom) + none(forward.floatRight) + none(forward.floatFront);
    if (!(sum == 0.0f))
        return false;
    // One segment's band gives the same box either way round: with its first
    // point finite, so is its offset and then the segment, the four points
    // share one height, and no plan value is a negative zero (the wall's
    // points hold none, PointKeepsOwnBand, and a sum is one only of two), so
    // equal values are equal bits.
    if (!oneSegment) {
        const Float3DRect turned = RingBox(wall, band, -depth, true);
        if (std::memcmp(&forward, &turned, sizeof forward) != 0)
            return false;
    }
    *box = forward;
    return true;
}

// The solid's band of the wall being counted, its room kept from wall to wall.
BandPoints sSolidBand;

// A wall read from a file whose pieces can be counted instead of built: the
// bands take CentredRings' quick path and the box is the same in any order.
bool OwePieces(Objex* wall, DocState* settings)
{
    if (!Built3DPiecesDeferred() || GetObject3DBounds.IsReplaced() || !wall->firstPoint || !BuildLayer(wall))
        return false;
    const PointSurvey survey = SurveyPoints(wall);
    if (!survey.ownPoints)
        return false;
    BandPoints& solid = sSolidBand;
    QuickBand(wall, ConvertWorldToScreen(wall->penWidth, settings, false) / 2.0f, &solid);
    if (!solid.Made())
        return false;
    const bool exterior = wall->subtype == kExteriorWallSubtype;
    const float depth = ConvertWorldToScreen(wall->param3, settings, false);
    Float3DRect box = EmptyBounds3D();
    if (!SolidBox(wall, solid, depth, &box))
        return false;

    DeleteRendererObject(wall);
    // A wall just read holds neither list.
    if (wall->typeData) {
        DeleteObjectList(static_cast<Objex*>(wall->typeData));
        wall->typeData = nullptr;
    }
    if (wall->firstCompanion) {
        DeleteObjectList(wall->firstCompanion);
        wall->firstCompanion = nullptr;
    }
    wall->owedObjectID = settings->nextObjectID;
    wall->owedPointID = settings->nextPointID;
    wall->owedState = KeepOwedBuildState();
    if (wall->owedState == 0)
        return false;

    // What Construct3DWall, Build3DWallCaps and ConstructQuickWall take: the
    // solid's band with its two rings (CentredRings' quick path: the copy, its
    // two offsets and the band, then the rings), the caps, and the footing's
    // band of one ring, which has as many points as the solid's.
    const uint64_t n = solid.Count(wall->closed != 0);
    uint64_t objects = 3 + 1;
    uint64_t points = survey.points + n + 2 * n;
    if (exterior) {
        objects += 3 + 1;
        points += survey.points + n + n;
    }
    if (survey.anySegment)
        wall->baseElevation = survey.lowestBase;
    if (survey.shapedCaps) {
        Objex* none = nullptr;
        Objex** tail = &none;
        EverySegmentCaps(wall, *settings, tail, settings);
    } else {
        objects += survey.fixedCaps;
        points += 4 * survey.fixedCaps;
    }
    CountIdentifiers(&settings->nextObjectID, objects);
    CountIdentifiers(&settings->nextPointID, points);

    wall->bounds3D = box;
    wall->piecesPending = 1;
    NoteModelChanged();
    return true;
}
}  // namespace

void Update3DWall(Objex* wall)
{
    if (!wall || wall->type != kWallObj || !gCurDocument || !CurrentDocState())
        return;
    // Settling a debt (FirstBuilt3DPiece clears the mark and keeps the state
    // until after): what the count dropped is gone, and what was drawn of the
    // wall since stays, as it would beside pieces built with the read.
    const bool settling = !wall->piecesPending && wall->owedState != 0;
    wall->piecesPending = 0;
    if (!settling && OwePieces(wall, CurrentDocState()))
        return;
    wall->owedState = 0;
    if (!settling)
        DeleteRendererObject(wall);
    DeleteObjectList(static_cast<Objex*>(wall->typeData));
    wall->typeData = nullptr;
    if (Objex* solid = Construct3DWall(wall)) {
        solid->subtype = kWallSolidSubtype;
        wall->typeData = solid;
    }
    Build3DWallCaps(wall);
    DeleteObjectList(wall->firstCompanion);
    wall->firstCompanion = nullptr;
    if (wall->subtype == kExteriorWallSubtype)
        wall->firstCompanion = ConstructQuickWall(wall);
    Float3DRect box = EmptyBounds3D();
    GetObject3DBounds(wall, false, &box, false);
    wall->bounds3D = box;
    NoteModelChanged();
}

void Update3DWallLayer(Layer* layer)
{
    if (!layer || !layer->visible)
        return;
    for (Objex* object = layer->firstObject; object; object = object->next)
        Update3DWall(object);
}

Objex* Construct3DWall(Objex* wall)
{
    const DocState* settings = CurrentDocState();
    if (!wall || !gCurDocument || !settings || !wall->firstPoint)
        return nullptr;
    Layer* layer = BuildLayer(wall);
    if (!layer)
        return nullptr;
    const float depth = ConvertWorldToScreen(wall->param3, settings, false);
    bool outlineMade = true;
    Objex* solid = CentredRings(wall, wall->penWidth, layer, true, -depth, &outlineMade);
    if (!outlineMade)
        return nullptr;

    SetLowestSegmentBase(wall);

    if (!solid)
        return nullptr;
    solid->type = solid->closed ? kSolidObj : kSolid2Obj;
    solid->capped = 0;
    solid->fillColor = wall->fillColor;
    solid->penColor = wall->penColor;
    solid->subtype = kWallSolidSubtype;
    solid->sourceObject = wall;
    return solid;
}

void Build3DWallCaps(Objex* wall)
{
    const DocState* settings = CurrentDocState();
    if (!wall || !gCurDocument || !settings || !wall->firstPoint || !BuildLayer(wall))
        return;
    Objex** tail = reinterpret_cast<Objex**>(&wall->typeData);
    while (*tail)
        tail = &(*tail)->next;
    EverySegmentCaps(wall, *settings, tail, nullptr);
    SetWallCapsTextureFaceUV(wall);
}

Objex* Build3DWallCap(Objex* wall, Poinz* start, const std::array<Vector3, 4>& corners)
{
    Objex* cap = MakeCap(wall, start, corners);
    if (!cap)
        return nullptr;
    SetTextureFaceUV(cap);
    Objex** link = reinterpret_cast<Objex**>(&wall->typeData);
    while (*link)
        link = &(*link)->next;
    *link = cap;
    return cap;
}

Objex* ConstructQuickWall(Objex* wall)
{
    if (!wall || !gCurDocument || !CurrentDocState() || !wall->firstPoint)
        return nullptr;
    Layer* layer = BuildLayer(wall);
    if (!layer)
        return nullptr;
    bool outlineMade = true;
    Objex* footing = CentredRings(wall, wall->param4, layer, false, 0.0f, &outlineMade);
    if (!footing)
        return nullptr;
    footing->type = kWallFootingObj;
    footing->fillColor = wall->fillColor;
    footing->penColor = wall->penColor;
    return footing;
}
