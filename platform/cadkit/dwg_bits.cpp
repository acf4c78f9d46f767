#include "platform/cadkit/dwg_bits.h"

#include "platform/cadkit/error.h"

#include <array>
#include <bit>
#include <cstring>

namespace cadkit {

namespace {

uint64_t DoubleBits(double value) { return std::bit_cast<uint64_t>(value); }
double BitsDouble(uint64_t value) { return std::bit_cast<double>(value); }

constexpr std::array<uint16_t, 256> MakeCrc16Table() {
  std::array<uint16_t, 256> table{};
  for (unsigned i = 0; i < 256; ++i) {
    uint16_t c = static_cast<uint16_t>(i);
    for (int k = 0; k < 8; ++k) c = (c & 1) ? static_cast<uint16_t>((c >> 1) ^ 0xA001) : static_cast<uint16_t>(c >> 1);
    table[i] = c;
  }
  return table;
}

constexpr std::array<uint32_t, 256> MakeCrc32Table() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    table[i] = c;
  }
  return table;
}

constexpr auto kCrc16Table = MakeCrc16Table();
constexpr auto kCrc32Table = MakeCrc32Table();

}  // namespace

void DwgFail(const std::string& what) { throw Error(ErrorCode::BadFile, what); }
void DwgVersionNotSupported(const std::string& what) { throw Error(ErrorCode::NotSupported, what); }

// --- writer -----------------------------------------------------------------

void DwgBitWriter::bits(uint64_t value, unsigned count) {
  while (count > 0) {
    const unsigned used = bits_ & 7;
    if (used == 0) data_.push_back(0);
    const unsigned room = 8 - used;
    const unsigned take = count < room ? count : room;
    const uint8_t chunk = static_cast<uint8_t>((value >> (count - take)) & ((1u << take) - 1));
    data_.back() |= static_cast<uint8_t>(chunk << (room - take));
    bits_ += take;
    count -= take;
  }
}

void DwgBitWriter::B(bool bit) { bits(bit ? 1 : 0, 1); }
void DwgBitWriter::BB(unsigned twoBits) { bits(twoBits & 3, 2); }

void DwgBitWriter::ThreeB(unsigned value) {
  for (unsigned i = 0; i < value && i < 3; ++i) B(true);
  if (value < 3) B(false);
}

void DwgBitWriter::RC(uint8_t value) { bits(value, 8); }
void DwgBitWriter::RS(uint16_t value) { RC(value & 0xFF), RC(value >> 8); }
void DwgBitWriter::RL(uint32_t value) { RS(value & 0xFFFF), RS(value >> 16); }

void DwgBitWriter::RD(double value) {
  const uint64_t raw = DoubleBits(value);
  for (int i = 0; i < 8; ++i) RC(static_cast<uint8_t>(raw >> (8 * i)));
}

void DwgBitWriter::BS(uint16_t value) {
  if (value == 0) return BB(2);
  if (value == 256) return BB(3);
  if (value < 256) return BB(1), RC(static_cast<uint8_t>(value));
  BB(0), RS(value);
}

void DwgBitWriter::BL(uint32_t value) {
  if (value == 0) return BB(2);
  if (value < 256) return BB(1), RC(static_cast<uint8_t>(value));
  BB(0), RL(value);
}

void DwgBitWriter::BLL(uint64_t value) {
  unsigned length = 0;
  for (uint64_t v = value; v != 0; v >>= 8) ++length;
  bits(length, 3);
  for (unsigned i = 0; i < length; ++i) RC(static_cast<uint8_t>(value >> (8 * i)));
}

void DwgBitWriter::BD(double value) {
  if (DoubleBits(value) == DoubleBits(1.0)) return BB(1);
  if (DoubleBits(value) == DoubleBits(0.0)) return BB(2);
  BB(0), RD(value);
}

void DwgBitWriter::DD(double value, double defaultValue) {
  const uint64_t v = DoubleBits(value), d = DoubleBits(defaultValue);
  if (v == d) return BB(0);
  if ((v >> 32) == (d >> 32)) {  // only the low four bytes differ
    BB(1);
    for (int i = 0; i < 4; ++i) RC(static_cast<uint8_t>(v >> (8 * i)));
    return;
  }
  if ((v >> 48) == (d >> 48)) {  // bytes 4 and 5 then 0 to 3
    BB(2);
    RC(static_cast<uint8_t>(v >> 32)), RC(static_cast<uint8_t>(v >> 40));
    for (int i = 0; i < 4; ++i) RC(static_cast<uint8_t>(v >> (8 * i)));
    return;
  }
  BB(3), RD(value);
}

