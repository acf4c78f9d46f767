// Skylights and dormer cut-outs placed with their tools, re-fitted when their
// roof changes, and rebuilt from their record.

#include "engine/construct3d/roofs.h"
#include "engine/construct3d/skylights.h"
#include "engine/model/rebuild_3d.h"
#include "engine/model/shell_services.h"
#include "engine/model/support_folders.h"
#include "engine/openings3d/custom_openings.h"
#include "engine/model/units.h"
#include "engine/tracking/roof_attachments.h"
#include "engine/tracking/roof_trackers.h"
#include "engine/tracking/wall_attachments.h"
#include "tests/engine/model/temp_content.h"
#include "tests/engine/openings3d/custom_definition.h"
#include "tests/engine/tracking/roof_fixture.h"

#include <cmath>
#include <optional>
#include <string>

namespace {

constexpr int16_t kDormerTool = 7309;

class SkylightTest : public RoofTest {
protected:
    void SetUp() override
    {
        RoofTest::SetUp();
        panel = Panel({{0, 0}, {600, 0}, {600, 600}, {0, 600}});
    }

    static RoofAttachmentRecord* Record(Objex* attachment)
    {
        return static_cast<RoofAttachmentRecord*>(attachment->typeData);
    }

    // A rebuilt gable roof over the rectangle, eaves along x.
    Objex* StyleRoof(float width, float depth)
    {
        Objex* roof = Make(kRoofObj, {{0, 0}, {width, 0}, {width, depth}, {0, depth}}, true);
        roof->textureID = kGableRoof;
        roof->penWidth = 12.0f;
        Update3DRoof(roof);
        return roof;
    }

