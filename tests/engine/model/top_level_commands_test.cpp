#include "engine/model/top_level_commands.h"

#include "engine/model/deleting.h"
#include "engine/model/dispatch.h"
#include "engine/model/duplicating.h"
#include "engine/model/render_flags.h"
#include "engine/model/selection.h"
#include "engine/model/units.h"
#include "tests/engine/model/edit_fixture.h"

#include <vector>

namespace {

class TopLevelCommandsTest : public EditTest {
protected:
    void RunAll(int32_t command, intptr_t parameter = 0)
    {
        TopLevelObjectAllLayers(doc->itsLayers, command, parameter);
    }

    intptr_t Settings() const { return reinterpret_cast<intptr_t>(settings); }

    Objex* SelectedLine(float x = 0.0f, Layer* layer = nullptr)
    {
        Objex* line = Make(kLineObj, {{x, 0, 0}, {x + 5, 0, 0}}, false, layer);
        SelectAll(line);
        return line;
    }

    // A group holding `groups` groups in all (itself included), one inside the
    // other, with a selected line at the bottom.
    Objex* NestedGroups(int groups)
    {
        Objex* top = Make(kGroupObj, {});
        Objex* inner = top;
        for (int i = 1; i < groups; ++i)
            inner = Child(inner, kGroupObj);
        Objex* leaf = Child(inner, kLineObj, {{0, 0, 0}, {1, 0, 0}});
        SelectAll(leaf);
        return top;
    }
};

TEST_F(TopLevelCommandsTest, GroupingStopsAboveTwentyFiveGroupsInOneTree)
{
    struct Case {
        int groups;
        bool grouped;
    };
    for (const Case& c : {Case{25, true}, Case{26, false}}) {
        SCOPED_TRACE(c.groups);
        Objex* tree = NestedGroups(c.groups);
        Objex* line = SelectedLine();
        EXPECT_EQ(GroupSelectedObjects(), c.grouped);
        EXPECT_EQ(gOverload, c.grouped ? 0 : 1);
        if (c.grouped) {
            Objex* group = tree->parent;
            ASSERT_NE(group, nullptr);
            EXPECT_EQ(line->parent, group);
            EXPECT_EQ(gGroupLeader, group);
            EXPECT_EQ(group->visible, 0);
            EXPECT_FLOAT_EQ(group->penWidth, 0.0f);
            EXPECT_EQ(group->planBits, settings->currentPlan);
            EXPECT_EQ(doc->itsCurLayer->firstObject, group);
            EXPECT_EQ(group->next, nullptr);
            EXPECT_FLOAT_EQ(group->bounds3D.floatRight, 5.0f);  // bounds of the whole group
        } else {
            EXPECT_EQ(tree->parent, nullptr);
            EXPECT_EQ(line->parent, nullptr);
        }
        DeleteLayerObjects(doc->itsCurLayer);
    }
}

TEST_F(TopLevelCommandsTest, OneSelectedObjectIsNeverGrouped)
{
    Objex* line = SelectedLine();
    Make(kLineObj, {{0, 0, 0}, {1, 0, 0}});  // not selected
    EXPECT_FALSE(GroupSelectedObjects());
    EXPECT_EQ(gObjectCount, 1);
    EXPECT_EQ(line->parent, nullptr);
    EXPECT_EQ(gGroupLeader, nullptr);
}

TEST_F(TopLevelCommandsTest, GroupAndUngroupThroughTheCommands)
{
    Objex* a = SelectedLine(0);
    Objex* b = SelectedLine(10, Floor(1));
    ASSERT_TRUE(GroupSelectedObjects());
    Objex* group = a->parent;
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(b->parent, group);  // objects of every floor join the one group
    EXPECT_EQ(group->layer, doc->itsCurLayer);
    RunAll(kUngroupCommand);
    EXPECT_EQ(a->parent, nullptr);
    EXPECT_EQ(b->parent, nullptr);
    EXPECT_EQ(Objects(doc->itsCurLayer), (std::vector<Objex*>{a, b}));
}

TEST_F(TopLevelCommandsTest, DuplicatesFormAChainAtEqualSteps)
{
    settings->originOffset = {5.0f, 0.0f};  // 10 plan units at the default scale
    settings->setting002 = 3;
    ASSERT_FLOAT_EQ(ConvertWorldToScreen(5.0f, settings, false), 10.0f);
    Objex* line = SelectedLine();
    Objex* dimension = Make(kDimensionObj, {{0, 0, 0}, {1, 0, 0}});
    SelectAll(dimension);
    RunAll(kDuplicateCommand, Settings());

    std::vector<Objex*> objects = Objects(doc->itsCurLayer);
    ASSERT_EQ(objects.size(), 5u);  // dimensions are never copied
    EXPECT_EQ(objects[0], line);
    EXPECT_EQ(objects[1], dimension);
    const float expected[] = {10, 20, 30};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(objects[i + 2]->firstPoint->position.x, expected[i]);
        EXPECT_FALSE(IsObjectSelected(objects[i + 2]));
    }
    EXPECT_EQ(shell.CountCalls("ObjectChanged3D"), 3);

