// Staircases in inches at scale 36 (1 inch = 2 plan units) unless a test
// changes the unit.

#include "engine/construct3d/stairs.h"
#include "engine/fileformats/document_file.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/units.h"
#include "tests/engine/construct3d/build_fixture.h"
#include "tests/engine/construct3d/piece_queries.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

class StairsTest : public BuildTest {
protected:
    struct Options {
        float height = 96.0f, stepHeight = 7.0f, stepDepth = 10.0f, width = 48.0f, railHeight = 36.0f;
        bool left = false, right = false, skirt = false, closedStringer = true, longBase = false, openSteps = false;
    };

    // A straight staircase on the first floor through plan points (x, z).
    static Objex* Stair(const std::vector<std::pair<float, float>>& points, const Options& o)
    {
        Ring ring;
        for (auto [x, z] : points)
            ring.push_back({x, 0.0f, z});
        Objex* stair = OnLayer(kStaircaseObj, {ring});
        stair->closed = 0;
        stair->subtype = kStraightStairSubtype;
        stair->param1 = o.width;
        stair->param2 = o.stepHeight;
        stair->param3 = o.stepDepth;
        stair->param4 = o.railHeight;
        stair->param5 = o.height;
        stair->optionFlags = o.left ? 1 : 0;
        stair->optionValue = o.right ? 1 : 0;
        stair->penStyle = o.closedStringer ? 1 : 0;
        stair->fillPattern = o.longBase ? 1 : 0;
        stair->capped = o.skirt ? 1 : 0;
        stair->plantAge = o.openSteps ? 0.0f : 1.0f;
        stair->textureID3 = 1700;
        return stair;
    }
};

TEST(StairRiserRule, CountsAndActualRiser)
{
    struct Case {
        float height, step;
        int count;
        float riser;
    };
    for (const Case& c : {Case{96, 7, 13, 7.3946f}, Case{5, 7, 1, 5.01f}, Case{96, 0, 1, 96.01f},
                          Case{96, -3, 1, 96.01f}}) {
        const RiserRule rule = ComputeRiserRule(c.height, c.step);
        EXPECT_EQ(rule.count, c.count) << c.height << " / " << c.step;
        EXPECT_NEAR(rule.riser, c.riser, 1e-4f) << c.height << " / " << c.step;
    }
}

TEST_F(StairsTest, StepCountRoundsTheRunToWholeTreadsAndKeepsTheWantedRiser)
{
    struct Case {
        float run;
        size_t steps;
        float tread;
    };
    for (const Case& c : {Case{95, 5, 19.0f}, Case{89, 4, 22.25f}}) {
        Objex* stair = Stair({{0, 0}, {c.run, 0}}, {});
        UpdateStairObject(stair);
        const std::vector<Objex*> steps = PiecesOf(stair, kStepPieceObj);
        ASSERT_EQ(steps.size(), c.steps) << c.run;
        const float riser = 2.0f * 7.3946f;
        for (size_t i = 0; i < steps.size(); ++i) {
            EXPECT_NEAR(MaxX(steps[i]) - MinX(steps[i]), c.tread, 0.01f);
            EXPECT_NEAR(MinX(steps[i]), i * c.tread, 0.01f);
            EXPECT_EQ(steps[i]->ringCount, 2);
            // Closed steps: blocks from the previous step's top to one riser above.
            EXPECT_NEAR(BottomY(steps[i]), -riser * i, 0.01f);
            EXPECT_NEAR(TopY(steps[i]), -riser * (i + 1), 0.01f);
            EXPECT_EQ(steps[i]->firstPoint->leftTextureID, 1700);
        }
        EXPECT_EQ(stair->param2, 7.0f);
        EXPECT_EQ(gConstructionHooks.UpdateStairObject, &UpdateStairObject);
    }
}

