// Reads DXF, text or binary, R12 to 2018, into a new database: the settings
// the kit keeps, the layer, linetype and text style tables, the blocks and
// the model-space entities in file order. Entities of kinds the kit does not
// keep, and everything in paper space, are passed over.

#include "platform/cadkit/dxf_group_reader.h"
#include "platform/cadkit/entities.h"
#include "platform/cadkit/files.h"
#include "platform/cadkit/hatch_outline.h"
#include "platform/cadkit/r12_shapes.h"
#include "platform/cadkit/text_codec.h"
#include "platform/files.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace cadkit {

namespace {

using dxf::Group;
using dxf::GroupReader;
using dxf::IntOf;
using dxf::RealOf;

// Being [[noreturn]], this lets collect(), expectZero() and skipSection() end on a call to it with
// no return value or further check after it.
[[noreturn]] void Damaged(const std::string& what) { throw Error(ErrorCode::BadFile, what); }

constexpr double kRadiansPerDegree = kPi / 180.0;

// The names are "AC" and four digits, so plain string order is also age order. The tests run from
// the oldest up, and each takes in whatever lies above the one before: "AC1006" gives R12,
// "AC1012" gives R14, and "AC1032", past the last test, gives R2018. A new version has to be put
// in at its place in that order.
Version VersionOf(std::string_view name)
{
    if (name <= "AC1009")
        return Version::R12;
    if (name <= "AC1014")
        return Version::R14;
    if (name <= "AC1015")
        return Version::R2000;
    if (name <= "AC1018")
        return Version::R2004;
    if (name <= "AC1021")
        return Version::R2007;
    if (name <= "AC1024")
        return Version::R2010;
    if (name <= "AC1027")
        return Version::R2013;
    return Version::R2018;
}

// A colour index: negative for a layer that is off; 256 for anything out of range.
int ColorIndexOf(const Group& g)
{
    // The result lies between 0 and 256 and has lost the sign: -3 gives 3, while 300 and -300 both
    // give 256. A caller that needs the sign, as layer() does for its off state, must look at the
    // group itself.
    std::int64_t color = IntOf(g);
    if (color < 0 && color >= -256)
        color = -color;
    return color >= 0 && color <= 256 ? static_cast<int>(color) : 256;
}

// The groups of one entity or table record, after its (0, type) group.
using Groups = std::vector<Group>;

// Builds the database in one forward pass over the groups. read() hands each section to its
// method, which takes a (0, type) group with expectZero() and the rest of that record with
// collect(). The stream therefore stands at a code 0 group between records, and every method that
// consumes records must leave it there. Layers, linetypes and styles are made on first mention and
// filled in when their table record comes, so their order does not matter. Block names wait in
// pendingBlocks_ until resolveBlocks().
class DxfReader {
public:
    // The reader keeps only a view of the bytes, and group texts are views too, so the bytes must
    // outlive this object. Strings that go into the database are copied out through text() first.
    explicit DxfReader(std::span<const std::uint8_t> bytes) : in_(bytes), db_(createDatabase()) {}

    // Can be called once only, since it gives the database away at the end. A file that stops
    // between two sections without an EOF group is still accepted, but one that stops inside a
    // section is an error.
    std::unique_ptr<Database> read()
    {
        Group g;
        bool sawSection = false;
        while (in_.next(g)) {
            // Only comments between sections need this test. One among a record's groups is
            // gathered by collect() and then ignored like any other code the record does not use.
            if (g.code == 999)
                continue;  // comment
            if (g.code != 0)
                Damaged("group " + std::to_string(g.code) + " outside a section");
            if (g.text == "EOF")
                break;
            if (g.text != "SECTION")
                Damaged("\"" + std::string(g.text.substr(0, 40)) + "\" outside a section");
            Group name;
            // The section name is a group of its own right after (0, SECTION). Once it is read,
            // the stream stands at the section's first record or, in the header, its first
            // variable.
            if (!in_.next(name) || name.code != 2)
                Damaged("a section without a name");
            sawSection = true;
            if (name.text == "HEADER")
                header();
            else if (name.text == "TABLES")
                tables();
            else if (name.text == "BLOCKS")
                blocks();
            else if (name.text == "ENTITIES")
                entities(db_->modelSpace(), "ENDSEC");
            else
                skipSection();
        }
        if (!sawSection)
            Damaged("no sections: not a DXF file");
        // Must wait until all sections are read: an insert inside one block may name a block that
        // is defined later. It must also come before the database is moved out below.
        resolveBlocks();
        db_->setOriginalFileVersion(version_);
        return std::move(db_);
    }

private:
    // Decodes with the code page known at this moment, so the header settings affect only the
    // strings read after them.
    std::string text(const Group& g) const { return codePage_.decode(g.text); }

    // Both code and text are tested, because a string value in an unknown section could happen to
    // read "ENDSEC" under another code.
    void skipSection()
    {
        Group g;
        while (in_.next(g))
            if (g.code == 0 && g.text == "ENDSEC")
                return;
        Damaged("the file ends inside a section");
    }

    // Groups up to the next (0, …) group, which is left to be read next.
    void collect(Groups& groups)
    {
        // Callers use one vector again and again, so the groups of the record before have to go
        // first.
        groups.clear();
        Group g;
        while (in_.next(g)) {
            if (g.code == 0) {
                // The code 0 group starts the next record or ends the section. Putting it back is
                // what lets the following expectZero() find it; without this every second record
                // would be lost.
                in_.unread(g);
                return;
            }
            groups.push_back(g);
        }
        // Even the last record of a section is followed by a code 0 group, at least ENDSEC, so
        // running out of data here means the file was cut short.
        Damaged("the file ends inside a section");
    }

    // Takes the group that opens a record or closes a section. It relies on the record before
    // having been used up to its end, normally by collect(); any other code at this point is an
    // error.
    Group expectZero()
    {
        Group g;
        if (!in_.next(g))
            Damaged("the file ends inside a section");
        if (g.code != 0)
            Damaged("group 0 expected, found " + std::to_string(g.code));
        return g;
    }

