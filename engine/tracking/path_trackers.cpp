#include "engine/tracking/path_trackers.h"

#include "engine/construct3d/edging.h"
#include "engine/construct3d/scene_build.h"
#include "engine/construct3d/scene_list.h"
#include "engine/model/bounds.h"
#include "engine/model/conversion.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/duplicating.h"
#include "engine/model/edit_state.h"
#include "engine/model/objects.h"
#include "engine/model/outline_lengths.h"
#include "engine/model/parallel.h"
#include "engine/model/smoothing.h"
#include "engine/model/texture_coords.h"
#include "engine/model/type_data.h"
#include "engine/tracking/deck_construction.h"
#include "engine/tracking/polyline_tracker.h"
#include "engine/tracking/shape_trackers.h"
#include "engine/tracking/tracking_cycle.h"

#include <vector>

uint8_t gEdgingStyleFlag = 0;

namespace {
constexpr RGBColor kWhite{65535, 65535, 65535};
constexpr RGBColor kBlack{0, 0, 0};
constexpr ShortPoint kFullScale{100, 100};
constexpr int32_t kFloorPlanBits = 2;
constexpr int32_t kLandscapePlanBits = 128;
constexpr int32_t kPropertyLineTexture = 1151;
constexpr int32_t kPropertyLineSideTexture = 1150;
constexpr int32_t kGroundFillSideTexture = 1115;
constexpr int32_t kDuplicateInPlaceCommand = 5006;
// Pieces sit a little under what they lie on, so the two do not fight.
constexpr float kPropertyLineDrop = 1.0f;
constexpr float kGroundFillDrop = 2.0f;
constexpr float kFillDrop = 3.0f;
constexpr float kPathSurfaceDrop = 2.0f;

void SetSides(Objex* object, int32_t texture)
{
    for (Poinz* p = object->firstPoint; p; p = p->next) {
        p->leftTextureID = p->rightTextureID = texture;
        p->leftColor = p->rightColor = kWhite;
        p->leftTextureScale = p->rightTextureScale = kFullScale;
    }
}

void Lower(Objex* object, float drop)
{
    for (Poinz* p = object->firstPoint; p; p = p->next)
        p->position.y += drop;
}

bool Ready() { return gCurDocument && CurrentDocState(); }

void Sides(Poinz* to, const Poinz* from)
{
    to->leftTextureID = from->leftTextureID;
    to->rightTextureID = from->rightTextureID;
    to->leftColor = from->leftColor;
    to->rightColor = from->rightColor;
    to->leftTextureScale = from->leftTextureScale;
    to->rightTextureScale = from->rightTextureScale;
}
}  // namespace

void TrackFloor(int32_t h, int32_t v, float x, float y, float z, int16_t stage)
{
    const DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings)
        return;
    Objex* floor = TrackGnrlPoly(h, v, x, y, z, stage, 0, 1, 1, kFloorObj);
    if (!floor || stage != kTrackEnd)
        return;
    if (floor->pointCount < 3) {
        DeleteObj(floor);
        return;
    }
    floor->type = gCurTool == kFloorCutoutTool ? kFloorCutoutObj : kFloorObj;
    floor->planBits = kFloorPlanBits;
    floor->fillColor = floor->penColor = kWhite;
    floor->textureID = 0;
    floor->textureID2 = gFlooringDefaultTexture;
    floor->textureID3 = 0;
    floor->color2 = floor->color3 = kWhite;
    floor->textureScale2 = floor->textureScale3 = kFullScale;
    floor->optionFlags |= 1;
    floor->param3 = settings->floorThickness;  // skirting depth
    SetSides(floor, gFlooringDefaultTexture);
    SetTextureFaceUV(floor);
    SetObjectPointLengths(floor);
    Update3DFloorSkirting(floor);
    RenderSingleObject(floor);
}

