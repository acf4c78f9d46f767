#pragma once
// The host's application objects and one document with undo, for the
// benches of the inspector panel's panes, and the designs they edit.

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
    void addWalls(int count, int selected)
    {
        Layer* layer = model->itsCurLayer;
        for (int i = 0; i < count; ++i) {
            Objex* wall = CreateObject(kWallObj, 0, 1, RGBColor{}, RGBColor{}, 6.0f, 0, 0, FloatRect{}, nullptr,
                                       nullptr, nullptr, layer, nullptr);
            if (!wall)
                std::abort();
            wall->subtype = kExteriorWallSubtype;
            const float x = static_cast<float>(i % 100) * 120.0f;
            const float z = static_cast<float>(i / 100) * 120.0f;
            for (const float dx : {0.0f, 96.0f}) {
                Poinz* p = CreatePointAt(x + dx, 0.0f, z, wall);
                p->startHeight = 96.0f;
                p->endHeight = 96.0f;
                p->heightD = 120.0f;
                p->selected = i < selected ? 1 : 0;
                AppendPointToObject(p, wall);
            }
            AppendObjectToLayer(wall, layer);
            UpdateObjectBounds(wall);
        }
    }

    ScratchTmpDir scratch;
    QTemporaryDir preferences;
    ShellServices savedServices = gShellServices;
    std::unique_ptr<AppController> app;
    DocumentModel* model = nullptr;
    InspectorController* inspector = nullptr;
};