    // Without the settings nothing is copied; a count of 0 makes no copy.
    RunAll(kDuplicateCommand, 0);
    settings->setting002 = 0;
    RunAll(kDuplicateCommand, Settings());
    EXPECT_EQ(Objects(doc->itsCurLayer).size(), 5u);
}

TEST_F(TopLevelCommandsTest, MirrorCopyIsOneDeselectedCopyInPlace)
{
    settings->setting002 = 3;
    Objex* line = SelectedLine();
    RunAll(kDuplicateFlipVerticalCommand, Settings());
    std::vector<Objex*> objects = Objects(doc->itsCurLayer);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0], line);
    EXPECT_FALSE(IsObjectSelected(objects[1]));
    EXPECT_TRUE(IsObjectSelected(line));
}

TEST_F(TopLevelCommandsTest, DrawingOrderWithinTheCurrentLayer)
{
    Objex* a = Make(kLineObj, {{0, 0, 0}, {1, 0, 0}});
    Objex* b = Make(kLineObj, {{0, 0, 0}, {1, 0, 0}});
    Objex* upstairs = SelectedLine(0, Floor(1));
    RunAll(kBringToFrontCommand);
    EXPECT_EQ(Objects(doc->itsCurLayer), (std::vector<Objex*>{a, b, upstairs}));
    EXPECT_EQ(Floor(1)->firstObject, nullptr);
    EXPECT_EQ(upstairs->layer, doc->itsCurLayer);
    EXPECT_FALSE(IsObjectSelected(upstairs));
    EXPECT_EQ(shell.CountCalls("Refresh"), 1);

    SelectAll(b);
    RunAll(kSendToBackCommand);
    EXPECT_EQ(Objects(doc->itsCurLayer), (std::vector<Objex*>{b, a, upstairs}));
    EXPECT_EQ(b->prev, nullptr);
    EXPECT_EQ(a->prev, b);
    EXPECT_FALSE(IsObjectSelected(b));
    // The list stays sound for appending after the move.
    Objex* last = Make(kLineObj, {{0, 0, 0}});
    EXPECT_EQ(upstairs->next, last);
}

TEST_F(TopLevelCommandsTest, DeletionsLeaveLockedObjectsAlone)
{
    for (int32_t command : {kCutObjectsCommand, kDeleteObjectsCommand}) {
        SCOPED_TRACE(command);
        gRefreshRender = 0;
        Objex* kept = SelectedLine();
        kept->firstPoint->locked = 1;
        SelectedLine();
        RunAll(command);
        EXPECT_EQ(Objects(doc->itsCurLayer), (std::vector<Objex*>{kept}));
        EXPECT_TRUE(IsObjectSelected(kept));
        EXPECT_EQ(gRefreshRender, 1);
        DeleteLayerObjects(doc->itsCurLayer);
    }
}

TEST_F(TopLevelCommandsTest, MoveToPlanSetsOnePlanBit)
{
    Objex* line = SelectedLine();
    struct Case {
        int32_t command;
        int32_t bits;
    };
    for (const Case& c : {Case{5335, 1}, Case{5336, 2}, Case{5337, 4}, Case{5338, 8}, Case{5339, 16},
                          Case{5340, 32}, Case{5341, 64}, Case{5342, 128}, Case{5389, 256}}) {
        RunAll(c.command);
        EXPECT_EQ(line->planBits, c.bits) << c.command;
    }
}

