// The component tool's roof-pitch constraint of one dragged point: at 44
// degrees (a pitch found at n = 12) and at 89.99 degrees (no pitch below
// n = 32000), next to one atan2 call in the same run. Goal: each constraint at
// most 20 times the atan2 call.

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/groups_floors.h"
#include "engine/tracking/tracking_context.h"
#include "tools/portano/tracking_points.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

// A document to constrain in, a drag under way, for the bench's time.
struct PitchDrag {
    DocumentModel* document = CreateDocumentModel();
    DocumentModel* saved = gCurDocument;

    PitchDrag()
    {
        gCurDocument = document;
        document->itsDocState->snapToGrid = 0;
        gSnapToPitch = 1;
        gTrackingMouse = 1;
        gTrackModifiers = 0;
        PitchForFoldedAngle(45.0);  // the table of pitches is made once, before the timing
    }
    ~PitchDrag()
    {
        gSnapToPitch = 0;
        gTrackingMouse = 0;
        gCurDocument = saved;
        DisposeDocumentModel(document);
    }
};

void BM_PitchConstraint(benchmark::State& state, double degrees)
{
    const PitchDrag drag;
    const float x0 = static_cast<float>(100.0 * std::cos(degrees * std::numbers::pi / 180.0));
    const float z0 = static_cast<float>(-100.0 * std::sin(degrees * std::numbers::pi / 180.0));
    for (auto _ : state) {
        float x = x0;
        float z = z0;
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(z);
        SnapCursorToPitchConstraint(0.0f, 0.0f, &x, &z, 1);
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(z);
    }
}
BENCHMARK_CAPTURE(BM_PitchConstraint, At44Degrees, 44.0);
BENCHMARK_CAPTURE(BM_PitchConstraint, At89_99Degrees, 89.99);

void BM_PitchBaselineOneAtan2(benchmark::State& state)
{
    double n = 11.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(n);
        double a = std::atan2(n, 12.0);
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_PitchBaselineOneAtan2);

}  // namespace

namespace {

// The search step by step over n, as the pitch steps are defined: what the
// table search replaces.
void BM_PitchSearchStepByStep(benchmark::State& state, double e)
{
    constexpr double kDegrees = 180.0 / std::numbers::pi;
    for (auto _ : state) {
        benchmark::DoNotOptimize(e);
        double angle = e;
        for (int n = 0; n < 32000; ++n) {
            const double g = std::atan2(n, 12.0) * kDegrees;
            const double p = std::atan2(n - 1, 12.0) * kDegrees;
            const double q = std::atan2(n + 1, 12.0) * kDegrees;
            if (g - (g - p) * 0.5 < e && e <= g + (q - g) * 0.5) {
                angle = g;
                break;
            }
        }
        benchmark::DoNotOptimize(angle);
    }
}
BENCHMARK_CAPTURE(BM_PitchSearchStepByStep, At44Degrees, 44.0);
BENCHMARK_CAPTURE(BM_PitchSearchStepByStep, At89_99Degrees, 89.99)->Unit(benchmark::kMicrosecond);

}  // namespace
