#pragma once
// Mesh files made in code, as the other product saves them: a mesh group of
// one facet list written at version 12000 with its end tag. Shared by the
// picture tests and the mesh file benchmark.

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/exchange_layout.h"
#include "engine/fileformats/exchange_objects.h"
#include "engine/fileformats/exchange_write.h"
#include "engine/model/deleting.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/type_data.h"

#include <algorithm>
#include <string>
#include <vector>

// A mesh group linked nowhere whose one facet list holds the triangles
// (x, y, z for each vertex); texture coordinates and normals are zero.
inline Objex* NewMeshGroup(const std::vector<float>& vertices, const RGBColor& color)
{
    const auto n = static_cast<int32_t>(vertices.size() / 3);
    auto* list = new FacetList();
    list->vertexCount = n;
    list->vertices = new float[3 * n];
    std::copy(vertices.begin(), vertices.begin() + 3 * n, list->vertices);
    list->texCoords = new float[2 * n]();
    list->normals = new float[3 * n]();
    list->color = color;
    list->longValues[0] = 255;
    auto* mesh = new MeshData();
    mesh->name = CopyText("Mesh");
    mesh->firstFacetList = list;
    const RGBColor white{65535, 65535, 65535};
    Objex* group = CreateObject(kGroupObj, 0, 1, white, white, 1.0f, 1, 0, FloatRect{}, nullptr, nullptr, nullptr,
                                nullptr, mesh);
    group->subtype = kMeshGroup;
    group->objectID = 4000;
    AppendPointToObject(CreatePointAt(0, 0, 0, group), group);
    AppendPointToObject(CreatePointAt(100, 0, 100, group), group);
    Objex* member = CreateObject(kLineObj, 0, 1, white, white, 1.0f, 1, 0, FloatRect{}, nullptr, nullptr, nullptr,
                                 nullptr, nullptr);
    AppendPointToObject(CreatePointAt(0, 0, 0, member), member);
    AppendPointToObject(CreatePointAt(10, 0, 0, member), member);
    AppendChildToObject(member, group);
    return group;
}

// Writes the group into a mesh file and frees it; false when the file
// cannot be written.
inline bool WriteMeshFile(const std::string& path, Objex* group)
{
    sWriteVersion = 12000;
    const int32_t previousPeer = ExchangePeerTool();
    SetExchangePeerTool(kToolOtherProductPro);
    BeginStreamWrite();
    DoWritePlugOutHeader(kToolOtherProductPro, 12000, 2);
    // As the host sends a selection to the other product.
    SelectObj(group, kSelect, 0);
    gLaunchingFgPro = true;
    WriteAPlugInObject(group);
    gLaunchingFgPro = false;
    WriteStdShort(kExTagEnd);
    const bool written = WriteStreamToFile(path);
    SetExchangePeerTool(previousPeer);
    DeleteObj(group);
    return written;
}
