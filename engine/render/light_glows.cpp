#include "engine/render/light_glows.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/plane_objects.h"
#include "engine/model/support_folders.h"
#include "engine/model/texture_info.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "engine/render/light_fixtures.h"
#include "engine/render/live_view_surface.h"
#include "engine/render/material_rules.h"
#include "engine/render/render_interrupt.h"
#include "engine/render/render_passes.h"
#include "engine/render/texture_loading.h"
#include "platform/files.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct Frame {
    const double* modelView;
    const double* projection;
    const int32_t* viewport;
};

bool Project(const Frame& f, double x, double y, double z, double out[3])
{
    GLint vp[4] = {f.viewport[0], f.viewport[1], f.viewport[2], f.viewport[3]};
    return gluProject(x, y, z, f.modelView, f.projection, vp, &out[0], &out[1], &out[2]) == GL_TRUE;
}

// Window distance between a point and the point raised by `rise`.
double RiseOnScreen(const Frame& f, double x, double y, double z, double rise)
{
    double a[3], b[3];
    if (!Project(f, x, y, z, a) || !Project(f, x, y + rise, z, b))
        return 0.0;
    return std::hypot(b[0] - a[0], b[1] - a[1]);
}

void DrawSprite(const Frame& f, double x, double y, double z, double hw, double hh, int32_t alpha)
{
    double c[3];
    if (!Project(f, x, y, z, c))
        return;
    LoadGlowTexture();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, kGlowTextureID);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_DEPTH_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    GLint vp[4] = {f.viewport[0], f.viewport[1], f.viewport[2], f.viewport[3]};
    const auto corner = [&](double wx, double wy, float s, float t) {
        double p[3];
        if (gluUnProject(wx, wy, c[2], f.modelView, f.projection, vp, &p[0], &p[1], &p[2]) != GL_TRUE)
            return;
        glTexCoord2f(s, t);
        glVertex3d(p[0], p[1], p[2]);
    };
    glColor4ub(255, 255, 255, static_cast<GLubyte>(alpha));
    glBegin(GL_QUADS);
    corner(c[0] - hw, c[1] + hh, 0.0f, 1.0f);
    corner(c[0] + hw, c[1] + hh, 1.0f, 1.0f);
    corner(c[0] + hw, c[1] - hh, 1.0f, 0.0f);
    corner(c[0] - hw, c[1] - hh, 0.0f, 0.0f);
    glEnd();
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
}

void Upload(const uint8_t* rgb, int32_t size)
{
    std::unique_ptr<uint8_t[]> rgba = ConvertCustomTextureToRGBA(rgb, 1.0f, size);
    if (!rgba)
        return;
    for (size_t i = 0; i < static_cast<size_t>(size) * static_cast<size_t>(size); ++i) {
        uint8_t* p = rgba.get() + i * 4;
        p[3] = GlowAlphaFromLuminance(GlowLuminance(p[0], p[1], p[2]));
    }
    glBindTexture(GL_TEXTURE_2D, kGlowTextureID);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.get());
}

bool IsCanLightKind(int16_t t)
{
    return (t >= kCeilingFixtureLightObj && t <= kWallLightObj) || t == kRecessedUpLightObj ||
           (t >= kPathLightObj && t <= kPointLightObj);
}

}  // namespace

int32_t GlowLuminance(uint8_t r, uint8_t g, uint8_t b)
{
    return static_cast<int32_t>(std::trunc(0.3 * r + 0.59 * g + 0.11 * b + 0.5));
}

uint8_t GlowAlphaFromLuminance(int32_t lum)
{
    if (lum < 192)
        return 0;
    return static_cast<uint8_t>(std::min(4 * (lum - 192) + 3, 255));
}

std::unique_ptr<uint8_t[]> GeneratedGlowPicture(int32_t size)
{
    if (size <= 0 || size > 4096)
        return nullptr;
    auto rgb = std::make_unique<uint8_t[]>(static_cast<size_t>(size) * size * 3);
    const double centre = (size - 1) / 2.0, radius = size / 2.0;
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x) {
            const double v = std::max(0.0, 1.0 - std::hypot(x - centre, y - centre) / radius);
            const auto grey = static_cast<uint8_t>(std::trunc(255.0 * std::pow(v, 0.3)));
            uint8_t* p = rgb.get() + (static_cast<size_t>(y) * size + x) * 3;
            p[0] = p[1] = p[2] = grey;
        }
    return rgb;
}

void LoadGlowTexture()
{
    if (glIsTexture(kGlowTextureID))
        return;
    std::string name;
    const OptionalPath folder = LocalDomainTexturePath();
    if (folder && GetTextureFileNameFromID(kGlowTextureID, name) && !name.empty() &&
        FindPathNoCase(*folder + "/" + name)) {
        const std::string path = *folder + "/" + name;
        std::unique_ptr<DIBImage> image = LoadGLDIBImage(path.c_str());
        // A square picture only: its width is taken as its size.
        if (image && image->bits && image->width > 0 && image->width == image->height) {
            Upload(image->bits.get(), image->width);
            return;
        }
    }
    std::unique_ptr<uint8_t[]> generated = GeneratedGlowPicture(kGeneratedGlowSize);
    if (generated)
        Upload(generated.get(), kGeneratedGlowSize);
}

