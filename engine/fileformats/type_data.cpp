#include "engine/fileformats/type_data.h"

#include "engine/fileformats/attachments.h"
#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/object_fillins.h"
#include "engine/fileformats/object_header.h"
#include "engine/fileformats/object_section.h"
#include "engine/fileformats/stream_fields.h"
#include "engine/model/child_links.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/duplicating.h"
#include "engine/model/type_data.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/record_pool.h"
#include "engine/model/shell_services.h"
#include "engine/model/text_font.h"
#include "engine/model/top_level_commands.h"
#include "engine/model/units.h"
#include "engine/model/deleting.h"
#include "engine/model/groups_floors.h"
#include "engine/model/layer_box_index.h"
#include "engine/model/selection.h"
#include "engine/model/view_layers.h"
#include "engine/model/document_lists.h"
#include "engine/model/support_folders.h"
#include "engine/fileformats/logfont_stream.h"
#include "engine/fileformats/stream_tags.h"
#include "engine/fileformats/trim_run.h"

#include <QCoreApplication>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr int32_t kMeshMarker = 8000;
constexpr int32_t kCustomPlantSubtype = 153;
constexpr int32_t kMeshSubtype = 194;
constexpr uint64_t kFacetVertexBytes = 8 * 4;  // position, texture coordinates, normal

bool IsDimension(int16_t type) { return type >= 100 && type <= 108; }

Objex* NewAttachmentObject(Layer* layer)
{
    return CreateHeaderReadObject(layer);
}

// A child's header and points, into an object from NewAttachmentObject; its
// ring count is the one stored (a child's points are never reconciled).
bool ReadChildInfoAndPoints(Objex* child)
{
    int16_t storedRings = 0;
    int32_t storedPoints = 0;
    const bool ok = ReadNewObjectInfoAndPoints(child, &storedRings, &storedPoints);
    child->ringCount = storedRings;
    return ok;
}

void AppendChild(Objex* child, Objex* parent) { AppendChildToObject(child, parent); }

// A door or window record from its pool, every byte zero as value-initialisation
// leaves it, with plain stores (the compiler's fill is a string store); null
// without memory. Taken from the pool inline, as the record's own operator
// new would take it: its delete gives it back there.
AttachmentRecord* NewZeroedAttachmentRecord()
{
    void* room = AttachmentRecordPool().Take();
    if (!room)
        return nullptr;
    auto* record = ::new (room) AttachmentRecord;
    ZeroRecord(record);
    return record;
}

// ---- attachments of walls and decks ----

void WriteWallAttachments(Objex* host)
{
    const int16_t tag = host->type == kWallObj ? kWallAttachmentTag : kDeckAttachmentTag;
    int32_t count = 0;
    for (const Objex* child = host->firstChild; child; child = child->next)
        ++count;
    WriteLong(count);
    for (Objex* child = host->firstChild; child; child = child->next) {
        WriteShort(tag);
        WriteObjectInfo(child);
        WriteObjectPoints(child);
        AttachmentRecord* record = AttachmentRecordOf(child);
        if (sWriteVersion >= 10800)
            WriteObjectAttachment(record, host);
        else
            WriteObjectAttachment75(record, host);
    }
}

void DropDeckRecordObjects(AttachmentRecord* record)
{
    for (Objex*& list : record->partLists) {
        while (list) {
            Objex* next = list->next;
            list->prev = list->next = list->parent = nullptr;
            DeleteObj(list);
            list = next;
        }
    }
    DeleteObj(record->sideOneProfile);
    DeleteObj(record->sideTwoProfile);
    record->sideOneProfile = record->sideTwoProfile = nullptr;
    record->sideOneCustom = record->sideTwoCustom = 0;
}

