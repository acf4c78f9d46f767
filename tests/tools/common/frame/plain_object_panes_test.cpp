// The tools' inspector pane choice against the host's: pieces of a
// professional-edition mesh group get the pane of their own kind, the mesh
// pane type none, everything else the host's.

#include "tools/common/frame/plain_object_panes.h"

#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "tests/support/engine_fixture.h"

namespace {

// Puts objects straight into the current document so both pane choices can be asked about the same
// object. The cases differ only in type, subtype and whether the object hangs under a mesh group.
class ToolPaneChoiceTest : public EngineTest {
protected:
    // Links the object by hand. With a parent it takes the parent's layer and goes to the head of
    // the child list, so in the test below the shape comes before the solid under the mesh.
    // Without a parent it is appended to the current layer, which needs a current document, hence
    // NewDocument first.
    Objex* Make(int16_t type, int32_t subtype = 0, Objex* parent = nullptr)
    {
        Objex* o = CreateObject(type, 1, 1, RGBColor{}, RGBColor{}, 1.0f, 0, 0, FloatRect{}, nullptr, nullptr,
                                parent, nullptr, nullptr);
        o->subtype = subtype;
        if (parent) {
            o->layer = parent->layer;
            o->next = parent->firstChild;
            parent->firstChild = o;
        } else {
            AppendObjectToLayer(o, gCurDocument->itsCurLayer);
        }
        return o;
    }
};

TEST_F(ToolPaneChoiceTest, MeshPiecesGetThePaneOfTheirKindAndTheRestTheHosts)
{
    NewDocument();
    Objex* mesh = Make(kGroupObj, kMeshGroup);
    Objex* meshSolid = Make(kImportedSolidObj, 0, mesh);
    Objex* meshShape = Make(kDetailShapeObj, 3, mesh);
    Objex* solid = Make(kImportedSolidObj);
    Objex* wall = Make(kWallObj);
    // The solid is the row where the two choices part: the host answers with the group's type and
    // the tools with the piece's own. For the shape the types differ too, yet both lead to the
    // same pane class.
    const struct {
        const char* what;
        Objex* object;
        int32_t hostType, toolType;
        PaneClass hostPane, toolPane;
    } cases[] = {
        {"a solid of a mesh group", meshSolid, kMeshGroup, kImportedSolidObj, PaneClass::kObjectPro, PaneClass::kObject},
        {"a 2D shape of a mesh group", meshShape, kMeshGroup, kDetailShapeObj, PaneClass::kDetailObject,
         PaneClass::kDetailObject},
        {"a plain solid", solid, kImportedSolidObj, kImportedSolidObj, PaneClass::kObject, PaneClass::kObject},
        {"a wall", wall, kWallObj, kWallObj, PaneClass::kWallObject, PaneClass::kWallObject},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(HostPaneTypeOfObject(c.object), c.hostType);
        EXPECT_EQ(ToolPaneTypeOfObject(c.object), c.toolType);
        EXPECT_EQ(HostPaneClassForObject(c.object), c.hostPane);
        EXPECT_EQ(ToolPaneClassForObject(c.object), c.toolPane);
        // For the types in the table the tools' class lookup agrees with the host's, so a
        // different pane comes from the type picked for the object.
        EXPECT_EQ(ToolPaneClassForType(c.toolType), HostPaneClassForType(c.toolType));
    }
    EXPECT_EQ(HostPaneClassForType(kMeshGroup), PaneClass::kObjectPro);
    EXPECT_EQ(ToolPaneClassForType(kMeshGroup), PaneClass::kNoPane);

    // From here the shared entry points must give the tools' answers. The checks are EXPECT, which
    // do not return early, so the restore below is reached even when one fails.
    InstallToolPaneChoice();
    EXPECT_EQ(PaneClassForType(kMeshGroup), PaneClass::kNoPane);
    EXPECT_EQ(PaneTypeOfObject(meshSolid), kImportedSolidObj);
    RestoreEveryReplacedSlot();
}

}  // namespace
