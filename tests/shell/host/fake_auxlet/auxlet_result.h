#pragma once
// A tool's result as a tool writes it back into the exchange file: the
// result header, the floor the new objects go to, `count` squares in a row,
// the end mark. Shared by the fake tool program, the host's tests and the
// benchmark of the host's update handler. Needs a current document.

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/exchange_layout.h"
#include "engine/fileformats/exchange_objects.h"
#include "engine/model/deleting.h"
#include "engine/model/objects.h"

#include <cstdint>
#include <filesystem>

inline bool WriteAuxletResult(const std::filesystem::path& path, uint32_t toolID, int32_t version, int count,
                              const char* layerName = "First Floor")
{
    sWriteVersion = version;
    SetExchangePeerTool(static_cast<int32_t>(toolID));
    BeginStreamWrite();
    DoWritePlugOutHeader(toolID, version, kExchangePlatform);
    WriteStdShort(kExTagLayerName);
    WriteExchangeText(layerName);
    for (int i = 0; i < count; ++i) {
        Objex* square = CreateObject(kRectangleObj, 1, 1, RGBColor{65535, 65535, 65535}, RGBColor{}, 1.0f, 1, 0,
                                     FloatRect{}, nullptr, nullptr, nullptr, nullptr, nullptr);
        if (!square)
            return false;
        const float x = static_cast<float>(i % 200) * 30.0f;
        const float z = static_cast<float>(i / 200) * 30.0f;
        const float corners[4][2] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};
        for (const auto& corner : corners)
            AppendPointToObject(CreatePointAt(x + corner[0], 0.0f, z + corner[1], square), square);
        square->planBits = 2;
        WritePlugInObjectRecord(square);
        DeleteObj(square);
    }
    WriteStdShort(kExTagEnd);
    return WriteStreamToFile(path);
}
