/*
 * Checks how a mouse position or a marquee rectangle finds points, segments, fills, boxes and
 * corner handles of plan objects. A click starts as a ClickInfo that holds the mouse point;
 * SelectFromAllLayers or one of the narrower searches fills in the object, point and segment it
 * met, and the test reads them back. Tests that call SearchPoint, SearchSplinesInObject or
 * SelectFromObject directly leave the walk over the layers out. Results also depend on shared
 * state that tests set before they search: settings->pickTolerance, gSelectIndex and gCurTool. The
 * marquee tests read the selected flags of points and objects instead of a ClickInfo.
 */
#include "engine/model/hit_testing.h"
#include "engine/model/selection.h"
#include "tests/engine/model/edit_fixture.h"

#include <QPainterPath>

namespace {

class HitTestingTest : public EditTest {
protected:
    static ClickInfo MouseAt(int32_t h, int32_t v)
    {
        // A new record for each search keeps what one click found out of the next.
        ClickInfo click;
        click.mousePoint = {h, v};
        return click;
    }

    // Searches every layer as a click in the plan does.
    ClickInfo Click(int32_t h, int32_t v, bool selectedOnly = false)
    {
        ClickInfo click = MouseAt(h, v);
        // The null type list with count 0 puts no limit on the kinds that may be hit. The result
        // code is stored in the record so that tests can check it together with the other fields.
        click.hit = static_cast<uint8_t>(SelectFromAllLayers(doc->itsLayers, &click, selectedOnly, nullptr, 0));
        return click;
    }

