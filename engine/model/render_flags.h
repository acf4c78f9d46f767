#pragma once
// Switches of the 3D view that the model sets and the renderer reads; shared by
// every open document.

#include <cstdint>

// The 3D view must redraw; 1 at start-up. Whoever changes what the view shows
// sets it, the view's next draw clears it.
extern uint8_t gRefreshRender;

// Wire-frame display with textures; saved views keep a copy of it.
extern uint8_t gTexturedWire;
