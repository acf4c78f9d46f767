/*
 * Moves the camera through the model while a mouse button is held, taking one event at a time
 * until the mouse-up arrives. The mouse loop serves flying and free walking and passes controlled
 * walking to the keyboard loop. Both work inside a LoopScope, which starts the ticks and the
 * real-time drawing state and ends them on every way out. The walking position and heading live in
 * locals that are copied to the settings before a frame is drawn, whereas the mouse loop's arrow
 * keys change the fly target in the settings directly. Step sizes come from tables keyed by
 * background3DStyle.
 */
#include "engine/render/navigation.h"

#include "engine/construct3d/scene_list.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/plan_display.h"
#include "engine/model/projection.h"
#include "engine/model/render_flags.h"
#include "engine/model/view_state.h"
#include "engine/render/rt_frame.h"
#include "engine/render/rt_site.h"

#include <algorithm>
#include <cmath>

uint8_t gRealTimeElevate;

namespace {
// The start-up values of the globals above, set again by every ResetEngineGlobals.
void ResetNavigationGlobals()
{
    gRealTimeElevate = 0;
}
// The initializer runs at program start: it sets the start-up value once and registers the same
// function for later resets. The constant exists only for that side effect.
[[maybe_unused]] const bool sGlobalsRegistered = [] {
    ResetNavigationGlobals();
    return RegisterGlobalsReset(&ResetNavigationGlobals);
}();
}  // namespace

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kMaxFlyDistance = 50000.0f;
constexpr float kFlyPitchMin = 5.0f;
constexpr float kFlyPitchMax = 25.0f;
constexpr float kWalkPitchLimit = 35.0f;
constexpr float kMarkerSquare = 50.0f;

// The source of the running loop, null outside one. It is not owned; LoopScope sets and restores
// it, so that the arrow key step, which is passed no source, can still flush key events.
NavigationEventSource* sEvents = nullptr;

// GetPointFromLengthAndAngle with the angle in degrees.
void PointFromLengthAndDegrees(float degrees, float length, float& x, float& y)
{
    GetPointFromLengthAndAngle(degrees * kDegreesToRadians, length, &x, &y);
}

// The viewpoint has to be set before the objects are drawn. RTInitializeGLScene is not called here
// because LoopScope does that once per loop.
void DrawRealTimeFrame(DocState* s)
{
    RTSetViewpoint(s);
    RealTimeRenderAllGLPlaneObjects(gGLPlaneObjects.first);
    RTFinalizeGLScene();
}

// Held state built from key-down and key-up events. Ticks and mouse events leave it alone, so a
// held key goes on moving the camera at every event until its key-up is seen.
struct ArrowKeys {
    bool left = false, right = false, up = false, down = false;
    bool Any() const { return left || right || up || down; }
    void Update(const NavigationEvent& event)
    {
        if (event.kind != NavigationEvent::Kind::kKeyDown && event.kind != NavigationEvent::Kind::kKeyUp)
            return;
        const bool down_ = event.kind == NavigationEvent::Kind::kKeyDown;
        auto has = [&event](char16_t key) { return event.characters.contains(QChar(key)); };
        if (has(kLeftArrowCharacter))
            left = down_;
        if (has(kRightArrowCharacter))
            right = down_;
        if (has(kUpArrowCharacter))
            up = down_;
        if (has(kDownArrowCharacter))
            down = down_;
    }
};

// The plan's camera marker: the square around its projected point and the
// previous square are redrawn.
class PlanMarker {
public:
    PlanMarker(NavigationEventSource& events, bool shown) : events_(events), shown_(shown) {}
    void RedrawAround(float x, float z)
    {
        if (!shown_)
            return;
        float sx = x, sy = 0.0f, sz = z;
        ConversionToIsometric(&sx, &sy, &sz, gCosXAngle, gSinXAngle, gCosYAngle, gSinYAngle, gGlobalXOffset,
                              gGlobalYOffset, gGlobalZOffset, 1);
        const QRectF square(sx - kMarkerSquare / 2, sy - kMarkerSquare / 2, kMarkerSquare, kMarkerSquare);
        // The old square is included so that the marker drawn there is erased. With a side of 50,
        // moving the centre from 100 to 110 redraws 75 to 135 along that axis.
        events_.RedrawPlan(previous_.isNull() ? square : square.united(previous_));
        previous_ = square;
    }

private:
    NavigationEventSource& events_;
    bool shown_;
    QRectF previous_;
};

