// The 3D view panel's toolbar, its resize redraw and its undo and redo.
//
// The panel is a plain tool window, so the toolbar sits at the top of its
// layout. Which items it shows is the user's: the list of item identifiers is
// kept under the toolbar's identifier, and identifiers that name no item are
// skipped, so an old or damaged list never breaks the panel.

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/render_flags.h"
#include "shell/core/context_menu_factory.h"
#include "shell/core/live_view_controller.h"
#include "shell/core/tool_palettes.h"

#include <QAction>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QIcon>
#include <QSettings>
#include <QToolBar>
#include <QToolButton>

// The pictures live in the library's resources, which a static library has to
// register itself (outside any namespace).
static void RegisterLiveViewImages()
{
    // The static local runs its initialiser on the first call only, so callers may ask before
    // every picture. The function has to stay at file scope because Q_INIT_RESOURCE declares an
    // outside function, which a namespace would rename.
    static const bool registered = [] {
        Q_INIT_RESOURCE(LiveView);
        return true;
    }();
    (void)registered;
}

namespace {

using ToolbarItemSpec = LiveViewToolbarItemSpec;

// Menu buttons have no plain action: they pop up their menu.
const ToolbarItemSpec kToolbarItems[] = {
    {LiveViewTBAnimWalkItemIdentifier, QT_TRANSLATE_NOOP("LiveViewController", "Free Walk"),
     QT_TRANSLATE_NOOP("LiveViewController", "Free Walkthrough"),
     QT_TRANSLATE_NOOP("LiveViewController", "Activates animated walkthrough navigation mode"), "LVTBAnimWalk.png",
     &LiveViewController::freeWalkThrough},
    {LiveViewTBAnimFlyItemIdentifier, QT_TRANSLATE_NOOP("LiveViewController", "Free Fly"),
     QT_TRANSLATE_NOOP("LiveViewController", "Free Fly Around"),
     QT_TRANSLATE_NOOP("LiveViewController", "Activates animated fly-around navigation mode"), "LVTBAnimFly.png",
     &LiveViewController::freeFlyAround},
    {LiveViewTBCtrlWalkItemIdentifier, QT_TRANSLATE_NOOP("LiveViewController", "Ctrl. Walk"),
     QT_TRANSLATE_NOOP("LiveViewController", "Controlled Walkthrough"),
     QT_TRANSLATE_NOOP("LiveViewController", "Activates controlled walkthrough navigation mode"), "LVTBCtrlWalk.png",
     &LiveViewController::controlledWalkThrough},
    {LiveViewTBCtrlFlyItemIdentifier, QT_TRANSLATE_NOOP("LiveViewController", "Ctrl. Fly"),
     QT_TRANSLATE_NOOP("LiveViewController", "Controlled Fly Around"),
     QT_TRANSLATE_NOOP("LiveViewController", "Activates controlled fly-around navigation mode"), "LVTBCtrlFly.png",
     &LiveViewController::controlledFlyAround},
    {LiveViewTBRenderStyleItemIdentifier, QT_TRANSLATE_NOOP("LiveViewController", "Style"),
     QT_TRANSLATE_NOOP("LiveViewController", "Rendering Style"), QT_TRANSLATE_NOOP("LiveViewController", "Choose rendering style"),
     "LVTBRenderStyle.png", nullptr},
    {LiveViewTBRenderFinalItemIdentifier, QT_TRANSLATE_NOOP("LiveViewController", "Render"),
     QT_TRANSLATE_NOOP("LiveViewController", "Final Render"), QT_TRANSLATE_NOOP("LiveViewController", "Perform a final render"),
     "LVTBFinal.png", &LiveViewController::renderFinal},
    {LiveViewTBRenderShadowsItemIdentifier, QT_TRANSLATE_NOOP("LiveViewController", "Shadows"),
     QT_TRANSLATE_NOOP("LiveViewController", "Render Shadows"), QT_TRANSLATE_NOOP("LiveViewController", "Render scene with shadows"),
     "LVTBShadows.png", &LiveViewController::renderShadows},
    {LiveViewTBLightOptsItemIdentifier, QT_TRANSLATE_NOOP("LiveViewController", "Lighting"),
     QT_TRANSLATE_NOOP("LiveViewController", "Lighting"), QT_TRANSLATE_NOOP("LiveViewController", "Set scene lighting options"),
     "LVTBLighting.png", &LiveViewController::showLightProperties},
    {LiveViewTBGeneralOptsItemIdentifier, QT_TRANSLATE_NOOP("LiveViewController", "Settings"),
     QT_TRANSLATE_NOOP("LiveViewController", "Settings"),
     QT_TRANSLATE_NOOP("LiveViewController", "Set general options such as navigation speed and rendering optimizations"),
     "LVTBGeneralOptions.png", &LiveViewController::showRenderProperties},
    {LiveViewTBViewpointItemIdentifier, QT_TRANSLATE_NOOP("LiveViewController", "Viewpoint"),
     QT_TRANSLATE_NOOP("LiveViewController", "Viewpoint"), QT_TRANSLATE_NOOP("LiveViewController", "Change the current viewpoint"),
     "LVTBViewpoint.png", nullptr},
};

// Exact, case-sensitive lookup by a linear scan. The pointer goes into the constant table, so it
// stays valid for the life of the program and nobody frees it.
const ToolbarItemSpec* FindToolbarItem(const QString& identifier)
{
    for (const ToolbarItemSpec& spec : kToolbarItems)
        if (identifier == QLatin1String(spec.identifier))
            return &spec;
    // Spacer identifiers end here too, since the table holds none; FillToolbarWithItems sorts them
    // out before it asks for an item.
    return nullptr;
}

// The three layout identifiers that FillToolbarWithItems builds itself. A new kind of spacer has
// to be added here, there and in toolbarAllowedItemIdentifiers.
bool IsSpacerIdentifier(const QString& identifier)
{
    return identifier == QLatin1String(kToolbarSeparatorItemIdentifier) ||
           identifier == QLatin1String(kToolbarSpaceItemIdentifier) ||
           identifier == QLatin1String(kToolbarFlexibleSpaceItemIdentifier);
}

// The context must stay the one used in the table's QT_TRANSLATE_NOOP entries. Those only mark the
// text for translation, and the lookup happens here, when an item is made.
QString Localized(const char* text) { return QCoreApplication::translate("LiveViewController", text); }

}  // namespace

