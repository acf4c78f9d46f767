/*
 * Writes a plan as a fixed sequence of untagged sections and reads it back section by section,
 * with the version in the header deciding which sections and fields are expected. The section
 * functions work on gCurDocument and on the global stream versions, so callers redirect these
 * globals rather than pass a document along. A full read points gCurDocument at a scratch model,
 * fills it, moves over whatever the stream didn't supply, and then exchanges contents with the
 * target. Symbol files skip the scratch model and go straight into the open document. Since
 * sections have no overall length, a reader must consume exactly what its writer produced or the
 * next section starts at the wrong byte.
 */
#include "engine/fileformats/document_file.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/object_section.h"
#include "engine/fileformats/palette_file.h"
#include "engine/fileformats/scratch_model.h"
#include "engine/fileformats/settings_block.h"
#include "engine/fileformats/stream_fields.h"
#include "engine/fileformats/terrain_file.h"
#include "engine/fileformats/type_data.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/document_lists.h"
#include "engine/model/globals.h"
#include "engine/model/localized.h"
#include "engine/model/objects.h"
#include "engine/model/record_pool.h"
#include "engine/model/render_flags.h"
#include "engine/model/shell_services.h"
#include "platform/mac_roman.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>

// Both entry points are constant-initialised, so a replacement installed during start-up isn't
// overwritten by these defaults.
constinit Replaceable<int(const char*, int)> KeyFileWrite(&HostKeyFileWrite);
constinit Replaceable<int(const char*)> KeyFileRead(&HostKeyFileRead);

