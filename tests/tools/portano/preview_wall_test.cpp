// The preview wall follows the design: fitted to the drawn outlines, the
// whole design scaled to a changed workspace, the selection stepped through
// the design without ever landing on the wall; and the outlines' winding and
// bands either way they were drawn.

#include "engine/construct3d/plane_records.h"
#include "engine/construct3d/scene_build.h"
#include "engine/construct3d/scene_list.h"
#include "engine/model/doc_state.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/model/plane_objects.h"
#include "engine/model/render_flags.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/type_data.h"
#include "tests/tools/portano/component_fixture.h"
#include "tools/portano/component_outlines.h"
#include "tools/portano/preview_wall.h"
#include "tools/portano/replacements.h"
#include "tools/portano/start_up.h"

#include <gtest/gtest.h>

namespace {

// Each test starts with the tool's versions installed and with the current and previous boundary
// equal, so an update finds no change of size to apply until a test alters gCasingSize alone.
class PreviewWallTest : public ComponentTest {
protected:
    void SetUp() override
    {
        ComponentTest::SetUp();
        InstallPortanoReplacements();
        settings->viewOrientation = 2;
        gCasingSize = kPortanoBuild.imperialBoundary;
        gPreviousCasingSize = gCasingSize;
    }
    // Reads typeData afresh at each call, so a check made after a refit sees the record the window
    // holds then. The cast is unchecked: typeData must point to an AttachmentRecord.
    AttachmentRecord* WindowRecord() const { return static_cast<AttachmentRecord*>(window->typeData); }
};

TEST_F(PreviewWallTest, TheWallFollowsTheDrawnOutlines)
{
    Objex* casing = DrawRect(-20, -50, 20, 50, kDoorCasingComponent);
    // Gives the casing its band, 3 wide on each side here, so the 40 by 100 outline measures 46 by
    // 106. It has to come before the measuring, which counts the band.
    UpdateWindowGrill(casing);
    float width = 0.0f, height = 0.0f;
    GetWindowWidthAndHeight(&width, &height);
    EXPECT_NEAR(width, 40.0f + 2 * 3.0f, 1e-3f);
    EXPECT_NEAR(height, 100.0f + 2 * 3.0f, 1e-3f);
    UpdateCasingRelated(false);
    // Half the measured width plus a margin of 96: 23 + 96 = 119, with the first point at the
    // positive end and the next at -119. The height is likewise 53 + 24 = 77, while the eye stands
    // at 53, without the margin.
    EXPECT_NEAR(wall->firstPoint->position.x, width * 0.5f + 96.0f, 1e-3f);
    EXPECT_NEAR(wall->firstPoint->next->position.x, -(width * 0.5f + 96.0f), 1e-3f);
    EXPECT_NEAR(wall->firstPoint->startHeight, height * 0.5f + 24.0f, 1e-3f);
    EXPECT_EQ(WindowRecord()->style, kCustomWindowStyle);
    EXPECT_NEAR(WindowRecord()->width, width, 1e-3f);
    EXPECT_NEAR(WindowRecord()->height, height, 1e-3f);
    EXPECT_NEAR(settings->walkEyeHeight, height * 0.5f, 1e-3f);
    // The fit rebuilds the window's pieces from the design.
    EXPECT_NE(WindowRecord()->frameList, nullptr);
}

TEST_F(PreviewWallTest, ARescaleScalesTheDesignOnceByTheBoundarysChange)
{
    Objex* casing = DrawRect(-20, -50, 20, 50, kDoorCasingComponent);
    UpdateWindowGrill(casing);
    // gPreviousCasingSize keeps the size from SetUp, so the scale is 60 / 30 = 2 across and 120 /
    // 80 = 1.5 in depth: the corner at (20, 50) goes to (40, 75). The band keeps its own width of
    // 3, so its edge lies at 43 and not at 46.
    gCasingSize.floatRight = 60.0f;    // across: 30 -> 60
    gCasingSize.floatBottom = 120.0f;  // in depth: 80 -> 120
    UpdateCasingRelated(true);
    const Range x = RangeOf(Points(casing), &Vector3::x);
    const Range z = RangeOf(Points(casing), &Vector3::z);
    EXPECT_NEAR(x.low, -40.0f, 1e-3f);
    EXPECT_NEAR(x.high, 40.0f, 1e-3f);
    EXPECT_NEAR(z.low, -75.0f, 1e-3f);
    EXPECT_NEAR(z.high, 75.0f, 1e-3f);
    EXPECT_FALSE(IsObjectSelected(casing));
    // The band was rebuilt with the outline.
    EXPECT_NEAR(RangeOf(Points(static_cast<Objex*>(casing->typeData)), &Vector3::x).high, 43.0f, 1e-3f);
    // Applied once: a second update with the same boundary changes nothing.
    UpdateCasingRelated(true);
    // Scaling a second time would have put this edge at 80.
    EXPECT_NEAR(RangeOf(Points(casing), &Vector3::x).high, 40.0f, 1e-3f);
}

TEST_F(PreviewWallTest, ACasingsBandLiesOutsideWhicheverWayItWasDrawn)
{
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "drawn clockwise" : "drawn anticlockwise");
        Objex* casing = DrawRect(0, -10, 10, 0, kWindowCasingComponent);
        // Reversed before the band is built, so that the band is made from the opposite winding.
        if (reversed)
            Reverse2DObjectDirection(casing);
        UpdateWindowGrill(casing);
        auto* band = static_cast<Objex*>(casing->typeData);
        ASSERT_NE(band, nullptr);
        EXPECT_EQ(band->subtype, kWallSolidSubtype);
        EXPECT_EQ(band->sourceObject, casing);
        const Range x = RangeOf(Points(band), &Vector3::x);
        const Range z = RangeOf(Points(band), &Vector3::z);
        // The outline spans 0 to 10 across and -10 to 0 in depth, and 3 is added on every side. A
        // band laid on the inner side would stay within the outline and miss these limits.
        EXPECT_NEAR(x.low, -3.0f, 1e-3f);
        EXPECT_NEAR(x.high, 13.0f, 1e-3f);
        EXPECT_NEAR(z.low, -13.0f, 1e-3f);
        EXPECT_NEAR(z.high, 3.0f, 1e-3f);
    }
}