[[gnu::noinline]] bool ReadWallAttachments(Objex* host, Layer* layer)
{
    const bool wall = host->type == kWallObj;
    // The fit of the wall's completion measures them, from where it places them.
    const bool measure = !wall || !WallCompletionFollows::Covers(host);
    const bool currentForm = StreamVersionFrom(sInputVersion, 10800);
    const int16_t expected = wall ? kWallAttachmentTag : kDeckAttachmentTag;
    int32_t count = 0;
    if (!ReadCheckedCount(&count, 2, true))
        return false;
    const AttachmentAnchors anchors(host);
    const KeptAttachmentReader readKept = ReaderOfKeptAttachments();
    // Each child read is appended after the one before; nothing else links
    // children to the host meanwhile.
    Objex* last = host->firstChild ? LastObjectInList(host->firstChild) : nullptr;
    bool ok = true;
    for (int32_t i = 0; i < count && ok; ++i) {
        int16_t tag = 0;
        ReadShort(&tag);
        if (byte_stream_detail::gReadFailed) {
            ok = false;
            break;
        }
        if (tag != expected)
            continue;
        Objex* attachment = NewAttachmentObject(layer);
        if (!attachment) {
            MarkStreamReadFailed();
            ok = false;
            break;
        }
        ok = ReadChildInfoAndPoints(attachment);
        // Only the attachment kinds keep a record; any other entry's is read and dropped.
        // A kept record is fresh: its run-time references are zero.
        AttachmentRecord* record = CarriesAttachmentRecord(attachment->type) ? NewZeroedAttachmentRecord() : nullptr;
        attachment->typeData = record;
        if (ok) {
            if (!currentForm)
                ok = ReadObjectAttachment75(record, attachment);
            else if (record && layer)
                ok = readKept(record, attachment, layer);
            else
                ok = ReadObjectAttachment(record, attachment, layer);
        }
        if (record && !wall)
            DropDeckRecordObjects(record);
        if (!ok) {
            if (record)
                record->startPoint = record->endPoint = nullptr;
            DeleteObj(attachment);
            break;
        }
        if (record)
            anchors.Turn(record);
        LinkChildAfter(attachment, last, host);
        last = attachment;
        if (measure)
            UpdateObjectBounds(attachment);
        else
            LeaveBoundsToCompletion(attachment);
    }
    return ok;
}

// ---- attachments of roofs ----

void WriteRoofAttachments(Objex* roof)
{
    int32_t count = 0;
    for (const Objex* child = roof->firstChild; child; child = child->next)
        count += (child->type == kSkylightObj || child->type == kDormerObj) ? 1 : 0;
    WriteLong(count);
    for (Objex* child = roof->firstChild; child; child = child->next) {
        if (child->type != kSkylightObj && child->type != kDormerObj)
            continue;
        WriteShort(kRoofAttachmentTag);
        WriteObjectInfo(child);
        WriteObjectPoints(child);
        WriteRoofAttachment(RoofAttachmentRecordOf(child));
    }
}

// The `count` skylights and dormers of a roof, after their count.
[[gnu::noinline]] bool ReadRoofAttachmentList(Objex* roof, Layer* layer, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        int16_t tag = 0;
        ReadShort(&tag);
        if (StreamReadFailed())
            return false;
        if (tag != kRoofAttachmentTag)
            continue;
        Objex* attachment = NewAttachmentObject(layer);
        if (!attachment) {
            MarkStreamReadFailed();
            return false;
        }
        bool ok = ReadChildInfoAndPoints(attachment);
        UpdateObjectBounds(attachment);
        attachment->parent = roof;
        attachment->layer = roof->layer;
        const bool keeps = attachment->type == kSkylightObj || attachment->type == kDormerObj;
        RoofAttachmentRecord* record = keeps ? new (std::nothrow) RoofAttachmentRecord() : nullptr;
        attachment->typeData = record;
        ok = ok && ReadRoofAttachment(record, attachment, layer);
        if (!ok) {
            attachment->parent = nullptr;
            DeleteObj(attachment);
            return false;
        }
        AppendChild(attachment, roof);
        const int16_t kind = record ? record->attachType : attachment->type;
        if (kind == kSkylightObj && record && record->style == kCustomSkylightStyle) {
            const Float3DRect& b = attachment->bounds3D;
            gConstructionHooks.CreateCustomSkylightSymbols(attachment, (b.floatLeft + b.floatRight) / 2.0f,
                                                   (b.floatBack + b.floatFront) / 2.0f, record->extraFloat);
        } else if (kind == kSkylightObj) {
            gConstructionHooks.CreateSkylightFillerPlane(attachment, 1);
            gConstructionHooks.CreateSkylightFillerPlane(attachment, 0);
        }
    }
    return true;
}

