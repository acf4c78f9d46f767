#pragma once
// The capture of a DXF or DWG file: the CAD kit reads it, every entity of its
// model space draws itself into the drawing sink (velmor_sink.h), and the
// drawing record stream is left in gOutDataBuffer for the import reader
// (dxf_records.h). The kit throws on failure; Import catches, so the stream
// then holds no record count and nothing is imported, and says why.
//
// Entities on layers that are off or frozen are not imported. Block contents
// keep their own layer, linetype and colour; those on layer 0 or set by block
// take the insert's.

#include <cstdint>
#include <string>

namespace cadkit {
class Database;
}
class VelmorWrite;

struct DXFImportParams {
    void* data = nullptr;  // not used by the import
    std::string pszInputFile;
    double dScalar = 0.0;  // stream units per drawing unit
};

// True when the kit read the file; otherwise `reason` tells the kit's error.
bool Import(const DXFImportParams* params, std::string* reason = nullptr);

// The model-space walk; the kit's errors pass through.
bool ImportDWG(cadkit::Database& database, VelmorWrite& writer, double scale);
