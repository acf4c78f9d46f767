/*
 * Reads a 3D object file for the tools by passing the shared reader a version ceiling of 10001 and
 * a callback that shows the tools' own alert on failure.
 */
#include "tools/common/object_file_read.h"

#include "engine/fileformats/library_object_file.h"
#include "engine/model/localized.h"
#include "engine/model/shell_services.h"

namespace {

constexpr int32_t kToolObjectFileLastVersion = 10001;

void ShowToolLoadSheet(const char*)
{
    ShowAlert(Localized("Unable to load the object file."),
              Localized("Please ensure the file is not damaged and was created by Velmor! 3D Forgewell."), true);
}

}  // namespace

bool ToolObjectFileRead(const char* path)
{
    return ReadObjectFileUpTo(path, kToolObjectFileLastVersion, &ShowToolLoadSheet);
}