    // A horizontal line in the view from (x1, y) to (x2, y).
    Objex* HLine(float x1, float x2, float y, Layer* layer = nullptr)
    {
        return Make(kLineObj, {{x1, y, 0}, {x2, y, 0}}, false, layer);
    }
};

struct MouseCase {
    int32_t h, v;
    bool hit;
};

class PointToleranceTest : public HitTestingTest, public ::testing::WithParamInterface<MouseCase> {};

TEST_P(PointToleranceTest, APointIsHitWithinTheToleranceBox)
{
    const MouseCase& c = GetParam();
    // The point belongs to no object, so the test has to dispose of it itself.
    Poinz* point = CreatePointAt(100, 100, 0, nullptr);
    ClickInfo click = MouseAt(c.h, c.v);
    EXPECT_EQ(SearchPoint(point, &click, 0, 0), c.hit);
    DisposePoint(point);
}

// The box is half open: with a tolerance of 5 around 100 it takes 95 to 104, so 95 hits while 105
// misses. The test does not set the tolerance and relies on the settings already holding 5.
INSTANTIATE_TEST_SUITE_P(Tolerance5, PointToleranceTest,
                         ::testing::Values(MouseCase{95, 95, true}, MouseCase{104, 104, true},
                                           MouseCase{100, 100, true}, MouseCase{105, 100, false},
                                           MouseCase{100, 105, false}, MouseCase{94, 100, false}));

// Tolerances 0, 1 and 2 must give the same answers. The point at 100 is hit from 98 (100 - 2) and
// missed from 97.
TEST_F(HitTestingTest, SmallTolerancesCountAsTwo)
{
    Poinz* point = CreatePointAt(100, 100, 0, nullptr);
    Objex* line = HLine(0, 200, 50);
    for (int16_t tolerance : {0, 1, 2}) {
        settings->pickTolerance = tolerance;
        ClickInfo near = MouseAt(98, 101);
        ClickInfo far = MouseAt(97, 100);
        EXPECT_TRUE(SearchPoint(point, &near, 0, 0)) << tolerance;
        EXPECT_FALSE(SearchPoint(point, &far, 0, 0)) << tolerance;
        ClickInfo onLine = MouseAt(100, 50);
        // At these tolerances a segment reaches less far than a point: one pixel off the line
        // already misses, while the point is still hit from two pixels away.
        ClickInfo offLine = MouseAt(100, 51);
        EXPECT_TRUE(SearchObjectSpline(line->firstPoint, line->firstPoint->next, &onLine, 0, 0));
        EXPECT_FALSE(SearchObjectSpline(line->firstPoint, line->firstPoint->next, &offLine, 0, 0));
    }
    // Insets shrink the box; negative ones grow it.
    settings->pickTolerance = 5;
    // An inset of 2 leaves 5 - 2 = 3, so the box begins at 97 and 96 misses. An inset of -2 gives
    // 7, so the box begins at 93 and 93 hits.
    ClickInfo edge = MouseAt(96, 100);
    EXPECT_FALSE(SearchPoint(point, &edge, 2, 0));
    ClickInfo outside = MouseAt(93, 100);
    EXPECT_TRUE(SearchPoint(point, &outside, -2, 0));
    DisposePoint(point);
}

TEST_F(HitTestingTest, Test3DHitUsesAFixedFivePixels)
{
    // A tolerance of 20 would take both positions. The mouse 4 pixels off hits and the one 5
    // pixels off misses, which shows that the setting is not used here.
    settings->pickTolerance = 20;
    ClickInfo inside = MouseAt(14, 16);
    ClickInfo outside = MouseAt(15, 16);
    EXPECT_TRUE(Test3DHit(10, 12, 0, &inside));
    EXPECT_FALSE(Test3DHit(10, 12, 0, &outside));
}

TEST_F(HitTestingTest, ASegmentHitRecordsTheSamplesAroundTheMouse)
{
    Objex* line = HLine(0, 200, 100);
    // The mouse is two pixels off the line and far from both ends, so this can only be a segment
    // hit.
    const ClickInfo click = Click(100, 102);
    ASSERT_EQ(click.hit, 1);
    EXPECT_EQ(click.segmentHit, 1);
    EXPECT_EQ(click.pointHit, 0);
    EXPECT_EQ(click.hitObject, line);
    EXPECT_EQ(click.hitPoint, line->firstPoint);
    EXPECT_EQ(click.segmentEnd, line->firstPoint->next);
    EXPECT_LE(click.sampleBefore.floatH, 100.0f);
    // The mouse is exactly halfway along the line, where a sample may fall. The one unit of slack
    // admits a sample that rounding puts just short of 100.
    EXPECT_GE(click.sampleAt.floatH, 100.0f - 1.0f);
    EXPECT_NEAR(click.paramAt - click.paramBefore, 0.05f, 1e-6);  // 2 x splineSteps samples
    EXPECT_FLOAT_EQ(click.hitPosition.floatH, click.sampleAt.floatH);
    EXPECT_FLOAT_EQ(click.hitPosition.floatV, 100.0f);

    // One pixel from the end both the point and the segment are in reach. The point wins, and the
    // hit position moves from the mouse at 199 to the point at 200.
    const ClickInfo atEnd = Click(199, 99);
    EXPECT_EQ(atEnd.pointHit, 1);
    EXPECT_EQ(atEnd.hitPoint, line->firstPoint->next);
    EXPECT_FLOAT_EQ(atEnd.hitPosition.floatH, 200.0f);

    EXPECT_EQ(Click(100, 110).hit, 0);
}

TEST_F(HitTestingTest, AnUndetectableEndPointHidesTheWholeSegment)
{
    Objex* line = HLine(0, 200, 100);
    line->firstPoint->detectable = 0;
    // The line runs right under the mouse, but the undetectable point beside it does not let the
    // click fall back on the segment.
    EXPECT_EQ(Click(1, 100).hit, 0);
    EXPECT_EQ(Click(100, 100).hit, 1);  // away from the end: still a segment
    // With both end points undetectable the middle, which still answered above, is gone too.
    line->firstPoint->next->detectable = 0;
    EXPECT_EQ(Click(100, 100).hit, 0);
}

TEST_F(HitTestingTest, MembersOfToolGroupsAreHitOnTheirSegments)
{
    Objex* group = Make(kGroupObj, {});
    group->ownerToolID = 117;
    Objex* member = Child(group, kLineObj, {{0, 100, 0}, {200, 100, 0}});
    // The group has no points of its own, so its bounds have to be brought up to date after the
    // member is added and before the click.
    UpdateObjectBounds(group);
    // The mouse is right on the member's first point, which on a plain line would be a point hit.
    // Under a group with this ownerToolID it is reported as a segment, and the member, not the
    // group, is recorded.
    const ClickInfo click = Click(0, 100);
    ASSERT_EQ(click.hit, 1);
    EXPECT_EQ(click.pointHit, 0);
    EXPECT_EQ(click.segmentHit, 1);
    EXPECT_EQ(click.hitObject, member);
    EXPECT_EQ(click.segmentEnd, member->firstPoint->next);
}

TEST_F(HitTestingTest, AWidePenWidensEverySegmentByHalfItsWeight)
{
    // At this tolerance a thin line is hit only on itself, so the extra reach below comes from the
    // pen alone: 6 / 2 = 3, hence 103 hits and 104 misses.
    settings->pickTolerance = 2;
    Objex* line = HLine(0, 200, 100);
    ClickInfo on = MouseAt(100, 100);
    ClickInfo off = MouseAt(100, 101);
    EXPECT_EQ(SearchSplinesInObject(line, &on), 1);
    EXPECT_EQ(SearchSplinesInObject(line, &off), 0);
    line->penWidth = 6.0f;
    ClickInfo inside = MouseAt(100, 103);
    ClickInfo outside = MouseAt(100, 104);
    EXPECT_EQ(SearchSplinesInObject(line, &inside), 1);
    EXPECT_EQ(SearchSplinesInObject(line, &outside), 0);
}

TEST_F(HitTestingTest, ClosedAndRingedOutlinesAreSearchedOnEverySegment)
{
    Objex* square = Make(kClosedPolygonObj, {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}}, true);
    // This position lies on the edge from the last point back to the first, which exists only
    // because the outline is closed.
    ClickInfo closing = MouseAt(0, 50);
    ASSERT_EQ(SearchSplinesInObject(square, &closing), 1);
    EXPECT_EQ(closing.hitPoint, PointAt(square, 3));
    EXPECT_EQ(closing.segmentEnd, square->firstPoint);

