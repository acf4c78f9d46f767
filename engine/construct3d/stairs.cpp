#include "engine/construct3d/stairs.h"

#include "engine/construct3d/built_pieces.h"
#include "engine/construct3d/scene_list.h"
#include "engine/model/builders.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/lines.h"
#include "engine/model/object_edits.h"
#include "engine/model/objects.h"
#include "engine/model/outline_lengths.h"
#include "engine/model/parallel.h"
#include "engine/model/smoothing.h"
#include "engine/model/splines.h"
#include "engine/model/texture_coords.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"

#include <cmath>
#include <vector>

float gStairHeightAccum = 0.0f;
float gStairStringerHeightAccum = 0.0f;
uint8_t gInitializeStairs = 0;
uint8_t gFinalStairSegment = 0;
uint8_t gPlaceFinalBalusters = 0;

namespace {

// Handrails and balusters stand this far inside the stair's edge.
constexpr float kInward = 5.0f;
// Stringers and side panels lie this far outside the edge they dress.
constexpr float kOutside = 0.1f;

void ResetStairGlobals()
{
    gStairHeightAccum = 0.0f;
    gStairStringerHeightAccum = 0.0f;
    gInitializeStairs = 0;
    gFinalStairSegment = 0;
    gPlaceFinalBalusters = 0;
}
const bool sRegistered = RegisterGlobalsReset(&ResetStairGlobals);

PieceMaterial SegmentMaterial(const Objex* stair)
{
    const Poinz* p = stair->firstPoint;
    return {p->leftTextureID, p->leftColor, p->leftTextureScale};
}

float InwardAngle(float direction, StairSide side)
{
    return side == StairSide::kLeft ? direction - kHalfPi : direction + kHalfPi;
}

float NewelHeight(const Objex* stair)
{
    return stair->param4 + GetWorldFromInches(4.0f, CurrentDocState());
}

// Rise of the handrail's underside and of a baluster's top above the nosing line.
float HandrailRise(const Objex* stair)
{
    return ToPlan(stair->param4 - GetWorldFromInches(8.0f, CurrentDocState()));
}
float BalusterRise(const Objex* stair)
{
    return ToPlan(stair->param4 - GetWorldFromInches(7.5f, CurrentDocState()));
}

void NewelPost(Objex* stair, const Vector3& p, float angle)
{
    const PieceMaterial m = SlotMaterial(stair, 2);
    ConstructBaluster(p, angle, stair, NewelHeight(stair), false, m.textureID, m.color, m.scale);
}

bool ClosedSteps(const Objex* stair)
{
    return stair->plantAge == 1.0f;
}

// An open one-ring face (type 9) under a curved step.
void AddUndersidePanel(Objex* stair, const std::vector<Vector3>& corners, const PieceMaterial& material)
{
    Objex* piece = AddPiece(stair, kOpenPolygonObj, 0, corners, nullptr, material, false);
    if (!piece)
        return;
    piece->closed = 0;
    SetObjectPointLengths(piece);
    SetTextureFaceUV(piece);
}

struct StraightBuild {
    Objex* stair;
    float baseY;
    float total;  // total rise, plan units
    float riser;  // plan units
    bool leftRail, rightRail;
};

float YAt(const StraightBuild& b, float height)
{
    return b.baseY - height;
}

void AppendStepBlock(const StraightBuild& b, const Vector3& prevL, const Vector3& prevR, const Vector3& curR,
                     const Vector3& curL)
{
    const float r = b.riser > 0.0f ? b.riser : 15.0f;
    const float bottom = ClosedSteps(b.stair) ? gStairHeightAccum : gStairHeightAccum + 0.75f * r;
    AddBlock(b.stair, kStepPieceObj, 0, {prevL, prevR, curR, curL}, YAt(b, bottom), YAt(b, gStairHeightAccum + r),
             SlotMaterial(b.stair, 3));
    gStairHeightAccum += r;
    const uint8_t initialize = gInitializeStairs;
    if (b.leftRail)
        AppendStraightStairSpindles(prevL, curL, b.stair, StairSide::kLeft, b.riser);
    if (b.rightRail) {
        gInitializeStairs = initialize;
        AppendStraightStairSpindles(prevR, curR, b.stair, StairSide::kRight, b.riser);
    }
}

struct Stringer {
    Objex* face = nullptr;
    int bottomCorners = 0;
    std::vector<Vector3> corners;
};

Stringer BuildStringer(const StraightBuild& b, const Vector3& s, float angle, float tread, int steps, int flight,
                       StairSide side)
{
    const Objex* stair = b.stair;
    const float r = b.riser;
    const bool skirt = stair->capped != 0;
    const float outward = side == StairSide::kLeft ? angle + kHalfPi : angle - kHalfPi;
    const Vector3 start = Along(s, outward, kOutside);
    auto at = [&](int i, float height) { return AtY(Along(start, angle, i * tread), YAt(b, height)); };
    auto absolute = [&](int i, float height) { return AtY(Along(start, angle, i * tread), -height); };

    const float h0 = gStairStringerHeightAccum;
    const float b0 = (flight == 0 || skirt) ? 0.0f : -r;
    int walked = 0;
    for (int i = 1; i <= steps; ++i) {
        if (gStairStringerHeightAccum > b.total)
            break;
        gStairStringerHeightAccum += r;
        walked = i;
    }
    std::vector<Vector3> c;
    c.push_back(at(0, b0));
    if (stair->penStyle == 1) {
        c.push_back(at(0, h0 + r));
        c.push_back(at(walked, h0 + (walked + 1) * r));
    } else {
        for (int i = 1; i <= walked; ++i) {
            c.push_back(at(i - 1, h0 + i * r - 3.0f));
            c.push_back(at(i, h0 + i * r - 3.0f));
        }
    }
    const size_t topEdge = c.size();
    if (!skirt) {
        c.push_back(at(walked, h0 + (walked - 1) * r));
        if (flight == 0 && stair->fillPattern != 0 && walked > 2) {
            c.push_back(absolute(2, h0 + r));
            c.push_back(absolute(2, h0));
        } else if (flight == 0) {
            c.push_back(absolute(1, h0));
        }
        c.front() = absolute(0, flight == 0 ? h0 : h0 - r);
    } else {
        c.push_back(at(walked, 0.0f));
    }
    gStairStringerHeightAccum += r;
    Stringer result;
    result.bottomCorners = static_cast<int>(c.size() - topEdge);
    result.face = AddPiece(b.stair, kClosedPolygonObj, 0, c, nullptr, SegmentMaterial(stair), true);
    result.corners = std::move(c);
    return result;
}

void BuildBottomPaneling(const StraightBuild& b, const Stringer& left, const Stringer& right, int flight)
{
    const Objex* stair = b.stair;
    const int q = left.bottomCorners;
    if (!ClosedSteps(stair) || stair->capped || !left.face || !right.face || q <= 0 || q != right.bottomCorners)
        return;
    const int nl = static_cast<int>(left.corners.size());
    const int nr = static_cast<int>(right.corners.size());
    if (nl <= q + 1 || nr <= q + 1)
        return;
    const PieceMaterial m = SegmentMaterial(stair);
    // The left stringer's corners [from, to) and the right's same span reversed.
    auto face = [&](int fromEnd, int count) {
        std::vector<Vector3> c;
        for (int i = 0; i < count; ++i)
            c.push_back(left.corners[nl - fromEnd + i]);
        for (int i = count - 1; i >= 0; --i)
            c.push_back(right.corners[nr - fromEnd + i]);
        AddPiece(b.stair, kClosedPolygonObj, 0, c, nullptr, m, true);
    };
    if (flight == 0 && stair->fillPattern != 0 && q > 2) {
        face(q, q - 1);
        face(2, 2);
    } else if (q == 1) {
        AddPiece(b.stair, kClosedPolygonObj, 0,
                 {left.corners.back(), left.corners.front(), right.corners.front(), right.corners.back()}, nullptr,
                 m, true);
    } else {
        face(q, q);
    }
}

struct Flight {
    float angle = 0.0f;      // direction of the left run
    float leftLength = 0.0f;
    float rightLength = 0.0f;
};

// One straight flight from the start points (moved to its end) to l1 and r1.
Flight BuildFlight(const StraightBuild& b, Vector3& l0, const Vector3& l1, Vector3& r0, const Vector3& r1, int index)
{
    Objex* stair = b.stair;
    float t = ToPlan(stair->param3);
    if (t == 0.0f)
        t = 1.0f;
    const float r = b.riser;
    Flight f;
    f.angle = Direction(l0, l1, &f.leftLength);
    const float aR = Direction(r0, r1, &f.rightLength);
    const float length = std::min(f.leftLength, f.rightLength);
    const Vector3 endL = f.leftLength < f.rightLength ? l1 : Along(l0, f.angle, f.rightLength);
    const Vector3 endR = f.leftLength < f.rightLength ? Along(r0, aR, f.leftLength) : r1;

    const int steps = static_cast<int>(length / t + 0.5f);
    if (steps <= 0) {
        gStairHeightAccum -= r;
        return f;
    }
    const float tread = length / static_cast<float>(steps);
    const float before = gStairHeightAccum;
    Vector3 prevL = l0, prevR = r0;
    for (int i = 1; i <= steps && !(b.total < gStairHeightAccum); ++i) {
        const Vector3 curL = Along(l0, f.angle, i * tread);
        const Vector3 curR = Along(r0, f.angle, i * tread);
        if ((gStairHeightAccum + r > b.total || i == steps) && gFinalStairSegment)
            gPlaceFinalBalusters = 1;
        AppendStepBlock(b, prevL, prevR, curR, curL);
        prevL = curL;
        prevR = curR;
    }

    const float stringerStart = gStairStringerHeightAccum;
    const Stringer left = BuildStringer(b, l0, f.angle, tread, steps, index, StairSide::kLeft);
    gStairStringerHeightAccum = stringerStart;
    const Stringer right = BuildStringer(b, r0, aR, tread, steps, index, StairSide::kRight);
    BuildBottomPaneling(b, left, right, index);

    if (b.leftRail)
        AppendStraightHandRail(l0, prevL, r0, prevR, stair, before + r, gStairHeightAccum, r);
    if (b.rightRail)
        AppendStraightHandRail(r0, prevR, l0, prevL, stair, before + r, gStairHeightAccum, r);
    l0 = endL;
    r0 = endR;
    return f;
}

// The landing at the corner (lc, rc) after a flight that ended at l0 and r0;
// moves the start points onto the landing's far edge.
void BuildLanding(const StraightBuild& b, const Flight& f, Vector3& l0, Vector3& r0, const Vector3& lc,
                  const Vector3& rc, const Vector3& nextL, const Vector3& nextR)
{
    Objex* stair = b.stair;
    const float w = ToPlan(stair->param1);
    const float r = b.riser;
    const bool rightInner = f.leftLength > f.rightLength;
    Vector3 a, bc, g, d;
    float a3 = 0.0f, outerF = 0.0f, outer3 = 0.0f;
    if (rightInner) {
        a3 = Direction(rc, nextR, nullptr);
        outerF = f.angle + kHalfPi;
        outer3 = a3 + kHalfPi;
        a = l0;
        bc = lc;
        g = Along(rc, outer3, w);
        d = rc;
    } else {
        a3 = Direction(lc, nextL, nullptr);
        outerF = f.angle - kHalfPi;
        outer3 = a3 - kHalfPi;
        a = r0;
        bc = rc;
        g = Along(lc, outer3, w);
        d = lc;
    }
    const float inwardF = outerF + 2.0f * kHalfPi;
    const float inward3 = outer3 + 2.0f * kHalfPi;
    const float bottom = ClosedSteps(stair) ? gStairHeightAccum : gStairHeightAccum + 0.75f * r;
    AddBlock(stair, kStepPieceObj, 0, {a, bc, g, d}, YAt(b, bottom), YAt(b, gStairHeightAccum + r), SlotMaterial(stair, 3));

    const Poinz* first = stair->firstPoint;
    const PieceMaterial side{first->leftTextureID, first->leftColor, first->leftTextureScale};
    const float panelTop = YAt(b, gStairHeightAccum + r - 3.0f);
    const float panelBottom = stair->capped ? YAt(b, 0.0f) : YAt(b, gStairHeightAccum - r - 3.0f);
    auto panel = [&](const Vector3& p, const Vector3& q, float outward) {
        const Vector3 p1 = Along(p, outward, kOutside), q1 = Along(q, outward, kOutside);
        const std::vector<Vector3> lower{AtY(p1, panelBottom), AtY(q1, panelBottom)};
        const std::vector<Vector3> upper{AtY(p1, panelTop), AtY(q1, panelTop)};
        if (Objex* piece = AddPiece(stair, kLandingSidePanelObj, 0, lower, &upper, side, false)) {
            for (Poinz* pt = piece->firstPoint; pt; pt = pt->next) {
                pt->rightTextureID = first->rightTextureID;
                pt->rightTextureScale = first->rightTextureScale;
            }
        }
    };
    panel(a, bc, outerF);
    panel(bc, g, outer3);

    gStairHeightAccum += r;
    const float top = YAt(b, gStairHeightAccum);
    const bool innerRail = rightInner ? b.rightRail : b.leftRail;
    const bool outerRail = rightInner ? b.leftRail : b.rightRail;
    if (innerRail) {
        const Vector3 post = Along(Along(d, outerF, kInward / 1.5f), outer3, kInward / 1.5f);
        NewelPost(stair, AtY(post, top), f.angle);
    }
    if (outerRail) {
        const Vector3 s1 = AtY(Along(a, inwardF, kInward), top);
        const Vector3 e1 = AtY(Along(Along(bc, inwardF, kInward), inward3, kInward / 2.0f), top);
        ConstructRail(s1, e1, f.angle, stair, true, true);
        const Vector3 s2 = AtY(Along(Along(bc, inwardF, kInward), inward3, kInward), top);
        const Vector3 e2 = AtY(Along(g, inward3, kInward), top);
        ConstructRail(s2, e2, a3, stair, false, true);
    }
    if (rightInner) {
        l0 = g;
        r0 = d;
    } else {
        l0 = d;
        r0 = g;
    }
}

}  // namespace


