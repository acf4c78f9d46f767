// Widgets: the full build only.
#ifdef DOMISTO_TOOL_FRAME
#include "tools/flarion/fireplace_main_window.h"

#include "engine/construct3d/scene_build.h"
#include "engine/construct3d/scene_list.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/model/records.h"
#include "engine/model/render_flags.h"
#include "engine/model/typed_input.h"
#include "engine/model/view_state.h"
#include "shell/core/app_controller.h"
#include "shell/core/context_menu_factory.h"
#include "shell/core/document.h"
#include "shell/core/live_view_controller.h"
#include "shell/core/live_view_protocol.h"
#include "shell/core/sheet_controller.h"
#include "tools/common/assistant/qdv_box.h"
#include "tools/common/live_view/main_window_live_view.h"
#include "tools/flarion/fireplace_editing.h"
#include "tools/flarion/fireplace_face_tabs.h"
#include "tools/flarion/fireplace_live_view.h"
#include "tools/flarion/fireplace_rules.h"
#include "tools/flarion/fireplace_state.h"

#include "ui_QDVDocument.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QSignalBlocker>
#include <QTabBar>
#include <QToolBar>
#include <QWindowStateChangeEvent>

#include <cstring>

namespace {

// The context must be the one given in the QT_TRANSLATE_NOOP entries below, or the lookup finds no
// translation and returns the English text.
QString Tr(const char* text) { return QCoreApplication::translate("QDVWindowController", text); }

// Which element of an array a dimension edits: the active face, the pot (the
// peninsula's one pot is element 0), or none (the chimney's own fields).
enum class DimensionIndex { kFace, kPot, kNone };

// One row for each dimension, shared by the code that finds the controls, shows the values and
// applies the edits. A new dimension therefore needs a row here, a control constant at the same
// position and form controls whose names start with the row's name.
struct DimensionSpec {
    const char* name;  // the start of its controls' object names
    // Index into pages_, and the page that is refreshed after an edit of this dimension.
    int page;
    DimensionIndex index;
    const char* toolTip;
    // Goes to StoreUndo as it stands, untranslated; the translation macro only marks the text for
    // collection.
    const char* undoName;
    // Returns the address of the value inside the record, so one accessor serves both reading and
    // writing. It does not check i, which must come from ElementOf, ActiveFace or another bounded
    // index.
    float* (*field)(FireplaceState& s, int i);
};

// A lambda without captures converts to the plain function pointer the table holds.
#define FIELD(member) [](FireplaceState& s, int i) { return &s.member[i]; }
// For fields that are not arrays; the index is accepted and ignored, so callers can treat all rows
// alike.
#define SINGLE(member) [](FireplaceState& s, int) { return &s.member; }

// Rows are looked up by control constant, and the update methods run over ranges such as
// kFaceWidthControl to kFaceDepthControl. The order here must therefore match the order of those
// constants.
const DimensionSpec kDimensions[kFireplaceDimensionCount] = {
    {"faceWidth", 0, DimensionIndex::kFace, QT_TRANSLATE_NOOP("QDVWindowController", "Face width"),
     QT_TRANSLATE_NOOP("QDVWindowController", "Face Width"), FIELD(faceWidth)},
    {"faceHeight", 0, DimensionIndex::kFace, QT_TRANSLATE_NOOP("QDVWindowController", "Face height"),
     QT_TRANSLATE_NOOP("QDVWindowController", "Face Height"), FIELD(faceHeight)},
    {"faceDepth", 0, DimensionIndex::kFace, QT_TRANSLATE_NOOP("QDVWindowController", "Face depth"),
     QT_TRANSLATE_NOOP("QDVWindowController", "Face Depth"), FIELD(faceDepth)},
    {"fireboxWidth", 0, DimensionIndex::kFace, QT_TRANSLATE_NOOP("QDVWindowController", "Firebox width"),
     QT_TRANSLATE_NOOP("QDVWindowController", "Firebox Width"), FIELD(fireboxWidth)},
    {"fireboxHeight", 0, DimensionIndex::kFace, QT_TRANSLATE_NOOP("QDVWindowController", "Firebox height"),
     QT_TRANSLATE_NOOP("QDVWindowController", "Firebox Height"), FIELD(fireboxHeight)},
    {"fireboxDepth", 0, DimensionIndex::kFace, QT_TRANSLATE_NOOP("QDVWindowController", "Firebox depth"),
     QT_TRANSLATE_NOOP("QDVWindowController", "Firebox Depth"), FIELD(fireboxDepth)},
    {"fireboxElevation", 0, DimensionIndex::kFace, QT_TRANSLATE_NOOP("QDVWindowController", "Firebox elevation"),
     QT_TRANSLATE_NOOP("QDVWindowController", "Firebox Elevation"), FIELD(fireboxElevation)},
    {"hearthWidth", 1, DimensionIndex::kFace, QT_TRANSLATE_NOOP("QDVWindowController", "Hearth width"),
     QT_TRANSLATE_NOOP("QDVWindowController", "Hearth Width"), FIELD(hearthWidth)},
    {"hearthHeight", 1, DimensionIndex::kFace, QT_TRANSLATE_NOOP("QDVWindowController", "Hearth height"),
     QT_TRANSLATE_NOOP("QDVWindowController", "Hearth Height"), FIELD(hearthHeight)},
    {"hearthDepth", 1, DimensionIndex::kFace, QT_TRANSLATE_NOOP("QDVWindowController", "Hearth depth"),
     QT_TRANSLATE_NOOP("QDVWindowController", "Hearth Depth"), FIELD(hearthDepth)},
    {"mantleWidth", 1, DimensionIndex::kFace, QT_TRANSLATE_NOOP("QDVWindowController", "Mantel width"),
     QT_TRANSLATE_NOOP("QDVWindowController", "Mantel Width"), FIELD(mantleWidth)},
    {"mantleHeight", 1, DimensionIndex::kFace, QT_TRANSLATE_NOOP("QDVWindowController", "Mantel height"),
     QT_TRANSLATE_NOOP("QDVWindowController", "Mantel Height"), FIELD(mantleHeight)},
    {"mantleDepth", 1, DimensionIndex::kFace, QT_TRANSLATE_NOOP("QDVWindowController", "Mantel depth"),
     QT_TRANSLATE_NOOP("QDVWindowController", "Mantel Depth"), FIELD(mantleDepth)},
    {"mantleElevation", 1, DimensionIndex::kFace, QT_TRANSLATE_NOOP("QDVWindowController", "Mantel elevation"),
     QT_TRANSLATE_NOOP("QDVWindowController", "Mantel Elevation"), FIELD(mantleElevation)},
    {"chimneyWidth", 2, DimensionIndex::kNone, QT_TRANSLATE_NOOP("QDVWindowController", "Chimney width"),
     QT_TRANSLATE_NOOP("QDVWindowController", "Chimney Width"), SINGLE(chimneyWidth)},
    {"chimneyHeight", 2, DimensionIndex::kNone, QT_TRANSLATE_NOOP("QDVWindowController", "Chimney height"),
     QT_TRANSLATE_NOOP("QDVWindowController", "Chimney Height"), SINGLE(chimneyHeight)},
    {"chimneyDepth", 2, DimensionIndex::kNone, QT_TRANSLATE_NOOP("QDVWindowController", "Chimney depth"),
     QT_TRANSLATE_NOOP("QDVWindowController", "Chimney Depth"), SINGLE(chimneyDepth)},
    {"chimneyPotWidth", 2, DimensionIndex::kPot, QT_TRANSLATE_NOOP("QDVWindowController", "Chimney pot width"),
     QT_TRANSLATE_NOOP("QDVWindowController", "Chimney Pot Width"), FIELD(chimneyPotWidth)},
    {"chimneyPotHeight", 2, DimensionIndex::kPot, QT_TRANSLATE_NOOP("QDVWindowController", "Chimney pot height"),
     QT_TRANSLATE_NOOP("QDVWindowController", "Chimney Pot Height"), FIELD(chimneyPotHeight)},
    {"chimneyPotDepth", 2, DimensionIndex::kPot, QT_TRANSLATE_NOOP("QDVWindowController", "Chimney pot depth"),
     QT_TRANSLATE_NOOP("QDVWindowController", "Chimney Pot Depth"), FIELD(chimneyPotDepth)},
};

#undef FIELD
#undef SINGLE

bool IsDimension(int dimension) { return dimension >= 0 && dimension < kFireplaceDimensionCount; }

// False both when there is no record and when its style is still kNoFireplace; the pages then show
// empty, disabled controls.
bool HasStyle() { return gCurFireplace && gCurFireplace->style != kNoFireplace; }

// The face being edited, kept inside the record's arrays.
int ActiveFace(const FireplaceState& s) { return s.activeFace >= 0 && s.activeFace < kFireplaceFaces ? s.activeFace : 0; }

// The pot the chimney page edits: the peninsula has one, at element 0.
int ActivePot(const FireplaceState& s)
{
    // Other styles use the pot with the active face's number; a face beyond the last pot falls
    // back to pot 0 so that the index stays inside the array.
    const int f = ActiveFace(s);
    return s.style == kPeninsulaFireplace || f >= kChimneyPots ? 0 : f;
}

// Chooses the array element an edit goes to. Fireboxes need their own limit because their array
// may have fewer elements than there are faces: an active face at or past kFireplaceFireboxes
// edits firebox 0.
int ElementOf(const FireplaceState& s, int dimension)
{
    const bool firebox = dimension >= kFireboxWidthControl && dimension <= kFireboxElevationControl;
    switch (kDimensions[dimension].index) {
    // The peninsula's one firebox is element 0.
    case DimensionIndex::kFace: return firebox && ActiveFace(s) >= kFireplaceFireboxes ? 0 : ActiveFace(s);
    case DimensionIndex::kPot: return ActivePot(s);
    case DimensionIndex::kNone: return 0;
    }
    return 0;
}

// The other element a new value goes to: both faces of the split styles
// keep one width and height, and so do both fireboxes of the split-single.
bool IsJoined(const FireplaceState& s, int dimension)
{
    // For a plain split fireplace only the face's width and height are joined. The split-single
    // style joins the firebox's width and height as well; depths and elevations stay separate.
    const bool split = s.style == kSplitFireplace || s.style == kSplitSingleFireplace;
    switch (dimension) {
    case kFaceWidthControl:
    case kFaceHeightControl: return split;
    case kFireboxWidthControl:
    case kFireboxHeightControl: return s.style == kSplitSingleFireplace;
    default: return false;
    }
}

// The floors' menu tags follow one another: 5275 for the first floor, 5276 for the second and 5277
// for the third.
constexpr int kFirstFloorTag = 5275;
// Compared with layer names stored in the design, so these are data and must not be translated.
const char* const kFloorNames[] = {"First Floor", "Second Floor", "Third Floor"};

QAction* NavigationItem(QToolBar* toolbar, void (LiveViewControllerProtocol::*action)())
{
    auto* item = new QAction(toolbar);
    // The controller is looked up when the item is triggered, not when it is made, so a click
    // while there is none does nothing. With the toolbar as context, the connection ends when the
    // toolbar is destroyed.
    QObject::connect(item, &QAction::triggered, toolbar, [action] {
        if (LiveViewControllerProtocol* live = SharedLiveViewController())
            (live->*action)();
    });
    return item;
}

}  // namespace

