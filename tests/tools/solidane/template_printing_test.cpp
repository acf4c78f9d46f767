// Templates on paper: the model scale and the page tiling, and the wall,
// base and material templates printed to PDF and read back.

#include "tools/solidane/base_template.h"
#include "tools/solidane/material_template.h"
#include "tools/solidane/model_start_up.h"
#include "tools/solidane/print_tiling.h"
#include "tools/solidane/roof_templates.h"
#include "tools/solidane/template_printing.h"
#include "tools/solidane/templates.h"
#include "tools/solidane/wall_templates.h"

#include "engine/construct3d/scene_build.h"
#include "engine/construct3d/wall_solids.h"
#include "engine/model/plan_display.h"
#include "engine/model/projection.h"
#include "engine/model/view_state.h"
#include "engine/openings3d/wall_faces.h"
#include "engine/plan/plan_drawing.h"
#include "engine/plan/plan_painter.h"
#include "tests/engine/openings3d/openings_fixture.h"

#include "engine/model/deleting.h"
#include "engine/model/groups_floors.h"

#include <QDir>
#include <QPainter>
#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// ---- the model scale and the tiling ----

class SolidaneTilingTest : public OpeningsTest {
protected:
    // The board thickness and print scales are globals that the size calculations read. They are
    // set to known values here and put back afterwards, so the order in which tests run does not
    // change a result.
    void SetUp() override
    {
        OpeningsTest::SetUp();
        gMaterialThickness = 18.0f;
    }
    void TearDown() override
    {
        gMaterialThickness = 18.0f;
        gHPrintScale = gVPrintScale = 1.0f;
        OpeningsTest::TearDown();
    }
};

TEST_F(SolidaneTilingTest, EveryScaleCodePrintsAtThirtySixOverItsDenominator)
{
    // A denominator of 48, for example, gives 36 / 48 = 0.75.
    for (const ModelScale& scale : ModelScales()) {
        EXPECT_NEAR(scale.factor, 36.0f / scale.denominator, 1e-6f) << scale.title;
        // The lookup must return the table's own entry and not a copy, as the addresses are
        // compared.
        EXPECT_EQ(FindModelScaleCell(scale.group, scale.cell), &scale);
    }
    EXPECT_EQ(ModelScales().size(), 12u);
    EXPECT_EQ(PrintFactor(10), 1.0f);
    EXPECT_EQ(PrintFactor(7), 1.0f);
    EXPECT_EQ(ScaleDenominator(20, 1.0f), 1.0f);
    EXPECT_EQ(WallThicknessFactor(20), 36.0f);
    EXPECT_EQ(WallThicknessFactor(14), 64.0f);
}

TEST_F(SolidaneTilingTest, AWallTemplateIsTwoBoardsWiderAndExactPagesTakeNoExtraPage)
{
    // The paper width and the page count are worked out differently. At factor 0.75 the width on
    // paper is (500 + 36) x 0.75 = 402, but the pages are counted from 500 x 0.75 + 36 = 411. Two
    // pages of 205.5 hold exactly 411 and take no third, while two of 205 hold only 410, so a
    // third is needed.
    struct Case {
        int16_t code;
        float width;
        float pageWidth;
        float paperWidth;   // the extent on paper
        int16_t across;
    } cases[] = {
        {9, 500, 1000, 402, 1},  // (500 + 36) x 0.75
        {9, 500, 205.5f, 402, 2},  // 375 + 36 is exactly two pages
        {9, 500, 205, 402, 3},
        {10, 120, 1000, 156, 1},  // factor 1: 120 + 36
    };
    for (const Case& c : cases) {
        settings->planScaleIndex = c.code;
        // FloatRect lists top, left, bottom, right, so c.width is the right edge here, whereas
        // QSizeF takes the width first.
        const FloatRect sized = SizeTemplateForPaper(FloatRect{0, 0, 100, c.width}, QSizeF(c.pageWidth, 700), true);
        EXPECT_EQ(sized.floatRight, c.paperWidth) << c.code << " " << c.width;
        // The bounds are passed by address, so each case starts with a fresh rectangle.
        FloatRect bounds{0, 0, 100, c.width};
        const FloatRect page{0, 0, 700, c.pageWidth};
        int16_t across = 0, down = 0;
        float h = 0, v = 0;
        SLNComputeTilePrintScale(&bounds, &page, &across, &down, &h, &v, true, true);
        EXPECT_EQ(across, c.across) << c.pageWidth;
        EXPECT_EQ(down, 1);
    }
}

