/*
 * Fills the two info sheets from an entry's info and preview files and writes the edits back, and
 * collects the choices for an object search. Each constructor builds its controls; an info sheet
 * then calls awakeFromNib, which stores the paths and sets filled_ only once the controls show the
 * files' contents. confirmSheet relies on that flag: it writes the keys in one call and, unless
 * that fails, posts the selected category's notification. For a material it also reloads the
 * document's textures before posting. The search sheet touches no file itself and hands its values
 * to a callback.
 */
#include "shell/library/entry_info_sheets.h"

#include "engine/model/ini_files.h"
#include "engine/model/support_folders.h"
#include "platform/files.h"
#include "shell/library/entry_commands.h"
#include "shell/library/library_images.h"
#include "shell/library/library_notifications.h"
#include "toollink/auxlet_link.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include <cmath>

namespace {

constexpr int32_t kNameLength = 128;
constexpr size_t kInfoTextBuffer = 250;

struct InfoKeys {
    const char* name;
    const char* description;
};

// The name and description keys of an entry kind; null names for a kind
// without them.
InfoKeys KeysOf(int16_t entryType)
{
    switch (entryType) {
    case kObjectFileEntry:
    case kTemplateEntry:
    case kSymbolEntry: return {"ObjectName", "ObjectDescription"};
    case kCustomWindowEntry:
    case kCustomDoorEntry: return {"AttachmentName", "AttachmentDescription"};
    case kCustomMouldingEntry: return {"TrimName", "TrimDescription"};
    default: return {nullptr, nullptr};
    }
}

// An empty path counts as missing, which lets callers pass the empty string left by an unresolved
// path. A true result also means FindPathNoCase has just found the file, so callers go on to
// dereference its result.
bool FileExists(const std::string& path) { return !path.empty() && FindPathNoCase(path).has_value(); }

// Reads Latin-1, the encoding InfoFileText writes, so accented letters survive a round trip. The
// buffer starts zeroed and its full size is passed as the limit.
QString InfoText(const char* section, const char* key, const std::string& path, const char* missing = "")
{
    char value[kInfoTextBuffer] = {};
    GetPrivateProfileString(section, key, missing, value, sizeof value, path.c_str());
    return QString::fromLatin1(value);
}

// A null image clears the label; any other is scaled to fit 128 by 128 with its proportions kept,
// so 256 by 128 shows as 128 by 64.
void ShowImage(QLabel* view, const QImage& image)
{
    view->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image.scaled(128, 128, Qt::KeepAspectRatio)));
}

QDVTextField* LimitedField(const char* name, int32_t length)
{
    auto* field = new QDVTextField;
    field->setObjectName(QString::fromLatin1(name));
    field->setFieldLength(length);
    return field;
}

// The whole number of inches a size field holds: at least 1.
int32_t TypedSize(const QDVTextField* field)
{
    // Infinity, NaN and magnitudes of 2e9 or more become 0 before the cast, because casting a
    // float beyond the int32_t range is undefined. The result is then raised to 1: 12.9 gives 12,
    // while 0.4, -5 and 3e9 give 1.
    const float inches = GetFloatItem(field);
    const int32_t whole = std::isfinite(inches) && std::fabs(inches) < 2e9f ? static_cast<int32_t>(inches) : 0;
    return whole <= 0 ? 1 : whole;
}

}  // namespace

std::string InfoFileText(const QString& text)
{
    // A profile value takes up one line, so a break inside it would end the value early and leave
    // a stray line in the file. The breaks are dropped, not replaced: "Sofa", CR, LF, "red"
    // becomes "Sofared".
    QString plain = text;
    plain.remove(QLatin1Char('\r'));
    plain.remove(QLatin1Char('\n'));
    return plain.toLatin1().toStdString();
}

// ---- object info ----

ObjectInfoController::ObjectInfoController(QWidget* parent, SelectedLibraryEntry selection)
    : LibrarySheet(parent, "ObjectInfoSheet", LibrarySheetText("OK")), selection_(std::move(selection))
{
    setWindowTitle(LibrarySheetText("Edit Details"));
    objectImageView = new QLabel;
    objectImageView->setObjectName(QStringLiteral("objectImageView"));
    objectImageView->setFixedSize(128, 128);
    objectNameText = LimitedField("objectNameText", 0);
    objectDescriptionText = LimitedField("objectDescriptionText", 0);
    form()->addRow(objectImageView);
    form()->addRow(LibrarySheetText("Name:"), objectNameText);
    form()->addRow(LibrarySheetText("Description:"), objectDescriptionText);
    // Runs last because it writes into the controls created above.
    awakeFromNib();
}

ObjectInfoController* ObjectInfoController::newObjectInfoSheetForParent(QWidget* parent, SelectedLibraryEntry selection)
{
    return BeginLibrarySheet<ObjectInfoController>(parent, std::move(selection));
}

