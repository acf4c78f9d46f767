/*
 * Builds the property panes for imported solids, mesh groups, wall accessories, photos and plants,
 * and writes what the user enters back into the selected objects. On a refresh,
 * updatePropertiesForObject takes one object at a time: the first fills the controls, and later
 * ones are compared with what is already shown. An entered value reaches acceptValue, which
 * converts lengths to plan units where the model keeps them so, changes only objects that differ
 * by more than a small tolerance, and then records undo and has the changed objects redrawn. Check
 * boxes, buttons and the slider have handlers of their own that follow the same pattern. The panes
 * keep the last value of a field in a member, except the accessory pane, which uses document
 * defaults that outlive the selection.
 */
#include "shell/inspectors/object_panes.h"

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/document_lists.h"
#include "engine/model/library_hooks.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/readouts.h"
#include "engine/model/render_flags.h"
#include "engine/model/render_hooks.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/transforms.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "shell/core/app_controller.h"
#include "shell/core/edit_sheets.h"
#include "shell/core/window_controller.h"
#include "shell/inspectors/pane_controls.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QSlider>

#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

// The root whose values the imported-object pane currently shows. Null means that the next
// imported object handed to the pane is the first of a refresh.
Objex* gCurForgewellObject = nullptr;
// The default translucency for accessories, on a scale of 0 to 255 and not in percent; the
// slider's 0 to 100 is converted on the way in and out.
int16_t gdsAccessoryTranslucency = 0;

namespace {

constexpr int kPaneWidth = 260;
// Two stored values this close count as equal, so typing the value that is already there changes
// no object. The tolerance is absolute: 10.0004 against 10 is no change, 10.001 is one.
constexpr float kSame = 0.0005f;
// Serves both the lengths and the percent fields, and its lower bound keeps zero and negative
// sizes out.
const FieldRange kSizeRange{0.01, 10000.0};
// The lower bound is minus max() because numeric_limits<float>::min() is the smallest positive
// normal number, not the most negative one.
const FieldRange kAnyAngle{-static_cast<double>(std::numeric_limits<float>::max()),
                           static_cast<double>(std::numeric_limits<float>::max())};
const FieldRange kAgeRange{0.0, 20.0, true};

// Null while there is no current document state. The refresh methods test for that and leave their
// controls as they are.
const DocState* SettingsOrNull() { return CurrentDocState(); }

// The const_cast only adapts the signature, so that the test can be passed as a selection filter
// like the others below.
bool IsImported(const Objex* o) { return IsObjectAFgObject(const_cast<Objex*>(o)); }
bool IsMesh(const Objex* o) { return o->type == kGroupObj && o->subtype == kMeshGroup; }
bool IsPhoto(const Objex* o) { return o->type == kPhotoObj; }
bool IsPlant(const Objex* o) { return o->type == kPlantObj; }
// Requires typeData as well as the type, because EditSelectedAccessories dereferences it without a
// further test.
bool IsAccessory(const Objex* o) { return o->type == kAccessoryObj && o->typeData; }

// The end of an edit the 3D view shows at once: undo, the document marked,
// a new frame and the plan redrawn.
void FinishRenderedEdit(const char* undoName)
{
    // The translated text is a temporary that lives until the end of this statement, so its
    // pointer is valid only during the call.
    StoreUndo(PaneBase::Tr(undoName).toUtf8().constData());
    gShellServices.DocumentChanged();
    gRefreshRender = 1;
    Refresh();
}

// Null when there is no application controller or no main window controller. The photo pane's
// dialogs need this window as parent and do not open without it.
QWidget* MainDocumentWindow()
{
    AppController* app = AppController::sharedAppController();
    QDVWindowController* controller = app ? app->mainWindowController() : nullptr;
    return controller ? controller->window() : nullptr;
}

// The green component of the second colour: 1 casts no shadow.
uint16_t NoShadowFlag(bool castsShadows) { return castsShadows ? 0 : 1; }

// Points at the angle inside the mesh data itself, so the caller reads the live value. Null for a
// null root, for anything but a mesh group, and for a mesh group without data.
float* MeshAngle(Objex* root)
{
    return root && IsMesh(root) && root->typeData ? &static_cast<MeshData*>(root->typeData)->floatValue : nullptr;
}

}  // namespace

