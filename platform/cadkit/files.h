#pragma once
// Reading and writing whole drawing files. A written file replaces the old
// one only once it is complete, so a failed write leaves the old file as it
// was. Every failure throws the kit's error.

#include "platform/cadkit/database.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cadkit {

enum class SaveType { DWG = 0, DXF = 1, DXB = 2 };

struct WriteReport {
    // Entities the format cannot hold (a circle of radius 0, a polyline of
    // fewer than two vertices), left out of the file.
    std::size_t skippedEntities = 0;
    // One line for each of them: its kind and why ("CIRCLE: no radius").
    std::vector<std::string> leftOut;
    // Names of layers, blocks and styles written with a character the file's
    // code page lacks replaced: "layer \"Ω\" as \"_\"".
    std::vector<std::string> renamed;
    void skip(std::string line)
    {
        leftOut.push_back(std::move(line));
        skippedEntities = leftOut.size();
    }
};

// DXF for R12, R14, 2000 and 2004 with `precision` significant digits
// (binary DXF when `binary`); DWG through writeDwg. At 17 digits every real
// reads back as the same double. The report names what was left out or
// renamed, for either format.
WriteReport writeFile(const Database& database, const std::filesystem::path& path, SaveType saveType,
                      Version version, int precision = 17, bool binary = false);

// ASCII or binary DXF of R12 to 2018, or DWG through readDwg; the kind is
// told by the contents.
std::unique_ptr<Database> readFile(const std::filesystem::path& path);

// The same on bytes in memory.
std::string writeDxf(const Database& database, Version version, int precision, bool binary,
                     WriteReport* report = nullptr);
// The same text handed to `sink` in pieces as it is made, a piece between two
// entities once kSinkPiece bytes are due and the rest at the end: a file is
// written while the text is made, in memory of one piece.
using DxfSink = std::function<void(std::string_view)>;
inline constexpr std::size_t kSinkPiece = std::size_t{1} << 20;
void writeDxf(const Database& database, Version version, int precision, bool binary, const DxfSink& sink,
              WriteReport* report = nullptr);
std::unique_ptr<Database> readDxf(std::span<const std::uint8_t> bytes);
std::unique_ptr<Database> readBytes(std::span<const std::uint8_t> bytes);

}  // namespace cadkit
