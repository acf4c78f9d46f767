#include "tools/tegulo/replacements.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/exchange_objects.h"
#include "engine/fileformats/exchange_layout.h"
#include "engine/fileformats/exchange_read_tool.h"
#include "engine/fileformats/exchange_write.h"
#include "engine/fileformats/tool_result_merge.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/objects.h"
#include "engine/model/doc_state.h"
#include "engine/plan/drawing_modes.h"
#include "engine/plan/plan_drawing.h"
#include "engine/plan/plan_painter.h"
#include "tests/engine/fileformats/document_test_support.h"
#include "tests/tools/tegulo/roof/structure_fixture.h"
#include "tools/common/tool_result.h"
#include "tools/tegulo/roof/roof_generation.h"
#include "tools/tegulo/roof/roof_panels.h"
#include "tools/tegulo/roof/roof_sections.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

namespace {

using namespace document_test;

constexpr int32_t kTeguloID = 119;
// Tool, version and platform: 4 + 4 + 2 bytes.
constexpr size_t kExchangeHeaderSize = 10;

std::vector<Objex*> TopLevel(DocumentModel* document, int16_t type)
{
    std::vector<Objex*> found;
    for (Layer* layer = document->itsLayers; layer; layer = layer->next)
        for (Objex* o = layer->firstObject; o; o = o->next)
            if (o->type == type)
                found.push_back(o);
    return found;
}

std::set<uint32_t> IDs(const std::vector<Objex*>& objects)
{
    std::set<uint32_t> ids;
    for (Objex* o : objects)
        ids.insert(o->objectID);
    return ids;
}

// The host hands over a house with its roof from an earlier run and an open
// exterior wall; the tool reads it as at start-up.
class TeguloResultTest : public DocumentFileFixture {
protected:
    void SetUp() override
    {
        DocumentFileFixture::SetUp();
        host_ = document_;
        InitializeUndo();
        ASSERT_EQ(StoreUndo("Start"), 1);
        InstallRoofPanelDrawer();
        Objex* house = BuildStructure(host_->itsLayers, {{0, 0}, {200, 0}, {200, 120}, {0, 120}});
        ASSERT_TRUE(CreateRoofStateForWall(house));
        GenerateRoof(house);
        ASSERT_EQ(TopLevel(host_, kRoofPanelObj).size(), 4u);
        locked_ = TopLevel(host_, kRoofPanelObj).front()->objectID;
        Objex* open = BuildStructure(host_->itsLayers, {{300, 0}, {400, 0}});
        open->closed = 0;
        houseID_ = house->objectID;
        openID_ = open->objectID;
        ASSERT_TRUE(PlugInFileWrite(Path("data.azf").c_str(), kTeguloID, 0, 11000));

        tool_ = NewDocument();
        // The tool's reader only in the tool: the host reads the result with its own.
        ScopedReplacement<Objex*(Layer*, bool)> reader(ReadAPlugInObject, &TeguloReadAPlugInObject);
        ASSERT_TRUE(PlugInFileRead(Path("data.azf").c_str(), kTeguloID));
    }
    void TearDown() override
    {
        gCurDocument = tool_;
        for (Layer* layer = tool_->itsLayers; layer; layer = layer->next)
            DeleteLayerObjects(layer);
        DocumentFileFixture::TearDown();
    }

    // The result through the shared write-back, as on close with update.
    Bytes WriteResult()
    {
        gCurDocument = tool_;
        EXPECT_TRUE(FileWriteToHub(Path("result.azf").c_str(), kTeguloID));
        EXPECT_FALSE(gFileWriteFailed);
        return FileBytes(Path("result.azf"));
    }

    // Length of the object's record 300, measured by writing it alone.
    static size_t RecordLength(Objex* object)
    {
        BeginStreamWrite();
        WriteAPlugInObject(object);
        return gOutDataBuffer.size();
    }

    struct Decoded {
        std::vector<uint32_t> replaced;  // 309
        std::vector<uint32_t> added;     // 308, by the object that follows
        std::vector<uint32_t> removed;   // 310
        bool endsRight = false;
    };

