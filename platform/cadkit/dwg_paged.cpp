#include "platform/cadkit/dwg_paged.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <map>
#include <set>
#include <string>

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
uint8_t* PutCount(uint8_t* out, size_t value) {
  for (; value > 0xFF; value -= 0xFF) *out++ = 0;
  *out++ = static_cast<uint8_t>(value);
  return out;
}

uint32_t Load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

uint64_t Load64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// Greedy packing with two candidates per hash of six bytes. Matches shorter
// than six bytes are left as literals: they would save a byte or two but cost
// the unpacker a token each, and tokens, not bytes, bound unpacking.
class Packer {
public:
  Packer(std::span<const uint8_t> in, std::vector<uint8_t>& out) : in_(in), out_(out) {}

  void run() {
    const size_t n = in_.size();
    if (n >= 1 && n < kFirstMatchAt) throw Error(ErrorCode::InvalidArgument, "data too short to pack as a DWG page");
    // Room for the worst case: every match takes fewer bytes than it stands
    // for, each literal run at most two more plus one per 0xFF of its length.
    const size_t start = out_.size();
    out_.resize(start + n + n / 0xFF + 16);
    o_ = out_.data() + start;
    Places& places = TheirPlaces(n);
    const NextBase moveOn{places, n};
    const size_t base = places.base;
    size_t literalsFrom = 0;
    if (n >= kFirstMatchAt + kShortest) {
      for (size_t i = 0; i < kFirstMatchAt; ++i) places.slots[hash(i)][0] = static_cast<uint32_t>(base + i);
      size_t i = kFirstMatchAt;
      while (i + 4 <= n) {
        std::array<uint32_t, 2>& slot = places.slots[hash(i)];
        const size_t first = slot[0], second = slot[1];
        slot = {static_cast<uint32_t>(base + i), slot[0]};
        size_t lengthFirst = 0, lengthSecond = 0;
        if (i + 8 <= n) {
          // Most places start no match: both candidates are ruled out with
          // one jump, taken or not by the data, before any length is measured.
          const bool firstFits = sixEqual(first, base, i), secondFits = sixEqual(second, base, i);
          if (!(firstFits | secondFits)) {
            ++i;
            continue;
          }
          if (firstFits) lengthFirst = matchLength(first - base, i);
          if (secondFits) lengthSecond = matchLength(second - base, i);
        } else {
          if (inReach(first, base, i)) lengthFirst = matchLength(first - base, i);
          if (inReach(second, base, i)) lengthSecond = matchLength(second - base, i);
          if (std::max(lengthFirst, lengthSecond) < kShortestTaken) {
            ++i;
            continue;
          }
        }
        size_t from = (lengthSecond > lengthFirst ? second : first) - base;
        size_t length = std::max(lengthFirst, lengthSecond);
        // The match may start earlier, inside the literals waiting before it.
        while (i > literalsFrom && i > kFirstMatchAt && from > 0 && in_[from - 1] == in_[i - 1]) --i, --from, ++length;
        literals(literalsFrom, i);
        match(i - from, length);
        // Remember the match's last position so runs of it are found again.
        if (i + length + 3 <= n) places.slots[hash(i + length - 1)][0] = static_cast<uint32_t>(base + i + length - 1);
        i += length;
        literalsFrom = i;
      }
    }
    literals(literalsFrom, n);
    *o_++ = kEnd, *o_++ = 0, *o_++ = 0;
    out_.resize(static_cast<size_t>(o_ - out_.data()));
  }

private:
  static constexpr unsigned kHashBits = 16;
  static constexpr size_t kShortestTaken = 6;

  // Six bytes where eight can be read, four at the very end.
  size_t hash(size_t at) const {
    const uint64_t key = at + 8 <= in_.size() ? Load64(&in_[at]) << 16 : uint64_t{Load32(&in_[at])} << 32;
    return static_cast<size_t>((key * 0x9E3779B185EBCA87ull) >> (64 - kHashBits));
  }

  // The hash table, kept between inputs on one thread: clearing a table this
  // size for every page would cost much of the packing. Places are stored from `base` on,
  // and base moves past each input by more than the reach, so the places of
  // earlier inputs (and 0, nothing) are never in reach.
  struct Places {
    std::vector<std::array<uint32_t, 2>> slots = std::vector<std::array<uint32_t, 2>>(size_t{1} << kHashBits);
    size_t base = kMediumReach + 1;
  };
  static Places& TheirPlaces(size_t n) {
    thread_local Places places;
    if (places.base + n + kMediumReach + 1 > UINT32_MAX) places = Places{};  // only after gigabytes
    return places;
  }
  // Moves the table's base past this input when done.
  struct NextBase {
    Places& places;
    size_t n;
    ~NextBase() { places.base += n + kMediumReach + 1; }
  };

