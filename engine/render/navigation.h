#pragma once
// Walking and flying through the model while a mouse button is held in the
// 3D view. A loop changes the camera fields of the settings a step at a time
// (every 0.01 s tick and every mouse or key event), draws a real-time frame
// after each step and, when the button goes up, asks for a final-quality
// frame. The events come from a source: the 3D view's own local event loop,
// or a scripted list in tests. While a loop runs the source hands it only
// the input it waits for; everything else waits until the loop ends.

#include "engine/model/replaceable.h"

#include <QPoint>
#include <QRectF>
#include <QString>

#include <cstdint>

struct DocState;

// Direction of the right-button gesture; each right press inverts it.
extern uint8_t gRealTimeElevate;

struct NavigationEvent {
    enum class Kind { kTick, kMouseDragged, kMouseUp, kKeyDown, kKeyUp };
    Kind kind = Kind::kTick;
    QString characters;  // of a key event, modifiers ignored
};

// Arrow keys as the platform reports them in a key event's characters.
inline constexpr char16_t kUpArrowCharacter = 0xF700;
inline constexpr char16_t kDownArrowCharacter = 0xF701;
inline constexpr char16_t kLeftArrowCharacter = 0xF702;
inline constexpr char16_t kRightArrowCharacter = 0xF703;

class NavigationEventSource {
public:
    virtual ~NavigationEventSource() = default;
    // Starts and stops the 0.01 s ticks.
    virtual void StartTicks() = 0;
    virtual void StopTicks() = 0;
    // The next event; waits for one.
    virtual NavigationEvent NextEvent() = 0;
    // The mouse now, in view coordinates (y downward), truncated.
    virtual QPoint MousePoint() = 0;
    // The view's right edge.
    virtual int ViewRightEdge() = 0;
    // Drops the key events queued for the view.
    virtual void FlushBufferedKeyEvents() {}
    // The plan view's camera marker: start, redraw this plan rectangle, end.
    virtual void InitializeDynamicViewPoint() {}
    virtual void RedrawPlan(const QRectF&) {}
    virtual void ResetDynamicViewPoint() {}
    // The 3D view draws its final-quality frame now.
    virtual void DisplayNow() {}
};

// The press that started a loop.
struct NavigationPress {
    QPoint start;              // view coordinates, y downward
    bool leftButton = true;
    bool control = false;
    bool command = false;      // freezes the plan marker while walking
};

// Per-speed parameters of the mouse loop (speeds 6 to 10, other values a
// middle set).
struct MouseLoopParameters {
    int walkMouseDivisor;
    int walkHeadingDivisor;
    int walkStepDivisor;
    float walkEyeStep;
    int flyMouseDivisor;
    int flyAngleDivisor;
    int flyControlledAngleDivisor;
    float flyDistanceStep;
};
MouseLoopParameters MouseLoopParametersFor(int16_t speed);

// The fly-around orbit's limits: its pitch range in degrees, the distance step
// while the distance modifier is held, and the greatest distance.
struct OrbitRules {
    float pitchMin;
    float pitchMax;
    float distanceStep;
    float maxDistance;
};
// The host's: pitch 5 to 25, the speed's fly distance step, at most 50000.
OrbitRules HostOrbitRulesFor(const DocState* settings);
// The component tool orbits its small preview closer and tilts it further.
extern Replaceable<OrbitRules(const DocState*)> OrbitRulesFor;

struct KeyLoopParameters {
    float turnStep;
    float baseSpeed;
    float acceleration;
    int speedDivisor;
};
KeyLoopParameters KeyLoopParametersFor(int16_t speed);
// Step of the fly-around target per arrow key event.
float ArrowKeyStepFor(int16_t speed);

// What the loops do to the plan view. The host's start the plan's camera
// marker (its dynamic viewpoint) before a loop and end it after, and redraw
// the plan around the camera in both loops. The tool programs that hold
// their 3D view in the main window start no marker, and their mouse loop
// leaves the plan alone; the keyboard loop still redraws around the camera.
struct NavigationPlanRules {
    bool dynamicViewPoint = true;
    bool mouseLoopRedrawsPlan = true;
};
NavigationPlanRules HostNavigationPlanRules();
extern Replaceable<NavigationPlanRules()> NavigationPlanRulesFor;

// The mouse loop: free walk, free and controlled fly; hands controlled walk
// to the keyboard loop.
void RealTimeRotateAnimOpenGL(const NavigationPress& press, NavigationEventSource& events);
// Controlled walk-through: arrow keys walk with acceleration, the mouse turns
// and tilts.
void RealTimeRotateAnimOpenGLGAME(const NavigationPress& press, NavigationEventSource& events);
// Moves the fly-around target one step per held arrow key and draws a frame
// when it moved.
void ApplePortCheckArrowKeys(bool left, bool right, bool up, bool down, bool clamp);

// A heading below 0 gains 360; above 359 loses 360.
float WrapHeading(float heading);
