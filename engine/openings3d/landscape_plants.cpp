#include "engine/openings3d/landscape_plants.h"

#include "engine/construct3d/scene_build.h"
#include "engine/model/bounds.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/document_lists.h"
#include "engine/model/library_hooks.h"
#include "engine/model/objects.h"

#include <cstring>
#include <new>
#include <string>

namespace {
constexpr float kDefaultPlantWidth = 200.0f;
// A plant is drawn 0.85 times as wide as it is tall.
constexpr float kWidthPerHeight = 0.85f;
constexpr int16_t kPlantPointKind = 1;

Objex* BuildPlant(Layer* layer, uint8_t documentPen, PlantInfo* info, int32_t texture, const char* dataPath)
{
    const DocState* settings = CurrentDocState();
    RGBColor fill{65535, 65535, 65535};
    RGBColor pen{0, 0, 0};
    float penWidth = 1.0f;
    int16_t penStyle = 6;
    if (documentPen) {
        fill = settings->clearViewColor;
        pen = settings->penColor;
        penWidth = static_cast<float>(settings->penWidth);
        penStyle = settings->penStyle;
    }
    Objex* plant = CreateObject(kPlantObj, 1, 1, fill, pen, penWidth, penStyle, 0, EmptyBounds(), nullptr,
                                nullptr, nullptr, nullptr, nullptr);
    if (!plant) {
        if (info && gLibraryHooks.DeletePlantInfo)
            gLibraryHooks.DeletePlantInfo(info);
        return nullptr;
    }
    plant->planBits = settings->currentPlan;
    plant->plantInfo = info;
    plant->plantAge = settings->plantAge;
    plant->fillPattern = 0;  // no extra growth yet
    plant->followsTerrain = settings->workingElevation == 0.0f ? 1 : 0;
    if (dataPath) {
        plant->subtype = kOwnPicturePlantSubtype;
        const size_t length = std::strlen(dataPath);
        auto* copy = new (std::nothrow) char[length + 5]();
        if (copy)
            std::memcpy(copy, dataPath, length);
        plant->typeData = copy;
        plant->textureID2 = plant->textureID3 = plant->textureID4 = texture;
    }

    float width = kDefaultPlantWidth;
    if (info && gLibraryHooks.GetPlantBounds) {
        float grownWidth = 0.0f;
        float height = 0.0f;
        gLibraryHooks.GetPlantBounds(plant, &grownWidth, &height, 0);
        width = height * kWidthPerHeight;
    }
    const float y = GetLayerAbsBaseHeight(layer);
    const float corners[4][2] = {{0.0f, 0.0f}, {width, 0.0f}, {width, width}, {0.0f, width}};
    for (const auto& corner : corners) {
        Poinz* point = CreatePoint(kPlantPointKind, 1, 0, 0, 0, 0, corner[0], y, corner[1], 0, 0, 0, 0, 0, 0,
                                   nullptr);
        if (!point) {
            DeleteObj(plant);
            return nullptr;
        }
        point->leftTextureID = point->rightTextureID = texture;
        AppendPointToObject(point, plant);
    }
    AppendObjectToLayer(plant, layer);
    plant->ringCount = 1;
    FloatRect bounds = EmptyBounds();
    GetObjectBounds(plant, false, &bounds, false, false);
    plant->bounds = bounds;
    Float3DRect box = EmptyBounds3D();
    GetObject3DBounds(plant, false, &box, false);
    plant->bounds3D = box;
    RenderSingleObject(plant);
    return plant;
}
}  // namespace

Objex* BuildLandscapePlant(Layer* layer, uint8_t documentPen, int32_t plantTextureID)
{
    if (!layer || !gCurDocument || !CurrentDocState())
        return nullptr;
    PlantInfo* info = gLibraryHooks.CreatePlantInfo ? gLibraryHooks.CreatePlantInfo(plantTextureID) : nullptr;
    return BuildPlant(layer, documentPen, info, plantTextureID, nullptr);
}

Objex* BuildUserLandscapePlant(Layer* layer, uint8_t documentPen, const char* dataPath)
{
    if (!layer || !gCurDocument || !CurrentDocState() || !dataPath)
        return nullptr;
    PlantInfo* info = gLibraryHooks.CreateUserPlantInfo ? gLibraryHooks.CreateUserPlantInfo(dataPath) : nullptr;
    std::string path = dataPath;
    return BuildPlant(layer, documentPen, info, NewCustomTextureID(path), dataPath);
}
