#include "tools/exdraft/replacements.h"

#include "engine/fileformats/document_file.h"
#include "engine/fileformats/exchange_objects.h"
#include "engine/model/bounds.h"
#include "engine/model/document_lists.h"
#include "engine/model/points_edit.h"
#include "engine/model/selection.h"
#include "engine/plan/dimension_objects.h"
#include "engine/plan/dynamic_draw_engine.h"
#include "engine/plan/line_primitives.h"
#include "engine/plan/opening_symbols.h"
#include "engine/plan/plan_drawing.h"
#include "engine/plan/plan_symbols.h"
#include "engine/plan/plan_text.h"
#include "engine/plan/selection_handles.h"
#include "engine/plan/detail_objects.h"
#include "tools/common/shared_versions.h"
#include "tools/exdraft/export_details.h"
#include "tools/exdraft/export_model.h"
#include "tools/exdraft/export_roofs.h"
#include "tools/exdraft/export_symbols.h"
#include "tools/exdraft/export_text.h"
#include "tools/exdraft/export_walk.h"

#ifdef DOMISTO_TOOL_FRAME
#include "shell/core/application.h"
#include "tools/common/frame/tool_auxlet_dispatcher.h"
#include "tools/exdraft/export_panel.h"
#endif

void LeaveWallFigureUnfilled(Objex*, Objex*) {}

void InstallExdraftReplacements()
{
    FillWallFigure.Install(&LeaveWallFigureUnfilled);
    DynamicDrawEngineKeepsFillColors.Install(&DynamicDrawEngineWithoutFillColors);
    // The export walk: lines and outlines become records, nothing is stroked.
    DrawLayer.Install(&ExportDrawLayer);
    DrawObject.Install(&ExportDrawObject);
    DrawLine.Install(&ExportDrawLine);
    // Texts, dimensions and end marks become records.
    DrawNormalText.Install(&ExportDrawNormalText);
    DrawNormalTextNoOrientation.Install(&ExportDrawNormalTextNoOrientation);
    DrawDimensionText.Install(&ExportDrawDimensionText);
    DrawAttachmentCalloutText.Install(&ExportDrawAttachmentCalloutText);
    DrawTextDynamicObject.Install(&ExportDrawTextDynamicObject);
    DrawTextStandardObject.Install(&ExportDrawTextStandardObject);
    DrawDimensionLine.Install(&ExportDrawDimensionLine);
    DrawDimensionLineNoOffset.Install(&ExportDrawDimensionLineNoOffset);
    DrawDimensionArrow.Install(&ExportDrawDimensionArrow);
    DrawArrowhead.Install(&ExportDrawArrowhead);
    // Slope arrows and handles.
    DrawTopoSlopeDirectionArrow.Install(&ExportDrawTopoSlopeDirectionArrow);
    DrawTopoMultiSlopeDirectionArrow.Install(&ExportDrawTopoMultiSlopeDirectionArrow);
    DrawFoundationSlope.Install(&ExportDrawFoundationSlope);
    PlotHandle.Install(&ExportPlotHandle);
    DrawKeyEntryPointHandle.Install(&ExportDrawKeyEntryPointHandle);
    // Doors and windows.
    DrawDoorOpening.Install(&ExportDrawDoorOpening);
    DrawDoorArc.Install(&ExportDrawDoorArc);
    DrawSlidingDoor.Install(&ExportDrawSlidingDoor);
    DrawGarageDoor.Install(&ExportDrawGarageDoor);
    DrawPocketDoor.Install(&ExportDrawPocketDoor);
    DrawBiFoldDoor.Install(&ExportDrawBiFoldDoor);
    DrawWindow.Install(&ExportDrawWindow);
    // Accessories, foundations, stairs and ducts.
    DrawAccessory.Install(&ExportDrawAccessory);
    DrawFoundationBeam.Install(&ExportDrawFoundationBeam);
    DrawFoundationPier.Install(&ExportDrawFoundationPier);
    DrawFoundationTensionCable.Install(&ExportDrawFoundationTensionCable);
    DrawStaircase.Install(&ExportDrawStaircase);
    DrawHVACDuct.Install(&ExportDrawHVACDuct);
    // Roofs and ceilings.
    DrawRoof.Install(&ExportDrawRoof);
    DrawHipGableCeiling.Install(&ExportDrawHipGableCeiling);
    DrawCeilingBarrel.Install(&ExportDrawCeilingBarrel);
    DrawCeilingBeam.Install(&ExportDrawCeilingBeam);
    DrawCeilingDome.Install(&ExportDrawCeilingDome);
    DrawSlantedTrayCeiling.Install(&ExportDrawSlantedTrayCeiling);
    // 2D shapes and plants.
    ApplePortDrawDetailObject.Install(&ExportApplePortDrawDetailObject);
    ApplePortDrawDetailObjectSegment.Install(&ExportApplePortDrawDetailObjectSegment);
    DrawPlant.Install(&ExportDrawPlant);

    // The object model: every object alike, no inspector refresh.
    GetObject3DBounds.Install(&ExportGetObject3DBounds);
    GetObjectObj3DBounds.Install(&ExportGetObjectObj3DBounds);
    AddPoint.Install(&ExportAddPoint);
    RemovePoint.Install(&ExportRemovePoint);
    DeleteCustomTextureList.Install(&ExportDeleteCustomTextureList);
    SelectAllLayers.Install(&ExportSelectAllLayers);

    // Shared tool versions (tools/common).
    KeyFileWrite.Install(&ToolKeyFileWrite);
    ReadAPlugInObject.Install(&ToolReadAPlugInObject);

#ifdef DOMISTO_TOOL_FRAME
    // ---- the shell's slots and seams ----
    TerminateApplication.Install(&ExdraftTerminateApplication);
    InstallToolAuxletDispatcher();
#endif
}
