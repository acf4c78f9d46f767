// What the plan dimensions and where: chained wall dimensions with their
// callouts, the switches of a wall segment, outline dimensions by kind, the
// dimension objects, the dimensions shown while an opening is placed, and
// the dimensions of a clicked wall segment.

#include "engine/model/selection.h"
#include "engine/model/tracking_hooks.h"
#include "engine/plan/dimension_objects.h"
#include "engine/plan/drawing_modes.h"
#include "engine/plan/plan_drawing.h"
#include "engine/plan/plan_hooks.h"
#include "engine/plan/plan_symbols.h"
#include "engine/plan/wall_segment_selection.h"
#include "tests/engine/plan/wall_fixture.h"
#include "tools/exdraft/replacements.h"
#include "tools/solidane/replacements.h"

#include <algorithm>
#include <cmath>

namespace {

// The fixture reads back what the drawing calls leave in recorders: texts in the texts list,
// painted lines in the device, overlay segments in the engine. These recorders and the settings
// outlive a single drawing, so a test that draws more than once clears them or drops its object
// between rounds, or an earlier round's output would be counted again.
class DimensionObjectsTest : public WallFixture {
protected:
    // Unlinking comes first and hands the object back for deletion, so the drawing does not keep a
    // pointer to a deleted object.
    static void Drop(Objex* object) { DeleteObj(UnlinkObject(object)); }
    // Draws a wall as the plan view does: its figure, then its openings.
    void DrawWall(Objex* wall)
    {
        Draw2DWall(static_cast<Objex*>(wall->typeData), wall);
        FlushPlanLines();
    }
    // How far from the wall line (z = 0) texts stand; negative above it.
    static std::vector<double> Heights(const std::vector<DrawnText>& found)
    {
        // Keeps the order in which the texts were recorded, so index i here and in Words means the
        // same text when both get the same list.
        std::vector<double> heights;
        for (const DrawnText& t : found)
            heights.push_back(t.rect.center().y());
        return heights;
    }
    static std::vector<std::string> Words(const std::vector<DrawnText>& found)
    {
        std::vector<std::string> words;
        for (const DrawnText& t : found)
            words.push_back(t.text);
        return words;
    }
};

TEST_F(DimensionObjectsTest, WallSegmentsChainTheirOpenings)
{
    // Openings at 60 and 150 on a segment 240 long, 8 thick: the chain stands
    // 8 - 4 + 5 out, the overall dimension 20 further.
    const struct {
        // The expected lengths run from the segment's start to its end. One opening at 60 splits
        // 240 into 60 and 180 with no overall dimension; two give 60, 150 - 60 = 90, 240 - 150 =
        // 90, and then the overall 240. The last row adds its openings as 150, 60, so the chain
        // has to order them by position and not by creation.
        std::vector<float> openings;
        std::vector<std::string> lengths;
        size_t callouts;
    } cases[] = {
        {{}, {Readout(240)}, 0},
        {{60}, {Readout(60), Readout(180)}, 1},
        {{150, 60}, {Readout(60), Readout(90), Readout(90), Readout(240)}, 2},
    };
    for (const auto& c : cases) {
        texts->texts.clear();
        Objex* wall = Wall({At(0, 0), At(240, 0)});
        for (float at : c.openings)
            Opening(wall, kWindowObj, kRectangularWindowStyle, at, 30.0f);
        DrawWall(wall);
        const std::vector<DrawnText> lengths = Lengths();
        EXPECT_EQ(Words(lengths), c.lengths) << c.openings.size();
        EXPECT_EQ(Callouts().size(), c.callouts);
        // Only the row with two openings yields four lengths. Above the wall heights are negative,
        // so the overall dimension, being further out, has the smaller value and the difference is
        // +20.
        if (lengths.size() == 4) {
            const std::vector<double> heights = Heights(lengths);
            EXPECT_EQ(heights[0], heights[2]);
            EXPECT_EQ(heights[0] - heights[3], 20.0);
        }
        Drop(wall);
    }
}

TEST_F(DimensionObjectsTest, CrowdedCalloutsAlternateSides)
{
    // Doors 40 apart: the first callout on the side away from the dimensions
    // (below the wall), the second on their side, the third back below.
    Objex* wall = Wall({At(0, 0), At(300, 0)});
    // The gaps are 40, 40 and 100. The first three callouts are close enough to alternate, while
    // the last has room and returns to the usual side, the same one the third took. Plain
    // alternation would have put it above the wall instead.
    for (float at : {50.0f, 90.0f, 130.0f, 230.0f})
        Opening(wall, kDoorObj, kHingedDoorStyle, at, 30.0f);
    DrawWall(wall);
    const std::vector<double> heights = Heights(Callouts());
    ASSERT_EQ(heights.size(), 4u);
    EXPECT_GT(heights[0], 0.0);
    EXPECT_LT(heights[1], 0.0);
    EXPECT_GT(heights[2], 0.0);
    EXPECT_GT(heights[3], 0.0);  // 100 from the one before
    // Confirms that the lengths stand above the wall, which is what makes a positive callout
    // height the side away from them.
    EXPECT_LT(Heights(Lengths())[0], 0.0);
}

TEST_F(DimensionObjectsTest, SegmentFlagsHideDimensionsCalloutsOrBoth)
{
    // The opening at 60 gives two lengths and one callout when nothing is hidden. Each flag
    // removes its own kind and leaves the other, and the flip in the last row changes sides but no
    // counts.
    const struct {
        int32_t flags;
        int16_t flipped;
        size_t lengths;
        size_t callouts;
    } cases[] = {
        {0, 0, 2, 1},
        {kHideSegmentDimensions, 0, 0, 1},
        {kHideSegmentCallouts, 0, 2, 0},
        {kHideSegmentDimensions | kHideSegmentCallouts, 0, 0, 0},
        {0, 1, 2, 1},
    };
    for (const auto& c : cases) {
        texts->texts.clear();
        Objex* wall = Wall({At(0, 0), At(240, 0)});
        // The switches of a segment are kept on the point it starts from, so the first point
        // governs the stretch from 0 to 240.
        wall->firstPoint->segmentFlags = c.flags;
        wall->firstPoint->dimensionFlipped = c.flipped;
        Opening(wall, kWindowObj, kRectangularWindowStyle, 60.0f, 30.0f);
        DrawWall(wall);
        EXPECT_EQ(Lengths().size(), c.lengths) << c.flags;
        EXPECT_EQ(Callouts().size(), c.callouts) << c.flags;
        // The flip flag moves the dimensions below the wall and the callout above.
        if (c.lengths > 0) {
            // Comparing two truth values covers both directions at once: flipped rows need a
            // positive height and the others must not have one.
            EXPECT_EQ(Heights(Lengths())[0] > 0.0, c.flipped != 0);
        }
        if (c.callouts > 0) {
            EXPECT_EQ(Heights(Callouts())[0] < 0.0, c.flipped != 0);
        }
        Drop(wall);
    }
}

TEST_F(DimensionObjectsTest, DimensionMethodMovesTheEndsToTheFaces)
{
    // An L: the second segment turns toward +z, below the first one.
    Objex* wall = Wall({At(0, 0), At(100, 0), At(100, 100)});
    Poinz* a = wall->firstPoint;
    Poinz* b = a->next;
    const struct {
        int16_t method;
        int16_t flipped;
        // The expected far end on a wall 8 thick. Method 0 keeps the corner point at 100. Method 1
        // goes to a face of the crossing segment, half a thickness away: the dimension above the
        // wall lies outside the corner and reaches 100 + 4, the flipped one lies inside it and
        // stops at 100 - 4.
        float x2;
    } cases[] = {{0, 0, 100}, {1, 0, 104}, {1, 1, 96}};
    for (const auto& c : cases) {
        a->dimensionMethod = c.method;
        a->dimensionFlipped = c.flipped;
        float x1 = 0, z1 = 0, x2 = 0, z2 = 0;
        // The four coordinates are results, passed by address. Only the ends along the segment
        // move, so z2 has to stay on the wall line.
        AdjustWallDimensionForMethod(wall, a, b, &x1, &z1, &x2, &z2);
        EXPECT_FLOAT_EQ(x1, 0.0f) << c.method << c.flipped;  // no segment before
        EXPECT_NEAR(x2, c.x2, 1e-4) << c.method << c.flipped;
        EXPECT_NEAR(z2, 0.0f, 1e-4);
    }
    // A closed wall: the first point's neighbour before it is the last point.
    Objex* loop = Wall({At(0, 0), At(100, 0), At(100, 100), At(0, 100)}, 8.0f, true);
    loop->firstPoint->dimensionMethod = 1;
    float x1 = 0, z1 = 0, x2 = 0, z2 = 0;
    // Both neighbours cross the first segment at right angles here, so both ends move outward by
    // 4: 0 becomes -4 and 100 becomes 104. The open wall above kept x1 at 0 because nothing joins
    // its start.
    AdjustWallDimensionForMethod(loop, loop->firstPoint, loop->firstPoint->next, &x1, &z1, &x2, &z2);
    EXPECT_NEAR(x1, -4.0f, 1e-4);
    EXPECT_NEAR(x2, 104.0f, 1e-4);
}

TEST_F(DimensionObjectsTest, ExteriorWallOnTheFoundationPlanClearsItsFooting)
{
    // Draws one wall under the given plan bits and returns the height of its only length text. Any
    // other outcome, such as a chain of two lengths or a callout, returns 0.0, which no comparison
    // below accepts.
    const auto height = [&](int32_t plans, int32_t subtype, bool window) {
        texts->texts.clear();
        settings->visiblePlans = plans;
        Objex* wall = Wall({At(0, 0), At(240, 0)});
        wall->subtype = subtype;
        wall->param4 = 24.0f;  // the footing, world units
        if (window)
            Opening(wall, kWindowObj, kRectangularWindowStyle, 60.0f, 30.0f);
        DrawWall(wall);
        const std::vector<DrawnText> lengths = Lengths();
        Drop(wall);
        // The callouts can still be read after the wall is dropped, because they come from the
        // recorded texts and not from the wall.
        return lengths.size() == 1 && Callouts().empty() ? lengths[0].rect.center().y() : 0.0;
    };
    // The reference height on plan bit 2, without the exterior subtype. It must be negative, which
    // also rules out the 0.0 that stands for a failed drawing.
    const double plain = height(2, 0, false);
    ASSERT_LT(plain, 0.0);
    // One dimension, half the footing further out, and no chain.
    EXPECT_EQ(height(1, kExteriorWallSubtype, true), plain - 12.0);
    // The footing of 24 adds 24 / 2 = 12 outward, which is minus 12 above the wall. The window in
    // the call before this one makes no difference, while setting both plan bits, as in the call
    // after it, brings back the plain height.
    EXPECT_EQ(height(1, kExteriorWallSubtype, false), plain - 12.0);
    EXPECT_EQ(height(1 | 2, kExteriorWallSubtype, false), plain);
}

TEST_F(DimensionObjectsTest, WallOffsetsTakeTheThicknessInInchesInEveryUnit)
{
    // The reference wall takes the fixture's default thickness, and its text height is what the
    // millimetre wall has to reproduce although its stored thickness is 203.2.
    Objex* inches = Wall({At(0, 0), At(240, 0)});
    DrawWall(inches);
    const double inchHeight = Lengths().at(0).rect.center().y();
    Drop(inches);
    // 203.2 mm is 8 inches: the same offset, not one of 199 plan units.
    texts->texts.clear();
    settings->worldUnitCode = 5;
    Objex* millimetres = Wall({At(0, 0), At(240, 0)}, 203.2f);
    DrawWall(millimetres);
    ASSERT_EQ(Lengths().size(), 1u);
    // A tolerance of 1 absorbs rounding to whole view coordinates, yet is far too small to let an
    // offset computed from 203.2 pass.
    EXPECT_NEAR(Lengths()[0].rect.center().y(), inchHeight, 1.0);
}

TEST_F(DimensionObjectsTest, OutlinesAreDimensionedByKind)
{
    settings->viewOrientation = 2;
    // The option value 1 works in opposite directions: floors, floor cutouts and decks need it to
    // show a dimension, while a detail shape loses its dimension with it. An empty suffix still
    // expects the bare length; only a null one expects no text. Kind 6 turns a fence's text into a
    // gate's, and the segment flag of a deck chooses between rail and open.
    const struct {
        int16_t type;
        int32_t option;
        int16_t kind;
        int32_t segmentFlags;
        const char* suffix;  // null: no dimension
    } cases[] = {
        {kFloorObj, 1, 0, 0, ""},           {kFloorObj, 0, 0, 0, nullptr},
        {kFloorCutoutObj, 1, 0, 0, ""},     {kDetailShapeObj, 0, 0, 0, ""},
        {kDetailShapeObj, 1, 0, 0, nullptr}, {kGroundFillObj, 0, 0, 0, ""},
        {kPhotoObj, 0, 0, 0, ""},           {kPropertyLineObj, 0, 0, 0, " P.L."},
        {kFenceObj, 0, 0, 0, " Fence"},     {kFenceObj, 0, 6, 0, " Gate"},
        {kRailingObj, 0, 0, 0, " Rail"},    {kDeckObj, 1, 0, 1, " (Rail)"},
        {kDeckObj, 1, 0, 0, " (Open)"},     {kDeckObj, 0, 0, 0, nullptr},
    };
    for (const auto& c : cases) {
        texts->texts.clear();
        Objex* object = OnLayer(c.type, {At(0, 0), At(100, 0)});
        object->optionFlags = c.option;
        object->firstPoint->kind = c.kind;
        object->firstPoint->segmentFlags = c.segmentFlags;
        DrawObjectPerimeter(object);
        if (!c.suffix) {
            EXPECT_TRUE(texts->texts.empty()) << c.type << " " << c.option;
        } else {
            ASSERT_EQ(texts->texts.size(), 1u) << c.type;
            EXPECT_EQ(texts->texts[0].text, Readout(100) + c.suffix) << c.type;
            // Only the text, 15 from the segment (-15 shows at -14: view
            // coordinates round half up).
            EXPECT_NEAR(std::abs(texts->texts[0].rect.center().y()), 15.0, 1.0) << c.type;
        }
        // The same object is drawn again with automatic dimensions off, which must silence every
        // kind in the table. The setting goes back to 1 afterwards, or the next round would draw
        // nothing.
        settings->showDimensions = 0;
        texts->texts.clear();
        DrawObjectPerimeter(object);
        EXPECT_TRUE(texts->texts.empty()) << c.type;
        settings->showDimensions = 1;
        Drop(object);
    }

    // A curved segment of a floor has none.
    texts->texts.clear();
    // The non-zero third triple of the first point is what bends this segment; with the option
    // set, a straight floor segment would be dimensioned as in the first row of the table.
    Objex* curved = OnLayer(kFloorObj, {PointSpec{{0, 0, 0}, {}, {10, 0, 10}}, At(100, 0)});
    curved->optionFlags = 1;
    DrawObjectPerimeter(curved);
    EXPECT_TRUE(texts->texts.empty());

    // A property line shows its lengths on the side away from a floor of the
    // same winding.
    const auto square = {At(0, 0), At(100, 0), At(100, 100), At(0, 100)};
    // Both outlines use the same points in the same order, so a difference in side can only come
    // from the object's type.
    Objex* floor = OnLayer(kFloorObj, square, true);
    floor->optionFlags = 1;
    Objex* lot = OnLayer(kPropertyLineObj, square, true);
    texts->texts.clear();
    DrawObjectPerimeter(floor);
    DrawObjectPerimeter(lot);
    // Four texts for each closed square, in drawing order: the floor's are 0 to 3 and the lot's 4
    // to 7. Indices 0 and 4 are therefore the same first segment, and their heights must mirror
    // each other around z = 0. Drawing the lot first would swap the two groups.
    ASSERT_EQ(texts->texts.size(), 8u);
    EXPECT_NEAR(texts->texts[0].rect.center().y(), -texts->texts[4].rect.center().y(), 1.0);
}

TEST_F(DimensionObjectsTest, RoofPanelsDimensionEverySegmentButTheHiddenOnes)
{
    settings->viewOrientation = 2;
    Objex* panel = OnLayer(kRoofPanelObj, {At(0, 0), At(100, 0), At(100, 50), At(0, 50)}, true);
    texts->texts.clear();
    Draw2DRoofPanel(panel);
    // Four points give four texts because the panel is closed: the segment from (0, 50) back to
    // (0, 0) is dimensioned too.
    ASSERT_EQ(texts->texts.size(), 4u);
    EXPECT_EQ(texts->texts[0].text, Readout(100));
    EXPECT_EQ(texts->texts[1].text, Readout(50));

    // The closing segment hides its dimension through its first point.
    LastPoint(panel)->segmentFlags = kHideSegmentDimensions;
    texts->texts.clear();
    Draw2DRoofPanel(panel);
    EXPECT_EQ(texts->texts.size(), 3u);
    // There is no expectation here; the test only requires that a null panel is tolerated.
    Draw2DRoofPanel(nullptr);
}

TEST_F(DimensionObjectsTest, DimensionObjectsShowWithAutomaticDimensionsOff)
{
    // This switch governs the automatic dimensions only. Objects placed as dimensions must draw
    // regardless, and the cases below rely on that.
    settings->showDimensions = 0;
    const struct {
        int16_t type;
        // Each case measures 120 along x. The two-point objects measure between their points; the
        // four-point one has its measured points at z = 100 and its dimension line between the
        // middle points at z = 80.
        std::vector<PointSpec> points;
    } cases[] = {
        {kPerimeterDimensionObj, {At(0, 0), At(120, 0)}},
        {kDiameterDimensionObj, {At(0, 50), At(120, 50)}},
        {kDimensionObj, {At(0, 50), At(120, 50)}},
        {kLengthDimensionObj, {At(0, 100), At(0, 80), At(120, 80), At(120, 100)}},
    };
    for (const auto& c : cases) {
        texts->texts.clear();
        device.Clear();
        Objex* object = OnLayer(c.type, {});
        for (const PointSpec& p : c.points)
            AppendPointToObject(CreatePointAt(p.position.x, 0, p.position.z, nullptr), object);
        DrawObject(object, nullptr, kDrawAll, nullptr);
        ASSERT_EQ(texts->texts.size(), 1u) << c.type;
        EXPECT_EQ(texts->texts[0].text, Readout(120)) << c.type;
        // Too few points: nothing.
        Poinz* first = object->firstPoint;
        // Taking away the first point leaves one point or three, each below what its type needs.
        // It is unlinked before it is disposed of, so the object never refers to a freed point
        // when it is drawn again.
        UnlinkPoint(object, first);
        DisposePoint(first);
        texts->texts.clear();
        DrawObject(object, nullptr, kDrawAll, nullptr);
        EXPECT_TRUE(texts->texts.empty()) << c.type;
    }
    // The perimeter dimension's joints stop 10 short of the measured points.
    device.Clear();
    Objex* offset = OnLayer(kOffsetDimensionZObj, {At(0, 100), At(0, 80), At(120, 80), At(120, 100)});
    DrawObject(offset, nullptr, kDrawAll, nullptr);
    const std::vector<QLineF> lines = DrawnLines();
    // The measured point is at z = 100 and the dimension line at z = 80, so a gap of 10 leaves a
    // joint from 90 to 80. Line equality compares the ends in order, so a joint drawn from the
    // line outward would not match.
    EXPECT_NE(std::find(lines.begin(), lines.end(), QLineF(0, 90, 0, 80)), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), QLineF(120, 90, 120, 80)), lines.end());
}

