/*
 * Writes a drawing and its entity source as one AC1009 file in memory, and reads such a file back
 * into a drawing and a sink. The writer gathers linetype, layer and block names first, since
 * records refer to them by index, then appends entities, blocks and tables behind a blank header
 * that it fills in last, when the addresses are known. The reader checks the header, section
 * frames and tables, then walks the block section and after it the entities. EntityWriter and
 * EntityReader must agree field by field, as must the two sides of each table record.
 */
#include "platform/cadkit/dwg_r12.h"

#include "platform/cadkit/error.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace cadkit {

namespace {

// Entity kinds of the records; the high bit marks an erased entity.
enum class R12Kind : uint8_t {
  // These numbers are the kind bytes in the file, so they cannot be renumbered. A byte with no
  // name here ends in the default case of EntityReader::body and is counted as skipped.
  Line = 1, Point = 2, Circle = 3, Text = 7, Arc = 8, Trace = 9, Solid = 11, Block = 12, EndBlock = 13,
  Insert = 14, Seqend = 17, Polyline = 19, Vertex = 20, Face = 22, Dimension = 23,
};
// Must be tested before the byte is taken as an R12Kind: an erased line carries 0x81, which is no
// kind of its own.
constexpr uint8_t kErased = 0x80;

// Which optional fields an entity record holds: colour, linetype, elevation
// and thickness after the layer index, the extrusion after the kind's own data.
enum : uint8_t {
  // An absent field takes no bytes, so a wrong bit shifts whatever follows it in the record. The
  // handle comes before the kind's own data although its bit is the highest. EntityWriter sets the
  // colour, linetype and extrusion bits; the reader also steps over elevation, thickness and
  // handle.
  kHasColor = 0x01, kHasLinetype = 0x02, kHasElevation = 0x04, kHasThickness = 0x08, kHasExtrusion = 0x10,
  kHasHandle = 0x20,
};
// The linetype index of "by block"; an entity without one is by layer.
constexpr uint16_t kLinetypeByBlock = 0x7FFF;
// The block index of an insert or dimension that names no block.
constexpr uint16_t kNoBlock = 0xFFFF;
// Table indexes stay below both marks.
constexpr size_t kMostTableEntries = 0x7FFF;

// The first two share the polyline's flag word, so a closed 3D polyline stores 1 | 8 = 9. The
// third goes into the flag word of a vertex.
enum : uint16_t { kPolylineClosed = 1, kPolyline3d = 8, kVertex3d = 0x20 };

constexpr size_t kNameSize = 32;  // up to 31 bytes and a zero
constexpr size_t kDescriptionSize = 48;
constexpr size_t kFontNameSize = 64;
constexpr size_t kMostDashes = 12;
// Start value of the header, section, table record and entity record CRCs. Writer and reader must
// use the same one, or good files fail their checks.
constexpr uint16_t kCrcSeed = 0xC0C1;
// Kind, flags, length, layer index, CRC.
constexpr size_t kSmallestRecord = 8;
// Texts are cut to this so their record's 16-bit length always holds.
constexpr size_t kLongestText = 0xFF00;

// The file header: section addresses, table locators, header variables, and
// its sentinel and CRC at the end.
constexpr size_t kSectionsAt = 0x14;  // entities start and end, blocks start and size, extras start and size
// A locator takes 10 bytes: record size, count, two zero bytes and a 32-bit address. The first
// five stand back to back, so 0x2C + 10 = 0x36, and the variables begin at 0x54 + 10 = 0x5E.
constexpr size_t kBlockTableAt = 0x2C, kLayerTableAt = 0x36, kStyleTableAt = 0x40, kLinetypeTableAt = 0x4A,
                 kViewTableAt = 0x54, kVariablesAt = 0x5E, kUcsTableAt = 0x3EF, kVportTableAt = 0x500,
                 kAppidTableAt = 0x512, kDimstyleTableAt = 0x522, kVxTableAt = 0x69F;
// The 16 sentinel bytes end where the CRC begins, 0x6BD + 0x10 = 0x6CD, and two CRC bytes bring
// the header to 0x6CF. The first entity record is written right there.
constexpr size_t kHeaderSentinelAt = 0x6BD, kHeaderCrcAt = 0x6CD, kHeaderSize = 0x6CF;

// Record sizes: flags, name, the fields, CRC.
constexpr size_t kLayerRecordSize = 1 + kNameSize + 2 + 2 + 2;
// 1 + 32 + 48 + 1 + 1 + 8 + 96 + 2 = 189 bytes. The dash slots are fixed in number, so a short
// pattern is padded with zeros instead of shortening the record.
constexpr size_t kLinetypeRecordSize = 1 + kNameSize + kDescriptionSize + 1 + 1 + 8 + 8 * kMostDashes + 2;
// 1 + 32 + 24 + 1 + 8 + 128 + 2 = 196 bytes, the 128 being two font names of 64.
constexpr size_t kStyleRecordSize = 1 + kNameSize + 8 + 8 + 8 + 1 + 8 + 2 * kFontNameSize + 2;
// 41 bytes. The four-byte field is the offset of the block's BLOCK record from the start of the
// block section, not from the start of the file.
constexpr size_t kBlockRecordSize = 1 + kNameSize + 2 + 4 + 2;

using Sentinel = std::array<uint8_t, 16>;
constexpr Sentinel kHeaderEnd = {0x5C, 0x06, 0xF9, 0x27, 0xF4, 0x55, 0x79, 0x6D,
                                 0x8C, 0x2D, 0x10, 0x68, 0x64, 0x27, 0xFC, 0x52};
constexpr Sentinel kTableStart = {0x32, 0xAC, 0xED, 0x07, 0x44, 0xB5, 0x46, 0x47,
                                  0xEA, 0x6E, 0xDB, 0x08, 0x57, 0xE8, 0xEA, 0x99};
constexpr Sentinel kTableEnd = {0x9B, 0x89, 0x6E, 0xD3, 0xBE, 0xAD, 0xAD, 0x11,
                                0xE3, 0x88, 0xA1, 0x61, 0x47, 0x42, 0xAE, 0xA0};
constexpr Sentinel kEntitiesEnd = {0x21, 0x05, 0x7D, 0xE6, 0xD9, 0x98, 0x64, 0x60,
                                   0x8C, 0x34, 0xBC, 0x8B, 0x48, 0xCB, 0x0C, 0xD7};
constexpr Sentinel kBlocksEnd = {0x96, 0xA5, 0xEC, 0x47, 0x4E, 0x5C, 0xCE, 0xA6,
                                 0xCF, 0x73, 0x74, 0x87, 0xA3, 0x8A, 0x21, 0x42};
// A section's frame after its records: end sentinel and CRC.
constexpr size_t kSectionFrame = 16 + 2;

// Folds ASCII letters alone, whatever the locale. Names that differ in the case of other letters
// therefore stay different table entries.
std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// Compares exactly: a normal that is off by the smallest amount is still written out, so no tilt
// is rounded away.
bool IsUnitZ(const DwgPoint3& p) { return p.x == 0 && p.y == 0 && p.z == 1; }

// Appends values in little-endian order whatever the host's own order. The vector is public
// because callers take its size as the current file position and later patch bytes already
// written.
class ByteWriter {
public:
  std::vector<uint8_t> out;
  void rc(uint8_t v) { out.push_back(v); }
  void rs(uint16_t v) { out.insert(out.end(), {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}); }
  void rl(uint32_t v) {
    out.insert(out.end(), {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                           static_cast<uint8_t>(v >> 24)});
  }
  // Takes the bits of the double as an integer and emits the lowest byte first, so all eight bytes
  // come back unchanged, those of infinities and NaNs too.
  void rd(double v) {
    const uint64_t b = std::bit_cast<uint64_t>(v);
    uint8_t bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(b >> (8 * i));
    out.insert(out.end(), bytes, bytes + 8);
  }
  void p3(const DwgPoint3& p) { rd(p.x), rd(p.y), rd(p.z); }
  // `s`, cut to leave a zero, then zeros up to `size` bytes.
  void fixed(std::string_view s, size_t size) {
    s = s.substr(0, size - 1);
    out.insert(out.end(), s.begin(), s.end());
    out.resize(out.size() + size - s.size());
  }
  void text(std::string_view s) {
    // The longest text record is 65280 bytes of text plus 113 others, with colour, linetype and
    // extrusion present. That makes 65393, still below the 65535 a 16-bit length can hold.
    s = s.substr(0, kLongestText);
    rs(static_cast<uint16_t>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
  }
  void bytes(std::span<const uint8_t> b) { out.insert(out.end(), b.begin(), b.end()); }
  // The CRC of everything from `from` on.
  void crc(size_t from) { rs(DwgCrc16({out.data() + from, out.size() - from}, kCrcSeed)); }
  // Overwrites bytes that must already exist; nothing is appended and the index is not checked.
  void putRS(size_t at, uint16_t v) { out[at] = static_cast<uint8_t>(v), out[at + 1] = static_cast<uint8_t>(v >> 8); }
  void putRL(size_t at, uint32_t v) { putRS(at, static_cast<uint16_t>(v)), putRS(at + 2, static_cast<uint16_t>(v >> 16)); }
};

// Reads within [position, end) of the file; a read past the end raises the kit's error.
class Cursor {
public:
  // Reads are checked against `to` and not against the file itself, so the caller must ensure from
  // <= to <= file.size().
  Cursor(std::span<const uint8_t> file, size_t from, size_t to) : file_(file), pos_(from), end_(to) {}
  uint8_t rc() {
    need(1);
    return file_[pos_++];
  }
  uint16_t rs() {
    need(2);
    const uint16_t v = static_cast<uint16_t>(file_[pos_] | file_[pos_ + 1] << 8);
    pos_ += 2;
    return v;
  }
  uint32_t rl() {
    // The low half is read in a statement of its own because the order of two rs() calls within
    // one expression is not fixed, and the halves could change places.
    const uint32_t low = rs();
    return low | uint32_t{rs()} << 16;
  }
  double rd() {
    need(8);
    uint64_t b = 0;
    for (int i = 7; i >= 0; --i) b = b << 8 | file_[pos_ + static_cast<size_t>(i)];
    pos_ += 8;
    return std::bit_cast<double>(b);
  }
  DwgPoint3 p3() {
    DwgPoint3 p;
    // The comma operator runs these left to right, so x, y and z are taken in file order.
    p.x = rd(), p.y = rd(), p.z = rd();
    return p;
  }
  // A zero-ended string in a field of `size` bytes.
  std::string fixed(size_t size) {
    need(size);
    const char* p = reinterpret_cast<const char*>(file_.data() + pos_);
    pos_ += size;
    // A field filled to its last byte has no zero to stop at; strnlen then returns the full size
    // and the string stays within the field.
    return std::string(p, strnlen(p, size));
  }
  std::string text() {
    const size_t n = rs();
    need(n);
    std::string s(reinterpret_cast<const char*>(file_.data() + pos_), n);
    pos_ += n;
    return s;
  }
  void skip(size_t n) {
    need(n);
    pos_ += n;
  }

private:
  void need(size_t n) const {
    // pos_ never passes end_, so the subtraction cannot wrap. Testing pos_ + n > end_ instead
    // could overflow for a large n.
    if (n > end_ - pos_) DwgFail("DWG record ends early");
  }
  std::span<const uint8_t> file_;
  size_t pos_, end_;
};

// The header variables, one list walked by the writer and the reader. Only
// the units and the linetype scale are kept; the rest hold usual values.
struct Variables {
  uint16_t lunits = 2;
  double ltscale = 1;
};

// `f` is a VariableWriter or a VariableReader; both take references, so one list of calls gives
// both directions the same layout. When reading, the locals are overwritten and dropped. The list
// comes to 236 bytes, well within the space from 0x5E to 0x3EF; adding, removing or moving a call
// changes the file layout for every variable after it.
template <class Fields>
void VariableFields(Fields& f, Variables& kept) {
  // The minimum starts above the maximum, an inverted box that stands for extents not yet known.
  DwgPoint3 insbase, extmin{1e20, 1e20, 1e20}, extmax{-1e20, -1e20, -1e20};
  double limmin[2] = {0, 0}, limmax[2] = {12, 9}, viewctr[2] = {6, 4.5}, viewsize = 9;
  uint16_t snapmode = 0, snapstyle = 0, snapisopair = 0, gridmode = 0, orthomode = 0, regenmode = 1, fillmode = 1,
           qtextmode = 0, dragmode = 2, clayer = 0, luprec = 4, aunits = 0, auprec = 0;
  double snapunit[2] = {1, 1}, snapbase[2] = {0, 0}, snapang = 0, gridunit[2] = {0, 0};
  double textsize = 0.2, tracewid = 0.05;
  f.p3(insbase), f.p3(extmin), f.p3(extmax);
  f.rd(limmin[0]), f.rd(limmin[1]), f.rd(limmax[0]), f.rd(limmax[1]);
  f.rd(viewctr[0]), f.rd(viewctr[1]), f.rd(viewsize);
  f.rs(snapmode), f.rd(snapunit[0]), f.rd(snapunit[1]), f.rd(snapbase[0]), f.rd(snapbase[1]), f.rd(snapang);
  f.rs(snapstyle), f.rs(snapisopair), f.rs(gridmode), f.rd(gridunit[0]), f.rd(gridunit[1]);
  f.rs(orthomode), f.rs(regenmode), f.rs(fillmode), f.rs(qtextmode), f.rs(dragmode);
  f.rd(kept.ltscale), f.rd(textsize), f.rd(tracewid), f.rs(clayer);
  f.rs(kept.lunits), f.rs(luprec), f.rs(aunits), f.rs(auprec);
}

struct VariableWriter {
  ByteWriter& w;
  void rd(double& v) { w.rd(v); }
  void rs(uint16_t& v) { w.rs(v); }
  void p3(DwgPoint3& p) { w.p3(p); }
};

struct VariableReader {
  Cursor& c;
  void rd(double& v) { v = c.rd(); }
  void rs(uint16_t& v) { v = c.rs(); }
  void p3(DwgPoint3& p) { p = c.p3(); }
};

// `address` points at the first record, just past the 16-byte start sentinel, and `size` includes
// each record's CRC.
struct Locator {
  uint16_t size = 0, count = 0;
  uint32_t address = 0;
};

// ---------------------------------------------------------------- writing

// The names of one table as the file holds them, each with its index. Names
// are matched without regard to case. A name longer than the field is cut,
// with "~2", "~3"… where a cut name would meet another.
class TableNames {
public:
  // The index of `name` and whether it was new.
  std::pair<uint16_t, bool> add(const std::string& name) {
    // The new index is the count of names so far, so indexes run from 0 without gaps in the order
    // of first use. Callers keep parallel lists and push to them just when `added` is true.
    auto [it, added] = byName_.try_emplace(Upper(name), static_cast<uint16_t>(names_.size()));
    if (!added) return {it->second, false};
    // With 0x7FFF names stored the next one throws, so the highest index is 0x7FFE and cannot be
    // mistaken for the "by block" linetype or the "no block" mark.
    if (names_.size() >= kMostTableEntries) throw Error(ErrorCode::InvalidArgument, "too many table entries for a DWG R12 file");
    std::string fileName = name.substr(0, kNameSize - 1);
    // Take two 40-byte names alike in their first 31 bytes: the first keeps 31 bytes, the second
    // becomes its first 29 bytes and "~2". A longer suffix such as "~10" leaves 28, so the result
    // still fits the field with its zero. The test ignores case, as lookups do.
    for (int k = 2; !used_.insert(Upper(fileName)).second; ++k) {
      const std::string suffix = "~" + std::to_string(k);
      fileName = name.substr(0, kNameSize - 1 - suffix.size()) + suffix;
    }
    names_.push_back(fileName);
    return {it->second, true};
  }
  // Looks up the full name as the drawing spells it, not the cut one, so entities find their entry
  // even where the file holds a name with "~2".
  std::optional<uint16_t> find(const std::string& name) const {
    auto it = byName_.find(Upper(name));
    return it == byName_.end() ? std::nullopt : std::optional<uint16_t>(it->second);
  }
  const std::string& fileName(size_t index) const { return names_[index]; }
  size_t size() const { return names_.size(); }

private:
  std::unordered_map<std::string, uint16_t> byName_;
  std::unordered_set<std::string> used_;
  std::vector<std::string> names_;
};

// Turns entities into records at the end of the writer's buffer. It holds references to the name
// tables, which must outlive it and be complete before the first write, because a name missing at
// that moment is replaced by a fallback index.
class EntityWriter {
public:
  EntityWriter(ByteWriter& w, const TableNames& layers, const TableNames& linetypes, const TableNames& blocks)
      : w_(w), layers_(layers), linetypes_(linetypes), blocks_(blocks) {}

