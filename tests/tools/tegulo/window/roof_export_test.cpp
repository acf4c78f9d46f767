// The 3D image export and print of a generated roof in the roof tool, through
// the 3D view's export dialog on the virtual display: the tool's size fields
// never refuse (nothing or a negative number gives 16), the five formats read
// back, an unknown format and Escape say why, and a failed write keeps the
// file that was there.

#include "tests/tools/tegulo/window/tegulo_fixture.h"

#include "engine/construct3d/scene_list.h"
#include "engine/model/render_flags.h"
#include "engine/model/render_hooks.h"
#include "engine/model/shell_services.h"
#include "engine/render/render_interrupt.h"
#include "engine/render/view_export.h"
#include "shell/core/base_image_view.h"
#include "shell/core/document_view.h"
#include "shell/core/live_view_controller.h"
#include "shell/core/live_view_export.h"
#include "shell/core/live_view_ogl_view.h"
#include "shell/core/window_controller.h"
#include "tests/tools/tegulo/tegulo_test_support.h"
#include "tools/tegulo/roof/roof_generation.h"
#include "tools/tegulo/roof_launch.h"
#include "tools/tegulo/roof_window.h"
#include "engine/model/replaceable.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>

namespace {

// Answers each question for Escape with yes, so an export that asks is interrupted without a key
// being pressed.
bool AlwaysEscape() { return true; }

// Prepares one house with a generated roof, drawn in the 3D view, before each test. The tests
// export or print it and read the result back from disk, from the print view or from the alerts.
class RoofExportTest : public TeguloShellTest {
protected:
    void SetUp() override
    {
        TeguloShellTest::SetUp();
        tool = handOver(&BuildOneHouse);
        ASSERT_NE(tool, nullptr);
        TeguloApplicationDidFinishLaunching();
        Layer* layer = tool->documentModel()->itsCurLayer;
        Objex* house = layer->firstObject;
        ASSERT_TRUE(IsClosedExteriorWallStructure(house));
        // Generation works on the selection, so the house is selected for it, and the whole
        // document is deselected again once the panels exist.
        SelectObj(house, kSelect, 0);
        tool->windowController()->docView()->performAction("generateRoof:", 0);
        ASSERT_FALSE(RoofPanels(layer).empty());
        SelectAllLayers(tool->documentModel()->itsLayers, kDeselect, 0);

        panel = LiveViewController::sharedLiveViewController();
        view = static_cast<LiveViewOGLView*>(panel->liveViewOGLView());
        DocState* settings = CurrentDocState();
        settings->cameraMode = 1;
        settings->background3DStyle = 10;
        // The first test tells the roof from the background by this black.
        settings->background3DColor = {0, 0, 0};
        // In front of the house, at the height of its roof, looking at it.
        settings->viewPoint = {120.0f, 700.0f};
        settings->walkEyeHeight = 130.0f;
        settings->viewAngle = 0.0f;
        // Cleared here and in TearDown because it is global: an interruption left over from an
        // earlier export would carry into this one.
        g3DViewPrintInterrupted = 0;
        panel->window()->resize(420, 380);
        panel->window()->show();
        // The view draws into a window, so the window has to be on the display before the scene is
        // rendered into it.
        ASSERT_TRUE(WaitForExposed(panel->window()));
        // The order matters: the scene is marked dirty and rendered, then the view is told to
        // refresh. repaint() draws at once instead of queuing, so frameImage() has a picture when
        // the test body begins.
        gRenderDirty = 1;
        gRenderHooks.RenderAllLayers();
        gRefreshRender = 1;
        view->repaint();
    }
    void TearDown() override
    {
        // findChildren returns a list of its own, so deleting the boxes does not disturb the loop.
        for (QMessageBox* box : panel->window()->findChildren<QMessageBox*>())
            delete box;
        // done() is protected in QFileDialog but public in QDialog, hence the cast. The call is
        // virtual and still reaches the file dialog's version.
        if (QFileDialog* dialog = panel->export3DSavePanel())
            static_cast<QDialog*>(dialog)->done(QDialog::Rejected);
        // Objects given to deleteLater() are deleted now, while the fixture is still there, rather
        // than at some later turn of an event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Undoes the setting of the print test, since the controller is shared by all tests.
        panel->setShowsPrintPanel(true);
        panel->window()->hide();
        g3DViewPrintInterrupted = 0;
        gBreakOpenGLRender = 0;
        TeguloShellTest::TearDown();
    }

