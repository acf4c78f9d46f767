/*
 * Checks how the fireplace commands, the menu items and the object file writer act on the current
 * fireplace record and its pieces. The command tests swap the two panel refreshes and the undo
 * store for recorders that append to global logs, so a test can compare the order of the refreshes
 * and the names of the undo steps. Tests fill the record with one style's defaults, build it where
 * pieces matter, then edit its fields directly to reach a state. The file tests write the current
 * layer to a temporary path, look at the bytes and read the pieces back through the host's reader.
 */
#include "tools/flarion/fireplace_commands.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/library_object_file.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/objects.h"
#include "engine/model/render_flags.h"
#include "engine/render/apply_material.h"
#include "tools/common/object_file_write.h"
#include "tools/flarion/fireplace_editing.h"
#include "tools/flarion/fireplace_window.h"
#include "tools/flarion/replacements.h"

#include "tests/tools/flarion/fireplace_build_fixture.h"

#include <QByteArray>
#include <QString>
#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The recorders are installed as plain function pointers and cannot capture the test object, so
// their logs have to be globals.
std::vector<std::string> gCalls;
std::vector<std::string> gUndoNames;

void RecordTabs() { gCalls.push_back("tabs"); }
void RecordControls() { gCalls.push_back("controls"); }
// The result stands in for that of the real undo store, which is not called while the recorder is
// installed.
int RecordUndo(const char* name)
{
    gUndoNames.emplace_back(name);
    return 1;
}

// The replacements are members, so they are in place before SetUp runs and are held until the test
// object is destroyed. The logs outlive each test and are therefore emptied in SetUp; this happens
// after the base SetUp, so calls made while the document is being prepared are dropped too.
class FireplaceCommandsTest : public FireplaceBuildTest {
protected:
    void SetUp() override
    {
        FireplaceBuildTest::SetUp();
        gCalls.clear();
        gUndoNames.clear();
    }

    ScopedReplacement<void()> tabs_{UpdateBoxTabViewSelection, &RecordTabs};
    ScopedReplacement<void()> controls_{UpdateFireplaceDimensionControls, &RecordControls};
    ScopedReplacement<int(const char*)> undo_{StoreUndo, &RecordUndo};
};

TEST_F(FireplaceCommandsTest, TheProgramFillsTheViewsSlotsSoTheirEmptyDefaultsAreNoLongerReached)
{
    {
        // Re-setting the slot to its host function gives the check below a known start: it passes
        // only if the install call really put the fireplace function there.
        ScopedReplacement<void()> reposition(RepositionToActiveFace, RepositionToActiveFace.Host());
        InstallFlarionReplacements();
        EXPECT_EQ(RepositionToActiveFace.Current(), &FireplaceRepositionToActiveFace);
    }
    // The scoped replacement above covers just the reposition slot. These two are put back by hand
    // so that the installed functions do not reach later tests in the same process.
    ApplyMaterialToPick.Restore();
    ObjectFileWrite.Restore();
}

// Two refreshes are logged per command, tabs before controls, so two commands make four entries.
// The hearth item passes through the same function but leaves face 1 active, and none of these
// commands stores an undo step.
TEST_F(FireplaceCommandsTest, AFaceCommandMakesItsFaceActiveAndEveryCommandRefreshesTabsAndControls)
{
    Defaults(&SetPeninsulaFireplaceDefaults);
    Build();
    WorkOnFaceUsingCommand(fireplace_command::kRightFace);
    EXPECT_EQ(record_.activeFace, 1);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"tabs", "controls"}));
    WorkOnFaceUsingCommand(fireplace_command::kToggleHearth);
    EXPECT_EQ(record_.activeFace, 1);
    EXPECT_EQ(gCalls.size(), 4u);
    WorkOnFaceUsingCommand(fireplace_command::kLeftFace);
    EXPECT_EQ(record_.activeFace, 2);
    EXPECT_TRUE(gUndoNames.empty());

    // With no style the command must stop before it touches anything: the front face is asked for,
    // yet face 2 stays active and neither panel is refreshed.
    record_.style = kNoFireplace;
    gCalls.clear();
    WorkOnFaceUsingCommand(fireplace_command::kFrontFace);
    EXPECT_EQ(record_.activeFace, 2);
    EXPECT_TRUE(gCalls.empty());
}

