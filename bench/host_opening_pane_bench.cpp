// The window and skylight panes on large selections, each next to its plain
// baseline in the same run:
// - one window width typed for 500 selected windows on 100 walls against
//   the same record writes, each wall's attachment fit and 3D change, and one
//   undo step, called directly; edit_vs_direct should stay at 1.3 or below;
// - one skylight trim width typed for the skylights of a floor of 200 roofs
//   against fitting the skylights of the 200 roofs again
//   (UpdateAllRoofAttachments; trim_vs_fit), and against the whole of the
//   edit's work called directly: each skylight's outline rebuilt, each roof
//   rebuilt (which fits its skylights) and changed in 3D, one undo step
//   (trim_vs_direct, which should stay at 1.3 or below). The fit alone is
//   about a third of that work, so trim_vs_fit stays near 3.

#include "bench/inspector_bench_support.h"
#include "engine/construct3d/roofs.h"
#include "engine/construct3d/skylights.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/attachments.h"
#include "engine/model/readouts.h"
#include "engine/model/bounds.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/rebuild_3d.h"
#include "engine/model/render_hooks.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "engine/tracking/roof_attachments.h"
#include "shell/inspectors/opening_panes.h"
#include "shell/inspectors/skylight_pane.h"

#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <new>
#include <utility>

