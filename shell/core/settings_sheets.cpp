/*
 * Runs the small sheets that edit one document's settings, from working elevation and plan scale
 * to plant ages and true north. Each controller loads its interface in the constructor, fills the
 * controls in initializeControlStates, and writes the result in applySheet. Sheets with typed
 * fields parse them in takeTypedValues, which keeps the numbers in members and returns false for a
 * text it refuses; applySheet uses those members, so the parsing has to come first. Lengths are
 * handled in inches, whatever units the fields show.
 */
#include "shell/core/settings_sheets.h"

#include "engine/construct3d/scene_build.h"
#include "engine/model/dispatch.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/render_flags.h"
#include "engine/model/selection_summary.h"
#include "engine/model/shell_services.h"
#include "engine/model/units.h"
#include "engine/model/view_state.h"
#include "engine/model/whole_numbers.h"
#include "engine/render/rt_frame.h"
#include "engine/render/rt_site.h"
#include "engine/plan/view_conversions.h"
#include "shell/core/app_controller.h"
#include "shell/core/document_view.h"
#include "shell/core/event_handler.h"
#include "shell/core/live_view_controller.h"
#include "shell/core/readout_format_controls.h"
#include "shell/core/tool_palettes.h"
#include "shell/core/window_controller.h"
#include "ui_CeilingHeightSheet.h"
#include "ui_CompassSheet.h"
#include "ui_DimensionPropertiesSheet.h"
#include "ui_FlyAltitudeSheet.h"
#include "ui_GridPropertiesSheet.h"
#include "ui_MeasurementUnitsSheet.h"
#include "ui_PlanScaleSheet.h"
#include "ui_PlanZoomSheet.h"
#include "ui_PlantGrowthProjSheet.h"
#include "ui_PlantingAgeSheet.h"
#include "ui_TraceImageScaleSheet.h"
#include "ui_WalkElevationSheet.h"
#include "ui_WorkingElevationSheet.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int16_t kMetric = 4;
constexpr float kMaxZoom = 3.0f;

// Working elevations and typed spacings beyond a hundred feet are no plan's.
constexpr double kElevationLimit = 1200.0;
// Lengths a sheet limits only after reading: 83,333 feet either way.
constexpr double kAnyLength = 1e6;

QDVWindowController* MainController()
{
    AppController* app = AppController::sharedAppController();
    // Null while there is no application controller, so callers have to check the result.
    return app ? app->mainWindowController() : nullptr;
}

// The plan view afresh at the new zoom: no view offsets, its frame from the
// plan's paper, and the plan origin in the middle.
void RecentrePlanView()
{
    // These view globals are reset even when there is no window to scroll.
    gGlobalXOffset = gGlobalYOffset = gGlobalZOffset = 0.0f;
    gSinXAngle = 1.0f;
    gCosYAngle = 1.0f;
    QDVWindowController* controller = MainController();
    if (!controller)
        return;
    // The frame is rebuilt before the visible rectangle is read, so the scroll works with the new
    // geometry. Callers store the new zoom before they come here.
    controller->resetDocumentViewFrame();
    QDVDocumentView* view = controller->docView();
    const QRectF visible = view->visibleRect();
    // The rectangle is centred on the origin: a visible area of 800 by 600 scrolls to the one
    // starting at (-400, -300).
    view->scrollRectToVisible(QRectF(-visible.width() / 2, -visible.height() / 2, visible.width(), visible.height()));
}

}  // namespace

float PlanScaleRatio(int16_t code, int16_t unitSystem)
{
    static constexpr float kImperial[4] = {96.0f, 48.0f, 36.0f, 24.0f};
    static constexpr float kMetricRatios[4] = {100.0f, 50.0f, 20.0f, 10.0f};
    // Codes index the tables from 8, so 9 gives 48 in imperial and 50 in metric. A code outside 8
    // to 11 gives 36, which makes PlanZoomFactor return 1.
    if (code < 8 || code > 11)
        return 36.0f;
    return (unitSystem == kMetric ? kMetricRatios : kImperial)[code - 8];
}

// Stored zooms are the user's zoom times this factor. At 1:24 it is 1.5, so 100 percent is stored
// as 1.5; at 1:48 it is 0.75.
float PlanZoomFactor(int16_t code, int16_t unitSystem) { return 36.0f / PlanScaleRatio(code, unitSystem); }

// ---- working elevation ----

WorkingElevationController::WorkingElevationController(QWidget* parent)
    : SheetController(parent, "WorkingElevationSheet")
{
    Ui::WorkingElevationSheet ui;
    loadInterface(ui);
    elevation_ = ui.elevationText;
}

WorkingElevationController* WorkingElevationController::newWorkingElevationSheetForParent(QWidget* parent)
{
    return BeginSheetForParent<WorkingElevationController>(parent);
}