void RenderFloodLightMap(Objex* flood, float x, float height, float z, const double mv[16], const double proj[16],
                         const int32_t vp[4])
{
    if (!flood || !gCurDocument || !mv || !proj || !vp)
        return;
    const Frame f{mv, proj, vp};
    const float s = LightGlowSize(*flood);
    const double hw = RiseOnScreen(f, x, height, z, 1.9 * s);
    const double hh = RiseOnScreen(f, x, height, z, 1.5 * s);
    const double alpha = std::clamp<double>(std::trunc(LightGlowAlpha(*flood)), -2147483648.0, 2147483647.0);
    DrawSprite(f, x, height, z, hw, hh, static_cast<int32_t>(alpha) & 255);
}

void RenderFloodLightMask(PlaneObject* object, Objex* flood, const double mv[16], const double proj[16],
                          const int32_t vp[4])
{
    const DocState* s = CurrentDocState();
    if (!object || !flood || !s || !mv || !proj || !vp)
        return;
    Objex* wall = GetRootObject(flood);
    if (!wall || wall->type != kWallObj)
        return;
    const std::optional<FloodLightHeads> heads = PlaceFloodLightHeads(wall, flood, *s);
    if (!heads)
        return;
    for (int k = 0; k < 2; ++k)
        RenderFloodLightMap(flood, heads->x[k], heads->height + 5.0f, heads->z[k], mv, proj, vp);
}

void RenderCanLightMap(PlaneObject* object, Objex* piece, const double mv[16], const double proj[16],
                       const int32_t vp[4])
{
    const DocState* s = CurrentDocState();
    if (!object || !piece || !s || !mv || !proj || !vp)
        return;
    const Objex* root = GetRootObject(piece);
    if (!root)
        return;
    float x = 0.0f, z = 0.0f;
    LightPlanPosition(*piece, &x, &z);
    float height = ConvertWorldToScreen(root->baseElevation, s, false);
    switch (piece->type) {
    case kCeilingFixtureLightObj: height -= 2.0f; break;
    case kHangingLightObj:
    case kWallLightObj: height -= 5.0f, z += 7.0f; break;
    case kRecessedUpLightObj: height += 2.0f; break;
    case kPathLightObj: height += 19.0f; break;
    default: break;
    }
    const float t = LightGlowSize(*piece) / 100.0f * 3.0f;
    float u = 260.0f * t, v = 220.0f * t;
    if (piece->type == kPathLightObj)
        u = 180.0f * t, v = 120.0f * t;
    else if (piece->type == kPointLightObj)
        v = 130.0f * t;
    const Frame f{mv, proj, vp};
    const double hw = RiseOnScreen(f, x, height, z, v);
    const double hh = RiseOnScreen(f, x, height, z, u / 2.0f);
    const double alpha = std::clamp(std::round(static_cast<double>(LightGlowAlpha(*piece))), 0.0, 255.0);
    DrawSprite(f, x, height, z, hw, hh, static_cast<int32_t>(alpha));
}

bool RenderLights(PlaneObject* list)
{
    const DocState* s = CurrentDocState();
    if (!CurrentLiveViewTarget() || !s || !list || (s->setting222 & kHideElectricalBit) || s->setting189 ||
        s->renderStyle == kWireframeStyle)
        return false;
    double mv[16], proj[16];
    GLint viewport[4] = {};
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, proj);
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int32_t vp[4] = {viewport[0], viewport[1], viewport[2], viewport[3]};
    glDepthMask(GL_FALSE);
    ResetEscapePollCount();
    // A light's surfaces come from its symbol's pieces (surface code 111)
    // and point at the light piece; a run of them gets one glow.
    const void* last = nullptr;
    bool drawn = false;
    // False when Escape stops the glows.
    const auto glow = [&](PlaneObject* object) {
        if (PollEscapeEveryFewObjects())
            return false;
        Objex* piece = object->actualObject;
        if (object->surfaceCode != kComponentSymbolPieceObj || !piece || LightGlowOff(*piece) || object->baseObject == last ||
            piece == last)
            return true;
        if (IsCanLightKind(piece->type)) {
            RenderCanLightMap(object, piece, mv, proj, vp);
            last = object->baseObject;
            drawn = true;
        } else if (piece->subtype == kFloodLightComponent) {
            RenderFloodLightMask(object, piece, mv, proj, vp);
            last = piece;
            drawn = true;
        }
        return true;
    };
    // The frame's walk kept the list's light surfaces: the others draw no glow.
    if (const std::vector<PlaneObject*>* lights = KeptWalkLights(list)) {
        for (PlaneObject* object : *lights)
            if (!glow(object))
                break;
    } else {
        for (PlaneObject* object = list; object; object = object->next) {
            PrefetchNextPlaneObject(*object);
            if (!glow(object))
                break;
        }
    }
    glShadeModel(GL_SMOOTH);
    glEnable(GL_DITHER);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    return drawn;
}
