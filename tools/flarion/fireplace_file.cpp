/*
 * Saves a fireplace design to its file and loads it again. KRZBodyFields names the fields once and
 * runs with a KRZWriter or a KRZReader, so both directions share one layout. A write gathers
 * header and body in the output stream before anything goes to disk. A read fills a scratch record
 * from the input stream, and only after its checks registers the textures, empties the layer and
 * copies the record over gCurFireplace. The streams are shared state, so the steps of one read or
 * write must run in order, with no other stream work between them.
 */
#include "tools/flarion/fireplace_file.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/little_endian_fields.h"
#include "engine/model/deleting.h"
#include "engine/model/document.h"
#include "engine/model/document_lists.h"
#include "engine/model/objects.h"
#include "engine/model/palettes.h"
#include "tools/flarion/fireplace_defaults.h"
#include "tools/flarion/fireplace_state.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// The body in file order: each element's switch, sizes, texture, colour and
// scale together; the four leading codes are unsigned; no pad bytes.
template <typename Io, typename State>
void KRZBodyFields(Io& io, State& s)
{
    // The order of these calls is the file format. Nothing in the file names its fields, so
    // moving, adding or dropping a call makes files already saved read wrongly.
    io.UnsignedValue(s.style);
    io.UnsignedValue(s.defaultStyle);
    io.UnsignedValue(s.faceCount);
    io.UnsignedValue(s.activeFace);
    io.Value(s.isBuilt);
    io.Value(s.incrementAmount);
    io.Value(s.rotationAngle);
    io.Extra();
    for (int i = 0; i < kFireplaceFaces; ++i) {
        io.Value(s.faceInclude[i]);
        io.Value(s.faceWidth[i]);
        io.Value(s.faceHeight[i]);
        io.Value(s.faceDepth[i]);
        io.Texture(s.faceTextureID[i]);
        io.Value(s.faceColor[i]);
        io.Value(s.faceTextureScale[i]);
    }
    for (int i = 0; i < kFireplaceFireboxes; ++i) {
        io.Value(s.fireboxWidth[i]);
        io.Value(s.fireboxHeight[i]);
        io.Value(s.fireboxDepth[i]);
        io.Value(s.fireboxElevation[i]);
        io.Texture(s.fireboxTextureID[i]);
        io.Value(s.fireboxColor[i]);
        io.Value(s.fireboxTextureScale[i]);
    }
    for (int i = 0; i < kFireplaceFaces; ++i) {
        io.Value(s.hearthInclude[i]);
        io.Value(s.hearthWidth[i]);
        io.Value(s.hearthHeight[i]);
        io.Value(s.hearthDepth[i]);
        io.Texture(s.hearthTextureID[i]);
        io.Value(s.hearthColor[i]);
        io.Value(s.hearthTextureScale[i]);
    }
    io.Value(s.angledHearth);
    for (int i = 0; i < kFireplaceFaces; ++i) {
        io.Value(s.mantleInclude[i]);
        io.Value(s.mantleWidth[i]);
        io.Value(s.mantleHeight[i]);
        io.Value(s.mantleDepth[i]);
        io.Value(s.mantleElevation[i]);
        io.Texture(s.mantleTextureID[i]);
        io.Value(s.mantleColor[i]);
        io.Value(s.mantleTextureScale[i]);
    }
    io.Value(s.chimneyInclude);
    io.Value(s.chimneyWidth);
    io.Value(s.chimneyHeight);
    io.Value(s.chimneyDepth);
    io.Value(s.chimneyElevation);
    io.Texture(s.chimneyTextureID);
    io.Value(s.chimneyColor);
    io.Value(s.chimneyTextureScale);
    for (int i = 0; i < kChimneyPots; ++i) {
        io.Value(s.chimneyPotInclude[i]);
        io.Value(s.chimneyPotWidth[i]);
        io.Value(s.chimneyPotHeight[i]);
        io.Value(s.chimneyPotDepth[i]);
        io.Value(s.chimneyPotElevation[i]);
        io.Texture(s.chimneyPotTextureID[i]);
        io.Value(s.chimneyPotColor[i]);
        io.Value(s.chimneyPotTextureScale[i]);
    }
}

struct KRZWriter : LittleEndianWriter {
    using LittleEndianWriter::Value;
    void Texture(int32_t textureID) { WriteRKZTextureID(textureID); }
    // The length of a block that is left empty here. The reader skips a block of whatever length
    // it finds in this place.
    void Extra() { WriteStdLong(0); }
};

// Reads into a scratch record. Custom texture paths are only noted: they are
// registered once the whole file has proved sound, so a refused file adds
// nothing to the document's list.
struct KRZReader : LittleEndianReader {
    using LittleEndianReader::Value;
    // Each pointer leads into the record being filled, so that record must stay in place until
    // ReadKRZFile has stored the new ids through them.
    std::vector<std::pair<int32_t*, std::string>> paths;