TEST_F(StairsTest, OpenStepsAreSlabsAQuarterRiserThick)
{
    Objex* stair = Stair({{0, 0}, {95, 0}}, {.openSteps = true});
    UpdateStairObject(stair);
    const float riser = 2.0f * 7.3946f;
    const std::vector<Objex*> steps = PiecesOf(stair, kStepPieceObj);
    ASSERT_EQ(steps.size(), 5u);
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_NEAR(TopY(steps[i]), -riser * (i + 1), 0.01f);
        EXPECT_NEAR(BottomY(steps[i]) - TopY(steps[i]), riser / 4.0f, 0.01f);
    }
    // Open steps get no underside panel: only the two stringers are faces.
    EXPECT_EQ(PiecesOf(stair, kClosedPolygonObj).size(), 2u);
}

TEST_F(StairsTest, StringersRestOnTheFloorUnderTheFirstStepsOrAlongTheirLength)
{
    struct Case {
        bool skirt, longBase;
        float footEnd;  // the stringer touches the floor from x = 0 up to here
    };
    for (const Case& c : {Case{false, false, 19.0f}, Case{false, true, 38.0f}, Case{true, false, 95.0f}}) {
        Objex* stair = Stair({{0, 0}, {95, 0}}, {.skirt = c.skirt, .longBase = c.longBase});
        UpdateStairObject(stair);
        const std::vector<Objex*> faces = PiecesOf(stair, kClosedPolygonObj);
        ASSERT_GE(faces.size(), 2u);
        for (size_t s = 0; s < 2; ++s) {
            float floorEnd = -1.0f;
            for (const Vector3& p : Corners(faces[s]))
                if (std::fabs(p.y) < 0.01f)
                    floorEnd = std::max(floorEnd, p.x);
            EXPECT_NEAR(floorEnd, c.footEnd, 0.01f) << c.skirt << c.longBase << " stringer " << s;
        }
        // Closed steps without skirt walls get underside panels.
        EXPECT_EQ(faces.size() > 2, !c.skirt);
    }
}

TEST_F(StairsTest, TurnTrimsTheFlightAndTheLandingLiesOneRiserAboveTheLastStep)
{
    // A quarter turn to the right; the first flight's runs differ by the width.
    Objex* stair = Stair({{0, 0}, {200, 0}, {200, 200}}, {.height = 200.0f});
    UpdateStairObject(stair);
    const std::vector<Objex*> pieces = Pieces(stair);
    const auto panel = std::find_if(pieces.begin(), pieces.end(),
                                    [](const Objex* p) { return p->type == kLandingSidePanelObj; });
    ASSERT_NE(panel, pieces.end());
    const Objex* landing = *(panel - 1);
    ASSERT_EQ(landing->type, kStepPieceObj);
    const Objex* lastStep = nullptr;
    for (auto it = pieces.begin(); it != panel - 1; ++it)
        if ((*it)->type == kStepPieceObj)
            lastStep = *it;
    ASSERT_NE(lastStep, nullptr);
    const float riser = 2.0f * ComputeRiserRule(200.0f, 7.0f).riser;
    EXPECT_NEAR(TopY(landing), TopY(lastStep) - riser, 0.01f);
    // The first flight stops at the shorter (inner) run: 200 - half the width.
    for (auto it = pieces.begin(); it != panel - 1; ++it) {
        if ((*it)->type == kStepPieceObj) {
            EXPECT_LE(MaxX(*it), 200.0f - 48.0f + 0.01f);
        }
    }
    EXPECT_EQ(PiecesOf(stair, kLandingSidePanelObj).size(), 2u);
    // The second flight follows the landing.
    EXPECT_GT(PiecesOf(stair, kStepPieceObj).back()->firstPoint->position.z, 100.0f);
}

TEST_F(StairsTest, ReversingTwiceRestoresThePointOrder)
{
    Objex* stair = Stair({{0, 0}, {100, 0}, {100, 80}}, {});
    ReverseStairDirection(stair);
    EXPECT_EQ(stair->firstPoint->position.z, 80.0f);
    EXPECT_EQ(stair->firstPoint->prev, nullptr);
    ReverseStairDirection(stair);
    const std::vector<Vector3> c = Corners(stair);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].x, 0.0f);
    EXPECT_EQ(c[1].x, 100.0f);
    EXPECT_EQ(c[2].z, 80.0f);
}

