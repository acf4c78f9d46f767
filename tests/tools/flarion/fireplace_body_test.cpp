/*
 * Builds each fireplace style from its default record and checks the pieces that come out: their
 * tags, types, points, materials and order. A test fills the record with Defaults, changes a few
 * fields, calls Build and reads the result through Pieces or Tagged. That order matters, because
 * Defaults sets the fields afresh and Build writes derived values, such as elevations and the
 * corner's width, back into the same record. Points are in a frame of x, height and z, in which
 * the front face of the single style lies at z 0 and its body runs towards negative z. The last
 * tests cover the view, the redraw and builds that must leave pieces out.
 */
#include "tests/tools/flarion/fireplace_build_fixture.h"

#include "engine/construct3d/scene_list.h"
#include "engine/construct3d/stairs.h"

#include <limits>
#include <map>

namespace {

// One piece as a build should leave it. Lists of these are compared by position, so the order in
// which the builder emits its pieces is part of what is tested.
struct ExpectedPiece {
    PieceTag tag;
    int16_t type;
    std::vector<FramePoint> points;
};

// The two names don't divide the pieces strictly into upright and level ones: the hearth's two
// upright sides are expected as kFlat, and the firebox's sloping top as kUp.
constexpr int16_t kUp = kClosedPolygonObj;
constexpr int16_t kFlat = kLandingSidePanelObj;

void ExpectPieces(const std::vector<PieceView>& got, const std::vector<ExpectedPiece>& expected)
{
    // The sizes must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        const std::string where = "piece " + std::to_string(i + 1);
        EXPECT_EQ(got[i].element(), expected[i].tag.element) << where;
        EXPECT_EQ(got[i].component(), expected[i].tag.component) << where;
        EXPECT_EQ(got[i].object->type, expected[i].type) << where;
        EXPECT_EQ(got[i].object->subtype, kFireplacePieceSubtype) << where;
        ExpectPoints(got[i].points, expected[i].points, where);
    }
}

// Style 1 imperial defaults: W 60, H 55, D 36; firebox 36 x 28 x 24 at 15;
// hearth 60 x 10 x 18; mantel 48 x 4 x 6 at 2; chimney 24 x 96 x 24; pot
// 6 x 10 x 6. Every length doubled in the model frame.
const std::vector<ExpectedPiece> kStyle1 = {
    {{0, 0}, kUp, {{120, 0, 0}, {120, 110, 0}, {0, 110, 0}, {0, 0, 0}, {24, 0, 0}, {24, 30, 0}, {24, 86, 0},
                   {96, 86, 0}, {96.001f, 30, 0}, {24, 30, 0}, {24, 0, 0}}},
    {{0, 0}, kUp, {{120, 0, 0}, {120, 110, 0}, {120, 110, -72}, {120, 0, -72}}},
    {{0, 0}, kUp, {{0, 0, 0}, {0, 110, 0}, {0, 110, -72}, {0, 0, -72}}},
    {{0, 0}, kUp, {{120, 0, -72}, {120, 110, -72}, {0, 110, -72}, {0, 0, -72}}},
    {{0, 0}, kFlat, {{120, 110, 0}, {120, 110, -72}, {0, 110, -72}, {0, 110, 0}}},
    // Firebox: the back is 80 % of the opening wide, its top 7 % lower.
    {{0, 1}, kUp, {{96, 30, 0}, {96, 86, 0}, {88.8f, 82.08f, -48}, {88.8f, 30, -48}}},
    {{0, 1}, kUp, {{24, 30, 0}, {24, 86, 0}, {31.2f, 82.08f, -48}, {31.2f, 30, -48}}},
    {{0, 1}, kUp, {{96, 86, 0}, {88.8f, 82.08f, -48}, {31.2f, 82.08f, -48}, {24, 86, 0}}},
    {{0, 1}, kFlat, {{96, 30, 0}, {88.8f, 30, -48}, {31.2f, 30, -48}, {24, 30, 0}}},
    {{0, 1}, kUp, {{88.8f, 30, -48}, {88.8f, 82.08f, -48}, {31.2f, 82.08f, -48}, {31.2f, 30, -48}}},
    // Hearth, no back piece: it is not wider than the face.
    {{0, 2}, kUp, {{120, 0, 36}, {120, 20, 36}, {0, 20, 36}, {0, 0, 36}}},
    {{0, 2}, kFlat, {{120, 0, 36}, {120, 20, 36}, {120, 20, 0}, {120, 0, 0}}},
    {{0, 2}, kFlat, {{0, 0, 36}, {0, 20, 36}, {0, 20, 0}, {0, 0, 0}}},
    {{0, 2}, kFlat, {{120, 20, 36}, {120, 20, 0}, {0, 20, 0}, {0, 20, 36}}},
    {{0, 3}, kUp, {{108, 90, 0}, {108, 98, 0}, {12, 98, 0}, {12, 90, 0},
                   {108, 90, 12}, {108, 98, 12}, {12, 98, 12}, {12, 90, 12}}},
    // Chimney on the body's top, centred on (60, -36).
    {{0, 4}, kUp, {{84, 110, -12}, {84, 302, -12}, {36, 302, -12}, {36, 110, -12}}},
    {{0, 4}, kUp, {{84, 110, -12}, {84, 302, -12}, {84, 302, -60}, {84, 110, -60}}},
    {{0, 4}, kUp, {{36, 110, -12}, {36, 302, -12}, {36, 302, -60}, {36, 110, -60}}},
    {{0, 4}, kUp, {{84, 110, -60}, {84, 302, -60}, {36, 302, -60}, {36, 110, -60}}},
    {{0, 4}, kFlat, {{84, 302, -12}, {84, 302, -60}, {36, 302, -60}, {36, 302, -12}}},
    {{0, 5}, kUp, {{66, 302, -30}, {66, 302, -42}, {54, 302, -42}, {54, 302, -30},
                   {66, 322, -30}, {66, 322, -42}, {54, 322, -42}, {54, 322, -30}}},
};

