// Writes R14, 2000 and 2004 DWG files: the fixed objects every drawing has (table
// controls, the standard text style and application, the linetypes by block,
// by layer and continuous, model and paper space, the named-object
// dictionaries), then the drawing's layers, linetypes and entities.

#include <algorithm>
#include <chrono>
#include <map>
#include <string>

#include "platform/cadkit/dwg_drawing.h"
#include "platform/cadkit/dwg_paged.h"
#include "platform/cadkit/dwg_r12.h"
#include "platform/cadkit/dwg_sections.h"

namespace cadkit {

namespace {

constexpr uint8_t kLineWeightByLayer = 29, kLineWeightDefault = 31;

enum : uint64_t {
  kBlockControl = 1, kLayerControl, kStyleControl, kLinetypeControl = 5, kViewControl,
  kUcsControl, kVportControl, kAppidControl, kDimstyleControl, kVpEntityControl, kNamedObjects,
  kGroupDictionary, kMlineStyleDictionary, kLayoutDictionary, kStandardStyle, kAcadAppid,
  kByBlock, kByLayer, kContinuous, kModelSpace, kModelBlock, kModelEndBlock, kPaperSpace,
  kPaperBlock, kPaperEndBlock, kFirstFree
};

class ObjectWriter {
public:
  explicit ObjectWriter(DwgVersion version) : version_(version) {}
  bool r2000() const { return version_ >= DwgVersion::R2000; }
  // 2004 objects say they have no extension dictionary instead of naming a null one,
  // and owners list what they own instead of chaining entities to each other.
  bool r2004() const { return version_ >= DwgVersion::R2004; }
  DwgBitWriter& w() { return w_; }

  void beginObject(uint16_t type, uint64_t handle) {
    start(type, handle);
    if (!r2000()) sizeField();
    w_.BL(0);  // no reactors
    if (r2004()) w_.B(true);
  }

  // entityMode: 0 owned by a block (owner written), 2 model space.
  void beginEntity(uint16_t type, uint64_t handle, unsigned entityMode, int16_t color, bool linetypeByLayer,
                   double linetypeScale = 1, int32_t trueColor = kNoTrueColor) {
    start(type, handle);
    entityMode_ = entityMode;
    linetypeByLayer_ = linetypeByLayer;
    w_.B(false);  // no preview graphics
    if (!r2000()) sizeField();
    w_.BB(entityMode);
    w_.BL(0);
    if (r2004()) w_.B(true);
    if (!r2000()) w_.B(linetypeByLayer);
    if (!r2004()) w_.B(false);  // the previous and next entities are named below
    if (r2004() && trueColor >= 0) {
      // The index with the flag for a true colour, which follows.
      w_.BS(static_cast<uint16_t>(0x8000 | (color & 0x0FFF)));
      w_.BL((uint32_t{0xC2} << 24) | (static_cast<uint32_t>(trueColor) & 0xFFFFFF));
    } else {
      w_.CMC(color);
    }
    w_.BD(linetypeScale);
    if (r2000()) {
      w_.BB(linetypeByLayer ? 0 : 3);
      w_.BB(0);  // plot style by layer
    }
    w_.BS(0);  // visible
    if (r2000()) w_.RC(kLineWeightByLayer);
  }

  // The handle stream of an ordinary object: owner, no extension dictionary.
  void objectHandles(uint64_t owner) {
    handles();
    w_.H({4, owner});
    if (!r2004()) w_.H({3, 0});
  }

  void entityHandles(uint64_t owner, uint64_t layer, uint64_t linetype, uint64_t previous, uint64_t next) {
    handles();
    if (entityMode_ == 0) w_.H({4, owner});
    if (!r2004()) w_.H({3, 0});
    if (!r2000()) {
      w_.H({5, layer});
      if (!linetypeByLayer_) w_.H({5, linetype});
    }
    if (!r2004()) w_.H({4, previous}), w_.H({4, next});
    if (r2000()) {
      w_.H({5, layer});
      if (!linetypeByLayer_) w_.H({5, linetype});
    }
  }

  // Names, xref index and dependence: the start of every table record.
  void tableEntry(const std::string& name) {
    w_.TV(name);
    w_.B(false);
    w_.BS(0);
    w_.B(false);
  }

  void thickness(double t) { r2000() ? w_.BT(t) : w_.BD(t); }
  void extrusion(const DwgPoint3& e) {
    if (r2000()) return w_.BE(e);
    w_.BD(e.x), w_.BD(e.y), w_.BD(e.z);
  }
  void point3(const DwgPoint3& p) { w_.BD(p.x), w_.BD(p.y), w_.BD(p.z); }

  void end() {
    offsets.emplace_back(handle_, static_cast<uint32_t>(objects.size()));
    WriteDwgObjectRecord(objects, w_.bytes());
  }

  std::vector<uint8_t> objects;  // the whole file as it grows
  DwgObjectOffsets offsets;      // file offsets of the objects

private:
  void start(uint16_t type, uint64_t handle) {
    w_.clear();
    handle_ = handle;
    w_.BS(type);
    if (r2000()) sizeField();
    w_.H({0, handle});
    w_.BS(0);  // no extended data
  }
  void sizeField() {
    sizeAt_ = w_.bitCount();
    w_.RL(0);
  }
  void handles() { w_.patchRL(sizeAt_, static_cast<uint32_t>(w_.bitCount())); }

