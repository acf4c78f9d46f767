#pragma once
// The grill builder sheet: how many horizontal and vertical bars to put into
// the selected casings, whether each family is angled, and how thick the bars
// are. Every opening starts from the defaults (both families on, four bars
// each, a bar of 1 inch, or 3 cm in a metric design). OK builds the bars as
// one "Grill Builder" step; with both counts 0 nothing is built or recorded.
// Counts are held to 0..50 and the thickness to at most 60 inches (a negative
// one becomes 1 inch) without a message; a thickness that is no finite
// length is refused under its field and the sheet stays up.

#include "shell/core/sheet_controller.h"

class QCheckBox;

class GrillBuilderController : public SheetController {
public:
    explicit GrillBuilderController(QWidget* parent);
    // Nothing without a parent window.
    static GrillBuilderController* newGrillBuilderSheetForParent(QWidget* parent);

    QCheckBox* includeHorzGrillsButton() const { return includeHorz_; }
    QCheckBox* angledHorzGrillsButton() const { return angledHorz_; }
    QCheckBox* includeVertGrillsButton() const { return includeVert_; }
    QCheckBox* angledVertGrillsButton() const { return angledVert_; }
    QLineEdit* horzGrillCountText() const { return horzCount_; }
    QLineEdit* vertGrillCountText() const { return vertCount_; }
    QLineEdit* grillThicknessText() const { return thickness_; }

    // The counts and thickness the typed values give.
    static int32_t ClampedGrillCount(int32_t typed);
    static float ClampedGrillThickness(float inches);

protected:
    void initializeControlStates() override;
    bool takeTypedValues() override;
    void applySheet(DocState* settings) override;

private:
    void includeGrillsButtonChanged(QCheckBox* box);

    QCheckBox* includeHorz_;
    QCheckBox* angledHorz_;
    QCheckBox* includeVert_;
    QCheckBox* angledVert_;
    QLineEdit* horzCount_;
    QLineEdit* vertCount_;
    QLineEdit* thickness_;
    float typedThickness_ = 0.0f;
};
