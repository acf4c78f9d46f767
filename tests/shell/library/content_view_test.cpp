#include "shell/library/content_view.h"

#include "engine/model/document.h"
#include "engine/model/support_folders.h"
#include "engine/openings3d/custom_trims.h"
#include "shell/library/content_category_item.h"
#include "shell/library/sym_entry.h"
#include "tests/engine/model/temp_content.h"
#include "tests/support/engine_fixture.h"

#include <QMimeData>
#include <QPainter>
#include <QSettings>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;

namespace {

constexpr QRgb kGreen = 0xff00c000;

// A grid in a visible area of the given size, over a support root of the
// test's own.
class ContentViewTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        QSettings().remove(QDVPreviewSizeKey);
        NewDocument();
        area.resize(230, 300);
        view = new ContentView(&area);
    }
    void TearDown() override
    {
        gApplyTrimAsBase = 0;
        EngineTest::TearDown();
    }

    // An image file: a black field with a green middle, or one colour
    // above another (top half, bottom half).
    static std::string WriteImage(const std::string& path, QRgb top = 0xff000000, QRgb bottom = 0xff000000,
                                  bool greenMiddle = true)
    {
        fs::create_directories(fs::path(path).parent_path());
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(top);
        for (int y = 20; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                image.setPixel(x, y, bottom);
        if (greenMiddle)
            for (int y = 15; y < 25; ++y)
                for (int x = 15; x < 25; ++x)
                    image.setPixel(x, y, kGreen);
        EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG"));
        return path;
    }
    std::string root() const { return support.root().string(); }

    // The node with `count` object entries, each with the same preview.
    ContentCategoryItem& Objects(size_t count, int16_t libraryType = 19)
    {
        node = std::make_unique<ContentCategoryItem>("Desks", nullptr, nullptr, kObjectsCategory, libraryType);
        const std::string preview = WriteImage(root() + "/p/desk.png");
        for (size_t i = 0; i < count; ++i)
            node->addSymEntryWithPreviewPathInfoPathDataPathDescriptionIdentifierEntryType(
                preview.c_str(), "desk.qti", "desk.qob", ("Desk " + std::to_string(i)).c_str(),
                static_cast<int32_t>(i + 1), kObjectFileEntry);
        return *node;
    }
    void Show(ContentCategoryItem& source)
    {
        view->invalidateCacheAndSetNewSource(&source);
        view->rebuildPreviewCache();
    }
    QImage Drawn()
    {
        QImage image(view->size(), QImage::Format_RGB32);
        QPainter painter(&image);
        view->drawRect(painter, view->rect());
        return image;
    }
    // A click or a pointer move as a person makes it, through the window.
    QWindow* Window()
    {
        area.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&area));
        return area.windowHandle();
    }
    void Click(QPoint at) { QTest::mouseClick(Window(), Qt::LeftButton, {}, view->mapTo(&area, at)); }
    void Move(QPoint at)
    {
        QTest::mouseMove(Window(), view->mapTo(&area, at));
        QCoreApplication::processEvents();
    }

    TempSupportRoot support;
    QWidget area;
    ContentView* view = nullptr;
    std::unique_ptr<ContentCategoryItem> node;
};

TEST_F(ContentViewTest, ColumnsAndRowsFollowTheVisibleArea)
{
    struct Case {
        int visibleWidth;
        size_t entries;
        QSize grid;
    } const cases[] = {
        {230, 7, {230, 300}},  // 230 mod 70 = 20: 3 columns, 3 rows
        {250, 7, {280, 300}},  // 250 mod 70 = 40: 4 columns, half a cell more than seen
        {50, 7, {70, 490}},    // narrower than a cell: one column
        {230, 20, {230, 490}}, // 7 rows of 3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.visibleWidth);
        area.resize(c.visibleWidth, 300);
        Show(Objects(c.entries));
        EXPECT_EQ(view->optimalViewSize(), c.grid);
        EXPECT_EQ(view->size(), c.grid);
    }
    // A branch category and an empty one take just the visible area.
    area.resize(230, 300);
    ContentCategoryItem branch("2D Objects", nullptr, nullptr, kObjectsCategory, 18);
    branch.addChildWithNameFullPathParentCategoryTypeLibraryType("Chairs", nullptr, &branch, kObjectsCategory, 18);
    Show(branch);
    EXPECT_EQ(view->optimalViewSize(), QSize(230, 300));
    Show(Objects(0));
    EXPECT_EQ(view->optimalViewSize(), QSize(230, 300));
}

