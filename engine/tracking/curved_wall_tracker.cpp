#include "engine/tracking/curved_wall_tracker.h"

#include "engine/construct3d/wall_solids.h"
#include "engine/model/builders.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/hit_testing.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/readouts.h"
#include "engine/model/render_hooks.h"
#include "engine/model/shell_services.h"
#include "engine/model/status_readouts.h"
#include "engine/model/units.h"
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
#include "engine/tracking/wall_primitives.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {
constexpr float kMinimumSweep = 5.0f;
constexpr RGBColor kWhite{65535, 65535, 65535};
constexpr ShortPoint kFullScale{100, 100};
// The many short segments of an arc hide their own dimensions and callouts.
constexpr int32_t kHiddenSegmentDisplay = 3;
constexpr int16_t kArcWallPointKind = 9;
constexpr uint32_t kSweepEvents = TrackEventBit(TrackEventKind::kMouseDown) |
                                  TrackEventBit(TrackEventKind::kMouseDragged) |
                                  TrackEventBit(TrackEventKind::kFlagsChanged);

// The circle whose diameter runs from the press to (x, z).
FloatRect DiameterBox(float x, float z)
{
    const float cx = (gDownX + x) / 2.0f;
    const float cz = (gDownZ + z) / 2.0f;
    const float r = GetLineLength(gDownX, gDownZ, x, z) / 2.0f;
    return FloatRect{cz - r, cx - r, cz + r, cx + r};
}

void ShowSweep(float sweep, float cx, float cz)
{
    std::string text;
    ConvertAngleToStr(std::fabs(sweep), &text);
    DrawDynamicText(text.c_str(), cx, cz - 15.0f, 0.0f);
}

void MakeCurvedWall(Objex* wall, const DocState* settings)
{
    wall->type = kWallObj;
    wall->optionFlags = 0;  // justification
    wall->fillColor = kWhite;
    wall->penWidth = settings->interiorWallThickness;
    wall->penColor = settings->trimColor;
    wall->altColor.red = 1;  // interior: no automatic floor
    wall->planBits = 2;
    wall->textureID = 1700;
    wall->textureID2 = 2213;
    wall->color2 = kWhite;
    wall->param1 = settings->wallHeight;
    wall->param2 = settings->studSpacing;
    wall->param3 = 0.0f;
    wall->param4 = settings->foundationWidth;
    wall->textureScale1 = wall->textureScale2 = wall->textureScale3 = wall->textureScale4 = wall->textureScale5 =
        kFullScale;
    int16_t side = 0;
    for (Poinz* p = wall->firstPoint; p; p = p->next) {
        SetDefaultSegmentAttributes(p, settings, false, side);
        side = static_cast<int16_t>(1 - side);
        if (p->prev && p->next)
            p->kind = kArcWallPointKind;
        p->inTangent = p->outTangent = p->extraVector = Vector3{};
        p->segmentFlags |= kHiddenSegmentDisplay;
    }
    // One segment shows the arc's dimension.
    if (Poinz* second = wall->firstPoint ? wall->firstPoint->next : nullptr)
        second->segmentFlags = settings->wallDisplayFlags;
}
}  // namespace

float CurvedWallStep(float radius, float segment)
{
    const float r = radius == 0.0f ? 1.0f : std::fabs(radius);
    const float ratio = (segment / 2.0f) / r;
    // Beyond the diameter the arcsine has no value: the coarsest step.
    if (!(ratio < 1.0f))
        return 90.0f;
    const float step = RadiansToDegrees(2.0f * std::asin(ratio));
    return std::clamp(step, 5.0f, 90.0f);
}

void SetupCurvedWall(void*, const FloatRect* box, float startAngle, float sweep, int16_t plane, float height,
                     Vector3* positions, Vector3* inTangents, Vector3* outTangents, bool draw, int32_t* count,
                     bool dropLast, float segmentLength)
{
    if (!gCurDocument || !box || !count)
        return;
    *count = 0;
    const DocState* settings = CurrentDocState();
    if (!settings)
        return;
    const float radius = (box->floatRight - box->floatLeft) / 2.0f;
    const float step = CurvedWallStep(radius, ConvertWorldToScreen(segmentLength, settings, false));
    const ScopedGlobal<uint8_t> dynamic(gDynamicDrawing, draw ? 1 : gDynamicDrawing);
    Draw3DEllipse(box, startAngle, sweep, plane, height, positions, inTangents, outTangents, draw, count, dropLast,
                  step);
}

Objex* BuildCurvedWall(const FloatRect& box, float startAngle, float sweep, float height, DocState* settings)
{
    if (!gCurDocument || !settings || !gCurDocument->itsCurLayer)
        return nullptr;
    const float segment = settings->curvedWallSegmentLength;
    int32_t count = 0;
    SetupCurvedWall(nullptr, &box, startAngle, sweep, kArcPlanePlan, height, nullptr, nullptr, nullptr, false, &count,
                    false, segment);
    if (count < 2)
        return nullptr;
    std::vector<Vector3> positions(static_cast<size_t>(count));
    std::vector<Vector3> in(positions.size());
    std::vector<Vector3> out(positions.size());
    int32_t filled = 0;
    SetupCurvedWall(nullptr, &box, startAngle, sweep, kArcPlanePlan, height, positions.data(), in.data(), out.data(),
                    false, &filled, false, segment);
    if (filled != count)
        return nullptr;
    in.front() = Vector3{};
    out.back() = Vector3{};
    Objex* wall = BuildOpenPoly(positions.data(), nullptr, in.data(), out.data(), nullptr, nullptr, count,
                                gCurDocument->itsCurLayer, true);
    if (!wall)
        return nullptr;
    MakeCurvedWall(wall, settings);
    Update3DWall(wall);
    if (wall->pointCount >= 2) {
        wall = ConnectWallPoint(wall, wall->firstPoint);
        if (wall && !wall->closed)
            wall = ConnectWallPoint(wall, LastPoint(wall));
    }
    if (wall)
        gRenderHooks.ObjectChanged3D(wall);
    return wall;
}

