// A rectangle drawn in the plan view by a scripted drag of the rectangle
// tool: after the release the plan shows its outline in the shape's pen
// colour at all four corners. The picture is kept in shell_pictures/ under
// the build's test folder.

#include "engine/construct3d/construct3d_hooks.h"
#include "engine/model/doc_state.h"
#include "engine/model/edit_state.h"
#include "engine/model/groups_floors.h"
#include "engine/model/hit_testing.h"
#include "engine/model/objects.h"
#include "engine/model/view_state.h"
#include "engine/plan/plan_drawing.h"
#include "engine/tracking/shape_trackers.h"
#include "engine/tracking/track_events.h"
#include "engine/tracking/install_hooks.h"
#include "engine/tracking/tracking_context.h"
#include "engine/tracking/tracking_cycle.h"
#include "shell/core/document_view.h"
#include "shell/core/shell_services.h"
#include "tests/shell/core/plan_drag_picture_fixture.h"
#include "tests/support/engine_fixture.h"

#include <QApplication>
#include <QImage>

#include <filesystem>
#include <memory>
#include <string>

namespace {

class RectangleDragPictureTest : public PlanDragPictureTest {};

TEST_F(RectangleDragPictureTest, TheRectangleShowsItsPenColourAtItsFourCorners)
{
    gCurTool = kRectangleTool;
    ScriptedTrackEvents events;
    events.Add(TrackEventKind::kMouseDown, -100, -60)
        .Add(TrackEventKind::kMouseDragged, -40, -20)
        .Add(TrackEventKind::kMouseDragged, 40, 30)
        .Add(TrackEventKind::kMouseDragged, 100, 60)
        .Add(TrackEventKind::kMouseUp, 100, 60);
    {
        const ScopedTrackEventSource source(&events);
        const TrackEvent press = NextTrackEvent(TrackEventBit(TrackEventKind::kMouseDown));
        SetCurrentTrackEvent(press);
        gClickInfo = ClickInfo{};
        gClickInfo.mousePoint = press.where;
        gMouseCaptured = 1;
        BeginTracking(press.where);
        POINT previous = press.where;
        for (;;) {
            const TrackEvent event =
                NextTrackEvent(TrackEventBit(TrackEventKind::kMouseDragged) | TrackEventBit(TrackEventKind::kMouseUp));
            if (event.kind != TrackEventKind::kMouseDragged) {
                EndTracking(event.where, previous, press.where);
                break;
            }
            KeepTracking(event.where, previous, press.where);
            previous = event.where;
        }
        FinishTrackingRun();
    }
    const QImage after = view->grab().toImage();
    after.save(QString::fromStdString(PlanDragPicturePath("rectangle_drag_after.png")));

    Objex* rect = doc->itsCurLayer->firstObject;
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->type, kDetailShapeObj);
    EXPECT_EQ(rect->subtype, kShapeRectangle);
    ASSERT_EQ(after.size(), QSize(400, 300));
    // The colour the plan strokes the shape's outline in.
    RGBColor planColor;
    GetObjectPlanColor(rect, &planColor);
    const QColor pen = PlanColorFromRGB(planColor);
    EXPECT_NE(pen, QColor(after.pixel(PixelOf(0, 0))));  // inside: the plan, not the outline
    // At each corner, along both of its edges just past the selection handle.
    struct Corner {
        float x, z;
        int stepX, stepZ;  // toward the rectangle's inside
    };
    for (const Corner c : {Corner{-100, -60, 1, 1}, Corner{100, -60, -1, 1}, Corner{100, 60, -1, -1},
                           Corner{-100, 60, 1, -1}}) {
        const QPoint corner = PixelOf(c.x, c.z);
        for (const QPoint along : {QPoint(8 * c.stepX, 0), QPoint(0, 8 * c.stepZ)}) {
            int found = 0;
            for (int d = -1; d <= 1; ++d) {
                const QPoint across = along.x() != 0 ? QPoint(0, d) : QPoint(d, 0);
                found += QColor(after.pixel(corner + along + across)) == pen ? 1 : 0;
            }
            EXPECT_GT(found, 0) << c.x << " " << c.z;
        }
    }
}

}  // namespace