TEST_F(DimensionObjectsTest, LeaderHasItsLinesAndASolidArrowAtTheStart)
{
    settings->dimensionArrowStyle = 5093;
    Objex* leader = OnLayer(kLeaderObj, {At(10, 10), At(60, 10), At(60, 40)});
    DrawObject(leader, nullptr, kDrawAll, nullptr);
    const std::vector<QLineF> lines = DrawnLines();
    // Three points make two lines. The arrow must not add to this count: it is looked for below
    // among the filled shapes, where a path or a polygon will do.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], QLineF(10, 10, 60, 10));
    // The arrow is solid whatever the document's end mark.
    bool arrow = false;
    for (const PaintRecord& r : device.records())
        arrow = arrow || ((r.kind == PaintRecord::Kind::kPath || r.kind == PaintRecord::Kind::kPolygon) &&
                          r.brush.style() == Qt::SolidPattern);
    EXPECT_TRUE(arrow);
}

TEST_F(DimensionObjectsTest, WallDimensionComponentMeasuresAcross)
{
    settings->showDimensions = 0;
    Objex* wall = Wall({At(0, 0), At(240, 0)});
    Objex* dimension = Opening(wall, kComponentObj, 0, 100.0f, 0.0f);
    dimension->subtype = kWallDimensionComponent;
    // A wall dimension component has no length field of its own in use here: the opening record's
    // height holds the length, so 90 is what the text must read.
    Record(dimension)->height = 90.0f;  // its length
    DrawObject(dimension, nullptr, kDrawAll, nullptr);
    ASSERT_EQ(texts->texts.size(), 1u);
    EXPECT_EQ(texts->texts[0].text, Readout(90));
    // Measured from the face: half the wall less.
    texts->texts.clear();
    dimension->firstPoint->dimensionMethod = 1;
    DrawObject(dimension, nullptr, kDrawAll, nullptr);
    // The wall is 8 thick, so starting from its face instead of its centre line takes off 4: 90 -
    // 4 = 86.
    EXPECT_EQ(texts->texts.at(0).text, Readout(86));
    // Not on a wall: nothing.
    texts->texts.clear();
    // The record's end point ties the component to its wall. Without it there is nothing to
    // measure from, and drawing must cope with the null.
    Record(dimension)->endPoint = nullptr;
    DrawObject(dimension, nullptr, kDrawAll, nullptr);
    EXPECT_TRUE(texts->texts.empty());
}