    void header()
    {
        Group g;
        // Holds the name from the last code 9 group and stays in force until the next one, so a
        // variable may have several value groups and each is tested against the same name.
        std::string_view variable;
        while (in_.next(g)) {
            if (g.code == 0 && g.text == "ENDSEC")
                return;
            if (g.code == 9) {
                variable = g.text;
                continue;
            }
            if (variable == "$ACADVER" && g.code == 1) {
                version_ = VersionOf(g.text);
                // Files from AC1021 on hold their strings in UTF-8, while older ones use the code
                // page named by $DWGCODEPAGE. The string comparison works for the reason given at
                // VersionOf().
                codePage_.setUtf8(g.text >= "AC1021");
            } else if (variable == "$DWGCODEPAGE" && g.code == 3) {
                codePage_.setCodePage(g.text);
            } else if (variable == "$LUNITS" && g.code == 70) {
                auto units = IntOf(g);
                // A units value outside 1 to 5 leaves the new database's own setting as it was, as
                // does a linetype scale of zero or less below.
                if (units >= 1 && units <= 5)
                    db_->setLUNITS(static_cast<std::int16_t>(units));
            } else if (variable == "$LTSCALE" && g.code == 40) {
                double scale = RealOf(g);
                if (scale > 0)
                    db_->setLTSCALE(scale);
            } else if (variable == "$MEASUREMENT" && g.code == 70) {
                db_->setMEASUREMENT(IntOf(g) == 1 ? MeasurementValue::Metric : MeasurementValue::English);
            }
        }
        Damaged("the file ends inside the header");
    }

    void tables()
    {
        Groups groups;
        for (;;) {
            Group g = expectZero();
            if (g.text == "ENDSEC")
                return;
            // The groups of the table head and of ENDTAB are read and dropped. Which table is open
            // is not tracked, because the type of each record says by itself where it belongs.
            if (g.text == "TABLE" || g.text == "ENDTAB") {
                collect(groups);
                continue;
            }
            // Taken before collect(), which moves the stream on to the next code 0 group. Records
            // of other types are still collected, since their groups must be consumed either way.
            std::string_view type = g.text;
            collect(groups);
            if (type == "LAYER")
                layer(groups);
            else if (type == "LTYPE")
                linetype(groups);
            else if (type == "STYLE")
                style(groups);
        }
    }

    // Returns the record of that name, made if need be, so a record mentioned earlier or present
    // in the new database is filled in and not doubled. The table owns it; the pointer is only
    // borrowed. Record has to be the class that the table `kind` holds, as the cast gives null
    // otherwise and callers use the result directly.
    template <class Record>
    Record* findOrAdd(TableKind kind, const std::string& name)
    {
        SymbolTable& table = db_->table(kind);
        ObjectId id = table.getAt(name);
        if (id.isNull()) {
            auto record = std::make_unique<Record>();
            record->name = name;
            id = table.add(std::move(record));
        }
        return dynamic_cast<Record*>(id.openObject());
    }

    // The first code 2 group wins, and a record without one gives an empty string, which the
    // callers take as a record to pass over or a block to skip. The reader is passed in for its
    // code page.
    static std::string NameIn(const Groups& groups, const DxfReader& r)
    {
        for (const Group& g : groups)
            if (g.code == 2)
                return r.text(g);
        return {};
    }

    void layer(const Groups& groups)
    {
        std::string name = NameIn(groups, *this);
        if (name.empty())
            return;
        // The layer may exist already, made by an earlier mention. Only the fields whose groups
        // appear here are written; the others keep their values.
        auto* rec = findOrAdd<LayerTableRecord>(TableKind::Layer, name);
        for (const Group& g : groups) {
            switch (g.code) {
            case 70: rec->flags = static_cast<std::int16_t>(IntOf(g)); break;
            case 62: {
                // The sign of the colour says whether the layer is off, so it is read before
                // ColorIndexOf() drops it. A value of -3 makes an off layer of colour 3. By-block
                // (0), by-layer (256) and anything out of range have no meaning for a layer itself
                // and become 7.
                auto color = IntOf(g);
                rec->isOff = color < 0;
                color = ColorIndexOf(g);
                rec->color = static_cast<std::int16_t>(color >= 1 && color <= 255 ? color : 7);
                break;
            }
            case 420: {
                // Red, green and blue are packed into one number with red highest: 16711680 is
                // 0xFF0000 and comes apart as 255, 0, 0.
                auto rgb = IntOf(g);
                rec->trueColor = EntityColor::fromRGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
                break;
            }
            // The linetype's record may not have been read yet. linetypeNamed() then adds an empty
            // one, which linetype() fills when it gets there, and the id stays good.
            case 6: rec->linetypeId = linetypeNamed(text(g), true); break;
            case 370: rec->lineWeight = static_cast<std::int16_t>(IntOf(g)); break;
            case 290: rec->isPlottable = IntOf(g) != 0; break;
            default: break;
            }
        }
        layers_[name] = rec->objectId();
    }

    void linetype(const Groups& groups)
    {
        std::string name = NameIn(groups, *this);
        // These two names stand for ids the database already has, and linetypeNamed() answers them
        // from there, so a file's records for them are left aside.
        if (name.empty() || EqualsNoCase(name, "BYLAYER") || EqualsNoCase(name, "BYBLOCK"))
            return;
        auto* rec = findOrAdd<LinetypeTableRecord>(TableKind::Linetype, name);
        // Dash lengths are appended one by one below, so without this a second record of the same
        // name would lengthen the pattern instead of replacing it.
        rec->dashes.clear();
        for (const Group& g : groups) {
            switch (g.code) {
            case 70: rec->flags = static_cast<std::int16_t>(IntOf(g)); break;
            case 3: rec->comments = text(g); break;
            case 40: rec->patternLength = RealOf(g); break;
            case 49:
                // At most 12 dash lengths are kept. Further ones are dropped without being parsed,
                // while the pattern length stays what group 40 says.
                if (rec->dashes.size() < 12)
                    rec->dashes.push_back(RealOf(g));
                break;
            default: break;
            }
        }
    }

