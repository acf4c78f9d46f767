// The fireplace tool's main window, made as the program makes it and worked
// through the window system (QTest on its QWindow): the rules that enable
// each control per style and face, the edits that store, rebuild and record
// one undo step only when a value changes, the check boxes, the toolbar,
// the wider face seen in the 3D view, and undo showing the old value.

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/typed_input.h"
#include "shell/core/context_menu_factory.h"
#include "shell/core/document.h"
#include "shell/core/live_view_protocol.h"
#include "shell/core/settings_sheets.h"
#include "shell/core/sheet_controller.h"
#include "tests/shell/core/host_fixture.h"
#include "engine/fileformats/library_object_file.h"
#include "engine/model/globals.h"
#include "engine/model/render_flags.h"
#include "engine/model/shell_services.h"
#include "engine/render/apply_material.h"
#include "shell/library/sym_entry.h"
#include "tools/flarion/fireplace_build.h"
#include "tools/flarion/fireplace_commands.h"
#include "tools/common/live_view/main_window_live_view.h"
#include "tools/common/live_view/object_export_panel.h"
#include "tools/flarion/fireplace_live_view.h"
#include "tools/flarion/fireplace_materials.h"
#include "tools/flarion/fireplace_defaults.h"
#include "tools/flarion/fireplace_editing.h"
#include "tools/flarion/fireplace_face_tabs.h"
#include "tools/flarion/fireplace_main_window.h"
#include "tools/flarion/fireplace_preferences.h"
#include "tools/flarion/fireplace_preferences_window.h"
#include "shell/core/app_controller.h"
#include "shell/core/preferences.h"
#include "shell/core/preferences_window.h"
#include "shell/inspectors/content_palette_controller.h"
#include "shell/library/category_trees.h"
#include "tools/flarion/fireplace_state.h"
#include "tools/flarion/fireplace_window.h"
#include "tools/flarion/replacements.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QSlider>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// Creates the folder before handing out its name, since saving an image does not create missing
// folders. An existing folder is fine. The pictures are for looking at; no test compares them with
// a stored one.
QString PicturesFolder()
{
    QDir().mkpath(QString::fromLatin1(FLARION_PICTURES_DIR));
    return QString::fromLatin1(FLARION_PICTURES_DIR);
}

// Puts a real document window over a design held in record, which the tool reaches through
// gCurFireplace. Tests act through the helpers as a user would, by clicks and typing on the
// window, and then compare three things: the values in record, the text the controls show and the
// state of the undo ring.
class FireplaceWindowTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        // Has to come before newDocument(): the window controller is made through a replaceable
        // slot, and with the host's default in that slot the cast below would give null.
        InstallFlarionReplacements();
        FlarionRegisterPreferenceDefaults();
        document = documents->newDocument();
        ASSERT_NE(document, nullptr);
        gCurDocument = document->documentModel();
        gCurDocument->itsDocState->unitSystem = 3;
        gCurFireplace = &record;
        // The cast doubles as a check that the tool's own window controller was made.
        window = dynamic_cast<FireplaceWindowController*>(document->windowController());
        ASSERT_NE(window, nullptr);
    }

    void TearDown() override
    {
        // A test may have closed its document, which sets gCurDocument to null, so there can be
        // nothing to clean up.
        if (gCurDocument)
            SanitizeUndoFiles(gCurDocument);
        gCurFireplace = nullptr;
        HostTest::TearDown();
    }

    // The style's defaults built, the ring started on it and the window shown
    // and active with the tabs and controls of the new fireplace.
    void design(void (*defaults)(FireplaceState*), int page = 0)
    {
        // The record is zeroed so that a second design() in one test starts clean. The order
        // counts: the ring starts after the build so that it holds the finished design, the tabs
        // are made for the new style before a page is chosen, and the window is shown last so that
        // clicks find the final layout.
        record = FireplaceState{};
        InitializeFireplace(&record);
        defaults(&record);
        BuildFireplaceOfStyle(true);
        InitializeUndo();
        SetupBoxTabViewForCurrentFireplace();
        choosePage(page);
        show();
    }

    // Clicks and typing need a window that is on screen. Exposure is required, while the result of
    // waiting up to a second for activation is ignored, as some platforms do not activate a window
    // on request.
    void show()
    {
        QMainWindow* w = window->window();
        w->show();
        w->raise();
        w->activateWindow();
        ASSERT_TRUE(WaitForExposed(w));
        (void)QTest::qWaitForWindowActive(w->windowHandle(), 1000);
    }

    void choosePage(int page)
    {
        QComboBox* popUp = window->dimensionPagePopUpButton();
        // Setting the index from code does not emit activated(), which Qt sends only for a user's
        // choice, so the handler is called directly to switch the page.
        popUp->setCurrentIndex(page);
        window->dimensionPagePopUpButtonChanged();
    }

    // A click through the window, in the middle of the widget or at `at`.
    void click(QWidget* widget, QPoint at = QPoint(-1, -1))
    {
        // The event goes to the top-level native window and not to the widget, so Qt's own
        // dispatch decides who receives it, and a covered or disabled widget behaves as it would
        // for a user. The position is converted to the window's coordinates for that reason; a
        // negative x in the default argument means the middle of the widget.
        QWidget* top = widget->window();
        const QPoint local = at.x() < 0 ? widget->rect().center() : at;
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, local));
        QCoreApplication::processEvents();
    }

    void clickTab(int face)
    {
        // Clicks the middle of the tab's label and checks that the design followed. A failed
        // assertion here only leaves this helper, so the calling test runs on.
        QDVDocumentBoxTabView* tabs = window->dimensionBoxTabView();
        click(tabs, tabs->labelRect(face).center().toPoint());
        ASSERT_EQ(record.activeFace, face);
    }

    // The upper arrow of a stepper.
    void stepUp(int dimension)
    {
        QDoubleSpinBox* stepper = window->dimensionStepper(dimension);
        // A quarter of the way down lies well inside the upper arrow; the middle would fall on the
        // border between the two. For a height of 24 the click is at y = 6.
        click(stepper, QPoint(stepper->width() / 2, stepper->height() / 4));
    }

    void type(int dimension, const QString& text) { TypeIntoField(window->dimensionText(dimension), text); }

    QString shown(int dimension) const { return window->dimensionText(dimension)->text(); }

    // True needs both the text field and its stepper; if either one is off, the dimension counts
    // as disabled.
    bool enabled(int dimension) const
    {
        return window->dimensionText(dimension)->isEnabled() && window->dimensionStepper(dimension)->isEnabled();
    }

    // Formats the number with the engine's own SetFloatItem on a scratch field, so expected texts
    // follow the unit system of the current document instead of being spelled out in each test.
    static QString readout(float inches)
    {
        QLineEdit edit;
        LineEditField field(&edit);
        SetFloatItem(&field, inches);
        return edit.text();
    }

    // A new build gives new identifiers to the pieces.
    static uint32_t firstPieceID()
    {
        // Equal values before and after an action mean that nothing was rebuilt; an empty layer
        // gives 0.
        const Objex* first = gCurDocument->itsCurLayer->firstObject;
        return first ? first->objectID : 0;
    }

    QDVDocument* document = nullptr;
    FireplaceWindowController* window = nullptr;
    FireplaceState record{};
};

