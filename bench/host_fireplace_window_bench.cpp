// A click on the face-width stepper of the fireplace tool's main window, on a
// peninsula with every component: the value validated and stored, every
// piece rebuilt, the undo snapshot written, the page refreshed and the 3D
// view drawn. Its baseline, in the same run: the same snapshot bytes written
// with plain file calls and the scene's triangles drawn once by
// glDrawArrays. Goal: the click at most 3 times the baseline.
//
// A colour dropped on the same fireplace: the pick's pass, the colour given
// to the whole component, the scene rebuilt, the undo snapshot and the frame.
// Its baseline: the scene's triangles drawn twice by glDrawArrays (the pick's
// pass and the frame's). Goal: the drop at most 4 times the baseline.

#include "bench/construct_bench_support.h"
#include "bench/host_session.h"
#include "engine/construct3d/scene_build.h"
#include "engine/construct3d/scene_list.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/render/live_view_surface.h"
#include "engine/render/rt_frame.h"
#include "shell/core/document.h"
#include "shell/core/live_view_protocol.h"
#include "tools/common/live_view/main_window_live_view.h"
#include "tools/flarion/fireplace_build.h"
#include "tools/flarion/fireplace_defaults.h"
#include "engine/model/plane_objects.h"
#include "engine/render/apply_material.h"
#include "engine/render/pick_3d.h"
#include "tools/flarion/fireplace_main_window.h"
#include "tools/flarion/fireplace_materials.h"
#include "tools/flarion/fireplace_preferences.h"
#include "tools/flarion/fireplace_start_up.h"
#include "tools/flarion/fireplace_state.h"
#include "tools/flarion/fireplace_undo.h"
#include "tools/flarion/fireplace_window.h"

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QMainWindow>

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// The tool's window over a peninsula with its hearths, mantels, chimney and
// pot; the slots it fills go back when it ends.
struct PeninsulaWindow {
    HostSession session;
    // The tool's settings: its 3D view, camera and ground.
    ScopedReplacement<void(DocState*)> settings{InitializeDocState, &FlarionInitializeDocState};
    ScopedReplacement<std::unique_ptr<QDVWindowController>(QDVDocument*)> window{MakeWindowController,
                                                                                 &FireplaceMakeWindowController};
    ScopedReplacement<LiveViewControllerProtocol*()> live{SharedLiveViewController,
                                                          &MainWindowSharedLiveViewController};
    ScopedReplacement<int(const char*)> save{SaveState, &FlarionSaveState};
    ScopedReplacement<int(const char*)> restore{RestoreState, &FlarionRestoreState};
    ScopedReplacement<int(const char*)> store{StoreUndo, &FlarionStoreUndo};
    ScopedReplacement<std::string()> prefix{UndoSnapshotNamePrefix, &FlarionUndoSnapshotNamePrefix};
    ScopedReplacement<void()> controls{UpdateFireplaceDimensionControls, &FireplaceWindowUpdateDimensionControls};
    FireplaceState record{};
    FireplaceWindowController* controller = nullptr;
    bool ready = false;

    PeninsulaWindow()
    {
        QDVDocument* document = session.documents->newDocument();
        if (!document)
            return;
        gCurDocument = document->documentModel();
        gCurDocument->itsDocState->unitSystem = 3;
        controller = dynamic_cast<FireplaceWindowController*>(document->windowController());
        if (!controller)
            return;
        controller->window()->show();
        QCoreApplication::processEvents();
        InitializeFireplace(&record);
        SetPeninsulaFireplaceDefaults(&record);
        for (int face = 0; face < kFireplaceFaces; ++face)
            record.hearthInclude[face] = record.mantleInclude[face] = 1;
        record.chimneyInclude = 1;
        record.chimneyPotInclude[0] = 1;
        // Plain colours: the frame draws no texture files (their lookup is
        // the renderer's, measured on its own).
        for (int face = 0; face < kFireplaceFaces; ++face) {
            record.faceTextureID[face] = record.hearthTextureID[face] = record.mantleTextureID[face] = 0;
            record.faceColor[face] = record.hearthColor[face] = record.mantleColor[face] = RGBColor{40000, 40000, 40000};
        }
        for (int box = 0; box < kFireplaceFireboxes; ++box) {
            record.fireboxTextureID[box] = 0;
            record.fireboxColor[box] = RGBColor{65535, 0, 0};
        }
        record.chimneyTextureID = 0;
        record.chimneyColor = RGBColor{40000, 20000, 8000};
        for (int pot = 0; pot < kChimneyPots; ++pot) {
            record.chimneyPotTextureID[pot] = 0;
            record.chimneyPotColor[pot] = RGBColor{40000, 20000, 8000};
        }
        gCurFireplace = &record;
        BuildFireplaceOfStyle(true);
        InitializeUndo();
        controller->setupBoxTabViewForCurrentFireplace();
        controller->updateFireplaceDimensionControls();
        controller->updateStepperIncrementWithValue(1.0f);
        SetLiveViewFrameSize(QSize(kWidth, kHeight));
        ready = gGLPlaneObjects.first != nullptr;
    }
    ~PeninsulaWindow()
    {
        SetLiveViewFrameSize(QSize());
        if (gCurDocument)
            SanitizeUndoFiles(gCurDocument);
        gCurFireplace = nullptr;
    }