TEST_F(FireplaceBuildTest, SingleStyleDefaultsGiveTheClosedFormPieces)
{
    Defaults(SetSingleFireplaceDefaults);
    Build();
    const auto pieces = Pieces();
    // The expected points follow from the defaults. The firebox is centred, (60 - 36) / 2 = 12, so
    // its opening runs from 24 to 96. The mantel starts at 15 + 28 + 2 = 45, doubled to 90. The
    // chimney is 48 wide about x 60, from 36 to 84, and the pot's top is 302 + 20 = 322.
    ExpectPieces(pieces, kStyle1);
    for (const PieceView& p : pieces) {
        // The mantel and the pot are each a whole box in one object, with four points in each of
        // two rings. The other pieces are single outlines.
        EXPECT_EQ(p.object->ringCount, p.component() == kMantelComponent || p.component() == kChimneyPotComponent ? 2 : 1);
        EXPECT_EQ(p.object->penStyle, 6);
        EXPECT_EQ(p.object->fillPattern, 2);
        const Poinz* first = p.object->firstPoint;
        const PieceMaterial m = ComponentMaterial(record_, p.component(), p.element());
        EXPECT_EQ(first->leftTextureID, m.textureID);
        EXPECT_EQ(first->rightTextureID, m.textureID);
    }
    // These fixed numbers back up the loop above, which only compares the pieces with
    // ComponentMaterial. Piece 0 is the front face and piece 5 the first side of the firebox.
    EXPECT_EQ(pieces[0].object->firstPoint->leftTextureID, 866);
    EXPECT_EQ(pieces[5].object->firstPoint->rightTextureID, 876);
    // Heights are stored negated: the chimney rises from -110 to -302.
    EXPECT_EQ(pieces[15].object->firstPoint->position.y, -110.0f);
    // Piece 15 is the first chimney panel, after 5 body, 5 firebox, 4 hearth and 1 mantel pieces.
    EXPECT_EQ(pieces[15].object->firstPoint->next->position.y, -302.0f);
    // Elevations go back into the record undoubled: the chimney stands on the body at 55, and the
    // pot on the chimney at 55 + 96 = 151.
    EXPECT_EQ(record_.chimneyElevation, 55.0f);
    EXPECT_EQ(record_.chimneyPotElevation[0], 151.0f);
    EXPECT_EQ(record_.isBuilt, 1);
}

