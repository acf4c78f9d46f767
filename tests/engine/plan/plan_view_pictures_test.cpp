// Whole pictures: a plan printed to PDF and read back, and a design drawn into
// an image that is kept under the build folder for a person to look at.

#include "engine/model/attachments.h"
#include "engine/model/plan_display.h"
#include "engine/model/readouts.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "engine/plan/dimension_lines.h"
#include "engine/plan/plan_drawing.h"
#include "engine/plan/plan_text.h"
#include "engine/model/whole_numbers.h"
#include "tests/engine/plan/plan_view_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QPageSize>
#include <QPainterPath>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>

namespace {

class PlanPicturesTest : public PlanViewTest {
protected:
    void SetUp() override
    {
        PlanViewTest::SetUp();
        // One world inch is one view unit.
        settings->drawingScale = 72.0f;
        settings->worldUnitCode = 1;
        settings->visiblePlans = 2 | 256;
        settings->planBackgroundColor = {65535, 65535, 65535};
    }

    static PointSpec At(float x, float z) { return PointSpec{{x, 0, z}, {}, {}, 0, 0}; }

    // A straight wall along x or z on the Floor plan, with its figure.
    Objex* StraightWall(float x1, float z1, float x2, float z2, float thickness)
    {
        Objex* wall = OnLayer(kWallObj, {At(x1, z1), At(x2, z2)});
        wall->penWidth = thickness;
        wall->planBits = 2;
        const float h = thickness / 2.0f;
        const float dx = z1 == z2 ? 0.0f : h;
        const float dz = z1 == z2 ? h : 0.0f;
        Objex* figure = Make(kClosedPolygonObj,
                             {At(x1 - dx, z1 - dz), At(x2 - dx, z2 - dz), At(x2 + dx, z2 + dz), At(x1 + dx, z1 + dz)},
                             true, 1);
        figure->subtype = 140;
        figure->sourceObject = wall;
        wall->typeData = figure;
        return wall;
    }

    // A door or window from `at` along the wall for `width`.
    static Objex* Opening(Objex* wall, int16_t type, int16_t style, float at, float width)
    {
        Poinz* a = wall->firstPoint;
        Poinz* b = a->next;
        const float length = std::hypot(b->position.x - a->position.x, b->position.z - a->position.z);
        const float ux = (b->position.x - a->position.x) / length;
        const float uz = (b->position.z - a->position.z) / length;
        Objex* opening = Make(type,
                              {At(a->position.x + ux * at, a->position.z + uz * at),
                               At(a->position.x + ux * (at + width), a->position.z + uz * (at + width))},
                              false, 1);
        auto* record = new AttachmentRecord{};
        record->attachType = type;
        record->style = style;
        record->startPoint = a;
        record->endPoint = b;
        record->startDistance = at;
        record->width = width;
        record->height = type == kDoorObj ? 80.0f : 48.0f;
        record->swingAngle = 1.5707964f;
        record->swingCode = 4;
        opening->typeData = record;
        opening->planBits = 2;
        AppendChildToObject(opening, wall);
        return opening;
    }

    Objex* Outline(std::initializer_list<PointSpec> points, int16_t type = kFloorObj, int32_t plan = 2)
    {
        Objex* object = OnLayer(type, points, true);
        object->planBits = plan;
        return object;
    }

    static FloatRect Paper(float left, float top, float right, float bottom)
    {
        FloatRect paper;
        paper.floatLeft = left;
        paper.floatTop = top;
        paper.floatRight = right;
        paper.floatBottom = bottom;
        return paper;
    }

