/*
 * Puts the engine's slots back to their own functions, one Restore call per slot. The slots are
 * globals declared in the engine's headers, so the function needs no argument and affects the
 * whole process. It covers file writing, plug-in reading, point editing and layer selection as
 * well as drawing.
 */
#include "tests/tools/exdraft/record_decoder.h"

#include "engine/fileformats/document_file.h"
#include "engine/fileformats/exchange_objects.h"
#include "engine/model/slots.h"
#include "engine/plan/slots.h"

// The list is written out by hand: a slot that the tool newly fills needs its own line here, or it
// keeps the tool's function. Beyond the slots compared by pointer in the replacements test, it
// restores DynamicDrawEngineKeepsFillColors, KeyFileWrite and ReadAPlugInObject.
void RestoreExdraftSlots()
{
    FillWallFigure.Restore();
    DynamicDrawEngineKeepsFillColors.Restore();
    DrawLayer.Restore();
    DrawObject.Restore();
    DrawLine.Restore();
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
    GetObject3DBounds.Restore();
    GetObjectObj3DBounds.Restore();
    AddPoint.Restore();
    RemovePoint.Restore();
    DeleteCustomTextureList.Restore();
    SelectAllLayers.Restore();
}
