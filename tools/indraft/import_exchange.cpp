#include "tools/indraft/import_exchange.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/exchange_layout.h"
#include "engine/fileformats/exchange_read_tool.h"
#include "engine/fileformats/exchange_settings.h"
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
constexpr const char* kFloorNames[] = {"First Floor", "Second Floor", "Third Floor"};

// Stream units (2 to the inch) per unit of the file, by menu tag.
constexpr std::array<float, 7> kUnitScales = {2.0f, 24.0f, 72.0f, 0.07874f, 0.7874f, 7.874f, 78.74f};

}  // namespace

std::optional<float> DXFScaleForUnitTag(int tag)
{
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
    bool ok = DoReadPlugInDocState();
    gPlugInputVersion = sInputVersion;
    gPlugInputPlatform = sInputPlatform;
    if (ok) {
        while (gCurDocument->itsLayers)
            DeleteLayer(gCurDocument->itsLayers);
        gCurDocument->itsCurLayer = nullptr;
        gCurDocument->itsCur2DLayer = nullptr;
        DoReadPlugInObjects();
        ok = !ExchangeReadDamaged() && DoReadPlugInBlackBox(toolID);
    }
    ReleaseInputStream();
    Layer* floors[3] = {};
    for (int i = 0; i < 3; ++i)
        floors[i] = GetLayerFromName(kFloorNames[i]);
    if (!ok || !floors[0] || !floors[1] || !floors[2] || !gCurDocument->itsDocState)
        return false;
    for (Layer* floor : floors) {
        if (floor->active && floor->visible) {
            gCurDocument->itsCurLayer = floor;
            break;
        }
    }
    gShellServices.ViewTop();
    DocState* settings = gCurDocument->itsDocState;
    settings->cameraMode = kWalkThrough;
    settings->visiblePlans |= kDetailPlanBit;
    settings->detailPlanMask |= kDetailPlanBit;
    settings->currentPlan |= kDetailPlanBit;
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next)
        DeleteLayerObjects(layer);
    return true;
}
