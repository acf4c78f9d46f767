#pragma once
// Which objects of a tool's document came from the host: the host's objects
// keep the IDs they had, and every object the tool makes takes a larger one.

#include <cstdint>

// The next object ID right after the exchange file was read; objects with a
// smaller ID came from the host.
extern uint32_t gStartingObjectID;
