/*
 * Builds the 3D pieces of railings (posts, balusters and handrails) for railing objects and for
 * decks. A railing whose points have no tangents is built segment by segment from evenly spaced
 * runs. One with tangents is walked along its spline in short chords, and a baluster is set
 * whenever a full spacing has been covered. The curved walk passes its state through the globals
 * below: the segment's length and end heights, the position reached and the previous baluster, to
 * which the next one draws its rails. They must be set before a segment is walked.
 */
#include "engine/construct3d/railings.h"

#include "engine/construct3d/built_pieces.h"
#include "engine/construct3d/scene_list.h"
#include "engine/construct3d/stairs.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/model/type_data.h"
#include "engine/model/outline_lengths.h"
#include "engine/model/smoothing.h"
#include "engine/model/splines.h"
#include "engine/model/units.h"

#include <cmath>
#include <vector>

// Nonzero means that no baluster stands yet, so the next one in RailsBack draws no rails and
// clears the flag.
uint8_t gInitializeRailing = 0;
// The foot of the last baluster, where the next pair of curved rails begins.
Vector3 gPrevRailPt{};
// The direction of the last baluster set by the walk; the one that closes a segment takes it over.
float gPrevRailAngle = 0.0f;
// Length of the segment being walked and the distance covered on it. Their ratio gives a
// baluster's height between the two end heights that follow.
float gTotalRailingLength = 0.0f;
float gCurRailingPos = 0.0f;
float gRailingStartElev = 0.0f;
float gRailingEndElev = 0.0f;
// Makes ConstructRailing give its rails the curved handrail type.
uint8_t gBuildingCurvedDeck = 0;

