#include "engine/tracking/roof_trackers.h"

#include "engine/construct3d/roofs.h"
#include "engine/construct3d/scene_build.h"
#include "engine/model/bounds.h"
#include "engine/model/builders.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/globals.h"
#include "engine/model/hit_testing.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/units.h"
#include "engine/model/working_plane.h"
#include "engine/plan/dimension_lines.h"
#include "engine/plan/drawing_modes.h"
#include "engine/plan/dynamic_draw_engine.h"
#include "engine/plan/line_primitives.h"
#include "engine/plan/plan_painter.h"
#include "engine/tracking/point_evaluation.h"
#include "engine/tracking/polyline_tracker.h"
#include "engine/tracking/roof_panel_update.h"
#include "engine/tracking/track_events.h"
#include "engine/tracking/tracking_context.h"
#include "engine/tracking/tracking_cycle.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {
constexpr RGBColor kWhite{65535, 65535, 65535};
constexpr ShortPoint kFullScale{100, 100};
constexpr float kDimensionOffset = 5.0f;
// The rubber band leaves the ridge out for this style value.
constexpr int16_t kNoRidgeStyle = 7;
constexpr float kArrowStroke = 75.0f;
constexpr float kSideProbe = 10.0f;
constexpr float kSlopeStep = 15.0f;  // degrees

void EmptyOverlay()
{
    if (QDVDynamicDrawEngine* engine = CurrentDynamicDrawEngine()) {
        engine->setActivePath(0);
        engine->removePointsFromAllPaths();
    }
}

void BandLine(const Vector3& a, const Vector3& b)
{
    const ScopedGlobal<uint8_t> dynamic(gDynamicDrawing, 1);
    DrawLine(a.x, a.y, a.z, b.x, b.y, b.z, 1, nullptr, nullptr, nullptr);
}

void DrawMeasure(float x1, float z1, float x2, float z2)
{
    float reserved1 = 0.0f;
    float reserved2 = 0.0f;
    DrawDimensionLine(x1, z1, x2, z2, x1, z1, x2, z2, 1, kDimensionOffset, 1, &reserved1, &reserved2, 0, 0, 0.0f, 0,
                      nullptr);
}

// Whether the press and the end of the drag lie closer than a click.
bool WasClick()
{
    const float dx = static_cast<float>(gEndMouse.x - gStartMouse.x);
    const float dy = static_cast<float>(gEndMouse.y - gStartMouse.y);
    return std::sqrt(dx * dx + dy * dy) < gMouseModeLimit;
}

// A drag too short to build anything: back to the standard tool.
void EndAsClick()
{
    ResetStandardTool(false);
    Refresh();
    EmptyOverlay();
    gMouseCaptured = 0;
    gTrackRefused = 1;
}

float TopOfFloor(const Layer* layer) { return GetLayerAbsBaseHeight(layer) + layer->height; }

// ---- style roofs ----

// The rectangle's corners from the press to (x, z): c1-c2 and c3-c4 are the
// eaves; a square runs its ridge along z.
std::array<Vector3, 4> RoofCorners(float x, float z)
{
    const float y = gDownY;
    if (std::fabs(gDownX - x) > std::fabs(gDownZ - z))
        return {Vector3{gDownX, y, gDownZ}, Vector3{x, y, gDownZ}, Vector3{x, y, z}, Vector3{gDownX, y, z}};
    return {Vector3{gDownX, y, z}, Vector3{gDownX, y, gDownZ}, Vector3{x, y, gDownZ}, Vector3{x, y, z}};
}

