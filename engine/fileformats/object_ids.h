#pragma once
// Object and point identifiers after a read: the counters of the settings are
// kept above every identifier in use, and a stored identifier that is taken is
// replaced by a fresh one. Used by the exchange readers and the document
// stream reader.

#include <cstdint>

struct DocState;
struct Objex;

// Puts nextObjectID and nextPointID of the current document's settings above
// every identifier in use on every layer; a counter never goes down.
void UpdateAllIDCounters();

// Raises the two counters of `settings` to the identifiers of the object, its
// points and its members (recursively). The counters end at the largest
// identifier seen, not one past it; UpdateAllIDCounters adds the one.
void UpdateObjectIDCounters(Objex* object, DocState* settings);

// The identifier to give an object read from a file: `id` itself when no
// object of the current document has it and it is below nextObjectID,
// otherwise nextObjectID (which is then raised by one). 0 always gets a new one.
uint32_t ValidateObjectID(uint32_t id);
// The recursive part: `id`, or a new one when the object or a member has it.
uint32_t ValidateObjectIDWithObject(Objex* object, DocState* settings, uint32_t id);

// The same for point identifiers and nextPointID.
uint32_t ValidatePointID(uint32_t id);
uint32_t ValidatePointIDWithObject(Objex* object, DocState* settings, uint32_t id);
