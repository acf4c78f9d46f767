/*
 * Checks how the palettes of the current document are made, found, copied and deleted, and how
 * texture identifiers resolve through them. A document keeps its palettes in a doubly linked list,
 * and lookups go through the first one marked active. An identifier from -1001 down to -1999
 * refers to an entry of that palette by number, while other identifiers stand for themselves. Each
 * test starts from a new document with one default palette and changes it freely, so the results
 * depend on which palette is active at that moment.
 */
#include "engine/model/palettes.h"

#include "engine/model/document.h"
#include "engine/model/document_lists.h"
#include "platform/mac_roman.h"
#include "tests/support/engine_fixture.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class PalettesTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests use
        // gCurDocument without checking it first.
        ASSERT_NE(NewDocument(), nullptr);
    }

    // Gives the palettes in list order, so index 0 is the head and an added palette comes last.
    // The pointers still belong to the document and dangle once a palette is deleted.
    static std::vector<DocPaletteList*> Palettes()
    {
        std::vector<DocPaletteList*> list;
        for (DocPaletteList* p = gCurDocument->itsPaletteList; p; p = p->next)
            list.push_back(p);
        return list;
    }

    // Looks in the palette that is active at the time of the call, so the same number can give
    // another entry after a switch. The result is null without an active palette or for a number
    // such as 151; the tests dereference it only for numbers that exist.
    static PaletteList* Entry(int32_t refNumber) { return GetPaletteEntryFromRefID(refNumber); }
};

bool SameColor(const RGBColor& c, uint16_t r, uint16_t g, uint16_t b)
{
    return c.red == r && c.green == g && c.blue == b;
}

// Answers `word` for the section word and nothing else.
class SectionWordTranslator : public QTranslator {
public:
    // Read at each call of translate, so one installed translator can serve a whole series of
    // words.
    QString word;
    // No translation file is loaded, so the base class would report an empty translator, and
    // installTranslator returns false for one of those.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        // A null string tells Qt that this translator has no answer, and the lookup goes on to the
        // source text. Other texts therefore stay as they are.
        return std::strcmp(context, "Palettes") == 0 && std::strcmp(source, "Group") == 0 ? word : QString();
    }
};

// A new palette's section names are the translated word and the number, as
// "%1 %2" gives them, in the files' 8-bit encoding, cut to the field.
TEST_F(PalettesTest, DefaultSectionNamesFollowTheTranslatedWord)
{
    SectionWordTranslator translator;
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    // Besides plain words there are letters beyond ASCII, a character that Mac Roman lacks, place
    // markers inside the word, a lone percent sign and a word of 70 letters.
    const QString words[] = {QStringLiteral("Gruppe"), QString::fromUtf8("Gr\u00fc\u00dfe \u4e00"),
                             QStringLiteral("G%1r%2"), QStringLiteral("100%"), QString(70, u'w'),
                             QStringLiteral("Group")};
    for (const QString& word : words) {
        SCOPED_TRACE(word.toStdString());
        translator.word = word;
        // The names are stored as text when the palette is made, so the word has to be set before
        // this call.
        DocPaletteList* palette = CreateDocPaletteList();
        ASSERT_NE(palette, nullptr);
        for (int section = 0; section < gTotalPaletteSections; ++section) {
            char expected[kPaletteSectionNameSize];
            // The two arg calls run one after the other, so markers inside the word take part in
            // the second. "G%1r%2" first gives "G%1r%2 %2", and section 1 then fills the lowest
            // marker, which leaves "G1r%2 %2".
            SetPaletteFixedText(expected, kPaletteSectionNameSize,
                                UnicodeToMacRoman(QStringLiteral("%1 %2").arg(word).arg(section + 1)).c_str());
            // Compares the whole field, including the bytes after the terminator. The expected
            // buffer starts uninitialised, so this relies on SetPaletteFixedText filling the field
            // to its end.
            EXPECT_EQ(std::memcmp(palette->sectionNames[section], expected, sizeof expected), 0) << section;
        }
        DisposeDocPaletteList(palette);
    }
    QCoreApplication::removeTranslator(&translator);
}