TEST_F(DimensionObjectsTest, PlacementDimensionsStandOutByTheirNeighbours)
{
    // How far the overlay's extension lines reach: the offset + 22 (less one
    // above the wall, where view coordinates round toward it).
    const auto reach = [&](int others, bool moving) {
        // Earlier overlay segments have to go first, since the maximum below runs over everything
        // still active.
        engine->removePointsFromAllPaths();
        Objex* wall = Wall({At(0, 0), At(400, 0)});
        for (int i = 0; i < others; ++i)
            Opening(wall, kWindowObj, kRectangularWindowStyle, 50.0f + 200.0f * i, 30.0f);
        Objex* placed = moving ? Opening(wall, kDoorObj, kHingedDoorStyle, 120.0f, 30.0f) : nullptr;
        DimensionWallSegmentToPoint(wall, wall->firstPoint, wall->firstPoint->next, 120.0f, 0.0f, placed);
        double far = 0.0;
        for (const QLineF& line : ActiveSegments(*engine))
            far = std::max({far, std::abs(line.y1()), std::abs(line.y2())});
        Drop(wall);
        return far;
    };
    // Counting the openings on the wall, the moving one included, the five calls have 0, 1, 1, 2
    // and 2. Up to one, the offset is 46 - 22 = 24; from two on it is 66 - 22 = 44. The extra 20
    // equals the distance between a chain and its overall dimension.
    EXPECT_EQ(reach(0, false), 46.0);
    EXPECT_EQ(reach(0, true), 46.0);
    EXPECT_EQ(reach(1, false), 46.0);
    EXPECT_EQ(reach(1, true), 66.0);
    EXPECT_EQ(reach(2, false), 66.0);
}

