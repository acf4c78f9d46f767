/*
 * Draws the ground and the earth block below it with fixed-function OpenGL. The host entry points
 * read the current document and decide whether the ground follows the terrain grid; the Following
 * functions check the grid again and fall back to a flat rectangle or straight walls. Both surface
 * routes resolve texture and base colour into one material, draw, and then undo the GL state that
 * material switched on. Cells clear of cut-outs are gathered in shared arrays and sent last, while
 * touched cells go at once through a trimmed NURBS patch. The cut-out code works in stored z, the
 * negative of the drawn z, so patches are negated on their way to it.
 */
#include "engine/render/ground_surface.h"

#include "engine/construct3d/plane_records.h"
#include "engine/model/color_conversions.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/document_lists.h"
#include "engine/model/palettes.h"
#include "engine/model/projection.h"
#include "engine/model/render_flags.h"
#include "engine/model/terrain_grid.h"
#include "engine/model/texture_info.h"
#include "engine/render/ground_cutouts.h"
#include "engine/render/material_rules.h"
#include "engine/render/shading.h"
#include "engine/render/texture_loading.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <initializer_list>
#include <new>
#include <vector>

Replaceable<void()> RenderGLLot(&HostRenderGLLot);
Replaceable<void()> RenderGLLotBase(&HostRenderGLLotBase);


