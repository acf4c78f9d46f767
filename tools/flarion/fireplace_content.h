#pragma once
// The fireplace tool's content panel offers two libraries, the colours and
// the materials, and opens on the materials: a fireplace takes nothing else.
// The other pages' trees are never built. Full build only.

#include "shell/inspectors/content_palette_controller.h"

// ContentPanelPagesFor: "Colors" and "Materials", opened on the materials.
ContentPanelPages FlarionContentPanelPages();

// The tree builders of the panel: the host's colour and material trees, and
// none for every other page.
void InstallFlarionContentTrees();
