// Documents: the model a new one gets, reading and writing plan files (a bad
// file changes nothing open), closing with the question to save, printing
// at scale with the zooms kept, the Ctrl+wheel zoom, the view resets and the
// naming of the selection.

#include "engine/fileformats/document_file.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/plan_display.h"
#include "engine/model/shell_services.h"
#include "engine/model/units.h"
#include "engine/model/view_layers.h"
#include "engine/model/view_state.h"
#include "shell/core/document.h"
#include "shell/core/event_handler.h"
#include "shell/core/window_controller.h"
#include "tests/shell/core/host_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QWheelEvent>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>

#include <cstring>

namespace {

// Takes documents through creating, saving, opening, closing, printing and zooming, and compares
// the model and settings with what they should be afterwards. Answers to the save question and
// file choices are queued in saveAnswers and saveChoices before the call that asks for them, and
// alerts gather in shell until it is cleared. Print tests check the returned scale first and then,
// if pdftoppm is installed, the pages of the PDF. This counter walks the object list of every
// layer, which shows whether a plan was read whole or left alone; objects held only by a parent
// are not counted.
int ObjectCount(const DocumentModel* model)
{
    int count = 0;
    for (const Layer* layer = model->itsLayers; layer; layer = layer->next) {
        for (const Objex* o = layer->firstObject; o; o = o->next)
            ++count;
    }
    return count;
}

TEST_F(HostTest, ANewModelStartsWithTheRulerAndPlantAgesAndAFreshIdentifier)
{
    QDVDocument* first = documents->newDocument();
    QDVDocument* second = documents->newDocument();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const DocumentModel& model = *first->documentModel();
    EXPECT_EQ(model.itsVRVisible, 0);
    // The ruler runs from -144 to 144 across the origin, 288 units or 24 feet.
    EXPECT_EQ(model.itsVRStartPt.floatH, -144.0f);
    EXPECT_EQ(model.itsVRStartPt.floatV, 0.0f);
    EXPECT_EQ(model.itsVREndPt.floatH, 144.0f);
    EXPECT_EQ(model.itsMaximumPlantAge, 23);
    EXPECT_NE(model.itsDocID, second->documentModel()->itsDocID);
    // The identifier must fit in 24 bits without a sign: 0 to 16777215.
    EXPECT_GE(model.itsDocID, 0);
    EXPECT_LT(model.itsDocID, 1 << 24);
}

TEST_F(HostTest, SavedPlansOpenAgainAndADamagedOneChangesNothing)
{
    QDVDocument* document = documents->newDocument();
    ASSERT_NE(document, nullptr);
    AddRectangle(document->documentModel()->itsLayers, 0, 0, 100);
    // Marked as edited by hand, so the check after saving can see the mark being cleared.
    document->setDocumentEdited(true);
    const QString path = scratchPath("house");
    // The choice has no extension; saving adds ".pro", as the file name checked below shows.
    documents->saveChoices.push_back(path);
    ASSERT_TRUE(documents->saveDocument(document));
    EXPECT_EQ(document->fileName(), path + ".pro");
    EXPECT_FALSE(document->isDocumentEdited());

    // The file of an open document brings that document forward.
    EXPECT_EQ(documents->openDocumentWithContentsOfFile(path + ".pro"), document);
    // The copy has a path of its own, so opening it makes a second document and does not bring the
    // first one forward.
    ASSERT_TRUE(QFile::copy(path + ".pro", scratchPath("copy.pro")));
    QDVDocument* opened = documents->openDocumentWithContentsOfFile(scratchPath("copy.pro"));
    ASSERT_NE(opened, nullptr);
    EXPECT_NE(opened, document);
    EXPECT_EQ(ObjectCount(opened->documentModel()), 1);
    // The document opened last becomes the current one, and it must still be so after the failed
    // opening below.
    EXPECT_EQ(gCurDocument, opened->documentModel());

    // A damaged file: a message, no new document, the open ones untouched.
    QFile damaged(scratchPath("damaged.pro"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    QFile good(path + ".pro");
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    // Only the first 300 bytes are kept, so the file begins like a real plan and then breaks off.
    damaged.write(good.readAll().left(300));
    // Closing writes out the buffered bytes; without it the reader could find an empty file and
    // fail for another reason.
    damaged.close();
    // Drops the alerts of the earlier steps, so the count below covers only the damaged file.
    shell.Clear();
    EXPECT_EQ(documents->openDocumentWithContentsOfFile(damaged.fileName()), nullptr);
    ASSERT_EQ(shell.alerts().size(), 1u);
    EXPECT_EQ(shell.alerts()[0].message, "The document “damaged.pro” could not be opened.");
    // Still the saved document and its copy: the failed opening leaves no half-made third one in
    // the list.
    EXPECT_EQ(documents->documents().size(), 2u);
    EXPECT_EQ(gCurDocument, opened->documentModel());
    EXPECT_EQ(ObjectCount(opened->documentModel()), 1);
    EXPECT_EQ(ObjectCount(document->documentModel()), 1);
}

TEST_F(HostTest, AMissingTraceImageIsReportedAndThePlanOpensWithoutIt)
{
    QDVDocument* document = documents->newDocument();
    ASSERT_NE(document, nullptr);
    DocState* settings = document->documentModel()->itsDocState;
    // The settings hold the path as plain bytes, so it is converted to the encoding of the file
    // system first.
    const QByteArray missing = QFile::encodeName(scratchPath("no-such-trace.png"));
    // One byte less than the field is copied, so its last byte is left alone and ends the string
    // as long as it is zero.
    std::strncpy(settings->traceImagePath, missing.constData(), sizeof settings->traceImagePath - 1);
    AddRectangle(document->documentModel()->itsLayers, 0, 0, 50);
    // Writes straight to the path, so no file choice needs to be queued.
    ASSERT_TRUE(document->writeToFile(scratchPath("traced.pro")));

    shell.Clear();
    QDVDocument* opened = documents->openDocumentWithContentsOfFile(scratchPath("traced.pro"));
    ASSERT_NE(opened, nullptr);
    // The missing picture causes a message but does not stop the opening: the document exists and
    // still has its rectangle.
    EXPECT_TRUE(shell.ShowedAlert("Floor Plan trace image could not be found."));
    EXPECT_EQ(opened->traceImage(), nullptr);
    EXPECT_EQ(ObjectCount(opened->documentModel()), 1);

    // A trace image that is there is loaded with the plan.
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(scratchPath("trace.png")));
    const QByteArray present = QFile::encodeName(scratchPath("trace.png"));
    // This path is shorter than the one before it. strncpy fills the rest of the range with zeros,
    // so nothing of the longer path is left behind.
    std::strncpy(settings->traceImagePath, present.constData(), sizeof settings->traceImagePath - 1);
    ASSERT_TRUE(document->writeToFile(scratchPath("traced2.pro")));
    shell.Clear();
    QDVDocument* withImage = documents->openDocumentWithContentsOfFile(scratchPath("traced2.pro"));
    ASSERT_NE(withImage, nullptr);
    // No alert at all is expected this time, which is why the shell was cleared just before the
    // opening.
    EXPECT_TRUE(shell.alerts().empty());
    ASSERT_NE(withImage->traceImage(), nullptr);
    EXPECT_EQ(withImage->traceImage()->size(), QSize(8, 8));
}

TEST_F(HostTest, ClosingAChangedDocumentAsksToSaveIt)
{
    using Answer = QDVDocumentController::SaveAnswer;
    QDVDocument* document = documents->newDocument();
    ASSERT_NE(document, nullptr);
    // An unchanged document closes without a question.
    EXPECT_TRUE(documents->closeDocument(document));
    // Counts the questions asked so far; nothing has changed in this document, so none may have
    // been put.
    EXPECT_EQ(documents->questions, 0);

    document = documents->newDocument();
    document->setDocumentEdited(true);
    // The answer is queued before the close that asks for it. Cancel must keep the document open
    // and still in the list.
    documents->saveAnswers = {Answer::kCancel};
    EXPECT_FALSE(documents->closeDocument(document));
    EXPECT_EQ(documents->documents().size(), 1u);

    // Save, but the user cancels the file choice: still open.
    documents->saveAnswers = {Answer::kSave};
    // No file choice has been queued, so the save cannot finish, and closing anyway would lose the
    // changes.
    EXPECT_FALSE(documents->closeDocument(document));
    EXPECT_EQ(documents->documents().size(), 1u);

    documents->saveAnswers = {Answer::kSave};
    documents->saveChoices = {scratchPath("closed.pro")};
    EXPECT_TRUE(documents->closeDocument(document));
    // The file must exist by the time the document is gone, since the save is part of the closing.
    EXPECT_TRUE(QFileInfo(scratchPath("closed.pro")).isFile());
    EXPECT_TRUE(documents->documents().empty());

    document = documents->newDocument();
    document->setDocumentEdited(true);
    documents->saveAnswers = {Answer::kDontSave};
    EXPECT_TRUE(documents->closeAllDocuments());
    EXPECT_TRUE(documents->documents().empty());
    // With the last document closed, the global must not keep pointing at its model.
    EXPECT_EQ(gCurDocument, nullptr);
}

TEST_F(HostTest, AChangeMarksTheMainDocumentEdited)
{
    QDVDocument* document = documents->newDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_FALSE(document->isDocumentEdited());
    // The service takes no document, so the main one has to be found by the shell.
    gShellServices.DocumentChanged();
    EXPECT_TRUE(document->isDocumentEdited());
    // The window's own modified mark must follow the document's.
    EXPECT_TRUE(document->windowController()->window()->isWindowModified());
}

TEST(PrintScale, TheTileScaleFollowsThePlanScaleAndUnits)
{
    struct Case {
        int16_t code;
        int16_t units;
        float scale;
    };
    // Codes 8 to 11 have a scale of their own in each unit system: code 10 gives 1.0 in system 3
    // but 1.8 in system 4. Codes 7 and 12 lie just outside that range and fall back to 1.0.
    const Case cases[] = {{8, 3, 0.375f}, {9, 3, 0.75f}, {10, 3, 1.0f}, {11, 3, 1.5f}, {8, 4, 0.36f},
                          {9, 4, 0.72f},  {10, 4, 1.8f}, {11, 4, 3.6f}, {7, 3, 1.0f},  {12, 4, 1.0f}};
    // CalculateTileScale takes only the rectangle and reads its settings from the current
    // document, so the earlier one is kept here and put back at the end.
    DocumentModel* const saved = gCurDocument;
    DocumentModel* model = CreateDocumentModel();
    ASSERT_NE(model, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        model->itsDocState->planScaleIndex = c.code;
        model->itsDocState->unitSystem = c.units;
        // Made anew for each case because the call widens the rectangle in place; reusing it would
        // add the margin again each time.
        FloatRect drawing{0, 0, 100, 200};
        EXPECT_FLOAT_EQ(CalculateTileScale(&drawing), c.scale);
        // The drawing grows by 72 on each side: left goes from 0 to -72 and right from 200 to 272.
        EXPECT_EQ(drawing.floatLeft, -72.0f);
        EXPECT_EQ(drawing.floatRight, 272.0f);
    }
    DisposeDocumentModel(model);
    // The model has just been freed, so the global must be set back before anything reads it
    // again.
    gCurDocument = saved;
    FloatRect drawing{0, 0, 100, 200};
    EXPECT_EQ(CalculateTileScale(&drawing), 1.0f);
}

TEST(PrintScale, ThePaperScaleFitsTheWidenedDrawing)
{
    FloatRect drawing{0, 0, 56, 156};  // 300 by 200 once widened
    const FloatRect paper{0, 0, 100, 600};
    // The fields run top, left, bottom, right. Across, 600 / 300 gives 2; down, 100 / 200 gives
    // 0.5. The smaller one wins, or the drawing would run off the paper.
    EXPECT_FLOAT_EQ(CalculatePaperScale(&drawing, paper), 0.5f);
    // The preset rectangle of an empty plan: not a negative scale.
    FloatRect empty{32000, 32000, -32000, -32000};
    // Widened, this rectangle is still -63856 units across, so plain division would give a scale
    // below zero; 1 is returned instead.
    EXPECT_EQ(CalculatePaperScale(&empty, paper), 1.0f);
}

// Adds a printer that writes a PDF and the means to read its pages back as pictures. The reading
// part depends on a program that may be missing, so tests check what the print call returned
// before they look at pages.
class PrintTest : public HostTest {
protected:
    // The pages of a printed PDF read back, or none without pdftoppm.
    int PrintedPages(const QString& pdf, QImage* first)
    {
        // A missing program gives -1, which tests turn into a skip. A program that fails or runs
        // too long gives 0, which matches no expected count and so fails the test.
        const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
        if (pdftoppm.isEmpty())
            return -1;
        QProcess process;
        // At 36 pixels per inch one pixel covers two points. Smoothing is off so that thin lines
        // stay dark enough to be counted.
        process.start(pdftoppm, {"-r", "36", "-aa", "no", "-aaVector", "no", "-png", pdf, scratchPath("page")});
        if (!process.waitForFinished(60000) || process.exitCode() != 0)
            return 0;
        int pages = 0;
        // Every page picture in the directory is counted, those of an earlier print included, so a
        // test that prints twice must clear the directory between. The list is sorted by name,
        // which puts the first page first.
        for (const QFileInfo& file : QDir(scratchPath("")).entryInfoList({"page*.png"})) {
            if (pages++ == 0 && first)
                *first = QImage(file.filePath());
        }
        return pages;
    }
    // The box around the dark pixels of a page.
    static QRect DarkBox(const QImage& page)
    {
        // Starts as a null rectangle; joining a pixel to it gives just that pixel, and a blank
        // page leaves it null.
        QRect box;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                if (qGray(page.pixel(x, y)) < 128)
                    box |= QRect(x, y, 1, 1);
            }
        }
        return box;
    }
    static int DarkPixels(const QImage& page)
    {
        int dark = 0;
        for (int y = 0; y < page.height(); ++y) {
            // The comparison counts as 1 for a dark pixel and 0 for any other.
            for (int x = 0; x < page.width(); ++x)
                dark += qGray(page.pixel(x, y)) < 128;
        }
        return dark;
    }
    static std::unique_ptr<QPrinter> PdfPrinter(const QString& path)
    {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        printer->setPageSize(QPageSize(QPageSize::Letter));
        // Letter is 612 by 792 points; less 18 on each side, 576 by 756 are left to print on.
        printer->setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Point);
        return printer;
    }
};

