/*
 * Checks the LiveView panel's toolbar: which items it offers, how they look, what triggering them
 * does to the document, and how an arrangement is kept. The arrangement is a list of identifiers
 * stored in QSettings under LiveViewToolbarIdentifier. setupToolbar builds the toolbar from that
 * list, or from the default when none is stored, and setToolbarItemIdentifiers changes and stores
 * it. The panel is shared between tests, so the fixture clears the stored list and rebuilds before
 * and after each one.
 */
#include "shell/core/live_view_controller.h"

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/render_flags.h"
#include "engine/render/rt_frame.h"
#include "shell/core/document.h"
#include "tests/shell/core/host_fixture.h"

#include <QAction>
#include <QMenu>
#include <QSettings>
#include <QImage>
#include <QToolBar>
#include <QWidget>

namespace {

class LiveViewToolbarTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        // The stored list must go before setupToolbar runs, or the toolbar would come up in an
        // arrangement left from earlier instead of the default.
        QSettings().remove(LiveViewToolbarIdentifier);
        panel = LiveViewController::sharedLiveViewController();
        panel->setupToolbar();
    }
    void TearDown() override
    {
        QSettings().remove(LiveViewToolbarIdentifier);
        panel->setupToolbar();
        // The panel outlives the test, so a window shown by one test is hidden again for the next.
        panel->window()->hide();
        HostTest::TearDown();
    }

    LiveViewController* panel = nullptr;
};

TEST_F(LiveViewToolbarTest, DefaultToolbarShowsThirteenEntries)
{
    const QStringList expected = {
        "LiveView Toolbar Animated Walk Item",  "LiveView Toolbar Animated Fly Item",
        "LiveView Toolbar Controlled Walk Item", "LiveView Toolbar Controllerd Fly Item",
        "Separator",                            "LiveView Toolbar Render Style Item",
        "LiveView Toolbar Render Final Item",   "LiveView Toolbar Render Shadows Item",
        "Separator",                            "LiveView Toolbar Lighting Options Item",
        "LiveView Toolbar General Options Item", "Separator",
        "LiveView Toolbar Viewpoint Options Item"};
    EXPECT_EQ(panel->toolbarItemIdentifiers(), expected);
    // Qt reports a child widget as visible only when its window is shown too, so the window comes
    // first.
    panel->window()->show();
    QToolBar* toolbar = panel->toolbar();
    ASSERT_NE(toolbar, nullptr);
    EXPECT_TRUE(toolbar->isVisible());
    EXPECT_EQ(toolbar->objectName(), "LiveView Toolbar Identifier");
    // Ten items and three separators make this 13. The allowed list below also has 13 entries, but
    // with one separator and two spaces, so the two counts can change independently.
    EXPECT_EQ(toolbar->actions().size(), 13);
    EXPECT_EQ(toolbar->toolButtonStyle(), Qt::ToolButtonIconOnly);

    // Ten items, then the separator and the two spaces may be placed.
    const QStringList allowed = LiveViewController::toolbarAllowedItemIdentifiers();
    ASSERT_EQ(allowed.size(), 13);
    for (int i = 0; i < 10; ++i)
        EXPECT_NE(panel->toolbarItemForItemIdentifier(allowed[i]), nullptr) << allowed[i].toStdString();
    // Identifiers are matched by their exact text: this spelling differs from the one in the
    // default list and finds nothing. Unknown and empty identifiers give null, not a placeholder
    // item.
    EXPECT_EQ(panel->toolbarItemForItemIdentifier("LiveView Toolbar Controlled Fly Item"), nullptr);
    EXPECT_EQ(panel->toolbarItemForItemIdentifier(""), nullptr);
}

TEST_F(LiveViewToolbarTest, ItemsCarryTheirTextsAndMenus)
{
    QAction* fly = panel->toolbarItemForItemIdentifier(LiveViewTBCtrlFlyItemIdentifier);
    ASSERT_NE(fly, nullptr);
    EXPECT_EQ(fly->text(), "Ctrl. Fly");
    // An item has two names: the short text of the action and a longer one in the dynamic property
    // paletteLabel.
    EXPECT_EQ(fly->property("paletteLabel").toString(), "Controlled Fly Around");
    EXPECT_EQ(fly->toolTip(), "Activates controlled fly-around navigation mode");
    EXPECT_FALSE(fly->icon().isNull());

    QAction* style = panel->toolbarItemForItemIdentifier(LiveViewTBRenderStyleItemIdentifier);
    // Both pointers are checked in one ASSERT because the lines after it go straight through
    // menu().
    ASSERT_TRUE(style && style->menu());
    EXPECT_EQ(style->menu()->title(), "Style");
    QStringList titles;
    for (QAction* item : style->menu()->actions())
        titles << item->text();
    EXPECT_EQ(titles, QStringList({"Wireframe", "Textured Wireframe", "ClearView", "Solid"}));
    QAction* viewpoint = panel->toolbarItemForItemIdentifier(LiveViewTBViewpointItemIdentifier);
    ASSERT_TRUE(viewpoint && viewpoint->menu());
    EXPECT_EQ(viewpoint->menu()->actions().size(), 4);
}

