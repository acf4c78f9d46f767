#pragma once
// Fills the hook entries that the 3D construction answers (render_hooks.h):
// object deletion reaches the scene list through them, and the palette code
// reads the scene's textures. The program calls it once at start-up, before
// the first document; a test calls it after the hooks were reset.

void InstallConstruct3DHooks();
