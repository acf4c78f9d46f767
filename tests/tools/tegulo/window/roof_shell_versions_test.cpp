// The shared sheets in the roof tool: the plant details read names and
// temperature in UTF-8; the text sheet switches no control.

#include "tests/tools/tegulo/window/tegulo_fixture.h"

#include "engine/model/texture_info.h"
#include "engine/tracking/tracking_context.h"
#include "engine/openings3d/landscape_plants.h"
#include "shell/core/edit_sheets.h"
#include "shell/core/plant_sheets.h"
#include "shell/core/plan_clicks.h"
#include "shell/core/window_controller.h"
#include "shell/core/live_view_controller.h"
#include "engine/model/replaceable.h"
#include "tools/common/frame/tool_auxlet_dispatcher.h"
#include "tools/common/library/plant_details.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDial>
#include <QLineEdit>
#include <QTextEdit>
#include <QMainWindow>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

constexpr int32_t kShrub = 3000;

class RoofShellVersionsTest : public TeguloShellTest {};

TEST_F(RoofShellVersionsTest, NamesAndTemperatureAreReadAsUtf8)
{
    // The info file's path is asked for after this, so the plant's texts are written and read
    // below the scratch folder.
    setenv(kSupportRootVariable, scratchPath(QStringLiteral("support")).toStdString().c_str(), 1);
    QDVDocument* tool = handOver(nullptr);
    ASSERT_NE(tool, nullptr);
    ASSERT_EQ(PlantDetailsText.Current(), &ToolPlantDetailsText);
    DocumentModel* model = tool->documentModel();
    std::string info;
    GetTextureInfoFileNameFromID(kShrub, info);
    std::filesystem::create_directories(std::filesystem::path(info).parent_path());
    // The degree sign and the C stand in separate literals, since C is a hex digit and would
    // otherwise become part of the escape \xB0.
    std::ofstream(info) << "[Description]\nCommonName=\xC3\x89pine\nTemperature=-5 \xC2\xB0" "C\nUsage=Haie\n"
                           "MaximumGrowthHeight=48\nAnnualGrowthRate=10\n";
    Objex* plant = BuildLandscapePlant(model->itsCurLayer, 1, kShrub);
    ASSERT_NE(plant, nullptr);
    // The window finds its plant through this global id. It is cleared once the window is gone, so
    // no later test sees an id from this document.
    gContextFoundObj = plant->objectID;
    PlantDetailsController* details = PlantDetailsController::newPlantDetailsWindow(tool->windowController()->window());
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->fieldNamed("commonNameText")->text(), QStringLiteral("\u00C9pine"));
    EXPECT_EQ(details->fieldNamed("temperatureText")->text(), QStringLiteral("-5 \u00B0C"));
    EXPECT_EQ(details->fieldNamed("usageText")->text(), QStringLiteral("Haie"));
    details->dismissWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    gContextFoundObj = 0;
    unsetenv(kSupportRootVariable);
}

TEST_F(RoofShellVersionsTest, TheTextSheetOnATextBoxLeavesTheAngleAsTheInterfaceHasIt)
{
    QDVDocument* tool = handOver(nullptr);
    ASSERT_NE(tool, nullptr);
    DocumentModel* model = tool->documentModel();
    QWidget* window = tool->windowController()->window();
    gEndMouse = POINT{-30000, -30000};
    auto* sheet = TextEntryController::newTextEntrySheetForParent(window);
    ASSERT_NE(sheet, nullptr);
    // The first sheet has no object: accepting it with OK places a new text, which is then the
    // first object of the layer. This gives the test a text box made the usual way.
    sheet->textView()->setPlainText("Ridge");
    sheet->dismissSheet(SheetController::kOKTag);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Objex* text = model->itsCurLayer->firstObject;
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->type, kStandardTextObj);

    // The sheet is opened a second time, now for the existing object, and has to show the object's
    // text and its angle of 0.
    sheet = TextEntryController::newTextEntrySheetForParentObject(window, text);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->textView()->toPlainText(), QStringLiteral("Ridge"));
    EXPECT_EQ(sheet->angleText()->text(), QStringLiteral("0"));
    EXPECT_TRUE(sheet->angleText()->isEnabled()) << "the host's sheet would switch it off";
    EXPECT_TRUE(sheet->angleSlider()->isEnabled());
    // Cancel closes the sheet without applying anything, and the posted deletion is handled before
    // the test ends.
    sheet->dismissSheet(SheetController::kCancelTag);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(RoofShellVersionsTest, ALaunchFirstClosesThe3DViewAndAToolsBuildWithoutItKeepsIt)
{
    QDVDocument* tool = handOver(nullptr);
    ASSERT_NE(tool, nullptr);
    ASSERT_EQ(PrepareToolLaunch.Current(), &CloseLiveViewForLaunch);
    QWidget* panel = LiveViewController::sharedLiveViewController()->window();
    ToolAuxletDispatcher* dispatcher = ToolAuxletDispatcher::sharedAuxletDispatcher();
    // A null entry is turned down with false instead of being launched.
    EXPECT_FALSE(dispatcher->launchAuxlet(nullptr));
    // The photo tool lives in the host: it is only locked to the design.
    AuxletEntry photo;
    photo.setPlugInID(kPhotoViewAuxletID);
    // The same launch is made twice, first with the function that closes the 3D view and then with
    // the one that keeps it.
    for (bool roofForm : {true, false}) {
        // The replacement lasts for one pass: its destructor puts the earlier function back before
        // the next pass installs its own.
        ScopedReplacement<void()> form(PrepareToolLaunch, roofForm ? &CloseLiveViewForLaunch : &KeepLiveViewForLaunch);
        // The first pass leaves the panel hidden, so it is shown anew; otherwise the second pass
        // could not tell keeping it from never having had it open.
        panel->show();
        ASSERT_TRUE(WaitForExposed(panel));
        // A launch marks the entry as no longer available, so the flag is raised again for the
        // second pass.
        photo.setPlugInAvailable(true);
        EXPECT_TRUE(dispatcher->launchAuxlet(&photo));
        EXPECT_FALSE(photo.plugInAvailable());
        EXPECT_EQ(photo.plugInOwnerDocument(), gCurDocument);
        // The panel must be hidden after the pass with the closing function and still visible
        // after the one with the keeping function.
        EXPECT_EQ(panel->isVisible(), !roofForm);
    }
    panel->hide();
}

}  // namespace
