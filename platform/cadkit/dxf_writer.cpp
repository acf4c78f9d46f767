// Writes a database as DXF of R12, R14, 2000 or 2004, in text or binary form.
// R12 has no handles, subclass markers, block records or objects; R14 adds
// them; 2000 adds layouts and plot styles; 2004 adds true colours. Every
// kind of entity is written; what R12 lacks goes as its nearest entities
// (MTEXT as TEXT lines, ELLIPSE and SPLINE as polylines, HATCH as its
// boundaries and fill lines). Only an entity no file can hold (a circle
// without radius) is left out, and the report names it.

#include "platform/cadkit/dxf_groups.h"
#include "platform/cadkit/entities.h"
#include "platform/cadkit/files.h"
#include "platform/cadkit/r12_shapes.h"
#include "platform/cadkit/text_codec.h"

#include <algorithm>
#include <cmath>

namespace cadkit {

namespace {

using dxf::GroupWriter;

// Text in the code page: its characters as their bytes, the others as \U+XXXX
// escapes. A group value is one line: control characters become spaces.
std::string EncodeText(std::string_view utf8, bool* replaced = nullptr)
{
    std::string line(utf8);
    bool ascii = true;
    for (char& c : line) {
        // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would otherwise be
        // negative, count as below 0x20 and be blanked. A line feed inside a value would end the
        // group early in a text file and shift every code and value after it; "A\nB" is written as
        // "A B".
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    }
    return ascii ? line : EncodeCodePageText(line, replaced);
}

// A vector is tested by adding it to Point3d{}, which gives a point with the same three
// coordinates.
bool Finite(const Point3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The database holds angles in radians while the angle groups (50, 51) are in degrees: kPi / 2 is
// written as 90. The ellipse parameters in groups 41 and 42 are the exception and stay in radians.
constexpr double kDegreesPerRadian = 180.0 / kPi;

// Walks the database once and appends groups to one output string, section by section in the order
// DXF fixes. Each entity method checks its whole input before it emits the first group, because
// groups already appended cannot be taken back and may have gone to the sink; keep to this when
// adding a kind. The version is asked for only through `handles()`, `layouts()` and a few direct
// comparisons, so one code path serves the four formats.
class DxfWriter {
public:
    // `g_` and `out_` work on the same string: the first appends to it, the second lets
    // `entityList` measure and empty it. The third argument to `g_` singles out binary R12, whose
    // group codes take one byte where later binary files take two. The sentinel has to be the
    // first bytes of a binary file, so it is appended here, before any group.
    DxfWriter(const Database& db, Version version, int precision, bool binary, std::string& out,
              WriteReport& report, const DxfSink* sink = nullptr)
        : db_(db), version_(version), g_(out, binary, binary && version == Version::R12, precision), report_(report),
          name(report.renamed), out_(out), sink_(sink)
    {
        if (binary)
            out.append(dxf::kBinarySentinel);
    }

    // Meant to run once per writer, as it appends to what the constructor began. The header comes
    // first and already states the handle seed, so `extraHandles` has to work out beforehand how
    // many handles the later sections will hand out.
    void write()
    {
        nextHandle_ = db_.handseed();
        header();
        if (handles())
            classes();
        tables();
        blocks();
        entities();
        if (handles())
            objects();
        g_.string(0, "EOF");
    }

private:
    // Both tests rely on the enumerators of Version; `layouts()` also on their rising in order of
    // release. R14 is the one format with handles but without layouts.
    bool handles() const { return version_ != Version::R12; }
    bool layouts() const { return version_ >= Version::R2000; }

    void section(const char* name)
    {
        g_.string(0, "SECTION");
        g_.string(2, name);
    }
    void endSection() { g_.string(0, "ENDSEC"); }

    // Each variable is a group 9 with its name followed by a group whose code depends on the
    // variable. The code page named here has to agree with the one EncodeText encodes to, or
    // accented characters would be read back as others.
    void header()
    {
        section("HEADER");
        g_.string(9, "$ACADVER");
        g_.string(1, VersionName(version_));
        g_.string(9, "$DWGCODEPAGE");
        g_.string(3, "ANSI_1252");
        g_.string(9, "$INSBASE");
        g_.point(10, {});
        g_.string(9, "$LUNITS");
        g_.integer(70, db_.getLUNITS());
        g_.string(9, "$LTSCALE");
        g_.real(40, db_.getLTSCALE());
        g_.string(9, "$CLAYER");
        g_.string(8, "0");
        if (handles()) {
            g_.string(9, "$MEASUREMENT");
            g_.integer(70, static_cast<int>(db_.getMEASUREMENT()));
            g_.string(9, "$HANDSEED");
            // The seed must lie above every handle in the file. With a database seed of 0x100 and
            // one 3D polyline of 4 points, the vertices take 0x100 to 0x103, the end mark 0x104,
            // and the seed written is 0x105.
            g_.handle(5, db_.handseed() + extraHandles());
        }
        endSection();
    }

    // Declares the object classes that `objects` uses beyond the built-in ones. R14 gets the
    // section with nothing in it, which fits because `wanted` keeps the layout and plot style
    // entries of the root dictionary out of such files.
    void classes()
    {
        section("CLASSES");
        if (layouts()) {
            auto cls = [&](const char* dxfName, const char* cppName, int flags) {
                g_.string(0, "CLASS");
                g_.string(1, dxfName);
                g_.string(2, cppName);
                g_.string(3, "ObjectDBX Classes");
                g_.integer(90, flags);
                g_.integer(280, 0);
                g_.integer(281, 0);
            };
            cls("ACDBDICTIONARYWDFLT", "AcDbDictionaryWithDefault", 0);
            cls("ACDBPLACEHOLDER", "AcDbPlaceHolder", 0);
            cls("LAYOUT", "AcDbLayout", 0);
        }
        endSection();
    }

    // The handles the writer gives what has none of its own in the
    // database: a 3D polyline's vertices and end mark.
    std::uint64_t extraHandles() const
    {
        // Counts through every block, including polylines that `polyline3d` will refuse. The
        // result is therefore an upper limit: a gap below the seed does no harm, while a count too
        // low would let the seed collide with a handle in use. A change to how many handles
        // `polyline3d` takes must be made here too.
        std::uint64_t count = 0;
        for (const DbObject* object : records(TableKind::Block))
            for (ObjectIterator it = static_cast<const BlockTableRecord*>(object)->newIterator(); !it.done(); it.step())
                if (const auto* spatial = dynamic_cast<const Polyline3d*>(it.entity()))
                    count += spatial->points.size() + 1;
        return count;
    }

    // The cast also yields null when the id opens nothing, so a missing record and one of another
    // class both give the fallback.
    std::string nameOf(ObjectId id, const char* fallback) const
    {
        auto* record = dynamic_cast<const SymbolTableRecord*>(id.openObject());
        return record ? record->name : fallback;
    }

    // R12 keeps the layout blocks under other names.
    std::string blockName(const BlockTableRecord& block) const
    {
        if (version_ == Version::R12) {
            if (block.objectId() == db_.getModelSpaceId())
                return "$MODEL_SPACE";
            if (block.objectId() == db_.getPaperSpaceId())
                return "$PAPER_SPACE";
        }
        return block.name;
    }

    // Dimension styles carry their handle in group 105 because group 5 already had another meaning
    // in that record. Every other table record uses 5. The caller goes on with the name in group
    // 2.
    void recordStart(const char* type, const SymbolTableRecord& record, const char* subclass)
    {
        g_.string(0, type);
        if (handles()) {
            g_.handle(record.type() == ObjectType::DimStyleRecord ? 105 : 5, record.handle());
            g_.handle(330, record.ownerId().handle());
            g_.string(100, "AcDbSymbolTableRecord");
            g_.string(100, subclass);
        }
    }

    // Collected up front because a table states its number of records before the first of them.
    // The pointers belong to the database and hold as long as it is not changed.
    std::vector<const DbObject*> records(TableKind kind) const
    {
        std::vector<const DbObject*> list;
        for (ObjectIterator it = db_.table(kind).newIterator(); !it.done(); it.step())
            list.push_back(it.objectId().openObject());
        return list;
    }

    // `count` is passed in rather than taken from the table, since a caller may leave records out,
    // as `linetypes` does for R12. The caller writes the records and closes with ENDTAB.
    void tableStart(const char* name, const SymbolTable& table, std::size_t count)
    {
        g_.string(0, "TABLE");
        g_.string(2, name);
        if (handles()) {
            g_.handle(5, table.handle());
            g_.handle(330, 0);
            g_.string(100, "AcDbSymbolTable");
        }
        g_.integer(70, static_cast<std::int64_t>(count));
        if (handles() && table.kind() == TableKind::DimStyle)
            g_.string(100, "AcDbDimStyleTable");
    }

    // The block record table is left out for R12, which has none. The others appear in all
    // versions, even when they hold no records.
    void tables()
    {
        section("TABLES");
        viewports();
        linetypes();
        layers();
        styles();
        emptyTable("VIEW", TableKind::View);
        emptyTable("UCS", TableKind::Ucs);
        namesOnlyTable(TableKind::RegApp, "APPID", "AcDbRegAppTableRecord");
        namesOnlyTable(TableKind::DimStyle, "DIMSTYLE", "AcDbDimStyleTableRecord");
        if (handles())
            blockRecords();
        endSection();
    }

    // The header and ENDTAB with nothing between. The table's own handle still goes in where the
    // version has handles.
    void emptyTable(const char* name, TableKind kind)
    {
        tableStart(name, db_.table(kind), 0);
        g_.string(0, "ENDTAB");
    }

    // The name, flags, centre, height and aspect ratio come from the record; the rest is the same
    // for every viewport. Groups 16 and 17 set a view direction along +Z onto a target at the
    // origin, which is a plan view.
    void viewports()
    {
        auto list = records(TableKind::Viewport);
        tableStart("VPORT", db_.table(TableKind::Viewport), list.size());
        for (const DbObject* object : list) {
            const auto& vp = static_cast<const ViewportTableRecord&>(*object);
            recordStart("VPORT", vp, "AcDbViewportTableRecord");
            g_.string(2, EncodeText(vp.name));
            g_.integer(70, vp.flags);
            g_.point2d(10, 0, 0);
            g_.point2d(11, 1, 1);
            g_.point2d(12, vp.center.x, vp.center.y);
            g_.point2d(13, 0, 0);
            g_.point2d(14, 0.5, 0.5);
            g_.point2d(15, 0.5, 0.5);
            g_.point(16, {0, 0, 1});
            g_.point(17, {0, 0, 0});
            g_.real(40, vp.height);
            g_.real(41, vp.aspectRatio);
            g_.real(42, 50);
            g_.real(43, 0);
            g_.real(44, 0);
            g_.real(50, 0);
            g_.real(51, 0);
            g_.integer(71, 0);
            g_.integer(72, 1000);
            g_.integer(73, 1);
            g_.integer(74, 3);
            g_.integer(75, 0);
            g_.integer(76, 0);
            g_.integer(77, 0);
            g_.integer(78, 0);
        }
        g_.string(0, "ENDTAB");
    }

    void linetypes()
    {
        std::vector<const DbObject*> list;
        for (const DbObject* object : records(TableKind::Linetype)) {
            // R12 knows by-layer and by-block only as names on entities.
            if (!handles() && (object->objectId() == db_.getLinetypeByLayerId() ||
                               object->objectId() == db_.getLinetypeByBlockId()))
                continue;
            list.push_back(object);
        }
        tableStart("LTYPE", db_.table(TableKind::Linetype), list.size());
        for (const DbObject* object : list) {
            const auto& lt = static_cast<const LinetypeTableRecord&>(*object);
            recordStart("LTYPE", lt, "AcDbLinetypeTableRecord");
            g_.string(2, EncodeText(lt.name));
            g_.integer(70, lt.flags);
            g_.string(3, EncodeText(lt.comments));
            // 65 is the character code of "A", the one alignment the format defines.
            g_.integer(72, 65);
            g_.integer(73, lt.numDashes());
            g_.real(40, lt.patternLength);
            // The number of 49 groups has to equal the count in group 73. From R14 on a 74 follows
            // each dash, with 0 for a plain dash that holds no shape or text.
            for (double dash : lt.dashes) {
                g_.real(49, dash);
                if (handles())
                    g_.integer(74, 0);
            }
        }
        g_.string(0, "ENDTAB");
    }

    // Looks up the default entry of the plot style dictionary, going from the named objects
    // dictionary to ACAD_PLOTSTYLENAME. A null id comes back if either is missing, and `layers`
    // then writes no group 390.
    ObjectId plotStyleNormal() const
    {
        auto* named = dynamic_cast<const Dictionary*>(db_.getNamedObjectsDictionaryId().openObject());
        if (!named)
            return {};
        auto* styles = dynamic_cast<const Dictionary*>(named->getAt("ACAD_PLOTSTYLENAME").openObject());
        return styles ? styles->defaultId : ObjectId{};
    }

    void layers()
    {
        auto list = records(TableKind::Layer);
        tableStart("LAYER", db_.table(TableKind::Layer), list.size());
        ObjectId normal = plotStyleNormal();
        for (const DbObject* object : list) {
            const auto& layer = static_cast<const LayerTableRecord&>(*object);
            recordStart("LAYER", layer, "AcDbLayerTableRecord");
            g_.string(2, name(layer.name, "layer"));
            g_.integer(70, layer.flags);
            // The sign of group 62 says whether the layer is on, so the number itself must be a
            // real index from 1 to 255. Colour 3 on a layer that is off is written as -3; 0 or 300
            // falls back to 7. Zero could not carry the sign at all.
            int color = layer.color >= 1 && layer.color <= 255 ? layer.color : 7;
            g_.integer(62, layer.isOff ? -color : color);
            // Red, green and blue are packed into one number, 255, 128, 0 giving 16744448. The
            // index in group 62 is written as well, so the off state is kept there.
            if (version_ >= Version::R2004 && layer.trueColor.isByColor())
                g_.integer(420, (layer.trueColor.red() << 16) | (layer.trueColor.green() << 8) |
                                    layer.trueColor.blue());
            g_.string(6, EncodeText(nameOf(layer.linetypeId, "Continuous")));
            if (layouts()) {
                // Plotting is the default, so only a layer that must not plot gets the group.
                if (!layer.isPlottable)
                    g_.integer(290, 0);
                g_.integer(370, layer.lineWeight);
                if (!normal.isNull())
                    g_.handle(390, normal.handle());
            }
        }
        g_.string(0, "ENDTAB");
    }

    void styles()
    {
        auto list = records(TableKind::TextStyle);
        tableStart("STYLE", db_.table(TableKind::TextStyle), list.size());
        for (const DbObject* object : list) {
            const auto& style = static_cast<const TextStyleTableRecord&>(*object);
            recordStart("STYLE", style, "AcDbTextStyleTableRecord");
            g_.string(2, name(style.name, "text style"));
            g_.integer(70, style.flags);
            g_.real(40, style.textSize);
            g_.real(41, style.xScale);
            // The one angle in this record, and it goes out in degrees; the two size fields and
            // the width scale are written as they stand.
            g_.real(50, style.obliquingAngle * kDegreesPerRadian);
            g_.integer(71, style.generationFlags);
            g_.real(42, style.priorSize);
            g_.string(3, EncodeText(style.fileName));
            g_.string(4, EncodeText(style.bigFontFileName));
        }
        g_.string(0, "ENDTAB");
    }

    // A table whose records hold only their name and flags.
    void namesOnlyTable(TableKind kind, const char* type, const char* subclass)
    {
        auto list = records(kind);
        tableStart(type, db_.table(kind), list.size());
        for (const DbObject* object : list) {
            const auto& record = static_cast<const SymbolTableRecord&>(*object);
            recordStart(type, record, subclass);
            // One side being a string_view makes this compare characters. Two `const char*` would
            // compare addresses, which need not be equal even for equal literals.
            g_.string(2, name(record.name, type == std::string_view("APPID") ? "application" : "dimension style"));
            g_.integer(70, record.flags);
        }
        g_.string(0, "ENDTAB");
    }

    // Names each block once more with its handle, which the BLOCK and ENDBLK entities in `blocks`
    // then give as their owner. From 2000 on the record also points to its layout, and `layout`
    // points back in its last group.
    void blockRecords()
    {
        auto list = records(TableKind::Block);
        tableStart("BLOCK_RECORD", db_.table(TableKind::Block), list.size());
        for (const DbObject* object : list) {
            const auto& block = static_cast<const BlockTableRecord&>(*object);
            recordStart("BLOCK_RECORD", block, "AcDbBlockTableRecord");
            g_.string(2, name(block.name, "block"));
            if (layouts())
                g_.handle(340, block.layoutId.handle());
        }
        g_.string(0, "ENDTAB");
    }

    // Every block has a BLOCK and an ENDBLK, each with a handle of its own kept in the record.
    // Layout blocks are written with nothing between the two, as model space's entities belong in
    // the ENTITIES section; writing them here as well would give the same handles twice.
    void blocks()
    {
        section("BLOCKS");
        for (const DbObject* object : records(TableKind::Block)) {
            const auto& block = static_cast<const BlockTableRecord&>(*object);
            bool paper = block.objectId() == db_.getPaperSpaceId();
            // A reference, kept while `entityList` runs and itself asks `name` for more spellings.
            // It relies on NameSpelling leaving strings it has returned where they are.
            const std::string& spelled = name(blockName(block), "block");
            g_.string(0, "BLOCK");
            if (handles()) {
                g_.handle(5, block.blockBeginHandle);
                g_.handle(330, block.handle());
                g_.string(100, "AcDbEntity");
            }
            // Group 67 marks what lies in paper space; without it model space is meant. BLOCK and
            // ENDBLK have to agree on it.
            if (paper)
                g_.integer(67, 1);
            g_.string(8, "0");
            if (handles())
                g_.string(100, "AcDbBlockBegin");
            g_.string(2, spelled);
            g_.integer(70, block.flags);
            g_.point(10, block.origin);
            g_.string(3, spelled);
            g_.string(1, "");
            if (!block.isLayout())
                entityList(block);
            g_.string(0, "ENDBLK");
            if (handles()) {
                g_.handle(5, block.blockEndHandle);
                g_.handle(330, block.handle());
                g_.string(100, "AcDbEntity");
            }
            if (paper)
                g_.integer(67, 1);
            g_.string(8, "0");
            if (handles())
                g_.string(100, "AcDbBlockEnd");
        }
        endSection();
    }

    void entities()
    {
        section("ENTITIES");
        entityList(db_.modelSpace());
        endSection();
    }

    // Writes a block's entities in their stored order, for block definitions and for model space
    // alike. One that is refused costs only itself: its kind and reason go to the report and the
    // loop carries on.
    void entityList(const BlockTableRecord& block)
    {
        for (ObjectIterator it = block.newIterator(); !it.done(); it.step()) {
            if (const Entity* entity = it.entity())
                if (!writeEntity(*entity))
                    report_.skip(std::string(EntityTypeName(entity->type())) + ": " + why_);
            // Tested between entities, so a piece ends on a whole entity and may exceed kSinkPiece
            // by the length of the last one. The first piece also holds the header and tables
            // written before it. Clearing the string is sound as long as GroupWriter keeps no
            // position in it.
            if (sink_ && out_.size() >= kSinkPiece) {
                (*sink_)(out_);
                out_.clear();
            }
        }
    }

    // The groups that all entities share, in the order readers expect: type, handle, owner, layer,
    // then the properties, and last the marker of the entity's own class. A property equal to its
    // default is not written, since its absence means by-layer, or a linetype scale of 1.
    // `subclass` may be null for a kind that needs no marker.
    void common(const Entity& e, const char* type, const char* subclass)
    {
        g_.string(0, type);
        if (handles()) {
            g_.handle(5, e.handle());
            g_.handle(330, e.ownerId().handle());
            g_.string(100, "AcDbEntity");
        }
        g_.string(8, layerName(e.layer));
        if (!e.linetype.isNull() && !(e.linetype == db_.getLinetypeByLayerId()))
            g_.string(6, linetypeName(e.linetype));
        if (!e.entityColor.isByLayer())
            g_.integer(62, e.entityColor.colorIndex());
        // 2004 files hold both the index in 62 and the exact colour in 420. Older formats get the
        // index alone, so an exact colour is reduced to it there.
        if (version_ >= Version::R2004 && e.entityColor.isByColor())
            g_.integer(420, (e.entityColor.red() << 16) | (e.entityColor.green() << 8) | e.entityColor.blue());
        if (e.linetypeScale != 1)
            g_.real(48, e.linetypeScale);
        if (layouts() && e.lineWeight != -1)
            g_.integer(370, e.lineWeight);
        if (handles() && subclass)
            g_.string(100, subclass);
    }

    // An entity's layer and linetype as spelled in the file: entities come
    // in long runs on one layer and linetype, so the last ones are kept.
    const std::string& layerName(ObjectId id)
    {
        if (!lastLayerName_ || !(id == lastLayer_)) {
            lastLayerName_ = &name(nameOf(id, "0"), "layer");
            lastLayer_ = id;
        }
        return *lastLayerName_;
    }
    // EncodeText returns a temporary, so here the string itself is stored, with a flag to say that
    // it is filled. Going through EncodeText gives the same spelling as the record written by
    // `linetypes`. The reference changes its content with the next call for another linetype.
    const std::string& linetypeName(ObjectId id)
    {
        if (!lastLinetypeKnown_ || !(id == lastLinetype_)) {
            lastLinetypeName_ = EncodeText(nameOf(id, "BYLAYER"));
            lastLinetype_ = id;
            lastLinetypeKnown_ = true;
        }
        return lastLinetypeName_;
    }

    // An absent normal means +Z, and only an exactly equal one is left out. A normal that is
    // merely close to Z is written in full.
    void normal(const Vector3d& n)
    {
        if (!(n == Vector3d::kZAxis))
            g_.vector(210, n);
    }

    // Zero is what readers assume when group 39 is missing.
    void thickness(double t)
    {
        if (t != 0)
            g_.real(39, t);
    }

    // Returns false with the reason in `why_` when the entity was left out. The casts rest on
    // `type()` naming the actual class, and Solid and Trace share one.
    bool writeEntity(const Entity& e)
    {
        if (version_ == Version::R12 && NeedsR12StandIn(e.type())) {
            std::vector<std::unique_ptr<Entity>> standIns;
            if (!R12StandIns(e, standIns, why_))
                return false;
            for (const auto& standIn : standIns)
                writeEntity(*standIn);
            return true;
        }
        switch (e.type()) {
        case ObjectType::Line: return line(static_cast<const Line&>(e));
        case ObjectType::Polyline: return polyline(static_cast<const Polyline&>(e));
        case ObjectType::Polyline2d: {
            Polyline p = static_cast<const Polyline2d&>(e).toPolyline();
            return polylineAs(e, p);
        }
        case ObjectType::Circle: return circle(static_cast<const Circle&>(e));
        case ObjectType::Arc: return arc(static_cast<const Arc&>(e));
        case ObjectType::Text: return text(static_cast<const Text&>(e));
        case ObjectType::Solid:
        case ObjectType::Trace: return solid(static_cast<const Solid&>(e));
        case ObjectType::Face: return face(static_cast<const Face&>(e));
        case ObjectType::Point: return point(static_cast<const Point&>(e));
        case ObjectType::Polyline3d: {
            const auto& spatial = static_cast<const Polyline3d&>(e);
            return polyline3d(e, spatial.points, spatial.isClosed);
        }
        case ObjectType::Ellipse: return ellipse(static_cast<const Ellipse&>(e));
        case ObjectType::Spline: return spline(static_cast<const Spline&>(e));
        case ObjectType::MText: return mtext(static_cast<const MText&>(e));
        case ObjectType::BlockReference: return insert(static_cast<const BlockReference&>(e));
        case ObjectType::Dimension: return dimension(static_cast<const Dimension&>(e));
        case ObjectType::Hatch: return hatch(static_cast<const Hatch&>(e));
        default: return fail("a kind the writer does not know");
        }
    }

    static constexpr const char* kNotFinite = "a point or size that is not finite";
    // Keeps the pointer and not the text, so `why` has to outlive the call; string literals do.
    // Returning false lets a check end with `return fail(...)`.
    bool fail(const char* why)
    {
        why_ = why;
        return false;
    }

    bool line(const Line& e)
    {
        if (!Finite(e.start) || !Finite(e.end))
            return fail(kNotFinite);
        common(e, "LINE", "AcDbLine");
        thickness(e.thickness);
        g_.point(10, e.start);
        g_.point(11, e.end);
        normal(e.normal);
        return true;
    }

    bool polyline(const Polyline& e) { return polylineAs(e, e); }

    // `shape` holds the geometry, `e` the entity's own handle and owner.
    bool polylineAs(const Entity& e, const Polyline& shape)
    {
        if (shape.vertices.size() < 2)
            return fail("fewer than two vertices");
        for (const PolylineVertex& v : shape.vertices)
            if (!std::isfinite(v.point.x) || !std::isfinite(v.point.y) || !std::isfinite(v.bulge))
                return fail(kNotFinite);
        // One width for the whole polyline holds only if every vertex starts and ends with the
        // first one's start width. Vertices of 2 to 2 throughout give a single group 43 of 2; one
        // vertex of 2 to 0 puts 40 and 41 on all of them.
        bool constant = true;
        double width = shape.vertices.front().startWidth;
        for (const PolylineVertex& v : shape.vertices)
            constant = constant && v.startWidth == width && v.endWidth == width;
        // R12 has defaults in its header entity instead, so a varying width is passed as 0 and
        // each vertex that differs from it writes its own.
        if (version_ == Version::R12)
            return polylineR12(e, shape, constant ? width : 0.0);
        common(e, "LWPOLYLINE", "AcDbPolyline");
        g_.integer(90, static_cast<std::int64_t>(shape.vertices.size()));
        g_.integer(70, shape.isClosed ? 1 : 0);
        if (constant)
            g_.real(43, width);
        if (shape.elevation != 0)
            g_.real(38, shape.elevation);
        thickness(shape.thickness);
        for (const PolylineVertex& v : shape.vertices) {
            g_.point2d(10, v.point.x, v.point.y);
            if (!constant) {
                g_.real(40, v.startWidth);
                g_.real(41, v.endWidth);
            }
            if (v.bulge != 0)
                g_.real(42, v.bulge);
        }
        normal(shape.normal);
        return true;
    }

    // R12 has no lightweight polyline: a POLYLINE, its VERTEX entities and SEQEND.
    bool polylineR12(const Entity& e, const Polyline& shape, double width)
    {
        // The layer is needed again for every vertex and the end mark, which carry one of their
        // own in R12. The copy stays valid whatever `common` looks up in the meantime.
        const std::string layer = name(nameOf(e.layer, "0"), "layer");
        common(e, "POLYLINE", nullptr);
        // Group 66 announces that VERTEX entities follow; they run until SEQEND. No handles are
        // written because this method is reached for R12 only.
        g_.integer(66, 1);
        g_.point(10, {0, 0, shape.elevation});
        thickness(shape.thickness);
        g_.integer(70, shape.isClosed ? 1 : 0);
        if (width != 0) {
            g_.real(40, width);
            g_.real(41, width);
        }
        normal(shape.normal);
        for (const PolylineVertex& v : shape.vertices) {
            g_.string(0, "VERTEX");
            g_.string(8, layer);
            // A lightweight polyline has its elevation once, while here every vertex repeats it as
            // its z. It must equal the z of the header point.
            g_.point(10, {v.point.x, v.point.y, shape.elevation});
            if (v.startWidth != width || v.endWidth != width) {
                g_.real(40, v.startWidth);
                g_.real(41, v.endWidth);
            }
            if (v.bulge != 0)
                g_.real(42, v.bulge);
            g_.integer(70, 0);
        }
        g_.string(0, "SEQEND");
        g_.string(8, layer);
        return true;
    }

    bool circle(const Circle& e)
    {
        // Written as a negated comparison so that a radius that is not a number is refused too;
        // `radius <= 0` would let it pass.
        if (!(e.radius > 0) || !std::isfinite(e.radius) || !Finite(e.center))
            return fail("no radius");
        common(e, "CIRCLE", "AcDbCircle");
        thickness(e.thickness);
        g_.point(10, e.center);
        g_.real(40, e.radius);
        normal(e.normal);
        return true;
    }

    bool arc(const Arc& e)
    {
        if (!(e.radius > 0) || !std::isfinite(e.radius) || !Finite(e.center) || !std::isfinite(e.startAngle) ||
            !std::isfinite(e.endAngle))
            return fail("no radius");
        // An arc has two class parts: the circle's, with centre and radius, and then its own with
        // the two angles. The second marker therefore stands between the normal and group 50.
        common(e, "ARC", "AcDbCircle");
        thickness(e.thickness);
        g_.point(10, e.center);
        g_.real(40, e.radius);
        normal(e.normal);
        if (handles())
            g_.string(100, "AcDbArc");
        g_.real(50, e.startAngle * kDegreesPerRadian);
        g_.real(51, e.endAngle * kDegreesPerRadian);
        return true;
    }

    bool text(const Text& e)
    {
        if (!Finite(e.position) || !Finite(e.alignmentPoint()) || !std::isfinite(e.height) ||
            !std::isfinite(e.rotation))
            return fail(kNotFinite);
        common(e, "TEXT", "AcDbText");
        thickness(e.thickness);
        g_.point(10, e.position);
        g_.real(40, e.height);
        g_.string(1, EncodeText(e.textString));
        if (e.rotation != 0)
            g_.real(50, e.rotation * kDegreesPerRadian);
        if (e.widthFactor != 1)
            g_.real(41, e.widthFactor);
        if (e.oblique != 0)
            g_.real(51, e.oblique * kDegreesPerRadian);
        g_.string(7, name(nameOf(e.styleId, "Standard"), "text style"));
        if (e.horizontalMode != TextHorzMode::Left)
            g_.integer(72, static_cast<int>(e.horizontalMode));
        // The second point matters only when the text is aligned other than by default; the text
        // is then placed by it. For plain left, baseline text it is omitted and group 10 alone
        // decides.
        if (!e.isDefaultAlignment())
            g_.point(11, e.alignmentPoint());
        normal(e.normal);
        // The class marker appears a second time because the format splits the text's groups in
        // two, and the vertical alignment in 73 belongs to the second part. Moved ahead of the
        // marker it would be read as part of the first.
        if (handles())
            g_.string(100, "AcDbText");
        if (e.verticalMode != TextVertMode::Base)
            g_.integer(73, static_cast<int>(e.verticalMode));
        return true;
    }

    bool solid(const Solid& e)
    {
        for (const Point3d& p : e.points)
            if (!Finite(p))
                return fail(kNotFinite);
        common(e, e.type() == ObjectType::Trace ? "TRACE" : "SOLID", "AcDbTrace");
        thickness(e.thickness);
        // The four corners take the codes 10, 11, 12 and 13 in stored order. The order is not
        // changed here, so the database must already hold them as the format wants them.
        for (int i = 0; i < 4; ++i)
            g_.point(10 + i, e.points[static_cast<std::size_t>(i)]);
        normal(e.normal);
        return true;
    }

    bool face(const Face& e)
    {
        for (const Point3d& p : e.points)
            if (!Finite(p))
                return fail(kNotFinite);
        common(e, "3DFACE", "AcDbFace");
        for (int i = 0; i < 4; ++i)
            g_.point(10 + i, e.points[static_cast<std::size_t>(i)]);
        // A bit for each edge that is not drawn; 0, with all edges visible, is the default and is
        // left out.
        if (e.invisibleEdges)
            g_.integer(70, e.invisibleEdges);
        return true;
    }

    bool point(const Point& e)
    {
        if (!Finite(e.position))
            return fail(kNotFinite);
        common(e, "POINT", "AcDbPoint");
        g_.point(10, e.position);
        thickness(e.thickness);
        normal(e.normal);
        return true;
    }

    // A 3D polyline: POLYLINE with the 3D flag, its VERTEX entities and SEQEND.
    // R12 files also hold what stands in for curves they lack this way.
    bool polyline3d(const Entity& e, const std::vector<Point3d>& points, bool closed)
    {
        if (points.size() < 2)
            return fail("fewer than two vertices");
        for (const Point3d& p : points)
            if (!Finite(p))
                return fail(kNotFinite);
        const std::string layer = name(nameOf(e.layer, "0"), "layer");
        common(e, "POLYLINE", "AcDb3dPolyline");
        const std::uint64_t owner = e.handle();
        g_.integer(66, 1);
        g_.point(10, {});
        // Bit 8 says the polyline is three-dimensional and bit 1 that it is closed, so a closed
        // one gets 9. The zero point before it is a placeholder that the format asks for; the
        // positions are in the vertices.
        g_.integer(70, 8 | (closed ? 1 : 0));
        // Starts a vertex or the end mark. Each takes the next free handle and names the polyline
        // as its owner; SEQEND has no class markers. In R12 no handle is used up. The points plus
        // one taken here are what `extraHandles` counted for the seed.
        auto mark = [&](const char* type, const char* subclass) {
            g_.string(0, type);
            if (handles()) {
                g_.handle(5, nextHandle_++);
                g_.handle(330, owner);
                g_.string(100, "AcDbEntity");
            }
            g_.string(8, layer);
            if (handles() && subclass) {
                g_.string(100, "AcDbVertex");
                g_.string(100, subclass);
            }
        };
        for (const Point3d& p : points) {
            mark("VERTEX", "AcDb3dPolylineVertex");
            g_.point(10, p);
            // 32 marks a vertex of a 3D polyline, matching the 8 in the header.
            g_.integer(70, 32);
        }
        mark("SEQEND", nullptr);
        return true;
    }

    bool ellipse(const Ellipse& source)
    {
        // A working copy of the geometry alone, since the axes may be swapped below. `common` is
        // still given `source`, which has the handle, owner, layer and colour that this local
        // lacks.
        Ellipse e;
        e.center = source.center, e.majorAxis = source.majorAxis, e.normal = source.normal;
        e.radiusRatio = source.radiusRatio, e.startParam = source.startParam, e.endParam = source.endParam;
        if (!Finite(e.center) || !Finite(Point3d{} + e.majorAxis) || !std::isfinite(e.startParam) ||
            !std::isfinite(e.endParam) || !(e.radiusRatio > 0) || !std::isfinite(e.radiusRatio) ||
            !(e.majorAxis.length() > 0))
            return fail(kNotFinite);
        // The minor axis is not stored; it is the unit normal crossed with the major axis, scaled
        // by the ratio. A normal of another length would stretch it, hence the normalising.
        Vector3d minor = e.normal.normal().crossProduct(e.majorAxis) * e.radiusRatio;
        // Swapping the axes turns the parameter's zero by a quarter, so both parameters go back by
        // it. With major (1,0,0), normal Z and ratio 2, the minor axis (0,2,0) becomes the major
        // one, the ratio 0.5 and the start 0 becomes -kPi / 2. The new minor axis is (-1,0,0), and
        // at -kPi / 2 the curve is again at (1,0,0), where it began.
        if (e.radiusRatio > 1) {
            // The files keep the longer axis as the major one.
            e.majorAxis = minor;
            e.radiusRatio = 1 / e.radiusRatio;
            e.startParam -= kPi / 2;
            e.endParam -= kPi / 2;
            minor = e.normal.normal().crossProduct(e.majorAxis) * e.radiusRatio;
        }
        common(source, "ELLIPSE", "AcDbEllipse");
        g_.point(10, e.center);
        g_.vector(11, e.majorAxis);
        normal(e.normal);
        g_.real(40, e.radiusRatio);
        g_.real(41, e.startParam);
        g_.real(42, e.endParam);
        return true;
    }

    bool spline(const Spline& e)
    {
        const std::size_t n = e.controlPoints.size();
        // Control points count only if the set is complete: more of them than the degree, exactly
        // n + degree + 1 knots, and weights for all or none. Degree 3 with 6 control points needs
        // 10 knots. Otherwise the spline goes out by its fit points with degree 3, provided there
        // are two or more.
        const bool byControl = n > static_cast<std::size_t>(e.degree) && e.degree >= 1 &&
                               e.knots.size() == n + static_cast<std::size_t>(e.degree) + 1 &&
                               (e.weights.empty() || e.weights.size() == n);
        if (!byControl && e.fitPoints.size() < 2)
            return fail("neither control points nor fit points enough for its degree");
        for (const Point3d& p : e.controlPoints)
            if (!Finite(p))
                return fail(kNotFinite);
        for (const Point3d& p : e.fitPoints)
            if (!Finite(p))
                return fail(kNotFinite);
        for (double k : e.knots)
            if (!std::isfinite(k))
                return fail(kNotFinite);
        common(e, "SPLINE", "AcDbSpline");
        normal(e.normal);
        // Bit 4 declares the curve rational. It is set whenever weights are written, even if the
        // stored flags lack it, so that the 41 groups are understood.
        std::int16_t flags = e.flags;
        if (byControl && !e.weights.empty())
            flags |= 4;
        g_.integer(70, flags);
        g_.integer(71, byControl ? e.degree : 3);
        // The counts come before the data and have to match the groups that follow. Without usable
        // control points both are 0, and the knots, weights and points are all withheld together.
        g_.integer(72, byControl ? static_cast<std::int64_t>(e.knots.size()) : 0);
        g_.integer(73, byControl ? static_cast<std::int64_t>(n) : 0);
        g_.integer(74, static_cast<std::int64_t>(e.fitPoints.size()));
        g_.real(42, 1e-10);
        g_.real(43, 1e-10);
        if (!e.fitPoints.empty())
            g_.real(44, 1e-10);
        if (byControl) {
            for (double k : e.knots)
                g_.real(40, k);
            for (double w : e.weights)
                g_.real(41, w);
            for (const Point3d& p : e.controlPoints)
                g_.point(10, p);
        }
        for (const Point3d& p : e.fitPoints)
            g_.point(11, p);
        return true;
    }

    bool mtext(const MText& e)
    {
        if (!Finite(e.location) || !Finite(Point3d{} + e.direction) || !std::isfinite(e.height) ||
            !std::isfinite(e.width))
            return fail(kNotFinite);
        // Held across `common`, which may ask `name` for the layer; like the other kept references
        // it needs the strings in `name` to stay in place.
        const std::string& style = name(nameOf(e.styleId, "Standard"), "text style");
        common(e, "MTEXT", "AcDbMText");
        g_.point(10, e.location);
        g_.real(40, e.height);
        g_.real(41, e.width);
        // The nine attachment points are numbered 1 to 9; anything else becomes 1, the top left.
        g_.integer(71, e.attachment >= 1 && e.attachment <= 9 ? e.attachment : 1);
        g_.integer(72, 1);
        // The contents in pieces of 250 bytes: all but the last as group 3.
        std::string contents = EncodeText(e.contents);
        std::size_t at = 0;
        // Contents of 600 bytes give two groups 3 of 250 and a group 1 of 100. Exactly 250 bytes
        // go whole into group 1, as does a shorter or empty text, so the closing group is present
        // in every case. The pieces are cut after encoding, because the limit applies to the bytes
        // in the file.
        while (contents.size() - at > 250) {
            g_.string(3, std::string_view(contents).substr(at, 250));
            at += 250;
        }
        g_.string(1, std::string_view(contents).substr(at));
        g_.string(7, style);
        normal(e.normal);
        // A direction of no length says nothing about the angle, so the text is laid along the X
        // axis.
        g_.vector(11, e.direction.length() > 0 ? e.direction : Vector3d::kXAxis);
        return true;
    }

    // Gives the block only if it can be referred to: present, not erased and not a layout.
    // `insert` and `dimension` refuse an entity when this is null, so the file does not name a
    // block that cannot be inserted.
    const BlockTableRecord* blockOf(ObjectId id) const
    {
        auto* block = dynamic_cast<const BlockTableRecord*>(id.openObject());
        return block && !block->isErased() && !block->isLayout() ? block : nullptr;
    }

    bool insert(const BlockReference& e)
    {
        const BlockTableRecord* block = blockOf(e.blockId);
        if (!block)
            return fail("no block to insert");
        if (!Finite(e.position) || !Finite(Point3d{} + e.scale) || !std::isfinite(e.rotation))
            return fail(kNotFinite);
        common(e, "INSERT", "AcDbBlockReference");
        // Passes through `blockName` and `name` exactly as the BLOCK entity does. The reference is
        // by name, so both have to be spelled alike.
        g_.string(2, name(blockName(*block), "block"));
        g_.point(10, e.position);
        // A scale of 1 and a rotation of 0 are what a reader assumes, so each is written only when
        // it differs.
        if (e.scale.x != 1)
            g_.real(41, e.scale.x);
        if (e.scale.y != 1)
            g_.real(42, e.scale.y);
        if (e.scale.z != 1)
            g_.real(43, e.scale.z);
        if (e.rotation != 0)
            g_.real(50, e.rotation * kDegreesPerRadian);
        normal(e.normal);
        return true;
    }

    // The dimension's picture is its block; the points the kit does not keep
    // are written as the definition point.
    bool dimension(const Dimension& e)
    {
        const BlockTableRecord* block = blockOf(e.blockId);
        if (!block)
            return fail("no block holding its picture");
        if (!Finite(e.definitionPoint) || !Finite(e.textPosition))
            return fail(kNotFinite);
        common(e, "DIMENSION", "AcDbDimension");
        g_.string(2, name(blockName(*block), "block"));
        g_.point(10, e.definitionPoint);
        g_.point(11, e.textPosition);
        g_.integer(70, e.dimensionType);
        g_.string(1, "");
        g_.string(3, name(nameOf(db_.table(TableKind::DimStyle).getAt("Standard"), "Standard"), "dimension style"));
        normal(e.normal);
        // The low three bits hold the kind and the higher ones are flags: 36 is kind 4, a radius,
        // with the flag 32. The mask gives 0 to 7, and the table has eight entries, so the index
        // cannot run past it. The full value still goes out in group 70.
        const int kind = e.dimensionType & 7;
        static const char* const kSubclass[] = {"AcDbAlignedDimension",     "AcDbAlignedDimension",
                                                "AcDb2LineAngularDimension", "AcDbDiametricDimension",
                                                "AcDbRadialDimension",       "AcDb3PointAngularDimension",
                                                "AcDbOrdinateDimension",     "AcDbAlignedDimension"};
        if (handles())
            g_.string(100, kSubclass[kind]);
        // Each kind expects its own points: diameter and radius take 15 with a leader length, the
        // angular kinds take 13 to 15, the two-line one 16 as well, and the rest 13 and 14.
        switch (kind) {
        case 3:
        case 4:
            g_.point(15, e.definitionPoint);
            g_.real(40, 0);
            break;
        case 2:
        case 5:
            g_.point(13, e.definitionPoint);
            g_.point(14, e.definitionPoint);
            g_.point(15, e.definitionPoint);
            if (kind == 2)
                g_.point(16, e.definitionPoint);
            break;
        default:
            g_.point(13, e.definitionPoint);
            g_.point(14, e.definitionPoint);
            break;
        }
        // A rotated dimension is an aligned one with a further class part, so its marker follows
        // the aligned part's points and not the first marker.
        if (kind == 0 && handles())
            g_.string(100, "AcDbRotatedDimension");
        return true;
    }

    bool hatch(const Hatch& e)
    {
        // Pointers into the hatch's own loops, for those with enough points to enclose an area.
        // Shorter ones are dropped while the hatch is kept. A single point that is not finite
        // refuses the whole hatch, even if it lies in a loop that would have been dropped.
        std::vector<const std::vector<Point2d>*> loops;
        for (const auto& loop : e.loops) {
            bool finite = true;
            for (const Point2d& p : loop)
                finite = finite && std::isfinite(p.x) && std::isfinite(p.y);
            if (!finite)
                return fail(kNotFinite);
            if (loop.size() >= 3)
                loops.push_back(&loop);
        }
        if (loops.empty() || !std::isfinite(e.elevation))
            return fail("no boundary of three points or more");
        common(e, "HATCH", "AcDbHatch");
        g_.point(10, {0, 0, e.elevation});
        g_.vector(210, e.normal);
        g_.string(2, name(e.patternName, "hatch pattern"));
        g_.integer(70, e.solidFill ? 1 : 0);
        g_.integer(71, 0);
        // Counts the loops kept, not those stored. With loops of 4, 2 and 5 points it is 2, and
        // each of the two then states its own number of points in 93. A reader takes the following
        // groups by these counts, since points have no other end mark.
        g_.integer(91, static_cast<std::int64_t>(loops.size()));
        for (std::size_t l = 0; l < loops.size(); ++l) {
            // The first loop gets 3 and the others 2. If a leading loop was dropped as too short,
            // the first one kept is taken as the outer one.
            g_.integer(92, l == 0 ? 2 | 1 : 2);  // polyline loops, the first the outer one
            g_.integer(72, 0);
            g_.integer(73, 1);
            g_.integer(93, static_cast<std::int64_t>(loops[l]->size()));
            for (const Point2d& p : *loops[l])
                g_.point2d(10, p.x, p.y);
            g_.integer(97, 0);
        }
        g_.integer(75, 0);
        g_.integer(76, 1);
        if (!e.solidFill) {
            g_.real(52, 0);
            g_.real(41, 1);
            g_.integer(77, 0);
            g_.integer(78, 0);
        }
        g_.integer(98, 0);
        return true;
    }

    // Starts at the named objects dictionary and reaches everything else through it. An object
    // that no written dictionary both lists and owns does not appear in the file.
    void objects()
    {
        section("OBJECTS");
        if (auto* root = dynamic_cast<const Dictionary*>(db_.getNamedObjectsDictionaryId().openObject()))
            object(*root);
        endSection();
    }

    // R14 has neither layouts nor named plot styles. As objects are reached through their entries,
    // refusing one leaves out all that hangs below it.
    bool wanted(std::string_view entry) const
    {
        return layouts() || (entry != "ACAD_LAYOUT" && entry != "ACAD_PLOTSTYLENAME");
    }

    // Writes one object and, for a dictionary, what it owns. Kinds without a case are passed over
    // in silence.
    void object(const DbObject& o)
    {
        if (o.isErased())
            return;
        switch (o.type()) {
        case ObjectType::Dictionary: dictionary(static_cast<const Dictionary&>(o)); break;
        case ObjectType::Layout: layout(static_cast<const Layout&>(o)); break;
        case ObjectType::PlaceHolder:
            g_.string(0, "ACDBPLACEHOLDER");
            g_.handle(5, o.handle());
            g_.handle(330, o.ownerId().handle());
            break;
        default: break;
        }
    }

    void dictionary(const Dictionary& d)
    {
        bool withDefault = !d.defaultId.isNull();
        bool root = d.objectId() == db_.getNamedObjectsDictionaryId();
        g_.string(0, withDefault ? "ACDBDICTIONARYWDFLT" : "DICTIONARY");
        g_.handle(5, d.handle());
        g_.handle(330, d.ownerId().handle());
        g_.string(100, "AcDbDictionary");
        if (layouts())
            g_.integer(281, d.hardOwner ? 1 : 0);
        std::vector<const DbObject*> children;
        // The binding `name` is the entry's key and hides the member of the same spelling in this
        // loop, so keys are encoded by EncodeText. The filter applies to the root alone; a deeper
        // dictionary may use the same key for something else.
        for (const auto& [name, id] : d.entries) {
            const DbObject* child = id.openObject();
            if (!child || child->isErased() || (root && !wanted(name)))
                continue;
            g_.string(3, EncodeText(name));
            g_.handle(350, id.handle());
            // An entry may point to an object that another dictionary owns. Only the owner writes
            // it, which keeps an object from appearing twice and the recursion from going round in
            // circles.
            if (child->ownerId() == d.objectId())
                children.push_back(child);
        }
        if (withDefault) {
            g_.string(100, "AcDbDictionaryWithDefault");
            g_.handle(340, d.defaultId.handle());
        }
        // After the dictionary's last group, because an object's groups have to be contiguous: a
        // new group 0 ends the one before.
        for (const DbObject* child : children)
            object(*child);
    }

    // Two class parts, plot settings and then the layout proper. Groups 1, 70 and 76 occur in both
    // with different meanings, and only the markers tell them apart, so no group may move across
    // the second one. Apart from the name, tab order, handles and model flag the values are the
    // same for all layouts.
    void layout(const Layout& l)
    {
        bool model = l.blockRecordId == db_.getModelSpaceId();
        g_.string(0, "LAYOUT");
        g_.handle(5, l.handle());
        g_.handle(330, l.ownerId().handle());
        g_.string(100, "AcDbPlotSettings");
        g_.string(1, "");
        g_.string(2, "none_device");
        g_.string(4, "");
        g_.string(6, "");
        for (int code = 40; code <= 49; ++code)
            g_.real(code, 0);
        g_.real(140, 0);
        g_.real(141, 0);
        g_.real(142, 1);
        g_.real(143, 1);
        g_.integer(70, model ? 1024 : 0);
        g_.integer(72, 0);
        g_.integer(73, 0);
        g_.integer(74, 5);
        g_.string(7, "");
        g_.integer(75, 16);
        g_.integer(76, 0);
        g_.integer(77, 2);
        g_.integer(78, 300);
        g_.real(147, 1);
        g_.real(148, 0);
        g_.real(149, 0);
        g_.string(100, "AcDbLayout");
        g_.string(1, EncodeText(l.name));
        g_.integer(70, 1);
        g_.integer(71, l.tabOrder);
        g_.point2d(10, 0, 0);
        g_.point2d(11, 420, 297);
        g_.point(12, {});
        // The minimum lies above the maximum, the customary way to say that the extents are empty.
        // Any real point would replace both.
        g_.point(14, {1e20, 1e20, 1e20});
        g_.point(15, {-1e20, -1e20, -1e20});
        g_.real(146, 0);
        g_.point(13, {});
        g_.point(16, {1, 0, 0});
        g_.point(17, {0, 1, 0});
        g_.integer(76, 0);
        // The second 330 of this object: the first names the owner, this one the block record
        // whose entities the layout shows.
        g_.handle(330, l.blockRecordId.handle());
    }

    const Database& db_;
    Version version_;
    GroupWriter g_;
    WriteReport& report_;
    // Spells records and the references to them. One instance serves the whole file, so that a
    // layer's record and the entities on it get the same name. It is built on the report's
    // `renamed`.
    NameSpelling name;  // of table records
    ObjectId lastLayer_;
    // Null until the first layer is looked up.
    const std::string* lastLayerName_ = nullptr;  // held by `name`
    ObjectId lastLinetype_;
    std::string lastLinetypeName_;
    bool lastLinetypeKnown_ = false;
    const char* why_ = "";                                 // why the last entity was left out
    // Next handle for vertices and end marks, begun at the database's seed in `write` so that it
    // meets none already given.
    std::uint64_t nextHandle_ = 0;
    std::string& out_;
    // Null when the caller wants the whole file as one string; `out_` is then never emptied.
    const DxfSink* sink_;
};

}  // namespace

// Both forms of `writeDxf` call this first, so a wrong argument throws before anything is built or
// sent. 17 significant digits are enough to give any double back exactly; more would add nothing.
void CheckDxfArguments(Version version, int precision)
{
    if (version != Version::R12 && version != Version::R14 && version != Version::R2000 &&
        version != Version::R2004)
        throw Error(ErrorCode::NotSupported, std::string("DXF ") + VersionName(version));
    if (precision < 1 || precision > 17)
        throw Error(ErrorCode::InvalidArgument, "DXF precision out of 1 to 17");
}

std::string writeDxf(const Database& database, Version version, int precision, bool binary, WriteReport* report)
{
    CheckDxfArguments(version, precision);
    std::string out;
    // Room for the tables and a typical entity's groups each, so a drawing
    // of many entities is not copied again at every doubling.
    constexpr std::size_t kBytesPerEntity = 320;
    // 64 KiB and 320 bytes for each object, so 1000 objects reserve 385536 bytes. It is an
    // estimate and not a limit; the string still grows when entities are longer.
    out.reserve((std::size_t{1} << 16) + kBytesPerEntity * database.numObjects());
    WriteReport local;
    DxfWriter(database, version, precision, binary, out, report ? *report : local).write();
    return out;
}

// Pieces go to the sink in file order while the writer is still at work. If something throws
// midway, the sink has already had the start of a file that will not be completed, and the caller
// has to discard it.
void writeDxf(const Database& database, Version version, int precision, bool binary, const DxfSink& sink,
              WriteReport* report)
{
    CheckDxfArguments(version, precision);
    // One piece's room, used again for every piece: the text stays in the
    // cache on its way out instead of filling fresh memory.
    std::string out;
    // The extra 64 KiB take in the entity that carries a piece past kSinkPiece, so the buffer need
    // not grow for one of ordinary size.
    out.reserve(kSinkPiece + (std::size_t{1} << 16));
    WriteReport local;
    DxfWriter(database, version, precision, binary, out, report ? *report : local, &sink).write();
    // The rest after the last full piece. It is not empty, since the end of the section and the
    // EOF group are written after the last point where `entityList` can hand over a piece.
    sink(out);
}

}  // namespace cadkit
