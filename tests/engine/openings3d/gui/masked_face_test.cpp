// A carved wall face drawn as the renderer draws a face with holes: the holes
// only into the stencil, then the face and its trims where the stencil was not
// set. The window must show the clear colour through the face, the wall beside
// it the wall's colour; a base moulding is hidden across a door and shows
// beside it.

#include "engine/construct3d/construct3d_hooks.h"
#include "engine/construct3d/scene_build.h"
#include "engine/construct3d/scene_list.h"
#include "engine/construct3d/wall_solids.h"
#include "engine/model/shell_services.h"
#include "engine/model/type_data.h"
#include "engine/openings3d/wall_faces.h"
#include "engine/render/gl_context.h"
#include "tests/engine/openings3d/openings_fixture.h"

#include <QColor>
#include <QImage>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <new>

namespace {

constexpr int kSize = 128;

void DrawPolygons(const PlaneObject& object)
{
    for (const Plane* p = object.firstPlane; p; p = p->next) {
        glBegin(GL_POLYGON);
        for (int32_t i = 0; i < p->vertexCount; ++i)
            glVertex3f(p->vertices[i].x, -p->vertices[i].y, 0.0f);
        glEnd();
    }
}

// The masking rule for one face with a child list.
void DrawMaskedFace(const PlaneObject& face, GLint stencilValue)
{
    glEnable(GL_STENCIL_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glStencilFunc(GL_ALWAYS, stencilValue, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    for (const PlaneObject* hole = face.childPlanes; hole; hole = hole->next)
        DrawPolygons(*hole);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilFunc(GL_NOTEQUAL, stencilValue, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glColor3ub(200, 40, 40);
    DrawPolygons(face);
    glColor3ub(40, 200, 40);
    for (const PlaneObject* trim = face.attachmentPlanes; trim; trim = trim->next)
        DrawPolygons(*trim);
    glDisable(GL_STENCIL_TEST);
}

using MaskedFaceTest = CarvingTest;

TEST_F(MaskedFaceTest, TheWindowShowsTheClearColourAndTheWallAroundIt)
{
    Objex* wall = MakeWall({0, 0, 0}, {120, 0, 0});
    wall->firstPoint->startHeight = 96.0f;
    MakeOpening(wall, kWindowObj, kRectangularWindowStyle, 60.0f, 40.0f, 40.0f, 30.0f);
    Update3DWall(wall);
    RenderSingleObject(wall);
    const PlaneObject* face = nullptr;
    for (const PlaneObject* p = gGLPlaneObjects.first; p && !face; p = p->next)
        if (p->planeKind == kWallFacePlane && p->childPlanes)
            face = p;
    ASSERT_NE(face, nullptr);

    ASSERT_TRUE(MakeLiveViewGLContextCurrent()) << "no OpenGL context";
    LiveViewFrameBuffer frame(kSize, kSize);
    ASSERT_TRUE(frame.IsValid());
    glViewport(0, 0, kSize, kSize);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-4.0, 124.0, -16.0, 112.0, -1.0, 1.0);  // x along the wall, height up
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    DrawMaskedFace(*face, 2);
    glFinish();
    const QImage image = frame.Image();
    image.save(QString::fromStdString((std::filesystem::current_path() / "masked_wall_face.png").string()));

    // Plan (x, height) to pixel (rows from the top).
    auto at = [&](float x, float h) {
        const int px = static_cast<int>((x + 4.0f) / 128.0f * kSize);
        const int py = kSize - 1 - static_cast<int>((h + 16.0f) / 128.0f * kSize);
        return QColor(image.pixel(px, py));
    };
    EXPECT_EQ(at(60.0f, 50.0f), QColor(0, 0, 255));   // the window's centre
    EXPECT_EQ(at(20.0f, 50.0f), QColor(200, 40, 40));  // the wall beside it
    EXPECT_EQ(at(60.0f, 85.0f), QColor(200, 40, 40));  // above it
}

TEST_F(MaskedFaceTest, ABaseMouldingIsHiddenAcrossADoorAndShowsBesideIt)
{
    Objex* wall = MakeWall({0, 0, 0}, {120, 0, 0});
    for (Poinz* p = wall->firstPoint; p; p = p->next) {
        p->startHeight = 96.0f;
        p->leftTrim = reinterpret_cast<intptr_t>(NewWallSideRecord(false));
        p->rightTrim = reinterpret_cast<intptr_t>(NewWallSideRecord(false));
    }
    reinterpret_cast<TrimRecord*>(wall->firstPoint->leftTrim)->baseKind = 67;  // 8 inches
    MakeOpening(wall, kDoorObj, kHingedDoorStyle, 60.0f, 36.0f, 80.0f);
    Update3DWall(wall);
    RenderSingleObject(wall);
    const PlaneObject* face = nullptr;
    for (const PlaneObject* p = gGLPlaneObjects.first; p && !face; p = p->next)
        if (p->planeKind == kWallFacePlane && p->childPlanes && p->attachmentPlanes)
            face = p;
    ASSERT_NE(face, nullptr);

    ASSERT_TRUE(MakeLiveViewGLContextCurrent()) << "no OpenGL context";
    LiveViewFrameBuffer frame(kSize, kSize);
    ASSERT_TRUE(frame.IsValid());
    glViewport(0, 0, kSize, kSize);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-4.0, 124.0, -16.0, 112.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    DrawMaskedFace(*face, 2);
    glFinish();
    const QImage image = frame.Image();
    image.save(QString::fromStdString((std::filesystem::current_path() / "masked_base_moulding.png").string()));

    auto at = [&](float x, float h) {
        const int px = static_cast<int>((x + 4.0f) / 128.0f * kSize);
        const int py = kSize - 1 - static_cast<int>((h + 16.0f) / 128.0f * kSize);
        return QColor(image.pixel(px, py));
    };
    EXPECT_EQ(at(20.0f, 4.0f), QColor(40, 200, 40));   // the moulding beside the door
    EXPECT_EQ(at(100.0f, 4.0f), QColor(40, 200, 40));
    EXPECT_EQ(at(60.0f, 4.0f), QColor(0, 0, 255));     // inside the door: clear
    EXPECT_EQ(at(20.0f, 30.0f), QColor(200, 40, 40));  // the wall above the moulding
}

}  // namespace
