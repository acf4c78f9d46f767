/*
 * Builds the paths of the content and scratch folders as strings. Each content path starts from
 * one of three root functions and is extended by Join, which passes a missing root on as nothing,
 * so a caller needs to test just the final result. The root functions read the override variable
 * again on each call and keep no cache. The machine-wide root also probes the disk, so its answer
 * can change while the program runs.
 */
#include "engine/model/support_folders.h"

#include "platform/session.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>

// Constant initialization makes both hooks ready before dynamic initializers run, so a static
// object elsewhere can replace them whatever the link order.
constinit Replaceable<OptionalPath()> LocalDomainAuxletPath(&HostLocalDomainAuxletPath);
constinit Replaceable<OptionalPath()> ApplicationTemporaryPath(&HostApplicationTemporaryPath);

namespace {

namespace fs = std::filesystem;

// A lone "/" is kept, since stripping it would leave an empty path: "/data//" becomes "/data", "/"
// stays "/".
std::string WithoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The test folder that replaces every root, or nothing.
OptionalPath OverrideRoot()
{
    const char* root = std::getenv(kSupportRootVariable);
    // A variable set to an empty string counts as unset; otherwise Join would turn the empty root
    // into "/machine".
    if (!root || !*root)
        return std::nullopt;
    return WithoutTrailingSlash(root);
}

OptionalPath Join(const OptionalPath& base, std::initializer_list<const char*> components)
{
    if (!base)
        return std::nullopt;
    std::string path = *base;
    for (const char* component : components) {
        // The separator is added just where it is missing, so the root "/" gives "/machine" and
        // not "//machine".
        if (path.empty() || path.back() != '/')
            path += '/';
        path += component;
    }
    return path;
}

bool IsFolder(const std::string& path)
{
    // With an error code the test does not throw on a file system error: an unreadable path counts
    // as no folder.
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// The machine-wide data folders: $XDG_DATA_DIRS without the user's own folder,
// which QStandardPaths lists first.
QStringList MachineDataFolders()
{
    QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    folders.removeAll(user);
    return folders;
}

}  // namespace

OptionalPath LocalDomainApplicationSupportPath()
{
    if (OptionalPath root = OverrideRoot())
        return Join(root, {"machine"});
    // An installation outside the system folders keeps its data beside the program.
    if (QCoreApplication::instance()) {
        // applicationDirPath needs the application object, so a call made before it exists goes
        // straight to the system folders. A program in /opt/suite/bin looks in /opt/suite/share.
        const QString beside = QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/" +
                                               QString::fromUtf8(kSuiteDataFolder));
        if (IsFolder(beside.toStdString()))
            return beside.toStdString();
    }
    const QStringList folders = MachineDataFolders();
    for (const QString& folder : folders) {
        OptionalPath candidate = Join(WithoutTrailingSlash(folder.toStdString()), {kSuiteDataFolder});
        // The dereference holds because Join returns nothing only for a missing base, and here the
        // base is a string.
        if (IsFolder(*candidate))
            return candidate;
    }
    if (folders.isEmpty())
        return std::nullopt;
    // No candidate exists on disk, so the folder of highest precedence is named anyway; the check
    // above keeps front() off an empty list.
    return Join(WithoutTrailingSlash(folders.front().toStdString()), {kSuiteDataFolder});
}

OptionalPath UserDomainApplicationSupportPath()
{
    if (OptionalPath root = OverrideRoot())
        return Join(root, {"user"});
    const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Join would turn an empty location into a folder directly under "/".
    if (user.isEmpty())
        return std::nullopt;
    return Join(WithoutTrailingSlash(user.toStdString()), {kSuiteDataFolder});
}

OptionalPath LocalDomainUserSharedPath()
{
    // The override must be tested first: UserDomainApplicationSupportPath would apply it too and
    // give "user/Shared" instead of "shared".
    if (OptionalPath root = OverrideRoot())
        return Join(root, {"shared"});
    return Join(UserDomainApplicationSupportPath(), {"Shared"});
}

OptionalPath LocalDomainTexturePath()
{
    return Join(LocalDomainApplicationSupportPath(), {kMakerFolder, "Textures"});
}

OptionalPath LocalDomainOEMSym2DPath()
{
    return Join(LocalDomainApplicationSupportPath(), {kMakerFolder, "Objects", "Symbol2D"});
}

OptionalPath LocalDomainOEMSym3DPath()
{
    return Join(LocalDomainApplicationSupportPath(), {kMakerFolder, "Objects", "Symbol3D"});
}

OptionalPath LocalDomainContentProviderPath()
{
    return Join(LocalDomainApplicationSupportPath(), {kMakerFolder, "Providers"});
}

OptionalPath HostLocalDomainAuxletPath()
{
    return Join(LocalDomainApplicationSupportPath(), {kMakerFolder, kVersionFolder, "Plugins"});
}

OptionalPath LocalDomainUserSharedTexturePath()
{
    return Join(LocalDomainUserSharedPath(), {kMakerFolder, "Textures"});
}

OptionalPath LocalDomainPlantPath() { return LocalDomainUserSharedTexturePath(); }

OptionalPath LocalDomainCustomPlantPath() { return Join(LocalDomainUserSharedTexturePath(), {"CustomPlants"}); }

OptionalPath LocalDomainCustomTexturePath()
{
    // Spells out the folder of LocalDomainUserSharedTexturePath again, so a renamed "Textures"
    // must change in both.
    return Join(LocalDomainUserSharedPath(), {kMakerFolder, "Textures", "CustomTextures"});
}

OptionalPath LocalDomainAccessoriesPath() { return Join(LocalDomainCustomTexturePath(), {"Accessories"}); }

OptionalPath LocalDomainCustomTrimPath()
{
    return Join(LocalDomainUserSharedPath(), {kMakerFolder, "Components", "Trim"});
}

OptionalPath LocalDomainCustomWindowPath()
{
    return Join(LocalDomainUserSharedPath(), {kMakerFolder, "Components", "Windows"});
}

OptionalPath LocalDomainCustomDoorPath()
{
    return Join(LocalDomainUserSharedPath(), {kMakerFolder, "Components", "Doors"});
}

OptionalPath LocalDomain2DObjectPath() { return Join(LocalDomainUserSharedPath(), {kMakerFolder, "2DSymbols"}); }

OptionalPath LocalDomain3DObjectPath() { return Join(LocalDomainUserSharedPath(), {kMakerFolder, "Objects"}); }

OptionalPath LocalDomainTemplatePath() { return Join(LocalDomainUserSharedPath(), {kMakerFolder, "Templates"}); }

OptionalPath LocalDomainPaintPath() { return Join(LocalDomainUserSharedPath(), {kMakerFolder, "Paint"}); }

OptionalPath LocalDomainContentPath() { return Join(LocalDomainUserSharedPath(), {kMakerFolder, "Content"}); }

OptionalPath ApplicationTutorialPath()
{
    // The version folder comes last here, but before "Plugins" in HostLocalDomainAuxletPath.
    return Join(LocalDomainUserSharedPath(), {kMakerFolder, "Tutorials", kVersionFolder});
}

OptionalPath TemporaryPathForBundle(std::string_view bundleIdentifier)
{
    // An empty name would yield the private temporary folder itself instead of a folder inside it.
    if (bundleIdentifier.empty())
        return std::nullopt;
    const std::optional<fs::path> folder = PrivateTempFolder();
    if (!folder)
        return std::nullopt;
    return WithoutTrailingSlash((*folder / std::string(bundleIdentifier)).string());
}

OptionalPath HostApplicationTemporaryPath() { return TemporaryPathForBundle(kHostBundleIdentifier); }
