#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/cadkit/dwg_paged.h"
#include "platform/cadkit/error.h"
#include "tests/support/fuzz_seeds.h"

namespace cadkit {
namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

std::vector<uint8_t> Unpack(const std::vector<uint8_t>& packed, size_t size) {
  std::vector<uint8_t> out(size);
  DwgDecompress(packed, out);
  return out;
}

std::vector<uint8_t> Random(size_t n, uint32_t seed, int alphabet = 256) {
  std::mt19937 gen(seed);
  std::vector<uint8_t> v(n);
  for (uint8_t& b : v) b = static_cast<uint8_t>(gen() % alphabet);
  return v;
}

struct RoundTrip {
  const char* name;
  std::vector<uint8_t> data;
};

std::vector<RoundTrip> RoundTrips() {
  std::vector<RoundTrip> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"four bytes", Bytes("abcd")});
  cases.push_back({"six bytes", Bytes("abcabc")});
  cases.push_back({"one byte repeated, copies overlapping what they write", std::vector<uint8_t>(0x7400, 0)});
  std::string text;
  for (int i = 0; i < 400; ++i) text += "LINE 8 Velmor Layer 1 10 " + std::to_string(i * 7 % 97) + ".5\n";
  cases.push_back({"repeating text", Bytes(text)});
  cases.push_back({"incompressible page", Random(0x7400, 1)});
  cases.push_back({"few symbols", Random(0x7400, 2, 3)});
  // A random block repeated at distances past the two-byte form's reach, with
  // matches longer than 33 and longer than 0x21 + 0xFF bytes.
  std::vector<uint8_t> far = Random(0x1000, 3);
  std::vector<uint8_t> twice = far;
  twice.insert(twice.end(), far.begin(), far.end());
  twice.insert(twice.end(), far.begin(), far.begin() + 40);
  cases.push_back({"far repeats", twice});
  // Literal runs of every length class between matches (1 to 3 ride in the
  // match, up to 18 take one byte, longer ones a count).
  std::vector<uint8_t> mixed;
  for (size_t run : {1, 2, 3, 4, 18, 19, 300, 600}) {
    const std::vector<uint8_t> noise = Random(run, static_cast<uint32_t>(run));
    mixed.insert(mixed.end(), noise.begin(), noise.end());
    for (const char c : std::string("PHANTOM-dash")) mixed.push_back(static_cast<uint8_t>(c));
  }
  cases.push_back({"literal runs of every length class", mixed});
  return cases;
}

TEST(DwgPaged, PackedDataUnpacksToTheSameBytes) {
  for (const RoundTrip& c : RoundTrips()) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> packed;
    DwgCompress(c.data, packed);
    EXPECT_EQ(Unpack(packed, c.data.size()), c.data);
    // The page fuzz target reads the size first, in two bytes.
    std::string seed = {static_cast<char>(c.data.size() & 0xFF), static_cast<char>(c.data.size() >> 8)};
    seed.append(packed.begin(), packed.end());
    KeepFuzzSeed("dwg_page", seed);
  }
  std::vector<uint8_t> packed;
  DwgCompress(std::vector<uint8_t>(0x7400, 'x'), packed);
  EXPECT_LT(packed.size(), 200u);
}

TEST(DwgPaged, InputsTooShortForAnyEncodingAreRefused) {
  std::vector<uint8_t> packed;
  EXPECT_THROW(DwgCompress(Bytes("ab"), packed), Error);
}

// Streams written by hand, so the reader is checked against the format and
// not only against our own packer.
TEST(DwgPaged, UnpacksEachOpcodeForm) {
  // Literals "abcd"; a match of 3 at distance 4 with one literal; a match of
  // 4 at distance 8 in the two-byte-offset form; the end.
  const std::vector<uint8_t> packed = {0x01, 'a', 'b', 'c', 'd', 0x4D, 0x00, 'x', 0x22, 0x1C, 0x00, 0x11, 0, 0};
  EXPECT_EQ(Unpack(packed, 12), Bytes("abcdabcxabcd"));
  // A leading run of 0x0F + 1 + 3 bytes, its length as a zero then a count.
  std::vector<uint8_t> longRun = {0x00, 0x01};
  const std::string run(19, 'r');
  longRun.insert(longRun.end(), run.begin(), run.end());
  longRun.insert(longRun.end(), {0x11, 0, 0});
  EXPECT_EQ(Unpack(longRun, 19), Bytes(run));
}

