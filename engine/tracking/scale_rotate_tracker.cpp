#include "engine/tracking/scale_rotate_tracker.h"

#include "engine/model/dispatch.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/hit_testing.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/projection.h"
#include "engine/model/selection_summary.h"
#include "engine/model/shell_services.h"
#include "engine/model/status_readouts.h"
#include "engine/model/top_level_commands.h"
#include "engine/model/transforms.h"
#include "engine/model/units.h"
#include "engine/model/view_state.h"
#include "engine/plan/drawing_modes.h"
#include "engine/plan/dynamic_draw_engine.h"
#include "engine/plan/plan_drawing.h"
#include "engine/plan/plan_painter.h"
#include "engine/plan/selection_handles.h"
#include "engine/tracking/tracking_context.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {
constexpr float kFarCoordinate = 30000.0f;
constexpr int32_t kScaleMode = 294, kFirstScaleMode = 302, kScaleShiftMode = 806, kFirstScaleShiftMode = 814;
constexpr int32_t kRotateMode = 390, kFirstRotateMode = 398, kRotateShiftMode = 902, kFirstRotateShiftMode = 910;

struct ScaleState {
    Vector3 force;                      // the smallest magnitude of each factor
    std::optional<int16_t> savedPlane;  // a Command-drag outside the top plan view
};
ScaleState sScale;

void ResetScale() { sScale = ScaleState{}; }
const bool sRegistered = RegisterGlobalsReset(&ResetScale);

QDVDynamicDrawEngine* Overlay() { return CurrentDynamicDrawEngine(); }

void EmptyOverlay()
{
    if (QDVDynamicDrawEngine* engine = Overlay())
        engine->removePointsFromAllPaths();
}

bool HaveDocument() { return gCurDocument && CurrentDocState(); }
bool Shift() { return (gTrackModifiers & kTrackShift) != 0; }

struct Axis {
    float Vector3::*point;
    float Float3DRect::*min;
    float Float3DRect::*max;
    float* down;
    float* direction;
};

Axis XAxis() { return {&Vector3::x, &Float3DRect::floatLeft, &Float3DRect::floatRight, &gDownX, &gXResizeDirection}; }
Axis YAxis() { return {&Vector3::y, &Float3DRect::floatTop, &Float3DRect::floatBottom, &gDownY, &gYResizeDirection}; }
Axis ZAxis() { return {&Vector3::z, &Float3DRect::floatBack, &Float3DRect::floatFront, &gDownZ, &gZResizeDirection}; }

// The active plane's two axes, the first one first; none for another plane.
std::optional<std::pair<Axis, Axis>> ScaleAxes(int16_t plane)
{
    switch (plane) {
    case 2: return std::pair{XAxis(), ZAxis()};
    case 3: return std::pair{ZAxis(), YAxis()};
    case 1: return std::pair{XAxis(), YAxis()};
    default: return std::nullopt;
    }
}

float Middle(const Axis& axis)
{
    const float lo = gData3DRect.*axis.min;
    const float hi = gData3DRect.*axis.max;
    return lo + (hi - lo) * 0.5f;
}

// The grabbed side becomes the down coordinate, the other side fixed.
void GrabSide(const Axis& axis, TransformPreview* t)
{
    const float lo = gData3DRect.*axis.min;
    const float hi = gData3DRect.*axis.max;
    const bool low = *axis.down <= Middle(axis);
    *axis.down = low ? lo : hi;
    *axis.direction = low ? -1.0f : 1.0f;
    t->dragStart.*axis.point = *axis.down;
    t->reference.*axis.point = low ? hi : lo;
}

// A factor whose down and fixed coordinates coincide (a flat box) is 1.
float Minimum(const TransformPreview& t, float Vector3::*p, float smallestExtent)
{
    const float extent = t.reference.*p - t.dragStart.*p;
    return extent == 0.0f ? 0.0f : std::fabs(smallestExtent / extent);
}