TEST_F(PalettesTest, NewDocumentHasOneActiveDefaultPalette)
{
    const auto palettes = Palettes();
    ASSERT_EQ(palettes.size(), 1u);
    const DocPaletteList* palette = palettes[0];
    EXPECT_STREQ(palette->name, "Default Palette");
    EXPECT_EQ(palette->active, 1);
    EXPECT_EQ(palette->prev, nullptr);
    EXPECT_EQ(GetActiveDocPaletteList(), palette);
    // Sections are indexed from 0 but named from 1, so index 14 holds "Group 15".
    EXPECT_STREQ(palette->sectionNames[0], "Group 1");
    EXPECT_STREQ(palette->sectionNames[14], "Group 15");
    for (uint8_t collapsed : palette->sectionCollapsed)
        EXPECT_EQ(collapsed, 0);

    int32_t expected = 1;
    const PaletteList* previous = nullptr;
    // Entries must be numbered from 1 without gaps and link back to their predecessor. After the
    // loop the counter is one past the last number, hence the subtraction below.
    for (const PaletteList* entry = palette->firstEntry; entry; entry = entry->next, ++expected) {
        ASSERT_EQ(entry->refNumber, expected);
        ASSERT_EQ(entry->prev, previous);
        previous = entry;
    }
    EXPECT_EQ(expected - 1, gTotalPaletteEntries);

    const PaletteList* entry = palette->firstEntry;
    EXPECT_EQ(entry->kind, kPaletteEntryEmpty);
    EXPECT_EQ(entry->textureID, 0);
    EXPECT_EQ(entry->textureScale.x, 100);
    EXPECT_EQ(entry->textureScale.y, 100);
    // White is 255 per channel, although the channels are compared as 16-bit values.
    EXPECT_TRUE(SameColor(entry->color, 255, 255, 255));
    for (uint16_t value : entry->auxValues)
        EXPECT_EQ(value, 255);
    EXPECT_EQ(entry->texturePath, nullptr);
    EXPECT_EQ(entry->label, nullptr);
}

