// Door, window and accessory symbols: masks, dashed marks, swing arcs and
// leaves, frames and accessory boxes, where they land and when they are left out.

#include "engine/model/builders.h"
#include "engine/model/plan_display.h"
#include "engine/plan/drawing_modes.h"
#include "engine/plan/opening_symbols.h"
#include "engine/plan/plan_drawing.h"
#include "engine/plan/plan_symbols.h"
#include "tests/engine/plan/wall_fixture.h"

#include <QLineF>

#include <cmath>

namespace {

class OpeningSymbolsTest : public WallFixture {
protected:
    void SetUp() override
    {
        WallFixture::SetUp();
        wall = Wall({At(0, 0), At(200, 0)});  // T = 4
        settings->planBackgroundColor = {50000, 50000, 50000};
    }

    // A door from x = 60 to 100; its hinge A is x = 100 unless flipped.
    Objex* Door(int16_t style, float swingDegrees = 90.0f, int16_t swingCode = 4)
    {
        Objex* door = Opening(wall, kDoorObj, style, 60.0f, 40.0f);
        Record(door)->swingAngle = swingDegrees * static_cast<float>(M_PI) / 180.0f;
        Record(door)->swingCode = swingCode;
        return door;
    }

    std::vector<PaintRecord> Paths()
    {
        FlushPlanLines();
        std::vector<PaintRecord> found;
        for (const PaintRecord& r : device.records()) {
            if (r.kind == PaintRecord::Kind::kPath)
                found.push_back(r);
        }
        return found;
    }
    // Filled shapes: their bounds and colour.
    std::vector<PaintRecord> Fills()
    {
        std::vector<PaintRecord> found;
        for (const PaintRecord& r : Paths()) {
            if (r.brush.style() == Qt::SolidPattern)
                found.push_back(r);
        }
        return found;
    }
    // The separate segments of every stroked path, dashed or solid.
    std::vector<QLineF> StrokedSegments(bool dashed)
    {
        std::vector<QLineF> found;
        for (const PaintRecord& r : Paths()) {
            if (r.pen.style() == Qt::NoPen || r.brush.style() != Qt::NoBrush)
                continue;
            if (r.pen.dashPattern().isEmpty() == dashed)
                continue;
            for (const QLineF& line : Segments(r.path))
                found.push_back(line);
        }
        return found;
    }

