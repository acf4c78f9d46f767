/*
 * Defines the ID boundary between host and tool objects, and registers its return to 0 with the
 * globals reset.
 */
#include "tools/common/host_objects.h"

#include "engine/model/globals.h"

uint32_t gStartingObjectID = 0;

namespace {

void ResetHostObjects() { gStartingObjectID = 0; }

const bool sRegistered = RegisterGlobalsReset(&ResetHostObjects);

}  // namespace