void WorkingElevationController::initializeControlStates()
{
    const DocState* settings = CurrentDocState();
    LineEditField field(elevation_);
    SetFloatItem(&field, settings ? settings->workingElevation : 0.0f);
}

bool WorkingElevationController::takeTypedValues()
{
    // The range is in inches and allows negative elevations, down to a hundred feet below zero. A
    // refused text leaves 0 in typed_, which only the return value tells apart from a typed zero.
    const std::optional<double> value = TakeTypedValue(elevation_, TypedKind::kLength, -kElevationLimit, kElevationLimit);
    typed_ = static_cast<float>(value.value_or(0.0));
    return value.has_value();
}

void WorkingElevationController::applySheet(DocState* settings)
{
    settings->workingElevation = typed_;
    // The selection's elevation is refreshed only when the document has layers, and after the new
    // working elevation is stored in the settings passed along.
    if (gCurDocument->itsLayers)
        RefreshSelectionElevation(settings);
    Refresh();
    StoreSheetUndo(QT_TRANSLATE_NOOP("Sheets", "Working Elevation"));
}

// ---- plan scale ----

PlanScaleController::PlanScaleController(QWidget* parent)
    : SheetController(parent, "PlanScaleSheet")
{
    Ui::PlanScaleSheet ui;
    loadInterface(ui);
    // The cells run from the largest scale down, tagged with their codes.
    matrix_ = ui.scaleMatrix;
    TagButtonGroup(matrix_);
}

PlanScaleController* PlanScaleController::newPlanScaleSheetForParent(QWidget* parent)
{
    return BeginSheetForParent<PlanScaleController>(parent);
}

void PlanScaleController::initializeControlStates()
{
    const DocState* settings = CurrentDocState();
    if (!settings)
        return;
    if (settings->unitSystem == kMetric) {
        const char* const kMetricTitles[4] = {"1 : 10", "1 : 20", "1 : 50", "1 : 100"};
        // Titles are given by position in the group and not by id, so the order of the cells
        // matters: the first, 1 : 10, has to be the cell with code 11, whose metric ratio is 10.
        // Imperial documents keep the titles from the interface.
        const QList<QAbstractButton*> cells = matrix_->buttons();
        for (int i = 0; i < 4 && i < cells.size(); ++i)
            cells[i]->setText(QString::fromLatin1(kMetricTitles[i]));
    }
    if (QAbstractButton* cell = matrix_->button(settings->planScaleIndex))
        cell->setChecked(true);
}

void PlanScaleController::applySheet(DocState* settings)
{
    // checkedId is -1 when no cell is checked, which the range test below also turns away.
    // Choosing the current scale again changes nothing and stores no undo step.
    const int code = matrix_->checkedId();
    if (code < 8 || code > 11 || code == settings->planScaleIndex)
        return;
    // Old ratio over new ratio: going from 1:48 to 1:24 gives 2. The zoom factor also doubles,
    // from 0.75 to 1.5, so a stored zoom of 0.75 becomes 1.5 and still reads as 100 percent. The
    // old index has to be read before it is overwritten below.
    const float d = PlanScaleRatio(settings->planScaleIndex, settings->unitSystem) /
                    PlanScaleRatio(static_cast<int16_t>(code), settings->unitSystem);
    settings->planScaleIndex = static_cast<int16_t>(code);
    // The zoom the user sees stays the same.
    settings->printZoom *= d;
    // Both stored zooms are scaled, whichever view is showing, so the other view also keeps its
    // percentage when the user returns to it.
    settings->printScale *= d;
    settings->zoom *= d;
    RecentrePlanView();
    Refresh();
    StoreSheetUndo(QT_TRANSLATE_NOOP("Sheets", "Plan Scale"));
}

// ---- plan zoom ----

PlanZoomController::PlanZoomController(QWidget* parent) : SheetController(parent, "PlanZoomSheet")
{
    Ui::PlanZoomSheet ui;
    loadInterface(ui);
    zoom_ = ui.zoomScaleText;
}

PlanZoomController* PlanZoomController::newPlanZoomSheetForParent(QWidget* parent)
{
    return BeginSheetForParent<PlanZoomController>(parent);
}

void PlanZoomController::initializeControlStates()
{
    const DocState* settings = CurrentDocState();
    if (!settings)
        return;
    // The top view keeps its zoom in printZoom and the other views share printScale; applySheet
    // makes the same choice when it writes.
    const float stored = GetCurrentView() == kCurrentViewTop ? settings->printZoom : settings->printScale;
    const float k = PlanZoomFactor(settings->planScaleIndex, settings->unitSystem);
    // Dividing by the factor undoes the scale's share, and adding a half before truncating rounds
    // to a whole percent: 1.13 stored at 1:24 is 75.33 and shows as 75.
    zoom_->setText(QString::number(ClampToShort(std::trunc(stored / k * 100.0f + 0.5f))));
}

