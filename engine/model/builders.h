#pragma once
// Builders that turn coordinates into finished objects: general polygons from
// arrays of positions and tangents, the 2D drawing shapes (rectangle, oval,
// line, multigon), the incremental polyline and spline, and arcs made of cubic
// segments.
//
// The 2D builders work in the x/y plane of the point record (z = 0 unless a z
// is given); the temporary arcs can be turned into another plane. With "use
// document defaults" set and a current document with settings, a new object
// takes its fill, pen and pattern from the settings and gPattern; otherwise
// white fill, black pen of width 1, style 6 and pattern 0.

#include "engine/model/records.h"

#include <cstdint>
#include <optional>

struct Layer;
struct Objex;

// The fill pattern of new 2D shapes (a tag of the pattern list); 0 at start.
extern int16_t gPattern;

// Incremental builder modes.
constexpr int16_t kBuildStart = 1;     // a new object with the first point
constexpr int16_t kBuildAddPoint = 2;  // one more point
constexpr int16_t kBuildFinish = 3;    // bounds, selection (and smoothing)

// Arc planes of the temporary arcs: 2 the plan (x, z), 3 the side plane (z, y);
// anything else keeps the x/y plane.
constexpr int16_t kArcPlanePlan = 2;
constexpr int16_t kArcPlaneSide = 3;

// One or two rings of count points. The second ring is made only when its
// positions and both of its tangent arrays are given; ringCount tells how many
// rings were made. Null without the layer, positions or first-ring tangents.
Objex* BuildGeneralPoly(const Vector3* positions, const Vector3* positions2, const Vector3* inTangents,
                        const Vector3* outTangents, const Vector3* inTangents2, const Vector3* outTangents2,
                        int32_t count, Layer* layer, bool useDocDefaults, int16_t type, uint8_t closed,
                        bool link);
// Open (type 9) and closed (type 8) polygons, linked into the layer.
Objex* BuildOpenPoly(const Vector3* positions, const Vector3* positions2, const Vector3* inTangents,
                     const Vector3* outTangents, const Vector3* inTangents2, const Vector3* outTangents2,
                     int32_t count, Layer* layer, bool useDocDefaults);
Objex* BuildClosedPoly(const Vector3* positions, const Vector3* positions2, const Vector3* inTangents,
                       const Vector3* outTangents, const Vector3* inTangents2, const Vector3* outTangents2,
                       int32_t count, Layer* layer, bool useDocDefaults);

// Box shapes, linked into the layer; null without a layer or when the corners
// are equal.
Objex* BuildRect(float x1, float y1, float x2, float y2, Layer* layer, bool useDocDefaults);
Objex* BuildOval(float x1, float y1, float x2, float y2, Layer* layer, bool useDocDefaults);
Objex* BuildLine(float x1, float y1, float x2, float y2, Layer* layer, bool useDocDefaults);
// A regular polygon about the centre whose last vertex is the edge point.
Objex* BuildMulti(float centreX, float centreY, float edgeX, float edgeY, Layer* layer, int16_t sides,
                  bool useDocDefaults, float z);

// Incremental polyline and spline (modes above). Modes 2 and 3 answer the
// object given; smoothing 1 or 2 smooths in the current view's plane, 3 in the
// side plane.
Objex* BuildPoly(Objex* object, float x, float y, float z, Layer* layer, int16_t mode, bool useDocDefaults);
Objex* BuildSpline(Objex* object, float x, float y, float z, Layer* layer, int16_t mode, bool useDocDefaults,
                   int16_t smoothing);

// Elliptical arcs in the box, from start + sweep back to start (degrees). The
// arc builder adds a centre point and links into the layer; the temporary arcs
// belong to no layer and keep the fixed pen.
Objex* BuildArc(float x1, float y1, float x2, float y2, float startAngle, float sweep, Layer* layer,
                bool useDocDefaults);
Objex* BuildTempArc(float x1, float y1, float x2, float y2, float startAngle, float sweep, float z,
                    int16_t plane);
Objex* BuildTempArcGivenIncrement(float x1, float y1, float x2, float y2, float startAngle, float sweep, float z,
                                  int16_t plane, float increment);
// The points a temporary arc would hold (with dropLast all but the last),
// written without making the arc, for a caller that reads nothing else; the
// count the arc would give (its points less the dropped one), nothing where
// no arc would be made.
std::optional<int32_t> TempArcPoints(float x1, float y1, float x2, float y2, float startAngle, float sweep, float z,
                                     int16_t plane, float increment, Vector3* positions, Vector3* inTangents,
                                     Vector3* outTangents, bool dropLast);