    // One click, up or down, and the frame it leads to.
    bool click(bool up)
    {
        controller->dimensionStepper(kFaceWidthControl)->stepBy(up ? 1 : -1);
        return SharedLiveViewController()->prepareLiveViewUsingQualitySize(0, kWidth, kHeight);
    }
};

void BM_FireplaceFaceWidthStepperClick(benchmark::State& state)
{
    PeninsulaWindow peninsula;
    if (!peninsula.ready) {
        state.SkipWithError("no fireplace window");
        return;
    }
    bool up = true;
    for (auto _ : state) {
        if (!peninsula.click(up))
            state.SkipWithError("no frame");
        up = !up;
    }
    int pieces = 0;
    for (const Objex* o = gCurDocument->itsCurLayer->firstObject; o; o = o->next)
        ++pieces;
    state.counters["pieces"] = pieces;
}
BENCHMARK(BM_FireplaceFaceWidthStepperClick)->Unit(benchmark::kMillisecond);

// The baseline: the snapshot of that click written by fopen, fwrite and
// fclose, and the scene's triangles drawn once at the same size and camera.
void BM_FireplaceFaceWidthStepperBaseline(benchmark::State& state)
{
    PeninsulaWindow peninsula;
    if (!peninsula.ready || !peninsula.click(true)) {
        state.SkipWithError("no fireplace window");
        return;
    }
    const std::optional<std::string> slot = UndoSnapshotPath(gCurDocument, gCurDocument->itsCurrentUndo);
    std::ifstream in(slot.value_or(std::string()), std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.empty() || !BeginLiveViewFrame()) {
        state.SkipWithError("no snapshot or frame");
        return;
    }
    const std::string path = *slot + ".baseline";
    const std::vector<float> triangles = SceneTriangleCorners();
    RTInitializeGLScene();
    RTSetViewpoint(CurrentDocState());
    glEnableClientState(GL_VERTEX_ARRAY);
    for (auto _ : state) {
        if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        }
        DrawPlainTriangles(triangles);
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    std::remove(path.c_str());
    state.counters["bytes"] = static_cast<double>(bytes.size());
    state.counters["triangles"] = static_cast<double>(triangles.size() / 9);
}
BENCHMARK(BM_FireplaceFaceWidthStepperBaseline)->Unit(benchmark::kMillisecond);

void BM_FireplaceColourDrop(benchmark::State& state)
{
    PeninsulaWindow peninsula;
    ScopedReplacement<int(const PickResult&, const MaterialApply&)> apply(ApplyMaterialToPick,
                                                                          &FlarionApplyMaterialToPick);
    QWidget* view = peninsula.ready ? peninsula.controller->liveViewOGLView() : nullptr;
    if (!view) {
        state.SkipWithError("no fireplace window");
        return;
    }
    ForceFireplaceToolSettings(CurrentDocState(), RGBColor{65535, 65535, 65535}, RGBColor{30000, 40000, 30000});
    SetLiveViewFrameSize(QSize());
    peninsula.click(true);
    const QPoint centre(view->width() / 2, view->height() / 2);
    const MaterialApply colours[2] = {ColorMaterial(0x004080, false, 0), ColorMaterial(0x804000, false, 0)};
    int n = 0;
    int painted = 0;
    for (auto _ : state) {
        // The pick's pass runs in full; the surface it hands over is a
        // firebox face, the one under the centre of the frame.
        benchmark::DoNotOptimize(Pick3DPlaneObject(centre));
        PlaneObject* firebox = nullptr;
        for (PlaneObject* p = gGLPlaneObjects.first; p && !firebox; p = p->next)
            if (p->baseObject && p->baseObject->textureID5 == 1 && p->planeKind == 6)
                firebox = p;
        if (!firebox || !ApplyMaterialToPick(PickResult{PickOutcome::PlaneObject, firebox}, colours[n++ % 2]) ||
            StoreUndo("Color") < 1 || !SharedLiveViewController()->prepareLiveViewUsingQualitySize(0, 0, 0))
            state.SkipWithError("no drop or frame");
        painted = peninsula.record.fireboxColor[0].green == 0x4040;
    }
    state.counters["painted"] = painted;
}
BENCHMARK(BM_FireplaceColourDrop)->Unit(benchmark::kMillisecond);

void BM_FireplaceColourDropBaseline(benchmark::State& state)
{
    PeninsulaWindow peninsula;
    if (!peninsula.ready) {
        state.SkipWithError("no fireplace window");
        return;
    }
    ForceFireplaceToolSettings(CurrentDocState(), RGBColor{65535, 65535, 65535}, RGBColor{30000, 40000, 30000});
    SetLiveViewFrameSize(QSize());
    if (!peninsula.click(true) || !BeginLiveViewFrame()) {
        state.SkipWithError("no frame");
        return;
    }
    const std::vector<float> triangles = SceneTriangleCorners();
    RTInitializeGLScene();
    RTSetViewpoint(CurrentDocState());
    glEnableClientState(GL_VERTEX_ARRAY);
    for (auto _ : state) {
        DrawPlainTriangles(triangles);
        DrawPlainTriangles(triangles);
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    state.counters["triangles"] = static_cast<double>(triangles.size() / 9);
}
BENCHMARK(BM_FireplaceColourDropBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
