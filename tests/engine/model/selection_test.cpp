/*
 * Checks how selection commands change the flags kept on points, and how the queries read those
 * flags back through trees of objects. A test builds small shapes, sets point flags by hand or by
 * a command, then reads the points and the calls recorded by shell. Parent and child rules differ
 * by kind, as walls, roofs and groups show. The current tool and the layers' active and visible
 * flags also steer results, so the order of statements within a test matters. The last test takes
 * the layer walk as its reference for the direct deselect.
 */
#include "engine/model/selection.h"

#include "engine/model/globals.h"
#include "engine/model/hooks.h"
#include "engine/model/tracking_hooks.h"
#include "engine/model/shell_services.h"
#include "tests/engine/model/edit_fixture.h"

#include <vector>

namespace {

class SelectionTest : public EditTest {};

// One row holds the mode, the three flags a point starts with and the three it must end with. For
// example, {5, 1, 1, 0, 0, 0, 0} starts selected and detectable, and mode 5 must clear both.
struct PointModeCase {
    int8_t mode;
    uint8_t selected, detectable, locked;
    uint8_t wantSelected, wantDetectable, wantLocked;
};

class PointModeTest : public SelectionTest, public ::testing::WithParamInterface<PointModeCase> {};

TEST_P(PointModeTest, AppliesTheModeToOnePoint)
{
    const PointModeCase& c = GetParam();
    Poinz* point = CreatePointAt(0, 0, 0, nullptr);
    point->selected = c.selected;
    point->detectable = c.detectable;
    point->locked = c.locked;
    SelectPoint(point, c.mode, 0);
    EXPECT_EQ(point->selected, c.wantSelected);
    EXPECT_EQ(point->detectable, c.wantDetectable);
    EXPECT_EQ(point->locked, c.wantLocked);
    EXPECT_EQ(shell.CountCalls("ClearDimensionWallSegmentSelection"), 1);
    DisposePoint(point);
}

// Mode 1 selects a detectable point and leaves an undetectable one alone; 0 and -3 also select.
// Mode 3 flips the selection, yet an undetectable point ends unselected either way. Modes 5, 7 and
// 8 change only the point that was selected: 5 clears selected and detectable, 7 sets locked, 8
// clears it. Mode 4 sets detectable on an unselected point, mode 2 deselects and keeps the lock,
// and modes 6 and 9 leave their rows unchanged.
INSTANTIATE_TEST_SUITE_P(
    Modes, PointModeTest,
    ::testing::Values(PointModeCase{1, 0, 1, 0, 1, 1, 0}, PointModeCase{1, 0, 0, 0, 0, 0, 0},
                      PointModeCase{0, 0, 1, 0, 1, 1, 0}, PointModeCase{-3, 0, 1, 0, 1, 1, 0},
                      PointModeCase{2, 1, 1, 1, 0, 1, 1}, PointModeCase{3, 1, 1, 0, 0, 1, 0},
                      PointModeCase{3, 0, 1, 0, 1, 1, 0}, PointModeCase{3, 0, 0, 0, 0, 0, 0},
                      PointModeCase{3, 1, 0, 0, 0, 0, 0}, PointModeCase{4, 0, 0, 0, 0, 1, 0},
                      PointModeCase{5, 1, 1, 0, 0, 0, 0}, PointModeCase{5, 0, 1, 0, 0, 1, 0},
                      PointModeCase{6, 1, 1, 0, 1, 1, 0}, PointModeCase{7, 1, 1, 0, 1, 1, 1},
                      PointModeCase{7, 0, 1, 0, 0, 1, 0}, PointModeCase{8, 1, 1, 1, 1, 1, 0},
                      PointModeCase{8, 0, 1, 1, 0, 1, 1}, PointModeCase{9, 0, 1, 0, 0, 1, 0}));

TEST_F(SelectionTest, SpecialSelectPointTakesOnlyTheFlagModes)
{
    Poinz* point = CreatePointAt(0, 0, 0, nullptr);
    SpecialSelectPoint(point, kSelect, 0);
    EXPECT_EQ(point->selected, 0);
    point->selected = 1;
    SpecialSelectPoint(point, kLock, 0);
    EXPECT_EQ(point->locked, 1);
    EXPECT_EQ(shell.CountCalls("ClearDimensionWallSegmentSelection"), 0);
    DisposePoint(point);
}

TEST_F(SelectionTest, WallsAndRoofsDoNotCountTheirChildren)
{
    Objex* wall = Wall({0, 10});
    Objex* door = Attach(wall, 0);
    AppendPointToObject(CreatePointAt(2, 0, 0, door), door);
    door->firstPoint->selected = 1;
    // The wall answers from its own points, so a selected door point does not make it selected.
    // IsAnyObjectSelected does look at children, and records in the global the object where it
    // found the point.
    EXPECT_FALSE(IsObjectSelected(wall));
    EXPECT_TRUE(IsAnyObjectSelected(wall));
    EXPECT_EQ(gIsAnyObjectSelectedObject, door);
    // With both selected, the global names the wall: an object's own points are found before those
    // of its children.
    wall->firstPoint->selected = 1;
    EXPECT_TRUE(IsObjectSelected(wall));
    EXPECT_TRUE(IsAnyObjectSelected(wall));
    EXPECT_EQ(gIsAnyObjectSelectedObject, wall);

    Objex* roof = Make(kRoofObj, {{0, 0, 0}, {10, 0, 0}});
    Objex* skylight = Child(roof, kSkylightObj, {{1, 0, 0}});
    skylight->firstPoint->selected = 1;
    EXPECT_FALSE(IsObjectSelected(roof));
    // While the mouse is tracked, a roof does count its children, so the same skylight point now
    // makes it selected. IsRoofObjectSelected still answers no.
    gTrackingMouse = 1;
    EXPECT_TRUE(IsObjectSelected(roof));
    EXPECT_FALSE(IsRoofObjectSelected(roof));

    Objex* group = Make(kGroupObj, {});
    Objex* member = Child(group, kLineObj, {{0, 0, 0}});
    // The selected point sits two levels below a group without points of its own, so the search
    // must go deeper than direct children, while IsRootObjectSelected ignores them.
    Child(member, kLineObj, {{0, 0, 0}})->firstPoint->selected = 1;
    EXPECT_TRUE(IsObjectSelected(group));
    EXPECT_FALSE(IsRootObjectSelected(group));
    EXPECT_FALSE(IsObjectSelected(nullptr));
    // A null object is not an error: the answer is false and the recorded object becomes null too,
    // so no earlier hit is left behind.
    EXPECT_FALSE(IsAnyObjectSelected(nullptr));
    EXPECT_EQ(gIsAnyObjectSelectedObject, nullptr);
}

TEST_F(SelectionTest, EntireSelectionLooksIntoChildrenExceptForWallsAndDecks)
{
    Objex* wall = Wall({0, 10});
    Attach(wall, 0);
    AppendPointToObject(CreatePointAt(1, 0, 0, wall->firstChild), wall->firstChild);
    SelectAll(wall);
    EXPECT_TRUE(IsEntireObjectSelected(wall));

    // The group has no points, so its answer comes from its children, and each of them must be
    // wholly selected. With the first selected and the second not, it is still no.
    Objex* group = Make(kGroupObj, {});
    Objex* a = Child(group, kLineObj, {{0, 0, 0}, {1, 0, 0}});
    SelectAll(a);
    Objex* b = Child(group, kLineObj, {{0, 0, 0}});
    EXPECT_FALSE(IsEntireObjectSelected(group));
    SelectAll(b);
    EXPECT_TRUE(IsEntireObjectSelected(group));
    EXPECT_FALSE(IsEntireObjectSelected(nullptr));

    // Without points there is nothing unselected, so an empty roof counts as wholly selected,
    // while null above does not.
    Objex* roof = Make(kRoofObj, {});
    EXPECT_TRUE(IsEntireRoofObjectSelected(roof));
}

struct OrientationCase {
    int16_t type;
    int32_t subtype;
    intptr_t optionValue;
    bool pointOriented;
};

class PointOrientedTest : public SelectionTest, public ::testing::WithParamInterface<OrientationCase> {};

TEST_P(PointOrientedTest, DecidesByKind)
{
    const OrientationCase& c = GetParam();
    Objex* object = Make(c.type, {});
    object->subtype = c.subtype;
    object->optionValue = c.optionValue;
    EXPECT_EQ(ToolIsPointOriented(200, object), c.pointOriented);
    // Tool 0 is point-oriented for every kind in the table, including those that tool 200 refuses.
    // This needs gPointOrientation at its starting value of 1.
    EXPECT_TRUE(ToolIsPointOriented(0, object));
}

// Among detail shapes, subtypes 6 and 10 are point-oriented with optionValue 0, while subtype 5
// depends on that value: 0 gives false and 1 gives true.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PointOrientedTest,
    ::testing::Values(OrientationCase{kWallObj, 0, 0, true}, OrientationCase{kRoofObj, 0, 0, true},
                      OrientationCase{kRectangleObj, 0, 0, true}, OrientationCase{kOvalObj, 0, 0, false},
                      OrientationCase{kGroupObj, 0, 0, false}, OrientationCase{kStandardTextObj, 0, 0, false},
                      OrientationCase{kDynamicTextObj, 0, 0, true}, OrientationCase{kDimensionLabelObj, 0, 0, false},
                      OrientationCase{kDimensionObj, 0, 0, true}, OrientationCase{kSkylightObj, 0, 0, false},
                      OrientationCase{kDetailShapeObj, 6, 0, true}, OrientationCase{kDetailShapeObj, 5, 0, false},
                      OrientationCase{kDetailShapeObj, 5, 1, true}, OrientationCase{kDetailShapeObj, 10, 0, true}));

