// Fences in inches at scale 36 (1 inch = 2 plan units): the built-in styles
// have fixed plan sizes, the custom one world sizes.

#include "engine/construct3d/fences.h"
#include "engine/model/construction_hooks.h"
#include "tests/engine/construct3d/build_fixture.h"
#include "tests/engine/construct3d/piece_queries.h"

#include <cmath>

namespace {

class FencesTest : public BuildTest {
protected:
    // A fence through plan points (x, z); the first point dresses the pickets.
    Objex* Fence(int32_t style, const std::vector<std::pair<float, float>>& points, bool closed = false)
    {
        Ring ring;
        for (auto [x, z] : points)
            ring.push_back({x, 0.0f, z});
        Objex* fence = OnLayer(kFenceObj, {ring});
        fence->closed = closed ? 1 : 0;
        fence->textureID = style;
        fence->textureID2 = 2;
        fence->textureID4 = 4;
        for (Poinz* p = fence->firstPoint; p; p = p->next) {
            p->leftTextureID = 10;
            p->rightTextureID = 11;
        }
        return fence;
    }

    // Faces by their corner count: pickets and leaves have five or six, rail faces four.
    static std::vector<Objex*> Faces(const Objex* fence, int corners)
    {
        std::vector<Objex*> faces;
        for (Objex* p : PiecesOf(fence, kFenceObj, 0))
            if (p->pointCount == corners)
                faces.push_back(p);
        return faces;
    }
};

TEST_F(FencesTest, BuiltInSectionsAlternatePicketsAndRailedGaps)
{
    struct Case {
        int32_t style;
        float length;
        std::vector<float> pickets;  // start along the section
        float lastWidth;
        size_t railFaces;
        float height;
    };
    const Case cases[] = {
        {kPicketFenceStyle, 100, {0, 18, 36, 54, 72, 90}, 10, 10, 72},
        {kPrivacyFenceStyle, 35, {0, 10, 20, 30}, 5, 0, 144},
        {kRanchFenceStyle, 30, {0, 18}, 12, 2, 96},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        Objex* fence = Fence(c.style, {{0, 0}, {c.length, 0}});
        UpdateFenceObject(fence);
        const std::vector<Objex*> pickets = Faces(fence, 5);
        ASSERT_EQ(pickets.size(), c.pickets.size());
        for (size_t i = 0; i < pickets.size(); ++i) {
            EXPECT_NEAR(MinX(pickets[i]), c.pickets[i], 1e-3f);
            EXPECT_NEAR(TopY(pickets[i]), -c.height, 1e-3f);
            EXPECT_EQ(BottomY(pickets[i]), 0.0f);
        }
        EXPECT_NEAR(MaxX(pickets.back()) - MinX(pickets.back()), c.lastWidth, 1e-3f);
        const std::vector<Objex*> rails = Faces(fence, 4);
        ASSERT_EQ(rails.size(), c.railFaces);
        if (!rails.empty()) {
            // Two faces 8 thick per gap of 6, centred at a quarter and at 0.6 of the height.
            EXPECT_NEAR(MaxX(rails[0]) - MinX(rails[0]), 6.0f, 1e-3f);
            EXPECT_NEAR((TopY(rails[0]) + BottomY(rails[0])) / 2.0f, -c.height / 4.0f, 1e-3f);
            EXPECT_NEAR(BottomY(rails[0]) - TopY(rails[0]), 8.0f, 1e-3f);
            EXPECT_NEAR((TopY(rails[1]) + BottomY(rails[1])) / 2.0f, -0.6f * c.height, 1e-3f);
        }
        // The first point dresses one side, and the other.
        EXPECT_EQ(pickets[0]->firstPoint->leftTextureID, 10);
        EXPECT_EQ(pickets[0]->firstPoint->rightTextureID, 11);
    }
    EXPECT_EQ(gConstructionHooks.UpdateFenceObject, &UpdateFenceObject);
}

TEST_F(FencesTest, AStyleOutsideTheKnownOnesGetsNoPieces)
{
    for (const int32_t style : {0, 699, 705}) {
        Objex* fence = Fence(kPicketFenceStyle, {{0, 0}, {100, 0}});
        UpdateFenceObject(fence);
        ASSERT_NE(fence->typeData, nullptr);
        fence->textureID = style;
        UpdateFenceObject(fence);
        EXPECT_EQ(fence->typeData, nullptr) << style;
    }
}

TEST_F(FencesTest, PiecesAreTurnedToTheirSegmentWhateverTheWorkingPlane)
{
    settings->viewOrientation = 1;  // a front elevation: the working plane is (x, y)
    Objex* fence = Fence(kPicketFenceStyle, {{0, 0}, {0, 100}});
    UpdateFenceObject(fence);
    const std::vector<Objex*> pickets = Faces(fence, 5);
    ASSERT_EQ(pickets.size(), 6u);
    for (size_t i = 0; i < pickets.size(); ++i) {
        EXPECT_NEAR(MinX(pickets[i]), 0.0f, 1e-3f);
        EXPECT_NEAR(MaxX(pickets[i]), 0.0f, 1e-3f);
        EXPECT_NEAR(MinZ(pickets[i]), 18.0f * i, 1e-3f);
    }
}

TEST_F(FencesTest, ABuiltInGateNeedsFiftyUnitsAndCrownsItsMiddleLeaf)
{
    Objex* shortGate = Fence(kPicketFenceStyle, {{0, 0}, {40, 0}});
    shortGate->firstPoint->kind = kGatePointKind;
    UpdateFenceObject(shortGate);
    EXPECT_EQ(shortGate->typeData, nullptr);

    Objex* fence = Fence(kPicketFenceStyle, {{0, 0}, {60, 0}});
    fence->firstPoint->kind = kGatePointKind;
    fence->firstPoint->leftTextureID = 20;
    UpdateFenceObject(fence);
    // Rail stubs of 6 at both ends, two faces each.
    const std::vector<Objex*> stubs = Faces(fence, 4);
    ASSERT_EQ(stubs.size(), 6u);  // the four stub faces and the two side leaves
    std::vector<Objex*> rails, leaves;
    for (Objex* f : stubs)
        (BottomY(f) == 0.0f ? leaves : rails).push_back(f);
    ASSERT_EQ(rails.size(), 4u);
    EXPECT_NEAR(MinX(rails[0]), 0.0f, 1e-3f);
    EXPECT_NEAR(MaxX(rails[0]), 6.0f, 1e-3f);
    EXPECT_NEAR(MinX(rails[2]), 54.0f, 1e-3f);
    ASSERT_EQ(leaves.size(), 2u);
    EXPECT_NEAR(MinX(leaves[0]), 6.0f, 1e-3f);
    EXPECT_NEAR(MaxX(leaves[0]), 12.0f, 1e-3f);
    EXPECT_NEAR(MinX(leaves[1]), 48.0f, 1e-3f);
    EXPECT_NEAR(TopY(leaves[0]), -72.0f, 1e-3f);
    EXPECT_EQ(leaves[0]->firstPoint->leftTextureID, 20);
    const std::vector<Objex*> middle = Faces(fence, 6);
    ASSERT_EQ(middle.size(), 1u);
    EXPECT_NEAR(MinX(middle[0]), 12.0f, 1e-3f);
    EXPECT_NEAR(MaxX(middle[0]), 48.0f, 1e-3f);
    EXPECT_NEAR(TopY(middle[0]), -78.0f, 1e-3f);
}

TEST_F(FencesTest, ACustomSectionSpacesSpansBetweenPosts)
{
    // Span 30 and post width 5 inches: 60 and 10 plan units.
    Objex* fence = Fence(kCustomFenceStyle, {{0, 0}, {200, 0}});
    fence->param1 = 30.0f;
    fence->param2 = 36.0f;
    fence->param3 = 40.0f;
    fence->param4 = 5.0f;
    UpdateFenceObject(fence);
    const std::vector<Objex*> posts = PiecesOf(fence, kFenceObj, kFencePostSubtype);
    ASSERT_EQ(posts.size(), 4u);
    const float postAt[] = {0, 70, 140, 200};
    for (size_t i = 0; i < posts.size(); ++i) {
        EXPECT_NEAR(CentreX(posts[i]), postAt[i], 1e-3f);
        EXPECT_NEAR(MaxX(posts[i]) - MinX(posts[i]), 10.0f, 1e-3f);
        EXPECT_NEAR(BottomY(posts[i]), -1.0f, 1e-3f);
        EXPECT_NEAR(TopY(posts[i]), -80.0f, 1e-3f);
        EXPECT_EQ(posts[i]->firstPoint->leftTextureID, 2);
    }
    const std::vector<Objex*> spans = PiecesOf(fence, kFenceObj, 0);
    ASSERT_EQ(spans.size(), 3u);
    const float spanAt[] = {5, 75, 145}, spanWidth[] = {60, 60, 50};
    for (size_t i = 0; i < spans.size(); ++i) {
        EXPECT_NEAR(MinX(spans[i]), spanAt[i], 1e-3f);
        EXPECT_NEAR(MaxX(spans[i]) - MinX(spans[i]), spanWidth[i], 1e-3f);
        EXPECT_NEAR(TopY(spans[i]), -72.0f, 1e-3f);
    }
}

TEST_F(FencesTest, ACustomSectionThatCannotAdvanceGetsOnlyItsEndPosts)
{
    Objex* fence = Fence(kCustomFenceStyle, {{0, 0}, {200, 0}});
    fence->param1 = -10.0f;
    fence->param4 = 5.0f;
    UpdateFenceObject(fence);
    const std::vector<Objex*> posts = PiecesOf(fence, kFenceObj, kFencePostSubtype);
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_NEAR(CentreX(posts[1]), 200.0f, 1e-3f);
    EXPECT_TRUE(PiecesOf(fence, kFenceObj, 0).empty());

    // Nor does one whose spans and posts are so small that it would take
    // more pieces than a fence is built with.
    Objex* tiny = Fence(kCustomFenceStyle, {{0, 0}, {20000, 0}});
    tiny->param1 = 0.005f;
    tiny->param4 = 0.005f;
    EXPECT_GT(CustomFencePieceCount(tiny, tiny->param1, tiny->param4), kMostCustomFencePieces);
    UpdateFenceObject(tiny);
    EXPECT_EQ(PiecesOf(tiny, kFenceObj, kFencePostSubtype).size(), 2u);
    EXPECT_TRUE(PiecesOf(tiny, kFenceObj, 0).empty());
}

TEST_F(FencesTest, ThePieceCountCoversWhatASectionIsBuiltWith)
{
    Objex* fence = Fence(kCustomFenceStyle, {{0, 0}, {200, 0}});
    fence->param1 = 30.0f;
    fence->param4 = 5.0f;
    UpdateFenceObject(fence);
    const size_t built = PiecesOf(fence, kFenceObj, kFencePostSubtype).size() + PiecesOf(fence, kFenceObj, 0).size();
    const int64_t counted = CustomFencePieceCount(fence, fence->param1, fence->param4);
    EXPECT_GE(counted, static_cast<int64_t>(built));
    EXPECT_LE(counted, static_cast<int64_t>(built) + 2);
}

TEST_F(FencesTest, ACustomGateOpensAtThePostFaceAndIsClosedByAPostBeyondIt)
{
    // Section 0-100, gate 100-140, section 140-200.
    Objex* fence = Fence(kCustomFenceStyle, {{0, 0}, {100, 0}, {140, 0}, {200, 0}});
    fence->param1 = 30.0f;
    fence->param2 = 36.0f;
    fence->param3 = 40.0f;
    fence->param4 = 5.0f;
    fence->param5 = 30.0f;
    fence->firstPoint->next->kind = kGatePointKind;
    UpdateFenceObject(fence);
    const std::vector<Objex*> panels = PiecesOf(fence, kFenceObj, kGatePanelSubtype);
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_NEAR(MinX(panels[0]), 100.0f, 1e-3f);
    EXPECT_NEAR(MaxX(panels[0]), 140.0f, 1e-3f);
    EXPECT_NEAR(TopY(panels[0]), -60.0f, 1e-3f);
    EXPECT_EQ(panels[0]->firstPoint->leftTextureID, 4);
    std::vector<float> postsAt;
    for (const Objex* p : PiecesOf(fence, kFenceObj, kFencePostSubtype))
        postsAt.push_back(CentreX(p));
    // The section before the gate ends on a post whose face is the opening;
    // the gate's post stands half a post beyond it.
    ASSERT_GE(postsAt.size(), 4u);
    EXPECT_NEAR(postsAt[2], 95.0f, 1e-3f);
    EXPECT_NEAR(postsAt[3], 145.0f, 1e-3f);
}

TEST_F(FencesTest, AClosedFenceAlsoBuildsTheSegmentBackToTheStart)
{
    Objex* open = Fence(kPrivacyFenceStyle, {{0, 0}, {100, 0}, {100, 100}});
    UpdateFenceObject(open);
    Objex* closed = Fence(kPrivacyFenceStyle, {{0, 0}, {100, 0}, {100, 100}}, true);
    UpdateFenceObject(closed);
    // The diagonal back is 141.4 long: 14 boards and a last one.
    EXPECT_EQ(Faces(open, 5).size(), 20u);
    EXPECT_EQ(Faces(closed, 5).size(), 35u);
}

}  // namespace