namespace {

// The order matters to ChooseCurrentFloor, which takes the first match, and the spelling matters
// to HasAllFloors, which rejects a plan lacking one of these names.
constexpr const char* kFloorNames[] = {"First Floor", "Second Floor", "Third Floor"};
// Indexed directly by the export's format tag, so reordering entries changes what an existing tag
// writes.
constexpr int32_t kExportVersions[] = {10800, 10900, 11000, 11100};
// One byte of the field is held back for the terminating zero.
constexpr size_t kMaxViewNameLength = sizeof(LiveViewsList::name) - 1;

// The document whose export is being written; KeyFileWrite then keeps the
// export version.
const DocumentModel* sExportingDocument = nullptr;

void ResetDocumentFileGlobals() { sExportingDocument = nullptr; }
const bool sRegistered = RegisterGlobalsReset(&ResetDocumentFileGlobals);

bool AtEndOfData() { return BytesLeft() == 0; }

// Passes over bytes of the input without keeping them.
bool SkipInput(uint64_t length)
{
    // A fixed buffer keeps the skip free of heap use, which matters because it runs after an
    // allocation has failed. Skipping 10000 bytes takes reads of 4096, 4096 and 1808.
    uint8_t chunk[4096];
    while (length > 0) {
        const size_t step = static_cast<size_t>(std::min<uint64_t>(length, sizeof chunk));
        if (!ReadSome(chunk, step))
            return false;
        length -= step;
    }
    return true;
}

// Cuts a UTF-8 text to at most `limit` bytes without splitting a character.
std::string CutUtf8(std::string text, size_t limit)
{
    if (text.size() <= limit)
        return text;
    size_t end = limit;
    // Continuation bytes have the form 10xxxxxx. With a limit of 127 and a two-byte character at
    // offsets 126 and 127, byte 127 is a continuation, so the cut moves back to 126 and drops the
    // character whole.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text;
}

// ---- the sections that have topics of their own ----

void WriteSettingsSection() { DoWriteDocState(); }

bool ReadSettingsSection(DocumentStreamKind kind, int32_t version)
{
    // A snapshot's settings are read without regard to the header's version; a file's settings
    // depend on it.
    return kind == DocumentStreamKind::kSnapshot ? DoReadDocState() : DoReadDocStateOfVersion(version);
}

void WriteObjectSection() { DoWriteObjects(); }
bool ReadObjectSection() { return DoReadObjects(); }

// ---- saved views ----

void WriteLiveView(const LiveViewsList& view, bool withDefaults)
{
    // The length written below counts the converted bytes, not the UTF-8 ones, because the reader
    // uses it to find the field that follows. The strnlen bound covers a name that fills its field
    // without a terminator.
    const std::string name = Utf8ToMacRoman(std::string_view(view.name, strnlen(view.name, kMaxViewNameLength)));
    WriteLong(static_cast<int32_t>(name.size()));
    WriteSome(name.data(), name.size());
    WriteShort(view.cameraMode);
    WriteByte(view.setting316);
    // The order of this list is the file layout and must match the list in ReadLiveView; swapping
    // two entries would still read without an error but mix up their values.
    for (float value : {view.setting105, view.setting106, view.viewAngle, view.viewPoint.floatH,
                        view.viewPoint.floatV, view.flyAltitude, view.walkEyeHeight, view.viewTarget.floatH,
                        view.viewTarget.floatV})
        WriteFloat(value);
    WriteLong(view.cutAwayLevel);
    WriteShort(view.cutAwayStep);
    WriteLong(view.setting222);
    WriteByte(view.setting107);
    WriteLong(view.setting166);
    WriteByte(view.setting296);
    WriteShort(view.renderStyle);
    WriteByte(view.setting317);
    WriteShort(view.setting190);
    WriteByte(view.setting189);
    WriteUShort(view.clearViewOpacity);
    WriteFloat(view.lightIntensity);
    WriteByte(view.sunEnabled);
    WriteFloat(view.sunAzimuth);
    WriteFloat(view.sunElevation);
    WriteShort(view.lightBrightness);
    WriteFloat(view.viewPitch);
    WriteFloat(view.shadingContrast);
    WriteByte(view.backgroundLighting);
    // Older layouts end with the previous field. Writing these at an export version would shift
    // the views after this one, as the reader expects them at 11200 alone.
    if (withDefaults) {
        WriteLong(view.liveViewDefault1);
        WriteFloat(view.liveViewDefault2);
        WriteFloat(view.liveViewDefault3);
        WriteByte(view.texturedWire);
        WriteFloat(view.setting328);
        WriteFloat(view.setting329);
    }
}

// Reads one view into `view`; false when the record is cut short or its name
// length is impossible.
bool ReadLiveView(LiveViewsList* view, int32_t version, const DocState& settings)
{
    int32_t nameLength = 0;
    ReadLong(&nameLength);
    // Checking the length against the remaining bytes before the string is built keeps a damaged
    // count from asking for a huge allocation.
    if (StreamReadFailed() || nameLength < 0 || static_cast<uint64_t>(nameLength) > BytesLeft())
        return false;
    std::string stored(static_cast<size_t>(nameLength), '\0');
    ReadSome(stored.data(), stored.size());
    // Mac Roman characters outside ASCII take two or three bytes in UTF-8, so a stored name that
    // would fit can outgrow the field; the cut therefore comes after the conversion. Clearing the
    // field first supplies the terminator.
    const std::string name = CutUtf8(MacRomanToUtf8(stored), kMaxViewNameLength);
    std::memset(view->name, 0, sizeof view->name);
    std::memcpy(view->name, name.data(), name.size());

    ReadShort(&view->cameraMode);
    ReadByte(&view->setting316);
    for (float* value : {&view->setting105, &view->setting106, &view->viewAngle, &view->viewPoint.floatH,
                         &view->viewPoint.floatV, &view->flyAltitude, &view->walkEyeHeight,
                         &view->viewTarget.floatH, &view->viewTarget.floatV})
        ReadFloat(value);
    ReadLong(&view->cutAwayLevel);
    ReadShort(&view->cutAwayStep);
    ReadLong(&view->setting222);
    ReadByte(&view->setting107);
    ReadLong(&view->setting166);
    ReadByte(&view->setting296);
    ReadShort(&view->renderStyle);
    ReadByte(&view->setting317);
    ReadShort(&view->setting190);
    ReadByte(&view->setting189);
    ReadUShort(&view->clearViewOpacity);
    ReadFloat(&view->lightIntensity);
    ReadByte(&view->sunEnabled);
    ReadFloat(&view->sunAzimuth);
    ReadFloat(&view->sunElevation);
    ReadShort(&view->lightBrightness);
    ReadFloat(&view->viewPitch);
    ReadFloat(&view->shadingContrast);
    ReadByte(&view->backgroundLighting);
    // Must agree with the condition DoWriteLiveViews passes as withDefaults. For older versions
    // the missing fields come from the settings of the document being read, the current wire
    // setting and two constants.
    if (version == kDocumentWriteVersion) {
        ReadLong(&view->liveViewDefault1);
        ReadFloat(&view->liveViewDefault2);
        ReadFloat(&view->liveViewDefault3);
        ReadByte(&view->texturedWire);
        ReadFloat(&view->setting328);
        ReadFloat(&view->setting329);
    } else {
        view->liveViewDefault1 = settings.liveViewDefault1;
        view->liveViewDefault2 = settings.liveViewDefault2;
        view->liveViewDefault3 = settings.liveViewDefault3;
        view->texturedWire = gTexturedWire;
        view->setting328 = 0.0f;
        view->setting329 = 2400.0f;
    }
    // The failure flag is checked once for the whole record, so a view cut short in the middle is
    // reported here rather than after each field.
    return !StreamReadFailed();
}

bool ReadLiveViewsSection(bool* replaced)
{
    DocumentModel* const document = gCurDocument;
    // Versions without the section consume nothing here, which leaves the read position where the
    // palettes are looked for.
    if (!document || !document->itsDocState || !DocumentVersionHasSavedViews(sInputVersion))
        return true;
    // Files cut short before the section lose nothing that follows it.
    if (AtEndOfData())
        return true;
    int32_t count = 0;
    ReadLong(&count);
    if (StreamReadFailed())
        return false;
    if (count <= 0)
        return true;

    DocState& settings = *document->itsDocState;
    // The old list is dropped once a positive count is known, so the remembered view name, which
    // belonged to it, is cleared as well.
    settings.currentLiveViewName[0] = '\0';
    DeleteLiveViewsList();
    *replaced = true;
    // Data ending exactly between two views is accepted: a count of 5 followed by two whole
    // records gives two views. Data ending inside a record fails the read.
    for (int32_t i = 0; i < count && !AtEndOfData(); ++i) {
        LiveViewsList read{};
        if (!ReadLiveView(&read, sInputVersion, settings))
            return false;
        // A view that cannot be kept is still read, so the sections after it stay in place.
        if (LiveViewsList* view = AddLiveViewsListEntry()) {
            // The whole record is assigned over the new entry below, so the entry's list links are
            // first copied into the temporary; otherwise the assignment would cut it out of the
            // list.
            read.prev = view->prev;
            read.next = view->next;
            *view = read;
        }
    }
    return true;
}

// ---- reading into a fresh model ----


// Settings that older versions stored differently, and the user's choices
// for opened plans.
void ApplyOpenedFileSettings(DocState& settings, int32_t version)
{
    // The user's forced defaults take precedence over the version fix-ups of the readout formats:
    // when they are on, the branch for versions up to 10899 is not taken.
    if (gForceNewPlanDefaults) {
        settings.unitSystem = gDefaultToImperial ? 3 : 4;
        if (settings.unitSystem == 3)
            settings.imperialReadoutFormat = gImperialReadoutFormat;
        else
            settings.metricReadoutFormat = gMetricReadoutFormat;
    } else if (version <= 10899) {
        // The OR adds bits and keeps those the file had set, while the angle format is overwritten
        // outright.
        settings.imperialReadoutFormat = static_cast<int16_t>(settings.imperialReadoutFormat | 0x61);
        settings.metricReadoutFormat = static_cast<int16_t>(settings.metricReadoutFormat | 2);
        settings.angleReadoutFormat = 0;
    }
    // Older versions measured the sun's direction a quarter turn further on.
    if (!DocumentVersionHasSavedViews(version)) {
        // Brings the angle back into range after the quarter turn: a stored 30 becomes -60 and
        // then 360 - 60 = 300, while a stored 120 simply becomes 30.
        settings.sunAzimuth -= 90.0f;
        if (settings.sunAzimuth < 0.0f)
            settings.sunAzimuth = 360.0f - std::abs(settings.sunAzimuth);
    }
    // Replaces this one exact colour, whatever the file's version; a lot colour differing in a
    // single component is kept.
    if (settings.lotColor == RGBColor{0, 192, 0})
        settings.lotColor = RGBColor{24415, 36751, 12079};
}

bool HasAllFloors()
{
    return std::all_of(std::begin(kFloorNames), std::end(kFloorNames),
                       [](const char* name) { return GetLayerFromName(name) != nullptr; });
}

// Reads the settings and the object section into the current document. A
// snapshot keeps the zoom of `present`, the settings it replaces.
bool ReadLeadingSections(DocumentStreamKind kind, int32_t version, const DocState* present)
{
    // The settings come first in the stream, and the code below dereferences them, so a read that
    // leaves the document without settings counts as a failure.
    if (!ReadSettingsSection(kind, version) || !gCurDocument->itsDocState)
        return false;
    DocState& settings = *gCurDocument->itsDocState;
    if (kind == DocumentStreamKind::kFile) {
        InitializeVisiblePlansFromToolsetOptions();
        ApplyOpenedFileSettings(settings, version);
    } else if (present) {
        // An undo does not change the view's zoom.
        settings.zoom = present->zoom;
        settings.printZoom = present->printZoom;
    }
    return ReadObjectSection();
}

// Links the tool data read to the target's list: the tools the file names
// get its data, the others keep theirs, tools new to the target are appended.
// The merged list ends up in `fresh`, so that the content swap hands it over.
void MergeToolData(DocumentModel* target, DocumentModel* fresh)
{
    for (PlugInData* read = fresh->itsPlugIns; read;) {
        // Taken before the record may be relinked, since moving it to the target's list clears its
        // next pointer.
        PlugInData* const next = read->next;
        PlugInData* kept = target->itsPlugIns;
        while (kept && kept->toolID != read->toolID)
            kept = kept->next;
        if (kept) {
            // Swapping instead of copying leaves the replaced block in the record that was read,
            // so it still has an owner. If the target has tools A and B and the file has B and C,
            // the target's list becomes A, B with the file's data, C, and the other list keeps a B
            // with the old data.
            std::swap(kept->data, read->data);
            std::swap(kept->length, read->length);
        } else {
            // The record is unlinked from the fresh list before it is appended; otherwise it would
            // sit in two lists at once.
            if (read->prev)
                read->prev->next = read->next;
            else
                fresh->itsPlugIns = read->next;
            if (read->next)
                read->next->prev = read->prev;
            PlugInData* last = target->itsPlugIns;
            while (last && last->next)
                last = last->next;
            read->prev = last;
            read->next = nullptr;
            (last ? last->next : target->itsPlugIns) = read;
        }
        read = next;
    }
    std::swap(target->itsPlugIns, fresh->itsPlugIns);
}

}  // namespace

