#pragma once
// The roof tool's preferences: the shared keys with the roof options beside
// them. The roof options read from them are the defaults of the running tool
// (gRWWizOpts); new roof states never take them.

inline constexpr const char* ASXIncludeSoffitKey = "IncludeSoffit";
inline constexpr const char* ASXPitchRatioKey = "PitchRatio";
inline constexpr const char* ASXSoffitDepthKey = "SoffitDepth";
inline constexpr const char* ASXTrimPanelsKey = "TrimPanels";
inline constexpr const char* ASXRemoveExistingPanelsKey = "RemoveExistingPanels";
inline constexpr const char* ASXLockRoofPanelMovementKey = "LockRoofPanelMovement";
inline constexpr const char* ASXFlattenGablesKey = "FlattenGables";
inline constexpr const char* ASXAdjustWallHeightsKey = "AdjustWallHeights";
inline constexpr const char* ASXWallHeightPolicyKey = "WallHeightPolicy";
inline constexpr const char* ASXCustomWallHeightKey = "CustomWallHeight";
inline constexpr const char* ASXShowAssistantKey = "ShowAssistant";

#ifdef DOMISTO_TOOL_FRAME
// The shared defaults and the roof keys; the metric column when the locale
// measures in metric units.
void RegisterTeguloPreferenceDefaults();
// gRWWizOpts from the built-in defaults, then from the preferences.
void LoadTeguloOptions();
#endif
