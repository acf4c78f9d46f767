/*
 * Puts the host's version back into a list of engine slots, which are state shared by all the
 * tests in one process. Fixtures call the one function here from TearDown, ahead of the base
 * fixture's own, so it also runs when a failed assertion ends a test early.
 */
#pragma once
// Every slot the component tool's install fills, back on the host's version;
// each test that installs calls it when it is done, so the next one starts
// from the host.

#include "engine/construct3d/slots.h"
#include "engine/fileformats/slots.h"
#include "engine/model/slots.h"
#include "engine/openings3d/slots.h"
#include "engine/plan/slots.h"
#include "engine/render/slots.h"
#include "engine/tracking/slots.h"

// The list is kept by hand: a slot filled by a test but absent here would keep the tool's version
// afterwards. Restore also runs on slots a test never filled or has already put back, as the
// background test does with RenderGLBackground, so it must do no harm there.
inline void RestoreComponentToolSlots()
{
    RenderGLLot.Restore();
    RenderGLLotBase.Restore();
    RTRenderGLLot.Restore();
    DimensionLineSpacingFor.Restore();
    CrossingMarkSpacingFor.Restore();
    ShapeSegmentDimensionOffset.Restore();
    Base2DViewDraw2DPatternRegion.Restore();
    Base2DViewDrawViewPoint.Restore();
    TransformPreviewShapeLineWidth.Restore();
    PaperMargin.Restore();
    InitializeDocState.Restore();
    DrawLayerShape.Restore();
    Draw2DWall.Restore();
    FillRegionBrush.Restore();
    DynamicLabelFontHeight.Restore();
    DrawDimensionText.Restore();
    ZoomDragStep.Restore();
    OrbitRulesFor.Restore();
    PlaneObjectLift.Restore();
    BuildCustomWindowFrame.Restore();
    CarveDoorWindowAttachment.Restore();
    CarveCustomOpening.Restore();
    KeyFileWrite.Restore();
    ObjectFileRead.Restore();
    FgProFileRead.Restore();
    PlugInFileRead.Restore();
    ReadAPlugInObject.Restore();
    ReadAnObject.Restore();
    StorePlugInData.Restore();
    DefinitionEndStopsReading.Restore();
    CanObjectBeSelected.Restore();
    SelectVisualLayer.Restore();
    SelectedObject.Restore();
    TopLevelObject.Restore();
    NudgeStep.Restore();
    Rebuild2DShape3D.Restore();
    FinishMadeShape.Restore();
    // Left installed, this would answer 0.25 where the trackers test first expects the host's 10.
    EndDragMinimumGap.Restore();
    UndoNameAfterTracking.Restore();
    TrackObject.Restore();
    DrawingShapeTool.Restore();
    EvaluatePoint.Restore();
    ConstrainPoint.Restore();
    SnapCursorToAngleConstraint.Restore();
    SnapCursorToPolyAngleConstraint.Restore();
    FinishPointEdit.Restore();
    ResizeLimitsFor.Restore();
    SupportTrackFillet.Restore();
    SupportTrackChamfer.Restore();
    ShowPolylineSegment.Restore();
    ShowArcSweep.Restore();
    ShowPointDrag.Restore();
    Base2DViewDoDraw3DWithFlags.Restore();
    PrintViewDrawRect.Restore();
    FitViewToWindow.Restore();
    RTRenderGLLotBase.Restore();
    RenderGLBackground.Restore();
    // The orbit test installs its own height and leaves the undoing to this line.
    OrbitTargetHeight.Restore();
    RenderAllLayers.Restore();
    Draw2DFillRegion.Restore();
    ApplePortDrawDetailObject.Restore();
    DrawTopoLineElevation.Restore();
}