TEST_F(SelectionTest, ThePointToolsPassTheToolGateWhateverTheSwitch)
{
    Objex* wall = Make(kWallObj, {});
    EXPECT_EQ(gPointOrientation, 1);
    const ScopedGlobal<uint8_t> off(gPointOrientation, 0);
    EXPECT_FALSE(ToolIsPointOriented(200, wall));
    EXPECT_FALSE(ToolIsPointOriented(0, wall));
    EXPECT_FALSE(ToolIsPointOriented(200, nullptr));
    for (int16_t tool : {216, 7910, 7911, 7912})
        EXPECT_TRUE(ToolIsPointOriented(tool, wall)) << tool;
}

TEST_F(SelectionTest, DoSelectObjectAnswersWhetherTheSelectionChanged)
{
    Objex* group = Make(kGroupObj, {});
    Objex* a = Child(group, kLineObj, {{0, 0, 0}, {1, 0, 0}});
    Objex* b = Child(group, kLineObj, {{0, 0, 0}});
    EXPECT_EQ(DoSelectObject(group, kSelect), 1);
    EXPECT_TRUE(IsEntireObjectSelected(group));

    // One of the group's three points is cleared, which leaves it partly selected. That already
    // counts as selected, so the select answers 0 and does not fill the gap.
    b->firstPoint->selected = 0;
    EXPECT_EQ(DoSelectObject(group, kSelect), 0);  // already selected
    EXPECT_EQ(b->firstPoint->selected, 0);
    EXPECT_EQ(DoSelectObject(group, kToggle), 1);
    EXPECT_FALSE(IsObjectSelected(group));
    EXPECT_EQ(DoSelectObject(group, kDeselect), 0);

    a->firstPoint->detectable = 0;
    EXPECT_EQ(DoSelectObject(group, kSelect), 0);  // undetectable
    EXPECT_FALSE(IsObjectSelected(group));

    // The flag is restored although the answer is 0, so 0 does not mean that no flag was written.
    EXPECT_EQ(DoSelectObject(group, kMakeDetectable), 0);
    EXPECT_EQ(a->firstPoint->detectable, 1);
    EXPECT_EQ(DoSelectObject(group, kLock), 0);  // not selected
    // Lock only takes effect on a selected group, so this select must come first. The selection
    // lasts through lock and unlock, which both answer 1.
    DoSelectObject(group, kSelect);
    EXPECT_EQ(DoSelectObject(group, kLock), 1);
    EXPECT_EQ(b->firstPoint->locked, 1);
    EXPECT_EQ(DoSelectObject(group, kUnlock), 1);
    EXPECT_EQ(b->firstPoint->locked, 0);
    EXPECT_EQ(DoSelectObject(group, kHide), 1);
    EXPECT_FALSE(IsObjectSelected(group));
    EXPECT_TRUE(IsObjectUndetectable(group));
    EXPECT_EQ(DoSelectObject(group, kSelectNothing), 0);
}

