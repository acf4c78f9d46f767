// Exporting and printing the 3D view from its panel, and the VRML export
// around a hidden panel: the save dialog with its accessory controls, sizes,
// Escape, a refused folder, a print read back from PDF.

#include "engine/construct3d/scene_list.h"
#include "engine/construct3d/wall_solids.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/render_flags.h"
#include "engine/model/render_hooks.h"
#include "engine/model/shell_services.h"
#include "engine/render/render_interrupt.h"
#include "engine/render/view_export.h"
#include "shell/core/base_image_view.h"
#include "shell/core/document.h"
#include "shell/core/live_view_controller.h"
#include "shell/core/live_view_export.h"
#include "shell/core/live_view_ogl_view.h"
#include "shell/core/lv3d_print_controller.h"
#include "tests/shell/core/host_fixture.h"
#include "tests/support/effective_user.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QWindow>

#include <sys/stat.h>

namespace {

// Put in place of TakeLiveViewEscape, it makes each look for Escape find one.
bool AlwaysEscape() { return true; }

class LiveViewExportTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        document = documents->newDocument();
        ASSERT_NE(document, nullptr);
        panel = LiveViewController::sharedLiveViewController();
        // The panel hands the view out under a broader type. The cast is not checked at run time,
        // so it holds only while the panel makes a LiveViewOGLView.
        view = static_cast<LiveViewOGLView*>(panel->liveViewOGLView());
        settings = CurrentDocState();
        settings->cameraMode = 1;
        settings->setting316 = 0;
        settings->setting190 = 0;
        settings->background3DStyle = 10;
        settings->setting222 = 32;
        settings->background3DColor = {0, 0, 0};
        // The viewer stands at x 0 with the eye at 48, half the height of the walls, which run
        // from x -100 to x 100; this puts a wall in the middle of the picture.
        settings->viewPoint = {0.0f, 400.0f};
        settings->walkEyeHeight = 48.0f;
        settings->viewAngle = 0.0f;
        settings->setting152 = 0;
        // The 0 in setting152 and the 8 here are what the tests look for again after an export at
        // another quality, finished or interrupted.
        settings->renderQuality = 8;
        g3DViewPrintInterrupted = 0;
    }
    void TearDown() override
    {
        // findChildren returns a list of its own, so the boxes can be deleted while it is walked.
        for (QMessageBox* box : panel->window()->findChildren<QMessageBox*>())
            delete box;
        for (LV3DPrintController* sheet : panel->window()->findChildren<LV3DPrintController*>())
            delete sheet;
        // A test stopped by a failed assertion can leave the save dialog open, so it is ended as a
        // cancel would end it. The call goes through QDialog because done is protected in
        // QFileDialog.
        if (QFileDialog* dialog = panel->export3DSavePanel())
            static_cast<QDialog*>(dialog)->done(QDialog::Rejected);
        // Deletions that were only posted are carried out while the panel still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Some tests turn the print panel off, so it is turned on again here.
        panel->setShowsPrintPanel(true);
        panel->window()->hide();
        g3DViewPrintInterrupted = 0;
        gBreakOpenGLRender = 0;
        HostTest::TearDown();
    }

    // Walls across the view, 200 long and 96 high, one behind the other.
    void Walls(int count)
    {
        const RGBColor white{65535, 65535, 65535};
        for (int i = 0; i < count; ++i) {
            // Made without a layer; the wall is put on the First Floor below, once it has its
            // points.
            Objex* wall = CreateObject(kWallObj, 0, 1, white, white, 1.0f, 0, 0, FloatRect{}, nullptr, nullptr,
                                       nullptr, nullptr, nullptr);
            wall->penWidth = 6.0f;
            for (float x : {-100.0f, 100.0f}) {
                // Wall i stands at z -20 times i: the first at 0, the second at -20 and the
                // sixtieth at -1180.
                Poinz* p = CreatePointAt(x, 0.0f, -20.0f * i, wall);
                p->startHeight = p->endHeight = p->heightD = 96.0f;
                AppendPointToObject(p, wall);
            }
            AppendObjectToLayer(wall, GetLayerFromName("First Floor"));
            // The wall's 3D form is made after its points, heights and layer are set, since it is
            // derived from the wall.
            Update3DWall(wall);
        }
        // What this does depends on the panel: the scene list is filled when the panel is shown
        // and is still empty afterwards when it is hidden. Tests here count on both.
        gRenderHooks.RenderAllLayers();
    }

    void ShowPanelWithWalls(int count)
    {
        // The panel is shown before the walls are made, because a hidden panel would leave the
        // scene list empty.
        panel->window()->resize(420, 380);
        panel->window()->show();
        // A fatal assertion in a helper returns from the helper alone; the calling test is marked
        // as failed but goes on.
        ASSERT_TRUE(WaitForExposed(panel->window()));
        Walls(count);
        ASSERT_NE(gGLPlaneObjects.first, nullptr);
        // Asks for a new render, and repaint then paints at once instead of waiting for the event
        // loop, so a test can take the frame image straight after this helper.
        gRefreshRender = 1;
        view->repaint();
    }

    // Runs the export dialog to its end with OK on the path.
    void Export(const QString& path, int format, int quality, const QString& width = {}, const QString& height = {})
    {
        panel->displayExport3DSavePanel();
        QFileDialog* dialog = panel->export3DSavePanel();
        ASSERT_NE(dialog, nullptr);
        auto* formats = dialog->findChild<QComboBox*>("imageFormatPopUpButton");
        auto* qualities = dialog->findChild<QComboBox*>("renderQualityPopUpButton");
        ASSERT_NE(formats, nullptr) << "the accessory controls are not in the dialog";
        ASSERT_NE(qualities, nullptr);
        formats->setCurrentIndex(format);
        // Setting the index from code does not send the combo box's activated signal, so the
        // handler is called directly; the name filter and the default suffix follow from it.
        panel->imageFormatPopUpButtonChanged(format);
        qualities->setCurrentIndex(quality);
        // With no size given, the fields keep what the dialog put there, which is the size of the
        // view.
        if (!width.isEmpty())
            dialog->findChild<QLineEdit*>("exportImageWidthText")->setText(width);
        if (!height.isEmpty())
            dialog->findChild<QLineEdit*>("exportImageHeightText")->setText(height);
        dialog->selectFile(path);
        // Ending the dialog directly passes over the check that its Save button makes on the size
        // fields, so whatever was set in them reaches the export itself.
        static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
        // The export has run to its end by now, and the panel no longer holds a dialog.
        EXPECT_EQ(panel->export3DSavePanel(), nullptr);
    }

    // The alert the panel window shows, as "title / informative"; empty when none.
    QString PanelAlert() const
    {
        const auto boxes = panel->window()->findChildren<QMessageBox*>();
        if (boxes.isEmpty())
            return QString();
        // The last box is taken as the newest. A test that expects a second alert deletes the
        // earlier boxes first, or an old alert could pass for the new one.
        EXPECT_EQ(boxes.last()->windowModality(), Qt::WindowModal);
        return boxes.last()->text() + " / " + boxes.last()->informativeText();
    }

    static QString PicturePath(const QString& name)
    {
        // These pictures lie beside the test program and stay after the run, unlike the scratch
        // files.
        const QString folder = QDir(QCoreApplication::applicationDirPath()).filePath("live_view_pictures");
        QDir().mkpath(folder);
        return QDir(folder).filePath(name);
    }

    QDVDocument* document = nullptr;
    LiveViewController* panel = nullptr;
    LiveViewOGLView* view = nullptr;
    DocState* settings = nullptr;
};

