#pragma once
// Designs for the transform, edit and dispatch tests: objects linked into the
// current document (freed with it), in the top view unless a test says
// otherwise.

#include "engine/model/transforms.h"
#include "tests/engine/model/edit_fixture.h"

#include <initializer_list>

struct PointSpec3 {
    Vector3 position;
    Vector3 in{};
    Vector3 out{};
    bool selected = true;
    bool locked = false;
};

class TransformTest : public EditTest {
protected:
    void SetUp() override
    {
        EditTest::SetUp();
        settings->viewOrientation = 2;
    }

    // A top-level object whose points carry tangents and flags.
    Objex* Shape(int16_t type, std::initializer_list<PointSpec3> points, bool closed = false)
    {
        Objex* object = Make(type, {}, closed);
        for (const PointSpec3& p : points)
            AddPoint(object, p);
        UpdateObjectBounds(object);
        return object;
    }

    Objex* ChildShape(Objex* parent, int16_t type, std::initializer_list<PointSpec3> points)
    {
        Objex* child = Child(parent, type);
        for (const PointSpec3& p : points)
            AddPoint(child, p);
        UpdateObjectBounds(child);
        return child;
    }

    static Poinz* AddPoint(Objex* object, const PointSpec3& p)
    {
        Poinz* point = CreatePoint(0, p.selected ? 1 : 0, p.locked ? 1 : 0, p.in.x, p.in.y, p.in.z, p.position.x,
                                   p.position.y, p.position.z, p.out.x, p.out.y, p.out.z, 0, 0, 0, object);
        AppendPointToObject(point, object);
        return point;
    }

    // A skylight (with its record and one symbol) on a roof.
    Objex* Skylight(Objex* roof, bool selected, int16_t style = 0)
    {
        Objex* skylight = ChildShape(roof, kSkylightObj, {{{10, 0, 10}, {}, {}, selected}});
        auto* record = new RoofAttachmentRecord();
        record->attachType = kSkylightObj;
        record->style = style;
        record->host = skylight;
        skylight->typeData = record;
        Objex* symbol = Loose(kLineObj, {{10, 0, 10}, {12, 0, 10}});
        record->symbolList = symbol;
        return skylight;
    }

    static RoofAttachmentRecord* RoofRecord(Objex* attachment)
    {
        return static_cast<RoofAttachmentRecord*>(attachment->typeData);
    }

    static void ExpectVector(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f)
    {
        EXPECT_NEAR(actual.x, expected.x, tolerance);
        EXPECT_NEAR(actual.y, expected.y, tolerance);
        EXPECT_NEAR(actual.z, expected.z, tolerance);
    }
};
