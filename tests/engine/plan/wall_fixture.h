#pragma once
// A wall on the current floor with its plan figure, and doors, windows,
// accessories and wall dimensions hung on its segments, for the symbol and
// dimension tests. One world inch is one plan unit.

#include "engine/model/attachments.h"
#include "engine/model/lines.h"
#include "engine/model/type_data.h"
#include "tests/engine/plan/plan_text_fixture.h"

#include <new>

class WallFixture : public PlanTextFixture {
protected:
    void SetUp() override
    {
        PlanTextFixture::SetUp();
        settings->visiblePlans = 2;
        settings->showDimensions = 1;
        settings->showCallouts = 1;
        settings->dimensionArrowStyle = 5093;  // no end marks
        settings->floorPlanColor = {0, 0, 40000};
    }

    static PointSpec At(float x, float z, uint8_t selected = 0) { return PointSpec{{x, 0, z}, {}, {}, 0, selected}; }

    // A wall of the thickness (world units) through the points, with a
    // figure of its outline when it is one straight segment along x.
    Objex* Wall(std::initializer_list<PointSpec> points, float thickness = 8.0f, bool closed = false)
    {
        Objex* wall = OnLayer(kWallObj, points, closed);
        wall->penWidth = thickness;
        wall->planBits = 2;
        const Poinz* a = wall->firstPoint;
        const Poinz* b = a->next;
        if (!closed && wall->pointCount == 2 && a->position.z == b->position.z) {
            const float h = thickness / 2.0f;
            const float z = a->position.z;
            Objex* figure = Make(kClosedPolygonObj,
                                 {At(a->position.x, z - h), At(b->position.x, z - h), At(b->position.x, z + h),
                                  At(a->position.x, z + h)},
                                 true, 1);
            figure->subtype = 140;
            figure->sourceObject = wall;
            wall->typeData = figure;
        }
        return wall;
    }

    // An opening of the type and style on the segment that starts at the
    // wall's point `segment`, from `position` along it for `width`.
    Objex* Opening(Objex* wall, int16_t type, int16_t style, float position, float width, int segment = 0)
    {
        Poinz* a = wall->firstPoint;
        for (int i = 0; i < segment; ++i)
            a = a->next;
        Poinz* b = a->next ? a->next : wall->firstPoint;
        float length = 0.0f;
        const float angle = GetLineLengthAndAngle(a->position.x, a->position.z, b->position.x, b->position.z, &length);
        float dx = 0.0f;
        float dz = 0.0f;
        GetPointFromLengthAndAngle(angle, 1.0f, &dx, &dz);
        Objex* opening = Make(type,
                              {At(a->position.x + dx * position, a->position.z + dz * position),
                               At(a->position.x + dx * (position + width), a->position.z + dz * (position + width))},
                              false, 1);
        auto* record = new (std::nothrow) AttachmentRecord{};
        record->attachType = type;
        record->style = style;
        record->startPoint = a;
        record->endPoint = b;
        record->startDistance = position;
        record->width = width;
        record->height = 80.0f;
        opening->typeData = record;
        opening->planBits = 2;
        AppendChildToObject(opening, wall);
        return opening;
    }

    static AttachmentRecord* Record(Objex* opening) { return GetAttachmentRecord(opening); }

    // The callouts drawn so far (texts with a size in them).
    std::vector<DrawnText> Callouts() const
    {
        std::vector<DrawnText> found;
        for (const DrawnText& t : texts->texts) {
            if (t.text.find(" x ") != std::string::npos)
                found.push_back(t);
        }
        return found;
    }
    // The dimension texts drawn so far.
    std::vector<DrawnText> Lengths() const
    {
        std::vector<DrawnText> found;
        for (const DrawnText& t : texts->texts) {
            if (t.text.find(" x ") == std::string::npos)
                found.push_back(t);
        }
        return found;
    }
};
