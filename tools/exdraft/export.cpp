/*
 * Turns the record stream into a CAD database and writes it to disk. Export sets up the kit
 * session, lets VelmorRead fill the database, then saves it, turning exceptions into a false
 * result with a reason.
 */
#include "tools/exdraft/export.h"

#include "platform/cadkit/files.h"
#include "tools/common/cad/velmor_read.h"
#include "tools/common/cad/velmor_services.h"

#include <exception>

namespace {

cadkit::Version FileVersion(int version)
{
    switch (version) {
    case 0: return cadkit::Version::R12;
    case 1: return cadkit::Version::R14;
    case 2: return cadkit::Version::R2000;
    default: return cadkit::Version::R2004;
    }
}


}  // namespace

bool Export(const DXFExportParams* params, const ExportProgress& progress, std::string* reason)
{
    if (!params)
        return false;
    VelmorServices services;
    // Declared after the services it points to and outside the try block, so the database is
    // destroyed first, then the session, then the services.
    VelmorKitSession session(&services);
    VelmorRead reader;
    try {
        std::unique_ptr<cadkit::Database> database = services.createDatabase(true, cadkit::MeasurementValue::English);
        // A stream that stops at a bad record still gives the entities before it.
        reader.Read(*database, params->dScalar, progress.readPercent);
        if (progress.writing)
            progress.writing();
        // A format other than 0 is saved as DWG; the version applies to both formats.
        cadkit::writeFile(*database, params->pszOutputFile,
                          params->iFormat == 0 ? cadkit::SaveType::DXF : cadkit::SaveType::DWG,
                          FileVersion(params->iVersion), 16);
        return true;
    } catch (const std::exception& error) {
        if (reason)
            *reason = error.what();
    } catch (...) {
        if (reason)
            *reason = "unknown failure";
    }
    return false;
}
