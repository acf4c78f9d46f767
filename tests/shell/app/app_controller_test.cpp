// The application's delegate: preference defaults into the engine, the
// standard tool, colours into documents, palette visibility, the Window
// menu's titles and the tutorials menu.

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/readouts.h"
#include "engine/model/support_folders.h"
#include "engine/plan/line_primitives.h"
#include "shell/app/document.h"
#include "shell/app/window_controller.h"
#include "shell/app/preferences.h"
#include "shell/app/shell_services.h"
#include "tests/shell/app/host_fixture.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QSettings>

#include <cstdlib>
#include <unistd.h>

namespace {

TEST_F(HostTest, TheUnitsDefaultFollowsTheLocale)
{
    struct Case {
        const char* locale;
        int units;
    };
    const Case cases[] = {{"de_DE", 4}, {"en_US", 3}, {"fr_CA", 4}, {"en_GB", 4}};
    const QLocale saved;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        QLocale::setDefault(QLocale(c.locale));
        RegisterPreferenceDefaults();
        EXPECT_EQ(PreferenceInt(QDVMeasurementSystemKey), c.units);
        app->loadNewPlanReadoutState();
        EXPECT_EQ(gDefaultToImperial, c.units == 3);
    }
    // A stored choice wins over the locale.
    QSettings().setValue(QDVMeasurementSystemKey, 3);
    EXPECT_EQ(PreferenceInt(QDVMeasurementSystemKey), 3);
    QLocale::setDefault(saved);
    RegisterPreferenceDefaults();
}

TEST_F(HostTest, StartUpSetsTheEngineFromThePreferences)
{
    app.reset();
    QSettings settings;
    settings.setValue(QDVUndoEnabledKey, false);
    settings.setValue(QDVUndoLevelsKey, 12);
    settings.setValue(QDVAngleReadoutKey, 3);
    settings.setValue(QDVImperialReadoutKey, 0x20);
    settings.setValue(QDVMetricReadoutKey, 4);
    settings.setValue(QDVForcePlanDefaultsKey, true);
    app = std::make_unique<AppController>();
    EXPECT_EQ(gUndoActive, 0);
    EXPECT_EQ(gUndoLevels, 12);
    EXPECT_EQ(gAngleReadoutFormat, 3);
    EXPECT_EQ(gImperialReadoutFormat, 0x20);
    EXPECT_EQ(gMetricReadoutFormat, 4);
    EXPECT_TRUE(gForceNewPlanDefaults);
    EXPECT_EQ(gToolsetOptions, 6911);
    EXPECT_NE(gAcclLineBuffer, nullptr);
    EXPECT_EQ(gAcclLinePointCap, 1000);
    EXPECT_EQ(gDecimalSeparator, QLocale().decimalPoint().toStdString());
    EXPECT_EQ(app->sessionID(), static_cast<long>(getuid()));
    app.reset();
    EXPECT_EQ(gAcclLineBuffer, nullptr);
    app = std::make_unique<AppController>();
}

TEST_F(HostTest, TheStandardToolStaysOnlyForToolsKeptAfterUse)
{
    struct Case {
        int16_t tool;
        bool force;
        int16_t after;
    };
    const Case cases[] = {{7064, false, 7064}, {7054, false, 200}, {7064, true, 200}, {203, false, 203}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        gCurTool = c.tool;
        ResetStandardTool(c.force);  // the engine's way in, through the shell's services
        EXPECT_EQ(gCurTool, c.after);
    }
}

