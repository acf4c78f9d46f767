/*
 * Reads and writes library object files through the shared byte stream, turning object records
 * into pieces on the current layer and back. Reading loads the file, checks header and settings,
 * then loops over tags; when a record turns out damaged, the pieces already added are removed.
 * Writing builds header, empty settings and the records of the selected objects in the stream and
 * hands it to the file last. gObjectStyle2D, set for one read, decides the type of the pieces
 * made. Each read step must take its fields in the order the matching write step puts them out.
 */
#include "engine/fileformats/library_object_file.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/document_file.h"
#include "engine/fileformats/layer_record.h"
#include "engine/fileformats/object_doc_state.h"
#include "engine/fileformats/object_header.h"
#include "engine/fileformats/object_validity.h"
#include "engine/fileformats/side_file_support.h"
#include "engine/fileformats/stream_fields.h"
#include "engine/fileformats/stream_tags.h"
#include "engine/model/deleting.h"
#include "engine/model/dispatch.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/globals.h"
#include "engine/model/groups_floors.h"
#include "engine/model/ini_files.h"
#include "engine/model/localized.h"
#include "engine/model/objects.h"
#include "engine/model/outline_lengths.h"
#include "engine/model/palettes.h"
#include "engine/model/projection.h"
#include "engine/model/render_hooks.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/texture_coords.h"
#include "engine/model/view_state.h"

#include <QCoreApplication>

#include <cstring>
#include <string>

uint8_t gObjectStyle2D = 0;

namespace {

constexpr int16_t kPlatform = 2;
// Type numbers used in the file for pieces. StoredType chooses among them; on reading only 158 is
// told apart, since the closed byte already carries the difference between 8 and 9.
constexpr int16_t kStoredCustomPiece = 158;
constexpr int16_t kStoredClosedPiece = 8;
constexpr int16_t kStoredOpenPiece = 9;
// Coordinates are stored at three times their value.
constexpr float kCoordinateScale = 3.0f;
// Bytes of a layer record after its tag: name, visible, active, height.
constexpr uint32_t kLayerRecordSize = 256 + 1 + 1 + 4;
// The smallest point record: kind, three flags, twelve floats, two plain
// texture identifiers and four floats.
constexpr uint64_t kMinPointRecordSize = 2 + 3 + 48 + 4 + 4 + 16;
constexpr RGBColor kNoColor{0xFFFF, 0xFFFF, 0xFFFF};

void ResetLibraryObjectGlobals()
{
    gObjectStyle2D = 0;
}

// The initialiser makes the registration during static initialisation, so no start-up code has to
// call it.
const bool sRegistered = RegisterGlobalsReset(&ResetLibraryObjectGlobals);

void ShowLoadAlert(const char* path)
{
    const std::string informative = TextWithPath(
        Localized("The file '%s' might be damaged or created with a more recent version of 3D Forgewell"), path);
    gShellServices.CloseMainWindowSheet();
    ShowAlert(Localized("Unable to load the object file."), informative);
}

// Rectangles are little-endian inside an otherwise big-endian record, hence the Std reads. The
// order top, left, bottom, right must stay that of OBJWriteStdRect.
void ReadStdRect(FloatRect* rect)
{
    ReadStdFloat(&rect->floatTop);
    ReadStdFloat(&rect->floatLeft);
    ReadStdFloat(&rect->floatBottom);
    ReadStdFloat(&rect->floatRight);
}


// Undoes OBJWriteScaledVector: a coordinate of 12 is stored as 36 and comes back as 12.
void ReadScaledVector(Vector3* v)
{
    ReadFloat(&v->x);
    ReadFloat(&v->y);
    ReadFloat(&v->z);
    v->x /= kCoordinateScale;
    v->y /= kCoordinateScale;
    v->z /= kCoordinateScale;
}



// Maps the piece types of memory to the file's numbers: subtype 158 wins over the closed flag,
// then closed gives 8 and open gives 9. Other types, groups among them, are written unchanged.
int16_t StoredType(const Objex* object)
{
    const int16_t type = object->type;
    if (type != kImportedSolidObj && type != kDetailShapeObj && type != kLibraryPiece2DObj)
        return type;
    if (object->subtype == kStoredCustomPiece)
        return kStoredCustomPiece;
    return object->closed ? kStoredClosedPiece : kStoredOpenPiece;
}

}  // namespace

