// The import tool as a user meets it: the host of this process launches the
// real Indraft from its launcher, a scripted user opens a small DXF that the
// test wrote with ezdxf, the tool writes its result back and the host merges
// it: the design holds the imported drawing and its plan shows it.

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/shell_services.h"
#include "engine/model/support_folders.h"
#include "engine/plan/view_steps.h"
#include "shell/core/document_view.h"
#include "shell/core/event_handler.h"
#include "shell/core/window_controller.h"
#include "shell/host/auxlet_dispatcher.h"
#include "shell/host/auxlet_launcher.h"
#include "tests/platform/cadkit/outside_programs.h"
#include "tests/tools/common/auxlet_program_fixture.h"
#include "tools/indraft/replacements.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives the real tool in its own process through synthetic keystrokes and checks what it reports
// back to the host. Helpers find the tool's windows by process id and title, type a path into the
// panel and retry when the keys went elsewhere. Each test prepares an exchange, by launching from
// the host or by writing it directly, then waits with the event loop running, because the closing
// messages reach this process through it. A test ends by comparing the closing's kind and document
// id, and the state of the design or the exchange file.
std::vector<const Objex*> LayerObjects(const Layer* layer)
{
    std::vector<const Objex*> objects;
    for (const Objex* o = layer ? layer->firstObject : nullptr; o; o = o->next)
        objects.push_back(o);
    return objects;
}

// A line of 100 inches and a circle above it.
void WriteDrawing(const std::filesystem::path& file)
{
    const auto result = cadkit_test::RunEzdxf(R"(
import sys, ezdxf
doc = ezdxf.new("R2010")
msp = doc.modelspace()
msp.add_line((0, 0), (100, 0))
msp.add_circle((50, 60), 10)
doc.saveas(sys.argv[1])
)",
                                              cadkit_test::Quote(file.string()));
    ASSERT_EQ(result.exitCode, 0) << result.output;
}

// Types the path into the open panel and accepts it; false when the panel is
// not shown.
bool OpenInPanelOnce(qint64 pid, const std::filesystem::path& file)
{
    const QStringList windows = ShownWindows(pid, QStringLiteral("Import Design"));
    if (windows.isEmpty())
        return false;
    // The window must be active and focused before any key is sent, because the keystrokes go to
    // whichever window has the focus. The sync option makes xdotool wait for the change, and the
    // pump after it gives the panel time to settle.
    Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), windows.first()});
    Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), windows.first()});
    Pump(300);
    // Selecting everything first makes the typed path replace whatever the name field holds, which
    // matters on a second attempt after a partly typed one.
    Xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
    Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"),
             QString::fromStdString(file.string())});
    Pump(200);
    Xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    return true;
}

// The same until the tool ends, again when another window of the shared
// display took the keys.
void OpenInPanel(qint64 pid, const std::filesystem::path& file)
{
    // Gives up when the tool has ended, when the panel is no longer shown, or after 5 attempts of
    // up to 8 seconds' waiting each. It returns no result, so the caller has to check that the
    // tool ended.
    for (int attempt = 0; attempt < 5 && ProcessIsRunning(pid); ++attempt) {
        if (!OpenInPanelOnce(pid, file))
            break;
        if (PumpUntil([&] { return !ProcessIsRunning(pid); }, 8000))
            break;
    }
}

// Adds nothing to the shared fixture and only gives the Indraft checks a suite name of their own.
class ImportProgramCheck : public AuxletProgramTest {};

