#include "engine/model/deleting.h"
#include "engine/openings3d/attachment_frame.h"
#include "engine/openings3d/opening_pieces.h"
#include "engine/openings3d/rectangular_frames.h"
#include "tests/engine/openings3d/openings_fixture.h"

#include <cmath>

namespace {

class RectangularFramesTest : public OpeningsTest {
protected:
    void SetUp() override
    {
        OpeningsTest::SetUp();
        wall = MakeWall({0, 0, 0}, {120, 0, 0});
    }
    Objex* wall = nullptr;
};

TEST_F(RectangularFramesTest, PieceCountsAndRebuildsReplaceEveryPiece)
{
    struct Case {
        int16_t type;
        int16_t style;
        size_t pieces;
    };
    for (const Case c : {Case{kDoorObj, kDoorwayStyle, 1}, Case{kWindowObj, kRectangularWindowStyle, 1}}) {
        Objex* opening = MakeOpening(wall, c.type, c.style, 40, 36, 80);
        ASSERT_EQ(BuildAttachmentFrame(opening), 1);
        ASSERT_EQ(Pieces(opening).size(), c.pieces);
        const uint32_t firstBuildLastID = Pieces(opening).back()->objectID;
        BuildAttachmentFrame(opening);
        const auto rebuilt = Pieces(opening);
        ASSERT_EQ(rebuilt.size(), c.pieces) << c.style;
        for (const Objex* piece : rebuilt)
            EXPECT_GT(piece->objectID, firstBuildLastID) << "a piece of the first build survived";
        EXPECT_EQ(rebuilt.front()->type, kOpeningPiece900Obj);
    }
}

TEST_F(RectangularFramesTest, StylesOutsideTheTablesChangeNothing)
{
    struct Case {
        int16_t type;
        int16_t style;
    };
    for (const Case c : {Case{kDoorObj, 499}, Case{kDoorObj, 513}, Case{kWindowObj, 599}, Case{kWindowObj, 627}}) {
        Objex* opening = MakeOpening(wall, c.type, c.style, 40, 36, 80);
        Objex* marker = CreateStandardPiece(opening, kOpeningPiece18Obj, 1);
        AppendPiecePoint(marker, 1, 2, 3);
        AppendPiece(Record(opening), marker);
        EXPECT_EQ(BuildAttachmentFrame(opening), 0);
        ASSERT_EQ(Pieces(opening).size(), 1u) << c.style;
        EXPECT_EQ(Pieces(opening)[0], marker);
        EXPECT_EQ(marker->firstPoint->position.x, 1.0f);
    }
}

TEST_F(RectangularFramesTest, FillerReachesBeyondBothFacesInGreyWithoutTextureCoordinates)
{
    Objex* door = MakeOpening(wall, kDoorObj, kDoorwayStyle, 40, 36, 80, 2);
    wall->param3 = 4.0f;
    BuildAttachmentFrame(door);
    const Objex* filler = Pieces(door).at(0);
    EXPECT_EQ(filler->ringCount, 2);
    EXPECT_EQ(filler->capped, 1);
    const auto points = Points(filler);
    ASSERT_EQ(points.size(), 8u);
    // Wall 6.0 thick: faces 5.1 from the line, side one first.
    for (size_t i = 0; i < 8; ++i)
        EXPECT_NEAR(points[i].z, i < 4 ? -5.1f : 5.1f, 1e-5f) << i;
    // Second point end first; the bottom lies floor depth + elevation below the points.
    EXPECT_FLOAT_EQ(points[0].x, 58.0f);
    EXPECT_FLOAT_EQ(points[0].y, -6.0f);
    EXPECT_FLOAT_EQ(points[1].y, -86.0f);
    EXPECT_FLOAT_EQ(points[2].x, 22.0f);
    for (const Poinz* p = filler->firstPoint; p; p = p->next) {
        EXPECT_EQ(p->leftTextureID, 0);
        EXPECT_EQ(p->rightTextureID, 0);
        EXPECT_EQ(p->leftColor, kFillerGrey);
        EXPECT_EQ(p->rightColor, kFillerGrey);
        EXPECT_EQ(p->textureU, 0.0f);
        EXPECT_EQ(p->textureV, 0.0f);
    }
    EXPECT_FLOAT_EQ(filler->bounds3D.floatBack, -5.1f);
}

TEST_F(RectangularFramesTest, SeparatorsDivideTheOpeningIntoEqualRowsAndColumns)
{
    struct Bar {
        float left, right, top, bottom;  // x and y extents
    };
    struct Case {
        int16_t type;
        int16_t style;
        int16_t vertical;
        int16_t horizontal;
        std::vector<Bar> bars;
    };
    // Opening from x 36 to 84, y from -24 (bottom) to -60 (top).
    const std::vector<Case> cases{
        {kWindowObj, kRectangularWindowStyle, 1, 0, {{58, 62, -60, -24}}},
        {kWindowObj, kRectangularWindowStyle, 0, 1, {{36, 84, -44, -40}}},
        {kWindowObj, kRectangularWindowStyle, 2, 1, {{36, 84, -43, -41}, {51, 53, -60, -24}, {67, 69, -60, -24}}},
        {kDoorObj, kSlidingDoorStyle, 1, 0, {{57, 63, -60, -24}}},
    };
    for (const Case& c : cases) {
        Objex* opening = MakeOpening(wall, c.type, c.style, 60, 48, 36, 24);
        Record(opening)->verticalDividers = c.vertical;
        Record(opening)->horizontalDividers = c.horizontal;
        BuildAttachmentFrame(opening);
        const auto pieces = Pieces(opening);
        ASSERT_EQ(pieces.size(), c.bars.size() + 1) << c.style << " " << c.vertical << "x" << c.horizontal;
        for (size_t i = 0; i < c.bars.size(); ++i) {
            const Objex* bar = pieces[i + 1];
            EXPECT_EQ(bar->type, kOpeningPiece19Obj);
            EXPECT_EQ(bar->ringCount, 1);
            const auto points = Points(bar);
            ASSERT_EQ(points.size(), 4u);
            const Range x = RangeOf(points, &Vector3::x);
            const Range y = RangeOf(points, &Vector3::y);
            EXPECT_NEAR(x.low, c.bars[i].left, 1e-4f) << i;
            EXPECT_NEAR(x.high, c.bars[i].right, 1e-4f) << i;
            EXPECT_NEAR(y.low, c.bars[i].top, 1e-4f) << i;
            EXPECT_NEAR(y.high, c.bars[i].bottom, 1e-4f) << i;
            const bool vertical = y.high - y.low > x.high - x.low;
            for (const Vector3& p : points)
                EXPECT_NEAR(p.z, vertical ? -0.5f : 0.0f, 1e-5f);
            EXPECT_EQ(bar->firstPoint->leftTextureID, 17);
            EXPECT_EQ(bar->firstPoint->rightColor, opening->penColor);
        }
    }
}

TEST_F(RectangularFramesTest, VerticalBarsStandTowardNegativeZWhateverTheWallDirection)
{
    Objex* reversed = MakeWall({120, 0, 0}, {0, 0, 0});
    Objex* window = MakeOpening(reversed, kWindowObj, kRectangularWindowStyle, 60, 48, 36);
    Record(window)->verticalDividers = 1;
    BuildAttachmentFrame(window);
    ASSERT_EQ(Pieces(window).size(), 2u);
    for (const Vector3& p : Points(Pieces(window)[1]))
        EXPECT_NEAR(p.z, -0.5f, 1e-5f);
}

TEST_F(RectangularFramesTest, TrimSolidOfOpenAndClosedOutlines)
{
    for (const uint8_t closed : {0, 1}) {
        Objex* opening = MakeOpening(wall, kWindowObj, kRectangularWindowStyle, 60, 48, 36);
        Objex* outline = CreateStandardPiece(opening, kOpeningPiece20Obj, 1);
        outline->closed = closed;
        AppendPiecePoint(outline, 0, 0, -3);
        AppendPiecePoint(outline, 10, 0, -3);
        AppendPiecePoint(outline, 10, -10, -3);
        Objex* solid = Construct3DTrim(outline, 0, -6);
        ASSERT_NE(solid, nullptr);
        EXPECT_EQ(solid->type, kOpeningPiece20Obj);
        EXPECT_EQ(solid->parent, opening);
        EXPECT_EQ(solid->ringCount, 2);
        EXPECT_EQ(solid->capped, closed);
        EXPECT_EQ(solid->penColor, RGBColor{}) << "the caller gives the materials";
        const auto points = Points(solid);
        ASSERT_EQ(points.size(), 6u);
        EXPECT_FLOAT_EQ(points[3].z, 3.0f);
        bool textured = false;
        for (const Poinz* p = solid->firstPoint; p; p = p->next)
            textured = textured || p->textureU != 0.0f || p->textureV != 0.0f;
        EXPECT_EQ(textured, closed != 0);
        DeleteObj(solid);
    }
}

TEST_F(RectangularFramesTest, ParallelogramSillOfWidthEightTrimsEndsShort)
{
    Objex* window = MakeOpening(wall, kWindowObj, 620, 60, 32, 36, 24);
    Record(window)->trimWidth = 4.0f;
    ASSERT_EQ(BuildWindowSill(window, 620), 1);
    const auto pieces = Pieces(window);
    ASSERT_EQ(pieces.size(), 1u);
    const Objex* sill = pieces[0];
    EXPECT_EQ(sill->type, kOpeningPiece18Obj);
    EXPECT_EQ(sill->ringCount, 2);
    const auto points = Points(sill);
    const Range x = RangeOf(points, &Vector3::x);
    const Range y = RangeOf(points, &Vector3::y);
    const Range z = RangeOf(points, &Vector3::z);
    // 1.5 t before the start; 1.5 t - 2 t past the end: half a trim short.
    EXPECT_NEAR(x.low, 44.0f - 6.0f, 1e-4f);
    EXPECT_NEAR(x.high, 76.0f - 2.0f, 1e-4f);
    EXPECT_NEAR(y.low, -24.0f, 1e-4f);
    EXPECT_NEAR(y.high, -24.0f + 3.0f, 1e-4f);  // trim width x 0.75 below the bottom
    EXPECT_NEAR(z.low, -6.0f, 1e-4f);
    EXPECT_NEAR(z.high, 6.0f, 1e-4f);
    EXPECT_EQ(sill->firstPoint->leftTextureID, 17);
}

TEST_F(RectangularFramesTest, FloorSlabKeepsClearOfTheTrim)
{
    Objex* window = MakeOpening(wall, kWindowObj, kRectangularWindowStyle, 60, 48, 36, 24);
    ASSERT_EQ(BuildRectangularWindow(window, wall, Record(window)), 1);
    const auto points = Points(Pieces(window).at(0));
    ASSERT_EQ(points.size(), 8u);
    // Trim 3.0: 4 units clear at each end; half the wall each side; 0.5 thick.
    EXPECT_NEAR(RangeOf(points, &Vector3::x).low, 40.0f, 1e-4f);
    EXPECT_NEAR(RangeOf(points, &Vector3::x).high, 80.0f, 1e-4f);
    EXPECT_NEAR(RangeOf(points, &Vector3::z).high, 3.0f, 1e-4f);
    EXPECT_NEAR(RangeOf(points, &Vector3::y).low, -24.5f, 1e-4f);
}

}  // namespace
