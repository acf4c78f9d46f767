// As a reviewer sees it: a base unit with two shaker doors and their drawers,
// built into the 3D scene and drawn from the front, each part family in its
// own colour. The picture is kept under the build folder.

#include "tests/tools/kistra/cabinet_fixture.h"

#include "engine/construct3d/construct3d_hooks.h"
#include "engine/construct3d/scene_list.h"
#include "engine/model/shell_services.h"
#include "engine/tracking/install_hooks.h"
#include "tools/kistra/cabinet_materials.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

// Draws a built cabinet as a flat picture and checks the colour at chosen points, so a part that
// is missing, misplaced or covered by another shows up as a wrong colour. SetUp gives the listed
// part families plain colours, Build fills the scene's plane list, and FrontElevation walks that
// list and paints it back to front. Pixel turns inches into image points both for the painting and
// for the sampling in At, so the two agree.
constexpr float kPixelsPerInch = 10.0f;
// At 10 pixels an inch this spans x from -20 to 20 inches and heights from -2 to 43, as Pixel
// keeps 20 pixels below the floor line.
constexpr int kWidth = 400, kHeight = 450;

const std::map<int32_t, QColor> kPartColors = {
    {kBaseBoxPart, QColor(150, 150, 150)},   {kBaseDoorPart, QColor(150, 90, 40)},
    {kDrawerFrontPart, QColor(210, 170, 90)}, {kCounterTopPart, QColor(40, 60, 200)},
    {kBacksplashPart, QColor(40, 170, 60)},   {kToeKickPart, QColor(20, 20, 20)},
    {kBaseDoorTrimPart, QColor(200, 40, 40)}, {kDrawerTrimPart, QColor(230, 120, 160)},
};

class CabinetPictureTest : public CabinetTest {
protected:
    void SetUp() override
    {
        CabinetTest::SetUp();
        InstallTrackingHooks();
        InstallConstruct3DHooks();
        gShellServices.IsLiveViewVisible = [] { return true; };
        for (const auto& [part, color] : kPartColors) {
            // Multiplying by 257 spreads 8 bits over 16 exactly: 255 becomes 65535, and 150
            // becomes 38550, whose high byte is 150 again.
            const RGBColor rgb{static_cast<uint16_t>(color.red() * 257), static_cast<uint16_t>(color.green() * 257),
                               static_cast<uint16_t>(color.blue() * 257)};
            AssignTextures(part, 0, rgb);  // plain colours: no texture to load
        }
    }
    void TearDown() override
    {
        // The plane objects point at the cabinet's pieces through baseObject, so they go before
        // the base fixture tears down.
        DeleteAllRendererObjects();
        CabinetTest::TearDown();
    }

    // The front elevation of the scene: x across, height up, the nearest
    // surfaces (largest z) painted last.
    QImage FrontElevation() const
    {
        struct Face {
            QPolygonF outline;
            float nearest;
            QColor color;
        };
        std::vector<Face> faces;
        for (const PlaneObject* po = gGLPlaneObjects.first; po; po = po->next) {
            const Objex* piece = po->baseObject;
            // A plane object without a piece gets the same end() as a part with no listed colour;
            // both are skipped and can't cover a sampled spot.
            const auto color = piece ? kPartColors.find(piece->subtype) : kPartColors.end();
            if (color == kPartColors.end())
                continue;
            for (const Plane* plane = po->firstPlane; plane; plane = plane->next) {
                Face face{{}, -1e9f, color->second};
                for (int i = 0; i < plane->vertexCount; ++i) {
                    const PlaneVertex& v = plane->vertices[i];
                    // Scene y falls as height rises, hence the minus sign; dividing by Unit()
                    // gives the inches that Pixel expects.
                    face.outline << Pixel(v.x / Unit(), -v.y / Unit());
                    face.nearest = std::max(face.nearest, v.z / Unit());
                }
                faces.push_back(face);
            }
        }
        // A whole face is ranked by its one nearest vertex. Faces at equal depth keep their scene
        // order, so the picture is repeatable.
        std::stable_sort(faces.begin(), faces.end(),
                         [](const Face& a, const Face& b) { return a.nearest < b.nearest; });
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        for (const Face& face : faces) {
            // The outline is darker than the fill, so a sampled spot must keep clear of face edges
            // to match its part's colour.
            painter.setPen(face.color.darker(130));
            painter.setBrush(face.color);
            painter.drawPolygon(face.outline);
        }
        return image;
    }

    static QPointF Pixel(float x, float height)
    {
        return {kWidth / 2.0 + x * kPixelsPerInch, kHeight - 20 - height * kPixelsPerInch};
    }
    static QColor At(const QImage& image, float x, float height)
    {
        const QPointF p = Pixel(x, height);
        return QColor(image.pixel(static_cast<int>(p.x()), static_cast<int>(p.y())));
    }
};

TEST_F(CabinetPictureTest, ABaseUnitFromTheFrontShowsEveryPartWhereItBelongs)
{
    Build(4000, 0, [](CabinetState& s) { s.trimStyle = kShakerTrim; });
    ASSERT_NE(gGLPlaneObjects.first, nullptr);
    const QImage image = FrontElevation();
    ASSERT_TRUE(QDir().mkpath(KISTRA_PICTURES_DIR));
    // Saved before the colour checks, so a failing spot still leaves a picture to look at.
    ASSERT_TRUE(image.save(QString(KISTRA_PICTURES_DIR) + "/base_unit.png"));

    // Spots are in inches from the unit's middle and the floor. Door 1's top rail at (7.25, 26)
    // gives x 200 + 72.5 and y 430 - 260, which At truncates to pixel (272, 170).
    struct {
        const char* what;
        float x, height;
        int32_t part;
    } spots[] = {
        {"door 0's panel", -7.25f, 16, kBaseDoorPart},
        {"door 1's panel", 7.25f, 16, kBaseDoorPart},
        {"door 0's -x stile", -13, 16, kBaseDoorTrimPart},
        {"door 1's top rail", 7.25f, 26, kBaseDoorTrimPart},
        {"drawer 0's front", -7.25f, 31, kDrawerFrontPart},
        {"drawer 1's bottom rail", 7.25f, 29, kDrawerTrimPart},
        {"the box between the doors", 0, 16, kBaseBoxPart},
        {"the counter top", 0, 35.5f, kCounterTopPart},
        {"the backsplash above it", 0, 38, kBacksplashPart},
        {"the toe kick", 0, 2, kToeKickPart},
    };
    for (const auto& spot : spots) {
        SCOPED_TRACE(spot.what);
        EXPECT_EQ(At(image, spot.x, spot.height).name().toStdString(),
                  kPartColors.at(spot.part).name().toStdString());
    }
    // Nothing above the backsplash, nothing beside the unit.
    EXPECT_EQ(At(image, 0, 41), QColor(Qt::white));
    // Both white points lie inside the image, at pixels (200, 20) and (360, 230), so they read the
    // untouched background.
    EXPECT_EQ(At(image, 16, 20), QColor(Qt::white));
}

}  // namespace
