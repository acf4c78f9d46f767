// The database to and from the DWG writer's and reader's plain records.

#include "platform/cadkit/dwg.h"

#include "platform/cadkit/dwg_drawing.h"
#include "platform/cadkit/text_codec.h"
#include "platform/cadkit/entities.h"
#include "platform/cadkit/files.h"
#include "platform/cadkit/r12_shapes.h"
#include "platform/files.h"

#include <cmath>
#include <optional>
#include <typeindex>
#include <unordered_map>

namespace cadkit {

namespace {

DwgPoint3 P(const Point3d& p) { return {p.x, p.y, p.z}; }

// Packs red into bits 16 to 23, green into 8 to 15 and blue into 0 to 7, so (255, 128, 0) becomes
// 0xFF8000. A colour that is not ByColor becomes kNoTrueColor; the reading code takes values from
// 0 up as a colour.
int32_t TrueColorOf(const EntityColor& color) {
  return color.isByColor() ? (color.red() << 16) | (color.green() << 8) | color.blue() : kNoTrueColor;
}
// The inverse of TrueColorOf for real colours. It unpacks whatever bits it is given, so callers
// first test that the value is at least 0.
EntityColor FromTrueColor(int32_t rgb) { return EntityColor::fromRGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }
DwgPoint3 P(const Vector3d& v) { return {v.x, v.y, v.z}; }
Point3d Pt(const DwgPoint3& p) { return {p.x, p.y, p.z}; }
Vector3d Vec(const DwgPoint3& p) { return {p.x, p.y, p.z}; }

// Maps the kit's version to the writer's. R2007 and later end in the default case, which has no
// value to return and so counts on DwgVersionNotSupported not coming back.
DwgVersion FileVersion(Version version) {
  switch (version) {
    case Version::R12: return DwgVersion::R12;
    case Version::R14: return DwgVersion::R14;
    case Version::R2000: return DwgVersion::R2000;
    case Version::R2004: return DwgVersion::R2004;
    default: DwgVersionNotSupported(std::string("DWG ") + VersionName(version));
  }
}

// The cast yields null both for a null object and for one that is no symbol table record, and
// either way the caller gets its fallback name instead of an error.
std::string NameOf(const Database& db, ObjectId id, const char* fallback) {
  auto* record = dynamic_cast<SymbolTableRecord*>(db.getObject(id.handle()));
  return record ? record->getName() : fallback;
}

// The names of layers and linetypes as the file spells them, made once per record.
class FileNames {
public:
  FileNames(const Database& db, WriteReport& report) : db_(db), spell(report.renamed) {}
  const std::string& layer(ObjectId id) { return find(layers_, id, "0"); }
  // Empty for "ByLayer".
  const std::string& linetype(ObjectId id) { return find(linetypes_, id, "ByLayer"); }
  // Looked up and spelled again on every call, unlike layers and linetypes, which are kept by
  // handle.
  const std::string& style(ObjectId id) { return spell(NameOf(db_, id, "Standard"), "text style"); }

private:
  // Spells a record's name on the first request and answers from the map afterwards. Both maps
  // share this code, and the address of `names` tells which one is meant. A null id has handle 0,
  // which no object has, so its entry holds the fallback. The returned reference stays good while
  // the map grows, because unordered_map does not move its elements; ModelSpaceSource keeps
  // pointers to these strings.
  const std::string& find(std::unordered_map<Handle, std::string>& names, ObjectId id, const char* fallback) {
    auto [it, added] = names.try_emplace(id.handle());
    if (added) {
      const std::string name = NameOf(db_, id, fallback);
      // "ByLayer" in any letter case is stored as an empty string and never reaches `spell`. The
      // reading side turns an empty linetype back into ByLayer.
      it->second = &names == &linetypes_ && EqualsNoCase(name, "ByLayer")
                       ? std::string()
                       : spell(name, &names == &linetypes_ ? "linetype" : "layer");
    }
    return it->second;
  }
  const Database& db_;
  std::unordered_map<Handle, std::string> layers_, linetypes_;

public:
  NameSpelling spell;  // of any table record
};

constexpr const char* kUnknownKind = "a kind the writer does not know";

// The class of entity the writer converts, found once per class of the
// drawing: finding it for every entity took a chain of dynamic casts each.
enum class Shape { None, Line, Polyline, Circle, Arc, Text, Polyline2d, Polyline3d, Face, Solid, BlockReference, Dimension, Spline, Hatch, MText, Point, Ellipse };

// A derived class answers to its base's test: a Trace is a Solid and gets Shape::Solid, so
// ToRecord must ask type() to tell the two apart. A class matching none of the tests gives None,
// which callers report as skipped.
Shape ShapeOf(const Entity& entity) {
  if (dynamic_cast<const Line*>(&entity)) return Shape::Line;
  if (dynamic_cast<const Polyline*>(&entity)) return Shape::Polyline;
  if (dynamic_cast<const Circle*>(&entity)) return Shape::Circle;
  if (dynamic_cast<const Arc*>(&entity)) return Shape::Arc;
  if (dynamic_cast<const Text*>(&entity)) return Shape::Text;
  if (dynamic_cast<const Polyline2d*>(&entity)) return Shape::Polyline2d;
  if (dynamic_cast<const Polyline3d*>(&entity)) return Shape::Polyline3d;
  if (dynamic_cast<const Face*>(&entity)) return Shape::Face;
  if (dynamic_cast<const Solid*>(&entity)) return Shape::Solid;
  if (dynamic_cast<const BlockReference*>(&entity)) return Shape::BlockReference;
  if (dynamic_cast<const Dimension*>(&entity)) return Shape::Dimension;
  if (dynamic_cast<const Spline*>(&entity)) return Shape::Spline;
  if (dynamic_cast<const Hatch*>(&entity)) return Shape::Hatch;
  if (dynamic_cast<const MText*>(&entity)) return Shape::MText;
  if (dynamic_cast<const Point*>(&entity)) return Shape::Point;
  if (dynamic_cast<const Ellipse*>(&entity)) return Shape::Ellipse;
  return Shape::None;
}

// Ties a class to its Shape for As. A new kind needs an enumerator, a test in ShapeOf and a
// specialization here. Without the specialization As would compare with None and cast entities of
// unknown class to the new type.
template <class T>
constexpr Shape kShape = Shape::None;
template <>
constexpr Shape kShape<Line> = Shape::Line;
template <>
constexpr Shape kShape<Polyline> = Shape::Polyline;
template <>
constexpr Shape kShape<Circle> = Shape::Circle;
template <>
constexpr Shape kShape<Arc> = Shape::Arc;
template <>
constexpr Shape kShape<Text> = Shape::Text;
template <>
constexpr Shape kShape<Polyline2d> = Shape::Polyline2d;
template <>
constexpr Shape kShape<Polyline3d> = Shape::Polyline3d;
template <>
constexpr Shape kShape<Face> = Shape::Face;
template <>
constexpr Shape kShape<Solid> = Shape::Solid;
template <>
constexpr Shape kShape<BlockReference> = Shape::BlockReference;
template <>
constexpr Shape kShape<Dimension> = Shape::Dimension;
template <>
constexpr Shape kShape<Spline> = Shape::Spline;
template <>
constexpr Shape kShape<Hatch> = Shape::Hatch;
template <>
constexpr Shape kShape<MText> = Shape::MText;
template <>
constexpr Shape kShape<Point> = Shape::Point;
template <>
constexpr Shape kShape<Ellipse> = Shape::Ellipse;

// The cast is unchecked, which is why `shape` must come from ShapeOf for this entity or for
// another of exactly the same class. Null means the entity has another shape, so ToRecord can
// chain the tests.
template <class T>
const T* As(const Entity& entity, Shape shape) {
  return shape == kShape<T> ? static_cast<const T*>(&entity) : nullptr;
}

// The entity as the writer's record; false for kinds DWG files of the kit do not carry.
bool ToRecord(FileNames& names, const Entity& entity, Shape shape, DwgEntity& e) {
  // The common fields are filled before the shape is looked at, so they are set even when the
  // result is false. `e` must arrive freshly made: the branches below append to its vertices,
  // points and loops without clearing them.
  e.layer = names.layer(entity.layerId());
  e.color = entity.colorIndex();
  e.trueColor = TrueColorOf(entity.color());
  e.linetype = names.linetype(entity.linetypeId());
  e.linetypeScale = entity.linetypeScale;
  // The record's fields are shared between kinds and change meaning with them: `b` is a line's
  // end, an insert's scale, an MText's direction and an ellipse's major axis. FromRecord reads
  // them back by the same scheme, so a change in one function needs its match in the other.
  if (auto* line = As<Line>(entity, shape)) {
    e.kind = DwgKind::Line, e.a = P(line->start), e.b = P(line->end), e.normal = P(line->normal);
  } else if (auto* pline = As<Polyline>(entity, shape)) {
    e.kind = DwgKind::LwPolyline;
    for (const PolylineVertex& v : pline->vertices)
      e.vertices.push_back({v.point.x, v.point.y, v.bulge, v.startWidth, v.endWidth});
    e.closed = pline->isClosed;
    // A width common to the whole polyline is carried once. With a constant width of 0.5 the
    // record says 0.5 and its vertices are set to 0; with 0 the vertices keep their own widths.
    e.constantWidth = pline->getConstantWidth();
    if (e.constantWidth != 0)
      for (DwgVertex& v : e.vertices) v.startWidth = v.endWidth = 0;
    e.elevation = pline->elevation;
    e.normal = P(pline->normal);
  } else if (auto* circle = As<Circle>(entity, shape)) {
    e.kind = DwgKind::Circle, e.a = P(circle->center), e.radius = circle->radius, e.normal = P(circle->normal);
  } else if (auto* arc = As<Arc>(entity, shape)) {
    e.kind = DwgKind::Arc, e.a = P(arc->center), e.radius = arc->radius, e.normal = P(arc->normal);
    e.startAngle = arc->startAngle, e.endAngle = arc->endAngle;
  } else if (auto* text = As<Text>(entity, shape)) {
    // The alignment point is passed on whatever the modes are. FromRecord takes it back only when
    // the horizontal or vertical mode is not 0.
    e.kind = DwgKind::Text, e.a = P(text->position), e.b = P(text->alignmentPoint()), e.normal = P(text->normal);
    e.height = text->height, e.rotation = text->rotation, e.widthFactor = text->widthFactor;
    e.oblique = text->oblique;
    e.style = names.style(text->styleId);
    e.text = EncodeCodePageText(text->textString);
    e.horizontalMode = static_cast<int16_t>(text->horizontalMode);
    e.verticalMode = static_cast<int16_t>(text->verticalMode);
  } else if (auto* old = As<Polyline2d>(entity, shape)) {
    e.kind = DwgKind::Polyline2d;
    // A negative width on a vertex means "use the polyline's default", which the record cannot
    // express, so it is resolved here. With a default start width of 0.25, a vertex width of -1
    // becomes 0.25, while 0 stays 0.
    for (const PolylineVertex& v : old->vertices)
      e.vertices.push_back({v.point.x, v.point.y, v.bulge, v.startWidth < 0 ? old->defaultStartWidth : v.startWidth,
                            v.endWidth < 0 ? old->defaultEndWidth : v.endWidth});
    e.closed = old->isClosed, e.elevation = old->elevation, e.normal = P(old->normal);
    e.constantWidth = old->defaultStartWidth;
  } else if (auto* spatial = As<Polyline3d>(entity, shape)) {
    e.kind = DwgKind::Polyline3d, e.closed = spatial->isClosed;
    for (const Point3d& p : spatial->points) e.points.push_back(P(p));
  } else if (auto* face = As<Face>(entity, shape)) {
    e.kind = DwgKind::Face, e.invisibleEdges = face->invisibleEdges;
    e.a = P(face->points[0]), e.b = P(face->points[1]), e.c = P(face->points[2]), e.d = P(face->points[3]);
  } else if (auto* solid = As<Solid>(entity, shape)) {
    // Both classes arrive with Shape::Solid, so the object's own type decides which kind is
    // written.
    e.kind = entity.type() == ObjectType::Trace ? DwgKind::Trace : DwgKind::Solid, e.normal = P(solid->normal);
    e.a = P(solid->points[0]), e.b = P(solid->points[1]), e.c = P(solid->points[2]), e.d = P(solid->points[3]);
  } else if (auto* insert = As<BlockReference>(entity, shape)) {
    e.kind = DwgKind::Insert, e.a = P(insert->position), e.b = P(insert->scale), e.normal = P(insert->normal);
    e.rotation = insert->rotation;
    // Blocks are named in the record, not referred to by handle. The spelling must come from the
    // same `spell` that names the block list in writeDwg, or the insert would not find its block.
    e.block = names.spell(NameOf(*entity.database(), insert->blockId, ""), "block");
  } else if (auto* dimension = As<Dimension>(entity, shape)) {
    e.kind = DwgKind::Dimension, e.dimensionType = dimension->dimensionType, e.normal = P(dimension->normal);
    e.a = P(dimension->definitionPoint), e.b = P(dimension->textPosition);
    e.block = names.spell(NameOf(*entity.database(), dimension->blockId, ""), "block");
  } else if (auto* spline = As<Spline>(entity, shape)) {
    e.kind = DwgKind::Spline, e.degree = static_cast<int16_t>(spline->degree), e.normal = P(spline->normal);
    // Keeps the lowest three flag bits and drops the rest: 13 becomes 5.
    e.splineFlags = static_cast<int16_t>(spline->flags & 7);
    e.knots = spline->knots, e.weights = spline->weights;
    for (const Point3d& p : spline->controlPoints) e.points.push_back(P(p));
    for (const Point3d& p : spline->fitPoints) e.fitPoints.push_back(P(p));
  } else if (auto* hatch = As<Hatch>(entity, shape)) {
    e.kind = DwgKind::Hatch, e.elevation = hatch->elevation, e.normal = P(hatch->normal);
    e.pattern = EncodeCodePageText(hatch->patternName), e.solidFill = hatch->solidFill;
    // A hatch loop is a plain polygon here, so its points go out as vertices with bulge and widths
    // of 0.
    for (const std::vector<Point2d>& loop : hatch->loops) {
      e.loops.emplace_back();
      for (const Point2d& p : loop) e.loops.back().push_back({p.x, p.y, 0, 0, 0});
    }
  } else if (auto* mtext = As<MText>(entity, shape)) {
    e.kind = DwgKind::MText, e.a = P(mtext->location), e.b = P(mtext->direction), e.normal = P(mtext->normal);
    e.height = mtext->height, e.width = mtext->width, e.attachment = mtext->attachment;
    e.text = EncodeCodePageText(mtext->contents);
    e.style = names.style(mtext->styleId);
  } else if (auto* point = As<Point>(entity, shape)) {
    e.kind = DwgKind::Point, e.a = P(point->position), e.normal = P(point->normal);
  } else if (auto* ellipse = As<Ellipse>(entity, shape)) {
    e.kind = DwgKind::Ellipse, e.a = P(ellipse->center), e.b = P(ellipse->majorAxis), e.normal = P(ellipse->normal);
    e.ratio = ellipse->radiusRatio, e.startAngle = ellipse->startParam, e.endAngle = ellipse->endParam;
  } else {
    // The kind has not been set at this point, so a caller has to drop the record.
    return false;
  }
  return true;
}

bool ToRecord(FileNames& names, const Entity& entity, DwgEntity& e) {
  return ToRecord(names, entity, ShapeOf(entity), e);
}

// The entity a record describes, made in the database's own storage.
DbObject::Owned<Entity> FromRecord(Database& db, const DwgEntity& e) {
  // Sets geometry and text content only. The layer, linetype, colour, text style and block are
  // names in the record, and DatabaseBuilder::append resolves them. The object belongs to no
  // database until it is appended to a block, and it must end before `db` does, since its memory
  // lies in the database's arena.
  switch (e.kind) {
    case DwgKind::Line: {
      auto line = db.makeObject<Line>();
      line->start = Pt(e.a), line->end = Pt(e.b), line->normal = Vec(e.normal);
      return line;
    }
    case DwgKind::LwPolyline: {
      auto pline = db.makeObject<Polyline>();
      pline->vertices.reserve(e.vertices.size());
      for (const DwgVertex& v : e.vertices) pline->vertices.push_back({{v.x, v.y}, v.bulge, v.startWidth, v.endWidth});
      // Undoes the split made in ToRecord: the vertices came with widths of 0 and the common width
      // is put back on the polyline. A value of 0 leaves the vertices' own widths alone.
      if (e.constantWidth != 0) pline->setConstantWidth(e.constantWidth);
      pline->isClosed = e.closed, pline->elevation = e.elevation, pline->normal = Vec(e.normal);
      return pline;
    }
    case DwgKind::Circle: {
      auto circle = db.makeObject<Circle>();
      circle->center = Pt(e.a), circle->radius = e.radius, circle->normal = Vec(e.normal);
      return circle;
    }
    case DwgKind::Arc: {
      auto arc = db.makeObject<Arc>();
      arc->center = Pt(e.a), arc->radius = e.radius, arc->normal = Vec(e.normal);
      arc->startAngle = e.startAngle, arc->endAngle = e.endAngle;
      return arc;
    }
    case DwgKind::Text: {
      auto text = db.makeObject<Text>();
      text->position = Pt(e.a), text->normal = Vec(e.normal);
      text->height = e.height, text->rotation = e.rotation, text->widthFactor = e.widthFactor;
      text->oblique = e.oblique;
      text->textString = DecodeCodePageText(e.text, false);
      text->horizontalMode = static_cast<TextHorzMode>(e.horizontalMode);
      text->verticalMode = static_cast<TextVertMode>(e.verticalMode);
      // With both modes 0 the text is placed by its position, so the second point is ignored and
      // the alignment keeps its initial value.
      if (e.horizontalMode != 0 || e.verticalMode != 0) text->alignment = Pt(e.b);
      return text;
    }
    case DwgKind::Solid:
    case DwgKind::Trace: {
      // The Trace is converted to an owner of its base class so that both arms of the choice have
      // one type. The object itself stays a Trace.
      DbObject::Owned<Solid> solid =
          e.kind == DwgKind::Trace ? DbObject::Owned<Solid>(db.makeObject<Trace>()) : db.makeObject<Solid>();
      solid->points = {Pt(e.a), Pt(e.b), Pt(e.c), Pt(e.d)};
      solid->normal = Vec(e.normal);
      return solid;
    }
    case DwgKind::Polyline2d: {
      auto old = db.makeObject<Polyline2d>();
      old->vertices.reserve(e.vertices.size());
      for (const DwgVertex& v : e.vertices) old->vertices.push_back({{v.x, v.y}, v.bulge, v.startWidth, v.endWidth});
      old->isClosed = e.closed, old->elevation = e.elevation, old->normal = Vec(e.normal);
      // The record has one width for both defaults. Records made by ToRecord already carry
      // resolved widths on their vertices, so none of those depends on the defaults.
      old->defaultStartWidth = old->defaultEndWidth = e.constantWidth;
      return old;
    }
    case DwgKind::Polyline3d: {
      auto spatial = db.makeObject<Polyline3d>();
      spatial->points.reserve(e.points.size());
      for (const DwgPoint3& p : e.points) spatial->points.push_back(Pt(p));
      spatial->isClosed = e.closed;
      return spatial;
    }
    case DwgKind::Face: {
      auto face = db.makeObject<Face>();
      face->points = {Pt(e.a), Pt(e.b), Pt(e.c), Pt(e.d)};
      face->invisibleEdges = e.invisibleEdges;
      return face;
    }
    case DwgKind::Point: {
      auto point = db.makeObject<Point>();
      point->position = Pt(e.a), point->normal = Vec(e.normal);
      return point;
    }
    case DwgKind::Insert: {
      auto insert = db.makeObject<BlockReference>();
      insert->position = Pt(e.a), insert->scale = Vec(e.b), insert->normal = Vec(e.normal);
      insert->rotation = e.rotation;
      return insert;  // the block is named once the blocks exist
    }
    case DwgKind::Dimension: {
      auto dimension = db.makeObject<Dimension>();
      dimension->dimensionType = e.dimensionType, dimension->normal = Vec(e.normal);
      dimension->definitionPoint = Pt(e.a), dimension->textPosition = Pt(e.b);
      return dimension;  // the block is named once the blocks exist
    }
    case DwgKind::Spline: {
      auto spline = db.makeObject<Spline>();
      spline->degree = e.degree, spline->flags = e.splineFlags, spline->normal = Vec(e.normal);
      spline->knots = e.knots, spline->weights = e.weights;
      for (const DwgPoint3& p : e.points) spline->controlPoints.push_back(Pt(p));
      for (const DwgPoint3& p : e.fitPoints) spline->fitPoints.push_back(Pt(p));
      // Needs at least two fit points; with fewer, the spline is left without control points. The
      // fit points are kept beside the computed curve. The weights are cleared because any from
      // the record would not belong to the new control points.
      if (spline->controlPoints.empty() && spline->fitPoints.size() >= 2) {
        // Given by its fit points alone: the cubic through them.
        NurbCurve3d through = CubicThrough(spline->fitPoints, {}, {});
        spline->degree = through.degree(), spline->knots = through.knots();
        spline->controlPoints = through.controlPoints(), spline->weights.clear();
      }
      return spline;
    }
    case DwgKind::Hatch: {
      auto hatch = db.makeObject<Hatch>();
      hatch->elevation = e.elevation, hatch->normal = Vec(e.normal);
      hatch->patternName = DecodeCodePageText(e.pattern, false), hatch->solidFill = e.solidFill;
      for (const std::vector<DwgVertex>& loop : e.loops) {
        hatch->loops.emplace_back();
        for (const DwgVertex& v : loop) hatch->loops.back().push_back({v.x, v.y});
      }
      return hatch;
    }
    case DwgKind::MText: {
      auto mtext = db.makeObject<MText>();
      mtext->location = Pt(e.a), mtext->direction = Vec(e.b), mtext->normal = Vec(e.normal);
      mtext->height = e.height, mtext->width = e.width;
      // Values outside 1 to 9 become 1: both 0 and 12 give 1, while 5 stays 5.
      mtext->attachment = e.attachment >= 1 && e.attachment <= 9 ? e.attachment : 1;
      mtext->contents = DecodeCodePageText(e.text, false);
      return mtext;
    }
    case DwgKind::Ellipse: {
      auto ellipse = db.makeObject<Ellipse>();
      ellipse->center = Pt(e.a), ellipse->majorAxis = Vec(e.b), ellipse->normal = Vec(e.normal);
      ellipse->radiusRatio = e.ratio, ellipse->startParam = e.startAngle, ellipse->endParam = e.endAngle;
      return ellipse;
    }
  }
  return nullptr;
}

// The model-space entities the file carries, each converted when the writer
// comes to it.
class ModelSpaceSource : public DwgEntitySource {
public:
  // `standIns`: what an R12 file has no entity for goes as the entities that stand in for it.
  ModelSpaceSource(const BlockTableRecord& model, FileNames& names, bool standIns, WriteReport& report)
      : names_(names) {
    entities_.reserve(model.entityIds().size());
    // What the file makes of each class of entity, found by converting its first one.
    std::unordered_map<std::type_index, std::pair<Shape, std::optional<DwgKind>>> kinds;
    DwgEntity e;
    // Neighbours mostly share their class: the last one is kept at hand, as
    // looking a class up hashes its name.
    const std::type_info* lastType = nullptr;
    // Points into `kinds`. Later insertions leave it good, because unordered_map keeps its
    // elements in place.
    std::pair<Shape, std::optional<DwgKind>>* last = nullptr;
    for (ObjectIterator it = model.newIterator(); !it.done(); it.step()) {
      const Entity* entity = it.entity();
      if (!entity) continue;
      if (standIns && NeedsR12StandIn(entity->type())) {
        std::vector<std::unique_ptr<Entity>> made;
        const char* why = "";
        // A failure is reported, but the loop below still runs and keeps whatever was made before
        // it.
        if (!R12StandIns(*entity, made, why)) report.skip(std::string(EntityTypeName(entity->type())) + ": " + why);
        for (std::unique_ptr<Entity>& standIn : made) {
          keep(*standIn, ShapeOf(*standIn));
          // Moving the pointer hands over ownership and leaves the entity where it is, so the
          // address that keep() has just stored remains right.
          standIns_.push_back(std::move(standIn));
        }
        continue;
      }
      const std::type_info& type = typeid(*entity);
      // Comparing addresses is only a shortcut. Should one class have two type_info objects, the
      // test fails and the map, which compares types properly, gives the same answer more slowly.
      if (&type != lastType) {
        auto [found, added] = kinds.try_emplace(type);
        if (added) {
          found->second.first = ShapeOf(*entity);
          // A trial conversion whose record is thrown away; what counts is whether it succeeded.
          // `e` is reset in the argument because it still holds the previous class's data.
          if (ToRecord(names_, *entity, found->second.first, e = DwgEntity())) found->second.second = e.kind;
        }
        lastType = &type, last = &found->second;
      }
      const std::optional<DwgKind>& kind = last->second;
      // The lookup is shared by the class, but the report is made for every entity, so the skipped
      // ones can be counted.
      if (!kind) {
        report.skip(std::string(EntityTypeName(entity->type())) + ": " + kUnknownKind);
        continue;
      }
      keep(*entity, last->first);
    }
  }
  size_t count() const override { return entities_.size(); }
  const std::string& layer(size_t index) override { return *entities_[index].layer; }
  size_t extraHandles(size_t index) override { return entities_[index].extraHandles; }
  void read(size_t index, DwgEntity& out) override {
    // ToRecord appends to the lists in the record, so a record reused by the writer has to be
    // emptied first.
    out = DwgEntity();
    ToRecord(names_, *entities_[index].entity, entities_[index].shape, out);
  }

private:
  // Old-style polylines are stored in DWG as a header followed by separate vertex objects and a
  // sequence end, all with handles of their own. A polyline of 4 vertices therefore asks for 5
  // extra handles; other shapes ask for none.
  void keep(const Entity& entity, Shape shape) {
    size_t extra = 0;
    if (shape == Shape::Polyline2d) extra = static_cast<const Polyline2d&>(entity).vertices.size() + 1;
    if (shape == Shape::Polyline3d) extra = static_cast<const Polyline3d&>(entity).points.size() + 1;
    entities_.push_back({&entity, &names_.layer(entity.layerId()), extra, shape});
  }

