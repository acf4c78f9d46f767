#pragma once
// Versions of shared functions that several tool programs install, each in
// its own Install<Program>Replacements (tools/<program>/replacements.cpp).

#include "engine/model/support_folders.h"

#include <cstdint>

// The overlay without fill colours or draw method 2
// (DynamicDrawEngineKeepsFillColors): the fireplace, cabinet, model template,
// export and import tools.
bool DynamicDrawEngineWithoutFillColors();

// No growth of a standard text's rectangle at the bottom
// (StandardTextBottomGrowth): the fireplace, cabinet and model template tools.
int32_t StandardTextWithoutBottomGrowth();

// The tools folder of a tool build (LocalDomainAuxletPath): the maker's
// folder's "Plugins" in the machine-wide support root, with no version
// folder between them: every tool program.
OptionalPath ToolLocalDomainAuxletPath();
