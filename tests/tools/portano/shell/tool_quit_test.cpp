// The component tool's quit: an unchanged design ends at once, a changed one
// asks whether to save it to the library first; every way out tells the host
// once that no update comes, a cancelled save keeps the tool open, and a
// sheet on the window refuses the quit with a beep.

#include "tools/portano/tool_quit.h"

#include "tests/tools/portano/shell/component_window_fixture.h"
#include "tools/common/frame/close_confirmation.h"
#include "tools/portano/tool_builds.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Runs TerminateApplication against a live component window and reads the result from two counters
// and the messages posted to the host. The functions that end the run and beep are replaced by
// RecordEnd and RecordBeep, so a quit shows up as a number the tests can wait for. The close
// question appears while events are processed: a test starts the quit, pumps until the box is up,
// then presses a button through the window system. What a save leaves behind is read from the
// files in the library folder and the document's edited flag.
int sEnds = 0;
int sBeeps = 0;
void RecordEnd() { ++sEnds; }
void RecordBeep() { ++sBeeps; }

class ToolQuitTest : public ComponentWindowTest {
protected:
    void SetUp() override
    {
        ComponentWindowTest::SetUp();
        // The replacements are plain functions and can hold no state of their own, so the counts
        // live at file scope and outlast the fixture. Without this reset a wait for sEnds == 1
        // could be met by an earlier test's quit.
        sEnds = sBeeps = 0;
    }

    // The close question shown on the main window, or null.
    QMessageBox* question() const
    {
        // findChildren also returns hidden boxes. One that is closed but not yet deleted must not
        // pass for an open question.
        for (QMessageBox* box : document->windowController()->window()->findChildren<QMessageBox*>())
            if (box->isVisible())
                return box;
        return nullptr;
    }

    // Presses the button through the window system.
    static void press(QAbstractButton* button)
    {
        // The click goes to the native window, so the button's centre is mapped into the top-level
        // widget's coordinates. A failed wait leaves this helper but not the test that called it.
        QWidget* top = button->window();
        ASSERT_TRUE(WaitForExposed(top));
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, button->mapTo(top, button->rect().center()));
    }

    // Answers the close question with the button of that text.
    void answer(const QString& text)
    {
        ASSERT_TRUE(PumpUntil([&] { return question() != nullptr; }, 3000));
        QAbstractButton* chosen = nullptr;
        for (QAbstractButton* button : question()->buttons())
            if (button->text() == text)
                chosen = button;
        ASSERT_NE(chosen, nullptr) << text.toStdString();
        press(chosen);
    }

    // The save window's button of that name, pressed once the window is up.
    void pressInSaveWindowLater(const char* button)
    {
        // Call this before pressing "Save...": the timer counts from here and fires in whichever
        // event loop is running 200 ms later, so it still works if the press does not return until
        // the save window closes.
        QTimer::singleShot(200, [this, button] {
            SaveObjectController* save = SaveObjectController::existingSaveObjectController();
            if (!save)
                return;
            // The category may sit below another item, hence the recursive match.
            const QList<QTreeWidgetItem*> items =
                save->categoryOutlineView()->findItems(QStringLiteral("Interior"), Qt::MatchExactly | Qt::MatchRecursive);
            if (!items.isEmpty())
                save->categoryOutlineView()->setCurrentItem(items.front());
            save->objectNameText()->setText(QStringLiteral("Oak Door"));
            press(save->findChild<QPushButton*>(QString::fromLatin1(button)));
        });
    }

    size_t noUpdates() const { return posted(kAuxletClosingNoUpdate).size(); }

    // As members these are set up anew for each test, before SetUp runs, and go away after
    // TearDown.
    ScopedReplacement<void()> end{EndAuxletRun, &RecordEnd};
    ScopedReplacement<void()> beep{AuxletQuitRefused, &RecordBeep};
};

TEST_F(ToolQuitTest, AnUnchangedDesignEndsWithOneNoUpdateAndNoQuestion)
{
    // The other quit tests skip this line and still get the question, so the fixture hands over a
    // document marked as edited.
    document->setDocumentEdited(false);
    TerminateApplication();
    // That no question comes can't be waited for as a condition; the box gets half a second to
    // appear.
    Pump(500);
    EXPECT_EQ(question(), nullptr);
    EXPECT_EQ(sEnds, 1);
    EXPECT_EQ(noUpdates(), 1u);
    EXPECT_TRUE(posted(kAuxletClosingUpdate).empty());
}

