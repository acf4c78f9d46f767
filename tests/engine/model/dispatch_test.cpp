/*
 * Sends command numbers through SelectedObject, the central dispatch, and checks what each does to
 * the objects it reaches. Walk hands a command to the walker over all layers, while direct calls
 * aim at one object and whatever lies below it. The parameter is a single integer that carries
 * either a plain value or the address of a record. Effects are read from points, type records and
 * globals, and rebuilds from the shell's call log. That log adds up until shell.Clear(), and a
 * walk also meets objects left by earlier steps of the same test, so the order of steps matters.
 */
#include "engine/model/dispatch.h"

#include "engine/model/deleting.h"
#include "engine/model/object_edits.h"
#include "engine/model/plan_transforms.h"
#include "engine/model/render_flags.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "tests/engine/model/transform_fixture.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

// Kept at file scope because the replacement is a plain function and cannot capture state; it is
// zeroed before each counted walk.
int sVisits;
// Stands in for the dispatch, counts non-null objects and passes the call on, so the real work
// still happens. Children are counted too, because the dispatch descends through the replaceable
// SelectedObject and not straight into itself.
void CountingSelectedObject(Objex* object, uint8_t onlySelected, int32_t command, intptr_t parameter)
{
    if (object)
        ++sVisits;
    HostSelectedObject(object, onlySelected, command, parameter);
}

// Only the address is passed, so the record must outlive the call. The const is lost on the way,
// and commands do write back: the rotation test reads an offset that the dispatch stored in its
// record.
intptr_t Parameter(const void* record) { return reinterpret_cast<intptr_t>(record); }

class DispatchTest : public TransformTest {
protected:
    // A group holding one selected shape, so that the walkers take it.
    Objex* Group(int32_t subtype = 0)
    {
        Objex* group = Make(kGroupObj, {});
        group->subtype = subtype;
        ChildShape(group, kOpenPolygonObj, {{{10, 0, 0}}});
        return group;
    }

    // Takes the swing in degrees for readable tables and stores radians, so 90 becomes pi / 2.
    Objex* Door(Objex* wall, float swingDegrees, int16_t style = 0)
    {
        Objex* door = Attach(wall, 0);
        AddPoint(door, {{2, 0, 0}});
        Record(door)->style = style;
        Record(door)->swingAngle = swingDegrees * kPi / 180;
        return door;
    }

    // Small values travel as fake pointers: a void* made from 42 reaches the command as the
    // integer 42. Passing 0 for onlySelected lets the walk reach unselected objects as well.
    void Walk(int32_t command, const void* record = nullptr, uint8_t onlySelected = 1)
    {
        SelectedObjectAllLayers(doc->itsLayers, onlySelected, command, Parameter(record));
    }

    std::vector<std::string> Rebuilds() const
    {
        // The names passed here are left out of the result, so the tests compare only the
        // remaining calls, in order.
        return shell.CallNames({"DeleteRendererObject", "DoGetFacet3DBounds"});
    }
};

TEST_F(DispatchTest, UnknownCommandChangesNothingButVisitsEveryChild)
{
    Objex* group = Group();
    // A second level of nesting shows that the descent does not stop at direct children.
    Objex* inner = Child(group, kGroupObj);
    ChildShape(inner, kOpenPolygonObj, {{{1, 2, 3}}});
    Objex* wall = Wall({0, 10});
    SelectAll(wall);
    Door(wall, 90);
    const auto before = Xs(group->firstChild);

    // Installed after the objects are built, so that building them cannot add to the count.
    ScopedReplacement<void(Objex*, uint8_t, int32_t, intptr_t)> counting(SelectedObject, &CountingSelectedObject);
    sVisits = 0;
    shell.Clear();
    Walk(4242);
    EXPECT_EQ(sVisits, 6);  // group, shape, inner group, its shape, wall, door
    EXPECT_EQ(Xs(group->firstChild), before);
    EXPECT_EQ(Rebuilds(), std::vector<std::string>{});
    EXPECT_EQ(Record(wall->firstChild)->swingAngle, kPi / 2);

    // A command without its record walks the children too.
    sVisits = 0;
    // Starting at the group leaves out the wall and door: group, shape, inner group and its shape
    // make 4.
    SelectedObject(group, 0, kMoveCommand, 0);
    EXPECT_EQ(sVisits, 4);
    EXPECT_EQ(Xs(group->firstChild), before);
}

