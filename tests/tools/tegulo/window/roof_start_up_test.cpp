// The roof tool's start-up in this process, on the design the host's writer
// handed it: the floor, the selection, the settings it prepares, the metric
// sizes, and the alert when there is no file.

#include "tests/tools/tegulo/window/tegulo_fixture.h"

#include "engine/model/objects.h"
#include "shell/core/window_controller.h"
#include "tools/tegulo/roof/roof_generation.h"
#include "tools/tegulo/roof_launch.h"

#include <QComboBox>
#include <QTabBar>

namespace {

// The second floor current (the first is not active), every object selected.
void SecondFloorDesign(DocumentModel* model)
{
    BuildTwoStoreyL(model);
    GetLayerFromName("First Floor")->active = 0;
    GetLayerFromName("Second Floor")->active = 1;
    // Everything is selected on purpose, so that finding nothing selected after the launch shows
    // that the start-up cleared the selection.
    SelectAllLayers(model->itsLayers, kSelect, 0);
}

class RoofStartUpTest : public TeguloShellTest {};

TEST_F(RoofStartUpTest, TheHostsFloorShowsWithNothingSelectedOnTheRoofingPlan)
{
    QDVDocument* tool = handOver(&SecondFloorDesign);
    ASSERT_NE(tool, nullptr);
    TeguloApplicationDidFinishLaunching();
    ASSERT_TRUE(shell.alerts().empty());
    DocumentModel* model = tool->documentModel();
    ASSERT_EQ(gCurDocument, model);
    ASSERT_STREQ(model->itsCurLayer->name, "Second Floor");
    QComboBox* floors = tool->windowController()->activeFloorTBPopUpButton();
    // 5276 is the number stored with the second floor in the pop-up; the undo test below uses 5275
    // to leave that floor.
    EXPECT_EQ(floors->currentData().toInt(), 5276);
    int structures = 0;
    // All layers are walked, not just the current one, because the design was selected on every
    // floor. The same walk counts the structures that were given a roof state: one on each of the
    // two floors.
    for (Layer* layer = model->itsLayers; layer; layer = layer->next) {
        for (Objex* o = layer->firstObject; o; o = o->next) {
            EXPECT_FALSE(IsObjectSelected(o));
            structures += GetRoofState(o) ? 1 : 0;
        }
    }
    EXPECT_EQ(structures, 2) << "each structure has its roof state";
    const DocState& s = *model->itsDocState;
    EXPECT_EQ(s.visiblePlans, 18);
    EXPECT_EQ(s.currentPlan, 16);
    EXPECT_EQ(s.renderStyle, 5);
    EXPECT_FLOAT_EQ(s.flyAltitude, 2000.0f);
    // The view point is expected relative to the lot: with a lot bottom of 1000 it would lie at
    // 875.
    EXPECT_FLOAT_EQ(s.viewPoint.floatV, s.lotBounds.floatBottom - 125.0f);
    EXPECT_EQ(model->itsCurrentUndo, 1) << "the first snapshot";
    EXPECT_FALSE(tool->isDocumentEdited());
    EXPECT_FALSE(AssistantController::hasSharedAssistantController()) << "ShowAssistant is off";
}

TEST_F(RoofStartUpTest, AMetricDesignTakesTheRoofToolsMetricSizes)
{
    // The second argument is the unit system the design is handed over with, and the tool's
    // document must still have it after the launch.
    QDVDocument* tool = handOver(&BuildTwoStoreyL, 4);
    ASSERT_NE(tool, nullptr);
    TeguloApplicationDidFinishLaunching();
    const DocState& s = *tool->documentModel()->itsDocState;
    EXPECT_EQ(s.unitSystem, 4);
    EXPECT_FLOAT_EQ(s.interiorWallThickness, 3.937f);
    // The comparison allows four float steps, about 0.0005 at this size, so 1999.999 is told apart
    // from the 2000 of the other design.
    EXPECT_FLOAT_EQ(s.flyAltitude, 1999.999f);
}

TEST_F(RoofStartUpTest, WithoutTheFileItSaysItCannotLaunch)
{
    QDVDocument* tool = handOver({});
    ASSERT_NE(tool, nullptr);
    // The hand-over has already written the exchange file, so it is deleted before the launch
    // looks for it.
    std::filesystem::remove(*PlugInExchangeFilePath(kTeguloBundleIdentifier));
    // The failed launch asks the application to quit. An empty function stands in for that, so the
    // test process goes on and can read the alert.
    ScopedReplacement<void()> quit(TerminateApplication, [] {});
    TeguloApplicationDidFinishLaunching();
    ASSERT_FALSE(shell.alerts().empty());
    EXPECT_EQ(shell.alerts().back().message, "Unable to launch Tegulo.");
    EXPECT_EQ(shell.alerts().back().informative,
              "Please make sure that you launched this application from a Velmor! Auxlet-enabled product.");
    // The failed launch must not leave an exchange file of its own behind.
    EXPECT_FALSE(std::filesystem::exists(*PlugInExchangeFilePath(kTeguloBundleIdentifier)));
}

}  // namespace

namespace {

TEST_F(RoofStartUpTest, AfterAnUndoTheFloorPopUpShowsTheRestoredFloorAndTheToolSetStays)
{
    QDVDocument* tool = handOver(&SecondFloorDesign);
    ASSERT_NE(tool, nullptr);
    TeguloApplicationDidFinishLaunching();
    QDVWindowController* window = tool->windowController();
    const int tab = window->docTabView()->currentIndex();
    SelectObj(GetLayerFromName("Second Floor")->firstObject, kSelect, 0);
    // The snapshot is taken while the second floor is current. Changing to item 5275 afterwards
    // gives the undo a different floor to come back from.
    ASSERT_EQ(StoreUndo("Step"), 1);
    window->selectFloorMenuItem(5275);
    DoUndo();
    // The model and the pop-up are checked separately: the undo restores the current layer, and
    // the window has to follow it while the tab chosen before stays.
    EXPECT_STREQ(gCurDocument->itsCurLayer->name, "Second Floor");
    EXPECT_EQ(window->activeFloorTBPopUpButton()->currentData().toInt(), 5276);
    EXPECT_EQ(window->docTabView()->currentIndex(), tab);
}

}  // namespace
