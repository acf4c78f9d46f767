// Doors, windows and accessories placed into walls with scripted drags: the
// refusals and their alerts, the one fit test shared with the wall upkeep,
// the limits of the slide and of a resize, the swing gesture, the window flip
// switches, and an existing door moved by the arrow.

#include "engine/model/selection.h"
#include "engine/tracking/door_tracker.h"
#include "engine/tracking/tracking_context.h"
#include "engine/tracking/wall_attachments.h"
#include "tests/engine/tracking/drag_fixture.h"

#include <cmath>

namespace {

class DoorTrackerTest : public DragTest {
protected:
    // Runs a placement with the script's first event as the press; the
    // routine reads the rest.
    template <typename Fn>
    auto Place(ScriptedTrackEvents& events, Fn fn) -> decltype(fn())
    {
        const ScopedTrackEventSource source(&events);
        const TrackEvent press = NextTrackEvent(TrackEventBit(TrackEventKind::kMouseDown));
        SetCurrentTrackEvent(press);
        gStartMouse = gBeginMouse = press.where;
        gDownX = static_cast<float>(press.where.x);
        gDownZ = static_cast<float>(press.where.y);
        gTrackRefused = 0;
        return fn();
    }

    static ScriptedTrackEvents Slide(int32_t h, int32_t toH, int32_t v = 0)
    {
        ScriptedTrackEvents events;
        events.Add(TrackEventKind::kMouseDown, h, v)
            .Add(TrackEventKind::kMouseDragged, (h + toH) / 2, v)
            .Add(TrackEventKind::kMouseDragged, toH, v)
            .Add(TrackEventKind::kMouseUp, toH, v);
        return events;
    }

    Objex* Door(Objex* wall, ScriptedTrackEvents& events, float width, int16_t style = kDoorwayStyle)
    {
        settings->doorStyle = style;
        return Place(events, [&] { return SupportTrackDoor(1, SegmentHit(wall, 0), 0, width, 80.0f); });
    }

    // The arrow's drag of an opening hit by the press.
    void Move(ScriptedTrackEvents& events, const ClickInfo& click)
    {
        gCurTool = kArrowTool;
        Run(events, click);
    }

    static float StartEdge(Objex* opening) { return opening->firstPoint->position.x; }
    static float EndEdge(Objex* opening) { return opening->firstPoint->next->position.x; }

    void SetUp() override
    {
        DragTest::SetUp();
        GridStep(0.0f);
    }
};

TEST_F(DoorTrackerTest, RefusedPressesShowTheirAlertAndMakeNothing)
{
    Objex* wall = Wall({{0, 0}, {100, 0}});
    Objex* line = Make(kLineObj, {{0, 300}, {100, 300}});
    const struct {
        const char* what;
        ClickInfo click;
        int16_t kind;
        float width;
        const char* title;  // null: no alert
        const char* message;
    } cases[] = {
        {"door, nothing hit", ClickInfo{}, kDoorObj, 30, kDoorAlerts.notFoundTitle, kDoorAlerts.notFoundMessage},
        {"door, not a wall", SegmentHit(line, 0), kDoorObj, 30, kDoorAlerts.notFoundTitle,
         kDoorAlerts.notFoundMessage},
        {"door, too wide", SegmentHit(wall, 0), kDoorObj, 105, kDoorAlerts.tooShortTitle,
         kDoorAlerts.tooShortMessage},
        {"window, not a wall", SegmentHit(line, 0), kWindowObj, 30, nullptr, nullptr},
        {"window, too wide", SegmentHit(wall, 0), kWindowObj, 106, kWindowAlerts.tooShortTitle,
         kWindowAlerts.tooShortMessage},
        {"accessory, not a wall", SegmentHit(line, 0), kAccessoryObj, 30, kAccessoryAlerts.notFoundTitle,
         kAccessoryAlerts.notFoundMessage},
    };
    EXPECT_STREQ(kDoorAlerts.tooShortMessage,
                 "Please make sure the wall segment is long enough to accommodate the door.");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        shell.Clear();
        ScriptedTrackEvents events = Slide(50, 60);
        Objex* made = Place(events, [&]() -> Objex* {
            switch (c.kind) {
            case kDoorObj: return SupportTrackDoor(1, c.click, 0, c.width, 80.0f);
            case kWindowObj: return SupportTrackWindow(1, c.click, 0, c.width, 40.0f, 30.0f);
            default: return SupportTrackAccessory(1, c.click, 0, c.width, 40.0f, kAccessoryObj, 2.0f);
            }
        });
        EXPECT_EQ(made, nullptr);
        EXPECT_EQ(wall->firstChild, nullptr);
        EXPECT_EQ(line->firstChild, nullptr);
        EXPECT_EQ(gTrackRefused, 1);  // the plan view stores no undo step
        if (c.title) {
            ASSERT_EQ(shell.alerts().size(), 1u);
            EXPECT_EQ(shell.alerts()[0].message, c.title);
            EXPECT_EQ(shell.alerts()[0].informative, c.message);
            EXPECT_TRUE(shell.alerts()[0].sheet);
        } else {
            EXPECT_TRUE(shell.alerts().empty());
        }
    }
}

