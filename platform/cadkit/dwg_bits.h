#pragma once
// The bit-coded stream of DWG files: values packed across byte boundaries,
// most significant bit first, with the short codes the format uses for common
// values (a bit double of 1.0 takes two bits). The reader checks every read
// against the bits that are left and throws DwgError, so a damaged file can
// never make it read outside its buffer.

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cadkit {

// Throws the kit's error for damaged DWG contents (ErrorCode::BadFile).
[[noreturn]] void DwgFail(const std::string& what);
// Throws the kit's error for a version the DWG code does not handle.
[[noreturn]] void DwgVersionNotSupported(const std::string& what);

struct DwgPoint3 {
  double x = 0, y = 0, z = 0;
  bool operator==(const DwgPoint3&) const = default;
};

// A handle reference: the code says how the owner holds the object
// (2 soft owner, 3 hard owner, 4 soft pointer, 5 hard pointer).
struct DwgHandleRef {
  uint8_t code = 0;
  uint64_t value = 0;
  bool operator==(const DwgHandleRef&) const = default;
};

class DwgBitWriter {
public:
  void B(bool bit) { bits(bit ? 1 : 0, 1); }
  void BB(unsigned twoBits) { bits(twoBits & 3, 2); }
  void ThreeB(unsigned value);  // 0 to 7, as up to three ones then a zero
  void BS(uint16_t value);
  void BL(uint32_t value);
  void BLL(uint64_t value);
  void BD(double value);
  void DD(double value, double defaultValue);
  void RC(uint8_t value) { bits(value, 8); }
  void RS(uint16_t value);
  void RL(uint32_t value);
  void RD(double value);
  void MC(int64_t value);  // signed modular char
  void UMC(uint64_t value);  // unsigned modular char (handle offsets)
  void MS(uint32_t value);
  void H(DwgHandleRef ref);
  void TV(std::string_view text);
  void CMC(int16_t colorIndex);
  // The colour of 2004 files: index, colour value and name flags (no names).
  // With a true colour (0xRRGGBB) unless it is negative.
  void FullCMC(int16_t colorIndex, int32_t trueColor = -1);
  void BE(const DwgPoint3& extrusion);
  void BT(double thickness);
  void Bytes(std::span<const uint8_t> bytes);

  uint64_t bitCount() const { return bits_; }
  // Pads the last byte with zero bits and hands the bytes over.
  std::vector<uint8_t> take();
  // Starts again, keeping the buffer's capacity.
  void clear() { data_.clear(), bits_ = 0, pending_ = 0, pendingBits_ = 0, shown_ = 0; }
  // Everything written so far, the last byte padded with zero bits.
  const std::vector<uint8_t>& bytes();
  // Overwrites a 32-bit little-endian raw long written earlier at bit `at`.
  void patchRL(uint64_t at, uint32_t value);

private:
  // Appends the low `count` bits of `value` (up to 64), most significant first.
  void bits(uint64_t value, unsigned count) {
    if (shown_) unshow();
    bits_ += count;
    if (count + pendingBits_ < 64) {
      pending_ = (pending_ << count) | value;
      pendingBits_ += count;
      return;
    }
    spill(value, count);
  }
  void spill(uint64_t value, unsigned count);
  void show();
  void unshow();
  // Whole bytes go to data_ eight at a time; fewer than 64 bits wait in
  // pending_ (right-aligned). bytes() appends a copy of them, shown_ bytes long, which
  // the next write takes off again.
  std::vector<uint8_t> data_;
  uint64_t bits_ = 0;
  uint64_t pending_ = 0;
  unsigned pendingBits_ = 0;
  size_t shown_ = 0;
};

class DwgBitReader {
public:
  explicit DwgBitReader(std::span<const uint8_t> data, uint64_t bitLimit = UINT64_MAX);

  bool B() { return bits(1) != 0; }
  unsigned BB() { return static_cast<unsigned>(bits(2)); }
  unsigned ThreeB();
  uint16_t BS();
  uint32_t BL();
  uint64_t BLL();
  double BD();
  double DD(double defaultValue);
  uint8_t RC() { return static_cast<uint8_t>(bits(8)); }
  uint16_t RS();
  uint32_t RL();
  double RD();
  int64_t MC();
  uint64_t UMC();
  uint32_t MS();
  DwgHandleRef H();
  std::string TV();
  int16_t CMC();
  // The true colour, 0xRRGGBB, goes to `trueColor` where there is one.
  int16_t FullCMC(int32_t* trueColor = nullptr);
  DwgPoint3 BE();
  double BT();
  DwgPoint3 ThreeBD();
  DwgPoint3 ThreeRD();

  uint64_t position() const { return pos_; }
  void seek(uint64_t bit);
  uint64_t bitsLeft() const { return limit_ - pos_; }
  // Bytes left from the next whole byte on; no bit-level read is implied.
  std::span<const uint8_t> rest() const;

private:
  // Takes `count` bits (1 to 57), most significant first: eight bytes at
  // once where the data holds them, byte by byte near its end.
  uint64_t bits(unsigned count) {
    need(count);
    const size_t byte = pos_ >> 3;
    if (data_.size() - byte < 8) return bitsNearEnd(count);
    uint64_t window;
    std::memcpy(&window, data_.data() + byte, 8);
    if constexpr (std::endian::native == std::endian::little) window = __builtin_bswap64(window);
    const unsigned used = pos_ & 7;
    pos_ += count;
    return (window << used) >> (64 - count);
  }
  uint64_t bitsNearEnd(unsigned count);
  void need(uint64_t count) const {
    if (count > limit_ - pos_) [[unlikely]] fail();
  }
  [[noreturn]] void fail() const;
  std::span<const uint8_t> data_;
  uint64_t pos_ = 0;
  uint64_t limit_ = 0;
};

// The 16-bit CRC the format calls its "8-bit" CRC, continued from `seed`.
uint16_t DwgCrc16(std::span<const uint8_t> bytes, uint16_t seed);
// The common CRC-32 (reflected, polynomial 0xEDB88320), continued from `seed`.
uint32_t DwgCrc32(std::span<const uint8_t> bytes, uint32_t seed = 0);

}  // namespace cadkit