// The colour written for one side of the first point: a palette entry's
// colour (8-bit, scaled to 16) for a palette reference, else the point's own.
RGBColor OBJSideColor(int32_t textureID, const RGBColor& own)
{
    if (!IsTextureAPalette(textureID))
        return own;
    const RGBColor c = GetPaletteRGBColor(textureID);
    // The factor 257 spreads 8 bits over the full 16-bit range: 255 becomes 65535 and 128 becomes
    // 32896.
    return {static_cast<uint16_t>(c.red * 257), static_cast<uint16_t>(c.green * 257),
            static_cast<uint16_t>(c.blue * 257)};
}

void OBJWriteScaledVector(const Vector3& v)
{
    WriteFloat(v.x * kCoordinateScale);
    WriteFloat(v.y * kCoordinateScale);
    WriteFloat(v.z * kCoordinateScale);
}

void OBJWriteStdRect(const FloatRect& rect)
{
    WriteStdFloat(rect.floatTop);
    WriteStdFloat(rect.floatLeft);
    WriteStdFloat(rect.floatBottom);
    WriteStdFloat(rect.floatRight);
}

// ---- reading ----

// Library object files start with the document file's header.
bool OBJDoReadHeader() { return DoReadHeader(); }

// The length only tells whether a block follows. For a value above 0 the fixed 680 bytes are
// consumed, whatever the value, and the null argument drops them.
bool OBJDoReadDocState()
{
    int32_t length = 0;
    ReadLong(&length);
    if (StreamReadFailed())
        return false;
    return length <= 0 || ApplePortReadPaddedOBJDocState(nullptr);
}

// The record is read into a scratch buffer just to move the stream on. No layer is made from it;
// the pieces go to the document's current layer.
bool OBJReadALayer()
{
    uint8_t record[kLayerRecordSize];
    return ReadSome(record, sizeof record);
}

bool OBJReadObjectInfo(Objex* object)
{
    if (!object)
        return false;
    ReadShort(&object->type);
    object->closed = ReadByte();
    object->visible = ReadByte();
    ReadColor(&object->fillColor);
    ReadColor(&object->altColor);
    ReadColor(&object->penColor);
    ReadFloat(&object->penWidth);
    ReadShort(&object->penStyle);
    ReadShort(&object->fillPattern);
    ReadShort(&object->ringCount);
    ReadLong(&object->pointCount);
    object->capped = ReadByte();
    ReadShort(&object->capDirection);
    object->textureID = ReadTextureID();
    ReadStdRect(&object->uvBounds);
    ReadStdRect(&object->uvFrame);
    ReadShort(&object->uvPlane);
    // Only version 10002 carries these two fields. Reading them from an older file would take the
    // first five bytes of the point data and shift everything after them.
    if (sInputVersion == kObjectFileLastVersion) {
        object->explicitUV = ReadByte();
        ReadFloat(&object->spareFloat);
    }
    return !StreamReadFailed();
}

