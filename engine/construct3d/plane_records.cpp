/*
 * Makes, chains and frees the polygons and plane objects of the 3D scene, all with the C
 * allocator. A polygon normally shares one block with its corners, and verticesInBlock tells
 * DeletePlane whether there is a separate array to free. Plane objects form a tree through their
 * child and attachment lists, which DeletePlaneObject and DeletePlaneObjectChain take down by
 * calling each other. Freeing does not touch neighbours, so an object that is still in a list has
 * to go through UnlinkPlaneObject first.
 */
#include "engine/construct3d/plane_records.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int16_t kFullScale = 100;
constexpr int16_t kOpaque = 255;

// Links a node last in a chain that keeps both ends.
template <typename Chain, typename Node>
void LinkLast(Chain& chain, Node* node)
{
    // The old last node must be read before it is replaced below. Both links of the node are
    // overwritten, so it may not be in another chain.
    node->prev = chain.last;
    node->next = nullptr;
    if (chain.last)
        chain.last->next = node;
    else
        chain.first = node;
    chain.last = node;
}

// Links a node last in a chain held by its first node only.
template <typename Node>
void LinkLast(Node*& first, Node* node)
{
    // Without a stored last node the chain is walked, so the cost of an append grows with its
    // length. In an empty chain last stays null and the node becomes the first.
    Node* last = first;
    while (last && last->next)
        last = last->next;
    node->prev = last;
    node->next = nullptr;
    if (last)
        last->next = node;
    else
        first = node;
}

// InlineVertices steps over one Plane and reads vertices there, which needs the record's size to
// be a multiple of their alignment.
static_assert(sizeof(Plane) % alignof(PlaneVertex) == 0, "vertices may follow a polygon in its block");

// Where the vertices of a polygon made with CreatePlaneCopy lie.
PlaneVertex* InlineVertices(Plane* plane) { return reinterpret_cast<PlaneVertex*>(plane + 1); }

void SetPlane(Plane& plane, PlaneVertex* vertices, int32_t vertexCount, float nx, float ny, float nz)
{
    // Scales the by-value copies, so the caller's numbers do not change.
    ScalePlaneNormal(nx, ny, nz);
    plane.vertices = vertices;
    plane.vertexCount = vertexCount;
    plane.normal = {nx, ny, nz};
}

// Sets the fields whose resting value is not zero; the rest relies on the block being zero-filled.
void InitMaterial(PlaneMaterial& material)
{
    material.textureScale = {kFullScale, kFullScale};
    material.textureRepeatU = 1.0f;
    material.textureRepeatV = 1.0f;
}

}  // namespace

PlaneObject* CreatePlaneObject()
{
    // Comes from calloc because DeletePlaneObject gives it back with free.
    auto* object = static_cast<PlaneObject*>(std::calloc(1, sizeof(PlaneObject)));
    if (!object)
        return nullptr;
    InitMaterial(object->surfaceMaterial);
    InitMaterial(object->faceMaterial);
    object->billboardHalfWidth = 1.0f;
    object->billboardHeight = 1.0f;
    object->alpha = kOpaque;
    return object;
}

Plane* CreatePlane(PlaneVertex* vertices, int32_t vertexCount, float nx, float ny, float nz)
{
    if (!vertices)
        return nullptr;
    // With no corners there is no size to grow by, so the array stays apart and verticesInBlock
    // stays 0; DeletePlane then frees it on its own.
    if (vertexCount <= 0) {
        auto* plane = static_cast<Plane*>(std::calloc(1, sizeof(Plane)));
        if (!plane) {
            std::free(vertices);
            return nullptr;
        }
        SetPlane(*plane, vertices, vertexCount, nx, ny, nz);
        return plane;
    }
    // The array grown (in place where the allocator can) to take the record
    // in front of its corners: a walk over the scene then finds a polygon's
    // corners on the lines right after it.
    const size_t bytes = sizeof(PlaneVertex) * static_cast<size_t>(vertexCount);
    // The array must come from malloc or its kin. From here on the old pointer is dead, even when
    // the block did not move.
    void* block = std::realloc(vertices, sizeof(Plane) + bytes);
    // A failed realloc leaves the old array alive, so it has to be freed here.
    if (!block) {
        std::free(vertices);
        return nullptr;
    }
    auto* plane = static_cast<Plane*>(block);
    PlaneVertex* inside = InlineVertices(plane);
    // The corners move back by one record before the front is cleared; the other way round would
    // wipe the first of them. The two ranges overlap when the array is larger than the record,
    // hence memmove.
    std::memmove(inside, block, bytes);
    std::memset(static_cast<void*>(plane), 0, sizeof(Plane));
    SetPlane(*plane, inside, vertexCount, nx, ny, nz);
    // Keeps DeletePlane from freeing a pointer into the middle of the block.
    plane->verticesInBlock = 1;
    return plane;
}