// Both loops test this before they build a LoopScope, so a refused loop starts no ticks and asks
// for no closing frame.
bool HasNavigationLayers()
{
    return GetLayerFromName("First Floor") && GetLayerFromName("Third Floor");
}

// Start and end shared by both loops; the ticks run only while layers exist.
class LoopScope {
public:
    // previous_ takes the old source in the initializer list, before the body overwrites sEvents.
    LoopScope(NavigationEventSource& events, bool dynamicViewPoint)
        : events_(events), previous_(sEvents), dynamicViewPoint_(dynamicViewPoint)
    {
        sEvents = &events;
        gRealTimeDraw = 1;
        RTInitializeGLScene();
        if (dynamicViewPoint_)
            events_.InitializeDynamicViewPoint();
        events_.StartTicks();
    }
    // Also runs on the early return for a document without layers. The drawing flags are changed
    // first and DisplayNow comes last, so the closing frame is drawn with real-time drawing off
    // and a refresh asked for.
    ~LoopScope()
    {
        events_.StopTicks();
        gRealTimeDraw = 0;
        gRefreshRender = 1;
        if (dynamicViewPoint_)
            events_.ResetDynamicViewPoint();
        sEvents = previous_;
        events_.DisplayNow();
    }
    // A copy would stop the ticks and end the marker a second time.
    LoopScope(const LoopScope&) = delete;
    LoopScope& operator=(const LoopScope&) = delete;

private:
    NavigationEventSource& events_;
    NavigationEventSource* previous_;
    bool dynamicViewPoint_;
};

bool IsMouseUp(const NavigationEvent& event) { return event.kind == NavigationEvent::Kind::kMouseUp; }

// s + (c - s) / n in each coordinate, truncating toward zero.
QPoint Effective(QPoint start, QPoint current, int divisor)
{
    // With divisor 20 a drag from 100 to 150 gives 100 + 50 / 20 = 102. A drag shorter than the
    // divisor gives the start again, which the loops take as no movement.
    return QPoint(start.x() + (current.x() - start.x()) / divisor, start.y() + (current.y() - start.y()) / divisor);
}

}  // namespace

// Corrects by one turn at most: -5 becomes 355, but -400 only becomes -40.
float WrapHeading(float heading)
{
    if (heading < 0.0f)
        return heading + 360.0f;
    if (heading > 359.0f)
        return heading - 360.0f;
    return heading;
}

// Only the distance step depends on the settings, which must not be null.
OrbitRules HostOrbitRulesFor(const DocState* settings)
{
    return {kFlyPitchMin, kFlyPitchMax, MouseLoopParametersFor(settings->background3DStyle).flyDistanceStep,
            kMaxFlyDistance};
}

// constinit has the host's function in place before any dynamic initializer runs, so start-up code
// elsewhere can replace it without being overwritten later.
constinit Replaceable<OrbitRules(const DocState*)> OrbitRulesFor(&HostOrbitRulesFor);

// The values follow the field order of the struct, four for walking and then four for flying. At
// speed 8 a walking drag of 60 pixels is halved to 30, which turns the heading by 30 / 15 = 2
// degrees or walks 30 / 2 = 15 units per event. The divisors are used in integer divisions and
// must not be 0.
MouseLoopParameters MouseLoopParametersFor(int16_t speed)
{
    switch (speed) {
    case 6: return {10, 50, 20, 1, 10, 50, 10, 1};
    case 7: return {6, 30, 10, 3, 6, 30, 6, 10};
    case 8: return {2, 15, 2, 6, 2, 15, 3, 30};
    case 9: return {1, 10, 1, 10, 1, 10, 3, 35};
    case 10: return {1, 5, 1, 10, 1, 5, 3, 35};
    default: return {2, 20, 3, 5, 3, 20, 3, 25};
    }
}

// speedDivisor divides the walking speed and, doubled, the mouse offset, so the default set with 3
// slows both: its base speed of 1 gives a third of a unit per event.
KeyLoopParameters KeyLoopParametersFor(int16_t speed)
{
    switch (speed) {
    case 6: return {0.25f, 0.5f, 0.01f, 1};
    case 7: return {0.5f, 1.0f, 0.05f, 1};
    case 8: return {1.0f, 6.0f, 0.25f, 1};
    case 9: return {1.25f, 8.0f, 0.5f, 1};
    case 10: return {1.5f, 10.0f, 1.0f, 1};
    default: return {0.5f, 1.0f, 0.0001f, 3};
    }
}

