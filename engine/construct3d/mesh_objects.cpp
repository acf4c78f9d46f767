/*
 * Loads mesh groups from exchange files, turns their facets into scene surfaces and keeps the
 * facet vertices in step with plan edits. A load goes through header, object section and data
 * blocks; top-level objects wait in a list and join the current layer once both sections have read
 * well, otherwise they are deleted. Rendering makes a plane object for a facet list and points it
 * back into that list, so the list must outlive it. The edit functions fetch the mesh with
 * FacetDataOf, ask the working plane for two axes and change the vertices in place.
 */
#include "engine/construct3d/mesh_objects.h"

#include "engine/construct3d/plane_records.h"
#include "engine/construct3d/scene_build.h"
#include "engine/construct3d/scene_list.h"
#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/exchange_layout.h"
#include "engine/fileformats/exchange_objects.h"
#include "engine/fileformats/exchange_read_common.h"
#include "engine/fileformats/exchange_read_result.h"
#include "engine/fileformats/object_ids.h"
#include "engine/model/bounds.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/lines.h"
#include "engine/model/object_edits.h"
#include "engine/model/objects.h"
#include "engine/model/plan_transforms.h"
#include "engine/model/projection.h"
#include "engine/model/render_hooks.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/transforms.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "engine/model/working_plane.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

namespace {

// ReadFgProFileWith accepts these two version numbers exactly; a value between them is refused
// like any other.
constexpr int32_t kFgpVersionOld = 8000;
constexpr int32_t kFgpVersionNew = 12000;
constexpr const char* kUnableToLoadObject = "Unable to load the object file.";
// The %s is filled in by ShowUnableToLoadObject with a string search, not by a printf call, so
// further format marks would show as they are.
constexpr const char* kMightBeDamaged =
    "The file '%s' might be damaged or created with a more recent version of 3D Forgewell Pro";

// Nudge directions: up, left, down, right in the working plane.
constexpr int kNudgeUp = 0;
constexpr int kNudgeLeft = 1;
constexpr int kNudgeDown = 2;

// The facet data of a mesh group, or null for anything else or without the
// current document's settings.
MeshData* FacetDataOf(Objex* group)
{
    // Type and subtype must both match before the cast below, because typeData is read as MeshData
    // on their word alone.
    if (!group || group->type != kGroupObj || group->subtype != kMeshGroup || !CurrentDocState())
        return nullptr;
    return static_cast<MeshData*>(group->typeData);
}

// Index of a working-plane axis in a vertex's (x, y, z).
int AxisIndex(float Vector3::*axis)
{
    // Compares member pointers, so anything that is neither x nor y counts as z and gives 2.
    if (axis == &Vector3::x)
        return 0;
    return axis == &Vector3::y ? 1 : 2;
}

// Both values lie in 0 to 2 and index straight into a vertex's three floats.
struct FacetAxes {
    int first;
    int second;
};

// Empty when there is no current working plane; the edit functions then leave the vertices where
// they are.
std::optional<FacetAxes> CurrentFacetAxes()
{
    const std::optional<PlaneAxes> axes = CurrentWorkingPlane();
    if (!axes)
        return std::nullopt;
    return FacetAxes{AxisIndex(axes->first), AxisIndex(axes->second)};
}

// Calls visit(vertex) for every vertex of every list that has its positions.
template <typename Visit>
void ForEachFacetVertex(MeshData* mesh, Visit visit)
{
    // Positions are a flat float array with three floats to a vertex, so vertex 4 starts at float
    // 12. Widening the index before the multiplication keeps a large vertex count from overflowing
    // 32 bits.
    for (FacetList* list = mesh->firstFacetList; list; list = list->next) {
        if (!list->vertices)
            continue;
        for (int32_t i = 0; i < list->vertexCount; ++i)
            visit(&list->vertices[3 * static_cast<std::size_t>(i)]);
    }
}

void ShowUnableToLoadObject(const char* path)
{
    const std::string format = kMightBeDamaged;
    const size_t at = format.find("%s");
    // The path replaces the two characters of the mark, and a null path leaves empty quotes.
    // Adding the path as plain text means a percent sign in a file name does no harm.
    const std::string detail =
        at == std::string::npos ? format : format.substr(0, at) + (path ? path : "") + format.substr(at + 2);
    // The sheet on the main window is closed before the alert is put up.
    gShellServices.CloseMainWindowSheet();
    ShowAlert(kUnableToLoadObject, detail);
}

// A member read into an open mesh group shows its own texture mapping, fully
// opaque, with no outline. A text's value is its font block, which it keeps.
void MarkMeshMember(Objex* object)
{
    object->explicitUV = 1;
    if (!IsTextType(object->type))
        object->optionValue = 0;
    object->penWidth = -1.0f;
}

}  // namespace

