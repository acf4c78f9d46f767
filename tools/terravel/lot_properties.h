#pragma once
// The plot properties: the plot's width and depth (whole feet, or metres in
// a metric design) within a limit, the grid's patch size within a range that
// grows with the plot, the generation quality and whether every edit
// regenerates. Typed values are not refused: they are corrected in the field.

#include <cstdint>

// The last state of the sheet's "scale contours" check box, for its next
// opening in this run.
extern uint8_t gScaleTopoWithLotChange;

// The largest plot side: 1000 or 2650 feet, 305 or 800 metres.
int32_t LotSizeLimit(bool imperial, bool capped);
// A typed side: 0 or less becomes 1, above the limit the limit.
int32_t ClampLotSide(int32_t typed, int32_t limit);
// The smallest patch size (inches) for the plot's larger side in feet.
float MinimumPatchSize(float largerSideFeet, bool imperial);
float MaximumPatchSize(bool imperial);
// The typed patch size (inches) within the range of a plot of width x depth
// (feet, or metres when metric).
float ClampPatchSize(float typedInches, int32_t width, int32_t depth, bool imperial);

#ifdef DOMISTO_TOOL_FRAME
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSlider;

class LotPropertiesController : public QDialog {
public:
    // Runs the sheet on the parent; nothing without one. The sheet ends
    // itself (dismissSheet) and is released then.
    static LotPropertiesController* newLotPropertiesSheetForParent(QWidget* parent);

    void initializeControlStates();
    void updateLotSize();
    void updatePatchSizeForLotWidthDepth(float width, float depth);
    void generationQualitySliderChanged();
    // Tag 1 is OK.
    void dismissSheet(int tag);

    QLineEdit* widthText() const { return widthText_; }
    QLineEdit* depthText() const { return depthText_; }
    QLineEdit* resolutionText() const { return resolutionText_; }
    QLabel* widthUnitsLabel() const { return widthUnitsLabel_; }
    QLabel* depthUnitsLabel() const { return depthUnitsLabel_; }
    QSlider* generationQualitySlider() const { return generationQualitySlider_; }
    QLabel* generationQualityLabel() const { return generationQualityLabel_; }
    QCheckBox* scaleContoursButton() const { return scaleContoursButton_; }
    QCheckBox* generateWhenNeededButton() const { return generateWhenNeededButton_; }

private:
    explicit LotPropertiesController(QWidget* parent);
    void apply();

    QLineEdit* widthText_;
    QLineEdit* depthText_;
    QLineEdit* resolutionText_;
    QLabel* widthUnitsLabel_;
    QLabel* depthUnitsLabel_;
    QSlider* generationQualitySlider_;
    QLabel* generationQualityLabel_;
    QCheckBox* scaleContoursButton_;
    QCheckBox* generateWhenNeededButton_;
};
#endif
