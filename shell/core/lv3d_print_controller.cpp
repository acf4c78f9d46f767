/*
 * Runs the print sheet from opening to deletion. The constructor ties the radio buttons and the
 * two end buttons to their handlers and fills the fields from the 3D view's size. On Print,
 * dismissSheet checks a custom size, hides the sheet, works out the picture's size and passes it
 * with the quality to the shared LiveViewController. Both Print and Cancel finish by scheduling
 * the sheet's deletion.
 */
#include "shell/core/lv3d_print_controller.h"

#include "engine/render/view_export.h"
#include "shell/core/live_view_controller.h"
#include "shell/core/live_view_export.h"
#include "ui_LV3DPrintSheet.h"

#include <QButtonGroup>
#include <QPrinter>

#include <algorithm>
#include <cmath>

// open() returns at once, so the caller gets a sheet that is still showing. It deletes itself
// after dismissal, so the caller must neither delete it nor hold the pointer for long.
LV3DPrintController* LV3DPrintController::newLV3DPrintSheetForParent(QWidget* window)
{
    if (!window)
        return nullptr;
    auto* sheet = new LV3DPrintController(window);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->open();
    return sheet;
}

LV3DPrintController::LV3DPrintController(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::LV3DPrintSheet>())
{
    ui_->setupUi(this);
    printSizeButtons_ = new QButtonGroup(this);
    printSizeButtons_->addButton(ui_->fitPageButton, kFitPage);
    printSizeButtons_->addButton(ui_->customSizeButton, kCustomSize);
    printSizeButtons_->addButton(ui_->currentSizeButton, kCurrentViewSize);
    connect(printSizeButtons_, &QButtonGroup::idClicked, this, [this](int) { printSizeButtonsChanged(); });
    connect(ui_->printButton, &QPushButton::clicked, this, [this] { dismissSheet(kPrintTag); });
    connect(ui_->cancelButton, &QPushButton::clicked, this, [this] { dismissSheet(kCancelTag); });
    initializeControlStates();
    // idClicked comes only from the user's clicks, so the fields' first enabled state has to be
    // set by hand from the button the form checks.
    printSizeButtonsChanged();
}

// Defined here, where the Ui class is complete; unique_ptr could not delete it from the header's
// forward declaration.
LV3DPrintController::~LV3DPrintController() = default;

QComboBox* LV3DPrintController::renderQualityPopUpButton() const { return ui_->renderQualityPopUpButton; }
QLineEdit* LV3DPrintController::printImageWidthText() const { return ui_->printImageWidthText; }
QLineEdit* LV3DPrintController::printImageHeightText() const { return ui_->printImageHeightText; }

void LV3DPrintController::initializeControlStates()
{
    FillRenderQualityPopUp(ui_->renderQualityPopUpButton);
    const QRectF bounds = LiveViewController::sharedLiveViewController()->liveViewOGLViewBounds();
    ui_->printImageWidthText->setText(QString::number(static_cast<int>(bounds.width())));
    ui_->printImageHeightText->setText(QString::number(static_cast<int>(bounds.height())));
}

void LV3DPrintController::printSizeButtonsChanged()
{
    const bool custom = printSizeButtons_->checkedId() == kCustomSize;
    ui_->printImageWidthText->setEnabled(custom);
    ui_->printImageHeightText->setEnabled(custom);
}

QSize LV3DPrintController::selectedImageSize(QPrinter* printer) const
{
    switch (printSizeButtons_->checkedId()) {
    case kCurrentViewSize: {
        const QRectF bounds = LiveViewController::sharedLiveViewController()->liveViewOGLViewBounds();
        return QSize(static_cast<int>(bounds.width()), static_cast<int>(bounds.height()));
    }
    case kCustomSize: {
        // Taken as the sheet was dismissed; a side too large for a picture is
        // refused before the render.
        const auto side = [](QLineEdit* field) {
            // Capped before the cast so a huge number cannot wrap to a negative side: 3000000000
            // becomes 2147483647. A field without a usable value falls back to the minimum.
            return static_cast<int>(std::min<int64_t>(TakeExportSide(field).value_or(kMinimumExportSide), INT32_MAX));
        };
        return QSize(side(ui_->printImageWidthText), side(ui_->printImageHeightText));
    }
    // Fit to page, and also the case of no checked button. A printable area of 523 by 770 points
    // gives 523 by 523; without a printer the size is invalid.
    default: {
        if (!printer)
            return QSize();
        const QSizeF printable = printer->pageLayout().paintRect(QPageLayout::Point).size();
        const int side = static_cast<int>(std::min(printable.width(), printable.height()));
        return QSize(side, side);
    }
    }
}

void LV3DPrintController::dismissSheet(int tag)
{
    // A custom size is taken before the sheet goes; a refused side keeps it up.
    if (tag == kPrintTag && printSizeButtons_->checkedId() == kCustomSize &&
        !(TakeExportSide(ui_->printImageWidthText) && TakeExportSide(ui_->printImageHeightText)))
        return;
    hide();
    LiveViewController* panel = LiveViewController::sharedLiveViewController();
    if (tag == kPrintTag) {
        const QSize size = selectedImageSize(panel->printInfo());
        panel->print3DLiveViewUsingQualitySizeSheet(static_cast<short>(SelectedTag(ui_->renderQualityPopUpButton)),
                                                    size.width(), size.height(), this);
    } else {
        done(QDialog::Rejected);
    }
    // Deferred because this runs inside the click of a button the sheet owns.
    deleteLater();
}
