#pragma once
// Shapes built in code for the geometry tests, freed after each test.

#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/objects.h"
#include "engine/model/view_state.h"
#include "tests/support/engine_fixture.h"

#include <cmath>
#include <initializer_list>
#include <vector>

struct PointSpec {
    Vector3 position;
    Vector3 in{};
    Vector3 out{};
    int16_t kind = 0;
    uint8_t selected = 0;
};

class GeometryTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        doc = NewDocument();
        ASSERT_NE(doc, nullptr);
        settings = doc->itsDocState;
        settings->zoom = 1.0f;
    }

    void TearDown() override
    {
        for (Objex* object : owned_)
            DeleteObj(object);
        owned_.clear();
        EngineTest::TearDown();
    }

    // An object that is not in any list; freed after the test.
    Objex* Shape(int16_t type, std::initializer_list<PointSpec> points, bool closed = false, int16_t rings = 1)
    {
        Objex* object = Loose(type, points, closed, rings);
        owned_.push_back(object);
        return object;
    }

    // An object for the caller to link somewhere that frees it.
    Objex* Loose(int16_t type, std::initializer_list<PointSpec> points, bool closed = false, int16_t rings = 1)
    {
        const RGBColor black;
        const FloatRect noBounds;
        Objex* object = CreateObject(type, closed ? 1 : 0, 1, black, black, 1.0f, 0, 0, noBounds, nullptr,
                                     nullptr, nullptr, nullptr, nullptr);
        object->ringCount = rings;
        for (const PointSpec& p : points)
            AppendPointToObject(NewPoint(p), object);
        return object;
    }

    static Poinz* NewPoint(const PointSpec& p)
    {
        Poinz* point = CreatePoint(p.kind, p.selected, 0, p.in.x, p.in.y, p.in.z, p.position.x, p.position.y,
                                   p.position.z, p.out.x, p.out.y, p.out.z, 0, 0, 0, nullptr);
        return point;
    }

    // Top view with no offsets, as the plan window sets it up.
    static void UseTopView()
    {
        gGlobalXOffset = gGlobalYOffset = gGlobalZOffset = 0.0f;
        gXViewAngle = 90.0f;
        gYViewAngle = 0.0f;
        gCosXAngle = std::cos(90.0f * gPiDiv180);
        gSinXAngle = std::sin(90.0f * gPiDiv180);
        gCosYAngle = 1.0f;
        gSinYAngle = 0.0f;
    }

    // Front view: the view rotation is the identity.
    static void UseFrontView()
    {
        gGlobalXOffset = gGlobalYOffset = gGlobalZOffset = 0.0f;
        gCosXAngle = 1.0f;
        gSinXAngle = 0.0f;
        gCosYAngle = 1.0f;
        gSinYAngle = 0.0f;
    }

    DocumentModel* doc = nullptr;
    DocState* settings = nullptr;

private:
    std::vector<Objex*> owned_;
};