// In percent of the zoom the user sees; the plan shows the zoom held to its
// limits at once, so only a text that is no number is refused.
bool PlanZoomController::takeTypedValues()
{
    // The wide range lets any ordinary number through, since applySheet does the clamping.
    const std::optional<double> value = TakeTypedValue(zoom_, TypedKind::kNumber, -1e9, 1e9);
    typed_ = static_cast<float>(value.value_or(100.0));
    return value.has_value();
}

ZoomLimits HostTopViewZoomLimits() { return {GetMinZoom(), kMaxZoom}; }
// Callers go through this object and not the host function, so the limits can be swapped without
// touching applySheet. constinit has it set up at compile time, before any dynamic initialisation
// could call it.
constinit Replaceable<ZoomLimits()> TopViewZoomLimits(&HostTopViewZoomLimits);

const char* HostTraceImageResizeUndoName() { return QT_TRANSLATE_NOOP("Sheets", "Resize Floor Plan Trace Image"); }
constinit Replaceable<const char*()> TraceImageResizeUndoName(&HostTraceImageResizeUndoName);

void PlanZoomController::applySheet(DocState* settings)
{
    const float z = typed_ / 100.0f;
    const float k = PlanZoomFactor(settings->planScaleIndex, settings->unitSystem);
    if (GetCurrentView() == kCurrentViewTop) {
        // Here the limits hold the stored zoom, after the scale factor: 250 percent at 1:24 is 2.5
        // * 1.5 = 3.75, and a maximum of 3 brings it down to 3, which reads as 200 percent.
        const ZoomLimits limits = TopViewZoomLimits();
        settings->printZoom = std::clamp(z * k, limits.minimum, limits.maximum);
        settings->zoom = settings->printZoom;
    } else {
        // In the other views the limits hold the percentage itself, 5 to 300, and the scale factor
        // comes after. The stored value can therefore pass kMaxZoom: 250 percent at 1:24 is kept
        // as 3.75.
        settings->printScale = std::clamp(z, 0.05f, kMaxZoom) * k;
        settings->zoom = settings->printScale;
    }
    // The active zoom has to be stored by now, because the frame is rebuilt for it.
    RecentrePlanView();
    Refresh();
}

// ---- ceiling height ----

CeilingHeightController::CeilingHeightController(QWidget* parent, Layer* layer)
    : SheetController(parent, "CeilingHeightSheet"), layerName_(layer ? layer->name : "")
{
    Ui::CeilingHeightSheet ui;
    loadInterface(ui);
    height_ = ui.heightText;
    setClosesLater(true);
}

CeilingHeightController* CeilingHeightController::newCeilingHeightSheetForParentTargetLayer(QWidget* parent,
                                                                                           Layer* layer)
{
    // Without a layer no sheet is opened and the caller gets null.
    return layer ? BeginSheetForParent<CeilingHeightController>(parent, layer) : nullptr;
}

void CeilingHeightController::initializeControlStates()
{
    // The layer is found by name each time and no pointer to it is kept, so a layer deleted while
    // the sheet is open leaves nothing dangling. If it is not found, the field shows 96 inches,
    // which is 8 feet.
    const Layer* layer = GetLayerFromName(layerName_.c_str());
    LineEditField field(height_);
    SetFloatItem(&field, layer ? layer->height : 96.0f);
    // Taken from the field after formatting, so a later comparison tells whether the user changed
    // the text, not whether the rounded readout equals the exact height.
    shownText_ = height_->text();
}

// The height's limits come with their own alert once it reads as a length.
bool CeilingHeightController::takeTypedValues()
{
    // An untouched field is accepted without parsing and typed_ is not set, so applySheet has to
    // make the same text comparison before it uses the height.
    if (height_->text() == shownText_)
        return true;
    const std::optional<double> value = TakeTypedValue(height_, TypedKind::kLength, -kAnyLength, kAnyLength);
    typed_ = static_cast<float>(value.value_or(0.0));
    return value.has_value();
}

