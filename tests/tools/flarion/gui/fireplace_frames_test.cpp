// The built fireplace as the 3D view draws it. Each style's frame is kept
// under the build folder so that a reviewer sees the five fireplaces.

#include "tests/tools/flarion/fireplace_build_fixture.h"

#include "engine/construct3d/construct3d_hooks.h"
#include "engine/construct3d/scene_list.h"
#include "engine/model/deleting.h"
#include "engine/model/shell_services.h"
#include "engine/render/rt_frame.h"
#include "tests/engine/render/view_fixture.h"

#include <QColor>
#include <QDir>

namespace {

constexpr RGBColor kRed{65535, 0, 0};
constexpr RGBColor kGrey{40000, 40000, 40000};
// Red is exactly twice green here, so the margin in IsRed keeps brown from passing as the firebox.
constexpr RGBColor kBrown{40000, 20000, 8000};
constexpr RGBColor kLight{60000, 58000, 50000};

class FireplaceFrameTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the lines below would run on a half-made fixture.
        if (HasFatalFailure())
            return;
        InstallConstruct3DHooks();
        gShellServices.IsLiveViewVisible = [] { return true; };
        settings->worldUnitCode = 1;
        settings->drawingScale = 36.0f;
        settings->unitSystem = 3;
        // Frames land in picture, and BuildAndDraw reads them back from its last image.
        SetLiveViewTarget(&picture);
        // The build reaches the design through this global. It points at a member of the fixture,
        // so TearDown clears it.
        gCurFireplace = &record;
    }

    void TearDown() override
    {
        // The scene goes before the model, because scene objects point to the pieces they were
        // made from.
        gRenderHooks.DeleteSceneDisplayList();
        DeleteAllRendererObjects();
        Layer* layer = document->itsCurLayer;
        // Ends because each deletion takes the first object off the layer.
        while (layer && layer->firstObject)
            DeleteObjItem(layer->firstObject);
        gCurFireplace = nullptr;
        ViewTest::TearDown();
    }

    // The style's defaults in plain colours, without textures to load.
    void Design(void (*defaults)(FireplaceState*))
    {
        // Reset first, so that no field of the previous style survives when one test draws
        // several.
        record = FireplaceState{};
        defaults(&record);
        for (int i = 0; i < kFireplaceFaces; ++i) {
            record.faceTextureID[i] = record.hearthTextureID[i] = record.mantleTextureID[i] = 0;
            record.faceColor[i] = kGrey;
            record.hearthColor[i] = kBrown;
            record.mantleColor[i] = kLight;
        }
        for (int i = 0; i < kFireplaceFireboxes; ++i) {
            record.fireboxTextureID[i] = 0;
            // The firebox alone is red, so a red pixel means that the lining shows through the
            // opening.
            record.fireboxColor[i] = kRed;
        }
        record.chimneyTextureID = 0;
        record.chimneyColor = kGrey;
        for (int i = 0; i < kChimneyPots; ++i) {
            record.chimneyPotTextureID[i] = 0;
            record.chimneyPotColor[i] = kBrown;
        }
    }

    // Builds with a view reset and draws the frame from the camera the reset placed.
    QImage BuildAndDraw(const char* keepAs)
    {
        BuildFireplaceOfStyle(true);
        RTInitializeGLScene();
        RTSetViewpoint(settings);
        RealTimeRenderAllGLPlaneObjects(gGLPlaneObjects.first);
        RTFinalizeGLScene();
        // save does not create missing folders; mkpath also succeeds when the folder is already
        // there.
        QDir().mkpath(FLARION_PICTURES_DIR);
        picture.last.save(QString(FLARION_PICTURES_DIR) + "/" + keepAs + ".png");
        return picture.last;
    }

    // The image pixel where a model point (x, h, z; plan units, h up) shows.
    QColor ColorAt(const QImage& image, float x, float h, float z)
    {
        RTSetViewpoint(settings);  // the matrices of the frame
        const auto at = Project(x, h, z);
        const int column = static_cast<int>(at[0]);
        // Projected heights count from the bottom edge and image rows from the top: in a 256-pixel
        // image, 200.7 becomes row 55.
        const int row = image.height() - 1 - static_cast<int>(at[1]);
        EXPECT_TRUE(image.rect().contains(column, row)) << x << ", " << h;
        return QColor(image.pixel(column, row));
    }

    FireplaceState record{};
    TestView picture{QSizeF(256, 256)};
};

// Compares channels by ratio, so shading does not matter much, while the 20 rejects nearly black
// pixels: (40, 5, 5) passes, (20, 0, 0) does not.
bool IsRed(const QColor& c) { return c.red() > 2 * c.green() + 20 && c.red() > 2 * c.blue() + 20; }
bool IsGrey(const QColor& c)
{
    // The floor of 40 keeps a black background from counting as grey.
    return c.red() > 40 && std::abs(c.red() - c.green()) < 16 && std::abs(c.green() - c.blue()) < 16;
}

TEST_F(FireplaceFrameTest, TheSingleFireplaceShowsItsFireboxInsideItsFace)
{
    Design(SetSingleFireplaceDefaults);
    const QImage image = BuildAndDraw("style1_front");
    ASSERT_FALSE(image.isNull());
    // 60 is the middle of the opening, which spans 24 to 96.
    EXPECT_EQ(settings->viewPoint.floatH, 60.0f);
    EXPECT_EQ(settings->viewPoint.floatV, 286.0f);
    EXPECT_EQ(settings->walkEyeHeight, 96.0f);
    // The opening runs from h 30 to 86 across x 24 to 96.
    const QColor opening = ColorAt(image, 60, 58, 0);
    EXPECT_TRUE(IsRed(opening)) << opening.name().toStdString();
    // x 12 is halfway between the face's left edge and the opening, at the same height as the
    // sample above.
    const QColor face = ColorAt(image, 12, 58, 0);
    EXPECT_TRUE(IsGrey(face)) << face.name().toStdString();
}

TEST_F(FireplaceFrameTest, EveryStyleIsDrawn)
{
    struct Case {
        void (*defaults)(FireplaceState*);
        const char* name;
    };
    for (const Case& c : {Case{SetSplitFireplaceDefaults, "style2_front"}, Case{SetCornerFireplaceDefaults, "style3_front"},
                          Case{SetPeninsulaFireplaceDefaults, "style4_front"},
                          Case{SetSplitSingleFireplaceDefaults, "style5_front"}}) {
        Design(c.defaults);
        const QImage image = BuildAndDraw(c.name);
        ASSERT_FALSE(image.isNull()) << c.name;
        // The Front opening's middle shows the firebox lining.
        const float x = record.faceWidth[0];
        const float h = record.fireboxElevation[0] + record.fireboxHeight[0];
        // The sample must lie on the plane of the front face, since in perspective another depth
        // would land on another pixel. The two split styles have that face at twice the record's
        // depth: 12 would give z 24.
        const float z = record.style == kSplitFireplace || record.style == kSplitSingleFireplace
                            ? 2 * record.faceDepth[0]
                            : 0.0f;
        const QColor opening = ColorAt(image, x, h, z);
        // Does not stop the loop, so a wrong colour in one style still leaves the later frames
        // drawn and saved.
        EXPECT_TRUE(IsRed(opening)) << c.name << " " << opening.name().toStdString();
        // Empties scene and model in TearDown's order, so the next frame holds only its own
        // fireplace.
        gRenderHooks.DeleteSceneDisplayList();
        DeleteAllRendererObjects();
        while (document->itsCurLayer->firstObject)
            DeleteObjItem(document->itsCurLayer->firstObject);
    }
}

}  // namespace
