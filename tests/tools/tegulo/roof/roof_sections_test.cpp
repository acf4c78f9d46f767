/*
 * Runs flat outlines through the skeleton builder, the trimmer and the clipper and checks the roof
 * sections that come out. The fixture puts a recording function in the place of the panel drawer,
 * so sections end up as plain copies in drawn and no document is needed. Upper-floor regions go
 * into global lists before a build, and a build for a lower floor trims its sections against them.
 * Input z is turned over on the way: regions and drawn sections use the turned z, outlines the
 * original one. Tests that build more than once clear drawn in between, since the recorder just
 * appends.
 */
#include "tools/tegulo/roof/roof_sections.h"
#include "tools/tegulo/roof/roof_trimming.h"
#include "tools/tegulo/roof/skeleton_geometry.h"

#include "engine/model/globals.h"
#include "tests/support/engine_fixture.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

// An owned copy of what the drawer received, so it can be examined after the section's points are
// gone.
struct DrawnPanel {
    long shapeCode = 0;
    std::vector<std::pair<float, float>> points;  // (x, z)
    float eaveStartX = 0, eaveStartZ = 0, eaveEndX = 0, eaveEndZ = 0;
    float pitch = 0;
};

double Area(const std::vector<std::pair<float, float>>& points)
{
    double sum = 0;
    // Shoelace sum over the closed outline, with the modulo joining the last point to the first.
    // The absolute value makes the winding irrelevant. For (100, 50), (110, 40), (100, 30) the
    // terms are -1500, -700 and 2000, so the area is 200 / 2 = 100.
    for (size_t i = 0; i < points.size(); ++i) {
        const auto& p = points[i];
        const auto& q = points[(i + 1) % points.size()];
        sum += double(p.first) * q.second - double(q.first) * p.second;
    }
    return std::abs(sum) * 0.5;
}

// Records sections instead of drawing them and supplies builders for outlines, regions and single
// sections.
class RoofSectionsTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The function captures this fixture, so it must not stay installed after the test ends.
        SetRoofPanelDrawer([this](RoofSection& section) {
            DrawnPanel panel;
            panel.shapeCode = section.shapeCode;
            for (long i = 0; i < section.pointCount; ++i)
                panel.points.emplace_back(section.points[i].x, section.points[i].z);
            panel.eaveStartX = section.eaveStartX;
            panel.eaveStartZ = section.eaveStartZ;
            panel.eaveEndX = section.eaveEndX;
            panel.eaveEndZ = section.eaveEndZ;
            panel.pitch = section.pitch;
            drawn.push_back(panel);
        });
    }
    void TearDown() override
    {
        // Removes the recorder while the fixture still exists. Left in place, it would write into
        // a destroyed drawn.
        SetRoofPanelDrawer(nullptr);
        EngineTest::TearDown();
    }

    // Outline points in the order given, all valid, with their shape codes.
    static std::vector<VertexPoint> Points(const std::vector<std::pair<float, float>>& corners,
                                           const std::vector<long>& codes = {})
    {
        std::vector<VertexPoint> points;
        for (size_t i = 0; i < corners.size(); ++i) {
            VertexPoint p;
            p.x = corners[i].first;
            p.z = corners[i].second;
            p.isValid = true;
            // Points beyond the end of the code list get shape code 0, so a test can name codes
            // for the first few or none at all.
            p.shapeCode = i < codes.size() ? codes[i] : 0;
            points.push_back(p);
        }
        return points;
    }

    // The outline keeps a pointer into the caller's vector. The vector must outlive it and must
    // not grow meanwhile, and taking it by non-const reference keeps temporaries out. Tests that
    // want trimming by a second floor pass floor 1.
    static RoofOutline Outline(std::vector<VertexPoint>& points, bool clockwise, short floor = 3)
    {
        RoofOutline outline;
        outline.points = points.data();
        outline.count = static_cast<long>(points.size());
        outline.isClockwise = clockwise;
        outline.section.pitch = 12.0f;
        outline.section.floorNumber = floor;
        outline.section.trimPanels = true;
        return outline;
    }

    // A region that the list releases: a new[] copy of the corners.
    static VertexPoint* Region(const std::vector<std::pair<float, float>>& corners)
    {
        VertexPoint* points = new VertexPoint[corners.size()];
        for (size_t i = 0; i < corners.size(); ++i) {
            points[i].x = corners[i].first;
            points[i].z = corners[i].second;
        }
        return points;
    }

    // Like Outline, this borrows the points. The pitch of 8 differs from Outline's 12 and is
    // checked again on the clipped pieces.
    static RoofSection Section(std::vector<VertexPoint>& points)
    {
        RoofSection section;
        section.drawPanel = true;
        section.points = points.data();
        section.pointCount = static_cast<long>(points.size());
        section.pitch = 8.0f;
        return section;
    }

    std::vector<DrawnPanel> drawn;
};