bool IsPathFgPro(const char* path)
{
    if (!path)
        return false;
    // The length test comes first so that the index of the dot cannot fall before the string.
    // "a.fgp" has 5 characters and its dot at index 1, so it passes; ".fgp" alone has 4 and does
    // not.
    const std::size_t length = std::strlen(path);
    if (length <= 4 || path[length - 4] != '.')
        return false;
    const char* extension = path + length - 3;
    // The casts matter: tolower is undefined for a negative char, which a non-ASCII path can hold.
    return std::tolower(static_cast<unsigned char>(extension[0])) == 'f'
           && std::tolower(static_cast<unsigned char>(extension[1])) == 'g'
           && std::tolower(static_cast<unsigned char>(extension[2])) == 'p';
}

// Loops over tags, with the group reader deciding where an object goes. On failure the objects
// read so far stay in the list, and the caller has to delete them.
bool DoReadFGPObjects(std::vector<Objex*>* placed)
{
    Layer* target = gCurDocument ? gCurDocument->itsCurLayer : nullptr;
    if (!target || !gCurDocument->itsDocState)
        return false;
    ExchangeGroupReader groups;
    for (;;) {
        // A missing tag ends the loop just as the end tag does; whether the section was good is
        // then decided by the damage mark alone.
        const std::optional<int16_t> tag = ReadExchangeTag();
        if (!tag || *tag == kExTagEnd)
            break;
        switch (*tag) {
        case kExTagObject: {
            Objex* object = ReadAPlugInObject(target, false);
            // An object the group reader cannot place is deleted and becomes null, yet ObjectRead
            // below is still told of it, so the reader hears of failed objects too.
            if (object && !groups.Place(object, target)) {
                groups.Delete(object);
                object = nullptr;
            }
            if (object) {
                // Members of an open group stay out of the list because they are reached through
                // their group. Listing them as well would append or delete them twice.
                if (!groups.InGroup())
                    placed->push_back(object);
                const Objex* group = groups.OpenGroupObject();
                // Marking goes before FinishReadObject, so that finishing sees the member with its
                // mesh settings.
                if (groups.InGroup() && group && group->subtype == kMeshGroup)
                    MarkMeshMember(object);
                FinishReadObject(object);
            }
            groups.ObjectRead(object);
            break;
        }
        case kExTagGroupBegin: groups.OpenGroup(); break;
        case kExTagGroupEnd: {
            // A close with no group open closes nothing.
            if (!groups.InGroup())
                break;
            Objex* group = groups.CloseGroup(false);
            // A group that ends up with no children is dropped. Its pointer has to leave the list
            // before the delete, or the caller would later append or delete freed memory.
            if (group && !group->firstChild) {
                placed->erase(std::remove(placed->begin(), placed->end(), group), placed->end());
                groups.Delete(group);
            }
            break;
        }
        case kExTagLayerName: ReadAPlugOutLayerName(); break;
        case kExTagReplace:
            // The tag carries four bytes. With fewer left the data is marked damaged, and the
            // check after the switch ends the loop.
            if (!ExchangeBytesLeft(4)) {
                MarkExchangeDamaged();
                break;
            }
            {
                // The value is not used; reading it moves the stream on to the next tag.
                uint32_t ignored = 0;
                ReadStdULong(&ignored);
            }
            break;
        default: break;
        }
        // A break inside the switch leaves just the switch, so damage found by any of the cases is
        // caught here before another tag is read.
        if (ExchangeReadDamaged())
            break;
    }
    return !ExchangeReadDamaged();
}