TEST_F(FireplaceBuildTest, TheFrontFaceOutlineFollowsTheFireboxElevation)
{
    Defaults(SetSingleFireplaceDefaults);
    Build();
    const PieceView face = Pieces().front();
    // The outline runs in to the opening, round it and back out, so its area is the face less the
    // firebox: 4 * (3300 - 1008) = 9168, where 4 comes from doubling both directions. The corner
    // at 96.001 instead of 96 shifts the area by about 0.03, which the tolerance allows.
    EXPECT_NEAR(AreaInXH(face.points), 4.0 * 60 * 55 - 4.0 * 36 * 28, 0.05);  // 9168
    struct Case {
        float elevation;
        std::size_t points;
    };
    // Only an elevation of exactly 0 merges the opening with the floor line and gives 8 points.
    // Both -1 and 0.5 keep the 11 points of an opening reached by a cut.
    for (const Case& c : {Case{0.0f, 8}, Case{-1.0f, 11}, Case{0.5f, 11}}) {
        record_.fireboxElevation[0] = c.elevation;
        Build();
        EXPECT_EQ(Pieces().front().points.size(), c.points) << c.elevation;
    }
    record_.fireboxElevation[0] = 0.0f;
    Build();
    ExpectPoints(Pieces().front().points,
                 {{120, 0, 0}, {120, 110, 0}, {0, 110, 0}, {0, 0, 0}, {24, 0, 0}, {24, 56, 0}, {96, 56, 0}, {96, 0, 0}},
                 "opening on the floor");
}

TEST_F(FireplaceBuildTest, AHearthWiderThanItsFaceGetsABackPiece)
{
    Defaults(SetSingleFireplaceDefaults);
    // One inch more than the face is half an inch on each side, or 1 in the doubled frame, so the
    // hearth runs from -1 to 121. The extra piece comes last in the hearth and brings the total
    // from 21 to 22.
    record_.hearthWidth[0] = 61;
    Build();
    const auto hearth = Tagged(0, kHearthComponent);
    ASSERT_EQ(hearth.size(), 5u);
    ExpectPoints(hearth[4].points, {{121, 0, 0}, {121, 20, 0}, {-1, 20, 0}, {-1, 0, 0}}, "hearth back");
    EXPECT_EQ(Pieces().size(), 22u);

    // The hearth is 18 deep, doubled to 36, so the front corners go from 121 to 157 and from -1 to
    // -37.
    record_.angledHearth = 1;  // the front corners move out by the hearth's reach
    Build();
    ExpectPoints(Tagged(0, kHearthComponent)[0].points, {{157, 0, 36}, {157, 20, 36}, {-37, 20, 36}, {-37, 0, 36}},
                 "angled hearth front");
}

TEST_F(FireplaceBuildTest, TheCornerBodyIsATriangularPrismTwiceAsWideAsDeep)
{
    Defaults(SetCornerFireplaceDefaults);
    // The defaults leave the width at 0, so the 60 read after the build can only have been derived
    // there, as twice the depth of 30.
    ASSERT_EQ(record_.faceWidth[0], 0.0f);
    Build();
    EXPECT_EQ(record_.faceWidth[0], 60.0f);
    const auto body = Tagged(0, kFaceComponent);
    ASSERT_EQ(body.size(), 4u);  // face, two sides, top: no back
    // The face's outline also holds the points of the firebox opening, so the body's width is
    // taken from the outermost x values.
    float left = 1e9f, right = -1e9f;
    for (const FramePoint& p : body[0].points) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
    }
    EXPECT_EQ(left, 0.0f);
    EXPECT_NEAR(right, 120.0f, 1e-4);
    // Both sides end on the same edge at x 60, z -60, which is why the body needs no back and its
    // top has three points.
    ExpectPoints(body[1].points, {{120, 0, 0}, {120, 110, 0}, {60, 110, -60}, {60, 0, -60}}, "side 1");
    ExpectPoints(body[2].points, {{0, 0, 0}, {0, 110, 0}, {60, 110, -60}, {60, 0, -60}}, "side 2");
    ExpectPoints(body[3].points, {{120, 110, 0}, {60, 110, -60}, {0, 110, 0}}, "top");
    EXPECT_EQ(body[3].object->type, kFlat);
}

TEST_F(FireplaceBuildTest, TheSplitSingleFireboxRunsThroughTheBody)
{
    Defaults(SetSplitSingleFireplaceDefaults);
    record_.faceDepth[0] = 24;
    record_.faceDepth[1] = 20;
    // These depths are deliberately wrong for this style. The build replaces both with the depth
    // of the whole body, 24 + 20 = 44.
    record_.fireboxDepth[0] = 3;
    record_.fireboxDepth[1] = 5;
    Build();
    EXPECT_EQ(record_.fireboxDepth[0], 44.0f);
    EXPECT_EQ(record_.fireboxDepth[1], 44.0f);
    const auto firebox = Tagged(0, kFireboxComponent);
    ASSERT_EQ(firebox.size(), 4u);  // no back
    // The side runs from the front face at 48 to the back face at -40 and keeps x 96 all the way,
    // without the narrowing that fireboxes with a back have.
    ExpectPoints(firebox[0].points, {{96, 30, 48}, {96, 86, 48}, {96, 86, -40}, {96, 30, -40}}, "side 1");
    EXPECT_TRUE(Tagged(1, kFireboxComponent).empty());
}

