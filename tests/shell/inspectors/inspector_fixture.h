#pragma once
// A document window with the inspector panel of the program, and walls and
// other objects made in code on its current floor.

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/objects.h"
#include "shell/core/document.h"
#include "shell/core/window_controller.h"
#include "shell/inspectors/inspector_controller.h"
#include "tests/shell/core/host_fixture.h"

#include <initializer_list>
#include <utility>

class InspectorTest : public HostTest {
protected:
    void SetUp() override
    {
        StartInspectors();
        HostTest::SetUp();
        document = documents->newDocument();
        ASSERT_NE(document, nullptr);
        controller = document->windowController();
        controller->windowDidBecomeMain();
        model = document->documentModel();
        settings = model->itsDocState;
        settings->unitSystem = 3;
        inspector = InspectorController::sharedInspectorController();
        ASSERT_NE(inspector, nullptr);
        gCurTool = 200;
    }

    // An object of the type through the points (x, z), all selected or none.
    Objex* Make(int16_t type, std::initializer_list<std::pair<float, float>> points, bool selected,
                int32_t subtype = 0)
    {
        Objex* o = CreateObject(type, 0, 1, RGBColor{}, RGBColor{}, 6.0f, 1, 0, FloatRect{}, nullptr, nullptr, nullptr,
                                model->itsCurLayer, nullptr);
        o->subtype = subtype;
        for (const auto& [x, z] : points) {
            Poinz* p = CreatePointAt(x, 0.0f, z, o);
            p->selected = selected ? 1 : 0;
            p->startHeight = 96.0f;
            p->endHeight = 96.0f;
            p->heightD = 120.0f;
            AppendPointToObject(p, o);
        }
        AppendObjectToLayer(o, model->itsCurLayer);
        return o;
    }
    Objex* Wall(bool selected = true, int32_t style = 0)
    {
        Objex* wall = Make(kWallObj, {{0, 0}, {200, 0}}, selected, kExteriorWallSubtype);
        for (Poinz* p = wall->firstPoint; p; p = p->next)
            p->topStyle = style;
        return wall;
    }

    QDVDocument* document = nullptr;
    QDVWindowController* controller = nullptr;
    DocumentModel* model = nullptr;
    DocState* settings = nullptr;
    InspectorController* inspector = nullptr;
};
