/*
 * Prepares the host's design to receive an imported drawing and maps the unit menu's tags to
 * scales. The reader empties the layers only after the whole file body has been read, and the
 * chosen tag is kept in the settings between runs.
 */
#include "tools/indraft/import_exchange.h"

#include "engine/fileformats/exchange_read_tool.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/model/shell_services.h"

#include <QSettings>

#include <array>

float gDXFScale = 2.0f;

namespace {

constexpr int32_t kDetailPlanBit = 256;

// Stream units (2 to the inch) per unit of the file, by menu tag.
constexpr std::array<float, 7> kUnitScales = {2.0f, 24.0f, 72.0f, 0.07874f, 0.7874f, 7.874f, 78.74f};

}  // namespace

std::optional<float> DXFScaleForUnitTag(int tag)
{
    // Tags index the table directly: 1, feet, gives 24, which is 12 inches at 2 units each.
    if (tag < 0 || tag >= static_cast<int>(kUnitScales.size()))
        return std::nullopt;
    return kUnitScales[std::size_t(tag)];
}

int StoredImportUnitTag()
{
    const int tag = QSettings().value(DXFImportScaleKey, 0).toInt();
    return DXFScaleForUnitTag(tag) ? tag : 0;
}

void StoreImportUnitTag(int tag) { QSettings().setValue(DXFImportScaleKey, tag); }

bool IndraftPlugInFileRead(const char* path, int32_t toolID)
{
    if (!gCurDocument || !BeginPlugInFileRead(path, toolID))
        return false;
    if (!ReadPlugInFileBody(toolID) || !gCurDocument->itsDocState)
        return false;
    gShellServices.ViewTop();
    DocState* settings = gCurDocument->itsDocState;
    settings->cameraMode = kWalkThrough;
    // Adds the bit and keeps the others: 3 becomes 259.
    settings->visiblePlans |= kDetailPlanBit;
    settings->detailPlanMask |= kDetailPlanBit;
    settings->currentPlan |= kDetailPlanBit;
    // The layers themselves stay, as the imported objects need them.
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next)
        DeleteLayerObjects(layer);
    return true;
}