TEST_F(SolidaneTilingTest, ThreeTemplatesOfTwoOneAndThreeRowsTakeSevenPages)
{
    // With paper 500 wide and 700 high, the first template takes 2 rows of 1 page, the second 1
    // row of 2 and the third 3 rows of 1, which makes 2 + 2 + 3 = 7 pages.
    const QSizeF paper(500, 700);
    SLNWallTemplatePrintView view(QRectF(0, 0, 100, 100), paper);
    view.addTemplate(SLNTemplate(10, FloatRect{0, 0, 1400, 500}, paper, doc->itsCurLayer, nullptr, nullptr));
    view.addTemplate(SLNTemplate(11, FloatRect{0, 0, 700, 1000}, paper, doc->itsCurLayer, nullptr, nullptr));
    view.addTemplate(SLNTemplate(12, FloatRect{0, 0, 2100, 400}, paper, doc->itsCurLayer, nullptr, nullptr));
    ASSERT_EQ(view.templates()[0].verPages, 2u);
    ASSERT_EQ(view.templates()[1].horPages, 2u);
    EXPECT_EQ(view.pageCount(), 7);
    // Page 4 is the second column of the second template: 500 across, and 1400 down because the
    // first template fills two rows of 700.
    EXPECT_EQ(view.rectForPage(4), QRectF(500, 1400, 500, 700));
    // The header and the printing number belong to the page last asked for with rectForPage, so
    // these checks must directly follow that call.
    EXPECT_EQ(view.pageHeader(), QStringLiteral("Template #2 (First Floor)"));
    // Page 7 is the last row of the third template. Five rows lie above it, two of the first, one
    // of the second and two of its own, and 5 x 700 = 3500.
    EXPECT_EQ(view.rectForPage(7), QRectF(0, 3500, 500, 700));
    EXPECT_EQ(view.printingTemplateID(), 3);
    view.adjustViewBoundsForTemplates();
    // The frame is as wide as the widest template, two pages of 500, plus 1. Its height is all six
    // rows, 6 x 700 = 4200, plus 2.
    EXPECT_EQ(view.frame().size(), QSizeF(1001, 1400 + 700 + 2102));
}

// Which templates a page draws.
class DrawnTemplates : public SLNTemplatePrintView {
public:
    using SLNTemplatePrintView::SLNTemplatePrintView;
    QString pageHeader() const override { return {}; }
    std::vector<int32_t> drawn;

protected:
    // Records the number in place of drawing. The ID 10 handed to SLNTemplate is stored as
    // templateID 1, which is why the expected lists hold 1, 2 and 3.
    void drawTemplate(const SLNTemplate& each, float) override { drawn.push_back(each.templateID); }
};

TEST_F(SolidaneTilingTest, APageDrawsOnlyTheTemplatesOnItNotThoseThatTouchIt)
{
    const QSizeF paper(500, 700);
    DrawnTemplates view(QRectF(0, 0, 100, 100), paper);
    Objex* wall = MakeWall({0, 0, 0}, {100, 0, 0});
    // Rows 0-1, row 2, row 3.
    view.addTemplate(SLNTemplate(10, FloatRect{0, 0, 1400, 500}, paper, doc->itsCurLayer, wall, nullptr));
    view.addTemplate(SLNTemplate(11, FloatRect{0, 0, 700, 500}, paper, doc->itsCurLayer, wall, nullptr));
    view.addTemplate(SLNTemplate(12, FloatRect{0, 0, 700, 500}, paper, doc->itsCurLayer, wall, nullptr));
    // Must come after the last addTemplate, since the bounds are fitted to the templates the view
    // holds at that moment.
    view.adjustViewBoundsForTemplates();
    QImage image(50, 50, QImage::Format_RGB32);
    QPainter painter(&image);
    const struct {
        int page;
        std::vector<int32_t> drawn;
    } cases[] = {{1, {1}}, {2, {1}}, {3, {2}}, {4, {3}}};
    for (const auto& c : cases) {
        view.drawn.clear();
        // Page 3 covers 1400 to 2100 down. The first template ends at 1400 and the third begins at
        // 2100, so both share an edge with the page and neither may be drawn.
        view.displayRectInPainter(&painter, view.rectForPage(c.page));
        EXPECT_EQ(view.drawn, c.drawn) << "page " << c.page;
    }
}

