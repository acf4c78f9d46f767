#pragma once
// Designs built in code for the tracking tests: the top plan at zoom 1 with no
// offsets, so a view point (h, v) is the plan point (x = h, z = v), and a grid
// step set in plan units.

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/doc_state.h"
#include "engine/model/edit_state.h"
#include "engine/model/file_format_hooks.h"
#include "engine/model/groups_floors.h"
#include "engine/model/hit_testing.h"
#include "engine/model/objects.h"
#include "engine/model/units.h"
#include "engine/model/view_state.h"
#include "engine/tracking/tracking_context.h"
#include "tests/support/engine_fixture.h"

#include <cmath>
#include <initializer_list>

class TrackingTest : public EngineTest {
protected:
    // Undo steps go to the recorder, not into snapshot files (a fixture
    // derived from this one may put its own recorder over it).
    ScopedReplacement<int(const char*)> recordedUndo_{StoreUndo, kRecordingFileFormatHooks.StoreUndo};

    void SetUp() override
    {
        EngineTest::SetUp();
        doc = NewDocument();
        ASSERT_NE(doc, nullptr);
        settings = doc->itsDocState;
        settings->zoom = 1.0f;
        settings->lotBounds = {-2400.0f, -2400.0f, 2400.0f, 2400.0f};
        settings->moveAxisX = settings->moveAxisY = settings->moveAxisZ = 0;
        LookStraightDown();
        // The working plane of the top view lies at depth 0.
        gGridC1 = gGridC2 = gGridCONST = 0.0f;
        gGridC3 = 1.0f;
        GridStep(12.0f);
        gCurTool = kArrowTool;
    }

    // Snapping on with both steps this many plan units; 0 turns snapping off.
    void GridStep(float planUnits)
    {
        settings->snapToGrid = planUnits != 0.0f;
        const float perWorldUnit = ConvertWorldToScreen(1.0f, settings, false);
        const float step = planUnits / perWorldUnit;
        settings->snapSpacing = {step, step};
    }

    // A top-level object of the current layer with points at (x, z).
    Objex* Make(int16_t type, std::initializer_list<FloatPoint> points, bool closed = false)
    {
        Objex* object = Loose(type, points, closed);
        AppendObjectToLayer(object, doc->itsCurLayer);
        UpdateObjectBounds(object);
        return object;
    }

    // The same, linked nowhere yet.
    static Objex* Loose(int16_t type, std::initializer_list<FloatPoint> points, bool closed = false)
    {
        const RGBColor black;
        const FloatRect noBounds;
        Objex* object = CreateObject(type, closed ? 1 : 0, 1, black, black, 1.0f, 0, 0, noBounds, nullptr,
                                     nullptr, nullptr, nullptr, nullptr);
        object->planBits = 2;
        for (const FloatPoint& p : points)
            AppendPointToObject(CreatePointAt(p.floatH, 0.0f, p.floatV, object), object);
        return object;
    }

    // A wall through the points, with a built piece (its outline 4 units
    // thick) as the hit test measures walls by it.
    Objex* Wall(std::initializer_list<FloatPoint> points)
    {
        Objex* wall = Make(kWallObj, points);
        const RGBColor black;
        Objex* piece = CreateObject(kSolidObj, 1, 1, black, black, 1.0f, 0, 0, FloatRect{}, nullptr, nullptr,
                                    nullptr, nullptr, nullptr);
        for (const FloatPoint& p : points) {
            AppendPointToObject(CreatePointAt(p.floatH, 0.0f, p.floatV - 2.0f, piece), piece);
            AppendPointToObject(CreatePointAt(p.floatH, 0.0f, p.floatV + 2.0f, piece), piece);
        }
        UpdateObjectBounds(piece);
        wall->typeData = piece;
        UpdateObjectBounds(wall);
        return wall;
    }

    static Poinz* PointAt(Objex* object, int index)
    {
        Poinz* point = object->firstPoint;
        for (int i = 0; i < index && point; ++i)
            point = point->next;
        return point;
    }

    // A hit record of a press on a point, or on the segment from point i to i + 1.
    static ClickInfo PointHit(Objex* object, int index)
    {
        ClickInfo click;
        click.hit = 1;
        click.pointHit = 1;
        click.hitObject = object;
        click.hitPoint = PointAt(object, index);
        return click;
    }

    static ClickInfo SegmentHit(Objex* object, int index)
    {
        ClickInfo click;
        click.hit = 1;
        click.segmentHit = 1;
        click.hitObject = object;
        click.hitPoint = PointAt(object, index);
        click.segmentEnd = PointAt(object, index + 1) ? PointAt(object, index + 1) : object->firstPoint;
        return click;
    }

    DocumentModel* doc = nullptr;
    DocState* settings = nullptr;
};
