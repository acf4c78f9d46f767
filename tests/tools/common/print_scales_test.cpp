/*
 * Checks the two scale calculations for printing: the factor by which a drawing fits a paper
 * rectangle, and the factor picked from the document's plan scale index and unit system. The
 * drawing's rectangle keeps its width in both, and a null drawing gives 1.
 */
#include "tools/common/print_scales.h"

#include "engine/model/doc_state.h"
#include "engine/model/records.h"
#include "tests/support/engine_fixture.h"

namespace {

class PrintScalesTest : public EngineTest {};

// The initializers fill the right edge last, so the height goes third and the width fourth.
FloatRect Rect(float width, float height) { return FloatRect{0.0f, 0.0f, height, width}; }

TEST_F(PrintScalesTest, PaperScaleFitsTheDrawingAsItIs)
{
    FloatRect drawing = Rect(100, 50);
    // The width allows 200 / 100 = 2 and the height 200 / 50 = 4, so the smaller factor wins.
    EXPECT_FLOAT_EQ(ToolCalculatePaperScale(&drawing, Rect(200, 200)), 2.0f);
    EXPECT_FLOAT_EQ(drawing.floatRight, 100.0f) << "the drawing is not widened";
    EXPECT_FLOAT_EQ(ToolCalculatePaperScale(nullptr, Rect(200, 200)), 1.0f);
    FloatRect flat = Rect(100, 0);
    EXPECT_FLOAT_EQ(ToolCalculatePaperScale(&flat, Rect(200, 200)), 1.0f);
}

TEST_F(PrintScalesTest, TileScaleByPaperCodeAndUnitSystem)
{
    FloatRect drawing = Rect(100, 50);
    EXPECT_FLOAT_EQ(ToolCalculateTileScale(&drawing), 1.0f) << "no document";
    DocState* settings = NewDocument()->itsDocState;
    struct Case {
        int16_t code;
        float imperial, metric;
    };
    for (const Case c : {Case{8, 0.375f, 0.36f}, Case{9, 0.75f, 0.72f}, Case{10, 1.0f, 1.8f}, Case{11, 1.5f, 3.6f},
                         Case{12, 1.0f, 1.0f}}) {
        SCOPED_TRACE(c.code);
        settings->planScaleIndex = c.code;
        settings->unitSystem = 3;
        EXPECT_FLOAT_EQ(ToolCalculateTileScale(&drawing), c.imperial);
        settings->unitSystem = 4;
        EXPECT_FLOAT_EQ(ToolCalculateTileScale(&drawing), c.metric);
    }
    EXPECT_FLOAT_EQ(drawing.floatRight, 100.0f);
    EXPECT_FLOAT_EQ(ToolCalculateTileScale(nullptr), 1.0f);
}

}  // namespace
