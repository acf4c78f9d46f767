#pragma once
// The roof tools' trackers: the style roof over a dragged rectangle (six
// styles, the tool sets the document's roof style first), the freehand roof
// panel drawn as an outline, the wall-assisted four- and three-point roof
// panels raised from a clicked wall segment, the drag of a panel's slope
// arrow, and the skylight and dormer cut-out tools.

#include "engine/model/replaceable.h"

#include <cstdint>
#include <string_view>

// (view h, view v, evaluated x, y, z, stage)
void TrackGableRoof(int32_t h, int32_t v, float x, float y, float z, int16_t stage);
void TrackRoofPanel(int32_t h, int32_t v, float x, float y, float z, int16_t stage);
// The wall-assisted panels; a tool program words the refusal of a press
// that found no wall segment in its version.
void HostTrackFourPtRoof(int32_t h, int32_t v, float x, float y, float z, int16_t stage);
extern Replaceable<void(int32_t, int32_t, float, float, float, int16_t)> TrackFourPtRoof;
void HostTrackThreePtRoof(int32_t h, int32_t v, float x, float y, float z, int16_t stage);
extern Replaceable<void(int32_t, int32_t, float, float, float, int16_t)> TrackThreePtRoof;
// Both trackers with the refusal's title and the segment as the refusal's
// text names it ("a wall segment").
void TrackWallAssistedRoof(bool fourPoint, float x, float z, int16_t stage, const char* segmentNotFoundTitle,
                           std::string_view segmentWords);
void TrackDormerCutout(int32_t h, int32_t v, float x, float y, float z, int16_t stage);
// (evaluated x, y, z, stage); both act at the release only.
void TrackSkylight(float x, float y, float z, int16_t stage);
void TrackCustomSkylight(float x, float y, float z, int16_t stage);

// The move tool's press on a slope arrow (the arrow and the point pressed in
// gClickInfo): reads the drag itself until the release and turns the panel's
// slope direction, the head towards the mouse or the tail away from it, in
// 15-degree steps unless Shift is held.
void TrackRoofSlopeDirection();

// Titles and messages of the roof tools' refusals.
inline constexpr const char* kWallSegmentNotFound = "Wall segment not found.";
inline constexpr const char* kSkylightRefusedTitle = "Unable to place skylight on the roof.";
inline constexpr const char* kSkylightRefusedMessage =
    "Please make sure the skylight fits completely on the roof section and does not overlap other skylights.";
inline constexpr const char* kRoofSectionNotFound = "Roof section not found.";
inline constexpr const char* kRoofSectionNotFoundMessage =
    "To draw a dormer cutout, click on a roof section of sufficient size and then draw the cutout.";
inline constexpr const char* kDormerRefusedTitle = "Unable to place dormer cutout on the roof.";
inline constexpr const char* kDormerRefusedMessage =
    "Please make sure the dormer cutout fits completely on the roof section.";
