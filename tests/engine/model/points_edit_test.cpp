/*
 * Checks how points are removed from and added to walls, floors, decks and other objects, and
 * which 3D update each kind then gets. RemovePoint looks at the selection, the count and the
 * attachments before it changes the list, and may answer with an alert or a sheet. AddPoint places
 * a point from an evaluated click along the segment that starts at the given point, while
 * AddPointAtPosition takes coordinates directly. The updates go to the recording shell, so the
 * tests judge an edit by both the point list and the calls it caused.
 */
#include "engine/model/hit_testing.h"
#include "engine/model/points_edit.h"
#include "engine/model/rebuild_3d.h"
#include "tests/engine/model/edit_fixture.h"

namespace {

class PointsEditTest : public EditTest {
protected:
    // A click whose evaluated position is (x, y, z).
    static ClickInfo ClickAt(float x, float y, float z)
    {
        ClickInfo click;
        click.hitPosition = {x, y, z};
        return click;
    }
};

TEST_F(PointsEditTest, AThreePointWallLosesOnePointThenRefuses)
{
    Objex* wall = Wall({0, 10, 20}, true);
    SelectAll(wall);
    EXPECT_TRUE(RemovePoint(wall, PointAt(wall, 1), settings));
    EXPECT_EQ(wall->pointCount, 2);
    EXPECT_TRUE(PointListConsistent(wall));
    EXPECT_EQ(wall->closed, 0);  // two points left: opened
    EXPECT_EQ(shell.CountCalls("Update3DWall", wall), 1);
    EXPECT_EQ(shell.CountCalls("UpdateAllWallAttachments", wall), 1);

    // Two points are fewer than the three a wall needs for a deletion, so it is left whole and the
    // user is told. The alert names 2, the number that has to remain, not 3.
    EXPECT_FALSE(RemovePoint(wall, wall->firstPoint, settings));
    EXPECT_EQ(wall->pointCount, 2);
    ASSERT_EQ(shell.alerts().size(), 1u);
    const AlertRequest& alert = shell.alerts()[0];
    EXPECT_EQ(alert.message, "Unable to delete point.");
    EXPECT_EQ(alert.informative, "This object must contain at least 2 points.");
    EXPECT_EQ(alert.buttons, std::vector<std::string>{"OK"});
    EXPECT_TRUE(alert.sheet);
}

// The minimum is the count an object needs before a deletion, so the alert names one less. For a
// floor it is 4: with three points the deletion is refused with "at least 3", with four it
// succeeds and leaves three.
struct MinimumCase {
    int16_t type;
    int32_t subtype;
    int minimum;  // 0: points of this kind are never removed
};

class MinimumCountTest : public PointsEditTest, public ::testing::WithParamInterface<MinimumCase> {};

TEST_P(MinimumCountTest, RefusesBelowTheMinimum)
{
    const MinimumCase& c = GetParam();
    // Points are 10 apart in x, and z switches between 0 and 1 so that they do not lie on one
    // line. They are all selected, because RemovePoint would otherwise refuse for that reason and
    // the count would go untested.
    auto build = [&](int points) {
        Objex* object = Make(c.type, {});
        object->subtype = c.subtype;
        for (int i = 0; i < points; ++i)
            AppendPointToObject(CreatePointAt(static_cast<float>(i * 10), 0, static_cast<float>(i % 2), object),
                                object);
        SelectAll(object);
        return object;
    };
    if (c.minimum == 0) {
        // Six points are more than any minimum in the table, so the refusal comes from the kind
        // alone, and it comes without an alert.
        Objex* object = build(6);
        EXPECT_FALSE(RemovePoint(object, object->firstPoint, settings));
        EXPECT_EQ(object->pointCount, 6);
        EXPECT_TRUE(shell.alerts().empty());
        return;
    }
    Objex* few = build(c.minimum - 1);
    EXPECT_FALSE(RemovePoint(few, few->firstPoint, settings));
    ASSERT_EQ(shell.alerts().size(), 1u);
    EXPECT_EQ(shell.alerts()[0].informative,
              "This object must contain at least " + std::to_string(c.minimum - 1) + " points.");
    // Exactly at the minimum one deletion still goes through. An inner point is taken here, while
    // the refused case tried the first.
    Objex* enough = build(c.minimum);
    EXPECT_TRUE(RemovePoint(enough, enough->firstPoint->next, settings));
    EXPECT_EQ(enough->pointCount, c.minimum - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, MinimumCountTest,
    ::testing::Values(MinimumCase{kWallObj, 0, 3}, MinimumCase{kPathwayObj, 0, 3}, MinimumCase{kRailingObj, 0, 3},
                      MinimumCase{kFloorObj, 0, 4}, MinimumCase{kDeckObj, 0, 4}, MinimumCase{kDormerObj, 0, 4},
                      MinimumCase{135, 0, 4}, MinimumCase{kDetailShapeObj, 1, 5}, MinimumCase{kDetailShapeObj, 3, 4},
                      MinimumCase{kDetailShapeObj, 6, 3}, MinimumCase{kDetailShapeObj, 8, 0},
                      MinimumCase{kLineObj, 0, 0}));

TEST_F(PointsEditTest, OnlySelectedPointsOfPlainObjectsGo)
{
    // Five points are one more than a floor needs, so the count cannot be the reason for the
    // refusal.
    Objex* floor = Make(kFloorObj, {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}, {0, 0, 5}});
    EXPECT_FALSE(RemovePoint(floor, floor->firstPoint, settings));  // not selected
    Objex* mesh = Make(kGroupObj, {});
    mesh->subtype = kMeshGroup;
    Objex* piece = Child(mesh, kFloorObj, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {0, 0, 2}});
    // The piece is selected and has a point to spare; what blocks it is being a child of a mesh
    // group.
    SelectAll(piece);
    EXPECT_FALSE(RemovePoint(piece, piece->firstPoint, settings));
    EXPECT_FALSE(RemovePoint(floor, floor->firstPoint, nullptr));
    EXPECT_EQ(piece->pointCount, 5);
}

