// Panes of widgets: the full build only.
#ifdef DOMISTO_TOOL_FRAME
#include "tools/chambrino/room_panes.h"

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/typed_input.h"
#include "shell/core/sheet_controller.h"
#include "shell/inspectors/inspector_tables.h"
#include "tools/chambrino/room_kinds.h"
#include "tools/chambrino/room_tracking.h"
#include "tools/chambrino/room_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// The context must match the one given to QT_TRANSLATE_NOOP for the same text, since the lookup is
// by context and source text together. When no translation is found, the English text itself comes
// back.
QString Tr(const char* context, const char* text) { return QCoreApplication::translate(context, text); }

// Both limits count as valid sizes. They hold for the template sizes as well as for the sizes
// typed for drawn rooms.
constexpr float kSmallestRoomSize = 12.0f;
constexpr float kLargestRoomSize = 32000.0f;
// Bit 0 of the display flags hides a room's automatic dimensions.
constexpr int32_t kHideDimensions = 1;

// A NaN fails both comparisons and is refused like a size out of range. 12 passes, 11.9 does not.
bool IsRoomSize(float value) { return value >= kSmallestRoomSize && value <= kLargestRoomSize; }

struct TemplateTitle {
    int16_t tool;
    const char* title;
};
// The titles stay in English here because the table is built at compile time; updateToolProperties
// translates the one it shows.
constexpr TemplateTitle kTemplateTitles[] = {
    {7940, QT_TRANSLATE_NOOP("RoomToolInspectorController", "Living Room Properties")},
    {7941, QT_TRANSLATE_NOOP("RoomToolInspectorController", "Hallway Properties")},
    {7942, QT_TRANSLATE_NOOP("RoomToolInspectorController", "Kitchen Properties")},
    {7943, QT_TRANSLATE_NOOP("RoomToolInspectorController", "Dining Room Properties")},
    {7944, QT_TRANSLATE_NOOP("RoomToolInspectorController", "Family Room Properties")},
    {7945, QT_TRANSLATE_NOOP("RoomToolInspectorController", "Bedroom Properties")},
    {7946, QT_TRANSLATE_NOOP("RoomToolInspectorController", "Master Bedroom Properties")},
    {7947, QT_TRANSLATE_NOOP("RoomToolInspectorController", "Closet Properties")},
    {7948, QT_TRANSLATE_NOOP("RoomToolInspectorController", "Bathroom Properties")},
    {7949, QT_TRANSLATE_NOOP("RoomToolInspectorController", "Office Properties")},
    {7950, QT_TRANSLATE_NOOP("RoomToolInspectorController", "Laundry Properties")},
    {7951, QT_TRANSLATE_NOOP("RoomToolInspectorController", "Garage Properties")},
    {7952, QT_TRANSLATE_NOOP("RoomToolInspectorController", "Generic Room Properties")},
};

// Looked up anew at each call, so the result follows gCurTool. It is null while the current tool
// is not a room tool, and callers must test for that.
const RoomKind* CurrentKind() { return RoomKindForTool(gCurTool); }

DocState* Settings() { return gCurDocument ? gCurDocument->itsDocState : nullptr; }

float ReadLength(QLineEdit* field)
{
    // The wrapper lets the engine's number reading work on a Qt line edit; ShowLength uses the
    // same wrapper to write, so both directions go through the engine's typed-input functions.
    LineEditField text(field);
    return GetFloatItem(&text);
}

void ShowLength(QLineEdit* field, float inches)
{
    LineEditField text(field);
    SetFloatItem(&text, inches);
}

// The selected top-level objects of the current floor.
std::vector<Objex*> SelectedOnCurrentLayer()
{
    // The selection is gathered before callers change anything, so their loops do not depend on
    // the layer's links while objects are edited. The pointers are borrowed from the layer and
    // come in layer order; without a document or current layer the list is empty.
    std::vector<Objex*> selected;
    Layer* layer = gCurDocument ? gCurDocument->itsCurLayer : nullptr;
    for (Objex* o = layer ? layer->firstObject : nullptr; o; o = o->next) {
        if (IsObjectSelected(o))
            selected.push_back(o);
    }
    return selected;
}

