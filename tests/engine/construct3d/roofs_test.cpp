// Four-point roof faces, in plan units (x, z in the plan, y negative upward).

#include "engine/construct3d/roofs.h"
#include "engine/fileformats/document_file.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/type_data.h"
#include "tests/engine/construct3d/build_fixture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

namespace {

// Lists the built faces of a roof in the order they are linked. A kind of 0 takes every face;
// other values filter by type.
std::vector<Objex*> Faces(const Objex* roof, int16_t kind = 0)
{
    std::vector<Objex*> faces;
    for (Objex* p = FirstBuilt3DPiece(roof); p; p = p->next)
        if (kind == 0 || p->type == kind)
            faces.push_back(p);
    return faces;
}

// Copies the positions in point order, which the plane test needs because it takes the first
// three.
std::vector<Vector3> Points(const Objex* face)
{
    std::vector<Vector3> points;
    for (const Poinz* p = face->firstPoint; p; p = p->next)
        points.push_back(p->position);
    return points;
}

// The ridge ends: the points of the P0-P1 slope above its top eave, by x.
std::vector<Vector3> Ridge(const Objex* roof, float eaveTop = -12.0f)
{
    // The default of -12 is the top of an eave at height 0 with its 12 units of thickness. Up is
    // negative, so a point above the eave has a smaller y, and the 0.01 keeps the eave points
    // themselves out despite rounding. A flat roof therefore yields an empty list.
    std::vector<Vector3> ridge;
    // Only the slope over the first side is searched. The opposite slope shares the same ridge and
    // would report each end a second time.
    for (const Objex* face : Faces(roof, kRoofFace32Obj))
        if (face->subtype == kRoofSlopeP0P1)
            for (const Vector3& p : Points(face))
                if (p.y < eaveTop - 0.01f)
                    ridge.push_back(p);
    // Sorting by x makes index 0 the left end whichever way round the corners were drawn.
    std::sort(ridge.begin(), ridge.end(), [](const Vector3& a, const Vector3& b) { return a.x < b.x; });
    return ridge;
}

// The tolerance of 0.01 plan units absorbs float rounding from the slope arithmetic.
void ExpectPoint(const Vector3& actual, const Vector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
    EXPECT_NEAR(actual.z, expected.z, 0.01f);
}

}  // namespace

// Fixture for roofs that are prepared but not yet built: Roof() fills in the style, the pitch and
// the materials, and the test then chooses which entry point builds the faces.
class RoofsTest : public BuildTest {
protected:
    // A roof with eave corners (x, z) at height 0.
    static Objex* Roof(int32_t style, float pitch = 12.0f, const Ring& corners = Rect())
    {
        Objex* roof = OnLayer(kRoofObj, {corners});
        // A roof keeps its style in textureID and its pitch in penWidth, so these two lines set
        // geometry and not appearance. The pitch is the rise over a run of 12.
        roof->textureID = style;
        roof->penWidth = pitch;
        // Every material value is different, so a face's colour, texture or scale identifies the
        // field it was copied from.
        roof->textureID2 = 7;
        roof->color2 = {1, 2, 3};
        roof->textureScale2 = {40, 50};
        // The outer materials sit on the first corner and not on the roof object; the object's own
        // second texture and colour dress the underside.
        Poinz* p0 = roof->firstPoint;
        p0->leftTextureID = 5;
        p0->leftColor = {10, 20, 30};
        p0->rightColor = {40, 50, 60};
        p0->leftTextureScale = {70, 80};
        return roof;
    }
    // The 200 long sides run along x, so the ridge does too, at z = 50.
    static Ring Rect() { return {{0, 0, 0}, {200, 0, 0}, {200, 0, 100}, {0, 0, 100}}; }
};

