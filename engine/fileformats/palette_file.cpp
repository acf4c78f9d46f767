#include "engine/fileformats/palette_file.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/model/document.h"
#include "engine/model/localized.h"
#include "engine/model/palettes.h"
#include "engine/model/shell_services.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The sizes of the fields the readers fill: longer texts are cut to them,
// further sections and entries are passed over.
constexpr size_t kMaxNameLength = kPaletteNameSize - 1;
constexpr size_t kMaxSectionNameLength = kPaletteSectionNameSize - 1;
constexpr size_t kMaxEntryTextLength = 511;

// ---- writing ----

class Writer {
public:
    explicit Writer(PaletteByteOrder order) : big_(order == PaletteByteOrder::kBigEndian) {}

    void Long(int32_t value) { big_ ? WriteLong(value) : WriteStdLong(value); }
    void Short(int16_t value) { big_ ? WriteShort(value) : WriteStdShort(value); }
    void UShort(uint16_t value) { big_ ? WriteUShort(value) : WriteStdUShort(value); }
    void Byte(uint8_t value) { WriteSome(&value, 1); }
    void Text(const char* text, size_t maxLength)
    {
        const size_t length = text ? strnlen(text, maxLength) : 0;
        Long(static_cast<int32_t>(length));
        WriteSome(text, length);
    }

private:
    bool big_;
};

void WriteEntryRecord(Writer& out, const PaletteList& entry)
{
    out.Long(kPaletteEntryTag);
    out.Long(entry.refNumber);
    out.Short(entry.kind);
    out.UShort(entry.color.red);
    out.UShort(entry.color.green);
    out.UShort(entry.color.blue);
    out.Long(entry.textureID);
    out.Short(entry.textureScale.x);
    out.Short(entry.textureScale.y);
    for (uint16_t value : entry.auxValues)
        out.UShort(value);
    // Entry texts have no fixed field; the readers cut them at their limit.
    out.Text(entry.texturePath, std::string::npos);
    out.Text(entry.label, std::string::npos);
}

// What a palette record and a palette file share: the sections, the entries
// and the closing tag.
void WriteSectionsAndEntries(Writer& out, const DocPaletteList& palette)
{
    out.Long(gTotalPaletteSections);
    for (int section = 0; section < gTotalPaletteSections; ++section) {
        out.Byte(palette.sectionCollapsed[section]);
        out.Text(palette.sectionNames[section], kMaxSectionNameLength);
    }
    int32_t count = 0;
    for (const PaletteList* entry = palette.firstEntry; entry; entry = entry->next)
        ++count;
    out.Long(count);
    for (const PaletteList* entry = palette.firstEntry; entry; entry = entry->next)
        WriteEntryRecord(out, *entry);
    out.Long(kPaletteEndTag);
}

// ---- reading ----

// Reads typed values in one byte order and fails, reading nothing more, as
// soon as a value is not all there.
class Reader {
public:
    explicit Reader(PaletteByteOrder order) : big_(order == PaletteByteOrder::kBigEndian) {}

    bool ok() const { return ok_; }
    void Fail() { ok_ = false; }

    int32_t Long()
    {
        int32_t value = 0;
        if (!Take(4))
            return value;
        if (big_)
            ReadLong(&value);
        else
            ReadStdLong(&value);
        return value;
    }
    int16_t Short()
    {
        int16_t value = 0;
        if (!Take(2))
            return value;
        if (big_)
            ReadShort(&value);
        else
            ReadStdShort(&value);
        return value;
    }
    uint16_t UShort()
    {
        uint16_t value = 0;
        if (!Take(2))
            return value;
        if (big_)
            ReadUShort(&value);
        else
            ReadStdUShort(&value);
        return value;
    }
    uint8_t Byte()
    {
        uint8_t value = 0;
        if (Take(1))
            ReadSome(&value, 1);
        return value;
    }
    // A signed 32-bit length and that many bytes; keeps the first maxLength.
    std::string Text(size_t maxLength)
    {
        if (const std::optional<std::string_view> text = TextInRun(maxLength))
            return std::string(*text);
        return TextByValues(maxLength);
    }
    // Text's answer without a copy where it can: a view of the bytes in the
    // input (valid until the input is released), or of `spill`, which then
    // holds them.
    std::string_view TextIn(size_t maxLength, std::string* spill)
    {
        if (const std::optional<std::string_view> text = TextInRun(maxLength))
            return *text;
        *spill = TextByValues(maxLength);
        return *spill;
    }