// ---- versions ----

bool IsReadableDocumentVersion(int32_t version)
{
    // The versions are matched one by one, so a number between two listed ones, such as 10600, is
    // refused.
    switch (version) {
    case 10000: case 10300: case 10350: case 10351: case 10400: case 10410: case 10450: case 10500:
    case 10700: case 10701: case 10750: case 10800: case 10900: case 11000: case 11100: case 11200:
        return true;
    default:
        return false;
    }
}

bool DocumentVersionHasToolData(int32_t version)
{
    switch (version) {
    case 10500: case 10700: case 10701: case 10750: case 10800: case 10900: case 11000: case 11100:
    case 11200:
        return true;
    default:
        return false;
    }
}

bool DocumentVersionHasSavedViews(int32_t version)
{
    return version == 10900 || version == 11000 || version == 11100 || version == 11200;
}

int32_t ExportVersionForFormatTag(int formatTag)
{
    // Tags outside the table, such as -1 or 4, give 0, which ExportDocumentFile treats as nothing
    // to write.
    if (formatTag < 0 || formatTag >= static_cast<int>(std::size(kExportVersions)))
        return 0;
    return kExportVersions[formatTag];
}

// ---- sections ----

void DoWriteHeader()
{
    WriteLong(sWriteVersion);
    WriteShort(kDocumentPlatform);
}

