#pragma once
// The services both CAD tools hand the kit: the kit's own, unchanged.

#include "platform/cadkit/services.h"

class VelmorServices : public cadkit::Services {};

// The kit's start and end around one use of it, also when it throws.
struct VelmorKitSession {
    explicit VelmorKitSession(VelmorServices* services) { cadkit::odInitialize(services); }
    ~VelmorKitSession() { cadkit::odUninitialize(); }
    VelmorKitSession(const VelmorKitSession&) = delete;
    VelmorKitSession& operator=(const VelmorKitSession&) = delete;
};
