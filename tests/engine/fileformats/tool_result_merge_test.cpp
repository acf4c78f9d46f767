/*
 * Merges result files of external tools into an open document and checks the objects, the document
 * values, the undo steps and the file left on disk. The tests write a result to the exchange path,
 * hand it to MergeToolResult with the tool's number and name, and then read the document, the
 * global state and the recorded shell calls. A successful merge removes the file, so a test that
 * merges again has to write a new one first.
 */
#include "engine/fileformats/tool_result_merge.h"

#include "engine/fileformats/exchange_read_result.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/doc_state.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "tests/engine/fileformats/document_test_support.h"
#include "tests/shell/host/fake_auxlet/auxlet_result.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

using namespace document_test;

// Counts top-level objects over all layers, since the tests do not depend on which layer received
// them. Children are not followed, so a group counts as one.
int CountObjects(const DocumentModel* document)
{
    int count = 0;
    for (const Layer* layer = document->itsLayers; layer; layer = layer->next) {
        for (const Objex* o = layer->firstObject; o; o = o->next)
            ++count;
    }
    return count;
}

bool AnySelected(const DocumentModel* document)
{
    for (const Layer* layer = document->itsLayers; layer; layer = layer->next) {
        for (Objex* o = layer->firstObject; o; o = o->next) {
            if (IsObjectSelected(o))
                return true;
        }
    }
    return false;
}

class ToolResultMergeTest : public DocumentFileFixture {
protected:
    void SetUp() override
    {
        DocumentFileFixture::SetUp();
        InitializeUndo();
        ASSERT_EQ(StoreUndo("Start"), 1);
    }

    fs::path Exchange() const { return Path("data.azf"); }
};

// Every tool returns its drawing the same way: the objects land in the owner,
// the file goes, and the merge is one undo step named after the tool.
TEST_F(ToolResultMergeTest, EveryToolsResultIsOneUndoStepInTheOwner)
{
    const struct {
        int32_t id;
        const char* name;
    } tools[] = {{105, "Indraft"},  {106, "Exdraft"},  {108, "Solidane"}, {111, "Flarion"},  {116, "Plotara"},
                 {118, "Terravel"}, {119, "Tegulo"},   {120, "Fenstra"},  {121, "Portano"},  {128, "Zelvora"},
                 {129, "Chambrino"}, {131, "Kistra"}, {133, "Forgewell Pro"}};
    int expected = 0;
    for (const auto& tool : tools) {
        SCOPED_TRACE(tool.name);
        ASSERT_TRUE(WriteAuxletResult(Exchange(), static_cast<uint32_t>(tool.id), 12000, 2));
        shell.Clear();
        // The merge gets the document as an argument while none is current. The check of
        // gCurDocument below shows that the merge itself makes its owner current.
        gCurDocument = nullptr;
        const ToolResultMerge merge = MergeToolResult(document_, Exchange(), tool.id, tool.name, {});
        // The document is kept between rounds, so the count grows by the 2 objects of each file: 2
        // after the first tool, 4 after the second and 26 after the thirteenth.
        expected += 2;
        EXPECT_TRUE(merge.merged);
        EXPECT_FALSE(merge.terrainStored);
        EXPECT_EQ(gCurDocument, document_);
        EXPECT_EQ(CountObjects(document_), expected);
        EXPECT_EQ(UndoActionName(), tool.name);
        EXPECT_FALSE(fs::exists(Exchange()));
        EXPECT_FALSE(AnySelected(document_));
        EXPECT_FALSE(gReadingFgProFile);
        EXPECT_GT(shell.CountCalls("RenderAllLayers"), 0);
    }
}

// The professional-edition tool's object comes back to where its object
// stood before the exchange centred it.
TEST_F(ToolResultMergeTest, TheProfessionalToolsObjectGoesBackToItsPlace)
{
    ASSERT_TRUE(WriteAuxletResult(Exchange(), kFgProAuxletID, 12000, 2));
    // The centre is a global that has to be set before the merge. Its second number is a depth and
    // is compared with z below, not with y.
    gFgProObjectCenter = FloatPoint{500.0f, 300.0f};
    ASSERT_TRUE(MergeToolResult(document_, Exchange(), kFgProAuxletID, "Forgewell Pro", {}).merged);
    // The start values lie far outside the drawing, so the first point replaces all four of them.
    float left = 1e9f, right = -1e9f, back = 1e9f, front = -1e9f;
    for (Objex* o = GetLayerFromName("First Floor")->firstObject; o; o = o->next) {
        for (const Poinz* p = o->firstPoint; p; p = p->next) {
            left = std::min(left, p->position.x);
            right = std::max(right, p->position.x);
            back = std::min(back, p->position.z);
            front = std::max(front, p->position.z);
        }
    }
    // The middle is taken over the points of both objects together, so the result has to move as a
    // whole.
    EXPECT_FLOAT_EQ((left + right) / 2, 500.0f);
    EXPECT_FLOAT_EQ((back + front) / 2, 300.0f);
    EXPECT_FALSE(gReadingFgProFile);
}

