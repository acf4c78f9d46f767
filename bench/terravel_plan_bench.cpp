// The terrain tool redraws its plan while the user drags contour lines: 200
// contour lines of 100 points, each point labelled with the line's elevation,
// drawn through DrawAllLayers with the terrain tool's plan drawing into a
// full-HD page and, in the same iteration, the same segments and texts drawn
// straight with QPainter (the recording of that drawing replayed).
// terrain_vs_qpainter is the figure to watch (goal: at most 1.5).

#include "bench/bench_support.h"
#include "bench/plan_bench_support.h"
#include "engine/model/bounds.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/plan_display.h"
#include "engine/model/selection.h"
#include "engine/plan/base_2d_view.h"
#include "engine/plan/plan_drawing.h"
#include "engine/plan/plan_painter.h"
#include "engine/plan/slots.h"
#include "tools/terravel/terrain/plot_extent.h"
#include "tools/terravel/terrain/terrain_settings.h"
#include "tools/terravel/terrain_launch.h"
#include "tools/terravel/terrain_plan_drawing.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Compares redrawing a plan full of labelled contour lines through the engine with replaying the
// same paint calls straight to QPainter. ContourPlan builds the document, acts as the current plan
// view and swaps in the terrain tool's drawing functions while it lives. The benchmark records one
// drawing of it, then in each iteration draws the plan on one page and replays the recording on
// another, timing each separately.
constexpr int kLines = 200;
constexpr int kPointsPerLine = 100;

class ContourPlan : public PlanView {
public:
    ContourPlan()
    {
        document = CreateDocumentModel();
        DocState* settings = document->itsDocState;
        settings->zoom = 1.0f;
        settings->drawingScale = 72.0f;
        settings->worldUnitCode = 1;
        // The contour lines get plan bit 128 below, which is one of the bits made visible here.
        settings->visiblePlans = 2 | 128;
        settings->showDimensions = 0;
        gTopoColor = RGBColor{0, 192 * 257, 0};
        gTopoSettings.showTopoElevations = 1;
        const RGBColor black;
        for (int i = 0; i < kLines; ++i) {
            Objex* line = CreateObject(kTopoLineObj, 0, 1, black, black, 48.0f + static_cast<float>(i), 0, 0,
                                       FloatRect{}, nullptr, nullptr, nullptr, nullptr, nullptr);
            // The points stay within the 1920 x 1080 view. The last line lies at z 10 + 5.3 * 199
            // = 1064.7, plus at most 4 from the sine, and x ends at 10 + 19 * 99 = 1891.
            const float z = 10.0f + 5.3f * static_cast<float>(i);
            for (int k = 0; k < kPointsPerLine; ++k) {
                const float x = 10.0f + 19.0f * static_cast<float>(k);
                AppendPointToObject(CreatePointAt(x, 0.0f, z + 4.0f * std::sin(0.3f * static_cast<float>(k + i)),
                                                  line),
                                    line);
            }
            line->ringCount = 1;
            line->planBits = 128;
            RecomputeObjectBounds(line);
            AppendObjectToLayer(line, document->itsCurLayer);
        }
        UseTopView();
        SetCurrentPlanView(this);
    }
    ~ContourPlan() override
    {
        // Unregistered first, so that this view is no longer the current one while it is taken
        // apart.
        SetCurrentPlanView(nullptr);
        DisposeDocumentModel(document);
    }
    QDVDynamicDrawEngine* dynamicDrawEngine() override { return view.dynamicDrawEngine(); }
    bool needsToDrawRect(const QRectF&) override { return true; }
    const QImage* traceImage() override { return nullptr; }
    Base2DView* documentView() override { return &view; }

    void Draw(QPainter* painter)
    {
        ScopedPlanPainter use(painter);
        DrawAllLayers(document->itsLayers, nullptr, 1, nullptr);
    }

    DocumentModel* document;
    Base2DView view{QRectF(0, 0, 1920, 1080)};
    // These replacements are set up by member initializers, so they are in force before the
    // constructor body runs and end only after the destructor body has disposed the document.
    ScopedReplacement<void(Objex*, const RECT*, int32_t, const TransformPreview*)> draw_{DrawObject,
                                                                                       &TerravelDrawObject};
    ScopedReplacement<int16_t(const Objex*, uint8_t)> weight_{GetLineWeight, &TerravelGetLineWeight};
    ScopedReplacement<void(Objex*, Poinz*)> label_{DrawTopoLineElevation, &TerravelDrawTopoLineElevation};
    ScopedReplacement<bool(const Objex*)> terrain_{CanObjectBeSelected, &TerrainCanObjectBeSelected};
};

void BM_TerrainDrawAllLayersAgainstQPainter(benchmark::State& state)
{
    ContourPlan plan;
    // Recorded before the timed loop, so the replay pays for the painter calls but not for the
    // engine's work of arriving at them.
    const PaintRecording recording([&](QPainter* painter) { plan.Draw(painter); });
    QImage page = NewPage();
    QImage plain = NewPage();
    // The painters are declared after their images and so are destroyed first; a QPainter must not
    // outlive the image it paints on.
    QPainter painter(&page);
    QPainter plainPainter(&plain);
    painter.setRenderHint(QPainter::Antialiasing, false);
    plainPainter.setRenderHint(QPainter::Antialiasing, false);
    double terrainTotal = 0.0, plainTotal = 0.0;
    bool terrainFirst = true;
    for (auto _ : state) {
        double terrain = 0.0, straight = 0.0;
        for (int turn = 0; turn < 2; ++turn) {
            const BenchClock::time_point start = BenchClock::now();
            // True on the plan's turn, which is turn 0 when terrainFirst is set and turn 1 when it
            // is not. The same test below picks the variable that receives the time.
            if ((turn == 0) == terrainFirst)
                plan.Draw(&painter);
            else
                recording.Replay(plainPainter);
            ((turn == 0) == terrainFirst ? terrain : straight) = Seconds(start, BenchClock::now());
        }
        terrainFirst = !terrainFirst;
        terrainTotal += terrain;
        plainTotal += straight;
        // The reported time is the plan drawing alone; the replay shows up only in the counters.
        state.SetIterationTime(terrain);
    }
    state.counters["calls"] = static_cast<double>(recording.CallCount());
    state.counters["qpainter_ms"] = plainTotal / static_cast<double>(state.iterations()) * 1e3;
    state.counters["terrain_vs_qpainter"] = plainTotal > 0.0 ? terrainTotal / plainTotal : 0.0;
    gTopoSettings = TopoSettings{};
}
BENCHMARK(BM_TerrainDrawAllLayersAgainstQPainter)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
