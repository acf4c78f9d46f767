// The tool's sheets in this process on a document in its window: the model
// scale and the board thickness, the two print sheets with their alerts, and
// the floor items' check marks. The print panel is answered by printing to a
// PDF file of the test's own.

#include "engine/construct3d/scene_build.h"
#include "engine/construct3d/scene_list.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/groups_floors.h"
#include "engine/model/objects.h"
#include "engine/openings3d/wall_faces.h"
#include "shell/core/document.h"
#include "shell/core/event_handler.h"
#include "shell/core/window_controller.h"
#include "tests/shell/core/host_fixture.h"
#include "tests/tools/solidane/program/room_design.h"
#include "shell/core/live_view_controller.h"
#include "shell/core/live_view_sheets.h"
#include "tools/common/frame/live_view_centred_window.h"
#include "tools/solidane/model_start_up.h"
#include "tools/solidane/templates.h"
#include "tools/solidane/window/template_commands.h"
#include "tools/solidane/window/template_sheets.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QMainWindow>
#include <QComboBox>
#include <QLineEdit>
#include <QPrinter>
#include <QSettings>
#include <QSlider>
#include <QToolBar>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// Kept at file scope because the print runner is a plain function with no object to ask. SetUp
// gives it a fresh path, the runner prints to it and pdfText reads it.
QString gPdf;
// Counts how often a print got as far as the panel. A count that stands still shows that an alert
// ended the command earlier.
int gPanels = 0;

// Stands in for the user pressing Print; true is the accepting answer. The cast is unchecked and
// holds as long as the sheets hand over a QPrinter. The path stays the same within a test, so a
// later print replaces an earlier one.
bool PrintToTestPdf(QPagedPaintDevice* device, QWidget*)
{
    ++gPanels;
    auto* printer = static_cast<QPrinter*>(device);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(gPdf);
    return true;
}

// Gives each test a new document in its window, a print runner that needs no user, and known
// values in the globals the sheets use. Most tests then follow one pattern: open a sheet with its
// command, find it with openSheet, set its controls and dismiss it.
class SolidaneSheetsTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        document = documents->newDocument();
        ASSERT_NE(document, nullptr);
        controller = document->windowController();
        controller->windowDidBecomeMain();
        model = document->documentModel();
        settings = model->itsDocState;
        window = controller->window();
        gPdf = scratchPath("templates.pdf");
        gPanels = 0;
        SetPrintPanelRunner(&PrintToTestPdf);
        gShellServices.IsLiveViewVisible = &LiveViewCentredAlwaysShown;
        WallFaceMaterialsTaken.Install(&SolidaneWallFaceMaterialsTaken);
        // The counter is global, so without this a room added here would go on from an earlier
        // test's numbers and not have Template #1.
        ResetTemplateCounter();
        gMaterialThickness = 18.0f;
        gPrintHeaderAndFooter = true;
        // Cleared last, so that a flag found set later comes from what the test did and not from
        // the preparation above.
        document->setDocumentEdited(false);
    }
    void TearDown() override
    {
        // What SetUp put into globals and slots is taken out while the base class still has its
        // part standing.
        SetPrintPanelRunner(nullptr);
        gPrintHeaderAndFooter = false;
        WallFaceMaterialsTaken.Restore();
        gMaterialThickness = 18.0f;
        DeleteAllRendererObjects();
        HostTest::TearDown();
    }
    // The one-room house, numbered, with its faces.
    void addRoom()
    {
        // The closed wall has four points and so four segments, which take the template numbers 1
        // to 4. The print test relies on 5 being the first number not in use.
        Objex* wall = AddRoomWall();
        NumberTemplates(wall);
        // Replaces the 6 the wall was created with by the sheet's thickness at the document's
        // scale.
        AdjustWallMaterialThickness();
    }
    template <class Sheet>
    Sheet* openSheet() const
    {
        // Finds a sheet that is already up; it does not open one. The command that opens the sheet
        // has to be called first, and callers check the result for null before using it.
        return LastSheetOn<Sheet>(window);
    }
    static void dismiss(SheetController* sheet, int tag = SheetController::kOKTag)
    {
        // After this the sheet pointer must not be used again, since the deletion is carried out
        // before the helper returns.
        sheet->dismissSheet(tag);
        // Qt carries out deleteLater when control returns to an event loop, and the test body runs
        // none. Sending the deferred deletes by hand clears the old sheet away before the next one
        // is looked up.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static QString pdfText()
    {
        QProcess process;
        // The dash makes pdftotext write to standard output. If the program cannot be started the
        // result is an empty string, which would satisfy a check that some text is absent; the
        // print test therefore skips itself when the tool is not installed.
        process.start(QStringLiteral("pdftotext"), {gPdf, QStringLiteral("-")});
        process.waitForFinished(60000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }
    // Chooses the print sheet's choice and number, and presses OK.
    void printTemplate(int choice, const QString& number = QStringLiteral("1"))
    {
        // Choice 0 prints the walls, 1 the roofs and 2 the single template whose number is typed.
        PrintTemplateUsingWindow(window);
        auto* sheet = openSheet<PrintTemplateController>();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->templateIDText()->text(), QStringLiteral("1"));
        // click() sends the clicked signal as a mouse would; setChecked() does not.
        sheet->printButtons()->button(choice)->click();
        EXPECT_EQ(sheet->templateIDText()->isEnabled(), choice == 2);
        // setText works on a disabled field too, so the number can be set whatever the choice.
        sheet->templateIDText()->setText(number);
        dismiss(sheet);
    }

    QDVDocument* document = nullptr;
    QDVWindowController* controller = nullptr;
    DocumentModel* model = nullptr;
    DocState* settings = nullptr;
    QWidget* window = nullptr;
};

