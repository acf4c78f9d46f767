// The sun tool's reading of a large host stream, timed beside one memcpy of
// the same bytes in the same iteration: the stream is the host's own file
// for a design (made by the host's writer) grown to 20 MB with plain line
// objects. The counter read_vs_memcpy is the figure to watch (at most 2).

#include "tools/zelvora/azf_file.h"
#include "tools/zelvora/byte_io.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace {

constexpr qsizetype kStreamBytes = 20 * 1024 * 1024;

// One top-level line object of the 12000 form with two points.
void WriteLineObject(ZLVByteWriter& out, int32_t id)
{
    out.WriteI16(300);
    out.WriteI32(id);
    out.WriteI16(6);
    out.WriteI32(0);
    out.WriteZeros(2 + 9 * 2 + 4 + 3 * 2 + 4 + 1 + 2);
    out.WriteI32(0);  // texture
    out.WriteZeros(2 * 2 + 8 * 4 + 2 + 4);
    for (int k = 0; k < 4; ++k) {
        out.WriteI32(0);
        out.WriteZeros(5 * 2);
    }
    out.WriteZeros(4 + 1 + 4 + 5 * 4 + 2 * 4);
    out.WriteI32(0);  // name
    out.WriteI32(0);
    out.WriteZeros(1 + 4 + 4);
    out.WriteI32(2);
    for (int p = 0; p < 2; ++p) {
        out.WriteZeros(4 + 2 + 4 + 1 + 12 * 4);
        out.WriteI32(0);
        out.WriteZeros(5 * 2);
        out.WriteI32(0);
        out.WriteZeros(5 * 2 + 5 * 4 + 2 * 2 + 5 * 4 + 4 + 2 * 4);
    }
}

QByteArray LargeHostStream()
{
    QTemporaryDir dir;
    QProcess maker;
    maker.start(QStringLiteral(ZLV_MAKE_HOST_EXCHANGE), {dir.path()});
    if (!maker.waitForFinished(60000) || maker.exitCode() != 0)
        return {};
    QFile file(dir.filePath(QStringLiteral("host_noblock.azf")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray stream = file.readAll();
    stream.chop(2);  // the object section's end tag comes after the added objects
    ZLVByteWriter objects;
    for (int32_t id = 1; stream.size() + objects.bytes().size() < kStreamBytes; ++id)
        WriteLineObject(objects, id);
    stream += objects.bytes();
    ZLVByteWriter tail;
    tail.WriteI16(500);
    tail.WriteI16(600);
    tail.WriteI32(0);
    tail.WriteI16(601);
    return stream + tail.bytes();
}

void BM_ReadLargeHostStream(benchmark::State& state)
{
    int argc = 1;
    char name[] = "zelvora_bench";
    char* argv[] = {name};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
    static const QByteArray stream = LargeHostStream();
    if (stream.isEmpty()) {
        state.SkipWithError("no host stream");
        return;
    }
    std::vector<char> copy(static_cast<std::size_t>(stream.size()));
    AZFReadContext context;
    context.now = QDateTime::currentDateTime();
    double readTotal = 0.0;
    double copyTotal = 0.0;
    for (auto _ : state) {
        const auto a = std::chrono::steady_clock::now();
        std::memcpy(copy.data(), stream.constData(), copy.size());
        benchmark::ClobberMemory();
        const auto b = std::chrono::steady_clock::now();
        const bool read = ReadAZFBytes(stream, context);
        benchmark::DoNotOptimize(read);
        const auto c = std::chrono::steady_clock::now();
        if (!read || LastAZFReadTrace().endPosition != static_cast<std::size_t>(stream.size())) {
            state.SkipWithError("the stream was not read to its end");
            return;
        }
        copyTotal += std::chrono::duration<double>(b - a).count();
        readTotal += std::chrono::duration<double>(c - b).count();
        state.SetIterationTime(std::chrono::duration<double>(c - b).count());
    }
    state.counters["read_vs_memcpy"] = copyTotal > 0 ? readTotal / copyTotal : 0.0;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * stream.size());
}
BENCHMARK(BM_ReadLargeHostStream)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