// ---- imported solid objects ----

ObjectInspectorController::ObjectInspectorController() : PaneBase("ObjectInspector")
{
    castShadowsButton = NewPaneCheckBox(view(), "castShadowsButton", "Cast Shadows");
    // The getter captures this and reads the member each time it is called, so it follows later
    // changes of the saved value.
    angleText = addField("angleText", FieldKind::kNumber, kAnyAngle, [this] { return savedAngleValue; });
    widthText = addField("widthText", FieldKind::kLength, kSizeRange, [this] { return savedWidthValue; });
    heightText = addField("heightText", FieldKind::kLength, kSizeRange, [this] { return savedHeightValue; });
    depthText = addField("depthText", FieldKind::kLength, kSizeRange, [this] { return savedDepthValue; });
    // A percent field has no saved value: its getter gives 100, since a percentage is relative to
    // the present size and starts again from there after each resize.
    perWidthText = addField("perWidthText", FieldKind::kNumber, kSizeRange, [] { return 100.0f; });
    perHeightText = addField("perHeightText", FieldKind::kNumber, kSizeRange, [] { return 100.0f; });
    perDepthText = addField("perDepthText", FieldKind::kNumber, kSizeRange, [] { return 100.0f; });
    auto* form = new QFormLayout(view());
    form->setContentsMargins(6, 6, 6, 6);
    form->addRow(Tr("Angle:"), angleText);
    form->addRow(Tr("Width:"), widthText);
    form->addRow(Tr("Width %:"), perWidthText);
    form->addRow(Tr("Height:"), heightText);
    form->addRow(Tr("Height %:"), perHeightText);
    form->addRow(Tr("Depth:"), depthText);
    form->addRow(Tr("Depth %:"), perDepthText);
    form->addRow(castShadowsButton);
    view()->resize(kPaneWidth, view()->sizeHint().height());
    // Uses clicked because setChecked does not emit it. A refresh can therefore set the box
    // without starting an edit and an undo step.
    connect(castShadowsButton, &QCheckBox::clicked, this, [this] { castShaddowsButtonChanged(); });
}

void ObjectInspectorController::updatePropertiesForObject(Objex* o, bool)
{
    // The first imported object of the refresh decides; the initialize flag
    // of the panel is not what counts here.
    const DocState* s = SettingsOrNull();
    if (!o || o->type != kImportedSolidObj || !s)
        return;
    Objex* root = GetRootObject(o);
    if (!root)
        return;
    // The pointer has to be null when a refresh starts. A root left from an earlier one would make
    // the new object count as a further one, and its sizes would not be loaded.
    const bool first = gCurForgewellObject == nullptr;
    if (first) {
        gCurForgewellObject = root;
        float w = 0.0f, h = 0.0f, d = 0.0f;
        GetForgewellSize(root, &w, &h, &d);
        // The measured sizes are in plan units; the fields and the saved values are in the
        // document's own units.
        savedWidthValue = ConvertScreenToWorld(w, s, false);
        savedHeightValue = ConvertScreenToWorld(h, s, false);
        savedDepthValue = ConvertScreenToWorld(d, s, false);
        fillValue(*field(widthText), savedWidthValue, true);
        fillValue(*field(heightText), savedHeightValue, true);
        fillValue(*field(depthText), savedDepthValue, true);
        savedAngleValue = root->param5;
        castShadowsButton->setChecked(root->altColor.green == 0);
    } else if (root != gCurForgewellObject) {
        // Reached only for a different root. Another part of the same root comes with the same
        // pointer and leaves the sizes and the check box alone.
        fillValue(*field(widthText), 1.0f, false);
        fillValue(*field(heightText), 1.0f, false);
        fillValue(*field(depthText), 1.0f, false);
        // A selection with mixed shadow settings shows an unchecked box: with one object casting
        // and the next not, the box is cleared.
        if (castShadowsButton->isChecked() != (root->altColor.green == 0))
            castShadowsButton->setChecked(false);
    }
    fillValue(*field(angleText), root->param5, first);
    for (QLineEdit* percent : {perWidthText, perHeightText, perDepthText})
        percent->setText(QStringLiteral("100"));
}

