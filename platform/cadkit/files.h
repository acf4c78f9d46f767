#pragma once
// Reading and writing whole drawing files. A written file replaces the old
// one only once it is complete, so a failed write leaves the old file as it
// was. Every failure throws the kit's error.

#include "platform/cadkit/database.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace cadkit {

enum class SaveType { DWG = 0, DXF = 1, DXB = 2 };

struct WriteReport {
    // Entities the format cannot hold (a circle of radius 0, a polyline of
    // fewer than two vertices), left out of the file.
    std::size_t skippedEntities = 0;
};

// DXF for R12, R14, 2000 and 2004 with `precision` significant digits
// (binary DXF when `binary`); DWG through writeDwg. At 17 digits every real
// reads back as the same double.
WriteReport writeFile(const Database& database, const std::filesystem::path& path, SaveType saveType,
                      Version version, int precision = 17, bool binary = false);

// ASCII or binary DXF of R12 to 2018, or DWG through readDwg; the kind is
// told by the contents.
std::unique_ptr<Database> readFile(const std::filesystem::path& path);

// The same on bytes in memory.
std::string writeDxf(const Database& database, Version version, int precision, bool binary,
                     WriteReport* report = nullptr);
std::unique_ptr<Database> readDxf(std::span<const std::uint8_t> bytes);
std::unique_ptr<Database> readBytes(std::span<const std::uint8_t> bytes);

}  // namespace cadkit
