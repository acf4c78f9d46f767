// The room tool's selection limit, plan numbering and colours, and its
// labels; the slots InstallChambrinoReplacements fills.

#include "engine/model/doc_state.h"
#include "engine/model/selection.h"
#include "tests/tools/chambrino/room_fixture.h"
#include "tools/chambrino/room_labels.h"

namespace {

// Checks the room tool's slots while RoomDocumentTest keeps them filled: plan colours, visibility
// on a plan, the selection limit and the labels a merge leaves on the floor. The tests set fields
// on objects directly, call the engine function through its slot and compare the outcome. The
// slots and gLimitSelection are globals, so the order of switching and selecting within a test
// matters. Two plain tests need no document: one feeds label widths in as numbers, the other fills
// the slots itself and puts them back.
bool Same(const RGBColor& a, const RGBColor& b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }

TEST_F(RoomDocumentTest, PlanColoursFollowTheRoomToolsNumbering)
{
    DocState* s = doc->itsDocState;
    // The five colours differ in red alone, 1 to 5, so a mixed-up plan shows in the comparison.
    s->floorPlanColor = {1, 0, 0};
    s->landscapePlanColor = {2, 0, 0};
    s->detailPlanColor = {3, 0, 0};
    s->clearViewColor = {4, 0, 0};
    s->foundationPlanColor = {5, 0, 0};
    Objex* room = AddRoom(first, {0, 0, 100, 100});
    room->planBits = kRoomPlans::kLandscape;
    Objex* other = AddLineObject(first, 0, 0, 10, 0, 0, nullptr);
    struct Case {
        int16_t type;
        int32_t planBits;
        RGBColor expected;
    };
    // Bits can combine: a wall with 6 (4 and 2) still takes the floor colour, while a closed
    // polygon with 3 (1 and 2) takes the clear view colour, which neither bit gives alone.
    for (const Case& c : {Case{kWallObj, 4, s->floorPlanColor}, Case{kWallObj, 6, s->floorPlanColor},
                          Case{kWallObj, 256, s->landscapePlanColor}, Case{kClosedPolygonObj, 1, s->detailPlanColor},
                          Case{kClosedPolygonObj, 2, s->foundationPlanColor},
                          Case{kClosedPolygonObj, 3, s->clearViewColor}}) {
        other->type = c.type;
        other->planBits = c.planBits;
        RGBColor colour{};
        GetObjectPlanColor(other, &colour);
        EXPECT_TRUE(Same(colour, c.expected)) << c.type << " " << c.planBits;
    }
    RGBColor colour{};
    GetObjectPlanColor(room, &colour);
    EXPECT_TRUE(Same(colour, room->fillColor)) << "a room in its own fill colour, whatever its plan bits";
    other->type = kDetailShapeObj;
}

TEST_F(RoomDocumentTest, WallsShowOnTheWallPlansAndRoomsOnTheirOwn)
{
    Objex* wall = AddLineObject(first, 0, 0, 10, 0, 0, nullptr);
    wall->type = kWallObj;
    wall->planBits = 4;
    // A bare mask test would explain 4 and 6 but not 8, since 4 & 8 is 0; a wall is expected on
    // plan 8 all the same.
    for (const auto& [flags, shown] : {std::pair{4, true}, {6, true}, {8, true}, {2, false}, {1, false}})
        EXPECT_EQ(IsObjectOnCurrentPlan(wall, flags), shown) << flags;
    Objex* room = AddRoom(first, {0, 0, 100, 100});
    EXPECT_TRUE(IsObjectOnCurrentPlan(room, 1));
    EXPECT_FALSE(IsObjectOnCurrentPlan(room, 6));
}

TEST_F(RoomDocumentTest, TheLimitKeepsEverythingButShapesAsItIs)
{
    Layer* hidden = GetLayerFromName("Third Floor");
    hidden->visible = 0;
    Objex* wall = AddLineObject(first, 0, 0, 10, 0, 0, nullptr);
    wall->type = kWallObj;
    Objex* room = AddRoom(first, {0, 0, 100, 100});
    Objex* upstairs = AddLineObject(hidden, 0, 0, 10, 0, 0, nullptr);
    upstairs->type = kWallObj;
    gLimitSelection = 0;
    SelectAllLayers(doc->itsLayers, kDeselect, 0);
    EXPECT_FALSE(IsObjectSelected(wall));
    EXPECT_FALSE(IsObjectSelected(upstairs)) << "with the switch off a deselection reaches hidden floors";

    // Both are selected while the switch is still off, because with it on the wall would be
    // refused and the later deselection would prove nothing.
    SelectObj(wall, kSelect, 0);
    SelectObj(room, kSelect, 0);
    gLimitSelection = 1;
    EXPECT_FALSE(CanObjectBeSelected(wall));
    EXPECT_TRUE(CanObjectBeSelected(room));
    SelectAllLayers(doc->itsLayers, kDeselect, 0);
    EXPECT_TRUE(IsObjectSelected(wall)) << "a deselect-all leaves walls alone";
    EXPECT_FALSE(IsObjectSelected(room));
    // The limit covers locking too: the request is dropped and the wall's point stays unlocked.
    SelectObj(wall, kLock, 0);
    EXPECT_EQ(wall->firstPoint->locked, 0);
}

TEST_F(RoomDocumentTest, LabelsStandAtTheCentreAlongTheLongerSide)
{
    const Objex* wide = AddRoom(first, {0, 0, 300, 100, "Garage"});
    const Objex* deep = AddRoom(first, {400, 0, 100, 300, "Hallway"});
    const Objex* square = AddRoom(first, {600, 0, 144, 144, "Den"});
    // An empty name and a name never set are separate cases, as AddRoom skips SetObjectName for
    // null.
    AddRoom(first, {800, 0, 100, 100, ""});
    AddRoom(first, {900, 0, 100, 100, nullptr});
    BuildRooms(first, gFirstOriginalLayer);
    const std::vector<Objex*> labels = Objects(first, kDynamicTextObj);
    ASSERT_EQ(labels.size(), 3u) << "rooms without a name get none";
    struct Expected {
        const Objex* room;
        float x, z, degrees;
    };
    // Centres are the corner plus half the size: the deep room stands at 400 + 50 = 450 and 150.
    // Its depth exceeds its width, so its label turns 90 degrees; the 144 square is a tie and
    // stays at 0.
    const Expected expected[] = {{wide, 150, 50, 0}, {deep, 450, 150, 90}, {square, 672, 72, 0}};
    for (size_t i = 0; i < labels.size(); ++i) {
        const Objex* label = labels[i];
        EXPECT_STREQ(static_cast<const char*>(label->typeData), expected[i].room->name);
        EXPECT_EQ(label->pointCount, 4);
        EXPECT_TRUE(label->closed);
        // The four points all lie on the centre, so the outline carries the place of the label but
        // not its extent.
        for (const Poinz* p = label->firstPoint; p; p = p->next) {
            EXPECT_NEAR(p->position.x, expected[i].x, 0.01);
            EXPECT_NEAR(p->position.z, expected[i].z, 0.01);
            EXPECT_FALSE(p->selected);
        }
        EXPECT_NEAR(label->param1, expected[i].degrees, 0.01) << label->param1;
        // No plan view: the width measures 0, so the label is 110 wide.
        EXPECT_EQ(label->optionFlags, 110);
        EXPECT_FLOAT_EQ(label->param2, 110.0f);
        EXPECT_EQ(label->planBits, kRoomPlans::kFloor);
        // For a label this field holds the address of a font record, so it must be checked for
        // null before the reads below.
        const auto* font = reinterpret_cast<const LOGFONT*>(label->optionValue);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->lfHeight, -28);
        EXPECT_EQ(font->lfPitchAndFamily, 52);
        EXPECT_STREQ(font->lfFaceName, "Arial");
    }
}