TEST_F(StairsTest, HandrailsBalustersAndNewelsFollowTheNosingLine)
{
    Objex* stair = Stair({{0, 0}, {95, 0}}, {.left = true, .right = true});
    UpdateStairObject(stair);
    const float riser = 2.0f * 7.3946f;
    // Two balusters per step and side, reaching hp = 57 above the nosing line.
    const std::vector<Objex*> balusters = PiecesOf(stair, kBalusterPieceObj, kBalusterSubtype);
    ASSERT_EQ(balusters.size(), 20u);
    EXPECT_NEAR(BottomY(balusters[0]), -riser, 0.01f);
    EXPECT_NEAR(TopY(balusters[0]), -(riser + 57.0f + riser / 4.0f), 0.01f);
    // Start and end newel posts on each side.
    const std::vector<Objex*> newels = PiecesOf(stair, kBalusterPieceObj, kNewelPostSubtype);
    ASSERT_EQ(newels.size(), 4u);
    int onFloor = 0, onLastStep = 0;
    for (const Objex* n : newels) {
        onFloor += std::fabs(BottomY(n)) < 0.01f ? 1 : 0;
        onLastStep += std::fabs(BottomY(n) + 5.0f * riser) < 0.01f ? 1 : 0;
        EXPECT_NEAR(BottomY(n) - TopY(n), 80.0f, 0.01f);  // 36 + 4 inches
    }
    EXPECT_EQ(onFloor, 2);
    EXPECT_EQ(onLastStep, 2);
    // The handrails' undersides lie hb = 56 above the first step's top at the start.
    const std::vector<Objex*> rails = PiecesOf(stair, kBalusterPieceObj, kHandrailSubtype);
    ASSERT_EQ(rails.size(), 2u);
    EXPECT_NEAR(rails[0]->firstPoint->position.y, -(riser + 56.0f), 0.01f);
}

TEST_F(StairsTest, LandingRailSpacesItsBalustersBetweenThePosts)
{
    Objex* stair = Stair({{0, 0}, {95, 0}}, {});
    ConstructRail({0, -10, 0}, {100, -10, 0}, 0.0f, stair, true, true);
    const std::vector<Objex*> pieces = Pieces(stair);
    std::vector<const Objex*> balusters;
    for (const Objex* p : PiecesOf(stair, kBalusterPieceObj, kHandrailSubtype))
        if (MaxX(p) - MinX(p) < 2.5f)
            balusters.push_back(p);
    ASSERT_EQ(balusters.size(), 6u);
    const float spacing = 88.0f / 7.0f;
    for (size_t i = 0; i < balusters.size(); ++i)
        EXPECT_NEAR((MinX(balusters[i]) + MaxX(balusters[i])) / 2.0f, 2.0f + (i + 1) * spacing + 4.0f, 0.01f);
    EXPECT_EQ(PiecesOf(stair, kBalusterPieceObj, kNewelPostSubtype).size(), 2u);
}

TEST_F(StairsTest, ANewelFromZeroStandsOnTheGround)
{
    Objex* stair = Stair({{0, 0}, {95, 0}}, {});
    ConstructBaluster({10, -50, 10}, 0.0f, stair, 40.0f, true, 5, {}, {100, 100});
    const std::vector<Objex*> posts = PiecesOf(stair, kBalusterPieceObj, kNewelPostSubtype);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(BottomY(posts[0]), 0.0f);
    EXPECT_NEAR(TopY(posts[0]), -130.0f, 0.01f);
}

