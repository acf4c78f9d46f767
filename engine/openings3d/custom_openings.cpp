#include "engine/openings3d/custom_openings.h"

#include "engine/construct3d/skylights.h"
#include "engine/fileformats/template_file.h"
#include "engine/model/bounds.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/duplicating.h"
#include "engine/model/globals.h"
#include "engine/model/groups_floors.h"
#include "engine/model/ini_files.h"
#include "engine/model/object_edits.h"
#include "engine/model/objects.h"
#include "engine/model/outline_lengths.h"
#include "engine/model/texture_coords.h"
#include "engine/model/parallel.h"
#include "engine/model/shell_services.h"
#include "engine/model/support_folders.h"
#include "engine/model/transforms.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "engine/openings3d/opening_pieces.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

constexpr std::size_t kNameLimit = 250;
constexpr int32_t kGlassPaneKind = 4;  // a pane's fourth parameter: plain glass
constexpr RGBColor kWhite{65535, 65535, 65535};

constexpr char kDoorFileTitle[] = "Unable to locate the custom door definition file.";
constexpr char kWindowFileTitle[] = "Unable to locate the custom window definition file.";
constexpr char kSelectDoor[] = "Please select a custom door from the preview list before using this option.";
constexpr char kSelectWindow[] = "Please select a custom window from the preview list before using this option.";
constexpr char kCheckFile[] = "Please make sure the file exists and you have adequate permissions to access it.";

// A file name that stays inside the folder it is joined to.
bool StaysInside(const std::string& name)
{
    const std::filesystem::path path(name);
    if (name.empty() || path.is_absolute() || path.has_root_name() || path.has_root_directory())
        return false;
    for (const auto& part : path)
        if (part == "..")
            return false;
    return true;
}

void AppendToList(Objex*& first, Objex* piece)
{
    piece->next = nullptr;
    Objex* last = LastObjectInList(first);
    piece->prev = last;
    if (last)
        last->next = piece;
    else
        first = piece;
}

void EmptyLists(Objex** lists, int count)
{
    for (int i = 0; i < count; ++i) {
        DeleteObjectList(lists[i]);
        lists[i] = nullptr;
    }
}

// Door list index of a definition piece: frames, other pieces, panes.
int DoorListOf(int16_t type)
{
    if (type == kSkylightFramePieceObj)
        return 0;
    if (type == kOpeningPiece128Obj || type == kCustomAttachmentPieceObj)
        return 2;
    return 1;
}

// Skylight list index, or -1 for a piece a skylight does not use.
int SkylightListOf(int16_t type)
{
    switch (type) {
    case kSkylightFramePieceObj: return 0;
    case kOpeningPiece19Obj: return 1;
    case kOpeningPiece128Obj: return 2;
    case kCustomAttachmentPieceObj: return 3;
    case kSkylightPiece165Obj: return 4;
    default: return -1;
    }
}

// The opening's name from the info file beside the definition; none when the
// file lacks it or says "Done".
void NameFromInfoFile(Objex* opening, const char* path)
{
    SetObjectName(opening, nullptr);
    const std::size_t length = std::strlen(path);
    if (length < 3)
        return;
    const std::string info = std::string(path, length - 3) + "qti";
    std::array<char, kNameLimit> name{};
    GetPrivateProfileString("Description", "AttachmentName", "Done", name.data(), name.size(), info.c_str());
    if (std::strcmp(name.data(), "Done") != 0 && name[0] != '\0')
        SetObjectName(opening, name.data());
}

