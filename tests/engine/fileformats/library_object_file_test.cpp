/*
 * Exercises ObjectFileRead and ObjectFileWrite through real files in a temporary folder. Input
 * comes either from byte images built by FileWith and StoredObject or from objects selected in one
 * document and saved by WriteSource. Reads land in the current layer of doc, while writes need
 * source to be made the current document for their duration. The tests then look at the resulting
 * pieces, the alerts and calls recorded by the shell, and the files left on disk.
 */
#include "engine/fileformats/library_object_file.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/model/dispatch.h"
#include "engine/model/edit_state.h"
#include "engine/model/globals.h"
#include "engine/model/palettes.h"
#include "engine/model/selection.h"
#include "tests/engine/fileformats/stream_test_support.h"
#include "tests/engine/model/temp_content.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/fuzz_seeds.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char kLoadFailed[] = "Unable to load the object file.";

// One stored point: kind, three flags, four vectors (stored values), two
// textures and four floats.
void StoredPoint(ByteBuilder& b, Vector3 position, int32_t left = 0, int32_t right = 0)
{
    // A point takes 77 bytes: 2 for the kind, 3 flags, 48 for four vectors, 8 for two textures and
    // 16 for four floats. DamagedFilesAddNothing cuts by this size, so a change of layout here
    // must be carried over there.
    b.S(0).B(0).B(1).B(0);
    b.F(0).F(0).F(0);
    // Coordinates go out exactly as given, so a caller that wants 10 after reading has to pass 30.
    b.F(position.x).F(position.y).F(position.z);
    b.F(0).F(0).F(0);
    b.F(0).F(0).F(0);
    b.L(left).L(right);
    b.F(0.25f).F(0.5f).F(0).F(0);
}

// An object record after its tag, of the given version's layout.
void StoredObject(ByteBuilder& b, int32_t version, int16_t type, std::vector<Vector3> points,
                  int16_t fillPattern = 0, int32_t left = 0)
{
    b.S(type).B(1).B(1);
    // The first colour comes back on the right side of untextured points and the third on the left
    // side.
    b.Color(100, 200, 300).Color(1, 2, 3).Color(400, 500, 600);
    // The point count stands here in the header and a second time directly before the points.
    b.F(2.0f).S(1).S(fillPattern).S(1).L(static_cast<int32_t>(points.size()));
    b.B(0).S(0).L(0);
    for (int i = 0; i < 8; ++i)
        b.FLe(static_cast<float>(i));
    b.S(2);
    // Only 10002 has this extra byte and float. They come back as explicitUV 1 and spareFloat 7.5,
    // and leaving them out would shift the points that follow.
    if (version == 10002)
        b.B(1).F(7.5f);
    b.L(static_cast<int32_t>(points.size()));
    for (const Vector3& p : points)
        StoredPoint(b, p, left);
}

// The header is a version, a short and the settings length, and the callback then writes the
// tagged records. No closing tag is added here, so each test decides whether its file has one.
Bytes FileWith(int32_t version, const std::function<void(ByteBuilder&)>& objects, int32_t settingsLength = 0)
{
    ByteBuilder b;
    b.L(version).S(2).L(settingsLength);
    // Any positive length is followed by the same 680 zero bytes, whatever its value.
    if (settingsLength > 0)
        b.Zeros(680);
    objects(b);
    return b.bytes;
}

