// The cabinet wizard in this process, on the virtual display: its buttons,
// style cells and fields are worked through the window system (QTest on the
// wizard's QWindow). Going back to the style page and on again brings the
// style's measurements back; the angle typed on its page survives Finish.

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/type_data.h"
#include "shell/core/document.h"
#include "tests/shell/core/host_fixture.h"
#include "tools/common/assistant/assistant_controller.h"
#include "tools/kistra/cabinet_model.h"
#include "tools/kistra/cabinet_wizard.h"
#include "tools/kistra/replacements.h"
#include "tools/kistra/window/cabinet_wizard.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The fixture opens a fresh document and points the cabinet globals at two structs of its own, so
// that a test reads what Finish or Cancel did straight from state. A test calls show() first,
// moves between pages with step(), and reaches the fields of a page through pages(). Input goes to
// the top-level window as mouse and key events, never to a widget's slots.
class CabinetWizardTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        document = documents->newDocument();
        // A failed assertion here makes gtest skip the test body, but TearDown() still runs.
        ASSERT_NE(document, nullptr);
        gCurDocument = document->documentModel();
        gCurDocument->itsDocState->unitSystem = 3;
        gCurCabinetState = &state;
        WizardCabinet = &wizard;
        // This takes no argument, so WizardCabinet has to be set before it.
        ResetWizardCabinet();
    }
    void TearDown() override
    {
        // The shared controller goes while the cabinet pointers and the host are still in place.
        // The pointers are cleared afterwards because their structs end with the fixture.
        AssistantController::releaseSharedAssistantController();
        gCurCabinetState = nullptr;
        WizardCabinet = nullptr;
        HostTest::TearDown();
    }

    // Gives null when there is no controller or its window is not exposed in time, so callers
    // assert on the result before using it.
    AssistantController* show()
    {
        AssistantController* controller = AssistantController::sharedAssistantController();
        if (!controller)
            return nullptr;
        controller->setWindowModality(Qt::NonModal);
        controller->show();
        controller->raise();
        controller->activateWindow();
        if (!WaitForExposed(controller))
            return nullptr;
        // Waited for, not required: without a window manager activation may
        // not come.
        (void)QTest::qWaitForWindowActive(controller->windowHandle(), 1000);
        return controller;
    }
    // The cast checks nothing; it relies on pagesSlot having put MakeCabinetAssistantPages in
    // place.
    CabinetAssistantPages& pages(AssistantController* c) { return *static_cast<CabinetAssistantPages*>(c->pages()); }

    // A point with a negative x stands for the widget's centre. The point is mapped to the
    // top-level widget because the event is sent to that widget's QWindow, and Qt then finds the
    // target as for a real click.
    static void click(QWidget* widget, QPoint at = QPoint(-1, -1))
    {
        QWidget* top = widget->window();
        const QPoint local = at.x() < 0 ? widget->rect().center() : at;
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, local));
        QCoreApplication::processEvents();
    }
    // Page numbers are consecutive, so forward from 2 must give 3. A failed ASSERT leaves only
    // this helper; the test itself goes on.
    static void step(AssistantController* c, bool forward)
    {
        const int before = c->assistantPageID();
        click(forward ? c->continueButton() : c->goBackButton());
        ASSERT_EQ(c->assistantPageID(), before + (forward ? 1 : -1)) << "the click was lost";
    }
    // Replaces the field's text by typing, as a person does.
    static void type(QLineEdit* field, const QString& text)
    {
        click(field);
        QWindow* window = field->window()->windowHandle();
        // Selecting the old text makes the first typed character replace it.
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        for (const QChar ch : text)
            QTest::keyClick(window, ch.toLatin1());
        QCoreApplication::processEvents();
    }

    QDVDocument* document = nullptr;
    CabinetState state{};
    CabinetState wizard{};
    // As a member the replacement is in place before SetUp() and lasts beyond TearDown().
    ScopedReplacement<std::unique_ptr<AssistantPages>()> pagesSlot{MakeAssistantPages, &MakeCabinetAssistantPages};
};

TEST_F(CabinetWizardTest, BackToTheStyleAndOnAgainResetsTheMeasurementsAndTheAngleSurvivesFinish)
{
    AssistantController* c = show();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->pageDescriptionText()->text(), "Introduction");
    EXPECT_FALSE(c->goBackButton()->isEnabled());
    step(c, true);
    EXPECT_EQ(c->pageDescriptionText()->text(), "Cabinet Style");
    QAbstractButton* base = pages(c).styleButtons()->button(4000);
    ASSERT_NE(base, nullptr);
    EXPECT_TRUE(pages(c).styleButtons()->button(4002)->isChecked()) << "the wizard opens on 4002";
    click(base, QPoint(8, base->height() / 2));
    ASSERT_TRUE(base->isChecked());
    step(c, true);
    type(pages(c).angleText(), QStringLiteral("30"));
    step(c, true);
    EXPECT_EQ(c->pageDescriptionText()->text(), "Cabinet Measurements");
    QLineEdit* length = pages(c).metricsField(0);
    // Read from the field after style 4000 was chosen, so the test does not depend on what that
    // style's length is.
    const QString defaultLength = length->text();
    type(length, QStringLiteral("77"));
    // Back to the style page and on again: the style's measurements return.
    step(c, false);
    // The first step back reaches the angle page, this one the style page. The two steps on pass
    // the angle page without typing, so the 30 expected after Finish is the one typed earlier.
    step(c, false);
    step(c, true);
    step(c, true);
    EXPECT_EQ(length->text(), defaultLength);
    step(c, true);
    EXPECT_EQ(c->continueButton()->text(), "Finish");
    // Finish is clicked directly because step() would expect the page number to rise by one.
    click(c->continueButton());
    EXPECT_EQ(state.kind, kBaseUnit);
    EXPECT_EQ(state.applianceCode, 0);
    EXPECT_EQ(state.angle, 30.0f);
    // Finish marks the document as changed but does not save it, so it still has no file name.
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_TRUE(document->fileName().isEmpty());
}

TEST_F(CabinetWizardTest, CancelLeavesTheCabinetAsItWas)
{
    state.kind = kIslandUnit;
    // Differs from the zero the struct starts with, so a cleared length would be noticed.
    state.length = 60.0f;
    AssistantController* c = show();
    ASSERT_NE(c, nullptr);
    step(c, true);
    // Cancel comes from beyond the style page, after the wizard has already taken a style step.
    step(c, true);
    click(c->cancelButton());
    EXPECT_EQ(state.kind, kIslandUnit);
    EXPECT_EQ(state.length, 60.0f);
}

}  // namespace
