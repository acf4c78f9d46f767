// Railings in inches at scale 36 (1 inch = 2 plan units) unless a test
// changes the unit.

#include "engine/construct3d/railings.h"
#include "engine/construct3d/stairs.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/units.h"
#include "tests/engine/construct3d/build_fixture.h"
#include "tests/engine/construct3d/piece_queries.h"

#include <cmath>

namespace {

// One corner of a test path. x and z are plan units, but elevation is in world units, so at scale
// 36 an elevation of 10 inches puts the foot at y = -20. Tangents left at zero describe a straight
// segment; a nonzero one makes the railing curved.
struct PathPoint {
    float x, z;
    float elevation = 0.0f;  // world: the foot lies this high
    bool post = false;
    Vector3 in{}, out{};
};

class RailingsTest : public BuildTest {
protected:
    // Puts an open railing on a layer without building it: no pieces exist until a test calls
    // UpdateRailObject or a construct function. Height and spacing are world units, so the default
    // 6 inches is 12 plan units between balusters and 36 inches is 72 plan units of height. Each
    // test gets a fresh object, so cases in a loop don't share pieces.
    Objex* Railing(const std::vector<PathPoint>& path, float spacing = 6.0f, float height = 36.0f)
    {
        Ring ring;
        for (const PathPoint& p : path)
            ring.push_back({p.x, 0.0f, p.z});
        Objex* railing = OnLayer(kRailingObj, {ring});
        railing->closed = 0;
        railing->param1 = height;
        railing->param2 = spacing;
        // Three different numbers, so that a piece's texture tells which field it came from: posts
        // show 2, balusters 3 and handrails 5.
        railing->textureID2 = 2;
        railing->textureID3 = 3;
        railing->textureID5 = 5;
        Poinz* point = railing->firstPoint;
        // Walks the path a second time beside the point list, which relies on the ring having
        // become one point per entry in the same order. Elevation, the post flag and the tangents
        // are set here because a ring carries positions only.
        for (const PathPoint& p : path) {
            point->segmentBaseElevation = p.elevation;
            point->segmentFlags = p.post ? kIncludePostFlag : 0;
            point->inTangent = p.in;
            point->outTangent = p.out;
            point = point->next;
        }
        return railing;
    }

