#include "engine/construct3d/fences.h"

#include "engine/construct3d/built_pieces.h"
#include "engine/construct3d/scene_list.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/type_data.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The sizes of a built-in style, in plan units.
struct FenceStyle {
    float picketWidth, fenceHeight, gap, railThickness, gateHeight;
};

const FenceStyle* BuiltInStyle(int32_t style)
{
    static const FenceStyle kStyles[] = {
        {12.0f, 72.0f, 6.0f, 8.0f, 72.0f},     // picket
        {12.0f, 96.0f, 6.0f, 8.0f, 96.0f},     // ranch
        {16.0f, 72.0f, 6.0f, 8.0f, 72.0f},     // rail
        {10.0f, 144.0f, 0.0f, 0.0f, 144.0f},   // privacy: boards side by side, no rails
    };
    if (style < kPicketFenceStyle || style > kPrivacyFenceStyle)
        return nullptr;
    return &kStyles[style - kPicketFenceStyle];
}

// Pointed tops rise this far above their shoulders.
constexpr float kPicketPoint = 8.0f;
// A built-in gate: the rail stubs at each end, their thickness, the rise of
// the middle leaf's top, and the shortest segment that takes a gate.
constexpr float kGateStub = 6.0f;
constexpr float kGateRail = 8.0f;
constexpr float kGateCrown = 6.0f;
constexpr float kShortestGate = 50.0f;

// A corner of a flat piece: the distance along it and the height above 0,
// or the piece's base (its start point's y).
struct Corner {
    float along;
    float height;
    bool onBase = false;
};

// A flat face built along +x from (x, y, z) and turned to the direction,
// dressed on its two sides by the point's left and right segment materials
// (or both sides by the slot material).
Objex* AddFace(Objex* fence, float x, float y, float z, float angle, const std::vector<Corner>& corners,
               int32_t subtype, const Poinz* dress, const PieceMaterial* slot)
{
    const Vector3 start{x, y, z};
    std::vector<Vector3> ring;
    for (const Corner& c : corners)
        ring.push_back(AtY(Along(start, angle, c.along), c.onBase ? y : -c.height));
    const PieceMaterial left =
        slot ? *slot : PieceMaterial{dress->leftTextureID, dress->leftColor, dress->leftTextureScale};
    Objex* piece = AddPiece(fence, kFenceObj, subtype, ring, nullptr, left, false);
    if (piece && !slot) {
        for (Poinz* p = piece->firstPoint; p; p = p->next) {
            p->rightTextureID = dress->rightTextureID;
            p->rightColor = dress->rightColor;
            p->rightTextureScale = dress->rightTextureScale;
        }
    }
    return piece;
}

// The start of a piece `along` from p toward q, at p's y.
struct Segment {
    Vector3 p;
    float angle;
    float length;
    Vector3 At(float along) const { return Along(p, angle, along); }
};

Segment MakeSegment(const Poinz* p, const Poinz* q)
{
    Segment s{p->position, 0.0f, 0.0f};
    s.angle = Direction(p->position, q->position, &s.length);
    return s;
}

// The spans and posts of one section: one of each per span and post length,
// and the posts at its ends.
int64_t SectionPieces(float length, float spanLength, float postWidth)
{
    const double pitch = static_cast<double>(spanLength) + postWidth;
    if (!(pitch > 0.0) || !std::isfinite(pitch))
        return 2;
    const double spans = std::ceil(static_cast<double>(length) / pitch);
    return spans > 1e15 ? INT64_MAX : 2 * static_cast<int64_t>(spans) + 2;
}

void BuildSegment(Objex* fence, int32_t style, const Poinz* p, const Poinz* q)
{
    const bool gate = p->kind == kGatePointKind;
    if (style == kCustomFenceStyle) {
        if (gate)
            UpdateCustomGateSegment(fence, p, q);
        else
            UpdateCustomFenceSegment(fence, p, q);
    } else if (gate) {
        UpdateGateSegment(fence, p, q);
    } else {
        UpdateFenceSegment(fence, p, q);
    }
}

}  // namespace

int64_t CustomFencePieceCount(const Objex* fence, float spanLength, float postWidth)
{
    if (!fence || !fence->firstPoint)
        return 0;
    const float span = ToPlan(spanLength), post = ToPlan(postWidth);
    int64_t count = 0;
    for (const Poinz* p = fence->firstPoint; p && p->next; p = p->next) {
        if (p->kind == kGatePointKind)
            continue;
        count += SectionPieces(MakeSegment(p, p->next).length, span, post);
        if (count > kMostCustomFencePieces)
            return count;
    }
    return count;
}

