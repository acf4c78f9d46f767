#pragma once
// Objects and 3D pieces made in code for the scene build tests: pieces from
// rings of points hung under their owner, objects on a floor of the current
// document (freed with it), a 3D view panel that is shown unless a test hides
// it, and inch units at scale 36 (1 world inch = 2 plan units).

#include "engine/construct3d/scene_build.h"
#include "engine/construct3d/surfaces.h"
#include "engine/model/doc_state.h"
#include "engine/model/render_flags.h"
#include "engine/model/shell_services.h"
#include "tests/engine/construct3d/scene_fixture.h"

#include <vector>

using Ring = std::vector<Vector3>;

class BuildTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        sPanelShown = true;
        gShellServices.IsLiveViewVisible = [] { return sPanelShown; };
        settings = doc->itsDocState;
        settings->worldUnitCode = 1;
        settings->drawingScale = 36.0f;
    }

    void TearDown() override
    {
        DeleteAllRendererObjects();
        for (Objex* object : loose_)
            DeleteObj(object);
        loose_.clear();
        SceneTest::TearDown();
    }

    // Frees the object after the test.
    Objex* Loose(Objex* object)
    {
        loose_.push_back(object);
        return object;
    }

    // An object linked nowhere: a piece to hang under an owner, which frees it.
    static Objex* Make(int16_t type, const std::vector<Ring>& rings = {}, bool closed = true, bool capped = true)
    {
        const RGBColor white{65535, 65535, 65535};
        Objex* object = CreateObject(type, closed ? 1 : 0, 1, white, white, 1.0f, 0, 0, FloatRect{}, nullptr,
                                     nullptr, nullptr, nullptr, nullptr);
        object->capped = capped ? 1 : 0;
        for (const Ring& ring : rings)
            AddPoints(object, ring);
        object->ringCount = static_cast<int16_t>(rings.empty() ? 1 : rings.size());
        return object;
    }

    static void AddPoints(Objex* object, const Ring& ring)
    {
        for (const Vector3& p : ring)
            AppendPointToObject(CreatePointAt(p.x, p.y, p.z, object), object);
    }

    // A top-level object of a layer of the current document.
    static Objex* OnLayer(int16_t type, const std::vector<Ring>& rings = {}, const char* layer = "First Floor")
    {
        Objex* object = Make(type, rings);
        AppendObjectToLayer(object, GetLayerFromName(layer));
        return object;
    }

    // Hangs the pieces under the owner as its built 3D pieces.
    static void Hang(Objex* owner, const std::vector<Objex*>& pieces)
    {
        Objex** link = reinterpret_cast<Objex**>(&owner->typeData);
        for (Objex* piece : pieces) {
            piece->sourceObject = owner;
            *link = piece;
            link = &piece->next;
        }
    }

    // A square ring of side 100 at height y in the plan.
    static Ring Square(float y = 0.0f, float side = 100.0f)
    {
        return {{0, y, 0}, {side, y, 0}, {side, y, side}, {0, y, side}};
    }

    // The scene's plane objects in list order, and their surface codes.
    static std::vector<int16_t> SurfaceCodes()
    {
        std::vector<int16_t> codes;
        for (const PlaneObject* p = gGLPlaneObjects.first; p; p = p->next)
            codes.push_back(p->surfaceCode);
        return codes;
    }
    static int SceneSize() { return static_cast<int>(SceneOrder().size()); }

    static inline bool sPanelShown = true;
    DocState* settings = nullptr;

private:
    std::vector<Objex*> loose_;
};
