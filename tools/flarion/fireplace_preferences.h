#pragma once
// The fireplace tool's preferences: the shared keys, always imperial, with
// the tool's five beside them.

inline constexpr const char* HVXShowAssistantKey = "ShowAssistantKey";
inline constexpr const char* HVXRepositionCameraKey = "RepositionCameraKey";
inline constexpr const char* HVXIncrementAmountKey = "IncrementAmountKey";
inline constexpr const char* HVXForegroundColorKey = "ForegroundColorKey";
inline constexpr const char* HVXBackgroundColorKey = "BackgroundColorKey";

// The shared defaults with the measurement system 3 whatever the locale,
// and the tool's keys (the RegisterPreferenceDefaults slot).
void FlarionRegisterPreferenceDefaults();

// A colour key's components (0 to 1).
void FireplacePreferenceRGB(const char* key, double rgb[3]);