    void style(const Groups& groups)
    {
        std::string name = NameIn(groups, *this);
        if (name.empty())
            return;  // shape files have no name
        auto* rec = findOrAdd<TextStyleTableRecord>(TableKind::TextStyle, name);
        for (const Group& g : groups) {
            switch (g.code) {
            case 70: rec->flags = static_cast<std::int16_t>(IntOf(g)); break;
            case 40: rec->textSize = RealOf(g); break;
            case 41: rec->xScale = RealOf(g); break;
            // The file gives angles in degrees and the database holds radians; the entity readers
            // below convert their angles in the same way.
            case 50: rec->obliquingAngle = RealOf(g) * kRadiansPerDegree; break;
            case 71: rec->generationFlags = static_cast<std::int16_t>(IntOf(g)); break;
            case 42: rec->priorSize = RealOf(g); break;
            case 3: rec->fileName = text(g); break;
            case 4: rec->bigFontFileName = text(g); break;
            default: break;
            }
        }
    }

    ObjectId layerNamed(const std::string& name)
    {
        // Almost every entity names its layer, so the map spares a table lookup for each. Its key
        // is the exact spelling; a new spelling goes through the table once and is then
        // remembered.
        if (auto it = layers_.find(name); it != layers_.end())
            return it->second;
        // An entity with an empty layer name goes to layer zero. Any other unknown name gets a new
        // layer with default settings, so an entity is not lost because its layer record is
        // missing.
        ObjectId id = name.empty() ? db_->getLayerZeroId() : findOrAdd<LayerTableRecord>(TableKind::Layer, name)->objectId();
        layers_[name] = id;
        return id;
    }

    // `forLayer`: a layer's own linetype, where by-layer has no meaning.
    ObjectId linetypeNamed(const std::string& name, bool forLayer = false)
    {
        // The two special names are compared without regard to case and answered before the map
        // and the table, so no ordinary record is made for them. For a layer both come out as
        // continuous.
        if (name.empty() || EqualsNoCase(name, "BYLAYER"))
            return forLayer ? db_->getLinetypeContinuousId() : db_->getLinetypeByLayerId();
        if (EqualsNoCase(name, "BYBLOCK"))
            return forLayer ? db_->getLinetypeContinuousId() : db_->getLinetypeByBlockId();
        if (auto it = linetypes_.find(name); it != linetypes_.end())
            return it->second;
        ObjectId id = findOrAdd<LinetypeTableRecord>(TableKind::Linetype, name)->objectId();
        linetypes_[name] = id;
        return id;
    }

    ObjectId styleNamed(const std::string& name)
    {
        if (name.empty())
            return db_->getTextStyleStandardId();
        return findOrAdd<TextStyleTableRecord>(TableKind::TextStyle, name)->objectId();
    }

    // Each turn of the loop takes a BLOCK head, the entities up to ENDBLK and then the groups of
    // ENDBLK itself, which leaves the stream at the next BLOCK or at ENDSEC.
    void blocks()
    {
        Groups groups;
        for (;;) {
            Group g = expectZero();
            if (g.text == "ENDSEC")
                return;
            if (g.text != "BLOCK") {
                collect(groups);  // a stray ENDBLK or other entry
                continue;
            }
            collect(groups);
            std::string name = NameIn(groups, *this);
            Point3d origin;
            std::int16_t flags = 0;
            for (const Group& b : groups) {
                switch (b.code) {
                case 10: origin.x = RealOf(b); break;
                case 20: origin.y = RealOf(b); break;
                case 30: origin.z = RealOf(b); break;
                case 70: flags = static_cast<std::int16_t>(IntOf(b)); break;
                default: break;
                }
            }
            // Stays null for a nameless block and for a layout block. Their contents must still be
            // read past, which skipEntities() does.
            BlockTableRecord* block = nullptr;
            if (!name.empty() && !IsLayoutBlock(name)) {
                // A block of this name may be there already. The head's origin and flags then
                // replace the old ones, and the entities that follow are appended to that same
                // record.
                block = findOrAdd<BlockTableRecord>(TableKind::Block, name);
                block->origin = origin;
                block->flags = flags;
            }
            // Layout blocks keep their entities in the ENTITIES section.
            if (block)
                entities(*block, "ENDBLK");
            else
                skipEntities("ENDBLK");
            // The entity loops stop right after reading (0, ENDBLK), so the layer and handle
            // groups that belong to it are still ahead. Left there, they would make the next
            // expectZero() fail.
            collect(groups);  // the ENDBLK's own groups
        }
    }

    // Compares only the start of the name, without regard to case, so numbered layouts such as
    // "*Paper_Space0" are caught as well.
    static bool IsLayoutBlock(std::string_view name)
    {
        for (std::string_view prefix : {"*Model_Space", "*Paper_Space", "$Model_Space", "$Paper_Space"})
            if (name.size() >= prefix.size() && EqualsNoCase(name.substr(0, prefix.size()), prefix))
                return true;
        return false;
    }

    // Polylines and inserts need no special care here: their VERTEX, ATTRIB and SEQEND records are
    // dropped one at a time like the rest.
    void skipEntities(std::string_view end)
    {
        Groups groups;
        for (;;) {
            Group g = expectZero();
            if (g.text == end)
                return;
            if (g.text == "ENDSEC" || g.text == "BLOCK")
                Damaged("a block without its end");
            collect(groups);
        }
    }

    // Serves the ENTITIES section, where `end` is ENDSEC, and a block body, where it is ENDBLK.
    // The test for `end` comes first, so ENDSEC closes the section in the one case and is an error
    // in the other.
    void entities(BlockTableRecord& block, std::string_view end)
    {
        Groups groups;
        for (;;) {
            Group g = expectZero();
            if (g.text == end)
                return;
            if (g.text == "ENDSEC" || g.text == "EOF" || (end == "ENDBLK" && g.text == "BLOCK"))
                Damaged("a block without its end");
            std::string type(g.text);
            collect(groups);
            // A polyline is spread over several records, so its reader takes the VERTEX records
            // from the stream itself and also appends the result.
            if (type == "POLYLINE") {
                polyline(block, groups);
                continue;
            }
            // A non-zero group 66 says that ATTRIB records follow the insert. They are read past
            // whether or not entity() kept the insert, since the stream has to move on in both
            // cases.
            if (type == "INSERT" && followsAttributes(groups)) {
                entity(block, type, groups);
                skipUntilSeqend();
                continue;
            }
            entity(block, type, groups);
        }
    }

