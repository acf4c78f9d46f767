/*
 * Draws plant billboards with RTRenderGLPlantObject and reads one pixel back to tell a drawn plant
 * from bare background. The fixture uploads the texture once per test, and Plant builds an object
 * that refers to the fixture's shared actual. Each draw is preceded by ResetFrameState and
 * followed by deleting the plane object.
 */
#include "engine/render/rt_site.h"

#include "tests/engine/render/render_fixture.h"

#include <cstdlib>

namespace {

class RTBillboardTest : public RenderTest {
protected:
    static constexpr GLuint kPlantTexture = 3001;

    void SetUp() override
    {
        RenderTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // GL calls below would still run.
        if (HasFatalFailure())
            return;
        // A white picture under the plant's identifier, as if loaded before.
        const uint8_t white[16] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
        glBindTexture(GL_TEXTURE_2D, kPlantTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    }
    void TearDown() override
    {
        glDeleteTextures(1, &kPlantTexture);
        RenderTest::TearDown();
    }

    PlaneObject* Plant(int vertexCount)
    {
        PlaneObject* object = CreatePlaneObject();
        auto* vertices = static_cast<PlaneVertex*>(std::malloc(sizeof(PlaneVertex) * vertexCount));
        // x alternates -0.5, 0.5, -0.5, 0.5 with y and z at 0. The points enclose no area, so a
        // visible plant depends on the billboard sizes set below.
        for (int i = 0; i < vertexCount; ++i)
            vertices[i] = {i % 2 ? 0.5f : -0.5f, 0.0f, 0.0f, 0, 0, 0};
        AppendPlane(vertices, vertexCount, 0.0f, 0.0f, 1.0f, object);
        object->planeKind = 8;
        object->surfaceMaterial.textureID = kPlantTexture;
        object->billboardHalfWidth = 0.5f;
        object->billboardHeight = 0.9f;
        object->baseObject = &actual;
        object->actualObject = &actual;
        actual.type = kPlantObj;
        return object;
    }

    Texel PixelAbove() const
    {
        glFinish();
        uint8_t pixel[4] = {};
        // GL counts rows from the bottom, so this samples the centre column in the upper half.
        glReadPixels(kFrameSize / 2, kFrameSize * 3 / 4, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        return {pixel[0], pixel[1], pixel[2], pixel[3]};
    }
};

TEST_F(RTBillboardTest, OnlyAFourVertexPlantIsDrawn)
{
    const Texel background{0, 0, 255, 255};
    struct Case {
        int vertices;
        Texel expected;
    } cases[] = {{3, background}, {5, background}, {4, {191, 191, 191, 255}}};
    // Counts 3 and 5 bracket the accepted 4, whose white texel comes out as 191, about three
    // quarters of 255.
    for (const Case& c : cases) {
        ResetFrameState();
        PlaneObject* plant = Plant(c.vertices);
        RTRenderGLPlantObject(plant);
        EXPECT_EQ(PixelAbove(), c.expected) << c.vertices;
        DeletePlaneObject(plant);
    }
    // Not drawn in ClearView.
    settings->setting189 = 1;
    settings->renderStyle = 6;
    ResetFrameState();
    PlaneObject* plant = Plant(4);
    RTRenderGLPlantObject(plant);
    EXPECT_EQ(PixelAbove(), background);
    DeletePlaneObject(plant);
}

}  // namespace
