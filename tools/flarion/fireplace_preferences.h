#pragma once
// The fireplace tool's preferences: the shared keys, always imperial, with
// the tool's five beside them.

#include "engine/model/records.h"

struct DocState;

inline constexpr const char* HVXShowAssistantKey = "ShowAssistantKey";
inline constexpr const char* HVXRepositionCameraKey = "RepositionCameraKey";
inline constexpr const char* HVXIncrementAmountKey = "IncrementAmountKey";
inline constexpr const char* HVXForegroundColorKey = "ForegroundColorKey";
inline constexpr const char* HVXBackgroundColorKey = "BackgroundColorKey";

// The shared defaults with the measurement system 3 whatever the locale,
// and the tool's keys (the RegisterPreferenceDefaults slot).
void FlarionRegisterPreferenceDefaults();

// A colour key as a document colour (FireplaceDocumentColor).
RGBColor FireplacePreferenceColor(const char* key);

// The tool's defaults of the document settings (the InitializeDocState
// slot): the shared ones with the colour keys' background and foreground,
// and neither a ground nor a lot texture. They last until the host's
// settings are read.
void FlarionInitializeDocState(DocState* record);