void TrackCurvedWall(int32_t, int32_t, float x, float, float z, int16_t stage)
{
    DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings)
        return;
    ClearTrackOverlay();
    if (stage == kTrackBegin && gClickInfo.hit) {
        DrawAngle(kNoAngleReadout);
        Objex* hit = gClickInfo.hitObject;
        if (gClickInfo.pointHit && gClickInfo.hitPoint && hit && !hit->closed) {
            gDownX = gClickInfo.hitPoint->position.x;
            gDownY = gClickInfo.hitPoint->position.y;
            gDownZ = gClickInfo.hitPoint->position.z;
        }
    }
    const float px = stage == kTrackEnd ? gUpX : x;
    const float pz = stage == kTrackEnd ? gUpZ : z;
    const FloatRect circle = DiameterBox(px, pz);
    int32_t count = 0;
    SetupCurvedWall(nullptr, &circle, 0.0f, 360.0f, kArcPlanePlan, gDownY, nullptr, nullptr, nullptr, true, &count,
                    false, settings->curvedWallSegmentLength);
    AppendTrackLine(Vector3{gDownX, gDownY, gDownZ}, Vector3{px, gDownY, pz});
    DrawTrackDimension(gDownX, gDownZ, px, pz, 5.0f);
    float length = 0.0f;
    float degrees = RadiansToDegrees(GetLineLengthAndAngle(gDownX, gDownZ, px, pz, &length));
    if (degrees < 0.0f)
        degrees += 360.0f;
    DrawAngle(degrees);
    if (stage != kTrackEnd)
        return;

    DrawAngle(kNoAngleReadout);
    if (TrackWasClick()) {
        gTrackRefused = 1;  // nothing made, nothing to undo
        gMouseCaptured = 0;
        ClearTrackOverlay();
        Refresh();
        return;
    }

    // The sweep: the arc from the release round the centre follows the mouse
    // until the next press.
    const int32_t c1 = static_cast<int32_t>(std::lround((gDownX + gUpX) / 2.0f));
    const int32_t c2 = static_cast<int32_t>(std::lround((gDownZ + gUpZ) / 2.0f));
    const float radius = (circle.floatRight - circle.floatLeft) / 2.0f;
    float ignored = 0.0f;
    const float startAngle =
        GetLineLengthAndAngle(static_cast<float>(c1), static_cast<float>(c2), gUpX, gUpZ, &ignored);
    const int32_t r1 = static_cast<int32_t>(std::lround(gUpX));
    const int32_t r2 = static_cast<int32_t>(std::lround(gUpZ));
    const auto drawArc = [&](const Vector3& p) {
        ClearTrackOverlay();
        const ScopedGlobal<uint8_t> dynamic(gDynamicDrawing, 1);
        const float sweep = DrawArcState(c1, c2, r1, r2, static_cast<int32_t>(std::lround(p.x)),
                                         static_cast<int32_t>(std::lround(p.z)), startAngle, radius);
        ShowSweep(sweep, static_cast<float>(c1), static_cast<float>(c2));
        return sweep;
    };
    Vector3 last{gUpX, gUpY, gUpZ};
    float sweep = drawArc(last);
    Refresh();
    bool ended = false;
    DeliverTrackMouseMoves(true);
    for (;;) {
        const TrackEvent event = NextTrackEvent(kSweepEvents);
        if (event.kind == TrackEventKind::kClosed)
            break;
        if (event.kind == TrackEventKind::kMouseDown) {
            ended = true;
            break;
        }
        EvaluatePoint(event.where, &last.x, &last.y, &last.z, 1, nullptr, 1);
        gShellServices.AutoScrollToPoint(event.where.x, event.where.y);
        MaintainModifiers();
        sweep = drawArc(last);
        Refresh();
    }
    DeliverTrackMouseMoves(false);

    const bool differs = std::lround(gDownX) != std::lround(gUpX) || std::lround(gDownZ) != std::lround(gUpZ);
    if (ended && std::fabs(sweep) >= kMinimumSweep && gCurDocument->itsCurLayer && differs) {
        float startDegrees = RadiansToDegrees(startAngle);
        if (startDegrees < 0.0f)
            startDegrees += 360.0f;
        const float r = radius;
        const FloatRect box{static_cast<float>(c2) - r, static_cast<float>(c1) - r, static_cast<float>(c2) + r,
                            static_cast<float>(c1) + r};
        if (!BuildCurvedWall(box, startDegrees, sweep, gDownY, settings))
            gTrackRefused = 1;
    } else {
        gTrackRefused = 1;
    }
    gMouseCaptured = 0;
    ClearTrackOverlay();
    Refresh();
}