void TrackPropertyLine(int32_t h, int32_t v, float x, float y, float z, int16_t stage)
{
    if (!Ready())
        return;
    Objex* line = TrackGnrlPoly(h, v, x, y, z, stage, 0, 1, 1, kPropertyLineObj);
    if (!line || stage != kTrackEnd)
        return;
    line->type = kPropertyLineObj;
    line->planBits = kLandscapePlanBits;
    line->followsTerrain = 1;
    line->fillColor = line->penColor = kWhite;
    line->textureID = kPropertyLineTexture;
    SetSides(line, kPropertyLineSideTexture);
    SetObjectPointLengths(line);
    Lower(line, kPropertyLineDrop);
    if (line->pointCount < 3)
        DeleteObj(line);
}

void TrackGroundFill(int32_t h, int32_t v, float x, float y, float z, int16_t stage)
{
    const DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings)
        return;
    Objex* fill = TrackGnrlPoly(h, v, x, y, z, stage, 0, 1, 1, kGroundFillObj);
    if (!fill || stage != kTrackEnd)
        return;
    if (fill->pointCount < 3) {
        DeleteObj(fill);
        return;
    }
    fill->type = kGroundFillObj;
    fill->planBits = kLandscapePlanBits;
    fill->fillColor = fill->penColor = kBlack;
    fill->followsTerrain = 1;
    fill->textureID = settings->setting111;  // fill material
    fill->fillPattern = 0;
    SetSides(fill, kGroundFillSideTexture);
    SetTextureFaceUV(fill);
    SetObjectPointLengths(fill);
    Lower(fill, kGroundFillDrop);
    RenderSingleObject(fill);
}

void TrackPath(int32_t h, int32_t v, float x, float y, float z, int16_t stage)
{
    const DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings)
        return;
    Objex* path = TrackGnrlPoly(h, v, x, y, z, stage, settings->pathStyle == 0 ? 1 : 0, 0, 1, kPathwayObj);
    if (!path || stage != kTrackEnd)
        return;
    path->type = kPathwayObj;
    path->planBits = kLandscapePlanBits;
    path->penWidth = settings->pathWidth;
    path->fillColor = path->penColor = kBlack;
    path->followsTerrain = 1;
    path->textureID = settings->setting113;  // path material
    path->optionFlags = 0;
    path->optionValue = settings->pathStyle;
    path->fillPattern = 0;
    SetSides(path, gPathDefaultTexture);
    Update3DPath(path);
    RenderSingleObject(path);
}

void TrackFill(int32_t h, int32_t v, float x, float y, float z, int16_t stage)
{
    const DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings)
        return;
    Objex* fill = TrackOval(h, v, x, y, z, stage);
    if (!fill || stage != kTrackEnd)
        return;
    fill->type = kFillObj;
    fill->planBits = kLandscapePlanBits;
    fill->fillColor = fill->penColor = kBlack;
    fill->followsTerrain = 1;
    fill->textureID = settings->setting111;  // fill material
    fill->fillPattern = 0;
    SetSides(fill, gFillDefaultTexture);
    Lower(fill, kFillDrop);
    RenderSingleObject(fill);
}

void TrackEdging(int32_t h, int32_t v, float x, float y, float z, int16_t stage)
{
    const DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings)
        return;
    Objex* edging = TrackGnrlPoly(h, v, x, y, z, stage, gEdgingStyleFlag == 0 ? 1 : 0, 0, 1, kOpenPolygonObj);
    if (!edging || stage != kTrackEnd)
        return;
    edging->type = kEdgingObj;
    edging->planBits = kLandscapePlanBits;
    edging->fillColor = edging->penColor = settings->edgingColor;
    edging->followsTerrain = 1;
    edging->optionValue = gEdgingStyleFlag;
    SetSides(edging, gEdgingDefaultTexture);
    UpdateEdgingObject(edging);
    RenderSingleObject(edging);
}