TEST_F(DimensionObjectsTest, APerimeterSegmentChainsTheChildrenAnchoredAtItsStart)
{
    // The chain 5 off the segment whatever the object, the overall 20 further.
    const struct {
        // The lengths follow the same rules as for a drawn wall. The last row turns automatic
        // dimensions off: the lengths disappear, but both callouts stay.
        std::vector<float> openings;
        bool automatic;
        std::vector<std::string> lengths;
        size_t callouts;
    } cases[] = {
        {{}, true, {Readout(240)}, 0},
        {{60}, true, {Readout(60), Readout(180)}, 1},
        {{150, 60}, true, {Readout(60), Readout(90), Readout(90), Readout(240)}, 2},
        {{150, 60}, false, {}, 2},
    };
    for (const auto& c : cases) {
        texts->texts.clear();
        settings->showDimensions = c.automatic ? 1 : 0;
        Objex* wall = Wall({At(0, 0), At(240, 0)});
        for (float at : c.openings)
            Opening(wall, kWindowObj, kRectangularWindowStyle, at, 30.0f);
        DimensionPerimeterSegment(wall, wall->firstPoint, wall->firstPoint->next, 1);
        // DimensionPerimeterSegment is called directly and not through DrawWall, so the test has
        // to flush the plan lines itself before reading the results.
        FlushPlanLines();
        const std::vector<DrawnText> lengths = Lengths();
        EXPECT_EQ(Words(lengths), c.lengths) << c.openings.size();
        EXPECT_EQ(Callouts().size(), c.callouts);
        if (lengths.size() == 4) {
            const std::vector<double> heights = Heights(lengths);
            EXPECT_EQ(heights[0], heights[2]);
            EXPECT_EQ(heights[0] - heights[3], 20.0);
        }
        Drop(wall);
    }
}