TEST_F(DoorTrackerTest, APlacedDoorAlwaysSurvivesTheNextRefit)
{
    // Segment of 100: a door up to 4.99 wider is placed wherever the press
    // falls and stays through the upkeep; 5 wider is refused.
    for (const float width : {30.0f, 92.0f, 100.0f, 104.99f, 105.0f}) {
        for (const int32_t press : {0, 50, 100}) {
            SCOPED_TRACE(testing::Message() << width << " at " << press);
            Objex* wall = Wall({{0, 0}, {100, 0}});
            ScriptedTrackEvents events = Slide(press, press);
            Objex* door = Door(wall, events, width);
            if (width >= 105.0f) {
                EXPECT_EQ(door, nullptr);
                continue;
            }
            ASSERT_NE(door, nullptr);
            EXPECT_EQ(door->parent, wall);
            EXPECT_EQ(UpdateAllWallAttachments(wall), 0);
            EXPECT_EQ(wall->firstChild, door);
            EXPECT_NEAR(EndEdge(door) - StartEdge(door), width, 1e-3f);
            DeleteObj(wall);
        }
    }
}

TEST_F(DoorTrackerTest, ASlideStopsFiveFromEitherEndAndAStillPressCentres)
{
    Objex* wall = Wall({{0, 0}, {400, 0}});
    const struct {
        int32_t press, release;
        float start;
        int moved;
    } cases[] = {
        {200, -100, 5.0f, 1},    // toward the first point
        {200, 600, 335.0f, 1},   // toward the second: the end edge at 395
        {150, 150, 120.0f, 0},   // not moved: centred on the press
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.release);
        ScriptedTrackEvents events = Slide(c.press, c.release);
        FloatPoint start;
        FloatPoint end;
        const int moved = Place(events, [&] {
            return TrackDoorPlacement(wall, wall->firstPoint, wall->firstPoint->next, 60.0f, 80.0f, 405.0f, 0.0f,
                                      400.0f, c.press, 0, &start, &end, false, false, kDoorObj, nullptr, nullptr,
                                      nullptr);
        });
        EXPECT_EQ(moved, c.moved);
        EXPECT_NEAR(start.floatH, c.start, 1e-3f);
        EXPECT_NEAR(end.floatH, c.start + 60.0f, 1e-3f);
        EXPECT_NEAR(settings->snapSpacing.floatH, 0.0f, 0.0f);  // the grid steps are restored
    }
    EXPECT_EQ(shell.CountCalls("TrackDoorPlacement"), 0);
}

