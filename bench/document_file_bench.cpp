// Saving, opening and one undo snapshot of a large design, each measured in
// the same iteration as plain file calls moving the same bytes: a design of
// plain outlines at 1,000, 10,000, 100,000 and 200,000 objects, and a house
// (walls with doors and windows, rooms, dimensions, roofs, texts) at 1,000,
// 4,000, 16,000 and 64,000 objects, opened with the program's hooks in place.
// The ratio counters are the figures to watch:
//   save_vs_plain      save / (write, fsync and rename of the same bytes)
//   open_vs_plain      open / (read of the same bytes into room starting on a page)
//   snapshot_vs_plain  one undo snapshot / (write of the same bytes)
// and us_per_object shows whether a cost grows faster than the design.

#include "bench/bench_support.h"
#include "engine/fileformats/document_file.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/construct3d/construct3d_hooks.h"
#include "engine/construct3d/roofs.h"
#include "engine/model/document.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/type_data.h"
#include "engine/openings3d/wall_faces.h"
#include "engine/plan/plan_hooks.h"
#include "engine/tracking/install_hooks.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The scratch folder of every design, also the program's temporary folder
// (where the snapshots go). Removed at exit, after the designs.
struct ScratchFolder {
    fs::path path;
    ScratchFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "domisto-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        path = pattern;
        ::setenv("TMPDIR", path.c_str(), 1);
        ::unsetenv("XDG_RUNTIME_DIR");
    }
    ~ScratchFolder()
    {
        std::error_code error;
        fs::remove_all(path, error);
    }
};

const fs::path& Scratch()
{
    static ScratchFolder folder;
    return folder.path;
}

Objex* NewObject(int16_t type, bool closed, Layer* layer, std::initializer_list<std::pair<float, float>> points)
{
    Objex* object = CreateObject(type, closed ? 1 : 0, 1, RGBColor{65535, 65535, 65535}, RGBColor{}, 1.0f, 6, 0,
                                 FloatRect{}, nullptr, nullptr, nullptr, layer, nullptr);
    if (!object)
        std::abort();
    for (const auto& [x, z] : points)
        AppendPointToObject(CreatePointAt(x, 0.0f, z, object), object);
    return object;
}

void FillOutlines(DocumentModel* document, int count)
{
    const int16_t kinds[] = {kClosedPolygonObj, kRectangleObj, kLineObj, kOpenPolygonObj};
    int made = 0;
    for (Layer* layer = document->itsLayers; layer; layer = layer->next) {
        const int share = layer->next ? count / 3 : count - made;
        for (int i = 0; i < share; ++i, ++made) {
            const float x = static_cast<float>(made % 200) * 10.0f;
            const float z = static_cast<float>(made / 200) * 10.0f;
            Objex* object = NewObject(kinds[made % 4], true, layer, {{x, z}, {x + 8, z}, {x + 8, z + 8}, {x, z + 8}});
            AppendObjectToLayer(object, layer);
        }
    }
}

// A door, window or wall dimension on the wall's first segment, centred `at` from its start.
void Attach(Objex* wall, int16_t type, int32_t subtype, float at, float width)
{
    Poinz* a = wall->firstPoint;
    Poinz* b = a->next;
    auto* record = new AttachmentRecord();
    record->attachType = type;
    record->style = type == kDoorObj ? kDoorwayStyle : 0;
    record->startPoint = a;
    record->endPoint = b;
    record->width = width;
    record->height = 80.0f;
    record->startDistance = at;
    record->endDistance = GetLineLength(a->position.x, a->position.z, b->position.x, b->position.z) - at;
    Objex* child = CreateObject(type, 0, 1, RGBColor{}, RGBColor{}, 1.0f, 0, 0, FloatRect{}, nullptr, nullptr,
                                nullptr, nullptr, record);
    child->subtype = subtype;
    for (int i = 0; i < (type == kComponentObj ? 3 : 2); ++i)
        AppendPointToObject(CreatePointAt(a->position.x, 0.0f, a->position.z, child), child);
    AppendChildToObject(child, wall);
}

