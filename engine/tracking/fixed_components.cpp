/*
 * Places ready-made components such as receptacles and lights with one click and rebuilds their 3D
 * form later. At the release the tool number is turned into a symbol code, plan bits and a height;
 * the 2D symbol is copied and grouped, and the 3D symbol is attached to the group's first piece.
 * That first piece is the link between the two halves: the update pass walks the groups, looks for
 * a first child with companions, and replaces those companions with a fresh copy turned to the
 * piece's angle.
 */
#include "engine/tracking/fixed_components.h"

#include "engine/construct3d/scene_list.h"
#include "engine/fileformats/symbol_files.h"
#include "engine/model/bounds.h"
#include "engine/model/deleting.h"
#include "engine/model/dispatch.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/duplicating.h"
#include "engine/model/groups_floors.h"
#include "engine/model/objects.h"
#include "engine/model/render_hooks.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/top_level_commands.h"
#include "engine/model/transforms.h"
#include "engine/model/working_plane.h"
#include "engine/openings3d/component_symbols.h"
#include "engine/tracking/tracking_context.h"
#include "engine/tracking/tracking_cycle.h"

#include <cmath>

namespace {
constexpr int32_t kFixedPieceSubtype = 89;
constexpr int16_t kFixtureLightTool = 7109;

float ByUnits(const DocState* settings, float imperial, float metric)
{
    // Unit system 3 takes the first figure; every other system takes the second.
    return settings->unitSystem == 3 ? imperial : metric;
}

// The code of the light style (79 for a style that is not a light), and its
// height above the base elevation.
FixedComponentKind LightKind(const DocState* settings, float ceiling)
{
    const int32_t style = settings->lightStyle;
    const bool known = (style >= 80 && style <= 82) || (style >= 146 && style <= 152);
    const int16_t code = static_cast<int16_t>(known ? style : kCeilingFixtureLightObj);
    float height = ceiling;
    // With a ceiling of 7.5 and unit system 3, a landscape down light comes to 4.5 and a point
    // light to 3.75.
    switch (code) {
    case kRecessedUpLightObj: height = ByUnits(settings, 0.5f, 0.0f); break;
    case kLandscapeUpLightObj: case kPathLightObj: case kPointUpLightObj: height = 0.0f; break;
    case kLandscapeDownLightObj: height = ceiling - ByUnits(settings, 3.0f, 3.1496062f); break;
    case kPointLightObj: height = ceiling / 2.0f; break;
    default: break;  // 79 to 82 and 151 hang at the ceiling
    }
    return {code, 4, height};
}

void ForEachPiece(Objex* group, void (*action)(Objex*, const DocState*), const DocState* settings)
{
    // This reaches the direct children alone, which is enough for the flat groups that
    // Place2DSymbol makes.
    for (Objex* piece = group->firstChild; piece; piece = piece->next)
        action(piece, settings);
}

// A turn in the plan about a centre, by an angle measured as
// GetLineLengthAndAngle measures it; one sine and cosine for every point.
class PlanTurn {
public:
    PlanTurn(float angle, FloatPoint centre) : c_(std::cos(angle)), s_(std::sin(angle)), centre_(centre) {}
    void Point(Vector3* p) const
    {
        const float dx = p->x - centre_.floatH;
        const float dz = p->z - centre_.floatV;
        // For a quarter turn the cosine is 0 and the sine 1, so a point 1 to the +x side of the
        // centre moves to 1 on the -z side. The offsets are taken first because x is overwritten
        // before z is worked out.
        p->x = centre_.floatH + dx * c_ + dz * s_;
        p->z = centre_.floatV + dz * c_ - dx * s_;
    }
    void Vector(Vector3* v) const
    {
        // Tangents are offsets from their point, so they are turned without the centre. A zero
        // tangent marks a straight side and is left exactly as it is.
        if (v->x == 0.0f && v->z == 0.0f)
            return;
        const float x = v->x;
        v->x = x * c_ + v->z * s_;
        v->z = v->z * c_ - x * s_;
    }

private:
    float c_;
    float s_;
    FloatPoint centre_;
};

void WalkGroups(Objex* first)
{
    for (Objex* object = first; object; object = object->next) {
        if (object->type != kGroupObj)
            continue;
        // Only the first child is tested because placement attaches the 3D symbol there.
        Objex* piece = object->firstChild;
        if (piece && piece->firstCompanion)
            UpdateFixedComponent(piece);
        // A fixed component the user grouped with others is still one.
        WalkGroups(object->firstChild);
    }
}
}  // namespace