Vector3 Midpoint(const Vector3& a, const Vector3& b)
{
    return {(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f, (a.z + b.z) / 2.0f};
}

enum class RidgeEnd { kGable, kHip, kConnector };

void RidgeEnds(int16_t style, RidgeEnd* first, RidgeEnd* second)
{
    *first = *second = RidgeEnd::kGable;
    switch (style) {
    case 1: *first = *second = RidgeEnd::kHip; break;
    case 3: *first = RidgeEnd::kHip; break;
    case 4: *first = RidgeEnd::kConnector; break;
    case 5:
        *first = RidgeEnd::kConnector;
        *second = RidgeEnd::kHip;
        break;
    case 6: *first = *second = RidgeEnd::kConnector; break;
    default: break;
    }
}

void DrawStyleRoofBand(const std::array<Vector3, 4>& c, int16_t style)
{
    const Vector3 &c1 = c[0], &c2 = c[1], &c3 = c[2], &c4 = c[3];
    BandLine(c1, c2);
    BandLine(c4, c3);
    Vector3 r1 = Midpoint(c1, c4);
    Vector3 r2 = Midpoint(c2, c3);
    const float h = GetLineLength(c1.x, c1.z, c4.x, c4.z) / 2.0f;
    const float along = GetLineLength(c1.x, c1.z, c2.x, c2.z);
    const float dx = along > 0.0f ? (c2.x - c1.x) / along : 0.0f;
    const float dz = along > 0.0f ? (c2.z - c1.z) / along : 0.0f;
    RidgeEnd first, second;
    RidgeEnds(style, &first, &second);
    // A hip end moves towards the other end, a connector end away from it.
    const float m1 = first == RidgeEnd::kHip ? h : first == RidgeEnd::kConnector ? -h : 0.0f;
    const float m2 = second == RidgeEnd::kHip ? -h : second == RidgeEnd::kConnector ? h : 0.0f;
    r1.x += m1 * dx;
    r1.z += m1 * dz;
    r2.x += m2 * dx;
    r2.z += m2 * dz;
    if (first == RidgeEnd::kHip)
        BandLine(c1, c4);
    if (second == RidgeEnd::kHip)
        BandLine(c2, c3);
    BandLine(c1, r1);
    BandLine(c4, r1);
    BandLine(c2, r2);
    BandLine(c3, r2);
    if (style != kNoRidgeStyle)
        BandLine(r1, r2);
}

Objex* BuildStyleRoof(DocState* settings, Layer* layer)
{
    const std::array<Vector3, 4> corners = RoofCorners(gUpX, gUpZ);
    const std::array<Vector3, 4> tangents{};
    Objex* roof = BuildClosedPoly(corners.data(), nullptr, tangents.data(), tangents.data(), nullptr, nullptr, 4,
                                  layer, true);
    if (!roof)
        return nullptr;
    roof->type = kRoofObj;
    roof->closed = 1;
    roof->planBits = kRoofingPlanBit;
    roof->fillPattern = 0;
    roof->textureID = settings->roofStyle;
    roof->penWidth = settings->roofPitch;
    roof->textureID2 = 0;
    roof->color2 = kWhite;
    roof->textureScale2 = kFullScale;
    roof->baseElevation = TopOfFloor(layer);
    if (Poinz* first = roof->firstPoint) {
        first->leftTextureID = 1255;
        first->rightTextureID = 0;
        first->leftColor = kWhite;
        first->rightColor = RGBColor{57311, 52685, 46517};
        first->leftTextureScale = first->rightTextureScale = kFullScale;
    }
    return roof;
}

// ---- the slope arrow ----

float NormalDegrees(float degrees)
{
    degrees = std::fmod(degrees, 360.0f);
    return degrees < 0.0f ? degrees + 360.0f : degrees;
}

// ---- wall-assisted panels ----

bool sRoofTrackSuccess;
ClickInfo sPress;

void ResetRoofTrackers()
{
    sRoofTrackSuccess = false;
    sPress = ClickInfo{};
}
const bool sRegistered = RegisterGlobalsReset(&ResetRoofTrackers);

struct Plan2 {
    float x = 0.0f, z = 0.0f;
};
Plan2 operator+(Plan2 a, Plan2 b) { return {a.x + b.x, a.z + b.z}; }
Plan2 operator-(Plan2 a, Plan2 b) { return {a.x - b.x, a.z - b.z}; }
Plan2 operator*(float k, Plan2 a) { return {k * a.x, k * a.z}; }
float Distance(Plan2 a, Plan2 b) { return GetLineLength(a.x, a.z, b.x, b.z); }
Vector3 At0(Plan2 p) { return {p.x, 0.0f, p.z}; }

// A run over a pitch (rise per 12); none over a flat pitch.
float Run(float rise, float pitch) { return pitch == 0.0f ? 0.0f : rise / (pitch / 12.0f); }

struct EaveOfWall {
    float start = 0.0f;  // distances from P along P-Q
    float end = 0.0f;
    float height = 0.0f;  // plan units
};

EaveOfWall EaveOf(const Poinz* p, float length, const DocState* settings)
{
    const float hB = ConvertWorldToScreen(p->startHeight, settings, false);
    const float hC = ConvertWorldToScreen(p->endHeight, settings, false);
    const float hD = ConvertWorldToScreen(p->heightD, settings, false);
    const float rA = Run(hD - hB, p->pitchA);
    const float rB = Run(hD - hC, p->pitchB);
    const float rC = Run(hC - hB, p->pitchA);
    switch (p->topStyle) {
    case 4: return {rA, length - rB, hD};
    case 5: return {rA, length + rB, hD};
    case 6: return {-rA, length - rB, hD};
    case 7: return {-rA, length + rB, hD};
    case 8: return {0.0f, length - rC, hC};
    case 9: return {0.0f, length + rC, hC};
    case 10: return {rC, length, hC};
    case 11: return {-rC, length, hC};
    default: return {0.0f, length, hB};
    }
}

void Refuse(const char* title, const std::string& message)
{
    ShowAlert(title, message, true);
    sRoofTrackSuccess = false;
    gTrackRefused = 1;
}

}  // namespace

