/*
 * Turns raw bytes back into records that a test can compare field by field. DecodeStream walks the
 * buffer once with a single read position, filling a StreamRecord per drawing object and a
 * DecodedStream around them. It raises no error: a short or malformed buffer just ends the walk,
 * and the caller learns this from count, endMark and the records gathered so far.
 */
#pragma once
// The records of the drawing record stream in gOutDataBuffer, decoded
// independently of the import reader, for the capture's checks.

#include "engine/fileformats/byte_stream.h"
#include "tools/common/cad/record_stream.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

struct StreamRecord {
    VelmorObjectHeader header;
    std::vector<std::array<float, 3>> points;
    // Text: height, rotation; the text itself.
    std::vector<float> tail;
    std::string text;
};

struct DecodedStream {
    // Stays -1 when the buffer holds fewer than four bytes.
    int32_t count = -1;  // header word 0
    std::vector<StreamRecord> records;
    bool endMark = false;
};

inline DecodedStream DecodeStream()
{
    DecodedStream stream;
    std::size_t at = 0;
    const auto& bytes = gOutDataBuffer;
    // Copies four bytes in the machine's byte order and steps on; with fewer than four left it
    // changes neither value nor position. memcpy is needed because a text of, say, 5 bytes leaves
    // the position unaligned.
    auto word = [&](auto& value) {
        if (at + 4 > bytes.size())
            return false;
        std::memcpy(&value, bytes.data() + at, 4);
        at += 4;
        return true;
    };
    int32_t unused = 0;
    if (!word(stream.count) || !word(unused) || !word(unused) || !word(unused))
        return stream;
    int32_t start = 0;
    while (word(start)) {
        if (start == kVelmorEndMark) {
            stream.endMark = true;
            break;
        }
        if (start != kVelmorStartWord)
            break;
        StreamRecord r;
        VelmorObjectHeader& h = r.header;
        word(h.iType);
        for (int32_t* field : {&h.iLayer, &h.iColor, &h.iFillColor, &h.bFilled})
            word(*field);
        word(h.fWidth);
        for (int32_t* field : {&h.iLineStyle, &h.iFillPattern, &h.iNumPoints})
            word(*field);
        for (int32_t i = 0; i < h.iNumPoints; ++i) {
            std::array<float, 3> p{};
            word(p[0]), word(p[1]), word(p[2]);
            r.points.push_back(p);
        }
        if (h.iType == kVelmorText) {
            float height = 0, rotation = 0;
            int32_t length = 0, alignment = 0;
            word(height), word(rotation), word(length);
            r.tail = {height, rotation};
            if (length > 0 && at + std::size_t(length) <= bytes.size())
                r.text.assign(reinterpret_cast<const char*>(bytes.data() + at), std::size_t(length));
            // A negative length moves nothing. A length past the end leaves the text empty but
            // still moves the position beyond the buffer, so the reads after it fail and the walk
            // ends without endMark.
            at += std::size_t(std::max(length, 0));
            word(alignment), word(alignment);
        }
        int32_t end = 0;
        word(end);
        stream.records.push_back(r);
    }
    return stream;
}