// Most roofs have no skylight or dormer: their count is read without the
// list's frame.
[[gnu::noinline]] bool ReadRoofAttachments(Objex* roof, Layer* layer)
{
    int32_t count = 0;
    if (!ReadCheckedCount(&count, 2, true))
        return false;
    return count == 0 || ReadRoofAttachmentList(roof, layer, count);
}

// ---- texts ----

void WriteTextData(const Objex* object)
{
    WriteCountedText(static_cast<const char*>(object->typeData));
    const auto* font = reinterpret_cast<const LOGFONT*>(object->optionValue);
    ApplePortWriteLOGFONT(font ? font : &gTextFontInfo);
}

bool ReadFont(LOGFONT* font)
{
    ApplePortReadLOGFONT(font);
    font->lfFaceName[sizeof font->lfFaceName - 1] = '\0';
    return !StreamReadFailed();
}

// Reads the counted text; null for an empty one. False when the stream fails.
bool ReadTextField(char** text)
{
    *text = nullptr;
    int32_t length = 0;
    if (!ReadCheckedCount(&length, 1, true))
        return false;
    if (length == 0)
        return true;
    *text = ReadTextBytes(length, 5);
    return !StreamReadFailed();
}

void GiveText(Objex* object, char* text, const LOGFONT& font, const char* emptyText)
{
    if (!text || text[0] == '\0') {
        delete[] text;
        text = CopyText(emptyText, 5);
        object->optionValue = reinterpret_cast<intptr_t>(new (std::nothrow) LOGFONT(gTextFontInfo));
    } else {
        object->optionValue = reinterpret_cast<intptr_t>(new (std::nothrow) LOGFONT(font));
    }
    object->typeData = text;
}

// ---- old dimensions ----

// Groups a dimension read with its label, as the grouping command does, when
// the dimension stands on its layer.
void GroupWithLabel(Objex* dimension, Objex* label, Layer* layer)
{
    const bool onLayer = !dimension->parent && (dimension->prev || layer->firstObject == dimension);
    if (!onLayer || !gCurDocument)
        return;
    SelectAllLayers(gCurDocument->itsLayers, 2, 0);
    SelectObj(dimension, 1, 0);
    SelectObj(label, 1, 0);
    GroupSelectedObjects();
}

[[gnu::noinline]] bool ReadOldDimension(Objex* dimension, Layer* layer)
{
    int16_t tag = 0;
    ReadShort(&tag);
    bool ok = !StreamReadFailed();
    Objex* label = nullptr;
    if (ok && tag == kOldDimensionLabelTag) {
        label = NewAttachmentObject(layer);
        if (!label) {
            MarkStreamReadFailed();
            return false;
        }
        ok = ReadChildInfoAndPoints(label);
        auto* record = new (std::nothrow) DimensionLabelRecord();
        DimensionLabelRecord scratch{};
        DimensionLabelRecord* r = record ? record : &scratch;
        if (ok) {
            ReadShort(&r->fontNumber);
            ReadShort(&r->fontSize);
            ReadByte(&r->fontStyle);
            ok = ReadFont(&r->font);
        }
        // The dimension drops its old record, so nothing would clear a
        // reference back to it when it goes: the label keeps none.
        r->owner = nullptr;
        if (label->type != kDimensionLabelObj) {
            delete record;  // only a label object keeps a label record
            record = nullptr;
        }
        label->typeData = record;
        if (!ok || !layer) {
            DeleteObj(label);
            label = nullptr;
        } else {
            AppendObjectToLayer(label, layer);
            UpdateObjectBounds(label);
        }
    }
    if (ok) {
        int32_t flags = 0;
        float offsetH = 0.0f, offsetV = 0.0f;
        ReadLong(&flags);
        ReadFloat(&offsetH);
        ReadFloat(&offsetV);
        ok = !StreamReadFailed();
    }
    if (ok && label)
        GroupWithLabel(dimension, label, layer);
    return ok;
}

// ---- meshes ----

bool ReadFloats(float** array, int32_t count, int perVertex)
{
    const std::size_t n = static_cast<std::size_t>(count) * static_cast<std::size_t>(perVertex);
    *array = new (std::nothrow) float[n]();
    if (!*array) {
        MarkStreamReadFailed();
        return false;
    }
    for (std::size_t i = 0; i < n; ++i)
        ReadFloat(&(*array)[i]);
    return !StreamReadFailed();
}

