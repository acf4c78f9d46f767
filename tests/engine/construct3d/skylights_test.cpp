// Skylight outlines, fillers and the fit tests on four-point roofs, in plan
// units (inches at scale 36: 1 inch = 2 plan units).

#include "engine/construct3d/roofs.h"
#include "engine/construct3d/skylights.h"
#include "engine/fileformats/document_file.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/type_data.h"
#include "tests/engine/construct3d/build_fixture.h"

#include <cmath>
#include <filesystem>
#include <string>

namespace {

std::vector<Vector3> Points(const Objex* object)
{
    std::vector<Vector3> points;
    for (const Poinz* p = object->firstPoint; p; p = p->next)
        points.push_back(p->position);
    return points;
}

// The plan rectangle from (x0, z0) to (x1, z1).
std::vector<Vector3> PlanRect(float x0, float z0, float x1, float z1)
{
    return {{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}};
}

}  // namespace

// Supplies a gable roof, a lookup into its generated faces and hand-made skylight records. A
// skylight names its face by number and hangs under the roof as a child, which is how the fit
// tests come across skylights already placed.
class SkylightsTest : public BuildTest {
protected:
    // A gable roof over plan x 0..200, z 0..100 (shifted by dx) at pitch 12;
    // its P0-P1 slope covers z 0..50, the P3-P2 slope z 50..100.
    static Objex* Roof(float dx = 0.0f)
    {
        Objex* roof = OnLayer(kRoofObj, {{{dx, 0, 0}, {dx + 200, 0, 0}, {dx + 200, 0, 100}, {dx, 0, 100}}});
        // Here textureID carries the roof's shape and penWidth its pitch; both have to be set
        // before Update3DRoof, which builds the faces from them.
        roof->textureID = kGableRoof;
        roof->penWidth = 12.0f;
        Update3DRoof(roof);
        return roof;
    }

    static Objex* Face(const Objex* roof, int32_t subtype)
    {
        // A roof keeps its generated faces as a linked list in typeData, and a face's subtype is
        // its face number.
        for (Objex* f = static_cast<Objex*>(roof->typeData); f; f = f->next)
            if (f->type == kRoofFace32Obj && f->subtype == subtype)
                return f;
        return nullptr;
    }

    // A standard skylight child of the roof on the face, with the outline.
    static Objex* Skylight(Objex* roof, int32_t faceNumber, const std::vector<Vector3>& outline, uint32_t id = 0)
    {
        Objex* skylight = Make(kSkylightObj, {outline});
        auto* record = new RoofAttachmentRecord();
        record->attachType = kSkylightObj;
        record->style = kRectangularSkylight;
        // The face number is stored apart from the outline and nothing here checks that they
        // agree; the re-fitting test uses that to put a skylight on the wrong slope.
        record->extraLong = faceNumber;
        record->host = skylight;
        skylight->typeData = record;
        skylight->objectID = id;
        AppendChildToObject(skylight, roof);
        return skylight;
    }

    static RoofAttachmentRecord* Record(const Objex* o) { return static_cast<RoofAttachmentRecord*>(o->typeData); }
};

TEST_F(SkylightsTest, StandardOutlines)
{
    RoofAttachmentRecord record{};
    record.width = 36.0f;
    record.height = 56.0f;
    Vector3 rect[4];
    // With true, the record's size is taken as plan units around the centre: 100 - 18 = 82 to 118
    // in x, and 200 - 28 = 172 to 228 in z.
    DeriveRectangularSkylightPoints(100, 200, rect, true, &record);
    const float expected[4][2] = {{82, 172}, {118, 172}, {118, 228}, {82, 228}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(rect[i].x, expected[i][0]);
        EXPECT_FLOAT_EQ(rect[i].z, expected[i][1]);
    }
    // Without a given size the document's default (36 x 56 inches) counts.
    settings->skylightWidth = 36.0f;
    settings->skylightLength = 56.0f;
    // With false, the default size in inches is doubled to plan units: 36 inches become 72 units,
    // half of which puts the corner at x 36, and 56 inches put it at z 56 in the same way.
    DeriveRectangularSkylightPoints(0, 0, rect, false, &record);
    EXPECT_FLOAT_EQ(rect[2].x, 36.0f);
    EXPECT_FLOAT_EQ(rect[2].z, 56.0f);

    // Circle and octagon take their radius from the width alone, 36 / 2 = 18, so a length of 10 or
    // 500 changes nothing.
    for (float length : {10.0f, 500.0f}) {
        record.height = length;
        Vector3 circle[kCircularSkylightPoints];
        DeriveEllipticalSkylightPoints(100, 200, circle, true, &record);
        EXPECT_NEAR(circle[0].x, 82.0f, 0.01f);
        EXPECT_NEAR(circle[0].z, 200.0f, 0.01f);
        for (const Vector3& p : circle)
            EXPECT_NEAR(std::hypot(p.x - 100, p.z - 200), 18.0f, 0.01f);
        Vector3 octagon[kOctagonalSkylightPoints];
        DeriveOctagonSkylightPoints(100, 200, octagon, true, &record);
        for (const Vector3& p : octagon)
            EXPECT_NEAR(std::hypot(p.x - 100, p.z - 200), 18.0f, 0.01f);
        EXPECT_NEAR(octagon[7].x, 118.0f, 0.01f);
    }
}

