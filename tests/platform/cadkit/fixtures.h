#pragma once
// Drawings built through the kit the way the export tool builds them.

#include "platform/cadkit/entities.h"

#include <memory>

namespace cadkit_test {

// Settings for the export scale (2.0 imperial, 78.74 metric), layer
// "Velmor Layer 1", linetypes "PHANTOM" and "DOT", and one entity of each
// kind the export writes.
std::unique_ptr<cadkit::Database> ExportLikeDatabase(double scale);

// One drawing of every kind the database holds: layers off, frozen and
// locked, a layer named with "ä" and one with "Ω", true colours, a slanted
// text style, a block "Tür" inserted rotated, mirrored and scaled, and a
// dimension drawn by its block. Everything lies within (−60…160, −60…100).
std::unique_ptr<cadkit::Database> VariedDrawing();

// Finds or makes the linetype as the export does (name, description, dashes).
cadkit::ObjectId AddExportLinetype(cadkit::Database& db, int code);

}  // namespace cadkit_test
