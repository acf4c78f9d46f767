#pragma once
// The binary drawing format behind readFile and writeFile. Both throw the
// kit's error; a version they cannot handle is ErrorCode::NotSupported.

#include "platform/cadkit/database.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace cadkit {

struct WriteReport;

// Appends the whole file for `database` in `version` to `out`; what the
// version cannot hold is named in `report`.
void writeDwg(const Database& database, Version version, std::vector<std::uint8_t>& out,
              WriteReport* report = nullptr);

// A database holding the file's contents.
std::unique_ptr<Database> readDwg(std::span<const std::uint8_t> bytes);

}  // namespace cadkit
