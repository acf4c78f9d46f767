#pragma once
// The wall panes: the wall tool pane edits the defaults for new walls; the
// wall object pane edits the selected walls segment by segment (a segment
// runs from a point to the next, and for a closed wall from the last to the
// first) and writes the same defaults; the generic pane of property lines
// and fills only offers its two curve buttons.
//
// A wall's style decides which of its five height and pitch fields apply;
// the heights must keep their order for the sloped styles, checked per
// selected segment, so that no segment ends in a shape its style cannot
// build.

#include "shell/inspectors/pane_base.h"

#include <QIcon>
#include <QList>

#include <cstdint>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QDoubleSpinBox;
class QListWidget;
class QPushButton;
struct Objex;
struct Poinz;

// The style shown by the wall panes; -1 when the selected segments differ.
extern int32_t gWallPropertiesStyle;

// Which of height A, pitch A, pitch B, height C and height D a style uses.
struct WallStyleFields {
    bool heightA, pitchA, pitchB, heightC, heightD;
};
WallStyleFields WallStyleEnables(int32_t style);
// The heights of one segment keep the order its style needs.
bool WallHeightsFitStyle(int32_t style, float heightA, float heightC, float heightD);

// The segments of a wall whose both ends are selected.
template <class Visit>
void ForEachSelectedSegment(Objex* wall, Visit visit);

class WallPaneBase : public PaneBase {
public:
    QLineEdit* wallHeightText;
    QLineEdit* wallPitchAText;
    QLineEdit* wallPitchBText;
    QLineEdit* wallHeightCText;
    QLineEdit* wallHeightDText;
    QLineEdit* wallThicknessText;
    QLineEdit* studSpacingText;
    QLineEdit* floorDepthText;
    QLineEdit* foundationWidthText;
    QLabel* wallPitchALabel;
    QLabel* wallPitchBLabel;
    QCheckBox* autoFlooringButton;
    QCheckBox* foundationButton;
    QCheckBox* displayDimsButton;
    QCheckBox* displayCalloutsButton;
    QDoubleSpinBox* wallThicknessStepper;
    QListWidget* wallStyleTableView;
    // The style table's pictures, one per style.
    QList<QIcon> wallStyleImageArray;

protected:
    explicit WallPaneBase(const char* interfaceName);
    // The five fields by the style table (all off for -1).
    void enableFieldsForStyle(int32_t style);
    void setPitchLabels();
    void selectStyleRow(int32_t style);
    void setStepper(float value);
    // The style of the table's chosen row into the default and the fields'
    // enabling; -1 without a row.
    int takeStyleRow();
    // Both thickness defaults, shown in the thickness field.
    void storeThicknessDefault(float value);
    // Builds the layout once every control is made.
    void finishView();

    virtual void tableViewSelectionDidChange() = 0;
    virtual void wallThicknessStepperChanged() = 0;
    virtual void autoFlooringButtonChanged() = 0;
    virtual void foundationButtonChanged() = 0;
    virtual void displayDimsButtonChanged() = 0;
    virtual void displayCalloutsButtonChanged() = 0;

    bool filling_ = false;  // controls changed by a fill, not by the user
};

class WallToolInspectorController : public WallPaneBase {
public:
    WallToolInspectorController();
    bool isToolPane() const override { return true; }
    void updateToolProperties() override;

    QLineEdit* wallSegmentLengthText;

protected:
    void acceptValue(Field& f, float value) override;
    void tableViewSelectionDidChange() override;
    void wallThicknessStepperChanged() override;
    void autoFlooringButtonChanged() override;
    void foundationButtonChanged() override;
    void displayDimsButtonChanged() override;
    void displayCalloutsButtonChanged() override;
};

class WallObjectInspectorController : public WallPaneBase {
public:
    WallObjectInspectorController();
    void updatePropertiesForObject(Objex* object, bool initialize) override;

    QPushButton* flipDimensionsButton;
    QPushButton* ceilingBuilderButton;
    QButtonGroup* dimensionButtons;

    void flipDimensionsButtonChanged();
    void dimensionButtonsChanged(int tag);
    void ceilingBuilderButtonChanged();

protected:
    void acceptValue(Field& f, float value) override;
    void tableViewSelectionDidChange() override;
    void wallThicknessStepperChanged() override;
    void autoFlooringButtonChanged() override;
    void foundationButtonChanged() override;
    void displayDimsButtonChanged() override;
    void displayCalloutsButtonChanged() override;

private:
    uint8_t checkObjects_ = 1;
};

class GenericObjInspectorController : public PaneBase {
public:
    GenericObjInspectorController();
    QPushButton* adjustCurveButton;
    QPushButton* straightenCurveButton;

protected:
    void acceptValue(Field&, float) override {}
};

// ---- template body ----
#include "engine/model/objects.h"

template <class Visit>
void ForEachSelectedSegment(Objex* wall, Visit visit)
{
    for (Poinz* p = wall->firstPoint; p; p = p->next) {
        if (!p->selected)
            continue;
        if (p->next ? p->next->selected : (wall->closed && p != wall->firstPoint && wall->firstPoint->selected))
            visit(p);
    }
}
