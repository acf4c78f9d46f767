#include "engine/fileformats/document_file.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/model/doc_state.h"
#include "engine/model/deleting.h"
#include "engine/model/document.h"
#include "engine/model/document_lists.h"
#include "engine/model/objects.h"
#include "engine/model/render_flags.h"
#include "engine/model/type_data.h"
#include "engine/fileformats/object_section.h"
#include "engine/fileformats/palette_file.h"
#include "engine/fileformats/stream_fields.h"
#include "engine/fileformats/type_data.h"
#include "engine/model/globals.h"
#include "engine/model/palettes.h"
#include "engine/model/record_pool.h"
#include "tests/engine/fileformats/document_test_support.h"
#include "tests/engine/fileformats/every_kind_design.h"
#include "tests/engine/fileformats/stream_test_support.h"
#include "tests/support/fuzz_seeds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace document_test;

const char kSaveFailed[] = "Unable to save the plan file.";

void ExpectSameBytes(const fs::path& first, const fs::path& second)
{
    const Bytes a = FileBytes(first);
    const Bytes b = FileBytes(second);
    ASSERT_EQ(a.size(), b.size());
    const auto differ = std::mismatch(a.begin(), a.end(), b.begin());
    EXPECT_EQ(differ.first, a.end()) << "first difference at " << (differ.first - a.begin());
}

class DocumentFileTest : public DocumentFileFixture {
protected:
    static Bytes WrittenBy(void (*writer)(), int32_t version)
    {
        sWriteVersion = version;
        BeginStreamWrite();
        writer();
        return gOutDataBuffer;
    }

    static int CountObjects(const char* layerName)
    {
        const Layer* layer = GetLayerFromName(layerName);
        int count = 0;
        for (const Objex* o = layer ? layer->firstObject : nullptr; o; o = o->next)
            ++count;
        return count;
    }

    static std::string LayerNames()
    {
        std::string names;
        for (const Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next)
            names += std::string(layer->name) + (layer->visible ? "" : "(hidden)") + ";";
        return names;
    }

    static LiveViewsList* AddView(const char* name)
    {
        LiveViewsList* view = AddLiveViewsListEntry();
        std::strncpy(view->name, name, sizeof view->name - 1);
        return view;
    }
};

// One saved view with every field distinct, in the stored order (note 17,
// 20, 18, 19 in the middle), at 11200.
Builder NumberedViewRecord()
{
    Builder b;
    b.Long(5).Raw("Porch").Short(3).Byte(4);
    for (int i = 1; i <= 9; ++i)
        b.Float(static_cast<float>(i));
    b.Long(10).Short(11).Long(12).Byte(13).Long(14).Byte(15).Short(16).Byte(17).Short(18).Byte(19);
    b.Short(20).Float(21).Byte(22).Float(23).Float(24).Short(25).Float(26).Float(27).Byte(28);
    b.Long(29).Float(30).Float(31).Byte(32).Float(33).Float(34);
    return b;
}

TEST_F(DocumentFileTest, SavedViewFieldsKeepTheirStoredOrder)
{
    const Bytes section = Builder().Long(1).Append(NumberedViewRecord().bytes).bytes;
    sInputVersion = 11200;
    TakeIn(section);
    ASSERT_TRUE(DoReadLiveViews());
    ASSERT_EQ(CountLiveViewsList(), 1);
    const LiveViewsList& v = *document_->itsLiveViews;
    EXPECT_STREQ(v.name, "Porch");
    EXPECT_EQ(v.cameraMode, 3);
    EXPECT_EQ(v.setting316, 4);
    const float floats[] = {v.setting105, v.setting106, v.viewAngle, v.viewPoint.floatH, v.viewPoint.floatV,
                            v.flyAltitude, v.walkEyeHeight, v.viewTarget.floatH, v.viewTarget.floatV};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(floats[i], static_cast<float>(i + 1)) << "float " << i;
    EXPECT_EQ(v.cutAwayLevel, 10);
    EXPECT_EQ(v.cutAwayStep, 11);
    EXPECT_EQ(v.setting222, 12);
    EXPECT_EQ(v.setting107, 13);
    EXPECT_EQ(v.setting166, 14);
    EXPECT_EQ(v.setting296, 15);
    EXPECT_EQ(v.renderStyle, 16);
    EXPECT_EQ(v.setting317, 17);
    EXPECT_EQ(v.setting190, 18);
    EXPECT_EQ(v.setting189, 19);
    EXPECT_EQ(v.clearViewOpacity, 20);
    EXPECT_EQ(v.lightIntensity, 21.0f);
    EXPECT_EQ(v.sunEnabled, 22);
    EXPECT_EQ(v.sunAzimuth, 23.0f);
    EXPECT_EQ(v.sunElevation, 24.0f);
    EXPECT_EQ(v.lightBrightness, 25);
    EXPECT_EQ(v.viewPitch, 26.0f);
    EXPECT_EQ(v.shadingContrast, 27.0f);
    EXPECT_EQ(v.backgroundLighting, 28);
    EXPECT_EQ(v.liveViewDefault1, 29);
    EXPECT_EQ(v.liveViewDefault2, 30.0f);
    EXPECT_EQ(v.liveViewDefault3, 31.0f);
    EXPECT_EQ(v.texturedWire, 32);
    EXPECT_EQ(v.setting328, 33.0f);
    EXPECT_EQ(v.setting329, 34.0f);

    EXPECT_EQ(WrittenBy(&DoWriteLiveViews, 11200), section);
}

