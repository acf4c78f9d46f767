// The quit of a tool that returns a result, in one process with the
// shell's core: the question on the document window, answered with clicks
// on its window, and what the host is told.

#include "tools/common/frame/auxlet_frame.h"
#include "tools/common/frame/close_confirmation.h"

#include "engine/fileformats/exchange_layout.h"
#include "engine/model/support_folders.h"
#include "shell/core/application.h"
#include "shell/core/document.h"
#include "shell/core/window_controller.h"
#include "tests/tools/common/auxlet_program_fixture.h"
#include "tools/common/tool_result.h"

#include <QAbstractButton>
#include <QDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Identifiers no other test of the shared bus uses: a request for this tool
// would end the process.
constexpr int32_t kTool = 9123;

// Replaces EndAuxletRun through end_, so a test can see the run end and still go on.
int sRunsEnded = 0;
void CountEnd() { ++sRunsEnded; }

class CloseConfirmationTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        StartAuxletFrame(kTool);
        // The process id keeps the exchange file of this run apart from that of another run at the
        // same time.
        bundle_ = "com.test.close" + std::to_string(QCoreApplication::applicationPid());
        SetAuxletResultTool(QStringLiteral("Flarion"), bundle_.c_str());
        sRunsEnded = 0;
        ASSERT_TRUE(watcher.listen());
        document = documents->newDocument();
        ASSERT_NE(document, nullptr);
        // The question is a sheet on this window, so the window has to be on screen first.
        ASSERT_TRUE(ShowPlanMiddle(document->windowController()));
        exchange = PlugInExchangeFilePath(bundle_).value_or(std::filesystem::path());
        ASSERT_FALSE(exchange.empty());
    }
    void TearDown() override
    {
        // The form that does not throw, since a test may already have removed or replaced the
        // folder.
        std::error_code ignored;
        std::filesystem::remove_all(exchange.parent_path(), ignored);
        HostTest::TearDown();
    }

    // The question now shown on the document window, once it is on screen.
    QMessageBox* question()
    {
        // An answered question is hidden and counts as none, so null means that nothing is being
        // asked now.
        auto* box = LastSheetOn<QMessageBox>(document->windowController()->window());
        return box && box->isVisible() && QTest::qWaitForWindowExposed(box) ? box : nullptr;
    }

    // A click on the button of that text, through the question's window.
    static void click(QMessageBox* box, const QString& text)
    {
        // Finds the button by its exact text and clicks its centre in window coordinates. Events
        // are processed before returning, so that the answer has taken effect when the caller
        // looks; a text that no button carries fails the test.
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == text) {
                QTest::mouseClick(box->windowHandle(), Qt::LeftButton, {},
                                  button->mapTo(box, button->rect().center()));
                QCoreApplication::processEvents();
                return;
            }
        }
        ADD_FAILURE() << "no button " << text.toStdString();
    }

    // Waits for the bus, then names what this process has posted since SetUp. seen is never
    // emptied, so a later call repeats earlier names.
    std::vector<QString> posted()
    {
        Pump(300);
        std::vector<QString> names;
        for (const AuxletNotification& n : seen)
            names.push_back(n.name);
        return names;
    }

    QDVDocument* document = nullptr;
    std::filesystem::path exchange;
    std::vector<AuxletNotification> seen;
    // seen is declared first and so outlives the listener that writes to it.
    AuxletNotificationListener watcher{[this](const AuxletNotification& n) {
        if (n.sender == AuxletBusName() && n.name != QLatin1String(kAuxletHubReqClose))
            seen.push_back(n);
    }};
    // Lasts as long as the fixture, so no test here can end the process through EndAuxletRun.
    ScopedReplacement<void()> end_{EndAuxletRun, &CountEnd};

private:
    std::string bundle_;
};

const QString kNoUpdate = QString::fromLatin1(kAuxletClosingNoUpdate);
const QString kUpdate = QString::fromLatin1(kAuxletClosingUpdate);

TEST_F(CloseConfirmationTest, AnUnchangedDesignQuitsWithoutAQuestion)
{
    ConfirmCloseTerminateApplication();
    EXPECT_EQ(question(), nullptr);
    EXPECT_EQ(sRunsEnded, 1);
    EXPECT_EQ(posted(), std::vector<QString>{kNoUpdate});
}

