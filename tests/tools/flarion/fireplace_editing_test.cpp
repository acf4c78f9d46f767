/*
 * Checks the switches that add or remove one part of a built fireplace, along with the redraw and
 * the camera placement. The central test is equivalence: after a switch, the pieces on the layer
 * must match those of a complete rebuild from the changed record. To compare them, pieces are
 * reduced to sortable keys of element, component and points, since a switch may leave them in
 * another order. The switches need a built model, so most tests fill the record and build before
 * they call one.
 */
#include "tools/flarion/fireplace_editing.h"

#include "tests/tools/flarion/fireplace_build_fixture.h"

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <utility>

namespace {

using Tag = std::pair<int, int>;  // element, component code

// The pieces in an order that does not depend on when they were built.
struct PieceKey {
    // The tag comes first in the key and the points last, so pieces that share a tag, such as the
    // several parts of one hearth, are still told apart by their outline.
    int element;
    int component;
    std::vector<std::tuple<float, float, float>> points;
    // Compares the floats exactly. A switch must therefore arrive at the same coordinates as a
    // rebuild, not merely at close ones.
    bool operator<(const PieceKey& o) const
    {
        return std::tie(element, component, points) < std::tie(o.element, o.component, o.points);
    }
    bool operator==(const PieceKey& o) const = default;
};

class FireplaceEditingTest : public FireplaceBuildTest {
protected:
    // Sorting removes the order of the pieces but keeps the order of points inside each piece, so
    // an outline that starts at another corner counts as a difference.
    static std::vector<PieceKey> Model()
    {
        std::vector<PieceKey> keys;
        for (const PieceView& p : Pieces()) {
            PieceKey key{p.element(), p.component(), {}};
            for (const FramePoint& f : p.points)
                key.points.emplace_back(f.x, f.h, f.z);
            keys.push_back(key);
        }
        std::sort(keys.begin(), keys.end());
        return keys;
    }

    // A set hides repeats: four hearth pieces give one tag. Tests that care about duplicates count
    // the result of Tagged instead.
    static std::set<Tag> Tags()
    {
        std::set<Tag> tags;
        for (const PieceView& p : Pieces())
            tags.insert({p.element(), p.component()});
        return tags;
    }

