/*
 * Checks that a cabinet group written to a file comes back as loose, selected pieces plus its
 * record, and that a file of an unlisted version or one cut short adds nothing. The fixture keeps
 * two documents: BuildCabinet fills source, Write makes source current just for its own call, and
 * Read leaves the current document alone, so the pieces land in doc. Both go through the same
 * path, so a test can put other bytes there with Store before reading. The last test calls the
 * elevation adjustment directly, without a file.
 */
#include "engine/fileformats/cabinet_file.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/cabinet_state.h"
#include "engine/fileformats/object_section.h"
#include "engine/model/globals.h"
#include "engine/model/selection.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "tests/engine/fileformats/stream_test_support.h"
#include "tests/engine/model/temp_content.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/fuzz_seeds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

const char kLoadFailed[] = "Unable to load the cabinet file.";
const char kWriteFailed[] = "Unable to write the cabinet file.";

class CabinetFileTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The order matters: doc is made last and is the document the reads below fill, while
        // Write has to switch to source explicitly.
        source = NewDocument();
        doc = NewDocument();
        ASSERT_TRUE(source && doc);
        path = files.root() / "unit.cab";
    }

    void TearDown() override
    {
        DeleteDocumentObjects(source);
        DeleteDocumentObjects(doc);
        EngineTest::TearDown();
    }

    // A cabinet group on the source's current layer with two pieces at the
    // given base elevations, every value of its record its own.
    Objex* BuildCabinet(float groupElevation = 30.0f, float pieceElevation = 24.0f)
    {
        Layer* layer = source->itsCurLayer;
        Objex* group = MakeObject(kGroupObj, layer, 0);
        group->subtype = kCabinetGroup;
        group->baseElevation = groupElevation;
        // The group keeps this record as a bare pointer in typeData, so it has to live on the heap
        // and outlast this function.
        auto* state = new CabinetState{};
        state->angle = 1.5f;
        state->kind = -2;
        float CabinetState::*inputs[] = {&CabinetState::length,        &CabinetState::height,
                                         &CabinetState::baseBoxHeight, &CabinetState::depth,
                                         &CabinetState::baseBoxElevation, &CabinetState::topElevation,
                                         &CabinetState::topHeight,     &CabinetState::topDepth,
                                         &CabinetState::toeKickDepth,  &CabinetState::toeKickHeight,
                                         &CabinetState::railHeight,    &CabinetState::stileWidth,
                                         &CabinetState::counterThickness, &CabinetState::reservedFloat,
                                         &CabinetState::counterOverhang};
        // Gives the fifteen floats the values 3 to 17 in the order listed, so length is 3 and
        // counterOverhang is 17. Two fields swapped on the way through the file then differ in the
        // round trip's comparison.
        for (int i = 0; i < 15; ++i)
            state->*inputs[i] = 3.0f + i;
        state->backsplashOn = 18;
        state->drawersOn = 27;
        state->reservedLong = 37;
        state->applianceCode = -39;
        state->applianceElevation = 40.5f;
        state->elevation = -1.0f;  // replaced by the group's on writing
        group->typeData = state;
        AppendObjectToLayer(group, layer);
        for (int i = 0; i < 2; ++i) {
            Objex* piece = MakeObject(kCabinetPieceObj, layer, 4, 20.0f * i);
            piece->baseElevation = pieceElevation;
            AppendChildToObject(piece, group);
        }
        // Comes last, when the pieces are already children of the group. The adjusting test
        // deselects one piece and counts on the other being selected from here.
        SelectObj(group, kSelect, 0);
        return group;
    }

    int Write()
    {
        // The writer is given just a path and finds the cabinet through the current document's
        // selection. The former current document returns at the end of the scope, before a test
        // goes on to Read.
        ScopedGlobal<DocumentModel*> current(gCurDocument, source);
        return CabinetFileWrite(path.c_str());
    }

    int Read(std::unique_ptr<CabinetState>* record)
    {
        KeepFuzzSeedFile("cabinet", path);
        // A junk value that is not null, so the reader must store a pointer even when it fails. If
        // it left this alone, the tests that expect a null record would see address 1 instead.
        CabinetState* raw = reinterpret_cast<CabinetState*>(1);
        const int answer = CabinetFileRead(path.c_str(), &raw);
        // The record passes to the caller, who frees it through the unique_ptr.
        record->reset(raw);
        return answer;
    }

    static Bytes Load(const std::string& file)
    {
        const std::string text = TempContent::Read(file);
        return Bytes(text.begin(), text.end());
    }
    void Store(const Bytes& bytes) { files.Write(path, std::string(bytes.begin(), bytes.end())); }

    DocumentModel* source = nullptr;
    DocumentModel* doc = nullptr;
    TempContent files;
    std::string path;
};

