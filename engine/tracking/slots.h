#pragma once
// Every function of engine_tracking that a tool program may replace
// (Replaceable, engine/model/replaceable.h), with the header that declares the
// slot and its host version. A tool installs its versions in
// tools/<program>/replacements.cpp.
//
//   slot                             header                  host version
//   ConstrainPoint                   grid_snap.h             HostConstrainPoint
//   DrawingShapeTool                 shape_trackers.h        HostDrawingShapeTool
//   EndDragMinimumGap                translate_tracker.h     HostEndDragMinimumGap
//   EvaluatePoint                    point_evaluation.h      HostEvaluatePoint
//   FinishMadeShape                  shape_trackers.h        HostFinishMadeShape
//   FinishPointEdit                  tracking_cycle.h        HostFinishPointEdit
//   ResizeLimitsFor                  scale_rotate_tracker.h  HostResizeLimitsFor
//   ShowArcSweep                     arc_trackers.h          HostShowArcSweep
//   ShowPolylineSegment              polyline_tracker.h      HostShowPolylineSegment
//   ShowPointDrag                    translate_tracker.h     HostShowPointDrag
//   SnapCursorToAngleConstraint      constraints.h           HostSnapCursorToAngleConstraint
//   SnapCursorToPolyAngleConstraint  constraints.h           HostSnapCursorToPolyAngleConstraint
//   SupportTrackChamfer              fillets_chamfers.h      HostSupportTrackChamfer
//   SupportTrackFillet               fillets_chamfers.h      HostSupportTrackFillet
//   TrackFourPtRoof                  roof_trackers.h         HostTrackFourPtRoof
//   TrackObject                      tracking_cycle.h        HostTrackObject
//   TrackThreePtRoof                 roof_trackers.h         HostTrackThreePtRoof
//   TrackTranslate                   translate_tracker.h     HostTrackTranslate
//   UndoNameAfterTracking            tool_table.h            HostUndoNameAfterTracking
//   TrackScale                       scale_rotate_tracker.h  HostTrackScale
//   TrackRotate                      scale_rotate_tracker.h  HostTrackRotate
//
// The model reaches EvaluatePoint through gTrackingHooks (install_hooks.h),
// whose entry calls the slot: a tool's version serves the model too.

#include "engine/tracking/arc_trackers.h"
#include "engine/tracking/constraints.h"
#include "engine/tracking/fillets_chamfers.h"
#include "engine/tracking/grid_snap.h"
#include "engine/tracking/point_evaluation.h"
#include "engine/tracking/polyline_tracker.h"
#include "engine/tracking/roof_trackers.h"
#include "engine/tracking/scale_rotate_tracker.h"
#include "engine/tracking/shape_trackers.h"
#include "engine/tracking/tool_table.h"
#include "engine/tracking/tracking_cycle.h"
#include "engine/tracking/translate_tracker.h"
