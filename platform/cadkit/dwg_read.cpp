// Reads R14, 2000 and 2004 DWG files: the header variables the kit keeps, the layer
// and linetype tables and the model-space entities. Every count, size and
// offset is checked against the bytes that are left before it is used.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>

#include "platform/cadkit/dwg_drawing.h"
#include "platform/cadkit/dwg_paged.h"
#include "platform/cadkit/dwg_r12.h"
#include "platform/cadkit/dwg_sections.h"
#include "platform/cadkit/hatch_outline.h"
#include "platform/files.h"

namespace cadkit {

namespace {

uint64_t Resolve(DwgHandleRef ref, uint64_t own) {
  switch (ref.code) {
    case 6: return own + 1;
    case 8: return own - 1;
    case 0xA: return own + ref.value;
    case 0xC: return own - ref.value;
    default: return ref.value;
  }
}

struct LayerRecord {
  DwgLayer layer;
  uint64_t linetype = 0;
};

struct EntityRecord {
  DwgEntity entity;
  uint64_t layer = 0, linetype = 0;
  bool linetypeByLayer = true;
  bool modelSpace = false;
  uint64_t owner = 0;                         // the block header of an entity in a block
  uint64_t firstVertex = 0, lastVertex = 0;  // old-style polylines
  uint64_t block = 0;                         // insert
  uint64_t style = 0;                         // text, mtext
  uint32_t ownedCount = 0;                    // old-style polylines of 2004 files
  std::vector<uint64_t> owned;                // their vertices, named by the polyline
};

struct BlockRecord {
  std::string name;
  DwgPoint3 base;
};

// A vertex of an old-style polyline, found under its owner.
struct VertexRecord {
  uint64_t next = 0;
  DwgVertex vertex;
  DwgPoint3 point;
};

class Reader {
public:
  Reader(std::span<const uint8_t> file, DwgVersion version) : file_(file), version_(version) {}

  DwgDrawing read(DwgReadSink& sink);

private:
  bool r2000() const { return version_ >= DwgVersion::R2000; }
  bool r2004() const { return version_ >= DwgVersion::R2004; }
  void readClasses(std::span<const uint8_t> data);
  void readObject(uint64_t mapHandle, uint32_t offset);
  uint16_t typeAt(uint32_t offset) const;
  DwgEntity finish(EntityRecord& record);
  void readTableEntry(DwgBitReader& r, std::string& name) {
    name = r.TV();
    r.B(), r.BS(), r.B();
  }
  // Skips the owner, the reactors and the extension dictionary of a handle stream.
  void skipOwnerHandles(DwgBitReader& h, uint32_t reactors, bool extensionDictionary) {
    h.H();
    for (uint32_t i = 0; i < reactors; ++i) h.H();
    if (extensionDictionary) h.H();
  }
  uint32_t count(DwgBitReader& r, uint32_t n, unsigned minBitsEach) {
    if (uint64_t{n} * minBitsEach > r.bitsLeft()) DwgFail("DWG count runs past the end of its object");
    return n;
  }
  std::optional<DwgKind> entityKind(uint16_t type) const;
  void readEntity(DwgKind kind, DwgBitReader& r, EntityRecord& record);
  void readHatch(DwgBitReader& r, DwgEntity& e);
  double thickness(DwgBitReader& r) { return r2000() ? r.BT() : r.BD(); }
  DwgPoint3 extrusion(DwgBitReader& r) { return r2000() ? r.BE() : r.ThreeBD(); }

