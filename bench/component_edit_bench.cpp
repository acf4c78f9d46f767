// One edit of the component tool in a design of 200 casing outlines: a nudge
// of one selected outline (its band rebuilt), the preview wall refitted to
// the design (its custom window rebuilt from every outline) and the undo
// snapshot stored; next to its raw parts in the same run: the band of that
// outline, the preview wall's solid, and the snapshot's bytes written with
// plain file calls. Goal: the edit at most 1.5 times the raw parts.

#include "bench/component_bench_support.h"
#include "engine/construct3d/construct3d_hooks.h"
#include "engine/construct3d/wall_solids.h"
#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/document_file.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/dispatch.h"
#include "engine/model/duplicating.h"
#include "engine/model/globals.h"
#include "engine/model/parallel.h"
#include "engine/model/rebuild_3d.h"
#include "engine/model/selection.h"
#include "engine/model/support_folders.h"
#include "engine/openings3d/attachment_frame.h"
#include "engine/openings3d/opening_holes.h"
#include "engine/openings3d/wall_faces.h"
#include "tools/portano/component_builders.h"
#include "tools/portano/component_edits.h"
#include "tools/portano/preview_wall.h"
#include "tools/portano/start_up.h"
#include "tools/portano/tool_builds.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

using component_bench::Drawing;

// The tool's versions the edit runs through, only for the bench's time.
struct ToolEdit {
    ScopedReplacement<void(Objex*, uint8_t, int32_t, intptr_t)> selected{SelectedObject,
                                                                         &ComponentToolSelectedObject};
    ScopedReplacement<void(Objex*)> rebuild{Rebuild2DShape3D, &UpdateWindowGrill};
    ScopedReplacement<int(Objex*)> frame{BuildCustomWindowFrame, &ComponentToolBuildCustomWindowFrame};
    ScopedReplacement<OptionalPath()> folder{ApplicationTemporaryPath, &ComponentToolTemporaryPath};
    ScopedReplacement<std::string()> names{UndoSnapshotNamePrefix, &ComponentToolUndoSnapshotNamePrefix};
    Drawing drawing;

    ToolEdit()
    {
        InstallConstruct3DHooks();
        InstallOpenings3DHooks();
        InstallFileFormatHooks();
        gCurDocument = drawing.document;
        gCasingSize = kPortanoBuild.imperialBoundary;
        for (Objex* outline : drawing.outlines)
            UpdateWindowGrill(outline);
        UpdateCasingRelated(false);
        InitializeUndo();
        SelectObj(drawing.outlines.front(), kSelect, 0);
    }
    ~ToolEdit()
    {
        SanitizeUndoFiles(drawing.document);
        gCurDocument = nullptr;
    }
};

void BM_ComponentNudgeOfOneOutlineIn200(benchmark::State& state)
{
    ToolEdit edit;
    DocState* settings = edit.drawing.document->itsDocState;
    bool right = true;
    for (auto _ : state) {
        SelectedObjectAllLayers(edit.drawing.document->itsLayers, 1, right ? kNudgeRightCommand : kNudgeLeftCommand,
                                reinterpret_cast<intptr_t>(settings));
        UpdateCasingRelated(false);
        benchmark::DoNotOptimize(StoreUndo("Nudge"));
        right = !right;
    }
}
BENCHMARK(BM_ComponentNudgeOfOneOutlineIn200)->Unit(benchmark::kMillisecond);

void BM_ComponentNudgeRawParts(benchmark::State& state)
{
    ToolEdit edit;
    Objex* outline = edit.drawing.outlines.front();
    BeginStreamWrite();
    WriteDocumentSections();
    const std::vector<uint8_t> snapshot = gOutDataBuffer;
    gOutDataBuffer.clear();
    const std::string path = *ComponentToolTemporaryPath() + "/component_edit_bench.dat";
    for (auto _ : state) {
        Objex* copy = DuplicateObject(outline, nullptr, nullptr, FloatPoint{}, false, kDuplicateCommand);
        copy->optionFlags = 2;
        Objex* band = MakeParallel(copy, 3.0f, false);
        benchmark::DoNotOptimize(band);
        // The band takes the copy's place.
        DeleteObj(band);
        Objex* solid = Construct3DWall(gPreviewWallObject);
        benchmark::DoNotOptimize(solid);
        DeleteObj(solid);
        if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
            std::fwrite(snapshot.data(), 1, snapshot.size(), file);
            std::fclose(file);
        }
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_ComponentNudgeRawParts)->Unit(benchmark::kMillisecond);

}  // namespace