// Reads the selected definition onto a scratch layer and hands each copied
// piece (owned by the owner, on its layer) to the sorter; false when no path
// resulted.
template <typename Sort>
bool CopyDefinitionPieces(Objex* owner, bool flatten, Sort sort)
{
    Layer* scratch = CreateLayer("AttachDefLayer", 0, 0, nullptr);
    if (!scratch)
        return false;
    bool found = false;
    {
        ScopedGlobal<Layer*> temp(gAttachmentTempLayer, scratch);
        std::array<char, kDefinitionPathLimit> path{};
        if (GetCurrentDefinitionFilePath(path.data(), path.size())) {
            found = true;
            {
                ScopedGlobal<uint8_t> reading(gReadingAttachmentDefinition, uint8_t{1});
                TemplateFileRead(path.data());
            }
            NameFromInfoFile(owner, path.data());
            for (Objex* piece = scratch->firstObject; piece; piece = piece->next) {
                Objex* copy = DuplicateObject(piece, nullptr, nullptr, FloatPoint{}, false, kDuplicateCommand);
                if (!copy)
                    continue;
                copy->prev = copy->next = nullptr;
                copy->parent = owner;
                copy->layer = owner->layer;
                if (flatten)
                    FlattenObjectToXZPlane(copy, true);
                sort(copy);
            }
        }
    }
    DisposeLayer(scratch);
    return found;
}

void MissingFileAlert(bool door)
{
    ShowAlert(door ? kDoorFileTitle : kWindowFileTitle, kCheckFile, true);
}

Float3DRect EmptyBox()
{
    return Float3DRect{32000.0f, 32000.0f, 32000.0f, -32000.0f, -32000.0f, -32000.0f};
}

Float3DRect ListBounds(Objex* first)
{
    Float3DRect box = EmptyBox();
    for (Objex* piece = first; piece; piece = piece->next)
        GetObject3DBounds(piece, false, &box, false);
    return box;
}

// How one built piece reaches its place: scaled from the definition's size,
// turned to the wall about the origin, moved to the opening's middle and
// lowered to its bottom, then swung about the hinge.
struct Placement {
    float sx = 1.0f;
    float sy = 1.0f;
    float angle = 0.0f;
    Vector3 centre;
    float lift = 0.0f;
    bool swings = false;
    Vector3 hinge;
    float swing = 0.0f;
};

void TurnInPlan(Vector3& v, float cx, float cz, float angle)
{
    Rotate(&v.x, &v.z, cx, cz, angle);
}

void TurnTangent(Vector3& t, float angle)
{
    Rotate(&t.x, &t.z, 0.0f, 0.0f, angle);
}

void Place(Objex* piece, const Placement& place, float depthOffset, bool swing)
{
    for (Poinz* p = piece->firstPoint; p; p = p->next) {
        Vector3* tangents[] = {&p->inTangent, &p->outTangent};
        p->position.x *= place.sx;
        p->position.y *= place.sy;
        p->position.z += depthOffset;
        for (Vector3* t : tangents) {
            t->x *= place.sx;
            t->y *= place.sy;
        }
        TurnInPlan(p->position, 0.0f, 0.0f, place.angle);
        p->position.x += place.centre.x;
        p->position.z += place.centre.z;
        p->position.y += place.centre.y - place.lift;
        for (Vector3* t : tangents)
            TurnTangent(*t, place.angle);
        if (swing && place.swings) {
            TurnInPlan(p->position, place.hinge.x, place.hinge.z, place.swing);
            for (Vector3* t : tangents)
                TurnTangent(*t, place.swing);
        }
    }
}

void ExchangeYZ(Objex* piece)
{
    for (Poinz* p = piece->firstPoint; p; p = p->next)
        for (Vector3* v : {&p->inTangent, &p->position, &p->outTangent, &p->extraVector})
            std::swap(v->y, v->z);
}

Objex* CopyPiece(Objex* source, Objex* opening)
{
    Objex* copy = DuplicateObject(source, nullptr, nullptr, FloatPoint{}, false, kDuplicateCommand);
    if (!copy)
        return nullptr;
    copy->prev = copy->next = nullptr;
    copy->parent = opening;
    copy->layer = opening->layer;
    copy->textureScale1 = opening->textureScale1;
    copy->textureScale2 = opening->textureScale1;
    return copy;
}

void Finish(AttachmentRecord* record, Objex* piece, bool textured)
{
    RecomputeObjectBounds(piece);
    if (textured) {
        SetTextureFaceUV(piece);
        SetObjectPointLengths(piece);
    }
    AppendPiece(record, piece);
}