// An unknown dimension gives -1, which is no page; the two text functions below answer with an
// empty string instead.
int FireplaceDimensionPage(int dimension) { return IsDimension(dimension) ? kDimensions[dimension].page : -1; }
const char* FireplaceDimensionToolTip(int dimension)
{
    return IsDimension(dimension) ? kDimensions[dimension].toolTip : "";
}
const char* FireplaceDimensionUndoName(int dimension)
{
    return IsDimension(dimension) ? kDimensions[dimension].undoName : "";
}

// Stands in the slot below until another maker is put there, so the viewpoint item has a menu, if
// an empty one.
QMenu* NoFireplaceViewpointMenu(QWidget* parent) { return new QMenu(parent); }
constinit Replaceable<QMenu*(QWidget*)> FireplaceToolbarViewpointMenu(&NoFireplaceViewpointMenu);

// ---- making the window ----

FireplaceWindowController::FireplaceWindowController(QDVDocument* document)
    : QDVWindowController(document), form_(std::make_unique<Ui::FireplaceDocument>()),
      model_(document ? document->documentModel() : nullptr)
{
    // Made without a parent; adding it to the container's layout further down gives it one.
    panel_ = new QWidget();
    form_->setupUi(panel_);
    // The controls are found by name: "faceWidth" leads to faceWidthText, faceWidthStepper and
    // faceWidthImageView. A name missing from the form leaves a null pointer, which the
    // connections below check for.
    for (int d = 0; d < kFireplaceDimensionCount; ++d) {
        const QString name = QString::fromLatin1(kDimensions[d].name);
        texts_[d] = panel_->findChild<QLineEdit*>(name + QStringLiteral("Text"));
        steppers_[d] = panel_->findChild<QDoubleSpinBox*>(name + QStringLiteral("Stepper"));
        images_[d] = panel_->findChild<QLabel*>(name + QStringLiteral("ImageView"));
    }
    // The order is that of the page numbers in kDimensions and of the cases in updatePage.
    pages_ = {form_->faceFireboxDimView, form_->hearthMantleDimView, form_->chimneyDimView};
    // The page number is stored as the entry's data, and the update methods read it from there
    // rather than from the index.
    for (int tag = 0; tag < kFireplaceDimensionPages; ++tag)
        form_->dimensionPagePopUpButton->setItemData(tag, tag);
    form_->dimensionBox->setContentView(form_->dimensionBoxTabView);
    // The page on show fills the strip below its tabs.
    form_->dimensionBoxTabView->installEventFilter(this);

    // The window shows no plan: the 3D view takes the plan's place and the
    // dimension box stands at its right.
    if (QTabBar* tabs = docTabView())
        tabs->hide();
    // The slider belongs to the shared window, not to this form, so it is looked up by its object
    // name.
    if (QWidget* slider = window()->findChild<QWidget*>(QStringLiteral("elevationSliderView")))
        slider->hide();
    if (QWidget* plan = scrollView())
        plan->hide();
    PlaceMainWindowLiveView(this, new FireplaceLiveViewOGLView());
    if (QWidget* container = window()->findChild<QWidget*>(QStringLiteral("docContainerView"))) {
        if (auto* layout = qobject_cast<QBoxLayout*>(container->layout()))
            layout->addWidget(panel_, 0);
    }

    // Each handler captures its dimension by value, so one pair of methods serves all the fields.
    for (int d = 0; d < kFireplaceDimensionCount; ++d) {
        if (texts_[d])
            connect(texts_[d], &QLineEdit::editingFinished, this, [this, d] { controlTextDidEndEditing(d); });
        if (steppers_[d])
            connect(steppers_[d], &QDoubleSpinBox::valueChanged, this,
                    [this, d] { fireplaceDimensionStepperChanged(d); });
    }
    // The signals activated and clicked come only from the user, so the update methods may set the
    // pop-up and check boxes freely. A stepper's valueChanged also follows setValue, which is why
    // showDimension blocks it.
    connect(form_->dimensionPagePopUpButton, &QComboBox::activated, this, [this] { dimensionPagePopUpButtonChanged(); });
    connect(form_->includeHearthButton, &QCheckBox::clicked, this, [this] { includeHearthButtonChanged(); });
    connect(form_->includeMantleButton, &QCheckBox::clicked, this, [this] { includeMantleButtonChanged(); });
    connect(form_->angledHearthButton, &QCheckBox::clicked, this, [this] { angledHearthButtonChanged(); });
    connect(form_->includeChimneyButton, &QCheckBox::clicked, this, [this] { includeChimneyButtonChanged(); });
    connect(form_->includeChimneyPotButton, &QCheckBox::clicked, this, [this] { includeChimneyPotButtonChanged(); });

    // The frame is set before the window loads. Loading comes last because it fills the controls
    // and uses the 3D view made above.
    placeFireplaceWindow();
    windowDidLoad();
}

