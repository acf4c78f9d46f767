// The CAD kit writing and reading a DXF of 200,000 entities, each beside a
// raw baseline in the same run: the same group-code lines written with
// buffered fwrite (numbers formatted with to_chars), and the same file split
// into code and value pairs with from_chars. The kit's write replaces the
// file durably (flushed to disk); the baseline is measured with and without
// that flush.

#include "bench/cadkit_large_drawing.h"
#include "platform/cadkit/dxf_groups.h"
#include "platform/cadkit/entities.h"
#include "platform/cadkit/files.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace cadkit;

// One DXF group, with its number parsed ahead so that the raw writer times formatting and not
// parsing. Depending on the type, either real or integer is filled, or neither and the text alone
// counts.
struct Pair {
    int code;
    dxf::ValueType type;
    std::string text;
    double real = 0;
    long long integer = 0;
};

// Input shared by all four benchmarks: the database for the kit's writer, the pairs for the raw
// writer, read.dxf for both readers, and the text's size for every throughput figure.
struct Fixture {
    fs::path folder;
    std::unique_ptr<Database> db = cadkit_bench::LargeDrawing();
    std::string text;          // the kit's file
    std::vector<Pair> pairs;   // its groups, for the baseline writer

    Fixture()
    {
        // mkdtemp replaces the six X characters in place, so the string must be writable and holds
        // the real folder name afterwards.
        std::string pattern = (fs::temp_directory_path() / "cadkit-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        folder = pattern;
        text = writeDxf(*db, Version::R2004, 16, false);
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before a reader opens it.
        std::ofstream(folder / "read.dxf", std::ios::binary) << text;
        std::size_t pos = 0;
        while (pos < text.size()) {
            // A group is two lines, code then value. For "  0\nSECTION\n" a is 3 and b is 11, the
            // value is the 7 characters from 4, and the next group starts at 12. Each value line
            // must end in a newline: without one, b + 1 would wrap to 0 and the scan would start
            // over.
            std::size_t a = text.find('\n', pos), b = text.find('\n', a + 1);
            Pair p;
            std::string codeText = text.substr(pos, a - pos);
            p.code = std::stoi(codeText);
            p.type = dxf::TypeOfCode(p.code);
            p.text = text.substr(a + 1, b - a - 1);
            if (p.type == dxf::ValueType::Double)
                p.real = std::stod(p.text);
            else if (p.type == dxf::ValueType::Int16 || p.type == dxf::ValueType::Int32)
                p.integer = std::stoll(p.text);
            pairs.push_back(std::move(p));
            pos = b + 1;
        }
    }
    ~Fixture() { fs::remove_all(folder); }
};

// The fixture is built on the first call, which each benchmark makes before its timed loop, so the
// set-up is not measured. Its folder is removed when statics are destroyed at exit.
Fixture& TheFixture()
{
    static Fixture fixture;
    return fixture;
}

// Throughput is based on the size of the fixture's text, as in the raw writer, so the two rates
// compare directly.
void BM_CadkitWriteDxf(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state)
        writeFile(*f.db, f.folder / "kit.dxf", SaveType::DXF, Version::R2004);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.text.size()));
}
BENCHMARK(BM_CadkitWriteDxf)->Unit(benchmark::kMillisecond);

// The same lines, formatted and written with buffered fwrite.
void BM_RawDxfWrite(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state) {
        FILE* out = std::fopen((f.folder / "raw.dxf").c_str(), "wb");
        char buf[64];
        for (const Pair& p : f.pairs) {
            // to_chars writes no terminator and returns the end of the digits, so the newline goes
            // there: code 10 becomes three bytes.
            auto r = std::to_chars(buf, buf + sizeof buf, p.code);
            *r.ptr++ = '\n';
            std::fwrite(buf, 1, r.ptr - buf, out);
            if (p.type == dxf::ValueType::Double)
                r = std::to_chars(buf, buf + sizeof buf, p.real, std::chars_format::general, 16);
            else if (p.type == dxf::ValueType::Int16 || p.type == dxf::ValueType::Int32)
                r = std::to_chars(buf, buf + sizeof buf, p.integer);
            else {
                // Text can be longer than buf, so it is written directly. Setting r.ptr back to
                // buf leaves just the newline for the shared write below.
                std::fwrite(p.text.data(), 1, p.text.size(), out);
                r.ptr = buf;
            }
            *r.ptr++ = '\n';
            std::fwrite(buf, 1, r.ptr - buf, out);
        }
        // fsync sees only what has reached the system, so stdio's own buffer has to be emptied
        // first.
        std::fflush(out);
        if (state.range(0))
            ::fsync(fileno(out));
        std::fclose(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.text.size()));
}
// Registers two runs: argument 0 skips the fsync and 1 includes it.
BENCHMARK(BM_RawDxfWrite)->ArgName("fsync")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CadkitReadDxf(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state) {
        // The result goes out of scope in each iteration, so releasing it is part of the measured
        // time.
        auto db = readFile(f.folder / "read.dxf");
        benchmark::DoNotOptimize(db.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.text.size()));
}
BENCHMARK(BM_CadkitReadDxf)->Unit(benchmark::kMillisecond);

// The file read whole and split into code and value pairs, numbers parsed.
void BM_RawDxfSplit(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state) {
        // Opening and reading are timed too, because the kit's reader also starts from a path.
        std::ifstream in(f.folder / "read.dxf", std::ios::binary);
        std::string data((std::istreambuf_iterator<char>(in)), {});
        const char* p = data.data();
        const char* end = p + data.size();
        double sum = 0;
        std::size_t groups = 0;
        while (p < end) {
            const char* nl = static_cast<const char*>(std::memchr(p, '\n', end - p));
            int code = 0;
            const char* c = p;
            // Unlike stoi, from_chars does not skip blanks; a padded line such as " 10" would
            // leave the code at 0.
            while (*c == ' ')
                ++c;
            std::from_chars(c, nl, code);
            const char* v = nl + 1;
            const char* vl = static_cast<const char*>(std::memchr(v, '\n', end - v));
            // A last value without a newline runs to the end of the data; p then passes end and
            // the loop stops.
            if (!vl)
                vl = end;
            dxf::ValueType type = dxf::TypeOfCode(code);
            if (type == dxf::ValueType::Double) {
                double value = 0;
                std::from_chars(v, vl, value);
                sum += value;
            } else if (type == dxf::ValueType::Int16 || type == dxf::ValueType::Int32) {
                long value = 0;
                std::from_chars(v, vl, value);
                // Adding each number to the sum, which is kept alive after the loop, stops the
                // compiler from dropping the parsing.
                sum += static_cast<double>(value);
            }
            ++groups;
            p = vl + 1;
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(groups);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.text.size()));
}
BENCHMARK(BM_RawDxfSplit)->Unit(benchmark::kMillisecond);

}  // namespace
