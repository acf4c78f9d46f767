#pragma once
// The readout pop-ups that the measurement units sheet and the preferences
// window share: units (tag 3 imperial, 4 metric), angle decimals, the
// precision or metric readout, feet-inches or inches, and the fractions
// matrix, over working copies of the three formats that only
// saveIntermediateValues changes. The controls are the outlets of the
// owner's interface file.

#include <QObject>

#include <cstdint>
#include <memory>

class QButtonGroup;
class QComboBox;
class QLabel;
class QWidget;

class ReadoutFormatControls {
public:
    // The matrix's cells carry their tags in the file (0 fractions, 1 decimals).
    ReadoutFormatControls(QWidget* owner, QComboBox* units, QComboBox* field1, QComboBox* field2, QComboBox* field3,
                          QLabel* field2Label, QLabel* field3Label, QButtonGroup* matrix);
    // The controls of an interface file that holds them under their outlet
    // names (both owners' files do).
    template <class Nib>
    static std::unique_ptr<ReadoutFormatControls> fromInterface(QWidget* owner, const Nib& nib)
    {
        return std::make_unique<ReadoutFormatControls>(owner, nib.unitsPopUpButton, nib.field1PopUpButton,
                                                       nib.field2PopUpButton, nib.field3PopUpButton, nib.field2Label,
                                                       nib.field3Label, nib.readoutFormatMatrix);
    }

    // Loads the working copies and the controls.
    void load(int16_t units, int16_t angleFormat, int16_t imperialFormat, int16_t metricFormat);
    void loadField1ItemsAndSelect();
    void loadField2ItemsAndSelect();
    void loadField3ItemsAndSelect();
    void setFieldVisibility();
    void saveIntermediateValues();
    // The units chosen (3 or 4).
    int16_t units() const;
    // Angle 2; imperial 112 with fractions, or metres.
    void restoreDefaults();

    int16_t angleFormat = 2;
    int16_t imperialFormat = 112;
    int16_t metricFormat = 1;

    QComboBox* unitsPopUpButton;
    QComboBox* field1PopUpButton;
    QComboBox* field2PopUpButton;
    QComboBox* field3PopUpButton;
    QLabel* field2Label;
    QLabel* field3Label;
    QButtonGroup* readoutFormatMatrix;  // tag 0 fractions, tag 1 decimals
};

// The imperial precision bit of a precision pop-up tag, and back.
int16_t ImperialPrecisionBit(int tag);
int ImperialPrecisionTag(int16_t format);
