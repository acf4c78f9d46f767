#pragma once
// Fills the hook entries that the 3D construction answers (render_hooks.h,
// and the wall, roof, ceiling, staircase, railing, fence and edging rebuilds
// of construction_hooks.h): the model's "object changed in 3D" and whole
// rebuilds reach the scene build through them, object deletion the scene list,
// and the palette code reads the scene's textures. The program calls it once at start-up, before
// the first document; a test calls it after the hooks were reset.

void InstallConstruct3DHooks();