TEST_F(DoorTrackerTest, TheArrowSlidesAndResizesAnExistingDoor)
{
    Objex* wall = Wall({{0, 0}, {400, 0}});
    ScriptedTrackEvents place = Slide(200, 200);
    Objex* door = Door(wall, place, 60.0f);
    ASSERT_NE(door, nullptr);
    ASSERT_NEAR(StartEdge(door), 170.0f, 1e-3f);

    // A slide keeps the offset of the press from the centre.
    ScriptedTrackEvents slide = Slide(180, 240);
    Move(slide, SegmentHit(door, 0));
    EXPECT_NEAR(StartEdge(door), 230.0f, 1e-3f);
    EXPECT_NEAR(GetAttachmentRecord(door)->startDistance, 260.0f, 1e-3f);
    EXPECT_TRUE(IsObjectSelected(door));

    // Dragging the start edge past the end leaves 18.
    ScriptedTrackEvents resize = Slide(230, 400);
    Move(resize, PointHit(door, 0));
    EXPECT_NEAR(EndEdge(door) - StartEdge(door), 18.0f, 1e-3f);
    EXPECT_NEAR(GetAttachmentRecord(door)->width, 18.0f, 1e-3f);
    EXPECT_NEAR(EndEdge(door), 290.0f, 1e-3f);

    // Dragging the end edge outward stops 5 short of the segment's end.
    ScriptedTrackEvents grow = Slide(290, 600);
    Move(grow, PointHit(door, 1));
    EXPECT_NEAR(EndEdge(door), 395.0f, 1e-3f);
    EXPECT_EQ(gMouseCaptured, 0);
    EXPECT_EQ(shell.CountCalls("TrackDoorPlacement"), 0);
    EXPECT_EQ(shell.CountCalls("TrackTranslate"), 0);
}

TEST_F(DoorTrackerTest, TheSwingSetsHingeAndAngleUnlessEndedNearlyClosed)
{
    const struct {
        int32_t h, v;  // the press that ends the swing
        uint8_t side;
        float angle;
    } cases[] = {
        {200, -1, 0, 0.0f},                             // within 2 degrees: unchanged
        {170, -60, 1, static_cast<float>(M_PI / 2)},    // hinge at the start, opened a quarter
        {230, 60, 0, static_cast<float>(M_PI / 2)},     // hinge at the end, the other side
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.h);
        Objex* wall = Wall({{0, 0}, {400, 0}});
        ScriptedTrackEvents events = Slide(200, 200);
        events.Add(TrackEventKind::kMouseDragged, c.h, c.v).AddMouseDown(c.h, c.v);
        Objex* door = Door(wall, events, 60.0f, kHingedDoorStyle);
        ASSERT_NE(door, nullptr);
        const AttachmentRecord* record = GetAttachmentRecord(door);
        EXPECT_EQ(record->flipped, c.side);
        EXPECT_NEAR(std::fabs(record->swingAngle), c.angle, 1e-3f);
        EXPECT_TRUE(view.engine->isPathEmpty(0));
        DeleteObj(wall);
    }
}

TEST_F(DoorTrackerTest, TheSweptArcIsNegativeUnlessShiftIsHeld)
{
    gTrackModifiers = 0;
    EXPECT_NEAR(DrawDoorArcState(0, 0, 100, 0, 0, -100, 0.0f, 100.0f), -270.0f, 1e-3f);
    gTrackModifiers = kTrackShift;
    EXPECT_NEAR(DrawDoorArcState(0, 0, 100, 0, 0, -100, 0.0f, 100.0f), 90.0f, 1e-3f);
    EXPECT_FALSE(view.engine->isPathEmpty(0));
}