  // Whether a stored place lies before `at` within the reach of the forms.
  static bool inReach(size_t place, size_t base, size_t at) { return base + at - place <= kMediumReach; }

  // Whether the candidate's first six bytes are those at `at`, without a jump
  // (eight bytes readable at `at`).
  bool sixEqual(size_t place, size_t base, size_t at) const {
    const bool near = inReach(place, base, at);
    const size_t from = near ? place - base : at;
    return near & (((Load64(&in_[from]) ^ Load64(&in_[at])) << 16) == 0);
  }

  // How far the bytes at `at` repeat those at `from` (< at, within reach), 0
  // if not the first four: eight bytes compared at once while eight are left.
  size_t matchLength(size_t from, size_t at) const {
    const size_t n = in_.size();
    if (Load32(&in_[from]) != Load32(&in_[at])) return 0;
    size_t length = 4;
    if constexpr (std::endian::native == std::endian::little) {
      for (; at + length + 8 <= n; length += 8) {
        if (const uint64_t differ = Load64(&in_[from + length]) ^ Load64(&in_[at + length]))
          return length + static_cast<size_t>(std::countr_zero(differ)) / 8;
      }
    }
    while (at + length < n && in_[from + length] == in_[at + length]) ++length;
    return length;
  }

  // The literal run [from, to): up to 3 bytes ride in the previous match's low
  // bits, longer runs carry their own length.
  void literals(size_t from, size_t to) {
    const size_t count = to - from;
    if (count == 0) return;
    if (count <= 3) {
      *patch_ |= static_cast<uint8_t>(count);  // a match comes before: the first run takes at least 4
    } else if (count - 3 <= 0x0F) {
      *o_++ = static_cast<uint8_t>(count - 3);
    } else {
      *o_++ = 0;
      o_ = PutCount(o_, count - 3 - 0x0F);
    }
    std::memcpy(o_, &in_[from], count);
    o_ += count;
    patch_ = nullptr;
  }

  void match(size_t distance, size_t length) {
    // A match of 33 to 64 bytes goes out as two halves: the unpacker takes
    // tokens of up to 32 bytes in its fast path, longer ones out of it.
    if (length > 32 && length <= 64) {
      match(distance, length / 2);
      length -= length / 2;
    }
    const size_t offset = distance - 1;
    if (distance <= kShortReach && length <= kShortLongest) {
      patch_ = o_;
      *o_++ = static_cast<uint8_t>(((length + 1) << 4) | ((offset & 3) << 2));
      *o_++ = static_cast<uint8_t>(offset >> 2);
      return;
    }
    if (length <= 0x21) {
      *o_++ = static_cast<uint8_t>(0x1E + length);
    } else {
      *o_++ = 0x20;
      o_ = PutCount(o_, length - 0x21);
    }
    patch_ = o_;
    *o_++ = static_cast<uint8_t>((offset & 0x3F) << 2);
    *o_++ = static_cast<uint8_t>(offset >> 6);
  }

  std::span<const uint8_t> in_;
  std::vector<uint8_t>& out_;
  uint8_t* o_ = nullptr;      // where the next packed byte goes, inside out_
  uint8_t* patch_ = nullptr;  // the byte whose low bits count the next literals
};

// Unpacking. Each token's place depends on the bytes of the one before, so a
// page is bound by that chain, not by the copying: the usual tokens decode
// through a table without a jump on their kind (data, so often mispredicted),
// and two pages can be unpacked at once with their tokens interleaved, one
// page's chain running while the other's waits.

// How the usual tokens are laid out, by their first ten bits (the opcode and
// the low bits of the byte after it): the next token's place comes from one
// small lookup, the shortest chain from token to token. With w the token's
// first four bytes (little-endian), a token copies `matchLength` bytes from
// ((w * distanceScale) >> 10 & distanceMask) + distanceAdd back, then takes
// the literals from `literalsAt` bytes into the token to its end, `length`
// bytes in all. A literal run is a copy of length 0 from distance 0. A token
// of length 0 is left to the checked path: counts, the far form, the end.
struct alignas(8) TokenForm {
  uint16_t distanceMask = 0;
  uint8_t distanceAdd = 0, distanceScale = 0, matchLength = 0, literalsAt = 0, length = 0;
  uint8_t runMask = 0;  // all ones for a literal run, which may not follow trailing literals
};

