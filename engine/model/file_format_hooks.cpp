/*
 * Supplies the default undo hook, which records the call by name and answers 0, meaning no
 * snapshot.
 */
#include "engine/model/file_format_hooks.h"

#include "engine/model/hooks.h"

namespace {
int RecordStoreUndo(const char* name)
{
    RecordHookCall("StoreUndo", name ? name : "");
    return 0;
}
}  // namespace

constexpr FileFormatHooks kRecordingFileFormatHooks{
    .StoreUndo = &RecordStoreUndo,
};

constinit FileFormatHooks gFileFormatHooks = kRecordingFileFormatHooks;
