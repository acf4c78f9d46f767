// The roof tool's commands as its plan view and menus take them, in this
// process on the virtual display: the plan view's roof actions, the Delete
// key on locked and unlocked panels, the typed-length sheet and the Window
// menu's title of the roofing tools.

#include "tests/tools/tegulo/window/tegulo_fixture.h"

#include "engine/model/object_edits.h"
#include "engine/model/objects.h"
#include "shell/core/app_controller.h"
#include "shell/core/document_view.h"
#include "shell/core/event_handler.h"
#include "shell/core/window_controller.h"
#include "tests/tools/tegulo/tegulo_test_support.h"
#include "tools/common/deletion_list.h"
#include "tools/tegulo/roof/roof_generation.h"
#include "tools/tegulo/roof/roof_panels.h"
#include "tools/tegulo/roof_launch.h"

#include <QMainWindow>

#include <vector>

namespace {


// Runs the commands through the real document view and menus. Each test calls start() first,
// because the pointers below are null until then.
class RoofCommandsWindowTest : public TeguloShellTest {
protected:
    // The document is handed over before the launch step runs, and the model, layer and view are
    // read after it. The house is taken as the first object of the layer, so it has to stay in
    // front of the panels generated later.
    void start()
    {
        tool = handOver(&BuildOneHouse);
        ASSERT_NE(tool, nullptr);
        TeguloApplicationDidFinishLaunching();
        model = tool->documentModel();
        layer = model->itsCurLayer;
        house = layer->firstObject;
        ASSERT_TRUE(IsClosedExteriorWallStructure(house));
        view = tool->windowController()->docView();
        ASSERT_TRUE(ShowPlanMiddle(tool->windowController()));
    }
    void TearDown() override
    {
        // Empties the global deletion list, so that a panel booked here is not found by another
        // test.
        DisposeDeletionList();
        TeguloShellTest::TearDown();
    }

    // Delete pressed in the plan view, through its window.
    void pressDelete()
    {
        QWidget* top = view->window();
        // The key goes to the native window, and Qt passes it on to the widget that has the focus.
        // Without this line Delete could end up in another widget of the window.
        view->setFocus();
        QTest::keyClick(top->windowHandle(), Qt::Key_Delete);
        // Lets events posted by the key press run before the caller looks at the layer.
        QCoreApplication::processEvents();
    }

    QDVDocument* tool = nullptr;
    DocumentModel* model = nullptr;
    Layer* layer = nullptr;
    Objex* house = nullptr;
    QDVDocumentView* view = nullptr;
};

TEST_F(RoofCommandsWindowTest, ThePlanViewsRoofActionsGenerateAndRemoveTheSelectedStructuresRoof)
{
    start();
    // The action reports true although it generates nothing: the result says that the name is
    // known, not that something changed. The unknown name at the end gives false.
    EXPECT_TRUE(view->performAction("generateRoof:", 0));
    EXPECT_TRUE(RoofPanels(layer).empty()) << "nothing selected, nothing generated";
    SelectObj(house, kSelect, 0);
    EXPECT_TRUE(view->performAction("generateRoof:", 0));
    EXPECT_EQ(RoofPanels(layer).size(), 4u);
    EXPECT_EQ(UndoActionName(), "Automatic Roof Generation");
    // Selected again because generating a roof clears the selection, and the removal works on the
    // selected structures.
    SelectObj(house, kSelect, 0);
    EXPECT_TRUE(view->performAction("deleteGeneratedRoofPanels:", 0));
    EXPECT_TRUE(RoofPanels(layer).empty());
    EXPECT_EQ(UndoActionName(), "Delete Generated Roof Panels");
    EXPECT_FALSE(view->performAction("noSuchAction:", 0));
}

TEST_F(RoofCommandsWindowTest, TypingDeleteKeepsALockedPanelAndBooksAnUnlockedOne)
{
    start();
    SelectObj(house, kSelect, 0);
    view->performAction("generateRoof:", 0);
    Objex* panel = RoofPanels(layer).front();
    const uint32_t id = panel->objectID;
    DoSelectObjectPoints(panel, kSelect, 0);
    ASSERT_TRUE(view->performAction("lockRoof:", 0));
    // The wall structure is selected too, so this Delete is aimed at both kinds of object that
    // have to survive it.
    SelectObj(house, kSelect, 0);
    pressDelete();
    ASSERT_EQ(RoofPanels(layer).size(), 4u) << "a locked panel stays";
    EXPECT_FALSE(IsObjectSelected(house)) << "what Delete leaves is deselected";
    EXPECT_FALSE(IsObjectSelected(panel));

    DoSelectObjectPoints(panel, kSelect, 0);
    ASSERT_TRUE(view->performAction("unlockRoof:", 0));
    EXPECT_EQ(UndoActionName(), "Unlock Roof Object Movement");
    DoSelectObjectPoints(panel, kSelect, 0);
    // The house was deselected by the first Delete and only the panel has been selected since, so
    // one panel of the four goes and three stay.
    pressDelete();
    EXPECT_EQ(RoofPanels(layer).size(), 3u);
    EXPECT_TRUE(IsBookedForDeletion(id));
    EXPECT_EQ(house, layer->firstObject) << "the wall structure is never deleted";
}

TEST_F(RoofCommandsWindowTest, TheTypedLengthSheetIsRefusedForAWallAndALockedPanel)
{
    start();
    Win32EventHandler* handler = Win32EventHandler::sharedEventHandler();
    // The two points name the segment whose length would be typed, here the first one of the wall.
    EXPECT_FALSE(handler->keyEntrySheetForObject(house, house->firstPoint, house->firstPoint->next));
    SelectObj(house, kSelect, 0);
    view->performAction("generateRoof:", 0);
    Objex* panel = RoofPanels(layer).front();
    // The same panel is accepted first and refused after the lock, so the lock is the only
    // difference between the two answers.
    EXPECT_TRUE(handler->keyEntrySheetForObject(panel, panel->firstPoint, panel->firstPoint->next));
    SetObjectLockState(panel, true);
    EXPECT_FALSE(handler->keyEntrySheetForObject(panel, panel->firstPoint, panel->firstPoint->next));
    EXPECT_TRUE(shell.ShowedAlert("Unable to resize the object."));
}

TEST_F(RoofCommandsWindowTest, TheWindowMenuNamesTheRoofingTools)
{
    start();
    EXPECT_EQ(app->validateMenuItem(14003, QString()).title, QStringLiteral("Show Roofing Tools"));
    EXPECT_EQ(app->validateMenuItem(14004, QString()).title, QStringLiteral("Show Inspector"));
    // Asked directly with the flag set, the title function gives the Hide form. The menu items
    // above give the Show form.
    EXPECT_STREQ(PanelMenuItemTitle(14003, true), "Hide Roofing Tools");
    // Puts the host's title function back. The next line then shows that the menu gets its title
    // through this replaceable function. It comes last because the tool's titles are gone
    // afterwards.
    PanelMenuItemTitle.Restore();
    EXPECT_EQ(app->validateMenuItem(14003, QString()).title, QStringLiteral("Show Plan Tools")) << "the host's";
}

}  // namespace
