#pragma once
// The 3D pieces of a staircase: step blocks, stringers, underside panels and
// landings of straight flights, the steps walked along a curved path, with their handrails, balusters and newel
// posts. The pieces hang from the staircase's typeData (linked both ways),
// belong to no layer, point back to it through sourceObject and are rebuilt
// from scratch. All lengths are plan units; y is negative upward.
//
// The build keeps its running state in the globals below, so one staircase
// is built at a time, on the main thread.

#include "engine/model/records.h"

#include <cstdint>

struct Layer;
struct Objex;
struct Poinz;

constexpr int32_t kStraightStairSubtype = 800;
constexpr int32_t kCurvedStairSubtype = 801;
// Subtypes of the rail pieces (type 39, and 44 for curved steps).
constexpr int32_t kHandrailSubtype = 156;
constexpr int32_t kNewelPostSubtype = 192;
constexpr int32_t kBalusterSubtype = 193;
// Piece types of a staircase beyond those of objects.h.
constexpr int16_t kSidePanelObj = 40;         // side panel of a curved step
constexpr int16_t kLandingSidePanelObj = 42;
constexpr int16_t kCurvedHandrailObj = 44;    // handrail of a curved step

// Build state, valid during one build.
extern float gStairHeightAccum;          // height reached by the steps so far
extern float gStairStringerHeightAccum;  // height reached by the stringers so far
extern uint8_t gInitializeStairs;        // next baluster call places the start newel post
extern uint8_t gFinalStairSegment;       // the flight being built is the last
extern uint8_t gPlaceFinalBalusters;     // the step being built is the last

enum class StairSide { kLeft, kRight };

// The riser count and the actual riser height (world length) for a total rise
// and a wanted riser: at least one riser, each a little above the exact
// division so the running height passes the total at the last step.
struct RiserRule {
    int32_t count;
    float riser;
};
RiserRule ComputeRiserRule(float stairHeight, float stepHeight);

// Rebuilds a staircase's pieces; does nothing without a current document or
// for anything but a one-ring staircase of two points or more.
void UpdateStairObject(Objex* staircase);
void UpdateStraightStairObject(Objex* staircase);
// UpdateStairObject on every top-level object of a visible layer, and of
// every visible layer from the first one on.
void UpdateStairLayer(Layer* layer);
void UpdateStairAllLayers(Layer* first);
// Reverses the order of the staircase's points.
void ReverseStairDirection(Objex* staircase);

// A newel post centred at p, turned by angle: 8 x 8 plan units, from p's y
// (or y = 0 with fromZero) up by the world height.
void ConstructBaluster(const Vector3& p, float angle, Objex* owner, float height, bool fromZero, int32_t textureID,
                       const RGBColor& color, const ShortPoint& scale);
// The two balusters of one side of the step just built (previous and current
// points of this side, then of the other), and the newel posts the build flags
// ask for.
void AppendStraightStairSpindles(const Vector3& previous, const Vector3& current, Objex* staircase,
                                 StairSide side, float riser);
// The handrail of one side of a flight from its start s0 to its end s1, the
// other side's t0 and t1 giving the inward direction; ha is the first step's
// top, hb the height reached after the flight.
void AppendStraightHandRail(const Vector3& s0, const Vector3& s1, const Vector3& t0, const Vector3& t1,
                            Objex* staircase, float ha, float hb, float riser);
// A level rail run with evenly spaced balusters and optional end posts.
void ConstructRail(Vector3 start, Vector3 end, float angle, Objex* staircase, bool startPost, bool endPost);

// ---- curved staircases ----

// The walk along a curved path: the step depth in plan units and the distance
// walked since the last step line.
struct WalkState {
    float spacing;
    float walked;
};
extern WalkState gWalkState;
extern Vector3 gStairStartLeftPt;   // ends of the previous step line
extern Vector3 gStairStartRightPt;
extern int32_t gCurvedStepCount;    // steps built so far
extern uint8_t gInitializeSteps;    // the first step's rails place the foot newel posts

// Starts a walk: spacing and walked distance both the step depth, so the
// first step line falls on the path's first point.
void UpdateStairStyle(WalkState* state, Objex* staircase);
// Samples one curved segment (6 chords per curve step of the settings) and
// walks its chords; answers the number of samples taken.
int UpdateStairSegment(Objex* staircase, const Poinz* point, const Poinz* next, WalkState* state, float total);
// Walks one chord, laying a step line each time the walk reaches the spacing.
void UpdateStairList(const Vector3& start, const Vector3& end, WalkState* state, Objex* staircase, float total);
// Lays the step line through p square to the direction and builds the step
// that ends there (the first line only marks the foot).
void AppendStairStepObject(Objex* staircase, const Vector3& p, float angle);
// The balusters, handrail and newel posts of one side of a curved step.
void AppendStairRail(const Vector3& p0, const Vector3& p1, const Vector3& q0, const Vector3& q1, Objex* staircase,
                     StairSide side);
