#pragma once
// The window and door panes: the openings of the current floor's walls, or
// with nothing selected the defaults their tools give new ones. Both show a
// style table, the opening's size, elevation and trim; the window pane adds
// the dividers of plain windows and two flips, the door pane the leaf's
// swing angle and a hinge flip. Sizes are kept in plan units on the opening
// and in inches in the defaults; the trim is inches in both.

#include "shell/inspectors/pane_base.h"

#include <QIcon>
#include <QList>

#include <cstdint>

class QListWidget;
class QPushButton;
class QLabel;
class QSpinBox;
struct AttachmentRecord;

// The rows the panes show; -1 when the selected openings differ in style.
extern int32_t gWindowPropertiesStyle;
extern int32_t gDoorPropertiesStyle;

class OpeningPaneBase : public PaneBase {
public:
    QListWidget* styleTable() const { return styleTable_; }
    void tableViewSelectionDidChange();

protected:
    OpeningPaneBase(const char* interfaceName, int16_t kind);
    // The table of the pane's style pictures, named after the interface's table.
    void makeStyleTable(const char* objectName, const QList<QIcon>& pictures, const char* stem);
    void selectRow(int row);
    // A length of the openings: each selected one whose field differs takes
    // the value (plan units when converted), the walls re-fitted once each;
    // the document default takes the typed value and the field shows it.
    void applyLength(Field& f, float value, float AttachmentRecord::*member, bool convert, const char* undoName,
                     float& documentDefault);
    virtual void styleChosen(int row) = 0;

    int16_t kind_;
    uint8_t checkObjects = 1;

private:
    QListWidget* styleTable_ = nullptr;
};

class WindowInspectorController : public OpeningPaneBase {
public:
    WindowInspectorController();
    void updatePropertiesForObject(Objex* object, bool initialize) override;

    QList<QIcon> windowStyleImageArray;
    QListWidget* windowStyleTableView;
    QLineEdit* windowWidthText;
    QLineEdit* windowHeightText;
    QLineEdit* windowElevationText;
    QLineEdit* windowTrimText;
    QLineEdit* horDivsText;
    QLineEdit* verDivsText;
    QSpinBox* horDivsStepper;
    QSpinBox* verDivsStepper;
    QPushButton* flipHorizButton;
    QPushButton* flipVertButton;

    void horDivsStepperChanged();
    void verDivsSetpperChanged();
    void flipHorizButtonChanged();
    void flipVertButtonChanged();

protected:
    void acceptValue(Field& f, float value) override;
    void styleChosen(int row) override;

private:
    // The three rules of a style over the controls.
    void enableDividers(int16_t style);
    void enableFlips(int16_t style);
    void showDividers(int16_t vertical, int16_t horizontal);
    void applyDividers(bool horizontal, int16_t count);
};

class DoorInspectorController : public OpeningPaneBase {
public:
    DoorInspectorController();
    void updatePropertiesForObject(Objex* object, bool initialize) override;

    // The last accepted swing angle in degrees, shown again for a refused one.
    float prevDoorSwingAngle = 0.0f;
    QList<QIcon> doorStyleImageArray;
    QListWidget* doorStyleTableView;
    QPushButton* flipDoorButton;
    QLineEdit* doorWidthText;
    QLineEdit* doorHeightText;
    QLineEdit* doorElevationText;
    QLineEdit* doorTrimText;
    QLabel* doorSwingLabel;
    QLineEdit* doorSwingText;

    void flipDoorButtonDidChange();

protected:
    void acceptValue(Field& f, float value) override;
    void styleChosen(int row) override;

private:
    void enableForRow(int row);
};
