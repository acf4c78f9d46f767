#include "platform/cadkit/dwg_sections.h"

#include <algorithm>
#include <cstring>

namespace cadkit {

const DwgSentinel kDwgHeaderStart = {0xCF, 0x7B, 0x1F, 0x23, 0xFD, 0xDE, 0x38, 0xA9,
                                     0x5F, 0x7C, 0x68, 0xB8, 0x4E, 0x6D, 0x33, 0x5F};
const DwgSentinel kDwgHeaderEnd = {0x30, 0x84, 0xE0, 0xDC, 0x02, 0x21, 0xC7, 0x56,
                                   0xA0, 0x83, 0x97, 0x47, 0xB1, 0x92, 0xCC, 0xA0};
const DwgSentinel kDwgClassesStart = {0x8D, 0xA1, 0xC4, 0xB8, 0xC4, 0xA9, 0xF8, 0xC5,
                                      0xC0, 0xDC, 0xF4, 0x5F, 0xE7, 0xCF, 0xB6, 0x8A};
const DwgSentinel kDwgClassesEnd = {0x72, 0x5E, 0x3B, 0x47, 0x3B, 0x56, 0x07, 0x3A,
                                    0x3F, 0x23, 0x0B, 0xA0, 0x18, 0x30, 0x49, 0x75};
const DwgSentinel kDwgFileHeaderEnd = {0x95, 0xA0, 0x4E, 0x28, 0x99, 0x82, 0x1A, 0xE5,
                                       0x5E, 0x41, 0xE0, 0x5F, 0x9D, 0x3A, 0x4D, 0x00};

namespace {

constexpr uint16_t kSectionCrcSeed = 0xC0C1;

void PutRS(std::vector<uint8_t>& out, uint16_t v) { out.push_back(v & 0xFF), out.push_back(v >> 8); }
void PutRL(std::vector<uint8_t>& out, uint32_t v) { PutRS(out, v & 0xFFFF), PutRS(out, v >> 16); }
uint16_t GetRS(std::span<const uint8_t> b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
uint32_t GetRL(std::span<const uint8_t> b, size_t at) { return GetRS(b, at) | (uint32_t{GetRS(b, at + 2)} << 16); }

// The file header CRC is folded with a constant that depends on the number of locators.
uint16_t LocatorCountMask(size_t count) {
  switch (count) {
    case 3: return 0xA598;
    case 4: return 0x8101;
    case 5: return 0x3CC4;
    case 6: return 0x8461;
    default: return 0;
  }
}

const char* VersionText(DwgVersion version) {
  return version == DwgVersion::R14 ? "AC1014" : version == DwgVersion::R2000 ? "AC1015" : "AC1018";
}

}  // namespace

void WriteDwgFileHeader(std::vector<uint8_t>& out, DwgVersion version,
                        std::span<const DwgLocator> locators) {
  const size_t start = out.size();
  const char* text = VersionText(version);
  out.insert(out.end(), text, text + 6);
  const uint8_t zeros[5] = {};
  out.insert(out.end(), zeros, zeros + 5);
  out.push_back(version == DwgVersion::R14 ? 0 : 0x0F);  // maintenance release
  out.push_back(1);
  PutRL(out, 0);   // no preview image
  PutRS(out, 0);
  PutRS(out, 30);  // code page ANSI_1252
  PutRL(out, static_cast<uint32_t>(locators.size()));
  for (const DwgLocator& l : locators) {
    out.push_back(l.number);
    PutRL(out, l.seeker);
    PutRL(out, l.size);
  }
  const uint16_t crc = DwgCrc16(std::span(out).subspan(start), 0) ^ LocatorCountMask(locators.size());
  PutRS(out, crc);
  out.insert(out.end(), kDwgFileHeaderEnd.begin(), kDwgFileHeaderEnd.end());
}

std::vector<DwgLocator> ReadDwgFileHeader(std::span<const uint8_t> file) {
  if (file.size() < 0x19) DwgFail("DWG file too short for its header");
  const uint32_t count = GetRL(file, 0x15);
  if (count > 16 || DwgFileHeaderSize(count) > file.size())
    DwgFail("DWG file header names more sections than the file holds");
  std::vector<DwgLocator> locators;
  for (uint32_t i = 0; i < count; ++i) {
    const size_t at = 0x19 + 9 * i;
    DwgLocator l{file[at], GetRL(file, at + 1), GetRL(file, at + 5)};
    if (l.seeker > file.size() || l.size > file.size() - l.seeker)
      DwgFail("DWG section locator points past the end of the file");
    locators.push_back(l);
  }
  const size_t crcAt = 0x19 + 9 * count;
  const uint16_t crc = DwgCrc16(file.first(crcAt), 0) ^ LocatorCountMask(count);
  if (crc != GetRS(file, crcAt)) DwgFail("DWG file header CRC is wrong");
  if (!std::equal(kDwgFileHeaderEnd.begin(), kDwgFileHeaderEnd.end(), file.begin() + crcAt + 2))
    DwgFail("DWG file header sentinel is missing");
  return locators;
}

void WriteDwgFramedSection(std::vector<uint8_t>& out, const DwgSentinel& start,
                           std::span<const uint8_t> data, const DwgSentinel& end) {
  out.insert(out.end(), start.begin(), start.end());
  const size_t sized = out.size();
  PutRL(out, static_cast<uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  PutRS(out, DwgCrc16(std::span(out).subspan(sized), kSectionCrcSeed));
  out.insert(out.end(), end.begin(), end.end());
}

std::span<const uint8_t> ReadDwgFramedSection(std::span<const uint8_t> file, DwgLocator locator,
                                              const DwgSentinel& start, const DwgSentinel& end,
                                              const char* name) {
  const std::span<const uint8_t> section = file.subspan(locator.seeker, locator.size);
  const std::string what = std::string("DWG ") + name;
  if (section.size() < 16 + 4 + 2 + 16) DwgFail(what + " section too short");
  if (!std::equal(start.begin(), start.end(), section.begin())) DwgFail(what + " start sentinel is missing");
  const uint32_t size = GetRL(section, 16);
  if (size > section.size() - (16 + 4 + 2 + 16)) DwgFail(what + " size runs past its section");
  const size_t crcAt = 20 + size;
  if (DwgCrc16(section.subspan(16, 4 + size), kSectionCrcSeed) != GetRS(section, crcAt))
    DwgFail(what + " CRC is wrong");
  if (!std::equal(end.begin(), end.end(), section.begin() + crcAt + 2)) DwgFail(what + " end sentinel is missing");
  return section.subspan(20, size);
}

std::vector<uint8_t> WriteDwgObjectMap(const DwgObjectOffsets& offsets) {
  std::vector<uint8_t> out;
  auto flush = [&out](DwgBitWriter& pairs) {
    const size_t size = pairs.bytes().size() + 2;
    const size_t start = out.size();
    out.push_back(static_cast<uint8_t>(size >> 8)), out.push_back(static_cast<uint8_t>(size));
    out.insert(out.end(), pairs.bytes().begin(), pairs.bytes().end());
    const uint16_t crc = DwgCrc16(std::span(out).subspan(start), kSectionCrcSeed);
    out.push_back(static_cast<uint8_t>(crc >> 8)), out.push_back(static_cast<uint8_t>(crc));
  };
  DwgBitWriter pairs;
  uint64_t lastHandle = 0;
  int64_t lastOffset = 0;
  for (const auto& [handle, offset] : offsets) {
    if (pairs.bitCount() / 8 > 2032 - 20) {  // one more pair could pass the section limit
      flush(pairs);
      pairs = DwgBitWriter();
      lastHandle = 0, lastOffset = 0;
    }
    pairs.MC(static_cast<int64_t>(handle - lastHandle));
    pairs.MC(static_cast<int64_t>(offset) - lastOffset);
    lastHandle = handle, lastOffset = offset;
  }
  if (pairs.bitCount() > 0) flush(pairs);
  DwgBitWriter empty;
  flush(empty);  // the empty section that ends the map
  return out;
}

DwgObjectOffsets ReadDwgObjectMap(std::span<const uint8_t> map, size_t objectsSize) {
  DwgObjectOffsets offsets;
  for (;;) {
    if (map.size() < 4) DwgFail("DWG object map ends without its last section");
    const size_t size = (size_t{map[0]} << 8) | map[1];
    if (size < 2 || size + 2 > map.size()) DwgFail("DWG object map section runs past its end");
    const uint16_t crc = static_cast<uint16_t>((map[size] << 8) | map[size + 1]);
    if (DwgCrc16(map.first(size), kSectionCrcSeed) != crc) DwgFail("DWG object map CRC is wrong");
    if (size == 2) {
      std::sort(offsets.begin(), offsets.end());
      return offsets;
    }
    DwgBitReader pairs(map.subspan(2, size - 2));
    uint64_t handle = 0;
    int64_t offset = 0;
    while (pairs.bitsLeft() >= 16) {
      const int64_t handleStep = pairs.MC();
      offset += pairs.MC();
      if (handleStep <= 0) DwgFail("DWG object map handles are not ascending");
      handle += static_cast<uint64_t>(handleStep);
      if (offset < 0 || static_cast<uint64_t>(offset) >= objectsSize)
        DwgFail("DWG object map points past the end of the file");
      offsets.emplace_back(handle, static_cast<uint32_t>(offset));
    }
    map = map.subspan(size + 2);
  }
}

void WriteDwgObjectRecord(std::vector<uint8_t>& out, std::span<const uint8_t> stream) {
  const size_t start = out.size();
  uint32_t size = static_cast<uint32_t>(stream.size());
  do {  // modular short: 15 bits a word, low word first
    const uint16_t word = static_cast<uint16_t>((size & 0x7FFF) | (size > 0x7FFF ? 0x8000 : 0));
    PutRS(out, word);
    size >>= 15;
  } while (size != 0);
  out.insert(out.end(), stream.begin(), stream.end());
  PutRS(out, DwgCrc16(std::span(out).subspan(start), kSectionCrcSeed));
}

std::span<const uint8_t> ReadDwgObjectRecord(std::span<const uint8_t> file, uint32_t offset) {
  if (offset >= file.size()) DwgFail("DWG object lies past the end of the file");
  DwgBitReader sizeReader(file.subspan(offset));
  const uint32_t size = sizeReader.MS();
  const size_t head = sizeReader.position() / 8;
  if (size > file.size() - offset - head || file.size() - offset - head - size < 2)
    DwgFail("DWG object runs past the end of the file");
  const auto record = file.subspan(offset, head + size);
  if (DwgCrc16(record, kSectionCrcSeed) != GetRS(file, offset + head + size)) DwgFail("DWG object CRC is wrong");
  return record.subspan(head);
}

}  // namespace cadkit