void ObjectInspectorController::acceptValue(Field& f, float value)
{
    const DocState& s = Settings();
    // Collected once, before any edit, and used by both the angle branch and the size branches.
    const std::vector<Objex*> objects = SelectedOnFloor(&IsImported);
    bool changed = false;
    if (f.edit == angleText) {
        for (Objex* o : objects) {
            if (std::fabs(o->param5 - value) > kSame) {
                // Turns the object back by its present angle and then forward by the new one.
                // Going from 30 to 45 turns by -30 and then by 45, a net 15 degrees; a single turn
                // by 45 would end at 75.
                RotateObjectInDegrees(o, -o->param5);
                RotateObjectInDegrees(o, value);
                changed = true;
            }
        }
        if (changed)
            FinishRenderedEdit("Forgewell Object Angle");
        savedAngleValue = value;
        showValue(f, value);
        return;
    }
    const bool percent = f.edit == perWidthText || f.edit == perHeightText || f.edit == perDepthText;
    // Maps a length field and its percent field to the same axis: 0 for width, 1 for height, 2 for
    // depth. The number selects the undo name, the resize flag and the saved member, so the order
    // must match in all of them.
    const int axis = (f.edit == widthText || f.edit == perWidthText) ? 0 : (f.edit == heightText || f.edit == perHeightText) ? 1 : 2;
    const char* const kUndo[] = {"Forgewell Object Width", "Forgewell Object Height", "Forgewell Object Depth"};
    if (percent) {
        // 100 percent is no change, so it neither touches an object nor records undo.
        if (value != 100.0f) {
            for (Objex* o : objects) {
                // The value is passed for all three dimensions and the last three flags pick the
                // one meant. Entering 150 in the width percent field passes 150 three times, with
                // only the first flag true.
                ResizeForgewellObject(o, true, value, value, value, axis == 0, axis == 1, axis == 2);
                changed = true;
            }
        }
        if (changed) {
            FinishRenderedEdit(kUndo[axis]);
            // The new sizes, and 100 in every percent field.
            gShellServices.UpdatePropertiesState(1);
        } else {
            perHeightText->setText(QStringLiteral("100"));
            perDepthText->setText(QStringLiteral("100"));
        }
        return;
    }
    for (Objex* o : objects) {
        float size[3] = {};
        GetForgewellSize(o, &size[0], &size[1], &size[2]);
        // The size is measured again for each object, because the saved value describes only the
        // one that filled the field. It is brought to the field's unit and precision before the
        // comparison, so that conversion noise does not count as an edit.
        float measured = ConvertScreenToWorld(size[axis], &s, false);
        NormalizeInputToPrecision(&measured);
        if (std::fabs(measured - value) > kSame) {
            ResizeForgewellObject(o, false, value, value, value, axis == 0, axis == 1, axis == 2);
            changed = true;
        }
    }
    if (changed)
        FinishRenderedEdit(kUndo[axis]);
    (axis == 0 ? savedWidthValue : axis == 1 ? savedHeightValue : savedDepthValue) = value;
    showValue(f, value);
}

void ObjectInspectorController::castShaddowsButtonChanged()
{
    if (!HaveFloor())
        return;
    const uint16_t flag = NoShadowFlag(castShadowsButton->isChecked());
    bool changed = false;
    // A selected item may be a group, in which case the flag is also written to its first child.
    // The 3D view is told only after both are set.
    for (Objex* o : SelectedOnFloor(&IsImported)) {
        o->altColor.green = flag;
        if (o->type == kGroupObj && o->firstChild)
            o->firstChild->altColor.green = flag;
        gRenderHooks.ObjectChanged3D(o);
        changed = true;
    }
    FinishEdit(changed, "Forgewell Shadow");
}

// ---- mesh objects ----

ObjectProInspectorController::ObjectProInspectorController() : PaneBase("ObjectProInspector")
{
    castShadowsButton = NewPaneCheckBox(view(), "castShadowsButton", "Cast Shadows");
    angleText = addField("angleText", FieldKind::kNumber, kAnyAngle, [this] { return savedAngleValue; });
    auto* form = new QFormLayout(view());
    form->setContentsMargins(6, 6, 6, 6);
    form->addRow(Tr("Angle:"), angleText);
    form->addRow(castShadowsButton);
    view()->resize(kPaneWidth, view()->sizeHint().height());
    connect(castShadowsButton, &QCheckBox::clicked, this, [this] { castShaddowsButtonChanged(); });
}