TEST_F(SelectionTest, RoofsKeepTheirAttachmentsOutOfASelectButNotOfADeselect)
{
    Objex* roof = Make(kRoofObj, {{0, 0, 0}, {10, 0, 0}});
    Objex* skylight = Child(roof, kSkylightObj, {{1, 0, 0}});
    Objex* dormer = Child(roof, kDormerObj, {{2, 0, 0}});
    SelectObj(roof, kSelect, 0);
    EXPECT_TRUE(IsEntireRoofObjectSelected(roof));
    EXPECT_FALSE(IsObjectSelected(skylight));
    EXPECT_FALSE(IsObjectSelected(dormer));

    SelectAll(skylight);
    SelectAll(dormer);
    SelectObj(roof, kDeselect, 0);
    EXPECT_FALSE(IsRootObjectSelected(roof));
    EXPECT_FALSE(IsObjectSelected(skylight));
    EXPECT_FALSE(IsObjectSelected(dormer));

    // A roof panel differs from a roof: selecting it through SelectObj brings its skylight along,
    // with both of the skylight's points.
    Objex* panel = Make(kRoofPanelObj, {{0, 0, 0}});
    Objex* panelSkylight = Child(panel, kSkylightObj, {{1, 0, 0}, {2, 0, 0}});
    SelectObj(panel, kSelect, 0);
    EXPECT_TRUE(IsEntireObjectSelected(panelSkylight));  // selected as a whole
}