QWidget* NewPane(const char* name)
{
    // Made without a parent, so no other widget deletes it until the pane is placed in one.
    auto* view = new QWidget();
    view->setObjectName(QString::fromLatin1(name));
    view->resize(220, 150);
    return view;
}

QLineEdit* NewField(QWidget* parent, const char* name)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    return field;
}

}  // namespace

// ---- the template pane ----

RoomToolInspectorController::RoomToolInspectorController()
{
    // The view comes first because the controls are created as its children, and Qt deletes them
    // along with it.
    inspectorView_ = NewPane("RoomToolInspector");
    auto* layout = new QVBoxLayout(inspectorView_);
    propertiesLabel = new QLabel(inspectorView_);
    propertiesLabel->setObjectName(QStringLiteral("propertiesLabel"));
    layout->addWidget(propertiesLabel);
    auto* form = new QFormLayout();
    roomWidthText = NewField(inspectorView_, "roomWidthText");
    roomHeightText = NewField(inspectorView_, "roomHeightText");
    form->addRow(Tr("RoomToolInspectorController", "Width:"), roomWidthText);
    form->addRow(Tr("RoomToolInspectorController", "Height:"), roomHeightText);
    drawMethodPopUpButton = new QComboBox(inspectorView_);
    drawMethodPopUpButton->setObjectName(QStringLiteral("drawMethodPopUpButton"));
    // The number beside each title is stored as item data, and it is this, not the row, that goes
    // to SetRoomDrawMethod. Rows can therefore change order freely. In 0 to 3, bit 0 means from
    // the center and bit 1 means square, so 3 is both. 16 must stay in the list, since
    // awakeFromNib looks it up.
    const std::pair<const char*, int> kMethods[] = {
        {QT_TRANSLATE_NOOP("RoomToolInspectorController", "Template Size"), 16},
        {QT_TRANSLATE_NOOP("RoomToolInspectorController", "From Corner"), 0},
        {QT_TRANSLATE_NOOP("RoomToolInspectorController", "From Center"), 1},
        {QT_TRANSLATE_NOOP("RoomToolInspectorController", "From Corner, Square"), 2},
        {QT_TRANSLATE_NOOP("RoomToolInspectorController", "From Center, Square"), 3},
    };
    for (const auto& [title, tag] : kMethods)
        drawMethodPopUpButton->addItem(Tr("RoomToolInspectorController", title), tag);
    form->addRow(Tr("RoomToolInspectorController", "Draw:"), drawMethodPopUpButton);
    layout->addLayout(form);
    displayDimsButton = new QCheckBox(Tr("RoomToolInspectorController", "Show Dimensions"), inspectorView_);
    displayDimsButton->setObjectName(QStringLiteral("displayDimsButton"));
    layout->addWidget(displayDimsButton);
    layout->addStretch(1);

    // The field is also the connection's context object, so the connection ends with the field.
    // The handler can run on text that was not altered, for instance when Return is pressed, and
    // must cope with that.
    for (QLineEdit* field : {roomWidthText, roomHeightText})
        QObject::connect(field, &QLineEdit::editingFinished, field, [this, field] { controlTextDidEndEditing(field); });
    // The signals activated and clicked come from user actions and not from setCurrentIndex or
    // setChecked, so filling the controls in awakeFromNib does not call the handlers back.
    QObject::connect(drawMethodPopUpButton, &QComboBox::activated, drawMethodPopUpButton,
                     [this] { drawMethodPopUpButtonChanged(); });
    QObject::connect(displayDimsButton, &QCheckBox::clicked, displayDimsButton, [this] { displayDimsButtonChanged(); });
    // Must come last, as it sets controls created above.
    awakeFromNib();
}

RoomToolInspectorController* RoomToolInspectorController::sharedInspectorController()
{
    static std::unique_ptr<RoomToolInspectorController> shared;
    // Builds the pane on first use and again when its view is gone. A rebuild destroys the earlier
    // controller, so callers should ask for it each time instead of keeping the pointer.
    if (!shared || !shared->inspectorView_)
        shared.reset(new RoomToolInspectorController());
    return shared.get();
}