TEST(DwgPaged, DamagedStreamsRaiseTheKitsError) {
  struct Damaged {
    const char* name;
    std::vector<uint8_t> packed;
    size_t size;
  };
  const Damaged table[] = {
      {"empty", {}, 0},
      {"no terminator", {0x01, 'a', 'b', 'c', 'd'}, 4},
      {"literal run longer than the input", {0x05, 'a', 'b'}, 8},
      {"copy from before the start", {0x01, 'a', 'b', 'c', 'd', 0x40, 0x05, 0x11, 0, 0}, 7},
      {"more bytes than the page claims", {0x01, 'a', 'b', 'c', 'd', 0x4C, 0x00, 0x11, 0, 0}, 5},
      {"fewer bytes than the page claims", {0x01, 'a', 'b', 'c', 'd', 0x11, 0, 0}, 9},
      {"unused opcode after a match", {0x01, 'a', 'b', 'c', 'd', 0x4D, 0x00, 'x', 0x05, 0x11}, 8},
      {"count running off the end", {0x00, 0x00, 0x00}, 100},
      {"huge claimed copy", {0x01, 'a', 'b', 'c', 'd', 0x20, 0, 0, 0, 0xFF, 0x00, 0x00, 0x11, 0, 0}, 100},
  };
  for (const Damaged& d : table) {
    SCOPED_TRACE(d.name);
    std::vector<uint8_t> out(d.size);
    try {
      DwgDecompress(d.packed, out);
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.code(), ErrorCode::BadFile);
    }
  }
}

TEST(DwgPaged, CutOrAlteredStreamsNeverReadOutsideTheirBuffers) {
  std::vector<uint8_t> data = RoundTrips()[4].data;
  std::vector<uint8_t> packed;
  DwgCompress(data, packed);
  for (size_t cut = 0; cut + 2 < packed.size(); ++cut) {
    std::vector<uint8_t> shorter(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(cut));
    std::vector<uint8_t> out(data.size());
    EXPECT_THROW(DwgDecompress(shorter, out), Error) << cut;
  }
  // Altered bytes may still unpack to something; they must not crash.
  for (size_t at = 0; at < packed.size(); at += 7) {
    std::vector<uint8_t> altered = packed;
    altered[at] ^= 0x5A;
    std::vector<uint8_t> out(data.size());
    try {
      DwgDecompress(altered, out);
    } catch (const Error&) {
    }
  }
}

TEST(DwgPaged, PageChecksumAgreesWithTheSumsTakenByteByByte) {
  // All 0xFF is the worst case for the sums between reductions.
  for (const std::vector<uint8_t>& data : {std::vector<uint8_t>(100000, 0xFF), Random(30000, 4)}) {
    for (uint32_t seed : {0u, 0x12345678u}) {
      uint64_t sum1 = seed & 0xFFFF, sum2 = seed >> 16;
      for (uint8_t b : data) sum1 = (sum1 + b) % 0xFFF1, sum2 = (sum2 + sum1) % 0xFFF1;
      EXPECT_EQ(DwgPageChecksum(data, seed), static_cast<uint32_t>((sum2 << 16) | sum1));
    }
  }
  EXPECT_EQ(DwgPageChecksum({}, 0x00020003), 0x00020003u);
}

TEST(DwgPaged, HeaderMaskStartsWithThePublishedBytes) {
  const auto mask = DwgHeaderMask();
  const std::vector<uint8_t> start(mask.begin(), mask.begin() + 8);
  EXPECT_EQ(start, (std::vector<uint8_t>{0x29, 0x23, 0xBE, 0x84, 0xE1, 0x6C, 0xD6, 0xAE}));
}

}  // namespace
}  // namespace cadkit