TEST_F(FireplaceWindowTest, TheProgramsSlotsReachTheWindow)
{
    // Each slot has a default that does nothing for this tool or belongs to the host. If one were
    // left unreplaced, the calls below would compile and run but would not reach this window.
    EXPECT_TRUE(MakeWindowController.IsReplaced());
    EXPECT_TRUE(SharedLiveViewController.IsReplaced());
    EXPECT_TRUE(SetupBoxTabViewForCurrentFireplace.IsReplaced());
    EXPECT_TRUE(UpdateFireplaceDimensionControls.IsReplaced());
    EXPECT_TRUE(UpdateStepperIncrementWithValue.IsReplaced());
    EXPECT_TRUE(UpdateBoxTabViewSelection.IsReplaced());
    EXPECT_TRUE(RepositionToActiveFace.IsReplaced());
    EXPECT_TRUE(FireplaceToolbarViewpointMenu.IsReplaced());
    EXPECT_TRUE(ApplyMaterialToPick.IsReplaced());
    EXPECT_TRUE(ObjectFileWrite.IsReplaced());

    design(SetSplitFireplaceDefaults);
    // The defaults did nothing; these reach the window.
    EXPECT_EQ(window->dimensionBoxTabView()->tabNameArray(), (QStringList{"Front", "Back"}));
    // Written straight into the record, past the controls, so the field can show 30 only if the
    // update call carries it there.
    record.faceDepth[0] = 30.0f;
    UpdateFireplaceDimensionControls();
    EXPECT_EQ(shown(kFaceDepthControl), readout(30.0f));
    UpdateStepperIncrementWithValue(2.5f);
    // One increment is shared by the steppers of all pages, including those not on screen.
    for (int d = 0; d < kFireplaceDimensionCount; ++d)
        EXPECT_EQ(window->dimensionStepper(d)->singleStep(), 2.5) << d;
    // Every picture names its dimension.
    EXPECT_EQ(window->dimensionImageView(kMantleElevationControl)->toolTip(), QStringLiteral("Mantel elevation"));
    EXPECT_EQ(window->dimensionImageView(kChimneyPotDepthControl)->toolTip(), QStringLiteral("Chimney pot depth"));
}

TEST_F(FireplaceWindowTest, WithoutASavedFrameTheWindowTakesTheScreensHeightAndKeepsItsFrameOnClose)
{
    // The expected place is derived from the screen the test runs on: 5 pixels in from the left,
    // at the top, and 5 short of the full height. On an available area of 800 pixels that gives a
    // height of 795.
    const QRect visible = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect placed = window->window()->geometry();
    EXPECT_EQ(placed.x(), visible.x() + 5);
    EXPECT_EQ(placed.y(), visible.y());
    EXPECT_EQ(placed.height(), visible.height() - 5);
    // Placing the window must not store a frame by itself; the settings are written later, when
    // the window closes.
    EXPECT_FALSE(QSettings().contains(QString::fromLatin1(kFireplaceWindowFrameKey)));
    const QRect moved(40, 30, 700, 500);
    window->window()->setGeometry(moved);
    documents->closeDocument(document);
    // Lets work that closing has put off run before the results are checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(gCurDocument, nullptr);
    EXPECT_EQ(QSettings().value(QString::fromLatin1(kFireplaceWindowFrameKey)).toRect(), moved);
    // The next window opens where this one was.
    QDVDocument* next = documents->newDocument();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->windowController()->window()->geometry(), moved);
    // The first document is gone, so the fixture is pointed at the new one; TearDown cleans up the
    // undo files of whatever gCurDocument names.
    document = next;
    gCurDocument = next->documentModel();
}

TEST_F(FireplaceWindowTest, WithoutAStyleEveryControlIsEmptyAndOff)
{
    // Zeroed and not initialised, so the design has no style.
    record = FireplaceState{};
    gCurFireplace = &record;
    SetupBoxTabViewForCurrentFireplace();
    for (int page = 0; page < kFireplaceDimensionPages; ++page) {
        choosePage(page);
        for (int d = 0; d < kFireplaceDimensionCount; ++d) {
            // A page holds only part of the dimensions, so each one is checked while its own page
            // is showing.
            if (FireplaceDimensionPage(d) != page)
                continue;
            EXPECT_FALSE(window->dimensionText(d)->isEnabled()) << d;
            EXPECT_TRUE(window->dimensionText(d)->text().isEmpty()) << d;
            EXPECT_EQ(window->dimensionStepper(d)->value(), 0.0) << d;
        }
    }
    // The strip keeps one tab even when there is no fireplace.
    EXPECT_EQ(window->dimensionBoxTabView()->tabNameArray(), QStringList{"Front"});
    EXPECT_FALSE(window->includeChimneyButton()->isEnabled());
    EXPECT_FALSE(window->includeHearthButton()->isChecked());
}

TEST_F(FireplaceWindowTest, TypingRetypingTheStoredValueStoresAndRecordsNothing)
{
    design(SetSingleFireplaceDefaults);
    const QString before = shown(kFaceWidthControl);
    ASSERT_EQ(before, readout(60.0f));
    // Kept to show that retyping the value does not rebuild the fireplace.
    const uint32_t pieces = firstPieceID();
    // The field showed a formatted readout, so the typed text differs from it although the value
    // is the same. The comparison must be on the value: a comparison of texts would store a step
    // and rebuild here.
    type(kFaceWidthControl, QStringLiteral("60"));
    EXPECT_FALSE(CanUndo());
    EXPECT_EQ(firstPieceID(), pieces);
    // Rewritten as a readout either way.
    EXPECT_EQ(shown(kFaceWidthControl), before);
    // Five feet are 5 × 12 = 60 inches, again the stored value, this time written in another
    // notation.
    type(kFaceWidthControl, QStringLiteral("5'"));
    EXPECT_FALSE(CanUndo());
    EXPECT_EQ(shown(kFaceWidthControl), before);
}

TEST_F(FireplaceWindowTest, TypingOnTheSplitBackFaceAWidthChangesBothFacesInOneStep)
{
    design(SetSplitFireplaceDefaults);
    // The edit is made from the back face on purpose: the two faces of a split fireplace share
    // their width, so a change on face 1 must reach face 0 too.
    clickTab(1);
    type(kFaceWidthControl, QStringLiteral("70"));
    EXPECT_EQ(record.faceWidth[0], 70.0f);
    EXPECT_EQ(record.faceWidth[1], 70.0f);
    EXPECT_EQ(UndoActionName(), "Face Width");
    // A single undo has to empty the ring and bring both faces back to 60. If each face had stored
    // its own step, CanUndo() would still be true.
    DoUndo();
    EXPECT_FALSE(CanUndo());
    EXPECT_EQ(record.faceWidth[0], 60.0f);
    EXPECT_EQ(record.faceWidth[1], 60.0f);
}

TEST_F(FireplaceWindowTest, TypingOnTheSplitSingleAFireboxHeightGoesToBothFireboxes)
{
    design(SetSplitSingleFireplaceDefaults);
    // This style locks the firebox depth but leaves the height open, and a typed height goes to
    // both entries of the array.
    EXPECT_FALSE(enabled(kFireboxDepthControl));
    EXPECT_TRUE(enabled(kFireboxHeightControl));
    // Taken relative to the default, so the typed value is sure to differ and a step is stored.
    const float height = record.fireboxHeight[0] - 2.0f;
    type(kFireboxHeightControl, QString::number(height));
    EXPECT_EQ(record.fireboxHeight[0], height);
    EXPECT_EQ(record.fireboxHeight[1], height);
    EXPECT_EQ(UndoActionName(), "Firebox Height");
}

