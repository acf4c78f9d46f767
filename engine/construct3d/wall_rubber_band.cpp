#include "engine/construct3d/wall_rubber_band.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/hit_testing.h"
#include "engine/model/objects.h"
#include "engine/model/units.h"
#include "engine/model/whole_numbers.h"
#include "engine/plan/dynamic_draw_engine.h"
#include "engine/plan/plan_painter.h"

#include <cmath>
#include <memory>

FloatPoint gTranslateWallSegPt1{kUnsetSegmentEnd, kUnsetSegmentEnd};
FloatPoint gTranslateWallSegPt2{kUnsetSegmentEnd, kUnsetSegmentEnd};

namespace {

void ResetWallRubberBandGlobals()
{
    gTranslateWallSegPt1 = {kUnsetSegmentEnd, kUnsetSegmentEnd};
    gTranslateWallSegPt2 = {kUnsetSegmentEnd, kUnsetSegmentEnd};
}
[[maybe_unused]] const bool sResetRegistered = RegisterGlobalsReset(&ResetWallRubberBandGlobals);

// Nearest whole view unit within the 16-bit range.
qreal BandCoordinate(float value) { return ClampToShort(std::round(static_cast<double>(value))); }

}  // namespace

Replaceable<float(const Objex*)> TranslatedBandWidth(&HostTranslatedBandWidth);

float HostTranslatedBandWidth(const Objex* object)
{
    const DocState* settings = CurrentDocState();
    return object && settings ? ConvertWorldToScreen(object->penWidth, settings, false) : 0.0f;
}

float RoomToolTranslatedBandWidth(const Objex* object)
{
    if (!object || object->type != kDetailShapeObj)
        return HostTranslatedBandWidth(object);
    const float pen = HostTranslatedBandWidth(object);
    return pen < 2.0f ? 1.0f : pen * 0.5f;
}

void DrawTranslatedWallObject(Objex* wall, const ClickInfo* click)
{
    // The element goes in first: the tracker empties the overlay per stage
    // whether or not anything was drawn into it.
    if (QDVDynamicDrawEngine* engine = CurrentDynamicDrawEngine()) {
        auto element = std::make_unique<QDVDynamicTransformElement>();
        element->setFillPath(true);
        engine->addDynamicTransformElement(std::move(element));
    }
    if (!wall || !click || !CurrentDocState() || !click->hitPoint || !click->segmentEnd)
        return;
    Poinz* start = click->hitPoint;
    Poinz* end = click->segmentEnd;
    const float t = TranslatedBandWidth(wall);
    const Vector3 s{gTranslateWallSegPt1.floatH, start->position.y, gTranslateWallSegPt1.floatV};
    const Vector3 e{gTranslateWallSegPt2.floatH, end->position.y, gTranslateWallSegPt2.floatV};

    Poinz* before = start->prev;
    if (!before && wall->closed) {
        Poinz* last = LastPoint(wall);
        before = last != start && last != end ? last : nullptr;
    }
    Poinz* after = end->next;
    if (!after && wall->closed) {
        Poinz* first = wall->firstPoint;
        after = first != start && first != end ? first : nullptr;
    }
    if (before)
        DrawTranslatedWall(before->position.x, before->position.y, before->position.z, s.x, s.y, s.z, t);
    DrawTranslatedWall(s.x, s.y, s.z, e.x, e.y, e.z, t);
    if (after)
        DrawTranslatedWall(e.x, e.y, e.z, after->position.x, after->position.y, after->position.z, t);
}

void DrawTranslatedWall(float x1, float, float z1, float x2, float, float z2, float thickness)
{
    QDVDynamicDrawEngine* engine = CurrentDynamicDrawEngine();
    QDVDynamicTransformElement* element = engine ? engine->activeTransformElement() : nullptr;
    if (!element)
        return;
    float corner[4][3];
    ProjectedWallBandCorners(x1, z1, x2, z2, thickness, corner);
    const auto view = [&corner](int i) { return QPointF(BandCoordinate(corner[i][0]), BandCoordinate(corner[i][1])); };
    element->appendPathWithLineFromPoint(view(0), view(1));
    element->lineToPoint(view(2));
    element->lineToPoint(view(3));
    element->closePath();
}
