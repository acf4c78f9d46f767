/*
 * Runs Cut and the shared edit sheets for the terrain and regenerates it from the contour lines
 * when an edit calls for that. The sheet controllers leave the editing itself to their base class
 * in applySheet and add the terrain's part before or after it. They share two global marks,
 * gTopoLineHit and gObjectElevChanged, which are cleared so that one command's mark does not count
 * for another. The trace image sheet edits no objects: takeTypedValues turns the typed percentages
 * into factors, then applySheet stores them with the check boxes, redraws and adds an undo step.
 */
#ifdef DOMISTO_TOOL_FRAME
#include "tools/terravel/terrain_sheets.h"

#include "engine/fileformats/clipboard.h"
#include "engine/model/dispatch.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/top_level_commands.h"
#include "shell/core/document_view.h"
#include "shell/core/event_handler.h"
#include "shell/core/sheet_controller.h"
#include "tools/terravel/terrain/terrain_generation.h"
#include "tools/terravel/terrain/terrain_settings.h"
#include "tools/terravel/terrain/topo_commands.h"

#include <QCheckBox>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

void TerrainCutObjects()
{
    DocState* settings = gCurDocument ? CurrentDocState() : nullptr;
    if (!settings || !gCurDocument->itsLayers)
        return;
    // Attachments leave the selection before the test below, so a selection of nothing but
    // attachments ends the command with no copy, no redraw and no undo step.
    DeselectAllAttachmentObjects();
    if (!IsAnyObjectSelectedOnLayer(gCurDocument->itsCurLayer))
        return;
    // Cleared first, so that a nonzero value after the two passes below can only come from this
    // cut.
    gTopoLineHit = 0;
    // The copy has to come before the cut commands, while the selected objects are still in the
    // layers.
    DoCopyObjects();
    TopLevelObjectAllLayers(gCurDocument->itsLayers, kCutObjectsCommand, Parameter(settings));
    SelectedObjectAllLayers(gCurDocument->itsLayers, 0, kCutAttachmentsCommand, Parameter(settings));
    if (gTopoLineHit)
        UpdateTopo();
    gTopoLineHit = 0;
    Refresh();
    gShellServices.SetStatusBarText({});
    // Stored last, when the objects are gone and the terrain already matches the lines that
    // remain.
    StoreSheetUndo(QT_TRANSLATE_NOOP("Sheets", "Cut"));
    InspectorRefresh();
}

// ---- move and rotate ----

TerrainMoveObjectsController* TerrainMoveObjectsController::newMoveObjectsPanelForParent(QWidget* parent)
{
    return BeginSheetForParent<TerrainMoveObjectsController>(parent);
}

void TerrainMoveObjectsController::applySheet(DocState* settings)
{
    // The base class moves the objects first, because UpdateTopo has to work from the new
    // positions. The update does not depend on gTopoLineHit, which is cleared afterwards so that
    // the next command starts without a mark.
    MoveObjectsController::applySheet(settings);
    UpdateTopo();
    gTopoLineHit = 0;
    Refresh();
}

TerrainRotateObjectsController* TerrainRotateObjectsController::newRotateObjectsPanelForParent(QWidget* parent)
{
    return BeginSheetForParent<TerrainRotateObjectsController>(parent);
}

void TerrainRotateObjectsController::applySheet(DocState* settings)
{
    gTopoLineHit = 0;
    RotateObjectsController::applySheet(settings);
}

TerrainCurveTensionController* TerrainCurveTensionController::newCurveTensionSheetForParent(QWidget* parent)
{
    return BeginSheetForParent<TerrainCurveTensionController>(parent);
}

void TerrainCurveTensionController::applySheet(DocState* settings)
{
    // Cleared before the base class works, not after as in the move sheet: here the mark has to
    // tell whether this very change smoothed a contour line.
    gTopoLineHit = 0;
    CurveTensionController::applySheet(settings);
}

// ---- elevation ----

TerrainObjectElevationController::TerrainObjectElevationController(QWidget* parent)
    : ObjectElevationController(parent)
{
    // Only the elevation: nothing floats above the terrain here.
    floatAboveTopoButton()->setChecked(false);
    // Hiding keeps a box's state, so it is unchecked first; the user could not clear it later.
    floatAboveTopoButton()->hide();
}

TerrainObjectElevationController* TerrainObjectElevationController::newObjectElevationSheetForParent(QWidget* parent)
{
    return BeginSheetForParent<TerrainObjectElevationController>(parent);
}

void TerrainObjectElevationController::applySheet(DocState* settings)
{
    gObjectElevChanged = 0;
    ObjectElevationController::applySheet(settings);
    // Runs whether or not gObjectElevChanged was set, so applying the sheet always regenerates the
    // terrain before the redraw.
    UpdateTopo();
    Refresh();
}

// ---- trace image ----

