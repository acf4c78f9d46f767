/*
 * Holds the table of room kinds and the sizes that go with it. Each row carries fixed imperial and
 * metric sizes plus pointers to a pair of size globals. Sizes flow one way here: from the table
 * into the preference arrays, then from the arrays that match the document's unit system, through
 * the row pointers, into the globals. The globals are zero until SetRoomDimensionDefaults has run,
 * so it has to run before a size is used.
 */
#include "tools/chambrino/room_kinds.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"

// Zero from static initialization. The loops below reach these only through the width and height
// pointers of the table rows, so a new pair needs a row that points at it.
float gDefaultGenericRoomWidth, gDefaultGenericRoomHeight;
float gDefaultMBedroomWidth, gDefaultMBedroomHeight;
float gDefaultBedroomWidth, gDefaultBedroomHeight;
float gDefaultLivingWidth, gDefaultLivingHeight;
float gDefaultFamilyWidth, gDefaultFamilyHeight;
float gDefaultHallwayWidth, gDefaultHallwayHeight;
float gDefaultClosetWidth, gDefaultClosetHeight;
float gDefaultBathroomWidth, gDefaultBathroomHeight;
float gDefaultDiningWidth, gDefaultDiningHeight;
float gDefaultKitchenWidth, gDefaultKitchenHeight;
float gDefaultOfficeWidth, gDefaultOfficeHeight;
float gDefaultLaundryWidth, gDefaultLaundryHeight;
float gDefaultGarageWidth, gDefaultGarageHeight;

// clang-format off
constinit const std::array<RoomKind, kRoomKindCount> kRoomKinds = {{
    {"Generic Room", "Generic Room", "RTGenericRoom.png", 7952, "Room", 144, 144, 370, 370, {0, 0x4040, 0x8888}, &gDefaultGenericRoomWidth, &gDefaultGenericRoomHeight},
    {"Master Bedroom", "Master Bedroom", "RTMBedroom.png", 7946, "Master Bedroom", 144, 144, 370, 370, {0, 0x4040, 0x8888}, &gDefaultMBedroomWidth, &gDefaultMBedroomHeight},
    {"Bedroom", "Bedroom", "RTBedroom.png", 7945, "Bedroom", 144, 120, 370, 300, {0x1919, 0x5959, 0xA1A1}, &gDefaultBedroomWidth, &gDefaultBedroomHeight},
    {"Living Room", "Living Room", "RTLivingRoom.png", 7940, "Living Room", 216, 168, 550, 430, {0xBBBB, 0xABAB, 0x8585}, &gDefaultLivingWidth, &gDefaultLivingHeight},
    {"Family Room", "Family Room", "RTFamilyRoom.png", 7944, "Family Room", 192, 168, 500, 430, {0xC2C2, 0x5D5D, 0x3D3D}, &gDefaultFamilyWidth, &gDefaultFamilyHeight},
    {"Hallway", "Hallway", "RTHallway.png", 7941, "Hallway", 144, 48, 370, 120, {0xC0C0, 0, 0}, &gDefaultHallwayWidth, &gDefaultHallwayHeight},
    {"Closet", "Closet", "RTCloset.png", 7947, "Closet", 60, 24, 150, 60, {0x3C3C, 0x8282, 0xA1A1}, &gDefaultClosetWidth, &gDefaultClosetHeight},
    {"Bathroom", "Bathroom", "RTBathroom.png", 7948, "Bathroom", 96, 60, 250, 150, {0, 0xC0C0, 0xC0C0}, &gDefaultBathroomWidth, &gDefaultBathroomHeight},
    {"Dining Room", "Dining Room", "RTDiningRoom.png", 7943, "Dining Room", 144, 144, 370, 370, {0xFFFF, 0x8080, 0}, &gDefaultDiningWidth, &gDefaultDiningHeight},
    {"Kitchen", "Kitchen", "RTKitchen.png", 7942, "Kitchen", 168, 144, 430, 370, {0xC8C8, 0x2828, 0xC8C8}, &gDefaultKitchenWidth, &gDefaultKitchenHeight},
    {"Office", "Office", "RTOffice.png", 7949, "Office", 120, 120, 300, 300, {0x3232, 0x8C8C, 0x3232}, &gDefaultOfficeWidth, &gDefaultOfficeHeight},
    {"Laundry", "Laundry Room", "RTLaundryRoom.png", 7950, "Laundry", 84, 60, 200, 150, {0, 0x7878, 0x7878}, &gDefaultLaundryWidth, &gDefaultLaundryHeight},
    {"Garage", "Garage", "RTGarage.png", 7951, "Garage", 288, 264, 730, 670, {0x8C8C, 0x6464, 0x6464}, &gDefaultGarageWidth, &gDefaultGarageHeight},
}};
// clang-format on

RoomSizePreferences gRoomSizePreferences = RegisteredRoomSizePreferences();

namespace {

// Puts the sizes back to their start-up state: globals at zero, preference arrays rebuilt from the
// table. The globals stay zero until the next SetRoomDimensionDefaults.
void ResetRoomKindGlobals()
{
    for (const RoomKind& kind : kRoomKinds)
        *kind.width = *kind.height = 0.0f;
    gRoomSizePreferences = RegisteredRoomSizePreferences();
}

// The bool exists only so that the registration runs during static initialization.
[[maybe_unused]] const bool sResetRegistered = RegisterGlobalsReset(&ResetRoomKindGlobals);

}  // namespace

// A linear search, because the position cannot be computed from the tool number: the generic room
// is row 0 but has the highest number, 7952.
const RoomKind* RoomKindForTool(int16_t toolID)
{
    for (const RoomKind& kind : kRoomKinds) {
        if (kind.toolID == toolID)
            return &kind;
    }
    return nullptr;
}

RoomSizePreferences RegisteredRoomSizePreferences()
{
    RoomSizePreferences sizes{};
    for (int i = 0; i < kRoomKindCount; ++i) {
        const RoomKind& kind = kRoomKinds[i];
        sizes.imperialWidths[i] = kind.imperialWidth;
        sizes.imperialHeights[i] = kind.imperialHeight;
        // Both systems end up in inches, so the globals need no unit of their own. A bedroom's 370
        // cm becomes about 145.67 inches, against 144 in the imperial set.
        sizes.metricWidths[i] = kind.metricWidthCm / 2.54f;
        sizes.metricHeights[i] = kind.metricHeightCm / 2.54f;
    }
    return sizes;
}

void SetRoomDimensionDefaults()
{
    // Without a document or its state the test is false and the metric sizes are loaded.
    const bool imperial = gCurDocument && gCurDocument->itsDocState && gCurDocument->itsDocState->unitSystem == 3;
    const RoomSizeArray& widths = imperial ? gRoomSizePreferences.imperialWidths : gRoomSizePreferences.metricWidths;
    const RoomSizeArray& heights = imperial ? gRoomSizePreferences.imperialHeights : gRoomSizePreferences.metricHeights;
    // The arrays and the table share one index, so the row order must not change on one side
    // alone.
    for (int i = 0; i < kRoomKindCount; ++i) {
        *kRoomKinds[i].width = widths[i];
        *kRoomKinds[i].height = heights[i];
    }
}