constexpr std::array<TokenForm, 1024> MakeTokenForms() {
  std::array<TokenForm, 1024> forms{};
  for (int at = 0; at < 1024; ++at) {
    const int code = at & 0xFF, after = at >> 8;
    TokenForm& f = forms[at];
    if (code >= 0x40) {  // two bytes: the first holds the length, the distance's low bits and the trailing count
      f = {0x3FC, static_cast<uint8_t>(((code >> 2) & 3) + 1), 16, static_cast<uint8_t>((code >> 4) - 1), 2,
           static_cast<uint8_t>(2 + (code & 3)), 0};
    } else if (code > 0x20 && code < 0x3F) {  // three bytes: the trailing count and a 14-bit distance after the opcode
      f = {0x3FFF, 1, 1, static_cast<uint8_t>(code - 0x1E), 3, static_cast<uint8_t>(3 + after), 0};
    } else if (code >= 1 && code <= 0x0F) {
      f = {0, 0, 0, 0, 1, static_cast<uint8_t>(1 + code + 3), 0xFF};
    }
  }
  return forms;
}
constexpr std::array<TokenForm, 1024> kTokenForms = MakeTokenForms();

// The table's tokens reach at most this far: an eight-byte opcode read, a
// 32-byte literal copy from up to 3 bytes in; a 32-byte match copy and a
// 32-byte literal copy after up to 32 matched bytes. They advance at most
// a run's 19 packed and a match's 35 unpacked bytes.
constexpr size_t kInReach = 3 + 32, kOutReach = 32 + 32, kMostInStep = 1 + 18, kMostOutStep = 32 + 3;

struct UnpackStream {
  const uint8_t* ip;
  const uint8_t* inEnd;
  uint8_t* op;
  uint8_t* outStart;
  uint8_t* outEnd;
  unsigned runAllowed = 1;
  bool done = false;

  UnpackStream(std::span<const uint8_t> in, std::span<uint8_t> out)
      : ip(in.data()), inEnd(in.data() + in.size()), op(out.data()), outStart(out.data()), outEnd(out.data() + out.size()) {}

  // How many table tokens in a row stay within both buffers, whatever they hold.
  size_t fuel() const {
    const size_t inLeft = static_cast<size_t>(inEnd - ip), outLeft = static_cast<size_t>(outEnd - op);
    if (inLeft < kInReach || outLeft < kOutReach) return 0;
    return std::min((inLeft - kInReach) / kMostInStep, (outLeft - kOutReach) / kMostOutStep) + 1;
  }
};

void Copy16(uint8_t* to, const uint8_t* from) {
  uint8_t v[16];
  std::memcpy(v, from, 16);
  std::memcpy(to, v, 16);
}

// One token of the table's kinds, with the stream's place in the caller's
// locals (the output as an offset from `out`, which the distance check
// compares with directly). `lastLiterals` is how many literals the token
// before ended with. False, with nothing done, for a token left to the
// checked path. The caller has made sure (fuel) that the token's reach lies
// within both buffers; only the distance needs checking.
[[gnu::always_inline]] inline bool FastStep(const uint8_t*& ip, size_t& o, size_t& lastLiterals, uint8_t* out) {
  const uint64_t w = Load64(ip);
  const TokenForm& f = kTokenForms[w & 0x3FF];
  if (f.length == 0 || (f.runMask & lastLiterals)) return false;
  const size_t distance = (((static_cast<uint32_t>(w) * f.distanceScale) >> 10) & f.distanceMask) + f.distanceAdd;
  if (distance > o) DwgFail("DWG compressed page refers to bytes before its start");
  uint8_t* to = out + o;
  const uint8_t* from = to - distance;
  if (distance - 1 < 15) {
    // The copy overlaps what it writes, closer than one wide step.
    for (size_t i = 0; i < f.matchLength; ++i) to[i] = from[i];
  } else {
    // Each step reads only bytes 16 or more back: written before it.
    Copy16(to, from);
    Copy16(to + 16, from + 16);
  }
  to += f.matchLength;
  const size_t literals = size_t{f.length} - f.literalsAt;
  const uint8_t* literal = ip + f.literalsAt;
  Copy16(to, literal);
  Copy16(to + 16, literal + 16);
  o += f.matchLength + literals;
  ip += f.length;
  lastLiterals = literals;
  return true;
}