bool ReadFacetList(FacetList* list)
{
    int32_t count = 0;
    if (!ReadCheckedCount(&count, kFacetVertexBytes, true))
        return false;
    if (count > 0) {
        list->vertexCount = count;
        if (!ReadFloats(&list->vertices, count, 3) || !ReadFloats(&list->texCoords, count, 2) ||
            !ReadFloats(&list->normals, count, 3))
            return false;
    }
    list->textureID = ReadTextureID();
    ReadShort(&list->shortValues[0]);
    ReadShort(&list->shortValues[1]);
    ReadColor(&list->color);
    ReadFloat(&list->floatValue);
    for (int32_t& value : list->longValues)
        ReadLong(&value);
    return !StreamReadFailed();
}

void WriteFacetList(const FacetList* list)
{
    const bool arrays = list->vertexCount > 0 && list->vertices && list->texCoords && list->normals;
    const int32_t count = arrays ? list->vertexCount : 0;
    WriteLong(count);
    const std::size_t n = static_cast<std::size_t>(count);
    for (std::size_t i = 0; i < n * 3; ++i)
        WriteFloat(list->vertices[i]);
    for (std::size_t i = 0; i < n * 2; ++i)
        WriteFloat(list->texCoords[i]);
    for (std::size_t i = 0; i < n * 3; ++i)
        WriteFloat(list->normals[i]);
    WriteTextureID(list->textureID);
    WriteShort(list->shortValues[0]);
    WriteShort(list->shortValues[1]);
    WriteColor(list->color);
    WriteFloat(list->floatValue);
    for (int32_t value : list->longValues)
        WriteLong(value);
}

void WriteMesh(const Objex* group)
{
    const auto* data = static_cast<const MeshData*>(group->typeData);
    WriteLong(kMeshMarker);
    WriteCountedText(data ? data->name : nullptr);
    WriteFloat(data ? data->floatValue : 0.0f);
    WriteByte(data ? data->flags[0] : 0);
    WriteByte(data ? data->flags[1] : 0);
    if (data) {
        for (const FacetList* list = data->firstFacetList; list; list = list->next) {
            WriteShort(kFacetListTag);
            WriteFacetList(list);
        }
    }
    WriteShort(kFacetEndTag);
}

[[gnu::noinline]] bool ReadMesh(Objex* group)
{
    int32_t marker = 0;
    ReadLong(&marker);
    auto* data = new (std::nothrow) MeshData();
    if (!data) {
        MarkStreamReadFailed();
        return false;
    }
    // Owned by the group from here on, so that a failed read frees it with the group.
    group->typeData = data;
    int32_t length = 0;
    if (!ReadCheckedCount(&length, 1, true))
        return false;
    data->name = ReadTextBytes(length, 10);
    ReadFloat(&data->floatValue);
    ReadByte(&data->flags[0]);
    ReadByte(&data->flags[1]);
    FacetList* last = nullptr;
    int16_t tag = 0;
    ReadShort(&tag);
    while (!StreamReadFailed() && tag != kFacetEndTag) {
        auto* list = new (std::nothrow) FacetList();
        if (!list) {
            MarkStreamReadFailed();
            return false;
        }
        list->prev = last;
        if (last)
            last->next = list;
        else
            data->firstFacetList = list;
        last = list;
        if (!ReadFacetList(list))
            return false;
        ReadShort(&tag);
    }
    return !StreamReadFailed();
}

// ---- image paths ----