TEST_F(DimensionObjectsTest, ASelectionDimensionMeasuresEverySegmentLive)
{
    for (const bool closed : {false, true}) {
        // Empties the paths left by the open round, which could otherwise satisfy the check on
        // path 0 for the closed one.
        engine->removePointsFromAllPaths();
        Objex* wall = Wall({At(0, 0), At(240, 0), At(240, 120)});
        wall->closed = closed ? 1 : 0;
        DrawSelectionDimension(wall);
        // Three points span two segments when open. Closing adds the one from (240, 120) back to
        // (0, 0), and each segment has its own live entry.
        EXPECT_EQ(engine->dynamicDimArray().size(), closed ? 3u : 2u);
        EXPECT_FALSE(engine->isPathEmpty(0));
        Drop(wall);
    }
}

// ---- the dimensions of a clicked wall segment ----

// Another wall 120 above the clicked one (toward -z), none below.
float WallAbove(float startX, float startZ, float* endX, float* endZ, Layer*, Poinz*, Poinz*)
{
    // A probe that does not head toward -z finds nothing: it returns 0 and leaves the end as it
    // was. A probe heading up ends exactly 120 from its start, whatever length was asked for.
    if (*endZ >= startZ)
        return 0.0f;
    *endX = startX;
    *endZ = startZ - 120.0f;
    return 8.0f;
}

