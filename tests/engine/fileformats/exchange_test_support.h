/*
 * Gives tests two ways to handle data: building and picking apart byte vectors by hand, and
 * passing them through the engine's global stream buffers. The fixture adds a new document and
 * folder for each test, and its object builders stack on one another, from a loose object to one
 * in a layer, a wall, and a member attached to a wall. The base fixture has to be set up first and
 * torn down last.
 */
#pragma once
// Helpers of the exchange file tests: raw little-endian bytes, a private
// temporary folder, and small designs built in code.

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/exchange_layout.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/type_data.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace exchange_test {

using Bytes = std::vector<uint8_t>;

// Works on the unsigned value so that negative numbers shift cleanly: -1003 is 0xFFFFFC15 and
// becomes 15 FC FF FF.
inline void PutLong(Bytes* b, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b->push_back(static_cast<uint8_t>(uint32_t(v) >> (8 * i)));
}

inline void PutShort(Bytes* b, int16_t v)
{
    b->push_back(static_cast<uint8_t>(v));
    b->push_back(static_cast<uint8_t>(uint16_t(v) >> 8));
}

// Copies the bit pattern instead of converting the number: 1.0f is 0x3F800000 and becomes 00 00 80
// 3F.
inline void PutFloat(Bytes* b, float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    PutLong(b, int32_t(bits));
}

// The length goes first as four bytes and no terminating zero follows, so "S0" takes six bytes.
inline void PutText(Bytes* b, const std::string& text)
{
    PutLong(b, static_cast<int32_t>(text.size()));
    b->insert(b->end(), text.begin(), text.end());
}

// There is no bounds check; the caller must know that at + 3 lies inside the vector, which is why
// tests assert the size first. Widening to unsigned before the shift keeps a top byte of 0x80 or
// more well defined.
inline int32_t LongAt(const Bytes& b, std::size_t at)
{
    return int32_t(uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24);
}

inline int16_t ShortAt(const Bytes& b, std::size_t at)
{
    return int16_t(uint16_t(b[at]) | uint16_t(b[at + 1]) << 8);
}

inline float FloatAt(const Bytes& b, std::size_t at)
{
    const uint32_t bits = uint32_t(LongAt(b, at));
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

// Puts bytes into the input stream as a reader finds them after taking a file in.
inline void Feed(const Bytes& bytes)
{
    gInDataBuffer = bytes;
    // Rewinds the stream, so a position left by an earlier read does not carry over.
    gInDataBufferPos = 0;
    BeginExchangeRead();
}

// What the writers appended since the last BeginStreamWrite.
inline Bytes Written()
{
    return gOutDataBuffer;
}

inline Bytes FileBytes(const std::filesystem::path& path)
{
    // A file that cannot be opened gives an empty vector, the same result as an empty file.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void PutFile(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A white object of the type with the points, in no list; a wall's points
// get empty trim records, as the wall tool gives them.
inline Objex* NewExchangeObject(int16_t type, Layer* layer, std::initializer_list<Vector3> points, bool closed = false)
{
    Objex* object = CreateObject(type, closed, 1, RGBColor{65535, 65535, 65535}, RGBColor{}, 1.0f, 1, 0, FloatRect{},
                                 nullptr, nullptr, nullptr, layer, nullptr);
    for (const Vector3& p : points) {
        Poinz* point = CreatePointAt(p.x, p.y, p.z, object);
        if (type == kWallObj) {
            // The point's trim fields are integers, so the address is stored through a cast. Each
            // side gets a record of its own, so changing one trim leaves the other alone.
            point->leftTrim = reinterpret_cast<intptr_t>(new TrimRecord());
            point->rightTrim = reinterpret_cast<intptr_t>(new TrimRecord());
        }
        AppendPointToObject(point, object);
    }
    return object;
}

class ExchangeTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        char pattern[] = "/tmp/exchange_test_XXXXXX";
        // mkdtemp overwrites the X characters in place, so the pattern has to be a writable array
        // and holds the real folder name afterwards. If this assertion fails, the test body is
        // skipped.
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        document = NewDocument();
        ASSERT_NE(document, nullptr);
    }

    void TearDown() override
    {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing, so the base teardown still
        // runs.
        std::filesystem::remove_all(dir, ec);
        EngineTest::TearDown();
    }

    std::string FilePath(const char* name = "data.azf") const { return (dir / name).string(); }

    // Index 0 is the first layer in the list; an index past the end gives null.
    Layer* Floor(int index) const
    {
        Layer* layer = document->itsLayers;
        for (int i = 0; i < index && layer; ++i)
            layer = layer->next;
        return layer;
    }

    Objex* NewObject(int16_t type, Layer* layer, std::initializer_list<Vector3> points, bool closed = false)
    {
        return NewExchangeObject(type, layer, points, closed);
    }

    Objex* AddObject(int16_t type, Layer* layer, std::initializer_list<Vector3> points, bool closed = false)
    {
        Objex* object = NewObject(type, layer, points, closed);
        AppendObjectToLayer(object, layer);
        return object;
    }

    Objex* AddWall(Layer* layer)
    {
        // The four points form a 100 by 100 outline at y = 0, with the closed flag left false.
        Objex* wall = AddObject(kWallObj, layer, {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}});
        wall->param1 = 96.0f;
        wall->param2 = 8.0f;
        return wall;
    }

    // A door or window on the segment starting at the point of that position.
    Objex* AddMember(Objex* wall, int16_t type, int16_t style, int startPosition, bool withRecord = true)
    {
        Objex* member = NewObject(type, wall->layer, {{10, 0, 0}, {30, 0, 0}});
        // The member hangs on the wall as a child and is not appended to the layer, though it
        // shares the wall's layer pointer.
        AppendChildToObject(member, wall);
        if (withRecord) {
            auto* record = new AttachmentRecord();
            record->attachType = type;
            record->style = style;
            Poinz* start = wall->firstPoint;
            // Stops at the last point when the position is too large, so the start is never null
            // for a wall with points.
            for (int i = 0; i < startPosition && start->next; ++i)
                start = start->next;
            record->startPoint = start;
            // The last point wraps round to the first: on the wall from AddWall, position 3 gives
            // the segment from (0, 0, 100) back to (0, 0, 0).
            record->endPoint = start->next ? start->next : wall->firstPoint;
            record->width = 36.0f;
            record->height = 80.0f;
            member->typeData = record;
        }
        return member;
    }

    std::filesystem::path dir;
    DocumentModel* document = nullptr;
};

}  // namespace exchange_test
