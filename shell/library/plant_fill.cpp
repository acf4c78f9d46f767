// Filling an outline with plants, and refreshing placed plants after their
// info file changed.

#include "shell/library/plant_info.h"

#include "engine/construct3d/scene_build.h"
#include "engine/construct3d/triangulation.h"
#include "engine/model/bounds.h"
#include "engine/model/dispatch.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/library_hooks.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/planar_polygons.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/texture_info.h"
#include "engine/model/transforms.h"
#include "engine/openings3d/landscape_plants.h"
#include "platform/files.h"
#include "shell/library/sym_entry.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

float gPlantSpacing = 60.0f;
uint8_t gFillPerimeter = 1;
uint8_t gFillArea = 1;

namespace {

void ResetFillSettings()
{
    // These values must agree with the initialisers above, so that a reset gives the start-up
    // state.
    gPlantSpacing = 60.0f;
    gFillPerimeter = 1;
    gFillArea = 1;
}
const bool sRegistered = RegisterGlobalsReset(&ResetFillSettings);

// ---- one plant's record, read once for a whole fill ----
// A fill builds the same plant thousands of times; each build would read the
// info file again. While a fill runs the builders' record hooks copy the
// first record read for the entry.
struct FillRecordCache {
    PlantInfo* (*createBuiltIn)(long) = nullptr;
    PlantInfo* (*createUser)(const char*) = nullptr;
    PlantInfo* first = nullptr;
};
// The hooks are plain function pointers without a context argument, so the wrappers find the
// running fill's cache here; null outside a fill.
FillRecordCache* sCache = nullptr;

PlantInfo* CachedBuiltIn(long textureID)
{
    // The identifier counts only for the first read, which holds because a fill places a single
    // entry; a fill mixing plants would get the first one's record for all. The caller gets a
    // copy, since a plant frees its own record while the cache keeps the first.
    if (!sCache->first)
        sCache->first = sCache->createBuiltIn(textureID);
    return gLibraryHooks.DuplicatePlantInfo(sCache->first);
}

PlantInfo* CachedUser(const char* path)
{
    if (!sCache->first)
        sCache->first = sCache->createUser(path);
    return gLibraryHooks.DuplicatePlantInfo(sCache->first);
}

// Swaps the record hooks for as long as it lives, so an early return restores them too. Scopes
// must not nest: an inner one would save the caching wrapper as its original, and that wrapper,
// finding the inner cache empty, would call itself without end.
class ScopedFillRecordCache {
public:
    ScopedFillRecordCache()
    {
        cache_.createBuiltIn = gLibraryHooks.CreatePlantInfo;
        cache_.createUser = gLibraryHooks.CreateUserPlantInfo;
        sCache = &cache_;
        gLibraryHooks.CreatePlantInfo = &CachedBuiltIn;
        gLibraryHooks.CreateUserPlantInfo = &CachedUser;
    }
    ~ScopedFillRecordCache()
    {
        gLibraryHooks.CreatePlantInfo = cache_.createBuiltIn;
        gLibraryHooks.CreateUserPlantInfo = cache_.createUser;
        gLibraryHooks.DeletePlantInfo(cache_.first);
        sCache = nullptr;
    }
    ScopedFillRecordCache(const ScopedFillRecordCache&) = delete;
    ScopedFillRecordCache& operator=(const ScopedFillRecordCache&) = delete;

private:
    FillRecordCache cache_;
};

// ---- placing plants ----

struct PlantEntry {
    // Decides which of the other two is set: textureID for a built-in plant, picture for a custom
    // one.
    int32_t type = 0;
    int32_t textureID = 0;
    std::string picture;
};

std::optional<PlantEntry> SelectedPlantEntry()
{
    const std::optional<int32_t> type = gShellServices.SelectedSymEntryType();
    if (!type || (*type != kBuiltInPlantEntry && *type != kUserPlantEntry))
        return std::nullopt;
    PlantEntry entry;
    entry.type = *type;
    if (*type == kBuiltInPlantEntry) {
        const std::optional<int32_t> id = gShellServices.SelectedSymEntryTextureID();
        if (!id)
            return std::nullopt;
        entry.textureID = *id;
    } else {
        std::optional<std::string> data = gShellServices.SelectedSymEntryObjectData();
        if (!data || data->size() > kMaxPlantPathLength)
            return std::nullopt;
        entry.picture = std::move(*data);
    }
    return entry;
}

class PlantPlacer {
public:
    explicit PlantPlacer(const PlantEntry& entry) : entry_(entry) {}