// What each texture identifier resolves to, with entry 1 a texture, entry 150
// a colour and entry 2 a colour entry with a scale.
TEST_F(PalettesTest, ReferencesResolveInTheActivePalette)
{
    PaletteList* first = Entry(1);
    first->kind = kPaletteEntryTexture;
    first->textureID = 1158;
    first->textureScale = {50, 75};
    PaletteList* last = Entry(150);
    last->kind = kPaletteEntryColor;
    last->color = {200, 100, 50};
    last->textureID = 77;  // a colour entry gives no texture, whatever it holds
    // Gets a scale but no kind, so it stays an empty entry.
    Entry(2)->textureScale = {30, 40};

    struct Case {
        int32_t id;
        // Depends on the identifier's range alone: -1151 and -1999 count as references although no
        // such entry exists.
        bool isReference;
        // A plain identifier comes back unchanged; a reference that leads to no texture gives 0.
        int32_t texture;
        RGBColor color;
        ShortPoint scale;
    };
    const RGBColor white{255, 255, 255};
    // The entry number is -1000 minus the identifier, so -1001 means entry 1 and -1150 means entry
    // 150. The values -1000 and -2000 lie just outside the range on either side. A reference
    // without an entry falls back to white and a scale of 100.
    const Case cases[] = {
        {-1001, true, 1158, white, {50, 75}},
        {-1150, true, 0, {200, 100, 50}, {100, 100}},
        {-1002, true, 0, white, {30, 40}},  // empty entry: scale whatever the kind
        {-1151, true, 0, white, {100, 100}},
        {-1999, true, 0, white, {100, 100}},
        {-1000, false, -1000, white, {100, 100}},
        {-2000, false, -2000, white, {100, 100}},
        {0, false, 0, white, {100, 100}},
        {1158, false, 1158, white, {100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(IsTextureAPalette(c.id), c.isReference);
        EXPECT_EQ(GetPaletteTextureID(c.id), c.texture);
        EXPECT_EQ(GetPaletteRGBColor(c.id), c.color);
        const ShortPoint scale = GetPaletteTextureScale(c.id);
        EXPECT_EQ(scale.x, c.scale.x);
        EXPECT_EQ(scale.y, c.scale.y);
    }
    EXPECT_EQ(GetPaletteEntryFromRefID(1), first);
    EXPECT_EQ(GetPaletteEntryFromRefID(150), last);
    EXPECT_EQ(GetPaletteEntryFromRefID(151), nullptr);
    EXPECT_EQ(PaletteReferenceID(7), -1007);
}

// A custom texture entry gives the identifier its path is registered under,
// and the document lists resolve references through the palettes.
TEST_F(PalettesTest, CustomTextureEntriesRegisterTheirPath)
{
    PaletteList* entry = Entry(3);
    entry->kind = kPaletteEntryCustomTexture;
    SetPaletteEntryText(&entry->texturePath, "Textures\\slate.png");
    // The first lookup registers the path, with its backslash turned into a slash; the second must
    // find that registration instead of adding another.
    const int32_t id = GetPaletteTextureID(-1003);
    EXPECT_GE(id, kFirstCustomTextureID);
    EXPECT_EQ(GetPaletteTextureID(-1003), id) << "registered once";
    EXPECT_STREQ(GetCustomTextureIDPath(id), "Textures/slate.png");
    EXPECT_STREQ(entry->texturePath, "Textures\\slate.png") << "the lookup leaves the entry alone";
    EXPECT_EQ(ResolvePaletteTextureID(-1003), id);

    Entry(4)->kind = kPaletteEntryCustomTexture;  // without a path
    EXPECT_EQ(GetPaletteTextureID(-1004), 0);
}

TEST_F(PalettesTest, OnlyTheFirstActivePaletteIsUsed)
{
    DocPaletteList* second = AddNewDocPaletteList();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->active, 0);
    // New palettes go to the end of the list and start inactive, so adding one does not change
    // what references resolve to.
    EXPECT_EQ(second->prev, gCurDocument->itsPaletteList);
    SetPaletteFixedText(second->name, kPaletteNameSize, "Second");
    second->firstEntry->kind = kPaletteEntryTexture;
    second->firstEntry->textureID = 42;
    // Entry 1 of the first palette is still empty, so a result of 0 instead of 42 shows which
    // palette answered.
    second->active = 1;
    EXPECT_EQ(GetPaletteTextureID(-1001), 0) << "both active: the first wins";

    // Activating by name also clears the flag on the other palettes; otherwise the first would go
    // on winning.
    SetActiveDocPaletteListByName("Second");
    EXPECT_EQ(gCurDocument->itsPaletteList->active, 0);
    EXPECT_EQ(GetPaletteTextureID(-1001), 42);

    // A name without a match still clears the flags and leaves no active palette. Lookups then
    // give their defaults, and groups count as expanded.
    SetActiveDocPaletteListByName("second");  // names compare exactly
    EXPECT_EQ(GetActiveDocPaletteList(), nullptr);
    EXPECT_EQ(GetCurrentPaletteList(), nullptr);
    EXPECT_EQ(GetPaletteEntryFromRefID(1), nullptr);
    EXPECT_EQ(GetPaletteTextureID(-1001), 0);
    EXPECT_EQ(GetPaletteTextureScale(-1001).x, 100);
    EXPECT_TRUE(IsPaletteGroupExpanded(1));
}

TEST_F(PalettesTest, FindingAndDeletingPalettes)
{
    DocPaletteList* first = gCurDocument->itsPaletteList;
    DocPaletteList* second = AddNewDocPaletteList();
    DocPaletteList* third = AddNewDocPaletteList();
    ASSERT_TRUE(second && third);
    SetPaletteFixedText(second->name, kPaletteNameSize, "B");
    SetPaletteFixedText(third->name, kPaletteNameSize, "B");
    // Names need not be unique; the search returns the first match in list order.
    EXPECT_EQ(GetDocPaletteListByName("B"), second);
    EXPECT_EQ(GetDocPaletteListByName("Default Palette"), first);
    EXPECT_TRUE(DoesPaletteNameExists("B"));
    EXPECT_FALSE(DoesPaletteNameExists("C"));
    EXPECT_FALSE(DoesPaletteNameExists(nullptr));

    // Deleting from the middle has to join both neighbours; deleting the head also has to move the
    // document's pointer to the next palette.
    DeleteDocPalette(second);
    EXPECT_EQ(first->next, third);
    EXPECT_EQ(third->prev, first);
    DeleteDocPalette(first);
    EXPECT_EQ(gCurDocument->itsPaletteList, third);
    EXPECT_EQ(third->prev, nullptr);
    DeleteAllDocPalettes();
    EXPECT_EQ(gCurDocument->itsPaletteList, nullptr);
}

TEST_F(PalettesTest, GroupExpansionFollowsTheEntrysSection)
{
    DocPaletteList* palette = GetActiveDocPaletteList();
    // A section covers ten entries, index (number - 1) / 10: entries 1 and 10 fall in section 0,
    // 11 in section 1, 141 and 150 in section 14. The numbers 151 and -20 belong to no section and
    // count as expanded.
    palette->sectionCollapsed[0] = 1;
    palette->sectionCollapsed[14] = 1;
    const struct {
        int32_t refNumber;
        bool expanded;
    } cases[] = {{1, false}, {10, false}, {11, true}, {141, false}, {150, false}, {151, true}, {-20, true}};
    for (const auto& c : cases)
        EXPECT_EQ(IsPaletteGroupExpanded(c.refNumber), c.expanded) << c.refNumber;
}

TEST_F(PalettesTest, CopyEntryCopiesTheMaterialAndKeepsNumberAndAuxValues)
{
    PaletteList* source = Entry(3);
    source->kind = kPaletteEntryCustomTexture;
    source->color = {1, 2, 3};
    source->textureID = 9;
    source->textureScale = {25, 35};
    // Differs from the default of 255, so a copy of this value would show in the destination.
    source->auxValues[0] = 7;
    SetPaletteEntryText(&source->texturePath, "Textures/brick.jpg");
    PaletteList* destination = Entry(4);
    // The copy must replace text the destination already has, even when the source has none.
    SetPaletteEntryText(&destination->label, "old label");

    CopyPaletteListEntry(source, destination);
    EXPECT_EQ(destination->refNumber, 4);
    EXPECT_EQ(destination->kind, kPaletteEntryCustomTexture);
    EXPECT_EQ(destination->color, (RGBColor{1, 2, 3}));
    EXPECT_EQ(destination->textureID, 9);
    EXPECT_EQ(destination->textureScale.y, 35);
    EXPECT_EQ(destination->auxValues[0], 255);
    ASSERT_NE(destination->texturePath, nullptr);
    EXPECT_NE(destination->texturePath, source->texturePath) << "a copy of its own";
    EXPECT_STREQ(destination->texturePath, "Textures/brick.jpg");
    EXPECT_EQ(destination->label, nullptr) << "the source has no label";

    // Empty text is stored as a null pointer, the same as no text at all.
    SetPaletteEntryText(&source->texturePath, "");
    EXPECT_EQ(source->texturePath, nullptr);
}

// What UpdateCurPaletteListEntry keeps of a source that holds everything.
TEST_F(PalettesTest, UpdateClearsWhatTheKindDoesNotUse)
{
    // A texture keeps its identifier but turns white, a colour keeps its colour but loses the
    // texture, a custom texture loses both, and an empty entry keeps both. The cases share entry
    // 5, so each must also overwrite what the one before left.
    const struct {
        int16_t kind;
        int32_t texture;
        RGBColor color;
    } cases[] = {
        {kPaletteEntryTexture, 1158, {255, 255, 255}},
        {kPaletteEntryCustomTexture, 0, {255, 255, 255}},
        {kPaletteEntryColor, 0, {10, 20, 30}},
        {kPaletteEntryEmpty, 1158, {10, 20, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // The number 99 must not reach the target, which stays entry 5.
        PaletteList* source = CreatePaletteListEntry(99);
        source->kind = c.kind;
        source->textureID = 1158;
        source->color = {10, 20, 30};
        EXPECT_EQ(UpdateCurPaletteListEntry(5, source), c.kind);
        // The source remains the caller's to dispose of, and entry 5 is read afterwards, so it
        // must not depend on it.
        DisposePaletteListEntry(source);
        EXPECT_EQ(Entry(5)->textureID, c.texture);
        EXPECT_EQ(Entry(5)->color, c.color);
        EXPECT_EQ(Entry(5)->refNumber, 5);
    }
    PaletteList* source = CreatePaletteListEntry(1);
    // There is no entry 151 to update, and the answer is the empty kind.
    EXPECT_EQ(UpdateCurPaletteListEntry(151, source), kPaletteEntryEmpty);
    DisposePaletteListEntry(source);
}

TEST_F(PalettesTest, CopyCurrentPalette)
{
    DocPaletteList* original = GetActiveDocPaletteList();
    original->sectionCollapsed[2] = 1;
    SetPaletteFixedText(original->sectionNames[2], kPaletteSectionNameSize, "Bricks");
    Entry(1)->kind = kPaletteEntryTexture;
    Entry(1)->textureID = 1158;

    // Onto itself: nothing copied, still true.
    EXPECT_TRUE(CopyCurrentPalette(original->name, true));
    EXPECT_STREQ(original->name, "Default Palette");
    EXPECT_EQ(Palettes().size(), 1u);
    EXPECT_EQ(original->active, 1);

    EXPECT_TRUE(CopyCurrentPalette("Stone", false));
    ASSERT_EQ(Palettes().size(), 2u);
    DocPaletteList* copy = Palettes()[1];
    EXPECT_STREQ(copy->name, "Stone");
    // The copy stays inactive, so Entry(1) below still changes the original.
    EXPECT_EQ(copy->active, 0);
    EXPECT_EQ(copy->sectionCollapsed[2], 1);
    EXPECT_STREQ(copy->sectionNames[2], "Bricks");
    EXPECT_EQ(copy->firstEntry->textureID, 1158);
    EXPECT_EQ(copy->firstEntry->refNumber, 1);

    // Into the existing palette of that name, and made active.
    Entry(1)->textureID = 1200;
    // The palette is overwritten in place: the count stays at 2 and the pointer held in copy
    // remains valid.
    EXPECT_TRUE(CopyCurrentPalette("Stone", true));
    EXPECT_EQ(Palettes().size(), 2u);
    EXPECT_EQ(copy->firstEntry->textureID, 1200);
    EXPECT_EQ(GetActiveDocPaletteList(), copy);
    EXPECT_EQ(original->active, 0);

    // The source is now "Stone", which became active above. Of the 200 letters 127 are kept.
    const std::string longName(200, 'x');
    EXPECT_TRUE(CopyCurrentPalette(longName.c_str(), false));
    EXPECT_EQ(std::strlen(Palettes()[2]->name), 127u);

    // Without an active palette there is nothing to copy from, so the call fails although "Stone"
    // exists as a target.
    SetActiveDocPaletteListByName("none");
    EXPECT_FALSE(CopyCurrentPalette("Stone", true));
}

TEST_F(PalettesTest, WithoutACurrentDocumentNothingIsFoundOrMade)
{
    gCurDocument = nullptr;
    EXPECT_EQ(AddNewDocPaletteList(), nullptr);
    EXPECT_EQ(GetActiveDocPaletteList(), nullptr);
    EXPECT_EQ(GetPaletteTextureID(-1001), 0);
    // A plain identifier needs no palette and passes through even without a document.
    EXPECT_EQ(GetPaletteTextureID(1158), 1158);
    EXPECT_EQ(GetPaletteRGBColor(-1001), (RGBColor{255, 255, 255}));
    EXPECT_FALSE(CopyCurrentPalette("x", true));
    DeleteAllDocPalettes();
    // A null source is accepted here because there is no entry to update.
    EXPECT_EQ(UpdateCurPaletteListEntry(1, nullptr), 0);
}

}  // namespace
