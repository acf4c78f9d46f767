#include "engine/tracking/roof_panel_update.h"

#include "engine/construct3d/roofs.h"
#include "engine/construct3d/scene_list.h"
#include "engine/model/bounds.h"
#include "engine/model/builders.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/lines.h"
#include "engine/model/object_edits.h"
#include "engine/model/objects.h"
#include "engine/model/outline_lengths.h"
#include "engine/model/projection.h"
#include "engine/model/texture_coords.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "engine/model/working_plane.h"
#include "engine/tracking/roof_attachments.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
constexpr RGBColor kWhite{65535, 65535, 65535};
constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kPanelRed{65535, 0, 0};
constexpr ShortPoint kFullScale{100, 100};
constexpr int16_t kArrowPenStyle = 6;
// The slab is this many world units thick.
constexpr float kSlabThickness = 6.0f;
// The three points the slope plane is spanned by lie this far apart.
constexpr float kPlaneSpan = 100.0f;

// The plan centre of the panel's outline (its 3D box in x and z).
FloatPoint PanelCentre(const Objex* panel)
{
    float left = 0.0f, right = 0.0f, back = 0.0f, front = 0.0f;
    bool first = true;
    for (const Poinz* p = panel->firstPoint; p; p = p->next) {
        if (first) {
            left = right = p->position.x;
            back = front = p->position.z;
            first = false;
            continue;
        }
        left = std::min(left, p->position.x);
        right = std::max(right, p->position.x);
        back = std::min(back, p->position.z);
        front = std::max(front, p->position.z);
    }
    return {(left + right) / 2.0f, (back + front) / 2.0f};
}

// Puts the arrow's two points either side of the panel's centre along its
// slope direction, at y = 0, and stores its bounds.
void PlaceSlopeArrow(Objex* arrow, const Objex* panel)
{
    const FloatPoint c = PanelCentre(panel);
    float dx = 0.0f, dz = 0.0f;
    GetPointFromLengthAndAngle(DegreesToRadians(panel->param1), kSlopeArrowHalfLength, &dx, &dz);
    Poinz* tail = arrow->firstPoint;
    Poinz* head = tail ? tail->next : nullptr;
    if (!tail || !head)
        return;
    tail->position = {c.floatH - dx, 0.0f, c.floatV - dz};
    head->position = {c.floatH + dx, 0.0f, c.floatV + dz};
    RecomputeObjectBounds(arrow);
}

Objex* NewSlopeArrow(Objex* panel, bool selectedPoints)
{
    Objex* arrow = CreateObject(kRoofArrowObj, 0, 1, kWhite, kBlack, 1.0f, kArrowPenStyle, 0, FloatRect{}, nullptr,
                                nullptr, panel, panel->layer, nullptr);
    if (!arrow)
        return nullptr;
    arrow->penWidth = panel->penWidth;
    arrow->ringCount = 1;
    arrow->planBits = panel->planBits;
    for (int i = 0; i < 2; ++i) {
        Poinz* point = CreatePointAt(0.0f, 0.0f, 0.0f, arrow);
        if (!point) {
            DeleteObj(arrow);
            return nullptr;
        }
        point->selected = selectedPoints ? 1 : 0;
        AppendPointToObject(point, arrow);
    }
    PlaceSlopeArrow(arrow, panel);
    return arrow;
}

// The slab: both rings hold the panel's points at y = 0.
Objex* BuildSlab(const Objex* panel, Layer* layer)
{
    std::vector<Vector3> positions;
    for (const Poinz* p = panel->firstPoint; p; p = p->next)
        positions.push_back({p->position.x, 0.0f, p->position.z});
    if (positions.empty())
        return nullptr;
    const std::vector<Vector3> tangents(positions.size());
    const auto count = static_cast<int32_t>(positions.size());
    return BuildGeneralPoly(positions.data(), positions.data(), tangents.data(), tangents.data(), tangents.data(),
                            tangents.data(), count, layer, false, kClosedPolygonObj, 1, false);
}

void GiveSlabPanelMaterials(Objex* piece, const Objex* panel)
{
    piece->type = kRoofPanelPlaneObj;
    piece->visible = 1;
    piece->penColor = panel->penColor;
    piece->fillColor = panel->fillColor;
    piece->textureID2 = panel->textureID2;
    piece->textureID3 = panel->textureID3;
    piece->textureID4 = panel->textureID4;
    piece->color2 = panel->color2;
    piece->color3 = panel->color3;
    piece->color4 = panel->color4;
    piece->textureScale2 = panel->textureScale2;
    piece->textureScale3 = panel->textureScale3;
    piece->textureScale4 = panel->textureScale4;
    for (Poinz* p = piece->firstPoint; p; p = p->next) {
        p->leftTextureID = panel->textureID2;
        p->rightTextureID = panel->textureID3;
        p->leftColor = panel->color2;
        p->rightColor = panel->color3;
        p->leftTextureScale = panel->textureScale2;
        p->rightTextureScale = panel->textureScale3;
    }
}
}  // namespace

int SlopeDirectionArrowExists(const Objex* panel) { return FindSlopeDirectionArrowObject(panel) ? 1 : 0; }

Objex* FindSlopeDirectionArrowObject(const Objex* panel)
{
    if (!panel)
        return nullptr;
    for (Objex* child = panel->firstChild; child; child = child->next)
        if (child->type == kRoofArrowObj)
            return child;
    return nullptr;
}

