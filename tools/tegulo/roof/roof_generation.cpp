/*
 * Turns closed exterior wall structures into eaves outlines and hands each to the skeleton
 * builder. Each structure has its options in a state table, reached through the number in the
 * wall's optionValue, and a wall without a valid state is passed over when roofs are generated. A
 * generation offsets the wall into an outline, removes old panels if asked, updates the wall and
 * its attachments, offsets again, then centres the points and marks the real corners. The state
 * must exist before generation, since generating never creates one. The 3D scene is rebuilt after
 * a single generation, or once after a run over the whole document.
 */
#include "tools/tegulo/roof/roof_generation.h"

#include "engine/model/construction_hooks.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/lines.h"
#include "engine/model/object_edits.h"
#include "engine/model/objects.h"
#include "engine/model/parallel.h"
#include "engine/model/render_hooks.h"
#include "engine/model/shell_services.h"
#include "engine/model/units.h"
#include "engine/model/areas.h"
#include "tools/tegulo/roof/roof_sections.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

// Starts from, and resets to, the record's own initial values, which do not depend on the
// measurement system. A new state does not read it; UpdateAllRoofStatesUsingDefaults copies it
// into the existing ones.
RWWizardOptions gRWWizOpts;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int16_t kMetricWallPointKind = 10;

// Handles are 1-based positions; a freed slot stays empty so that no handle
// is ever reused for another structure.
std::vector<std::unique_ptr<RoofState>> sRoofStates;

// Frees every state, so a pointer got from GetRoofState must not be kept across a reset. Walls may
// still carry their handles; with the table empty these are out of range and answer null.
void ResetRoofGenerationGlobals()
{
    sRoofStates.clear();
    gRWWizOpts = RWWizardOptions{};
}

// Exists for its initializer: the reset is registered while static objects are set up, before any
// call into this code is needed.
const bool sRegistered = RegisterGlobalsReset(&ResetRoofGenerationGlobals);

// Every unit system but 3 counts as metric; without a document the answer is false.
bool IsMetricDocument()
{
    const DocState* settings = CurrentDocState();
    return settings && settings->unitSystem != 3;
}

// Walks all layers in order. The successor is fetched before the visit, so visit may delete the
// object it is given but not the one after it.
template <typename F>
void ForEachTopLevelObject(F&& visit)
{
    if (!gCurDocument)
        return;
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
        for (Objex* object = layer->firstObject; object;) {
            Objex* next = object->next;  // visit may delete the object
            visit(object);
            object = next;
        }
    }
}

void RenderAll()
{
    if (gRenderHooks.RenderAllLayers)
        gRenderHooks.RenderAllLayers();
}

void GenerateRoofImpl(Objex* wall, bool rebuildScene);

}  // namespace

void SetRWWizardDefaults(RWWizardOptions* options)
{
    if (!options || !CurrentDocState())
        return;
    // Starts from the record's initial values and replaces just four of them for metric, so the
    // switches and the height policy are the same in both systems.
    RWWizardOptions defaults;
    if (IsMetricDocument()) {
        defaults.pitchRatio = 9.6f;
        defaults.soffitDepth = 19.685039f;
        defaults.soffitElevation = 94.48819f;
        defaults.customWallHeight = 94.48819f;
    }
    *options = defaults;
}

// Pitch is the rise over a run of 12, in metric documents too: 12 gives atan(1) = 45 degrees, 1
// gives about 4.76.
double PitchToAngle(double pitch)
{
    return std::atan(pitch / 12.0) * 180.0 / kPi;
}

// The inverse: 45 degrees gives 12. The tangent grows without bound towards 90 degrees; at
// kMaxPitchAngle the result is still just under kMaxPitchRatio.
double AngleToPitch(double angle)
{
    return 12.0 * std::tan(angle * kPi / 180.0);
}

void ValidatePitchRatioValue(float* value)
{
    if (value)
        *value = std::clamp(*value, kMinPitchRatio, kMaxPitchRatio);
}

void ValidatePitchAngleValue(float* value)
{
    // The angle limits are the pitch limits put through PitchToAngle, so a change to one pair
    // needs the other changed with it.
    if (value && CurrentDocState())
        *value = std::clamp(*value, kMinPitchAngle, kMaxPitchAngle);
}

void ValidateSoffitDepthValue(float* value)
{
    if (value && CurrentDocState())
        *value = std::clamp(*value, 0.0f, kMaxSoffitDepth);
}

