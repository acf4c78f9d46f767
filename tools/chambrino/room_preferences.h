#pragma once
// The room tool's preferences: the host's set with the measurement system
// fixed to imperial, and the tool's grid and room size keys.

#include "tools/chambrino/room_kinds.h"

#include <QVariant>

inline constexpr const char* ASXShowGridKey = "ShowGridKey";
inline constexpr const char* ASXGridStyleKey = "GridStyleKey";
inline constexpr const char* ASXImperialRoomWidthKey = "ImperialRoomWidthKey";
inline constexpr const char* ASXImperialRoomHeightKey = "ImperialRoomHeightKey";
inline constexpr const char* ASXMetricRoomWidthKey = "MetricRoomWidthKey";
inline constexpr const char* ASXMetricRoomHeightKey = "MetricRoomHeightKey";

// The RegisterPreferenceDefaults slot of the room tool.
void ChambrinoRegisterPreferenceDefaults();

// A room size preference array as stored (13 numbers) and back. A stored
// value that is not a list of 13 numbers reads as the registered default.
QVariant RoomSizeVariant(const RoomSizeArray& sizes);
RoomSizeArray RoomSizePreference(const char* key);

// Takes the four preference arrays into gRoomSizePreferences, where the
// reader of the host's design finds them.
void ReadRoomSizePreferences();