bool DoReadHeader()
{
    // Both fields are read into locals and published together, so a header cut short leaves the
    // global version and platform untouched.
    int32_t version = 0;
    int16_t platform = 0;
    ReadLong(&version);
    ReadShort(&platform);
    if (StreamReadFailed())
        return false;
    sInputVersion = version;
    sInputPlatform = platform;
    return true;
}

void DoWriteBlackBoxes()
{
    if (!gCurDocument)
        return;
    for (const PlugInData* record = gCurDocument->itsPlugIns; record; record = record->next) {
        WriteShort(kToolDataTag);
        WriteLong(record->toolID);
        if (record->data && record->length > 0) {
            WriteLong(record->length);
            WriteSome(record->data, static_cast<size_t>(record->length));
        } else {
            // A tool without data still gets a block with length 0, which keeps its identifier in
            // the file.
            WriteLong(0);
        }
        WriteShort(kToolDataEndTag);
    }
    WriteShort(kToolDataSectionEndTag);
}

bool DoReadBlackBoxes()
{
    if (!gCurDocument)
        return true;
    // Running out of data between two tags ends the section just as the end tag does.
    while (!AtEndOfData()) {
        int16_t tag = 0;
        ReadShort(&tag);
        if (StreamReadFailed())
            return false;
        if (tag == kToolDataSectionEndTag)
            return true;
        // Skips two bytes and tries again. The tag that closes a block is passed over this way
        // too, since the reader doesn't expect it explicitly.
        if (tag != kToolDataTag)
            continue;
        int32_t toolID = 0;
        int32_t length = 0;
        ReadLong(&toolID);
        ReadLong(&length);
        // A positive length is bounded by the remaining input before memory is requested. A zero
        // or negative length passes and means a tool without data.
        if (StreamReadFailed() || (length > 0 && static_cast<uint64_t>(length) > BytesLeft()))
            return false;
        std::unique_ptr<uint8_t[]> data;
        if (length > 0) {
            data.reset(new (std::nothrow) uint8_t[static_cast<size_t>(length)]());
            // Without memory for the block the tool's data is lost, but the
            // stream keeps its place.
            if (!(data ? ReadSome(data.get(), static_cast<size_t>(length)) : SkipInput(static_cast<uint64_t>(length))))
                return false;
        }
        // When the allocation failed, the stored length must be 0 to match the missing block.
        const int32_t kept = data ? length : 0;
        StorePlugInData(std::move(data), kept, toolID);
    }
    return true;
}

