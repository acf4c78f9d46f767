#include "engine/fileformats/cabinet_state.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/object_section.h"
#include "engine/fileformats/stream_fields.h"
#include "engine/model/type_data.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"

#include <new>

namespace {
constexpr int32_t kCabinetRecordSize = 164;
}  // namespace

void ApplePortWritePaddedCabinetState(const CabinetState* s)
{
    if (!s)
        return;
    WriteStdFloat(s->value1);
    WriteStdLong(s->value2);
    for (float v : s->values3To17)
        WriteStdFloat(v);
    WriteByte(s->value18);
    WriteByte(0);
    for (float v : s->values19To21)
        WriteStdFloat(v);
    WriteStdLong(s->value22);
    for (float v : s->values23To26)
        WriteStdFloat(v);
    WriteByte(s->value27);
    WriteByte(0);
    for (float v : s->values28To29)
        WriteStdFloat(v);
    WriteStdLong(s->value30);
    for (float v : s->values31To36)
        WriteStdFloat(v);
    WriteStdLong(s->value37);
    WriteStdFloat(s->value38);
    WriteStdShort(s->value39);
    WriteStdFloat(s->value40);
    WriteStdFloat(s->baseElevation);
}

void ApplePortReadPaddedCabinetState(CabinetState* s)
{
    if (!s)
        return;
    uint8_t pad = 0;
    ReadStdFloat(&s->value1);
    ReadStdLong(&s->value2);
    for (float& v : s->values3To17)
        ReadStdFloat(&v);
    ReadByte(&s->value18);
    ReadByte(&pad);
    for (float& v : s->values19To21)
        ReadStdFloat(&v);
    ReadStdLong(&s->value22);
    for (float& v : s->values23To26)
        ReadStdFloat(&v);
    ReadByte(&s->value27);
    ReadByte(&pad);
    for (float& v : s->values28To29)
        ReadStdFloat(&v);
    ReadStdLong(&s->value30);
    for (float& v : s->values31To36)
        ReadStdFloat(&v);
    ReadStdLong(&s->value37);
    ReadStdFloat(&s->value38);
    ReadStdShort(&s->value39);
    ReadStdFloat(&s->value40);
    ReadStdFloat(&s->baseElevation);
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