TEST_F(PreviewWallTest, ReversingTwiceRestoresOrderAndTangentsButDropsATrailingKind4Point)
{
    Objex* shape = Draw({{0, 0, 0}, {10, 0, 0}, {10, 0, -10}, {0, 0, 0}}, true, kWindowCasingComponent);
    // The two tangents belong to the two ends of one segment and hold different values, so one
    // that is lost or left on the wrong point shows up after the second reversal.
    shape->firstPoint->next->outTangent = {1, 0, 2};
    shape->firstPoint->next->next->inTangent = {3, 0, 4};
    // The fourth point repeats the first. Marked as kind 4, it is dropped by the first reversal,
    // which leaves three points starting from the old third one at z = -10.
    LastPoint(shape)->kind = 4;
    Reverse2DObjectDirection(shape);
    ASSERT_EQ(shape->pointCount, 3);
    EXPECT_EQ(shape->firstPoint->position.z, -10.0f);
    Reverse2DObjectDirection(shape);
    const Poinz* p = shape->firstPoint;
    EXPECT_EQ(p->position.x, 0.0f);
    EXPECT_EQ(p->next->position.x, 10.0f);
    EXPECT_EQ(p->next->outTangent.z, 2.0f);
    EXPECT_EQ(p->next->next->inTangent.x, 3.0f);
    // The second reversal does not bring the dropped point back.
    EXPECT_EQ(p->next->next->next, nullptr);
}

TEST_F(PreviewWallTest, TheSelectionStepsRoundTheLayerAndNeverOntoThePreviewWall)
{
    Objex* a = DrawRect(0, -10, 10, 0, kWindowCasingComponent);
    Objex* b = DrawRect(20, -10, 30, 0, kWindowCasingComponent);
    // Even a preview wall on the layer itself is passed over.
    Objex* stray = MakeWall({-5, 0, 40}, {5, 0, 40});
    // The stray wall takes the place of the fixture's wall as the one to skip, since that is the
    // object the stepping must recognise.
    gPreviewWallObject = stray;
    SelectObj(a, kSelect, 0);
    SelectNextObject();
    EXPECT_TRUE(IsObjectSelected(b));
    EXPECT_FALSE(IsObjectSelected(a));
    SelectNextObject();  // past the last: the first
    EXPECT_TRUE(IsObjectSelected(a));
    EXPECT_FALSE(IsObjectSelected(stray));
    // Stepping back from a wraps to the end of the layer, passes over the stray wall and stops at
    // b.
    SelectPrevObject();  // before the first: the last that is not the wall
    EXPECT_TRUE(IsObjectSelected(b));
    EXPECT_FALSE(IsObjectSelected(stray));
    EXPECT_FALSE(IsObjectSelected(a));
    SelectVisualAllLayers(doc->itsLayers, kDeselect, 0);
    SelectNextObject();  // nothing selected: nothing happens
    EXPECT_FALSE(IsObjectSelected(a) || IsObjectSelected(b));
    // The global outlives the test, so it is pointed back at the fixture's wall. A failed EXPECT
    // does not return early, so this line is still reached.
    gPreviewWallObject = wall;
}

}  // namespace

namespace {

// A plane counts for an object that it names as either its base or its owner. An empty scene gives
// false.
bool SceneShows(const Objex* object)
{
    for (const PlaneObject* plane = gGLPlaneObjects.first; plane; plane = plane->next)
        if (plane->baseObject == object || plane->ownerObject == object)
            return true;
    return false;
}

TEST_F(PreviewWallTest, RenderingEveryLayerTakesThePreviewWallsLayerToo)
{
    const auto visible = gShellServices.IsLiveViewVisible;
    gShellServices.IsLiveViewVisible = [] { return true; };
    Layer* const wallLayer = gWallLayer;
    gWallLayer = previewLayer;
    UpdateCasingRelated(false);
    // Emptied first, so that planes found below can only come from the renders that follow.
    DeleteAllRendererObjects();
    HostRenderAllLayers();
    EXPECT_FALSE(SceneShows(wall));
    RenderAllLayers();
    EXPECT_TRUE(SceneShows(wall));
    // A hidden view waits to be shown: nothing is rendered now.
    DeleteAllRendererObjects();
    gShellServices.IsLiveViewVisible = [] { return false; };
    RenderAllLayers();
    // The scene stays empty, and gRenderOnShow records the render that is still owed.
    EXPECT_EQ(gGLPlaneObjects.first, nullptr);
    EXPECT_EQ(gRenderOnShow, 1);
    gWallLayer = wallLayer;
    gShellServices.IsLiveViewVisible = visible;
}

}  // namespace