void RoomToolInspectorController::awakeFromNib()
{
    const DocState* settings = Settings();
    if (!settings)
        return;
    // Finds the row by its data, here the template size. This only moves the display;
    // SetRoomDrawMethod is not called.
    drawMethodPopUpButton->setCurrentIndex(drawMethodPopUpButton->findData(16));
    // The bit means hidden while the box means shown, hence the inversion.
    displayDimsButton->setChecked((settings->detailDisplayDims & kHideDimensions) == 0);
}

void RoomToolInspectorController::updateToolProperties()
{
    // A tool without a row in the table leaves the title and both sizes as they were.
    for (const TemplateTitle& t : kTemplateTitles) {
        if (t.tool != gCurTool)
            continue;
        propertiesLabel->setText(Tr("RoomToolInspectorController", t.title));
        ShowLength(roomWidthText, currentRoomTemplateWidth());
        ShowLength(roomHeightText, currentRoomTemplateHeight());
    }
}

float RoomToolInspectorController::currentRoomTemplateWidth() const
{
    const RoomKind* kind = CurrentKind();
    // The kind holds pointers to its sizes, so the setters below change the very values read here.
    // 0 stands for no room tool.
    return kind ? *kind->width : 0.0f;
}

float RoomToolInspectorController::currentRoomTemplateHeight() const
{
    const RoomKind* kind = CurrentKind();
    return kind ? *kind->height : 0.0f;
}

void RoomToolInspectorController::setCurrentRoomTemplateWidth(float inches)
{
    if (const RoomKind* kind = CurrentKind())
        *kind->width = inches;
}

void RoomToolInspectorController::setCurrentRoomTemplateHeight(float inches)
{
    if (const RoomKind* kind = CurrentKind())
        *kind->height = inches;
}

void RoomToolInspectorController::controlTextDidEndEditing(QLineEdit* field)
{
    if (field == roomWidthText || field == roomHeightText) {
        const bool width = field == roomWidthText;
        const float value = ReadLength(field);
        // A refused entry is replaced by the stored size. With a stored width of 144, typing 6
        // brings 144 back, because 6 is below the limit of 12.
        if (!IsRoomSize(value)) {
            ShowLength(field, width ? currentRoomTemplateWidth() : currentRoomTemplateHeight());
        } else {
            if (width)
                setCurrentRoomTemplateWidth(value);
            else
                setCurrentRoomTemplateHeight(value);
            // Written back so that the typed text takes the engine's own length format.
            ShowLength(field, value);
        }
    }
    // The room window shows the templates too and is reloaded after every edit, if it exists.
    if (RoomWindowController* window = RoomWindowController::mainRoomWindow())
        window->updateRoomTemplatesAndReloadTable();
}

void RoomToolInspectorController::drawMethodPopUpButtonChanged()
{
    SetRoomDrawMethod(drawMethodPopUpButton->currentData().toInt());
}

void RoomToolInspectorController::displayDimsButtonChanged()
{
    DocState* settings = Settings();
    if (!settings)
        return;
    // Only bit 0 changes; the other display flags keep their values. Rooms already drawn are not
    // touched from here, unlike in the room pane.
    if (displayDimsButton->isChecked())
        settings->detailDisplayDims &= ~kHideDimensions;
    else
        settings->detailDisplayDims |= kHideDimensions;
}

// ---- the room pane ----