// Points go 12 below the top surface of the named face; at angle 0 the
// outline turns by -90 degrees; fillers lie 16 above and 2 below it.
TEST_F(SkylightsTest, PointsLieOnTheFaceAndFillersAboveAndBelow)
{
    Objex* roof = Roof();
    Objex* skylight = Skylight(roof, kRoofSlopeP0P1, {});
    RoofAttachmentRecord record{};
    record.width = 36.0f;
    record.height = 20.0f;
    Vector3 outline[4];
    DeriveRectangularSkylightPoints(100, 25, outline, true, &record);
    // The outline covers x 82 to 118 and z 15 to 35; turned about (100, 25) it covers x 90 to 110
    // and z 7 to 43, which still lies within the slope's z 0 to 50.
    CreateSkylightPoints(skylight, roof, outline, 4, 100, 25, 0.0f);
    const std::vector<Vector3> points = Points(skylight);
    ASSERT_EQ(points.size(), 4u);
    // Turned: now 20 wide in x and 36 long in z.
    EXPECT_NEAR(std::fabs(points[0].x - points[2].x), 20.0f, 0.01f);
    EXPECT_NEAR(std::fabs(points[0].z - points[2].z), 36.0f, 0.01f);
    // The P0-P1 slope rises 50 over z 0..50 from the top eave at -12; the
    // outline lies 12 below it.
    for (const Vector3& p : points)
        EXPECT_NEAR(p.y, -p.z, 0.01f);

    // Fillers are added to symbolList in call order, so the upper one has to be created first for
    // the checks below.
    gConstructionHooks.CreateSkylightFillerPlane(skylight, kUpperFiller);
    gConstructionHooks.CreateSkylightFillerPlane(skylight, kLowerFiller);
    EXPECT_EQ(shell.CountCalls("CreateSkylightFillerPlane"), 0);
    const Objex* upper = Record(skylight)->symbolList;
    ASSERT_NE(upper, nullptr);
    const Objex* lower = upper->next;
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(upper->type, kOpeningPiece900Obj);
    EXPECT_EQ(upper->subtype, kUpperFiller);
    EXPECT_EQ(lower->subtype, kLowerFiller);
    EXPECT_TRUE(upper->closed);
    // Fillers keep the outline's point order, so equal indices can be compared. Negative y is up:
    // a corner at z 7 has y -7, its upper filler -23 and its lower filler -5.
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(Points(upper)[i].y, points[i].y - 16.0f, 0.01f);
        EXPECT_NEAR(Points(lower)[i].y, points[i].y + 2.0f, 0.01f);
    }

    Objex* dormer = Make(kDormerObj, {PlanRect(10, 60, 30, 80)});
    Loose(dormer);
    // On the opposite slope the height grows toward smaller z, from y 0 at z 100; a dormer point
    // at z 60 gets y -40.
    CalculateDormerPointElevations(dormer, Face(roof, kRoofSlopeP3P2));
    for (const Vector3& p : Points(dormer))
        EXPECT_NEAR(p.y, p.z - 100.0f, 0.01f);
}