// Unlike the imported-object pane, this one relies on the caller's init flag to tell the first
// object from later ones. Objects whose root is not a mesh group with data are ignored.
void ObjectProInspectorController::updatePropertiesForObject(Objex* o, bool init)
{
    if (!o || !SettingsOrNull())
        return;
    Objex* root = GetRootObject(o);
    const float* angle = MeshAngle(root);
    if (!angle)
        return;
    fillValue(*field(angleText), *angle, init);
    if (init) {
        savedAngleValue = *angle;
        castShadowsButton->setChecked(root->altColor.green == 0);
    } else if (castShadowsButton->isChecked() != (root->altColor.green == 0)) {
        castShadowsButton->setChecked(false);
    }
}

void ObjectProInspectorController::acceptValue(Field& f, float value)
{
    if (f.edit != angleText)
        return;
    bool changed = false;
    for (Objex* o : SelectedOnFloor(&IsMesh)) {
        float* angle = MeshAngle(o);
        if (angle && std::fabs(*angle - value) > kSame) {
            // The old angle is read through the pointer before the first turn, and the pointer is
            // not read again afterwards, so it does not matter what the turns do to the stored
            // angle.
            RotateObjectInDegrees(o, -*angle);
            RotateObjectInDegrees(o, value);
            changed = true;
        }
    }
    if (changed)
        FinishRenderedEdit("Pro Object Angle");
    // Saved even when no mesh was changed, so the getter agrees with what the field shows.
    savedAngleValue = value;
    showValue(f, value);
}

void ObjectProInspectorController::castShaddowsButtonChanged()
{
    if (!HaveFloor())
        return;
    const uint16_t flag = NoShadowFlag(castShadowsButton->isChecked());
    bool changed = false;
    for (Objex* o : SelectedOnFloor(&IsMesh)) {
        o->altColor.green = flag;
        gRenderHooks.ObjectChanged3D(o);
        changed = true;
    }
    FinishEdit(changed, "Pro Object Shadow");
}

// ---- wall accessories ----

namespace {

// Rounds to the nearest percent: 128 / 255 * 100 + 0.5 is about 50.7, which gives 50. The slider
// stores 50 percent as 128, so a whole percent survives being stored and read back.
int TranslucencyPercent(float stored) { return static_cast<int>(std::floor(stored / 255.0f * 100.0f + 0.5f)); }

// The accessories of the floor's walls that have a selected point of their
// own; each wall with a changed one is fitted again and rebuilt.
template <class Edit>
bool EditSelectedAccessories(Edit edit)
{
    // The callback returns true only when it really changed the accessory, which is what puts its
    // wall in the returned list. Refitting then runs once per listed wall after the edits, not
    // after each accessory.
    const std::vector<Objex*> walls = EditSelectedWallChildren(
        &IsAccessory, [&](Objex* c) { return edit(c, *static_cast<AttachmentRecord*>(c->typeData)); });
    for (Objex* wall : walls) {
        gConstructionHooks.UpdateAllWallAttachments(wall);
        gRenderHooks.ObjectChanged3D(wall);
    }
    return !walls.empty();
}

}  // namespace

