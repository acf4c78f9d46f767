/*
 * Turns the word stream in gOutDataBuffer into entities of a CAD database. Read takes the four
 * header words and then loops over the records; ReadRecord picks a reader by type, which calls
 * ReadHeader, takes its points and tail, and hands the entity to Append. ReadHeader leaves the
 * layer, linetype and colour in members that Append uses, so that order must be kept. The readers
 * share the position gInDataBufferPos, and a record reader that returns false ends the import.
 */
#include "tools/common/cad/velmor_read.h"

#include "engine/fileformats/byte_stream.h"
#include "platform/cadkit/colors.h"
#include "platform/cadkit/entities.h"

#include <array>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr double kPi = 3.14159265359;

struct LinetypeDefinition {
    const char* name;
    const char* description;
    int dashes;
    std::array<double, 6> lengths;  // dash > 0, gap < 0, dot 0; only `set` of them are set
    int set;
};

// Indexed by linetype code 1 to 7. The pattern length is the sum of the
// magnitudes.
constexpr std::array<LinetypeDefinition, 7> kLinetypes = {{
    {"DASHEDX2", "Dashed X2  ____ ____ ____ ____ ____ ____ ____ ____", 2, {1.0, -0.25}, 2},
    {"DOT", "Dot . . . . . . . . . . . . . . . . . . . . . . . .", 3, {0.125, -0.125}, 2},
    {"DASHDOT", "Dash dot __ . __ . __ . __ . __ . __ . __ . __", 4, {0.5, -0.25, 0.0, -0.25}, 4},
    {"PHANTOM", "Phantom ______  __  __  ______  __  __  ______", 6, {1.25, -0.25, 0.25, -0.25, 0.25, -0.25}, 6},
    {"DASHED2", "Dashed 2  __ __ __ __ __ __ __ __", 2, {0.5, -0.25}, 2},
    {"DASHDOT2", "Dash dot 2 __ . . __ . . __ . . __ . . __ . . __ . . __", 6,
     {0.5, -0.25, 0.0, -0.25, 0.0, -0.25}, 6},
    {"CENTER", "Center ____ _ ____ _ ____ _ ____ _ ____ _ ____", 4, {1.25, -0.25, 0.25, -0.25}, 4},
}};

// The position is capped at the buffer size so that the unsigned subtraction cannot wrap round to
// a huge count.
uint64_t BytesLeft() { return gOutDataBuffer.size() - std::min<uint64_t>(gInDataBufferPos, gOutDataBuffer.size()); }

bool TakeWord(uint32_t& word)
{
    // With fewer than four bytes left, neither the position nor the output changes.
    if (BytesLeft() < 4)
        return false;
    const uint8_t* at = gOutDataBuffer.data() + gInDataBufferPos;
    // Assembled byte by byte, which gives little-endian words on any host and works at unaligned
    // positions, as after a text of odd length.
    word = uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
    gInDataBufferPos += 4;
    return true;
}

// Keeps each field only when it could be read.
struct HeaderReader {
    bool (*readInt)(void*, int32_t&);
    bool (*readFloat)(void*, float&);
    void* reader;
    // The result is dropped, so on a cut-off stream the field keeps its default. The failure still
    // surfaces, at the latest when Read finds no end word.
    void Value(int32_t& v) { readInt(reader, v); }
    void Value(float& v) { readFloat(reader, v); }
};

}  // namespace

bool VelmorRead::ReadInt(int32_t& value)
{
    uint32_t word = 0;
    if (!TakeWord(word))
        return false;
    value = static_cast<int32_t>(word);
    // Progress is reported from integer reads alone, and just when the rounded percentage rises:
    // byte 50 of 4000 is 1.25, shown as 1. Long runs of floats show up at the next integer.
    if (progress_ && !gOutDataBuffer.empty()) {
        const int percent = static_cast<int>(std::lround(double(gInDataBufferPos) / double(gOutDataBuffer.size()) * 100.0));
        if (percent > shownPercent_) {
            shownPercent_ = percent;
            progress_(percent);
        }
    }
    return true;
}

bool VelmorRead::ReadFloat(float& value)
{
    uint32_t word = 0;
    if (!TakeWord(word))
        return false;
    // Copies the bit pattern; a cast of the value would convert the integer instead.
    std::memcpy(&value, &word, sizeof value);
    return true;
}

bool VelmorRead::ReadPoint(cadkit::Point3d& point)
{
    float x = 0, y = 0, z = 0;
    // Asking for all 12 bytes first means a cut-off point consumes none of its coordinates.
    if (BytesLeft() < 12 || !ReadFloat(x) || !ReadFloat(y) || !ReadFloat(z))
        return false;
    // Stream units become drawing units: 24 at scale 2 gives 12.
    point = {x / scale_, y / scale_, z / scale_};
    return true;
}

