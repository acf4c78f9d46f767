/*
 * Rearranges a document window around the 3D view and supplies its toolbar, settings sheet and
 * redraw. SetUpLiveViewCentredWindow hides the plan parts, moves the 3D view into the container
 * and fills the toolbar, whose items are made from the table kItems. The Settings item opens a
 * sheet that copies the document's speed and the global field-of-view command into two sliders,
 * and back on OK. InstallLiveViewCentredShellServices puts the 3D redraw in front of the shell's,
 * which is kept in sShellRefresh.
 */
#include "tools/common/frame/live_view_centred_window.h"

#include "shell/core/context_menu_factory.h"
#include "shell/core/live_view_controller.h"
#include "shell/core/window_controller.h"
#include "shell/core/app_controller.h"
#include "shell/core/live_view_sheets.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/render_flags.h"
#include "engine/model/shell_services.h"

#include "ui_CentredGeneralProperties.h"

#include <QAction>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QSettings>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

namespace {

// Each row holds identifier, label, palette label, tool tip, image and action. A null action is no
// inert item: the Settings identifier opens the sheet, and any other row without an action gets
// the viewpoint menu. The allowed identifiers follow the order of the rows.
const LiveViewToolbarItemSpec kItems[] = {
    {kCentredAnimWalkItem, QT_TRANSLATE_NOOP("QDVWindowController", "Free Walk"),
     QT_TRANSLATE_NOOP("QDVWindowController", "Free Walkthrough"),
     QT_TRANSLATE_NOOP("QDVWindowController", "Activates animated walkthrough navigation mode"), "LVTBAnimWalk.png",
     &LiveViewController::freeWalkThrough},
    {kCentredAnimFlyItem, QT_TRANSLATE_NOOP("QDVWindowController", "Free Fly"),
     QT_TRANSLATE_NOOP("QDVWindowController", "Free Fly Around"),
     QT_TRANSLATE_NOOP("QDVWindowController", "Activates animated fly-around navigation mode"), "LVTBAnimFly.png",
     &LiveViewController::freeFlyAround},
    {kCentredCtrlWalkItem, QT_TRANSLATE_NOOP("QDVWindowController", "Ctrl. Walk"),
     QT_TRANSLATE_NOOP("QDVWindowController", "Controlled Walkthrough"),
     QT_TRANSLATE_NOOP("QDVWindowController", "Activates controlled walkthrough navigation mode"), "LVTBCtrlWalk.png",
     &LiveViewController::controlledWalkThrough},
    {kCentredCtrlFlyItem, QT_TRANSLATE_NOOP("QDVWindowController", "Ctrl. Fly"),
     QT_TRANSLATE_NOOP("QDVWindowController", "Controlled Fly Around"),
     QT_TRANSLATE_NOOP("QDVWindowController", "Activates controlled fly-around navigation mode"), "LVTBCtrlFly.png",
     &LiveViewController::controlledFlyAround},
    {kCentredGeneralOptionsItem, QT_TRANSLATE_NOOP("QDVWindowController", "Settings"),
     QT_TRANSLATE_NOOP("QDVWindowController", "Settings"),
     QT_TRANSLATE_NOOP("QDVWindowController", "Set general options such as navigation speed and camera angles"),
     "LVTBGeneralOptions.png", nullptr},
    {kCentredViewpointItem, QT_TRANSLATE_NOOP("QDVWindowController", "Viewpoint"),
     QT_TRANSLATE_NOOP("QDVWindowController", "Viewpoint"),
     QT_TRANSLATE_NOOP("QDVWindowController", "Change the current viewpoint"), "LVTBViewpoint.png", nullptr},
};

QString Tr(const char* text) { return QCoreApplication::translate("QDVWindowController", text); }

// Stored speed less slider position: a stored 8 shows as 2, and position 2 is stored as 8.
constexpr int kNavigationSpeedBase = 6;
// The command for slider position 0; position 3 is command 5319.
constexpr int kFirstFOVCommand = 5316;

QAction* FloorItem(QToolBar* toolbar)
{
    for (QAction* action : toolbar->actions()) {
        if (action->objectName() == QLatin1String(kCentredActiveFloorItem))
            return action;
    }
    return nullptr;
}

void FillToolbar(QToolBar* toolbar, const QStringList& identifiers)
{
    // Looked up before the bar is emptied, since the search goes through the bar's actions.
    // removeAction does not delete it, so the same action returns to its new place, while the
    // other items are made afresh.
    QAction* floor = FloorItem(toolbar);
    for (QAction* action : toolbar->actions())
        toolbar->removeAction(action);
    FillToolbarWithItems(toolbar, identifiers, [toolbar, floor](const QString& identifier) {
        if (identifier == QLatin1String(kCentredActiveFloorItem))
            return floor;
        return CentredToolbarItemForItemIdentifier(identifier, toolbar);
    });
}

}  // namespace