TEST_F(DoorTrackerTest, WindowsTakeTheFlipSwitchesAndAccessoriesStandInFront)
{
    Objex* wall = WallOf(6.0f, {{0, 0}, {400, 0}});
    gFlipWinHorizontal = 1;
    gFlipWinVertical = 1;
    settings->windowDivisions = {3, 2};
    ScriptedTrackEvents events = Slide(200, 200);
    Objex* window = Place(events, [&] { return SupportTrackWindow(1, SegmentHit(wall, 0), 0, 40, 40, 30); });
    ASSERT_NE(window, nullptr);
    const AttachmentRecord* record = GetAttachmentRecord(window);
    EXPECT_EQ(record->flipped, 1);
    EXPECT_EQ(record->swingCode, 1);
    EXPECT_EQ(record->verticalDividers, 3);
    EXPECT_EQ(record->horizontalDividers, 2);
    EXPECT_EQ(window->textureID, gWindowDefaultTexture);

    ScriptedTrackEvents more = Slide(100, 100);
    Objex* accessory = Place(more, [&] {
        return SupportTrackAccessory(1, SegmentHit(wall, 0), 0, 40, 40, kAccessoryObj, 2.0f);
    });
    ASSERT_NE(accessory, nullptr);
    EXPECT_EQ(accessory->pointCount, 3);
    EXPECT_EQ(accessory->subtype, kAccessoryObj);
    // In front of the face: half the thickness plus at least 6.
    EXPECT_NEAR(std::fabs(PointAt(accessory, 2)->position.z), 9.0f, 0.5f);
    // Centred where the slide ended, the wall side of the mouse (on the line: 0).
    EXPECT_NEAR(PointAt(accessory, 0)->position.x, 80.0f, 1e-3f);
    EXPECT_NEAR(PointAt(accessory, 1)->position.x, 120.0f, 1e-3f);
    EXPECT_EQ(GetAttachmentRecord(accessory)->flipped, 0);
    EXPECT_GT(PointAt(accessory, 2)->position.z, 0.0f);
    EXPECT_EQ(UpdateAllWallAttachments(wall), 0);
    EXPECT_EQ(ChildCount(wall), 2);
}

TEST_F(DoorTrackerTest, AnAccessoryTakesPictureAndNameOnlyFromTheAccessoriesPage)
{
    struct Case {
        int32_t page;
        const char* description;
        bool textured;
        const char* name;  // null: unnamed
    } const cases[] = {
        {0, "Shutter", true, "Shutter"},
        {0, "Done", true, nullptr},
        {2, "Shutter", false, nullptr},  // a material is no accessory
    };
    static int32_t page;
    static const char* description;
    gShellServices.SelectedSymEntryObjectData = [] { return std::optional<std::string>("/library/Shutter.jpg"); };
    gShellServices.SelectedLibraryPage = [] { return std::optional<int32_t>(page); };
    gShellServices.SelectedSymEntryDescription = [] { return std::optional<std::string>(description); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        page = c.page;
        description = c.description;
        Objex* wall = Wall({{0, 0}, {400, 0}});
        ScriptedTrackEvents events = Slide(100, 100);
        Objex* accessory = Place(events, [&] {
            return SupportTrackAccessory(1, SegmentHit(wall, 0), 0, 40, 40, kAccessoryObj, 2.0f);
        });
        ASSERT_NE(accessory, nullptr);
        EXPECT_EQ(accessory->textureID2 != 0, c.textured);
        EXPECT_EQ(accessory->textureID3, accessory->textureID2);
        if (c.name)
            EXPECT_STREQ(accessory->name, c.name);
        else
            EXPECT_EQ(accessory->name, nullptr);
    }
}

TEST_F(DoorTrackerTest, TheDoorToolPlacesThroughTheTrackingCycle)
{
    Objex* wall = Wall({{0, 0}, {400, 0}});
    settings->doorStyle = kDoorwayStyle;
    settings->doorWidth = ConvertScreenToWorld(60.0f, settings, false);
    gCurTool = 7056;
    ScriptedTrackEvents events = Slide(100, 250);
    Run(events, SegmentHit(wall, 0));
    Objex* door = wall->firstChild;
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->type, kDoorObj);
    EXPECT_NEAR(StartEdge(door), 220.0f, 1.0f);
    EXPECT_EQ(gMouseCaptured, 0);
    EXPECT_EQ(gTrackRefused, 0);
    EXPECT_EQ(shell.CountCalls("TrackDoor"), 0);
    EXPECT_TRUE(IsObjectSelected(door));
}

}  // namespace