void ValidateBaseElevationValue(float* value)
{
    if (value)
        *value = std::clamp(*value, -kElevationLimit, kElevationLimit);
}

void ValidateWallHeightValue(float* value)
{
    if (value)
        *value = std::clamp(*value, kMinWallHeight, kMaxWallHeight);
}

bool IsClosedExteriorWallStructure(const Objex* object)
{
    return object && object->type == kWallObj && object->subtype == kExteriorWallSubtype && object->closed;
}

RoofState* GetRoofState(const Objex* wall)
{
    // Handle 0 means no state, and handle 3 reads slot 2. The upper bound also catches numbers
    // left over from before a reset.
    if (!wall || wall->optionValue <= 0 || size_t(wall->optionValue) > sRoofStates.size())
        return nullptr;
    RoofState* state = sRoofStates[size_t(wall->optionValue) - 1].get();
    // A copied record carries the handle of its source: only the owner's counts.
    return state && state->ownerWallID == wall->objectID ? state : nullptr;
}

// Every call appends a new state, even for a wall that already has one; the wall then points at
// the new one. The pointer returned stays good while the table grows, because the table holds
// pointers to the states and not the states themselves.
RoofState* CreateRoofStateForWall(Objex* wall)
{
    if (!IsClosedExteriorWallStructure(wall))
        return nullptr;
    std::unique_ptr<RoofState> state(new (std::nothrow) RoofState);
    if (!state)
        return nullptr;
    state->ownerWallID = wall->objectID;
    // Winding is recorded here, and generation reads it from the state.
    state->isClockwise = IsObjectClockwise(wall) != 0;
    state->pointCount = wall->pointCount;
    SetRWWizardDefaults(&state->options);
    sRoofStates.push_back(std::move(state));
    // The size after the push is the 1-based handle of the entry just added.
    wall->optionValue = static_cast<intptr_t>(sRoofStates.size());
    return sRoofStates.back().get();
}

void ClearRoofStateHandle(Objex* wall)
{
    if (wall)
        wall->optionValue = 0;
}

// Overwrites the options of each structure that has a state, including any set for it alone. No
// roof is regenerated here.
void UpdateAllRoofStatesUsingDefaults()
{
    ForEachTopLevelObject([](Objex* object) {
        if (!IsClosedExteriorWallStructure(object))
            return;
        if (RoofState* state = GetRoofState(object))
            state->options = gRWWizOpts;
    });
}

void CreateWallRegion(Objex* wall, short floor)
{
    if (!wall || (floor != 2 && floor != 3) || wall->pointCount < 3)
        return;
    VertexPoint* points = new (std::nothrow) VertexPoint[size_t(wall->pointCount)];
    if (!points)
        return;
    // Counts the points really copied, so a point list shorter than pointCount passes on no
    // unfilled entries.
    long count = 0;
    for (Poinz* p = wall->firstPoint; p && count < wall->pointCount; p = p->next, ++count) {
        points[count].x = p->position.x;
        points[count].y = p->position.y;
        points[count].z = p->position.z;
    }
    AddRegionToWallRegionList(points, count, floor);
}

int16_t GetLayerIDFromName(const char* name)
{
    if (!gCurDocument || !name)
        return 0;
    int16_t id = 1;
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next, ++id) {
        if (std::strcmp(layer->name, name) == 0)
            return id;
    }
    return 0;
}

Layer* GetLayerFromID(int16_t id)
{
    if (!gCurDocument)
        return nullptr;
    int16_t position = 1;
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next, ++position) {
        if (position == id)
            return layer;
    }
    // Any position not found ends here, including the 0 that GetLayerIDFromName answers for an
    // unknown name.
    return gCurDocument->itsCurLayer;
}

// A generated panel is tied to its structure by the wall's ID in textureID5. Panels on all layers
// are searched, and locked ones stay.
void DeleteGeneratedRoofPanels(uint32_t ownerWallID)
{
    ForEachTopLevelObject([ownerWallID](Objex* object) {
        if (object->type == kRoofPanelObj && uint32_t(object->textureID5) == ownerWallID && !IsObjectLocked(object))
            DeleteObj(object);
    });
}