float Factor(const TransformPreview& t, float Vector3::*p, float minimum)
{
    const float d = t.dragStart.*p - t.reference.*p;
    float s = d == 0.0f ? 1.0f : (t.dragCurrent.*p - t.reference.*p) / d;
    if (std::fabs(s) < minimum)
        s = s < 0.0f ? -minimum : minimum;
    return s;
}

// With Shift only the factor of larger magnitude stays.
void KeepLarger(float* first, float* second)
{
    if (std::fabs(*first) > std::fabs(*second))
        *second = 1.0f;
    else
        *first = 1.0f;
}

void ShowSize(const Vector3& factors)
{
    DrawWorldWH(gWidthHeightDepth[0] * factors.x, gWidthHeightDepth[2] * factors.z, gWidthHeightDepth[1] * factors.y);
}

float Scaled(float c, float f, float s) { return f + (c - f) * s; }

void SetOverlayMarqueeStyle(QDVDynamicDrawEngine* engine)
{
    engine->setActivePath(0);
    engine->setActivePathDrawMethod(2);
    engine->setActivePathDeviceRedGreenBlueAlpha(kMarqueeStroke[0], kMarqueeStroke[1], kMarqueeStroke[2],
                                                 kMarqueeStroke[3]);
    engine->setActivePathFillDeviceRedGreenBlueAlpha(kMarqueeFill[0], kMarqueeFill[1], kMarqueeFill[2],
                                                     kMarqueeFill[3]);
}

bool InWindowRange(float v) { return v > -kFarCoordinate && v < kFarCoordinate; }
// Far corners are held well inside the integer range before they are rounded.
int32_t Rounded(float v) { return static_cast<int32_t>(std::clamp(v, -1.0e9f, 1.0e9f) + 0.5f); }
}  // namespace

ResizeLimits HostResizeLimitsFor(int16_t) { return {4.0f, 10.0f}; }

constinit Replaceable<ResizeLimits(int16_t)> ResizeLimitsFor(&HostResizeLimitsFor);

void HostTrackScale(float, float, int16_t stage)
{
    EmptyOverlay();
    DocState* settings = CurrentDocState();
    if (!HaveDocument())
        return;
    if (stage == 1) {
        sScale = ScaleState{};
        if ((gTrackModifiers & kTrackCommand) && GetCurrentView() != kCurrentViewTop) {
            sScale.savedPlane = settings->viewOrientation;
            settings->viewOrientation = 1;
        }
    }
    const int16_t plane = settings->viewOrientation;
    const bool commandDrag = sScale.savedPlane.has_value();
    TransformPreview t = gTrackState;
    const auto axes = ScaleAxes(plane);
    if (axes) {
        const Axis& first = axes->first;
        const Axis& second = axes->second;
        GrabSide(first, &t);
        GrabSide(second, &t);
        const ResizeLimits limits = ResizeLimitsFor(plane);
        if (plane != 3) {
            sScale.force.*first.point = Minimum(t, first.point, limits.smallestExtent);
            sScale.force.*second.point = Minimum(t, second.point, limits.smallestExtent);
        }
        // A thin box keeps its first axis, or else its second; the held axis
        // has no minimum factor, so that it stays exactly as it is.
        for (const Axis* axis : {&first, &second}) {
            const float mid = Middle(*axis);
            if (std::fabs(*axis->down - mid) < limits.thinHalf) {
                t.reference.*axis->point = mid;
                t.dragCurrent.*axis->point = t.dragStart.*axis->point;
                sScale.force.*axis->point = 0.0f;
                break;
            }
        }
        if (plane == 1 && commandDrag)
            t.dragCurrent.x = t.dragStart.x;
    }

    if (stage != 3) {
        if (!axes || !gClickInfo.hitObject)
            return;
        const Axis& first = axes->first;
        const Axis& second = axes->second;
        float s1 = Factor(t, first.point, sScale.force.*first.point);
        float s2 = Factor(t, second.point, sScale.force.*second.point);
        if (Shift())
            KeepLarger(&s1, &s2);
        if (commandDrag)
            s1 = 1.0f;
        Float3DRect box = gData3DRect;
        for (const auto& [axis, s] : {std::pair{&first, s1}, std::pair{&second, s2}}) {
            const float f = t.reference.*axis->point;
            box.*axis->min = Scaled(gData3DRect.*axis->min, f, s);
            box.*axis->max = Scaled(gData3DRect.*axis->max, f, s);
        }
        Vector3 factors{1.0f, 1.0f, 1.0f};
        factors.*first.point = s1;
        factors.*second.point = s2;
        ShowSize(factors);
        const int view = GetCurrentView();
        const ScopedGlobal<uint8_t> transforming(gTransformationDrawing, 1);
        if (view == kCurrentViewTop || (view >= kCurrentViewFirstElevation && view <= kCurrentViewLastElevation)) {
            DrawCube(nullptr, &box);
        } else {
            const int32_t mode = stage == 1 ? (Shift() ? kFirstScaleShiftMode : kFirstScaleMode)
                                            : (Shift() ? kScaleShiftMode : kScaleMode);
            DrawAllLayers(gCurDocument->itsLayers, nullptr, mode, &t);
        }
        return;
    }

    Vector3 factors{Factor(t, &Vector3::x, sScale.force.x), Factor(t, &Vector3::y, sScale.force.y),
                    Factor(t, &Vector3::z, sScale.force.z)};
    if (Shift()) {
        switch (plane) {
        case 2: KeepLarger(&factors.x, &factors.z); break;
        case 3: KeepLarger(&factors.z, &factors.y); break;
        case 1: KeepLarger(&factors.x, &factors.y); break;
        default: break;
        }
    }
    if (commandDrag)
        factors.x = 1.0f;
    TransformRecord record;
    record.scale = factors;
    record.centre = t.reference;
    SelectedObjectAllLayers(gCurDocument->itsLayers, 1, kScaleCommand, reinterpret_cast<intptr_t>(&record));
    EmptyOverlay();
    Refresh();
    ShowSize(factors);
    gMouseCaptured = 0;
    if (sScale.savedPlane) {
        settings->viewOrientation = *sScale.savedPlane;
        sScale.savedPlane.reset();
    }
}

