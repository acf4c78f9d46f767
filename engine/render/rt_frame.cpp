/*
 * Sets up, clears and presents the real-time frame and works out its camera. RTInitializeGLScene
 * fixes the field of view, aspect and clear colour that the following frames rely on.
 * RTSetViewpoint then clears, paints the background, loads projection and camera and draws the
 * ground, and RealTimeRenderAllGLPlaneObjects adds the model. The projection, and for elevation
 * views the whole transform, sits in gViewpointDisplayList, so a new field of view, pick point or
 * elevation zoom shows only after that list is dropped. Both drawing steps end with filled
 * polygons and blending off, the state the next one starts from.
 */
#include "engine/render/rt_frame.h"

#include "engine/construct3d/plane_records.h"
#include "engine/construct3d/scene_list.h"
#include "engine/model/bounds.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/render_flags.h"
#include "engine/render/cutaway.h"
#include "engine/render/ground_surface.h"
#include "engine/render/live_view_surface.h"
#include "engine/render/material_rules.h"
#include "engine/render/render_hooks_install.h"
#include "engine/render/render_passes.h"
#include "engine/render/rt_site.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

float gWalkFOV;
float gChopperFOV;
float gFOV;
float gRTAspect;
float gPickX;
float gPickY;
uint32_t gViewpointDisplayList;

namespace {
// The start-up values of the globals above, set again by every ResetEngineGlobals.
void ResetRtFrameGlobals()
{
    gWalkFOV = 45.0f;
    gChopperFOV = 38.0f;
    gFOV = 60.0f;
    gRTAspect = 1.0f;
    gPickX = 0.0f;
    gPickY = 0.0f;
    gViewpointDisplayList = 0;
}
// Runs during static initialization, so the globals have their values before main; until then they
// are zero.
[[maybe_unused]] const bool sGlobalsRegistered = [] {
    ResetRtFrameGlobals();
    return RegisterGlobalsReset(&ResetRtFrameGlobals);
}();
}  // namespace

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr int16_t kFastestQuality = 9;  // navigation speeds above draw no background

void DeleteList(uint32_t& list)
{
    // Zeroing the name marks the list as gone: its next user compiles a new one, and a second
    // delete does nothing.
    if (list != 0)
        glDeleteLists(list, 1);
    list = 0;
}

bool MaterialsOff(const DocState& s) { return (s.setting222 & kHideMaterials) != 0; }

void ClearColorOf(const RGBColor& color)
{
    glClearColor(color.red / 65535.0f, color.green / 65535.0f, color.blue / 65535.0f, 1.0f);
}

}  // namespace

void HostSetFrameClearColor(const DocState& s, bool finalFrame)
{
    if (finalFrame) {
        if (gRenderPlantsInColor)
            glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        else if (s.renderStyle == kWireframeStyle)
            ClearColorOf(s.wireFrameColor);
        else
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        return;
    }
    if (s.renderStyle == kClearViewStyle || s.renderStyle == kWireframeStyle || IsElevationView(s))
        ClearColorOf(s.planBackgroundColor);
    else if (s.background3DStyle > kFastestQuality || MaterialsOff(s))
        ClearColorOf(s.background3DColor);
    else
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // Wireframe also matched the first branch above, so this has to come last for its own colour
    // to replace the plan background.
    if (s.renderStyle == kWireframeStyle)
        ClearColorOf(s.wireFrameColor);
}

// constinit sets the pointer at compile time, so a replacement installed during another file's
// static initialization is not overwritten later.
constinit Replaceable<void(const DocState&, bool)> SetFrameClearColor(&HostSetFrameClearColor);

