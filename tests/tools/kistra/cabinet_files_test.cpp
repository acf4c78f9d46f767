// The cabinet tool's files: the layout a saved cabinet starts with, a
// round trip through a file, the older layout without a settings block, the
// spare bytes after the switches, and files it refuses without losing the
// cabinet being edited.

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/cabinet_file.h"
#include "engine/fileformats/cabinet_state.h"
#include "engine/fileformats/stream_fields.h"
#include "engine/model/globals.h"
#include "tests/tools/kistra/cabinet_fixture.h"
#include "tools/kistra/cabinet_files.h"
#include "tools/kistra/cabinet_materials.h"
#include "tools/kistra/cabinet_start_up.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

using Bytes = std::vector<uint8_t>;

// The iterator pair copies raw bytes, whitespace included, up to the end of the stream. A file
// that cannot be opened gives an empty vector, so callers check the size before they slice.
Bytes ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const Bytes& bytes)
{
    // The temporary stream replaces old contents and closes at the end of the statement, so the
    // bytes are on file before the next call opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// Header 10 bytes, then the 158-byte block; the two switches sit at these places.
constexpr std::size_t kBlockEnd = 168;
// Offsets of the byte just after a switch, not of the switch itself: the backsplash switch is byte
// 78 and its spare 79, the drawers switch is byte 112 and its spare 113.
constexpr std::size_t kBacksplashSpare = 10 + 4 + 4 + 60 + 1;
constexpr std::size_t kDrawersSpare = 10 + 4 + 4 + 60 + 2 + 12 + 4 + 16 + 1;

// Gives a test up to three file names, path(0) to path(2), and removes them afterwards. A test
// that needs a fourth name must also raise the loop bound in TearDown.
class CabinetFilesTest : public CabinetTest {
protected:
    void TearDown() override
    {
        // Removing a name that was never written is no error, but a folder that still holds
        // something makes this call throw.
        for (int i = 0; i < 3; ++i)
            std::filesystem::remove(path(i));
        ClearHostCabinet();
        CabinetTest::TearDown();
    }
    // The process id keeps test runs that go on at the same time from writing each other's files.
    std::string path(int n) const
    {
        return "/tmp/kistra_files_" + std::to_string(getpid()) + "_" + std::to_string(n) + ".kvb";
    }
};

TEST_F(CabinetFilesTest, ASavedCabinetStartsWithVersionPlatformAndTheRecordSize)
{
    Build(kBaseUnit);
    // Set on the global and not on the record, so the record can hold 30 only if the save copies
    // it over.
    gCabElevation = 30.0f;
    ASSERT_TRUE(SaveCabinet(path(0).c_str()));
    const Bytes bytes = ReadAll(path(0));
    // Guards the slice below, which would run past the end of a shorter vector.
    ASSERT_GT(bytes.size(), kBlockEnd + 2);
    // The numbers are stored high byte first: 42 * 256 + 248 = 11000 is the version, then a
    // two-byte 2 and a four-byte 164.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 10), (Bytes{0, 0, 42, 248, 0, 2, 0, 0, 0, 164}));
    EXPECT_EQ(state.elevation, 30.0f) << "the elevation is kept in step before it is written";
}

TEST_F(CabinetFilesTest, OpeningASavedCabinetGivesItsSettingsAndMaterialsAndTheSameFileAgain)
{
    Build(kBaseAndWallUnit, 0, [](CabinetState& s) { s.length = 41.5f; s.angle = 30.0f; });
    AssignTextures(kBaseDoorPart, 2207, RGBColor{0x1111, 0x2222, 0x3333});
    const CabinetState saved = state;
    ASSERT_TRUE(SaveCabinet(path(0).c_str()));

    // The record and the door material are both overwritten, so the values checked after opening
    // can only have come from the file.
    state = CabinetState{};
    AssignTextures(kBaseDoorPart, 2200, kCabinetWhite);
    ASSERT_TRUE(OpenCabinet(path(0).c_str()));
    EXPECT_EQ(TopLevelObjects(), 0) << "the stored pieces only give their materials";
    EXPECT_EQ(state.length, 41.5f);
    EXPECT_EQ(state.angle, 30.0f);
    EXPECT_EQ(state.kind, saved.kind);
    EXPECT_EQ(gDoorTexture, 2207);
    EXPECT_EQ(gDoorColor.green, 0x2222);

    // Opening leaves the document without pieces, so they are built and sized from the loaded
    // record before the second save.
    CreateCabinet();
    ResizeCabinet();
    ASSERT_TRUE(SaveCabinet(path(1).c_str()));
    const Bytes first = ReadAll(path(0));
    const Bytes second = ReadAll(path(1));
    // The pieces are made anew and so carry new identifiers; everything else agrees.
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(Bytes(first.begin(), first.begin() + kBlockEnd), Bytes(second.begin(), second.begin() + kBlockEnd));
}

TEST_F(CabinetFilesTest, SpareBytesAreSkippedWhateverTheyHold)
{
    Build(kBaseUnit, 0, [](CabinetState& s) { s.backsplashOn = 1; s.drawersOn = 1; });
    const CabinetState saved = state;
    ASSERT_TRUE(SaveCabinet(path(0).c_str()));
    Bytes bytes = ReadAll(path(0));
    // A reader that took switch and spare as one number would no longer get 1 here.
    bytes[kBacksplashSpare] = 0xAB;
    bytes[kDrawersSpare] = 0xCD;
    WriteAll(path(1), bytes);
    state = CabinetState{};
    ASSERT_TRUE(OpenCabinet(path(1).c_str()));
    EXPECT_EQ(state.backsplashOn, 1);
    EXPECT_EQ(state.drawersOn, 1);
    EXPECT_EQ(state.doorCount, saved.doorCount);
    EXPECT_EQ(state.doorHeight, saved.doorHeight);
    EXPECT_EQ(state.trimStyle, saved.trimStyle);
}

TEST_F(CabinetFilesTest, AFileOfTheOlderLayoutHasNoSettingsBlock)
{
    // Version 10450: the cabinet record follows the header at once.
    CabinetState stored{};
    stored.kind = kWallUnit;
    stored.length = 33.0f;
    {
        // The inner braces end the older version before the file is opened again.
        ScopedGlobal<int32_t> version(sWriteVersion, 10450);
        BeginStreamWrite();
        // The header is written by hand: version and the short 2, without the four-byte size that
        // the newer layout puts next.
        WriteLong(10450);
        WriteShort(2);
        DoWriteCabinetState(&stored);
        DoWriteCabinetObjects(nullptr);
        ASSERT_TRUE(WriteStreamToFile(path(0).c_str()));
    }
    const float scale = settings->drawingScale;
    ASSERT_TRUE(OpenCabinet(path(0).c_str()));
    EXPECT_EQ(state.kind, kWallUnit);
    EXPECT_EQ(state.length, 33.0f);
    EXPECT_EQ(doc->itsDocState->drawingScale, scale) << "the document keeps its settings";
}

TEST_F(CabinetFilesTest, AFileItCannotTakeLeavesTheCabinetItsPiecesAndTheSettings)
{
    Build(kBaseUnit);
    ASSERT_TRUE(SaveCabinet(path(0).c_str()));
    const Bytes good = ReadAll(path(0));
    // Three ways to fail: a version of 0x3039 = 12345, a good start with the last 40 bytes cut
    // off, and a path that does not exist.
    Bytes newer = good;
    newer[2] = 0x30;  // 12345
    newer[3] = 0x39;
    WriteAll(path(1), newer);
    WriteAll(path(2), Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() - 40)));

    // Built after the files were made and different from them in kind, so a load that stopped
    // halfway would show in the record.
    Build(kIslandUnit, 0, [](CabinetState& s) { s.length = 60.0f; });
    const int pieces = TopLevelObjects();
    for (const std::string& refused : {path(1), path(2), std::string("/nonexistent/cabinet.kvb")}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(OpenCabinet(refused.c_str()));
        EXPECT_EQ(state.kind, kIslandUnit);
        EXPECT_EQ(state.length, 60.0f);
        EXPECT_EQ(TopLevelObjects(), pieces);
        // Compares pointers: the document must still hold the very same settings object.
        EXPECT_EQ(doc->itsDocState, settings);
    }
}

TEST_F(CabinetFilesTest, ASaveThatCannotBeMadeLeavesWhatIsThere)
{
    Build(kBaseUnit);
    // A folder that holds a file stands where the cabinet would go.
    const std::filesystem::path inTheWay = path(2);
    std::filesystem::create_directory(inTheWay);
    std::ofstream(inTheWay / "keep") << "kept";
    // The checks here do not stop the test when they fail, so the folder is still removed below
    // and TearDown does not meet it.
    EXPECT_FALSE(SaveCabinet(inTheWay.c_str()));
    EXPECT_TRUE(std::filesystem::exists(inTheWay / "keep"));
    std::filesystem::remove_all(inTheWay);
    EXPECT_FALSE(SaveCabinet((path(0) + ".missing/cabinet.kvb").c_str()));
}

}  // namespace