TEST_F(DispatchTest, RecomputeBoundsCommandRefreshesStoredBoundsOfEveryObject)
{
    Objex* shape = Make(kOpenPolygonObj, {{0, 0, 0}, {10, 0, 0}});
    Objex* group = Group();
    // Stores the old boxes first, with right edges at 10. Without this the command might merely be
    // filling empty bounds instead of replacing stale ones.
    UpdateObjectBounds(shape);
    UpdateObjectBounds(group->firstChild);
    // Points moved behind the stored bounds' back.
    LastPoint(shape)->position.x = 50.0f;
    group->firstChild->firstPoint->position.x = 40.0f;
    Walk(kRecomputeBoundsCommand, nullptr, 0);
    EXPECT_FLOAT_EQ(shape->bounds3D.floatRight, 50.0f);
    EXPECT_FLOAT_EQ(group->firstChild->bounds3D.floatRight, 40.0f);
}

TEST_F(DispatchTest, CabinetGroupsKeepTheirAngleWrappedOnce)
{
    // Angles are kept in degrees and corrected by 360 at most once: 350 + 20 = 370 becomes 10, and
    // 350 - 370 = -20 becomes 340. Exactly 360 is left as it is, so the range includes both ends.
    struct Case {
        float start, turn, expected;
    } cases[] = {{350, 20, 10}, {350, -370, 340}, {350, 10, 360}, {5, -10, 355}};
    for (const Case& c : cases) {
        Objex* cabinet = Group(kCabinetGroup);
        auto* state = new CabinetState();
        state->angle = c.start;
        cabinet->typeData = state;
        TransformRecord record;
        // The record holds radians while the cabinet stores degrees, so the dispatch has to
        // convert before adding.
        record.angle = c.turn * kPi / 180;
        SelectedObject(cabinet, 1, kRotateCommand, Parameter(&record));
        EXPECT_NEAR(state->angle, c.expected, 1e-3f) << c.start << " " << c.turn;
    }
    // A tool-owned group keeps its turn in param5, the same way.
    Objex* owned = Group();
    owned->ownerToolID = 118;
    owned->param5 = 355;
    TransformRecord record;
    record.angle = 10 * kPi / 180;
    SelectedObject(owned, 1, kRotatePlanCommand, Parameter(&record));
    // 355 + 10 = 365 wraps to 5.
    EXPECT_NEAR(owned->param5, 5, 1e-3f);
}

TEST_F(DispatchTest, DoorFlipsNegateTheSwingAndSetItsSide)
{
    // The side follows from the new swing taken modulo 360: between 0 and 180 gives code 4, above
    // 180 gives 0. So -90 flips to 90 and gets 4, while 200 flips to -200, which equals 160, and
    // also gets 4. Flipping -200 gives 200, hence 0.
    struct Case {
        float swing;
        int16_t style;
        float expectedSwing;
        int16_t expectedCode;
        uint8_t flipped;
    } cases[] = {
        {90, 0, -90, 0, 0},
        {-90, 0, 90, 4, 0},
        {200, 0, -200, 4, 0},
        {-200, 0, 200, 0, 0},
        {90, 503, 90, 7, 1},  // only the flipped flag
    };
    for (const Case& c : cases) {
        Objex* wall = Wall({0, 10});
        Objex* door = Door(wall, c.swing, c.style);
        // A marker that neither side uses: with style 503 it must still be 7 afterwards, which
        // shows that the code was not touched.
        Record(door)->swingCode = 7;
        gCommandHappened = 0;
        shell.Clear();
        SelectedObject(door, 1, kFlipAboutVerticalCommand, 0);
        EXPECT_NEAR(Record(door)->swingAngle * 180 / kPi, c.expectedSwing, 1e-3f);
        EXPECT_EQ(Record(door)->swingCode, c.expectedCode);
        EXPECT_EQ(Record(door)->flipped, c.flipped);
        EXPECT_EQ(gCommandHappened, 1);
        // The wall refreshes its attachments only when the swing really changed; style 503 merely
        // sets a flag.
        EXPECT_EQ(shell.CountCalls("UpdateAllWallAttachments", wall), c.style == 503 ? 0 : 1);
    }

    // The plan flip does the same without the command flag.
    Objex* wall = Wall({0, 10});
    Objex* door = Door(wall, 90);
    gCommandHappened = 0;
    SelectedObject(door, 0, kFlipPlanLeftRight, 0);
    EXPECT_EQ(Record(door)->swingCode, 0);
    EXPECT_EQ(gCommandHappened, 0);
}

