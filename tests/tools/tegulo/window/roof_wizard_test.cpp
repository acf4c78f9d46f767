// The roof wizard in this process, on the virtual display: its buttons and
// fields are worked through the window system (QTest on the wizard's
// QWindow). Finish generates every structure's roof in one undo step;
// Cancel changes nothing.

#include "tests/tools/tegulo/window/tegulo_fixture.h"

#include "engine/model/objects.h"
#include "tools/common/assistant/qdv_box.h"
#include "tools/tegulo/roof/roof_generation.h"
#include "tools/tegulo/roof_launch.h"
#include "tools/tegulo/roof_wizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "shell/core/sheet_controller.h"
#include "engine/model/typed_input.h"

namespace {

// Works the wizard with synthesized mouse clicks and judges the outcome by the document model, the
// undo state and the global options. start() has to come first: it hands over a prepared design,
// launches the tool, exposes the shared controller and fills the tool member from which the tests
// take their model. The tests then page forward with the continue button and reach the fields
// through pages(). Roof panels are counted by walking the object list of each layer, so a design
// can be compared before and after Finish or Cancel.
int CountPanels(const DocumentModel* model)
{
    int count = 0;
    for (const Layer* layer = model->itsLayers; layer; layer = layer->next)
        for (const Objex* o = layer->firstObject; o; o = o->next)
            count += o->type == kRoofPanelObj ? 1 : 0;
    return count;
}

class RoofWizardTest : public TeguloShellTest {
protected:
    // The tool started on the two-storey design, then a showing of the
    // wizard exposed and active on the display.
    AssistantController* start(int32_t unitSystem = 3)
    {
        tool = handOver(&BuildTwoStoreyL, unitSystem);
        if (!tool)
            return nullptr;
        TeguloApplicationDidFinishLaunching();
        AssistantController* controller = AssistantController::sharedAssistantController();
        if (!controller)
            return nullptr;
        // The modality is set before show(), because Qt ignores a change of it on a window that is
        // already visible.
        controller->setWindowModality(Qt::NonModal);
        controller->show();
        controller->raise();
        controller->activateWindow();
        // Exposure is required but activation is not: the result of the wait for activation is
        // dropped, so a display that never activates the window costs up to a second and the test
        // goes on.
        if (!WaitForExposed(controller))
            return nullptr;
        (void)QTest::qWaitForWindowActive(controller->windowHandle(), 1000);
        return controller;
    }

    // The cast is unchecked, so the controller must hold the roof tool's pages, as it does after
    // start().
    static RoofAssistantPages& pages(AssistantController* c) { return *static_cast<RoofAssistantPages*>(c->pages()); }

    // A click in the middle of the widget, or on a check box's mark.
    static void click(QWidget* widget)
    {
        QWidget* top = widget->window();
        // A check box reacts on its mark and label, not over its whole width. A box 200 wide and
        // 20 high is clicked at (8, 10), while its centre near (99, 9) could fall on empty space.
        const QPoint at = qobject_cast<QCheckBox*>(widget) ? QPoint(8, widget->height() / 2) : widget->rect().center();
        // The event goes to the top-level window, so the point is mapped from the widget to window
        // coordinates and Qt picks the child under it. The widget must be on the page now showing.
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, at));
        QCoreApplication::processEvents();
    }
    static float AngleShown(QLineEdit* edit)
    {
        const LineEditField field(edit);
        return GetFloatAngleItem(&field, true);
    }

    // Filled by start() and null when the handover fails; start() then returns null too, and the
    // tests' ASSERT_NE stops them before they use it.
    QDVDocument* tool = nullptr;
};

TEST_F(RoofWizardTest, FourPagesUnderTheirTitlesAndGoBackOffOnTheFirst)
{
    AssistantController* c = start();
    ASSERT_NE(c, nullptr);
    const char* titles[] = {"Introduction", "Design Options", "Roof Generation Options", "Finish"};
    for (int page = 0; page < 4; ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(c->assistantPageID(), page);
        EXPECT_EQ(c->pageDescriptionText()->text(), QString::fromLatin1(titles[page]));
        EXPECT_EQ(c->goBackButton()->isEnabled(), page != 0);
        EXPECT_EQ(c->continueButton()->text(), page == 3 ? QStringLiteral("Finish") : QStringLiteral("Continue"));
        // No click on page 3, where the same button reads Finish and would complete the wizard.
        // The loop so ends with page 3 open, and one step back gives 2.
        if (page < 3)
            click(c->continueButton());
    }
    click(c->goBackButton());
    EXPECT_EQ(c->assistantPageID(), 2);
}

