/*
 * Lays the fireplace tool's preference defaults and document colours over the shared ones: both
 * hooks run the host's version first and then add the tool's own values.
 */
#include "tools/flarion/fireplace_preferences.h"

#ifdef DOMISTO_TOOL_FRAME
#include "engine/model/doc_state.h"
#include "shell/core/preferences.h"
#include "tools/flarion/fireplace_start_up.h"

#include <QColor>

namespace {

QColor DefaultColor(const int rgb[3]) { return QColor(rgb[0], rgb[1], rgb[2]); }

}  // namespace

void FlarionRegisterPreferenceDefaults()
{
    HostRegisterPreferenceDefaults();
    RegisterPreferenceDefault(QDVMeasurementSystemKey, 3);
    RegisterPreferenceDefault(HVXShowAssistantKey, true);
    RegisterPreferenceDefault(HVXRepositionCameraKey, true);
    RegisterPreferenceDefault(HVXIncrementAmountKey, 1.0);
    RegisterPreferenceDefault(HVXForegroundColorKey, DefaultColor(kFireplaceForegroundRGB));
    RegisterPreferenceDefault(HVXBackgroundColorKey, DefaultColor(kFireplaceBackgroundRGB));
}

RGBColor FireplacePreferenceColor(const char* key)
{
    // The channels are passed on as fractions, so a stored red of 255 becomes 1.0.
    const QColor colour = PreferenceColor(key);
    const double rgb[3] = {colour.redF(), colour.greenF(), colour.blueF()};
    return FireplaceDocumentColor(rgb);
}

void FlarionInitializeDocState(DocState* record)
{
    HostInitializeDocState(record);
    // The host's part is called even with a null record; only the tool's own writes are skipped.
    if (!record)
        return;
    record->background3DColor = FireplacePreferenceColor(HVXBackgroundColorKey);
    record->lotColor = FireplacePreferenceColor(HVXForegroundColorKey);
    record->backgroundTextureID = 0;
    record->lotTextureID = 0;
}
#endif
