#pragma once
// The preference keys the content library reads itself. The core registers
// their defaults with the others (shell/core/preferences.h).

// The preview grid's cell side: 0 48, 1 64, 2 70, 3 96, 4 128 points.
inline constexpr const char* QDVPreviewSizeKey = "PreviewSizeKey";