void DwgBitWriter::MC(int64_t value) {
  const bool negative = value < 0;
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  for (;;) {
    const uint8_t low = magnitude & 0x7F;
    magnitude >>= 7;
    if (magnitude != 0) {
      RC(low | 0x80);
      continue;
    }
    if (low & 0x40) {  // the sign bit is taken: one more byte carries it
      RC(low | 0x80);
      RC(negative ? 0x40 : 0);
    } else {
      RC(low | (negative ? 0x40 : 0));
    }
    return;
  }
}

void DwgBitWriter::UMC(uint64_t value) {
  do {
    const uint8_t low = value & 0x7F;
    value >>= 7;
    RC(value != 0 ? (low | 0x80) : low);
  } while (value != 0);
}

void DwgBitWriter::MS(uint32_t value) {
  do {
    const uint16_t low = value & 0x7FFF;
    value >>= 15;
    RS(value != 0 ? static_cast<uint16_t>(low | 0x8000) : low);
  } while (value != 0);
}

void DwgBitWriter::H(DwgHandleRef ref) {
  unsigned length = 0;
  for (uint64_t v = ref.value; v != 0; v >>= 8) ++length;
  RC(static_cast<uint8_t>((ref.code << 4) | length));
  for (unsigned i = length; i-- > 0;) RC(static_cast<uint8_t>(ref.value >> (8 * i)));
}

void DwgBitWriter::TV(std::string_view text) {
  BS(static_cast<uint16_t>(text.size()));
  for (char c : text) RC(static_cast<uint8_t>(c));
}

void DwgBitWriter::CMC(int16_t colorIndex) { BS(static_cast<uint16_t>(colorIndex)); }

void DwgBitWriter::BE(const DwgPoint3& e) {
  if (e.x == 0 && e.y == 0 && e.z == 1) return B(true);
  B(false), BD(e.x), BD(e.y), BD(e.z);
}

void DwgBitWriter::BT(double thickness) {
  if (thickness == 0) return B(true);
  B(false), BD(thickness);
}

void DwgBitWriter::Bytes(std::span<const uint8_t> bytes) {
  if ((bits_ & 7) == 0) {
    data_.insert(data_.end(), bytes.begin(), bytes.end());
    bits_ += 8 * bytes.size();
    return;
  }
  for (uint8_t b : bytes) RC(b);
}

std::vector<uint8_t> DwgBitWriter::take() {
  bits_ = 0;
  return std::move(data_);
}

void DwgBitWriter::patchRL(uint64_t at, uint32_t value) {
  for (int i = 0; i < 32; ++i) {
    const uint64_t bit = at + i;
    const unsigned byteBit = 8 * (i / 8) + (7 - i % 8);  // raw longs go low byte first
    const uint8_t mask = static_cast<uint8_t>(0x80 >> (bit & 7));
    if ((value >> byteBit) & 1) data_[bit >> 3] |= mask;
    else data_[bit >> 3] &= static_cast<uint8_t>(~mask);
  }
}

// --- reader -----------------------------------------------------------------

DwgBitReader::DwgBitReader(std::span<const uint8_t> data, uint64_t bitLimit)
    : data_(data), limit_(std::min<uint64_t>(bitLimit, uint64_t{8} * data.size())) {}

void DwgBitReader::need(uint64_t count) const {
  if (count > limit_ - pos_) DwgFail("DWG data ends inside a value");
}

void DwgBitReader::seek(uint64_t bit) {
  if (bit > limit_) DwgFail("DWG position past the end of its data");
  pos_ = bit;
}

std::span<const uint8_t> DwgBitReader::rest() const {
  const uint64_t byte = (pos_ + 7) / 8;
  return byte >= data_.size() ? std::span<const uint8_t>() : data_.subspan(byte);
}

uint64_t DwgBitReader::bits(unsigned count) {
  need(count);
  uint64_t value = 0;
  while (count > 0) {
    const unsigned used = pos_ & 7;
    const unsigned room = 8 - used;
    const unsigned take = count < room ? count : room;
    const uint8_t byte = data_[pos_ >> 3];
    value = (value << take) | ((byte >> (room - take)) & ((1u << take) - 1));
    pos_ += take;
    count -= take;
  }
  return value;
}

bool DwgBitReader::B() { return bits(1) != 0; }
unsigned DwgBitReader::BB() { return static_cast<unsigned>(bits(2)); }

unsigned DwgBitReader::ThreeB() {
  unsigned value = 0;
  while (value < 3 && B()) ++value;
  return value;
}

uint8_t DwgBitReader::RC() { return static_cast<uint8_t>(bits(8)); }
uint16_t DwgBitReader::RS() {
  const uint16_t low = RC();
  return static_cast<uint16_t>(low | (RC() << 8));
}
uint32_t DwgBitReader::RL() {
  const uint32_t low = RS();
  return low | (uint32_t{RS()} << 16);
}
double DwgBitReader::RD() {
  uint64_t raw = 0;
  for (int i = 0; i < 8; ++i) raw |= uint64_t{RC()} << (8 * i);
  return BitsDouble(raw);
}

