#pragma once
// What one grid generation casts its rays at, gathered once: the contour
// lines of the document as straight chords (curves sampled as the ray cast
// samples them), each line's widened plan box, and the sweep's ray offsets.
// The chords are the same floats the cast would compute per ray, so a grid
// cast over the scene is the grid cast over the objects.

#include "engine/model/records.h"

#include <cstdint>
#include <vector>

struct DocState;
struct DocumentModel;

struct TopoChord {
    FloatPoint a;
    FloatPoint b;
};

struct TopoRayLine {
    float elevation;
    Float3DRect box;  // the line's plan bounds widened by one unit
    uint32_t firstChord;
    uint32_t chordCount;
};

struct TopoRayScene {
    std::vector<TopoRayLine> lines;  // layer and object order
    std::vector<TopoChord> chords;
    uint32_t objectCount = 0;  // top-level objects of every layer: the poll counts them all
};

// The sweep of one node: the offset of each direction's first ray (the
// second is its opposite), from 0 degrees in steps of 10.5 - quality.
struct TopoSweep {
    std::vector<FloatPoint> offsets;
    std::vector<float> degrees;
};

// Every top-level topography line of every layer, hidden layers included;
// sharp pads are left out.
TopoRayScene BuildTopoRayScene(const DocumentModel* document, float splineStep);
// The quality is clamped to the slider's range first.
TopoSweep BuildTopoSweep(float quality, float rayLength);
// Twice the diagonal of the visible objects' box grown by the plan extents:
// every ray leaves the whole drawing.
float TopoRayLength(const DocState& settings);

// The nearest crossing of the ray from start to end: distance and elevation.
// Polls for Escape when the objects counted pass a multiple of 20000.
bool CastTopoRay(const TopoRayScene& scene, FloatPoint start, FloatPoint end, const Float3DRect& rayBox,
                 float* distance, float* elevation);
// The averaged elevation at one plan point, kNoTopoValue when no ray hits.
float TopoAveragedValue(const TopoRayScene& scene, const TopoSweep& sweep, float x, float z);
