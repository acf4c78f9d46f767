#pragma once
// Small steps that the readers of side files (terrain, cabinet, template,
// symbol and library object files) share.

#include <cstdint>
#include <string>

struct Layer;
struct Objex;

// Deletes every top-level object of the layer after `last` (all of them when
// `last` is null): what a read added, when the read fails.
void DeleteObjectsAfter(Layer* layer, Objex* last);

// After a point list was read with the counts set aside: the stored counts
// come back as long as they describe the list read. A point count that is not
// the list's, or a ring count that does not divide it, would send later walks
// past the end.
void RestoreReadCounts(Objex* object, int16_t storedRings, int32_t storedPoints);

// An alert text with the file's path in place of its "%s".
std::string TextWithPath(std::string text, const std::string& path);