float ArrowKeyStepFor(int16_t speed)
{
    switch (speed) {
    case 7: return 1.0f;
    case 8: return 2.0f;
    case 9: return 3.0f;
    case 10: return 4.0f;
    default: return 0.5f;
    }
}

// Called by the mouse loop on every event with the held keys, so a key held down steps the target
// at each tick. Directions are relative to the fly heading in setting106. Up and down use one
// vector with opposite signs and cancel when both are held, though a frame is still drawn.
void ApplePortCheckArrowKeys(bool left, bool right, bool up, bool down, bool)
{
    DocState* s = CurrentDocState();
    if (!s || !(left || right || up || down))
        return;
    const float h = s->setting106;
    const float t = ArrowKeyStepFor(s->background3DStyle);
    float& x = s->viewTarget.floatH;
    float& z = s->viewTarget.floatV;
    float a = 0.0f, b = 0.0f;
    if (left) {
        PointFromLengthAndDegrees(h - 90.0f, t, a, b);
        x += a, z -= b;
    }
    if (right) {
        PointFromLengthAndDegrees(h + 90.0f, t, a, b);
        x += a, z -= b;
    }
    if (up) {
        PointFromLengthAndDegrees(h - 180.0f, t, a, b);
        x -= a, z += b;
    }
    if (down) {
        PointFromLengthAndDegrees(h - 180.0f, t, a, b);
        x += a, z -= b;
    }
    DrawRealTimeFrame(s);
    if (sEvents)
        sEvents->FlushBufferedKeyEvents();
}

NavigationPlanRules HostNavigationPlanRules() { return {}; }

constinit Replaceable<NavigationPlanRules()> NavigationPlanRulesFor(&HostNavigationPlanRules);

