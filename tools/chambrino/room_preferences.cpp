// The preferences live in the shell: the full build only.
#ifdef DOMISTO_TOOL_FRAME
#include "tools/chambrino/room_preferences.h"

#include "shell/core/preferences.h"

#include <QVariantList>

namespace {

// The list's length is checked before an element is read, and the loop ends at the first element
// that does not convert, so ok is true only when all 13 sizes came through. A list of 12 gives ok
// false and an array of zeros.
RoomSizeArray FromVariant(const QVariant& value, bool* ok)
{
    RoomSizeArray sizes{};
    const QVariantList list = value.toList();
    *ok = list.size() == kRoomKindCount;
    for (int i = 0; *ok && i < kRoomKindCount; ++i)
        sizes[i] = list[i].toFloat(ok);
    return sizes;
}

}  // namespace

QVariant RoomSizeVariant(const RoomSizeArray& sizes)
{
    QVariantList list;
    for (float size : sizes)
        list.append(size);
    return list;
}

RoomSizeArray RoomSizePreference(const char* key)
{
    bool ok = false;
    const RoomSizeArray stored = FromVariant(Preference(key), &ok);
    if (ok)
        return stored;
    // Half-read stored sizes are dropped as a whole; stored and default sizes are not mixed within
    // one array.
    return FromVariant(PreferenceDefault(key), &ok);
}

void ChambrinoRegisterPreferenceDefaults()
{
    // The host's set goes in first, so the measurement system of 3, imperial, is registered after
    // the host's own.
    HostRegisterPreferenceDefaults();
    const RoomSizePreferences sizes = RegisteredRoomSizePreferences();
    RegisterPreferenceDefault(QDVMeasurementSystemKey, 3);
    RegisterPreferenceDefault(ASXShowGridKey, true);
    RegisterPreferenceDefault(ASXGridStyleKey, 1);
    RegisterPreferenceDefault(ASXImperialRoomWidthKey, RoomSizeVariant(sizes.imperialWidths));
    RegisterPreferenceDefault(ASXImperialRoomHeightKey, RoomSizeVariant(sizes.imperialHeights));
    RegisterPreferenceDefault(ASXMetricRoomWidthKey, RoomSizeVariant(sizes.metricWidths));
    RegisterPreferenceDefault(ASXMetricRoomHeightKey, RoomSizeVariant(sizes.metricHeights));
}

// Each array falls back by itself: a damaged width list takes its default while the stored heights
// are kept.
void ReadRoomSizePreferences()
{
    gRoomSizePreferences.imperialWidths = RoomSizePreference(ASXImperialRoomWidthKey);
    gRoomSizePreferences.imperialHeights = RoomSizePreference(ASXImperialRoomHeightKey);
    gRoomSizePreferences.metricWidths = RoomSizePreference(ASXMetricRoomWidthKey);
    gRoomSizePreferences.metricHeights = RoomSizePreference(ASXMetricRoomHeightKey);
}

#endif  // DOMISTO_TOOL_FRAME
