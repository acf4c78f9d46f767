#pragma once
// The DXF/DWG import tool's versions of shared functions, and the slot each fills:
//   PlugInFileRead (engine/fileformats/exchange_read_tool.h)  <- IndraftPlugInFileRead (import_exchange.h)
//   ReadAPlugInObject (engine/fileformats/exchange_objects.h)  <- ToolReadAPlugInObject (tools/common)
//   KeyFileWrite (engine/fileformats/document_file.h)  <- ToolKeyFileWrite (tools/common)
//   DynamicDrawEngineKeepsFillColors (engine/plan/dynamic_draw_engine.h)  <- DynamicDrawEngineWithoutFillColors
//   Draw3DEllipse (engine/plan/opening_symbols.h)  <- IndraftDraw3DEllipse (dxf_records.h)
//   DoWriteObjectsToHub (tools/common/tool_result.h)  <- IndraftWriteObjectsToHub (dxf_records.h)
//   DoWriteBlackBoxToHub (tools/common/tool_result.h)  <- WriteEmptyBlackBoxToHub (tools/common)
//   TerminateApplication (shell/core/application.h)  <- IndraftTerminateApplication (import_panel.h)
//   the tool build of the add-on dispatcher (tools/common/frame)

#include <cstdint>

// Its tool identifier, and the bundle identifier that names its exchange
// folder (its ".QEG" descriptor carries both).
inline constexpr int32_t kIndraftAuxletID = 105;
inline constexpr const char* kIndraftBundleIdentifier = "com.velmorworks.indraft";

// Fills every slot above with the import tool's version.
void InstallIndraftReplacements();
