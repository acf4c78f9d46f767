/*
 * Turns a view orientation code into two member pointers into Vector3, so that a plane command can
 * read and write the right pair of coordinates with one piece of code for every view.
 */
#include "engine/model/working_plane.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"

std::optional<PlaneAxes> WorkingPlane(int16_t viewOrientation)
{
    switch (viewOrientation) {
    case kFrontViewOrientation: return PlaneAxes{&Vector3::x, &Vector3::y};
    case kPlanViewOrientation: return PlaneAxes{&Vector3::x, &Vector3::z};
    case kSideViewOrientation: return PlaneAxes{&Vector3::z, &Vector3::y};
    default: return std::nullopt;
    }
}

std::optional<PlaneAxes> CurrentWorkingPlane()
{
    const DocState* settings = CurrentDocState();
    if (!settings)
        return std::nullopt;
    return WorkingPlane(settings->viewOrientation);
}
