/*
 * Builds the host application around each test and takes it down again. SetUp starts with the
 * engine fixture and puts hooks, services, the application object, the document controller and a
 * scratch folder on top; TearDown drops these before the engine fixture goes. Both ends clear the
 * settings, so one test's preferences do not reach the next. The helpers draw rectangles, find the
 * middle of the plan and count files by prefix.
 */
#include "tests/shell/core/host_fixture.h"

#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/support_folders.h"
#include "shell/core/application.h"
#include "shell/core/document_view.h"
#include "shell/core/live_view_controller.h"
#include "shell/core/shell_services.h"
#include "shell/core/window_controller.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QSettings>
#include <QTest>

#include <filesystem>

std::optional<QPoint> ShowPlanMiddle(QDVWindowController* controller)
{
    QMainWindow* window = controller->window();
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return std::nullopt;
    controller->windowDidBecomeMain();
    QDVDocumentView* view = controller->docView();
    // The bounds need not start at zero, so their top left is taken off: with bounds starting at
    // (-50, -20), a centre of (100, 80) becomes (150, 100).
    return (view->visibleRect().center() - view->bounds().topLeft()).toPoint();
}

void HostTest::SetUp()
{
    EngineTest::SetUp();
    QSettings().clear();
    InstallEngineHooks();
    // Copied before InstallShellServices runs, because two of the recorder's entries are put back
    // over the shell's afterwards.
    const ShellServices recorded = gShellServices;
    InstallShellServices();
    // Alerts are answered by the recorder, never shown.
    gShellServices.Alert = recorded.Alert;
    gShellServices.BeginRemovePointSheet = recorded.BeginRemovePointSheet;
    app = std::make_unique<AppController>();
    // Launching is over: no splash for the documents of a test.
    app->applicationDidFinishLaunching();
    documents = std::make_unique<ScriptedDocumentController>();
    scratch_ = std::make_unique<QTemporaryDir>();
}

QString HostTest::scratchPath(const QString& name) const { return scratch_->filePath(name); }

Objex* HostTest::AddRectangle(Layer* layer, float x, float z, float side, bool selected)
{
    Objex* o = CreateObject(kRectangleObj, 1, 1, RGBColor{1, 2, 3}, RGBColor{4, 5, 6}, 1.0f, 1, 0, FloatRect{},
                            nullptr, nullptr, nullptr, layer, nullptr);
    // For x 100, z 100 and side 100 the points are (100, 100), (200, 100), (200, 200) and (100,
    // 200), so the first segment runs along x.
    const float corners[4][2] = {{0, 0}, {side, 0}, {side, side}, {0, side}};
    for (const auto& corner : corners)
        AppendPointToObject(CreatePointAt(x + corner[0], 0.0f, z + corner[1], o), o);
    o->planBits = 2;  // the Floor plan
    AppendObjectToLayer(o, layer);
    if (selected)
        SelectObj(o, kSelect, 0);
    return o;
}

void HostTest::TearDown()
{
    documents.reset();
    app.reset();
    scratch_.reset();
    // The 3D panel is made on first need and kept for the process, with the
    // sheets it opened; the next test makes its own.
    LiveViewController::endSharedLiveViewController();
    // deleteLater only posts an event, so the pending deletions are delivered here, while the
    // engine fixture is still up.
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
    // The error code keeps a folder that cannot be opened from throwing; the loop then has no
    // entries and the count is 0.
    for (const auto& entry : std::filesystem::directory_iterator(*folder, error)) {
        // Searching backwards from position 0 can match at the start alone, which makes this a
        // prefix test.
        if (entry.path().filename().string().rfind(prefix, 0) == 0)
            ++count;
    }
    return count;
}
