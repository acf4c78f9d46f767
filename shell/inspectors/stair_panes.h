#pragma once
// The staircase and railing panes: the selected staircases or railings of
// the current floor, or their tools' document defaults when nothing is
// selected. A staircase edit records undo when a staircase changed or the
// value is a new default (so a tool default change is undoable), a check box
// always; a railing edit only when a railing changed.

#include "shell/inspectors/pane_base.h"

class QCheckBox;
class QPushButton;
struct Objex;

class StairInspectorController : public PaneBase {
public:
    StairInspectorController();
    void updatePropertiesForObject(Objex* object, bool initialize) override;

    QLineEdit* stairHeightText;
    QLineEdit* stairWidthText;
    QLineEdit* stepHeightText;
    QLineEdit* stepDepthText;
    QLineEdit* railHeightText;
    QCheckBox* skirtWallsButton;
    QCheckBox* openStepsButton;
    QCheckBox* leftRailButton;
    QCheckBox* rightRailButton;
    QCheckBox* closedStringerButton;
    QCheckBox* largeBaseButton;

    // One action for the six check boxes, by the box.
    void checkBoxChanged(QCheckBox* box);

protected:
    void acceptValue(Field& f, float value) override;
};

class RailInspectorController : public PaneBase {
public:
    RailInspectorController();
    void updatePropertiesForObject(Objex* object, bool initialize) override;

    QLineEdit* railHeightText;
    QLineEdit* balusterSpacingText;
    QCheckBox* includePostButton;
    QPushButton* adjustCurveButton;
    QPushButton* straightenCurveButton;

    void includePostButtonChanged();

protected:
    void acceptValue(Field& f, float value) override;
};