bool DoReadFGPBlackBox()
{
    // The blocks belong to the other product; nothing of them is kept.
    std::vector<std::vector<uint8_t>> blocks;
    // The blocks are still read through, since their result tells whether the rest of the file is
    // intact.
    return ReadPlugInBlocks(&blocks);
}

// The slot starts out with the host's own reader, and constinit makes sure it is filled before any
// code runs at start-up.
constinit Replaceable<int(const char*)> FgProFileRead(&HostFgProFileRead);

int HostFgProFileRead(const char* path) { return ReadFgProFileWith(path, &ShowUnableToLoadObject); }

// Runs the whole load and reports a refusal through the callback, so callers differ in their
// message alone. The callback must not be null.
int ReadFgProFileWith(const char* path, void (*refused)(const char* path))
{
    // Checked before the stream is opened, so these early returns have nothing to release.
    if (!gCurDocument || !gCurDocument->itsDocState || !gCurDocument->itsCurLayer)
        return 0;
    if (!ReadFileIntoStream(path))
        return 0;
    BeginExchangeRead();
    const std::optional<uint32_t> toolID = DoReadPlugOutHeader();
    // The version is looked at after the header call has run. A header without a tool ID is
    // refused in the same way.
    if (!toolID || (sInputVersion != kFgpVersionOld && sInputVersion != kFgpVersionNew)) {
        // The stream is released before the callback runs, so an alert or sheet never stays up
        // over an open stream.
        ReleaseInputStream();
        refused(path);
        return 0;
    }
    gReadingFgProFile = true;
    // The peer tool is global, so the former value is kept and put back after the read, whether it
    // worked or not.
    const int32_t previousPeer = ExchangePeerTool();
    SetExchangePeerTool(kToolOtherProductPro);

    // Everything is read before the document changes: a damaged file adds nothing.
    std::vector<Objex*> placed;
    // The order is that of the file: the blocks follow the objects in the same stream. If the
    // objects fail, the blocks are not tried.
    const bool read = DoReadFGPObjects(&placed) && DoReadFGPBlackBox();
    ReleaseInputStream();
    gReadingFgProFile = false;
    SetExchangePeerTool(previousPeer);
    // The flag, the stream and the peer tool are already back to rest here, so both outcomes below
    // start from the same state.
    if (!read) {
        for (Objex* object : placed)
            DeleteObj(object);
        refused(path);
        return 0;
    }
    // Appending in list order keeps the file's drawing order. The ID counters are updated after
    // the last append, so they take the new objects into account, and the redraw follows.
    Layer* layer = gCurDocument->itsCurLayer;
    for (Objex* object : placed)
        AppendObjectToLayer(object, layer);
    UpdateAllIDCounters();
    Refresh();
    RenderAllLayers();
    return 1;
}

constinit Replaceable<void(Objex*)> RenderFgProObject(&HostRenderFgProObject);

