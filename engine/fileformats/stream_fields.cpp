/*
 * Moves texts between the Mac OS Roman bytes of the stream and UTF-8 in memory, with a shorter
 * path for plain ASCII in both directions. The readers check a length against the bytes left
 * before they allocate for it, so a damaged count marks the stream failed instead of claiming a
 * huge buffer.
 */
#include "engine/fileformats/stream_fields.h"

#include "engine/fileformats/byte_stream.h"
#include "platform/mac_roman.h"

#include <algorithm>
#include <cstring>
#include <new>

char* CopyText(const std::string& utf8, std::size_t extra)
{
    // The empty parentheses zero the buffer, so the extra bytes terminate the text; with an extra
    // of 0 nothing does.
    char* buffer = new (std::nothrow) char[utf8.size() + extra]();
    if (buffer)
        std::memcpy(buffer, utf8.data(), utf8.size());
    return buffer;
}

char* ReadTextBytes(int32_t length, std::size_t extra)
{
    if (length <= 0)
        return CopyText(std::string(), extra);
    if (!CountFits(length, 1)) {
        MarkStreamReadFailed();
        return nullptr;
    }
    const auto size = static_cast<std::size_t>(length);
    // Most texts are plain ASCII, whose bytes are the same in UTF-8: copied
    // once, straight from the input.
    const FixedRunBytes bytes = FixedRunBytesLeft();
    if (bytes.left >= size && std::all_of(bytes.at, bytes.at + size, [](uint8_t c) { return c < 0x80; })) {
        TakeFixedRun(size);
        char* buffer = new (std::nothrow) char[size + extra];
        if (buffer) {
            std::memcpy(buffer, bytes.at, size);
            std::memset(buffer + size, 0, extra);
        }
        return buffer;
    }
    std::string raw(size, '\0');
    if (!ReadSome(raw.data(), raw.size()))
        return nullptr;
    // The buffer is sized after conversion, because a byte from 0x80 up grows to two or three in
    // UTF-8.
    return CopyText(MacRomanToUtf8(raw), extra);
}

bool ReadCountedText(std::string* utf8)
{
    utf8->clear();
    int32_t length = 0;
    if (!ReadCheckedCount(&length, 1, true))
        return false;
    if (length == 0)
        return true;
    std::string raw(static_cast<std::size_t>(length), '\0');
    if (!ReadSome(raw.data(), raw.size()))
        return false;
    *utf8 = MacRomanToUtf8(raw);
    return true;
}

void WriteCountedText(const char* utf8)
{
    // Most texts are empty or plain ASCII, whose bytes are the same in Mac OS
    // Roman: no conversion, no copy.
    std::size_t length = 0;
    while (utf8 && utf8[length] != '\0' && static_cast<unsigned char>(utf8[length]) < 0x80)
        ++length;
    if (!utf8 || utf8[length] == '\0') {
        WriteLong(static_cast<int32_t>(length));
        WriteSome(utf8, length);
        return;
    }
    const std::string bytes = utf8 ? Utf8ToMacRoman(utf8) : std::string();
    // Counts converted bytes, not UTF-8 ones: an accented e takes two bytes in memory but one in
    // the stream.
    WriteLong(static_cast<int32_t>(bytes.size()));
    WriteSome(bytes.data(), bytes.size());
}
