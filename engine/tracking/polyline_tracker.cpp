#include "engine/tracking/polyline_tracker.h"

#include "engine/model/bounds.h"
#include "engine/model/builders.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/globals.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/shell_services.h"
#include "engine/model/smoothing.h"
#include "engine/model/status_readouts.h"
#include "engine/model/units.h"
#include "engine/plan/dimension_lines.h"
#include "engine/plan/drawing_modes.h"
#include "engine/plan/dynamic_draw_engine.h"
#include "engine/plan/line_primitives.h"
#include "engine/plan/plan_painter.h"
#include "engine/tracking/grid_snap.h"
#include "engine/tracking/object_snap.h"
#include "engine/tracking/point_evaluation.h"
#include "engine/tracking/track_events.h"
#include "engine/tracking/tracking_context.h"
#include "engine/tracking/tracking_cycle.h"

#include <cmath>

namespace {
constexpr int16_t kFoundationKind = 54;
constexpr float kCloseDistance = 5.0f;  // view pixels from the first corner
constexpr float kMinimumMove = 1.0f;    // plan units a corner must move by

// The snap lock kept from the press to the release.
uint8_t sSavedSnapLocked;

void ResetPolylineTracker() { sSavedSnapLocked = 0; }
const bool sRegistered = RegisterGlobalsReset(&ResetPolylineTracker);

constexpr uint32_t kCornerEvents = TrackEventBit(TrackEventKind::kMouseDown) |
                                   TrackEventBit(TrackEventKind::kMouseDragged) |
                                   TrackEventBit(TrackEventKind::kKeyDown) |
                                   TrackEventBit(TrackEventKind::kFlagsChanged);

void EmptyOverlay()
{
    if (QDVDynamicDrawEngine* engine = CurrentDynamicDrawEngine())
        engine->removePointsFromAllPaths();
}

void DrawMeasure(float x1, float z1, float x2, float z2, float offset)
{
    float reserved1 = 0.0f;
    float reserved2 = 0.0f;
    DrawDimensionLine(x1, z1, x2, z2, x1, z1, x2, z2, 1, offset, 1, &reserved1, &reserved2, 0, 0, 0.0f, 0,
                      nullptr);
}

// The rubber band from the last corner to the mouse, its length and its
// dimensions; answers the evaluated point.
Vector3 FollowMouse(POINT where, const Vector3& last)
{
    EmptyOverlay();
    MaintainModifiers();
    Vector3 p;
    EvaluatePoint(where, &p.x, &p.y, &p.z, 1, nullptr, 1);
    ConstrainPoint(p.x, p.y, p.z, &p.x, &p.y, &p.z);
    gShellServices.AutoScrollToPoint(where.x, where.y);
    {
        const ScopedGlobal<uint8_t> dynamic(gDynamicDrawing, 1);
        DrawLine(last.x, last.y, last.z, p.x, p.y, p.z, 1, nullptr, nullptr, nullptr);
    }
    ShowPolylineSegment(last, p);
    DrawMeasure(last.x, last.z, p.x, p.z, 10.0f);
    if (std::lround(p.x - last.x) != 0 && std::lround(p.z - last.z) != 0) {
        DrawMeasure(last.x, last.z, p.x, last.z, 10.0f);
        DrawMeasure(p.x, last.z, p.x, p.z, 10.0f);
    }
    Refresh();
    return p;
}

bool EndsOutline(const TrackEvent& event)
{
    if (event.kind == TrackEventKind::kKeyDown)
        return event.keyCode == kEscapeKeyCode;
    return event.kind == TrackEventKind::kMouseDown &&
           (event.button == TrackButton::kRight || event.clickCount > 1 || (event.modifiers & kControlKeyMask));
}

bool HasMoved(const Vector3& a, const Vector3& b)
{
    return std::fabs(a.x - b.x) > kMinimumMove || std::fabs(a.y - b.y) > kMinimumMove ||
           std::fabs(a.z - b.z) > kMinimumMove;
}

void Finish(Objex* outline, bool closed)
{
    outline->type = closed ? kClosedPolygonObj : kOpenPolygonObj;
    outline->closed = closed ? 1 : 0;
    BuildPoly(outline, 0.0f, 0.0f, 0.0f, outline->layer, kBuildFinish, true);
}

// Runs the corner loop; answers false when the view went away.
bool DrawCorners(Objex* outline, bool smooth, bool closed)
{
    const Vector3 first{gDownX, gDownY, gDownZ};
    Vector3 last = first;
    Vector3 candidate = first;
    for (bool finished = false; !finished;) {
        gTrackingMouse = 1;
        DeliverTrackMouseMoves(true);
        TrackEvent ending;
        for (;;) {
            const TrackEvent event = NextTrackEvent(kCornerEvents);
            if (event.kind == TrackEventKind::kClosed) {
                gTrackingMouse = 0;
                return false;
            }
            if (event.kind == TrackEventKind::kKeyDown) {
                if (event.keyCode == kEscapeKeyCode) {
                    ending = event;
                    break;
                }
                if (event.keyCode == kTabKeyCode)
                    SnapToolChange();
                continue;
            }
            if (event.kind == TrackEventKind::kMouseDown) {
                // The press that started the tool is not a corner.
                if (event.where.x == gStartMouse.x && event.where.y == gStartMouse.y)
                    continue;
                ending = event;
                break;
            }
            candidate = FollowMouse(event.where, last);
        }
        gTrackingMouse = 0;
        gPerpFromLoc = FloatPoint{candidate.x, candidate.z};
        gDownX = candidate.x;
        gDownY = candidate.y;
        gDownZ = candidate.z;

        if (EndsOutline(ending) && outline->pointCount > 1) {
            Finish(outline, closed);
            finished = true;
        } else if (HasMoved(candidate, last)) {
            const float fromFirst = ZoomF(GetLineLength(first.x, first.z, candidate.x, candidate.z));
            if (fromFirst >= kCloseDistance) {
                BuildPoly(outline, candidate.x, candidate.y, candidate.z, outline->layer, kBuildAddPoint, true);
                if (smooth)
                    SmoothObject(outline);
                DrawLength(0.0f);
            } else {
                // Back on the first corner: a closed outline closes there, an
                // open one ends with the point.
                if (!closed)
                    BuildPoly(outline, candidate.x, candidate.y, candidate.z, outline->layer, kBuildAddPoint, true);
                Finish(outline, closed);
                finished = true;
            }
        }
        DeliverTrackMouseMoves(false);
        if (!finished)
            last = candidate;
    }
    return true;
}

void SelectActivePath(int16_t kind)
{
    QDVDynamicDrawEngine* engine = CurrentDynamicDrawEngine();
    if (!engine)
        return;
    engine->removePointsFromAllPaths();
    if (kind == kFoundationKind) {
        engine->setActivePath(1);
        engine->setActivePathLineWidth(2.0f);
    } else {
        engine->setActivePath(0);
    }
}

Objex* BuildOutline(const DocState* settings, bool smooth, bool closed)
{
    gUpX = gDownX;
    gUpY = gDownY;
    gUpZ = gDownZ;
    gSnapLocked = sSavedSnapLocked;
    ResetSnapTool();
    Layer* layer = gCurDocument->itsCurLayer;
    if (!layer)
        return nullptr;
    Objex* outline = BuildPoly(nullptr, gDownX, gDownY, gDownZ, layer, kBuildStart, true);
    if (!outline)
        return nullptr;
    gTrackingPoly = 1;
    const bool finished = DrawCorners(outline, smooth, closed);
    EmptyOverlay();
    ResetOverlayAttributes();
    if (!finished) {
        // The view went away: the outline it was drawing goes with it.
        DeleteObj(outline);
        outline = nullptr;
    } else {
        int32_t count = 0;
        for (const Poinz* p = outline->firstPoint; p; p = p->next)
            ++count;
        outline->pointCount = count;
        if (smooth)
            SmoothObject(outline);
        outline->fillColor = settings->clearViewColor;
        FloatRect bounds = EmptyBounds();
        GetObjectBounds(outline, false, &bounds, false, false);
        outline->bounds = bounds;
        Float3DRect box = EmptyBounds3D();
        GetObject3DBounds(outline, false, &box, false);
        outline->bounds3D = box;
    }
    Refresh();
    gMouseCaptured = 0;
    DrawLength(0.0f);
    ResetSnapTool();
    return outline;
}
}  // namespace

Objex* TrackGnrlPoly(int32_t, int32_t, float, float, float, int16_t stage, uint8_t smooth, uint8_t closed, uint8_t,
                     int16_t kind)
{
    const DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings)
        return nullptr;
    if (stage == kTrackBegin) {
        sSavedSnapLocked = gSnapLocked;
        gSnapLocked = 1;
    }
    SelectActivePath(kind);
    gPerpFromLoc = FloatPoint{kNoIntersection, kNoIntersection};
    Objex* outline = stage == kTrackEnd ? BuildOutline(settings, smooth != 0, closed != 0) : nullptr;
    gPerpFromLoc = FloatPoint{kNoIntersection, kNoIntersection};
    gTrackingPoly = 0;
    return outline;
}

void HostShowPolylineSegment(const Vector3& last, const Vector3& mouse)
{
    if (const DocState* settings = CurrentDocState())
        DrawLength(ConvertScreenToWorld(GetLineLength(last.x, last.z, mouse.x, mouse.z), settings, false));
}

constinit Replaceable<void(const Vector3&, const Vector3&)> ShowPolylineSegment(&HostShowPolylineSegment);