TEST_F(FireplaceCommandsTest, TheHearthToggledTwiceIsTheSameDesignInTwoStepsAndThePeninsulasLeftFaceSwitchesPotZero)
{
    Defaults(&SetSplitFireplaceDefaults);
    Build();
    // The piece count is taken before the toggles so that a hearth left behind, or one built
    // twice, shows up as a different total.
    const size_t pieces = Pieces().size();
    const uint8_t hearth = record_.hearthInclude[0];
    ToggleHearth();
    EXPECT_NE(record_.hearthInclude[0], hearth);
    ToggleHearth();
    EXPECT_EQ(record_.hearthInclude[0], hearth);
    EXPECT_EQ(Pieces().size(), pieces);
    EXPECT_EQ(gUndoNames, (std::vector<std::string>{"Toggle Hearth", "Toggle Hearth"}));

    Defaults(&SetPeninsulaFireplaceDefaults);
    record_.chimneyInclude = 1;
    // The active face is index 2, but the pot flags are indexed by pot and not by face. The toggle
    // must flip pot 0 and leave pot 1 as it was.
    record_.activeFace = 2;
    Build();
    const uint8_t pot0 = record_.chimneyPotInclude[0];
    const uint8_t pot1 = record_.chimneyPotInclude[1];
    gUndoNames.clear();
    ToggleChimneyPot();
    EXPECT_NE(record_.chimneyPotInclude[0], pot0);
    EXPECT_EQ(record_.chimneyPotInclude[1], pot1);
    ToggleMantle();
    ToggleChimney();
    EXPECT_EQ(gUndoNames, (std::vector<std::string>{"Toggle Chimney Pots", "Toggle Mantel", "Toggle Chimney"}));

    // Without a style only the pot toggle acts, and records its step.
    record_.style = kNoFireplace;
    gUndoNames.clear();
    ToggleHearth();
    ToggleMantle();
    ToggleChimney();
    ToggleChimneyPot();
    EXPECT_EQ(gUndoNames, (std::vector<std::string>{"Toggle Chimney Pots"}));
}

TEST_F(FireplaceCommandsTest, TheCameraInFrontOfTheActiveFaceTakesTheEyeHeightWhateverItWas)
{
    Defaults(&SetPeninsulaFireplaceDefaults);
    Build();
    record_.activeFace = 2;
    settings->walkEyeHeight = 12.0f;
    // Zeroed first, so that the 1 expected below can only come from the reposition call.
    gRefreshRender = 0;
    FireplaceRepositionToActiveFace();
    EXPECT_FLOAT_EQ(settings->walkEyeHeight, kFaceViewEyeHeight);
    EXPECT_EQ(gRefreshRender, 1);
    const float h = settings->viewPoint.floatH;
    // Right and left lie on opposite sides of the peninsula, so changing the active face has to
    // change the horizontal camera position.
    record_.activeFace = 1;
    FireplaceRepositionToActiveFace();
    EXPECT_NE(settings->viewPoint.floatH, h);

    // Without a style the eye height keeps the 12 set here, which shows that the early exit comes
    // before the height is written.
    record_.style = kNoFireplace;
    settings->walkEyeHeight = 12.0f;
    FireplaceRepositionToActiveFace();
    EXPECT_FLOAT_EQ(settings->walkEyeHeight, 12.0f);
}

TEST_F(FireplaceCommandsTest, TheFireplaceItemsFollowTheStyleTheActiveFaceAndWhatIsShown)
{
    namespace c = fireplace_command;
    struct Case {
        int16_t style;
        int32_t tag;
        bool enabled;
    };
    // The back face is offered for the two split styles and the side faces for the peninsula. The
    // remaining rows are the near misses, such as a back face on a peninsula, and items that a
    // single fireplace does offer.
    const Case cases[] = {
        {kSplitFireplace, c::kBackFace, true},       {kSplitSingleFireplace, c::kBackFace, true},
        {kSingleFireplace, c::kBackFace, false},     {kCornerFireplace, c::kBackFace, false},
        {kPeninsulaFireplace, c::kBackFace, false},  {kPeninsulaFireplace, c::kRightFace, true},
        {kPeninsulaFireplace, c::kLeftFace, true},   {kSplitFireplace, c::kRightFace, false},
        {kSingleFireplace, c::kLeftFace, false},     {kSingleFireplace, c::kWorkOnFace, true},
        {kSingleFireplace, c::kToggleHearth, true},
    };
    FireplaceItemState state;
    for (const Case& k : cases) {
        SetFireplaceStyleDefaults(&record_, k.style);
        ASSERT_TRUE(FireplaceMenuItemState(k.tag, &state));
        EXPECT_EQ(state.enabled, k.enabled) << "style " << k.style << ", item " << k.tag;
    }
    record_.style = kNoFireplace;
    // Stepping through the tags relies on the fireplace items having consecutive codes from the
    // first to the last.
    for (int32_t tag = c::kWorkOnFace; tag <= c::kToggleChimneyPot; ++tag) {
        ASSERT_TRUE(FireplaceMenuItemState(tag, &state));
        EXPECT_FALSE(state.enabled) << tag;
    }
    // The last case left a record whose hearth flag is set by the single style's defaults, so
    // "Show Hearth" must follow from the missing style and not from the flag.
    ASSERT_TRUE(FireplaceMenuItemState(c::kToggleHearth, &state));
    EXPECT_EQ(state.title, "Show Hearth");
    EXPECT_FALSE(FireplaceMenuItemState(10000, &state));

    // The peninsula's right face: the pot item reads by the first pot.
    SetPeninsulaFireplaceDefaults(&record_);
    record_.activeFace = 1;
    record_.chimneyInclude = 1;
    // The two pots get opposite flags: 0 and 1 in the first pass, 1 and 0 in the second. A title
    // read from the wrong pot would be wrong both times.
    for (uint8_t shown : {0, 1}) {
        record_.chimneyPotInclude[0] = shown;
        record_.chimneyPotInclude[1] = shown ? 0 : 1;
        ASSERT_TRUE(FireplaceMenuItemState(c::kToggleChimneyPot, &state));
        EXPECT_TRUE(state.enabled);
        EXPECT_EQ(state.title, shown ? "Hide Chimney Pot" : "Show Chimney Pot");
    }
    ASSERT_TRUE(FireplaceMenuItemState(c::kRightFace, &state));
    EXPECT_TRUE(state.checked);
    // Pot 0 is still flagged as shown from the last pass. Without a chimney the item is disabled
    // and its title falls back to "Show".
    record_.chimneyInclude = 0;
    ASSERT_TRUE(FireplaceMenuItemState(c::kToggleChimneyPot, &state));
    EXPECT_FALSE(state.enabled);
    EXPECT_EQ(state.title, "Show Chimney Pot");
}