    // The export dialog run to its end with OK; `format` is the pop-up's tag
    // (an unknown one is added as an item).
    void Export(const QString& path, int format, int quality, const QString& width, const QString& height)
    {
        panel->displayExport3DSavePanel();
        QFileDialog* dialog = panel->export3DSavePanel();
        ASSERT_NE(dialog, nullptr);
        auto* formats = dialog->findChild<QComboBox*>("imageFormatPopUpButton");
        auto* qualities = dialog->findChild<QComboBox*>("renderQualityPopUpButton");
        ASSERT_NE(formats, nullptr);
        ASSERT_NE(qualities, nullptr);
        // Looks the format up by its tag and not by its position. findData gives -1 for a tag that
        // is not in the list, and an item with that tag is then added at the end.
        int index = formats->findData(format);
        if (index < 0) {
            formats->addItem(QStringLiteral("Other"), format);
            index = formats->count() - 1;
        }
        formats->setCurrentIndex(index);
        qualities->setCurrentIndex(quality);
        dialog->findChild<QLineEdit*>("exportImageWidthText")->setText(width);
        dialog->findChild<QLineEdit*>("exportImageHeightText")->setText(height);
        dialog->selectFile(path);
        // Closes the dialog as its OK button would, with no user present. The caller checks the
        // alert and the file right after this returns.
        static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
        // The five formats take the indexes 0 to 4, so 5 or more is the item added above. It is
        // removed again to leave the list as it was found.
        if (index >= 5)
            formats->removeItem(index);
    }

    // Joins the two texts of the newest alert on the panel, or gives an empty string when there is
    // none. Old boxes count as well, so a test that expects a second alert deletes the first one
    // beforehand.
    QString PanelAlert() const
    {
        const auto boxes = panel->window()->findChildren<QMessageBox*>();
        return boxes.isEmpty() ? QString() : boxes.last()->text() + " / " + boxes.last()->informativeText();
    }

    QDVDocument* tool = nullptr;
    LiveViewController* panel = nullptr;
    LiveViewOGLView* view = nullptr;
};

TEST_F(RoofExportTest, EveryFormatReadsBackWithTheRoofInTheMiddleAndNoSizeIsRefused)
{
    // The roof's colour: the middle of the view's own frame.
    const QImage shown = view->frameImage();
    const QPoint middle(shown.width() / 2, shown.height() / 2);
    const QColor roof(shown.pixel(middle));
    // If the view showed only background here, the colour checks below would compare black with
    // black and pass without a roof.
    ASSERT_NE(roof.rgb(), QColor(Qt::black).rgb()) << "the roof is not in the middle of the view";

    struct Case {
        int format;
        const char* suffix;
        const char* reader;
        QString width, height;
        QSize written;
    };
    // Each dimension falls back to 16 by itself: "-40" by "64" is written as 16 by 64, and "48" by
    // "0" as 48 by 16. The PNG case has two usable numbers and keeps both.
    const Case cases[] = {
        {kBMPImageFormat, ".bmp", "bmp", "0", "-5", {16, 16}},
        {kGIFImageFormat, ".gif", "gif", "", "", {16, 16}},
        {kJPEGImageFormat, ".jpg", "jpeg", "-40", "64", {16, 64}},
        {kPNGImageFormat, ".png", "png", "84", "76", {84, 76}},
        {kTIFFImageFormat, ".tiff", "tiff", "48", "0", {48, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reader);
        // The process ID keeps test processes that run at the same time from writing to the same
        // file.
        const QString path = scratchPath(QStringLiteral("roof_%1").arg(QCoreApplication::applicationPid())) +
                             QLatin1String(c.suffix);
        Export(path, c.format, 1, c.width, c.height);
        EXPECT_TRUE(PanelAlert().isEmpty()) << PanelAlert().toStdString();
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), c.reader);
        const QImage back = reader.read();
        ASSERT_FALSE(back.isNull()) << reader.errorString().toStdString();
        EXPECT_EQ(back.size(), c.written);
        // The centre is used because it shows the same spot at any size: pixel (42, 38) in the 84
        // by 76 picture and (8, 8) in the one of 16 by 16.
        const QColor centre(back.pixel(back.width() / 2, back.height() / 2));
        // JPEG and the GIF palette move a colour a little.
        EXPECT_NEAR(centre.red(), roof.red(), 24);
        EXPECT_NEAR(centre.green(), roof.green(), 24);
        EXPECT_NEAR(centre.blue(), roof.blue(), 24);
    }
}