TEST_F(PrintTest, PrintingToScaleKeepsTheZooms)
{
    const float zooms[] = {1.0f, 1.7f};
    for (float zoom : zooms) {
        SCOPED_TRACE(zoom);
        QDVDocument* document = documents->newDocument();
        ASSERT_NE(document, nullptr);
        DocState* settings = document->documentModel()->itsDocState;
        // 40 feet square: more than one letter page at 1:36.
        AddRectangle(document->documentModel()->itsLayers, -240, -240, 480);
        // Index 10 in unit system 3 is the case with scale 1.0 in the table above, which is the
        // scale expected below.
        settings->planScaleIndex = 10;
        settings->unitSystem = 3;
        settings->zoom = zoom;
        // The zooms differ from each other and from the scale used for printing, so one that is
        // overwritten or swapped shows up.
        settings->printZoom = 0.8f;
        settings->printScale = 0.4f;
        const QString pdf = scratchPath(QString("scale-%1.pdf").arg(zoom));
        // The temporary printer is destroyed at the end of this statement, so the PDF is finished
        // before it is read back.
        const std::optional<float> scale = document->printToScale(PdfPrinter(pdf).get());
        ASSERT_TRUE(scale.has_value());
        EXPECT_EQ(*scale, 1.0f);
        EXPECT_EQ(gHPrintScale, 1.0f);
        EXPECT_EQ(settings->zoom, zoom);
        EXPECT_EQ(settings->printZoom, 0.8f);
        EXPECT_EQ(settings->printScale, 0.4f);
        QImage page;
        const int pages = PrintedPages(pdf, &page);
        if (pages < 0)
            GTEST_SKIP() << "pdftoppm is not installed";
        // 624 points square at scale 1 on a page of 576 by 756: two pages.
        EXPECT_EQ(pages, 2);
        // Removes the pictures and PDF of this round, which would otherwise be counted in the
        // next; the directory is made again for the next file.
        QDir(scratchPath("")).removeRecursively();
        QDir().mkpath(scratchPath(""));
        EXPECT_TRUE(documents->closeDocument(document));
    }
}

