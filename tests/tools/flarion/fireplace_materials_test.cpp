/*
 * Checks how a material dropped on a picked surface reaches a fireplace, and how materials painted
 * on a finished group find their way back into a stored record. The drop tests build a fireplace,
 * send a hand-made pick through the replaceable ApplyMaterialToPick and compare both the record
 * and the points of the pieces. The extraction tests assemble a small object group by hand, run
 * ExtractTexturesFromHub and look at the stored state with the same id. Pieces are matched to
 * record entries by two tags kept in textureID4 (element) and textureID5 (component). The
 * replacement slot and gFirePlugState outlive a single test, so the fixture undoes both.
 */
#include "tools/flarion/fireplace_materials.h"

#include "engine/fileformats/library_object_file.h"
#include "engine/model/deleting.h"
#include "engine/model/objects.h"
#include "engine/model/plane_objects.h"
#include "engine/render/apply_material.h"
#include "engine/render/pick_3d.h"
#include "tools/flarion/fireplace_hub.h"
#include "tools/flarion/replacements.h"

#include "tests/tools/flarion/fireplace_build_fixture.h"

#include <cstring>
#include <optional>
#include <string>

// EXPECT_EQ needs this comparison. It stands at global scope, not in the unnamed namespace below,
// so that lookup from inside the gtest templates can find it.
static bool operator==(ShortPoint a, ShortPoint b) { return a.x == b.x && a.y == b.y; }

namespace {

constexpr RGBColor kWhite{65535, 65535, 65535};


// The children of a group, linked in order.
void Link(Objex* group, Objex* child)
{
    // slot points at the pointer to be filled: firstChild for an empty group, otherwise the last
    // child's next. That way the empty group needs no branch of its own. The child's own next is
    // not written, so it must arrive as null.
    Objex** slot = &group->firstChild;
    Objex* last = nullptr;
    while (*slot) {
        last = *slot;
        slot = &(*slot)->next;
    }
    *slot = child;
    // For the first child last is still null, which marks the head of the list.
    child->prev = last;
}

// Routes ApplyMaterialToPick to the fireplace version for the length of one test and offers
// helpers to drop a material and to check the painted points.
class FireplaceMaterialsTest : public FireplaceBuildTest {
protected:
    void SetUp() override
    {
        FireplaceBuildTest::SetUp();
        // Installed after the base set-up and taken out before the base tear-down, so the
        // replacement is in force only while the fixture is whole.
        slot_.emplace(ApplyMaterialToPick, &FlarionApplyMaterialToPick);
    }
    void TearDown() override
    {
        slot_.reset();
        // The plug state is global. Records stored by one test would otherwise be found by the
        // next.
        ClearFirePlugState();
        FireplaceBuildTest::TearDown();
    }

    // What the pick hands over for a surface of the piece.
    int Drop(Objex* piece, const MaterialApply& apply, int16_t planeKind = 6)
    {
        // Starts from an empty plane on each call so that nothing is left from an earlier drop. It
        // is a member because the pick result carries its address.
        plane_ = PlaneObject{};
        plane_.planeKind = planeKind;
        plane_.baseObject = piece;
        return ApplyMaterialToPick(PickResult{PickOutcome::PlaneObject, &plane_}, apply);
    }
    static MaterialApply Texture(int32_t id)
    {
        MaterialApply a;
        a.textureID = id;
        return a;
    }
    static void ExpectPiecePainted(const PieceView& piece, int32_t texture, RGBColor color, const std::string& where)
    {
        // A drop has to reach both sides of each point, not just the side that was picked. The
        // scale is expected to be 100 by 100 after a colour as well as after a texture.
        for (Poinz* p = piece.object->firstPoint; p; p = p->next) {
            EXPECT_EQ(p->leftTextureID, texture) << where;
            EXPECT_EQ(p->rightTextureID, texture) << where;
            EXPECT_EQ(p->leftColor, color) << where;
            EXPECT_EQ(p->rightColor, color) << where;
            EXPECT_EQ(p->leftTextureScale, (ShortPoint{100, 100})) << where;
        }
    }