WalkState gWalkState{};
Vector3 gStairStartLeftPt{};
Vector3 gStairStartRightPt{};
int32_t gCurvedStepCount = 0;
uint8_t gInitializeSteps = 0;

namespace {

void ResetCurvedStairGlobals()
{
    gWalkState = {};
    gStairStartLeftPt = {};
    gStairStartRightPt = {};
    gCurvedStepCount = 0;
    gInitializeSteps = 0;
}
const bool sCurvedRegistered = RegisterGlobalsReset(&ResetCurvedStairGlobals);

void UpdateCurvedStairObject(Objex* stair)
{
    DeleteRendererObject(stair);
    DeleteObjectList(static_cast<Objex*>(stair->typeData));
    stair->typeData = nullptr;
    UpdateStairStyle(&gWalkState, stair);
    const RiserRule rule = ComputeRiserRule(stair->param5, stair->param2);
    ScopedGlobal<float> actualRiser(stair->param2, rule.riser);
    const float total = ToPlan(stair->param5);
    gInitializeStairs = 1;
    gStairHeightAccum = 0.0f;
    gPlaceFinalBalusters = 0;
    gInitializeSteps = 1;
    gCurvedStepCount = 0;
    for (const Poinz* p = stair->firstPoint; p && p->next && total > gStairHeightAccum; p = p->next)
        UpdateStairSegment(stair, p, p->next, &gWalkState, total);
}

}  // namespace

