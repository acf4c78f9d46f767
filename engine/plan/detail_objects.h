#pragma once
// The 2D shapes of the detail plan: each outline is walked into one vector
// path, stroked with the shape's dash pattern, or, for a closed shape with a
// fill pattern, handed to the drawing base's pattern fill. A filled shape keeps
// its path (Objex::pathObject) for the selection's hit test.

#include "engine/model/replaceable.h"
#include <QPainterPath>

#include <cstdint>
#include <functional>

struct Objex;
struct Poinz;
struct Vector3;
struct TransformPreview;

// Points added to the path of the detail shape being drawn; 0: the next
// point starts the path.
extern int16_t gPolyPtCount;
// Set while a detail shape is drawn filled.
extern uint8_t gPolyHappening;

// Adds the segment from one point to the next to the path (or, while
// gTransformationDrawing is set, to the overlay's transform element), moved by
// the preview when one is given.
// The parameter step of a detail curve for a curve resolution: 0.125 below 8
// zoomed steps, 0.05 above 20, else one over them.
float DetailCurveStep(int16_t resolution);
// The straight pieces of one segment, plan points as stored: the segment
// itself when its tangents are zero, else the curve cut by DetailCurveStep.
void ForEachDetailSegmentPiece(const Poinz& a, const Poinz& b, int16_t resolution,
                               const std::function<void(const Vector3&, const Vector3&)>& piece);

void HostApplePortDrawDetailObjectSegment(Objex* object, const Poinz* point, const Poinz* next, int32_t flags,
                                          const TransformPreview* transform, QPainterPath* path);
extern Replaceable<void(Objex*, const Poinz*, const Poinz*, int32_t, const TransformPreview*,
    QPainterPath*)> ApplePortDrawDetailObjectSegment;