TEST_F(DispatchTest, MirrorFlipsByKind)
{
    // Mirroring about 50 maps x to 100 - x, so the wall's 0 and 10 become 100 and 90.
    gFlipCenterX = 50;
    Objex* wall = Wall({0, 10});
    Objex* component = Attach(wall, 0, 2, kComponentObj);
    AddPoint(component, {{2, 0, 0}});
    Objex* window = Attach(wall, 0, 4, kWindowObj);
    AddPoint(window, {{4, 0, 0}});
    SelectAll(wall);

    Objex* fixed = Make(kGroupObj, {});
    // Moving the centre from 15 to 85 shifts both points by 70, to 80 and 90. Mirroring point by
    // point would give 90 and then 80, so the order of the values tells the two apart.
    Objex* piece = ChildShape(fixed, 68, {{{10, 0, 0}}, {{20, 0, 4}}});
    piece->firstCompanion = Loose(kLineObj, {{0, 0, 0}});
    UpdateObjectBounds(fixed);

    gCommandHappened = 0;
    Walk(kFlipAboutVerticalCommand);
    EXPECT_EQ(gCommandHappened, 1);
    EXPECT_EQ(Xs(wall), (std::vector<float>{100, 90}));
    EXPECT_EQ(Record(component)->flipped, 1);
    EXPECT_EQ(Xs(window), std::vector<float>{4});  // windows follow their wall
    // The piece keeps its orientation and moves to the mirrored centre (15 -> 85).
    EXPECT_EQ(Xs(piece), (std::vector<float>{80, 90}));
    EXPECT_EQ(shell.CountCalls("UpdateFixedComponent", piece), 1);
    EXPECT_FLOAT_EQ(fixed->bounds3D.floatLeft, 80);  // the walker refreshes the group's box
}

TEST_F(DispatchTest, PlanFlipsWalkEverything)
{
    // The points are deliberately unselected: a plan flip turns the whole plan, whatever the
    // selection.
    Objex* panel = Shape(kRoofPanelObj, {{{5, 0, 5}, {}, {}, false}});
    panel->param1 = 30;
    Objex* path = Shape(kPathwayObj, {{{5, 0, 5}, {}, {}, false}});
    Walk(kFlipPlanLeftRight, nullptr, 0);
    // Left to right gives 180 - 30 = 150; the later top to bottom flip gives 360 - 150 = 210.
    EXPECT_NEAR(panel->param1, 150, 1e-3f);
    EXPECT_EQ(Xs(path), std::vector<float>{-5});
    EXPECT_EQ(shell.CountCalls("Update3DRoofPanel", panel), 1);
    EXPECT_EQ(shell.CountCalls("Update3DPath", path), 1);
    Walk(kFlipPlanTopBottom, nullptr, 0);
    EXPECT_NEAR(panel->param1, 210, 1e-3f);
}

