#pragma once
// What the DXF fuzz target and the kit's tests ask of a drawing read from a
// DXF file (text or binary): written back as text DXF in every version the
// kit writes, each file reads again, and reading what it wrote, writing that
// and reading once more gives the same entities, so that nothing drifts
// from one save to the next.

#include "platform/cadkit/database.h"

#include <string>

namespace cadkit_test {

// The versions the kit writes DXF in, oldest first.
inline constexpr cadkit::Version kWrittenDxfVersions[] = {cadkit::Version::R12, cadkit::Version::R14,
                                                          cadkit::Version::R2000, cadkit::Version::R2004};

// What goes wrong first, with the version; empty when nothing does. Only a
// written file that does not read back is reported from the kit's error.
std::string DxfRoundTripFault(cadkit::Database& drawing);

}  // namespace cadkit_test