RiserRule ComputeRiserRule(float stairHeight, float stepHeight)
{
    // A riser of 0 or less would divide by zero: one riser then.
    int32_t count = 1;
    if (stepHeight > 0.0f) {
        const float ratio = stairHeight / stepHeight;
        if (std::isfinite(ratio) && ratio >= 1.0f)
            count = ratio < 2.0e9f ? static_cast<int32_t>(ratio) : 2000000000;
    }
    const float exact = stairHeight / static_cast<float>(count);
    return {count, static_cast<float>(static_cast<double>(exact) + 0.01)};
}

void UpdateStairObject(Objex* staircase)
{
    if (!staircase || !gCurDocument || !CurrentDocState() || staircase->type != kStaircaseObj ||
        staircase->pointCount < 2 || staircase->ringCount != 1 || !staircase->firstPoint)
        return;
    ScopedBuilt3DPieceTail tail(staircase);
    if (staircase->subtype == kStraightStairSubtype)
        UpdateStraightStairObject(staircase);
    else
        UpdateCurvedStairObject(staircase);
}

void UpdateStraightStairObject(Objex* stair)
{
    if (!stair || !gCurDocument || !CurrentDocState() || !stair->firstPoint)
        return;
    DeleteRendererObject(stair);
    DeleteObjectList(static_cast<Objex*>(stair->typeData));
    stair->typeData = nullptr;
    UnsmoothObject(stair);

    const RiserRule rule = ComputeRiserRule(stair->param5, stair->param2);
    ScopedGlobal<float> actualRiser(stair->param2, rule.riser);
    gInitializeStairs = 1;
    gStairHeightAccum = 0.0f;
    gFinalStairSegment = 0;
    gPlaceFinalBalusters = 0;
    gStairStringerHeightAccum = 0.0f;

    const float half = ToPlan(0.5f * stair->param1);
    Objex* leftLine = CreateParallelObject(stair, kParallelLeft, half, false);
    Objex* rightLine = CreateParallelObject(stair, kParallelRight, half, false);
    if (leftLine && rightLine && leftLine->firstPoint && rightLine->firstPoint) {
        StraightBuild b{stair, leftLine->firstPoint->position.y, ToPlan(stair->param5), ToPlan(stair->param2),
                        stair->optionFlags == 1, stair->optionValue == 1};
        Vector3 l0 = leftLine->firstPoint->position;
        Vector3 r0 = rightLine->firstPoint->position;
        const Poinz* lEnd = leftLine->firstPoint->next;
        const Poinz* rEnd = rightLine->firstPoint->next;
        for (int j = 0; lEnd && rEnd && b.total > gStairHeightAccum; ++j) {
            if (!lEnd->next)
                gFinalStairSegment = 1;
            const Flight f = BuildFlight(b, l0, lEnd->position, r0, rEnd->position, j);
            gInitializeStairs = 0;
            if (lEnd->next && rEnd->next && b.total > gStairHeightAccum)
                BuildLanding(b, f, l0, r0, lEnd->position, rEnd->position, lEnd->next->position,
                             rEnd->next->position);
            lEnd = lEnd->next;
            rEnd = rEnd->next;
        }
    }
    if (leftLine)
        DeleteObj(leftLine);
    if (rightLine)
        DeleteObj(rightLine);
}