// Each version writes and reads its own record; the fields it lacks come from
// the settings and the program when read.
TEST_F(DocumentFileTest, SavedViewsOfEachVersion)
{
    const struct {
        int32_t version;
        size_t sectionSize;  // count + one view named "Porch"
    } cases[] = {
        {11200, 4 + 9 + 108}, {11100, 4 + 9 + 87}, {11000, 4 + 9 + 87}, {10900, 4 + 9 + 87}, {10800, 0},
    };
    DocState& settings = *document_->itsDocState;
    settings.liveViewDefault1 = 7;
    settings.liveViewDefault2 = 8.5f;
    settings.liveViewDefault3 = 9.5f;
    gTexturedWire = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        DeleteLiveViewsList();
        LiveViewsList* view = AddView("Porch");
        view->sunAzimuth = 123.0f;
        view->liveViewDefault1 = 70;
        view->liveViewDefault2 = 60.5f;
        view->texturedWire = 0;
        view->setting328 = 1.5f;
        view->setting329 = 2.5f;
        const Bytes section = WrittenBy(&DoWriteLiveViews, c.version);
        EXPECT_EQ(section.size(), c.sectionSize);
        if (section.empty())
            continue;

        DeleteLiveViewsList();
        sInputVersion = c.version;
        TakeIn(section);
        ASSERT_TRUE(DoReadLiveViews());
        ASSERT_EQ(CountLiveViewsList(), 1);
        const LiveViewsList& read = *document_->itsLiveViews;
        EXPECT_STREQ(read.name, "Porch");
        EXPECT_EQ(read.sunAzimuth, 123.0f);
        const bool full = c.version == 11200;
        EXPECT_EQ(read.liveViewDefault1, full ? 70 : 7);
        EXPECT_EQ(read.liveViewDefault2, full ? 60.5f : 8.5f);
        EXPECT_EQ(read.texturedWire, full ? 0 : 1);
        EXPECT_EQ(read.setting328, full ? 1.5f : 0.0f);
        EXPECT_EQ(read.setting329, full ? 2.5f : 2400.0f);
    }
}

TEST_F(DocumentFileTest, SavedViewSectionEdgeCases)
{
    const std::string longName(200, 'n');
    Builder longNamed;
    longNamed.Long(2).Long(200).Raw(longName);
    const Bytes numbered = NumberedViewRecord().bytes;
    longNamed.Append(Bytes(numbered.begin() + 9, numbered.end())).Append(numbered);

    // Count 0 keeps the document's views; a version without views reads nothing.
    sInputVersion = 11200;
    AddView("Kept");
    TakeIn(Builder().Long(0).bytes);
    ASSERT_TRUE(DoReadLiveViews());
    EXPECT_EQ(CountLiveViewsList(), 1);
    sInputVersion = 10800;
    TakeIn(Builder().Long(1).bytes);
    ASSERT_TRUE(DoReadLiveViews());
    EXPECT_EQ(GetMark(), 0u);
    EXPECT_EQ(CountLiveViewsList(), 1);

    // A long name is cut to the field and the view after it is read in place.
    sInputVersion = 11200;
    std::strcpy(document_->itsDocState->currentLiveViewName, "Kept");
    TakeIn(longNamed.bytes);
    ASSERT_TRUE(DoReadLiveViews());
    ASSERT_EQ(CountLiveViewsList(), 2);
    EXPECT_EQ(std::string(document_->itsLiveViews->name), longName.substr(0, 127));
    EXPECT_EQ(document_->itsLiveViews->setting329, 34.0f);
    EXPECT_STREQ(document_->itsLiveViews->next->name, "Porch");
    EXPECT_STREQ(document_->itsDocState->currentLiveViewName, "");

    // Names are stored in Mac OS Roman.
    DeleteLiveViewsList();
    AddView("Caf\xC3\xA9");
    const Bytes stored = WrittenBy(&DoWriteLiveViews, 11200);
    EXPECT_EQ(LongAt(stored, 4), 4);
    EXPECT_EQ(stored.at(11), 0x8E);
    DeleteLiveViewsList();
    TakeIn(stored);
    ASSERT_TRUE(DoReadLiveViews());
    EXPECT_STREQ(document_->itsLiveViews->name, "Caf\xC3\xA9");

    // A view cut short, or a name longer than the data, is damage.
    for (const Bytes& damaged : {Bytes(longNamed.bytes.begin(), longNamed.bytes.end() - 3),
                                 Builder().Long(1).Long(1000).Raw("abc").bytes,
                                 Builder().Long(1).Long(-1).bytes}) {
        TakeIn(damaged);
        EXPECT_FALSE(DoReadLiveViews());
    }
}

TEST_F(DocumentFileTest, ToolDataBlocks)
{
    DeletePlugInDataList();
    AppendPlugInDataToList(119);
    StorePlugInData(std::unique_ptr<uint8_t[]>(new uint8_t[3]{'a', 'b', 'c'}), 3, 111);
    const Bytes expected = Builder().Short(600).Long(119).Long(0).Short(601)
                               .Short(600).Long(111).Long(3).Raw("abc").Short(601).Short(602).bytes;
    EXPECT_EQ(WrittenBy(&DoWriteBlackBoxes, 11200), expected);

    // Unknown tags are passed over; the end of the data ends the section too.
    DeletePlugInDataList();
    TakeIn(Builder().Short(599).Short(600).Long(131).Long(2).Raw("xy").Short(601).bytes);
    ASSERT_TRUE(DoReadBlackBoxes());
    ASSERT_NE(document_->itsPlugIns, nullptr);
    EXPECT_EQ(document_->itsPlugIns->toolID, 131);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(document_->itsPlugIns->data), 2), "xy");

    TakeIn(Builder().Short(600).Long(131).Long(50).Raw("xy").bytes);
    EXPECT_FALSE(DoReadBlackBoxes()) << "a block longer than the data";
}

