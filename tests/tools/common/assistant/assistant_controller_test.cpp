// The assistant frame with three pages of the test's own, as the roof and
// cabinet tools will give theirs: the order in which it calls the tool, its
// captions, what it ignores, and that a program without pages has no
// assistant. The buttons are clicked through the window system.

#include "tests/shell/core/host_fixture.h"
#include "tools/common/assistant/assistant_controller.h"
#include "tools/common/assistant/assistant_table_source.h"
#include "tools/common/assistant/qdv_box.h"
#include "tools/common/assistant/qdv_table_view.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The log of calls the frame makes to its pages, in order. It is global because the frame gets its
// pages from a plain function and the tests never hold the page object themselves; SetUp must
// empty it for each test.
std::vector<std::string> sCalls;

class ThreePages : public AssistantPages {
public:
    ThreePages()
    {
        // The loop variable is a reference to the pointer, so the array itself is filled. This
        // must come before the table, which copies the pointers.
        for (QWidget*& view : views_)
            view = new QWidget;
        // Each row gives the page's description, the text of its Continue button and its view.
        table_ = {{"Welcome", "Continue", views_[0]}, {"Walls", "Next", views_[1]}, {"Done", "Build", views_[2]}};
    }
    QString windowTitle() const override { return QStringLiteral("Three Pages"); }
    const std::vector<AssistantPage>& pageTable() const override { return table_; }
    void initializePages() override { sCalls.push_back("initialize"); }
    void pageContinued() override { sCalls.push_back("continued"); }
    void finish() override
    {
        // The entry records whether the window is still up at the moment of the call, which tells
        // "finish" after hiding from "finish shown" before it. The shared controller must
        // therefore still exist while the tool is called.
        sCalls.push_back(AssistantController::sharedAssistantController()->isVisible() ? "finish shown" : "finish");
    }
    void cancel() override
    {
        sCalls.push_back(AssistantController::sharedAssistantController()->isVisible() ? "cancel shown" : "cancel");
    }

private:
    QWidget* views_[3];
    std::vector<AssistantPage> table_;
};

std::unique_ptr<AssistantPages> MakeThreePages() { return std::make_unique<ThreePages>(); }

class AssistantFrameTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        sCalls.clear();
    }
    void TearDown() override
    {
        // Hiding the window does not destroy the controller, so it is released here, before the
        // host's teardown and while the page replacement is still in place.
        AssistantController::releaseSharedAssistantController();
        HostTest::TearDown();
    }

    AssistantController* show()
    {
        AssistantController* c = AssistantController::sharedAssistantController();
        if (!c)
            return nullptr;
        // Qt applies a change of modality when a window is shown, so this has to come before
        // show().
        c->setWindowModality(Qt::NonModal);
        c->show();
        // Clicks are sent to the native window, which has to be on the screen first.
        return WaitForExposed(c) ? c : nullptr;
    }

    // Sends the click to the top window at the button's centre, mapped to that window's
    // coordinates, so Qt itself finds the widget under the pointer. The events are then processed
    // so the result can be checked at once.
    static void click(QPushButton* button)
    {
        QWidget* top = button->window();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, button->mapTo(top, button->rect().center()));
        QCoreApplication::processEvents();
    }

    // In place from the fixture's construction, before any test can ask for the shared controller.
    ScopedReplacement<std::unique_ptr<AssistantPages>()> pages{MakeAssistantPages, &MakeThreePages};
};

TEST_F(AssistantFrameTest, TheToolsPagesInOrderWithTheirCaptions)
{
    AssistantController* c = show();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->windowTitle(), "Three Pages");
    EXPECT_EQ(sCalls, (std::vector<std::string>{"initialize"}));
    EXPECT_EQ(c->pageDescriptionText()->text(), "Welcome");
    click(c->continueButton());
    EXPECT_EQ(c->continueButton()->text(), "Next");
    click(c->continueButton());
    EXPECT_EQ(c->pageDescriptionText()->text(), "Done");
    EXPECT_EQ(c->continueButton()->text(), "Build");
    EXPECT_EQ(c->pageBox()->contentView(), c->pages()->pageTable()[2].pageView);
    // The last page's Continue ends the run first, then finishes.
    click(c->continueButton());
    // Three clicks give two "continued" and one "finish": the last page reports no "continued" of
    // its own. Plain "finish" means the window was already hidden.
    EXPECT_EQ(sCalls, (std::vector<std::string>{"initialize", "continued", "continued", "finish"}));
    EXPECT_FALSE(c->isVisible());
    // The page ID stays on the last page after the run has ended.
    EXPECT_EQ(c->assistantPageID(), 2);
}