TEST_F(LiveViewExportTest, SizeFieldsReadAWholeNumberOfAtLeastSixteen)
{
    struct Case {
        const char* text;
        int64_t side;
    };
    // Reading skips leading blanks and stops at the first character that does not belong to a
    // whole number, and the result is raised to at least 16. So " 640px" gives 640 and "800.9"
    // gives 800, while "1e3" is read as 1 and becomes 16, as do -500 and text with no number.
    for (const Case& c : {Case{"10", 16}, Case{"", 16}, Case{"abc", 16}, Case{"-500", 16}, Case{" 640px", 640},
                          Case{"+17", 17}, Case{"1e3", 16}, Case{"800.9", 800}}) {
        EXPECT_EQ(ExportSideFromText(c.text), c.side) << c.text;
    }
    // Too many digits must give a side that is still too large, not one that has wrapped round to
    // a small number.
    EXPECT_GT(ExportSideFromText("99999999999999999999999999"), int64_t{INT32_MAX});
}

TEST_F(LiveViewExportTest, TheSaveDialogCarriesTheAccessoryControls)
{
    panel->window()->resize(420, 380);
    panel->window()->show();
    ASSERT_TRUE(WaitForExposed(panel->window()));
    panel->displayExport3DSavePanel();
    QFileDialog* dialog = panel->export3DSavePanel();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_EQ(dialog->parentWidget(), panel->window());
    auto* formats = dialog->findChild<QComboBox*>("imageFormatPopUpButton");
    auto* qualities = dialog->findChild<QComboBox*>("renderQualityPopUpButton");
    auto* width = dialog->findChild<QLineEdit*>("exportImageWidthText");
    auto* height = dialog->findChild<QLineEdit*>("exportImageHeightText");
    ASSERT_TRUE(formats && qualities && width && height);
    ASSERT_EQ(formats->count(), 5);
    EXPECT_EQ(formats->itemText(2), "JPEG");
    ASSERT_EQ(qualities->count(), 5);
    EXPECT_EQ(qualities->itemText(0), "Current Image");
    EXPECT_EQ(qualities->itemText(4), "Excellent Quality (Very Slow)");
    // The size fields start from the view's present size.
    EXPECT_EQ(width->text().toInt(), view->width());
    EXPECT_EQ(height->text().toInt(), view->height());

    // The first entry exports the picture as it stands, so there is no size to choose and both
    // fields are off; a rendered quality turns them on.
    qualities->setCurrentIndex(0);
    EXPECT_FALSE(width->isEnabled());
    EXPECT_FALSE(height->isEnabled());
    qualities->setCurrentIndex(3);
    EXPECT_TRUE(width->isEnabled());
    EXPECT_TRUE(height->isEnabled());

    panel->imageFormatPopUpButtonChanged(kJPEGImageFormat);
    EXPECT_EQ(dialog->nameFilters(), QStringList{"JPEG (*.jpg *.jpeg *.jpe)"});
    // The suffix follows the format, so a name typed without one is completed: "small" becomes
    // "small.jpg".
    EXPECT_EQ(dialog->defaultSuffix(), "jpg");
    panel->imageFormatPopUpButtonChanged(kPNGImageFormat);
    EXPECT_EQ(dialog->nameFilters(), QStringList{"PNG (*.png)"});
    // Another tag changes nothing.
    panel->imageFormatPopUpButtonChanged(9);
    EXPECT_EQ(dialog->nameFilters(), QStringList{"PNG (*.png)"});

    // Cancelled: nothing rendered, the controls back in the panel.
    static_cast<QDialog*>(dialog)->done(QDialog::Rejected);
    EXPECT_EQ(panel->export3DSavePanel(), nullptr);
    // The controls are lent to the dialog and taken back when it ends, so this pointer is still
    // good and the next dialog can use them again. Had they stayed in the dialog, they would go
    // with it.
    EXPECT_EQ(formats->window(), panel->window());
    EXPECT_FALSE(formats->isVisible());
}