TEST_F(DocumentFileTest, FailedSaveKeepsTheLastGoodFileAndTheDirtyFlag)
{
    const fs::path good = Path("plan.dsp");
    const Bytes old(16, 0x42);
    PutFile(good, old);
    PutFile(Path("file"), old);
    const struct {
        const char* name;
        fs::path path;
        bool limitFileSize;
    } cases[] = {
        {"folder is a file", Path("file") / "plan.dsp", false},
        {"disk full", good, true},
        {"no path", fs::path(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        document_->itsDocState->documentDirty = 1;
        int written;
        {
            std::unique_ptr<ScopedFileSizeLimit> limit;
            if (c.limitFileSize)
                limit = std::make_unique<ScopedFileSizeLimit>(1024);
            written = KeyFileWrite(c.path.c_str(), 1);
        }
        EXPECT_EQ(written, 0);
        EXPECT_EQ(document_->itsDocState->documentDirty, 1);
        EXPECT_EQ(FileBytes(good), old);
    }
    EXPECT_EQ(KeyFileWrite(good.c_str(), 1), 1);
    EXPECT_EQ(document_->itsDocState->documentDirty, 0);
    EXPECT_EQ(LongAt(FileBytes(good), 0), 11200);
}

TEST_F(DocumentFileTest, RefusedFileLeavesTheDocumentAsItWas)
{
    const fs::path good = Path("good.dsp");
    ASSERT_EQ(KeyFileWrite(good.c_str(), 1), 1);
    const Bytes saved = FileBytes(good);
    Bytes oldVersion = saved;
    oldVersion[2] = 0x29;  // 10600
    oldVersion[3] = 0x68;

    const struct {
        const char* name;
        Bytes content;
    } cases[] = {
        {"version 10600", oldVersion},
        {"empty", {}},
        {"header cut short", Bytes(saved.begin(), saved.begin() + 5)},
        {"settings cut short", Bytes(saved.begin(), saved.begin() + 100)},
    };
    document_->itsDocState->zoom = 3.0f;
    Layer* const layers = document_->itsLayers;
    DocState* const settings = document_->itsDocState;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = Path("refused.dsp");
        PutFile(path, c.content);
        EXPECT_EQ(KeyFileRead(path.c_str()), 0);
        EXPECT_EQ(document_->itsLayers, layers);
        EXPECT_EQ(document_->itsDocState, settings);
        EXPECT_EQ(document_->itsDocState->zoom, 3.0f);
        EXPECT_EQ(gCurDocument, document_);
    }
    EXPECT_EQ(KeyFileRead(Path("missing.dsp").c_str()), 0);
    EXPECT_EQ(document_->itsLayers, layers);
}

TEST_F(DocumentFileTest, ExportWritesTheChosenVersionOnce)
{
    const struct {
        int tag;
        int32_t version;
        int32_t settingsLength;
    } cases[] = {{0, 10800, 3544}, {1, 10900, 3720}, {2, 11000, 3720}, {3, 11100, 3732}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        const fs::path path = Path("export.dsp");
        ASSERT_EQ(ExportDocumentFile(path.c_str(), c.tag, 0), 1);
        KeepFuzzSeedFile("document", path);
        const Bytes bytes = FileBytes(path);
        EXPECT_EQ(LongAt(bytes, 0), c.version);
        EXPECT_EQ(LongAt(bytes, 6), c.settingsLength);
        EXPECT_EQ(sWriteVersion, 11200);

        ASSERT_EQ(KeyFileWrite(path.c_str(), 1), 1);
        EXPECT_EQ(LongAt(FileBytes(path), 0), 11200) << "the next save";
    }
    EXPECT_FALSE(shell.ShowedAlert(kSaveFailed));

    EXPECT_EQ(ExportDocumentFile(Path("export.dsp").c_str(), 4, 0), 0);
    EXPECT_EQ(ExportDocumentFile((Path("file") / "x.dsp").c_str(), 0, 0), 0);
    EXPECT_EQ(shell.alerts().size(), 2u);
    EXPECT_TRUE(shell.ShowedAlert(kSaveFailed));
}

TEST_F(DocumentFileTest, NothingWithoutADocument)
{
    gCurDocument = nullptr;
    EXPECT_EQ(KeyFileWrite(Path("none.dsp").c_str(), 1), 0);
    EXPECT_FALSE(fs::exists(Path("none.dsp")));
    EXPECT_EQ(KeyFileRead(Path("none.dsp").c_str()), 0);
    gCurDocument = document_;
}

TEST_F(DocumentFileTest, EveryKindSavedOpenedAndSavedAgainIsByteIdentical)
{
    every_kind::BuildEveryKind(document_, false);
    const fs::path first = Path("first.dsp");
    const fs::path second = Path("second.dsp");
    ASSERT_EQ(KeyFileWrite(first.c_str(), 1), 1);
    KeepFuzzSeedFile("document", first);
    ASSERT_EQ(KeyFileRead(first.c_str()), 1);
    EXPECT_EQ(gCurDocument, document_);
    ASSERT_EQ(KeyFileWrite(second.c_str(), 1), 1);
    ExpectSameBytes(first, second);
}

// A save writes its records in runs while its buffer has room and value by
// value where the buffer must grow, passes the buffer on to the file in
// pieces, and sets each point count after its points; a write into
// gOutDataBuffer goes value by value and counts first. Enough objects for
// records and held counts to straddle the pieces; the bytes must be the same.
TEST_F(DocumentFileTest, ASaveWritesTheSameBytesInRunsAndValueByValue)
{
    every_kind::BuildEveryKind(document_, false);
    for (int i = 0; i < 3000; ++i)
        every_kind::AddTopObject(i % 2 ? kRectangleObj : kWallObj, document_->itsLayers, i, 3 + i % 5);
    // Points of one object that fill more than a piece of the write.
    every_kind::AddTopObject(kOpenPolygonObj, document_->itsLayers, 1, 20'000);
    every_kind::AddTopObject(kWallObj, document_->itsLayers, 2, 3);
    const Bytes valueByValue = WrittenBy(&WriteDocumentSections, kDocumentWriteVersion);
    ASSERT_GT(valueByValue.size(), std::size_t{1} << 20);
    const fs::path saved = Path("runs.dsp");
    ASSERT_EQ(KeyFileWrite(saved.c_str(), 1), 1);
    const Bytes inRuns = FileBytes(saved);
    ASSERT_EQ(inRuns.size(), valueByValue.size());
    const auto differ = std::mismatch(inRuns.begin(), inRuns.end(), valueByValue.begin());
    EXPECT_EQ(differ.first, inRuns.end()) << "first difference at " << (differ.first - inRuns.begin());
}

// Houses of every kind that has points, with each way a record leaves the
// one-run form: a trim with a profile or a custom texture, a side with a
// profile, a custom window with parts, custom and -1 textures in headers and
// points, names in ASCII and not. Enough of them for records to straddle the
// pieces of the write. Written in runs to a file and value by value into
// gOutDataBuffer, at the current version and older ones: the same bytes.
TEST_F(DocumentFileTest, HousesSaveTheSameBytesInOneRunPerRecordAsValueByValue)
{
    Layer* layer = document_->itsLayers;
    std::string path = "/textures/brick.jpg";
    const int32_t custom = NewCustomTextureID(path);
    ASSERT_GE(custom, kFirstCustomTextureID);
    for (int house = 0; house < 400; ++house) {
        const int variant = house % 8;
        for (int side = 0; side < 4; ++side) {
            Objex* wall = every_kind::AddTopObject(kWallObj, layer, house * 4 + side, 2 + side % 2);
            int i = 0;
            for (Poinz* p = wall->firstPoint; p; p = p->next, ++i) {
                TrimRecord* left = every_kind::MakeTrim(i, variant == 1 && side == 0
                                                               ? every_kind::MakePiece(kClosedPolygonObj, layer, 9)
                                                               : nullptr);
                TrimRecord* right = every_kind::MakeTrim(i + 1, nullptr);
                if (variant == 2)
                    right->slotTextureID[side] = custom;
                if (variant == 3) {
                    right->baseKind = kCustomTrimProfile;  // without its profile
                    left->slotTextureID[4] = -1;
                }
                p->leftTrim = reinterpret_cast<intptr_t>(variant == 4 && i == 0 ? nullptr : left);
                p->rightTrim = reinterpret_cast<intptr_t>(right);
                if (variant == 4 && i == 0)
                    delete left;
                if (variant == 5 && i == 1)
                    p->rightTextureID = custom;
                if (variant == 6)
                    p->leftTextureID = -1;
            }
            Objex* opening = every_kind::MakePiece(side % 2 ? kWindowObj : kDoorObj, layer, house + side);
            AttachmentRecord* record = every_kind::AttachOn(wall, opening, side % 2 ? 0 : 503, 0);
            if (variant == 3)
                record->sideOneCustom = 1;  // without its profile
            if (variant == 5)
                record->sideTwoTextureID = custom;
            if (variant == 6 && side == 1) {
                record->style = 626;
                record->partLists[0] = every_kind::MakePiece(61, layer, 3, opening);
            }
            if (variant == 7 && side == 2) {
                record->sideTwoCustom = 1;
                record->sideTwoProfile = every_kind::MakePiece(kOpenPolygonObj, layer, 4);
            }
            if (side == 0)
                every_kind::AttachOn(wall, every_kind::MakePiece(kComponentObj, layer, house), 0, 0);
        }
        Objex* room = every_kind::AddTopObject(kFloorObj, layer, house);
        if (variant == 2)
            room->textureID3 = custom;
        if (variant == 7)
            room->textureID = -1;
        every_kind::AddTopObject(kDimensionObj, layer, house, 2)->subtype = kDimensionObj;
        Objex* roof = every_kind::AddTopObject(kRoofObj, layer, house);
        every_kind::RoofAttachOn(roof, every_kind::MakePiece(kSkylightObj, layer, house), 800);
        Objex* text = every_kind::AddTopObject(kStandardTextObj, layer, house, 1);
        text->optionValue = 0;  // the text's font block: the program's font
        text->typeData = every_kind::NewText(variant == 5 ? "K\xc3\xbc" "che" : "Kitchen");
        SetObjectName(text, variant == 4 ? "Caf\xc3\xa9" : "Text");
        Objex* group = every_kind::AddTopObject(kGroupObj, layer, house, 0);
        group->ownerToolID = 111;
        Objex* child = MakeObject(kRectangleObj, layer);
        every_kind::Decorate(child, house);
        AppendChildToObject(child, group);
    }
    for (Objex* o = layer->firstObject; o; o = o->next) {
        every_kind::SettleObject(o);
        for (Objex* child = o->firstChild; child && o->type == kGroupObj; child = child->next)
            every_kind::SettleObject(child);
        if (o->type == kStandardTextObj) {
            // What the reader takes from the text's box.
            o->param2 = o->bounds3D.floatRight - o->bounds3D.floatLeft;
            o->param3 = o->bounds3D.floatFront - o->bounds3D.floatBack;
        }
    }

    for (const int32_t version : {10450, 10500, 10800, 10900, 11000, 11100, kDocumentWriteVersion}) {
        SCOPED_TRACE(version);
        const Bytes valueByValue = WrittenBy(&WriteDocumentSections, version);
        ASSERT_GT(valueByValue.size(), std::size_t{1} << 20);
        const fs::path saved = Path("houses.dsp");
        ASSERT_EQ(WriteDocumentFile(saved.c_str(), version), 1);
        const Bytes inRuns = FileBytes(saved);
        ASSERT_EQ(inRuns.size(), valueByValue.size());
        const auto differ = std::mismatch(inRuns.begin(), inRuns.end(), valueByValue.begin());
        EXPECT_EQ(differ.first, inRuns.end()) << "first difference at " << (differ.first - inRuns.begin());
    }
    sWriteVersion = kDocumentWriteVersion;
    // The saved file opens, and saves and opens again as the same bytes (a
    // wall side saved without its record reads back with a plain one).
    const fs::path saved = Path("houses.dsp");
    const fs::path first = Path("houses-first.dsp");
    const fs::path second = Path("houses-second.dsp");
    ASSERT_EQ(KeyFileRead(saved.c_str()), 1);
    ASSERT_EQ(KeyFileWrite(first.c_str(), 1), 1);
    ASSERT_EQ(KeyFileRead(first.c_str()), 1);
    ASSERT_EQ(KeyFileWrite(second.c_str(), 1), 1);
    ExpectSameBytes(first, second);
}

// Opening one design after another costs the same each time: the blocks the
// record pools hold stay those of the design open and the one read beside
// it, however many opens came before. (Were a read to fill the room among
// the records of the design it replaces, the blocks shared by two designs
// would never empty and one more would be held after every open.)
TEST_F(DocumentFileTest, OpeningAgainAndAgainHoldsNoMoreRecordBlocks)
{
    Layer* layer = document_->itsLayers;
    for (int house = 0; house < 300; ++house) {
        for (int side = 0; side < 4; ++side) {
            Objex* wall = every_kind::AddTopObject(kWallObj, layer, house * 4 + side, 2);
            for (Poinz* p = wall->firstPoint; p; p = p->next) {
                p->leftTrim = reinterpret_cast<intptr_t>(every_kind::MakeTrim(side, nullptr));
                p->rightTrim = reinterpret_cast<intptr_t>(every_kind::MakeTrim(side + 1, nullptr));
            }
            every_kind::AttachOn(wall, every_kind::MakePiece(side % 2 ? kWindowObj : kDoorObj, layer, house), 0, 0);
        }
        every_kind::AddTopObject(kFloorObj, layer, house, 12);
    }
    for (Objex* o = layer->firstObject; o; o = o->next)
        every_kind::SettleObject(o);
    const fs::path saved = Path("opened-again.dsp");
    ASSERT_EQ(KeyFileWrite(saved.c_str(), 1), 1);
    const std::string layerName = layer->name;  // the open replaces the layer
    const auto held = [] {
        return std::vector<std::size_t>{PointPool().BlockCount(), ObjectPool().BlockCount(),
                                        TrimRecordPool().BlockCount(), AttachmentRecordPool().BlockCount()};
    };
    std::vector<std::size_t> settled;
    for (int open = 0; open < 24; ++open) {
        SCOPED_TRACE(open);
        ASSERT_EQ(KeyFileRead(saved.c_str()), 1);
        if (open == 1)
            settled = held();
        for (std::size_t pool = 0; open > 1 && pool < settled.size(); ++pool)
            EXPECT_LE(held()[pool], settled[pool] + 1) << "pool " << pool;
    }
    EXPECT_EQ(CountObjects(layerName.c_str()), 300 * 5);
}

// An open frees the design it replaces from a walk made while the file was
// read: the record pools then hold what they hold after the dispose that
// follows the design's links, and the design read is the same. A read that
// fails after the walk ended drops it and leaves the open design as it was.
TEST_F(DocumentFileTest, AnOpenFreesTheReplacedDesignFromItsWalkAsWithout)
{
    every_kind::BuildEveryKind(document_, false);
    Layer* layer = document_->itsLayers;
    for (int house = 0; house < 200; ++house) {
        for (int side = 0; side < 4; ++side) {
            Objex* wall = every_kind::AddTopObject(kWallObj, layer, house * 4 + side, 2);
            for (Poinz* p = wall->firstPoint; p; p = p->next) {
                Objex* profile = house % 50 == 0 && p == wall->firstPoint
                                     ? every_kind::MakePiece(kClosedPolygonObj, layer, side)
                                     : nullptr;
                p->leftTrim = reinterpret_cast<intptr_t>(every_kind::MakeTrim(side, profile));
                p->rightTrim = reinterpret_cast<intptr_t>(every_kind::MakeTrim(side + 1, nullptr));
            }
            AttachmentRecord* record =
                every_kind::AttachOn(wall, every_kind::MakePiece(side % 2 ? kWindowObj : kDoorObj, layer, house), 0, 0);
            if (house % 25 == 1 && side == 1) {
                record->style = 626;
                record->partLists[0] = every_kind::MakePiece(61, layer, 3, wall->firstChild);
            }
        }
        every_kind::AddTopObject(kFloorObj, layer, house, 4);
        every_kind::AddTopObject(kDimensionObj, layer, house, 2)->subtype = kDimensionObj;
        Objex* roof = every_kind::AddTopObject(kRoofObj, layer, house);
        every_kind::RoofAttachOn(roof, every_kind::MakePiece(kSkylightObj, layer, house), 800);
        Objex* text = every_kind::AddTopObject(kStandardTextObj, layer, house, 1);
        text->optionValue = 0;
        text->typeData = every_kind::NewText("Kitchen");
        SetObjectName(text, "Text");
    }
    for (Objex* o = layer->firstObject; o; o = o->next)
        every_kind::SettleObject(o);
    const fs::path saved = Path("walked.dsp");
    ASSERT_EQ(KeyFileWrite(saved.c_str(), 1), 1);
    const auto held = [] {
        return std::vector<std::size_t>{PointPool().BlockCount(),          ObjectPool().BlockCount(),
                                        TrimRecordPool().BlockCount(),     AttachmentRecordPool().BlockCount(),
                                        FontRecordPool().BlockCount(),     RecordPool::AllBlockCount()};
    };

    const fs::path read = Path("read.dsp");
    std::vector<std::size_t> heldAfter[2][2];
    for (const bool walked : {false, true}) {
        SCOPED_TRACE(walked);
        ScopedGlobal<std::size_t> from(gDisposeWalkFromBlocks, walked ? 0 : SIZE_MAX);
        // The second open replaces a design the first one read.
        ASSERT_EQ(KeyFileRead(saved.c_str()), 1);
        ASSERT_EQ(KeyFileRead(saved.c_str()), 1);
        heldAfter[walked][0] = held();
        const fs::path again = Path(walked ? "walked-read.dsp" : "read.dsp");
        ASSERT_EQ(KeyFileWrite(again.c_str(), 1), 1);
        if (walked)
            ExpectSameBytes(read, again);

        Layer* const layers = document_->itsLayers;
        ASSERT_TRUE(ReadFileIntoStreamInPieces(saved.c_str()));
        // A trailer reading past the end fails the read, after all of it.
        EXPECT_FALSE(ReadDocumentStream(DocumentStreamKind::kFile, [] {
            int32_t past = 0;
            ReadLong(&past);
        }));
        EXPECT_EQ(document_->itsLayers, layers);
        heldAfter[walked][1] = held();
        const fs::path kept = Path("kept.dsp");
        ASSERT_EQ(KeyFileWrite(kept.c_str(), 1), 1);
        ExpectSameBytes(read, kept);
    }
    EXPECT_EQ(heldAfter[true][0], heldAfter[false][0]);
    EXPECT_EQ(heldAfter[true][1], heldAfter[false][1]);
}

// Files before 10800 hold a texture number of -1 as a plain value. The
// design opened from one is saved and exported, and each file opens again.
TEST_F(DocumentFileTest, APlainMinusOneTextureSurvivesSavingAndExporting)
{
    const auto minusOneEverywhere = [](Objex* o) {
        for (int32_t* id : {&o->textureID, &o->textureID2, &o->textureID3, &o->textureID4, &o->textureID5})
            *id = -1;
    };
    minusOneEverywhere(every_kind::AddTopObject(kRectangleObj, document_->itsLayers, 1));
    const fs::path old = Path("old.dsp");
    PutFile(old, WrittenBy(&WriteDocumentSections, 10700));
    KeepFuzzSeedFile("document", old);
    const auto opensWithoutTextures = [this](const fs::path& path) {
        EXPECT_EQ(KeyFileRead(path.c_str()), 1);
        const Objex* o = document_->itsLayers->firstObject;
        ASSERT_NE(o, nullptr);
        for (int32_t id : {o->textureID, o->textureID2, o->textureID3, o->textureID4, o->textureID5})
            EXPECT_EQ(id, 0);
    };
    opensWithoutTextures(old);

    const fs::path saved = Path("saved.dsp");
    for (int tag : {-1, 0, 1, 2, 3}) {
        SCOPED_TRACE(tag);
        ASSERT_EQ(KeyFileRead(old.c_str()), 1);
        // A -1 that reaches the writer some other way is written the same.
        minusOneEverywhere(document_->itsLayers->firstObject);
        ASSERT_EQ(tag < 0 ? KeyFileWrite(saved.c_str(), 1) : ExportDocumentFile(saved.c_str(), tag, 0), 1);
        opensWithoutTextures(saved);
    }
}

// The document fuzz target's property: a file that opens saves, and the
// saved file opens and saves again as the same bytes.
void ExpectSavedTwiceTheSame(const fs::path& file, const fs::path& first, const fs::path& second)
{
    ASSERT_EQ(KeyFileRead(file.c_str()), 1);
    ASSERT_EQ(KeyFileWrite(first.c_str(), 1), 1);
    ASSERT_EQ(KeyFileRead(first.c_str()), 1);
    ASSERT_EQ(KeyFileWrite(second.c_str(), 1), 1);
    ExpectSameBytes(first, second);
}

fs::path TestData(const char* folder)
{
    const char* data = std::getenv("DOMISTO_TEST_DATA");
    EXPECT_NE(data, nullptr) << "DOMISTO_TEST_DATA names tests/data (ctest sets it)";
    return fs::path(data ? data : "") / folder;
}

// Files the fuzzers found (tests/data/fuzz/document/): every cut of each
// opens or is refused without harm, and a file that opens is saved and
// reopened as the same design. They are the fuzz target's seeds too.
TEST_F(DocumentFileTest, FilesTheFuzzersFoundOpenSaveAndReopenAsTheSameDesign)
{
    const fs::path folder = TestData("fuzz/document");
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().filename().string());
        KeepFuzzSeedFile("document", entry.path());
        const Bytes whole = FileBytes(entry.path());
        const fs::path cut = Path("cut.dsp");
        for (size_t size = 0; size < whole.size(); size += 1 + size / 64) {
            PutFile(cut, Bytes(whole.begin(), whole.begin() + static_cast<long>(size)));
            KeyFileRead(cut.c_str());
        }
        if (KeyFileRead(entry.path().c_str()) != 1)
            continue;
        ExpectSavedTwiceTheSame(entry.path(), Path("first.dsp"), Path("second.dsp"));
    }
}

