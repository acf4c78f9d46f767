/*
 * Tests how palette references in object slots are looked up, converted and followed. A reference
 * is a negative texture id, -1000 minus the entry number, so -1002 means entry 2. The fixture
 * opens a document with one working layer and installs a recording shell, whose call log shows
 * which objects were rebuilt or re-rendered. Conversion tests first fill the active palette, copy
 * it to the clipboard palette and empty the original, so that source and target differ. They then
 * plant a reference in an object, convert it and read the same slot back. The later tests change
 * the shell's scene fields to steer what the update and lookup functions find.
 */
#include "engine/fileformats/palette_links.h"

#include "engine/model/deleting.h"
#include "engine/model/document.h"
#include "engine/model/document_lists.h"
#include "engine/model/objects.h"
#include "engine/model/palettes.h"
#include "engine/model/render_hooks.h"
#include "engine/model/type_data.h"
#include "tests/engine/fileformats/every_kind_design.h"
#include "tests/engine/fileformats/stream_test_support.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace every_kind;

// A shell whose 3D scene the test sets.
class SceneShell : public RecordingHooks {
public:
    // The base must install its table first, since the two hooks set here replace entries in it.
    // Both replacements still call the recording version, so the calls stay in the log, and then
    // answer from this shell's fields instead.
    void Install() override
    {
        RecordingHooks::Install();
        gRenderHooks.SceneHasPlaneObjects = [] {
            kRecordingRenderHooks.SceneHasPlaneObjects();
            // The lambda captures nothing and reaches the shell through Installed, so a test can
            // change hasScene or planes after Install and the next call sees the new value.
            return Installed<SceneShell>().hasScene;
        };
        gRenderHooks.ScenePlaneTextures = [] {
            kRecordingRenderHooks.ScenePlaneTextures();
            return Installed<SceneShell>().planes;
        };
    }
    bool hasScene = false;
    std::vector<ScenePlaneTexture> planes;
};

// Object colours use 16 bits a channel and palette entries 8. Conversion multiplies by 257, so an
// entry's 255 becomes 65535 and its 200 becomes 51400.
constexpr RGBColor kWhite16{65535, 65535, 65535};

bool SameScale(ShortPoint a, ShortPoint b) { return a.x == b.x && a.y == b.y; }

// Overwrites the kind, texture, colour, scale and path of an entry together, so a reused entry
// keeps none of these from an earlier case. Leaving out the path passes null for it. The label and
// the auxiliary values are not touched.
void SetEntry(PaletteList* entry, int16_t kind, int32_t texture, RGBColor color, ShortPoint scale,
              const char* path = nullptr)
{
    entry->kind = kind;
    entry->textureID = texture;
    entry->color = color;
    entry->textureScale = scale;
    SetPaletteEntryText(&entry->texturePath, path);
}

// Each test gets its own document, and its active palette plays the target that references are
// converted to.
class PaletteLinksTest : public EngineTest {
protected:
    // The shell goes in after the base setup and before the document is made, so its hooks are in
    // place for everything the document does. The assertion leaves SetUp before a null document
    // could be dereferenced for its layer.
    void SetUp() override
    {
        EngineTest::SetUp();
        scene.Install();
        document = NewDocument();
        ASSERT_NE(document, nullptr);
        layer = document->itsLayers;
    }

    void TearDown() override
    {
        // The document's objects go first, while the base fixture is still set up.
        DeleteDocumentObjects(document);
        EngineTest::TearDown();
    }

    // Entries are numbered from 1. The pointer leads into the active palette and not into the
    // clipboard copy, so writing through it changes only the target.
    static PaletteList* Entry(int32_t number) { return GetPaletteEntryFromRefID(number); }

    // The clipboard palette made from the active palette with: 1 a colour,
    // 2 the texture 1158, 3 a custom texture, 4 empty.
    void MakeClipBoardPalette()
    {
        SetEntry(Entry(1), kPaletteEntryColor, 0, RGBColor{200, 100, 50}, {80, 90});
        SetEntry(Entry(2), kPaletteEntryTexture, 1158, RGBColor{255, 255, 255}, {50, 60});
        SetEntry(Entry(3), kPaletteEntryCustomTexture, 0, RGBColor{255, 255, 255}, {70, 70}, "/textures/oak.jpg");
        // The copy has to be taken between filling and emptying the entries. Afterwards the
        // clipboard palette alone knows the three values, so a converted slot that shows them
        // can't have read them from the target.
        CreateClipBoardPaletteList();
        ASSERT_NE(gClipBoardPalette, nullptr);
        // The target's own palette starts over empty.
        for (int32_t n = 1; n <= 3; ++n)
            SetEntry(Entry(n), kPaletteEntryEmpty, 0, RGBColor{255, 255, 255}, {100, 100});
    }