TEST(RoomLabelWidth, IsTheRoundedWidthTimesElevenTenthsTruncated)
{
    // Rounding comes first: 57.4 becomes 57, and 62.7 is cut to 62, where 57.4 times 1.1 would
    // have given 63. A width that rounds to 0, such as 0.4, gives 110, the same as a width of 100.
    for (const auto& [measured, width] :
         {std::pair{0.0, 110}, {0.4, 110}, {100.5, 111}, {57.4, 62}, {10.0, 11}, {9.0, 9}})
        EXPECT_EQ(RoomLabelWidth(measured), width) << measured;
}

TEST(ChambrinoReplacements, EverySelectionAndPlanSlotTakesTheRoomForm)
{
    InstallChambrinoReplacements();
    EXPECT_EQ(CanObjectBeSelected.Current(), &ChambrinoCanObjectTypeBeSelected);
    EXPECT_EQ(SelectObj.Current(), &ChambrinoSelectObj);
    EXPECT_EQ(SelectLayer.Current(), &ChambrinoSelectLayer);
    EXPECT_EQ(SelectAllLayers.Current(), &ChambrinoSelectAllLayers);
    EXPECT_EQ(SelectFromLayer.Current(), &ChambrinoSelectFromLayer);
    EXPECT_EQ(IsObjectOnCurrentPlan.Current(), &ChambrinoIsObjectOnCurrentPlan);
    EXPECT_EQ(GetObjectPlanColor.Current(), &ChambrinoGetObjectPlanColor);
    EXPECT_EQ(DrawObject.Current(), &ChambrinoDrawObject);
    EXPECT_EQ(DrawNormalText.Current(), &ChambrinoDrawNormalText);
    EXPECT_EQ(ConvertWallToInterior.Current(), &ChambrinoConvertWallToInterior);
    EXPECT_EQ(ConvertWallToExterior.Current(), &ChambrinoConvertWallToExterior);
    // The slots outlive this test, so they are put back for the tests that run after it in the
    // same process.
    RestoreChambrinoEngineSlots();
    EXPECT_FALSE(SelectObj.IsReplaced());
}

}  // namespace
