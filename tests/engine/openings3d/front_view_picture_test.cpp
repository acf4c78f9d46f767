// One opening of every door and window style, an accessory and a component,
// built on walls and drawn from the front into an image that is kept beside
// the test program for a person to look at.

#include "engine/fileformats/symbol_files.h"
#include "engine/openings3d/attachment_frame.h"
#include "tests/engine/openings3d/openings_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <vector>

namespace {

constexpr float kCell = 120.0f;  // plan units per opening, along the wall
constexpr int kColumns = 8;

// Each ring of each piece, and the faces that join one ring to the next, as
// polygons in the wall's front view (x across; y is negative upward, as the
// picture's is).
void DrawPieces(QPainter& painter, Objex* first, QPointF origin)
{
    for (Objex* piece = first; piece; piece = piece->next) {
        const int rings = piece->ringCount > 0 ? piece->ringCount : 1;
        const int perRing = piece->pointCount / rings;
        if (perRing <= 0)
            continue;
        std::vector<QPolygonF> polygons(rings);
        const Poinz* point = piece->firstPoint;
        for (int r = 0; r < rings; ++r) {
            for (int i = 0; i < perRing && point; ++i, point = point->next)
                polygons[r] << origin + QPointF(point->position.x, point->position.y);
        }
        const QColor colour =
            piece->type == kOpeningPiece900Obj ? QColor(208, 208, 208, 120) : QColor(40, 70, 140, 160);
        painter.setBrush(colour);
        painter.setPen(QPen(Qt::black, 0.5));
        for (int r = 0; r < rings; ++r) {
            painter.drawPolygon(polygons[r]);
            if (r + 1 == rings)
                break;
            for (int i = 0; i + 1 < polygons[r].size() && i + 1 < polygons[r + 1].size(); ++i)
                painter.drawPolygon(QPolygonF{polygons[r][i], polygons[r][i + 1], polygons[r + 1][i + 1],
                                              polygons[r + 1][i]});
        }
    }
}

class FrontViewPictureTest : public OpeningsTest {};

TEST_F(FrontViewPictureTest, EveryStyleFromTheFront)
{
    // A 3D symbol for the component: a tub 60 wide, 30 deep, 20 high.
    Objex* entry = CreateObject(kBathtubComponent, 0, 0, RGBColor{}, RGBColor{}, 0.0f, 0, 0, FloatRect{}, nullptr,
                                nullptr, nullptr, nullptr, nullptr);
    gSymbol3DList = entry;
    Objex* tub = CreateObject(kClosedPolygonObj, 1, 1, RGBColor{}, RGBColor{}, 1.0f, 6, 0, FloatRect{}, nullptr,
                              nullptr, nullptr, nullptr, nullptr);
    tub->ringCount = 2;
    for (const float y : {0.0f, -20.0f}) {
        for (const Vector3& p : {Vector3{-30, y, 0}, Vector3{30, y, 0}, Vector3{30, y, 30}, Vector3{-30, y, 30}})
            AppendPointToObject(CreatePoint(0, 1, 0, 0, 0, 0, p.x, p.y, p.z, 0, 0, 0, 0, 0, 0, tub), tub);
    }
    AppendChildToObject(tub, entry);

    struct Opening {
        int16_t type;
        int16_t style;
    };
    std::vector<Opening> openings;
    for (int16_t style = kDoorwayStyle; style <= kCustomDoorStyle; ++style)
        openings.push_back({kDoorObj, style});
    for (int16_t style = kRectangularWindowStyle; style <= kCustomWindowStyle; ++style)
        openings.push_back({kWindowObj, style});
    openings.push_back({kAccessoryObj, 0});
    openings.push_back({kComponentObj, 0});

    const int rows = static_cast<int>((openings.size() + kColumns - 1) / kColumns);
    QImage image(static_cast<int>(kCell * kColumns), rows * 140, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    int drawn = 0;
    for (size_t i = 0; i < openings.size(); ++i) {
        const Opening& o = openings[i];
        Objex* wall = MakeWall({0, 0, 0}, {kCell, 0, 0});
        const bool door = o.type == kDoorObj;
        Objex* opening = MakeOpening(wall, o.type, o.style, kCell * 0.5f, door ? 40.0f : 60.0f, door ? 90.0f : 50.0f,
                                     door ? 0.0f : 30.0f);
        Record(opening)->verticalDividers = 2;
        Record(opening)->horizontalDividers = 1;
        // Leaves closed, so that their panels and bars face the viewer; the
        // accessory stands one unit in front of the wall.
        Record(opening)->swingAngle = door ? 0.0f : 1.0f;
        if (o.type == kComponentObj) {
            opening->subtype = kBathtubComponent;
            Record(opening)->height = 30.0f;
        }
        BuildAttachmentFrame(opening);
        Objex* pieces = o.type == kComponentObj ? opening->firstCompanion : Record(opening)->frameList;
        drawn += pieces ? 1 : 0;
        const QPointF origin(kCell * static_cast<float>(i % kColumns), 130.0 + 140.0 * static_cast<double>(i / kColumns));
        painter.setPen(QPen(Qt::darkGray, 1));
        painter.drawLine(origin, origin + QPointF(kCell, 0));
        painter.drawText(origin + QPointF(4, 8), QString::number(o.style ? o.style : o.type));
        DrawPieces(painter, pieces, origin);
    }
    painter.end();
    // Everything but the two custom styles, which their definitions build.
    EXPECT_EQ(drawn, static_cast<int>(openings.size()) - 2);

    const QString folder = QDir(QCoreApplication::applicationDirPath()).filePath("openings3d_pictures");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath("front_view.png");
    ASSERT_TRUE(image.save(path, "PNG")) << path.toStdString();
}

}  // namespace