TEST_F(FireplaceWindowTest, TheCornersAngledHearthDisablesTheHearthWidth)
{
    design(SetCornerFireplaceDefaults, 1);
    choosePage(0);
    EXPECT_FALSE(enabled(kFaceWidthControl));
    EXPECT_TRUE(enabled(kFaceDepthControl));
    choosePage(1);
    QCheckBox* angled = window->angledHearthButton();
    // isVisible() is true only when the whole window is on screen, which design() has seen to.
    ASSERT_TRUE(angled->isVisible());
    ASSERT_TRUE(angled->isEnabled());
    EXPECT_TRUE(enabled(kHearthWidthControl));
    // A check box reacts to clicks on its indicator and label, not on empty space beside them.
    // Eight pixels from the left hits the indicator however wide the widget is.
    click(angled, QPoint(8, angled->height() / 2));
    EXPECT_EQ(record.angledHearth, 1);
    EXPECT_TRUE(angled->isChecked());
    EXPECT_FALSE(enabled(kHearthWidthControl));
    EXPECT_EQ(UndoActionName(), "Toggle Angled Hearth");
    // Without its hearth the box is off limits.
    click(window->includeHearthButton(), QPoint(8, window->includeHearthButton()->height() / 2));
    // The angled box depends on the hearth: with no hearth on this face there is nothing to angle,
    // so the box goes off although its own value was set a moment ago.
    EXPECT_EQ(record.hearthInclude[0], 0);
    EXPECT_FALSE(angled->isEnabled());
    EXPECT_EQ(UndoActionName(), "Toggle Hearth");

    // The same widget is looked at again after a change of style: outside the corner style the box
    // is hidden and the hearth width is free again.
    design(SetSingleFireplaceDefaults, 1);
    EXPECT_FALSE(angled->isVisible());
    EXPECT_TRUE(enabled(kHearthWidthControl));
}

TEST_F(FireplaceWindowTest, OnAPeninsulaSideTheBodyShowsTheFrontAndThePotIsTheOneAtZero)
{
    design(SetPeninsulaFireplaceDefaults);
    // Makes the side's hearth differ from the front's, so the readout of 21 further down proves
    // that the hearth is read from face 1. The body dimensions on the same face are read from
    // index 0 instead.
    record.hearthDepth[1] = 21.0f;
    clickTab(1);
    // Counts through the enumerators from face width to firebox elevation, so it depends on their
    // order: a dimension added between the two is expected to be off as well.
    for (int d = kFaceWidthControl; d <= kFireboxElevationControl; ++d)
        EXPECT_FALSE(enabled(d)) << d;
    EXPECT_EQ(shown(kFaceWidthControl), readout(record.faceWidth[0]));
    EXPECT_EQ(shown(kFireboxHeightControl), readout(record.fireboxHeight[0]));
    choosePage(1);
    EXPECT_EQ(shown(kHearthDepthControl), readout(21.0f));
    choosePage(2);
    ASSERT_EQ(record.chimneyInclude, 1);
    ASSERT_EQ(record.chimneyPotInclude[0], 1);
    ASSERT_TRUE(enabled(kChimneyPotWidthControl));
    // Sets the step to a known size, so one click on the arrow must add exactly 1.
    UpdateStepperIncrementWithValue(1.0f);
    const float width = record.chimneyPotWidth[0];
    stepUp(kChimneyPotWidthControl);
    // Face 1 is active, yet the pot that changes is the one at index 0: a peninsula's pot does not
    // follow the active face.
    EXPECT_EQ(record.chimneyPotWidth[0], width + 1.0f);
    EXPECT_EQ(UndoActionName(), "Chimney Pot Width");
    EXPECT_EQ(shown(kChimneyPotWidthControl), readout(width + 1.0f));
    window->window()->grab().save(PicturesFolder() + QStringLiteral("/window_peninsula_chimney.png"));
}

TEST_F(FireplaceWindowTest, WithoutTheChimneyThePotAndAllSixAreOff)
{
    design(SetSingleFireplaceDefaults, 2);
    QCheckBox* chimney = window->includeChimneyButton();
    // Everything else on the page depends on this one box. Once it is off, the pot's own check box
    // and both sets of dimensions must go off with it.
    click(chimney, QPoint(8, chimney->height() / 2));
    EXPECT_EQ(record.chimneyInclude, 0);
    EXPECT_EQ(UndoActionName(), "Toggle Chimney");
    EXPECT_FALSE(window->includeChimneyPotButton()->isEnabled());
    // Covers six consecutive enumerators, the three of the chimney and the three of the pot, and
    // so depends on their order.
    for (int d = kChimneyWidthControl; d <= kChimneyPotDepthControl; ++d)
        EXPECT_FALSE(enabled(d)) << d;
}

TEST_F(FireplaceWindowTest, TheToolbarHoldsTheTenItemsInFourGroupsAsIcons)
{
    const QStringList allowed = FireplaceWindowController::toolbarAllowedItemIdentifiers();
    // Identifiers are compared letter by letter and must be kept as they stand. The list holds the
    // ten items followed by the three kinds of spacing.
    EXPECT_EQ(allowed, (QStringList{
                           "Document Toolbar Animated Walk Item", "Document Toolbar Animated Fly Item",
                           "Document Toolbar Controlled Walk Item", "Document Toolbar Controllerd Fly Item",
                           "Document Toolbar Render Style Item", "Document Toolbar Render Final Item",
                           "Document Toolbar Render Shadows Item", "Document Toolbar Lighting Options Item",
                           "Document Toolbar General Options Item", "Document Toolbar Viewpoint Options Item",
                           "Separator", "Space", "FlexibleSpace"}));
    const QStringList defaults = FireplaceWindowController::toolbarDefaultItemIdentifiers();
    // Ten items and three separators. With separators at 4 and 11, the first group has four items
    // and the last has one, at index 12; the remaining five are split by the third separator.
    ASSERT_EQ(defaults.size(), 13);
    EXPECT_EQ(defaults.count(QStringLiteral("Separator")), 3);
    EXPECT_EQ(defaults.indexOf(QStringLiteral("Separator")), 4);
    EXPECT_EQ(defaults.lastIndexOf(QStringLiteral("Separator")), 11);
    // An identifier that the tool does not offer gives null and no item.
    EXPECT_EQ(window->toolbarItemForItemIdentifier(QStringLiteral("Document Toolbar Active Floor Item")), nullptr);

    QToolBar* toolbar = window->docToolbar();
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->objectName(), QStringLiteral("Document Toolbar Identifier"));
    EXPECT_EQ(toolbar->toolButtonStyle(), Qt::ToolButtonIconOnly);
    // Separators carry no name of their own, so they are written out as the word used in the
    // default list; the two lists can then be compared in one go, order included.
    QStringList shownItems;
    for (QAction* action : toolbar->actions())
        shownItems << (action->isSeparator() ? QStringLiteral("Separator") : action->objectName());
    EXPECT_EQ(shownItems, defaults);
    const auto item = [&](const char* identifier) {
        for (QAction* action : toolbar->actions())
            if (action->objectName() == QLatin1String(identifier))
                return action;
        // The cast gives both returns the same type; a bare nullptr would have a type of its own
        // and the lambda's return type could not be deduced.
        return static_cast<QAction*>(nullptr);
    };
    // Asserted before the menu is used, since the lookup gives null for an item that is not on the
    // toolbar.
    ASSERT_NE(item(kFireplaceRenderStyleItem), nullptr);
    ASSERT_NE(item(kFireplaceRenderStyleItem)->menu(), nullptr);
    EXPECT_EQ(item(kFireplaceRenderStyleItem)->menu()->actions().size(), 4);
    EXPECT_EQ(item(kFireplaceCtrlFlyItem)->toolTip(),
              QStringLiteral("Activates controlled fly-around navigation mode"));
    EXPECT_EQ(item(kFireplaceCtrlFlyItem)->property("paletteLabel").toString(),
              QStringLiteral("Controlled Fly Around"));
    // The design's four viewpoints, in the shared order and with its tags.
    ASSERT_NE(item(kFireplaceViewpointItem)->menu(), nullptr);
    // Titles and tags are collected side by side because the command goes by the tag. The tags do
    // not rise in menu order: the top edge is 5154, the bottom 5153, the left 5151 and the right
    // 5152, so sorting the menu by tag would change it.
    QStringList titles;
    QList<int> tags;
    for (QAction* action : item(kFireplaceViewpointItem)->menu()->actions()) {
        titles << action->text();
        tags << action->data().toInt();
    }
    EXPECT_EQ(titles, (QStringList{"View from Design's Top Edge", "View from Design's Bottom Edge",
                                   "View from Design's Left Edge", "View from Design's Right Edge"}));
    EXPECT_EQ(tags, (QList<int>{5154, 5153, 5151, 5152}));
}

