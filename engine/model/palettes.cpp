/*
 * Keeps a document's palettes as doubly linked lists: palettes hang on the document, and entries
 * hang on each palette. A surface's reference is turned into an entry number and looked up in the
 * first palette whose active byte is set; the texture, colour and scale getters then read that
 * entry or fall back to 0, white and 100 percent. Static initializers register the disposer and
 * the globals reset and install the texture resolver. Lookups and edits work on gCurDocument and
 * find nothing while it is null.
 */
#include "engine/model/palettes.h"

#include "engine/model/document.h"
#include "engine/model/document_lists.h"
#include "engine/model/globals.h"
#include "engine/model/record_pool.h"
#include "platform/mac_roman.h"

#include <QCoreApplication>
#include <QString>

#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>

namespace {

// The document lists resolve palette references through this code; the
// globals reset puts it back after a test installed another resolver.
void InstallPaletteTextureResolver() { SetPaletteTextureResolver(&GetPaletteTextureID); }

// The && runs the second registration only when the first one returned true.
const bool sRegistered = RegisterDocumentListDisposer(&DisposeDocumentPalettes)
                         && RegisterGlobalsReset(&InstallPaletteTextureResolver);
const bool sResolverInstalled = (InstallPaletteTextureResolver(), true);

constexpr RGBColor kWhite8{255, 255, 255};
constexpr ShortPoint kFullScale{100, 100};

// Stops at the first zero byte or at size, so a field filled to its last byte is still read within
// its bounds.
std::string_view FixedText(const char* field, int size)
{
    return std::string_view(field, strnlen(field, static_cast<size_t>(size)));
}

// Compares whole names byte by byte, case included; a null name matches no palette.
bool NameEquals(const DocPaletteList* palette, const char* name)
{
    return name && FixedText(palette->name, kPaletteNameSize) == std::string_view(name);
}

// The section name of a new palette: the localized word "Group" and the
// section number, in the 8-bit encoding of the files.
std::string DefaultSectionName(int number)
{
    const QString group = QCoreApplication::translate("Palettes", "Group");
    return UnicodeToMacRoman(QStringLiteral("%1 %2").arg(group).arg(number));
}

// The entry of a reference in the active palette, or null for a non-reference.
PaletteList* EntryOfReference(int32_t textureID)
{
    if (!IsTextureAPalette(textureID))
        return nullptr;
    // Reference -1012 gives -(-1012 + 1000) = 12. The reference range reaches entry 999 while a
    // palette is made with 150, so -1500 (entry 500) passes the test above and still gives null
    // unless such an entry was added.
    return GetPaletteEntryFromRefID(-(textureID + 1000));
}

}  // namespace

// ---- records ----

namespace {
// Every palette holds 150 entries, made with each document and each open and
// freed with them: carved from blocks of their own instead of one by one
// from the heap.
RecordPool& PaletteEntryPool()
{
    // Constant-initialized, so the pool is ready even when another static initializer asks for an
    // entry first.
    static constinit RecordPool pool(sizeof(PaletteList));
    return pool;
}
}  // namespace

PaletteList* CreatePaletteListEntry(int32_t refNumber)
{
    void* room = PaletteEntryPool().Take();
    if (!room)
        return nullptr;
    // The parentheses zero the record, so both links, both texts and textureID need no line below.
    PaletteList* entry = new (room) PaletteList();
    entry->refNumber = refNumber;
    entry->kind = kPaletteEntryEmpty;
    entry->textureScale = kFullScale;
    for (uint16_t& value : entry->auxValues)
        value = 255;
    entry->color = kWhite8;
    return entry;
}

// Leaves the neighbours' links alone: the caller must have unlinked the entry, or be dropping the
// whole list as DisposeDocPaletteList does.
void DisposePaletteListEntry(PaletteList* entry)
{
    if (!entry)
        return;
    delete[] entry->texturePath;
    delete[] entry->label;
    // The record goes back to the pool without a destructor call; a member that needs one stops
    // the build here.
    static_assert(std::is_trivially_destructible_v<PaletteList>);
    PaletteEntryPool().GiveBack(entry);
}