// A damaged file may hold counters at the top of their range and one
// identifier on many records. Those drawn anew are then the lowest free
// ones: counting on would hand out the top value and wrap to 0, and the next
// open would number the design again.
TEST_F(DocumentFileTest, CountersAtTheTopOfTheirRangeHandOutTheLowestFreeIdentifiers)
{
    every_kind::BuildEveryKind(document_, false);
    for (Layer* layer = document_->itsLayers; layer; layer = layer->next) {
        for (Objex* o = layer->firstObject; o; o = o->next) {
            o->objectID = 5;
            for (Poinz* p = o->firstPoint; p; p = p->next)
                p->pointID = 7;
        }
    }
    CurrentDocState()->nextObjectID = UINT32_MAX - 1;
    CurrentDocState()->nextPointID = UINT32_MAX - 1;
    const fs::path damaged = Path("damaged.dsp");
    ASSERT_EQ(KeyFileWrite(damaged.c_str(), 1), 1);

    ExpectSavedTwiceTheSame(damaged, Path("first.dsp"), Path("second.dsp"));
    std::set<uint32_t> objects;
    std::set<uint32_t> points;
    size_t objectCount = 0;
    size_t pointCount = 0;
    auto collect = [&](auto&& self, const Objex* o) -> void {
        for (; o; o = o->next) {
            objects.insert(o->objectID);
            ++objectCount;
            for (const Poinz* p = o->firstPoint; p; p = p->next, ++pointCount)
                points.insert(p->pointID);
            self(self, o->firstChild);
        }
    };
    for (const Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next)
        collect(collect, layer->firstObject);
    EXPECT_EQ(objects.size(), objectCount);
    EXPECT_EQ(points.size(), pointCount);
    EXPECT_EQ(objects.count(0), 0u);
    EXPECT_EQ(points.count(0), 0u);
    EXPECT_LT(*objects.rbegin(), CurrentDocState()->nextObjectID);
    EXPECT_LT(*points.rbegin(), CurrentDocState()->nextPointID);
}

