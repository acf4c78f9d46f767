/*
 * Gives a component on a wall the pieces of its 3D symbol. PlaceComponentSymbol takes the old
 * pieces off the component, lets Attach3DSymbol copy the symbol into the emptied companion list,
 * carries the materials over piece by piece, and then scales, turns and moves the points to the
 * wall face. Old and new pieces are matched by their order alone. The old list is deleted at the
 * end, since its materials are read on the way.
 */
#include "engine/openings3d/component_symbols.h"

#include "engine/fileformats/symbol_files.h"
#include "engine/fileformats/template_file.h"
#include "engine/model/bounds.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/duplicating.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/transforms.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "engine/openings3d/opening_pieces.h"

namespace {

void AttachSymbolCopy(Objex* parent, Objex* source, FloatPoint offset)
{
    Objex* copy = DuplicateObject(source, nullptr, nullptr, offset, false, kDuplicateWithoutChildrenCommand);
    if (!copy)
        return;
    // A group has no shape of its own (its children are copied one by one)
    // and no place in the companion list.
    if (copy->type == kGroupObj) {
        DeleteObj(copy);
        return;
    }
    Append3DSymbolToParent(copy, parent);
    copy->type = kComponentSymbolPieceObj;
    SetObjectSelectFlags(copy, 0);
}

// The materials the user chose for one old piece, onto its fresh counterpart.
void CopyPieceMaterials(const Objex* from, Objex* to)
{
    to->textureID = from->textureID;
    to->textureID2 = from->textureID2;
    to->textureID3 = from->textureID3;
    to->textureID4 = from->textureID4;
    to->textureID5 = from->textureID5;
    to->fillColor = from->fillColor;
    to->penColor = from->penColor;
    to->color2 = from->color2;
    to->color3 = from->color3;
    to->color4 = from->color4;
    to->color5 = from->color5;
    to->textureScale1 = from->textureScale1;
    to->textureScale2 = from->textureScale2;
    to->textureScale3 = from->textureScale3;
    to->textureScale4 = from->textureScale4;
    to->textureScale5 = from->textureScale5;
    const Poinz* a = from->firstPoint;
    Poinz* b = to->firstPoint;
    // Points are matched by order; when the symbol now has more points than the old piece, the
    // extra ones keep the symbol's own materials.
    for (; a && b; a = a->next, b = b->next) {
        b->leftTextureID = a->leftTextureID;
        b->rightTextureID = a->rightTextureID;
        b->leftColor = a->leftColor;
        b->rightColor = a->rightColor;
        b->leftTextureScale = a->leftTextureScale;
        b->rightTextureScale = a->rightTextureScale;
    }
}

bool IsZeroInPlan(const Vector3& v) { return v.x == 0.0f && v.z == 0.0f; }

// Record size over symbol extent; exactly 1 when they agree or the symbol has
// no extent, so a flat symbol never gets an infinite coordinate.
float FitFactor(float size, float extent)
{
    if (size == extent || extent == 0.0f)
        return 1.0f;
    // A record width of 60 on a symbol 48 wide gives 1.25.
    return size / extent;
}

bool ScalesToRecord(int32_t code)
{
    return code == kBathtubComponent || code == kSpaTubComponent || code == kShowerComponent;
}

// Where the symbol goes: the face point and the turn.
struct Placement {
    float faceX = 0.0f;
    float faceZ = 0.0f;
    float turn = 0.0f;
};

Placement PlaceOnWall(const Objex* component, const AttachmentRecord* record, const DocState* settings)
{
    Placement placement;
    // Without both points the symbol is neither turned nor moved sideways; the lift still applies.
    if (!record->startPoint || !record->endPoint)
        return placement;
    // Read without a test: PlaceComponentSymbol has already returned for a component that has no
    // parent.
    const Objex* parent = component->parent;
    const float thickness = parent->type == kWallObj ? ConvertWorldToScreen(parent->penWidth, settings, false)
                                                     : ConvertWorldToScreen(4.0f, settings, false);
    // The extra 0.1 puts the face point just in front of the wall face.
    const float half = thickness * 0.5f + 0.1f;
    const Vector3 start = record->startPoint->position;
    const Vector3 end = record->endPoint->position;
    float length = 0.0f;
    const float along = GetLineLengthAndAngle(start.x, start.z, end.x, end.z, &length);
    const Vector3 anchor = MovedInPlan(start, along, record->startDistance);
    const float face = record->flipped ? along + kRightAngle : along - kRightAngle;
    const Vector3 facePoint = MovedInPlan(anchor, face, half);
    placement.faceX = facePoint.x;
    placement.faceZ = facePoint.z;
    // Comes to the wall line's own direction on the unflipped side and to half a turn more on the
    // flipped one.
    placement.turn = face + kRightAngle;
    return placement;
}

}  // namespace

