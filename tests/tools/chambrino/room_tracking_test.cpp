// The room tool's trackers on a document built here: the dispatch of its
// tools, the square lock of the Add-room tools, stamped, dragged and centred
// rooms, the width and height of a turned room, and a room side dragged as a
// wall side with its band half the pen width.

#include "engine/construct3d/wall_rubber_band.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/edit_state.h"
#include "engine/model/file_format_hooks.h"
#include "engine/model/tracking_hooks.h"
#include "engine/model/units.h"
#include "engine/model/view_state.h"
#include "engine/plan/dynamic_draw_engine.h"
#include "engine/plan/plan_painter.h"
#include "engine/tracking/point_evaluation.h"
#include "engine/tracking/shape_trackers.h"
#include "engine/tracking/tool_table.h"
#include "engine/tracking/tracking_context.h"
#include "engine/tracking/tracking_cycle.h"
#include "engine/tracking/translate_tracker.h"
#include "tests/engine/tracking/overlay_view.h"
#include "tests/tools/chambrino/room_fixture.h"
#include "tools/chambrino/room_kinds.h"
#include "tools/chambrino/room_tracking.h"

#include <cmath>

namespace {

constexpr int16_t kKitchenTool = 7942;

class RoomTrackingTest : public RoomDocumentTest {
protected:
    // The base SetUp comes first because settings points into the document it builds. Zoom 1, no
    // grid snap and the view from straight above let the tests use the same numbers for mouse and
    // plan positions.
    void SetUp() override
    {
        RoomDocumentTest::SetUp();
        settings = doc->itsDocState;
        settings->zoom = 1.0f;
        settings->snapToGrid = 0;
        settings->currentPlan = kRoomPlans::kDetail;
        LookStraightDown();
        gGridC1 = gGridC2 = gGridCONST = 0.0f;
        gGridC3 = 1.0f;
        gCurSnap = kSnapNone;
        SetRoomDimensionDefaults();
        SetCurrentPlanView(&view);
    }
    void TearDown() override
    {
        // The view is a member of this fixture, so it is deregistered before the rest is torn down
        // and no pointer to it outlives the test.
        SetCurrentPlanView(nullptr);
        RoomDocumentTest::TearDown();
    }

    // Returns a mouse position as a plan point: floatH carries x and floatV carries z. The height
    // y is evaluated but dropped.
    FloatPoint Evaluate(int32_t h, int32_t v, const ClickInfo* hit = nullptr)
    {
        float x = 0, y = 0, z = 0;
        EvaluatePoint(POINT{h, v}, &x, &y, &z, 1, hit, 1);
        return {x, z};
    }

    // A drag of the current tool in plan points (view = plan here), as the
    // plan view runs it.
    void Drag(FloatPoint from, FloatPoint to)
    {
        // The casts cut off fractions, so the points passed in should be whole numbers.
        const POINT press{static_cast<int32_t>(from.floatH), static_cast<int32_t>(from.floatV)};
        const POINT release{static_cast<int32_t>(to.floatH), static_cast<int32_t>(to.floatV)};
        BeginTracking(press);
        gMouseCaptured = 1;
        // When press and release are the same point the keep stage is left out, which makes
        // Drag({300, 200}, {300, 200}) a still click. The comparison is on the whole-number
        // points, after the casts.
        if (press.x != release.x || press.y != release.y)
            KeepTracking(release, press, press);
        EndTracking(release, release, press);
        FinishTrackingRun();
    }

