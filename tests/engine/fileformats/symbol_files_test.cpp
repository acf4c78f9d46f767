/*
 * Builds symbol files with the project's own stream writers, stores them in temporary support
 * folders and checks the 3D and 2D symbol lists loaded from them. The loading tests share one
 * path: fill the source document, write it to bytes, put the bytes under a symbol's file name,
 * then load both lists under a document that is freed before anything is checked. The last test
 * skips the lists and reads one file straight into an entry of its own, to see what a bad file
 * leaves behind.
 */
#include "engine/fileformats/symbol_files.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/document_file.h"
#include "engine/fileformats/object_section.h"
#include "engine/fileformats/settings_block.h"
#include "engine/model/bounds.h"
#include "engine/model/deleting.h"
#include "engine/model/globals.h"
#include "engine/model/selection.h"
#include "engine/model/support_folders.h"
#include "tests/engine/fileformats/stream_test_support.h"
#include "tests/engine/model/temp_content.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<int16_t> Codes(const Objex* list)
{
    std::vector<int16_t> codes;
    for (; list; list = list->next)
        codes.push_back(list->type);
    return codes;
}

class SymbolFilesTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        source = NewDocument();
        ASSERT_NE(source, nullptr);
    }

    void TearDown() override
    {
        DeleteDocumentObjects(source);
        EngineTest::TearDown();
    }

    // A symbol file as the document writer starts one (header, settings,
    // objects), made by our own writers: `shapes` squares of side
    // 10 starting at x = 10 and z = 20, 20 apart, optionally inside a group.
    Bytes SymbolFile(int shapes, bool grouped = false)
    {
        // Emptying the source first keeps the shapes of an earlier call out of this file, so a
        // test may call this several times.
        DeleteDocumentObjects(source);
        Layer* layer = source->itsCurLayer;
        Objex* group = nullptr;
        if (grouped) {
            group = MakeObject(kGroupObj, layer, 1);
            AppendObjectToLayer(group, layer);
        }
        for (int i = 0; i < shapes; ++i) {
            // Two shapes cover x 10..20 and 30..40, so together x 10..40 and z 20..30. The bounds
            // expected after loading follow from these numbers.
            Objex* o = MakeObject(kClosedPolygonObj, layer, 4, 10.0f + 20.0f * i, 20.0f);
            if (group)
                AppendChildToObject(o, group);
            else
                AppendObjectToLayer(o, layer);
        }
        ScopedGlobal<DocumentModel*> current(gCurDocument, source);
        return WriteWith(kDocumentWriteVersion, [] {
            DoWriteHeader();
            DoWriteDocState();
            DoWriteObjects();
        });
    }

    void Put(const OptionalPath& folder, const std::string& name, const Bytes& bytes)
    {
        roots.Write(folder, name, std::string(bytes.begin(), bytes.end()));
    }

    // Loads both lists with a fresh document that goes away afterwards, as the
    // first document of a session does.
    void LoadWithFirstDocument()
    {
        DocumentModel* first = CreateDocumentModel();
        ASSERT_NE(first, nullptr);
        Load3DSymbolList();
        Load2DSymbolList();
        // The document goes before the tests look at the lists, because the entries have to
        // outlive it.
        DeleteDocumentObjects(first);
        DisposeDocumentModel(first);
        // The document just freed must not stay current, so the fixture's own one takes its place.
        gCurDocument = source;
    }

    TempSupportRoot roots;
    DocumentModel* source = nullptr;
};

TEST_F(SymbolFilesTest, EmptyFoldersStillGiveBothListsInFull)
{
    LoadWithFirstDocument();
    const std::vector<int16_t> codes3D = Codes(gSymbol3DList);
    const std::vector<int16_t> codes2D = Codes(gSymbol2DList);
    ASSERT_EQ(codes3D.size(), 51u);
    ASSERT_EQ(codes2D.size(), 51u);
    EXPECT_EQ(std::vector<int16_t>(codes3D.begin(), codes3D.begin() + 5), (std::vector<int16_t>{55, 65, 66, 67, 70}));
    EXPECT_EQ(std::vector<int16_t>(codes2D.begin(), codes2D.begin() + 5), (std::vector<int16_t>{55, 65, 66, 67, 68}));
    // Both lists hold the same codes and differ only in order: the fifth entry is 70 in 3D and 68
    // in 2D.
    EXPECT_EQ(std::set<int16_t>(codes3D.begin(), codes3D.end()), std::set<int16_t>(codes2D.begin(), codes2D.end()));
    EXPECT_EQ(std::set<int16_t>(codes3D.begin(), codes3D.end()).size(), 51u);
    EXPECT_EQ(codes3D.back(), 120);
    EXPECT_EQ(codes2D[9], 73);   // SWSINGL is tenth in 2D
    EXPECT_EQ(codes2D[46], 124); // the baseboard heater is 47th
    for (const Objex* e = gSymbol3DList; e; e = e->next) {
        EXPECT_EQ(e->firstChild, nullptr);
        if (e->next) {
            EXPECT_EQ(e->next->prev, e);
        }
    }
}

