// A tool program varies the shell through the slots of shell/core/slots.h:
// its versions run for the shell's own callers (the window as it is made,
// shown and quit, the plan view's press), and the host's come back when the
// slot is restored, in one process.

#include "shell/core/slots.h"

#include "engine/model/globals.h"
#include "shell/core/document.h"
#include "shell/core/document_view.h"
#include "shell/core/live_view_controller.h"
#include "shell/core/preferences_window.h"
#include "tests/shell/core/host_fixture.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The log of the tool's versions, kept at file scope because plain functions fill it. The tests
// compare the whole list, so an extra call or a wrong order fails as well.
std::vector<std::string> sCalls;

void ToolWindowDidBecomeMain(QDVWindowController&) { sCalls.push_back("WindowDidBecomeMain"); }
// Leaves its mark in the menu bar instead of the log: a window built through it has this one menu
// and none of the host's.
void ToolBuildDocumentMenus(QDVWindowController& controller)
{
    controller.window()->menuBar()->addMenu(QStringLiteral("Component"));
}
// Logs and returns without quitting, so the test process carries on.
void ToolTerminateApplication() { sCalls.push_back("TerminateApplication"); }
// The click count in the entry shows that the press data arrived along with the call.
void ToolDoClickWithEvent(PlanPressView&, const PlanPress& press)
{
    sCalls.push_back("DoClickWithEvent " + std::to_string(press.clickCount));
}

// A tool's own build of the window controller.
class ToolWindowController : public QDVWindowController {
public:
    using QDVWindowController::QDVWindowController;
};
// The subclass adds nothing; its type alone lets a dynamic_cast tell whose factory made the
// controller.
std::unique_ptr<QDVWindowController> ToolMakeWindowController(QDVDocument* document)
{
    return std::make_unique<ToolWindowController>(document);
}

// Titles come in menu bar order and keep their mnemonic mark, as in "&File".
QStringList MenuTitles(QDVWindowController* controller)
{
    QStringList titles;
    for (QAction* action : controller->window()->menuBar()->actions())
        titles << action->text();
    return titles;
}

class ShellSlotsTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        // The log outlives a test, so entries from an earlier one are dropped here.
        sCalls.clear();
    }
};

// Goes through three documents: one with the tool's menus and main-window handler, one with the
// tool's controller, and one after both scopes have ended, which must be the host's again.
TEST_F(ShellSlotsTest, AToolsWindowVersionsServeTheWindowsOwnCallers)
{
    {
        // The replacements have to stand before newDocument, since the menus are built while the
        // window is made. The end of the block restores the slots.
        ScopedReplacement<void(QDVWindowController&)> menus(BuildDocumentMenus, &ToolBuildDocumentMenus);
        ScopedReplacement<void(QDVWindowController&)> becomeMain(WindowDidBecomeMain, &ToolWindowDidBecomeMain);
        QDVDocument* tool = documents->newDocument();
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(MenuTitles(tool->windowController()), QStringList{QStringLiteral("Component")});
        // Shown, the window became main through the tool's version alone.
        EXPECT_EQ(sCalls, std::vector<std::string>{"WindowDidBecomeMain"});
    }
    EXPECT_FALSE(BuildDocumentMenus.IsReplaced());
    EXPECT_FALSE(WindowDidBecomeMain.IsReplaced());
    {
        ScopedReplacement<std::unique_ptr<QDVWindowController>(QDVDocument*)> make(MakeWindowController,
                                                                                  &ToolMakeWindowController);
        QDVDocument* tool = documents->newDocument();
        ASSERT_NE(tool, nullptr);
        EXPECT_NE(dynamic_cast<ToolWindowController*>(tool->windowController()), nullptr);
    }
    QDVDocument* host = documents->newDocument();
    ASSERT_NE(host, nullptr);
    // value(0) yields an empty string for an empty menu bar, so a missing menu fails the
    // comparison instead of reading out of range.
    EXPECT_EQ(MenuTitles(host->windowController()).value(0), QStringLiteral("&File"));
    EXPECT_EQ(dynamic_cast<ToolWindowController*>(host->windowController()), nullptr);
    // The host's own main-window handler ran again, since the new document became the current one.
    EXPECT_EQ(gCurDocument, host->documentModel());
}

TEST_F(ShellSlotsTest, TheQuitMenuAndThePlanPressReachTheToolsVersions)
{
    QDVDocument* document = documents->newDocument();
    ASSERT_NE(document, nullptr);
    QDVWindowController* controller = document->windowController();
    // The click below goes to the native window handle, so the window has to be on screen first.
    ASSERT_TRUE(WaitForExposed(controller->window()));
    // Installed after the document is made, so the log starts with the quit and not with calls
    // from the window's creation.
    ScopedReplacement<void()> quit(TerminateApplication, &ToolTerminateApplication);
    ScopedReplacement<void(PlanPressView&, const PlanPress&)> click(DoClickWithEvent, &ToolDoClickWithEvent);

    QAction* quitAction = nullptr;
    // The item is found by its shortcut, independent of its wording.
    for (QAction* action : controller->window()->findChildren<QAction*>()) {
        if (action->shortcut() == QKeySequence(QKeySequence::Quit))
            quitAction = action;
    }
    ASSERT_NE(quitAction, nullptr);
    quitAction->trigger();
    QCoreApplication::processEvents();

    QDVDocumentView* view = controller->docView();
    // The click is sent to the top-level window, so the view's centre is mapped into that window's
    // coordinates; Qt then passes the press to the view.
    const QPoint where = view->mapTo(controller->window(), view->rect().center());
    QTest::mouseClick(controller->window()->windowHandle(), Qt::LeftButton, {}, where);
    QCoreApplication::processEvents();
    EXPECT_EQ(sCalls, (std::vector<std::string>{"TerminateApplication", "DoClickWithEvent 1"}));
    // The host's quit did not run: the document is still open.
    EXPECT_EQ(documents->documents().size(), 1u);
}

// The singletons made on first use are reset explicitly, so that the next
// use (the host's or a tool's) starts afresh.
TEST_F(ShellSlotsTest, ResetSingletonsAreMadeAfreshOnTheNextUse)
{
    // The first use creates both objects, which gives the resets below something to end.
    LiveViewController::sharedLiveViewController();
    PreferencesController::sharedPreferencesController();
    LiveViewController::endSharedLiveViewController();
    PreferencesController::resetSharedPreferencesController();
    // The existing... calls look without creating, so they can show that nothing is left; a
    // shared... call here would make a new one.
    EXPECT_EQ(LiveViewController::existingLiveViewController(), nullptr);
    EXPECT_EQ(PreferencesController::existingPreferencesController(), nullptr);
    EXPECT_NE(LiveViewController::sharedLiveViewController(), nullptr);

    // The application controller is not made on demand: after a reset its shared call gives null
    // until one is installed. The pointer is therefore kept, and the fixture's own controller is
    // put back before the test ends.
    AppController* hosts = AppController::sharedAppController();
    AppController::resetSharedAppController();
    EXPECT_EQ(AppController::sharedAppController(), nullptr);
    AppController::installSharedAppController(hosts);
    EXPECT_EQ(AppController::sharedAppController(), app.get());
}

}  // namespace