AccessoryInspectorController::AccessoryInspectorController() : PaneBase("AccessoryInspector")
{
    accessoryHeightText = addField("accessoryHeightText", FieldKind::kLength, kSizeRange, [] { return gdsAccessoryHeight; });
    accessoryWidthText = addField("accessoryWidthText", FieldKind::kLength, kSizeRange, [] { return gdsAccessoryWidth; });
    accessoryElevationText = addField("accessoryElevationText", FieldKind::kLength, kSizeRange,
                                      [] { return gdsAccessoryElevation; });
    accessoryOffsetText = addField("accessoryOffsetText", FieldKind::kLength, kSizeRange,
                                   [] { return gdsAccessoryWallOffset; });
    transparencySlider = new QSlider(Qt::Horizontal, view());
    transparencySlider->setObjectName(QStringLiteral("transparencySlider"));
    transparencySlider->setRange(0, 100);
    transPercentLabel = new QLabel(view());
    transPercentLabel->setObjectName(QStringLiteral("transPercentLabel"));
    transPercentLabel->setMinimumWidth(36);
    auto* form = new QFormLayout(view());
    form->setContentsMargins(6, 6, 6, 6);
    form->addRow(Tr("Width:"), accessoryWidthText);
    form->addRow(Tr("Height:"), accessoryHeightText);
    form->addRow(Tr("Elevation:"), accessoryElevationText);
    form->addRow(Tr("Wall Offset:"), accessoryOffsetText);
    auto* line = new QHBoxLayout;
    line->addWidget(transparencySlider);
    line->addWidget(transPercentLabel);
    form->addRow(Tr("Transparency:"), line);
    view()->resize(kPaneWidth, view()->sizeHint().height());
    // setValue emits valueChanged also when a refresh calls it. Without the filling_ test, merely
    // selecting an accessory would write its transparency back and overwrite the default.
    connect(transparencySlider, &QSlider::valueChanged, this, [this] {
        if (!filling_)
            transparencySliderChanged();
    });
    // A drag ends here: while the handle is held, valueChanged updates only the label, and this
    // signal then applies the final value once.
    connect(transparencySlider, &QSlider::sliderReleased, this, [this] { transparencySliderReleased(); });
}

void AccessoryInspectorController::updatePropertiesForObject(Objex* o, bool init)
{
    const DocState* s = SettingsOrNull();
    if (!gCurDocument || !s)
        return;
    filling_ = true;
    // With no object the pane shows the document defaults, which are already in the document's
    // units and need no conversion.
    if (!o) {
        showValue(*field(accessoryHeightText), gdsAccessoryHeight);
        showValue(*field(accessoryWidthText), gdsAccessoryWidth);
        showValue(*field(accessoryElevationText), gdsAccessoryElevation);
        showValue(*field(accessoryOffsetText), gdsAccessoryWallOffset);
        transparencySlider->setValue(TranslucencyPercent(gdsAccessoryTranslucency));
    } else if (o->type == kAccessoryObj && o->typeData) {
        const auto& r = *static_cast<const AttachmentRecord*>(o->typeData);
        fillValue(*field(accessoryWidthText), ConvertScreenToWorld(r.width, s, false), init);
        fillValue(*field(accessoryHeightText), ConvertScreenToWorld(r.height, s, false), init);
        fillValue(*field(accessoryElevationText), ConvertScreenToWorld(r.elevation, s, false), init);
        // The wall offset is kept in swingAngle in the document's units, so it is shown
        // unconverted, unlike the three lengths above. acceptValue has to store it the same way.
        fillValue(*field(accessoryOffsetText), r.swingAngle, init);
        const int percent = TranslucencyPercent(o->param5);
        // The first accessory's translucency also becomes the default. A later one with another
        // percentage puts the slider at 0: 50 followed by 20 shows 0.
        if (init) {
            transparencySlider->setValue(percent);
            gdsAccessoryTranslucency = static_cast<int16_t>(o->param5);
        } else if (percent != transparencySlider->value()) {
            transparencySlider->setValue(0);
        }
    }
    // Set here directly, because the slot that normally updates the label is held off while
    // filling_ is true.
    transPercentLabel->setText(QStringLiteral("%1%").arg(transparencySlider->value()));
    filling_ = false;
}

void AccessoryInspectorController::acceptValue(Field& f, float value)
{
    const DocState& s = Settings();
    const float plan = ConvertWorldToScreen(value, &s, false);
    struct Row {
        QLineEdit* edit;
        float AttachmentRecord::*member;
        bool converted;
        float* documentDefault;
        const char* undoName;
    };
    // One row for each field. The flag tells whether the record keeps the value in plan units, and
    // the default is always stored as entered. A new length field needs a row here, or its value
    // is ignored.
    const Row rows[] = {
        {accessoryWidthText, &AttachmentRecord::width, true, &gdsAccessoryWidth, "Accessory Width"},
        {accessoryHeightText, &AttachmentRecord::height, true, &gdsAccessoryHeight, "Accessory Height"},
        {accessoryElevationText, &AttachmentRecord::elevation, true, &gdsAccessoryElevation, "Accessory Elevation"},
        {accessoryOffsetText, &AttachmentRecord::swingAngle, false, &gdsAccessoryWallOffset, "Accessory Wall Offset"},
    };
    for (const Row& row : rows) {
        if (row.edit != f.edit)
            continue;
        const float stored = row.converted ? plan : value;
        const bool changed = EditSelectedAccessories([&](Objex*, AttachmentRecord& r) {
            if (std::fabs(r.*row.member - stored) <= kSame)
                return false;
            r.*row.member = stored;
            return true;
        });
        // The default and the field are updated after this even when no accessory was changed, so
        // a value can be entered with nothing selected.
        FinishEdit(changed, row.undoName);
        *row.documentDefault = value;
        showValue(f, value);
        return;
    }
}

