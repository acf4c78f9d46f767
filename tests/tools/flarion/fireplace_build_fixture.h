#pragma once
// A tool document with the 3D view shown and a current fireplace record of
// one style's imperial defaults; the pieces a build leaves on the current
// layer, read back in the model frame (x, h, z), heights positive upward.

#include "tools/flarion/fireplace_build.h"
#include "tools/flarion/fireplace_defaults.h"
#include "tools/flarion/fireplace_pieces.h"
#include "tools/flarion/fireplace_state.h"

#include "engine/model/deleting.h"
#include "tests/engine/construct3d/build_fixture.h"

#include <cmath>
#include <vector>

struct PieceView {
    Objex* object;
    std::vector<FramePoint> points;
    int element() const { return object->textureID4; }
    int component() const { return object->textureID5; }
};

class FireplaceBuildTest : public BuildTest {
protected:
    void SetUp() override
    {
        BuildTest::SetUp();
        settings->unitSystem = 3;
        record_ = FireplaceState{};
        gCurFireplace = &record_;
    }

    void TearDown() override
    {
        ClearPieces();
        gCurFireplace = nullptr;
        BuildTest::TearDown();
    }

    FireplaceState& Defaults(void (*set)(FireplaceState*))
    {
        set(&record_);
        return record_;
    }

    // The build of the record's style, after the previous pieces are gone.
    void Build(bool resetView = true)
    {
        ClearPieces();
        BuildFireplaceOfStyle(resetView);
    }

    void ClearPieces()
    {
        DeleteAllRendererObjects();
        Layer* layer = doc->itsCurLayer;
        while (layer && layer->firstObject)
            DeleteObjItem(layer->firstObject);
    }

    static std::vector<PieceView> Pieces()
    {
        std::vector<PieceView> pieces;
        for (Objex* o = gCurDocument->itsCurLayer->firstObject; o; o = o->next) {
            PieceView view{o, {}};
            for (Poinz* p = o->firstPoint; p; p = p->next)
                view.points.push_back({p->position.x, -p->position.y, p->position.z});
            pieces.push_back(view);
        }
        return pieces;
    }

    static std::vector<PieceView> Tagged(int element, int component)
    {
        std::vector<PieceView> tagged;
        for (const PieceView& p : Pieces())
            if (p.element() == element && p.component() == component)
                tagged.push_back(p);
        return tagged;
    }

    FireplaceState record_{};
};

// Shoelace area of an outline in (x, h).
inline double AreaInXH(const std::vector<FramePoint>& points)
{
    double twice = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const FramePoint& a = points[i];
        const FramePoint& b = points[(i + 1) % points.size()];
        twice += static_cast<double>(a.x) * b.h - static_cast<double>(b.x) * a.h;
    }
    return std::fabs(twice) / 2.0;
}

inline void ExpectPoints(const std::vector<FramePoint>& got, const std::vector<FramePoint>& expected,
                         const std::string& where)
{
    ASSERT_EQ(got.size(), expected.size()) << where;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, expected[i].x, 1e-4) << where << ", point " << i << " x";
        EXPECT_NEAR(got[i].h, expected[i].h, 1e-4) << where << ", point " << i << " h";
        EXPECT_NEAR(got[i].z, expected[i].z, 1e-4) << where << ", point " << i << " z";
    }
}
