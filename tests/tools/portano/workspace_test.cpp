// The component tool's workspace below the window: its zoom and fit, the
// settings the main window types into it, the trackers' readout line and the
// boundary outline's geometry.

#include "tools/portano/workspace_drawing.h"
#include "tools/portano/workspace_settings.h"

#include "engine/model/doc_state.h"
#include "engine/model/projection.h"
#include "engine/model/readouts.h"
#include "engine/model/units.h"
#include "engine/model/view_state.h"
#include "tests/tools/portano/component_fixture.h"
#include "tools/portano/component_outlines.h"
#include "tools/portano/component_trackers.h"
#include "tools/portano/replacements.h"
#include "engine/plan/base_2d_view.h"
#include "engine/plan/plan_zoom.h"
#include "tools/portano/start_up.h"
#include "tools/portano/tool_builds.h"
#include "tools/portano/tracking_dispatch.h"

#include <QPainterPath>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(WorkspaceZoom, TheDefaultDoorFitsA400By600AreaAtAThirdOfTen)
{
    // The fit scales with the area, so this and the boundary's size settle the zoom. The repeat
    // below with 400.9 by 600.9 must give the same number: the spare 0.9 would raise a
    // proportional fit by at least 0.005, far outside the tolerance of 1e-5.
    EXPECT_NEAR(WorkspaceFitZoom(kPortanoBuild.imperialBoundary, 400.0f, 600.0f), 10.0f / 3.0f, 1e-5f);
    // Whole view units only; an empty area gives nothing to fit.
    EXPECT_NEAR(WorkspaceFitZoom(kPortanoBuild.imperialBoundary, 400.9f, 600.9f), 10.0f / 3.0f, 1e-5f);
    // One empty side is enough, however tall the other is. The answer is exactly 0, so a caller
    // can compare for it.
    EXPECT_EQ(WorkspaceFitZoom(kPortanoBuild.imperialBoundary, 0.0f, 600.0f), 0.0f);
}

// A step is the wheel's delta divided by 15: 2 + 7.5 / 15 = 2.5. The other two cases run past the
// ends and are held there: 18 + 1 = 19 becomes 18.75, and 1 - 1 = 0 becomes 0.75.
TEST(WorkspaceZoom, TheWheelStepsByFifteenthsWithinItsRange)
{
    EXPECT_FLOAT_EQ(ComponentToolScrollWheelZoom(18.0f, 15.0f, 0.05f), 18.75f);
    EXPECT_FLOAT_EQ(ComponentToolScrollWheelZoom(1.0f, -15.0f, 0.05f), 0.75f);
    EXPECT_FLOAT_EQ(ComponentToolScrollWheelZoom(2.0f, 7.5f, 0.05f), 2.5f);
}

TEST(WorkspaceTyping, JoinAndNudgeAreHeldToTheirRanges)
{
    struct Case {
        float typed;
        float join;
        float nudge;
    };
    for (const Case& c : {Case{0.6f, 1.0f, 0.6f}, Case{7.4f, 7.0f, 7.4f}, Case{25.0f, 20.0f, 25.0f},
                          Case{0.01f, 1.0f, 0.062f}, Case{200.0f, 20.0f, 120.0f}}) {
        EXPECT_EQ(JoinSensitivityFromTyped(c.typed), c.join) << c.typed;
        EXPECT_FLOAT_EQ(NudgeDistanceFromTyped(c.typed), c.nudge) << c.typed;
    }
}

TEST(WorkspaceTyping, TextsThatSpellNoFiniteNumberAreRefused)
{
    // Case and a leading space make no difference, and 1e999 counts although it is spelled in
    // digits, as it is too large for a double.
    for (const char* text : {"nan", "inf", " -inf", "NaN", "1e999", "infinity"})
        EXPECT_TRUE(IsNonFiniteNumberText(text)) << text;
    // A false answer does not mean that the text is a number: empty text and plain words get it
    // too.
    for (const char* text : {"0", "12", "2'-6\"", "", "abc", "1e3"})
        EXPECT_FALSE(IsNonFiniteNumberText(text)) << text;
}

class WorkspaceTest : public ComponentTest {
protected:
    void SetUp() override
    {
        ComponentTest::SetUp();
        settings()->unitSystem = kUnitSystemImperial;
        gCasingSize = kPortanoBuild.imperialBoundary;
        // The boundary is held twice, in the global and in the document's settings, and both have
        // to start out equal.
        settings()->lotBounds = gCasingSize;
    }
    DocState* settings() { return CurrentDocState(); }
};