void AccessoryInspectorController::transparencySliderChanged()
{
    transPercentLabel->setText(QStringLiteral("%1%").arg(transparencySlider->value()));
    // A key or a click on the groove has no release: it applies at once.
    if (!transparencySlider->isSliderDown())
        transparencySliderReleased();
}

void AccessoryInspectorController::transparencySliderReleased()
{
    if (!HaveFloor())
        return;
    // Converts percent to the 0 to 255 scale, rounding to nearest: 50 gives 127.5 + 0.5, so 128,
    // and 100 gives 255. The default changes even if no accessory is selected.
    gdsAccessoryTranslucency =
        static_cast<int16_t>(std::floor(transparencySlider->value() / 100.0 * 255.0 + 0.5));
    const float stored = gdsAccessoryTranslucency;
    const bool changed = EditSelectedAccessories([&](Objex* accessory, AttachmentRecord&) {
        // An exact comparison is enough here, since the new value is always a whole number; equal
        // accessories are left out and their walls are not rebuilt.
        if (accessory->param5 == stored)
            return false;
        accessory->param5 = stored;
        return true;
    });
    if (changed) {
        StoreUndo(Tr("Accessory Transparency").toUtf8().constData());
        gShellServices.DocumentChanged();
        gRefreshRender = 1;
        gShellServices.SetLiveViewNeedsDisplay();
    }
}

// ---- photo objects ----

namespace {

// Updates the photo's 3D shape first and reports the change afterwards, so the renderer is told
// about the finished shape. Call it after the points, height, flags or textures have been set.
void RebuildPhoto(Objex* photo)
{
    gConstructionHooks.Update3DPhoto(photo);
    gRenderHooks.ObjectChanged3D(photo);
}

}  // namespace

PhotoViewInspectorController::PhotoViewInspectorController() : PaneBase("PhotoViewInspector")
{
    photoWidthText = addField("photoWidthText", FieldKind::kLength, kSizeRange, [this] { return oldWidthValue; });
    photoHeightText = addField("photoHeightText", FieldKind::kLength, kSizeRange, [this] { return oldHeightValue; });
    castShadowsButton = NewPaneCheckBox(view(), "castShadowsButton", "Cast Shadows");
    flipImageButton = NewPaneCheckBox(view(), "flipImageButton", "Flip Image");
    imageInfoButton = NewPaneButton(view(), "imageInfoButton", "Image Info...");
    setImageButton = NewPaneButton(view(), "setImageButton", "Set Image...");
    auto* form = new QFormLayout(view());
    form->setContentsMargins(6, 6, 6, 6);
    form->addRow(Tr("Width:"), photoWidthText);
    form->addRow(Tr("Height:"), photoHeightText);
    form->addRow(castShadowsButton);
    form->addRow(flipImageButton);
    form->addRow(imageInfoButton);
    form->addRow(setImageButton);
    view()->resize(kPaneWidth, view()->sizeHint().height());
    connect(castShadowsButton, &QCheckBox::clicked, this, [this] { castShadowsButtonChanged(); });
    connect(flipImageButton, &QCheckBox::clicked, this, [this] { flipImageButtonChanged(); });
    connect(imageInfoButton, &QPushButton::clicked, this, [this] { imageInfoButtonChanged(); });
    connect(setImageButton, &QPushButton::clicked, this, [this] { setImageButtonChanged(); });
}