    Objex* wall = nullptr;
};

TEST_F(OpeningSymbolsTest, HingedDoorSwingsByItsSweep)
{
    const struct {
        float swing;
        int16_t code;
        bool drawn;
    } cases[] = {
        {90.0f, 4, true},    // a quarter arc toward +z
        {90.0f, 0, false},   // the sweep becomes -270
        {180.0f, 4, true},   // exactly 180
        {180.0f, 0, false},  // exactly -180
        {-90.0f, 0, true},   // -90
        {0.0f, 4, false},    // no swing
        {1.0f, 4, false},    // within 2 degrees of none
    };
    for (const auto& c : cases) {
        device.Clear();
        Objex* door = Door(kHingedDoorStyle, c.swing, c.code);
        DrawDoor(door, nullptr, kDrawAll, nullptr);
        const std::vector<QLineF> arc = DrawnLines();
        const std::vector<QLineF> leaf = StrokedSegments(false);
        EXPECT_EQ(!arc.empty(), c.drawn) << c.swing << " " << c.code;
        EXPECT_EQ(leaf.size(), c.drawn ? 1u : 0u) << c.swing << " " << c.code;
        DeleteObj(door);
    }

    // Swung +90 degrees: the arc of radius 40 - 3 about the hinge runs from
    // the wall direction (toward B, -x) round to +z, and the leaf stands from
    // 5 to 45 beyond the hinge.
    device.Clear();
    DrawDoor(Door(kHingedDoorStyle), nullptr, kDrawAll, nullptr);
    const std::vector<QLineF> arc = DrawnLines();
    ASSERT_FALSE(arc.empty());
    for (const QLineF& line : arc) {
        for (const QPointF& p : {line.p1(), line.p2()}) {
            EXPECT_NEAR(QLineF(QPointF(100, 0), p).length(), 37.0, 1.0);
            EXPECT_LE(p.x(), 100.5);
            EXPECT_GE(p.y(), -0.5);
        }
    }
    // The arc is sampled from its far end back to the wall direction.
    EXPECT_NEAR(QLineF(arc.front().p1(), QPointF(100, 37)).length(), 0.0, 1.0);
    EXPECT_NEAR(QLineF(arc.back().p2(), QPointF(63, 0)).length(), 0.0, 1.0);
    EXPECT_EQ(StrokedSegments(false), (std::vector<QLineF>{QLineF(100, 5, 100, 45)}));
}

TEST_F(OpeningSymbolsTest, DashedMarksByStyle)
{
    const std::vector<QLineF> across{QLineF(100, 0, 60, 0)};
    // View coordinates are rounded half up: -4 shows at -3.
    const std::vector<QLineF> faces{QLineF(100, 4, 60, 4), QLineF(100, -3, 60, -3)};
    const struct {
        int16_t style;
        std::vector<QLineF> marks;
    } cases[] = {
        {kDoorwayStyle, faces},        {kArchedOpeningStyle, faces}, {kHalfArchedOpeningStyle, faces},
        {kSlidingDoorStyle, {}},       {kPocketDoorStyle, {}},       {kBiFoldDoorStyle, {}},
        {kHingedDoorStyle, across},    {kGarageDoorStyle, across},   {kGlassDoorStyle, across},
        {kCustomDoorStyle, across},    {499, across},
    };
    for (const auto& c : cases) {
        device.Clear();
        Objex* door = Door(c.style);
        DrawDoorOpening(door);
        std::vector<QLineF> marks = StrokedSegments(true);
        EXPECT_EQ(marks, c.marks) << c.style;
        // Every style masks the wall, 3 beyond each face.
        const std::vector<PaintRecord> fills = Fills();
        ASSERT_EQ(fills.size(), 1u) << c.style;
        EXPECT_EQ(fills[0].path.boundingRect(), QRectF(60, -6, 40, 13)) << c.style;
        DeleteObj(door);
    }
    // The dash pattern: 3 on, 3 off from phase 1.
    device.Clear();
    DrawDoorOpening(Door(kHingedDoorStyle));
    const PaintRecord dashed = Paths()[1];
    EXPECT_EQ(dashed.pen.dashPattern(), (QList<qreal>{3.0, 3.0}));
    EXPECT_EQ(dashed.pen.dashOffset(), 1.0);
}

TEST_F(OpeningSymbolsTest, MasksAndFillsAreWhiteOnPaper)
{
    Objex* door = Door(kHingedDoorStyle);
    Objex* window = Opening(wall, kWindowObj, kRectangularWindowStyle, 120.0f, 30.0f);
    Objex* pocket = Opening(wall, kDoorObj, kPocketDoorStyle, 160.0f, 30.0f);
    const QColor background = PlanColorFromRGB(settings->planBackgroundColor);
    for (uint8_t printing : {0, 1}) {
        device.Clear();
        ScopedGlobal<uint8_t> paper(gPrinting, printing);
        const QColor want = printing ? QColor(Qt::white) : background;
        DrawDoor(door, nullptr, kDrawAll, nullptr);
        DrawWindow(window, nullptr, kDrawAll, nullptr);
        const std::vector<PaintRecord> fills = Fills();
        ASSERT_EQ(fills.size(), 2u);
        EXPECT_EQ(fills[0].brush.color(), want);
        EXPECT_EQ(fills[1].brush.color(), want);
        // The window frame reaches T + 4 beyond the reference line.
        EXPECT_EQ(fills[1].path.boundingRect(), QRectF(120, -7, 30, 15));
        device.Clear();
        DrawPocketDoor(pocket);
        const std::vector<PaintRecord> paths = Paths();
        ASSERT_EQ(paths.size(), 2u);
        EXPECT_EQ(paths[0].pen.color(), want);
    }
}

TEST_F(OpeningSymbolsTest, WindowsShowOnlyInTheTopPlanView)
{
    Objex* window = Opening(wall, kWindowObj, kCircleWindowStyle, 120.0f, 30.0f);
    DrawWindow(window, nullptr, kDrawAll, nullptr);
    EXPECT_EQ(Paths().size(), 2u);  // filled, then outlined in the plan drawing colour
    EXPECT_EQ(Paths()[1].pen.color(), PlanColorFromRGB(settings->clearViewColor));
    device.Clear();
    {
        ScopedGlobal<uint8_t> perspective(gPerspective, 1);
        DrawWindow(window, nullptr, kDrawAll, nullptr);
    }
    gXViewAngle = 0.0f;  // an elevation
    DrawWindow(window, nullptr, kDrawAll, nullptr);
    EXPECT_TRUE(Paths().empty());
    // Doors are drawn in every view.
    DrawDoor(Door(kHingedDoorStyle), nullptr, kDrawAll, nullptr);
    EXPECT_FALSE(Paths().empty());
}

TEST_F(OpeningSymbolsTest, LeafDrawingsOfSlidingPocketGarageAndBiFoldDoors)
{
    // Sliding: half the opening from A on the +90 side, the middle half on the other.
    Objex* sliding = Door(kSlidingDoorStyle);
    DrawSlidingDoor(sliding);
    std::vector<PaintRecord> paths = Paths();
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0].path.boundingRect(), QRectF(60, -3, 20, 3));
    EXPECT_EQ(paths[1].path.boundingRect(), QRectF(70, 0, 20, 4));
    device.Clear();
    Record(sliding)->flipped = 1;
    DrawSlidingDoor(sliding);
    EXPECT_EQ(Paths()[0].path.boundingRect(), QRectF(80, 0, 20, 4));

    // Pocket: the pocket half a width beyond A, the leaf from A to the middle.
    device.Clear();
    Objex* pocket = Door(kPocketDoorStyle);
    DrawPocketDoor(pocket);
    paths = Paths();
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0].path.boundingRect(), QRectF(100, -1, 20, 3));
    EXPECT_EQ(paths[1].path.boundingRect(), QRectF(80, -1, 20, 3));
    device.Clear();
    Record(pocket)->flipped = 1;
    DrawPocketDoor(pocket);
    EXPECT_EQ(Paths()[0].path.boundingRect(), QRectF(40, -1, 20, 3));

    // Garage: three dashed lines its height out on the -90 side (+z here).
    device.Clear();
    Objex* garage = Door(kGarageDoorStyle);
    Record(garage)->height = 50.0f;
    DrawGarageDoor(garage);
    EXPECT_EQ(StrokedSegments(true),
              (std::vector<QLineF>{QLineF(60, 0, 60, 50), QLineF(100, 0, 100, 50), QLineF(60, 50, 100, 50)}));
    EXPECT_EQ(Paths()[0].pen.dashPattern(), (QList<qreal>{18.0, 6.0}));

    // Bi-fold: a fold 0.2 L out at 0.4 L, ending at 0.8 L.
    device.Clear();
    DrawBiFoldDoor(Door(kBiFoldDoorStyle));
    EXPECT_EQ(StrokedSegments(false), (std::vector<QLineF>{QLineF(60, 0, 76, 8), QLineF(76, 8, 92, 0)}));
}

