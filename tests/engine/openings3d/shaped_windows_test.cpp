/*
 * Measures the frames that BuildAttachmentFrame makes for shaped window styles set in a wall 120
 * long. The Window helper writes width and flip into the window's record before the build, because
 * the builders read them from there; tests that need another field make the opening themselves and
 * keep the same order. Ring then takes the single frame piece and returns the first of its two
 * rings, and Top turns that into a height over the sill. Y falls as height rises, so the sill at
 * 24 is y -24 and the highest point is the lowest y.
 */
#include "engine/openings3d/attachment_frame.h"
#include "engine/openings3d/opening_pieces.h"
#include "engine/openings3d/shaped_windows.h"
#include "tests/engine/openings3d/openings_fixture.h"

#include <algorithm>

namespace {

// Shares one wall between the windows of a test. Several windows may hang on it at once, since
// each is measured through its own piece list.
class ShapedWindowsTest : public OpeningsTest {
protected:
    void SetUp() override
    {
        OpeningsTest::SetUp();
        // The 6 is the thickness behind the z range checked later: 3 to each side of the points
        // plus 2.0 gives -5 to 5. The 4 goes into the sill height, 4 + 20 = 24.
        wall = MakeWall({0, 0, 0}, {120, 0, 0}, 6.0f, 4.0f);
    }

    // A window from x 40 to 80, its sill 4 + 20 above the points, built
    // through the dispatch; its frame's first ring.
    Objex* Window(int16_t style, float width, float height, uint8_t flipped = 0)
    {
        // Always placed with width 40 around x 60; the width asked for goes into the record
        // afterwards. A width of 0 therefore reaches the builder without moving the window's start
        // from x 40.
        Objex* window = MakeOpening(wall, kWindowObj, style, 60, 40, height, 20);
        Record(window)->width = width;
        Record(window)->flipped = flipped;
        BuildAttachmentFrame(window);
        return window;
    }
    // Returns an empty ring unless there is exactly one piece, so a size check fails before a
    // point is read. The two rings hold equally many points: a circle's 74 are cut to 37.
    static std::vector<Vector3> Ring(Objex* window)
    {
        const auto pieces = Pieces(window);
        if (pieces.size() != 1)
            return {};
        auto points = Points(pieces[0]);
        points.resize(points.size() / 2);
        return points;
    }
    // How high the outline reaches above the sill.
    static float Top(const std::vector<Vector3>& ring) { return -24.0f - RangeOf(ring, &Vector3::y).low; }

