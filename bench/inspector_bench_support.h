#pragma once
// The host's application delegate with its inspector panel over a document
// model of its own, for the benches of the panes; walls made in code.

#include "bench/bench_support.h"
#include "bench/plan_bench_support.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/groups_floors.h"
#include "engine/model/objects.h"
#include "engine/model/shell_services.h"
#include "shell/core/app_controller.h"
#include "shell/core/application.h"
#include "shell/core/shell_services.h"
#include "shell/inspectors/inspector_controller.h"

#include <QSettings>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <vector>

struct InspectorSession {
    InspectorSession()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferences.path());
        InstallEngineHooks();
        InstallShellServices();
        StartInspectors();
        app = std::make_unique<AppController>();
        UseTopView();
        model = CreateDocumentModelWithUndo();
        if (!model)
            std::abort();
        inspector = InspectorController::sharedInspectorController();
        if (!inspector)
            std::abort();
    }
    ~InspectorSession()
    {
        DisposeDocumentModel(model);
        app.reset();
        AppController::registerPanelMaker(AppController::kInspector, nullptr);
        gShellServices = savedServices;
    }
    InspectorSession(const InspectorSession&) = delete;
    InspectorSession& operator=(const InspectorSession&) = delete;

    // `count` walls on the current floor, the first `selected` of them selected.
    void addWalls(int count, int selected) { addSegments(kWallObj, kExteriorWallSubtype, count, selected, 100); }
    // `count` two-point objects of the type, `perRow` to a row, 96 long and
    // 120 apart; the first `selected` of them selected.
    std::vector<Objex*> addSegments(int16_t type, int32_t subtype, int count, int selected, int perRow)
    {
        Layer* layer = model->itsCurLayer;
        std::vector<Objex*> made;
        for (int i = 0; i < count; ++i) {
            Objex* o = CreateObject(type, 0, 1, RGBColor{}, RGBColor{}, 6.0f, 0, 0, FloatRect{}, nullptr, nullptr,
                                    nullptr, layer, nullptr);
            if (!o)
                std::abort();
            o->subtype = subtype;
            const float x = static_cast<float>(i % perRow) * 120.0f;
            const float z = static_cast<float>(i / perRow) * 120.0f;
            for (const float dx : {0.0f, 96.0f}) {
                Poinz* p = CreatePointAt(x + dx, 0.0f, z, o);
                p->startHeight = 96.0f;
                p->endHeight = 96.0f;
                p->heightD = 120.0f;
                p->selected = i < selected ? 1 : 0;
                AppendPointToObject(p, o);
            }
            AppendObjectToLayer(o, layer);
            UpdateObjectBounds(o);
            made.push_back(o);
        }
        return made;
    }

    ScratchTmpDir scratch;
    QTemporaryDir preferences;
    ShellServices savedServices = gShellServices;
    std::unique_ptr<AppController> app;
    DocumentModel* model = nullptr;
    InspectorController* inspector = nullptr;
};

