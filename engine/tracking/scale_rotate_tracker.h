#pragma once
// The resize, rotate and marquee trackers of the edit tools.
//
// TrackScale grabs the selection's 3D box (gData3DRect, recorded by the plan
// view at the press) by the side nearest the press in each axis of the active
// plane and stretches it about the opposite side; past the opposite side the
// selection is mirrored, and in the plan and front planes it never shrinks
// below the smallest extent of ResizeLimitsFor (10 units for the host's). A
// box thinner than twice its thin half (8 for the host's) in its first axis
// keeps that axis.
// Shift scales along the axis of the larger change only.
//
// TrackRotate turns the selection about the middle of its box, in steps of 5
// degrees in the plan, showing the turn from 0 to 360.
//
// TrackMarquee draws a translucent rectangle in window coordinates while the
// mouse is held and selects what lies in it at the release (Shift toggles).
//
// Each ends the press at its release by clearing gMouseCaptured.

#include "engine/model/replaceable.h"

#include <cstdint>

void HostTrackScale(float x, float y, int16_t stage);
extern Replaceable<void(float, float, int16_t)> TrackScale;

// The resize's limits in a working plane (plan units): a grabbed side within
// `thinHalf` of the box's middle holds its axis; the box never shrinks below
// `smallestExtent` (the depth-height plane has no smallest extent).
struct ResizeLimits {
    float thinHalf;
    float smallestExtent;
};
ResizeLimits HostResizeLimitsFor(int16_t plane);
// A tool drawing small parts resizes them finer.
extern Replaceable<ResizeLimits(int16_t)> ResizeLimitsFor;
void HostTrackRotate(float x, float y, float z, int16_t stage);
extern Replaceable<void(float, float, float, int16_t)> TrackRotate;
void TrackMarquee(int32_t h, int32_t v, float x, float y, float z, int16_t stage);

// The marquee's colours (red, green, blue, alpha): the outline and the fill.
inline constexpr float kMarqueeStroke[4] = {0.39215687f, 0.6f, 1.0f, 1.0f};
inline constexpr float kMarqueeFill[4] = {0.39215687f, 0.6f, 1.0f, 0.2f};
