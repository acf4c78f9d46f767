#pragma once
// The tool's four sheets: the model scale and the board thickness, and which
// template, or which template's material, to print. Each is a window-modal
// sheet on the tool's window; only OK applies.

#include "shell/core/sheet_controller.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;

class ModelScaleController : public SheetController {
public:
    static ModelScaleController* newModelScaleSheetForParent(QWidget* parent);
    explicit ModelScaleController(QWidget* parent);
    // The four cell titles of the selected scale group.
    void initializeScaleControls();
    QComboBox* scaleTypePopUpButton() const { return scaleTypePopUpButton_; }
    QButtonGroup* scaleButtons() const { return scaleButtons_; }

protected:
    void initializeControlStates() override;
    // The zoom follows the new scale; the document is changed when the scale
    // is; the walls are refitted in every case.
    void applySheet(DocState* settings) override;
    bool needsLayers() const override { return false; }

private:
    QComboBox* scaleTypePopUpButton_ = nullptr;
    QButtonGroup* scaleButtons_ = nullptr;
};

class MaterialSizeController : public SheetController {
public:
    static MaterialSizeController* newMaterialSizeSheetForParent(QWidget* parent);
    explicit MaterialSizeController(QWidget* parent);
    QLineEdit* materialSizeText() const { return materialSizeText_; }

protected:
    void initializeControlStates() override;
    bool takeTypedValues() override;
    // Held to 1/16 inch to 1 inch.
    void applySheet(DocState* settings) override;
    bool needsLayers() const override { return false; }

private:
    QLineEdit* materialSizeText_ = nullptr;
    float typedInches_ = 0.0f;
};

class PrintTemplateController : public SheetController {
public:
    static PrintTemplateController* newPrintTemplateSheetForParent(QWidget* parent);
    explicit PrintTemplateController(QWidget* parent);
    // The number field is used only by the third choice.
    void printButtonsChanged();
    QButtonGroup* printButtons() const { return printButtons_; }
    QLineEdit* templateIDText() const { return templateIDText_; }

protected:
    void initializeControlStates() override;
    void applySheet(DocState* settings) override;

private:
    QButtonGroup* printButtons_ = nullptr;
    QLineEdit* templateIDText_ = nullptr;
};

class PrintMaterialTemplateController : public SheetController {
public:
    static PrintMaterialTemplateController* newPrintMaterialTemplateSheetForParent(QWidget* parent);
    explicit PrintMaterialTemplateController(QWidget* parent);
    QLineEdit* templateIDText() const { return templateIDText_; }

protected:
    void initializeControlStates() override;
    void applySheet(DocState* settings) override;

private:
    QLineEdit* templateIDText_ = nullptr;
};

// The alert of a template number that no wall segment, roof or panel carries.
void AlertTemplateDoesNotExist(long number);
