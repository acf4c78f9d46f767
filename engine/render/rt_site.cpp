/*
 * Draws what lies around the model in the real-time view: a background picture or colour, the lot
 * as a flat quad or a terrain grid, the block of earth beneath it, and picture planes for plants
 * and photos. Background and ground pieces have display lists compiled on first use and replayed
 * until deleted, so the textures, colours and style read while compiling stay fixed until then.
 * The background quad itself is drawn outside its list from the gBackground globals, which lets
 * AnimateBackground slide the picture as the camera turns.
 */
#include "engine/render/rt_site.h"

#include "engine/construct3d/plane_records.h"
#include "engine/model/color_conversions.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/document_lists.h"
#include "engine/model/globals.h"
#include "engine/model/palettes.h"
#include "engine/model/projection.h"
#include "engine/model/objects.h"
#include "engine/model/plane_objects.h"
#include "engine/model/records.h"
#include "engine/model/support_folders.h"
#include "engine/model/terrain_elevation.h"
#include "engine/model/units.h"
#include "engine/model/terrain_grid.h"
#include "engine/model/texture_info.h"
#include "engine/render/ground_surface.h"
#include "engine/render/material_rules.h"
#include "engine/render/render_hooks_install.h"
#include "engine/render/shading.h"
#include "engine/render/texture_loading.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <string>
#include <vector>

uint32_t gBackgroundDisplayList;
uint32_t gLotDisplayList;
uint32_t gFlatLotDisplayList;
uint32_t gBaseLotDisplayList;
int32_t gBackgroundTextureID;
float gBackgroundWidth;
float gBackgroundHeight;
int32_t gBackgroundRed;
int32_t gBackgroundGreen;
int32_t gBackgroundBlue;
// Horizontal texture coordinates of the background quad, in the order top left, top right, bottom
// right, bottom left.
float gBackgroundVertices[4];
uint8_t gAnimateBackground;

namespace {
// The start-up values of the globals above, set again by every ResetEngineGlobals.
void ResetRtSiteGlobals()
{
    gBackgroundDisplayList = 0;
    gLotDisplayList = 0;
    gFlatLotDisplayList = 0;
    gBaseLotDisplayList = 0;
    gBackgroundTextureID = 0;
    gBackgroundWidth = 100.0f;
    gBackgroundHeight = 100.0f;
    gBackgroundRed = 0;
    gBackgroundGreen = 0;
    gBackgroundBlue = 0;
    gBackgroundVertices[0] = 0.0f;
    gBackgroundVertices[1] = 1.0f;
    gBackgroundVertices[2] = 1.0f;
    gBackgroundVertices[3] = 0.0f;
    gAnimateBackground = 1;
}
[[maybe_unused]] const bool sGlobalsRegistered = [] {
    ResetRtSiteGlobals();
    return RegisterGlobalsReset(&ResetRtSiteGlobals);
}();
}  // namespace

Replaceable<void()> RTRenderGLLot(&HostRTRenderGLLot);

namespace {

constexpr int32_t kNoBackgroundAnimation = 64;
// The bytes 64, 120 and 48 times 257, the same green RTRenderGLFlatLot uses at fast speeds, so
// flat and terrain ground match.
constexpr RGBColor kFastGroundGreen{16448, 30840, 12336};

void DepthTestByStyle(const DocState& s)
{
    if (s.renderStyle == kWireframeStyle)
        glDisable(GL_DEPTH_TEST);
    else
        glEnable(GL_DEPTH_TEST);
}

// Filters and environment by navigation speed; custom textures get the
// alpha test and nearest filters.
void BindGroundTexture(int32_t texture, const DocState& s)
{
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    // Up to style 7 a texture is smoothed and multiplied by the current colour; at 8 it is still
    // multiplied but no longer smoothed; from 9 on it replaces the colour.
    GLint filter = s.background3DStyle <= 7 ? GL_LINEAR : GL_NEAREST;
    if (texture >= kFirstCustomTextureID) {
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0.5f);
        // Overrides the choice by speed: smoothing would mix the see-through texels into the edge
        // of the picture.
        filter = GL_NEAREST;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, s.background3DStyle <= 8 ? GL_MODULATE : GL_REPLACE);
}

void UnbindTexture()
{
    glDisable(GL_TEXTURE_2D);
    // BindGroundTexture switches this on for custom textures. Left on, it would drop every later
    // fragment with an alpha of 0.5 or less.
    glDisable(GL_ALPHA_TEST);
}

