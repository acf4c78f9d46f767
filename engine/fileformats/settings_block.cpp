/*
 * Turns the settings record of a document into the section stored in a file, and back. Each layout
 * has a writer and a reader that nest on the layout before, so a block grows only at its end. A
 * SectionLayout ties a block's size to its reader and its correction group, and ReadSection and
 * PassOverSection do the work for the entry points of the versions. Reading fills a fresh record,
 * corrects it through CorrectReadDocState and then hands it to gCurDocument. Writing goes the
 * other way through a copy whose custom texture identifiers have been replaced by paths. The
 * stream must stand at the section's length when a section is read or passed over.
 */
#include "engine/fileformats/settings_block.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/logfont_stream.h"
#include "engine/fileformats/little_endian_fields.h"
#include "engine/fileformats/settings_block_fields.h"
#include "engine/model/document_lists.h"
#include "engine/model/document.h"

#include <array>
#include <cstring>
#include <limits>

// ReadSection corrects records through this hook, so a replacement changes what every section
// reader installs. Being constinit, it is set before any dynamic initialisation runs.
constinit Replaceable<void(DocState*, DocStateReadGroup)> CorrectReadDocState(&HostCorrectReadDocState);

namespace {

// Size of the length in front of each block; the block sizes in the header leave it out, so
// whole-section sums must add it.
constexpr uint32_t kLengthSize = 4;

}  // namespace

// ---- the block of each layout ----
// Every step but the first runs the step before it, then its own fields.

void ApplePortWritePaddedDocState2(const DocState* record)
{
    if (!record)
        return;
    LittleEndianWriter io;
    // The writer and the reader go through the same named field step, so the field order of one
    // must remain that of the other.
    PaddedDocState2Fields(io, *record);
}

// The size is checked before the first field is read, so a short stream leaves the record
// untouched.
bool ApplePortReadPaddedDocState2(DocState* record)
{
    if (!record || StreamBytesLeft() < kPaddedDocState2Size)
        return false;
    LittleEndianReader io;
    PaddedDocState2Fields(io, *record);
    return true;
}

// The block has no marks between steps: the 624 bytes added here (1418 - 794) follow straight
// after the 794 of the first step.
void ApplePortWritePaddedDocState3(const DocState* record)
{
    if (!record)
        return;
    ApplePortWritePaddedDocState2(record);
    LittleEndianWriter io;
    PaddedDocState3Fields(io, *record);
}

bool ApplePortReadPaddedDocState3(DocState* record)
{
    if (!record || StreamBytesLeft() < kPaddedDocState3Size)
        return false;
    // The answer can be ignored: the record is not null and at least 1418 bytes are left, so the
    // inner check for 794 must pass.
    ApplePortReadPaddedDocState2(record);
    LittleEndianReader io;
    PaddedDocState3Fields(io, *record);
    return true;
}

void ApplePortWritePaddedDocState35(const DocState* record)
{
    if (!record)
        return;
    ApplePortWritePaddedDocState3(record);
    LittleEndianWriter io;
    PaddedDocState35Fields(io, *record);
}

bool ApplePortReadPaddedDocState35(DocState* record)
{
    // The check covers the whole block, not just this step. With 1430 bytes left the inner
    // layout's 1418 would fit, but this fails first, so no partly read block ends up in the
    // record.
    if (!record || StreamBytesLeft() < kPaddedDocState35Size)
        return false;
    ApplePortReadPaddedDocState3(record);
    LittleEndianReader io;
    PaddedDocState35Fields(io, *record);
    return true;
}

void ApplePortWritePaddedDocState40(const DocState* record)
{
    if (!record)
        return;
    ApplePortWritePaddedDocState35(record);
    LittleEndianWriter io;
    PaddedDocState40Fields(io, *record);
}

bool ApplePortReadPaddedDocState40(DocState* record)
{
    if (!record || StreamBytesLeft() < kPaddedDocState40Size)
        return false;
    ApplePortReadPaddedDocState35(record);
    LittleEndianReader io;
    PaddedDocState40Fields(io, *record);
    return true;
}

