/*
 * Builds two viewpoint menus from one table of four commands, so titles and command numbers agree
 * in both. The pop-up form differs only by a hidden item placed ahead of them.
 */
#include "tools/common/live_view/design_viewpoint_menus.h"

#include "shell/core/command_numbers.h"
#include "shell/core/plan_view_actions.h"

#include <QCoreApplication>
#include <QMenu>

namespace {

void ViewpointItems(QMenu* menu)
{
    struct Item {
        const char* title;
        int32_t command;
    };
    // The titles are only marked for translation here and are looked up when a menu is built, so a
    // translator installed in between takes effect. The context string must match the one passed
    // to translate.
    static const Item kItems[] = {
        {QT_TRANSLATE_NOOP("ContextMenuFactory", "View from Design's Top Edge"), command::kViewFromLotTop},
        {QT_TRANSLATE_NOOP("ContextMenuFactory", "View from Design's Bottom Edge"), command::kViewFromLotBottom},
        {QT_TRANSLATE_NOOP("ContextMenuFactory", "View from Design's Left Edge"), command::kViewFromLotLeft},
        {QT_TRANSLATE_NOOP("ContextMenuFactory", "View from Design's Right Edge"), command::kViewFromLotRight},
    };
    for (const Item& item : kItems)
        AddCommandItem(menu, QCoreApplication::translate("ContextMenuFactory", item.title), item.command,
                       "setViewpoint:");
}

}  // namespace

QMenu* ToolbarDesignViewpointMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    ViewpointItems(menu);
    return menu;
}

QMenu* DesignViewpointMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    // The pull-down's face: no title, not shown in the menu.
    menu->addAction(QString())->setVisible(false);
    ViewpointItems(menu);
    return menu;
}
