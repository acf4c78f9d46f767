#pragma once
// A fixture for tests of whole document files and undo snapshots: a scratch
// folder that is also the temporary folder of the program (TMPDIR), and a new
// current document.

#include "engine/fileformats/byte_stream.h"
#include "engine/model/deleting.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "tests/engine/model/temp_content.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/file_size_limit.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>


namespace document_test {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Stored bytes built by hand, big-endian, independently of the writers.
struct Builder {
    Bytes bytes;

    Builder& Int(uint32_t value, int width)
    {
        for (int i = width - 1; i >= 0; --i)
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
        return *this;
    }
    Builder& Long(int32_t value) { return Int(static_cast<uint32_t>(value), 4); }
    Builder& Short(int32_t value) { return Int(static_cast<uint32_t>(value), 2); }
    Builder& Byte(uint8_t value) { return Int(value, 1); }
    Builder& Float(float value) { return Int(std::bit_cast<uint32_t>(value), 4); }
    Builder& Raw(const std::string& text)
    {
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    Builder& Append(const Bytes& more)
    {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
};

inline Bytes FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void PutFile(const fs::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Makes the stream read `bytes` from the start.
inline void TakeIn(const Bytes& bytes)
{
    gInDataBuffer = bytes;
    gInDataBufferPos = 0;
    ClearStreamReadFailure();
}

inline int32_t LongAt(const Bytes& bytes, size_t offset)
{
    return static_cast<int32_t>(uint32_t{bytes.at(offset)} << 24 | uint32_t{bytes.at(offset + 1)} << 16
                                | uint32_t{bytes.at(offset + 2)} << 8 | uint32_t{bytes.at(offset + 3)});
}

class DocumentFileFixture : public EngineTest {
protected:
    void SetUp() override
    {
        temp_ = std::make_unique<TempContent>();
        tmpdir_ = std::make_unique<ScopedEnvironment>("TMPDIR", temp_->root().c_str());
        runtime_ = std::make_unique<ScopedEnvironment>("XDG_RUNTIME_DIR", nullptr);
        EngineTest::SetUp();
        document_ = NewDocument();
        ASSERT_NE(document_, nullptr);
    }
    void TearDown() override
    {
        // The objects go with everything they own; the documents are freed
        // (and their snapshots deleted) while the temporary folder still
        // points here.
        if (document_) {
            gCurDocument = document_;
            for (Layer* layer = document_->itsLayers; layer; layer = layer->next)
                DeleteLayerObjects(layer);
        }
        EngineTest::TearDown();
        runtime_.reset();
        tmpdir_.reset();
        temp_.reset();
    }

    fs::path Path(const std::string& name) const { return temp_->root() / name; }

    DocumentModel* document_ = nullptr;

private:
    std::unique_ptr<TempContent> temp_;
    std::unique_ptr<ScopedEnvironment> tmpdir_;
    std::unique_ptr<ScopedEnvironment> runtime_;
};

}  // namespace document_test