TEST_F(LiveViewExportTest, ACurrentImageExportIsTheViewAsItShows)
{
    ShowPanelWithWalls(1);
    const QImage shown = view->frameImage();
    ASSERT_EQ(shown.size(), view->size());
    const QPoint centre(shown.width() / 2, shown.height() / 2);
    // A picture of one plain colour would pass the comparison at the end, so the wall has to show
    // here first.
    ASSERT_NE(shown.pixel(centre), shown.pixel(2, 2)) << "the wall is not in the middle of the view";
    const QString path = PicturePath("current_image.png");
    // The folder outlasts the run, so an earlier picture is removed; otherwise an export that
    // wrote nothing could pass on the old file.
    QFile::remove(path);
    // The 10 by 10 is given on purpose: an export of the current image ignores it, and the file
    // has the view's size.
    Export(path, kPNGImageFormat, kCurrentImageQuality, "10", "10");
    EXPECT_TRUE(PanelAlert().isEmpty()) << PanelAlert().toStdString();
    QImageReader reader(path);
    EXPECT_EQ(reader.format(), "png");
    const QImage back = reader.read();
    ASSERT_FALSE(back.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(back.size(), view->size());
    // Going through QColor drops the alpha, so the two pixels are compared by colour alone.
    EXPECT_EQ(QColor(back.pixel(centre)).rgb(), QColor(shown.pixel(centre)).rgb());
}

TEST_F(LiveViewExportTest, ACustomSizeOfTenExportsSixteenAndTheViewKeepsItsSize)
{
    ShowPanelWithWalls(1);
    // Kept to show that rendering at another size does not move or resize the panel.
    const QRect frame = panel->window()->geometry();
    const QString path = scratchPath("small");
    Export(path, kJPEGImageFormat, 1, "10", "10");
    EXPECT_TRUE(PanelAlert().isEmpty()) << PanelAlert().toStdString();
    // The path was given without a suffix; the dialog's default suffix for JPEG completes it.
    QImageReader reader(path + ".jpg");
    EXPECT_EQ(reader.format(), "jpeg");
    // Each side of 10 is raised to the least side, 16.
    EXPECT_EQ(reader.read().size(), QSize(16, 16));
    // The render borrows these settings and the view's size. All must be back when it ends, or the
    // panel would go on drawing with the export's values.
    EXPECT_EQ(settings->setting152, 0);
    EXPECT_EQ(settings->renderQuality, 8);
    EXPECT_EQ(panel->window()->geometry(), frame);
    EXPECT_TRUE(LiveViewFrameSizeSet().isEmpty());
}

// A size typed through the save panel's window that is no whole number of
// pixels keeps the panel up with its reason at the field and writes nothing;
// the panel ended without that check says why in an alert.
TEST_F(LiveViewExportTest, ASizeThatIsNoNumberIsNamedAndWritesNothing)
{
    ShowPanelWithWalls(1);
    const QString path = scratchPath("refused.png");
    panel->displayExport3DSavePanel();
    QFileDialog* dialog = panel->export3DSavePanel();
    ASSERT_NE(dialog, nullptr);
    // TypeIntoField does nothing when there is no native window, so the dialog has to be on the
    // display before the typing.
    ASSERT_TRUE(WaitForExposed(dialog));
    // Under the first entry the size fields are disabled and would not take the typed text.
    dialog->findChild<QComboBox*>("renderQualityPopUpButton")->setCurrentIndex(1);
    dialog->selectFile(path);
    auto* width = dialog->findChild<QLineEdit*>("exportImageWidthText");
    ASSERT_NE(width, nullptr);
    TypeIntoField(width, "abc");  // Return: the panel's Save
    // The same dialog is still the panel's: Return pressed Save, and the check at the field kept
    // it from closing.
    EXPECT_EQ(panel->export3DSavePanel(), dialog);
    EXPECT_TRUE(dialog->isVisible());
    auto* message = width->parentWidget()->findChild<QLabel*>("exportImageWidthTextMessage");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text().toStdString(), "\"abc\" is not a number.");
    EXPECT_FALSE(QFile::exists(path));
    // The first dialog is ended before Export opens one of its own.
    static_cast<QDialog*>(dialog)->done(QDialog::Rejected);

    // This way round the field's check, -7 reaches the export. It is refused there in an alert,
    // and not raised to 16 as a plain 10 is.
    Export(path, kPNGImageFormat, 1, "-7", "100");
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(PanelAlert().toStdString(), "Unable to export the 3D image. / Type a whole number from 1 to 33554432.");
}

