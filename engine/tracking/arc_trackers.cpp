#include "engine/tracking/arc_trackers.h"

#include "engine/model/builders.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/globals.h"
#include "engine/model/groups_floors.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/readouts.h"
#include "engine/model/shell_services.h"
#include "engine/model/working_plane.h"
#include "engine/plan/drawing_modes.h"
#include "engine/plan/opening_symbols.h"
#include "engine/plan/plan_text.h"
#include "engine/tracking/point_evaluation.h"
#include "engine/tracking/shape_helpers.h"
#include "engine/tracking/shape_trackers.h"
#include "engine/tracking/track_events.h"
#include "engine/tracking/tracking_context.h"
#include "engine/tracking/tracking_cycle.h"

#include <cmath>
#include <string>
#include <vector>

namespace {
constexpr int32_t kSwitchConnectorSubtype = 112;
constexpr int32_t kLandscapePlanBit = 128;
constexpr int32_t kElectricalPlanBit = 4;
constexpr float kArcIncrement = 90.0f;
constexpr uint32_t kSweepEvents = TrackEventBit(TrackEventKind::kMouseDown) |
                                  TrackEventBit(TrackEventKind::kMouseDragged) |
                                  TrackEventBit(TrackEventKind::kFlagsChanged);

FloatRect CircleBox(float cx, float cz, float r) { return FloatRect{cz - r, cx - r, cz + r, cx + r}; }

void ShowAngle(float degrees, float x, float z)
{
    std::string text;
    ConvertAngleToStr(degrees, &text);
    DrawDynamicText(text.c_str(), x, z, 0.0f);
}

// The open outline sampled from the box's arc in the plan at the press
// height, straight at both ends; null when nothing could be sampled.
Objex* BuildArcOutline(const FloatRect& box, float startDegrees, float sweep, bool withCentre, float cx, float cz)
{
    int32_t count = 0;
    Draw3DEllipse(&box, startDegrees, sweep, kArcPlanePlan, gDownY, nullptr, nullptr, nullptr, false, &count, false,
                  kArcIncrement);
    if (count < 2)
        return nullptr;
    const size_t n = static_cast<size_t>(count) + (withCentre ? 1 : 0);
    std::vector<Vector3> positions(n);
    std::vector<Vector3> in(n);
    std::vector<Vector3> out(n);
    int32_t filled = 0;
    Draw3DEllipse(&box, startDegrees, sweep, kArcPlanePlan, gDownY, positions.data(), in.data(), out.data(), false,
                  &filled, false, kArcIncrement);
    if (filled != count)
        return nullptr;
    in[0] = Vector3{};
    out[static_cast<size_t>(count - 1)] = Vector3{};
    if (withCentre)
        positions[static_cast<size_t>(count)] = Vector3{cx, gDownY, cz};
    return BuildOpenPoly(positions.data(), nullptr, in.data(), out.data(), nullptr, nullptr, static_cast<int32_t>(n),
                         gCurDocument->itsCurLayer, true);
}

struct Sweep {
    float degrees = 0.0f;
    bool done = false;  // false: the view went away
};

// The loop after the release: the arc from R round the centre follows the
// mouse until the next press.
Sweep FollowSweep(int32_t cx, int32_t cz, int32_t rx, int32_t rz, float startAngle, float radius)
{
    Sweep sweep;
    DeliverTrackMouseMoves(true);
    for (;;) {
        const TrackEvent event = NextTrackEvent(kSweepEvents);
        if (event.kind == TrackEventKind::kClosed)
            break;
        if (event.kind == TrackEventKind::kMouseDown) {
            sweep.done = true;
            break;
        }
        Vector3 p;
        EvaluatePoint(event.where, &p.x, &p.y, &p.z, 1, nullptr, 1);
        MaintainModifiers();
        ClearTrackOverlay();
        const ScopedGlobal<uint8_t> dynamic(gDynamicDrawing, 1);
        sweep.degrees = DrawArcState(cx, cz, rx, rz, static_cast<int32_t>(std::lround(p.x)),
                                     static_cast<int32_t>(std::lround(p.z)), startAngle, radius);
        ShowArcSweep(sweep.degrees, radius, static_cast<float>(cx), static_cast<float>(cz));
        Refresh();
    }
    DeliverTrackMouseMoves(false);
    return sweep;
}
}  // namespace