float GetBasePanelElevationGivenPolicy(Objex* wall, RoofState* state)
{
    if (!wall || !wall->firstPoint || !state || !CurrentDocState())
        return kFallbackWallHeight;
    const float first = wall->firstPoint->startHeight;
    float lowest = first;
    float highest = first;
    double sum = 0.0;
    long count = 0;
    for (Poinz* p = wall->firstPoint; p; p = p->next, ++count) {
        lowest = std::min(lowest, p->startHeight);
        highest = std::max(highest, p->startHeight);
        sum += p->startHeight;
    }
    const bool varies = lowest != first || highest != first;
    float h = first;
    // The policy counts only when the heights differ; with equal heights even a custom height is
    // passed over. For start heights 120, 96 and 108 the first, 120, is used with the option off;
    // with it on, shortest gives 96, tallest 120 and averaged 324 / 3 = 108.
    if (state->options.adjustWallHeights && varies) {
        switch (state->options.wallHeightPolicy) {
        case kShortestWallHeight: h = lowest; break;
        case kTallestWallHeight: h = highest; break;
        case kAveragedWallHeight: h = static_cast<float>(sum / double(count)); break;
        case kCustomWallHeight: h = state->options.customWallHeight; break;
        default: h = kFallbackWallHeight; break;
        }
    }
    return wall->baseElevation + wall->param3 + h;
}

void CreateRoofWallLineVector(Objex* wall, RoofState* state, bool clockwise)
{
    const DocState* settings = CurrentDocState();
    if (!settings || !wall || !state || state->options.soffitDepth < 0.0f)
        return;
    // Emptied before the outline is made, so that each exit below leaves no entries;
    // GenerateRoofImpl sees the size mismatch and stops.
    state->wallLines.clear();
    const size_t size = size_t(std::max<int32_t>(wall->pointCount, 0));
    std::vector<WallLineEntry> entries(size);
    // Half the converted wall width plus twice the soffit depth: a width of 6 and a soffit of 18
    // give 3 + 36 = 39.
    float distance = ConvertWorldToScreen(wall->penWidth, settings, false) / 2.0f;
    if (state->options.includeSoffit)
        distance += 2.0f * state->options.soffitDepth;
    // Reversing the winding swaps left and right, so choosing the side by it keeps the offset on
    // the same side of the structure. The outline is a temporary object, and every path below must
    // delete it.
    Objex* outline = CreateParallelObject(wall, clockwise ? kParallelLeft : kParallelRight, distance, false);
    if (!outline)
        return;
    if (outline->pointCount < 2) {
        DeleteObj(outline);
        return;
    }
    // The outline is walked with the structure and never past either, nor
    // past the vector sized by the structure.
    size_t k = 0;
    // Positions come from the outline, but shape code and kind come from the wall point at the
    // same place in the list.
    Poinz* source = wall->firstPoint;
    float left = outline->firstPoint->position.x, right = left;
    float back = outline->firstPoint->position.z, front = back;
    for (Poinz* p = outline->firstPoint; p && source && k < size; p = p->next, source = source->next, ++k) {
        entries[k] = {p->position.x, p->position.z, long(source->topStyle), source->kind == kMetricWallPointKind};
    }
    // The centre is the middle of the bounding box, not the mean of the points: x from 0 to 400
    // gives 200 however the points are spread.
    for (Poinz* p = outline->firstPoint; p; p = p->next) {
        left = std::min(left, p->position.x);
        right = std::max(right, p->position.x);
        back = std::min(back, p->position.z);
        front = std::max(front, p->position.z);
    }
    // Both counts must agree, or shape codes would sit on the wrong corners: a structure of 6
    // points with an outline of 5 is dropped.
    const bool matches = k == size && long(outline->pointCount) == long(size);
    DeleteObj(outline);
    if (!matches)
        return;  // an outline that does not follow the structure point for point is not used
    state->wallLines = std::move(entries);
    state->centreX = (left + right) / 2.0f;
    state->centreZ = (back + front) / 2.0f;
}

// Marks a vertex valid when the outline changes direction there; points on a straight run become
// invalid. The list is treated as closed, so the first and last vertices are neighbours.
void ValidateWallVector(VertexPoint* vertices, long count)
{
    if (!vertices || count < 3)
        return;
    for (long i = 0; i < count; ++i) {
        const VertexPoint& previous = vertices[i == 0 ? count - 1 : i - 1];
        const VertexPoint& here = vertices[i];
        const VertexPoint& next = vertices[(i + 1) % count];
        float length = 0.0f;
        const double in = GetLineLengthAndAngle(previous.x, previous.z, here.x, here.z, &length);
        const double out = GetLineLengthAndAngle(here.x, here.z, next.x, next.z, &length);
        // Directions on either side of the half turn differ by almost a full circle though the
        // line is straight. Going in at 3.1415 and out at -3.1415 gives 6.283, which folds to
        // about 0.0002, under the limit, so the vertex is not a corner.
        double turn = std::fmod(std::abs(out - in), 2.0 * kPi);
        turn = std::min(turn, 2.0 * kPi - turn);
        vertices[i].isValid = turn > 0.001;
    }
}

