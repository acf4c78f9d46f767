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
#include "shell/core/base_image_view.h"
#include "shell/core/document.h"
#include "shell/core/window_controller.h"
#include "shell/core/preferences.h"
#include "shell/core/shell_services.h"
#include "tests/shell/core/host_fixture.h"

#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QFile>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QSettings>

#include <cstdlib>
#include <sys/wait.h>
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

// Start-up removes the snapshots that a killed copy of the program left (the
// engine's tests show that a running copy's stay).
TEST_F(HostTest, StartUpRemovesTheSnapshotsOfAKilledCopy)
{
    QDVDocument* document = documents->newDocument();
    ASSERT_NE(document, nullptr);
    const pid_t killed = fork();
    if (killed == 0)
        _exit(0);
    ASSERT_GT(killed, 0);
    ASSERT_EQ(waitpid(killed, nullptr, 0), killed);
    const std::string left = *ApplicationTemporaryPath() + "/com.velmorworks.domistopro_1200_" +
                             std::to_string(getuid()) + "_4242_3." + std::to_string(killed) + ".dat";
    QFile file(QString::fromStdString(left));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_GT(CountFilesWithPrefix(UndoSnapshotPrefix(document->documentModel())), 0);

    documents.reset();
    app.reset();
    EXPECT_TRUE(QFile::exists(QString::fromStdString(left)));
    app = std::make_unique<AppController>();
    documents = std::make_unique<ScriptedDocumentController>();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(left)));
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
    // A shown palette; the inspector is not built yet and on no screen.
    app->setPanel(AppController::kSnapTools, std::make_unique<PlainWindowPanel>());
    app->panel(AppController::kSnapTools)->show();
    app->panel(AppController::kInspector)->show();
    app->panel(AppController::kPlanTools)->close();
    app->setPanelVisible(AppController::kPlanTools, false);
    // No document: disabled, and never "Hide".
    AppController::MenuItemState state = app->validateMenuItem(14002, "x");
    EXPECT_FALSE(state.enabled);
    EXPECT_EQ(state.title, "Show Snap Tools");

    ASSERT_NE(documents->newDocument(), nullptr);
    state = app->validateMenuItem(14002, "x");
    EXPECT_TRUE(state.enabled);
    EXPECT_EQ(state.title, "Hide Snap Tools");
    EXPECT_EQ(app->validateMenuItem(14004, "x").title, "Show Inspector");
    app->panel(AppController::kSnapTools)->close();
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

namespace {

// A palette with a window of its own, as the built palettes will be.
class WindowPanel : public FloatingPanel {
public:
    explicit WindowPanel(QSize size, int* named) : named_(named) { window_.resize(size); }
    bool isVisible() const override { return window_.isVisible(); }
    void show() override { window_.show(); }
    void close() override { window_.close(); }
    QWidget* window() const override { return const_cast<QWidget*>(&window_); }
    void setAutoSaveName() override { ++*named_; }

private:
    QWidget window_;
    int* named_;
};

TEST_F(HostTest, PalettesTakeTheirFirstPlacesOnceAndOnlyWithoutAStoredFrame)
{
    // The content library has a stored frame: it stays where it is.
    QSettings().setValue("NSWindow Frame ContentPanel", "1 2 3 4");
    int named = 0;
    const QSize sizes[] = {{60, 200}, {60, 90}, {400, 50}, {220, 300}, {220, 250}};
    std::vector<WindowPanel*> panels;
    for (int i = 0; i < AppController::kPanelCount; ++i) {
        auto panel = std::make_unique<WindowPanel>(sizes[i], &named);
        panels.push_back(panel.get());
        app->setPanel(static_cast<AppController::Panel>(i), std::move(panel));
    }
    panels[AppController::kContentLibrary]->window()->move(33, 44);
    app->setInitialWindowPositionsAndAutoSaveNames();
    EXPECT_EQ(named, 5);

    const QRect v = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(panels[AppController::kPlanTools]->window()->pos(), QPoint(v.x() + 60 + 10, v.y()));
    EXPECT_EQ(panels[AppController::kEditTools]->window()->pos(), QPoint(v.x() + 5, v.y() + 50 + 5));
    EXPECT_EQ(panels[AppController::kSnapTools]->window()->pos(), QPoint(v.x() + 5, v.y() + 200 + 50 + 10));
    EXPECT_EQ(panels[AppController::kInspector]->window()->pos(), QPoint(v.right() + 1 - 220 - 5, v.y() + 5));
    EXPECT_EQ(panels[AppController::kContentLibrary]->window()->pos(), QPoint(33, 44));

    // Never again in the run.
    panels[AppController::kEditTools]->window()->move(300, 300);
    app->setInitialWindowPositionsAndAutoSaveNames();
    EXPECT_EQ(panels[AppController::kEditTools]->window()->pos(), QPoint(300, 300));
    EXPECT_EQ(named, 5);
}

TEST_F(HostTest, PalettePlacesWaitForAllFiveWindows)
{
    int named = 0;
    app->setPanel(AppController::kEditTools, std::make_unique<WindowPanel>(QSize(60, 200), &named));
    app->restoreAllVisiblePanels();  // the others are stand-ins: nothing placed, never tried again
    EXPECT_EQ(named, 0);
    for (int i = 1; i < AppController::kPanelCount; ++i)
        app->setPanel(static_cast<AppController::Panel>(i), std::make_unique<WindowPanel>(QSize(60, 60), &named));
    app->setInitialWindowPositionsAndAutoSaveNames();
    EXPECT_EQ(named, 0);
}

TEST_F(HostTest, TheZoomCursorIsMadeOnceWithItsHotSpot)
{
    const QCursor& cursor = app->zoomCursor();
    EXPECT_EQ(&cursor, &app->zoomCursor());
    EXPECT_EQ(cursor.hotSpot(), QPoint(11, 9));
    EXPECT_FALSE(cursor.pixmap().isNull());
}

TEST(BaseImageViewTest, TheImageFillsTheViewOnWhite)
{
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(QColor(0, 0, 255));
    BaseImageView view(QRect(0, 0, 40, 30), image);
    EXPECT_EQ(view.size(), QSize(40, 30));
    QImage drawn(40, 30, QImage::Format_ARGB32);
    drawn.fill(Qt::black);
    QPainter painter(&drawn);
    view.drawRect(&painter, view.rect());
    painter.end();
    EXPECT_EQ(drawn.pixelColor(0, 0), QColor(0, 0, 255));
    EXPECT_EQ(drawn.pixelColor(39, 29), QColor(0, 0, 255));

    // Without an image only the white.
    view.setViewImage(QImage());
    drawn.fill(Qt::black);
    QPainter again(&drawn);
    view.drawRect(&again, QRect(0, 0, 10, 10));
    again.end();
    EXPECT_EQ(drawn.pixelColor(5, 5), QColor(Qt::white));
    EXPECT_EQ(drawn.pixelColor(20, 20), QColor(Qt::black));
}

}  // namespace
