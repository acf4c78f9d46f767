#pragma once
// The cabinet tool's main window: the 3D view fills it (the 3D-centred tool
// window) and a box beside it holds the fifteen dimension controls, each a
// text field in the document's units, a stepper in inches and a label whose
// tooltip names the measure. Every change stores the clamped value, resizes
// the unit, refreshes the controls and marks the document edited.

#include <QString>

class QDVWindowController;
class QDoubleSpinBox;
class QLineEdit;
class QWidget;

inline constexpr const char* QDVIncrementAmountKey = "IncrementAmount";

// The tool's preference defaults over the host's: no undo, the steppers'
// increment (30 mm in inches in a metric locale, else 1 inch), and the
// imperial system whatever the locale.
void KistraRegisterPreferenceDefaults();

// Lays the window out round the 3D view and adds the dimension box.
void SetUpCabinetWindow(QDVWindowController& controller);

// The box and its controls once the window is set up (null before).
QWidget* CabinetDimensionBox();
QLineEdit* CabinetDimensionText(int field);
QDoubleSpinBox* CabinetDimensionStepper(int field);

// Each measure in its field and stepper, enabled by the unit's kind; without
// a cabinet every control is disabled and keeps its value.
void UpdateCabinetDimensionControls();
// "IncrementAmount" as the step of every stepper.
void UpdateSteppersIncrementValues();

// The end of a typed field and a stepper's click.
void CabinetDimensionTextDidEndEditing(int field);
void CabinetDimensionStepperChanged(int field);

// The main document marked changed (the cabinet's edits and its named undo).
void MarkCabinetDocumentEdited();
// After any change of the cabinet: the controls, then the 3D view drawn again.
void CabinetChanged();

// The 3D view back to the cabinet's first camera, drawn again.
void ResetCabinet3DView();

// The window's title: "Kistra" (DocumentDisplayName).
class QDVDocument;
QString KistraDocumentDisplayName(const QDVDocument& document);