    // Puts the new object on the fixture's layer, where the update functions can find it. Pass 0
    // points for a group, which has no outline of its own.
    Objex* Add(int16_t type, int points = 4)
    {
        Objex* o = MakeObject(type, layer, points);
        AppendObjectToLayer(o, layer);
        return o;
    }

    SceneShell scene;
    DocumentModel* document = nullptr;
    Layer* layer = nullptr;
};

TEST_F(PaletteLinksTest, ClipBoardPaletteIsACopyOfTheActivePalette)
{
    DocPaletteList* active = GetActiveDocPaletteList();
    // Section 4, its collapsed flag and entry 7 get unusual values, so a field that was skipped in
    // the copy shows up as a default.
    SetPaletteFixedText(active->sectionNames[4], kPaletteSectionNameSize, "Bricks");
    active->sectionCollapsed[4] = 1;
    SetEntry(Entry(7), kPaletteEntryCustomTexture, 0, RGBColor{1, 2, 3}, {40, 50}, "/t/slate.png");
    SetPaletteEntryText(&Entry(7)->label, "Slate");
    Entry(7)->auxValues[0] = 9;

    CreateClipBoardPaletteList();
    DocPaletteList* clip = gClipBoardPalette;
    ASSERT_NE(clip, nullptr);
    EXPECT_STREQ(clip->name, "ClipBoard Palette");
    EXPECT_EQ(clip->active, 0);
    EXPECT_EQ(clip->prev, nullptr);
    EXPECT_EQ(clip->next, nullptr);
    // The copy stands apart from the document's palettes: it is not the head of their list, has no
    // neighbours and isn't marked active.
    EXPECT_NE(document->itsPaletteList, clip);
    EXPECT_STREQ(clip->sectionNames[4], "Bricks");
    EXPECT_EQ(clip->sectionCollapsed[4], 1);
    EXPECT_EQ(clip->sectionCollapsed[5], 0);
    // The entries must come in order, numbered 1, 2, 3 and so on without gaps, and the last number
    // must equal the full palette size.
    int32_t number = 0;
    const PaletteList* seven = nullptr;
    for (const PaletteList* e = clip->firstEntry; e; e = e->next) {
        EXPECT_EQ(e->refNumber, ++number);
        if (e->refNumber == 7)
            seven = e;
    }
    EXPECT_EQ(number, gTotalPaletteEntries);
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->kind, kPaletteEntryCustomTexture);
    EXPECT_STREQ(seven->texturePath, "/t/slate.png");
    // Comparing the pointers shows that the path text was duplicated. With a shared pointer,
    // changing the target's entry would also change the clipboard's.
    EXPECT_NE(seven->texturePath, Entry(7)->texturePath);
    EXPECT_STREQ(seven->label, "Slate");
    EXPECT_TRUE(SameScale(seven->textureScale, {40, 50}));
    EXPECT_EQ(seven->auxValues[0], 255);  // the copy keeps its own

    // A later copy replaces it; one from a document without an active palette leaves none.
    CreateClipBoardPaletteList();
    EXPECT_NE(gClipBoardPalette, nullptr);
    // No palette has this name, so the document is left without an active one. The next copy must
    // then clear the old clipboard palette and not keep it.
    SetActiveDocPaletteListByName("no such palette");
    CreateClipBoardPaletteList();
    EXPECT_EQ(gClipBoardPalette, nullptr);
}

