/*
 * Checks how a chain of object points becomes a flat array of plane vertices, with straight points
 * copied and curved segments cut into steps. The count goes in as the number of chain points and
 * comes back as the number of vertices, so it has to be set again before a further call. The
 * polygon functions return a block that DeletePlanarPolygon releases, while the append and store
 * functions grow a caller's block through its address and a running byte length.
 */
#include "engine/model/plan_display.h"
#include "engine/model/planar_polygons.h"
#include "tests/engine/model/geometry_fixture.h"

#include <cmath>
#include <cstring>

namespace {

class PlanarPolygonsTest : public GeometryTest {
protected:
    // Three points whose first segment is curved.
    Objex* CurvedTriangle()
    {
        // The outgoing tangent of the first point and the incoming one of the second have opposite
        // signs, yet both pull the curve towards negative z. The other two segments have no
        // tangents and stay straight.
        return Shape(kFloorObj, {{{0, 0, 0}, {}, {0, 0, -20}}, {{10, 0, 0}, {0, 0, 20}}, {{5, 0, 10}}}, true);
    }
};

TEST_F(PlanarPolygonsTest, StraightSquareKeepsItsPointsTextureCoordinates)
{
    Objex* square = Shape(kFloorObj, {{{0, 0, 0}}, {{10, 0, 0}}, {{10, 0, 10}}, {{0, 0, 10}}}, true);
    // Each point gets its own pair, (0.1, 0.9), (0.3, 0.7) and so on, so a vertex that took a
    // neighbour's coordinates would show.
    float u = 0.1f;
    for (Poinz* p = square->firstPoint; p; p = p->next, u += 0.2f) {
        p->textureU = u;
        p->textureV = 1 - u;
    }
    int32_t count = 4;
    PlaneVertex* polygon = CreatePlanarPolygon(square->firstPoint, &count);
    ASSERT_NE(polygon, nullptr);
    ASSERT_EQ(count, 4);
    int i = 0;
    for (const Poinz* p = square->firstPoint; p; p = p->next, ++i) {
        EXPECT_EQ(polygon[i].x, p->position.x);
        EXPECT_EQ(polygon[i].z, p->position.z);
        EXPECT_EQ(polygon[i].hiddenEdge, 0);
        EXPECT_EQ(polygon[i].u, p->textureU);
        EXPECT_EQ(polygon[i].v, p->textureV);
    }
    DeletePlanarPolygon(polygon);

    count = 4;
    polygon = CreatePlanarPolygonReverseOrder(square->firstPoint, &count);
    ASSERT_EQ(count, 4);
    // The chain is read from its last point (0, 0, 10) back to the first.
    const float reversedX[] = {0, 10, 10, 0};
    const float reversedZ[] = {10, 10, 0, 0};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(polygon[k].x, reversedX[k]);
        EXPECT_EQ(polygon[k].z, reversedZ[k]);
    }
    DeletePlanarPolygon(polygon);
}

TEST_F(PlanarPolygonsTest, CurvedSegmentsAreCutIntoTheDocumentsSteps)
{
    Objex* triangle = CurvedTriangle();
    int32_t count = 3;
    PlaneVertex* polygon = CreatePlanarPolygon(triangle->firstPoint, &count);
    ASSERT_NE(polygon, nullptr);
    // The curve gives 10 vertices, its start included and its end left out; the second and third
    // points add one each, 10 + 1 + 1 = 12. Index 5 is therefore halfway along the curve and index
    // 10 is the second point.
    EXPECT_EQ(count, 12);
    EXPECT_LT(polygon[5].z, -1.0f);  // the middle of the bulge
    EXPECT_EQ(polygon[10].x, 10.0f);
    DeletePlanarPolygon(polygon);

    // While this flag is set the curve is not cut, so three points give three vertices. It is
    // global and has to go back to 0, or the splineSteps cases below would not see their step
    // counts.
    gRealTimeDraw = 1;
    count = 3;
    polygon = CreatePlanarPolygon(triangle->firstPoint, &count);
    EXPECT_EQ(count, 3);
    DeletePlanarPolygon(polygon);
    gRealTimeDraw = 0;

    settings->splineSteps = 4;
    count = 3;
    polygon = CreatePlanarPolygon(triangle->firstPoint, &count);
    EXPECT_EQ(count, 4 + 1 + 1);
    DeletePlanarPolygon(polygon);

    settings->splineSteps = -2;  // damaged: the curve becomes one piece
    count = 3;
    polygon = CreatePlanarPolygon(triangle->firstPoint, &count);
    EXPECT_EQ(count, 3);
    DeletePlanarPolygon(polygon);
}

TEST_F(PlanarPolygonsTest, ShortChainsAndMissingArguments)
{
    Objex* triangle = CurvedTriangle();
    int32_t count = 2;
    EXPECT_EQ(CreatePlanarPolygon(triangle->firstPoint, &count), nullptr);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(CreatePlanarPolygon(nullptr, &count), nullptr);
    EXPECT_EQ(CreatePlanarPolygon(triangle->firstPoint, nullptr), nullptr);

    // A chain shorter than the stated count is closed from its last point.
    count = 10;
    PlaneVertex* polygon = CreatePlanarPolygon(triangle->firstPoint, &count);
    EXPECT_EQ(count, 12);
    DeletePlanarPolygon(polygon);
    DeletePlanarPolygon(nullptr);
}