  // False for kinds R12 has no entity for.
  bool write(const DwgEntity& e) {
    switch (e.kind) {
      case DwgKind::Line: {
        const size_t at = begin(R12Kind::Line, e, true);
        w_.p3(e.a), w_.p3(e.b);
        return end(at, e, true);
      }
      case DwgKind::Point: {
        const size_t at = begin(R12Kind::Point, e, true);
        w_.p3(e.a);
        return end(at, e, true);
      }
      case DwgKind::Circle:
      case DwgKind::Arc: {
        const bool arc = e.kind == DwgKind::Arc;
        const size_t at = begin(arc ? R12Kind::Arc : R12Kind::Circle, e, true);
        w_.p3(e.a), w_.rd(e.radius);
        if (arc) w_.rd(e.startAngle), w_.rd(e.endAngle);
        return end(at, e, true);
      }
      case DwgKind::Text: {
        const size_t at = begin(R12Kind::Text, e, true);
        w_.p3(e.a), w_.rd(e.height), w_.rd(e.rotation), w_.rd(e.widthFactor);
        // Signed modes go out as their 16-bit pattern, and the reader casts back to int16_t, so
        // negative values survive.
        w_.rs(static_cast<uint16_t>(e.horizontalMode)), w_.rs(static_cast<uint16_t>(e.verticalMode));
        w_.p3(e.b), w_.text(e.text);
        return end(at, e, true);
      }
      case DwgKind::Solid:
      case DwgKind::Trace:
      case DwgKind::Face: {
        const bool face = e.kind == DwgKind::Face;
        // A face has four free corners and gets no extrusion here, hence `!face` in both begin and
        // end. Its edge flags follow the corners.
        const size_t at = begin(face ? R12Kind::Face : e.kind == DwgKind::Trace ? R12Kind::Trace : R12Kind::Solid, e, !face);
        w_.p3(e.a), w_.p3(e.b), w_.p3(e.c), w_.p3(e.d);
        if (face) w_.rs(static_cast<uint16_t>(e.invisibleEdges));
        return end(at, e, !face);
      }
      case DwgKind::Insert: {
        const size_t at = begin(R12Kind::Insert, e, true);
        w_.rs(blockIndex(e.block)), w_.p3(e.a), w_.p3(e.b), w_.rd(e.rotation);
        return end(at, e, true);
      }
      case DwgKind::Dimension: {
        const size_t at = begin(R12Kind::Dimension, e, true);
        w_.rs(blockIndex(e.block)), w_.rc(static_cast<uint8_t>(e.dimensionType)), w_.p3(e.a), w_.p3(e.b);
        return end(at, e, true);
      }
      case DwgKind::LwPolyline:
      case DwgKind::Polyline2d: {
        // A lightweight polyline's constant width is its vertices' width.
        const bool constant = e.kind == DwgKind::LwPolyline && e.constantWidth != 0;
        // One polyline becomes a chain of records: POLYLINE, a VERTEX for each point, then SEQEND.
        // Both 2D kinds are stored alike, so a lightweight polyline is read back as Polyline2d.
        size_t at = begin(R12Kind::Polyline, e, true);
        w_.rs(e.closed ? kPolylineClosed : 0), w_.rd(e.elevation), w_.rd(e.constantWidth), w_.rd(e.constantWidth);
        end(at, e, true);
        for (const DwgVertex& v : e.vertices) {
          at = mark(R12Kind::Vertex, e.layer);
          // Each vertex repeats the polyline's elevation as its z; the reader takes the elevation
          // from the polyline record and drops this copy.
          w_.p3({v.x, v.y, e.elevation});
          w_.rd(constant ? e.constantWidth : v.startWidth), w_.rd(constant ? e.constantWidth : v.endWidth);
          w_.rd(v.bulge), w_.rs(0);
          finish(at);
        }
        finish(mark(R12Kind::Seqend, e.layer));
        return true;
      }
      case DwgKind::Polyline3d: {
        size_t at = begin(R12Kind::Polyline, e, false);
        // Elevation and both widths are written as zeros, since a 3D polyline has its heights in
        // the points themselves.
        w_.rs(static_cast<uint16_t>(kPolyline3d | (e.closed ? kPolylineClosed : 0))), w_.rd(0), w_.rd(0), w_.rd(0);
        end(at, e, false);
        for (const DwgPoint3& p : e.points) {
          at = mark(R12Kind::Vertex, e.layer);
          w_.p3(p), w_.rd(0), w_.rd(0), w_.rd(0), w_.rs(kVertex3d);
          finish(at);
        }
        finish(mark(R12Kind::Seqend, e.layer));
        return true;
      }
      case DwgKind::Ellipse:
      case DwgKind::Spline:
      case DwgKind::MText:
      case DwgKind::Hatch: return false;
    }
    return false;
  }