TerrainTraceImageScaleController::TerrainTraceImageScaleController(QWidget* parent)
    : TraceImageScaleController(parent),
      stretchHorButton_(new QCheckBox(SheetText(QT_TRANSLATE_NOOP("Sheets", "Stretch to lot width")), this)),
      stretchVerButton_(new QCheckBox(SheetText(QT_TRANSLATE_NOOP("Sheets", "Stretch to lot depth")), this)),
      flipHorButton_(new QCheckBox(SheetText(QT_TRANSLATE_NOOP("Sheets", "Flip horizontally")), this)),
      flipVerButton_(new QCheckBox(SheetText(QT_TRANSLATE_NOOP("Sheets", "Flip vertically")), this))
{
    stretchHorButton_->setObjectName(QStringLiteral("stretchHorButton"));
    stretchVerButton_->setObjectName(QStringLiteral("stretchVerButton"));
    flipHorButton_->setObjectName(QStringLiteral("flipHorButton"));
    flipVerButton_->setObjectName(QStringLiteral("flipVerButton"));
    // Without a layout the boxes still exist as children of the sheet and keep working, but
    // nothing places them.
    if (QLayout* layout = this->layout())
        for (QCheckBox* box : {stretchHorButton_, stretchVerButton_, flipHorButton_, flipVerButton_})
            layout->addWidget(box);
    connect(stretchHorButton_, &QCheckBox::toggled, this, [this] { stretchHorButtonChanged(); });
    connect(stretchVerButton_, &QCheckBox::toggled, this, [this] { stretchVerButtonChanged(); });
    if (auto* defaults = findChild<QPushButton*>(QStringLiteral("defaultsButton")))
        connect(defaults, &QPushButton::clicked, this, [this] {
            stretchHorButton_->setChecked(false);
            stretchVerButton_->setChecked(false);
            // Enabled directly because toggled is not emitted when a box was already unchecked, so
            // the handlers above may not run.
            horScaleText()->setEnabled(true);
            verScaleText()->setEnabled(true);
        });
}

TerrainTraceImageScaleController* TerrainTraceImageScaleController::newTraceImageScaleSheetForParent(QWidget* parent)
{
    return BeginSheetForParent<TerrainTraceImageScaleController>(parent);
}

void TerrainTraceImageScaleController::initializeControlStates()
{
    TraceImageScaleController::initializeControlStates();
    stretchHorButton_->setChecked(gTopoSettings.traceStretchHorizontal != 0);
    stretchVerButton_->setChecked(gTopoSettings.traceStretchVertical != 0);
    flipHorButton_->setChecked(gTopoSettings.traceFlipHorizontal != 0);
    flipVerButton_->setChecked(gTopoSettings.traceFlipVertical != 0);
    // Called directly because setChecked emits toggled only on a change: a box that keeps its
    // state would leave its scale field as the base class set it.
    stretchHorButtonChanged();
    stretchVerButtonChanged();
}

void TerrainTraceImageScaleController::stretchHorButtonChanged()
{
    horScaleText()->setEnabled(!stretchHorButton_->isChecked());
}

void TerrainTraceImageScaleController::stretchVerButtonChanged()
{
    verScaleText()->setEnabled(!stretchVerButton_->isChecked());
}

bool TerrainTraceImageScaleController::takeTypedValues()
{
    if (!TraceImageScaleController::takeTypedValues())
        return false;
    // Percent becomes a factor: 250 is stored as 2.5, and a field that yields no value counts as
    // 100, which is 1.0. The limits 1 and 1000 correspond to factors from 0.01 to 10.
    typedH_ = static_cast<float>(TakeTypedValue(horScaleText(), TypedKind::kNumber, 1.0, 1000.0).value_or(100.0) / 100.0);
    typedV_ = static_cast<float>(TakeTypedValue(verScaleText(), TypedKind::kNumber, 1.0, 1000.0).value_or(100.0) / 100.0);
    return true;
}

void TerrainTraceImageScaleController::applySheet(DocState* settings)
{
    const auto box = [](const QCheckBox* b) -> uint8_t { return b->isChecked() ? 1 : 0; };
    TopoSettings& topo = gTopoSettings;
    // Nothing changed means no redraw and no empty undo step. The scales can be compared exactly
    // because the same percentage gives the same float each time.
    if (typedH_ == settings->traceImageScaleH && typedV_ == settings->traceImageScaleV &&
        box(stretchHorButton_) == topo.traceStretchHorizontal && box(stretchVerButton_) == topo.traceStretchVertical &&
        box(flipHorButton_) == topo.traceFlipHorizontal && box(flipVerButton_) == topo.traceFlipVertical)
        return;
    settings->traceImageScaleH = typedH_;
    settings->traceImageScaleV = typedV_;
    // The scales belong to the document's settings, while stretching and flipping live in the
    // global gTopoSettings; both have to be written before the redraw.
    topo.traceStretchHorizontal = box(stretchHorButton_);
    topo.traceStretchVertical = box(stretchVerButton_);
    topo.traceFlipHorizontal = box(flipHorButton_);
    topo.traceFlipVertical = box(flipVerButton_);
    Refresh();
    StoreSheetUndo(QT_TRANSLATE_NOOP("Sheets", "Topography Trace Image Properties"));
}
#endif
