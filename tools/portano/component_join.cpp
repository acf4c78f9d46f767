/*
 * Joins selected open outlines whose ends lie close together into longer ones, and closes an
 * outline when both pairs of ends meet. JoinAllLayers runs passes over the layers; in each pass
 * the first candidate becomes gJoinObject and later candidates are tried against it through
 * JoinObject. Selection is the work list: an outline is deselected when it is chosen or absorbed,
 * and one that doesn't fit stays selected for a later pass.
 */
#include "tools/portano/component_join.h"

#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/groups_floors.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "tools/portano/component_outlines.h"
#include "tools/portano/workspace_settings.h"

#include <cmath>
#include <cstdint>
#include <optional>

// The outline being extended in the current pass, kept across layers and null between runs.
Objex* gJoinObject = nullptr;

namespace {

constexpr int32_t kJoinedSubtype = 3;

struct WholeEnd {
    int16_t x;
    int16_t z;
};

// Points of these kinds don't count as an outline's start, and a trailing one of kind 4 is passed
// over for its end.
bool IsConstructionPoint(const Poinz* p) { return p->kind == 2 || p->kind == 4; }

// The point whose out tangent and position stand for the outline's end.
Poinz* EndPoint(Objex* object)
{
    Poinz* last = LastPoint(object);
    if (last && last->kind == 4 && last->prev)
        return last->prev;
    return last;
}

Poinz* StartPoint(Objex* object)
{
    for (Poinz* p = object->firstPoint; p; p = p->next)
        if (!IsConstructionPoint(p))
            return p;
    return nullptr;
}

int16_t Whole(float v) { return static_cast<int16_t>(static_cast<int32_t>(std::trunc(v + 0.5f))); }

std::optional<WholeEnd> EndOf(const Poinz* p)
{
    if (!p)
        return std::nullopt;
    return WholeEnd{Whole(p->position.x), Whole(p->position.z)};
}

// a lies in the square around b: lower edges in, upper edges out.
bool Near(WholeEnd a, WholeEnd b, int32_t s)
{
    // With b.x at 10 and s at 2, a.x may be 8 to 11, and 12 is already outside.
    return a.x >= b.x - s && a.x < b.x + s && a.z >= b.z - s && a.z < b.z + s;
}

bool IsCandidate(Objex* object)
{
    return object->type == kDetailShapeObj && object->closed == 0 && IsObjectSelected(object);
}

// Expects the first point to lie at the outline's end. That doubled corner is dropped, and the end
// point takes over its out tangent so the segment leaving the corner keeps its shape. An outline
// of fewer than two points stays open.
void Close(Objex* j)
{
    Poinz* first = j->firstPoint;
    if (!first || !first->next)
        return;
    if (Poinz* end = EndPoint(j))
        end->outTangent = first->outTangent;
    UnlinkPoint(j, first);
    DisposePoint(first);
    j->closed = 1;
}

}  // namespace

// Needs p to begin where j ends. The points are copied, so p keeps its own and can be deleted
// afterwards: 3 points in j and 4 in p give 3 + 4 - 1 = 6.
int DoJoin(Objex* p, Objex* j)
{
    if (!p || !j || !j->firstPoint)
        return 0;
    Poinz* end = EndPoint(j);
    if (!p->firstPoint)
        return 1;
    // The shared corner is J's end; p's first point only lends its tangent.
    end->outTangent = p->firstPoint->outTangent;
    for (const Poinz* q = p->firstPoint->next; q; q = q->next) {
        Poinz* copy = CreatePoint(q->kind, 0, 0, q->inTangent.x, q->inTangent.y, q->inTangent.z, q->position.x,
                                  q->position.y, q->position.z, q->outTangent.x, q->outTangent.y, q->outTangent.z, 0,
                                  0, 0, j);
        if (!copy)
            break;
        AppendPointToObject(copy, j);
    }
    UpdateObjectBounds(j);
    return 1;
}

void JoinObject(Objex* p)
{
    Objex* j = gJoinObject;
    const DocState* settings = CurrentDocState();
    // An outline isn't joined to itself, and the two must agree in param4.
    if (!settings || !p || !j || p == j || p->param4 != j->param4)
        return;
    const auto js = EndOf(StartPoint(j));
    const auto je = EndOf(EndPoint(j));
    const auto ps = EndOf(StartPoint(p));
    const auto pe = EndOf(EndPoint(p));
    if (!js || !je || !ps || !pe)
        return;
    const auto s = static_cast<int32_t>(gJoinSens);
    struct Pairing {
        bool joins;
        bool reverseJ;
        bool reverseP;
        bool closes;
    };
    // All four cases are worked out before anything is reversed, since reversing swaps the ends
    // they compare. The flags turn the outlines until j's end meets p's start: if the two starts
    // meet, only j is reversed. The last column asks whether the other two ends meet as well, and
    // the first row that joins wins.
    const Pairing pairings[] = {
        {Near(*js, *ps, s), true, false, Near(*je, *pe, s)},
        {Near(*js, *pe, s), true, true, Near(*je, *ps, s)},
        {Near(*je, *ps, s), false, false, Near(*js, *pe, s)},
        {Near(*je, *pe, s), false, true, Near(*js, *ps, s)},
    };
    for (const Pairing& pairing : pairings) {
        if (!pairing.joins)
            continue;
        j->subtype = kJoinedSubtype;
        if (pairing.reverseJ)
            Reverse2DObjectDirection(j);
        if (pairing.reverseP)
            Reverse2DObjectDirection(p);
        DoJoin(p, j);
        if (pairing.closes)
            Close(j);
        UpdateObjectBounds(j);
        // p is taken out of the selection before it is deleted, as its points now live on in j.
        SetObjectSelectFlags(p, 0);
        DeleteObj(p);
        return;
    }
}

bool JoinLayer(Layer* layer)
{
    if (!layer || !layer->visible)
        return false;
    bool met = false;
    for (Objex* object = layer->firstObject; object;) {
        // Read ahead because JoinObject may delete the object.
        Objex* next = object->next;
        if (!IsCandidate(object)) {
            SetObjectSelectFlags(object, 0);
        } else if (!gJoinObject) {
            met = true;
            gJoinObject = object;
            SetObjectSelectFlags(object, 0);
        } else {
            met = true;
            JoinObject(object);
            // Done after each candidate, joined or not, so the band matches the outline as it now
            // stands.
            gJoinObject->optionValue = 1;
            UpdateWindowGrill(gJoinObject);
        }
        object = next;
    }
    return met;
}

// Each pass that meets a candidate deselects at least the one it chooses, so the work list shrinks
// and the loop ends with the first pass that meets none.
void JoinAllLayers(Layer* layer)
{
    gJoinObject = nullptr;
    bool met = true;
    while (met) {
        gJoinObject = nullptr;
        met = false;
        for (Layer* l = layer; l; l = l->next)
            met = JoinLayer(l) || met;
    }
    gJoinObject = nullptr;
}