    // Two rings of two points: lower ring at y 0, upper at y 100, linked.
    Objex* solid = Make(kSolidObj, {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {100, 100, 0}});
    solid->ringCount = 2;
    // With two points to a ring, a point links to the one two places on. The mouse lies between
    // points 1 and 3, which are not neighbours in the list.
    ClickInfo link = MouseAt(100, 50);
    ASSERT_EQ(SearchSplinesInObject(solid, &link), 1);
    EXPECT_EQ(link.hitPoint, PointAt(solid, 1));
    EXPECT_EQ(link.segmentEnd, PointAt(solid, 3));
    ClickInfo upper = MouseAt(50, 100);
    ASSERT_EQ(SearchSplinesInObject(solid, &upper), 1);
    EXPECT_EQ(upper.hitPoint, PointAt(solid, 2));
}

TEST_F(HitTestingTest, TheSelectIndexPicksTheObjectUnderneath)
{
    Objex* lower = HLine(0, 200, 100);
    Objex* upper = HLine(0, 200, 100);
    EXPECT_EQ(Click(100, 100).hitObject, upper);
    // Hits are counted from the top, and the object made last comes first, so 2 stands for the
    // earlier line. The record must then describe that line throughout, with nothing left from the
    // upper one.
    gSelectIndex = 2;
    const ClickInfo second = Click(100, 100);
    EXPECT_EQ(second.hitObject, lower);
    EXPECT_EQ(second.segmentEnd, lower->firstPoint->next);
    // Only two lines lie here. When the index runs past them the record must come back empty,
    // although hits were met on the way.
    gSelectIndex = 3;
    const ClickInfo none = Click(100, 100);
    EXPECT_EQ(none.hit, 0);
    EXPECT_EQ(none.hitObject, nullptr);
    EXPECT_EQ(none.segmentHit, 0);
}

TEST_F(HitTestingTest, LaterLayersAreSearchedFirst)
{
    Layer* second = Floor(1);
    second->active = 1;
    HLine(0, 200, 100);
    Objex* above = HLine(0, 200, 100, second);
    EXPECT_EQ(Click(100, 100).hitObject, above);
    ClickInfo fromLast = MouseAt(100, 100);
    // Starting from Floor(2) still finds the line on Floor(1), so the search is not bound to the
    // layers from the given one onward.
    ASSERT_EQ(SelectFromAllLayers(Floor(2), &fromLast, false, nullptr, 0), 1);
    EXPECT_EQ(fromLast.hitObject, above);
    second->active = 0;
    EXPECT_NE(Click(100, 100).hitObject, above);
}

TEST_F(HitTestingTest, FillsAreHitOnlyInUnrestrictedSearches)
{
    Objex* shape = Make(kDetailShapeObj, {{0, 0, 0}, {200, 0, 0}, {200, 200, 0}, {0, 200, 0}}, true);
    shape->subtype = 1;
    shape->pathObject = new QPainterPath();
    shape->pathObject->addRect(0, 0, 200, 200);
    // The middle is 100 away from every edge, so neither a point nor a segment can answer before
    // the fill.
    ClickInfo click = MouseAt(100, 100);
    ASSERT_EQ(SelectFromObject(shape, &click, false, nullptr, 0), 1);
    EXPECT_EQ(click.fillHit, 1);
    EXPECT_EQ(click.hitObject, shape);
    // The shape is selected first, so the restricted search fails because of the fill and not
    // because the shape is unselected.
    SelectAll(shape);
    ClickInfo restricted = MouseAt(100, 100);
    EXPECT_EQ(SelectFromObject(shape, &restricted, true, nullptr, 0), 0);
}

