#include "platform/cadkit/dwg_paged.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/cadkit/dwg_bits.h"
#include "platform/cadkit/error.h"

namespace cadkit {
namespace {

// Opcodes of the packed stream. Below 0x10 a byte is a literal run's length;
// 0x11 ends the stream.
constexpr uint8_t kEnd = 0x11;
constexpr size_t kShortReach = 0x400;   // distance of the two-byte match form
constexpr size_t kShortLongest = 14;    // its longest match
constexpr size_t kMediumReach = 0x4000; // distance of the form with a two-byte offset
constexpr size_t kShortest = 3;
constexpr size_t kFirstMatchAt = 4;     // a leading literal run takes at least 4 bytes

// A count past what one byte holds: a zero byte for each 0xFF, then the rest.
void PutCount(std::vector<uint8_t>& out, size_t value) {
  for (; value > 0xFF; value -= 0xFF) out.push_back(0);
  out.push_back(static_cast<uint8_t>(value));
}

uint32_t Load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

class Packer {
public:
  Packer(std::span<const uint8_t> in, std::vector<uint8_t>& out) : in_(in), out_(out) {}

  void run() {
    const size_t n = in_.size();
    std::vector<int32_t> last(size_t{1} << kHashBits, -1);
    size_t literalsFrom = 0;
    if (n >= kFirstMatchAt + kShortest) {
      for (size_t i = 0; i < kFirstMatchAt; ++i) last[hash(i)] = static_cast<int32_t>(i);
      size_t i = kFirstMatchAt;
      while (i + 4 <= n) {
        const size_t h = hash(i);
        const int32_t candidate = last[h];
        last[h] = static_cast<int32_t>(i);
        if (candidate >= 0 && i - static_cast<size_t>(candidate) <= kMediumReach &&
            Load32(&in_[static_cast<size_t>(candidate)]) == Load32(&in_[i])) {
          const size_t from = static_cast<size_t>(candidate);
          size_t length = 4;
          while (i + length < n && in_[from + length] == in_[i + length]) ++length;
          literals(literalsFrom, i);
          match(i - from, length);
          // Remember the match's last position so runs of it are found again.
          if (i + length + 3 <= n) last[hash(i + length - 1)] = static_cast<int32_t>(i + length - 1);
          i += length;
          literalsFrom = i;
        } else {
          ++i;
        }
      }
    }
    literals(literalsFrom, n);
    out_.insert(out_.end(), {kEnd, 0, 0});
  }

private:
  static constexpr unsigned kHashBits = 14;

  size_t hash(size_t at) const { return (Load32(&in_[at]) * 2654435761u) >> (32 - kHashBits); }

  // The literal run [from, to): up to 3 bytes ride in the previous match's low
  // bits, longer runs carry their own length.
  void literals(size_t from, size_t to) {
    const size_t count = to - from;
    if (count == 0) return;
    if (count <= 3) {
      if (patch_ == kNoPatch) throw Error(ErrorCode::InvalidArgument, "data too short to pack as a DWG page");
      out_[patch_] |= static_cast<uint8_t>(count);
    } else if (count - 3 <= 0x0F) {
      out_.push_back(static_cast<uint8_t>(count - 3));
    } else {
      out_.push_back(0);
      PutCount(out_, count - 3 - 0x0F);
    }
    out_.insert(out_.end(), in_.begin() + static_cast<std::ptrdiff_t>(from), in_.begin() + static_cast<std::ptrdiff_t>(to));
    patch_ = kNoPatch;
  }

  void match(size_t distance, size_t length) {
    const size_t offset = distance - 1;
    if (distance <= kShortReach && length <= kShortLongest) {
      patch_ = out_.size();
      out_.push_back(static_cast<uint8_t>(((length + 1) << 4) | ((offset & 3) << 2)));
      out_.push_back(static_cast<uint8_t>(offset >> 2));
      return;
    }
    if (length <= 0x21) {
      out_.push_back(static_cast<uint8_t>(0x1E + length));
    } else {
      out_.push_back(0x20);
      PutCount(out_, length - 0x21);
    }
    patch_ = out_.size();
    out_.push_back(static_cast<uint8_t>((offset & 0x3F) << 2));
    out_.push_back(static_cast<uint8_t>(offset >> 6));
  }

  static constexpr size_t kNoPatch = SIZE_MAX;
  std::span<const uint8_t> in_;
  std::vector<uint8_t>& out_;
  size_t patch_ = kNoPatch;  // the byte whose low bits count the next literals
};

class Unpacker {
public:
  Unpacker(std::span<const uint8_t> in, std::span<uint8_t> out) : in_(in), out_(out) {}

