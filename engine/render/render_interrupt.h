#pragma once
// Stopping a long render with the Escape key. A final frame, its
// anti-aliasing passes and the shadow render ask between pieces of work
// whether the user pressed Escape in the 3D view's window; the answer stays
// until the next frame clears it, so every later step of the interrupted
// frame stops too.

#include <cstdint>

// The kind of frame being made, set by the frame code: anti-aliased passes,
// the shadow map's anti-aliased passes, a shadow map.
extern uint8_t gRenderOpenGLAntiAlias;
extern uint8_t gRenderingShadowMapAntiAlias;
extern uint8_t gRenderingShadowMap;
// The user pressed Escape: the frame is incomplete. The frame code clears it
// before a new frame; the printing code reads the second.
extern uint8_t gBreakOpenGLRender;
extern uint8_t g3DViewPrintInterrupted;

// True when the render must stop: an interruption is pending, or Escape is
// the next key of the 3D view's window (other keys taken are consumed).
bool BreakOpenRender();

// The poll of the scene passes: only while an anti-aliased frame is made and
// surfaces were not just appended (gDisableRenderInterrupt), the window is
// asked once every 300 plane objects visited. True when Escape stopped it.
bool PollEscapeEveryFewObjects();
// Restarts the count (at the start of each pass).
void ResetEscapePollCount();
inline constexpr int32_t kEscapePollInterval = 300;