// Holds two documents, so that what was written and what was read back can be compared side by
// side.
class LibraryObjectFileTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The order matters: doc is made second and receives the reads without any switch of
        // gCurDocument, whereas writing from source needs one.
        source = NewDocument();
        doc = NewDocument();
        ASSERT_TRUE(source && doc);
        path = (files.root() / "Chair.QOB").string();
    }

    void TearDown() override
    {
        // Objects of both documents go before the base fixture is torn down, the reverse of the
        // order in SetUp.
        DeleteDocumentObjects(source);
        DeleteDocumentObjects(doc);
        EngineTest::TearDown();
    }

    void Store(const Bytes& bytes)
    {
        // The size is passed explicitly because the images are full of zero bytes, at which a
        // plain C string would end.
        KeepFuzzSeed("library_object", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        files.Write(path, std::string(bytes.begin(), bytes.end()));
    }
    // Replaces whatever lies at path and then loads it. Objects from earlier reads stay in doc, so
    // a test that counts them has to clear doc or allow for them.
    bool Read(const Bytes& bytes)
    {
        Store(bytes);
        return ObjectFileRead(path.c_str());
    }

    // The switch to source ends with this function, so a read that follows goes into doc again.
    bool WriteSource()
    {
        ScopedGlobal<DocumentModel*> current(gCurDocument, source);
        return ObjectFileWrite(path.c_str());
    }

    // Selection is what puts an object into the file, since the writer leaves unselected ones out.
    // The layer owns the object afterwards and TearDown removes it.
    Objex* AddSelected(int16_t type, int points, float x, Layer* layer = nullptr)
    {
        layer = layer ? layer : source->itsCurLayer;
        Objex* o = MakeObject(type, layer, points, x);
        AppendObjectToLayer(o, layer);
        SelectObj(o, kSelect, 0);
        return o;
    }

    // Pieces that are read get appended to this layer behind those already there.
    Layer* Plan() const { return doc->itsCurLayer; }

    DocumentModel* source = nullptr;
    DocumentModel* doc = nullptr;
    TempContent files;
    std::string path;
};

// A stored (30, -60, 90) must come out as (10, -20, 30). Multiples of three keep the division
// exact, which lets the test compare floats for equality.
TEST_F(LibraryObjectFileTest, StoredCoordinatesAreThreeTimesTheirValue)
{
    ASSERT_TRUE(Read(FileWith(10000, [](ByteBuilder& b) {
        b.S(200);
        StoredObject(b, 10000, kClosedPolygonObj, {{30, -60, 90}, {3, 0, 0}, {0, 0, 3}});
        b.S(400);
    })));
    ASSERT_EQ(CountObjects(Plan()), 1);
    Objex* piece = Plan()->firstObject;
    // The record said closed polygon, but a piece comes in as an imported solid whatever its
    // stored kind.
    EXPECT_EQ(piece->type, kImportedSolidObj);
    EXPECT_EQ(piece->firstPoint->position.x, 10.0f);
    EXPECT_EQ(piece->firstPoint->position.y, -20.0f);
    EXPECT_EQ(piece->firstPoint->position.z, 30.0f);
    EXPECT_EQ(piece->pointCount, 3);
    EXPECT_EQ(piece->planBits, doc->itsDocState->currentPlan);
    EXPECT_TRUE(IsObjectSelected(piece));
    // Untextured sides take the object's colours.
    EXPECT_EQ(piece->firstPoint->leftColor, Rgb(400, 500, 600));
    // These are the third and the first of the three colours that StoredObject writes, in that
    // order.
    EXPECT_EQ(piece->firstPoint->rightColor, Rgb(100, 200, 300));
    EXPECT_EQ(shell.CountCalls("ObjectChanged3D"), 1);
}

// The companion shares the stem of the object file, here Chair, and its setting must not leak into
// the next read. The same bytes are therefore read twice, once with a companion and once under a
// name that has none.
TEST_F(LibraryObjectFileTest, CompanionInfoFileMakesPiecesTwoDimensionalForOneRead)
{
    const Bytes file = FileWith(10001, [](ByteBuilder& b) {
        b.S(200);
        StoredObject(b, 10001, kOpenPolygonObj, {{0, 0, 0}, {3, 0, 3}});
        b.S(400);
    });
    files.Write(files.root() / "Chair.OBD", "[Style]\nObject2D=1\n");
    ASSERT_TRUE(Read(file));
    EXPECT_EQ(Plan()->firstObject->type, kLibraryPiece2DObj);
    // The flag is back at 0 as soon as the read has ended, which is what keeps the next file
    // unaffected.
    EXPECT_EQ(gObjectStyle2D, 0);

    path = (files.root() / "Table.QOB").string();
    ASSERT_TRUE(Read(file));
    // The second read appended its piece behind the first, so it is found through next.
    EXPECT_EQ(Plan()->firstObject->next->type, kImportedSolidObj);
}