// Houses of 13 objects on the first floor, 80 to a row: four walls (trimmed
// on both sides) with a door or window each, the first with a wall
// dimension, a room, a dimension, a hip roof and a text.
void FillHouses(DocumentModel* document, int count)
{
    Layer* layer = document->itsCurLayer;
    constexpr float kSide = 150.0f;
    for (int house = 0; house < (count + 12) / 13; ++house) {
        const float x = static_cast<float>(house % 80) * 200.0f;
        const float z = static_cast<float>(house / 80) * 200.0f;
        const std::pair<float, float> corners[4] = {{x, z}, {x + kSide, z}, {x + kSide, z + kSide}, {x, z + kSide}};
        for (int side = 0; side < 4; ++side) {
            const auto [x1, z1] = corners[side];
            const auto [x2, z2] = corners[(side + 1) % 4];
            Objex* wall = NewObject(kWallObj, false, layer, {{x1, z1}, {x2, z2}});
            wall->penWidth = 6.0f;
            for (Poinz* p = wall->firstPoint; p; p = p->next) {
                p->leftTrim = reinterpret_cast<intptr_t>(NewWallSideRecord(false));
                p->rightTrim = reinterpret_cast<intptr_t>(NewWallSideRecord(false));
            }
            Attach(wall, side % 2 == 0 ? kDoorObj : kWindowObj, 0, 50.0f, 30.0f);
            if (side == 0)
                Attach(wall, kComponentObj, kWallDimensionComponent, 110.0f, 2.0f);
            AppendObjectToLayer(wall, layer);
        }
        AppendObjectToLayer(NewObject(kFloorObj, true, layer, {corners[0], corners[1], corners[2], corners[3]}),
                            layer);
        AppendObjectToLayer(NewObject(kDimensionObj, false, layer, {{x, z - 20}, {x + kSide, z - 20}}), layer);
        Objex* roof = NewObject(kRoofObj, true, layer,
                                {{x - 10, z - 10}, {x + kSide + 10, z - 10}, {x + kSide + 10, z + kSide + 10},
                                 {x - 10, z + kSide + 10}});
        roof->textureID = kHipRoof;
        roof->penWidth = 12.0f;
        AppendObjectToLayer(roof, layer);
        Objex* text = NewObject(kStandardTextObj, false, layer, {{x + 40, z + 70}});
        text->typeData = std::strcpy(new char[8], "Kitchen");
        AppendObjectToLayer(text, layer);
    }
}

enum class Kind { kOutlines, kHouses };

// A design of `objects` objects of the kind, saved once; `bytes` is the
// saved file, for the plain baselines.
struct LargeDesign {
    int objects = 0;
    Kind kind = Kind::kOutlines;
    fs::path plan;
    DocumentModel* document = nullptr;
    std::string bytes;

