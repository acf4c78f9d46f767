// The generate-roof sheet, the custom roof region's pane and the roof
// tool's preferences window in this process, on the virtual display, worked
// through the window system.

#include "tests/tools/tegulo/window/tegulo_fixture.h"

#include "engine/model/objects.h"
#include "shell/core/app_controller.h"
#include "shell/core/preferences_window.h"
#include "shell/core/window_controller.h"
#include "tools/tegulo/roof/roof_generation.h"
#include "tools/tegulo/roof_launch.h"
#include "tools/tegulo/roof_sheets.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>

namespace {

// Counts the roof panels among the layer's own objects. Children are not visited, so the parts
// hanging from a panel do not add to the number.
int CountPanels(const Layer* layer)
{
    int count = 0;
    for (const Objex* o = layer->firstObject; o; o = o->next)
        count += o->type == kRoofPanelObj ? 1 : 0;
    return count;
}

// Two houses side by side on the first floor.
void TwoHouses(DocumentModel* model)
{
    // GetLayerFromName takes no document, so the model has to be made the current one before the
    // floor is looked up.
    gCurDocument = model;
    Layer* first = GetLayerFromName("First Floor");
    // Each house is a closed outline of four walls, 240 by 160, with a gap of 160 between the two.
    // A generated roof has one panel for each wall, hence the 8 panels expected later.
    BuildStructure(first, {{0, 0}, {240, 0}, {240, 160}, {0, 160}});
    BuildStructure(first, {{400, 0}, {640, 0}, {640, 160}, {400, 160}});
}

// Each test calls start() itself and then works with two closed structures. The sheets are opened
// on the shown document window and driven by real mouse clicks.
class RoofSheetsTest : public TeguloShellTest {
protected:
    void start()
    {
        tool = handOver(&TwoHouses);
        ASSERT_NE(tool, nullptr);
        TeguloApplicationDidFinishLaunching();
        model = tool->documentModel();
        // The houses are gathered in the order of the layer's list after launching has ended, when
        // their roof states exist; the tests read those states without a null check.
        for (Objex* o = model->itsCurLayer->firstObject; o; o = o->next)
            if (IsClosedExteriorWallStructure(o))
                houses.push_back(o);
        ASSERT_EQ(houses.size(), 2u);
        window = tool->windowController()->window();
        window->show();
        ASSERT_TRUE(WaitForExposed(window));
    }

    // The sheet for the target, shown and active.
    GenerateRoofController* sheetFor(Objex* target)
    {
        GenerateRoofController* sheet = GenerateRoofController::newGenerateRoofSheetForParent(window, target);
        // A refused target gives a null sheet, which is passed on for the test to check. Becoming
        // active is only waited for, up to a second, and its outcome is ignored.
        if (sheet && WaitForExposed(sheet))
            (void)QTest::qWaitForWindowActive(sheet->windowHandle(), 1000);
        return sheet;
    }

    static void click(QWidget* widget)
    {
        QWidget* top = widget->window();
        // A check box reacts on its indicator and label only, so in a wide box the centre may miss
        // both. The click goes 8 pixels from the left edge, at half the height.
        const QPoint at = qobject_cast<QCheckBox*>(widget) ? QPoint(8, widget->height() / 2) : widget->rect().center();
        // The event is sent to the native window, so the point is mapped from the widget to its
        // top-level window first.
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, at));
        QCoreApplication::processEvents();
    }

    static float PitchShown(QLineEdit* edit)
    {
        const LineEditField field(edit);
        return GetFloatPitchItem(&field);
    }

    QDVDocument* tool = nullptr;
    DocumentModel* model = nullptr;
    QWidget* window = nullptr;
    std::vector<Objex*> houses;
};

TEST_F(RoofSheetsTest, TheSheetShowsTheStructuresOwnPitchAndOnlyForAStructure)
{
    start();
    // The preference says 10 and the structure says 8, so the 8 expected in the sheet can only
    // have come from the structure's own options.
    QSettings().setValue(ASXPitchRatioKey, 10.0);
    GetRoofState(houses[0])->options.pitchRatio = 8.0f;
    GenerateRoofController* sheet = sheetFor(houses[0]);
    ASSERT_NE(sheet, nullptr);
    EXPECT_FLOAT_EQ(PitchShown(sheet->design().pitchRatioText), 8.0f);
    EXPECT_EQ(gCurRoofState, GetRoofState(houses[0]));
    click(sheet->cancelButton());
    // The sheet's deferred deletion is carried out before the check that no roof state is current
    // any more.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(gCurRoofState, nullptr);
    EXPECT_EQ(CountPanels(model->itsCurLayer), 0) << "Cancel generates nothing";
    EXPECT_EQ(GenerateRoofController::newGenerateRoofSheetForParent(window, nullptr), nullptr);
    Objex* open = houses[1];
    // With subtype 0 the second house no longer counts as a closed structure, and the sheet is
    // refused just as it is for a null target.
    open->subtype = 0;
    EXPECT_EQ(GenerateRoofController::newGenerateRoofSheetForParent(window, open), nullptr);
}

TEST_F(RoofSheetsTest, OKGeneratesEverySelectedStructureInOneUndoStep)
{
    start();
    // The sheet is opened for the first house alone, but OK works on the selection, so both are
    // selected beforehand.
    for (Objex* house : houses)
        SelectObj(house, kSelect, 0);
    const int32_t before = model->itsCurrentUndo;
    GenerateRoofController* sheet = sheetFor(houses[0]);
    ASSERT_NE(sheet, nullptr);
    // The option starts switched on, so one click turns it off. Finding it off in both houses
    // shows that the sheet's options were copied to the second one too.
    click(sheet->design().includeSoffitButton);
    click(sheet->okButton());
    // Two houses with four panels each make 8, and the undo counter moves by 1 for both together,
    // not by 1 for each house.
    EXPECT_EQ(CountPanels(model->itsCurLayer), 8);
    EXPECT_EQ(model->itsCurrentUndo, before + 1);
    EXPECT_EQ(UndoActionName(), "Automatic Roof Generation");
    for (Objex* house : houses) {
        EXPECT_FALSE(GetRoofState(house)->options.includeSoffit) << "both take the sheet's options";
        EXPECT_FALSE(IsObjectSelected(house));
    }
}