uint16_t DwgBitReader::BS() {
  switch (BB()) {
    case 0: return RS();
    case 1: return RC();
    case 2: return 0;
    default: return 256;
  }
}

uint32_t DwgBitReader::BL() {
  switch (BB()) {
    case 0: return RL();
    case 1: return RC();
    case 2: return 0;
    default: DwgFail("DWG bit long with an unused code");
  }
}

uint64_t DwgBitReader::BLL() {
  const unsigned length = static_cast<unsigned>(bits(3));
  uint64_t value = 0;
  for (unsigned i = 0; i < length; ++i) value |= uint64_t{RC()} << (8 * i);
  return value;
}

double DwgBitReader::BD() {
  switch (BB()) {
    case 0: return RD();
    case 1: return 1.0;
    case 2: return 0.0;
    default: DwgFail("DWG bit double with an unused code");
  }
}

double DwgBitReader::DD(double defaultValue) {
  uint64_t v = DoubleBits(defaultValue);
  switch (BB()) {
    case 0: return defaultValue;
    case 1:
      v &= ~uint64_t{0xFFFFFFFF};
      for (int i = 0; i < 4; ++i) v |= uint64_t{RC()} << (8 * i);
      return BitsDouble(v);
    case 2: {
      v &= 0xFFFF000000000000ull;
      v |= uint64_t{RC()} << 32;
      v |= uint64_t{RC()} << 40;
      for (int i = 0; i < 4; ++i) v |= uint64_t{RC()} << (8 * i);
      return BitsDouble(v);
    }
    default: return RD();
  }
}

int64_t DwgBitReader::MC() {
  uint64_t value = 0;
  for (unsigned shift = 0; shift < 63; shift += 7) {
    const uint8_t byte = RC();
    if (byte & 0x80) {
      value |= uint64_t{byte & 0x7Fu} << shift;
      continue;
    }
    value |= uint64_t{byte & 0x3Fu} << shift;
    const int64_t magnitude = static_cast<int64_t>(value);
    return (byte & 0x40) ? -magnitude : magnitude;
  }
  DwgFail("DWG modular number too long");
}

uint64_t DwgBitReader::UMC() {
  uint64_t value = 0;
  for (unsigned shift = 0; shift < 63; shift += 7) {
    const uint8_t byte = RC();
    value |= uint64_t{byte & 0x7Fu} << shift;
    if (!(byte & 0x80)) return value;
  }
  DwgFail("DWG modular number too long");
}

uint32_t DwgBitReader::MS() {
  uint32_t value = 0;
  for (unsigned shift = 0; shift < 32; shift += 15) {
    const uint16_t word = RS();
    value |= uint32_t{word & 0x7FFFu} << shift;
    if (!(word & 0x8000)) return value;
  }
  DwgFail("DWG modular short too long");
}

DwgHandleRef DwgBitReader::H() {
  const uint8_t head = RC();
  DwgHandleRef ref{static_cast<uint8_t>(head >> 4), 0};
  const unsigned length = head & 0x0F;
  if (length > 8) DwgFail("DWG handle longer than 8 bytes");
  for (unsigned i = 0; i < length; ++i) ref.value = (ref.value << 8) | RC();
  return ref;
}

std::string DwgBitReader::TV() {
  const uint16_t length = BS();
  need(uint64_t{8} * length);
  std::string text;
  text.reserve(length);
  for (uint16_t i = 0; i < length; ++i) text.push_back(static_cast<char>(RC()));
  while (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

int16_t DwgBitReader::CMC() { return static_cast<int16_t>(BS()); }

DwgPoint3 DwgBitReader::BE() {
  if (B()) return {0, 0, 1};
  return ThreeBD();
}

double DwgBitReader::BT() { return B() ? 0.0 : BD(); }

DwgPoint3 DwgBitReader::ThreeBD() {
  DwgPoint3 p;
  p.x = BD(), p.y = BD(), p.z = BD();
  return p;
}

DwgPoint3 DwgBitReader::ThreeRD() {
  DwgPoint3 p;
  p.x = RD(), p.y = RD(), p.z = RD();
  return p;
}

// --- checksums --------------------------------------------------------------

uint16_t DwgCrc16(std::span<const uint8_t> bytes, uint16_t seed) {
  uint16_t crc = seed;
  for (uint8_t b : bytes) crc = static_cast<uint16_t>((crc >> 8) ^ kCrc16Table[(crc ^ b) & 0xFF]);
  return crc;
}

uint32_t DwgCrc32(std::span<const uint8_t> bytes, uint32_t seed) {
  uint32_t crc = ~seed;
  for (uint8_t b : bytes) crc = (crc >> 8) ^ kCrc32Table[(crc ^ b) & 0xFF];
  return ~crc;
}

}  // namespace cadkit