void UpdateStairLayer(Layer* layer)
{
    if (!layer || !layer->visible)
        return;
    for (Objex* object = layer->firstObject; object; object = object->next)
        UpdateStairObject(object);
}

void UpdateStairAllLayers(Layer* first)
{
    for (Layer* layer = first; layer; layer = layer->next)
        UpdateStairLayer(layer);
}

void ReverseStairDirection(Objex* staircase)
{
    if (!staircase || !staircase->firstPoint)
        return;
    Poinz* first = ReverseSegmentDirection(staircase->firstPoint, staircase->pointCount);
    if (!first)
        return;
    first->prev = nullptr;
    staircase->firstPoint = first;
    staircase->lastPointHint = nullptr;
}

void ConstructBaluster(const Vector3& p, float angle, Objex* owner, float height, bool fromZero, int32_t textureID,
                       const RGBColor& color, const ShortPoint& scale)
{
    if (!owner || !gCurDocument || !CurrentDocState())
        return;
    const std::vector<Vector3> corners = SquareCorners(p, angle, 4.0f);
    AddBlock(owner, kBalusterPieceObj, kNewelPostSubtype, corners, fromZero ? 0.0f : p.y, p.y - ToPlan(height),
             {textureID, color, scale});
}

namespace {

// The two balusters of one step, a quarter of the way in from each end.
void AppendStepBalusters(Objex* stair, const Vector3& from, const Vector3& to, float dir, float length, float inward,
                         float hp, float riser, const PieceMaterial& m)
{
    const Vector3 c1 = Along(Along(from, dir, length / 4.0f), inward, kInward);
    AddBlock(stair, kBalusterPieceObj, kBalusterSubtype, SquareCorners(c1, dir, 1.0f), from.y - gStairHeightAccum,
             from.y - (gStairHeightAccum + hp + riser / 4.0f), m);
    const Vector3 c2 = Along(Along(to, dir, -length / 4.0f), inward, kInward);
    AddBlock(stair, kBalusterPieceObj, kBalusterSubtype, SquareCorners(c2, dir, 1.0f), to.y - gStairHeightAccum,
             to.y - (gStairHeightAccum + hp + 3.0f * riser / 4.0f), m);
}

}  // namespace