void PhotoViewInspectorController::updatePropertiesForObject(Objex* o, bool init)
{
    const DocState* s = SettingsOrNull();
    if (!o || o->type != kPhotoObj || !s || !o->firstPoint || !o->firstPoint->next)
        return;
    // A photo is a line on the plan: the distance between its first two points is the width, and
    // param1 is the height. With fewer than two points there is no width to show, hence the early
    // return.
    const Poinz* a = o->firstPoint;
    const Poinz* b = a->next;
    oldWidthValue = ConvertScreenToWorld(GetLineLength(a->position.x, a->position.z, b->position.x, b->position.z), s, false);
    oldHeightValue = ConvertScreenToWorld(o->param1, s, false);
    fillValue(*field(photoWidthText), oldWidthValue, init);
    fillValue(*field(photoHeightText), oldHeightValue, init);
    const bool casts = o->altColor.green != 1;
    if (init)
        castShadowsButton->setChecked(casts);
    else if (castShadowsButton->isChecked() != casts)
        castShadowsButton->setChecked(false);
    // The first photo enables both buttons and a second one disables them, so they are available
    // only while a single photo is shown.
    imageInfoButton->setEnabled(init);
    setImageButton->setEnabled(init);
}

void PhotoViewInspectorController::acceptValue(Field& f, float value)
{
    const DocState& s = Settings();
    const float plan = ConvertWorldToScreen(value, &s, false);
    bool changed = false;
    if (f.edit == photoWidthText) {
        oldWidthValue = value;
        for (Objex* photo : SelectedOnFloor(&IsPhoto)) {
            Poinz* a = photo->firstPoint;
            Poinz* b = a ? a->next : nullptr;
            if (!b)
                continue;
            float length = 0.0f;
            const float angle = GetLineLengthAndAngle(a->position.x, a->position.z, b->position.x, b->position.z, &length);
            if (std::fabs(length - plan) <= kSame)
                continue;
            // The photo is resized about its midpoint and keeps its direction. For points at x 0
            // and 10 and a new width of 20, the midpoint is 5 and the half width 10, so the ends
            // go to -5 and 15.
            const float mx = (a->position.x + b->position.x) / 2.0f;
            const float mz = (a->position.z + b->position.z) / 2.0f;
            float dx = 0.0f, dz = 0.0f;
            GetPointFromLengthAndAngle(angle, plan / 2.0f, &dx, &dz);
            a->position.x = mx - dx;
            a->position.z = mz - dz;
            b->position.x = mx + dx;
            b->position.z = mz + dz;
            RebuildPhoto(photo);
            changed = true;
        }
        FinishEdit(changed, "PhotoView Width");
    } else if (f.edit == photoHeightText) {
        oldHeightValue = value;
        for (Objex* photo : SelectedOnFloor(&IsPhoto)) {
            if (std::fabs(photo->param1 - plan) > kSame) {
                photo->param1 = plan;
                RebuildPhoto(photo);
                changed = true;
            }
        }
        FinishEdit(changed, "PhotoView Height");
    } else {
        return;
    }
    showValue(f, value);
}

void PhotoViewInspectorController::castShadowsButtonChanged()
{
    if (!HaveFloor())
        return;
    // Only photos whose flag differs are rebuilt, so a selection that already agrees gives no
    // change.
    const uint16_t flag = NoShadowFlag(castShadowsButton->isChecked());
    bool changed = false;
    for (Objex* photo : SelectedOnFloor(&IsPhoto)) {
        if (photo->altColor.green != flag) {
            photo->altColor.green = flag;
            RebuildPhoto(photo);
            changed = true;
        }
    }
    FinishEdit(changed, "PhotoView Shadow");
}

void PhotoViewInspectorController::flipImageButtonChanged()
{
    if (!HaveFloor())
        return;
    bool changed = false;
    for (Objex* photo : SelectedOnFloor(&IsPhoto)) {
        // Toggles each photo's own flag and does not read the check box, so photos that differed
        // before still differ afterwards.
        photo->capped = photo->capped ? 0 : 1;
        RebuildPhoto(photo);
        changed = true;
    }
    FinishEdit(changed, "Flip PhotoView Image", true);
}

void PhotoViewInspectorController::imageInfoButtonChanged()
{
    // Only the first selected photo gets the sheet, and an empty selection opens none.
    const std::vector<Objex*> photos = SelectedOnFloor(&IsPhoto);
    QWidget* window = MainDocumentWindow();
    if (!photos.empty() && window)
        PhotoViewInfoController::newPhotoViewInfoSheetForParentObject(window, photos.front());
}

