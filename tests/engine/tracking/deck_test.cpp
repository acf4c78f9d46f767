// The deck tools and the deck rebuild: the pieces a drawn deck gets, its
// flights of steps (size, fitting, removal with the alert, the railing's
// gaps), curved decks, floor skirting and the construction hooks that the
// rest of the model reaches the rebuilds through.

#include "engine/construct3d/stairs.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/rebuild_3d.h"
#include "engine/tracking/deck_construction.h"
#include "engine/tracking/deck_tracker.h"
#include "engine/tracking/install_hooks.h"
#include "tests/engine/tracking/object_drag_fixture.h"

#include <algorithm>
#include <map>

namespace {

class DeckTest : public ObjectDragTest {
protected:
    Objex* Square(int16_t tool, int size = 300)
    {
        return Outline(tool, {{size, 0}, {size, size}, {0, size}});
    }

    // Built pieces by type (balusters and posts told apart by subtype).
    static std::map<int, int> Pieces(const Objex* owner)
    {
        std::map<int, int> count;
        for (const Objex* p = FirstBuilt3DPiece(owner); p; p = p->next)
            ++count[p->type == kBalusterPieceObj ? p->type * 1000 + p->subtype : p->type];
        return count;
    }
    static int Posts(const Objex* owner) { return Pieces(owner)[kBalusterPieceObj * 1000 + kNewelPostSubtype]; }
    // Posts standing on the first edge (z = 0) between its corners.
    static int GapPosts(const Objex* owner, float edge)
    {
        int count = 0;
        for (const Objex* p = FirstBuilt3DPiece(owner); p; p = p->next) {
            if (p->type != kBalusterPieceObj || p->subtype != kNewelPostSubtype)
                continue;
            float x = 0.0f, z = 0.0f;
            int n = 0;
            for (const Poinz* q = p->firstPoint; q; q = q->next, ++n) {
                x += q->position.x;
                z += q->position.z;
            }
            x /= n;
            z /= n;
            if (std::fabs(z) < 0.5f && x > 1.0f && x < edge - 1.0f)
                ++count;
        }
        return count;
    }
    static int Skirting(const Objex* owner) { return Pieces(owner)[kSkirtingObj]; }
    static int Steps(const Objex* owner) { return Pieces(owner)[kStepPieceObj]; }

    static std::vector<const Objex*> PiecesOf(const Objex* owner, int16_t type)
    {
        std::vector<const Objex*> out;
        for (const Objex* p = FirstBuilt3DPiece(owner); p; p = p->next)
            if (p->type == type)
                out.push_back(p);
        return out;
    }

    static float MaxY(const Objex* piece)
    {
        float y = -1e9f;
        for (const Poinz* p = piece->firstPoint; p; p = p->next)
            y = std::max(y, p->position.y);
        return y;
    }
    static float MinY(const Objex* piece)
    {
        float y = 1e9f;
        for (const Poinz* p = piece->firstPoint; p; p = p->next)
            y = std::min(y, p->position.y);
        return y;
    }

    int RemovalAlerts() const
    {
        int count = 0;
        for (const AlertRequest& alert : shell.alerts())
            if (alert.message == kDeckStepsRemovedTitle) {
                EXPECT_EQ(alert.informative,
                          "Deck steps are removed when either the deck segment is shorter than the step width or "
                          "the step width is larger than the deck segment width.");
                EXPECT_TRUE(alert.sheet);
                ++count;
            }
        return count;
    }

