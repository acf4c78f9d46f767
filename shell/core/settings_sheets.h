#pragma once
// The sheets that change the current document's settings rather than its
// objects: working elevation, plan scale, a floor's ceiling height, units and
// readouts, the trace image's scale, plan zoom, grid, the 3D eye height and
// fly altitude, dimension style and font, planting age, plant growth
// projection and true north. Each follows SheetController's pattern.

#include "engine/model/replaceable.h"
#include "shell/core/sheet_controller.h"

#include <QFont>
#include <QWidget>

#include <memory>
#include <string>

class QComboBox;
class QSlider;
class ReadoutFormatControls;
struct Layer;

// The drawing ratio of a plan scale code (8-11) in the measurement system;
// a code outside 8-11, as a damaged file may hold, counts as 1 : 36.
float PlanScaleRatio(int16_t code, int16_t unitSystem);
// The factor between the stored zooms and the zoom the user sees: 36 / ratio.
float PlanZoomFactor(int16_t code, int16_t unitSystem);

// The limits of the zoom typed in the zoom sheet in the top view: in the
// host the least zoom of the engine and 3; a tool with a small workspace
// varies them (shell/core/slots.h).
struct ZoomLimits {
    float minimum;
    float maximum;
};
ZoomLimits HostTopViewZoomLimits();
extern Replaceable<ZoomLimits()> TopViewZoomLimits;

// The undo name of a changed trace image scale: "Resize Floor Plan Trace
// Image" in the host.
const char* HostTraceImageResizeUndoName();
extern Replaceable<const char*()> TraceImageResizeUndoName;

// What follows new measurement options besides the redraw: the host shows
// the snap palette's offset and the inspector in the new units.
void HostMeasurementOptionsChanged();
extern Replaceable<void()> MeasurementOptionsChanged;

class WorkingElevationController : public SheetController {
public:
    explicit WorkingElevationController(QWidget* parent);
    static WorkingElevationController* newWorkingElevationSheetForParent(QWidget* parent);
    QLineEdit* elevationText() const { return elevation_; }

protected:
    void initializeControlStates() override;
    bool takeTypedValues() override;
    void applySheet(DocState* settings) override;
    bool needsLayers() const override { return false; }

private:
    float typed_ = 0.0f;
    QLineEdit* elevation_;
};

class PlanScaleController : public SheetController {
public:
    explicit PlanScaleController(QWidget* parent);
    static PlanScaleController* newPlanScaleSheetForParent(QWidget* parent);
    // Cells tagged with the scale codes 8-11.
    QButtonGroup* scaleMatrix() const { return matrix_; }

protected:
    void initializeControlStates() override;
    void applySheet(DocState* settings) override;
    bool needsLayers() const override { return false; }

private:
    QButtonGroup* matrix_;
};

class PlanZoomController : public SheetController {
public:
    explicit PlanZoomController(QWidget* parent);
    static PlanZoomController* newPlanZoomSheetForParent(QWidget* parent);
    QLineEdit* zoomScaleText() const { return zoom_; }

protected:
    void initializeControlStates() override;
    bool takeTypedValues() override;
    void applySheet(DocState* settings) override;
    bool needsLayers() const override { return false; }

private:
    float typed_ = 0.0f;
    QLineEdit* zoom_;
};

// Keeps its floor by name: the floor is looked up again on OK.
class CeilingHeightController : public SheetController {
public:
    CeilingHeightController(QWidget* parent, Layer* layer);
    static CeilingHeightController* newCeilingHeightSheetForParentTargetLayer(QWidget* parent, Layer* layer);
    QLineEdit* heightText() const { return height_; }

protected:
    void initializeControlStates() override;
    bool takeTypedValues() override;
    void applySheet(DocState* settings) override;

private:
    float typed_ = 0.0f;
    std::string layerName_;
    QLineEdit* height_;
    QString shownText_;
};

class MeasurementUnitsController : public SheetController {
public:
    explicit MeasurementUnitsController(QWidget* parent);
    ~MeasurementUnitsController() override;
    static MeasurementUnitsController* newMeasurementUnitsSheetForParent(QWidget* parent);
    ReadoutFormatControls& controls() const { return *controls_; }
    void defaultsButtonChanged();

protected:
    void initializeControlStates() override;
    void applySheet(DocState* settings) override;
    bool needsLayers() const override { return false; }

private:
    std::unique_ptr<ReadoutFormatControls> controls_;
};

class TraceImageScaleController : public SheetController {
public:
    explicit TraceImageScaleController(QWidget* parent);
    static TraceImageScaleController* newTraceImageScaleSheetForParent(QWidget* parent);
    QLineEdit* horScaleText() const { return hor_; }
    QLineEdit* verScaleText() const { return ver_; }
    void defaultsButtonChanged();

protected:
    void initializeControlStates() override;
    bool takeTypedValues() override;
    void applySheet(DocState* settings) override;
    bool needsLayers() const override { return false; }

private:
    float typedH_ = 0.0f;
    float typedV_ = 0.0f;
    QLineEdit* hor_;
    QLineEdit* ver_;
};

