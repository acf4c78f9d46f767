/*
 * Compares the pieces built for the peninsula style with coordinates worked out by hand. Each test
 * starts from the peninsula defaults, may alter a few record fields, calls Build and then reads
 * the pieces back in build order or by tag. Lengths in the record appear doubled in the model
 * frame, so a body 40 wide spans x 0 to 80. Several checks index the piece list directly, so they
 * depend on the build order as well as on the shapes.
 */
#include "tests/tools/flarion/fireplace_build_fixture.h"

#include "engine/construct3d/stairs.h"

namespace {

// Peninsula imperial defaults: body W 40, H 65, D 40; firebox 36 x 28 x 36
// at 26. In the model frame the passages run at z -4 and -76, the opening
// from h 52 to 108, the chamber from x 4 to 76.
struct Trim {
    // Flat strips are expected as kLandingSidePanelObj, upright ones as kClosedPolygonObj.
    bool flat;
    std::vector<FramePoint> points;
};

// Listed in build order, six upright strips and then six flat ones. The heights are the doubled
// record values: the sill at 2 x 26 = 52 and the opening's top at 2 x (26 + 28) = 108. The
// firebox, 72 wide in the model, leaves (80 - 72) / 2 = 4 on each side, which is the width of the
// upright strips.
const Trim kTrims[12] = {
    {false, {{80, 0, -4}, {80, 130, -4}, {76, 130, -4}, {76, 0, -4}}},
    {false, {{4, 0, -4}, {4, 130, -4}, {0, 130, -4}, {0, 0, -4}}},
    {false, {{80, 0, -76}, {80, 130, -76}, {76, 130, -76}, {76, 0, -76}}},
    {false, {{4, 0, -76}, {4, 130, -76}, {0, 130, -76}, {0, 0, -76}}},
    {false, {{76, 0, 0}, {76, 130, 0}, {76, 130, -4}, {76, 0, -4}}},
    {false, {{4, 0, 0}, {4, 130, 0}, {4, 130, -4}, {4, 0, -4}}},
    {true, {{76, 108, 0}, {76, 108, -4}, {4, 108, -4}, {4, 108, 0}}},
    {true, {{76, 52, 0}, {76, 52, -4}, {4, 52, -4}, {4, 52, 0}}},
    {true, {{80, 52, -4}, {80, 52, -76}, {76, 52, -76}, {76, 52, -4}}},
    {true, {{80, 108, -4}, {80, 108, -76}, {76, 108, -76}, {76, 108, -4}}},
    {true, {{0, 52, -4}, {0, 52, -76}, {4, 52, -76}, {4, 52, -4}}},
    {true, {{0, 108, -4}, {0, 108, -76}, {4, 108, -76}, {4, 108, -4}}},
};

class PeninsulaBuildTest : public FireplaceBuildTest {
protected:
    void SetUp() override
    {
        FireplaceBuildTest::SetUp();
        Defaults(SetPeninsulaFireplaceDefaults);
    }

    // Front, Right, Left, back, top, the chamber's three, then the trims.
    static std::vector<PieceView> Trims()
    {
        // Pieces 0 to 4 are the body and 5 to 7 the chamber, so the twelve trims are 8 to 19. At
        // least 20 pieces must exist, or the range runs past the end.
        const auto pieces = Pieces();
        return {pieces.begin() + 8, pieces.begin() + 20};
    }
};

TEST_F(PeninsulaBuildTest, TheBodyChamberAndTwelveTrimsFollowTheFormulas)
{
    Build();
    const auto pieces = Pieces();
    ASSERT_GE(pieces.size(), 20u);
    EXPECT_EQ(Tagged(0, kFaceComponent).size(), 17u);  // 5 body pieces and 12 trims
    EXPECT_EQ(pieces[0].points.size(), 12u);            // the raised outline closed again
    // The whole face less the opening: 10400 - 4032 = 6368.
    EXPECT_NEAR(AreaInXH(pieces[0].points), 80.0 * 130 - 72.0 * 56, 0.05);
    // One outline holds both the face and its raised opening. It leaves the base at z -76, climbs
    // to the opening, goes round it and comes down the same line, so the seam encloses no area.
    ExpectPoints(pieces[1].points,
                 {{80, 0, 0}, {80, 130, 0}, {80, 130, -80}, {80, 0, -80}, {80, 0, -76}, {80, 52, -76},
                  {80, 108, -76}, {80, 108, -4}, {80, 52, -4}, {80, 52, -76}, {80, 0, -76}, {80, 0, 0}},
                 "Right face");
    EXPECT_EQ(pieces[2].points.front().x, 0.0f);
    const std::vector<std::vector<FramePoint>> chamber = {
        {{76, 108, -4}, {76, 108, -76}, {4, 108, -76}, {4, 108, -4}},
        {{76, 52, -76}, {76, 108, -76}, {4, 108, -76}, {4, 52, -76}},
        {{76, 52, -4}, {76, 52, -76}, {4, 52, -76}, {4, 52, -4}},
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pieces[5 + i].element(), 0);
        EXPECT_EQ(pieces[5 + i].component(), kFireboxComponent);
        ExpectPoints(pieces[5 + i].points, chamber[i], "chamber " + std::to_string(i + 1));
    }
    // The last chamber piece, the floor at h 52, is a flat panel.
    EXPECT_EQ(pieces[7].object->type, kLandingSidePanelObj);
    const auto trims = Trims();
    for (int i = 0; i < 12; ++i) {
        const std::string where = "trim " + std::to_string(i + 1);
        EXPECT_EQ(trims[i].component(), kFaceComponent) << where;
        const int16_t type = kTrims[i].flat ? int16_t{kLandingSidePanelObj} : int16_t{kClosedPolygonObj};
        EXPECT_EQ(trims[i].object->type, type) << where;
        ExpectPoints(trims[i].points, kTrims[i].points, where);
    }
}