// Begins compiling `list` while executing, or calls it; false when it was called.
bool BeginListOnce(uint32_t& list)
{
    // glIsList catches a name that no longer belongs to a list, which is then compiled afresh
    // instead of called. On false a caller must return at once; on true it has to close the list
    // on every path. If GL has no name to give, the result is still true: the drawing goes
    // straight to the frame and EndList skips its call.
    if (list != 0 && glIsList(list)) {
        glCallList(list);
        return false;
    }
    list = glGenLists(1);
    if (list != 0)
        glNewList(list, GL_COMPILE_AND_EXECUTE);
    return true;
}

void EndList(uint32_t list)
{
    if (list != 0)
        glEndList();
}

void BackgroundQuad()
{
    // One colour over the whole view is a clear, which the rasterizer does
    // without shading a fragment.
    if (!gBackgroundTextureID && !glIsEnabled(GL_LIGHTING) && !glIsEnabled(GL_FOG) &&
        !glIsEnabled(GL_STENCIL_TEST)) {
        // The previous clear colour is put back below, because RTSetViewpoint clears later frames
        // with the one set when the interaction started.
        GLfloat previous[4] = {};
        glGetFloatv(GL_COLOR_CLEAR_VALUE, previous);
        glClearColor(static_cast<float>(gBackgroundRed) / 255.0f, static_cast<float>(gBackgroundGreen) / 255.0f,
                     static_cast<float>(gBackgroundBlue) / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(previous[0], previous[1], previous[2], previous[3]);
        return;
    }
    glBegin(GL_QUADS);
    glColor3ub(static_cast<GLubyte>(gBackgroundRed), static_cast<GLubyte>(gBackgroundGreen),
               static_cast<GLubyte>(gBackgroundBlue));
    const float w = gBackgroundWidth, h = gBackgroundHeight;
    // The third entry is the vertical texture coordinate, 1 at the top and 0 at the bottom; the
    // quad itself lies at depth 0.
    const float corners[4][3] = {{-w, h, 1.0f}, {w, h, 1.0f}, {w, -h, 0.0f}, {-w, -h, 0.0f}};
    for (int i = 0; i < 4; ++i) {
        if (gBackgroundTextureID)
            glTexCoord2f(gBackgroundVertices[i], corners[i][2]);
        glVertex3f(corners[i][0], corners[i][1], 0.0f);
    }
    glEnd();
}

void DeleteList(uint32_t& list)
{
    if (list != 0)
        glDeleteLists(list, 1);
    list = 0;
}

}  // namespace

void DeleteSiteDisplayLists()
{
    DeleteList(gBackgroundDisplayList);
    DeleteList(gLotDisplayList);
    DeleteList(gFlatLotDisplayList);
    DeleteList(gBaseLotDisplayList);
}

// The background projection spans 200 by 200 units whatever the shape of the view, so the quad is
// enlarged along the shorter side to keep the picture undistorted. For 800 by 400 pixels the half
// height becomes 200: the quad covers 800 by 800 pixels, and its top and bottom quarters fall
// outside the view. A side of 0 counts as 1 in the division.
void BackgroundHalfSizes(int32_t width, int32_t height, float& halfWidth, float& halfHeight)
{
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    halfWidth = halfHeight = 100.0f;
    if (w > h)
        halfHeight = 100.0f * w / (h != 0.0f ? h : 1.0f);
    else if (h > w)
        halfWidth = 100.0f * h / (w != 0.0f ? w : 1.0f);
}

RGBColor SkyColor(const DocState& s)
{
    if (!IsTextureAPalette(s.backgroundTextureID))
        return s.background3DColor;
    const RGBColor entry = GetPaletteRGBColor(s.backgroundTextureID);
    // Palette components are 8-bit values; times 257 they fill the 16-bit range, 255 becoming
    // 65535.
    return {static_cast<uint16_t>(entry.red * 257), static_cast<uint16_t>(entry.green * 257),
            static_cast<uint16_t>(entry.blue * 257)};
}

RGBColor BackgroundColor(const DocState& s)
{
    RGBColor color = SkyColor(s);
    if (s.backgroundLighting && s.renderStyle == kSolidStyle) {
        // Hue and saturation stay, while the brightness is replaced by the larger of the scene's
        // and the sun's. A scene value of 0.4 with the sun at 60 gives 0.6, stored as 39321. The
        // clamp keeps a sun setting above 100 from overflowing 16 bits.
        const float t = SceneBrightnessValue(s.shadingContrast);
        const float u = s.sunEnabled ? static_cast<float>(s.lightBrightness) / 100.0f : 0.0f;
        HSVColor hsv;
        RGBtoHSV(&color, &hsv);
        hsv.value = static_cast<uint16_t>(std::clamp(std::max(t, u), 0.0f, 1.0f) * 65535.0f);
        HSVtoRGB(&hsv, &color);
    }
    return color;
}

constinit Replaceable<void()> RTRenderGLBackground(&HostRTRenderGLBackground);

