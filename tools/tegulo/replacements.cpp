#include "tools/tegulo/replacements.h"

#include "engine/model/dispatch.h"

void TeguloSelectedObject(Objex* object, uint8_t onlySelected, int32_t command, intptr_t parameter)
{
    DispatchSelectedObject(object, onlySelected, command, parameter, true);
}

void InstallTeguloReplacements() { SelectedObject.Install(&TeguloSelectedObject); }
