// The door/window tool's plan context menus: the short background menu,
// shown by a right click on the empty workspace through the window, and the
// outlines' "Convert to" targets by component kind.

#include "engine/model/edit_state.h"
#include "engine/model/globals.h"
#include "engine/model/hit_testing.h"
#include "engine/model/objects.h"
#include "shell/core/plan_clicks.h"
#include "shell/core/window_controller.h"
#include "tests/tools/portano/shell/component_window_fixture.h"
#include "tools/portano/component_menus.h"
#include "tools/portano/component_outlines.h"

#include <QMenu>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Shows the tool's context menus, first through a real right click and then by calling the menu
// builders directly, and compares their titles, tags and action properties with literal lists.
// Titles flattens a menu to one string per action, so that order and separators are checked in a
// single comparison. MenuShowSpy uses it to read a menu that opens and closes while the click is
// being handled.
QStringList Titles(const QMenu* menu)
{
    QStringList titles;
    for (const QAction* item : menu->actions())
        titles << (item->isSeparator() ? QStringLiteral("-") : item->text());
    return titles;
}

// Records the titles of the first menu shown and closes it.
class MenuShowSpy : public QObject {
public:
    QStringList shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* menu = qobject_cast<QMenu*>(watched);
        // The filter sits on the application and sees the events of other objects too, so the cast
        // drops what is not a menu, and the empty check keeps a later menu from overwriting the
        // first record.
        if (menu && event->type() == QEvent::Show && shown.isEmpty()) {
            shown = Titles(menu);
            // Closing waits for the event loop, so the menu finishes its own show handling first.
            QTimer::singleShot(0, menu, &QMenu::close);
        }
        return false;
    }
};

class ComponentMenusTest : public ComponentWindowTest {};

TEST_F(ComponentMenusTest, ARightClickOnTheEmptyWorkspaceShowsTheFiveItems)
{
    gCurTool = kArrowTool;
    QDVDocumentView* plan = document->windowController()->docView();
    QWidget* top = plan->window();
    MenuShowSpy spy;
    qApp->installEventFilter(&spy);
    // A corner of the plan view's visible part, away from the drawn casing.
    const QPoint corner = plan->mapTo(top, plan->visibleRegion().boundingRect().topLeft() + QPoint(6, 6));
    QTest::mouseClick(top->windowHandle(), Qt::RightButton, {}, corner);
    // Gives the posted close time to run while the spy is still installed.
    QTest::qWait(100);
    qApp->removeEventFilter(&spy);
    const QStringList expected = {"Grid Properties...", "Hide Grid", "Snap to Grid", "-", "Paste"};
    EXPECT_EQ(spy.shown, expected);

    std::unique_ptr<QMenu> menu(ComponentToolBaseContextMenu(nullptr));
    EXPECT_EQ(Titles(menu.get()), (QStringList{"Grid Properties...", "Show Grid", "Snap to Grid", "-", "Paste"}));
}

TEST_F(ComponentMenusTest, EachComponentKindOffersTheOtherTwoToConvertTo)
{
    struct {
        int kind;
        QStringList targets;
        QList<int> tags;
    } cases[] = {{kGrillComponent, {"Casing", "Panel"}, {kConvertToCasingTag, kConvertToPanelTag}},
                 {kPanelComponent, {"Casing", "Grill"}, {kConvertToCasingTag, kConvertToGrillTag}},
                 {kDoorCasingComponent, {"Panel", "Grill"}, {kConvertToPanelTag, kConvertToGrillTag}},
                 {kWindowCasingComponent, {"Panel", "Grill"}, {kConvertToPanelTag, kConvertToGrillTag}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // The kind is stored as a float in param4, so one casing can stand in for four kinds.
        casing->param4 = static_cast<float>(c.kind);
        ClickInfo click;
        click.hitObject = casing;
        std::unique_ptr<QMenu> menu(ComponentToolObjectContextMenu(&click, nullptr));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(Titles(menu.get()), (QStringList{"Bring to Front", "Send to Back", "-", "Convert to"}));
        // Building the menu also records the clicked object's ID in this global.
        EXPECT_EQ(gContextFoundObj, casing->objectID);
        QMenu* convert = menu->actions().back()->menu();
        ASSERT_NE(convert, nullptr);
        EXPECT_EQ(Titles(convert), c.targets);
        QList<int> tags;
        for (const QAction* item : convert->actions()) {
            tags << item->data().toInt();
            EXPECT_EQ(item->property("action").toString(), QStringLiteral("convertObject:"));
        }
        EXPECT_EQ(tags, c.tags);
    }
    // Puts back the kind DrawCasing gave the outline.
    casing->param4 = static_cast<float>(kDoorCasingComponent);

    ClickInfo nothing;
    // A click that hit nothing gives no menu, and neither does a null click.
    EXPECT_EQ(ComponentToolObjectContextMenu(&nothing, nullptr), nullptr);
    EXPECT_EQ(ComponentToolObjectContextMenu(nullptr, nullptr), nullptr);
}

}  // namespace