// Covers both ends of the accepted range and one version just outside each of them.
TEST_F(LibraryObjectFileTest, ReadsVersions10000To10002Only)
{
    for (int32_t version : {10000, 10001, 10002, 10003, 9999}) {
        SCOPED_TRACE(version);
        // Both the document and the shell's record are emptied per version, so the counts below
        // belong to one read.
        DeleteDocumentObjects(doc);
        shell.Clear();
        const bool known = version >= 10000 && version <= 10002;
        const bool read = Read(FileWith(version, [version](ByteBuilder& b) {
            b.S(200);
            StoredObject(b, version, kClosedPolygonObj, {{0, 0, 0}, {3, 0, 0}, {3, 0, 3}});
            b.S(400);
        }));
        EXPECT_EQ(read, known);
        EXPECT_EQ(CountObjects(Plan()), known ? 1 : 0);
        if (version == 10002) {
            EXPECT_EQ(Plan()->firstObject->explicitUV, 1);
            EXPECT_EQ(Plan()->firstObject->spareFloat, 7.5f);
        }
        if (!known) {
            ASSERT_EQ(shell.alerts().size(), 1u);
            EXPECT_EQ(shell.alerts()[0].message, kLoadFailed);
            EXPECT_EQ(shell.alerts()[0].informative,
                      "The file '" + path +
                          "' might be damaged or created with a more recent version of 3D Forgewell");
            EXPECT_EQ(shell.CountCalls("CloseMainWindowSheet"), 1);
        }
    }
    // The last turn of the loop was the refused 9999, whose single alert is still recorded. A
    // count that stays at 1 shows that the missing file added none.
    EXPECT_FALSE(ObjectFileRead((files.root() / "missing.QOB").c_str()));
    EXPECT_EQ(shell.alerts().size(), 1u);  // no message for a file that is not there
}

// The 680 bytes of settings and the stored layer must be consumed without effect, or the object
// record after them would be read from the wrong place.
TEST_F(LibraryObjectFileTest, OldSettingsBlockIsPassedOver)
{
    auto objects = [](ByteBuilder& b) {
        b.S(100).Zeros(256).B(1).B(1).F(96.0f);  // a layer record, thrown away
        b.S(200);
        StoredObject(b, 10000, kClosedPolygonObj, {{0, 0, 0}, {3, 0, 0}, {3, 0, 3}});
        b.S(400);
    };
    ASSERT_TRUE(Read(FileWith(10000, objects, 680)));
    EXPECT_EQ(CountObjects(Plan()), 1);
    EXPECT_EQ(GetLayerFromName("First Floor"), doc->itsLayers);
    // The document still has exactly its three layers, so the stored layer record did not become a
    // fourth.
    EXPECT_EQ(doc->itsLayers->next->next->next, nullptr);
}

// Two members at x 0 and 30 are written through their group, next to an object that is not
// selected. Reading must give two pieces without parent or children, in the members' order.
TEST_F(LibraryObjectFileTest, GroupsAreDroppedAndTheirMembersStayAlone)
{
    Objex* group = AddSelected(kGroupObj, 1, 0.0f);
    for (int i = 0; i < 2; ++i)
        AppendChildToObject(MakeObject(kClosedPolygonObj, source->itsCurLayer, 4, 30.0f * i), group);
    // The group is selected once more because AddSelected selected it before it had any members.
    SelectObj(group, kSelect, 0);
    Objex* unselected = MakeObject(kClosedPolygonObj, source->itsCurLayer, 4, 90.0f);
    AppendObjectToLayer(unselected, source->itsCurLayer);
    ASSERT_TRUE(WriteSource());

    ASSERT_TRUE(ObjectFileRead(path.c_str()));
    ASSERT_EQ(CountObjects(Plan()), 2);
    for (Objex* o = Plan()->firstObject; o; o = o->next) {
        EXPECT_EQ(o->type, kImportedSolidObj);
        EXPECT_EQ(o->parent, nullptr);
        EXPECT_EQ(o->firstChild, nullptr);
        EXPECT_TRUE(IsObjectSelected(o));
        EXPECT_EQ(CountPoints(o), 4);
    }
    EXPECT_EQ(Plan()->firstObject->next->firstPoint->position.x, 30.0f);
}

