#pragma once
// Flat faces as vertex arrays: a closed chain of points with every curved
// segment cut into straight pieces, each vertex carrying texture coordinates.
// An array is one malloc'd block of PlaneVertex records that grows a record at
// a time (keeping room for more); its owner keeps the block and its length in
// bytes.

#include "engine/model/replaceable.h"

#include <cstdint>

struct Poinz;

struct PlaneVertex {
    float x;
    float y;
    float z;
    // 0: the edge to the next vertex is on the outline and drawn in wire-frame;
    // anything else hides it (builders write 10000, triangles carry 1 or 10000).
    int16_t hiddenEdge;
    float u;
    float v;
};

// Appends one vertex; answers 1, or 0 when an argument is missing or the block
// cannot grow (the block is then freed and the array pointer becomes null).
uint8_t StorePolyPoint(PlaneVertex** array, float x, float y, float z, int32_t* byteLength, int16_t flag,
                       float u, float v);
// Set only while the scene build flattens a top surface (the one ring of a
// single-ring piece, the top cap of a roof-panel plane).
extern uint8_t gRenderingTopSegment;
// The u a straight segment's vertex takes on a top surface: the host keeps
// the point's own.
float HostTopSurfaceTextureU(float u);
extern Replaceable<float(float)> TopSurfaceTextureU;

// Appends the vertices of the segment from p1 to p2 without its end point and
// writes how many were stored.
void AppendObjectSegment(PlaneVertex** array, const Poinz* p1, const Poinz* p2, int32_t* byteLength,
                         int32_t* added);
// Flattens the closed chain of *count points from first; *count becomes the
// number of vertices. Null for fewer than three points or when memory runs out.
PlaneVertex* CreatePlanarPolygon(const Poinz* first, int32_t* count);
PlaneVertex* CreatePlanarPolygonReverseOrder(const Poinz* first, int32_t* count);
void DeletePlanarPolygon(PlaneVertex* array);
// Appends a record of x, y, z and a 32-bit value (in place of the flag),
// projected with the current view first when asked.
uint8_t StorePoint(PlaneVertex** array, float x, float y, float z, int32_t* byteLength, uint8_t project,
                   int32_t value);

// The plane a polygon lies closest to: 2 when its y extent is the smallest
// (level), else 1 when its z extent is (across z), else 3 (across x); ties go
// to 2, then 1; 1 for no vertices.
int16_t DetermineWorkingPlane(const PlaneVertex* vertices, int32_t count);
