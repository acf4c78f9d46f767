#pragma once
// Every function of engine_plan that a tool program may replace (Replaceable,
// engine/model/replaceable.h), with the header that declares the slot and its
// host version. A tool installs its versions in tools/<program>/replacements.cpp.
//
//   slot                              header                 host version
//   ApplePortDrawDetailObject         plan_symbols.h         HostApplePortDrawDetailObject
//   ApplePortDrawDetailObjectSegment  detail_objects.h       HostApplePortDrawDetailObjectSegment
//   Base2DViewDoDraw3DWithFlags       base_2d_view.h         HostDoDraw3DWithFlags
//   Base2DViewDraw2DPatternRegion     base_2d_view.h         HostDraw2DPatternRegion
//   Base2DViewDraw3DWithFlags         base_2d_view.h         HostDraw3DWithFlags
//   Base2DViewDrawViewPoint           base_2d_view.h         HostDrawViewPoint
//   Base2DViewFillPlanPage            base_2d_view.h         HostFillPlanPage
//   CrossingMarkSpacingFor            dimension_lines.h      HostCrossingMarkSpacingFor
//   DimensionLineSpacingFor           dimension_lines.h      HostDimensionLineSpacingFor
//   DimensionWallSegment              dimension_objects.h    HostDimensionWallSegment
//   Draw2DFillRegion                  plan_symbols.h         HostDraw2DFillRegion
//   Draw2DWall                        plan_symbols.h         HostDraw2DWall
//   Draw3DEllipse                     opening_symbols.h      HostDraw3DEllipse
//   DrawAccessory                     plan_symbols.h         HostDrawAccessory
//   DrawArrowhead                     dimension_lines.h      HostDrawArrowhead
//   DrawAttachmentCalloutText         plan_text.h            HostDrawAttachmentCalloutText
//   DrawBiFoldDoor                    opening_symbols.h      HostDrawBiFoldDoor
//   DrawCeilingBarrel                 plan_symbols.h         HostDrawCeilingBarrel
//   DrawCeilingBeam                   plan_symbols.h         HostDrawCeilingBeam
//   DrawCeilingDome                   plan_symbols.h         HostDrawCeilingDome
//   DrawDimensionArrow                dimension_lines.h      HostDrawDimensionArrow
//   DrawDimensionLine                 dimension_lines.h      HostDrawDimensionLine
//   DrawDimensionLineNoOffset         dimension_lines.h      HostDrawDimensionLineNoOffset
//   DrawDimensionText                 plan_text.h            HostDrawDimensionText
//   DrawDoorArc                       opening_symbols.h      HostDrawDoorArc
//   DrawDoorOpening                   opening_symbols.h      HostDrawDoorOpening
//   DrawFoundationBeam                plan_symbols.h         HostDrawFoundationBeam
//   DrawFoundationPier                plan_symbols.h         HostDrawFoundationPier
//   DrawFoundationSlope               plan_symbols.h         HostDrawFoundationSlope
//   DrawFoundationTensionCable        plan_symbols.h         HostDrawFoundationTensionCable
//   DrawGarageDoor                    opening_symbols.h      HostDrawGarageDoor
//   DrawHipGableCeiling               plan_symbols.h         HostDrawHipGableCeiling
//   DrawHVACDuct                      plan_symbols.h         HostDrawHVACDuct
//   DrawKeyEntryPointHandle           selection_handles.h    HostDrawKeyEntryPointHandle
//   DrawLayer                         plan_drawing.h         HostDrawLayer
//   DrawLayerShape                    plan_drawing.h         HostDrawLayerShape
//   DrawLine                          line_primitives.h      HostDrawLine
//   DrawNormalText                    plan_text.h            HostDrawNormalText
//   DrawNormalTextNoOrientation       plan_text.h            HostDrawNormalTextNoOrientation
//   DrawObject                        plan_drawing.h         HostDrawObject
//   DrawPlant                         plan_symbols.h         HostDrawPlant
//   DrawPocketDoor                    opening_symbols.h      HostDrawPocketDoor
//   DrawPointKeyEntryHandle           selection_handles.h    HostDrawPointKeyEntryHandle
//   DrawRoof                          plan_symbols.h         HostDrawRoof
//   DrawSlantedTrayCeiling            plan_symbols.h         HostDrawSlantedTrayCeiling
//   DrawSlidingDoor                   opening_symbols.h      HostDrawSlidingDoor
//   DrawStaircase                     plan_symbols.h         HostDrawStaircase
//   DrawTextDynamicObject             plan_text.h            HostDrawTextDynamicObject
//   DrawTextStandardObject            plan_text.h            HostDrawTextStandardObject
//   DrawTopoLineElevation             plan_symbols.h         HostDrawTopoLineElevation
//   DrawTopoMultiSlopeDirectionArrow  plan_symbols.h         HostDrawTopoMultiSlopeDirectionArrow
//   DrawTopoSlopeDirectionArrow       plan_symbols.h         HostDrawTopoSlopeDirectionArrow
//   DrawWindow                        plan_symbols.h         HostDrawWindow
//   DynamicDrawEngineKeepsFillColors  dynamic_draw_engine.h  HostDynamicDrawEngineKeepsFillColors
//   DynamicLabelFontHeight            plan_text.h            HostDynamicLabelFontHeight
//   FillRegionBrush                   plan_symbols.h         HostFillRegionBrush
//   FillWallFigure                    dimension_objects.h    HostFillWallFigure
//   FitViewToWindow                   plan_zoom.h            HostFitToWindow
//   GetObjectPlanColor                plan_drawing.h         HostGetObjectPlanColor
//   PaperMargin                       base_2d_view.h         HostPaperMargin
//   PlotHandle                        selection_handles.h    HostPlotHandle
//   PrintViewDrawRect                 base_2d_view.h         HostPrintViewDrawRect
//   RoundDimensionCoordinate          plan_text.h            HostRoundDimensionCoordinate
//   ShapeSegmentDimensionOffset       dimension_objects.h    HostShapeSegmentDimensionOffset
//   StandardTextBottomGrowth          plan_text.h            HostStandardTextBottomGrowth
//   TransformPreviewShapeLineWidth    dynamic_draw_engine.h  HostTransformPreviewShapeLineWidth
//   DrawObjectFrameHandles            selection_handles.h    HostDrawObjectFrameHandles
//   Base2DViewDrawDetailPatternObject base_2d_view.h         HostDrawDetailPatternObject
//   DrawTopoSlopeElevation            plan_symbols.h         HostDrawTopoSlopeElevation
//   GetAdjustedPaperWidthAndHeight    base_2d_view.h         HostGetAdjustedPaperWidthAndHeight

#include "engine/plan/base_2d_view.h"
#include "engine/plan/dimension_objects.h"
#include "engine/plan/dimension_lines.h"
#include "engine/plan/detail_objects.h"
#include "engine/plan/dynamic_draw_engine.h"
#include "engine/plan/line_primitives.h"
#include "engine/plan/opening_symbols.h"
#include "engine/plan/plan_drawing.h"
#include "engine/plan/plan_symbols.h"
#include "engine/plan/plan_text.h"
#include "engine/plan/plan_zoom.h"
#include "engine/plan/selection_handles.h"