void AppendStraightStairSpindles(const Vector3& previous, const Vector3& current, Objex* stair, StairSide side,
                                 float riser)
{
    if (!stair || !gCurDocument || !CurrentDocState())
        return;
    float length = 0.0f;
    const float dir = Direction(previous, current, &length);
    const float inward = InwardAngle(dir, side);
    const float hp = BalusterRise(stair);
    const PieceMaterial m = SlotMaterial(stair, 4);
    AppendStepBalusters(stair, previous, current, dir, length, inward, hp, riser, m);
    if (gInitializeStairs) {
        NewelPost(stair, Along(previous, inward, kInward), dir);
        gInitializeStairs = 0;
    } else if (gPlaceFinalBalusters) {
        NewelPost(stair, AtY(Along(current, inward, kInward), current.y - gStairHeightAccum), dir);
    }
}

void AppendStraightHandRail(const Vector3& s0, const Vector3& s1, const Vector3& t0, const Vector3& t1,
                            Objex* stair, float ha, float hb, float riser)
{
    if (!stair || !gCurDocument || !CurrentDocState())
        return;
    const float across0 = Direction(s0, t0, nullptr);
    const float across1 = Direction(s1, t1, nullptr);
    const float rise = HandrailRise(stair);
    const float y0 = s1.y - (ha + rise);
    const float y1 = s1.y - (hb + riser + rise);
    const std::vector<Vector3> bottom{AtY(Along(s0, across0, 7.0f), y0), AtY(Along(s1, across1, 7.0f), y1),
                                      AtY(Along(s1, across1, 3.0f), y1), AtY(Along(s0, across0, 3.0f), y0)};
    std::vector<Vector3> top;
    for (const Vector3& c : bottom)
        top.push_back(AtY(c, c.y - 2.0f));
    AddPiece(stair, kBalusterPieceObj, kHandrailSubtype, bottom, &top, SlotMaterial(stair, 5), false);
}

