#pragma once
// Helpers for tests of the document stream: byte fixtures built in code, the
// stream pointed at a buffer, small object builders and a field-by-field
// comparison of objects.

#include "engine/fileformats/byte_stream.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/type_data.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// A byte fixture: big-endian unless the name says Le.
class ByteBuilder {
public:
    ByteBuilder& S(int16_t v) { return Be(static_cast<uint16_t>(v), 2); }
    ByteBuilder& U(uint16_t v) { return Be(v, 2); }
    ByteBuilder& L(int32_t v) { return Be(static_cast<uint32_t>(v), 4); }
    ByteBuilder& UL(uint32_t v) { return Be(v, 4); }
    ByteBuilder& F(float v) { return Be(std::bit_cast<uint32_t>(v), 4); }
    ByteBuilder& B(uint8_t v)
    {
        bytes.push_back(v);
        return *this;
    }
    ByteBuilder& SLe(int16_t v) { return Le(static_cast<uint16_t>(v), 2); }
    ByteBuilder& LLe(int32_t v) { return Le(static_cast<uint32_t>(v), 4); }
    ByteBuilder& FLe(float v) { return Le(std::bit_cast<uint32_t>(v), 4); }
    ByteBuilder& Color(uint16_t r, uint16_t g, uint16_t b) { return U(r).U(g).U(b); }
    ByteBuilder& Text(const std::string& s)
    {
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    ByteBuilder& Zeros(size_t n)
    {
        bytes.insert(bytes.end(), n, 0);
        return *this;
    }
    ByteBuilder& Append(const Bytes& more)
    {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
    Bytes bytes;

private:
    ByteBuilder& Be(uint32_t v, int n)
    {
        for (int i = n - 1; i >= 0; --i)
            bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    ByteBuilder& Le(uint32_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
};

// Runs a writer at a version and answers what it wrote.
inline Bytes WriteWith(int32_t version, const std::function<void()>& writer)
{
    const int32_t saved = sWriteVersion;
    sWriteVersion = version;
    BeginStreamWrite();
    writer();
    sWriteVersion = saved;
    Bytes out = gOutDataBuffer;
    gOutDataBuffer.clear();
    return out;
}

// Points the input stream at the bytes, at a version.
inline void SetInput(const Bytes& bytes, int32_t version)
{
    gInDataBuffer = bytes;
    gInDataBufferPos = 0;
    ClearStreamReadFailure();
    sInputVersion = version;
}

inline RGBColor Rgb(uint16_t r, uint16_t g, uint16_t b) { return RGBColor{r, g, b}; }

// An object of the type with `count` points on a square of side 10 starting at (x, z).
inline Objex* MakeObject(int16_t type, Layer* layer, int count = 4, float x = 0.0f, float z = 0.0f)
{
    Objex* o = CreateObject(type, 1, 1, Rgb(1, 2, 3), Rgb(4, 5, 6), 2.0f, 1, 0, FloatRect{}, nullptr, nullptr,
                            nullptr, layer, nullptr);
    const float corners[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (int i = 0; i < count; ++i)
        AppendPointToObject(CreatePointAt(x + corners[i % 4][0] + 20.0f * (i / 4), -1.0f, z + corners[i % 4][1], o), o);
    return o;
}

// The layers of the current document are freed, as a document reader does first.
inline void ClearDocumentLayers()
{
    for (Layer* layer = gCurDocument->itsLayers; layer;) {
        Layer* next = layer->next;
        DisposeLayer(layer);
        layer = next;
    }
    gCurDocument->itsLayers = nullptr;
    gCurDocument->itsCurLayer = nullptr;
    gCurDocument->itsCur2DLayer = nullptr;
}

// Frees every object of a document with everything it owns, as the model's
// deletion does (the document's own disposal frees records only).
void DeleteDocumentObjects(DocumentModel* document);
// The same, then the document.
void FreeDocument(DocumentModel* document);

inline int CountObjects(const Layer* layer)
{
    int n = 0;
    for (const Objex* o = layer ? layer->firstObject : nullptr; o; o = o->next)
        ++n;
    return n;
}

inline int CountList(const Objex* first)
{
    int n = 0;
    for (; first; first = first->next)
        ++n;
    return n;
}

inline int CountPoints(const Objex* o)
{
    int n = 0;
    for (const Poinz* p = o->firstPoint; p; p = p->next)
        ++n;
    return n;
}

inline Poinz* PointAt(const Objex* o, int index)
{
    Poinz* p = o->firstPoint;
    while (p && index-- > 0)
        p = p->next;
    return p;
}

// Stored header and point fields for hand-built fixtures of any version; the
// builders follow the stored layout table, field by field.
struct HeaderFields {
    int16_t type = kRectangleObj;
    int32_t ownerToolID = 0;
    uint8_t closed = 1;
    uint8_t visible = 1;
    RGBColor fill{1, 2, 3};
    RGBColor alt{0, 0, 0};
    RGBColor pen{4, 5, 6};
    float penWidth = 1.0f;
    int16_t penStyle = 6;
    int16_t fillPattern = 1;
    int16_t ringCount = 1;
    int32_t pointCount = 0;
    uint8_t capped = 1;
    int16_t capDirection = 0;
    int32_t textureID = 0;
    float plantAge = 1.0f;
    int32_t subtype = 0;
    int32_t textureID2 = 0;
    int32_t textureID3 = 0;
    RGBColor color2{7, 7, 7};
    RGBColor color3{8, 8, 8};
    float baseElevation = 5.0f;
    uint8_t followsTerrain = 1;
    int32_t textureID4 = 0;
    RGBColor color4{9, 9, 9};
    int32_t textureID5 = 0;
    RGBColor color5{10, 10, 10};
    int32_t planBits = 4;
    float params[5] = {96.0f, 8.0f, 1.0f, 2.0f, 3.0f};
    int32_t optionFlags = 0;
    int32_t optionValue = 0;
    std::string name;
    uint32_t objectID = 0;
};

struct PointFields {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    int32_t leftTextureID = 0;
    int32_t rightTextureID = 0;
    RGBColor left{1, 2, 3};
    RGBColor right{4, 5, 6};
    int32_t segmentFlags = 0;
    int32_t leftTrim = 0;   // the stored long (a wall's trim kind or marker)
    int32_t rightTrim = 0;
    float startHeight = 90.0f;
    float pitchA = 1.0f;
    float pitchB = 2.0f;
    uint32_t pointID = 0;
};

void AppendHeader(ByteBuilder& out, int32_t version, const HeaderFields& h);
void AppendPoint(ByteBuilder& out, int32_t version, const PointFields& p);

// Field-by-field comparison of two objects, their points, children and type data.
void ExpectSameObject(const Objex* a, const Objex* b, const std::string& where);
void ExpectSameLayers(const Layer* a, const Layer* b);