void ObjectInfoController::awakeFromNib()
{
    objectNameText->setFieldLength(kNameLength);
    objectDescriptionText->setFieldLength(kNameLength);
    const std::optional<SymEntryInfo>& entry = selection_.entry;
    if (!entry || !entry->objectInfo || !entry->objectPreview)
        return;
    symEntryType = entry->type;
    // An unresolved path becomes the empty string, which FileExists rejects below.
    infoPath = ResolvedEntryPath(entry->type, entry->objectInfo).value_or(std::string());
    previewPath = ResolvedEntryPath(entry->type, entry->objectPreview).value_or(std::string());
    if (!FileExists(infoPath) || !FileExists(previewPath))
        return;
    previewImage = ReadLibraryImage(FindPathNoCase(previewPath)->string());
    ShowImage(objectImageView, previewImage);
    const InfoKeys keys = KeysOf(symEntryType);
    // A kind without keys leaves both fields empty yet still counts as filled.
    objectNameText->setText(keys.name ? InfoText("Description", keys.name, infoPath) : QString());
    objectDescriptionText->setText(keys.description ? InfoText("Description", keys.description, infoPath) : QString());
    filled_ = true;
}

// The file is looked up again because it may have gone while the sheet was open. A kind without
// keys skips the write but still posts the notification, while a failed write returns before it.
void ObjectInfoController::confirmSheet()
{
    // A sheet that shows no file's contents must not write them over it.
    if (!filled_ || !FileExists(infoPath))
        return;
    const InfoKeys keys = KeysOf(symEntryType);
    if (keys.name) {
        // Named strings keep the texts alive, as the entries hold only pointers into them.
        const std::string name = InfoFileText(objectNameText->text());
        const std::string description = InfoFileText(objectDescriptionText->text());
        const ProfileEntry entries[] = {{"Description", keys.name, name.c_str()},
                                        {"Description", keys.description, description.c_str()}};
        if (!WritePrivateProfileStrings(entries, FindPathNoCase(infoPath)->string().c_str()))
            return;
    }
    PostLibraryNotification(kContentViewUpdated, selection_.categoryInfo);
}

// ---- material info ----

MaterialInfoController::MaterialInfoController(QWidget* parent, SelectedLibraryEntry selection)
    : LibrarySheet(parent, "MaterialInfoSheet", LibrarySheetText("OK")), selection_(std::move(selection))
{
    setWindowTitle(LibrarySheetText("Edit Details"));
    materialImageView = new QLabel;
    materialImageView->setObjectName(QStringLiteral("materialImageView"));
    materialImageView->setFixedSize(128, 128);
    materialDescriptionText = LimitedField("materialDescriptionText", 0);
    materialWidthText = LimitedField("materialWidthText", 0);
    materialHeightText = LimitedField("materialHeightText", 0);
    stretchWidthButton = new QCheckBox(LibrarySheetText("Stretch to fit"));
    stretchWidthButton->setObjectName(QStringLiteral("stretchWidthButton"));
    stretchHeightButton = new QCheckBox(LibrarySheetText("Stretch to fit"));
    stretchHeightButton->setObjectName(QStringLiteral("stretchHeightButton"));
    useTransparencyButton = new QCheckBox(LibrarySheetText("Use transparency"));
    useTransparencyButton->setObjectName(QStringLiteral("useTransparencyButton"));
    form()->addRow(materialImageView);
    form()->addRow(LibrarySheetText("Description:"), materialDescriptionText);
    form()->addRow(LibrarySheetText("Width:"), materialWidthText);
    form()->addRow(QString(), stretchWidthButton);
    form()->addRow(LibrarySheetText("Height:"), materialHeightText);
    form()->addRow(QString(), stretchHeightButton);
    form()->addRow(QString(), useTransparencyButton);
    connect(stretchWidthButton, &QCheckBox::clicked, this, [this] { stretchWidthButtonChanged(); });
    connect(stretchHeightButton, &QCheckBox::clicked, this, [this] { stretchHeightButtonChanged(); });
    awakeFromNib();
}

MaterialInfoController* MaterialInfoController::newMaterialInfoSheetForParent(QWidget* parent,
                                                                              SelectedLibraryEntry selection)
{
    return BeginLibrarySheet<MaterialInfoController>(parent, std::move(selection));
}

// A stretched width has no size of its own, so its field is locked while the box is ticked;
// confirmSheet then ignores the field and stores -1.
void MaterialInfoController::stretchWidthButtonChanged()
{
    materialWidthText->setEnabled(!stretchWidthButton->isChecked());
}

void MaterialInfoController::stretchHeightButtonChanged()
{
    materialHeightText->setEnabled(!stretchHeightButton->isChecked());
}