    // Prints the plan on a page of the size in points, as the print command
    // sets the view up, and reads the page back at 72 pixels per inch. A null
    // image when that fails, with the reason in `failure`, which stays empty
    // when pdftoppm is not installed.
    QImage PrintedPage(const QSizeF& page, QString* failure)
    {
        const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
        if (pdftoppm.isEmpty())
            return QImage();
        QTemporaryDir folder;
        const QString pdf = folder.filePath("plan.pdf");
        {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setPageSize(QPageSize(page, QPageSize::Point));
            printer.setPageMargins(QMarginsF(0, 0, 0, 0));
            printer.setFullPage(true);
            QPainter painter(&printer);
            // The print view works in points.
            painter.scale(printer.resolution() / 72.0, printer.resolution() / 72.0);
            QDVDocumentPrintView printView(QRectF(QPointF(0, 0), page));
            printView.setBoundsOrigin(QPointF(-page.width() / 2, -page.height() / 2));
            printView.displayRectInPainter(&painter, printView.bounds());
            painter.end();
        }
        QProcess process;
        process.start(pdftoppm, {"-r", "72", "-aa", "no", "-aaVector", "no", "-png", "-singlefile", pdf,
                                 folder.filePath("page")});
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0) {
            *failure = QString("pdftoppm failed (exit code %1): %2")
                           .arg(process.exitCode())
                           .arg(QString::fromLocal8Bit(process.readAllStandardError()));
            return QImage();
        }
        const QImage read(folder.filePath("page.png"));
        if (read.isNull())
            *failure = "pdftoppm wrote no readable page";
        return read.convertToFormat(QImage::Format_RGB32);
    }

    // Keeps the picture in plan_view_pictures/ beside the test program.
    static bool KeepPicture(const QImage& image, const char* name)
    {
        const QString folder = QDir(QCoreApplication::applicationDirPath()).filePath("plan_view_pictures");
        return QDir().mkpath(folder) && image.save(QDir(folder).filePath(name), "PNG");
    }

    // The half-width of a dimension text's masking box: half the text and 6.
    int MaskHalfWidth(float length)
    {
        std::string text;
        ConvertInchesToStr(length, &text);
        LOGFONT font = settings->textFont;
        font.lfHeight = TruncToLong(ZoomF(static_cast<float>(font.lfHeight)) - 0.5);
        return static_cast<int>(view->textMetricsForStringWithFontInfo(text.c_str(), &font).width() + 6.0) / 2;
    }

    // Pixels near a colour, as a page rendered from PDF gives them.
    static int CountNear(const QImage& image, const QColor& color)
    {
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (std::abs(c.red() - color.red()) < 60 && std::abs(c.green() - color.green()) < 60 &&
                    std::abs(c.blue() - color.blue()) < 60)
                    ++count;
            }
        }
        return count;
    }
};

TEST_F(PlanPicturesTest, PrintedPlanShowsTheGridOnlyWhenItsPrintingIsOn)
{
    settings->gridColor = {65535, 0, 0};
    settings->floorPlanColor = {0, 0, 65535};
    settings->showGrid = 1;
    settings->gridStyle = 1;
    settings->lotBounds = Paper(-150, -100, 150, 100);
    settings->gridSpacing = {24.0f, 24.0f};
    settings->cameraMode = 1;
    settings->viewPoint = {0.0f, 0.0f};
    Outline({At(-100, -60), At(100, -60), At(100, 60), At(-100, 60)});

    struct Case {
        uint8_t printGrid;
        uint8_t gridStyle;
        bool grid;
    };
    const Case cases[] = {{0, 1, false}, {0, 2, false}, {1, 1, true}, {1, 2, true}};
    for (const Case& c : cases) {
        PrintGridFlag(*settings) = c.printGrid;
        settings->gridStyle = c.gridStyle;
        QString failure;
        const QImage page = PrintedPage(QSizeF(400, 300), &failure);
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        if (page.isNull())
            GTEST_SKIP() << "pdftoppm is not available (Debian package poppler-utils)";
        ASSERT_EQ(page.size(), QSize(400, 300));
        EXPECT_GT(CountNear(page, Qt::blue), 600) << int(c.printGrid);  // the floor outline
        EXPECT_EQ(CountNear(page, Qt::red) > 0, c.grid) << int(c.printGrid) << " " << int(c.gridStyle);
        // No view point, no handles, no overlay: nothing black on the page.
        EXPECT_EQ(CountNear(page, Qt::black), 0) << int(c.printGrid);
        // The outline lies around the page's centre: its top edge 60 above it.
        const QImage top = page.copy(QRect(95, 85, 210, 12));
        EXPECT_GT(CountNear(top, Qt::blue), 190) << int(c.printGrid);
    }
    EXPECT_EQ(gPrinting, 0);
}

