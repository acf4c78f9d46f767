#pragma once
// The exchange file "data.azf" between the host and an add-on tool: versions,
// tags, the text primitive, the two headers and the layer record. Every number
// is little-endian (the byte stream's "Std" family).
//
// The file comes from another program, so every reader here checks what it
// reads against the bytes left and against the field it goes into; a reader
// that meets an impossible length or runs past the end marks the read as
// damaged and stops (ExchangeReadDamaged).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct Layer;

// ---- versions ----
constexpr int32_t kExchangeVersions[] = {5000, 7500, 8000, 9000, 10000, 11000, 12000};
constexpr int32_t kNewestExchangeVersion = 12000;
constexpr int16_t kExchangePlatform = 2;

bool IsExchangeVersion(int32_t version);
// The version the host writes for a tool whose descriptor names `fileVersion`:
// below 12000 that version when it is one of the seven, otherwise 12000.
int32_t ChooseExchangeWriteVersion(int32_t fileVersion);

// ---- tags ----
enum ExchangeTag : int16_t {
    kExTagSettings = 100,
    kExTagLayer = 200,
    kExTagTrimBegin = 208,
    kExTagTrimEnd = 209,
    kExTagProfileBegin = 210,
    kExTagProfileEnd = 211,
    kExTagPartsBegin = 212,
    kExTagPartsEnd = 213,
    kExTagRoofMember = 214,
    kExTagSkylightPartsBegin = 215,
    kExTagSkylightPartsEnd = 216,
    kExTagObject = 300,
    kExTagWallMember = 301,
    kExTagGroupBegin = 302,
    kExTagGroupEnd = 303,
    kExTagDeckMember = 304,
    kExTagCabinetBegin = 306,
    kExTagCabinetEnd = 307,
    kExTagLayerName = 308,
    kExTagReplace = 309,
    kExTagRemove = 310,
    kExTagEnd = 500,
    kExTagBlock = 600,
    kExTagBlockEnd = 601,
    kExTagFacet = 650,
    kExTagFacetEnd = 651,
};

// The palette section alone uses 4-byte tags.
constexpr int32_t kExPaletteEntry = 620;
constexpr int32_t kExPaletteEnd = 621;
constexpr int32_t kExPaletteBegin = 622;
constexpr int32_t kExPalettesEnd = 623;

// True for the tags of the stream formats (100, 200, 208-216, 300-307, 400,
// 401, 500, 600, 601, 620-623, 650-653).
bool IsTokenValid(int16_t tag);

// ---- tool identifiers with a meaning for the exchange ----
constexpr int32_t kToolDoorComponents = 102;
constexpr int32_t kToolDoorComponentsCompanion = 101;
constexpr int32_t kToolUnownedGroups = 103;
constexpr int32_t kToolOtherProductPro = 133;

// ---- globals ----
// The host document that the file was written for; a tool sends it back in
// its closing notifications.
extern int32_t gAuxletOwnerDocumentID;

// ---- reading state ----
// Clears the damage mark; the readers call it after taking the file in.
void BeginExchangeRead();
// Notes that the file holds something impossible (a length beyond the data, a
// negative count); the section readers stop at the next check.
void MarkExchangeDamaged();
// True once the file was found damaged or a read ran past its end.
bool ExchangeReadDamaged();
// True when at least `count` bytes are left to read.
bool ExchangeBytesLeft(uint64_t count);
uint64_t ExchangeBytesRemaining();
// True when the reader must stop: the data is used up or damaged.
bool ExchangeReadDone();

// Reads a tag; answers nullopt when the data is used up (and marks the file
// damaged when it ends inside the tag).
std::optional<int16_t> ReadExchangeTag();
std::optional<int32_t> ReadExchangeLongTag();

// Reads a count written as a long, that each take at least `minBytesEach`
// bytes: a negative count, or one that cannot fit in the bytes left, marks
// the file damaged and answers nullopt.
std::optional<int32_t> ReadExchangeCount(uint64_t minBytesEach);

// ---- values ----
// Little-endian values as the readers use them: 0 when the bytes are not
// there.
int32_t ReadStdLongValue();
int16_t ReadStdShortValue();
float ReadStdFloatValue();

// ---- texts ----
// A text is a long n and n bytes, no terminator; null or empty writes n = 0.
void WriteExchangeText(const char* text);
void WriteExchangeText(std::string_view text);

// Reads a text into a fixed field of `capacity` bytes (at least 1): what fits
// is kept and terminated, the rest is read and dropped. A length that is
// negative or beyond the data marks the file damaged and answers false, with
// the field emptied.
bool ReadExchangeText(char* field, std::size_t capacity);
// Reads a whole text of any length the data holds.
std::optional<std::string> ReadExchangeText();

// Texts that the engine keeps in UTF-8 (layer and object names, the texts of
// text objects, picture paths) are Mac OS Roman in the file.
void WriteExchangeString(const char* utf8);
std::optional<std::string> ReadExchangeString();
// Cuts a UTF-8 text to at most `maxBytes` bytes without splitting a character.
void CutUtf8(std::string* text, std::size_t maxBytes);

// ---- headers ----
// The 34-byte header of a host file: the current document's identifier, the
// version in sWriteVersion, platform 2 and twice the text "not used".
void DoWritePlugInHeader();
// Reads it: the owner document into gAuxletOwnerDocumentID, the version into
// sInputVersion, the platform into sInputPlatform; the two texts are passed
// over. False when the header is cut short or its texts are damaged.
bool DoReadPlugInHeader();

// The 10-byte header of a tool's result: the tool, and the version and
// platform of the file that the tool received.
void DoWritePlugOutHeader(uint32_t toolID, int32_t version, int16_t platform);
// Reads it: version into sInputVersion, platform into sInputPlatform; answers
// the tool identifier, or nullopt when the file is too short for the header.
std::optional<uint32_t> DoReadPlugOutHeader();

// ---- layer record ----
// Tag 200 and the layer record.
void WriteAPlugInLayer(const Layer* layer);

// The layer record after a tag 200, read into a new layer that is not linked
// anywhere (a name "X_TOP" becomes "X_TOP_FIRST_FLOOR"). Null when the data
// is damaged or memory runs out.
Layer* ReadPlugInLayerRecord();

// ---- where the file lives ----
constexpr const char* kExchangeFileName = "data.azf";
// The folder named after a tool's bundle identifier inside the private
// temporary folder, created when missing. Empty when there is no private
// folder or the identifier is not a plain folder name.
std::optional<std::filesystem::path> PlugInExchangeFolder(std::string_view bundleIdentifier);
// "data.azf" in that folder.
std::optional<std::filesystem::path> PlugInExchangeFilePath(std::string_view bundleIdentifier);