namespace {

void GenerateRoofImpl(Objex* wall, bool rebuildScene)
{
    if (!wall || !wall->layer || !IsClosedExteriorWallStructure(wall))
        return;
    RoofState* state = GetRoofState(wall);
    if (!state)
        return;
    // A structure whose eaves outline does not follow it point for point is
    // not generated, and keeps its panels.
    CreateRoofWallLineVector(wall, state, state->isClockwise);
    if (wall->pointCount <= 0 || state->wallLines.size() != size_t(wall->pointCount))
        return;
    if (state->options.removeExistingPanels) {
        DeleteGeneratedRoofPanels(wall->objectID);
        Refresh();
    }
    // Read before the hooks below run on the wall.
    const float baseElevation = GetBasePanelElevationGivenPolicy(wall, state);
    // Changes the wall's own points, not a copy, so the flattening outlasts this generation.
    if (state->options.flattenGables) {
        for (Poinz* p = wall->firstPoint; p; p = p->next)
            p->topStyle = 0;
    }
    if (gConstructionHooks.Update3DWall)
        gConstructionHooks.Update3DWall(wall);
    if (gConstructionHooks.UpdateAllWallAttachments)
        gConstructionHooks.UpdateAllWallAttachments(wall);

    // Again: the shape codes may have been flattened.
    CreateRoofWallLineVector(wall, state, state->isClockwise);
    const long count = wall->pointCount;
    if (count <= 0 || state->wallLines.size() != size_t(count))
        return;
    std::unique_ptr<VertexPoint[]> vertices(new (std::nothrow) VertexPoint[size_t(count)]);
    if (!vertices)
        return;
    for (long i = 0; i < count; ++i) {
        const WallLineEntry& entry = state->wallLines[size_t(i)];
        // Coordinates become relative to the outline's centre, with z reversed: z 260 around
        // centre 200 becomes -60. The section carries the centre along.
        vertices[i].x = entry.x - state->centreX;
        vertices[i].y = 0.0f;
        vertices[i].z = -(entry.z - state->centreZ);
        vertices[i].shapeCode = entry.shapeCode;
        vertices[i].isKind10 = entry.isKind10;
        vertices[i].isValid = false;
    }
    // Needs every vertex filled in first, as each corner looks at both neighbours.
    ValidateWallVector(vertices.get(), count);

    RoofOutline outline;
    // Borrowed: the array is freed when this function returns.
    outline.points = vertices.get();
    outline.count = count;
    outline.isClockwise = state->isClockwise;
    RoofSection& section = outline.section;
    section.lockPanel = state->options.lockRoofPanelMovement;
    section.trimPanels = state->options.trimPanels;
    section.centreX = state->centreX;
    section.centreZ = state->centreZ;
    section.pitch = state->options.pitchRatio;
    section.baseElevation = baseElevation;
    section.soffitDepth = state->options.includeSoffit ? state->options.soffitDepth : 0.0f;
    // The floor number is the layer's position in the document's list, found by name.
    section.floorNumber = GetLayerIDFromName(wall->layer->name);
    // The same ID that DeleteGeneratedRoofPanels is given above for this wall.
    section.ownerWallID = long(wall->objectID);
    BuildSkeletonStructure(outline);

    Refresh();
    if (rebuildScene)
        RenderAll();
}

}  // namespace

void GenerateRoof(Objex* wall)
{
    GenerateRoofImpl(wall, true);
}

void GenerateRoofsForAllStructures()
{
    // Collected first: generating deletes panels that may follow a wall.
    std::vector<Objex*> walls;
    ForEachTopLevelObject([&walls](Objex* object) {
        if (IsClosedExteriorWallStructure(object))
            walls.push_back(object);
    });
    // The collected pointers stay good because the panel cleanup deletes only roof panels, never
    // walls. Structures without a state are skipped inside.
    for (Objex* wall : walls)
        GenerateRoofImpl(wall, false);
    RenderAll();
}
