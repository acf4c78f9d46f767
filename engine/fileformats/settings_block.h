#pragma once
// The settings section of a document file and undo snapshot: a big-endian
// length (the size of the record at that version; read and ignored) and the
// little-endian settings block of the version (settings_block_fields.h).
//
// Twelve layouts are read and four are written. Each block step reads or
// writes the step before it, then the fields its version added.
//
// Reading never trusts the stream: a section is read only when all its bytes
// are there, into a fresh record that replaces the document's settings only
// once the whole block has been read. A short or damaged section answers
// false and leaves the document's settings as they were.

#include "engine/model/replaceable.h"

#include <cstdint>

struct DocState;

// Bytes of the block of each layout, without the length in front of it.
constexpr uint32_t kPaddedDocState2Size = 794;      // 10000
constexpr uint32_t kPaddedDocState3Size = 1418;     // 10300
constexpr uint32_t kPaddedDocState35Size = 1444;    // 10350, 10351
constexpr uint32_t kPaddedDocState40Size = 1592;    // 10400
constexpr uint32_t kPaddedDocState41Size = 1614;    // 10410
constexpr uint32_t kPaddedDocState45Size = 1650;    // 10450
constexpr uint32_t kPaddedDocState50Size = 1798;    // 10500
constexpr uint32_t kPaddedDocState70Size = 1904;    // 10700, 10701, 10750
constexpr uint32_t kPaddedDocState80Size = 3478;    // 10800
constexpr uint32_t kPaddedDocState90Size = 3650;    // 10900, 11000
constexpr uint32_t kPaddedDocState110Size = 3662;   // 11100
constexpr uint32_t kPaddedDocStateSize = 3698;      // 11200

// The length written in front of the block of each written layout.
constexpr int32_t kDocStateLength80 = 3544;
constexpr int32_t kDocStateLength90 = 3720;
constexpr int32_t kDocStateLength110 = 3732;
constexpr int32_t kDocStateLength = 3768;

// ---- the settings section ----

// Writes the settings section of the current document for sWriteVersion:
// 10800, 10900, 11000 and 11100 get their own block, any other version the
// 11200 block. A custom background or lot texture (20000 or more) is written
// as -1 with its path in backgroundTexturePath or lotTexturePath, where the
// path stays; the identifiers in memory do not change. Nothing without a
// current document with settings.
void DoWriteDocState();
// The record as a settings block stores it: a custom background or lot
// texture becomes -1 with its path (stored into the record's path field too).
DocState DocStateForWriting(DocState* record);

// Each reads a settings section of its versions, applies the corrections of
// the version (CorrectReadDocState) and installs the new record as the current
// document's settings. False when the section is not all there, when no record
// can be made (the section is then passed over), or without a current
// document (the section is read and dropped); the document keeps its settings.
bool DoReadDocState2();     // 10000
bool DoReadDocState3();     // 10300
bool DoReadDocState35();    // 10350, 10351
bool DoReadDocState40();    // 10400
bool DoReadDocState41();    // 10410
bool DoReadDocState45();    // 10450
bool DoReadDocState50();    // 10500
bool DoReadDocState70();    // 10700, 10701, 10750
bool DoReadDocState80();    // 10800
bool DoReadDocState90();    // 10900, 11000
bool DoReadDocState110();   // 11100
bool DoReadDocState();      // 11200

// The reader of a stored version, as KeyFileRead chooses it; false for a
// version that has no settings layout.
bool DoReadDocStateOfVersion(int32_t version);

// Each passes over a settings section of its versions without touching the
// document; false, reading nothing, when the section is not all there.
bool DoReadTemplateDocState2();
bool DoReadTemplateDocState3();
bool DoReadTemplateDocState35();
bool DoReadTemplateDocState40();
bool DoReadTemplateDocState41();
bool DoReadTemplateDocState45();
bool DoReadTemplateDocState50();
bool DoReadTemplateDocState70();
bool DoReadTemplateDocState80();
bool DoReadTemplateDocState90();
bool DoReadTemplateDocState110();
bool DoReadTemplateDocState();

bool DoReadTemplateDocStateOfVersion(int32_t version);

// ---- the block of each layout ----

// A null record writes nothing.
void ApplePortWritePaddedDocState2(const DocState* record);
void ApplePortWritePaddedDocState3(const DocState* record);
void ApplePortWritePaddedDocState35(const DocState* record);
void ApplePortWritePaddedDocState40(const DocState* record);
void ApplePortWritePaddedDocState41(const DocState* record);
void ApplePortWritePaddedDocState45(const DocState* record);
void ApplePortWritePaddedDocState50(const DocState* record);
void ApplePortWritePaddedDocState70(const DocState* record);
void ApplePortWritePaddedDocState80(const DocState* record);
void ApplePortWritePaddedDocState90(const DocState* record);
void ApplePortWritePaddedDocState110(const DocState* record);
void ApplePortWritePaddedDocState(const DocState* record);

// Reads the block into the record; fields the layout does not hold keep their
// values. False, reading nothing, for a null record or when fewer bytes are
// left than the layout holds. Text fields read always end with a terminator.
bool ApplePortReadPaddedDocState2(DocState* record);
bool ApplePortReadPaddedDocState3(DocState* record);
bool ApplePortReadPaddedDocState35(DocState* record);
bool ApplePortReadPaddedDocState40(DocState* record);
bool ApplePortReadPaddedDocState41(DocState* record);
bool ApplePortReadPaddedDocState45(DocState* record);
bool ApplePortReadPaddedDocState50(DocState* record);
bool ApplePortReadPaddedDocState70(DocState* record);
bool ApplePortReadPaddedDocState80(DocState* record);
bool ApplePortReadPaddedDocState90(DocState* record);
bool ApplePortReadPaddedDocState110(DocState* record);
bool ApplePortReadPaddedDocState(DocState* record);

// ---- corrections after reading ----

// The versions fall into five groups for the values that are put right after
// a block is read.
enum class DocStateReadGroup : uint8_t {
    A,  // 10000, 10300
    B,  // 10350, 10351
    C,  // 10400, 10410, 10450, 10500, 10700, 10701, 10750
    D,  // 10800, 11100
    E,  // 10900, 11000, 11200
};

// The corrections of every reader, with the plan bit that detailPlanMask gains
// in groups B to E (the host adds the Detail bit 256). Custom texture paths
// become custom textures of the current document. Null is ignored.
void CorrectReadDocStateWithDetailBit(DocState* record, DocStateReadGroup group, int32_t detailBit);

void HostCorrectReadDocState(DocState* record, DocStateReadGroup group);

extern Replaceable<void(DocState*, DocStateReadGroup)> CorrectReadDocState;