    // The next n bytes of big-endian values, taken as one run when all are
    // there; null (nothing taken) otherwise, or in the other byte order, or
    // after a failure: then they are read value by value.
    const uint8_t* BigEndianValues(size_t n) { return ok_ && big_ ? TakeFixedRun(n) : nullptr; }
    // The bytes left, for a reader that looks at them before it takes them
    // (TakeFixedRunBytes); none where BigEndianValues would answer null.
    FixedRunBytes BigEndianBytesLeft() const { return ok_ && big_ ? FixedRunBytesLeft() : FixedRunBytes{}; }

private:
    // The length and the bytes all there in big-endian order: one run, taken.
    std::optional<std::string_view> TextInRun(size_t maxLength)
    {
        if (const FixedRunBytes input = ok_ && big_ ? FixedRunBytesLeft() : FixedRunBytes{}; input.left >= 4) {
            const int32_t length = BigEndianLongAt(input.at);
            if (length >= 0 && input.left - 4 >= static_cast<size_t>(length)) {
                const auto* bytes = reinterpret_cast<const char*>(TakeFixedRun(4 + static_cast<size_t>(length)) + 4);
                return std::string_view(bytes, std::min(static_cast<size_t>(length), maxLength));
            }
        }
        return std::nullopt;
    }
    std::string TextByValues(size_t maxLength)
    {
        const int32_t length = Long();
        if (length < 0)
            Fail();
        if (!Take(static_cast<size_t>(std::max(length, 0))))
            return {};
        std::string text;
        uint8_t chunk[512];
        for (size_t left = static_cast<size_t>(length); left > 0;) {
            const size_t part = std::min(left, sizeof chunk);
            ReadSome(chunk, part);
            if (text.size() < maxLength)
                text.append(reinterpret_cast<const char*>(chunk), std::min(part, maxLength - text.size()));
            left -= part;
        }
        return text;
    }

    // Whether n more bytes are there; fails the reader when they are not.
    bool Take(size_t n)
    {
        const uint64_t length = GetLength();
        const uint64_t mark = GetMark();
        if (ok_ && (mark > length || length - mark < n))
            ok_ = false;
        return ok_;
    }

    bool big_;
    bool ok_ = true;
};

struct SectionValues {
    uint8_t collapsed = 0;
    std::string name;
};

// An entry's values before its texts.
struct EntryFields {
    int16_t kind = kPaletteEntryEmpty;
    RGBColor color{255, 255, 255};
    int32_t textureID = 0;
    ShortPoint textureScale{100, 100};
    uint16_t auxValues[3] = {255, 255, 255};
};

struct EntryValues {
    EntryFields fields;
    std::string texturePath;
    std::string label;
};

// The section count and the sections; those beyond the palette's sections are
// passed over. On failure `sections` holds the ones read whole.
bool ReadSections(Reader& in, std::vector<SectionValues>* sections)
{
    const int32_t count = in.Long();
    if (count < 0)
        in.Fail();
    for (int32_t i = 0; in.ok() && i < count; ++i) {
        SectionValues section;
        section.collapsed = in.Byte();
        section.name = in.Text(kMaxSectionNameLength);
        if (in.ok() && i < gTotalPaletteSections)
            sections->push_back(std::move(section));
    }
    return in.ok();
}

// An entry record's values before its texts: the reference number, kind,
// colour, texture, scale and the three other values.
constexpr size_t kEntryValueBytes = 4 + 2 + 3 * 2 + 4 + 2 * 2 + 3 * 2;

void DecodeEntryFields(const uint8_t* at, EntryFields* entry)
{
    BigEndianRun run(at);
    int32_t reference = 0;
    run.Long(&reference);  // entries keep their reference numbers by position
    run.Short(&entry->kind);
    run.UShort(&entry->color.red);
    run.UShort(&entry->color.green);
    run.UShort(&entry->color.blue);
    run.Long(&entry->textureID);
    run.Short(&entry->textureScale.x);
    run.Short(&entry->textureScale.y);
    for (uint16_t& value : entry->auxValues)
        run.UShort(&value);
}

void ReadEntryFields(Reader& in, EntryFields* entry)
{
    if (const uint8_t* at = in.BigEndianValues(kEntryValueBytes)) {
        DecodeEntryFields(at, entry);
        return;
    }
    in.Long();  // the stored reference number: entries keep theirs by position
    entry->kind = in.Short();
    entry->color.red = in.UShort();
    entry->color.green = in.UShort();
    entry->color.blue = in.UShort();
    entry->textureID = in.Long();
    entry->textureScale.x = in.Short();
    entry->textureScale.y = in.Short();
    for (uint16_t& value : entry->auxValues)
        value = in.UShort();
}

