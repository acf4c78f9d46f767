#pragma once
// The terrain tool's versions of the shared sheets and of Cut (the full
// build only): the elevation sheet without floating above the terrain and
// keeping the terrain up to date, the trace image sheet with its stretch
// and flip options, and a Cut that brings the terrain up to date when it
// took a contour line. The plan view sends their actions to
// TerravelPerformToolPlanAction (terrain_context_menus.h).
#ifdef DOMISTO_TOOL_FRAME
#include "shell/core/edit_sheets.h"
#include "shell/core/settings_sheets.h"

class QCheckBox;

// Cut: as the shared one, the terrain brought up to date before the redraw
// and the undo step "Cut" when a contour line went.
void TerrainCutObjects();

// The move sheet: the terrain is brought up to date after every move.
class TerrainMoveObjectsController : public MoveObjectsController {
public:
    using MoveObjectsController::MoveObjectsController;
    static TerrainMoveObjectsController* newMoveObjectsPanelForParent(QWidget* parent);

protected:
    void applySheet(DocState* settings) override;
};

// The rotate sheet: only a contour line turned by this rotation
// regenerates, whatever an earlier command left marked.
class TerrainRotateObjectsController : public RotateObjectsController {
public:
    using RotateObjectsController::RotateObjectsController;
    static TerrainRotateObjectsController* newRotateObjectsPanelForParent(QWidget* parent);

protected:
    void applySheet(DocState* settings) override;
};

// The curve tension sheet: a smoothed contour line regenerates the terrain
// before the redraw, nothing else does.
class TerrainCurveTensionController : public CurveTensionController {
public:
    using CurveTensionController::CurveTensionController;
    static TerrainCurveTensionController* newCurveTensionSheetForParent(QWidget* parent);

protected:
    void applySheet(DocState* settings) override;
};

class TerrainObjectElevationController : public ObjectElevationController {
public:
    explicit TerrainObjectElevationController(QWidget* parent);
    static TerrainObjectElevationController* newObjectElevationSheetForParent(QWidget* parent);

protected:
    void applySheet(DocState* settings) override;
};

class TerrainTraceImageScaleController : public TraceImageScaleController {
public:
    explicit TerrainTraceImageScaleController(QWidget* parent);
    static TerrainTraceImageScaleController* newTraceImageScaleSheetForParent(QWidget* parent);
    QCheckBox* stretchHorButton() const { return stretchHorButton_; }
    QCheckBox* stretchVerButton() const { return stretchVerButton_; }
    QCheckBox* flipHorButton() const { return flipHorButton_; }
    QCheckBox* flipVerButton() const { return flipVerButton_; }
    void stretchHorButtonChanged();
    void stretchVerButtonChanged();

protected:
    void initializeControlStates() override;
    bool takeTypedValues() override;
    void applySheet(DocState* settings) override;

private:
    float typedH_ = 1.0f;
    float typedV_ = 1.0f;
    QCheckBox* stretchHorButton_;
    QCheckBox* stretchVerButton_;
    QCheckBox* flipHorButton_;
    QCheckBox* flipVerButton_;
};
#endif
