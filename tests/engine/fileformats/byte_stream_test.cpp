#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/stream_fields.h"

#include "engine/model/globals.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/file_size_limit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

class ByteStreamTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        char pattern[] = "/tmp/byte_stream_test_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
        EngineTest::TearDown();
    }

    static Bytes FileBytes(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void PutFile(const fs::path& path, const Bytes& bytes)
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<std::string> FolderEntries(const fs::path& folder) const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        return names;
    }

    fs::path dir_;
};

// Each value kind of both families: what the writer appends, and that the
// matching reader gives the value back and consumes exactly those bytes.
struct EncodingCase {
    const char* name;
    std::function<void()> write;
    Bytes bytes;
    std::function<bool()> readBack;
};

template <typename T>
bool SameBits(T a, T b)
{
    if constexpr (std::is_same_v<T, float>)
        return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
    else
        return a == b;
}

template <typename T, typename Reader>
std::function<bool()> ReadsBack(Reader reader, T expected)
{
    return [reader, expected] {
        T value{};
        reader(&value);
        return SameBits(value, expected);
    };
}

std::vector<EncodingCase> EncodingCases()
{
    const float denormal = std::bit_cast<float>(uint32_t{0x00000123});
    return {
        {"WriteLong 10800", [] { WriteLong(10800); }, {0x00, 0x00, 0x2A, 0x30}, ReadsBack(ReadLong, int32_t{10800})},
        {"WriteLong min", [] { WriteLong(INT32_MIN); }, {0x80, 0x00, 0x00, 0x00}, ReadsBack(ReadLong, INT32_MIN)},
        {"WriteULong", [] { WriteULong(0xFEDCBA98u); }, {0xFE, 0xDC, 0xBA, 0x98},
         ReadsBack(ReadULong, uint32_t{0xFEDCBA98u})},
        {"WriteShort", [] { WriteShort(-2); }, {0xFF, 0xFE}, ReadsBack(ReadShort, int16_t{-2})},
        {"WriteUShort", [] { WriteUShort(0xABCD); }, {0xAB, 0xCD}, ReadsBack(ReadUShort, uint16_t{0xABCD})},
        {"WriteFloat 100", [] { WriteFloat(100.0f); }, {0x42, 0xC8, 0x00, 0x00}, ReadsBack(ReadFloat, 100.0f)},
        {"WriteFloat -0.15625", [] { WriteFloat(-0.15625f); }, {0xBE, 0x20, 0x00, 0x00},
         ReadsBack(ReadFloat, -0.15625f)},
        {"WriteFloat denormal", [denormal] { WriteFloat(denormal); }, {0x00, 0x00, 0x01, 0x23},
         ReadsBack(ReadFloat, denormal)},
        {"WriteStdLong 10800", [] { WriteStdLong(10800); }, {0x30, 0x2A, 0x00, 0x00},
         ReadsBack(ReadStdLong, int32_t{10800})},
        {"WriteStdLong -2", [] { WriteStdLong(-2); }, {0xFE, 0xFF, 0xFF, 0xFF}, ReadsBack(ReadStdLong, int32_t{-2})},
        {"WriteStdULong", [] { WriteStdULong(0xFEDCBA98u); }, {0x98, 0xBA, 0xDC, 0xFE},
         ReadsBack(ReadStdULong, uint32_t{0xFEDCBA98u})},
        {"WriteStdShort", [] { WriteStdShort(INT16_MIN); }, {0x00, 0x80}, ReadsBack(ReadStdShort, int16_t{INT16_MIN})},
        {"WriteStdUShort", [] { WriteStdUShort(0xABCD); }, {0xCD, 0xAB}, ReadsBack(ReadStdUShort, uint16_t{0xABCD})},
        {"WriteStdFloat 100", [] { WriteStdFloat(100.0f); }, {0x00, 0x00, 0xC8, 0x42},
         ReadsBack(ReadStdFloat, 100.0f)},
        {"WriteStdFloat denormal", [denormal] { WriteStdFloat(denormal); }, {0x23, 0x01, 0x00, 0x00},
         ReadsBack(ReadStdFloat, denormal)},
    };
}

TEST_F(ByteStreamTest, EachKindHasItsByteOrderAndReadsBack)
{
    for (const EncodingCase& c : EncodingCases()) {
        SCOPED_TRACE(c.name);
        BeginStreamWrite();
        c.write();
        EXPECT_EQ(gOutDataBuffer, c.bytes);

        gInDataBuffer = c.bytes;
        gInDataBufferPos = 0;
        EXPECT_TRUE(c.readBack());
        EXPECT_EQ(GetMark(), c.bytes.size());
        EXPECT_FALSE(StreamReadFailed());
    }
}