// The ridge ends, the end faces and the face counts of every style on the
// 200 x 100 rectangle at pitch 12: rise 50 + 12.
TEST_F(RoofsTest, EveryStyleShiftsItsRidgeAndBuildsItsEnds)
{
    // x0 and x1 are the ridge ends. The three counts are the top faces, the edge bands and the
    // undersides, and the flags tell which ends slope as hips.
    struct Case {
        int32_t style;
        float x0, x1;
        size_t tops, bands, undersides;
        bool leftHip, rightHip;
    };
    // Each end is settled on its own: a hip draws the ridge in by half the width of 50, a gable
    // leaves it at the wall, a connector pushes it out by 50. The bands add up the same way: one
    // for each of the two eaves, plus one per hip end, two per gable end and none for a connector.
    // Hip and gable together give 2 + 1 + 2 = 5. Style 9 has plain ends without bands.
    const Case cases[] = {
        {kHipRoof, 50, 150, 4, 4, 4, true, true},
        {kGableRoof, 0, 200, 2, 6, 2, false, false},
        {kHipGableRoof, 50, 200, 3, 5, 3, true, false},
        {kGableConnectorRoof, -50, 200, 2, 4, 2, false, false},
        {kHipConnectorRoof, -50, 150, 3, 3, 3, false, true},
        {kCrossConnectorRoof, -50, 250, 2, 2, 2, false, false},
        {9, 0, 200, 2, 2, 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        Objex* roof = Roof(c.style);
        Update3DRoof(roof);
        const std::vector<Vector3> ridge = Ridge(roof);
        ASSERT_EQ(ridge.size(), 2u);
        // Half the width, 50, at a pitch of 12 in 12 rises 50; with the thickness of 12 that is y
        // = -62.
        ExpectPoint(ridge[0], {c.x0, -62, 50});
        ExpectPoint(ridge[1], {c.x1, -62, 50});
        EXPECT_EQ(Faces(roof, kRoofFace32Obj).size(), c.tops);
        EXPECT_EQ(Faces(roof, kRoofFace35Obj).size(), c.bands);
        EXPECT_EQ(Faces(roof, kRoofFace41Obj).size(), c.undersides);
        EXPECT_EQ(Faces(roof).size(), c.tops + c.bands + c.undersides);
        // A hip's top face and its underside carry the same subtype, so each sloping end is found
        // twice.
        int left = 0, right = 0;
        for (const Objex* face : Faces(roof)) {
            left += face->subtype == kRoofHipP0P3 ? 1 : 0;
            right += face->subtype == kRoofHipP1P2 ? 1 : 0;
            EXPECT_EQ(face->sourceObject, roof);
            // The faces hang on the roof and not on a layer, and reach their roof through
            // sourceObject.
            EXPECT_EQ(face->layer, nullptr);
            EXPECT_TRUE(face->closed);
        }
        EXPECT_EQ(left, c.leftHip ? 2 : 0);
        EXPECT_EQ(right, c.rightHip ? 2 : 0);
    }
}

// Both corner orders: every top face lies in the plane it carries, with the
// face offset, and the faces take the roof's materials.
TEST_F(RoofsTest, TopFacesCarryTheirPlaneAndTheRoofsMaterials)
{
    // The two rings run round the rectangle in opposite directions. The second also lies at -40,
    // so that the plane constants are tested away from height 0.
    const Ring reversed = Rect();
    const Ring normal = {{0, -40, 100}, {200, -40, 100}, {200, -40, 0}, {0, -40, 0}};
    // Makes sure the rings really represent both answers; if both counted as the same order, the
    // loop below would test one case twice.
    ASSERT_TRUE(RoofCornersReversed(reversed[0], reversed[1], reversed[2], reversed[3]));
    ASSERT_FALSE(RoofCornersReversed(normal[0], normal[1], normal[2], normal[3]));
    for (const Ring& corners : {reversed, normal}) {
        for (int32_t style : {kHipRoof, kHipGableRoof, kHipConnectorRoof}) {
            Objex* roof = Roof(style, 7.0f, corners);
            Update3DRoof(roof);
            for (const Objex* face : Faces(roof, kRoofFace32Obj)) {
                EXPECT_EQ(face->param5, -12.0f);
                const std::vector<Vector3> p = Points(face);
                ASSERT_GE(p.size(), 3u);
                // The plane is param1 * x + param2 * z + param3 * y = param4, with the height last
                // and not second. The tolerance grows with param4 because float error grows with
                // the size of the numbers compared.
                for (int i = 0; i < 3; ++i)
                    EXPECT_NEAR(face->param1 * p[i].x + face->param2 * p[i].z + face->param3 * p[i].y, face->param4,
                                1e-5f * std::fabs(face->param4) + 0.05f);
                // A top face shows the outer texture on its left side only. Its right side has no
                // texture and takes the edge colour 40, yet keeps the left texture's scale of 70.
                EXPECT_EQ(face->firstPoint->leftTextureID, 5);
                EXPECT_EQ(face->firstPoint->rightTextureID, 0);
                EXPECT_EQ(face->firstPoint->rightColor.red, 40);
                EXPECT_EQ(face->firstPoint->rightTextureScale.x, 70);
            }
            for (const Objex* face : Faces(roof, kRoofFace35Obj)) {
                // The bands are untextured and take the first corner's right colour, the same 40
                // that the back of a top face shows.
                EXPECT_EQ(face->firstPoint->leftTextureID, 0);
                EXPECT_EQ(face->firstPoint->leftColor.red, 40);
            }
            for (const Objex* face : Faces(roof, kRoofFace41Obj)) {
                // The underside swaps the sides: the roof's second texture, 7, is on the right,
                // and color2 with its red of 1 is on the left.
                EXPECT_EQ(face->firstPoint->rightTextureID, 7);
                EXPECT_EQ(face->firstPoint->leftColor.red, 1);
            }
        }
    }
}

TEST_F(RoofsTest, HipOnASquareMeetsAtTheCentreAndPitchZeroIsFlat)
{
    // On a 100 x 100 square both hips draw the ridge in by 50, so its ends meet in one point. The
    // ridge keeps two points all the same, with no length between them.
    Objex* hip = Roof(kHipRoof, 12.0f, Square());
    Update3DRoof(hip);
    const std::vector<Vector3> ridge = Ridge(hip);
    ASSERT_EQ(ridge.size(), 2u);
    ExpectPoint(ridge[0], {50, -62, 50});
    ExpectPoint(ridge[1], {50, -62, 50});
    ExpectPoint(ridge[0], ridge[1]);

    // Without pitch there is no ridge above the eave and Ridge() would find nothing, so every
    // point is checked: the tops lie one thickness up at -12, the undersides at 0.
    Objex* flat = Roof(kGableRoof, 0.0f);
    Update3DRoof(flat);
    for (const Objex* face : Faces(flat, kRoofFace32Obj))
        for (const Vector3& p : Points(face))
            EXPECT_NEAR(p.y, -12.0f, 0.01f);
    for (const Objex* face : Faces(flat, kRoofFace41Obj))
        for (const Vector3& p : Points(face))
            EXPECT_NEAR(p.y, 0.0f, 0.01f);
}

TEST_F(RoofsTest, RebuildsReplaceTheFacesAndSkipWhatIsNoRoof)
{
    Objex* roof = Roof(kHipRoof);
    // Calls through the hook to show that the model reaches the real builder. The recorder
    // therefore sees no Update3DRoof, but it does see the attachments being updated once after the
    // faces.
    gConstructionHooks.Update3DRoof(roof);
    EXPECT_EQ(shell.CountCalls("Update3DRoof"), 0);
    EXPECT_EQ(shell.CountCalls("UpdateAllRoofAttachments"), 1);
    Update3DRoof(roof);
    // The second build must leave 4 + 4 + 4 faces, not 24.
    EXPECT_EQ(Faces(roof).size(), 12u);

    // Three corners can't form a face pair around a ridge, so nothing is built and typeData stays
    // null.
    Objex* three = Roof(kHipRoof, 12.0f, {{0, 0, 0}, {200, 0, 0}, {200, 0, 100}});
    Update3DRoof(three);
    EXPECT_EQ(three->typeData, nullptr);

    Layer* layer = roof->layer;
    layer->visible = 0;
    // The faces are removed by hand first, since otherwise old faces could hide whether the hidden
    // layer was skipped. The pointer has to be cleared with them, because it would still refer to
    // the deleted list.
    DeleteObjectList(static_cast<Objex*>(roof->typeData));
    roof->typeData = nullptr;
    Update3DRoofAllLayers(doc->itsLayers);
    EXPECT_EQ(roof->typeData, nullptr);
    layer->visible = 1;
    Update3DRoofAllLayers(doc->itsLayers);
    EXPECT_EQ(Faces(roof).size(), 12u);
}

// A roof that owes its pieces moves the identifier counters by its style
// alone, as far as the build of its faces moves them: every style and an
// unknown one, both corner orders, a fifth point, too few points, and
// counters at the top of their range.
TEST_F(RoofsTest, CountedPiecesTakeTheIdentifiersTheBuildTakes)
{
    // This ring runs the other way round from Rect(). It is the order for which
    // RoofCornersReversed answers false, whatever its name here suggests.
    const Ring reversed = {{0, -40, 100}, {200, -40, 100}, {200, -40, 0}, {0, -40, 0}};
    // The fifth point must not change the numbers taken: the build uses the first four corners.
    const Ring five = {{0, 0, 0}, {200, 0, 0}, {200, 0, 100}, {0, 0, 100}, {-50, 0, 50}};
    const Ring three = {{0, 0, 0}, {200, 0, 0}, {200, 0, 100}};
    // Besides the six named styles the list holds 0, 9 and -1, which name no style, so the
    // counting has to agree with the build's default case as well.
    const int32_t styles[] = {0,  kHipRoof,          kGableRoof,          kHipGableRoof, kGableConnectorRoof,
                              kHipConnectorRoof, kCrossConnectorRoof, 9, -1};
    // The two high starts make the unsigned counters run past their maximum, where building and
    // counting must still end on the same values.
    const uint32_t starts[] = {100, UINT32_MAX - 20, UINT32_MAX};
    int built = 0;
    for (const Ring& corners : {Rect(), reversed, five, three}) {
        for (const int32_t style : styles) {
            for (const uint32_t start : starts) {
                SCOPED_TRACE(std::to_string(style) + " " + std::to_string(corners.size()) + " " +
                             std::to_string(start));
                Objex* roof = Roof(style, 8.0f, corners);
                // Set only after Roof() has made its object and points, as these take identifiers
                // too. From here on just the build moves the counters.
                settings->nextObjectID = start;
                settings->nextPointID = start;
                Construct3DRoof(roof);
                const uint32_t objects = settings->nextObjectID, points = settings->nextPointID;
                built += roof->typeData ? 1 : 0;
                // Both counters go back to the start so that counting begins exactly where the
                // build began. Objects and points have separate counters, and both are compared.
                settings->nextObjectID = start;
                settings->nextPointID = start;
                CountRoofPieces(roof);
                EXPECT_EQ(settings->nextObjectID, objects);
                EXPECT_EQ(settings->nextPointID, points);
                // Leaves the top of the range before the next roof is created, so its own objects
                // get ordinary identifiers.
                settings->nextObjectID = 1000;
                settings->nextPointID = 1000;
            }
        }
    }
    // Three of the four rings build, with three starts and nine styles each: 81. Without this
    // check the comparisons could pass although no roof had been built at all.
    EXPECT_EQ(built, 3 * 3 * 9);
}

TEST_F(RoofsTest, ARoofReadFromASavedDocumentIsBuiltAndRendered)
{
    // The roof is saved without ever having been built, so any faces found later come from after
    // the reading.
    Roof(kHipRoof);
    const std::string path = ::testing::TempDir() + "roofs_read.dsp";
    ASSERT_EQ(KeyFileWrite(path.c_str(), 1), 1);
    ASSERT_EQ(KeyFileRead(path.c_str()), 1);
    std::filesystem::remove(path);

    // Looked up afresh by its layer, because reading replaces the document and pointers to the old
    // roof no longer count.
    Objex* read = GetLayerFromName("First Floor")->firstObject;
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->type, kRoofObj);
    // The faces are there before RenderAllLayers is called, and the recorder saw no roof update,
    // so the real builder made them.
    EXPECT_EQ(Faces(read).size(), 12u);
    EXPECT_EQ(shell.CountCalls("Update3DRoof"), 0);

    RenderAllLayers();
    // Counts only planes whose base object is the roof that was read.
    int planes = 0;
    for (const PlaneObject* p = gGLPlaneObjects.first; p; p = p->next)
        planes += p->baseObject == read ? 1 : 0;
    EXPECT_GT(planes, 0);
}