namespace {


// Saves the colour mask and writes depth only while the shadow render draws
// the plants in colour.
class DepthOnlyWhilePlantsInColor {
public:
    // Being a scoped object, it gives the mask back on every return path of the function that
    // holds it.
    DepthOnlyWhilePlantsInColor()
    {
        if (!gRenderPlantsInColor)
            return;
        glGetBooleanv(GL_COLOR_WRITEMASK, mask_);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        active_ = true;
    }
    ~DepthOnlyWhilePlantsInColor()
    {
        // Tests what the constructor did rather than the global flag, so a flag that changes in
        // between cannot unbalance the mask.
        if (active_)
            glColorMask(mask_[0], mask_[1], mask_[2], mask_[3]);
    }

private:
    GLboolean mask_[4] = {};
    bool active_ = false;
};

// Texture 0 means untextured. The repeats are the texture coordinates reached at the far edges of
// the lot, and scale is a percentage that the callers still have to divide by.
struct GroundMaterial {
    int32_t texture = 0;
    ShortPoint scale{100, 100};
    float sRepeat = 4.0f;
    float tRepeat = 4.0f;
    RGBColor base;
};

// Besides filling the record this switches GL state on: texturing for a texture, and the alpha
// test for a custom one. Each call therefore needs a matching EndGroundMaterial after the last
// draw.
GroundMaterial ResolveGroundMaterial(const DocState& s)
{
    GroundMaterial m;
    const int16_t mode = s.renderStyle;
    // Wireframe takes a texture only when textured wire is on; the line, fill and light view
    // styles and the hide-materials setting rule it out altogether.
    const bool noTexture = (mode == kWireframeStyle && !gTexturedWire) || mode == kClearViewLineStyle ||
                           mode == kClearViewFillStyle || mode == kLightViewStyle || (s.setting222 & kHideMaterials);
    m.texture = GroundTextureID(s, !noTexture);
    const FloatRect& lot = s.lotBounds;
    if (m.texture) {
        m.scale = s.lotTextureScale;
        ComputeTextureScale(m.texture, lot.floatRight - lot.floatLeft, lot.floatBottom - lot.floatTop, m.sRepeat,
                            m.tRepeat);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(m.texture));
        GLint filter = GL_LINEAR;
        // Custom textures may have see-through parts. The alpha test drops those fragments, and
        // nearest filtering keeps their edges from being blended into half-transparent ones.
        if (m.texture >= kFirstCustomTextureID) {
            glEnable(GL_ALPHA_TEST);
            glAlphaFunc(GL_GREATER, 0.5f);
            filter = GL_NEAREST;
        }
        // These settings belong to the bound texture, so they follow the bind. The default GL
        // minifying filter expects mipmaps; a plain filter lets a texture with only its base level
        // work.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        // Modulate multiplies the texture by the vertex colour, which is how slope shading and
        // opacity reach a textured ground.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }
    switch (mode) {
    case kClearViewLineStyle: m.base = s.clearViewColor; break;
    case kClearViewFillStyle: m.base = s.planBackgroundColor; break;
    case kWireframeStyle: m.base = gTexturedWire ? s.lotColor : s.landscapePlanColor; break;
    default: m.base = GroundBaseColor(s); break;
    }
    return m;
}

// Takes the same record that was resolved, so the alpha test is switched off only where a custom
// texture switched it on.
void EndGroundMaterial(const GroundMaterial& m)
{
    glDisable(GL_TEXTURE_2D);
    if (m.texture >= kFirstCustomTextureID)
        glDisable(GL_ALPHA_TEST);
}

// Turns a percentage into a divisor for the repeats: 200 gives 2.0, which halves the repeats and
// doubles the picture's size. A percentage of 0 counts as 100, which avoids a division by zero.
float ScaleFactor(int16_t percent)
{
    return percent != 0 ? static_cast<float>(percent) / 100.0f : 1.0f;
}

// The caller owns the renderer and must delete it; null means GLU could not create one.
GLUnurbs* NewGroundRenderer(bool outline)
{
    GLUnurbs* renderer = gluNewNurbsRenderer();
    if (!renderer)
        return nullptr;
    gluNurbsProperty(renderer, GLU_DISPLAY_MODE, outline ? GLU_OUTLINE_PATCH : GLU_FILL);
    // Sampling is counted in parameter space, not by screen size. The patches span only 0 to 1, so
    // 0.1 steps per unit asks for the coarsest division, which suits bilinear patches.
    gluNurbsProperty(renderer, GLU_SAMPLING_METHOD, GLU_DOMAIN_DISTANCE);
    gluNurbsProperty(renderer, GLU_U_STEP, 0.1f);
    gluNurbsProperty(renderer, GLU_V_STEP, 0.1f);
    return renderer;
}

// The counterclockwise outer loop: the lot bounds grown by 10 in parameter
// space, widened where needed so that it always holds the unit square.
struct OuterLoop {
    // Five coordinate pairs, the last repeating the first, because a GLU trim loop has to close.
    GLfloat points[10];
};

OuterLoop MakeOuterLoop(const FloatRect& lot)
{
    // A lot edge far from zero could otherwise leave part of the unit square outside. A left edge
    // of 50 would give 40, so -1 is taken; a left edge of 5 gives -5, which already lies far
    // enough out.
    const float left = std::min(lot.floatLeft - 10.0f, -1.0f), right = std::max(lot.floatRight + 10.0f, 2.0f);
    const float top = std::min(lot.floatTop - 10.0f, -1.0f), bottom = std::max(lot.floatBottom + 10.0f, 2.0f);
    // GLU keeps the area to the left of a trim curve. With bottom larger than top, this order
    // keeps the inside of the loop.
    return {{left, top, right, top, right, bottom, left, bottom, left, top}};
}

// Valid only between gluBeginSurface and gluEndSurface. Once a surface has trim loops, GLU needs a
// counterclockwise one around them, or the cut-out loops would have nothing to cut from.
void AddOuterLoop(GLUnurbs* renderer, OuterLoop& loop)
{
    gluBeginTrim(renderer);
    gluPwlCurve(renderer, 5, loop.points, 2, GLU_MAP1_TRIM_2);
    gluEndTrim(renderer);
}

// Two control points and four knots make each direction linear, so a patch is bilinear over the
// unit square.
GLfloat kKnots[4] = {0.0f, 0.0f, 1.0f, 1.0f};

// Only the HSV value of the shading result is used; the computed saturation is dropped and the
// base hue and saturation stay.
RGBColor ShadeByNormal(const RGBColor& base, float nx, float ny, float nz)
{
    HSVColor hsv;
    RGBtoHSV(&base, &hsv);
    int32_t saturation = hsv.saturation;
    int32_t value = hsv.value;
    ComputeShading(1.0f, nx, ny, nz, &saturation, &value, 1);
    // Clamped before narrowing to 16 bits, since 70000 would otherwise wrap round to 4464.
    hsv.value = static_cast<uint16_t>(std::clamp(value, 0, 65535));
    RGBColor shaded;
    HSVtoRGB(&hsv, &shaded);
    return shaded;
}

// One grid corner ready for GL: height goes out as y, and color is filled in by the cell loop once
// the slope is known.
struct GridPoint {
    float x, height, z;  // z as drawn
    float s, t;
    RGBColor color;
};

// The untouched cells, gathered and drawn as quads in one call.
class PlainCells {
public:
    explicit PlainCells(size_t cells)
    {
        // Room for every cell up front, kept for the next surface of the same
        // size; without it each cell is drawn at once.
        Storage& store = SharedStorage();
        // Capacity counts vertices, four to a cell. A grid of 100 cells needs 400 vertices: 1200
        // position floats, 800 texture floats and 1600 colour bytes.
        if (store.capacity < cells * 4) {
            store.positions.reset(new (std::nothrow) GLfloat[cells * 12]);
            store.texture.reset(new (std::nothrow) GLfloat[cells * 8]);
            store.colors.reset(new (std::nothrow) GLubyte[cells * 16]);
            // If one of the three allocations fails, all count as missing, and the next surface
            // tries again.
            store.capacity = store.positions && store.texture && store.colors ? cells * 4 : 0;
        }
        positions_ = store.positions.get();
        texture_ = store.texture.get();
        colors_ = store.colors.get();
        capacity_ = store.capacity;
    }
    // Corners must be four and go round the edge of the cell, because GL_QUADS groups vertices by
    // fours in the order they arrive.
    void AddQuad(std::initializer_list<const GridPoint*> corners, uint16_t opacity)
    {
        // With a capacity of 0 this holds for every quad, so each goes out in immediate mode with
        // the same values the arrays would have carried.
        if (count_ + corners.size() > capacity_) {
            glBegin(GL_QUADS);
            for (const GridPoint* p : corners) {
                // Dividing by 257 maps 16 bits onto 8 exactly at both ends: 65535 gives 255 and
                // 32896 gives 128.
                glColor4ub(static_cast<GLubyte>(p->color.red / 257), static_cast<GLubyte>(p->color.green / 257),
                           static_cast<GLubyte>(p->color.blue / 257), static_cast<GLubyte>(opacity & 0xFF));
                glTexCoord2f(p->s, p->t);
                glVertex3f(p->x, p->height, p->z);
            }
            glEnd();
            return;
        }
        for (const GridPoint* p : corners) {
            GLfloat* position = &positions_[count_ * 3];
            position[0] = p->x;
            position[1] = p->height;
            position[2] = p->z;
            texture_[count_ * 2] = p->s;
            texture_[count_ * 2 + 1] = p->t;
            GLubyte* color = &colors_[count_ * 4];
            color[0] = static_cast<GLubyte>(p->color.red / 257);
            color[1] = static_cast<GLubyte>(p->color.green / 257);
            color[2] = static_cast<GLubyte>(p->color.blue / 257);
            color[3] = static_cast<GLubyte>(opacity & 0xFF);
            ++count_;
        }
    }
    // GL reads the arrays during this call, so the texture and alpha test of the ground must still
    // be on.
    void Draw(bool textured) const
    {
        if (count_ == 0)
            return;
        // Saves the caller's array switches and pointers, so the shared arrays do not stay bound
        // after the draw.
        glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, positions_);
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, colors_);
        if (textured) {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(2, GL_FLOAT, 0, texture_);
        }
        glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(count_));
        glPopClientAttrib();
    }

