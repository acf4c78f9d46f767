#pragma once
// The island the cabinet benches resize: 100 door columns with drawers and
// shaker trim, about 2,000 pieces.

#include "engine/model/type_data.h"
#include "tools/kistra/cabinet_model.h"

inline CabinetState BenchIslandRecord()
{
    CabinetState record{};
    record.kind = kIslandUnit;
    record.length = 400, record.height = 35, record.depth = 24;
    record.toeKickHeight = 4, record.toeKickDepth = 2;
    record.railHeight = 1, record.stileWidth = 0.5f;
    record.counterThickness = 1, record.counterOverhang = 1;
    record.doorCount = 100, record.doorHeight = 22;
    record.drawersOn = 1;
    record.trimStyle = kShakerTrim;
    return record;
}
