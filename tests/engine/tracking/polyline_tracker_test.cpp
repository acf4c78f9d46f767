// The outline tracker's corner loop, fed with scripted events after the
// release: corners, the close rule near the first corner, the rule that a
// corner must move, the endings, Tab, and a view that goes away.

#include "engine/model/deleting.h"
#include "engine/model/edit_state.h"
#include "engine/plan/dynamic_draw_engine.h"
#include "engine/plan/plan_painter.h"
#include "engine/tracking/object_snap.h"
#include "engine/tracking/polyline_tracker.h"
#include "engine/tracking/track_events.h"
#include "engine/tracking/tracking_cycle.h"
#include "tests/engine/tracking/tracking_fixture.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

class OverlayView : public PlanView {
public:
    QDVDynamicDrawEngine* dynamicDrawEngine() override { return engine.get(); }
    bool needsToDrawRect(const QRectF&) override { return true; }
    const QImage* traceImage() override { return nullptr; }
    Base2DView* documentView() override { return nullptr; }

    std::unique_ptr<QDVDynamicDrawEngine> engine = NewDynamicDrawEngine();
    std::function<void()> onRead;  // looks at the overlay before each event is read
};

// The scripted events, with a look at the overlay before each read.
class WatchedEvents : public TrackEventSource {
public:
    WatchedEvents(ScriptedTrackEvents& events, OverlayView& view) : events_(events), view_(view) {}
    TrackEvent Next(uint32_t mask) override
    {
        if (view_.onRead)
            view_.onRead();
        return events_.Next(mask);
    }

private:
    ScriptedTrackEvents& events_;
    OverlayView& view_;
};

// One step of the user after the release.
struct Step {
    enum Kind { kMove, kClick, kDoubleClick, kRightClick, kControlClick, kEscape, kTab } kind;
    int32_t h = 0;
    int32_t v = 0;
};

class PolylineTrackerTest : public TrackingTest {
protected:
    void SetUp() override
    {
        TrackingTest::SetUp();
        GridStep(0.0f);
        SetCurrentPlanView(&view);
        gCurTool = 7500;  // an outline tool: 5-degree steps from the last corner
    }
    void TearDown() override
    {
        SetCurrentPlanView(nullptr);
        TrackingTest::TearDown();
    }

    // A press at the origin, its release there, then the steps; answers the outline.
    Objex* Draw(const std::vector<Step>& steps, uint8_t closed, int16_t kind = 13)
    {
        ScriptedTrackEvents events;
        for (const Step& s : steps) {
            switch (s.kind) {
            case Step::kMove: events.Add(TrackEventKind::kMouseDragged, s.h, s.v); break;
            case Step::kClick: events.AddMouseDown(s.h, s.v); break;
            case Step::kDoubleClick: events.AddMouseDown(s.h, s.v).AddMouseDown(s.h, s.v, TrackButton::kLeft, 2); break;
            case Step::kRightClick: events.AddMouseDown(s.h, s.v, TrackButton::kRight); break;
            case Step::kControlClick: events.AddMouseDown(s.h, s.v, TrackButton::kLeft, 1, kControlKeyMask); break;
            case Step::kEscape: events.Add(TrackEventKind::kKeyDown, s.h, s.v, 0, kEscapeKeyCode); break;
            case Step::kTab: events.Add(TrackEventKind::kKeyDown, s.h, s.v, 0, kTabKeyCode); break;
            }
        }
        WatchedEvents watched(events, view);
        const ScopedTrackEventSource source(&watched);
        gStartMouse = gEndMouse = POINT{0, 0};
        gDownX = gDownY = gDownZ = 0.0f;
        gMouseCaptured = 1;
        EXPECT_EQ(TrackGnrlPoly(0, 0, 0, 0, 0, kTrackBegin, 0, closed, 1, kind), nullptr);
        Objex* outline = TrackGnrlPoly(0, 0, 0, 0, 0, kTrackEnd, 0, closed, 1, kind);
        EXPECT_EQ(gTrackingPoly, 0);
        EXPECT_EQ(gPerpFromLoc.floatH, 32000.0f);
        EXPECT_EQ(gMouseCaptured, 0);
        return outline;
    }

    static std::vector<std::pair<float, float>> PointsOf(const Objex* object)
    {
        std::vector<std::pair<float, float>> points;
        for (const Poinz* p = object->firstPoint; p; p = p->next)
            points.emplace_back(p->position.x, p->position.z);
        return points;
    }

    int ObjectsOnLayer() const
    {
        int count = 0;
        for (const Objex* o = doc->itsCurLayer->firstObject; o; o = o->next)
            ++count;
        return count;
    }

    OverlayView view;
};