TEST_F(TopLevelCommandsTest, CopyToTheFloorAbove)
{
    Objex* wall = Wall({0, 10});
    SelectAll(wall);
    RunAll(kCopyToUpperFloor);
    EXPECT_EQ(Objects(doc->itsCurLayer), (std::vector<Objex*>{wall}));
    EXPECT_FALSE(IsObjectSelected(wall));
    std::vector<Objex*> upstairs = Objects(Floor(1));
    ASSERT_EQ(upstairs.size(), 1u);
    Objex* copy = upstairs[0];
    EXPECT_EQ(copy->type, kWallObj);
    EXPECT_EQ(shell.CountCalls("Update3DWall", copy), 2);  // on its floor copy, and after the move
    EXPECT_GE(shell.CountCalls("ObjectChanged3D", copy), 1);
    EXPECT_EQ(shell.CountCalls("SelectStandardTool"), 1);
    EXPECT_EQ(shell.CountCalls("UpdatePropertiesState"), 1);

    // From the top floor there is nowhere to copy to.
    doc->itsCurLayer = Floor(2);
    Objex* top = SelectedLine(0, Floor(2));
    RunAll(kCopyToUpperFloor);
    EXPECT_EQ(Objects(Floor(2)), (std::vector<Objex*>{top}));
    EXPECT_TRUE(IsObjectSelected(top));
}

