#include "tools/solidane/replacements.h"

#include "engine/model/doc_state.h"
#include "engine/plan/dimension_objects.h"
#include "engine/plan/dynamic_draw_engine.h"
#include "engine/plan/plan_text.h"

void SolidaneCorrectReadDocState(DocState* record, DocStateReadGroup group)
{
    HostCorrectReadDocState(record, group);
    if (!record)
        return;
    record->traceImageVisible = 0;
    record->showDimensions = 0;
    record->showCallouts = 0;
    record->setting152 = 0;
    record->lightIntensity = 0.0f;
    record->setting189 = 0;
    record->setting190 = 0;
    record->setting193 = 0;
    record->background3DStyle = 7;
    record->renderStyle = 5;
}

void SolidaneAdjustRTSurfaceMaterial(RTSurfaceMaterial& material)
{
    constexpr int32_t kLastTemplateTexture = 220;
    constexpr uint16_t kLightGrey = 57568;
    if (material.textureID > kLastTemplateTexture)
        material.textureID = 0;
    if (material.paletteColor)
        return;
    material.color = material.textureID != 0 ? RGBColor{65535, 65535, 65535} : RGBColor{kLightGrey, kLightGrey, kLightGrey};
}

void InstallSolidaneReplacements()
{
    AdjustRTSurfaceMaterial.Install(&SolidaneAdjustRTSurfaceMaterial);
    FinalTextureID.Install(&ScaleModelFinalTextureID);
    RenderGLBackground.Install(&NoBackground);
    CorrectReadDocState.Install(&SolidaneCorrectReadDocState);
    DynamicDrawEngineKeepsFillColors.Install(&DynamicDrawEngineWithoutFillColors);
    StandardTextBottomGrowth.Install(&StandardTextWithoutBottomGrowth);
    RoundDimensionCoordinate.Install(&RoundDimensionCoordinateTo32Bits);
    FillWallFigure.Install(&FillWallFigureInBlack);
}