void TrackWallAssistedRoof(bool four, float x, float z, int16_t stage, const char* segmentNotFoundTitle,
                           std::string_view segmentWords)
{
    EmptyOverlay();
    if (stage == kTrackBegin) {
        sRoofTrackSuccess = true;
        sPress = gClickInfo;
    } else if (!sRoofTrackSuccess) {
        gMouseCaptured = 0;
        return;
    }
    DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings || !gCurDocument->itsCurLayer) {
        gMouseCaptured = 0;
        return;
    }
    const std::string kind = four ? "four-point" : "three-point";
    const ClickInfo& c = sPress;
    Objex* wall = c.hit ? c.hitObject : nullptr;
    if (!wall || !c.segmentHit || !c.hitPoint || !c.segmentEnd || wall->type != kWallObj) {
        Refuse(segmentNotFoundTitle, "To create a " + kind + " roof, click on " + std::string(segmentWords) +
                                         " and draw the mouse away from the segment.");
        gMouseCaptured = 0;
        return;
    }
    const Poinz* pp = c.hitPoint;
    if (pp->topStyle == 1 || pp->topStyle == 2 || pp->topStyle == 3) {
        Refuse(("Unable to construct a " + kind + " roof.").c_str(),
               "The " + kind + " roof tool does not support generating roofs for gable-style walls.");
        gMouseCaptured = 0;
        return;
    }

    const Plan2 p{pp->position.x, pp->position.z};
    const Plan2 q{c.segmentEnd->position.x, c.segmentEnd->position.z};
    float length = 0.0f;
    const float angle = GetLineLengthAndAngle(p.x, p.z, q.x, q.z, &length);
    Plan2 u, v;
    GetPointFromLengthAndAngle(angle, 1.0f, &u.x, &u.z);
    GetPointFromLengthAndAngle(angle + DegreesToRadians(90.0f), 1.0f, &v.x, &v.z);
    const Plan2 m0 = 0.5f * (p + q);
    const EaveOfWall eave = EaveOf(pp, length, settings);
    Plan2 s = p + eave.start * u;
    Plan2 e = p + eave.end * u;
    const Plan2 apexBase = 0.5f * (s + e);

    const Plan2 mouse{x, z};
    const Plan2 n = Distance(mouse, m0 + kSideProbe * v) < Distance(mouse, m0 - kSideProbe * v) ? v : -1.0f * v;
    const Plan2 o = -1.0f * n;

    const float d = ConvertWorldToScreen(settings->roofSoffitDepth, settings, false);
    const bool soffits = settings->roofIncludeSoffits != 0;
    const bool base = soffits && settings->roofBaseSoffit != 0;
    if (four && soffits) {
        if (settings->roofLeftSoffit)
            s = s - d * u;
        if (settings->roofRightSoffit)
            e = e + d * u;
    }
    const Plan2 e0 = base ? m0 + d * o : m0;
    float g = Distance(e0, mouse);
    if (g == 0.0f)
        g = 1.0f;
    const Plan2 f0 = e0 + g * n;
    float unused = 0.0f;
    const float slope = GetLineLengthAndAngle(f0.x, f0.z, e0.x, e0.z, &unused);
    const float r = base ? g - d : g;

    std::vector<Plan2> corners;
    if (four) {
        corners = {e + r * n, s + r * n, base ? s + d * o : s, base ? e + d * o : e};
    } else {
        const Plan2 start = base ? s + d * o - d * u : s;
        const Plan2 end = base ? e + d * o + d * u : e;
        corners = {apexBase + r * n, start, end};
    }

    // Rubber band: the slope arrow from the mouse side towards the wall, and the outline.
    BandLine(At0(m0), At0(f0));
    for (const float turn : {30.0f, -30.0f}) {
        Plan2 stroke;
        GetPointFromLengthAndAngle(slope + DegreesToRadians(turn), kArrowStroke, &stroke.x, &stroke.z);
        BandLine(At0(f0), At0(f0 + stroke));
    }
    if (four) {
        BandLine(At0(corners[0]), At0(corners[1]));
        BandLine(At0(corners[0]), At0(corners[3]));
        BandLine(At0(corners[1]), At0(corners[2]));
        BandLine(At0(corners[2]), At0(corners[3]));
    } else {
        BandLine(At0(corners[0]), At0(corners[2]));
        BandLine(At0(corners[0]), At0(corners[1]));
        BandLine(At0(corners[1]), At0(corners[2]));
    }
    DrawMeasure(m0.x, m0.z, f0.x, f0.z);
    if (stage == kTrackBegin)
        Refresh();

    if (stage != kTrackEnd)
        return;
    if (WasClick()) {
        EndAsClick();
        return;
    }
    std::vector<Vector3> points;
    for (const Plan2& corner : corners)
        points.push_back(At0(corner));
    const std::vector<Vector3> tangents(points.size());
    Layer* layer = gCurDocument->itsCurLayer;
    Objex* panel = BuildClosedPoly(points.data(), nullptr, tangents.data(), tangents.data(), nullptr, nullptr,
                                   static_cast<int32_t>(points.size()), layer, true);
    if (!panel) {
        EmptyOverlay();
        gMouseCaptured = 0;
        gTrackRefused = 1;
        return;
    }
    const float dw = settings->roofSoffitDepth;
    panel->baseElevation = ConvertScreenToWorld(eave.height, settings, false) -
                           (base ? settings->roofPitch / 12.0f * dw : 0.0f) + wall->baseElevation;
    panel->capDirection = 0;
    SetNewRoofPanelFields(panel, settings, NormalDegrees(RadiansToDegrees(slope)));
    AddFirstSlopeArrow(panel, true);
    Update3DRoofPanel(panel);
    RenderSingleObject(panel);
    EmptyOverlay();
    Refresh();
    gMouseCaptured = 0;
}