  // A record with no more than its layer: block ends, vertices, sequence ends.
  size_t mark(R12Kind kind, const std::string& layer) {
    // Returns the record's offset, which the caller must pass to finish once any further fields
    // are written. The two zero bytes after the flags hold the place of the length until then.
    const size_t at = w_.out.size();
    w_.rc(static_cast<uint8_t>(kind)), w_.rc(0), w_.rs(0), w_.rs(layers_.find(layer).value_or(0));
    return at;
  }
  // Sets the record's length and appends its CRC.
  void finish(size_t at) {
    // The length counts the CRC that is yet to be appended, hence the + 2: a bare SEQEND has 6
    // bytes so far and stores 8. It must be set before the CRC is taken, because the CRC covers
    // it.
    w_.putRS(at + 2, static_cast<uint16_t>(w_.out.size() + 2 - at));
    w_.crc(at);
  }

private:
  // Writes the part before the kind's own fields. `canExtrude` must be the same here and in end:
  // the flag is set here but the extrusion is written there, and a mismatch would leave a flag
  // without its data or data without its flag.
  size_t begin(R12Kind kind, const DwgEntity& e, bool canExtrude) {
    const size_t at = w_.out.size();
    // A colour outside 0 to 255 does not fit the one-byte field; it is left out and the flag stays
    // clear.
    const bool color = e.color >= 0 && e.color <= 255;
    std::optional<uint16_t> linetype;
    if (!e.linetype.empty()) {
      const std::string name = Upper(e.linetype);
      if (name == "BYBLOCK") linetype = kLinetypeByBlock;
      else if (name != "BYLAYER") linetype = linetypes_.find(e.linetype).value_or(0);  // unknown: continuous
    }
    const uint8_t flags = static_cast<uint8_t>((color ? kHasColor : 0) | (linetype ? kHasLinetype : 0) |
                                               (canExtrude && !IsUnitZ(e.normal) ? kHasExtrusion : 0));
    w_.rc(static_cast<uint8_t>(kind)), w_.rc(flags), w_.rs(0), w_.rs(layers_.find(e.layer).value_or(0));
    if (color) w_.rc(static_cast<uint8_t>(e.color));
    if (linetype) w_.rs(*linetype);
    return at;
  }
  bool end(size_t at, const DwgEntity& e, bool canExtrude) {
    // Same condition as the flag in begin, and it must stay ahead of finish so that length and CRC
    // take in the extrusion.
    if (canExtrude && !IsUnitZ(e.normal)) w_.p3(e.normal);
    finish(at);
    return true;
  }
  // A name not in the block table gives the "no block" mark, which the reader turns into an empty
  // name.
  uint16_t blockIndex(const std::string& name) const { return blocks_.find(name).value_or(kNoBlock); }

