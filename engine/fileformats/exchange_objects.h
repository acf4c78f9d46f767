#pragma once
// The object record of the exchange file (the record after tag 300) and the
// records nested in it: points, type data, wall and deck attachments, trims,
// skylights and dormers, mesh facets, and the cabinet state after tag 306.
// One writer and one reader serve the three directions of the exchange.

#include "engine/model/replaceable.h"

#include <cstdint>

struct AttachmentRecord;
struct CabinetState;
struct Layer;
struct Objex;
struct RoofAttachmentRecord;
struct TrimRecord;

// The tool at the other end of the file being written or read: the receiving
// tool for the host's file, the reader's own identifier in a tool, the
// returned header's identifier in the host. Only version 8000 depends on it.
void SetExchangePeerTool(int32_t toolID);
int32_t ExchangePeerTool();

// ---- writing, at sWriteVersion ----
// Tag 300 and the three parts.
void WritePlugInObjectRecord(Objex* object);
void WritePlugInObjectInfo(Objex* object);
void WritePlugInObjectPoints(Objex* object);
void WritePlugInObjectData(Objex* object);
void WritePlugInObjectAttachment(Objex* member);
void WritePlugInObjectAttachment75(Objex* member);
void WritePlugInTrimData(TrimRecord* trim);
void WritePlugInRoofAttachment(Objex* member);
void DoWritePlugInCabinetState(CabinetState* state);

// Whether a wall member is written at 5000 and 7500: doors and windows with
// type data that are not custom (door style 512, window style 626).
bool IsPlugInWallMemberWritten75(Objex* member);

// ---- reading, at sInputVersion ----
// Reads an object record (after its tag 300) into a new object made for the
// layer, appended to it only with `append`; bounds computed, selected and its
// 3D rebuilt by kind as the rules ask. Null when the record is damaged
// (everything read for it is freed) or the object's points are invalid (the
// object is dropped).
struct PlugInObjectReadRules {
    bool select = true;
    bool rebuild3D = true;
};
Objex* ReadPlugInObjectByRules(Layer* layer, bool append, PlugInObjectReadRules rules);
// The host's: selected and rebuilt. The tool programs leave objects
// unselected, and the component tool builds no 3D for the design it is handed.
Objex* HostReadAPlugInObject(Layer* layer, bool append);
extern Replaceable<Objex*(Layer*, bool)> ReadAPlugInObject;

// The parts of a record, into an object made for the reader. The information
// part gives the object the stored identifier and hands back the one drawn
// when it was made; so does each point for point identifiers.
void ReadPlugInObjectInfo(Objex* object);
void ReadPlugInObjectPoints(Objex* object);
void ReadPlugInObjectData(Objex* object, Layer* layer);
void ReadPlugInObjectAttachment(AttachmentRecord* record, Objex* member, Layer* layer);
void ReadPlugInObjectAttachment75(AttachmentRecord* record, Objex* member);
void ReadPlugInTrimData(TrimRecord* trim);
void ReadPlugInRoofAttachment(RoofAttachmentRecord* record, Objex* member, Layer* layer);
void ReadPlugInEnhancedTextData(Objex* object);
void ReadPlugInTextData(Objex* object);
// A new cabinet state, or null when the record is damaged or memory runs out.
CabinetState* DoReadPlugInCabinetState();

// The types whose first place in a group is rebuilt when the group closes.
bool IsFixedComponentType(int16_t type);