// The list holds the texture state and the matrices but not the quad, whose texture coordinates
// can change with every turn of the camera. On a replay BackgroundQuad works from the size,
// texture and colour globals that the compiling frame left behind.
void HostRTRenderGLBackground()
{
    const DocState* s = CurrentDocState();
    if (!s)
        return;
    if (gBackgroundDisplayList != 0 && glIsList(gBackgroundDisplayList)) {
        glCallList(gBackgroundDisplayList);
    } else {
        gBackgroundDisplayList = glGenLists(1);
        if (gBackgroundDisplayList != 0)
            glNewList(gBackgroundDisplayList, GL_COMPILE_AND_EXECUTE);
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        // Worked out only while compiling, so a view of another shape needs the background list
        // dropped first.
        BackgroundHalfSizes(viewport[2], viewport[3], gBackgroundWidth, gBackgroundHeight);
        int32_t texture = s->backgroundTextureID;
        if (IsTextureAPalette(texture))
            texture = GetPaletteTextureID(texture);
        if (texture < 1 || (s->setting222 & kHideMaterials) || s->background3DStyle >= 10)
            texture = 0;
        // Pictures are loaded on demand here only while picking. Otherwise one that GL does not
        // know yet falls back to the plain colour.
        if (texture && gGLPickMode)
            EnsureGLTextureLoaded(texture);
        if (texture && !glIsTexture(static_cast<GLuint>(texture)))
            texture = 0;
        gBackgroundTextureID = texture;
        const GLint env = s->background3DStyle <= 8 ? GL_MODULATE : GL_REPLACE;
        if (texture) {
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, env);
            if (texture >= kFirstCustomTextureID) {
                glEnable(GL_ALPHA_TEST);
                glAlphaFunc(GL_GREATER, 0.5f);
            }
        } else {
            glDisable(GL_TEXTURE_2D);
        }
        const RGBColor color = BackgroundColor(*s);
        gBackgroundRed = color.red / 257;
        gBackgroundGreen = color.green / 257;
        gBackgroundBlue = color.blue / 257;
        // With the depth test off GL writes no depth either, so nothing drawn later can fall
        // behind the background. BackgroundQuad still runs in this state; the test is restored
        // after it.
        glDisable(GL_DEPTH_TEST);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-100, 100, -100, 100, -100, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        EndList(gBackgroundDisplayList);
    }
    BackgroundQuad();
    DepthTestByStyle(*s);
    UnbindTexture();
}

void AnimateBackground(DocState* s)
{
    if (!s || (s->setting222 & kNoBackgroundAnimation))
        return;
    const bool fly = s->cameraMode == kFlyAround;
    const float heading = fly ? s->setting106 : s->viewAngle;
    // A quarter turn moves the picture by one whole width, so a full circle is four widths and
    // closes without a jump. Walking at heading 45 shows -0.5 to 0.5; coordinates outside 0 to 1
    // need a repeating texture.
    const float s0 = heading / -90.0f;
    // A growing heading turns the walking camera left but the orbiting one right. Running the span
    // backward while flying makes the picture slide the other way to match: heading 45 then gives
    // -0.5 to -1.5.
    const float s1 = fly ? s0 - 1.0f : s0 + 1.0f;
    gBackgroundVertices[0] = s0;
    gBackgroundVertices[1] = s1;
    gBackgroundVertices[2] = s1;
    gBackgroundVertices[3] = s0;
}

// To be called after the heading changes and before the frame is drawn, since the quad reads the
// coordinates at that moment.
void SetCameraAngle()
{
    if (gAnimateBackground && CurrentDocState())
        AnimateBackground(CurrentDocState());
}

void HostRTRenderGLLotBase()
{
    const DocState* s = CurrentDocState();
    // The walls follow the grid only when a terrain file is named and the grid is not level;
    // otherwise straight walls fit the flat lot.
    if (s)
        RTRenderGLLotBaseFollowing(s->terrainFilePath[0] != '\0' && !IsTopoGridZeroFlat());
}
constinit Replaceable<void()> RTRenderGLLotBase(&HostRTRenderGLLotBase);

