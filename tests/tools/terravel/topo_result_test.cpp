// The terrain tool's write-back in one process: the host writes the exchange
// file, the tool reads it, edits, writes its terrain file and its result,
// and the host merges that result.

#include "tools/terravel/replacements.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/exchange_layout.h"
#include "engine/fileformats/exchange_read_tool.h"
#include "engine/fileformats/exchange_write.h"
#include "engine/fileformats/object_section.h"
#include "engine/fileformats/tool_result_merge.h"
#include "engine/model/bounds.h"
#include "engine/model/builders.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/terrain_grid.h"
#include "tests/engine/model/temp_content.h"
#include "tests/support/engine_fixture.h"
#include "tools/common/deletion_list.h"
#include "tools/common/host_objects.h"
#include "tools/common/tool_result.h"
#include "tools/terravel/terrain/topo_file.h"
#include "tools/terravel/terrain/topo_result.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
constexpr int32_t kTerravel = 118;

// Reads an unsigned little-endian number of up to four bytes. It starts at the highest byte and
// shifts: the bytes 0x36 0x01 give 0x01 times 256 plus 0x36, which is 310. The checked at() throws
// past the end, so a result that is too short fails the test.
uint32_t Little(const Bytes& b, size_t at, int width)
{
    uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | b.at(at + i);
    return value;
}

// Plays both programs with two documents in one process. SetUp fills the host's document, writes
// the exchange file and reads it into the tool's document. WriteResult then writes the tool's
// answer over that same file, which is either checked byte by byte or merged back into the host.
// The engine calls act on gCurDocument, so the order of the steps and the switches between
// documents matter.
class TerrainResultTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The deletion list is shared by the whole process, and entries left in it would show up
        // as extra removals.
        DisposeDeletionList();
        host_ = NewDocument();
        // The three lines get elevations 10, 110 and 210, so each can be recognised later by its
        // height alone.
        for (float z : {0.0f, 100.0f, 200.0f})
            hostLines_.push_back(Contour(host_->itsCurLayer, z, 10.0f + z)->objectID);
        Objex* cut = Contour(host_->itsCurLayer, 300.0f, 0.0f);
        cut->type = kExcavationObj;
        cut->closed = 1;
        hostExcavation_ = cut->objectID;
        exchange_ = (temp_.root() / "data.azf").string();
        // Written while the host's document is still the current one, so this has to come before
        // the tool's document is made. The 12000 comes back in the header of the result.
        ASSERT_TRUE(PlugInFileWrite(exchange_.c_str(), kTerravel, 5000, 12000));
        tool_ = NewDocument();
        ASSERT_TRUE(PlugInFileRead(exchange_.c_str(), kTerravel));
        // Taken after the read, when the host's objects already have their ids, so it marks where
        // the ids of objects drawn in the tool begin.
        gStartingObjectID = tool_->itsDocState->nextObjectID;
    }
    void TearDown() override
    {
        for (DocumentModel* document : {host_, tool_}) {
            gCurDocument = document;
            for (Layer* layer = document->itsLayers; layer; layer = layer->next)
                DeleteLayerObjects(layer);
        }
        DisposeDeletionList();
        EngineTest::TearDown();
    }

    static Objex* Contour(Layer* layer, float z, float elevation)
    {
        // The sixth argument is the step: 1 starts the line, 2 adds a point and 3 finishes it. The
        // zeros of the finishing call are not a point, so the line has three.
        Objex* line = BuildPoly(nullptr, 0.0f, 0.0f, z, layer, 1, true);
        BuildPoly(line, 100.0f, 0.0f, z, layer, 2, true);
        BuildPoly(line, 100.0f, 0.0f, z + 40.0f, layer, 2, true);
        BuildPoly(line, 0.0f, 0.0f, 0.0f, layer, 3, true);
        line->type = kTopoLineObj;
        line->penWidth = elevation;
        // Lines start out deselected, so a selection found after the write-back is one that the
        // test made.
        SelectObj(line, kDeselect, 0);
        return line;
    }
    std::vector<Objex*> ToolObjects(int16_t type)
    {
        std::vector<Objex*> found;
        for (Layer* layer = tool_->itsLayers; layer; layer = layer->next)
            for (Objex* o = layer->firstObject; o; o = o->next)
                if (o->type == type)
                    found.push_back(o);
        return found;
    }
    Bytes WriteResult()
    {
        // FileWriteToHub takes no document, so the tool's must be made current first. The result
        // replaces the host's data in the exchange file.
        gCurDocument = tool_;
        EXPECT_TRUE(FileWriteToHub(exchange_.c_str(), kTerravel));
        const std::string text = TempContent::Read(exchange_);
        return Bytes(text.begin(), text.end());
    }

    // The terrain tool's versions of what the write-back goes through.
    ScopedReplacement<bool(const char*, int32_t)> reader_{PlugInFileRead, &TerrainPlugInFileRead};
    // As members, these replacements are in place before SetUp runs, so its PlugInFileRead is
    // already the terrain tool's reader.
    ScopedReplacement<bool(const char*, uint32_t)> hub_{FileWriteToHub, &SelectionKeepingFileWriteToHub};
    ScopedReplacement<void()> records_{DoWriteObjectsToHub, &TerrainDoWriteObjectsToHub};
    ScopedReplacement<void()> block_{DoWriteBlackBoxToHub, &EmptyDoWriteBlackBoxToHub};
    ScopedReplacement<void()> objects_{DoWriteObjects, &TerrainDoWriteObjects};

    TempContent temp_;
    std::string exchange_;
    DocumentModel* host_ = nullptr;
    DocumentModel* tool_ = nullptr;
    std::vector<uint32_t> hostLines_;
    uint32_t hostExcavation_ = 0;
};