TEST_F(PrintTest, AnEmptyPlanPrintsABlankPageAtFullSize)
{
    QDVDocument* document = documents->newDocument();
    ASSERT_NE(document, nullptr);
    const QString pdf = scratchPath("empty.pdf");
    const std::optional<float> scale = document->printFitted(PdfPrinter(pdf).get());
    ASSERT_TRUE(scale.has_value());
    // The same scale of 1 that CalculatePaperScale gives for the preset rectangle of an empty
    // plan.
    EXPECT_EQ(*scale, 1.0f);
    QImage page;
    const int pages = PrintedPages(pdf, &page);
    if (pages < 0)
        GTEST_SKIP() << "pdftoppm is not installed";
    EXPECT_EQ(pages, 1);
    // A page is still printed, but nothing on it may be dark.
    EXPECT_EQ(DarkPixels(page), 0);
}

TEST_F(PrintTest, AFittedPrintShowsTheWholePlanOnOnePage)
{
    QDVDocument* document = documents->newDocument();
    ASSERT_NE(document, nullptr);
    // 2000 units square about the origin; with 72 added on each side it becomes 2144.
    AddRectangle(document->documentModel()->itsLayers, -1000, -1000, 2000);
    document->documentModel()->itsDocState->zoom = 0.6f;
    const QString pdf = scratchPath("fitted.pdf");
    const std::optional<float> scale = document->printFitted(PdfPrinter(pdf).get());
    ASSERT_TRUE(scale.has_value());
    // Letter less the margins is 576 points across; the plan is 2144 wide.
    EXPECT_NEAR(*scale, 576.0f / 2144.0f, 1e-5);
    EXPECT_EQ(document->documentModel()->itsDocState->zoom, 0.6f);
    QImage page;
    const int pages = PrintedPages(pdf, &page);
    if (pages < 0)
        GTEST_SKIP() << "pdftoppm is not installed";
    EXPECT_EQ(pages, 1);
    // The outline of the plan fills the page across (2000 of the 2144
    // units that fit 576 points, at 36 pixels per inch), in its middle.
    const QRect box = DarkBox(page);
    // About 269 pixels: 2000 units at the fitted scale are 537 points, at two points to the pixel.
    // Three pixels of slack cover rounding and the width of the line.
    EXPECT_NEAR(box.width(), 2000.0 * 576.0 / 2144.0 / 2.0, 3.0);
    EXPECT_NEAR(box.center().x(), page.width() / 2.0, 3.0);
    EXPECT_NEAR(box.center().y(), page.height() / 2.0, 3.0);
}