TEST_F(SkylightsTest, FitTestsOnIntegerRegions)
{
    Objex* roof = Roof();
    Objex* face = nullptr;
    // Touching the face's outline from inside: fits, on the P0-P1 slope.
    auto inside = PlanRect(0, 10, 36, 50);
    EXPECT_EQ(FindSkylightRoofPanel(inside.data(), 4, 18, 30, &face), roof);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->subtype, kRoofSlopeP0P1);
    // One unit out past the gable end: fits nowhere.
    auto poking = PlanRect(-1, 10, 35, 50);
    EXPECT_EQ(FindSkylightRoofPanel(poking.data(), 4, 17, 30, &face), nullptr);

    // Sharing a boundary with a placed skylight is no overlap; one unit into
    // it is.
    Skylight(roof, kRoofSlopeP0P1, PlanRect(40, 10, 76, 46));
    auto beside = PlanRect(76, 10, 112, 46);
    EXPECT_EQ(FindSkylightRoofPanel(beside.data(), 4, 94, 28, &face), roof);
    auto into = PlanRect(75, 10, 111, 46);
    EXPECT_EQ(FindSkylightRoofPanel(into.data(), 4, 93, 28, &face), nullptr);

    // Of two roofs that both take it, the last one of the layer wins.
    Objex* second = Roof();
    EXPECT_EQ(FindSkylightRoofPanel(beside.data(), 4, 94, 28, &face), second);
    EXPECT_EQ(FindDormerRoofPanel(100, 75, &face), second);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->subtype, kRoofSlopeP3P2);
    // The point at x 300 is beyond the roof's end at 200; a miss resets the face to null instead
    // of leaving the one found before.
    EXPECT_EQ(FindDormerRoofPanel(300, 75, &face), nullptr);
    EXPECT_EQ(face, nullptr);

    // A roof panel met last wins and stores no face.
    Objex* panel = OnLayer(kRoofPanelObj, {PlanRect(0, 0, 200, 100)});
    face = nullptr;
    // A found panel can thus come with a null face, which callers have to allow for.
    EXPECT_EQ(FindSkylightRoofPanel(beside.data(), 4, 94, 28, &face), panel);
    EXPECT_EQ(face, nullptr);
}

TEST_F(SkylightsTest, FitTestsDoNotWrapFarFromTheOrigin)
{
    // The shift is beyond 32767, the largest signed 16-bit value; cut to 16 bits, 40000 would turn
    // into -25536.
    Objex* roof = Roof(40000.0f);
    Objex* face = nullptr;
    auto outline = PlanRect(40080, 10, 40116, 46);
    EXPECT_EQ(FindSkylightRoofPanel(outline.data(), 4, 40098, 28, &face), roof);
    auto near = PlanRect(80, 10, 116, 46);
    EXPECT_EQ(FindSkylightRoofPanel(near.data(), 4, 98, 28, &face), nullptr);
}

// Re-fitting moves an attachment to another face that takes it; a skylight
// ignores itself but not the others.
TEST_F(SkylightsTest, AnAttachmentMovesToAnotherFaceThatTakesIt)
{
    Objex* roof = Roof();
    // The record names the P3-P2 slope while the outline, z 10 to 46, lies on P0-P1. The search
    // skips the face named in the record, finds the other one and writes its number back, which is
    // why the same call then fails.
    Objex* skylight = Skylight(roof, kRoofSlopeP3P2, PlanRect(100, 10, 136, 46), 7);
    Objex* face = nullptr;
    EXPECT_TRUE(DoesRoofAttachmentFitOnAny3DPanel(roof, skylight, &face));
    EXPECT_EQ(face, Face(roof, kRoofSlopeP0P1));
    EXPECT_EQ(Record(skylight)->extraLong, kRoofSlopeP0P1);
    // Now on the only face that holds it: no other takes it.
    EXPECT_FALSE(DoesRoofAttachmentFitOnAny3DPanel(roof, skylight, &face));

    // With the old number back the move would succeed again, but the second skylight overlaps the
    // outline in x 120 to 136 and z 20 to 40 and blocks it.
    Record(skylight)->extraLong = kRoofSlopeP3P2;
    Skylight(roof, kRoofSlopeP0P1, PlanRect(120, 20, 150, 40), 8);
    EXPECT_FALSE(DoesRoofAttachmentFitOnAny3DPanel(roof, skylight, &face));
}

