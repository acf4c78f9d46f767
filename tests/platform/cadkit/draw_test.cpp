/*
 * Checks which primitives an entity turns into when model space is drawn. Each test builds a fresh
 * database and one entity, has both drawn into a recording sink, and compares the recorded list by
 * position, so the order of the primitives counts as much as their values. The list's size is
 * asserted before it is indexed, since a shorter list would be read out of bounds.
 */
#include "platform/cadkit/entities.h"
#include "tests/platform/cadkit/recording_sink.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace cadkit;
using namespace cadkit_test;

namespace {

// Takes over the entity, so its properties must be set before the call. Anything already in model
// space would be drawn too, which is why callers pass a new database.
std::vector<Primitive> Draw(Database& db, std::unique_ptr<Entity> entity)
{
    db.modelSpace().appendEntity(std::move(entity));
    RecordingSink sink(db);
    sink.DrawModelSpace();
    return sink.primitives;
}

}  // namespace

TEST(CadkitDraw, TextIsDrawnAtItsAlignmentPointUnlessLeftAndBaseline)
{
    struct Case {
        TextHorzMode h;
        TextVertMode v;
        std::optional<Point3d> alignment;
        Point3d drawnAt;
    };
    // The first row has an alignment point that must be ignored. The second has none to use, so
    // the text falls back to its position (1, 2, 0). In the last, a vertical mode other than
    // baseline is enough to switch.
    const Case cases[] = {
        {TextHorzMode::Left, TextVertMode::Base, Point3d{9, 9, 0}, {1, 2, 0}},
        {TextHorzMode::Center, TextVertMode::Middle, std::nullopt, {1, 2, 0}},
        {TextHorzMode::Right, TextVertMode::Base, Point3d{9, 9, 0}, {9, 9, 0}},
        {TextHorzMode::Left, TextVertMode::Top, Point3d{5, 6, 0}, {5, 6, 0}},
    };
    for (const Case& c : cases) {
        auto db = createDatabase();
        auto text = Text::createObject();
        text->setPosition({1, 2, 0});
        text->setHeight(2.5);
        text->setRotation(kPi / 2);
        text->setTextString("Bad");
        text->setHorizontalMode(c.h);
        text->setVerticalMode(c.v);
        text->alignment = c.alignment;
        auto drawn = Draw(*db, std::move(text));
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_TRUE(drawn[0].points[0].isEqualTo(c.drawnAt)) << static_cast<int>(c.h) << static_cast<int>(c.v);
        EXPECT_NEAR(drawn[0].start, kPi / 2, 1e-12);
        EXPECT_EQ(drawn[0].height, 2.5);
    }
}

TEST(CadkitDraw, SolidsOutlineTheirCornersInOrder)
{
    auto db = createDatabase();
    auto solid = Solid::createObject();
    solid->setPointAt(0, {0, 0, 0});
    solid->setPointAt(1, {1, 0, 0});
    solid->setPointAt(2, {0, 1, 0});
    solid->setPointAt(3, {1, 1, 0});
    EXPECT_THROW(solid->setPointAt(4, {}), Error);
    auto drawn = Draw(*db, std::move(solid));
    ASSERT_EQ(drawn.size(), 1u);
    ASSERT_EQ(drawn[0].points.size(), 4u);
    // Corners 2 and 3 come out swapped: a solid stores them in zigzag order, so walking its
    // outline visits 0, 1, 3, 2.
    EXPECT_TRUE(drawn[0].points[2].isEqualTo({1, 1, 0}));
    EXPECT_TRUE(drawn[0].points[3].isEqualTo({0, 1, 0}));
}

TEST(CadkitDraw, ArcsAroundADownwardNormalKeepTheirNormal)
{
    auto db = createDatabase();
    auto arc = Arc::createObject();
    arc->setCenter({2, 0, 0});
    arc->setRadius(1);
    arc->setStartAngle(0);
    arc->setEndAngle(kPi / 2);
    arc->normal = {0, 0, -1};
    auto drawn = Draw(*db, std::move(arc));
    ASSERT_EQ(drawn.size(), 1u);
    // The centre is given in the arc's own plane. With the normal along −z that plane's x axis is
    // world −x, so (2, 0, 0) lands at (-2, 0, 0).
    EXPECT_TRUE(drawn[0].points[0].isEqualTo({-2, 0, 0}));
    EXPECT_TRUE(drawn[0].normal.isEqualTo({0, 0, -1}));
    EXPECT_NEAR(drawn[0].sweep, kPi / 2, 1e-12);
    EXPECT_NEAR(drawn[0].start, kPi, 1e-12);  // the plane's x axis points to world −x
}

TEST(CadkitDraw, PolylinesHandTheirConstantWidthAndPiecesToTheSink)
{
    auto db = createDatabase();
    auto p = Polyline::createObject();
    p->addVertexAt(0, {0, 0}, 0, -1, -1);
    p->addVertexAt(1, {1, 0}, 0, -1, -1);
    p->addVertexAt(2, {1, 1}, -1, -1, -1);
    p->addVertexAt(3, {0, 1}, 0, -1, -1);
    p->setConstantWidth(0.25);
    auto drawn = Draw(*db, std::move(p));
    // One entry for the whole polyline, then one for each of the three segments between its four
    // vertices.
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn[0].kind, "pline");
    EXPECT_EQ(drawn[1].kind, "polyline");
    EXPECT_EQ(drawn[1].width, 0.25);
    EXPECT_EQ(drawn[2].kind, "polyline");
    EXPECT_EQ(drawn[3].kind, "arc");  // the bulge of the third vertex
}

TEST(CadkitDraw, InsertsPlaceTheirBlockByBasePointScaleAndRotation)
{
    auto db = createDatabase();
    auto block = std::make_unique<BlockTableRecord>();
    block->name = "DOOR";
    block->origin = {1, 0, 0};
    ObjectId blockId = db->table(TableKind::Block).add(std::move(block));
    auto line = std::make_unique<Line>();
    line->start = {1, 0, 0};
    line->end = {2, 0, 0};
    // The record now belongs to the table, so it is reached through its id.
    blockId.safeOpenObject<BlockTableRecord>()->appendEntity(std::move(line));
    auto insert = std::make_unique<BlockReference>();
    insert->blockId = blockId;
    insert->position = {10, 10, 0};
    insert->scale = {2, 2, 1};
    insert->rotation = kPi / 2;
    auto drawn = Draw(*db, std::move(insert));
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].kind, "push");
    // The line's start equals the block's origin and so lands on the insert position. Its end is 1
    // from the origin along x, scaled to 2 and turned a quarter to (0, 2), which gives (10, 12).
    EXPECT_TRUE(drawn[1].points[0].isEqualTo({10, 10, 0}, 1e-12));
    EXPECT_TRUE(drawn[1].points[1].isEqualTo({10, 12, 0}, 1e-12));
    EXPECT_EQ(drawn[2].kind, "pop");
}
