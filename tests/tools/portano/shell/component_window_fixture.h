#pragma once
// The component tool's main window in one process with the shell: its
// versions installed, the preview wall read from the program's wall file, a
// door casing drawn, the 3D view in the main window, the custom door library
// in a support root of the test's own with a leaf category "Interior" and a
// category "Exterior" holding "Panelled". The session bus is watched.

#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/groups_floors.h"
#include "engine/model/objects.h"
#include "engine/model/render_hooks.h"
#include "engine/model/support_folders.h"
#include "shell/core/document.h"
#include "shell/core/slots.h"
#include "shell/core/window_controller.h"
#include "tests/tools/common/auxlet_program_fixture.h"
#include "tests/tools/portano/shell/component_shell_slots.h"
#include "tools/common/live_view/main_window_live_view.h"
#include "tools/portano/component_outlines.h"
#include "tools/portano/component_window.h"
#include "tools/portano/preview_wall.h"
#include "tools/portano/preview_wall_file.h"
#include "tools/portano/replacements.h"
#include "tools/portano/save_object.h"
#include "tools/portano/start_up.h"
#include "toollink/auxlet_link.h"

#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QTreeWidget>

#include <gtest/gtest.h>

class ComponentWindowTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        ASSERT_TRUE(root_.isValid());
        savedRoot_ = qgetenv(kSupportRootVariable);
        qputenv(kSupportRootVariable, root_.path().toLocal8Bit());
        doors = QString::fromStdString(LocalDomainCustomDoorPath().value_or(std::string()));
        ASSERT_FALSE(doors.isEmpty());
        leaf = QDir(doors).filePath(QStringLiteral("Interior"));
        QDir().mkpath(leaf);
        QDir().mkpath(QDir(doors).filePath(QStringLiteral("Exterior/Panelled")));

        InstallPortanoReplacements();
        document = documents->newDocument();
        ASSERT_NE(document, nullptr);
        gCurDocument = document->documentModel();
        QDVWindowController* window = document->windowController();
        view = PlaceComponentLiveView(window);
        window->showWindow();
        ASSERT_TRUE(WaitForExposed(window->window()));
        ApplyComponentToolSettings(CurrentDocState(), true, 1);
        InitializeBoundarySize();
        ASSERT_EQ(TempWallDataRead(MakePreviewWallFile()), 1);
        ASSERT_NE(gPreviewWallObject, nullptr);
        MainWindowLiveViewController::sharedLiveViewController()->controlledFlyAround();
        casing = DrawCasing();
        gRenderHooks.RenderAllLayers();
        document->setDocumentEdited(true);
        ASSERT_TRUE(watcher.listen()) << "run under dbus-run-session";
    }

    void TearDown() override
    {
        if (SaveObjectController* save = SaveObjectController::existingSaveObjectController())
            delete save;
        RestoreComponentToolShellSlots();
        DisposePreviewWall();
        if (savedRoot_.isNull())
            qunsetenv(kSupportRootVariable);
        else
            qputenv(kSupportRootVariable, savedRoot_);
        HostTest::TearDown();
    }

    // A door casing outline on the current floor, built and fitted.
    Objex* DrawCasing()
    {
        Layer* layer = gCurDocument->itsCurLayer;
        Objex* shape = CreateObject(kDetailShapeObj, 1, 1, RGBColor{}, RGBColor{}, 3.0f, 0, 0, FloatRect{}, nullptr,
                                    nullptr, nullptr, layer, nullptr);
        shape->subtype = 3;
        shape->ringCount = 1;
        shape->param4 = static_cast<float>(kDoorCasingComponent);
        shape->param5 = 1.0f;
        for (const auto& [x, z] : {std::pair{-20.0f, -70.0f}, {20.0f, -70.0f}, {20.0f, 70.0f}, {-20.0f, 70.0f}})
            AppendPointToObject(CreatePointAt(x, 0, z, shape), shape);
        AppendObjectToLayer(shape, layer);
        UpdateObjectBounds(shape);
        UpdateWindowGrill(shape);
        UpdateCasingRelated(false);
        return shape;
    }

    // The window with the leaf category chosen and the name typed.
    SaveObjectController* openWindow(const QString& name, const QString& category = QStringLiteral("Interior"))
    {
        SaveObjectController* save = SaveObjectController::sharedSaveObjectController();
        const QList<QTreeWidgetItem*> items =
            save->categoryOutlineView()->findItems(category, Qt::MatchExactly | Qt::MatchRecursive);
        if (!items.isEmpty())
            save->categoryOutlineView()->setCurrentItem(items.front());
        save->objectNameText()->setText(name);
        save->objectDescText()->setText(QStringLiteral(" Six panels\n"));
        return save;
    }

    QStringList entryFiles() const { return QDir(leaf).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); }

    // This process's notifications of the name, as the bus routed them (a signal it sent also reaches
    // its own receivers straight from the connection, with no sender; other
    // tests' processes post on the same bus).
    std::vector<AuxletNotification> posted(const char* name) const
    {
        std::vector<AuxletNotification> found;
        for (const AuxletNotification& n : seen)
            if (n.name == QLatin1String(name) && n.sender == AuxletBusName())
                found.push_back(n);
        return found;
    }
    std::vector<AuxletNotification> contentUpdates() const { return posted(kContentViewUpdated); }

    QString doors;
    QString leaf;
    QDVDocument* document = nullptr;
    QWidget* view = nullptr;
    Objex* casing = nullptr;
    std::vector<AuxletNotification> seen;
    AuxletNotificationListener watcher{[this](const AuxletNotification& n) { seen.push_back(n); }};

    QTemporaryDir root_;

private:
    QByteArray savedRoot_;
};