TEST_F(AssistantFrameTest, CancelTellsTheToolBeforeTheRunEnds)
{
    AssistantController* c = show();
    ASSERT_NE(c, nullptr);
    click(c->continueButton());
    click(c->cancelButton());
    // Unlike finish, cancel reaches the tool while the window is still up.
    EXPECT_EQ(sCalls, (std::vector<std::string>{"initialize", "continued", "cancel shown"}));
    EXPECT_FALSE(c->isVisible());
}

TEST_F(AssistantFrameTest, APageOutsideTheTableChangesNothing)
{
    AssistantController* c = show();
    ASSERT_NE(c, nullptr);
    // Valid pages are 0 to 2; these are one below, one above and the largest int16_t. The first
    // page must stay, with Go Back disabled.
    for (int16_t page : {int16_t(-1), int16_t(3), int16_t(32767)}) {
        c->setControlsForPage(page);
        EXPECT_EQ(c->pageDescriptionText()->text(), "Welcome");
        EXPECT_FALSE(c->goBackButton()->isEnabled());
    }
}

TEST_F(AssistantFrameTest, EachShowingIsAFreshController)
{
    AssistantController* first = show();
    ASSERT_NE(first, nullptr);
    click(first->continueButton());
    AssistantController::releaseSharedAssistantController();
    // Asked this way because sharedAssistantController() would make a new controller. The pointer
    // in first must not be used from here on.
    EXPECT_FALSE(AssistantController::hasSharedAssistantController());
    AssistantController* second = show();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->assistantPageID(), 0);
    EXPECT_EQ(second->pageDescriptionText()->text(), "Welcome");
    // The log is not emptied between the two showings, so it holds one "initialize" for each
    // controller.
    EXPECT_EQ(std::count(sCalls.begin(), sCalls.end(), "initialize"), 2);
}

TEST_F(AssistantFrameTest, AProgramWithoutPagesHasNoAssistant)
{
    // Overrides the fixture's replacement within this test, putting the host's own function back
    // in use.
    ScopedReplacement<std::unique_ptr<AssistantPages>()> none(MakeAssistantPages, &HostMakeAssistantPages);
    EXPECT_EQ(AssistantController::sharedAssistantController(), nullptr);
    ShowAssistantWindow();  // returns at once
    EXPECT_TRUE(sCalls.empty());
}

// A table of three rows whose values the test reads back.
class Rows : public AssistantTablePage {
public:
    int numberOfRowsInTableView() const override { return 3; }
    QVariant objectValue(int column, int row) const override
    {
        return column == 0 ? QVariant(QStringLiteral("Row %1").arg(row)) : QVariant(values[row]);
    }
    // The column is ignored because only column 1 can be edited; column 0 is a label made from the
    // row number.
    void setObjectValue(const QVariant& value, int, int row) override { values[row] = value.toString(); }
    QString values[3] = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
};

TEST_F(AssistantFrameTest, ADisabledGuardedTableTakesNeitherClicksNorKeys)
{
    QWidget window;
    auto* table = new QDVTableView(&window);
    table->resize(300, 150);
    window.resize(320, 170);
    Rows rows;
    AssistantTableSource* source = AssistantTableSource::attach(&rows, table);
    EXPECT_FALSE(source->flags(source->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(source->flags(source->index(0, 1)) & Qt::ItemIsEditable);
    window.show();
    ASSERT_TRUE(WaitForExposed(&window));
    // The double click opens the cell's editor, the keys replace its text and Return commits it.
    // Everything goes through the window, so a disabled table has to turn the events away itself.
    const auto typeInto = [&](int row, const char* text) {
        const QRect cell = table->visualRect(source->index(row, 1));
        QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {}, table->viewport()->mapTo(&window, cell.center()));
        QCoreApplication::processEvents();
        for (const char* c = text; *c; ++c)
            QTest::keyClick(window.windowHandle(), *c);
        QTest::keyClick(window.windowHandle(), Qt::Key_Return);
        QCoreApplication::processEvents();
    };
    table->setEnabled(false);
    EXPECT_EQ(table->palette().color(QPalette::Disabled, QPalette::Text), QDVTableView::disabledTextColor());
    typeInto(1, "x");
    EXPECT_EQ(rows.values[1], "b");
    EXPECT_FALSE(table->selectionModel()->hasSelection());
    table->setEnabled(true);
    EXPECT_EQ(table->palette().color(QPalette::Active, QPalette::Text), QColor(Qt::black));
    // The same input now changes "b" to "x", which proves that it was the disabled state, not a
    // missed click, that kept the value before.
    typeInto(1, "x");
    EXPECT_EQ(rows.values[1], "x");
}

}  // namespace
