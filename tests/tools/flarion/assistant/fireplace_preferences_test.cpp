// The fireplace tool's preferences: the tool's five keys beside the shared
// ones, the measurement system imperial whatever the locale, and the
// document defaults drawn from the colour keys.

#include "engine/model/doc_state.h"
#include "shell/core/preferences.h"
#include "tests/shell/core/host_fixture.h"
#include "tools/flarion/fireplace_preferences.h"

#include <QColor>
#include <QLocale>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

class FlarionPreferencesTest : public HostTest {
protected:
    void TearDown() override
    {
        QLocale::setDefault(saved_);
        HostTest::TearDown();
    }
    QLocale saved_;
};

TEST_F(FlarionPreferencesTest, TheToolsKeysAndAnImperialSystemOnAMetricLocale)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ASSERT_EQ(DefaultMeasurementSystem(), 4);
    FlarionRegisterPreferenceDefaults();
    EXPECT_EQ(PreferenceDefault(QDVMeasurementSystemKey).toInt(), 3);
    EXPECT_EQ(PreferenceInt(QDVMeasurementSystemKey), 3);
    EXPECT_TRUE(PreferenceBool(HVXShowAssistantKey));
    EXPECT_TRUE(PreferenceBool(HVXRepositionCameraKey));
    EXPECT_DOUBLE_EQ(Preference(HVXIncrementAmountKey).toDouble(), 1.0);
    EXPECT_EQ(PreferenceColor(HVXForegroundColorKey), QColor(205, 190, 177));
    EXPECT_EQ(PreferenceColor(HVXBackgroundColorKey), QColor(166, 182, 172));
    // The shared keys keep their defaults.
    EXPECT_EQ(PreferenceDefault(QDVUndoLevelsKey), QVariant(200));
    // A stored choice wins over the default.
    QSettings().setValue(HVXShowAssistantKey, false);
    EXPECT_FALSE(PreferenceBool(HVXShowAssistantKey));
}

TEST_F(FlarionPreferencesTest, NewDocumentSettingsTakeTheColourKeysAndNoTextures)
{
    FlarionRegisterPreferenceDefaults();
    DocState settings{};
    FlarionInitializeDocState(&settings);
    EXPECT_EQ(settings.background3DColor, (RGBColor{42662, 46774, 44204}));
    EXPECT_EQ(settings.lotColor, (RGBColor{205 * 257, 190 * 257, 177 * 257}));
    EXPECT_EQ(settings.backgroundTextureID, 0);
    EXPECT_EQ(settings.lotTextureID, 0);
    // The rest is the shared defaults.
    DocState shared{};
    HostInitializeDocState(&shared);
    EXPECT_EQ(settings.unitSystem, shared.unitSystem);
    EXPECT_EQ(shared.lotTextureID, 1158);
    // A colour the user chose is taken (×255 truncated, then ×257).
    QSettings().setValue(HVXBackgroundColorKey, QColor::fromRgbF(0.5f, 0.25f, 1.0f));
    FlarionInitializeDocState(&settings);
    EXPECT_EQ(settings.background3DColor, (RGBColor{127 * 257, 63 * 257, 65535}));
    FlarionInitializeDocState(nullptr);
}

}  // namespace
