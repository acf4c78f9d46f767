#pragma once
// The site survey tool's end of the exchange file: of the host's design it
// keeps only the selected straight property line, turns it into legs and
// centres it; the write-back hands the line back in place of the imported one.

#include <cstdint>

// The site form of the exchange reader: the shared reader, then every object
// but the imported line is deleted and its legs derived. False when the
// shared reader failed.
bool PlotaraPlugInFileRead(const char* path, int32_t toolID);
// The shared object reader, noting the first selected straight property line.
bool PlotaraReadPlugInObjects();
// Deletes every object of every layer except the imported line.
void DeleteAllButImportedPropertyLine();
// 310 (the imported line), 308 and the line's records, then 500.
void PlotaraWriteObjectsToHub();
