#pragma once
// The door/window tool's content panel shows one library: the custom doors
// in the door build, the custom windows in the window build. The other
// pages' trees are never built.

#include "shell/inspectors/content_palette_controller.h"

// ContentPanelPagesFor: the build's one page, opened on it.
ContentPanelPages ComponentToolContentPanelPages();

// Installs the tree builders of the build's panel: its own library's, and
// none for every other page.
void InstallComponentToolContentTrees();
