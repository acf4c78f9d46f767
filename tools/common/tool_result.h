#pragma once
// A tool's result for the host: the exchange file rewritten as the 10-byte
// header (the tool, the version and platform of the file the tool received),
// the object section ended by 500 and the tool's data block (600, length,
// bytes, 601), in that order, all little-endian. The host reads it with
// PlugOutFileRead.
//
// Every tool that returns a result writes it with FileWriteToHub; the two
// sections in the middle are its own (the slots below, filled from its
// replacements.cpp). The whole file is made in memory and created beside
// the target, then renamed over it: a failed write leaves the host's file.

#include "engine/model/replaceable.h"

#include <cstdint>

struct Layer;

// Set while a result is written, cleared once the file was created.
extern bool gFileWriteFailed;

// The tool's object section; always ends with 500. The host's version
// writes only that end.
extern Replaceable<void()> DoWriteObjectsToHub;
void HostDoWriteObjectsToHub();
// The tool's data block; the host's version writes none.
extern Replaceable<void()> DoWriteBlackBoxToHub;
void HostDoWriteBlackBoxToHub();
// An empty data block (600, length 0, 601), for tools that keep nothing with
// the design; nothing without a current document.
void EmptyDoWriteBlackBoxToHub();

// The header: the tool, sWriteVersion, and the platform of the file read at
// start-up.
void DoWriteHeaderToHub(uint32_t toolID);
// The layer's name as a 32-bit length and its characters; nothing for null.
void WriteAPlugOutLayerName(const Layer* layer);

// Writes the result of the current document at the version of the file read
// at start-up (gPlugInputVersion), with everything deselected first. True
// when the file was created; false without a current document (nothing is
// written) or when it could not be created.
bool HostFileWriteToHub(const char* path, uint32_t toolID);
// A tool that must bring its design into its result's form first (the room
// tool merges its rooms) fills this slot and then calls the host's version.
extern Replaceable<bool(const char*, uint32_t)> FileWriteToHub;
// The same with the selection left as it is (the terrain tool's write-back).
bool SelectionKeepingFileWriteToHub(const char* path, uint32_t toolID);
