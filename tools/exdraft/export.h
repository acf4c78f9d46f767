#pragma once
// The last step of an export: the record stream in gOutDataBuffer becomes a
// database of the CAD kit, which writes it as a DXF or DWG file. The kit
// reports its failures by throwing; Export catches them all and answers
// false with the reason, so that the user is told and no file is claimed.

#include <string>

struct DXFExportParams {
    std::string pszOutputFile;  // the chosen path
    double dScalar = 0.0;       // stream units per drawing unit: 2.0 inches, 78.74 metres
    int bIncludeHatches = 0;
    int iFormat = 0;   // 0 DXF, 1 DWG
    int iVersion = 0;  // 0 R12, 1 R14, 2 2000, 3 (and any other) 2004
};

// What the window shows while the kit works.
struct ExportProgress {
    void (*readPercent)(int percent) = nullptr;  // the stream read so far
    void (*writing)() = nullptr;                 // the kit writes the file
};

// The stream written as the file; false, with `reason` told, when there are
// no parameters or the kit failed.
bool Export(const DXFExportParams* params, const ExportProgress& progress = {}, std::string* reason = nullptr);