TEST_F(OpeningSymbolsTest, AccessoriesStandAtLeastSixOutOnTheirFace)
{
    Objex* accessory = Opening(wall, kAccessoryObj, 0, 20.0f, 10.0f);
    const struct {
        uint8_t flipped;
        float offset;
        QRectF bounds;
    } cases[] = {
        {0, 2.0f, QRectF(20, 4, 10, 6)},     // under 6: 6 deep on the -90 face
        {0, 12.0f, QRectF(20, 4, 10, 12)},
        {1, 12.0f, QRectF(20, -15, 10, 12)},  // the other face (rounded half up)
    };
    for (const auto& c : cases) {
        device.Clear();
        Record(accessory)->flipped = c.flipped;
        Record(accessory)->swingAngle = c.offset;
        DrawAccessory(accessory, nullptr, kDrawAll, nullptr, 0);
        const std::vector<PaintRecord> paths = Paths();
        ASSERT_EQ(paths.size(), 1u);
        EXPECT_EQ(paths[0].path.boundingRect(), c.bounds) << c.offset;
        // An open box with a V: six corners, the face edge not drawn.
        EXPECT_EQ(paths[0].path.elementCount(), 6);
    }
    Record(accessory)->endPoint = nullptr;
    device.Clear();
    DrawAccessory(accessory, nullptr, kDrawAll, nullptr, 0);
    EXPECT_TRUE(Paths().empty());
}

