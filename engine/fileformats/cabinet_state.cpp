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
constexpr int32_t kCabinetRecordSize = 164;
}  // namespace

namespace {
// The block's fields in order; a byte is followed by a filler byte.
template <typename Io, typename State>
void CabinetStateFields(Io& io, State& s)
{
    io.Value(s.value1);
    io.Value(s.value2);
    io.Value(s.values3To17);
    io.Value(s.value18);
    io.Pad();
    io.Value(s.values19To21);
    io.Value(s.value22);
    io.Value(s.values23To26);
    io.Value(s.value27);
    io.Pad();
    io.Value(s.values28To29);
    io.Value(s.value30);
    io.Value(s.values31To36);
    io.Value(s.value37);
    io.Value(s.value38);
    io.Value(s.value39);
    io.Value(s.value40);
    io.Value(s.baseElevation);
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
    const bool canHold = object && object->type == kGroupObj &&
                         (!object->typeData || object->subtype == kCabinetGroup);
    if (!canHold) {
        delete state;
        return;
    }
    if (object->subtype == kCabinetGroup)
        delete static_cast<CabinetState*>(object->typeData);
    object->typeData = state;
    if (state) {
        object->subtype = kCabinetGroup;
        object->baseElevation = state->baseElevation;
    }
}

void DoWriteCabinetState(const CabinetState* state)
{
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
    ApplePortReadPaddedCabinetState(state ? state : &scratch);
    if (StreamReadFailed()) {
        delete state;
        return nullptr;
    }
    if (state && gOpenSymbol && gCurDocument && gCurDocument->itsDocState)
        state->baseElevation = gCurDocument->itsDocState->workingElevation;
    return state;
}