void RTRenderGLLotBaseFollowing(bool followGrid)
{
    const DocState* s = CurrentDocState();
    if (!s)
        return;
    const int16_t mode = s->renderStyle;
    // Checked before BeginListOnce, so a hidden base neither replays an old list nor compiles an
    // empty one.
    if (mode == kWireframeStyle || mode == kClearViewLineStyle || mode == kClearViewFillStyle ||
        (s->setting222 & kHideTopography))
        return;
    if (!BeginListOnce(gBaseLotDisplayList))
        return;
    glDisable(GL_TEXTURE_2D);
    DepthTestByStyle(*s);
    glDisable(GL_DITHER);
    SendGroundColor(kEarthColor, 255);
    const FloatRect& lot = s->lotBounds;
    DrawLotBaseBottom(lot);
    // Truncated as in DrawRTTerrain, so the walls end where the terrain does: a spacing of 120.7
    // over 10 columns gives a width of 1200, not 1207.
    const float step = std::trunc(s->terrainGridSpacing);
    if (!followGrid || !gTopographyGrid || step < 1.0f) {
        DrawLotBaseWalls(lot, kLotBaseDepth);
    } else {
        const int32_t rows = gTopoRowCnt, columns = gTopoColumnCnt;
        // Each row holds one more height than there are cells. With 10 columns, column 3 of row 2
        // is entry 3 + 2 x 11 = 25.
        const size_t width = static_cast<size_t>(columns) + 1;
        auto h = [width](int32_t c, int32_t r) {
            return gTopographyGrid[static_cast<size_t>(c) + static_cast<size_t>(r) * width];
        };
        const float L = lot.floatLeft, R = L + step * static_cast<float>(columns);
        // Row 0 lies at z = -floatBottom and rows advance toward larger z, the same placing
        // DrawRTTerrain uses.
        const float N = -lot.floatBottom, F = step * static_cast<float>(rows) - lot.floatBottom;
        const float d = kLotBaseDepth;
        auto quad = [](float x1, float y1, float z1, float x2, float y2, float z2, float x3, float y3, float z3,
                       float x4, float y4, float z4) {
            glBegin(GL_QUADS);
            glVertex3f(x1, y1, z1);
            glVertex3f(x2, y2, z2);
            glVertex3f(x3, y3, z3);
            glVertex3f(x4, y4, z4);
            glEnd();
        };
        // One quad per side, joining the grid's corner heights to the common depth; heights
        // between the corners do not bend the top edge.
        quad(L, h(0, 0), N, R, h(columns, 0), N, R, d, N, L, d, N);
        quad(L, h(0, rows), F, R, h(columns, rows), F, R, d, F, L, d, F);
        quad(L, h(0, 0), N, L, h(0, rows), F, L, d, F, L, d, N);
        quad(R, h(columns, 0), N, R, h(columns, rows), F, R, d, F, R, d, N);
    }
    DepthTestByStyle(*s);
    EndList(gBaseLotDisplayList);
}