    // Reads the tags and IDs; each object record is skipped by its length,
    // the objects taken in the writer's documented order.
    Decoded Decode(const Bytes& file)
    {
        std::vector<Objex*> order;
        for (Layer* layer = tool_->itsLayers; layer; layer = layer->next)
            for (Objex* o = layer->firstObject; o; o = o->next)
                if (o->type == kRoofPanelObj || o->type == kRoofObj || IsClosedExteriorWallStructure(o))
                    order.push_back(o);
        Decoded d;
        size_t at = kExchangeHeaderSize;
        // The exchange file is little-endian.
        auto shortAt = [&](size_t i) { return int16_t(file.at(i) | file.at(i + 1) << 8); };
        auto longAt = [&](size_t i) {
            return int32_t(uint32_t(file.at(i)) | uint32_t(file.at(i + 1)) << 8 | uint32_t(file.at(i + 2)) << 16 |
                           uint32_t(file.at(i + 3)) << 24);
        };
        size_t next = 0;
        while (at + 2 <= file.size()) {
            const int16_t tag = shortAt(at);
            at += 2;
            if (tag == kExTagReplace || tag == kExTagLayerName) {
                if (next >= order.size())
                    break;
                Objex* object = order[next++];
                if (tag == kExTagReplace) {
                    d.replaced.push_back(uint32_t(longAt(at)));
                    EXPECT_EQ(uint32_t(longAt(at)), object->objectID);
                    at += 4;
                } else {
                    const int32_t length = longAt(at);
                    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[at + 4]), size_t(length)),
                              object->layer->name);
                    at += 4 + size_t(length);
                    d.added.push_back(object->objectID);
                }
                gCurDocument = tool_;
                at += RecordLength(object);
            } else if (tag == kExTagRemove) {
                d.removed.push_back(uint32_t(longAt(at)));
                at += 4;
            } else {
                at -= 2;
                break;
            }
        }
        const Bytes tail{0xF4, 0x01, 0x58, 0x02, 0x00, 0x00, 0x00, 0x00, 0x59, 0x02};
        d.endsRight = file.size() - at == tail.size() && std::equal(tail.begin(), tail.end(), file.begin() + long(at));
        EXPECT_EQ(next, order.size());
        return d;
    }

    DocumentModel* host_ = nullptr;
    DocumentModel* tool_ = nullptr;
    uint32_t houseID_ = 0, openID_ = 0, locked_ = 0;
    ScopedReplacement<void()> objects_{DoWriteObjectsToHub, &TeguloWriteObjectsToHub};
    ScopedReplacement<void()> block_{DoWriteBlackBoxToHub, &EmptyDoWriteBlackBoxToHub};
};

// Only a structure above the first floor trims the roofs below it.
TEST_F(TeguloResultTest, OnlyAStructureAboveTheFirstFloorGivesAWallRegion)
{
    EXPECT_TRUE(gSecondFloorWalls.empty());  // the house stands on the first floor

    gCurDocument = host_;
    Layer* second = host_->itsLayers->next;
    ASSERT_STREQ(second->name, "Second Floor");
    ASSERT_NE(BuildStructure(second, {{20, 20}, {180, 20}, {180, 100}, {20, 100}}), nullptr);
    ASSERT_TRUE(PlugInFileWrite(Path("upstairs.azf").c_str(), kTeguloID, 0, 11000));
    DocumentModel* again = NewDocument();
    ScopedReplacement<Objex*(Layer*, bool)> reader(ReadAPlugInObject, &TeguloReadAPlugInObject);
    ASSERT_TRUE(PlugInFileRead(Path("upstairs.azf").c_str(), kTeguloID));
    ASSERT_EQ(gSecondFloorWalls.size(), 1u);
    EXPECT_EQ(gSecondFloorWalls[0].count, 4);
    EXPECT_TRUE(gThirdFloorWalls.empty());
    for (Layer* layer = again->itsLayers; layer; layer = layer->next)
        DeleteLayerObjects(layer);
}

TEST_F(TeguloResultTest, AnUnchangedDesignComesBackAsReplacements)
{
    const std::set<uint32_t> panels = IDs(TopLevel(tool_, kRoofPanelObj));
    const Decoded d = Decode(WriteResult());
    EXPECT_TRUE(d.endsRight);
    EXPECT_TRUE(d.added.empty());
    EXPECT_TRUE(d.removed.empty());
    std::set<uint32_t> expected = panels;
    expected.insert(houseID_);
    EXPECT_EQ(std::set<uint32_t>(d.replaced.begin(), d.replaced.end()), expected);
    EXPECT_EQ(d.replaced.size(), 5u);  // the open wall is not returned
}