QStringList CentredToolbarAllowedItemIdentifiers()
{
    QStringList identifiers{QString::fromLatin1(kCentredActiveFloorItem)};
    for (const LiveViewToolbarItemSpec& item : kItems)
        identifiers << QString::fromLatin1(item.identifier);
    identifiers << kToolbarSeparatorItemIdentifier << kToolbarSpaceItemIdentifier
                << kToolbarFlexibleSpaceItemIdentifier;
    return identifiers;
}

QStringList CentredToolbarDefaultItemIdentifiers()
{
    return {kCentredActiveFloorItem, kToolbarFlexibleSpaceItemIdentifier, kCentredAnimWalkItem, kCentredAnimFlyItem,
            kCentredCtrlWalkItem,    kCentredCtrlFlyItem,                 kToolbarFlexibleSpaceItemIdentifier,
            kCentredGeneralOptionsItem, kCentredViewpointItem};
}

QAction* CentredToolbarItemForItemIdentifier(const QString& identifier, QToolBar* toolbar)
{
    const LiveViewToolbarItemSpec* spec = nullptr;
    for (const LiveViewToolbarItemSpec& item : kItems) {
        // The identifiers in the table are distinct, so running on after a match changes nothing.
        if (identifier == QLatin1String(item.identifier))
            spec = &item;
    }
    if (!spec || !toolbar)
        return nullptr;
    const QString label = Tr(spec->label);
    // The toolbar is the parent and so deletes the item.
    auto* item = new QAction(LiveViewToolbarImage(spec->image), label, toolbar);
    item->setObjectName(QString::fromLatin1(spec->identifier));
    item->setIconText(label);
    if (spec->toolTip)
        item->setToolTip(Tr(spec->toolTip));
    item->setProperty("paletteLabel", Tr(spec->paletteLabel));
    if (identifier == QLatin1String(kCentredGeneralOptionsItem)) {
        QObject::connect(item, &QAction::triggered, toolbar, [] { ShowCentredGeneralProperties(); });
    } else if (spec->action) {
        // The pointer to the method is copied into the handler, but the controller is looked up at
        // each click, so making an item needs no 3D view.
        const auto action = spec->action;
        QObject::connect(item, &QAction::triggered, toolbar, [action] {
            if (LiveViewController* live = LiveViewController::sharedLiveViewController())
                (live->*action)();
        });
    } else {
        // Of the present rows only Viewpoint comes here. The factory's result is tested before its
        // title is set; with null the item simply has no menu.
        QMenu* menu = ContextMenuFactory::toolbarLiveViewViewpointMenu(toolbar);
        if (menu)
            menu->setTitle(label);
        item->setMenu(menu);
    }
    return item;
}

namespace {

// The redraw that was in the shell's services before the install; null until then, or if there was
// none.
void (*sShellRefresh)() = nullptr;

}  // namespace

void LiveViewCentredRefresh()
{
    // A redraw makes no 3D view: one exists once the window was set up.
    if (LiveViewController* live = LiveViewController::existingLiveViewController()) {
        // update() only queues a paint, so the 3D view is drawn once control is back in the event
        // loop.
        if (QWidget* view = live->liveViewOGLView())
            view->update();
    }
    if (sShellRefresh)
        sShellRefresh();
}

bool LiveViewCentredAlwaysShown() { return true; }

void InstallLiveViewCentredShellServices()
{
    gShellServices.IsLiveViewVisible = &LiveViewCentredAlwaysShown;
    // Guards a second install: without the test, sShellRefresh would become LiveViewCentredRefresh
    // itself, and the first redraw would call itself without end.
    if (gShellServices.Refresh != &LiveViewCentredRefresh) {
        sShellRefresh = gShellServices.Refresh;
        gShellServices.Refresh = &LiveViewCentredRefresh;
    }
}

