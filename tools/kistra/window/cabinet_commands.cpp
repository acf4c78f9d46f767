/*
 * Builds the cabinet tool's small sheets and its Cabinet menu, and carries their values to and
 * from the cabinet. Each sheet lays out its fields in the constructor, fills them in
 * initializeControlStates and hands the typed values on in applySheet. The cabinet sheets read
 * gCurCabinetState and write through the Apply functions, while the preferences sheet reads and
 * writes the stored increment. KistraBuildDocumentMenus puts the tool's commands behind the
 * shell's File items, then adds the menu whose items open the sheets or toggle parts. Item tags
 * tie the menu to the rules that enable and title it.
 */
#include "tools/kistra/window/cabinet_commands.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/render_flags.h"
#include "engine/model/shell_services.h"
#include "engine/model/type_data.h"
#include "engine/model/typed_input.h"
#include "shell/core/app_controller.h"
#include "shell/core/preferences.h"
#include "shell/core/window_controller.h"
#include "tools/kistra/cabinet_editing.h"
#include "tools/kistra/cabinet_model.h"
#include "tools/kistra/window/cabinet_files_window.h"
#include "tools/kistra/window/cabinet_window.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("Kistra", text); }

// A sheet's OK and Cancel under its fields, as the sheets' interface files lay them out.
struct SheetButtons {
    // These pointers are null until setupUi has run. They own nothing: the widgets belong to the
    // sheet through their Qt parents, so they outlive the local SheetButtons of a constructor.
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QFormLayout* form = nullptr;
    void setupUi(QDialog* sheet)
    {
        auto* layout = new QVBoxLayout(sheet);
        form = new QFormLayout;
        // Adding the form before the button box keeps the buttons at the bottom, even though the
        // rows are put into the form later.
        layout->addLayout(form);
        auto* buttons = new QDialogButtonBox(sheet);
        cancelButton = buttons->addButton(Tr("Cancel"), QDialogButtonBox::RejectRole);
        okButton = buttons->addButton(Tr("OK"), QDialogButtonBox::AcceptRole);
        okButton->setDefault(true);
        layout->addWidget(buttons);
    }
};

QLineEdit* AddField(SheetButtons& nib, QWidget* sheet, const char* label, const char* name)
{
    // The form must exist already, so loadInterface comes before this call in the constructors.
    // The object name is a lookup key and stays untranslated; the label goes through Tr.
    auto* field = new QLineEdit(sheet);
    field->setObjectName(QString::fromLatin1(name));
    nib.form->addRow(Tr(label), field);
    return field;
}

// The two arrays run in parallel: entry i of the titles names entry i of the tags. A new style
// needs an entry in both, a higher loop bound in TrimStyleController and a picture name in
// setImageForStyle.
constexpr int kTrimTags[] = {kShakerTrim, kRaisedTrim, kNoTrim};
constexpr const char* kTrimTitles[] = {"Shaker", "Raised Panel", "None"};

}  // namespace

// ---- door count ----

DoorCountController::DoorCountController(QWidget* parent) : SheetController(parent, "DoorCountSheet")
{
    SheetButtons nib;
    loadInterface(nib);
    doorCountText_ = AddField(nib, this, "Number of doors:", "doorCountText");
    setWindowTitle(Tr("Number of Doors"));
}

DoorCountController* DoorCountController::newDoorCountSheetForParent(QWidget* parent)
{
    return BeginSheetForParent<DoorCountController>(parent);
}

void DoorCountController::initializeControlStates()
{
    // Without a cabinet state the field shows 0.
    doorCountText_->setText(QString::number(gCurCabinetState ? gCurCabinetState->doorCount : 0));
}

void DoorCountController::applySheet(DocState*)
{
    LineEditField typed(doorCountText_);
    // The count is stored before CabinetChanged, which refreshes the dimension controls and the
    // view from the cabinet's state.
    ApplyDoorCount(GetLongItem(&typed));
    CabinetChanged();
}

// ---- trim style ----