  std::span<const uint8_t> file_;
  DwgVersion version_;
  DwgHeader header_;
  std::map<uint16_t, std::string> classes_;
  DwgReadSink* sink_ = nullptr;
  std::map<uint64_t, LayerRecord> layers_;
  std::map<uint64_t, DwgLinetype> linetypes_;
  std::map<uint64_t, DwgTextStyle> styles_;
  std::map<uint64_t, VertexRecord> vertices_;
  std::map<uint64_t, BlockRecord> blocks_;
  std::vector<EntityRecord> blockEntities_;
  std::vector<const VertexRecord*> chain(const EntityRecord& polyline) const;
  size_t skipped_ = 0;
};

void Reader::readClasses(std::span<const uint8_t> data) {
  DwgBitReader r(data);
  if (r2004()) r.BS(), r.RC(), r.RC(), r.B();  // the highest class number
  while (r.bitsLeft() >= 8 * 8) {
    const uint16_t number = r.BS();
    r.BS();
    r.TV(), r.TV();
    std::string dxfName = r.TV();
    r.B(), r.BS();
    if (r2004()) r.BL(), r.BL(), r.BL(), r.BL(), r.BL();  // use count, versions
    classes_[number] = std::move(dxfName);
  }
}

std::optional<DwgKind> Reader::entityKind(uint16_t type) const {
  switch (static_cast<DwgType>(type)) {
    case DwgType::Line: return DwgKind::Line;
    case DwgType::Circle: return DwgKind::Circle;
    case DwgType::Arc: return DwgKind::Arc;
    case DwgType::Text: return DwgKind::Text;
    case DwgType::Solid: return DwgKind::Solid;
    case DwgType::Point: return DwgKind::Point;
    case DwgType::Ellipse: return DwgKind::Ellipse;
    case DwgType::LwPolyline: return DwgKind::LwPolyline;
    case DwgType::Polyline2d: return DwgKind::Polyline2d;
    case DwgType::Polyline3d: return DwgKind::Polyline3d;
    case DwgType::Face3d: return DwgKind::Face;
    case DwgType::Trace: return DwgKind::Trace;
    case DwgType::Insert: return DwgKind::Insert;
    case DwgType::MText: return DwgKind::MText;
    case DwgType::Spline: return DwgKind::Spline;
    case DwgType::Hatch: return DwgKind::Hatch;
    case DwgType::DimOrdinate:
    case DwgType::DimLinear:
    case DwgType::DimAligned:
    case DwgType::DimAngular3Pt:
    case DwgType::DimAngular2Line:
    case DwgType::DimRadius:
    case DwgType::DimDiameter: return DwgKind::Dimension;
    default: break;
  }
  auto it = classes_.find(type);
  if (type >= 500 && it != classes_.end() && it->second == "LWPOLYLINE") return DwgKind::LwPolyline;
  if (type >= 500 && it != classes_.end() && it->second == "HATCH") return DwgKind::Hatch;
  return std::nullopt;
}

// Entity codes whose common data the reader walks although it keeps nothing of them.
bool OtherEntity(uint16_t type) {
  return (type >= 2 && type <= 41 && type != 4 && type != 5) || type == 44 || type == 45 || type == 46 ||
         type == 47 || type == 78;
}

void Reader::readObject(uint64_t mapHandle, uint32_t offset) {
  const std::span<const uint8_t> record = ReadDwgObjectRecord(file_, offset);
  DwgBitReader r(record);
  const uint16_t type = r.BS();
  uint32_t bitSize = r2000() ? r.RL() : 0;
  const uint64_t handle = r.H().value;
  if (handle != mapHandle) DwgFail("DWG object map names another object's handle");
  for (uint16_t eed = r.BS(); eed != 0; eed = r.BS()) {
    r.H();
    r.seek(r.position() + uint64_t{8} * count(r, eed, 8));
  }
  const std::optional<DwgKind> kind = entityKind(type);
  const bool entity = kind || OtherEntity(type);
  const bool kept = kind || type == DwgCode(DwgType::Layer) || type == DwgCode(DwgType::Linetype) ||
                    type == DwgCode(DwgType::BlockHeader) || type == DwgCode(DwgType::Style);
  if (!kept && !entity) return;

  EntityRecord e;
  unsigned entityMode = 2, linetypeFlags = 0, plotStyleFlags = 0;
  bool noLinks = true, extensionDictionary = true;
  uint16_t colorFlags = 0;
  uint32_t reactors = 0;
  if (entity) {
    if (r.B()) {  // preview graphics
      const uint32_t size = r.RL();
      r.seek(r.position() + uint64_t{8} * count(r, size, 8));
    }
    if (!r2000()) bitSize = r.RL();
    entityMode = r.BB();
    reactors = count(r, r.BL(), 0);
    if (r2004()) extensionDictionary = !r.B();
    if (!r2000()) e.linetypeByLayer = r.B();
    noLinks = r2004() || r.B();
    if (r2004()) {  // the index, with flags for what follows in the high bits
      const uint16_t color = r.BS();
      colorFlags = color & 0xE000;
      e.entity.color = static_cast<int16_t>(color & 0x0FFF);
      if (colorFlags & 0x8000) {  // a true colour
        const uint32_t value = r.BL();
        if ((value >> 24) == 0xC2) e.entity.trueColor = static_cast<int32_t>(value & 0xFFFFFF);
      }
      if (colorFlags & 0x2000) r.BL();  // transparency
    } else {
      e.entity.color = r.CMC();
    }
    e.entity.linetypeScale = r.BD();
    if (r2000()) {
      linetypeFlags = r.BB();
      plotStyleFlags = r.BB();
      e.linetypeByLayer = linetypeFlags != 3;
    }
    r.BS();
    if (r2000()) r.RC();
  } else {
    if (!r2000()) bitSize = r.RL();
    reactors = r.BL();
    if (r2004()) extensionDictionary = !r.B();
  }
  if (bitSize > 8 * record.size()) DwgFail("DWG object's handle stream lies past its end");
  if (uint64_t{reactors} * 8 > 8 * record.size() - bitSize) DwgFail("DWG object names more reactors than it holds");
  DwgBitReader h(record);
  h.seek(bitSize);

  if (type == DwgCode(DwgType::Layer)) {
    LayerRecord layer;
    readTableEntry(r, layer.layer.name);
    uint16_t flags = r2000() ? r.BS() : 0;
    if (!r2000()) {
      const bool frozen = r.B();
      r.B(), r.B();
      flags = static_cast<uint16_t>((frozen ? 1 : 0) | (r.B() ? 8 : 0));
    }
    layer.layer.flags = static_cast<int16_t>((flags & 1) | (flags & 8 ? 4 : 0));
    layer.layer.color = r2004() ? r.FullCMC(&layer.layer.trueColor) : r.CMC();
    if (r2004() && (flags & 2) && layer.layer.color > 0) layer.layer.color = static_cast<int16_t>(-layer.layer.color);
    skipOwnerHandles(h, reactors, extensionDictionary);
    h.H();
    if (r2000()) h.H();
    layer.linetype = Resolve(h.H(), handle);
    layers_[handle] = std::move(layer);
    return;
  }
  if (type == DwgCode(DwgType::BlockHeader)) {
    BlockRecord block;
    readTableEntry(r, block.name);
    r.B(), r.B();
    const bool xref = r.B(), overlay = r.B();
    if (r2000()) r.B();
    if (r2004() && !xref && !overlay) r.BL();  // owned entities, named in the handle stream
    block.base = r.ThreeBD();
    blocks_[handle] = std::move(block);
    return;
  }
  if (type == DwgCode(DwgType::Style)) {
    DwgTextStyle style;
    readTableEntry(r, style.name);
    r.B(), r.B();  // vertical, a shape file
    style.height = r.BD(), style.widthFactor = r.BD(), style.oblique = r.BD();
    r.RC();  // generation
    style.lastHeight = r.BD();
    style.font = r.TV(), style.bigFont = r.TV();
    if (!style.name.empty()) styles_[handle] = std::move(style);
    return;
  }
  if (type == DwgCode(DwgType::Linetype)) {
    DwgLinetype lt;
    readTableEntry(r, lt.name);
    lt.description = r.TV();
    lt.patternLength = r.BD();
    r.RC();
    const uint8_t dashes = r.RC();
    for (uint8_t i = 0; i < dashes; ++i) {
      lt.dashes.push_back(r.BD());
      r.BS(), r.RD(), r.RD(), r.BD(), r.BD(), r.BS();
    }
    linetypes_[handle] = std::move(lt);
    return;
  }

  // An entity: its owner decides whether it belongs to model space.
  uint64_t owner = 0;
  if (entityMode == 0) owner = Resolve(h.H(), handle);
  for (uint32_t i = 0; i < reactors; ++i) h.H();
  if (extensionDictionary) h.H();
  if (!r2000()) {
    e.layer = Resolve(h.H(), handle);
    if (!e.linetypeByLayer) e.linetype = Resolve(h.H(), handle);
  }
  uint64_t next = handle + 1;  // without links the next entity has the next handle
  if (!noLinks) h.H(), next = Resolve(h.H(), handle);
  if (colorFlags & 0x4000) h.H();  // the colour book's colour
  if (r2000()) {
    e.layer = Resolve(h.H(), handle);
    if (linetypeFlags == 3) e.linetype = Resolve(h.H(), handle);
    else if (linetypeFlags == 1) e.entity.linetype = "ByBlock";
    if (plotStyleFlags == 3) h.H();
  }
  if (type == DwgCode(DwgType::Vertex2d) || type == DwgCode(DwgType::Vertex3d)) {
    VertexRecord& v = vertices_[handle];
    v.next = next;
    r.RC();
    v.point = r.ThreeBD();
    v.vertex.x = v.point.x, v.vertex.y = v.point.y;
    if (type == DwgCode(DwgType::Vertex2d)) {
      const double start = r.BD();
      v.vertex.startWidth = std::abs(start);
      v.vertex.endWidth = start < 0 ? std::abs(start) : r.BD();
      v.vertex.bulge = r.BD();
    }
    return;
  }
  e.modelSpace = entityMode == 2 || (entityMode == 0 && owner == header_.modelSpace.value);
  const bool inBlock = entityMode == 0 && !e.modelSpace && owner != header_.paperSpace.value;
  if (!e.modelSpace && !inBlock) return;
  e.owner = owner;
  if (!kind) {
    skipped_ += e.modelSpace;
    return;
  }
  e.entity.kind = *kind;
  if (*kind == DwgKind::Dimension) e.entity.dimensionType = DwgDimensionType(type);
  readEntity(*kind, r, e);
  if ((*kind == DwgKind::Polyline2d || *kind == DwgKind::Polyline3d) && r2004()) {
    for (uint32_t i = count(h, e.ownedCount, 8); i > 0; --i) e.owned.push_back(Resolve(h.H(), handle));
    h.H();  // the end mark
  } else if (*kind == DwgKind::Polyline2d || *kind == DwgKind::Polyline3d) {
    e.firstVertex = Resolve(h.H(), handle), e.lastVertex = Resolve(h.H(), handle);
  }
  if (*kind == DwgKind::Dimension) h.H();  // its style
  if (*kind == DwgKind::Text || *kind == DwgKind::MText) e.style = Resolve(h.H(), handle);
  if (*kind == DwgKind::Insert || *kind == DwgKind::Dimension) e.block = Resolve(h.H(), handle);
  if (e.modelSpace) sink_->entity(finish(e));
  else blockEntities_.push_back(std::move(e));
}

uint16_t Reader::typeAt(uint32_t offset) const {
  DwgBitReader sizeReader(file_.subspan(offset));
  sizeReader.MS();
  DwgBitReader r(file_.subspan(offset + sizeReader.position() / 8));
  return r.BS();
}

DwgEntity Reader::finish(EntityRecord& record) {
  for (const VertexRecord* v : chain(record)) {
    if (record.entity.kind == DwgKind::Polyline2d) record.entity.vertices.push_back(v->vertex);
    else record.entity.points.push_back(v->point);
  }
  auto layer = layers_.find(record.layer);
  record.entity.layer = layer == layers_.end() ? "0" : layer->second.layer.name;
  if (!record.linetypeByLayer && record.linetype != 0) {
    auto lt = linetypes_.find(record.linetype);
    record.entity.linetype = lt == linetypes_.end() ? std::string("Continuous") : lt->second.name;
  }
  if (record.style != 0) {
    auto style = styles_.find(record.style);
    // "Standard" is the style a text has unless it names another.
    if (style != styles_.end() && !EqualsNoCase(style->second.name, "Standard"))
      record.entity.style = style->second.name;
  }
  if (record.entity.kind == DwgKind::Insert || record.entity.kind == DwgKind::Dimension) {
    auto block = blocks_.find(record.block);
    record.entity.block = block == blocks_.end() ? std::string() : block->second.name;
  }
  return std::move(record.entity);
}

void Reader::readEntity(DwgKind kind, DwgBitReader& r, EntityRecord& record) {
  DwgEntity& e = record.entity;
  switch (kind) {
    case DwgKind::Line:
      if (r2000()) {
        const bool flat = r.B();
        e.a.x = r.RD(), e.b.x = r.DD(e.a.x), e.a.y = r.RD(), e.b.y = r.DD(e.a.y);
        if (!flat) e.a.z = r.RD(), e.b.z = r.DD(e.a.z);
      } else {
        e.a = r.ThreeBD(), e.b = r.ThreeBD();
      }
      thickness(r), e.normal = extrusion(r);
      break;
    case DwgKind::Circle:
    case DwgKind::Arc:
      e.a = r.ThreeBD(), e.radius = r.BD(), thickness(r), e.normal = extrusion(r);
      if (kind == DwgKind::Arc) e.startAngle = r.BD(), e.endAngle = r.BD();
      break;
    case DwgKind::Point:
      e.a = r.ThreeBD(), thickness(r), e.normal = extrusion(r), r.BD();
      break;
    case DwgKind::Polyline2d: {
      e.closed = (r.BS() & 1) != 0;
      r.BS();
      e.constantWidth = r.BD();
      r.BD();
      thickness(r);
      e.elevation = r.BD();
      e.normal = extrusion(r);
      if (r2004()) record.ownedCount = r.BL();
      break;
    }
    case DwgKind::Polyline3d:
      r.RC();
      e.closed = (r.RC() & 1) != 0;
      if (r2004()) record.ownedCount = r.BL();
      break;
    case DwgKind::Insert:
      e.a = r.ThreeBD();
      if (!r2000()) {
        e.b = r.ThreeBD();
      } else {
        switch (r.BB()) {
          case 3: e.b = {1, 1, 1}; break;
          case 1: e.b.x = 1, e.b.y = r.DD(1.0), e.b.z = r.DD(1.0); break;
          case 2: e.b.x = e.b.y = e.b.z = r.RD(); break;
          default: e.b.x = r.RD(), e.b.y = r.DD(e.b.x), e.b.z = r.DD(e.b.x); break;
        }
      }
      e.rotation = r.BD(), e.normal = r.ThreeBD();
      r.B();
      break;
    case DwgKind::Spline: {
      const uint32_t scenario = r.BL();
      e.degree = static_cast<int16_t>(std::min<uint32_t>(r.BL(), 99));
      uint32_t knots = 0, points = 0, fits = 0;
      bool weighted = false;
      if (scenario == 2) {
        r.BD(), r.ThreeBD(), r.ThreeBD();
        fits = count(r, r.BL(), 6);
      } else {
        const bool rational = r.B(), closed = r.B(), periodic = r.B();
        e.splineFlags = static_cast<int16_t>((closed ? 1 : 0) | (periodic ? 2 : 0) | (rational ? 4 : 0));
        r.BD(), r.BD();
        knots = count(r, r.BL(), 2);
        points = count(r, r.BL(), 6);
        weighted = r.B();
      }
      for (uint32_t i = 0; i < knots; ++i) e.knots.push_back(r.BD());
      for (uint32_t i = 0; i < points; ++i) {
        e.points.push_back(r.ThreeBD());
        if (weighted) e.weights.push_back(r.BD());
      }
      for (uint32_t i = 0; i < fits; ++i) e.fitPoints.push_back(r.ThreeBD());
      break;
    }
    case DwgKind::Dimension: {
      e.normal = r.ThreeBD();
      e.b.x = r.RD(), e.b.y = r.RD(), e.b.z = r.BD();
      r.RC(), r.TV(), r.BD(), r.BD(), r.ThreeBD(), r.BD();
      if (r2000()) r.BS(), r.BS(), r.BD(), r.BD();
      r.RD(), r.RD();
      switch (DwgDimensionCode(e.dimensionType)) {  // where each type keeps its definition point
        case DwgCode(DwgType::DimOrdinate): e.a = r.ThreeBD(); break;
        case DwgCode(DwgType::DimLinear):
        case DwgCode(DwgType::DimAligned): r.ThreeBD(), r.ThreeBD(), e.a = r.ThreeBD(); break;
        case DwgCode(DwgType::DimAngular3Pt): e.a = r.ThreeBD(); break;
        case DwgCode(DwgType::DimAngular2Line): r.RD(), r.RD(), r.ThreeBD(), r.ThreeBD(), r.ThreeBD(), e.a = r.ThreeBD(); break;
        case DwgCode(DwgType::DimRadius): e.a = r.ThreeBD(); break;
        default: r.ThreeBD(), e.a = r.ThreeBD(); break;  // diameter: the far point, then the definition point
      }
      break;
    }
    case DwgKind::Hatch:
      readHatch(r, e);
      break;
    case DwgKind::MText:
      e.a = r.ThreeBD(), e.normal = r.ThreeBD(), e.b = r.ThreeBD();
      e.width = r.BD(), e.height = r.BD();
      e.attachment = static_cast<int16_t>(r.BS());
      r.BS(), r.BD(), r.BD();
      e.text = r.TV();
      break;
    case DwgKind::Face: {
      DwgPoint3* corners[] = {&e.a, &e.b, &e.c, &e.d};
      if (!r2000()) {
        for (DwgPoint3* p : corners) *p = r.ThreeBD();
        e.invisibleEdges = static_cast<int16_t>(r.BS());
        break;
      }
      const bool noFlags = r.B(), flat = r.B();
      e.a.x = r.RD(), e.a.y = r.RD();
      if (!flat) e.a.z = r.RD();
      for (int i = 1; i < 4; ++i) {
        corners[i]->x = r.DD(corners[i - 1]->x), corners[i]->y = r.DD(corners[i - 1]->y);
        corners[i]->z = r.DD(corners[i - 1]->z);
      }
      if (!noFlags) e.invisibleEdges = static_cast<int16_t>(r.BS());
      break;
    }
    case DwgKind::Solid:
    case DwgKind::Trace: {
      thickness(r);
      const double elevation = r.BD();
      for (DwgPoint3* p : {&e.a, &e.b, &e.c, &e.d}) p->x = r.RD(), p->y = r.RD(), p->z = elevation;
      e.normal = extrusion(r);
      break;
    }
    case DwgKind::Ellipse:
      e.a = r.ThreeBD(), e.b = r.ThreeBD(), e.normal = r.ThreeBD();
      e.ratio = r.BD(), e.startAngle = r.BD(), e.endAngle = r.BD();
      break;
    case DwgKind::Text: {
      if (!r2000()) {
        e.a.z = e.b.z = r.BD();
        e.a.x = r.RD(), e.a.y = r.RD(), e.b.x = r.RD(), e.b.y = r.RD();
        e.normal = r.ThreeBD(), r.BD(), e.oblique = r.BD();
        e.rotation = r.BD(), e.height = r.BD(), e.widthFactor = r.BD();
        e.text = r.TV(), r.BS();
        e.horizontalMode = static_cast<int16_t>(r.BS()), e.verticalMode = static_cast<int16_t>(r.BS());
        break;
      }
      const uint8_t flags = r.RC();
      if (!(flags & 0x01)) e.a.z = r.RD();
      e.a.x = r.RD(), e.a.y = r.RD();
      e.b = {0, 0, e.a.z};
      if (!(flags & 0x02)) e.b.x = r.DD(e.a.x), e.b.y = r.DD(e.a.y);
      e.normal = r.BE(), r.BT();
      if (!(flags & 0x04)) e.oblique = r.RD();
      if (!(flags & 0x08)) e.rotation = r.RD();
      e.height = r.RD();
      if (!(flags & 0x10)) e.widthFactor = r.RD();
      e.text = r.TV();
      if (!(flags & 0x20)) r.BS();
      if (!(flags & 0x40)) e.horizontalMode = static_cast<int16_t>(r.BS());
      if (!(flags & 0x80)) e.verticalMode = static_cast<int16_t>(r.BS());
      break;
    }
    case DwgKind::LwPolyline: {
      const uint16_t flags = r.BS();
      if (flags & 0x04) e.constantWidth = r.BD();
      if (flags & 0x08) e.elevation = r.BD();
      if (flags & 0x02) r.BD();
      if (flags & 0x01) e.normal = r.ThreeBD();
      e.closed = (flags & 0x200) != 0;
      const uint32_t points = count(r, r.BL(), 2);
      const uint32_t bulges = (flags & 0x10) ? count(r, r.BL(), 2) : 0;
      const uint32_t widths = (flags & 0x20) ? count(r, r.BL(), 4) : 0;
      e.vertices.resize(points);
      for (uint32_t i = 0; i < points; ++i) {
        DwgVertex& v = e.vertices[i];
        if (i == 0 || !r2000()) {
          v.x = r.RD(), v.y = r.RD();
        } else {
          v.x = r.DD(e.vertices[i - 1].x), v.y = r.DD(e.vertices[i - 1].y);
        }
      }
      for (uint32_t i = 0; i < bulges; ++i) {
        const double bulge = r.BD();
        if (i < points) e.vertices[i].bulge = bulge;
      }
      for (uint32_t i = 0; i < widths; ++i) {
        const double start = r.BD(), end = r.BD();
        if (i < points) e.vertices[i].startWidth = start, e.vertices[i].endWidth = end;
      }
      break;
    }
  }
}

// A hatch's boundary paths, each flattened into one outline; the pattern
// after them is not kept.
void Reader::readHatch(DwgBitReader& r, DwgEntity& e) {
  if (r2004()) {  // the gradient
    r.BL(), r.BL(), r.BD(), r.BD(), r.BL(), r.BD();
    for (uint32_t colors = count(r, r.BL(), 8); colors > 0; --colors) r.BD(), r.FullCMC();
    r.TV();
  }
  e.elevation = r.BD();
  e.normal = r.ThreeBD();
  e.pattern = r.TV();
  e.solidFill = r.B();
  r.B();
  const uint32_t paths = count(r, r.BL(), 2);
  auto add = [](std::vector<Point2d>& out, Point2d p) {
    if (out.empty() || !out.back().isEqualTo(p)) out.push_back(p);
  };
  for (uint32_t k = 0; k < paths; ++k) {
    const uint32_t flags = r.BL();
    std::vector<Point2d> outline;
    if (flags & 2) {
      const bool bulges = r.B();
      r.B();
      const uint32_t points = count(r, r.BL(), bulges ? 130 : 128);
      std::vector<std::pair<Point2d, double>> vertices;
      for (uint32_t i = 0; i < points; ++i) {
        Point2d p{r.RD(), 0};
        p.y = r.RD();
        vertices.emplace_back(p, bulges ? r.BD() : 0.0);
      }
      outline = FlattenBulgeLoop(vertices);
    } else {
      const uint32_t edges = count(r, r.BL(), 8);
      for (uint32_t i = 0; i < edges; ++i) {
        const uint8_t type = r.RC();
        if (type == 1) {
          Point2d a{r.RD(), 0};
          a.y = r.RD();
          Point2d b{r.RD(), 0};
          b.y = r.RD();
          add(outline, a), add(outline, b);
        } else if (type == 2 || type == 3) {
          Point2d center{r.RD(), 0};
          center.y = r.RD();
          Vector2d major{0, 0};
          double ratio = 1;
          if (type == 2) {
            major.x = r.BD();
          } else {
            major.x = r.RD(), major.y = r.RD();
            ratio = r.BD();
          }
          const double start = r.BD(), end = r.BD();
          const bool ccw = r.B();
          std::vector<Point2d> arc;
          AppendArcPoints(arc, center, major, ratio, start, end, ccw);
          for (const Point2d& p : arc) add(outline, p);
        } else if (type == 4) {  // a spline edge: its control points outline it closely enough
          r.BL();
          const bool rational = r.B();
          r.B();
          const uint32_t knots = count(r, r.BL(), 2), points = count(r, r.BL(), 128);
          for (uint32_t j = 0; j < knots; ++j) r.BD();
          for (uint32_t j = 0; j < points; ++j) {
            Point2d p{r.RD(), 0};
            p.y = r.RD();
            if (rational) r.BD();
            add(outline, p);
          }
        } else {
          DwgFail("DWG hatch edge of an unknown kind");
        }
      }
    }
    count(r, r.BL(), 0);  // boundary objects, named in the handle stream
    if (!outline.empty()) {
      e.loops.emplace_back();
      for (const Point2d& p : outline) e.loops.back().push_back({p.x, p.y, 0, 0, 0});
    }
  }
}

// The vertices from the first to the last along their links; a link to
// nothing or back into the chain ends it.
std::vector<const VertexRecord*> Reader::chain(const EntityRecord& polyline) const {
  std::vector<const VertexRecord*> out;
  if (polyline.entity.kind != DwgKind::Polyline2d && polyline.entity.kind != DwgKind::Polyline3d) return out;
  if (r2004()) {  // the polyline names its vertices
    for (uint64_t vertex : polyline.owned)
      if (auto it = vertices_.find(vertex); it != vertices_.end()) out.push_back(&it->second);
    return out;
  }
  uint64_t at = polyline.firstVertex;
  while (at != 0 && out.size() < vertices_.size()) {
    auto it = vertices_.find(at);
    if (it == vertices_.end()) break;
    out.push_back(&it->second);
    if (at == polyline.lastVertex) break;
    at = it->second.next;
  }
  return out;
}

DwgDrawing Reader::read(DwgReadSink& sink) {
  sink_ = &sink;
  std::span<const uint8_t> headerSection, classesSection, mapSection;
  DwgLocator headerAt, classesAt;
  std::vector<DwgNamedSection> sections;
  if (r2004()) {
    sections = ReadDwgPagedFile(file_);
    auto find = [&](const char* name) -> std::span<const uint8_t> {
      for (const DwgNamedSection& section : sections)
        if (section.name == name) return section.data;
      DwgFail(std::string("DWG file lacks its ") + name + " section");
    };
    headerSection = find("AcDb:Header"), classesSection = find("AcDb:Classes");
    mapSection = find("AcDb:Handles"), file_ = find("AcDb:AcDbObjects");
    headerAt.size = static_cast<uint32_t>(headerSection.size());
    classesAt.size = static_cast<uint32_t>(classesSection.size());
  } else {
    const std::vector<DwgLocator> locators = ReadDwgFileHeader(file_);
    auto find = [&](uint8_t number) {
      for (const DwgLocator& l : locators)
        if (l.number == number) return l;
      DwgFail("DWG file lacks one of its sections");
    };
    headerSection = classesSection = file_;
    headerAt = find(kDwgHeaderSection), classesAt = find(kDwgClassesSection);
    const DwgLocator mapAt = find(kDwgObjectMapSection);
    mapSection = file_.subspan(mapAt.seeker, mapAt.size);
  }
  const std::span<const uint8_t> headerData =
      ReadDwgFramedSection(headerSection, headerAt, kDwgHeaderStart, kDwgHeaderEnd, "header");
  DwgBitReader headerBits(headerData);
  header_ = ReadDwgHeaderFields(headerBits, version_);
  readClasses(ReadDwgFramedSection(classesSection, classesAt, kDwgClassesStart, kDwgClassesEnd, "classes"));
  const DwgObjectOffsets offsets = ReadDwgObjectMap(mapSection, file_.size());
  // A hint only: no object takes fewer than eight bytes of the file.
  sink.reserve(std::min(offsets.size(), file_.size() / 8));
  // Tables, block headers and vertices first: then every entity can be finished
  // (its layer, linetype, block and vertices named) as soon as it is read.
  auto early = [](uint16_t type) {
    return type == DwgCode(DwgType::Layer) || type == DwgCode(DwgType::Linetype) ||
           type == DwgCode(DwgType::BlockHeader) || type == DwgCode(DwgType::Style) || type == DwgCode(DwgType::Vertex2d) ||
           type == DwgCode(DwgType::Vertex3d);
  };
  std::vector<bool> first(offsets.size());
  for (size_t i = 0; i < offsets.size(); ++i)
    if ((first[i] = early(typeAt(offsets[i].second)))) readObject(offsets[i].first, offsets[i].second);

  DwgDrawing drawing;
  drawing.lunits = header_.lunits;
  drawing.ltscale = header_.ltscale;
  for (const auto& [handle, lt] : linetypes_) {
    if (handle == header_.byBlock.value || handle == header_.byLayer.value || handle == header_.continuous.value)
      continue;
    drawing.linetypes.push_back(lt);
  }
  for (auto& [handle, record] : layers_) {
    auto lt = linetypes_.find(record.linetype);
    record.layer.linetype = lt == linetypes_.end() ? std::string("Continuous") : lt->second.name;
    drawing.layers.push_back(record.layer);
  }
  for (const auto& [handle, style] : styles_) drawing.styles.push_back(style);
  std::vector<uint64_t> blockHandles;
  for (auto& [handle, block] : blocks_) {
    if (handle == header_.modelSpace.value || handle == header_.paperSpace.value) continue;
    drawing.blocks.push_back({block.name, block.base, {}});
    blockHandles.push_back(handle);
  }
  sink.tables(drawing);

  for (size_t i = 0; i < offsets.size(); ++i)
    if (!first[i]) readObject(offsets[i].first, offsets[i].second);
  drawing.skippedEntities = skipped_;
  std::map<uint64_t, std::vector<EntityRecord*>> byOwner;
  for (EntityRecord& record : blockEntities_) byOwner[record.owner].push_back(&record);
  for (size_t k = 0; k < blockHandles.size(); ++k)
    for (EntityRecord* record : byOwner[blockHandles[k]]) drawing.blocks[k].entities.push_back(finish(*record));
  return drawing;
}

}  // namespace

DwgVersion DwgFileVersion(std::span<const uint8_t> bytes) {
  const auto is = [&](const char* magic) { return bytes.size() >= 6 && std::memcmp(bytes.data(), magic, 6) == 0; };
  if (is("AC1009")) return DwgVersion::R12;
  if (is("AC1014")) return DwgVersion::R14;
  if (is("AC1015")) return DwgVersion::R2000;
  if (is("AC1018")) return DwgVersion::R2004;
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "AC10", 4) == 0) DwgVersionNotSupported("DWG");
  DwgFail("not a DWG file");
}

DwgDrawing ReadDwgFile(std::span<const uint8_t> bytes, DwgReadSink& sink) {
  const DwgVersion version = DwgFileVersion(bytes);
  if (version == DwgVersion::R12) return ReadDwgR12File(bytes, sink);
  return Reader(bytes, version).read(sink);
}

DwgDrawing ReadDwgFile(std::span<const uint8_t> bytes) {
  struct Collect : DwgReadSink {
    void tables(const DwgDrawing&) override {}
    void entity(DwgEntity&& e) override { entities.push_back(std::move(e)); }
    std::vector<DwgEntity> entities;
  } collect;
  DwgDrawing drawing = ReadDwgFile(bytes, collect);
  drawing.entities = std::move(collect.entities);
  return drawing;
}

}  // namespace cadkit