  ByteWriter& w_;
  const TableNames &layers_, &linetypes_, &blocks_;
};

// Writes a table's records between its sentinels; `record(k)` writes the
// fields of record k after its flags and name.
template <class Record>
Locator WriteTable(ByteWriter& w, size_t recordSize, size_t count, Record&& record) {
  // The address is taken after this sentinel. An empty table still gets both sentinels, which
  // ReadTable looks for even when the count is 0.
  w.bytes(kTableStart);
  Locator at{static_cast<uint16_t>(recordSize), static_cast<uint16_t>(count), static_cast<uint32_t>(w.out.size())};
  for (size_t k = 0; k < count; ++k) {
    const size_t start = w.out.size();
    record(k);
    w.crc(start);
    // The locator promises one size for all records, and the reader finds record k at address + k
    // * size. A record of another length would shift those behind it, so it stops the write.
    if (w.out.size() - start != recordSize) throw Error(ErrorCode::InvalidArgument, "table record size");
  }
  w.bytes(kTableEnd);
  return at;
}

// The two bytes between count and address are written as zeros; ReadLocator steps over them.
void PutLocator(ByteWriter& w, size_t at, const Locator& locator) {
  w.putRS(at, locator.size), w.putRS(at + 2, locator.count), w.putRS(at + 4, 0), w.putRL(at + 6, locator.address);
}

// Appends the end sentinel and the CRC of the records since `from`.
void EndSection(ByteWriter& w, size_t from, const Sentinel& sentinel) {
  // Taken before the sentinel is appended, so that the CRC covers the records alone, which is the
  // range CheckedSection runs it over.
  const uint16_t crc = DwgCrc16({w.out.data() + from, w.out.size() - from}, kCrcSeed);
  w.bytes(sentinel);
  w.rs(crc);
}

// Addresses are stored in 32 bits and are cast before this check runs. The buffer only grows up to
// that point, so a final size that fits proves that the earlier positions fitted too.
void CheckFileSize(size_t size) {
  if (size > UINT32_MAX) throw Error(ErrorCode::InvalidArgument, "drawing too large for a DWG R12 file");
}

// ---------------------------------------------------------------- reading

void CheckSentinel(std::span<const uint8_t> file, size_t at, const Sentinel& sentinel, const char* what) {
  if (at > file.size() || file.size() - at < sentinel.size() ||
      std::memcmp(file.data() + at, sentinel.data(), sentinel.size()) != 0)
    DwgFail(std::string("DWG ") + what + " sentinel is damaged");
}

// Does no range check of its own; callers must have made sure that both bytes lie within the file.
uint16_t StoredRS(std::span<const uint8_t> file, size_t at) {
  return static_cast<uint16_t>(file[at] | file[at + 1] << 8);
}

// The records of a section of `size` bytes at `start`, after its frame was checked.
std::pair<size_t, size_t> CheckedSection(std::span<const uint8_t> file, uint32_t start, uint32_t size,
                                         const Sentinel& sentinel, const char* what) {
  // The order matters: once `start` is known to be within the file, file.size() - start cannot
  // wrap, and once `size` fits in that, neither can the next subtraction. The last test keeps 18
  // bytes for the sentinel and CRC.
  if (start < kHeaderSize || start > file.size() || size > file.size() - start ||
      file.size() - start - size < kSectionFrame)
    DwgFail(std::string("DWG ") + what + " section lies outside the file");
  CheckSentinel(file, start + size, sentinel, what);
  if (DwgCrc16(file.subspan(start, size), kCrcSeed) != StoredRS(file, start + size + 16))
    DwgFail(std::string("DWG ") + what + " section CRC is wrong");
  return {start, start + size};
}

Locator ReadLocator(std::span<const uint8_t> file, size_t at) {
  Cursor c(file, at, at + 10);
  Locator l;
  l.size = c.rs(), l.count = c.rs();
  c.rs();
  l.address = c.rl();
  return l;
}

// Hands each record of the table at `at` to `record`, after the table's
// sentinels and the record's CRC were checked.
template <class Record>
void ReadTable(std::span<const uint8_t> file, const Locator& at, size_t recordSize, const char* what, Record&& record) {
  // Larger records are accepted: the CRC is looked for at the end of the size the file states, and
  // fields beyond the known ones are left unread. Smaller ones would run out of bytes in the
  // middle of a field.
  if (at.size < recordSize) DwgFail(std::string("DWG ") + what + " table has records too small");
  const uint64_t length = uint64_t{at.size} * at.count;
  // The lower bound keeps at.address - 16 from reaching back into the header, and the + 16 leaves
  // room for the end sentinel.
  if (at.address < kHeaderSize + 16 || at.address > file.size() || length + 16 > file.size() - at.address)
    DwgFail(std::string("DWG ") + what + " table lies outside the file");
  CheckSentinel(file, at.address - 16, kTableStart, what);
  CheckSentinel(file, at.address + length, kTableEnd, what);
  for (size_t k = 0; k < at.count; ++k) {
    // The CRC fills the record's last two bytes. The cursor below ends in front of it, so no field
    // can be read out of it.
    const size_t from = at.address + k * at.size, crcAt = from + at.size - 2;
    if (DwgCrc16(file.subspan(from, at.size - 2), kCrcSeed) != StoredRS(file, crcAt))
      DwgFail(std::string("DWG ") + what + " record CRC is wrong");
    Cursor c(file, from, crcAt);
    record(c);
  }
}

// Reads entity records, joining each polyline with its vertices.
class EntityReader {
public:
  // Keeps references to the name lists, so these must outlive the reader and be filled from the
  // tables before a walk starts.
  EntityReader(std::span<const uint8_t> file, const std::vector<std::string>& layers,
               const std::vector<std::string>& linetypes, const std::vector<std::string>& blocks)
      : file_(file), layers_(layers), linetypes_(linetypes), blocks_(blocks) {}

