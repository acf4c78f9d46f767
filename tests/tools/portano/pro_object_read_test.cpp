// The tool's reading of professional object files: versions it cannot take
// are named in the tool's sheet and add nothing; the host's alert is not
// reached once the tool's version is installed.

#include "engine/construct3d/mesh_objects.h"
#include "engine/fileformats/exchange_layout.h"
#include "engine/fileformats/exchange_objects.h"
#include "tests/engine/fileformats/exchange_test_support.h"
#include "tests/engine/fileformats/stream_test_support.h"
#include "tests/tools/portano/component_slots.h"
#include "tools/portano/pro_object_read.h"
#include "tools/portano/replacements.h"

#include <gtest/gtest.h>

namespace {

using namespace exchange_test;

class ProObjectReadTest : public ExchangeTest {
protected:
    // The replaced slots and the peer tool are shared state that would carry over into later
    // tests, so both are put back before the base fixture is taken down.
    void TearDown() override
    {
        RestoreComponentToolSlots();
        SetExchangePeerTool(0);
        ExchangeTest::TearDown();
    }

    // A file of the version holding no objects, only its end tags.
    std::string File(int32_t version)
    {
        // The version goes both into this global and into the header below. The global is set back
        // to 11200 before returning, but the peer tool stays set until TearDown.
        sWriteVersion = version;
        SetExchangePeerTool(kToolOtherProductPro);
        BeginStreamWrite();
        DoWritePlugOutHeader(kToolOtherProductPro, version, 2);
        WriteStdShort(kExTagEnd);
        // This block follows the end tag of the objects, so a reader meets it only after an empty
        // object list.
        WriteStdShort(kExTagBlock);
        WriteExchangeText("kept by the other product");
        WriteStdShort(kExTagBlockEnd);
        const std::string path = FilePath(("chair-" + std::to_string(version) + ".fgp").c_str());
        PutFile(path, Written());
        sWriteVersion = 11200;
        return path;
    }
};

TEST_F(ProObjectReadTest, ANewerVersionShowsTheToolsSheetAndAddsNothing)
{
    InstallPortanoReplacements();
    // With an object already in the layer, the count would reveal a removal as well as an
    // addition.
    AddObject(kLineObj, document->itsCurLayer, {{0, 0, 0}, {5, 0, 5}});
    const int before = CountObjects(document->itsCurLayer);
    for (const int32_t version : {11000, 10000}) {
        SCOPED_TRACE(version);
        shell.Clear();
        // Called through the host's entry point, which shows that the installed version is the one
        // reached. The temporary string lives until the call returns, so its pointer stays valid.
        EXPECT_EQ(FgProFileRead(File(version).c_str()), 0);
        // Fatal on failure, because the lines below index the first alert.
        ASSERT_EQ(shell.alerts().size(), 1u);
        EXPECT_EQ(shell.alerts()[0].message, "Unable to open the Forgewell Pro object.");
        EXPECT_EQ(shell.alerts()[0].informative,
                  "Please ensure the file is not damaged and was not created by a newer version of Velmor! "
                  "Forgewell Pro.");
        EXPECT_TRUE(shell.alerts()[0].sheet);
        EXPECT_FALSE(shell.ShowedAlert("Unable to load the object file."));
        EXPECT_EQ(CountObjects(document->itsCurLayer), before);
    }
    // The refusal is not a plain upper limit: 10000 and 11000 are turned away, while 8000 and
    // 12000 are read. A file without objects still counts as a success.
    for (const int32_t version : {8000, 12000}) {
        SCOPED_TRACE(version);
        shell.Clear();
        EXPECT_EQ(ComponentToolFgProFileRead(File(version).c_str()), 1);
        EXPECT_TRUE(shell.alerts().empty());
    }
    shell.Clear();
    // A missing file returns 0 like a refused version, but without an alert.
    EXPECT_EQ(ComponentToolFgProFileRead(FilePath("missing.fgp").c_str()), 0);
    EXPECT_TRUE(shell.alerts().empty());
}

}  // namespace