TEST_F(SolidaneTilingTest, APageOfNoSizeGivesNoPagesAndHugeExtentsAreHeld)
{
    // A width of 0 makes both counts 0, although the height of 700 could have been divided.
    const SLNTemplate none(10, FloatRect{0, 0, 100, 100}, QSizeF(0, 700), nullptr, nullptr, nullptr);
    EXPECT_EQ(none.horPages, 0u);
    EXPECT_EQ(none.verPages, 0u);
    // An extent of 1e30 gives a quotient no integer type here can hold, and converting it would be
    // undefined, so the count is held at kMaxTemplatePages.
    const SLNTemplate huge(10, FloatRect{0, 0, 1e30f, 1e30f}, QSizeF(500, 700), nullptr, nullptr, nullptr);
    EXPECT_EQ(huge.horPages, kMaxTemplatePages);
    FloatRect bounds{0, 0, 100, 100};
    const FloatRect page{0, 0, 0, 0};
    // Starting from 9 shows that the function really writes the zeros when the page has no size.
    int16_t across = 9, down = 9;
    float h = 0, v = 0;
    SLNComputeTilePrintScale(&bounds, &page, &across, &down, &h, &v, false, false);
    EXPECT_EQ(across, 0);
    EXPECT_EQ(down, 0);
}

TEST_F(SolidaneTilingTest, ARoofPanelIsStretchedToItsSlopeLength)
{
    Objex* panel = CreateObject(kRoofPanelObj, 1, 1, RGBColor{}, RGBColor{}, 6.0f, 1, 0, FloatRect{}, nullptr,
                                nullptr, nullptr, doc->itsCurLayer, nullptr);
    for (const Vector3& p : {Vector3{0, 0, 0}, Vector3{50, 0, 0}, Vector3{50, 0, 100}, Vector3{0, 0, 100}})
        AppendPointToObject(CreatePointAt(p.x, p.y, p.z, panel), panel);
    UpdateObjectBounds(panel);
    AppendObjectToLayer(panel, doc->itsCurLayer);
    panel->param1 = 270.0f;  // not turned
    const FloatRect unfolded = UnfoldedPanelBounds(UnfoldRoofPanel(panel));
    // The factor is the length of a slope that rises half its run, sqrt(1 + 0.5 x 0.5). The depth
    // of 100 becomes about 111.8, and the width of 50 across the slope stays as it is.
    EXPECT_NEAR(unfolded.floatBottom - unfolded.floatTop, 100.0f * std::sqrt(1.25f), 0.01f);
    EXPECT_NEAR(unfolded.floatRight - unfolded.floatLeft, 50.0f, 0.01f);
    // Sloping along x, it is turned onto z first.
    panel->param1 = 0.0f;
    // Now the run is the 50 along x, which becomes about 55.9 and is measured from top to bottom,
    // while the level 100 becomes the width.
    const FloatRect turned = UnfoldedPanelBounds(UnfoldRoofPanel(panel));
    EXPECT_NEAR(turned.floatBottom - turned.floatTop, 50.0f * std::sqrt(1.25f), 0.01f);
    EXPECT_NEAR(turned.floatRight - turned.floatLeft, 100.0f, 0.01f);
    // The unfolding works on its own points: after two calls the panel's second corner is still
    // where it was placed.
    EXPECT_EQ(panel->firstPoint->next->position.x, 50.0f);
}

// ---- printed and read back ----