// Counted texts are stored in Mac OS Roman: ASCII as it is, other letters
// converted, a letter without a Mac OS Roman form as '?'; they read back as
// the UTF-8 they were.
TEST_F(ByteStreamTest, CountedTextsAreWrittenInMacOsRoman)
{
    const struct {
        const char* text;
        std::vector<uint8_t> stored;
        std::string readBack;
    } cases[] = {
        {nullptr, {0, 0, 0, 0}, ""},
        {"", {0, 0, 0, 0}, ""},
        {"Kitchen 2", {0, 0, 0, 9, 'K', 'i', 't', 'c', 'h', 'e', 'n', ' ', '2'}, "Kitchen 2"},
        {"Caf\xc3\xa9", {0, 0, 0, 4, 'C', 'a', 'f', 0x8E}, "Caf\xc3\xa9"},
        {"A\xe2\x84\xa2", {0, 0, 0, 2, 'A', 0xAA}, "A\xe2\x84\xa2"},
        {"\xe2\x82\xbd 5", {0, 0, 0, 3, '?', ' ', '5'}, "? 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.readBack);
        BeginStreamWrite();
        WriteCountedText(c.text);
        EXPECT_EQ(gOutDataBuffer, c.stored);

        gInDataBuffer = c.stored;
        gInDataBufferPos = 0;
        ClearStreamReadFailure();
        std::string text;
        EXPECT_TRUE(ReadCountedText(&text));
        EXPECT_EQ(text, c.readBack);
    }
}

// A text's bytes taken straight from the input (plain ASCII) come out as the
// converting read makes them: the same letters, the same room after them,
// the cursor at the same place; cut short, both fail alike.
TEST_F(ByteStreamTest, TextBytesReadStraightOrConvertedAlike)
{
    const std::vector<Bytes> texts = {
        {'K', 'i', 't', 'c', 'h', 'e', 'n'},
        {'a', 0, 'b'},
        {'C', 'a', 'f', 0x8E},
        {0x7F, 0x80},
        Bytes(40, 'x'),
    };
    struct Outcome {
        Bytes text;
        uint32_t at = 0;
        bool failed = false;
        bool null = false;
        bool operator==(const Outcome&) const = default;
    };
    const auto read = [](const Bytes& input, int32_t length, std::size_t extra) {
        gInDataBuffer = input;
        gInDataBufferPos = 1;
        ClearStreamReadFailure();
        Outcome o;
        char* text = ReadTextBytes(length, extra);
        o.null = text == nullptr;
        if (text)
            o.text.assign(text, text + std::strlen(text) + extra);
        delete[] text;
        o.at = gInDataBufferPos;
        o.failed = StreamReadFailed();
        return o;
    };
    for (const Bytes& t : texts) {
        Bytes input = {9};
        input.insert(input.end(), t.begin(), t.end());
        input.push_back('!');
        for (const std::size_t extra : {1u, 5u}) {
            for (const int32_t length : {static_cast<int32_t>(t.size()), static_cast<int32_t>(t.size()) + 1,
                                         static_cast<int32_t>(t.size()) + 2}) {
                SCOPED_TRACE(std::string(t.begin(), t.end()) + " length " + std::to_string(length));
                const Outcome straight = read(input, length, extra);
                Outcome converted;
                {
                    ScopedValueByValueReads plain;
                    converted = read(input, length, extra);
                }
                EXPECT_EQ(straight, converted);
            }
        }
    }
}

TEST_F(ByteStreamTest, SwapFloatReversesTheBytes)
{
    EXPECT_EQ(SwapFloat(0x0000C842u), 100.0f);
    EXPECT_EQ(std::bit_cast<uint32_t>(SwapFloat(0x01020304u)), 0x04030201u);
}

TEST_F(ByteStreamTest, ReadSomePastTheEndCopiesNothingAndKeepsTheCursor)
{
    gInDataBuffer = {1, 2, 3, 4, 5};
    gInDataBufferPos = 2;
    uint8_t dest[4] = {9, 9, 9, 9};

    EXPECT_FALSE(ReadSome(dest, 4));
    EXPECT_EQ(GetMark(), 2u);
    EXPECT_EQ(dest[0], 9);
    EXPECT_TRUE(StreamReadFailed());

    EXPECT_TRUE(ReadSome(dest, 3));
    EXPECT_EQ(GetMark(), 5u);
    EXPECT_EQ(GetMark(), GetLength());
    EXPECT_EQ(dest[0], 3);
    EXPECT_EQ(dest[2], 5);
    EXPECT_TRUE(StreamReadFailed()) << "the failure stays until cleared";

    ClearStreamReadFailure();
    EXPECT_FALSE(StreamReadFailed());
    EXPECT_FALSE(ReadSome(dest, std::numeric_limits<std::size_t>::max())) << "no wrap-around";
    EXPECT_EQ(GetMark(), 5u);
}

// A read with too few bytes left leaves the destination as it was, and the
// readers that return a value return that one.
TEST_F(ByteStreamTest, FailedTypedReadsKeepTheDestination)
{
    gInDataBuffer = {0xAA};
    gInDataBufferPos = 0;

    int16_t s = 0x1234;
    EXPECT_EQ(ReadShort(&s), 0x1234);
    uint16_t us = 0x1234;
    EXPECT_EQ(ReadUShort(&us), 0x1234);
    int32_t l = 0x12345678;
    EXPECT_EQ(ReadLong(&l), 0x12345678);
    uint32_t ul = 0x12345678;
    ReadULong(&ul);
    float f = 1.5f;
    ReadFloat(&f);
    int16_t ss = 0x1234;
    ReadStdShort(&ss);
    uint16_t sus = 0x1234;
    ReadStdUShort(&sus);
    int32_t sl = 0x12345678;
    ReadStdLong(&sl);
    uint32_t sul = 0x12345678;
    ReadStdULong(&sul);
    float sf = 1.5f;
    ReadStdFloat(&sf);

    EXPECT_EQ(s, 0x1234);
    EXPECT_EQ(us, 0x1234);
    EXPECT_EQ(l, 0x12345678);
    EXPECT_EQ(ul, 0x12345678u);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(ss, 0x1234);
    EXPECT_EQ(sus, 0x1234);
    EXPECT_EQ(sl, 0x12345678);
    EXPECT_EQ(sul, 0x12345678u);
    EXPECT_EQ(sf, 1.5f);
    EXPECT_EQ(GetMark(), 0u);
    EXPECT_TRUE(StreamReadFailed());
}

TEST_F(ByteStreamTest, NullDestinationsReadNothing)
{
    gInDataBuffer = {1, 2, 3, 4};
    gInDataBufferPos = 0;

    EXPECT_EQ(ReadShort(nullptr), 0);
    EXPECT_EQ(ReadUShort(nullptr), 0);
    EXPECT_EQ(ReadLong(nullptr), 0);
    ReadULong(nullptr);
    ReadFloat(nullptr);
    ReadStdShort(nullptr);
    ReadStdUShort(nullptr);
    ReadStdLong(nullptr);
    ReadStdULong(nullptr);
    ReadStdFloat(nullptr);
    EXPECT_FALSE(ReadSome(nullptr, 2));

    EXPECT_EQ(GetMark(), 0u);
    EXPECT_FALSE(StreamReadFailed());
}

TEST_F(ByteStreamTest, ClipboardHoldsACopyForRepeatedPastes)
{
    gInDataBuffer = {7};
    gOutDataBuffer = {8};

    gUseScrap = 1;
    gScrapIndex = 0;
    WriteShort(200);
    WriteLong(-5);
    WriteFloat(2.5f);
    WriteShort(400);
    gUseScrap = 0;
    gScrapIndex = 0;

    EXPECT_EQ(gPrivateScrap, (Bytes{0x00, 0xC8, 0xFF, 0xFF, 0xFF, 0xFB, 0x40, 0x20, 0x00, 0x00, 0x01, 0x90}));
    EXPECT_EQ(gOutDataBuffer, Bytes{8}) << "the file buffers are not touched";

    for (int paste = 0; paste < 2; ++paste) {
        SCOPED_TRACE(paste);
        ClearStreamReadFailure();
        gUseScrap = 1;
        gScrapIndex = 0;
        int16_t tag = 0;
        int32_t value = 0;
        float f = 0;
        EXPECT_EQ(ReadShort(&tag), 200);
        EXPECT_EQ(ReadLong(&value), -5);
        ReadFloat(&f);
        EXPECT_EQ(f, 2.5f);
        EXPECT_EQ(ReadShort(&tag), 400);
        EXPECT_FALSE(StreamReadFailed());

        // Past the end of the copy: nothing is read and the reader can tell.
        EXPECT_EQ(ReadShort(&tag), 400);
        EXPECT_EQ(gScrapIndex, 12u);
        EXPECT_TRUE(StreamReadFailed());
        gUseScrap = 0;
        gScrapIndex = 0;
    }
    EXPECT_EQ(GetMark(), 0u);
    EXPECT_EQ(gInDataBuffer, Bytes{7});
}

TEST_F(ByteStreamTest, ClipboardReadWithoutACopyFails)
{
    gUseScrap = 1;
    int32_t value = 42;
    EXPECT_EQ(ReadLong(&value), 42);
    EXPECT_TRUE(StreamReadFailed());
    EXPECT_EQ(gScrapIndex, 0u);
}

TEST_F(ByteStreamTest, ClipboardCopyThatCannotBeHeldLeavesTheClipboardEmpty)
{
    gUseScrap = 1;
    gPrivateScrap = {1, 2};
    gScrapIndex = std::numeric_limits<uint32_t>::max() - 1;
    WriteLong(1);
    EXPECT_TRUE(gPrivateScrap.empty());

    // The rest of the same copy must not start a clipboard missing its beginning.
    WriteLong(2);
    WriteShort(400);
    EXPECT_TRUE(gPrivateScrap.empty());
}

TEST_F(ByteStreamTest, FileWrittenWholeReadsBackWhole)
{
    const fs::path target = dir_ / "plan.dsp";
    PutFile(target, Bytes(100, 0xEE));
    ::chmod(target.c_str(), 0640);

    BeginStreamWrite();
    WriteLong(11200);
    WriteShort(2);
    EXPECT_TRUE(WriteStreamToFile(target));
    EXPECT_TRUE(gOutDataBuffer.empty());
    EXPECT_EQ(FileBytes(target), (Bytes{0x00, 0x00, 0x2B, 0xC0, 0x00, 0x02}));
    EXPECT_EQ(FolderEntries(dir_), std::vector<std::string>{"plan.dsp"}) << "no temporary file is left";
    struct stat info;
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u) << "the saved file keeps its permissions";

    gInDataBuffer = {1};
    gInDataBufferPos = 0;
    int16_t stale = 0;
    ReadShort(&stale);
    ASSERT_TRUE(StreamReadFailed());
    ASSERT_TRUE(ReadFileIntoStream(target.c_str()));
    EXPECT_EQ(GetLength(), 6u);
    EXPECT_EQ(GetMark(), 0u);
    EXPECT_FALSE(StreamReadFailed()) << "a new input starts without a failure";
    int32_t version = 0;
    int16_t platform = 0;
    EXPECT_EQ(ReadLong(&version), 11200);
    EXPECT_EQ(ReadShort(&platform), 2);
    ReleaseInputStream();
    EXPECT_EQ(GetLength(), 0u);
    EXPECT_EQ(GetMark(), 0u);
}