// Maps view coordinates to the plan one to one, so a click at POINT{50, 7} lands at x = 50, z = 7,
// and the expected positions can be read straight from the click.
bool ClickAtItself(int32_t h, int32_t v, float* x, float* y, float* z, const ClickInfo*)
{
    *x = static_cast<float>(h);
    *y = 0.0f;
    *z = static_cast<float>(v);
    return true;
}

// Adds a wall with both points selected and fixed answers for the two hooks a click depends on, so
// the measured distance does not depend on other walls.
class WallSegmentSelectionTest : public DimensionObjectsTest {
protected:
    void SetUp() override
    {
        DimensionObjectsTest::SetUp();
        InstallPlanViewHooks();
        // The two replacements must follow InstallPlanViewHooks, or the installed hooks would take
        // their place.
        gTrackingHooks.LimitWallDimension = &WallAbove;
        gTrackingHooks.EvaluatePoint = &ClickAtItself;
        wall = Wall({At(0, 0, 1), At(240, 0, 1)});
        // With automatic dimensions off, a recorded text can only come from the selection's own
        // dimension.
        settings->showDimensions = 0;
    }
    Objex* wall = nullptr;
};

TEST_F(WallSegmentSelectionTest, ClickedSegmentShowsOneRedDimensionOnce)
{
    // The click is kept at x = 50, but the measurement starts on the wall line and not at the
    // click's z of 7: the end is 0 - 120 = -120. A coordinate of -32000 marks a side with nothing
    // kept.
    DrawDimensionWallSegmentSelection(wall, wall->firstPoint, wall->firstPoint->next, POINT{50, 7});
    EXPECT_EQ(gSelectedWallSegmentStartPtSideA.floatH, 50.0f);
    EXPECT_EQ(gSelectedWallSegmentEndPtSideA.floatV, -120.0f);
    EXPECT_EQ(gSelectedWallSegmentStartPtSideB.floatH, -32000.0f);  // nothing below

    ApplePortDrawDimensionWallSegmentSelection();
    ASSERT_EQ(texts->texts.size(), 1u);
    EXPECT_EQ(texts->texts[0].text, Readout(120));
    EXPECT_EQ(texts->texts[0].color.red, 65535);
    EXPECT_EQ(gSelectionState, 0);
    EXPECT_EQ(gSelectedWallSegmentStartPtSideA.floatH, -32000.0f);
    // The first drawing used up the kept dimension and reset it to -32000, so a second call must
    // not add another text.
    ApplePortDrawDimensionWallSegmentSelection();
    EXPECT_EQ(texts->texts.size(), 1u);

    // Only for a segment whose two points are selected.
    wall->firstPoint->selected = 0;
    DrawDimensionWallSegmentSelection(wall, wall->firstPoint, wall->firstPoint->next, POINT{50, 7});
    EXPECT_EQ(gSelectedWallSegmentStartPtSideA.floatH, -32000.0f);
}

