/*
 * Works out print scales for the tools' plans, either by fitting the drawing to the paper or from
 * the plan scale code in the current settings.
 */
#include "tools/common/print_scales.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/records.h"
#include "engine/model/units.h"

#include <algorithm>

float ToolCalculatePaperScale(FloatRect* drawing, const FloatRect& paper)
{
    if (!drawing)
        return 1.0f;
    const float width = drawing->floatRight - drawing->floatLeft;
    const float height = drawing->floatBottom - drawing->floatTop;
    // A drawing without extent would divide by zero; it prints at full size.
    if (!(width > 0.0f) || !(height > 0.0f))
        return 1.0f;
    // The tighter direction wins: a 16 by 40 drawing on 8 by 10 paper gives 0.5 and 0.25, so 0.25
    // is used.
    return std::min((paper.floatRight - paper.floatLeft) / width, (paper.floatBottom - paper.floatTop) / height);
}

float ToolCalculateTileScale(FloatRect* drawing)
{
    const DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings || !drawing)
        return 1.0f;
    return PlanScaleCodeToTileScale(settings->planScaleIndex, settings->unitSystem == 4);
}