TEST_F(TopLevelCommandsTest, FollowingTheTerrainByKind)
{
    struct Case {
        int16_t type;
        int32_t subtype;
        int32_t textureID;
        bool follows;
    };
    const Case cases[] = {
        {kWallObj, 0, 0, false},       {kFloorObj, 0, 0, false},      {kRoofObj, 0, 0, false},
        {kStaircaseObj, 0, 0, false},  {kRailingObj, 0, 0, false},    {kFloorCutoutObj, 0, 0, false},
        {kDeckObj, 0, 0, false},       {kRoofPanelObj, 0, 0, false},  {kExcavationObj, 0, 0, false},
        {kGroupObj, kCabinetGroup, 0, false}, {kGroupObj, 0, 68, false}, {kGroupObj, 0, 1700, true},
        {kPlantObj, 0, 0, true},       {kLineObj, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        gTopoFloatNA = 0;
        shell.Clear();
        Objex* object = Make(c.type, {{0, 0, 0}, {5, 0, 0}});
        object->subtype = c.subtype;
        object->textureID = c.textureID;
        object->followsTerrain = c.follows ? 0 : 1;
        SelectAll(object);
        RunAll(kFollowTerrainCommand);
        EXPECT_EQ(object->followsTerrain, c.follows ? 1 : 0);
        EXPECT_EQ(gTopoFloatNA, c.follows ? 0 : 1);
        EXPECT_EQ(shell.CountCalls("ObjectChanged3D", object), c.follows ? 1 : 0);
        DeleteLayerObjects(doc->itsCurLayer);
    }
}

TEST_F(TopLevelCommandsTest, SettingTheElevationOfAWholeClosedWall)
{
    gBaseElevation = 2.0f;  // feet
    Objex* wall = Wall({0, 10, 20}, true);
    wall->followsTerrain = 1;
    SelectAll(wall);
    RunAll(kSetElevationCommand);
    for (Poinz* p = wall->firstPoint; p; p = p->next)
        EXPECT_FLOAT_EQ(p->segmentBaseElevation, 24.0f);
    EXPECT_FLOAT_EQ(wall->baseElevation, 24.0f);
    EXPECT_EQ(wall->followsTerrain, 0);
    EXPECT_EQ(shell.CountCalls("Update3DWall", wall), 1);
    EXPECT_EQ(shell.CountCalls("ObjectChanged3D", wall), 1);

    // Raising adds; the wall is rebuilt only when an attachment changed.
    shell.Clear();
    RunAll(kRaiseElevationCommand);
    EXPECT_FLOAT_EQ(wall->baseElevation, 48.0f);
    EXPECT_EQ(shell.CountCalls("Update3DWall"), 0);
}

TEST_F(TopLevelCommandsTest, ElevationOfSegmentsAndAttachments)
{
    gBaseElevation = 1.0f;
    Objex* wall = Wall({0, 10, 20, 30});
    Objex* door = Attach(wall, 2);
    AppendPointToObject(CreatePointAt(22, 0, 0, door), door);
    SelectAll(door);
    Record(door)->elevation = 5.0f;
    SelectPoints(wall, {0, 1});
    RunAll(kSetElevationCommand);
    EXPECT_FLOAT_EQ(PointAt(wall, 0)->segmentBaseElevation, 12.0f);
    EXPECT_FLOAT_EQ(PointAt(wall, 1)->segmentBaseElevation, 0.0f);
    // The lowest segment elevation; the last point of an open wall starts none.
    PointAt(wall, 3)->segmentBaseElevation = -100.0f;
    EXPECT_FLOAT_EQ(wall->baseElevation, 0.0f);
    // The door's host points are not both selected: it takes the elevation in plan units.
    EXPECT_FLOAT_EQ(Record(door)->elevation, ConvertWorldToScreen(12.0f, settings, false));

    RunAll(kRaiseElevationCommand);
    EXPECT_FLOAT_EQ(PointAt(wall, 0)->segmentBaseElevation, 24.0f);
    EXPECT_FLOAT_EQ(Record(door)->elevation, 2 * ConvertWorldToScreen(12.0f, settings, false));
    EXPECT_FLOAT_EQ(wall->baseElevation, 0.0f);
}

TEST_F(TopLevelCommandsTest, ElevationOfRailingsRoofsAndOthers)
{
    gBaseElevation = 1.0f;
    Objex* railing = Make(kRailingObj, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    railing->baseElevation = 7.0f;
    SelectPoints(railing, {1});
    Objex* roof = Make(kRoofObj, {{0, 0, 0}, {10, 0, 0}});
    roof->baseElevation = 3.0f;
    Objex* panel = Make(kRoofPanelObj, {{0, 0, 0}, {10, 0, 0}});
    panel->baseElevation = 3.0f;
    SelectAll(panel);
    Objex* plant = SelectedLine();
    plant->baseElevation = 3.0f;
    // A roof whose only selected part is a skylight takes part but keeps its elevation.
    SelectAll(Child(roof, kSkylightObj, {{1, 0, 0}}));
    RunAll(kSetElevationCommand);
    EXPECT_FLOAT_EQ(railing->baseElevation, 0.0f);
    EXPECT_FLOAT_EQ(PointAt(railing, 1)->segmentBaseElevation, 12.0f);
    EXPECT_FLOAT_EQ(PointAt(railing, 0)->segmentBaseElevation, 0.0f);
    EXPECT_EQ(shell.CountCalls("UpdateRailObject", railing), 1);
    EXPECT_FLOAT_EQ(roof->baseElevation, 3.0f);
    EXPECT_EQ(roof->followsTerrain, 0);
    EXPECT_FLOAT_EQ(panel->baseElevation, 12.0f);
    EXPECT_FLOAT_EQ(plant->baseElevation, 12.0f);

    RunAll(kRaiseElevationCommand);
    EXPECT_FLOAT_EQ(railing->baseElevation, 12.0f);  // raised as any other kind
    EXPECT_FLOAT_EQ(plant->baseElevation, 24.0f);
}

TEST_F(TopLevelCommandsTest, ElevationSummaryOfPartlySelectedObjects)
{
    Objex* group = Make(kGroupObj, {});
    group->baseElevation = 4.0f;
    Objex* member = Child(group, kLineObj, {{0, 0, 0}, {1, 0, 0}});
    SelectAll(member);
    settings->elevationSelectionState = {1, 1, 0.0f};
    RunAll(kElevationSummaryCommand, Settings());
    EXPECT_EQ(settings->elevationSelectionState.ssStateFresh, 0);
    EXPECT_EQ(settings->elevationSelectionState.ssBaseElevation, 1);
    EXPECT_FLOAT_EQ(settings->elevationSelectionState.ssBaseElevationValue, 4.0f);
}

TEST_F(TopLevelCommandsTest, NothingWithoutAnObjectOrDocument)
{
    TopLevelObject(nullptr, kCountObjectsCommand, 0);
    EXPECT_EQ(gObjectCount, 0);
    Objex* line = SelectedLine();
    TopLevelObject(line, kCountObjectsCommand, 0);
    EXPECT_EQ(gObjectCount, 1);
    doc->itsCurLayer->visible = 0;
    RunAll(kCountObjectsCommand);
    EXPECT_EQ(gObjectCount, 1);  // hidden layers are not walked
    DocumentModel* saved = gCurDocument;
    gCurDocument = nullptr;
    TopLevelObject(line, kCountObjectsCommand, 0);
    gCurDocument = saved;
    EXPECT_EQ(gObjectCount, 1);
}

}  // namespace