// A damaged result changes nothing of the design and leaves its file.
TEST_F(ToolResultMergeTest, ADamagedResultChangesNothing)
{
    ASSERT_TRUE(WriteAuxletResult(Exchange(), 128, 12000, 3));
    const Bytes whole = FileBytes(Exchange());
    // The beginning of the file stays intact and just the last 5 bytes go. A merge that added
    // objects while still reading would leave some behind, which the count of 0 rules out.
    PutFile(Exchange(), Bytes(whole.begin(), whole.end() - 5));
    DocState& s = *document_->itsDocState;
    s.sunAzimuth = 10.0f;
    const int32_t undoBefore = document_->itsCurrentUndo;
    ToolResultValues values;
    // Tool 128 is one that does take the sun angle, so an azimuth still at 10 is due to the failed
    // read and not to the tool's number.
    values.sunLotAngle = 135.0;
    shell.Clear();

    const ToolResultMerge merge = MergeToolResult(document_, Exchange(), 128, "Zelvora", values);
    EXPECT_FALSE(merge.merged);
    EXPECT_EQ(CountObjects(document_), 0);
    EXPECT_EQ(document_->itsCurrentUndo, undoBefore);
    EXPECT_FLOAT_EQ(s.sunAzimuth, 10.0f);
    EXPECT_TRUE(fs::exists(Exchange()));
    EXPECT_EQ(shell.CountCalls("RenderAllLayers"), 0);
    EXPECT_FALSE(MergeToolResult(document_, Path("missing.azf"), 111, "Flarion", {}).merged);
    EXPECT_EQ(document_->itsCurrentUndo, undoBefore);
}

// The notification's values go only to the tool they belong to, and undo
// takes them back with the objects.
TEST_F(ToolResultMergeTest, UndoTakesTheWholeMergeBack)
{
    DocState* s = document_->itsDocState;
    s->sunAzimuth = 10.0f;
    s->lightBrightness = 5;
    std::strcpy(s->terrainFilePath, "");
    const fs::path terrain = Path("lot.qto");
    PutFile(terrain, Bytes{'n', 'o'});
    ToolResultValues values;
    values.sunLotAngle = 135.5;
    values.sunBrightness = 99.6;
    values.terrainFilePath = terrain.string();

    // Another tool's result leaves the sun and the terrain alone.
    ASSERT_TRUE(WriteAuxletResult(Exchange(), 111, 12000, 1));
    EXPECT_FALSE(MergeToolResult(document_, Exchange(), 111, "Flarion", values).terrainStored);
    EXPECT_FLOAT_EQ(s->sunAzimuth, 10.0f);
    EXPECT_STREQ(s->terrainFilePath, "");

    ASSERT_TRUE(WriteAuxletResult(Exchange(), 128, 12000, 2));
    ASSERT_TRUE(MergeToolResult(document_, Exchange(), 128, "Zelvora", values).merged);
    // The state is fetched again after the merge, and once more after the undos, so the checks do
    // not rely on the same DocState object staying in place.
    s = document_->itsDocState;
    EXPECT_FLOAT_EQ(s->sunAzimuth, 135.5f);
    // 99.6 is rounded to the nearest whole number; cutting off the fraction would give 99.
    EXPECT_EQ(s->lightBrightness, 100);
    // A result without objects is still merged and is still an undo step of its own. The count
    // stays at 1 + 2 + 0 = 3.
    ASSERT_TRUE(WriteAuxletResult(Exchange(), 118, 12000, 0));
    EXPECT_TRUE(MergeToolResult(document_, Exchange(), 118, "Terravel", values).terrainStored);
    EXPECT_EQ(std::string(document_->itsDocState->terrainFilePath), terrain.string());
    EXPECT_EQ(CountObjects(document_), 3);

    DoUndo();  // the terrain
    EXPECT_STREQ(document_->itsDocState->terrainFilePath, "");
    // Removes the 2 objects of the second merge along with its sun values, which leaves the 1
    // object of the first merge and its name as the next undo.
    DoUndo();  // the sun tool's result, values and objects together
    s = document_->itsDocState;
    EXPECT_FLOAT_EQ(s->sunAzimuth, 10.0f);
    EXPECT_EQ(s->lightBrightness, 5);
    EXPECT_EQ(CountObjects(document_), 1);
    EXPECT_EQ(UndoActionName(), "Flarion");
}

}  // namespace