private:
    struct Storage {
        std::unique_ptr<GLfloat[]> positions;
        std::unique_ptr<GLfloat[]> texture;
        std::unique_ptr<GLubyte[]> colors;
        size_t capacity = 0;
    };
    // There is one set of arrays for the whole program. Two PlainCells filled at the same time
    // would overwrite each other, and a larger one would free the arrays the smaller still points
    // to.
    static Storage& SharedStorage()
    {
        static Storage storage;
        return storage;
    }

    GLfloat* positions_ = nullptr;
    GLfloat* texture_ = nullptr;
    GLubyte* colors_ = nullptr;
    // Both numbers count vertices, not cells.
    size_t capacity_ = 0;
    size_t count_ = 0;
};

// Control points of one bilinear patch, left-near, left-far, right-near, right-far.
struct PatchArrays {
    GLfloat positions[12];
    GLfloat colors[16];
    GLfloat texture[8];

    // Index i is twice the step along x plus the step along z, which the strides in
    // DrawTrimmedPatch rely on. Opacity is divided by 255, unlike the 16-bit colours, so 255 is
    // fully opaque.
    void Set(int i, float x, float y, float z, const RGBColor& color, uint16_t opacity, float s, float t)
    {
        positions[3 * i] = x;
        positions[3 * i + 1] = y;
        positions[3 * i + 2] = z;
        colors[4 * i] = color.red / 65535.0f;
        colors[4 * i + 1] = color.green / 65535.0f;
        colors[4 * i + 2] = color.blue / 65535.0f;
        colors[4 * i + 3] = opacity / 255.0f;
        texture[2 * i] = s;
        texture[2 * i + 1] = t;
    }
};

