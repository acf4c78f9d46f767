/*
 * Loads the appliance the current cabinet state asks for and moves it into place. An insert finds
 * the file names by kind and code, parses each file into a layer kept in a map, and puts copies of
 * its pieces on the document's current layer. Moves work through the selection, so what is
 * selected before each step decides what it touches. A resize reads heights and elevations from
 * the cabinet state, so the steps that set them must run first.
 */
#include "tools/kistra/cabinet_appliances.h"

#include "engine/fileformats/library_object_file.h"
#include "engine/fileformats/object_section.h"
#include "engine/model/deleting.h"
#include "engine/model/dispatch.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/duplicating.h"
#include "engine/model/globals.h"
#include "engine/model/object_edits.h"
#include "engine/model/objects.h"
#include "engine/model/render_hooks.h"
#include "engine/model/selection.h"
#include "engine/model/support_folders.h"
#include "engine/model/transforms.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "engine/model/working_plane.h"
#include "tools/kistra/cabinet_model.h"

#include <filesystem>
#include <map>

namespace {

struct ModelRow {
    int32_t kind;
    int16_t code;  // 0: any code
    const char* files[2];
};

// The first row that fits wins; the last row has two files, and both are inserted.
const ModelRow kModelRows[] = {
    {kBaseUnit, kDishwasher, {"dishwasher.qtm", nullptr}},
    {kBaseUnit, kOvenRange, {"OvenRange.qtm", nullptr}},
    {kBaseUnit, kBuiltInOven, {"BaseOven.qtm", nullptr}},
    {kBaseUnit, kRangeOverDoors, {"Range.qtm", nullptr}},
    {kWallUnit, kMicrowave, {"Microwave.qtm", nullptr}},
    {kIslandUnit, kIslandRange, {"Range.qtm", nullptr}},
    {kRefrigeratorEnclosure, kSideBySideRefrigerator, {"sidebysidefridge.qtm", nullptr}},
    {kRefrigeratorEnclosure, kStackedRefrigerator, {"stackedfridge.qtm", nullptr}},
    {kTallOvenUnit, kDoubleOven, {"DoubleOven.qtm", nullptr}},
    {kTallOvenUnit, kSingleOven, {"SingleOven.qtm", nullptr}},
    {kOvenRangeUnitKind, 0, {"BaseOvenUnit.qtm", "CountertopStove.qtm"}},
};

// Parsed models by path, each on a layer of its own that no document holds.
std::map<std::string, Layer*> sModels;

void ResetApplianceGlobals() { ForgetApplianceModels(); }
// The initialiser matters here: it registers the reset while statics are set up.
const bool sRegistered = RegisterGlobalsReset(&ResetApplianceGlobals);

// The model of the path, read on first use; null when it cannot be read.
Layer* ParsedModel(const std::string& path)
{
    if (auto found = sModels.find(path); found != sModels.end())
        return found->second;
    Layer* model = CreateLayer("appliance model", 1, 1, nullptr);
    if (!model)
        return nullptr;
    bool read = false;
    {
        // The reader is aimed at the model's layer by swapping the document's current layer. The
        // block ends before the failure test below, so the document has its own layer back by the
        // time the model's may be disposed.
        ScopedGlobal<Layer*> into(gCurDocument->itsCurLayer, model);
        // Nothing of the parsed model reaches the 3D scene; its copies do.
        ScopedGlobal<uint8_t> unrendered(gSymbarObjectDrop, 1);
        read = ObjectFileRead(path.c_str());
    }
    // A read that succeeds but brings no object counts as a failure too. Failures are not kept in
    // the map, so the next insert tries the file again.
    if (!read || !model->firstObject) {
        DisposeLayer(model);
        return nullptr;
    }
    sModels.emplace(path, model);
    return model;
}

// Copies of the model's pieces on the current layer, selected.
void AddModelCopies(const Layer* model)
{
    Layer* layer = gCurDocument->itsCurLayer;
    if (!layer)
        return;
    for (Objex* source = model->firstObject; source; source = source->next) {
        Objex* copy = DuplicateObject(source, nullptr, nullptr, FloatPoint{}, false, kDuplicateCommand);
        if (!copy)
            continue;
        AppendObjectToLayer(copy, layer);
        SelectObj(copy, kSelect, 0);
        gRenderHooks.ObjectChanged3D(copy);
    }
}

void LoadModel(const std::string& file)
{
    const OptionalPath folder = LocalDomainOEMSym3DPath();
    if (!folder)
        return;
    const std::string path = (std::filesystem::path(*folder) / file).string();
    ScopedGlobal<uint8_t> symbol(gOpenSymbol, 1);
    // With the old selection cleared, only this file's copies are centred; a second file does not
    // move the first one's pieces.
    SelectAllLayers(gCurDocument->itsLayers, kDeselect, 0);
    if (const Layer* model = ParsedModel(path))
        AddModelCopies(model);
    FloatRect box{};
    CenterObjects(true, &box);
}

// The offset is taken in the given view, which is set for this call alone: a lift uses the front
// view, a move along z the plan view.
void MoveSelection(float dx, float dy, float dz, int16_t orientation)
{
    DocState* settings = gCurDocument->itsDocState;
    ScopedGlobal<int16_t> plane(settings->viewOrientation, orientation);
    TransformRecord record{};
    record.offset = {dx, dy, dz};
    record.scale = {1.0f, 1.0f, 1.0f};
    SelectedObjectAllLayers(gCurDocument->itsLayers, 1, kMoveCommand, reinterpret_cast<intptr_t>(&record));
}

}  // namespace