void DoWriteLiveViews()
{
    if (!gCurDocument || !DocumentVersionHasSavedViews(sWriteVersion))
        return;
    // The reader loops by this number, so it has to equal the number of views written below. An
    // empty list writes 0, which still occupies its place before the palettes.
    WriteLong(CountLiveViewsList());
    for (const LiveViewsList* view = gCurDocument->itsLiveViews; view; view = view->next)
        WriteLiveView(*view, sWriteVersion == kDocumentWriteVersion);
}

bool DoReadLiveViews()
{
    bool replaced = false;
    return ReadLiveViewsSection(&replaced);
}

bool ReadTrailingSections(int32_t version, DocumentStreamSections* replaced)
{
    // The version test comes first in the condition, so an older file without tool data doesn't
    // have its following bytes searched for tags.
    if (DocumentVersionHasToolData(version) && !DoReadBlackBoxes())
        return false;
    if (!ReadLiveViewsSection(&replaced->savedViews))
        return false;
    // A stream that ends before the palettes is accepted, and the flag stays false so that the
    // caller keeps the document's present ones.
    if (!DocumentVersionHasPalettes(version) || AtEndOfData())
        return true;
    replaced->palettes = true;
    return DoReadPalettes(version);
}

void WriteDocumentSections()
{
    DoWriteHeader();
    WriteSettingsSection();
    WriteObjectSection();
    DoWriteBlackBoxes();
    DoWriteLiveViews();
    DoWritePalettes(sWriteVersion);
}

// ---- whole files ----

int WriteDocumentFile(const char* path, int32_t version)
{
    if (!gCurDocument || !path || !*path)
        return 0;
    // Restores the earlier write version on every way out, including a failed write.
    ScopedGlobal<int32_t> writeVersion(sWriteVersion, version);
    BeginFileWriteTo(path, false);
    WriteDocumentSections();
    if (!FinishFileWrite())
        return 0;
    // Cleared after the file is finished, so a failed save leaves the plan marked as changed.
    if (gCurDocument->itsDocState)
        gCurDocument->itsDocState->documentDirty = 0;
    return 1;
}

int HostKeyFileWrite(const char* path, int /*hideExtension*/)
{
    // Outside an export, a version left in the global by other code must not decide the format of
    // an ordinary save. During an export of this document it is left as ExportDocumentFile set it.
    if (!gCurDocument || sExportingDocument != gCurDocument)
        sWriteVersion = kDocumentWriteVersion;
    return WriteDocumentFile(path, sWriteVersion);
}

int ExportDocumentFile(const char* path, int formatTag, int hideExtension)
{
    const int32_t version = ExportVersionForFormatTag(formatTag);
    int written = 0;
    // With an unknown tag or no document nothing is written, and the result of 0 leads to the same
    // message as a failed write.
    if (version != 0 && gCurDocument) {
        // The version reaches the write through globals because KeyFileWrite, which may be
        // replaced, has no parameter for it. Both are scoped, so the next plain save goes back to
        // the current format.
        ScopedGlobal<const DocumentModel*> exporting(sExportingDocument, gCurDocument);
        ScopedGlobal<int32_t> writeVersion(sWriteVersion, version);
        written = KeyFileWrite(path, hideExtension);
    }
    if (!written)
        ShowAlert(Localized("Unable to save the plan file."),
                  Localized("Please ensure that adequate disk space exists on your hard drive."));
    return written;
}

