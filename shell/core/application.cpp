/*
 * Carries a program from its start-up values and hook tables through the event loop to an orderly
 * quit. StartShellCore has to run before run(), which makes the delegate and the document
 * controller, opens the plans and enters the loop. Quitting goes through the TerminateApplication
 * slot, where closing the documents can still be refused. The panel functions at the end turn
 * Window menu tags into showing or hiding the 3D panel or a palette.
 */
#include "shell/core/application.h"

#include "engine/construct3d/construct3d_hooks.h"
#include "engine/construct3d/scene_build.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/globals.h"
#include "engine/model/render_flags.h"
#include "engine/model/render_hooks.h"
#include "engine/openings3d/wall_faces.h"
#include "engine/plan/plan_hooks.h"
#include "engine/render/gl_context.h"
#include "engine/render/render_hooks_install.h"
#include "engine/tracking/install_hooks.h"
#include "shell/core/app_controller.h"
#include "shell/core/content_panel.h"
#include "shell/core/context_menu_factory.h"
#include "shell/core/document.h"
#include "shell/core/document_controller.h"
#include "shell/core/live_view_controller.h"
#include "shell/core/shell_services.h"
#include "shell/library/plant_info.h"

#include <QTimer>
#include <QWidget>

void InstallEngineHooks()
{
    InstallConstruct3DHooks();
    InstallOpenings3DHooks();
    InstallTrackingHooks();
    InstallPlanViewHooks();
    InstallRenderHooks();
    InstallFileFormatHooks();
    InstallLibraryHooks();
}

void StartShellCore()
{
    ResetEngineGlobals();
    InstallEngineHooks();
    InstallShellServices();
    InstallContextMenus();
}

QDVApplication::QDVApplication(int& argc, char** argv, const QString& name, const QString& displayName)
    : QApplication(argc, argv)
{
    setOrganizationName(QStringLiteral("Velmor Works"));
    setApplicationName(name);
    setApplicationDisplayName(displayName);
    // The program ends when its last document window closes, after that
    // document was closed (and perhaps saved).
    setQuitOnLastWindowClosed(false);
}

QDVApplication::~QDVApplication()
{
    // The 3D panel and the OpenGL context belong to the application object.
    // They end here, while its event dispatcher still serves the timers their
    // widgets start on the way out; as its children they would go after it.
    LiveViewController::endSharedLiveViewController();
    EndLiveViewGLContext();
}

int QDVApplication::run(const QStringList& files)
{
    // Declared before the document controller, so it is destroyed after it: the shared delegate
    // outlives the documents.
    AppController controller;
    // The slot is read once here, so a program that replaces it must do so before run().
    const std::unique_ptr<QDVDocumentController> shared = MakeDocumentController();
    QDVDocumentController& documents = *shared;
    for (const QString& file : files)
        documents.openDocumentWithContentsOfFile(file);
    // An empty document is made only when no file opened; if that fails too, the loop is never
    // entered and the exit status is 1.
    if (documents.documents().empty() && !documents.newDocument())
        return 1;
    controller.applicationDidFinishLaunching();
    const int status = exec();
    StoreContentPanelFrames();
    // The result is not looked at: the loop has already ended, so a refusal could no longer keep
    // the program running.
    documents.closeAllDocuments();
    // Windows whose documents closed go now, before the models' tables.
    sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}

Replaceable<std::unique_ptr<QDVDocumentController>()> MakeDocumentController{&HostMakeDocumentController};

std::unique_ptr<QDVDocumentController> HostMakeDocumentController() { return std::make_unique<QDVDocumentController>(); }

Replaceable<void()> TerminateApplication{&HostTerminateApplication};

void QDVApplication::terminate() { TerminateApplication(); }

void HostTerminateApplication()
{
    if (LiveViewController* liveView = LiveViewController::existingLiveViewController()) {
        if (liveView->isVisible())
            liveView->window()->close();
    }
    QDVDocumentController* documents = QDVDocumentController::sharedDocumentController();
    // A refusal returns before quit(), so the loop goes on, but the 3D panel closed above stays
    // closed.
    if (documents && !documents->closeAllDocuments())
        return;
    QCoreApplication::quit();
}

void QDVApplication::requestTerminate()
{
    // The zero timer fires once control is back in the event loop, so no window is closed while
    // its own menu handler is still on the stack. The slot is read when the timer fires.
    QTimer::singleShot(0, qApp, [] { TerminateApplication(); });
}

void QDVApplication::showLiveViewPanel()
{
    LiveViewController* liveView = LiveViewController::sharedLiveViewController();
    liveView->window()->show();
    if (gRenderOnShow) {
        RenderAllLayers();
    } else {
        gRenderDirty = 1;
        gRefreshRender = 1;
    }
    if (QWidget* view = liveView->liveViewOGLView())
        view->update();
}

void QDVApplication::togglePanel(int tag)
{
    AppController* app = AppController::sharedAppController();
    // The range check keeps the cast below inside the Panel enum.
    if (!app || tag < 14000 || tag > 14005)
        return;
    if (tag == 14000) {
        LiveViewController* liveView = LiveViewController::sharedLiveViewController();
        if (liveView->isVisible()) {
            liveView->window()->close();
            return;
        }
        showLiveViewPanel();
        return;
    }
    // Tag 14000 is the 3D panel, so the palettes start at 14001: 14001 gives 0 (kEditTools) and
    // 14005 gives 4 (kContentLibrary). Reordering the enum would change what the menu items open.
    const auto which = static_cast<AppController::Panel>(tag - 14001);
    FloatingPanel* panel = app->panel(which);
    // As the Window menu reads: what is on no screen is shown.
    if (app->isPanelOnScreen(which)) {
        panel->close();
        app->setPanelVisible(which, false);
    } else {
        panel->show();
        app->setPanelVisible(which, true);
    }
}
