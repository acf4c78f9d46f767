// The fireplace tool's assistant in this process, on the virtual display:
// its buttons, check boxes, pop-up and table cells are worked through the
// window system (QTest on the assistant's QWindow), and what a person sees
// is read back from the window's pixels. The pages of the split style are
// kept as pictures under the build folder for a reviewer.

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/readouts.h"
#include "engine/model/objects.h"
#include "shell/core/document.h"
#include "shell/core/preferences.h"
#include "tests/shell/core/host_fixture.h"
#include "tools/common/assistant/assistant_controller.h"
#include "tools/common/assistant/qdv_box.h"
#include "tools/common/assistant/qdv_table_view.h"
#include "tools/flarion/fireplace_assistant.h"
#include "tools/flarion/fireplace_defaults.h"
#include "tools/flarion/fireplace_hub.h"
#include "tools/flarion/fireplace_preferences.h"
#include "tools/flarion/fireplace_state.h"
#include "tools/flarion/fireplace_window.h"
#include "ui_FireplaceAssistantPages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Plain globals, because the slots below take plain functions, which cannot reach the fixture.
// SetUp sets both back to zero, so a count belongs to one test.
int sTabsRebuilt = 0;
int sControlsRefreshed = 0;
void RecordTabsRebuilt() { ++sTabsRebuilt; }
void RecordControlsRefreshed() { ++sControlsRefreshed; }

QString PicturesFolder()
{
    // Saving an image does not create missing folders, so the folder is made first. mkpath also
    // succeeds when it already exists.
    QDir().mkpath(QString::fromLatin1(FLARION_PICTURES_DIR));
    return QString::fromLatin1(FLARION_PICTURES_DIR);
}