  size_t skipped() const { return skipped_; }

  // Walks the records of [from, to): each entity goes to `emit`; BLOCK and
  // ENDBLK records go to `mark` with the record's offset and the block's base.
  template <class Emit, class Mark>
  void walk(size_t from, size_t to, Emit&& emit, Mark&& mark) {
    // The frame comes first, with length and CRC checked for erased records as well, then the
    // decoding. A polyline is held back in polyline_ until a record other than a vertex, or the
    // end of the range, shows that it is complete.
    for (size_t at = from; at < to;) {
      if (to - at < kSmallestRecord) DwgFail("DWG entity record ends early");
      const uint8_t kindByte = file_[at], flags = file_[at + 1];
      const size_t length = StoredRS(file_, at + 2);
      // The lower bound keeps length - 2 from wrapping and moves `at` on by at least 8 bytes each
      // time, so the loop must end.
      if (length < kSmallestRecord || length > to - at) DwgFail("DWG entity record has a wrong length");
      if (DwgCrc16(file_.subspan(at, length - 2), kCrcSeed) != StoredRS(file_, at + length - 2))
        DwgFail("DWG entity record CRC is wrong");
      Cursor c(file_, at + 4, at + length - 2);
      const size_t record = at;
      // Moved on here, before the fields are decoded, so the `continue` branches below cannot
      // stall the loop and fields nobody reads are passed over.
      at += length;
      // Comes before the flush, so an erased record between two vertices does not split the
      // polyline.
      if (kindByte & kErased) continue;
      const auto kind = static_cast<R12Kind>(kindByte);
      // Must run before a block's end is passed to `mark`: a polyline that is last in its block
      // would otherwise arrive when no block is open.
      if (kind != R12Kind::Vertex) flush(emit);
      DwgEntity e;
      common(c, flags, e);
      if (kind == R12Kind::Block || kind == R12Kind::EndBlock) {
        const DwgPoint3 base = kind == R12Kind::Block ? c.p3() : DwgPoint3{};
        mark(kind == R12Kind::Block, record, base);
        continue;
      }
      if (kind == R12Kind::Vertex) {
        vertex(c);
        continue;
      }
      if (kind == R12Kind::Seqend) continue;
      if (!body(c, kind, e)) {
        // The length in the record has already carried `at` past it, so an unknown kind costs one
        // entity and the walk goes on.
        ++skipped_;
        continue;
      }
      if (flags & kHasExtrusion) e.normal = c.p3();
      if (kind == R12Kind::Polyline) polyline_ = std::move(e);
      else emit(std::move(e));
    }
    // Emits a polyline that ends with the range, and leaves nothing pending for the next walk of
    // the same reader.
    flush(emit);
  }

private:
  // Reads the optional fields in file order. Elevation, thickness and handle are not kept but must
  // still be consumed, or the kind's own fields would be read from the wrong place. The handle is
  // a length byte and that many bytes.
  void common(Cursor& c, uint8_t flags, DwgEntity& e) {
    const uint16_t layer = c.rs();
    if (layer >= layers_.size()) DwgFail("DWG entity names a layer the file does not have");
    e.layer = layers_[layer];
    if (flags & kHasColor) e.color = c.rc();
    if (flags & kHasLinetype) {
      const uint16_t linetype = c.rs();
      if (linetype == kLinetypeByBlock) e.linetype = "ByBlock";
      else if (linetype < linetypes_.size()) e.linetype = linetypes_[linetype];
      else DwgFail("DWG entity names a linetype the file does not have");
    }
    if (flags & kHasElevation) c.rd();
    if (flags & kHasThickness) c.rd();
    if (flags & kHasHandle) c.skip(c.rc());
  }