TEST_F(SelectionTest, FeedbackRedrawsDoorsWhoseStateChanged)
{
    Objex* wall = Wall({0, 10});
    Objex* door = Attach(wall, 0);
    AppendPointToObject(CreatePointAt(2, 0, 0, door), door);
    // The last argument asks for drawing. A line is drawn only when the state changes, and the
    // deselect with 0 changes the door but leaves the count at 1.
    SelectObj(door, kSelect, 1);
    EXPECT_EQ(shell.CountCalls("DrawSelectionLine", door), 1);
    SelectObj(door, kSelect, 1);
    EXPECT_EQ(shell.CountCalls("DrawSelectionLine", door), 1);  // no change, no redraw
    SelectObj(door, kDeselect, 0);
    EXPECT_EQ(shell.CountCalls("DrawSelectionLine"), 1);

    Objex* label = Make(kDimensionLabelObj, {{0, 0, 0}});
    gCurTool = 0;  // makes the label point-oriented
    SelectObj(label, kSelect, 1);
    EXPECT_EQ(shell.CountCalls("DrawSelectionLine"), 1);
}

TEST_F(SelectionTest, LayerWalksSkipHiddenLayersAndRefreshTheInspector)
{
    Objex* a = Make(kLineObj, {{0, 0, 0}});
    Objex* b = Make(kLineObj, {{0, 0, 0}}, false, Floor(1));
    Floor(1)->active = 1;
    Objex* c = Make(kLineObj, {{0, 0, 0}}, false, Floor(2));  // not active
    SelectAllLayers(doc->itsLayers, kSelect, 0);
    EXPECT_TRUE(IsObjectSelected(a));
    EXPECT_TRUE(IsObjectSelected(b));
    EXPECT_FALSE(IsObjectSelected(c));
    // Two layers were walked but the inspector is refreshed once, so the call belongs to the walk
    // and not to a layer.
    EXPECT_EQ(shell.CountCalls("UpdatePropertiesState"), 1);

    gCurTool = kSkylightTool;
    SelectAllLayers(doc->itsLayers, kDeselect, 0);
    EXPECT_FALSE(IsObjectSelected(a));
    EXPECT_EQ(shell.CountCalls("UpdatePropertiesState"), 1);

    Floor(0)->visible = 0;
    SelectLayer(Floor(0), kSelect, 0);
    EXPECT_FALSE(IsObjectSelected(a));
}