TEST_F(FireplaceWindowTest, TypingAWiderFaceWidensItInThe3DView)
{
    // Plain colours: nothing to load.
    record = FireplaceState{};
    InitializeFireplace(&record);
    SetSingleFireplaceDefaults(&record);
    record.faceTextureID[0] = record.hearthTextureID[0] = record.mantleTextureID[0] = 0;
    record.fireboxTextureID[0] = record.chimneyTextureID = record.chimneyPotTextureID[0] = 0;
    record.faceColor[0] = RGBColor{40000, 40000, 40000};
    record.hearthColor[0] = record.mantleColor[0] = record.chimneyColor = RGBColor{40000, 20000, 8000};
    record.fireboxColor[0] = record.chimneyPotColor[0] = RGBColor{65535, 0, 0};
    // Hearth, mantel and chimney are left out, so that they cannot show up in the row of pixels
    // that is measured.
    record.hearthInclude[0] = record.mantleInclude[0] = 0;
    record.chimneyInclude = 0;
    BuildFireplaceOfStyle(true);
    InitializeUndo();
    SetupBoxTabViewForCurrentFireplace();
    choosePage(0);
    show();
    QWidget* view = window->liveViewOGLView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isVisible());

    const QImage before = view->grab().toImage();
    window->window()->grab().save(PicturesFolder() + QStringLiteral("/window_face60.png"));
    before.save(PicturesFolder() + QStringLiteral("/view_face60.png"));
    ASSERT_FALSE(before.isNull());
    // The face's right edge on the row through the middle of the view: the
    // last pixel that is not the background of the row's far right.
    const int row = before.height() / 2;
    // The far right pixel is taken as background; the check on edge further down makes sure that
    // the face does not reach that far.
    const QRgb background = before.pixel(before.width() - 1, row);
    int edge = -1;
    // Runs from the right and stops at the first pixel that differs, which is the right edge of
    // the face. If the row held nothing but background, edge would stay -1 and the next assertion
    // would fail.
    for (int x = before.width() - 1; x >= 0 && edge < 0; --x)
        if (before.pixel(x, row) != background)
            edge = x;
    // The edge must lie in the right half, and at least 8 pixels must be left beside it, so that
    // the sample 3 pixels further right is inside the picture and there is room for the face to
    // grow.
    ASSERT_GT(edge, before.width() / 2);
    ASSERT_LT(edge, before.width() - 8);
    // Three pixels to each side keep clear of a blended edge. With the edge at 290, the background
    // is sampled at 293 and the face at 287.
    const QPoint outside(edge + 3, row);
    const QRgb face = before.pixel(edge - 3, row);
    ASSERT_NE(face, background);

    type(kFaceWidthControl, QStringLiteral("80"));
    ASSERT_EQ(record.faceWidth[0], 80.0f);
    EXPECT_EQ(UndoActionName(), "Face Width");
    const QImage after = view->grab().toImage();
    after.save(PicturesFolder() + QStringLiteral("/view_face80.png"));
    window->window()->grab().save(PicturesFolder() + QStringLiteral("/window_face80.png"));
    // The same pixel is compared in both pictures: background at a width of 60, the colour of the
    // face at 80. The camera must therefore stay put during the edit, for a view refitted to the
    // design could hide the change.
    EXPECT_EQ(before.pixel(outside), background);
    EXPECT_EQ(after.pixel(outside), face);
}

TEST_F(FireplaceWindowTest, TypingAHearthDepthThenUndoShowsTheOldDepthAgain)
{
    design(SetSingleFireplaceDefaults, 1);
    // Read from the defaults and not written as a number, so the test holds if the style's default
    // depth changes.
    const float depth = record.hearthDepth[0];
    type(kHearthDepthControl, QString::number(depth + 6));
    ASSERT_EQ(record.hearthDepth[0], depth + 6);
    EXPECT_EQ(shown(kHearthDepthControl), readout(depth + 6));
    DoUndo();
    EXPECT_EQ(record.hearthDepth[0], depth);
    // Undo puts the old record back, and the text field and the stepper must both be refreshed
    // from it, or the next click on an arrow would start from the undone value.
    EXPECT_EQ(shown(kHearthDepthControl), readout(depth));
    EXPECT_EQ(window->dimensionStepper(kHearthDepthControl)->value(), depth);
}

// ---- the 3D view's drops, miniature and menus ----

// A fireplace in plain colours (nothing to load), the hearth a green no
// other piece has.
void PlainColours(FireplaceState& r)
{
    // Covers all faces, whatever the style uses, so the result is the same for a split or a
    // peninsula. A texture number of 0 leaves the plain colour to show.
    for (int f = 0; f < kFireplaceFaces; ++f) {
        r.faceTextureID[f] = r.hearthTextureID[f] = r.mantleTextureID[f] = 0;
        r.faceColor[f] = RGBColor{40000, 40000, 40000};
        r.hearthColor[f] = RGBColor{0, 65535, 0};
        r.mantleColor[f] = RGBColor{40000, 20000, 8000};
    }
    for (int b = 0; b < kFireplaceFireboxes; ++b) {
        r.fireboxTextureID[b] = 0;
        r.fireboxColor[b] = RGBColor{20000, 20000, 20000};
    }
    r.chimneyTextureID = r.chimneyPotTextureID[0] = r.chimneyPotTextureID[1] = 0;
    r.chimneyColor = r.chimneyPotColor[0] = r.chimneyPotColor[1] = RGBColor{40000, 20000, 8000};
}

// Green has to lead both other channels by more than 60, which leaves room for shading: (30, 200,
// 40) passes because 200 is above 90 and 100, while a grey of (128, 128, 128) does not.
bool Greenish(QRgb c) { return qGreen(c) > qRed(c) + 60 && qGreen(c) > qBlue(c) + 60; }
bool Bluish(QRgb c) { return qBlue(c) > qRed(c) + 60 && qBlue(c) > qGreen(c) + 60; }

// Packs a library entry the way a drag from the content panel carries it, under the same data
// type, so a test can hand it to the view without a real drag. The defaults are black and no
// texture.
std::unique_ptr<QMimeData> LibraryDrop(int16_t type, RGBColor color = {}, int32_t textureID = 0)
{
    SymEntryInfo entry;
    entry.type = type;
    entry.textureColor = color;
    entry.textureID = textureID;
    auto data = std::make_unique<QMimeData>();
    data->setData(kContent3DDragType, entry.encodeSymEntry());
    return data;
}