// One patch trimmed by the outer loop and the cut-out loops of the cell.
void DrawTrimmedPatch(GLUnurbs* renderer, PatchArrays& arrays, bool withColor, bool withTexture,
                      const PlaneVertex patch[4], OuterLoop& loop)
{
    // In each gluNurbsSurface call the first stride leads to the next point along x and the second
    // to the next along z. For positions that is 6 and 3 floats, because the two z points of one x
    // are stored together.
    gluBeginSurface(renderer);
    if (withTexture)
        gluNurbsSurface(renderer, 4, kKnots, 4, kKnots, 4, 2, arrays.texture, 2, 2, GL_MAP2_TEXTURE_COORD_2);
    if (withColor)
        gluNurbsSurface(renderer, 4, kKnots, 4, kKnots, 8, 4, arrays.colors, 2, 2, GL_MAP2_COLOR_4);
    gluNurbsSurface(renderer, 4, kKnots, 4, kKnots, 6, 3, arrays.positions, 2, 2, GL_MAP2_VERTEX_3);
    // The trim loops apply to the surfaces given before them in the same begin and end pair.
    AddOuterLoop(renderer, loop);
    RenderPWLCurves(renderer, patch);
    gluEndSurface(renderer);
}

// Walks the grid points row by row and draws a cell once its right-hand side is reached, reusing
// the two points kept from the column before. The caller must have checked the grid and the
// spacing.
void DrawTerrain(const DocState& s)
{
    const FloatRect& lot = s.lotBounds;
    const float spacing = s.terrainGridSpacing;
    // Points lie whole units apart: a spacing of 12.7 places them every 12.
    const float step = std::trunc(spacing);
    const int32_t columns = gTopoColumnCnt, rows = gTopoRowCnt;
    DepthOnlyWhilePlantsInColor depthOnly;
    const int16_t mode = s.renderStyle;
    GLUnurbs* renderer = NewGroundRenderer(mode == kWireframeStyle || mode == kClearViewLineStyle);
    if (!renderer)
        return;
    OuterLoop loop = MakeOuterLoop(lot);
    FindIntersectingTopoCutouts();
    const GroundMaterial m = ResolveGroundMaterial(s);
    // Repeats per cell. A lot 1000 wide with a spacing of 100 and 4 repeats has 10 cells, so s
    // grows by 0.4 per column; a scale of 200 percent lowers that to 0.2.
    float sStep = m.sRepeat / ((lot.floatRight - lot.floatLeft) / spacing);
    float tStep = m.tRepeat / ((lot.floatBottom - lot.floatTop) / spacing);
    if (m.texture) {
        sStep /= ScaleFactor(m.scale.x);
        tStep /= ScaleFactor(m.scale.y);
    }
    // The ground's own brightness is replaced by the scene's before the slope shading, so only its
    // hue and saturation survive.
    const RGBColor base = WithHSVValue(m.base, SceneBrightnessValue(s.shadingContrast));
    RGBColor baseRGB = base;
    HSVColor baseHSV;
    RGBtoHSV(&baseRGB, &baseHSV);
    // A row of cells has one more point than cells, and the heights are stored row after row with
    // this width.
    const size_t width = static_cast<size_t>(columns) + 1;
    std::unique_ptr<RGBColor[]> rowColors(new (std::nothrow) RGBColor[width]());
    const bool shaded = mode != kWireframeStyle && mode != kClearViewLineStyle && mode != kLightViewStyle;
    // Accepts columns 0 to columns and rows 0 to rows, both ends included. With a bottom edge of
    // 500 and a step of 100, row 0 is drawn at z -500 and row 3 at -200.
    auto pointAt = [&](int32_t c, int32_t r) {
        GridPoint p;
        p.x = lot.floatLeft + step * static_cast<float>(c);
        p.height = gTopographyGrid[static_cast<size_t>(c) + static_cast<size_t>(r) * width];
        p.z = step * static_cast<float>(r) - lot.floatBottom;
        p.s = sStep * static_cast<float>(c);
        p.t = tStep * static_cast<float>(r);
        return p;
    };
    PlainCells plain(static_cast<size_t>(rows) * static_cast<size_t>(columns));
    // Without memory for the colour row no cell is drawn, but the cleanup below still runs.
    if (rowColors) {
        for (int32_t r = 0; r < rows; ++r) {
            const std::vector<const Objex*> rowCutouts =
                CutoutsNearRow(pointAt(0, r).z, pointAt(0, r + 1).z);
            GridPoint leftNear{}, leftFar{};
            // Runs over points, so five columns mean c from 0 to 5, with cells completed at 1 to
            // 5.
            for (int32_t c = 0; c <= columns; ++c) {
                GridPoint near = pointAt(c, r), far = pointAt(c, r + 1);
                RGBColor farColor = base;
                if (shaded) {
                    // Only the slope between the rows enters the normal.
                    const float nearStored = -near.z, farStored = -far.z;
                    float a = 0, b = 0, cc = 0, d = 0;
                    CalcParametric(near.x, near.height, nearStored, near.x + step, near.height, nearStored, far.x,
                                   far.height, farStored, &a, &b, &cc, &d);
                    ScalePlaneNormal(a, b, cc);
                    farColor = ShadeByNormal(base, a, b, cc);
                    if (mode == kClearViewFillStyle) {
                        HSVColor shadedHSV;
                        RGBtoHSV(&farColor, &shadedHSV);
                        // The share of brightness the slope leaves: a base value of 40000 shaded
                        // to 30000 gives 0.75. A black base or a fully dark slope counts as 1, the
                        // unshaded plan background.
                        float k = baseHSV.value ? static_cast<float>(shadedHSV.value) / baseHSV.value : 1.0f;
                        if (k == 0.0f)
                            k = 1.0f;
                        // Blends from the clear view colour to the plan background. With k at
                        // 0.75, 10000 and 50000 give 40000; a k above 1 overshoots, hence the
                        // clamp.
                        auto mix = [k](uint16_t from, uint16_t to) {
                            return static_cast<uint16_t>(std::clamp(from + (to - from) * k, 0.0f, 65535.0f));
                        };
                        farColor = {mix(s.clearViewColor.red, s.planBackgroundColor.red),
                                    mix(s.clearViewColor.green, s.planBackgroundColor.green),
                                    mix(s.clearViewColor.blue, s.planBackgroundColor.blue)};
                    }
                }
                far.color = farColor;
                // The near edge takes the colours the previous row used for its far edge, so
                // neighbouring rows meet without a visible seam. The first row has no such row and
                // uses its own.
                near.color = (r == 0 || !shaded) ? farColor : rowColors[static_cast<size_t>(c)];
                if (c >= 1) {
                    // The order is that of PatchArrays, which both the cut-out test and the patch
                    // depend on.
                    const GridPoint corners[4] = {leftNear, leftFar, near, far};
                    PlaneVertex patch[4];
                    for (int i = 0; i < 4; ++i)
                        patch[i] = {corners[i].x, corners[i].height, -corners[i].z, 0, corners[i].s, corners[i].t};
                    uint8_t inside = 0;
                    // An untouched cell is batched, a touched one is trimmed, and a touched one
                    // flagged as inside is not drawn at all, which leaves the opening.
                    if (!DoesNurbPatchTouchListedCutouts(rowCutouts, patch, &inside)) {
                        // Goes round the cell; the order of the corners array would make a crossed
                        // quad.
                        plain.AddQuad({&leftNear, &near, &far, &leftFar}, s.clearViewOpacity);
                    } else if (!inside) {
                        PatchArrays arrays;
                        for (int i = 0; i < 4; ++i)
                            arrays.Set(i, corners[i].x, corners[i].height, corners[i].z, corners[i].color,
                                       s.clearViewOpacity, corners[i].s, corners[i].t);
                        const bool attributes = mode != kWireframeStyle && mode != kClearViewStyle;
                        DrawTrimmedPatch(renderer, arrays, attributes, attributes, patch, loop);
                    }
                }
                // Overwrites the slot only after the near colour was read from it above.
                rowColors[static_cast<size_t>(c)] = farColor;
                leftNear = near;
                leftFar = far;
            }
        }
    }
    // Must come before EndGroundMaterial, because the batch still needs the texture and alpha
    // test.
    plain.Draw(m.texture != 0);
    ResetIntersectingFlags();
    gluDeleteNurbsRenderer(renderer);
    EndGroundMaterial(m);
}

}  // namespace

