#pragma once
// Walls with doors and wall dimensions built in code for the wall tests.

#include "engine/model/attachments.h"
#include "engine/model/deleting.h"
#include "engine/model/lines.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "tests/engine/tracking/tracking_fixture.h"

#include <cmath>

class WallTest : public TrackingTest {
protected:
    void SetUp() override
    {
        TrackingTest::SetUp();
        GridStep(0.0f);
    }

    // A wall of the thickness (plan units) through the points.
    Objex* WallOf(float thickness, std::initializer_list<FloatPoint> points)
    {
        Objex* wall = Wall(points);
        wall->penWidth = thickness / ConvertWorldToScreen(1.0f, settings, false);
        for (Poinz* p = wall->firstPoint; p; p = p->next) {
            p->leftTrim = reinterpret_cast<intptr_t>(NewWallSideRecord(false));
            p->rightTrim = reinterpret_cast<intptr_t>(NewWallSideRecord(false));
        }
        return wall;
    }

    // An attachment of the kind on the wall's segment from point `index`,
    // centred `start` from its first point.
    static Objex* Attach(Objex* wall, int index, int16_t type, float start, float width, float height = 80.0f,
                         int32_t subtype = 0, bool third = false)
    {
        Poinz* a = PointAt(wall, index);
        Poinz* b = a->next ? a->next : wall->firstPoint;
        const RGBColor black;
        auto* record = new AttachmentRecord();
        record->attachType = type;
        record->style = type == kDoorObj ? kDoorwayStyle : 0;
        record->startPoint = a;
        record->endPoint = b;
        record->width = width;
        record->height = height;
        const float length = GetLineLength(a->position.x, a->position.z, b->position.x, b->position.z);
        record->startDistance = start;
        record->endDistance = length - start;
        Objex* object = CreateObject(type, 0, 1, black, black, 1.0f, 0, 0, FloatRect{}, nullptr, nullptr, nullptr,
                                     nullptr, record);
        object->subtype = subtype;
        for (int i = 0; i < (third ? 3 : 2); ++i)
            AppendPointToObject(CreatePointAt(a->position.x, 0.0f, a->position.z, object), object);
        AppendChildToObject(object, wall);
        return object;
    }

    static int ChildCount(const Objex* wall)
    {
        int count = 0;
        for (const Objex* child = wall->firstChild; child; child = child->next)
            ++count;
        return count;
    }

    static AttachmentRecord* Record(Objex* attachment) { return GetAttachmentRecord(attachment); }
};
