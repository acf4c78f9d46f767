#pragma once
// Every function of engine_plan that a tool program may replace (Replaceable,
// engine/model/replaceable.h), with the header that declares the slot and its
// host version. A tool installs its versions in tools/<program>/replacements.cpp.
//
//   slot                              header                 host version
//   Base2DViewDoDraw3DWithFlags       base_2d_view.h         HostDoDraw3DWithFlags
//   Base2DViewDraw2DPatternRegion     base_2d_view.h         HostDraw2DPatternRegion
//   Base2DViewDraw3DWithFlags         base_2d_view.h         HostDraw3DWithFlags
//   Base2DViewDrawViewPoint           base_2d_view.h         HostDrawViewPoint
//   CrossingMarkSpacingFor            dimension_lines.h      HostCrossingMarkSpacingFor
//   DimensionLineSpacingFor           dimension_lines.h      HostDimensionLineSpacingFor
//   DimensionWallSegment              dimension_objects.h    HostDimensionWallSegment
//   Draw2DWall                        plan_symbols.h         HostDraw2DWall
//   Draw3DEllipse                     opening_symbols.h      HostDraw3DEllipse
//   DrawLayer                         plan_drawing.h         HostDrawLayer
//   DrawLine                          line_primitives.h      HostDrawLine
//   DrawObject                        plan_drawing.h         HostDrawObject
//   DrawLayerShape                    plan_drawing.h         HostDrawLayerShape
//   DrawNormalText                    plan_text.h            HostDrawNormalText
//   DrawPointKeyEntryHandle           selection_handles.h    HostDrawPointKeyEntryHandle
//   FillRegionBrush                   plan_symbols.h         HostFillRegionBrush
//   FillWallFigure                    dimension_objects.h    HostFillWallFigure
//   GetObjectPlanColor                plan_drawing.h         HostGetObjectPlanColor
//   DynamicLabelFontHeight            plan_text.h            HostDynamicLabelFontHeight
//   DynamicDrawEngineKeepsFillColors  dynamic_draw_engine.h  HostDynamicDrawEngineKeepsFillColors
//   PaperMargin                       base_2d_view.h         HostPaperMargin
//   PrintViewDrawRect                 base_2d_view.h         HostPrintViewDrawRect
//   RoundDimensionCoordinate          plan_text.h            HostRoundDimensionCoordinate
//   ShapeSegmentDimensionOffset       dimension_objects.h    HostShapeSegmentDimensionOffset
//   StandardTextBottomGrowth          plan_text.h            HostStandardTextBottomGrowth
//   TransformPreviewShapeLineWidth    dynamic_draw_engine.h  HostTransformPreviewShapeLineWidth

#include "engine/plan/base_2d_view.h"
#include "engine/plan/dimension_objects.h"
#include "engine/plan/dimension_lines.h"
#include "engine/plan/dynamic_draw_engine.h"
#include "engine/plan/line_primitives.h"
#include "engine/plan/plan_drawing.h"
#include "engine/plan/plan_symbols.h"
#include "engine/plan/plan_text.h"
#include "engine/plan/selection_handles.h"