void Attach3DSymbol(Objex* parent, int16_t code, const FloatPoint* offset)
{
    if (!gCurDocument || !parent || !offset)
        return;
    Objex* entry = FindSymbolListEntry(gSymbol3DList, code);
    if (!entry)
        return;
    // Copies are made without children, so a piece's children need a loop of their own. They join
    // the same flat list as the piece itself.
    for (Objex* piece = entry->firstChild; piece; piece = piece->next) {
        AttachSymbolCopy(parent, piece, *offset);
        for (Objex* child = piece->firstChild; child; child = child->next)
            AttachSymbolCopy(parent, child, *offset);
    }
}

int PlaceComponentSymbol(Objex* component)
{
    if (!component || !gCurDocument || !gCurDocument->itsDocState || !component->typeData)
        return 0;
    if (component->subtype == kWallDimensionComponent)
        return 0;
    const DocState* settings = gCurDocument->itsDocState;
    const auto* record = static_cast<const AttachmentRecord*>(component->typeData);

    // With the list emptied here the new copies start at its head, so the first new piece meets
    // the first old one below.
    Objex* old = component->firstCompanion;
    component->firstCompanion = nullptr;
    const FloatPoint noOffset{};
    Attach3DSymbol(component, static_cast<int16_t>(component->subtype), &noOffset);

    // The geometry comes fresh from the symbol; the materials stay the user's.
    Float3DRect box = EmptyBounds3D();
    Objex* fresh = component->firstCompanion;
    for (const Objex* prior = old; fresh && prior; fresh = fresh->next, prior = prior->next) {
        CopyPieceMaterials(prior, fresh);
        GetObject3DBounds(fresh, false, &box, false);
    }
    // On a first placement the loop above has nothing to pair and the box would stay empty.
    if (!old) {
        for (Objex* piece = component->firstCompanion; piece; piece = piece->next)
            GetObject3DBounds(piece, false, &box, false);
    }
    // Without a parent there is no wall to stand against: the symbol stays where it was copied,
    // and that counts as done.
    if (!component->parent) {
        DeleteObjectList(old);
        return 1;
    }

    // The middle of the symbol's back edge stays fixed while it is scaled and turned, and is then
    // shifted by the face point.
    const float pivotX = (box.floatLeft + box.floatRight) * 0.5f;
    const float pivotZ = box.floatBack;
    // The parent's param3 is in world units and is converted; the record's elevation is added as
    // it stands.
    const float lift = ConvertWorldToScreen(component->parent->param3, settings, false) + record->elevation;
    const Placement placement = PlaceOnWall(component, record, settings);
    float sx = 1.0f, sz = 1.0f;
    // For these the record's height is the depth in plan and sets z; the vertical size of the
    // symbol is left alone.
    if (ScalesToRecord(component->subtype)) {
        sx = FitFactor(record->width, box.floatRight - box.floatLeft);
        sz = FitFactor(record->height, box.floatFront - box.floatBack);
    }
    const bool scales = !(sx == 1.0f && sz == 1.0f);

    for (Objex* piece = component->firstCompanion; piece; piece = piece->next) {
        for (Poinz* point = piece->firstPoint; point; point = point->next) {
            Vector3& in = point->inTangent;
            Vector3& at = point->position;
            Vector3& out = point->outTangent;
            // Scaling comes before turning because the factors belong to the symbol's own x and z;
            // after the turn they would stretch it askew. Tangents are offsets, so they are scaled
            // and turned about zero and take no part in the move.
            if (scales) {
                if (!IsZeroInPlan(in))
                    Scale(&in.x, &in.z, 0.0f, 0.0f, sx, sz);
                Scale(&at.x, &at.z, pivotX, pivotZ, sx, sz);
                if (!IsZeroInPlan(out))
                    Scale(&out.x, &out.z, 0.0f, 0.0f, sx, sz);
            }
            if (placement.turn != 0.0f) {
                if (!IsZeroInPlan(in))
                    Rotate(&in.x, &in.z, 0.0f, 0.0f, placement.turn);
                if (!IsZeroInPlan(out))
                    Rotate(&out.x, &out.z, 0.0f, 0.0f, placement.turn);
                Rotate(&at.x, &at.z, pivotX, pivotZ, placement.turn);
            }
            at.x += placement.faceX;
            at.z += placement.faceZ;
            at.y -= lift;
        }
        // Runs after the piece's last point has moved, so it works from the final positions.
        FinishPieceGeometry(piece);
    }
    DeleteObjectList(old);
    return 1;
}
