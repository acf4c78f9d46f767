#pragma once
// Switches of the 3D view that the model sets and the renderer reads; shared by
// every open document.

#include <cstdint>

// The 3D view must redraw; 1 at start-up. Whoever changes what the view shows
// sets it, the view's next draw clears it.
extern uint8_t gRefreshRender;

// Wire-frame display with textures; saved views keep a copy of it.
extern uint8_t gTexturedWire;

// A rebuild was asked for while the 3D view was hidden: the whole scene is
// rebuilt when the view is next shown. 1 at start-up, so the first showing
// builds the scene.
extern uint8_t gRenderOnShow;

// Build the next single object's surfaces even while the 3D view is hidden;
// the plan view sets it around placing a plant from the content library.
extern uint8_t gForceRenderObjectNow;

// Surfaces were appended since the last final-quality pass: while set, those
// passes do not poll for Escape. The passes clear it when they finish.
extern uint8_t gDisableRenderInterrupt;

// The scene is out of date for the next render.
extern uint8_t gRenderDirty;

// Rendering in the background; never switched on in this program, so readers
// always take the foreground path.
extern uint8_t gEnableBackgroundRendering;

// The shadow render draws the plants in colour on a pass of its own: the
// ground then writes depth only, and no earth block is drawn.
extern uint8_t gRenderPlantsInColor;

// The program's 3D feature mask; the application sets it at start-up.
extern int32_t gLiveViewOptions;