FixedComponentKind FixedComponentForTool(int16_t tool, const DocState* settings, float ceiling)
{
    const bool ceilingMount = settings->receptacleStyle2 == 9;
    switch (tool) {
    case 7102:
        return ceilingMount ? FixedComponentKind{69, 4, ceiling}
                            : FixedComponentKind{68, 4, ByUnits(settings, 1.0f, 0.984252f)};
    case 7104:
        return ceilingMount ? FixedComponentKind{72, 4, ceiling}
                            : FixedComponentKind{71, 4, ByUnits(settings, 1.0f, 0.984252f)};
    case kFixtureLightTool: return LightKind(settings, ceiling);
    case 7111: return {88, 4, ceiling};
    case 7202: return {110, 8, 1.0f};
    case 7211: return {98, 8, 0.5f};
    case 7401: return {118, 32, ByUnits(settings, 1.0f, 0.78740156f)};
    case 7402: return {119, 32, ceiling};
    case 7403: return {120, 32, ceiling};
    case 7404: return {121, 32, ByUnits(settings, 0.5f, 0.0f)};
    case 7405: return {122, 32, ByUnits(settings, 0.5f, 0.0f)};
    case 7406: return {123, 32, ByUnits(settings, 0.5f, 0.0f)};
    default: return {68, 4, ByUnits(settings, 1.0f, 0.78740156f)};
    }
}

void ApplyLightSettings(Objex* object, const DocState* settings)
{
    if (!object || !settings)
        return;
    object->optionFlags = settings->lightOn ? 0 : 1;  // 1: the light is off
    // The glow setting is stored the other way round: 0 when it is on, 1 when it is off.
    object->plantAge = settings->lightGlow ? 0.0f : 1.0f;
    object->optionValue = settings->lightDimmer;
    object->param2 = static_cast<float>(settings->lightRadius);
    object->param3 = static_cast<float>(settings->lightFalloff);
    object->param4 = settings->setting323;
    object->param5 = settings->setting324;
}

Objex* Place2DSymbol(float x, float z, int16_t code)
{
    if (!gCurDocument || !gCurDocument->itsCurLayer)
        return nullptr;
    Layer* layer = gCurDocument->itsCurLayer;
    // Grouping works on the selection, so everything else must be deselected before the copies are
    // selected one by one.
    SelectAllLayers(gCurDocument->itsLayers, kDeselect, 0);
    int copies = 0;
    const auto copyPiece = [&](Objex* source) {
        Objex* copy = DuplicateObject(source, nullptr, nullptr, FloatPoint{x, z}, false,
                                      kDuplicateWithoutChildrenCommand);
        if (!copy)
            return;
        if (copy->type == kGroupObj) {
            DeleteObj(copy);
            return;
        }
        copy->subtype = kFixedPieceSubtype;
        copy->textureID = code;
        AppendObjectToLayer(copy, layer);
        SelectObj(copy, kSelect, 0);
        ++copies;
    };
    // Pieces are copied without their children, which the inner loop copies separately. A piece
    // that is itself a group would give an empty copy, so that copy is deleted while its children
    // still come through; the result is one flat set of pieces.
    if (Objex* entry = FindSymbolListEntry(gSymbol2DList, code)) {
        for (Objex* piece = entry->firstChild; piece; piece = piece->next) {
            copyPiece(piece);
            for (Objex* child = piece->firstChild; child; child = child->next)
                copyPiece(child);
        }
    }
    // An earlier group (perhaps gone) must not take this component's
    // settings when nothing is grouped.
    gGroupLeader = nullptr;
    if (copies >= 2)
        GroupSelectedObjects();
    else if (copies == 1)  // one piece is a fixed component too
        TopLevelObjectAllLayers(gCurDocument->itsLayers, kGroupCommand, 0);
    SelectAllLayers(gCurDocument->itsLayers, kDeselect, 0);
    Refresh();
    return gGroupLeader;
}

