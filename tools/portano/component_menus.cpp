// Menus of widgets: the full build only.
#ifdef DOMISTO_TOOL_FRAME
#include "tools/portano/component_menus.h"

#include "engine/model/hit_testing.h"
#include "engine/model/objects.h"
#include "shell/core/context_menu_factory.h"
#include "shell/core/plan_clicks.h"
#include "shell/core/plan_view_actions.h"
#include "tools/portano/component_outlines.h"
#include "tools/portano/component_palettes.h"

#include <QCoreApplication>
#include <QMenu>

#include <algorithm>
#include <array>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("ContextMenuFactory", text); }

constexpr int32_t kShowGridTag = 5044;
constexpr int32_t kSnapToGridTag = 5045;
constexpr int32_t kBringToFrontTag = 5105;
constexpr int32_t kSendToBackTag = 5106;

// Doors, windows, components, accessories, skylights and dormers.
constexpr std::array<int16_t, 6> kTypesWithoutMenu = {16, 17, 56, 157, 160, 166};

// Offers the kinds other than the outline's own. Both casing kinds share one target, so a window
// or a door casing is offered only panel and grill. A panel, and also kind -1 (no component),
// falls to the last branch and gets casing and grill.
QMenu* ConvertMenu(QMenu* parent, int32_t kind)
{
    auto* menu = new QMenu(Tr("Convert to"), parent);
    const auto item = [menu](const char* title, int tag) { AddCommandItem(menu, Tr(title), tag, "convertObject:"); };
    if (kind == kWindowCasingComponent || kind == kDoorCasingComponent) {
        item("Panel", kConvertToPanelTag);
        item("Grill", kConvertToGrillTag);
    } else if (kind == kGrillComponent) {
        item("Casing", kConvertToCasingTag);
        item("Panel", kConvertToPanelTag);
    } else {
        item("Casing", kConvertToCasingTag);
        item("Grill", kConvertToGrillTag);
    }
    return menu;
}

// Accepts 2D shapes of subtype 1 to 7 that belong neither to the symbol editor nor to a section
// detail. Only these get the two order items in the object menu; other objects get the shared
// menu's items instead.
bool IsOutline(Objex* object)
{
    return object->type == kDetailShapeObj && object->subtype >= 1 && object->subtype <= 7 &&
           !IsObjectSymbolEditorObject(object) && !IsObjectSectionDetailObject(object);
}

// The shared menu's items for the object, less those that start another
// tool and the object name.
void SharedItems(QMenu* menu, const ClickInfo& click)
{
    QMenu* shared = ContextMenuFactory::objectContextMenuWithClickInfo(&click, menu);
    if (!shared)
        return;
    // actions() returns its list by value, so taking actions out of the shared menu inside the
    // loop does not disturb the walk.
    for (QAction* action : shared->actions()) {
        const QString name = action->property("action").toString();
        if (name.startsWith(QLatin1String("launch")) || name == QLatin1String("setObjectName:"))
            continue;
        // A kept action changes owner before the shared menu goes; an action still parented to
        // that menu would be deleted with it and vanish from the new one.
        shared->removeAction(action);
        action->setParent(menu);
        // The window flags are handed on because the one-argument setParent of a widget resets
        // them, and a submenu without its popup flag would sit inside the parent as a plain child
        // widget.
        if (QMenu* sub = action->menu())
            sub->setParent(menu, sub->windowFlags());
        menu->addAction(action);
    }
    // Has to follow the loop: whatever was skipped and still belongs to the shared menu goes with
    // it.
    delete shared;
}

}  // namespace

QMenu* ComponentToolBaseContextMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    AddActionItem(menu, Tr("Grid Properties..."), "setGridProperties:");
    AddCommandItem(menu, Tr("Show Grid"), kShowGridTag, "toggleGrid:");
    AddCommandItem(menu, Tr("Snap to Grid"), kSnapToGridTag, "snapToGrid:")->setCheckable(true);
    menu->addSeparator();
    AddActionItem(menu, Tr("Paste"), "paste:");
    return menu;
}

QMenu* ComponentToolToolbarToolsetMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    // The toolsets' names are the same in every language.
    AddCommandItem(menu, QStringLiteral("Casings"), kCasingsToolSet, "setToolset:");
    AddCommandItem(menu, QStringLiteral("Panels"), kPanelsToolSet, "setToolset:");
    AddCommandItem(menu, QStringLiteral("Grills"), kGrillsToolSet, "setToolset:");
    return menu;
}

QMenu* ComponentToolObjectContextMenu(const ClickInfo* click, QWidget* parent)
{
    if (!click || !click->hitObject)
        return nullptr;
    Objex* found = click->hitObject;
    if (std::find(kTypesWithoutMenu.begin(), kTypesWithoutMenu.end(), found->type) != kTypesWithoutMenu.end())
        return nullptr;
    Objex* root = GetRootObject(found);
    auto* menu = new QMenu(parent);
    if (IsOutline(found)) {
        AddCommandItem(menu, Tr("Bring to Front"), kBringToFrontTag, "alterObjectPosition:");
        AddCommandItem(menu, Tr("Send to Back"), kSendToBackTag, "alterObjectPosition:");
        menu->addSeparator();
    } else {
        SharedItems(menu, *click);
    }
    // Set after the shared menu, which records a group's first child instead.
    gContextFoundObj = found->objectID;
    // 0 records an object without a root.
    gContextParentObj = root ? root->objectID : 0;
    // The kind is read from the root when there is one, else from the hit object. A root that is
    // not a 2D shape gives -1 and so the casing and grill targets.
    menu->addMenu(ConvertMenu(menu, ComponentKindOf(root ? root : found)));
    return menu;
}

void PopUpComponentToolBaseContextMenu(QWidget* view, POINT where)
{
    if (view)
        PopUpPlanContextMenu(ComponentToolBaseContextMenu(view), view, where);
}

void PopUpComponentToolObjectContextMenu(QWidget* view, POINT where, const ClickInfo& click)
{
    if (view)
        PopUpPlanContextMenu(ComponentToolObjectContextMenu(&click, view), view, where);
}
#endif