// Gives each test a new document and a fireplace record with the single style's defaults, with
// gCurDocument and gCurFireplace pointing at them. A test opens the assistant with show, moves
// through its pages with the helpers below, and then compares the widgets with the record. The
// helpers send real mouse and key events, so a disabled or covered widget behaves as it would for
// a user.
class FireplaceAssistantTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        FlarionRegisterPreferenceDefaults();
        document = documents->newDocument();
        // A fatal failure in SetUp makes GoogleTest skip the test's body, so the tests can use
        // document without checking it again.
        ASSERT_NE(document, nullptr);
        gCurDocument = document->documentModel();
        gCurDocument->itsDocState->unitSystem = 3;
        InitializeFireplace(&record);
        SetSingleFireplaceDefaults(&record);
        // The global points into the fixture itself, so the assistant edits the very record the
        // tests read. TearDown must clear it before the fixture is destroyed.
        gCurFireplace = &record;
        sTabsRebuilt = sControlsRefreshed = 0;
    }

    void TearDown() override
    {
        // The controller is shared and would carry its page and widgets into the next test. It
        // goes first, while the record and the document it works on still exist.
        AssistantController::releaseSharedAssistantController();
        gCurFireplace = nullptr;
        HostTest::TearDown();
    }

    // A showing of the assistant, exposed and active on the display.
    AssistantController* show()
    {
        // Returns null when there is no controller or its window is not exposed in time, so
        // callers assert on the result. Activation is waited for up to a second, but a failure to
        // become active is accepted.
        AssistantController* controller = AssistantController::sharedAssistantController();
        if (!controller)
            return nullptr;
        // A modal window would block input to the other windows of the process.
        controller->setWindowModality(Qt::NonModal);
        controller->show();
        controller->raise();
        controller->activateWindow();
        // QTest's input goes to the assistant's window even when another
        // test's window holds the display's focus.
        if (!WaitForExposed(controller))
            return nullptr;
        (void)QTest::qWaitForWindowActive(controller->windowHandle(), 1000);
        return controller;
    }

    FireplaceAssistantPages& pages(AssistantController* c)
    {
        // The cast is valid because pagesSlot has MakeFireplaceAssistantPages make the pages; with
        // another factory in the slot it would not be.
        return *static_cast<FireplaceAssistantPages*>(c->pages());
    }
    Ui::FireplaceAssistantPages& form(AssistantController* c) { return pages(c).form(); }

    // A click in the middle of the widget, through the assistant's window.
    static void click(QWidget* widget, QPoint at = QPoint(-1, -1))
    {
        // The event is sent to the top-level window, so the point is mapped from the widget to
        // that window. A negative x, as in the default (-1, -1), stands for the widget's centre.
        QWidget* top = widget->window();
        const QPoint local = at.x() < 0 ? widget->rect().center() : at;
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, local));
        // Lets queued signals and repaints run, so the caller can check the effect straight away.
        QCoreApplication::processEvents();
    }

    // A radio cell or check box takes a click on its mark.
    static void clickCell(QWidget* cell) { click(cell, QPoint(8, cell->height() / 2)); }

    // Goes forward only: from page 0, continueTo(c, 3) clicks three times, and from page 3 or
    // later it does nothing. Each click must move exactly one page; otherwise the ASSERT leaves
    // the helper, where the loop would go on clicking for ever. It does not stop the calling test.
    void continueTo(AssistantController* c, int page)
    {
        while (c->assistantPageID() < page) {
            const int before = c->assistantPageID();
            click(c->continueButton());
            ASSERT_EQ(c->assistantPageID(), before + 1) << "Continue was lost";
        }
    }

    // Picks the style's cell on the style page and goes on to the page.
    void chooseStyle(AssistantController* c, int style, int page)
    {
        // The assistant must be on page 0 or 1, because continueTo cannot go back and the click
        // needs the style page on show. The record takes the style on the Continue that leaves
        // page 1, so page has to be 2 or more for the last check to hold.
        continueTo(c, 1);
        QAbstractButton* cell = pages(c).stylePageController().styleButtons()->button(style);
        clickCell(cell);
        ASSERT_TRUE(cell->isChecked());
        continueTo(c, page);
        ASSERT_EQ(record.style, style);
    }

    // Selects the face in the pop-up from the keyboard.
    void chooseFace(AssistantController* c, int face)
    {
        QComboBox* popUp = form(c).facePopUpButton;
        // The keys are sent to the window, which passes them to the widget with the focus. Only
        // Down is pressed, so face must not be above the current row: from 0 to 2 takes two
        // presses, and a smaller face changes nothing.
        popUp->setFocus();
        while (popUp->currentIndex() < face) {
            const int before = popUp->currentIndex();
            QTest::keyClick(c->windowHandle(), Qt::Key_Down);
            QCoreApplication::processEvents();
            ASSERT_EQ(popUp->currentIndex(), before + 1);
        }
    }

    // Reads the display text from the model, so rows scrolled out of sight are included.
    static std::vector<QString> column(QTableView* table, int col)
    {
        std::vector<QString> cells;
        for (int row = 0; row < table->model()->rowCount(); ++row)
            cells.push_back(table->model()->index(row, col).data().toString());
        return cells;
    }

    // Types into the value cell of the row: a double click opens it, then the
    // keys and Return.
    void typeIntoCell(QTableView* table, int row, const QString& text, bool pressReturn = true)
    {
        // Column 1 holds the values and column 0 the labels. visualRect gives viewport
        // coordinates, hence the mapping from the viewport and not from the table.
        const QRect cell = table->visualRect(table->model()->index(row, 1));
        QWidget* top = table->window();
        QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, {}, table->viewport()->mapTo(top, cell.center()));
        QCoreApplication::processEvents();
        // Selects the old text, so that the typed characters replace it and are not added to it.
        QTest::keyClick(top->windowHandle(), Qt::Key_A, Qt::ControlModifier);
        for (const QChar ch : text)
            QTest::keyClick(top->windowHandle(), ch.toLatin1());
        if (pressReturn)
            QTest::keyClick(top->windowHandle(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    // Counts the objects linked in the current layer. It is zero in a new document, so the count
    // shows whether Finish has built anything.
    static int pieces()
    {
        int count = 0;
        for (Objex* o = gCurDocument->itsCurLayer->firstObject; o; o = o->next)
            ++count;
        return count;
    }

    QDVDocument* document = nullptr;
    FireplaceState record{};
    // As members, the three replacements are in place before SetUp runs and last until after
    // TearDown, so the assistant is made and released under them. The two recorders stand in for
    // the hub's refresh calls and merely count them.
    ScopedReplacement<std::unique_ptr<AssistantPages>()> pagesSlot{MakeAssistantPages, &MakeFireplaceAssistantPages};
    ScopedReplacement<void()> tabsSlot{SetupBoxTabViewForCurrentFireplace, &RecordTabsRebuilt};
    ScopedReplacement<void()> controlsSlot{UpdateFireplaceDimensionControls, &RecordControlsRefreshed};
};

TEST_F(FireplaceAssistantTest, FourContinuesReachFinishAndTheFifthBuildsANewDesign)
{
    AssistantController* c = show();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->windowTitle(), "Fireplace Assistant");
    const char* titles[] = {"Introduction", "Fireplace Style", "Fireplace Measurements", "Chimney Measurements",
                            "Finish"};
    for (int page = 0; page < 5; ++page) {
        SCOPED_TRACE(page);
        // For page 0 this does nothing; after that each turn clicks Continue once, which makes
        // four clicks up to the Finish page.
        continueTo(c, page);
        EXPECT_EQ(c->pageDescriptionText()->text(), titles[page]);
        EXPECT_EQ(c->continueButton()->text(), page == 4 ? "Finish" : "Continue");
        EXPECT_EQ(c->goBackButton()->isEnabled(), page != 0);
        EXPECT_EQ(c->pageBox()->contentView(), c->pages()->pageTable()[static_cast<std::size_t>(page)].pageView);
        EXPECT_TRUE(c->pageBox()->contentView()->isVisible());
    }
    EXPECT_EQ(pieces(), 0);  // nothing is built while the assistant runs
    // The angle and the file name are set just before the last click, to see Finish carry the
    // first into the placement angle and clear the second.
    record.rotationAngle = 30.0f;
    document->setFileName(scratchPath("old.pro"));
    click(c->continueButton());
    EXPECT_FALSE(c->isVisible());
    EXPECT_EQ(c->result(), QDialog::Accepted);
    // The fifth click builds the single style's design, 21 objects in the current layer. The
    // document then counts as edited and has no file name, and there is nothing to undo.
    EXPECT_EQ(pieces(), 21);
    EXPECT_EQ(record.activeFace, 0);
    EXPECT_EQ(record.isBuilt, 1);
    EXPECT_FLOAT_EQ(gFirePlugState.placementAngle, 30.0f);
    EXPECT_TRUE(document->fileName().isEmpty());
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_FALSE(CanUndo());
    EXPECT_EQ(sTabsRebuilt, 1);
    EXPECT_EQ(sControlsRefreshed, 1);
}