void ApplePortWritePaddedDocState41(const DocState* record)
{
    if (!record)
        return;
    ApplePortWritePaddedDocState40(record);
    LittleEndianWriter io;
    PaddedDocState41Fields(io, *record);
}

bool ApplePortReadPaddedDocState41(DocState* record)
{
    if (!record || StreamBytesLeft() < kPaddedDocState41Size)
        return false;
    ApplePortReadPaddedDocState40(record);
    LittleEndianReader io;
    PaddedDocState41Fields(io, *record);
    return true;
}

void ApplePortWritePaddedDocState45(const DocState* record)
{
    if (!record)
        return;
    ApplePortWritePaddedDocState41(record);
    LittleEndianWriter io;
    PaddedDocState45Fields(io, *record);
}

bool ApplePortReadPaddedDocState45(DocState* record)
{
    if (!record || StreamBytesLeft() < kPaddedDocState45Size)
        return false;
    ApplePortReadPaddedDocState41(record);
    LittleEndianReader io;
    PaddedDocState45Fields(io, *record);
    return true;
}

void ApplePortWritePaddedDocState50(const DocState* record)
{
    if (!record)
        return;
    ApplePortWritePaddedDocState45(record);
    LittleEndianWriter io;
    PaddedDocState50Fields(io, *record);
}

bool ApplePortReadPaddedDocState50(DocState* record)
{
    if (!record || StreamBytesLeft() < kPaddedDocState50Size)
        return false;
    ApplePortReadPaddedDocState45(record);
    LittleEndianReader io;
    PaddedDocState50Fields(io, *record);
    return true;
}

void ApplePortWritePaddedDocState70(const DocState* record)
{
    if (!record)
        return;
    ApplePortWritePaddedDocState50(record);
    LittleEndianWriter io;
    PaddedDocState70Fields(io, *record);
}

bool ApplePortReadPaddedDocState70(DocState* record)
{
    if (!record || StreamBytesLeft() < kPaddedDocState70Size)
        return false;
    ApplePortReadPaddedDocState50(record);
    LittleEndianReader io;
    PaddedDocState70Fields(io, *record);
    return true;
}

void ApplePortWritePaddedDocState80(const DocState* record)
{
    if (!record)
        return;
    ApplePortWritePaddedDocState70(record);
    LittleEndianWriter io;
    PaddedDocState80Fields(io, *record);
}

bool ApplePortReadPaddedDocState80(DocState* record)
{
    // The inner layout needs only 1904 of these 3478 bytes, so relying on its check would let this
    // step's 1574 bytes run past the end.
    if (!record || StreamBytesLeft() < kPaddedDocState80Size)
        return false;
    ApplePortReadPaddedDocState70(record);
    LittleEndianReader io;
    PaddedDocState80Fields(io, *record);
    return true;
}

void ApplePortWritePaddedDocState90(const DocState* record)
{
    if (!record)
        return;
    ApplePortWritePaddedDocState80(record);
    LittleEndianWriter io;
    PaddedDocState90Fields(io, *record);
}

bool ApplePortReadPaddedDocState90(DocState* record)
{
    if (!record || StreamBytesLeft() < kPaddedDocState90Size)
        return false;
    ApplePortReadPaddedDocState80(record);
    LittleEndianReader io;
    PaddedDocState90Fields(io, *record);
    return true;
}

void ApplePortWritePaddedDocState110(const DocState* record)
{
    if (!record)
        return;
    ApplePortWritePaddedDocState90(record);
    LittleEndianWriter io;
    PaddedDocState110Fields(io, *record);
}

// Besides serving its own version, this is the start of the step-by-step path of
// ApplePortReadPaddedDocState.
bool ApplePortReadPaddedDocState110(DocState* record)
{
    if (!record || StreamBytesLeft() < kPaddedDocState110Size)
        return false;
    ApplePortReadPaddedDocState90(record);
    LittleEndianReader io;
    PaddedDocState110Fields(io, *record);
    return true;
}

