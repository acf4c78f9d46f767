#pragma once
// What the DWG writer and reader carry between a file and the kit's database:
// the header settings, the layer, linetype and text style tables, the blocks
// and the model-space entities, in plain records. Colours are indexes (256 by
// layer, 0 by block), with a true colour beside them where 2004 files hold
// one; an empty linetype name means by layer.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/cadkit/dwg_bits.h"
#include "platform/cadkit/dwg_header.h"

namespace cadkit {

// A true colour, 0xRRGGBB, or kNoTrueColor.
constexpr int32_t kNoTrueColor = -1;

struct DwgLayer {
  std::string name;
  int16_t color = 7;  // negative when the layer is off
  std::string linetype = "Continuous";
  int16_t flags = 0;  // 1 frozen, 4 locked, as the DXF group 70
  int32_t trueColor = kNoTrueColor;  // 2004 files only
  bool operator==(const DwgLayer&) const = default;
};

struct DwgLinetype {
  std::string name, description;
  double patternLength = 0;
  std::vector<double> dashes;
  bool operator==(const DwgLinetype&) const = default;
};

struct DwgTextStyle {
  std::string name, font = "txt", bigFont;
  double height = 0, widthFactor = 1, oblique = 0, lastHeight = 2.5;
  bool operator==(const DwgTextStyle&) const = default;
};

struct DwgVertex {
  double x = 0, y = 0, bulge = 0, startWidth = 0, endWidth = 0;
  bool operator==(const DwgVertex&) const = default;
};

enum class DwgKind {
  Line, LwPolyline, Circle, Arc, Text, Solid, Point, Ellipse, Polyline2d, Polyline3d, Face, Trace, Insert, MText,
  Dimension, Spline, Hatch
};

struct DwgEntity {
  DwgKind kind = DwgKind::Line;
  std::string layer = "0";
  int16_t color = 256;
  std::string linetype;
  double linetypeScale = 1;
  int32_t trueColor = kNoTrueColor;  // 2004 files only
  // Line: start a, end b. Circle, arc, ellipse: centre a; ellipse major axis b.
  // Text: position a, alignment point b. Solid, trace, face: corners a to d. Point: a.
  // Insert: position a, scale b, rotation. MText: location a, direction b, height, width.
  // Dimension: definition point a, text position b, its picture in `block`.
  DwgPoint3 a, b, c, d;
  DwgPoint3 normal{0, 0, 1};
  double radius = 0, startAngle = 0, endAngle = 0, ratio = 1;
  std::vector<DwgVertex> vertices;        // lightweight and 2D polylines
  std::vector<DwgPoint3> points;          // 3D polyline; spline control points
  std::vector<DwgPoint3> fitPoints;       // spline
  std::vector<double> knots, weights;     // spline; no weights when all are 1
  int16_t degree = 3, splineFlags = 0;    // spline: 1 closed, 2 periodic, 4 rational
  int16_t dimensionType = 0;              // 0 linear … 6 ordinate, as the DXF group 70 low bits
  std::vector<std::vector<DwgVertex>> loops;  // hatch boundaries, flattened (x, y only)
  std::string pattern = "SOLID";              // hatch
  bool solidFill = true;                      // hatch
  bool closed = false;
  double constantWidth = 0, elevation = 0;  // a 2D polyline's default widths are both constantWidth
  int16_t invisibleEdges = 0;             // face
  std::string text;
  double height = 0, rotation = 0, widthFactor = 1, width = 0, oblique = 0;
  int16_t horizontalMode = 0, verticalMode = 0;
  int16_t attachment = 1;  // mtext
  std::string block;       // insert, dimension
  std::string style;       // text, mtext: its text style; empty for "Standard"
  bool operator==(const DwgEntity&) const = default;
};

// A block of its own (not model or paper space) with the entities it holds.
struct DwgBlock {
  std::string name;
  DwgPoint3 base;
  std::vector<DwgEntity> entities;
  bool operator==(const DwgBlock&) const = default;
};

struct DwgDrawing {
  uint16_t lunits = 2;
  double ltscale = 1.0;
  std::vector<DwgLayer> layers;
  std::vector<DwgLinetype> linetypes;  // besides ByBlock, ByLayer and Continuous
  std::vector<DwgTextStyle> styles;    // "Standard" among them where the drawing has it (R14 files on)
  std::vector<DwgEntity> entities;
  std::vector<DwgBlock> blocks;
  size_t skippedEntities = 0;  // entities of kinds the reader does not keep
};

// The bytes of a DWG file of `version` (R12, R14, 2000 or 2004) holding `drawing`.
std::vector<uint8_t> WriteDwgFile(const DwgDrawing& drawing, DwgVersion version);

// Where a writer that converts as it goes gets the model-space entities: each
// one by its index, into a record the writer reuses, so no list of them is made.
class DwgEntitySource {
public:
  virtual ~DwgEntitySource() = default;
  virtual size_t count() const = 0;
  virtual const std::string& layer(size_t index) = 0;
  // The handles entity `index` takes besides its own: an old-style
  // polyline's vertices and end mark.
  virtual size_t extraHandles(size_t index) = 0;
  // Fills `out`, a record of the previous entity or a fresh one.
  virtual void read(size_t index, DwgEntity& out) = 0;
};

// As above, with the model-space entities from `entities` (those of `drawing` are not used).
std::vector<uint8_t> WriteDwgFile(const DwgDrawing& drawing, DwgVersion version, DwgEntitySource& entities);
// Reads a DWG file of R12, R14, 2000 or 2004; throws the kit's error for any
// other version and for damaged contents.
DwgDrawing ReadDwgFile(std::span<const uint8_t> bytes);

// Where a reader that builds as it goes gets a file's contents: first the
// header settings, tables and blocks (without their entities), then each
// model-space entity in file order, so no list of them is kept.
class DwgReadSink {
public:
  virtual ~DwgReadSink() = default;
  // How many objects the file holds, told before anything else.
  virtual void reserve(size_t objects) { (void)objects; }
  virtual void tables(const DwgDrawing& drawing) = 0;
  virtual void entity(DwgEntity&& entity) = 0;
};

// Reads as above, handing model-space entities to `sink`; the returned
// drawing holds everything else, the blocks with their entities.
DwgDrawing ReadDwgFile(std::span<const uint8_t> bytes, DwgReadSink& sink);

// The version named by a file's first six bytes; throws when it is none of
// AC1009, AC1014, AC1015, AC1018.
DwgVersion DwgFileVersion(std::span<const uint8_t> bytes);

}  // namespace cadkit
