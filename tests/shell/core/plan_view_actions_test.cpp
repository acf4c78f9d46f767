// The plan view's keys and menu validation in a document window.

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "shell/core/document.h"
#include "shell/core/document_view.h"
#include "shell/core/window_controller.h"
#include "tests/shell/core/host_fixture.h"

#include <QTest>
#include <QWindow>

#include <string>

namespace {

// Sends keys to a document's plan view and asks it for the state of menu items, then checks the
// objects, undo name, titles and marks that result. SetUp opens a document through the host
// fixture and keeps its model and its view, which the tests use side by side: they change settings
// or floors in the model directly and then look at what the view makes of them. Floors are a
// linked list, and the tests move between them by pointing the model's current layer at another
// node.
class PlanViewActionsTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        document = documents->newDocument();
        ASSERT_NE(document, nullptr);
        document->windowController()->windowDidBecomeMain();
        model = document->documentModel();
        view = document->windowController()->docView();
    }

    // Index 0 is the first floor. An index past the last floor gives null, so callers check the
    // result before relying on it.
    Layer* FloorLayer(int index) const
    {
        Layer* layer = model->itsLayers;
        for (int i = 0; i < index && layer; ++i)
            layer = layer->next;
        return layer;
    }

    QDVDocument* document = nullptr;
    DocumentModel* model = nullptr;
    QDVDocumentView* view = nullptr;
};

TEST_F(PlanViewActionsTest, ArrowKeysStoreTheirNudgeWithNothingSelected)
{
    const struct {
        Qt::Key key;
        const char* undo;
    } cases[] = {{Qt::Key_Up, "Nudge Up"}, {Qt::Key_Down, "Nudge Down"}, {Qt::Key_Left, "Nudge Left"},
                 {Qt::Key_Right, "Nudge Right"}};
    for (const auto& c : cases) {
        QTest::keyClick(view, c.key);
        EXPECT_EQ(UndoActionName(), c.undo);
    }
}

// A key comes to the document window first, which hands it to the plan
// holding the focus.
TEST_F(PlanViewActionsTest, AnArrowKeyOnTheWindowReachesTheFocusedPlan)
{
    // The key goes to the native window handle and not to the view, so it has to travel through
    // the window to the widget with the focus. The handle exists once the window is shown.
    QWidget* window = view->window();
    window->show();
    ASSERT_TRUE(WaitForExposed(window));
    view->setFocus();
    QTest::keyClick(window->windowHandle(), Qt::Key_Left);
    EXPECT_EQ(UndoActionName(), "Nudge Left");
}

TEST_F(PlanViewActionsTest, ArrowKeysMoveTheSelection)
{
    model->itsDocState->snapToGrid = 0;
    model->itsDocState->zoom = 1.0f;
    Objex* shape = AddRectangle(model->itsCurLayer, 0, 0, 50, true);
    // Read before the key is sent, since the nudge moves this same point in place.
    const float x = shape->firstPoint->position.x;
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_GT(shape->firstPoint->position.x, x);
}

TEST_F(PlanViewActionsTest, DeleteTakesOnlyASelectionOfTheCurrentLayer)
{
    Layer* second = FloorLayer(1);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, model->itsCurLayer);
    // The rectangle is selected but lies on a floor that is not current, so Delete must leave both
    // it and the last undo name as they were.
    AddRectangle(second, 0, 0, 50, true);
    const std::string before = UndoActionName();
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_NE(second->firstObject, nullptr);
    EXPECT_EQ(UndoActionName(), before);

    AddRectangle(model->itsCurLayer, 0, 0, 50, true);
    QTest::keyClick(view, Qt::Key_Backspace);
    EXPECT_EQ(model->itsCurLayer->firstObject, nullptr);
    EXPECT_EQ(UndoActionName(), "Delete");
}

TEST_F(PlanViewActionsTest, MenuItemsFollowTheDocument)
{
    DocState* settings = model->itsDocState;
    settings->showGrid = 1;
    settings->currentPlan = 2;
    // Tag 11000 + n stands for the plan bit 1 << n. The value 2 | 16 is 18, so 11001 (bit 2) and
    // 11004 (bit 16) are checked and 11000 (bit 1) is not. 11001 is also the current plan, so it
    // cannot be switched off.
    settings->visiblePlans = 2 | 16;
    const struct {
        int tag;
        bool enabled;
        bool checked;
        const char* title;
    } cases[] = {
        {5044, true, false, "Hide Grid"},
        {11001, false, true, "item"},   // the working plan stays visible
        {11004, true, true, "item"},
        {11000, true, false, "item"},
        {5275, true, true, "item"},     // the first floor is current
        {5278, true, true, "item"},
        {5279, true, false, "item"},
        {5168, true, false, "item"},
        {5169, false, false, "item"},   // nothing below the first floor
        {5282, false, false, "item"},   // no trace image
        {5281, false, false, "Show Floor Plan Trace Image"},
        {4242, true, false, "item"},
    };
    for (const auto& c : cases) {
        // The title passed in comes back unchanged unless the item words its own, as the grid and
        // trace image items do. Tag 4242 shows the default: enabled, unchecked, same title.
        const QDVDocumentView::MenuItemState state = view->validateMenuItem(c.tag, "item", false);
        EXPECT_EQ(state.enabled, c.enabled) << c.tag;
        EXPECT_EQ(state.checked, c.checked) << c.tag;
        EXPECT_EQ(state.title, c.title) << c.tag;
    }

    settings->showGrid = 0;
    EXPECT_EQ(view->validateMenuItem(5044, "item", false).title, "Show Grid");

    // On the third floor nothing goes up.
    model->itsCurLayer = FloorLayer(2);
    ASSERT_NE(model->itsCurLayer, nullptr);
    // 5168 was enabled on the first floor, so the change comes from the current layer alone.
    EXPECT_FALSE(view->validateMenuItem(5168, "item", false).enabled);
    EXPECT_FALSE(view->validateMenuItem(5170, "item", false).enabled);
    EXPECT_TRUE(view->validateMenuItem(5171, "item", false).enabled);

    // A missing floor: "all floors" is not marked, the other choice is.
    model->itsCurLayer = model->itsLayers;
    // Kept before the link is cut, because the third floor cannot be reached through the list
    // afterwards.
    Layer* third = FloorLayer(2);
    FloorLayer(1)->next = nullptr;
    // Both answers are taken while the list is short, and the list is joined again before they are
    // checked, so teardown finds the document whole.
    const bool allShown = view->validateMenuItem(5278, "item", false).checked;
    const bool oneMissing = view->validateMenuItem(5279, "item", false).checked;
    FloorLayer(1)->next = third;
    EXPECT_FALSE(allShown);
    EXPECT_TRUE(oneMissing);
}

}  // namespace