    float World(float plan) const { return ConvertScreenToWorld(plan, settings, false); }
    float Plan(float world) const { return ConvertWorldToScreen(world, settings, false); }
};

TEST_F(DeckTest, ASquareDeckFromEitherToolTakesItsFieldsAndPieces)
{
    struct Case {
        int16_t tool;
        int32_t flags;
        int posts;
        bool railing;
    };
    for (const Case& c : {Case{7600, 37, 4, true}, Case{7601, 4, 0, false}}) {
        Objex* deck = Square(c.tool);
        ASSERT_NE(deck, nullptr);
        EXPECT_EQ(deck->type, kDeckObj);
        EXPECT_EQ(deck->planBits, 64);
        EXPECT_EQ(deck->textureID, 1301);
        EXPECT_EQ(deck->textureID2, 2300);
        EXPECT_EQ(deck->textureID4, 2210);
        EXPECT_EQ(deck->param1, settings->deckHeight);
        EXPECT_EQ(deck->param2, settings->deckBalusterSpacing);
        EXPECT_EQ(deck->optionFlags & 1, 1);
        EXPECT_EQ(deck->plantAge, 1.0f);  // closed steps: the open-steps switch is off
        EXPECT_EQ(deck->pointCount, 4);
        for (const Poinz* p = deck->firstPoint; p; p = p->next) {
            EXPECT_EQ(p->segmentFlags, c.flags);
            EXPECT_EQ(p->position.y, -Plan(24.0f));
            EXPECT_EQ(p->startHeight, 36.0f);
            EXPECT_EQ(p->leftTextureID, 2300);
        }
        EXPECT_EQ(Skirting(deck), 4);
        EXPECT_EQ(Posts(deck), c.posts);
        EXPECT_EQ(Pieces(deck)[kBalusterPieceObj * 1000 + kBalusterSubtype] > 0, c.railing);
        // Skirting to the ground: every panel from the deck surface down to 0.
        for (const Objex* panel : PiecesOf(deck, kSkirtingObj)) {
            EXPECT_EQ(MaxY(panel), 0.0f);
            EXPECT_EQ(MinY(panel), -Plan(24.0f));
            EXPECT_EQ(panel->closed, 0);
            EXPECT_EQ(panel->layer, nullptr);
            EXPECT_EQ(panel->firstPoint->leftTextureID, 1301);
        }
    }
    EXPECT_EQ(shell.CountCalls("TrackDeck"), 0);
}

TEST_F(DeckTest, SkirtingNotToTheGroundIsABandAndShortOutlinesAreDropped)
{
    settings->deckSkirting = 0;
    settings->deckOpenSteps = 1;
    Objex* deck = Square(7600);
    ASSERT_NE(deck, nullptr);
    EXPECT_EQ(deck->plantAge, 0.0f);
    for (const Objex* panel : PiecesOf(deck, kSkirtingObj))
        EXPECT_FLOAT_EQ(MaxY(panel) - MinY(panel), 12.0f);

    const size_t before = Objects().size();
    EXPECT_EQ(Outline(7600, {{300, 0}}), nullptr);
    EXPECT_EQ(Outline(7606, {{300, 0}}), nullptr);
    EXPECT_EQ(Objects().size(), before);
}

TEST_F(DeckTest, StepsAreCentredSizedAndCutOutOfTheRailing)
{
    Objex* deck = Square(7600);
    ASSERT_NE(deck, nullptr);
    const int postsBefore = Posts(deck);
    Poinz* a = deck->firstPoint;
    Poinz* b = a->next;
    Objex* steps = AddDeckSteps(deck, a, b);
    ASSERT_NE(steps, nullptr);
    auto* record = static_cast<AttachmentRecord*>(steps->typeData);
    EXPECT_EQ(steps->parent, deck);
    EXPECT_EQ(steps->type, kDeckStepsObj);
    EXPECT_EQ(record->attachType, kDeckStepsObj);
    EXPECT_FLOAT_EQ(record->width, Plan(60.0f));
    EXPECT_FLOAT_EQ(record->startDistance, 150.0f);
    EXPECT_FLOAT_EQ(record->endDistance, 150.0f);
    EXPECT_FLOAT_EQ(record->height, Plan(24.0f));
    EXPECT_EQ(steps->pointCount, 2);
    EXPECT_FLOAT_EQ(steps->firstPoint->position.x, 150.0f - Plan(30.0f));
    EXPECT_EQ(steps->firstPoint->position.y, 0.0f);

    // Both handrails: the railing stops at the flight, no posts at the gap.
    Update3DDeck(deck);
    EXPECT_EQ(GapPosts(deck, 300.0f), 0);
    EXPECT_EQ(Posts(deck), postsBefore + 2);  // the flight's own foot posts
    // The railing's balusters stop short of the flight.
    for (const Objex* p : PiecesOf(deck, kBalusterPieceObj)) {
        if (p->subtype != kBalusterSubtype)
            continue;
        const float x = p->firstPoint->position.x;
        if (std::fabs(p->firstPoint->position.z) < 5.0f) {
            EXPECT_FALSE(x > 150.0f - Plan(30.0f) + 5.0f && x < 150.0f + Plan(30.0f) - 5.0f) << x;
        }
    }
    // 24 high: three risers of 8 on treads of 10.
    const auto treads = PiecesOf(deck, kStepPieceObj);
    ASSERT_EQ(treads.size(), 3u);
    std::vector<float> tops;
    for (const Objex* t : treads)
        tops.push_back(World(-MinY(t)));
    std::sort(tops.begin(), tops.end());
    EXPECT_NEAR(tops[0], 8.0f, 1e-3f);
    EXPECT_NEAR(tops[1], 16.0f, 1e-3f);
    EXPECT_NEAR(tops[2], 24.0f, 1e-3f);
    // A taller flight than the deck still gets three risers.
    record->height = Plan(40.0f);
    Update3DDeck(deck);
    EXPECT_EQ(Steps(deck), 3);

    // Without handrails: a post on each side of the gap and none at the foot.
    record->verticalDividers = record->horizontalDividers = 0;
    Update3DDeck(deck);
    EXPECT_EQ(GapPosts(deck, 300.0f), 2);
    EXPECT_EQ(Posts(deck), postsBefore + 2);
    record->verticalDividers = 1;
    Update3DDeck(deck);
    EXPECT_EQ(GapPosts(deck, 300.0f), 1);
    EXPECT_EQ(Posts(deck), postsBefore + 2);  // one gap post, one foot post
}

TEST_F(DeckTest, AFlightHasAStringerJustOutsideEachSide)
{
    // A deck 24 high (48 plan units); the flight on the edge z = 0 runs
    // toward -z with sides at x = 90 and x = 210, treads 20 deep.
    struct Case {
        bool openSteps;
        bool toGround;
        float flightHeight;  // world units
        int steps;
        size_t corners;
        float top;     // plan units above the ground
        float bottom;  // plan units above the ground
    };
    const Case cases[] = {
        {false, true, 24.0f, 3, 5, 48.0f, 0.0f},   // closed: up to the nosing line, flush with the deck
        {false, false, 16.0f, 2, 5, 48.0f, 16.0f}, // a foot above the ground: down to the foot
        {false, true, 16.0f, 2, 5, 48.0f, 0.0f},   // skirting to the ground: down to it
        {false, false, 7.0f, 1, 4, 48.0f, 34.0f},
        {true, false, 24.0f, 3, 9, 45.0f, 0.0f},   // open: cut 3 under each tread, a band below
        {true, false, 16.0f, 2, 7, 45.0f, 16.0f},
        {true, true, 16.0f, 2, 6, 45.0f, 0.0f},
        {true, false, 7.0f, 1, 4, 45.0f, 34.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.openSteps ? "open " : "closed ") << c.flightHeight
                                        << (c.toGround ? " to the ground" : ""));
        Objex* deck = Square(7601);
        ASSERT_NE(deck, nullptr);
        deck->plantAge = c.openSteps ? 0.0f : 1.0f;
        Poinz* a = deck->firstPoint;
        if (!c.toGround)
            a->segmentFlags &= ~kDeckSkirtToGroundFlag;
        Objex* steps = AddDeckSteps(deck, a, a->next);
        ASSERT_NE(steps, nullptr);
        static_cast<AttachmentRecord*>(steps->typeData)->height = Plan(c.flightHeight);
        Update3DDeck(deck);

        const auto treads = PiecesOf(deck, kStepPieceObj);
        const auto stringers = PiecesOf(deck, kClosedPolygonObj);
        ASSERT_EQ(treads.size(), static_cast<size_t>(c.steps));
        ASSERT_EQ(stringers.size(), 2u);
        const float depth = static_cast<float>(c.steps) * Plan(10.0f);
        std::vector<float> sides;
        for (const Objex* stringer : stringers) {
            EXPECT_EQ(stringer->firstPoint->leftTextureID, deck->textureID);
            EXPECT_EQ(static_cast<size_t>(stringer->pointCount), c.corners);
            const float x = stringer->firstPoint->position.x;
            sides.push_back(x);
            for (const Poinz* q = stringer->firstPoint; q; q = q->next) {
                EXPECT_FLOAT_EQ(q->position.x, x);
                EXPECT_GE(q->position.z, -depth - 1e-3f);
                EXPECT_LE(q->position.z, 1e-3f);
            }
            EXPECT_NEAR(-MinY(stringer), c.top, 1e-3f);
            EXPECT_NEAR(-MaxY(stringer), c.bottom, 1e-3f);
            // Open treads rest on the cut: both ends of each tread's span,
            // 3 under its top.
            if (!c.openSteps)
                continue;
            for (const Objex* tread : treads) {
                float near = -1e9f, far = 1e9f;
                for (const Poinz* q = tread->firstPoint; q; q = q->next) {
                    near = std::max(near, q->position.z);
                    far = std::min(far, q->position.z);
                }
                const float cut = MinY(tread) + 3.0f;
                int ends = 0;
                for (const Poinz* q = stringer->firstPoint; q; q = q->next)
                    if (std::fabs(q->position.y - cut) < 1e-3f)
                        ends += std::fabs(q->position.z - near) < 1e-3f || std::fabs(q->position.z - far) < 1e-3f;
                EXPECT_EQ(ends, 2) << "tread topped at " << -MinY(tread);
            }
        }
        std::sort(sides.begin(), sides.end());
        EXPECT_NEAR(sides[0], 90.0f - 0.1f, 1e-3f);
        EXPECT_NEAR(sides[1], 210.0f + 0.1f, 1e-3f);
        DeleteObj(deck);
    }
}

