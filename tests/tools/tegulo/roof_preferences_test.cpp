/*
 * Writes preferences through QSettings into a temporary folder and checks that loading puts them
 * over the built-in defaults in the global gRWWizOpts. The fixture sets the settings path and the
 * organization and application names before a QSettings object is built, because a
 * default-constructed one picks its file from them. The test is compiled only when
 * DOMISTO_TOOL_FRAME is defined.
 */
#include "tools/tegulo/roof_preferences.h"

#ifdef DOMISTO_TOOL_FRAME
#include "engine/model/doc_state.h"
#include "tests/support/engine_fixture.h"
#include "tools/tegulo/roof/roof_generation.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class TeguloPreferencesTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
        QCoreApplication::setOrganizationName("Velmor Works");
        QCoreApplication::setApplicationName("Tegulo");
        NewDocument();
        CurrentDocState()->unitSystem = 3;
    }
    QTemporaryDir folder;
};

TEST_F(TeguloPreferencesTest, StoredValuesOverTheDefaultsAndTheRegionElevationStaysBuiltIn)
{
    RegisterTeguloPreferenceDefaults();
    LoadTeguloOptions();
    EXPECT_TRUE(gRWWizOpts.removeExistingPanels);
    EXPECT_FALSE(gRWWizOpts.flattenGables);
    {
        // The scope ends the QSettings object, which writes out its pending values, before the
        // next load.
        QSettings settings;
        settings.setValue(ASXPitchRatioKey, 7.5);
        settings.setValue(ASXFlattenGablesKey, true);
        settings.setValue(ASXWallHeightPolicyKey, 2);
    }
    // A value other than 96, so the check below passes only if the load itself resets the field.
    gRWWizOpts.soffitElevation = 5.0f;
    LoadTeguloOptions();
    EXPECT_FLOAT_EQ(gRWWizOpts.pitchRatio, 7.5f);
    EXPECT_TRUE(gRWWizOpts.flattenGables);
    EXPECT_EQ(gRWWizOpts.wallHeightPolicy, 2);
    EXPECT_FLOAT_EQ(gRWWizOpts.soffitElevation, 96.0f);  // not a preference
}

}  // namespace
#endif