    // A switch leaves the model a whole rebuild of the changed record gives.
    void ExpectSameAsRebuild()
    {
        // The snapshot must come before the redraw, which replaces the pieces. Afterwards the
        // layer holds the rebuilt model, and the next step of the test starts from that.
        const std::vector<PieceKey> switched = Model();
        RedrawFireplace();
        EXPECT_EQ(switched, Model());
    }
};

TEST_F(FireplaceEditingTest, HearthOffRemovesOnlyThatFacesHearth)
{
    Defaults(SetSplitFireplaceDefaults);
    Build();
    // Counted from here, so that refreshes caused by the build do not matter and the switch must
    // add exactly one.
    const int refreshes = shell.CountCalls("Refresh");
    AddHearthToFace(1, false);
    EXPECT_EQ(shell.CountCalls("Refresh"), refreshes + 1);
    EXPECT_EQ(record_.hearthInclude[1], 0);
    // Ten tags remain. The chimney appears under element 0 alone, as it belongs to the whole
    // design, while each face keeps its own pot.
    EXPECT_EQ(Tags(), (std::set<Tag>{{0, kFaceComponent}, {0, kFireboxComponent}, {0, kHearthComponent},
                                     {0, kMantelComponent}, {0, kChimneyComponent}, {0, kChimneyPotComponent},
                                     {1, kFaceComponent}, {1, kFireboxComponent}, {1, kMantelComponent},
                                     {1, kChimneyPotComponent}}));
    ExpectSameAsRebuild();

    AddHearthToFace(1, true);
    AddHearthToFace(1, true);  // twice on stacks no second hearth
    EXPECT_EQ(record_.hearthInclude[1], 1);
    // One hearth consists of four pieces, so a second one stacked on it would give eight.
    EXPECT_EQ(Tagged(1, kHearthComponent).size(), 4u);
    ExpectSameAsRebuild();
}

TEST_F(FireplaceEditingTest, MantelsAndSideHearthsOfEachStyle)
{
    // The faces are chosen to cover the front of several styles, the back of a split and a side of
    // the peninsula.
    const struct {
        void (*defaults)(FireplaceState*);
        int face;
    } cases[] = {{SetSingleFireplaceDefaults, 0},    {SetCornerFireplaceDefaults, 0},
                 {SetSplitFireplaceDefaults, 1},     {SetSplitSingleFireplaceDefaults, 0},
                 {SetPeninsulaFireplaceDefaults, 0}, {SetPeninsulaFireplaceDefaults, 2}};
    for (const auto& c : cases) {
        record_ = FireplaceState{};
        Defaults(c.defaults);
        SCOPED_TRACE("style " + std::to_string(record_.style) + ", face " + std::to_string(c.face));
        Build();
        // Both parts are off at the same time before the first comparison, so the switches are
        // also checked in combination.
        AddMantleToFace(c.face, false);
        AddHearthToFace(c.face, false);
        EXPECT_TRUE(Tagged(c.face, kMantelComponent).empty());
        EXPECT_TRUE(Tagged(c.face, kHearthComponent).empty());
        ExpectSameAsRebuild();
        AddMantleToFace(c.face, true);
        AddHearthToFace(c.face, true);
        EXPECT_FALSE(Tagged(c.face, kMantelComponent).empty());
        EXPECT_FALSE(Tagged(c.face, kHearthComponent).empty());
        ExpectSameAsRebuild();
    }
}

TEST_F(FireplaceEditingTest, ChimneyOffRemovesChimneyAndPotsButKeepsPotFlags)
{
    Defaults(SetSplitFireplaceDefaults);
    Build();
    AddChimneyToDesign(false);
    EXPECT_EQ(record_.chimneyInclude, 0);
    // The pot flags survive while the pots themselves are gone. That is how the chimney, once
    // switched on again, knows which pots to bring back.
    EXPECT_EQ(record_.chimneyPotInclude[0], 1);
    EXPECT_EQ(record_.chimneyPotInclude[1], 1);
    std::set<int> codes;
    for (const Tag& t : Tags())
        codes.insert(t.second);
    EXPECT_EQ(codes, (std::set<int>{kFaceComponent, kFireboxComponent, kHearthComponent, kMantelComponent}));
    ExpectSameAsRebuild();

    // A pot switched on stands on no missing chimney.
    AddPotToChimney(0, false);
    // The pot goes off first so that its flag really has to change from 0 to 1. The flag is
    // stored, but no piece appears until there is a chimney.
    AddPotToChimney(0, true);
    EXPECT_EQ(record_.chimneyPotInclude[0], 1);
    EXPECT_TRUE(Tagged(0, kChimneyPotComponent).empty());

    AddChimneyToDesign(true);
    // Five chimney pieces return under element 0, and one pot under each of the two elements.
    EXPECT_EQ(Tagged(0, kChimneyComponent).size(), 5u);
    EXPECT_EQ(Tagged(0, kChimneyPotComponent).size(), 1u);
    EXPECT_EQ(Tagged(1, kChimneyPotComponent).size(), 1u);
    ExpectSameAsRebuild();
}

TEST_F(FireplaceEditingTest, ClearingOnePotOfASplitCentresTheOther)
{
    FireplaceState& s = Defaults(SetSplitFireplaceDefaults);
    // Differs from the default of 6, so the extent measured below can only be that of pot 1.
    s.chimneyPotDepth[1] = 4;
    Build();
    AddPotToChimney(0, false);
    EXPECT_EQ(s.chimneyPotInclude[0], 0);
    EXPECT_TRUE(Tagged(0, kChimneyPotComponent).empty());
    const std::vector<PieceView> pot = Tagged(1, kChimneyPotComponent);
    ASSERT_EQ(pot.size(), 1u);
    // Both depths default to 24, so the centre is at 0 and the pot must reach from -4 to 4. The
    // stored depth of 4 is thus the distance to each side of the centre, and the pot measures 8
    // across.
    const float zc = s.faceDepth[0] - s.faceDepth[1];
    float zMin = 1e9f, zMax = -1e9f;
    for (const FramePoint& p : pot[0].points) {
        zMin = std::min(zMin, p.z);
        zMax = std::max(zMax, p.z);
    }
    EXPECT_FLOAT_EQ(zMin, zc - 4);
    EXPECT_FLOAT_EQ(zMax, zc + 4);
    ExpectSameAsRebuild();

    // In the one-pot styles the primary pot is the only one.
    record_ = FireplaceState{};
    Defaults(SetSingleFireplaceDefaults);
    Build();
    AddPotToChimney(0, false);
    EXPECT_TRUE(Tagged(0, kChimneyPotComponent).empty());
    // Index 1 has no pot in a single fireplace. Switching it on must neither create one nor bring
    // back the primary pot, and switching it off further down must not remove the primary pot.
    AddPotToChimney(1, true);
    EXPECT_TRUE(Tagged(0, kChimneyPotComponent).empty());
    EXPECT_TRUE(Tagged(1, kChimneyPotComponent).empty());
    AddPotToChimney(0, true);
    EXPECT_EQ(Tagged(0, kChimneyPotComponent).size(), 1u);
    AddPotToChimney(1, false);  // the primary pot stays
    EXPECT_EQ(Tagged(0, kChimneyPotComponent).size(), 1u);
    ExpectSameAsRebuild();
}

TEST_F(FireplaceEditingTest, SwitchesDoNothingBeforeTheModelIsBuilt)
{
    Defaults(SetSingleFireplaceDefaults);
    // A copy of the whole record is kept because the switches must leave even the include flags
    // alone when no pieces exist. Neither a piece nor a refresh may result.
    const FireplaceState before = record_;
    AddHearthToFace(0, false);
    AddMantleToFace(0, false);
    AddChimneyToDesign(false);
    AddPotToChimney(0, false);
    EXPECT_EQ(memcmp(&before, &record_, sizeof record_), 0);
    EXPECT_TRUE(Pieces().empty());
    EXPECT_EQ(shell.CountCalls("Refresh"), 0);
}

TEST_F(FireplaceEditingTest, RedrawKeepsTheViewAndStyleZeroBuildsNothing)
{
    Defaults(SetPeninsulaFireplaceDefaults);
    Build();
    const std::vector<PieceKey> built = Model();
    // The face, position and angle are given values that a fresh view would not be expected to
    // have, so a redraw that resets the view would show.
    record_.activeFace = 2;
    settings->viewPoint = FloatPoint{7, 8};
    settings->viewAngle = 33;
    RedrawFireplace();
    EXPECT_EQ(Model(), built);
    EXPECT_EQ(record_.activeFace, 2);
    EXPECT_EQ(settings->viewPoint.floatH, 7);
    EXPECT_EQ(settings->viewPoint.floatV, 8);
    EXPECT_EQ(settings->viewAngle, 33);

    // A redraw without a style still clears the old pieces and refreshes once, so the view does
    // not keep showing a removed model.
    record_.style = kNoFireplace;
    const int refreshes = shell.CountCalls("Refresh");
    RedrawFireplace();
    EXPECT_TRUE(Pieces().empty());
    EXPECT_EQ(shell.CountCalls("Refresh"), refreshes + 1);
}

TEST_F(FireplaceEditingTest, CameraStandsInFrontOfEachFace)
{
    // The four headings are a quarter turn apart. The peninsula's side cameras share z = -40 and
    // stand 316 to either side of x = 30, at 346 and -286.
    const struct {
        void (*defaults)(FireplaceState*);
        int face;
        float x, z, angle;
    } cases[] = {
        {SetSingleFireplaceDefaults, 0, 60, 286, 0},      // hearth 18 deep, mantel 6
        {SetSplitFireplaceDefaults, 1, 60, -334, 180},    // behind the Back face, 24 deep
        {SetPeninsulaFireplaceDefaults, 1, 346, -40, 90}, // Right
        {SetPeninsulaFireplaceDefaults, 2, -286, -40, 270},
    };
    for (const auto& c : cases) {
        record_ = FireplaceState{};
        Defaults(c.defaults);
        SCOPED_TRACE("style " + std::to_string(record_.style) + ", face " + std::to_string(c.face));
        // Nothing is built in this test: the camera position follows from the record's dimensions
        // alone.
        CenterAlongHAxis(c.face);
        CenterAlongVAxis(c.face);
        RepositionViewAngle(c.face);
        EXPECT_FLOAT_EQ(settings->viewPoint.floatH, c.x);
        EXPECT_FLOAT_EQ(settings->viewPoint.floatV, c.z);
        EXPECT_FLOAT_EQ(settings->viewAngle, c.angle);
    }

    // A face the style does not have leaves x and the heading alone.
    settings->viewPoint.floatH = 11;
    settings->viewAngle = 45;
    CenterAlongHAxis(3);
    RepositionViewAngle(3);
    EXPECT_EQ(settings->viewPoint.floatH, 11);
    EXPECT_EQ(settings->viewAngle, 45);
}

TEST_F(FireplaceEditingTest, AngledCornerHearthSpansTheFace)
{
    FireplaceState& s = Defaults(SetCornerFireplaceDefaults);
    Build();
    ResizeCornerHearthToAngle();
    // With the imperial corner depth of 30, the width across the angle is 2 * 30 = 60.
    EXPECT_EQ(s.hearthWidth[0], 2 * s.faceDepth[0]);
}

}  // namespace