TEST_F(StairsTest, InAMetreDocumentEveryRailLiesAboveItsNosingLine)
{
    settings->worldUnitCode = kUnitMetre;
    Objex* stair = Stair({{0, 0}, {200, 0}, {200, 200}},
                         {.height = 2.5f, .stepHeight = 0.18f, .stepDepth = 0.25f, .width = 1.0f,
                          .railHeight = 0.9f, .left = true, .right = true});
    UpdateStairObject(stair);
    const std::vector<Objex*> steps = PiecesOf(stair, kStepPieceObj);
    ASSERT_GT(steps.size(), 3u);
    float highestStep = 0.0f;
    for (const Objex* s : steps)
        highestStep = std::min(highestStep, TopY(s));
    const std::vector<Objex*> rails = PiecesOf(stair, kBalusterPieceObj, kHandrailSubtype);
    ASSERT_FALSE(rails.empty());
    // Every rail's underside lies above the top of the step below its start.
    const float firstStepTop = TopY(steps[0]);
    for (const Objex* rail : rails)
        EXPECT_LT(BottomY(rail), firstStepTop) << "rail lies below the treads";
    for (const Objex* b : PiecesOf(stair, kBalusterPieceObj, kBalusterSubtype))
        EXPECT_LT(TopY(b), BottomY(b));
}

TEST_F(StairsTest, AStaircaseReadFromASavedDocumentIsBuiltAndRendered)
{
    Stair({{0, 0}, {95, 0}}, {.left = true});
    const std::string path = ::testing::TempDir() + "stairs_read.dsp";
    ASSERT_EQ(KeyFileWrite(path.c_str(), 1), 1);
    ASSERT_EQ(KeyFileRead(path.c_str()), 1);
    std::filesystem::remove(path);

    Objex* read = GetLayerFromName("First Floor")->firstObject;
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->type, kStaircaseObj);
    EXPECT_EQ(PiecesOf(read, kStepPieceObj).size(), 5u);
    EXPECT_EQ(shell.CountCalls("UpdateStairObject"), 0);

    RenderAllLayers();
    int planes = 0;
    for (const PlaneObject* p = gGLPlaneObjects.first; p; p = p->next)
        planes += p->baseObject == read ? 1 : 0;
    EXPECT_GT(planes, 0);
}

TEST_F(StairsTest, ObjectsThatAreNotStaircasesAreLeftAlone)
{
    Objex* line = OnLayer(kOpenPolygonObj, {{{0, 0, 0}, {100, 0, 0}}});
    UpdateStairObject(line);
    EXPECT_EQ(line->typeData, nullptr);
    Objex* stair = Stair({{0, 0}, {95, 0}}, {});
    Layer* layer = stair->layer;
    layer->visible = 0;
    UpdateStairLayer(layer);
    EXPECT_EQ(stair->typeData, nullptr);
    layer->visible = 1;
    UpdateStairAllLayers(layer);
    EXPECT_EQ(PiecesOf(stair, kStepPieceObj).size(), 5u);
}

TEST_F(StairsTest, CurvedStepsAreWalkedAlongThePath)
{
    settings->splineSteps = 10;
    // A straight two-point path of the curved kind: a step line every step
    // depth (20 plan units), the first one on the first point.
    Objex* stair = Stair({{0, 0}, {100, 0}}, {});
    stair->subtype = kCurvedStairSubtype;
    UpdateStairObject(stair);
    const std::vector<Objex*> steps = PiecesOf(stair, kStepPieceObj);
    ASSERT_EQ(steps.size(), 5u);
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_NEAR(MinX(steps[i]), 20.0f * i, 0.05f);
        EXPECT_NEAR(MaxX(steps[i]), 20.0f * (i + 1), 0.05f);
    }
    EXPECT_EQ(stair->param2, 7.0f);
    EXPECT_EQ(PiecesOf(stair, kSidePanelObj).size(), 10u);
    EXPECT_EQ(PiecesOf(stair, kOpenPolygonObj).size(), 4u);  // from the second step on

    struct Case {
        bool openSteps, skirt;
    };
    for (const Case& c : {Case{true, false}, Case{false, true}}) {
        Objex* other = Stair({{0, 0}, {100, 0}}, {.skirt = c.skirt, .openSteps = c.openSteps});
        other->subtype = kCurvedStairSubtype;
        UpdateStairObject(other);
        EXPECT_EQ(PiecesOf(other, kStepPieceObj).size(), 5u);
        EXPECT_TRUE(PiecesOf(other, kOpenPolygonObj).empty());
    }
}

