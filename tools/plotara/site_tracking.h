#pragma once
// The site survey tool's tracker dispatch (slot TrackObject,
// engine/tracking/tracking_cycle.h): the selection tools never move what
// they press on. Where the shared dispatch would move the hit object or
// draw a marquee, everything of the visible and active layers is deselected
// (without a redraw) in every stage and the marquee runs; the resize cases
// and every other tool are the shared dispatch's.

#include <cstdint>

void PlotaraTrackObject(int32_t h, int32_t v, float x, float y, float z, int16_t stage);

#include <optional>
#include <string_view>

// The undo step after a tracking run (slot UndoNameAfterTracking,
// engine/tracking/tool_table.h): a Selection run only selects, so it records
// none; every other tool records the shared names.
std::optional<std::string_view> PlotaraUndoNameAfterTracking(int16_t tool, bool hit, bool filletMade);