void ApplePortWritePaddedDocState(const DocState* record)
{
    if (!record)
        return;
    ApplePortWritePaddedDocState110(record);
    LittleEndianWriter io;
    PaddedDocStateFields(io, *record);
}

namespace {
// Every step's fields up to the current layout's, in the order the steps
// above read them.
template <typename Io>
void PaddedDocStateStepsFields(Io& io, DocState& record)
{
    // This list must match the nested readers step for step. A step missing or moved here would
    // shift all later fields, and only when the block is taken as one run.
    PaddedDocState2Fields(io, record);
    PaddedDocState3Fields(io, record);
    PaddedDocState35Fields(io, record);
    PaddedDocState40Fields(io, record);
    PaddedDocState41Fields(io, record);
    PaddedDocState45Fields(io, record);
    PaddedDocState50Fields(io, record);
    PaddedDocState70Fields(io, record);
    PaddedDocState80Fields(io, record);
    PaddedDocState90Fields(io, record);
    PaddedDocState110Fields(io, record);
    PaddedDocStateFields(io, record);
}
}  // namespace

bool ApplePortReadPaddedDocState(DocState* record)
{
    // Guards both paths below, so the step-by-step path can also ignore the inner reader's answer.
    if (!record || StreamBytesLeft() < kPaddedDocStateSize)
        return false;
    // The block of the current layout, which every open reads, taken as one
    // run and decoded from it where it is all there.
    if (const uint8_t* at = TakeFixedRun(kPaddedDocStateSize)) {
        LittleEndianRunReader io{{at}};
        PaddedDocStateStepsFields(io, *record);
        return true;
    }
    // Starts again from the first field, so it depends on TakeFixedRun having taken nothing when
    // it gives null.
    ApplePortReadPaddedDocState110(record);
    LittleEndianReader io;
    PaddedDocStateFields(io, *record);
    return true;
}

// ---- the settings section ----

