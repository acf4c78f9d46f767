#pragma once
// The frame of R13-to-2000 DWG files: the file header with its section
// locators, the sentinels around the header variables and the classes, and
// the object map (handle to file offset) with its per-section CRCs.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/cadkit/dwg_bits.h"
#include "platform/cadkit/dwg_header.h"

namespace cadkit {

using DwgSentinel = std::array<uint8_t, 16>;
extern const DwgSentinel kDwgHeaderStart, kDwgHeaderEnd, kDwgClassesStart, kDwgClassesEnd,
    kDwgFileHeaderEnd;

struct DwgLocator {
  uint8_t number = 0;
  uint32_t seeker = 0, size = 0;
};

// Fixed object type codes of the object stream.
enum class DwgType : uint16_t {
  Text = 1, Block = 4, EndBlock = 5, Seqend = 6, Insert = 7, Vertex2d = 10, Vertex3d = 11,
  Polyline2d = 15, Polyline3d = 16, Arc = 17, Circle = 18, Line = 19, DimOrdinate = 20, DimLinear = 21,
  DimAligned = 22, DimAngular3Pt = 23, DimAngular2Line = 24, DimRadius = 25, DimDiameter = 26, Point = 27, Face3d = 28,
  Solid = 31, Trace = 32, Ellipse = 35, Spline = 36, Dictionary = 42, MText = 44,
  Hatch = 78, BlockControl = 48, BlockHeader = 49, LayerControl = 50, Layer = 51, StyleControl = 52, Style = 53,
  LinetypeControl = 56, Linetype = 57, ViewControl = 60, UcsControl = 62, VportControl = 64,
  AppidControl = 66, Appid = 67, DimstyleControl = 68, VpEntityControl = 70, LwPolyline = 77,
};
constexpr uint16_t DwgCode(DwgType type) { return static_cast<uint16_t>(type); }

// The object code of a dimension of DXF type `type` (group 70, low bits) and back.
constexpr uint16_t DwgDimensionCode(int16_t type) {
  constexpr DwgType codes[] = {DwgType::DimLinear,   DwgType::DimAligned,    DwgType::DimAngular2Line,
                               DwgType::DimDiameter, DwgType::DimRadius,     DwgType::DimAngular3Pt,
                               DwgType::DimOrdinate};
  const int low = type & 0x0F;
  return DwgCode(low <= 6 ? codes[low] : DwgType::DimLinear);
}
constexpr int16_t DwgDimensionType(uint16_t code) {
  for (int16_t t = 0; t <= 6; ++t)
    if (DwgDimensionCode(t) == code) return t;
  return 0;
}

// The first class number; R14 files give it to the lightweight polyline, which
// has no fixed code there.
constexpr uint16_t kDwgFirstClass = 500;

// Section numbers of the locators.
enum : uint8_t { kDwgHeaderSection = 0, kDwgClassesSection = 1, kDwgObjectMapSection = 2 };

constexpr size_t DwgFileHeaderSize(size_t locators) { return 0x19 + 9 * locators + 2 + 16; }
void WriteDwgFileHeader(std::vector<uint8_t>& out, DwgVersion version,
                        std::span<const DwgLocator> locators);
// The locators of a file, after its CRC and sentinel were checked.
std::vector<DwgLocator> ReadDwgFileHeader(std::span<const uint8_t> file);

// A section framed by sentinels: start sentinel, RL size, data, CRC, end sentinel.
void WriteDwgFramedSection(std::vector<uint8_t>& out, const DwgSentinel& start,
                           std::span<const uint8_t> data, const DwgSentinel& end);
// The data of a framed section at `locator`, after its sentinels and CRC were checked.
std::span<const uint8_t> ReadDwgFramedSection(std::span<const uint8_t> file, DwgLocator locator,
                                              const DwgSentinel& start, const DwgSentinel& end,
                                              const char* name);

// Handles with the file offsets of their objects, in ascending handle order.
using DwgObjectOffsets = std::vector<std::pair<uint64_t, uint32_t>>;

// The object map of `offsets`, in sections of at most 2032 bytes.
std::vector<uint8_t> WriteDwgObjectMap(const DwgObjectOffsets& offsets);
// The object map in `map`, sorted by handle; every offset lies below `objectsSize`
// (the file's size before 2004, that of the objects section after).
DwgObjectOffsets ReadDwgObjectMap(std::span<const uint8_t> map, size_t objectsSize);

// One object record: its size, its bit stream and the CRC after it.
void WriteDwgObjectRecord(std::vector<uint8_t>& out, std::span<const uint8_t> stream);
// The bit stream of the object at `offset`, after its CRC was checked.
std::span<const uint8_t> ReadDwgObjectRecord(std::span<const uint8_t> file, uint32_t offset);

}  // namespace cadkit