TEST_F(RoofSheetsTest, OKWithNothingSelectedGeneratesNothingButKeepsTheEditedOptions)
{
    start();
    const int32_t before = model->itsCurrentUndo;
    GenerateRoofController* sheet = sheetFor(houses[0]);
    ASSERT_NE(sheet, nullptr);
    // The edited option is stored in the structure the sheet was opened for, even though nothing
    // is generated; the second house keeps its soffit.
    click(sheet->design().includeSoffitButton);
    click(sheet->okButton());
    EXPECT_EQ(CountPanels(model->itsCurLayer), 0);
    EXPECT_EQ(model->itsCurrentUndo, before);
    EXPECT_FALSE(GetRoofState(houses[0])->options.includeSoffit);
    EXPECT_TRUE(GetRoofState(houses[1])->options.includeSoffit);
}

TEST_F(RoofSheetsTest, TypedRegionElevationIsKeptWithinItsLimitAndSoffitsOffDisableIt)
{
    start();
    RoofRegionToolInspectorController* pane = RoofRegionToolInspectorController::sharedInspectorController();
    // The pane is a shared object, so its fields are filled from the current region settings
    // before it is shown.
    pane->updateToolProperties();
    pane->show();
    pane->raise();
    pane->activateWindow();
    ASSERT_TRUE(WaitForExposed(pane));
    (void)QTest::qWaitForWindowActive(pane->windowHandle(), 1000);
    TypeIntoField(pane->soffitElevationText, QStringLiteral("2000"), false);
    // Clicking another field takes the focus away and so ends the editing. The typed 2000 is then
    // cut to the limit of 1200, both in the stored value and in the text shown.
    click(pane->soffitDepthText);
    EXPECT_FLOAT_EQ(gRegionSoffitElevation, 1200.0f);
    const LineEditField shown(pane->soffitElevationText);
    EXPECT_FLOAT_EQ(GetFloatItem(&shown), 1200.0f);
    // Switching soffits off clears the setting and disables both fields that depend on it.
    click(pane->includeSoffitsButton);
    EXPECT_FALSE(gRegionIncludeSoffits);
    EXPECT_FALSE(pane->soffitElevationText->isEnabled());
    EXPECT_FALSE(pane->soffitDepthText->isEnabled());
    pane->hide();
}

TEST_F(RoofSheetsTest, TypedUndoLevelsAreStoredWithinFiveAndFiveHundred)
{
    start();
    // One value below the range and one above it: 0 is raised to 5, and 9999 is lowered to 500.
    for (const auto& [typed, stored] : {std::pair{"0", 5}, std::pair{"9999", 500}}) {
        SCOPED_TRACE(typed);
        // The window is fetched again on each pass, because OK dismisses it and the deferred
        // deletion below then destroys it.
        tegulo::PreferencesController* preferences = tegulo::PreferencesController::sharedPreferencesController();
        preferences->show();
        preferences->raise();
        preferences->activateWindow();
        ASSERT_TRUE(WaitForExposed(preferences));
        (void)QTest::qWaitForWindowActive(preferences->windowHandle(), 1000);
        TypeIntoField(preferences->undoLevelsText, QString::fromLatin1(typed), false);
        click(preferences->okButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(PreferenceInt(QDVUndoLevelsKey), stored);
    }
}

TEST_F(RoofSheetsTest, TheApplicationsPreferencesAreTheRoofToolsWindow)
{
    start();
    // Two classes share the name PreferencesController, one of them in the namespace tegulo. The
    // command must make that one and leave the other without an instance.
    app->showPreferenceWindow();
    tegulo::PreferencesController* shown = tegulo::PreferencesController::existingPreferencesController();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(PreferencesController::existingPreferencesController(), nullptr) << "not the host's window";
    shown->dismissWindow(0);
}

TEST_F(RoofSheetsTest, ThePitchAloneKeepsTheUndoHistoryTheUndoLevelsClearIt)
{
    start();
    SelectObj(houses[0], kSelect, 0);
    // An undo step is stored first, so that there is a history to be kept or cleared.
    ASSERT_EQ(StoreUndo("Step"), 1);
    ASSERT_TRUE(CanUndo());
    tegulo::PreferencesController* preferences = tegulo::PreferencesController::sharedPreferencesController();
    // Only the pitch changes in this first round. It is accepted with 1, where the test above
    // dismisses the window with 0.
    preferences->design().pitchRatioText->setText(QStringLiteral("7"));
    preferences->dismissWindow(1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FLOAT_EQ(gRWWizOpts.pitchRatio, 7.0f) << "the tool's options are reloaded";
    EXPECT_TRUE(CanUndo());
    preferences = tegulo::PreferencesController::sharedPreferencesController();
    // Adding 1 to the stored value makes sure that the level really changes, whatever the
    // preference was before. That change is what empties the history.
    preferences->undoLevelsText->setText(QString::number(PreferenceInt(QDVUndoLevelsKey) + 1));
    preferences->dismissWindow(1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(CanUndo());
    // The new pitch of 7 has reached the tool's options but not the house, whose own pitch is
    // still at least 9.
    EXPECT_GE(GetRoofState(houses[0])->options.pitchRatio, 9.0f) << "the structures keep their own options";
}

}  // namespace