namespace {

// What the shared section code needs to know about one layout; versions with the same block and
// the same corrections share one.
struct SectionLayout {
    // Without the length in front. It must equal what readBlock consumes, or reading and passing
    // over would end at different places.
    uint32_t blockSize;
    bool (*readBlock)(DocState*);
    DocStateReadGroup group;
};

constexpr SectionLayout kLayout2{kPaddedDocState2Size, &ApplePortReadPaddedDocState2, DocStateReadGroup::A};
constexpr SectionLayout kLayout3{kPaddedDocState3Size, &ApplePortReadPaddedDocState3, DocStateReadGroup::A};
constexpr SectionLayout kLayout35{kPaddedDocState35Size, &ApplePortReadPaddedDocState35, DocStateReadGroup::B};
constexpr SectionLayout kLayout40{kPaddedDocState40Size, &ApplePortReadPaddedDocState40, DocStateReadGroup::C};
constexpr SectionLayout kLayout41{kPaddedDocState41Size, &ApplePortReadPaddedDocState41, DocStateReadGroup::C};
constexpr SectionLayout kLayout45{kPaddedDocState45Size, &ApplePortReadPaddedDocState45, DocStateReadGroup::C};
constexpr SectionLayout kLayout50{kPaddedDocState50Size, &ApplePortReadPaddedDocState50, DocStateReadGroup::C};
constexpr SectionLayout kLayout70{kPaddedDocState70Size, &ApplePortReadPaddedDocState70, DocStateReadGroup::C};
constexpr SectionLayout kLayout80{kPaddedDocState80Size, &ApplePortReadPaddedDocState80, DocStateReadGroup::D};
constexpr SectionLayout kLayout90{kPaddedDocState90Size, &ApplePortReadPaddedDocState90, DocStateReadGroup::E};
// Groups do not follow the order of versions: 11100 is corrected like 10800, while 10900 before it
// and 11200 after it belong to E.
constexpr SectionLayout kLayout110{kPaddedDocState110Size, &ApplePortReadPaddedDocState110, DocStateReadGroup::D};
constexpr SectionLayout kLayout{kPaddedDocStateSize, &ApplePortReadPaddedDocState, DocStateReadGroup::E};

// Versions are matched exactly, never by range: 10750 finds the 10700 layout, but 10600 gives
// null.
const SectionLayout* LayoutOfVersion(int32_t version)
{
    switch (version) {
    case 10000: return &kLayout2;
    case 10300: return &kLayout3;
    case 10350:
    case 10351: return &kLayout35;
    case 10400: return &kLayout40;
    case 10410: return &kLayout41;
    case 10450: return &kLayout45;
    case 10500: return &kLayout50;
    case 10700:
    case 10701:
    case 10750: return &kLayout70;
    case 10800: return &kLayout80;
    case 10900:
    case 11000: return &kLayout90;
    case 11100: return &kLayout110;
    case 11200: return &kLayout;
    default: return nullptr;
    }
}

bool SectionIsThere(const SectionLayout& layout)
{
    // The oldest layout needs 4 + 794 = 798 bytes. The sum is made in 64 bits so that it cannot
    // wrap.
    return StreamBytesLeft() >= uint64_t{kLengthSize} + layout.blockSize;
}

void SkipSection(const SectionLayout& layout)
{
    // Sized for the largest block, 4 + 3698 = 3702 bytes. A layout larger than kPaddedDocStateSize
    // would overrun it, so this size must grow with any such layout.
    std::array<uint8_t, kLengthSize + kPaddedDocStateSize> skipped;
    ReadSome(skipped.data(), kLengthSize + layout.blockSize);
}

bool ReadSection(const SectionLayout& layout)
{
    // Comes before anything is read or allocated, so a short section leaves the stream where it
    // was.
    if (!SectionIsThere(layout))
        return false;
    DocState* fresh = CreateDocState();
    if (!fresh) {
        // The following sections must still be found in their place.
        SkipSection(layout);
        return false;
    }
    int32_t length = 0;
    ReadLong(&length);  // the writer's record size; the version alone decides the block
    // The block is read before the document is tested, so the stream ends up behind the section
    // even when there is no document to take the settings.
    if (!layout.readBlock(fresh) || !gCurDocument) {
        DisposeDocState(fresh);
        return false;
    }
    // The corrections run while the fresh record is still separate, so the document never holds
    // uncorrected settings.
    CorrectReadDocState(fresh, layout.group);
    // The document owns its record: the old one is freed here and the fresh one passes to the
    // document, so it must not be disposed of afterwards.
    DisposeDocState(gCurDocument->itsDocState);
    gCurDocument->itsDocState = fresh;
    return true;
}

bool PassOverSection(const SectionLayout& layout)
{
    if (!SectionIsThere(layout))
        return false;
    SkipSection(layout);
    return true;
}

// Stores the path of a custom texture in the record's path field. A texture
// without a path, or with one too long for the field, leaves the field empty:
// a cut path could name another file.
template <std::size_t N>
void StoreCustomTexturePath(int32_t textureID, char (&field)[N])
{
    // Clears the whole field, so no remains of an earlier path reach the file and a shorter path
    // is already terminated.
    std::memset(field, 0, N);
    const char* path = GetCustomTextureIDPath(textureID);
    if (!path)
        return;
    const std::size_t length = std::strlen(path);
    // Strictly less, because the last byte must stay zero: the longest path that fits has N - 1
    // characters.
    if (length < N)
        std::memcpy(field, path, length);
}

}  // namespace