TEST_F(LiveViewExportTest, EscapeDuringTheRenderWritesNothingAndSaysWhy)
{
    // Enough surfaces for the render to look for Escape inside a pass.
    ShowPanelWithWalls(60);
    // Set after the first picture has been drawn, since from here on a render that looks for
    // Escape is interrupted.
    gShellServices.TakeLiveViewEscape = &AlwaysEscape;
    const QString path = scratchPath("stopped.png");
    Export(path, kPNGImageFormat, 2, "200", "100");
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(PanelAlert(),
              "Exporting interrupted. / The scene must be fully rendered before an image can be exported.");
    // An interrupted render has to give the borrowed settings back as a finished one does.
    EXPECT_EQ(settings->setting152, 0);
    EXPECT_EQ(settings->renderQuality, 8);
    // The export's alert is removed, so the one read below can only be the print's.
    for (QMessageBox* box : panel->window()->findChildren<QMessageBox*>())
        delete box;

    // With the print panel off, printing goes ahead without waiting for anyone to answer a dialog.
    panel->setShowsPrintPanel(false);
    QPrinter* printer = panel->printInfo();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(scratchPath("stopped.pdf"));
    // Same quality and size as the export, given directly and not through the sheet. The alert has
    // the same title but ends with the words for printing.
    panel->print3DLiveViewUsingQualitySizeSheet(2, 200, 100, nullptr);
    EXPECT_FALSE(QFile::exists(scratchPath("stopped.pdf")));
    EXPECT_EQ(PanelAlert(), "Exporting interrupted. / The scene must be fully rendered before it can be printed.");
    EXPECT_EQ(settings->setting152, 0);
}