std::optional<std::string> VelmorRead::ReadString()
{
    int32_t length = 0;
    // No value means damage, while an empty string is a valid result. The length is checked
    // against the remaining bytes before the position moves or the text is copied.
    if (!ReadInt(length) || length < 0 || static_cast<uint64_t>(length) > BytesLeft())
        return std::nullopt;
    const char* at = reinterpret_cast<const char*>(gOutDataBuffer.data()) + gInDataBufferPos;
    gInDataBufferPos += static_cast<uint32_t>(length);
    // The position has already passed the byte, so a one-character text is dropped without
    // upsetting the words after it. ExportASDXFTextObject pads such texts for this reason.
    if (length <= 1)
        return std::string();
    return std::string(at, static_cast<std::size_t>(length));
}

cadkit::ObjectId VelmorRead::AddLinestyle(long code)
{
    cadkit::SymbolTable& table = database_->table(cadkit::TableKind::Linetype);
    // Code 0, the fence code 9 and unknown codes end up here, so an odd code never fails a record.
    if (code < 1 || code > static_cast<long>(kLinetypes.size()))
        return table.getAt("Continuous");
    // Codes start at 1 and the table at 0: code 3 picks entry 2, DASHDOT.
    const LinetypeDefinition& definition = kLinetypes[static_cast<std::size_t>(code - 1)];
    // A linetype already in the database is reused by name, which avoids adding it twice.
    cadkit::ObjectId id = table.getAt(definition.name);
    if (!id.isNull())
        return id;
    auto record = cadkit::LinetypeTableRecord::createObject();
    record->setName(definition.name);
    record->setComments(definition.description);
    record->setNumDashes(definition.dashes);
    double pattern = 0.0;
    for (int i = 0; i < definition.set; ++i) {
        record->setDashLengthAt(i, definition.lengths[static_cast<std::size_t>(i)]);
        // Gaps are negative, hence the magnitudes: DASHDOT adds 0.5, 0.25, 0 and 0.25 to a length
        // of 1.0.
        pattern += std::fabs(definition.lengths[static_cast<std::size_t>(i)]);
    }
    record->setPatternLength(pattern);
    return table.add(std::move(record));
}

void VelmorRead::ReadHeader(VelmorObjectHeader& header)
{
    // Captureless lambdas convert to plain function pointers, so the object travels as the void
    // pointer and is cast back here.
    HeaderReader fields{[](void* r, int32_t& v) { return static_cast<VelmorRead*>(r)->ReadInt(v); },
                        [](void* r, float& v) { return static_cast<VelmorRead*>(r)->ReadFloat(v); }, this};
    VelmorHeaderFieldsAfterType(fields, header);
    // Negative widths are flattened to zero before a polyline can receive them.
    if (header.fWidth < 0.0f)
        header.fWidth = 0.0f;

    // Records mostly name the layer and linetype of the record before.
    if (layer_.isNull() || header.iLayer != layerNumber_) {
        char name[32];
        std::snprintf(name, sizeof name, "Velmor Layer %d", header.iLayer);
        cadkit::SymbolTable& layers = database_->table(cadkit::TableKind::Layer);
        // Looked up by name before it is created, so records returning to an earlier layer, or a
        // database that already has it, share one entry.
        layer_ = layers.getAt(name);
        if (layer_.isNull()) {
            auto record = cadkit::LayerTableRecord::createObject();
            record->setName(name);
            layer_ = layers.add(std::move(record));
        }
        layerNumber_ = header.iLayer;
    }
    if (linetype_.isNull() || header.iLineStyle != linetypeCode_) {
        linetype_ = AddLinestyle(header.iLineStyle);
        linetypeCode_ = header.iLineStyle;
    }
}

// Expects ReadHeader to have run for this record. Ownership passes to the model space, and the
// returned pointer is merely a view of the entity stored there.
template <class T>
T* VelmorRead::Append(cadkit::DbObject::Owned<T> entity, bool withLinetype)
{
    T* added = entity.get();
    added->setLayer(layer_);
    // The top byte is masked off because the stream's colour uses just the lower three.
    const cadkit::ColorRef color = static_cast<cadkit::ColorRef>(header_.iColor) & 0xFFFFFF;
    // The palette search is repeated only when the colour differs from the previous entity's.
    if (lastColor_ != color) {
        lastEntityColor_ = cadkit::EntityColor::fromIndex(cadkit::odcmLookupACI(color, cadkit::odcmAcadLightPalette()));
        lastColor_ = color;
    }
    added->entityColor = lastEntityColor_;
    if (withLinetype)
        added->setLinetype(linetype_);
    modelSpace_->appendEntity(cadkit::DbObject::Owned<cadkit::Entity>(std::move(entity)));
    return added;
}

