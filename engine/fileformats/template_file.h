#pragma once
// Template files of the content library and custom trim, door, window and
// skylight definitions: document files whose objects are read into the open
// design, all onto one layer and all selected. A definition file holds the
// definition's objects, the tag 1999 and then the design it came from.
//
//   int32 version (a document version), int16 platform, the settings section
//   of that version (passed over), then the object section of the document
//   stream, with 1999 ending a definition.
//
// Also the helpers that place library symbols.

#include "engine/fileformats/stream_tags.h"

#include "engine/model/replaceable.h"

#include <cstdint>

struct Layer;
struct Objex;


// Set by a caller around one TemplateFileRead that reads a definition: the
// objects up to 1999 go to gAttachmentTempLayer (the caller's scratch layer,
// named "AttachDefLayer"), and the reading stops there.
extern uint8_t gReadingAttachmentDefinition;
extern Layer* gAttachmentTempLayer;

// At the end tag of a definition being read: whether the reading stops there.
// The host's stops; the component tool reads on, into the current floor, the
// drawn outlines that its library save stores after the definition.
bool HostDefinitionEndStopsReading();
extern Replaceable<bool()> DefinitionEndStopsReading;

// Reads the template file at the path into the current document. False, with
// no message, without a current document or when the file cannot be opened.
// False with "Unable to read template file." for a file of another version
// or a damaged one, which then adds nothing.
bool TemplateFileRead(const char* path);

// The object reader of template files, at the read position. False when the
// objects are cut short or damaged; what was read stays.
bool DoReadTemplateObjects();

// One object record of a template stream (the payload of tag 200), as
// ReadAnObject reads it, then dressed with the document's current defaults:
// walls take the wall tool's thickness and a plain second slot, roofs dress
// like the document's first roof, paths take the path width and the default
// path texture, edging and fills their default textures; every kind is
// rebuilt. Null as ReadAnObject; a group is answered as read.
Objex* ReadATemplateObject(Layer* layer, bool append);

// Centres a library symbol's pieces: across on the middle of their 3D bounds,
// and in depth on their middle (fixed components) or with their back edge on
// the origin (anything else).
void Initialize2DSymbolObject(Objex* symbol);

// A piece that is not a group goes to the end of the parent's companion list,
// where a 2D symbol keeps its 3D pieces.
void Append3DSymbolToParent(Objex* piece, Objex* parent);
// A piece that is not a group takes the parent's type and goes to the end of
// its children.
void Append2DSymbolToParent(Objex* piece, Objex* parent);