TEST_F(WallSegmentSelectionTest, SelectingAPointForgetsTheKeptDimensions)
{
    DrawDimensionWallSegmentSelection(wall, wall->firstPoint, wall->firstPoint->next, POINT{50, 0});
    // Makes sure a dimension was kept at all; otherwise the resets checked after SelectPoint would
    // pass without proving anything.
    ASSERT_EQ(gSelectedWallSegmentStartPtSideA.floatH, 50.0f);
    SelectPoint(wall->firstPoint, kSelect, 0);
    EXPECT_EQ(gSelectedWallSegmentStartPtSideA.floatH, -32000.0f);
    EXPECT_EQ(gSelectedWallSegmentEndPtSideA.floatV, -32000.0f);
    // Sent to the overlay, not drawn on the plan.
    EXPECT_FALSE(ActiveSegments(*engine).empty());
    EXPECT_TRUE(texts->texts.empty());
    EXPECT_EQ(gSelectionState, 0);
    // The recording shell saw no call, and the hook differs from the recording one, so the reset
    // above was done by the installed hook and not by a test recorder.
    EXPECT_EQ(planShell.CountCalls("ClearDimensionWallSegmentSelection"), 0);
    EXPECT_NE(gTrackingHooks.ClearDimensionWallSegmentSelection,
              kRecordingTrackingHooks.ClearDimensionWallSegmentSelection);
}

}  // namespace