int IsTopoGridZeroFlat()
{
    if (!gTopographyGrid)
        return 1;
    const uint64_t count = TopoGridHeightCount(gTopoRowCnt, gTopoColumnCnt);
    // Stops at the first height that is not zero, so only a flat grid is read to its end.
    for (uint64_t i = 0; i < count; ++i)
        if (!(gTopographyGrid[i] == 0.0f))
            return 0;
    return 1;
}

bool IsTerrainGridDrawable(const DocState& s)
{
    // Drawing truncates the spacing, so 0.9 would become a step of 0 and put all points on one
    // spot.
    return !(s.setting222 & kHideTopography) && gTopographyGrid && !IsTopoGridZeroFlat() &&
           std::trunc(s.terrainGridSpacing) >= 1.0f;
}

bool IsTerrainShown(const DocState& s) { return s.terrainFilePath[0] != '\0' && IsTerrainGridDrawable(s); }

// Loads the texture on first use, so a GL context must be current. Texture ids serve directly as
// GL names.
int32_t GroundTextureID(const DocState& s, bool allowed)
{
    if (!allowed)
        return 0;
    int32_t texture = s.lotTextureID;
    if (IsTextureAPalette(texture))
        texture = GetPaletteTextureID(texture);
    // Tested after the palette lookup, since a palette entry may have no texture of its own.
    if (texture < 1)
        return 0;
    // GL reports a name as a texture only once it has been bound, so this doubles as a test for
    // having been loaded.
    if (!glIsTexture(static_cast<GLuint>(texture))) {
        if (texture < kFirstCustomTextureID)
            LoadGLTexture(texture);
        else if (const char* path = GetCustomTextureIDPath(texture))
            LoadGLCustomTexture(texture, path);
    }
    // Binding a name without a picture would make an empty texture under it.
    return glIsTexture(static_cast<GLuint>(texture)) ? texture : 0;
}