TEST_F(DispatchTest, MovesRebuildEachKindByItsRow)
{
    // Each row lists the exact calls in order, so the specific rebuild has to come before
    // ObjectChanged3D. A door is the exception: it has no calls and, as checked below, does not
    // move by this command.
    struct Case {
        int16_t type;
        std::vector<std::string> calls;
    } cases[] = {
        {kWallObj, {"Update3DWall", "UpdateAllWallAttachments", "ObjectChanged3D"}},
        {kFloorObj, {"Update3DFloorSkirting", "ObjectChanged3D"}},
        {kCabinetPieceObj, {"Update3DFloorSkirting", "ObjectChanged3D"}},
        {kRoofObj, {"Update3DRoof", "Refresh", "ObjectChanged3D"}},
        {kPathwayObj, {"Update3DPath", "ObjectChanged3D"}},
        {kEdgingObj, {"UpdateEdgingObject", "ObjectChanged3D"}},
        {kFenceObj, {"UpdateFenceObject", "ObjectChanged3D"}},
        {kStaircaseObj, {"UpdateStairObject", "ObjectChanged3D"}},
        {kRailingObj, {"UpdateRailObject", "ObjectChanged3D"}},
        {kDeckObj, {"Update3DDeck", "ObjectChanged3D"}},
        {kRoofPanelObj, {"Update3DRoofPanel", "ObjectChanged3D"}},
        {kPhotoObj, {"Update3DPhoto", "ObjectChanged3D"}},
        {kExcavationObj, {"Update3DTopoCutoutDepthObject", "ObjectChanged3D"}},
        {kCeilingObj, {"Update3DCeiling", "ObjectChanged3D"}},
        {kOpenPolygonObj, {"ObjectChanged3D"}},
        {kDoorObj, {}},
    };
    TransformRecord record;
    record.offset = {1, 0, 0};
    for (const Case& c : cases) {
        Objex* object = Shape(c.type, {{{0, 0, 0}}});
        // Drops whatever was logged while the object was built, so that only the move is compared.
        shell.Clear();
        SelectedObject(object, 1, kMoveCommand, Parameter(&record));
        EXPECT_EQ(Rebuilds(), c.calls) << c.type;
        EXPECT_EQ(Xs(object), std::vector<float>{c.type == kDoorObj ? 0.0f : 1.0f}) << c.type;
    }

    // A library drop moves without re-rendering.
    gSymbarObjectDrop = 1;
    // The drop flag stays set until the end of the test, so moves added after this point would
    // lack ObjectChanged3D too.
    Objex* path = Shape(kPathwayObj, {{{0, 0, 0}}});
    shell.Clear();
    SelectedObject(path, 1, kMoveCommand, Parameter(&record));
    EXPECT_EQ(Rebuilds(), std::vector<std::string>{"Update3DPath"});
}

TEST_F(DispatchTest, ARoofWithASelectedSkylightMovesItWithoutDescending)
{
    Objex* roof = Shape(kRoofObj, {{{0, 0, 0}, {}, {}, false}, {{40, 0, 0}, {}, {}, false}});
    Objex* skylight = Skylight(roof, true);
    TransformRecord record;
    record.offset = {3, 0, 0};
    Walk(kMoveCommand, &record);
    // Had the walk gone on to the skylight after the roof moved it, the offset of 3 would count
    // twice and give 16.
    EXPECT_EQ(Xs(skylight), std::vector<float>{13});  // moved once, by the roof
    EXPECT_EQ(Xs(roof), (std::vector<float>{0, 40}));
    EXPECT_EQ(shell.CountCalls("Update3DRoof", roof), 1);
    // This refresh belongs to the end of a descent, and here there was none.
    EXPECT_EQ(shell.CountCalls("UpdateAllRoofAttachments", roof), 0);

    // Commands that descend end with the roof's attachments.
    Walk(kSmoothCommand, nullptr, 0);
    EXPECT_EQ(shell.CountCalls("UpdateAllRoofAttachments", roof), 1);
}

TEST_F(DispatchTest, CutDeletesSelectedUnlockedAttachments)
{
    Objex* wall = Wall({0, 10});
    Objex* window = Attach(wall, 0, 2, kWindowObj);
    AddPoint(window, {{2, 0, 0}});
    Objex* door = Door(wall, 90);
    // The lock on the first point is all that keeps the selected door from being deleted with the
    // window.
    door->firstPoint->locked = 1;
    Objex* deck = Make(kDeckObj, {{0, 0, 0}, {10, 0, 0}});
    Objex* steps = Attach(deck, 0, 2, kDeckStepsObj);
    AddPoint(steps, {{3, 0, 0}});
    gRefreshRender = 0;
    shell.Clear();

    // This deletes the window and the steps, so their pointers must not be read again; the checks
    // go through the parents' child lists.
    Walk(kCutAttachmentsCommand, nullptr, 0);
    EXPECT_EQ(wall->firstChild, door);
    EXPECT_EQ(door->next, nullptr);
    EXPECT_EQ(deck->firstChild, nullptr);
    // After a cut the wall is only reported as changed, while the deck is rebuilt.
    EXPECT_EQ(shell.CountCalls("ObjectChanged3D", wall), 1);
    EXPECT_EQ(shell.CountCalls("Update3DDeck", deck), 1);
    EXPECT_EQ(gRefreshRender, 1);
    EXPECT_EQ(door->firstPoint->selected, 1);

    // The delete key rebuilds a wall parent as well.
    door->firstPoint->locked = 0;
    shell.Clear();
    Walk(kDeleteKeyCommand, nullptr, 0);
    EXPECT_EQ(wall->firstChild, nullptr);
    EXPECT_EQ(shell.CountCalls("Update3DWall", wall), 1);
}