TEST_F(RoofWizardTest, FinishGeneratesEveryStructureInOneUndoStep)
{
    AssistantController* c = start();
    ASSERT_NE(c, nullptr);
    DocumentModel* model = tool->documentModel();
    const int32_t before = model->itsCurrentUndo;
    ASSERT_EQ(CountPanels(model), 0);
    // Three clicks lead from page 0 to page 3, and the fourth presses Finish.
    for (int i = 0; i < 4; ++i)
        click(c->continueButton());
    // The L has six edges and the upper square four; 8 is a lower bound and does not ask for one
    // panel per edge.
    EXPECT_GE(CountPanels(model), 8);
    EXPECT_EQ(model->itsCurrentUndo, before + 1);
    EXPECT_EQ(UndoActionName(), "Automatic Roof Generation");
    EXPECT_TRUE(tool->isDocumentEdited());
}

TEST_F(RoofWizardTest, CancelChangesNothing)
{
    AssistantController* c = start();
    ASSERT_NE(c, nullptr);
    DocumentModel* model = tool->documentModel();
    const RWWizardOptions before = gRWWizOpts;
    click(c->continueButton());
    // Changes an option on the second page so that Cancel has something to drop; without it the
    // comparison of includeSoffit would prove nothing.
    click(pages(c).designPageController().fields().includeSoffitButton);
    click(c->cancelButton());
    EXPECT_EQ(CountPanels(model), 0);
    EXPECT_EQ(gRWWizOpts.includeSoffit, before.includeSoffit);
    EXPECT_EQ(model->itsCurrentUndo, 1);
    EXPECT_FALSE(CanUndo());
}

TEST_F(RoofWizardTest, SoffitAndHeightControlsFollowTheirButtons)
{
    // Stored before start() so that the wizard opens with the soffit off and the click below turns
    // it on rather than off.
    QSettings().setValue(ASXIncludeSoffitKey, false);
    AssistantController* c = start();
    ASSERT_NE(c, nullptr);
    RoofDesignFields& design = pages(c).designPageController().fields();
    RoofGenerationFields& generation = pages(c).generationPageController().fields();
    EXPECT_FALSE(design.soffitDepthText->isEnabled());
    click(c->continueButton());
    click(design.includeSoffitButton);
    EXPECT_TRUE(design.soffitDepthText->isEnabled());
    click(c->continueButton());
    EXPECT_FALSE(generation.heightPolicyPopUpButton->isEnabled());
    EXPECT_FALSE(generation.wallHeightText->isEnabled());
    // setCurrentIndex works on a disabled combo box, so the policy is chosen first and the single
    // click that follows must enable both the menu and the wall height.
    generation.heightPolicyPopUpButton->setCurrentIndex(3);
    click(generation.applyHeightPolicyButton);
    EXPECT_TRUE(generation.heightPolicyPopUpButton->isEnabled());
    EXPECT_TRUE(generation.wallHeightText->isEnabled());
}

TEST_F(RoofWizardTest, TypedPitchAndAngleKeepEachOtherInStepInAMetricDesign)
{
    AssistantController* c = start(4);
    ASSERT_NE(c, nullptr);
    click(c->continueButton());
    RoofDesignFields& design = pages(c).designPageController().fields();
    EXPECT_EQ(design.pitchRatioLabel->text(), QStringLiteral(": 10"));
    // A metric pitch reads per 10: 10 is the pitch 12 of the option.
    TypeIntoField(design.pitchRatioText, QStringLiteral("10"), false);
    // Clicking another field takes the focus from the pitch, which ends its editing before the
    // angle is read. A rise of 10 per 10 is a slope of 1, hence 45 degrees.
    click(design.soffitDepthText);
    EXPECT_NEAR(AngleShown(design.pitchAngleText), 45.0f, 0.01f);
    TypeIntoField(design.pitchAngleText, QStringLiteral("30"), false);
    click(design.soffitDepthText);
    RWWizardOptions options;
    design.readOptions(&options);
    // The option counts per 12 even in a metric design: 12 × tan 30° = 6.928, while the field
    // counts per 10, about 5.77. The tolerance covers rounding in the field, as 5.77 would come
    // back as 6.924.
    EXPECT_NEAR(options.pitchRatio, 6.928f, 0.01f);  // read back through the readout
    EXPECT_NEAR(AngleShown(design.pitchAngleText), 30.0f, 0.01f);
}

}  // namespace
