#pragma once
// The terrain tool's drawing tools in the plan: the contour-line and
// building pad tools make topography lines at the working elevation on the
// landscape plan, the slope lot section tool turns a dragged arrow into the
// contour lines across it, the slope lot tool makes nothing, every other tool
// is the host's. The object snap may snap to any object of the design (gSnapping).

#include "engine/model/view_rects.h"

#include <cstdint>
#include <optional>
#include <string_view>

struct ClickInfo;
struct Objex;

inline constexpr int16_t kCurvedTopoTool = 7511;
inline constexpr int16_t kStraightTopoTool = 7512;
inline constexpr int16_t kSlopeLotSectionTool = 7510;
inline constexpr int16_t kSlopeLotTool = 7515;
inline constexpr int16_t kBuildingPadTool = 7650;

// The tracking core's dispatch (TrackObject slot).
void TerravelTrackObject(int32_t h, int32_t v, float x, float y, float z, int16_t stage);
// The tools 7511, 7512 and 7650 over the shared polyline tracker: the line
// made at stage 3, else null.
Objex* TrackTopo(int32_t h, int32_t v, float x, float y, float z, int16_t stage);
// The tool 7510 at every stage: the arrow from the press, its direction in
// steps of 15 degrees unless Shift is held, in the overlay; on release the
// contour lines across it at the document's slope descent, or, when none
// meets the plot, a slope section object. A click makes nothing.
void TrackTopoMultiSlope(int32_t h, int32_t v, float x, float y, float z, int16_t stage);
// The host's evaluation with the pad tool constrained as the straight-edge
// tool; gSnapping is set only while the evaluation (and its object snap) runs.
void TerravelEvaluatePoint(POINT point, float* x, float* y, float* z, uint8_t snap, const ClickInfo* hit,
                           uint8_t unzoom);
// In the plan only the slope tools are kept inside the plot: the contour
// lines may be drawn beyond it.
void TerravelConstrainPoint(float baseX, float baseY, float baseZ, float* x, float* y, float* z);
// The "ResetTools" preference: off, the current tool stays chosen where the
// shared code returns to the standard tool, except for the plan view's right
// press and double click (gPressResetsTool).
extern uint8_t gResetStdTool;
void TerravelResetStandardTool(bool force);

// The undo names of the tool's own drawing tools.
std::optional<std::string_view> TerravelUndoNameAfterTracking(int16_t code, bool hit, bool filletMade);
