/*
 * Gives the terrain tests a fresh document, the tool's functions in the engine's slots and short
 * builders for contours, pads and other objects. A test usually sets the plot and patch size, adds
 * objects, runs the generation and reads the heights from the global grid. The panel and Escape
 * are faked through static members that the shell callbacks read, so a test can change them
 * between two calls.
 */
#pragma once
// A current document with the terrain tool's grid and rules installed, a 3D
// panel that tests show or hide, a scripted Escape, and terrain objects built
// in code.

#include "engine/model/bounds.h"
#include "engine/model/builders.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/terrain_grid.h"
#include "tests/support/engine_fixture.h"
#include "tools/terravel/terrain/plot_extent.h"
#include "tools/terravel/terrain/terrain_generation.h"

#include <gtest/gtest.h>

#include <vector>

class TerrainFixture : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        NewDocument();
        LookStraightDown();
        sPanelShown = true;
        sPolls = 0;
        // The poll counter starts at 0 and only rises, so -1 is never reached and Escape stays
        // unpressed.
        sEscapeAtPoll = -1;
        gShellServices.IsLiveViewVisible = [] { return sPanelShown; };
        // Each call counts as one poll, and Escape is reported on the poll with the chosen number
        // alone: with 4, the first three calls return false, the fourth true and later ones false
        // again.
        gShellServices.TakeMainWindowEscape = [] { return ++sPolls == sEscapeAtPoll; };
    }
    void TearDown() override
    {
        for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next)
            DeleteLayerObjects(layer);
        EngineTest::TearDown();
    }

    DocState& Settings() { return *CurrentDocState(); }
    Layer* Floor() { return gCurDocument->itsCurLayer; }

    // A grid of patch `patch` over the extents +-half.
    void UsePlot(float half, float patch)
    {
        // Half of 2400 with a patch of 100 gives 4800 / 100 = 48 patches, so 49 nodes each way,
        // with node 24 at the origin.
        Settings().lotBounds = {-half, -half, half, half};
        Settings().terrainGridSpacing = patch;
    }

    // A straight topography line through the points at this elevation.
    Objex* Contour(const std::vector<FloatPoint>& points, float elevation, bool closed = false)
    {
        // Needs at least one point. The number before the last argument is the step: 1 starts the
        // line, 2 adds a point and 3 ends it.
        Objex* line = BuildPoly(nullptr, points[0].floatH, 0.0f, points[0].floatV, Floor(), 1, true);
        for (size_t i = 1; i < points.size(); ++i)
            BuildPoly(line, points[i].floatH, 0.0f, points[i].floatV, Floor(), 2, true);
        BuildPoly(line, 0.0f, 0.0f, 0.0f, Floor(), 3, true);
        line->type = kTopoLineObj;
        line->closed = closed ? 1 : 0;
        // A topography line keeps its elevation in the pen width field.
        line->penWidth = elevation;
        RecomputeObjectBounds(line);
        SelectObj(line, kDeselect, 0);
        return line;
    }
    // A square pad of side 2 x half about (x, z).
    Objex* Pad(float x, float z, float half, float elevation, bool sharp)
    {
        Objex* pad = Contour({{x - half, z - half}, {x + half, z - half}, {x + half, z + half}, {x - half, z + half}},
                             elevation, true);
        // A pad is a closed contour that differs only by its subtype and its slope setting.
        pad->subtype = kBuildingPadSubtype;
        SetPadSharpSlopes(pad, sharp);
        return pad;
    }
    Objex* OfType(int16_t type, float x)
    {
        // The object keeps the shape of a short line; only the type changes, which is enough for
        // rules that look at the kind.
        Objex* object = BuildLine(x, 0.0f, x + 10.0f, 10.0f, Floor(), true);
        object->type = type;
        SelectObj(object, kDeselect, 0);
        return object;
    }

    static float Node(int32_t r, int32_t c)
    {
        // Rows lie one after another with one node more than there are patches: with 48 columns,
        // row 1 starts at index 49.
        return gTopographyGrid[static_cast<size_t>(r) * (static_cast<size_t>(gTopoColumnCnt) + 1) + c];
    }
    static std::vector<float> Grid()
    {
        return std::vector<float>(gTopographyGrid, gTopographyGrid + TopoGridHeightCount(gTopoRowCnt, gTopoColumnCnt));
    }

    // The terrain tool's versions of the engine's grid and rules.
    ScopedReplacement<void()> setup_{SetupTopoGrid, &TerrainSetupTopoGrid};
    ScopedReplacement<bool()> inUse_{TopoInUse, &TerrainTopoInUse};
    ScopedReplacement<bool(const Objex*)> rule_{CanObjectBeSelected, &TerrainCanObjectBeSelected};
    ScopedReplacement<void(Layer*, bool, Float3DRect*, bool)> bounds_{GetLayer3DBounds, &TerrainGetLayer3DBounds};

    // Static because the callbacks in SetUp capture nothing. Their values outlive a test, so SetUp
    // has to reset them.
    static inline bool sPanelShown = true;
    static inline int sPolls = 0;
    static inline int sEscapeAtPoll = -1;
};
