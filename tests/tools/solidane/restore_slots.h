/*
 * Undoes InstallSolidaneReplacements with one call that runs Restore on each slot by name. It
 * keeps no record of what was installed: the list is written by hand, so a slot added to the
 * installer needs its own line here, or its replacement stays in force for later tests of the same
 * program.
 */
#pragma once
// Every slot InstallSolidaneReplacements fills, back on the host's version,
// so that a test that installed them leaves none to the tests after it.

#include "tools/solidane/replacements.h"

#include "engine/construct3d/slots.h"
#include "engine/fileformats/slots.h"
#include "engine/model/slots.h"
#include "engine/openings3d/slots.h"
#include "engine/plan/dimension_objects.h"
#include "engine/plan/dynamic_draw_engine.h"
#include "engine/plan/plan_drawing.h"
#include "engine/plan/plan_text.h"
#include "engine/render/slots.h"
#include "tools/common/tool_result.h"

inline void RestoreSolidaneSlots()
{
    // Slots can share a loop only when their types are the same, because a braced list of pointers
    // must deduce to a single element type. Slots with other signatures are therefore restored on
    // lines of their own.
    for (auto* slot : {&CreateMoulding, &CreatePaneling})
        slot->Restore();
    for (auto* slot : {&DoUndo, &DoRedo})
        slot->Restore();
    for (auto* slot : {&GetTextureFileNameFromID, &GetTextureInfoFileNameFromID})
        slot->Restore();
    BuildCustomTrimPlanesForWalls.Restore();
    CreateRoofAttachmentTrimPlane.Restore();
    BuildAttachmentFrame.Restore();
    BuildCustomTrimPlanes.Restore();
    RenderFgProObject.Restore();
    RoofPiecesBuilt.Restore();
    PlanarSurfaceMaterialsTaken.Restore();
    TopSurfaceTextureU.Restore();
    BuildLeftHip.Restore();
    BuildRightHip.Restore();
    CreateCustomSkylightSymbols.Restore();
    WallFaceMaterialsTaken.Restore();
    DrawLayer.Restore();
    for (auto* slot : {&RenderGLLot, &RenderGLLotBase, &RTRenderGLLot})
        slot->Restore();
    SetFrameClearColor.Restore();
    AdjustRTSurfaceMaterial.Restore();
    FinalTextureID.Restore();
    RenderGLBackground.Restore();
    RTRenderGLBackground.Restore();
    CorrectReadDocState.Restore();
    DynamicDrawEngineKeepsFillColors.Restore();
    StandardTextBottomGrowth.Restore();
    RoundDimensionCoordinate.Restore();
    FillWallFigure.Restore();
    KeyFileWrite.Restore();
    KeyFileRead.Restore();
    ReadAPlugInObject.Restore();
    ReadAnObject.Restore();
    DoReadPlugInBlackBox.Restore();
    DoWriteBlackBoxToHub.Restore();
    StorePlugInData.Restore();
    StoreUndo.Restore();
    SaveState.Restore();
}
