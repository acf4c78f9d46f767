/*
 * Checks how the tools load an object file into the current document, using files made by the
 * engine's own writer and then altered as bytes. Written selects two rectangles in a scratch
 * document, saves them, overwrites the version, and may insert a settings block or cut the end
 * off. A test then makes a fresh document, clears the recorded alerts, reads the file and checks
 * the layer's objects and the alerts. The order matters: Written makes its own document current,
 * so the target has to be created after it.
 */
#include "tools/common/object_file_read.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/library_object_file.h"
#include "engine/fileformats/object_doc_state.h"
#include "engine/model/ini_files.h"
#include "engine/model/builders.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "tests/engine/model/temp_content.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

#include <string>

#include <unistd.h>

namespace {

const char kRefused[] = "Unable to load the object file.";
const char kRefusedWhy[] = "Please ensure the file is not damaged and was created by Velmor! 3D Forgewell.";

// Counts the objects linked directly on the layer; children of a group are not followed.
int CountObjects(const Layer* layer)
{
    int n = 0;
    for (const Objex* o = layer->firstObject; o; o = o->next)
        ++n;
    return n;
}

class ToolObjectFileReadTest : public EngineTest {
protected:
    // A file of two pieces written by the engine's writer, then given the version.
    std::string Written(int32_t version, size_t cutTo = std::string::npos, bool withBlock = false)
    {
        DocumentModel* source = NewDocument();
        for (int i = 0; i < 2; ++i)
            SelectObj(BuildRect(10.0f * i, 0, 10.0f * i + 5, 5, source->itsCurLayer, true), kSelect, 0);
        // The process ID keeps test processes running side by side apart. Within one process the
        // path is the same on each call, so every call replaces the file before it.
        const std::string path = (files.root() / ("piece-" + std::to_string(::getpid()) + ".qtm")).string();
        EXPECT_TRUE(ObjectFileWrite(path.c_str()));
        std::string bytes = TempContent::Read(path);
        // The version is the first four bytes, high byte first: 10001 is 0x2711 and is written as
        // 00 00 27 11.
        for (int i = 0; i < 4; ++i)
            bytes[i] = static_cast<char>((version >> (24 - 8 * i)) & 0xFF);
        if (withBlock)
            bytes = bytes.substr(0, 6) + std::string("\0\0\x02\xC0", 4) + Block() + bytes.substr(10);
        files.Write(path, bytes.substr(0, cutTo));
        return path;
    }

    // A settings block of some set fields, as the cabinet tool's export writes it.
    static std::string Block()
    {
        OBJDocState s;
        s.zoom = 1.5f;
        s.drawingScale = 36.0f;
        s.old388[71] = 12345;
        // The stream writer collects into a global buffer, so the bytes are copied out and the
        // buffer is emptied before anything else uses it.
        BeginStreamWrite();
        ApplePortWritePaddedOBJDocState(&s);
        std::string out(gOutDataBuffer.begin(), gOutDataBuffer.end());
        gOutDataBuffer.clear();
        return out;
    }

    TempContent files;
};

TEST_F(ToolObjectFileReadTest, ReadsTwoVersionsAndRefusesOthersWithTheSheet)
{
    struct {
        int32_t version;
        bool read;
    } cases[] = {{10000, true}, {10001, true}, {10002, false}, {9999, false}, {11000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        const std::string path = Written(c.version);
        DocumentModel* target = NewDocument();
        shell.Clear();
        EXPECT_EQ(ToolObjectFileRead(path.c_str()), c.read);
        EXPECT_EQ(CountObjects(target->itsCurLayer), c.read ? 2 : 0);
        // Must stop the test on a wrong count, because alert 0 is read next.
        ASSERT_EQ(shell.alerts().size(), c.read ? 0u : 1u);
        if (!c.read) {
            EXPECT_EQ(shell.alerts()[0].message, kRefused);
            EXPECT_EQ(shell.alerts()[0].informative, kRefusedWhy);
            EXPECT_TRUE(shell.alerts()[0].sheet);
        }
    }
}

TEST_F(ToolObjectFileReadTest, ADamagedFileAddsNothingAndAMissingOneSaysNothing)
{
    // Keeps only the first 60 bytes, so the version is valid and the file ends too early.
    const std::string cut = Written(10000, 60);
    DocumentModel* target = NewDocument();
    BuildRect(0, 0, 1, 1, target->itsCurLayer, true);  // the user's own piece stays
    shell.Clear();
    EXPECT_FALSE(ToolObjectFileRead(cut.c_str()));
    // The one object is the rectangle built above: a failed read leaves neither half-read pieces
    // behind nor takes away what was there.
    EXPECT_EQ(CountObjects(target->itsCurLayer), 1);
    EXPECT_TRUE(shell.ShowedAlert(kRefused));

    shell.Clear();
    EXPECT_FALSE(ToolObjectFileRead((files.root() / "missing.qtm").c_str()));
    EXPECT_TRUE(shell.alerts().empty());
}

TEST_F(ToolObjectFileReadTest, RecordsFollowTheSettingsBlockAndEveryCutOfItIsRefused)
{
    const std::string whole = Written(10000, std::string::npos, true);
    DocumentModel* target = NewDocument();
    shell.Clear();
    EXPECT_TRUE(ToolObjectFileRead(whole.c_str()));
    EXPECT_EQ(CountObjects(target->itsCurLayer), 2);
    EXPECT_TRUE(shell.alerts().empty());

    // Header, length and block, and the first bytes of the first record.
    for (size_t cut = 0; cut < 6 + 4 + 680 + 8; ++cut) {
        SCOPED_TRACE(cut);
        const std::string path = Written(10000, cut, true);
        DocumentModel* document = NewDocument();
        shell.Clear();
        // Cut right after the block: a file without records, read as empty.
        const bool empty = cut == 6 + 4 + 680;
        EXPECT_EQ(ToolObjectFileRead(path.c_str()), empty);
        EXPECT_EQ(CountObjects(document->itsCurLayer), 0);
        EXPECT_EQ(shell.ShowedAlert(kRefused), !empty);
    }
}

TEST_F(ToolObjectFileReadTest, TheCompanionFileMakes2DPiecesOnlyForObject2DOne)
{
    struct {
        const char* value;  // null: no companion key
        int16_t type;
    } cases[] = {{"1", 31}, {"2", 15}, {"0", 15}, {nullptr, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "none");
        const std::string path = Written(10001);
        // Replaces the last three letters and keeps the dot, so piece-1.qtm gives piece-1.OBD.
        const std::string companion = path.substr(0, path.size() - 3) + "OBD";
        // The path repeats from case to case, so a key written by an earlier case would otherwise
        // still be there for the one that wants none.
        std::remove(companion.c_str());
        if (c.value)
            WritePrivateProfileString("Style", "Object2D", c.value, companion.c_str());
        DocumentModel* target = NewDocument();
        ASSERT_TRUE(ToolObjectFileRead(path.c_str()));
        // Without this an empty layer would pass the loop below with nothing checked.
        ASSERT_NE(target->itsCurLayer->firstObject, nullptr);
        for (const Objex* o = target->itsCurLayer->firstObject; o; o = o->next)
            EXPECT_EQ(o->type, c.type);
        // The flag is global and must be 0 again even after the case of 1, or pieces built later
        // would be affected.
        EXPECT_EQ(gObjectStyle2D, 0);
    }
}

}  // namespace