std::vector<std::string> ApplianceModelFiles(int32_t kind, int16_t applianceCode)
{
    // Only the low 16 bits count, read as signed: 0x00020003 is looked up as 3.
    const int32_t low = static_cast<int16_t>(kind & 0xFFFF);
    for (const ModelRow& row : kModelRows) {
        if (row.kind != low || (row.code != 0 && row.code != applianceCode))
            continue;
        std::vector<std::string> files;
        for (const char* file : row.files)
            if (file)
                files.emplace_back(file);
        return files;
    }
    return {};
}

void InsertAppObject(int32_t kind)
{
    if (!gCurCabinetState || !gCurDocument || !gCurDocument->itsDocState)
        return;
    for (const std::string& file : ApplianceModelFiles(kind, gCurCabinetState->applianceCode))
        LoadModel(file);
}

// Depth is measured from the unit's middle, with the front at +depth / 2. With height 34.5,
// counter 1.5 and depth 24, an oven range gets lift 35 and z 2. Refrigerators and tall ovens take
// the default case, whose applianceElevation the base resize sets.
AppliancePlacement AppliancePlacementOf(const CabinetState& s)
{
    const float onCounter = s.height + s.counterThickness - 1;
    switch (s.applianceCode) {
    case kOvenRange: return {onCounter, s.depth / 2 - 10};
    case kMicrowave: return {s.topBoxElevation, -s.depth / 2 + s.topDepth - 1};
    case kBuiltInOven: return {onCounter, s.depth / 2 + 2};
    case kRangeOverDoors: return {onCounter, s.depth / 2 - 12};
    case kIslandRange: return {onCounter, 0};
    case kDishwasher: return {onCounter, s.depth / 2 + 1};
    default: return {s.applianceElevation, s.depth / 2 + 1.6f};
    }
}

void ResizeAppObject()
{
    if (!gCurDocument || !gCurDocument->itsDocState || !gCurCabinetState)
        return;
    SelectAllLayers(gCurDocument->itsLayers, kDeselect, 0);
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next)
        for (Objex* object = layer->firstObject; object; object = object->next)
            if (object->type == kImportedSolidObj)
                SelectObj(object, kSelect, 0);
    const DocState* settings = gCurDocument->itsDocState;
    const AppliancePlacement place = AppliancePlacementOf(*gCurCabinetState);
    // The previous lift is undone first, so a lift never adds up.
    MoveSelection(0, -gAppTranslateY, 0, kFrontViewOrientation);
    // Up is negative on the screen. If the lift converts to 70, the pieces move by -70, -70 is
    // stored, and the next resize starts by moving them +70.
    const float v = ConvertWorldToScreen(place.lift, settings, false);
    MoveSelection(0, -v, 0, kFrontViewOrientation);
    gAppTranslateY = -v;
    FloatRect box{};
    // Centring puts the pieces back on the plan's centre, so the z move starts from there each
    // time and needs no stored value to undo it.
    CenterObjects(true, &box);
    MoveSelection(0, 0, ConvertWorldToScreen(place.alongZ, settings, false), kPlanViewOrientation);
}

void DeleteAppObject()
{
    if (!gCurDocument || !gCurDocument->itsDocState)
        return;
    if (gCurCabinetState) {
        for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
            Objex* object = layer->firstObject;
            while (object) {
                // The next pointer is read first, since the object may be gone after the delete.
                Objex* next = object->next;
                if (object->type == kImportedSolidObj)
                    DeleteObj(object);
                object = next;
            }
        }
    }
    SelectAllLayers(gCurDocument->itsLayers, kDeselect, 0);
}

void ForgetApplianceModels()
{
    for (auto& [path, model] : sModels)
        DisposeLayer(model);
    sModels.clear();
}