// Each pass turns the distance between the start and the scaled mouse point into a change of angle
// or position. In the free modes the start stays put, so a mouse held still away from it keeps the
// camera moving at every tick, faster the further away it is.
void RealTimeRotateAnimOpenGL(const NavigationPress& press, NavigationEventSource& events)
{
    DocState* s = CurrentDocState();
    if (!s)
        return;
    const bool fly = s->cameraMode == kFlyAround;
    // Handed over before a LoopScope exists here, since the keyboard loop opens its own; otherwise
    // the ticks would start twice and two closing frames would be asked for.
    if (!fly && s->setting316) {
        RealTimeRotateAnimOpenGLGAME(press, events);
        return;
    }
    const bool freeze = fly || press.command;
    if (!HasNavigationLayers())
        return;
    const NavigationPlanRules rules = NavigationPlanRulesFor();
    LoopScope loop(events, rules.dynamicViewPoint);
    if (!gCurDocument->itsLayers)
        return;
    const MouseLoopParameters p = MouseLoopParametersFor(s->background3DStyle);
    const OrbitRules orbit = OrbitRulesFor(s);
    const bool controlled = s->setting316 != 0;
    const bool controlledFly = fly && controlled;
    // Any press other than a plain left one also changes the fly distance or the eye height, at
    // every event and even while the mouse rests.
    const bool gesture = !press.leftButton || press.control;
    const int mouseDivisor = fly ? p.flyMouseDivisor : p.walkMouseDivisor;
    const int flyAngleDivisor = controlledFly ? p.flyControlledAngleDivisor : p.flyAngleDivisor;
    float x = s->viewPoint.floatH, z = s->viewPoint.floatV, heading = s->viewAngle;
    float flyPitch = s->setting105, flyHeading = s->setting106, distance = s->flyAltitude;
    PlanMarker marker(events, rules.mouseLoopRedrawsPlan);
    ArrowKeys arrows;
    // Controlled flying negates the start and every later mouse point alike, which reverses the
    // drag: 100 to 130 becomes -100 to -130, an offset of -30.
    QPoint start = controlledFly ? -press.start : press.start;
    QPoint effective = start;
    int step = 0;
    for (NavigationEvent event = events.NextEvent(); !IsMouseUp(event); event = events.NextEvent()) {
        arrows.Update(event);
        ApplePortCheckArrowKeys(arrows.left, arrows.right, arrows.up, arrows.down, false);
        QPoint current = events.MousePoint();
        if (controlledFly)
            current = -current;
        if (current != effective)
            effective = Effective(start, current, mouseDivisor);
        if (effective != start || gesture) {
            if (fly) {
                if (effective.y() != start.y() || gesture) {
                    // The division is done in integers before the cast, so with a divisor of 15 an
                    // offset of 14 leaves the pitch as it is and 30 changes it by 2 degrees.
                    flyPitch -= static_cast<float>((effective.y() - start.y()) / flyAngleDivisor);
                    flyPitch = std::clamp(flyPitch, orbit.pitchMin, orbit.pitchMax);
                    if (gesture) {
                        // The test against the step keeps a positive distance from reaching zero:
                        // with a step of 30, a distance of 31 becomes 1 and then stays.
                        if (gRealTimeElevate)
                            distance += orbit.distanceStep;
                        else if (distance > orbit.distanceStep)
                            distance -= orbit.distanceStep;
                        distance = std::min(distance, orbit.maxDistance);
                        s->flyAltitude = distance;
                    }
                }
                if (effective.x() != start.x())
                    flyHeading -= static_cast<float>((effective.x() - start.x()) / flyAngleDivisor);
                flyHeading = WrapHeading(flyHeading);
                s->setting105 = flyPitch;
                s->setting106 = flyHeading;
                if (gAnimateBackground)
                    AnimateBackground(s);
            } else {
                const int16_t dx = static_cast<int16_t>(effective.x() - start.x());
                const int16_t dy = static_cast<int16_t>(effective.y() - start.y());
                if (dx != 0)
                    heading -= static_cast<float>(dx / p.walkHeadingDivisor);
                if (dy != 0)
                    step = dy / p.walkStepDivisor;
                heading = WrapHeading(heading);
                float ux = 0.0f, uz = 0.0f;
                // The direction is taken 1000 long and divided by 1000 again below, so step counts
                // in model units.
                PointFromLengthAndDegrees(heading + 90.0f, 1000.0f, ux, uz);
                if (dy != 0) {
                    x -= ux * static_cast<float>(step) / 1000.0f;
                    z -= uz * static_cast<float>(step) / 1000.0f;
                }
                s->viewPoint = {x, z};
                s->viewAngle = heading;
                if (!freeze)
                    marker.RedrawAround(x, z);
                if (gesture)
                    s->walkEyeHeight += gRealTimeElevate ? p.walkEyeStep : -p.walkEyeStep;
                if (dx != 0 && gAnimateBackground)
                    AnimateBackground(s);
            }
            DrawRealTimeFrame(s);
        }
        // The target itself was already moved at the top of the pass; only the plan is brought up
        // to date here. In flight the marker follows the target, not the viewpoint.
        if (fly && arrows.Any())
            marker.RedrawAround(s->viewTarget.floatH, s->viewTarget.floatV);
        // Only flying gets here with controlled set. Moving the start along applies each offset
        // once, and the view eases towards the mouse: with divisor 2 and the mouse 100 away, the
        // effective point goes 50, 75, 87 and so on.
        if (controlled)
            start = effective;
    }
}