TEST_F(ContentViewTest, ThePreferenceChoosesTheCellSide)
{
    const std::pair<int, int> cases[] = {{0, 48}, {1, 64}, {2, 70}, {3, 96}, {4, 128}, {5, 70}, {-1, 70}};
    for (const auto& [value, side] : cases) {
        QSettings().setValue(QDVPreviewSizeKey, value);
        EXPECT_EQ(ContentView::previewSizeFromUserDefaults(), side) << value;
    }
    QSettings().setValue(QDVPreviewSizeKey, QStringLiteral("large"));  // no number: the default
    EXPECT_EQ(ContentView::previewSizeFromUserDefaults(), 70);
    QSettings().remove(QDVPreviewSizeKey);
    EXPECT_EQ(ContentView::previewSizeFromUserDefaults(), 70);
}

TEST_F(ContentViewTest, TheSelectedCellIsFramedOnePointIn)
{
    ContentCategoryItem& desks = Objects(7);
    desks.setSelectionIndex(4);
    Show(desks);
    ASSERT_TRUE(view->selectionFrame());
    EXPECT_EQ(*view->selectionFrame(), QRect(71, 71, 68, 68));
    const QImage drawn = Drawn();
    const QRgb frame = view->palette().color(QPalette::Highlight).rgb();
    EXPECT_EQ(drawn.pixel(71, 105), frame);   // the frame's left side
    EXPECT_EQ(drawn.pixel(105, 138), frame);  // its bottom
    EXPECT_NE(drawn.pixel(1, 35), frame);     // entry 0 is not framed
    // The cell's preview is drawn inside, scaled to the cell: green middle.
    EXPECT_EQ(drawn.pixel(105, 105), kGreen);
    // Past the entries: no frame.
    desks.setSelectionIndex(6);
    Show(desks);
    EXPECT_EQ(*view->selectionFrame(), QRect(1, 141, 68, 68));
}

TEST_F(ContentViewTest, BlackBackgroundsOfPlantsAndMarkedTexturesAreReplaced)
{
    const std::string plant = WriteImage(root() + "/plants/TREE1.QTX");
    const std::string textures = *LocalDomainCustomTexturePath();
    WriteImage(textures + "/Ivy/ivy.png");
    WriteImage(textures + "/Ivy/coal.png");
    std::ofstream(textures + "/Ivy/ivy.qti") << "[Opacity]\nAlpha=1\n";
    std::ofstream(textures + "/Ivy/coal.qti") << "[Opacity]\nAlpha=0\n";
    ContentCategoryItem trees("Trees", nullptr, nullptr, kPlantsCategory, 21);
    trees.addSymEntryWithPreviewPathInfoPathDataPathDescriptionTextureIDIdentifierEntryType(
        nullptr, "TREE1.QTI", plant.c_str(), "Oak", 7000, 1, kBuiltInPlantEntry);
    trees.addSymEntryWithPreviewPathInfoPathDataPathDescriptionIdentifierEntryType(
        nullptr, "Ivy/ivy.qti", "Ivy/ivy.png", "Ivy", 2, kCustomMaterialEntry);
    trees.addSymEntryWithPreviewPathInfoPathDataPathDescriptionIdentifierEntryType(
        nullptr, "Ivy/coal.qti", "Ivy/coal.png", "Coal", 3, kCustomMaterialEntry);
    const std::string preview = WriteImage(root() + "/plants/TREE2.QPV");
    trees.addSymEntryWithPreviewPathInfoPathDataPathDescriptionTextureIDIdentifierEntryType(
        preview.c_str(), "TREE2.QTI", plant.c_str(), "Elm", 7001, 4, kBuiltInPlantEntry);
    Show(trees);
    const QImage drawn = Drawn();
    EXPECT_EQ(drawn.pixel(3, 73), kPlantBackground);       // a plant's preview, drawn on black too
    EXPECT_EQ(drawn.pixel(35, 105), kGreen);
    EXPECT_EQ(drawn.pixel(3, 3), kPlantBackground);        // the plant's black field
    EXPECT_EQ(drawn.pixel(35, 35), kGreen);                // its leaves stay
    EXPECT_EQ(drawn.pixel(73, 3), kPlantBackground);       // a texture marked transparent
    EXPECT_EQ(drawn.pixel(143, 3), qRgb(0, 0, 0));         // one that is not keeps its black
    EXPECT_EQ(QColor(kPlantBackground), QColor(157, 172, 193));
}