TEST_F(FireplaceAssistantTest, GoBackReturnsToTheIntroductionAndStopsThere)
{
    AssistantController* c = show();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->goBackButton()->isEnabled());
    // Starting from page 2 shows both steps back, 2 to 1 and 1 to 0, before the button is
    // disabled.
    continueTo(c, 2);
    click(c->goBackButton());
    EXPECT_EQ(c->assistantPageID(), 1);
    EXPECT_EQ(c->pageDescriptionText()->text(), "Fireplace Style");
    click(c->goBackButton());
    EXPECT_EQ(c->assistantPageID(), 0);
    EXPECT_EQ(c->pageDescriptionText()->text(), "Introduction");
    EXPECT_FALSE(c->goBackButton()->isEnabled());
    // Go Back on page 0 does nothing (called as its action would be).
    c->goBackButtonChanged();
    EXPECT_EQ(c->assistantPageID(), 0);
}

TEST_F(FireplaceAssistantTest, CancelLeavesNoFireplaceAndBuildsNothing)
{
    AssistantController* c = show();
    ASSERT_NE(c, nullptr);
    // Cancelling from the chimney page shows that pages already passed leave nothing behind: the
    // style set up in SetUp is cleared and the layer stays empty.
    continueTo(c, 3);
    click(c->cancelButton());
    EXPECT_FALSE(c->isVisible());
    EXPECT_EQ(c->result(), QDialog::Rejected);
    EXPECT_EQ(record.style, kNoFireplace);
    EXPECT_EQ(pieces(), 0);
    EXPECT_EQ(sControlsRefreshed, 0);
    EXPECT_FALSE(document->isDocumentEdited());
}