TEST_F(FireplaceBuildTest, SplitHalvesTakeTheFrontFacesSizeAndTheirOwnTag)
{
    Defaults(SetSplitFireplaceDefaults);
    // The two halves meet at z 0, so a back depth of 20 puts the back face at -40.
    record_.faceDepth[1] = 20;
    record_.faceWidth[1] = 50;  // a narrower Back face still gets halves 2W0 wide
    Build();
    const auto back = Tagged(1, kFaceComponent);
    ASSERT_EQ(back.size(), 4u);  // face, top, two sides
    ExpectPoints(back[1].points, {{120, 110, -40}, {120, 110, 0}, {0, 110, 0}, {0, 110, -40}}, "back top");
    ExpectPoints(back[2].points, {{120, 0, -40}, {120, 110, -40}, {120, 110, 0}, {120, 0, 0}}, "back side 1");
    // The Back firebox points the other way.
    ExpectPoints(Tagged(1, kFireboxComponent)[0].points,
                 {{86, 30, -40}, {86, 86, -40}, {78.8f, 82.08f, 0}, {78.8f, 30, 0}}, "back firebox side 1");
    // Unlike the body, the back's firebox and mantel are centred on the back face's own width.
    // Half of the doubled 100 is 50, so a mantel 96 wide runs from 2 to 98. It stands out from -40
    // to -52, away from the body.
    ExpectPoints(Tagged(1, kMantelComponent)[0].points,
                 {{98, 90, -40}, {98, 98, -40}, {2, 98, -40}, {2, 90, -40},
                  {98, 90, -52}, {98, 98, -52}, {2, 98, -52}, {2, 90, -52}},
                 "back mantel");
}

TEST_F(FireplaceBuildTest, TwoPotsStandWithThreeEqualGaps)
{
    Defaults(SetSplitFireplaceDefaults);
    struct Case {
        uint8_t primary, secondary;
        std::map<int, std::pair<float, float>> spans;  // pot -> (z1, z2)
    };
    // Two pots, each 12 deep in the doubled frame, leave gaps of 8 in a chimney from 24 to -24:
    // the front one lies from 16 to 4 and the back one mirrors it, so its z values run the other
    // way. A pot on its own, whichever it is, stands in the middle from 6 to -6.
    const Case cases[] = {
        {1, 1, {{0, {16, 4}}, {1, {-16, -4}}}},
        {0, 1, {{1, {6, -6}}}},
        {1, 0, {{0, {6, -6}}}},
        {0, 0, {}},
    };
    for (const Case& c : cases) {
        record_.chimneyPotInclude[0] = c.primary;
        record_.chimneyPotInclude[1] = c.secondary;
        Build();
        // The element of a pot's tag is the pot's number, so pots are collected by component over
        // both elements.
        const auto pots = [&] {
            std::vector<PieceView> all;
            for (const PieceView& p : Pieces())
                if (p.component() == kChimneyPotComponent)
                    all.push_back(p);
            return all;
        }();
        ASSERT_EQ(pots.size(), c.spans.size());
        for (const PieceView& pot : pots) {
            // The lookup by element throws for a pot that the case does not expect, so the right
            // number of pots with the wrong tags can't pass.
            const auto [z1, z2] = c.spans.at(pot.element());
            EXPECT_NEAR(pot.points[0].z, z1, 1e-4) << int(c.primary) << int(c.secondary);
            EXPECT_NEAR(pot.points[1].z, z2, 1e-4) << int(c.primary) << int(c.secondary);
            // Point 4 starts the second ring, the pot's top: 110 + 192 + 20 = 322.
            EXPECT_NEAR(pot.points[4].h, 2 * 55 + 2 * 96 + 20, 1e-4);
        }
    }
    // The single style never shows the secondary pot.
    Defaults(SetSingleFireplaceDefaults);
    // The front pot is off and the second one on, so a pot made from the second flag would be the
    // only one and would show up below.
    record_.chimneyPotInclude[0] = 0;
    record_.chimneyPotInclude[1] = 1;
    Build();
    EXPECT_TRUE(Tagged(0, kChimneyPotComponent).empty());
    EXPECT_TRUE(Tagged(1, kChimneyPotComponent).empty());
}

