/*
 * Builds small models in code and shows the inspector panel on them, so that tests can type, click
 * and compare what the panes show with what the records hold. A test makes a wall or roof first
 * and then hangs openings or skylights on it, since those helpers need their host. Shown() then
 * fills the panel from the selection or the tool, and must be called again after a change made
 * behind its back. Sizes are passed in inches and mostly stored in plan units, converted with the
 * document's settings, while positions are given in plan units directly.
 */
#pragma once
// Walls with doors and windows and roofs with skylights, made in code on the
// current floor, with the panel shown, for the tests of the opening, floor
// and roof panes.

#include "engine/construct3d/roofs.h"
#include "engine/construct3d/skylights.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/attachments.h"
#include "engine/model/bounds.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/rebuild_3d.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "shell/core/sheet_controller.h"
#include "tests/shell/inspectors/inspector_fixture.h"
#include "tests/shell/inspectors/style_table_clicks.h"

#include <QLineEdit>
#include <QListWidget>

#include <new>

class OpeningsTest : public InspectorTest {
protected:
    // Clicks and visibility checks need a window that is really on screen, so the panel is shown
    // and waited for before a test body runs.
    void SetUp() override
    {
        InspectorTest::SetUp();
        inspector->show();
        ASSERT_TRUE(WaitForExposed(inspector->window()));
    }

    // A straight wall along x, `length` plan units long, none of it selected.
    Objex* LongWall(float length = 600.0f, float z = 0.0f)
    {
        Objex* wall = Make(kWallObj, {{0, z}, {length, z}}, false, kExteriorWallSubtype);
        // The wall is built before anything is hung on it, so openings are fitted to a finished
        // wall.
        Rebuild3D(wall, Rebuild3DReason::kCommand);
        return wall;
    }

    // A door or window on the wall's first segment, centred `centre` plan
    // units along it, its size in inches as the panes show it.
    Objex* Opening(Objex* wall, int16_t kind, int16_t style, float width, float centre, bool selected = true,
                   float height = 48.0f)
    {
        auto* record = new (std::nothrow) AttachmentRecord();
        Poinz* a = wall->firstPoint;
        Poinz* b = a->next;
        const float planWidth = ConvertWorldToScreen(width, settings, false);
        // Taken from x alone, which is the true length only because LongWall runs along x.
        const float length = b->position.x - a->position.x;
        record->attachType = kind;
        record->style = style;
        record->startPoint = a;
        record->endPoint = b;
        // Both distances run to the opening's centre and add up to the segment: centre 100 on a
        // 600 wall gives 100 and 500.
        record->startDistance = centre;
        record->endDistance = length - centre;
        record->width = planWidth;
        record->height = ConvertWorldToScreen(height, settings, false);
        record->elevation = ConvertWorldToScreen(kind == kWindowObj ? 30.0f : 0.0f, settings, false);
        record->verticalDividers = 0;
        record->horizontalDividers = 1;
        // A door or window keeps its trim in inches, unlike its other sizes and unlike a
        // skylight's trim.
        record->trimWidth = 3.5f;
        Objex* opening = CreateObject(kind, 0, 1, RGBColor{}, RGBColor{}, 1.0f, 6, 0, FloatRect{}, nullptr, nullptr,
                                      nullptr, nullptr, record);
        opening->planBits = 2;
        opening->ringCount = 1;
        // The two points are the opening's ends, half its plan width either side of the centre.
        // They also carry the selection.
        for (const float x : {centre - planWidth / 2.0f, centre + planWidth / 2.0f}) {
            Poinz* p = CreatePointAt(a->position.x + x, -0.0f, a->position.z, opening);
            p->selected = selected ? 1 : 0;
            AppendPointToObject(p, opening);
        }
        // The opening joins the wall before the fit, so that the fit can reach it through the
        // wall.
        AppendChildToObject(opening, wall);
        gConstructionHooks.UpdateAllWallAttachments(wall);
        return opening;
    }
    // Gives the live record, not a copy. Writing to it bypasses the pane, the defaults and undo,
    // and it must only be asked for objects that have a record.
    static AttachmentRecord& Record(Objex* opening) { return *GetAttachmentRecord(opening); }

    // A gable roof over the rectangle, built, none of it selected.
    Objex* GableRoof(int16_t type, float x, float z, float width, float depth, float pitch = 6.0f)
    {
        Objex* roof = Make(type, {{x, z}, {x + width, z}, {x + width, z + depth}, {x, z + depth}}, false);
        // The roof's kind and pitch are held in textureID and penWidth, and have to be set before
        // the rebuild that reads the roof.
        roof->textureID = kGableRoof;
        roof->penWidth = pitch;
        roof->closed = 1;
        Rebuild3D(roof, Rebuild3DReason::kCommand);
        return roof;
    }
    // A skylight of the style centred at (x, z), its size in inches.
    Objex* Skylight(Objex* roof, float x, float z, float width, float height, bool selected = true,
                    int16_t style = kRectangularSkylight)
    {
        auto* record = new (std::nothrow) RoofAttachmentRecord();
        record->attachType = kSkylightObj;
        record->style = style;
        record->width = ConvertWorldToScreen(width, settings, false);
        record->height = ConvertWorldToScreen(height, settings, false);
        record->trimWidth = ConvertWorldToScreen(3.0f, settings, false);
        record->extraLong = kRoofSlopeP0P1;
        Objex* skylight = CreateObject(kSkylightObj, 1, 1, RGBColor{}, RGBColor{}, 1.0f, 6, 0, FloatRect{}, nullptr,
                                       nullptr, nullptr, nullptr, record);
        // The record is made first because the object takes it on creation, so its link back can
        // only be set now.
        record->host = skylight;
        const float w = record->width / 2.0f, h = record->height / 2.0f;
        // The corners go round in the same order as the roof's own: along x, then along z, then
        // back.
        for (const auto& [px, pz] : {std::pair{x - w, z - h}, {x + w, z - h}, {x + w, z + h}, {x - w, z + h}}) {
            Poinz* p = CreatePointAt(px, 0.0f, pz, skylight);
            p->selected = selected ? 1 : 0;
            AppendPointToObject(p, skylight);
        }
        skylight->closed = 1;
        RecomputeObjectBounds(skylight);
        // Only attaches the skylight. The roof is not rebuilt here, unlike the wall, which
        // Opening() fits itself.
        AppendChildToObject(skylight, roof);
        return skylight;
    }

    // The cast is unchecked, so the type asked for must be the one that belongs to the pane named.
    // Pending events are handled first, so that layout and visibility are up to date.
    template <class Pane>
    Pane* Shown(PaneClass which, bool selection = true)
    {
        inspector->updatePropertiesState(selection);
        QCoreApplication::processEvents();
        return static_cast<Pane*>(inspector->pane(which));
    }
    // Reads the text with the engine's own parser, so a field that shows units still compares as a
    // number.
    static float Value(QLineEdit* field)
    {
        LineEditField text(field);
        return GetFloatItem(&text);
    }
    void ClickRow(QListWidget* table, int row) { ClickStyleRow(inspector->window(), table, row); }
    int32_t undoSlot() const { return model->itsCurrentUndo; }
    // Uses the same conversion as Opening(), so expected and stored sizes agree whatever the
    // document's scale.
    float Plan(float inches) const { return ConvertWorldToScreen(inches, settings, false); }
};