bool OBJReadObjectPoints(Objex* object)
{
    if (!object)
        return false;
    int32_t count = 0;
    ReadLong(&count);
    if (StreamReadFailed())
        return false;
    // Checks the count against the input before any point is made. A point takes at least 77
    // bytes, so with 770 bytes left a count of 10 passes and 11 marks the stream failed.
    if (count < 0 || uint64_t(count) > StreamBytesLeft() / kMinPointRecordSize) {
        MarkStreamReadFailed();
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        Poinz* point = CreatePoint(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, object);
        if (!point) {
            MarkStreamReadFailed();
            return false;
        }
        ReadShort(&point->kind);
        point->selected = ReadByte();
        point->detectable = ReadByte();
        point->locked = ReadByte();
        ReadScaledVector(&point->inTangent);
        ReadScaledVector(&point->position);
        ReadScaledVector(&point->outTangent);
        ReadScaledVector(&point->extraVector);
        point->leftTextureID = ReadTextureID();
        point->rightTextureID = ReadTextureID();
        ReadFloat(&point->textureU);
        ReadFloat(&point->textureV);
        ReadFloat(&point->lengthAlongRing);
        ReadFloat(&point->ringLength);
        // Point records hold no colours. The left side takes the object's pen colour and the right
        // side its fill colour, which OBJWriteObjectInfo took from the first point; a textured
        // side gets white instead.
        point->leftColor = point->leftTextureID ? kNoColor : object->penColor;
        point->rightColor = point->rightTextureID ? kNoColor : object->fillColor;
        // Replaces the stored flag, because pieces arrive selected.
        point->selected = 1;
        // Appended before the failure check, so a half-read point already belongs to the object
        // that the caller deletes.
        AppendPointToObject(point, object);
        if (StreamReadFailed())
            return false;
    }
    return true;
}

bool OBJReadObjectData(Objex* object)
{
    // Every record of these files has become a piece or a group, and neither
    // carries type data.
    return object != nullptr;
}

// Builds one object from the record after its tag. Null has two meanings: with the stream marked
// failed the whole file is given up, otherwise just this object was dropped and reading can go on.
Objex* OBJReadAnObject(Layer* layer, bool append)
{
    if (!layer || !gCurDocument || !gCurDocument->itsDocState)
        return nullptr;
    Objex* object = CreateObjectToRead(layer);
    if (!object) {
        // The record's bytes are still unread here, so the stream is marked failed to keep the tag
        // loop from taking them for tags.
        MarkStreamReadFailed();
        return nullptr;
    }
    if (!OBJReadObjectInfo(object)) {
        DeleteObj(object);
        return nullptr;
    }
    if (object->type != kGroupObj) {
        if (object->type == kStoredCustomPiece) {
            // The type is overwritten below, so 158 is kept as the subtype, where StoredType finds
            // it when the piece is written again.
            object->subtype = kStoredCustomPiece;
            object->optionValue = object->fillPattern;
        }
        object->type = gObjectStyle2D ? kLibraryPiece2DObj : kImportedSolidObj;
    }
    object->planBits = gWorkbenchObject ? gWorkbenchObject->planBits : gCurDocument->itsDocState->currentPlan;

    const int16_t rings = object->ringCount;
    const int32_t points = object->pointCount;
    // The points are appended starting from a count of zero. The stored ring and point counts are
    // kept aside and handed to RestoreReadCounts afterwards, also when reading the points failed.
    object->pointCount = 0;
    const bool pointsRead = OBJReadObjectPoints(object);
    RestoreReadCounts(object, rings, points);
    if (!pointsRead) {
        DeleteObj(object);
        return nullptr;
    }

    if (append)
        AppendObjectToLayer(object, layer);
    UpdateObjectBounds(object);
    OBJReadObjectData(object);
    SelectObj(object, kSelect, 0);

    // A piece with invalid values or without points is dropped without marking the stream failed,
    // as its record was fully consumed. A group may have no points of its own.
    if (IsObjectPointValuesInvalid(object) || (!object->firstPoint && object->type != kGroupObj)) {
        DeleteObj(object);
        return nullptr;
    }
    if (object->firstPoint && object->type != kGroupObj) {
        SetTextureFaceUV(object);
        SetObjectPointLengths(object);
        if (!gSymbarObjectDrop)
            gRenderHooks.ObjectChanged3D(object);
    }
    return object;
}