TEST_F(DispatchTest, NudgeStepsOnePixelOrOneSnapStep)
{
    settings->snapToGrid = 0;
    // Without snapping a nudge is one screen pixel, which at this zoom is 1 / 0.6, about 1.67
    // units.
    settings->zoom = 0.6f;
    Objex* object = Shape(kOpenPolygonObj, {{{0, 0, 0}}});
    Walk(kNudgeRightCommand, settings);
    EXPECT_NEAR(object->firstPoint->position.x, 1 / 0.6f, 1e-5f);

    settings->snapToGrid = 1;
    settings->snapSpacing = {1, 1};
    Walk(kNudgeDownCommand, settings);
    // The expected step comes from the unit helper itself, so the test follows its scaling. Only
    // the size of the move is checked, not its sign.
    const float step = ConvertWorldToScreen(1, settings, false);
    EXPECT_NEAR(std::fabs(object->firstPoint->position.z), step, 1e-5f);
    EXPECT_NEAR(object->firstPoint->position.x, 1 / 0.6f, 1e-5f);
    Walk(kNudgeDownCommand);  // without the settings record nothing moves
    EXPECT_NEAR(std::fabs(object->firstPoint->position.z), step, 1e-5f);
}

TEST_F(DispatchTest, CountingGroupsOverloadsAbove25)
{
    // Tests both sides of the limit: 25 groups are still accepted and 26 raise the flag.
    for (int groups : {25, 26}) {
        Objex* top = Group();
        // Starts at 1 because the top group counts as well. Its one shape is not a group and adds
        // nothing.
        for (int i = 1; i < groups; ++i)
            Child(top, kGroupObj);
        gOverload = 0;
        Walk(kCountGroupsCommand);
        // The count starts afresh with each walk: the second round expects 26, not 25 + 26.
        EXPECT_EQ(gObjectCount, groups);
        EXPECT_EQ(gOverload, groups > 25 ? 1 : 0);
        // Removed so that the next round's walk does not count these groups again.
        DeleteObj(top);
    }
}

TEST_F(DispatchTest, RotationMovesPlantsAndTextsWithoutTurningThem)
{
    Objex* plant = Shape(kPlantObj, {{{8, 0, -2}}, {{12, 0, 2}}});
    TransformRecord record;
    record.angle = kPi / 2;
    Walk(kRotateCommand, &record);
    EXPECT_EQ(Xs(plant), (std::vector<float>{-2, 2}));  // the centre (10, 0) went to (0, -10)
    // The centre moves by -10 in z, so -2 becomes -12. Both points get the same shift, which keeps
    // the plant's own orientation.
    EXPECT_NEAR(plant->firstPoint->position.z, -12, 1e-4f);
    // The dispatch leaves the shift it worked out in the caller's record.
    ExpectVector(record.offset, {-10, 0, -10});
    EXPECT_EQ(shell.CountCalls("GetPlantBounds", plant), 1);

    Objex* stair = Shape(kStaircaseObj, {{{10, 0, 0}}, {{20, 0, 0}, {}, {}, false}});
    // Clears that leftover offset before the record is used for another rotation.
    record = {};
    record.angle = kPi;
    Walk(kRotateCommand, &record);
    EXPECT_EQ(Xs(stair), (std::vector<float>{-10, -20}));  // selected whole first
    EXPECT_EQ(shell.CountCalls("UpdateStairObject", stair), 1);
}