TEST_F(FireplaceBuildTest, TheViewCentreFollowsTheBodyAndAResetPlacesTheCamera)
{
    struct Case {
        void (*set)(FireplaceState*);
        float depth1;
        FloatPoint centre;
    };
    // The centre is the middle of the body seen from above. For the split styles the body runs
    // from 48 to -40, which gives 4, and for the corner from 0 to -60, which gives -30. A depth1
    // of 0 keeps the default back depth.
    const Case cases[] = {
        {SetSingleFireplaceDefaults, 0, {60, -36}},  {SetSplitFireplaceDefaults, 20, {60, 4}},
        {SetCornerFireplaceDefaults, 0, {60, -30}},  {SetPeninsulaFireplaceDefaults, 0, {40, -40}},
        {SetSplitSingleFireplaceDefaults, 20, {60, 4}},
    };
    for (const Case& c : cases) {
        Defaults(c.set);
        if (c.depth1 != 0)
            record_.faceDepth[1] = c.depth1;
        // Both values differ from what a reset sets, 0 and 96, so the build without a reset can be
        // seen to leave them alone while still moving the view target.
        record_.activeFace = 1;
        settings->walkEyeHeight = 50;
        Build(false);
        EXPECT_EQ(settings->viewTarget.floatH, c.centre.floatH) << record_.style;
        EXPECT_EQ(settings->viewTarget.floatV, c.centre.floatV) << record_.style;
        EXPECT_EQ(record_.activeFace, 1) << record_.style;
        EXPECT_EQ(settings->walkEyeHeight, 50) << record_.style;
        Build(true);
        EXPECT_EQ(record_.activeFace, 0) << record_.style;
        EXPECT_EQ(settings->walkEyeHeight, 96) << record_.style;
        EXPECT_EQ(settings->viewAngle, 0) << record_.style;
    }
    Defaults(SetSingleFireplaceDefaults);
    Build(true);  // 250 in front of the hearth, which reaches out furthest
    // The viewpoint lies on the body's centre line. The hearth's front edge is at z 36, and 36 +
    // 250 = 286.
    EXPECT_EQ(settings->viewPoint.floatH, 60);
    EXPECT_EQ(settings->viewPoint.floatV, 286);
}

TEST_F(FireplaceBuildTest, ABuildReachesTheSceneBuildAndTheRedraw)
{
    Defaults(SetSingleFireplaceDefaults);
    // Calls recorded while the record was being set up are dropped, so the counts below belong to
    // this one build.
    shell.Clear();
    Build();
    EXPECT_NE(gGLPlaneObjects.first, nullptr);
    EXPECT_EQ(shell.CountCalls("Refresh"), 1);
    EXPECT_EQ(shell.CountCalls("RenderAllLayers"), 0);  // the recording default of the hook
}

TEST_F(FireplaceBuildTest, NothingIsBuiltWithoutARecordOrALayer)
{
    Defaults(SetSingleFireplaceDefaults);
    gCurFireplace = nullptr;
    // BuildStandardFireplace is called directly with a reset asked for, so that even the reset
    // path must cope with a missing record and then a missing layer.
    BuildStandardFireplace(true);
    EXPECT_TRUE(Pieces().empty());
    gCurFireplace = &record_;
    Layer* layer = doc->itsCurLayer;
    doc->itsCurLayer = nullptr;
    BuildStandardFireplace(true);
    // The layer goes back before anything else uses the document, including the fixture's own
    // reading of the pieces.
    doc->itsCurLayer = layer;
    EXPECT_TRUE(Pieces().empty());
    // Giving up early must not mark the record as built.
    EXPECT_EQ(record_.isBuilt, 0);
}

TEST_F(FireplaceBuildTest, NoPieceIsMadeFromANonFiniteCoordinate)
{
    Defaults(SetSingleFireplaceDefaults);
    record_.chimneyHeight = std::numeric_limits<float>::infinity();
    Build();
    // Every chimney and pot piece reaches the infinite top; the body stands.
    EXPECT_TRUE(Tagged(0, kChimneyComponent).empty());
    EXPECT_TRUE(Tagged(0, kChimneyPotComponent).empty());
    EXPECT_EQ(Tagged(0, kFaceComponent).size(), 5u);
    // Of the usual 21 pieces the five of the chimney and the one pot are gone. The pot is lost
    // because it stands on the chimney's top, although its own size is finite.
    EXPECT_EQ(Pieces().size(), 15u);
}

}  // namespace
