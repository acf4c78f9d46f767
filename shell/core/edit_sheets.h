#pragma once
// The sheets that edit the selection or one object from typed values: move
// and rotate (the selection or the whole plan), the selection's elevation,
// smoothing with a curve tension, inserting and editing text, a photo view's
// picture, and an object's name. Each follows SheetController's pattern and
// is laid out by the Designer file of its own name in resources/ (the move
// and the rotate twins each share their outlets, not their file).
//
// Sheets aimed at one object keep its identifier, never a pointer: a palette
// or a tool's result may delete it while the sheet is up, and OK then changes
// nothing.

#include "engine/model/replaceable.h"
#include "shell/core/sheet_controller.h"

#include <QFont>

#include <cstdint>

class QButtonGroup;
class QCheckBox;
class QDial;
class QLabel;
class QSpinBox;
class QTextEdit;
struct Objex;

// The value last typed in the elevation sheet (inches), whether its float
// above terrain box was on, and the tension the smoothing sheet remembers.
extern float gDLOGElevation;
extern uint8_t gDLOGTopoFloat;
extern int16_t gTension;

// Runs after the move, rotate and smoothing sheets changed the selection,
// before the redraw: a tool refits what follows its design. The host's
// does nothing.
void HostSheetEditDone();
extern Replaceable<void()> SheetEditDone;

// ---- move and rotate ----
class MoveSheet : public SheetController {
public:
    QLineEdit* horizDistText() const { return horiz_; }
    QLineEdit* vertDistText() const { return vert_; }
    QLabel* horizDistLabel() const { return horizLabel_; }
    QLabel* vertDistLabel() const { return vertLabel_; }
    QButtonGroup* coordinateSysMatrix() const { return matrix_; }
    // 0 Cartesian (X and Y lengths), 1 polar (angle and distance).
    void coordinateSysMatrixChanged(int tag);

protected:
    MoveSheet(QWidget* parent, const char* nib, bool wholePlan);
    // Both move sheets' Designer files hold the same outlets.
    template <class Nib>
    void loadOutlets(Nib& nib);
    void initializeControlStates() override;
    bool takeTypedValues() override;
    void applySheet(DocState* settings) override;

private:
    float typedH_ = 0.0f;
    float typedV_ = 0.0f;
    bool wholePlan_;
    QLineEdit* horiz_ = nullptr;
    QLineEdit* vert_ = nullptr;
    QLabel* horizLabel_ = nullptr;
    QLabel* vertLabel_ = nullptr;
    QButtonGroup* matrix_ = nullptr;
};

class MoveObjectsController : public MoveSheet {
public:
    explicit MoveObjectsController(QWidget* parent);
    static MoveObjectsController* newMoveObjectsPanelForParent(QWidget* parent);
};

class MovePlanController : public MoveSheet {
public:
    explicit MovePlanController(QWidget* parent);
    static MovePlanController* newMovePlanPanelForParent(QWidget* parent);
};

class RotateSheet : public SheetController {
public:
    QLineEdit* angleText() const { return angle_; }
    QButtonGroup* angleUnitSysMatrix() const { return matrix_; }
    // 0 degrees, 1 radians: the typed angle is converted to the new unit.
    void angleUnitSysMatrixChanged(int tag);

protected:
    RotateSheet(QWidget* parent, const char* nib, bool wholePlan);
    // Both rotate sheets' Designer files hold the same outlets.
    template <class Nib>
    void loadOutlets(Nib& nib);
    void initializeControlStates() override;
    bool takeTypedValues() override;
    void applySheet(DocState* settings) override;

private:
    float typed_ = 0.0f;
    bool wholePlan_;
    QLineEdit* angle_ = nullptr;
    QButtonGroup* matrix_ = nullptr;
    int unitTag_ = 0;
    // The angle of the last conversion, unrounded, while the field still
    // shows what the conversion wrote.
    float convertedAngle_ = 0.0f;
    QString convertedText_;
};

class RotateObjectsController : public RotateSheet {
public:
    explicit RotateObjectsController(QWidget* parent);
    static RotateObjectsController* newRotateObjectsPanelForParent(QWidget* parent);
};

class RotatePlanController : public RotateSheet {
public:
    explicit RotatePlanController(QWidget* parent);
    static RotatePlanController* newRotatePlanPanelForParent(QWidget* parent);
};

// What the rotate sheets apply on OK: the selection (with the inspector
// refreshed) or the whole plan turned by the angle about the centre of the
// selection, the plan origin when nothing is selected; one undo step. An
// angle of 0 does nothing.
void RotateSelectionOrPlan(bool wholePlan, float radians);