// The size is measured from the centre to each side, so a width of 1 runs from -1 to 1. The result
// tells whether the boundary changed, and both copies of the boundary follow a change.
TEST_F(WorkspaceTest, AWidthIsHeldWithinOneAnd360AndTheSameWidthChangesNothing)
{
    EXPECT_TRUE(SetWorkspaceSize(WorkspaceSide::kWidth, 0.0f));
    EXPECT_EQ(gCasingSize.floatRight, 1.0f);
    EXPECT_EQ(gCasingSize.floatLeft, -1.0f);
    EXPECT_EQ(settings()->lotBounds.floatRight, 1.0f);
    EXPECT_TRUE(SetWorkspaceSize(WorkspaceSide::kWidth, 500.0f));
    EXPECT_EQ(gCasingSize.floatRight, 360.0f);
    EXPECT_FALSE(SetWorkspaceSize(WorkspaceSide::kWidth, 360.0f));
    // NaN fails every ordered comparison, so holding it to a range cannot be relied on to catch
    // it; it is refused and the last width stays.
    EXPECT_FALSE(SetWorkspaceSize(WorkspaceSide::kWidth, std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(gCasingSize.floatRight, 360.0f);
    // The height is its own side.
    EXPECT_TRUE(SetWorkspaceSize(WorkspaceSide::kHeight, 100.0f));
    EXPECT_EQ(gCasingSize.floatTop, -100.0f);
    EXPECT_EQ(gCasingSize.floatRight, 360.0f);
}

TEST_F(WorkspaceTest, FittingToTheWindowFitsTheBoundaryAndCentresTheOrigin)
{
    InstallPortanoReplacements();
    gCasingSize = kPortanoBuild.imperialBoundary;
    settings()->lotBounds = gCasingSize;
    Base2DView view(QRectF(0, 0, 400, 600));
    view.setVisibleRect(QRectF(0, 0, 400, 600));
    FitToWindow(&view);
    EXPECT_NEAR(settings()->zoom, 10.0f / 3.0f, 1e-5f);
    EXPECT_EQ(settings()->printZoom, settings()->zoom);
    // The plan's origin is the middle of what can be seen.
    EXPECT_NEAR(view.visibleRect().center().x(), 0.0, 1.0);
    EXPECT_NEAR(view.visibleRect().center().y(), 0.0, 1.0);
    // The expected corner comes from the frame as the fit leaves it, not from 400 by 600. Bounds
    // that start at minus half the frame put the point (0, 0) in its middle.
    EXPECT_EQ(view.bounds().topLeft(), -QPointF(view.frame().width() / 2.0, view.frame().height() / 2.0));
}

TEST_F(WorkspaceTest, TheReadoutShowsThePartsThatAreNotZeroWithThePitch)
{
    // Expected lengths go through the same conversion as the readout, so they follow whichever
    // unit system is set at the time of the call.
    const auto length = [](float inches) {
        std::string text;
        ConvertInchesToStr(inches, &text);
        return text;
    };
    const std::string line = ShapeReadoutText({30.0f, 0.0f, 0.0f, 45.0f, 0.0f, false});
    EXPECT_EQ(line.rfind("Width: " + length(30.0f) + ", Angle: ", 0), 0u) << line;
    EXPECT_NE(line.find(", Pitch: 12"), std::string::npos) << line;
    EXPECT_EQ(line.substr(line.size() - 5), " : 12") << line;
    EXPECT_EQ(line.find("Height"), std::string::npos);

    // Only the run changes with the units: the pitch is given against 10 in metric and against 12
    // in imperial.
    settings()->unitSystem = kUnitSystemMetric;
    const std::string metric = ShapeReadoutText({30.0f, 0.0f, 0.0f, 45.0f, 0.0f, false});
    EXPECT_EQ(metric.substr(metric.size() - 5), " : 10") << metric;
    settings()->unitSystem = kUnitSystemImperial;

    // A vertical line has no finite rise over a run, so 90 degrees gives 0. At 45 degrees the rise
    // equals the run, 12.
    EXPECT_EQ(RiseAtRunOfTwelve(90.0f), 0.0f);
    EXPECT_NEAR(RiseAtRunOfTwelve(45.0f), 12.0f, 1e-3f);
    const std::string arc = ShapeReadoutText({0.0f, 0.0f, 0.0f, 30.0f, 5.0f, true});
    EXPECT_NE(arc.find(", Radius: " + length(5.0f) + ", Diameter: " + length(10.0f)), std::string::npos) << arc;
    EXPECT_EQ(arc.rfind("Angle: ", 0), 0u) << arc;
}

TEST_F(WorkspaceTest, TheOutlineIsTheBoundaryWithItsCentreLinesOffTheLeftAndTopEdges)
{
    gXViewAngle = 90.0f;
    gYViewAngle = 0.0f;
    gPerspective = 0;
    gGlobalXOffset = gGlobalYOffset = gGlobalZOffset = 0.0f;
    // The projection reads these sines and cosines, not the angles, so they must be worked out
    // again after the angles are set. With no offsets and a zoom of 1, the paths can be compared
    // with the boundary's own coordinates.
    SetUpForRotationAboutArbitraryAxis(gXViewAngle, gYViewAngle, &gCosXAngle, &gSinXAngle, &gCosYAngle,
                                       &gSinYAngle, gPerspective);
    settings()->zoom = 1.0f;
    QPainterPath solid;
    QPainterPath dashed;
    CasingOutlinePathsFor(gCasingSize, &solid, &dashed);
    // Each line is a move and a line-to: four edges make 8 elements and two centre lines make 4.
    // The vertical centre line is the second, at elements 2 and 3.
    ASSERT_EQ(solid.elementCount(), 8);
    ASSERT_EQ(dashed.elementCount(), 4);
    const QRectF box = solid.boundingRect();
    // The right and bottom edges lie on the boundary; the left and top ones
    // are moved inside it.
    EXPECT_EQ(box.right(), gCasingSize.floatRight);
    EXPECT_EQ(box.bottom(), gCasingSize.floatBottom);
    EXPECT_GT(box.left(), gCasingSize.floatLeft);
    EXPECT_LT(box.left(), gCasingSize.floatLeft + 3.0f);
    EXPECT_GT(box.top(), gCasingSize.floatTop);
    // The vertical centre line runs down the middle from the top to the bottom edge.
    const QPointF top = dashed.elementAt(2);
    const QPointF bottom = dashed.elementAt(3);
    EXPECT_EQ(top.x(), bottom.x());
    EXPECT_NEAR(top.x(), 0.0, 1.0);
    EXPECT_EQ(top.y(), box.top());
    EXPECT_EQ(bottom.y(), box.bottom());
}

// The redraw asks for the points its drawing walks: every object's own and
// those of the bands it draws, but not the type data of shapes it does not
// draw as a band.
TEST_F(WorkspaceTest, ThePointsAskedForBeforeTheLayersAreThoseTheLayersWalk)
{
    // Counted first, so that whatever the layers already hold drops out of the sum.
    const std::size_t before = AskForDrawnPoints(doc->itsLayers);
    Objex* casing = DrawRect(-20.0f, -30.0f, 20.0f, 30.0f, kDoorCasingComponent);
    UpdateWindowGrill(casing);
    Objex* grill = Draw({{-10.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 5.0f}, {10.0f, 0.0f, 0.0f}}, false, kGrillComponent);
    UpdateWindowGrill(grill);
    // Its band stays in its type data, but a subtype past 9 is never drawn.
    Objex* undrawn = DrawRect(30.0f, 30.0f, 40.0f, 40.0f, kDoorCasingComponent);
    UpdateWindowGrill(undrawn);
    // Set only after the band is built, so the type data is there and the subtype alone keeps it
    // out of the count.
    undrawn->subtype = 10;
    Objex* empty = CreateObject(kDetailShapeObj, 1, 1, RGBColor{}, RGBColor{}, 1.0f, 0, 0, FloatRect{}, nullptr,
                                nullptr, nullptr, doc->itsCurLayer, nullptr);
    AppendObjectToLayer(empty, doc->itsCurLayer);
    const auto* casingBand = static_cast<const Objex*>(casing->typeData);
    const auto* grillBand = static_cast<const Objex*>(grill->typeData);
    ASSERT_TRUE(casingBand && grillBand && undrawn->typeData);
    // An empty band would let the sum agree even if bands were never counted.
    ASSERT_GT(casingBand->pointCount, 0);
    ASSERT_GT(grillBand->pointCount, 0);
    // The casing's 4 corners and its band, the grill's 3 points and its band, then the undrawn
    // rectangle's 4 corners without a band. The empty object adds nothing.
    const auto expected = static_cast<std::size_t>(4 + casingBand->pointCount + 3 + grillBand->pointCount + 4);
    EXPECT_EQ(AskForDrawnPoints(doc->itsLayers), before + expected);
}

}  // namespace