TEST_F(HostTest, ColourPreferencesGoIntoTheDocument)
{
    DocumentModel* model = NewDocument();
    ASSERT_NE(model, nullptr);
    app->loadColorsForDocument(model);
    const DocState& s = *model->itsDocState;
    EXPECT_EQ(s.deckPlanColor.red, 49344);
    EXPECT_EQ(s.deckPlanColor.green, 31868);
    EXPECT_EQ(s.deckPlanColor.blue, 8224);
    EXPECT_EQ(s.planBackgroundColor.blue, 65535);
    EXPECT_EQ(s.gridColor.red, 168 * 257);

    // Every default colour arrives whole.
    const struct {
        const char* key;
        const RGBColor* field;
    } colours[] = {{QDVFoundationPlanColorKey, &s.foundationPlanColor}, {QDVFloorPlanColorKey, &s.floorPlanColor},
                   {QDVElectricalPlanColorKey, &s.electricalPlanColor}, {QDVPlumbingPlanColorKey, &s.plumbingPlanColor},
                   {QDVRoofingPlanColorKey, &s.roofingPlanColor},    {QDVHVACPlanColorKey, &s.hvacPlanColor},
                   {QDVLandscapePlanColorKey, &s.landscapePlanColor}, {QDVDetailPlanColorKey, &s.detailPlanColor},
                   {QDVInactiveFloorColorKey, &s.inactiveFloorColor}, {QDVInteriorFillColorKey, &s.interiorFillColor},
                   {QDVTopographyLinesColorKey, &s.topographyLinesColor}, {QDVClearViewColorKey, &s.clearViewColor},
                   {QDVWireFrameColorKey, &s.wireFrameColor}};
    for (const auto& colour : colours) {
        SCOPED_TRACE(colour.key);
        const QColor expected = PreferenceDefault(colour.key).value<QColor>();
        EXPECT_EQ(colour.field->red, expected.red() * 257);
        EXPECT_EQ(colour.field->green, expected.green() * 257);
        EXPECT_EQ(colour.field->blue, expected.blue() * 257);
    }

    // The user's colour wins; nothing without settings.
    QSettings().setValue(QDVDeckPlanColorKey, QColor(10, 20, 30));
    app->loadColorsForDocument(model);
    EXPECT_EQ(s.deckPlanColor.red, 10 * 257);
    DocumentModel bare{};
    app->loadColorsForDocument(&bare);
    app->loadColorsForDocument(nullptr);
}

TEST_F(HostTest, HiddenPalettesComeBackAsTheyWere)
{
    for (int i = 0; i < AppController::kPanelCount; ++i) {
        const auto which = static_cast<AppController::Panel>(i);
        app->panel(which)->close();
        app->setPanelVisible(which, false);
    }
    app->panel(AppController::kSnapTools)->show();
    app->setPanelVisible(AppController::kSnapTools, true);
    app->panel(AppController::kInspector)->show();
    app->setPanelVisible(AppController::kInspector, true);

    app->closeVisiblePanelsAndSaveState();
    for (int i = 0; i < AppController::kPanelCount; ++i)
        EXPECT_FALSE(app->panel(static_cast<AppController::Panel>(i))->isVisible());

    app->restoreAllVisiblePanels();
    for (int i = 0; i < AppController::kPanelCount; ++i) {
        const auto which = static_cast<AppController::Panel>(i);
        EXPECT_EQ(app->panel(which)->isVisible(), which == AppController::kSnapTools || which == AppController::kInspector)
            << i;
    }

    // A palette the user closed stays closed across a hide and restore.
    app->panel(AppController::kSnapTools)->close();
    app->setPanelVisible(AppController::kSnapTools, false);
    app->closeVisiblePanelsAndSaveState();
    app->restoreAllVisiblePanels();
    EXPECT_FALSE(app->panel(AppController::kSnapTools)->isVisible());
    EXPECT_TRUE(app->panel(AppController::kInspector)->isVisible());
}

TEST_F(HostTest, PaletteItemsReadShowOrHide)
{
    app->panel(AppController::kInspector)->show();
    app->panel(AppController::kPlanTools)->close();
    app->setPanelVisible(AppController::kPlanTools, false);
    // No document: disabled, and never "Hide".
    AppController::MenuItemState state = app->validateMenuItem(14004, "x");
    EXPECT_FALSE(state.enabled);
    EXPECT_EQ(state.title, "Show Inspector");

    ASSERT_NE(documents->newDocument(), nullptr);
    state = app->validateMenuItem(14004, "x");
    EXPECT_TRUE(state.enabled);
    EXPECT_EQ(state.title, "Hide Inspector");
    EXPECT_EQ(app->validateMenuItem(14003, "x").title, "Show Plan Tools");
    EXPECT_EQ(app->validateMenuItem(14000, "x").title, "Show LiveView");
    // Other items keep their title.
    EXPECT_EQ(app->validateMenuItem(5000, "Other").title, "Other");
}

class TutorialMenuTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        savedRoot_ = qgetenv(kSupportRootVariable);
        qputenv(kSupportRootVariable, scratchPath("support").toLocal8Bit());
        folder_ = QFile::decodeName(ApplicationTutorialPath()->c_str());
    }
    void TearDown() override
    {
        if (savedRoot_.isNull())
            qunsetenv(kSupportRootVariable);
        else
            qputenv(kSupportRootVariable, savedRoot_);
        HostTest::TearDown();
    }
    void WriteIni(const QByteArray& text)
    {
        ASSERT_TRUE(QDir().mkpath(folder_));
        QFile file(QDir(folder_).filePath(kTutorialMenuFile));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    static QMenu* Tutorials(QMenu& help)
    {
        for (QAction* action : help.actions()) {
            if (action->menu() && action->text() == "Tutorials")
                return action->menu();
        }
        return nullptr;
    }

    QString folder_;

private:
    QByteArray savedRoot_;
};