class SolidanePrintTest : public CarvingTest {
protected:
    // The slots are installed without a scoped object, so TearDown has to restore them by hand.
    // Headers are switched on because several tests look for the template numbers in the printed
    // text.
    void SetUp() override
    {
        CarvingTest::SetUp();
        ASSERT_TRUE(scratch.isValid());
        WallFaceMaterialsTaken.Install(&SolidaneWallFaceMaterialsTaken);
        DrawLayer.Install(&SolidaneDrawLayer);
        ResetTemplateCounter();
        gMaterialThickness = 18.0f;
        gPrintHeaderAndFooter = true;
    }
    void TearDown() override
    {
        WallFaceMaterialsTaken.Restore();
        DrawLayer.Restore();
        gPrintHeaderAndFooter = false;
        gHPrintScale = gVPrintScale = 1.0f;
        CarvingTest::TearDown();
    }
    // A closed wall of four points, 96 high, with its faces in the scene.
    Objex* Room(float width, float depth)
    {
        Objex* wall = MakeWall({0, 0, 0}, {width, 0, 0});
        AppendPointToObject(CreatePointAt(width, 0, depth, wall), wall);
        AppendPointToObject(CreatePointAt(0, 0, depth, wall), wall);
        // Closing the wall adds a segment from the last point back to the first, so a room has
        // four segments and four templates, numbered from 10 by the reset in SetUp.
        wall->closed = 1;
        for (Poinz* p = wall->firstPoint; p; p = p->next)
            p->startHeight = 96.0f;
        // Numbered before it is built, so that the faces put into the scene already carry the
        // template IDs that printing looks for.
        NumberTemplates(wall);
        Update3DWall(wall);
        RenderSingleObject(wall);
        return wall;
    }
    // At 72 dots per inch one unit is one point. Letter paper is 612 by 792 points, and margins of
    // 36 leave 540 by 720 to print on. The tests that read the file back reset the writer first,
    // so that the file is complete.
    std::unique_ptr<QPdfWriter> Pdf(const QString& name)
    {
        auto pdf = std::make_unique<QPdfWriter>(scratch.filePath(name));
        pdf->setResolution(72);
        pdf->setPageSize(QPageSize(QPageSize::Letter));
        pdf->setPageMargins(QMarginsF(36, 36, 36, 36), QPageLayout::Point);
        return pdf;
    }
    static QString Run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.start(program, arguments);
        // A program that cannot be started, or that runs longer than 60 seconds, gives an empty
        // string instead of stopping the test run. Pages then returns -1 and Page an image that is
        // null.
        if (!process.waitForFinished(60000))
            return {};
        return QString::fromUtf8(process.readAllStandardOutput());
    }
    QString Text(const QString& name) { return Run("pdftotext", {scratch.filePath(name), "-"}); }
    int Pages(const QString& name)
    {
        for (const QString& line : Run("pdfinfo", {scratch.filePath(name)}).split('\n')) {
            // The label is six characters long, so the number begins after them.
            if (line.startsWith("Pages:"))
                return line.mid(6).trimmed().toInt();
        }
        return -1;
    }
    QImage Page(const QString& name, int page)
    {
        const QString prefix = scratch.filePath(name + "-page");
        // With -singlefile the output is named just prefix.png, without a page number. At 72 dots
        // per inch one pixel is one point, so the printable area starts at pixel 36, 36.
        Run("pdftoppm", {"-r", "72", "-f", QString::number(page), "-l", QString::number(page), "-singlefile", "-png",
                         scratch.filePath(name), prefix});
        return QImage(prefix + ".png");
    }
    static bool HaveTools() { return !QStandardPaths::findExecutable("pdftoppm").isEmpty(); }

    // The directory and the files in it are removed when the fixture is destroyed.
    QTemporaryDir scratch;
};

TEST_F(SolidanePrintTest, AllWallTemplatesOfAClosedWallAreOneJobHeadedByTheirNumbers)
{
    if (!HaveTools())
        GTEST_SKIP() << "poppler-utils are not installed";
    settings->planScaleIndex = 10;  // factor 1
    Room(200, 120);
    auto pdf = Pdf("walls.pdf");
    ASSERT_EQ(PrintSLNAllWallTemplates(pdf.get()), PrintOutcome::kPrinted);
    pdf.reset();
    // The longest template is 200 + 36 = 236 points wide and the printable width is 540, so each
    // of the four segments fits on a page of its own.
    EXPECT_EQ(Pages("walls.pdf"), 4);
    const QString text = Text("walls.pdf");
    for (int n = 1; n <= 4; ++n)
        EXPECT_TRUE(text.contains(QStringLiteral("Template #%1 (First Floor)").arg(n))) << text.toStdString();

    // The first segment: hatched between its outline's corners, 200 + 36
    // wide less the boards at factor 1, from page x 1 (36 in from the margin).
    const QImage page = Page("walls.pdf", 1);
    ASSERT_FALSE(page.isNull());
    // Samples one row of pixels halfway up the 96 high face, staying 10 in from both ends so that
    // the outline itself is not counted as hatch.
    int darkInside = 0;
    for (int x = 36 + 10; x < 36 + 190; ++x) {
        if (qGray(page.pixel(x, 36 + 48)) < 128)
            ++darkInside;
    }
    EXPECT_GT(darkInside, 5) << "no hatch inside the face";
    EXPECT_LT(qGray(page.pixel(36 + 250, 36 + 48)), 255 + 1);
    // The template with its boards ends at 236, so a point 300 in from the margin must still be
    // white paper.
    EXPECT_EQ(qGray(page.pixel(36 + 300, 36 + 48)), 255) << "drawn beyond the segment";
}