TEST_F(PointsEditTest, RemovingAPointThatHoldsAttachmentsAsksFirst)
{
    Objex* wall = Wall({0, 10, 20, 30}, true);
    Attach(wall, 3);  // on the closing segment, which ends at the first point
    SelectAll(wall);
    // False here means that the deletion waits, not that it is forbidden. The object, the point
    // and the point before it are left in the gRemovePt globals along with the sheet request. The
    // point before the first one is point 3, found by going round the closed wall.
    EXPECT_FALSE(RemovePoint(wall, wall->firstPoint, settings));
    EXPECT_EQ(wall->pointCount, 4);
    ASSERT_EQ(shell.CountCalls("BeginRemovePointSheet"), 1);
    const AlertRequest& sheet = shell.alerts().back();
    EXPECT_EQ(sheet.message, "One or more attachments will be removed.");
    EXPECT_EQ(sheet.informative,
              "Deleting this point will cause one or more windows, doors, etc to be removed from the point's "
              "adjoining segments.");
    EXPECT_EQ(sheet.buttons, (std::vector<std::string>{"Delete Point", "Cancel"}));
    EXPECT_EQ(gRemovePtTargetObject, wall);
    EXPECT_EQ(gRemovePtTargetPoint, wall->firstPoint);
    EXPECT_EQ(gRemovePtTargetPrevPoint, PointAt(wall, 3));

    Objex* deck = Make(kDeckObj, {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}});
    // The steps hang on the segment from point 1 to point 2, so removing point 1 touches them. The
    // sheet words its warning by the kind of object, deck steps here instead of windows and doors.
    Attach(deck, 1, 1.0f, kDeckStepsObj);
    SelectAll(deck);
    EXPECT_FALSE(RemovePoint(deck, PointAt(deck, 1), settings));
    EXPECT_EQ(shell.alerts().back().informative,
              "Deleting this point will cause one or more deck steps to be removed from the point's adjoining "
              "segments.");
    // A point whose segments hold nothing goes at once.
    EXPECT_TRUE(RemovePoint(deck, PointAt(deck, 3), settings));
}