namespace {

// Rails are 4 plan units wide and 2 high; balusters 2 x 2.
constexpr float kRailHalfWidth = 2.0f;
constexpr float kRailThickness = 2.0f;
constexpr float kBalusterHalfWidth = 1.0f;

void ResetRailingGlobals()
{
    gInitializeRailing = 0;
    gPrevRailPt = {};
    gPrevRailAngle = 0.0f;
    gTotalRailingLength = 0.0f;
    gCurRailingPos = 0.0f;
    gRailingStartElev = 0.0f;
    gRailingEndElev = 0.0f;
    gBuildingCurvedDeck = 0;
}
// Registered while static objects are set up, so the reset is known before any railing is built.
const bool sRegistered = RegisterGlobalsReset(&ResetRailingGlobals);

// Asks for one ring and at least two points, since a single point has no segment to build on.
bool Buildable(const Objex* railing)
{
    return railing && gCurDocument && CurrentDocState() && railing->type == kRailingObj &&
           railing->ringCount == 1 && railing->pointCount >= 2 && railing->firstPoint;
}

float FootY(const Poinz* p)
{
    // Plan y falls as height rises: an elevation of 100 plan units gives y = -100. That is why
    // heights are subtracted from y in the code below.
    return -ToPlan(p->segmentBaseElevation);
}

Vector3 Foot(const Poinz* p)
{
    return {p->position.x, FootY(p), p->position.z};
}

bool HasPost(const Poinz* p)
{
    return (p->segmentFlags & kIncludePostFlag) != 0;
}

bool HasHandles(const Objex* railing)
{
    // One nonzero tangent part at any point is enough to make the whole railing curved.
    for (const Poinz* p = railing->firstPoint; p; p = p->next) {
        const Vector3& i = p->inTangent;
        const Vector3& o = p->outTangent;
        if (i.x != 0.0f || i.y != 0.0f || i.z != 0.0f || o.x != 0.0f || o.y != 0.0f || o.z != 0.0f)
            return true;
    }
    return false;
}

// A newel post 4 inches higher than the rail.
void RailingPost(Objex* railing, const Vector3& foot, float angle)
{
    const PieceMaterial m = SlotMaterial(railing, 2);
    // This sum is in world units and is passed on unconverted, unlike the baluster and rail
    // heights, which go through ToPlan.
    const float height = railing->param1 + GetWorldFromInches(4.0f, CurrentDocState());
    ConstructBaluster(foot, angle, railing, height, false, m.textureID, m.color, m.scale);
}

// A spacing of 0 or less would never advance a walk: one plan unit then.
float UsableSpacing(float planSpacing)
{
    // A NaN also fails the comparison and gives 1.
    return planSpacing > 0.0f ? planSpacing : 1.0f;
}

void AddBaluster(Objex* owner, const Vector3& foot, float angle, float height, const PieceMaterial& m)
{
    // From the foot up to foot.y - height, the smaller y being the top.
    AddBlock(owner, kBalusterPieceObj, kBalusterSubtype, SquareCorners(foot, angle, kBalusterHalfWidth), foot.y,
             foot.y - height, m);
}

// A rail through four corners, each at its foot's y, its underside `lift`
// above them.
void AddRail(Objex* owner, int16_t type, const std::vector<Vector3>& corners, float lift, const PieceMaterial& m)
{
    std::vector<Vector3> bottom, top;
    bottom.reserve(corners.size());
    top.reserve(corners.size());
    for (const Vector3& c : corners) {
        // With a foot at y = -10 and a lift of 30, the underside is at -40 and the top at -42.
        // Each corner keeps its own height, so a rail follows a slope.
        bottom.push_back(AtY(c, c.y - lift));
        top.push_back(AtY(c, c.y - lift - kRailThickness));
    }
    AddPiece(owner, type, kHandrailSubtype, bottom, &top, m, false);
}

// The top and bottom rails of a straight run from a to b.
void AddRunRails(Objex* owner, int16_t type, const Vector3& a, const Vector3& b, float angle, float hr,
                 const PieceMaterial& m)
{
    const Heading left = HeadingOf(angle + kHalfPi);
    // The corners go round the outline: across the start, then back across the end. Swapping the
    // last two would cross the sides.
    const std::vector<Vector3> corners{Along(a, left, -kRailHalfWidth), Along(a, left, kRailHalfWidth),
                                       Along(b, left, kRailHalfWidth), Along(b, left, -kRailHalfWidth)};
    // The same outline serves twice: once with its underside at the rail height and once directly
    // on the feet.
    AddRail(owner, type, corners, hr, m);
    AddRail(owner, type, corners, 0.0f, m);
}

// Balusters of one segment of the given plan length: one every spacing and
// one at the end.
int64_t SegmentBalusters(float length, float planSpacing)
{
    // Adding a half and cutting off rounds to the nearest count. Length 100 at spacing 30 gives
    // 3.83, so 3 spaces and 4 balusters.
    const float ratio = length / planSpacing + 0.5f;
    if (!std::isfinite(ratio) || ratio > static_cast<float>(kMostRailingPieces))
        return kMostRailingPieces + 1;
    return static_cast<int64_t>(ratio) + 1;
}

struct Run {
    int count;      // spaces; count + 1 balusters
    float spacing;  // actual spacing
    float length;
};

// Fits a whole number of equal spaces between two points, near the wanted spacing, which must be
// above 0. A length of 100 with 30 wanted gives 3 spaces of 33.3.
Run SpaceRun(const Vector3& a, const Vector3& b, float wanted)
{
    Run run{};
    Direction(a, b, &run.length);
    // Lengths come from files: a ratio past the int range would not convert.
    const float ratio = run.length / wanted + 0.5f;
    const int n = std::isfinite(ratio) && ratio < 2.0e9f ? static_cast<int>(ratio) : 0;
    // At least one space, so the division below is sound. A length of 10 with 30 wanted rounds to
    // 0 and becomes one space of 10; a count at or over the limit also falls back to one.
    run.count = n > 0 && n < kMostRailingPieces ? n : 1;
    run.spacing = run.length / static_cast<float>(run.count);
    return run;
}

// The curved rails back to the previous baluster (unless this one starts the
// run), across taken from this baluster's direction; then this becomes the
// previous one.
void RailsBack(Objex* owner, const Vector3& foot, float angle, float lift, const PieceMaterial& m)
{
    if (gInitializeRailing) {
        gInitializeRailing = 0;
    } else {
        // The same direction across is used at both ends, so the outline is a parallelogram even
        // where the path bends.
        const Heading across = HeadingOf(angle + kHalfPi);
        const std::vector<Vector3> corners{
            Along(foot, across, kRailHalfWidth), Along(gPrevRailPt, across, kRailHalfWidth),
            Along(gPrevRailPt, across, -kRailHalfWidth), Along(foot, across, -kRailHalfWidth)};
        AddRail(owner, kCurvedHandrailObj, corners, lift, m);
        AddRail(owner, kCurvedHandrailObj, corners, 0.0f, m);
    }
    // Stored on every call, also the first one, so the next baluster has a point to reach back to.
    gPrevRailPt = foot;
}

void UpdateCurvedRailObject(Objex* railing)
{
    // Earlier pieces are dropped first, or a rebuild would add a second set to them.
    DropBuilt3DPieces(railing);
    const ScopedBuilt3DPieceTail tail(railing);
    UpdateRailStyle(&gWalkState, railing);
    // Set once for the whole railing and not per segment, so the rails run on across the points in
    // between.
    gInitializeRailing = 1;
    const Poinz* last = railing->firstPoint;
    for (const Poinz* p = railing->firstPoint; p && p->next; p = p->next) {
        const Poinz* q = p->next;
        // A segment sets the post at its start; the very last post has no segment after it and is
        // set after the loop.
        if (HasPost(p))
            RailingPost(railing, Foot(p), Direction(p->position, q->position, nullptr));
        // These values have to be in place before UpdateRailSegment, because UpdateRailList works
        // out heights from them.
        gTotalRailingLength = GetSplineLength(p, q);
        gCurRailingPos = 0.0f;
        gRailingStartElev = FootY(p);
        gRailingEndElev = FootY(q);
        gPrevRailAngle = 0.0f;
        // Starts the spacing afresh, so a distance left over from the segment before does not
        // carry on into this one.
        UpdateRailStyle(&gWalkState, railing);
        UpdateRailSegment(railing, p, q, &gWalkState);
        last = q;
    }
    // If last is still the first point, no segment was built. The post faces along the segment
    // that leads to it.
    if (last != railing->firstPoint && HasPost(last) && last->prev)
        RailingPost(railing, Foot(last), Direction(last->prev->position, last->position, nullptr));
}

}  // namespace