TEST_F(FireplaceAssistantTest, EscapeIsCancel)
{
    AssistantController* c = show();
    ASSERT_NE(c, nullptr);
    // The key goes to the window and not to the Cancel button, so this tests the window's own
    // handling of Escape.
    QTest::keyClick(c->windowHandle(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(c->isVisible());
    EXPECT_EQ(record.style, kNoFireplace);
}

TEST_F(FireplaceAssistantTest, AStyleChosenTakesEffectOnContinueWithItsDefaults)
{
    AssistantController* c = show();
    ASSERT_NE(c, nullptr);
    // Style 0 (as after a cancelled design) takes the selected style on the
    // first Continue.
    record.style = kNoFireplace;
    continueTo(c, 1);
    EXPECT_EQ(record.style, kSingleFireplace);
    clickCell(pages(c).stylePageController().styleButtons()->button(kCornerFireplace));
    EXPECT_EQ(record.style, kSingleFireplace);  // not before Continue
    EXPECT_FALSE(form(c).styleImageView->pixmap().isNull());
    // Both pictures are converted to one format first; otherwise a difference in pixel format
    // alone could make the images unequal.
    EXPECT_EQ(form(c).styleImageView->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
              QImage(":/flarion/CornerFireplace.png").convertToFormat(QImage::Format_RGB32));
    continueTo(c, 2);
    EXPECT_EQ(record.style, kCornerFireplace);
    EXPECT_FLOAT_EQ(record.faceDepth[0], 30.0f);
    // A value unlike either default, 30 for the corner style and 36 for the single one. Choosing
    // another style must load that style's defaults, so the 44 has to give way to 36.
    record.faceDepth[0] = 44.0f;  // typed so far
    click(c->goBackButton());
    clickCell(pages(c).stylePageController().styleButtons()->button(kSingleFireplace));
    continueTo(c, 2);
    EXPECT_EQ(record.style, kSingleFireplace);
    EXPECT_FLOAT_EQ(record.faceDepth[0], 36.0f);  // the defaults anew
    EXPECT_EQ(column(form(c).measurementTable, 0).size(), 14u);
}

TEST_F(FireplaceAssistantTest, MeasurementRowsFollowTheStyleAndFace)
{
    AssistantController* c = show();
    ASSERT_NE(c, nullptr);
    QTableView* table = form(c).measurementTable;
    QComboBox* popUp = form(c).facePopUpButton;

    chooseStyle(c, kCornerFireplace, 2);
    EXPECT_EQ(column(table, 0).size(), 13u);
    EXPECT_EQ(column(table, 0).front(), "Face Height");

    // chooseStyle cannot go back by itself, so the test returns from page 2 to the style page
    // before each new choice.
    click(c->goBackButton());
    chooseStyle(c, kPeninsulaFireplace, 2);
    ASSERT_EQ(popUp->count(), 3);
    EXPECT_EQ(popUp->itemText(0), "Front Face");
    EXPECT_EQ(popUp->itemText(1), "Right Face");
    EXPECT_EQ(popUp->itemText(2), "Left Face");
    EXPECT_EQ(column(table, 0).size(), 14u);
    // Cleared for face 2 while face 1 keeps its flag. The check box must then be ticked on face 1
    // and unticked on face 2, which shows that it follows the pop-up.
    record.hearthInclude[2] = 0;
    chooseFace(c, 1);
    EXPECT_EQ(column(table, 0).size(), 7u);
    EXPECT_EQ(column(table, 0).front(), "Hearth Width");
    EXPECT_TRUE(form(c).includeHearthButton->isChecked());
    chooseFace(c, 2);
    EXPECT_EQ(column(table, 0).size(), 7u);
    // The check boxes follow the face's flags.
    EXPECT_FALSE(form(c).includeHearthButton->isChecked());
    clickCell(form(c).includeMantleButton);
    // The click changes the flag of the face on show, index 2, and leaves that of face 1 alone.
    EXPECT_EQ(record.mantleInclude[2], 0);
    EXPECT_EQ(record.mantleInclude[1], 1);

    click(c->goBackButton());
    chooseStyle(c, kSplitSingleFireplace, 2);
    // The front face of this style has 13 rows, one fewer than the peninsula's 14, and no row for
    // the firebox depth.
    EXPECT_EQ(column(table, 0).size(), 13u);
    const std::vector<QString> labels = column(table, 0);
    EXPECT_EQ(std::count(labels.begin(), labels.end(), QStringLiteral("Firebox Depth")), 0);
    chooseFace(c, 1);
    EXPECT_EQ(column(table, 0).size(), 8u);
    // The values are the record's, as readouts.
    EXPECT_EQ(column(table, 1).front().isEmpty(), false);
}

TEST_F(FireplaceAssistantTest, TypingIntoTheSplitFrontWidthSetsBothFaces)
{
    AssistantController* c = show();
    ASSERT_NE(c, nullptr);
    chooseStyle(c, kSplitFireplace, 2);
    QTableView* table = form(c).measurementTable;
    typeIntoCell(table, 0, "40");
    // Return stays with the table: the page is still on show.
    EXPECT_EQ(c->assistantPageID(), 2);
    // One entry in row 0 must reach the width of both faces, and both must agree with the text the
    // table shows afterwards.
    EXPECT_FLOAT_EQ(record.faceWidth[0], 48.0f);
    EXPECT_FLOAT_EQ(record.faceWidth[1], 48.0f);
    std::string readout;
    // The expected text comes from the engine's own converter, so the test does not fix the
    // spelling of a length.
    ConvertInchesToStr(48.0f, &readout);
    EXPECT_EQ(column(table, 1)[0], QString::fromStdString(readout));

    // A text far longer than a field takes is cut before it is read.
    typeIntoCell(table, 2, QString(300, QLatin1Char('9')));
    EXPECT_EQ(c->assistantPageID(), 2);
    // The test asks just for a finite depth, not for a particular one. The next line checks the
    // cut itself: 300 characters become 254.
    EXPECT_TRUE(std::isfinite(record.faceDepth[0]));
    EXPECT_EQ(TypedLengthText(QString(300, QLatin1Char('9'))).size(), 254);
}

TEST_F(FireplaceAssistantTest, ChimneyPageOfEachStyle)
{
    struct Case {
        int style;
        std::size_t rows;
        const char* potTitle;
        bool secondary;
    };
    // Styles 2 and 5 have a second chimney pot: their table has 9 rows in place of 6, the first
    // button names the front face, and the second button is shown.
    const Case cases[] = {{1, 6, "Include chimney pot", false},
                          {2, 9, "Include chimney pot for front face", true},
                          {3, 6, "Include chimney pot", false},
                          {4, 6, "Include chimney pot", false},
                          {5, 9, "Include chimney pot for front face", true}};
    AssistantController* c = show();
    ASSERT_NE(c, nullptr);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.style);
        if (c->assistantPageID() > 1) {
            // Each case ends on page 3, so the next one first goes back twice, 3 to 2 to 1. The
            // first case starts on page 0 and skips this.
            while (c->assistantPageID() > 1)
                click(c->goBackButton());
        }
        chooseStyle(c, k.style, 3);
        EXPECT_EQ(column(form(c).chimneyTable, 0).size(), k.rows);
        EXPECT_EQ(form(c).includePrimaryPotButton->text(), k.potTitle);
        // isVisible is true only while the parents are shown too, so the chimney page has to be
        // the one on screen here.
        EXPECT_EQ(form(c).includeSecondaryPotButton->isVisible(), k.secondary);
    }
}