    LargeDesign(int count, Kind what) : objects(count), kind(what)
    {
        plan = Scratch() / ((what == Kind::kHouses ? "houses-" : "large-") + std::to_string(count) + ".dsp");
        document = CreateDocumentModelWithUndo();
        if (what == Kind::kHouses)
            FillHouses(document, count);
        else
            FillOutlines(document, count);
        if (KeyFileWrite(plan.c_str(), 1) != 1)
            std::abort();
        std::ifstream in(plan, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ~LargeDesign() { DisposeDocumentModel(document); }
};

// One design at a time, so that the largest is never held beside the others.
// The hooks are those of the program, installed by every bench, so that the
// figures do not hang on what ran before.
LargeDesign& Design(int objects, Kind kind)
{
    Scratch();  // made before the designs, so removed after them
    InstallConstruct3DHooks();
    InstallOpenings3DHooks();
    InstallTrackingHooks();
    InstallPlanViewHooks();
    InstallFileFormatHooks();
    // Made with the first design, after the document list it is registered
    // in, so that it is freed before that list at exit.
    static std::unique_ptr<LargeDesign> design = std::make_unique<LargeDesign>(objects, kind);
    if (design->objects != objects || design->kind != kind) {
        design.reset();
        design = std::make_unique<LargeDesign>(objects, kind);
    }
    gCurDocument = design->document;
    return *design;
}

// Top-level objects and their children, on every layer.
int64_t CountList(const Objex* first)
{
    int64_t count = 0;
    for (const Objex* object = first; object; object = object->next)
        count += 1 + CountList(object->firstChild);
    return count;
}

int64_t CountDesignObjects(const DocumentModel* document)
{
    int64_t count = 0;
    for (const Layer* layer = document->itsLayers; layer; layer = layer->next)
        count += CountList(layer->firstObject);
    return count;
}

bool WriteWhole(const fs::path& path, const std::string& bytes, bool flush)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ok = (!flush || ::fsync(fd) == 0) && ok;
    return ::close(fd) == 0 && ok;
}

// Room for the plain read, starting on a page boundary and touched once
// before the clock runs. The kernel's copy from the page cache slows to half
// its speed or less when its stores land a few bytes behind its loads in a
// page (a heap block of that size starts 16 bytes into one), and where the
// heap put a vector changed from run to run: on a page boundary the
// baseline is the fast plain read every time. A room of a large page or
// more is asked for in large pages, as the open asks for its stream room.
class PageAlignedBytes {
public:
    explicit PageAlignedBytes(std::size_t size)
        : size_(size), data_(static_cast<char*>(std::aligned_alloc(AlignmentFor(size), Rounded(size))))
    {
        if (!data_)
            std::abort();
#if defined(MADV_HUGEPAGE)
        if (AlignmentFor(size) == kLargePage)
            ::madvise(data_.get(), Rounded(size), MADV_HUGEPAGE);
#endif
        std::memset(data_.get(), 0, size_);
    }
    char* data() const { return data_.get(); }
    std::size_t size() const { return size_; }

private:
    static constexpr std::size_t kPage = 4096;
    static constexpr std::size_t kLargePage = std::size_t{2} << 20;
    static std::size_t AlignmentFor(std::size_t size) { return size >= kLargePage ? kLargePage : kPage; }
    static std::size_t Rounded(std::size_t size)
    {
        const std::size_t align = AlignmentFor(size);
        return (size + align - 1) / align * align;
    }
    struct Free {
        void operator()(char* bytes) const { std::free(bytes); }
    };
    std::size_t size_;
    std::unique_ptr<char, Free> data_;
};

bool ReadWhole(const fs::path& path, const PageAlignedBytes& bytes)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::read(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ::close(fd);
    return ok;
}

// Runs the operation and its baseline in every iteration, alternating which
// goes first; the operation's time is the benchmark's time. `check` looks at
// the operation's result once its clock has stopped.
template <typename Operation, typename Baseline, typename Check = bool (*)()>
void MeasureBeside(benchmark::State& state, const LargeDesign& design, const char* ratioName,
                   Operation operation, Baseline baseline, Check check = [] { return true; })
{
    double operationTotal = 0.0, baselineTotal = 0.0;
    bool operationFirst = true;
    for (auto _ : state) {
        double operationSeconds = 0.0, baselineSeconds = 0.0;
        for (int turn = 0; turn < 2; ++turn) {
            const bool isOperation = (turn == 0) == operationFirst;
            const BenchClock::time_point start = BenchClock::now();
            bool ok = isOperation ? operation() : baseline();
            const double seconds = Seconds(start, BenchClock::now());
            ok = ok && (!isOperation || check());
            if (!ok) {
                state.SkipWithError(isOperation ? "operation failed" : "baseline failed");
                return;
            }
            (isOperation ? operationSeconds : baselineSeconds) = seconds;
        }
        operationFirst = !operationFirst;
        operationTotal += operationSeconds;
        baselineTotal += baselineSeconds;
        state.SetIterationTime(operationSeconds);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["plain_ms"] = baselineTotal / iterations * 1e3;
    state.counters[ratioName] = baselineTotal > 0.0 ? operationTotal / baselineTotal : 0.0;
    state.counters["us_per_object"] = operationTotal / iterations / design.objects * 1e6;
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(design.bytes.size()));
}

// The snapshots go to the scratch folder whatever another bench left in
// TMPDIR, and a failed restore elsewhere must not leave undo switched off.
void UseScratchForSnapshots()
{
    ::setenv("TMPDIR", Scratch().c_str(), 1);
    gUndoActive = 1;
}

void Save(benchmark::State& state, Kind kind)
{
    LargeDesign& design = Design(static_cast<int>(state.range(0)), kind);
    const fs::path plain = Scratch() / "plain-save.bin";
    const fs::path plainTemp = Scratch() / "plain-save.tmp";
    MeasureBeside(
        state, design, "save_vs_plain", [&] { return KeyFileWrite(design.plan.c_str(), 1) == 1; },
        [&] { return WriteWhole(plainTemp, design.bytes, true) && ::rename(plainTemp.c_str(), plain.c_str()) == 0; });
}

// Every open must give the design back whole: a read that lost objects would
// time well. The count is a walk of the whole design, not part of the open.
// The saves and snapshots run before leave hundreds of megabytes for the
// kernel to write back, which it does beside the opens and slows the larger
// ones severalfold; they are written out before the clock starts.
void Open(benchmark::State& state, Kind kind)
{
    LargeDesign& design = Design(static_cast<int>(state.range(0)), kind);
    const int64_t objects = CountDesignObjects(design.document);
    const PageAlignedBytes buffer(design.bytes.size());
    ::sync();
    MeasureBeside(
        state, design, "open_vs_plain", [&] { return KeyFileRead(design.plan.c_str()) == 1; },
        [&] { return ReadWhole(design.plan, buffer); },
        [&] { return CountDesignObjects(design.document) == objects; });
}

void StoreSnapshot(benchmark::State& state, Kind kind)
{
    LargeDesign& design = Design(static_cast<int>(state.range(0)), kind);
    UseScratchForSnapshots();
    const fs::path plain = Scratch() / "plain-snapshot.bin";
    MeasureBeside(
        state, design, "snapshot_vs_plain",
        [&] {
            // Always the second slot, so that the files stay three (two slots, the spare).
            design.document->itsFirstUndo = design.document->itsLastUndo = design.document->itsCurrentUndo = 1;
            return StoreUndo("Move") == 1;
        },
        [&] { return WriteWhole(plain, design.bytes, false); });
}

void BM_SaveDocument(benchmark::State& state) { Save(state, Kind::kOutlines); }
void BM_OpenDocument(benchmark::State& state) { Open(state, Kind::kOutlines); }
void BM_StoreUndo(benchmark::State& state) { StoreSnapshot(state, Kind::kOutlines); }
void BM_SaveHouses(benchmark::State& state) { Save(state, Kind::kHouses); }
void BM_OpenHouses(benchmark::State& state) { Open(state, Kind::kHouses); }
void BM_StoreUndoHouses(benchmark::State& state) { StoreSnapshot(state, Kind::kHouses); }

void ForSize(benchmark::internal::Benchmark* bench, int objects)
{
    bench->ArgName("objects")->Arg(objects)->UseManualTime()->Unit(benchmark::kMillisecond);
}

// Grouped by size, so that each design is built once in the usual order.
BENCHMARK(BM_SaveDocument)->Apply([](auto* bench) { ForSize(bench, 1'000); });
BENCHMARK(BM_OpenDocument)->Apply([](auto* bench) { ForSize(bench, 1'000); });
BENCHMARK(BM_StoreUndo)->Apply([](auto* bench) { ForSize(bench, 1'000); });
BENCHMARK(BM_SaveDocument)->Apply([](auto* bench) { ForSize(bench, 10'000); });
BENCHMARK(BM_OpenDocument)->Apply([](auto* bench) { ForSize(bench, 10'000); });
BENCHMARK(BM_StoreUndo)->Apply([](auto* bench) { ForSize(bench, 10'000); });
BENCHMARK(BM_SaveDocument)->Apply([](auto* bench) { ForSize(bench, 100'000); });
BENCHMARK(BM_OpenDocument)->Apply([](auto* bench) { ForSize(bench, 100'000); });
BENCHMARK(BM_StoreUndo)->Apply([](auto* bench) { ForSize(bench, 100'000); });
BENCHMARK(BM_SaveDocument)->Apply([](auto* bench) { ForSize(bench, 200'000); });
BENCHMARK(BM_OpenDocument)->Apply([](auto* bench) { ForSize(bench, 200'000); });
BENCHMARK(BM_StoreUndo)->Apply([](auto* bench) { ForSize(bench, 200'000); });
BENCHMARK(BM_SaveHouses)->Apply([](auto* bench) { ForSize(bench, 1'000); });
BENCHMARK(BM_OpenHouses)->Apply([](auto* bench) { ForSize(bench, 1'000); });
BENCHMARK(BM_StoreUndoHouses)->Apply([](auto* bench) { ForSize(bench, 1'000); });
BENCHMARK(BM_SaveHouses)->Apply([](auto* bench) { ForSize(bench, 4'000); });
BENCHMARK(BM_OpenHouses)->Apply([](auto* bench) { ForSize(bench, 4'000); });
BENCHMARK(BM_StoreUndoHouses)->Apply([](auto* bench) { ForSize(bench, 4'000); });
BENCHMARK(BM_SaveHouses)->Apply([](auto* bench) { ForSize(bench, 16'000); });
BENCHMARK(BM_OpenHouses)->Apply([](auto* bench) { ForSize(bench, 16'000); });
BENCHMARK(BM_StoreUndoHouses)->Apply([](auto* bench) { ForSize(bench, 16'000); });
BENCHMARK(BM_SaveHouses)->Apply([](auto* bench) { ForSize(bench, 64'000); });
BENCHMARK(BM_OpenHouses)->Apply([](auto* bench) { ForSize(bench, 64'000); });
BENCHMARK(BM_StoreUndoHouses)->Apply([](auto* bench) { ForSize(bench, 64'000); });

}  // namespace
