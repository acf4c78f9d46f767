#include "engine/model/doc_state.h"
#include "engine/model/units.h"
#include "tests/support/engine_fixture.h"

#include <climits>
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

}  // namespace