    static bool followsAttributes(const Groups& groups)
    {
        for (const Group& g : groups)
            if (g.code == 66)
                return IntOf(g) != 0;
        return false;
    }

    // Reads past ATTRIB records up to and including SEQEND. Any other type is put back, so the
    // entity after an unfinished list is still read by entities().
    void skipUntilSeqend()
    {
        Groups groups;
        for (;;) {
            Group g = expectZero();
            if (g.text != "ATTRIB" && g.text != "SEQEND") {
                in_.unread(g);  // a file without SEQEND
                return;
            }
            collect(groups);
            if (g.text == "SEQEND")
                return;
        }
    }

    bool isPaperSpace(const Groups& groups) const
    {
        for (const Group& g : groups)
            if (g.code == 67)
                return IntOf(g) != 0;
        return false;
    }

    // The groups every entity shares; false for an entity to leave out.
    bool common(Entity& e, const Groups& groups)
    {
        // A true colour beats an index whichever comes first: a later 420 overwrites the colour
        // set by 62, and a 62 after a 420 is ignored.
        bool trueColor = false;
        for (const Group& g : groups) {
            switch (g.code) {
            case 8: e.layer = layerNamed(text(g)); break;
            case 6: e.linetype = linetypeNamed(text(g)); break;
            case 62:
                if (!trueColor)
                    e.entityColor = EntityColor::fromIndex(ColorIndexOf(g));
                break;
            case 420: {
                auto rgb = IntOf(g);
                e.entityColor = EntityColor::fromRGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
                trueColor = true;
                break;
            }
            case 48: e.linetypeScale = RealOf(g); break;
            case 370: e.lineWeight = static_cast<std::int16_t>(IntOf(g)); break;
            case 60: e.invisible = IntOf(g) != 0; break;
            default: break;
            }
        }
        return true;
    }

