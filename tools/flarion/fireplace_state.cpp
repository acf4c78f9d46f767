/*
 * Copies, stores and checks the fireplace record. One field template serves both writer and
 * reader, so the two cannot drift apart in order; it handles the leading fields and leaves the
 * components to FireplaceElementFields. Reading tests only that enough bytes are left, so a record
 * from outside needs IsSoundFireplaceState before it is built.
 */
#include "tools/flarion/fireplace_state.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/little_endian_fields.h"
#include "tools/flarion/fireplace_state_fields.h"

#include <cmath>
#include <span>

FireplaceState* gCurFireplace = nullptr;

namespace {

// The stream form in order: the record's own fields, then the elements of
// its components with their pad bytes. The four leading codes are unsigned
// in the file.
template <typename Io, typename State>
void FireplaceStateFields(Io& io, State& s)
{
    // On reading, this local takes both words from the file and is dropped, so the record's own
    // are not touched.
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

    // The fields above take 30 bytes and the padded elements 414, together kFireplaceStreamSize; a
    // field added to either changes that sum.
    FireplaceElementFields(io, s, true);
}

}  // namespace

void CopyFireplaceState(const FireplaceState* source, FireplaceState* destination)
{
    if (!source || !destination)
        return;
    // Saved first because the whole-struct assignment overwrites them as well.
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

bool IsSoundFireplaceState(const FireplaceState& state)
{
    // This also turns away kNoFireplace, which has no geometry to build.
    if (state.style < 1 || state.style > 5)
        return false;
    const auto finite = [](std::span<const float> values) {
        for (float v : values) {
            if (!std::isfinite(v))
                return false;
        }
        return true;
    };
    // Lengths are tested for being finite, not for their range. Single fields go in as spans of
    // one element.
    const FireplaceState& s = state;
    return finite(s.faceWidth) && finite(s.faceHeight) && finite(s.faceDepth) && finite(s.fireboxWidth) &&
           finite(s.fireboxHeight) && finite(s.fireboxDepth) && finite(s.fireboxElevation) &&
           finite(s.hearthWidth) && finite(s.hearthHeight) && finite(s.hearthDepth) && finite(s.mantleWidth) &&
           finite(s.mantleHeight) && finite(s.mantleDepth) && finite(s.mantleElevation) &&
           finite({&s.chimneyWidth, 1}) && finite({&s.chimneyHeight, 1}) && finite({&s.chimneyDepth, 1}) &&
           finite({&s.chimneyElevation, 1}) && finite(s.chimneyPotWidth) && finite(s.chimneyPotHeight) &&
           finite(s.chimneyPotDepth) && finite(s.chimneyPotElevation) && finite({&s.rotationAngle, 1}) &&
           finite({&s.incrementAmount, 1});
}