void PhotoViewInspectorController::setImageButtonChanged()
{
    QWidget* window = MainDocumentWindow();
    if (!window)
        return;
    QStringList patterns;
    // The filter follows the image formats this Qt installation can read; a format named png
    // becomes *.png.
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    auto* dialog = new QFileDialog(window);
    dialog->setObjectName(QStringLiteral("photoViewOpenPanel"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(Tr("Images") + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    // open() returns at once, so the result arrives through this signal. The file list is read
    // inside the handler, while the dialog still exists, because it deletes itself on closing.
    // With this as context, the connection ends if the pane is destroyed first.
    connect(dialog, &QFileDialog::finished, this, [this, dialog](int result) {
        photoViewOpenPanelDidEnd(result == QDialog::Accepted ? 1 : 0, dialog->selectedFiles());
    });
    dialog->open();
}

void PhotoViewInspectorController::photoViewOpenPanelDidEnd(int returnCode, const QStringList& files)
{
    // Cancelling, or any number of files other than one, leaves the photos untouched.
    if (returnCode != 1 || files.size() != 1 || !HaveFloor())
        return;
    const QByteArray chosen = files.front().toUtf8();
    for (Objex* photo : SelectedOnFloor(&IsPhoto)) {
        // Each photo owns its own copy of the path, so freeing one cannot affect another. The
        // parentheses zero the buffer, and the extra bytes leave the path terminated after the
        // copy. If the allocation fails, that photo keeps its old image.
        auto* copy = new (std::nothrow) char[static_cast<size_t>(chosen.size()) + 5]();
        if (!copy)
            continue;
        std::memcpy(copy, chosen.constData(), static_cast<size_t>(chosen.size()));
        // The old path is released as a char array, so whatever is stored in sourceObject must
        // come from new char[]; null is fine.
        delete[] static_cast<char*>(photo->sourceObject);
        photo->sourceObject = copy;
        // Each photo its own custom texture number.
        const int32_t texture = gCurrentPhotoTextureID++;
        // The new number goes into the photo's texture fields and both sides of every point before
        // the rebuild, so that no part still refers to the previous image.
        photo->textureID2 = photo->textureID3 = photo->textureID4 = texture;
        for (Poinz* p = photo->firstPoint; p; p = p->next)
            p->leftTextureID = p->rightTextureID = texture;
        RebuildPhoto(photo);
    }
    StoreUndo(Tr("Set PhotoView Image").toUtf8().constData());
    gShellServices.DocumentChanged();
}

// ---- plants ----

PlantInspectorController::PlantInspectorController() : PaneBase("PlantInspector")
{
    plantAgeText = addField("plantAgeText", FieldKind::kNumber, kAgeRange, [this] { return prevAgeValue; });
    auto* form = new QFormLayout(view());
    form->setContentsMargins(6, 6, 6, 6);
    form->addRow(Tr("Age Planted:"), plantAgeText);
    view()->resize(kPaneWidth, view()->sizeHint().height());
}

void PlantInspectorController::updatePropertiesForObject(Objex* o, bool init)
{
    if (!o || o->type != kPlantObj || !SettingsOrNull())
        return;
    // A plant keeps its age in fillPattern, as a whole number of years.
    fillValue(*field(plantAgeText), o->fillPattern, init);
    if (init)
        prevAgeValue = o->fillPattern;
}

void PlantInspectorController::acceptValue(Field& f, float value)
{
    if (f.edit != plantAgeText)
        return;
    // Whole years only.
    if (value != std::trunc(value)) {
        // A fraction such as 2.5 is refused: the field returns to the previous age and no plant is
        // changed.
        showValue(f, prevAgeValue);
        return;
    }
    const auto age = static_cast<int16_t>(value);
    bool changed = false;
    for (Objex* plant : SelectedOnFloor(&IsPlant)) {
        // Plants already of this age are skipped, so they are not rebuilt and do not count as a
        // change.
        if (plant->fillPattern == age)
            continue;
        plant->fillPattern = age;
        float width = 0.0f, height = 0.0f;
        gLibraryHooks.GetPlantBounds(plant, &width, &height, 1);
        gRenderHooks.ObjectChanged3D(plant);
        changed = true;
    }
    FinishEdit(changed, "Age Planted");
    prevAgeValue = age;
    showValue(f, age);
}
