/*
 * Checks the panes for imported solids, photos and plants by typing into their fields or calling
 * their slots. Each test builds selected objects in the model, has the panel read them with
 * updatePropertiesState and then works on the pane for their kind. The outcome is read from the
 * objects and from the undo action's name. Where input must be refused, the test looks for an old
 * value, counter or action name that stayed as it was.
 */
#include "tests/shell/inspectors/inspector_fixture.h"

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/bounds.h"
#include "engine/model/document_lists.h"
#include "engine/model/readouts.h"
#include "engine/model/transforms.h"
#include "engine/model/typed_input.h"
#include "engine/model/units.h"
#include "shell/inspectors/object_panes.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// The panel is shown and exposed before each test, so that its fields can take typed input.
class ObjectPanesTest : public InspectorTest {
protected:
    void SetUp() override
    {
        InspectorTest::SetUp();
        inspector->show();
        ASSERT_TRUE(WaitForExposed(inspector->window()));
    }
    template <class Pane>
    Pane* paneOf(PaneClass which)
    {
        return static_cast<Pane*>(inspector->pane(which));
    }
    // An imported solid piece: a box of the plan sizes, all points selected.
    Objex* Solid(float x0, float width, float depth, float height)
    {
        Objex* o = CreateObject(kImportedSolidObj, 1, 1, RGBColor{}, RGBColor{}, 1.0f, 0, 0, FloatRect{}, nullptr,
                                nullptr, nullptr, model->itsCurLayer, nullptr);
        // Two rings of four points make the box, one at y 0 and one at minus the height. For x0
        // 300, width 60 and depth 40 each ring runs through (300, 0), (360, 0), (360, 40) and
        // (300, 40).
        for (float y : {0.0f, -height}) {
            for (auto [x, z] : {std::pair{x0, 0.0f}, {x0 + width, 0.0f}, {x0 + width, depth}, {x0, depth}}) {
                Poinz* p = CreatePointAt(x, y, z, o);
                p->selected = 1;
                AppendPointToObject(p, o);
            }
        }
        AppendObjectToLayer(o, model->itsCurLayer);
        // The bounds start empty and are taken after all eight points are in the object, or they
        // would cover only part of the box.
        Float3DRect box = EmptyBounds3D();
        GetObject3DBounds(o, false, &box, false);
        o->bounds3D = box;
        return o;
    }
    float PlanWidth(Objex* o)
    {
        float w = 0.0f, h = 0.0f, d = 0.0f;
        GetForgewellSize(o, &w, &h, &d);
        return w;
    }
};

TEST_F(ObjectPanesTest, AWidthPercentScalesEverySelectedSolidAndShows100Again)
{
    // The two solids differ in width only, which is enough to leave the width field empty.
    Objex* a = Solid(0.0f, 100.0f, 40.0f, 20.0f);
    Objex* b = Solid(300.0f, 60.0f, 40.0f, 20.0f);
    inspector->updatePropertiesState(true);
    auto* pane = paneOf<ObjectInspectorController>(PaneClass::kObject);
    ASSERT_EQ(inspector->currentPaneView(), pane->inspectorView());
    EXPECT_TRUE(pane->widthText->text().isEmpty()) << "two objects of different sizes read as mixed";

    // The percentage applies to each solid's own width: 100 becomes 50 and 60 becomes 30. The
    // field then returns to 100, since it counts from the present size.
    TypeIntoField(pane->perWidthText, QStringLiteral("50"));
    EXPECT_NEAR(PlanWidth(a), 50.0f, 0.01f);
    EXPECT_NEAR(PlanWidth(b), 30.0f, 0.01f);
    EXPECT_EQ(pane->perWidthText->text(), QStringLiteral("100"));
    EXPECT_EQ(UndoActionName(), "Forgewell Object Width");

    // Typing 100 changes no size and must store no step, so the name set here has to be still the
    // current one afterwards.
    StoreUndo("Before");
    TypeIntoField(pane->perWidthText, QStringLiteral("100"));
    EXPECT_NEAR(PlanWidth(a), 50.0f, 0.01f);
    EXPECT_EQ(UndoActionName(), "Before");
}