TEST_F(OpeningSymbolsTest, NothingWithoutRecordWallOrPoints)
{
    Objex* door = Door(kHingedDoorStyle);
    AttachmentRecord* record = Record(door);
    door->typeData = nullptr;
    DrawDoor(door, nullptr, kDrawAll, nullptr);
    door->typeData = record;
    Objex* loose = Loose(kDoorObj, {At(0, 0), At(10, 0)});
    loose->typeData = new AttachmentRecord{};
    DrawDoor(loose, nullptr, kDrawAll, nullptr);
    DrawWindow(loose, nullptr, kDrawAll, nullptr);
    DrawDoor(nullptr, nullptr, kDrawAll, nullptr);
    EXPECT_TRUE(device.records().empty());
}

TEST_F(OpeningSymbolsTest, ReceptSegmentNeedsItsOwner)
{
    const FloatPoint a{10, 10};
    const FloatPoint b{30, 10};
    DrawRecept(nullptr, &a, &b);
    DrawRecept(wall, &a, nullptr);
    EXPECT_TRUE(Paths().empty());
    DrawRecept(wall, &a, &b);
    EXPECT_EQ(StrokedSegments(false), (std::vector<QLineF>{QLineF(10, 10, 30, 10)}));
}

TEST_F(OpeningSymbolsTest, EllipseSamplesKeepOrDropTheLastPoint)
{
    FloatRect box;
    box.floatLeft = -10;
    box.floatTop = -10;
    box.floatRight = 10;
    box.floatBottom = 10;
    Vector3 positions[8];
    int32_t count = 0;
    Draw3DEllipse(&box, 0.0f, 360.0f, kArcPlanePlan, 0.0f, positions, nullptr, nullptr, false, &count, true, 90.0f);
    ASSERT_EQ(count, 4);
    for (int i = 0; i < count; ++i)
        EXPECT_NEAR(std::hypot(positions[i].x, positions[i].z), 10.0f, 0.01f);
    Draw3DEllipse(&box, 0.0f, 180.0f, kArcPlanePlan, 0.0f, positions, nullptr, nullptr, false, &count, false, 90.0f);
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(DrawnLines().empty());
    Draw3DEllipse(nullptr, 0.0f, 180.0f, kArcPlanePlan, 0.0f, positions, nullptr, nullptr, true, &count, false,
                  90.0f);
    EXPECT_TRUE(DrawnLines().empty());
}

// A wall with a door drawn by the drawing base into an image: the wall's fill
// beside the door, the background in the middle of the opening.
TEST_F(OpeningSymbolsTest, DoorOpensTheWallInThePicture)
{
    Objex* thick = Wall({At(0, 100), At(300, 100)}, 12.0f);
    Objex* door = Opening(thick, kDoorObj, kHingedDoorStyle, 100.0f, 60.0f);
    Record(door)->swingAngle = static_cast<float>(M_PI) / 2.0f;
    Record(door)->swingCode = 4;
    settings->planBackgroundColor = {65535, 65535, 60000};
    const QImage image = Picture(QSize(400, 300), [&] { view->draw3DWithFlags(&view->bounds(), 1); });
    const QRgb fill = PlanColorFromRGB(settings->floorPlanColor).rgb();
    EXPECT_EQ(image.pixel(50, 100), fill);
    EXPECT_EQ(image.pixel(250, 100), fill);
    EXPECT_EQ(image.pixel(130, 103), PlanColorFromRGB(settings->planBackgroundColor).rgb());
}

}  // namespace
