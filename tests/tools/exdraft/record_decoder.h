/*
 * Decodes what an export test left in gOutDataBuffer, and sets up the document that the test
 * exports. ExportFixture makes the document and installs the replacements; a test then adds
 * objects with Add, lets the export fill the buffer and calls Records, narrowing the result with
 * OfType. The buffer is a global shared with the export code, so TearDown empties it before the
 * next test.
 */
#pragma once
// The drawing record stream of gOutDataBuffer read back into records, so that
// the export's tests compare records rather than bytes; and the fixture of the
// export's tests: a new document with the export tool's versions installed,
// every slot put back after the test.

#include "engine/fileformats/byte_stream.h"
#include "engine/model/doc_state.h"
#include "engine/model/objects.h"
#include "tests/support/engine_fixture.h"
#include "tests/tools/exdraft/all_kinds_design.h"
#include "tools/common/cad/record_stream.h"
#include "tools/exdraft/replacements.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

struct Record {
    VelmorObjectHeader header;
    std::vector<std::array<float, 3>> points;
    // Text records only.
    std::string text;
    float height = 0.0f;
    float rotation = 0.0f;
};

// The records after the four header words; fails the test on a stream it
// cannot walk to its end mark.
inline std::vector<Record> Records()
{
    std::vector<Record> records;
    // Skips the four header words, 4 x 4 = 16 bytes. A record with two points and no text then
    // takes 1 start word, 9 header words, 6 coordinates and 1 end word: 17 words, 68 bytes.
    std::size_t at = 16;
    auto word = [&](auto& value) {
        // A read past the end changes neither value nor at. The field reads below ignore the
        // result, so a stream cut short shows up at the end word check instead.
        if (at + 4 > gOutDataBuffer.size())
            return false;
        std::memcpy(&value, gOutDataBuffer.data() + at, 4);
        at += 4;
        return true;
    };
    int32_t start = 0;
    // The first word that is not a start word ends the loop and stays in start, where the check
    // after the loop compares it with the end mark.
    while (word(start) && start == kVelmorStartWord) {
        Record r;
        VelmorObjectHeader& h = r.header;
        for (int32_t* field : {&h.iType, &h.iLayer, &h.iColor, &h.iFillColor, &h.bFilled})
            word(*field);
        word(h.fWidth);
        for (int32_t* field : {&h.iLineStyle, &h.iFillPattern, &h.iNumPoints})
            word(*field);
        for (int32_t i = 0; i < h.iNumPoints; ++i) {
            std::array<float, 3> p{};
            word(p[0]), word(p[1]), word(p[2]);
            r.points.push_back(p);
        }
        if (h.iType == kVelmorText) {
            int32_t length = 0, alignment = 0;
            word(r.height), word(r.rotation), word(length);
            // The length comes from the stream, so it is checked before the text is copied. The
            // records decoded so far are still returned.
            if (length < 0 || at + static_cast<std::size_t>(length) > gOutDataBuffer.size()) {
                ADD_FAILURE() << "text past the stream";
                return records;
            }
            r.text.assign(reinterpret_cast<const char*>(gOutDataBuffer.data() + at), static_cast<std::size_t>(length));
            at += static_cast<std::size_t>(length);
            // Two words follow the text directly, with no padding in between. They are read just
            // to move past them.
            word(alignment), word(alignment);
        }
        int32_t end = 0;
        EXPECT_TRUE(word(end) && end == kVelmorEndWord);
        records.push_back(std::move(r));
    }
    EXPECT_EQ(start, kVelmorEndMark);
    return records;
}

inline std::vector<Record> OfType(const std::vector<Record>& all, int32_t type)
{
    std::vector<Record> found;
    for (const Record& r : all)
        if (r.header.iType == type)
            found.push_back(r);
    return found;
}

class ExportFixture : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The document is made before the replacements go in, so NewDocument still runs with the
        // host's versions.
        document_ = NewDocument();
        InstallExdraftReplacements();
    }
    void TearDown() override
    {
        RestoreExdraftReplacements();
        gOutDataBuffer.clear();
        EngineTest::TearDown();
    }

    Objex* Add(int16_t type, std::initializer_list<std::pair<float, float>> points, uint8_t closed = 0,
               int32_t subtype = 0, float penWidth = 1.0f)
    {
        // The object joins the current layer at once; Make alone leaves it outside the document.
        Objex* object = Make(type, points, closed, subtype, penWidth);
        AppendObjectToLayer(object, document_->itsCurLayer);
        return object;
    }
    Objex* Make(int16_t type, std::initializer_list<std::pair<float, float>> points, uint8_t closed = 0,
                int32_t subtype = 0, float penWidth = 1.0f)
    {
        return all_kinds::Make(type, points, closed, subtype, penWidth);
    }

    DocumentModel* document_ = nullptr;
};
