#include "engine/construct3d/edging.h"

#include "engine/construct3d/built_pieces.h"
#include "engine/construct3d/scene_list.h"
#include "engine/construct3d/stairs.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/type_data.h"
#include "engine/model/splines.h"

#include <random>
#include <vector>

namespace {

constexpr float kBlockSpacing = 20.0f;
constexpr float kBlockHalfWidth = 4.0f;
constexpr int kLowestBlock = 12;
constexpr int kBlockHeights = 13;  // 12 to 24

std::minstd_rand sHeights;

int NextBlockHeight()
{
    std::uniform_int_distribution<int> extra(0, kBlockHeights - 1);
    return kLowestBlock + extra(sHeights);
}

}  // namespace

void SeedEdgingHeights(uint32_t seed)
{
    sHeights.seed(seed);
}

void UpdateEdgingObject(Objex* edging)
{
    if (!edging || !gCurDocument || !CurrentDocState() || edging->type != kEdgingObj || edging->ringCount != 1 ||
        edging->pointCount < 2 || !edging->firstPoint)
        return;
    DropBuilt3DPieces(edging);
    const ScopedBuilt3DPieceTail tail(edging);
    // The first block stands on the first point.
    gWalkState = {kBlockSpacing, kBlockSpacing};
    const Poinz* last = edging->firstPoint;
    for (const Poinz* p = edging->firstPoint; p && p->next; p = p->next) {
        UpdateEdgingSegment(edging, p, p->next, &gWalkState);
        last = p->next;
    }
    if (edging->closed && last != edging->firstPoint)
        UpdateEdgingSegment(edging, last, edging->firstPoint, &gWalkState);
}

void UpdateEdgingLayer(Layer* layer)
{
    if (!layer || !layer->visible)
        return;
    for (Objex* object = layer->firstObject; object; object = object->next)
        UpdateEdgingObject(object);
}

void UpdateEdgingAllLayers(Layer* first)
{
    for (Layer* layer = first; layer; layer = layer->next)
        UpdateEdgingLayer(layer);
}

int UpdateEdgingSegment(Objex* edging, const Poinz* point, const Poinz* next, WalkState* state)
{
    if (!edging || !point || !next || !state)
        return 0;
    const int samples = WalkPathSegment(point, next, PathWalkStep(7), [&](const Vector3& a, const Vector3& b) {
        UpdateEdgingList(a, b, state, edging);
    });
    return samples;
}

void UpdateEdgingList(const Vector3& start, const Vector3& end, WalkState* state, Objex* edging)
{
    if (!state || !edging)
        return;
    // A walk that cannot advance would never end.
    const float spacing = state->spacing > 0.0f ? state->spacing : kBlockSpacing;
    float g = 0.0f;
    const float a = Direction(start, end, &g);
    float along = 0.0f;
    while (g > 0.0f) {
        const float e = spacing - state->walked;
        if (g < e) {
            state->walked += g;
            break;
        }
        along += e;
        const Vector3 at = Along(start, a, along);
        AppendEdgingObject(edging, at.x, start.y, at.z, a);
        state->walked = 0.0f;
        g -= e;
    }
}

void AppendEdgingObject(Objex* edging, float x, float y, float z, float angle)
{
    if (!edging || !edging->firstPoint)
        return;
    const Poinz* dress = edging->firstPoint;
    const int height = NextBlockHeight();
    // The plan square (x - 4, z - 4), (x + 4, z - 4), (x + 4, z + 4), (x - 4, z + 4)
    // turned by the angle: +x runs along the path, -z across it.
    const Vector3 c{x, y, z};
    const float across = angle + kHalfPi;
    const float h = kBlockHalfWidth;
    const std::vector<Vector3> corners{Along(Along(c, angle, -h), across, h), Along(Along(c, angle, h), across, h),
                                       Along(Along(c, angle, h), across, -h), Along(Along(c, angle, -h), across, -h)};
    Objex* block = AddBlock(edging, kEdgingObj, 0, corners, y - 1.0f, y - static_cast<float>(height),
                            {dress->leftTextureID, dress->leftColor, dress->leftTextureScale});
    if (!block)
        return;
    for (Poinz* p = block->firstPoint; p; p = p->next) {
        p->rightTextureID = dress->rightTextureID;
        p->rightColor = dress->rightColor;
        p->rightTextureScale = dress->rightTextureScale;
    }
}
