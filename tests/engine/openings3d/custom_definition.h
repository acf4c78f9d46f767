#pragma once
// A custom door, window or skylight definition file as the door and window
// tool saves it (written with the document writers): pieces drawn upright in
// (x, y), y negative upward.

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/document_file.h"
#include "engine/fileformats/object_section.h"
#include "engine/fileformats/settings_block.h"
#include "engine/fileformats/stream_tags.h"
#include "engine/model/deleting.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"

#include <cstdint>
#include <filesystem>
#include <vector>

struct DrawnPiece {
    int16_t type;
    std::vector<Vector3> points;
    float param4 = 0.0f;
    float param5 = 0.0f;
};

inline bool WriteCustomDefinition(const std::filesystem::path& file, const std::vector<DrawnPiece>& pieces)
{
    BeginStreamWrite();
    {
        ScopedGlobal<int32_t> version(sWriteVersion, kDocumentWriteVersion);
        WriteLong(kDocumentWriteVersion);
        WriteShort(2);
        DoWriteDocState();
        for (const DrawnPiece& drawn : pieces) {
            Objex* piece = CreateObject(drawn.type, 1, 1, RGBColor{}, RGBColor{}, 2.0f, 0, 0, FloatRect{}, nullptr,
                                        nullptr, nullptr, nullptr, nullptr);
            if (!piece)
                return false;
            piece->param4 = drawn.param4;
            piece->param5 = drawn.param5;
            for (const Vector3& p : drawn.points)
                AppendPointToObject(CreatePointAt(p.x, p.y, p.z, piece), piece);
            WriteAnObject(piece);
            DeleteObj(piece);
        }
        WriteShort(kDefinitionEndTag);
    }
    std::filesystem::create_directories(file.parent_path());
    return WriteStreamToFile(file);
}