// One design of every kind in each version a document is read in
// (tests/data/documents/): each opens, saves and saves again as the same
// bytes, and seeds the fuzz target with every version.
TEST_F(DocumentFileTest, FilesOfEveryVersionSaveTwiceAsTheSameBytes)
{
    const fs::path folder = TestData("documents");
    for (int32_t version : kStreamVersions) {
        const fs::path file = folder / ("every-kind-in-" + std::to_string(version) + ".dsp");
        SCOPED_TRACE(file.filename().string());
        ASSERT_TRUE(fs::exists(file));
        EXPECT_EQ(LongAt(FileBytes(file), 0), version);
        KeepFuzzSeedFile("document", file);
        ExpectSavedTwiceTheSame(file, Path("first.dsp"), Path("second.dsp"));
        // Walls keep a trim record on each side, whatever the version.
        for (const Objex* o = GetLayerFromName("First Floor")->firstObject; o; o = o->next) {
            if (o->type != kWallObj)
                continue;
            for (const Poinz* p = o->firstPoint; p; p = p->next) {
                EXPECT_NE(p->leftTrim, 0);
                EXPECT_NE(p->rightTrim, 0);
            }
        }
    }
}

int CountDesignObjects(const Objex* first)
{
    int count = 0;
    for (const Objex* o = first; o; o = o->next)
        count += 1 + CountDesignObjects(o->firstChild);
    return count;
}

