// The wall tools' tracker run through the tracking cycle with scripted drags:
// new walls of each tool, clicks that select a segment, extensions, joins and
// closes, the perpendicular start from a segment and its live distances, and
// a drag whose view goes away.

#include "engine/model/attachments.h"
#include "engine/model/selection.h"
#include "engine/plan/dynamic_draw_engine.h"
#include "engine/plan/plan_painter.h"
#include "engine/plan/wall_segment_selection.h"
#include "engine/tracking/install_hooks.h"
#include "engine/tracking/track_events.h"
#include "engine/tracking/tracking_cycle.h"
#include "tests/engine/tracking/overlay_view.h"
#include "tests/engine/tracking/wall_fixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

class WallTrackerTest : public WallTest {
protected:
    void SetUp() override
    {
        WallTest::SetUp();
        SetCurrentPlanView(&view);
        gCurTool = kInteriorWallTool;
    }
    void TearDown() override
    {
        SetCurrentPlanView(nullptr);
        WallTest::TearDown();
    }

    // The plan view's run of a drag: press, every drag event, release. The
    // overlay's primary path as it was after the last drag event is kept.
    void Drag(ScriptedTrackEvents& events)
    {
        const ScopedTrackEventSource source(&events);
        const TrackEvent press = NextTrackEvent(TrackEventBit(TrackEventKind::kMouseDown));
        ASSERT_EQ(press.kind, TrackEventKind::kMouseDown);
        SetCurrentTrackEvent(press);
        gClickInfo = ClickInfo{};
        gClickInfo.mousePoint = press.where;
        FillClickInfo(&gClickInfo);
        BeginTracking(press.where);
        POINT previous = press.where;
        const uint32_t mask = TrackEventBit(TrackEventKind::kMouseDragged) | TrackEventBit(TrackEventKind::kMouseUp);
        for (;;) {
            const TrackEvent event = NextTrackEvent(mask);
            if (event.kind == TrackEventKind::kMouseUp || event.kind == TrackEventKind::kClosed) {
                EndTracking(event.where, previous, press.where);
                break;
            }
            gPrevTrackModifiers = gTrackModifiers;
            KeepTracking(event.where, previous, press.where);
            lastBand = view.engine->boundsForPath(0);
            lastOutline = view.engine->boundsForPath(1);
            previous = event.where;
        }
        FinishTrackingRun();
    }

    // A drag from one plan point to another in a few steps.
    void DragLine(FloatPoint from, FloatPoint to, uint32_t modifiers = 0)
    {
        ScriptedTrackEvents events;
        const auto h = [](float v) { return static_cast<int32_t>(v); };
        events.Add(TrackEventKind::kMouseDown, h(from.floatH), h(from.floatV), modifiers);
        for (int step = 1; step <= 4; ++step) {
            const float t = static_cast<float>(step) / 4.0f;
            events.Add(TrackEventKind::kMouseDragged, h(from.floatH + (to.floatH - from.floatH) * t),
                       h(from.floatV + (to.floatV - from.floatV) * t), modifiers);
        }
        events.Add(TrackEventKind::kMouseUp, h(to.floatH), h(to.floatV), modifiers);
        Drag(events);
    }

    std::vector<Objex*> Walls() const
    {
        std::vector<Objex*> walls;
        for (Objex* o = doc->itsCurLayer->firstObject; o; o = o->next) {
            if (o->type == kWallObj)
                walls.push_back(o);
        }
        return walls;
    }

    static std::vector<FloatPoint> PointsOf(const Objex* wall)
    {
        std::vector<FloatPoint> points;
        for (const Poinz* p = wall->firstPoint; p; p = p->next)
            points.push_back({p->position.x, p->position.z});
        return points;
    }

    // Where an attachment's centre lies in the plan.
    static FloatPoint CentreOf(Objex* attachment)
    {
        const AttachmentRecord* r = GetAttachmentRecord(attachment);
        const float length = GetLineLength(r->startPoint->position.x, r->startPoint->position.z,
                                           r->endPoint->position.x, r->endPoint->position.z);
        const float t = r->startDistance / length;
        return {r->startPoint->position.x + (r->endPoint->position.x - r->startPoint->position.x) * t,
                r->startPoint->position.z + (r->endPoint->position.z - r->startPoint->position.z) * t};
    }

