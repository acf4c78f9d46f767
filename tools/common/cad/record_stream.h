#pragma once
// The drawing record stream that both CAD tools put between the plan and the
// CAD kit: a flat run of 32-bit little-endian words in gOutDataBuffer, never
// stored on disk. A header of four words, records, and the end mark. A record
// is the start word, the nine-word record header, the points (three floats
// each), the tail of its type and the end word. Text bytes carry no padding,
// so no word is aligned: readers go by byte position and never trust a count
// or a length they read.

#include <cstdint>

struct RGBColor;

constexpr int32_t kVelmorStartWord = 1000;
constexpr int32_t kVelmorEndWord = 1001;
constexpr int32_t kVelmorEndMark = 10000;

enum VelmorRecordType : int32_t {
    kVelmorLine = 100,      // 2 points
    kVelmorPolyline = 200,  // any number of points
    kVelmorCircle = 300,    // 2 points: opposite corners of the bounding square
    kVelmorArc = 400,       // 3 points: the corners, then start and sweep in degrees
    kVelmorText = 500,      // 1 point; tail: height, rotation, length, bytes, alignments
    kVelmorSolid = 600,     // 3 or 4 corners
    kVelmorPoint = 700,     // 1 point
    kVelmorOldText = 800,   // read as text by the import reader only
};

// Linetype codes of the record header; every other code is continuous.
enum VelmorLineType : int32_t {
    kVelmorContinuous = 0,
    kVelmorDashedX2 = 1,
    kVelmorDot = 2,
    kVelmorDashDot = 3,
    kVelmorPhantom = 4,
    kVelmorDashed2 = 5,
    kVelmorDashDot2 = 6,
    kVelmorCenter = 7,
    // The export writer's code for fence lines of a two-point polyline; the
    // readers take it as continuous.
    kVelmorFenceLine = 9,
};

struct VelmorObjectHeader {
    int32_t iType = 0;
    int32_t iLayer = 0;
    int32_t iColor = 0;      // 0x00BBGGRR
    int32_t iFillColor = 0;  // 0x00BBGGRR
    int32_t bFilled = 0;
    float fWidth = 0.0f;     // stream units
    int32_t iLineStyle = 0;  // VelmorLineType
    int32_t iFillPattern = 0;
    int32_t iNumPoints = 0;
};

// The fields after the type word, in stream order: the one list that both the
// writers and the readers go through.
template <class Fields>
void VelmorHeaderFieldsAfterType(Fields& f, VelmorObjectHeader& h)
{
    f.Value(h.iLayer);
    f.Value(h.iColor);
    f.Value(h.iFillColor);
    f.Value(h.bFilled);
    f.Value(h.fWidth);
    f.Value(h.iLineStyle);
    f.Value(h.iFillPattern);
    f.Value(h.iNumPoints);
}

// A plan colour of 16-bit components as the stream's 0x00BBGGRR word (each
// component divided by 257, rounded down).
int32_t VelmorColorWord(const RGBColor& color);
// The stream's byte back as a 16-bit component.
inline uint16_t VelmorColorComponent(int32_t word, int shift)
{
    return static_cast<uint16_t>(((word >> shift) & 0xFF) * 257);
}

// The linetype code that stands for a plan pen style, and the pen style that
// the import makes of a code.
int32_t VelmorLineTypeForPenStyle(int16_t penStyle);
int16_t PenStyleForVelmorLineType(int32_t code);

// Appends the whole words of the stream to gOutDataBuffer.
void WriteVelmorHeader(VelmorObjectHeader& header);
void WriteVelmorPoint(float x, float y, float z);