void CeilingHeightController::applySheet(DocState* settings)
{
    // Looked up again: the floor may be gone since the sheet opened.
    Layer* layer = layerName_.empty() ? nullptr : GetLayerFromName(layerName_.c_str());
    const float height = typed_;
    // The readout rounds: an untouched field is no new height.
    if (!layer || height == layer->height || height_->text() == shownText_)
        return;
    if (height < 12.0f || height > 1000.0f) {
        // The sheet is closed before the alert is put up, and the layer keeps its old height.
        closeSheet();
        SheetAlert(QT_TRANSLATE_NOOP("Sheets", "Invalid ceiling height entered."),
                   QT_TRANSLATE_NOOP("Sheets", "The ceiling height can be no less than 1' and no greater than 83'."));
        return;
    }
    // The height goes in first, since the viewing height, the rendered layers and the selection
    // controls are all brought up to date after it.
    layer->height = height;
    Win32EventHandler::sharedEventHandler()->updateViewingHeight();
    RenderAllLayers();
    ClearSelectionState40(settings, &settings->elevationSelectionState);
    UpdateSelectionState40Controls(&settings->elevationSelectionState);
    Refresh();
    static const struct {
        const char* layer;
        const char* undo;
    } kFloors[] = {{"First Floor", QT_TRANSLATE_NOOP("Sheets", "First Floor Ceiling Height")},
                   {"Second Floor", QT_TRANSLATE_NOOP("Sheets", "Second Floor Ceiling Height")},
                   {"Third Floor", QT_TRANSLATE_NOOP("Sheets", "Third Floor Ceiling Height")}};
    // The undo title is picked by an exact, case-sensitive match with the layer's name, so these
    // strings are keys and must not be translated or reworded; only the undo titles are marked for
    // translation.
    for (const auto& floor : kFloors) {
        if (std::strcmp(layer->name, floor.layer) == 0)
            StoreSheetUndo(floor.undo);
    }
}

// ---- measurement units ----

MeasurementUnitsController::MeasurementUnitsController(QWidget* parent)
    : SheetController(parent, "MeasurementUnitsSheet")
{
    Ui::MeasurementUnitsSheet ui;
    loadInterface(ui);
    controls_ = ReadoutFormatControls::fromInterface(this, ui);
    connect(ui.defaultsButton, &QPushButton::clicked, this, [this] { defaultsButtonChanged(); });
}

// Defined here, where ReadoutFormatControls is a complete type, as a std::unique_ptr to it needs
// when it is destroyed.
MeasurementUnitsController::~MeasurementUnitsController() = default;

MeasurementUnitsController* MeasurementUnitsController::newMeasurementUnitsSheetForParent(QWidget* parent)
{
    return BeginSheetForParent<MeasurementUnitsController>(parent);
}

void MeasurementUnitsController::initializeControlStates()
{
    if (const DocState* settings = CurrentDocState()) {
        controls_->load(settings->unitSystem, settings->angleReadoutFormat, settings->imperialReadoutFormat,
                        settings->metricReadoutFormat);
    }
}

// Only the controls and their working copies change; the document keeps its formats until
// applySheet runs.
void MeasurementUnitsController::defaultsButtonChanged() { controls_->restoreDefaults(); }

void MeasurementUnitsController::applySheet(DocState* settings)
{
    // Pop-ups other than the precision one do not save themselves when changed, so the controls
    // have to be read back before the working copies are used.
    controls_->saveIntermediateValues();
    settings->unitSystem = controls_->units();
    settings->angleReadoutFormat = controls_->angleFormat;
    // Only the format of the chosen units is written, so the document keeps its earlier format for
    // the other system.
    if (controls_->units() == 3)
        settings->imperialReadoutFormat = controls_->imperialFormat;
    else
        settings->metricReadoutFormat = controls_->metricFormat;
    MeasurementOptionsChanged();
    Refresh();
    StoreSheetUndo(QT_TRANSLATE_NOOP("Sheets", "Measurement Options"));
}

void HostMeasurementOptionsChanged()
{
    // The snap palette may not exist. When it does, its offsets are text in the old units and have
    // to be written again.
    if (SnapPalette* snap = SharedSnapPalette())
        snap->updateSnapOffsetText();
    gShellServices.UpdatePropertiesState(1);
}

// applySheet calls this object and not the host function, so what follows a change of units can be
// replaced.
constinit Replaceable<void()> MeasurementOptionsChanged(&HostMeasurementOptionsChanged);

// ---- trace image scale ----

TraceImageScaleController::TraceImageScaleController(QWidget* parent)
    : SheetController(parent, "TraceImageScaleSheet")
{
    Ui::TraceImageScaleSheet ui;
    loadInterface(ui);
    hor_ = ui.horScaleText;
    ver_ = ui.verScaleText;
    connect(ui.defaultsButton, &QPushButton::clicked, this, [this] { defaultsButtonChanged(); });
}

TraceImageScaleController* TraceImageScaleController::newTraceImageScaleSheetForParent(QWidget* parent)
{
    return BeginSheetForParent<TraceImageScaleController>(parent);
}

void TraceImageScaleController::initializeControlStates()
{
    if (const DocState* settings = CurrentDocState()) {
        hor_->setText(QString::number(settings->traceImageScaleH * 100.0f));
        ver_->setText(QString::number(settings->traceImageScaleV * 100.0f));
    }
}

void TraceImageScaleController::defaultsButtonChanged()
{
    hor_->setText(QStringLiteral("100"));
    ver_->setText(QStringLiteral("100"));
}

