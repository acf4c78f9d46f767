#pragma once
// Drawings built through the kit the way the export tool builds them.

#include "platform/cadkit/entities.h"

#include <memory>

namespace cadkit_test {

// Settings for the export scale (2.0 imperial, 78.74 metric), layer
// "Velmor Layer 1", linetypes "PHANTOM" and "DOT", and one entity of each
// kind the export writes.
std::unique_ptr<cadkit::Database> ExportLikeDatabase(double scale);

// Finds or makes the linetype as the export does (name, description, dashes).
cadkit::ObjectId AddExportLinetype(cadkit::Database& db, int code);

}  // namespace cadkit_test