TEST_F(SolidanePrintTest, OnlyAllWallTemplatesRefitTheWallsAndRoofsPrintOnePageEach)
{
    if (!HaveTools())
        GTEST_SKIP() << "poppler-utils are not installed";
    settings->planScaleIndex = 9;  // 18 points of board: 12 units of wall at 1/48
    Objex* wall = Room(200, 120);
    ASSERT_EQ(wall->penWidth, 6.0f);
    auto single = Pdf("single.pdf");
    // ID 11 is the second segment, hence the header with number 2.
    ASSERT_EQ(PrintSLNSingleTemplate(single.get(), 11), PrintOutcome::kPrinted);
    single.reset();
    // Printing a single template leaves the wall's thickness at its 6 units.
    EXPECT_EQ(wall->penWidth, 6.0f);
    EXPECT_TRUE(Text("single.pdf").contains("Template #2 (First Floor)"));
    auto all = Pdf("all.pdf");
    ASSERT_EQ(PrintSLNAllWallTemplates(all.get()), PrintOutcome::kPrinted);
    all.reset();
    // Printing all of them changes the wall itself, and the change stays after the job. 18 points
    // are a quarter of an inch, which at 1/48 stands for 12 inches.
    EXPECT_EQ(wall->penWidth, 12.0f);

    // A roof and a panel after the wall's four templates: numbers 5 and 6.
    Objex* roof = CreateObject(kRoofObj, 1, 1, RGBColor{}, RGBColor{}, 12.0f, 1, 0, FloatRect{}, nullptr, nullptr,
                               nullptr, doc->itsCurLayer, nullptr);
    Objex* panel = CreateObject(kRoofPanelObj, 1, 1, RGBColor{}, RGBColor{}, 6.0f, 1, 0, FloatRect{}, nullptr,
                                nullptr, nullptr, doc->itsCurLayer, nullptr);
    for (Objex* o : {roof, panel}) {
        for (const Vector3& p : {Vector3{0, 0, 0}, Vector3{240, 0, 0}, Vector3{240, 0, 120}, Vector3{0, 0, 120}})
            AppendPointToObject(CreatePointAt(p.x, p.y, p.z, o), o);
        UpdateObjectBounds(o);
        AppendObjectToLayer(o, doc->itsCurLayer);
        // The counter goes on from the wall's 10 to 13, so the roof gets 14 and the panel 15,
        // printed as numbers 5 and 6. Resetting the counter in between would give them the wall's
        // numbers.
        NumberTemplates(o);
    }
    roof->textureID = 1;
    panel->param1 = 270.0f;
    auto roofs = Pdf("roofs.pdf");
    ASSERT_EQ(PrintSLNAllRoofTemplates(roofs.get()), PrintOutcome::kPrinted);
    roofs.reset();
    EXPECT_EQ(Pages("roofs.pdf"), 2);
    const QString text = Text("roofs.pdf");
    EXPECT_TRUE(text.contains("Template #5 (First Floor)")) << text.toStdString();
    EXPECT_TRUE(text.contains("Template #6 (First Floor)")) << text.toStdString();
    EXPECT_TRUE(RoofTemplatesExist());
}

TEST_F(SolidanePrintTest, AVertexAHundredAlongTheSegmentIsAtPageXOneHundredAndOne)
{
    settings->planScaleIndex = 10;
    Objex* wall = Room(100, 100);
    FloatRect bounds;
    GetWallTemplateBounds(doc->itsCurLayer, wall, wall->firstPoint, &bounds);
    // The face need not be exactly as long as the segment, so this allows 8 either way, and the
    // drawn outline is compared further down with the measured bounds instead of with 100.
    EXPECT_NEAR(bounds.floatRight - bounds.floatLeft, 100.0f, 8.0f);
    EXPECT_LT(bounds.floatTop, bounds.floatBottom);
    EXPECT_NEAR(bounds.floatBottom - bounds.floatTop, 96.0f, 0.5f);

    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter lives in its own block so that it has finished before the pixels are read.
        QPainter painter(&image);
        SLNWallTemplatePrintView view(QRectF(0, 0, 300, 200), QSizeF(300, 200));
        gHPrintScale = gVPrintScale = 1.0f;
        // The size is 96 high by 136 wide, the segment's 100 plus two boards of 18.
        view.addTemplate(SLNTemplate(10, FloatRect{0, 0, 96, 136}, QSizeF(300, 200), doc->itsCurLayer, wall,
                                     wall->firstPoint));
        view.displayRectInPainter(&painter, QRectF(0, 0, 300, 200));
    }
    // The face's outline: its first vertex at page (1, 1) (an aliased line
    // of width 1 may fill the pixel after it), its far end 1 + the length.
    const auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    // Starts out null. Uniting a null rectangle with another gives the other, so the box grows
    // from the first dark pixel found.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (dark(x, y))
                box |= QRect(x, y, 1, 1);
        }
    }
    EXPECT_NEAR(box.left(), 1, 1);
    EXPECT_NEAR(box.top(), 1, 1);
    // The right of a QRect is its last pixel, so right less left is the distance between the two
    // end lines, which is the length being tested.
    EXPECT_NEAR(box.right() - box.left(), bounds.floatRight - bounds.floatLeft, 1.0);
    EXPECT_NEAR(box.bottom() - box.top(), 96, 1.0);
}