// Printing resets the view to zoom 1 to draw the page; the working elevation,
// the view origin, the zooms and the view offsets are the design's and come
// back as they were, with no undo step and the document not marked changed.
TEST_F(PrintTest, PrintingChangesNothingInTheDesign)
{
    using Print = std::optional<float> (QDVDocument::*)(QPrinter*);
    // Pointers to the two print methods let one body check both.
    const struct {
        const char* name;
        Print print;
    } prints[] = {{"fitted", &QDVDocument::printFitted}, {"to scale", &QDVDocument::printToScale}};
    for (const auto& c : prints) {
        SCOPED_TRACE(c.name);
        QDVDocument* document = documents->newDocument();
        ASSERT_NE(document, nullptr);
        DocumentModel* model = document->documentModel();
        DocState* settings = model->itsDocState;
        AddRectangle(model->itsLayers, -240, -240, 480);
        settings->workingElevation = 78.74f;  // 2 m
        settings->origin3D = Float3DPoint{12.0f, -30.0f, 40.0f};
        settings->zoom = 0.6f;
        // None of these values is zero, since a reset to zero that was not undone would otherwise
        // go unnoticed.
        gGlobalXOffset = 5.0f;
        gGlobalYOffset = -7.0f;
        gGlobalZOffset = 9.0f;
        gAffineTranslateX = 3.0f;
        DocState before;
        // A copy byte by byte takes any padding along, so the memcmp below cannot differ in bytes
        // that no field uses.
        std::memcpy(&before, settings, sizeof before);
        const int32_t undo = model->itsCurrentUndo;
        // Set after the changes above, so a mark found later can only come from printing.
        document->setDocumentEdited(false);

        ASSERT_TRUE((document->*c.print)(PdfPrinter(scratchPath("kept.pdf")).get()).has_value());
        EXPECT_EQ(std::memcmp(&before, settings, sizeof before), 0);
        // The memcmp already covers this field and the next one; checked by name, they tell which
        // value was changed.
        EXPECT_EQ(settings->workingElevation, 78.74f);
        EXPECT_EQ(settings->origin3D.floatV, -30.0f);
        EXPECT_EQ(gGlobalXOffset, 5.0f);
        EXPECT_EQ(gGlobalYOffset, -7.0f);
        EXPECT_EQ(gGlobalZOffset, 9.0f);
        EXPECT_EQ(gAffineTranslateX, 3.0f);
        EXPECT_EQ(model->itsCurrentUndo, undo);
        EXPECT_FALSE(document->isDocumentEdited());
        // These globals outlive the document, so they are cleared for the next round and for later
        // tests.
        gGlobalXOffset = gGlobalYOffset = gGlobalZOffset = 0.0f;
        gAffineTranslateX = 0.0f;
        EXPECT_TRUE(documents->closeDocument(document));
    }
}