const std::vector<std::pair<float, float>> kRectangle{{0, 0}, {0, 20}, {40, 20}, {40, 0}};

// Each corner's shape code belongs to the segment that starts there, and the sections arrive in
// the order of those segments.
TEST_F(RoofSectionsTest, RectangleGivesOneSectionPerEaveInWorldCoordinates)
{
    std::vector<VertexPoint> points = Points(kRectangle, {11, 12, 13, 14});
    RoofOutline outline = Outline(points, true);
    // An outline point (x, z) lands at (100 + x, 50 - z), so (10, 10) becomes (110, 40).
    outline.section.centreX = 100.0f;
    outline.section.centreZ = 50.0f;
    ASSERT_TRUE(BuildSkeletonStructure(outline));
    ASSERT_EQ(drawn.size(), 4u);
    // Faces (0,0), (10,10), (0,20) and (0,20), (10,10), (30,10), (40,20), placed
    // about the centre with z turned back.
    const std::vector<std::pair<float, float>> first{{100, 50}, {110, 40}, {100, 30}};
    const std::vector<std::pair<float, float>> second{{100, 30}, {110, 40}, {130, 40}, {140, 30}};
    EXPECT_EQ(drawn[0].points, first);
    EXPECT_EQ(drawn[1].points, second);
    EXPECT_EQ(drawn[0].shapeCode, 11);
    EXPECT_EQ(drawn[1].shapeCode, 12);
    EXPECT_EQ(drawn[1].eaveStartX, 100);
    EXPECT_EQ(drawn[1].eaveStartZ, 30);
    EXPECT_EQ(drawn[1].eaveEndX, 140);
    EXPECT_EQ(drawn[1].eaveEndZ, 30);
    // The ridge runs from (10, 10) to (30, 10). The short sides give triangles of 20 x 10 / 2 =
    // 100 and the long sides trapezoids of (40 + 20) / 2 x 10 = 300, together the full 800.
    const double areas[] = {100, 300, 100, 300};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(Area(drawn[i].points), areas[i], 1e-3);
    EXPECT_TRUE(shell.alerts().empty());
}

TEST_F(RoofSectionsTest, EitherWindingGivesTheSameSectionsWithTheirOwnShapeCodes)
{
    std::vector<VertexPoint> clockwise = Points(kRectangle, {11, 12, 13, 14});
    ASSERT_TRUE(BuildSkeletonStructure(Outline(clockwise, true)));
    const std::vector<DrawnPanel> first = std::move(drawn);
    // A moved-from vector has no guaranteed content, so it is cleared before it records the second
    // build.
    drawn.clear();
    // The same walls in the other order: each segment keeps its code.
    std::vector<VertexPoint> reversed = Points({{0, 0}, {40, 0}, {40, 20}, {0, 20}}, {14, 13, 12, 11});
    ASSERT_TRUE(BuildSkeletonStructure(Outline(reversed, false)));
    ASSERT_EQ(drawn.size(), 4u);
    // Sections are matched by code and area, not by position, because the other winding may
    // deliver them in another order.
    for (const DrawnPanel& panel : first) {
        bool found = false;
        for (const DrawnPanel& other : drawn)
            found = found || (other.shapeCode == panel.shapeCode && std::abs(Area(other.points) - Area(panel.points)) < 1e-3);
        EXPECT_TRUE(found) << panel.shapeCode;
    }
}

TEST_F(RoofSectionsTest, InvalidPointsAreNotCorners)
{
    // (0, 10) lies on the west wall: a triangle of three sections.
    std::vector<VertexPoint> points = Points({{0, 0}, {0, 10}, {0, 20}, {30, 0}}, {21, 22, 23, 24});
    points[1].isValid = false;
    ASSERT_TRUE(BuildSkeletonStructure(Outline(points, true)));
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].shapeCode, 21);  // the edge across the dropped point: its first corner's segment
    EXPECT_EQ(drawn[1].shapeCode, 23);
}