// Adds the 3D view to the window fixture, together with a point in it that is known to lie on the
// hearth. Tests drop things on that point and look at its colour afterwards, so the camera must
// not move in between.
class FireplaceViewTest : public FireplaceWindowTest {
protected:
    // A standard fireplace with its hearth shown; the view's pixel there.
    void showHearth()
    {
        record = FireplaceState{};
        InitializeFireplace(&record);
        SetSingleFireplaceDefaults(&record);
        PlainColours(record);
        record.hearthInclude[0] = 1;
        BuildFireplaceOfStyle(true);
        InitializeUndo();
        SetupBoxTabViewForCurrentFireplace();
        choosePage(0);
        show();
        view = dynamic_cast<FireplaceLiveViewOGLView*>(window->liveViewOGLView());
        ASSERT_NE(view, nullptr);
        // The hearth is found by its colour, which no other piece has, so the test does not depend
        // on the size of the view or on the camera.
        const QImage frame = picture();
        // Searches from the bottom row up and takes a pixel only if the one 4 rows higher is green
        // too; this skips thin slivers. The point kept lies inside the patch: a hit at (100, 300)
        // gives (102, 298). Both loops end as soon as hearth.x() is no longer negative.
        for (int y = frame.height() - 1; y >= 0 && hearth.x() < 0; --y)
            for (int x = 0; x < frame.width() && hearth.x() < 0; x += 2)
                if (Greenish(frame.pixel(x, y)) && Greenish(frame.pixel(x, std::max(0, y - 4))))
                    hearth = QPoint(x + 2, y - 2);
        ASSERT_GE(hearth.x(), 0) << "no hearth in the view";
    }

    QImage picture()
    {
        // Set before the repaint so that the view draws the design as it is now. repaint() works
        // at once, whereas update() would only queue the drawing.
        gRefreshRender = 1;
        view->repaint();
        return view->grab().toImage();
    }

    FireplaceLiveViewOGLView* view = nullptr;
    QPoint hearth{-1, -1};
};

TEST_F(FireplaceViewTest, AColourDroppedOnTheHearthIsStoredWidenedInOneStepAndUndoBringsThePixelBack)
{
    // A fatal failure inside the helper ends only the helper. Without this wrapper the test would
    // go on with a null view.
    ASSERT_NO_FATAL_FAILURE(showHearth());
    ASSERT_TRUE(Greenish(picture().pixel(hearth)));
    // Colour entries hold 8-bit values in 16-bit fields: the low bytes count.
    const auto colour = LibraryDrop(kColorEntry, RGBColor{0xFF00, 0x4000, 0x00FF});
    ASSERT_TRUE(view->performDragOperation(colour.get(), hearth, Qt::NoModifier));
    EXPECT_EQ(UndoActionName(), "Color");
    // The low bytes of 0xFF00, 0x4000 and 0x00FF are 0, 0 and 0xFF. Widened to 16 bits, 0xFF
    // becomes 0xFFFF (255 × 257), so a blue is stored; using the high bytes would have given a red
    // with some green.
    EXPECT_EQ(record.hearthColor[0], (RGBColor{0, 0, 0xFFFF}));
    EXPECT_EQ(record.hearthTextureID[0], 0);
    const QImage painted = picture();
    painted.save(PicturesFolder() + QStringLiteral("/view_painted_hearth.png"));
    window->window()->grab().save(PicturesFolder() + QStringLiteral("/window_painted_hearth.png"));
    EXPECT_TRUE(Bluish(painted.pixel(hearth)));
    // The whole hearth, not one polygon of it.
    for (Objex* o = gCurDocument->itsCurLayer->firstObject; o; o = o->next)
        if (o->textureID5 == 2) {
            // Pieces whose textureID5 is 2 make up the hearth here. The drop hit a single polygon,
            // but each of them must carry the new colour.
            EXPECT_EQ(o->firstPoint->leftColor, (RGBColor{0, 0, 0xFFFF}));
        }

    DoUndo();
    // One undo must restore the record and the picture alike, which means that the geometry is
    // brought back along with the values.
    EXPECT_EQ(record.hearthColor[0], (RGBColor{0, 65535, 0}));
    EXPECT_TRUE(Greenish(picture().pixel(hearth)));
}

TEST_F(FireplaceViewTest, AMaterialOnTheBackHearthOfASplitFireplaceIsOneMaterialStepForThatHearthOnly)
{
    record = FireplaceState{};
    InitializeFireplace(&record);
    SetSplitFireplaceDefaults(&record);
    PlainColours(record);
    record.hearthInclude[0] = record.hearthInclude[1] = 1;
    // The front hearth is made red, so the search for green below can find only the one at the
    // back.
    record.hearthColor[0] = RGBColor{65535, 0, 0};
    BuildFireplaceOfStyle(true);
    InitializeUndo();
    SetupBoxTabViewForCurrentFireplace();
    show();
    view = dynamic_cast<FireplaceLiveViewOGLView*>(window->liveViewOGLView());
    ASSERT_NE(view, nullptr);
    // The camera turned to the back face, whose hearth is the green one.
    record.activeFace = 1;
    // Works from activeFace, so the face must be set first. From the front the back hearth could
    // be hidden behind the fireplace.
    RepositionToActiveFace();
    const QImage frame = picture();
    frame.save(PicturesFolder() + QStringLiteral("/view_split_back.png"));
    // Stops at row 4, so that looking 4 rows higher stays inside the picture.
    for (int y = frame.height() - 1; y >= 4 && hearth.x() < 0; --y)
        for (int x = 0; x < frame.width() && hearth.x() < 0; x += 2)
            if (Greenish(frame.pixel(x, y)) && Greenish(frame.pixel(x, y - 4)))
                hearth = QPoint(x + 2, y - 2);
    ASSERT_GE(hearth.x(), 0) << "no back hearth in the view";
    // Noted before the drop to show later that the front hearth's texture was not touched.
    const int32_t front = record.hearthTextureID[0];

    const auto material = LibraryDrop(kMaterialEntry, RGBColor{}, 327);
    ASSERT_TRUE(view->performDragOperation(material.get(), hearth, Qt::NoModifier));
    EXPECT_EQ(UndoActionName(), "Material");
    EXPECT_EQ(record.hearthTextureID[1], 327);
    // The colour turns white along with the new texture number: both belong to the one step named
    // "Material", which a single undo takes back. The front keeps its red.
    EXPECT_EQ(record.hearthColor[1], (RGBColor{65535, 65535, 65535}));
    EXPECT_EQ(record.hearthTextureID[0], front);
    EXPECT_EQ(record.hearthColor[0], (RGBColor{65535, 0, 0}));
    DoUndo();
    EXPECT_EQ(record.hearthTextureID[1], 0);
}

TEST_F(FireplaceViewTest, MouldingsAndOtherEntriesAreRefusedWithNoStep)
{
    ASSERT_NO_FATAL_FAILURE(showHearth());
    const std::string before = UndoActionName();
    // The whole record is compared afterwards, so a refused drop may not change any field of the
    // design, however small.
    const FireplaceState kept = record;
    for (int16_t type : {int16_t(7), int16_t(12), int16_t(kObjectFileEntry), int16_t(kTemplateEntry)}) {
        const auto drop = LibraryDrop(type, RGBColor{0xFF, 0, 0}, 327);
        EXPECT_FALSE(view->performDragOperation(drop.get(), hearth, Qt::NoModifier)) << type;
    }
    QMimeData empty;
    // Data without the library's format must be refused as well, not read as an entry.
    EXPECT_FALSE(view->performDragOperation(&empty, hearth, Qt::NoModifier));
    EXPECT_EQ(UndoActionName(), before);
    EXPECT_EQ(std::memcmp(&kept, &record, sizeof kept), 0);
    // The refusal happens at the drop; the view as a whole goes on taking drags, or colours and
    // materials could not be dropped either.
    EXPECT_TRUE(view->acceptDrops());
}

