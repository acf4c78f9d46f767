#pragma once
// The sheet that prints the 3D view: the picture's size (fitted to the page,
// a custom size, or the view's own size) and the render quality. It is a
// window-modal dialog on the 3D view panel, made for one use: it deletes
// itself once dismissed. Print hands the choice to the panel's controller.

#include <QDialog>

#include <memory>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPrinter;
class QSize;

namespace Ui {
class LV3DPrintSheet;
}

class LV3DPrintController : public QDialog {
public:
    // Size choices, the tags of the radio buttons.
    enum PrintSize { kFitPage = 0, kCustomSize = 1, kCurrentViewSize = 2 };
    // Buttons that end the sheet.
    enum { kCancelTag = 0, kPrintTag = 1 };

    // Opens a new sheet on the window; null for a null window.
    static LV3DPrintController* newLV3DPrintSheetForParent(QWidget* window);

    // The quality pop-up filled with the five qualities; the size fields
    // take the 3D view's size.
    void initializeControlStates();
    // The size fields are enabled only for a custom size.
    void printSizeButtonsChanged();
    // Ends the sheet; with Print the picture is rendered and printed first.
    void dismissSheet(int tag);

    // The picture's size for the selected choice: the view's size; the
    // fields, each at least 16; or a square of the smaller side of the
    // printer's printable area, in points.
    QSize selectedImageSize(QPrinter* printer) const;

    QButtonGroup* printSizeButtons() const { return printSizeButtons_; }
    QComboBox* renderQualityPopUpButton() const;
    QLineEdit* printImageWidthText() const;
    QLineEdit* printImageHeightText() const;

    ~LV3DPrintController() override;

private:
    explicit LV3DPrintController(QWidget* parent);

    std::unique_ptr<Ui::LV3DPrintSheet> ui_;
    QButtonGroup* printSizeButtons_ = nullptr;
};