TEST(ScrollWheelZoom, StepsAreClampedToTheZoomLimits)
{
    // From zoom 1, four steps add 0.1 and two take off 0.05, or 0.025 a step. Four steps up from
    // 3.0 would pass the upper limit and stop at 3.01, and 400 steps down would go below zero and
    // stop at the given minimum of 0.05.
    EXPECT_FLOAT_EQ(ScrollWheelZoom(3.0f, 4.0f, 0.05f), 3.01f);
    EXPECT_FLOAT_EQ(ScrollWheelZoom(1.0f, 4.0f, 0.05f), 1.1f);
    EXPECT_FLOAT_EQ(ScrollWheelZoom(1.0f, -2.0f, 0.05f), 0.95f);
    EXPECT_FLOAT_EQ(ScrollWheelZoom(1.0f, -400.0f, 0.05f), 0.05f);
}

TEST_F(HostTest, CtrlWheelZoomsThePlanAboutTheMouse)
{
    QDVDocument* document = documents->newDocument();
    ASSERT_NE(document, nullptr);
    DocState* settings = document->documentModel()->itsDocState;
    settings->zoom = 3.0f;
    QDVDocumentScrollView* scroll = document->windowController()->scrollView();
    const QPointF centre(scroll->viewport()->width() / 2.0, scroll->viewport()->height() / 2.0);
    // An angle of 480 is four notches of 120, the same four steps as in the test above, so the
    // zoom goes from 3.0 to its limit. The control key makes the wheel zoom.
    QWheelEvent up(centre, scroll->mapToGlobal(centre), QPoint(), QPoint(0, 480), Qt::NoButton, Qt::ControlModifier,
                   Qt::NoScrollPhase, false);
    // sendEvent returns only after the event has been handled, so the settings can be read at
    // once.
    QCoreApplication::sendEvent(scroll->viewport(), &up);
    EXPECT_FLOAT_EQ(settings->zoom, 3.01f);
    EXPECT_FLOAT_EQ(settings->printZoom, 3.01f);
    QWheelEvent down(centre, scroll->mapToGlobal(centre), QPoint(), QPoint(0, -120 * 400), Qt::NoButton,
                     Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(scroll->viewport(), &down);
    // 400 notches down end at the smallest zoom, whatever GetMinZoom gives for this window.
    EXPECT_FLOAT_EQ(settings->zoom, GetMinZoom());
}

TEST_F(HostTest, TheEditMenuNamesTheStepsToUndoAndRedo)
{
    QDVDocument* document = documents->newDocument();
    ASSERT_NE(document, nullptr);
    QMenu* edit = nullptr;
    for (QAction* action : document->windowController()->window()->menuBar()->actions()) {
        if (action->menu() && action->text() == "&Edit")
            edit = action->menu();
    }
    ASSERT_NE(edit, nullptr);
    // value gives null for an index that is not there, so a short menu fails at the check below
    // and does not crash.
    QAction* undo = edit->actions().value(0);
    QAction* redo = edit->actions().value(1);
    ASSERT_TRUE(undo && redo);

    // The menu is never opened here, so its signal is sent by hand to bring the two items up to
    // date; this is repeated after every change.
    emit edit->aboutToShow();
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(undo->text(), "Undo");

    AddRectangle(document->documentModel()->itsLayers, 0, 0, 10);
    // The step is stored after the rectangle was added, and its name is what the menu puts behind
    // "Undo".
    ASSERT_EQ(StoreUndo("Rectangle"), 1);
    emit edit->aboutToShow();
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text(), "Undo Rectangle");
    EXPECT_FALSE(redo->isEnabled());

    // A disabled action ignores trigger, so this works only because the menu was brought up to
    // date just before.
    undo->trigger();
    emit edit->aboutToShow();
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_TRUE(redo->isEnabled());
    EXPECT_EQ(redo->text(), "Redo Rectangle");
    // Undoing takes the rectangle out of the model itself, not only its name out of the menu.
    EXPECT_EQ(ObjectCount(document->documentModel()), 0);
}

