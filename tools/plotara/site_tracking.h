#pragma once
// The site survey tool's tracker dispatch (slot TrackObject,
// engine/tracking/tracking_cycle.h): the selection tools never move what
// they press on. Where the shared dispatch would move the hit object or
// draw a marquee, everything of the visible and active layers is deselected
// (without a redraw) in every stage and the marquee runs; the resize cases
// and every other tool are the shared dispatch's.

#include <cstdint>

void PlotaraTrackObject(int32_t h, int32_t v, float x, float y, float z, int16_t stage);