void RTRenderGLFlatLot()
{
    const DocState* s = CurrentDocState();
    if (!s)
        return;
    if (!BeginListOnce(gFlatLotDisplayList))
        return;
    const int16_t mode = s->renderStyle;
    const bool lineStyle = mode == kWireframeStyle || mode == kClearViewLineStyle || mode == kClearViewFillStyle;
    const bool fast = s->background3DStyle >= 9;
    int32_t texture = 0;
    if (!lineStyle && !fast && !(s->setting222 & kHideMaterials)) {
        texture = s->lotTextureID;
        if (IsTextureAPalette(texture))
            texture = GetPaletteTextureID(texture);
        if (texture < 1)
            texture = 0;
        if (texture && gGLPickMode)
            EnsureGLTextureLoaded(texture);
        if (texture && !glIsTexture(static_cast<GLuint>(texture)))
            texture = 0;
    }
    const FloatRect& lot = s->lotBounds;
    float sRepeat = 1.0f, tRepeat = 1.0f;
    if (texture) {
        ComputeTextureScale(texture, lot.floatRight - lot.floatLeft, lot.floatBottom - lot.floatTop, sRepeat,
                            tRepeat);
        // The scale is a percentage: 8 repeats at 200 become 4, each twice as large. A scale of 0
        // is skipped, as it would divide by zero.
        if (s->lotTextureScale.x != 0)
            sRepeat /= s->lotTextureScale.x / 100.0f;
        if (s->lotTextureScale.y != 0)
            tRepeat /= s->lotTextureScale.y / 100.0f;
        BindGroundTexture(texture, *s);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    // The line styles record no colour, so the one that RealTimeGround or ClearViewGround sent
    // beforehand holds on every replay.
    if (!lineStyle) {
        const RGBColor color = fast ? RGBColor{64 * 257, 120 * 257, 48 * 257}
                                    : WithHSVValue(GroundBaseColor(*s), SceneBrightnessValue(s->shadingContrast));
        SendGroundColor(color, s->clearViewOpacity);
    }
    // The ground must never hide what is drawn after it.
    if (!gGLPickMode && s->background3DStyle != 6)
        glDisable(GL_DEPTH_TEST);
    const float L = lot.floatLeft, R = lot.floatRight, T = lot.floatTop, B = lot.floatBottom;
    glBegin(GL_QUADS);
    glTexCoord2f(0, tRepeat);
    glVertex3f(L, 0, B);
    glTexCoord2f(sRepeat, tRepeat);
    glVertex3f(R, 0, B);
    glTexCoord2f(sRepeat, 0);
    glVertex3f(R, 0, T);
    glTexCoord2f(0, 0);
    glVertex3f(L, 0, T);
    glEnd();
    // Recorded in the list, so a replay turns the depth test back on as well.
    DepthTestByStyle(*s);
    UnbindTexture();
    EndList(gFlatLotDisplayList);
}

namespace {

// The terrain cells as plain polygons with shaded corner colours.
void DrawRTTerrain(const DocState& s)
{
    // Expects gTopographyGrid to hold (columns + 1) x (rows + 1) heights and the truncated spacing
    // to be at least 1; RTRenderGround has checked the spacing.
    if (!BeginListOnce(gLotDisplayList))
        return;
    const int16_t mode = s.renderStyle;
    const bool plain = mode == kWireframeStyle || mode == kClearViewLineStyle || mode == kClearViewFillStyle ||
                       mode == kClearViewStyle;
    const bool fast = s.background3DStyle >= 9;
    int32_t texture = 0;
    if (!plain && !fast && !(s.setting222 & kHideMaterials)) {
        texture = s.lotTextureID;
        if (IsTextureAPalette(texture))
            texture = GetPaletteTextureID(texture);
        if (texture < 1 || !glIsTexture(static_cast<GLuint>(texture)))
            texture = 0;
    }
    const FloatRect& lot = s.lotBounds;
    const float spacing = s.terrainGridSpacing, step = std::trunc(spacing);
    float sStep = 4.0f, tStep = 4.0f;
    if (texture) {
        ComputeTextureScale(texture, lot.floatRight - lot.floatLeft, lot.floatBottom - lot.floatTop, sStep, tStep);
        // ComputeTextureScale counts repeats over the whole lot; dividing by the cells along a
        // side gives the advance per cell. With 8 repeats over a lot 2400 wide at spacing 120,
        // that is 20 cells and 0.4 per cell.
        sStep /= (lot.floatRight - lot.floatLeft) / spacing;
        tStep /= (lot.floatBottom - lot.floatTop) / spacing;
        if (s.lotTextureScale.x != 0)
            sStep /= s.lotTextureScale.x / 100.0f;
        if (s.lotTextureScale.y != 0)
            tStep /= s.lotTextureScale.y / 100.0f;
        BindGroundTexture(texture, s);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    const RGBColor base = fast ? kFastGroundGreen : GroundBaseColor(s);
    const int32_t rows = gTopoRowCnt, columns = gTopoColumnCnt;
    const size_t width = static_cast<size_t>(columns) + 1;
    // Carries the shades of one row of corners over to the next, so a corner shared by two rows
    // has the same colour in both.
    std::unique_ptr<RGBColor[]> rowColors(new (std::nothrow) RGBColor[width]());
    if (!rowColors) {
        // Leave no list open to swallow the rest of the frame.
        glEndList();
        // Dropping the half-built list lets the next frame try again.
        glDeleteLists(gLotDisplayList, 1);
        gLotDisplayList = 0;
        UnbindTexture();
        return;
    }
    struct Corner {
        float x, h, z, s, t;
        RGBColor color;
    };
    auto at = [&](int32_t c, int32_t r) {
        return Corner{lot.floatLeft + step * static_cast<float>(c),
                      gTopographyGrid[static_cast<size_t>(c) + static_cast<size_t>(r) * width],
                      step * static_cast<float>(r) - lot.floatBottom, sStep * static_cast<float>(c),
                      tStep * static_cast<float>(r), base};
    };
    // One primitive for the whole grid: the list then runs as one batch.
    glBegin(GL_QUADS);
    for (int32_t r = 0; r < rows; ++r) {
        // A cell needs the corner pair of the column before it, which these two keep. Column 0
        // therefore only fills them and draws nothing, and the loop includes the last column: 10
        // cells have 11 corners.
        Corner leftNear{}, leftFar{};
        for (int32_t c = 0; c <= columns; ++c) {
            Corner near = at(c, r), far = at(c, r + 1);
            float a = 0, b = 0, cc = 0, d = 0;
            // The second point lies one step to the right of near at the same height, so the plane
            // tilts only with the rise from near to far; a slope along the row does not enter the
            // shade. Negating z returns to the model's axis.
            CalcParametric(near.x, near.h, -near.z, near.x + step, near.h, -near.z, far.x, far.h, -far.z, &a, &b,
                           &cc, &d);
            ScalePlaneNormal(a, b, cc);
            HSVColor hsv;
            RGBtoHSV(&base, &hsv);
            int32_t saturation = hsv.saturation, value = hsv.value;
            ComputeShading(1.0f, a, b, cc, &saturation, &value, 1);
            // Clamped before it is narrowed to 16 bits, so an out-of-range shade cannot wrap
            // around to a wrong brightness.
            hsv.value = static_cast<uint16_t>(std::clamp(value, 0, 65535));
            HSVtoRGB(&hsv, &far.color);
            // Row 0 has no row before it and uses its own shade on both edges. Later rows read
            // what the previous row stored for this column, which must happen before the store
            // further down overwrites it.
            near.color = r == 0 ? far.color : rowColors[static_cast<size_t>(c)];
            if (c >= 1) {
                // Goes around the cell in order, so the quad does not cross itself. Under GL_FLAT
                // the corner sent last, leftFar, gives the whole cell its colour.
                for (const Corner* p : {&leftNear, &near, &far, &leftFar}) {
                    if (!plain)
                        SendGroundColor(p->color, s.clearViewOpacity);
                    if (texture)
                        glTexCoord2f(p->s, p->t);
                    glVertex3f(p->x, p->h, p->z);
                }
            }
            rowColors[static_cast<size_t>(c)] = far.color;
            leftNear = near;
            leftFar = far;
        }
    }
    glEnd();
    UnbindTexture();
    EndList(gLotDisplayList);
}

}  // namespace

void RTRenderGround(bool terrainNamed, int16_t fastLimit)
{
    const DocState* s = CurrentDocState();
    if (!s)
        return;
    DepthTestByStyle(*s);
    const bool topographyOff = s->setting222 & kHideTopography;
    // A truncated spacing of 0 would put all columns on one line. With the host's limit of 9,
    // style 9 still gets the terrain, in plain green, while style 10 gets the flat lot.
    if (!terrainNamed || topographyOff || s->background3DStyle > fastLimit || std::trunc(s->terrainGridSpacing) < 1.0f) {
        // In the ClearView fill pass a flat lot keeps just the outline from the line pass, unless
        // topography is hidden.
        if (s->renderStyle == kClearViewFillStyle && !topographyOff)
            return;
        RTRenderGLFlatLot();
        return;
    }
    // A level grid needs no cells, as one quad shows the same surface.
    if (IsTopoGridZeroFlat()) {
        RTRenderGLFlatLot();
        return;
    }
    DrawRTTerrain(*s);
}

void HostRTRenderGLLot()
{
    const DocState* s = CurrentDocState();
    RTRenderGround(s && s->terrainFilePath[0] != '\0', 9);
}

namespace {

struct Point3 {
    double x, y, z;
};

Point3 Unit(const Point3& from, const Point3& to)
{
    const double dx = to.x - from.x, dy = to.y - from.y, dz = to.z - from.z;
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Points that coincide have no direction; the zero vector avoids dividing by zero.
    if (length == 0.0)
        return {0, 0, 0};
    return {dx / length, dy / length, dz / length};
}

// A snapshot of the GL matrices and viewport, taken on construction. Build it after the camera has
// been loaded and outside glBegin and glEnd, where glGet calls are errors; later matrix changes do
// not reach it.
struct Camera {
    GLdouble model[16], projection[16];
    GLint viewport[4];
    Camera()
    {
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
    }
    // The unit vector from p to the point shown dx, dy pixels away at p's depth.
    bool ScreenDirection(const Point3& p, double dx, double dy, Point3& direction) const
    {
        GLdouble wx, wy, wz, ox, oy, oz;
        // Goes to window coordinates, moves there by pixels and comes back at the same window
        // depth. Window y grows upward, so a positive dy points up the screen.
        if (!gluProject(p.x, p.y, p.z, model, projection, viewport, &wx, &wy, &wz))
            return false;
        if (!gluUnProject(wx + dx, wy + dy, wz, model, projection, viewport, &ox, &oy, &oz))
            return false;
        direction = Unit(p, {ox, oy, oz});
        return true;
    }
};

// The plant picture as a 256 x 256 RGBA texture with pure black transparent.
bool LoadPlantTexture(int32_t texture, const Objex* base, bool wireframe)
{
    std::string path;
    // A plant with its own picture carries the full path in typeData. Other plants, and every
    // plant in wireframe, get a file name looked up from the texture ID.
    if (base->subtype != kOwnPicturePlantSubtype || wireframe) {
        const OptionalPath folder = wireframe ? LocalDomainTexturePath() : LocalDomainUserSharedTexturePath();
        std::string name;
        if (!folder || !GetTextureFileNameFromID(texture, name) || name.empty())
            return false;
        path = *folder + "/" + name;
    } else {
        if (!base->typeData)
            return false;
        path = static_cast<const char*>(base->typeData);
    }
    const std::unique_ptr<DIBImage> image = LoadGLDIBImage(path.c_str());
    std::unique_ptr<uint8_t[]> rgba = image ? ConvertTextureToRGBA(image.get(), 1.0f) : nullptr;
    if (!rgba)
        return false;
    SetTextureAlpha(rgba.get(), 0.0f);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // GL reads the full kPlantPictureSize square whatever the size of the file, so the converted
    // buffer has to hold that many pixels.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kPlantPictureSize, kPlantPictureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.get());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    if (base->subtype == kOwnPicturePlantSubtype) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }
    return true;
}

}  // namespace

namespace {

// Turns a four-cornered footprint into a picture that faces the viewer: it finds the foot point,
// goes up the screen by the billboard height and spreads half the width to each side at both ends.
// corners is written only on success, in the order top left, top right, bottom right, bottom left.
bool BillboardCornersUnder(const Camera& camera, const PlaneObject& object, const DocState& s, double corners[4][3])
{
    const Plane* plane = object.firstPlane;
    const Objex* base = object.baseObject;
    if (!base || !plane || plane->vertexCount != 4 || !plane->vertices)
        return false;
    const PlaneVertex* v = plane->vertices;
    // The middle of the footprint, on the terms that vertices 0 and 1 span x and vertices 1 and 2
    // span z: x values of 10 and 50 give 30.
    Point3 b{(v[0].x + v[1].x) / 2.0, 0.0, (v[1].z + v[2].z) / 2.0};
    b.y = base->followsTerrain ? -GetTopoElevationAtGridPt(static_cast<float>(b.x), static_cast<float>(b.z))
                               : ConvertWorldToScreen(base->baseElevation, &s, false);
    Point3 right, up, topRight;
    // Up is the screen's direction, not the world's, so the picture leans with a tilted camera.
    if (!camera.ScreenDirection(b, 100, 0, right) || !camera.ScreenDirection(b, 0, 100, up))
        return false;
    const double half = object.billboardHalfWidth, height = object.billboardHeight;
    const Point3 top{b.x + up.x * height, b.y + up.y * height, b.z + up.z * height};
    if (!camera.ScreenDirection(top, 100, 0, topRight))
        return false;
    const Point3 points[4] = {
        {top.x - topRight.x * half, top.y - topRight.y * half, top.z - topRight.z * half},
        {top.x + topRight.x * half, top.y + topRight.y * half, top.z + topRight.z * half},
        {b.x + right.x * half, b.y + right.y * half, b.z + right.z * half},
        {b.x - right.x * half, b.y - right.y * half, b.z - right.z * half},
    };
    for (int i = 0; i < 4; ++i) {
        corners[i][0] = points[i].x;
        corners[i][1] = points[i].y;
        corners[i][2] = points[i].z;
    }
    return true;
}

}  // namespace

// Takes a fresh snapshot of the matrices on each call, so the camera must already be loaded in GL.
bool PlantBillboardCorners(const PlaneObject& object, const DocState& s, double corners[4][3])
{
    return BillboardCornersUnder(Camera(), object, s, corners);
}

void RTRenderGLPlantObject(PlaneObject* object) { RTRenderGLPlantObjects(std::span<PlaneObject* const>(&object, 1)); }

// Works in two passes: the first finds corners and loads missing pictures, the second only draws.
// Loading binds textures, which GL forbids between glBegin and glEnd, so it cannot happen inside
// the runs of quads. A plant without a base object, a texture or usable corners is skipped and the
// rest go on.
void RTRenderGLPlantObjects(std::span<PlaneObject* const> plants)
{
    const DocState* s = CurrentDocState();
    if (!s || plants.empty())
        return;
    const bool wireframe = s->renderStyle == kWireframeStyle;
    if (s->setting189 && !wireframe)
        return;
    struct Billboard {
        GLuint texture;
        double corners[4][3];
    };
    std::vector<Billboard> billboards;
    billboards.reserve(plants.size());
    // The camera does not change from plant to plant.
    const Camera camera;
    for (PlaneObject* object : plants) {
        if (!object || !object->baseObject)
            continue;
        int32_t texture = object->surfaceMaterial.textureID;
        if (texture == 0)
            continue;
        if (wireframe) {
            // Wireframe swaps each picture for its wireframe counterpart, with one common texture
            // for plants that have none.
            texture = GetWireFramePlantTextureIDNameFromID(texture);
            if (texture == 0)
                texture = kWireFramePlantTexture;
        }
        Billboard billboard{static_cast<GLuint>(texture), {}};
        if (!BillboardCornersUnder(camera, *object, *s, billboard.corners))
            continue;
        // Tested after the corners, so no picture is loaded for a plant that cannot be placed. A
        // second plant with the same texture finds it already there.
        if (!glIsTexture(billboard.texture) && !LoadPlantTexture(texture, object->baseObject, wireframe))
            continue;
        billboards.push_back(billboard);
    }
    if (billboards.empty())
        return;
    // In the line mode of the wireframe pass a quad would show as a bare outline instead of its
    // picture. Line mode is set again at the end.
    if (wireframe)
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    const RGBColor color = WithHSVValue(RGBColor{65535, 65535, 65535}, SceneBrightnessValue(s->shadingContrast));
    // GL_MODULATE multiplies the picture by this grey, so plants darken with the scene.
    SendGroundColor(color, s->clearViewOpacity);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.5f);
    // Matches the corner order of BillboardCornersUnder: the first two are the top, where the
    // vertical coordinate is 1.
    const float st[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    bool open = false;
    GLuint bound = 0;
    for (const Billboard& billboard : billboards) {
        // Quads in one glBegin are drawn in their order, as separate ones
        // are; only a change of picture ends the run.
        if (!open || billboard.texture != bound) {
            // A texture cannot be bound inside an open glBegin, so the run is closed first.
            // Pictures A, A, B make two runs.
            if (open)
                glEnd();
            glBindTexture(GL_TEXTURE_2D, billboard.texture);
            // LoadPlantTexture uploads no mipmaps, which GL's default minifying filter needs;
            // without a plain filter the texture would count as incomplete and not be applied.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            bound = billboard.texture;
            glBegin(GL_QUADS);
            open = true;
        }
        for (int i = 0; i < 4; ++i) {
            glTexCoord2f(st[i][0], st[i][1]);
            glVertex3d(billboard.corners[i][0], billboard.corners[i][1], billboard.corners[i][2]);
        }
    }
    // The empty case returned earlier, so a run is open here.
    glEnd();
    UnbindTexture();
    if (wireframe)
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
}

void RTRenderGLPhotoObject(PlaneObject* object)
{
    const DocState* s = CurrentDocState();
    if (!s || !object || !object->actualObject || !object->baseObject)
        return;
    if (s->setting189 || s->renderStyle == kWireframeStyle)
        return;
    const Objex* base = object->baseObject;
    // sourceObject is read as the path of the picture; an object without one draws nothing.
    const char* picture = static_cast<const char*>(base->sourceObject);
    if (!picture || !picture[0])
        return;
    // On a capped object the horizontal coordinate runs backward, which mirrors the picture; a
    // repeating texture brings the negative values back into range.
    const float factor = base->capped ? -1.0f : 1.0f;
    int32_t texture = object->surfaceMaterial.textureID;
    // The picture is loaded here only while picking. At other times a texture GL does not know
    // leaves the photo as plain white polygons.
    if (gGLPickMode && texture >= kFirstCustomTextureID && !glIsTexture(static_cast<GLuint>(texture))) {
        const std::unique_ptr<DIBImage> image = LoadGLDIBImage(picture);
        std::unique_ptr<uint8_t[]> rgba =
            image && image->bits ? ConvertTextureToRGBACustom(image->bits.get(), 1.0f, image->width, image->height)
                                 : nullptr;
        if (rgba) {
            SetTextureAlphaCustom(rgba.get(), 0.0f, image->width, image->height);
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            // Uses the image's own width and height, unlike the fixed square of the plants.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         rgba.get());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        }
    }
    if (texture < 1 || !glIsTexture(static_cast<GLuint>(texture)))
        texture = 0;
    if (texture) {
        BindGroundTexture(texture, *s);
        // BindGroundTexture tests alpha for custom textures alone; here pictures with lower IDs
        // get the cut-out as well.
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0.5f);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    const bool clearView = s->renderStyle == kClearViewStyle;
    for (const Plane* plane = object->firstPlane; plane; plane = plane->next) {
        SendGroundColor(RGBColor{65535, 65535, 65535}, s->clearViewOpacity);
        glBegin(GL_POLYGON);
        for (int32_t i = 0; i < plane->vertexCount; ++i) {
            const PlaneVertex& v = plane->vertices[i];
            glTexCoord2f(factor * v.u, -v.v);
            // In line mode GL draws an edge only if the flag of the vertex that starts it is true,
            // so hidden edges leave no line.
            if (clearView)
                glEdgeFlag(v.hiddenEdge == 0 ? GL_TRUE : GL_FALSE);
            glVertex3f(v.x, -v.y, v.z);
        }
        glEnd();
    }
    // The edge flag is GL state that outlives glEnd; a hidden last edge would otherwise suppress
    // lines in whatever is drawn next.
    if (clearView)
        glEdgeFlag(GL_TRUE);
    UnbindTexture();
}