// ---- the 3D object file ----

int16_t Short(const QByteArray& b, qsizetype at) { return qFromBigEndian<int16_t>(b.constData() + at); }
// Reads a big-endian value at a byte offset. There is no range check, so the caller must keep the
// offset and the value's width inside the array.
int32_t Long(const QByteArray& b, qsizetype at) { return qFromBigEndian<int32_t>(b.constData() + at); }

// The file is removed in TearDown and not at the end of a test, so it also goes away when an
// ASSERT returns early.
class FireplaceObjectFileTest : public FireplaceBuildTest {
protected:
    void TearDown() override
    {
        std::filesystem::remove(path_);
        FireplaceBuildTest::TearDown();
    }
    // The process id keeps test processes that run at the same time from sharing one file.
    std::string path_ = (std::filesystem::temp_directory_path() /
                         ("fireplace_" + std::to_string(getpid()) + ".qob")).string();
};

TEST_F(FireplaceObjectFileTest, ASplitFireplaceIsOneLayerRecordAndEveryPieceAsAClosedPolygon)
{
    Defaults(&SetSplitFireplaceDefaults);
    Build();
    std::vector<int16_t> types;
    for (const PieceView& p : Pieces())
        types.push_back(p.object->type);
    // At least one piece must have another type, or the comparison of types after the write would
    // prove nothing.
    ASSERT_NE(std::count(types.begin(), types.end(), kClosedPolygonObj), static_cast<long>(types.size()))
        << "the split fireplace has horizontal pieces of their own type";
    // An object of another layer plays no part.
    ASSERT_TRUE(CurrentLayerObjectFileWrite(path_.c_str()));
    // The file holds polygons, but the pieces in the document must still have their own types
    // after the write.
    std::vector<int16_t> after;
    for (const PieceView& p : Pieces())
        after.push_back(p.object->type);
    EXPECT_EQ(after, types);

    QFile file(QString::fromStdString(path_));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray b = file.readAll();
    // The leading fields lie back to back: four bytes, two, four, then the two-byte value at
    // offset 10. The closing value occupies the last two bytes.
    EXPECT_EQ(Long(b, 0), 10000);
    EXPECT_EQ(Short(b, 4), 2);
    EXPECT_EQ(Long(b, 6), 0);
    EXPECT_EQ(Short(b, 10), 100);
    EXPECT_EQ(Short(b, b.size() - 2), 400);

    // The host's reader takes every piece back, each a piece of its own.
    const size_t pieces = types.size();
    ASSERT_TRUE(HostObjectFileRead(path_.c_str()));
    const std::vector<PieceView> all = Pieces();
    // The reader adds to the current layer and replaces nothing, so n built pieces become 2n. The
    // loop then starts at n, past the built ones.
    ASSERT_EQ(all.size(), 2 * pieces);
    for (size_t i = pieces; i < all.size(); ++i)
        EXPECT_FALSE(all[i].object->firstChild) << i;
}

TEST_F(FireplaceObjectFileTest, NothingIsWrittenWithoutALayerOrAPlaceAndTheHostsWriterIsUntouched)
{
    Defaults(&SetSingleFireplaceDefaults);
    Build();
    EXPECT_FALSE(CurrentLayerObjectFileWrite("/nonexistent-folder/fireplace.qob"));
    EXPECT_FALSE(CurrentLayerObjectFileWrite(nullptr));
    // The layer is put back before the test ends, because TearDown clears the pieces through this
    // pointer and would skip them if it were null.
    Layer* layer = doc->itsCurLayer;
    doc->itsCurLayer = nullptr;
    EXPECT_FALSE(CurrentLayerObjectFileWrite(path_.c_str()));
    doc->itsCurLayer = layer;
    EXPECT_FALSE(std::filesystem::exists(path_));
    // Calling the fireplace writer directly must not install it in the host's slot.
    EXPECT_EQ(ObjectFileWrite.Current(), &HostObjectFileWrite);
}

}  // namespace