// ---- elevation and smoothing ----
class ObjectElevationController : public SheetController {
public:
    explicit ObjectElevationController(QWidget* parent);
    static ObjectElevationController* newObjectElevationSheetForParent(QWidget* parent);
    QCheckBox* floatAboveTopoButton() const { return floatButton_; }
    QLineEdit* elevationText() const { return elevation_; }
    void floatAboveTopoButtonChanged();

protected:
    void initializeControlStates() override;
    bool takeTypedValues() override;
    void applySheet(DocState* settings) override;

private:
    float typed_ = 0.0f;
    QCheckBox* floatButton_;
    QLineEdit* elevation_;
};

class CurveTensionController : public SheetController {
public:
    explicit CurveTensionController(QWidget* parent);
    static CurveTensionController* newCurveTensionSheetForParent(QWidget* parent);
    QSpinBox* tensionStepper() const { return stepper_; }
    QLineEdit* tensionText() const { return tension_; }
    void tensionStepperChanged();

protected:
    void initializeControlStates() override;
    bool takeTypedValues() override;
    void applySheet(DocState* settings) override;

private:
    int32_t typed_ = 0;
    QSpinBox* stepper_;
    QLineEdit* tension_;
};

// ---- text ----
// The dial's value s (0-359) and the text angle t (degrees, counter-clockwise
// from the plan's x axis): t = 90 - s up to 90, else 450 - s; and back.
int MapControlAngleToTextAngle(int control);
int MapTextAngleToControlAngle(int angle);

// Whether the text sheet opened on a text switches its controls: the host's
// enables the alignment for a text box and the angle for a free text; a tool
// program leaves them as the interface has them (shell/core/slots.h).
bool HostTextSheetSetsEnabling();
extern Replaceable<bool()> TextSheetSetsEnabling;

class TextEntryController : public SheetController {
public:
    TextEntryController(QWidget* parent, Objex* target);
    // Inserting a text at the last release point.
    static TextEntryController* newTextEntrySheetForParent(QWidget* parent);
    // Editing a text object; nothing without one.
    static TextEntryController* newTextEntrySheetForParentObject(QWidget* parent, Objex* object);

    QButtonGroup* alignmentButtons() const { return alignment_; }
    QDial* angleSlider() const { return slider_; }
    QLineEdit* angleText() const { return angle_; }
    QTextEdit* textView() const { return textView_; }
    const QFont& selectedFont() const { return font_; }
    void setSelectedFont(const QFont& font);

    int mapControlAngleToTextAngle() const;
    void setAngleSliderUsingTextAngle(int angle);
    void controlTextDidEndEditing();
    void alignmentButtonsChanged();
    void angleSliderChanged();
    // The font dialog on the selected font; its choice becomes the text's.
    void fontButtonChanged();

protected:
    void initializeControlStates() override;
    bool takeTypedValues() override;
    void applySheet(DocState* settings) override;

private:
    int typedAngle_ = 0;
    Objex* target() const;
    void showTarget(Objex* object, bool setEnabling);
    void selectCurrentFont(Objex* object);
    void editText(DocState* settings, Objex* object, int angle, int alignment);
    void insertText(DocState* settings, int angle, int alignment);

    uint32_t targetID_ = 0;
    QButtonGroup* alignment_;
    QDial* slider_;
    QLineEdit* angle_;
    QTextEdit* textView_;
    QFont font_;
};

// ---- photo view and name ----
class PhotoViewInfoController : public SheetController {
public:
    PhotoViewInfoController(QWidget* parent, Objex* target);
    static PhotoViewInfoController* newPhotoViewInfoSheetForParentObject(QWidget* parent, Objex* object);
    QLabel* previewImageView() const { return preview_; }
    QTextEdit* pathTextView() const { return path_; }
    QLineEdit* imageWidthText() const { return width_; }
    QLineEdit* imageHeightText() const { return height_; }

protected:
    void initializeControlStates() override;
    void applySheet(DocState*) override {}

private:
    uint32_t targetID_;
    QLabel* preview_;
    QTextEdit* path_;
    QLineEdit* width_;
    QLineEdit* height_;
};

class ObjectNameController : public SheetController {
public:
    ObjectNameController(QWidget* parent, Objex* target);
    static ObjectNameController* newObjectNameSheetForParentObject(QWidget* parent, Objex* object);
    QLineEdit* objectNameText() const { return name_; }

protected:
    void initializeControlStates() override;
    void applySheet(DocState* settings) override;

private:
    uint32_t targetID_;
    QLineEdit* name_;
};

// The plan view's text tool and double click open the text sheet.
void InstallSheetSeams();