TrimStyleController::TrimStyleController(QWidget* parent) : SheetController(parent, "TrimStyleSheet")
{
    SheetButtons nib;
    loadInterface(nib);
    trimStylePopUpButton_ = new QComboBox(this);
    trimStylePopUpButton_->setObjectName(QStringLiteral("trimStylePopUpButton"));
    // The tag travels as the item's data, so the rest of the class reads a style by tag and does
    // not depend on the row order.
    for (int i = 0; i < 3; ++i)
        trimStylePopUpButton_->addItem(Tr(kTrimTitles[i]), kTrimTags[i]);
    nib.form->addRow(Tr("Trim style:"), trimStylePopUpButton_);
    trimStyleImageView_ = new QLabel(this);
    trimStyleImageView_->setObjectName(QStringLiteral("trimStyleImageView"));
    nib.form->addRow(trimStyleImageView_);
    // Connected last on purpose: adding the first item to an empty combo box changes its current
    // index, and the handler would then use the picture label before it was created.
    connect(trimStylePopUpButton_, &QComboBox::currentIndexChanged, this, [this] { trimStylePopUpButtonChanged(); });
    setWindowTitle(Tr("Trim Style"));
}

TrimStyleController* TrimStyleController::newTrimStyleSheetForParent(QWidget* parent)
{
    return BeginSheetForParent<TrimStyleController>(parent);
}

void TrimStyleController::setImageForStyle(int style)
{
    // A style outside the three gives null and leaves both the picture name and the text
    // untouched.
    const char* name = style == kShakerTrim ? "TrimShaker" : style == kRaisedTrim ? "TrimRaised"
                                              : style == kNoTrim                  ? "TrimNone"
                                                                                  : nullptr;
    if (!name)
        return;
    // The picture's name stands for it until the pictures are drawn.
    trimStyleImageView_->setProperty("imageName", QString::fromLatin1(name));
    // The tags tested above are the ones put into the popup, so findData gives a real row here.
    trimStyleImageView_->setText(trimStylePopUpButton_->itemText(trimStylePopUpButton_->findData(style)));
}

void TrimStyleController::initializeControlStates()
{
    if (!gCurCabinetState) {
        setImageForStyle(kNoTrim);
        return;
    }
    // The signal is held back because the picture is set directly below. Relying on it would not
    // do: choosing the row that is already current, such as row 0 for Shaker, sends no signal.
    const QSignalBlocker quiet(trimStylePopUpButton_);
    // findData gives -1 for a style that is not in the list, and max turns that into row 0.
    trimStylePopUpButton_->setCurrentIndex(std::max(0, trimStylePopUpButton_->findData(gCurCabinetState->trimStyle)));
    setImageForStyle(gCurCabinetState->trimStyle);
}

void TrimStyleController::trimStylePopUpButtonChanged()
{
    setImageForStyle(trimStylePopUpButton_->currentData().toInt());
}

void TrimStyleController::applySheet(DocState*)
{
    // Choosing in the popup changes the picture alone; the cabinet gets its style here.
    ApplyTrimStyle(trimStylePopUpButton_->currentData().toInt());
    CabinetChanged();
}

// ---- angle ----

CabinetAngleController::CabinetAngleController(QWidget* parent) : SheetController(parent, "CabinetAngleSheet")
{
    SheetButtons nib;
    loadInterface(nib);
    angleText_ = AddField(nib, this, "Cabinet angle:", "angleText");
    setWindowTitle(Tr("Cabinet Angle"));
}

CabinetAngleController* CabinetAngleController::newCabinetAngleSheetForParent(QWidget* parent)
{
    return BeginSheetForParent<CabinetAngleController>(parent);
}

void CabinetAngleController::initializeControlStates()
{
    LineEditField shown(angleText_);
    // The same false is passed when the angle is shown and when it is read back in applySheet, so
    // both directions use one convention. Change the two together.
    SetFloatAngleItem(&shown, gCurCabinetState ? gCurCabinetState->angle : 0.0f, false);
}

void CabinetAngleController::applySheet(DocState*)
{
    LineEditField typed(angleText_);
    ApplyCabinetAngle(GetFloatAngleItem(&typed, false));
}

// ---- preferences ----

