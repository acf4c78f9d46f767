/*
 * Builds in-memory drawings for the kit's tests: a small sheet like an export at a given scale,
 * and a wider one with blocks, a dimension and many entity kinds. Both are built in the same
 * order, table records first, because adding a record yields the ObjectId that entities then refer
 * to. Entities follow, in model space or in a block. The caller receives the finished Database as
 * a unique_ptr and owns it; apart from the constant linetype styles, calls share nothing.
 */
#include "tests/platform/cadkit/fixtures.h"

#include <vector>

namespace cadkit_test {

using namespace cadkit;

// Code 4 picks PHANTOM and every other code falls to DOT, so an unknown code is not reported. A
// name already in the table returns its existing id, which makes repeated calls harmless to the
// table.
ObjectId AddExportLinetype(Database& db, int code)
{
    struct Style {
        const char* name;
        const char* comments;
        int dashes;
        double length;
        std::vector<double> lengths;
    };
    // Built once on the first call and never changed afterwards, so calls for different databases
    // can share it.
    static const Style styles[] = {
        {"PHANTOM", "Phantom ______  __  __  ______  __  __  ______", 6, 2.5, {1.25, -0.25, 0.25, -0.25, 0.25, -0.25}},
        {"DOT", "Dot . . . . . . . . . . . . . . . . . . . . . . . .", 3, 0.25, {0.125, -0.125}},
    };
    const Style& style = styles[code == 4 ? 0 : 1];
    SymbolTable& table = db.table(TableKind::Linetype);
    if (ObjectId found = table.getAt(style.name); !found.isNull())
        return found;
    auto record = LinetypeTableRecord::createObject();
    record->setName(style.name);
    record->setComments(style.comments);
    // The count comes from the style, not from the number of lengths. DOT declares 3 but lists 2,
    // so the loop below leaves its third dash at the record's own value, which the DXF write test
    // expects as 0.0.
    record->setNumDashes(style.dashes);
    record->setPatternLength(style.length);
    for (std::size_t i = 0; i < style.lengths.size(); ++i)
        record->setDashLengthAt(static_cast<int>(i), style.lengths[i]);
    // The record moves into the table, so from here on it is reached through the returned id.
    return table.add(std::move(record));
}

// The scale must not be zero, since it divides 24 for LTSCALE.
std::unique_ptr<Database> ExportLikeDatabase(double scale)
{
    auto db = createDatabase(true, MeasurementValue::English);
    // The comparison is exact: only 2.0 itself gives 4. So 2.0 yields LUNITS 4 and LTSCALE 12,
    // while 78.74 yields 5 and about 0.3048.
    db->setLUNITS(scale == 2.0 ? 4 : 5);
    db->setLTSCALE(24.0 / scale);
    auto layer = LayerTableRecord::createObject();
    layer->setName("Velmor Layer 1");
    ObjectId layerId = db->table(TableKind::Layer).add(std::move(layer));
    ObjectId phantom = AddExportLinetype(*db, 4);
    // Asked for again on purpose, with the id dropped: the lookup must find the record made one
    // line above, and the write test counts a single PHANTOM.
    AddExportLinetype(*db, 4);
    ObjectId dot = AddExportLinetype(*db, 2);
    BlockTableRecord& ms = db->modelSpace();
    // Turns pure red into an index of the light palette; the write test expects that index to
    // reach the file as 1.
    int red = odcmLookupACI(MakeColorRef(255, 0, 0), odcmAcadLightPalette());

    auto line = Polyline::createObject();
    // After the point come the bulge, here 0 for a straight piece, and the start and end widths.
    // The constant width of 0.5 set below is the one the write test reads back.
    line->addVertexAt(0, {0, 0}, 0, -1, -1);
    line->addVertexAt(1, {10, 0}, 0, -1, -1);
    line->setConstantWidth(0.5);
    line->setLayer(layerId);
    line->setColorIndex(red);
    line->setLinetype(phantom);
    ms.appendEntity(std::move(line));

    auto outline = Polyline::createObject();
    // Inserting at numVerts() always adds at the end. The four corners of the square are listed
    // once each, and setClosed supplies the last side.
    for (Point2d p : {Point2d{0, 20}, Point2d{10, 20}, Point2d{10, 30}, Point2d{0, 30}})
        outline->addVertexAt(outline->numVerts(), p, 0, -1, -1);
    outline->setClosed(true);
    outline->setLayer(layerId);
    outline->setColorIndex(5);
    outline->setLinetype(dot);
    ms.appendEntity(std::move(outline));

    auto circle = Circle::createObject();
    circle->setCenter({5, -5, 0});
    circle->setRadius(5);
    circle->setLayer(layerId);
    circle->setColorIndex(7);
    ms.appendEntity(std::move(circle));

    auto arc = Arc::createObject();
    arc->setCenter({30, 0, 0});
    arc->setRadius(4);
    // This pi has eleven decimals, so the angle is not exactly a quarter turn; whoever compares it
    // has to round or allow a tolerance.
    arc->setStartAngle(90 / 180.0 * 3.14159265359);
    arc->setEndAngle(270 / 180.0 * 3.14159265359);
    arc->setLayer(layerId);
    ms.appendEntity(std::move(arc));

    auto text = Text::createObject();
    text->setPosition({20, 20, 0});
    text->setHeight(12);
    text->setRotation(0);
    // The umlaut and the multiplication sign lie outside ASCII, so this text also exercises the
    // character encoding of each written version.
    text->setTextString("Küche 3×4");
    // Only a position is set, no separate alignment point. The write test expects insertion and
    // alignment point to coincide in the file.
    text->setHorizontalMode(TextHorzMode::Center);
    text->setVerticalMode(TextVertMode::Middle);
    text->setLayer(layerId);
    ms.appendEntity(std::move(text));

    auto solid = Solid::createObject();
    solid->setPointAt(0, {40, 0, 0});
    solid->setPointAt(1, {50, 0, 0});
    // The third and fourth corners are the same point, which makes the solid a triangle.
    solid->setPointAt(2, {40, 10, 0});
    solid->setPointAt(3, {40, 10, 0});
    solid->setLayer(layerId);
    ms.appendEntity(std::move(solid));

    auto point = Point::createObject();
    point->setPosition({60, 5, 0});
    point->setLayer(layerId);
    ms.appendEntity(std::move(point));
    return db;
}

namespace {

// The flags are the layer's bits as DXF numbers them, 1 for frozen and 4 for locked, while "off"
// is kept apart from them in its own field.
ObjectId AddLayer(Database& db, const char* name, int color, std::int16_t flags = 0, bool off = false)
{
    auto layer = LayerTableRecord::createObject();
    layer->setName(name);
    layer->setColorIndex(static_cast<std::int16_t>(color));
    layer->flags = flags;
    layer->isOff = off;
    return db.table(TableKind::Layer).add(std::move(layer));
}

// The reference is taken before the move, because the unique_ptr is empty afterwards. The object
// itself stays where it is on the heap, so callers can fill in its fields after the block has
// taken ownership, for as long as the block keeps it.
template <class T>
T& Append(BlockTableRecord& block, ObjectId layer)
{
    auto entity = std::make_unique<T>();
    T& kept = *entity;
    entity->setLayer(layer);
    block.appendEntity(std::move(entity));
    return kept;
}

}  // namespace

std::unique_ptr<Database> VariedDrawing()
{
    auto db = createDatabase(true, MeasurementValue::Metric);
    db->setLUNITS(2);
    db->setLTSCALE(2.5);
    ObjectId walls = AddLayer(*db, "Wände", 1);
    ObjectId omega = AddLayer(*db, "Ω Achsen", 3, 0, true);
    ObjectId frozen = AddLayer(*db, "Frozen", 4, 1);
    ObjectId locked = AddLayer(*db, "Locked", 5, 4);
    ObjectId tinted = AddLayer(*db, "Tinted", 6);
    // The layer already has colour index 6; the true colour is set in addition, through the record
    // opened by its id.
    db->open<LayerTableRecord>(tinted)->trueColor = EntityColor::fromRGB(10, 120, 200);
    ObjectId dashed = AddExportLinetype(*db, 4);
    auto slanted = std::make_unique<TextStyleTableRecord>();
    slanted->setName("Schräg");
    slanted->obliquingAngle = 15 * kPi / 180;
    slanted->xScale = 0.8;
    ObjectId slantedId = db->table(TableKind::TextStyle).add(std::move(slanted));

    // The door block: a leaf and its swing.
    auto door = std::make_unique<BlockTableRecord>();
    door->setName("Tür");
    door->origin = {0, 0, 0};
    ObjectId doorId = db->table(TableKind::Block).add(std::move(door));
    // The unique_ptr was moved into the table, so the record has to be fetched again through its
    // id before entities can be added.
    BlockTableRecord& doorBlock = *db->open<BlockTableRecord>(doorId);
    auto& leaf = Append<Line>(doorBlock, db->getLayerZeroId());
    leaf.start = {0, 0, 0}, leaf.end = {0, 10, 0};
    auto& swing = Append<Arc>(doorBlock, db->getLayerZeroId());
    // The radius equals the length of the leaf, so the quarter turn ends at (0, 10), the leaf's
    // tip.
    swing.center = {0, 0, 0}, swing.radius = 10, swing.startAngle = 0, swing.endAngle = kPi / 2;

    // A dimension's picture: its line and its text.
    auto picture = std::make_unique<BlockTableRecord>();
    picture->setName("*D1");
    // In DXF this bit marks an anonymous block, which goes with the name beginning with an
    // asterisk.
    picture->flags = 1;
    ObjectId pictureId = db->table(TableKind::Block).add(std::move(picture));
    BlockTableRecord& pictureBlock = *db->open<BlockTableRecord>(pictureId);
    auto& dimLine = Append<Line>(pictureBlock, db->getLayerZeroId());
    dimLine.start = {0, -40, 0}, dimLine.end = {100, -40, 0};
    auto& dimText = Append<Text>(pictureBlock, db->getLayerZeroId());
    dimText.position = {45, -38, 0}, dimText.height = 3, dimText.textString = "100";

    BlockTableRecord& ms = db->modelSpace();
    auto& wall = Append<Line>(ms, walls);
    wall.start = {0, 0, 0}, wall.end = {100, 0, 0};
    wall.linetype = dashed;
    wall.linetypeScale = 2;
    auto& bent = Append<Polyline>(ms, walls);
    // A bulge is the tangent of a quarter of the arc's angle, so 0.5 bends this piece through
    // about 106 degrees. The next vertex is straight but widens from 0.5 to 1.
    bent.addVertexAt(0, {0, 10}, 0.5);
    bent.addVertexAt(1, {20, 10}, 0, 0.5, 1);
    bent.addVertexAt(2, {20, 30});
    auto& old = Append<Polyline2d>(ms, omega);
    old.vertices = {{{30, 10}, 0, 0, 0}, {{40, 10}, -0.3, 0, 0}, {{40, 20}, 0, 0, 0}};
    old.isClosed = true;
    auto& spatial = Append<Polyline3d>(ms, frozen);
    // The points climb from z 0 to 10, so a single elevation for the whole polyline could not hold
    // them.
    spatial.points = {{50, 10, 0}, {60, 10, 5}, {60, 20, 10}};
    auto& ring = Append<Circle>(ms, locked);
    ring.center = {80, 20, 0}, ring.radius = 8;
    auto& bow = Append<Arc>(ms, tinted);
    bow.center = {100, 20, 0}, bow.radius = 6, bow.startAngle = kPi / 6, bow.endAngle = kPi;
    auto& oval = Append<Ellipse>(ms, walls);
    oval.center = {120, 20, 0}, oval.majorAxis = {10, 0, 0}, oval.radiusRatio = 0.5;
    // The parameters cover less than a full turn of 2π, so this is an open elliptical arc, with
    // half axes of 10 and 5.
    oval.startParam = 0.25, oval.endParam = 5.5;
    oval.setColor(EntityColor::fromRGB(200, 40, 90));
    auto& curve = Append<Spline>(ms, walls);
    curve.degree = 3;
    curve.flags = 8;  // planar
    curve.controlPoints = {{0, 40, 0}, {10, 60, 0}, {20, 40, 0}, {30, 60, 0}, {40, 40, 0}};
    // Five control points of degree 3 need 5 + 3 + 1 = 9 knots. The ends are repeated four times,
    // which makes the curve start and end on its outer control points.
    curve.knots = {0, 0, 0, 0, 1, 2, 2, 2, 2};
    curve.fitPoints = {{0, 40, 0}, {40, 40, 0}};
    auto& label = Append<Text>(ms, walls);
    label.position = {50, 45, 0}, label.height = 4, label.textString = "Küche ä ± Ω";
    label.rotation = kPi / 12, label.oblique = 15 * kPi / 180, label.styleId = slantedId;
    auto& note = Append<MText>(ms, walls);
    // The doubled backslash leaves \P in the string, the paragraph break of MTEXT, so the note has
    // two lines.
    note.location = {50, 70, 0}, note.height = 3, note.width = 40, note.contents = "Erste Zeile\\PZweite ä";
    auto& slab = Append<Solid>(ms, walls);
    // Solid and trace list their corners in a zigzag, the third above the first. The face below
    // goes round its outline instead, and swapping the two orders would give crossed shapes.
    slab.points = {Point3d{130, 40, 0}, Point3d{150, 40, 0}, Point3d{130, 55, 0}, Point3d{150, 55, 0}};
    auto& trace = Append<Trace>(ms, walls);
    trace.points = {Point3d{130, 60, 0}, Point3d{150, 60, 0}, Point3d{130, 62, 0}, Point3d{150, 62, 0}};
    auto& face = Append<Face>(ms, walls);
    face.points = {Point3d{130, 70, 0}, Point3d{150, 70, 0}, Point3d{150, 90, 0}, Point3d{130, 90, 0}};
    auto& fill = Append<Hatch>(ms, walls);
    // The second loop, 10 by 10, lies wholly inside the first, 30 by 20, so the fill has an
    // island.
    fill.loops = {{{90, 40}, {120, 40}, {120, 60}, {90, 60}}, {{100, 45}, {110, 45}, {110, 55}, {100, 55}}};
    auto& mark = Append<Point>(ms, walls);
    mark.position = {5, 5, 0};
    const double angles[] = {kPi / 6, 0, 0};
    const Vector3d scales[] = {{1, 1, 1}, {-1, 1, 1}, {2, 2, 1}};
    // The door is inserted at x 20, 50 and 80: first turned by 30 degrees, then mirrored by a
    // negative x scale, then doubled in x and y.
    for (int i = 0; i < 3; ++i) {
        auto& insert = Append<BlockReference>(ms, walls);
        insert.blockId = doorId;
        insert.position = {20.0 + 30 * i, -20, 0};
        insert.rotation = angles[i];
        insert.scale = scales[i];
    }
    auto& dimension = Append<Dimension>(ms, walls);
    // The dimension refers to the "*D1" block made above, which holds its line and text, so that
    // block must be in the table first.
    dimension.blockId = pictureId;
    dimension.definitionPoint = {100, -40, 0};
    dimension.textPosition = {50, -38, 0};
    return db;
}

}  // namespace cadkit_test
