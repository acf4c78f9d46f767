#pragma once
// Versions of shared functions that several tool programs install, each in
// its own Install<Program>Replacements (tools/<program>/replacements.cpp).

#include <cstdint>

// The overlay without fill colours or draw method 2
// (DynamicDrawEngineKeepsFillColors): the fireplace, cabinet, model template,
// export and import tools.
bool DynamicDrawEngineWithoutFillColors();

// No growth of a standard text's rectangle at the bottom
// (StandardTextBottomGrowth): the fireplace, cabinet and model template tools.
int32_t StandardTextWithoutBottomGrowth();
