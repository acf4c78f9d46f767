// One edit of the component tool in a design of 200 casing outlines: a nudge
// of one selected outline (its band rebuilt), the preview wall refitted to
// the design (its custom window rebuilt from every outline) and the undo
// snapshot stored; next to its raw parts in the same run: the wall solids of
// that outline and of the preview wall, and the snapshot: the document
// serialised by its writer and the snapshot's bytes written with plain file
// calls. Goal: the edit at most 1.5 times the raw parts.
//
// The raw write goes round as many files as the undo ring does. Rewriting
// one file each time would time the disk instead: closing a file that was
// truncated and written again starts its writeback, and the next truncation
// of that same file waits for it off the processor.

#include "bench/component_bench_support.h"
#include "engine/construct3d/construct3d_hooks.h"
#include "engine/construct3d/wall_solids.h"
#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/document_file.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/dispatch.h"
#include "engine/model/globals.h"
#include "engine/model/rebuild_3d.h"
#include "engine/model/selection.h"
#include "engine/model/support_folders.h"
#include "engine/openings3d/attachment_frame.h"
#include "engine/openings3d/opening_holes.h"
#include "engine/openings3d/wall_faces.h"
#include "platform/session.h"
#include "tools/portano/component_builders.h"
#include "tools/portano/component_edits.h"
#include "tools/portano/preview_wall.h"
#include "tools/portano/start_up.h"
#include "tools/portano/tool_builds.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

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
    // The bytes the snapshot writes: the nudge moves a point and back, so
    // every round's snapshot has this length.
    sWriteVersion = kDocumentWriteVersion;
    BeginStreamWrite();
    WriteDocumentSections();
    const std::vector<uint8_t> snapshot = gOutDataBuffer;
    BeginStreamWrite();
    const std::string folder =
        *ComponentToolTemporaryPath() + "/component_edit_bench_" + std::to_string(CurrentProcessID()) + "_";
    std::vector<std::string> paths;
    for (int32_t file = 0; file <= gTotalUndos; ++file)
        paths.push_back(folder + std::to_string(file) + ".dat");
    size_t next = 0;
    for (auto _ : state) {
        Objex* solid = Construct3DWall(outline);
        benchmark::DoNotOptimize(solid);
        DeleteObj(solid);
        solid = Construct3DWall(gPreviewWallObject);
        benchmark::DoNotOptimize(solid);
        DeleteObj(solid);
        // The writer's own buffer is its fastest form; the bytes are dropped.
        BeginFileWrite();
        WriteDocumentSections();
        BeginStreamWrite();
        if (std::FILE* file = std::fopen(paths[next].c_str(), "wb")) {
            std::fwrite(snapshot.data(), 1, snapshot.size(), file);
            std::fclose(file);
        }
        next = (next + 1) % paths.size();
    }
    state.counters["snapshot_bytes"] = static_cast<double>(snapshot.size());
    for (const std::string& path : paths)
        std::remove(path.c_str());
}
BENCHMARK(BM_ComponentNudgeRawParts)->Unit(benchmark::kMillisecond);

}  // namespace