// Does not check refNumber for duplicates. Lookups by number stop at the first match, so an entry
// appended under a number already in the list stays hidden behind the earlier one.
PaletteList* AddPaletteListEntry(DocPaletteList* palette, int32_t refNumber)
{
    if (!palette)
        return nullptr;
    PaletteList* entry = CreatePaletteListEntry(refNumber);
    if (!entry)
        return nullptr;
    PaletteList* last = palette->firstEntry;
    while (last && last->next)
        last = last->next;
    entry->prev = last;
    if (last)
        last->next = entry;
    else
        palette->firstEntry = entry;
    return entry;
}

DocPaletteList* CreateDocPaletteList()
{
    DocPaletteList* palette = new (std::nothrow) DocPaletteList();
    if (!palette)
        return nullptr;
    SetPaletteFixedText(palette->name, kPaletteNameSize, "Default Palette");
    // The word is looked up and converted once for all sections: a name is
    // the word's bytes, a space and the ASCII number, unless the word holds a
    // '%' that the number could take the place of.
    const QString group = QCoreApplication::translate("Palettes", "Group");
    const bool plainWord = !group.contains(u'%');
    const std::string word = UnicodeToMacRoman(group) + ' ';
    for (int section = 0; section < gTotalPaletteSections; ++section) {
        const std::string name = plainWord ? word + std::to_string(section + 1) : DefaultSectionName(section + 1);
        SetPaletteFixedText(palette->sectionNames[section], kPaletteSectionNameSize, name.c_str());
    }
    // Appending walks the list; keep the tail instead for 150 entries.
    PaletteList* last = nullptr;
    // An entry that cannot be had still uses up its number: without entry 7, entry 6 links to
    // entry 8, and lookups by refNumber stay right.
    for (int32_t number = 1; number <= gTotalPaletteEntries; ++number) {
        PaletteList* entry = CreatePaletteListEntry(number);
        if (!entry)
            continue;
        entry->prev = last;
        if (last)
            last->next = entry;
        else
            palette->firstEntry = entry;
        last = entry;
    }
    return palette;
}

void DisposeDocPaletteList(DocPaletteList* palette)
{
    if (!palette)
        return;
    for (PaletteList* entry = palette->firstEntry; entry;) {
        // Read before the entry is freed, since the link goes with it.
        PaletteList* next = entry->next;
        DisposePaletteListEntry(entry);
        entry = next;
    }
    delete palette;
}

void SetPaletteEntryText(char** field, const char* text)
{
    // A string_view must not be built from a null pointer, so null becomes the empty view, which
    // clears the field.
    SetPaletteEntryText(field, text ? std::string_view(text) : std::string_view());
}

// Frees the old text before reading the new one, so text must not point into *field.
void SetPaletteEntryText(char** field, std::string_view text)
{
    if (!field)
        return;
    delete[] *field;
    *field = nullptr;
    text = text.substr(0, text.find('\0'));
    if (text.empty())
        return;
    // The parentheses zero the buffer, which supplies the terminator; the copy below brings only
    // the characters.
    char* copy = new (std::nothrow) char[text.size() + 1]();
    if (!copy)
        return;
    std::memcpy(copy, text.data(), text.size());
    *field = copy;
}

void SetPaletteFixedText(char* field, int size, const char* text)
{
    if (!field || size <= 0)
        return;
    // The text may be the field itself.
    const std::string copy = text ? std::string(text, strnlen(text, static_cast<size_t>(size - 1))) : std::string();
    // Clears the whole field so that nothing of a longer old name stays behind a shorter one. With
    // size 64 at most 63 characters follow, and the last byte remains zero.
    std::memset(field, 0, static_cast<size_t>(size));
    std::memcpy(field, copy.data(), copy.size());
}