constexpr uid_t kNobody = 65534;

// Runs with another effective user until the guard ends (root may switch to
// any user and back; anyone may "switch" to themselves).
class ScopedEffectiveUser {
public:
    explicit ScopedEffectiveUser(uid_t user) : saved_(::geteuid())
    {
        EXPECT_EQ(::seteuid(user), 0);
    }
    ~ScopedEffectiveUser() { EXPECT_EQ(::seteuid(saved_), 0); }
    ScopedEffectiveUser(const ScopedEffectiveUser&) = delete;
    ScopedEffectiveUser& operator=(const ScopedEffectiveUser&) = delete;

private:
    uid_t saved_;
};

TEST_F(ByteStreamTest, FailedFileWriteLeavesTheTargetAsItWas)
{
    const Bytes old = {'o', 'l', 'd'};
    const fs::path readOnly = dir_ / "readonly";
    fs::create_directory(readOnly);
    PutFile(readOnly / "plan.dsp", old);
    ::chmod(readOnly.c_str(), 0555);
    PutFile(dir_ / "afile", old);
    fs::create_directory(dir_ / "afolder");

    struct Case {
        const char* name;
        fs::path target;
    };
    const Case cases[] = {
        {"folder missing", dir_ / "missing" / "plan.dsp"},
        {"parent is a file", dir_ / "afile" / "plan.dsp"},
        {"target is a folder", dir_ / "afolder"},
        {"read-only folder", readOnly / "plan.dsp"},
    };
    // Permissions do not bind the superuser: as root, the writes run with
    // the effective identity of an ordinary user.
    const bool root = ::geteuid() == 0;
    if (root)
        ::chmod(dir_.c_str(), 0755);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEffectiveUser user(root ? kNobody : ::geteuid());
        BeginStreamWrite();
        WriteLong(10800);
        EXPECT_FALSE(WriteStreamToFile(c.target));
        EXPECT_TRUE(gOutDataBuffer.empty());
        // Written in pieces as it goes, the file fails the same way.
        for (const bool privateFile : {false, true}) {
            BeginFileWriteTo(c.target, privateFile);
            WriteLong(10800);
            EXPECT_FALSE(FinishFileWrite());
        }
    }
    if (root) {
        // The same user may write where the folder lets it: the read-only
        // case fails for its permissions alone.
        fs::create_directory(dir_ / "open");
        ::chmod((dir_ / "open").c_str(), 0777);
        ScopedEffectiveUser user(kNobody);
        BeginStreamWrite();
        WriteLong(10800);
        EXPECT_TRUE(WriteStreamToFile(dir_ / "open" / "plan.dsp"));
    }
    EXPECT_EQ(FileBytes(readOnly / "plan.dsp"), old);
    EXPECT_EQ(FileBytes(dir_ / "afile"), old);
    EXPECT_EQ(FolderEntries(readOnly).size(), 1u);
    EXPECT_TRUE(fs::is_empty(dir_ / "afolder"));
    EXPECT_FALSE(WriteStreamToFile(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(WriteStreamToFile(""));
}

// A write that stops short (a full disk, a file size limit) must fail and
// keep the previous file.
TEST_F(ByteStreamTest, ShortFileWriteFailsAndKeepsTheTarget)
{
    const fs::path target = dir_ / "plan.dsp";
    const Bytes old(10, 0x11);
    PutFile(target, old);

    bool written = true;
    bool writtenInPieces[2] = {true, true};
    {
        const ScopedFileSizeLimit limit(4096);
        ASSERT_TRUE(limit.Holds());

        BeginStreamWrite();
        for (int i = 0; i < 4096; ++i)
            WriteLong(i);
        written = WriteStreamToFile(target);
        // Written in pieces, the limit is met half-way through the first piece
        // and the rest of the write is refused at its end.
        for (const bool privateFile : {false, true}) {
            BeginFileWriteTo(target, privateFile);
            for (int i = 0; i < 1'000'000; ++i)
                WriteLong(i);
            writtenInPieces[privateFile] = FinishFileWrite();
        }
    }

    EXPECT_FALSE(written);
    EXPECT_FALSE(writtenInPieces[0]);
    EXPECT_FALSE(writtenInPieces[1]);
    EXPECT_EQ(FileBytes(target), old);
    EXPECT_EQ(FolderEntries(dir_), std::vector<std::string>{"plan.dsp"});
}

// A file written in pieces holds every byte in order across the pieces; one
// that another write interrupts is never created and leaves nothing behind.
TEST_F(ByteStreamTest, FileWrittenInPiecesReadsBackWholeOrNotAtAll)
{
    const fs::path target = dir_ / "snapshot.dat";
    const Bytes old(10, 0x22);
    PutFile(target, old);
    constexpr int kValues = 1'000'000;  // several pieces
    Bytes expected;
    for (int i = 0; i < kValues; ++i) {
        for (int shift : {24, 16, 8, 0})
            expected.push_back(static_cast<uint8_t>(static_cast<uint32_t>(i) >> shift));
    }

    BeginFileWriteTo(target, true);
    for (int i = 0; i < kValues / 2; ++i)
        WriteLong(i);
    BeginStreamWrite();  // another write starts first
    EXPECT_FALSE(FinishFileWrite());
    EXPECT_EQ(FileBytes(target), old);
    EXPECT_EQ(FolderEntries(dir_), std::vector<std::string>{"snapshot.dat"});

    for (const bool privateFile : {true, false}) {
        BeginFileWriteTo(target, privateFile);
        for (int i = 0; i < kValues; ++i)
            WriteLong(i);
        ASSERT_TRUE(FinishFileWrite());
        EXPECT_TRUE(FileBytes(target) == expected);
        EXPECT_EQ(FolderEntries(dir_), std::vector<std::string>{"snapshot.dat"});
    }
}

TEST_F(ByteStreamTest, FileThatCannotBeReadLeavesTheStreamUntouched)
{
    fs::create_directory(dir_ / "afolder");
    gInDataBuffer = {1, 2, 3};
    gInDataBufferPos = 3;
    int16_t dest = 0;
    ReadShort(&dest);
    ASSERT_TRUE(StreamReadFailed());

    for (const fs::path& path : {dir_ / "missing.dsp", dir_ / "afolder", fs::path()}) {
        SCOPED_TRACE(path.string());
        EXPECT_FALSE(ReadFileIntoStream(path));
        EXPECT_EQ(gInDataBuffer, (Bytes{1, 2, 3}));
        EXPECT_EQ(GetMark(), 3u);
        EXPECT_TRUE(StreamReadFailed());
    }
    EXPECT_FALSE(ReadFileIntoStream(static_cast<const char*>(nullptr)));
}

// Each read reuses the room of the inputs before it; what it holds must be
// the file alone, never bytes left from a longer one.
TEST_F(ByteStreamTest, FilesReadOneAfterAnotherHoldOnlyTheirOwnBytes)
{
    const Bytes longer(300, 0xEE), shorter{1, 2, 3}, longest(500, 0x11);
    for (const Bytes& content : {longer, shorter, longest, shorter}) {
        PutFile(dir_ / "in.bin", content);
        ASSERT_TRUE(ReadFileIntoStream(dir_ / "in.bin"));
        EXPECT_EQ(gInDataBuffer, content);
        EXPECT_EQ(GetLength(), content.size());
        ReleaseInputStream();
        EXPECT_TRUE(gInDataBuffer.empty());
    }
    // Without a release in between, too.
    PutFile(dir_ / "in.bin", longer);
    ASSERT_TRUE(ReadFileIntoStream(dir_ / "in.bin"));
    PutFile(dir_ / "in.bin", shorter);
    ASSERT_TRUE(ReadFileIntoStream(dir_ / "in.bin"));
    EXPECT_EQ(gInDataBuffer, shorter);
}

// Large inputs: the room, kept or grown between reads, starts on a page
// boundary and holds each file's bytes alone.
TEST_F(ByteStreamTest, LargeFilesAreReadIntoRoomStartingOnAPage)
{
    const auto pattern = [](std::size_t size, uint8_t seed) {
        Bytes bytes(size);
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<uint8_t>(seed + i * 7 + i / 251);
        return bytes;
    };
    const Bytes large = pattern(200'000, 3), small = pattern(10, 9), larger = pattern(700'001, 5),
                middle = pattern(65'536, 1);
    for (const Bytes* content : {&large, &small, &larger, &middle, &larger}) {
        SCOPED_TRACE(content->size());
        PutFile(dir_ / "in.bin", *content);
        ASSERT_TRUE(ReadFileIntoStream(dir_ / "in.bin"));
        EXPECT_TRUE(gInDataBuffer == *content);
        if (content->size() >= 65'536) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(gInDataBuffer.data()) % 4096, 0u);
        }
        ReleaseInputStream();
    }
}

// A file read in pieces answers every read as the whole file does: its
// length from the start, values and byte runs across the pieces, a skip past
// pieces not yet in, fixed runs that reach past the pieces read value by
// value instead, and the end of the file where it is, all in a room that
// never moves.
TEST_F(ByteStreamTest, FileReadInPiecesReadsAsTheWholeFile)
{
    Bytes content(20'011);
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<uint8_t>(i * 13 + i / 256);
    const fs::path path = dir_ / "pieces.bin";
    PutFile(path, content);

    // Every read a reader makes, and what it saw, in order.
    const auto readAll = [&] {
        std::vector<int64_t> seen;
        seen.push_back(static_cast<int64_t>(GetLength()));
        seen.push_back(static_cast<int64_t>(StreamBytesLeft()));
        seen.push_back(static_cast<int64_t>(BytesLeft()));
        for (int step = 0; GetMark() + 400 < GetLength(); ++step) {
            int16_t s = 0;
            int32_t l = 0;
            float f = 0.0f;
            uint8_t b = 0;
            uint8_t run[37] = {};
            switch (step % 5) {
            case 0: ReadShort(&s); ReadLong(&l); seen.push_back(s); seen.push_back(l); break;
            case 1: ReadStdLong(&l); ReadFloat(&f); seen.push_back(l); seen.push_back(std::bit_cast<int32_t>(f)); break;
            case 2: ReadSome(run, sizeof run); seen.insert(seen.end(), run, run + sizeof run); break;
            case 3:
                // A fixed run where all its bytes are in, value by value where not.
                if (const uint8_t* at = TakeFixedRun(6)) {
                    BigEndianRun values(at);
                    values.Short(&s);
                    values.Long(&l);
                } else {
                    ReadShort(&s);
                    ReadLong(&l);
                }
                seen.push_back(s);
                seen.push_back(l);
                break;
            default: gInDataBufferPos += 301; ReadByte(&b); seen.push_back(b); break;
            }
            seen.push_back(static_cast<int64_t>(GetMark()));
        }
        uint8_t rest[400];
        const uint32_t mark = gInDataBufferPos;
        seen.push_back(ReadSome(rest, GetLength() - mark + 1));  // one past the end
        seen.push_back(GetMark() == mark);
        seen.push_back(ReadSome(rest, GetLength() - mark));
        int32_t past = 7;
        ReadLong(&past);
        seen.push_back(past);
        seen.push_back(StreamReadFailed());
        return seen;
    };

    ASSERT_TRUE(ReadFileIntoStream(path));
    const std::vector<int64_t> whole = readAll();
    ReleaseInputStream();

    ScopedGlobal<std::size_t> from(byte_stream_detail::gPiecedInputFrom, 0);
    for (const std::size_t piece : {std::size_t{7}, std::size_t{64}, std::size_t{4096}, std::size_t{1} << 20}) {
        SCOPED_TRACE(piece);
        ScopedGlobal<std::size_t> pieceBytes(byte_stream_detail::gInputPieceBytes, piece);
        ASSERT_TRUE(ReadFileIntoStreamInPieces(path.c_str()));
        EXPECT_EQ(gInDataBuffer.size(), std::min(piece, content.size())) << "the first piece alone";
        const uint8_t* const room = gInDataBuffer.data();
        EXPECT_EQ(readAll(), whole);
        EXPECT_EQ(gInDataBuffer.data(), room);
        EXPECT_TRUE(gInDataBuffer == content);
        ReleaseInputStream();
        EXPECT_EQ(GetLength(), 0u);
    }
    // Below the size for pieces, the file is read whole.
    ScopedGlobal<std::size_t> large(byte_stream_detail::gPiecedInputFrom, content.size() + 1);
    ASSERT_TRUE(ReadFileIntoStreamInPieces(path.c_str()));
    EXPECT_TRUE(gInDataBuffer == content);
}

// A file that ends before its measured length (one that shrank while its
// pieces were read) fails the read that reaches the missing bytes and every
// read after it, cleared or not, until the next input is taken in. A file
// of the system that is measured at a page and reads as a few bytes shows it
// without a race.
TEST_F(ByteStreamTest, FileEndingBeforeItsLengthFailsInPieces)
{
    const fs::path measured = "/sys/kernel/mm/transparent_hugepage/enabled";
    struct stat info;
    if (::stat(measured.c_str(), &info) != 0 || info.st_size != 4096)
        GTEST_SKIP() << "no file measured longer than it reads";
    ASSERT_TRUE(ReadFileIntoStream(measured));
    const Bytes readWhole(gInDataBuffer.begin(), gInDataBuffer.end());
    ASSERT_LT(readWhole.size(), 4096u);
    ASSERT_GT(readWhole.size(), 8u);

    ScopedGlobal<std::size_t> from(byte_stream_detail::gPiecedInputFrom, 0);
    ScopedGlobal<std::size_t> piece(byte_stream_detail::gInputPieceBytes, 4);
    ASSERT_TRUE(ReadFileIntoStreamInPieces(measured.c_str()));
    EXPECT_EQ(GetLength(), 4096u);
    Bytes got(readWhole.size());
    EXPECT_TRUE(ReadSome(got.data(), got.size()));
    EXPECT_EQ(got, readWhole);
    EXPECT_FALSE(StreamReadFailed()) << "the bytes there read";
    uint8_t b = 0x55;
    ReadByte(&b);
    EXPECT_EQ(b, 0x55);
    EXPECT_TRUE(StreamReadFailed());
    ClearStreamReadFailure();
    EXPECT_TRUE(StreamReadFailed()) << "a file that could not be read stays failed";
    ReleaseInputStream();
    ClearStreamReadFailure();
    EXPECT_FALSE(StreamReadFailed());
}

// A room given up while its copy runs (the stream's input replaced some
// other way) ends the copy first.
TEST_F(ByteStreamTest, RoomOfAFileReadInPiecesOutlivesItsCopy)
{
    Bytes content(1 << 20, 0x5A);
    const fs::path path = dir_ / "large.bin";
    PutFile(path, content);
    ScopedGlobal<std::size_t> from(byte_stream_detail::gPiecedInputFrom, 0);
    ScopedGlobal<std::size_t> piece(byte_stream_detail::gInputPieceBytes, 64);
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(ReadFileIntoStreamInPieces(path.c_str()));
        StreamBytes().swap(gInDataBuffer);
        gInDataBuffer = Bytes{1, 2, 3};
        gInDataBufferPos = 0;
        ClearStreamReadFailure();
        EXPECT_EQ(GetLength(), 3u);
        uint8_t bytes[4] = {};
        EXPECT_FALSE(ReadSome(bytes, 4));
        EXPECT_TRUE(ReadSome(bytes, 3));
    }
}

// A fixed run is taken whole or not at all, and never from the clipboard.
TEST_F(ByteStreamTest, FixedRunsAreTakenWholeOrNotAtAll)
{
    gInDataBuffer = {0x12, 0x34, 0x42, 0xC8, 0x00, 0x00, 0xFF};
    gInDataBufferPos = 0;
    const uint8_t* at = TakeFixedRun(6);
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(GetMark(), 6u);
    BigEndianRun run(at);
    int16_t s = 0;
    float f = 0.0f;
    run.Short(&s);
    run.Float(&f);
    EXPECT_EQ(s, 0x1234);
    EXPECT_EQ(f, 100.0f);

    EXPECT_EQ(TakeFixedRun(2), nullptr);
    EXPECT_EQ(GetMark(), 6u) << "a run that is not all there moves nothing";
    EXPECT_FALSE(StreamReadFailed()) << "the value-by-value reads that follow decide";

    gInDataBufferPos = 0;
    gUseScrap = 1;
    gPrivateScrap = {1, 2, 3, 4};
    gScrapIndex = 0;
    EXPECT_EQ(TakeFixedRun(2), nullptr);
    EXPECT_EQ(gScrapIndex, 0u);
    EXPECT_EQ(GetMark(), 0u);
    gUseScrap = 0;
}

// `Words` words of 16- and 32-bit values (32-bit ones at the words marked in
// `Pairs`) from a buffer that ends with them, taken as a group and value by
// value, read and written: the same values, nothing past them touched.
template <std::size_t Words, uint64_t Pairs>
void ExpectGroupAsValueByValue(const char* layout)
{
    SCOPED_TRACE(layout);
    Bytes file(2 * Words);
    for (std::size_t i = 0; i < file.size(); ++i)
        file[i] = static_cast<uint8_t>(0x11 * i + 0x80 * (i % 3));
    // Read as one group, and value by value into a record of the same layout.
    Bytes grouped(2 * Words + 8, 0xEE);
    Bytes plain(2 * Words + 8, 0xEE);
    BigEndianRun(file.data()).Mixed<Words, Pairs>(grouped.data());
    BigEndianRun values(file.data());
    for (std::size_t w = 0; w < Words;) {
        if ((Pairs >> w) & 1) {
            uint32_t v = 0;
            values.ULong(&v);
            std::memcpy(plain.data() + 2 * w, &v, 4);
            w += 2;
        } else {
            uint16_t v = 0;
            values.UShort(&v);
            std::memcpy(plain.data() + 2 * w, &v, 2);
            w += 1;
        }
    }
    EXPECT_EQ(grouped, plain);
    // Written back as one group: the file's bytes again.
    Bytes written(2 * Words + 8, 0xEE);
    BigEndianPutRun(written.data()).Mixed<Words, Pairs>(grouped.data());
    EXPECT_TRUE(std::equal(file.begin(), file.end(), written.begin()));
    EXPECT_TRUE(std::all_of(written.begin() + 2 * Words, written.end(), [](uint8_t b) { return b == 0xEE; }));
}

template <std::size_t Count>
void ExpectSizedGroupsAsValueByValue()
{
    SCOPED_TRACE(Count);
    Bytes file(4 * Count);
    for (std::size_t i = 0; i < file.size(); ++i)
        file[i] = static_cast<uint8_t>(0x35 * i + 7);
    for (const std::size_t size : {2, 4}) {
        Bytes grouped(4 * Count + 8, 0xEE);
        Bytes plain(4 * Count + 8, 0xEE);
        Bytes written(4 * Count + 8, 0xEE);
        BigEndianRun values(file.data());
        for (std::size_t i = 0; i < Count; ++i) {
            if (size == 2) {
                uint16_t v = 0;
                values.UShort(&v);
                std::memcpy(plain.data() + 2 * i, &v, 2);
            } else {
                uint32_t v = 0;
                values.ULong(&v);
                std::memcpy(plain.data() + 4 * i, &v, 4);
            }
        }
        if (size == 2) {
            BigEndianRun(file.data()).Shorts<Count>(grouped.data());
            BigEndianPutRun(written.data()).Shorts<Count>(grouped.data());
        } else {
            BigEndianRun(file.data()).Longs<Count>(grouped.data());
            BigEndianPutRun(written.data()).Longs<Count>(grouped.data());
        }
        EXPECT_EQ(grouped, plain) << size;
        EXPECT_TRUE(std::equal(file.begin(), file.begin() + static_cast<long>(size * Count), written.begin())) << size;
        EXPECT_TRUE(std::all_of(written.begin() + static_cast<long>(size * Count), written.end(),
                                [](uint8_t b) { return b == 0xEE; }))
            << size;
    }
}

// Groups of values turned at once: single values, shorter and longer than a
// group, a part left over, and layouts of 16- and 32-bit values mixed.
TEST_F(ByteStreamTest, GroupsOfValuesTurnAsValueByValue)
{
    ExpectSizedGroupsAsValueByValue<1>();
    ExpectSizedGroupsAsValueByValue<3>();
    ExpectSizedGroupsAsValueByValue<4>();
    ExpectSizedGroupsAsValueByValue<5>();
    ExpectSizedGroupsAsValueByValue<7>();
    ExpectSizedGroupsAsValueByValue<8>();
    ExpectSizedGroupsAsValueByValue<9>();
    ExpectSizedGroupsAsValueByValue<12>();
    ExpectSizedGroupsAsValueByValue<13>();
    ExpectSizedGroupsAsValueByValue<17>();
    ExpectGroupAsValueByValue<3, 1>("a long and a short");
    ExpectGroupAsValueByValue<8, 0>("eight shorts");
    ExpectGroupAsValueByValue<8, 1u << 0 | 1u << 2 | 1u << 4 | 1u << 6>("four longs");
    ExpectGroupAsValueByValue<8, 1u << 1 | 1u << 5>("longs between shorts");
    ExpectGroupAsValueByValue<14, 1u << 6 | 1u << 8 | 1u << 12>("a group and a part");
    ExpectGroupAsValueByValue<22, 1u << 0 | 1u << 2 | 1u << 4 | 1u << 6 | 1u << 14 | 1u << 16 | 1u << 20>(
        "a point's texture values, colours and style");
    ExpectGroupAsValueByValue<24, 0x555555>("twelve longs");
}

// The readers' version checks answer exactly for the listed versions, and no
// other number passes, however far from them.
TEST_F(ByteStreamTest, KnownVersionsAreExactlyTheListedOnes)
{
    const auto listed = [](int32_t version) {
        return std::find(std::begin(kStreamVersions), std::end(kStreamVersions), version) != std::end(kStreamVersions);
    };
    std::vector<int32_t> versions = {INT32_MIN, INT32_MIN + 10000, -10000, 0, 9999, 11201, 75535, INT32_MAX};
    for (int32_t v = 9900; v <= 11300; ++v)
        versions.push_back(v);
    for (int32_t v : versions) {
        SCOPED_TRACE(v);
        EXPECT_EQ(IsKnownStreamVersion(v), listed(v));
        EXPECT_EQ(StreamVersionFrom(v, 10450), listed(v) && v >= 10450);
    }
}

TEST_F(ByteStreamTest, ResetRestoresTheStartState)
{
    gInDataBuffer = {1};
    gInDataBufferPos = 1;
    gOutDataBuffer = {2};
    gUseScrap = 1;
    gPrivateScrap = {3};
    gScrapIndex = 1;
    sInputVersion = 10800;
    sInputPlatform = 2;
    sWriteVersion = 10900;
    int16_t dest = 0;
    ReadShort(&dest);
    ASSERT_TRUE(StreamReadFailed());

    ResetEngineGlobals();

    EXPECT_TRUE(gInDataBuffer.empty());
    EXPECT_EQ(gInDataBufferPos, 0u);
    EXPECT_TRUE(gOutDataBuffer.empty());
    EXPECT_EQ(gUseScrap, 0);
    EXPECT_TRUE(gPrivateScrap.empty());
    EXPECT_EQ(gScrapIndex, 0u);
    EXPECT_EQ(sInputVersion, 0);
    EXPECT_EQ(sInputPlatform, 0);
    EXPECT_EQ(sWriteVersion, 11200);
    EXPECT_FALSE(StreamReadFailed());
}

}  // namespace