    // Optional, so that a test can take the replacement out before TearDown does.
    std::optional<ScopedReplacement<int(const PickResult&, const MaterialApply&)>> slot_;
    PlaneObject plane_{};
};

TEST_F(FireplaceMaterialsTest, TheProgramInstallsTheComponentApplyAndTheCurrentLayerExport)
{
    // The fixture's own replacement has to go first. Otherwise the check below would pass even if
    // InstallFlarionReplacements did nothing to this slot.
    slot_.reset();
    InstallFlarionReplacements();
    EXPECT_EQ(ApplyMaterialToPick.Current(), &FlarionApplyMaterialToPick);
    EXPECT_TRUE(ObjectFileWrite.IsReplaced());
    // The install is not scoped, so both slots are put back by hand. Left in place, they would
    // change the behaviour seen by later tests.
    ApplyMaterialToPick.Restore();
    ObjectFileWrite.Restore();
    EXPECT_EQ(ApplyMaterialToPick.Current(), &HostApplyMaterialToPick);
}

TEST_F(FireplaceMaterialsTest, AMaterialOnFaceOnesHearthPaintsThatHearthOnlyAndKeepsItInTheRecord)
{
    Defaults(&SetSplitFireplaceDefaults);
    record_.hearthInclude[0] = record_.hearthInclude[1] = 1;
    Build();
    const std::vector<PieceView> back = Tagged(1, kHearthComponent);
    const std::vector<PieceView> front = Tagged(0, kHearthComponent);
    // With more than one piece in the back hearth, a drop on the last one shows that its siblings
    // are painted too.
    ASSERT_GT(back.size(), 1u);
    ASSERT_FALSE(front.empty());
    // The front hearth's texture before the drop, to prove further down that element 0 was left
    // alone.
    const int32_t frontBefore = front.front().object->firstPoint->leftTextureID;

    EXPECT_EQ(Drop(back.back().object, Texture(327)), 1);

    EXPECT_EQ(record_.hearthTextureID[1], 327);
    EXPECT_EQ(record_.hearthColor[1], kWhite);
    EXPECT_NE(record_.hearthTextureID[0], 327);
    for (const PieceView& p : Tagged(1, kHearthComponent))
        ExpectPiecePainted(p, 327, kWhite, "back hearth");
    for (const PieceView& p : Tagged(0, kHearthComponent))
        EXPECT_EQ(p.object->firstPoint->leftTextureID, frontBefore);
}

TEST_F(FireplaceMaterialsTest, AColourIsWidenedClearsTheTextureAndAMaterialAfterItClearsTheColour)
{
    Defaults(&SetPeninsulaFireplaceDefaults);
    record_.chimneyInclude = 1;
    Build();
    const std::vector<PieceView> chimney = Tagged(0, kChimneyComponent);
    ASSERT_FALSE(chimney.empty());

    // The colour keeps red in its lowest byte, and each byte is repeated to fill 16 bits: 0x004080
    // gives red 0x80, green 0x40, blue 0x00, hence 0x8080, 0x4040, 0x0000.
    EXPECT_EQ(Drop(chimney.front().object, ColorMaterial(0x004080, false, 0)), 1);
    EXPECT_EQ(record_.chimneyColor, (RGBColor{0x8080, 0x4040, 0x0000}));
    EXPECT_EQ(record_.chimneyTextureID, 0);
    for (const PieceView& p : Tagged(0, kChimneyComponent))
        ExpectPiecePainted(p, 0, RGBColor{0x8080, 0x4040, 0x0000}, "coloured chimney");

    // The reverse order: a texture sets the colour back to white, so the earlier tint does not
    // survive under it.
    EXPECT_EQ(Drop(chimney.front().object, Texture(12)), 1);
    EXPECT_EQ(record_.chimneyColor, kWhite);
    EXPECT_EQ(record_.chimneyTextureID, 12);
    EXPECT_EQ(record_.chimneyTextureScale, (ShortPoint{100, 100}));
}

TEST_F(FireplaceMaterialsTest, TagsOutsideTheEntriesChangeNoStateButTheirLikePiecesArePainted)
{
    Defaults(&SetSingleFireplaceDefaults);
    Build();
    struct Case {
        int32_t element;
        int32_t component;
    };
    // 3 faces, 2 fireboxes, 3 hearths, 3 mantels, 1 chimney, 2 pots.
    const Case cases[] = {{3, kFaceComponent}, {2, kFireboxComponent}, {3, kHearthComponent},
                          {3, kMantelComponent}, {1, kChimneyComponent}, {2, kChimneyPotComponent},
                          {0, 6},           {0x10000, kFaceComponent}};
    for (const Case& c : cases) {
        // One real piece is retagged for each case. Its own tags are put back at the end of the
        // loop so that the next case starts from an intact fireplace.
        Objex* piece = Pieces().front().object;
        const int32_t element = piece->textureID4;
        const int32_t component = piece->textureID5;
        piece->textureID4 = c.element;
        piece->textureID5 = c.component;
        const FireplaceState before = record_;
        Drop(piece, Texture(999));
        Drop(piece, ColorMaterial(0x0000FF, false, 0));
        const std::string where = std::to_string(c.element) + "/" + std::to_string(c.component);
        EXPECT_EQ(std::memcmp(&before, &record_, sizeof record_), 0) << where;
        // Red from the second drop proves that the piece was painted although the record did not
        // move.
        EXPECT_EQ(piece->firstPoint->leftColor, (RGBColor{0xFFFF, 0, 0})) << where;
        piece->textureID4 = element;
        piece->textureID5 = component;
    }
}

TEST_F(FireplaceMaterialsTest, PicksOfOtherPlaneKindsAndOfTheSkyAreTheHosts)
{
    Defaults(&SetSingleFireplaceDefaults);
    Build();
    Objex* face = Tagged(0, kFaceComponent).front().object;
    const FireplaceState before = record_;
    // The same face with plane kind 3 in place of 6: the record must not take the texture.
    Drop(face, Texture(327), 3);
    EXPECT_EQ(std::memcmp(&before, &record_, sizeof record_), 0);
    // An empty pick is the sky. The texture goes to the background setting and the call returns 0,
    // unlike the 1 of a fireplace drop.
    EXPECT_EQ(ApplyMaterialToPick(PickResult{PickOutcome::Empty, nullptr}, Texture(44)), 0);
    EXPECT_EQ(settings->backgroundTextureID, 44);
}

// A fireplace group as the host hands it back: one member per component and
// element, each with a point carrying different left and right sides.
class ExtractTexturesTest : public FireplaceMaterialsTest {
protected:
    // Left and right take different textures so that a test can tell which side was read. With
    // points false the member has no point to read from at all.
    Objex* Member(Objex* group, int32_t element, int32_t component, int32_t left, int32_t right, bool points = true)
    {
        Objex* o = CreateObject(kClosedPolygonObj, 1, 1, kWhite, kWhite, 1.0f, 0, 0, FloatRect{}, nullptr, nullptr,
                                group, doc->itsCurLayer, nullptr);
        Link(group, o);
        o->textureID4 = element;
        o->textureID5 = component;
        if (points) {
            Poinz* p = CreatePointAt(0, 0, 0, o);
            AppendPointToObject(p, o);
            p->leftTextureID = left;
            p->rightTextureID = right;
            p->leftColor = kWhite;
            p->rightColor = kWhite;
            // Half of the usual 100, so a scale copied from the member can be told from a default
            // one.
            p->leftTextureScale = p->rightTextureScale = ShortPoint{50, 50};
        }
        return o;
    }
    Objex* Group()
    {
        Objex* g = CreateObject(kGroupObj, 1, 1, kWhite, kWhite, 1.0f, 0, 0, FloatRect{}, nullptr, nullptr, nullptr,
                                doc->itsCurLayer, nullptr);
        // The group's objectID equals the stored fireplaceID, which ties the two together.
        g->objectID = 4711;
        FireplaceState stored{};
        SetSingleFireplaceDefaults(&stored);
        stored.fireplaceID = 4711;
        stored.mantleInclude[0] = 1;
        stored.mantleTextureID[0] = 5;
        stored.mantleInclude[1] = 0;
        stored.mantleTextureID[1] = 6;
        // A blank record comes first, so the match sits at index 1 and a write to the wrong entry
        // would show.
        gFirePlugState.storedStates = {FireplaceState{}, stored};
        return g;
    }
    // Refers into the list that Group fills, so Group must have run first.
    FireplaceState& Stored() { return gFirePlugState.storedStates[1]; }
};

TEST_F(ExtractTexturesTest, AMantelPaintedInTheHostComesFromTheRightSideAndAnExcludedMantelKeepsItsOwn)
{
    Objex* group = Group();
    Member(group, 0, kFaceComponent, 21, 22);
    Member(group, 0, kMantelComponent, 31, 32);
    Member(group, 0, kMantelComponent, 41, 42);  // a later member of the same entry wins
    Member(group, 1, kMantelComponent, 51, 52);
    Member(group, 7, kMantelComponent, 61, 62);  // outside the entries
    ExtractTexturesFromHub(group);
    EXPECT_EQ(Stored().faceTextureID[0], 21);
    EXPECT_EQ(Stored().faceTextureScale[0], (ShortPoint{50, 50}));
    EXPECT_EQ(Stored().mantleTextureID[0], 42);
    EXPECT_EQ(Stored().mantleTextureID[1], 6);
    // The body faces no member supplied are taken from the empty scratch.
    EXPECT_EQ(Stored().faceTextureID[1], 0);
    EXPECT_EQ(gFirePlugState.storedStates[0].faceTextureID[0], 0);
    DeleteObj(group);
}

TEST_F(ExtractTexturesTest, AMemberWithoutPointsEndsTheExtractionWithTheRecordAsItWas)
{
    Objex* group = Group();
    Member(group, 0, kFaceComponent, 21, 22);
    // The face before it is valid and carries texture 21. An extraction that wrote as it went
    // would already have changed the record by the time it met this member.
    Member(group, 0, kMantelComponent, 0, 0, false);
    const FireplaceState before = Stored();
    ExtractTexturesFromHub(group);
    EXPECT_EQ(std::memcmp(&before, &Stored(), sizeof before), 0);
    DeleteObj(group);
}

}  // namespace