    OverlayOnlyView view;
    QRectF lastBand;
    QRectF lastOutline;
};

MATCHER_P2(IsAt, x, z, "")
{
    return std::fabs(arg.floatH - x) < 1e-3f && std::fabs(arg.floatV - z) < 1e-3f;
}

TEST_F(WallTrackerTest, EachToolMakesItsOwnKindOfWall)
{
    struct Case {
        int16_t tool;
        int32_t subtype;
        int32_t planBits;
        uint16_t interiorFlag;
        int sheets;  // typed-length sheets opened
    };
    settings->wallAutoFlooring = 1;
    const Case cases[] = {
        {kExteriorWallTool, kExteriorWallSubtype, 1, 0, 0},
        {kExteriorWallEntryTool, kExteriorWallSubtype, 1, 0, 1},
        {kInteriorWallTool, 0, 2, 1, 0},
        {7053, 0, 2, 1, 1},
        {7507, 0, 128, 1, 0},
    };
    float z = 0.0f;
    for (const Case& c : cases) {
        gCurTool = c.tool;
        const int sheetsBefore = shell.CountCalls("BeginWallKeyEntrySheet");
        DragLine({0, z}, {200, z});
        const std::vector<Objex*> walls = Walls();
        ASSERT_FALSE(walls.empty());
        Objex* wall = walls.back();
        EXPECT_THAT(PointsOf(wall), testing::ElementsAre(IsAt(0, z), IsAt(200, z))) << c.tool;
        EXPECT_EQ(wall->subtype, c.subtype) << c.tool;
        EXPECT_EQ(wall->planBits, c.planBits) << c.tool;
        EXPECT_EQ(wall->altColor.red, c.interiorFlag) << c.tool;
        EXPECT_EQ(wall->textureID, 1700);
        EXPECT_EQ(wall->textureID2, 2213);
        EXPECT_EQ(wall->firstPoint->dimensionFlipped, 0);
        EXPECT_EQ(wall->firstPoint->next->dimensionFlipped, 1);
        EXPECT_NE(wall->firstPoint->leftTrim, 0);
        EXPECT_EQ(wall->capped, 0);  // the creation mark is cleared
        EXPECT_EQ(shell.CountCalls("BeginWallKeyEntrySheet") - sheetsBefore, c.sheets) << c.tool;
        EXPECT_EQ(gMouseCaptured, 0);
        z += 300.0f;
    }
    // The band showed the wall while it was dragged.
    EXPECT_GT(lastOutline.width(), 100.0);
    EXPECT_EQ(view.engine->isPathEmpty(1), true);
    EXPECT_EQ(shell.CountCalls("TrackWall"), 0);
}

TEST_F(WallTrackerTest, AClickOnASegmentSelectsItsPointsAndMakesNothing)
{
    InstallTrackingHooks();
    Objex* wall = WallOf(6, {{0, 0}, {200, 0}, {200, 200}});
    WallOf(6, {{-100, 80}, {150, 80}});
    ScriptedTrackEvents events;
    events.Add(TrackEventKind::kMouseDown, 100, 0)
        .Add(TrackEventKind::kMouseDragged, 105, 10)
        .Add(TrackEventKind::kMouseUp, 105, 10);
    Drag(events);
    EXPECT_EQ(Walls().size(), 2u);
    EXPECT_EQ(wall->pointCount, 3);
    EXPECT_EQ(PointAt(wall, 0)->selected, 1);
    EXPECT_EQ(PointAt(wall, 1)->selected, 1);
    EXPECT_EQ(PointAt(wall, 2)->selected, 0);
    EXPECT_EQ(view.engine->isPathEmpty(1), true);
    // The distance across to the wall at 80 is kept for the plan to show.
    EXPECT_TRUE(gSelectedWallSegmentEndPtSideA.floatV > -30000.0f ||
                gSelectedWallSegmentEndPtSideB.floatV > -30000.0f);
    const float across = std::max(gSelectedWallSegmentEndPtSideA.floatV, gSelectedWallSegmentEndPtSideB.floatV);
    EXPECT_NEAR(across, 80.0f, 0.01f);
}