// Unlike the object sheet, this one puts the custom texture folder in front of the stored paths
// itself, whatever the entry's type. infoPath and previewPath become full paths, but dataPath
// stays relative because ReloadCustomTexturesIfUsed expects it that way.
void MaterialInfoController::awakeFromNib()
{
    materialDescriptionText->setFieldLength(kNameLength);
    const std::optional<SymEntryInfo>& entry = selection_.entry;
    const OptionalPath folder = LocalDomainCustomTexturePath();
    if (!entry || !entry->objectInfo || !entry->objectPreview || !entry->objectData || !folder)
        return;
    infoPath = *folder + "/" + *entry->objectInfo;
    previewPath = *folder + "/" + *entry->objectPreview;
    dataPath = *entry->objectData;
    if (!FileExists(infoPath) || !FileExists(previewPath))
        return;
    materialDescriptionText->setText(InfoText("Description", "Name", infoPath));
    previewImage = ReadLibraryImage(FindPathNoCase(previewPath)->string());
    ShowImage(materialImageView, previewImage);
    // Maps one stored size to its pair of controls, with -1 meaning stretched; -1 is also the
    // default for a missing key. A stored 24 leaves the box clear and the field enabled with 24.
    // The field is enabled here because setChecked does not emit clicked, so the button handlers
    // do not run.
    const auto showSize = [this](const char* key, QCheckBox* stretch, QDVTextField* field) {
        const int32_t value = GetPrivateProfileInt("Size", key, -1, infoPath.c_str());
        // A stretched side shows a foot, ready for the user to unstretch it.
        stretch->setChecked(value == -1);
        field->setEnabled(value != -1);
        SetFloatItem(field, value == -1 ? 72.0f : static_cast<float>(value));
    };
    showSize("Width", stretchWidthButton, materialWidthText);
    showSize("Height", stretchHeightButton, materialHeightText);
    useTransparencyButton->setChecked(GetPrivateProfileInt("Opacity", "Alpha", 0, infoPath.c_str()) == 1);
    filled_ = true;
}

void MaterialInfoController::confirmSheet()
{
    if (!filled_ || !FileExists(infoPath))
        return;
    const std::string name = InfoFileText(materialDescriptionText->text());
    // A ticked box wins over the field: ticked gives "-1", and clear with 36.7 typed gives "36".
    const std::string width = std::to_string(stretchWidthButton->isChecked() ? -1 : TypedSize(materialWidthText));
    const std::string height = std::to_string(stretchHeightButton->isChecked() ? -1 : TypedSize(materialHeightText));
    const char* alpha = useTransparencyButton->isChecked() ? "1" : "0";
    const ProfileEntry entries[] = {{"Description", "Name", name.c_str()},
                                    {"Size", "Width", width.c_str()},
                                    {"Size", "Height", height.c_str()},
                                    {"Opacity", "Alpha", alpha}};
    if (!WritePrivateProfileStrings(entries, FindPathNoCase(infoPath)->string().c_str()))
        return;
    // Comes after the write, so that whatever the reload reads from the info file is already the
    // new content.
    ReloadCustomTexturesIfUsed(dataPath);
    PostLibraryNotification(kContentViewUpdated, selection_.categoryInfo);
}

// ---- find object by name ----

FindObjectByNameController::FindObjectByNameController(QWidget* parent, Search search)
    : LibrarySheet(parent, "FindObjectByNameSheet", LibrarySheetText("Search")), search_(std::move(search))
{
    setWindowTitle(LibrarySheetText("Find Object by Name"));
    nameText = LimitedField("nameText", kNameLength);
    search2DLibButton = new QCheckBox(LibrarySheetText("2D Objects"));
    search2DLibButton->setObjectName(QStringLiteral("search2DLibButton"));
    search3DLibButton = new QCheckBox(LibrarySheetText("3D Objects"));
    search3DLibButton->setObjectName(QStringLiteral("search3DLibButton"));
    // Both start ticked, so the sheet opens in a state that the confirm button's rule allows: at
    // least one library to search.
    search2DLibButton->setChecked(true);
    search3DLibButton->setChecked(true);
    form()->addRow(LibrarySheetText("Name:"), nameText);
    form()->addRow(QString(), search2DLibButton);
    form()->addRow(QString(), search3DLibButton);
    addProgress(LibrarySheetText("Searching..."));
    connect(search2DLibButton, &QCheckBox::clicked, this, [this] { search2DLibButtonChanged(); });
    connect(search3DLibButton, &QCheckBox::clicked, this, [this] { search3DLibButtonChanged(); });
}

FindObjectByNameController* FindObjectByNameController::newFindObjectByNameSheetForParent(QWidget* parent,
                                                                                          Search search)
{
    return BeginLibrarySheet<FindObjectByNameController>(parent, std::move(search));
}

void FindObjectByNameController::search2DLibButtonChanged()
{
    // Tests both boxes whichever was clicked, so one check serves both handlers; the button goes
    // off when neither library is chosen.
    confirmButton()->setEnabled(search2DLibButton->isChecked() || search3DLibButton->isChecked());
}

void FindObjectByNameController::search3DLibButtonChanged() { search2DLibButtonChanged(); }

void FindObjectByNameController::confirmSheet()
{
    // The progress display comes up before the callback, which runs within this same call.
    showProgress();
    // Calling an empty std::function would throw, hence the test.
    if (search_)
        search_(nameText->Text(), search2DLibButton->isChecked(), search3DLibButton->isChecked());
}
