#pragma once
// The two fixed parts of every object record of the document stream: the
// object header (the Objex fields common to all kinds) and the point list, in
// the layout of each readable version, and the stored form of texture
// identifiers that every record of the stream uses.
//
// Writers write at sWriteVersion, readers read at sInputVersion. A reader
// answers false when the stream is damaged or cut short; StreamReadFailed()
// is then set and what was read stays in the object for its owner to free.

#include "engine/model/document_lists.h"

#include <cstdint>

struct Objex;

// Texture identifiers: one 32-bit number, except a custom texture (20000 and
// above), stored as -1, a 32-bit length and the texture file's path. A plain
// -1 (files before 10800 hold it) is written as 0, no texture.
constexpr int32_t kCustomTextureMarker = -1;
void WriteTextureID(int32_t textureID);
int32_t ReadTextureID();
// The same form with little-endian numbers.
void WriteStdTextureID(int32_t textureID);
int32_t ReadStdTextureID();
// Whether an identifier is stored as one plain number (every one below the
// custom textures), so that a writer may take it into a fixed-size run; the
// number stored is PlainTextureID's.
inline bool IsPlainTextureID(int32_t textureID) { return textureID < kFirstCustomTextureID; }
// Files before 10800 may hold -1 as a plain texture number. Written bare it
// would read as the custom texture marker (and the file could not be opened
// again), so it is read and written as no texture.
inline int32_t PlainTextureID(int32_t textureID) { return textureID == -1 ? 0 : textureID; }

void WriteObjectInfo(Objex* object);
bool ReadObjectInfo(Objex* object);
// ReadObjectInfo into an object from CreateHeaderReadObject: every field it
// left unset is set, in any outcome (a failed read too), as CreateReadObject
// and ReadObjectInfo leave it.
bool ReadNewObjectInfo(Objex* object);

// Writes the number of points and every point; reads them, appending each to
// the object (and counting it in pointCount).
void WriteObjectPoints(Objex* object);
bool ReadObjectPoints(Objex* object);
// ReadNewObjectInfo, then ReadObjectPoints from no points, in one: the ring
// and point counts the header states come back in `storedRings` and
// `storedPoints` (the object's are those of the points read). False, with
// the points left unread, when the header's read fails.
bool ReadNewObjectInfoAndPoints(Objex* object, int16_t* storedRings, int32_t* storedPoints);

// Stored object and point identifiers replace the ones drawn at creation
// only when no object or point of the document or of the read so far has
// them, they are not 0 and they lie below the document's counters; otherwise
// the object keeps a fresh one. While one of these guards lives, the
// identifiers in use are collected once and kept up to date through the read;
// a header or point reader called outside any guard collects them for that
// call alone, so readers of many objects should hold one.
class ScopedIdentifierCheck {
public:
    ScopedIdentifierCheck();
    ~ScopedIdentifierCheck();
    ScopedIdentifierCheck(const ScopedIdentifierCheck&) = delete;
    ScopedIdentifierCheck& operator=(const ScopedIdentifierCheck&) = delete;

private:
    bool owner_;
};
