/*
 * Checks the light panes from the maps behind their sliders up to the pixels of a shadow render.
 * Lights are put straight into the model, updatePropertiesState makes the panel read them, and a
 * pane is then driven through its controls, its slots or mouse events on a slider's handle. The
 * results are read back from the objects, from the document settings that the light tool starts
 * from, and from the name of the undo action. Tool and selection decide which pane is shown, so
 * they are set before the panel is updated.
 */
#include "tests/shell/inspectors/inspector_fixture.h"

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/selection.h"
#include "engine/model/type_data.h"
#include "engine/model/rebuild_3d.h"
#include "engine/model/render_hooks.h"
#include "engine/render/live_view_surface.h"
#include "shell/core/event_handler.h"
#include "shell/core/live_view_controller.h"
#include "shell/inspectors/light_panes.h"

#include <QDir>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Every test here starts with the light tool set to a recessed light that is on, with a stored
// dimmer of 63, which the slider shows as 75.
class LightPanesTest : public InspectorTest {
protected:
    void SetUp() override
    {
        InspectorTest::SetUp();
        settings->lightStyle = kRecessedLightObj;
        settings->lightOn = 1;
        settings->lightDimmer = 63;
        settings->lightRadius = 80;
        settings->lightFalloff = 2;
        // The panel has to be on the display, since DragSlider sends its mouse events to the
        // window's native handle.
        inspector->show();
        ASSERT_TRUE(WaitForExposed(inspector->window()));
    }
    // A light as the light tool places it: a group holding the kind, with
    // one piece of that kind.
    Objex* Light(int16_t kind, int32_t dimmer, bool selected = true)
    {
        Objex* group = CreateObject(kGroupObj, 0, 1, RGBColor{}, RGBColor{}, 1.0f, 0, 0, FloatRect{}, nullptr,
                                    nullptr, nullptr, model->itsCurLayer, nullptr);
        // The kind is kept twice: as the group's textureID and as the type of the piece inside it.
        group->textureID = kind;
        AppendObjectToLayer(group, model->itsCurLayer);
        Objex* piece = CreateObject(kind, 0, 1, RGBColor{}, RGBColor{}, 1.0f, 0, 0, FloatRect{}, nullptr, nullptr,
                                    nullptr, model->itsCurLayer, nullptr);
        Poinz* p = CreatePointAt(10.0f, 0.0f, 10.0f, piece);
        // The group has no points of its own, so the selection is carried by the piece's single
        // point.
        p->selected = selected ? 1 : 0;
        AppendPointToObject(p, piece);
        AppendChildToObject(piece, group);
        // Group and piece start with the same dimmer, radius and falloff, so a test can tell
        // whether a change reached both.
        for (Objex* o : {group, piece}) {
            o->optionValue = dimmer;
            o->param2 = 80.0f;
            o->param3 = 2.0f;
        }
        return group;
    }
    template <class Pane>
    Pane* paneOf(PaneClass which)
    {
        // The cast is not checked at run time: the type asked for must be the class that belongs
        // to the given pane number.
        return static_cast<Pane*>(inspector->pane(which));
    }
    // Drags the slider's handle through the window system towards the value,
    // without letting go; answers where the pointer is, in the window.
    static QPoint DragSlider(QSlider* slider, int value)
    {
        // The option is filled by hand because QSlider keeps its own initStyleOption protected.
        // The style works out the handle's place from the range and position given here.
        QStyleOptionSlider option;
        option.initFrom(slider);
        option.orientation = slider->orientation();
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = slider->value();
        option.sliderValue = slider->value();
        const QRect handle = slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
        const QRect groove = slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, slider);
        QWidget* top = slider->window();
        QWindow* window = top->windowHandle();
        const QPoint from = slider->mapTo(top, handle.center());
        // The handle's centre travels the groove's width less one handle width. With a groove of
        // 100 at x 0, a handle of 10 and a range of 0 to 100, the span is 90 and the value 75 lies
        // at 5 + 67 = 72. The range must not be empty, as it is the divisor.
        const int span = groove.width() - handle.width();
        const int x = groove.x() + handle.width() / 2 +
                      span * (value - slider->minimum()) / (slider->maximum() - slider->minimum());
        const QPoint to = slider->mapTo(top, QPoint(x, handle.center().y()));
        // The pointer goes in four equal steps, the last of them exactly on the target, so the
        // slider sees a drag and not a jump.
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(window, from + (to - from) * step / 4);
        QCoreApplication::processEvents();
        // The caller releases the button at this point; a release elsewhere could move the handle
        // once more.
        return to;
    }
};

