// The component tool's file versions in one process with the host's: the
// host writes the exchange file, the tool reads it bare; every tool saves at
// 11200; a damaged or refused file leaves the tool's document as it was.

#include "engine/fileformats/document_file.h"
#include "engine/fileformats/exchange_objects.h"
#include "engine/fileformats/exchange_read_tool.h"
#include "engine/fileformats/exchange_write.h"
#include "engine/fileformats/object_section.h"
#include "engine/model/document_lists.h"
#include "engine/model/globals.h"
#include "engine/model/selection.h"
#include "tests/engine/fileformats/exchange_test_support.h"
#include "tests/tools/portano/component_slots.h"
#include "tools/common/shared_versions.h"
#include "tools/portano/component_files.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace exchange_test;

class ComponentFilesTest : public ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        Objex* wall = AddWall(Floor(0));
        AddMember(wall, kWindowObj, 600, 0);
        AddObject(kLineObj, Floor(1), {{0, 0, 0}, {5, 0, 5}});
        DocState* s = document->itsDocState;
        std::strcpy(s->terrainFilePath, "/nowhere/site.tgf");
        s->terrainGridSpacing = 24.0f;
        // No data block: the file ends at the objects' 500, so that no
        // shorter cut is itself a whole file.
        DeletePlugInDataList();
        ASSERT_TRUE(PlugInFileWrite(FilePath().c_str(), 121, 0, 12000));
        file = FileBytes(FilePath());
    }

    void TearDown() override
    {
        RestoreComponentToolSlots();
        ExchangeTest::TearDown();
    }

    // The tool's own document, as it starts: one of its own.
    DocumentModel* ToolDocument()
    {
        DocumentModel* tool = NewDocument();
        AddObject(kLineObj, tool->itsLayers, {{1, 0, 1}, {2, 0, 2}});
        return tool;
    }

    Bytes file;
};

int32_t DocumentVersionAt(const std::string& path)
{
    const Bytes b = FileBytes(path);
    return int32_t(uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]));
}

TEST_F(ComponentFilesTest, TheToolReadsTheHostsDesignWithoutTerrainSelectionOrTool3D)
{
    PlugInFileRead.Install(&ComponentToolPlugInFileRead);
    ReadAPlugInObject.Install(&ComponentToolReadAPlugInObject);
    DocumentModel* tool = ToolDocument();
    ASSERT_TRUE(PlugInFileRead(FilePath().c_str(), 121));
    DocState* s = tool->itsDocState;
    // A terrain file is named, yet the grid spacing is the default.
    EXPECT_EQ(s->terrainGridSpacing, 72.0f);
    EXPECT_EQ(s->cameraMode, kWalkThrough);
    EXPECT_STREQ(tool->itsCurLayer->name, "First Floor");
    Objex* wall = tool->itsLayers->firstObject;
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->type, kWallObj);
    EXPECT_EQ(wall->firstPoint->selected, 0);
    EXPECT_EQ(wall->typeData, nullptr);
    EXPECT_EQ(shell.CountCalls("RenderAllLayers"), 0);

    // The host's read of the same file selects what it reads and renders.
    PlugInFileRead.Restore();
    ReadAPlugInObject.Restore();
    ASSERT_TRUE(PlugInFileRead(FilePath().c_str(), 121));
    EXPECT_EQ(tool->itsLayers->firstObject->firstPoint->selected, 1);
    EXPECT_GT(shell.CountCalls("RenderAllLayers"), 0);
}

TEST_F(ComponentFilesTest, ThePreviewWallFileAloneGetsItsObjectsBuilt)
{
    ReadAPlugInObject.Install(&ComponentToolReadAPlugInObject);
    PlugInFileRead.Install(&ComponentToolPlugInFileRead);
    DocumentModel* tool = ToolDocument();
    {
        ScopedGlobal<uint8_t> preview(gReadingPreviewWall, uint8_t{1});
        ASSERT_TRUE(PlugInFileRead(FilePath().c_str(), 121));
    }
    // The wall's defaults and 3D go through the construction.
    EXPECT_GT(shell.CountCalls("Update3DWall") + shell.CountCalls("UpdateAllWallAttachments"), 0);
    EXPECT_EQ(tool->itsLayers->firstObject->firstPoint->selected, 0);
}

TEST_F(ComponentFilesTest, RefusedAndDamagedFilesLeaveTheDocumentAsItWas)
{
    PlugInFileRead.Install(&ComponentToolPlugInFileRead);
    DocumentModel* tool = ToolDocument();
    Layer* const layers = tool->itsLayers;
    Objex* const own = layers->firstObject;
    DocState* const settings = tool->itsDocState;

    Bytes old = file;
    old[4] = static_cast<uint8_t>(10700 & 0xff);
    old[5] = static_cast<uint8_t>(10700 >> 8);
    ASSERT_EQ(LongAt(old, 4), 10700);
    PutFile(FilePath(), old);
    EXPECT_FALSE(PlugInFileRead(FilePath().c_str(), 121));
    EXPECT_EQ(tool->itsLayers, layers);

    EXPECT_FALSE(PlugInFileRead((dir / "missing.azf").c_str(), 121));
    for (std::size_t cut = 0; cut < file.size(); ++cut) {
        PutFile(FilePath(), Bytes(file.begin(), file.begin() + static_cast<long>(cut)));
        EXPECT_FALSE(PlugInFileRead(FilePath().c_str(), 121)) << cut << " of " << file.size();
        ASSERT_EQ(tool->itsLayers, layers) << cut;
        ASSERT_EQ(layers->firstObject, own) << cut;
        ASSERT_EQ(tool->itsDocState, settings) << cut;
    }
    // The whole file is read.
    PutFile(FilePath(), file);
    EXPECT_TRUE(PlugInFileRead(FilePath().c_str(), 121));

    // A block section cut before its closing tag is damaged too.
    const auto block = static_cast<uint8_t>(kExTagBlock & 0xff);
    Bytes withBlock = file;
    withBlock.push_back(block);
    withBlock.push_back(static_cast<uint8_t>(kExTagBlock >> 8));
    PutLong(&withBlock, 0);
    PutFile(FilePath(), withBlock);
    EXPECT_FALSE(PlugInFileRead(FilePath().c_str(), 121));
    PutShort(&withBlock, kExTagBlockEnd);
    PutFile(FilePath(), withBlock);
    EXPECT_TRUE(PlugInFileRead(FilePath().c_str(), 121));
}

TEST_F(ComponentFilesTest, EveryToolSavesAt11200WhateverExportWasAsked)
{
    const std::string path = FilePath("plan.qdv");
    ASSERT_EQ(ExportDocumentFile(path.c_str(), 0, 0), 1);
    EXPECT_EQ(DocumentVersionAt(path), 10800);
    KeyFileWrite.Install(&ToolKeyFileWrite);
    ASSERT_EQ(ExportDocumentFile(path.c_str(), 0, 0), 1);
    EXPECT_EQ(DocumentVersionAt(path), 11200);
    ASSERT_EQ(KeyFileWrite(path.c_str(), 1), 1);
    EXPECT_EQ(DocumentVersionAt(path), 11200);
}

}  // namespace