    static void SetCoord(Point3d& p, int axis, double v)
    {
        (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v;
    }
    static void SetCoord(Vector3d& p, int axis, double v)
    {
        (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v;
    }
    // The point whose x code is `base` (y base + 10, z base + 20).
    static bool PointGroup(const Group& g, int base, Point3d& p)
    {
        // A point's three codes lie ten apart, so the distance from `base` picks the axis: with
        // base 11, code 31 gives (31 - 11) / 10 = 2, which is z. The result says whether the group
        // belonged to the point, so calls can be chained with ||. Coordinates that do not appear
        // in the file keep what `p` held before.
        if (g.code != base && g.code != base + 10 && g.code != base + 20)
            return false;
        SetCoord(p, (g.code - base) / 10, RealOf(g));
        return true;
    }
    static bool VectorGroup(const Group& g, int base, Vector3d& v)
    {
        if (g.code != base && g.code != base + 10 && g.code != base + 20)
            return false;
        SetCoord(v, (g.code - base) / 10, RealOf(g));
        return true;
    }

    void entity(BlockTableRecord& block, const std::string& type, const Groups& groups)
    {
        // Tested before anything is built, so an insert or dimension in paper space leaves no
        // entry in pendingBlocks_.
        if (isPaperSpace(groups))
            return;
        std::unique_ptr<Entity> e;
        if (type == "LINE")
            e = line(groups);
        else if (type == "LWPOLYLINE")
            e = lwpolyline(groups);
        else if (type == "CIRCLE")
            e = circle(groups);
        else if (type == "ARC")
            e = arc(groups);
        else if (type == "ELLIPSE")
            e = ellipse(groups);
        else if (type == "SPLINE")
            e = spline(groups);
        else if (type == "TEXT")
            e = textEntity(groups);
        else if (type == "MTEXT")
            e = mtext(groups);
        else if (type == "INSERT") {
            // An insert can make many entities, so insert() sets the shared properties and appends
            // each of them itself instead of returning one.
            insert(block, groups);
            return;
        }
        else if (type == "DIMENSION")
            e = dimension(groups);
        else if (type == "SOLID" || type == "TRACE")
            e = solid(groups, type == "TRACE");
        else if (type == "3DFACE")
            e = face(groups);
        else if (type == "HATCH")
            e = hatch(groups);
        else if (type == "POINT")
            e = point(groups);
        // Still null for a type that none of the branches above know. Its groups were already
        // collected, so nothing more has to be skipped.
        if (!e)
            return;
        common(*e, groups);
        block.appendEntity(std::move(e));
    }

    std::unique_ptr<Entity> line(const Groups& groups)
    {
        auto e = std::make_unique<Line>();
        // The chain stops at the first part that claims the group. An assignment gives a number,
        // so the comma expression turns it into true, which marks the group as taken even when the
        // value is 0. The readers for points, circles, arcs and ellipses work in the same way.
        for (const Group& g : groups)
            PointGroup(g, 10, e->start) || PointGroup(g, 11, e->end) || VectorGroup(g, 210, e->normal) ||
                (g.code == 39 && (e->thickness = RealOf(g), true));
        return e;
    }

    std::unique_ptr<Entity> point(const Groups& groups)
    {
        auto e = std::make_unique<Point>();
        for (const Group& g : groups)
            PointGroup(g, 10, e->position) || VectorGroup(g, 210, e->normal) ||
                (g.code == 39 && (e->thickness = RealOf(g), true));
        return e;
    }

    std::unique_ptr<Entity> circle(const Groups& groups)
    {
        auto e = std::make_unique<Circle>();
        for (const Group& g : groups)
            PointGroup(g, 10, e->center) || VectorGroup(g, 210, e->normal) ||
                (g.code == 40 && (e->radius = RealOf(g), true)) || (g.code == 39 && (e->thickness = RealOf(g), true));
        return e;
    }

    std::unique_ptr<Entity> arc(const Groups& groups)
    {
        auto e = std::make_unique<Arc>();
        for (const Group& g : groups)
            PointGroup(g, 10, e->center) || VectorGroup(g, 210, e->normal) ||
                (g.code == 40 && (e->radius = RealOf(g), true)) ||
                (g.code == 50 && (e->startAngle = RealOf(g) * kRadiansPerDegree, true)) ||
                (g.code == 51 && (e->endAngle = RealOf(g) * kRadiansPerDegree, true)) ||
                (g.code == 39 && (e->thickness = RealOf(g), true));
        return e;
    }

    std::unique_ptr<Entity> ellipse(const Groups& groups)
    {
        auto e = std::make_unique<Ellipse>();
        // The parameters under 41 and 42 are radians already and are taken as they stand, unlike
        // the degrees of an arc. Group 11 is the major axis as a vector from the centre, not a
        // position.
        for (const Group& g : groups)
            PointGroup(g, 10, e->center) || VectorGroup(g, 11, e->majorAxis) || VectorGroup(g, 210, e->normal) ||
                (g.code == 40 && (e->radiusRatio = RealOf(g), true)) ||
                (g.code == 41 && (e->startParam = RealOf(g), true)) || (g.code == 42 && (e->endParam = RealOf(g), true));
        return e;
    }

    std::unique_ptr<Entity> lwpolyline(const Groups& groups)
    {
        auto e = std::make_unique<Polyline>();
        double width = 0;
        bool haveWidth = false;
        for (const Group& g : groups) {
            switch (g.code) {
            // Only the lowest bit says closed, so 129 (128 + 1) is closed and 128 is open.
            case 70: e->isClosed = (IntOf(g) & 1) != 0; break;
            case 43: width = RealOf(g); haveWidth = true; break;
            case 38: e->elevation = RealOf(g); break;
            case 39: e->thickness = RealOf(g); break;
            // Each code 10 opens a new vertex, and the 20, 40, 41 and 42 groups after it belong to
            // that one. Before the first vertex they have no owner and are ignored. A width of -1
            // marks one that is not given, since 0 is a real width.
            case 10: e->vertices.push_back({{RealOf(g), 0}, 0, -1, -1}); break;
            case 20:
                if (!e->vertices.empty())
                    e->vertices.back().point.y = RealOf(g);
                break;
            case 40:
                if (!e->vertices.empty())
                    e->vertices.back().startWidth = RealOf(g);
                break;
            case 41:
                if (!e->vertices.empty())
                    e->vertices.back().endWidth = RealOf(g);
                break;
            case 42:
                if (!e->vertices.empty())
                    e->vertices.back().bulge = RealOf(g);
                break;
            default: VectorGroup(g, 210, e->normal); break;
            }
        }
        e->constantWidth = haveWidth ? width : 0;
        // Done after the loop because the constant width may come anywhere among the groups. With
        // group 43 at 2, a vertex that gives only a start width of 0.5 ends up with 0.5 and 2.
        for (PolylineVertex& v : e->vertices) {
            if (v.startWidth < 0)
                v.startWidth = e->constantWidth;
            if (v.endWidth < 0)
                v.endWidth = e->constantWidth;
        }
        return e;
    }

    // POLYLINE, then its VERTEX entities up to SEQEND.
    void polyline(BlockTableRecord& block, const Groups& head)
    {
        std::int64_t flags = 0;
        Point3d elevation;
        Vector3d normal = Vector3d::kZAxis;
        double startWidth = 0, endWidth = 0, thickness = 0;
        for (const Group& g : head) {
            switch (g.code) {
            case 70: flags = IntOf(g); break;
            case 40: startWidth = RealOf(g); break;
            case 41: endWidth = RealOf(g); break;
            case 39: thickness = RealOf(g); break;
            default: PointGroup(g, 10, elevation) || VectorGroup(g, 210, normal); break;
            }
        }
        struct Vertex {
            Point3d point;
            double bulge = 0, startWidth, endWidth;
            std::int64_t flags = 0;
        };
        std::vector<Vertex> vertices;
        Groups groups;
        for (;;) {
            Group g = expectZero();
            // Anything but VERTEX ends the list. SEQEND has groups of its own to be consumed; any
            // other record belongs to the caller and goes back.
            if (g.text != "VERTEX") {
                if (g.text == "SEQEND")
                    collect(groups);
                else
                    in_.unread(g);  // a file without SEQEND
                break;
            }
            collect(groups);
            // Each vertex starts with the widths of the polyline's head, which its own 40 and 41
            // groups then replace.
            Vertex v{{}, 0, startWidth, endWidth, 0};
            for (const Group& vg : groups) {
                switch (vg.code) {
                case 40: v.startWidth = RealOf(vg); break;
                case 41: v.endWidth = RealOf(vg); break;
                case 42: v.bulge = RealOf(vg); break;
                // These bits decide below whether the vertex is kept: 16 alone drops it, 128 alone
                // drops it, and 192 (128 + 64) keeps it.
                case 70: v.flags = IntOf(vg); break;
                default: PointGroup(vg, 10, v.point); break;
                }
            }
            // Spline frame points and polyface face records are not outline vertices.
            if (!(v.flags & 16) && !((v.flags & 128) && !(v.flags & 64)))
                vertices.push_back(v);
        }
        // Comes only after the vertices have been read, although the head alone decides it.
        // Returning earlier would leave VERTEX records in the stream, and entities() would take
        // them for entities.
        if (isPaperSpace(head) || (flags & (16 | 64)))
            return;  // paper space, meshes and polyface meshes
        std::unique_ptr<Entity> e;
        // Bit 8 marks a polyline in space, whose vertices keep all three coordinates but no widths
        // or bulges. Otherwise the vertices are flat, and the height comes from the z of the
        // head's group 10 point.
        if (flags & 8) {
            auto p = std::make_unique<Polyline3d>();
            p->isClosed = (flags & 1) != 0;
            for (const Vertex& v : vertices)
                p->points.push_back(v.point);
            e = std::move(p);
        } else {
            auto p = std::make_unique<Polyline2d>();
            p->isClosed = (flags & 1) != 0;
            p->elevation = elevation.z;
            p->normal = normal;
            p->thickness = thickness;
            p->defaultStartWidth = startWidth;
            p->defaultEndWidth = endWidth;
            for (const Vertex& v : vertices)
                p->vertices.push_back({{v.point.x, v.point.y}, v.bulge, v.startWidth, v.endWidth});
            e = std::move(p);
        }
        // Layer, colour and the like come from the head record; those of the single vertices are
        // not used.
        common(*e, head);
        block.appendEntity(std::move(e));
    }

    std::unique_ptr<Entity> spline(const Groups& groups)
    {
        auto e = std::make_unique<Spline>();
        Vector3d startTangent, endTangent;
        for (const Group& g : groups) {
            if (VectorGroup(g, 12, startTangent) || VectorGroup(g, 13, endTangent))
                continue;
            switch (g.code) {
            case 70: e->flags = static_cast<std::int16_t>(IntOf(g)); break;
            case 71: e->degree = static_cast<int>(IntOf(g)); break;
            case 40: e->knots.push_back(RealOf(g)); break;
            case 41: e->weights.push_back(RealOf(g)); break;
            // Code 10 opens a control point and code 11 a fit point; the y and z groups that
            // follow complete the last one of their own list.
            case 10: e->controlPoints.push_back({RealOf(g), 0, 0}); break;
            case 20:
                if (!e->controlPoints.empty())
                    e->controlPoints.back().y = RealOf(g);
                break;
            case 30:
                if (!e->controlPoints.empty())
                    e->controlPoints.back().z = RealOf(g);
                break;
            case 11: e->fitPoints.push_back({RealOf(g), 0, 0}); break;
            case 21:
                if (!e->fitPoints.empty())
                    e->fitPoints.back().y = RealOf(g);
                break;
            case 31:
                if (!e->fitPoints.empty())
                    e->fitPoints.back().z = RealOf(g);
                break;
            default: VectorGroup(g, 210, e->normal); break;
            }
        }
        if (e->degree < 1 || e->degree > 25)
            e->degree = 3;
        // The computed curve brings its own degree, points and knots, and these must replace the
        // file's together because they depend on each other. Any weights read belong to no point
        // of the new curve.
        if (e->controlPoints.empty() && e->fitPoints.size() >= 2) {
            // Only fit points: the cubic through them, with the end tangents given.
            NurbCurve3d through = CubicThrough(e->fitPoints, startTangent, endTangent);
            e->degree = through.degree();
            e->controlPoints = through.controlPoints();
            e->knots = through.knots();
            e->weights.clear();
        }
        // A curve of degree d needs at least d + 1 control points, so three points under degree 3
        // become a curve of degree 2. The degree has to be settled here, before the knot count is
        // checked against it.
        std::size_t n = e->controlPoints.size();
        if (n <= static_cast<std::size_t>(e->degree))
            e->degree = n > 1 ? static_cast<int>(n - 1) : 1;
        if (e->knots.size() != n + e->degree + 1) {
            // A clamped uniform knot vector when the file's does not fit.
            e->knots.clear();
            // The ends repeat and the inner knots step by one: for 5 points of degree 3 there are
            // 9 knots, k runs from -3 to 5, and held between 0 and 2 it gives 0, 0, 0, 0, 1, 2, 2,
            // 2, 2.
            for (std::size_t i = 0; i < n + e->degree + 1; ++i) {
                long k = static_cast<long>(i) - e->degree;
                e->knots.push_back(static_cast<double>(std::clamp<long>(k, 0, static_cast<long>(n) - e->degree)));
            }
        }
        // Weights go with control points by index, so a list of another length cannot be matched
        // up and is dropped whole.
        if (e->weights.size() != n)
            e->weights.clear();
        return e;
    }

    std::unique_ptr<Entity> textEntity(const Groups& groups)
    {
        auto e = std::make_unique<Text>();
        // Held apart until the loop ends, so the entity's alignment point is set only if the file
        // gives some group of it.
        Point3d alignment;
        bool haveAlignment = false;
        std::string style;
        for (const Group& g : groups) {
            switch (g.code) {
            case 1: e->textString = text(g); break;
            case 7: style = text(g); break;
            case 40: e->height = RealOf(g); break;
            case 41: e->widthFactor = RealOf(g); break;
            case 50: e->rotation = RealOf(g) * kRadiansPerDegree; break;
            case 51: e->oblique = RealOf(g) * kRadiansPerDegree; break;
            case 39: e->thickness = RealOf(g); break;
            // Held to the range 0 to 5 before the cast, so the result stays among the modes: 7
            // becomes 5 and -1 becomes 0. The vertical mode below is held to 0 to 3.
            case 72: e->horizontalMode = static_cast<TextHorzMode>(std::clamp<std::int64_t>(IntOf(g), 0, 5)); break;
            case 73: e->verticalMode = static_cast<TextVertMode>(std::clamp<std::int64_t>(IntOf(g), 0, 3)); break;
            default:
                if (PointGroup(g, 11, alignment))
                    haveAlignment = true;
                else
                    PointGroup(g, 10, e->position) || VectorGroup(g, 210, e->normal);
                break;
            }
        }
        if (haveAlignment)
            e->alignment = alignment;
        e->styleId = styleNamed(style);
        return e;
    }

    std::unique_ptr<Entity> mtext(const Groups& groups)
    {
        auto e = std::make_unique<MText>();
        // Long contents come as pieces under code 3 with the remainder under code 1. The two are
        // kept apart and joined after the loop, so the remainder ends up last wherever it stands
        // in the record.
        std::string chunks, last, style;
        bool haveDirection = false;
        double rotation = 0;
        for (const Group& g : groups) {
            switch (g.code) {
            case 3: chunks += text(g); break;
            case 1: last = text(g); break;
            case 7: style = text(g); break;
            case 40: e->height = RealOf(g); break;
            case 41: e->width = RealOf(g); break;
            case 71: e->attachment = static_cast<std::int16_t>(IntOf(g)); break;
            case 50: rotation = RealOf(g); break;
            default:
                if (VectorGroup(g, 11, e->direction))
                    haveDirection = true;
                else
                    PointGroup(g, 10, e->location) || VectorGroup(g, 210, e->normal);
                break;
            }
        }
        e->contents = chunks + last;
        if (!haveDirection) {
            // The angle is in degrees, as the programs in use write it, in the
            // plane of the normal; a direction vector, where given, wins.
            rotation *= kRadiansPerDegree;
            // The angle becomes a unit vector in the text's plane, 90 degrees giving (0, 1, 0).
            // With a normal other than the z axis, that vector still has to be turned from the
            // plane into world coordinates. The normal may come after the angle in the file, which
            // is why this waits for the end of the loop.
            Vector3d dir{std::cos(rotation), std::sin(rotation), 0};
            e->direction = e->normal == Vector3d::kZAxis ? dir : dir.transformBy(Matrix3d::planeToWorld(e->normal));
        }
        e->styleId = styleNamed(style);
        return e;
    }

    // An INSERT, or a MINSERT's grid of them: one insert a cell, the cells
    // `rows` × `columns` apart by the spacings, turned with the insert.
    void insert(BlockTableRecord& block, const Groups& groups)
    {
        // Used only as a holder for the values that all cells share; it never enters the database
        // itself.
        BlockReference first;
        std::string name;
        std::int64_t columns = 1, rows = 1;
        double columnSpacing = 0, rowSpacing = 0;
        for (const Group& g : groups) {
            switch (g.code) {
            case 2: name = text(g); break;
            case 41: first.scale.x = RealOf(g); break;
            case 42: first.scale.y = RealOf(g); break;
            case 43: first.scale.z = RealOf(g); break;
            case 50: first.rotation = RealOf(g) * kRadiansPerDegree; break;
            case 70: columns = IntOf(g); break;
            case 71: rows = IntOf(g); break;
            case 44: columnSpacing = RealOf(g); break;
            case 45: rowSpacing = RealOf(g); break;
            default: PointGroup(g, 10, first.position) || VectorGroup(g, 210, first.normal); break;
            }
        }
        // A file's counts are not trusted: the grid is held to kMaxCells.
        constexpr std::int64_t kMaxCells = 1 << 16;
        // The columns are limited first, and the rows then get what is left of the total: 300 by
        // 300 keeps 300 columns and 65536 / 300 = 218 rows. A count of zero or less counts as one,
        // so a plain INSERT gives exactly one reference.
        columns = std::clamp<std::int64_t>(columns, 1, kMaxCells);
        rows = std::clamp<std::int64_t>(rows, 1, kMaxCells / columns);
        const double c = std::cos(first.rotation), s = std::sin(first.rotation);
        for (std::int64_t row = 0; row < rows; ++row)
            for (std::int64_t column = 0; column < columns; ++column) {
                auto e = std::make_unique<BlockReference>();
                e->scale = first.scale, e->rotation = first.rotation, e->normal = first.normal;
                const double x = static_cast<double>(column) * columnSpacing, y = static_cast<double>(row) * rowSpacing;
                // The cell's offset is turned by the insert's rotation: at 90 degrees, a column
                // offset of 10 moves the cell by (0, 10). The cell at row 0 and column 0 stays at
                // the insert's own position.
                e->position = first.position + Vector3d{x * c - y * s, x * s + y * c, 0};
                // The plain pointer stays good after the move below, because moving a unique_ptr
                // passes on ownership and leaves the entity where it is in memory.
                pendingBlocks_.push_back({e.get(), name});
                common(*e, groups);
                block.appendEntity(std::move(e));
            }
    }

    std::unique_ptr<Entity> dimension(const Groups& groups)
    {
        auto e = std::make_unique<Dimension>();
        std::string name;
        for (const Group& g : groups) {
            switch (g.code) {
            case 2: name = text(g); break;
            case 70: e->dimensionType = static_cast<std::int16_t>(IntOf(g)); break;
            default:
                PointGroup(g, 10, e->definitionPoint) || PointGroup(g, 11, e->textPosition) ||
                    VectorGroup(g, 210, e->normal);
                break;
            }
        }
        // The block named here holds the dimension's drawn picture. Its id is filled in by
        // resolveBlocks(), as for an insert; entity() does the appending.
        pendingBlocks_.push_back({e.get(), name});
        return e;
    }

    std::unique_ptr<Entity> solid(const Groups& groups, bool trace)
    {
        std::unique_ptr<Solid> e = trace ? std::make_unique<Trace>() : std::make_unique<Solid>();
        bool haveFourth = false;
        for (const Group& g : groups) {
            if (g.code == 39) {
                e->thickness = RealOf(g);
                continue;
            }
            if (VectorGroup(g, 210, e->normal))
                continue;
            // The corners use the codes 10 to 13 with their y and z codes, so corner i has base 10
            // + i. Any coordinate of corner 3 counts as a fourth corner being given.
            for (int i = 0; i < 4; ++i)
                if (PointGroup(g, 10 + i, e->points[static_cast<std::size_t>(i)]) && i == 3)
                    haveFourth = true;
        }
        // A triangle given by three corners is stored as four with the last one repeated, so the
        // entity has four set points in either case.
        if (!haveFourth)
            e->points[3] = e->points[2];
        return e;
    }

    std::unique_ptr<Entity> face(const Groups& groups)
    {
        auto e = std::make_unique<Face>();
        bool haveFourth = false;
        for (const Group& g : groups) {
            if (g.code == 70) {
                e->invisibleEdges = static_cast<std::int16_t>(IntOf(g));
                continue;
            }
            for (int i = 0; i < 4; ++i)
                if (PointGroup(g, 10 + i, e->points[static_cast<std::size_t>(i)]) && i == 3)
                    haveFourth = true;
        }
        if (!haveFourth)
            e->points[3] = e->points[2];
        return e;
    }

    std::unique_ptr<Entity> hatch(const Groups& groups);

    // An entry whose name is in no block record gets the null id that getAt() returns. The
    // pointers in the list are borrowed from entities owned by the database's blocks, so this must
    // run while the database is still here.
    void resolveBlocks()
    {
        SymbolTable& blocks = db_->table(TableKind::Block);
        for (auto& [entity, name] : pendingBlocks_) {
            ObjectId id = blocks.getAt(name);
            if (auto* ref = dynamic_cast<BlockReference*>(entity))
                ref->blockId = id;
            else if (auto* dim = dynamic_cast<Dimension*>(entity))
                dim->blockId = id;
        }
    }

    GroupReader in_;
    std::unique_ptr<Database> db_;
    // Stands for a file whose header gives no $ACADVER, or that has no header at all.
    Version version_ = Version::R12;
    CodePageDecoder codePage_;
    // Ids by name as spelled in the file, filled by layer(), layerNamed() and linetypeNamed().
    std::unordered_map<std::string, ObjectId> layers_, linetypes_;
    std::vector<std::pair<Entity*, std::string>> pendingBlocks_;
};


// A hatch's boundary loops, flattened. The loop groups are read in order; a
// group out of place ends the boundary with the loops read so far.
std::unique_ptr<Entity> DxfReader::hatch(const Groups& groups)
{
    auto e = std::make_unique<Hatch>();
    std::size_t i = 0, n = groups.size();
    // The position `i` moves through the groups by hand. real() and integer() use up a group
    // without looking at its code or at the end of the list, so each call has to follow an at()
    // that succeeded.
    auto at = [&](int code) { return i < n && groups[i].code == code; };
    auto real = [&]() { return RealOf(groups[i++]); };
    auto integer = [&]() { return IntOf(groups[i++]); };
    // Leading fields up to the loop count.
    for (; i < n && groups[i].code != 91; ++i) {
        const Group& g = groups[i];
        if (g.code == 30)
            e->elevation = RealOf(g);
        else if (g.code == 2)
            e->patternName = text(g);
        else if (g.code == 70)
            e->solidFill = IntOf(g) != 0;
        else
            VectorGroup(g, 210, e->normal);
    }
    if (!at(91))
        return e;
    std::int64_t loops = integer();
    // The file's count is only an upper limit. The loop also stops when no 92 group is next, so a
    // count far too high costs nothing.
    for (std::int64_t l = 0; l < loops && at(92); ++l) {
        std::int64_t flags = integer();
        std::vector<Point2d> points;
        bool ok = true;
        // Bit 2 marks a loop given as one polyline with bulges; otherwise the loop is a list of
        // separate edges, each starting with its type under code 72.
        if (flags & 2) {
            // A group is used up only if it is really there, so a missing bulge flag means no
            // bulges and shifts nothing that follows.
            bool hasBulge = at(72) && integer() != 0;
            if (at(73))
                ++i;
            std::int64_t count = at(93) ? integer() : 0;
            std::vector<std::pair<Point2d, double>> vertices;
            for (std::int64_t v = 0; v < count && at(10); ++v) {
                Point2d p{real(), 0};
                if (!at(20)) {
                    ok = false;
                    break;
                }
                p.y = real();
                double bulge = hasBulge && at(42) ? real() : 0;
                vertices.emplace_back(p, bulge);
            }
            points = FlattenBulgeLoop(vertices);
        } else {
            std::int64_t edges = at(93) ? integer() : 0;
            for (std::int64_t k = 0; k < edges && ok && at(72); ++k) {
                std::int64_t type = integer();
                auto pointAt = [&](int code, Point2d& p) {
                    // Reads x and then y. If y is missing, x has been used up already, so a false
                    // result has to end the loop; the callers store it in `ok` for that.
                    if (!at(code))
                        return false;
                    p.x = real();
                    if (!at(code + 10))
                        return false;
                    p.y = real();
                    return true;
                };
                Point2d a, b;
                if (type == 1) {
                    ok = pointAt(10, a) && pointAt(11, b);
                    if (ok) {
                        // Edges normally start where the one before ended, and that point is not
                        // stored twice: (0,0) to (4,0) and then (4,0) to (4,3) give three points.
                        if (points.empty() || !points.back().isEqualTo(a))
                            points.push_back(a);
                        points.push_back(b);
                    }
                } else if (type == 2 || type == 3) {
                    ok = pointAt(10, a);
                    Point2d major{0, 0};
                    double radius = 0, ratio = 1;
                    if (ok && type == 3)
                        ok = pointAt(11, major);
                    // Code 40 means the radius for a circular arc and the ratio of the axes for an
                    // elliptic one.
                    if (ok && at(40))
                        (type == 2 ? radius : ratio) = real();
                    double start = at(50) ? real() : 0, end = at(51) ? real() : 360;
                    bool ccw = at(73) ? integer() != 0 : true;
                    if (ok) {
                        // A circular arc is passed on as an ellipse with the axis (radius, 0) and
                        // the ratio 1, so one helper call does for both kinds.
                        Vector2d axis = type == 2 ? Vector2d{radius, 0} : Vector2d{major.x, major.y};
                        double s = start * kRadiansPerDegree, t = end * kRadiansPerDegree;
                        std::vector<Point2d> arc;
                        AppendArcPoints(arc, a, axis, ratio, s, t, ccw);
                        for (const Point2d& p : arc)
                            if (points.empty() || !points.back().isEqualTo(p))
                                points.push_back(p);
                    }
                } else if (type == 4) {
                    // Spline edges: their control points outline them closely enough.
                    if (at(94))
                        ++i;
                    // The flags, counts and knots are of no use for an outline of control points,
                    // but they have to be stepped over to reach the points under code 10.
                    while (i < n && (groups[i].code == 73 || groups[i].code == 74 || groups[i].code == 95 ||
                                     groups[i].code == 96 || groups[i].code == 40))
                        ++i;
                    while (ok && at(10)) {
                        ok = pointAt(10, a);
                        if (ok)
                            points.push_back(a);
                        if (at(42))
                            ++i;
                    }
                    while (i < n && (groups[i].code == 97 || groups[i].code == 11 || groups[i].code == 21 ||
                                     groups[i].code == 12 || groups[i].code == 22 || groups[i].code == 13 ||
                                     groups[i].code == 23))
                        ++i;
                } else {
                    // The groups of an unknown edge type cannot be told from those of the next
                    // edge, so reading the boundary ends here.
                    ok = false;
                }
            }
        }
        // Points gathered before a failure are kept as a loop as well; the check below then ends
        // the boundary.
        if (!points.empty())
            e->loops.push_back(std::move(points));
        if (!ok)
            break;
        // Source boundary objects.
        if (at(97)) {
            // The handles are not used, but `i` must pass them, or the 92 group of the next loop
            // would not be found and the loops after this one would be lost.
            std::int64_t sources = integer();
            for (std::int64_t s = 0; s < sources && at(330); ++s)
                ++i;
        }
    }
    return e;
}

}  // namespace

// The way in from outside. The reader lives only for this call, and the bytes have to stay valid
// just as long. Damaged input ends in an Error with code BadFile, and the half-built database is
// released with the reader.
std::unique_ptr<Database> readDxf(std::span<const std::uint8_t> bytes)
{
    return DxfReader(bytes).read();
}

}  // namespace cadkit