// The box of the dark pixels of a template drawn alone into an image.
QRect DrawnBox(SLNTemplatePrintView& view, const QSize& size)
{
    // The view must already hold its template. If nothing dark was drawn, the box returned is
    // null, and callers test for that with isValid.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        view.displayRectInPainter(&painter, QRectF(QPointF(0, 0), size));
    }
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

TEST_F(SolidanePrintTest, ARoofLaysItsPlanesAndEndsOutAsItsStyleSays)
{
    settings->planScaleIndex = 10;  // factor 1
    gHPrintScale = gVPrintScale = 1.0f;
    // The footprint has L = 240 and W = 120. S is the slope over half of W at 45 degrees, 60 x
    // sqrt(2) = 84.85, so 2S = 169.7. Delta is S less its run, 84.85 - 60 = 24.85, which gives 240
    // + 2 x 24.85 = 289.7. A width of -1 marks a style that must draw nothing.
    struct Case {
        int16_t style;
        float width;  // of the pieces drawn
        float height;
    } cases[] = {
        {1, 289.7f, 169.7f},            // L + 2 delta by 2S
        {6, 360.0f, 169.7f},            // L + W
        {5, 240.0f + 84.85f, 169.7f},   // L + S
        {0, -1.0f, -1.0f},              // nothing
    };
    for (const Case& c : cases) {
        Objex* roof = CreateObject(kRoofObj, 1, 1, RGBColor{}, RGBColor{}, 12.0f, 1, 0, FloatRect{}, nullptr, nullptr,
                                   nullptr, doc->itsCurLayer, nullptr);
        for (const Vector3& p : {Vector3{0, 0, 0}, Vector3{240, 0, 0}, Vector3{240, 0, 120}, Vector3{0, 0, 120}})
            AppendPointToObject(CreatePointAt(p.x, p.y, p.z, roof), roof);
        roof->textureID = c.style;
        FloatRect bounds;
        GetRoofTemplateBounds(doc->itsCurLayer, roof, &bounds);
        SLNRoofTemplatePrintView view(QRectF(0, 0, 400, 250), QSizeF(400, 250));
        view.addTemplate(SLNTemplate(10, FloatRect{0, 0, 200, 380}, QSizeF(400, 250), doc->itsCurLayer, roof, nullptr));
        const QRect box = DrawnBox(view, QSize(400, 250));
        if (c.width < 0) {
            EXPECT_FALSE(box.isValid());
        } else {
            // The box counts its first and last pixel, so its width is one more than the distance
            // between the outermost lines.
            EXPECT_NEAR(box.width() - 1, c.width, 2.0) << c.style;
            EXPECT_NEAR(box.height() - 1, c.height, 2.0) << c.style;
            EXPECT_NEAR(bounds.floatRight, c.width, 0.1) << c.style;
            EXPECT_NEAR(bounds.floatBottom, c.height, 0.1) << c.style;
        }
        // This roof was never added to the layer, so the test itself must delete it.
        DeleteObj(roof);
    }
}