bool ReadDocumentStream(DocumentStreamKind kind, void (*readTrailer)())
{
    // Kept in a local because gCurDocument is pointed at the scratch model further down.
    DocumentModel* const target = gCurDocument;
    if (!target || !DoReadHeader() || !IsReadableDocumentVersion(sInputVersion)) {
        ReleaseInputStream();
        return false;
    }
    const int32_t version = sInputVersion;
    DocumentStreamSections replaced;
    if (kind == DocumentStreamKind::kFile && gOpenSymbol) {
        // The objects of the file are added to the open document, which keeps
        // its layers: there is nothing to read aside.
        const bool read = ReadLeadingSections(kind, version, nullptr) && ReadTrailingSections(version, &replaced)
                          && HasAllFloors();
        ReleaseInputStream();
        return read;
    }

    ScratchModel fresh = NewScratchModelFor(*target);
    if (!fresh) {
        ReleaseInputStream();
        return false;
    }
    // The design the read replaces is walked for its dispose meanwhile: the
    // read writes none of it (it fills `fresh`, whose records come from
    // blocks of their own) and the swap only moves the document's fields.
    DesignDisposeWalk replacedDesign(*target);
    // The palettes are only looked at until the palette section replaces them.
    fresh->itsPaletteList = target->itsPaletteList;
    // Declared outside the block because the result is needed after gCurDocument has been switched
    // back to the target.
    bool read = false;
    {
        // Its records apart from those of the design it replaces, so that
        // freeing that one gives its blocks back whole.
        const FreshRecordRoom room;
        ScopedGlobal<DocumentModel*> current(gCurDocument, fresh.get());
        read = ReadLeadingSections(kind, version, target->itsDocState);
        // Runs whether or not the leading sections were read. Left in place, the borrowed list
        // would belong to both documents when the palette section replaces it or the scratch model
        // is disposed of.
        fresh->itsPaletteList = nullptr;
        read = read && ReadTrailingSections(version, &replaced) && HasAllFloors();
        // A trailer it cannot trust fails the whole read, so nothing is swapped in.
        if (read && readTrailer) {
            // Clears a failure mark left by an earlier section, so that the check after the
            // trailer reflects the trailer alone.
            ClearStreamReadFailure();
            readTrailer();
            read = !StreamReadFailed();
        }
        ReleaseInputStream();
    }
    // Sections the stream didn't replace are moved into the fresh model, because the exchange that
    // follows hands its content to the target. Without this, a file lacking saved views or
    // palettes would wipe the document's own.
    if (read) {
        MergeToolData(target, fresh.get());
        if (!replaced.savedViews)
            std::swap(target->itsLiveViews, fresh->itsLiveViews);
        if (!replaced.palettes)
            std::swap(target->itsPaletteList, fresh->itsPaletteList);
    }
    FinishScratchRead(target, fresh.get(), read, [] {});
    // After a successful exchange the scratch model holds the former design, which is deleted with
    // the walk prepared before the read. On failure the target still owns that design, so nothing
    // may be deleted here.
    if (read)
        DeleteDesignObjects(fresh.get(), replacedDesign);
    return read;
}

void ChooseCurrentFloor()
{
    if (!gCurDocument)
        return;
    for (const char* name : kFloorNames) {
        Layer* layer = GetLayerFromName(name);
        // A floor must be both active and visible. With the first floor hidden and the other two
        // usable, the second is chosen.
        if (layer && layer->active && layer->visible) {
            gCurDocument->itsCurLayer = layer;
            return;
        }
    }
}

int HostKeyFileRead(const char* path)
{
    if (!gCurDocument || !ReadFileIntoStreamInPieces(path))
        return 0;
    // A failure returns before the steps below, so the terrain, current floor and view settings of
    // the open plan aren't touched.
    if (!ReadDocumentStream(DocumentStreamKind::kFile))
        return 0;
    // Fetched after the read, since the exchange of contents can give the document a different
    // settings record.
    DocState* const settings = gCurDocument->itsDocState;
    if (settings)
        ReadTopoGridFile(settings->terrainFilePath);
    ChooseCurrentFloor();
    ConvertOldTextBlockLayers();
    if (settings) {
        // The view fields are overwritten last, so what the file stored for them doesn't survive
        // opening.
        settings->cameraMode = kWalkThrough;
        settings->currentPlan = 2;
        settings->visiblePlans = settings->floorPlanMask;
    }
    return 1;
}