// Two kinds of failure are kept apart: an outline with too few points fails silently, while one
// that loses its corners on the way to the skeleton also raises an alert.
TEST_F(RoofSectionsTest, NoSkeletonTellsTheUserAndDrawsNothing)
{
    // Missing or short outlines: false without a word.
    RoofOutline none;
    EXPECT_FALSE(BuildSkeletonStructure(none));
    std::vector<VertexPoint> two = Points({{0, 0}, {10, 0}});
    EXPECT_FALSE(BuildSkeletonStructure(Outline(two, true)));
    EXPECT_TRUE(shell.alerts().empty());

    // Enough points, but fewer than three corners reach the skeleton.
    std::vector<VertexPoint> flat = Points({{0, 0}, {10, 0}, {20, 0}, {10, 0}});
    flat[1].isValid = false;
    flat[3].isValid = false;
    // Four points pass the count check, but two are invalid, which leaves (0, 0) and (20, 0). The
    // single alert expected below comes from this call, as the earlier ones left none.
    EXPECT_FALSE(BuildSkeletonStructure(Outline(flat, true)));
    ASSERT_EQ(shell.alerts().size(), 1u);
    const AlertRequest& alert = shell.alerts().front();
    EXPECT_EQ(alert.message, "Unable to determine a roof structure for this design.");
    EXPECT_EQ(alert.informative,
              "Try adjusting the locations of your points and ensure adequate space exists between parallel wall "
              "and region sections.");
    EXPECT_EQ(alert.buttons, std::vector<std::string>{"OK"});
    EXPECT_TRUE(alert.sheet);
    EXPECT_TRUE(drawn.empty());
}

// A gable wall gets no section of its own. The tip of its triangle moves out to the wall, and the
// two neighbouring sections take over the space.
TEST_F(RoofSectionsTest, GableWallsFoldTheirTrianglesIntoTheNeighbours)
{
    // Short walls gable-shaped: the long sections reach the middles of the short eaves.
    std::vector<VertexPoint> points = Points(kRectangle, {1, 0, 1, 0});
    ASSERT_TRUE(BuildSkeletonStructure(Outline(points, true)));
    ASSERT_EQ(drawn.size(), 2u);
    // The ridge now spans the full length from x 0 to 40, so each long section covers 40 x 10 =
    // 400: its former 300 plus half of each end triangle.
    const std::vector<std::pair<float, float>> north{{0, -20}, {0, -10}, {40, -10}, {40, -20}};
    EXPECT_EQ(drawn[0].points, north);
    EXPECT_NEAR(Area(drawn[1].points), 400.0, 1e-3);

    // A square with one gable wall: its neighbours are triangles, the side stays open.
    drawn.clear();
    // The skeleton has a single peak here, with no opposite gable to stretch a ridge to. Three
    // sections of 100 cover 300 of the 400, and the gable's own triangle stays uncovered.
    std::vector<VertexPoint> square = Points({{0, 0}, {0, 20}, {20, 20}, {20, 0}}, {1, 0, 0, 0});
    ASSERT_TRUE(BuildSkeletonStructure(Outline(square, true)));
    ASSERT_EQ(drawn.size(), 3u);
    for (const DrawnPanel& panel : drawn)
        EXPECT_NEAR(Area(panel.points), 100.0, 1e-3);
}

TEST_F(RoofSectionsTest, UpperFloorDropsCoveredSectionsAndCutsCrossingOnes)
{
    // Second-floor walls over the middle of a 40 x 20 first floor (plan coordinates, z turned over).
    AddRegionToWallRegionList(Region({{-1, 1}, {-1, -21}, {20, -21}, {20, 1}}), 4, 2);
    std::vector<VertexPoint> points = Points(kRectangle);
    ASSERT_TRUE(BuildSkeletonStructure(Outline(points, true, 1)));
    // The west triangle lies inside: dropped. The others keep only what lies outside.
    double total = 0;
    for (const DrawnPanel& panel : drawn) {
        total += Area(panel.points);
        EXPECT_EQ(panel.pitch, 12.0f);
        // The tolerance allows for corners that the clipper computes on the cut line itself.
        for (const auto& [x, z] : panel.points)
            EXPECT_GE(x, 20.0f - 1e-3f);
    }
    EXPECT_NEAR(total, 400.0, 1e-3);  // the east half of the roof

    // With trimming off every section is drawn whole.
    drawn.clear();
    // The region is still registered, so the four whole sections show that trimPanels alone
    // switches the cutting off.
    RoofOutline whole = Outline(points, true, 1);
    whole.section.trimPanels = false;
    ASSERT_TRUE(BuildSkeletonStructure(whole));
    EXPECT_EQ(drawn.size(), 4u);
}