int CountDesignObjects()
{
    int count = 0;
    for (const Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next)
        count += CountDesignObjects(layer->firstObject);
    return count;
}

// A group bracket after an object that holds no members (a roof, a polygon)
// is passed over: the objects after it stay on the layer, and saving and
// reopening keeps every one.
TEST_F(DocumentFileTest, AGroupBracketAfterAnObjectThatHoldsNoMembersIsPassedOver)
{
    const struct {
        const char* file;
        int16_t type;
        int objects;
    } cases[] = {{"roof-opened-as-group-in-10450.dsp", kRoofObj, 7},
                 {"polygon-opened-as-group-in-10800.dsp", kClosedPolygonObj, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path file = TestData("fuzz/document") / c.file;
        ASSERT_EQ(KeyFileRead(file.c_str()), 1);
        const int opened = CountDesignObjects();
        EXPECT_EQ(opened, c.objects);
        for (const Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
            for (const Objex* o = layer->firstObject; o; o = o->next)
                EXPECT_TRUE(o->type != c.type || !o->firstChild);
        }
        const fs::path saved = Path("saved.dsp");
        ASSERT_EQ(KeyFileWrite(saved.c_str(), 1), 1);
        ASSERT_EQ(KeyFileRead(saved.c_str()), 1);
        EXPECT_EQ(CountDesignObjects(), opened);
    }
}

// A relative plant path written with a backslash is turned on the first read.
TEST_F(DocumentFileTest, ARelativePlantPathIsTurnedOnTheFirstRead)
{
    const fs::path file = TestData("fuzz/document") / "plant-path-backslash-in-10750.dsp";
    ASSERT_EQ(KeyFileRead(file.c_str()), 1);
    int plants = 0;
    for (const Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
        for (const Objex* o = layer->firstObject; o; o = o->next) {
            if (o->type != kPlantObj || !o->typeData)
                continue;
            ++plants;
            EXPECT_EQ(std::string(static_cast<const char*>(o->typeData)).find('\\'), std::string::npos)
                << static_cast<const char*>(o->typeData);
        }
    }
    EXPECT_GT(plants, 0);
}

// What older versions stored differently, and the view an opened plan starts in.
TEST_F(DocumentFileTest, OpenedFilesSettings)
{
    const struct {
        int exportTag;  // -1: an ordinary save
        int32_t version;
        float sunAzimuth;
        bool olderReadouts;
    } cases[] = {{0, 10800, 315.0f, true}, {1, 10900, 45.0f, false}, {3, 11100, 45.0f, false},
                 {-1, 11200, 45.0f, false}};
    const fs::path path = Path("settings.dsp");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        DocState& settings = *document_->itsDocState;
        settings.sunAzimuth = 45.0f;
        settings.lotTextureID = 0;
        settings.lotColor = {0, 192, 0};
        settings.imperialReadoutFormat = 0x100;
        settings.metricReadoutFormat = 0x100;
        settings.angleReadoutFormat = 3;
        settings.cameraMode = 2;
        settings.currentPlan = 4;
        settings.visiblePlans = 1;
        ASSERT_EQ(c.exportTag < 0 ? KeyFileWrite(path.c_str(), 1) : ExportDocumentFile(path.c_str(), c.exportTag, 1), 1);
        ASSERT_EQ(KeyFileRead(path.c_str()), 1);
        const DocState& read = *document_->itsDocState;
        EXPECT_EQ(read.sunAzimuth, c.sunAzimuth);
        EXPECT_EQ(read.lotColor, (RGBColor{24415, 36751, 12079}));
        // 10800 blocks hold no readout formats: the program's, with the old bits.
        EXPECT_EQ(read.imperialReadoutFormat, c.olderReadouts ? (gImperialReadoutFormat | 0x61) : 0x100);
        EXPECT_EQ(read.metricReadoutFormat, c.olderReadouts ? (gMetricReadoutFormat | 2) : 0x100);
        EXPECT_EQ(read.angleReadoutFormat, c.olderReadouts ? 0 : 3);
        EXPECT_EQ(read.cameraMode, 1);
        EXPECT_EQ(read.currentPlan, 2);
        EXPECT_EQ(read.visiblePlans, read.floorPlanMask);
    }

    // The user's choice for opened plans wins over the stored units.
    gForceNewPlanDefaults = true;
    gDefaultToImperial = false;
    gMetricReadoutFormat = 5;
    ASSERT_EQ(KeyFileRead(path.c_str()), 1);
    EXPECT_EQ(document_->itsDocState->unitSystem, 4);
    EXPECT_EQ(document_->itsDocState->metricReadoutFormat, 5);
}