TEST_F(SelectionTest, VisualWalksOnlyTouchWhatIsOnTheShownPlans)
{
    Objex* shown = Make(kLineObj, {{0, 0, 0}});
    Objex* hidden = Make(kLineObj, {{0, 0, 0}});
    // Zero plan bits put an object on no plan. The rule is applied to children as well, so the
    // roof's skylight is selected while its arrow is not.
    hidden->planBits = 0;
    Objex* roof = Make(kRoofObj, {{0, 0, 0}});
    Objex* skylight = Child(roof, kSkylightObj, {{1, 0, 0}});
    Objex* offPlan = Child(roof, kRoofArrowObj, {{1, 0, 0}});
    offPlan->planBits = 0;
    SelectVisualAllLayers(doc->itsLayers, kSelect, 0);
    EXPECT_TRUE(IsObjectSelected(shown));
    EXPECT_FALSE(IsObjectSelected(hidden));
    EXPECT_TRUE(IsObjectSelected(skylight));  // roofs pass on to their children here
    EXPECT_FALSE(IsObjectSelected(offPlan));

    SelectVisualAllLayers(doc->itsLayers, kDeselect, 0);
    gCurTool = kRemovePointTool;
    SelectVisualLayer(doc->itsCurLayer, kSelect, 0);
    EXPECT_FALSE(IsObjectSelected(skylight));
}

TEST_F(SelectionTest, ClickHelpersSelectPointsOrTheWholeRoot)
{
    Objex* wall = Wall({0, 10, 20});
    SelectObjectSpline(PointAt(wall, 0), PointAt(wall, 1), wall, kSelect, 0);
    EXPECT_EQ(PointAt(wall, 1)->selected, 1);
    EXPECT_EQ(PointAt(wall, 2)->selected, 0);

    Objex* group = Make(kGroupObj, {});
    Objex* member = Child(group, kLineObj, {{0, 0, 0}, {1, 0, 0}});
    Objex* other = Child(group, kLineObj, {{0, 0, 0}});
    // A click on one point of a group member climbs to the root and selects the whole group, so
    // the sibling's point is selected too.
    SelectObjectPoint(member->firstPoint, member, kSelect, 0);
    EXPECT_TRUE(IsEntireObjectSelected(group));
    EXPECT_EQ(other->firstPoint->selected, 1);

    SelectAllLayers(doc->itsLayers, kDeselect, 0);
    gCurTool = kKeyEntryTool;
    SelectObjectSpline(member->firstPoint, member->firstPoint->next, member, kSelect, 0);
    EXPECT_FALSE(IsObjectSelected(group));
    SelectObjectPoint(member->firstPoint, member, kSelect, 0);
    EXPECT_TRUE(IsObjectSelected(group));

    gCurTool = -1;
    // The group is still selected from the step before, so the deselect must work with tool -1 for
    // the last check to hold; the point click then selects nothing.
    SelectAllLayers(doc->itsLayers, kDeselect, 0);
    SelectObjectPoint(member->firstPoint, member, kSelect, 0);
    EXPECT_FALSE(IsObjectSelected(group));
}