TEST_F(WallTrackerTest, DraggingBetweenTheFreeEndsOfAWallClosesIt)
{
    Objex* wall = WallOf(6, {{0, 0}, {200, 0}, {200, 200}, {0, 200}});
    Objex* door = Attach(wall, 1, kDoorObj, 100, 36);
    DragLine({0, 200}, {0, 0});
    ASSERT_EQ(Walls().size(), 1u);
    EXPECT_EQ(wall->closed, 1);
    EXPECT_EQ(wall->pointCount, 4);
    EXPECT_EQ(door->parent, wall);
    EXPECT_THAT(CentreOf(door), IsAt(200, 100));
}

TEST_F(WallTrackerTest, JoiningTwoWallsKeepsTheirDoorsOnTheirSegmentsInEveryOrder)
{
    struct Case {
        bool sLast, eLast;
        std::vector<FloatPoint> expected;
    };
    const std::vector<FloatPoint> forward = {{0, 0}, {100, 0}, {100, 100}, {200, 100}};
    const std::vector<FloatPoint> backward = {{200, 100}, {100, 100}, {100, 0}, {0, 0}};
    const Case cases[] = {
        {true, false, forward},
        {true, true, forward},
        {false, true, backward},
        {false, false, backward},
    };
    for (const Case& c : cases) {
        Objex* s = c.sLast ? WallOf(6, {{0, 0}, {100, 0}}) : WallOf(6, {{100, 0}, {0, 0}});
        Objex* w = c.eLast ? WallOf(6, {{200, 100}, {100, 100}}) : WallOf(6, {{100, 100}, {200, 100}});
        w->subtype = kExteriorWallSubtype;
        w->firstPoint->leftTextureID = 7;  // the left face of W's segment, seen from its first point
        Objex* sDoor = Attach(s, 0, kDoorObj, 30, 20);
        Objex* wDoor = Attach(w, 0, kDoorObj, 30, 20);
        const FloatPoint sCentre = CentreOf(sDoor);
        const FloatPoint wCentre = CentreOf(wDoor);
        DragLine({100, 0}, {100, 100}, kShiftKeyMask);

        const std::vector<Objex*> walls = Walls();
        ASSERT_EQ(walls.size(), 1u) << c.sLast << c.eLast;
        Objex* result = walls.front();
        EXPECT_EQ(result, s);
        EXPECT_EQ(result->subtype, kExteriorWallSubtype);
        ASSERT_EQ(result->pointCount, 4);
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_THAT(PointsOf(result)[i], IsAt(c.expected[i].floatH, c.expected[i].floatV))
                << c.sLast << c.eLast << " " << i;
        for (Objex* door : {sDoor, wDoor}) {
            EXPECT_EQ(door->parent, result);
            EXPECT_EQ(GetAttachmentRecord(door)->startPoint->next, GetAttachmentRecord(door)->endPoint);
        }
        EXPECT_THAT(CentreOf(sDoor), IsAt(sCentre.floatH, sCentre.floatV));
        EXPECT_THAT(CentreOf(wDoor), IsAt(wCentre.floatH, wCentre.floatV));
        // W's segment now begins at (200, 100) or (100, 100) by the order; its
        // faces follow it.
        const Poinz* segmentStart = GetAttachmentRecord(wDoor)->startPoint;
        const bool turned = c.sLast == c.eLast;
        EXPECT_EQ(turned ? segmentStart->rightTextureID : segmentStart->leftTextureID, 7) << c.sLast << c.eLast;
        DeleteObj(result);
    }
}

