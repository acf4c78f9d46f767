// The resize, rotate and marquee trackers driven stage by stage as the
// tracking cycle calls them: mirroring with the smallest factor, thin and
// flat boxes, Shift, the 5-degree turns and their readout, and the marquee's
// colours and selection.

#include "engine/model/bounds.h"
#include "engine/model/selection.h"
#include "engine/tracking/scale_rotate_tracker.h"
#include "engine/tracking/tracking_context.h"
#include "tests/engine/tracking/drag_fixture.h"

#include <algorithm>
#include <cmath>

namespace {

class ScaleRotateTest : public DragTest {
protected:
    // A selected rectangle from (x1, z1) to (x2, z2); the plan view's press
    // records its box.
    Objex* Rectangle(float x1, float z1, float x2, float z2)
    {
        Objex* object = Make(kClosedPolygonObj, {{x1, z1}, {x2, z1}, {x2, z2}, {x1, z2}}, true);
        SelectObj(object, kSelect, 0);
        gData3DRect = {32000, 32000, 32000, -32000, -32000, -32000};
        GetAllLayersObj3DBounds(doc->itsLayers, true, &gData3DRect, false);
        gClickInfo = ClickInfo{};
        gClickInfo.hit = 1;
        gClickInfo.hitObject = object;
        return object;
    }

    void Scale(Vector3 D, Vector3 C, uint32_t modifiers = 0)
    {
        Press(D, modifiers);
        TrackScale(D.x, D.y, 1);
        gTrackState.dragCurrent = C;
        TrackScale(C.x, C.y, 2);
        gUpX = C.x;
        gUpY = C.y;
        gUpZ = C.z;
        TrackScale(C.x, C.y, 3);
    }

    void Rotate(Vector3 D, Vector3 C)
    {
        Press(D);
        TrackRotate(D.x, D.y, D.z, 1);
        gTrackState.dragCurrent = C;
        TrackRotate(C.x, C.y, C.z, 2);
        gUpX = C.x;
        gUpY = C.y;
        gUpZ = C.z;
        TrackRotate(C.x, C.y, C.z, 3);
    }

    static std::pair<float, float> Range(Objex* object, float Vector3::*axis)
    {
        float low = 1e9f;
        float high = -1e9f;
        for (Poinz* p = object->firstPoint; p; p = p->next) {
            low = std::min(low, p->position.*axis);
            high = std::max(high, p->position.*axis);
        }
        return {low, high};
    }