FireplaceWindowController::~FireplaceWindowController()
{
    // Runs first, while the window still exists and its frame can be saved.
    windowWillClose();
    // The pages not on show have no parent.
    for (QWidget* page : pages_) {
        // Pages that do have a parent are left to Qt, which deletes them with it; deleting them
        // here as well would free them twice.
        if (page && !page->parent())
            delete page;
    }
}

FireplaceWindowController* FireplaceWindowController::mainFireplaceWindowController()
{
    AppController* app = AppController::sharedAppController();
    // Gives null when the main window is of another kind, so callers must check the result.
    return dynamic_cast<FireplaceWindowController*>(app ? app->mainWindowController() : nullptr);
}

void FireplaceWindowController::placeFireplaceWindow()
{
    QMainWindow* w = window();
    QScreen* screen = QGuiApplication::primaryScreen();
    QSettings preferences;
    const QVariant saved = preferences.value(QString::fromLatin1(kFireplaceWindowFrameKey));
    // A stored value that is no rectangle, or an empty one, counts as not saved and the default
    // place below is used.
    if (saved.isValid() && saved.toRect().isValid()) {
        w->setGeometry(saved.toRect());
        return;
    }
    if (!screen)
        return;
    const QRect visible = screen->availableGeometry();
    // By default the window keeps its width and takes nearly the full height. On an available area
    // of 1440 by 900 at the origin it stands at x 5, y 0 and is 895 high.
    w->setGeometry(visible.x() + 5, visible.y(), w->width(), visible.height() - 5);
}