TEST_F(DeckTest, StepsOnShortEdgesShrinkAndStepsThatNoLongerFitAreRemovedOnce)
{
    Objex* deck = Square(7601, 100);
    ASSERT_NE(deck, nullptr);
    Poinz* a = deck->firstPoint;
    Objex* steps = AddDeckSteps(deck, a, a->next);
    ASSERT_NE(steps, nullptr);
    auto* record = static_cast<AttachmentRecord*>(steps->typeData);
    EXPECT_FLOAT_EQ(record->width, 95.0f);  // the edge less 5, centred
    EXPECT_FLOAT_EQ(record->startDistance, 50.0f);
    Objex* second = AddDeckSteps(deck, a->next, a->next->next);
    ASSERT_NE(second, nullptr);

    // The deck shrinks: both flights lose their place, one alert.
    for (Poinz* p = deck->firstPoint; p; p = p->next) {
        p->position.x = p->position.x > 0.0f ? 4.0f : 0.0f;
        p->position.z = p->position.z > 0.0f ? 4.0f : 0.0f;
    }
    Update3DDeck(deck);
    EXPECT_EQ(deck->firstChild, nullptr);
    EXPECT_EQ(RemovalAlerts(), 1);
    // An edge of 5 or less takes no flight at all.
    EXPECT_EQ(AddDeckSteps(deck, deck->firstPoint, deck->firstPoint->next), nullptr);
    EXPECT_EQ(deck->firstChild, nullptr);
}

