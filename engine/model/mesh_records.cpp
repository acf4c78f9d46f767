/*
 * Releases imported mesh data from the inside out: arrays, then facet lists, then the header.
 */
#include "engine/model/mesh_records.h"

// Does not mend the neighbours' links, so a record still in a list must be unlinked first.
void FreeFacetList(FacetList* list)
{
    if (!list)
        return;
    delete[] list->vertices;
    delete[] list->texCoords;
    delete[] list->normals;
    delete list;
}

void FreeFacetData(FacetData* data)
{
    if (!data)
        return;
    for (FacetList* list = data->firstFacetList; list;) {
        // Has to be read before the record is deleted.
        FacetList* next = list->next;
        FreeFacetList(list);
        list = next;
    }
    delete[] data->name;
    delete data;
}