namespace {

// Shared by the wall outlines and the window distances measured along them, so the two must change
// together.
constexpr float kWallLength = 600.0f;

// Makes an object from x, z points in the order given, every point at y 0 with a height of 96 at
// both ends. The object is not yet in any list: the caller appends it to a floor or to a parent.
// The record comes as an untyped pointer, so it must be the kind that belongs to the object's
// type.
Objex* Outline(int16_t type, Layer* layer, std::initializer_list<std::pair<float, float>> points, bool selected,
               void* record = nullptr)
{
    Objex* o = CreateObject(type, 0, 1, RGBColor{}, RGBColor{}, 6.0f, 6, 0, FloatRect{}, nullptr, nullptr, nullptr,
                            layer, record);
    if (!o)
        std::abort();
    for (const auto& [x, z] : points) {
        Poinz* p = CreatePointAt(x, 0.0f, z, o);
        p->startHeight = 96.0f;
        p->endHeight = 96.0f;
        // Selection is set on the points, so this is what puts the windows and skylights, and not
        // their hosts, in the edit.
        p->selected = selected ? 1 : 0;
        AppendPointToObject(p, o);
    }
    return o;
}

// `walls` walls in a column, each with `perWall` selected plain windows.
void AddWallsWithWindows(InspectorSession& session, int walls, int perWall)
{
    Layer* layer = session.model->itsCurLayer;
    const DocState* settings = session.model->itsDocState;
    // The conversion depends on the document's unit system, so the caller sets that before
    // building the walls.
    const float width = ConvertWorldToScreen(30.0f, settings, false);
    // Each window gets an equal share of the wall and sits in its middle: five windows give shares
    // of 120 and centres at 60, 180, 300, 420 and 540.
    const float spacing = kWallLength / static_cast<float>(perWall);
    for (int i = 0; i < walls; ++i) {
        const float z = static_cast<float>(i) * 120.0f;
        Objex* wall = Outline(kWallObj, layer, {{0.0f, z}, {kWallLength, z}}, false);
        wall->subtype = kExteriorWallSubtype;
        AppendObjectToLayer(wall, layer);
        Rebuild3D(wall, Rebuild3DReason::kCommand);
        for (int k = 0; k < perWall; ++k) {
            const float centre = spacing * (static_cast<float>(k) + 0.5f);
            auto* record = new (std::nothrow) AttachmentRecord();
            if (!record)
                std::abort();
            record->attachType = kWindowObj;
            record->style = kRectangularWindowStyle;
            // The record points at the wall's own end points, so the wall needs its two points
            // before its first window is made.
            record->startPoint = wall->firstPoint;
            record->endPoint = wall->firstPoint->next;
            // The two distances add up to the wall's length: the first of five windows has 60 and
            // 540.
            record->startDistance = centre;
            record->endDistance = kWallLength - centre;
            record->width = width;
            record->height = ConvertWorldToScreen(48.0f, settings, false);
            record->elevation = ConvertWorldToScreen(30.0f, settings, false);
            record->horizontalDividers = 1;
            record->trimWidth = 3.5f;
            // A window gets no layer and becomes a child of its wall. The floor's list therefore
            // holds walls alone, and the timed loop reaches windows through firstChild.
            Objex* window =
                Outline(kWindowObj, nullptr, {{centre - width / 2.0f, z}, {centre + width / 2.0f, z}}, true, record);
            AppendChildToObject(window, wall);
        }
        // One fit for the whole wall, once all its windows are attached.
        gConstructionHooks.UpdateAllWallAttachments(wall);
    }
}

// Times a typed width through the pane, then the same kind of change made directly on the same
// windows. Only the work itself is timed: setting the text and converting the direct width stay
// outside the clock.
void BM_WindowWidthEdit(benchmark::State& state)
{
    InspectorSession session;
    // Typed lengths read as inches.
    session.model->itsDocState->unitSystem = kUnitSystemImperial;
    AddWallsWithWindows(session, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // The panel has to take in the new selection before its window pane is used.
    session.inspector->updatePropertiesState(true);
    auto* pane = static_cast<WindowInspectorController*>(session.inspector->pane(PaneClass::kWindow));
    const DocState* settings = session.model->itsDocState;
    double editTotal = 0.0;
    double directTotal = 0.0;
    float width = 30.0f;
    for (auto _ : state) {
        // A new width each time, so every window changes; they stay small
        // enough to fit their walls.
        width = width >= 36.0f ? 30.0f : width + 1.0f;
        pane->windowWidthText->setText(QString::number(width));
        auto start = BenchClock::now();
        pane->controlTextDidEndEditing(pane->windowWidthText);
        editTotal += Seconds(start, BenchClock::now());

        width = width >= 36.0f ? 30.0f : width + 1.0f;
        const float plan = ConvertWorldToScreen(width, settings, false);
        start = BenchClock::now();
        for (Objex* wall = session.model->itsCurLayer->firstObject; wall; wall = wall->next) {
            for (Objex* window = wall->firstChild; window; window = window->next) {
                if (AttachmentRecord* record = GetAttachmentRecord(window))
                    record->width = plan;
            }
            // Runs after all the wall's records are written, so five changed windows cost one fit
            // and one 3D change.
            gConstructionHooks.UpdateAllWallAttachments(wall);
            gRenderHooks.ObjectChanged3D(wall);
        }
        // A single undo step for all walls, inside the timed part because the pane's edit includes
        // one too.
        StoreUndo("Window Width");
        directTotal += Seconds(start, BenchClock::now());
    }
    state.counters["edit_ms"] = editTotal / static_cast<double>(state.iterations()) * 1e3;
    state.counters["direct_ms"] = directTotal / static_cast<double>(state.iterations()) * 1e3;
    state.counters["edit_vs_direct"] = directTotal > 0.0 ? editTotal / directTotal : 0.0;
}
BENCHMARK(BM_WindowWidthEdit)->Args({100, 5})->Unit(benchmark::kMillisecond);

// `roofs` gable roofs in a grid, each with `perRoof` selected skylights along
// its first slope.
void AddRoofsWithSkylights(InspectorSession& session, int roofs, int perRoof)
{
    Layer* layer = session.model->itsCurLayer;
    const DocState* settings = session.model->itsDocState;
    for (int i = 0; i < roofs; ++i) {
        // Twenty roofs to a row; each is 300 by 200, so the pitches of 320 and 220 leave gaps of
        // 20. Roof 45 starts at x 1600, z 440.
        const float x = static_cast<float>(i % 20) * 320.0f;
        const float z = static_cast<float>(i / 20) * 220.0f;
        Objex* roof = Outline(kRoofObj, layer, {{x, z}, {x + 300, z}, {x + 300, z + 200}, {x, z + 200}}, false);
        roof->textureID = kGableRoof;
        // The four corners are given once, without repeating the first, so this flag supplies the
        // last edge. It is set before the first rebuild.
        roof->closed = 1;
        AppendObjectToLayer(roof, layer);
        Rebuild3D(roof, Rebuild3DReason::kCommand);
        for (int k = 0; k < perRoof; ++k) {
            auto* record = new (std::nothrow) RoofAttachmentRecord();
            if (!record)
                std::abort();
            record->attachType = kSkylightObj;
            record->style = kRectangularSkylight;
            record->width = ConvertWorldToScreen(15.0f, settings, false);
            record->height = record->width;
            record->trimWidth = ConvertWorldToScreen(3.0f, settings, false);
            // Names the slope at the edge from the first point to the second, which is the edge
            // the outlines below are placed along.
            record->extraLong = kRoofSlopeP0P1;
            // Skylights 30 wide at a pitch of 60: three start 20, 80 and 140 from the roof's left
            // edge. Five still end within its 300; a sixth would start beyond it.
            const float left = x + 20.0f + 60.0f * static_cast<float>(k);
            Objex* skylight = Outline(kSkylightObj, nullptr,
                                      {{left, z + 25}, {left + 30, z + 25}, {left + 30, z + 55}, {left, z + 55}}, true,
                                      record);
            // The host is the skylight object itself, not the roof, so it can be filled in only
            // after the object exists.
            record->host = skylight;
            skylight->closed = 1;
            // The object was created with an empty rectangle, so its bounds are worked out from
            // the points now in place.
            RecomputeObjectBounds(skylight);
            AppendChildToObject(skylight, roof);
        }
        gConstructionHooks.UpdateAllRoofAttachments(roof);
    }
}

// Times three passes over the same roofs in each iteration: the pane's edit, a fit alone, and the
// edit's work called directly. The fit changes no trim and stores no undo step; it works on the
// values the pane has just set.
void BM_SkylightTrimEdit(benchmark::State& state)
{
    InspectorSession session;
    session.model->itsDocState->unitSystem = kUnitSystemImperial;
    AddRoofsWithSkylights(session, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    session.inspector->updatePropertiesState(true);
    auto* pane = static_cast<SkylightInspectorController*>(session.inspector->pane(PaneClass::kSkylight));
    const DocState* settings = session.model->itsDocState;
    double editTotal = 0.0;
    double fitTotal = 0.0;
    double directTotal = 0.0;
    float trim = 3.0f;
    for (auto _ : state) {
        // Cycles through 2, 2.5, 3, 3.5 and 4, steps a float holds exactly, so the comparison with
        // 4 is reliable. The pane starts at 3.5 and the direct pass at 4, then they get 2 and 2.5.
        trim = trim >= 4.0f ? 2.0f : trim + 0.5f;
        pane->skylightTrimText->setText(QString::number(trim));
        auto start = BenchClock::now();
        pane->controlTextDidEndEditing(pane->skylightTrimText);
        editTotal += Seconds(start, BenchClock::now());

        start = BenchClock::now();
        for (Objex* roof = session.model->itsCurLayer->firstObject; roof; roof = roof->next)
            gConstructionHooks.UpdateAllRoofAttachments(roof);
        fitTotal += Seconds(start, BenchClock::now());

        trim = trim >= 4.0f ? 2.0f : trim + 0.5f;
        const float plan = ConvertWorldToScreen(trim, settings, false);
        start = BenchClock::now();
        for (Objex* roof = session.model->itsCurLayer->firstObject; roof; roof = roof->next) {
            for (Objex* skylight = roof->firstChild; skylight; skylight = skylight->next) {
                // The type is checked first because the cast below would read another kind of
                // child's data as a roof attachment record.
                if (skylight->type != kSkylightObj)
                    continue;
                static_cast<RoofAttachmentRecord*>(skylight->typeData)->trimWidth = plan;
                // Needs the new trim already in the record, since the outline is rebuilt from it.
                UpdateRoofAttachmentProperties(skylight, roof, true);
            }
            // Once per roof, after its last skylight. The rebuild brings the fit with it, so this
            // loop has no separate call for that, unlike the window one.
            Rebuild3D(roof, Rebuild3DReason::kCommand);
            gRenderHooks.ObjectChanged3D(roof);
        }
        StoreUndo("Skylight Trim Width");
        directTotal += Seconds(start, BenchClock::now());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["trim_ms"] = editTotal / n * 1e3;
    state.counters["fit_ms"] = fitTotal / n * 1e3;
    state.counters["direct_ms"] = directTotal / n * 1e3;
    // Both ratios share the pane's total and differ only in the divisor; a zero divisor reports 0
    // instead of dividing.
    state.counters["trim_vs_fit"] = fitTotal > 0.0 ? editTotal / fitTotal : 0.0;
    state.counters["trim_vs_direct"] = directTotal > 0.0 ? editTotal / directTotal : 0.0;
}
// 200 roofs with 3 skylights each, so every pass handles 600 skylights.
BENCHMARK(BM_SkylightTrimEdit)->Args({200, 3})->Unit(benchmark::kMillisecond);

}  // namespace