// The item's picture from the panel's resources (drawn by
// scripts/live-view-icons.cpp).
QIcon LiveViewToolbarImage(const char* image)
{
    // Registration has to come before the icon is made, or the ":/" path would find no picture in
    // a statically linked build.
    RegisterLiveViewImages();
    return QIcon(QStringLiteral(":/") + QLatin1String(image));
}

// Appends to whatever the toolbar already holds, in list order; emptying it first is the caller's
// part, as fillToolbar does. The callback is asked only about identifiers that are not spacers,
// and a null answer skips that entry without ending the loop. An identifier may occur more than
// once, as the separator does in the default list.
void FillToolbarWithItems(QToolBar* toolbar, const QStringList& identifiers,
                          const std::function<QAction*(const QString&)>& itemFor)
{
    if (!toolbar)
        return;
    for (const QString& identifier : identifiers) {
        if (IsSpacerIdentifier(identifier)) {
            QAction* spacer = nullptr;
            if (identifier == QLatin1String(kToolbarSeparatorItemIdentifier)) {
                spacer = toolbar->addSeparator();
            } else {
                // A toolbar has no plain space of its own, so an empty widget stands in: one that
                // expands takes up the free width, the other is a fixed 16 pixels. The action that
                // addWidget returns owns the widget, so deleting the action later removes the gap
                // as well.
                auto* gap = new QWidget(toolbar);
                if (identifier == QLatin1String(kToolbarFlexibleSpaceItemIdentifier))
                    gap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
                else
                    gap->setFixedWidth(16);
                spacer = toolbar->addWidget(gap);
            }
            // The name is what toolbarItemIdentifiers reads back, so without it a spacer would be
            // saved as an empty identifier.
            spacer->setObjectName(identifier);
            continue;
        }
        QAction* item = itemFor(identifier);
        if (!item)
            continue;
        // Adding an action does not pass ownership to the toolbar, so the callback must return one
        // that already has a parent.
        toolbar->addAction(item);
        // The button exists only once the action has been added, hence the order. InstantPopup
        // opens the menu on a plain click; these actions have no triggered handler, so the default
        // mode would make a click do nothing.
        if (item->menu()) {
            if (auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(item))) {
                button->setPopupMode(QToolButton::InstantPopup);
                button->setFixedSize(32, 32);
            }
        }
    }
}

// Everything a toolbar may hold: the table's items in table order, then the three spacers. A row
// added to the table shows up here by itself, but not in the default list.
QStringList LiveViewController::toolbarAllowedItemIdentifiers()
{
    QStringList identifiers;
    for (const ToolbarItemSpec& spec : kToolbarItems)
        identifiers << QString::fromLatin1(spec.identifier);
    identifiers << kToolbarSeparatorItemIdentifier << kToolbarSpaceItemIdentifier
                << kToolbarFlexibleSpaceItemIdentifier;
    return identifiers;
}

// Used while no list has been saved. The three separators part navigation, rendering, options and
// viewpoint.
QStringList LiveViewController::toolbarDefaultItemIdentifiers()
{
    return {LiveViewTBAnimWalkItemIdentifier,     LiveViewTBAnimFlyItemIdentifier,
            LiveViewTBCtrlWalkItemIdentifier,     LiveViewTBCtrlFlyItemIdentifier,
            kToolbarSeparatorItemIdentifier,      LiveViewTBRenderStyleItemIdentifier,
            LiveViewTBRenderFinalItemIdentifier,  LiveViewTBRenderShadowsItemIdentifier,
            kToolbarSeparatorItemIdentifier,      LiveViewTBLightOptsItemIdentifier,
            LiveViewTBGeneralOptsItemIdentifier,  kToolbarSeparatorItemIdentifier,
            LiveViewTBViewpointItemIdentifier};
}

