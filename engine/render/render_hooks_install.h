#pragma once
// The renderer's state that outlives a frame, and the hook entries it answers
// (render_hooks.h): deleting texture objects and the compiled scene in the 3D
// view's own context, and forgetting the final renderer's carried colour. The program calls InstallRenderHooks once at start-up; a
// test calls it after the hooks were reset.

#include <cstdint>

// The display list the real-time pass compiles the scene into; 0 when there
// is none.
extern uint32_t gSceneDisplayList;
// Drawing in selection mode for picking.
extern uint8_t gGLPickMode;

void InstallRenderHooks();