bool TraceImageScaleController::takeTypedValues()
{
    // A hundredth of the image to ten times its size, in percent.
    const std::optional<double> h = TakeTypedValue(hor_, TypedKind::kNumber, 1.0, 1000.0);
    // The vertical field is not looked at once the horizontal one has been refused, so the user
    // deals with one bad entry at a time.
    const std::optional<double> v = h ? TakeTypedValue(ver_, TypedKind::kNumber, 1.0, 1000.0) : std::nullopt;
    // The fields hold percentages and the document holds factors: 50 becomes 0.5, and the fallback
    // of 100 becomes 1.
    typedH_ = static_cast<float>(h.value_or(100.0) / 100.0);
    typedV_ = static_cast<float>(v.value_or(100.0) / 100.0);
    return h && v;
}

void TraceImageScaleController::applySheet(DocState* settings)
{
    const float h = typedH_;
    const float v = typedV_;
    // Scales equal to the stored ones cause no redraw and no undo step.
    if (h == settings->traceImageScaleH && v == settings->traceImageScaleV)
        return;
    settings->traceImageScaleH = h;
    settings->traceImageScaleV = v;
    Refresh();
    StoreSheetUndo(TraceImageResizeUndoName());
}

// ---- grid ----

GridStyleView::GridStyleView(QWidget* parent) : QWidget(parent)
{
    setFixedSize(96, 64);
    const DocState* settings = CurrentDocState();
    // Style 1, the lines, is the choice when there is no document to ask.
    gridStyle_ = settings ? settings->gridStyle : 1;
}

void GridStyleView::setGridStyle(int style)
{
    // The preview keeps its own style, so it can follow the pop-up before the document is changed.
    // update only schedules the repaint.
    gridStyle_ = style;
    update();
}

void GridStyleView::paintEvent(QPaintEvent*)
{
    const DocState* settings = CurrentDocState();
    if (!settings)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The colour comes from the document and not from the sheet. Its channels have 16 bits, so
    // dividing by 65535 brings them to the 0 to 1 that fromRgbF takes.
    const RGBColor& c = settings->gridColor;
    painter.setPen(QColor::fromRgbF(c.red / 65535.0f, c.green / 65535.0f, c.blue / 65535.0f, 1.0f));
    if (gridStyle_ == 1) {
        // With the fixed size of 96 by 64 this gives six horizontal lines, at 7 to 57, and the
        // loop below nine vertical ones, at 8 to 88.
        for (int y = 7; y < height(); y += 10)
            painter.drawLine(0, y, width(), y);
        for (int x = 8; x < width(); x += 10)
            painter.drawLine(x, 0, x, height());
    } else if (gridStyle_ == 2) {
        for (int x = 8; x < width(); x += 10) {
            // The dots fall where the lines of style 1 would cross. Each is drawn as a line half a
            // pixel long.
            for (int y = 7; y < height(); y += 10)
                painter.drawLine(QPointF(x, y), QPointF(x + 0.5, y));
        }
    }
}

GridPropertiesController::GridPropertiesController(QWidget* parent)
    : SheetController(parent, "GridPropertiesSheet")
{
    Ui::GridPropertiesSheet ui;
    loadInterface(ui);
    style_ = ui.gridStylePopUpButton;
    TagComboItems(style_, {1, 2});  // lines, dots: the styles the preview draws
    view_ = ui.gridStyleView;
    fields_[0] = ui.gridHorSpacingText;
    fields_[1] = ui.gridVerSpacingText;
    fields_[2] = ui.snapHorSpacingText;
    fields_[3] = ui.snapVerSpacingText;
    // editingFinished comes on Return and when the field loses focus, so each spacing is tidied as
    // the user moves on. The lambda captures the field pointer by value because the loop variable
    // is gone by the time it runs.
    for (QLineEdit* field : fields_)
        connect(field, &QLineEdit::editingFinished, this, [this, field] { controlTextDidEndEditing(field); });
    connect(style_, &QComboBox::activated, this, [this] { gridStylePopUpButtonChanged(); });
}

GridPropertiesController* GridPropertiesController::newGridPropertiesSheetForParent(QWidget* parent)
{
    return BeginSheetForParent<GridPropertiesController>(parent);
}

void GridPropertiesController::initializeControlStates()
{
    const DocState* settings = CurrentDocState();
    if (!settings)
        return;
    const int index = style_->findData(settings->gridStyle);
    // A style that the pop-up lacks gives index -1, which is raised to the first item.
    style_->setCurrentIndex(std::max(index, 0));
    const float values[4] = {settings->gridSpacing.floatH, settings->gridSpacing.floatV,
                             settings->snapSpacing.floatH, settings->snapSpacing.floatV};
    for (int i = 0; i < 4; ++i) {
        LineEditField field(fields_[i]);
        SetFloatItem(&field, values[i]);
    }
    view_->setGridStyle(settings->gridStyle);
}