// Works on a copy so that the running document keeps usable identifiers. With a background of
// 20003 the copy gets -1 and the path, while the record still says 20003 and gains only the path.
DocState DocStateForWriting(DocState* record)
{
    // Custom texture identifiers mean nothing to another run of the program;
    // the file gets -1 and the texture's path instead.
    DocState written = *record;
    if (record->backgroundTextureID >= kFirstCustomTextureID) {
        StoreCustomTexturePath(record->backgroundTextureID, record->backgroundTexturePath);
        // The copy was made before the path was stored, so the path has to be brought over
        // separately.
        std::memcpy(written.backgroundTexturePath, record->backgroundTexturePath, sizeof written.backgroundTexturePath);
        // Set even when no path could be stored; the reader then finds an empty path and leaves
        // the identifier at -1.
        written.backgroundTextureID = -1;
    }
    if (record->lotTextureID >= kFirstCustomTextureID) {
        StoreCustomTexturePath(record->lotTextureID, record->lotTexturePath);
        std::memcpy(written.lotTexturePath, record->lotTexturePath, sizeof written.lotTexturePath);
        written.lotTextureID = -1;
    }
    return written;
}

void DoWriteDocState()
{
    if (!gCurDocument || !gCurDocument->itsDocState)
        return;
    DocState written = DocStateForWriting(gCurDocument->itsDocState);

    switch (sWriteVersion) {
    case 10800:
        // This length is not the number of bytes that follow: 3544 is written, then a block of
        // 3478. It cannot be used to find the end of the section.
        WriteLong(kDocStateLength80);
        ApplePortWritePaddedDocState80(&written);
        break;
    case 10900:
    case 11000:
        WriteLong(kDocStateLength90);
        ApplePortWritePaddedDocState90(&written);
        break;
    case 11100:
        WriteLong(kDocStateLength110);
        ApplePortWritePaddedDocState110(&written);
        break;
    // Older versions land here too: with sWriteVersion 10500 the section gets the 11200 block, not
    // the 10500 one.
    default:
        WriteLong(kDocStateLength);
        ApplePortWritePaddedDocState(&written);
        break;
    }
}

// These readers trust the caller's choice of layout, as nothing in the section is checked against
// it. Reading a 10300 section with this one would leave 624 bytes for the next section to trip
// over.
bool DoReadDocState2() { return ReadSection(kLayout2); }
bool DoReadDocState3() { return ReadSection(kLayout3); }
bool DoReadDocState35() { return ReadSection(kLayout35); }
bool DoReadDocState40() { return ReadSection(kLayout40); }
bool DoReadDocState41() { return ReadSection(kLayout41); }
bool DoReadDocState45() { return ReadSection(kLayout45); }
bool DoReadDocState50() { return ReadSection(kLayout50); }
bool DoReadDocState70() { return ReadSection(kLayout70); }
bool DoReadDocState80() { return ReadSection(kLayout80); }
bool DoReadDocState90() { return ReadSection(kLayout90); }
bool DoReadDocState110() { return ReadSection(kLayout110); }
bool DoReadDocState() { return ReadSection(kLayout); }

// False does not tell where the stream stands: an unknown version or a short section reads
// nothing, but a failed allocation or a missing document leaves the section consumed.
bool DoReadDocStateOfVersion(int32_t version)
{
    const SectionLayout* layout = LayoutOfVersion(version);
    return layout && ReadSection(*layout);
}

// Uses the same layouts as the readers above, so both kinds move the stream by the same amount,
// here 798 bytes.
bool DoReadTemplateDocState2() { return PassOverSection(kLayout2); }
bool DoReadTemplateDocState3() { return PassOverSection(kLayout3); }
bool DoReadTemplateDocState35() { return PassOverSection(kLayout35); }
bool DoReadTemplateDocState40() { return PassOverSection(kLayout40); }
bool DoReadTemplateDocState41() { return PassOverSection(kLayout41); }
bool DoReadTemplateDocState45() { return PassOverSection(kLayout45); }
bool DoReadTemplateDocState50() { return PassOverSection(kLayout50); }
bool DoReadTemplateDocState70() { return PassOverSection(kLayout70); }
bool DoReadTemplateDocState80() { return PassOverSection(kLayout80); }
bool DoReadTemplateDocState90() { return PassOverSection(kLayout90); }
bool DoReadTemplateDocState110() { return PassOverSection(kLayout110); }
bool DoReadTemplateDocState() { return PassOverSection(kLayout); }