    // Builds one plant centred on the plan point. Every object was deselected
    // before the fill, so the plant placed before is the only one to let go:
    // the result is what deselecting every layer each time gives.
    void placeAt(float x, float z)
    {
        Layer* layer = gCurDocument->itsCurLayer;
        Objex* plant = entry_.type == kBuiltInPlantEntry
                           ? BuildLandscapePlant(layer, 1, entry_.textureID)
                           : BuildUserLandscapePlant(layer, 1, entry_.picture.c_str());
        // A failed build skips this point; last_ keeps the earlier plant, which the next success
        // deselects.
        if (!plant)
            return;
        if (last_)
            SelectObj(last_, kDeselect, 0);
        SelectObj(plant, kSelect, 0);
        Float3DRect box = EmptyBounds3D();
        GetObject3DBounds(plant, true, &box, false);
        TransformRecord move;
        // Brings the box's centre onto the point: a box from 10 to 30 has its centre at 20, so x =
        // 100 gives an offset of 80. The height is left alone.
        move.offset = {x - (box.floatLeft + box.floatRight) / 2.0f, 0.0f,
                       z - (box.floatBack + box.floatFront) / 2.0f};
        SelectedObject(plant, 1, kMoveCommand, reinterpret_cast<intptr_t>(&move));
        last_ = plant;
    }

private:
    const PlantEntry& entry_;
    Objex* last_ = nullptr;
};

// Walks one segment from the distance left over by the one before.
void FillSegment(PlantPlacer& placer, const Poinz* from, const Poinz* to, float spacing)
{
    FloatPoint at;
    // With a spacing of 60, a first segment of 100 gets plants at 0 and 60. The loop only reads
    // gRemainingLength; the carry into the next segment rests on GetPointOnLineFromLength updating
    // it.
    for (float distance = gRemainingLength; GetPointOnLineFromLength(from, to, &at, distance);) {
        placer.placeAt(at.floatH, at.floatV);
        const float next = distance + spacing;
        // A distance too large to register the spacing would repeat one point for ever: in a
        // float, 16777216 + 1 is 16777216 again.
        if (next == distance)
            break;
        distance = next;
    }
}

void FillPerimeter(PlantPlacer& placer, const Objex* outline, float spacing)
{
    gRemainingLength = 0.0f;
    for (const Poinz* p = outline->firstPoint; p; p = p->next) {
        // The last point has no next: a closed outline walks back to the first point, an open one
        // ends, and a lone point forms no segment.
        if (p->next)
            FillSegment(placer, p, p->next, spacing);
        else if (outline->closed && p != outline->firstPoint)
            FillSegment(placer, p, outline->firstPoint, spacing);
    }
}

void FillArea(PlantPlacer& placer, const Objex* outline, float spacing)
{
    const Float3DRect box = outline->bounds3D;
    int32_t count = outline->pointCount;
    // count goes in by address, so the polygon is sized from it only after the call.
    PlaneVertex* flat = CreatePlanarPolygon(outline->firstPoint, &count);
    if (!flat)
        return;
    std::vector<FloatPoint> polygon(static_cast<size_t>(count > 0 ? count : 0));
    for (size_t i = 0; i < polygon.size(); ++i)
        polygon[i] = {flat[i].x, flat[i].z};
    DeletePlanarPolygon(flat);
    if (polygon.size() < 3)
        return;
    const int32_t n = static_cast<int32_t>(polygon.size());
    // The grid starts half a unit inside the box's low edges: for 0 to 120 and a spacing of 60, x
    // takes 0.5 and 60.5. Each grid point of the box is tested against the outline, so the work
    // grows with the box, not with the plants placed.
    for (float x = box.floatLeft + 0.5f; x <= box.floatRight; x += spacing) {
        for (float z = box.floatBack + 0.5f; z <= box.floatFront; z += spacing) {
            if (IsPointInsidePolygon(FloatPoint{x, z}, polygon.data(), n))
                placer.placeAt(x, z);
            if (z + spacing == z)
                break;
        }
        if (x + spacing == x)
            break;
    }
}

std::string FirstPointTextureInfoPath(long textureID)
{
    std::string path;
    GetTextureInfoFileNameFromID(static_cast<int32_t>(textureID), path);
    return path;
}

}  // namespace

void ApplePortFillObjectWithPlants(Objex* object)
{
    if (!object || !gCurDocument || !gCurDocument->itsCurLayer || !CurrentDocState())
        return;
    // The refusals come before the hooks and the selection are touched, so a refused fill leaves
    // both as they were.
    const std::optional<PlantEntry> entry = SelectedPlantEntry();
    if (!entry)
        return;
    // A spacing that does not move the walk on would never end it.
    const float spacing = gPlantSpacing;
    // The negated test also turns away NaN, for which the comparison is false.
    if (!(spacing > 0.0f) || !std::isfinite(spacing))
        return;
    ScopedFillRecordCache records;
    // One deselection for the whole fill (see PlantPlacer).
    SelectAllLayers(gCurDocument->itsLayers, kDeselect, 0);
    // Both walks share one placer, so the first plant of the area deselects the last one of the
    // perimeter; with two placers both would stay selected.
    PlantPlacer placer(*entry);
    if (gFillPerimeter)
        FillPerimeter(placer, object, spacing);
    if (gFillArea)
        FillArea(placer, object, spacing);
    gShellServices.UpdatePropertiesState(1);
}

void UpdateMatchingPlantsInfo(long textureID, const char* path)
{
    if (!gCurDocument || !CurrentDocState())
        return;
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
        for (Objex* o = layer->firstObject; o; o = o->next) {
            if (o->type != kPlantObj || !o->plantInfo)
                continue;
            const char* picture = static_cast<const char*>(o->typeData);
            // Only an own-picture plant is compared by path, and only when a path is given. Other
            // plants are compared by textureID even then, so a call with a path needs an
            // identifier that no unrelated plant carries.
            if (o->subtype == kOwnPicturePlantSubtype && picture && path) {
                if (!EqualsNoCase(path, picture))
                    continue;
                // The record's reader forms the info path from the picture's.
                InitializeUserPlantInfo(o->plantInfo, picture);
            } else {
                if (!o->firstPoint || o->firstPoint->leftTextureID != textureID)
                    continue;
                // Read as a custom plant's file: its defaults apply to missing keys.
                InitializeUserPlantInfo(o->plantInfo, FirstPointTextureInfoPath(textureID).c_str());
            }
            // The sizes are not used here, but GetPlantBounds returns without rescaling when an
            // output is null.
            float width = 0.0f, height = 0.0f;
            GetPlantBounds(o, &width, &height, 1);
            // GetPlantBounds selects a plant that it rescales, so the deselection has to follow
            // it. The rebuild below also covers plants it left unscaled.
            SelectObj(o, kDeselect, 0);
            ReRenderObject(o);
        }
    }
}