// Every part is looked up and tested on its own, so a window lacking a slider or tabs still gets
// its 3D view and toolbar.
void SetUpLiveViewCentredWindow(QDVWindowController& controller)
{
    QMainWindow* window = controller.window();
    if (!window)
        return;
    // The plan view is kept, but not shown; neither are the plan tabs and
    // the elevation slider.
    if (QTabBar* tabs = controller.docTabView())
        tabs->hide();
    if (QWidget* slider = window->findChild<QWidget*>(QStringLiteral("elevationSliderView")))
        slider->hide();
    if (QWidget* plan = controller.scrollView())
        plan->hide();
    QWidget* container = window->findChild<QWidget*>(QStringLiteral("docContainerView"));
    LiveViewController* live = LiveViewController::sharedLiveViewController();
    QWidget* view = live ? live->liveViewOGLView() : nullptr;
    if (container && view) {
        // The layout makes the container the view's parent, and the stretch of 1 gives it the
        // space that unstretched neighbours leave.
        if (auto* layout = qobject_cast<QBoxLayout*>(container->layout()))
            layout->addWidget(view, 1);
        // Qt hides a widget that changes its parent, so it must be shown after the move.
        view->show();
    }
    if (QToolBar* toolbar = controller.docToolbar()) {
        toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        QStringList identifiers = CentredToolbarDefaultItemIdentifiers();
        const QVariant saved = QSettings().value(QString::fromLatin1(kCentredToolbarIdentifier));
        // A saved arrangement replaces the default whole and is not merged with it: an item
        // missing from the saved list stays off the bar.
        if (saved.isValid())
            identifiers = saved.toStringList();
        FillToolbar(toolbar, identifiers);
    }
}

CentredGeneralPropertiesController::CentredGeneralPropertiesController(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::CentredGeneralProperties>())
{
    ui_->setupUi(this);
    // Both buttons end in dismissGeneralPropertiesSheet, whose tag is also the dialog's result; 1
    // and 0 match QDialog's Accepted and Rejected.
    connect(ui_->okButton, &QPushButton::clicked, this, [this] { dismissGeneralPropertiesSheet(kOKTag); });
    connect(ui_->cancelButton, &QPushButton::clicked, this, [this] { dismissGeneralPropertiesSheet(kCancelTag); });
}

// Defined here because the unique_ptr needs the complete Ui class to delete it, and the header
// only declares that class.
CentredGeneralPropertiesController::~CentredGeneralPropertiesController() = default;

QSlider* CentredGeneralPropertiesController::navigationSpeedSlider() const { return ui_->navigationSpeedSlider; }
QSlider* CentredGeneralPropertiesController::FOVSlider() const { return ui_->FOVSlider; }

void CentredGeneralPropertiesController::initializeControlStates()
{
    const DocState* settings = CurrentDocState();
    if (!settings)
        return;
    // The speed lives in background3DStyle, whatever the name suggests. A slider limits values to
    // its range, so a stored speed outside it shows as the nearest end, and OK then stores that
    // end.
    ui_->navigationSpeedSlider->setValue(settings->background3DStyle - kNavigationSpeedBase);
    ui_->FOVSlider->setValue(gCurrentFOVCmd - kFirstFOVCommand);
}

// The reverse of initializeControlStates, with the same two offsets; a change to one must be made
// in the other. The field of view goes to a global, the speed to the document's state.
void CentredGeneralPropertiesController::saveControlStates()
{
    DocState* settings = CurrentDocState();
    if (!settings)
        return;
    settings->background3DStyle = static_cast<int16_t>(ui_->navigationSpeedSlider->value() + kNavigationSpeedBase);
    gCurrentFOVCmd = ui_->FOVSlider->value() + kFirstFOVCommand;
    LVGeneralPropertiesController::setFOVValues(gCurrentFOVCmd);
}

void CentredGeneralPropertiesController::dismissGeneralPropertiesSheet(int tag)
{
    // The state is tested again here, so an OK without one marks nothing for redrawing. Cancel
    // skips the block and leaves the stored values alone.
    if (tag == kOKTag && CurrentDocState()) {
        saveControlStates();
        // Both flags are set before the repaint is requested, after the new values are stored.
        gRenderDirty = 1;
        gRefreshRender = 1;
        if (LiveViewController* live = LiveViewController::sharedLiveViewController()) {
            if (QWidget* view = live->liveViewOGLView())
                view->update();
        }
    }
    // Reached on every path; it ends the exec() in ShowCentredGeneralProperties.
    done(tag);
}

void ShowCentredGeneralProperties()
{
    if (!CurrentDocState())
        return;
    AppController* app = AppController::sharedAppController();
    QDVWindowController* controller = app ? app->mainWindowController() : nullptr;
    // The sheet can live on the stack because exec() returns only after done(). Without a main
    // window it has no parent.
    CentredGeneralPropertiesController sheet(controller ? controller->window() : nullptr);
    // Must come before exec(), or the sliders would show the form's own positions.
    sheet.initializeControlStates();
    sheet.exec();
}
