#pragma once
// The plant fill sheet fills the selected outlines of the current floor with
// the plant selected in the content panel, along their perimeter and over
// their area; the plant details window shows the data of the plant under the
// context menu, read again from its info file.

#include "engine/model/replaceable.h"
#include "shell/core/sheet_controller.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
struct Objex;

// The outline kinds a fill accepts.
bool IsFillableOutline(const Objex* object);

class PlantFillController : public SheetController {
public:
    explicit PlantFillController(QWidget* parent);
    static PlantFillController* newPlantFillSheetForParent(QWidget* parent);

    QCheckBox* fillAreaButton;
    QCheckBox* fillPerimeterButton;
    QLineEdit* spacingText;
    QLabel* progressText;
    QProgressBar* progressIndicator;

    // Both boxes' actions: the fill button needs one of them.
    void fillButtonsChanged();

protected:
    void initializeControlStates() override;
    void applySheet(DocState* settings) override;
};

// The plant's common and botanical name and its temperature text as the
// details show them: the host reads them as ISO Latin-1; a tool program
// reads them otherwise (shell/core/slots.h).
QString HostPlantDetailsText(const char* text);
extern Replaceable<QString(const char*)> PlantDetailsText;

class PlantDetailsController : public QDialog {
public:
    // A new window for the plant under the context menu, shown; it releases
    // itself when closed.
    static PlantDetailsController* newPlantDetailsWindow(QWidget* parent);
    explicit PlantDetailsController(QWidget* parent);

    void dismissWindow();
    QLineEdit* fieldNamed(const char* name) const;

private:
    void initializeControlStates();
};
