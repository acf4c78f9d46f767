#include "tests/shell/app/host_fixture.h"

#include "engine/model/support_folders.h"
#include "shell/app/application.h"
#include "shell/app/shell_services.h"

#include <QCoreApplication>
#include <QSettings>

#include <filesystem>

void HostTest::SetUp()
{
    EngineTest::SetUp();
    QSettings().clear();
    InstallEngineHooks();
    const ShellServices recorded = gShellServices;
    InstallShellServices();
    // Alerts are answered by the recorder, never shown.
    gShellServices.Alert = recorded.Alert;
    gShellServices.BeginRemovePointSheet = recorded.BeginRemovePointSheet;
    app = std::make_unique<AppController>();
    documents = std::make_unique<ScriptedDocumentController>();
}

void HostTest::TearDown()
{
    documents.reset();
    app.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QSettings().clear();
    EngineTest::TearDown();
}

int HostTest::CountFilesWithPrefix(const std::string& prefix)
{
    const OptionalPath folder = ApplicationTemporaryPath();
    if (!folder)
        return 0;
    int count = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(*folder, error)) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0)
            ++count;
    }
    return count;
}