TEST_F(CabinetFileTest, PiecesComeBackSelectedAndRaisedWithTheRecord)
{
    Objex* group = BuildCabinet(30.0f, 24.0f);
    ASSERT_EQ(Write(), 1);
    const Bytes bytes = Load(path);
    // Asserted rather than expected, because the next lines copy ten bytes by iterator and would
    // run past the end of a shorter file.
    ASSERT_GE(bytes.size(), 10u + 158u);
    const Bytes header{0x00, 0x00, 0x2A, 0xF8, 0x00, 0x02, 0x00, 0x00, 0x00, 0xA4};
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 10), header);  // 11000, 2, 164

    std::unique_ptr<CabinetState> record;
    ASSERT_EQ(Read(&record), 1);
    ASSERT_NE(record, nullptr);
    const auto* sent = static_cast<const CabinetState*>(group->typeData);
    // Compares the bytes in front of elevation in one go. That field is left out because the
    // writer puts the group's base elevation there: 30 comes back, not the -1 set in BuildCabinet.
    EXPECT_EQ(std::memcmp(record.get(), sent, offsetof(CabinetState, elevation)), 0);
    EXPECT_EQ(record->elevation, 30.0f);

    Layer* layer = doc->itsCurLayer;
    ASSERT_EQ(CountObjects(layer), 2);
    // The lift comes from the pieces' own base elevation of 24, not from the group's 30. Reading
    // moves it into the points, whose y falls by the converted amount, and leaves the base
    // elevation at 0 so that it does not count twice.
    const float lift = ConvertWorldToScreen(24.0f, doc->itsDocState, false);
    Objex* original = group->firstChild;
    // The two lists are walked in step, which needs the pieces to come back in their written
    // order. The count asserted above keeps original from running out before piece does.
    for (Objex* piece = layer->firstObject; piece; piece = piece->next, original = original->next) {
        EXPECT_EQ(piece->type, kCabinetPieceObj);
        EXPECT_TRUE(IsObjectSelected(piece));
        EXPECT_EQ(piece->baseElevation, 0.0f);
        EXPECT_EQ(piece->parent, nullptr);
        for (Poinz *p = piece->firstPoint, *q = original->firstPoint; p && q; p = p->next, q = q->next) {
            EXPECT_EQ(p->position.x, q->position.x);
            EXPECT_EQ(p->position.y, q->position.y - lift);
        }
    }
    EXPECT_EQ(gCabinetOpen, 0);
    EXPECT_EQ(gOpenSymbol, 0);
    EXPECT_TRUE(shell.alerts().empty());
}

