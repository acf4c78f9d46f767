#pragma once
// The thirteen room kinds of the room tool and their sizes. The 26 size
// globals are the only copy of the sizes the tool uses: the template table,
// the tracker, the tool inspector and the data block all read and write them,
// so a kind's entry points into them instead of holding a value.

#include "engine/model/records.h"

#include <array>
#include <cstdint>

inline constexpr int kRoomKindCount = 13;

// Sizes in inches: full width and height of a room stamped into the plan.
extern float gDefaultGenericRoomWidth, gDefaultGenericRoomHeight;
extern float gDefaultMBedroomWidth, gDefaultMBedroomHeight;
extern float gDefaultBedroomWidth, gDefaultBedroomHeight;
extern float gDefaultLivingWidth, gDefaultLivingHeight;
extern float gDefaultFamilyWidth, gDefaultFamilyHeight;
extern float gDefaultHallwayWidth, gDefaultHallwayHeight;
extern float gDefaultClosetWidth, gDefaultClosetHeight;
extern float gDefaultBathroomWidth, gDefaultBathroomHeight;
extern float gDefaultDiningWidth, gDefaultDiningHeight;
extern float gDefaultKitchenWidth, gDefaultKitchenHeight;
extern float gDefaultOfficeWidth, gDefaultOfficeHeight;
extern float gDefaultLaundryWidth, gDefaultLaundryHeight;
extern float gDefaultGarageWidth, gDefaultGarageHeight;

struct RoomKind {
    const char* templateName;  // in the template table (English source text)
    const char* preferencesName;  // in the preferences window's size table
    const char* imageName;
    int16_t toolID;
    const char* roomName;  // given to a new room of the kind
    float imperialWidth, imperialHeight;  // inches
    float metricWidthCm, metricHeightCm;
    RGBColor fillColor;
    float* width;
    float* height;
};

// In the order of the template table and of the preference arrays.
extern const std::array<RoomKind, kRoomKindCount> kRoomKinds;

// The data block stores the sizes in another order, the generic room last
// (rows of kRoomKinds); older blocks end before the generic room.
inline constexpr std::array<int, kRoomKindCount> kRoomBlockSizeOrder = {3, 5, 9, 8, 4, 2, 1, 7, 6, 10, 11, 12, 0};

// The kind whose tracker tool is `toolID`; null for any other tool.
const RoomKind* RoomKindForTool(int16_t toolID);

// One value per kind, in table order: a preference array.
using RoomSizeArray = std::array<float, kRoomKindCount>;

struct RoomSizePreferences {
    RoomSizeArray imperialWidths, imperialHeights;
    RoomSizeArray metricWidths, metricHeights;
};

// The registered defaults: the table's imperial sizes, and its metric ones
// in inches (centimetres / 2.54 as floats).
RoomSizePreferences RegisteredRoomSizePreferences();

// The preference arrays as the program read them at start-up (the registered
// defaults until then); the reader of the host's design takes the sizes from
// here, so that it needs no preference store.
extern RoomSizePreferences gRoomSizePreferences;

// Loads the 26 size globals from the preference arrays of the current
// document's measurement system: imperial (3), metric otherwise.
void SetRoomDimensionDefaults();