TEST_F(DeckTest, AFlightSlidBeyondItsEdgeIsPulledBack)
{
    Objex* deck = Square(7601);
    Poinz* a = deck->firstPoint;
    Objex* steps = AddDeckSteps(deck, a, a->next);
    auto* record = static_cast<AttachmentRecord*>(steps->typeData);
    const float half = record->width / 2.0f;
    record->startDistance = 1.0f;
    EXPECT_EQ(UpdateDeckAttachment(steps), 0);
    EXPECT_FLOAT_EQ(record->startDistance, half + 5.0f);
    record->startDistance = 400.0f;
    EXPECT_EQ(UpdateDeckAttachment(steps), 0);
    EXPECT_FLOAT_EQ(record->startDistance, 305.0f - (half + 5.0f));
    EXPECT_FLOAT_EQ(record->endDistance, 300.0f - record->startDistance);
    EXPECT_FLOAT_EQ(steps->firstPoint->position.x, record->startDistance - half);
}

TEST_F(DeckTest, TheMoveToolSlidesAFlightAlongItsEdge)
{
    InstallTrackingHooks();
    Objex* deck = Square(7601);
    Objex* steps = AddDeckSteps(deck, deck->firstPoint, deck->firstPoint->next);
    ASSERT_NE(steps, nullptr);
    auto* record = static_cast<AttachmentRecord*>(steps->typeData);
    gCurTool = kArrowTool;
    ClickInfo click;
    click.hit = 1;
    click.hitObject = steps;
    click.segmentHit = 1;
    click.hitPoint = steps->firstPoint;
    click.segmentEnd = steps->firstPoint->next;
    ScriptedTrackEvents events;
    events.Add(TrackEventKind::kMouseDown, 150, 0);
    for (int x = 160; x <= 200; x += 10)
        events.Add(TrackEventKind::kMouseDragged, x, 0);
    events.Add(TrackEventKind::kMouseUp, 200, 0);
    Run(events, click);
    EXPECT_EQ(shell.CountCalls("TranslateDeckAttachment"), 0);
    EXPECT_NEAR(record->startDistance, 200.0f, 1.0f);
    EXPECT_FLOAT_EQ(record->width, Plan(60.0f));
    EXPECT_NEAR(record->endDistance, 100.0f, 1.0f);
    EXPECT_NEAR(steps->firstPoint->position.x, 200.0f - Plan(30.0f), 1.0f);
    EXPECT_EQ(Steps(deck), 3);  // rebuilt where it now stands
}