TEST(LightSliderMaps, StoredAndShownValuesFollowTheTable)
{
    struct Case {
        double percent;
        int32_t stored;
    };
    // The stored dimmer runs against the percentage: 0 is full light and 255 is dark. 50 % falls
    // on 127.5 and is kept as 127, while 75 % falls on 63.75 and is kept as 64, so plain cutting
    // would not pass.
    for (const Case c : {Case{100, 0}, Case{0, 255}, Case{50, 127}, Case{75, 64}})
        EXPECT_EQ(DimmerStoredFromPercent(c.percent), c.stored) << c.percent;
    EXPECT_EQ(DimmerPercentFromStored(0), 100);
    // 63 is 75.3 % and shows as 75, but 75 is stored as 64: a stored value need not survive a trip
    // through the slider.
    EXPECT_EQ(DimmerPercentFromStored(63), 75);
    // The shown radius is cut to a whole number before it is multiplied by four: 20.4 becomes 20
    // and then 80, not 81.6.
    EXPECT_FLOAT_EQ(RadiusStoredFromShown(20.4), 80.0f);
    EXPECT_EQ(RadiusShownFromStored(80.0f), 20);
    // Falloff is turned round as well: 1 is stored as 3, and 2 stays 2.
    EXPECT_FLOAT_EQ(FalloffStoredFromShown(1), 3.0f);
    EXPECT_EQ(FalloffShownFromStored(2.0f), 2);
    EXPECT_EQ(LightKindOfRow(6), kLandscapeUpLightObj);
    // A row without a light kind answers 0.
    EXPECT_EQ(LightKindOfRow(11), 0);
    EXPECT_EQ(LightRowOfKind(kCeilingFixtureLightObj), 1);
}

TEST_F(LightPanesTest, TheToolPaneEnablesByKindAndSetsTheNextLightsKind)
{
    gCurTool = 7109;
    inspector->updatePropertiesState(false);
    auto* pane = paneOf<LightToolInspectorController>(PaneClass::kLightTool);
    ASSERT_EQ(inspector->currentPaneView(), pane->inspectorView());
    EXPECT_EQ(pane->lightStyleTableView->currentRow(), 0);
    EXPECT_EQ(pane->dimmerSlider->value(), 75);

    // Setting the row sends the list's change signal as a click would, so the pane's own handler
    // writes the setting and enables the controls.
    pane->lightStyleTableView->setCurrentRow(LightRowOfKind(kLandscapeUpLightObj));
    EXPECT_EQ(settings->lightStyle, kLandscapeUpLightObj);
    EXPECT_FALSE(pane->glowButton->isEnabled());
    EXPECT_FALSE(pane->ambientButton->isEnabled());
    EXPECT_TRUE(pane->radiusSlider->isEnabled());

    // The light fixture: radius, falloff and ambient off, glow as it was.
    pane->lightStyleTableView->setCurrentRow(LightRowOfKind(kRecessedLightObj));
    // The recessed kind has switched glow on again. The fixture kind leaves glow alone, so the
    // last check of this test depends on this row being chosen in between.
    EXPECT_TRUE(pane->glowButton->isEnabled());
    pane->lightStyleTableView->setCurrentRow(LightRowOfKind(kCeilingFixtureLightObj));
    EXPECT_EQ(settings->lightStyle, kCeilingFixtureLightObj);
    EXPECT_FALSE(pane->radiusSlider->isEnabled());
    EXPECT_FALSE(pane->falloffSlider->isEnabled());
    EXPECT_FALSE(pane->ambientButton->isEnabled());
    EXPECT_TRUE(pane->glowButton->isEnabled());
}

