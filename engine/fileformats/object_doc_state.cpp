/*
 * Reads and writes the old settings block of library object files. Both directions run through one
 * field list, whose order is the file layout, so moving, adding or removing an entry changes the
 * format for both.
 */
#include "engine/fileformats/object_doc_state.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/library_object_file.h"
#include "engine/fileformats/little_endian_fields.h"
#include "engine/fileformats/settings_block_fields.h"

namespace {

// One list drives both directions, so reader and writer cannot drift apart.
template <typename Io, typename State>
void OBJDocStateFields(Io& io, State& s)
{
    PaddedDocStateHeadFields(io, s);
    io.Value(s.old238);
    io.Value(s.old246);
    io.Value(s.old252);
    io.Value(s.old254);
    io.Value(s.old266);
    io.Value(s.old272);
    io.Value(s.old274);
    io.Value(s.old282);
    io.Value(s.old298);
    io.Value(s.old304);
    io.Value(s.old306);
    io.Value(s.old314);
    io.Value(s.old326);
    io.Value(s.old328);
    io.Value(s.old334);
    io.Value(s.old338);
    // The filler byte counts in the layout; without it every later field would be read one byte
    // early.
    io.Pad();
    io.Value(s.old340);
    io.Value(s.old344);
    io.Value(s.old368);
    io.Value(s.old370);
    io.Value(s.old382);
    io.Value(s.old388);
    io.Value(s.old676);
    io.Value(s.old678);
    io.Pad();
}

}  // namespace

void ApplePortWritePaddedOBJDocState(const OBJDocState* record)
{
    if (!record)
        return;
    LittleEndianWriter writer;
    OBJDocStateFields(writer, *record);
}

bool ApplePortReadPaddedOBJDocState(OBJDocState* record)
{
    // Checked first, so a short block consumes nothing.
    if (StreamBytesLeft() < kOBJDocStateSize)
        return false;
    // Decoded into a local, so the caller's record changes only on success. A null record still
    // consumes the block.
    OBJDocState read;
    LittleEndianReader reader;
    OBJDocStateFields(reader, read);
    if (StreamReadFailed())
        return false;
    if (record)
        *record = read;
    return true;
}
