#pragma once
// The services both CAD tools hand the kit: the kit's own, unchanged.

#include "platform/cadkit/services.h"

class VelmorServices : public cadkit::Services {};