    DocState* settings = nullptr;
    OverlayOnlyView view;
    // Being a member, the replacement is constructed before SetUp runs and lasts until the fixture
    // is destroyed, so it covers the whole test.
    ScopedReplacement<int(const char*)> recordedUndo{StoreUndo, kRecordingFileFormatHooks.StoreUndo};
};

TEST_F(RoomTrackingTest, AnAddRoomToolKeepsTheDragSquareAsTheLockAndShiftSay)
{
    gCurTool = kKitchenTool;
    gTrackingMouse = 1;
    // With the press at the origin, the evaluated coordinates are also the drag's extents.
    gDownX = gDownZ = 0.0f;
    struct Case {
        uint8_t lock;
        bool shift;
        int32_t v;
        float z;
    };
    // The pointer is at h = 120 in each case. With the lock on, v = 40 grows to the larger extent,
    // 120, and v = -40 becomes -120, so the smaller extent keeps its sign. Shift reverses the
    // lock: lock on with Shift leaves 40 alone, and lock off with Shift gives 120.
    const Case cases[] = {{1, false, 40, 120.0f}, {1, false, -40, -120.0f}, {1, true, 40, 40.0f},
                          {0, false, 40, 40.0f}, {0, true, 40, 120.0f}};
    for (const Case& c : cases) {
        gLockRectTool = c.lock;
        gTrackModifiers = c.shift ? kTrackShift : 0;
        const FloatPoint p = Evaluate(120, c.v);
        EXPECT_FLOAT_EQ(p.floatH, 120.0f);
        EXPECT_FLOAT_EQ(p.floatV, c.z) << int(c.lock) << c.shift << c.v;
    }
    // The model's entry reaches the room tool's version too.
    gLockRectTool = 1;
    gTrackModifiers = 0;
    float x = 0, y = 0, z = 0;
    // Same pointer as the first case, (120, 40) with the lock on and no Shift, so z must again
    // come out as 120.
    ASSERT_TRUE(gTrackingHooks.EvaluatePoint(120, 40, &x, &y, &z, nullptr));
    EXPECT_FLOAT_EQ(z, 120.0f);
    // These are globals, so they are cleared for the tests that follow.
    gLockRectTool = 0;
    gTrackingMouse = 0;
}

TEST_F(RoomTrackingTest, TheRoomToolsReachTheRoomTrackerAndAnUnknownToolOnlyReleasesTheMouse)
{
    // With manual sizing on, the room takes its size from the drag and not from the template.
    gManualRoomSizing = 1;
    gCurTool = 7946;
    gDownX = gDownZ = 0.0f;
    gMouseCaptured = 1;
    // The stages are called directly here, without BeginTracking and EndTracking, so the test sets
    // the capture flag and the start and end mouse points itself. The order is begin, keep, end.
    TrackObject(0, 0, 0, 0, 0, kTrackBegin);
    TrackObject(0, 0, 100, 0, 80, kTrackKeep);
    EXPECT_FALSE(view.engine->boundsForPath(0).isEmpty()) << "no rubber band at the drag";
    gStartMouse = {0, 0};
    gEndMouse = {100, 80};
    TrackObject(100, 80, 100, 0, 80, kTrackEnd);
    EXPECT_EQ(Objects(first, kDetailShapeObj).size(), 1u);
    EXPECT_EQ(gMouseCaptured, 0);

    // No room tracker answers to this number. Begin and keep must leave the mouse captured, and
    // only the end stage lets it go. The room count stays at the one room drawn above.
    gCurTool = 7953;
    for (const int16_t stage : {kTrackBegin, kTrackKeep}) {
        gMouseCaptured = 1;
        TrackObject(0, 0, 0, 0, 0, stage);
        EXPECT_EQ(gMouseCaptured, 1);
    }
    TrackObject(0, 0, 0, 0, 0, kTrackEnd);
    EXPECT_EQ(gMouseCaptured, 0);
    EXPECT_EQ(Objects(first, kDetailShapeObj).size(), 1u);
    gManualRoomSizing = 0;
}

TEST_F(RoomTrackingTest, AStillClickStampsTheTemplateCentredOnThePointer)
{
    gCurTool = kKitchenTool;
    // Press and release coincide, so there is no drag size to use and the template supplies it.
    Drag({300, 200}, {300, 200});
    const std::vector<Objex*> rooms = Objects(first, kDetailShapeObj);
    ASSERT_EQ(rooms.size(), 1u);
    Objex* room = rooms[0];
    EXPECT_EQ(room->subtype, 1);
    EXPECT_TRUE(room->closed);
    EXPECT_EQ(room->pointCount, 4);
    EXPECT_FLOAT_EQ(room->penWidth, 8.0f);
    EXPECT_EQ(room->fillPattern, 3);
    EXPECT_EQ(room->fillColor.red, 0xC8C8);
    EXPECT_EQ(room->planBits, kRoomPlans::kDetail);
    ASSERT_NE(room->name, nullptr);
    EXPECT_STREQ(room->name, "Kitchen");
    // 168 by 144 inches: 336 by 288 plan units about the pointer.
    const Float3DRect& b = room->bounds3D;
    // At two plan units to the inch, half the room's extent in units equals its full size in
    // inches, so the defaults serve directly as half extents. A width of 168 gives 300 - 168 = 132
    // on the left and 468 on the right; a height of 144 gives 56 at the back and 344 at the front.
    EXPECT_NEAR(b.floatLeft, 300 - gDefaultKitchenWidth, 0.01f);
    EXPECT_NEAR(b.floatRight, 300 + gDefaultKitchenWidth, 0.01f);
    EXPECT_NEAR(b.floatBack, 200 - gDefaultKitchenHeight, 0.01f);
    EXPECT_NEAR(b.floatFront, 200 + gDefaultKitchenHeight, 0.01f);
}

TEST_F(RoomTrackingTest, ARoomDrawnOnTheSecondFloorTakesItsLayerAndTheCurrentPlan)
{
    Layer* second = GetLayerFromName("Second Floor");
    ASSERT_NE(second, nullptr);
    // The new room must follow the current layer, so the first floor is checked to be empty
    // afterwards.
    doc->itsCurLayer = second;
    settings->currentPlan = kRoomPlans::kDetail;
    gCurTool = 7945;
    Drag({0, 0}, {0, 0});
    const std::vector<Objex*> rooms = Objects(second, kDetailShapeObj);
    ASSERT_EQ(rooms.size(), 1u);
    EXPECT_EQ(rooms[0]->planBits, kRoomPlans::kDetail);
    EXPECT_STREQ(rooms[0]->name, "Bedroom");
    EXPECT_TRUE(Objects(first, kDetailShapeObj).empty());
    // The current layer is put back on the first floor before TearDown.
    doc->itsCurLayer = first;
}

TEST_F(RoomTrackingTest, AShortDragAddsNothingAndGoesBackToSelection)
{
    gManualRoomSizing = 1;
    gCurTool = kKitchenTool;
    // Ten units each way is too small to count as a room. Nothing is added, and the tool falls
    // back to the arrow instead of staying ready for another try.
    Drag({0, 0}, {10, 10});
    EXPECT_TRUE(Objects(first, kDetailShapeObj).empty());
    EXPECT_EQ(gCurTool, kArrowTool);
    gManualRoomSizing = 0;
}

TEST_F(RoomTrackingTest, ACentreDragIsSymmetricAboutThePressACornerDragStartsAtIt)
{
    struct Case {
        int32_t method;
        float left, right, back, front;
    };
    // Both drags go from (100, 100) to (300, 250), that is 200 across and 150 down. Method 1
    // mirrors this about the press: 100 - 200 = -100 to 300, and 100 - 150 = -50 to 250. Method 0
    // takes the press as one corner, which gives 100 to 300 and 100 to 250.
    const Case cases[] = {{1, -100, 300, -50, 250}, {0, 100, 300, 100, 250}};
    for (const Case& c : cases) {
        SetRoomDrawMethod(c.method);
        // The tool is chosen again on each round, since a finished drag can leave another tool
        // current.
        gCurTool = kKitchenTool;
        Drag({100, 100}, {300, 250});
        const std::vector<Objex*> rooms = Objects(first, kDetailShapeObj);
        ASSERT_FALSE(rooms.empty());
        // The room of the first round is still on the layer in the second, so the newest one is
        // taken from the end of the list.
        const Float3DRect& b = rooms.back()->bounds3D;
        EXPECT_FLOAT_EQ(b.floatLeft, c.left) << c.method;
        EXPECT_FLOAT_EQ(b.floatRight, c.right);
        EXPECT_FLOAT_EQ(b.floatBack, c.back);
        EXPECT_FLOAT_EQ(b.floatFront, c.front);
    }
    // The template size keeps the lock and centre switches as they were.
    SetRoomDrawMethod(3);
    SetRoomDrawMethod(16);
    EXPECT_EQ(gManualRoomSizing, 0);
    EXPECT_EQ(gLockRectTool, 1);
    EXPECT_EQ(gCenterRectTool, 1);
    SetRoomDrawMethod(99);
    EXPECT_EQ(gLockRectTool, 1);
    gLockRectTool = gCenterRectTool = 0;
}

TEST_F(RoomTrackingTest, EveryAddRoomToolNamesItsUndoStep)
{
    EXPECT_EQ(ChambrinoUndoNameAfterTracking(kKitchenTool, false, false), "Add Kitchen");
    EXPECT_EQ(ChambrinoUndoNameAfterTracking(7950, false, false), "Add Laundry");
    EXPECT_EQ(ChambrinoUndoNameAfterTracking(7952, false, false), "Add Generic Room");
    // The arrow adds no room, so without a change to report there is no name at all. With the
    // first flag set the step is named as a move or resize.
    EXPECT_EQ(ChambrinoUndoNameAfterTracking(kArrowTool, false, false), std::nullopt);
    EXPECT_EQ(ChambrinoUndoNameAfterTracking(kArrowTool, true, false), "Move/Resize");
}

TEST_F(RoomTrackingTest, ATurnedRoomSwapsWidthAndHeightAndAWidthAloneKeepsTheCentre)
{
    // The world length of one plan unit at the current scale. The expected sizes are plan lengths
    // times this factor, so they hold whatever the drawing scale is.
    const float unit = ConvertScreenToWorld(1.0f, settings, false);
    Objex* wide = AddRoom(first, {0, 0, 300, 100});
    float width = 0, height = 0;
    ASSERT_TRUE(GetRoomWidthAndHeight(wide, &width, &height));
    EXPECT_NEAR(width, 300 * unit, 1e-3f);
    EXPECT_NEAR(height, 100 * unit, 1e-3f);

    // The same room turned a quarter: its first edge runs along z.
    Objex* turned = CreateObject(kDetailShapeObj, 1, 1, RGBColor{}, RGBColor{}, 8.0f, 6, 3, FloatRect{}, nullptr,
                                 nullptr, nullptr, first, nullptr);
    // The first edge runs from (0, 0) to (0, 300). Width is still measured across the plan and
    // height down it, so the 300 edge must be reported as the height and the 100 edge as the
    // width.
    for (const auto& [x, z] : {std::pair{0.f, 0.f}, {0.f, 300.f}, {-100.f, 300.f}, {-100.f, 0.f}})
        AppendPointToObject(CreatePointAt(x, 0, z, turned), turned);
    AppendObjectToLayer(turned, first);
    ASSERT_TRUE(GetRoomWidthAndHeight(turned, &width, &height));
    EXPECT_NEAR(width, 100 * unit, 1e-3f);
    EXPECT_NEAR(height, 300 * unit, 1e-3f);

    // Only the width flag is set, so the 0 passed for the height is ignored. The new width of 200
    // inches is 400 plan units. The old centre was x = 150, so the room now runs from 150 - 200 =
    // -50 to 350, while back and front stay at 0 and 100.
    SetRoomWidthAndOrHeight(wide, 200, 0, true, false);
    const Float3DRect& b = wide->bounds3D;
    EXPECT_FLOAT_EQ(b.floatLeft, -50.0f);
    EXPECT_FLOAT_EQ(b.floatRight, 350.0f);
    EXPECT_FLOAT_EQ(b.floatBack, 0.0f);
    EXPECT_FLOAT_EQ(b.floatFront, 100.0f);

    float unused = 0;
    // A null room and a null output pointer are each refused with false.
    EXPECT_FALSE(GetRoomWidthAndHeight(nullptr, &width, &height));
    EXPECT_FALSE(GetRoomWidthAndHeight(wide, nullptr, &unused));
}

TEST_F(RoomTrackingTest, ASideOfTheOnlySelectedRoomMovesLikeAWallSideWithHalfThePenBand)
{
    Objex* room = AddRoom(first, {0, 0, 300, 200});
    SelectObj(room, kSelect, 0);
    // A side can be dragged on its own only while a single object is selected. With two selected,
    // the same press moves whole objects, as the next test shows.
    gCurPropertiesObjectCount = 1;
    gCurTool = kArrowTool;
    // The band of a moved room side is half the room's pen width, not the host's.
    EXPECT_TRUE(TranslatedBandWidth.IsReplaced());
    // The two results must differ for this room, otherwise the check could not tell which of the
    // functions the slot calls.
    EXPECT_FLOAT_EQ(TranslatedBandWidth(room), RoomToolTranslatedBandWidth(room));
    EXPECT_NE(TranslatedBandWidth(room), HostTranslatedBandWidth(room));

    // A press on the right side (points 2-3), dragged 60 to the right.
    gClickInfo = ClickInfo{};
    gClickInfo.mousePoint = {300, 100};
    gClickInfo.hit = 1;
    gClickInfo.segmentHit = 1;
    gClickInfo.hitObject = room;
    gClickInfo.hitPoint = room->firstPoint->next;
    gClickInfo.segmentEnd = room->firstPoint->next->next;
    gTrackState.dragStart = {300, 0, 100};
    gDownX = 300;
    gDownZ = 100;
    TrackTranslate(300, 0, 100, kTrackBegin);
    float x = 0, y = 0, z = 0;
    gTrackingMouse = 1;
    // The pointer goes 60 to the right and also 30 down. The front edge must still be at 200
    // afterwards, so only the movement across the side counts.
    EvaluatePoint(POINT{360, 130}, &x, &y, &z, 1, &gClickInfo, 1);
    gTrackState.dragCurrent = {x, y, z};
    TrackTranslate(x, y, z, kTrackKeep);
    gUpX = x;
    gUpZ = z;
    gEndMouse = {360, 130};
    gBeginMouse = {300, 100};
    TrackTranslate(x, y, z, kTrackEnd);
    gTrackingMouse = 0;
    // The side moved parallel to itself; the room stays closed, its bounds new.
    EXPECT_EQ(room->pointCount, 4);
    EXPECT_FLOAT_EQ(room->bounds3D.floatRight, 360.0f);
    EXPECT_FLOAT_EQ(room->bounds3D.floatLeft, 0.0f);
    EXPECT_FLOAT_EQ(room->bounds3D.floatFront, 200.0f);
    // The third point is the far end of the dragged side. Its x shows that both ends moved and the
    // side did not tilt.
    EXPECT_FLOAT_EQ(room->firstPoint->next->next->position.x, 360.0f);
}


TEST_F(RoomTrackingTest, WithTwoObjectsSelectedASideDragMovesBothWholeOnItsLargerAxisWithShift)
{
    Objex* room = AddRoom(first, {0, 0, 300, 200});
    Objex* other = AddRoom(first, {400, 0, 100, 100});
    SelectObj(room, kSelect, 0);
    SelectObj(other, kSelect, 0);
    // Two selected objects rule out the side drag, although the hit below still names a side of
    // the first room.
    gCurPropertiesObjectCount = 2;
    gCurTool = kArrowTool;
    gClickInfo = ClickInfo{};
    gClickInfo.hit = 1;
    gClickInfo.segmentHit = 1;
    gClickInfo.hitObject = room;
    gClickInfo.hitPoint = room->firstPoint->next;
    gClickInfo.segmentEnd = room->firstPoint->next->next;
    gDownX = 300;
    gDownZ = 100;
    gTrackState.dragStart = {300, 0, 100};
    TrackTranslate(300, 0, 100, kTrackBegin);
    gTrackingMouse = 1;
    // Shift must be set before the point is evaluated, because the evaluation is what applies the
    // constraint.
    gTrackModifiers = kTrackShift;
    float x = 0, y = 0, z = 0;
    // From the press at (300, 100) the pointer moves 50 in x and 20 in z. The larger movement is
    // kept and z goes back to 100.
    EvaluatePoint(POINT{350, 120}, &x, &y, &z, 1, &gClickInfo, 1);
    EXPECT_FLOAT_EQ(z, 100.0f) << "Shift keeps the larger axis";
    gTrackState.dragCurrent = {x, y, z};
    TrackTranslate(x, y, z, kTrackKeep);
    gUpX = x;
    gUpZ = z;
    TrackTranslate(x, y, z, kTrackEnd);
    gTrackingMouse = 0;
    gTrackModifiers = 0;
    // Both rooms shift by 50 with their sizes unchanged: 0 to 300 becomes 50 to 350, and the
    // second room's left edge goes from 400 to 450.
    EXPECT_FLOAT_EQ(room->bounds3D.floatLeft, 50.0f);
    EXPECT_FLOAT_EQ(room->bounds3D.floatRight, 350.0f);
    EXPECT_FLOAT_EQ(other->bounds3D.floatLeft, 450.0f);
}

TEST_F(RoomTrackingTest, ADragThatComesBackStillLeavesTheRoomsBoundsUpToDate)
{
    Objex* room = AddRoom(first, {0, 0, 300, 200});
    SelectObj(room, kSelect, 0);
    gCurPropertiesObjectCount = 1;
    // The stored bounds still say 0 at the left. A later reading of -20 therefore proves that they
    // were computed again from the points.
    room->firstPoint->position.x = -20;  // changed behind the bounds' back
    gCurTool = kArrowTool;
    gClickInfo = ClickInfo{};
    gClickInfo.hit = 1;
    gClickInfo.hitObject = room;
    // Press and release are equal, so nothing moves, and segmentHit stays 0, so the whole room is
    // meant. The end stage must refresh the bounds even then.
    gDownX = gUpX = 100;
    gDownZ = gUpZ = 100;
    gTrackState.dragStart = gTrackState.dragCurrent = {100, 0, 100};
    TrackTranslate(100, 0, 100, kTrackBegin);
    TrackTranslate(100, 0, 100, kTrackEnd);
    EXPECT_FLOAT_EQ(room->bounds3D.floatLeft, -20.0f);
}

}  // namespace