TEST_F(PlanPicturesTest, PrintedPlanFollowsThePrintScaleAndTranslation)
{
    settings->floorPlanColor = {0, 0, 65535};
    settings->showGrid = 0;
    Outline({At(100, 50), At(200, 50), At(200, 100), At(100, 100)});
    // The drawing's centre (150, 75) at half size goes to the page's centre.
    ScopedGlobal<float> h(gHPrintScale, 0.5f);
    ScopedGlobal<float> v(gVPrintScale, 0.5f);
    ScopedGlobal<float> tx(gAffineTranslateX, -75.0f);
    ScopedGlobal<float> ty(gAffineTranslateY, -37.5f);
    QString failure;
    const QImage page = PrintedPage(QSizeF(400, 300), &failure);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    if (page.isNull())
        GTEST_SKIP() << "pdftoppm is not available (Debian package poppler-utils)";
    const QRect ink = InkBounds(page);
    EXPECT_NEAR(ink.left(), 200 - 25, 1);
    EXPECT_NEAR(ink.right(), 200 + 25, 1);
    EXPECT_NEAR(ink.top(), 150 - 12, 1);
    EXPECT_NEAR(ink.bottom(), 150 + 13, 1);
    // Nothing but the outline: the frame of the hidden grid is not printed
    // (it would widen the ink far beyond the outline).
}