TEST_F(PointsEditTest, AddPointPutsTheVertexAtTheClickedDistanceAlongTheSegment)
{
    Objex* wall = Wall({0, 100});
    Poinz* start = wall->firstPoint;
    // Style, selection and trim are set on the start point to see what the new point takes over
    // from it.
    start->topStyle = 6;
    start->selected = 1;
    auto* trim = new TrimRecord();
    start->rightTrim = reinterpret_cast<intptr_t>(trim);

    // 50 away from the start, though off the wall's line.
    ClickInfo click = ClickAt(30, 7, 40);
    // Only the distance in plan counts: sqrt(30 * 30 + 40 * 40) = 50, with the height 7 left out.
    // Measured from the start towards (100, 0, 0), that gives x = 50 and z = 0.
    Poinz* added = AddPoint(wall, start, settings, &click);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(start->next, added);
    EXPECT_EQ(wall->pointCount, 3);
    EXPECT_TRUE(PointListConsistent(wall));
    EXPECT_FLOAT_EQ(added->position.x, 50.0f);
    EXPECT_NEAR(added->position.z, 0.0f, 1e-4);
    EXPECT_FLOAT_EQ(added->position.y, 0.0f);
    EXPECT_EQ(added->kind, 10);
    EXPECT_EQ(added->topStyle, 6);
    EXPECT_EQ(added->selected, 1);
    // If both points held the same record, a change to the trim of one would alter the other.
    EXPECT_NE(added->rightTrim, start->rightTrim);  // its own copy
    EXPECT_NE(added->rightTrim, 0);
    EXPECT_EQ(shell.CountCalls("EvaluatePoint"), 1);
    EXPECT_EQ(shell.CountCalls("Update3DWall", wall), 1);

    // Beyond the end of the segment, on its line.
    ClickInfo far = ClickAt(250, 0, 0);
    // The segment now starts at x = 50, so the click is 200 away. The distance is not limited to
    // the 50 that remain up to the next point, and the new point lands at 50 + 200 = 250.
    Poinz* beyond = AddPoint(wall, added, settings, &far);
    ASSERT_NE(beyond, nullptr);
    EXPECT_FLOAT_EQ(beyond->position.x, 250.0f);
}

TEST_F(PointsEditTest, AddPointFollowsTheClosingSegmentAndRefusesCurves)
{
    Objex* floor = Make(kFloorObj, {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}}, true);
    ClickInfo click = ClickAt(0, 0, 40);
    // Point 3 is the last one, so its segment runs back to the first point. The click is 60 away
    // from (0, 0, 100), which puts the new point at z = 100 - 60 = 40. It goes to the end of the
    // list, hence the null next pointer.
    Poinz* added = AddPoint(floor, PointAt(floor, 3), settings, &click);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->next, nullptr);
    EXPECT_NEAR(added->position.x, 0.0f, 1e-4);
    EXPECT_FLOAT_EQ(added->position.z, 40.0f);
    EXPECT_EQ(shell.CountCalls("Update3DFloorSkirting", floor), 1);

    // An outgoing tangent makes the segment curved, and the refusal leaves the count at the five
    // points reached above.
    floor->firstPoint->outTangent = {0, 0, 10};
    EXPECT_EQ(AddPoint(floor, floor->firstPoint, settings, &click), nullptr);
    EXPECT_EQ(floor->pointCount, 5);

    // With this snap value both ways of adding a point refuse, although the segment from point 1
    // is straight.
    gCurSnap = 503;
    EXPECT_EQ(AddPoint(floor, PointAt(floor, 1), settings, &click), nullptr);
    EXPECT_EQ(AddPointAtPosition(floor, PointAt(floor, 1), settings, 1, 2, 3), nullptr);
}