TEST_F(DocumentFileTest, LayersComeBackVisibleWithTheCurrentFloorChosen)
{
    Layer* first = GetLayerFromName("First Floor");
    first->active = 0;
    GetLayerFromName("Second Floor")->active = 1;
    Layer* top = CreateLayer("X_TOP", 0, 1, nullptr);
    AppendLayerToDocument(top);
    every_kind::AddTopObject(kRectangleObj, top, 1);
    every_kind::AddTopObject(kOvalObj, first, 2);
    const fs::path path = Path("layers.dsp");
    ASSERT_EQ(KeyFileWrite(path.c_str(), 1), 1);
    ASSERT_EQ(KeyFileRead(path.c_str()), 1);
    EXPECT_EQ(LayerNames(), "First Floor;Second Floor;Third Floor;X_TOP_FIRST_FLOOR;");
    EXPECT_STREQ(document_->itsCurLayer->name, "Second Floor");
    // The objects of the old top view layer go to their floor.
    EXPECT_EQ(CountObjects("X_TOP_FIRST_FLOOR"), 0);
    EXPECT_EQ(CountObjects("First Floor"), 2);
}

TEST_F(DocumentFileTest, FileWithoutAFloorIsRefused)
{
    every_kind::AddTopObject(kOvalObj, document_->itsLayers, 1);
    Layer* third = GetLayerFromName("Third Floor");
    std::strcpy(third->name, "Attic");
    const fs::path path = Path("attic.dsp");
    ASSERT_EQ(KeyFileWrite(path.c_str(), 1), 1);
    std::strcpy(third->name, "Third Floor");
    Layer* const layers = document_->itsLayers;
    Objex* const object = layers->firstObject;

    EXPECT_EQ(KeyFileRead(path.c_str()), 0);
    EXPECT_EQ(document_->itsLayers, layers);
    EXPECT_EQ(layers->firstObject, object);
    EXPECT_EQ(LayerNames(), "First Floor;Second Floor;Third Floor;");
}

// Sections that a file does not hold leave the document's lists as they were;
// tool data blocks replace only the data of the tools they name.
TEST_F(DocumentFileTest, ListsOfTheDocumentAndOfTheFile)
{
    DeletePlugInDataList();
    StorePlugInData(std::unique_ptr<uint8_t[]>(new uint8_t[3]{'n', 'e', 'w'}), 3, 111);
    StorePlugInData(nullptr, 0, 131);
    AddView("File view");
    SetPaletteFixedText(document_->itsPaletteList->name, kPaletteNameSize, "File palette");
    const fs::path current = Path("current.dsp");
    const fs::path old = Path("old.dsp");
    ASSERT_EQ(KeyFileWrite(current.c_str(), 1), 1);
    ASSERT_EQ(ExportDocumentFile(old.c_str(), 0, 1), 1);

    DeletePlugInDataList();
    StorePlugInData(std::unique_ptr<uint8_t[]>(new uint8_t[3]{'o', 'l', 'd'}), 3, 111);
    StorePlugInData(std::unique_ptr<uint8_t[]>(new uint8_t[1]{'k'}), 1, 119);
    DeleteLiveViewsList();
    AddView("Document view");
    SetPaletteFixedText(document_->itsPaletteList->name, kPaletteNameSize, "Document palette");

    ASSERT_EQ(KeyFileRead(old.c_str()), 1);  // 10800: no saved views, no palettes
    EXPECT_STREQ(document_->itsLiveViews->name, "Document view");
    EXPECT_STREQ(document_->itsPaletteList->name, "Document palette");

    ASSERT_EQ(KeyFileRead(current.c_str()), 1);
    EXPECT_STREQ(document_->itsLiveViews->name, "File view");
    EXPECT_EQ(CountLiveViewsList(), 1);
    EXPECT_STREQ(document_->itsPaletteList->name, "File palette");
    std::string blocks;
    for (const PlugInData* p = document_->itsPlugIns; p; p = p->next)
        blocks += std::to_string(p->toolID) + ":" + std::string(reinterpret_cast<char*>(p->data), p->length) + ";";
    EXPECT_EQ(blocks, "111:new;119:k;131:;");
}

