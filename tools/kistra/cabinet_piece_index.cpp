/*
 * Sorts the document's cabinet pieces into lists by layer and part code, so that one can be
 * fetched by its index. All lookups share sIndex: inside a scope it is built by the first lookup
 * and kept until a piece is created or the scope ends, and outside one it is built and discarded
 * each time. It holds plain pointers and owns no piece.
 */
#include "tools/kistra/cabinet_piece_index.h"

#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "tools/kistra/cabinet_model.h"

#include <array>
#include <cstddef>

namespace {

constexpr int kPartSlots = 11;

// Slots 0 to 7 for 4020 to 4027, 8 to 10 for 4040 to 4042; -1 for any other code.
int PartSlot(int32_t code)
{
    // Code 4022 gives slot 2 and 4041 gives 8 + 1 = 9. kEveryPart (4028) lies between the ranges,
    // so a lookup for it finds nothing.
    if (code >= kBaseBoxPart && code <= kUpperDoorPart)
        return code - kBaseBoxPart;
    if (code >= kBaseDoorTrimPart && code <= kUpperDoorTrimPart)
        return 8 + code - kBaseDoorTrimPart;
    return -1;
}

// Backsplash and toe kick count as well, so they need a real index; -1 finds none of them.
bool IsCounted(int32_t code)
{
    return code != kBaseBoxPart && code != kCounterTopPart && code != kWallBoxPart;
}

using LayerPieces = std::array<std::vector<Objex*>, kPartSlots>;

struct PieceIndex {
    bool active = false;
    bool built = false;
    std::vector<LayerPieces> layers;
};

PieceIndex sIndex;

void Build()
{
    sIndex.layers.clear();
    if (gCurDocument) {
        for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
            // Layers without pieces get an entry too.
            LayerPieces& pieces = sIndex.layers.emplace_back();
            for (Objex* object = layer->firstObject; object; object = object->next) {
                const int slot = object->type == kFloorObj ? PartSlot(object->subtype) : -1;
                if (slot >= 0)
                    pieces[slot].push_back(object);
            }
        }
    }
    sIndex.built = true;
}

}  // namespace

void FindCabinetPieces(int32_t part, int32_t index, std::vector<Objex*>& out)
{
    out.clear();
    const int slot = PartSlot(part);
    if (slot < 0)
        return;
    if (!sIndex.active || !sIndex.built)
        Build();
    for (const LayerPieces& pieces : sIndex.layers) {
        const std::vector<Objex*>& list = pieces[slot];
        if (!IsCounted(part))
            out.insert(out.end(), list.begin(), list.end());
        else if (index >= 0 && static_cast<std::size_t>(index) < list.size())
            out.push_back(list[index]);
    }
    // Outside a scope nothing reports changes to the document, so the lists cannot be kept.
    if (!sIndex.active) {
        sIndex.built = false;
        sIndex.layers.clear();
    }
}

void NoteCabinetPieceCreated(Objex*)
{
    sIndex.built = false;
}

// Only the outermost scope switches the index on and off; a nested one leaves it alone, so the
// outer scope keeps its lists.
ScopedCabinetPieceIndex::ScopedCabinetPieceIndex() : outer_(!sIndex.active)
{
    if (outer_) {
        sIndex.active = true;
        sIndex.built = false;
    }
}

ScopedCabinetPieceIndex::~ScopedCabinetPieceIndex()
{
    if (!outer_)
        return;
    sIndex.active = false;
    sIndex.built = false;
    sIndex.layers.clear();
}