namespace {
// Edging strips along both sides of a path; false when either side could
// not be made.
bool AddPathEdging(Objex* path)
{
    UnsmoothObject(path);
    const float half = path->penWidth / 2.0f;
    Objex* left = MakeOpenParallel(path, half, 7);
    Objex* right = MakeOpenParallel(path, half, 8);
    const bool made = left && right;
    if (made) {
        if (path->optionValue == 0) {
            SmoothObject(path);
            SmoothObject(left);
            SmoothObject(right);
        }
        for (Objex* side : {left, right}) {
            side->type = kEdgingObj;
            side->ringCount = 1;
            UpdateEdgingObject(side);
            Objex* pieces = static_cast<Objex*>(side->typeData);
            side->typeData = nullptr;
            for (Objex* piece = pieces; piece;) {
                Objex* next = piece->next;
                piece->prev = piece->next = nullptr;
                AppendBuilt3DPiece(path, piece);
                piece = next;
            }
        }
    }
    DeleteObj(left);
    DeleteObj(right);
    return made;
}
}  // namespace

void Update3DPath(Objex* path)
{
    if (!path || path->type != kPathwayObj || !Ready())
        return;
    DropBuilt3DPieces(path);
    if (path->fillPattern == 2 && !AddPathEdging(path))
        return;
    if (Objex* surface = Construct3DPath(path))
        AppendBuilt3DPiece(path, surface);
}

void Update3DPathLayer(Layer* layer)
{
    if (!layer || !layer->visible)
        return;
    for (Objex* object = layer->firstObject; object; object = object->next)
        Update3DPath(object);
}

void Update3DPathAllLayers(Layer* first)
{
    for (Layer* layer = first; layer; layer = layer->next)
        Update3DPathLayer(layer);
}

Objex* Construct3DPath(Objex* path)
{
    if (!path || !path->firstPoint || !Ready() || !gCurDocument->itsLayers)
        return nullptr;
    if (!path->layer && !gCurDocument->itsCurLayer)
        return nullptr;
    UnsmoothObject(path);
    // The copy leaves the path's children (and pieces) where they are.
    Objex* children = path->firstChild;
    path->firstChild = nullptr;
    Objex* copy = DuplicateObject(path, nullptr, nullptr, FloatPoint{0.0f, 0.0f}, true, kDuplicateInPlaceCommand);
    path->firstChild = children;
    if (!copy)
        return nullptr;
    if (!copy->layer)
        AppendObjectToLayer(copy, path->layer ? path->layer : gCurDocument->itsCurLayer);
    DropBuilt3DPieces(copy);
    int32_t count = 0;
    for (const Poinz* p = copy->firstPoint; p; p = p->next)
        ++count;
    copy->pointCount = count;
    copy->optionFlags = 0;  // a band centred on the line
    Objex* outline = MakeParallel(copy, path->penWidth, true);
    // Anything but a closed band means the outline could not be made.
    if (!outline || !outline->closed) {
        DeleteObj(outline);
        return nullptr;
    }
    if (path->optionValue == 0) {
        SmoothObject(path);
        SmoothObject(outline);
        std::vector<Poinz*> points;
        for (Poinz* p = outline->firstPoint; p; p = p->next)
            points.push_back(p);
        const size_t n = points.size() / 2;
        if (n > 1) {
            // Both end caps stay straight.
            for (Poinz* p : {points[n - 1], points[n], points.back(), points.front()})
                p->inTangent = p->outTangent = Vector3{};
        }
    }
    outline->type = kPathSurfaceObj;
    const Poinz* first = path->firstPoint;
    outline->fillColor = outline->penColor = first->leftColor;
    SetTextureFaceUV(outline);
    SetObjectPointLengths(outline);
    SetTextureFaceUV(path);
    SetObjectPointLengths(path);
    for (Poinz* p = outline->firstPoint; p; p = p->next) {
        Sides(p, first);
        p->position.y += kPathSurfaceDrop;
    }
    UnlinkObject(outline);
    outline->sourceObject = path;
    RecomputeObjectBounds(outline);
    return outline;
}
