#pragma once
// The ceiling builder sheet: floors, ceilings and soffits along the one
// selected wall of the current layer. Its values are the builder's globals,
// so they are kept from one use to the next. Laid out by the Designer file
// of its name in resources/.

#include "shell/core/sheet_controller.h"

class QCheckBox;

class CeilingBuilderController : public SheetController {
public:
    explicit CeilingBuilderController(QWidget* parent);
    // Nothing without a parent or without exactly one selected wall.
    static CeilingBuilderController* newCeilingBuilderSheetForParent(QWidget* parent);

    QCheckBox* buildSoffitsButton() const { return buildSoffits_; }
    QCheckBox* buildFloorsButton() const { return buildFloors_; }
    QCheckBox* buildCeilingsButton() const { return buildCeilings_; }
    QCheckBox* joinSoffitsButton() const { return joinSoffits_; }
    QLineEdit* soffitThicknessText() const { return soffitThickness_; }
    QLineEdit* soffitElevationText() const { return soffitElevation_; }
    QLineEdit* soffitExtensionText() const { return soffitExtension_; }
    QLineEdit* floorThicknessText() const { return floorThickness_; }
    QLineEdit* floorElevationText() const { return floorElevation_; }
    QLineEdit* floorExtensionText() const { return floorExtension_; }
    QLineEdit* ceilingThicknessText() const { return ceilingThickness_; }
    QLineEdit* ceilingElevationText() const { return ceilingElevation_; }
    QLineEdit* ceilingExtensionText() const { return ceilingExtension_; }

protected:
    void initializeControlStates() override;
    bool takeTypedValues() override;
    void applySheet(DocState* settings) override;

private:
    void groupChanged(QCheckBox* box);

    QCheckBox* buildSoffits_;
    QCheckBox* joinSoffits_;
    QCheckBox* buildFloors_;
    QCheckBox* buildCeilings_;
    QLineEdit* soffitThickness_;
    QLineEdit* soffitElevation_;
    QLineEdit* soffitExtension_;
    QLineEdit* floorThickness_;
    QLineEdit* floorElevation_;
    QLineEdit* floorExtension_;
    QLineEdit* ceilingThickness_;
    QLineEdit* ceilingElevation_;
    QLineEdit* ceilingExtension_;
};