// The entry count, the entry records and the closing tag. `readRecord(keep)`
// reads the record after a tag, keeps it when it was read whole and `keep`
// says so, and answers in.ok(). Entries beyond the count or beyond a
// palette's 150 are passed over.
template <typename ReadRecord>
bool ReadEntriesWith(Reader& in, ReadRecord readRecord)
{
    const int32_t count = in.Long();
    if (count < 0)
        in.Fail();
    const size_t keep = static_cast<size_t>(std::clamp(count, 0, gTotalPaletteEntries));
    size_t kept = 0;
    int32_t tag = in.Long();
    while (in.ok() && tag != kPaletteEndTag) {
        if (tag != kPaletteEntryTag) {
            in.Fail();
            break;
        }
        if (!readRecord(kept < keep))
            break;
        kept += kept < keep ? 1 : 0;
        tag = in.Long();
    }
    return in.ok();
}

// ReadEntriesWith into `entries`. On failure they hold the ones read whole.
bool ReadEntries(Reader& in, std::vector<EntryValues>* entries)
{
    return ReadEntriesWith(in, [&](bool keep) {
        EntryValues entry;
        ReadEntryFields(in, &entry.fields);
        entry.texturePath = in.Text(kMaxEntryTextLength);
        entry.label = in.Text(kMaxEntryTextLength);
        if (in.ok() && keep)
            entries->push_back(std::move(entry));
        return in.ok();
    });
}

// The values and texts into a list entry; a text that is empty or starts
// with a zero byte leaves none.
void ApplyEntry(const EntryFields& values, std::string_view texturePath, std::string_view label, PaletteList* entry)
{
    entry->kind = values.kind;
    entry->color = values.color;
    entry->textureID = values.textureID;
    entry->textureScale = values.textureScale;
    std::copy(std::begin(values.auxValues), std::end(values.auxValues), entry->auxValues);
    SetPaletteEntryText(&entry->texturePath, texturePath);
    SetPaletteEntryText(&entry->label, label);
}

// A whole entry record, its texts included, taken as one run where it is all
// there in big-endian order: its values and views of its texts (cut to their
// limit) in the input. False, having taken nothing, otherwise.
bool TakeEntryRun(Reader& in, EntryFields* values, std::string_view* texturePath, std::string_view* label)
{
    const FixedRunBytes bytes = in.BigEndianBytesLeft();
    constexpr size_t kPathAt = kEntryValueBytes;
    if (bytes.left < kPathAt + 8)
        return false;
    const int32_t pathLength = BigEndianLongAt(bytes.at + kPathAt);
    if (pathLength < 0 || static_cast<size_t>(pathLength) > bytes.left - kPathAt - 8)
        return false;
    const size_t labelAt = kPathAt + 4 + static_cast<size_t>(pathLength);
    const int32_t labelLength = BigEndianLongAt(bytes.at + labelAt);
    if (labelLength < 0 || static_cast<size_t>(labelLength) > bytes.left - labelAt - 4)
        return false;
    DecodeEntryFields(bytes.at, values);
    const auto* chars = reinterpret_cast<const char*>(bytes.at);
    *texturePath = std::string_view(chars + kPathAt + 4, std::min<size_t>(pathLength, kMaxEntryTextLength));
    *label = std::string_view(chars + labelAt + 4, std::min<size_t>(labelLength, kMaxEntryTextLength));
    TakeFixedRunBytes(bytes, labelAt + 4 + static_cast<size_t>(labelLength));
    return true;
}

// ReadEntriesWith straight into the list from `entry` on, pairwise: each
// entry as soon as it is read whole, its texts taken from the input where
// they lie there. On failure the entries read whole are in the list.
bool ReadEntriesInto(Reader& in, PaletteList* entry)
{
    return ReadEntriesWith(in, [&](bool keep) {
        EntryFields values;
        std::string_view texturePath, label;
        std::string spills[2];
        if (!TakeEntryRun(in, &values, &texturePath, &label)) {
            ReadEntryFields(in, &values);
            texturePath = in.TextIn(kMaxEntryTextLength, &spills[0]);
            label = in.TextIn(kMaxEntryTextLength, &spills[1]);
        }
        if (in.ok() && keep && entry) {
            ApplyEntry(values, texturePath, label, entry);
            entry = entry->next;
        }
        return in.ok();
    });
}

void ApplySections(const std::vector<SectionValues>& sections, DocPaletteList* palette)
{
    for (size_t i = 0; i < sections.size() && i < size_t{gTotalPaletteSections}; ++i) {
        palette->sectionCollapsed[i] = sections[i].collapsed;
        SetPaletteFixedText(palette->sectionNames[i], kPaletteSectionNameSize, sections[i].name.c_str());
    }
}