constinit Replaceable<void(float, float, int16_t)> TrackScale(&HostTrackScale);

void HostTrackRotate(float x, float y, float z, int16_t stage)
{
    EmptyOverlay();
    DocState* settings = CurrentDocState();
    if (!HaveDocument())
        return;
    if (stage == 1)
        DrawWH(0.0f, 0.0f, 0.0f);
    TransformPreview t = gTrackState;
    const Float3DRect& b = gData3DRect;
    const Vector3 centre{b.floatLeft + (b.floatRight - b.floatLeft) / 2.0f,
                         b.floatTop + (b.floatBottom - b.floatTop) / 2.0f,
                         b.floatBack + (b.floatFront - b.floatBack) / 2.0f};
    t.reference = centre;
    Vector3 point{x, y, z};
    float length = 0.0f;
    float current = 0.0f;
    const int16_t plane = settings->viewOrientation;
    // Whether the pointer moved, before the release is put on a 5-degree step:
    // a press off the steps released where it was must turn nothing.
    const bool moved = gUpX != gDownX || gUpY != gDownY || gUpZ != gDownZ;
    switch (plane) {
    case 2: {
        const float raw = GetLineLengthAndAngle(centre.x, centre.z, x, z, &length);
        const float degrees = static_cast<float>(static_cast<int>(raw * 180.0 / M_PI / 5.0 + 0.5) * 5);
        current = static_cast<float>(degrees * M_PI / 180.0);
        float dx = 0.0f, dz = 0.0f;
        GetPointFromLengthAndAngle(current, length, &dx, &dz);
        point.x = centre.x + dx;
        point.z = centre.z + dz;
        if (stage == 3) {
            gUpX = point.x;
            gUpZ = point.z;
        }
        break;
    }
    case 3: current = GetLineLengthAndAngle(centre.z, centre.y, z, y, &length); break;
    case 1: current = GetLineLengthAndAngle(centre.x, centre.y, x, y, &length); break;
    default: break;
    }
    if (stage == 1)
        gTrackState.startAngle = current;
    t.startAngle = gTrackState.startAngle;
    t.currentAngle = current;
    t.dragCurrent = point;
    const float turn = GetRotate(t.startAngle, current);
    if (plane == 2) {
        float degrees = static_cast<float>(turn * 180.0 / M_PI);
        if (degrees < 0.0f)
            degrees += 360.0f;
        DrawAngle(degrees);
    }
    if (gClickInfo.hitObject && stage != 3) {
        const int32_t mode = stage == 1 ? (Shift() ? kFirstRotateShiftMode : kFirstRotateMode)
                                        : (Shift() ? kRotateShiftMode : kRotateMode);
        const ScopedGlobal<uint8_t> transforming(gTransformationDrawing, 1);
        DrawAllLayers(gCurDocument->itsLayers, nullptr, mode, &t);
    }
    if (stage != 3)
        return;
    if (moved) {
        TransformRecord record;
        record.angle = turn;
        record.centre = centre;
        SelectedObjectAllLayers(gCurDocument->itsLayers, 1, kRotateCommand, reinterpret_cast<intptr_t>(&record));
        gShellServices.UpdatePropertiesState(1);
    }
    gMouseCaptured = 0;
    EmptyOverlay();
    Refresh();
    DrawAngle(kNoAngleReadout);
}