// ---- references ----

bool IsTextureAPalette(int32_t textureID) { return textureID >= -1999 && textureID <= -1001; }

DocPaletteList* GetActiveDocPaletteList()
{
    if (!gCurDocument)
        return nullptr;
    // List order decides when several palettes are active, as happens when
    // SetActiveDocPaletteListByName meets palettes of the same name.
    for (DocPaletteList* palette = gCurDocument->itsPaletteList; palette; palette = palette->next) {
        if (palette->active)
            return palette;
    }
    return nullptr;
}

PaletteList* GetCurrentPaletteList()
{
    DocPaletteList* palette = GetActiveDocPaletteList();
    return palette ? palette->firstEntry : nullptr;
}

PaletteList* GetPaletteEntryFromRefID(int32_t refNumber)
{
    for (PaletteList* entry = GetCurrentPaletteList(); entry; entry = entry->next) {
        if (entry->refNumber == refNumber)
            return entry;
    }
    return nullptr;
}

int32_t GetPaletteTextureID(int32_t textureID)
{
    if (!IsTextureAPalette(textureID))
        return textureID;
    const PaletteList* entry = EntryOfReference(textureID);
    if (!entry)
        return 0;
    switch (entry->kind) {
    case kPaletteEntryTexture:
        return entry->textureID;
    case kPaletteEntryCustomTexture: {
        if (!entry->texturePath)
            return 0;
        // A copy: registering rewrites backslashes in place, and a lookup
        // leaves the entry as it is.
        std::string path(entry->texturePath);
        return NewCustomTextureID(path);
    }
    // Empty and colour entries have no texture to give; a colour is read through
    // GetPaletteRGBColor instead.
    default:
        return 0;
    }
}

RGBColor GetPaletteRGBColor(int32_t textureID)
{
    const PaletteList* entry = EntryOfReference(textureID);
    return entry && entry->kind == kPaletteEntryColor ? entry->color : kWhite8;
}

ShortPoint GetPaletteTextureScale(int32_t textureID)
{
    const PaletteList* entry = EntryOfReference(textureID);
    return entry ? entry->textureScale : kFullScale;
}

// ---- management ----

DocPaletteList* AddNewDocPaletteList()
{
    if (!gCurDocument)
        return nullptr;
    DocPaletteList* palette = CreateDocPaletteList();
    if (!palette)
        return nullptr;
    DocPaletteList* last = gCurDocument->itsPaletteList;
    while (last && last->next)
        last = last->next;
    // The new palette starts with its active byte at 0, so adding it changes no lookup.
    palette->prev = last;
    if (last)
        last->next = palette;
    else
        gCurDocument->itsPaletteList = palette;
    return palette;
}

void DeleteDocPalette(DocPaletteList* palette)
{
    if (!gCurDocument || !palette)
        return;
    // A null prev means the head of the list or a palette in no list; the second test keeps the
    // document's head as it is for the latter.
    if (palette->prev)
        palette->prev->next = palette->next;
    else if (gCurDocument->itsPaletteList == palette)
        gCurDocument->itsPaletteList = palette->next;
    if (palette->next)
        palette->next->prev = palette->prev;
    // When this was the only active palette, references fall back to texture 0, white and 100
    // percent until another is activated.
    DisposeDocPaletteList(palette);
}

void DeleteAllDocPalettes()
{
    if (gCurDocument)
        DisposeDocumentPalettes(gCurDocument);
}

void DisposeDocumentPalettes(DocumentModel* document)
{
    if (!document)
        return;
    for (DocPaletteList* palette = document->itsPaletteList; palette;) {
        DocPaletteList* next = palette->next;
        DisposeDocPaletteList(palette);
        palette = next;
    }
    // A later call must find an empty list, not the freed palettes.
    document->itsPaletteList = nullptr;
}