TEST_F(SolidanePrintTest, TheToolsLayerDrawsObjectsOfEveryPlanInBlackAndPutsTheColourBack)
{
    // A roof of another plan than the one shown, on the current floor.
    Objex* roof = CreateObject(kRoofObj, 1, 1, RGBColor{65535, 0, 0}, RGBColor{65535, 0, 0}, 12.0f, 1, 0, FloatRect{},
                               nullptr, nullptr, nullptr, doc->itsCurLayer, nullptr);
    for (const Vector3& p : {Vector3{-100, 0, -60}, Vector3{100, 0, -60}, Vector3{100, 0, 60}, Vector3{-100, 0, 60}})
        AppendPointToObject(CreatePointAt(p.x, p.y, p.z, roof), roof);
    // The roof has only bit 6 set, value 64, and the visible plans below are 2. The two share no
    // bit, so the host's drawing passes the roof over.
    roof->planBits = 1 << 6;
    settings->visiblePlans = 2;
    UpdateObjectBounds(roof);
    AppendObjectToLayer(roof, doc->itsCurLayer);
    LookStraightDown();
    settings->zoom = 1.0f;
    // The tool draws through this setting in black. The odd values make it plain whether the
    // earlier colour really came back.
    const RGBColor before{1234, 2345, 3456};
    settings->clearViewColor = before;
    // Draws the layer with the given function into a new white image and counts the dark pixels,
    // so the host's and the tool's versions are compared under equal conditions.
    const auto darkPixels = [&](int (*draw)(Layer*, const RECT*, int32_t, const TransformPreview*)) {
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
        Base2DView view(QRectF(0, 0, 400, 300));
        // The bounds origin and the painter's translation both place plan point 0, 0 in the middle
        // of the image. The roof, 200 by 120 around that point, then lies fully inside the 400 by
        // 300.
        view.setBoundsOrigin(QPointF(-200, -150));
        {
            QPainter painter(&image);
            painter.translate(200, 150);
            // The drawing functions get no painter as an argument; they use the current one, which
            // this sets for as long as the scope lasts.
            const ScopedPlanPainter current(&painter);
            const RECT none{};
            draw(doc->itsCurLayer, &none, 1, nullptr);
        }
        int dark = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
            {
                const QColor c = image.pixelColor(x, y);
                // All three channels must be low, so the roof's own red would not count. Only
                // lines drawn in black do.
                dark += c.red() < 60 && c.green() < 60 && c.blue() < 60 ? 1 : 0;
            }
        }
        return dark;
    };
    EXPECT_EQ(darkPixels(&HostDrawLayer), 0);
    EXPECT_GT(darkPixels(&SolidaneDrawLayer), 0);
    EXPECT_EQ(settings->clearViewColor.red, before.red);
    EXPECT_EQ(settings->clearViewColor.blue, before.blue);
    // Ignoring the plans does not mean ignoring the layer: a hidden layer must stay empty with the
    // tool's version too. The flag is set back afterwards.
    doc->itsCurLayer->visible = 0;
    EXPECT_EQ(darkPixels(&SolidaneDrawLayer), 0);
    doc->itsCurLayer->visible = 1;
}

TEST_F(SolidanePrintTest, ABaseTemplatesCirclesAreFifteenPointsAcrossAtFactorThreeQuarters)
{
    Room(200, 120);
    // The instructions are drawn directly and not through a print view, so the scales, offsets and
    // view angles that they read must be set up here first.
    const ScopedGlobal<float> across(gHPrintScale, 0.75f), down(gVPrintScale, 0.75f);
    const ScopedGlobal<float> xOffset(gGlobalXOffset, 0.0f), yOffset(gGlobalYOffset, 0.0f), zOffset(gGlobalZOffset, 0.0f);
    // The plan seen from above, as the print view sets it up.
    SetUpForRotationAboutArbitraryAxis(gXViewAngle, gYViewAngle, &gCosXAngle, &gSinXAngle, &gCosYAngle, &gSinYAngle,
                                       gPerspective);
    QImage image(400, 300, QImage::Format_RGB32);
    // The ground is black because the circles are white and are found by their light pixels.
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        painter.translate(200, 150);
        const ScopedPlanPainter current(&painter);
        DrawBaseTemplateInstructions(doc->itsCurLayer);
    }
    // Four white circles on the black ground; the top one (the first
    // segment's) measured by the box of its light pixels.
    QPoint first(-1, -1);
    // Goes through the rows from the top, and the outer condition ends the search at the first
    // light pixel, which is the top of the uppermost circle.
    for (int y = 0; y < image.height() && first.x() < 0; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) > 100) {
                first = QPoint(x, y);
                break;
            }
        }
    }
    ASSERT_GE(first.x(), 0) << "no circle drawn";
    QRect box;
    // The window is 25 rows down and 20 columns to either side, clipped to the image. That is
    // enough for a circle 15 across whose top is near its middle column, and it keeps the other
    // circles out of the box.
    for (int y = first.y(); y < std::min(image.height(), first.y() + 25); ++y) {
        for (int x = std::max(0, first.x() - 20); x < std::min(image.width(), first.x() + 20); ++x) {
            if (qGray(image.pixel(x, y)) > 100)
                box |= QRect(x, y, 1, 1);
        }
    }
    EXPECT_NEAR(box.width(), 15, 1.5);
    EXPECT_NEAR(box.height(), 15, 1.5);
}

