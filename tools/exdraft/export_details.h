#pragma once
// The export tool's 2D-shape drawing and plant symbol. A shape's straight
// segments and the straight pieces of its curves go through DrawLine, which
// collects them into one polyline (the object drawing) or writes each as a
// line record of the shape (the tray ceiling); the path is never stroked and
// the hatch never written. A plant is one polyline of six spokes and a
// circle.

#include <cstdint>

class QPainterPath;
struct Objex;
struct Poinz;
struct RECT;
struct TransformPreview;

void ExportApplePortDrawDetailObject(Objex* shape, int32_t flags, const TransformPreview* transform);
void ExportApplePortDrawDetailObjectSegment(Objex* shape, const Poinz* first, const Poinz* second, int32_t flags,
                                            const TransformPreview* transform, QPainterPath* path);
void ExportDrawPlant(Objex* plant, const RECT* dirty, int32_t flags, const TransformPreview* transform);