TEST_F(WallTrackerTest, ExtendingAWallDropsAStraightOnVertexUnlessItIsFixed)
{
    struct Case {
        int16_t kind;  // of the wall's end point
        int points;
    };
    gCurTool = 7053;
    for (const Case c : {Case{1, 2}, Case{10, 3}}) {
        Objex* wall = WallOf(6, {{0, 0}, {100, 0}});
        PointAt(wall, 1)->kind = c.kind;
        const int sheets = shell.CountCalls("BeginWallKeyEntrySheet");
        DragLine({100, 0}, {200, 0});
        ASSERT_EQ(Walls().size(), 1u);
        EXPECT_EQ(wall->pointCount, c.points) << c.kind;
        EXPECT_THAT(PointsOf(wall).back(), IsAt(200, 0));
        // The sheet is given the segment that is there after the clean-up.
        EXPECT_EQ(shell.CountCalls("BeginWallKeyEntrySheet") - sheets, 1);
        DeleteObj(wall);
    }
    for (const RecordedCall& call : shell.calls()) {
        if (call.name == "BeginWallKeyEntrySheet") {
            EXPECT_EQ(call.detail, "segment");
        }
    }
}

TEST_F(WallTrackerTest, ANewWallStopsAtTheNearFaceOfAWallItCrosses)
{
    WallOf(10, {{150, -100}, {150, 100}});
    DragLine({0, 0}, {300, 0});
    const std::vector<Objex*> walls = Walls();
    ASSERT_EQ(walls.size(), 2u);
    EXPECT_THAT(PointsOf(walls.back()), testing::ElementsAre(IsAt(0, 0), IsAt(145, 0)));
}

TEST_F(WallTrackerTest, AWallDrawnFromASegmentStartsPerpendicularAtItsFaceAndShowsTheDistances)
{
    WallOf(10, {{-300, 0}, {300, 0}});
    WallOf(6, {{-100, -200}, {-100, 200}});
    WallOf(6, {{150, -200}, {150, 200}});
    ScriptedTrackEvents events;
    events.Add(TrackEventKind::kMouseDown, 0, 1)
        .Add(TrackEventKind::kMouseDragged, 10, 50)
        .Add(TrackEventKind::kMouseDragged, 30, 120)
        .Add(TrackEventKind::kMouseUp, 30, 120);
    Drag(events);
    const std::vector<Objex*> walls = Walls();
    ASSERT_EQ(walls.size(), 4u);
    // It slid with the mouse along the segment, 5 (half the thickness) off its centre line.
    EXPECT_THAT(PointsOf(walls.back()), testing::ElementsAre(IsAt(30, 5), IsAt(30, 120)));
    // The live distances ran from the new wall to the walls either side.
    EXPECT_NEAR(lastBand.left(), -100.0, 2.0);
    EXPECT_NEAR(lastBand.right(), 150.0, 2.0);
}

TEST_F(WallTrackerTest, ADragFromASegmentToAnotherEndsAtItsFaceOrAtTheMouseWhenParallel)
{
    struct Case {
        FloatPoint from, to;  // the far wall
        FloatPoint expectedEnd;
    };
    const Case cases[] = {
        {{-100, 200}, {100, 200}, {0, 195}},  // across the drag: its near face
        {{0, 150}, {0, 400}, {0, 200}},       // along the drag: no crossing, the mouse
    };
    for (const Case& c : cases) {
        Objex* start = WallOf(10, {{-200, 0}, {200, 0}});
        Objex* far = WallOf(10, {c.from, c.to});
        DragLine({0, 0}, {0, 200});
        const std::vector<Objex*> walls = Walls();
        ASSERT_EQ(walls.size(), 3u);
        EXPECT_THAT(PointsOf(walls.back()),
                    testing::ElementsAre(IsAt(0, 5), IsAt(c.expectedEnd.floatH, c.expectedEnd.floatV)));
        DeleteObj(walls.back());
        DeleteObj(start);
        DeleteObj(far);
    }
}

TEST_F(WallTrackerTest, AViewClosedMidDragMakesNothing)
{
    ScriptedTrackEvents events;  // the view goes away after the second drag event
    events.Add(TrackEventKind::kMouseDown, 0, 0)
        .Add(TrackEventKind::kMouseDragged, 50, 0)
        .Add(TrackEventKind::kMouseDragged, 100, 0);
    Drag(events);
    EXPECT_TRUE(TrackEventSourceClosed());
    EXPECT_TRUE(Walls().empty());
    EXPECT_EQ(shell.CountCalls("StoreUndo"), 0);
    EXPECT_EQ(view.engine->isPathEmpty(1), true);
    EXPECT_EQ(gMouseCaptured, 0);
}

}  // namespace