void UpdateFenceObject(Objex* fence)
{
    if (!fence || !gCurDocument || !CurrentDocState() || fence->type != kFenceObj || fence->ringCount != 1 ||
        fence->pointCount < 2 || !fence->firstPoint)
        return;
    DropBuilt3DPieces(fence);
    const ScopedBuilt3DPieceTail tail(fence);
    const int32_t style = fence->textureID;
    if (style < kPicketFenceStyle || style > kCustomFenceStyle)
        return;
    const Poinz* last = fence->firstPoint;
    for (const Poinz* p = fence->firstPoint; p && p->next; p = p->next) {
        BuildSegment(fence, style, p, p->next);
        last = p->next;
    }
    if (fence->closed && last != fence->firstPoint)
        BuildSegment(fence, style, last, fence->firstPoint);
}

void UpdateFenceLayer(Layer* layer)
{
    if (!layer || !layer->visible)
        return;
    for (Objex* object = layer->firstObject; object; object = object->next)
        UpdateFenceObject(object);
}

void UpdateFenceAllLayers(Layer* first)
{
    for (Layer* layer = first; layer; layer = layer->next)
        UpdateFenceLayer(layer);
}

void UpdateFenceSegment(Objex* fence, const Poinz* p, const Poinz* q)
{
    if (!fence || !p || !q || !fence->firstPoint)
        return;
    const FenceStyle* style = BuiltInStyle(fence->textureID);
    if (!style)
        return;
    const float w = style->picketWidth, h = style->fenceHeight, g = style->gap, t = style->railThickness;
    const bool noRails = fence->textureID == kPrivacyFenceStyle;
    const Segment s = MakeSegment(p, q);
    float remaining = s.length;
    while (remaining > w && remaining > g) {
        const Vector3 at = s.At(s.length - remaining);
        AppendFencePicketObject(fence, at.x, at.y, at.z, s.angle, w, h);
        remaining -= w;
        if (!(remaining > w))
            break;
        if (!(remaining > g) || noRails)
            continue;
        const Vector3 gap = s.At(s.length - remaining);
        AppendFenceSpacerObjects(fence, gap.x, gap.y, gap.z, s.angle, g, t, h);
        remaining -= g;
    }
    // The last picket takes what is left (nothing on a section of no length).
    if (remaining > 0.0f) {
        const Vector3 at = s.At(s.length - remaining);
        AppendFencePicketObject(fence, at.x, at.y, at.z, s.angle, remaining, h);
    }
}

void UpdateGateSegment(Objex* fence, const Poinz* p, const Poinz* q)
{
    if (!fence || !p || !q || !fence->firstPoint)
        return;
    const FenceStyle* style = BuiltInStyle(fence->textureID);
    if (!style)
        return;
    const Segment s = MakeSegment(p, q);
    const float length = s.length;
    if (length < kShortestGate)
        return;
    const bool privacy = fence->textureID == kPrivacyFenceStyle;
    const float b = privacy ? 0.0f : kGateStub;
    const float t = privacy ? 0.0f : kGateRail;
    const float gh = style->gateHeight;
    const float inner = length - 2.0f * b;
    float side = inner / 4.0f, middle = inner - inner / 2.0f;
    if (inner - 12.0f >= 12.0f) {
        side = 6.0f;
        middle = inner - 12.0f;
    }
    if (b > 0.0f) {
        const Vector3 s0 = s.At(0.0f), s1 = s.At(length - b);
        AppendFenceSpacerObjects(fence, s0.x, s0.y, s0.z, s.angle, b, t, gh);
        AppendFenceSpacerObjects(fence, s1.x, s1.y, s1.z, s.angle, b, t, gh);
    }
    const Vector3 l = s.At(b);
    AddFace(fence, l.x, l.y, l.z, s.angle,
            {{0, 0, true}, {0, gh - kPicketPoint}, {side, gh}, {side, 0, true}}, 0, p, nullptr);
    const Vector3 r = s.At(length - b - side);
    AddFace(fence, r.x, r.y, r.z, s.angle,
            {{0, 0, true}, {0, gh}, {side, gh - kPicketPoint}, {side, 0, true}}, 0, p, nullptr);
    const Vector3 m = s.At(b + side);
    AddFace(fence, m.x, m.y, m.z, s.angle,
            {{0, 0, true},
             {0, gh},
             {middle / 4.0f, gh + kGateCrown},
             {3.0f * middle / 4.0f, gh + kGateCrown},
             {middle, gh},
             {middle, 0, true}},
            0, p, nullptr);
}

