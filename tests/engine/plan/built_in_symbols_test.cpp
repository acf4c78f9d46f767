// The built-in 2D symbols that the build writes from content/symbols2d: the
// start-up loader finds a symbol for every component kind the plan draws,
// and a component of each kind shows its symbol standing on its wall face,
// tubs and showers stretched to their size.

#include "engine/fileformats/symbol_files.h"
#include "engine/model/support_folders.h"
#include "engine/model/units.h"
#include "engine/plan/component_plan_symbols.h"
#include "engine/plan/drawing_modes.h"
#include "engine/plan/plan_symbols.h"
#include "tests/engine/model/temp_content.h"
#include "tests/engine/plan/symbol_fixture.h"

#include <QRectF>

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The extent of a symbol's points (x across, z away from the wall).
QRectF Extent(const Objex* entry)
{
    float left = 1e9f, right = -1e9f, back = 1e9f, front = -1e9f;
    auto take = [&](const Objex* object) {
        for (const Poinz* p = object->firstPoint; p; p = p->next) {
            left = std::min(left, p->position.x);
            right = std::max(right, p->position.x);
            back = std::min(back, p->position.z);
            front = std::max(front, p->position.z);
        }
    };
    for (const Objex* child = entry->firstChild; child; child = child->next) {
        take(child);
        for (const Objex* inner = child->firstChild; inner; inner = inner->next)
            take(inner);
    }
    return QRectF(QPointF(left, back), QPointF(right, front));
}

QRectF Bounds(const std::vector<QLineF>& lines)
{
    QRectF box;
    for (const QLineF& line : lines)
        box = box.united(QRectF(line.p1(), line.p2()).normalized().adjusted(0, 0, 1e-6, 1e-6));
    return box;
}

class BuiltInSymbolsTest : public SymbolTest {
protected:
    void SetUp() override
    {
        SymbolTest::SetUp();
        // The drawing scale of a new document, for which the symbols are drawn.
        settings->drawingScale = 36.0f;
        // The built share folder stands in for the installed one.
        std::error_code ec;
        fs::create_directory_symlink(DOMISTO_BUILD_SHARE_DIR, roots.root() / "machine", ec);
        ASSERT_FALSE(ec) << ec.message();
        Load2DSymbolList();
        SetSymbol2DList(&gSymbol2DList);
        wall = Wall({At(0, 0), At(600, 0)});  // 8 thick: its face is 8 plan units off its line
    }
    void TearDown() override
    {
        SetSymbol2DList(nullptr);
        SymbolTest::TearDown();
    }
    Objex* Component(int32_t kind, float width, float depth)
    {
        Objex* component = Opening(wall, kComponentObj, 0, 100.0f, width);
        component->subtype = kind;
        Record(component)->height = depth;
        return component;
    }

    TempSupportRoot roots;
    Objex* wall = nullptr;
};

TEST_F(BuiltInSymbolsTest, EveryDrawnKindHasItsFileAndNoFileIsLeftOver)
{
    const OptionalPath folder = LocalDomainOEMSym2DPath();
    ASSERT_TRUE(folder);
    int files = 0;
    for (const fs::directory_entry& file : fs::directory_iterator(*folder)) {
        EXPECT_EQ(file.path().extension(), ".QTM") << file.path();
        ++files;
    }
    int symbols = 0;
    for (const Objex* entry = gSymbol2DList; entry; entry = entry->next) {
        EXPECT_EQ(entry->firstChild != nullptr, HasComponentPlanSymbol(entry->type)) << entry->type;
        if (!entry->firstChild)
            continue;
        ++symbols;
        for (const Objex* piece = entry->firstChild; piece; piece = piece->next) {
            EXPECT_EQ(piece->type, entry->type);
            EXPECT_EQ(piece->ringCount, 1) << entry->type;
            EXPECT_GE(piece->pointCount, 2) << entry->type;
        }
        // Centred across, its back on the wall face.
        const QRectF extent = Extent(entry);
        EXPECT_NEAR(extent.center().x(), 0.0, 1e-3) << entry->type;
        EXPECT_NEAR(extent.top(), 0.0, 1e-3) << entry->type;
    }
    EXPECT_EQ(symbols, 27);
    EXPECT_EQ(files, symbols);  // every file is read into its kind's entry
}

TEST_F(BuiltInSymbolsTest, AComponentOfEachKindDrawsItsSymbolOnTheWallFace)
{
    const float face = 8.0f;
    for (const Objex* entry = gSymbol2DList; entry; entry = entry->next) {
        if (!HasComponentPlanSymbol(entry->type))
            continue;
        const QRectF symbol = Extent(entry);
        device.Clear();
        Objex* component = Component(entry->type, 20.0f, 10.0f);
        DrawComponent(component, nullptr, kDrawAll, nullptr, entry->type);
        const std::vector<QLineF> lines = DrawnLines();
        ASSERT_FALSE(lines.empty()) << entry->type;
        const QRectF drawn = Bounds(lines);
        const bool bath = entry->type >= 95 && entry->type <= 97;
        const QRectF expected = bath ? QRectF(100.0, face, 20.0, 10.0)
                                     : QRectF(110.0 - symbol.width() / 2.0, face, symbol.width(), symbol.height());
        EXPECT_NEAR(drawn.left(), expected.left(), 1.0) << entry->type;
        EXPECT_NEAR(drawn.right(), expected.right(), 1.0) << entry->type;
        EXPECT_NEAR(drawn.top(), expected.top(), 1.0) << entry->type;
        EXPECT_NEAR(drawn.bottom(), expected.bottom(), 1.0) << entry->type;
    }
}

TEST_F(BuiltInSymbolsTest, TubsAndShowersAreDrawnForTheirNominalSize)
{
    const struct {
        int16_t kind;
        float length;  // world units
        float depth;
    } baths[] = {{95, 60.0f, 30.0f}, {96, 60.0f, 42.0f}, {97, 48.0f, 36.0f}};
    for (const auto& bath : baths) {
        const QRectF extent = Extent(FindSymbolListEntry(gSymbol2DList, bath.kind));
        EXPECT_FLOAT_EQ(extent.width(), ConvertWorldToScreen(bath.length, settings, false)) << bath.kind;
        EXPECT_FLOAT_EQ(extent.height(), ConvertWorldToScreen(bath.depth, settings, false)) << bath.kind;
    }
}

}  // namespace
