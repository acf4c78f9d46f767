#include "engine/model/doc_state.h"
#include "engine/model/objects.h"
#include "engine/model/units.h"
#include "tests/support/engine_fixture.h"

#include <climits>
#include <cmath>
#include <limits>

namespace {

class UnitsTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        doc = NewDocument();
        settings = doc->itsDocState;
        settings->worldUnitCode = kUnitInch;
        settings->drawingScale = 36.0f;
        settings->zoom = 0.6f;
    }
    DocumentModel* doc = nullptr;
    DocState* settings = nullptr;
};

TEST_F(UnitsTest, WorldToPlanUnitsAndBack)
{
    EXPECT_EQ(ConvertWorldToScreen(12.0f, settings, false), 24.0f);
    EXPECT_EQ(ConvertWorldToScreen(12.0f, settings, true), 24.0f * 0.6f);
    EXPECT_EQ(ConvertScreenToWorld(100.0f, settings, false), 50.0f);
    EXPECT_EQ(ConvertWorldToScreen(5.0f, nullptr, true), 5.0f);

    settings->zoom = 1.0f;
    EXPECT_EQ(ConvertWorldToScreen(12.0f, settings, true), 24.0f);
    gCurDocument = nullptr;  // the zoom step needs a current document
    EXPECT_EQ(ConvertWorldToScreen(12.0f, settings, true), 24.0f);
}

TEST_F(UnitsTest, MetricFactorsAreAppliedInDoubleAndRounded)
{
    settings->worldUnitCode = kUnitMillimetre;
    EXPECT_EQ(GetInchesFromWorld(25.4f, settings), 0.99999797f);
    settings->worldUnitCode = kUnitCentimetre;
    EXPECT_EQ(GetInchesFromWorld(1.0f, settings), static_cast<float>(0.3937));
    EXPECT_EQ(GetWorldFromInches(0.3937f, settings), 1.0f);
    settings->worldUnitCode = kUnitMetre;
    EXPECT_EQ(GetInchesFromWorld(1.0f, settings), 39.37f);
    EXPECT_EQ(ConvertWorldToScreen(1.0f, settings, false), 78.74f);
    EXPECT_EQ(ConvertScreenToWorld(78.74f, settings, false), 1.0f);
}

TEST_F(UnitsTest, UnknownUnitCodesMeanInches)
{
    for (int16_t code : {0, 1, 9, -1}) {
        settings->worldUnitCode = code;
        EXPECT_EQ(GetInchesFromWorld(3.25f, settings), 3.25f) << code;
        EXPECT_EQ(GetWorldFromInches(3.25f, settings), 3.25f) << code;
    }
    EXPECT_EQ(GetInchesFromWorld(3.25f, nullptr), 3.25f);
}

TEST_F(UnitsTest, ImperialUnitsAndPixels)
{
    const struct {
        int16_t code;
        float world;
        float inches;
    } cases[] = {{kUnitFoot, 2, 24}, {kUnitYard, 1, 36}, {kUnitMile, 1, 63360}};
    for (const auto& c : cases) {
        settings->worldUnitCode = c.code;
        EXPECT_EQ(GetInchesFromWorld(c.world, settings), c.inches);
        EXPECT_EQ(GetWorldFromInches(c.inches, settings), c.world);
    }
    EXPECT_EQ(ConvertInchesToPixels(1.5f), 108.0f);
}

TEST_F(UnitsTest, ZoomHelpers)
{
    EXPECT_FLOAT_EQ(ZoomF(10.0f), 6.0f);
    EXPECT_FLOAT_EQ(UnzoomF(6.0f), 10.0f);
    FloatRect r{1, 2, 3, 4};
    FloatRect z = ZoomFRect(r);
    EXPECT_FLOAT_EQ(z.floatRight, 2.4f);
    gCurDocument = nullptr;
    EXPECT_EQ(ZoomF(10.0f), 10.0f);
}

TEST_F(UnitsTest, WholeLengthsZoomRoundedAndClamped)
{
    const struct {
        float zoom;
        int32_t value;
        int32_t zoomed;
    } cases[] = {
        {0.6f, 10, 6},   {3.0f, 10, 30},  {1.25f, 3, 4},  {1.25f, -3, -3},  // + 0.5, toward zero
        {1.0f, 7, 7},    {4.0f, INT32_MAX, INT32_MAX},    {4.0f, INT32_MIN, INT32_MIN},
        {std::numeric_limits<float>::quiet_NaN(), 5, 0},
    };
    for (const auto& c : cases) {
        settings->zoom = c.zoom;
        EXPECT_EQ(ZoomL(c.value), c.zoomed) << c.value << " at " << c.zoom;
    }
    gCurDocument = nullptr;
    EXPECT_EQ(ZoomL(10), 10);
}

TEST_F(UnitsTest, UnzoomingRoundsHalfUpTowardZero)
{
    settings->zoom = 0.5f;
    EXPECT_EQ(UnzoomL(3), 6);
    EXPECT_EQ(UnzoomL(-3), -5);  // -6 + 0.5, truncated toward zero
    EXPECT_EQ(ZoomL(3), 2);
    EXPECT_EQ(ZoomL(-3), -1);
    const FloatRect back = UnzoomFRect({1, 2, 3, 4});
    EXPECT_EQ(back.floatTop, 2.0f);
    EXPECT_EQ(back.floatRight, 8.0f);
    const RECT zoomed = ZoomLRect({3, -3, 11, 1});
    EXPECT_EQ(zoomed.left, 2);
    EXPECT_EQ(zoomed.top, -1);
    EXPECT_EQ(zoomed.right, 6);
    EXPECT_EQ(zoomed.bottom, 1);
}

