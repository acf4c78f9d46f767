#pragma once
// The 3D pieces of a railing (type 45): a free-standing handrail along a
// path of points, straight (subtype 802) or curved (803), with evenly spaced
// balusters under a top rail, a bottom rail along its foot and newel posts at
// the points marked with kIncludePostFlag; also the two run builders of deck
// railings. The pieces hang from the owner's typeData (built_pieces.h) and
// are rebuilt from scratch.
//
// Railing fields: param1 the rail height and param2 the wanted baluster
// spacing (world lengths); material slot 2 dresses the newel posts, 3 the
// balusters, 5 the rails. A point's foot lies at y = minus the plan length of
// its segmentBaseElevation.
//
// The build keeps its running state in the globals below, so one railing is
// built at a time, on the main thread.

#include "engine/model/records.h"

#include <cstdint>

struct Layer;
struct Objex;
struct Poinz;
struct WalkState;

constexpr int32_t kStraightRailingSubtype = 802;
constexpr int32_t kCurvedRailingSubtype = 803;
// A point's segmentFlags bit: a newel post stands at the point.
constexpr int32_t kIncludePostFlag = 0x20;

// The most balusters a railing, or a deck's railing, is built with. A
// spacing that would take more (a fraction of an inch along a long path) is
// refused by the editors; a straight run that would still take more gets its
// two end balusters only, so the builder never runs away.
constexpr int64_t kMostRailingPieces = 20000;
// The balusters the segments of the path (its closing one too when it is
// closed) would take at the spacing, a world length as param2 holds it;
// counting stops once past kMostRailingPieces.
int64_t RailingPieceCount(const Objex* path, float spacing);

// Build state, valid during one build.
extern uint8_t gInitializeRailing;    // the next baluster starts a run: no rails back
extern Vector3 gPrevRailPt;           // the last baluster's foot
extern float gPrevRailAngle;          // the direction at the last baluster
extern float gTotalRailingLength;     // length of the curved segment being walked
extern float gCurRailingPos;          // distance walked along it at the next baluster
extern float gRailingStartElev;       // foot y at the segment's two ends
extern float gRailingEndElev;
extern uint8_t gBuildingCurvedDeck;   // set by the deck builder: deck rails are curved pieces

// Rebuilds a railing's pieces, choosing the straight or the curved build by
// its handles (and rewriting its subtype); does nothing without a current
// document or for anything but a one-ring railing of two points or more.
void UpdateRailObject(Objex* railing);
// The straight build: the path loses its curve handles.
void UpdateStraightRailObject(Objex* railing);
// UpdateRailObject on every top-level object of a visible layer, and of every
// visible layer from the first one on.
void UpdateRailLayer(Layer* layer);
void UpdateRailAllLayers(Layer* first);

// One straight run from a to b (feet; the plan direction angle): balusters
// evenly spaced with one on each end, their feet on the slope from a to b, and
// the sloped top and bottom rails. Height and spacing are world lengths.
void ConstructSlantedRailing(const Vector3& a, const Vector3& b, float angle, Objex* railing, float height,
                             float spacing, int32_t postTexture, const RGBColor& postColor,
                             const ShortPoint& postScale);

// ---- the curved build ----
// Starts a walk: the spacing (at least 1 plan unit) and a walked distance
// equal to it, so the first baluster falls on the walk's start.
void UpdateRailStyle(WalkState* state, Objex* railing);
// Samples one curved segment (8 chords per curve step of the settings) and
// walks its chords, then places a baluster on the segment's end; answers the
// number of samples taken.
int UpdateRailSegment(Objex* railing, const Poinz* point, const Poinz* next, WalkState* state);
// Walks one chord, placing a baluster each time the walk reaches the spacing.
void UpdateRailList(const Vector3& start, const Vector3& end, WalkState* state, Objex* railing);
// A baluster at the foot (x, y, z) turned by angle, with the rails from the
// previous baluster unless it starts the run.
void AppendRailSpindle(Objex* railing, float x, float y, float z, float angle);

// ---- deck railings ----
// A straight run of a deck's railing: as ConstructSlantedRailing, but every
// baluster stands on a's height and takes the material given; the rails are in
// the deck's slot 5 (curved pieces while gBuildingCurvedDeck is set).
void ConstructRailing(const Vector3& a, const Vector3& b, float angle, Objex* deck, float railHeight,
                      float spacing, int32_t textureID, const RGBColor& color, const ShortPoint& scale);
// One baluster of a curved deck railing with its rails back to the previous
// one; the baluster itself is kept only with keep set.
void AppendDeckRailSpindle(Objex* deck, float x, float y, float z, float angle, float railHeight,
                           int32_t textureID, const RGBColor& color, const ShortPoint& scale, bool keep);