  // The kind's own fields; false for kinds the kit does not keep.
  bool body(Cursor& c, R12Kind kind, DwgEntity& e) {
    // Each case must take its fields in the order EntityWriter::write puts them. The commas fix
    // the order of the reads.
    switch (kind) {
      case R12Kind::Line: e.kind = DwgKind::Line, e.a = c.p3(), e.b = c.p3(); return true;
      case R12Kind::Point: e.kind = DwgKind::Point, e.a = c.p3(); return true;
      case R12Kind::Circle: e.kind = DwgKind::Circle, e.a = c.p3(), e.radius = c.rd(); return true;
      case R12Kind::Arc:
        e.kind = DwgKind::Arc, e.a = c.p3(), e.radius = c.rd();
        e.startAngle = c.rd(), e.endAngle = c.rd();
        return true;
      case R12Kind::Text:
        e.kind = DwgKind::Text, e.a = c.p3(), e.height = c.rd(), e.rotation = c.rd(), e.widthFactor = c.rd();
        e.horizontalMode = static_cast<int16_t>(c.rs()), e.verticalMode = static_cast<int16_t>(c.rs());
        e.b = c.p3(), e.text = c.text();
        return true;
      case R12Kind::Solid:
      case R12Kind::Trace:
      case R12Kind::Face:
        e.kind = kind == R12Kind::Face ? DwgKind::Face : kind == R12Kind::Trace ? DwgKind::Trace : DwgKind::Solid;
        e.a = c.p3(), e.b = c.p3(), e.c = c.p3(), e.d = c.p3();
        if (kind == R12Kind::Face) e.invisibleEdges = static_cast<int16_t>(c.rs());
        return true;
      case R12Kind::Insert:
        e.kind = DwgKind::Insert, e.block = block(c.rs()), e.a = c.p3(), e.b = c.p3(), e.rotation = c.rd();
        return true;
      case R12Kind::Dimension:
        e.kind = DwgKind::Dimension, e.block = block(c.rs()), e.dimensionType = c.rc();
        e.a = c.p3(), e.b = c.p3();
        return true;
      case R12Kind::Polyline: {
        const uint16_t flags = c.rs();
        e.kind = flags & kPolyline3d ? DwgKind::Polyline3d : DwgKind::Polyline2d;
        e.closed = flags & kPolylineClosed;
        e.elevation = c.rd(), e.constantWidth = c.rd();
        c.rd();  // the end width: the kit keeps one default width
        // The points carry their own heights, so whatever these fields held is cleared.
        if (e.kind == DwgKind::Polyline3d) e.elevation = e.constantWidth = 0;
        return true;
      }
      default: return false;
    }
  }

  void vertex(Cursor& c) {
    // The file order is point, start width, end width, bulge, while DwgVertex is filled below with
    // the bulge ahead of the widths.
    const DwgPoint3 p = c.p3();
    const double startWidth = c.rd(), endWidth = c.rd(), bulge = c.rd();
    c.rs();
    if (!polyline_) {
      ++skipped_;  // a vertex of no polyline
    } else if (polyline_->kind == DwgKind::Polyline3d) {
      polyline_->points.push_back(p);
    } else {
      polyline_->vertices.push_back({p.x, p.y, bulge, startWidth, endWidth});
    }
  }

  template <class Emit>
  void flush(Emit& emit) {
    // Moving out of the optional does not empty it. Without the reset the next flush would emit
    // the moved-from polyline again.
    if (polyline_) emit(std::move(*polyline_));
    polyline_.reset();
  }

  std::string block(uint16_t index) const {
    if (index == kNoBlock) return {};
    if (index >= blocks_.size()) DwgFail("DWG entity names a block the file does not have");
    return blocks_[index];
  }

