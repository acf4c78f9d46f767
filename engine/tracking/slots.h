#pragma once
// Every function of engine_tracking that a tool program may replace
// (Replaceable, engine/model/replaceable.h), with the header that declares the
// slot and its host version. A tool installs its versions in
// tools/<program>/replacements.cpp.
//
//   slot               header               host version
//   EndDragMinimumGap  translate_tracker.h  HostEndDragMinimumGap
//   FinishMadeShape    shape_trackers.h     HostFinishMadeShape
//   UndoNameAfterTracking  tool_table.h      HostUndoNameAfterTracking

#include "engine/tracking/shape_trackers.h"
#include "engine/tracking/tool_table.h"
#include "engine/tracking/translate_tracker.h"