bool OBJDoReadObjects()
{
    if (!gCurDocument)
        return false;
    if (gUseScrap)
        SetUpForRotationAboutArbitraryAxis(gXViewAngle, gYViewAngle, &gCosXAngle, &gSinXAngle, &gCosYAngle,
                                           &gSinYAngle, gPerspective);
    for (;;) {
        if (StreamBytesLeft() == 0)
            return true;  // a file may end without its end tag
        int16_t tag = 0;
        ReadShort(&tag);
        if (StreamReadFailed())
            return false;
        // Tags that match no branch, such as 202 and 203 around a group's children, are passed
        // over as two bare bytes, and the loop goes on with the next tag.
        if (tag == kSectionEndTag)
            return true;
        if (tag == kLayerTag) {
            if (!OBJReadALayer())
                return false;
        } else if (tag == kObjectTag) {
            Layer* layer = gCurDocument->itsCurLayer;
            if (!layer)
                return true;  // nowhere to put the pieces
            Objex* object = OBJReadAnObject(layer, true);
            // The failure flag decides here, not a null object, since a dropped piece also gives
            // null.
            if (StreamReadFailed())
                return false;
            // A group's children follow as object records of their own and are appended straight
            // to the layer, so the group object itself is not kept. A group of two pieces arrives
            // as two separate pieces.
            if (object && object->type == kGroupObj)
                DeleteObjItem(object);
        }
    }
}

// Being constinit, the slot holds its host function before any dynamic initialiser runs, so a
// replacement made at start-up is not overwritten.
constinit Replaceable<bool(const char*)> ObjectFileRead(&HostObjectFileRead);

bool HostObjectFileRead(const char* path)
{
    return ReadObjectFileUpTo(path, kObjectFileLastVersion, &ShowLoadAlert);
}

bool ReadObjectFileUpTo(const char* path, int32_t lastVersion, void (*refused)(const char* path))
{
    if (!gCurDocument)
        return false;
    uint8_t style2D = 0;
    // The info path swaps the last three characters, so "box.QOB" looks up "box.OBD". The length
    // test makes sure there are three to swap; shorter paths stay 3D.
    if (path && std::strlen(path) > 4) {
        std::string info(path);
        info.replace(info.size() - 3, 3, "OBD");
        style2D = GetPrivateProfileInt("Style", "Object2D", 0, info.c_str()) == 1 ? 1 : 0;
    }
    ScopedGlobal<uint8_t> styleFlag(gObjectStyle2D, style2D);
    if (!path || !ReadFileIntoStream(path))
        return false;
    // The order matters: sInputVersion belongs to this file only once the header has been read,
    // and the settings are touched only for an accepted version.
    if (!OBJDoReadHeader() || sInputVersion < kObjectFileVersion || sInputVersion > lastVersion ||
        !OBJDoReadDocState()) {
        ReleaseInputStream();
        refused(path);
        return false;
    }
    Layer* layer = gCurDocument->itsCurLayer;
    // Pieces are appended at the end of the layer's list, so this object marks where the file's
    // own pieces begin, should they have to be removed.
    Objex* lastBefore = layer ? LastObjectInList(layer->firstObject) : nullptr;
    const bool read = OBJDoReadObjects();
    ReleaseInputStream();
    if (!read) {
        // A damaged file adds nothing.
        DeleteObjectsAfter(layer, lastBefore);
        refused(path);
        return false;
    }
    // Without a current layer OBJDoReadObjects stops at the first object record and still answers
    // true; this turns that into false.
    return gCurDocument->itsCurLayer != nullptr;
}

// ---- writing ----

void OBJDoWriteHeader()
{
    WriteLong(kObjectFileVersion);
    WriteShort(kPlatform);
}

void OBJDoWriteDocState()
{
    // A zero length tells OBJDoReadDocState that no settings block follows.
    WriteLong(0);
}

void OBJWriteALayer(const Layer* layer)
{
    WriteALayer(layer);
}