// Every item shows the picture of its own from the panel's resources, no two
// alike.
TEST_F(LiveViewToolbarTest, EveryItemShowsItsOwnPicture)
{
    const QStringList allowed = LiveViewController::toolbarAllowedItemIdentifiers();
    std::vector<std::pair<QIcon, QString>> icons;
    // The first ten allowed identifiers are the real items; the separator and spaces after them
    // have no picture to compare.
    for (int i = 0; i < 10; ++i) {
        QAction* item = panel->toolbarItemForItemIdentifier(allowed[i]);
        ASSERT_NE(item, nullptr) << allowed[i].toStdString();
        // The pairs are collected first because the helper needs the whole set to tell whether two
        // pictures are alike.
        icons.emplace_back(item->icon(), item->property("image").toString());
    }
    ExpectIconsShowTheirPictures(icons);
}

TEST_F(LiveViewToolbarTest, NavigationItemsSwitchTheMode)
{
    QDVDocument* document = documents->newDocument();
    ASSERT_NE(document, nullptr);
    DocState* settings = document->documentModel()->itsDocState;
    struct Case {
        const char* identifier;
        int16_t mode;
        uint8_t controlled;
    };
    // The order makes each trigger change something: from controlled fly to animated walk both
    // fields change, then only the mode, then both again. An item that did nothing would fail
    // against the values left by the one before.
    for (const Case& c : {Case{LiveViewTBCtrlFlyItemIdentifier, kFlyAround, 1},
                          Case{LiveViewTBAnimWalkItemIdentifier, kWalkThrough, 0},
                          Case{LiveViewTBAnimFlyItemIdentifier, kFlyAround, 0},
                          Case{LiveViewTBCtrlWalkItemIdentifier, kWalkThrough, 1}}) {
        QAction* item = nullptr;
        // Looks among the actions placed on the toolbar rather than asking for an item by
        // identifier, so the test triggers what a user would click.
        for (QAction* action : panel->toolbar()->actions())
            if (action->objectName() == c.identifier)
                item = action;
        ASSERT_NE(item, nullptr) << c.identifier;
        item->trigger();
        EXPECT_EQ(settings->cameraMode, c.mode) << c.identifier;
        EXPECT_EQ(settings->setting316, c.controlled) << c.identifier;
    }
}

TEST_F(LiveViewToolbarTest, ArrangementIsKeptAndUnknownIdentifiersSkipped)
{
    // An unknown identifier is dropped without disturbing its neighbours, while a space is a valid
    // entry. Four go in and three come out, in the same order, both on the toolbar and in the
    // stored list.
    panel->setToolbarItemIdentifiers(
        {LiveViewTBRenderFinalItemIdentifier, "No Such Item", "FlexibleSpace", LiveViewTBViewpointItemIdentifier});
    const QStringList kept = {LiveViewTBRenderFinalItemIdentifier, "FlexibleSpace", LiveViewTBViewpointItemIdentifier};
    EXPECT_EQ(panel->toolbarItemIdentifiers(), kept);
    EXPECT_EQ(QSettings().value(LiveViewToolbarIdentifier).toStringList(), kept);
    // A damaged kept list shows what it can.
    QSettings().setValue(LiveViewToolbarIdentifier, QStringList({"garbage", LiveViewTBAnimWalkItemIdentifier}));
    panel->setupToolbar();
    EXPECT_EQ(panel->toolbarItemIdentifiers(), QStringList({LiveViewTBAnimWalkItemIdentifier}));
}

TEST_F(LiveViewToolbarTest, ResizeAsksForAFinalFrame)
{
    panel->window()->show();
    // Cleared after the window is shown, since showing it may already ask for a frame and hide
    // whether the resize did.
    gRefreshRender = 0;
    // The new size is taken from the current one so that it always differs; Qt sends no resize
    // event for an unchanged size.
    panel->window()->resize(panel->window()->size() + QSize(40, 30));
    EXPECT_EQ(gRefreshRender, 1);
}

TEST_F(LiveViewToolbarTest, UndoInThePanelUndoesTheDesign)
{
    QDVDocument* document = documents->newDocument();
    ASSERT_NE(document, nullptr);
    DocumentModel* model = document->documentModel();
    AddRectangle(model->itsLayers, 0, 0, 10);
    // The rectangle is added straight to the model, so it becomes undoable only with this stored
    // step.
    ASSERT_EQ(StoreUndo("Rectangle"), 1);
    ASSERT_NE(model->itsLayers->firstObject, nullptr);

    ASSERT_TRUE(panel->undoAction() && panel->redoAction());
    EXPECT_EQ(panel->undoAction()->shortcut(), QKeySequence(QKeySequence::Undo));
    panel->undoAction()->trigger();
    // The first object is read through the model each time, not kept in a local pointer, because
    // undo and redo take the object out and put one back.
    EXPECT_EQ(model->itsLayers->firstObject, nullptr);
    panel->redoAction()->trigger();
    EXPECT_NE(model->itsLayers->firstObject, nullptr);
}

}  // namespace