bool DoReadTemplateDocStateOfVersion(int32_t version)
{
    const SectionLayout* layout = LayoutOfVersion(version);
    return layout && PassOverSection(*layout);
}

// ---- corrections after reading ----

namespace {

// A stored path with the texture identifier -1 becomes a custom texture of
// the current document.
int32_t CustomTextureFromPath(char* path)
{
    // Zero stands for no texture made, and both callers then keep the stored -1.
    return path[0] != '\0' ? NewCustomTextureID(path) : 0;
}

}  // namespace

void CorrectReadDocStateWithDetailBit(DocState* s, DocStateReadGroup group, int32_t detailBit)
{
    if (!s)
        return;
    using G = DocStateReadGroup;
    // Group C has no flag: it gets whatever applies to groups that are not A, or not E.
    const bool a = group == G::A;
    const bool b = group == G::B;
    const bool d = group == G::D;
    const bool e = group == G::E;

    // Only adds the bit and keeps the others: a mask of 3 with bit 256 becomes 259.
    if (!a)
        s->detailPlanMask |= detailBit;

    // From here to the segment length, the values read are dropped in every group, so storing them
    // in a file has no effect on the next opening.
    s->cutAwayLevel = 0;
    s->setting224 = 0;
    s->showFraming = 0;
    s->setting166 = 0;
    s->setting149 = 0;
    s->curvedWallSegmentLength = 42.0f;

    // Only group E keeps these two as stored.
    if (!e) {
        s->setting152 = 0;
        s->shadowQuality = 5;
    }
    // In every version: a stud spacing or wall scale that no design can have
    // gets its default, and a document just read is unchanged. (Kept as read
    // in some versions, they changed again when the saved file was opened.)
    if (s->studSpacing < 6.0f)
        s->studSpacing = 16.0f;
    s->documentDirty = 0;
    // Groups A and B get 1 whatever was read, the others only for zero or less: a stored 2.5
    // becomes 1 from version 10350 but stays 2.5 from 10400.
    if (a || b || s->setting160 <= 0.0f)
        s->setting160 = 1.0f;

    // Paths are looked at only in these groups, which cover all four layouts that DoWriteDocState
    // writes. In older groups a -1 stays as read.
    if (d || e) {
        if (s->backgroundTextureID == -1) {
            if (const int32_t id = CustomTextureFromPath(s->backgroundTexturePath))
                s->backgroundTextureID = id;
        }
        if (s->lotTextureID == -1) {
            // The lot's identifier is 16 bits wide; an identifier beyond it
            // cannot be kept and the lot stays without its texture.
            const int32_t id = CustomTextureFromPath(s->lotTexturePath);
            // The upper limit is 32767; without it an identifier of 40000 would be cast to -25536.
            // The lower test keeps a missing path from turning -1 into 0.
            if (id > 0 && id <= std::numeric_limits<int16_t>::max())
                s->lotTextureID = static_cast<int16_t>(id);
        }
    }

    if (!e) {
        constexpr RGBColor kWhite{65535, 65535, 65535};
        // Any identifier other than 0 counts, including a -1 whose path gave no texture. Group E
        // keeps its stored colours.
        if (s->backgroundTextureID != 0)
            s->background3DColor = kWhite;
        if (s->lotTextureID != 0)
            s->lotColor = kWhite;
    }
}

void HostCorrectReadDocState(DocState* record, DocStateReadGroup group)
{
    // The host's plan bit is the only thing added here; a replacement for the hook can pass
    // another bit and keep the remaining corrections.
    CorrectReadDocStateWithDetailBit(record, group, 256);
}