    static std::vector<Objex*> Balusters(const Objex* railing)
    {
        return PiecesOf(railing, kBalusterPieceObj, kBalusterSubtype);
    }
    static std::vector<Objex*> Posts(const Objex* railing)
    {
        return PiecesOf(railing, kBalusterPieceObj, kNewelPostSubtype);
    }
};

TEST_F(RailingsTest, AStraightRunSpacesItsBalustersEvenlyWithOneOnEachEnd)
{
    // The spacing is a wish and the count follows from rounding. A length of 5 at 12 a space
    // rounds to no space at all, so the minimum of one space gives two balusters; a length of 10
    // with spacing 0 gives ten spaces of one unit and so 11 balusters.
    struct Case {
        float length, spacing;  // plan units, world inches
        int balusters;
    };
    // 100 / 12 = 8.33 spaces, 8 of 12.5; under half the spacing still one space;
    // a spacing of 0 or less is taken as one plan unit.
    for (const Case& c : {Case{100, 6, 9}, Case{5, 6, 2}, Case{10, 0, 11}, Case{10, -3, 11}}) {
        SCOPED_TRACE(c.length);
        Objex* railing = Railing({{0, 0}, {c.length, 0}}, c.spacing);
        UpdateRailObject(railing);
        EXPECT_EQ(railing->subtype, kStraightRailingSubtype);
        const std::vector<Objex*> balusters = Balusters(railing);
        ASSERT_EQ(balusters.size(), static_cast<size_t>(c.balusters));
        // The true step comes from the count and not from the requested spacing: 100 over 8 spaces
        // is 12.5, so the last baluster lands exactly on the far end.
        const float step = c.length / static_cast<float>(c.balusters - 1);
        for (size_t i = 0; i < balusters.size(); ++i) {
            EXPECT_NEAR(CentreX(balusters[i]), step * i, 1e-3f);
            EXPECT_NEAR(MaxX(balusters[i]) - MinX(balusters[i]), 2.0f, 1e-3f);
            // 36 inches are 72 plan units. The bottom is subtracted from first because y grows
            // downward, so the top has the smaller value.
            EXPECT_NEAR(BottomY(balusters[i]) - TopY(balusters[i]), 72.0f, 1e-3f);
            EXPECT_EQ(balusters[i]->firstPoint->leftTextureID, 3);
        }
        // A top rail with its underside at the rail height, and a bottom rail on the foot.
        const std::vector<Objex*> rails = PiecesOf(railing, kBalusterPieceObj, kHandrailSubtype);
        ASSERT_EQ(rails.size(), 2u);
        // The rail sits on top of the balusters: its underside at -72 meets their tops, and its
        // upper face at -74 is one inch higher.
        EXPECT_NEAR(BottomY(rails[0]), -72.0f, 1e-3f);
        EXPECT_NEAR(TopY(rails[0]), -74.0f, 1e-3f);
        EXPECT_NEAR(BottomY(rails[1]), 0.0f, 1e-3f);
        EXPECT_NEAR(MaxZ(rails[1]) - MinZ(rails[1]), 4.0f, 1e-3f);
        EXPECT_EQ(rails[1]->firstPoint->leftTextureID, 5);
        EXPECT_TRUE(Posts(railing).empty());
    }
    // Code that goes through the construction hook must reach this same builder, otherwise changes
    // in the model would not rebuild the railing.
    EXPECT_EQ(gConstructionHooks.UpdateRailObject, &UpdateRailObject);
}

// The count is taken for each segment with both of its ends, so a corner is counted twice. Code
// that sizes or numbers pieces from it must not subtract the shared corners.
TEST_F(RailingsTest, BalustersAreCountedPerSegmentAndARunPastTheLimitGetsItsEndsOnly)
{
    // 100 plan units at 12 a space: 8 spaces, 9 balusters a segment.
    Objex* railing = Railing({{0, 0}, {100, 0}, {100, 100}}, 6.0f);
    EXPECT_EQ(RailingPieceCount(railing, 6.0f), 18);
    railing->closed = 1;  // the closing segment, about 141 long: 12 spaces
    // 141.4 / 12 is 11.8, rounded to 12 spaces and so 13 balusters, which come on top of the 18 of
    // the two open sides. A null railing counts as 0 pieces.
    EXPECT_EQ(RailingPieceCount(railing, 6.0f), 18 + 13);
    EXPECT_EQ(RailingPieceCount(nullptr, 6.0f), 0);

    // A spacing of 0.0001 inches is positive, so it is not replaced by one plan unit. It asks for
    // about 500 million spaces, far more than a build could hold.
    Objex* longRun = Railing({{0, 0}, {100000, 0}}, 0.0001f);
    // The count itself is not clamped: it reports more than the limit, and the build answers that
    // by placing just the two end balusters.
    EXPECT_GT(RailingPieceCount(longRun, longRun->param2), kMostRailingPieces);
    UpdateRailObject(longRun);
    EXPECT_EQ(Balusters(longRun).size(), 2u);
}

// Compares the two ways of treating a height difference between the ends: a railing object follows
// the slope, while a deck run keeps the height of its start.
TEST_F(RailingsTest, EndsAtDifferentHeightsSlopeTheRunButADeckRunStaysLevel)
{
    // The far end's foot lies 10 inches (20 plan units) higher.
    Objex* railing = Railing({{0, 0}, {100, 0, 10.0f}});
    UpdateRailObject(railing);
    const std::vector<Objex*> balusters = Balusters(railing);
    ASSERT_EQ(balusters.size(), 9u);
    // The foot is interpolated along the run: baluster 4 of 0 to 8 is halfway, so its foot lies at
    // -10.
    for (size_t i = 0; i < balusters.size(); ++i)
        EXPECT_NEAR(BottomY(balusters[i]), -20.0f * i / 8.0f, 1e-3f);
    const Objex* top = PiecesOf(railing, kBalusterPieceObj, kHandrailSubtype)[0];
    // Each corner of the sloped rail must lie on its underside or its upper face at that x. At x =
    // 50 the foot is at -10, so the two permitted heights are -82 and -84.
    for (const Vector3& c : Corners(top)) {
        const float foot = -20.0f * c.x / 100.0f;
        EXPECT_TRUE(std::fabs(c.y - (foot - 72.0f)) < 1e-3f || std::fabs(c.y - (foot - 74.0f)) < 1e-3f) << c.x;
    }

    Objex* deck = Loose(Make(kDeckObj, {{{0, 0, 0}, {100, 0, 0}, {100, 0, 100}}}));
    deck->textureID5 = 55;
    // The far end is given at y = -20, yet the balusters below are all expected at 0. The baluster
    // texture is passed as the argument 77, whereas the rails take the deck's own textureID5, here
    // 55.
    ConstructRailing({0, 0, 0}, {100, -20, 0}, 0.0f, deck, 36.0f, 6.0f, 77, {}, {100, 100});
    const std::vector<Objex*> deckBalusters = PiecesOf(deck, kBalusterPieceObj, kBalusterSubtype);
    ASSERT_EQ(deckBalusters.size(), 9u);
    for (const Objex* b : deckBalusters) {
        EXPECT_EQ(BottomY(b), 0.0f);
        EXPECT_EQ(b->firstPoint->leftTextureID, 77);
    }
    const std::vector<Objex*> deckRails = PiecesOf(deck, kBalusterPieceObj, kHandrailSubtype);
    ASSERT_EQ(deckRails.size(), 2u);
    EXPECT_EQ(deckRails[0]->firstPoint->leftTextureID, 55);
}

// With both ends at the same x and z the run has no length to spread its height difference over,
// so the slope has no defined value and the start height must be used instead.
TEST_F(RailingsTest, ARunWhoseEndsCoincideStandsOnTheStartHeight)
{
    Objex* railing = Railing({{0, 0}, {100, 0}});
    // Called directly with its own end points; the railing object serves only as the owner of the
    // pieces and is never updated itself.
    ConstructSlantedRailing({50, 0, 0}, {50, -20, 0}, 0.0f, railing, 36.0f, 6.0f, 0, {}, {});
    const std::vector<Objex*> balusters = Balusters(railing);
    // A zero length still yields the minimum of one space, so two balusters stand on the same
    // spot. The exact comparison with 0 below would also fail if a division by the zero length had
    // left a NaN in the height.
    ASSERT_EQ(balusters.size(), 2u);
    for (const Objex* b : balusters) {
        EXPECT_EQ(BottomY(b), 0.0f);
        EXPECT_NEAR(CentreX(b), 50.0f, 1e-3f);
    }
}

TEST_F(RailingsTest, PostsStandOnlyAtMarkedPointsAndRiseFourInchesAboveTheRail)
{
    // The middle point is left unmarked to show that a corner alone does not earn a post.
    Objex* railing = Railing({{0, 0, 0, true}, {100, 0}, {100, 100, 0, true}});
    UpdateRailObject(railing);
    const std::vector<Objex*> posts = Posts(railing);
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_NEAR(CentreX(posts[0]), 0.0f, 1e-3f);
    EXPECT_NEAR(CentreZ(posts[1]), 100.0f, 1e-3f);
    // 8 plan units are 4 inches, four times the width of a baluster.
    EXPECT_NEAR(MaxX(posts[0]) - MinX(posts[0]), 8.0f, 1e-3f);
    EXPECT_EQ(posts[0]->firstPoint->leftTextureID, 2);
    // 9 balusters per side, the shared corner counted by each side.
    EXPECT_EQ(Balusters(railing).size(), 18u);

    // The post's extra four inches and the curved baluster's extra half inch
    // are inches in every unit: their ratio to the rail height shows it.
    struct Case {
        int16_t unit;
        float height;  // world
        float fourInches, halfInch;
    };
    // In metres the extras must become 4 x 0.0254 = 0.1016 and 0.5 x 0.0254 = 0.0127. An extra
    // added as a bare 4 would put a four metre stub on a 0.9 metre railing.
    for (const Case& c : {Case{kUnitInch, 36.0f, 4.0f, 0.5f}, Case{kUnitMetre, 0.9f, 0.1016f, 0.0127f}}) {
        SCOPED_TRACE(c.unit);
        settings->worldUnitCode = c.unit;
        Objex* straight = Railing({{0, 0, 0, true}, {100, 0}}, 0.15f, c.height);
        UpdateRailObject(straight);
        ASSERT_EQ(Posts(straight).size(), 1u);
        // The straight baluster is the yardstick, since it has exactly the rail height. Dividing
        // by it cancels the plan units per world unit, so one formula serves both units.
        const float rail = BottomY(Balusters(straight)[0]) - TopY(Balusters(straight)[0]);
        const float post = BottomY(Posts(straight)[0]) - TopY(Posts(straight)[0]);
        // For inches this is 40 / 36 = 1.111, for metres 1.0016 / 0.9 = 1.113.
        EXPECT_NEAR(post / rail, (c.height + c.fourInches) / c.height, 1e-4f);

        // The outgoing tangent on the first point is enough to make the railing curved, although
        // its other end has none.
        Objex* curved = Railing({{0, 0, 0, false, {}, {50, 0, 0}}, {100, 0}}, 0.15f, c.height);
        UpdateRailObject(curved);
        ASSERT_FALSE(Balusters(curved).empty());
        const float curvedRail = BottomY(Balusters(curved)[0]) - TopY(Balusters(curved)[0]);
        EXPECT_NEAR(curvedRail / rail, (c.height + c.halfInch) / c.height, 1e-4f);
    }
}

TEST_F(RailingsTest, ACurvedRailingPutsABalusterOnTheSharedPointFromEachSegment)
{
    settings->splineSteps = 10;
    // Two segments of 65 along x with handles along the line: curved, but
    // walked straight; a baluster every 12 from each segment's start.
    const Vector3 h{65, 0, 0};
    // The middle point needs a tangent on both sides, as each of the two segments reads the one
    // that faces it.
    Objex* railing = Railing({{0, 0, 0, false, {}, h}, {65, 0, 0, false, h, h}, {130, 0, 0, false, h, {}}});
    UpdateRailObject(railing);
    EXPECT_EQ(railing->subtype, kCurvedRailingSubtype);
    const std::vector<Objex*> balusters = Balusters(railing);
    // 0, 12, ..., 60 and the end 65; then 65, 77, ..., 125 and the end 130.
    ASSERT_EQ(balusters.size(), 14u);
    // The first segment ends with a baluster at 65 and the second starts with one there, because
    // every segment places both of its ends: 7 + 7 = 14.
    int onShared = 0;
    for (const Objex* b : balusters)
        onShared += std::fabs(CentreX(b) - 65.0f) < 1e-2f ? 1 : 0;
    EXPECT_EQ(onShared, 2);
    // Two rails back from every baluster but the first, one pair of zero length.
    const std::vector<Objex*> rails = PiecesOf(railing, kCurvedHandrailObj, kHandrailSubtype);
    // 14 balusters leave 13 gaps with two rails each, 26 in all. The run continues across the
    // shared point, so the gap between the two balusters at 65 counts too and gives the pair
    // without length.
    ASSERT_EQ(rails.size(), 2 * (balusters.size() - 1));
    int zeroLength = 0;
    for (const Objex* r : rails)
        zeroLength += MaxX(r) - MinX(r) < 1e-2f ? 1 : 0;
    EXPECT_EQ(zeroLength, 2);
    EXPECT_EQ(rails[0]->firstPoint->leftTextureID, 5);
}

// A curved run is filled by stepping along the curve, so a step of zero or less would never reach
// the end. The spacing has to be replaced before the walk starts.
TEST_F(RailingsTest, ACurvedRailingWithoutASpacingStillEnds)
{
    settings->splineSteps = 10;
    for (const float spacing : {0.0f, -6.0f}) {
        Objex* railing = Railing({{0, 0, 0, false, {}, {20, 0, 0}}, {20, 0}}, spacing);
        UpdateRailObject(railing);
        // One plan unit apart: 0 to 20, and the end again.
        EXPECT_EQ(Balusters(railing).size(), 22u) << spacing;
    }
}

TEST_F(RailingsTest, ACurvedSegmentIsSampledByEightChordsPerCurveStep)
{
    Objex* railing = Railing({{0, 0, 0, false, {}, {50, 0, 0}}, {100, 0}});
    // The walk state must hold this railing's settings before a segment is walked, and the flag
    // marks the start of a run; UpdateRailObject is not called here, so the test prepares both
    // itself.
    UpdateRailStyle(&gWalkState, railing);
    gInitializeRailing = 1;
    settings->splineSteps = 10;
    // Ten curve steps of eight chords are 80 chords, and their ends make 81 points.
    EXPECT_EQ(UpdateRailSegment(railing, railing->firstPoint, railing->firstPoint->next, &gWalkState), 81);
    settings->splineSteps = 0;  // as read from a file without a usable value
    // Without a usable step count the segment still gets 10 chords, 11 points, instead of
    // shrinking to its start point alone.
    EXPECT_EQ(UpdateRailSegment(railing, railing->firstPoint, railing->firstPoint->next, &gWalkState), 11);
}

// The last argument decides only about the baluster. A spindle without one still carries the
// handrails on, so a curve can be sampled more finely than its balusters stand.
TEST_F(RailingsTest, ADeckSpindleKeepsItsBalusterOnlyWhenAsked)
{
    Objex* deck = Loose(Make(kDeckObj, {{{0, 0, 0}, {100, 0, 0}, {100, 0, 100}}}));
    // Marks the next spindle as the first of a run. It has nothing to join back to, so the two
    // spindles below produce one pair of rails and not two.
    gInitializeRailing = 1;
    AppendDeckRailSpindle(deck, 0, 0, 0, 0.0f, 36.0f, 9, {}, {}, true);
    AppendDeckRailSpindle(deck, 30, 0, 0, 0.0f, 36.0f, 9, {}, {}, false);
    const std::vector<Objex*> balusters = PiecesOf(deck, kBalusterPieceObj, kBalusterSubtype);
    ASSERT_EQ(balusters.size(), 1u);
    EXPECT_NEAR(BottomY(balusters[0]) - TopY(balusters[0]), 72.0f, 1e-3f);
    const std::vector<Objex*> rails = PiecesOf(deck, kCurvedHandrailObj, kHandrailSubtype);
    ASSERT_EQ(rails.size(), 2u);
    // The rail reaches from 0 to 30, to the spindle whose baluster was left out.
    EXPECT_NEAR(MaxX(rails[0]) - MinX(rails[0]), 30.0f, 1e-2f);
    EXPECT_NEAR(BottomY(rails[0]), -72.0f, 1e-3f);

    // While this flag is set, ConstructRailing contributes to the curved run: the same end points
    // that would give a straight deck railing now add just two curved rails.
    gBuildingCurvedDeck = 1;
    ConstructRailing({0, 0, 50}, {100, 0, 50}, 0.0f, deck, 36.0f, 6.0f, 9, {}, {});
    EXPECT_EQ(PiecesOf(deck, kCurvedHandrailObj, kHandrailSubtype).size(), 4u);
}

// typeData holds the built pieces, so a null there shows that nothing was built. The test covers
// an object of another type, a hidden layer and a second build of the same railing.
TEST_F(RailingsTest, ObjectsThatAreNotRailingsAreLeftAlone)
{
    Objex* line = OnLayer(kOpenPolygonObj, {{{0, 0, 0}, {100, 0, 0}}});
    UpdateRailObject(line);
    EXPECT_EQ(line->typeData, nullptr);
    Objex* railing = Railing({{0, 0}, {100, 0}});
    Layer* layer = railing->layer;
    layer->visible = 0;
    UpdateRailLayer(layer);
    EXPECT_EQ(railing->typeData, nullptr);
    layer->visible = 1;
    UpdateRailAllLayers(layer);
    EXPECT_EQ(Balusters(railing).size(), 9u);
    // A rebuild replaces the pieces rather than adding to them.
    UpdateRailObject(railing);
    EXPECT_EQ(Balusters(railing).size(), 9u);
}

}  // namespace