TEST_F(DeckTest, CurvedDecksGetStraightSkirtingPiecesAndSpindlesAlongTheCurve)
{
    settings->splineSteps = 4;
    Objex* deck = Square(7600);
    ASSERT_NE(deck, nullptr);
    Poinz* a = deck->firstPoint;
    a->outTangent = {0.0f, 0.0f, -200.0f};
    a->next->inTangent = {0.0f, 0.0f, 200.0f};
    Update3DDeck(deck);
    EXPECT_EQ(Skirting(deck), 4 + 3);
    EXPECT_EQ(deck->pointCount, 4);  // the deck itself keeps its curve
    EXPECT_NE(a->outTangent.z, 0.0f);
    const int balusters = Pieces(deck)[kBalusterPieceObj * 1000 + kBalusterSubtype];
    EXPECT_GT(balusters, 0);
    // The curved edge's first spindle stands on its start, the next one a
    // baluster spacing further along the curve.
    std::vector<Vector3> feet;
    for (const Objex* p : PiecesOf(deck, kBalusterPieceObj)) {
        if (p->subtype != kBalusterSubtype)
            continue;
        Vector3 c{};
        int n = 0;
        for (const Poinz* q = p->firstPoint; q; q = q->next, ++n) {
            c.x += q->position.x;
            c.z += q->position.z;
        }
        feet.push_back({c.x / n, 0.0f, c.z / n});
    }
    const auto nearest = [&](float x, float z) {
        float best = 1e9f;
        for (const Vector3& f : feet)
            best = std::min(best, std::hypot(f.x - x, f.z - z));
        return best;
    };
    EXPECT_LT(nearest(0.0f, 0.0f), 0.5f);
    // Chord steps of 1/32 of the curve: the second spindle lies within a
    // chord's error of the spacing from the first.
    const float spacing = Plan(settings->deckBalusterSpacing);
    int atSpacing = 0;
    for (const Vector3& f : feet)
        atSpacing += std::fabs(std::hypot(f.x, f.z) - spacing) < 1.0f && f.z < 0.0f;
    EXPECT_EQ(atSpacing, 1);

    // A resolution of 0 counts as 1 (at least two skirting pieces), and a
    // spacing of nothing builds no spindles instead of never ending.
    settings->splineSteps = 0;
    deck->param2 = 0.0f;
    Update3DDeck(deck);
    EXPECT_EQ(Skirting(deck), 4 + 1);
}

TEST_F(DeckTest, FloorSkirtingFollowsTheDepthAndTheCutoutToolMakesADeckCutout)
{
    Objex* cutout = Square(7606);
    ASSERT_NE(cutout, nullptr);
    EXPECT_EQ(cutout->type, kFloorCutoutObj);
    EXPECT_EQ(cutout->subtype, 51);
    EXPECT_EQ(cutout->param3, settings->deckHeight);
    EXPECT_EQ(cutout->textureID2, 1301);
    EXPECT_EQ(Skirting(cutout), 4);
    for (const Objex* panel : PiecesOf(cutout, kSkirtingObj)) {
        EXPECT_FLOAT_EQ(MaxY(panel) - MinY(panel), Plan(24.0f));
        EXPECT_EQ(panel->firstPoint->leftTextureID, 1301);
    }
    cutout->param3 = 0.0f;
    Update3DFloorSkirting(cutout);
    EXPECT_EQ(FirstBuilt3DPiece(cutout), nullptr);
    EXPECT_EQ(shell.CountCalls("TrackDeckCutout"), 0);
}

TEST_F(DeckTest, TheModelReachesTheRebuildsThroughItsHooks)
{
    InstallTrackingHooks();
    Objex* deck = Make(kDeckObj, {{0, 0}, {200, 0}, {200, 200}, {0, 200}}, true);
    for (Poinz* p = deck->firstPoint; p; p = p->next)
        p->segmentFlags = 4;
    deck->param1 = 24.0f;
    Rebuild3D(deck, Rebuild3DReason::kRead);
    EXPECT_EQ(Skirting(deck), 4);
    EXPECT_EQ(gConstructionHooks.AddDeckSteps(deck, deck->firstPoint, deck->firstPoint->next), 1);
    Objex* floor = Make(kFloorObj, {{0, 0}, {100, 0}, {100, 100}}, true);
    floor->param3 = 12.0f;
    gConstructionHooks.Update3DFloorSkirting(floor);
    EXPECT_EQ(Skirting(floor), 3);
    EXPECT_EQ(shell.CountCalls("Update3DDeck"), 0);
    EXPECT_EQ(shell.CountCalls("AddDeckSteps"), 0);
    EXPECT_EQ(shell.CountCalls("Update3DFloorSkirting"), 0);
}

}  // namespace