TEST_F(RoofExportTest, AnUnknownFormatAndEscapeSayWhyAndKeepTheFileThatWasThere)
{
    const QString path = scratchPath(QStringLiteral("kept_%1.png").arg(QCoreApplication::applicationPid()));
    {
        // The inner scope closes the file, so "old" is on the disk before the export starts.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // Tag 5 belongs to none of the formats, so Export adds it to the list and the write fails with
    // the general message.
    Export(path, 5, 1, "32", "32");
    EXPECT_EQ(PanelAlert(), "Unable to export the 3D image. / Please ensure you have adequate disk space and try again.");
    for (QMessageBox* box : panel->window()->findChildren<QMessageBox*>())
        delete box;

    // Enough surfaces for the render to look for Escape inside a pass.
    gShellServices.TakeLiveViewEscape = &AlwaysEscape;
    // The format is a valid one this time, so the alert comes from the interruption and not from
    // the writer.
    Export(path, kPNGImageFormat, 2, "200", "100");
    EXPECT_EQ(PanelAlert(),
              "Exporting interrupted. / The scene must be fully rendered before an image can be exported.");
    // Read once after both failures, so this covers the unknown format as well as the interrupted
    // render.
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old"));
}

TEST_F(RoofExportTest, TheCurrentImageIsThePictureTheViewShowsNotAFreshRender)
{
    ASSERT_EQ(RenderLiveViewForExport.Current(), &TeguloRenderLiveViewForExport);
    // QImage equality also compares the pixel format for these pictures, so both sides are
    // converted to RGB32. The copy is taken before the camera turns.
    const QImage shown = view->frameImage().convertToFormat(QImage::Format_RGB32);
    // The camera turned, and the view has not drawn it yet.
    CurrentDocState()->viewAngle = 40.0f;
    // Both size fields are left empty. At this quality the picture still has the size of the view,
    // as the comparisons below need, and not the 16 by 16 that empty fields give in the first
    // test.
    const auto exported = [&](const QString& name) {
        const QString path = scratchPath(QStringLiteral("%1_%2.png").arg(name).arg(QCoreApplication::applicationPid()));
        Export(path, kPNGImageFormat, kCurrentImageQuality, QString(), QString());
        EXPECT_TRUE(PanelAlert().isEmpty()) << PanelAlert().toStdString();
        return QImage(path).convertToFormat(QImage::Format_RGB32);
    };
    EXPECT_EQ(exported(QStringLiteral("current")), shown);
    // The host's form draws the scene afresh.
    ScopedReplacement<void(int16_t)> host(RenderLiveViewForExport, &HostRenderLiveViewForExport);
    const QImage rendered = exported(QStringLiteral("rendered"));
    EXPECT_EQ(rendered.size(), shown.size());
    EXPECT_NE(rendered, shown);
}

TEST_F(RoofExportTest, APrintAtAnotherSizePrintsThePictureRenderedAtThatSize)
{
    // With the panel off, the print goes straight to the PDF file set below and does not wait for
    // a user.
    panel->setShowsPrintPanel(false);
    QPrinter* printer = panel->printInfo();
    printer->setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = scratchPath(QStringLiteral("roof_%1.pdf").arg(QCoreApplication::applicationPid()));
    printer->setOutputFileName(pdf);
    // Wider by 60 and lower by 40 than the view, so neither dimension can match by chance if the
    // view's own frame were printed.
    const QSize other = view->size() + QSize(60, -40);
    panel->print3DLiveViewUsingQualitySizeSheet(1, other.width(), other.height(), nullptr);
    EXPECT_TRUE(PanelAlert().isEmpty()) << PanelAlert().toStdString();
    EXPECT_EQ(panel->printView()->viewImage().size(), other);
    EXPECT_TRUE(QFile::exists(pdf));
}

}  // namespace
