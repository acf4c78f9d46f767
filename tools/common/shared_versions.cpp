/*
 * Holds small substitutes for shared functions, mostly switching off something the tools do
 * without. The rest narrow a shared routine by fixing its arguments or, for contour labels, choose
 * between two ways of drawing text.
 */
#include "tools/common/shared_versions.h"

#include "engine/fileformats/document_file.h"
#include "engine/fileformats/exchange_objects.h"
#include "engine/render/navigation.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/readouts.h"
#include "engine/model/selection.h"
#include "engine/model/units.h"
#include "engine/plan/plan_text.h"

bool DynamicDrawEngineWithoutFillColors() { return false; }

NavigationPlanRules MainWindowNavigationPlanRules()
{
    NavigationPlanRules rules;
    rules.dynamicViewPoint = false;
    rules.mouseLoopRedrawsPlan = false;
    return rules;
}

bool RenderLayerWithoutStatus() { return false; }

int32_t StandardTextWithoutBottomGrowth() { return 0; }

OptionalPath ToolLocalDomainAuxletPath()
{
    const OptionalPath root = LocalDomainApplicationSupportPath();
    // Without a support root there is no folder to name, so the caller gets an empty optional
    // rather than a path starting at "/Plugins".
    if (!root)
        return std::nullopt;
    return *root + "/" + kMakerFolder + "/Plugins";
}

// The second argument is ignored, and the result is whatever the document writer returns.
int ToolKeyFileWrite(const char* path, int) { return WriteDocumentFile(path, kDocumentWriteVersion); }

Objex* ToolReadAPlugInObject(Layer* layer, bool append)
{
    return ReadPlugInObjectByRules(layer, append, {.select = false, .rebuild3D = true});
}

void StoreNoPlugInData(std::unique_ptr<uint8_t[]>, int32_t, int32_t) {}

void DrawNoViewPoint(Base2DView*) {}

void NoGround() {}

void ToolDrawTopoLineElevation(Objex* line, Poinz* point)
{
    const DocState* settings = CurrentDocState();
    if (!line || !point || !settings || line->type != kTopoLineObj)
        return;
    std::string text;
    // A contour line carries its elevation in penWidth in screen units; it is converted to world
    // inches before it becomes text.
    ConvertInchesToStr(ConvertScreenToWorld(line->penWidth, settings, false), &text);
    if (IsObjectSelected(line))
        DrawDynamicText(text.c_str(), point->position.x, point->position.z, 0.0f);
    else
        DrawNormalText(text.c_str(), point->position.x, point->position.z, 0.0f);
}
