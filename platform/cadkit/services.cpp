/*
 * Forwards making and reading databases to the kit's free functions, and counts starts against
 * stops: the kit is initialized while the count is above zero.
 */
#include "platform/cadkit/services.h"

#include "platform/cadkit/files.h"

namespace cadkit {

namespace {
int sInitializeCount = 0;
}

std::unique_ptr<Database> HostAppServices::createDatabase(bool createDefaults, MeasurementValue measurement) const
{
    // The qualified name reaches the free function; a bare createDatabase would find this member
    // again.
    return cadkit::createDatabase(createDefaults, measurement);
}

std::unique_ptr<Database> HostAppServices::readFile(const std::filesystem::path& path) const
{
    return cadkit::readFile(path);
}

void odInitialize(SystemServices* services)
{
    if (!services)
        throw Error(ErrorCode::InvalidArgument, "no services");
    ++sInitializeCount;
}

void odUninitialize()
{
    // A surplus stop leaves the count at zero, so the next start still counts.
    if (sInitializeCount > 0)
        --sInitializeCount;
}

bool isInitialized() { return sInitializeCount > 0; }

}  // namespace cadkit
