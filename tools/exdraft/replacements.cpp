/*
 * Points the engine's replaceable functions at the export tool's versions, so that the host's own
 * walk over the plan writes drawing records instead of painting. Installing fills the drawing
 * slots first, then the object model's and the shared file routines; a build with the tool frame
 * also fills the shell's slots. From then on control stays with the host's code, which reaches the
 * tool's versions through the slots. The slots are state for the whole program, so a caller that
 * wants the host's drawing afterwards has to run the restoring routine, which covers the engine's
 * slots.
 */
#include "tools/exdraft/replacements.h"

#include "engine/fileformats/document_file.h"
#include "engine/fileformats/exchange_objects.h"
#include "engine/model/slots.h"
#include "engine/plan/slots.h"
#include "tools/common/shared_versions.h"
#include "tools/exdraft/export_details.h"
#include "tools/exdraft/export_model.h"
#include "tools/exdraft/export_roofs.h"
#include "tools/exdraft/export_symbols.h"
#include "tools/exdraft/export_text.h"
#include "tools/exdraft/export_walk.h"

#ifdef DOMISTO_TOOL_FRAME
#include "shell/core/context_menu_factory.h"
#include "tools/common/frame/plain_object_panes.h"
#include "tools/common/frame/plan_object_menu.h"
#include "tools/common/library/library_categories.h"
#include "shell/core/application.h"
#include "tools/common/frame/tool_auxlet_dispatcher.h"
#include "tools/exdraft/export_panel.h"
#endif

// The empty body is the whole effect: the host's walk still calls the slot for a wall's figure,
// and nothing is drawn or recorded. Both parameters stay unnamed because they are there just to
// match the slot.
void LeaveWallFigureUnfilled(Objex*, Objex*) {}

// The tool's main calls this after StartShellCore and before StartAuxletFrame, so the versions are
// in place before the host's design is read. An engine slot added here needs its partner in
// RestoreExdraftReplacements, or the tool's version stays active after a restore.
void InstallExdraftReplacements()
{
    FillWallFigure.Install(&LeaveWallFigureUnfilled);
    DynamicDrawEngineKeepsFillColors.Install(&DynamicDrawEngineWithoutFillColors);
    // The export walk: lines and outlines become records, nothing is stroked.
    DrawLayer.Install(&ExportDrawLayer);
    // DrawLayer, DrawObject and DrawLine work as a set. The object version starts an empty point
    // list and makes its object the current one, and the line version collects pieces under it.
    // With one of them left to the host, segments could be stroked or land in the wrong object's
    // record.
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
    // Points are added and removed through slots as well, so shared code that edits an object's
    // outline runs the tool's versions without knowing about them.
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
    // These calls, like the headers they need, exist just in a build with the tool frame. A build
    // without it leaves the shell alone and still gets the complete set of engine slots above.
    InstallToolAuxletDispatcher();
    ObjectContextMenuRulesFor.Install(&PlanToolObjectContextMenuRules);
    InstallToolPaneChoice();
    InstallToolLibraryCategories();
#endif
}

// Undoes the engine part of InstallExdraftReplacements slot by slot. A slot forgotten here would
// leave a mixed state, in which the host's drawing still writes some shapes as records.
void RestoreExdraftReplacements()
{
    // The engine's slots; the shell's stay with the program that installed them.
    FillWallFigure.Restore();
    DynamicDrawEngineKeepsFillColors.Restore();
    DrawLayer.Restore();
    DrawObject.Restore();
    DrawLine.Restore();
    // The shared file routines go back too, although they draw nothing; otherwise host code run
    // afterwards would still write and read through the tool's versions.
    KeyFileWrite.Restore();
    ReadAPlugInObject.Restore();
    DrawNormalText.Restore();
    DrawNormalTextNoOrientation.Restore();
    DrawDimensionText.Restore();
    DrawAttachmentCalloutText.Restore();
    DrawTextDynamicObject.Restore();
    DrawTextStandardObject.Restore();
    DrawDimensionLine.Restore();
    DrawDimensionLineNoOffset.Restore();
    DrawDimensionArrow.Restore();
    DrawArrowhead.Restore();
    DrawTopoSlopeDirectionArrow.Restore();
    DrawTopoMultiSlopeDirectionArrow.Restore();
    DrawFoundationSlope.Restore();
    PlotHandle.Restore();
    DrawKeyEntryPointHandle.Restore();
    DrawDoorOpening.Restore();
    DrawDoorArc.Restore();
    DrawSlidingDoor.Restore();
    DrawGarageDoor.Restore();
    DrawPocketDoor.Restore();
    DrawBiFoldDoor.Restore();
    DrawWindow.Restore();
    DrawAccessory.Restore();
    DrawFoundationBeam.Restore();
    DrawFoundationPier.Restore();
    DrawFoundationTensionCable.Restore();
    DrawStaircase.Restore();
    DrawHVACDuct.Restore();
    DrawRoof.Restore();
    DrawHipGableCeiling.Restore();
    DrawCeilingBarrel.Restore();
    DrawCeilingBeam.Restore();
    DrawCeilingDome.Restore();
    DrawSlantedTrayCeiling.Restore();
    ApplePortDrawDetailObject.Restore();
    ApplePortDrawDetailObjectSegment.Restore();
    DrawPlant.Restore();
    // The object model's slots matter here as much as the drawing ones, since bounds, point edits
    // and layer selection are used by host code outside an export as well.
    GetObject3DBounds.Restore();
    GetObjectObj3DBounds.Restore();
    AddPoint.Restore();
    RemovePoint.Restore();
    DeleteCustomTextureList.Restore();
    SelectAllLayers.Restore();
}
