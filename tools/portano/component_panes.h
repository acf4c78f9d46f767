#pragma once
// The component tool's inspector panes and its pane dispatch (both builds).
//
// While a shape tool of the four sets is current and nothing is selected, a
// tool pane sets the defaults of the next outline: the draw method (its
// switches of the shape trackers), the edit level, the automatic dimensions
// and, for the multigon tools, the number of sides (never below 3). The
// object pane edits the selected outlines: open or closed (outlines of two
// points or fewer stay as they are), the edit level, the automatic
// dimensions, the thickness of grills and panels (0.0625 to 120 inches; a
// refused or non-finite value shows the previous one again and changes
// nothing), curve smoothing and straightening.

#include "shell/inspectors/inspector_tables.h"
#include "shell/inspectors/pane_base.h"

#include <cstdint>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

// The pane label of a tool's set: "Casing Properties" for the window and
// door casings, "Panel Properties" for the panels, else "Grill Properties".
QString ComponentPaneLabel(int tool);

// The draw method pane of the rectangle, oval, line, polygon, arc and curve tools.
class ComponentTool1InspectorController : public PaneBase {
public:
    ComponentTool1InspectorController();
    bool isToolPane() const override { return true; }
    void updateToolProperties() override;
    // The current tool's draw methods, the remembered one chosen.
    void loadDrawMethodItemsAndSelect();
    void changeDrawMethodPopUpButton(int tag);

    QLabel* propertiesLabel;
    QComboBox* drawMethodPopUpButton;
    QButtonGroup* editLevelButtons;
    QCheckBox* displayDimsButton;

protected:
    void acceptValue(Field&, float) override {}

private:
    // The remembered method of each shape: rectangle, oval, line, polygon, arc, curve.
    int32_t rectangleDrawMethod = 0, ovalDrawMethod = 4, lineDrawMethod = 8, polygonDrawMethod = 10,
            arcDrawMethod = 12, splineDrawMethod = 14;
    int32_t* rememberedMethod(int offset);
    bool filling_ = false;
};

// The multigon tools' pane: the side count.
class ComponentTool2InspectorController : public PaneBase {
public:
    ComponentTool2InspectorController();
    bool isToolPane() const override { return true; }
    void updateToolProperties() override;

    QLabel* propertiesLabel;
    QSpinBox* multigonSidesStepper;
    QLineEdit* multigonSidesText;
    QButtonGroup* editLevelButtons;
    QCheckBox* displayDimsButton;

protected:
    void acceptValue(Field& f, float value) override;

private:
    bool filling_ = false;
};

// The circular arc tools' pane: the edit level alone.
class ComponentTool3InspectorController : public PaneBase {
public:
    ComponentTool3InspectorController();
    bool isToolPane() const override { return true; }
    void updateToolProperties() override;

    QLabel* propertiesLabel;
    QButtonGroup* editLevelButtons;

protected:
    void acceptValue(Field&, float) override {}
};

// The selected outlines' pane.
class ComponentObjectInspectorController : public PaneBase {
public:
    ComponentObjectInspectorController();
    void updatePropertiesForObject(Objex* object, bool initialize) override;
    void objectButtonsChanged(int tag);
    void editLevelButtonsChanged(int level);
    void displayDimsButtonChanged(bool shown);

    QButtonGroup* objectButtons;  // 1 closed, 0 open
    QButtonGroup* editLevelButtons;
    QCheckBox* displayDimsButton;
    QLineEdit* componentThicknessText;
    QPushButton* buildGrillsButton;
    QPushButton* adjustCurveButton;
    QPushButton* straightenCurveButton;
    float prevComponentThickness = 0.0f;

protected:
    void acceptValue(Field& f, float value) override;
    void refusedValue(Field& f) override;

private:
    bool filling_ = false;
};

// ---- the dispatch (shell/inspectors/slots.h) ----
// ToolPropertyType: the shared table, with every tool of the four sets
// its own pane type.
int32_t ComponentToolGetToolPropertyType(int32_t tool);
// PaneTypeOfObject: a component's subtype, else the type code.
int32_t ComponentToolPaneTypeOfObject(Objex* object);
// PaneClassForType: outlines (29) and the sets' tools to the component
// panes, no pane for the professional edition's objects (194), the rest
// shared.
PaneClass ComponentToolPaneClassForType(int32_t paneType);
// PaneClassForObject: outlines to the object pane, 3D objects (15) to the
// shared object pane.
PaneClass ComponentToolPaneClassForObject(Objex* object);
// MakePane: the four component panes, the shared ones otherwise.
std::unique_ptr<InspectorPane> ComponentToolMakePane(PaneClass which);