// Unlike in the mouse loop, the mouse offset gives pitch and heading relative to their values at
// the press, so a resting mouse inside the view does not keep turning it. Only the arrow keys and
// a mouse beyond the side edges add up from event to event.
void RealTimeRotateAnimOpenGLGAME(const NavigationPress& press, NavigationEventSource& events)
{
    DocState* s = CurrentDocState();
    if (!s)
        return;
    const bool freeze = press.command;
    if (!HasNavigationLayers())
        return;
    const NavigationPlanRules rules = NavigationPlanRulesFor();
    LoopScope loop(events, rules.dynamicViewPoint);
    if (!gCurDocument->itsLayers)
        return;
    const int rightEdge = events.ViewRightEdge();
    const KeyLoopParameters k = KeyLoopParametersFor(s->background3DStyle);
    const int q = k.speedDivisor;
    const bool gesture = !press.leftButton || press.control;
    float x = s->viewPoint.floatH, z = s->viewPoint.floatV, heading = s->viewAngle;
    // The heading from which the mouse offset is subtracted. Turning at an edge shifts it together
    // with heading, so the view does not jump when the mouse comes back inside.
    float base = heading;
    const float pitch0 = s->viewPitch;
    const QPoint start = press.start;
    QPoint effective = start;
    float acceleration = 0.0f;
    float mouseHeading = 0.0f;
    PlanMarker marker(events, true);
    ArrowKeys arrows;
    auto storeHeading = [&]() {
        if (heading != s->viewAngle) {
            s->viewAngle = heading;
            if (!freeze)
                marker.RedrawAround(x, z);
        }
    };
    for (NavigationEvent event = events.NextEvent(); !IsMouseUp(event); event = events.NextEvent()) {
        // Grows per event of any kind, not per unit of time. At speed 8 the first steps with a key
        // held are 6.25, 6.5 and 6.75 units.
        acceleration += k.acceleration;
        arrows.Update(event);
        bool due = false;
        const float v = k.baseSpeed + acceleration;
        // The offset is subtracted, so a negative speed walks along the angle and a positive one
        // against it.
        auto walk = [&](float angle, float speed) {
            float ux = 0.0f, uz = 0.0f;
            PointFromLengthAndDegrees(angle, 1000.0f, ux, uz);
            x -= ux * (speed / static_cast<float>(q)) / 1000.0f;
            z -= uz * (speed / static_cast<float>(q)) / 1000.0f;
        };
        // Up and down also climb along the pitch when the gesture is on.
        auto climb = [&](float sign) {
            // Measures from the stored viewpoint to the position just walked to, so climb must
            // come after walk and before the viewpoint is stored. With a length of 6 and a pitch
            // of 15 degrees, oy is 6 * sin(30) = 3 and r is sqrt(36 - 9), about 5.2.
            const float length = GetLineLength(s->viewPoint.floatH, s->viewPoint.floatV, x, z);
            const float oy = length * std::sin(2.0f * s->viewPitch * kDegreesToRadians);
            // The lower bound of 0 keeps rounding from giving sqrt a negative number, which would
            // spread NaN into the position.
            const float r = std::sqrt(std::max(0.0f, length * length - oy * oy));
            float ox = 0.0f, oz = 0.0f;
            PointFromLengthAndDegrees(heading + 90.0f, r, ox, oz);
            x += sign * ox;
            z += sign * oz;
            s->walkEyeHeight -= sign * oy;
        };
        if (arrows.left)
            walk(heading - 180.0f, -v);
        if (arrows.right)
            walk(heading, -v);
        if (arrows.up) {
            walk(heading + 90.0f, -v);
            if (gesture)
                climb(1.0f);
        }
        if (arrows.down) {
            walk(heading + 90.0f, v);
            if (gesture)
                climb(-1.0f);
        }
        if (!arrows.Any()) {
            // Releasing all arrows starts the next walk at the base speed again. Opposite keys
            // that cancel out leave the position unchanged and ask for no frame, but the
            // acceleration goes on growing.
            acceleration = 0.0f;
        } else if (x != s->viewPoint.floatH || z != s->viewPoint.floatV) {
            s->viewPoint = {x, z};
            if (!freeze)
                marker.RedrawAround(x, z);
            due = true;
        }
        const QPoint current = events.MousePoint();
        // With q at 1 a drag of 40 pixels counts as 20, which turns by 20 degrees sideways or
        // tilts by 20 / 3 = 6 degrees.
        if (current != effective)
            effective = Effective(start, current, 2 * q);
        if (effective.y() != start.y()) {
            s->viewPitch = std::clamp(pitch0 + static_cast<float>((effective.y() - start.y()) / 3), -kWalkPitchLimit,
                                      kWalkPitchLimit);
            due = true;
        }
        if (effective.x() != start.x() && current.x() > 0 && current.x() < rightEdge) {
            mouseHeading = base - static_cast<float>(effective.x() - start.x());
            if (mouseHeading != 0.0f)
                heading = mouseHeading;
            heading = WrapHeading(heading);
            storeHeading();
            due = true;
        } else if (current.x() < 0) {
            heading += k.turnStep;
            base += k.turnStep;
            storeHeading();
            due = true;
        } else if (current.x() > rightEdge) {
            heading -= k.turnStep;
            base -= k.turnStep;
            storeHeading();
            due = true;
        }
        if (due) {
            // mouseHeading stays 0 until the mouse turns the view from inside its edges, so
            // walking or edge turning alone does not animate the background.
            if (mouseHeading != 0.0f && gAnimateBackground)
                AnimateBackground(s);
            DrawRealTimeFrame(s);
        }
        // Key events that queued up while the frame was drawn are dropped, so the loop does not
        // work through a backlog.
        events.FlushBufferedKeyEvents();
    }
}
