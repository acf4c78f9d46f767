// Exporting and printing the 3D view, and writing its scene as VRML: the
// panel controller's side (dialogs, the window, alerts, the printer). The
// pixels and the file formats are the renderer's (engine/render).

#include "shell/core/live_view_export.h"

#include "engine/construct3d/scene_build.h"
#include "engine/model/document.h"
#include "engine/model/render_flags.h"
#include "engine/model/render_hooks.h"
#include "engine/render/live_view_surface.h"
#include "engine/render/render_interrupt.h"
#include "engine/render/view_export.h"
#include "engine/render/vrml_export.h"
#include "shell/core/base_image_view.h"
#include "shell/core/live_view_controller.h"
#include "shell/core/lv3d_print_controller.h"
#include "shell/core/sheet_controller.h"
#include "ui_LiveView.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// The position in the table is the quality tag. FillRenderQualityPopUp reads a title for each tag
// from 0 to kHighestRenderQuality, so a new quality needs its title here at the matching place.
const char* const kRenderQualityTitles[] = {
    QT_TRANSLATE_NOOP("LiveViewController", "Current Image"),
    QT_TRANSLATE_NOOP("LiveViewController", "Low Quality (Fast)"),
    QT_TRANSLATE_NOOP("LiveViewController", "High Quality (Moderate)"),
    QT_TRANSLATE_NOOP("LiveViewController", "Ultra-High Quality (Slow)"),
    QT_TRANSLATE_NOOP("LiveViewController", "Excellent Quality (Very Slow)"),
};

// The context has to be the one named in the table above; when no translation is found, the source
// text itself comes back.
QString tr(const char* text) { return QCoreApplication::translate("LiveViewController", text); }

std::filesystem::path FilePath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// The save dialog's name filter for the format.
QString NameFilter(int tag)
{
    // An unknown tag gives an empty filter, and null extension slots are skipped. A format with
    // the extensions jpg and jpeg would end in "(*.jpg *.jpeg)".
    const LiveViewImageFormatInfo* format = ImageFormatInfo(tag);
    if (!format)
        return QString();
    QStringList patterns;
    for (const char* extension : format->extensions) {
        if (extension)
            patterns << QStringLiteral("*.") + QString::fromLatin1(extension);
    }
    return QStringLiteral("%1 (%2)").arg(tr(format->title), patterns.join(' '));
}

}  // namespace

void FillRenderQualityPopUp(QComboBox* popUp)
{
    if (!popUp)
        return;
    // Cleared first so that filling twice leaves no duplicates. Each tag is stored as the item's
    // data, which is where SelectedTag reads it back.
    popUp->clear();
    for (int tag = 0; tag <= kHighestRenderQuality; ++tag)
        popUp->addItem(tr(kRenderQualityTitles[tag]), tag);
}

void FillImageFormatPopUp(QComboBox* popUp)
{
    if (!popUp)
        return;
    popUp->clear();
    for (int tag = 0; tag < kLiveViewImageFormatCount; ++tag)
        popUp->addItem(tr(ImageFormatInfo(tag)->title), tag);
}

int SelectedTag(const QComboBox* popUp)
{
    // With no selection the answer is 0, the same as for the first item, so callers cannot tell
    // the two apart.
    if (!popUp || popUp->currentIndex() < 0)
        return 0;
    return popUp->currentData().toInt();
}

// Reads leading digits only and stops at the first other character: " 640px" gives 640. Text
// without digits, or with a minus sign, counts as 0 and is raised to kMinimumExportSide.
int64_t ExportSideFromText(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < trimmed.size() && (trimmed[i] == '+' || trimmed[i] == '-'))
        negative = trimmed[i++] == '-';
    // Past 18 digits the number is larger than any picture; it stays so.
    constexpr int64_t kTooLarge = INT64_MAX / 16;
    int64_t value = 0;
    // A value below the cap, times ten plus a digit, still fits in 64 bits, so the sum cannot
    // overflow. The code test keeps out digits of other scripts, which isDigit accepts but the
    // subtraction of '0' would misread.
    for (; i < trimmed.size() && trimmed[i].isDigit() && trimmed[i].unicode() < 128; ++i)
        value = value >= kTooLarge ? kTooLarge : value * 10 + (trimmed[i].unicode() - '0');
    if (negative)
        value = 0;
    return std::max<int64_t>(value, kMinimumExportSide);
}