void UpdateRailObject(Objex* railing)
{
    if (!Buildable(railing))
        return;
    // Worked out anew on each update, so adding or clearing tangents switches the way of building.
    railing->subtype = HasHandles(railing) ? kCurvedRailingSubtype : kStraightRailingSubtype;
    if (railing->subtype == kStraightRailingSubtype)
        UpdateStraightRailObject(railing);
    else
        UpdateCurvedRailObject(railing);
}

void UpdateStraightRailObject(Objex* railing)
{
    if (!Buildable(railing))
        return;
    DropBuilt3DPieces(railing);
    const ScopedBuilt3DPieceTail tail(railing);
    UnsmoothObject(railing);
    gInitializeRailing = 1;
    const PieceMaterial post = SlotMaterial(railing, 2);
    for (const Poinz* p = railing->firstPoint; p && p->next; p = p->next) {
        const Poinz* q = p->next;
        const Vector3 a = Foot(p), b = Foot(q);
        const float angle = Direction(a, b, nullptr);
        // The first post is set here and the others at the end of their segment. A point shared by
        // two segments thus gets one post, turned along the arriving one.
        if (p == railing->firstPoint && HasPost(p)) {
            RailingPost(railing, a, angle);
            gInitializeRailing = 0;
        }
        ConstructSlantedRailing(a, b, angle, railing, railing->param1, railing->param2, post.textureID, post.color,
                                post.scale);
        if (HasPost(q))
            RailingPost(railing, b, angle);
    }
}