TEST_F(UnitsTest, AtZoomOneEveryConversionPassesItsInputUnchanged)
{
    settings->zoom = 1.0f;
    EXPECT_EQ(ZoomF(2.75f), 2.75f);
    EXPECT_EQ(UnzoomF(2.75f), 2.75f);
    for (int32_t v : {-7, -1, 0, 3, 99999})
        EXPECT_EQ(UnzoomL(v), v);
    const FloatRect r{1.25f, -2.5f, 3.0f, 4.75f};
    EXPECT_EQ(UnzoomFRect(r).floatLeft, -2.5f);
    EXPECT_EQ(ZoomFRect(r).floatTop, 1.25f);
    const RECT whole{-70000, 5, 70000, 9};
    EXPECT_EQ(ZoomLRect(whole).left, -70000);
    EXPECT_EQ(ZoomRect(whole).right, 70000);  // no zoom step: nothing to hold in range
}

TEST_F(UnitsTest, ZoomedRectanglesStayInTheSixteenBitRange)
{
    settings->zoom = 4.0f;
    const RECT wide = ZoomLRect({-10000, 9000, 10000, 100});
    EXPECT_EQ(wide.left, -39999);  // -40000 + 0.5, truncated toward zero
    EXPECT_EQ(wide.right, 40000);
    const RECT held = ZoomRect({-10000, 9000, 10000, 100});
    EXPECT_EQ(held.left, -32768);  // saturated, not wrapped to the other sign
    EXPECT_EQ(held.top, 32767);
    EXPECT_EQ(held.right, 32767);
    EXPECT_EQ(held.bottom, 400);
}

TEST_F(UnitsTest, ZoomingAPointNodeLeavesItsThirdComponents)
{
    settings->zoom = 0.5f;
    Poinz* point = CreatePoint(0, 0, 0, 2, 4, 6, 10, 20, 30, -2, -4, -6, 1, 1, 1, nullptr);
    ASSERT_NE(point, nullptr);
    ZoomPoinz(point);
    EXPECT_EQ(point->inTangent.x, 1.0f);
    EXPECT_EQ(point->inTangent.y, 2.0f);
    EXPECT_EQ(point->inTangent.z, 6.0f);
    EXPECT_EQ(point->position.x, 5.0f);
    EXPECT_EQ(point->position.y, 10.0f);
    EXPECT_EQ(point->position.z, 30.0f);
    EXPECT_EQ(point->outTangent.y, -2.0f);
    EXPECT_EQ(point->outTangent.z, -6.0f);
    EXPECT_EQ(point->extraVector.x, 1.0f);
    DisposePoint(point);
    ZoomPoinz(nullptr);
}

TEST_F(UnitsTest, TheSmallestZoomFollowsTheLotSize)
{
    const struct {
        float width;
        float depth;
        int16_t unit;
        float minimum;
    } cases[] = {
        {120, 80, 1, 0.06f},   {90, 80, 1, 0.045f},  {40, 40, 2, 0.06f},   {100, 100, 1, 0.045f},
        {80, 201, 1, 0.055f},  {301, 10, 1, 0.05f},  {351, 10, 1, 0.045f}, {401, 10, 1, 0.04f},
        {451, 10, 1, 0.035f},  {501, 10, 1, 0.025f}, {1001, 1, 1, 0.015f}, {2000, 1, 1, 0.01f},
        {500, 400, 2, 0.01f},  // 500 m is about 1640 ft
    };
    for (const auto& c : cases) {
        settings->lotSizeFeet = {c.width, c.depth};
        settings->lotSizeUnit = c.unit;
        EXPECT_EQ(GetMinZoom(), c.minimum) << c.width << " x " << c.depth << " unit " << c.unit;
    }
    gCurDocument = nullptr;
    EXPECT_EQ(GetMinZoom(), 0.01f);
}

TEST_F(UnitsTest, TheLargestZoomKeepsTheLotInTheViewRange)
{
    settings->lotBounds = {-2400, -2400, 2400, 2400};
    settings->zoom = 9.0f;
    EXPECT_TRUE(PinMaxZoom(settings));
    EXPECT_EQ(settings->zoom, 6.0f);
    EXPECT_FALSE(PinMaxZoom(settings));
    settings->zoom = 0.5f;
    EXPECT_FALSE(PinMaxZoom(settings));
    EXPECT_EQ(settings->zoom, 0.5f);
    EXPECT_FALSE(PinMaxZoom(nullptr));

    // A lot wider than the view range: the limit stops at the lot's smallest
    // zoom instead of 0, so the unzoom never divides by zero.
    settings->lotBounds = {-20000, -20000, 20000, 20000};
    settings->lotSizeFeet = {2000, 2000};
    settings->lotSizeUnit = 1;
    settings->zoom = 1.0f;
    EXPECT_TRUE(PinMaxZoom(settings));
    EXPECT_EQ(settings->zoom, 0.01f);
    EXPECT_TRUE(std::isfinite(UnzoomF(5.0f)));

    settings->lotBounds = {};  // no extent: no limit to apply
    settings->zoom = 3.0f;
    EXPECT_FALSE(PinMaxZoom(settings));
    EXPECT_EQ(settings->zoom, 3.0f);
}

}  // namespace
