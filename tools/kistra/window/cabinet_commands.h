#pragma once
// The cabinet's menu commands and their sheets: the door count, trim style
// and angle sheets, the preferences window with the steppers' increment,
// and the window's menus (the shell's, the File commands of cabinet files,
// and the Cabinet menu enabled and titled by the cabinet it edits).

#include "shell/core/sheet_controller.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QDVWindowController;

class DoorCountController : public SheetController {
public:
    static DoorCountController* newDoorCountSheetForParent(QWidget* parent);
    explicit DoorCountController(QWidget* parent);
    void initializeControlStates() override;
    void applySheet(DocState* settings) override;
    QLineEdit* doorCountText() const { return doorCountText_; }

private:
    QLineEdit* doorCountText_ = nullptr;
};

class TrimStyleController : public SheetController {
public:
    static TrimStyleController* newTrimStyleSheetForParent(QWidget* parent);
    explicit TrimStyleController(QWidget* parent);
    void initializeControlStates() override;
    void applySheet(DocState* settings) override;
    // The picture's name for 4043 to 4045; others leave it as it is.
    void setImageForStyle(int style);
    void trimStylePopUpButtonChanged();
    QComboBox* trimStylePopUpButton() const { return trimStylePopUpButton_; }
    QLabel* trimStyleImageView() const { return trimStyleImageView_; }

private:
    QComboBox* trimStylePopUpButton_ = nullptr;
    QLabel* trimStyleImageView_ = nullptr;
};

class CabinetAngleController : public SheetController {
public:
    static CabinetAngleController* newCabinetAngleSheetForParent(QWidget* parent);
    explicit CabinetAngleController(QWidget* parent);
    void initializeControlStates() override;
    void applySheet(DocState* settings) override;
    QLineEdit* angleText() const { return angleText_; }

private:
    QLineEdit* angleText_ = nullptr;
};

// The tool's preferences: the increment of the dimension steppers.
class CabinetPreferencesController : public SheetController {
public:
    static CabinetPreferencesController* showPreferencesForParent(QWidget* parent);
    explicit CabinetPreferencesController(QWidget* parent);
    void initializeControlStates() override;
    void applySheet(DocState* settings) override;
    bool needsLayers() const override { return false; }
    QLineEdit* incrementAmountText() const { return incrementAmountText_; }

private:
    QLineEdit* incrementAmountText_ = nullptr;
};

// The commands of the tool's 3D view, on its window.
void ToggleBackSplashCommand();
void ToggleDrawersCommand();
void SetNumberOfDoorsUsingWindow(QWidget* window);
void SetTrimStyleUsingWindow(QWidget* window);
void RotateCabinetUsingWindow(QWidget* window);

// The window's menus (BuildDocumentMenus).
void KistraBuildDocumentMenus(QDVWindowController& controller);