    // A length read from the file, refused past the bytes left.
    bool Length(int32_t& length)
    {
        ReadStdLong(&length);
        if (StreamReadFailed())
            return false;
        // Checked before the callers allocate, so a damaged length cannot ask for a huge buffer:
        // with 100 bytes left, 100 passes and 101 fails the read. A negative length passes
        // through; Extra refuses the file for it, Texture takes it as no path.
        if (length > 0 && static_cast<uint64_t>(length) > StreamBytesLeft()) {
            MarkStreamReadFailed();
            return false;
        }
        return true;
    }

    void Extra()
    {
        int32_t length = 0;
        if (!Length(length))
            return;
        if (length < 0) {
            MarkStreamReadFailed();
            return;
        }
        std::vector<uint8_t> skipped(static_cast<std::size_t>(length));
        // Read only to move the stream past the block; the bytes are dropped.
        ReadSome(skipped.data(), skipped.size());
    }

    void Texture(int32_t& textureID)
    {
        int32_t code = 0;
        ReadStdLong(&code);
        if (StreamReadFailed())
            return;
        if (code != kKRZCustomTextureMarker) {
            textureID = code;
            return;
        }
        // Replaces the default already in the record, and stays 0 when no path follows. A real
        // path gets its id later, in ReadKRZFile.
        textureID = 0;
        int32_t length = 0;
        if (!Length(length) || length <= 0)
            return;
        std::string path(static_cast<std::size_t>(length), '\0');
        if (ReadSome(path.data(), path.size()))
            paths.emplace_back(&textureID, std::move(path));
    }
};

void DeleteCurrentLayerObjects()
{
    Layer* layer = gCurDocument->itsCurLayer;
    while (layer->firstObject)
        DeleteObjItem(layer->firstObject);
}

}  // namespace

void WriteRKZTextureID(int32_t textureID)
{
    // Resolved first, because the texture behind a palette entry may itself be a custom one that
    // needs its path written.
    if (IsTextureAPalette(textureID))
        textureID = GetPaletteTextureID(textureID);
    if (textureID < kFirstCustomTextureID) {
        WriteStdLong(textureID);
        return;
    }
    const char* path = GetCustomTextureIDPath(textureID);
    const std::size_t length = path ? std::strlen(path) : 0;
    // The marker, the length, then the characters without a closing zero: "a/brick.jpg" becomes
    // -1, 11 and 11 characters. A texture without a path becomes -1 and 0, which reads back as
    // texture 0.
    WriteStdLong(kKRZCustomTextureMarker);
    WriteStdLong(static_cast<int32_t>(length));
    WriteSome(path, length);
}

void WriteKRZHeader()
{
    WriteStdLong(kKRZMagicLength);
    WriteSome(kKRZMagicText, kKRZMagicLength);
}

void WriteKRZBody()
{
    if (!gCurFireplace)
        return;
    KRZWriter writer;
    // Through a const record the shared field list can only read, so a save cannot alter the
    // design.
    KRZBodyFields(writer, *static_cast<const FireplaceState*>(gCurFireplace));
}

bool WriteKRZFile(const char* path)
{
    // WriteKRZBody quietly appends nothing without a record, so this check keeps a file of a bare
    // header from being written.
    if (!gCurFireplace || !path)
        return false;
    BeginStreamWrite();
    WriteKRZHeader();
    WriteKRZBody();
    return WriteStreamToFile(path);
}

bool ReadKRZHeader()
{
    int32_t length = 0;
    ReadStdLong(&length);
    // The length must match before the text is read, as the buffer below holds exactly that many
    // characters.
    if (StreamReadFailed() || length != kKRZMagicLength)
        return false;
    char text[kKRZMagicLength];
    // Compared by size, since the text is stored without a closing zero.
    return ReadSome(text, sizeof text) && std::memcmp(text, kKRZMagicText, sizeof text) == 0;
}

bool ReadKRZFile(const char* path)
{
    if (!gCurDocument || !gCurFireplace || !gCurDocument->itsCurLayer || !path)
        return false;
    if (!ReadFileIntoStream(path))
        return false;
    FireplaceState read{};
    // Whatever the file does not carry keeps these defaults.
    InitializeFireplace(&read);
    KRZReader reader;
    const bool header = ReadKRZHeader();
    if (header)
        KRZBodyFields(reader, read);
    // A failed read is remembered by the stream, so one question after the last field covers them
    // all. It is asked before the stream is released.
    const bool whole = header && !StreamReadFailed();
    ReleaseInputStream();
    if (!whole || !IsSoundFireplaceState(read))
        return false;
    // Must come before the copy below, because the ids go into the scratch record.
    for (auto& [textureID, texturePath] : reader.paths)
        *textureID = NewCustomTextureID(texturePath);
    DeleteCurrentLayerObjects();
    CopyFireplaceState(&read, gCurFireplace);
    gCurFireplace->fireplaceID = 0;
    return true;
}
