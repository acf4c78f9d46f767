#pragma once
// Cabinet files: one cabinet group (its settings record and its pieces) kept
// so that it can be merged into a plan. Big-endian outside the cabinet block:
//
//   int32 version (11000 when written), int16 platform 2, the cabinet
//   settings section (cabinet_state.h), the records of the group's children
//   as in the object section with no layer records, the tag 400, and the
//   palette section of 11000 (not read back).
//
// Also here: raising cabinet pieces by their base elevation after a read.

#include <cstdint>

struct CabinetState;
struct Objex;

constexpr int32_t kCabinetFileVersion = 11000;

// True for the versions a cabinet file is read in (10450 to 11200).
bool IsReadableCabinetFileVersion(int32_t version);

// Writes the cabinet group of the current layer's first selected cabinet
// piece (or cabinet group) to the path. Answers 1 on success; 0 without a
// current document, without such a group or its settings record, and when the
// file cannot be written (which also shows "Unable to write the cabinet
// file."; a file already at the path is then left as it was).
int CabinetFileWrite(const char* path);

// Reads a cabinet file and merges its pieces into the current layer of the
// current document, selected, as cabinet pieces raised by their base
// elevation; the settings record goes to *result (new; the caller owns it).
// Answers 1 on success. Answers 0 with *result null: without a current
// document or result place, for a file that cannot be opened, and for a file
// of another version or a damaged one, which shows "Unable to load the
// cabinet file." and adds nothing.
int CabinetFileRead(const char* path, CabinetState** result);

// Writes each object of the list from `first` with the object writer, then 400.
void DoWriteCabinetObjects(Objex* first);

// Every selected cabinet piece (type 136) in all layers of the current
// document, at any depth, is raised by its base elevation, which becomes 0.
void AdjustCabinetObjectElevation();
// The same for the object when it is a cabinet piece, and for every selected
// cabinet piece among its children.
void AdjustTheCabinetObjectElevation(Objex* object);