TEST_F(FireplaceViewTest, TheMiniatureShowsTheLastPictureAndRestoringRendersLive)
{
    ASSERT_NO_FATAL_FAILURE(showHearth());
    window->windowWillMiniaturize();
    EXPECT_TRUE(view->miniaturizing());
    // From here on picture() has to return the kept image, although it asks for a new rendering
    // each time.
    const QImage before = picture();
    EXPECT_TRUE(Greenish(before.pixel(hearth)));
    // The design changes while the window is small: the miniature does not.
    for (Objex* o = gCurDocument->itsCurLayer->firstObject; o; o = o->next)
        if (o->textureID5 == 2)
            ApplyColorToFireplaceComponent(o, RGBColor{0, 0, 0xFFFF});
    EXPECT_EQ(picture().pixel(hearth), before.pixel(hearth));
    window->windowDidDeminiaturize();
    EXPECT_FALSE(view->miniaturizing());
    // The change made in the meantime appears only now, which shows that the view draws the design
    // again and has let go of the kept image.
    EXPECT_TRUE(Bluish(picture().pixel(hearth)));
}

TEST_F(FireplaceViewTest, TheViewsItemsFollowTheDesignAndTheSettings)
{
    ASSERT_NO_FATAL_FAILURE(showHearth());
    QMenu menu;
    // The menu is made up for the test: validateMenu goes by the number in each item's data and
    // not by its text. Items must be checkable, because Qt ignores setChecked() on those that are
    // not.
    auto add = [&](int tag) {
        QAction* a = menu.addAction(QStringLiteral("item"));
        a->setCheckable(true);
        a->setData(tag);
        return a;
    };
    QAction* passes8 = add(5292);
    QAction* shadows5 = add(5334);
    QAction* solid = add(10003);
    QAction* controlledFly = add(10007);
    QAction* back = add(fireplace_command::kBackFace);
    QAction* hearthItem = add(fireplace_command::kToggleHearth);
    DocState* s = gCurDocument->itsDocState;
    // Each setting has its item above: a quality of 8 belongs to 5292, a shadow quality of 5 to
    // 5334 and the solid style to 10003. Item 10007 needs two values together, the fly-around
    // camera and setting316 at 1.
    s->renderQuality = 8;
    s->shadowQuality = 5;
    s->renderStyle = kSolidStyle;
    s->cameraMode = kFlyAround;
    s->setting316 = 1;
    view->validateMenu(&menu);
    EXPECT_TRUE(passes8->isChecked());
    EXPECT_TRUE(shadows5->isChecked());
    EXPECT_TRUE(solid->isChecked());
    EXPECT_TRUE(controlledFly->isChecked());
    // A standard single fireplace has no back face to turn to.
    EXPECT_FALSE(back->isEnabled());
    EXPECT_EQ(hearthItem->text(), QStringLiteral("Hide Hearth"));
    // The camera mode stays as it was, so this value alone decides whether 10007 is checked.
    s->setting316 = 0;
    // With no style there is no hearth to hide, so the item is off and its text falls back to
    // "Show".
    record.style = kNoFireplace;
    view->validateMenu(&menu);
    EXPECT_FALSE(controlledFly->isChecked());
    EXPECT_FALSE(hearthItem->isEnabled());
    EXPECT_EQ(hearthItem->text(), QStringLiteral("Show Hearth"));
}

TEST_F(FireplaceViewTest, AFaceCommandOnAPeninsulaReachesTheTabStripAndTheControls)
{
    design(SetPeninsulaFireplaceDefaults);
    QAction right;
    right.setData(fireplace_command::kRightFace);
    auto* live = dynamic_cast<FireplaceLiveViewOGLView*>(window->liveViewOGLView());
    ASSERT_NE(live, nullptr);
    // The command reads the face from the data of the action it is given, so a bare action is
    // enough to stand in for the menu item. Both the record and the controls must follow, as they
    // do after a click on a tab.
    live->workOnFace(&right);
    EXPECT_EQ(record.activeFace, 1);
    // The side faces show the front's body values, disabled.
    EXPECT_FALSE(enabled(kFaceWidthControl));
    EXPECT_EQ(shown(kFaceWidthControl), readout(record.faceWidth[0]));
}

std::vector<std::string> gAlerts;
// Keeps just the message and returns at once, so a failed export does not block the test.
int RecordAlert(const AlertRequest& request)
{
    gAlerts.push_back(request.message);
    return 1;
}

TEST_F(FireplaceViewTest, TheExportPanelWritesTheQobAndAFailedWriteIsReported)
{
    ASSERT_NO_FATAL_FAILURE(showHearth());
    // The service is global, so it is put back at the end for the tests that follow.
    const auto shownAlert = gShellServices.Alert;
    gShellServices.Alert = &RecordAlert;
    gAlerts.clear();
    auto* live = dynamic_cast<FireplaceLiveViewOGLView*>(window->liveViewOGLView());
    QAction item;
    live->export3DObject(&item);
    // The call returns with the panel still open; it is found as a child of the main window and
    // dismissed by hand. What happens after a choice is tested below by calling the panel's end
    // function directly.
    QFileDialog* panel = window->window()->findChild<QFileDialog*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->defaultSuffix(), QStringLiteral("qob"));
    EXPECT_TRUE(panel->selectedFiles().value(0).contains(QStringLiteral("/Untitled"))) << panel->selectedFiles().value(0).toStdString();
    panel->reject();
    QCoreApplication::processEvents();

    // The process number in the name keeps test runs that go on at the same time from using one
    // file.
    const QString path =
        QDir::temp().filePath(QStringLiteral("fireplace_export_%1.qob").arg(QCoreApplication::applicationPid()));
    // Cancelling and accepting without a path both count as no export: the result is false, no
    // file appears and the user gets no alert.
    EXPECT_FALSE(Export3DObjectSavePanelDidEnd(QDialog::Rejected, path));
    EXPECT_FALSE(Export3DObjectSavePanelDidEnd(QDialog::Accepted, QString()));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(gAlerts.empty());
    EXPECT_TRUE(Export3DObjectSavePanelDidEnd(QDialog::Accepted, path));
    EXPECT_TRUE(QFile::exists(path));
    QFile::remove(path);
    // The user did choose a file here, so a failed write gives false and exactly one alert.
    EXPECT_FALSE(Export3DObjectSavePanelDidEnd(QDialog::Accepted, QStringLiteral("/nonexistent-folder/f.qob")));
    EXPECT_EQ(gAlerts, (std::vector<std::string>{"The 3D object could not be exported."}));
    gShellServices.Alert = shownAlert;
}

TEST_F(FireplaceWindowTest, TheRenderersStatusAndLightProgressShowInTheMainWindow)
{
    design(SetSingleFireplaceDefaults);
    // Taken from the slot, as the renderer reaches it, so the test covers the way from there to
    // the main window's label and bar.
    LiveViewControllerProtocol* live = SharedLiveViewController();
    auto* status = window->window()->findChild<QLabel*>(QStringLiteral("statusText"));
    auto* progress = window->window()->findChild<QProgressBar*>(QStringLiteral("liveViewProgressIndicator"));
    ASSERT_NE(status, nullptr);
    ASSERT_NE(progress, nullptr);
    live->setLVStatusString(QStringLiteral("Rendering Lights"));
    EXPECT_EQ(status->text(), QStringLiteral("Rendering Lights"));
    // Only a case apart: the field keeps what it shows.
    live->setLVStatusString(QStringLiteral("rendering lights"));
    EXPECT_EQ(status->text(), QStringLiteral("Rendering Lights"));

    EXPECT_FALSE(progress->isVisible());
    // Shows the bar and sets its range to the number of lights: 0 to 5, starting at 0. The update
    // sets the value to 3 and not by 3, and the reset empties the bar and hides it.
    live->initializeLVLightProgressUsingLightCount(5);
    EXPECT_TRUE(progress->isVisible());
    EXPECT_EQ(progress->minimum(), 0);
    EXPECT_EQ(progress->maximum(), 5);
    EXPECT_EQ(progress->value(), 0);
    live->updateLVLightProgressWithLightCount(3);
    EXPECT_EQ(progress->value(), 3);
    live->resetLVLightProgress();
    EXPECT_EQ(progress->value(), 0);
    EXPECT_FALSE(progress->isVisible());
}

