/*
 * Copies the shipped shared content into the user's shared folder once, with a stamp file
 * recording that it was done; later calls see the stamp and copy nothing.
 */
#include "shell/library/starter_library.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

OptionalPath StarterLibrarySharedPath()
{
    const OptionalPath machine = LocalDomainApplicationSupportPath();
    if (!machine)
        return std::nullopt;
    return *machine + "/" + kStarterSharedFolder;
}

bool InstallStarterLibrary()
{
    const OptionalPath source = StarterLibrarySharedPath();
    const OptionalPath target = LocalDomainUserSharedPath();
    std::error_code ec;
    if (!source || !target || !fs::is_directory(*source, ec))
        return false;
    const fs::path stamp = fs::path(*target) / kMakerFolder / kStarterStampFile;
    if (fs::exists(stamp, ec))
        return true;
    fs::create_directories(*target, ec);
    if (ec)
        return false;
    fs::copy(*source, *target, fs::copy_options::recursive | fs::copy_options::skip_existing, ec);
    if (ec)
        return false;
    // Written last, so a failed copy leaves no stamp and the next call resumes, skipping files
    // already present.
    std::ofstream(stamp) << "starter library copied\n";
    return fs::exists(stamp, ec);
}