// One token of any kind, every read checked against the packed bytes left and
// every write against the room left.
[[gnu::noinline]] void CheckedStep(UnpackStream& s) {
  const uint8_t*& ip = s.ip;
  uint8_t*& op = s.op;
  auto next = [&]() -> uint8_t {
    if (ip == s.inEnd) DwgFail("DWG compressed page ends early");
    return *ip++;
  };
  auto count = [&]() -> size_t {
    size_t value = 0;
    uint8_t b;
    while ((b = next()) == 0) value += 0xFF;
    return value + b;
  };
  auto twoByteOffset = [&](unsigned& trailing) -> size_t {
    const uint8_t first = next();
    const uint8_t second = next();
    trailing = first & 3;
    return (first >> 2) | (size_t{second} << 6);
  };
  auto literals = [&](size_t n) {
    if (n > static_cast<size_t>(s.inEnd - ip)) DwgFail("DWG compressed page ends inside a literal run");
    if (n > static_cast<size_t>(s.outEnd - op)) DwgFail("DWG compressed page unpacks to more bytes than it claims");
    std::memcpy(op, ip, n);
    ip += n, op += n;
  };

  const uint8_t code = next();
  if (code == kEnd) {
    if (op != s.outEnd) DwgFail("DWG compressed page holds fewer bytes than it claims");
    s.done = true;
    return;
  }
  if (code < 0x10) {
    if (!s.runAllowed) DwgFail("DWG compressed page with an unused opcode");
    literals((code == 0 ? 0x0F + count() : code) + 3);
    s.runAllowed = 0;
    return;
  }
  size_t length = 0, distance = 0;
  unsigned trailing = 0;
  if (code >= 0x40) {
    length = (code >> 4) - 1;
    const uint8_t code2 = next();
    distance = ((size_t{code2} << 2) | ((code & 0x0C) >> 2)) + 1;
    trailing = code & 3;
  } else if (code >= 0x20) {
    length = code == 0x20 ? count() + 0x21 : code - 0x1E;
    distance = twoByteOffset(trailing) + 1;
  } else {
    length = code == 0x10 ? count() + 9 : (code & 0x0F) + 2;
    distance = twoByteOffset(trailing) + 0x3FFF;
  }
  if (distance > static_cast<size_t>(op - s.outStart)) DwgFail("DWG compressed page refers to bytes before its start");
  if (length > static_cast<size_t>(s.outEnd - op)) DwgFail("DWG compressed page unpacks to more bytes than it claims");
  const uint8_t* from = op - distance;
  size_t i = 0;
  if (distance >= 16) {
    // Each step reads only bytes 16 or more back: written before it.
    for (; i + 16 <= length; i += 16) Copy16(op + i, from + i);
  }
  for (; i < length; ++i) op[i] = from[i];  // the rest, or a copy overlapping what it writes
  op += length;
  literals(trailing);
  s.runAllowed = trailing == 0;
}

void Unpack(UnpackStream& s) {
  uint8_t* const out = s.outStart;
  while (!s.done) {
    size_t fuel = s.fuel();
    if (fuel > 0) {
      const uint8_t* ip = s.ip;
      size_t o = static_cast<size_t>(s.op - out), lastLiterals = s.runAllowed ? 0 : 1;
      while (fuel > 0 && FastStep(ip, o, lastLiterals, out)) --fuel;
      s.ip = ip, s.op = out + o, s.runAllowed = lastLiterals == 0;
      if (fuel == 0) continue;  // all used: measure again
    }
    CheckedStep(s);  // near an end, or a rarer token
  }
}

void UnpackTwo(UnpackStream& a, UnpackStream& b) {
  uint8_t *const outA = a.outStart, *const outB = b.outStart;
  while (!a.done && !b.done) {
    const size_t fuelA = a.fuel(), fuelB = b.fuel();
    // Near an end, that page's next token takes the checked path.
    UnpackStream* checked = fuelA == 0 ? &a : fuelB == 0 ? &b : nullptr;
    const uint8_t *ipA = a.ip, *ipB = b.ip;
    size_t oA = static_cast<size_t>(a.op - outA), oB = static_cast<size_t>(b.op - outB);
    size_t lastA = a.runAllowed ? 0 : 1, lastB = b.runAllowed ? 0 : 1;
    for (size_t fuel = std::min(fuelA, fuelB); fuel > 0; --fuel) {
      if (!FastStep(ipA, oA, lastA, outA)) {
        checked = &a;
        break;
      }
      if (!FastStep(ipB, oB, lastB, outB)) {
        checked = &b;
        break;
      }
    }
    a.ip = ipA, a.op = outA + oA, a.runAllowed = lastA == 0;
    b.ip = ipB, b.op = outB + oB, b.runAllowed = lastB == 0;
    if (!checked) continue;  // all used: measure again
    CheckedStep(*checked);
  }
  Unpack(a);
  Unpack(b);
}

}  // namespace