// Makes a new action on each call, owned by the toolbar, so two calls with one identifier give two
// independent items. Gives null for an identifier outside the table, and also before setupToolbar
// has made the toolbar.
QAction* LiveViewController::toolbarItemForItemIdentifier(const QString& identifier)
{
    const ToolbarItemSpec* spec = FindToolbarItem(identifier);
    if (!spec || !toolbar_)
        return nullptr;
    const QString label = Localized(spec->label);
    auto* item = new QAction(LiveViewToolbarImage(spec->image), label, toolbar_);
    // The untranslated identifier, not the label, becomes the object name, so a saved list still
    // works after a change of language.
    item->setObjectName(QString::fromLatin1(spec->identifier));
    item->setToolTip(Localized(spec->toolTip));
    item->setIconText(label);
    item->setProperty("paletteLabel", Localized(spec->paletteLabel));
    item->setProperty("image", QString::fromLatin1(spec->image));
    if (spec->action) {
        auto action = spec->action;
        // With the controller as context object the connection ends when the controller is
        // destroyed, so the captured pointer is not used after that.
        connect(item, &QAction::triggered, this, [this, action] { (this->*action)(); });
        return item;
    }
    // Only two rows have no action, style and viewpoint, so whatever is not style gets the
    // viewpoint menu. Another row without an action would need its own case here.
    const bool isStyle = identifier == QLatin1String(LiveViewTBRenderStyleItemIdentifier);
    // A menu button: its menu is also what the item shows when it overflows.
    QMenu* menu = isStyle ? ContextMenuFactory::toolbarLiveViewRenderStyleMenu(toolbar_)
                          : ContextMenuFactory::toolbarLiveViewViewpointMenu(toolbar_);
    if (menu)
        menu->setTitle(label);
    item->setMenu(menu);
    return item;
}

// May be called again: the toolbar is made once, and later calls only refill it from the saved
// list. The panel must exist by then, as its layout is read.
void LiveViewController::setupToolbar()
{
    if (!toolbar_) {
        toolbar_ = new QToolBar(liveViewPanel);
        toolbar_->setObjectName(LiveViewToolbarIdentifier);
        toolbar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
        toolbar_->setIconSize(QSize(32, 32));
        // Index 0 puts the toolbar above the rest of the panel, which works only with a box
        // layout.
        if (auto* layout = qobject_cast<QBoxLayout*>(liveViewPanel->layout()))
            layout->insertWidget(0, toolbar_);
    }
    QStringList identifiers = toolbarDefaultItemIdentifiers();
    const QVariant saved = QSettings().value(LiveViewToolbarIdentifier);
    // An invalid value means nothing was ever stored under this key; only then does the default
    // list stand.
    if (saved.isValid())
        identifiers = saved.toStringList();
    fillToolbar(identifiers);
}

// Shows the list and remembers it for the next setupToolbar. Without a toolbar, setupToolbar first
// fills one from the old list, which the second fill then replaces.
void LiveViewController::setToolbarItemIdentifiers(const QStringList& identifiers)
{
    if (!toolbar_)
        setupToolbar();
    fillToolbar(identifiers);
    // Saves what the toolbar really holds, not what was asked for. Given an unknown identifier
    // followed by a separator, only the separator is stored.
    QSettings().setValue(LiveViewToolbarIdentifier, toolbarItemIdentifiers());
}

// Reads the list back from the actions' object names, in display order; empty before the toolbar
// exists.
QStringList LiveViewController::toolbarItemIdentifiers() const
{
    QStringList identifiers;
    if (!toolbar_)
        return identifiers;
    for (QAction* action : toolbar_->actions())
        identifiers << action->objectName();
    return identifiers;
}

// Replaces the whole content. The toolbar must exist, since it is used here without a check.
void LiveViewController::fillToolbar(const QStringList& identifiers)
{
    // actions() returns a copy of the list, so taking actions out inside the loop does not disturb
    // it.
    for (QAction* action : toolbar_->actions()) {
        toolbar_->removeAction(action);
        // Deletion waits for the event loop, so an action whose own handler led here is not freed
        // while it still runs. removeAction has already taken it off the toolbar, so
        // toolbarItemIdentifiers no longer reports it.
        action->deleteLater();
    }
    FillToolbarWithItems(toolbar_, identifiers,
                         [this](const QString& identifier) { return toolbarItemForItemIdentifier(identifier); });
}

void LiveViewController::setupUndoActions()
{
    // Undo and redo in the panel act on the design, whose undo ring the
    // engine keeps.
    const DesignUndoActions actions = AddDesignUndoActions(liveViewPanel, Localized("Undo"), Localized("Redo"));
    undoAction_ = actions.undo;
    redoAction_ = actions.redo;
}

void LiveViewController::windowWillResize()
{
    // Set before update(), which only schedules a paint, so the flag is already up when that paint
    // comes. It is set even while there is no view.
    gRefreshRender = 1;
    if (liveViewOGLView_)
        liveViewOGLView_->update();
}