RoomObjectInspectorController::RoomObjectInspectorController()
{
    inspectorView_ = NewPane("RoomObjectInspector");
    auto* layout = new QVBoxLayout(inspectorView_);
    auto* form = new QFormLayout();
    roomNameText = NewField(inspectorView_, "roomNameText");
    roomWidthText = NewField(inspectorView_, "roomWidthText");
    roomHeightText = NewField(inspectorView_, "roomHeightText");
    form->addRow(Tr("RoomObjectInspectorController", "Name:"), roomNameText);
    form->addRow(Tr("RoomObjectInspectorController", "Width:"), roomWidthText);
    form->addRow(Tr("RoomObjectInspectorController", "Height:"), roomHeightText);
    layout->addLayout(form);
    displayDimsButton = new QCheckBox(Tr("RoomObjectInspectorController", "Show Dimensions"), inspectorView_);
    displayDimsButton->setObjectName(QStringLiteral("displayDimsButton"));
    layout->addWidget(displayDimsButton);
    layout->addStretch(1);
    for (QLineEdit* field : {roomNameText, roomWidthText, roomHeightText})
        QObject::connect(field, &QLineEdit::editingFinished, field, [this, field] { controlTextDidEndEditing(field); });
    QObject::connect(displayDimsButton, &QCheckBox::clicked, displayDimsButton, [this] { displayDimsButtonChanged(); });
}

RoomObjectInspectorController* RoomObjectInspectorController::sharedInspectorController()
{
    static std::unique_ptr<RoomObjectInspectorController> shared;
    if (!shared || !shared->inspectorView_)
        shared.reset(new RoomObjectInspectorController());
    return shared.get();
}

void RoomObjectInspectorController::updatePropertiesForObject(Objex* room, bool first)
{
    if (!room)
        return;
    float width = 0.0f, height = 0.0f;
    // An object that cannot be measured as a room shows as 0 by 0.
    if (!GetRoomWidthAndHeight(room, &width, &height))
        width = height = 0.0f;
    LineEditField widthField(roomWidthText);
    LineEditField heightField(roomHeightText);
    // With first set, a new pass over the selection begins and the fields take this room's values;
    // later calls compare the next rooms with what is already shown.
    UpdatePropertiesFloat(&widthField, width, first);
    UpdatePropertiesFloat(&heightField, height, first);
    // The text is saved rather than the number, so a refused entry restores exactly what the pane
    // showed, even when that was not a single size.
    savedRoomWidthStr = roomWidthText->text();
    savedRoomHeightStr = roomHeightText->text();

    // A room without a name blanks the field. Among several rooms the name stays only while they
    // agree, ignoring case: "Den" and "den" keep "Den", while "Den" and "Hall" leave it blank.
    if (!room->name) {
        roomNameText->clear();
    } else {
        const QString name = QString::fromUtf8(room->name);
        if (first)
            roomNameText->setText(name);
        else if (roomNameText->text().compare(name, Qt::CaseInsensitive) != 0)
            roomNameText->clear();
    }
    savedRoomNameStr = roomNameText->text();

    // After several rooms the box is checked only if each of them shows its dimensions. Once one
    // differs the box is unchecked, and a later room cannot check it again.
    const bool shown = (room->optionFlags & kHideDimensions) == 0;
    if (first)
        displayDimsButton->setChecked(shown);
    else if (displayDimsButton->isChecked() != shown)
        displayDimsButton->setChecked(false);
}

void RoomObjectInspectorController::controlTextDidEndEditing(QLineEdit* field)
{
    if (!gCurDocument || !gCurDocument->itsCurLayer)
        return;
    if (field == roomNameText) {
        const QString text = roomNameText->text();
        // An empty name is never applied. For rooms with differing names the saved text is itself
        // empty, so leaving the blank field renames nothing.
        if (text.isEmpty()) {
            roomNameText->setText(savedRoomNameStr);
            return;
        }
        // The name is kept as the text's bytes, whatever their count.
        const std::string bytes = text.toStdString();
        bool changed = false;
        for (Objex* object : SelectedOnCurrentLayer()) {
            // Objects that already bear the name, ignoring case, are skipped, so ending an edit
            // without a change stores no undo step.
            if (object->name && text.compare(QString::fromUtf8(object->name), Qt::CaseInsensitive) == 0)
                continue;
            SetObjectName(object, bytes.c_str());
            changed = true;
        }
        // Stored once after the loop, so renaming five rooms makes one step and not five.
        if (changed)
            StoreUndo("Room Name");
        Refresh();
        savedRoomNameStr = text;
    } else if (field == roomWidthText) {
        endSizeEditing(field, &savedRoomWidthStr, true);
    } else if (field == roomHeightText) {
        endSizeEditing(field, &savedRoomHeightStr, false);
    }
}