void DwgCompress(std::span<const uint8_t> in, std::vector<uint8_t>& out) {
  Packer(in, out).run();
}

void DwgDecompress(std::span<const uint8_t> in, std::span<uint8_t> out) {
  UnpackStream s(in, out);
  Unpack(s);
}

void DwgDecompressTwo(std::span<const uint8_t> in0, std::span<uint8_t> out0, std::span<const uint8_t> in1,
                      std::span<uint8_t> out1) {
  // Pages that would write over each other are unpacked in turn, as one after
  // the other would leave them.
  if (out0.data() < out1.data() + out1.size() && out1.data() < out0.data() + out0.size()) {
    DwgDecompress(in0, out0);
    DwgDecompress(in1, out1);
    return;
  }
  UnpackStream a(in0, out0), b(in1, out1);
  UnpackTwo(a, b);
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


namespace {

constexpr uint32_t kPageMapType = 0x41630E3B, kSectionMapType = 0x4163003B, kDataPageType = 0x4163043B;
constexpr uint32_t kDataPageMask = 0x4164536B;
constexpr uint32_t kPageBytes = 0x7400;  // unpacked bytes a data page holds
constexpr size_t kFileStart = 0x100;
constexpr size_t kSystemHeader = 0x14, kDataHeader = 0x20, kDescription = 8 + 6 * 4 + 64;
constexpr char kFileId[12] = "AcFssFcAJMB";
// A packed byte can stand for at most a few hundred unpacked ones (a long
// match's length grows by 0xFF per zero byte), so a page claiming more is damaged.
constexpr uint64_t kMostUnpackedPerByte = 256;

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put64(std::vector<uint8_t>& out, uint64_t v) { Put32(out, static_cast<uint32_t>(v)), Put32(out, static_cast<uint32_t>(v >> 32)); }
void Set32(uint8_t* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t Get32(const uint8_t* at) { return at[0] | (at[1] << 8) | (at[2] << 16) | (uint32_t{at[3]} << 24); }
uint64_t Get64(const uint8_t* at) { return Get32(at) | (uint64_t{Get32(at + 4)} << 32); }

void PadTo32(std::vector<uint8_t>& out, size_t pageStart) {
  while ((out.size() - pageStart) % 0x20 != 0) out.push_back(0);
}

// A system page: its header, the packed data and padding to a multiple of 0x20 bytes.
void AppendSystemPage(std::vector<uint8_t>& out, uint32_t type, std::span<const uint8_t> data) {
  std::vector<uint8_t> packed;
  DwgCompress(data, packed);
  const size_t at = out.size();
  Put32(out, type), Put32(out, static_cast<uint32_t>(data.size())), Put32(out, static_cast<uint32_t>(packed.size()));
  Put32(out, 2), Put32(out, 0);
  const uint32_t sum = DwgPageChecksum(std::span(out).subspan(at, kSystemHeader), DwgPageChecksum(packed, 0));
  Set32(&out[at + 0x10], sum);
  out.insert(out.end(), packed.begin(), packed.end());
  PadTo32(out, at);
}

// The unpacked data of the system page at `at`, after its type, sizes and checksum were checked.
std::vector<uint8_t> ReadSystemPage(std::span<const uint8_t> file, uint64_t at, uint32_t type, const char* what) {
  const std::string name = std::string("DWG ") + what;
  if (at > file.size() || file.size() - at < kSystemHeader) DwgFail(name + " lies past the end of the file");
  std::array<uint8_t, kSystemHeader> header;
  std::memcpy(header.data(), &file[at], kSystemHeader);
  if (Get32(&header[0]) != type) DwgFail(name + " has the wrong page type");
  const uint32_t unpacked = Get32(&header[4]), packedSize = Get32(&header[8]);
  if (Get32(&header[0xC]) != 2) DwgFail(name + " has an unknown compression");
  if (packedSize > file.size() - at - kSystemHeader) DwgFail(name + " claims more bytes than the file holds");
  if (unpacked > kMostUnpackedPerByte * packedSize + 64) DwgFail(name + " claims more bytes than its page holds");
  const auto packed = file.subspan(at + kSystemHeader, packedSize);
  const uint32_t stored = Get32(&header[0x10]);
  Set32(&header[0x10], 0);
  if (DwgPageChecksum(header, DwgPageChecksum(packed, 0)) != stored) DwgFail(name + " checksum is wrong");
  std::vector<uint8_t> data(unpacked);
  DwgDecompress(packed, data);
  return data;
}

}  // namespace

std::vector<uint8_t> WriteDwgPagedFile(const std::vector<DwgNamedSection>& sections) {
  std::vector<uint8_t> file(kFileStart, 0);
  std::vector<std::pair<uint32_t, uint32_t>> pages;  // number and size of each page, in file order
  std::vector<uint8_t> sectionMap;
  const uint32_t descriptions = static_cast<uint32_t>(sections.size() + 1);
  Put32(sectionMap, descriptions), Put32(sectionMap, 2), Put32(sectionMap, kPageBytes), Put32(sectionMap, 0);
  Put32(sectionMap, descriptions);
  auto describe = [&](uint64_t size, uint32_t pageCount, uint32_t id, const std::string& name) {
    Put64(sectionMap, size), Put32(sectionMap, pageCount), Put32(sectionMap, kPageBytes);
    Put32(sectionMap, 1), Put32(sectionMap, 2), Put32(sectionMap, id), Put32(sectionMap, 0);
    char text[64] = {};
    std::memcpy(text, name.data(), std::min<size_t>(name.size(), 63));
    sectionMap.insert(sectionMap.end(), text, text + 64);
  };
  describe(0, 0, 0, "");  // the empty first section, id 0; the others count down to 1
  std::vector<uint8_t> chunk(kPageBytes), packed;
  uint32_t id = descriptions - 1;
  for (const DwgNamedSection& section : sections) {
    const size_t size = section.data.size();
    const uint32_t pageCount = static_cast<uint32_t>((size + kPageBytes - 1) / kPageBytes);
    describe(size, pageCount, id, section.name);
    for (uint32_t k = 0; k < pageCount; ++k) {
      // Every page holds a full page of bytes, the last one padded with zeros.
      const size_t start = size_t{k} * kPageBytes, length = std::min<size_t>(kPageBytes, size - start);
      std::memcpy(chunk.data(), section.data.data() + start, length);
      std::fill(chunk.begin() + static_cast<std::ptrdiff_t>(length), chunk.end(), 0);
      packed.clear();
      DwgCompress(chunk, packed);
      const size_t at = file.size();
      const uint32_t number = static_cast<uint32_t>(pages.size() + 1);
      uint8_t header[kDataHeader] = {};
      const uint32_t dataSum = DwgPageChecksum(packed, 0);
      const uint32_t fields[8] = {kDataPageType, id, static_cast<uint32_t>(packed.size()), kPageBytes,
                                  static_cast<uint32_t>(start), 0, dataSum, 0};
      for (int i = 0; i < 8; ++i) Set32(header + 4 * i, fields[i]);
      Set32(header + 0x14, DwgPageChecksum(header, dataSum));
      const uint32_t mask = kDataPageMask ^ static_cast<uint32_t>(at);
      for (int i = 0; i < 8; ++i) Set32(header + 4 * i, Get32(header + 4 * i) ^ mask);
      file.insert(file.end(), header, header + kDataHeader);
      file.insert(file.end(), packed.begin(), packed.end());
      PadTo32(file, at);
      pages.emplace_back(number, static_cast<uint32_t>(file.size() - at));
      Put32(sectionMap, number), Put32(sectionMap, static_cast<uint32_t>(packed.size())), Put64(sectionMap, start);
    }
    --id;
  }
  const uint32_t sectionMapNumber = static_cast<uint32_t>(pages.size() + 1);
  const size_t sectionMapAt = file.size();
  AppendSystemPage(file, kSectionMapType, sectionMap);
  pages.emplace_back(sectionMapNumber, static_cast<uint32_t>(file.size() - sectionMapAt));

  // The page map lists itself too: its size is settled by padding it to a size it fits.
  const uint32_t pageMapNumber = sectionMapNumber + 1;
  const size_t pageMapAt = file.size();
  std::vector<uint8_t> pageMap;
  for (uint32_t ownSize = 0;;) {
    std::vector<uint8_t> entries;
    for (const auto& [number, size] : pages) Put32(entries, number), Put32(entries, size);
    Put32(entries, pageMapNumber), Put32(entries, ownSize);
    pageMap.clear();
    AppendSystemPage(pageMap, kPageMapType, entries);
    if (pageMap.size() == ownSize) break;
    if (pageMap.size() < ownSize) {
      pageMap.resize(ownSize, 0);
      break;
    }
    ownSize = static_cast<uint32_t>(pageMap.size() + 0x20);
  }
  file.insert(file.end(), pageMap.begin(), pageMap.end());

  uint8_t plain[kDwgHeaderMaskSize] = {};
  std::memcpy(plain, kFileId, sizeof kFileId);
  auto put64 = [&plain](size_t at, uint64_t v) { Set32(plain + at, static_cast<uint32_t>(v)), Set32(plain + at + 4, static_cast<uint32_t>(v >> 32)); };
  Set32(plain + 0x10, 0x6C), Set32(plain + 0x14, 4), Set32(plain + 0x24, 1);
  Set32(plain + 0x28, pageMapNumber);           // the last page
  put64(0x2C, file.size() - kFileStart);        // where the last page ends
  put64(0x34, file.size());                     // the copy of the header at the end
  Set32(plain + 0x40, pageMapNumber);           // pages in all
  Set32(plain + 0x44, 0x20), Set32(plain + 0x48, 0x80), Set32(plain + 0x4C, 0x40);
  Set32(plain + 0x50, pageMapNumber);
  put64(0x54, pageMapAt - kFileStart);
  Set32(plain + 0x5C, sectionMapNumber);
  Set32(plain + 0x60, pageMapNumber);
  Set32(plain + 0x68, DwgCrc32(plain, 0));

  std::memcpy(file.data(), "AC1018", 6);
  file[0x0C] = 3;
  file[0x11] = 25, file[0x12] = 0;   // written by a version-25 program
  file[0x13] = 30, file[0x14] = 0;   // code page ANSI_1252
  Set32(&file[0x28], 0x80);
  // The masked header page, then the rest of the mask sequence over zeros.
  uint32_t seed = 1;
  for (size_t i = 0; i < 0x80; ++i) {
    seed = seed * 0x343FD + 0x269EC3;
    file[0x80 + i] = static_cast<uint8_t>((i < kDwgHeaderMaskSize ? plain[i] : 0) ^ (seed >> 16));
  }
  file.insert(file.end(), file.begin() + 0x80, file.begin() + kFileStart);
  return file;
}

std::vector<DwgNamedSection> ReadDwgPagedFile(std::span<const uint8_t> file) {
  if (file.size() < kFileStart) DwgFail("DWG file too short for its header");
  std::array<uint8_t, kDwgHeaderMaskSize> plain;
  const auto mask = DwgHeaderMask();
  for (size_t i = 0; i < kDwgHeaderMaskSize; ++i) plain[i] = file[0x80 + i] ^ mask[i];
  if (std::memcmp(plain.data(), kFileId, sizeof kFileId) != 0) DwgFail("DWG file header page is damaged");
  const uint32_t crc = Get32(&plain[0x68]);
  Set32(&plain[0x68], 0);
  if (DwgCrc32(plain, 0) != crc) DwgFail("DWG file header CRC is wrong");
  const uint64_t pageMapAddress = Get64(&plain[0x54]);
  if (pageMapAddress > file.size() - kFileStart) DwgFail("DWG page map lies past the end of the file");
  const std::vector<uint8_t> pageMap = ReadSystemPage(file, pageMapAddress + kFileStart, kPageMapType, "page map");

  // Pages follow each other from the end of the file start on; gaps take room but have no number.
  std::map<uint32_t, std::pair<size_t, size_t>> pages;  // number to address and size
  size_t address = kFileStart;
  for (size_t at = 0; at + 8 <= pageMap.size();) {
    const int32_t number = static_cast<int32_t>(Get32(&pageMap[at]));
    const uint32_t size = Get32(&pageMap[at + 4]);
    at += number < 0 ? 8 + 16 : 8;
    if (size > file.size() - address) DwgFail("DWG page map names pages past the end of the file");
    if (number > 0 && !pages.emplace(static_cast<uint32_t>(number), std::pair{address, size_t{size}}).second)
      DwgFail("DWG page map names a page twice");
    address += size;
  }
  auto page = pages.find(Get32(&plain[0x5C]));
  if (page == pages.end()) DwgFail("DWG section map is missing from the page map");
  const std::vector<uint8_t> map = ReadSystemPage(file, page->second.first, kSectionMapType, "section map");

  if (map.size() < 20) DwgFail("DWG section map too short");
  const uint32_t descriptions = Get32(&map[0]);
  size_t at = 20;
  std::vector<DwgNamedSection> sections;
  std::vector<uint8_t> scratch;
  std::set<uint32_t> used;
  for (uint32_t d = 0; d < descriptions; ++d) {
    if (map.size() - at < kDescription) DwgFail("DWG section map ends inside a section");
    const uint8_t* desc = &map[at];
    const uint64_t size = Get64(desc);
    const uint32_t pageCount = Get32(desc + 8), maxPage = Get32(desc + 12), packing = Get32(desc + 20);
    const uint32_t id = Get32(desc + 24), encrypted = Get32(desc + 28);
    const char* name = reinterpret_cast<const char*>(desc + 32);
    at += kDescription;
    if (uint64_t{pageCount} * 16 > map.size() - at) DwgFail("DWG section map names more pages than it holds");
    if (encrypted == 1) DwgVersionNotSupported("encrypted DWG sections");
    if (packing != 1 && packing != 2) DwgFail("DWG section has an unknown compression");
    if (maxPage == 0 || maxPage > 0x100000 || size > uint64_t{pageCount} * maxPage)
      DwgFail("DWG section is larger than its pages");
    DwgNamedSection section{std::string(name, strnlen(name, 64)), {}};
    // The section's room is taken only once its pages exist, each used once, and can hold it.
    uint64_t room = 0;
    for (uint32_t k = 0; k < pageCount; ++k) {
      auto found = pages.find(Get32(&map[at + 16 * k]));
      if (found == pages.end()) DwgFail("DWG section names a page the page map lacks");
      if (!used.insert(found->first).second) DwgFail("DWG section map names a page twice");
      room += std::min<uint64_t>(maxPage, kMostUnpackedPerByte * found->second.second + 64);
    }
    if (size > room) DwgFail("DWG section is larger than its pages");
    section.data.resize(size);
    // Packed pages are unpacked two at a time: one waits here for the next.
    std::span<const uint8_t> waitingIn;
    std::span<uint8_t> waitingOut;
    bool waiting = false;
    for (uint32_t k = 0; k < pageCount; ++k, at += 16) {
      const auto [address, room] = pages.at(Get32(&map[at]));
      const uint32_t packedSize = Get32(&map[at + 4]);
      const uint64_t start = Get64(&map[at + 8]);
      if (room < kDataHeader) DwgFail("DWG data page too short for its header");
      uint8_t header[kDataHeader];
      const uint32_t mask32 = kDataPageMask ^ static_cast<uint32_t>(address);
      for (size_t i = 0; i < kDataHeader; i += 4) Set32(header + i, Get32(&file[address + i]) ^ mask32);
      const uint32_t unpacked = Get32(header + 0xC);
      if (Get32(header) != kDataPageType || Get32(header + 4) != id) DwgFail("DWG data page belongs to another section");
      if (Get32(header + 8) != packedSize || packedSize > room - kDataHeader)
        DwgFail("DWG data page claims more bytes than it holds");
      if (Get32(header + 0x10) != start || start >= size) DwgFail("DWG data page lies outside its section");
      if (unpacked > maxPage || (packing == 1 && unpacked != packedSize) ||
          unpacked > kMostUnpackedPerByte * packedSize + 64)
        DwgFail("DWG data page claims more bytes than its page holds");
      const auto packed = file.subspan(address + kDataHeader, packedSize);
      const uint32_t dataSum = DwgPageChecksum(packed, 0);
      const uint32_t headerSum = Get32(header + 0x14);
      Set32(header + 0x14, 0);
      if (Get32(header + 0x18) != dataSum || DwgPageChecksum(header, dataSum) != headerSum)
        DwgFail("DWG data page checksum is wrong");
      // The last page may hold padding past the section's end: unpack it aside.
      const bool fits = unpacked <= size - start;
      std::span<uint8_t> out = fits ? std::span(section.data).subspan(start, unpacked) : [&] {
        scratch.resize(unpacked);
        return std::span(scratch);
      }();
      if (packing == 1) {
        std::memcpy(out.data(), packed.data(), unpacked);
      } else if (!fits) {
        DwgDecompress(packed, out);
      } else if (waiting) {
        DwgDecompressTwo(waitingIn, waitingOut, packed, out);
        waiting = false;
      } else {
        waitingIn = packed, waitingOut = out, waiting = true;
      }
      if (!fits) std::memcpy(section.data.data() + start, scratch.data(), size - start);
    }
    if (waiting) DwgDecompress(waitingIn, waitingOut);
    if (!section.name.empty()) sections.push_back(std::move(section));
  }
  return sections;
}

}  // namespace cadkit