void TrackGableRoof(int32_t, int32_t, float x, float, float z, int16_t stage)
{
    DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings || !gCurDocument->itsCurLayer)
        return;
    EmptyOverlay();
    if (settings->showDimensions) {
        DrawMeasure(gDownX, z, x, z);
        DrawMeasure(x, gDownZ, x, z);
    }
    DrawStyleRoofBand(RoofCorners(x, z), settings->roofStyle);
    if (stage != kTrackEnd)
        return;
    if (WasClick()) {
        EndAsClick();
        return;
    }
    Objex* roof = BuildStyleRoof(settings, gCurDocument->itsCurLayer);
    EmptyOverlay();
    if (roof) {
        Update3DRoof(roof);
        RenderSingleObject(roof);
    } else {
        gTrackRefused = 1;
    }
    Refresh();
    gMouseCaptured = 0;
}

void TrackRoofPanel(int32_t h, int32_t v, float x, float y, float z, int16_t stage)
{
    DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings || !gCurDocument->itsCurLayer)
        return;
    Objex* panel = TrackGnrlPoly(h, v, x, y, z, stage, 0, 1, 1, kRoofPanelObj);
    if (stage != kTrackEnd || !panel)
        return;
    int32_t count = 0;
    for (const Poinz* p = panel->firstPoint; p; p = p->next)
        ++count;
    if (count <= 2) {
        DeleteObj(panel);
        gTrackRefused = 1;
        Refresh();
        return;
    }
    Layer* layer = panel->layer ? panel->layer : gCurDocument->itsCurLayer;
    SetNewRoofPanelFields(panel, settings, kNewPanelSlopeDirection);
    panel->baseElevation = TopOfFloor(layer);
    panel->capDirection = settings->roofElevationMode;
    AddFirstSlopeArrow(panel, true);
    Update3DRoofPanel(panel);
    RenderSingleObject(panel);
}