// A spacing is brought into its limits and shown so as the field is left; only
// a text that is no length is refused.
std::optional<float> GridPropertiesController::clampedSpacing(QLineEdit* edit) const
{
    const DocState* settings = CurrentDocState();
    // In inches: 0.3937 is one centimetre and 0.0625 a sixteenth of an inch. The upper bound below
    // is 500 inches in both systems.
    const float minimum = settings && settings->unitSystem == kMetric ? 0.3937f : 0.0625f;
    const std::optional<double> typed = TakeTypedValue(edit, TypedKind::kLength, -kAnyLength, kAnyLength);
    if (!typed)
        return std::nullopt;
    return NormalizeInputToBounds(static_cast<float>(*typed), minimum, 500.0f);
}

void GridPropertiesController::controlTextDidEndEditing(QLineEdit* edit)
{
    if (!CurrentDocState())
        return;
    // A refused text stays in the field as typed. An accepted one is written back in the
    // document's readout format, so 0.01 inch in an imperial plan comes back as the sixteenth-inch
    // minimum.
    if (const std::optional<float> spacing = clampedSpacing(edit)) {
        LineEditField field(edit);
        SetFloatItem(&field, *spacing);
    }
}

bool GridPropertiesController::takeTypedValues()
{
    // Stops at the first refused field, with the earlier entries of typed_ already replaced, so
    // the array is usable only after a true return. Its order is that of fields_: grid across,
    // grid down, snap across, snap down.
    for (int i = 0; i < 4; ++i) {
        const std::optional<float> spacing = clampedSpacing(fields_[i]);
        if (!spacing)
            return false;
        typed_[i] = *spacing;
    }
    return true;
}

void GridPropertiesController::gridStylePopUpButtonChanged() { view_->setGridStyle(style_->currentData().toInt()); }

void GridPropertiesController::applySheet(DocState* settings)
{
    const auto style = static_cast<int16_t>(style_->currentData().toInt());
    const float* v = typed_;
    // Style and spacings are compared together, so confirming an unchanged sheet adds no undo
    // step.
    const bool changed = style != settings->gridStyle || v[0] != settings->gridSpacing.floatH ||
                         v[1] != settings->gridSpacing.floatV || v[2] != settings->snapSpacing.floatH ||
                         v[3] != settings->snapSpacing.floatV;
    if (!changed)
        return;
    settings->gridStyle = style;
    settings->gridSpacing = {v[0], v[1]};
    settings->snapSpacing = {v[2], v[3]};
    StoreSheetUndo(QT_TRANSLATE_NOOP("Sheets", "Grid Properties"));
    Refresh();
}

// ---- walk-through eye height and fly-around altitude ----

CameraHeightSheet::CameraHeightSheet(QWidget* parent, bool fly)
    : SheetController(parent, fly ? "FlyAltitudeSheet" : "WalkElevationSheet"), fly_(fly)
{
    // Both sheets share this class; fly_ settles the interface here and, later, the setting and
    // the upper limit.
    if (fly) {
        Ui::FlyAltitudeSheet ui;
        loadInterface(ui);
        field_ = ui.altitudeText;
    } else {
        Ui::WalkElevationSheet ui;
        loadInterface(ui);
        field_ = ui.elevationText;
    }
}

void CameraHeightSheet::initializeControlStates()
{
    const DocState* settings = CurrentDocState();
    if (!settings)
        return;
    LineEditField field(field_);
    // The settings hold these heights in screen units while the field works in inches, so they are
    // converted on the way in and converted back in applySheet.
    SetFloatItem(&field, ConvertScreenToWorld(fly_ ? settings->flyAltitude : settings->walkEyeHeight, settings, false));
}

bool CameraHeightSheet::takeTypedValues()
{
    // An inch up to a hundred feet for the eyes, a thousand for flying.
    const std::optional<double> value = TakeTypedValue(field_, TypedKind::kLength, 1.0, fly_ ? 12000.0 : 1200.0);
    typed_ = static_cast<float>(value.value_or(0.0));
    return value.has_value();
}

void CameraHeightSheet::applySheet(DocState* settings)
{
    const float value = ConvertWorldToScreen(typed_, settings, false);
    (fly_ ? settings->flyAltitude : settings->walkEyeHeight) = value;
    // The camera itself is read from the settings at each frame; a fly-around
    // view only has its background turned to follow it.
    if (fly_ && settings->cameraMode == kFlyAround)
        SetCameraAngle();
    gRenderDirty = 1;
    gRefreshRender = 1;
    gShellServices.SetLiveViewNeedsDisplay();
}

void CameraHeightSheet::done(int result)
{
    // The base class finishes the sheet first; raising the window before that would leave the
    // sheet's own closing to follow it.
    SheetController::done(result);
    // OK and Cancel alike return to the 3D view the sheet came from.
    if (LiveViewController* panel = LiveViewController::existingLiveViewController()) {
        QWidget* window = panel->window();
        // A live view that exists but is hidden stays hidden.
        if (window && window->isVisible()) {
            window->raise();
            window->activateWindow();
        }
    }
}