TEST_F(StairsTest, ACurvedSegmentIsSampledBySixChordsPerCurveStep)
{
    Objex* stair = Stair({{0, 0}, {100, 0}}, {});
    stair->subtype = kCurvedStairSubtype;
    UpdateStairStyle(&gWalkState, stair);
    settings->splineSteps = 10;
    EXPECT_EQ(UpdateStairSegment(stair, stair->firstPoint, stair->firstPoint->next, &gWalkState, 1e6f), 61);
    settings->splineSteps = 0;  // as read from a file without a usable value
    EXPECT_EQ(UpdateStairSegment(stair, stair->firstPoint, stair->firstPoint->next, &gWalkState, 1e6f), 11);
}

TEST_F(StairsTest, CurvedStepsWithHandrailsGetFootNewelsOnBothSides)
{
    settings->splineSteps = 10;
    Objex* stair = Stair({{0, 0}, {100, 0}}, {.left = true, .right = true});
    stair->subtype = kCurvedStairSubtype;
    stair->firstPoint->outTangent = {50, 0, 50};
    UpdateStairObject(stair);
    ASSERT_FALSE(PiecesOf(stair, kStepPieceObj).empty());
    EXPECT_EQ(PiecesOf(stair, kCurvedHandrailObj).size(), 2 * PiecesOf(stair, kStepPieceObj).size());
    int onFloor = 0;
    for (const Objex* n : PiecesOf(stair, kBalusterPieceObj, kNewelPostSubtype))
        onFloor += std::fabs(BottomY(n)) < 0.01f ? 1 : 0;
    EXPECT_EQ(onFloor, 2);
}

TEST_F(StairsTest, OnATightCurveTheInnerStepEndsLieCloserTogetherThanTheOuterOnes)
{
    // A quarter circle of radius 100 about the origin; the stair is 96 plan
    // units wide, so its ends run on radii 52 and 148, and a step depth of 20
    // on the path is 20 x 52/100 on the inner side and 20 x 148/100 outside.
    settings->splineSteps = 10;
    constexpr float kRadius = 100.0f, kHalfWidth = 48.0f, kDepth = 20.0f;
    Objex* stair = Stair({{kRadius, 0}, {0, kRadius}}, {});
    stair->subtype = kCurvedStairSubtype;
    const float handle = 1.6569f * kRadius;  // the cubic closest to a circular arc
    stair->firstPoint->outTangent = {0, 0, handle};
    stair->firstPoint->next->inTangent = {-handle, 0, 0};
    UpdateStairObject(stair);
    const std::vector<Objex*> steps = PiecesOf(stair, kStepPieceObj);
    ASSERT_GE(steps.size(), 6u);
    const auto radius = [](const Vector3& p) { return std::hypot(p.x, p.z); };
    const auto gap = [](const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        // The bottom ring: previous line's left and right ends, then this line's right and left.
        const std::vector<Vector3> c = Corners(steps[i]);
        ASSERT_GE(c.size(), 4u);
        const bool leftInside = radius(c[0]) < radius(c[1]);
        const float inner = leftInside ? gap(c[0], c[3]) : gap(c[1], c[2]);
        const float outer = leftInside ? gap(c[1], c[2]) : gap(c[0], c[3]);
        EXPECT_NEAR(std::min(radius(c[0]), radius(c[1])), kRadius - kHalfWidth, 1.0f);
        EXPECT_NEAR(std::max(radius(c[0]), radius(c[1])), kRadius + kHalfWidth, 1.0f);
        // Each line turns with its chord (1.5 degrees per chord here), which
        // moves its ends by up to about one unit.
        EXPECT_NEAR(inner, kDepth * (kRadius - kHalfWidth) / kRadius, 1.5f);
        EXPECT_NEAR(outer, kDepth * (kRadius + kHalfWidth) / kRadius, 1.5f);
        EXPECT_LT(inner, 0.5f * outer);
    }
}
