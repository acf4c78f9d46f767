#pragma once
// The host's delegate and document controller over the shell's services,
// for the benches that open document windows: the 3D view counted as shown
// and the preferences in a scratch folder; the engine's services go back as
// they were afterwards.

#include "bench/bench_support.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/replaceable.h"
#include "engine/model/shell_services.h"
#include "shell/core/app_controller.h"
#include "shell/core/application.h"
#include "shell/core/context_menu_factory.h"
#include "shell/core/document_controller.h"
#include "shell/core/plan_clicks.h"
#include "shell/core/shell_services.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

// Closing a changed design asks nothing here.
// Made before a bench installs a tool's versions and ended after everything
// else of it: every replaced slot, the shell's services and the plan's click
// seams are the host's again, so the benches after it run on the host.
struct HostVersionsAfterward {
    ShellServices services = gShellServices;
    PlanClickSeams seams = gPlanClickSeams;
    ~HostVersionsAfterward()
    {
        RestoreEveryReplacedSlot();
        gShellServices = services;
        gPlanClickSeams = seams;
    }
};

class QuietDocumentController : public QDVDocumentController {
public:
    SaveAnswer askToSave(QDVDocument*) override { return SaveAnswer::kDontSave; }
};

struct HostSession {
    HostSession()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferences.path());
        InstallEngineHooks();
        InstallShellServices();
        InstallContextMenus();
        gShellServices.IsLiveViewVisible = [] { return true; };
        app = std::make_unique<AppController>();
        app->applicationDidFinishLaunching();
        documents = std::make_unique<QuietDocumentController>();
    }
    ~HostSession()
    {
        documents->closeAllDocuments();
        documents.reset();
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        gCurDocument = nullptr;
        gShellServices = savedServices;
    }
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    ScratchTmpDir scratch;
    QTemporaryDir preferences;
    ShellServices savedServices = gShellServices;
    std::unique_ptr<AppController> app;
    std::unique_ptr<QuietDocumentController> documents;
};