// The preview of a grid style: lines (1) or dots (2) in the grid's colour.
class GridStyleView : public QWidget {
public:
    explicit GridStyleView(QWidget* parent);
    void setGridStyle(int style);
    int gridStyle() const { return gridStyle_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int gridStyle_ = 1;
};

class GridPropertiesController : public SheetController {
public:
    explicit GridPropertiesController(QWidget* parent);
    static GridPropertiesController* newGridPropertiesSheetForParent(QWidget* parent);
    GridStyleView* gridStyleView() const { return view_; }
    QComboBox* gridStylePopUpButton() const { return style_; }
    QLineEdit* gridHorSpacingText() const { return fields_[0]; }
    QLineEdit* gridVerSpacingText() const { return fields_[1]; }
    QLineEdit* snapHorSpacingText() const { return fields_[2]; }
    QLineEdit* snapVerSpacingText() const { return fields_[3]; }
    // Clamps an edited spacing and shows it again.
    void controlTextDidEndEditing(QLineEdit* field);
    void gridStylePopUpButtonChanged();

protected:
    void initializeControlStates() override;
    bool takeTypedValues() override;
    void applySheet(DocState* settings) override;
    bool needsLayers() const override { return false; }

private:
    float typed_[4] = {};
    std::optional<float> clampedSpacing(QLineEdit* field) const;
    GridStyleView* view_;
    QComboBox* style_;
    QLineEdit* fields_[4];
};

// The 3D view's walk-through eye height and fly-around altitude; both bring
// the 3D view to the front when they close.
class CameraHeightSheet : public SheetController {
public:
    QLineEdit* heightText() const { return field_; }

protected:
    CameraHeightSheet(QWidget* parent, bool fly);
    void initializeControlStates() override;
    bool takeTypedValues() override;
    void applySheet(DocState* settings) override;
    bool needsLayers() const override { return false; }
    void done(int result) override;

private:
    float typed_ = 0.0f;
    bool fly_;
    QLineEdit* field_;
};

class WalkElevationController : public CameraHeightSheet {
public:
    explicit WalkElevationController(QWidget* parent) : CameraHeightSheet(parent, false) {}
    static WalkElevationController* newWalkElevationSheetForParent(QWidget* parent);
};

class FlyAltitudeController : public CameraHeightSheet {
public:
    explicit FlyAltitudeController(QWidget* parent) : CameraHeightSheet(parent, true) {}
    static FlyAltitudeController* newFlyAltitudeSheetForParent(QWidget* parent);
};

class DimensionPropertiesController : public SheetController {
public:
    explicit DimensionPropertiesController(QWidget* parent);
    static DimensionPropertiesController* newDimensionPropertiesSheetForParent(QWidget* parent);
    // Items tagged 8-14, each with its arrow image.
    QComboBox* dimStylePopUpButton() const { return style_; }
    const QFont& selectedFont() const { return font_; }
    void setSelectedFont(const QFont& font) { font_ = font; fontChosen_ = true; }
    void fontButtonChanged();

protected:
    void initializeControlStates() override;
    void applySheet(DocState* settings) override;
    bool needsLayers() const override { return false; }

private:
    QComboBox* style_;
    QFont font_;
    bool fontChosen_ = false;
};

// The image of a dimension arrow style "DimStyle1" … "DimStyle7" (1-7);
// null for another number.
QPixmap DimStyleImage(int number);

class PlantingAgeController : public SheetController {
public:
    explicit PlantingAgeController(QWidget* parent);
    static PlantingAgeController* newPlantingAgeSheetForParent(QWidget* parent);
    QLineEdit* plantAgeText() const { return age_; }

protected:
    void initializeControlStates() override;
    bool takeTypedValues() override;
    void applySheet(DocState* settings) override;

private:
    int32_t typed_ = 0;
    QLineEdit* age_;
};

class PlantGrowthProjController : public SheetController {
public:
    explicit PlantGrowthProjController(QWidget* parent);
    static PlantGrowthProjController* newPlantGrowthProjSheetForParent(QWidget* parent);
    QLineEdit* maxAgeText() const { return age_; }

protected:
    void initializeControlStates() override;
    bool takeTypedValues() override;
    void applySheet(DocState* settings) override;
    bool needsLayers() const override { return false; }

private:
    int32_t typed_ = 0;
    QLineEdit* age_;
};

class CompassController : public SheetController {
public:
    explicit CompassController(QWidget* parent);
    static CompassController* newCompassSheetForParent(QWidget* parent);
    QSlider* angleSlider() const { return slider_; }
    QLineEdit* angleText() const { return angle_; }
    void angleSliderChanged();

protected:
    void initializeControlStates() override;
    bool takeTypedValues() override;
    void applySheet(DocState* settings) override;
    bool needsLayers() const override { return false; }

private:
    float typed_ = 0.0f;
    QSlider* slider_;
    QLineEdit* angle_;
};