// Prepares the window in two parts. The toolbar, the pages and the first tab need no document; the
// selection, colours, floor item and first render follow only when the window's document is the
// current one.
void FireplaceWindowController::windowDidLoad()
{
    setupFireplaceToolbar();
    gGlobalXOffset = gGlobalYOffset = gGlobalZOffset = 0.0f;
    gSinXAngle = 1.0f;
    gCosYAngle = 1.0f;
    if (QWidget* view = liveViewOGLView())
        view->setFocus();
    gCurToolSet = 1;

    // Setting the index does not emit activated, so the page has to be switched by a call of its
    // own.
    form_->dimensionPagePopUpButton->setCurrentIndex(0);
    switchFireplaceDimensionPage(0);
    for (int d = 0; d < kFireplaceDimensionCount; ++d) {
        if (images_[d])
            images_[d]->setToolTip(Tr(kDimensions[d].toolTip));
    }
    // Starts with the one tab that all styles have; setupBoxTabViewForCurrentFireplace adds the
    // others once a style is known.
    form_->dimensionBoxTabView->removeAllTabs();
    form_->dimensionBoxTabView->addTabWithName(Tr("Front"));

    DocumentModel* model = document() ? document()->documentModel() : nullptr;
    // The rest works on the engine's global state, so a window whose document is not current stops
    // here with its controls ready.
    if (!model || model != gCurDocument)
        return;
    refreshSelectionState();
    if (AppController* app = AppController::sharedAppController()) {
        app->loadColorsForDocument(model);
        app->resetStandardTool(true);
    }
    // A current layer with a name other than the three floors selects no floor item.
    if (const Layer* layer = model->itsCurLayer) {
        for (int i = 0; i < 3; ++i) {
            if (std::strcmp(layer->name, kFloorNames[i]) == 0)
                selectFloorMenuItem(kFirstFloorTag + i);
        }
    }
    // The renderer's list is emptied before the layers are built into it again, so that nothing of
    // an earlier scene stays in it.
    DeleteAllRendererObjects();
    RenderAllLayers();
    // The flags are set before the update so that the paint it schedules finds them.
    gRenderDirty = 1;
    gRefreshRender = 1;
    if (QWidget* view = liveViewOGLView())
        view->update();
}

// ---- toolbar ----

QStringList FireplaceWindowController::toolbarAllowedItemIdentifiers()
{
    // Also the filter for a saved toolbar: an identifier not listed here is dropped on loading. It
    // holds the default items plus the two kinds of space.
    return {kFireplaceAnimWalkItem,       kFireplaceAnimFlyItem,           kFireplaceCtrlWalkItem,
            kFireplaceCtrlFlyItem,        kFireplaceRenderStyleItem,       kFireplaceRenderFinalItem,
            kFireplaceRenderShadowsItem,  kFireplaceLightingItem,          kFireplaceGeneralOptionsItem,
            kFireplaceViewpointItem,      kToolbarSeparatorItemIdentifier, kToolbarSpaceItemIdentifier,
            kToolbarFlexibleSpaceItemIdentifier};
}

QStringList FireplaceWindowController::toolbarDefaultItemIdentifiers()
{
    return {kFireplaceAnimWalkItem,          kFireplaceAnimFlyItem,       kFireplaceCtrlWalkItem,
            kFireplaceCtrlFlyItem,           kToolbarSeparatorItemIdentifier, kFireplaceRenderStyleItem,
            kFireplaceRenderFinalItem,       kFireplaceRenderShadowsItem, kToolbarSeparatorItemIdentifier,
            kFireplaceLightingItem,          kFireplaceGeneralOptionsItem, kToolbarSeparatorItemIdentifier,
            kFireplaceViewpointItem};
}