// Follows the fields that change on the way out and back: kinds become imported solids, a palette
// reference turns into a colour, and the fill pattern returns in optionValue.
TEST_F(LibraryObjectFileTest, PiecesComeBackAsTheyWereWritten)
{
    Objex* custom = AddSelected(kImportedSolidObj, 4, 0.0f);
    custom->subtype = 158;
    custom->fillPattern = 3;
    Objex* open = AddSelected(kOpenPolygonObj, 3, 40.0f);
    open->closed = 0;
    open->textureID = 1234;
    {
        ScopedGlobal<DocumentModel*> current(gCurDocument, source);
        // The lookup takes no document, so source has to be current or the entry of doc would be
        // changed.
        PaletteList* entry = GetPaletteEntryFromRefID(1);
        ASSERT_NE(entry, nullptr);
        entry->kind = kPaletteEntryColor;
        // Each channel is widened by 257 when the reference is resolved: 10, 20, 30 become 2570,
        // 5140, 7710.
        entry->color = Rgb(10, 20, 30);
    }
    open->firstPoint->leftTextureID = PaletteReferenceID(1);
    open->firstPoint->rightColor = Rgb(7, 8, 9);
    ASSERT_TRUE(WriteSource());
    // The writer takes the pen and fill colours from the first point's sides.
    EXPECT_EQ(open->penColor, Rgb(2570, 5140, 7710));
    EXPECT_EQ(open->fillColor, Rgb(7, 8, 9));

    ASSERT_TRUE(ObjectFileRead(path.c_str()));
    ASSERT_EQ(CountObjects(Plan()), 2);
    Objex* first = Plan()->firstObject;
    Objex* second = first->next;
    EXPECT_EQ(first->type, kImportedSolidObj);
    EXPECT_EQ(first->subtype, 158);
    // This is the fillPattern of 3 set on the source object, which comes back in another field.
    EXPECT_EQ(first->optionValue, 3);
    EXPECT_EQ(second->type, kImportedSolidObj);
    EXPECT_EQ(second->subtype, 0);
    EXPECT_EQ(second->closed, 0);
    EXPECT_EQ(second->textureID, 1234);
    EXPECT_EQ(second->firstPoint->leftTextureID, 0);  // the reference went out as its entry's texture
    EXPECT_EQ(second->firstPoint->leftColor, Rgb(2570, 5140, 7710));
    for (Poinz *p = second->firstPoint, *q = open->firstPoint; p && q; p = p->next, q = q->next) {
        EXPECT_EQ(p->position.x, q->position.x);
        EXPECT_EQ(p->position.z, q->position.z);
    }
}

// One bad record must not take its neighbours with it: of three records, only the middle one
// survives.
TEST_F(LibraryObjectFileTest, InvalidPiecesAreDroppedOneByOne)
{
    ASSERT_TRUE(Read(FileWith(10000, [](ByteBuilder& b) {
        b.S(200);
        // A stored 3.3e6 is a coordinate of 1.1e6 after the division by three, which is too far
        // out to be kept.
        StoredObject(b, 10000, kClosedPolygonObj, {{0, 0, 0}, {3.3e6f, 0, 0}, {0, 0, 3}});
        b.S(200);
        StoredObject(b, 10000, kFloorObj, {{0, 0, 0}, {3, 0, 0}});  // a floor becomes a piece and stays
        b.S(200);
        StoredObject(b, 10000, kClosedPolygonObj, {});
        b.S(400);
    })));
    ASSERT_EQ(CountObjects(Plan()), 1);
    // Two points identify the survivor as the former floor.
    EXPECT_EQ(CountPoints(Plan()->firstObject), 2);
}