TEST_F(SolidaneSheetsTest, AQuarterInchScaleMadeAnEighthHalvesTheZoomAndChangesTheDocument)
{
    settings->planScaleIndex = 9;
    // Copied before the sheet opens, because OK changes these three in place.
    const float zooms[3] = {settings->zoom, settings->printZoom, settings->printScale};
    SetModelScaleUsingWindow(window);
    auto* sheet = openSheet<ModelScaleController>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->scaleTypePopUpButton()->currentData().toInt(), 0);
    // Cells and scale codes do not run in step: cell 2 stands for code 9 and cell 0 for code 8.
    EXPECT_EQ(sheet->scaleButtons()->checkedId(), 2);
    EXPECT_EQ(sheet->scaleButtons()->button(0)->text(), QStringLiteral("1/8\" = 1'"));
    // The gauges show in the cells as their group is chosen.
    sheet->scaleTypePopUpButton()->setCurrentIndex(1);
    EXPECT_EQ(sheet->scaleButtons()->button(3)->text(), QStringLiteral("HO (1/87)"));
    sheet->scaleTypePopUpButton()->setCurrentIndex(0);
    // Set after the group is switched back, since the same buttons serve both groups and cell 0
    // means 1/8" in the first one. Going from 1/4" to 1/8" halves the drawing, hence the factor
    // 0.5 on all three zooms below.
    sheet->scaleButtons()->button(0)->setChecked(true);
    dismiss(sheet);
    EXPECT_EQ(settings->planScaleIndex, 8);
    EXPECT_FLOAT_EQ(settings->zoom, zooms[0] * 0.5f);
    EXPECT_FLOAT_EQ(settings->printZoom, zooms[1] * 0.5f);
    EXPECT_FLOAT_EQ(settings->printScale, zooms[2] * 0.5f);
    EXPECT_TRUE(document->isDocumentEdited());

    // The same scale again changes nothing.
    document->setDocumentEdited(false);
    // Opened and accepted untouched. The zoom must still be one halving from the start, not a
    // quarter, and the cleared flag must stay cleared.
    SetModelScaleUsingWindow(window);
    dismiss(openSheet<ModelScaleController>());
    EXPECT_FLOAT_EQ(settings->zoom, zooms[0] * 0.5f);
    EXPECT_FALSE(document->isDocumentEdited());
}