void SetRoofPanelSlope(const Objex* panel, Objex* piece)
{
    const DocState* settings = CurrentDocState();
    if (!panel || !piece || !gCurDocument || !settings)
        return;
    // Points are (x, z, height); the height grows downward like y, so the
    // plane falls pitch / 12 per unit of run along the slope direction.
    const float s = DegreesToRadians(panel->param1);
    const float quarter = DegreesToRadians(90.0f);
    const Vector3 p1{kPlaneSpan * std::cos(s), -kPlaneSpan * std::sin(s), kPlaneSpan * panel->penWidth / 12.0f};
    const Vector3 p3{kPlaneSpan * std::cos(s + quarter), -kPlaneSpan * std::sin(s + quarter), 0.0f};
    float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
    CalcParametric(p1.x, p1.y, p1.z, 0.0f, 0.0f, 0.0f, p3.x, p3.y, p3.z, &a, &b, &c, &d);

    int32_t total = 0;
    for (const Poinz* p = piece->firstPoint; p; p = p->next)
        ++total;
    const int32_t k = total / 2;
    if (k <= 2)
        return;

    Poinz* ring2 = piece->firstPoint;
    float lowest = 0.0f, highest = 0.0f;
    for (int32_t i = 0; i < k; ++i, ring2 = ring2->next) {
        ring2->position.y = ComputePointOnPlane(ring2->position.x, ring2->position.z, a, b, c, d);
        lowest = i == 0 ? ring2->position.y : std::max(lowest, ring2->position.y);
        highest = i == 0 ? ring2->position.y : std::min(highest, ring2->position.y);
    }
    const float r = panel->capDirection == 0 ? lowest : highest;
    piece->param1 = a;
    piece->param2 = b;
    piece->param3 = c;
    piece->param4 = d;
    piece->param5 = r;

    const float thickness = ConvertWorldToScreen(kSlabThickness, settings, false);
    Poinz* ring1 = piece->firstPoint;
    for (int32_t i = 0; i < k; ++i, ring1 = ring1->next)
        ring1->position.y -= r;
    ring1 = piece->firstPoint;
    for (int32_t i = 0; i < k && ring2; ++i, ring1 = ring1->next, ring2 = ring2->next)
        ring2->position.y = ring1->position.y - thickness;
}

void Update3DRoofPanel(Objex* object)
{
    if (!object || object->type != kRoofPanelObj || !gCurDocument || !CurrentDocState())
        return;
    Layer* layer = object->layer ? object->layer : gCurDocument->itsCurLayer;
    if (!layer)
        return;
    DropBuilt3DPieces(object);

    if (Objex* piece = BuildSlab(object, layer)) {
        piece->type = kRoofPanelPlaneObj;
        piece->param1 = object->param1;
        ValidateCapDirection(piece);
        SetTextureFaceUV(piece);
        SetObjectPointLengths(piece);
        GiveSlabPanelMaterials(piece, object);
        SetRoofPanelSlope(object, piece);
        RecomputeObjectBounds(piece);
        AppendBuilt3DPiece(object, piece);
    }

    UpdateAllRoofAttachments(object);

    Objex* arrow = FindSlopeDirectionArrowObject(object);
    if (!arrow) {
        arrow = NewSlopeArrow(object, false);
        if (arrow)
            AppendChildToObject(arrow, object);
    }
    if (arrow) {
        // The plan writes the pitch from the arrow: keep it the panel's.
        arrow->penWidth = object->penWidth;
        PlaceSlopeArrow(arrow, object);
    }
    RoofPiecesBuilt(object);
}

void Update3DRoofPanelLayer(Layer* layer)
{
    if (!layer || !layer->visible)
        return;
    for (Objex* object = layer->firstObject; object; object = object->next)
        Update3DRoofPanel(object);
}

void Update3DRoofPanelAllLayers(Layer* layer)
{
    for (; layer; layer = layer->next)
        Update3DRoofPanelLayer(layer);
}

void SetNewRoofPanelFields(Objex* panel, const DocState* settings, float slopeDegrees)
{
    if (!panel || !settings)
        return;
    panel->type = kRoofPanelObj;
    panel->closed = 1;
    panel->planBits = kRoofingPlanBit;
    panel->penWidth = settings->roofPitch;
    panel->fillColor = panel->penColor = kPanelRed;
    panel->textureID = 0;
    panel->textureID2 = 1255;
    panel->color2 = RGBColor{58000, 58000, 58000};
    panel->textureScale2 = kFullScale;
    panel->textureID3 = 0;
    panel->color3 = RGBColor{57311, 52685, 46517};
    panel->textureScale3 = kFullScale;
    panel->textureID4 = 0;
    panel->color4 = kWhite;
    panel->textureScale4 = kFullScale;
    SetTextureFaceUV(panel);
    SetObjectPointLengths(panel);
    panel->param1 = slopeDegrees;
}

Objex* AddFirstSlopeArrow(Objex* panel, bool selectedPoints)
{
    if (!panel)
        return nullptr;
    Objex* arrow = NewSlopeArrow(panel, selectedPoints);
    if (!arrow)
        return nullptr;
    arrow->parent = panel;
    arrow->layer = panel->layer;
    arrow->prev = nullptr;
    arrow->next = panel->firstChild;
    if (panel->firstChild)
        panel->firstChild->prev = arrow;
    panel->firstChild = arrow;
    return arrow;
}