TEST_F(FireplaceAssistantTest, UntickingTheChimneyGreysItsTableAndKeepsThePotFlags)
{
    AssistantController* c = show();
    ASSERT_NE(c, nullptr);
    chooseStyle(c, kSplitFireplace, 3);
    Ui::FireplaceAssistantPages& ui = form(c);
    QDVTableView* table = static_cast<QDVTableView*>(ui.chimneyTable);
    ASSERT_TRUE(table->isEnabled());
    clickCell(ui.includeChimneyButton);
    EXPECT_EQ(record.chimneyInclude, 0);
    EXPECT_FALSE(table->isEnabled());
    EXPECT_FALSE(ui.includePrimaryPotButton->isEnabled());
    EXPECT_FALSE(ui.includeSecondaryPotButton->isEnabled());
    // The pot buttons are disabled but their flags stay 1, so ticking the chimney again brings
    // back the earlier choice.
    EXPECT_EQ(record.chimneyPotInclude[0], 1);
    EXPECT_EQ(record.chimneyPotInclude[1], 1);
    QCoreApplication::processEvents();

    // The text is drawn in the grey; the darkest pixel of the first label
    // is no darker than it.
    const auto darkest = [&] {
        // Grabs the first label's cell as drawn and returns its lowest grey value, from 0 for
        // black to 255 for white. Text is darker than its background, so the result follows the
        // text colour.
        const QRect cell = table->visualRect(table->model()->index(0, 0));
        const QImage image = table->viewport()->grab(cell).toImage();
        int least = 255;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                least = std::min(least, qGray(image.pixel(x, y)));
        return least;
    };
    // Greyed text must stay at 120 or lighter, and enabled text must go below 60. The gap between
    // the limits leaves room for differences in font smoothing.
    EXPECT_GE(darkest(), 120);
    // Neither a click nor typing reaches the disabled table.
    const float width = record.chimneyWidth;
    // (Return would press Continue: the window's default button.)
    typeIntoCell(table, 0, "50", false);
    // The keys were sent although the table is disabled. Page, width and selection must all be as
    // before.
    EXPECT_EQ(c->assistantPageID(), 3);
    EXPECT_FLOAT_EQ(record.chimneyWidth, width);
    EXPECT_FALSE(table->selectionModel()->hasSelection());

    clickCell(ui.includeChimneyButton);
    EXPECT_EQ(record.chimneyInclude, 1);
    EXPECT_TRUE(table->isEnabled());
    QCoreApplication::processEvents();
    EXPECT_LT(darkest(), 60);
    typeIntoCell(table, 0, "50");
    // The same typing now changes the width, which shows that the earlier attempt failed because
    // the table was disabled and not because the helper missed the cell.
    EXPECT_NE(record.chimneyWidth, width);
}

