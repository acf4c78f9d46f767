#pragma once
// The window build of the door and window component tool (Fenstra). It
// installs every version the door build shares (InstallComponentToolReplacements,
// tools/portano/replacements.h) and then its own.

// Fills the component tool's shared slots and the window build's own.
void InstallFenstraReplacements();