TEST_F(TerrainResultTest, UnchangedTerrainGivesRemovalsTheExcavationAndAnEmptyBlock)
{
    ASSERT_EQ(ToolObjects(kTopoLineObj).size(), 3u);
    Objex* line = ToolObjects(kTopoLineObj)[0];
    SelectObj(line, kSelect, 0);
    const Bytes b = WriteResult();
    EXPECT_TRUE(IsObjectSelected(line));  // the terrain tool's write-back keeps the selection
    EXPECT_EQ(Little(b, 0, 4), 118u);
    EXPECT_EQ(Little(b, 4, 4), 12000u);
    // The header takes ten bytes: the tool number, the 12000 passed to PlugInFileWrite and two
    // more that are not checked here. Records begin right after it.
    size_t at = 10;
    std::vector<uint32_t> removed;
    for (int i = 0; i < 3; ++i) {
        // A removal is six bytes, the code 310 and a four-byte object id. All three host lines are
        // removed although none was changed, because the terrain travels in its own file.
        ASSERT_EQ(Little(b, at, 2), 310u);
        removed.push_back(Little(b, at + 2, 4));
        at += 6;
    }
    EXPECT_EQ(removed, hostLines_);
    // After three removals the position is 28. The excavation is replaced, not removed: 309 with
    // the host's id, then its new record, which opens with 300 at 34.
    EXPECT_EQ(Little(b, at, 2), 309u);
    EXPECT_EQ(Little(b, at + 2, 4), hostExcavation_);
    EXPECT_EQ(Little(b, at + 6, 2), 300u);
    // ... the excavation's record, then the end and the empty block.
    const size_t end = b.size() - 10;
    // The last ten bytes are 500, then 600, a four-byte zero and 601: two, two, four and two
    // bytes.
    EXPECT_EQ(Little(b, end, 2), 500u);
    EXPECT_EQ(Little(b, end + 2, 2), 600u);
    EXPECT_EQ(Little(b, end + 4, 4), 0u);
    EXPECT_EQ(Little(b, end + 8, 2), 601u);
}

TEST_F(TerrainResultTest, ADeletedHostLineIsRemovedOnceAndTheHostMergesTheResult)
{
    Objex* gone = ToolObjects(kTopoLineObj)[1];
    // The id is noted before DeleteObj, since the object cannot be read afterwards.
    AddDeletionListEntry(gone->objectID);
    DeleteObj(gone);
    // A new excavation and a new contour line drawn in the tool.
    Objex* drawn = Contour(tool_->itsCurLayer, 500.0f, 0.0f);
    drawn->type = kExcavationObj;
    drawn->closed = 1;
    Contour(tool_->itsCurLayer, 600.0f, 77.0f);
    const std::string terrain = (temp_.root() / "plot.qto").string();
    ASSERT_TRUE(TopoFileWrite(terrain.c_str(), false));
    const Bytes b = WriteResult();
    // A multiset keeps repeats. The deleted line is on the deletion list and is also one of the
    // host's lines, so an id written twice would show here.
    std::multiset<uint32_t> removed;
    // The removals come first in the result, so the first other code ends the loop.
    for (size_t at = 10; Little(b, at, 2) == 310u; at += 6)
        removed.insert(Little(b, at + 2, 4));
    EXPECT_EQ(removed, (std::multiset<uint32_t>(hostLines_.begin(), hostLines_.end())));

    ToolResultValues values;
    values.terrainFilePath = terrain;
    const ToolResultMerge merge = MergeToolResult(host_, exchange_, kTerravel, "Terravel", values);
    ASSERT_TRUE(merge.merged);
    EXPECT_TRUE(merge.terrainStored);
    int lines = 0, excavations = 0;
    for (Layer* layer = host_->itsLayers; layer; layer = layer->next)
        for (Objex* o = layer->firstObject; o; o = o->next) {
            // Lines on the topo layer are left out of this count, because the merge puts the
            // returned terrain there.
            lines += o->type == kTopoLineObj && layer != host_->itsTopoLayer;
            excavations += o->type == kExcavationObj;
        }
    EXPECT_EQ(lines, 0);  // the host's lines went; the terrain comes back in its file
    EXPECT_EQ(excavations, 2);  // replaced, and the one drawn in the tool added
    ASSERT_NE(host_->itsTopoLayer, nullptr);
    std::set<float> elevations;
    for (Objex* o = host_->itsTopoLayer->firstObject; o; o = o->next)
        elevations.insert(o->penWidth);
    // The deleted middle line's 110 is missing, the two lines that were kept are back, and 77 is
    // the line drawn in the tool.
    EXPECT_EQ(elevations, (std::set<float>{10.0f, 210.0f, 77.0f}));
}

}  // namespace