// Profiles become closed bands of their pen width standing upright.
void BuildProfiles(Objex* opening, AttachmentRecord* record, const Placement& place)
{
    for (Objex* source = record->partLists[1]; source; source = source->next) {
        Objex* copy = CopyPiece(source, opening);
        if (!copy)
            continue;
        ExchangeYZ(copy);
        ConvertObjectCurvesToPolygons(copy);
        copy->optionFlags = 0;
        Objex* band = MakeParallel(copy, copy->penWidth, false);
        if (!band || band == copy) {
            // An outline that gives no band (too few points) is built as it is.
            band = copy;
        }
        band->prev = band->next = nullptr;
        band->parent = opening;
        band->layer = opening->layer;
        ExchangeYZ(band);
        ApplyStandardFinish(band, opening);
        Place(band, place, 0.0f, true);
        Finish(record, band, true);
    }
}

// Panes keep their drawing order as a fifth parameter between 0.9 and 1.0.
void BuildPanes(Objex* opening, AttachmentRecord* record, const Placement& place)
{
    float lowest = 0.0f, highest = 0.0f;
    bool first = true;
    for (Objex* pane = record->partLists[2]; pane; pane = pane->next) {
        lowest = first ? pane->param5 : std::min(lowest, pane->param5);
        highest = first ? pane->param5 : std::max(highest, pane->param5);
        first = false;
    }
    for (Objex* source = record->partLists[2]; source; source = source->next) {
        Objex* copy = CopyPiece(source, opening);
        if (!copy)
            continue;
        // All panes at one order value would divide by zero: they all go on top.
        copy->param5 = highest > lowest ? (source->param5 - highest) / (highest - lowest) * 0.1f + 1.0f : 1.0f;
        Place(copy, place, 0.0f, false);
        if (static_cast<int32_t>(copy->param4) != kGlassPaneKind) {
            ApplyStandardFinish(copy, opening);
        } else {
            ApplyPointMaterial(copy, 0, kWhite, opening->textureScale1);
            copy->type = kCustomAttachmentPieceObj;
        }
        if (place.swings)
            for (Poinz* p = copy->firstPoint; p; p = p->next) {
                TurnInPlan(p->position, place.hinge.x, place.hinge.z, place.swing);
                TurnTangent(p->inTangent, place.swing);
                TurnTangent(p->outTangent, place.swing);
            }
        Finish(record, copy, true);
    }
}

// Each frame piece twice, one on each face of the wall.
void BuildFrames(Objex* opening, AttachmentRecord* record, const Placement& place, float faceOffset)
{
    for (Objex* source = record->partLists[0]; source; source = source->next) {
        for (const float side : {-1.0f, 1.0f}) {
            Objex* copy = CopyPiece(source, opening);
            if (!copy)
                break;
            ConvertObjectCurvesToPolygons(copy);
            copy->type = kOpeningPiece900Obj;
            copy->closed = 1;
            copy->ringCount = 1;
            Place(copy, place, side * faceOffset, false);
            Finish(record, copy, false);
        }
    }
}

}  // namespace

int GetCurrentDefinitionFilePath(char* destination, std::size_t size)
{
    if (!destination || size == 0 || !gCurDocument || !CurrentDocState())
        return 0;
    const std::optional<int32_t> category = gShellServices.SelectedLibraryPage();
    if (!category || (*category != kCustomDoorCategory && *category != kCustomWindowCategory))
        return 0;
    const bool door = *category == kCustomDoorCategory;
    const std::optional<std::string> name = gShellServices.SelectedSymEntryObjectData();
    if (!name || name->empty()) {
        ShowAlert(door ? kDoorFileTitle : kWindowFileTitle, door ? kSelectDoor : kSelectWindow, true);
        return 0;
    }
    if (!StaysInside(*name))
        return 0;
    const OptionalPath folder = door ? LocalDomainCustomDoorPath() : LocalDomainCustomWindowPath();
    if (!folder)
        return 0;
    const std::string path = (std::filesystem::path(*folder) / *name).string();
    if (path.size() + 1 > kDefinitionPathLimit || path.size() + 1 > size)
        return 0;
    std::memcpy(destination, path.c_str(), path.size() + 1);
    return 1;
}

