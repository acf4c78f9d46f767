#pragma once
// The document file ("plan file"): a header, the settings section, the object
// section with the layers, the tool data blocks of the add-on tools, the saved
// 3D views and the material palettes, in this order. No magic number: a file
// is known by its version alone. Everything is big-endian except the settings
// block.
//
// The same section writers and readers make and restore the undo snapshots
// (undo_snapshots.h).
//
// Reading never changes the open document half-way: the file is read into a
// fresh model that replaces the content of the current document only once the
// whole file has been read and found sound.

#include "engine/fileformats/stream_tags.h"
#include "engine/model/replaceable.h"

#include <cstdint>

struct DocumentModel;

constexpr int32_t kDocumentWriteVersion = 11200;
constexpr int16_t kDocumentPlatform = 2;


// The versions a document file is read in (10000 ... 11200).
bool IsReadableDocumentVersion(int32_t version);
// The versions whose tool data blocks and saved views are read.
bool DocumentVersionHasToolData(int32_t version);
bool DocumentVersionHasSavedViews(int32_t version);

// ---- whole files ----

// Writes the current document to the path at 11200, or at the export version
// in sWriteVersion while ExportDocumentFile runs. The file at the path is
// replaced only once the new one is complete. Answers 1 and clears
// documentDirty on success; answers 0, leaving documentDirty and any file at
// the path as they were, without a current document or when the file cannot
// be written. The hide-extension flag has no meaning on this platform.
int HostKeyFileWrite(const char* path, int hideExtension);
// The tool programs always write 11200.
extern Replaceable<int(const char*, int)> KeyFileWrite;
// The write itself at a version: the current document to the path, replaced
// only once complete; 1 and documentDirty cleared on success, 0 otherwise.
int WriteDocumentFile(const char* path, int32_t version);

// Replaces the content of the current document with the file at the path:
// settings, layers and objects, tool data, saved views and palettes; then
// reads the terrain grid file, chooses the current floor and shows the Floor
// plan. Answers 1 on success. Answers 0 and leaves the document as it was
// without a current document, for a file that cannot be opened, of a version
// not read, damaged or cut short inside a section, or without any of the
// floors "First Floor", "Second Floor" and "Third Floor".
int HostKeyFileRead(const char* path);
// The scale-model tool reduces what it read.
extern Replaceable<int(const char*)> KeyFileRead;

// The export to an older version: formatTag 0 to 3 writes 10800, 10900, 11000
// or 11100. Shows "Unable to save the plan file." when the write fails.
// sWriteVersion is back to its previous value afterwards.
int ExportDocumentFile(const char* path, int formatTag, int hideExtension);
// The version a format tag of the export writes; 0 for an unknown tag.
int32_t ExportVersionForFormatTag(int formatTag);

// ---- sections ----

// Appends all six sections of the current document at sWriteVersion to the
// output buffer.
void WriteDocumentSections();

// Version sWriteVersion and the platform code 2.
void DoWriteHeader();
// Sets sInputVersion and sInputPlatform; false when the header is cut short.
bool DoReadHeader();

// One block per entry of the current document's tool data list, in list
// order, then the end tag. Nothing without a current document.
void DoWriteBlackBoxes();
// Hands every block to StorePlugInData, up to the end tag or the end of the
// data. False when a block is cut short.
bool DoReadBlackBoxes();

// The saved views, for the versions that hold them (10900 and later); the
// last six fields only at 11200.
void DoWriteLiveViews();
// For the versions that hold saved views: a positive count replaces the
// document's saved views, 0 keeps them. Names longer than 127 bytes are cut
// to 127. False when a view is cut short.
bool DoReadLiveViews();

// Which of the sections after the objects a read replaced in the document
// being read; the others keep what the document held.
struct DocumentStreamSections {
    bool savedViews = false;
    bool palettes = false;
};

// Reads the tool data blocks, saved views and palettes of the version at the
// read position into the current document. False when one is damaged.
bool ReadTrailingSections(int32_t version, DocumentStreamSections* replaced);

// ---- shared with the snapshot reader ----

enum class DocumentStreamKind {
    kFile,      // a document file: settings of its version, the fix-ups of older versions
    kSnapshot,  // an undo snapshot: 11200 settings whatever the header says, the zoom kept
};

// Reads the stream taken in with ReadFileIntoStream (or, for a document file,
// ReadFileIntoStreamInPieces) into a fresh model and,
// when every section was read and the three floors are there, swaps it into
// the current document. Releases the input in every case. `readTrailer`, when
// given, reads what a program wrote after the palettes, once the sections
// were read and before the input goes; a trailer reader that marks the
// stream failed (MarkStreamReadFailed) fails the read.
bool ReadDocumentStream(DocumentStreamKind kind, void (*readTrailer)() = nullptr);

// The first of "First Floor", "Second Floor", "Third Floor" that is active
// and visible becomes the current layer; without one the current layer stays.
void ChooseCurrentFloor();