TEST_F(HitTestingTest, SomeKindsAreHitAnywhereInTheirBox)
{
    Objex* text = Make(kStandardTextObj, {{0, 0, 0}, {100, 0, 0}, {100, 20, 0}, {0, 20, 0}}, true);
    // The mouse is 10 from the nearest edge, beyond the tolerance, yet the click counts as a hit
    // on the first point, 50 to the left.
    const ClickInfo click = Click(50, 10);
    ASSERT_EQ(click.hit, 1);
    EXPECT_EQ(click.pointHit, 1);
    EXPECT_EQ(click.hitPoint, text->firstPoint);
    EXPECT_EQ(Click(50, 30).hit, 0);

    Objex* measure = Make(kComponentObj, {{300, 0, 0}, {400, 0, 0}, {400, 40, 0}});
    measure->subtype = 138;
    EXPECT_EQ(Click(350, 20).segmentHit, 1);  // away from its first three points
    // On one of those points the object is still found, but the hit is not reported as a segment.
    EXPECT_EQ(Click(300, 0).segmentHit, 0);
    EXPECT_EQ(Click(300, 0).hitObject, measure);

    // Key entry takes segments only.
    gCurTool = kKeyEntryTool;
    // The place inside the text box that answered above now gives nothing, while its upper edge at
    // v 0 still does.
    EXPECT_EQ(Click(50, 10).hit, 0);
    EXPECT_EQ(Click(50, 0).segmentHit, 1);
}

TEST_F(HitTestingTest, TypeListsLimitWhatIsHitButNotWhatIsSearched)
{
    Objex* group = Make(kGroupObj, {});
    Objex* member = Child(group, kLineObj, {{0, 100, 0}, {200, 100, 0}});
    UpdateObjectBounds(group);
    // Neither list names the group's kind. The line is found all the same, because a group is
    // searched through even when it may not be hit itself.
    const int16_t lines[] = {kLineObj};
    const int16_t walls[] = {kWallObj};
    ClickInfo click = MouseAt(100, 100);
    ASSERT_EQ(SelectFromAllLayers(doc->itsLayers, &click, false, lines, 1), 1);
    EXPECT_EQ(click.hitObject, member);
    ClickInfo none = MouseAt(100, 100);
    EXPECT_EQ(SelectFromAllLayers(doc->itsLayers, &none, false, walls, 1), 0);
}

TEST_F(HitTestingTest, SelectedWholeObjectsShowCornerHandles)
{
    Objex* group = Make(kGroupObj, {});
    Child(group, kLineObj, {{10, 20, 0}, {50, 60, 0}});
    UpdateObjectBounds(group);
    // The corner (50, 20) of the group's box is well away from the diagonal line inside it, so the
    // handle is all there is to hit, and it appears only after selection.
    ClickInfo unselected = Click(50, 20);
    EXPECT_EQ(unselected.handleHit, 0);
    SelectObj(group, kSelect, 0);
    const ClickInfo click = Click(50, 20);
    ASSERT_EQ(click.hit, 1);
    EXPECT_EQ(click.handleHit, 1);
    // Index 2 is the corner at the greatest h and least v, and index 4, checked below, is the one
    // opposite.
    EXPECT_EQ(click.handleIndex, 2);
    EXPECT_EQ(click.hitObject, group);
    EXPECT_FLOAT_EQ(click.hitPosition.floatH, 50.0f);
    EXPECT_EQ(Click(10, 60).handleIndex, 4);
}

TEST_F(HitTestingTest, RoofAttachmentSelection)
{
    Objex* roof = Make(kRoofObj, {{0, 0, 0}, {10, 0, 0}});
    // The arrow is a child of the roof as well, but selecting it does not count as a selected
    // attachment; the skylight does.
    Objex* arrow = Child(roof, kRoofArrowObj, {{1, 0, 0}});
    Objex* skylight = Child(roof, kSkylightObj, {{2, 0, 0}});
    SelectAll(arrow);
    EXPECT_FALSE(IsAnyRoofAttachmentSelected(roof));
    SelectAll(skylight);
    EXPECT_TRUE(IsAnyRoofAttachmentSelected(roof));
}

// ---- marquee ----

