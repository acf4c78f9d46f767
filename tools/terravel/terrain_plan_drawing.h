#pragma once
// The terrain tool's plan: terrain objects of the current floor in the one
// topography colour (gTopoColor), contour lines one pixel wide whatever
// elevation their pen width holds, elevations written at their points,
// building pads in a pale tint with their label, excavations labelled, the
// plot framed by a dashed rectangle and the trace image stretched over the
// plot or mirrored by the terrain settings.
//
// Slots filled:
//   DrawObject (engine/plan/plan_drawing.h)  <- TerravelDrawObject
//   GetLineWeight (engine/model/plan_display.h)  <- TerravelGetLineWeight
//   ApplePortDrawDetailObject (engine/plan/plan_symbols.h)  <- TerravelApplePortDrawDetailObject
//   Base2DViewDrawDetailPatternObject (engine/plan/base_2d_view.h)  <- TerravelDrawDetailPatternObject
//   DrawTopoLineElevation, DrawTopoSlopeElevation (engine/plan/plan_symbols.h)
//     <- TerravelDrawTopoLineElevation, TerravelDrawTopoSlopeElevation
//   DrawObjectFrameHandles (engine/plan/selection_handles.h)  <- TerravelDrawObjectFrameHandles
//   Base2DViewDoDraw3DWithFlags (engine/plan/base_2d_view.h)  <- TerravelDoDraw3DWithFlags
//   SetDocStateMetricDefaults (engine/model/doc_state.h)  <- TerravelSetDocStateMetricDefaults

#include "engine/model/records.h"

#include <QRect>

#include <cstdint>

class Base2DView;
class QPainterPath;
class QRectF;
struct DocState;
struct Float3DPoint;
struct FloatRect;
struct Objex;
struct Poinz;
struct RECT;
struct TransformPreview;

// The fill style of the pale tint of a building pad; 1 to 8 are the shared ones.
inline constexpr int16_t kPaleTintFillStyle = 9;
// The pen style that strokes no outline.
inline constexpr int16_t kNoOutlinePenStyle = 6;

void TerravelDrawObject(Objex* object, const RECT* dirty, int32_t flags, const TransformPreview* transform);
// A contour line is 1 pixel wide: its pen width holds its elevation.
int16_t TerravelGetLineWeight(const Objex* object, uint8_t zoom);
// A pad drawn for itself (no transform) keeps pen style 6 and fill style 9.
void TerravelApplePortDrawDetailObject(Objex* object, int32_t flags, const TransformPreview* transform);
// Fill style 9: the foreground moved halfway to full brightness at a tenth
// of its saturation, opaque, nothing stroked; 1 to 8 as shared; others nothing.
void TerravelDrawDetailPatternObject(Base2DView* view, const Objex* object, const QPainterPath* path,
                                     int16_t patternStyle, const RGBColor* foregroundColor,
                                     const RGBColor* backgroundColor, int32_t lineWidth);
// The line's elevation at the point: pseudo-dynamic text while it is selected,
// plain text otherwise.
void TerravelDrawTopoLineElevation(Objex* object, Poinz* point);
// The elevation at the four plan corners (left, back), (left, front),
// (right, back), (right, front); top and bottom are not read.
void DrawTopoLineElevationAtBounds(Objex* object, float top, float left, float back, float bottom, float right,
                                   float front);
// The descent of an entire-plot slope at a point, drawn at once.
void TerravelDrawTopoSlopeElevation(Objex* slope, Poinz* point);
// A contour line gets no frame box: its elevation at the corners and the
// corner handles of its plan rectangle.
void TerravelDrawObjectFrameHandles(Objex* object);
// The plot filled with the background, the trace image, the grid, the
// dashed plot frame, the layers and the view point.
void TerravelDoDraw3DWithFlags(Base2DView* view, const QRectF* rect, int32_t flags);

// The dashed frame around the plot (drawLotRect...), in view units: the
// projected plot grown on each side by its width (depth) / 1.5, truncated,
// zoomed and / 1.2; every edge rounded. Empty without extents, an origin or
// a current document.
QRect LotFrameRect(const FloatRect* extents, const Float3DPoint* origin);
void DrawLotRect(float horizDistance, float vertDistance, float horizOffset, float vertOffset,
                 const FloatRect* extents, const Float3DPoint* origin);

// The terrain tool's metric sizes: grid 50 cm, snap grid 5 cm, snap offset
// 30 cm, camera height 240 cm, fly altitude; nothing else.
void TerravelSetDocStateMetricDefaults(DocState* settings);
