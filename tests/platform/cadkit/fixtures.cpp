#include "tests/platform/cadkit/fixtures.h"

#include <vector>

namespace cadkit_test {

using namespace cadkit;

ObjectId AddExportLinetype(Database& db, int code)
{
    struct Style {
        const char* name;
        const char* comments;
        int dashes;
        double length;
        std::vector<double> lengths;
    };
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
    record->setNumDashes(style.dashes);
    record->setPatternLength(style.length);
    for (std::size_t i = 0; i < style.lengths.size(); ++i)
        record->setDashLengthAt(static_cast<int>(i), style.lengths[i]);
    return table.add(std::move(record));
}

std::unique_ptr<Database> ExportLikeDatabase(double scale)
{
    auto db = createDatabase(true, MeasurementValue::English);
    db->setLUNITS(scale == 2.0 ? 4 : 5);
    db->setLTSCALE(24.0 / scale);
    auto layer = LayerTableRecord::createObject();
    layer->setName("Velmor Layer 1");
    ObjectId layerId = db->table(TableKind::Layer).add(std::move(layer));
    ObjectId phantom = AddExportLinetype(*db, 4);
    AddExportLinetype(*db, 4);
    ObjectId dot = AddExportLinetype(*db, 2);
    BlockTableRecord& ms = db->modelSpace();
    int red = odcmLookupACI(MakeColorRef(255, 0, 0), odcmAcadLightPalette());

    auto line = Polyline::createObject();
    line->addVertexAt(0, {0, 0}, 0, -1, -1);
    line->addVertexAt(1, {10, 0}, 0, -1, -1);
    line->setConstantWidth(0.5);
    line->setLayer(layerId);
    line->setColorIndex(red);
    line->setLinetype(phantom);
    ms.appendEntity(std::move(line));

    auto outline = Polyline::createObject();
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
    arc->setStartAngle(90 / 180.0 * 3.14159265359);
    arc->setEndAngle(270 / 180.0 * 3.14159265359);
    arc->setLayer(layerId);
    ms.appendEntity(std::move(arc));

    auto text = Text::createObject();
    text->setPosition({20, 20, 0});
    text->setHeight(12);
    text->setRotation(0);
    text->setTextString("Küche 3×4");
    text->setHorizontalMode(TextHorzMode::Center);
    text->setVerticalMode(TextVertMode::Middle);
    text->setLayer(layerId);
    ms.appendEntity(std::move(text));

    auto solid = Solid::createObject();
    solid->setPointAt(0, {40, 0, 0});
    solid->setPointAt(1, {50, 0, 0});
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

}  // namespace cadkit_test