std::optional<int64_t> HostTakeExportSide(QLineEdit* field)
{
    const std::optional<double> side =
        TakeTypedValue(field, TypedKind::kWholeNumber, 1.0, static_cast<double>(kMaximumExportPixels));
    // A refused entry is passed on as no value, so the caller can keep its dialog open or show an
    // alert; only an accepted number is raised to the minimum.
    if (!side)
        return std::nullopt;
    return std::max<int64_t>(static_cast<int64_t>(*side), kMinimumExportSide);
}

constinit Replaceable<std::optional<int64_t>(QLineEdit*)> TakeExportSide(&HostTakeExportSide);

void HostRenderLiveViewForExport(int16_t quality) { RenderLiveViewUsingQuality(quality); }

constinit Replaceable<void(int16_t)> RenderLiveViewForExport(&HostRenderLiveViewForExport);

namespace {

// The save panel takes its accessory's typed size before it closes.
class ExportSavePanel : public QFileDialog {
public:
    ExportSavePanel(QWidget* parent, std::function<bool()> sizeTaken)
        : QFileDialog(parent), sizeTaken_(std::move(sizeTaken))
    {
    }
    // When the size is refused the base accept is not called, so the dialog stays open for a
    // correction. The function must be set, since calling an empty std::function throws.
    void accept() override
    {
        if (sizeTaken_())
            QFileDialog::accept();
    }

private:
    std::function<bool()> sizeTaken_;
};

}  // namespace

// ---- the panel controller ----

void LiveViewController::fillExportPopUps()
{
    FillImageFormatPopUp(imageFormatPopUpButton);
    FillRenderQualityPopUp(renderQualityPopUpButton);
    // The activated signal comes only from the user's choice, so displayExport3DSavePanel applies
    // the format itself when it opens. The quality uses currentIndexChanged, which also follows
    // changes made by code.
    connect(imageFormatPopUpButton, &QComboBox::activated, this,
            [this](int index) { imageFormatPopUpButtonChanged(imageFormatPopUpButton->itemData(index).toInt()); });
    connect(renderQualityPopUpButton, &QComboBox::currentIndexChanged, this, [this](int index) {
        renderQualityPopUpButtonChanged(renderQualityPopUpButton->itemData(index).toInt());
    });
}

QFileDialog* LiveViewController::export3DSavePanel() const { return savePanel_; }

void LiveViewController::displayExport3DSavePanel()
{
    // There is a single set of accessory controls, so a second dialog cannot be opened while the
    // first still holds them.
    if (savePanel_)
        return;
    const QRectF bounds = liveViewOGLViewBounds();
    exportImageWidthText->setText(QString::number(static_cast<int>(bounds.width())));
    exportImageHeightText->setText(QString::number(static_cast<int>(bounds.height())));
    renderQualityPopUpButtonChanged(SelectedTag(renderQualityPopUpButton));

    // Not the platform's dialog: only Qt's own takes the accessory controls.
    auto* panel = new ExportSavePanel(liveViewPanel, [this] {
        // Disabled fields mean the current image is exported as it stands, so no size is needed.
        // The height is taken only after the width has been accepted.
        return !exportImageWidthText->isEnabled() ||
               (TakeExportSide(exportImageWidthText) && TakeExportSide(exportImageHeightText));
    });
    panel->setOption(QFileDialog::DontUseNativeDialog);
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setFileMode(QFileDialog::AnyFile);
    panel->setWindowModality(Qt::WindowModal);
    panel->selectFile(tr("Untitled"));
    // Adding the controls to the grid makes the dialog their parent. They must go back through
    // putBackExportAccessory before the dialog is deleted, or they would be destroyed with it.
    if (auto* grid = qobject_cast<QGridLayout*>(panel->layout()))
        grid->addWidget(export3DView, grid->rowCount(), 0, 1, grid->columnCount());
    export3DView->show();
    // Set before the format is applied, because imageFormatPopUpButtonChanged returns early while
    // there is no open dialog.
    savePanel_ = panel;
    imageFormatPopUpButtonChanged(SelectedTag(imageFormatPopUpButton));
    // The finished signal comes for acceptance and cancelling alike, so both ends run the same
    // clean-up.
    connect(panel, &QDialog::finished, this,
            [this, panel](int code) { export3DSavePanelDidEndReturnCodeContextInfo(panel, code, nullptr); });
    panel->open();
}