TEST_F(ObjectPanesTest, AnAngleOf370IsKeptAs10)
{
    Objex* solid = Solid(0.0f, 100.0f, 40.0f, 20.0f);
    inspector->updatePropertiesState(true);
    auto* pane = paneOf<ObjectInspectorController>(PaneClass::kObject);
    // A full turn is taken off: 370 - 360 = 10.
    TypeIntoField(pane->angleText, QStringLiteral("370"));
    EXPECT_NEAR(solid->param5, 10.0f, 1e-3);
    EXPECT_EQ(UndoActionName(), "Forgewell Object Angle");
}

TEST_F(ObjectPanesTest, TwoPhotosGetTwoTextureNumbers)
{
    Objex* first = Make(kPhotoObj, {{0, 0}, {100, 0}}, true);
    Objex* second = Make(kPhotoObj, {{0, 200}, {100, 200}}, true);
    inspector->updatePropertiesState(true);
    auto* pane = paneOf<PhotoViewInspectorController>(PaneClass::kPhotoView);
    ASSERT_EQ(inspector->currentPaneView(), pane->inspectorView());
    EXPECT_FALSE(pane->setImageButton->isEnabled()) << "two photos: no picture of their own to set";
    // The counter is read before the call, which moves it on by one for each photo: the first gets
    // this number, the second the next one.
    const int32_t next = gCurrentPhotoTextureID;
    // The slot is called with the result and file list a dialog would give, so no dialog opens.
    pane->photoViewOpenPanelDidEnd(1, {QStringLiteral("/tmp/picture.png")});
    EXPECT_EQ(first->textureID2, next);
    EXPECT_EQ(second->textureID2, next + 1);
    EXPECT_EQ(second->firstPoint->leftTextureID, next + 1);
    EXPECT_STREQ(static_cast<const char*>(first->sourceObject), "/tmp/picture.png");
    EXPECT_EQ(UndoActionName(), "Set PhotoView Image");

    // Cancelled, or more than one file: nothing.
    pane->photoViewOpenPanelDidEnd(0, {QStringLiteral("/tmp/other.png")});
    pane->photoViewOpenPanelDidEnd(1, {QStringLiteral("/tmp/a.png"), QStringLiteral("/tmp/b.png")});
    // Still two above the start: neither refused call used up a number.
    EXPECT_EQ(gCurrentPhotoTextureID, next + 2);
}

TEST_F(ObjectPanesTest, APhotosWidthStaysAboutItsMidpoint)
{
    Objex* photo = Make(kPhotoObj, {{0, 0}, {100, 0}}, true);
    inspector->updatePropertiesState(true);
    auto* pane = paneOf<PhotoViewInspectorController>(PaneClass::kPhotoView);
    // The field takes plan units, so 60 screen units are converted first. The photo's middle is at
    // x 50 and stays there, which puts the ends at 50 - 30 = 20 and 50 + 30 = 80.
    const float typed = ConvertScreenToWorld(60.0f, settings, false);
    TypeIntoField(pane->photoWidthText, QString::number(typed));
    EXPECT_NEAR(photo->firstPoint->position.x, 20.0f, 0.01f);
    EXPECT_NEAR(photo->firstPoint->next->position.x, 80.0f, 0.01f);
    EXPECT_EQ(UndoActionName(), "PhotoView Width");
}

TEST_F(ObjectPanesTest, TheAgePlantedTakesWholeYearsFrom0To20)
{
    Objex* plant = Make(kPlantObj, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    inspector->updatePropertiesState(true);
    auto* pane = paneOf<PlantInspectorController>(PaneClass::kPlant);
    ASSERT_EQ(inspector->currentPaneView(), pane->inspectorView());
    struct Case {
        const char* typed;
        int16_t kept;
    };
    // The cases run in order on one plant, and a refused entry keeps the value before it: 21 and
    // -1 leave the 0, 20 is taken, 2.5 is no whole number and leaves 20. The final 0 is a real
    // change, which shows that the lower end is accepted.
    const Case cases[] = {{"21", 0}, {"-1", 0}, {"20", 20}, {"2.5", 20}, {"0", 0}};
    for (const Case& c : cases) {
        TypeIntoField(pane->plantAgeText, QString::fromLatin1(c.typed));
        EXPECT_EQ(plant->fillPattern, c.kept) << c.typed;
        // The field must go back to the kept age as well, and not go on showing the refused text.
        EXPECT_EQ(pane->plantAgeText->text().toInt(), c.kept) << c.typed;
    }
    EXPECT_EQ(UndoActionName(), "Age Planted");
}

}  // namespace
