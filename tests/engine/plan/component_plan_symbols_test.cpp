// Component symbols: the built-in symbol of the kind on the wall face, baths
// stretched to their size with their labels, and the curve steps.

#include "engine/model/units.h"
#include "engine/plan/component_plan_symbols.h"
#include "engine/plan/drawing_modes.h"
#include "engine/plan/plan_symbols.h"
#include "tests/engine/plan/symbol_fixture.h"

namespace {

class ComponentSymbolsTest : public SymbolTest {
protected:
    void SetUp() override
    {
        SymbolTest::SetUp();
        wall = Wall({At(0, 0), At(200, 0)});  // 8 thick
        // The symbols of a spa tub and a wall receptacle: a 60-long line
        // across the origin each.
        for (int16_t kind : {96, 55}) {
            Objex* entry = Loose(kind, {});
            Objex* line = Make(kLineObj, {At(-30, 0), At(30, 0)}, false, 1);
            AppendChildToObject(line, entry);
            if (last)
                last->next = entry;
            else
                list = entry;
            last = entry;
        }
        SetSymbol2DList(&list);
    }
    void TearDown() override
    {
        SetSymbol2DList(nullptr);
        if (list)
            list->next = nullptr;  // each entry is freed on its own
        SymbolTest::TearDown();
    }
    Objex* Component(int32_t kind, float width, float depth, bool flipped = false)
    {
        Objex* component = Opening(wall, kComponentObj, 0, 50.0f, width);
        component->subtype = kind;
        Record(component)->height = depth;
        Record(component)->flipped = flipped ? 1 : 0;
        return component;
    }

    Objex* wall = nullptr;
    Objex* list = nullptr;
    Objex* last = nullptr;
};

TEST_F(ComponentSymbolsTest, SymbolSitsOnTheWallFaceAndBathsStretchToTheirSize)
{
    const struct {
        int32_t kind;
        float width;
        float depth;
        bool flipped;
        std::vector<QLineF> lines;
        size_t labels;
    } cases[] = {
        // A spa tub of 84 by 42: x scale 1.4 about its centre (92, 0), moved 4 off the wall.
        {96, 84.0f, 42.0f, false, {QLineF(50, 4, 134, 4)}, 2},
        {96, 84.0f, 42.0f, true, {QLineF(134, -3, 50, -3)}, 2},  // -4 rounds to -3
        {55, 10.0f, 4.0f, false, {QLineF(25, 4, 85, 4)}, 0},  // unscaled
        {130, 10.0f, 4.0f, false, {}, 0},                     // a kind without a symbol
        {97, 48.0f, 36.0f, false, {}, 2},                     // no entry: labels only
    };
    for (const auto& c : cases) {
        device.Clear();
        texts->texts.clear();
        DrawComponent(Component(c.kind, c.width, c.depth, c.flipped), nullptr, kDrawAll, nullptr, c.kind);
        EXPECT_EQ(DrawnLines(), c.lines) << c.kind << " " << c.flipped;
        EXPECT_EQ(texts->texts.size(), c.labels) << c.kind;
    }
    texts->texts.clear();
    DrawComponent(Component(96, 84.0f, 42.0f), nullptr, kDrawAll, nullptr, 96);
    ASSERT_EQ(texts->texts.size(), 2u);
    EXPECT_EQ(texts->texts[0].text, Readout(84.0f) + "Lx" + Readout(42.0f) + "W");
    EXPECT_EQ(texts->texts[1].text, "Spa Tub");
}

TEST_F(ComponentSymbolsTest, CurveStepsOnScreenAndInPrint)
{
    const struct {
        float zoom;
        int16_t resolution;
        bool printing;
        float step;
    } cases[] = {
        {1.0f, 10, false, 0.125f},  // 10 / 3 floors to 3
        {1.0f, 10, true, 0.1f},
        {3.0f, 10, false, 1.0f / 9.0f},
        {1.0f, 0, false, 0.125f},
        {3.0f, 10, true, 0.05f},
    };
    for (const auto& c : cases) {
        settings->zoom = c.zoom;
        EXPECT_FLOAT_EQ(SymbolCurveStep(c.resolution, c.printing), c.step) << c.zoom << " " << c.printing;
    }
}

}  // namespace