RGBColor GroundBaseColor(const DocState& s)
{
    if (IsTextureAPalette(s.lotTextureID)) {
        const RGBColor entry = GetPaletteRGBColor(s.lotTextureID);
        // Widens 8 bits to 16 so that 255 becomes 65535; SendGroundColor divides by the same 257.
        return {static_cast<uint16_t>(entry.red * 257), static_cast<uint16_t>(entry.green * 257),
                static_cast<uint16_t>(entry.blue * 257)};
    }
    return s.lotColor;
}

void SendGroundColor(const RGBColor& c, uint16_t opacity)
{
    glColor4ub(static_cast<GLubyte>(c.red / 257), static_cast<GLubyte>(c.green / 257),
               static_cast<GLubyte>(c.blue / 257), static_cast<GLubyte>(opacity & 0xFF));
}

RGBColor WithHSVValue(const RGBColor& color, float value)
{
    HSVColor hsv;
    RGBtoHSV(&color, &hsv);
    hsv.value = static_cast<uint16_t>(std::clamp(value, 0.0f, 1.0f) * 65535.0f);
    RGBColor result;
    HSVtoRGB(&hsv, &result);
    return result;
}

void HostRenderGLLot()
{
    const DocState* s = CurrentDocState();
    if (s)
        RenderGLLotFollowing(IsTerrainShown(*s));
}

void RenderGLLotFollowing(bool terrain)
{
    const DocState* s = CurrentDocState();
    if (!s)
        return;
    // The caller's answer alone is not enough: the second test keeps a null grid or a step of 0
    // out of DrawTerrain.
    if (!terrain || !IsTerrainGridDrawable(*s)) {
        RenderGLFlatLot();
        return;
    }
    DrawTerrain(*s);
}