TEST_F(FireplaceWindowTest, TheRenderSheetReadsAndWritesTheFieldOfViewBesideSpeedAndOpacity)
{
    design(SetSingleFireplaceDefaults);
    DocState* settings = gCurDocument->itsDocState;
    // Puts the global field-of-view command back when the test ends, as the sheet writes to it.
    ScopedGlobal<int> fov(gCurrentFOVCmd, 5317);
    ToolGeneralPropertiesController sheet(window->window());
    settings->clearViewOpacity = 200;
    sheet.initializeControlStates();
    // The slider position is the command's distance from 5316: 5317 shows as 1, and position 3 is
    // saved as 5319.
    EXPECT_EQ(sheet.FOVSlider()->value(), 1);
    // The opacity is kept in steps: 200 shows as position 3, and saving position 3 writes 235.
    // Saving an untouched slider can therefore still change the stored number.
    EXPECT_EQ(sheet.CVOpacitySlider()->value(), 3);
    sheet.FOVSlider()->setValue(3);
    sheet.CVOpacitySlider()->setValue(3);
    sheet.saveControlStates();
    EXPECT_EQ(gCurrentFOVCmd, 5319);
    EXPECT_EQ(settings->clearViewOpacity, 235);
}

TEST_F(FireplaceViewTest, TheViewsActionsSetQualitiesAndNavigationOfTheMainWindowsView)
{
    ASSERT_NO_FATAL_FAILURE(showHearth());
    DocState* s = gCurDocument->itsDocState;
    QAction item;
    // One action is used for all the calls, with only its number changed: 5293 gives 15 passes of
    // quality, while 5334 gives a shadow quality of 5.
    item.setData(5293);
    view->setRenderQuality(&item);
    EXPECT_EQ(s->renderQuality, 15);
    item.setData(5334);
    view->setShadowQuality(&item);
    EXPECT_EQ(s->shadowQuality, 5);
    // The navigation number sets two fields at once: 10007 gives the fly-around camera with
    // setting316 at 1, and 10004 gives walking with it back at 0. Setting only the camera would
    // leave the controlled mode on.
    item.setData(10007);
    view->setLVInteractionMethod(&item);
    EXPECT_EQ(s->cameraMode, kFlyAround);
    EXPECT_EQ(s->setting316, 1);
    item.setData(10004);
    view->setLVInteractionMethod(&item);
    EXPECT_EQ(s->cameraMode, kWalkThrough);
    EXPECT_EQ(s->setting316, 0);
    // The host's camera sheets, on the main window.
    view->setLVWalkThroughElevation(&item);
    // The sheet stays open after the call returns, so it can be looked up among the window's
    // children. It is deleted after closing so that it does not linger there.
    auto* walk = window->window()->findChild<WalkElevationController*>();
    ASSERT_NE(walk, nullptr);
    EXPECT_TRUE(walk->isVisible());
    walk->close();
    delete walk;
    view->setLVFlyAroundAltitude(&item);
    auto* fly = window->window()->findChild<FlyAltitudeController*>();
    ASSERT_NE(fly, nullptr);
    EXPECT_TRUE(fly->isVisible());
    fly->close();
    delete fly;
    // The host's floating 3D panel never opens in the tool.
    view->showLVAndRenderFinal(&item);
    // Looks through the visible top-level windows for the panel's object name, since a panel of
    // the host would open outside the main window.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != window->window() && top->isVisible()) {
            EXPECT_NE(top->objectName(), QStringLiteral("LiveViewPanel")) << top->objectName().toStdString();
        }
}

TEST_F(FireplaceWindowTest, TheContentActionMenuKeepsOnlyTheColourAndCustomMaterialActions)
{
    auto actions = [](int16_t category) {
        // The caller owns the menu that comes back, hence the unique_ptr.
        std::unique_ptr<QMenu> menu(ContextMenuFactory::contentActionMenuUsingTarget(nullptr, category, 0, nullptr));
        QStringList shown;
        // Each item is flattened to its text, a space and its number. The first item has neither,
        // so it shows up as a single space in the lists below.
        for (QAction* a : menu->actions())
            shown << (a->isSeparator() ? QStringLiteral("-") : a->text() + QLatin1Char(' ') + a->data().toString());
        return shown;
    };
    EXPECT_EQ(actions(1), (QStringList{QStringLiteral(" "), QStringLiteral("Change Color... 12000")}));
    EXPECT_EQ(actions(2), (QStringList{QStringLiteral(" "), QStringLiteral("Edit Details... 12011"),
                                       QStringLiteral("Delete Custom Material... 12012"), QStringLiteral("-"),
                                       QStringLiteral("Custom Material Organizer... 12101")}));
    for (int16_t category : {0, 3, 4, 5, 6, 7, 8})
        EXPECT_TRUE(actions(category).isEmpty()) << category;
    // The host's menu keeps the object page's actions.
    ScopedReplacement<QMenu*(void*, int16_t, int16_t, QWidget*)> host(ContentActionMenu, &HostContentActionMenu);
    // Category 4 was empty a moment ago. With the host's function in the slot it has items, so the
    // emptiness came from the tool's replacement. The slot goes back when host leaves the scope.
    EXPECT_FALSE(actions(4).isEmpty());
}

}  // namespace

// ---- the preferences window and the content panel ----

class FireplacePreferencesTest : public FireplaceViewTest {
protected:
    // Opens the window through the program's own command and waits until it is on screen, as
    // clicks sent earlier could be lost. It returns null when no window came up, so callers assert
    // on the result.
    flarion::PreferencesController* openPreferences()
    {
        ShowPreferenceWindow(*app);
        flarion::PreferencesController* prefs = flarion::PreferencesController::existingPreferencesController();
        EXPECT_NE(prefs, nullptr);
        if (prefs) {
            EXPECT_TRUE(WaitForExposed(prefs));
        }
        return prefs;
    }
    void press(QPushButton* button) { click(button); }
};

