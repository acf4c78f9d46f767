#pragma once
// Cutting the polygons of a plane object into triangles before it enters the
// scene, with hidden-edge marks that tell outline edges (0) from interior ones,
// so that the wire-frame and stencil passes draw only the outline.
//
// The OpenGL utility library's tessellator does the work; a polygon it could
// only cut with new vertices (self-crossing or touching outlines) is cut by
// ear clipping instead. Polygons of up to four vertices are copied whole, their
// builder's hidden marks (10000) becoming 1. Main thread only: the state of a
// run is global.

#include "engine/construct3d/plane_records.h"
#include "engine/model/records.h"

#include <cstdint>

// Hidden-edge marks: builders mark a hidden edge with kBuilderHiddenEdge; the
// tessellator's interior edges keep that value; copies and ear-clipped
// triangles carry kHiddenEdge.
constexpr int16_t kOutlineEdge = 0;
constexpr int16_t kHiddenEdge = 1;
constexpr int16_t kBuilderHiddenEdge = 10000;

// Replaces the plane object's polygons by triangles (and copies of its
// polygons of up to four vertices). When nothing at all comes out, the plane
// object keeps the polygons it had.
void R3DTriangulatePlaneObject(PlaneObject* object);

// Ear clipping of one polygon into the chain (one copy for up to four
// vertices). Works in a 2D projection chosen by the polygon's normal, scaled
// by 15. Overwrites the hidden-edge values of the polygon's vertices with its
// working tags, so the polygon is discarded afterwards. Gives up after 50
// fruitless laps, keeping the triangles found so far.
void TriangulatePlane(Plane* polygon, PlaneChain& out);

// Helpers of the ear clipper, on 2D points (floatH, floatV).
// True when the triangle t1, t2, t3 is an ear of the polygon of n points.
bool TriangleInsideRegion(const FloatPoint& t1, const FloatPoint& t2, const FloatPoint& t3,
                          const FloatPoint* polygon, int32_t n);
// True when the segment a-b crosses the triangle's closing side t1-t3 strictly
// inside both segments' boxes.
bool LineIntersectTriangle(const FloatPoint& a, const FloatPoint& b, const FloatPoint* triangle);
// Crossing-number test: 1 inside, 0 outside.
int IsPointInsidePolygon(const FloatPoint& point, const FloatPoint* polygon, int32_t n);
// The bounding box of a segment, widened by 0.5 each way along an axis on
// which the two points agree.
void GetLineBounds(const FloatPoint& p, const FloatPoint& q, FloatRect* box);
