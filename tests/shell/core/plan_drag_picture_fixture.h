#pragma once
// A plan view at zoom 1 with no grid or snapping, for scripted drags of the
// drawing tools whose pictures are kept in shell_pictures/ under the build's
// test folder.

#include "engine/construct3d/construct3d_hooks.h"
#include "engine/model/doc_state.h"
#include "engine/model/view_state.h"
#include "engine/tracking/install_hooks.h"
#include "shell/core/document_view.h"
#include "shell/core/shell_services.h"
#include "tests/support/engine_fixture.h"

#include <QApplication>
#include <QPoint>
#include <QPointF>
#include <QSizeF>

#include <filesystem>
#include <memory>
#include <string>

inline std::string PlanDragPicturePath(const char* name)
{
    const std::filesystem::path folder = std::filesystem::current_path() / "shell_pictures";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return (folder / name).string();
}

// A plain top-down plan at zoom 1: no grid or snapping, a 200' lot around the
// origin and the plan's view angles looking straight down.
inline void UsePlainTopPlan(DocState* settings)
{
    settings->zoom = 1.0f;
    settings->showGrid = 0;
    settings->snapToGrid = 0;
    settings->lotBounds = {-2400.0f, -2400.0f, 2400.0f, 2400.0f};
    LookStraightDown();
}

class PlanDragPictureTest : public EngineTest {
protected:
    // `origin` is the widget pixel of the plan's (0, 0).
    explicit PlanDragPictureTest(QPoint origin = QPoint(200, 150)) : origin_(origin) {}

    void SetUp() override
    {
        EngineTest::SetUp();
        InstallShellServices();
        InstallTrackingHooks();
        InstallConstruct3DHooks();
        doc = NewDocument();
        ASSERT_NE(doc, nullptr);
        settings = doc->itsDocState;
        UsePlainTopPlan(settings);
        gGridC1 = gGridC2 = gGridCONST = 0.0f;
        gGridC3 = 1.0f;
        view = std::make_unique<QDVDocumentView>();
        view->setDocumentModel(doc);
        view->setFrameSize(QSizeF(400, 300));
        view->setBoundsOrigin(QPointF(-origin_.x(), -origin_.y()));
        view->show();
        view->becomeCurrentPlanView();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        view.reset();
        EngineTest::TearDown();
    }

    // The widget pixel of a plan point.
    QPoint PixelOf(float x, float z) const { return QPoint(static_cast<int>(x) + origin_.x(), static_cast<int>(z) + origin_.y()); }

    DocumentModel* doc = nullptr;
    DocState* settings = nullptr;
    std::unique_ptr<QDVDocumentView> view;

private:
    QPoint origin_;
};
