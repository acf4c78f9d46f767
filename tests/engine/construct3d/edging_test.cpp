#include "engine/construct3d/edging.h"
#include "engine/construct3d/stairs.h"
#include "engine/model/construction_hooks.h"
#include "tests/engine/construct3d/build_fixture.h"
#include "tests/engine/construct3d/piece_queries.h"

#include <cmath>

namespace {

class EdgingTest : public BuildTest {
protected:
    void SetUp() override
    {
        BuildTest::SetUp();
        settings->splineSteps = 10;
    }

    Objex* Edging(const std::vector<std::pair<float, float>>& points, bool closed = false)
    {
        Ring ring;
        for (auto [x, z] : points)
            ring.push_back({x, 0.0f, z});
        Objex* edging = OnLayer(kEdgingObj, {ring});
        edging->closed = closed ? 1 : 0;
        edging->firstPoint->leftTextureID = 30;
        edging->firstPoint->rightTextureID = 31;
        return edging;
    }

    static float Height(const Objex* block) { return BottomY(block) - TopY(block) + 1.0f; }
};

TEST_F(EdgingTest, BlocksStandEveryTwentyUnitsWithNewHeightsOnEveryRebuild)
{
    Objex* edging = Edging({{0, 0}, {90, 0}});
    std::vector<float> firstHeights;
    bool changed = false;
    for (int build = 0; build < 3; ++build) {
        UpdateEdgingObject(edging);
        const std::vector<Objex*> blocks = PiecesOf(edging, kEdgingObj);
        ASSERT_EQ(blocks.size(), 5u);
        for (size_t i = 0; i < blocks.size(); ++i) {
            EXPECT_NEAR(CentreX(blocks[i]), 20.0f * i, 1e-2f);
            EXPECT_NEAR(MaxX(blocks[i]) - MinX(blocks[i]), 8.0f, 1e-2f);
            EXPECT_EQ(BottomY(blocks[i]), -1.0f);
            const float h = Height(blocks[i]);
            EXPECT_GE(h, 12.0f);
            EXPECT_LE(h, 24.0f);
            EXPECT_EQ(h, std::round(h));
            if (build == 0)
                firstHeights.push_back(h);
            else
                changed = changed || h != firstHeights[i];
        }
        EXPECT_EQ(blocks[0]->firstPoint->leftTextureID, 30);
        EXPECT_EQ(blocks[0]->firstPoint->rightTextureID, 31);
    }
    EXPECT_TRUE(changed);
    EXPECT_EQ(gConstructionHooks.UpdateEdgingObject, &UpdateEdgingObject);
}

TEST_F(EdgingTest, ASeededGeneratorRepeatsItsHeights)
{
    Objex* edging = Edging({{0, 0}, {200, 0}});
    std::vector<float> heights[2];
    for (auto& run : heights) {
        SeedEdgingHeights(7);
        UpdateEdgingObject(edging);
        for (const Objex* b : PiecesOf(edging, kEdgingObj))
            run.push_back(Height(b));
    }
    EXPECT_EQ(heights[0], heights[1]);
}

TEST_F(EdgingTest, AClosedSquareKeepsTheSpacingAroundItsCorners)
{
    // Sides of 93 (no corner on the 20-unit rhythm): blocks at 0, 20, ..., 360
    // along the way round.
    Objex* edging = Edging({{0, 0}, {93, 0}, {93, 93}, {0, 93}}, true);
    UpdateEdgingObject(edging);
    const std::vector<Objex*> blocks = PiecesOf(edging, kEdgingObj);
    ASSERT_EQ(blocks.size(), 19u);
    // Each side's first block lies as far past its corner as the walk had left over.
    EXPECT_NEAR(CentreX(blocks[5]), 93.0f, 1e-2f);
    EXPECT_NEAR(CentreZ(blocks[5]), 7.0f, 1e-2f);
    EXPECT_NEAR(CentreX(blocks[10]), 79.0f, 1e-2f);
    EXPECT_NEAR(CentreZ(blocks[10]), 93.0f, 1e-2f);
    EXPECT_NEAR(CentreX(blocks[14]), 0.0f, 1e-2f);
    EXPECT_NEAR(CentreZ(blocks[14]), 92.0f, 1e-2f);
    // Blocks on the sides along z are turned: 8 across x.
    EXPECT_NEAR(MaxX(blocks[5]) - MinX(blocks[5]), 8.0f, 1e-2f);
}

TEST_F(EdgingTest, ASegmentIsSampledBySevenChordsPerCurveStep)
{
    Objex* edging = Edging({{0, 0}, {100, 0}});
    gWalkState = {20.0f, 20.0f};
    EXPECT_EQ(UpdateEdgingSegment(edging, edging->firstPoint, edging->firstPoint->next, &gWalkState), 71);
    settings->splineSteps = 0;  // as read from a file without a usable value
    EXPECT_EQ(UpdateEdgingSegment(edging, edging->firstPoint, edging->firstPoint->next, &gWalkState), 11);
}

TEST_F(EdgingTest, ObjectsThatAreNotEdgingsAreLeftAlone)
{
    Objex* line = OnLayer(kOpenPolygonObj, {{{0, 0, 0}, {100, 0, 0}}});
    UpdateEdgingObject(line);
    EXPECT_EQ(line->typeData, nullptr);
    Objex* edging = Edging({{0, 0}, {90, 0}});
    Layer* layer = edging->layer;
    layer->visible = 0;
    UpdateEdgingLayer(layer);
    EXPECT_EQ(edging->typeData, nullptr);
    layer->visible = 1;
    UpdateEdgingAllLayers(layer);
    EXPECT_EQ(PiecesOf(edging, kEdgingObj).size(), 5u);
}

}  // namespace