TEST_F(ContentViewTest, ACustomTrimPreviewStandsOnItsBaseOnlyAsBaseTrim)
{
    const std::string trims = *LocalDomainCustomTrimPath();
    WriteImage(trims + "/Ogee/ogee.qpv", qRgb(255, 0, 0), qRgb(0, 0, 255), false);
    ContentCategoryItem ogee("Ogee", nullptr, nullptr, kTrimCategory, 13);
    ogee.addSymEntryWithPreviewPathInfoPathDataPathDescriptionIdentifierEntryType("Ogee/ogee.qpv", "Ogee/ogee.qti",
                                                                                  "Ogee/ogee.qtt", "Ogee", 1,
                                                                                  kCustomMouldingEntry);
    gApplyTrimAsBase = 1;
    Show(ogee);
    EXPECT_EQ(Drawn().pixel(35, 5), qRgb(255, 0, 0));
    gApplyTrimAsBase = 0;
    Show(ogee);
    EXPECT_EQ(Drawn().pixel(35, 5), qRgb(0, 0, 255));
}

TEST_F(ContentViewTest, TexturesLoadWhenFirstDrawnOtherPreviewsAtOnce)
{
    const std::string texture = root() + "/t/BRICK1.QTX";
    const std::string preview = WriteImage(root() + "/p/sofa.png");
    ContentCategoryItem mixed("Mixed", nullptr, nullptr, kMaterialsCategory, 10);
    mixed.addSymEntryWithPreviewPathInfoPathDataPathDescriptionTextureIDIdentifierEntryType(
        nullptr, "BRICK1.QTI", texture.c_str(), "Brick", 850, 1, kMaterialEntry);
    mixed.addSymEntryWithPreviewPathInfoPathDataPathDescriptionIdentifierEntryType(preview.c_str(), "sofa.qti",
                                                                                  "sofa.qob", "Sofa", 2,
                                                                                  kObjectFileEntry);
    mixed.addSymEntryWithPreviewPathInfoPathDataPathDescriptionIdentifierEntryType(
        (root() + "/p/missing.png").c_str(), "x.qti", "x.qob", "Missing", 3, kObjectFileEntry);
    Show(mixed);
    // The texture appears after the cache was built; the preview read then
    // stays when its file goes.
    WriteImage(texture);
    fs::remove(preview);
    const QImage drawn = Drawn();
    EXPECT_EQ(drawn.pixel(35, 35), kGreen);
    EXPECT_EQ(drawn.pixel(105, 35), kGreen);
    // An image that cannot be read leaves its cell white; the others keep theirs.
    EXPECT_EQ(view->previewImage(2), nullptr);
    EXPECT_EQ(drawn.pixel(175, 35), qRgb(255, 255, 255));
}

TEST_F(ContentViewTest, WithoutADocumentTheGridOnlyClearsToWhite)
{
    Show(Objects(3));
    gCurDocument = nullptr;
    const QImage drawn = Drawn();
    EXPECT_EQ(drawn.pixel(35, 35), qRgb(255, 255, 255));
    EXPECT_EQ(view->trackingRectCount(), 0u);
}

TEST_F(ContentViewTest, SwatchesShowTheirColourAndOnlyPaintsTellTheirName)
{
    ContentCategoryItem ramp("Category A", nullptr, nullptr, kColorsCategory, 8);
    for (int32_t shade = 1; shade <= 45; ++shade)
        ramp.addSymEntryWithColorIndexHueIdentifierEntryType(shade, 0, shade, kColorEntry);
    ContentCategoryItem paints("Reds", nullptr, nullptr, kColorsCategory, 9);
    paints.addSymEntryWithRedGreenBlueDescriptionIdentifierEntryType(200, 10, 20, "Crimson", 1, kColorEntry);
    paints.addSymEntryWithRedGreenBlueDescriptionIdentifierEntryType(250, 240, 230, "Linen", 2, kColorEntry);

    Show(ramp);
    const SymEntryInfo& shade = *ramp.symEntryAtIndex(44);
    const QImage drawn = Drawn();
    // Shade 45 sits in row 14, column 2 (the grid scrolls down to it).
    EXPECT_EQ(drawn.pixel(175, 14 * 70 + 35),
              qRgb(shade.textureColor.red & 0xff, shade.textureColor.green & 0xff, shade.textureColor.blue & 0xff));
    view->repaint();
    shell.Clear();
    Move({35, 35});
    Move({105, 35});
    EXPECT_GE(shell.CountCalls("SetStatusBarText"), 1);
    for (const RecordedCall& call : shell.calls())
        if (call.name == "SetStatusBarText") {
            EXPECT_EQ(call.detail, "");
        }

    Show(paints);
    view->repaint();
    shell.Clear();
    Move({35, 35});
    Move({105, 35});
    Move({175, 35});  // the blank beside the last cell
    std::vector<std::string> texts;
    for (const RecordedCall& call : shell.calls())
        if (call.name == "SetStatusBarText")
            texts.push_back(call.detail);
    EXPECT_EQ(texts, (std::vector<std::string>{"Crimson", "Linen", ""}));

    // The entries go before the next drawing: the areas keep their own texts.
    paints.removeAllSymEntries();
    shell.Clear();
    Move({35, 35});
    EXPECT_EQ(shell.CountCalls("SetStatusBarText"), 1);
    ASSERT_FALSE(shell.calls().empty());
    EXPECT_EQ(shell.calls().back().detail, "Crimson");
}