void LiveViewController::imageFormatPopUpButtonChanged(int tag)
{
    const LiveViewImageFormatInfo* format = ImageFormatInfo(tag);
    if (!format || !savePanel_)
        return;
    savePanel_->setNameFilter(NameFilter(tag));
    // The first extension is the one the dialog adds to a typed name that has no suffix, so it
    // must be present in each format's list.
    savePanel_->setDefaultSuffix(QString::fromLatin1(format->extensions[0]));
}

void LiveViewController::renderQualityPopUpButtonChanged(int tag)
{
    const bool sized = tag != kCurrentImageQuality;
    exportImageWidthText->setEnabled(sized);
    exportImageHeightText->setEnabled(sized);
}

void LiveViewController::putBackExportAccessory()
{
    export3DView->hide();
    // Adding to the panel's layout also makes the panel the parent again, ready for the next
    // dialog.
    ui_->panelLayout->addWidget(export3DView);
}

void LiveViewController::export3DSavePanelDidEndReturnCodeContextInfo(QFileDialog* panel, int returnCode, void*)
{
    // savePanel_ is cleared below, so a repeated end of the same dialog stops here.
    if (panel != savePanel_ || !panel)
        return;
    // The panel goes out of the way so the render can be seen; the accessory
    // controls come back to the panel before the dialog goes.
    const QStringList chosen = panel->selectedFiles();
    panel->hide();
    putBackExportAccessory();
    savePanel_ = nullptr;
    // Deleted once the dialog's own end has returned: the render below may
    // run events, and the dialog is still on the stack.
    panel->deleteLater();
    const QString fileName = chosen.isEmpty() ? QString() : chosen.first();
    // A path that names only a folder, such as one ending in a slash, has an empty file name and
    // is dropped like a cancelled dialog.
    if (returnCode != QDialog::Accepted || fileName.isEmpty() || QFileInfo(fileName).fileName().isEmpty())
        return;

    const int format = SelectedTag(imageFormatPopUpButton);
    const QString path = QString::fromStdString(ExportFileNameForFormat(fileName.toStdString(), format));
    const short quality = static_cast<short>(SelectedTag(renderQualityPopUpButton));
    int64_t width = 0;
    int64_t height = 0;
    if (quality != kCurrentImageQuality) {
        // Taken when the panel was accepted; a dialog ended otherwise gets
        // its reason in an alert, and nothing is written.
        const std::optional<int64_t> w = TakeExportSide(exportImageWidthText);
        const std::optional<int64_t> h = w ? TakeExportSide(exportImageHeightText) : std::nullopt;
        if (!w || !h) {
            // The height is asked for only when the width was taken, so a present width means the
            // height was the refused one.
            QLineEdit* refused = w ? exportImageHeightText : exportImageWidthText;
            showPanelAlert(tr("Unable to export the 3D image."),
                           CheckTypedValue(refused, TypedKind::kWholeNumber, 1.0,
                                           static_cast<double>(kMaximumExportPixels), nullptr));
            return;
        }
        width = *w;
        height = *h;
    } else {
        // The fields are off: the picture is the view as it is.
        const QRectF bounds = liveViewOGLViewBounds();
        width = std::max<int64_t>(static_cast<int64_t>(bounds.width()), 1);
        height = std::max<int64_t>(static_cast<int64_t>(bounds.height()), 1);
    }
    // Remembered before the render resizes the window; each way out from here on puts it back.
    const QRect frame = liveViewPanel->geometry();
    const auto unableToExport = [this] {
        showPanelAlert(tr("Unable to export the 3D image."),
                       tr("Please ensure you have adequate disk space and try again."));
    };
    // The size is tested in 64 bits first, so the casts to int are reached only with a size that
    // fits.
    if (!LiveViewExportSizeFits(width, height) ||
        !prepareLiveViewUsingQualitySize(quality, static_cast<int>(width), static_cast<int>(height))) {
        restoreWindowFrame(frame, true);
        unableToExport();
        return;
    }
    // Preparing reports success even when the render was stopped on the way, so the interruption
    // has to be tested separately before the pixels are used.
    if (g3DViewPrintInterrupted) {
        restoreWindowFrame(frame, true);
        showPanelAlert(tr("Exporting interrupted."),
                       tr("The scene must be fully rendered before an image can be exported."));
        return;
    }
    const QImage bitmap = liveViewOGLViewBitmapImageRep();
    if (!WriteLiveViewImageFile(bitmap, format, FilePath(path))) {
        restoreWindowFrame(frame, true);
        unableToExport();
        return;
    }
    // No forced redraw after a successful export: the picture stays in view unless its size
    // differs from the view's.
    restoreWindowFrame(frame, false);
}

