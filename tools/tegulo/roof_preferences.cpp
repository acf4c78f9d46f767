/*
 * Supplies the default values of the roof options and copies the effective ones into gRWWizOpts.
 * Registration has to come before loading if the defaults are to count, because loading replaces a
 * field only when the lookup of its key gives a valid value.
 */
#include "tools/tegulo/roof_preferences.h"

#ifdef DOMISTO_TOOL_FRAME
#include "shell/core/preferences.h"
#include "tools/tegulo/roof/roof_generation.h"

#include <type_traits>

void RegisterTeguloPreferenceDefaults()
{
    HostRegisterPreferenceDefaults();
    // System 3 takes the second column and every other value counts as metric. Lengths are in
    // inches in both columns: 19.685039 is 50 cm (50 / 2.54) and 94.48819 is 240 cm.
    const bool metric = DefaultMeasurementSystem() != 3;
    RegisterPreferenceDefault(ASXShowAssistantKey, true);
    RegisterPreferenceDefault(ASXIncludeSoffitKey, true);
    RegisterPreferenceDefault(ASXPitchRatioKey, metric ? 9.6 : 10.0);
    RegisterPreferenceDefault(ASXSoffitDepthKey, metric ? 19.685039 : 18.0);
    RegisterPreferenceDefault(ASXTrimPanelsKey, true);
    RegisterPreferenceDefault(ASXRemoveExistingPanelsKey, true);
    RegisterPreferenceDefault(ASXLockRoofPanelMovementKey, false);
    RegisterPreferenceDefault(ASXFlattenGablesKey, false);
    RegisterPreferenceDefault(ASXAdjustWallHeightsKey, false);
    RegisterPreferenceDefault(ASXWallHeightPolicyKey, 0);
    RegisterPreferenceDefault(ASXCustomWallHeightKey, metric ? 94.48819 : 96.0);
}

void LoadTeguloOptions()
{
    // Starting again from the built-in values means that a reload keeps nothing from an earlier
    // load.
    SetRWWizardDefaults(&gRWWizOpts);
    // A key without a stored value or default leaves the built-in value.
    auto read = [](const char* key, auto& field) {
        // The field's declared type picks the QVariant conversion, so one lambda serves every
        // option.
        const QVariant value = Preference(key);
        if (value.isValid())
            field = value.value<std::remove_reference_t<decltype(field)>>();
    };
    read(ASXPitchRatioKey, gRWWizOpts.pitchRatio);
    read(ASXIncludeSoffitKey, gRWWizOpts.includeSoffit);
    read(ASXSoffitDepthKey, gRWWizOpts.soffitDepth);
    read(ASXTrimPanelsKey, gRWWizOpts.trimPanels);
    read(ASXRemoveExistingPanelsKey, gRWWizOpts.removeExistingPanels);
    read(ASXLockRoofPanelMovementKey, gRWWizOpts.lockRoofPanelMovement);
    read(ASXFlattenGablesKey, gRWWizOpts.flattenGables);
    read(ASXAdjustWallHeightsKey, gRWWizOpts.adjustWallHeights);
    read(ASXWallHeightPolicyKey, gRWWizOpts.wallHeightPolicy);
    read(ASXCustomWallHeightKey, gRWWizOpts.customWallHeight);
}
#endif