  void run() {
    uint8_t op = next();
    if (op < 0x10) {
      literals(literalLength(op));
      op = next();
    }
    while (op != kEnd) {
      size_t length = 0, distance = 0;
      unsigned trailing = 0;
      if (op < 0x10) {
        DwgFail("DWG compressed page with an unused opcode");
      } else if (op < 0x20) {
        length = op == 0x10 ? count() + 9 : (op & 0x0F) + 2;
        distance = twoByteOffset(trailing) + 0x3FFF;
      } else if (op < 0x40) {
        length = op == 0x20 ? count() + 0x21 : op - 0x1E;
        distance = twoByteOffset(trailing) + 1;
      } else {
        length = (op >> 4) - 1;
        const uint8_t op2 = next();
        distance = ((size_t{op2} << 2) | ((op & 0x0C) >> 2)) + 1;
        trailing = op & 3;
      }
      copy(distance, length);
      if (trailing == 0) {
        op = next();
        if (op < 0x10) {
          literals(literalLength(op));
          op = next();
        }
      } else {
        literals(trailing);
        op = next();
      }
    }
    if (at_ != out_.size()) DwgFail("DWG compressed page holds fewer bytes than it claims");
  }

private:
  uint8_t next() {
    if (from_ >= in_.size()) DwgFail("DWG compressed page ends early");
    return in_[from_++];
  }

  size_t count() {
    size_t value = 0;
    uint8_t b;
    while ((b = next()) == 0) value += 0xFF;
    return value + b;
  }

  size_t literalLength(uint8_t op) { return (op == 0 ? 0x0F + count() : op) + 3; }

  size_t twoByteOffset(unsigned& trailing) {
    const uint8_t first = next();
    const uint8_t second = next();
    trailing = first & 3;
    return (first >> 2) | (size_t{second} << 6);
  }

  void literals(size_t n) {
    if (n > in_.size() - from_) DwgFail("DWG compressed page ends inside a literal run");
    if (n > out_.size() - at_) DwgFail("DWG compressed page unpacks to more bytes than it claims");
    if (n <= kWide && in_.size() - from_ >= kWide && out_.size() - at_ >= kWide) {
      std::memcpy(out_.data() + at_, in_.data() + from_, kWide);  // a fixed size copies fastest
    } else {
      std::memcpy(out_.data() + at_, in_.data() + from_, n);
    }
    from_ += n, at_ += n;
  }

  void copy(size_t distance, size_t length) {
    if (distance > at_) DwgFail("DWG compressed page refers to bytes before its start");
    if (length > out_.size() - at_) DwgFail("DWG compressed page unpacks to more bytes than it claims");
    uint8_t* to = out_.data() + at_;
    const uint8_t* from = to - distance;
    if (distance >= kWide && length <= kWide && out_.size() - at_ >= kWide) {
      std::memcpy(to, from, kWide);
    } else if (distance >= length) {
      std::memcpy(to, from, length);
    } else {
      for (size_t i = 0; i < length; ++i) to[i] = from[i];  // the copy overlaps what it writes
    }
    at_ += length;
  }

  // Short runs are copied this many bytes at once where both buffers have room.
  static constexpr size_t kWide = 16;
  std::span<const uint8_t> in_;
  std::span<uint8_t> out_;
  size_t from_ = 0;
  size_t at_ = 0;
};

}  // namespace

void DwgCompress(std::span<const uint8_t> in, std::vector<uint8_t>& out) {
  Packer(in, out).run();
}

void DwgDecompress(std::span<const uint8_t> in, std::span<uint8_t> out) {
  Unpacker(in, out).run();
}

uint32_t DwgPageChecksum(std::span<const uint8_t> bytes, uint32_t seed) {
  uint32_t sum1 = seed & 0xFFFF, sum2 = seed >> 16;
  // 0x15B0 bytes is as many as the sums take before they could overflow.
  for (size_t at = 0; at < bytes.size();) {
    const size_t end = std::min(bytes.size(), at + 0x15B0);
    for (; at < end; ++at) sum1 += bytes[at], sum2 += sum1;
    sum1 %= 0xFFF1, sum2 %= 0xFFF1;
  }
  return (sum2 << 16) | (sum1 & 0xFFFF);
}

std::span<const uint8_t, kDwgHeaderMaskSize> DwgHeaderMask() {
  static const std::array<uint8_t, kDwgHeaderMaskSize> mask = [] {
    std::array<uint8_t, kDwgHeaderMaskSize> m{};
    uint32_t seed = 1;
    for (uint8_t& b : m) {
      seed = seed * 0x343FD + 0x269EC3;
      b = static_cast<uint8_t>(seed >> 16);
    }
    return m;
  }();
  return mask;
}

}  // namespace cadkit