void ConstructRail(Vector3 start, Vector3 end, float angle, Objex* stair, bool startPost, bool endPost)
{
    if (!stair || !gCurDocument || !CurrentDocState())
        return;
    const float hr = ToPlan(stair->param4);
    float spacing = InchesToPlan(6.0f);
    if (spacing == 0.0f)
        spacing = 1.0f;
    float g = 0.0f;
    if (startPost) {
        start = Along(start, angle, 2.0f);
        g = 4.0f;
    }
    float reserved = g;
    if (endPost) {
        end = Along(end, angle, -2.0f);
        reserved = g + 4.0f;
    }
    const float length = GetLineLength(start.x, start.z, end.x, end.z);
    int count = static_cast<int>((length - reserved) / spacing + 0.5f);
    if (count <= 0)
        count = 1;
    const float actual = (length - reserved) / static_cast<float>(count);
    const int balusters = endPost ? count - 1 : count;
    const PieceMaterial m = SlotMaterial(stair, 5);
    for (int i = 1; i <= balusters; ++i) {
        const Vector3 c = Along(start, angle, static_cast<float>(i) * actual + g);
        AddBlock(stair, kBalusterPieceObj, kHandrailSubtype, SquareCorners(c, angle, 1.0f), start.y, start.y - hr, m);
    }
    const float left = angle + kHalfPi;
    const std::vector<Vector3> bottom{AtY(Along(start, left, -2.0f), start.y - hr),
                                      AtY(Along(start, left, 2.0f), start.y - hr),
                                      AtY(Along(end, left, 2.0f), end.y - hr), AtY(Along(end, left, -2.0f), end.y - hr)};
    std::vector<Vector3> top;
    for (const Vector3& c : bottom)
        top.push_back(AtY(c, c.y - 2.0f));
    AddPiece(stair, kBalusterPieceObj, kHandrailSubtype, bottom, &top, m, false);
    if (startPost)
        NewelPost(stair, start, angle);
    if (endPost)
        NewelPost(stair, end, angle);
}

