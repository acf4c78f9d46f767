#pragma once
// The import tool's end of the exchange file, and its import scale.
//
// Of the host's design the tool keeps the settings and the layers but no
// object: what it hands back is the imported drawing alone. It reads no
// terrain and redraws nothing, and it adds the Detail plan to the plans
// shown and to the plan bits every new object takes.

#include <cstdint>
#include <optional>

// The exchange reader (PlugInFileRead): the shared reading, then the
// differences above. False for a file that cannot be read or a design
// without the three floor layers.
bool IndraftPlugInFileRead(const char* path, int32_t toolID);

// The import scale last chosen, in stream units per drawing unit.
extern float gDXFScale;

// The scale of a unit menu tag (0 inch … 6 metre); none for another tag.
std::optional<float> DXFScaleForUnitTag(int tag);

// "ImportScaleKey": the tag of the unit chosen last, 0 when none or out of range.
inline constexpr const char* DXFImportScaleKey = "ImportScaleKey";
int StoredImportUnitTag();
void StoreImportUnitTag(int tag);
