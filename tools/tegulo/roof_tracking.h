#pragma once
// The roof tool's tracking dispatch. Its plan adds the custom roof region
// (7309) and moves the dormer cut-out and the skylight one identifier up
// (7310, 7311); the shed roof (7312) tracks nothing. The edit tools move,
// rotate and resize only the roof objects: a press on anything else (every
// wall among them) draws a selection rectangle.
//
// Slots filled (engine/tracking/slots.h):
//   TrackObject            <- TeguloTrackObject
//   EvaluatePoint          <- TeguloEvaluatePoint
//   TrackFourPtRoof        <- TeguloTrackFourPtRoof
//   TrackThreePtRoof       <- TeguloTrackThreePtRoof
//   UndoNameAfterTracking  <- TeguloUndoNameAfterTracking

#include "engine/model/view_rects.h"

#include <cstdint>
#include <optional>
#include <string_view>

struct ClickInfo;

inline constexpr int16_t kRoofRegionTool = 7309;
inline constexpr int16_t kRoofDormerTool = 7310;
inline constexpr int16_t kRoofSkylightTool = 7311;
inline constexpr int16_t kShedRoofTool = 7312;

void TeguloTrackObject(int32_t h, int32_t v, float x, float y, float z, int16_t stage);
// The shared evaluation; the dormer cut-out steps its segments by the
// polyline angle constraint as the region tool does.
void TeguloEvaluatePoint(POINT point, float* x, float* y, float* z, uint8_t snap, const ClickInfo* hit,
                         uint8_t unzoom);
// The shared trackers; a press off a wall segment is told to click on an
// exterior wall segment.
void TeguloTrackFourPtRoof(int32_t h, int32_t v, float x, float y, float z, int16_t stage);
void TeguloTrackThreePtRoof(int32_t h, int32_t v, float x, float y, float z, int16_t stage);
std::optional<std::string_view> TeguloUndoNameAfterTracking(int16_t code, bool hit, bool filletMade);