void UpdateStairStyle(WalkState* state, Objex* staircase)
{
    if (!state || !staircase || staircase->type != kStaircaseObj || !gCurDocument || !CurrentDocState())
        return;
    const float depth = ToPlan(staircase->param3);
    *state = {depth, depth};
}

int UpdateStairSegment(Objex* staircase, const Poinz* point, const Poinz* next, WalkState* state, float total)
{
    if (!staircase || !point || !next || !state)
        return 0;
    const int samples = WalkPathSegment(point, next, PathWalkStep(6), [&](const Vector3& a, const Vector3& b) {
        UpdateStairList(a, b, state, staircase, total);
    });
    return samples;
}

void UpdateStairList(const Vector3& start, const Vector3& end, WalkState* state, Objex* staircase, float total)
{
    if (!state || !staircase)
        return;
    float g = 0.0f;
    const float a = Direction(start, end, &g);
    const float r = ToPlan(staircase->param2);
    float along = 0.0f;
    while (g > 0.0f && total > gStairHeightAccum) {
        if (total < gStairHeightAccum + r)
            gPlaceFinalBalusters = 1;
        const float e = state->spacing - state->walked;
        if (g >= e) {
            along += e;
            AppendStairStepObject(staircase, AtY(Along(start, a, along), start.y), a);
            state->walked = 0.0f;
            g -= e;
        } else {
            state->walked += g;
            break;
        }
    }
}