TEST_F(LiveViewExportTest, AFolderThatRefusesWritesKeepsTheOldFileAndTooLargeIsRefused)
{
    ShowPanelWithWalls(1);
    const QString folder = scratchPath("locked");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "/view.png";
    {
        // The inner scope closes the file, so its text is on disk before the folder is locked.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old picture");
    }
    ::chmod(QFileInfo(scratchPath("x")).absolutePath().toLocal8Bit().constData(), 0755);
    ::chmod(folder.toLocal8Bit().constData(), 0555);
    {
        // Permission bits do not hold root back, so the export runs as an ordinary user. That user
        // has to pass through the scratch folder, which QTemporaryDir makes for its owner alone;
        // this is why it was opened to 0755 above. The end of the scope brings the former user
        // back before the folder is unlocked.
        ScopedEffectiveUser user(ScopedEffectiveUser::Ordinary());
        Export(path, kPNGImageFormat, kCurrentImageQuality);
    }
    ::chmod(folder.toLocal8Bit().constData(), 0755);
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // The old text is whole, so the file was not emptied before the write failed.
    EXPECT_EQ(old.readAll(), "old picture");
    EXPECT_EQ(PanelAlert(), "Unable to export the 3D image. / Please ensure you have adequate disk space and try again.");
    for (QMessageBox* box : panel->window()->findChildren<QMessageBox*>())
        delete box;

    // Larger than any frame: refused before anything is drawn.
    view->repaint();
    const int shownBefore = view->frameImage().width();
    Export(scratchPath("huge.png"), kPNGImageFormat, 1, "100000", "100000");
    EXPECT_FALSE(QFile::exists(scratchPath("huge.png")));
    EXPECT_EQ(PanelAlert(), "Unable to export the 3D image. / Please ensure you have adequate disk space and try again.");
    // The view still holds a frame of the former width, so no render at the refused size took its
    // place.
    EXPECT_EQ(view->frameImage().width(), shownBefore);
}