WalkElevationController* WalkElevationController::newWalkElevationSheetForParent(QWidget* parent)
{
    return BeginSheetForParent<WalkElevationController>(parent);
}

FlyAltitudeController* FlyAltitudeController::newFlyAltitudeSheetForParent(QWidget* parent)
{
    return BeginSheetForParent<FlyAltitudeController>(parent);
}

// ---- dimension properties ----

// The images live in the library's resources, which a static library has to
// register itself (outside any namespace).
static void RegisterDimStyleImages()
{
    // A function-local static runs its initialiser once, on the first call, so later image
    // requests skip the registration.
    static const bool registered = [] {
        Q_INIT_RESOURCE(DimStyles);
        return true;
    }();
    (void)registered;
}

QPixmap DimStyleImage(int number)
{
    RegisterDimStyleImages();
    return QPixmap(QStringLiteral(":/DimStyle%1").arg(number));
}

DimensionPropertiesController::DimensionPropertiesController(QWidget* parent)
    : SheetController(parent, "DimensionPropertiesSheet")
{
    Ui::DimensionPropertiesSheet ui;
    loadInterface(ui);
    style_ = ui.dimStylePopUpButton;
    connect(ui.fontButton, &QPushButton::clicked, this, [this] { fontButtonChanged(); });
}

DimensionPropertiesController* DimensionPropertiesController::newDimensionPropertiesSheetForParent(QWidget* parent)
{
    return BeginSheetForParent<DimensionPropertiesController>(parent);
}

void DimensionPropertiesController::initializeControlStates()
{
    const char* const kTitles[7] = {
        QT_TRANSLATE_NOOP("Sheets", "Solid Arrow"),         QT_TRANSLATE_NOOP("Sheets", "Hollow Arrow"),
        QT_TRANSLATE_NOOP("Sheets", "Open Arrow"),          QT_TRANSLATE_NOOP("Sheets", "Inward-Slant Arrow"),
        QT_TRANSLATE_NOOP("Sheets", "Outward-Slant Arrow"), QT_TRANSLATE_NOOP("Sheets", "Solid Dot Arrow"),
        QT_TRANSLATE_NOOP("Sheets", "Open Dot Arrow")};
    style_->clear();
    // Images are numbered from 1 and tags from 8, so the third title, Open Arrow, gets image 3 and
    // tag 10. The order of the titles is therefore the order of the arrow commands.
    for (int i = 0; i < 7; ++i)
        style_->addItem(QIcon(DimStyleImage(i + 1)), SheetText(kTitles[i]), 8 + i);
    const DocState* settings = CurrentDocState();
    if (!settings)
        return;
    // Commands become tags by their distance from the first one: kFirstArrowHeadCommand + 2 is tag
    // 10. A style outside the list selects the first item.
    const int index = style_->findData(settings->dimensionArrowStyle - kFirstArrowHeadCommand + 8);
    style_->setCurrentIndex(std::max(index, 0));
    float size = 12.0f;
    uint32_t traits = 0;
    ConvertWin32FontInfoToApple(&settings->textFont, &size, &traits);
    QFont font(QString::fromLatin1(settings->textFont.lfFaceName));
    // QFont wants a point size above zero, so anything else falls back to 12.
    font.setPointSizeF(size > 0.0f ? size : 12.0f);
    font.setBold((traits & kBoldFontTrait) != 0);
    font.setItalic((traits & kItalicFontTrait) != 0);
    font_ = font;
}

void DimensionPropertiesController::fontButtonChanged()
{
    // The dialog is opened without blocking and deletes itself on closing. fontSelected comes only
    // when the user accepts, so cancelling leaves font_ alone, and the document's font waits for
    // applySheet.
    auto* dialog = new QFontDialog(font_, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFontDialog::fontSelected, this, [this](const QFont& font) { setSelectedFont(font); });
    dialog->open();
}

void DimensionPropertiesController::applySheet(DocState* settings)
{
    const int tag = style_->currentData().toInt();
    // With no current item the tag reads as 0, and the range test then keeps the stored style.
    if (tag >= 8 && tag <= 14)
        settings->dimensionArrowStyle = static_cast<int16_t>(kFirstArrowHeadCommand + tag - 8);
    // Called after the style is stored, because it works on the settings as they stand.
    SetDocStateDimensionArrowFlags(settings);
    ConvertAppleFontToWin32FontInfo(&font_, &settings->textFont);
    Refresh();
    StoreSheetUndo(QT_TRANSLATE_NOOP("Sheets", "Dimension Properties"));
}

// ---- plants ----

PlantingAgeController::PlantingAgeController(QWidget* parent)
    : SheetController(parent, "PlantingAgeSheet")
{
    Ui::PlantingAgeSheet ui;
    loadInterface(ui);
    age_ = ui.plantAgeText;
}