TEST_F(HitTestingTest, AMarqueeSelectsWallPointsAndWholeObjectsInside)
{
    Objex* wall = Wall({0, 10, 20, 70});
    Objex* square = Make(kClosedPolygonObj, {{40, -5, 0}, {50, -5, 0}, {50, 5, 0}, {40, 5, 0}}, true);
    Objex* outside = Make(kClosedPolygonObj, {{100, -5, 0}, {150, -5, 0}, {150, 5, 0}}, true);
    // The rectangle spans h 5 to 60. Of the wall points at 0, 10, 20 and 70 it takes the middle
    // two, so the wall is selected point by point, while the polygon inside goes as a whole.
    const RECT rect{5, -20, 60, 20};
    SelectAllLayersInRect(doc->itsLayers, &rect, kToggle, 1);
    EXPECT_EQ(PointAt(wall, 0)->selected, 0);
    EXPECT_EQ(PointAt(wall, 1)->selected, 1);
    EXPECT_EQ(PointAt(wall, 2)->selected, 1);
    EXPECT_EQ(PointAt(wall, 3)->selected, 0);
    EXPECT_TRUE(IsEntireObjectSelected(square));
    EXPECT_FALSE(IsObjectSelected(outside));

    SelectAllLayersInRect(doc->itsLayers, &rect, kToggle, 1);
    EXPECT_EQ(PointAt(wall, 1)->selected, 1);  // wall points are always selected
    EXPECT_FALSE(IsObjectSelected(square));    // toggled back
}

TEST_F(HitTestingTest, APartlyCoveredRoofStaysButItsCoveredSkylightIsTaken)
{
    Objex* roof = Make(kRoofObj, {{0, 0, 0}, {200, 0, 0}, {200, 100, 0}, {0, 100, 0}}, true);
    Objex* skylight = Child(roof, kSkylightObj, {{50, 20, 0}, {80, 20, 0}, {80, 40, 0}, {50, 40, 0}}, true);
    Objex* dormer = Child(roof, kDormerObj, {{150, 20, 0}, {180, 20, 0}}, false);
    // The rectangle encloses the skylight, covers part of the roof and ends before the dormer,
    // which starts at 150.
    const RECT rect{40, 10, 100, 50};
    SelectAllLayersInRect(doc->itsLayers, &rect, kSelect, 0);
    EXPECT_FALSE(IsRootObjectSelected(roof));
    EXPECT_TRUE(IsEntireObjectSelected(skylight));
    EXPECT_FALSE(IsObjectSelected(dormer));

    const RECT all{-10, -10, 300, 300};
    SelectAllLayersInRect(doc->itsLayers, &all, kSelect, 0);
    EXPECT_TRUE(IsEntireRoofObjectSelected(roof));

    // An inactive layer takes no marquee.
    SelectAllLayers(doc->itsLayers, kDeselect, 0);
    // The selection was cleared just before, so the check below sees only what this marquee adds.
    Floor(0)->active = 0;
    SelectAllLayersInRect(doc->itsLayers, &all, kSelect, 0);
    EXPECT_FALSE(IsRootObjectSelected(roof));
}

TEST_F(HitTestingTest, PointByPointMarqueeTakesPointsOrWholeRoots)
{
    Objex* line = Make(kLineObj, {{10, 10, 0}, {100, 100, 0}});
    const RECT rect{0, 0, 50, 50};
    SelectObjectInRect(line, &rect, kSelect, 0);
    EXPECT_EQ(line->firstPoint->selected, 1);
    EXPECT_EQ(line->firstPoint->next->selected, 0);

    Objex* group = Make(kGroupObj, {});
    Objex* member = Child(group, kClosedPolygonObj, {{10, 10, 0}, {20, 10, 0}, {100, 100, 0}}, true);
    UpdateObjectBounds(group);
    SelectObjectInRect(group, &rect, kSelect, 0);
    EXPECT_TRUE(IsEntireObjectSelected(group));
    // The third point, at (100, 100), is outside the rectangle but is selected too: points inside
    // make the whole group go along, whereas the plain line above gave up just its covered point.
    EXPECT_EQ(member->firstPoint->next->next->selected, 1);

    // With this tool value the deselect is refused: the call returns 0 and the point selected
    // above stays selected, although it lies inside the rectangle.
    gCurTool = -1;
    EXPECT_EQ(SelectPointInRect(line->firstPoint, line, &rect, kDeselect, 0), 0);
    EXPECT_EQ(line->firstPoint->selected, 1);
}

}  // namespace