constinit Replaceable<void(float, float, float, int16_t)> TrackRotate(&HostTrackRotate);

void TrackMarquee(int32_t, int32_t, float x, float y, float z, int16_t stage)
{
    QDVDynamicDrawEngine* engine = Overlay();
    if (engine) {
        SetOverlayMarqueeStyle(engine);
        engine->removePointsFromAllPaths();
    }
    if (stage == 1)
        DrawWHArea(0.0f, 0.0f);
    float dx = gDownX, dy = gDownY, dz = gDownZ;
    float cx = x, cy = y, cz = z;
    ConvertToIso(&dx, &dy, &dz, &cx, &cy, &cz, gPerspective);
    const bool inRange = InWindowRange(dx) && InWindowRange(dy) && InWindowRange(cx) && InWindowRange(cy);
    FloatRect window;
    Point2Rect(static_cast<float>(Rounded(dx)), static_cast<float>(Rounded(dy)), static_cast<float>(Rounded(cx)),
               static_cast<float>(Rounded(cy)), &window);
    if (engine && inRange && stage != 3)
        engine->appendRectToActivePath(QRectF(QPointF(window.floatLeft, window.floatTop),
                                              QPointF(window.floatRight, window.floatBottom)));
    DocState* settings = CurrentDocState();
    DrawWHArea(std::fabs(gDownX - x), std::fabs(gDownZ - z));
    if (stage != 3)
        return;
    if (settings && gCurDocument && gCurDocument->itsLayers) {
        Layer* layers = gCurDocument->itsLayers;
        RECT rect;
        rect.left = static_cast<int32_t>(window.floatLeft);
        rect.top = static_cast<int32_t>(window.floatTop);
        rect.right = static_cast<int32_t>(window.floatRight) + 1;
        rect.bottom = static_cast<int32_t>(window.floatBottom) + 1;
        SelectAllLayersInRect(layers, &rect, Shift() ? 3 : 1, 0);
        ClearSelectionState40(settings, &settings->elevationSelectionState);
        TopLevelObjectAllLayers(layers, kElevationSummaryCommand, reinterpret_cast<intptr_t>(settings));
        UpdateSelectionState40Controls(&settings->elevationSelectionState);
        ClearSelectionState(settings, &settings->selectionState);
        SelectedObjectAllLayers(layers, 1, kSelectionSummaryCommand, reinterpret_cast<intptr_t>(settings));
    }
    gMouseCaptured = 0;
    DrawWHArea(0.0f, 0.0f);
    if (engine) {
        engine->removePointsFromAllPaths();
        engine->resetAttributesForAllPaths();
    }
}