TEST_F(PolylineTrackerTest, OutlinesEndCloseOrGoOnByTheirSteps)
{
    using S = Step;
    struct Case {
        const char* name;
        uint8_t closed;
        std::vector<Step> steps;
        int16_t type;
        std::vector<std::pair<float, float>> points;
    };
    const std::vector<Step> square = {{S::kMove, 100, 0}, {S::kClick, 100, 0}, {S::kMove, 100, 100},
                                      {S::kClick, 100, 100}, {S::kMove, 3, 3}, {S::kClick, 3, 3}};
    const Case cases[] = {
        // Within 5 pixels of the first corner: a floor closes without a
        // duplicate point, a fence ends with the point added.
        {"floor closes", 1, square, 8, {{0, 0}, {100, 0}, {100, 100}}},
        {"fence ends", 0, square, 9, {{0, 0}, {100, 0}, {100, 100}, {3, 3}}},
        // A second click on the same spot, or a move of 1.0, adds nothing.
        {"same spot",
         0,
         {{S::kMove, 100, 0}, {S::kClick, 100, 0}, {S::kClick, 100, 0}, {S::kMove, 101, 0}, {S::kClick, 101, 0},
          {S::kMove, 101, 100}, {S::kDoubleClick, 101, 100}},
         9,
         {{0, 0}, {100, 0}, {101, 100}}},
        // Escape with the first corner alone counts like a click.
        // Endings add no corner of their own.
        {"escape alone",
         0,
         {{S::kMove, 50, 0}, {S::kEscape, 50, 0}, {S::kMove, 50, 60}, {S::kRightClick, 50, 60}},
         9,
         {{0, 0}, {50, 0}}},
        {"escape ends", 1, {{S::kMove, 50, 0}, {S::kClick, 50, 0}, {S::kMove, 50, 60}, {S::kEscape, 50, 60}}, 8,
         {{0, 0}, {50, 0}}},
        {"control click", 0,
         {{S::kMove, 70, 0}, {S::kClick, 70, 0}, {S::kMove, 70, 30}, {S::kControlClick, 70, 30}}, 9,
         {{0, 0}, {70, 0}}},
        // A click exactly on the press that started the tool is no corner.
        {"the starting press", 0,
         {{S::kMove, 70, 0}, {S::kClick, 0, 0}, {S::kRightClick, 70, 0}, {S::kRightClick, 70, 0}}, 9,
         {{0, 0}, {70, 0}}},
    };
    for (const Case& c : cases) {
        Objex* outline = Draw(c.steps, c.closed);
        ASSERT_NE(outline, nullptr) << c.name;
        EXPECT_EQ(outline->type, c.type) << c.name;
        EXPECT_EQ(outline->closed, c.type == 8 ? 1 : 0) << c.name;
        const auto points = PointsOf(outline);
        ASSERT_EQ(points.size(), c.points.size()) << c.name;
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(points[i].first, c.points[i].first, 0.01) << c.name << " " << i;
            EXPECT_NEAR(points[i].second, c.points[i].second, 0.01) << c.name << " " << i;
        }
        EXPECT_EQ(outline->pointCount, static_cast<int32_t>(c.points.size())) << c.name;
        EXPECT_EQ(outline->layer, doc->itsCurLayer);
        EXPECT_TRUE(view.engine->areAllPathsEmpty());
        DeleteObj(outline);
    }
}

TEST_F(PolylineTrackerTest, TheRubberBandShowsTheLengthAndTabStepsTheSnapMode)
{
    // The foundation perimeter (54) draws its band on the second path, 2 wide.
    for (const int16_t kind : {int16_t{13}, int16_t{54}}) {
        const int16_t path = kind == 54 ? 1 : 0;
        int bandsSeen = 0;
        view.onRead = [&] {
            const OverlayPath* band = view.engine->pathFor(path);
            if (!view.engine->isPathEmpty(path) && band && band->lineWidth == (kind == 54 ? 2.0f : 1.0f))
                ++bandsSeen;
        };
        gCurSnap = kSnapNone;
        Objex* outline = Draw({{Step::kMove, 120, 0}, {Step::kTab, 120, 0}, {Step::kClick, 120, 0},
                               {Step::kMove, 120, 50}, {Step::kRightClick, 120, 50}},
                              0, kind);
        view.onRead = nullptr;
        ASSERT_NE(outline, nullptr);
        EXPECT_GE(bandsSeen, 2) << kind;
        DeleteObj(outline);
    }
    bool stepped = false;
    for (const RecordedCall& call : shell.calls())
        stepped = stepped || (call.name == "SetSnapTool" && call.detail != "500");
    EXPECT_TRUE(stepped);
    EXPECT_GT(shell.CountCalls("SetStatusBarText"), 0);
    EXPECT_GT(shell.CountCalls("AutoScrollToPoint"), 0);
}

TEST_F(PolylineTrackerTest, AViewClosedMidOutlineLeavesNothing)
{
    const int before = ObjectsOnLayer();
    EXPECT_EQ(Draw({{Step::kMove, 100, 0}, {Step::kClick, 100, 0}, {Step::kMove, 100, 80}}, 1), nullptr);
    EXPECT_EQ(ObjectsOnLayer(), before);
    EXPECT_TRUE(TrackEventSourceClosed());
}

}  // namespace