void UpdateCustomFenceSegment(Objex* fence, const Poinz* p, const Poinz* q)
{
    if (!fence || !p || !q || !fence->firstPoint)
        return;
    const float sl = ToPlan(fence->param1), sh = ToPlan(fence->param2);
    const float ph = ToPlan(fence->param3), pw = ToPlan(fence->param4);
    const Segment s = MakeSegment(p, q);
    const float length = s.length;
    const bool gateNext = q->kind == kGatePointKind;
    auto post = [&](float along) {
        const Vector3 at = s.At(along);
        AppendFencePostObject(fence, at.x, at.y, at.z, s.angle, pw, ph);
    };
    auto span = [&](float along, float width) {
        const Vector3 at = s.At(along);
        AppendCustomFencePicketObject(fence, at.x, at.y, at.z, s.angle, width, sh);
    };
    if (p == fence->firstPoint)
        post(0.0f);
    // A span and post that do not advance the walk would repeat forever, and
    // tiny ones would stop advancing it along a long section: such a section
    // gets its end posts only.
    if (sl + pw > 0.0f && SectionPieces(length, sl, pw) <= kMostCustomFencePieces) {
        float r = length;
        for (;;) {
            r -= pw / 2.0f;
            const bool fits = gateNext ? sl + pw < r : sl + pw / 2.0f < r;
            if (!fits)
                break;
            span(length - r, sl);
            r = r - sl - pw / 2.0f;
            post(length - r);
        }
        if (pw / 2.0f < r)
            span(length - r, r - pw / 2.0f);
    }
    // Before a gate the post stands inside the section, so the opening begins at its face.
    post(gateNext ? length - pw / 2.0f : length);
}

void UpdateCustomGateSegment(Objex* fence, const Poinz* p, const Poinz* q)
{
    if (!fence || !p || !q || !fence->firstPoint)
        return;
    const Segment s = MakeSegment(p, q);
    const float pw = ToPlan(fence->param4);
    AppendGatePanelObject(fence, s.p.x, s.p.y, s.p.z, s.angle, s.length, ToPlan(fence->param5));
    const Vector3 at = s.At(s.length + pw / 2.0f);
    AppendFencePostObject(fence, at.x, at.y, at.z, s.angle, pw, ToPlan(fence->param3));
}

void AppendFencePicketObject(Objex* fence, float x, float y, float z, float angle, float width, float height)
{
    if (!fence || !fence->firstPoint)
        return;
    AddFace(fence, x, y, z, angle,
            {{0, 0, true},
             {0, height - kPicketPoint},
             {width / 2.0f, height},
             {width, height - kPicketPoint},
             {width, 0, true}},
            0, fence->firstPoint, nullptr);
}

void AppendFenceSpacerObjects(Objex* fence, float x, float y, float z, float angle, float length, float thickness,
                              float fenceHeight)
{
    if (!fence || !fence->firstPoint)
        return;
    for (const float centre : {fenceHeight / 4.0f, 0.6f * fenceHeight}) {
        const float lo = centre - thickness / 2.0f, hi = centre + thickness / 2.0f;
        AddFace(fence, x, y, z, angle, {{0, lo}, {0, hi}, {length, hi}, {length, lo}}, 0, fence->firstPoint,
                nullptr);
    }
}

void AppendCustomFencePicketObject(Objex* fence, float x, float y, float z, float angle, float width,
                                   float height)
{
    if (!fence || !fence->firstPoint)
        return;
    AddFace(fence, x, y, z, angle, {{0, 0, true}, {0, height}, {width, height}, {width, 0, true}}, 0,
            fence->firstPoint, nullptr);
}

void AppendFencePostObject(Objex* fence, float x, float y, float z, float angle, float width, float height)
{
    if (!fence)
        return;
    AddBlock(fence, kFenceObj, kFencePostSubtype, SquareCorners({x, y, z}, angle, width / 2.0f), y - 1.0f,
             y - height, SlotMaterial(fence, 2));
}

void AppendGatePanelObject(Objex* fence, float x, float y, float z, float angle, float width, float height)
{
    if (!fence)
        return;
    const PieceMaterial panel = SlotMaterial(fence, 4);
    AddFace(fence, x, y, z, angle, {{0, 0, true}, {0, height}, {width, height}, {width, 0, true}},
            kGatePanelSubtype, nullptr, &panel);
}