// Corners inside are not enough when a region is concave, because an edge between two inside
// corners can still leave it.
TEST_F(RoofSectionsTest, CoveredNeedsEveryCornerInsideAndNoEdgeOut)
{
    std::vector<VertexPoint> inside = Points({{2, 2}, {2, 8}, {8, 8}, {8, 2}});
    std::vector<VertexPoint> square = Points({{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    std::vector<WallBoundary> regions{{square.data(), 4}};
    RoofSection section = Section(inside);
    EXPECT_TRUE(IsPanelCompletelyCovered(section, regions));
    // An empty region list counts as covered, so a caller has to deal with a floor without regions
    // before it acts on the answer.
    EXPECT_TRUE(IsPanelCompletelyCovered(section, {}));
    // A covered section is dropped: hidden, and nothing drawn for it.
    std::vector<RoofSection> covered{section};
    TrimRoofPanels(covered, regions);
    EXPECT_FALSE(covered[0].drawPanel);
    EXPECT_TRUE(drawn.empty());
    // A notch from the north side between x 4 and 6: the corners stay inside,
    // the panel's north edge runs out through the notch.
    std::vector<VertexPoint> notched = Points({{0, 0}, {0, 10}, {4, 10}, {4, 5}, {6, 5}, {6, 10}, {10, 10}, {10, 0}});
    regions = {{notched.data(), 8}};
    EXPECT_FALSE(IsPanelCompletelyCovered(section, regions));
    // So it goes to the clipper, which keeps the part in the notch.
    std::vector<RoofSection> sections{section};
    TrimRoofPanels(sections, regions);
    ASSERT_EQ(drawn.size(), 1u);
    // The panel reaches z = 8 and the notch starts at z = 5, so the part left over is 2 wide and 3
    // high.
    EXPECT_NEAR(Area(drawn[0].points), 2.0 * 3.0, 1e-3);
}

// The upper floor lies wholly inside the panel, so the remainder is a ring, which a single outline
// without a hole cannot describe.
TEST_F(RoofSectionsTest, ClippedPiecesNeverCoverTheUpperFloor)
{
    std::vector<VertexPoint> panel = Points({{0, 0}, {0, 30}, {30, 30}, {30, 0}});
    std::vector<VertexPoint> upper = Points({{10, 10}, {10, 20}, {20, 20}, {20, 10}});
    std::vector<WallBoundary> regions{{upper.data(), 4}};
    std::vector<RoofSection> sections{Section(panel)};
    TrimRoofPanels(sections, regions);
    ASSERT_GE(drawn.size(), 2u);  // a ring is cut into plain pieces
    double total = 0;
    VertexPoint centre;
    centre.x = 15;
    centre.z = 15;
    for (const DrawnPanel& piece : drawn) {
        total += Area(piece.points);
        std::vector<VertexPoint> outline = Points(piece.points);
        // The total area alone could hide a piece across the hole balanced by a gap elsewhere, so
        // the middle of the hole is tested against each piece as well.
        EXPECT_FALSE(IsPointInside2DPanelRegion(centre, outline.data(), static_cast<long>(outline.size())));
        EXPECT_EQ(piece.pitch, 8.0f);
    }
    EXPECT_NEAR(total, 900.0 - 100.0, 1e-3);
    // A clipped section stays marked as drawn, unlike a covered one.
    EXPECT_TRUE(sections[0].drawPanel);

    // A region without points stops the cut: nothing is drawn.
    drawn.clear();
    // The first region is usable, yet the bad second one discards the whole result, so no half-cut
    // pieces reach the drawer.
    std::vector<WallBoundary> broken{{upper.data(), 4}, {nullptr, 0}};
    std::vector<RoofSection> pieces;
    RoofSection section = Section(panel);
    ClippingEngine(&section, pieces, broken);
    EXPECT_TRUE(drawn.empty());
}

// The list keeps duplicates, and each successful query uses up one entry. Whatever has not been
// asked for by the end is what the deletion list returns.
TEST_F(RoofSectionsTest, ImportedIdentifiersDecideReplaceOrDelete)
{
    InsertObjectIDIntoList(7);
    InsertObjectIDIntoList(9);
    InsertObjectIDIntoList(7);
    InsertObjectIDIntoList(12);
    EXPECT_EQ(DetermineExportActionForObject(7), 1);
    EXPECT_EQ(DetermineExportActionForObject(7), 1);
    // Both entries for 7 are spent by now, so a third query gets the same 0 as the unknown 30.
    EXPECT_EQ(DetermineExportActionForObject(7), 0);
    EXPECT_EQ(DetermineExportActionForObject(30), 0);
    unsigned long count = 0;
    // The remaining identifiers keep their insertion order. The array belongs to the caller, who
    // releases it with delete[].
    long* ids = ConstructObjectDeletionList(&count);
    ASSERT_EQ(count, 2u);
    ASSERT_NE(ids, nullptr);
    EXPECT_EQ(ids[0], 9);
    EXPECT_EQ(ids[1], 12);
    delete[] ids;

    AddRegionToWallRegionList(Region({{0, 0}, {0, 1}, {1, 1}}), 3, 2);
    AddRegionToWallRegionList(Region({{0, 0}, {0, 1}, {1, 1}}), 3, 3);
    AddRegionToWallRegionList(Region({{0, 0}, {0, 1}, {1, 1}}), 3, 1);  // not an upper floor
    AddRegionToWallRegionList(Region({{0, 0}, {0, 1}}), 2, 2);          // too short
    EXPECT_EQ(gSecondFloorWalls.size(), 1u);
    EXPECT_EQ(gThirdFloorWalls.size(), 1u);

    // The reset has to empty both the identifier list and the wall regions, or one test's upper
    // floor would trim the next test's roof.
    ResetEngineGlobals();
    EXPECT_TRUE(gImportedObjIDList.empty());
    EXPECT_TRUE(gSecondFloorWalls.empty());
    // With nothing left the result is null, and the count is still written: it held 2 before the
    // call.
    EXPECT_EQ(ConstructObjectDeletionList(&count), nullptr);
    EXPECT_EQ(count, 0u);
}

// An L-shaped house with a gable wall, trimmed by a second floor over its
// east wing, one colour per piece: roof_pictures/roof_sections.png beside the test program.
TEST_F(RoofSectionsTest, PictureOfTrimmedSectionsForAPersonToLookAt)
{
    // The region is given in turned z, so -2 to -14 lies within the east wing's 0 to 16 and leaves
    // a strip on either side. It ends at x = 62, past the house at 60.
    AddRegionToWallRegionList(Region({{25, -2}, {25, -14}, {62, -14}, {62, -2}}), 4, 2);
    std::vector<VertexPoint> points =
        Points({{0, 0}, {0, 40}, {16, 40}, {16, 16}, {60, 16}, {60, 0}}, {0, 1, 0, 0, 0, 0});
    ASSERT_TRUE(BuildSkeletonStructure(Outline(points, true, 1)));
    ASSERT_GE(drawn.size(), 4u);

    QImage image(720, 560, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(40, 40);
    // One plan unit becomes 10 pixels, so the 60 x 40 house fits the image with its margin, and
    // the pen width of 0.1 is drawn one pixel wide.
    painter.scale(10, 10);
    painter.setPen(QPen(Qt::black, 0.1));
    painter.setBrush(QColor(230, 230, 230));
    painter.drawRect(QRectF(25, 2, 37, 12));  // the upper floor, z turned for the picture
    for (size_t i = 0; i < drawn.size(); ++i) {
        QPolygonF polygon;
        for (const auto& [x, z] : drawn[i].points)
            polygon << QPointF(x, -z);
        // The hues are spread evenly and stay below 360, and the assertion above rules out
        // division by zero.
        painter.setBrush(QColor::fromHsv(int(i * 360 / drawn.size()), 150, 230));
        painter.drawPolygon(polygon);
    }
    // Painting is ended before the image is saved, so that all drawing has reached it.
    painter.end();
    const QString folder = QDir(QCoreApplication::applicationDirPath()).filePath("roof_pictures");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath("roof_sections.png");
    ASSERT_TRUE(image.save(path, "PNG")) << path.toStdString();
    // The automatic part of the test: no corner of a piece may lie within the upper floor. The
    // bounds are drawn in by 0.001 so that corners on its edge pass.
    for (const DrawnPanel& panel : drawn)
        for (const auto& [x, z] : panel.points)
            EXPECT_FALSE(x > 25.001f && x < 61.999f && z < -2.001f && z > -13.999f) << x << ", " << z;
}

}  // namespace