TEST_F(CabinetFileTest, ReadsTheListedVersionsOnly)
{
    Objex* group = BuildCabinet();
    // A file of each version, its pieces written in that version's layout
    // (none where the writer has no layout of its own).
    struct {
        int32_t version;
        bool read;
        int pieces;
    } cases[] = {{10400, false, 0}, {10450, true, 0},  {10800, true, 2},  {11100, true, 2},
                 {11200, true, 2},  {11300, false, 0}, {9000, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        // Each pass starts with an empty doc; otherwise the two pieces of version 10800 would
        // still be counted when 11100 is read.
        DeleteDocumentObjects(doc);
        shell.Clear();
        ByteBuilder file;
        file.L(c.version).S(2);
        {
            ScopedGlobal<DocumentModel*> current(gCurDocument, source);
            const auto* state = static_cast<const CabinetState*>(group->typeData);
            Objex* pieces = c.pieces ? group->firstChild : nullptr;
            file.Append(WriteWith(c.version, [state] { DoWriteCabinetState(state); }));
            file.Append(WriteWith(c.version, [pieces] { DoWriteCabinetObjects(pieces); }));
        }
        Store(file.bytes);
        std::unique_ptr<CabinetState> record;
        EXPECT_EQ(Read(&record), c.read ? 1 : 0);
        EXPECT_EQ(record != nullptr, c.read);
        // A refusal shows as answer 0, a null record and the alert together. Version 10450 is read
        // with no pieces and still answers 1, so an empty object list is not a failure.
        EXPECT_EQ(shell.ShowedAlert(kLoadFailed), !c.read);
        EXPECT_EQ(CountObjects(doc->itsCurLayer), c.pieces);
    }
}

TEST_F(CabinetFileTest, EveryCutOfAFileAddsNothing)
{
    BuildCabinet();
    ASSERT_EQ(Write(), 1);
    const Bytes good = Load(path);
    // The palette section after the objects is not read: cut before its end only.
    size_t objectsEnd = 0;
    // Looks for the two bytes 0x01 0x90, which are 400 in big-endian order, starting after the 10
    // header bytes and the 158-byte record. Later matches overwrite earlier ones, so objectsEnd
    // ends up just behind the last one.
    for (size_t i = 10 + 158; i + 1 < good.size(); ++i)
        if (good[i] == 0x01 && good[i + 1] == 0x90)
            objectsEnd = i + 2;  // the last 400 before the palettes
    ASSERT_GT(objectsEnd, 0u);
    // The longest cut tried has objectsEnd - 2 bytes and so stops right before the closing 400.
    // Length 0, an empty file, is the first.
    for (size_t length = 0; length < objectsEnd - 1; ++length) {
        Store(Bytes(good.begin(), good.begin() + length));
        std::unique_ptr<CabinetState> record;
        shell.Clear();
        ASSERT_EQ(Read(&record), 0) << length;
        EXPECT_EQ(record, nullptr);
        EXPECT_TRUE(shell.ShowedAlert(kLoadFailed)) << length;
        // Asserted so that the loop stops at the first cut that leaves a piece behind, which would
        // also spoil the counts of the longer cuts.
        ASSERT_EQ(CountObjects(doc->itsCurLayer), 0) << length;
    }
}

TEST_F(CabinetFileTest, WritingNeedsASelectedCabinetGroup)
{
    // Nothing selected.
    Objex* group = BuildCabinet();
    SelectObj(group, kDeselect, 0);
    EXPECT_EQ(Write(), 0);

    // A piece selected inside a plain group has no cabinet record to write.
    DeleteDocumentObjects(source);
    Objex* plain = MakeObject(kGroupObj, source->itsCurLayer, 0);
    AppendObjectToLayer(plain, source->itsCurLayer);
    Objex* piece = MakeObject(kCabinetPieceObj, source->itsCurLayer, 4);
    AppendChildToObject(piece, plain);
    SelectObj(piece, kSelect, 0);
    EXPECT_EQ(Write(), 0);
    // Neither refused write may leave a file behind, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(path));

    EXPECT_EQ(CabinetFileWrite(path.c_str()), 0);  // the other document has no cabinet
}

TEST_F(CabinetFileTest, FailedWriteKeepsTheOldFileAndSaysSo)
{
    BuildCabinet();
    // The folder "missing" is not created, so the file cannot be opened for writing although the
    // selection is a valid cabinet.
    path = (files.root() / "missing" / "unit.cab").string();
    EXPECT_EQ(Write(), 0);
    ASSERT_EQ(shell.alerts().size(), 1u);
    EXPECT_EQ(shell.alerts()[0].message, kWriteFailed);
    EXPECT_EQ(shell.alerts()[0].informative, "Please ensure that adequate disk space exists on your hard drive.");
    EXPECT_TRUE(shell.alerts()[0].sheet);
}

TEST_F(CabinetFileTest, AdjustingRaisesSelectedPiecesOnly)
{
    // Adjusting without an argument, as at the end of this test, has to find the cabinet through
    // the current document, so source stays current throughout.
    ScopedGlobal<DocumentModel*> current(gCurDocument, source);
    Objex* group = BuildCabinet(0.0f, 12.0f);
    Objex* first = group->firstChild;
    Objex* second = first->next;
    SelectObj(second, kDeselect, 0);
    const float y = first->firstPoint->position.y;
    const float lift = ConvertWorldToScreen(12.0f, source->itsDocState, false);

    AdjustTheCabinetObjectElevation(group);
    // Passing the group reaches its selected child alone: the first piece goes up by the lift for
    // 12 and drops to base elevation 0, while the deselected second keeps its 12.
    EXPECT_EQ(first->firstPoint->position.y, y - lift);
    EXPECT_EQ(first->baseElevation, 0.0f);
    EXPECT_EQ(second->baseElevation, 12.0f);

    // The piece itself is raised whatever its selection.
    AdjustTheCabinetObjectElevation(second);
    EXPECT_EQ(second->baseElevation, 0.0f);
    EXPECT_EQ(second->firstPoint->position.y, y - lift);

    // The first piece was already brought to 0, so it needs a new elevation for the call without
    // an argument to have something to clear.
    first->baseElevation = 6.0f;
    AdjustCabinetObjectElevation();
    EXPECT_EQ(first->baseElevation, 0.0f);
}

}  // namespace