// Builds one item from its table row. An identifier without a row, which includes separators and
// spaces, gives null, as does a window without a toolbar.
QAction* FireplaceWindowController::toolbarItemForItemIdentifier(const QString& identifier)
{
    struct Item {
        const char* identifier;
        const char* label;
        const char* paletteLabel;
        const char* toolTip;
        const char* image;
        // Null for items that trigger no controller method. Style and Viewpoint get a menu
        // instead.
        void (LiveViewControllerProtocol::*action)();
    };
    static const Item kItems[] = {
        {kFireplaceAnimWalkItem, QT_TRANSLATE_NOOP("QDVWindowController", "Free Walk"),
         QT_TRANSLATE_NOOP("QDVWindowController", "Free Walkthrough"),
         QT_TRANSLATE_NOOP("QDVWindowController", "Activates animated walkthrough navigation mode"),
         "LVTBAnimWalk.png", &LiveViewControllerProtocol::freeWalkThrough},
        {kFireplaceAnimFlyItem, QT_TRANSLATE_NOOP("QDVWindowController", "Free Fly"),
         QT_TRANSLATE_NOOP("QDVWindowController", "Free Fly Around"),
         QT_TRANSLATE_NOOP("QDVWindowController", "Activates animated fly-around navigation mode"),
         "LVTBAnimFly.png", &LiveViewControllerProtocol::freeFlyAround},
        {kFireplaceCtrlWalkItem, QT_TRANSLATE_NOOP("QDVWindowController", "Ctrl. Walk"),
         QT_TRANSLATE_NOOP("QDVWindowController", "Controlled Walkthrough"),
         QT_TRANSLATE_NOOP("QDVWindowController", "Activates controlled walkthrough navigation mode"),
         "LVTBCtrlWalk.png", &LiveViewControllerProtocol::controlledWalkThrough},
        {kFireplaceCtrlFlyItem, QT_TRANSLATE_NOOP("QDVWindowController", "Ctrl. Fly"),
         QT_TRANSLATE_NOOP("QDVWindowController", "Controlled Fly Around"),
         QT_TRANSLATE_NOOP("QDVWindowController", "Activates controlled fly-around navigation mode"),
         "LVTBCtrlFly.png", &LiveViewControllerProtocol::controlledFlyAround},
        {kFireplaceRenderStyleItem, QT_TRANSLATE_NOOP("QDVWindowController", "Style"),
         QT_TRANSLATE_NOOP("QDVWindowController", "Rendering Style"),
         QT_TRANSLATE_NOOP("QDVWindowController", "Choose rendering style"), "LVTBRenderStyle.png", nullptr},
        {kFireplaceRenderFinalItem, QT_TRANSLATE_NOOP("QDVWindowController", "Render"),
         QT_TRANSLATE_NOOP("QDVWindowController", "Final Render"),
         QT_TRANSLATE_NOOP("QDVWindowController", "Perform a final render"), "LVTBFinal.png",
         &LiveViewControllerProtocol::renderFinal},
        {kFireplaceRenderShadowsItem, QT_TRANSLATE_NOOP("QDVWindowController", "Shadows"),
         QT_TRANSLATE_NOOP("QDVWindowController", "Render Shadows"),
         QT_TRANSLATE_NOOP("QDVWindowController", "Render scene with shadows"), "LVTBShadows.png",
         &LiveViewControllerProtocol::renderShadows},
        // The light sheet is not part of the main window's 3D view: the item
        // is there and does nothing.
        {kFireplaceLightingItem, QT_TRANSLATE_NOOP("QDVWindowController", "Lighting"),
         QT_TRANSLATE_NOOP("QDVWindowController", "Lighting"),
         QT_TRANSLATE_NOOP("QDVWindowController", "Set scene lighting options"), "LVTBLighting.png", nullptr},
        {kFireplaceGeneralOptionsItem, QT_TRANSLATE_NOOP("QDVWindowController", "Settings"),
         QT_TRANSLATE_NOOP("QDVWindowController", "Settings"),
         QT_TRANSLATE_NOOP("QDVWindowController",
                           "Set general options such as navigation speed and rendering optimizations"),
         "LVTBGeneralOptions.png", &LiveViewControllerProtocol::showRenderProperties},
        {kFireplaceViewpointItem, QT_TRANSLATE_NOOP("QDVWindowController", "Viewpoint"),
         QT_TRANSLATE_NOOP("QDVWindowController", "Viewpoint"),
         QT_TRANSLATE_NOOP("QDVWindowController", "Change the current viewpoint"), "LVTBViewpoint.png", nullptr},
    };
    const Item* spec = nullptr;
    for (const Item& item : kItems) {
        if (identifier == QLatin1String(item.identifier))
            spec = &item;
    }
    QToolBar* toolbar = docToolbar();
    if (!spec || !toolbar)
        return nullptr;
    // Either way the toolbar is the item's parent and deletes it in the end.
    QAction* item = spec->action ? NavigationItem(toolbar, spec->action) : new QAction(toolbar);
    const QString label = Tr(spec->label);
    item->setText(label);
    item->setIconText(label);
    item->setIcon(LiveViewToolbarImage(spec->image));
    item->setToolTip(Tr(spec->toolTip));
    item->setObjectName(QString::fromLatin1(spec->identifier));
    // A QAction has no field for this label, so it is kept as a dynamic property.
    item->setProperty("paletteLabel", Tr(spec->paletteLabel));
    const bool style = identifier == QLatin1String(kFireplaceRenderStyleItem);
    // Only these two items carry a menu; the viewpoint menu comes from the replaceable slot, which
    // may give null, hence the check before the title is set.
    if (style || identifier == QLatin1String(kFireplaceViewpointItem)) {
        QMenu* menu = style ? ContextMenuFactory::toolbarLiveViewRenderStyleMenu(toolbar)
                            : FireplaceToolbarViewpointMenu(toolbar);
        if (menu)
            menu->setTitle(label);
        item->setMenu(menu);
    }
    return item;
}

void FireplaceWindowController::setupFireplaceToolbar()
{
    QToolBar* toolbar = docToolbar();
    if (!toolbar)
        return;
    // The shared window's own items (the floor pop-up, the plan items) are
    // not this window's.
    for (QAction* action : toolbar->actions())
        toolbar->removeAction(action);
    // The same identifier serves as the toolbar's object name and as the settings key of the saved
    // item list.
    toolbar->setObjectName(QString::fromLatin1(kFireplaceToolbarIdentifier));
    toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    QStringList identifiers = toolbarDefaultItemIdentifiers();
    const QVariant saved = QSettings().value(QString::fromLatin1(kFireplaceToolbarIdentifier));
    // A saved list replaces the defaults entirely, even when it is empty. Repeated identifiers are
    // kept, since separators may occur several times.
    if (saved.isValid()) {
        identifiers.clear();
        const QStringList allowed = toolbarAllowedItemIdentifiers();
        for (const QString& identifier : saved.toStringList()) {
            if (allowed.contains(identifier))
                identifiers << identifier;
        }
    }
    FillToolbarWithItems(toolbar, identifiers,
                         [this](const QString& identifier) { return toolbarItemForItemIdentifier(identifier); });
}

// ---- tabs and pages ----

void FireplaceWindowController::setupBoxTabViewForCurrentFireplace()
{
    // Rebuilds the tabs from the record's style: one for a fireplace with a single face or for
    // none, Front and Back for the split styles, and Front, Right and Left for the peninsula. It
    // has to be called again whenever the style changes.
    QDVDocumentBoxTabView* tabs = form_->dimensionBoxTabView;
    tabs->removeAllTabs();
    tabs->addTabWithName(Tr("Front"));
    if (gCurFireplace) {
        const int16_t style = gCurFireplace->style;
        if (style == kSplitFireplace || style == kSplitSingleFireplace) {
            tabs->addTabWithName(Tr("Back"));
        } else if (style == kPeninsulaFireplace) {
            tabs->addTabWithName(Tr("Right"));
            tabs->addTabWithName(Tr("Left"));
        }
    }
    tabs->update();
}