namespace {

TEST_F(DimensionObjectsTest, ToolsFillWallsTheirOwnWay)
{
    // Keeps dimension lines and texts out of the picture, so the sampled pixel shows the wall's
    // figure alone.
    settings->showDimensions = 0;
    Objex* wall = Wall({At(0, 100), At(300, 100)}, 12.0f);
    const struct {
        void (*fill)(Objex*, Objex*);
        QRgb want;
    } cases[] = {
        {&HostFillWallFigure, PlanColorFromRGB(settings->floorPlanColor).rgb()},
        {&FillWallFigureInBlack, qRgb(0, 0, 0)},
        {&LeaveWallFigureUnfilled, qRgb(255, 255, 255)},
    };
    for (const auto& c : cases) {
        // Swaps the fill function for this round only; the replacement ends with the scope, before
        // the next tool is put in.
        ScopedReplacement<void(Objex*, Objex*)> tool(FillWallFigure, c.fill);
        const QImage image = Picture(QSize(400, 300), [&] { view->draw3DWithFlags(&view->bounds(), 1); });
        // The wall runs along z = 100 and is 12 thick, covering 94 to 106, so the pixel at (150,
        // 100) is in the middle of the figure and clear of its outline. White is the picture's
        // untouched background.
        EXPECT_EQ(image.pixel(150, 100), c.want);
    }
    // A wall off the visible plans keeps its figure unfilled.
    settings->visiblePlans = 128;
    const QImage image = Picture(QSize(400, 300), [&] { DrawWall(wall); });
    EXPECT_EQ(image.pixel(150, 100), qRgb(255, 255, 255));
}

}  // namespace