TEST_F(TutorialMenuTest, TheMenuListsTheTutorialsOfTheIniFile)
{
    QMenu none;
    app->buildHelpMenu(&none);
    EXPECT_EQ(Tutorials(none), nullptr);

    WriteIni("[Tutorials]\nTutorialsCount=0\n");
    QMenu empty;
    app->buildHelpMenu(&empty);
    ASSERT_NE(Tutorials(empty), nullptr);
    EXPECT_TRUE(Tutorials(empty)->actions().isEmpty());

    WriteIni("[Tutorials]\nTutorialsCount=2\n1TutMenuString=Walls\n2TutMenuString=Roofs\n");
    QMenu help;
    app->buildHelpMenu(&help);
    QMenu* tutorials = Tutorials(help);
    ASSERT_NE(tutorials, nullptr);
    ASSERT_EQ(tutorials->actions().size(), 2);
    EXPECT_EQ(tutorials->actions()[1]->text(), "Roofs");
    QMenu* roofs = tutorials->actions()[1]->menu();
    ASSERT_NE(roofs, nullptr);
    ASSERT_EQ(roofs->actions().size(), 3);
    EXPECT_EQ(roofs->actions()[0]->text(), "Video Tutorial");
    EXPECT_EQ(roofs->actions()[1]->text(), "Step-by-Step Tutorial");
    EXPECT_EQ(roofs->actions()[2]->text(), "Tutorial Drawing");
}

TEST_F(TutorialMenuTest, OnlyFilesInsideTheTutorialFolderAreOpened)
{
    WriteIni("[Tutorials]\nTutorialsCount=5\n1TutVideoFileName=Walls/walls.mp4\n"
             "2TutVideoFileName=/etc/passwd\n3TutVideoFileName=../../secret.pdf\n"
             "4TutVideoFileName=Walls/../../x.pdf\n5TutVideoFileName=\n");
    EXPECT_EQ(AppController::tutorialFile(1, "%ldTutVideoFileName"), QDir(folder_).filePath("Walls/walls.mp4"));
    for (int tag = 2; tag <= 6; ++tag)
        EXPECT_TRUE(AppController::tutorialFile(tag, "%ldTutVideoFileName").isEmpty()) << tag;
}

}  // namespace

namespace {

TEST_F(HostTest, TheShellAnswersTheServicesItBuilds)
{
    InstallShellServices();
    EXPECT_NE(gShellServices.Alert, kRecordingShellServices.Alert);
    EXPECT_NE(gShellServices.DocumentChanged, kRecordingShellServices.DocumentChanged);
    EXPECT_NE(gShellServices.LoadTraceImage, kRecordingShellServices.LoadTraceImage);
    EXPECT_NE(gShellServices.SelectStandardTool, kRecordingShellServices.SelectStandardTool);
    EXPECT_NE(gShellServices.ViewTop, kRecordingShellServices.ViewTop);
    EXPECT_NE(gShellServices.AuxletPluginIDs, kRecordingShellServices.AuxletPluginIDs);
    EXPECT_TRUE(gShellServices.AuxletPluginIDs().empty());

    shell.Clear();
    gCurTool = 7054;
    ResetStandardTool(false);
    gShellServices.DocumentChanged();  // no document: nothing to mark
    EXPECT_EQ(shell.CountCalls("SelectStandardTool"), 0);
    EXPECT_EQ(shell.CountCalls("DocumentChanged"), 0);
    EXPECT_EQ(gCurTool, 200);
}

}  // namespace

namespace {

TEST_F(HostTest, MinimisingTheOnlyDocumentWindowHidesThePalettesUntilItComesBack)
{
    QDVDocument* document = documents->newDocument();
    ASSERT_NE(document, nullptr);
    for (int i = 0; i < AppController::kPanelCount; ++i) {
        const auto which = static_cast<AppController::Panel>(i);
        const bool shown = which == AppController::kEditTools || which == AppController::kContentLibrary;
        shown ? app->panel(which)->show() : app->panel(which)->close();
        app->setPanelVisible(which, shown);
    }
    QWidget* window = document->windowController()->window();
    window->setWindowState(Qt::WindowMinimized);
    for (int i = 0; i < AppController::kPanelCount; ++i)
        EXPECT_FALSE(app->panel(static_cast<AppController::Panel>(i))->isVisible()) << i;
    window->setWindowState(Qt::WindowNoState);
    for (int i = 0; i < AppController::kPanelCount; ++i) {
        const auto which = static_cast<AppController::Panel>(i);
        EXPECT_EQ(app->panel(which)->isVisible(),
                  which == AppController::kEditTools || which == AppController::kContentLibrary)
            << i;
    }
}

}  // namespace
