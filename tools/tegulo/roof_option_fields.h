#pragma once
// The roof option controls that the wizard's pages, the generate-roof sheet
// and the preferences window share: the pitch with its angle, the soffit,
// the four panel flags and the wall height policy. Each set is made into a
// page of its owner, its controls named as the owner's outlets; confirmed
// values are corrected to the option limits and shown corrected.

#ifdef DOMISTO_TOOL_FRAME
#include "tools/tegulo/roof/roof_generation.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

// The pitch, its angle and the soffit (the wizard's design page).
class RoofDesignFields {
public:
    explicit RoofDesignFields(QWidget* page);

    // The pitch and angle from one pitch, the ": 12" or ": 10" label by the
    // current document's measurement system, the soffit flag and depth.
    void showOptions(const RWWizardOptions& options);
    // The fields parsed and corrected into the options.
    void readOptions(RWWizardOptions* options) const;

    void pitchConfirmed();
    void angleConfirmed();
    void soffitDepthConfirmed();
    void includeSoffitButtonChanged();

    QCheckBox* includeSoffitButton;
    QLineEdit* pitchRatioText;
    QLineEdit* pitchAngleText;
    QLabel* pitchRatioLabel;
    QLineEdit* soffitDepthText;
};

// The panel flags and the wall height policy (the wizard's generation page).
class RoofGenerationFields {
public:
    explicit RoofGenerationFields(QWidget* page);

    void showOptions(const RWWizardOptions& options);
    void readOptions(RWWizardOptions* options) const;

    void wallHeightConfirmed();
    void applyHeightPolicyButtonChanged();
    void heightPolicyPopUpButtonChanged();

    QCheckBox* trimPanelsButton;
    QCheckBox* removeExistingPanelsButton;
    QCheckBox* lockRoofPanelsButton;
    QCheckBox* flattenGablesButton;
    QCheckBox* applyHeightPolicyButton;
    QComboBox* heightPolicyPopUpButton;
    QLineEdit* wallHeightText;
};

// The options as the preferences hold them (gRWWizOpts is left alone).
RWWizardOptions RoofOptionsFromPreferences();

// The pitch label of the current document: ": 12" imperial, ": 10" otherwise.
QString PitchRatioLabelText();

// The pieces every roof option window is made of: a field or a check box
// named as its outlet, a length read or shown as the document's readout,
// a pitch read (corrected to its limits) and shown with its angle.
QLineEdit* NamedOptionField(QWidget* parent, const char* name);
QCheckBox* NamedOptionButton(QWidget* parent, const char* name, const char* title);
float OptionFieldLength(QLineEdit* edit);
void ShowOptionFieldLength(QLineEdit* edit, float inches);
float OptionFieldPitch(QLineEdit* edit);
void ShowOptionFieldPitch(QLineEdit* pitchEdit, QLineEdit* angleEdit, float pitch);
#endif
