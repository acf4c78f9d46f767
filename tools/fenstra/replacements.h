#pragma once
// The window build of the door and window component tool (Fenstra). It
// installs every version the door build shares (InstallComponentToolReplacements,
// tools/portano/replacements.h) and then its own.

#include <cstdint>

// ---- the window build (Fenstra) ----
// Its tool identifier, and the bundle identifier that names its exchange
// folder (its ".QEG" descriptor carries both).
inline constexpr int32_t kFenstraAuxletID = 120;
inline constexpr const char* kFenstraBundleIdentifier = "com.velmorworks.fenstra";

// Fills the component tool's shared slots and the window build's own.
void InstallFenstraReplacements();