void HostRenderFgProObject(Objex* group)
{
    if (!gCurDocument || !SceneBuildAllowed())
        return;
    MeshData* mesh = FacetDataOf(group);
    if (!mesh)
        return;
    for (FacetList* list = mesh->firstFacetList; list; list = list->next) {
        // When memory runs out for one list, that list is skipped and the others still get their
        // surfaces.
        PlaneObject* object = CreatePlaneObject();
        if (!object)
            continue;
        // The plane object borrows the list: it keeps the pointer and makes no polygons of its own
        // here.
        object->facetList = list;
        object->planeKind = kSurfacePlane;
        object->surfaceCode = kMeshGroup;
        object->actualType = kMeshGroup;
        object->ownerObject = group;
        object->baseObject = group;
        object->actualObject = group;
        object->sidedness = 1;
        // Clamped before narrowing to 16 bits: 300 becomes 255 and -5 becomes 0.
        object->alpha = static_cast<int16_t>(std::clamp<int32_t>(list->longValues[0], 0, 255));
        object->faceColor = list->color;
        object->surfaceColor = list->color;
        // Materials applied in 3D land in the list: the scale source is the
        // list's two scale values, laid out as a ShortPoint.
        static_assert(sizeof(ShortPoint) == sizeof(list->shortValues));
        // Surface and face material get the same values and the same source pointers, so a change
        // through either one ends up in the list.
        for (PlaneMaterial* material : {&object->surfaceMaterial, &object->faceMaterial}) {
            material->textureID = list->textureID;
            material->textureScale = {list->shortValues[0], list->shortValues[1]};
            material->textureIDSource = &list->textureID;
            material->textureScaleSource = reinterpret_cast<ShortPoint*>(list->shortValues);
            material->colorSource = &list->color;
        }
        // A list without positions or normals still gets its plane object; just the normals are
        // left alone.
        if (list->vertices && list->normals) {
            // Only whole triangles: a count that is not a multiple of 3 leaves the rest.
            for (int32_t i = 0; i + 2 < list->vertexCount; i += 3) {
                // Nine floats, three corners. With 7 vertices the loop runs for i = 0 and 3, and
                // vertex 6 keeps its stored normal.
                const float* v = &list->vertices[3 * static_cast<std::size_t>(i)];
                float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
                CalcParametric(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], &a, &b, &c, &d);
                const float largest = std::max({std::fabs(a), std::fabs(b), std::fabs(c)});
                // All three parts are scaled by one factor, so the direction holds. (0, 2, 0) gets
                // the factor 0.495 and becomes (0, 0.99, 0), while (0, 0.5, 0) stays as it is.
                if (largest >= 1.0f) {
                    const float scale = 0.99f / largest;
                    a *= scale;
                    b *= scale;
                    c *= scale;
                }
                // The same normal goes to all three corners, which shades the triangle flat. It
                // overwrites the stored values, so drawing the group changes its data.
                float* n = &list->normals[3 * static_cast<std::size_t>(i)];
                for (int k = 0; k < 3; ++k) {
                    n[3 * k] = a;
                    n[3 * k + 1] = b;
                    n[3 * k + 2] = c;
                }
            }
        }
        // Linked last, when materials and normals are complete.
        LinkScenePlaneObject(object);
    }
}

// Widens the box and never resets it, so the caller must start it off; several groups can share
// one box this way.
void DoGetFacet3DBounds(Objex* group, bool selectedOnly, Float3DRect* box)
{
    MeshData* mesh = FacetDataOf(group);
    if (!mesh || !box || (selectedOnly && !IsObjectSelected(group)))
        return;
    // The group's elevation is converted once to the units of the vertices and taken off their y.
    const float elevation = ConvertWorldToScreen(group->baseElevation, CurrentDocState(), false);
    ForEachFacetVertex(mesh, [box, elevation](float* v) { Refine3DBounds(v[0], v[1] - elevation, v[2], box); });
}

// Moves along the two working-plane axes and drops the third part of the offset. With axes x and
// z, an offset of (5, 7, 3) adds 5 to x and 3 to z and leaves y alone.
void TranslateFacetList(Objex* group, const TransformRecord* record)
{
    MeshData* mesh = FacetDataOf(group);
    const std::optional<FacetAxes> axes = CurrentFacetAxes();
    if (!mesh || !record || !axes)
        return;
    // Copied to an array so that the axis indexes can pick the parts.
    const float offset[3] = {record->offset.x, record->offset.y, record->offset.z};
    ForEachFacetVertex(mesh, [&](float* v) {
        v[axes->first] += offset[axes->first];
        v[axes->second] += offset[axes->second];
    });
}