bool LiveViewController::prepareLiveViewUsingQualitySize(short quality, int width, int height)
{
    // Refused before anything is changed. The print path comes here without a size test of its
    // own, so the check cannot be left to the export.
    if (!CurrentDocState() || !LiveViewExportSizeFits(width, height))
        return false;
    // The window grows or shrinks by what the view lacks, as far as the
    // screen allows; the frames take the asked size whatever the window got.
    const QSize view = liveViewOGLView_->size();
    QRect frame = liveViewPanel->geometry();
    // The panel's surroundings keep their size. With a 600 by 400 view in a 640 by 500 panel,
    // asking for 1200 by 800 wants a panel of 1240 by 900. A screen offering 1100 by 850 limits
    // the window to that, while the frame is still drawn at 1200 by 800.
    QSize wanted(frame.width() + (width - view.width()), frame.height() + (height - view.height()));
    if (const QScreen* screen = liveViewPanel->screen())
        wanted = wanted.boundedTo(screen->availableGeometry().size());
    frame.setSize(wanted.expandedTo(liveViewPanel->minimumSize()));
    if (liveViewPanel->isVisible() && frame != liveViewPanel->geometry())
        liveViewPanel->setGeometry(frame);
    // Must come before the render, which draws at this size; it stays in force until
    // restoreWindowFrame clears it, so callers restore on failure too.
    SetLiveViewFrameSize(QSize(width, height));
    RenderLiveViewForExport(quality);
    return true;
}

QImage LiveViewController::liveViewOGLViewBitmapImageRep() const { return LiveViewOGLViewBitmap(); }

void LiveViewController::restoreWindowFrame(const QRect& frame, bool redraw)
{
    // Read before the next line clears it, since the comparison below needs the size the last
    // frame was drawn at.
    const QSize drawn = LiveViewFrameSizeSet();
    SetLiveViewFrameSize(QSize());
    if (liveViewPanel->geometry() != frame)
        liveViewPanel->setGeometry(frame);
    // A picture of another size than the view would show stretched: the
    // view draws itself again then too.
    if (redraw || (!drawn.isEmpty() && drawn != liveViewOGLView_->size())) {
        // Set before the update so that the coming paint makes a new frame.
        gRefreshRender = 1;
        liveViewOGLView_->update();
    }
}

void LiveViewController::showPanelAlert(const QString& title, const QString& message)
{
    auto* box = new QMessageBox(QMessageBox::Warning, title, title, QMessageBox::Ok, liveViewPanel);
    box->setInformativeText(message);
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // open returns at once, so the caller goes on while the alert is up; the box deletes itself
    // when closed.
    box->open();
}

void LiveViewController::showPrint3DPropertiesPanel() { LV3DPrintController::newLV3DPrintSheetForParent(liveViewPanel); }

QPrinter* LiveViewController::printInfo()
{
    // Made on the first print and then reused, so what the user sets in the print dialog carries
    // over to the next print.
    if (!printInfo_)
        printInfo_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return printInfo_.get();
}