TEST_F(DispatchTest, ScalingLeavesFixedSizeKinds)
{
    TransformRecord record;
    record.scale = {2, 2, 2};
    Objex* plant = Shape(kPlantObj, {{{1, 0, 0}}});
    Objex* text = Shape(kDynamicTextObj, {{{1, 0, 0}}});
    Objex* odd = Shape(kOpenPolygonObj, {{{1, 0, 0}}});
    // An otherwise scalable polygon is exempted by its subtype alone, and the group below by its
    // owner tool.
    odd->subtype = 89;
    Objex* owned = Group();
    owned->ownerToolID = 133;
    // The control: it shows that the same walk does scale, since x goes from 1 to 2.
    Objex* wall = Shape(kWallObj, {{{1, 0, 0}}});
    Walk(kScaleCommand, &record);
    EXPECT_EQ(Xs(plant), std::vector<float>{1});
    EXPECT_EQ(Xs(text), std::vector<float>{1});
    EXPECT_EQ(Xs(odd), std::vector<float>{1});
    EXPECT_EQ(Xs(owned->firstChild), std::vector<float>{10});
    EXPECT_EQ(Xs(wall), std::vector<float>{2});
    EXPECT_EQ(shell.CountCalls("Update3DWall", wall), 1);
}

TEST_F(DispatchTest, ShearMovesLabelsByTheirCentre)
{
    TransformRecord record;
    record.fromCorner = {10, 0, 10};
    record.toCorner = {12, 0, 10};
    // The stored 2D box is in view coordinates: look straight down on the plan.
    gXViewAngle = 90;
    gCosXAngle = std::cos(90 * gPiDiv180);
    gSinXAngle = std::sin(90 * gPiDiv180);
    Objex* label = Shape(kDimensionLabelObj, {{{4, 0, 4}}, {{6, 0, 6}}});
    Objex* line = Shape(kOpenPolygonObj, {{{4, 0, 4}}, {{6, 0, 6}}});
    // Confirms that the view is set up, with z 4 as the top of the box. Otherwise the label's
    // centre, and the result below, would mean nothing.
    ASSERT_FLOAT_EQ(label->bounds.floatTop, 4);
    Walk(kShearCommand, &record);
    EXPECT_EQ(Xs(label), (std::vector<float>{5, 7}));  // centre (5, 5) -> (6, 5)
    // The line is sheared point by point, so its x span grows from 2 to 2.4, while the label only
    // shifts by 1 and keeps its span of 2.
    EXPECT_EQ(Xs(line), (std::vector<float>{4.8f, 7.2f}));
}

TEST_F(DispatchTest, LabelFontsAndArrowHeads)
{
    Objex* label = Shape(kDimensionLabelObj, {{{0, 0, 0}}});
    auto* record = new DimensionLabelRecord();
    label->typeData = record;
    Objex* older = Shape(102, {{{0, 0, 0}}});
    auto* info = new DimensionInfo();
    // Links dimension and label in both directions, as the font command below needs to get from
    // one to the other.
    info->labelObject = label;
    older->typeData = info;
    record->owner = older;

    LOGFONT font;
    font.lfHeight = 14;
    font.lfFaceName[0] = 'A';
    // Sent to the dimension, yet the font ends up in the label's record, found through
    // labelObject.
    SelectedObject(older, 1, kLabelFontCommand, Parameter(&font));
    EXPECT_EQ(record->font.lfHeight, 14);
    EXPECT_EQ(record->font.lfFaceName[0], 'A');
    // These three go to the label itself and carry their value directly in the parameter, not
    // through an address.
    SelectedObject(label, 1, kLabelFontNumberCommand, 3);
    SelectedObject(label, 1, kLabelFontSizeCommand, 12);
    SelectedObject(label, 1, kLabelFontStyleCommand, 0x1FF);
    EXPECT_EQ(record->fontNumber, 3);
    EXPECT_EQ(record->fontSize, 12);
    // The style sent was 0x1FF, but what is stored fits in eight bits.
    EXPECT_EQ(record->fontStyle, 0xFF);

    Objex* dimension = Shape(kDimensionObj, {{{0, 0, 0}}});
    auto* dimensionInfo = new DimensionInfo();
    dimensionInfo->flags = 0x7F | 0x100;
    dimension->typeData = dimensionInfo;
    SelectedObject(dimension, 1, 5088, 0);
    // The low seven bits are replaced as a set, leaving only 0x4, while 0x100 lies outside them
    // and survives: 0x17F becomes 0x104.
    EXPECT_EQ(dimensionInfo->flags, 0x4 | 0x100);
}