    std::string LastStatus() const
    {
        std::string text;
        for (const RecordedCall& call : shell.calls()) {
            if (call.name == "SetStatusBarText" || call.name == "ShowStatus")
                text = call.detail;
            if (call.name == "ClearStatusBar")
                text.clear();
        }
        return text;
    }
};

TEST_F(ScaleRotateTest, ScalingPastTheOppositeSideMirrorsButNeverBelowTenUnits)
{
    const struct {
        const char* what;
        float dragX;  // the mouse, the grabbed right side (100) going with it
        float low, high;
    } cases[] = {
        {"stretched", 150.0f, 0.0f, 150.0f},
        {"shrunk to the limit", 2.0f, 0.0f, 10.0f},
        {"mirrored", -50.0f, -50.0f, 0.0f},
        {"mirrored to the limit", -0.5f, -10.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Objex* object = Rectangle(0, 0, 100, 100);
        Scale({90, 0, 50}, {c.dragX, 0, 50});  // pressed near the right side, which is grabbed
        EXPECT_NEAR(Range(object, &Vector3::x).first, c.low, 1e-3f);
        EXPECT_NEAR(Range(object, &Vector3::x).second, c.high, 1e-3f);
        EXPECT_NEAR(Range(object, &Vector3::z).second, 100.0f, 1e-3f);  // z was not dragged
        EXPECT_EQ(gXResizeDirection, 1.0f);
        EXPECT_EQ(gMouseCaptured, 0);
        DeleteObj(object);
    }
}

TEST_F(ScaleRotateTest, ThinAndFlatBoxesKeepTheirAxisAndShiftKeepsTheLargerChange)
{
    // Thinner than 8 in x: x stays, z still scales.
    Objex* thin = Rectangle(0, 0, 6, 100);
    Scale({6, 0, 100}, {60, 0, 150});
    EXPECT_NEAR(Range(thin, &Vector3::x).second, 6.0f, 1e-3f);
    EXPECT_NEAR(Range(thin, &Vector3::z).second, 150.0f, 1e-3f);
    DeleteObj(thin);

    // No width at all: no division by zero, x unchanged.
    Objex* flat = Make(kOpenPolygonObj, {{50, 0}, {50, 100}});
    SelectObj(flat, kSelect, 0);
    gData3DRect = {32000, 32000, 32000, -32000, -32000, -32000};
    GetAllLayersObj3DBounds(doc->itsLayers, true, &gData3DRect, false);
    gClickInfo.hitObject = flat;
    Scale({50, 0, 100}, {80, 0, 200});
    for (Poinz* p = flat->firstPoint; p; p = p->next) {
        EXPECT_FALSE(std::isnan(p->position.x));
        EXPECT_NEAR(p->position.x, 50.0f, 1e-3f);
    }
    EXPECT_NEAR(Range(flat, &Vector3::z).second, 200.0f, 1e-3f);
    DeleteObj(flat);

    Objex* box = Rectangle(0, 0, 100, 100);
    Scale({100, 0, 100}, {300, 0, 150}, kShiftKeyMask);
    EXPECT_NEAR(Range(box, &Vector3::x).second, 300.0f, 1e-3f);
    EXPECT_NEAR(Range(box, &Vector3::z).second, 100.0f, 1e-3f);
}

TEST_F(ScaleRotateTest, RotationTurnsInFiveDegreeStepsAndShowsZeroToThreeSixty)
{
    Objex* object = Rectangle(0, 0, 100, 100);  // centre (50, 50)
    // From due right of the centre to 47 degrees (z up is negative): 45.
    const float a = static_cast<float>(47.0 * M_PI / 180.0);
    Rotate({150, 0, 50}, {50 + 100 * std::cos(a), 0, 50 - 100 * std::sin(a)});
    // The corner (100, 0) turned 45 degrees about the centre.
    const float r = std::sqrt(2.0f) * 50.0f;
    EXPECT_NEAR(Range(object, &Vector3::z).first, 50.0f - r, 1e-2f);
    EXPECT_NEAR(Range(object, &Vector3::x).second, 50.0f + r, 1e-2f);
    EXPECT_EQ(gMouseCaptured, 0);
    EXPECT_TRUE(LastStatus().empty());  // the readout is cleared at the release

    // A clockwise turn reads as its complement while dragging.
    shell.Clear();
    Press({150, 0, 50});
    TrackRotate(150, 0, 50, 1);
    TrackRotate(50 + 100 * std::cos(-a), 0, 50 - 100 * std::sin(-a), 2);
    bool saw315 = false;
    for (const RecordedCall& call : shell.calls())
        saw315 = saw315 || call.detail.find("315") != std::string::npos;
    EXPECT_TRUE(saw315);

    // Released at the press: nothing turns, even a press off the 5-degree
    // steps, whose release the tracker puts on a step.
    const auto before = Range(object, &Vector3::x);
    Rotate({150, 0, 50}, {150, 0, 50});
    EXPECT_NEAR(Range(object, &Vector3::x).first, before.first, 1e-4f);
    EXPECT_NEAR(Range(object, &Vector3::x).second, before.second, 1e-4f);
    std::vector<Vector3> corners;
    for (Poinz* p = object->firstPoint; p; p = p->next)
        corners.push_back(p->position);
    Rotate({143, 0, 71}, {143, 0, 71});
    size_t i = 0;
    for (Poinz* p = object->firstPoint; p; p = p->next, ++i) {
        EXPECT_EQ(p->position.x, corners[i].x);
        EXPECT_EQ(p->position.z, corners[i].z);
    }
}

TEST_F(ScaleRotateTest, TheMarqueeShowsItsColoursAndSelectsOrTogglesWhatLiesInIt)
{
    Objex* inside = Make(kClosedPolygonObj, {{20, 20}, {40, 20}, {40, 40}}, true);
    Objex* outside = Make(kClosedPolygonObj, {{300, 300}, {340, 300}, {340, 340}}, true);
    gCurTool = kArrowTool;
    ScriptedTrackEvents events;
    events.Add(TrackEventKind::kMouseDown, 0, 0)
        .Add(TrackEventKind::kMouseDragged, 50, 50)
        .Add(TrackEventKind::kMouseDragged, 100, 100)
        .Add(TrackEventKind::kMouseUp, 100, 100);
    {
        // Watch the overlay while the mouse is held.
        const ScopedTrackEventSource source(&events);
        const TrackEvent press = NextTrackEvent(TrackEventBit(TrackEventKind::kMouseDown));
        SetCurrentTrackEvent(press);
        gClickInfo = ClickInfo{};
        gMouseCaptured = 1;
        BeginTracking(press.where);
        const TrackEvent drag = NextTrackEvent(TrackEventBit(TrackEventKind::kMouseDragged));
        KeepTracking(drag.where, press.where, press.where);
        EXPECT_EQ(view.engine->drawMethodForPath(0), 2);
        EXPECT_NEAR(view.engine->fillColorForPath(0).alphaF(), 0.2, 1e-3);
        EXPECT_NEAR(view.engine->fillColorForPath(0).greenF(), 0.6, 1e-3);
        EXPECT_EQ(view.engine->boundsForPath(0), QRectF(0, 0, 50, 50));
        EndTracking(drag.where, drag.where, press.where);
        FinishTrackingRun();
    }
    EXPECT_TRUE(IsObjectSelected(inside));
    EXPECT_FALSE(IsObjectSelected(outside));
    EXPECT_EQ(gMouseCaptured, 0);
    EXPECT_TRUE(view.engine->isPathEmpty(0));
    EXPECT_EQ(view.engine->drawMethodForPath(0), 0);  // attributes reset for the next tracker

    // Shift toggles.
    ScriptedTrackEvents again = Line({0, 0}, {100, 100}, kShiftKeyMask);
    Run(again);
    EXPECT_FALSE(IsObjectSelected(inside));
    EXPECT_EQ(shell.CountCalls("TrackMarquee"), 0);
}

}  // namespace