void OBJWriteObjectInfo(Objex* object)
{
    if (!object)
        return;
    // Changes the object itself: its pen and fill colours are replaced by those of the first
    // point, because the point records carry none. Differing colours on later points are not
    // stored.
    if (const Poinz* first = object->firstPoint) {
        object->penColor = OBJSideColor(first->leftTextureID, first->leftColor);
        object->fillColor = OBJSideColor(first->rightTextureID, first->rightColor);
    }
    WriteShort(StoredType(object));
    WriteByte(object->closed);
    WriteByte(object->visible);
    WriteColor(object->fillColor);
    WriteColor(object->altColor);
    WriteColor(object->penColor);
    WriteFloat(object->penWidth);
    WriteShort(object->penStyle);
    WriteShort(object->fillPattern);
    WriteShort(object->ringCount);
    WriteLong(object->pointCount);
    WriteByte(object->capped);
    WriteShort(object->capDirection);
    WriteTextureID(GetPaletteTextureID(object->textureID));
    OBJWriteStdRect(object->uvBounds);
    OBJWriteStdRect(object->uvFrame);
    // The record ends here because the header says 10000; explicitUV and spareFloat belong to
    // version 10002.
    WriteShort(object->uvPlane);
}

void OBJWriteObjectPoints(const Objex* object)
{
    if (!object)
        return;
    // Counting the list itself keeps the number written equal to the records that follow, whatever
    // pointCount says.
    int32_t count = 0;
    for (const Poinz* point = object->firstPoint; point; point = point->next)
        ++count;
    WriteLong(count);
    for (const Poinz* point = object->firstPoint; point; point = point->next) {
        WriteShort(point->kind);
        WriteByte(point->selected);
        WriteByte(point->detectable);
        WriteByte(point->locked);
        OBJWriteScaledVector(point->inTangent);
        OBJWriteScaledVector(point->position);
        OBJWriteScaledVector(point->outTangent);
        OBJWriteScaledVector(point->extraVector);
        WriteTextureID(GetPaletteTextureID(point->leftTextureID));
        WriteTextureID(GetPaletteTextureID(point->rightTextureID));
        WriteFloat(point->textureU);
        WriteFloat(point->textureV);
        WriteFloat(point->lengthAlongRing);
        WriteFloat(point->ringLength);
    }
}

void OBJWriteObjectData(const Objex*) {}

// Writes the object and then its children, depth first. With gUseScrap set, an unselected object
// is left out together with everything below it.
void OBJWriteAnObject(Objex* object)
{
    if (!object || (gUseScrap && !IsObjectSelected(object)))
        return;
    // A dimension label gets no record, but its children are still visited.
    if (object->type != kDimensionLabelObj) {
        WriteShort(kObjectTag);
        OBJWriteObjectInfo(object);
        OBJWriteObjectPoints(object);
        OBJWriteObjectData(object);
    }
    if (object->type == kWallObj || !object->firstChild)
        return;
    // Only a root group gets the start and end tags; children of nested groups follow without
    // them.
    const bool bracket =
        object->type == kGroupObj && !object->parent && object->firstChild->type != kLabelledDimensionObj;
    if (bracket)
        WriteShort(kGroupStartTag);
    for (Objex* child = object->firstChild; child; child = child->next)
        OBJWriteAnObject(child);
    if (bracket)
        WriteShort(kGroupEndTag);
}

void OBJDoWriteObjects()
{
    if (!gCurDocument)
        return;
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
        if (!gUseScrap)
            OBJWriteALayer(layer);
        // Selection is tested on top-level objects; their children are reached through
        // OBJWriteAnObject.
        for (Objex* object = layer->firstObject; object; object = object->next) {
            if (IsObjectSelected(object))
                OBJWriteAnObject(object);
        }
    }
    WriteShort(kSectionEndTag);
}

constinit Replaceable<bool(const char*)> ObjectFileWrite(&HostObjectFileWrite);

bool HostObjectFileWrite(const char* path)
{
    if (!gCurDocument || !path || !*path)
        return false;
    // The path is first used in the last step, after the complete content has been built in the
    // stream.
    BeginStreamWrite();
    OBJDoWriteHeader();
    OBJDoWriteDocState();
    OBJDoWriteObjects();
    return WriteStreamToFile(path);
}