void FireplaceWindowController::updateBoxTabViewSelection() { form_->dimensionBoxTabView->update(); }

// A page number out of range keeps the page on show, but the controls are refreshed all the same.
void FireplaceWindowController::switchFireplaceDimensionPage(int page)
{
    if (page >= 0 && page < kFireplaceDimensionPages) {
        QWidget* view = pages_[page];
        form_->dimensionBoxTabView->setContentView(view);
        // The event filter fits the page only when the strip is resized, so a page that has just
        // been put in is fitted here.
        fitPageToTabView();
        // Tab leads from the 3D view into the page's first field.
        static constexpr int kFirstOfPage[kFireplaceDimensionPages] = {kFaceWidthControl, kHearthWidthControl,
                                                                       kChimneyWidthControl};
        if (QWidget* live = liveViewOGLView())
            QWidget::setTabOrder(live, texts_[kFirstOfPage[page]]);
    }
    updateFireplaceDimensionControls();
}

// Refreshes only the page chosen in the pop-up; the others are brought up to date when they are
// switched to. With no entry chosen the data is invalid and nothing happens.
void FireplaceWindowController::updateFireplaceDimensionControls()
{
    const QVariant tag = form_->dimensionPagePopUpButton->currentData();
    if (tag.isValid())
        updatePage(tag.toInt());
}

void FireplaceWindowController::updatePage(int page)
{
    switch (page) {
    case 0: updateFaceFireboxDimensionControls(); break;
    case 1: updateHearthMantleDimensionControls(); break;
    case 2: updateChimneyDimensionControls(); break;
    default: break;
    }
}

void FireplaceWindowController::dimensionPagePopUpButtonChanged()
{
    switchFireplaceDimensionPage(form_->dimensionPagePopUpButton->currentData().toInt());
}

// The text field and the stepper show the same value, so they are enabled and disabled together.
void FireplaceWindowController::enableDimension(int dimension, bool enabled)
{
    texts_[dimension]->setEnabled(enabled);
    steppers_[dimension]->setEnabled(enabled);
}

void FireplaceWindowController::showDimension(int dimension, float inches)
{
    LineEditField field(texts_[dimension]);
    SetFloatItem(&field, inches);
    // Without the block, setValue would call fireplaceDimensionStepperChanged and treat a mere
    // display as an edit. The stepper rounds to its number of decimals, so that call could store a
    // slightly different value and an undo step with it.
    const QSignalBlocker block(steppers_[dimension]);
    steppers_[dimension]->setValue(inches);
}

// Blanks the controls only. The stepper is blocked here too, so the 0 is not applied to a record.
void FireplaceWindowController::clearDimension(int dimension)
{
    enableDimension(dimension, false);
    texts_[dimension]->clear();
    const QSignalBlocker block(steppers_[dimension]);
    steppers_[dimension]->setValue(0);
}

void FireplaceWindowController::updateFaceFireboxDimensionControls()
{
    if (!HasStyle()) {
        for (int d = kFaceWidthControl; d <= kFireboxElevationControl; ++d)
            clearDimension(d);
        return;
    }
    FireplaceState& s = *gCurFireplace;
    const int f = ActiveFace(s);
    // The peninsula's sides have no body or firebox of their own to edit, so all seven controls
    // are disabled on them.
    const bool peninsulaSide = s.style == kPeninsulaFireplace && f != 0;
    // The corner style also locks the face width, and the split-single style locks the firebox
    // depth below.
    enableDimension(kFaceWidthControl, s.style != kCornerFireplace && !peninsulaSide);
    enableDimension(kFaceHeightControl, !peninsulaSide);
    enableDimension(kFaceDepthControl, !peninsulaSide);
    enableDimension(kFireboxWidthControl, !peninsulaSide);
    enableDimension(kFireboxHeightControl, !peninsulaSide);
    enableDimension(kFireboxDepthControl, !peninsulaSide && s.style != kSplitSingleFireplace);
    enableDimension(kFireboxElevationControl, !peninsulaSide);
    // The peninsula's sides show the front's body and firebox.
    const int shown = s.style == kPeninsulaFireplace ? 0 : f;
    // Falls back to firebox 0 just as ElementOf does, so the value shown is the one an edit would
    // change.
    const int box = shown < kFireplaceFireboxes ? shown : 0;
    for (int d = kFaceWidthControl; d <= kFaceDepthControl; ++d)
        showDimension(d, *kDimensions[d].field(s, shown));
    for (int d = kFireboxWidthControl; d <= kFireboxElevationControl; ++d)
        showDimension(d, *kDimensions[d].field(s, box));
}

void FireplaceWindowController::updateHearthMantleDimensionControls()
{
    QCheckBox* hearth = form_->includeHearthButton;
    QCheckBox* mantel = form_->includeMantleButton;
    QCheckBox* angled = form_->angledHearthButton;
    // Without a style the boxes are unticked and disabled, and the angled hearth box, which only
    // the corner style uses, is hidden.
    if (!HasStyle()) {
        for (QCheckBox* box : {hearth, mantel, angled}) {
            box->setChecked(false);
            box->setEnabled(false);
        }
        angled->hide();
        for (int d = kHearthWidthControl; d <= kMantleElevationControl; ++d)
            clearDimension(d);
        return;
    }
    FireplaceState& s = *gCurFireplace;
    const int f = ActiveFace(s);
    // Hearth and mantel are kept for each face, so another active face may show other ticks and
    // other values.
    const bool hasHearth = s.hearthInclude[f] == 1;
    hearth->setEnabled(true);
    hearth->setChecked(hasHearth);
    enableDimension(kHearthHeightControl, hasHearth);
    enableDimension(kHearthDepthControl, hasHearth);
    if (s.style == kCornerFireplace) {
        angled->show();
        angled->setEnabled(hasHearth);
        angled->setChecked(s.angledHearth == 1);
        // The angle sets the hearth's width.
        enableDimension(kHearthWidthControl, s.angledHearth != 1 && hasHearth);
    } else {
        angled->hide();
        // Disabled as well as hidden, so the box cannot be used while another style is on show.
        angled->setEnabled(false);
        enableDimension(kHearthWidthControl, hasHearth);
    }
    const bool hasMantel = s.mantleInclude[f] == 1;
    mantel->setEnabled(true);
    mantel->setChecked(hasMantel);
    for (int d = kMantleWidthControl; d <= kMantleElevationControl; ++d)
        enableDimension(d, hasMantel);
    // The values are shown even for a hearth or mantel that is not included; its fields are then
    // disabled but still tell the stored sizes.
    for (int d = kHearthWidthControl; d <= kMantleElevationControl; ++d)
        showDimension(d, *kDimensions[d].field(s, f));
}

