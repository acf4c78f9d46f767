#include "tools/flarion/fireplace_state.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/little_endian_fields.h"

FireplaceState* gCurFireplace = nullptr;

namespace {

// The stream form in order. A run of flag bytes of odd length is followed by
// a pad byte, which keeps the 16-bit values aligned; the two pot flags need
// none. The four leading codes are unsigned in the file.
template <typename Io, typename State>
void FireplaceStateFields(Io& io, State& s)
{
    uint32_t reserved = 0;  // the words stay 0 in the file, whatever the record holds
    io.Value(s.fireplaceID);
    io.UnsignedValue(s.style);
    io.UnsignedValue(s.defaultStyle);
    io.UnsignedValue(s.faceCount);
    io.UnsignedValue(s.activeFace);
    io.Value(s.isBuilt);
    io.Pad();
    io.Value(s.incrementAmount);
    io.Value(s.rotationAngle);
    io.Value(reserved);
    io.Value(reserved);

    io.Value(s.faceInclude);
    io.Pad();
    io.Value(s.faceWidth);
    io.Value(s.faceHeight);
    io.Value(s.faceDepth);
    io.Value(s.faceTextureID);
    io.Value(s.faceColor);
    io.Value(s.faceTextureScale);

    io.Value(s.fireboxWidth);
    io.Value(s.fireboxHeight);
    io.Value(s.fireboxDepth);
    io.Value(s.fireboxElevation);
    io.Value(s.fireboxTextureID);
    io.Value(s.fireboxColor);
    io.Value(s.fireboxTextureScale);

    io.Value(s.hearthInclude);
    io.Pad();
    io.Value(s.hearthWidth);
    io.Value(s.hearthHeight);
    io.Value(s.hearthDepth);
    io.Value(s.hearthTextureID);
    io.Value(s.hearthColor);
    io.Value(s.hearthTextureScale);
    io.Value(s.angledHearth);

    io.Value(s.mantleInclude);
    io.Pad();
    io.Value(s.mantleWidth);
    io.Value(s.mantleHeight);
    io.Value(s.mantleDepth);
    io.Value(s.mantleElevation);
    io.Value(s.mantleTextureID);
    io.Value(s.mantleColor);
    io.Value(s.mantleTextureScale);

    io.Value(s.chimneyInclude);
    io.Pad();
    io.Value(s.chimneyWidth);
    io.Value(s.chimneyHeight);
    io.Value(s.chimneyDepth);
    io.Value(s.chimneyElevation);
    io.Value(s.chimneyTextureID);
    io.Value(s.chimneyColor);
    io.Value(s.chimneyTextureScale);

    io.Value(s.chimneyPotInclude);
    io.Value(s.chimneyPotWidth);
    io.Value(s.chimneyPotHeight);
    io.Value(s.chimneyPotDepth);
    io.Value(s.chimneyPotElevation);
    io.Value(s.chimneyPotTextureID);
    io.Value(s.chimneyPotColor);
    io.Value(s.chimneyPotTextureScale);
}

}  // namespace

void CopyFireplaceState(const FireplaceState* source, FireplaceState* destination)
{
    if (!source || !destination)
        return;
    const uint32_t reserved1 = destination->reserved1;
    const uint32_t reserved2 = destination->reserved2;
    *destination = *source;
    destination->reserved1 = reserved1;
    destination->reserved2 = reserved2;
}

void WriteFireplaceState(const FireplaceState* state)
{
    if (!state)
        return;
    LittleEndianWriter writer;
    FireplaceStateFields(writer, *state);
}

bool ReadFireplaceState(FireplaceState* state)
{
    if (!state)
        return false;
    if (StreamBytesLeft() < kFireplaceStreamSize) {
        MarkStreamReadFailed();
        return false;
    }
    // Into a zero-filled record, so the reserved words come back 0.
    FireplaceState read{};
    LittleEndianReader reader;
    FireplaceStateFields(reader, read);
    *state = read;
    return true;
}