// An unknown or null name clears every active byte and so leaves the document without an active
// palette.
void SetActiveDocPaletteListByName(const char* name)
{
    if (!gCurDocument)
        return;
    for (DocPaletteList* palette = gCurDocument->itsPaletteList; palette; palette = palette->next)
        palette->active = NameEquals(palette, name) ? 1 : 0;
}

DocPaletteList* GetDocPaletteListByName(const char* name)
{
    if (!gCurDocument)
        return nullptr;
    for (DocPaletteList* palette = gCurDocument->itsPaletteList; palette; palette = palette->next) {
        if (NameEquals(palette, name))
            return palette;
    }
    return nullptr;
}

bool DoesPaletteNameExists(const char* name) { return GetDocPaletteListByName(name) != nullptr; }

void CopyPaletteListEntry(const PaletteList* source, PaletteList* destination)
{
    // Copying an entry onto itself would free its texts before they are read.
    if (!source || !destination || source == destination)
        return;
    destination->kind = source->kind;
    destination->color = source->color;
    destination->textureID = source->textureID;
    destination->textureScale = source->textureScale;
    SetPaletteEntryText(&destination->texturePath, source->texturePath);
    SetPaletteEntryText(&destination->label, source->label);
}

int16_t UpdateCurPaletteListEntry(int32_t refNumber, const PaletteList* source)
{
    PaletteList* entry = GetPaletteEntryFromRefID(refNumber);
    if (!entry || !source)
        return kPaletteEntryEmpty;
    CopyPaletteListEntry(source, entry);
    // Decided by the kind just copied. The texture path stays in place here; GetPaletteTextureID
    // reads it only for a custom texture.
    switch (entry->kind) {
    case kPaletteEntryTexture:
        entry->color = kWhite8;
        break;
    case kPaletteEntryCustomTexture:
        entry->textureID = 0;
        entry->color = kWhite8;
        break;
    case kPaletteEntryColor:
        entry->textureID = 0;
        break;
    default:
        break;
    }
    // An empty source gives 0 too, so 0 alone does not tell a missing entry from an emptied one.
    return entry->kind;
}

bool CopyCurrentPalette(const char* name, bool makeActive)
{
    DocPaletteList* source = GetActiveDocPaletteList();
    if (!source || !name)
        return false;
    DocPaletteList* target = GetDocPaletteListByName(name);
    if (!target)
        target = AddNewDocPaletteList();
    if (!target)
        return false;
    SetPaletteFixedText(target->name, kPaletteNameSize, name);
    // The active palette already goes by this name, so there is nothing to copy or activate.
    if (NameEquals(source, target->name))
        return true;
    std::memcpy(target->sectionNames, source->sectionNames, sizeof target->sectionNames);
    std::memcpy(target->sectionCollapsed, source->sectionCollapsed, sizeof target->sectionCollapsed);
    // Pairs entries by position and stops at the end of the shorter list; the target's entries
    // keep their own numbers.
    PaletteList* to = target->firstEntry;
    for (const PaletteList* from = source->firstEntry; from && to; from = from->next, to = to->next)
        CopyPaletteListEntry(from, to);
    if (makeActive) {
        // Lookups take the first active palette in the list, so a source standing before the copy
        // would go on winning if its byte stayed set.
        source->active = 0;
        target->active = 1;
    }
    return true;
}

bool IsPaletteGroupExpanded(int32_t refNumber)
{
    const DocPaletteList* palette = GetActiveDocPaletteList();
    // Integer division as the entry layout defines it: entry n lies in section (n - 1) / 10.
    const int32_t section = (refNumber - 1) / gPalettesPerGroup;
    // Entry 150 gives (150 - 1) / 10 = 14, the last section; entry 151 gives 15 and is answered
    // here, before the array is read.
    if (!palette || section < 0 || section >= gTotalPaletteSections)
        return true;
    return palette->sectionCollapsed[section] == 0;
}