void TrackSwitchConnector(int32_t, int32_t, float x, float, float z, int16_t stage)
{
    const DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings)
        return;
    ClearTrackOverlay();
    const float qx = stage == kTrackEnd ? gUpX : x;
    const float qz = stage == kTrackEnd ? gUpZ : z;
    FloatRect box;
    GetOvalBounds(gTrackModifiers, gDownX, gDownZ, qx, qz, &box, nullptr, false, false);
    const QuarterArc arc = QuarterArcOf(gDownX, gDownZ, qx, qz < gDownZ ? box.floatTop : box.floatBottom);
    if (stage != kTrackEnd) {
        const ScopedGlobal<uint8_t> dynamic(gDynamicDrawing, 1);
        int32_t count = 0;
        Draw3DEllipse(&arc.box, arc.startAngle, -90.0f, kArcPlanePlan, gDownY, nullptr, nullptr, nullptr, true,
                      &count, false, kArcIncrement);
        return;
    }
    if (TrackWasClick()) {
        AbandonTrackClick();
        gTrackRefused = 1;
    } else if (gCurDocument->itsCurLayer) {
        int32_t count = 0;
        Draw3DEllipse(&arc.box, arc.startAngle, -90.0f, kArcPlanePlan, gDownY, nullptr, nullptr, nullptr, false,
                      &count, false, kArcIncrement);
        std::vector<Vector3> positions(static_cast<size_t>(std::max(count, 0)) + 1);
        std::vector<Vector3> in(positions.size());
        std::vector<Vector3> out(positions.size());
        int32_t filled = 0;
        Draw3DEllipse(&arc.box, arc.startAngle, -90.0f, kArcPlanePlan, gDownY, positions.data(), in.data(),
                      out.data(), false, &filled, false, kArcIncrement);
        if (filled >= 2 && filled == count) {
            in[0] = Vector3{};
            out[static_cast<size_t>(filled - 1)] = Vector3{};
            if (Objex* connector = BuildOpenPoly(positions.data(), nullptr, in.data(), out.data(), nullptr, nullptr,
                                                 filled, gCurDocument->itsCurLayer, true)) {
                connector->type = kDetailShapeObj;
                connector->subtype = kSwitchConnectorSubtype;
                connector->planBits = kElectricalPlanBit;
                UpdateObjectBounds(connector);
            }
        }
        ClearTrackOverlay();
        Refresh();
    }
    gMouseCaptured = 0;
}

void TrackSprinkler(int32_t, int32_t, float x, float, float z, int16_t stage)
{
    const DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings)
        return;
    ClearTrackOverlay();
    const float cx = gDownX;
    const float cz = gDownZ;
    const float px = stage == kTrackEnd ? gUpX : x;
    const float pz = stage == kTrackEnd ? gUpZ : z;
    float radius = 0.0f;
    const float direction = GetLineLengthAndAngle(cx, cz, px, pz, &radius);
    {
        const ScopedGlobal<uint8_t> dynamic(gDynamicDrawing, 1);
        const FloatRect circle = CircleBox(cx, cz, radius);
        int32_t count = 0;
        if (radius > 0.0f)
            Draw3DEllipse(&circle, 0.0f, 360.0f, kArcPlanePlan, gDownY, nullptr, nullptr, nullptr, true, &count,
                          false, kArcIncrement);
        AppendTrackLine(Vector3{cx, gDownY, cz}, Vector3{std::round(px), gDownY, std::round(pz)});
        DrawTrackDimension(cx, cz, px, pz, 5.0f);
        ShowAngle(RadiansToDegrees(direction), cx, cz);
    }
    if (stage != kTrackEnd)
        return;
    if (TrackWasClick()) {
        AbandonTrackClick();
        gTrackRefused = 1;  // nothing made, nothing to undo
        gMouseCaptured = 0;
        return;
    }

    const int32_t c1 = static_cast<int32_t>(std::lround(cx));
    const int32_t c2 = static_cast<int32_t>(std::lround(cz));
    const int32_t r1 = static_cast<int32_t>(std::lround(px));
    const int32_t r2 = static_cast<int32_t>(std::lround(pz));
    float r = 0.0f;
    const float a0 = GetLineLengthAndAngle(static_cast<float>(c1), static_cast<float>(c2), static_cast<float>(r1),
                                           static_cast<float>(r2), &r);
    const Sweep sweep = FollowSweep(c1, c2, r1, r2, a0, r);
    const bool moved = r1 != c1 || r2 != c2;
    if (sweep.done && moved && gCurDocument->itsCurLayer) {
        float startDegrees = RadiansToDegrees(a0);
        if (startDegrees < 0.0f)
            startDegrees += 360.0f;
        const bool arcTool = DrawingShapeTool(gCurTool) == kCircularArcTool;
        const FloatRect box = CircleBox(static_cast<float>(c1), static_cast<float>(c2), r);
        Objex* made = BuildArcOutline(box, startDegrees, sweep.degrees, !arcTool, static_cast<float>(c1),
                                      static_cast<float>(c2));
        if (made && arcTool) {
            made->type = kDetailShapeObj;
            made->subtype = kShapeArc;
            made->optionFlags |= 1;
            made->planBits = settings->currentPlan;
            made->penWidth = settings->penWidth;
            made->fillPattern = 0;
            made->optionValue = settings->detailEditLevel;
            UpdateObjectBounds(made);
            FinishMadeShape(made);
        } else if (made) {
            made->type = kSprinklerObj;
            made->closed = 1;
            made->planBits = kLandscapePlanBit;
            made->param1 = std::fabs(sweep.degrees);
            UpdateObjectBounds(made);
        }
    } else {
        gTrackRefused = 1;
    }
    ClearTrackOverlay();
    Refresh();
    gMouseCaptured = 0;
}

void HostShowArcSweep(float degrees, float, float centreX, float centreZ)
{
    ShowAngle(std::fabs(degrees), centreX, centreZ);
}

constinit Replaceable<void(float, float, float, float)> ShowArcSweep(&HostShowArcSweep);