void RenderGLFlatLot()
{
    const DocState* s = CurrentDocState();
    if (!s)
        return;
    DepthOnlyWhilePlantsInColor depthOnly;
    const int16_t mode = s->renderStyle;
    const FloatRect& lot = s->lotBounds;
    GroundMaterial m = ResolveGroundMaterial(*s);
    if (m.texture) {
        // The flat ground spans the whole lot in one piece, so the scale applies to the full
        // repeats: 4 at 200 percent become 2.
        m.sRepeat /= ScaleFactor(m.scale.x);
        m.tRepeat /= ScaleFactor(m.scale.y);
    }
    RGBColor c1 = m.base, c2 = m.base;
    // Untextured solid ground keeps its own colour in c1 and darkens c2 by the light intensity. An
    // intensity of a quarter of 65535 takes a value of 40000 down to about 30000.
    if (!m.texture && mode != kWireframeStyle && mode != kClearViewLineStyle && mode != kClearViewFillStyle) {
        HSVColor hsv;
        RGBtoHSV(&c1, &hsv);
        const float lowered = hsv.value - hsv.value * s->lightIntensity / 65535.0f;
        hsv.value = static_cast<uint16_t>(std::max(lowered, 0.0f));
        HSVtoRGB(&hsv, &c2);
    } else if (mode != kClearViewLineStyle && mode != kClearViewFillStyle) {
        // Textured or wireframe ground starts from the scene brightness. Full light intensity
        // takes a third off c2, so 30000 becomes 20000, unless setting152 keeps both colours
        // equal.
        c1 = WithHSVValue(c1, SceneBrightnessValue(s->shadingContrast));
        c2 = c1;
        if (!s->setting152) {
            HSVColor hsv;
            RGBtoHSV(&c1, &hsv);
            hsv.value = static_cast<uint16_t>(std::clamp(
                hsv.value * (65535.0f - s->lightIntensity / 3.0f) / 65535.0f, 0.0f, 65535.0f));
            HSVtoRGB(&hsv, &c2);
        }
    }
    const float L = lot.floatLeft, R = lot.floatRight, T = lot.floatTop, B = lot.floatBottom;
    // Only this branch cuts outlines out; the line styles and hidden topography get a plain
    // polygon.
    if (!(s->setting222 & kHideTopography) && mode != kWireframeStyle && mode != kClearViewLineStyle) {
        GLUnurbs* renderer = NewGroundRenderer(false);
        // Without a renderer nothing is drawn, yet EndGroundMaterial still runs.
        if (renderer) {
            PatchArrays arrays;
            // The colour runs from c1 on the left edge to c2 on the right.
            arrays.Set(0, L, 0, T, c1, s->clearViewOpacity, 0, 0);
            arrays.Set(1, L, 0, B, c1, s->clearViewOpacity, 0, m.tRepeat);
            arrays.Set(2, R, 0, T, c2, s->clearViewOpacity, m.sRepeat, 0);
            arrays.Set(3, R, 0, B, c2, s->clearViewOpacity, m.sRepeat, m.tRepeat);
            OuterLoop loop = MakeOuterLoop(lot);
            FindIntersectingTopoCutouts();
            const PlaneVertex patch[4] = {{L, 0, -T, 0, 0, 0}, {L, 0, -B, 0, 0, 0}, {R, 0, -T, 0, 0, 0},
                                          {R, 0, -B, 0, 0, 0}};
            DrawTrimmedPatch(renderer, arrays, true, m.texture != 0, patch, loop);
            ResetIntersectingFlags();
            gluDeleteNurbsRenderer(renderer);
        }
    } else {
        // Texture coordinates match the patch corner for corner, with t at 0 on the top edge,
        // while c1 colours the bottom edge and c2 the top.
        glBegin(GL_POLYGON);
        SendGroundColor(c1, s->clearViewOpacity);
        glTexCoord2f(0, m.tRepeat);
        glVertex3f(L, 0, B);
        glTexCoord2f(m.sRepeat, m.tRepeat);
        glVertex3f(R, 0, B);
        SendGroundColor(c2, s->clearViewOpacity);
        glTexCoord2f(m.sRepeat, 0);
        glVertex3f(R, 0, T);
        glTexCoord2f(0, 0);
        glVertex3f(L, 0, T);
        glEnd();
    }
    EndGroundMaterial(m);
}

namespace {

void Quad(float x1, float y1, float z1, float x2, float y2, float z2, float x3, float y3, float z3, float x4, float y4,
          float z4)
{
    glBegin(GL_POLYGON);
    glVertex3f(x1, y1, z1);
    glVertex3f(x2, y2, z2);
    glVertex3f(x3, y3, z3);
    glVertex3f(x4, y4, z4);
    glEnd();
}

}  // namespace