// Pairwise into the list from `entry` on.
void ApplyEntries(const std::vector<EntryValues>& entries, PaletteList* entry)
{
    for (auto values = entries.begin(); values != entries.end() && entry; ++values, entry = entry->next)
        ApplyEntry(values->fields, values->texturePath, values->label, entry);
}

// One palette record after its 622, through its closing 621. What was read
// whole stays in the palette when the record is cut short.
bool ReadPaletteRecord(Reader& in, DocPaletteList* palette)
{
    const uint8_t active = in.Byte();
    const std::string name = in.Text(kMaxNameLength);
    if (!in.ok())
        return false;
    palette->active = active;
    SetPaletteFixedText(palette->name, kPaletteNameSize, name.c_str());

    std::vector<SectionValues> sections;
    const bool sectionsRead = ReadSections(in, &sections);
    ApplySections(sections, palette);
    if (!sectionsRead)
        return false;

    return ReadEntriesInto(in, palette->firstEntry);
}

bool IsReadablePaletteFileVersion(int32_t version)
{
    return version == 10000 || version == 11000 || version == 11200;
}

void ShowPaletteFileAlert(const char* message, const char* informative)
{
    ShowAlert(Localized(message), Localized(informative), true);
}

}  // namespace

bool DocumentVersionHasPalettes(int32_t version)
{
    return version == 11000 || version == 11100 || version == 11200;
}

void WritePaletteSection(PaletteByteOrder order)
{
    if (!gCurDocument)
        return;
    Writer out(order);
    int32_t count = 0;
    for (const DocPaletteList* palette = gCurDocument->itsPaletteList; palette; palette = palette->next)
        ++count;
    out.Long(count);
    for (const DocPaletteList* palette = gCurDocument->itsPaletteList; palette; palette = palette->next) {
        out.Long(kPaletteRecordTag);
        out.Byte(palette->active);
        out.Text(palette->name, kMaxNameLength);
        WriteSectionsAndEntries(out, *palette);
    }
    out.Long(kPaletteSectionEndTag);
}

bool ReadPaletteSection(PaletteByteOrder order)
{
    if (!gCurDocument)
        return false;
    DeleteAllDocPalettes();
    Reader in(order);
    const int32_t count = in.Long();
    if (count < 0)
        return false;
    int32_t tag = in.Long();
    for (int32_t read = 0; in.ok() && tag == kPaletteRecordTag && read < count; ++read) {
        DocPaletteList* palette = AddNewDocPaletteList();
        if (!palette || !ReadPaletteRecord(in, palette))
            return false;
        tag = in.Long();
    }
    // More records than counted, or anything else in place of the end tag,
    // is damage; fewer records than counted is not.
    return in.ok() && tag == kPaletteSectionEndTag;
}

void DoWritePalettes(int32_t version)
{
    if (!DocumentVersionHasPalettes(version) || !gCurDocument || !gCurDocument->itsDocState)
        return;
    WritePaletteSection(PaletteByteOrder::kBigEndian);
}

bool DoReadPalettes(int32_t version)
{
    if (!DocumentVersionHasPalettes(version))
        return true;
    return ReadPaletteSection(PaletteByteOrder::kBigEndian);
}

bool PaletteFileWrite(const std::filesystem::path& path)
{
    const DocPaletteList* palette = GetActiveDocPaletteList();
    if (!palette)
        return false;
    BeginStreamWrite();
    WriteStdLong(kPaletteFileVersion);
    Writer out(PaletteByteOrder::kLittleEndian);
    WriteSectionsAndEntries(out, *palette);
    if (!WriteStreamToFile(path)) {
        ShowPaletteFileAlert("Unable to write the palette file.",
                             "Please ensure that adequate disk space exists on your hard drive.");
        return false;
    }
    return true;
}

bool PaletteFileOpen(const std::filesystem::path& path, PaletteList* firstEntry)
{
    if (!gCurDocument || !firstEntry)
        return true;
    DocPaletteList* palette = GetActiveDocPaletteList();
    if (!palette)
        return false;
    if (!ReadFileIntoStream(path))
        return false;

    // Everything is read before anything changes, so a damaged file leaves
    // the palette as it was.
    Reader in(PaletteByteOrder::kLittleEndian);
    std::vector<SectionValues> sections;
    std::vector<EntryValues> entries;
    const bool read = IsReadablePaletteFileVersion(in.Long()) && in.ok() && ReadSections(in, &sections)
                      && ReadEntries(in, &entries);
    ReleaseInputStream();
    if (!read) {
        ShowPaletteFileAlert(
            "Unable to load the palette file.",
            "Please ensure the file is not damaged and was not created by a newer version of Velmor! Domisto.");
        return false;
    }
    ApplySections(sections, palette);
    ApplyEntries(entries, firstEntry);
    return true;
}
