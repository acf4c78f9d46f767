#pragma once
// The user's preferences: their keys, the defaults registered for them, and
// reading them. A value the user stored always wins over its default; the
// defaults themselves are never written to the preference file.
//
// The key constants are shared with the add-on tools, which read the same
// preferences.

#include "shell/library/library_preferences.h"

#include "engine/model/replaceable.h"

#include <QColor>
#include <QVariant>

#include <cstdint>

inline constexpr const char* QDVUndoEnabledKey = "UndoEnabled";
inline constexpr const char* QDVUndoLevelsKey = "UndoLevels";
inline constexpr const char* QDVShowPlanToolsKey = "ShowPlanTools";
inline constexpr const char* QDVShowSnapToolsKey = "ShowSnapTools";
inline constexpr const char* QDVShowGeneralToolsKey = "ShowGeneralTools";
inline constexpr const char* QDVShowContentPanelKey = "ShowContentPanel";
inline constexpr const char* QDVShowInspectorPanelKey = "ShowInspectorPanel";
inline constexpr const char* QDVMeasurementSystemKey = "UseImperialSystemKey";
inline constexpr const char* QDVAngleReadoutKey = "AngleReadoutKey";
inline constexpr const char* QDVImperialReadoutKey = "ImperialReadoutKey";
inline constexpr const char* QDVMetricReadoutKey = "MetricReadoutKey";
inline constexpr const char* QDVForcePlanDefaultsKey = "ForcePlanDefaultsKey";
inline constexpr const char* QDVMaxSearchResultsKey = "MaxSearchResults";

inline constexpr const char* QDVFoundationPlanColorKey = "FoundationPlanColor";
inline constexpr const char* QDVFloorPlanColorKey = "FloorPlanColor";
inline constexpr const char* QDVElectricalPlanColorKey = "ElectricalPlanColor";
inline constexpr const char* QDVPlumbingPlanColorKey = "PlumbingPlanColor";
inline constexpr const char* QDVRoofingPlanColorKey = "RoofingPlanColor";
inline constexpr const char* QDVHVACPlanColorKey = "HVACPlanColor";
inline constexpr const char* QDVDeckPlanColorKey = "DeckPlanColor";
inline constexpr const char* QDVLandscapePlanColorKey = "LandscapePlanColor";
inline constexpr const char* QDVDetailPlanColorKey = "DetailPlanColor";
inline constexpr const char* QDVPlanBackgroundColorKey = "PlanBackgroundColor";
inline constexpr const char* QDVInactiveFloorColorKey = "InactiveFloorColor";
inline constexpr const char* QDVInteriorFillColorKey = "InteriorFillColor";
inline constexpr const char* QDVTopographyLinesColorKey = "TopographyLinesColor";
inline constexpr const char* QDVClearViewColorKey = "ClearViewColor";
inline constexpr const char* QDVWireFrameColorKey = "WireFrameColor";
inline constexpr const char* QDVGridColorKey = "GridColor";

// Written at quit, not registered.
inline constexpr const char* QDVCategoryPanelFrameKey = "CategoryPanelFrameKey";
inline constexpr const char* QDVContentPanelFrameKey = "ContentPanelFrameKey";

// Registers the default of every key above; the units default follows the
// locale in force. A tool's version (shell/core/slots.h) registers the host's
// and then its own differences.
void HostRegisterPreferenceDefaults();
extern Replaceable<void()> RegisterPreferenceDefaults;
// Registers (or replaces) the default of one key: a tool's own options, or
// a tool's default that differs from the host's.
void RegisterPreferenceDefault(const char* key, const QVariant& value);

// The registered default of a key; invalid for a key without one.
QVariant PreferenceDefault(const char* key);
// The user's value of a key, else its registered default.
QVariant Preference(const char* key);
bool PreferenceBool(const char* key);
int PreferenceInt(const char* key);
// A colour preference; black when the stored value is not a colour.
QColor PreferenceColor(const char* key);

// 4 (metric) unless the locale measures in US units, 3 (imperial).
int16_t DefaultMeasurementSystem();
