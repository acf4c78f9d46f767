// The scene never outlives the records it points into: an undo or redo
// replaces every object of the document, a closed document frees them. The
// tests read every plane object's plan object, so under the address
// sanitizer a plane object left pointing at a freed one shows at once.

#include "engine/construct3d/construct3d_hooks.h"
#include "engine/construct3d/scene_build.h"
#include "engine/construct3d/scene_list.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/render_flags.h"
#include "engine/model/shell_services.h"
#include "tests/engine/fileformats/document_test_support.h"

#include <gtest/gtest.h>

namespace {

class SceneLifetimeTest : public document_test::DocumentFileFixture {
protected:
    void SetUp() override
    {
        DocumentFileFixture::SetUp();
        InstallConstruct3DHooks();
        sPanelShown = true;
        gShellServices.IsLiveViewVisible = [] { return sPanelShown; };
        InitializeUndo();
    }

    void TearDown() override
    {
        DeleteAllRendererObjects();
        DocumentFileFixture::TearDown();
    }

    // A floor on "First Floor" of the current document: two plane objects.
    static Objex* DrawFloor(float offset = 0.0f)
    {
        const RGBColor white{65535, 65535, 65535};
        Objex* floor = CreateObject(kFloorObj, 1, 1, white, white, 1.0f, 0, 0, FloatRect{}, nullptr, nullptr,
                                    nullptr, nullptr, nullptr);
        for (auto [x, z] : {std::pair{0.0f, 0.0f}, {100.0f, 0.0f}, {100.0f, 100.0f}, {0.0f, 100.0f}})
            AppendPointToObject(CreatePointAt(x + offset, 0.0f, z, floor), floor);
        floor->param3 = 6.0f;
        AppendObjectToLayer(floor, GetLayerFromName("First Floor"));
        return floor;
    }

    // Every plane object's plan object, read through the pointer it keeps.
    static std::vector<const Objex*> SceneBasesRead()
    {
        std::vector<const Objex*> bases;
        for (const PlaneObject* p = gGLPlaneObjects.first; p; p = p->next) {
            EXPECT_EQ(p->baseObject->type, kFloorObj);
            bases.push_back(p->baseObject);
        }
        return bases;
    }

    static const Objex* FirstObject() { return GetLayerFromName("First Floor")->firstObject; }

    static inline bool sPanelShown = true;
};

TEST_F(SceneLifetimeTest, AnUndoWithThePanelShownRebuildsTheSceneFromTheRestoredRecords)
{
    DrawFloor();
    ASSERT_EQ(HostStoreUndo("Floor"), 1);
    DrawFloor(200.0f);
    ASSERT_EQ(HostStoreUndo("Floor"), 1);
    RenderAllLayers();
    ASSERT_EQ(SceneBasesRead().size(), 4u);

    DoUndo();

    EXPECT_EQ(SceneBasesRead(), (std::vector<const Objex*>{FirstObject(), FirstObject()}));
    DoRedo();
    EXPECT_EQ(SceneBasesRead().size(), 4u);
}

TEST_F(SceneLifetimeTest, AnUndoWithThePanelHiddenFreesTheSceneAtOnce)
{
    DrawFloor();
    ASSERT_EQ(HostStoreUndo("Floor"), 1);
    DrawFloor(200.0f);
    ASSERT_EQ(HostStoreUndo("Floor"), 1);
    RenderAllLayers();
    sPanelShown = false;

    DoUndo();

    EXPECT_EQ(gGLPlaneObjects.first, nullptr);
    EXPECT_EQ(gRenderOnShow, 1);
    sPanelShown = true;
    RenderAllLayers();
    EXPECT_EQ(SceneBasesRead(), (std::vector<const Objex*>{FirstObject(), FirstObject()}));
}

TEST_F(SceneLifetimeTest, ClosingTheDocumentOfTheSceneFreesItAndClosingAnotherDoesNot)
{
    DocumentModel* shown = CreateDocumentModel();
    DrawFloor();
    RenderAllLayers();
    ASSERT_EQ(SceneBasesRead().size(), 2u);

    DocumentModel* other = CreateDocumentModel();
    DrawFloor();
    DisposeDocumentModel(other);
    EXPECT_EQ(SceneBasesRead().size(), 2u);

    DisposeDocumentModel(shown);
    EXPECT_EQ(gGLPlaneObjects.first, nullptr);
    gCurDocument = document_;
}

}  // namespace
