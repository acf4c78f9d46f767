#pragma once
// The import side's writer of the drawing record stream: the kit's entities
// append their records to gOutDataBuffer, and Close puts the number of
// records into the first header word, so that the import reader knows how
// many to take. Every write fails while the writer is not open.

#include "tools/common/cad/record_stream.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

class VelmorWrite {
public:
    // Starts an empty stream with the header 0, 1, 0, 0; `scale` multiplies
    // every coordinate written.
    bool Open(const char* name, double scale);
    bool WriteObjectHeader(VelmorObjectHeader& header);
    bool WritePoint(double x, double y, double z);
    bool WriteFloat(float value);
    bool WriteInt(int32_t value);
    // `length` -1 takes the text's own length; a null or empty text is the
    // length word 0 alone.
    bool WriteString(const char* text, int32_t length);
    // A whole record of `count` points (each with x, y and z) in one append:
    // the bytes of WriteObjectHeader, WritePoint for each point and
    // WriteInt(kVelmorEndWord), which a large drawing writes millions of.
    template <typename Point>
    bool WriteRecord(VelmorObjectHeader& header, const Point* points, std::size_t count);
    // Writes the end mark and the record count.
    bool Close();
    void Abort() {}

    int32_t records() const { return count_; }

private:
    // The little-endian words of one record, in order.
    struct RecordBytes {
        uint8_t* at;
        void Value(int32_t v) { Word(static_cast<uint32_t>(v)); }
        void Value(float v) { Word(std::bit_cast<uint32_t>(v)); }
        void Word(uint32_t w)
        {
            for (int i = 0; i < 4; ++i)
                *at++ = static_cast<uint8_t>(w >> (8 * i));
        }
    };
    bool AppendRecord();

    std::vector<uint8_t> record_;
    bool open_ = false;
    int32_t count_ = 0;
    double scale_ = 0.0;
};

template <typename Point>
bool VelmorWrite::WriteRecord(VelmorObjectHeader& header, const Point* points, std::size_t count)
{
    if (!open_)
        return false;
    // The start word, the type, eight header fields, the points, the end word.
    record_.resize((11 + 3 * count) * 4);
    RecordBytes bytes{record_.data()};
    bytes.Value(kVelmorStartWord);
    bytes.Value(header.iType);
    VelmorHeaderFieldsAfterType(bytes, header);
    for (std::size_t i = 0; i < count; ++i) {
        bytes.Value(static_cast<float>(points[i].x * scale_));
        bytes.Value(static_cast<float>(points[i].y * scale_));
        bytes.Value(static_cast<float>(points[i].z * scale_));
    }
    bytes.Value(kVelmorEndWord);
    return AppendRecord();
}