void HostTrackFourPtRoof(int32_t, int32_t, float x, float, float z, int16_t stage)
{
    TrackWallAssistedRoof(true, x, z, stage, kWallSegmentNotFound, "a wall segment");
}

constinit Replaceable<void(int32_t, int32_t, float, float, float, int16_t)> TrackFourPtRoof(&HostTrackFourPtRoof);

void HostTrackThreePtRoof(int32_t, int32_t, float x, float, float z, int16_t stage)
{
    TrackWallAssistedRoof(false, x, z, stage, kWallSegmentNotFound, "a wall segment");
}

constinit Replaceable<void(int32_t, int32_t, float, float, float, int16_t)> TrackThreePtRoof(&HostTrackThreePtRoof);

void TrackRoofSlopeDirection()
{
    EmptyOverlay();
    Objex* arrow = gClickInfo.hitObject;
    Poinz* grabbed = gClickInfo.hitPoint;
    if (!gCurDocument || !CurrentDocState() || !arrow || !grabbed || arrow->type != kRoofArrowObj)
        return;
    Objex* panel = arrow->parent;
    if (!panel)
        return;
    const float cx = (panel->bounds3D.floatLeft + panel->bounds3D.floatRight) / 2.0f;
    const float cz = (panel->bounds3D.floatBack + panel->bounds3D.floatFront) / 2.0f;
    const bool head = grabbed != arrow->firstPoint;
    const POINT press = gStartMouse;

    float direction = 0.0f;
    bool first = true;
    auto follow = [&](POINT where) {
        EmptyOverlay();
        MaintainModifiers();
        float x = 0.0f, y = 0.0f, z = 0.0f;
        EvaluatePoint(where, &x, &y, &z, 1, nullptr, 1);
        float length = 0.0f;
        direction = head ? GetLineLengthAndAngle(cx, cz, x, z, &length) : GetLineLengthAndAngle(x, z, cx, cz, &length);
        if (first || gTrackModifiers != kTrackShift) {
            const float degrees = std::round(RadiansToDegrees(direction) / kSlopeStep) * kSlopeStep;
            direction = DegreesToRadians(degrees);
        }
        first = false;
        float dx = 0.0f, dz = 0.0f;
        GetPointFromLengthAndAngle(direction, kSlopeArrowHalfLength, &dx, &dz);
        const ScopedGlobal<uint8_t> dynamic(gDynamicDrawing, 1);
        DrawLine(cx - dx, 0.0f, cz - dz, cx + dx, 0.0f, cz + dz, 1, arrow, nullptr, nullptr);
    };
    follow(press);
    const uint32_t mask = TrackEventBit(TrackEventKind::kMouseDragged) | TrackEventBit(TrackEventKind::kMouseUp);
    TrackEvent event;
    for (;;) {
        event = NextTrackEvent(mask);
        if (event.kind == TrackEventKind::kClosed) {
            EmptyOverlay();
            return;
        }
        follow(event.where);
        if (event.kind == TrackEventKind::kMouseUp)
            break;
        Refresh();
    }
    EmptyOverlay();
    if (event.where.x == press.x && event.where.y == press.y) {
        Refresh();
        return;
    }
    float dx = 0.0f, dz = 0.0f;
    GetPointFromLengthAndAngle(direction, kSlopeArrowHalfLength, &dx, &dz);
    if (Poinz* tail = arrow->firstPoint) {
        tail->position = {cx - dx, 0.0f, cz - dz};
        if (Poinz* tip = tail->next)
            tip->position = {cx + dx, 0.0f, cz + dz};
    }
    RecomputeObjectBounds(arrow);
    panel->param1 = NormalDegrees(RadiansToDegrees(direction));
    Update3DRoofPanel(panel);
    ReRenderObject(panel);
    Refresh();
    SelectAllLayers(gCurDocument->itsLayers, kDeselect, 0);
    SelectObj(arrow, kSelect, 0);
}