    Objex* wall = nullptr;
};

TEST_F(ShapedWindowsTest, EveryStyleOutlineHasItsPointsAndHeight)
{
    struct Case {
        int16_t style;
        size_t points;
        float top;  // width 40, height 50
    };
    // A top of 50 is the window's height. The tops of 40, 20 and 10 match the width, its half and
    // its quarter: those outlines do not fill the height given, and the frame stays at the sill.
    const Case cases[] = {
        {601, 19, 20}, {602, 19, 10}, {603, 21, 50}, {604, 21, 50}, {605, 12, 50}, {606, 12, 50},
        {607, 12, 50}, {608, 12, 50}, {609, 11, 40}, {610, 11, 40}, {611, 5, 50},  {612, 5, 50},
        {613, 6, 50},  {614, 4, 50},  {615, 4, 50},  {616, 3, 40},  {617, 3, 40},  {618, 3, 20},
        {619, 5, 50},  {620, 4, 40},  {621, 4, 40},  {622, 10, 40}, {623, 37, 40}, {624, 11, 20},
        {625, 11, 20},
    };
    for (const Case& c : cases) {
        Objex* window = Window(c.style, 40, 50);
        const auto pieces = Pieces(window);
        ASSERT_EQ(pieces.size(), 1u) << c.style;
        const Objex* frame = pieces[0];
        EXPECT_EQ(frame->type, kOpeningPiece900Obj);
        EXPECT_EQ(frame->parent, window);
        // One ring for each side of the wall, closed by caps, which is why the piece has twice the
        // points in the table.
        EXPECT_EQ(frame->ringCount, 2);
        EXPECT_EQ(frame->capped, 1);
        EXPECT_EQ(frame->pointCount, 2 * static_cast<int32_t>(c.points)) << c.style;
        const auto ring = Ring(window);
        EXPECT_NEAR(Top(ring), c.top, 1e-3f) << c.style;
        EXPECT_NEAR(RangeOf(ring, &Vector3::x).low, 40.0f, 1e-3f) << c.style;
        EXPECT_NEAR(RangeOf(ring, &Vector3::y).high, -24.0f, 1e-3f) << c.style << " stands on the sill";
        // Wall 6 thick: 2.0 beyond both faces.
        const auto all = Points(frame);
        EXPECT_NEAR(RangeOf(all, &Vector3::z).low, -5.0f, 1e-4f) << c.style;
        EXPECT_NEAR(RangeOf(all, &Vector3::z).high, 5.0f, 1e-4f) << c.style;
        EXPECT_EQ(frame->firstPoint->leftTextureID, 17);
        EXPECT_EQ(frame->firstPoint->rightColor, window->penColor);
        EXPECT_EQ(frame->firstPoint->rightTextureScale.x, 50);
    }
}

TEST_F(ShapedWindowsTest, CircleStartsAndEndsAtTheBottom)
{
    // The last of the 37 points repeats the first, leaving 36 edges. Both lie at the middle of the
    // window, x 60, on the sill.
    const auto ring = Ring(Window(kCircleWindowStyle, 40, 50));
    ASSERT_EQ(ring.size(), 37u);
    EXPECT_NEAR(ring.front().x, 60.0f, 1e-4f);
    EXPECT_NEAR(ring.front().y, -24.0f, 1e-4f);
    EXPECT_NEAR(ring.back().x, ring.front().x, 1e-4f);
    EXPECT_NEAR(ring.back().y, ring.front().y, 1e-4f);
}

TEST_F(ShapedWindowsTest, WidthZeroAndLowWindowsGetTheirSmallestMeasures)
{
    // Zero width would collapse these shapes, and a low height would turn the part under the arc
    // or slope negative. The quarter arch shows the rule: 30 - 40 is below zero, so its base
    // becomes 1.0 and the top 1 + 40 = 41.
    struct Case {
        int16_t style;
        float width;
        float height;
        float top;
    };
    const Case cases[] = {
        {kCircleWindowStyle, 0, 50, 2},                // radius 1.0
        {kFirstArchedWindowStyle, 0, 50, 1},           // radius 1.0
        {kOctagonWindowStyle, 0, 50, 1},               // cut 1.0 at (1, 0) and (0, 1)
        {kFirstQtrArchedWindowStyle, 40, 30, 41},      // lower than its width: base 1.0
        {kPentagonWindowStyle, 40, 10, 21},            // raised to w/2 + 1.0
        {kFirstPentagonWindowStyle, 40, 90, 20},       // the triangle ignores the height
        {kFirstTriangleCornerWindowStyle, 40, 30, 41}, // raised to w + 1.0
        {kFirstChipCornerWindowStyle, 40, 10, 21},     // raised to the chip + 1.0
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Top(Ring(Window(c.style, c.width, c.height))), c.top, 1e-3f) << c.style;
    // The parallelogram's slant of 1.0 makes its top start a unit in.
    const auto slanted = Ring(Window(kFirstParallelogramWindowStyle, 0, 50));
    // At zero width both ends of the window are at x 40. The top start moves in by 1.0 to 41 and
    // the bottom end moves back by 1.0 to 39, so the four corners do not fall together.
    ASSERT_EQ(slanted.size(), 4u);
    EXPECT_NEAR(slanted[1].x, 41.0f, 1e-4f);
    EXPECT_NEAR(slanted[3].x, 39.0f, 1e-4f);
}

TEST_F(ShapedWindowsTest, FlipMovesTheTallSideOfDirectedShapesOnly)
{
    // The second vertex stands on the start side: the cut, the chip, the foot
    // of the arc, the slant.
    for (const int16_t style : {kFirstTriangleCornerWindowStyle, kFirstChipCornerWindowStyle,
                                kFirstQtrArchedWindowStyle, kFirstParallelogramWindowStyle}) {
        const auto clear = Ring(Window(style, 40, 50, 0));
        const auto flipped = Ring(Window(style, 40, 50, 1));
        ASSERT_EQ(clear.size(), flipped.size());
        ASSERT_GE(clear.size(), 2u);
        EXPECT_LT(clear[1].x, 60.0f) << style;
        // Mirrored about the window's middle at x 60, so a vertex at x 40 has to land at 120 - 40
        // = 80 while its height stays.
        EXPECT_NEAR(flipped[1].x, 120.0f - clear[1].x, 1e-3f) << style;
        EXPECT_NEAR(flipped[1].y, clear[1].y, 1e-3f) << style;
    }
    // Compared point by point and exactly. Mirroring a symmetric outline would give the same shape
    // but swap its points, so equality means the flip is not applied to these styles at all.
    for (const int16_t style : {kCircleWindowStyle, kOctagonWindowStyle, kPentagonWindowStyle}) {
        const auto clear = Ring(Window(style, 40, 50, 0));
        const auto flipped = Ring(Window(style, 40, 50, 1));
        ASSERT_EQ(clear.size(), flipped.size());
        for (size_t i = 0; i < clear.size(); ++i) {
            EXPECT_EQ(clear[i].x, flipped[i].x) << style;
            EXPECT_EQ(clear[i].z, flipped[i].z) << style;
        }
    }
}

TEST_F(ShapedWindowsTest, VerticalFlipTurnsShapedFramesButNotOctagonsOrCircles)
{
    for (const int16_t style : {kFirstTriangleCornerWindowStyle, kOctagonWindowStyle}) {
        // Made directly, not through the Window helper, because swingCode must be in the record
        // before the frame is built. For a window, the value 1 asks for the vertical flip.
        Objex* window = MakeOpening(wall, kWindowObj, style, 60, 40, 50, 20);
        Record(window)->swingCode = 1;
        BuildAttachmentFrame(window);
        const auto ring = Ring(window);
        ASSERT_EQ(ring.size(), style == kOctagonWindowStyle ? 10u : 4u);
        // The triangle corner's first point is its bottom at the start; upside
        // down it is at the top. The octagon keeps its bottom.
        const float expected = style == kOctagonWindowStyle ? -24.0f : -74.0f;
        EXPECT_NEAR(ring[0].y, expected, 1e-3f) << style;
    }
}

TEST_F(ShapedWindowsTest, RebuildLeavesOneFrameAndOtherStylesChangeNothing)
{
    Objex* window = MakeOpening(wall, kWindowObj, kOctagonWindowStyle, 60, 40, 50);
    // A piece of another type put on the list by hand. It has to be gone after the build, which
    // shows that the whole piece list is replaced and not just an earlier frame.
    Objex* marker = CreateStandardPiece(window, kOpeningPiece18Obj, 1);
    AppendPiecePoint(marker, 1, 2, 3);
    AppendPiece(Record(window), marker);
    BuildAttachmentFrame(window);
    BuildAttachmentFrame(window);
    ASSERT_EQ(Pieces(window).size(), 1u);
    EXPECT_NE(Pieces(window)[0], marker);

    // A builder asked for a style it does not serve leaves the frame it had.
    Objex* frame = Pieces(window)[0];
    // Both calls name a style of another builder. The result is 0 and the list stays as it was, so
    // a builder has to check the style before it removes the old frame.
    EXPECT_EQ(BuildArchedWindowFrame(window, kFirstQtrArchedWindowStyle), 0);
    EXPECT_EQ(BuildChipCornerWindowFrame(window, kFirstArchedWindowStyle), 0);
    ASSERT_EQ(Pieces(window).size(), 1u);
    EXPECT_EQ(Pieces(window)[0], frame);
}

}  // namespace
