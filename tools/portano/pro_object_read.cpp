/*
 * Reads a professional object file through the shared reader, handing it a callback that shows one
 * fixed alert whatever text it is given, and passes the reader's result back unchanged.
 */
#include "tools/portano/pro_object_read.h"

#include "engine/construct3d/mesh_objects.h"
#include "engine/model/localized.h"
#include "engine/model/shell_services.h"

namespace {

void ShowProObjectSheet(const char*)
{
    ShowAlert(Localized("Unable to open the Forgewell Pro object."),
              Localized("Please ensure the file is not damaged and was not created by a newer version of Velmor! "
                        "Forgewell Pro."),
              true);
}

}  // namespace

int ComponentToolFgProFileRead(const char* path) { return ReadFgProFileWith(path, &ShowProObjectSheet); }