TEST_F(FireplacePreferencesTest, TheStepAndTheUndoLevelsAreKeptInsideTheirRanges)
{
    gCurDocument->itsDocState->unitSystem = 3;
    // The step is kept within 0.0625 and 100 and the undo levels within 5 and 500. So "0" and "-3"
    // both end at 0.0625, "200" at 100, "3" at 5 and "1000" at 500, while values inside the range
    // are stored as typed.
    const struct {
        const char* step;
        float storedStep;
        const char* levels;
        int storedLevels;
    } cases[] = {
        {"0", 0.0625f, "3", 5}, {"200", 100.0f, "1000", 500}, {"-3", 0.0625f, "50", 50}, {"6", 6.0f, "5", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        flarion::PreferencesController* prefs = openPreferences();
        ASSERT_NE(prefs, nullptr);
        // The levels field is enabled only while undo is on, so the box has to be checked before
        // anything is typed there.
        prefs->enableUndoButton->setChecked(true);
        TypeIntoField(prefs->incrementAmountText, QString::fromLatin1(c.step), false);
        TypeIntoField(prefs->undoLevelsText, QString::fromLatin1(c.levels), false);
        press(prefs->okButton);
        // Each row starts with a fresh window, which requires that OK has really done away with
        // the old one.
        EXPECT_EQ(flarion::PreferencesController::existingPreferencesController(), nullptr) << "OK closes";
        EXPECT_FLOAT_EQ(Preference(HVXIncrementAmountKey).toFloat(), c.storedStep);
        EXPECT_EQ(PreferenceInt(QDVUndoLevelsKey), c.storedLevels);
    }
}

TEST_F(FireplacePreferencesTest, ColoursApplyAtOnceOnOKAndNotOnCancel)
{
    ASSERT_NO_FATAL_FAILURE(showHearth());
    // A point in the upper left corner of the view, where the background shows and no part of the
    // fireplace.
    const QPoint sky(4, 4);
    const QRgb before = picture().pixel(sky);
    const RGBColor stored = gCurDocument->itsDocState->background3DColor;

    flarion::PreferencesController* prefs = openPreferences();
    ASSERT_NE(prefs, nullptr);
    prefs->backgroundWell->setColor(QColor(200, 0, 0));
    prefs->foregroundWell->setColor(QColor(0, 0, 200));
    press(prefs->cancelButton);
    // Changing the wells stores nothing by itself. After Cancel the preference, the design and the
    // picture must all be as before.
    EXPECT_EQ(PreferenceColor(HVXBackgroundColorKey), QColor(166, 182, 172));
    EXPECT_EQ(gCurDocument->itsDocState->background3DColor, stored);
    EXPECT_EQ(picture().pixel(sky), before);

    prefs = openPreferences();
    ASSERT_NE(prefs, nullptr);
    EXPECT_EQ(prefs->backgroundWell->color(), QColor(166, 182, 172)) << "a fresh window from the stored colours";
    prefs->backgroundWell->setColor(QColor(200, 0, 0));
    press(prefs->okButton);
    // Eight-bit colour values are widened to 16 bits by a factor of 257, so that 255 reaches
    // 65535; 200 becomes 51400.
    EXPECT_EQ(gCurDocument->itsDocState->background3DColor, (RGBColor{200 * 257, 0, 0}));
    const QImage after = picture();
    after.save(PicturesFolder() + QStringLiteral("/view_red_background.png"));
    // No rebuild or reopening is needed in between: OK itself has to hand the colour on to the
    // open design.
    EXPECT_GT(qRed(after.pixel(sky)), qGreen(after.pixel(sky)) + 100) << "the background is red at once";

    // Reset colours, then OK: the factory colours, stored and in the design.
    prefs = openPreferences();
    ASSERT_NE(prefs, nullptr);
    press(prefs->resetColorsButton);
    // The reset button changes only the wells in the window; the stored red must survive until OK
    // is pressed.
    EXPECT_EQ(PreferenceColor(HVXBackgroundColorKey), QColor(200, 0, 0)) << "nothing stored before OK";
    press(prefs->okButton);
    // The factory background (166, 182, 172) times 257 gives 42662, 46774 and 44204.
    EXPECT_EQ(gCurDocument->itsDocState->background3DColor, (RGBColor{42662, 46774, 44204}));
    EXPECT_EQ(gCurDocument->itsDocState->lotColor, (RGBColor{205 * 257, 190 * 257, 177 * 257}));
    EXPECT_EQ(picture().pixel(sky), before);
}

TEST_F(FireplacePreferencesTest, UndoSwitchedOffAndOnAgainStartsTheRingAfresh)
{
    design(&SetSingleFireplaceDefaults);
    record.faceWidth[0] += 2.0f;
    // A step has to exist beforehand, or the empty ring at the end would show nothing.
    ASSERT_EQ(StoreUndo("Face Width"), 1);
    ASSERT_TRUE(CanUndo());
    for (const bool on : {false, true}) {
        flarion::PreferencesController* prefs = openPreferences();
        ASSERT_NE(prefs, nullptr);
        // Clicked only when the state differs, because a click toggles the box and would otherwise
        // turn it the wrong way.
        if (prefs->enableUndoButton->isChecked() != on)
            click(prefs->enableUndoButton, QPoint(8, prefs->enableUndoButton->height() / 2));
        // The field follows the check box at once, before OK is pressed.
        EXPECT_EQ(prefs->undoLevelsText->isEnabled(), on);
        press(prefs->okButton);
        EXPECT_EQ(PreferenceBool(QDVUndoEnabledKey), on);
    }
    EXPECT_EQ(gUndoActive, 1);
    // The step stored before the switch is gone: undo works again but starts from the present
    // design, since edits made while it was off were not recorded.
    EXPECT_FALSE(CanUndo());
}

TEST_F(FireplaceWindowTest, TheContentPanelOffersColoursAndMaterialsAndOpensOnMaterials)
{
    EXPECT_TRUE(ContentPanelPagesFor.IsReplaced());
    ContentPaletteController panel;
    QComboBox* pages = panel.categoryPopUpButton();
    ASSERT_EQ(pages->count(), 2);
    EXPECT_EQ(pages->itemText(0), QStringLiteral("Colors"));
    // The item's data is the page number and not its position in the list: position 0 stands for
    // page 1 and position 1 for page 2. Code that uses the index as the page would be off by one.
    EXPECT_EQ(pages->itemData(0).toInt(), 1);
    EXPECT_EQ(pages->itemText(1), QStringLiteral("Materials"));
    EXPECT_EQ(pages->itemData(1).toInt(), 2);
    EXPECT_EQ(panel.selectedCategory(), 2);
    for (int32_t page = 0; page < kContentPageCount; ++page) {
        // Pages that the tool does not offer still have a tree, only an empty one, so code that
        // asks for any page need not expect null.
        ASSERT_NE(panel.categoryTree(page), nullptr);
        if (page != 1 && page != 2) {
            EXPECT_TRUE(panel.categoryTree(page)->empty()) << page;
        }
    }
    EXPECT_FALSE(panel.categoryTree(1)->empty());
}

TEST_F(FireplaceViewTest, TheLightSheetOpensOnTheMainWindowAndOKStoresTheSunsDirection)
{
    ASSERT_NO_FATAL_FAILURE(showHearth());
    DocState* s = gCurDocument->itsDocState;
    // A known start that differs from the 120 entered below.
    s->sunAzimuth = 45.0f;
    bool shown = false;
    // The sheet is modal and blocks the call further down, so the work in it is queued beforehand
    // and runs in the sheet's event loop.
    QTimer::singleShot(100, [&] {
        auto* sheet = window->window()->findChild<LVLightPropertiesController*>();
        if (!sheet || !sheet->isVisible())
            return;
        shown = QApplication::activeModalWidget() == sheet;
        sheet->directionAngleStepper()->setValue(120);
        for (QPushButton* button : sheet->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("OK"))
                QTest::mouseClick(sheet->windowHandle(), Qt::LeftButton, {}, button->mapTo(sheet, button->rect().center()));
        // If the click on OK had missed, the sheet would stay open and the call would not return.
        // Closing it here turns that into a failed check on the angle.
        if (sheet->isVisible())
            sheet->reject();
    });
    QAction item;
    view->showLVLightProperties(&item);
    EXPECT_TRUE(shown);
    EXPECT_FLOAT_EQ(s->sunAzimuth, 120.0f);
    // The sheet must belong to the tool's main window; as a child of the host's panel it could
    // bring that panel up, which the loop below rules out.
    EXPECT_EQ(MainWindowLiveViewController::sharedLiveViewController()->lightPropertiesController()->parentWidget(),
              window->window());
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != window->window() && top->isVisible()) {
            EXPECT_NE(top->objectName(), QStringLiteral("LiveViewPanel"));
        }
}
