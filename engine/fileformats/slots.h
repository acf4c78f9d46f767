#pragma once
// Every function of engine_fileformats that a tool program may replace
// (Replaceable, engine/model/replaceable.h), with the header that declares the
// slot and its host version. A tool installs its versions in
// tools/<program>/replacements.cpp.
//
//   slot                  header             host version
//   CorrectReadDocState   settings_block.h   HostCorrectReadDocState
//   DefinitionEndStopsReading  template_file.h  HostDefinitionEndStopsReading
//   DoPasteObjects        clipboard.h        HostDoPasteObjects
//   DoReadPlugInBlackBox  exchange_read_tool.h  HostDoReadPlugInBlackBox
//   DoReadPlugInObjects   exchange_read_tool.h  HostDoReadPlugInObjects
//   DoRedo                undo_snapshots.h   HostDoRedo
//   DoWriteObjects        object_section.h   HostDoWriteObjects
//   DoUndo                undo_snapshots.h   HostDoUndo
//   KeyFileRead           document_file.h    HostKeyFileRead
//   KeyFileWrite          document_file.h    HostKeyFileWrite
//   ObjectFileRead        library_object_file.h  HostObjectFileRead
//   ObjectFileWrite       library_object_file.h  HostObjectFileWrite (tools/flarion)
//   PlugInFileRead        exchange_read_tool.h  HostPlugInFileRead
//   ReadAPlugInObject     exchange_objects.h    HostReadAPlugInObject
//   ReadAnObject          object_section.h      HostReadAnObject
//   RestoreState          undo_snapshots.h   HostRestoreState
//   SaveState             undo_snapshots.h   HostSaveState
//   StoreUndo             undo_snapshots.h   HostStoreUndo
//   UndoSnapshotNamePrefix  undo_snapshots.h  HostUndoSnapshotNamePrefix

#include "engine/fileformats/clipboard.h"
#include "engine/fileformats/document_file.h"
#include "engine/fileformats/exchange_objects.h"
#include "engine/fileformats/exchange_read_tool.h"
#include "engine/fileformats/library_object_file.h"
#include "engine/fileformats/object_section.h"
#include "engine/fileformats/settings_block.h"
#include "engine/fileformats/template_file.h"
#include "engine/fileformats/undo_snapshots.h"
