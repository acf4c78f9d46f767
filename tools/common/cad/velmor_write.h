#pragma once
// The import side's writer of the drawing record stream: the kit's entities
// append their records to gOutDataBuffer, and Close puts the number of
// records into the first header word, so that the import reader knows how
// many to take. Every write fails while the writer is not open.

#include "tools/common/cad/record_stream.h"

#include <cstdint>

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
    // Writes the end mark and the record count.
    bool Close();
    void Abort() {}

    int32_t records() const { return count_; }

private:
    bool open_ = false;
    int32_t count_ = 0;
    double scale_ = 0.0;
};