bool VelmorRead::ReadLine()
{
    ReadHeader(header_);
    cadkit::Point3d a, b;
    // The count is tested first, so a wrong one fails before a point is consumed. The same order
    // is used by the other readers with fixed counts.
    if (header_.iNumPoints != 2 || !ReadPoint(a) || !ReadPoint(b))
        return false;
    // A line is stored as a two-vertex polyline, which can carry the record's width; the z values
    // are dropped.
    auto polyline = database_->makeObject<cadkit::Polyline>();
    polyline->addVertexAt(0, {a.x, a.y}, 0, -1, -1);
    polyline->addVertexAt(1, {b.x, b.y}, 0, -1, -1);
    polyline->setConstantWidth(header_.fWidth / scale_);
    polyline->setClosed(false);
    Append(std::move(polyline), true);
    return true;
}

bool VelmorRead::ReadPolyline()
{
    ReadHeader(header_);
    // A count that more points than are left could not fill is damage.
    if (header_.iNumPoints < 0 || static_cast<uint64_t>(header_.iNumPoints) * 12 > BytesLeft())
        return false;
    auto polyline = database_->makeObject<cadkit::Polyline>();
    // The check above bounds this reservation: at 12 bytes a point, a false count cannot ask for
    // more points than the buffer holds.
    polyline->vertices.reserve(static_cast<std::size_t>(header_.iNumPoints));
    for (int32_t i = 0; i < header_.iNumPoints; ++i) {
        cadkit::Point3d p;
        // The result can be ignored because the bytes for all the points were checked beforehand.
        ReadPoint(p);
        polyline->addVertexAt(static_cast<unsigned>(i), {p.x, p.y}, 0, -1, -1);
    }
    polyline->setConstantWidth(header_.fWidth / scale_);
    // For polylines the filled flag decides whether the outline is closed.
    polyline->setClosed(header_.bFilled != 0);
    Append(std::move(polyline), true);
    return true;
}

bool VelmorRead::ReadCircle()
{
    ReadHeader(header_);
    cadkit::Point3d a, b;
    if (header_.iNumPoints != 2 || !ReadPoint(a) || !ReadPoint(b))
        return false;
    auto circle = database_->makeObject<cadkit::Circle>();
    const cadkit::Point3d centre{(a.x + b.x) / 2, (a.y + b.y) / 2, 0};
    circle->setCenter(centre);
    // Corners (0,0) and (10,10) give centre (5,5) and radius 5. Just the horizontal extent counts,
    // so a 10 by 6 oval also becomes a circle of radius 5. The magnitude allows the corners in
    // either order.
    circle->setRadius(std::fabs(centre.x - a.x));
    Append(std::move(circle), true);
    return true;
}

bool VelmorRead::ReadArc()
{
    ReadHeader(header_);
    cadkit::Point3d a, b;
    float start = 0, sweep = 0, unused = 0;
    // The third point holds angles, not coordinates, so it is read as three plain floats and
    // escapes the scale; its last float is read merely to move past it.
    if (header_.iNumPoints != 3 || !ReadPoint(a) || !ReadPoint(b) || !ReadFloat(start) || !ReadFloat(sweep) ||
        !ReadFloat(unused))
        return false;
    auto arc = database_->makeObject<cadkit::Arc>();
    const cadkit::Point3d centre{(a.x + b.x) / 2, (a.y + b.y) / 2, 0};
    arc->setCenter(centre);
    arc->setRadius(std::fabs(centre.x - a.x));
    arc->setStartAngle(start / 180.0 * kPi);
    // The stream gives a sweep, the entity wants an end angle: start 90 and sweep 45 end at 135
    // degrees, about 2.356 radians.
    arc->setEndAngle((double(start) + sweep) / 180.0 * kPi);
    Append(std::move(arc), true);
    return true;
}

bool VelmorRead::ReadText()
{
    ReadHeader(header_);
    cadkit::Point3d position;
    float height = 0, rotation = 0;
    if (header_.iNumPoints != 1 || !ReadPoint(position) || !ReadFloat(height) || !ReadFloat(rotation))
        return false;
    // The tail must be taken in stream order, since the alignment words start wherever the text
    // bytes end.
    std::optional<std::string> text = ReadString();
    int32_t horizontal = 0, vertical = 0;
    if (!text || !ReadInt(horizontal) || !ReadInt(vertical))
        return false;
    auto entity = database_->makeObject<cadkit::Text>();
    entity->setPosition(position);
    // The export stores heights negative: -12 at scale 2 becomes 6.
    entity->setHeight(std::fabs(height) / scale_);
    entity->setRotation(rotation / 180.0 * kPi);
    entity->setTextString(std::move(*text));
    entity->setHorizontalMode(horizontal == 1   ? cadkit::TextHorzMode::Right
                              : horizontal == 2 ? cadkit::TextHorzMode::Center
                                                : cadkit::TextHorzMode::Left);
    entity->setVerticalMode(vertical == 1   ? cadkit::TextVertMode::Bottom
                            : vertical == 2 ? cadkit::TextVertMode::Middle
                            : vertical == 3 ? cadkit::TextVertMode::Top
                                            : cadkit::TextVertMode::Base);
    // An aligned text is placed by its alignment point.
    if (!entity->isDefaultAlignment())
        entity->setAlignmentPoint(position);
    // Texts, solids and points are appended without the record's linetype; lines, circles and arcs
    // receive it.
    Append(std::move(entity), false);
    return true;
}