struct HeightCase {
    int16_t type;
    int32_t subtype;
    bool added;
    float y;
    intptr_t optionValue;
};

class AddedHeightTest : public PointsEditTest, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(AddedHeightTest, TakesTheHeightByKind)
{
    const HeightCase& c = GetParam();
    // The segment lies at height 12 and the click at 33, so the result tells where y came from: 12
    // is the segment's, 33 the click's, and 0 is neither. A kind that takes no points from
    // AddPoint is expected to return null.
    Objex* object = Make(c.type, {{0, 12, 0}, {100, 12, 0}});
    object->subtype = c.subtype;
    ClickInfo click = ClickAt(40, 33, 0);
    Poinz* added = AddPoint(object, object->firstPoint, settings, &click);
    ASSERT_EQ(added != nullptr, c.added);
    if (added) {
        EXPECT_FLOAT_EQ(added->position.y, c.y);
        // The insertion can also change the object itself: the detail shape of subtype 3 ends with
        // the value 1, the one of subtype 9 with 0.
        EXPECT_EQ(object->optionValue, c.optionValue);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, AddedHeightTest,
    ::testing::Values(HeightCase{kWallObj, 0, true, 0, 0}, HeightCase{kFenceObj, 0, true, 0, 0},
                      HeightCase{kDeckObj, 0, true, 12, 0}, HeightCase{kDetailShapeObj, 3, true, 0, 1},
                      HeightCase{kDetailShapeObj, 9, true, 33, 0}, HeightCase{kLineObj, 0, false, 0, 0}));

TEST_F(PointsEditTest, AnAddedWallPointReanchorsTheDoorsBeyondIt)
{
    Objex* wall = Wall({0, 100, 200});
    Objex* far = Attach(wall, 0, 70.0f);
    Objex* near = Attach(wall, 0, 10.0f);
    ClickInfo click = ClickAt(30, 0, 0);
    // The new point lies at 30. The attachment at 70 now starts from it, at 70 - 30 = 40. The one
    // at 10 keeps its start but ends at the new point, 30 - 10 = 20 away.
    Poinz* added = AddPoint(wall, wall->firstPoint, settings, &click);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(Record(far)->startPoint, added);
    EXPECT_FLOAT_EQ(Record(far)->startDistance, 40.0f);
    EXPECT_EQ(Record(near)->startPoint, wall->firstPoint);
    EXPECT_EQ(Record(near)->endPoint, added);
    EXPECT_FLOAT_EQ(Record(near)->endDistance, 20.0f);
    EXPECT_EQ(shell.CountCalls("UpdateAllWallAttachments", wall), 2);  // re-anchoring and the rebuild
}

TEST_F(PointsEditTest, AddPointAtPositionTakesThePositionAsGiven)
{
    // AddPoint turns down both a line and a curved segment, but here they are accepted. The
    // position is neither moved onto the segment nor given a height by kind, and no click has to
    // be evaluated.
    Objex* line = Make(kLineObj, {{0, 0, 0}, {100, 0, 0}});
    line->firstPoint->outTangent = {5, 0, 0};
    Poinz* added = AddPointAtPosition(line, line->firstPoint, settings, 3, 4, 5);
    ASSERT_NE(added, nullptr);
    EXPECT_FLOAT_EQ(added->position.x, 3);
    EXPECT_FLOAT_EQ(added->position.y, 4);
    EXPECT_FLOAT_EQ(added->position.z, 5);
    EXPECT_EQ(shell.CountCalls("EvaluatePoint"), 0);
}

// The calls are the whole expected list in order, so an extra update fails the test just as a
// missing one does. A dormer is rebuilt through its parent, a roof or a roof panel, and only when
// the reason includes dormers; a line needs no update at all.
struct RebuildCase {
    int16_t type;
    int16_t parentType;  // for dormers
    bool withDormer;
    std::vector<std::string> calls;
};

class RebuildTest : public PointsEditTest, public ::testing::WithParamInterface<RebuildCase> {};

TEST_P(RebuildTest, RebuildsByKind)
{
    const RebuildCase& c = GetParam();
    Objex* object = c.parentType ? Child(Make(c.parentType, {}), c.type) : Make(c.type, {});
    // Clears anything recorded while the objects were made, since the full list of calls is
    // compared below.
    shell.Clear();
    Rebuild3D(object, c.withDormer ? Rebuild3DReason::kPointEditWithDormer : Rebuild3DReason::kPointEdit);
    EXPECT_EQ(shell.CallNames(), c.calls);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RebuildTest,
    ::testing::Values(RebuildCase{kWallObj, 0, true, {"Update3DWall", "UpdateAllWallAttachments"}},
                      RebuildCase{kFloorObj, 0, true, {"Update3DFloorSkirting"}},
                      RebuildCase{kFloorCutoutObj, 0, true, {"Update3DFloorSkirting"}},
                      RebuildCase{kPathwayObj, 0, true, {"Update3DPath"}},
                      RebuildCase{kEdgingObj, 0, true, {"UpdateEdgingObject"}},
                      RebuildCase{kFenceObj, 0, true, {"UpdateFenceObject"}},
                      RebuildCase{kStaircaseObj, 0, true, {"UpdateStairObject"}},
                      RebuildCase{kRailingObj, 0, true, {"UpdateRailObject"}},
                      RebuildCase{kDeckObj, 0, true, {"Update3DDeck"}},
                      RebuildCase{kRoofPanelObj, 0, true, {"Update3DRoofPanel"}},
                      RebuildCase{kCeilingObj, 0, true, {"Update3DCeiling"}},
                      RebuildCase{kDormerObj, kRoofObj, true, {"Update3DRoof"}},
                      RebuildCase{kDormerObj, kRoofPanelObj, true, {"Update3DRoofPanel"}},
                      RebuildCase{kDormerObj, kRoofObj, false, {}}, RebuildCase{kLineObj, 0, true, {}}));

TEST_F(PointsEditTest, RemovePointInObjectKeepsTheListWhole)
{
    Objex* wall = Wall({0, 10, 20, 30});
    // The two points that carry trim records are the first and the last, and they are the first to
    // be removed.
    PointAt(wall, 0)->leftTrim = reinterpret_cast<intptr_t>(new TrimRecord());
    PointAt(wall, 3)->rightTrim = reinterpret_cast<intptr_t>(new TrimRecord());
    // This level checks neither the selection nor a minimum, so a wall can be emptied. Positions
    // shift with each removal: 0 goes first, position 2 is then 30, position 0 is then 10, and
    // only 20 remains.
    RemovePointInObject(wall, wall->firstPoint);
    RemovePointInObject(wall, PointAt(wall, 2));
    RemovePointInObject(wall, PointAt(wall, 0));
    EXPECT_EQ(Xs(wall), std::vector<float>{20});
    EXPECT_TRUE(PointListConsistent(wall));
    RemovePointInObject(wall, wall->firstPoint);
    EXPECT_EQ(wall->firstPoint, nullptr);
    EXPECT_EQ(wall->pointCount, 0);
    AppendPointToObject(CreatePointAt(5, 0, 0, wall), wall);  // no stale last-point hint
    EXPECT_EQ(Xs(wall), std::vector<float>{5});

    Objex* line = Make(kLineObj, {{0, 0, 0}, {1, 0, 0}});
    // Once the last point is gone the list ends at the first one, so 7 has to be linked after 0
    // and not after the removed point.
    RemovePointInObject(line, line->firstPoint->next);
    AppendPointToObject(CreatePointAt(7, 0, 0, line), line);
    EXPECT_EQ(Xs(line), (std::vector<float>{0, 7}));
}

}  // namespace
