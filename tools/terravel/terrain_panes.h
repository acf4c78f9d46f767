#pragma once
// The terrain tool's inspector panes (the full build only): the draw method
// of the contour shape tools, the multigon's sides, the slope section's
// descent, and a selected contour line or pad (elevation, edit level, open
// or closed, sharp slopes, curves); and which pane the inspector shows:
//   ToolPropertyType, ProgramInspectorPane, PaneClassForType, ObjectHasProperties
//     (shell/inspectors/inspector_tables.h)  <- TerravelToolPropertyType, TerravelInspectorPane,
//     TerravelPaneClassForType, TerravelObjectHasProperties

#include <cstdint>

// The terrain tool's draw-method tags and what each sets in the shape
// trackers' globals.
void ApplyTopoDrawMethod(int32_t tag);
// Whether a typed descent is kept.
bool IsAcceptedSlopeDescent(float degrees);
// Whether a typed elevation (inches) is kept.
bool IsAcceptedTopoElevation(float inches);

// Smoothing undone on the selection, then the terrain brought up to date.
void TerrainUnsmoothSelected();

#ifdef DOMISTO_TOOL_FRAME
#include "shell/inspectors/inspector_tables.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QWidget;
struct Objex;

class TopoTool1InspectorController {
public:
    static TopoTool1InspectorController* sharedInspectorController();
    QWidget* inspectorView() const { return inspectorView_; }
    QComboBox* drawMethodPopUpButton() const { return drawMethodPopUpButton_; }
    void updateToolProperties();
    void loadDrawMethodItemsAndSelect();
    void drawMethodPopUpButtonChanged();

    int32_t rectangleDrawMethod = 0;
    int32_t ovalDrawMethod = 4;
    int32_t polygonDrawMethod = 10;
    int32_t arcDrawMethod = 12;
    int32_t splineDrawMethod = 14;

private:
    TopoTool1InspectorController();
    QWidget* inspectorView_;
    QComboBox* drawMethodPopUpButton_;
};

class TopoTool2InspectorController {
public:
    static TopoTool2InspectorController* sharedInspectorController();
    QWidget* inspectorView() const { return inspectorView_; }
    QLineEdit* multigonSidesText() const { return multigonSidesText_; }
    QSpinBox* multigonSidesStepper() const { return multigonSidesStepper_; }
    void updateToolProperties();
    void controlTextDidEndEditing();
    void multigonSidesStepperChanged();

private:
    TopoTool2InspectorController();
    QWidget* inspectorView_;
    QLineEdit* multigonSidesText_;
    QSpinBox* multigonSidesStepper_;
};

class TopoSlopeToolInspectorController {
public:
    static TopoSlopeToolInspectorController* sharedInspectorController();
    QWidget* inspectorView() const { return inspectorView_; }
    QLineEdit* descentText() const { return descentText_; }
    void updateToolProperties();
    void controlTextDidEndEditing();

private:
    TopoSlopeToolInspectorController();
    QWidget* inspectorView_;
    QLineEdit* descentText_;
};

class TopoObjectInspectorController {
public:
    static TopoObjectInspectorController* sharedInspectorController();
    QWidget* inspectorView() const { return inspectorView_; }
    QLineEdit* elevationText() const { return elevationText_; }
    QButtonGroup* editLevelButtons() const { return editLevelButtons_; }
    QCheckBox* useSharpSlopesButton() const { return useSharpSlopesButton_; }
    QCheckBox* closedPerimeterButton() const { return closedPerimeterButton_; }
    void updatePropertiesForObjectInitialize(Objex* object, bool initialize);
    void controlTextDidEndEditing();
    void editLevelButtonsChanged();
    void closedPerimeterButtonChagned();
    void useSharpSlopesButtonChanged();
    void adjustCurveButtonChanged();
    void straightenCurveButtonChanged();

    float savedElevation = 0.0f;

private:
    TopoObjectInspectorController();
    QWidget* inspectorView_;
    QLineEdit* elevationText_;
    QButtonGroup* editLevelButtons_;
    QCheckBox* useSharpSlopesButton_;
    QCheckBox* closedPerimeterButton_;
};

// The floor pane: its title stays for a selected object; the three floor
// tools show the document's floor thickness.
InspectorPane* TerravelFloorPane();

int32_t TerravelToolPropertyType(int32_t tool);
InspectorPane* TerravelInspectorPane(int32_t paneType, bool toolPane);
PaneClass TerravelPaneClassForType(int32_t paneType);
// The host's answer, except that a 2D shape of any subtype has properties
// here unless it belongs to the symbol editor or is a section detail.
bool TerravelObjectHasProperties(Objex* object);
#endif