TEST_F(DispatchTest, SmallSettersOverTheSelection)
{
    Objex* path = Shape(kPathwayObj, {{{0, 0, 0}}, {{5, 0, 0}}});
    Objex* railing = Shape(kRailingObj, {{{0, 0, 0}}, {{5, 0, 0}}, {{5, 0, 5}}});
    railing->subtype = 802;
    Walk(kLeftTextureCommand, reinterpret_cast<void*>(intptr_t{42}));
    EXPECT_EQ(path->firstPoint->next->leftTextureID, 42);
    EXPECT_EQ(path->firstPoint->rightTextureID, 0);

    settings->curveTension = 10;
    Walk(kCurveTensionCommand);
    EXPECT_EQ(railing->subtype, 803);
    // The middle point's tangent equals the vector between its neighbours, (5, 0, 5) - (0, 0, 0).
    ExpectVector(PointAt(railing, 1)->outTangent, {5, 0, 5});
    EXPECT_EQ(shell.CountCalls("UpdateRailObject", railing), 1);
    // The log has not been cleared, so this one call covers both the texture walk and the tension
    // walk.
    EXPECT_EQ(shell.CountCalls("Update3DPath", path), 1);
    Walk(kUnsmoothObjectsCommand);
    ExpectVector(PointAt(railing, 1)->outTangent, {0, 0, 0});
    // Removing the tangents does not bring back the earlier subtype 802.
    EXPECT_EQ(railing->subtype, 803);

    settings->clearViewColor = {1, 2, 3};
    Objex* unselected = Shape(kPathwayObj, {{{0, 0, 0}, {}, {}, false}});
    // Although the walk visits unselected objects here, the command checks the selection itself
    // and leaves the second path uncoloured.
    Walk(kFillColorCommand, settings, 0);
    EXPECT_EQ(path->fillColor, (RGBColor{1, 2, 3}));
    EXPECT_EQ(unselected->fillColor, RGBColor{});

    Objex* plant = Shape(kPlantObj, {{{0, 0, 0}}});
    plant->plantAge = 2;
    Walk(kGrowPlantsCommand, reinterpret_cast<void*>(intptr_t{-5}));
    // 2 - 5 would be -3; the age is held at a minimum of 1.
    EXPECT_FLOAT_EQ(plant->plantAge, 1);
    Walk(kPlantingAgeCommand, reinterpret_cast<void*>(intptr_t{7}));
    // The planting age is kept in fillPattern, apart from the plantAge that growing changes.
    EXPECT_EQ(plant->fillPattern, 7);
    EXPECT_EQ(shell.CountCalls("GetPlantBounds", plant), 2);
}

TEST_F(DispatchTest, SelectTakesWholeObjectsAndSkipsUnselectedRoofs)
{
    // One selected point is enough for the whole path to be taken, while the roof below has none
    // and stays unselected.
    Objex* line = Shape(kPathwayObj, {{{0, 0, 0}}, {{5, 0, 0}, {}, {}, false}});
    Objex* roof = Shape(kRoofObj, {{{0, 0, 0}, {}, {}, false}});
    Walk(kSelectCommand);
    EXPECT_EQ(PointAt(line, 1)->selected, 1);
    EXPECT_EQ(roof->firstPoint->selected, 0);
}

TEST_F(DispatchTest, ExtrudeAndRevolveThroughTheDispatch)
{
    Objex* profile = Shape(kClosedPolygonObj, {{{10, 0, 0}}, {{12, 0, 0}}, {{12, -4, 0}}}, true);
    TransformRecord record;
    record.depth = -10;
    Walk(kExtrudeCommand, &record);
    // Two rings: the profile itself and its copy at the given depth.
    EXPECT_EQ(profile->ringCount, 2);
    Objex* other = Shape(kOpenPolygonObj, {{{10, 0, 0}}});
    RevolveRecord revolve;
    revolve.sweepAngle = 2 * kPi;
    // Called on the one object, because a walk would also revolve the profile that is still
    // selected.
    SelectedObject(other, 1, kRevolveCommand, Parameter(&revolve));
    // 17 rings bound 16 steps around the full turn.
    EXPECT_EQ(other->ringCount, 17);
}
}  // namespace