  struct Kept {
    const Entity* entity;
    const std::string* layer;  // as the file spells it, kept by `names_`
    size_t extraHandles;
    Shape shape;
  };
  FileNames& names_;
  std::vector<Kept> entities_;
  std::vector<std::unique_ptr<Entity>> standIns_;
};

// Inserts and dimensions that would make a block contain itself, directly or
// through other blocks, are dropped: drawing such a block would never end.
void DropCyclicInserts(DwgDrawing& drawing) {
  // emplace keeps the first block of a repeated name, the same one that DatabaseBuilder::tables
  // keeps.
  std::unordered_map<std::string, size_t> index;
  for (size_t k = 0; k < drawing.blocks.size(); ++k) index.emplace(drawing.blocks[k].name, k);
  enum class Mark { New, Open, Done };
  // New is not yet visited, Open is on the path now being followed, and Done is fully searched.
  // Meeting an Open block again means the path has closed into a loop.
  std::vector<Mark> marks(drawing.blocks.size(), Mark::New);
  // Depth-first search; the lambda receives itself as `self` in order to recurse. If A inserts B
  // and B inserts A, the visit of A opens B, finds A still Open and removes the insert from B,
  // while A keeps its insert of B. A block inserting itself is caught the same way.
  auto visit = [&](auto&& self, size_t k) -> void {
    marks[k] = Mark::Open;
    // The reference survives the recursion: deeper calls erase entities from other blocks, never
    // from an Open one, and the list of blocks itself does not change.
    std::vector<DwgEntity>& entities = drawing.blocks[k].entities;
    for (size_t i = 0; i < entities.size();) {
      const bool drawsBlock = entities[i].kind == DwgKind::Insert || entities[i].kind == DwgKind::Dimension;
      auto target = drawsBlock ? index.find(entities[i].block) : index.end();
      if (target != index.end() && marks[target->second] == Mark::Open) {
        entities.erase(entities.begin() + static_cast<std::ptrdiff_t>(i));
        // After the erase the next entity sits at the same index, so stepping on would miss it.
        continue;
      }
      // Done blocks are not entered again, which keeps the search to one visit per block however
      // often it is inserted.
      if (target != index.end() && marks[target->second] == Mark::New) self(self, target->second);
      ++i;
    }
    marks[k] = Mark::Done;
  };
  for (size_t k = 0; k < drawing.blocks.size(); ++k)
    if (marks[k] == Mark::New) visit(visit, k);
}

}  // namespace

void writeDwg(const Database& database, Version version, std::vector<std::uint8_t>& out, WriteReport* report) {
  // Comes first so that an unsupported version is refused before any work is done. `out` is not
  // touched until the file is complete.
  const DwgVersion fileVersion = FileVersion(version);
  WriteReport local;
  // With no report given, the messages go to a local one and are dropped, so the code below needs
  // no null checks.
  WriteReport& told = report ? *report : local;
  DwgDrawing drawing;
  drawing.lunits = static_cast<uint16_t>(database.getLUNITS());
  drawing.ltscale = database.getLTSCALE();
  FileNames names(database, told);
  for (ObjectId id : database.table(TableKind::Linetype).recordIds()) {
    auto* lt = database.open<LinetypeTableRecord>(id);
    if (lt->isErased()) continue;
    drawing.linetypes.push_back(
        {names.spell(lt->getName(), "linetype"), EncodeCodePageText(lt->getComments()), lt->patternLength, lt->dashes});
  }
  for (ObjectId id : database.table(TableKind::TextStyle).recordIds()) {
    auto* style = database.open<TextStyleTableRecord>(id);
    if (style->isErased()) continue;
    drawing.styles.push_back({names.style(id), EncodeCodePageText(style->fileName),
                              EncodeCodePageText(style->bigFontFileName), style->textSize, style->xScale,
                              style->obliquingAngle, style->priorSize});
  }
  for (ObjectId id : database.table(TableKind::Layer).recordIds()) {
    auto* layer = database.open<LayerTableRecord>(id);
    if (layer->isErased()) continue;
    // A layer that is off is written with its colour negated: colour 3 becomes -3.
    // DatabaseBuilder::tables undoes this.
    const int16_t color = layer->isOff ? static_cast<int16_t>(-layer->color) : layer->color;
    // The mask 5 keeps bits 1 (frozen) and 4 (locked) and drops the others, so flags of 7 are
    // written as 5. A layer whose linetype cannot be named gets "Continuous".
    drawing.layers.push_back({names.spell(layer->getName(), "layer"), color,
                              names.spell(NameOf(database, layer->linetypeObjectId(), "Continuous"), "linetype"),
                              static_cast<int16_t>(layer->flags & 5), TrueColorOf(layer->trueColor)});
  }
  const bool standIns = fileVersion == DwgVersion::R12;
  // Converts a block's entities at once, where model space is converted as the writer asks. The
  // parameter `out` is the list of records and hides the function's byte buffer of the same name.
  auto records = [&](const BlockTableRecord& block, std::vector<DwgEntity>& out) {
    for (ObjectIterator it = block.newIterator(); !it.done(); it.step()) {
      DwgEntity e;
      Entity* entity = it.entity();
      if (!entity) continue;
      if (standIns && NeedsR12StandIn(entity->type())) {
        std::vector<std::unique_ptr<Entity>> made;
        const char* why = "";
        if (!R12StandIns(*entity, made, why)) told.skip(std::string(EntityTypeName(entity->type())) + ": " + why);
        for (const std::unique_ptr<Entity>& standIn : made)
          if (ToRecord(names, *standIn, e = DwgEntity())) out.push_back(std::move(e));
        continue;
      }
      const bool known = ToRecord(names, *entity, e);
      if (known)
        out.push_back(std::move(e));
      else
        told.skip(std::string(EntityTypeName(entity->type())) + ": " + kUnknownKind);
    }
  };
  for (ObjectId id : database.table(TableKind::Block).recordIds()) {
    auto* block = database.open<BlockTableRecord>(id);
    // Model and paper space are not listed as blocks; the entities of model space reach the writer
    // through ModelSpaceSource below.
    if (block->isErased() || block->isLayout()) continue;
    drawing.blocks.push_back({names.spell(block->getName(), "block"), P(block->origin), {}});
    records(*block, drawing.blocks.back().entities);
  }
  ModelSpaceSource model(database.modelSpace(), names, standIns, told);
  // Bytes already in `out` are kept and the file is added behind them. An empty buffer simply
  // takes the result, which saves a copy.
  if (out.empty()) {
    out = WriteDwgFile(drawing, fileVersion, model);
  } else {
    const std::vector<uint8_t> bytes = WriteDwgFile(drawing, fileVersion, model);
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
}

namespace {

// Builds the database as the reader goes: tables and block records first,
// model-space entities one by one, the blocks' entities at the end.
class DatabaseBuilder : public DwgReadSink {
public:
  // Starts from a database with its defaults, so that layer "0", the standard linetypes and the
  // text style "Standard" exist as fallbacks even when the file lists none of them.
  explicit DatabaseBuilder(Version version) : db_(createDatabase(true)) { db_->setOriginalFileVersion(version); }

  void tables(const DwgDrawing& drawing) override {
    // Units outside 1 to 5, and a linetype scale that is not above 0, leave the database's
    // defaults in place.
    if (drawing.lunits >= 1 && drawing.lunits <= 5) db_->setLUNITS(static_cast<int16_t>(drawing.lunits));
    if (drawing.ltscale > 0) db_->setLTSCALE(drawing.ltscale);
    // Linetypes are added before layers because a layer looks its linetype up by name. A name
    // already present keeps its record, which includes the defaults, so a file's own "Continuous"
    // is passed over.
    for (const DwgLinetype& lt : drawing.linetypes) {
      const std::string name = DecodeCodePageText(lt.name, false);
      if (name.empty() || linetypes_.has(name)) continue;
      auto record = LinetypeTableRecord::createObject();
      record->setName(name);
      record->setComments(DecodeCodePageText(lt.description, false));
      record->patternLength = lt.patternLength;
      record->dashes = lt.dashes;
      linetypes_.add(std::move(record));
    }
    for (const DwgLayer& layer : drawing.layers) {
      const std::string name = DecodeCodePageText(layer.name, false);
      if (name.empty()) continue;
      LayerTableRecord* record = nullptr;
      // In contrast to linetypes, an existing layer is updated: the file's settings replace those
      // of the default layer "0", and of two entries with one name the later one wins.
      if (ObjectId id = layers_.getAt(name); !id.isNull()) {
        record = db_->open<LayerTableRecord>(id);
      } else {
        auto fresh = LayerTableRecord::createObject();
        fresh->setName(name);
        record = db_->open<LayerTableRecord>(layers_.add(std::move(fresh)));
      }
      // Splits the signed colour into a number and the off state: -3 gives colour 3 with the layer
      // off. A number outside 1 to 255, such as 0 or 300, becomes 7.
      const int16_t color = layer.color < 0 ? static_cast<int16_t>(-layer.color) : layer.color;
      record->isOff = layer.color < 0;
      record->color = color >= 1 && color <= 255 ? color : 7;
      // Replaces bits 1 and 4 and leaves the record's other flags alone: 65 with file flags of 4
      // gives 68.
      record->flags = static_cast<int16_t>((record->flags & ~5) | (layer.flags & 5));
      if (layer.trueColor >= 0) record->trueColor = FromTrueColor(layer.trueColor);
      record->linetypeId = linetypeId(layer.linetype, db_->getLinetypeContinuousId());
    }
    for (const DwgTextStyle& style : drawing.styles) {
      const std::string name = DecodeCodePageText(style.name, false);
      if (name.empty()) continue;
      // An existing style is overwritten, so the default "Standard" takes the file's font and
      // sizes.
      ObjectId id = styles_.getAt(name);
      if (id.isNull()) {
        auto fresh = std::make_unique<TextStyleTableRecord>();
        fresh->setName(name);
        id = styles_.add(std::move(fresh));
      }
      auto* record = db_->open<TextStyleTableRecord>(id);
      record->fileName = DecodeCodePageText(style.font, false);
      record->bigFontFileName = DecodeCodePageText(style.bigFont, false);
      record->textSize = style.height, record->xScale = style.widthFactor;
      record->obliquingAngle = style.oblique, record->priorSize = style.lastHeight;
    }
    // Makes the block records empty, so that inserts can find them by name while model space is
    // read. One entry goes into ownBlocks_ for each block of the file, null included, since
    // finish() matches the two lists by index.
    for (const DwgBlock& block : drawing.blocks) {
      const std::string name = DecodeCodePageText(block.name, false);
      if (name.empty() || blocks_.has(name)) {
        ownBlocks_.push_back(nullptr);  // a name given twice keeps its first block
        continue;
      }
      auto record = std::make_unique<BlockTableRecord>();
      record->setName(name);
      record->origin = Pt(block.base);
      ownBlocks_.push_back(db_->open<BlockTableRecord>(blocks_.add(std::move(record))));
    }
  }

  void reserve(size_t objects) override { db_->reserveObjects(objects); }
  // Relies on tables() having run: append looks names up in the tables and remembers the answer,
  // so a layer added later would not be seen by entities that name it the same way.
  void entity(DwgEntity&& e) override { append(db_->modelSpace(), e); }

  // Call it once, after reading, with the drawing whose blocks were given to tables() in the same
  // order. DropCyclicInserts removes entities but no blocks, so the indexes still agree. The
  // database is handed over and the builder is empty afterwards.
  std::unique_ptr<Database> finish(DwgDrawing& drawing) {
    DropCyclicInserts(drawing);
    for (size_t k = 0; k < drawing.blocks.size() && k < ownBlocks_.size(); ++k)
      if (ownBlocks_[k])
        for (const DwgEntity& e : drawing.blocks[k].entities) append(*ownBlocks_[k], e);
    return std::move(db_);
  }

private:
  ObjectId linetypeId(const std::string& name, ObjectId fallback) {
    const ObjectId id = linetypes_.getAt(DecodeCodePageText(name, false));
    return id.isNull() ? fallback : id;
  }

  // Builds the entity, resolves the names in its record to ids and gives it to `owner`. The
  // lookups are cached by the file's spelling, so a name is decoded and searched for once per
  // table rather than once per entity.
  void append(BlockTableRecord& owner, const DwgEntity& e) {
    DbObject::Owned<Entity> entity = FromRecord(*db_, e);
    if (e.kind == DwgKind::Insert || e.kind == DwgKind::Dimension) {
      // A failed lookup is remembered too: the entry then holds a null id, and later inserts of
      // that name do not search again.
      auto [block, newBlock] = blockIds_.try_emplace(e.block);
      if (newBlock) block->second = blocks_.getAt(DecodeCodePageText(e.block, false));
      // A null block, when the file names none, draws nothing.
      if (auto* insert = dynamic_cast<BlockReference*>(entity.get())) insert->blockId = block->second;
      if (auto* dimension = dynamic_cast<Dimension*>(entity.get())) dimension->blockId = block->second;
    }
    // Neighbouring entities mostly share their layer and linetype.
    if (e.layer != lastLayer_) {
      lastLayer_ = e.layer;
      auto [layer, newLayer] = layerIds_.try_emplace(e.layer);
      if (newLayer) {
        const ObjectId id = layers_.getAt(DecodeCodePageText(e.layer, false));
        // An entity on a layer the file did not define goes to layer "0".
        layer->second = id.isNull() ? db_->getLayerZeroId() : id;
      }
      layerId_ = layer->second;
    }
    entity->setLayer(layerId_);
    if (e.linetype != lastLinetype_) {
      lastLinetype_ = e.linetype;
      // An empty name stands for ByLayer, and a name missing from the table falls back to ByLayer
      // as well.
      auto [linetype, newLinetype] = linetypeIds_.try_emplace(e.linetype);
      if (newLinetype)
        linetype->second =
            e.linetype.empty() ? db_->getLinetypeByLayerId() : linetypeId(e.linetype, db_->getLinetypeByLayerId());
      linetypeId_ = linetype->second;
    }
    entity->setLinetype(linetypeId_);
    if (e.kind == DwgKind::Text || e.kind == DwgKind::MText) {
      // Text with no style name, or with one the table lacks, is given "Standard".
      const ObjectId style = e.style.empty() ? ObjectId() : styles_.getAt(DecodeCodePageText(e.style, false));
      const ObjectId id = style.isNull() ? db_->getTextStyleStandardId() : style;
      if (auto* text = dynamic_cast<Text*>(entity.get())) text->styleId = id;
      if (auto* mtext = dynamic_cast<MText*>(entity.get())) mtext->styleId = id;
    }
    // Accepts 0 to 256; anything else, such as -1 or 300, becomes 256, the index for ByLayer.
    entity->setColorIndex(e.color >= 0 && e.color <= 256 ? e.color : 256);
    if (e.trueColor >= 0) entity->setColor(FromTrueColor(e.trueColor));
    // A scale that is zero, negative, infinite or not a number is ignored and the entity keeps its
    // initial one.
    if (std::isfinite(e.linetypeScale) && e.linetypeScale > 0) entity->linetypeScale = e.linetypeScale;
    owner.appendEntity(std::move(entity));
  }

  // Must stay ahead of the table references: members are initialized in the order they are
  // declared, and those references are taken from the database.
  std::unique_ptr<Database> db_;
  SymbolTable& linetypes_ = db_->table(TableKind::Linetype);
  SymbolTable& layers_ = db_->table(TableKind::Layer);
  SymbolTable& blocks_ = db_->table(TableKind::Block);
  SymbolTable& styles_ = db_->table(TableKind::TextStyle);
  // Runs parallel to the file's block list, with null for a block that was passed over. The
  // database owns the records.
  std::vector<BlockTableRecord*> ownBlocks_;
  std::unordered_map<std::string, ObjectId> layerIds_, linetypeIds_, blockIds_;  // by the file's spelling
  // The starting value must differ from the first entity's name. An empty string would equal an
  // empty layer or linetype name, the lookup would be skipped and the entity would get a null id.
  std::string lastLayer_ = "\n", lastLinetype_ = "\n";
  // The ids found for lastLayer_ and lastLinetype_; each pair has to change together.
  ObjectId layerId_, linetypeId_;
};

}  // namespace

// The version is taken from the bytes first because the builder records it in the new database.
// ReadDwgFile then feeds tables and model-space entities to the builder and returns the drawing,
// whose blocks finish() fills in last.
std::unique_ptr<Database> readDwg(std::span<const std::uint8_t> bytes) {
  const DwgVersion fileVersion = DwgFileVersion(bytes);
  // R2000 is the answer for its own version and for any other value not named here.
  DatabaseBuilder builder(fileVersion == DwgVersion::R12     ? Version::R12
                          : fileVersion == DwgVersion::R14   ? Version::R14
                          : fileVersion == DwgVersion::R2004 ? Version::R2004
                                                             : Version::R2000);
  DwgDrawing drawing = ReadDwgFile(bytes, builder);
  return builder.finish(drawing);
}

}  // namespace cadkit