namespace {

void DepthTestByStyle(const DocState& s)
{
    if (s.renderStyle == kWireframeStyle)
        glDisable(GL_DEPTH_TEST);
    else
        glEnable(GL_DEPTH_TEST);
}

// gluPickMatrix multiplies onto the current matrix, so this must run between glLoadIdentity and
// the projection call. It narrows the view to 2 by 2 pixels.
void LoadPickMatrixWhenPicking()
{
    if (!gGLPickMode)
        return;
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // GL counts window rows from the bottom: in a viewport 600 high, gPickY 100 becomes row 500.
    gluPickMatrix(gPickX, viewport[3] - gPickY, 2, 2, viewport);
}

void SetViewportFromView()
{
    const QSize size = LiveViewPixelSize();
    glViewport(0, 0, size.width(), size.height());
}

// The projection and, for an elevation view, its whole transform.
void IssueViewpoint(DocState& s)
{
    if (IsElevationView(s)) {
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        LoadElevationTransform(s, ComputeElevationBox(s, QSize(viewport[2], viewport[3])));
    } else {
        LoadPerspectiveProjection(gRTAspect);
    }
    DepthTestByStyle(s);
}

// Terrain in line and fill passes under a transient render style.
template <typename DrawGround>
void ClearViewGround(DocState& s, const RGBColor* lineColor, const RGBColor* fillColor, DrawGround draw)
{
    {
        // The ground functions of rt_site.cpp read the style from the current document, so it is
        // swapped there for each pass. Both passes share one display list: the first compiles it,
        // the second replays it. That works because these styles record neither colour nor polygon
        // mode, which are set here instead.
        ScopedGlobal<int16_t> style(s.renderStyle, kClearViewLineStyle);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        if (lineColor)
            SendRealTimeColor(s, lineColor->red, lineColor->green, lineColor->blue);
        draw();
    }
    {
        ScopedGlobal<int16_t> style(s.renderStyle, kClearViewFillStyle);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the fill slightly away from the eye, so it loses the depth comparison against
        // lines drawn at the same place.
        glPolygonOffset(1.0f, 1.0f);
        if (fillColor)
            SendRealTimeColor(s, fillColor->red, fillColor->green, fillColor->blue);
        draw();
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
}

void RealTimeGround(DocState& s)
{
    const bool topographyOn = !(s.setting222 & kHideTopography);
    // Style 6 gives the wireframe and ClearView styles the ground of RenderGLLot instead of
    // RTRenderGLLot; the solid style makes the same two calls either way.
    if (s.background3DStyle == 6 && !gGLPickMode && topographyOn) {
        DepthTestByStyle(s);
        if (s.renderStyle == kWireframeStyle) {
            glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
            RenderGLLot();
        } else if (s.renderStyle == kClearViewStyle) {
            ClearViewGround(s, nullptr, nullptr, [] { RenderGLLot(); });
        } else {
            RTRenderGLLotBase();
            RTRenderGLLot();
        }
        return;
    }
    // An elevation view that did not qualify for the branch above shows no ground.
    if (IsElevationView(s))
        return;
    if (s.renderStyle == kWireframeStyle) {
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        const RGBColor& c = s.landscapePlanColor;
        SendRealTimeColor(s, c.red, c.green, c.blue);
        RTRenderGLLot();
    } else if (s.renderStyle == kClearViewStyle) {
        ClearViewGround(s, &s.clearViewColor, &s.planBackgroundColor, [] { RTRenderGLLot(); });
    } else {
        RTRenderGLLotBase();
        RTRenderGLLot();
    }
}

}  // namespace

float FieldOfViewFor(const DocState& s) { return s.cameraMode == kFlyAround ? gChopperFOV : gWalkFOV; }

bool IsElevationView(const DocState& s) { return s.setting190 != 0; }

// Leaves GL_MODELVIEW as the current matrix, which ApplyCameraTransform counts on. gFOV is the
// vertical angle in degrees; geometry nearer than 1 or farther than 40000 units is clipped.
void LoadPerspectiveProjection(float aspect)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    LoadPickMatrixWhenPicking();
    gluPerspective(gFOV, aspect, 1.0, 40000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// GL applies the last call to a vertex first: the scene is moved until the eye sits at the origin,
// then turned by the heading, then tilted. In another order the eye would swing around the wrong
// point.
void ApplyCameraTransform(const DocState& s)
{
    if (s.cameraMode == kWalkThrough) {
        const float pitch = s.setting316 ? s.viewPitch : 0.0f;
        glRotatef(pitch, 1.0f, 0.0f, 0.0f);
        glRotatef(s.viewAngle, 0.0f, -1.0f, 0.0f);
        glTranslatef(-s.viewPoint.floatH, -s.walkEyeHeight, -s.viewPoint.floatV);
        return;
    }
    const float pitch = s.setting105;
    const float heading = s.setting106;
    const float distance = s.flyAltitude;
    const float p = pitch * kDegreesToRadians;
    const float a = heading * kDegreesToRadians;
    // With pitch 30, heading 0 and distance 1000 the target moves to (866, -500, 0); the 90 degree
    // turn takes it to (0, -500, -866) and the tilt to (0, 0, -1000), straight ahead at the full
    // distance.
    const float horizontal = distance * std::cos(p);
    glRotatef(pitch, 1.0f, 0.0f, 0.0f);
    glRotatef(90.0f + heading, 0.0f, 1.0f, 0.0f);
    glTranslatef(horizontal * std::cos(a), -distance * std::sin(p), horizontal * std::sin(a));
    glTranslatef(-s.viewTarget.floatH, -OrbitTargetHeight(s), -s.viewTarget.floatV);
}

float HostOrbitTargetHeight(const DocState&) { return 0.0f; }

constinit Replaceable<float(const DocState&)> OrbitTargetHeight(&HostOrbitTargetHeight);

ElevationBox ComputeElevationBox(const DocState& s, QSize viewport)
{
    ElevationBox box;
    Float3DRect b = EmptyBounds3D();
    if (gCurDocument)
        GetAllSpecialLayers3DBounds(gCurDocument->itsLayers, false, &b, false);
    // EmptyBounds3D doubles as the marker for "nothing found": b still equal to it in all six
    // fields means no layer added anything.
    const Float3DRect empty = EmptyBounds3D();
    const bool nothing = b.floatTop == empty.floatTop && b.floatLeft == empty.floatLeft &&
                         b.floatBack == empty.floatBack && b.floatBottom == empty.floatBottom &&
                         b.floatRight == empty.floatRight && b.floatFront == empty.floatFront;
    float halfWidth = 0.0f;
    switch (s.setting190) {
    case 1: box = {b.floatLeft, b.floatRight, 0, 0, 0}, halfWidth = (b.floatRight - b.floatLeft) / 2; break;
    case 2: box = {b.floatBack, b.floatFront, 0, 0, 270}, halfWidth = (b.floatFront - b.floatBack) / 2; break;
    // The limits are given along the view's own horizontal axis after the turn. Seen from behind,
    // x runs the other way, so bounds of 100 to 500 become -500 to -100; view 4 negates depth
    // likewise.
    case 3: box = {-b.floatRight, -b.floatLeft, 0, 0, 180}, halfWidth = (b.floatRight - b.floatLeft) / 2; break;
    case 4: box = {-b.floatFront, -b.floatBack, 0, 0, 90}, halfWidth = (b.floatFront - b.floatBack) / 2; break;
    default: break;
    }
    // The marker's values must not reach the projection, so an empty model returns zero limits and
    // keeps only its angle.
    if (nothing) {
        box.left = box.right = 0.0f;
        return box;
    }
    const int width = viewport.width() == 0 ? 1 : viewport.width();
    // Keeps a unit equally long on both axes: a half width of 200 in an 800 by 600 viewport gives
    // a half height of 150.
    box.halfHeight = halfWidth * static_cast<float>(viewport.height()) / static_cast<float>(width);
    box.shift = (b.floatBottom - b.floatTop) / 2;
    return box;
}

void LoadElevationTransform(DocState& s, const ElevationBox& box, float dx, float dy)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    LoadPickMatrixWhenPicking();
    glOrtho(box.left + dx, box.right + dx, -box.halfHeight + dy, box.halfHeight + dy, -30000.0, 30000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(box.angle, 0.0f, -1.0f, 0.0f);
    glTranslatef(0.0f, -box.shift, 0.0f);
    // A factor of 0 would flatten the model and a negative one mirror it.
    if (s.setting160 <= 0.0f)
        s.setting160 = 1.0f;
    // Issued last, so it acts on vertices first: the model grows about the world origin and the
    // shift is not scaled. At zoom 2 a point 120 high goes to 240 and, with a shift of 120, ends
    // at 120.
    if (s.setting160 != 1.0f)
        glScalef(s.setting160, s.setting160, s.setting160);
}

void SendRealTimeColor(const DocState& s, uint16_t red, uint16_t green, uint16_t blue)
{
    // Dividing by 257 maps both ends exactly: 65535 gives 255, and 30840 gives 120.
    glColor4ub(static_cast<GLubyte>(red / 257), static_cast<GLubyte>(green / 257), static_cast<GLubyte>(blue / 257),
               static_cast<GLubyte>(s.clearViewOpacity & 0xFF));
}

uint16_t ClearViewFillComponent(uint16_t line, uint16_t background)
{
    // Floating point lets the difference go negative for a darker background: 0 toward 65535 gives
    // 57015, 65535 toward 0 gives 8519. The result stays between the inputs, so the cast cannot
    // wrap.
    return static_cast<uint16_t>(static_cast<int32_t>((static_cast<float>(background) - line) * 0.87f + line));
}

void ResetViewpointDisplayList() { DeleteList(gViewpointDisplayList); }
void ResetBackgroundDisplayList() { DeleteList(gBackgroundDisplayList); }
void ResetLotDisplayList() { DeleteList(gLotDisplayList); }
void ResetFlatLotDisplayList() { DeleteList(gFlatLotDisplayList); }
void ResetBaseLotDisplayList() { DeleteList(gBaseLotDisplayList); }
void SetCameraPosition() {}

void RTInitializeGLScene()
{
    DocState* settings = CurrentDocState();
    if (!settings || !BeginLiveViewFrame())
        return;
    const DocState& s = *settings;
    gFOV = FieldOfViewFor(s);
    ResetSceneDisplayList();
    ResetViewpointDisplayList();
    ResetBackgroundDisplayList();
    ResetLotDisplayList();
    ResetFlatLotDisplayList();
    ResetBaseLotDisplayList();
    const QSize size = LiveViewPixelSize();
    glViewport(0, 0, size.width(), size.height());
    gRTAspect = static_cast<float>(size.width()) / static_cast<float>(size.height());
    // Stays in force for the coming frames, since RTSetViewpoint clears without setting a colour.
    SetFrameClearColor(s, false);
    glShadeModel(GL_FLAT);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);
    LoadPerspectiveProjection(gRTAspect);
    DepthTestByStyle(s);
}

void RTSetViewpoint(DocState* settings)
{
    if (!settings || !BeginLiveViewFrame())
        return;
    DocState& s = *settings;
    const bool elevation = IsElevationView(s);
    const bool lineStyle = s.renderStyle == kClearViewStyle || s.renderStyle == kWireframeStyle;
    const bool fast = s.background3DStyle > kFastestQuality;
    // The stencil in the same clear: the rasterizer clears depth or stencil
    // alone pixel by pixel, both in one go.
    if (lineStyle || fast || elevation || MaterialsOff(s) || s.backgroundTextureID > 19999)
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    else
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    gCurrentStencilValue = 2;
    // Comes before the viewpoint because the host's background loads its own projection and
    // model-view matrices, which the viewpoint then replaces.
    if (!lineStyle && !fast && !gGLPickMode && !elevation && !MaterialsOff(s))
        RTRenderGLBackground();
    // The viewport is not part of the list, and IssueViewpoint reads it back to size the elevation
    // box.
    if (elevation)
        SetViewportFromView();
    if (gViewpointDisplayList != 0) {
        glCallList(gViewpointDisplayList);
    } else {
        // Compiling also applies the viewpoint to this frame. If GL gives no list name, the calls
        // are issued directly and the next frame tries again.
        gViewpointDisplayList = glGenLists(1);
        if (gViewpointDisplayList != 0)
            glNewList(gViewpointDisplayList, GL_COMPILE_AND_EXECUTE);
        IssueViewpoint(s);
        if (gViewpointDisplayList != 0)
            glEndList();
    }
    if (!elevation)
        ApplyCameraTransform(s);
    // Ground hits are reported under name 1. glLoadName replaces the top of the name stack, so the
    // picking caller must have pushed an entry.
    if (gGLPickMode)
        glLoadName(1);
    // GL transforms a clip plane by the model-view matrix in force when it is given, so this
    // follows the camera.
    SetSlicePlaneBounds();
    ComputeSlicePlane();
    LoadSlicePlane();
    if (s.setting189) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    RealTimeGround(s);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    if (s.setting189)
        glDisable(GL_BLEND);
}

void RealTimeRenderAllGLPlaneObjects(PlaneObject* first)
{
    DocState* settings = CurrentDocState();
    if (!first || !settings)
        return;
    const DocState& s = *settings;
    // Relies on the slice plane that RTSetViewpoint loaded earlier in the frame.
    if (s.cutAwayLevel != 0)
        glEnable(GL_CLIP_PLANE0);
    DepthTestByStyle(s);
    if (s.setting189) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    if (s.renderStyle == kWireframeStyle) {
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        RealTimeRenderGLPlaneObjects(first);
    } else if (s.renderStyle == kClearViewStyle) {
        // Outlines go first, then the same planes filled and pushed back by the offset, so the
        // fill covers lines behind it while its own outline stays visible.
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        SendRealTimeColor(s, s.clearViewColor.red, s.clearViewColor.green, s.clearViewColor.blue);
        RealTimeRenderGLPlaneObjects(first);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.0f, 1.0f);
        const RGBColor& line = s.clearViewColor;
        const RGBColor& back = s.planBackgroundColor;
        SendRealTimeColor(s, ClearViewFillComponent(line.red, back.red), ClearViewFillComponent(line.green, back.green),
                          ClearViewFillComponent(line.blue, back.blue));
        RealTimeRenderGLPlaneObjects(first);
        glDisable(GL_POLYGON_OFFSET_FILL);
    } else {
        RealTimeRenderGLPlaneObjects(first);
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    if (s.setting189)
        glDisable(GL_BLEND);
    // Switched off whether or not it was on, so the cut does not carry over into the next frame's
    // ground.
    glDisable(GL_CLIP_PLANE0);
}

void RTFinalizeGLScene()
{
    if (!CurrentLiveViewTarget())
        return;
    ShowLiveViewFrame();
}