void ReadCustomWindowDoorFile(Objex* opening)
{
    if (!gCurDocument || !CurrentDocState() || !opening || !opening->typeData)
        return;
    auto* record = static_cast<AttachmentRecord*>(opening->typeData);
    EmptyLists(record->partLists, kAttachmentPartLists);
    const bool found = CopyDefinitionPieces(opening, false, [record](Objex* copy) {
        AppendToList(record->partLists[DoorListOf(copy->type)], copy);
    });
    if (!found) {
        const std::optional<int32_t> category = gShellServices.SelectedLibraryPage();
        if (category == kCustomDoorCategory || category == kCustomWindowCategory)
            MissingFileAlert(category == kCustomDoorCategory);
    }
}

void ReadCustomSkylightFile(Objex* skylight)
{
    if (!gCurDocument || !CurrentDocState() || !skylight || !skylight->typeData)
        return;
    auto* record = static_cast<RoofAttachmentRecord*>(skylight->typeData);
    EmptyLists(record->partLists, kRoofAttachmentPartLists);
    const bool found = CopyDefinitionPieces(skylight, true, [record](Objex* copy) {
        const int list = SkylightListOf(copy->type);
        if (list < 0)
            DeleteObj(copy);
        else
            AppendToList(record->partLists[list], copy);
    });
    if (!found)
        MissingFileAlert(false);
}

void GetCustomAttachmentWidthAndHeight(AttachmentRecord* record, float* width, float* height)
{
    if (!record || !gCurDocument || !CurrentDocState())
        return;
    const Float3DRect box = ListBounds(record->partLists[0]);
    const bool any = record->partLists[0] != nullptr;
    if (width)
        *width = any ? box.floatRight - box.floatLeft : 0.0f;
    if (height)
        *height = any ? box.floatBottom - box.floatTop : 0.0f;
}

void GetCustomSkylightWHAndBounds(RoofAttachmentRecord* record, float* width, float* depth, Float3DRect* bounds)
{
    Float3DRect box{};
    if (record && record->partLists[0])
        box = ListBounds(record->partLists[0]);
    if (width)
        *width = box.floatRight - box.floatLeft;
    if (depth)
        *depth = box.floatFront - box.floatBack;
    if (bounds)
        *bounds = box;
}

int UpdateCustomAttachment(Objex* opening)
{
    const std::optional<OpeningContext> context = GetOpeningContext(opening);
    if (!context)
        return 0;
    DocState* settings = CurrentDocState();
    AttachmentRecord* record = context->record;
    DeleteObjectList(record->frameList);
    record->frameList = nullptr;

    float width = 0.0f, height = 0.0f;
    GetCustomAttachmentWidthAndHeight(record, &width, &height);
    Placement place;
    // A definition without frame pieces has no size: that axis stays as drawn.
    place.sx = width > 0.0f ? record->width / width : 1.0f;
    place.sy = height > 0.0f ? record->height / height : 1.0f;
    const Vector3 p1 = context->p1->position;
    const Vector3 p2 = context->p2->position;
    place.centre = {(p1.x + p2.x) * 0.5f, p1.y, (p1.z + p2.z) * 0.5f};
    place.angle = context->direction;
    place.lift = OpeningLift(*context);
    place.swings = record->swingAngle != 0.0f;
    place.hinge = record->flipped ? p1 : p2;
    place.swing = record->swingAngle;
    const float faceOffset = WallThicknessInPlan(context->wall, settings) * 0.5f + 2.1f + 1.0f;

    ScopedGlobal<int16_t> steps(settings->splineSteps, static_cast<int16_t>(settings->doorTrimDetail));
    BuildProfiles(opening, record, place);
    BuildPanes(opening, record, place);
    BuildFrames(opening, record, place, faceOffset);
    return 1;
}