TEST_F(PaletteLinksTest, ClipBoardLookupsSearchTheClipBoardPalette)
{
    // One row gives an id and the three answers expected for it: texture, colour and scale.
    struct Case {
        int32_t id;
        int32_t texture;  // -2: the custom texture registered for the path
        RGBColor color;
        ShortPoint scale;
    };
    const RGBColor white{255, 255, 255};
    // References run from -1001 to -1999. An empty entry such as 4, or a number past the palette's
    // end such as 151, gives texture 0, white and scale 100. Ids outside that range, including
    // -1000 and -2000 at its edges, come back unchanged as the texture.
    const Case withPalette[] = {
        {-1001, 0, {200, 100, 50}, {80, 90}},  {-1002, 1158, white, {50, 60}}, {-1003, -2, white, {70, 70}},
        {-1004, 0, white, {100, 100}},         {-1151, 0, white, {100, 100}},  {-1999, 0, white, {100, 100}},
        {1158, 1158, white, {100, 100}},       {-1000, -1000, white, {100, 100}}, {-2000, -2000, white, {100, 100}},
    };
    const Case withoutPalette[] = {
        {-1002, 0, white, {100, 100}}, {-1001, 0, white, {100, 100}}, {1158, 1158, white, {100, 100}},
    };
    // This table has to run before MakeClipBoardPalette, while there is no clipboard palette.
    // References then resolve to texture 0, yet a plain id such as 1158 still passes through.
    for (const Case& c : withoutPalette) {
        EXPECT_EQ(GetClipBoardPaletteTextureID(c.id), c.texture) << c.id;
        EXPECT_TRUE(GetClipBoardPaletteRGBColor(c.id) == c.color) << c.id;
        EXPECT_TRUE(SameScale(GetClipBoardPaletteTextureScale(c.id), c.scale)) << c.id;
    }
    MakeClipBoardPalette();
    for (const Case& c : withPalette) {
        // The id of a custom texture is handed out at run time, so the table can't hold it. It is
        // read once here, checked against the registered path, and must come back the same from
        // the second lookup below, which shows the path isn't registered anew each time.
        const int32_t texture = c.texture == -2 ? GetClipBoardPaletteTextureID(c.id) : c.texture;
        if (c.texture == -2) {
            EXPECT_GE(texture, kFirstCustomTextureID);
            EXPECT_EQ(IsTexturePathLoaded("/textures/oak.jpg"), texture);
        }
        EXPECT_EQ(GetClipBoardPaletteTextureID(c.id), texture) << c.id;
        EXPECT_TRUE(GetClipBoardPaletteRGBColor(c.id) == c.color) << c.id;
        EXPECT_TRUE(SameScale(GetClipBoardPaletteTextureScale(c.id), c.scale)) << c.id;
    }
    // The clipboard palette is found whatever the document's active palette holds.
    SetActiveDocPaletteListByName("none");
    EXPECT_EQ(GetClipBoardPaletteTextureID(-1002), 1158);
}