TEST_F(ContentViewTest, TheVeilWhitensTheVisibleAreaWhileACategoryLoads)
{
    ContentCategoryItem paints("Blacks", nullptr, nullptr, kColorsCategory, 9);
    paints.addSymEntryWithRedGreenBlueDescriptionIdentifierEntryType(0, 0, 0, "Ink", 1, kColorEntry);
    Show(paints);
    EXPECT_EQ(Drawn().pixel(35, 35), qRgb(0, 0, 0));
    view->setFadeVisibleRect(true);
    const QRgb veiled = Drawn().pixel(35, 35);
    EXPECT_NEAR(qRed(veiled), 153, 1);  // white at 60 % over black
    view->setFadeVisibleRect(false);
    EXPECT_EQ(Drawn().pixel(35, 35), qRgb(0, 0, 0));
}

TEST_F(ContentViewTest, AClickSelectsTheEntryUnderItAndDecidesTheNextDrag)
{
    ContentCategoryItem& desks = Objects(5, 0);  // an accessories category: only the 3D type
    desks.setSelectionIndex(1);
    Show(desks);
    // Right of the last column (3 columns of 70 in 230): nothing, no drag.
    Click({220, 35});
    EXPECT_EQ(desks.selectionIndex(), 1u);
    EXPECT_TRUE(view->ignoreDragEvents());
    EXPECT_EQ(view->dragMimeData(), nullptr);
    // Below the last entry of its column: the old selection stays, no drag.
    Click({175, 105});
    EXPECT_EQ(desks.selectionIndex(), 1u);
    EXPECT_EQ(view->dragMimeData(), nullptr);
    // On entry 4: it is selected and a drag carries it as a 3D entry.
    Click({105, 105});
    EXPECT_EQ(desks.selectionIndex(), 4u);
    EXPECT_FALSE(view->ignoreDragEvents());
    const std::unique_ptr<QMimeData> data = view->dragMimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(data->hasFormat(kContent2DDragType));
    const std::optional<SymEntryInfo> carried = DecodeWholeSymEntry(data->data(kContent3DDragType));
    ASSERT_TRUE(carried);
    EXPECT_EQ(carried->objectDescription, "Desk 4");
    // The object, plant and template libraries (18 to 24) announce the 2D
    // type the plan view takes, the entry still under the 3D type.
    ContentCategoryItem& symbols = Objects(2, 19);
    Show(symbols);
    Click({35, 35});
    const std::unique_ptr<QMimeData> symbol = view->dragMimeData();
    ASSERT_NE(symbol, nullptr);
    EXPECT_TRUE(symbol->hasFormat(kContent2DDragType));
    EXPECT_TRUE(DecodeWholeSymEntry(symbol->data(kContent3DDragType)));
}

TEST_F(ContentViewTest, ACustomDoorClickAppliesTheEntryAndNeverDrags)
{
    const std::string doors = *LocalDomainCustomDoorPath();
    WriteImage(doors + "/Entry/plank.qpv");
    ContentCategoryItem entry("Entry", nullptr, nullptr, kCustomDoorsCategory, 25);
    for (int32_t i = 1; i <= 2; ++i)
        entry.addSymEntryWithPreviewPathInfoPathDataPathDescriptionIdentifierEntryType(
            "Entry/plank.qpv", "Entry/plank.qti", "Entry/plank.qtg", "Plank", i, kCustomDoorEntry);
    Show(entry);
    // The appliers ask which page is shown first.
    const auto applied = [&] { return shell.CountCalls("SelectedLibraryPage"); };
    Click({35, 105});  // blank space below the entries
    EXPECT_EQ(applied(), 0);
    Click({105, 35});
    EXPECT_EQ(entry.selectionIndex(), 1u);
    EXPECT_EQ(applied(), 1);
    EXPECT_FALSE(view->ignoreDragEvents());
    EXPECT_EQ(view->dragMimeData(), nullptr);
}

TEST_F(ContentViewTest, TheDragImageIsABlackCrossOutlinedInWhite)
{
    const QImage image = ContentView::dragImage();
    EXPECT_EQ(image.size(), QSize(17, 17));
    EXPECT_EQ(image.pixel(8, 0), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(0, 8), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(7, 2), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(2, 9), qRgb(255, 255, 255));
    EXPECT_EQ(qAlpha(image.pixel(2, 2)), 0);
}

}  // namespace