TEST_F(SelectionTest, RoofHelpers)
{
    Objex* panel = Make(kRoofPanelObj, {{0, 0, 0}, {10, 0, 0}});
    Objex* arrow = Child(panel, kRoofArrowObj, {{1, 0, 0}, {2, 0, 0}});
    Objex* skylight = Child(panel, kSkylightObj, {{3, 0, 0}, {4, 0, 0}});
    Objex* dormer = Child(panel, kDormerObj, {{5, 0, 0}, {6, 0, 0}});
    Select3DRoofPanelObj(panel);
    EXPECT_TRUE(IsEntireRoofObjectSelected(panel));
    EXPECT_TRUE(IsEntireObjectSelected(arrow));
    EXPECT_FALSE(IsObjectSelected(skylight));

    // One point of two is selected on each attachment. The dormer is then completed, while the
    // skylight keeps its second point unselected.
    dormer->firstPoint->selected = 1;
    skylight->firstPoint->selected = 1;
    SelectEntireRoofAttachments(panel);
    EXPECT_TRUE(IsEntireObjectSelected(dormer));
    // A skylight is selected as a whole, and counts as selected already.
    EXPECT_FALSE(IsEntireObjectSelected(skylight));

    Objex* wall = Wall({0, 10});
    Objex* door = Attach(wall, 0);
    AppendPointToObject(CreatePointAt(1, 0, 0, door), door);
    SelectAll(door);
    // Takes no object: it clears the door on the wall as well as the panel's skylight and dormer,
    // and leaves the arrow, which is not an attachment.
    DeselectAllAttachmentObjects();
    EXPECT_FALSE(IsObjectSelected(door));
    EXPECT_FALSE(IsObjectSelected(skylight));
    EXPECT_FALSE(IsObjectSelected(dormer));
    EXPECT_TRUE(IsEntireObjectSelected(arrow));
}

TEST_F(SelectionTest, FirstSelectedFgObjectIsAnImportedGroup)
{
    Objex* plain = Make(kGroupObj, {});
    Child(plain, kLineObj, {{0, 0, 0}});
    Objex* mesh = Make(kGroupObj, {});
    mesh->subtype = kMeshGroup;
    Child(mesh, kLineObj, {{0, 0, 0}});
    Objex* solid = Make(kGroupObj, {});
    Child(solid, kImportedSolidObj, {{0, 0, 0}});
    for (Objex* group : {plain, mesh, solid})
        SelectObj(group, kSelect, 0);
    // True asks for the group with the mesh subtype, false for the one with an imported solid
    // child. The plain group comes first and is selected, but neither query returns it.
    EXPECT_EQ(GetFirstSelectedFgObject(true), mesh);
    EXPECT_EQ(GetFirstSelectedFgObject(false), solid);
    SelectObj(solid, kDeselect, 0);
    EXPECT_EQ(GetFirstSelectedFgObject(false), nullptr);
}

// Every point's selected flag, children after their parent, layer by layer.
std::vector<uint8_t> SelectedFlags(Layer* layer)
{
    std::vector<uint8_t> flags;
    const auto walk = [&flags](auto& self, const Objex* object) -> void {
        for (const Poinz* point = object->firstPoint; point; point = point->next)
            flags.push_back(point->selected);
        for (const Objex* child = object->firstChild; child; child = child->next)
            self(self, child);
    };
    for (; layer; layer = layer->next)
        for (const Objex* object = layer->firstObject; object; object = object->next)
            walk(walk, object);
    return flags;
}

