#pragma once
// Library object files (".QOB"): one ready-made 3D object as plain pieces in a
// reduced form of the document stream. Big-endian unless marked:
//
//   int32 version (10000, 10001 or 10002; written 10000), int16 platform (2),
//   int32 settings length (written 0) and, when it is above 0, 680 bytes of
//   old settings (object_doc_state.h; read and dropped); then tags: 100 a layer record (passed over),
//   200 an object record, 202/203 around the children of root groups (ignored
//   on reading), 400 the end.
//
// An object record holds the first fields of the object header and the
// points, coordinates stored three times their value; no type data.
//
// The companion info file (the path with "OBD" for its last three
// characters; INI form) makes the pieces 2D library pieces when its "Style"
// section has "Object2D" set to 1.

#include "engine/model/records.h"
#include "engine/model/replaceable.h"

#include <cstdint>

struct Layer;
struct Objex;

constexpr int32_t kObjectFileVersion = 10000;
constexpr int32_t kObjectFileLastVersion = 10002;
// Bytes of the old settings block some files carry.
constexpr uint32_t kOBJDocStateSize = 680;

// Set for the duration of one ObjectFileRead whose info file asks for 2D
// pieces. While gSymbarObjectDrop (dispatch.h) is set the pieces read are not
// rendered.
extern uint8_t gObjectStyle2D;

// Adds the pieces of the file to the current layer of the current document,
// selected. True when the file was read and the document has a current layer.
// A file of another version shows "Unable to load the object file."; so does a
// file cut short or damaged inside a record, whose pieces are then taken out
// again. False, with no message, for a file that cannot be opened.
// A slot: the tools read fewer versions and answer with a sheet.
extern Replaceable<bool(const char*)> ObjectFileRead;
bool HostObjectFileRead(const char* path);

// The reading both versions share: files of kObjectFileVersion to
// lastVersion are read; any other version, or a file damaged inside its
// records (whose pieces are taken out again), calls refused with the path
// and reads nothing.
bool ReadObjectFileUpTo(const char* path, int32_t lastVersion, void (*refused)(const char* path));

// Writes the selected top-level objects of the current document (with their
// children) as a file of version 10000. False, with no message, when the file
// cannot be created; an existing file at the path is then left as it was.
// A slot: the tools that export their whole design write their current layer.
extern Replaceable<bool(const char*)> ObjectFileWrite;
bool HostObjectFileWrite(const char* path);

// ---- reading steps ----
// Version and platform into sInputVersion and sInputPlatform; false when cut short.
bool OBJDoReadHeader();
// The settings length and, when it is above 0, the old settings block; false
// when cut short.
bool OBJDoReadDocState();
// The old settings block itself: object_doc_state.h.
// Tags up to 400 or the end of the input; false when a record is cut short or damaged.
bool OBJDoReadObjects();
// Passes over a layer record; false when it is cut short.
bool OBJReadALayer();
// One object record into a new object on the layer (appended when asked).
// Null for a null layer, when the object is dropped, or when the record is cut
// short (the stream failure flag is then set).
Objex* OBJReadAnObject(Layer* layer, bool append);
bool OBJReadObjectInfo(Objex* object);
bool OBJReadObjectPoints(Objex* object);
// The type data step: the pieces and groups of these files carry none.
bool OBJReadObjectData(Objex* object);

// ---- writing steps ----
// The colour written for one side of a first point: a palette entry's
// colour (8-bit, scaled to 16) for a palette reference, else the point's own.
RGBColor OBJSideColor(int32_t textureID, const RGBColor& own);
// Coordinates stored three times their value.
void OBJWriteScaledVector(const Vector3& v);
// A texture rectangle, little-endian.
void OBJWriteStdRect(const FloatRect& rect);
void OBJDoWriteHeader();
void OBJDoWriteDocState();  // the length 0
void OBJDoWriteObjects();
void OBJWriteALayer(const Layer* layer);
void OBJWriteAnObject(Objex* object);
void OBJWriteObjectInfo(Objex* object);
void OBJWriteObjectPoints(const Objex* object);
void OBJWriteObjectData(const Objex* object);  // writes nothing