TEST_F(CloseConfirmationTest, UpdateWritesTheResultBeforeTheHostIsTold)
{
    document->setDocumentEdited(true);
    ConfirmCloseTerminateApplication();
    QMessageBox* box = question();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("Update your design before closing?"));
    EXPECT_EQ(box->informativeText(),
              QStringLiteral("Updating will incorporate the changes you made in Flarion to your Domisto file."));
    QStringList texts;
    for (QAbstractButton* button : box->buttons())
        texts << button->text();
    // Button order differs between platforms, so the texts are compared sorted.
    texts.sort();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Cancel"), QStringLiteral("Don't Update"), QStringLiteral("Update")}));
    EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("Update"));
    // The call has returned with the question still open; nothing ends until a button is pressed.
    EXPECT_EQ(sRunsEnded, 0);

    click(box, QStringLiteral("Update"));
    EXPECT_TRUE(std::filesystem::exists(exchange));
    EXPECT_EQ(sRunsEnded, 1);
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_EQ(posted(), std::vector<QString>{kUpdate});
}

TEST_F(CloseConfirmationTest, DontUpdateLeavesTheHostsFileAndCancelKeepsTheToolRunning)
{
    {
        // The inner block closes the stream, which puts the text on disk before the tool's quit
        // begins.
        std::ofstream host(exchange, std::ios::binary);
        host << "the host's exchange file";
    }
    document->setDocumentEdited(true);
    ConfirmCloseTerminateApplication();
    ASSERT_NE(question(), nullptr);
    click(question(), QStringLiteral("Cancel"));
    EXPECT_EQ(sRunsEnded, 0);
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_TRUE(posted().empty());

    // Asked again, the question comes again.
    ConfirmCloseTerminateApplication();
    // Cancel left the design edited, which is why the second quit asks again.
    ASSERT_NE(question(), nullptr);
    click(question(), QStringLiteral("Don't Update"));
    EXPECT_EQ(sRunsEnded, 1);
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_EQ(posted(), std::vector<QString>{kNoUpdate});
    // Reading the file back shows that declining the update left the host's bytes as they were.
    std::ifstream host(exchange, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(host), {}), "the host's exchange file");
}

TEST_F(CloseConfirmationTest, AFailedUpdateAsksBeforeTheDesignIsLost)
{
    // The result cannot be created where its folder is gone.
    std::filesystem::remove_all(exchange.parent_path());
    // A plain file now holds the folder's path, so the folder cannot be made again and writing the
    // result must fail.
    std::ofstream(exchange.parent_path()) << "not a folder";
    document->setDocumentEdited(true);
    ConfirmCloseTerminateApplication();
    click(question(), QStringLiteral("Update"));
    QMessageBox* failed = question();
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->text(), QStringLiteral("Unable to update your design."));
    // Cancel at the failure keeps the design: still edited, the run not ended, the host told
    // nothing.
    click(failed, QStringLiteral("Cancel"));
    EXPECT_EQ(sRunsEnded, 0);
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_TRUE(posted().empty());

    ConfirmCloseTerminateApplication();
    click(question(), QStringLiteral("Update"));
    // By now question gives the failure box that followed the first one. Quitting from it drops
    // the changes and reports no update.
    click(question(), QStringLiteral("Quit Without Updating"));
    EXPECT_EQ(sRunsEnded, 1);
    EXPECT_EQ(posted(), std::vector<QString>{kNoUpdate});
    // The bundle id is the same for each test of this process, so a file left here would stand in
    // the way of the next test's exchange folder.
    std::filesystem::remove(exchange.parent_path());
}

TEST_F(CloseConfirmationTest, AQuitUnderAPanelOnlyBeeps)
{
    document->setDocumentEdited(true);
    auto* panel = new QDialog(document->windowController()->window());
    panel->setWindowModality(Qt::WindowModal);
    panel->open();
    ConfirmCloseTerminateApplication();
    // The panel is a plain QDialog and not a QMessageBox, so it is not itself taken for the
    // question.
    EXPECT_EQ(question(), nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(sRunsEnded, 0);
    EXPECT_TRUE(posted().empty());
    panel->reject();
}

}  // namespace