  DwgVersion version_;
  DwgBitWriter w_;
  uint64_t handle_ = 0, sizeAt_ = 0;
  unsigned entityMode_ = 2;
  bool linetypeByLayer_ = true;
};

void WriteControl(ObjectWriter& o, DwgType type, uint64_t handle, const std::vector<uint64_t>& entries,
                  const std::vector<uint64_t>& owned = {}) {
  o.beginObject(DwgCode(type), handle);
  o.w().BL(static_cast<uint32_t>(entries.size()));
  if (type == DwgType::DimstyleControl && o.r2000()) o.w().RC(0);  // no further owned handles
  o.objectHandles(0);
  for (uint64_t e : entries) o.w().H({2, e});
  for (uint64_t e : owned) o.w().H({3, e});
  o.end();
}

void WriteDictionary(ObjectWriter& o, uint64_t handle, uint64_t owner,
                     const std::vector<std::pair<std::string, uint64_t>>& items) {
  o.beginObject(DwgCode(DwgType::Dictionary), handle);
  o.w().BL(static_cast<uint32_t>(items.size()));
  if (o.r2000()) o.w().BS(1), o.w().RC(0);
  else o.w().RC(0);
  for (const auto& item : items) o.w().TV(item.first);
  o.objectHandles(owner);
  for (const auto& item : items) o.w().H({2, item.second});
  o.end();
}

void WriteLinetype(ObjectWriter& o, uint64_t handle, const DwgLinetype& lt) {
  o.beginObject(DwgCode(DwgType::Linetype), handle);
  o.tableEntry(lt.name);
  DwgBitWriter& w = o.w();
  w.TV(lt.description);
  w.BD(lt.patternLength);
  w.RC('A');
  w.RC(static_cast<uint8_t>(lt.dashes.size()));
  for (double dash : lt.dashes) {
    w.BD(dash);
    w.BS(0);
    w.RD(0), w.RD(0);
    w.BD(1.0), w.BD(0.0);
    w.BS(0);
  }
  for (int i = 0; i < 256; ++i) w.RC(0);  // text of complex dashes: none
  o.objectHandles(kLinetypeControl);
  w.H({5, 0});  // not from an external reference
  for (size_t i = 0; i < lt.dashes.size(); ++i) w.H({5, 0});
  o.end();
}

void WriteLayer(ObjectWriter& o, uint64_t handle, const DwgLayer& layer, uint64_t linetype) {
  o.beginObject(DwgCode(DwgType::Layer), handle);
  o.tableEntry(layer.name);
  DwgBitWriter& w = o.w();
  const bool frozen = layer.flags & 1, locked = layer.flags & 4;
  if (o.r2000()) {
    const bool off = o.r2004() && layer.color < 0;
    // Plotted, the default line weight.
    w.BS(static_cast<uint16_t>((frozen ? 1 : 0) | (off ? 2 : 0) | (locked ? 8 : 0) | 16 | (kLineWeightDefault << 5)));
  } else {
    w.B(frozen), w.B(false), w.B(false), w.B(locked);
  }
  o.r2004() ? w.FullCMC(layer.color, layer.trueColor) : w.CMC(layer.color);
  o.objectHandles(kLayerControl);
  w.H({5, 0});
  if (o.r2000()) w.H({5, 0});  // plot style
  w.H({5, linetype});
  o.end();
}

void WriteBlockHeader(ObjectWriter& o, uint64_t handle, const std::string& name, uint64_t block,
                      uint64_t endBlock, const std::vector<uint64_t>& owned, const DwgPoint3& base = {}) {
  o.beginObject(DwgCode(DwgType::BlockHeader), handle);
  o.tableEntry(name);
  DwgBitWriter& w = o.w();
  w.B(false), w.B(false), w.B(false), w.B(false);  // anonymous, attributes, xref, overlay
  if (o.r2000()) w.B(false);
  if (o.r2004()) w.BL(static_cast<uint32_t>(owned.size()));
  o.point3(base);
  w.TV("");
  if (o.r2000()) {
    w.RC(0);  // no inserts
    w.TV("");
    w.BL(0);  // no preview
  }
  o.objectHandles(kBlockControl);
  w.H({5, 0});
  w.H({3, block});
  if (o.r2004()) {
    for (uint64_t entity : owned) w.H({3, entity});
  } else {
    w.H({4, owned.empty() ? 0 : owned.front()}), w.H({4, owned.empty() ? 0 : owned.back()});
  }
  w.H({3, endBlock});
  if (o.r2000()) w.H({5, 0});  // layout
  o.end();
}

void WriteBlockEnds(ObjectWriter& o, uint64_t header, uint64_t block, uint64_t endBlock, const std::string& name,
                    uint64_t layer0) {
  o.beginEntity(DwgCode(DwgType::Block), block, 0, 256, true);
  o.w().TV(name);
  o.entityHandles(header, layer0, 0, 0, 0);
  o.end();
  o.beginEntity(DwgCode(DwgType::EndBlock), endBlock, 0, 256, true);
  o.entityHandles(header, layer0, 0, 0, 0);
  o.end();
}

void WriteEntityData(ObjectWriter& o, const DwgEntity& e) {
  DwgBitWriter& w = o.w();
  switch (e.kind) {
    case DwgKind::Line:
      if (o.r2000()) {
        const bool flat = e.a.z == 0 && e.b.z == 0;
        w.B(flat);
        w.RD(e.a.x), w.DD(e.b.x, e.a.x), w.RD(e.a.y), w.DD(e.b.y, e.a.y);
        if (!flat) w.RD(e.a.z), w.DD(e.b.z, e.a.z);
      } else {
        o.point3(e.a), o.point3(e.b);
      }
      o.thickness(0), o.extrusion(e.normal);
      break;
    case DwgKind::Circle:
    case DwgKind::Arc:
      o.point3(e.a), w.BD(e.radius), o.thickness(0), o.extrusion(e.normal);
      if (e.kind == DwgKind::Arc) w.BD(e.startAngle), w.BD(e.endAngle);
      break;
    case DwgKind::Point:
      o.point3(e.a), o.thickness(0), o.extrusion(e.normal), w.BD(0);
      break;
    case DwgKind::Polyline2d:
      w.BS(e.closed ? 1 : 0), w.BS(0);
      w.BD(e.constantWidth), w.BD(e.constantWidth);
      o.thickness(0), w.BD(e.elevation), o.extrusion(e.normal);
      if (o.r2004()) w.BL(static_cast<uint32_t>(e.vertices.size()));
      break;
    case DwgKind::Polyline3d:
      w.RC(0), w.RC(e.closed ? 1 : 0);
      if (o.r2004()) w.BL(static_cast<uint32_t>(e.points.size()));
      break;
    case DwgKind::Insert:
      o.point3(e.a);
      if (!o.r2000()) {
        o.point3(e.b);
      } else if (e.b == DwgPoint3{1, 1, 1}) {
        w.BB(3);
      } else if (e.b.x == 1) {
        w.BB(1), w.DD(e.b.y, 1.0), w.DD(e.b.z, 1.0);
      } else if (e.b.y == e.b.x && e.b.z == e.b.x) {
        w.BB(2), w.RD(e.b.x);
      } else {
        w.BB(0), w.RD(e.b.x), w.DD(e.b.y, e.b.x), w.DD(e.b.z, e.b.x);
      }
      w.BD(e.rotation), o.point3(e.normal), w.B(false);  // no attributes
      break;
    case DwgKind::Spline: {
      const bool control = !e.points.empty();
      w.BL(control ? 1 : 2), w.BL(static_cast<uint32_t>(e.degree));
      if (control) {
        const bool weighted = !e.weights.empty();
        w.B(weighted), w.B(e.splineFlags & 1), w.B(e.splineFlags & 2), w.BD(1e-10), w.BD(1e-10);
        w.BL(static_cast<uint32_t>(e.knots.size())), w.BL(static_cast<uint32_t>(e.points.size())), w.B(weighted);
        for (double k : e.knots) w.BD(k);
        for (size_t i = 0; i < e.points.size(); ++i) {
          o.point3(e.points[i]);
          if (weighted) w.BD(i < e.weights.size() ? e.weights[i] : 1.0);
        }
      } else {
        w.BD(1e-10), o.point3({}), o.point3({}), w.BL(static_cast<uint32_t>(e.fitPoints.size()));
      }
      for (const DwgPoint3& p : e.fitPoints) o.point3(p);
      break;
    }
    case DwgKind::Hatch:
      if (o.r2004()) {  // no gradient
        w.BL(0), w.BL(0), w.BD(0), w.BD(0), w.BL(0), w.BD(0), w.BL(0);
        w.TV("");
      }
      w.BD(e.elevation), o.point3(e.normal), w.TV(e.pattern), w.B(e.solidFill), w.B(false);
      w.BL(static_cast<uint32_t>(e.loops.size()));
      for (const std::vector<DwgVertex>& loop : e.loops) {
        w.BL(2), w.B(false), w.B(true);  // a closed outline without bulges
        w.BL(static_cast<uint32_t>(loop.size()));
        for (const DwgVertex& v : loop) w.RD(v.x), w.RD(v.y);
        w.BL(0);  // no boundary objects
      }
      w.BS(0), w.BS(1);  // normal style, predefined pattern
      if (!e.solidFill) w.BD(0), w.BD(1), w.B(false), w.BS(0);
      w.BL(0);  // no seed points
      break;
    case DwgKind::Dimension: {
      o.point3(e.normal), w.RD(e.b.x), w.RD(e.b.y), w.BD(e.b.z);
      w.RC(0), w.TV(""), w.BD(0), w.BD(0), o.point3({1, 1, 1}), w.BD(0);
      if (o.r2000()) w.BS(5), w.BS(1), w.BD(1.0), w.BD(0);
      w.RD(0), w.RD(0);  // clone insertion point
      // The points the kit does not keep go out as the definition point.
      switch (static_cast<DwgType>(DwgDimensionCode(e.dimensionType))) {
        case DwgType::DimOrdinate: o.point3(e.a), o.point3(e.a), o.point3(e.a), w.RC(0); break;
        case DwgType::DimLinear: o.point3(e.a), o.point3(e.a), o.point3(e.a), w.BD(0), w.BD(0); break;
        case DwgType::DimAligned: o.point3(e.a), o.point3(e.a), o.point3(e.a), w.BD(0); break;
        case DwgType::DimAngular3Pt: for (int i = 0; i < 4; ++i) o.point3(e.a); break;
        case DwgType::DimAngular2Line: w.RD(e.a.x), w.RD(e.a.y); for (int i = 0; i < 4; ++i) o.point3(e.a); break;
        default: o.point3(e.a), o.point3(e.a), w.BD(0); break;  // radius, diameter
      }
      break;
    }
    case DwgKind::MText:
      o.point3(e.a), o.point3(e.normal), o.point3(e.b);
      w.BD(e.width), w.BD(e.height), w.BS(static_cast<uint16_t>(e.attachment)), w.BS(1), w.BD(0), w.BD(0);
      w.TV(e.text);
      if (o.r2000()) w.BS(1), w.BD(1.0), w.B(false);  // line spacing: at least, factor 1
      if (o.r2004()) w.BL(0);                         // no background
      break;
    case DwgKind::Face:
      if (o.r2000()) {
        const bool flat = e.a.z == 0 && e.b.z == 0 && e.c.z == 0 && e.d.z == 0;
        w.B(e.invisibleEdges == 0), w.B(flat);
        w.RD(e.a.x), w.RD(e.a.y);
        if (!flat) w.RD(e.a.z);
        const DwgPoint3* corners[] = {&e.a, &e.b, &e.c, &e.d};
        for (int i = 1; i < 4; ++i)  // the flat flag spares only the first corner's z
          w.DD(corners[i]->x, corners[i - 1]->x), w.DD(corners[i]->y, corners[i - 1]->y),
              w.DD(corners[i]->z, corners[i - 1]->z);
        if (e.invisibleEdges != 0) w.BS(static_cast<uint16_t>(e.invisibleEdges));
      } else {
        o.point3(e.a), o.point3(e.b), o.point3(e.c), o.point3(e.d), w.BS(static_cast<uint16_t>(e.invisibleEdges));
      }
      break;
    case DwgKind::Solid:
    case DwgKind::Trace:
      o.thickness(0), w.BD(e.a.z);
      for (const DwgPoint3* p : {&e.a, &e.b, &e.c, &e.d}) w.RD(p->x), w.RD(p->y);
      o.extrusion(e.normal);
      break;
    case DwgKind::Ellipse:
      o.point3(e.a), o.point3(e.b), o.point3(e.normal), w.BD(e.ratio), w.BD(e.startAngle), w.BD(e.endAngle);
      break;
    case DwgKind::Text: {
      const bool aligned = e.horizontalMode != 0 || e.verticalMode != 0;
      if (!o.r2000()) {
        w.BD(e.a.z), w.RD(e.a.x), w.RD(e.a.y), w.RD(e.b.x), w.RD(e.b.y);
        o.extrusion(e.normal), w.BD(0), w.BD(e.oblique), w.BD(e.rotation), w.BD(e.height), w.BD(e.widthFactor);
        w.TV(e.text), w.BS(0), w.BS(static_cast<uint16_t>(e.horizontalMode)),
            w.BS(static_cast<uint16_t>(e.verticalMode));
        break;
      }
      uint8_t flags = 0x20;  // default generation
      if (e.oblique == 0) flags |= 0x04;
      if (e.a.z == 0) flags |= 0x01;
      if (!aligned) flags |= 0x02;
      if (e.rotation == 0) flags |= 0x08;
      if (e.widthFactor == 1) flags |= 0x10;
      if (e.horizontalMode == 0) flags |= 0x40;
      if (e.verticalMode == 0) flags |= 0x80;
      w.RC(flags);
      if (!(flags & 0x01)) w.RD(e.a.z);
      w.RD(e.a.x), w.RD(e.a.y);
      if (!(flags & 0x02)) w.DD(e.b.x, e.a.x), w.DD(e.b.y, e.a.y);
      o.extrusion(e.normal), o.thickness(0);
      if (!(flags & 0x04)) w.RD(e.oblique);
      if (!(flags & 0x08)) w.RD(e.rotation);
      w.RD(e.height);
      if (!(flags & 0x10)) w.RD(e.widthFactor);
      w.TV(e.text);
      if (!(flags & 0x40)) w.BS(static_cast<uint16_t>(e.horizontalMode));
      if (!(flags & 0x80)) w.BS(static_cast<uint16_t>(e.verticalMode));
      break;
    }
    case DwgKind::LwPolyline: {
      bool widths = false;
      for (const DwgVertex& v : e.vertices) widths |= v.startWidth != 0 || v.endWidth != 0;
      bool bulges = false;
      for (const DwgVertex& v : e.vertices) bulges |= v.bulge != 0;
      uint16_t flags = 0;
      if (e.constantWidth != 0) flags |= 0x04;
      if (e.elevation != 0) flags |= 0x08;
      if (!(e.normal == DwgPoint3{0, 0, 1})) flags |= 0x01;
      if (bulges) flags |= 0x10;
      if (widths) flags |= 0x20;
      if (e.closed) flags |= 0x200;
      w.BS(flags);
      if (flags & 0x04) w.BD(e.constantWidth);
      if (flags & 0x08) w.BD(e.elevation);
      if (flags & 0x01) o.point3(e.normal);
      w.BL(static_cast<uint32_t>(e.vertices.size()));
      if (bulges) w.BL(static_cast<uint32_t>(e.vertices.size()));
      if (widths) w.BL(static_cast<uint32_t>(e.vertices.size()));
      for (size_t i = 0; i < e.vertices.size(); ++i) {
        const DwgVertex& v = e.vertices[i];
        if (i == 0 || !o.r2000()) {
          w.RD(v.x), w.RD(v.y);
        } else {
          w.DD(v.x, e.vertices[i - 1].x), w.DD(v.y, e.vertices[i - 1].y);
        }
      }
      if (bulges)
        for (const DwgVertex& v : e.vertices) w.BD(v.bulge);
      if (widths)
        for (const DwgVertex& v : e.vertices) w.BD(v.startWidth), w.BD(v.endWidth);
      break;
    }
  }
}

// The vertices of an old-style polyline, owned by it and chained in order, then its end mark.
void WriteVertices(ObjectWriter& o, const DwgEntity& e, uint64_t polyline, uint64_t layer) {
  const bool flat = e.kind == DwgKind::Polyline2d;
  const size_t count = flat ? e.vertices.size() : e.points.size();
  for (size_t k = 0; k < count; ++k) {
    const uint64_t handle = polyline + 1 + k;
    o.beginEntity(DwgCode(flat ? DwgType::Vertex2d : DwgType::Vertex3d), handle, 0, e.color, true);
    DwgBitWriter& w = o.w();
    if (flat) {
      const DwgVertex& v = e.vertices[k];
      w.RC(0);
      o.point3({v.x, v.y, 0});
      w.BD(std::max(v.startWidth, 0.0)), w.BD(std::max(v.endWidth, 0.0)), w.BD(v.bulge), w.BD(0);
    } else {
      w.RC(32);  // a vertex of a 3D polyline
      o.point3(e.points[k]);
    }
    o.entityHandles(polyline, layer, 0, k == 0 ? 0 : handle - 1, k + 1 == count ? 0 : handle + 1);
    o.end();
  }
  o.beginEntity(DwgCode(DwgType::Seqend), polyline + count + 1, 0, e.color, true);
  o.entityHandles(polyline, layer, 0, 0, 0);
  o.end();
}

uint16_t EntityType(const DwgEntity& e, DwgVersion version) {
  switch (e.kind) {
    case DwgKind::Line: return DwgCode(DwgType::Line);
    case DwgKind::LwPolyline: return version >= DwgVersion::R2000 ? DwgCode(DwgType::LwPolyline) : kDwgFirstClass;
    case DwgKind::Circle: return DwgCode(DwgType::Circle);
    case DwgKind::Arc: return DwgCode(DwgType::Arc);
    case DwgKind::Text: return DwgCode(DwgType::Text);
    case DwgKind::Solid: return DwgCode(DwgType::Solid);
    case DwgKind::Point: return DwgCode(DwgType::Point);
    case DwgKind::Ellipse: return DwgCode(DwgType::Ellipse);
    case DwgKind::Polyline2d: return DwgCode(DwgType::Polyline2d);
    case DwgKind::Polyline3d: return DwgCode(DwgType::Polyline3d);
    case DwgKind::Face: return DwgCode(DwgType::Face3d);
    case DwgKind::Insert: return DwgCode(DwgType::Insert);
    case DwgKind::MText: return DwgCode(DwgType::MText);
    case DwgKind::Spline: return DwgCode(DwgType::Spline);
    case DwgKind::Hatch: return version >= DwgVersion::R2000 ? DwgCode(DwgType::Hatch) : kDwgFirstClass + 1;
    case DwgKind::Dimension: return DwgDimensionCode(e.dimensionType);
    case DwgKind::Trace: return DwgCode(DwgType::Trace);
  }
  return 0;
}

std::vector<uint8_t> ClassesData(DwgVersion version) {
  // Some readers cannot take an empty class list, so 2000 and 2004 files name
  // the dictionary with a default entry, as usual files do, though none is used.
  DwgBitWriter w;
  if (version >= DwgVersion::R2004) w.BS(kDwgFirstClass), w.RC(0), w.RC(0), w.B(true);  // the highest class number
  w.BS(kDwgFirstClass), w.BS(0), w.TV("ObjectDBX Classes");
  if (version == DwgVersion::R14) {
    // R14 files have no fixed codes for lightweight polylines and hatches.
    w.TV("AcDbPolyline"), w.TV("LWPOLYLINE"), w.B(false), w.BS(0x1F2);
    w.BS(kDwgFirstClass + 1), w.BS(0), w.TV("ObjectDBX Classes");
    w.TV("AcDbHatch"), w.TV("HATCH"), w.B(false), w.BS(0x1F2);
  } else {
    w.TV("AcDbDictionaryWithDefault"), w.TV("ACDBDICTIONARYWDFLT"), w.B(false), w.BS(0x1F3);
  }
  if (version >= DwgVersion::R2004) w.BL(0), w.BL(25), w.BL(0), w.BL(0), w.BL(0);  // none in use; added by version 25
  return w.take();
}

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

}  // namespace

std::vector<uint8_t> WriteDwgFile(const DwgDrawing& drawing, DwgVersion version) {
  class Listed : public DwgEntitySource {
  public:
    explicit Listed(const std::vector<DwgEntity>& entities) : entities_(entities) {}
    size_t count() const override { return entities_.size(); }
    const std::string& layer(size_t index) override { return entities_[index].layer; }
    size_t extraHandles(size_t index) override {
      const DwgEntity& e = entities_[index];
      return e.kind == DwgKind::Polyline2d   ? e.vertices.size() + 1
             : e.kind == DwgKind::Polyline3d ? e.points.size() + 1
                                             : 0;
    }
    void read(size_t index, DwgEntity& out) override { out = entities_[index]; }

  private:
    const std::vector<DwgEntity>& entities_;
  } listed(drawing.entities);
  return WriteDwgFile(drawing, version, listed);
}

std::vector<uint8_t> WriteDwgFile(const DwgDrawing& drawing, DwgVersion version, DwgEntitySource& source) {
  if (version == DwgVersion::R12) return WriteDwgR12File(drawing, source);
  ObjectWriter o(version);
  uint64_t next = kFirstFree;

  // Linetypes by upper-case name; the three standard ones first.
  std::map<std::string, uint64_t> linetypes = {{"BYBLOCK", kByBlock}, {"BYLAYER", kByLayer}, {"CONTINUOUS", kContinuous}};
  std::vector<std::pair<uint64_t, const DwgLinetype*>> ownLinetypes;
  for (const DwgLinetype& lt : drawing.linetypes) {
    if (linetypes.count(Upper(lt.name))) continue;
    linetypes[Upper(lt.name)] = next;
    ownLinetypes.emplace_back(next++, &lt);
  }
  auto linetypeHandle = [&](const std::string& name) {
    auto it = linetypes.find(Upper(name));
    return it == linetypes.end() ? uint64_t{kContinuous} : it->second;
  };

  std::map<std::string, uint64_t> layers;
  std::vector<std::pair<uint64_t, DwgLayer>> ownLayers;
  auto addLayer = [&](const DwgLayer& layer) {
    if (layers.count(Upper(layer.name))) return;
    layers[Upper(layer.name)] = next;
    ownLayers.emplace_back(next++, layer);
  };
  DwgLayer zero{"0", 7, "Continuous"};
  for (const DwgLayer& layer : drawing.layers)
    if (layer.name == "0") zero = layer;
  addLayer(zero);
  for (const DwgLayer& layer : drawing.layers) addLayer(layer);
  const size_t modelCount = source.count();
  const std::string* previous = nullptr;
  for (size_t i = 0; i < modelCount; ++i) {
    const std::string& name = source.layer(i);
    if (!previous || (&name != previous && name != *previous)) addLayer(DwgLayer{name, 7, "Continuous"});
    previous = &name;
  }
  for (const DwgBlock& block : drawing.blocks)
    for (const DwgEntity& e : block.entities) addLayer(DwgLayer{e.layer, 7, "Continuous"});
  const uint64_t layer0 = layers["0"];

  // Text styles: "Standard" keeps its fixed handle, the others take the next ones.
  DwgTextStyle standard;
  standard.name = "Standard";
  std::vector<std::pair<uint64_t, DwgTextStyle>> styles = {{kStandardStyle, standard}};
  std::map<std::string, uint64_t> styleByName = {{"STANDARD", kStandardStyle}};
  for (const DwgTextStyle& style : drawing.styles) {
    if (Upper(style.name) == "STANDARD") {
      styles.front().second = style;
      continue;
    }
    if (style.name.empty() || !styleByName.emplace(Upper(style.name), next).second) continue;
    styles.emplace_back(next++, style);
  }

  // Each entity's handle; old-style polylines take one more per vertex and one for their end mark.
  auto allocate = [&next](const std::vector<DwgEntity>& entities) {
    std::vector<uint64_t> handles(entities.size());
    for (size_t i = 0; i < entities.size(); ++i) {
      handles[i] = next++;
      if (entities[i].kind == DwgKind::Polyline2d) next += entities[i].vertices.size() + 1;
      if (entities[i].kind == DwgKind::Polyline3d) next += entities[i].points.size() + 1;
    }
    return handles;
  };
  std::vector<uint64_t> entityHandles(modelCount);
  for (size_t i = 0; i < modelCount; ++i) {
    entityHandles[i] = next++;
    next += source.extraHandles(i);
  }
  // Blocks: the header, its begin and end marks, then its entities.
  struct BlockHandles {
    uint64_t header, begin, end;
    std::vector<uint64_t> entities;
  };
  std::vector<BlockHandles> blockHandles;
  std::map<std::string, uint64_t> blockByName;
  for (const DwgBlock& block : drawing.blocks) {
    BlockHandles b{next, next + 1, next + 2, {}};
    next += 3;
    b.entities = allocate(block.entities);
    blockByName.emplace(Upper(block.name), b.header);
    blockHandles.push_back(std::move(b));
  }

  // Header variables.
  DwgHeader h;
  h.lunits = drawing.lunits;
  h.ltscale = drawing.ltscale;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
  h.createdDay = static_cast<uint32_t>(2440588 + millis / 86400000);
  h.createdMillis = static_cast<uint32_t>(millis % 86400000);
  h.handseed = next;  // every handle is given out before the objects are written
  h.currentLayer = {5, layer0};
  h.textStyle = {5, kStandardStyle};
  h.currentLinetype = {5, kByLayer};
  h.dimStyle = h.mlineStyle = {5, 0};
  h.blockControl = {3, kBlockControl}, h.layerControl = {3, kLayerControl}, h.styleControl = {3, kStyleControl};
  h.linetypeControl = {3, kLinetypeControl}, h.viewControl = {3, kViewControl}, h.ucsControl = {3, kUcsControl};
  h.vportControl = {3, kVportControl}, h.appidControl = {3, kAppidControl};
  h.dimstyleControl = {3, kDimstyleControl}, h.vpEntityControl = {3, kVpEntityControl};
  h.groupDictionary = {5, kGroupDictionary}, h.mlineStyleDictionary = {5, kMlineStyleDictionary};
  h.namedObjects = {3, kNamedObjects};
  h.layoutDictionary = {5, o.r2000() ? uint64_t{kLayoutDictionary} : 0};
  h.plotSettingsDictionary = h.plotStyleDictionary = {5, 0};
  h.paperSpace = {5, kPaperSpace}, h.modelSpace = {5, kModelSpace};
  h.byLayer = {5, kByLayer}, h.byBlock = {5, kByBlock}, h.continuous = {5, kContinuous};
  DwgBitWriter headerBits;
  WriteDwgHeaderFields(headerBits, version, h);

  // Before 2004 the file is: its header (filled in last), header variables, classes, objects,
  // object map, with objects at file offsets. 2004 files keep each in a section of its own,
  // the objects at offsets into theirs.
  constexpr size_t kLocators = 3;
  const bool paged = version == DwgVersion::R2004;
  const size_t base = paged ? 0 : DwgFileHeaderSize(kLocators);
  std::vector<uint8_t>& file = o.objects;
  file.reserve(base + 4096 + 56 * modelCount);
  file.resize(base);
  std::vector<uint8_t> headerSection, classesSection;
  WriteDwgFramedSection(paged ? headerSection : file, kDwgHeaderStart, headerBits.take(), kDwgHeaderEnd);
  const size_t classesAt = file.size();
  WriteDwgFramedSection(paged ? classesSection : file, kDwgClassesStart, ClassesData(version), kDwgClassesEnd);
  const size_t objectsAt = file.size();
  if (paged) {
    file = {0xCA, 0x0D, 0, 0};  // the objects section's opening mark
    file.reserve(4096 + 56 * modelCount);
  }


  // Table controls and dictionaries.
  std::vector<uint64_t> layerHandles, linetypeHandles = {kContinuous};
  for (const auto& l : ownLayers) layerHandles.push_back(l.first);
  for (const auto& l : ownLinetypes) linetypeHandles.push_back(l.first);
  std::vector<uint64_t> blockEntries;
  for (const BlockHandles& b : blockHandles) blockEntries.push_back(b.header);
  WriteControl(o, DwgType::BlockControl, kBlockControl, blockEntries, {kModelSpace, kPaperSpace});
  WriteControl(o, DwgType::LayerControl, kLayerControl, layerHandles);
  std::vector<uint64_t> styleHandles;
  for (const auto& style : styles) styleHandles.push_back(style.first);
  WriteControl(o, DwgType::StyleControl, kStyleControl, styleHandles);
  WriteControl(o, DwgType::LinetypeControl, kLinetypeControl, linetypeHandles, {kByBlock, kByLayer});
  WriteControl(o, DwgType::ViewControl, kViewControl, {});
  WriteControl(o, DwgType::UcsControl, kUcsControl, {});
  WriteControl(o, DwgType::VportControl, kVportControl, {});
  WriteControl(o, DwgType::AppidControl, kAppidControl, {kAcadAppid});
  WriteControl(o, DwgType::DimstyleControl, kDimstyleControl, {});
  WriteControl(o, DwgType::VpEntityControl, kVpEntityControl, {});
  std::vector<std::pair<std::string, uint64_t>> named = {{"ACAD_GROUP", kGroupDictionary},
                                                         {"ACAD_MLINESTYLE", kMlineStyleDictionary}};
  if (o.r2000()) named.emplace_back("ACAD_LAYOUT", kLayoutDictionary);
  WriteDictionary(o, kNamedObjects, 0, named);
  WriteDictionary(o, kGroupDictionary, kNamedObjects, {});
  WriteDictionary(o, kMlineStyleDictionary, kNamedObjects, {});
  if (o.r2000()) WriteDictionary(o, kLayoutDictionary, kNamedObjects, {});

  // The text styles, "Standard" first, and the application.
  for (const auto& [handle, style] : styles) {
    o.beginObject(DwgCode(DwgType::Style), handle);
    o.tableEntry(style.name);
    o.w().B(false), o.w().B(false), o.w().BD(style.height), o.w().BD(style.widthFactor), o.w().BD(style.oblique);
    o.w().RC(0), o.w().BD(style.lastHeight);
    o.w().TV(style.font), o.w().TV(style.bigFont);
    o.objectHandles(kStyleControl);
    o.w().H({5, 0});
    o.end();
  }
  o.beginObject(DwgCode(DwgType::Appid), kAcadAppid);
  o.tableEntry("ACAD");
  o.w().RC(0);
  o.objectHandles(kAppidControl);
  o.w().H({5, 0});
  o.end();

  WriteLinetype(o, kByBlock, {"ByBlock", "", 0, {}});
  WriteLinetype(o, kByLayer, {"ByLayer", "", 0, {}});
  WriteLinetype(o, kContinuous, {"Continuous", "Solid line", 0, {}});
  for (const auto& [handle, lt] : ownLinetypes) WriteLinetype(o, handle, *lt);
  for (const auto& [handle, layer] : ownLayers) WriteLayer(o, handle, layer, linetypeHandle(layer.linetype));

  WriteBlockHeader(o, kModelSpace, "*Model_Space", kModelBlock, kModelEndBlock, entityHandles);
  WriteBlockEnds(o, kModelSpace, kModelBlock, kModelEndBlock, "*Model_Space", layer0);
  WriteBlockHeader(o, kPaperSpace, "*Paper_Space", kPaperBlock, kPaperEndBlock, {});
  WriteBlockEnds(o, kPaperSpace, kPaperBlock, kPaperEndBlock, "*Paper_Space", layer0);

  // Neighbouring entities mostly share their layer and linetype: look each name up once per change.
  std::string lastLayer = "\n", lastLinetype = "\n";
  uint64_t layerHandle = 0, entityLinetype = 0;
  bool byLayer = true;
  // owner 0: model space; otherwise the block header that owns the entities.
  // `at(i)` gives the i-th entity of the ones `handles` number.
  auto writeEntities = [&](auto&& at, const std::vector<uint64_t>& handles, uint64_t owner) {
    for (size_t i = 0; i < handles.size(); ++i) {
      const DwgEntity& e = at(i);
      const uint64_t handle = handles[i];
      if (e.layer != lastLayer) lastLayer = e.layer, layerHandle = layers[Upper(e.layer)];
      if (e.linetype != lastLinetype) {
        lastLinetype = e.linetype;
        const std::string lt = Upper(e.linetype);
        byLayer = lt.empty() || lt == "BYLAYER";
        entityLinetype = byLayer ? 0 : linetypeHandle(e.linetype);
      }
      o.beginEntity(EntityType(e, version), handle, owner ? 0 : 2, e.color, byLayer, e.linetypeScale, e.trueColor);
      WriteEntityData(o, e);
      o.entityHandles(owner, layerHandle, entityLinetype, i == 0 ? 0 : handles[i - 1],
                      i + 1 == handles.size() ? 0 : handles[i + 1]);
      if (e.kind == DwgKind::Text || e.kind == DwgKind::MText) {
        auto style = styleByName.find(Upper(e.style));
        o.w().H({5, style == styleByName.end() ? kStandardStyle : style->second});
      }
      if (e.kind == DwgKind::Dimension) o.w().H({5, 0});  // dimension style: the default
      if (e.kind == DwgKind::Insert || e.kind == DwgKind::Dimension) {
        auto block = blockByName.find(Upper(e.block));
        o.w().H({5, block == blockByName.end() ? 0 : block->second});
      }
      if (e.kind == DwgKind::Polyline2d || e.kind == DwgKind::Polyline3d) {
        const size_t count = e.kind == DwgKind::Polyline2d ? e.vertices.size() : e.points.size();
        if (o.r2004()) {
          for (size_t k = 1; k <= count; ++k) o.w().H({3, handle + k});
        } else {
          o.w().H({4, count ? handle + 1 : 0}), o.w().H({4, count ? handle + count : 0});
        }
        o.w().H({3, handle + count + 1});
        o.end();
        WriteVertices(o, e, handle, layerHandle);
        continue;
      }
      o.end();
    }
  };
  DwgEntity scratch;
  writeEntities(
      [&](size_t i) -> const DwgEntity& {
        source.read(i, scratch);
        return scratch;
      },
      entityHandles, 0);
  for (size_t k = 0; k < drawing.blocks.size(); ++k) {
    const DwgBlock& block = drawing.blocks[k];
    const BlockHandles& b = blockHandles[k];
    WriteBlockHeader(o, b.header, block.name, b.begin, b.end, b.entities, block.base);
    WriteBlockEnds(o, b.header, b.begin, b.end, block.name, layer0);
    writeEntities([&](size_t i) -> const DwgEntity& { return block.entities[i]; }, b.entities, b.header);
  }

  const DwgObjectOffsets& offsets = o.offsets;
  std::vector<uint8_t> map = WriteDwgObjectMap([&] {
    DwgObjectOffsets sorted = offsets;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
  }());
  if (paged) {
    std::vector<DwgNamedSection> sections;
    sections.push_back({"AcDb:Header", std::move(headerSection)});
    sections.push_back({"AcDb:Classes", std::move(classesSection)});
    sections.push_back({"AcDb:Handles", std::move(map)});
    sections.push_back({"AcDb:AcDbObjects", std::move(o.objects)});
    return WriteDwgPagedFile(sections);
  }
  const size_t mapAt = file.size();
  file.insert(file.end(), map.begin(), map.end());

  const DwgLocator locators[kLocators] = {
      {kDwgHeaderSection, static_cast<uint32_t>(base), static_cast<uint32_t>(classesAt - base)},
      {kDwgClassesSection, static_cast<uint32_t>(classesAt), static_cast<uint32_t>(objectsAt - classesAt)},
      {kDwgObjectMapSection, static_cast<uint32_t>(mapAt), static_cast<uint32_t>(map.size())}};
  std::vector<uint8_t> head;
  WriteDwgFileHeader(head, version, locators);
  std::copy(head.begin(), head.end(), file.begin());
  return std::move(o.objects);
}

}  // namespace cadkit