TEST_F(ImportProgramCheck, TheHostLaunchesIndraftAndTheImportedDrawingLandsInThePlan)
{
    if (!cadkit_test::HaveEzdxf())
        GTEST_SKIP() << "ezdxf is not installed";
    AuxletDispatcher* dispatcher = startHostDispatcher(kIndraftAuxletID);
    ASSERT_NE(dispatcher, nullptr);
    // The launcher's rows are read as a user sees them, so a tool that can be launched by id but
    // is not listed fails here.
    QStringList names;
    for (const auto& row : AuxletLauncherController::sharedAuxletLauncherController()->auxletEntryControllers())
        names << row->auxletNameText()->text();
    ASSERT_TRUE(names.contains(QStringLiteral("Indraft"))) << names.join(',').toStdString();

    QDVDocument* design = documents->newDocument();
    ASSERT_NE(design, nullptr);
    DocumentModel* model = design->documentModel();
    // The id travels to the tool and comes back in its closing message, where it is compared
    // below. Each test uses its own number, so an answer meant for another one would be noticed.
    model->itsDocID = 5250;
    model->itsDocState->showGrid = 0;
    design->setDocumentEdited(false);
    gCurDocument = model;
    // The layer has to be empty at the start, or the count of two objects after the merge would
    // prove nothing.
    ASSERT_TRUE(LayerObjects(model->itsCurLayer).empty());

    cadkit_test::TempFolder out;
    const std::filesystem::path file = out.path() / "site.dxf";
    WriteDrawing(file);

    ASSERT_TRUE(dispatcher->launchAuxletWithID(kIndraftAuxletID));
    AuxletEntry* entry = dispatcher->auxletEntryForID(kIndraftAuxletID);
    const qint64 pid = toolPid = entry->plugInProcessID();
    ASSERT_GT(pid, 0);
    // Starting a program and loading its libraries can take long on a busy machine, hence 30
    // seconds. The condition is polled, so a quick start costs no extra time.
    ASSERT_TRUE(PumpUntil([&] { return !ShownWindows(pid, QStringLiteral("Import Design")).isEmpty(); }, 30000))
        << "no import panel";
    OpenInPanel(pid, file);
    ASSERT_TRUE(waitUntilEnded(pid)) << "Indraft kept running";
    // The end of the process and the arrival of its message are separate events, so the message
    // may still be on its way. The half second after it lets a stray second closing show up before
    // exactly one is required.
    ASSERT_TRUE(PumpUntil([&] { return !closings(kAuxletClosingUpdate).empty(); }, 5000));
    Pump(500);

    const auto updates = closings(kAuxletClosingUpdate);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].userInfo, AuxletUserInfo(kIndraftAuxletID, session(), 5250));
    EXPECT_TRUE(closings(kAuxletClosingNoUpdate).empty());

    // The line and the circle, a line and an oval of the first floor.
    const std::vector<const Objex*> imported = LayerObjects(GetLayerFromName("First Floor"));
    ASSERT_EQ(imported.size(), 2u);
    EXPECT_EQ(imported[0]->type, kDetailShapeObj);
    EXPECT_EQ(imported[0]->subtype, kDetailShapeLine);
    EXPECT_EQ(imported[1]->subtype, kDetailShapeOval);
    const Vector3 a = imported[0]->firstPoint->position, b = imported[0]->firstPoint->next->position;
    // The plan counts two units to an inch, so 100 inches become 200 units. The length is compared
    // instead of the positions, because the import is moved to the middle of the plan.
    EXPECT_NEAR(std::fabs(b.x - a.x), 200.0f, 0.01f);  // 100 inches

    // The host's plan shows the line: ink at its midpoint.
    QDVWindowController* controller = design->windowController();
    ASSERT_NE(controller, nullptr);
    controller->showWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(controller->window()));
    // The current document is a global, so it is set again before the view commands, which take no
    // document.
    gCurDocument = model;
    Win32EventHandler::sharedEventHandler()->viewTop();
    Win32EventHandler::sharedEventHandler()->resetPlanView();
    QDVDocumentView* view = controller->docView();
    view->repaint();
    QCoreApplication::processEvents();
    const QImage plan = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString pictures = QStringLiteral(DOMISTO_PICTURES_DIR);
    QDir().mkpath(pictures);
    EXPECT_TRUE(plan.save(pictures + QStringLiteral("/host_after_import.png")));
    // The drawing's y runs along z in the plan, so the midpoint is taken from x and z. The
    // projected point is in the view's coordinates, and subtracting the corner of its bounds gives
    // a pixel of the grabbed image.
    const ViewPoint projected = ProjectPlanPoint((a.x + b.x) / 2, (a.z + b.z) / 2, false);
    const QPoint middle = (QPointF(projected.x, projected.y) - view->bounds().topLeft()).toPoint();
    // The line is horizontal, so a pixel 12 rows below its midpoint is off the line and serves as
    // the background colour. The three rows around the midpoint allow for rounding by one pixel.
    const QRgb background = plan.pixel(middle + QPoint(0, 12));
    bool ink = false;
    for (int dy = -1; dy <= 1; ++dy)
        ink = ink || (plan.rect().contains(middle + QPoint(0, dy)) && plan.pixel(middle + QPoint(0, dy)) != background);
    EXPECT_TRUE(ink) << "no ink at (" << middle.x() << ", " << middle.y() << ")";
}