TEST_F(TeguloResultTest, RegeneratingReturnsNewPanelsAndRemovesTheOldOnes)
{
    gCurDocument = tool_;
    Objex* house = GetObjectFromObjectID(houseID_);
    ASSERT_TRUE(house && GetRoofState(house));
    const std::set<uint32_t> old = IDs(TopLevel(tool_, kRoofPanelObj));
    // The exchange carries no lock flag: the user locks the panel here.
    ASSERT_TRUE(GetObjectFromObjectID(locked_));
    SetObjectLockState(GetObjectFromObjectID(locked_), true);
    GenerateRoof(house);
    const Decoded d = Decode(WriteResult());
    EXPECT_TRUE(d.endsRight);
    EXPECT_EQ(std::set<uint32_t>(d.replaced.begin(), d.replaced.end()), (std::set<uint32_t>{houseID_, locked_}));
    EXPECT_EQ(d.added.size(), 4u);
    std::set<uint32_t> gone = old;
    gone.erase(locked_);
    EXPECT_EQ(std::set<uint32_t>(d.removed.begin(), d.removed.end()), gone);
    // The tool keeps the structure's state; the file holds none.
    EXPECT_TRUE(GetRoofState(house));

    // The host reads it back: the old unlocked panels go, the new ones come
    // in and are rebuilt in its 3D scene, the open wall stays its own.
    gCurDocument = host_;
    GetObjectFromObjectID(houseID_)->optionValue = 77;
    ASSERT_TRUE(MergeToolResult(host_, Path("result.azf"), kTeguloID, "Tegulo", {}).merged);
    const std::vector<Objex*> hostPanels = TopLevel(host_, kRoofPanelObj);
    EXPECT_EQ(hostPanels.size(), 5u);
    for (uint32_t id : gone)
        EXPECT_EQ(GetObjectFromObjectID(id), nullptr);
    for (Objex* panel : hostPanels) {
        EXPECT_EQ(PanelOwnerWallID(panel), houseID_);
        if (panel->objectID != locked_) {
            EXPECT_GE(shell.CountCalls("Update3DRoofPanel", panel), 1);
        }
    }
    ASSERT_NE(GetObjectFromObjectID(houseID_), nullptr);
    EXPECT_EQ(GetObjectFromObjectID(houseID_)->optionValue, 0);  // no roof state in the structure's record
    EXPECT_NE(GetObjectFromObjectID(openID_), nullptr);
}

TEST_F(TeguloResultTest, AFailedWriteCanBeRepeatedWithTheSameRecords)
{
    const Decoded first = Decode(WriteResult());
    const Decoded second = Decode(WriteResult());
    EXPECT_EQ(first.replaced, second.replaced);
    EXPECT_TRUE(second.added.empty());
}

// For a person to look at: the panels of an L-shaped house as the plan draws
// them, hips and valleys meeting over the corner.
TEST_F(TeguloResultTest, PictureOfAGeneratedRoofInThePlan)
{
    gCurDocument = tool_;
    for (Layer* layer = tool_->itsLayers; layer; layer = layer->next)
        DeleteLayerObjects(layer);
    Objex* house = BuildStructure(tool_->itsLayers, {{0, 0}, {240, 0}, {240, 100}, {100, 100}, {100, 220}, {0, 220}});
    ASSERT_TRUE(CreateRoofStateForWall(house));
    GenerateRoof(house);
    ASSERT_GE(TopLevel(tool_, kRoofPanelObj).size(), 6u);
    tool_->itsDocState->visiblePlans = 0x1FF;

    QImage image(720, 720, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.translate(120, 120);
        painter.scale(2, 2);
        ScopedPlanPainter current(&painter);
        LookStraightDown();
        DrawAllLayers(tool_->itsLayers, nullptr, kDrawAll, nullptr);
    }
    const QString folder = QDir(QCoreApplication::applicationDirPath()).filePath("tegulo_pictures");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath("generated_roof.png");
    ASSERT_TRUE(image.save(path, "PNG")) << path.toStdString();
    // Something was drawn inside the house.
    EXPECT_NE(image.pixel(120 + 2 * 50, 120 + 2 * 50), QColor(Qt::white).rgb());
}

}  // namespace
