/*
 * Packs values into a bit stream, unpacks them again and computes the two checksums used with such
 * data. The writer gathers bits in a 64-bit word, high bit first, and moves each full word to its
 * byte vector; bits left over stay pending until someone asks for the bytes, when a zero-padded
 * copy is appended and later dropped before writing goes on. The reader walks a bit position over
 * a borrowed span up to a limit and throws through DwgFail on malformed data. Encoders and
 * decoders of the same name must agree bit for bit, so a change to one needs the same change in
 * the other.
 */
#include "platform/cadkit/dwg_bits.h"

#include "platform/cadkit/error.h"

#include <array>
#include <bit>
#include <cstring>

namespace cadkit {

namespace {

uint64_t DoubleBits(double value) { return std::bit_cast<uint64_t>(value); }
double BitsDouble(uint64_t value) { return std::bit_cast<double>(value); }
// The overloads swap at the width of the argument's type, so callers must cast to the field's
// width first.
uint16_t Swap(uint16_t v) { return __builtin_bswap16(v); }
uint32_t Swap(uint32_t v) { return __builtin_bswap32(v); }
uint64_t Swap(uint64_t v) { return __builtin_bswap64(v); }

constexpr std::array<uint16_t, 256> MakeCrc16Table() {
  std::array<uint16_t, 256> table{};
  for (unsigned i = 0; i < 256; ++i) {
    uint16_t c = static_cast<uint16_t>(i);
    // Bits are taken low end first: the register shifts right, and the polynomial is folded in
    // when a set bit falls out.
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

// Slicing by eight: table k gives the CRC of a byte followed by k zero bytes.
constexpr std::array<std::array<uint16_t, 256>, 8> MakeCrc16Tables() {
  std::array<std::array<uint16_t, 256>, 8> tables{};
  tables[0] = MakeCrc16Table();
  // Table k extends table k - 1 by one more zero byte, so the tables must be filled in rising
  // order of k.
  for (int k = 1; k < 8; ++k)
    for (unsigned b = 0; b < 256; ++b)
      tables[k][b] = static_cast<uint16_t>((tables[k - 1][b] >> 8) ^ tables[0][tables[k - 1][b] & 0xFF]);
  return tables;
}

constexpr auto kCrc16Tables = MakeCrc16Tables();
constexpr const std::array<uint16_t, 256>& kCrc16Table = kCrc16Tables[0];
constexpr auto kCrc32Table = MakeCrc32Table();

}  // namespace

void DwgFail(const std::string& what) { throw Error(ErrorCode::BadFile, what); }
void DwgVersionNotSupported(const std::string& what) { throw Error(ErrorCode::NotSupported, what); }

// --- writer -----------------------------------------------------------------

void DwgBitWriter::unshow() {
  // Drops the padded copy that show() appended. It must go before more bits are written, or the
  // padding would stay in the middle of the stream. The bits themselves are still in pending_.
  data_.resize(data_.size() - shown_);
  shown_ = 0;
}

// Appends the pending bits as bytes, left-aligned and padded with zeros, but leaves pending_ as it
// is so writing can resume in mid-byte. Three pending bits 101 appear as 0xA0. A second call does
// nothing while the copy is in place.
void DwgBitWriter::show() {
  if (shown_) return;
  const unsigned bytes = (pendingBits_ + 7) / 8;
  const uint64_t aligned = pending_ << (8 * bytes - pendingBits_);
  for (unsigned i = bytes; i-- > 0;) data_.push_back(static_cast<uint8_t>(aligned >> (8 * i)));
  shown_ = bytes;
}

const std::vector<uint8_t>& DwgBitWriter::bytes() {
  show();
  return data_;
}

// The pending bits and the first of `value`'s make a full word, which goes out.
void DwgBitWriter::spill(uint64_t value, unsigned count) {
  // With 60 bits pending and 8 to add, room is 4 and rest is 4: the top half of the value
  // completes the word and the low half becomes the new pending bits. Bits set in `value` above
  // `count` would corrupt what is already pending.
  const unsigned room = 64 - pendingBits_, rest = count - room;
  // An empty pending word is a case of its own because shifting a 64-bit value by 64 is undefined.
  const uint64_t word = room == 64 ? value : (pending_ << room) | (value >> rest);
  // The first bit written is the word's highest, so its bytes must land in memory high byte first.
  const uint64_t stored = std::endian::native == std::endian::little ? Swap(word) : word;
  const size_t size = data_.size();
  data_.resize(size + 8);
  std::memcpy(data_.data() + size, &stored, 8);
  pending_ = rest == 0 ? 0 : value & ((uint64_t{1} << rest) - 1);
  pendingBits_ = rest;
}

// Writes a run of ones ended by a zero, which is left out after the third one: 0, 10, 110, 111.
// Values above 3 come out as 3.
void DwgBitWriter::ThreeB(unsigned value) {
  for (unsigned i = 0; i < value && i < 3; ++i) B(true);
  if (value < 3) B(false);
}

// Raw values go low byte first, so the stream holds their bytes swapped.
void DwgBitWriter::RS(uint16_t value) { bits(Swap(value), 16); }
void DwgBitWriter::RL(uint32_t value) { bits(Swap(value), 32); }

void DwgBitWriter::RD(double value) { bits(Swap(DoubleBits(value)), 64); }

// A two-bit code picks the shortest form: 0 and 256 need the code alone, other values below 256
// add one byte, and the rest add two. The value 5 takes 10 bits, 300 takes 18.
void DwgBitWriter::BS(uint16_t value) {
  if (value == 0) return BB(2);
  if (value == 256) return BB(3);
  if (value < 256) return BB(1), RC(static_cast<uint8_t>(value));
  BB(0), RS(value);
}

// Like BS, but without a short form for 256; code 3 is not written, and the reader rejects it.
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
  // Compares bit patterns, not numbers, so that -0.0 is written in full and keeps its sign.
  if (DoubleBits(value) == DoubleBits(1.0)) return BB(1);
  if (DoubleBits(value) == DoubleBits(0.0)) return BB(2);
  BB(0), RD(value);
}

// Stores only the low bytes that differ from a default the reader must supply identically, since
// the omitted high bytes are taken from it. The 0 code means the default itself.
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

// Seven bits a byte, low group first, with 0x80 meaning more follow; the last byte gives up 0x40
// for the sign. So 5 is 05 and -5 is 45, while 64 already fills that bit and becomes C0 00, and
// -64 becomes C0 40.
void DwgBitWriter::MC(int64_t value) {
  const bool negative = value < 0;
  // Negating in unsigned arithmetic keeps the lowest int64_t from overflowing.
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

// Seven bits a byte without a sign, low group first: 300 becomes AC 02. Zero still takes one byte.
void DwgBitWriter::UMC(uint64_t value) {
  do {
    const uint8_t low = value & 0x7F;
    value >>= 7;
    RC(value != 0 ? (low | 0x80) : low);
  } while (value != 0);
}

// The same scheme in 16-bit units of 15 bits each: 0x12345 becomes the words A345 and 0002.
void DwgBitWriter::MS(uint32_t value) {
  do {
    const uint16_t low = value & 0x7FFF;
    value >>= 15;
    RS(value != 0 ? static_cast<uint16_t>(low | 0x8000) : low);
  } while (value != 0);
}

// One byte holds the code in its high half and the byte count in its low half, then the value
// follows high byte first, unlike the raw numbers. Code 5 with value 0x1F2 gives 52 01 F2; a zero
// value has no bytes after the head.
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

// Writes the index, then a long whose top byte tells how to read the rest. A negative `trueColor`
// means there is none. The long holds the index without its sign, so only the leading short
// carries it: -7 gives the short -7 and the long 0xC3000007.
void DwgBitWriter::FullCMC(int16_t colorIndex, int32_t trueColor) {
  BS(static_cast<uint16_t>(colorIndex));
  const int index = colorIndex < 0 ? -colorIndex : colorIndex;
  if (trueColor >= 0) {
    BL((uint32_t{0xC2} << 24) | (static_cast<uint32_t>(trueColor) & 0xFFFFFF));
  } else {
    const uint32_t method = index == 256 ? 0xC0 : index == 0 ? 0xC1 : 0xC3;
    BL((method << 24) | static_cast<uint32_t>(index & 0xFF));
  }
  RC(0);  // no colour or book name
}

void DwgBitWriter::BE(const DwgPoint3& e) {
  // The common direction (0, 0, 1) shrinks to a single bit.
  if (e.x == 0 && e.y == 0 && e.z == 1) return B(true);
  B(false), BD(e.x), BD(e.y), BD(e.z);
}

void DwgBitWriter::BT(double thickness) {
  if (thickness == 0) return B(true);
  B(false), BD(thickness);
}

void DwgBitWriter::Bytes(std::span<const uint8_t> bytes) {
  for (uint8_t b : bytes) RC(b);
}

std::vector<uint8_t> DwgBitWriter::take() {
  // Pads the last partial byte with zeros, so the result ends on a byte boundary; the writer is
  // then emptied for reuse.
  show();
  std::vector<uint8_t> out = std::move(data_);
  clear();
  return out;
}

void DwgBitWriter::patchRL(uint64_t at, uint32_t value) {
  show();
  // The 32 bits, low byte first, laid over the five bytes they touch.
  const unsigned shift = at & 7;
  // The field sits in a 40-bit window over five bytes, moved right by `shift` bits. With a shift
  // of 3, the first byte keeps its top three bits and the fifth its low five. All 32 bits must
  // already have been written.
  const uint64_t field = uint64_t{Swap(value)} << (8 - shift);
  const uint64_t mask = uint64_t{0xFFFFFFFF} << (8 - shift);
  uint8_t* p = data_.data() + (at >> 3);
  // An aligned field touches four bytes only, and a fifth might lie past the end of the vector.
  const size_t bytes = shift == 0 ? 4 : 5;
  for (size_t i = 0; i < bytes; ++i) {
    const unsigned down = 8 * (4 - i);
    p[i] = static_cast<uint8_t>((p[i] & ~(mask >> down)) | (field >> down));
  }
  // The patch may reach into the bits still pending: take them from the shown copy.
  uint64_t tail = 0;
  for (size_t i = data_.size() - shown_; i < data_.size(); ++i) tail = (tail << 8) | data_[i];
  // Shifting out the padding restores pending_; otherwise the next write would bring back the
  // unpatched bits.
  pending_ = tail >> (8 * shown_ - pendingBits_);
}

// --- reader -----------------------------------------------------------------

DwgBitReader::DwgBitReader(std::span<const uint8_t> data, uint64_t bitLimit)
    : data_(data), limit_(std::min<uint64_t>(bitLimit, uint64_t{8} * data.size())) {}

void DwgBitReader::fail() const { DwgFail("DWG data ends inside a value"); }

void DwgBitReader::seek(uint64_t bit) {
  // The limit itself is allowed, which leaves the reader at its end.
  if (bit > limit_) DwgFail("DWG position past the end of its data");
  pos_ = bit;
}

std::span<const uint8_t> DwgBitReader::rest() const {
  // Rounds up to the next whole byte, so bit 9 gives the data from byte 2. The bit limit plays no
  // part here.
  const uint64_t byte = (pos_ + 7) / 8;
  return byte >= data_.size() ? std::span<const uint8_t>() : data_.subspan(byte);
}

// Gathers just the bytes the value touches, so nothing beyond them is read. From bit 3, seven bits
// span two bytes: the 16-bit window drops its low 6 bits and the mask removes the 3 already used.
// The caller must have checked the limit, and used plus wanted bits must fit in 64.
uint64_t DwgBitReader::bitsNearEnd(unsigned count) {
  const uint8_t* p = data_.data() + (pos_ >> 3);
  const unsigned used = pos_ & 7;
  const unsigned total = used + count;  // bits to take from p on, counting the used ones
  uint64_t window = 0;
  const unsigned bytes = (total + 7) / 8;
  for (unsigned i = 0; i < bytes; ++i) window = (window << 8) | p[i];
  pos_ += count;
  window >>= 8 * bytes - total;
  return window & ((uint64_t{1} << count) - 1);
}


unsigned DwgBitReader::ThreeB() {
  unsigned value = 0;
  while (value < 3 && B()) ++value;
  return value;
}

uint16_t DwgBitReader::RS() { return Swap(static_cast<uint16_t>(bits(16))); }
uint32_t DwgBitReader::RL() { return Swap(static_cast<uint32_t>(bits(32))); }
double DwgBitReader::RD() {
  // Read as two halves because 64 bits from an unaligned position span nine bytes, more than one
  // 64-bit window holds.
  const uint64_t high = bits(32);
  return BitsDouble(Swap((high << 32) | bits(32)));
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
      // Clears the low half of the default before the new bytes are or-ed in.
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
  // Nine bytes at most, giving a magnitude of up to 62 bits, so the negation below cannot
  // overflow.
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
  // Three words at most, of which the last contributes only its two low bits.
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
  // The half-byte count can reach 15, but the value has room for eight bytes.
  if (length > 8) DwgFail("DWG handle longer than 8 bytes");
  for (unsigned i = 0; i < length; ++i) ref.value = (ref.value << 8) | RC();
  return ref;
}

std::string DwgBitReader::TV() {
  const uint16_t length = BS();
  // Checks the full length before reserving and reading the text.
  need(uint64_t{8} * length);
  std::string text;
  text.reserve(length);
  for (uint16_t i = 0; i < length; ++i) text.push_back(static_cast<char>(RC()));
  while (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

int16_t DwgBitReader::CMC() { return static_cast<int16_t>(BS()); }

// Undoes FullCMC of the writer. `trueColor` may be null and is left untouched unless the long
// holds a true colour, so the caller should preset it.
int16_t DwgBitReader::FullCMC(int32_t* trueColor) {
  const int16_t index = static_cast<int16_t>(BS());
  const uint32_t value = BL();
  if (trueColor && (value >> 24) == 0xC2) *trueColor = static_cast<int32_t>(value & 0xFFFFFF);
  const uint8_t names = RC();
  // The names are read and discarded to move the position past them.
  if (names & 1) TV();
  if (names & 2) TV();
  const int16_t sign = index < 0 ? -1 : 1;
  switch (value >> 24) {
    case 0xC0: return static_cast<int16_t>(sign * 256);
    case 0xC1: return 0;
    case 0xC3: return static_cast<int16_t>(sign * static_cast<int16_t>(value & 0xFF));
    default: return index;  // a true colour keeps the index it was given, if any
  }
}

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
  const uint8_t* p = bytes.data();
  size_t n = bytes.size();
  const auto& t = kCrc16Tables;
  for (; n >= 8; p += 8, n -= 8) {
    // The 16-bit register overlaps only the first two bytes, so it is folded into those; each byte
    // then uses the table for the number of bytes behind it in the block. The result equals going
    // byte by byte.
    const uint16_t low = static_cast<uint16_t>(crc ^ (p[0] | (p[1] << 8)));
    crc = static_cast<uint16_t>(t[7][low & 0xFF] ^ t[6][low >> 8] ^ t[5][p[2]] ^ t[4][p[3]] ^ t[3][p[4]] ^
                                t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]]);
  }
  for (; n > 0; ++p, --n) crc = static_cast<uint16_t>((crc >> 8) ^ kCrc16Table[(crc ^ *p) & 0xFF]);
  return crc;
}

uint32_t DwgCrc32(std::span<const uint8_t> bytes, uint32_t seed) {
  // Inverted on entry and again on exit, so passing one block's result as the next block's seed
  // continues the same checksum.
  uint32_t crc = ~seed;
  for (uint8_t b : bytes) crc = (crc >> 8) ^ kCrc32Table[(crc ^ b) & 0xFF];
  return ~crc;
}

}  // namespace cadkit