TEST_F(SelectionTest, DeselectingAllLayersInPlaceClearsWhatTheWalkClears)
{
    Objex* line = Make(kLineObj, {{0, 0, 0}, {1, 0, 0}});
    Objex* text = Make(kStandardTextObj, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}});  // taken as a whole
    Objex* wall = Wall({0, 10});
    Objex* door = Attach(wall, 0);
    AppendPointToObject(CreatePointAt(2, 0, 0, door), door);
    Objex* group = Make(kGroupObj, {});
    Child(group, kLineObj, {{0, 0, 0}, {1, 0, 0}});
    Objex* roof = Make(kRoofObj, {{0, 0, 0}, {10, 0, 0}});
    Child(roof, kSkylightObj, {{1, 0, 0}});
    Make(kLineObj, {});
    Objex* inactive = Make(kLineObj, {{0, 0, 0}, {1, 0, 0}}, false, Floor(2));
    Objex* hidden = Make(kLineObj, {{0, 0, 0}, {1, 0, 0}}, false, Floor(1));
    Floor(1)->active = 1;
    Floor(1)->visible = 0;
    // Some points selected each way: whole objects, part of one, a child
    // alone under an unselected wall.
    const auto select = [&] {
        for (Objex* o : {line, text, inactive, hidden})
            for (Poinz* p = o->firstPoint; p; p = p->next)
                p->selected = 1;
        line->firstPoint->selected = 0;
        door->firstPoint->selected = 1;
        SetObjectSelectFlags(group, 1);
        SetObjectSelectFlags(roof, 1);
    };

    // The tool affects the walk, so each pass measures it afresh: with the skylight tool, for
    // instance, a deselect does not refresh the inspector.
    for (const int16_t tool : {int16_t{0}, int16_t{-1}, int16_t{kSkylightTool}}) {
        SCOPED_TRACE(tool);
        gCurTool = tool;
        select();
        const int updatesBefore = shell.CountCalls("UpdatePropertiesState");
        SelectAllLayers(doc->itsLayers, kDeselect, 0);
        const std::vector<uint8_t> walked = SelectedFlags(doc->itsLayers);
        const int updates = shell.CountCalls("UpdatePropertiesState") - updatesBefore;
        EXPECT_EQ(walked[0], 0);
        EXPECT_EQ(inactive->firstPoint->selected, 1);

        select();
        // Recorded, the calls are the walk's.
        const int clearsBefore = shell.CountCalls("ClearDimensionWallSegmentSelection");
        SelectAllLayers(doc->itsLayers, kDeselect, 0);
        const int walkClears = shell.CountCalls("ClearDimensionWallSegmentSelection") - clearsBefore;
        select();
        DeselectAllLayers(doc->itsLayers);
        EXPECT_EQ(SelectedFlags(doc->itsLayers), walked);
        // The count started before the walk, so it holds the walk's clears plus those of
        // DeselectAllLayers, which must be equal.
        EXPECT_EQ(shell.CountCalls("ClearDimensionWallSegmentSelection") - clearsBefore, 2 * walkClears);

        // What the objects with children call on their own, still walked.
        select();
        const int ownBefore = shell.CountCalls("ClearDimensionWallSegmentSelection");
        for (Objex* o : {wall, group, roof})
            SelectObj(o, kDeselect, 0);
        const int childClears = shell.CountCalls("ClearDimensionWallSegmentSelection") - ownBefore;

        // Unrecorded, the flags in place; the kept sides cleared once for the
        // others, as the walk's later calls find nothing more to clear.
        select();
        // Static because the hooks are plain function pointers: a lambda converts to one only when
        // it captures nothing. The counters outlive a pass of the loop, so they are reset each
        // time.
        static int sUpdates, sClears;
        sUpdates = sClears = 0;
        {
            const ScopedHook<void (*)(int)> update(gShellServices.UpdatePropertiesState, [](int) { ++sUpdates; });
            const ScopedHook<bool (*)()> clear(gTrackingHooks.ClearDimensionWallSegmentSelection, [] {
                ++sClears;
                return false;
            });
            // DeselectAllLayers works differently without a recorder. It must be put back before
            // the next pass, which counts calls through shell again.
            SetHookRecorder(nullptr);
            DeselectAllLayers(doc->itsLayers);
            SetHookRecorder(&shell);
        }
        EXPECT_EQ(SelectedFlags(doc->itsLayers), walked);
        EXPECT_EQ(sUpdates, updates);
        // If the walk made 9 clears and the objects with children 6, then 7 are expected: those 6
        // and one for all the rest. If both counts are equal, nothing is added.
        EXPECT_EQ(sClears, childClears + (walkClears > childClears ? 1 : 0));
    }
}

}  // namespace
