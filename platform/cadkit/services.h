#pragma once
// The services a program hands the kit when it starts it. The kit keeps no
// state of its own between calls; odInitialize and odUninitialize bracket a
// program's use of it, and the services object makes and reads databases.

#include "platform/cadkit/database.h"

#include <filesystem>
#include <memory>

namespace cadkit {

// Operating-system services; the kit uses the standard library's own.
class SystemServices {
public:
    virtual ~SystemServices() = default;
};

class HostAppServices {
public:
    virtual ~HostAppServices() = default;
    std::unique_ptr<Database> createDatabase(bool createDefaults = true,
                                             MeasurementValue measurement = MeasurementValue::English) const;
    // A drawing file, DXF or DWG; the kit's error when it cannot be read.
    std::unique_ptr<Database> readFile(const std::filesystem::path& path) const;
};

// Both services in one object, as a program usually gives them.
class Services : public SystemServices, public HostAppServices {};

// Starts the kit for a program; calls nest, each with its odUninitialize.
void odInitialize(SystemServices* services);
void odUninitialize();
bool isInitialized();

}  // namespace cadkit