PlantingAgeController* PlantingAgeController::newPlantingAgeSheetForParent(QWidget* parent)
{
    return BeginSheetForParent<PlantingAgeController>(parent);
}

// Starts from 0 and not from the age of the selected plants, so confirming an untouched sheet
// applies age 0.
void PlantingAgeController::initializeControlStates() { age_->setText(QStringLiteral("0")); }

// Any whole number of years, held to the 0 to 20 that plants are set to.
bool PlantingAgeController::takeTypedValues()
{
    const std::optional<double> age = TakeTypedValue(age_, TypedKind::kWholeNumber, -1e9, 1e9);
    // The range of a billion either way fits in 32 bits, which keeps this conversion well defined.
    typed_ = static_cast<int32_t>(age.value_or(0.0));
    return age.has_value();
}

void PlantingAgeController::applySheet(DocState*)
{
    // An entry of 35 becomes 20 and -4 becomes 0, without an alert.
    const int32_t age = std::clamp(typed_, 0, 20);
    SelectedObjectAllLayers(gCurDocument->itsLayers, 1, kPlantingAgeCommand, age);
    gShellServices.UpdatePropertiesState(1);
    StoreSheetUndo(QT_TRANSLATE_NOOP("Sheets", "Planting Age"));
    Refresh();
}

PlantGrowthProjController::PlantGrowthProjController(QWidget* parent)
    : SheetController(parent, "PlantGrowthProjSheet")
{
    Ui::PlantGrowthProjSheet ui;
    loadInterface(ui);
    age_ = ui.maxAgeText;
}

PlantGrowthProjController* PlantGrowthProjController::newPlantGrowthProjSheetForParent(QWidget* parent)
{
    return BeginSheetForParent<PlantGrowthProjController>(parent);
}

void PlantGrowthProjController::initializeControlStates()
{
    // The document stores the projection plus 3, so a stored 13 shows as 10 years.
    if (gCurDocument)
        age_->setText(QString::number(gCurDocument->itsMaximumPlantAge - 3));
}

// The projection takes any whole number of years and keeps it in 2 to 50.
bool PlantGrowthProjController::takeTypedValues()
{
    const std::optional<double> years = TakeTypedValue(age_, TypedKind::kWholeNumber, -1e9, 1e9);
    typed_ = static_cast<int32_t>(years.value_or(0.0));
    return years.has_value();
}

void PlantGrowthProjController::applySheet(DocState*)
{
    const int32_t typed = typed_;
    // The 3 is added back after the range is applied: 1 gives 5, 10 gives 13 and 80 gives 53. A
    // change to the offset has to be made in initializeControlStates too.
    const int32_t maximum = typed < 2 ? 5 : typed <= 50 ? typed + 3 : 53;
    if (maximum == gCurDocument->itsMaximumPlantAge)
        return;
    gCurDocument->itsMaximumPlantAge = maximum;
    // The palette may not exist; its indicator is updated after the new maximum is stored.
    if (PlanToolPalette* plan = SharedPlanToolPalette())
        plan->updatePlantGrowthIndicatorLevel();
    StoreSheetUndo(QT_TRANSLATE_NOOP("Sheets", "Plant Growth Projection"));
}

// ---- true north ----

CompassController::CompassController(QWidget* parent) : SheetController(parent, "CompassSheet")
{
    Ui::CompassSheet ui;
    loadInterface(ui);
    angle_ = ui.angleText;
    slider_ = ui.angleSlider;
    // The link runs one way: moving the slider rewrites the text, and takeTypedValues reads the
    // text alone.
    connect(slider_, &QSlider::valueChanged, this, [this] { angleSliderChanged(); });
}

CompassController* CompassController::newCompassSheetForParent(QWidget* parent)
{
    return BeginSheetForParent<CompassController>(parent);
}

void CompassController::initializeControlStates()
{
    const DocState* settings = CurrentDocState();
    if (!settings)
        return;
    LineEditField field(angle_);
    SetFloatAngleItem(&field, settings->northAngle, false);
    // Without the block, setValue would call angleSliderChanged and replace the exact angle in the
    // field with the slider's whole number: 12.4 would turn into 12.
    const QSignalBlocker block(slider_);
    slider_->setValue(static_cast<int>(std::lround(settings->northAngle)));
}

void CompassController::angleSliderChanged()
{
    LineEditField field(angle_);
    SetFloatAngleItem(&field, static_cast<float>(slider_->value()), false);
}

bool CompassController::takeTypedValues()
{
    const std::optional<double> angle = TakeTypedValue(angle_, TypedKind::kAngle, 0.0, 360.0);
    typed_ = static_cast<float>(angle.value_or(0.0));
    return angle.has_value();
}

// The angle is stored in whole degrees, with halves rounded away from zero, so 12.5 becomes 13.
void CompassController::applySheet(DocState* settings) { settings->northAngle = std::round(typed_); }
