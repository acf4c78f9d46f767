/*
 * Translates plan colours and pen styles into stream codes and writes the parts shared by the
 * record writers. WriteVelmorHeader opens a record; the caller must follow it with iNumPoints
 * points, the tail of the type and the end word.
 */
#include "tools/common/cad/record_stream.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/model/records.h"

namespace {

// Overloads let the shared field list choose the word format from each field's type, so fWidth
// goes out as a float and the others as integers.
struct WordWriter {
    void Value(int32_t v) { WriteStdLong(v); }
    void Value(float v) { WriteStdFloat(v); }
};

// Divides by 257 without a division: 256 gives 0, 257 gives 1 and 65535 gives 255. The largest
// product still fits in 32 bits.
int32_t ColorByte(uint16_t component) { return static_cast<int32_t>((uint32_t{component} * 65281u) >> 24); }

}  // namespace

int32_t VelmorColorWord(const RGBColor& color)
{
    return ColorByte(color.red) | ColorByte(color.green) << 8 | ColorByte(color.blue) << 16;
}

int32_t VelmorLineTypeForPenStyle(int16_t penStyle)
{
    switch (penStyle) {
    case 7: return kVelmorCenter;
    case 8: return kVelmorPhantom;
    case 9: return kVelmorDashedX2;
    case 10: return kVelmorDashed2;
    case 12: return kVelmorDashDot2;
    case 13: return kVelmorDot;
    case 14: return kVelmorDashDot;
    default: return kVelmorContinuous;
    }
}

int16_t PenStyleForVelmorLineType(int32_t code)
{
    switch (code) {
    case kVelmorDashedX2: return 9;
    case kVelmorDot: return 13;
    case kVelmorDashDot: return 14;
    case kVelmorPhantom: return 8;
    case kVelmorDashed2: return 10;
    case kVelmorDashDot2: return 12;
    case kVelmorCenter: return 7;
    // Not a full inverse: pen style 11 is written as continuous and comes back as 6, as does the
    // fence code.
    default: return 6;
    }
}

void WriteVelmorHeader(VelmorObjectHeader& header)
{
    // The type is written apart from the shared list because the reader needs it first, to choose
    // the record's reader.
    WriteStdLong(kVelmorStartWord);
    WriteStdLong(header.iType);
    WordWriter writer;
    VelmorHeaderFieldsAfterType(writer, header);
}

void WriteVelmorPoint(float x, float y, float z)
{
    WriteStdFloat(x);
    WriteStdFloat(y);
    WriteStdFloat(z);
}
