#pragma once
// The terrain tool's edit trackers: every move, resize and rotate ends with
// the terrain brought up to date (UpdateTopo), a plan drag may carry terrain
// objects past the plot's edge, and the shape tools 7651 to 7655 turn the
// rectangle, oval, arc, circular sector or multigon they draw into a contour
// line at the working elevation, edited point by point.
//
// Slots filled (engine/tracking/slots.h):
//   TrackTranslate  <- TerravelTrackTranslate
//   TrackScale      <- TerravelTrackScale
//   TrackRotate     <- TerravelTrackRotate

#include <cstdint>
#include <optional>

struct Objex;

inline constexpr int16_t kRectangleTopoTool = 7651;
inline constexpr int16_t kOvalTopoTool = 7652;
inline constexpr int16_t kArcTopoTool = 7653;
inline constexpr int16_t kCircularArcTopoTool = 7654;
inline constexpr int16_t kMultigonTopoTool = 7655;

void TerravelTrackTranslate(float x, float y, float z, int16_t stage);
void TerravelTrackScale(float x, float y, int16_t stage);
void TerravelTrackRotate(float x, float y, float z, int16_t stage);

// The host's 2D tool whose tracker and constraints a shape topography tool
// uses; none for the other tools. The circular-arc one is an ordinary tool
// (its sector keeps its centre point and it is constrained as such).
std::optional<int16_t> ShapeToolOfTopoTool(int16_t tool);
// The shape trackers under the tools 7651 to 7655: the shape made at the
// release becomes a contour line (answered), else null.
Objex* TrackTopoShape(int32_t h, int32_t v, float x, float y, float z, int16_t stage);
