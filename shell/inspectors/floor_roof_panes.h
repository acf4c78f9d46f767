#pragma once
// The floor pane (floors, floor cutouts and deck cutouts, and their tools)
// and the two roof panes: four-point roofs and roof panels, each with the
// tools that make them. A roof's pitch is shown three ways, as a rise, as an
// angle and on a stepper, and an edit of any one brings the other two in
// step; a roof panel's slope arrow carries the panel's pitch too.

#include "shell/inspectors/pane_base.h"

class QButtonGroup;
class QCheckBox;
class QDoubleSpinBox;
class QFrame;
class QLabel;
class QPushButton;

class FloorInspectorController : public PaneBase {
public:
    FloorInspectorController();
    void updatePropertiesForObject(Objex* object, bool initialize) override;

    QCheckBox* displayDimsButton;
    QPushButton* adjustCurveButton;
    QPushButton* straightenCurveButton;
    QLabel* objectTypeLabel;
    QLineEdit* floorThicknessText;

    void displayDimsButtonChanged();

protected:
    void acceptValue(Field& f, float value) override;
};

// What both roof panes share: the pitch controls and their edits, over the
// selected roofs of the pane's own kind.
class RoofPaneBase : public PaneBase {
public:
    QDoubleSpinBox* pitchRatioStepper;
    QLineEdit* pitchRatioText;
    QLineEdit* pitchAngleText;
    QLabel* pitchRunText;

    void pitchStepperChanged();

protected:
    RoofPaneBase(const char* interfaceName, int16_t kind);
    void acceptValue(Field& f, float value) override;
    void refusedValue(Field& f) override;
    // The run label by the document's measurement system, then the pitch of
    // one roof (or the tool's default) as the pane protocol shows it.
    void fillPitch(const Objex* object, bool initialize);
    void showPitch(float pitch, bool withStepper);
    // Every selected roof of the kind whose pitch differs takes it; undo when
    // one changed or the default differs; both defaults take it.
    void applyPitch(float pitch);
    // A roof panel also hands the pitch to its slope arrow.
    virtual void pitchChanged(Objex* roof) { (void)roof; }
    void layOutPitch();

    bool filling_ = false;

private:
    int16_t kind_;
};

class Roof1InspectorController : public RoofPaneBase {
public:
    Roof1InspectorController();
    void updatePropertiesForObject(Objex* object, bool initialize) override;
};

class Roof2InspectorController : public RoofPaneBase {
public:
    Roof2InspectorController();
    void updatePropertiesForObject(Objex* object, bool initialize) override;

    QFrame* soffitBox;
    QCheckBox* includeSoffitsButton;
    QCheckBox* baseSoffitButton;
    QCheckBox* leftSoffitButton;
    QCheckBox* rightSoffitButton;
    QButtonGroup* elevationButtons;
    QLabel* soffitLabel;
    QLabel* soffitDepthLabel;
    QLineEdit* soffitDepthText;

    void elevationButtonsChanged(int tag);
    void includeSoffitsButtonChanged();
    void baseSoffitButtonChanged();
    void leftSoffitButtonChanged();
    void rightSoffitButtonChanged();

protected:
    void acceptValue(Field& f, float value) override;
    void pitchChanged(Objex* roof) override;

private:
    // Which soffit controls show: all (four-point freehand), all but the
    // side boxes (three-point freehand), or none (objects and other tools).
    enum class Soffits : uint8_t { kNone, kAll, kNoSides };
    void showSoffits(Soffits which);
    void selectElevation(int tag);
};