TEST_F(PlanarPolygonsTest, CurvedTextureCoordinatesSpanTheFrame)
{
    Objex* triangle = CurvedTriangle();
    triangle->uvPlane = 2;
    triangle->uvFrame = {0, 0, 10, 10};  // top, left, bottom, right
    int32_t count = 3;
    PlaneVertex* polygon = CreatePlanarPolygon(triangle->firstPoint, &count);
    EXPECT_EQ(polygon[0].u, 0.0f);
    EXPECT_EQ(polygon[0].v, 0.0f);
    // u is measured across the frame, (x - left) / (right - left), which is x / 10 here.
    EXPECT_FLOAT_EQ(polygon[3].u, polygon[3].x / 10);
    DeletePlanarPolygon(polygon);

    // A frame of zero width still gives finite coordinates.
    triangle->uvFrame = {0, 3, 10, 3};
    // Left and right are both 3, so a plain division by the width would divide by zero.
    count = 3;
    polygon = CreatePlanarPolygon(triangle->firstPoint, &count);
    for (int i = 0; i < count; ++i)
        EXPECT_TRUE(std::isfinite(polygon[i].u) && std::isfinite(polygon[i].v));
    DeletePlanarPolygon(polygon);

    // With another plane code the coordinates repeat the previous ones.
    triangle->uvPlane = 7;
    count = 3;
    polygon = CreatePlanarPolygon(triangle->firstPoint, &count);
    EXPECT_EQ(polygon[4].u, 0.0f);
    DeletePlanarPolygon(polygon);
}

TEST_F(PlanarPolygonsTest, CurvedSegmentReachesTheFrameCorners)
{
    // Curved segments from (0, 0, 0) to (10, 0, 10) and back; the frame is their extent.
    Objex* object = Shape(kFloorObj, {{{0, 0, 0}, {-10, 0, -10}, {10, 0, 10}},
                                      {{10, 0, 10}, {10, 0, 10}, {-10, 0, -10}}});
    object->uvPlane = 2;
    object->uvFrame = {0, 0, 10, 10};
    // One vertex is allocated but the used length starts at 0, so the first append fills index 0.
    // The block goes in by address because growing it can move it.
    PlaneVertex* array = static_cast<PlaneVertex*>(std::calloc(1, sizeof(PlaneVertex)));
    int32_t bytes = 0, added = -1;
    AppendObjectSegment(&array, object->firstPoint, object->firstPoint->next, &bytes, &added);
    EXPECT_EQ(added, 10);
    EXPECT_EQ(bytes, 10 * static_cast<int32_t>(sizeof(PlaneVertex)));
    EXPECT_EQ(array[0].u, 0.0f);
    EXPECT_EQ(array[0].v, 0.0f);
    AppendObjectSegment(&array, object->firstPoint->next, object->firstPoint, &bytes, &added);
    // The second segment continues at index 10 with its start (10, 0, 10), the far corner of the
    // frame, so u and v are both 10 / 10 = 1.
    EXPECT_FLOAT_EQ(array[10].u, 1.0f);
    EXPECT_FLOAT_EQ(array[10].v, 1.0f);

    gCurDocument = nullptr;
    added = -1;
    AppendObjectSegment(&array, object->firstPoint, object->firstPoint->next, &bytes, &added);
    EXPECT_EQ(added, -1);  // not written without settings
    DeletePlanarPolygon(array);
}

TEST_F(PlanarPolygonsTest, StorePoints)
{
    PlaneVertex* array = static_cast<PlaneVertex*>(std::calloc(1, sizeof(PlaneVertex)));
    int32_t bytes = 0;
    EXPECT_EQ(StorePolyPoint(&array, 1, 2, 3, &bytes, 5, 0.5f, 0.25f), 1);
    EXPECT_EQ(StorePolyPoint(&array, 1, 2, 3, nullptr, 5, 0.5f, 0.25f), 0);
    EXPECT_EQ(StorePolyPoint(nullptr, 1, 2, 3, &bytes, 5, 0.5f, 0.25f), 0);

    UseTopView();
    EXPECT_EQ(StorePoint(&array, 10, -5, 20, &bytes, 1, 77), 1);
    EXPECT_EQ(bytes, 2 * static_cast<int32_t>(sizeof(PlaneVertex)));
    EXPECT_EQ(array[0].hiddenEdge, 5);
    EXPECT_FLOAT_EQ(array[1].y, 20.0f);
    int32_t value = 0;
    // StorePoint leaves the bytes of the integer 77 in the field, so they are copied out rather
    // than read as a number, as the 5 from StorePolyPoint is.
    std::memcpy(&value, &array[1].hiddenEdge, sizeof value);
    EXPECT_EQ(value, 77);

    // A damaged length is refused rather than written past the block.
    int32_t odd = 5;
    // Five bytes are not a whole number of vertices.
    EXPECT_EQ(StorePolyPoint(&array, 1, 2, 3, &odd, 0, 0, 0), 0);
    DeletePlanarPolygon(array);
}

}  // namespace