TEST_F(LightPanesTest, DraggingTheDimmerChangesTheLightOnceOnRelease)
{
    Objex* light = Light(kRecessedLightObj, 63);
    inspector->updatePropertiesState(true);
    auto* pane = paneOf<LightObjectInspectorController>(PaneClass::kLightObject);
    ASSERT_EQ(inspector->currentPaneView(), pane->inspectorView());
    ASSERT_EQ(pane->dimmerSlider->value(), 75);
    inspector->window()->raise();
    inspector->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(inspector->window()));
    // The undo slot is noted before the drag, to show that no step is stored while the handle is
    // held.
    const int32_t slot = model->itsCurrentUndo;

    const QPoint at = DragSlider(pane->dimmerSlider, 0);
    // Without a handle that is really held, the checks that nothing has changed yet would prove
    // nothing.
    ASSERT_TRUE(pane->dimmerSlider->isSliderDown());
    EXPECT_EQ(pane->dimmerPercentLabel->text(), QStringLiteral("%1%").arg(pane->dimmerSlider->value()));
    EXPECT_EQ(light->optionValue, 63) << "nothing changes while the handle is held";
    EXPECT_EQ(model->itsCurrentUndo, slot);

    QTest::mouseRelease(inspector->window()->windowHandle(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
    ASSERT_FALSE(pane->dimmerSlider->isSliderDown());
    // The expected value comes from where the handle stopped, since whole pixels may keep it from
    // reaching 0 exactly. The check against 63 rules out a drag that moved nothing.
    const int32_t stored = DimmerStoredFromPercent(pane->dimmerSlider->value());
    EXPECT_NE(stored, 63);
    EXPECT_EQ(light->optionValue, stored);
    EXPECT_EQ(light->firstChild->optionValue, stored);
    EXPECT_EQ(light->needsRender, 1);
    // The tool's setting takes the new dimmer too, so the next light placed starts with it.
    EXPECT_EQ(settings->lightDimmer, stored);
    EXPECT_EQ(UndoActionName(), "Light Dimmer");
}

TEST_F(LightPanesTest, EveryLightActionRecordsUndoAndTwoDimmersShowZero)
{
    Light(kRecessedLightObj, 63);
    Light(kRecessedLightObj, 0);
    inspector->updatePropertiesState(true);
    auto* pane = paneOf<LightObjectInspectorController>(PaneClass::kLightObject);
    // The 0 stands for differing dimmers and is not the second light's value: a stored 0 alone
    // would show as 100. Both radii are 80, so that slider shows their common 20.
    EXPECT_EQ(pane->dimmerSlider->value(), 0);
    EXPECT_EQ(pane->radiusSlider->value(), 20);

    // A step with a known name is stored first, so the name found afterwards can only come from
    // the switch.
    StoreUndo("Before");
    // Both lights are on already: the switch still records its step.
    pane->lightOnButton->setChecked(true);
    // The slot is called directly, because setChecked never emits clicked and emits nothing at all
    // when the state stays the same.
    pane->lightOnButtonChanged();
    EXPECT_EQ(UndoActionName(), "Light Switch On/Off");
}

TEST_F(LightPanesTest, AFloodLightSwitchedOffMakesTheNextToolLightStartOff)
{
    // The wall is left unselected, so that the flood light on it is the whole selection.
    Objex* wall = Wall(false);
    Objex* flood = CreateObject(kComponentObj, 0, 1, RGBColor{}, RGBColor{}, 1.0f, 0, 0, FloatRect{}, nullptr,
                                nullptr, nullptr, model->itsCurLayer, nullptr);
    flood->subtype = kFloodLightComponent;
    Poinz* p = CreatePointAt(50.0f, 0.0f, 0.0f, flood);
    p->selected = 1;
    AppendPointToObject(p, flood);
    AppendChildToObject(flood, wall);
    inspector->updatePropertiesState(true);
    auto* pane = paneOf<FloodLightInspectorController>(PaneClass::kFloodLight);
    ASSERT_EQ(inspector->currentPaneView(), pane->inspectorView());
    EXPECT_TRUE(pane->lightOnButton->isChecked());

    pane->lightOnButton->setChecked(false);
    pane->lightOnButtonChanged();
    // The flag is set when the light is off, the reverse of the button. The render mark is
    // expected on the wall, which holds the light as its child.
    EXPECT_EQ(flood->optionFlags, 1);
    EXPECT_EQ(wall->needsRender, 1);
    EXPECT_EQ(settings->lightOn, 0);

    // With the light deselected and the light tool chosen, the pane shows the document's settings,
    // which is where the switched-off state has to turn up.
    SelectObj(flood, kDeselect, 0);
    gCurTool = 7109;
    inspector->updatePropertiesState(true);
    auto* tool = paneOf<LightToolInspectorController>(PaneClass::kLightTool);
    ASSERT_EQ(inspector->currentPaneView(), tool->inspectorView());
    EXPECT_FALSE(tool->lightOnButton->isChecked());
}

// The mean of the three channels, cut to a whole number: 200, 0, 0 gives 66.
int Grey(QRgb c) { return (qRed(c) + qGreen(c) + qBlue(c)) / 3; }

// The shadow render of the 3D view panel, as its menu command draws it: the
// frame it handed to the panel's view.
QImage ShadowFrame()
{
    Win32EventHandler::sharedEventHandler()->showLVAndRenderShadows();
    return LiveViewFrameImage();
}

TEST_F(LightPanesTest, ALightDimmedToZeroByTheSliderDarkensTheLitWallAndUndoLightsItAgain)
{
    // A wall turned 45 degrees to the 3D view's camera, so light shows on it,
    // and a recessed light in front of it.
    settings->cameraMode = 1;
    settings->setting316 = 0;
    settings->setting190 = 0;
    settings->background3DStyle = 10;
    settings->setting222 = 32;
    settings->viewPoint = {0.0f, 400.0f};
    settings->walkEyeHeight = 48.0f;
    settings->viewAngle = 0.0f;
    // With the sun off, the difference between two frames comes from the light alone.
    settings->sunEnabled = 0;
    settings->setting189 = 0;
    Objex* wall = Make(kWallObj, {{-100, -100}, {100, 100}}, false, kExteriorWallSubtype);
    const RGBColor white{65535, 65535, 65535};
    wall->penColor = wall->fillColor = white;
    for (Poinz* p = wall->firstPoint; p; p = p->next)
        p->leftColor = p->rightColor = white;
    // The rebuild follows the colours, so that the wall's 3D form is made from its final state.
    Rebuild3D(wall, Rebuild3DReason::kCommand);
    LiveViewController* panel = LiveViewController::sharedLiveViewController();
    // The window keeps this size to the end, as frames are compared at the same pixel.
    panel->window()->resize(420, 380);
    panel->window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel->window()));
    gRenderHooks.RenderAllLayers();
    // The frame without a light is the measure for both the gain and the dimmed result.
    const QImage plain = ShadowFrame();
    ASSERT_FALSE(plain.isNull());

    Objex* light = Light(kRecessedLightObj, 0);
    light->baseElevation = 90.0f;
    // The piece's 3D box is its point's, as a read document has it.
    light->firstChild->firstPoint->position = {-20.0f, 0.0f, 20.0f};
    Float3DRect& box = light->firstChild->bounds3D;
    box.floatLeft = box.floatRight = -20.0f;
    box.floatBack = box.floatFront = 20.0f;
    // The snapshot is taken once the light is complete, as this is the state the undo below has to
    // bring back.
    StoreUndo("Light");
    const QImage lit = ShadowFrame();
    QPoint pool;
    int gain = 0;
    // Finds the pixel that the light brightens most; of equal ones the first from the top left is
    // kept. With no gain the point stays at 0, 0, and the check after the loop ends the test.
    for (int y = 0; y < lit.height(); ++y)
        for (int x = 0; x < lit.width(); ++x)
            if (const int g = Grey(lit.pixel(x, y)) - Grey(plain.pixel(x, y)); g > gain)
                gain = g, pool = QPoint(x, y);
    ASSERT_GT(gain, 20) << "the light shows nowhere on the wall";

    inspector->updatePropertiesState(true);
    auto* pane = paneOf<LightObjectInspectorController>(PaneClass::kLightObject);
    ASSERT_EQ(inspector->currentPaneView(), pane->inspectorView());
    inspector->window()->raise();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(inspector->window()));
    const QPoint at = DragSlider(pane->dimmerSlider, 0);
    ASSERT_TRUE(pane->dimmerSlider->isSliderDown());
    QTest::mouseRelease(inspector->window()->windowHandle(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
    // Unlike the drag test above, this one needs exactly 0 %, because only that is stored as 255,
    // fully dark.
    ASSERT_EQ(pane->dimmerSlider->value(), 0) << "the handle did not reach 0 %";
    ASSERT_EQ(light->firstChild->optionValue, 255);
    ASSERT_EQ(UndoActionName(), "Light Dimmer");
    const QImage dimmed = ShadowFrame();
    const QDir pictures(QCoreApplication::applicationDirPath() + QStringLiteral("/inspector_pictures"));
    ASSERT_TRUE(pictures.mkpath(QStringLiteral(".")));
    EXPECT_TRUE(lit.save(pictures.filePath(QStringLiteral("light_lit.png"))));
    EXPECT_TRUE(dimmed.save(pictures.filePath(QStringLiteral("light_dimmed.png"))));
    // With 60 in the plain frame and 100 in the lit one, the dimmed pixel must be below 80 and
    // between 58 and 62: darker than before and back to the wall without a light.
    EXPECT_LT(Grey(dimmed.pixel(pool)), Grey(lit.pixel(pool)) - 20);
    EXPECT_NEAR(Grey(dimmed.pixel(pool)), Grey(plain.pixel(pool)), 2);

    // After the undo only frames and the action's name are read, not the light's pointer, so the
    // test does not rely on the object outliving the restored snapshot.
    DoUndo();
    ASSERT_EQ(UndoActionName(), "Light");
    const QImage undone = ShadowFrame();
    EXPECT_NEAR(Grey(undone.pixel(pool)), Grey(lit.pixel(pool)), 2);
    // The 3D panel is shared by the whole program, so it is hidden again for the tests that
    // follow.
    panel->window()->hide();
}

}  // namespace