TEST_F(LiveViewExportTest, APageFittingPrintIsASquareOfThePrintableAreaAndPrintsTheView)
{
    const QString pdftoppm = QStringLiteral("/usr/bin/pdftoppm");
    if (!QFileInfo::exists(pdftoppm))
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    ShowPanelWithWalls(1);
    QPrinter* printer = panel->printInfo();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(scratchPath("view.pdf"));
    // Letter with half-inch margins: 540 by 720 points to print on.
    printer->setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                       QMarginsF(36, 36, 36, 36), QPageLayout::Point));
    // The print below must run through without a dialog.
    panel->setShowsPrintPanel(false);

    panel->showPrint3DPropertiesPanel();
    auto sheets = panel->window()->findChildren<LV3DPrintController*>();
    ASSERT_EQ(sheets.size(), 1);
    LV3DPrintController* sheet = sheets.first();
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    // The sheet opens on fitting the page, where the size fields have no use and are off until a
    // custom size is chosen.
    EXPECT_EQ(sheet->printSizeButtons()->checkedId(), LV3DPrintController::kFitPage);
    EXPECT_FALSE(sheet->printImageWidthText()->isEnabled());
    sheet->printSizeButtons()->button(LV3DPrintController::kCustomSize)->click();
    EXPECT_TRUE(sheet->printImageWidthText()->isEnabled());
    sheet->printImageWidthText()->setText("10");
    // The width of 10 is raised to 16; the height field was not touched and still holds the view's
    // height.
    EXPECT_EQ(sheet->selectedImageSize(printer), QSize(16, view->height()));
    sheet->printSizeButtons()->button(LV3DPrintController::kCurrentViewSize)->click();
    EXPECT_EQ(sheet->selectedImageSize(printer), view->size());
    sheet->printSizeButtons()->button(LV3DPrintController::kFitPage)->click();
    // The printable area is 612 less 72 by 792 less 72, that is 540 by 720, and the square takes
    // the shorter side.
    EXPECT_EQ(sheet->selectedImageSize(printer), QSize(540, 540));
    sheet->renderQualityPopUpButton()->setCurrentIndex(1);
    sheet->dismissSheet(LV3DPrintController::kPrintTag);
    // The dismissed sheet is deleted through a posted event, so this has to be delivered before
    // the panel can be found without sheets.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(panel->window()->findChildren<LV3DPrintController*>().isEmpty());
    EXPECT_TRUE(PanelAlert().isEmpty()) << PanelAlert().toStdString();

    const QImage printed = panel->printView()->viewImage();
    ASSERT_EQ(printed.size(), QSize(540, 540));
    EXPECT_EQ(panel->printView()->size(), QSize(540, 540));
    ASSERT_TRUE(QFile::exists(scratchPath("view.pdf")));
    QProcess process;
    // At 72 dots an inch one pixel is one point, so the page comes out at 612 by 792 and the
    // margins can be counted in pixels.
    process.start(pdftoppm, {"-r", "72", "-png", "-singlefile", scratchPath("view.pdf"), scratchPath("page")});
    ASSERT_TRUE(process.waitForFinished(60000));
    const QImage page(scratchPath("page.png"));
    ASSERT_EQ(page.size(), QSize(612, 792));
    // The picture starts 36 in from the page's left and top edges, and its middle is 270 further
    // on, at (306, 306).
    const QColor middle(page.pixel(36 + 270, 36 + 270)), expected(printed.pixel(270, 270));
    // A difference of 3 allows for small colour changes on the way through the PDF and back.
    EXPECT_NEAR(middle.red(), expected.red(), 3);
    EXPECT_NEAR(middle.green(), expected.green(), 3);
    EXPECT_NEAR(middle.blue(), expected.blue(), 3);
    // If the middle of the picture were white, a blank page would pass the comparison above.
    EXPECT_NE(expected.rgb(), QColor(Qt::white).rgb());
    // Outside the picture the page is white.
    EXPECT_EQ(QColor(page.pixel(36 + 270, 36 + 600)).rgb(), QColor(Qt::white).rgb());

    // A picture larger than any frame is refused with the export's alert,
    // and nothing is printed.
    printer->setOutputFileName(scratchPath("huge.pdf"));
    panel->print3DLiveViewUsingQualitySizeSheet(1, 100000, 100000, nullptr);
    EXPECT_FALSE(QFile::exists(scratchPath("huge.pdf")));
    EXPECT_EQ(PanelAlert(), "Unable to export the 3D image. / Please ensure you have adequate disk space and try again.");
}

TEST_F(LiveViewExportTest, VRMLExportShowsAHiddenPanelBuildsTheSceneAndClosesItAgain)
{
    panel->window()->hide();
    Walls(1);
    // Making the walls under a hidden panel builds no scene, so the polygons counted below must
    // come from the export.
    EXPECT_EQ(gGLPlaneObjects.first, nullptr) << "built while the panel was hidden";
    const QString path = scratchPath("house.wrl");
    // The export shows the panel for as long as it needs to build the scene, then returns it to
    // being hidden.
    ASSERT_TRUE(panel->exportVRMLFile(path));
    EXPECT_FALSE(panel->isVisible());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The viewpoint begins with the fixture's x of 0 and eye height of 48; the third number is
    // left unchecked.
    EXPECT_TRUE(text.startsWith("#VRML V2.0 utf8\nViewpoint {position 0 48 "));
    int polygons = 0;
    for (const PlaneObject* object = gGLPlaneObjects.first; object; object = object->next) {
        // Each scene object carries its own list of polygons, so both lists are walked to count
        // them.
        for (const Plane* polygon = object->firstPlane; polygon; polygon = polygon->next)
            ++polygons;
    }
    EXPECT_GE(polygons, 4) << "the wall's faces are missing";
    // The file has one shape for each polygon in the scene list, so none is dropped or written
    // twice.
    EXPECT_EQ(text.count("Shape {"), polygons);
    // An empty path is reported as a failure.
    EXPECT_FALSE(panel->exportVRMLFile(QString()));
}

}  // namespace