void FireplaceWindowController::updateChimneyDimensionControls()
{
    QCheckBox* chimney = form_->includeChimneyButton;
    QCheckBox* pot = form_->includeChimneyPotButton;
    if (!HasStyle()) {
        for (QCheckBox* box : {chimney, pot}) {
            box->setChecked(false);
            box->setEnabled(false);
        }
        for (int d = kChimneyWidthControl; d <= kChimneyPotDepthControl; ++d)
            clearDimension(d);
        return;
    }
    FireplaceState& s = *gCurFireplace;
    const int p = ActivePot(s);
    const bool hasChimney = s.chimneyInclude == 1;
    // The pot's fields need both the chimney and the pot. With the chimney off and the pot's flag
    // at 1, the pot box stays ticked but disabled, and its three fields are disabled too.
    const bool hasPot = hasChimney && s.chimneyPotInclude[p] == 1;
    chimney->setEnabled(true);
    chimney->setChecked(hasChimney);
    pot->setEnabled(hasChimney);
    pot->setChecked(s.chimneyPotInclude[p] == 1);
    for (int d = kChimneyWidthControl; d <= kChimneyDepthControl; ++d) {
        // Chimney sizes exist once for the whole fireplace, so the accessor ignores the 0 passed
        // as index.
        enableDimension(d, hasChimney);
        showDimension(d, *kDimensions[d].field(s, 0));
    }
    for (int d = kChimneyPotWidthControl; d <= kChimneyPotDepthControl; ++d) {
        enableDimension(d, hasPot);
        // Shows the same pot that ElementOf chooses for edits, by way of ActivePot.
        showDimension(d, *kDimensions[d].field(s, p));
    }
}

void FireplaceWindowController::updateStepperIncrementWithValue(float inches)
{
    // Sets how far one click of the arrows goes in all the steppers. The values stay as they are,
    // so no edit follows.
    for (QDoubleSpinBox* stepper : steppers_)
        stepper->setSingleStep(inches);
}

// ---- edits ----

void FireplaceWindowController::controlTextDidEndEditing(int dimension)
{
    // editingFinished also comes when a field merely loses the focus. That is harmless:
    // applyDimension records nothing when the value has not changed.
    if (!gCurFireplace || !IsDimension(dimension))
        return;
    const LineEditField field(texts_[dimension]);
    applyDimension(dimension, GetFloatItem(&field));
}

void FireplaceWindowController::fireplaceDimensionStepperChanged(int dimension)
{
    if (!gCurFireplace || !IsDimension(dimension))
        return;
    applyDimension(dimension, static_cast<float>(steppers_[dimension]->value()));
}

// The common path of typed and stepped values: choose the element, validate the value, store it,
// rebuild the fireplace, record the undo step and show the page again. Both callers have checked
// the record and the dimension, which are used here without a test.
void FireplaceWindowController::applyDimension(int dimension, float value)
{
    FireplaceState& s = *gCurFireplace;
    const DimensionSpec& spec = kDimensions[dimension];
    const int element = ElementOf(s, dimension);
    float validated = value;
    // Validation may change the value in place, so the result and not the input is compared and
    // stored.
    ValidateInput(&validated, element, dimension);
    float* stored = spec.field(s, element);
    // An unchanged value causes neither a rebuild nor an undo step.
    if (validated != *stored) {
        *stored = validated;
        // Both elements are written whichever face is active. In a split style, a face width of 60
        // entered on the back face sets faceWidth[0] and faceWidth[1] to 60.
        if (IsJoined(s, dimension)) {
            *spec.field(s, 0) = validated;
            *spec.field(s, 1) = validated;
        }
        // Every step is recorded after its rebuild, so that the snapshot's
        // pieces match its record.
        RedrawFireplace();
        StoreUndo(spec.undoName);
    }
    // Runs even when nothing was stored, so that a corrected entry or odd typing is replaced by
    // the value in the record. It also refreshes the whole page, since the rebuild may have
    // changed other fields.
    updatePage(spec.page);
}

// The new state is taken from the record, not from the check box, which the click has already
// flipped. The refresh then sets the box from the record again, so the two agree even if the
// hearth was not changed.
void FireplaceWindowController::includeHearthButtonChanged()
{
    if (!gCurFireplace)
        return;
    const int f = ActiveFace(*gCurFireplace);
    AddHearthToFace(f, gCurFireplace->hearthInclude[f] == 0);
    updateHearthMantleDimensionControls();
    StoreUndo("Toggle Hearth");
}

void FireplaceWindowController::includeMantleButtonChanged()
{
    if (!gCurFireplace)
        return;
    // As with the hearth, only the active face's mantel is switched.
    const int f = ActiveFace(*gCurFireplace);
    AddMantleToFace(f, gCurFireplace->mantleInclude[f] == 0);
    updateHearthMantleDimensionControls();
    StoreUndo("Toggle Mantel");
}