CabinetPreferencesController::CabinetPreferencesController(QWidget* parent)
    : SheetController(parent, "PreferencesWindow")
{
    SheetButtons nib;
    loadInterface(nib);
    incrementAmountText_ = AddField(nib, this, "Increment amount:", "incrementAmountText");
    setWindowTitle(Tr("Preferences"));
    // Blocks input to the application's other windows while the preferences are open.
    setWindowModality(Qt::ApplicationModal);
}

CabinetPreferencesController* CabinetPreferencesController::showPreferencesForParent(QWidget* parent)
{
    return BeginSheetForParent<CabinetPreferencesController>(parent);
}

void CabinetPreferencesController::initializeControlStates()
{
    LineEditField shown(incrementAmountText_);
    SetFloatItem(&shown, Preference(QDVIncrementAmountKey).toFloat());
}

void CabinetPreferencesController::applySheet(DocState*)
{
    LineEditField typed(incrementAmountText_);
    // The typed amount passes through StoredIncrementAmount before it is kept. Storing must come
    // first, as UpdateSteppersIncrementValues takes the step from the preference and not from this
    // field.
    QSettings().setValue(QString::fromLatin1(QDVIncrementAmountKey),
                         static_cast<double>(StoredIncrementAmount(GetFloatItem(&typed))));
    UpdateSteppersIncrementValues();
}

// ---- commands ----

void ToggleBackSplashCommand()
{
    ToggleBackSplash();
    CabinetChanged();
}

void ToggleDrawersCommand()
{
    ToggleDrawers();
    CabinetChanged();
}

void SetNumberOfDoorsUsingWindow(QWidget* window) { DoorCountController::newDoorCountSheetForParent(window); }
void SetTrimStyleUsingWindow(QWidget* window) { TrimStyleController::newTrimStyleSheetForParent(window); }
void RotateCabinetUsingWindow(QWidget* window) { CabinetAngleController::newCabinetAngleSheetForParent(window); }

void KistraBuildDocumentMenus(QDVWindowController& controller)
{
    // The shell's menus must be there first: ReplaceCabinetFileCommands looks for the File menu at
    // the front of the menu bar and rewires the items it finds.
    controller.hostBuildMenus();
    QMainWindow* window = controller.window();
    if (!window)
        return;
    ReplaceCabinetFileCommands(window);
    // The menu bar is given as parent because adding a menu to a QMenuBar does not hand over its
    // ownership.
    QMenu* cabinet = new QMenu(Tr("&Cabinet"), window->menuBar());
    cabinet->setObjectName(QStringLiteral("cabinetMenu"));
    window->menuBar()->addMenu(cabinet);
    const auto add = [cabinet](const QString& title, int tag, auto action) {
        QAction* item = cabinet->addAction(title, action);
        // The tag is what the handler below uses to find each command's state and title.
        item->setData(tag);
        return item;
    };
    add(Tr("Cabinet &Angle..."), kCabinetAngleCommand, [window] { RotateCabinetUsingWindow(window); });
    add(Tr("Show Backsplash"), kBacksplashCommand, [] { ToggleBackSplashCommand(); });
    add(Tr("Show Drawers"), kDrawersCommand, [] { ToggleDrawersCommand(); });
    add(Tr("Number of &Doors..."), kDoorCountCommand, [window] { SetNumberOfDoorsUsingWindow(window); });
    add(Tr("&Trim Style..."), kTrimStyleCommand, [window] { SetTrimStyleUsingWindow(window); });
    cabinet->addSeparator();
    add(Tr("&Export 3D Object..."), kExport3DObjectCommand, [window] { Export3DObjectUsingWindow(window); });
    // State and titles are worked out each time the menu is about to open, so edits made in
    // between need not update the items. The title given at creation stays where
    // CabinetCommandTitle returns null.
    QObject::connect(cabinet, &QMenu::aboutToShow, cabinet, [cabinet] {
        for (QAction* item : cabinet->actions()) {
            // A separator carries no tag; its empty data would read as command 0.
            if (item->isSeparator())
                continue;
            const int tag = item->data().toInt();
            item->setEnabled(CabinetCommandEnabled(tag));
            if (const char* title = CabinetCommandTitle(tag))
                item->setText(Tr(title));
        }
    });
}
