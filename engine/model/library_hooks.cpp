/*
 * Default entries for the content library's hook table: each logs its name and arguments through
 * RecordHookCall and does nothing else. Those that return a plant record answer null, so a caller
 * must cope with null as long as the defaults are in force.
 */
#include "engine/model/library_hooks.h"

#include "engine/model/hooks.h"

#include <string>

namespace {
PlantInfo* RecordCreatePlantInfo(long textureID)
{
    RecordHookCall("CreatePlantInfo", std::to_string(textureID));
    return nullptr;
}

PlantInfo* RecordCreateUserPlantInfo(const char* path)
{
    RecordHookCall("CreateUserPlantInfo", path ? path : "null");
    return nullptr;
}

PlantInfo* RecordDuplicatePlantInfo(const PlantInfo* info)
{
    RecordHookCall("DuplicatePlantInfo", PointerDetail(info));
    return nullptr;
}

void RecordDeletePlantInfo(PlantInfo* info) { RecordHookCall("DeletePlantInfo", PointerDetail(info)); }

// Leaves width and height unwritten, so a caller that reads them afterwards has to set them first.
void RecordGetPlantBounds(Objex* plant, float*, float*, int rescale)
{
    RecordHookCall("GetPlantBounds", PointerDetail(plant) + " " + std::to_string(rescale));
}
}  // namespace

constexpr LibraryHooks kRecordingLibraryHooks{
    .CreatePlantInfo = &RecordCreatePlantInfo,
    .CreateUserPlantInfo = &RecordCreateUserPlantInfo,
    .DuplicatePlantInfo = &RecordDuplicatePlantInfo,
    .DeletePlantInfo = &RecordDeletePlantInfo,
    .GetPlantBounds = &RecordGetPlantBounds,
};

// Initialised at compile time, so the hooks can be called even from other files' static
// initialisers.
constinit LibraryHooks gLibraryHooks = kRecordingLibraryHooks;