void FireplaceWindowController::angledHearthButtonChanged()
{
    if (!gCurFireplace)
        return;
    FireplaceState& s = *gCurFireplace;
    // Switching off works in any style, switching on only for a corner fireplace. Switching off
    // leaves the hearth's width as it stands and makes the field editable again.
    if (s.angledHearth) {
        s.angledHearth = 0;
    } else if (s.style == kCornerFireplace) {
        s.angledHearth = 1;
        // The width is fitted to the angle before the redraw, so the rebuilt pieces already have
        // it.
        ResizeCornerHearthToAngle();
    }
    RedrawFireplace();
    updateHearthMantleDimensionControls();
    StoreUndo("Toggle Angled Hearth");
}

void FireplaceWindowController::includeChimneyButtonChanged()
{
    if (!gCurFireplace)
        return;
    // One chimney serves the whole design, so no face is passed, unlike for the hearth and the
    // mantel.
    AddChimneyToDesign(gCurFireplace->chimneyInclude == 0);
    updateChimneyDimensionControls();
    StoreUndo("Toggle Chimney");
}

void FireplaceWindowController::includeChimneyPotButtonChanged()
{
    if (!gCurFireplace)
        return;
    // Uses the pot the page shows: for a peninsula that is pot 0 whichever face is active.
    const int p = ActivePot(*gCurFireplace);
    AddPotToChimney(p, gCurFireplace->chimneyPotInclude[p] == 0);
    updateChimneyDimensionControls();
    StoreUndo("Toggle Chimney Pots");
}

QCheckBox* FireplaceWindowController::includeHearthButton() const { return form_->includeHearthButton; }
QCheckBox* FireplaceWindowController::includeMantleButton() const { return form_->includeMantleButton; }
QCheckBox* FireplaceWindowController::angledHearthButton() const { return form_->angledHearthButton; }
QCheckBox* FireplaceWindowController::includeChimneyButton() const { return form_->includeChimneyButton; }
QCheckBox* FireplaceWindowController::includeChimneyPotButton() const { return form_->includeChimneyPotButton; }
QComboBox* FireplaceWindowController::dimensionPagePopUpButton() const { return form_->dimensionPagePopUpButton; }
QDVDocumentBoxTabView* FireplaceWindowController::dimensionBoxTabView() const { return form_->dimensionBoxTabView; }

// ---- window events ----

void FireplaceWindowController::windowWillMiniaturize()
{
    if (auto* view = dynamic_cast<MainWindowLiveViewOGLView*>(liveViewOGLView())) {
        view->prepareToMiniaturize();
        // A repaint takes effect at once, before the method returns, where an update would only be
        // queued and might come too late for the window being minimised.
        view->repaint();
    }
}

void FireplaceWindowController::windowDidDeminiaturize()
{
    if (AppController* app = AppController::sharedAppController())
        app->restoreAllVisiblePanels();
    if (auto* view = dynamic_cast<MainWindowLiveViewOGLView*>(liveViewOGLView()))
        view->restoreFromMiniaturize();
    gRenderDirty = 1;
    gRefreshRender = 1;
    // Set only around the repaint below, which paints before it returns. With a queued update the
    // flag would be 0 again by the time the view is painted.
    gDisableRenderInterrupt = 1;
    if (QWidget* view = liveViewOGLView())
        view->repaint();
    gDisableRenderInterrupt = 0;
}

void FireplaceWindowController::windowWillClose()
{
    // The model pointer is only compared, never followed. Another document that has become current
    // is left alone, and a second call, such as the one from the destructor, finds nothing more to
    // clear.
    if (model_ && model_ == gCurDocument)
        gCurDocument = nullptr;
    // The shell may have made another document current already as it closes
    // this one: the frame is kept whichever is current.
    QSettings().setValue(QString::fromLatin1(kFireplaceWindowFrameKey), window()->geometry());
}

void FireplaceWindowController::fitPageToTabView()
{
    QDVDocumentBoxTabView* tabs = form_->dimensionBoxTabView;
    // Leaves 20 pixels of the strip's height to the tabs: a strip 300 high gives the page 280.
    if (QWidget* page = tabs->contentView())
        page->resize(tabs->width(), tabs->height() - 20);
}

// Only observes: both events still go to the shared window's filter, whose answer is returned.
bool FireplaceWindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == form_->dimensionBoxTabView && event->type() == QEvent::Resize)
        fitPageToTabView();
    if (watched == window() && event->type() == QEvent::WindowStateChange) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        // Comparing the old state with the present one finds the change itself, so going from
        // normal to maximised, for example, calls neither method.
        const bool was = change->oldState() & Qt::WindowMinimized;
        const bool is = window()->isMinimized();
        if (!was && is)
            windowWillMiniaturize();
        else if (was && !is)
            windowDidDeminiaturize();
    }
    return QDVWindowController::eventFilter(watched, event);
}

// ---- the slots ----

std::unique_ptr<QDVWindowController> FireplaceMakeWindowController(QDVDocument* document)
{
    return std::make_unique<FireplaceWindowController>(document);
}

// This function and the three after it let code without a window pointer refresh the window. Each
// looks up the main window anew and does nothing when it is not a fireplace window.
void FireplaceWindowSetupBoxTabView()
{
    if (FireplaceWindowController* window = FireplaceWindowController::mainFireplaceWindowController())
        window->setupBoxTabViewForCurrentFireplace();
}

void FireplaceWindowUpdateDimensionControls()
{
    if (FireplaceWindowController* window = FireplaceWindowController::mainFireplaceWindowController())
        window->updateFireplaceDimensionControls();
}

void FireplaceWindowUpdateBoxTabViewSelection()
{
    if (FireplaceWindowController* window = FireplaceWindowController::mainFireplaceWindowController())
        window->updateBoxTabViewSelection();
}

void FireplaceWindowUpdateStepperIncrement(float inches)
{
    if (FireplaceWindowController* window = FireplaceWindowController::mainFireplaceWindowController())
        window->updateStepperIncrementWithValue(inches);
}
#endif