// A small house drawn the way the plan view draws it, kept as
// plan_view_pictures/design.png beside the test program.
TEST_F(PlanPicturesTest, DesignPictureForAPersonToLookAt)
{
    settings->planBackgroundColor = {65535, 65535, 65535};
    settings->gridColor = {52000, 56000, 62000};
    settings->clearViewColor = {0, 0, 0};
    settings->floorPlanColor = {8000, 8000, 30000};
    settings->detailPlanColor = {30000, 10000, 0};
    settings->showGrid = 1;
    settings->gridStyle = 1;
    settings->lotBounds = Paper(-580, -430, 580, 430);
    settings->gridSpacing = {24.0f, 24.0f};
    settings->cameraMode = 1;
    settings->viewPoint = {-460.0f, 180.0f};
    settings->viewAngle = 0.0f;

    // Rooms of the ground floor.
    Outline({At(-360, -240), At(120, -240), At(120, 120), At(-360, 120)});
    Outline({At(-360, -240), At(-120, -240), At(-120, -40), At(-360, -40)});
    Outline({At(-120, -240), At(120, -240), At(120, -40), At(-120, -40)});
    Outline({At(120, -240), At(360, -240), At(360, 0), At(120, 0)});
    // The lot's line, dashed.
    Outline({At(-540, -400), At(540, -400), At(540, 400), At(-540, 400)}, kPropertyLineObj);
    // Walls of the garage and the living room's south wall, with doors,
    // windows, their chained dimensions and callouts.
    Objex* north = StraightWall(120, -240, 360, -240, 8);
    Opening(north, kWindowObj, kRectangularWindowStyle, 90, 60);
    Objex* east = StraightWall(360, -240, 360, 0, 8);
    Opening(east, kDoorObj, kHingedDoorStyle, 150, 36);
    Objex* garage = StraightWall(360, 0, 120, 0, 8);
    Objex* garageDoor = Opening(garage, kDoorObj, kGarageDoorStyle, 40, 160);
    GetAttachmentRecord(garageDoor)->height = 60.0f;
    Objex* south = StraightWall(120, 120, -360, 120, 8);
    Opening(south, kDoorObj, kSlidingDoorStyle, 60, 72);
    Opening(south, kWindowObj, kRectangularWindowStyle, 200, 48);
    Opening(south, kWindowObj, kRectangularWindowStyle, 330, 48);
    Objex* inner = StraightWall(-120, -240, -120, -40, 4);
    Opening(inner, kDoorObj, kHingedDoorStyle, 120, 32);

    // Outside, each on its own plan: a gable roof over the garage, a deck
    // east of it with stairs down to the lawn, and plants along the lot line
    // and in the front yard.
    settings->visiblePlans = 2 | 16 | 64 | 128 | 256;  // floor, roofing, deck, landscape, detail
    settings->roofingPlanColor = {50000, 0, 0};
    settings->deckPlanColor = {45000, 22000, 0};
    settings->landscapePlanColor = {0, 38000, 0};
    Objex* roof = Outline({At(112, -248), At(368, -248), At(368, 8), At(112, 8)}, kRoofObj, 16);
    roof->textureID = 2;  // gable
    roof->penWidth = 6.0f;  // 6 in 12
    Objex* deckObject = Outline({At(380, 20), At(520, 20), At(520, 200), At(380, 200)}, kDeckObj, 64);
    deckObject->bounds3D.floatLeft = 380;
    deckObject->bounds3D.floatRight = 520;
    deckObject->bounds3D.floatBack = 20;
    deckObject->bounds3D.floatFront = 200;
    // Up from the lawn at its first point to the deck, with its treads.
    Objex* stairs = OnLayer(kStaircaseObj, {At(450, 290), At(450, 200)});
    stairs->planBits = 2;
    stairs->subtype = 800;
    stairs->param1 = 36.0f;
    stairs->param2 = 7.5f;
    stairs->param3 = 11.25f;
    stairs->param5 = 60.0f;
    Objex* lastTread = nullptr;
    for (int i = 0; i < 8; ++i) {
        const float z = 200.0f + 11.25f * i;
        Objex* tread = Make(kStepPieceObj, {At(432, z), At(468, z), At(468, z + 11.25f), At(432, z + 11.25f)}, true, 1);
        tread->sourceObject = stairs;
        if (lastTread) {
            lastTread->next = tread;
            tread->prev = lastTread;
        } else {
            stairs->typeData = tread;
        }
        lastTread = tread;
    }
    const QPoint plantCentres[] = {{-470, -300}, {-470, -150}, {-470, 0}, {40, 220}, {200, 250}, {300, 300}};
    for (const QPoint& c : plantCentres) {
        Outline({At(c.x() - 40, c.y() - 40), At(c.x() + 40, c.y() - 40), At(c.x() + 40, c.y() + 40),
                 At(c.x() - 40, c.y() + 40)},
                kPlantObj, 128);
    }

    view->setBoundsOrigin(QPointF(-600, -450));
    QImage image(1200, 900, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.translate(600, 450);
    const RGBColor deck{40000, 26000, 10000};
    {
        ScopedPlanPainter current(&painter);
        view->draw3DWithFlags(&view->bounds(), 1);

        const RGBColor ink{0, 0, 0};
        const RGBColor patio{30000, 30000, 30000};
        // A deck and a patio as the fill-region routines draw them.
        const POINT deckPoints[] = {{120, 0}, {360, 0}, {360, 160}, {120, 160}};
        view->draw2DPatternRegionNumPointsPenStyleBrushStyleStrokeColorFillColorLineWidth(deckPoints, 4, 6, 2, &ink,
                                                                                          &deck, 1);
        const POINT patioPoints[] = {{-360, 120}, {-40, 120}, {-40, 260}, {-200, 300}, {-360, 260}};
        view->draw2DPatternRegionNumPointsPenStyleBrushStyleStrokeColorFillColorLineWidth(patioPoints, 5, 2, 1,
                                                                                          &ink, &patio, 1);

        // Room names in the document font and a turned label along the east wall.
        LOGFONT font;
        std::strcpy(font.lfFaceName, "Arial");
        font.lfHeight = -16;
        font.lfItalic = 1;
        font.lfPitchAndFamily = 52;
        const RGBColor blue{0, 0, 40000};
        const struct {
            const char* name;
            QRectF box;
        } rooms[] = {{"Bedroom", {-360, -150, 240, 20}},
                     {"Kitchen", {-120, -150, 240, 20}},
                     {"Garage", {120, -130, 240, 20}},
                     {"Living Room\r24' x 16'", {-360, 20, 480, 40}}};
        for (const auto& room : rooms)
            view->drawStdTextInRectWithFontInfoTextColorAlignment(room.name, &room.box, &font, &blue, 1);
        LOGFONT turned = font;
        turned.lfOrientation = 900;
        turned.lfItalic = 0;
        const QRectF along(370, -240, 40, 240);
        view->drawTextInRectWithFontInfoTextColor("East Wall 20'", &along, &turned, &ink);
        LOGFONT title = font;
        title.lfHeight = -28;
        title.lfWeight = 700;
        title.lfItalic = 0;
        const QRectF heading(-560, -440, 1120, 34);
        view->drawStdTextInRectWithFontInfoTextColorAlignment("Ground Floor Plan", &heading, &title, &ink, 1);

        // A legend of the detail patterns with their styles.
        const RGBColor fore{0, 0, 0};
        const RGBColor back{65535, 65535, 65535};
        LOGFONT small = font;
        small.lfHeight = -12;
        small.lfItalic = 0;
        for (int16_t style = 1; style <= 8; ++style) {
            const double left = -560 + (style - 1) * 80;
            QPainterPath swatch;
            swatch.addRect(QRectF(left, 330, 60, 40));
            view->drawDetailPatternObjectPatternStyleForegroundColorBackgroundColorLineWidth(&swatch, style, &fore,
                                                                                             &back, 1);
            const std::string label = "Style " + std::to_string(style);
            const QRectF under(left - 10, 374, 80, 16);
            view->drawStdTextInRectWithFontInfoTextColorAlignment(label.c_str(), &under, &small, &ink, 1);
        }
    }
    painter.end();

    ASSERT_TRUE(KeepPicture(image, "design.png"));

    // The picture has its parts where they belong.
    // The west wall of the rooms, 360 left of the centre.
    EXPECT_EQ(CountColor(image, PlanColorFromRGB(settings->floorPlanColor), QRect(600 - 362, 300, 5, 20)), 20);
    EXPECT_GT(CountColor(image, PlanColorFromRGB(settings->gridColor)), 10000);
    EXPECT_GT(CountColor(image, PlanColorFromRGB(deck)), 1000);
    EXPECT_GT(CountColor(image, Qt::black), 1000);
    // The south wall's fill beside its sliding door, the background in the
    // middle of the door, and a window's frame across the wall.
    const QRgb wallFill = PlanColorFromRGB(settings->floorPlanColor).rgb();
    EXPECT_EQ(image.pixel(600 + 100, 450 + 120), wallFill);
    EXPECT_EQ(image.pixel(600 + 36, 450 + 122), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(600 - 104, 450 + 120), qRgb(255, 255, 255));

    // The garage's roof: its north eave and its ridge from gable to gable.
    const QColor roofColor = PlanColorFromRGB(settings->roofingPlanColor);
    EXPECT_GE(CountColor(image, roofColor, QRect(600 + 112, 450 - 248 - 1, 257, 3)), 250);
    EXPECT_GE(CountColor(image, roofColor, QRect(600 + 112, 450 - 120 - 1, 257, 3)), 200);
    // The deck: its east edge in the deck colour, its inside hatched in the
    // pale tint of it.
    const QColor deckColor = PlanColorFromRGB(settings->deckPlanColor);
    EXPECT_GE(CountColor(image, deckColor, QRect(600 + 520 - 1, 450 + 25, 3, 170)), 170);
    EXPECT_GT(CountColor(image, PlanColorFromRGB(PaleTint(settings->deckPlanColor)), QRect(985, 475, 130, 170)),
              1000);
    // The stairs: nine tread edges across them.
    const QColor floorColor = PlanColorFromRGB(settings->floorPlanColor);
    EXPECT_GE(CountColor(image, floorColor, QRect(600 + 433, 450 + 199, 35, 93)), 9 * 35);
    // Each plant: its circle and spokes in the landscape colour.
    const QColor plantColor = PlanColorFromRGB(settings->landscapePlanColor);
    for (const QPoint& c : plantCentres) {
        EXPECT_GE(CountColor(image, plantColor, QRect(600 + c.x() - 41, 450 + c.y() - 41, 83, 83)), 300)
            << c.x() << ", " << c.y();
    }
}

TEST_F(PlanPicturesTest, DimensionTextMasksTheLineUnderIt)
{
    const RGBColor ink{0, 0, 40000};
    settings->clearViewColor = ink;
    settings->planBackgroundColor = {65535, 65535, 40000};
    settings->dimensionArrowStyle = kSolidArrowStyle;
    const QImage image = Picture(QSize(500, 300), [&] {
        SetPlanStrokeColor(Qt16(ink));
        float reserved[2] = {0.0f, 0.0f};
        DrawDimensionLineNoOffset(100, 200, 400, 200, 100, 200, 400, 200, 1, 0.0f, 0, &reserved[0], &reserved[1], 0,
                                  0, 0.0f, 0, nullptr);
    });
    // The row the dimension line took, well away from the text.
    int row = -1;
    for (int y = 190; y <= 210 && row < 0; ++y) {
        if (image.pixel(150, y) == Qt16(ink).rgb())
            row = y;
    }
    ASSERT_TRUE(KeepPicture(image, "dimension_mask.png"));
    ASSERT_GE(row, 0);
    const int left = 250 - MaskHalfWidth(300);
    const int right = 250 + MaskHalfWidth(300);
    const QRgb background = Qt16(settings->planBackgroundColor).rgb();
    EXPECT_EQ(image.pixel(left, row), background);
    EXPECT_EQ(image.pixel(left - 1, row), Qt16(ink).rgb());
    EXPECT_EQ(image.pixel(right - 1, row), background);
    EXPECT_EQ(image.pixel(right, row), Qt16(ink).rgb());
}

TEST_F(PlanPicturesTest, PrintedDimensionTextMasksOnWhite)
{
    settings->floorPlanColor = {0, 0, 65535};
    settings->planBackgroundColor = {65535, 65535, 0};
    settings->showGrid = 0;
    Objex* dimension = OnLayer(kDimensionObj, {At(-100, 0), At(100, 0)});
    dimension->planBits = 2;
    QString failure;
    const QImage page = PrintedPage(QSizeF(400, 300), &failure);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    if (page.isNull())
        GTEST_SKIP() << "pdftoppm is not available (Debian package poppler-utils)";
    EXPECT_EQ(CountNear(page, Qt::yellow), 0);
    int row = -1;
    for (int y = 140; y <= 160 && row < 0; ++y) {
        if (CountNear(page.copy(QRect(120, y, 1, 1)), Qt::blue) == 1)
            row = y;
    }
    ASSERT_GE(row, 0);
    // Just inside the box the line is gone, and the box is white.
    const int left = 200 - MaskHalfWidth(200);
    EXPECT_EQ(CountNear(page.copy(QRect(left + 1, row, 1, 1)), Qt::white), 1);
    EXPECT_EQ(CountNear(page.copy(QRect(left - 3, row, 1, 1)), Qt::blue), 1);
}

// Labels, callouts, text objects, end marks and dimensions drawn as the plan
// view draws them, kept as plan_view_pictures/text_and_dimensions.png.
TEST_F(PlanPicturesTest, TextAndDimensionsPictureForAPersonToLookAt)
{
    const RGBColor ink{0, 0, 0};
    settings->clearViewColor = ink;
    settings->textFont.lfHeight = -14;
    view->setBoundsOrigin(QPointF(0, 0));
    Objex* note = Loose(kStandardTextObj, {At(40, 30), At(520, 30), At(520, 60), At(40, 60)}, true);
    note->typeData = CopyText("Text, callouts, end marks and dimensions (Caf\u00e9, 5\u00b0)");
    note->optionValue = reinterpret_cast<intptr_t>(new LOGFONT(settings->textFont));
    note->optionFlags = 0;
    Objex* turned = Loose(kDynamicTextObj, {At(620, 80), At(700, 80), At(700, 100), At(620, 100)}, true);
    turned->typeData = CopyText("Dynamic text at 30\u00b0");
    turned->optionValue = reinterpret_cast<intptr_t>(new LOGFONT(settings->textFont));
    turned->param1 = 30.0f;

    const QImage image = Picture(QSize(900, 640), [&] {
        SetPlanStrokeColor(Qt16(ink));
        DrawTextStandardObject(note);
        DrawTextDynamicObject(turned);
        float reserved[2] = {0.0f, 0.0f};
        // One dimension per end-mark style, down the left.
        for (int16_t style = kSolidArrowStyle; style <= kOpenDotArrowStyle; ++style) {
            settings->dimensionArrowStyle = style;
            const float z = 120.0f + static_cast<float>(style - kSolidArrowStyle) * 60.0f;
            DrawDimensionLine(40, z, 340, z, 40, z, 340, z, 0, 5.0f, 0, &reserved[0], &reserved[1], 0, 0, 5.0f, 0,
                              nullptr);
        }
        // A slanted and an upright dimension, a short one and one through its points.
        settings->dimensionArrowStyle = kInwardSlantArrowStyle;
        DrawDimensionLine(420, 420, 620, 300, 420, 420, 620, 300, 1, 5.0f, 0, &reserved[0], &reserved[1], 0, 0,
                          5.0f, 0, nullptr);
        DrawDimensionLineNoOffset(840, 140, 840, 400, 840, 140, 840, 400, 1, 20.0f, 0, &reserved[0], &reserved[1],
                                  0, 0, 0.0f, 0, " O.C.");
        DrawDimensionLine(420, 480, 470, 480, 420, 480, 470, 480, 0, 5.0f, 0, &reserved[0], &reserved[1], 0, 0,
                          5.0f, 0, nullptr);
        // A wall line with a door and a window callout on either side.
        SetPlanStrokeColor(Qt16(ink));
        StrokePlanLine(QLineF(420, 560, 860, 560), PlanLineStyle::kWideSolid);
        AttachmentRecord door{};
        door.attachType = kDoorObj;
        door.style = kArchedDoorStyle;
        door.width = 36.0f;
        door.height = 80.0f;
        DrawAttachmentCalloutText(&door, 420, 560, 860, 560, 520, 560, 1, 0.0f);
        AttachmentRecord window = door;
        window.attachType = kWindowObj;
        window.style = kRectangularWindowStyle;
        window.height = 48.0f;
        DrawAttachmentCalloutText(&window, 420, 560, 860, 560, 760, 560, 0, 0.0f);
        // Labels beside points and the arrowheads of plan lines.
        DrawNormalText("Deck 12' x 16'", 120, 560, 0.0f);
        ApplePortDrawPseudoDynamicText("+8'-0\"", 300, 600, 0.0f);
        Objex* stair = Loose(kStaircaseObj, {});
        const int32_t marks[] = {kArrowheadFilled, kArrowheadHollow, kArrowheadOpen, kArrowheadInwardTick,
                                 kArrowheadOutwardTick, kArrowheadDot, kArrowheadCircle,
                                 kArrowheadFilled | kArrowheadReversed};
        for (int i = 0; i < 8; ++i) {
            const float x = 440.0f + static_cast<float>(i) * 55.0f;
            StrokePlanLine(QLineF(x, 190, x, 250), PlanLineStyle::kSolid);
            DrawArrowhead(stair, x, 190, x, 250, marks[i]);
        }
    });
    ASSERT_TRUE(KeepPicture(image, "text_and_dimensions.png"));
    EXPECT_GT(CountColor(image, Qt::black), 3000);
    // The blue elevation label stands above its point.
    EXPECT_GT(CountColor(image, Qt::blue, QRect(250, 570, 100, 30)), 20);
}

}  // namespace
