#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <span>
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
  // Repeats at every short distance, some longer than their distance (the
  // copy reads what it writes) and up to the longest match without a count,
  // between literal runs: the unpacker's wide steps meet every overlap.
  std::mt19937 gen(5);
  std::vector<uint8_t> near = Random(40, 6);
  while (near.size() < 0x7400) {
    const std::vector<uint8_t> noise = Random(gen() % 24, gen());
    near.insert(near.end(), noise.begin(), noise.end());
    const size_t distance = 1 + gen() % 40, length = 3 + gen() % 31;
    for (size_t i = 0; i < length; ++i) near.push_back(near[near.size() - distance]);
  }
  cases.push_back({"repeats at short distances", near});
  // Repeats of 4 to 70 bytes from up to the medium form's reach, some just
  // after a few bytes of the same source: short ones stay literals, the
  // packer's choice of candidate and its start earlier, and matches of 33 to
  // 64 bytes, which it halves, all meet the unpacker.
  std::vector<uint8_t> spread = Random(0x800, 8);
  while (spread.size() < 0x7400) {
    const std::vector<uint8_t> noise = Random(gen() % 12, gen());
    spread.insert(spread.end(), noise.begin(), noise.end());
    const size_t distance = 16 + gen() % std::min<size_t>(spread.size() - 16, 0x3FF0), length = 4 + gen() % 67;
    for (size_t i = 0; i < length; ++i) spread.push_back(spread[spread.size() - distance]);
  }
  cases.push_back({"repeats of 4 to 70 bytes", spread});
  // Every size up to past the unpacker's margins, so a page ends at each
  // place relative to where its fast path stops.
  for (size_t size : {5, 17, 35, 36, 63, 64, 65, 99, 130}) {
    std::vector<uint8_t> data = Random(size, static_cast<uint32_t>(size), 4);
    cases.push_back({"short page", data});
  }
  return cases;
}

TEST(DwgPaged, PackedDataUnpacksToTheSameBytes) {
  const std::vector<RoundTrip> cases = RoundTrips();
  std::vector<std::vector<uint8_t>> firstPacking;
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> packed;
    DwgCompress(c.data, packed);
    firstPacking.push_back(packed);
    EXPECT_EQ(Unpack(packed, c.data.size()), c.data);
    // The page fuzz target reads the size first, in two bytes.
    std::string seed = {static_cast<char>(c.data.size() & 0xFF), static_cast<char>(c.data.size() >> 8)};
    seed.append(packed.begin(), packed.end());
    KeepFuzzSeed("dwg_page", seed);
  }
  // The packer keeps its hash table between inputs: what it packed before
  // must not change what it writes now.
  for (size_t i = cases.size(); i-- > 0;) {
    std::vector<uint8_t> again;
    DwgCompress(cases[i].data, again);
    EXPECT_EQ(again, firstPacking[i]) << cases[i].name;
  }
  std::vector<uint8_t> packed;
  DwgCompress(std::vector<uint8_t>(0x7400, 'x'), packed);
  EXPECT_LT(packed.size(), 200u);
  // Appended after what the vector holds.
  std::vector<uint8_t> appended = {1, 2, 3};
  DwgCompress(cases[4].data, appended);
  EXPECT_TRUE(std::equal(appended.begin() + 3, appended.end(), firstPacking[4].begin(), firstPacking[4].end()));
}

TEST(DwgPaged, TwoPagesUnpackedAtOnceGiveWhatEachGivesAlone) {
  const std::vector<RoundTrip> cases = RoundTrips();
  std::vector<std::vector<uint8_t>> packed(cases.size());
  for (size_t i = 0; i < cases.size(); ++i) DwgCompress(cases[i].data, packed[i]);
  for (size_t i = 0; i < cases.size(); ++i) {
    for (size_t j = 0; j < cases.size(); ++j) {
      SCOPED_TRACE(std::string(cases[i].name) + " beside " + cases[j].name);
      std::vector<uint8_t> out(cases[i].data.size() + cases[j].data.size());
      const auto first = std::span(out).first(cases[i].data.size()), second = std::span(out).subspan(cases[i].data.size());
      DwgDecompressTwo(packed[i], first, packed[j], second);
      EXPECT_TRUE(std::equal(first.begin(), first.end(), cases[i].data.begin(), cases[i].data.end()));
      EXPECT_TRUE(std::equal(second.begin(), second.end(), cases[j].data.begin(), cases[j].data.end()));
    }
  }
  // Pages claiming the same room are unpacked in turn: the second one's bytes stay.
  const std::vector<uint8_t>& a = cases[4].data;
  std::vector<uint8_t> other = a;
  std::reverse(other.begin(), other.end());
  std::vector<uint8_t> packedOther;
  DwgCompress(other, packedOther);
  std::vector<uint8_t> out(a.size());
  DwgDecompressTwo(packed[4], out, packedOther, out);
  EXPECT_EQ(out, other);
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
  // Far from both ends, where tokens are read without a check of their own:
  // a copy from before the start and a run where none may come, each after a
  // leading run of 0x0F + 0x20 + 3 literals and followed by 50 sound copies
  // of 3 bytes, so that only the check can tell.
  std::vector<uint8_t> lead = {0x00, 0x20};
  const std::vector<uint8_t> letters = Random(0x0F + 0x20 + 3, 7);
  lead.insert(lead.end(), letters.begin(), letters.end());
  std::vector<uint8_t> farBack = lead, misplacedRun = lead;
  farBack.insert(farBack.end(), {0x40, 0x20});  // 3 bytes from 0x81 back, 0x32 bytes in
  misplacedRun.insert(misplacedRun.end(), {0x41, 0x00, 'x', 0x02, 'a', 'b', 'c', 'd', 'e'});
  for (std::vector<uint8_t>* v : {&farBack, &misplacedRun}) {
    for (int i = 0; i < 50; ++i) v->insert(v->end(), {0x40, 0x00});
    v->insert(v->end(), {0x11, 0, 0});
  }
  std::vector<Damaged> all(std::begin(table), std::end(table));
  const Damaged inTheMiddle[] = {
      {"copy from before the start, far from the ends", farBack, 0x32 + 3 + 150},
      {"literal run right after trailing literals, far from the ends", misplacedRun, 0x32 + 4 + 5 + 150},
      // A run of 18 whose bytes end one short of the input's end.
      {"last literal run one byte short", {0x01, 'a', 'b', 'c', 'd', 0x4C, 0x00, 0x0F, 'x', 'x', 'x'}, 60},
  };
  std::vector<uint8_t> good;
  DwgCompress(RoundTrips()[4].data, good);
  auto expectBadFile = [](auto unpack) {
    try {
      unpack();
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.code(), ErrorCode::BadFile);
    }
  };
  all.insert(all.end(), std::begin(inTheMiddle), std::end(inTheMiddle));
  for (const Damaged& d : all) {
    SCOPED_TRACE(d.name);
    std::vector<uint8_t> out(d.size), goodOut(RoundTrips()[4].data.size());
    expectBadFile([&] { DwgDecompress(d.packed, out); });
    // Beside a sound page, on either side.
    expectBadFile([&] { DwgDecompressTwo(d.packed, out, good, goodOut); });
    expectBadFile([&] { DwgDecompressTwo(good, goodOut, d.packed, out); });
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
