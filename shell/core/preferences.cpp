/*
 * Answers preference reads from the stored settings first and from an in-memory table of defaults
 * second. The typed readers all go through Preference, so they share that order.
 * RegisterPreferenceDefaults has to run before the first read: until then a key that was never
 * stored comes back invalid, which reads as false, 0 or black.
 */
#include "shell/core/preferences.h"

#include <QHash>
#include <QLocale>
#include <QSettings>
#include <QString>

namespace {

// Built on first use, so a default can be registered even while other static objects are still
// being initialised.
QHash<QString, QVariant>& Defaults()
{
    static QHash<QString, QVariant> defaults;
    return defaults;
}

// Each component is the float nearest to n/255, as the colour was archived.
QColor ColorFrom255(int red, int green, int blue)
{
    QColor color;
    color.setRgbF(static_cast<float>(red) / 255.0f, static_cast<float>(green) / 255.0f,
                  static_cast<float>(blue) / 255.0f, 1.0f);
    return color;
}

}  // namespace

int16_t DefaultMeasurementSystem()
{
    // The test is for the US system alone, so a locale with UK imperial units gets 4 as well.
    return QLocale().measurementSystem() == QLocale::ImperialUSSystem ? 3 : 4;
}

// Initialised at compile time, so it already holds the host's function when static initialisers
// run.
constinit Replaceable<void()> RegisterPreferenceDefaults(&HostRegisterPreferenceDefaults);

void RegisterPreferenceDefault(const char* key, const QVariant& value)
{
    // insert replaces an earlier entry. A tool must therefore register its differences after the
    // host's defaults, or the host's values overwrite them.
    Defaults().insert(QString::fromLatin1(key), value);
}

void HostRegisterPreferenceDefaults()
{
    QHash<QString, QVariant>& d = Defaults();
    d.insert(QDVUndoEnabledKey, true);
    d.insert(QDVUndoLevelsKey, 200);
    d.insert(QDVShowPlanToolsKey, true);
    d.insert(QDVShowSnapToolsKey, true);
    d.insert(QDVShowGeneralToolsKey, true);
    d.insert(QDVShowContentPanelKey, true);
    d.insert(QDVShowInspectorPanelKey, true);
    // The locale is asked at registration; a later change of locale does not alter this entry.
    d.insert(QDVMeasurementSystemKey, static_cast<int>(DefaultMeasurementSystem()));
    d.insert(QDVAngleReadoutKey, 2);
    d.insert(QDVImperialReadoutKey, 112);
    d.insert(QDVMetricReadoutKey, 1);
    d.insert(QDVForcePlanDefaultsKey, false);
    d.insert(QDVMaxSearchResultsKey, 100);
    d.insert(QDVPreviewSizeKey, 2);

    d.insert(QDVFoundationPlanColorKey, ColorFrom255(192, 0, 0));
    d.insert(QDVFloorPlanColorKey, ColorFrom255(0, 64, 136));
    d.insert(QDVElectricalPlanColorKey, ColorFrom255(255, 128, 0));
    d.insert(QDVPlumbingPlanColorKey, ColorFrom255(0, 192, 192));
    d.insert(QDVRoofingPlanColorKey, ColorFrom255(0, 0, 192));
    d.insert(QDVHVACPlanColorKey, ColorFrom255(192, 0, 192));
    d.insert(QDVDeckPlanColorKey, ColorFrom255(192, 124, 32));
    d.insert(QDVLandscapePlanColorKey, ColorFrom255(0, 192, 0));
    d.insert(QDVDetailPlanColorKey, ColorFrom255(0, 64, 136));
    d.insert(QDVPlanBackgroundColorKey, ColorFrom255(248, 248, 255));
    d.insert(QDVInactiveFloorColorKey, ColorFrom255(208, 232, 255));
    d.insert(QDVInteriorFillColorKey, ColorFrom255(242, 242, 255));
    d.insert(QDVTopographyLinesColorKey, ColorFrom255(193, 221, 193));
    d.insert(QDVClearViewColorKey, ColorFrom255(0, 64, 136));
    d.insert(QDVWireFrameColorKey, ColorFrom255(0, 0, 0));
    d.insert(QDVGridColorKey, ColorFrom255(168, 176, 200));
}

// Ignores what the user stored, which is what resetting the colours needs.
QVariant PreferenceDefault(const char* key) { return Defaults().value(QString::fromLatin1(key)); }

QVariant Preference(const char* key)
{
    const QString name = QString::fromLatin1(key);
    QSettings settings;
    const QVariant stored = settings.value(name);
    // Validity tells an absent key from a stored one, so a stored false or 0 still wins over a
    // default of true or 200.
    return stored.isValid() ? stored : Defaults().value(name);
}

bool PreferenceBool(const char* key) { return Preference(key).toBool(); }

int PreferenceInt(const char* key) { return Preference(key).toInt(); }

QColor PreferenceColor(const char* key)
{
    // A stored string can also convert: "#00c000" gives green, while a word that names no colour
    // converts to an invalid QColor and falls through to black.
    const QVariant value = Preference(key);
    if (value.canConvert<QColor>()) {
        const QColor color = value.value<QColor>();
        if (color.isValid())
            return color;
    }
    return QColor(Qt::black);
}