TEST_F(SkylightsTest, CustomBoundsComeFromTheFramePieces)
{
    Objex* roof = Roof();
    Objex* skylight = Skylight(roof, kRoofSlopeP0P1, PlanRect(0, 0, 1, 1));
    Record(skylight)->style = kCustomSkylight;
    // The frame lies inside the larger glass, so bounds of 10 to 30 and 5 to 25 can only come from
    // the frame piece; counting the glass would give 0 to 90.
    Objex* frame = Make(kSkylightFramePieceObj, {PlanRect(10, 5, 30, 25)});
    Objex* glass = Make(kOpeningPiece19Obj, {PlanRect(0, 0, 90, 90)});
    frame->next = glass;
    Record(skylight)->symbolList = frame;
    FloatRect bounds{};
    gConstructionHooks.GetCustomSkylightBounds(skylight, &bounds);
    EXPECT_FLOAT_EQ(bounds.floatLeft, 10.0f);
    EXPECT_FLOAT_EQ(bounds.floatRight, 30.0f);
    EXPECT_FLOAT_EQ(bounds.floatTop, 5.0f);
    EXPECT_FLOAT_EQ(bounds.floatBottom, 25.0f);
    // Replaces the 1 x 1 outline instead of adding to it, so the count stays 4. Left and right are
    // x, top and bottom are z.
    gConstructionHooks.CreateCustomSkylightBoundsPoints(skylight, &bounds);
    EXPECT_EQ(shell.CountCalls("GetCustomSkylightBounds"), 0);
    EXPECT_EQ(shell.CountCalls("CreateCustomSkylightBoundsPoints"), 0);
    const std::vector<Vector3> corners = Points(skylight);
    ASSERT_EQ(corners.size(), 4u);
    EXPECT_FLOAT_EQ(corners[1].x, 30.0f);
    EXPECT_FLOAT_EQ(corners[1].z, 5.0f);
    EXPECT_FLOAT_EQ(corners[3].x, 10.0f);
    EXPECT_FLOAT_EQ(corners[3].z, 25.0f);

    const RGBColor red{65535, 0, 0};
    ApplyVisualAttributesToSkylightSymbols(skylight, 42, red, {25, 35});
    EXPECT_EQ(glass->firstPoint->rightTextureID, 42);
    EXPECT_EQ(glass->firstPoint->leftColor.green, 0);
    EXPECT_EQ(frame->firstPoint->leftTextureID, 0);

    DeleteCustomSkylightSymbols(Record(skylight));
    EXPECT_EQ(Record(skylight)->symbolList, nullptr);
}

// A custom skylight whose definition is one frame piece, a right triangle
// 10 x 20 with its right angle at the definition's back left corner.
class CustomSkylightTest : public SkylightsTest {
protected:
    static Objex* Custom(Objex* roof, float angle, bool flipA)
    {
        Objex* skylight = Skylight(roof, kRoofSlopeP0P1, PlanRect(0, 0, 1, 1));
        RoofAttachmentRecord* record = Record(skylight);
        record->style = kCustomSkylight;
        record->width = 36.0f;
        record->height = 56.0f;
        record->extraFloat = angle;
        record->extraBytes[0] = flipA ? 1 : 0;
        // partLists holds the definition in its own coordinates and symbolList receives the placed
        // pieces, so definition, size and mirror flag must be in the record before the symbols are
        // created.
        record->partLists[0] = Make(kSkylightFramePieceObj, {{{0, 0, 0}, {10, 0, 0}, {0, 0, 20}}});
        record->partLists[0]->parent = skylight;
        CreateCustomSkylightSymbols(skylight, 100, 200, angle);
        return skylight;
    }
};

TEST_F(CustomSkylightTest, PiecesAreScaledMovedTurnedAndMirrored)
{
    struct Case {
        float angle;
        bool flipA;
        Vector3 first, second, third;
    };
    // The 10 x 20 definition is scaled to 36 x 56, a factor of 3.6 in x and 2.8 in z, and centred
    // on (100, 200), so its corner (10, 0) lands at (118, 172). At angle 0 that corner's offset
    // (18, -28) turns into (28, 18), giving (128, 218). Mirroring swaps x 82 and 118.
    const Case cases[] = {
        {90, false, {82, 0, 172}, {118, 0, 172}, {82, 0, 228}},
        // Turned by -90 degrees about the centre, as the plan measures angles.
        {0, false, {128, 0, 182}, {128, 0, 218}, {72, 0, 182}},
        {90, true, {118, 0, 172}, {82, 0, 172}, {118, 0, 228}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle + (c.flipA ? 1000 : 0));
        Objex* skylight = Custom(Roof(), c.angle, c.flipA);
        const Objex* frame = Record(skylight)->symbolList;
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(frame->type, kSkylightFramePieceObj);
        const std::vector<Vector3> p = Points(frame);
        ASSERT_EQ(p.size(), 3u);
        for (const auto& [actual, expected] : {std::pair{p[0], c.first}, {p[1], c.second}, {p[2], c.third}}) {
            EXPECT_NEAR(actual.x, expected.x, 0.01f);
            EXPECT_NEAR(actual.z, expected.z, 0.01f);
        }
        const Objex* upper = frame->next;
        ASSERT_NE(upper, nullptr);
        const Objex* lower = upper->next;
        ASSERT_NE(lower, nullptr);
        EXPECT_EQ(upper->subtype, kUpperFiller);
        EXPECT_EQ(lower->subtype, kLowerFiller);
        // Before the pieces are put on a roof plane the lower filler lies 12 below the frame;
        // after FindCustomSkylightPointElevations the distance is 2.
        EXPECT_NEAR(Points(lower)[0].y, Points(frame)[0].y + 12.0f, 0.01f);
    }
}