TEST_F(ToolQuitTest, AChangedDesignAsksAndDontSaveEndsWithoutLibraryFiles)
{
    TerminateApplication();
    ASSERT_TRUE(PumpUntil([&] { return question() != nullptr; }, 3000));
    EXPECT_EQ(question()->text(), QStringLiteral("Save door to library before closing?"));
    QStringList buttons;
    for (QAbstractButton* button : question()->buttons())
        buttons << button->text();
    // Sorted, so the check does not hang on the order in which the box lists its buttons.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("Cancel"), QStringLiteral("Don't Save"), QStringLiteral("Save...")}));
    EXPECT_EQ(question()->defaultButton()->text(), QStringLiteral("Save..."));
    EXPECT_EQ(sEnds, 0);

    answer(QStringLiteral("Don't Save"));
    ASSERT_TRUE(PumpUntil([] { return sEnds == 1; }, 3000));
    // Pumping goes on after the end so that a second message, posted late, would still be counted.
    Pump(300);
    EXPECT_EQ(noUpdates(), 1u);
    EXPECT_TRUE(posted(kAuxletClosingUpdate).empty());
    EXPECT_TRUE(QDir(leaf).entryList(QDir::Files).isEmpty());
}

TEST_F(ToolQuitTest, CancelOrACancelledSaveKeepsTheToolOpenAndPostsNothing)
{
    TerminateApplication();
    answer(QStringLiteral("Cancel"));
    Pump(300);
    EXPECT_EQ(sEnds, 0);

    // The second quit also shows that a cancelled one does not block the next.
    TerminateApplication();
    pressInSaveWindowLater("cancelButton");
    answer(QStringLiteral("Save..."));
    Pump(1000);
    EXPECT_EQ(SaveObjectController::existingSaveObjectController(), nullptr);
    EXPECT_EQ(sEnds, 0);
    EXPECT_EQ(noUpdates(), 0u);
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_TRUE(QDir(leaf).entryList(QDir::Files).isEmpty());
}

TEST_F(ToolQuitTest, ASaveFromTheQuestionSavesThenQuitsUnchanged)
{
    TerminateApplication();
    pressInSaveWindowLater("saveButton");
    answer(QStringLiteral("Save..."));
    ASSERT_TRUE(PumpUntil([] { return sEnds == 1; }, 5000));
    Pump(300);
    EXPECT_EQ(QDir(leaf).entryList(QDir::Files).size(), 3);
    // The saved object reaches the host as a content update of its own, and the closing message
    // still says that no update comes.
    EXPECT_EQ(contentUpdates().size(), 1u);
    EXPECT_EQ(noUpdates(), 1u);
    EXPECT_FALSE(document->isDocumentEdited());
}

TEST_F(ToolQuitTest, ASheetOnTheWindowRefusesTheQuitWithABeepOnly)
{
    QDialog sheet(document->windowController()->window());
    // Set before show(), because Qt ignores a change of modality on a visible window.
    sheet.setWindowModality(Qt::WindowModal);
    sheet.show();
    ASSERT_TRUE(WaitForExposed(&sheet));
    TerminateApplication();
    Pump(300);
    EXPECT_EQ(sBeeps, 1);
    EXPECT_EQ(question(), nullptr);
    EXPECT_EQ(sEnds, 0);
    EXPECT_EQ(noUpdates(), 0u);
}

TEST_F(ToolQuitTest, TheWindowBuildAsksAboutAWindow)
{
    // The build is shared by the whole process and is put back below for the tests that follow.
    SetComponentToolBuild(kFenstraBuild);
    TerminateApplication();
    ASSERT_TRUE(PumpUntil([&] { return question() != nullptr; }, 3000));
    EXPECT_EQ(question()->text(), QStringLiteral("Save window to library before closing?"));
    SetComponentToolBuild(kPortanoBuild);
}

TEST(AppSplashScreenTest, ItIsCentredOnTheWholeScreenBorderlessAndSeeThrough)
{
    const AppSplashScreen splash(QSize(300, 200));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // On a screen of 1920 by 1080 at the origin the corner is (810, 440). The full geometry is
    // used, not the part left free by panels.
    EXPECT_EQ(splash.geometry(), QRect(screen.x() + (screen.width() - 300) / 2, screen.y() + (screen.height() - 200) / 2,
                                       300, 200));
    EXPECT_TRUE(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(splash.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(splash.testAttribute(Qt::WA_TranslucentBackground));
}

}  // namespace