void LiveViewController::print3DLiveViewUsingQualitySizeSheet(short quality, int width, int height, QWidget* sheet)
{
    const QRect frame = liveViewPanel->geometry();
    const bool prepared = prepareLiveViewUsingQualitySize(quality, width, height);
    // The sheet is closed whether or not the render worked, so the alerts below do not appear
    // behind it. A widget that is not a dialog is just hidden.
    if (auto* dialog = qobject_cast<QDialog*>(sheet))
        dialog->done(QDialog::Accepted);
    else if (sheet)
        sheet->hide();
    const auto unableToPrint = [this] {
        showPanelAlert(tr("Unable to export the 3D image."),
                       tr("Please ensure you have adequate disk space and try again."));
    };
    if (!prepared) {
        restoreWindowFrame(frame, true);
        unableToPrint();
        return;
    }
    if (g3DViewPrintInterrupted) {
        restoreWindowFrame(frame, true);
        showPanelAlert(tr("Exporting interrupted."), tr("The scene must be fully rendered before it can be printed."));
        return;
    }
    // The pixels are taken before the frame is restored, because restoring drops the asked size
    // and calls for a redraw.
    const QImage bitmap = liveViewOGLViewBitmapImageRep();
    restoreWindowFrame(frame, true);
    if (bitmap.isNull()) {
        unableToPrint();
        return;
    }
    // printPrintView works out its pages from this widget's size, so it has to match the asked
    // picture size.
    printView_->setGeometry(QRect(0, 0, width, height));
    printView_->setViewImage(bitmap);
    QPrinter* printer = printInfo();
    if (showsPrintPanel_) {
        QPrintDialog dialog(printer, liveViewPanel);
        if (dialog.exec() != QDialog::Accepted)
            return;
    }
    printPrintView(printer);
}

bool LiveViewController::printPrintView(QPrinter* printer)
{
    if (!printer || !printView_)
        return false;
    // The view is laid out in points, one a pixel, over as many pages as it
    // needs, row by row.
    const QSizeF printable = printer->pageLayout().paintRect(QPageLayout::Point).size();
    const QSizeF size = printView_->size();
    if (printable.isEmpty() || size.isEmpty())
        return false;
    // The small subtraction keeps a rounding error from adding an empty page. On a printable width
    // of 500 points, a 1000 pixel view takes 2 columns and a 1001 pixel view takes 3.
    const int columns = std::max(1, static_cast<int>(std::ceil(size.width() / printable.width() - 1e-6)));
    const int rows = std::max(1, static_cast<int>(std::ceil(size.height() / printable.height() - 1e-6)));
    QPainter painter;
    if (!painter.begin(printer))
        return false;
    // Scales printer dots to points: at 600 dots an inch, one point is 600 / 72, about 8.33 dots.
    const double points = printer->resolution() / 72.0;
    painter.scale(points, points);
    bool printed = true;
    for (int row = 0; row < rows && printed; ++row) {
        for (int column = 0; column < columns && printed; ++column) {
            // Beginning the painter has already opened the first page, so a new one is asked for
            // only before the later tiles.
            if ((row > 0 || column > 0) && !printer->newPage()) {
                printed = false;
                break;
            }
            // The part of the view that falls on this page. A 1000 by 700 view on 500 by 600 pages
            // makes four tiles; the last starts at (500, 600) and holds only 500 by 100 of the
            // picture.
            const QRectF tile(column * printable.width(), row * printable.height(), printable.width(),
                              printable.height());
            // Saved and restored around each tile, so that the shift and the clip do not add up
            // from page to page.
            painter.save();
            painter.translate(-tile.topLeft());
            painter.setClipRect(tile.intersected(QRectF(QPointF(), size)));
            printView_->drawRect(&painter, tile.intersected(QRectF(QPointF(), size)).toAlignedRect());
            painter.restore();
        }
    }
    // end is called first, so the print job is closed even when a page failed.
    return painter.end() && printed;
}

bool LiveViewController::exportVRMLFile(const QString& path)
{
    if (!CurrentDocState() || path.isEmpty())
        return false;
    // Remembered before showing, so that a panel the user already had open is left open.
    const bool opened = !isVisible();
    if (opened) {
        liveViewPanel->show();
        if (gRenderOnShow)
            RenderAllLayers();
        gRefreshRender = 1;
        // Painted at once rather than queued, so the new frame is drawn before the file is
        // written.
        liveViewOGLView_->repaint();
    }
    const bool written = ExportVRMLFile(FilePath(path));
    // Closing passes through the event filter, so the panel's frame is kept just as when the user
    // closes it.
    if (opened)
        liveViewPanel->close();
    return written;
}
