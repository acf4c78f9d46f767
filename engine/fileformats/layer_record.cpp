/*
 * Moves one layer between memory and the stream's fixed-size record. Names are UTF-8 in memory and
 * Mac Roman in the file, so both directions convert and keep at most 255 bytes before the
 * terminator. The writer puts out the tag itself, while the reader starts behind it, so its caller
 * must already have taken the tag.
 */
#include "engine/fileformats/layer_record.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/object_section.h"
#include "engine/fileformats/stream_fields.h"
#include "engine/fileformats/stream_tags.h"
#include "engine/model/objects.h"
#include "platform/mac_roman.h"

#include <cstring>
#include <string>

namespace {
constexpr std::size_t kNameBytes = 256;

// Cuts a UTF-8 text to at most `limit` bytes without splitting a character.
std::string CutUtf8(std::string text, std::size_t limit)
{
    if (text.size() <= limit)
        return text;
    std::size_t end = limit;
    // Steps back over continuation bytes: with a limit of 255 and a three-byte character starting
    // at 254, end goes from 255 to 254 and the whole character is dropped.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text;
}
}  // namespace

void WriteALayer(const Layer* layer)
{
    if (!layer)
        return;
    WriteShort(kLayerTag);
    char name[kNameBytes] = {};
    const std::string bytes = Utf8ToMacRoman(std::string(layer->name, strnlen(layer->name, kNameBytes)));
    std::memcpy(name, bytes.data(), std::min(bytes.size(), kNameBytes - 1));
    WriteSome(name, kNameBytes);
    WriteByte(layer->visible);
    WriteByte(layer->active);
    WriteFloat(layer->height);
}

Layer* ReadALayer()
{
    char raw[kNameBytes] = {};
    uint8_t visible = 0;
    uint8_t active = 0;
    float height = 0.0f;
    ReadSome(raw, kNameBytes);
    ReadByte(&visible);
    ReadByte(&active);
    ReadFloat(&height);
    if (StreamReadFailed())
        return nullptr;

    std::string name = CutUtf8(MacRomanToUtf8(std::string(raw, strnlen(raw, kNameBytes))), kNameBytes - 1);
    if (name == "X_TOP")
        name = "X_TOP_FIRST_FLOOR";
    Layer* layer = CreateLayer("Untitled", 1, 1, nullptr);
    if (!layer)
        return nullptr;
    std::memset(layer->name, 0, sizeof layer->name);
    // At most 255 bytes go into the zeroed field, so the name stays terminated.
    std::memcpy(layer->name, name.data(), name.size());
    layer->visible = visible;
    layer->active = active;
    layer->height = height;
    if (!gOpenSymbol)
        AppendLayerToDocument(layer);
    layer->visible = 1;
    return layer;
}
