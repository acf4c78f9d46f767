/*
 * Turns the descriptor files of the plug-in folder into a list of tool entries, finds entries in
 * such a list and runs the launcher dialog. ReadAuxletDescriptors collects and sorts the file
 * names, drops those that need a newer program, and hands each remaining path to
 * CreateAuxletEntryWithContentsAtPath. That function reads the texts, refuses unsuitable ones,
 * fills an entry through its setters and lets isAuxletEntryValid decide whether it is kept. The
 * list owns its entries; the find functions only lend pointers into it.
 */
#include "shell/core/auxlet_entry.h"

#include "engine/model/ini_files.h"
#include "engine/model/support_folders.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <system_error>

namespace {

constexpr const char* kSection = "Description";
constexpr int32_t kDefaultFileVersion = 5000;
// Both limits count bytes, not characters: a letter that takes two bytes in UTF-8 uses up two of
// the 125.
constexpr std::size_t kShortTextLimit = 125;
constexpr std::size_t kLongTextLimit = 255;

bool EndsWithQEG(const std::string& name)
{
    // A name that is nothing but the extension is refused; "a.QeG" passes, since case is ignored.
    if (name.size() <= 4)
        return false;
    const std::string tail = name.substr(name.size() - 4);
    return tail.size() == 4 && tail[0] == '.' && std::toupper(static_cast<unsigned char>(tail[1])) == 'Q' &&
           std::toupper(static_cast<unsigned char>(tail[2])) == 'E' &&
           std::toupper(static_cast<unsigned char>(tail[3])) == 'G';
}

// A text value of the descriptor: empty when missing; nothing when it is
// longer than the descriptor format allows.
std::optional<std::string> DescriptorText(const char* path, const char* key, std::size_t limit)
{
    // The buffer is far larger than either limit, so a text of 126 bytes arrives whole and is
    // refused rather than quietly cut to fit.
    char value[4095] = {};
    GetPrivateProfileString(kSection, key, "", value, sizeof value, path);
    std::string text(value);
    if (text.size() > limit)
        return std::nullopt;
    return text;
}

// A descriptor names files inside the Plugins folder only: no absolute path,
// no step up.
bool IsInsideName(const std::string& value)
{
    // An empty value passes here. Where it is required, the entry fails later in
    // isAuxletEntryValid because its field was never set.
    if (value.empty())
        return true;
    if (value.front() == '/' || value.front() == '\\')
        return false;
    std::size_t start = 0;
    while (start <= value.size()) {
        std::size_t end = value.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = value.size();
        // Whole path pieces are compared: "a/../b" is refused at its second piece, while "a..b" is
        // a single piece and passes.
        if (value.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

// A bundle identifier names the tool's exchange folder.
bool IsBundleIdentifier(const std::string& value)
{
    // The ranges are spelled out so that the locale has no say. An empty text passes and is turned
    // down later by isAuxletEntryValid.
    return std::all_of(value.begin(), value.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
               c == '_';
    });
}

std::string JoinPath(const std::string& folder, const std::string& name) { return folder + "/" + name; }

}  // namespace

// ---- AuxletEntry ----

void AuxletEntry::setPlugInQEG(const char* path)
{
    // Null or empty input leaves the earlier value in place, as in the other text setters, so a
    // setter cannot clear a field. A required field that got no usable value stays empty and fails
    // the validity check.
    if (path && *path)
        qeg_ = path;
}

void AuxletEntry::setPlugInEXE(const char* path)
{
    if (path && *path)
        exe_ = path;
}

void AuxletEntry::setPlugInDir(const char* path)
{
    if (path && *path)
        dir_ = path;
}

void AuxletEntry::setPlugInPreview(const QImage& image)
{
    if (!image.isNull())
        preview_ = image;
}

void AuxletEntry::setPlugInName(const char* text)
{
    if (text && *text)
        name_ = QString::fromUtf8(text);
}

void AuxletEntry::setPlugInDescription(const char* text)
{
    if (text && *text)
        description_ = QString::fromUtf8(text);
}

void AuxletEntry::setPlugInAppleAppID(const char* text)
{
    if (text && *text)
        appleAppID_ = QString::fromUtf8(text);
}

bool AuxletEntry::isAuxletEntryValid() const
{
    // The description, developer ID, reference number and minimum file version are not required.
    // The executable's path only has to be set, whereas the preview must really have loaded.
    // Numbers missing from the descriptor are read as 0, so a missing ID or type makes the entry
    // invalid.
    return !qeg_.empty() && !exe_.empty() && !dir_.empty() && !preview_.isNull() && !name_.isEmpty() &&
           !appleAppID_.isEmpty() && id_ > 0 && type_ > 0 && fileVer_ > 0;
}

std::unique_ptr<AuxletEntry> CreateAuxletEntryWithContentsAtPath(const char* path, int32_t fileVersion,
                                                                 int32_t minFileVersion)
{
    if (!path || !*path)
        return nullptr;
    const OptionalPath plugins = LocalDomainAuxletPath();
    const std::optional<std::string> directory = DescriptorText(path, "Directory", kShortTextLimit);
    const std::optional<std::string> plugIn = DescriptorText(path, "PlugIn", kShortTextLimit);
    const std::optional<std::string> image = DescriptorText(path, "Image", kShortTextLimit);
    const std::optional<std::string> name = DescriptorText(path, "DisplayName", kShortTextLimit);
    const std::optional<std::string> description = DescriptorText(path, "DisplayDescription", kLongTextLimit);
    const std::optional<std::string> appID = DescriptorText(path, "AppleAppID", kLongTextLimit);
    // A missing text counts as empty and gets past this test; one overlong text is enough to
    // refuse the whole descriptor.
    if (!plugins || !directory || !plugIn || !image || !name || !description || !appID)
        return nullptr;
    // The values become paths and a folder name: refused when they lead elsewhere.
    if (!IsInsideName(*directory) || !IsInsideName(*plugIn) || !IsInsideName(*image) || !IsBundleIdentifier(*appID))
        return nullptr;

    auto entry = std::make_unique<AuxletEntry>();
    entry->setPlugInQEG(path);
    // Without a directory plugInDir() stays empty, so the two steps below are skipped and no path
    // is built from the root by mistake.
    if (!directory->empty())
        entry->setPlugInDir(JoinPath(*plugins, *directory).c_str());
    if (!entry->plugInDir().empty() && !plugIn->empty())
        entry->setPlugInEXE(JoinPath(entry->plugInDir(), *plugIn).c_str());
    // An image that cannot be read gives a null QImage, which the setter ignores, and the entry is
    // then refused for want of a preview.
    if (!entry->plugInDir().empty() && !image->empty())
        entry->setPlugInPreview(QImage(QFile::decodeName(JoinPath(entry->plugInDir(), *image).c_str())));
    entry->setPlugInName(name->c_str());
    entry->setPlugInDescription(description->c_str());
    entry->setPlugInAppleAppID(appID->c_str());
    entry->setPlugInDevID(GetPrivateProfileInt(kSection, "DeveloperID", 0, path));
    entry->setPlugInID(GetPrivateProfileInt(kSection, "ID", 0, path));
    entry->setPlugInType(static_cast<int16_t>(GetPrivateProfileInt(kSection, "Type", 0, path)));
    entry->setPlugInRefNum(GetPrivateProfileInt(kSection, "RefID", 0, path));
    entry->setPlugInFileVer(fileVersion);
    entry->setPlugInMinFileVer(minFileVersion);
    if (!entry->isAuxletEntryValid())
        return nullptr;
    return entry;
}

std::vector<std::unique_ptr<AuxletEntry>> ReadAuxletDescriptors()
{
    std::vector<std::unique_ptr<AuxletEntry>> entries;
    const OptionalPath folder = LocalDomainAuxletPath();
    if (!folder)
        return entries;
    std::vector<std::string> names;
    std::error_code error;
    // With the error code passed in, a missing or unreadable folder does not throw: the loop ends
    // and the names gathered so far are still used.
    for (std::filesystem::directory_iterator it(*folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (EndsWithQEG(name))
            names.push_back(name);
    }
    // Directory order is unspecified, so sorting gives the list the same order on each run. The
    // comparison is by bytes: "Z.qeg" comes before "a.qeg".
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string path = JoinPath(*folder, name);
        const int32_t fileVersion = GetPrivateProfileInt(kSection, "FileVersion", kDefaultFileVersion, path.c_str());
        // The minimum defaults to the file's own version: with neither key both are 5000, and with
        // only FileVersion=5200 the minimum is 5200 too. Only the minimum is tested, so a newer
        // file that declares a low enough minimum still loads.
        const int32_t minFileVersion = GetPrivateProfileInt(kSection, "MinFileVersion", fileVersion, path.c_str());
        if (minFileVersion > kNewestAuxletFileVersion)
            continue;
        // A refused descriptor is left out without a message, and the rest still load.
        if (std::unique_ptr<AuxletEntry> entry =
                CreateAuxletEntryWithContentsAtPath(path.c_str(), fileVersion, minFileVersion))
            entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<int32_t> AuxletListIDs(const AuxletList& list)
{
    // The IDs keep the list's order, duplicates included, so an index here is also an index into
    // the list.
    std::vector<int32_t> ids;
    ids.reserve(list.size());
    for (const auto& entry : list)
        ids.push_back(entry->plugInID());
    return ids;
}

AuxletEntry* FindAuxletEntryForID(const AuxletList& list, int32_t toolID)
{
    // With duplicate IDs the first entry wins, which is the one whose file name sorts first in a
    // list from ReadAuxletDescriptors.
    for (const auto& entry : list) {
        if (entry->plugInID() == toolID)
            return entry.get();
    }
    return nullptr;
}

AuxletEntry* FindAuxletEntryForDocument(const AuxletList& list, const DocumentModel* model)
{
    // Without this test a null model would match the first entry that has no owner document.
    if (!model)
        return nullptr;
    for (const auto& entry : list) {
        if (entry->plugInOwnerDocument() == model)
            return entry.get();
    }
    return nullptr;
}

int RunAuxletLauncherWindow(QDialog* window)
{
    // The size must be settled before centring uses it. On an available area of 1920 by 1040 at
    // the origin the centre is (959, 519), so a 400 by 300 window goes to (759, 369).
    window->adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect frame = screen->availableGeometry();
        window->move(frame.center() - QPoint(window->width() / 2, window->height() / 2));
    }
    window->setWindowModality(Qt::ApplicationModal);
    // The window that had the keyboard gets it back: on a display without a
    // window manager nobody else hands it on, and the next shortcut would go
    // to no window at all.
    QPointer<QWidget> before = QApplication::activeWindow();
    // exec() blocks while events keep running, so the earlier window may be destroyed meanwhile;
    // the QPointer then reads null and nothing is activated.
    const int result = window->exec();
    if (before && before->isVisible())
        before->activateWindow();
    return result;
}
