/*
 * Moves a cabinet's settings record between memory, the stream and its group object. One field
 * list serves both the little-endian writer and reader, so the two directions cannot drift apart.
 * A length goes ahead of the block on writing and is taken off again on reading. Attaching a
 * record to a group hands over its ownership.
 */
#include "engine/fileformats/cabinet_state.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/little_endian_fields.h"
#include "engine/fileformats/object_section.h"
#include "engine/fileformats/stream_fields.h"
#include "engine/model/objects.h"
#include "engine/model/type_data.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"

#include <new>

namespace {
// Must match the bytes CabinetStateFields puts out, fillers included, so it changes along with the
// field list.
constexpr int32_t kCabinetRecordSize = 164;
}  // namespace

namespace {
// The block's fields in order; a byte is followed by a filler byte.
template <typename Io, typename State>
void CabinetStateFields(Io& io, State& s)
{
    // The order of these calls is the file layout; moving or inserting one makes existing files
    // read wrongly.
    io.Value(s.angle);
    io.Value(s.kind);
    io.Value(s.length);
    io.Value(s.height);
    io.Value(s.baseBoxHeight);
    io.Value(s.depth);
    io.Value(s.baseBoxElevation);
    io.Value(s.topElevation);
    io.Value(s.topHeight);
    io.Value(s.topDepth);
    io.Value(s.toeKickDepth);
    io.Value(s.toeKickHeight);
    io.Value(s.railHeight);
    io.Value(s.stileWidth);
    io.Value(s.counterThickness);
    io.Value(s.reservedFloat);
    io.Value(s.counterOverhang);
    io.Value(s.backsplashOn);
    io.Pad();
    io.Value(s.backsplashHeight);
    io.Value(s.backsplashThickness);
    io.Value(s.backsplashElevation);
    io.Value(s.doorCount);
    io.Value(s.doorHeight);
    io.Value(s.doorElevation);
    io.Value(s.topDoorHeight);
    io.Value(s.topDoorElevation);
    io.Value(s.drawersOn);
    io.Pad();
    io.Value(s.drawerHeight);
    io.Value(s.drawerElevation);
    io.Value(s.trimStyle);
    io.Value(s.doorTrimHeight);
    io.Value(s.doorTrimElevation);
    io.Value(s.topDoorTrimHeight);
    io.Value(s.topDoorTrimElevation);
    io.Value(s.drawerTrimHeight);
    io.Value(s.drawerTrimElevation);
    io.Value(s.reservedLong);
    io.Value(s.topBoxElevation);
    io.Value(s.applianceCode);
    io.Value(s.applianceElevation);
    io.Value(s.elevation);
}
}  // namespace

void ApplePortWritePaddedCabinetState(const CabinetState* state)
{
    if (!state)
        return;
    LittleEndianWriter writer;
    CabinetStateFields(writer, *state);
}

void ApplePortReadPaddedCabinetState(CabinetState* state)
{
    if (!state)
        return;
    LittleEndianReader reader;
    CabinetStateFields(reader, *state);
}

void ApplyCabinetState(Objex* object, CabinetState* state)
{
    // A group qualifies if it has no type data yet or is already a cabinet; other type data is
    // never overwritten.
    const bool canHold = object && object->type == kGroupObj &&
                         (!object->typeData || object->subtype == kCabinetGroup);
    if (!canHold) {
        // The state belongs to this function from the call on, so a refused one is freed here and
        // the caller must not use it again.
        delete state;
        return;
    }
    if (object->subtype == kCabinetGroup)
        delete static_cast<CabinetState*>(object->typeData);
    object->typeData = state;
    // A null state just clears the record, leaving subtype and elevation as they were.
    if (state) {
        object->subtype = kCabinetGroup;
        object->baseElevation = state->elevation;
    }
}

void DoWriteCabinetState(const CabinetState* state)
{
    // Without a state not even the length is written.
    if (!state)
        return;
    WriteLong(kCabinetRecordSize);
    ApplePortWritePaddedCabinetState(state);
}

CabinetState* DoReadCabinetState()
{
    CabinetState scratch{};
    auto* state = new (std::nothrow) CabinetState();
    int32_t length = 0;
    ReadLong(&length);
    // If the allocation failed, the fields go into the scratch record, so the stream still moves
    // past the block; the caller then gets null.
    ApplePortReadPaddedCabinetState(state ? state : &scratch);
    if (StreamReadFailed()) {
        delete state;
        return nullptr;
    }
    // While a symbol is being opened, the document's working elevation replaces the stored one: a
    // record saved at 10 comes back as 96 if the document works at 96.
    if (state && gOpenSymbol && gCurDocument && gCurDocument->itsDocState)
        state->elevation = gCurDocument->itsDocState->workingElevation;
    return state;
}