TEST_F(CustomSkylightTest, FramePiecesOnlyLeaveOutGlassAndTrimAndAreNotMirrored)
{
    Objex* skylight = Custom(Roof(), 90, true);
    RoofAttachmentRecord* record = Record(skylight);
    record->partLists[1] = Make(kSkylightFramePieceObj, {{{0, 0, 0}, {5, 0, 0}, {5, 0, 5}, {0, 0, 5}}});
    record->partLists[2] = Make(kSkylightFramePieceObj, {{{0, 0, 0}, {5, 0, 0}, {5, 0, 5}, {0, 0, 5}}});
    for (Objex* list : {record->partLists[1], record->partLists[2]}) {
        list->type = list == record->partLists[1] ? 19 : 128;
        list->parent = skylight;
    }
    record->extraBytes[1] = 1;
    // Walks symbolList anew on each call, because the builders replace its pieces. The -1 marks a
    // frame piece, whose subtype is not compared.
    const auto kinds = [&] {
        std::vector<std::pair<int16_t, int32_t>> pieces;
        for (const Objex* piece = record->symbolList; piece; piece = piece->next)
            pieces.emplace_back(piece->type, piece->type == kSkylightFramePieceObj ? -1 : piece->subtype);
        return pieces;
    };
    CreateCustomSkylightSymbols(skylight, 100, 200, 90);
    EXPECT_GT(kinds().size(), 3u);  // the host's has glass and trim

    // Rebuilds the list without the glass and trim of the previous build, leaving one frame and
    // two fillers. The first corner is now at x 82, where the mirrored build has 118.
    CreateCustomSkylightFramePieces(skylight, 100, 200, 90);
    const auto framesOnly = kinds();
    ASSERT_EQ(framesOnly.size(), 3u);
    EXPECT_EQ(framesOnly[0].second, -1);
    EXPECT_EQ(framesOnly[1].second, kUpperFiller);
    EXPECT_EQ(framesOnly[2].second, kLowerFiller);
    // Both mirror flags set, and the frame is as it lies unmirrored.
    const std::vector<Vector3> p = Points(record->symbolList);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_NEAR(p[0].x, 82, 0.01f);
    EXPECT_NEAR(p[0].z, 172, 0.01f);
    EXPECT_NEAR(p[2].z, 228, 0.01f);
}

TEST_F(CustomSkylightTest, PiecesGoOnTheRoofPlane)
{
    Objex* roof = Roof();
    Objex* skylight = Custom(roof, 90, false);
    // The pieces are centred on z 200, far past the slope's end at z 50, and still get heights,
    // because the face's plane is carried on beyond its outline. At z 172 the frame gets y -172,
    // the upper filler -188 and the lower one -170.
    FindCustomSkylightPointElevations(skylight, Face(roof, kRoofSlopeP0P1));
    for (const Objex* piece = Record(skylight)->symbolList; piece; piece = piece->next) {
        const float lift = piece->type == kSkylightFramePieceObj ? 0.0f : piece->subtype == kUpperFiller ? -16.0f : 2.0f;
        for (const Vector3& p : Points(piece))
            EXPECT_NEAR(p.y, -p.z + lift, 0.01f);
    }
}

TEST_F(CustomSkylightTest, ARoofWithACustomSkylightReadFromASavedDocumentIsBuilt)
{
    Objex* roof = Roof();
    // Set without another Update3DRoof, so the faces in memory are still those of the gable when
    // the document is written.
    roof->textureID = kHipRoof;
    Custom(roof, 90, false);
    const std::string path = ::testing::TempDir() + "custom_skylight_read.dsp";
    ASSERT_EQ(KeyFileWrite(path.c_str(), 1), 1);
    ASSERT_EQ(KeyFileRead(path.c_str()), 1);
    std::filesystem::remove(path);

    Objex* read = GetLayerFromName("First Floor")->firstObject;
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->type, kRoofObj);
    EXPECT_NE(read->typeData, nullptr);
    ASSERT_NE(read->firstChild, nullptr);
    ASSERT_EQ(read->firstChild->type, kSkylightObj);
    const Objex* frame = Record(read->firstChild)->symbolList;
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->type, kSkylightFramePieceObj);
    // Reading has to reach the real builders through the hooks; a count above 0 would mean that a
    // call had landed in a recording default.
    for (const char* hook : {"Update3DRoof", "CreateCustomSkylightSymbols", "CreateSkylightFillerPlane"})
        EXPECT_EQ(shell.CountCalls(hook), 0) << hook;
}
