/*
 * Fills the shared output buffer with one drawing stream: Open writes the four header words and
 * resets the count, the write methods append in call order, and Close adds the end mark, then
 * stores the record count over the first word. The count grows once per object header or whole
 * record, not per point.
 */
#include "tools/common/cad/velmor_write.h"

#include "engine/fileformats/byte_stream.h"

#include <cstring>

bool VelmorWrite::Open(const char*, double scale)
{
    BeginStreamWrite();
    open_ = true;
    count_ = 0;
    scale_ = scale;
    for (int32_t word : {0, 1, 0, 0})
        WriteStdLong(word);
    return true;
}

bool VelmorWrite::WriteObjectHeader(VelmorObjectHeader& header)
{
    if (!open_)
        return false;
    WriteVelmorHeader(header);
    ++count_;
    return true;
}

bool VelmorWrite::WritePoint(double x, double y, double z)
{
    if (!open_)
        return false;
    WriteVelmorPoint(static_cast<float>(x * scale_), static_cast<float>(y * scale_), static_cast<float>(z * scale_));
    return true;
}

bool VelmorWrite::WriteFloat(float value)
{
    if (!open_)
        return false;
    WriteStdFloat(value);
    return true;
}

bool VelmorWrite::WriteInt(int32_t value)
{
    if (!open_)
        return false;
    WriteStdLong(value);
    return true;
}

bool VelmorWrite::WriteString(const char* text, int32_t length)
{
    if (!open_)
        return false;
    // A length of 0 or more is only an upper bound: "abc" with length 10 writes 3 bytes, with
    // length 2 it writes 2.
    const std::size_t bytes = !text ? 0 : length < 0 ? std::strlen(text) : ::strnlen(text, std::size_t(length));
    WriteStdLong(static_cast<int32_t>(bytes));
    WriteSome(text, bytes);
    return true;
}

bool VelmorWrite::AppendRecord()
{
    WriteSome(record_.data(), record_.size());
    ++count_;
    return true;
}

bool VelmorWrite::Close()
{
    if (!open_)
        return false;
    WriteStdLong(kVelmorEndMark);
    open_ = false;
    if (gOutDataBuffer.size() >= 4) {
        // Low byte first: 258 records become the bytes 2, 1, 0, 0.
        const uint32_t count = static_cast<uint32_t>(count_);
        for (int i = 0; i < 4; ++i)
            gOutDataBuffer[std::size_t(i)] = static_cast<uint8_t>(count >> (8 * i));
    }
    return true;
}