TEST_F(FireplaceAssistantTest, EveryShowingStartsAfreshFromTheRecord)
{
    AssistantController* first = show();
    ASSERT_NE(first, nullptr);
    continueTo(first, 3);
    AssistantController::releaseSharedAssistantController();
    EXPECT_FALSE(AssistantController::hasSharedAssistantController());
    // The record changes while no assistant exists. The second showing must read it anew: page 0,
    // three faces in the pop-up, the peninsula's picture and 6 chimney rows.
    SetPeninsulaFireplaceDefaults(&record);
    AssistantController* second = show();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->assistantPageID(), 0);
    EXPECT_EQ(second->pageDescriptionText()->text(), "Introduction");
    EXPECT_EQ(form(second).facePopUpButton->count(), 3);
    EXPECT_EQ(form(second).styleImageView->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
              QImage(":/flarion/PeninsulaFireplace.png").convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(column(form(second).chimneyTable, 0).size(), 6u);
}

TEST_F(FireplaceAssistantTest, WithoutARecordThePagesAreEmptyAndFinishBuildsNothing)
{
    // Cleared before the assistant is made, so its pages are built without a record. They can
    // still be walked to the end, and Finish closes the window without building or rebuilding the
    // tabs.
    gCurFireplace = nullptr;
    AssistantController* c = show();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(form(c).measurementTable->model()->rowCount(), 0);
    EXPECT_EQ(form(c).chimneyTable->model()->rowCount(), 0);
    continueTo(c, 4);
    click(c->continueButton());
    EXPECT_FALSE(c->isVisible());
    EXPECT_EQ(pieces(), 0);
    EXPECT_EQ(sTabsRebuilt, 0);
}