    Objex* panel = nullptr;
};

TEST_F(SkylightTest, EachStandardStyleGetsItsOutlineOnThePanelPlane)
{
    struct Case {
        int16_t style;
        size_t points;
    };
    float x = 100.0f;
    for (const Case c : {Case{800, 4}, Case{801, 8}, Case{802, 36}}) {
        SCOPED_TRACE(c.style);
        settings->skylightStyle = c.style;
        TrackSkylight(x, 0.0f, 300.0f, kTrackEnd);
        const std::vector<Objex*> skylights = Children(panel, kSkylightObj);
        ASSERT_FALSE(skylights.empty());
        Objex* skylight = skylights.back();
        EXPECT_EQ(Points(skylight).size(), c.points);
        EXPECT_EQ(skylight->parent, panel);
        EXPECT_EQ(skylight->planBits, 16);
        EXPECT_EQ(skylight->textureID, 2218);
        RoofAttachmentRecord* record = Record(skylight);
        EXPECT_EQ(record->style, c.style);
        EXPECT_EQ(record->extraFloat, 90.0f);
        EXPECT_EQ(record->host, skylight);
        EXPECT_EQ(record->sideOneColor, (RGBColor{28784, 28784, 28784}));
        RoofPlane plane;
        ASSERT_TRUE(RoofPlaneOf(panel, &plane));
        for (const Vector3& p : Points(skylight))
            EXPECT_NEAR(p.y, plane.Y(p.x, p.z), 1e-3);
        int fillers = 0;
        for (Objex* piece = record->symbolList; piece; piece = piece->next)
            fillers += piece->type == kOpeningPiece900Obj;
        EXPECT_EQ(fillers, 2);
        x += 200.0f;
    }
    EXPECT_TRUE(shell.alerts().empty());

    // Another style has no outline and cannot be placed.
    settings->skylightStyle = 803;
    TrackSkylight(300.0f, 0.0f, 500.0f, kTrackEnd);
    EXPECT_EQ(Children(panel, kSkylightObj).size(), 3u);
    ASSERT_EQ(shell.alerts().size(), 1u);
    EXPECT_EQ(shell.alerts()[0].message, kSkylightRefusedTitle);
    EXPECT_TRUE(gTrackRefused);
}

TEST_F(SkylightTest, ASkylightCrossingTheEdgeOrAnotherSkylightIsRefused)
{
    TrackSkylight(300.0f, 0.0f, 300.0f, kTrackEnd);
    ASSERT_EQ(Children(panel, kSkylightObj).size(), 1u);
    for (const FloatPoint at : {FloatPoint{2, 300}, FloatPoint{310, 310}, FloatPoint{900, 900}}) {
        shell.Clear();
        TrackSkylight(at.floatH, 0.0f, at.floatV, kTrackEnd);
        EXPECT_TRUE(shell.ShowedAlert(kSkylightRefusedTitle)) << at.floatH;
    }
    EXPECT_EQ(Children(panel, kSkylightObj).size(), 1u);
}

TEST_F(SkylightTest, ShrinkingThePanelRemovesSkylightsWithOneNotice)
{
    TrackSkylight(450.0f, 0.0f, 450.0f, kTrackEnd);
    TrackSkylight(450.0f, 0.0f, 200.0f, kTrackEnd);
    TrackSkylight(100.0f, 0.0f, 150.0f, kTrackEnd);
    ASSERT_EQ(Children(panel, kSkylightObj).size(), 3u);
    shell.Clear();
    for (Poinz* p = panel->firstPoint; p; p = p->next)
        p->position.x = std::fmin(p->position.x, 300.0f);
    Rebuild3D(panel, Rebuild3DReason::kPointEdit);
    const std::vector<Objex*> left = Children(panel, kSkylightObj);
    ASSERT_EQ(left.size(), 1u);
    ASSERT_EQ(shell.alerts().size(), 1u);
    EXPECT_EQ(shell.alerts()[0].message, kAttachmentsRemovedTitle);
    EXPECT_EQ(shell.alerts()[0].informative,
              "The roof was not large enough to accommodate all of its attachments.  One or more skylights and/or "
              "cutouts were removed.");
    // The one that stays is put back onto the new plane.
    RoofPlane plane;
    ASSERT_TRUE(RoofPlaneOf(panel, &plane));
    for (const Vector3& p : Points(left[0]))
        EXPECT_NEAR(p.y, plane.Y(p.x, p.z), 1e-3);
}

TEST_F(SkylightTest, OnAStyleRoofASkylightThatFitsAnotherFaceMovesThere)
{
    DeleteObj(panel);
    Objex* roof = StyleRoof(600, 400);
    TrackSkylight(300.0f, 0.0f, 100.0f, kTrackEnd);
    const std::vector<Objex*> skylights = Children(roof, kSkylightObj);
    ASSERT_EQ(skylights.size(), 1u);
    Objex* skylight = skylights[0];
    const int32_t face = Record(skylight)->extraLong;
    EXPECT_NE(FindSkylightOwnerPanel(skylight, roof), nullptr);
    // Its face no longer holds it (it names the other slope): it moves back.
    Record(skylight)->extraLong = face == kRoofSlopeP0P1 ? kRoofSlopeP3P2 : kRoofSlopeP0P1;
    EXPECT_EQ(UpdateRoofAttachment(skylight, roof), 0);
    EXPECT_EQ(Record(skylight)->extraLong, face);
    // Nowhere to go: it is removed.
    for (Poinz* p = skylight->firstPoint; p; p = p->next)
        p->position.x += 5000.0f;
    EXPECT_EQ(UpdateRoofAttachment(skylight, roof), 1);
    EXPECT_TRUE(Children(roof, kSkylightObj).empty());
}

TEST_F(SkylightTest, ChangingTheRecordRebuildsTheOutlineAroundTheOldCentre)
{
    TrackSkylight(300.0f, 0.0f, 300.0f, kTrackEnd);
    Objex* skylight = Children(panel, kSkylightObj)[0];
    Record(skylight)->width = 100.0f;
    Record(skylight)->height = 40.0f;
    UpdateRoofAttachmentProperties(skylight, panel, true);
    const std::vector<Vector3> p = Points(skylight);
    ASSERT_EQ(p.size(), 4u);
    EXPECT_NEAR(skylight->bounds3D.floatRight - skylight->bounds3D.floatLeft, 100.0f, 1e-3);
    EXPECT_NEAR((skylight->bounds3D.floatRight + skylight->bounds3D.floatLeft) / 2, 300.0f, 1e-3);
    EXPECT_NEAR((skylight->bounds3D.floatFront + skylight->bounds3D.floatBack) / 2, 300.0f, 1e-3);
    EXPECT_NE(Record(skylight)->symbolList, nullptr);  // its fillers again
}

TEST_F(SkylightTest, ACustomSkylightWithoutADefinitionIsDeletedSilently)
{
    settings->skylightStyle = kCustomSkylight;
    TrackCustomSkylight(300.0f, 0.0f, 300.0f, kTrackEnd);
    EXPECT_TRUE(Children(panel, kSkylightObj).empty());
    // The reader said once that there is no definition; the tool adds nothing.
    ASSERT_EQ(shell.alerts().size(), 1u);
    EXPECT_EQ(shell.alerts().back().message, "Unable to locate the custom window definition file.");
    // Its re-fit leaves standard skylights alone.
    settings->skylightStyle = kRectangularSkylight;
    TrackSkylight(300.0f, 0.0f, 300.0f, kTrackEnd);
    EXPECT_EQ(UpdateSkylightSymbolsAllLayers(), 0);
    EXPECT_EQ(Children(panel, kSkylightObj).size(), 1u);
}

// The custom window chosen in the content library: a definition of one
// triangular frame piece.
void ChooseTriangleDefinition(const TempSupportRoot& root)
{
    gShellServices.SelectedLibraryPage = [] { return std::optional<int32_t>(kCustomWindowCategory); };
    gShellServices.SelectedSymEntryObjectData = [] { return std::optional<std::string>("Triangle.qtt"); };
    const std::filesystem::path folder(LocalDomainCustomWindowPath().value_or(""));
    ASSERT_TRUE(WriteCustomDefinition(folder / "Triangle.qtt",
                                      {{kSkylightFramePieceObj, {{0, 0, 0}, {10, 0, 0}, {0, -20, 0}}}}));
    root.Write(folder / "Triangle.qti", "[Description]\nAttachmentName=Triangle\n");
}

TEST_F(SkylightTest, ACustomSkylightIsBuiltFromItsDefinitionAndRebuiltWithItsSymbols)
{
    const TempSupportRoot root;
    ChooseTriangleDefinition(root);
    settings->skylightStyle = kCustomSkylight;
    TrackCustomSkylight(300.0f, 0.0f, 300.0f, kTrackEnd);
    std::vector<Objex*> skylights = Children(panel, kSkylightObj);
    ASSERT_EQ(skylights.size(), 1u);
    Objex* skylight = skylights[0];
    EXPECT_EQ(Points(skylight).size(), 4u);  // the corners of its pieces' box
    int pieces = 0;
    for (Objex* piece = Record(skylight)->symbolList; piece; piece = piece->next)
        ++pieces;
    EXPECT_EQ(pieces, 3);  // the frame and its two fillers
    const float width = skylight->bounds.floatRight - skylight->bounds.floatLeft;
    EXPECT_GT(width, 0.0f);

    // Rebuilt in place it still fits; rebuilt wider than its panel, it goes.
    EXPECT_EQ(UpdateSkylightSymbols(skylight), 0);
    EXPECT_EQ(Children(panel, kSkylightObj).size(), 1u);
    Record(skylight)->width = 2000.0f;
    EXPECT_EQ(UpdateSkylightSymbolsAllLayers(), 1);
    EXPECT_TRUE(Children(panel, kSkylightObj).empty());
}

TEST_F(SkylightTest, DormerCutoutsFitTheirSectionOrAreRefused)
{
    gCurTool = kDormerTool;
    const auto outline = [&](FloatPoint press, std::vector<FloatPoint> corners) {
        ScriptedTrackEvents events;
        const auto i = [](float v) { return static_cast<int32_t>(v); };
        events.Add(TrackEventKind::kMouseDown, i(press.floatH), i(press.floatV));
        events.Add(TrackEventKind::kMouseUp, i(press.floatH), i(press.floatV));
        for (const FloatPoint& c : corners)
            events.Add(TrackEventKind::kMouseDragged, i(c.floatH), i(c.floatV)).AddMouseDown(i(c.floatH), i(c.floatV));
        const FloatPoint last = corners.back();
        events.AddMouseDown(i(last.floatH), i(last.floatV), TrackButton::kLeft, 2);
        Drag(events);
    };

    // Inside the panel: a cut-out on its plane.
    outline({100, 100}, {{200, 100}, {200, 200}, {100, 200}});
    std::vector<Objex*> cutouts = Children(panel, kDormerObj);
    ASSERT_EQ(cutouts.size(), 1u);
    EXPECT_EQ(Record(cutouts[0])->attachType, kDormerObj);
    EXPECT_EQ(cutouts[0]->parent, panel);
    EXPECT_TRUE(OnLayer(kDormerObj).empty());  // not in the layer's list
    RoofPlane plane;
    ASSERT_TRUE(RoofPlaneOf(panel, &plane));
    for (const Vector3& p : Points(cutouts[0]))
        EXPECT_NEAR(p.y, plane.Y(p.x, p.z), 1e-3);
    EXPECT_TRUE(shell.alerts().empty());

    // Two points: deleted without a word.
    outline({300, 300}, {{400, 300}});
    EXPECT_EQ(Children(panel, kDormerObj).size(), 1u);
    EXPECT_TRUE(shell.alerts().empty());
    EXPECT_EQ(OnLayer(kClosedPolygonObj).size(), 0u);

    // Leaving the section: refused.
    outline({500, 500}, {{700, 500}, {700, 700}});
    EXPECT_EQ(Children(panel, kDormerObj).size(), 1u);
    ASSERT_EQ(shell.alerts().size(), 1u);
    EXPECT_EQ(shell.alerts()[0].message, kDormerRefusedTitle);

    // A press off every roof: the notice at the press only.
    shell.Clear();
    DragLine({900, 900}, {950, 950});
    ASSERT_EQ(shell.alerts().size(), 1u);
    EXPECT_EQ(shell.alerts()[0].message, kRoofSectionNotFound);
    EXPECT_TRUE(gTrackRefused);
}

}  // namespace
