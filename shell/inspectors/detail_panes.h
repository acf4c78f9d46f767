#pragma once
// The detail tool panes: the defaults with which the 2D shape tools draw
// (pattern, line style, width, edit level, dimensions) and each tool's draw
// method, remembered for the run. The pattern and line-style lists are
// shared with the 2D shape pane.

#include "shell/inspectors/pane_base.h"

#include <QImage>

#include <cstdint>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QSpinBox;

// The line-style preview of a style code: 84 by 12, a black line along
// y = 5.5 with the style's dashes; a null image for an unknown code.
QImage LineStyleImage(int32_t tag);
void LoadPatternItems(QComboBox* popUp);
void LoadLineStyleItems(QComboBox* popUp);
// Selects the item of the tag; none when no item has it.
void SelectItemWithTag(QComboBox* popUp, int32_t tag);
// Checks the cell of the tag in a matrix of cells; none when no cell has it
// (a mixed selection).
void SelectCellWithTag(QButtonGroup* cells, int tag);

// The pane of the rectangle, oval, line, polygon, arc and curve tools; the
// multigon and circular-arc panes are the same pane with the sides field in
// place of the draw methods, and with only style, width and level.
class DetailTool1InspectorController : public PaneBase {
public:
    DetailTool1InspectorController() : DetailTool1InspectorController("DetailTool1Inspector", kWithDrawMethods) {}
    bool isToolPane() const override { return true; }
    void updateToolProperties() override;

    QComboBox* drawMethodPopUpButton;
    QComboBox* patternPopUpButton;
    QComboBox* lineStylePopUpButton;
    QSpinBox* lineWidthStepper;
    QLineEdit* lineWidthText;
    QButtonGroup* editLevelButtons;
    QCheckBox* displayDimsButton;

    void changeDrawMethodPopUpButton();
    void changePatternPopUpButton();
    void changeLineStylePopUpButton();
    void changeLineWidthStepper();
    void changeEditLevelButtons(int tag);
    void changeDisplayDimsButton();

    // The method last chosen for each tool, for the whole run.
    int32_t rectangleDrawMethod = 0;
    int32_t ovalDrawMethod = 4;
    int32_t lineDrawMethod = 8;
    int32_t polygonDrawMethod = 10;
    int32_t arcDrawMethod = 12;
    int32_t splineDrawMethod = 14;

protected:
    enum Kind : uint8_t { kWithDrawMethods, kWithSides, kStyleOnly };
    DetailTool1InspectorController(const char* interfaceName, Kind kind);
    void acceptValue(Field& f, float value) override;
    QLineEdit* multigonSidesText = nullptr;
    QSpinBox* multigonSidesStepper = nullptr;

private:
    void loadDrawMethodItemsAndSelect();
    Kind kind_;
    int32_t* rememberedMethod();
    bool filling_ = false;
};

class DetailTool2InspectorController : public DetailTool1InspectorController {
public:
    DetailTool2InspectorController() : DetailTool1InspectorController("DetailTool2Inspector", kWithSides) {}
    using DetailTool1InspectorController::multigonSidesStepper;
    using DetailTool1InspectorController::multigonSidesText;
};

class DetailTool3InspectorController : public DetailTool1InspectorController {
public:
    DetailTool3InspectorController() : DetailTool1InspectorController("DetailTool3Inspector", kStyleOnly) {}
};

class QPushButton;
struct Objex;

// The items the conversion pop-up offers for the selected 2D shapes of the
// current floor, in order: a command, or 0 for a separator.
std::vector<int32_t> ConversionItemsForSelection();

// The 2D shape pane: the look of the selected shapes and their conversion
// into other kinds of object.
class DetailObjectInspectorController : public PaneBase {
public:
    DetailObjectInspectorController();
    void updatePropertiesForObject(Objex* object, bool initialize) override;

    QComboBox* patternPopUpButton;
    QComboBox* lineStylePopUpButton;
    QSpinBox* lineWidthStepper;
    QLineEdit* lineWidthText;
    QButtonGroup* editLevelButtons;
    QCheckBox* displayDimsButton;
    QComboBox* conversionPopUpButton;
    QPushButton* adjustCurveButton;
    QPushButton* straightenCurveButton;

    void patternPopUpButtonChanged();
    void lineStylePopUpButtonChanged();
    void lineWidthStepperChanged();
    void editLevelButtonsChanged(int tag);
    void displayDimsButtonChanged();
    void conversionPopUpButtonChanged();
    void populateConversionPopUpButton();

protected:
    void acceptValue(Field& f, float value) override;

private:
    void setLineWidth(float shapeWidth, int16_t shown);
    bool filling_ = false;
    int shownWidth_ = 0;
};
