#include "tools/common/print_scales.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/records.h"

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
    return std::min((paper.floatRight - paper.floatLeft) / width, (paper.floatBottom - paper.floatTop) / height);
}

float ToolCalculateTileScale(FloatRect* drawing)
{
    const DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings || !drawing)
        return 1.0f;
    const bool metric = settings->unitSystem == 4;
    switch (settings->planScaleIndex) {
    case 8: return metric ? 0.36f : 0.375f;
    case 9: return metric ? 0.72f : 0.75f;
    case 10: return metric ? 1.8f : 1.0f;
    case 11: return metric ? 3.6f : 1.5f;
    default: return 1.0f;
    }
}
