// Opening a large plan in the host: the document's read (the file, then the
// trace image check, deselection, the colour preferences and a fresh undo
// ring) beside the plain file read it starts with, at 20,000 objects. The
// counter to watch, read_vs_keyfileread, should stay at 2.5 or below.

#include "bench/bench_support.h"
#include "engine/fileformats/document_file.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "shell/core/document.h"

#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace {

// Small outlines spread over the three floors of the current document.
void FillDesign(DocumentModel* document, int count)
{
    // The running number of the next outline, carried from floor to floor, so the grid goes on
    // where the floor above left off instead of starting again at the origin.
    int made = 0;
    for (Layer* layer = document->itsLayers; layer; layer = layer->next) {
        // The last floor takes what the division left over: 20,000 on three floors gives 6,666,
        // 6,666 and 6,668.
        const int share = layer->next ? count / 3 : count - made;
        for (int i = 0; i < share; ++i, ++made) {
            // Rows of 200 at a pitch of 10, so the 8-unit squares never touch; outline 450 lands
            // at x 500, z 20.
            const float x = static_cast<float>(made % 200) * 10.0f;
            const float z = static_cast<float>(made / 200) * 10.0f;
            Objex* object = CreateObject(kRectangleObj, 1, 1, RGBColor{65535, 65535, 65535}, RGBColor{}, 1.0f, 6, 0,
                                         FloatRect{}, nullptr, nullptr, nullptr, layer, nullptr);
            if (!object)
                std::abort();
            const float corners[4][2] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}};
            for (const auto& corner : corners)
                AppendPointToObject(CreatePointAt(x + corner[0], 0.0f, z + corner[1], object), object);
            AppendObjectToLayer(object, layer);
        }
    }
}

// Writes the filled source once, then has a second document read it back both ways in each
// iteration, so the two totals cover the same file and the same receiving document.
void BM_HostReadFromFile(benchmark::State& state)
{
    ScratchTmpDir scratch;
    const QString plan = scratch.folder.filePath("large.pro");
    std::unique_ptr<QDVDocument> source = QDVDocument::create();
    std::unique_ptr<QDVDocument> target = QDVDocument::create();
    if (!source || !target)
        std::abort();
    FillDesign(source->documentModel(), static_cast<int>(state.range(0)));
    if (!source->writeToFile(plan))
        std::abort();
    const QByteArray path = plan.toLocal8Bit();

    double plainTotal = 0.0;
    double readTotal = 0.0;
    bool readFirst = false;
    for (auto _ : state) {
        readFirst = !readFirst;
        for (int pass = 0; pass < 2; ++pass) {
            // The order swaps with each iteration: read then plain in the first, plain then read
            // in the second. Neither way always gains from coming after the other.
            const bool read = (pass == 0) == readFirst;
            const auto start = BenchClock::now();
            bool ok = false;
            if (read) {
                ok = target->readFromFile(plan);
            } else {
                // KeyFileRead is given only a path, so the target has to be the current document
                // during the call.
                const ScopedGlobal<DocumentModel*> current(gCurDocument, target->documentModel());
                ok = KeyFileRead(path.constData()) != 0;
            }
            const double seconds = Seconds(start, BenchClock::now());
            if (!ok)
                std::abort();
            (read ? readTotal : plainTotal) += seconds;
        }
    }
    state.counters["read_ms"] = readTotal / static_cast<double>(state.iterations()) * 1e3;
    state.counters["keyfileread_ms"] = plainTotal / static_cast<double>(state.iterations()) * 1e3;
    state.counters["read_vs_keyfileread"] = plainTotal > 0.0 ? readTotal / plainTotal : 0.0;
    // Both documents go while the scratch folder still exists.
    target.reset();
    source.reset();
}
BENCHMARK(BM_HostReadFromFile)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
