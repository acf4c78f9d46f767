/*
 * Checks the bit-level DWG writer and reader against each other, and the two checksum functions
 * against known values. A round trip writes values, notes the bit count, takes the bytes and reads
 * them back with the same calls in the same order, because the stream carries no type marks and
 * one wrong width shifts everything after it. Other tests pin the exact width of short codes, the
 * errors for reads beyond the data, and patching a value already written.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/cadkit/dwg_bits.h"
#include "platform/cadkit/error.h"

namespace cadkit {
namespace {

// The span only views the string. A temporary made from a literal lasts until the end of the full
// expression, so pass the result straight to a call and don't store it.
std::span<const uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

TEST(DwgBits, EveryValueKindRoundTripsAcrossByteBoundaries) {
  DwgBitWriter w;
  w.B(true);  // puts everything after it off the byte grid
  const uint16_t shorts[] = {0, 1, 255, 256, 257, 65535};
  const uint32_t longs[] = {0, 1, 255, 256, 0xFFFFFFFF};
  const double doubles[] = {0.0, 1.0, -1.0, 12.5, 1e300, -0.0};
  // The values sit on both sides of the points where another byte is needed: the last byte of a
  // signed modular char gives one bit to the sign, leaving 6 for the value, so 63 fits in one byte
  // and 64 does not.
  const int64_t modular[] = {0, 1, 63, 64, 127, 128, -1, -64, -65, 1 << 20, -(int64_t{1} << 40)};
  for (uint16_t v : shorts) w.BS(v);
  for (uint32_t v : longs) w.BL(v);
  for (double v : doubles) w.BD(v);
  for (int64_t v : modular) w.MC(v);
  w.BLL(0x123456789A), w.BLL(0);
  w.ThreeB(0), w.ThreeB(2), w.ThreeB(3);
  w.RC(0xAB), w.RS(0xBEEF), w.RL(0xDEADBEEF), w.RD(3.25);
  // Both values are too big for one unit, 7 bits for the char and 15 for the short, so each needs
  // a continuation.
  w.UMC(300), w.MS(40000);
  w.H({5, 0}), w.H({3, 0x1234});
  w.TV("Velmor Layer 1");
  w.CMC(256);
  w.BE({0, 0, 1}), w.BE({0, 1, 0});
  w.BT(0), w.BT(2.5);
  w.BB(2);
  // The bytes are whole but the stream may end inside one, so the reader needs the exact bit count
  // for the check that nothing is left over.
  const uint64_t total = w.bitCount();
  const std::vector<uint8_t> bytes = w.take();

  DwgBitReader r(bytes, total);
  EXPECT_TRUE(r.B());
  for (uint16_t v : shorts) EXPECT_EQ(r.BS(), v);
  for (uint32_t v : longs) EXPECT_EQ(r.BL(), v);
  for (double v : doubles) {
    const double got = r.BD();
    EXPECT_EQ(got, v);
    // -0.0 compares equal to 0.0, so only the sign bit shows whether it was wrongly stored as the
    // short code for zero.
    EXPECT_EQ(std::signbit(got), std::signbit(v));
  }
  for (int64_t v : modular) EXPECT_EQ(r.MC(), v);
  EXPECT_EQ(r.BLL(), 0x123456789Au);
  EXPECT_EQ(r.BLL(), 0u);
  EXPECT_EQ(r.ThreeB(), 0u);
  EXPECT_EQ(r.ThreeB(), 2u);
  EXPECT_EQ(r.ThreeB(), 3u);
  EXPECT_EQ(r.RC(), 0xAB);
  EXPECT_EQ(r.RS(), 0xBEEF);
  EXPECT_EQ(r.RL(), 0xDEADBEEFu);
  EXPECT_EQ(r.RD(), 3.25);
  EXPECT_EQ(r.UMC(), 300u);
  EXPECT_EQ(r.MS(), 40000u);
  EXPECT_EQ(r.H(), (DwgHandleRef{5, 0}));
  EXPECT_EQ(r.H(), (DwgHandleRef{3, 0x1234}));
  EXPECT_EQ(r.TV(), "Velmor Layer 1");
  EXPECT_EQ(r.CMC(), 256);
  EXPECT_EQ(r.BE(), (DwgPoint3{0, 0, 1}));
  EXPECT_EQ(r.BE(), (DwgPoint3{0, 1, 0}));
  EXPECT_EQ(r.BT(), 0.0);
  EXPECT_EQ(r.BT(), 2.5);
  EXPECT_EQ(r.BB(), 2u);
  EXPECT_EQ(r.bitsLeft(), 0u);
}

TEST(DwgBits, ShortCodesTakeTheDocumentedNumberOfBits) {
  struct Case {
    const char* name;
    void (*write)(DwgBitWriter&);
    uint64_t bits;
  };
  // Most widths are a 2-bit code plus the data it announces: 2 + 64 for a full double, 2 + 8 for a
  // short that fits a byte. A null handle is two 4-bit fields with no bytes after them.
  const Case cases[] = {
      {"BD 1.0", [](DwgBitWriter& w) { w.BD(1.0); }, 2},
      {"BD other", [](DwgBitWriter& w) { w.BD(2.0); }, 66},
      {"BS 256", [](DwgBitWriter& w) { w.BS(256); }, 2},
      {"BS byte", [](DwgBitWriter& w) { w.BS(200); }, 10},
      {"BL zero", [](DwgBitWriter& w) { w.BL(0); }, 2},
      {"DD default", [](DwgBitWriter& w) { w.DD(7.0, 7.0); }, 2},
      {"H null", [](DwgBitWriter& w) { w.H({5, 0}); }, 8},
      {"MC 64 needs a second byte", [](DwgBitWriter& w) { w.MC(64); }, 16},
      {"BE z axis", [](DwgBitWriter& w) { w.BE({0, 0, 1}); }, 1},
  };
  for (const Case& c : cases) {
    DwgBitWriter w;
    c.write(w);
    EXPECT_EQ(w.bitCount(), c.bits) << c.name;
  }
}

TEST(DwgBits, DefaultRelativeDoublesKeepEveryValue) {
  const double defaults[] = {0.0, 1.0, 100.0, -3.5};
  // Against 100.0, the value 100.0000001 shares the upper four bytes and 100.5 only the upper two,
  // so the partly stored forms are covered as well as the equal and the full one.
  const double values[] = {0.0, 1.0, 100.0000001, 100.5, -3.5, 1e-9, std::numeric_limits<double>::max()};
  for (double d : defaults) {
    for (double v : values) {
      DwgBitWriter w;
      w.DD(v, d);
      const uint64_t n = w.bitCount();
      const auto bytes = w.take();
      DwgBitReader r(bytes, n);
      // The reader must be given the same default as the writer, since the stream holds only what
      // differs from it.
      EXPECT_EQ(r.DD(d), v) << v << " against " << d;
    }
  }
}

TEST(DwgBits, ReadsPastTheEndThrowInsteadOfReading) {
  // With every bit set, each length or continuation field reads as its largest: the handle claims
  // 15 bytes and the modular char says another byte follows.
  const uint8_t one[] = {0xFF};
  const struct {
    const char* name;
    void (*read)(DwgBitReader&);
  } cases[] = {
      {"raw long", [](DwgBitReader& r) { r.RL(); }},
      {"bit double", [](DwgBitReader& r) { r.BD(); }},
      {"text longer than the data", [](DwgBitReader& r) { r.TV(); }},
      {"handle of 15 bytes", [](DwgBitReader& r) { r.H(); }},
      {"endless modular char", [](DwgBitReader& r) { r.MC(); }},
      {"seek past the end", [](DwgBitReader& r) { r.seek(9); }},
  };
  for (const auto& c : cases) {
    DwgBitReader r(one);
    EXPECT_THROW(c.read(r), Error) << c.name;
  }
  // A bit limit inside the buffer is a limit too.
  const uint8_t two[] = {0x00, 0x00};
  // Ten of the sixteen bits are allowed: the first byte leaves 2, so the second must throw
  // although the buffer still has data.
  DwgBitReader limited(two, 10);
  limited.RC();
  EXPECT_THROW(limited.RC(), Error);
}

TEST(DwgBits, PatchedRawLongLandsWhereItWasWritten) {
  DwgBitWriter w;
  // Two bits in front put the long off the byte grid, and the bit written after it shows that
  // patching leaves its neighbours alone.
  w.BB(1);
  const uint64_t at = w.bitCount();
  w.RL(0);
  w.B(true);
  w.patchRL(at, 0x12345678);
  const uint64_t n = w.bitCount();
  const auto bytes = w.take();
  DwgBitReader r(bytes, n);
  EXPECT_EQ(r.BB(), 1u);
  EXPECT_EQ(r.RL(), 0x12345678u);
  EXPECT_TRUE(r.B());
}

TEST(DwgBits, ChecksumsMatchTheirReferenceValues) {
  // The usual check values of CRC-16/ARC and CRC-32 for "123456789".
  EXPECT_EQ(DwgCrc16(Bytes("123456789"), 0), 0xBB3D);
  EXPECT_EQ(DwgCrc32(Bytes("123456789")), 0xCBF43926u);
  // Continuing from a seed is the same as one pass.
  const uint16_t first = DwgCrc16(Bytes("1234"), 0xC0C1);
  EXPECT_EQ(DwgCrc16(Bytes("56789"), first), DwgCrc16(Bytes("123456789"), 0xC0C1));
  // The second argument is the finished CRC of the earlier part, passed on as returned.
  EXPECT_EQ(DwgCrc32(Bytes("56789"), DwgCrc32(Bytes("1234"))), 0xCBF43926u);
  // Any length, whole steps of several bytes and the bytes after them, gives
  // the CRC taken a bit at a time.
  std::vector<uint8_t> bytes;
  // The check comes before the push, so each round tests exactly `length` bytes, starting with
  // none, where the seed itself must come back.
  for (int length = 0; length <= 40; ++length) {
    uint16_t bitwise = 0xC0C1;
    // A copy, because the inner loop shifts the byte away bit by bit, lowest first.
    for (uint8_t b : bytes)
      for (int k = 0; k < 8; ++k, b >>= 1)
        bitwise = ((bitwise ^ b) & 1) ? static_cast<uint16_t>((bitwise >> 1) ^ 0xA001) : static_cast<uint16_t>(bitwise >> 1);
    EXPECT_EQ(DwgCrc16(bytes, 0xC0C1), bitwise) << length << " bytes";
    bytes.push_back(static_cast<uint8_t>(length * 37 + 11));
  }
}

}  // namespace
}  // namespace cadkit