TEST_F(PeninsulaBuildTest, OpeningsOnTheFloorPutTheLowerTrimsAtTheBase)
{
    record_.fireboxElevation[0] = 0;
    Build();
    const auto pieces = Pieces();
    // With the opening on the floor it is a notch in the base line. The seam up to it disappears,
    // and 12 points become 8.
    EXPECT_EQ(pieces[0].points.size(), 8u);
    EXPECT_EQ(pieces[1].points.size(), 8u);
    EXPECT_EQ(pieces[2].points.size(), 8u);
    const auto trims = Trims();
    // Numbers count from 1 as in the failure text. These are the three flat trims that lie at h 52
    // by default.
    for (int order : {8, 9, 11})
        for (const FramePoint& p : trims[order - 1].points)
            EXPECT_EQ(p.h, 0.0f) << "trim " << order;
}

TEST_F(PeninsulaBuildTest, SideHearthsAndMantels)
{
    struct Case {
        float hearthWidth;
        std::size_t pieces;
    };
    // The face is 40 deep, so 40 just fits and 40.01 is the first width that sticks out, which
    // adds a piece.
    for (const Case& c : {Case{40.0f, 4}, Case{40.01f, 5}}) {
        record_.hearthWidth[1] = c.hearthWidth;
        Build();
        const auto right = Tagged(1, kHearthComponent);
        ASSERT_EQ(right.size(), c.pieces) << c.hearthWidth;
        // The hearth is centred on the side face at z -40. Its width is doubled and then halved to
        // each side, so 40 reaches exactly from 0 to -80.
        const float zn = -40 + c.hearthWidth;
        const float zs = -40 - c.hearthWidth;
        ExpectPoints(right[0].points, {{116, 0, zn}, {116, 20, zn}, {116, 20, zs}, {116, 0, zs}}, "outer piece");
        EXPECT_EQ(right.back().object->type, kLandingSidePanelObj);
    }
    ExpectPoints(Tagged(2, kHearthComponent)[0].points, {{-36, 0, 0}, {-36, 20, 0}, {-36, 20, -80}, {-36, 0, -80}},
                 "Left outer piece");
    // The Front hearth keeps its ends upright; it is wider than the face.
    const auto front = Tagged(0, kHearthComponent);
    ASSERT_EQ(front.size(), 5u);
    EXPECT_EQ(front[1].object->type, kClosedPolygonObj);
    EXPECT_EQ(front[2].object->type, kClosedPolygonObj);
    // Mantels at the shared opening's top plus each face's own elevation.
    record_.mantleElevation[2] = 5;
    // Left now stands at 108 + 2 x 5 = 118, while Right keeps its default and stays at 112. The
    // opening's top is shared, the elevation is not.
    Build();
    ExpectPoints(Tagged(1, kMantelComponent)[0].points,
                 {{92, 112, -2}, {92, 116, -2}, {80, 116, -2}, {80, 112, -2},
                  {92, 112, -78}, {92, 116, -78}, {80, 116, -78}, {80, 112, -78}},
                 "Right mantel");
    ExpectPoints(Tagged(2, kMantelComponent)[0].points,
                 {{-12, 118, -2}, {-12, 122, -2}, {0, 122, -2}, {0, 118, -2},
                  {-12, 118, -78}, {-12, 122, -78}, {0, 122, -78}, {0, 118, -78}},
                 "Left mantel");
}

TEST_F(PeninsulaBuildTest, TheOtherFacesSizesShapeNothing)
{
    Build();
    // Copies of the points, since the second Build replaces what Pieces returns.
    std::vector<std::vector<FramePoint>> before;
    for (const PieceView& p : Pieces())
        before.push_back(p.points);
    // Sizes far from the 40 and 65 of the body, so that any use of them would move a point.
    record_.faceWidth[1] = 99;
    record_.faceDepth[2] = 7;
    record_.faceHeight[1] = 3;
    Build();
    const auto after = Pieces();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i)
        ExpectPoints(after[i].points, before[i], "piece " + std::to_string(i + 1));
}

}  // namespace