void RoomObjectInspectorController::endSizeEditing(QLineEdit* field, QString* saved, bool width)
{
    const float value = ReadLength(field);
    // The check precedes any change, so a refused size leaves the whole selection as it was.
    if (!IsRoomSize(value)) {
        field->setText(*saved);
        return;
    }
    bool changed = false;
    for (Objex* object : SelectedOnCurrentLayer()) {
        float w = 0.0f, h = 0.0f;
        // Objects without a room size are skipped, and so are those already within 0.0005 of the
        // value. A width of 144.0003 counts as 144, which keeps rounding in the shown text from
        // resizing a room.
        if (!GetRoomWidthAndHeight(object, &w, &h) || std::fabs((width ? w : h) - value) <= 0.0005f)
            continue;
        // The value is passed for both sizes, and exactly one of the two flags is true, naming the
        // side being edited.
        SetRoomWidthAndOrHeight(object, value, value, width, !width);
        changed = true;
    }
    if (changed)
        StoreUndo(width ? "Room Width" : "Room Height");
    Refresh();
    // The formatted text is shown first and then saved, so the next refused entry returns to this
    // size.
    ShowLength(field, value);
    *saved = field->text();
}

void RoomObjectInspectorController::displayDimsButtonChanged()
{
    DocState* settings = Settings();
    // Settings() is non-null only with a current document, so gCurDocument can be followed in the
    // second test. The order of the two tests matters.
    if (!settings || !gCurDocument->itsCurLayer)
        return;
    const bool on = displayDimsButton->isChecked();
    bool changed = false;
    for (Objex* object : SelectedOnCurrentLayer()) {
        if (object->type != kDetailShapeObj)
            continue;
        // Only bit 0 differs between the old and new flags. Flags of 5 become 4 when the box is
        // checked and stay 5 when it is not, in which case the room counts as unchanged.
        const int32_t flags = on ? object->optionFlags & ~kHideDimensions : object->optionFlags | kHideDimensions;
        if (flags != object->optionFlags) {
            object->optionFlags = flags;
            changed = true;
        }
    }
    if (changed)
        StoreUndo("Room Auto-Dimensions");
    Refresh();
    // The document setting follows the box even when no selected room changed. It is the same bit
    // the template pane's box writes.
    if (on)
        settings->detailDisplayDims &= ~kHideDimensions;
    else
        settings->detailDisplayDims |= kHideDimensions;
}

// ---- the panes of the program ----

InspectorPane* ChambrinoInspectorPane(int32_t paneType, bool toolPane)
{
    // Room tool numbers are tested first and give the template pane whatever toolPane says. The
    // static in sharedInspectorController owns the pane, so the caller must not delete it.
    if (RoomKindForTool(static_cast<int16_t>(paneType)))
        return RoomToolInspectorController::sharedInspectorController();
    // The room pane serves objects only; asked for as a tool pane, this type falls through to
    // null.
    if (paneType == kDetailShapeObj && !toolPane)
        return RoomObjectInspectorController::sharedInspectorController();
    return nullptr;
}

int32_t ChambrinoToolPropertyType(int32_t tool)
{
    // A room tool returns its own number, which ChambrinoInspectorPane accepts as a pane type:
    // 7945 comes back as 7945 and leads to the template pane.
    if (RoomKindForTool(static_cast<int16_t>(tool))) {
        gToolProperties = 1;
        return tool;
    }
    // Both ends of the range are included. These tools set gToolProperties as well but return 0
    // instead of their number.
    if (tool >= 7700 && tool <= 7707) {
        gToolProperties = 1;
        return 0;
    }
    // On this path gToolProperties is not set here; the host's function decides the result for
    // other tools.
    return HostToolPropertyType(tool);
}

#endif  // DOMISTO_TOOL_FRAME
