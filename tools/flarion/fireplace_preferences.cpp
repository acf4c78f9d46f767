#include "tools/flarion/fireplace_preferences.h"

#ifdef DOMISTO_TOOL_FRAME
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

void FireplacePreferenceRGB(const char* key, double rgb[3])
{
    const QColor colour = PreferenceColor(key);
    rgb[0] = colour.redF();
    rgb[1] = colour.greenF();
    rgb[2] = colour.blueF();
}
#endif
