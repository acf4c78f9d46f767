#include "tools/solidane/replacements.h"

#include "engine/model/doc_state.h"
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

void InstallSolidaneReplacements()
{
    CorrectReadDocState.Install(&SolidaneCorrectReadDocState);
    DynamicDrawEngineKeepsFillColors.Install(&DynamicDrawEngineWithoutFillColors);
    StandardTextBottomGrowth.Install(&StandardTextWithoutBottomGrowth);
    RoundDimensionCoordinate.Install(&RoundDimensionCoordinateTo32Bits);
}