void AppendStairStepObject(Objex* stair, const Vector3& p, float angle)
{
    if (!stair || !gCurDocument || !CurrentDocState() || !stair->firstPoint)
        return;
    const float w = ToPlan(stair->param1);
    const float r = ToPlan(stair->param2);
    const Vector3 l = Along(p, angle + kHalfPi, w / 2.0f);
    const Vector3 rt = Along(p, angle - kHalfPi, w / 2.0f);
    if (gInitializeStairs) {
        gStairStartLeftPt = l;
        gStairStartRightPt = rt;
        gStairHeightAccum = 0.0f;
        gInitializeStairs = 0;
        return;
    }
    const Vector3 sl = gStairStartLeftPt, sr = gStairStartRightPt;
    const float h = gStairHeightAccum;
    const bool closedSteps = stair->plantAge != 0.0f;
    const float lift = closedSteps ? h : h + 0.75f * r;
    const std::vector<Vector3> bottom{AtY(sl, sl.y - lift), AtY(sr, sr.y - lift), AtY(rt, rt.y - lift),
                                      AtY(l, l.y - lift)};
    const std::vector<Vector3> top{AtY(sl, sl.y - h - r), AtY(sr, sr.y - h - r), AtY(rt, rt.y - h - r),
                                   AtY(l, l.y - h - r)};
    AddPiece(stair, kStepPieceObj, 0, bottom, &top, SlotMaterial(stair, 3), false);

    const bool skirt = stair->capped != 0;
    const bool longBase = stair->fillPattern != 0;
    const int step = gCurvedStepCount + 1;
    float bottomStart = h - r, bottomEnd = h;
    if (skirt) {
        bottomStart = bottomEnd = 0.0f;
    } else if (step == 1) {
        bottomStart = bottomEnd = h;
    } else if (longBase && step == 2) {
        bottomStart = bottomEnd = h - r;
    }
    const float topStart = stair->penStyle == 1 ? h + r : h + r - 3.0f;
    const float topEnd = stair->penStyle == 1 ? h + 2.0f * r : h + r - 3.0f;
    const PieceMaterial segment = SegmentMaterial(stair);
    auto sidePanel = [&](const Vector3& s, const Vector3& e, float outward) {
        const Vector3 s1 = Along(s, outward, kOutside), e1 = Along(e, outward, kOutside);
        AddPiece(stair, kSidePanelObj, 0,
                 {AtY(s1, s1.y - bottomStart), AtY(e1, e1.y - bottomEnd), AtY(e1, e1.y - topEnd),
                  AtY(s1, s1.y - topStart)},
                 nullptr, segment, true);
    };
    sidePanel(sl, l, angle + kHalfPi);
    sidePanel(sr, rt, angle - kHalfPi);

    if (!skirt && ClosedSteps(stair) && step >= 2) {
        const bool vertical = longBase && step == 2;
        const Vector3 from = Along(vertical ? l : sl, angle + kHalfPi, kOutside);
        const Vector3 to = Along(l, angle + kHalfPi, kOutside);
        const Vector3 toR = Along(rt, angle - kHalfPi, kOutside);
        const Vector3 fromR = Along(vertical ? rt : sr, angle - kHalfPi, kOutside);
        const std::vector<Vector3> corners{AtY(from, -(h - r)), AtY(to, -h), AtY(toR, -h), AtY(fromR, -(h - r))};
        AddUndersidePanel(stair, corners, segment);
    }
    ++gCurvedStepCount;
    gStairHeightAccum += r;
    const uint8_t initialize = gInitializeSteps;
    if (stair->optionFlags == 1)
        AppendStairRail(sl, l, sr, rt, stair, StairSide::kLeft);
    if (stair->optionValue == 1) {
        gInitializeSteps = initialize;
        AppendStairRail(sr, rt, sl, l, stair, StairSide::kRight);
    }
    gStairStartLeftPt = l;
    gStairStartRightPt = rt;
}

void AppendStairRail(const Vector3& p0, const Vector3& p1, const Vector3& q0, const Vector3& q1, Objex* stair,
                     StairSide side)
{
    if (!stair || !gCurDocument || !CurrentDocState())
        return;
    const float r = ToPlan(stair->param2);
    float length = 0.0f;
    const float dir = Direction(p0, p1, &length);
    const float inward = InwardAngle(dir, side);
    const float hp = BalusterRise(stair);
    const float hb = HandrailRise(stair);
    const PieceMaterial m = SlotMaterial(stair, 4);
    AppendStepBalusters(stair, p0, p1, dir, length, inward, hp, r, m);
    const float across0 = Direction(p0, q0, nullptr);
    const float across1 = Direction(p1, q1, nullptr);
    const float y0 = p0.y - (gStairHeightAccum + hb);
    const float y1 = p0.y - (gStairHeightAccum + hb + r);
    const std::vector<Vector3> bottom{AtY(Along(p0, across0, 7.0f), y0), AtY(Along(p1, across1, 7.0f), y1),
                                      AtY(Along(p1, across1, 3.0f), y1), AtY(Along(p0, across0, 3.0f), y0)};
    std::vector<Vector3> top;
    for (const Vector3& c : bottom)
        top.push_back(AtY(c, c.y - 2.0f));
    AddPiece(stair, kCurvedHandrailObj, kHandrailSubtype, bottom, &top, SlotMaterial(stair, 5), false);
    if (gInitializeSteps) {
        NewelPost(stair, Along(p0, inward, kInward), dir);
        gInitializeSteps = 0;
    } else if (gPlaceFinalBalusters) {
        NewelPost(stair, AtY(Along(p1, inward, kInward), p1.y - gStairHeightAccum), dir);
    }
}