TEST_F(SymbolFilesTest, EntriesHoldTheirFilesCentredAndFreeOfTheDocument)
{
    // 146 is a fixed component, centred in depth; 55 has its back on the origin.
    Put(LocalDomainOEMSym3DPath(), "LTRECESSEDUp3D.qtm", SymbolFile(2));
    Put(LocalDomainOEMSym2DPath(), "ltrecessedup2d.QTM", SymbolFile(1));  // case differs on disk
    Put(LocalDomainOEMSym3DPath(), "RECSINGL3D.QTM", SymbolFile(2, true));
    LoadWithFirstDocument();

    Objex* recessed3D = FindSymbolListEntry(gSymbol3DList, 146);
    ASSERT_NE(recessed3D, nullptr);
    ASSERT_EQ(CountList(recessed3D->firstChild), 2);
    // Starts empty and grows with each piece, so the checks below see both squares together: 30
    // wide and 10 deep, centred to -15..15 and -5..5.
    Float3DRect box = EmptyBounds3D();
    for (Objex* piece = recessed3D->firstChild; piece; piece = piece->next) {
        EXPECT_EQ(piece->type, 146);
        EXPECT_EQ(piece->parent, recessed3D);
        EXPECT_EQ(piece->layer, nullptr);
        GetObject3DBounds(piece, false, &box, false);
    }
    EXPECT_EQ(box.floatLeft, -15.0f);
    EXPECT_EQ(box.floatRight, 15.0f);
    EXPECT_EQ(box.floatBack, -5.0f);
    EXPECT_EQ(box.floatFront, 5.0f);
    EXPECT_EQ(CountList(FindSymbolListEntry(gSymbol2DList, 146)->firstChild), 1);

    // A group's members become the entry's pieces; the group itself is not kept.
    Objex* receptacle = FindSymbolListEntry(gSymbol3DList, 55);
    ASSERT_EQ(CountList(receptacle->firstChild), 2);
    box = EmptyBounds3D();
    for (Objex* piece = receptacle->firstChild; piece; piece = piece->next) {
        EXPECT_EQ(piece->type, 55);
        GetObject3DBounds(piece, false, &box, false);
    }
    // Depth 20..30 is moved to 0..10 here, where the fixed component above got -5..5.
    EXPECT_EQ(box.floatBack, 0.0f);
    EXPECT_EQ(box.floatFront, 10.0f);
    EXPECT_EQ(FindSymbolListEntry(gSymbol2DList, 55)->firstChild, nullptr);
}

TEST_F(SymbolFilesTest, FilesOfOtherVersionsOrDamagedLeaveTheirEntryEmpty)
{
    Bytes file = SymbolFile(2);
    Objex entry{};
    entry.type = 65;
    const fs::path path = roots.root() / "RECGFI3D.QTM";
    auto read = [&](const Bytes& bytes) {
        roots.Write(path, std::string(bytes.begin(), bytes.end()));
        return Symbol2DFileRead(path.c_str(), &entry);
    };
    ASSERT_EQ(read(file), 1);
    EXPECT_EQ(CountList(entry.firstChild), 2);
    // The entry is emptied again, since the null checks below would otherwise fail on the pieces
    // of this good read. The loop ends only because DeleteObj also takes the piece off its parent.
    while (entry.firstChild)
        DeleteObj(entry.firstChild);

    Bytes old = file;
    // The version is a big-endian long at the start of the file, so its low half is in bytes 2 and
    // 3: 0x2968 is 10600.
    old[2] = 0x29;  // 10600
    old[3] = 0x68;
    EXPECT_EQ(read(old), 0);
    EXPECT_EQ(entry.firstChild, nullptr);
    // The first cut falls inside the version itself. The last loses only the final 20 bytes, and
    // the entry must still end up empty rather than keep the pieces before the cut.
    for (size_t cut : {size_t{3}, size_t{100}, file.size() - 20}) {
        EXPECT_EQ(read(Bytes(file.begin(), file.begin() + cut)), 0) << cut;
        EXPECT_EQ(entry.firstChild, nullptr) << cut;
    }
    EXPECT_EQ(Symbol2DFileRead((roots.root() / "none.QTM").c_str(), &entry), 0);
    EXPECT_EQ(Symbol2DFileRead(path.c_str(), nullptr), 0);
}

}  // namespace
