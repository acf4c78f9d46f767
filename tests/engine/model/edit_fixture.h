#pragma once
// Small designs built in code for the selection and editing tests: objects are
// linked into the current document, which frees them after the test.

#include "engine/model/doc_state.h"
#include "engine/model/edit_state.h"
#include "engine/model/groups_floors.h"
#include "engine/model/objects.h"
#include "engine/model/type_data.h"
#include "engine/model/view_state.h"
#include "tests/support/engine_fixture.h"

#include <initializer_list>
#include <new>
#include <vector>

class EditTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        doc = NewDocument();
        ASSERT_NE(doc, nullptr);
        settings = doc->itsDocState;
        settings->zoom = 1.0f;
        // Front view: the view rotation is the identity, so view (h, v) is model (x, y).
        gGlobalXOffset = gGlobalYOffset = gGlobalZOffset = 0.0f;
        gCosXAngle = 1.0f;
        gSinXAngle = 0.0f;
        gCosYAngle = 1.0f;
        gSinYAngle = 0.0f;
        gCurTool = 200;
    }

    // An object not linked anywhere, with points at the given positions.
    Objex* Loose(int16_t type, std::initializer_list<Vector3> points, bool closed = false)
    {
        const RGBColor black;
        const FloatRect noBounds;
        Objex* object = CreateObject(type, closed ? 1 : 0, 1, black, black, 1.0f, 0, 0, noBounds, nullptr,
                                     nullptr, nullptr, nullptr, nullptr);
        object->planBits = 2;
        for (const Vector3& p : points)
            AppendPointToObject(CreatePointAt(p.x, p.y, p.z, object), object);
        return object;
    }

    // A top-level object of a layer (the current one unless given).
    Objex* Make(int16_t type, std::initializer_list<Vector3> points, bool closed = false, Layer* layer = nullptr)
    {
        Objex* object = Loose(type, points, closed);
        AppendObjectToLayer(object, layer ? layer : doc->itsCurLayer);
        UpdateObjectBounds(object);
        return object;
    }

    Objex* Child(Objex* parent, int16_t type, std::initializer_list<Vector3> points = {}, bool closed = false)
    {
        Objex* child = Loose(type, points, closed);
        AppendChildToObject(child, parent);
        UpdateObjectBounds(child);
        return child;
    }

    // A straight wall along x through the given x positions (z = 0).
    Objex* Wall(std::initializer_list<float> xs, bool closed = false, Layer* layer = nullptr)
    {
        Objex* wall = Make(kWallObj, {}, closed, layer);
        float z = 0.0f;
        for (float x : xs) {
            AppendPointToObject(CreatePointAt(x, 0, z, wall), wall);
            if (closed)
                z += 5.0f;  // keeps a closed outline from lying on one line
        }
        UpdateObjectBounds(wall);
        return wall;
    }

    // An attachment child (door by default) anchored at the point with that index.
    Objex* Attach(Objex* host, int anchorIndex, float startDistance = 2.0f, int16_t type = kDoorObj)
    {
        Objex* child = Child(host, type);
        auto* record = new AttachmentRecord();
        record->attachType = type;
        record->startPoint = PointAt(host, anchorIndex);
        record->endPoint = record->startPoint ? record->startPoint->next : nullptr;
        record->startDistance = startDistance;
        child->typeData = record;
        return child;
    }

    static AttachmentRecord* Record(Objex* attachment)
    {
        return static_cast<AttachmentRecord*>(attachment->typeData);
    }

    static Poinz* PointAt(Objex* object, int index)
    {
        Poinz* point = object->firstPoint;
        for (; point && index > 0; --index)
            point = point->next;
        return point;
    }

    static int IndexOf(Objex* object, const Poinz* point)
    {
        int index = 0;
        for (Poinz* walk = object->firstPoint; walk; walk = walk->next, ++index) {
            if (walk == point)
                return index;
        }
        return -1;
    }

    static std::vector<float> Xs(const Objex* object)
    {
        std::vector<float> xs;
        for (const Poinz* p = object->firstPoint; p; p = p->next)
            xs.push_back(p->position.x);
        return xs;
    }

    static void SelectPoints(Objex* object, std::initializer_list<int> indices)
    {
        for (int index : indices)
            PointAt(object, index)->selected = 1;
    }

    static void SelectAll(Objex* object)
    {
        for (Poinz* p = object->firstPoint; p; p = p->next)
            p->selected = 1;
    }

    static std::vector<Objex*> Objects(Layer* layer)
    {
        std::vector<Objex*> objects;
        for (Objex* o = layer->firstObject; o; o = o->next)
            objects.push_back(o);
        return objects;
    }

    // True when the list, its back links, its count and every owner agree.
    static bool PointListConsistent(const Objex* object)
    {
        int count = 0;
        const Poinz* prev = nullptr;
        for (const Poinz* p = object->firstPoint; p; prev = p, p = p->next, ++count) {
            if (p->prev != prev || p->owner != object)
                return false;
        }
        return count == object->pointCount;
    }

    Layer* Floor(int index)
    {
        Layer* layer = doc->itsLayers;
        for (; layer && index > 0; --index)
            layer = layer->next;
        return layer;
    }

    DocumentModel* doc = nullptr;
    DocState* settings = nullptr;
};