// Typed inches become points at 72 to the inch and are then held between 4.5 and 72. So 0.05 inch
// is 3.6 and is raised to 4.5, 2 inches is 144 and is cut to 72, and 0.5 inch passes as 36.
TEST_F(SolidaneSheetsTest, TheBoardThicknessIsHeldBetweenASixteenthAndAnInch)
{
    addRoom();
    struct Case {
        const char* typed;
        float points;
    } cases[] = {{"0.05\"", 4.5f}, {"2\"", 72.0f}, {"0.5\"", 36.0f}};
    // The 0.5 inch case has to come last: the wall width checked after the loop is worked out from
    // the 36 points it leaves.
    for (const Case& c : cases) {
        SetMaterialSizeUsingWindow(window);
        auto* sheet = openSheet<MaterialSizeController>();
        ASSERT_NE(sheet, nullptr);
        sheet->materialSizeText()->setText(QString::fromLatin1(c.typed));
        dismiss(sheet);
        EXPECT_FLOAT_EQ(gMaterialThickness, c.points) << c.typed;
    }
    EXPECT_TRUE(document->isDocumentEdited());
    // Half an inch at 1/4": walls 24 thick.
    EXPECT_FLOAT_EQ(GetLayerFromName("First Floor")->firstObject->penWidth, 36.0f / 72.0f * 48.0f);
}

// Goes from an empty design to one with a room. A command with nothing to print, or with an
// unknown number, must end in its alert and leave the panel count alone.
TEST_F(SolidaneSheetsTest, NumberOnePrintsTheFirstTemplateAndZeroOrNoWallsAlert)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    printTemplate(0);
    // Checked before back() is used, which is undefined on an empty list.
    ASSERT_FALSE(shell.alerts().empty());
    EXPECT_EQ(shell.alerts().back().message, "Could not find any wall templates to print.");
    EXPECT_EQ(shell.alerts().back().informative, "");
    printTemplate(1);
    EXPECT_EQ(shell.alerts().back().message, "Could not find any roof templates to print.");
    EXPECT_EQ(gPanels, 0);

    // Added after the two alerts, which need a design without walls or roofs.
    addRoom();
    printTemplate(2, QStringLiteral("1"));
    EXPECT_EQ(gPanels, 1);
    EXPECT_TRUE(pdfText().contains("Template #1 (First Floor)"));
    // The room has four templates, so the absence of the second shows that the number narrowed the
    // print to one.
    EXPECT_FALSE(pdfText().contains("Template #2"));
    // One number at zero, one below it, and one just past the room's four. The alert repeats the
    // number as it was typed.
    for (const char* number : {"0", "-9", "5"}) {
        printTemplate(2, QString::fromLatin1(number));
        EXPECT_EQ(shell.alerts().back().message, std::string("The template ID '") + number + "' does not exist.");
        EXPECT_EQ(shell.alerts().back().informative,
                  "Please verify the template ID exists on a wall or roof in your design.");
    }
    EXPECT_EQ(gPanels, 1);

    // The material sheet looks its number up the same way.
    PrintMaterialTemplateUsingWindow(window);
    auto* material = openSheet<PrintMaterialTemplateController>();
    ASSERT_NE(material, nullptr);
    material->templateIDText()->setText(QStringLiteral("0"));
    dismiss(material);
    EXPECT_EQ(shell.alerts().back().message, "The template ID '0' does not exist.");
    // Accepted with the number the field starts with, which does print: the panel count goes from
    // 1 to 2 and the PDF now holds the material template.
    PrintMaterialTemplateUsingWindow(window);
    dismiss(openSheet<PrintMaterialTemplateController>());
    EXPECT_EQ(gPanels, 2);
    EXPECT_TRUE(pdfText().contains("Material Template"));
}

// Command 5276 makes the second floor current and 5278 shows all floors; the check marks use the
// same numbers as the commands.
TEST_F(SolidaneSheetsTest, WithTheSecondFloorCurrentAndAllFloorsShownItsItemAndAllFloorsAreChecked)
{
    Win32EventHandler::sharedEventHandler()->workOnFloorUsingCommand(5276);
    Win32EventHandler::sharedEventHandler()->workOnFloorUsingCommand(5278);
    ASSERT_STREQ(model->itsCurLayer->name, "Second Floor");
    for (const int tag : {5275, 5276, 5277, 5278, 5279})
        EXPECT_EQ(FloorItemChecked(tag), tag == 5276 || tag == 5278) << tag;
    // Hiding a single floor is enough to move the mark from 5278 to 5279, so these marks follow
    // the floors' visibility at the time of asking, not the last command given.
    GetLayerFromName("Third Floor")->visible = 0;
    EXPECT_FALSE(FloorItemChecked(5278));
    EXPECT_TRUE(FloorItemChecked(5279));
}