void TrackComponentFixed(float x, float, float z, int16_t stage, int16_t tool)
{
    const DocState* settings = CurrentDocState();
    if (stage != kTrackEnd || !gCurDocument || !settings || !gCurDocument->itsCurLayer)
        return;
    const float base = settings->workingElevation;
    // Ceiling components sit half a unit below the layer's full height, and the base elevation is
    // added further down.
    const float ceiling = gCurDocument->itsCurLayer->height - 0.5f;
    const FixedComponentKind kind = FixedComponentForTool(tool, settings, ceiling);
    Objex* group = Place2DSymbol(x, z, kind.code);
    // No symbol entry, or one without usable pieces, leaves nothing grouped; the click is then
    // reported as refused.
    if (!group || !group->firstChild) {
        gTrackRefused = 1;
        return;
    }
    group->planBits = kind.planBits;
    group->textureID = kind.code;
    group->baseElevation = base + kind.height;
    if (tool == kFixtureLightTool) {
        ApplyLightSettings(group, settings);
        // On light pieces the ambient flag overwrites the symbol code that Place2DSymbol stored in
        // textureID; the group keeps the code.
        ForEachPiece(group, [](Objex* piece, const DocState* s) {
            ApplyLightSettings(piece, s);
            piece->textureID = s->lightAmbient ? 1 : 0;
        }, settings);
        if (kind.code == kPointUpLightObj || kind.code == kPointDownLightObj || kind.code == kPointLightObj)
            group->color2.green = 1;
    }
    Objex* piece = group->firstChild;
    const FloatPoint offset{x, z};
    Attach3DSymbol(piece, kind.code, &offset);
    gRenderHooks.ObjectChanged3D(piece);
}

void UpdateFixedComponent(Objex* piece)
{
    if (!piece || !gCurDocument || !IsFixedComponentPieceType(piece->type))
        return;
    // The old 3D form goes first, and the pointer is cleared at once so that it does not refer to
    // deleted objects while the new symbol is attached.
    DeleteRendererObject(piece);
    DeleteObjectList(piece->firstCompanion);
    piece->firstCompanion = nullptr;

    Objex* root = GetRootObject(piece);
    if (!root)
        root = piece;
    Float3DRect box = root->bounds3D;
    // A left edge beyond the right one marks bounds that have not been worked out, so they are
    // computed here; otherwise the centre would be meaningless.
    if (box.floatLeft > box.floatRight) {
        box = EmptyBounds3D();
        GetObject3DBounds(root, false, &box, false);
    }
    const FloatPoint centre{(box.floatLeft + box.floatRight) / 2.0f, (box.floatBack + box.floatFront) / 2.0f};
    Attach3DSymbol(piece, piece->type, &centre);
    // The newly attached symbol does not yet have the piece's turn, kept in degrees in param1, so
    // it is applied to the points and tangents of each companion before that companion is
    // finished.
    if (piece->param1 != 0.0f) {
        const PlanTurn turn(DegreesToRadians(piece->param1), centre);
        for (Objex* symbol = piece->firstCompanion; symbol; symbol = symbol->next) {
            for (Poinz* point = symbol->firstPoint; point; point = point->next) {
                turn.Point(&point->position);
                turn.Vector(&point->inTangent);
                turn.Vector(&point->outTangent);
            }
            FinishObjectTransform(symbol, true);
        }
    }
    gRenderHooks.ObjectChanged3D(piece);
}

void UpdateFixedComponentLayer(Layer* layer)
{
    // Components on a hidden layer are passed over and keep their present 3D form.
    if (layer && layer->visible)
        WalkGroups(layer->firstObject);
}

void UpdateFixedComponentAllLayers(Layer* first)
{
    for (Layer* layer = first; layer; layer = layer->next)
        UpdateFixedComponentLayer(layer);
}