// A path below the plant folder must stay below it.
bool LeavesFolder(const std::string& relative)
{
    std::size_t start = 0;
    while (start <= relative.size()) {
        const std::size_t end = relative.find('/', start);
        const std::string part = relative.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..")
            return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

[[gnu::noinline]] bool ReadCustomPlantPath(Objex* plant)
{
    std::string stored;
    if (!ReadCountedText(&stored))
        return false;
    // The path is kept as a C string: what follows a zero byte never reaches it.
    if (const std::size_t zero = stored.find('\0'); zero != std::string::npos)
        stored.resize(zero);
    const OptionalPath folder = LocalDomainCustomPlantPath();
    if (!stored.empty() && folder) {
        // A path already below this machine's folder (as saved here) keeps
        // its part below it, even one that names the folder again.
        const std::string below = *folder + '/';
        std::string relative = stored.compare(0, below.size(), below) == 0 ? stored.substr(below.size())
                                                                          : ConvertAbsolutePlantPathToRelative(stored);
        // A path kept whole gets '/' too: the joined path, once saved, is cut
        // below the folder with its backslashes turned, and this read must
        // already give what that one gives.
        std::replace(relative.begin(), relative.end(), '\\', '/');
        // Joined with one '/', as the saved path is cut below the folder: a
        // path naming only the folder itself names no plant picture.
        relative.erase(0, relative.find_first_not_of('/'));
        if (!relative.empty() && !LeavesFolder(relative))
            plant->typeData = CopyText(*folder + '/' + relative, 5);
    }
    GivePhotoTextureIDs(plant);
    return true;
}

[[gnu::noinline]] bool ReadPhotoPath(Objex* photo)
{
    int32_t length = 0;
    if (!ReadCheckedCount(&length, 1, true))
        return false;
    if (length <= 0)
        return true;
    char* path = ReadTextBytes(length, 5);
    if (StreamReadFailed()) {
        delete[] path;
        return false;
    }
    photo->sourceObject = path;
    GivePhotoTextureIDs(photo);
    return true;
}

// A custom plant's path, in the layouts that hold one. Files before it
// hold none: the plant takes its picture's texture numbers as a read of an
// empty path gives them, so that it saves and opens again as the same plant.
[[gnu::noinline]] bool ReadCustomPlantData(Objex* plant)
{
    if (StreamVersionFrom(sInputVersion, 10750))
        return ReadCustomPlantPath(plant);
    GivePhotoTextureIDs(plant);
    return true;
}

// A dimension of the old form: its label, if any, and the values after it;
// it leaves the dimension of the current form.
[[gnu::noinline]] bool ReadOldDimensionData(Objex* dimension, Layer* layer)
{
    const bool ok = ReadOldDimension(dimension, layer);
    dimension->typeData = nullptr;
    dimension->subtype = dimension->type;
    return ok;
}

}  // namespace

// ---- type data ----

void WriteObjectData(Objex* object)
{
    if (!object)
        return;
    const int32_t v = sWriteVersion;
    switch (object->type) {
    case kWallObj:
    case kDeckObj:
        WriteWallAttachments(object);
        return;
    case kRoofObj:
    case kRoofPanelObj:
        if (v >= 10900)
            WriteRoofAttachments(object);
        return;
    case kDynamicTextObj:
    case kStandardTextObj:
        WriteTextData(object);
        return;
    case kGroupObj:
        if (object->subtype == kMeshSubtype)
            WriteMesh(object);
        return;
    case kPlantObj:
        if (object->subtype == kCustomPlantSubtype && v >= 10750)
            WriteCountedText(static_cast<const char*>(object->typeData));
        return;
    case kPhotoObj:
        WriteCountedText(static_cast<const char*>(object->sourceObject));
        return;
    default:
        return;
    }
}

// Every object read passes through here: what each kind reads stays out of
// line, so that the dispatch sets up no frame and hands the object straight on.
bool ReadObjectData(Objex* object, Layer* layer)
{
    if (!object)
        return true;
    const int32_t v = sInputVersion;
    switch (object->type) {
    case kWallObj:
        return ReadWallAttachments(object, layer);
    case kDeckObj:
        if (v == 10000 || v == 10300 || v == 10350)
            return true;
        return ReadWallAttachments(object, layer);
    case kRoofObj:
    case kRoofPanelObj:
        if (!StreamVersionFrom(v, 10900))
            return true;
        return ReadRoofAttachments(object, layer);
    case kDynamicTextObj:
    case kStandardTextObj:
        return ReadEnhancedTextData(object);
    case kOldTextObj:
        return ReadTextData(object);
    case kGroupObj:
        if (object->subtype == kMeshSubtype)
            return ReadMesh(object);
        return true;
    case kPlantObj:
        if (object->subtype == kCustomPlantSubtype)
            return ReadCustomPlantData(object);
        return true;
    case kPhotoObj:
        return ReadPhotoPath(object);
    default:
        break;
    }
    if (IsDimension(object->type)) {
        if (object->subtype != object->type)
            return ReadOldDimensionData(object, layer);
        object->typeData = nullptr;
        return true;
    }
    return true;
}

bool ReadEnhancedTextData(Objex* object)
{
    char* text = nullptr;
    LOGFONT font;
    if (!ReadTextField(&text) || !ReadFont(&font)) {
        delete[] text;
        return false;
    }
    const Float3DRect& b = object->bounds3D;
    object->param2 = std::fabs(b.floatRight - b.floatLeft);
    object->param3 = std::fabs(b.floatFront - b.floatBack);
    // Translated only for a text that needs it: most texts say something.
    const bool blank = !text || text[0] == '\0';
    const QByteArray empty = blank ? QCoreApplication::translate("TextObject", "(empty)").toUtf8() : QByteArray();
    GiveText(object, text, font, empty.constData());
    return true;
}

bool ReadTextData(Objex* object)
{
    object->type = kStandardTextObj;
    object->param1 = 0.0f;
    char* text = nullptr;
    if (!ReadTextField(&text))
        return false;
    int32_t skipped = 0;
    int16_t alignment = 0;
    LOGFONT font;
    bool ok = ReadCheckedCount(&skipped, 1, true);
    if (ok && skipped > 0) {
        std::vector<uint8_t> bytes(static_cast<std::size_t>(skipped));
        ok = ReadSome(bytes.data(), bytes.size());
    }
    if (ok) {
        ReadShort(&alignment);
        ok = ReadFont(&font);
    }
    if (!ok) {
        delete[] text;
        return false;
    }
    object->optionFlags = alignment == -1 ? 2 : alignment == 1 ? 1 : 0;
    GiveText(object, text, font, "(empty)");
    return true;
}

// ---- trim data ----

namespace {
void WriteTrimSideKind(int32_t kind, Objex* profile)
{
    if (kind == kCustomTrimProfile && profile) {
        WriteLong(kCustomTrimProfile);
        WriteShort(kProfileStartTag);
        WriteObjectGroup(profile, false);
        WriteShort(kProfileEndTag);
        return;
    }
    WriteLong(kind == kCustomTrimProfile ? 0 : kind);
}

// Reads a kind and, for a custom one, its profile objects up to the closing
// tag (the last one read is kept).
bool ReadTrimSideKind(int32_t* kind, Objex** profile)
{
    ReadLong(kind);
    if (StreamReadFailed())
        return false;
    if (*kind != kCustomTrimProfile)
        return true;
    return ReadProfileObjects(profile, gCurDocument ? gCurDocument->itsCurLayer : nullptr);
}
}  // namespace

namespace {
// The kind as WriteTrimSideKind stores it when it has no profile to write.
int32_t StoredTrimKind(int32_t kind) { return kind == kCustomTrimProfile ? 0 : kind; }
}  // namespace

std::size_t TrimRunSize(const TrimRecord* trim)
{
    if (!trim || sWriteVersion < 10900)
        return 0;
    if ((trim->baseKind == kCustomTrimProfile && trim->baseProfile)
        || (trim->topKind == kCustomTrimProfile && trim->topProfile))
        return 0;
    for (const int32_t id : trim->slotTextureID) {
        if (!IsPlainTextureID(id))
            return 0;
    }
    return kTrimRun;
}

// Flattened, so that the run's cursor stays in a register: each byte stored
// through it could otherwise be the cursor itself, and is read back.
[[gnu::flatten]] void PutTrimRun(uint8_t* at, const TrimRecord* trim)
{
    BigEndianPutRun run(at);
    const int16_t tags[2] = {kTrimStartTag, kTrimEndTag};
    const int32_t kinds[2] = {StoredTrimKind(trim->baseKind), StoredTrimKind(trim->topKind)};
    int32_t plain[5];
    for (int i = 0; i < 5; ++i)
        plain[i] = PlainTextureID(trim->slotTextureID[i]);
    const int32_t* ids = plain;
    TrimRunFields(run, trim, tags, kinds, ids);
}

void WriteTrimData(const TrimRecord* trim)
{
    if (const std::size_t size = TrimRunSize(trim)) {
        if (uint8_t* at = PutFixedRun(size)) {
            PutTrimRun(at, trim);
            return;
        }
    }
    const TrimRecord zero{};
    const TrimRecord* t = trim ? trim : &zero;
    WriteShort(kTrimStartTag);
    WriteTrimSideKind(t->baseKind, t->baseProfile);
    WriteTrimSideKind(t->topKind, t->topProfile);
    if (sWriteVersion >= 10900) {
        for (int i = 0; i < 5; ++i) {
            WriteTextureID(t->slotTextureID[i]);
            WriteShortPoint(t->slotScale[i]);
            WriteColor(t->slotColor[i]);
        }
    }
    WriteShort(kTrimEndTag);
}

bool ReadTrimData(TrimRecord* trim)
{
    TrimRecord scratch{};
    TrimRecord* t = trim ? trim : &scratch;
    int16_t tag = 0;
    ReadShort(&tag);  // 208
    bool ok = ReadTrimSideKind(&t->baseKind, &t->baseProfile) && ReadTrimSideKind(&t->topKind, &t->topProfile);
    if (ok && StreamVersionFrom(sInputVersion, 10900)) {
        // Every wall point reads two of these: the scale and colour after each
        // texture are one fixed run.
        constexpr std::size_t kScaleAndColorRun = 2 * 2 + 3 * 2;
        for (int i = 0; i < 5; ++i) {
            t->slotTextureID[i] = ReadTextureID();
            if (const uint8_t* at = TakeFixedRun(kScaleAndColorRun)) {
                BigEndianRun run(at);
                run.Short(&t->slotScale[i].x);
                run.Short(&t->slotScale[i].y);
                run.UShort(&t->slotColor[i].red);
                run.UShort(&t->slotColor[i].green);
                run.UShort(&t->slotColor[i].blue);
            } else {
                ReadShortPoint(&t->slotScale[i]);
                ReadColor(&t->slotColor[i]);
            }
        }
    }
    ReadShort(&tag);  // 209
    ok = ok && !StreamReadFailed();
    if (!trim) {
        DeleteObj(scratch.baseProfile);
        DeleteObj(scratch.topProfile);
    }
    return ok;
}

// ---- conversions of old documents ----

void UpdateDeckSteps(Objex* deck, Poinz* from, Poinz* to)
{
    DocState* settings = CurrentDocState();
    if (!deck || !from || !to || !(from->segmentFlags & (1 << 2)))
        return;
    if (!gConstructionHooks.AddDeckSteps(deck, from, to))
        return;
    Objex* steps = LastObjectInList(deck->firstChild);
    auto* record = steps && steps->type == kDeckStepsObj ? static_cast<AttachmentRecord*>(steps->typeData) : nullptr;
    if (!record || !settings)
        return;
    record->width = ConvertWorldToScreen(from->pitchA, settings, false);
    record->height = ConvertWorldToScreen(from->pitchB, settings, false);
    record->verticalDividers = static_cast<int16_t>((from->segmentFlags >> 3) & 1);
    record->horizontalDividers = static_cast<int16_t>((from->segmentFlags >> 4) & 1);
}

void ConvertOldTextBlockLayers()
{
    static const char* const kPairs[][2] = {{"First Floor", "X_TOP_FIRST_FLOOR"},
                                            {"Second Floor", "X_TOP_SECOND_FLOOR"},
                                            {"Third Floor", "X_TOP_THIRD_FLOOR"}};
    for (const auto& pair : kPairs) {
        Layer* floor = GetLayerFromName(pair[0]);
        Layer* view = GetLayerFromName(pair[1]);
        if (!floor || !view)
            continue;
        for (Objex* object = view->firstObject; object;) {
            Objex* next = object->next;
            Move2DObject(object, floor);
            object = next;
        }
    }
}

std::string ConvertAbsolutePlantPathToRelative(const std::string& path)
{
    static const std::string kFolder = "customplants";
    std::string lower = path;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t found = lower.rfind(kFolder);
    if (found == std::string::npos)
        return path;
    const std::size_t rest = found + kFolder.size() + 1;
    if (rest > path.size())
        return path;
    std::string relative = path.substr(rest);
    if (relative.empty())
        return path;
    for (char& c : relative) {
        if (c == '\\')
            c = '/';
    }
    return relative;
}