void RotateFacetList(Objex* group, const TransformRecord* record)
{
    MeshData* mesh = FacetDataOf(group);
    if (!mesh || !record)
        return;
    if (const std::optional<FacetAxes> axes = CurrentFacetAxes()) {
        const float centre[3] = {record->centre.x, record->centre.y, record->centre.z};
        ForEachFacetVertex(mesh, [&](float* v) {
            Rotate(&v[axes->first], &v[axes->second], centre[axes->first], centre[axes->second], record->angle);
        });
    }
    // The mesh angle is kept in degrees and the record's in radians. It is turned even when there
    // is no working plane and the vertices stayed put.
    mesh->floatValue = WrapDegreesOnce(mesh->floatValue + RadiansToDegrees(record->angle));
}

void FlipFacetData(Objex* group, bool aboutVerticalLine)
{
    MeshData* mesh = FacetDataOf(group);
    if (!mesh)
        return;
    if (const std::optional<FacetAxes> axes = CurrentFacetAxes()) {
        const int axis = aboutVerticalLine ? axes->first : axes->second;
        const float centre = aboutVerticalLine ? gFlipCenterX : gFlipCenterY;
        // Mirrors a coordinate about the centre: with the centre at 10, a vertex at 13 goes to 7.
        ForEachFacetVertex(mesh, [axis, centre](float* v) { v[axis] = centre - (v[axis] - centre); });
    }
    // Flag 0 records a left-right mirror and flag 1 a top-bottom one. Any nonzero value turns into
    // 0, so two flips bring a 0 or 1 back.
    uint8_t& flag = mesh->flags[aboutVerticalLine ? 0 : 1];
    flag = flag ? 0 : 1;
    mesh->floatValue = WrapDegreesOnce(-mesh->floatValue);
}

void FlipPlanObjectFacetList(Objex* group, int32_t command)
{
    MeshData* mesh = FacetDataOf(group);
    if (!mesh)
        return;
    const bool leftRight = command == kFlipPlanLeftRight;
    if (const std::optional<FacetAxes> axes = CurrentFacetAxes()) {
        const int axis = leftRight ? axes->first : axes->second;
        // The mirror line is the zero of the axis, so changing the sign is enough.
        ForEachFacetVertex(mesh, [axis](float* v) { v[axis] = -v[axis]; });
    }
    uint8_t& flag = mesh->flags[leftRight ? 0 : 1];
    flag = flag ? 0 : 1;
    float x = 0.0f, y = 0.0f;
    // The angle is mirrored as a point 1000 units out: one coordinate changes sign and the angle
    // is read back from the result. Left to right, (866, 500) becomes (-866, 500).
    GetPointFromLengthAndAngle(DegreesToRadians(mesh->floatValue), 1000.0f, &x, &y);
    (leftRight ? x : y) *= -1.0f;
    // Filled in by the call below but not needed; just the angle is kept.
    float length = 0.0f;
    mesh->floatValue = RadiansToDegrees(GetLineLengthAndAngle(0.0f, 0.0f, x, y, &length));
}

void NudgeFacetData(Objex* group, float distance, int direction)
{
    MeshData* mesh = FacetDataOf(group);
    const std::optional<FacetAxes> axes = CurrentFacetAxes();
    // A direction outside 0 to 3 moves nothing.
    if (!mesh || !axes || direction < 0 || direction > 3)
        return;
    const bool alongSecond = direction == kNudgeUp || direction == kNudgeDown;
    const int axis = alongSecond ? axes->second : axes->first;
    // Up and left go towards smaller coordinates. A distance of 2 upwards takes 2 from the second
    // axis, and one to the right adds 2 to the first.
    const float step = (direction == kNudgeUp || direction == kNudgeLeft) ? -distance : distance;
    ForEachFacetVertex(mesh, [axis, step](float* v) { v[axis] += step; });
}