TEST_F(HostTest, TheTopViewAndActualSizeResets)
{
    QDVDocument* document = documents->newDocument();
    ASSERT_NE(document, nullptr);
    DocState* settings = document->documentModel()->itsDocState;
    // Static because the hook is a plain function pointer and its lambda cannot capture. It keeps
    // its value if the test is run again, so it is set to 0 separately.
    static int refreshes;
    refreshes = 0;
    ScopedHook<void (*)()> counting(gShellServices.Refresh, [] { ++refreshes; });

    settings->printZoom = 0.9f;
    Win32EventHandler::sharedEventHandler()->viewTop();
    // The top view takes its zoom from printZoom, which was set to a value of its own for this
    // check.
    EXPECT_EQ(settings->zoom, 0.9f);
    EXPECT_EQ(gXViewAngle, 90.0f);
    EXPECT_EQ(settings->viewOrientation, 2);
    EXPECT_EQ(document->documentModel()->itsCur2DLayer, Get2DViewLayer(5149));
    EXPECT_EQ(refreshes, 1);
    // Already in the top view with its layer current: no redraw.
    Win32EventHandler::sharedEventHandler()->viewTop();
    EXPECT_EQ(refreshes, 1);

    Win32EventHandler::sharedEventHandler()->actualSize();
    EXPECT_EQ(settings->zoom, 1.0f);
    EXPECT_EQ(settings->printZoom, 1.0f);
    settings->printScale = 0.5f;
    // From here the view is no longer the top view, so actualSize resets printScale and leaves
    // printZoom at 0.7.
    gXViewAngle = 0.0f;  // an elevation
    settings->printZoom = 0.7f;
    Win32EventHandler::sharedEventHandler()->actualSize();
    EXPECT_EQ(settings->printZoom, 0.7f);
    EXPECT_EQ(settings->printScale, 1.0f);
    // Still the single refresh of the first viewTop: neither call of actualSize goes through this
    // hook.
    EXPECT_EQ(refreshes, 1);
}

TEST_F(HostTest, TheSelectedObjectsTakeTheName)
{
    QDVDocument* document = documents->newDocument();
    ASSERT_NE(document, nullptr);
    Layer* floor = document->documentModel()->itsLayers;
    // The last argument decides whether the rectangle is selected, so one object should take the
    // name and the other should not.
    Objex* selected = AddRectangle(floor, 0, 0, 10, true);
    Objex* other = AddRectangle(floor, 50, 0, 10, false);
    AssignStringToSelectedObjects("Oak table");
    // Fatal, because the comparison after it needs a string to read.
    ASSERT_NE(selected->name, nullptr);
    EXPECT_STREQ(selected->name, "Oak table");
    EXPECT_EQ(other->name, nullptr);
    AssignStringToSelectedObjects("");
    EXPECT_STREQ(selected->name, "Oak table");
}

}  // namespace
