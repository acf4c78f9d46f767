/*
 * Runs the floor, grouping, conversion and nudging functions on small designs and checks both the
 * changed fields and the calls that reach the recording shell. Most tests build objects in the
 * current layer, select points where the function depends on selection, act, and then read the
 * objects back. Tests that check recorded calls often clear the shell first, so that calls from
 * building the design do not count. The current layer and globals such as gGroupLeader are inputs
 * as well, and must be set before the call.
 */
#include "engine/model/deleting.h"
#include "engine/model/groups_floors.h"
#include "engine/model/selection.h"
#include "engine/model/units.h"
#include "tests/engine/model/edit_fixture.h"

#include <cstring>

namespace {

// Adds nothing to the fixture; it names the suite and serves as the base of the parameterised
// nudge tests.
class GroupsFloorsTest : public EditTest {};

TEST_F(GroupsFloorsTest, MovingAWallUpLandsOnTheSecondFloorRaised)
{
    Objex* wall = Wall({0, 10, 20});
    // Only selected segments are raised, so the whole wall must be selected for its base elevation
    // to rise as well.
    SelectAll(wall);
    MoveToNeighboringFloor(wall, kMoveToUpperFloor);
    Layer* second = Floor(1);
    EXPECT_EQ(wall->layer, second);
    EXPECT_EQ(second->firstObject, wall);
    // The current layer does not follow the wall: it stays on the first floor, which is now empty.
    EXPECT_EQ(doc->itsCurLayer->firstObject, nullptr);
    EXPECT_EQ(wall->planBits, 2);
    EXPECT_FLOAT_EQ(PointAt(wall, 0)->segmentBaseElevation, 96.0f);
    EXPECT_FLOAT_EQ(PointAt(wall, 1)->segmentBaseElevation, 96.0f);
    EXPECT_FLOAT_EQ(PointAt(wall, 2)->segmentBaseElevation, 0.0f);  // starts no segment
    EXPECT_FLOAT_EQ(wall->baseElevation, 96.0f);
    EXPECT_FALSE(IsObjectSelected(wall));
    EXPECT_EQ(shell.CountCalls("Update3DWall", wall), 1);
    EXPECT_EQ(shell.CountCalls("UpdateAllWallAttachments", wall), 1);
    EXPECT_EQ(shell.CountCalls("ObjectChanged3D", wall), 1);

    // From the second floor down again, as the current floor.
    doc->itsCurLayer = second;
    // The first move cleared the selection, so the wall has to be selected again before going
    // down.
    SelectAll(wall);
    MoveToNeighboringFloor(wall, kMoveToLowerFloor);
    EXPECT_EQ(wall->layer, Floor(0));
    EXPECT_EQ(wall->planBits, 1);
    EXPECT_FLOAT_EQ(wall->baseElevation, 0.0f);
}

TEST_F(GroupsFloorsTest, SendingRaisesOnlySelectedSegments)
{
    Objex* wall = Wall({0, 10, 20, 30});
    wall->followsTerrain = 1;
    // A segment counts as selected when both its ends are. Points 0 and 1 select the first
    // segment; the second has only its start selected and stays at 0.
    SelectPoints(wall, {0, 1});
    PointAt(wall, 3)->segmentBaseElevation = -50.0f;  // the last point does not count
    SendToNeighboringFloor(wall, kCopyToUpperFloor);
    EXPECT_FLOAT_EQ(PointAt(wall, 0)->segmentBaseElevation, 96.0f);
    EXPECT_FLOAT_EQ(PointAt(wall, 1)->segmentBaseElevation, 0.0f);
    // The wall takes the lowest elevation among its segments, here the smallest of 96, 0 and 0.
    // The -50 is ignored because the last point of an open wall starts no segment.
    EXPECT_FLOAT_EQ(wall->baseElevation, 0.0f);
    EXPECT_EQ(wall->followsTerrain, 0);

    Objex* closed = Wall({0, 10, 20}, true);
    // In a closed wall the last point starts the segment back to point 0, so selecting these two
    // raises exactly that one.
    SelectPoints(closed, {2, 0});
    SendToNeighboringFloor(closed, kCopyToUpperFloor);
    EXPECT_FLOAT_EQ(PointAt(closed, 2)->segmentBaseElevation, 96.0f);  // the closing segment
    EXPECT_FLOAT_EQ(closed->baseElevation, 0.0f);

    Objex* group = Make(kGroupObj, {});
    Objex* member = Child(group, kLineObj, {{0, 0, 0}});
    Child(group, kLineObj, {{0, 0, 0}});
    shell.Clear();
    // Sending one member raises the group around it and leaves the member's own elevation alone.
    // Raising both would lift the member twice.
    SendToNeighboringFloor(member, kCopyToUpperFloor);
    EXPECT_FLOAT_EQ(group->baseElevation, 96.0f);
    EXPECT_FLOAT_EQ(member->baseElevation, 0.0f);
    EXPECT_EQ(shell.CountCalls("ObjectChanged3D"), 2);  // child by child

    // A command code that matches no floor move leaves everything as it was, so the group stays at
    // 96.
    SendToNeighboringFloor(group, 5000);
    EXPECT_FLOAT_EQ(group->baseElevation, 96.0f);
}

TEST_F(GroupsFloorsTest, NothingMovesPastTheEndsOfTheLayerList)
{
    Objex* line = Make(kLineObj, {{0, 0, 0}});
    MoveToNeighboringFloor(line, kMoveToLowerFloor);
    EXPECT_EQ(line->layer, Floor(0));
    EXPECT_FLOAT_EQ(line->baseElevation, 0.0f);
    // The neighbor is looked up from the current layer, not from the layer of the object. The line
    // still lies on the first floor, but nothing is above Floor(2), so it neither moves nor rises.
    doc->itsCurLayer = Floor(2);
    MoveToNeighboringFloor(line, kMoveToUpperFloor);
    EXPECT_EQ(line->layer, Floor(0));
    EXPECT_FLOAT_EQ(line->baseElevation, 0.0f);
}

TEST_F(GroupsFloorsTest, GroupingAndUngroupingKeepTheOrder)
{
    Objex* a = Make(kLineObj, {{0, 0, 0}});
    Objex* b = Make(kLineObj, {{1, 0, 0}});
    Objex* c = Make(kLineObj, {{2, 0, 0}});
    Objex* tail = Make(kLineObj, {{3, 0, 0}});
    Objex* group = Make(kGroupObj, {});
    EXPECT_EQ(GroupObject(a), nullptr);  // no leader yet
    gGroupLeader = group;
    // The leader passed to itself comes back unchanged and must not become its own child, which
    // would make the tree endless.
    EXPECT_EQ(GroupObject(group), group);
    EXPECT_EQ(group->firstChild, nullptr);
    for (Objex* object : {a, b, c})
        EXPECT_EQ(GroupObject(object), group);
    EXPECT_EQ(group->firstChild, a);
    EXPECT_EQ(c->prev, b);
    // A grouped object has no layer of its own; it is reached through its parent.
    EXPECT_EQ(a->layer, nullptr);
    EXPECT_EQ(doc->itsCurLayer->firstObject, tail);
    // The leader is a global, so it is cleared before the group is taken apart.
    gGroupLeader = nullptr;

    SelectObj(group, kSelect, 0);
    // Null tells the caller that the group is gone from the layer. Its children are appended after
    // tail in their old order, with parent, layer and selection reset.
    EXPECT_EQ(UngroupObject(group), nullptr);
    EXPECT_EQ(Objects(doc->itsCurLayer), (std::vector<Objex*>{tail, a, b, c}));
    for (Objex* object : {a, b, c}) {
        EXPECT_EQ(object->parent, nullptr);
        EXPECT_EQ(object->layer, doc->itsCurLayer);
        EXPECT_FALSE(IsObjectSelected(object));
    }
    // An object that is not a group is handed back untouched.
    EXPECT_EQ(UngroupObject(a), a);
}

TEST_F(GroupsFloorsTest, GroupedMeansInAGroupOrHoldingOne)
{
    Objex* wall = Wall({0, 10});
    // A parent link alone does not make an object grouped: doors in a wall and steps on a deck are
    // children too, but only group objects and their members count.
    Objex* door = Attach(wall, 0);
    Objex* group = Make(kGroupObj, {});
    Objex* member = Child(group, kLineObj);
    Objex* deck = Make(kDeckObj, {});
    Child(deck, kDeckStepsObj);
    EXPECT_FALSE(IsObjectGrouped(wall));
    EXPECT_FALSE(IsObjectGrouped(door));
    EXPECT_TRUE(IsObjectGrouped(group));
    EXPECT_TRUE(IsObjectGrouped(member));
    EXPECT_FALSE(IsObjectGrouped(deck));
    EXPECT_FALSE(IsObjectGrouped(nullptr));
}

TEST_F(GroupsFloorsTest, SelectedObjectsAreCountedOverAllLayers)
{
    Objex* a = Make(kLineObj, {{0, 0, 0}});
    Make(kLineObj, {{0, 0, 0}});
    Objex* c = Make(kLineObj, {{0, 0, 0}}, false, Floor(2));
    SelectAll(a);
    SelectAll(c);
    // Counting starts at 1 and runs on through the layers, skipping unselected objects, so the
    // second hit is the one on Floor(2). Past the last hit the result is null.
    EXPECT_EQ(GetASelectedObject(1), a);
    EXPECT_EQ(GetASelectedObject(2), c);
    EXPECT_EQ(GetASelectedObject(3), nullptr);
}

TEST_F(GroupsFloorsTest, ClampingKeepsPointsAndOpeningsBelowTheFloorTop)
{
    settings->drawingScale = 72.0f;  // one plan unit per world unit
    Layer* second = Floor(1);
    // Two floors of 96 give 192, the top of the second floor, here turned into plan units.
    const float top = ConvertWorldToScreen(192.0f, settings, false);
    Objex* wall = Wall({0, 10}, false, second);
    PointAt(wall, 0)->position.y = top + 20;
    PointAt(wall, 1)->position.y = top - 20;
    Objex* door = Attach(wall, 0);
    // The opening reaches 20 + 80 = 100, above the limit of 90. Its height is cut to 90 - 20 = 70
    // and its elevation is kept.
    Record(door)->elevation = 20.0f;
    Record(door)->height = 80.0f;
    AppendPointToObject(CreatePointAt(0, top + 1, 0, door), door);

    ScaleLayerToWallHeight(second);
    EXPECT_FLOAT_EQ(PointAt(wall, 0)->position.y, top);
    EXPECT_FLOAT_EQ(PointAt(wall, 1)->position.y, top - 20);
    EXPECT_FLOAT_EQ(door->firstPoint->position.y, top);
    // 96 - 6 = 90 is the room the opening has.
    EXPECT_FLOAT_EQ(Record(door)->height, 70.0f);
    EXPECT_FLOAT_EQ(Record(door)->elevation, 20.0f);

    // Here the elevation itself exceeds 90, so it is lowered to 90 and no height remains.
    Record(door)->elevation = 95.0f;
    Record(door)->height = 10.0f;
    ScaleObjectToWallHeight(door);
    EXPECT_FLOAT_EQ(Record(door)->height, 0.0f);
    EXPECT_FLOAT_EQ(Record(door)->elevation, 90.0f);
}

TEST_F(GroupsFloorsTest, RaisingAddsToEveryPointOnce)
{
    Objex* wall = Wall({0, 10});
    Objex* door = Attach(wall, 0);
    AppendPointToObject(CreatePointAt(1, 5, 0, door), door);
    Objex* solid = Make(kSolidObj, {{0, 1, 0}, {0, 2, 0}, {0, 3, 0}, {0, 4, 0}});
    solid->ringCount = 2;
    // The door is reached as a child of the wall, and its point goes from 5 to 15; a second visit
    // would make it 25.
    RaiseLayerToBaseHeight(doc->itsCurLayer, 10.0f);
    EXPECT_FLOAT_EQ(PointAt(wall, 1)->position.y, 10.0f);
    EXPECT_FLOAT_EQ(door->firstPoint->position.y, 15.0f);
    EXPECT_FLOAT_EQ(PointAt(solid, 3)->position.y, 14.0f);
    // Without rings the points of a solid are not touched, so the second raise leaves 14 in place.
    solid->ringCount = 0;
    RaiseObjectToBaseHeight(solid, 10.0f);
    EXPECT_FLOAT_EQ(PointAt(solid, 3)->position.y, 14.0f);
}

TEST_F(GroupsFloorsTest, WallKindsSetTheirFieldsAndRebuild)
{
    Objex* wall = Wall({0, 10});
    wall->planBits = 1;
    wall->subtype = 54;
    SelectAll(wall);
    shell.Clear();
    ConvertWallToInterior(wall);
    EXPECT_EQ(wall->planBits, 2);
    EXPECT_EQ(wall->subtype, 0);
    EXPECT_FLOAT_EQ(wall->param3, 0.5f);
    EXPECT_EQ(wall->altColor.red, 1);
    EXPECT_FALSE(IsObjectSelected(wall));
    // The order matters as well as the set: the wall is rebuilt first, then its attachments, and
    // only then are the change and the refresh reported.
    EXPECT_EQ(shell.CallNames({"ClearDimensionWallSegmentSelection"}),
              (std::vector<std::string>{"Update3DWall", "UpdateAllWallAttachments", "ObjectChanged3D", "Refresh"}));

    // The conversion replaces the bits rather than adding to them: 8 becomes 1, not 9.
    wall->planBits = 8;
    ConvertWallToExterior(wall);
    EXPECT_EQ(wall->planBits, 1);
    EXPECT_EQ(wall->subtype, 54);
    EXPECT_EQ(wall->altColor.red, 0);

    Objex* floor = Make(kFloorObj, {});
    shell.Clear();
    // For anything but a wall the conversion does nothing, not even a refresh.
    ConvertWallToInterior(floor);
    EXPECT_TRUE(shell.calls().empty());
}

TEST_F(GroupsFloorsTest, CurvedSegmentsBecomeStraightPieces)
{
    Objex* line = Make(kOpenPolygonObj, {{0, 0, 0}, {100, 0, 0}});
    Poinz* a = line->firstPoint;
    Poinz* b = a->next;
    ConvertSegmentCurveToPolygon(line, a, b);  // straight: nothing
    EXPECT_EQ(line->pointCount, 2);

    // The two tangents pull in opposite directions and form a symmetric S, so the point halfway
    // along, index 5 of ten steps, lies at x = 50.
    a->outTangent = {0, 0, 60};
    b->inTangent = {0, 0, -60};
    ConvertObjectCurvesToPolygons(line);
    EXPECT_EQ(line->pointCount, 11);  // splineSteps 10: nine new points
    EXPECT_TRUE(PointListConsistent(line));
    EXPECT_EQ(line->altColor.red, 0);
    EXPECT_EQ(a->kind, 9);
    EXPECT_EQ(a->segmentFlags & 3, 3);
    // Both tangents are cleared, since the segment would otherwise still read as curved and be
    // split again.
    EXPECT_EQ(a->outTangent.z, 0.0f);
    EXPECT_EQ(b->inTangent.z, 0.0f);
    Poinz* middle = PointAt(line, 5);
    EXPECT_NEAR(middle->position.x, 50.0f, 1e-3);
    EXPECT_EQ(middle->kind, 9);
    EXPECT_EQ(middle->segmentFlags & 3, 3);

    // Step counts of 0 and 1 still split the curve in two: one new point joins the original two,
    // which makes three.
    for (int16_t steps : {0, 1}) {
        settings->splineSteps = steps;
        Objex* closed = Make(kClosedPolygonObj, {{0, 0, 0}, {100, 0, 0}}, true);
        closed->firstPoint->next->outTangent = {10, 0, 0};
        // With this flag on, the conversion leaves altColor.red at 1; with it off, as above, it
        // stays 0. The flag is global, so it is reset after each pass.
        gFlagObjectTextureMapping = 1;
        ConvertObjectCurvesToPolygons(closed);  // only the closing segment is curved
        EXPECT_EQ(closed->pointCount, 3) << steps;
        EXPECT_EQ(closed->altColor.red, 1);
        gFlagObjectTextureMapping = 0;
    }
}

TEST_F(GroupsFloorsTest, OpeningAClosedOutlineKeepsItsClosingSegment)
{
    Objex* wall = Wall({0, 10, 20}, true);
    auto* trim = new TrimRecord();
    trim->topKind = 4;
    wall->firstPoint->leftTrim = reinterpret_cast<intptr_t>(trim);
    wall->firstPoint->topStyle = 5;
    // Opening the outline adds a fourth point at the position of the first, carrying its style, so
    // the segment that closed the wall remains as an ordinary one.
    PreserveConvertClosedToOpen(wall);
    EXPECT_EQ(wall->closed, 0);
    ASSERT_EQ(wall->pointCount, 4);
    Poinz* last = PointAt(wall, 3);
    EXPECT_FLOAT_EQ(last->position.x, 0.0f);
    EXPECT_EQ(last->topStyle, 5);
    EXPECT_EQ(last->selected, 0);
    ASSERT_NE(last->leftTrim, 0);
    EXPECT_NE(last->leftTrim, wall->firstPoint->leftTrim);  // a wall's copy owns its own record
    EXPECT_EQ(reinterpret_cast<TrimRecord*>(last->leftTrim)->topKind, 4);
    // On a wall that is already open the call adds no further point.
    PreserveConvertClosedToOpen(wall);
    EXPECT_EQ(wall->pointCount, 4);
}

// One row of the nudge table: the view, the direction, and where a point starting at the origin
// should end up after a step of 2.
struct NudgeCase {
    int16_t orientation;
    int direction;
    Vector3 expected;
};

class NudgeTest : public GroupsFloorsTest, public ::testing::WithParamInterface<NudgeCase> {};

TEST_P(NudgeTest, MovesSelectedPointsInTheWorkingPlane)
{
    const NudgeCase& c = GetParam();
    settings->viewOrientation = c.orientation;
    // Starting at the origin makes the expected position equal to the shift itself. The second
    // point is unselected and must stay at 50.
    Objex* line = Make(kLineObj, {{0, 0, 0}, {50, 50, 50}});
    line->firstPoint->selected = 1;
    NudgeObject(line, 2.0f, c.direction);
    const Vector3& p = line->firstPoint->position;
    EXPECT_FLOAT_EQ(p.x, c.expected.x);
    EXPECT_FLOAT_EQ(p.y, c.expected.y);
    EXPECT_FLOAT_EQ(p.z, c.expected.z);
    EXPECT_FLOAT_EQ(line->firstPoint->next->position.x, 50.0f);
}

// Up and left subtract, down and right add. Orientation 1 moves in x and y, 2 in x and z, and 3 in
// z and y. The last two rows use an orientation and a direction that match no move, and expect the
// point to stay put.
INSTANTIATE_TEST_SUITE_P(
    Table, NudgeTest,
    ::testing::Values(NudgeCase{1, kNudgeUp, {0, -2, 0}}, NudgeCase{1, kNudgeLeft, {-2, 0, 0}},
                      NudgeCase{1, kNudgeDown, {0, 2, 0}}, NudgeCase{1, kNudgeRight, {2, 0, 0}},
                      NudgeCase{2, kNudgeUp, {0, 0, -2}}, NudgeCase{2, kNudgeLeft, {-2, 0, 0}},
                      NudgeCase{2, kNudgeDown, {0, 0, 2}}, NudgeCase{2, kNudgeRight, {2, 0, 0}},
                      NudgeCase{3, kNudgeUp, {0, -2, 0}}, NudgeCase{3, kNudgeLeft, {0, 0, -2}},
                      NudgeCase{3, kNudgeDown, {0, 2, 0}}, NudgeCase{3, kNudgeRight, {0, 0, 2}},
                      NudgeCase{4, kNudgeUp, {0, 0, 0}}, NudgeCase{2, 4, {0, 0, 0}}));

TEST_F(GroupsFloorsTest, NudgingAWholeRoofTakesItsSkylightsAlong)
{
    settings->viewOrientation = 2;
    Objex* roof = Make(kRoofObj, {{0, 0, 0}, {10, 0, 0}});
    Objex* skylight = Child(roof, kSkylightObj, {{2, 0, 2}});
    auto* record = new RoofAttachmentRecord();
    record->symbolList = Loose(kClosedPolygonObj, {{2, 0, 2}});
    record->symbolList->firstPoint->selected = 1;
    skylight->typeData = record;
    Objex* bare = Child(roof, kDormerObj, {{3, 0, 3}});  // no record: stays
    // With every roof point selected, the skylight and its symbols move along although the
    // skylight's own point is unselected: 2 + 1 = 3. Afterwards the skylight must not be left
    // selected.
    SelectAll(roof);
    NudgeObject(roof, 1.0f, kNudgeRight);
    EXPECT_FLOAT_EQ(roof->firstPoint->position.x, 1.0f);
    EXPECT_FLOAT_EQ(skylight->firstPoint->position.x, 3.0f);
    EXPECT_FLOAT_EQ(record->symbolList->firstPoint->position.x, 3.0f);
    EXPECT_FLOAT_EQ(bare->firstPoint->position.x, 3.0f);
    EXPECT_FALSE(IsObjectSelected(skylight));

    // Only the roof's first point: just the selected skylights move.
    SelectObj(roof, kDeselect, 0);
    roof->firstPoint->selected = 1;
    NudgeObject(roof, 1.0f, kNudgeRight);
    EXPECT_FLOAT_EQ(skylight->firstPoint->position.x, 3.0f);
    EXPECT_FLOAT_EQ(roof->firstPoint->position.x, 2.0f);

    // A mesh group keeps its shape in facet data rather than points, so the nudge is passed on to
    // the shell.
    Objex* mesh = Make(kGroupObj, {});
    mesh->subtype = kMeshGroup;
    NudgeObject(mesh, 1.0f, kNudgeUp);
    EXPECT_EQ(shell.CountCalls("NudgeFacetData", mesh), 1);
}

TEST_F(GroupsFloorsTest, CentreOfAnObjectIsTheMiddleOfItsBounds)
{
    Objex* line = Make(kLineObj, {{0, 10, 0}, {40, 30, 0}});
    float h = 0.0f;
    float v = 0.0f;
    // In the fixture's front view h follows x and v follows y, so the results are (0 + 40) / 2 =
    // 20 and (10 + 30) / 2 = 20.
    CenterOfObject(line, &h, &v);
    EXPECT_FLOAT_EQ(h, 20.0f);
    EXPECT_FLOAT_EQ(v, 20.0f);
}

}  // namespace
