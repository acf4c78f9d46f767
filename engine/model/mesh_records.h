#pragma once
// Facet data of an imported mesh object (a group of subtype 194): a header and
// a list of facet lists, each holding parallel vertex, texture-coordinate and
// normal arrays. The 3D construction draws them; the file formats carry them.

#include "engine/model/records.h"

#include <cstdint>

struct FacetList {
    FacetList* prev = nullptr;
    int32_t vertexCount = 0;
    float* vertices = nullptr;   // vertexCount x (x, y, z), owned (new[])
    float* texCoords = nullptr;  // vertexCount x (u, v), owned (new[])
    float* normals = nullptr;    // vertexCount x (x, y, z), owned (new[])
    int32_t textureID = 0;
    int16_t shortValues[2] = {};
    RGBColor color;
    float floatValue = 0.0f;
    int32_t longValues[3] = {};
    FacetList* next = nullptr;
};

struct FacetData {
    char* name = nullptr;         // owned (new[]), length + 10 bytes
    float meshFloat = 0.0f;
    uint8_t meshFlags[2] = {};
    FacetList* firstFacetList = nullptr;  // owned
};

// Frees one facet list record with its arrays.
void FreeFacetList(FacetList* list);
// Frees the record, its name and every facet list. Null is ignored.
void FreeFacetData(FacetData* data);