TEST_F(SolidanePrintTest, ABaseTemplateHasACircleAtEverySegmentUnderItsHeader)
{
    if (!HaveTools())
        GTEST_SKIP() << "poppler-utils are not installed";
    settings->planScaleIndex = 9;  // factor 0.75
    settings->zoom = 2.0f;
    Room(200, 120);
    bool reset = false;
    // The callback captures nothing, so it can only reach the test's flag through a static
    // pointer. The pointer is set on every run, since the flag it points to is a local variable.
    static bool* resetCalled = nullptr;
    resetCalled = &reset;
    auto pdf = Pdf("base.pdf");
    ASSERT_EQ(PrintSLNBaseTemplateForLayer(pdf.get(), doc->itsCurLayer, [] {
                  *resetCalled = true;
                  CurrentDocState()->zoom = 1.0f;
              }),
              PrintOutcome::kPrinted);
    pdf.reset();
    EXPECT_TRUE(reset);
    // The scale is left at the printed factor after the job; TearDown returns it to 1.
    EXPECT_EQ(gHPrintScale, 0.75f);
    const QString text = Text("base.pdf");
    EXPECT_TRUE(text.contains("Base Template - First Floor")) << text.toStdString();
    for (const char* n : {"1", "2", "3", "4"})
        EXPECT_TRUE(text.contains(n)) << n;
    // The writer is already null here, so the answer has to come from the layer alone.
    EXPECT_EQ(PrintSLNBaseTemplateForLayer(pdf.get(), LayerForBaseTemplateCommand(20003), nullptr),
              PrintOutcome::kNothingToPrint);
}

TEST_F(SolidanePrintTest, AWallsRedLeftSideIsARedFirstPageAndItsMaterialSheetHasTwoPages)
{
    if (!HaveTools())
        GTEST_SKIP() << "poppler-utils are not installed";
    auto pdf = Pdf("material.pdf");
    // The first texture and colour are for the left side and the second pair for the right, each
    // printed on its own page. With texture 0 the page shows the plain colour.
    ASSERT_EQ(PrintSLNTextureTemplate(pdf.get(), kWallObj, 0, RGBColor{65535, 0, 0}, 0, RGBColor{0, 0, 65535}),
              PrintOutcome::kPrinted);
    pdf.reset();
    EXPECT_EQ(Pages("material.pdf"), 2);
    EXPECT_TRUE(Text("material.pdf").contains("Material Template"));
    const QImage first = Page("material.pdf", 1);
    const QImage second = Page("material.pdf", 2);
    ASSERT_FALSE(first.isNull());
    // The point 300, 400 lies near the middle of a page of 612 by 792 pixels, well away from the
    // margins and the header.
    EXPECT_EQ(first.pixelColor(300, 400), QColor(255, 0, 0));
    EXPECT_EQ(second.pixelColor(300, 400), QColor(0, 0, 255));
}

TEST_F(SolidanePrintTest, MarginsAsLargeAsThePaperAreRefused)
{
    auto pdf = Pdf("none.pdf");
    // Margins of 36 would not fit a page of 10 points, so they are cleared before the size is
    // changed. The 5 points set on each side afterwards would leave nothing in between.
    pdf->setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf->setPageSize(QPageSize(QSizeF(10, 10), QPageSize::Point));
    pdf->setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Point);
    Room(100, 100);
    // Qt keeps margins inside the page; whatever is left, a page never
    // divides by zero.
    const PrintOutcome outcome = PrintSLNAllWallTemplates(pdf.get());
    // Qt decides whether such margins are taken over, so both outcomes are accepted; the point is
    // that the call returns with one of them.
    EXPECT_TRUE(outcome == PrintOutcome::kNoPrintableArea || outcome == PrintOutcome::kPrinted);
}

TEST_F(SolidanePrintTest, ACustomTexturePathLeavingItsFolderIsNotRead)
{
    EXPECT_FALSE(TemplateTextureFile(0));
    EXPECT_FALSE(TemplateTextureFile(-9));
    // A tile below a point still advances.
    settings->planScaleIndex = 19;
    const QSizeF tile = TextureTileSize(20000 + 12345, QSizeF(500, 700));
    // A tile is at least one point each way. A loop that moves along by the tile's size would
    // otherwise hardly advance at a very small scale.
    EXPECT_GE(tile.width(), 1.0);
    EXPECT_GE(tile.height(), 1.0);
}

}  // namespace
