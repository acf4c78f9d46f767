/*
 * Gives outline points curve tangents or takes them away, changing only inTangent and outTangent
 * and leaving positions alone. The public calls choose between the whole outline and its selected
 * points and share two helpers, one that derives tangents from neighbouring positions and one that
 * zeroes them. The tension commands look at the object's type first and deselect what does not
 * take tension.
 */
#include "engine/model/smoothing.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/splines.h"
#include "engine/model/working_plane.h"

#include <vector>

namespace {
void Smooth(Objex* object, bool selectedOnly)
{
    const DocState* settings = CurrentDocState();
    if (!object || !settings || !object->firstPoint)
        return;
    // Without a working plane for the current view orientation there are no two axes to smooth in,
    // so the outline stays as it is.
    const auto axes = WorkingPlane(settings->viewOrientation);
    if (!axes)
        return;
    const float tension = static_cast<float>(settings->curveTension) / 10.0f;

    std::vector<Poinz*> points;
    for (Poinz* point = object->firstPoint; point; point = point->next)
        points.push_back(point);
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        const bool end = i == 0 || i == n - 1;
        // The ends of an open outline lack a neighbour and keep the tangents they have. A lone
        // point is left out even when closed, since it would be its own neighbour.
        if (n < 2 || (end && !object->closed))
            continue;
        Poinz* point = points[i];
        if (selectedOnly && !point->selected)
            continue;
        const Poinz* previous = points[i == 0 ? n - 1 : i - 1];
        const Poinz* next = points[i == n - 1 ? 0 : i + 1];
        // The component along the third axis keeps its old value. Only positions are read, so
        // tangents set earlier in the loop do not affect later points.
        for (float Vector3::*axis : {axes->first, axes->second}) {
            float t = 0.0f;
            // With curveTension 5 the tension is 0.5, so neighbours at 0 and 24 give a tangent of
            // 12.
            GetUniformTensionDeriv(previous->position.*axis, next->position.*axis, tension, &t);
            point->inTangent.*axis = t;
            point->outTangent.*axis = t;
        }
    }
}

void Straighten(Objex* object, bool selectedOnly)
{
    if (!object)
        return;
    for (Poinz* point = object->firstPoint; point; point = point->next) {
        if (selectedOnly && !point->selected)
            continue;
        // All three components go, not just those of the working plane, because IsStraightSegment
        // tests all three.
        point->inTangent = {};
        point->outTangent = {};
    }
}

bool TakesTension(const Objex* object)
{
    switch (object->type) {
    case kPropertyLineObj:
    case kEdgingObj:
    case kFillObj:
    case kGroundFillObj:
    case kStaircaseObj:
    case kRailingObj:
        return true;
    default:
        return false;
    }
}
}  // namespace

void SmoothObject(Objex* object) { Smooth(object, false); }

void SmoothSelectedObject(Objex* object) { Smooth(object, true); }

void UnsmoothObject(Objex* object) { Straighten(object, false); }

void UnsmoothSelectedObject(Objex* object) { Straighten(object, true); }

void ObjectSmoothing(Objex* object)
{
    if (!object)
        return;
    if (TakesTension(object))
        SmoothObject(object);
    else
        SelectObj(object, kDeselect, 1);
}

void ObjectStraightening(Objex* object)
{
    if (!object)
        return;
    if (TakesTension(object))
        UnsmoothObject(object);
    else
        SelectObj(object, kDeselect, 1);
}