TEST_F(PaletteLinksTest, FindTextureOrColorStopsAtTheFirstEmptyEntry)
{
    // These entries use scale 100 throughout because the search is given a texture and a colour
    // but no scale.
    SetEntry(Entry(1), kPaletteEntryTexture, 500, {255, 255, 255}, {100, 100});
    SetEntry(Entry(2), kPaletteEntryColor, 0, {200, 100, 50}, {100, 100});
    SetEntry(Entry(3), kPaletteEntryCustomTexture, 0, {255, 255, 255}, {100, 100}, "/t/brick.png");
    // A custom entry without a path names no texture.
    SetEntry(Entry(4), kPaletteEntryCustomTexture, 0, {255, 255, 255}, {100, 100});
    SetEntry(Entry(5), kPaletteEntryTexture, 1158, {255, 255, 255}, {100, 100});
    // Entry 6 is empty: 7 is never reached.
    SetEntry(Entry(7), kPaletteEntryTexture, 2000, {255, 255, 255}, {100, 100});
    std::string brick = "/t/brick.png";
    // The path gets its id before the search, so that the table can ask for entry 3 by number
    // although the entry itself stores only the path.
    const int32_t brickID = NewCustomTextureID(brick);

    struct Case {
        int32_t texture;
        RGBColor color;
        int32_t expected;
    };
    // A texture id matches whatever the colour, as 500 does with {1, 1, 1}. With texture 0 the
    // colour decides and must match exactly: 50 * 257 is 12850, so 12851 finds nothing. White
    // finds nothing either, although the texture entries hold 255, because only colour entries are
    // compared by colour. Entry 4 is passed over without ending the search, so 1158 is found at 5.
    // The answer 0 means not found.
    const Case cases[] = {
        {500, {1, 1, 1}, 1},
        {1158, {65535, 65535, 65535}, 5},
        {0, {51400, 25700, 12850}, 2},
        {0, {51400, 25700, 12851}, 0},
        {0, {65535, 65535, 65535}, 0},
        {brickID, {65535, 65535, 65535}, 3},
        {2000, {65535, 65535, 65535}, 0},
        {4242, {65535, 65535, 65535}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindTextureOrColorInPalette(c.texture, c.color), c.expected) << c.texture;

    SetActiveDocPaletteListByName("none");
    EXPECT_EQ(FindTextureOrColorInPalette(500, {}), 0);
}

// Where a reference sits, and how to read the slot back.
struct SlotCase {
    const char* name;
    std::function<Objex*(PaletteLinksTest*, Layer*)> build;  // answers the object to convert
    std::function<int32_t*(Objex*)> id;
    std::function<RGBColor*(Objex*)> color;
    std::function<ShortPoint*(Objex*)> scale;
    // False where the conversion must leave the slot alone, as for attachments of a wall or roof
    // that has no built pieces.
    bool converted = true;
};

// Like the fixture's Add, but a free function that takes the layer, so that the builders in the
// slot table can use it.
Objex* Lone(int16_t type, Layer* layer)
{
    Objex* o = MakeObject(type, layer);
    AppendObjectToLayer(o, layer);
    return o;
}

// A stand-in for what a wall, roof or roof panel keeps once it is built.
void GiveBuiltPieces(Objex* o, Layer* layer)
{
    o->typeData = CreateObject(kSolidObj, 1, 1, {}, {}, 1.0f, 0, 0, FloatRect{}, nullptr, nullptr, nullptr, layer,
                               nullptr);
}

// The built flag alone separates the converted case from the untouched one; the wall and its door
// are otherwise the same.
Objex* WallWithDoor(Layer* layer, bool built)
{
    Objex* wall = Lone(kWallObj, layer);
    if (built)
        GiveBuiltPieces(wall, layer);
    AttachOn(wall, MakePiece(kDoorObj, layer, 3), 500, 1);
    return wall;
}

// Works for a roof as well as a roof panel. The skylight or dormer is the first child, which is
// where RoofRecord looks for it.
Objex* RoofWith(int16_t roofType, int16_t childType, Layer* layer, bool built)
{
    Objex* roof = Lone(roofType, layer);
    if (built)
        GiveBuiltPieces(roof, layer);
    RoofAttachOn(roof, MakePiece(childType, layer, 4), 800);
    return roof;
}

// Valid only for a wall whose first child is an attachment, as WallWithDoor makes it. The cast is
// unchecked, and roofs need RoofRecord because their children carry a different record type.
AttachmentRecord* DoorRecord(Objex* wall) { return static_cast<AttachmentRecord*>(wall->firstChild->typeData); }
RoofAttachmentRecord* RoofRecord(Objex* roof)
{
    return static_cast<RoofAttachmentRecord*>(roof->firstChild->typeData);
}
// A point keeps its trim as an integer, so it has to be cast back to a pointer. This reads the
// right side of the wall's second point, the same place where the trim case below puts it.
TrimRecord* RightTrim(Objex* wall) { return reinterpret_cast<TrimRecord*>(wall->firstPoint->next->rightTrim); }

// One row for each place that can hold a reference: the five slots of an object, the sides of a
// point, trims, attachments and group members. A new kind of slot needs a row here to be covered
// by the conversion test.
std::vector<SlotCase> SlotCases()
{
    // The inner lambda copies the type, since it is called long after this function has returned.
    const auto lone = [](int16_t type) {
        return [type](PaletteLinksTest*, Layer* layer) { return Lone(type, layer); };
    };
    std::vector<SlotCase> cases = {
        {"slot 1", lone(kFloorObj), [](Objex* o) { return &o->textureID; }, [](Objex* o) { return &o->penColor; },
         [](Objex* o) { return &o->textureScale1; }},
        {"slot 2", lone(kFloorObj), [](Objex* o) { return &o->textureID2; }, [](Objex* o) { return &o->color2; },
         [](Objex* o) { return &o->textureScale2; }},
        {"slot 3", lone(kFloorObj), [](Objex* o) { return &o->textureID3; }, [](Objex* o) { return &o->color3; },
         [](Objex* o) { return &o->textureScale3; }},
        {"slot 4", lone(kFloorObj), [](Objex* o) { return &o->textureID4; }, [](Objex* o) { return &o->color4; },
         [](Objex* o) { return &o->textureScale4; }},
        {"slot 5", lone(kFloorObj), [](Objex* o) { return &o->textureID5; }, [](Objex* o) { return &o->color5; },
         [](Objex* o) { return &o->textureScale5; }},
        {"left side of the last point", lone(kClosedPolygonObj),
         [](Objex* o) { return &LastPoint(o)->leftTextureID; }, [](Objex* o) { return &LastPoint(o)->leftColor; },
         [](Objex* o) { return &LastPoint(o)->leftTextureScale; }},
        {"right side of a wall point", lone(kWallObj), [](Objex* o) { return &o->firstPoint->next->rightTextureID; },
         [](Objex* o) { return &o->firstPoint->next->rightColor; },
         [](Objex* o) { return &o->firstPoint->next->rightTextureScale; }},
        {"fifth slot of a wall trim",
         [](PaletteLinksTest*, Layer* layer) {
             // The trim is hung on the second point, and the slot read back is the last index used
             // here, 4, so a loop that stopped early would be noticed.
             Objex* wall = Lone(kWallObj, layer);
             wall->firstPoint->next->rightTrim = reinterpret_cast<intptr_t>(MakeTrim(1, nullptr));
             return wall;
         },
         [](Objex* o) { return &RightTrim(o)->slotTextureID[4]; }, [](Objex* o) { return &RightTrim(o)->slotColor[4]; },
         [](Objex* o) { return &RightTrim(o)->slotScale[4]; }},
        {"door of a built wall", [](PaletteLinksTest*, Layer* layer) { return WallWithDoor(layer, true); },
         [](Objex* o) { return &DoorRecord(o)->sideTwoTextureID; }, [](Objex* o) { return &DoorRecord(o)->sideTwoColor; },
         [](Objex* o) { return &DoorRecord(o)->sideTwoScale; }},
        {"door of a wall not yet built", [](PaletteLinksTest*, Layer* layer) { return WallWithDoor(layer, false); },
         [](Objex* o) { return &DoorRecord(o)->sideOneTextureID; }, [](Objex* o) { return &DoorRecord(o)->sideOneColor; },
         [](Objex* o) { return &DoorRecord(o)->sideOneScale; }, false},
        {"skylight of a built roof",
         [](PaletteLinksTest*, Layer* layer) { return RoofWith(kRoofObj, kSkylightObj, layer, true); },
         [](Objex* o) { return &RoofRecord(o)->sideOneTextureID; }, [](Objex* o) { return &RoofRecord(o)->sideOneColor; },
         [](Objex* o) { return &RoofRecord(o)->sideOneScale; }},
        {"dormer of a built roof panel",
         [](PaletteLinksTest*, Layer* layer) { return RoofWith(kRoofPanelObj, kDormerObj, layer, true); },
         [](Objex* o) { return &RoofRecord(o)->sideTwoTextureID; }, [](Objex* o) { return &RoofRecord(o)->sideTwoColor; },
         [](Objex* o) { return &RoofRecord(o)->sideTwoScale; }},
        {"skylight of a roof not yet built",
         [](PaletteLinksTest*, Layer* layer) { return RoofWith(kRoofObj, kSkylightObj, layer, false); },
         [](Objex* o) { return &RoofRecord(o)->sideTwoTextureID; }, [](Objex* o) { return &RoofRecord(o)->sideTwoColor; },
         [](Objex* o) { return &RoofRecord(o)->sideTwoScale; }, false},
        {"member of a group",
         [](PaletteLinksTest*, Layer* layer) {
             // The object to convert is the group while the reference sits in its child, so the
             // case passes only if the conversion goes down into members.
             Objex* group = Lone(kGroupObj, layer);
             AppendChildToObject(MakeObject(kOvalObj, layer), group);
             return group;
         },
         [](Objex* o) { return &o->firstChild->textureID3; }, [](Objex* o) { return &o->firstChild->color3; },
         [](Objex* o) { return &o->firstChild->textureScale3; }},
    };
    return cases;
}

TEST_F(PaletteLinksTest, EverySlotGroupIsConvertedAndRelinked)
{
    // The clipboard palette is made once for both rounds; only the target's entries are written
    // again in the loop.
    MakeClipBoardPalette();
    for (bool link : {false, true}) {
        // With linking off, -1002 becomes the real texture 1158. With it on, the target is
        // searched for 1158, which sits in entry 7, and the slot becomes -1007. The six entries
        // before it must be in use, because the search ends at the first empty one.
        gLinkClipBoardToCurPalette = link;
        // The target holds the texture in entry 7, behind six used entries.
        for (int32_t n = 1; n <= 6; ++n)
            SetEntry(Entry(n), kPaletteEntryTexture, 3000 + n, {255, 255, 255}, {100, 100});
        SetEntry(Entry(7), kPaletteEntryTexture, 1158, {255, 255, 255}, {100, 100});
        // The table is built anew in each round, and every case makes its own object and deletes
        // it, so no slot carries over a value from the case before.
        for (const SlotCase& c : SlotCases()) {
            Objex* o = c.build(this, layer);
            *c.id(o) = -1002;
            *c.color(o) = RGBColor{1, 2, 3};
            *c.scale(o) = ShortPoint{11, 12};
            // The colour and scale planted above match neither palette. After the conversion they
            // must be those of clipboard entry 2, white and {50, 60}, even when the slot is linked
            // to entry 7, whose own scale is {100, 100}.
            ConvertObjPaletteLinksToActual(o);
            const std::string where = std::string(c.name) + (link ? " linked" : "");
            // An unconverted slot keeps both the reference and the colour that was planted.
            if (!c.converted) {
                EXPECT_EQ(*c.id(o), -1002) << where;
                EXPECT_TRUE(*c.color(o) == (RGBColor{1, 2, 3})) << where;
            } else {
                EXPECT_EQ(*c.id(o), link ? -1007 : 1158) << where;
                EXPECT_TRUE(*c.color(o) == kWhite16) << where;
                EXPECT_TRUE(SameScale(*c.scale(o), {50, 60})) << where;
            }
            DeleteObj(o);
        }
    }
}

TEST_F(PaletteLinksTest, ColoursAndMissingEntriesConvertToPlainValues)
{
    MakeClipBoardPalette();
    // Linking is on for all rows, so a plain value in the result means that the target had no
    // matching entry.
    gLinkClipBoardToCurPalette = 1;
    struct Case {
        int32_t reference;
        bool targetHasColour;  // the target's entry 2 is the colour 200, 100, 50 (entry 1 used)
        int32_t texture;
        RGBColor color;
        ShortPoint scale;
    };
    // Clipboard entry 1 is the colour {200, 100, 50}, which becomes {51400, 25700, 12850}. If the
    // target holds it in entry 2, the id becomes -1002, otherwise 0; colour and scale are the
    // clipboard's in both cases. Empty or missing entries give texture 0, white and scale 100
    // despite the link setting.
    const Case cases[] = {
        {-1001, false, 0, {51400, 25700, 12850}, {80, 90}},
        {-1001, true, -1002, {51400, 25700, 12850}, {80, 90}},
        {-1004, false, 0, kWhite16, {100, 100}},   // empty entry
        {-1140, false, 0, kWhite16, {100, 100}},   // empty entry far down
        {-1151, false, 0, kWhite16, {100, 100}},   // no such entry
        {1158, false, 1158, {1, 2, 3}, {11, 12}},  // no reference: untouched
    };
    for (const Case& c : cases) {
        // Entry 1 is filled with an unrelated texture, since an empty first entry would end the
        // search before it reached the colour in entry 2.
        SetEntry(Entry(1), kPaletteEntryTexture, 77, {255, 255, 255}, {100, 100});
        // Entry 2 is written either way, because the previous row may have left the colour there.
        if (c.targetHasColour)
            SetEntry(Entry(2), kPaletteEntryColor, 0, {200, 100, 50}, {100, 100});
        else
            SetEntry(Entry(2), kPaletteEntryEmpty, 0, {255, 255, 255}, {100, 100});
        Objex* o = Add(kClosedPolygonObj);
        o->firstPoint->rightTextureID = c.reference;
        o->firstPoint->rightColor = {1, 2, 3};
        o->firstPoint->rightTextureScale = {11, 12};
        ConvertObjPaletteLinksToActual(o);
        EXPECT_EQ(o->firstPoint->rightTextureID, c.texture) << c.reference;
        EXPECT_TRUE(o->firstPoint->rightColor == c.color) << c.reference;
        EXPECT_TRUE(SameScale(o->firstPoint->rightTextureScale, c.scale)) << c.reference;
        DeleteObj(o);
    }
}

TEST_F(PaletteLinksTest, CustomTextureEntriesRegisterTheirPathWithTheTarget)
{
    MakeClipBoardPalette();
    gLinkClipBoardToCurPalette = 1;
    // Source entry 3 and target entry 1 name the same file and have no texture number. They can
    // match only through the id registered for the path, so -1003 must turn into -1001.
    SetEntry(Entry(1), kPaletteEntryCustomTexture, 0, {255, 255, 255}, {100, 100}, "/textures/oak.jpg");
    Objex* o = Add(kFloorObj);
    o->textureID2 = -1003;
    ConvertObjPaletteLinksToActual(o);
    EXPECT_EQ(o->textureID2, -1001);
    EXPECT_GE(IsTexturePathLoaded("/textures/oak.jpg"), kFirstCustomTextureID);
}

TEST_F(PaletteLinksTest, ConvertedObjectsAreRebuiltByKindButNotReRendered)
{
    MakeClipBoardPalette();
    struct Case {
        int16_t type;
        std::vector<std::string> rebuild;
    };
    // The test plants no reference in these objects, so the expected calls depend on the kind
    // alone. Rectangles and groups have nothing to rebuild.
    const Case cases[] = {
        {kWallObj, {"Update3DWall", "UpdateAllWallAttachments"}},
        {kFloorObj, {"Update3DFloorSkirting"}},
        {kFloorCutoutObj, {"Update3DFloorSkirting"}},
        {kCabinetPieceObj, {"Update3DFloorSkirting"}},
        {kRoofObj, {"Update3DRoof"}},
        {kPathwayObj, {"Update3DPath"}},
        {kEdgingObj, {"UpdateEdgingObject"}},
        {kFenceObj, {"UpdateFenceObject"}},
        {kStaircaseObj, {"UpdateStairObject"}},
        {kRailingObj, {"UpdateRailObject"}},
        {kDeckObj, {"Update3DDeck"}},
        {kRoofPanelObj, {"Update3DRoofPanel"}},
        {kPhotoObj, {"Update3DPhoto"}},
        {kExcavationObj, {"Update3DTopoCutoutDepthObject"}},
        {kCeilingObj, {"Update3DCeiling"}},
        {kRectangleObj, {}},
        {kGroupObj, {}},
    };
    // ObjectChanged3D is listed although no row expects it, so a single re-render during the
    // conversion fails the test.
    const std::vector<std::string> rebuilders = {
        "Update3DWall",      "UpdateAllWallAttachments", "Update3DFloorSkirting", "Update3DRoof",
        "Update3DPath",      "UpdateEdgingObject",       "UpdateFenceObject",     "UpdateStairObject",
        "UpdateRailObject",  "Update3DDeck",             "Update3DRoofPanel",     "Update3DPhoto",
        "Update3DTopoCutoutDepthObject", "Update3DCeiling", "ObjectChanged3D"};
    for (const Case& c : cases) {
        // A group gets no points, so the outline checks are skipped for it.
        Objex* o = Add(c.type, c.type == kGroupObj ? 0 : 4);
        if (o->firstPoint) {
            o->ringCount = 2;  // lengths along the outline are kept for banded objects
            // The value -77 is only a marker. If it is still there after the conversion, the
            // lengths along the outline were not worked out again.
            o->firstPoint->next->textureU = -77.0f;
            o->firstPoint->next->lengthAlongRing = -77.0f;
        }
        // Drops the calls recorded while the object was made, so that only those of the conversion
        // are counted.
        scene.Clear();
        ConvertObjPaletteLinksToActual(o);
        std::vector<std::string> called;
        for (const std::string& name : rebuilders) {
            // The name is added once for each recorded call, so a rebuild done twice fails too.
            // The result follows the order of the rebuilders list and not the order of the calls,
            // so the rows above must keep that order as well.
            for (int i = scene.CountCalls(name, o); i > 0; --i)
                called.push_back(name);
        }
        EXPECT_EQ(called, c.rebuild) << c.type;
        if (o->firstPoint) {
            EXPECT_NE(o->firstPoint->next->textureU, -77.0f) << c.type;
            EXPECT_NE(o->firstPoint->next->lengthAlongRing, -77.0f) << c.type;
        }
        DeleteObj(o);
    }
}

TEST_F(PaletteLinksTest, NothingIsConvertedWithoutADocumentOrObject)
{
    MakeClipBoardPalette();
    Objex* o = Add(kFloorObj);
    o->textureID = -1002;
    // The object and its reference are valid here; the missing current document alone has to stop
    // the conversion.
    gCurDocument = nullptr;
    ConvertObjPaletteLinksToActual(o);
    EXPECT_EQ(o->textureID, -1002);
    // Put back before the second half, so that the null object is then the only reason to do
    // nothing.
    gCurDocument = document;
    ConvertObjPaletteLinksToActual(nullptr);
    EXPECT_EQ(o->textureID, -1002);
}

// ---- objects that use a changed entry ----

TEST_F(PaletteLinksTest, OnlyObjectsThatUseTheEntryAreRebuiltAndReRendered)
{
    Objex* user = Add(kFloorObj);
    // The references to entry 12 are spread over an object slot, a group member's point, a door's
    // record and a wall trim. The second floor refers to entry 13 and must stay out of it.
    user->textureID4 = PaletteReferenceID(12);
    Objex* other = Add(kFloorObj);
    other->textureID4 = PaletteReferenceID(13);
    Objex* group = Add(kGroupObj, 0);
    Objex* member = MakeObject(kFenceObj, layer);
    AppendChildToObject(member, group);
    member->firstPoint->leftTextureID = PaletteReferenceID(12);
    // The group itself refers to the entry too, yet only its member may be re-rendered.
    group->textureID = PaletteReferenceID(12);
    Objex* wall = WallWithDoor(layer, true);
    DoorRecord(wall)->sideOneTextureID = PaletteReferenceID(12);
    Objex* trimmed = Lone(kWallObj, layer);
    trimmed->firstPoint->leftTrim = reinterpret_cast<intptr_t>(MakeTrim(0, nullptr));
    reinterpret_cast<TrimRecord*>(trimmed->firstPoint->leftTrim)->slotTextureID[2] = PaletteReferenceID(12);

    // Without a scene nothing is even examined.
    UpdateAllPalettedObjectsFromPaletteEntry(12);
    EXPECT_EQ(scene.CountCalls("ObjectChanged3D"), 0);

    scene.hasScene = true;
    // Clears the log, so the status calls compared further down come from the second update alone.
    scene.Clear();
    UpdateAllPalettedObjectsFromPaletteEntry(12);
    // Exactly one re-render each. The wall counts because of its door's record, and the door is
    // not reported on its own.
    for (Objex* rebuilt : {user, member, wall, trimmed})
        EXPECT_EQ(scene.CountCalls("ObjectChanged3D", rebuilt), 1) << rebuilt->type;
    EXPECT_EQ(scene.CountCalls("Update3DFloorSkirting", user), 1);
    EXPECT_EQ(scene.CountCalls("UpdateFenceObject", member), 1);
    EXPECT_EQ(scene.CountCalls("Update3DWall", wall), 1);
    EXPECT_EQ(scene.CountCalls("UpdateAllWallAttachments", wall), 1);
    EXPECT_EQ(scene.CountCalls("ObjectChanged3D", group), 0);
    EXPECT_EQ(scene.CountCalls("ObjectChanged3D", other), 0);
    EXPECT_EQ(scene.CountCalls("Update3DFloorSkirting", other), 0);
    EXPECT_EQ(scene.CountCalls("ObjectChanged3D", wall->firstChild), 0);

    // The names passed in are left out of the answer, which leaves the status calls in order. The
    // text is set between starting and resetting the animated status, and set once more after the
    // reset.
    const std::vector<std::string> status = scene.CallNames(
        {"SceneHasPlaneObjects", "ObjectChanged3D", "Update3DFloorSkirting", "UpdateFenceObject", "Update3DWall",
         "UpdateAllWallAttachments"});
    const std::vector<std::string> expected = {"InitializeAnimatedLVStatus", "SetLVStatusString",
                                               "ResetAnimatedLVStatus", "SetLVStatusString"};
    EXPECT_EQ(status, expected);
    ASSERT_EQ(scene.calls().back().name, "SetLVStatusString");
    EXPECT_EQ(scene.calls().back().detail, "");
    for (const RecordedCall& call : scene.calls()) {
        if (call.name == "SetLVStatusString" && !call.detail.empty()) {
            EXPECT_EQ(call.detail, "Updating paletted objects");
        }
    }
}

TEST_F(PaletteLinksTest, UpdatingFromTheWholePaletteSkipsColourEntries)
{
    scene.hasScene = true;
    // A change to a colour entry re-renders nothing in this pass, so the floor that refers to
    // entry 1 stays untouched while the one using the texture in entry 2 is re-rendered once.
    SetEntry(Entry(1), kPaletteEntryColor, 0, {1, 2, 3}, {100, 100});
    SetEntry(Entry(2), kPaletteEntryTexture, 1158, {255, 255, 255}, {100, 100});
    Objex* coloured = Add(kFloorObj);
    coloured->textureID = PaletteReferenceID(1);
    Objex* textured = Add(kFloorObj);
    textured->textureID = PaletteReferenceID(2);
    Objex* unused = Add(kFloorObj);
    unused->textureID = PaletteReferenceID(3);  // an empty entry is not a colour
    UpdateAllPalettedObjectsFromPaletteList();
    EXPECT_EQ(scene.CountCalls("ObjectChanged3D", coloured), 0);
    EXPECT_EQ(scene.CountCalls("ObjectChanged3D", textured), 1);
    EXPECT_EQ(scene.CountCalls("ObjectChanged3D", unused), 1);
}

TEST_F(PaletteLinksTest, SceneTestsLookAtTheTextureThePlaneIsDrawnWith)
{
    // Asked before any scene is set up, when the answer must be no.
    EXPECT_FALSE(IsAnyPaletteLoaded());
    scene.hasScene = true;
    // The first number of a plane selects which of its two textures counts. For 6 it is the first,
    // so 5 is loaded and 9 is not; for 2 it is the second, so 150 is loaded and 8 is not. The id
    // -2000 lies outside the references, so 1000 isn't found.
    scene.planes = {{6, PaletteReferenceID(5), PaletteReferenceID(9)},
                    {2, PaletteReferenceID(8), PaletteReferenceID(150)},
                    {1, 0, -2000}};
    struct Case {
        int32_t number;
        bool loaded;
    };
    const Case cases[] = {{5, true}, {9, false}, {8, false}, {150, true}, {0, false}, {1000, false}, {-1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsPaletteLoaded(c.number), c.loaded) << c.number;
    EXPECT_TRUE(IsAnyPaletteLoaded());

    // The two questions differ here. IsPaletteLoaded compares only the number, so 999 is found on
    // the plane, while IsAnyPaletteLoaded also needs the entry to exist in the active palette.
    scene.planes = {{6, PaletteReferenceID(151), PaletteReferenceID(5)}, {3, 1158, PaletteReferenceID(999)}};
    EXPECT_TRUE(IsPaletteLoaded(999));
    EXPECT_FALSE(IsAnyPaletteLoaded());  // the palette has no entry 151 or 999
    // Without an active palette even a reference to entry 1 doesn't count.
    SetActiveDocPaletteListByName("none");
    scene.planes = {{6, PaletteReferenceID(1), 0}};
    EXPECT_FALSE(IsAnyPaletteLoaded());
}

}  // namespace
