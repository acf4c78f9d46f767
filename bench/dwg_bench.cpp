// The CAD kit writing and reading a DWG 2000 and a 2004 file of 200,000 entities, each
// beside plain stdio moving the same bytes in the same run: fwrite of each
// object record (the kit's write also replaces the file durably, so the
// baseline is measured with and without the flush to disk), and fread of the
// same records, each at its offset, as a reader that keeps nothing would.

#include "bench/cadkit_large_drawing.h"
#include "platform/cadkit/dwg.h"
#include "platform/cadkit/dwg_paged.h"
#include "platform/cadkit/files.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace cadkit;

struct DwgFixture {
  fs::path folder;
  std::unique_ptr<Database> db = cadkit_bench::LargeDrawing();
  std::vector<uint8_t> bytes, bytes2004;
  std::vector<std::pair<size_t, size_t>> pieces;  // offset and length of the file's parts

  DwgFixture() {
    std::string pattern = (fs::temp_directory_path() / "cadkit-dwg-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    folder = pattern;
    writeDwg(*db, Version::R2000, bytes);
    std::ofstream(folder / "read.dwg", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    writeDwg(*db, Version::R2004, bytes2004);
    std::ofstream(folder / "read2004.dwg", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes2004.data()), static_cast<std::streamsize>(bytes2004.size()));
    // Split the file into pieces of the size of an average object record.
    const size_t piece = bytes.size() / cadkit_bench::kEntities;
    for (size_t at = 0; at < bytes.size(); at += piece) pieces.emplace_back(at, std::min(piece, bytes.size() - at));
  }
  ~DwgFixture() { fs::remove_all(folder); }
};

DwgFixture& TheDwgFixture() {
  static DwgFixture fixture;
  return fixture;
}

void BM_CadkitWriteDwg2000(benchmark::State& state) {
  DwgFixture& f = TheDwgFixture();
  for (auto _ : state) writeFile(*f.db, f.folder / "kit.dwg", SaveType::DWG, Version::R2000);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
}
BENCHMARK(BM_CadkitWriteDwg2000)->Unit(benchmark::kMillisecond);

void BM_RawDwgWrite(benchmark::State& state) {
  DwgFixture& f = TheDwgFixture();
  for (auto _ : state) {
    FILE* out = std::fopen((f.folder / "raw.dwg").c_str(), "wb");
    for (const auto& [at, length] : f.pieces) std::fwrite(f.bytes.data() + at, 1, length, out);
    std::fflush(out);
    if (state.range(0)) ::fsync(fileno(out));
    std::fclose(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
}
BENCHMARK(BM_RawDwgWrite)->ArgName("fsync")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CadkitReadDwg2000(benchmark::State& state) {
  DwgFixture& f = TheDwgFixture();
  for (auto _ : state) {
    auto db = readFile(f.folder / "read.dwg");
    benchmark::DoNotOptimize(db.get());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
}
BENCHMARK(BM_CadkitReadDwg2000)->Unit(benchmark::kMillisecond);

// 2004 files are packed: their rate is counted in the bytes of the 2000 file,
// the same drawing, so it compares with the plain I/O of those bytes.
void BM_CadkitWriteDwg2004(benchmark::State& state) {
  DwgFixture& f = TheDwgFixture();
  for (auto _ : state) writeFile(*f.db, f.folder / "kit2004.dwg", SaveType::DWG, Version::R2004);
  state.counters["file_bytes"] = static_cast<double>(f.bytes2004.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
}
BENCHMARK(BM_CadkitWriteDwg2004)->Unit(benchmark::kMillisecond);

void BM_CadkitReadDwg2004(benchmark::State& state) {
  DwgFixture& f = TheDwgFixture();
  for (auto _ : state) {
    auto db = readFile(f.folder / "read2004.dwg");
    benchmark::DoNotOptimize(db.get());
  }
  state.counters["file_bytes"] = static_cast<double>(f.bytes2004.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
}
BENCHMARK(BM_CadkitReadDwg2004)->Unit(benchmark::kMillisecond);

void BM_RawDwgRead(benchmark::State& state) {
  DwgFixture& f = TheDwgFixture();
  std::vector<uint8_t> buffer(f.bytes.size());
  for (auto _ : state) {
    FILE* in = std::fopen((f.folder / "read.dwg").c_str(), "rb");
    size_t got = 0;
    for (const auto& [at, length] : f.pieces) {
      std::fseek(in, static_cast<long>(at), SEEK_SET);
      got += std::fread(buffer.data() + at, 1, length, in);
    }
    std::fclose(in);
    benchmark::DoNotOptimize(got);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
}
BENCHMARK(BM_RawDwgRead)->Unit(benchmark::kMillisecond);

// DWG 2004 page decompression alone: the 2000 file's bytes packed in pages of
// the 2004 page size, unpacked again, beside a plain copy of as many bytes.
struct PackedPages {
  static constexpr size_t kPage = 0x7400;
  std::vector<std::vector<uint8_t>> pages;
  size_t inflated = 0;
  PackedPages() {
    const std::vector<uint8_t>& bytes = TheDwgFixture().bytes;
    for (size_t at = 0; at + 4 <= bytes.size(); at += kPage) {
      pages.emplace_back();
      DwgCompress(std::span(bytes).subspan(at, std::min(kPage, bytes.size() - at)), pages.back());
      inflated = at + std::min(kPage, bytes.size() - at);
    }
  }
};

PackedPages& ThePackedPages() {
  static PackedPages pages;
  return pages;
}

// Pages are unpacked two at a time, as the reader does (arg 1), or one by
// one, as a page on its own is (arg 0).
void BM_CadkitDecompressDwg2004(benchmark::State& state) {
  PackedPages& p = ThePackedPages();
  std::vector<uint8_t> out(p.inflated);
  auto page = [&](size_t k) { return std::span(out).subspan(k * PackedPages::kPage, std::min(PackedPages::kPage, p.inflated - k * PackedPages::kPage)); };
  for (auto _ : state) {
    size_t k = 0;
    if (state.range(0)) {
      for (; k + 1 < p.pages.size(); k += 2) DwgDecompressTwo(p.pages[k], page(k), p.pages[k + 1], page(k + 1));
    }
    for (; k < p.pages.size(); ++k) DwgDecompress(p.pages[k], page(k));
    benchmark::DoNotOptimize(out.data());
  }
  size_t packed = 0;
  for (const std::vector<uint8_t>& page : p.pages) packed += page.size();
  state.counters["packed_share"] = static_cast<double>(packed) / static_cast<double>(p.inflated);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * p.inflated));
}
BENCHMARK(BM_CadkitDecompressDwg2004)->ArgName("two")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_RawByteCopy(benchmark::State& state) {
  PackedPages& p = ThePackedPages();
  const std::vector<uint8_t>& bytes = TheDwgFixture().bytes;
  std::vector<uint8_t> out(p.inflated);
  for (auto _ : state) {
    std::memcpy(out.data(), bytes.data(), p.inflated);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * p.inflated));
}
BENCHMARK(BM_RawByteCopy)->Unit(benchmark::kMillisecond);

}  // namespace
