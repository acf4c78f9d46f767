#include "engine/render/shading.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "tests/support/engine_fixture.h"

#include <cmath>
#include <vector>

namespace {

class ShadingTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        SetupLights();
        NewDocument();
    }
    int32_t Shade(float brightness, float nx, float ny, float nz, int32_t value, uint8_t raw = 0)
    {
        gCurDocument->itsDocState->shadingContrast = brightness;
        int32_t saturation = 0;
        ComputeShading(1.0f, nx, ny, nz, &saturation, &value, raw);
        return value;
    }
};

TEST_F(ShadingTest, LightDirectionIsTheCosinesOfTheFixedAngles)
{
    EXPECT_NEAR(gDirectionCosX, 0.0f, 1e-6f);
    EXPECT_NEAR(gDirectionCosY, -0.8660254f, 1e-6f);
    EXPECT_FLOAT_EQ(gDirectionCosZ, 1.0f);
}

TEST_F(ShadingTest, ValueIsDarkenedByAngleAndBrightnessButNeverBrightened)
{
    const struct {
        float brightness;
        float nx, ny, nz;
        int32_t value;
        uint8_t raw;
        int32_t expected;
    } cases[] = {
        {1.0f, 0, 0, 1, 65535, 0, 40959},   // facing the light: scaled by 0.625
        {1.0f, 0, 0, 5, 65535, 0, 40959},   // the normal's length does not count
        {1.0f, 1, 0, 0, 65535, 0, 24575},   // edge-on: the 0.6 floor, scaled
        {1.0f, 1, 0, 0, 65535, 1, 0},       // raw: the plain cosine
        {1.0f, 0, 0, -1, 65535, 1, 65535},  // both faces shade alike
        {1.3f, 0, 0, 1, 65535, 0, 65535},   // bright scenes keep the value
        {2.5f, 0, 0, 1, 1000, 0, 1000},     // never brighter than it came
        {0.5f, 0, 0, 1, 65535, 0, 16383},   // a dim scene darkens further
    };
    for (const auto& c : cases)
        EXPECT_EQ(Shade(c.brightness, c.nx, c.ny, c.nz, c.value, c.raw), c.expected)
            << c.brightness << " (" << c.nx << "," << c.ny << "," << c.nz << ") raw " << int(c.raw);
}

TEST_F(ShadingTest, MissingArgumentsOrDocumentChangeNothing)
{
    int32_t saturation = 0;
    int32_t value = 65535;
    ComputeShading(1.0f, 0, 0, 1, nullptr, &value, 0);
    EXPECT_EQ(value, 65535);
    ComputeShading(1.0f, 0, 0, 1, &saturation, nullptr, 0);
    gCurDocument = nullptr;
    ComputeShading(1.0f, 0, 0, 1, &saturation, &value, 0);
    EXPECT_EQ(value, 65535);
}

TEST_F(ShadingTest, FloatRoundingOfPositiveProductsMatchesTheDoubleOne)
{
    std::vector<float> products = {0.0f, -0.0f, 0.49999997f, 0.5f, 8388607.5f, 8388608.0f, 8388609.0f, 16777216.0f,
                                   16777218.0f, 1.0e9f, 2147483520.0f};
    for (int k = 0; k <= 70000; ++k) {
        const float f = static_cast<float>(k);
        for (float half : {f - 0.5f, f + 0.5f})
            products.insert(products.end(), {std::nextafter(half, 0.0f), half, std::nextafter(half, 1.0e10f)});
        products.insert(products.end(), {f, f + 0.25f, f + 0.75f});
    }
    for (float p : products)
        if (p >= 0.0f) {
            ASSERT_EQ(RoundedShadedValueOfPositive(p), RoundedShadedValue(p)) << p;
        }
}

}  // namespace
