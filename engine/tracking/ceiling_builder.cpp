#include "engine/tracking/ceiling_builder.h"

#include "engine/construct3d/scene_build.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/areas.h"
#include "engine/model/bounds.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/conversion.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/groups_floors.h"
#include "engine/model/objects.h"
#include "engine/model/outline_lengths.h"
#include "engine/model/parallel.h"
#include "engine/model/selection.h"
#include "engine/model/texture_coords.h"
#include "engine/model/units.h"
#include "engine/tracking/deck_construction.h"

#include <algorithm>
#include <cmath>
#include <vector>

float gFlooringElevation = 0.0f;
float gFlooringExtension = 0.0f;
float gCeilingElevation = 96.0f;
float gCeilingExtension = 0.0f;
float gSoffitElevation = 0.0f;
uint8_t gSoffitConfig = 0;
Objex* gTheWallObject = nullptr;

namespace {

constexpr RGBColor kWhite{65535, 65535, 65535};
constexpr ShortPoint kFullScale{100, 100};
constexpr int32_t kFloorPlanBits = 2;
constexpr int16_t kLeftSide = 7;
constexpr int16_t kRightSide = 8;
constexpr char kBuildUndoName[] = "Build Ceiling/Floor";

bool IsInteriorWall(const Objex* wall) { return wall->altColor.red == 1; }

// The side an extension builds on, by its sign and the wall's winding.
int16_t SideFor(Objex* wall, float extension)
{
    const bool clockwise = IsObjectClockwise(wall) != 0;
    return (!clockwise && extension >= 0.0f) || (clockwise && extension < 0.0f) ? kRightSide : kLeftSide;
}

std::vector<Poinz*> PointsOf(const Objex* object)
{
    std::vector<Poinz*> points;
    for (Poinz* p = object->firstPoint; p; p = p->next)
        points.push_back(p);
    return points;
}

// The finish every slab of the builder has; texture is slot 2's and the
// points' texture.
void FinishSlab(Objex* slab, int32_t texture, float elevation, float thickness)
{
    slab->closed = 1;
    slab->type = kFloorObj;
    slab->planBits = kFloorPlanBits;
    slab->fillColor = slab->penColor = kWhite;
    slab->textureID = 0;
    slab->textureID2 = texture;
    slab->color2 = kWhite;
    slab->textureID3 = 0;
    slab->color3 = kWhite;
    slab->textureScale2 = slab->textureScale3 = kFullScale;
    slab->baseElevation = elevation;
    slab->param3 = thickness;
    SetTextureFaceUV(slab);
    SetObjectPointLengths(slab);
    for (Poinz* p = slab->firstPoint; p; p = p->next) {
        p->leftTextureID = p->rightTextureID = texture;
        p->leftColor = p->rightColor = kWhite;
        p->leftTextureScale = p->rightTextureScale = kFullScale;
    }
    UpdateObjectBounds(slab);
}

void BuildAndShow(Objex* slab)
{
    Update3DFloorSkirting(slab);
    ReRenderObject(slab);
}

// A soffit through the plan positions of the points, at the end of the layer.
Objex* MakeSoffit(Layer* layer, const std::vector<Vector3>& outline, float elevation, float thickness)
{
    const DocState* settings = CurrentDocState();
    if (!settings || !layer || outline.size() < 3)
        return nullptr;
    Objex* soffit = CreateObject(kFloorObj, 1, 1, kWhite, kWhite, static_cast<float>(settings->penWidth),
                                 settings->penStyle, 0, FloatRect{}, nullptr, nullptr, nullptr, layer, nullptr);
    if (!soffit)
        return nullptr;
    for (const Vector3& p : outline) {
        Poinz* point = CreatePointAt(p.x, 0.0f, p.z, soffit);
        if (!point) {
            DeleteObj(soffit);
            return nullptr;
        }
        AppendPointToObject(point, soffit);
    }
    FinishSlab(soffit, 0, elevation, thickness);
    soffit->textureScale1 = kFullScale;
    AppendObjectToLayer(soffit, layer);
    UpdateObjectBounds(soffit);
    BuildAndShow(soffit);
    return soffit;
}

}  // namespace