// Goes through all objects of a visible layer; those that are not railings fail the check in
// UpdateRailObject and are left alone.
void UpdateRailLayer(Layer* layer)
{
    if (!layer || !layer->visible)
        return;
    for (Objex* object = layer->firstObject; object; object = object->next)
        UpdateRailObject(object);
}

void UpdateRailAllLayers(Layer* first)
{
    for (Layer* layer = first; layer; layer = layer->next)
        UpdateRailLayer(layer);
}

void ConstructSlantedRailing(const Vector3& a, const Vector3& b, float angle, Objex* railing, float height,
                             float spacing, int32_t /*postTexture*/, const RGBColor& /*postColor*/,
                             const ShortPoint& /*postScale*/)
{
    if (!railing || !gCurDocument || !CurrentDocState())
        return;
    const float hr = ToPlan(height);
    const Run run = SpaceRun(a, b, UsableSpacing(ToPlan(spacing)));
    const PieceMaterial baluster = SlotMaterial(railing, 3);
    // Runs up to and including count, since n spaces need n + 1 balusters.
    for (int i = 0; i <= run.count; ++i) {
        // Multiplied out from the start instead of summed up, so rounding errors do not build up
        // along a run.
        const float along = static_cast<float>(i) * run.spacing;
        // A level run keeps this value. On a slope the height is taken in proportion: from -10 to
        // -40, a baluster one third along stands at -20.
        float y = b.y;
        if (a.y != b.y)
            // Ends on one spot: every baluster on a's height.
            y = run.length > 0.0f ? a.y + (b.y - a.y) * (along / run.length) : a.y;
        AddBaluster(railing, AtY(Along(a, angle, along), y), angle, hr, baluster);
    }
    // The rails are given both end points with their own heights, so they slope with the
    // balusters.
    AddRunRails(railing, kBalusterPieceObj, a, b, angle, hr, SlotMaterial(railing, 5));
}

int64_t RailingPieceCount(const Objex* path, float spacing)
{
    if (!path || !path->firstPoint || !gCurDocument || !CurrentDocState())
        return 0;
    const float planSpacing = UsableSpacing(ToPlan(spacing));
    int64_t count = 0;
    // Stops as soon as the limit is passed, so a result above it means too many and is not the
    // full count.
    for (const Poinz* p = path->firstPoint; p && count <= kMostRailingPieces; p = p->next) {
        // On a closed path the last point joins the first. The test against the first point keeps
        // a path of a single point from closing on itself.
        const Poinz* next = p->next ? p->next : (path->closed && p != path->firstPoint ? path->firstPoint : nullptr);
        if (next)
            count += SegmentBalusters(GetSegmentLength(path, p, next), planSpacing);
    }
    return count;
}

void UpdateRailStyle(WalkState* state, Objex* railing)
{
    if (!state || !railing || !gCurDocument || !CurrentDocState())
        return;
    // Both values start at the spacing, so a full space counts as walked already and the first
    // baluster stands right at the start of the walk.
    const float spacing = UsableSpacing(ToPlan(railing->param2));
    *state = {spacing, spacing};
}

int UpdateRailSegment(Objex* railing, const Poinz* point, const Poinz* next, WalkState* state)
{
    if (!railing || !point || !next || !state)
        return 0;
    // The path comes as short chords, and the state carries the distance walked from one chord to
    // the next.
    const int samples = WalkPathSegment(point, next, PathWalkStep(8), [&](const Vector3& a, const Vector3& b) {
        UpdateRailList(a, b, state, railing);
    });
    // Closes the segment with a baluster exactly on its end point, whatever distance was left
    // over.
    AppendRailSpindle(railing, next->position.x, FootY(next), next->position.z, gPrevRailAngle);
    return samples;
}