// The source array stays with the caller, unlike in CreatePlane.
Plane* CreatePlaneCopy(const PlaneVertex* vertices, int32_t vertexCount, float nx, float ny, float nz)
{
    if (!vertices || vertexCount <= 0)
        return nullptr;
    const size_t size = sizeof(Plane) + sizeof(PlaneVertex) * static_cast<size_t>(vertexCount);
    auto* plane = static_cast<Plane*>(std::calloc(1, size));
    if (!plane)
        return nullptr;
    PlaneVertex* inside = InlineVertices(plane);
    std::memcpy(inside, vertices, sizeof(PlaneVertex) * static_cast<size_t>(vertexCount));
    SetPlane(*plane, inside, vertexCount, nx, ny, nz);
    plane->verticesInBlock = 1;
    return plane;
}

void AppendPlane(PlaneVertex* vertices, int32_t vertexCount, float nx, float ny, float nz, PlaneObject* object)
{
    // The array was handed over with the call, so it is freed even though there is nothing to hang
    // it on.
    if (!object) {
        std::free(vertices);
        return;
    }
    // CreatePlane has already freed the array if it answers null.
    if (Plane* plane = CreatePlane(vertices, vertexCount, nx, ny, nz))
        LinkLast(object->firstPlane, plane);
}

void DeletePlane(Plane* plane)
{
    if (!plane)
        return;
    // The separate array goes first, while the record that points to it can still be read.
    if (!plane->verticesInBlock)
        std::free(plane->vertices);
    std::free(plane);
}

void DeletePlaneList(Plane* first)
{
    while (first) {
        // The next pointer is saved because the record is gone after the delete.
        Plane* next = first->next;
        DeletePlane(first);
        first = next;
    }
}

// The null answer lets a caller clear its own pointer in the same statement.
PlaneObject* DeletePlaneObject(PlaneObject* object)
{
    if (!object)
        return nullptr;
    DeletePlaneList(object->firstPlane);
    DeletePlaneList(object->holesCut);
    // Lists under a child or attachment are freed too: a rebuild must not
    // leave them behind.
    DeletePlaneObjectChain(object->childPlanes);
    DeletePlaneObjectChain(object->attachmentPlanes);
    std::free(object);
    return nullptr;
}

void DeletePlaneObjectChain(PlaneObject* first)
{
    while (first) {
        PlaneObject* next = first->next;
        DeletePlaneObject(first);
        first = next;
    }
}

void LinkPlane(PlaneChain& chain, Plane* plane)
{
    if (plane)
        LinkLast(chain, plane);
}

void LinkPlaneObject(PlaneObjectList& list, PlaneObject* object)
{
    if (object)
        LinkLast(list, object);
}

void LinkPlaneObject(PlaneObject*& first, PlaneObject* object)
{
    if (object)
        LinkLast(first, object);
}

void UnlinkPlaneObject(PlaneObjectList& list, PlaneObject* object)
{
    if (!object)
        return;
    // In A-B-C, taking out B joins A and C. Where a neighbour is missing, the list's end moves,
    // but just if it really is this object; one that is in no list therefore leaves the list as it
    // was.
    if (object->prev)
        object->prev->next = object->next;
    else if (list.first == object)
        list.first = object->next;
    if (object->next)
        object->next->prev = object->prev;
    else if (list.last == object)
        list.last = object->prev;
    // Cleared links let the object be linked again and make a second unlink change nothing.
    object->prev = nullptr;
    object->next = nullptr;
}

PlaneVertex* CopyPlaneVertices(const PlaneVertex* vertices, int32_t count)
{
    if (!vertices || count <= 0)
        return nullptr;
    // Taken from malloc, so the copy may be handed on to CreatePlane, which reallocates it.
    auto* copy = static_cast<PlaneVertex*>(std::malloc(sizeof(PlaneVertex) * static_cast<size_t>(count)));
    if (copy)
        std::memcpy(copy, vertices, sizeof(PlaneVertex) * static_cast<size_t>(count));
    return copy;
}