int InitializeAutoCeilingFloorDlgVar()
{
    if (!gCurDocument || !CurrentDocState() || !gCurDocument->itsCurLayer)
        return 0;
    Objex* found = nullptr;
    int walls = 0;
    for (Objex* o = gCurDocument->itsCurLayer->firstObject; o; o = o->next) {
        if (o->type == kWallObj && IsObjectSelected(o)) {
            ++walls;
            found = o;
        }
    }
    if (walls != 1)
        return 0;
    gTheWallObject = found;
    gFlooringElevation = found->baseElevation;
    gFlooringExtension = gCeilingExtension = -found->penWidth / 2.0f;

    const std::vector<Poinz*> points = PointsOf(found);
    const size_t count = points.size();
    const size_t segments = found->closed ? count : (count > 0 ? count - 1 : 0);
    float lowestSelected = 32000.0f;
    float lowest = 32000.0f;
    for (size_t i = 0; i < segments; ++i) {
        const Poinz* a = points[i];
        const Poinz* b = points[(i + 1) % count];
        lowest = std::min(lowest, a->segmentBaseElevation);
        if (a->selected && b->selected)
            lowestSelected = std::min(lowestSelected, a->segmentBaseElevation);
    }
    // A wall picked by one point has no whole segment selected: all of its
    // segments count then, rather than an elevation of 32000.
    float e = lowestSelected < 32000.0f ? lowestSelected : (lowest < 32000.0f ? lowest : 0.0f);
    if (!IsInteriorWall(found))
        e += found->param3;
    e += found->baseElevation;
    gCeilingElevation = gSoffitElevation = e;
    return 1;
}

int BuildAutoCeilingFloor(Objex* wall, bool buildFloor, float floorThickness, float floorElevation,
                          float floorExtension, bool buildCeiling, float ceilingThickness, float ceilingElevation,
                          float ceilingExtension)
{
    DocState* settings = CurrentDocState();
    if (!settings || !wall)
        return 0;
    struct Group {
        bool build;
        float thickness, elevation, extension;
    };
    std::vector<Objex*> made;
    for (const Group& g : {Group{buildFloor, floorThickness, floorElevation, floorExtension},
                           Group{buildCeiling, ceilingThickness, ceilingElevation, ceilingExtension}}) {
        if (!g.build)
            continue;
        const float distance = ConvertWorldToScreen(std::fabs(g.extension), settings, false);
        Objex* outline = CreateParallelObject(wall, SideFor(wall, g.extension), distance, true);
        if (!outline)
            continue;
        FinishSlab(outline, gFlooringDefaultTexture, g.elevation, g.thickness);
        made.push_back(outline);
    }
    for (Objex* slab : made) {
        BuildAndShow(slab);
        SelectObj(slab, kSelect, 0);
    }
    if (!made.empty())
        StoreUndo(kBuildUndoName);
    return static_cast<int>(made.size());
}

int BuildAutoSoffits(Objex* wall, float thickness, float elevation, float extension, bool join)
{
    DocState* settings = CurrentDocState();
    if (!settings || !wall || extension == 0.0f)
        return 0;
    const int16_t side = SideFor(wall, extension);
    const float half = ConvertWorldToScreen(wall->penWidth / 2.0f, settings, false);
    const float reach = half + ConvertWorldToScreen(std::fabs(extension), settings, false);
    Objex* innerLine = CreateParallelObject(wall, side, half, false);
    Objex* outerLine = CreateParallelObject(wall, side, reach, false);
    const std::vector<Poinz*> points = PointsOf(wall);
    int made = 0;
    if (innerLine && outerLine) {
        const std::vector<Poinz*> inner = PointsOf(innerLine);
        const std::vector<Poinz*> outer = PointsOf(outerLine);
        const size_t n = points.size();
        if (n >= 2 && inner.size() == n && outer.size() == n) {
            const size_t segments = wall->closed ? n : n - 1;
            const auto selected = [&](size_t i) { return points[i]->selected && points[(i + 1) % n]->selected; };
            const auto at = [&](const std::vector<Poinz*>& line, size_t i) { return line[i % n]->position; };
            Layer* layer = wall->layer;
            size_t i = 0;
            while (i < segments) {
                if (!selected(i)) {
                    ++i;
                    continue;
                }
                if (!join) {
                    const Vector3 a = at(inner, i), b = at(outer, i), c = at(outer, i + 1), d = at(inner, i + 1);
                    made += CreateSoffitObject(layer, &a, &b, &c, &d, elevation, thickness) ? 1 : 0;
                    ++i;
                    continue;
                }
                // A run of selected segments ends at the first point at the latest.
                const size_t start = i;
                while (i < segments && selected(i))
                    ++i;
                std::vector<Vector3> ring;
                for (size_t k = start; k <= i; ++k)
                    ring.push_back(at(inner, k));
                for (size_t k = i + 1; k-- > start;)
                    ring.push_back(at(outer, k));
                made += MakeSoffit(layer, ring, elevation, thickness) ? 1 : 0;
            }
        }
    }
    if (innerLine)
        DeleteObj(innerLine);
    if (outerLine)
        DeleteObj(outerLine);
    if (made)
        StoreUndo(kBuildUndoName);
    return made;
}

Objex* CreateSoffitObject(Layer* layer, const Vector3* p1, const Vector3* p2, const Vector3* p3, const Vector3* p4,
                          float elevation, float thickness)
{
    if (!layer || !p1 || !p2 || !p3 || !p4)
        return nullptr;
    return MakeSoffit(layer, {*p1, *p2, *p3, *p4}, elevation, thickness);
}