// Sets the window up twice: first with the default toolbar, then with a saved item list that holds
// one misspelt name and one unknown name.
TEST_F(SolidaneSheetsTest, TheWindowShowsThe3DViewAndASavedMisspeltFlyItemStillShowsCtrlFly)
{
    SetUpLiveViewCentredWindow(*controller);
    QStringList shown;
    for (QAction* item : controller->docToolbar()->actions())
        shown << item->objectName();
    EXPECT_EQ(shown, CentredToolbarDefaultItemIdentifiers());
    EXPECT_EQ(controller->docToolbar()->toolButtonStyle(), Qt::ToolButtonIconOnly);
    QWidget* view = LiveViewController::sharedLiveViewController()->liveViewOGLView();
    EXPECT_EQ(view->window(), window);
    // isHidden() tells that the view was hidden itself; a test on isVisible() would also pass
    // merely because the window is not on screen.
    EXPECT_TRUE(controller->scrollView()->isHidden());

    QSettings().setValue(QString::fromLatin1(kCentredToolbarIdentifier),
                         QStringList{QStringLiteral("Document Toolbar Controllerd Fly Item"), QStringLiteral("Bogus")});
    // The saved list is picked up by this second set-up. The misspelt name still gives its item
    // and the unknown one is dropped, which leaves a single action.
    SetUpLiveViewCentredWindow(*controller);
    const QList<QAction*> items = controller->docToolbar()->actions();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0]->iconText(), QStringLiteral("Ctrl. Fly"));
    EXPECT_EQ(items[0]->toolTip(), QStringLiteral("Activates controlled fly-around navigation mode"));
    // QSettings outlasts the test, so the list is removed to give later windows the default
    // toolbar.
    QSettings().remove(QString::fromLatin1(kCentredToolbarIdentifier));
}

// The speed is kept in background3DStyle as the slider's value plus 6, so 2 is 8 and 5 is 11. The
// field of view is kept as a command number, the slider's value plus 5316.
TEST_F(SolidaneSheetsTest, TheGeneralPropertiesSheetStoresTheSpeedAndFieldOfViewOnlyOnOK)
{
    settings->background3DStyle = 8;
    gCurrentFOVCmd = 5318;
    CentredGeneralPropertiesController sheet(window);
    sheet.initializeControlStates();
    EXPECT_EQ(sheet.navigationSpeedSlider()->value(), 2);
    EXPECT_EQ(sheet.FOVSlider()->value(), 2);
    sheet.navigationSpeedSlider()->setValue(5);
    sheet.FOVSlider()->setValue(0);
    // Cancel comes first and on the same sheet: the sliders keep their new values, the settings
    // stay as they were, and the OK that follows stores those same values.
    sheet.dismissGeneralPropertiesSheet(CentredGeneralPropertiesController::kCancelTag);
    EXPECT_EQ(settings->background3DStyle, 8);
    EXPECT_EQ(gCurrentFOVCmd, 5318);
    sheet.dismissGeneralPropertiesSheet(CentredGeneralPropertiesController::kOKTag);
    EXPECT_EQ(settings->background3DStyle, 11);
    EXPECT_EQ(gCurrentFOVCmd, 5316);
    // The field of view is global, so it is put back for the tests that follow.
    gCurrentFOVCmd = 5318;
    LVGeneralPropertiesController::setFOVValues(5318);
}

}  // namespace

namespace {

TEST_F(SolidaneSheetsTest, TheRendersStatusCallsShowNothingInThe3DView)
{
    SetUpLiveViewCentredWindow(*controller);
    LiveViewController* live = LiveViewController::sharedLiveViewController();
    // The whole table is copied before the tool's version goes in, so it can be put back in one
    // assignment.
    const ShellServices saved = gShellServices;
    InstallSolidaneShellServices();
    const QString before = live->statusString();
    gShellServices.InitializeAnimatedLVStatus();
    gShellServices.SetLVStatusString("Rendering pass 1 of 8");
    gShellServices.ResetAnimatedLVStatus();
    EXPECT_EQ(live->statusString(), before);
    gShellServices = saved;
    // The shell's own calls still reach the panel.
    gShellServices.SetLVStatusString("Rendering pass 1 of 8");
    // The same call now changes the text, which shows that the silence above came from the tool's
    // services and not from a panel that takes no text.
    EXPECT_EQ(live->statusString(), QStringLiteral("Rendering pass 1 of 8"));
    gShellServices.SetLVStatusString("");
}

}  // namespace
