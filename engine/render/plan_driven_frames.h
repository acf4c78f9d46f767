#pragma once
// The 3D view kept in step while the plan drives the camera: dragging the
// camera marker's arrow turns the walk-through camera, dragging its square
// moves the camera (or the fly-around target), and a zoom drag zooms the
// plan. The plan side reads the mouse; these functions do the arithmetic and
// draw the real-time frames.

#include "engine/model/replaceable.h"

#include <cstdint>
#include <optional>

// Whether the plan-driven camera loops may run: a document with settings and
// the layers "First Floor" and "Third Floor".
bool CanRunPlanCameraLoop();

// The walk-through heading that looks from the camera's plan point toward
// the mouse (view coordinates, y downward): 0 straight up, 90 straight left,
// in [0, 360).
float WalkHeadingToward(float cameraX, float cameraY, float mouseX, float mouseY);

// The first frame of a plan-driven interaction; the arrow drag first turns a
// fly-around camera into a walk-through one (asking for a final frame).
void BeginPlanDrivenFrames(bool walkThrough);
// One real-time frame of the current camera.
void DrawPlanDrivenFrame();
// Ends the interaction and asks the 3D view for a final-quality frame.
void EndPlanDrivenFrames();

// The arrow drag's step: the heading toward the mouse, the background
// following when it is animated, and a frame.
void TrackAngleStep(float cameraX, float cameraY, float mouseX, float mouseY);
// The square drag's step: the walk-through position, or the fly-around
// target, moves to the plan point (x, z), and a frame.
void TrackPositionStep(float x, float z);

// The zoom of a zoom drag after an upward move of dy view units (down is
// negative): one unit of zoom per 150, never above 3 nor below the minimum.
// No step (nullopt) when the zoom would not be above the minimum, unless the
// plan shows a perspective of a factor other than 1.
std::optional<float> HostZoomDragStep(float zoom, int32_t dy, float minimumZoom, bool perspectiveOtherThanOne);
// The component tool zooms its small drawing faster, within fixed limits.
extern Replaceable<std::optional<float>(float, int32_t, float, bool)> ZoomDragStep;