TEST_F(FireplaceAssistantTest, ThePageBoxIsTranslucentWhiteInAGreyFrame)
{
    AssistantController* c = show();
    ASSERT_NE(c, nullptr);
    QDVBox* box = c->pageBox();
    const QImage image = box->grab().toImage();
    // The leftmost pixel at half height lies on the frame, away from the corners. Red equal to
    // blue, together with the value near 143, checks for a neutral grey.
    const QRgb frame = image.pixel(0, image.height() / 2);
    EXPECT_NEAR(qRed(frame), 143, 1);
    EXPECT_EQ(qRed(frame), qBlue(frame));
    EXPECT_NEAR(qRed(image.pixel(image.width() - 1, 3)), 143, 1);
    // Inside, white at 0.75 over the window's background.
    const QColor background = c->palette().color(QPalette::Window);
    const QRgb inside = image.pixel(4, 4);
    // With a window background of 240, for example, 0.75 x 255 + 0.25 x 240 = 251.25, rounded to
    // 251. The background is read from the palette, so the check holds under another theme, and
    // the tolerance of 2 allows for rounding.
    EXPECT_NEAR(qRed(inside), qRound(0.75 * 255 + 0.25 * background.red()), 2);
}

TEST_F(FireplaceAssistantTest, PicturesOfTheSplitStylesPages)
{
    AssistantController* c = show();
    ASSERT_NE(c, nullptr);
    const QString folder = PicturesFolder();
    // The introduction is saved before a style is chosen, because chooseStyle leaves page 0. The
    // loop below therefore starts at page 1.
    c->grab().save(folder + QStringLiteral("/assistant-0-introduction.png"));
    // The style is taken into the record when the style page is left. Going on to page 2 and back
    // to 1 lets the style page be pictured with the split style already in force.
    chooseStyle(c, kSplitFireplace, 2);
    click(c->goBackButton());
    const char* names[] = {"introduction", "style", "measurements", "chimney", "finish"};
    for (int page = 1; page < 5; ++page) {
        continueTo(c, page);
        QCoreApplication::processEvents();
        const QImage picture = c->grab().toImage();
        EXPECT_FALSE(picture.isNull());
        // The file name is made from the page number and its name, so page 3 gives
        // assistant-3-chimney.png. The first name in the array keeps the index equal to the page
        // number.
        EXPECT_TRUE(picture.save(folder + QStringLiteral("/assistant-%1-%2.png").arg(page).arg(names[page])));
    }
}

}  // namespace