TEST_F(DocumentFileTest, FileEndingEarly)
{
    AddView("Document view");
    every_kind::AddTopObject(kOvalObj, document_->itsLayers, 1);
    const fs::path path = Path("whole.dsp");
    ASSERT_EQ(KeyFileWrite(path.c_str(), 1), 1);
    const Bytes whole = FileBytes(path);
    const size_t trailing = WrittenBy(&DoWriteBlackBoxes, 11200).size() + WrittenBy(&DoWriteLiveViews, 11200).size()
                            + WrittenBy([] { DoWritePalettes(11200); }, 11200).size();
    const struct {
        const char* name;
        size_t cut;  // bytes left off the end
        int read;
    } cases[] = {
        {"after the objects", trailing, 1},
        {"inside the tool data", trailing - 3, 0},
        {"inside the objects", trailing + 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PutFile(path, Bytes(whole.begin(), whole.end() - static_cast<long>(c.cut)));
        Layer* const layers = document_->itsLayers;
        EXPECT_EQ(KeyFileRead(path.c_str()), c.read);
        EXPECT_EQ(document_->itsLayers != layers, c.read == 1);
        EXPECT_STREQ(document_->itsLiveViews->name, "Document view");
        EXPECT_EQ(CountObjects("First Floor"), 1);
    }
}

// A design read in pieces is the design read whole: pieces so small that
// every point run, header and text (one of 200 characters, a name of 120)
// holds where two meet, and one that ends in the middle of the file. A file
// cut short anywhere opens, or fails leaving the document as it was, in
// pieces as whole; so does one cut while its pieces are read (the copy then
// finds the end early, or had already taken the bytes).
TEST_F(DocumentFileTest, ADesignReadInPiecesIsTheDesignReadWhole)
{
    every_kind::BuildEveryKind(document_, false);
    Layer* const layer = document_->itsLayers;
    for (int i = 0; i < 40; ++i)
        every_kind::AddTopObject(i % 2 ? kWallObj : kOpenPolygonObj, layer, i, 3 + i);
    Objex* text = every_kind::AddTopObject(kStandardTextObj, layer, 7, 1);
    text->optionValue = 0;
    text->typeData = every_kind::NewText(std::string(200, 'T'));
    SetObjectName(text, std::string(120, 'N').c_str());
    const fs::path saved = Path("design.dsp");
    ASSERT_EQ(KeyFileWrite(saved.c_str(), 1), 1);
    const Bytes original = FileBytes(saved);

    // Opened whole, then saved: the bytes every open must give again.
    const fs::path readWhole = Path("whole.dsp");
    {
        ScopedGlobal<std::size_t> whole(byte_stream_detail::gPiecedInputFrom, SIZE_MAX);
        ASSERT_EQ(KeyFileRead(saved.c_str()), 1);
    }
    ASSERT_EQ(KeyFileWrite(readWhole.c_str(), 1), 1);

    ScopedGlobal<std::size_t> from(byte_stream_detail::gPiecedInputFrom, 0);
    for (const std::size_t piece : {std::size_t{7}, std::size_t{61}, std::size_t{4096}, original.size() / 2}) {
        SCOPED_TRACE(piece);
        ScopedGlobal<std::size_t> pieceBytes(byte_stream_detail::gInputPieceBytes, piece);
        ASSERT_EQ(KeyFileRead(saved.c_str()), 1);
        const fs::path readInPieces = Path("pieces.dsp");
        ASSERT_EQ(KeyFileWrite(readInPieces.c_str(), 1), 1);
        ExpectSameBytes(readWhole, readInPieces);
    }

    ScopedGlobal<std::size_t> pieceBytes(byte_stream_detail::gInputPieceBytes, 61);
    const fs::path cut = Path("cut.dsp");
    for (std::size_t size = 0; size < original.size(); size += 1 + size / 6) {
        SCOPED_TRACE(size);
        PutFile(cut, Bytes(original.begin(), original.begin() + static_cast<long>(size)));
        int read[2] = {};
        for (const bool inPieces : {false, true}) {
            ScopedGlobal<std::size_t> whole(byte_stream_detail::gPiecedInputFrom, inPieces ? 0 : SIZE_MAX);
            Layer* const layers = document_->itsLayers;
            read[inPieces] = KeyFileRead(cut.c_str());
            if (!read[inPieces]) {
                EXPECT_EQ(document_->itsLayers, layers);
            }
        }
        EXPECT_EQ(read[1], read[0]);
    }

    for (const std::size_t size : {original.size() / 3, original.size() - 2}) {
        SCOPED_TRACE(size);
        PutFile(cut, original);
        Layer* const layers = document_->itsLayers;
        ASSERT_TRUE(ReadFileIntoStreamInPieces(cut.c_str()));
        ASSERT_EQ(::truncate(cut.c_str(), static_cast<off_t>(size)), 0);
        if (ReadDocumentStream(DocumentStreamKind::kFile)) {
            ASSERT_EQ(KeyFileWrite(Path("copied.dsp").c_str(), 1), 1);
            ExpectSameBytes(readWhole, Path("copied.dsp"));
        } else {
            EXPECT_EQ(document_->itsLayers, layers);
        }
    }
}

// Objects of another file added to the open document read in place.
TEST_F(DocumentFileTest, MergingReadKeepsTheDocumentsLayers)
{
    every_kind::AddTopObject(kOvalObj, document_->itsLayers, 1);
    const fs::path path = Path("symbol.dsp");
    ASSERT_EQ(KeyFileWrite(path.c_str(), 1), 1);
    Layer* const layers = document_->itsLayers;
    {
        ScopedGlobal<uint8_t> merging(gOpenSymbol, 1);
        ASSERT_EQ(KeyFileRead(path.c_str()), 1);
    }
    EXPECT_EQ(document_->itsLayers, layers);
    EXPECT_EQ(LayerNames(), "First Floor;Second Floor;Third Floor;");
    EXPECT_EQ(CountObjects("First Floor"), 2);
}

}  // namespace