TEST_F(ImportProgramCheck, CancellingThePanelTellsTheHostNoUpdateAndLeavesTheExchangeFile)
{
    writeExchange(kIndraftBundleIdentifier, kIndraftAuxletID, 5251);
    const std::optional<std::filesystem::path> exchange = PlugInExchangeFilePath(kIndraftBundleIdentifier);
    ASSERT_TRUE(exchange);
    QFile before(QString::fromStdString(exchange->string()));
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    // The whole content is kept, so the comparison at the end finds a change of any byte.
    const QByteArray written = before.readAll();
    before.close();

    QProcess* tool = startTool(INDRAFT_PROGRAM);
    ASSERT_TRUE(tool->waitForStarted(10000));
    const qint64 pid = toolPid = tool->processId();
    const QString panel = QStringLiteral("Import Design");
    ASSERT_TRUE(PumpUntil([&] { return !ShownWindows(pid, panel).isEmpty(); }, 30000));
    // Escape is sent until the process has ended, which is the only sign that the right window
    // received it.
    ASSERT_TRUE(PressKeysOn(pid, panel, {QStringLiteral("Escape")}, [&] { return !ProcessIsRunning(pid); }));
    Pump(300);
    const auto plain = closings(kAuxletClosingNoUpdate);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].userInfo, AuxletUserInfo(kIndraftAuxletID, session(), 5251));
    EXPECT_TRUE(closings(kAuxletClosingUpdate).empty());
    QFile after(QString::fromStdString(exchange->string()));
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), written);
}

TEST_F(ImportProgramCheck, AFileThatGivesNothingIsNamedBeforeTheToolClosesWithoutAnUpdate)
{
    writeExchange(kIndraftBundleIdentifier, kIndraftAuxletID, 5253);
    const std::optional<std::filesystem::path> exchange = PlugInExchangeFilePath(kIndraftBundleIdentifier);
    ASSERT_TRUE(exchange);
    // The time of the last write would change even if the tool wrote the same bytes again, so it
    // proves more here than comparing the content.
    const auto written = std::filesystem::last_write_time(*exchange);
    cadkit_test::TempFolder out;
    const std::filesystem::path file = out.path() / "broken.dxf";
    {
        QFile broken(QString::fromStdString(file.string()));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nnot a number\n");
    }
    QProcess* tool = startTool(INDRAFT_PROGRAM);
    ASSERT_TRUE(tool->waitForStarted(10000));
    const qint64 pid = toolPid = tool->processId();
    ASSERT_TRUE(PumpUntil([&] { return !ShownWindows(pid, QStringLiteral("Import Design")).isEmpty(); }, 30000));
    const QString alert = QStringLiteral("Nothing could be imported");
    // Typing is repeated only while the alert is missing and the tool runs. Once the alert is up,
    // another round would send its Return to the wrong window.
    for (int attempt = 0; attempt < 5 && ShownWindows(pid, alert).isEmpty() && ProcessIsRunning(pid); ++attempt) {
        OpenInPanelOnce(pid, file);
        PumpUntil([&] { return !ShownWindows(pid, alert).isEmpty(); }, 5000);
    }
    ASSERT_FALSE(ShownWindows(pid, alert).isEmpty()) << "no alert named the file";
    // While the alert is open the host must not have been told anything. The closing is sent only
    // after the user has dismissed it.
    EXPECT_TRUE(noClosing());
    ASSERT_TRUE(PressKeysOn(pid, alert, {QStringLiteral("Return")}, [&] { return !ProcessIsRunning(pid); }));
    Pump(300);
    ASSERT_EQ(closings(kAuxletClosingNoUpdate).size(), 1u);
    EXPECT_TRUE(closings(kAuxletClosingUpdate).empty());
    EXPECT_EQ(std::filesystem::last_write_time(*exchange), written);
}

TEST_F(ImportProgramCheck, TheHostsCloseRequestCancelsThePanel)
{
    writeExchange(kIndraftBundleIdentifier, kIndraftAuxletID, 5252);
    QProcess* tool = startTool(INDRAFT_PROGRAM);
    ASSERT_TRUE(tool->waitForStarted(10000));
    const qint64 pid = toolPid = tool->processId();
    ASSERT_TRUE(PumpUntil([&] { return !ShownWindows(pid, QStringLiteral("Import Design")).isEmpty(); }, 30000));
    // A request for another tool leaves the panel up.
    ASSERT_TRUE(send(host, AuxletUserInfo(kIndraftAuxletID + 1, session(), 5252)));
    Pump(1000);
    EXPECT_TRUE(ProcessIsRunning(pid));
    EXPECT_TRUE(noClosing());
    // The same request with the right id ends the tool, and the host gets the closing without
    // update, as after a cancel by hand.
    ASSERT_TRUE(send(host, AuxletUserInfo(kIndraftAuxletID, session(), 5252)));
    ASSERT_TRUE(waitUntilEnded(pid)) << "Indraft kept running with its panel";
    Pump(300);
    ASSERT_EQ(closings(kAuxletClosingNoUpdate).size(), 1u);
    EXPECT_TRUE(closings(kAuxletClosingUpdate).empty());
}

TEST_F(ImportProgramCheck, AnUnreadableExchangeFileEndsTheToolAfterItsAlert)
{
    expectUnreadableFileEndsToolAfterAlert(INDRAFT_PROGRAM, kIndraftBundleIdentifier, kIndraftAuxletID, "Indraft",
                                           4321);
}

}  // namespace