// The walls do not all turn the same way as seen from outside, so face culling would remove some
// of them.
void DrawLotBaseWalls(const FloatRect& lot, float depth)
{
    const float L = lot.floatLeft, R = lot.floatRight, T = lot.floatTop, B = lot.floatBottom;
    Quad(L, 0, T, R, 0, T, R, depth, T, L, depth, T);
    Quad(L, 0, T, L, 0, B, L, depth, B, L, depth, T);
    Quad(R, 0, T, R, 0, B, R, depth, B, R, depth, T);
    Quad(L, 0, B, R, 0, B, R, depth, B, L, depth, B);
}

void DrawLotBaseBottom(const FloatRect& lot)
{
    const float L = lot.floatLeft, R = lot.floatRight, T = lot.floatTop, B = lot.floatBottom;
    Quad(L, kLotBaseDepth, B, R, kLotBaseDepth, B, R, kLotBaseDepth, T, L, kLotBaseDepth, T);
}

void HostRenderGLLotBase()
{
    const DocState* s = CurrentDocState();
    if (s)
        RenderGLLotBaseFollowing(IsTerrainShown(*s));
}

void RenderGLLotBaseFollowing(bool followGrid)
{
    const DocState* s = CurrentDocState();
    // While plants are drawn in colour the block is left out entirely, whereas the surface still
    // writes depth.
    if (!s || gRenderPlantsInColor)
        return;
    const int16_t mode = s->renderStyle;
    if (mode == kWireframeStyle || mode == kClearViewLineStyle || mode == kClearViewFillStyle ||
        mode == kLightViewStyle || (s->setting222 & kHideTopography))
        return;
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_DITHER);
    // The block is opaque, whatever opacity the surface has.
    SendGroundColor(kEarthColor, 255);
    const FloatRect& lot = s->lotBounds;
    DrawLotBaseBottom(lot);
    // Checked here because followGrid may come from another caller; unlike the surface, this
    // accepts a grid that is all zero.
    if (followGrid && gTopographyGrid && std::trunc(s->terrainGridSpacing) >= 1.0f) {
        const float step = std::trunc(s->terrainGridSpacing);
        const int32_t rows = gTopoRowCnt, columns = gTopoColumnCnt;
        const size_t width = static_cast<size_t>(columns) + 1;
        auto height = [width](int32_t c, int32_t r) {
            return gTopographyGrid[static_cast<size_t>(c) + static_cast<size_t>(r) * width];
        };
        const float L = lot.floatLeft, B = lot.floatBottom;
        // These edges repeat the point formula of DrawTerrain, and a change to one without the
        // other would open cracks. The right side follows the grid, not the lot: 10 columns of 100
        // end 1000 from the left edge even if the lot is 1050 wide.
        const float nearZ = -B, farZ = step * static_cast<float>(rows) - B;
        const float rightX = L + step * static_cast<float>(columns);
        for (int32_t c = 0; c < columns; ++c) {
            const float x1 = L + step * static_cast<float>(c), x2 = x1 + step;
            // The skirts end at -5005, five below the bottom quad, so they overlap it instead of
            // just meeting it.
            Quad(x1, height(c, 0), nearZ, x2, height(c + 1, 0), nearZ, x2, kLotSkirtDepth, nearZ, x1,
                 kLotSkirtDepth, nearZ);
            Quad(x1, height(c, rows), farZ, x2, height(c + 1, rows), farZ, x2, kLotSkirtDepth, farZ, x1,
                 kLotSkirtDepth, farZ);
        }
        for (int32_t r = 0; r < rows; ++r) {
            const float z1 = step * static_cast<float>(r) - B, z2 = z1 + step;
            Quad(L, height(0, r), z1, L, height(0, r + 1), z2, L, kLotSkirtDepth, z2, L, kLotSkirtDepth, z1);
            Quad(rightX, height(columns, r), z1, rightX, height(columns, r + 1), z2, rightX, kLotSkirtDepth, z2,
                 rightX, kLotSkirtDepth, z1);
        }
    } else {
        DrawLotBaseWalls(lot, kLotBaseDepth);
    }
    // Depth testing and dithering are left on, whatever they were before.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_DITHER);
}