// Cuts a good file at every length short of the whole. Each cut either loads complete pieces or
// fails with the alert and leaves the document empty, even when whole objects came before the
// break.
TEST_F(LibraryObjectFileTest, DamagedFilesAddNothing)
{
    for (int i = 0; i < 3; ++i)
        AddSelected(kClosedPolygonObj, 4, 30.0f * i);
    ASSERT_TRUE(WriteSource());
    const std::string text = TempContent::Read(path);
    const Bytes good(text.begin(), text.end());
    int accepted = 0;
    for (size_t length = 0; length < good.size(); ++length) {
        DeleteDocumentObjects(doc);
        shell.Clear();
        if (Read(Bytes(good.begin(), good.begin() + length))) {
            // A file may end between records.
            ++accepted;
            // An accepted cut may hold fewer pieces, but none with part of its points.
            for (Objex* o = Plan()->firstObject; o; o = o->next)
                EXPECT_EQ(CountPoints(o), 4) << length;
        } else {
            EXPECT_EQ(CountObjects(Plan()), 0) << length;
            EXPECT_TRUE(shell.ShowedAlert(kLoadFailed)) << length;
        }
    }
    // The sum is three layer records, three objects and the bare header, which makes 7.
    EXPECT_EQ(accepted, 3 + 3 + 1);  // after the header, after each layer record, after each object
    // A count that no file can hold.
    ASSERT_FALSE(Read(FileWith(10000, [](ByteBuilder& b) {
        b.S(200);
        StoredObject(b, 10000, kClosedPolygonObj, {{0, 0, 0}});
        // The record ends in a 4-byte count and one 77-byte point. Both are cut off and a huge
        // count is put in their place.
        b.bytes.resize(b.bytes.size() - 77 - 4);
        b.L(0x7FFFFFFF);
    })));
    EXPECT_EQ(CountObjects(Plan()), 0);
}

// During a drop the piece takes its plan bits from the workbench object, here 32, and
// ObjectChanged3D is not called.
TEST_F(LibraryObjectFileTest, DropsInProgressAreNotRendered)
{
    ScopedGlobal<uint8_t> drop(gSymbarObjectDrop, 1);
    // Declared before the scoped pointer to it, so the global is restored before this object goes
    // out of scope.
    Objex bench{};
    bench.planBits = 32;
    ScopedGlobal<Objex*> workbench(gWorkbenchObject, &bench);
    ASSERT_TRUE(Read(FileWith(10000, [](ByteBuilder& b) {
        b.S(200);
        StoredObject(b, 10000, kClosedPolygonObj, {{0, 0, 0}, {3, 0, 0}, {3, 0, 3}});
    })));
    EXPECT_EQ(CountObjects(Plan()), 1);
    EXPECT_EQ(Plan()->firstObject->planBits, 32);
    EXPECT_EQ(shell.CountCalls("ObjectChanged3D"), 0);
}

// The write goes to a folder that does not exist. It must report failure by its result alone,
// without an alert, and leave the earlier file as it was.
TEST_F(LibraryObjectFileTest, WritingFailsWithoutDamagingTheOldFile)
{
    AddSelected(kClosedPolygonObj, 4, 0.0f);
    files.Write(path, "old");
    // WriteSource writes to path, so the old location is remembered before path is redirected.
    const std::string target = path;
    path = (files.root() / "missing" / "x.QOB").string();
    EXPECT_FALSE(WriteSource());
    EXPECT_EQ(TempContent::Read(target), "old");
    EXPECT_TRUE(shell.alerts().empty());
}

}  // namespace
