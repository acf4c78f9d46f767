#pragma once
// Hand-built settings blocks for the settings block tests and the tool
// programs' versions of its corrections: values put at their offsets, the
// section around a block, and a current document with the default record.

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/settings_block.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "tests/support/engine_fixture.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline void Put(Bytes& b, uint32_t at, uint8_t v) { b.at(at) = v; }
inline void Put(Bytes& b, uint32_t at, uint16_t v)
{
    b.at(at) = static_cast<uint8_t>(v);
    b.at(at + 1) = static_cast<uint8_t>(v >> 8);
}
inline void Put(Bytes& b, uint32_t at, int16_t v) { Put(b, at, static_cast<uint16_t>(v)); }
inline void Put(Bytes& b, uint32_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.at(at + i) = static_cast<uint8_t>(v >> (8 * i));
}
inline void Put(Bytes& b, uint32_t at, int32_t v) { Put(b, at, static_cast<uint32_t>(v)); }
inline void Put(Bytes& b, uint32_t at, float v) { Put(b, at, std::bit_cast<uint32_t>(v)); }
inline void Put(Bytes& b, uint32_t at, const RGBColor& c)
{
    Put(b, at, c.red);
    Put(b, at + 2, c.green);
    Put(b, at + 4, c.blue);
}
inline void Put(Bytes& b, uint32_t at, const ShortPoint& p)
{
    Put(b, at, p.x);
    Put(b, at + 2, p.y);
}
inline void Put(Bytes& b, uint32_t at, const std::string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i)
        b.at(at + i) = static_cast<uint8_t>(text[i]);
}

// Section bytes: a big-endian length that readers ignore, then the block.
inline Bytes Section(const Bytes& block, int32_t length = 0x7EADBEEF)
{
    Bytes section(4 + block.size());
    for (int i = 0; i < 4; ++i)
        section[i] = static_cast<uint8_t>(static_cast<uint32_t>(length) >> (24 - 8 * i));
    std::copy(block.begin(), block.end(), section.begin() + 4);
    return section;
}

// A 10400 block whose fields the tool programs' corrections change.
inline Bytes ToolCorrectionsBlock()
{
    Bytes block(1592, 0);  // a 10400 block
    Put(block, 1480, int32_t{2});
    Put(block, 1334, uint8_t{1});   // traceImageVisible
    Put(block, 1344, uint8_t{1});   // showDimensions
    Put(block, 1345, uint8_t{1});   // showCallouts
    Put(block, 1382, 500.0f);       // lightIntensity
    Put(block, 1490, uint8_t{1});   // setting189
    Put(block, 1492, int16_t{3});   // setting190
    Put(block, 1504, uint8_t{1});   // setting193
    Put(block, 396, int16_t{2});    // background3DStyle
    Put(block, 234, int16_t{1});    // renderStyle
    return block;
}

class SettingsBlockTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        document = NewDocument();
        ASSERT_NE(document, nullptr);
        DocState* defaultRecord = CreateDocState();
        ASSERT_NE(defaultRecord, nullptr);
        defaults = *defaultRecord;
        DisposeDocState(defaultRecord);
    }

    static void Feed(Bytes bytes)
    {
        gInDataBuffer = std::move(bytes);
        gInDataBufferPos = 0;
        ClearStreamReadFailure();
    }
    static Bytes WrittenSection()
    {
        BeginStreamWrite();
        DoWriteDocState();
        return gOutDataBuffer;
    }
    DocState& Settings() { return *gCurDocument->itsDocState; }

    DocumentModel* document = nullptr;
    DocState defaults;
};