void UpdateRailList(const Vector3& start, const Vector3& end, WalkState* state, Objex* railing)
{
    if (!state || !railing)
        return;
    // A walk that cannot advance would never end.
    state->spacing = UsableSpacing(state->spacing);
    float g = 0.0f;
    const float a = Direction(start, end, &g);
    float along = 0.0f;
    // Example with spacing 30, walked 10 and a chord of 45: 20 are missing, so a baluster is set
    // at 20. The 25 left do not fill a space and are kept in walked for the next chord.
    while (g > 0.0f) {
        const float e = state->spacing - state->walked;
        if (g < e) {
            state->walked += g;
            break;
        }
        along += e;
        // Between different end heights y follows the distance covered: from -10 to -40 over a
        // length of 90, position 30 gives -20. Without a usable length the start height is taken.
        float y = gRailingEndElev;
        if (gRailingStartElev != gRailingEndElev && gTotalRailingLength > 0.0f)
            y = gRailingStartElev + (gRailingEndElev - gRailingStartElev) * gCurRailingPos / gTotalRailingLength;
        else if (gRailingStartElev != gRailingEndElev)
            y = gRailingStartElev;
        // Moved on after the height is worked out, so the baluster at the start of the segment
        // gets position 0 and the start height.
        gCurRailingPos += state->spacing;
        gPrevRailAngle = a;
        // Measured from the start of the chord, which is why along keeps adding up while g
        // shrinks.
        const Vector3 at = Along(start, a, along);
        AppendRailSpindle(railing, at.x, y, at.z, a);
        state->walked = 0.0f;
        g -= e;
    }
}

void AppendRailSpindle(Objex* railing, float x, float y, float z, float angle)
{
    if (!railing || !gCurDocument || !CurrentDocState())
        return;
    // Curved railings stand half an inch higher.
    const float hp = ToPlan(railing->param1 + GetWorldFromInches(0.5f, CurrentDocState()));
    const Vector3 foot{x, y, z};
    AddBaluster(railing, foot, angle, hp, SlotMaterial(railing, 3));
    // Gets the same height as the baluster, so the top rail lies on its upper end.
    RailsBack(railing, foot, angle, hp, SlotMaterial(railing, 5));
}

void ConstructRailing(const Vector3& a, const Vector3& b, float angle, Objex* deck, float railHeight,
                      float spacing, int32_t textureID, const RGBColor& color, const ShortPoint& scale)
{
    if (!deck || !gCurDocument || !CurrentDocState())
        return;
    const float hr = ToPlan(railHeight);
    const Run run = SpaceRun(a, b, UsableSpacing(ToPlan(spacing)));
    // The balusters take the material passed in, while the rails take slot 5 of the deck.
    const PieceMaterial baluster{textureID, color, scale};
    for (int i = 0; i <= run.count; ++i)
        AddBaluster(deck, Along(a, angle, static_cast<float>(i) * run.spacing), angle, hr, baluster);
    const int16_t railType = gBuildingCurvedDeck ? kCurvedHandrailObj : static_cast<int16_t>(kBalusterPieceObj);
    AddRunRails(deck, railType, a, b, angle, hr, SlotMaterial(deck, 5));
}

void AppendDeckRailSpindle(Objex* deck, float x, float y, float z, float angle, float railHeight,
                           int32_t textureID, const RGBColor& color, const ShortPoint& scale, bool keep)
{
    if (!deck || !gCurDocument || !CurrentDocState())
        return;
    const float hp = ToPlan(railHeight);
    const Vector3 foot{x, y, z};
    // Without keep the baluster is left out, but the rails are still drawn to this point and go on
    // from it.
    if (keep)
        AddBaluster(deck, foot, angle, hp, {textureID, color, scale});
    RailsBack(deck, foot, angle, hp, SlotMaterial(deck, 5));
}