bool VelmorRead::ReadSolid()
{
    ReadHeader(header_);
    if (header_.iNumPoints != 3 && header_.iNumPoints != 4)
        return false;
    std::array<cadkit::Point3d, 4> corners;
    for (int32_t i = 0; i < header_.iNumPoints; ++i)
        if (!ReadPoint(corners[static_cast<std::size_t>(i)]))
            return false;
    // The entity takes four corners, so a triangle repeats its third.
    if (header_.iNumPoints == 3)
        corners[3] = corners[2];
    auto solid = database_->makeObject<cadkit::Solid>();
    for (int i = 0; i < 4; ++i)
        solid->setPointAt(i, corners[static_cast<std::size_t>(i)]);
    Append(std::move(solid), false);
    return true;
}

bool VelmorRead::ReadPointEntity()
{
    ReadHeader(header_);
    cadkit::Point3d position;
    if (header_.iNumPoints != 1 || !ReadPoint(position))
        return false;
    auto point = database_->makeObject<cadkit::Point>();
    point->setPosition(position);
    Append(std::move(point), false);
    return true;
}

bool VelmorRead::ReadRecord(int32_t type)
{
    // Starts from defaults so that a field that cannot be read does not keep the previous record's
    // value.
    header_ = VelmorObjectHeader{};
    header_.iType = type;
    switch (type) {
    case kVelmorLine: return ReadLine();
    case kVelmorPolyline: return ReadPolyline();
    case kVelmorCircle: return ReadCircle();
    case kVelmorArc: return ReadArc();
    case kVelmorText: return ReadText();
    case kVelmorSolid: return ReadSolid();
    case kVelmorPoint: return ReadPointEntity();
    // An unknown type has to fail: a record carries no overall length by which it could be
    // skipped.
    default: return false;
    }
}

// Succeeds only when the end mark is where the count says it should be. A false result undoes
// nothing: entities from the records before the damage are already in the model space.
bool VelmorRead::Read(cadkit::Database& database, double scale, Progress progress)
{
    database_ = &database;
    modelSpace_ = &database.modelSpace();
    // Used as a divisor for coordinates, widths and text heights, so it must not be 0.
    scale_ = scale;
    // Null ids force a fresh lookup in this database; the remembered layer number and linetype
    // code may still stem from an earlier run.
    layer_ = {};
    linetype_ = {};
    progress_ = progress;
    shownPercent_ = 0;
    gInDataBufferPos = 0;
    database.setLUNITS(scale == 2.0 ? 4 : 5);
    database.setLTSCALE(24.0 / scale);

    int32_t header[4] = {};
    for (int32_t& word : header)
        if (!ReadInt(word))
            return false;
    count_ = header[0];
    if (count_ > 0) {
        // Room for the records at once; a count no stream of this length
        // could hold reserves no more than the bytes could.
        const std::size_t records = std::min<std::size_t>(static_cast<std::size_t>(count_), BytesLeft() / 16);
        database.reserveObjects(records);
        database.modelSpace().entities.reserve(database.modelSpace().entities.size() + records);
    }

    // A positive count reads exactly that many records and expects the mark after them; 0 or less
    // reads until the mark appears.
    for (int32_t read = 0; count_ <= 0 || read < count_; ++read) {
        int32_t word = 0;
        if (!ReadInt(word))
            return false;
        // Meeting the mark inside a counted run means records are missing, so it is a success only
        // without a count.
        if (word == kVelmorEndMark)
            return count_ <= 0;
        int32_t type = 0;
        if (word != kVelmorStartWord || !ReadInt(type) || !ReadRecord(type))
            return false;
        // Checks that the reader consumed exactly its record; a wrong point count or text length
        // usually shows here.
        if (!ReadInt(word) || word != kVelmorEndWord)
            return false;
    }
    // Reached just for counted streams, whose end mark the loop has not consumed.
    int32_t mark = 0;
    return ReadInt(mark) && mark == kVelmorEndMark;
}