  std::span<const uint8_t> file_;
  const std::vector<std::string> &layers_, &linetypes_, &blocks_;
  std::optional<DwgEntity> polyline_;
  size_t skipped_ = 0;
};

}  // namespace

std::vector<uint8_t> WriteDwgR12File(const DwgDrawing& drawing, DwgEntitySource& source) {
  TableNames linetypes, layers, blocks;
  // Takes index 0, the fallback for unknown linetypes. It has no entry in ownLinetypes, so table
  // index k there is ownLinetypes[k - 1].
  linetypes.add("Continuous");
  std::vector<const DwgLinetype*> ownLinetypes;
  for (const DwgLinetype& lt : drawing.linetypes) {
    // "ByLayer" and "ByBlock" are expressed by an absent field and by a reserved index, so they
    // get no table record.
    const std::string name = Upper(lt.name);
    if (name != "BYLAYER" && name != "BYBLOCK" && linetypes.add(lt.name).second) ownLinetypes.push_back(&lt);
  }
  std::vector<DwgLayer> ownLayers;
  auto addLayer = [&](const DwgLayer& layer) {
    if (layers.add(layer.name).second) ownLayers.push_back(layer);
  };
  DwgLayer zero{"0", 7, "Continuous"};
  // Layer "0" is put at index 0 with the drawing's own settings if it has such a layer, else with
  // colour 7 and a continuous line. Index 0 is also the fallback for layers not found.
  for (const DwgLayer& layer : drawing.layers)
    if (layer.name == "0") zero = layer;
  addLayer(zero);
  for (const DwgLayer& layer : drawing.layers) addLayer(layer);
  const size_t modelCount = source.count();
  const std::string* previous = nullptr;
  for (size_t i = 0; i < modelCount; ++i) {
    const std::string& name = source.layer(i);
    // Neighbouring entities often share a layer, and this spares them the folding and lookup. It
    // counts on the same address meaning the same name, and `previous` must stay valid until the
    // next round.
    if (!previous || (&name != previous && name != *previous)) addLayer(DwgLayer{name, 7, "Continuous"});
    previous = &name;
  }
  std::vector<const DwgBlock*> ownBlocks;
  for (const DwgBlock& block : drawing.blocks) {
    // Layers that only block entities use need records too. Settings given in drawing.layers win,
    // because those were added earlier and a second add of a name changes nothing.
    for (const DwgEntity& e : block.entities) addLayer(DwgLayer{e.layer, 7, "Continuous"});
    // The names of all blocks are collected before any entity is written, so an insert can refer
    // to a block that comes later. When a name repeats, ignoring case, the first block is the one
    // written.
    if (blocks.add(block.name).second) ownBlocks.push_back(&block);
  }

  ByteWriter w;
  // Reserves the header as zeros. Offsets in the buffer are then file addresses from the start,
  // and the bytes left unfilled stay zero.
  w.out.resize(kHeaderSize);
  EntityWriter entities(w, layers, linetypes, blocks);

  const size_t entitiesStart = w.out.size();
  // One object serves the whole loop, so source.read must set whatever write looks at, or values
  // of the entity before would carry over.
  DwgEntity e;
  for (size_t i = 0; i < modelCount; ++i) {
    source.read(i, e);
    entities.write(e);
  }
  const size_t entitiesEnd = w.out.size();
  EndSection(w, entitiesStart, kEntitiesEnd);

  const size_t blocksStart = w.out.size();
  std::vector<uint32_t> blockOffsets;
  for (const DwgBlock* block : ownBlocks) {
    // Relative to the section, so the first block has offset 0. The block table stores these
    // numbers and the reader matches them against the BLOCK records it meets.
    blockOffsets.push_back(static_cast<uint32_t>(w.out.size() - blocksStart));
    const size_t at = entities.mark(R12Kind::Block, "0");
    // Uses the index of the block just pushed to blockOffsets, so the push must come first. It
    // gives the name as cut for the file, the same as in the block table.
    w.p3(block->base), w.text(blocks.fileName(blockOffsets.size() - 1));
    entities.finish(at);
    for (const DwgEntity& inside : block->entities) entities.write(inside);
    entities.finish(entities.mark(R12Kind::EndBlock, "0"));
  }
  const size_t blocksSize = w.out.size() - blocksStart;
  EndSection(w, blocksStart, kBlocksEnd);
  const size_t extrasStart = w.out.size();

  // A record's flags (frozen 1, locked 4 for a layer), then its name.
  auto named = [&](const TableNames& names, size_t k, uint8_t flags = 0) {
    w.rc(flags), w.fixed(names.fileName(k), kNameSize);
  };
  const Locator linetypeTable = WriteTable(w, kLinetypeRecordSize, linetypes.size(), [&](size_t k) {
    named(linetypes, k);
    const DwgLinetype* lt = k == 0 ? nullptr : ownLinetypes[k - 1];
    w.fixed(lt ? lt->description : std::string("Solid line"), kDescriptionSize);
    // A pattern with more than 12 dashes is cut to 12, the most the record holds and the most the
    // reader accepts.
    const size_t dashes = lt ? std::min(lt->dashes.size(), kMostDashes) : 0;
    w.rc('A'), w.rc(static_cast<uint8_t>(dashes)), w.rd(lt ? lt->patternLength : 0);
    for (size_t d = 0; d < kMostDashes; ++d) w.rd(d < dashes ? lt->dashes[d] : 0);
  });
  const Locator layerTable = WriteTable(w, kLayerRecordSize, layers.size(), [&](size_t k) {
    named(layers, k, static_cast<uint8_t>(ownLayers[k].flags & 5));
    // Goes out as a 16-bit pattern and comes back through int16_t: -7 is stored as 0xFFF9 and read
    // as -7 again.
    w.rs(static_cast<uint16_t>(ownLayers[k].color));
    w.rs(linetypes.find(ownLayers[k].linetype).value_or(0));
  });
  const Locator styleTable = WriteTable(w, kStyleRecordSize, 1, [&](size_t) {
    w.rc(0), w.fixed("STANDARD", kNameSize);
    w.rd(0), w.rd(1), w.rd(0), w.rc(0), w.rd(0.2);  // height, width factor, oblique, generation, last height
    w.fixed("txt", kFontNameSize), w.fixed("", kFontNameSize);
  });
  const Locator blockTable = WriteTable(w, kBlockRecordSize, ownBlocks.size(), [&](size_t k) {
    named(blocks, k);
    w.rs(0), w.rl(blockOffsets[k]);
  });
  auto none = [](size_t) {};
  Locator empty[6];
  // Six tables without records, each with its own pair of sentinels and its own address for the
  // header to point to.
  for (Locator& table : empty) table = WriteTable(w, 0, 0, none);
  CheckFileSize(w.out.size());

  std::memcpy(w.out.data(), "AC1009", 6);
  const uint32_t sections[] = {static_cast<uint32_t>(entitiesStart), static_cast<uint32_t>(entitiesEnd),
                               static_cast<uint32_t>(blocksStart),   static_cast<uint32_t>(blocksSize),
                               static_cast<uint32_t>(extrasStart),   0};
  for (size_t k = 0; k < 6; ++k) w.putRL(kSectionsAt + 4 * k, sections[k]);
  PutLocator(w, kBlockTableAt, blockTable);
  PutLocator(w, kLayerTableAt, layerTable);
  PutLocator(w, kStyleTableAt, styleTable);
  PutLocator(w, kLinetypeTableAt, linetypeTable);
  const size_t emptyAt[] = {kViewTableAt, kUcsTableAt, kVportTableAt, kAppidTableAt, kDimstyleTableAt, kVxTableAt};
  for (size_t k = 0; k < 6; ++k) PutLocator(w, emptyAt[k], empty[k]);
  ByteWriter variables;
  Variables kept{drawing.lunits, drawing.ltscale};
  VariableWriter fields{variables};
  VariableFields(fields, kept);
  // Copied over the reserved zeros; the 236 bytes end well ahead of the next locator at 0x3EF.
  std::copy(variables.out.begin(), variables.out.end(), w.out.begin() + kVariablesAt);
  std::copy(kHeaderEnd.begin(), kHeaderEnd.end(), w.out.begin() + kHeaderSentinelAt);
  // Has to be the last change to the header, since it covers everything before it: addresses,
  // locators, variables and sentinel.
  w.putRS(kHeaderCrcAt, DwgCrc16({w.out.data(), kHeaderCrcAt}, kCrcSeed));
  // w.out is a member and not a local variable, so a plain return would copy the whole file.
  return std::move(w.out);
}

DwgDrawing ReadDwgR12File(std::span<const uint8_t> file, DwgReadSink& sink) {
  // With the full header known to be present, the reads at fixed offsets below need no range check
  // of their own.
  if (file.size() < kHeaderSize) DwgFail("DWG file is cut short");
  CheckSentinel(file, kHeaderSentinelAt, kHeaderEnd, "header");
  if (DwgCrc16(file.first(kHeaderCrcAt), kCrcSeed) != StoredRS(file, kHeaderCrcAt)) DwgFail("DWG header CRC is wrong");
  Cursor sections(file, kSectionsAt, kBlockTableAt);
  const uint32_t entitiesStart = sections.rl(), entitiesEnd = sections.rl();
  const uint32_t blocksStart = sections.rl(), blocksSize = sections.rl();
  // The entities are given by start and end, the blocks by start and size. This keeps the
  // subtraction below from wrapping.
  if (entitiesEnd < entitiesStart) DwgFail("DWG entities section ends before it starts");
  const std::pair<size_t, size_t> entityRecords =
      CheckedSection(file, entitiesStart, entitiesEnd - entitiesStart, kEntitiesEnd, "entities");
  const std::pair<size_t, size_t> blockRecords = CheckedSection(file, blocksStart, blocksSize, kBlocksEnd, "blocks");
  const size_t blocksFrom = blockRecords.first, blocksTo = blockRecords.second;

  DwgDrawing drawing;
  Variables kept;
  Cursor variableBytes(file, kVariablesAt, kUcsTableAt);
  VariableReader fields{variableBytes};
  VariableFields(fields, kept);
  drawing.lunits = kept.lunits, drawing.ltscale = kept.ltscale;

  std::vector<std::string> linetypeNames, layerNames, blockNames;
  // Linetypes come before layers because a layer record names its linetype by index.
  ReadTable(file, ReadLocator(file, kLinetypeTableAt), kLinetypeRecordSize, "linetype", [&](Cursor& c) {
    c.rc();
    DwgLinetype lt;
    lt.name = c.fixed(kNameSize), lt.description = c.fixed(kDescriptionSize);
    c.rc();
    const size_t dashes = c.rc();
    // All 12 slots are read whatever the count says, so a larger count would claim dashes the
    // record cannot hold.
    if (dashes > kMostDashes) DwgFail("DWG linetype has too many dashes");
    lt.patternLength = c.rd();
    for (size_t d = 0; d < kMostDashes; ++d) {
      const double dash = c.rd();
      if (d < dashes) lt.dashes.push_back(dash);
    }
    // Taken for each record, also for those left out of drawing.linetypes below, so that positions
    // here match the indexes in the file.
    linetypeNames.push_back(lt.name);
    const std::string name = Upper(lt.name);
    if (name != "CONTINUOUS" && name != "BYLAYER" && name != "BYBLOCK") drawing.linetypes.push_back(std::move(lt));
  });
  ReadTable(file, ReadLocator(file, kLayerTableAt), kLayerRecordSize, "layer", [&](Cursor& c) {
    DwgLayer layer;
    layer.flags = static_cast<int16_t>(c.rc() & 5);
    layer.name = c.fixed(kNameSize);
    layer.color = static_cast<int16_t>(c.rs());
    const uint16_t linetype = c.rs();
    // An index out of range falls back to Continuous here, while the same in an entity record
    // raises an error.
    layer.linetype = linetype < linetypeNames.size() ? linetypeNames[linetype] : std::string("Continuous");
    layerNames.push_back(layer.name);
    drawing.layers.push_back(std::move(layer));
  });
  // The fields are dropped, but the table's sentinels and record CRCs are still checked.
  ReadTable(file, ReadLocator(file, kStyleTableAt), kStyleRecordSize, "style", [](Cursor&) {});
  std::unordered_map<uint32_t, size_t> blockAt;  // offset in the block section to block
  ReadTable(file, ReadLocator(file, kBlockTableAt), kBlockRecordSize, "block", [&](Cursor& c) {
    c.rc();
    blockNames.push_back(c.fixed(kNameSize));
    c.rs();
    const uint32_t offset = c.rl();
    // Offsets must lie within the section and differ from each other, because a BLOCK record finds
    // its table entry by offset alone.
    if (offset >= blocksTo - blocksFrom || !blockAt.emplace(offset, blockNames.size() - 1).second)
      DwgFail("DWG block record points outside the block section");
    drawing.blocks.push_back({blockNames.back(), {}, {}});
  });

  EntityReader reader(file, layerNames, linetypeNames, blockNames);
  // Indexed like drawing.blocks. The entities wait here until both walks are done and are then
  // moved into the returned drawing.
  std::vector<std::vector<DwgEntity>> blockEntities(drawing.blocks.size());
  std::optional<size_t> open;
  reader.walk(
      blocksFrom, blocksTo,
      [&](DwgEntity&& e) {
        if (!open) DwgFail("DWG block section holds an entity outside a block");
        blockEntities[*open].push_back(std::move(e));
      },
      [&](bool start, size_t at, const DwgPoint3& base) {
        if (!start) {
          if (!open) DwgFail("DWG block section ends a block it did not start");
          open.reset();
          return;
        }
        auto it = blockAt.find(static_cast<uint32_t>(at - blocksFrom));
        // Refuses a block inside a block as well as a BLOCK record at an offset the table does not
        // name.
        if (open || it == blockAt.end()) DwgFail("DWG block section starts a block the table does not list");
        open = it->second;
        drawing.blocks[*open].base = base;
      });
  if (open) DwgFail("DWG block section leaves a block open");
  // Comes after the block walk, which sets the bases, and before the first model entity, so the
  // sink has the tables when entities arrive. The blocks have no entities at this point.
  sink.tables(drawing);
  // Model entities go straight to the sink one at a time and are not gathered in `drawing`.
  reader.walk(
      entityRecords.first, entityRecords.second, [&](DwgEntity&& e) { sink.entity(std::move(e)); },
      [](bool, size_t, const DwgPoint3&) { DwgFail("DWG entities section holds a block"); });
  for (size_t k = 0; k < drawing.blocks.size(); ++k) drawing.blocks[k].entities = std::move(blockEntities[k]);
  // The same reader made both walks, so this counts what was skipped in blocks and in the model
  // together. Erased records are not part of it.
  drawing.skippedEntities = reader.skipped();
  return drawing;
}

}  // namespace cadkit
