/*
 * Draws the plants, photos and background of a final frame with immediate-mode OpenGL, so a
 * context must be current. The three draw paths take their settings from CurrentDocState and draw
 * nothing without a document. Plant and photo pictures are read on first use: glIsTexture on the
 * object's texture identifier decides whether the file is loaded, turned into RGBA, keyed on black
 * and uploaded. Photos also hand their colour to the next one through gPrevPlaneParentObject and
 * gPrevPlaneColor, so drawing order matters. The background replaces both matrices, so it has to
 * come before the scene's camera is loaded. GrowPlantVisuals stands apart and only changes ages
 * and billboard sizes in the scene list.
 */
#include "engine/render/final_billboards.h"

#include "engine/construct3d/scene_list.h"
#include "engine/model/color_conversions.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/document_lists.h"
#include "engine/model/library_hooks.h"
#include "engine/model/objects.h"
#include "engine/model/palettes.h"
#include "engine/model/plane_objects.h"
#include "engine/model/render_flags.h"
#include "engine/model/support_folders.h"
#include "engine/model/texture_info.h"
#include "engine/render/final_renderers.h"
#include "engine/render/ground_surface.h"
#include "engine/render/jitter_tables.h"
#include "engine/render/live_view_surface.h"
#include "engine/render/material_rules.h"
#include "engine/render/rt_site.h"
#include "engine/render/shading.h"
#include "engine/render/texture_loading.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>

Replaceable<void(bool, int32_t)> RenderGLBackground(&HostRenderGLBackground);

namespace {

constexpr size_t kPhotoPathLimit = 512;

bool SameColor(const RGBColor& a, const RGBColor& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

void SendColor(const RGBColor& color, uint8_t alpha)
{
    // Components have 16 bits and 65535 is 257 x 255, so dividing by 257 maps the full range
    // exactly onto bytes: 65535 gives 255 and 32896 gives 128.
    glColor4ub(static_cast<GLubyte>(color.red / 257), static_cast<GLubyte>(color.green / 257),
               static_cast<GLubyte>(color.blue / 257), alpha);
}

uint8_t OpacityByte(const DocState& s)
{
    return static_cast<uint8_t>(s.clearViewOpacity & 0xFF);
}

// Uploads RGBA pixels under a texture name the way plant and photo pictures
// are kept: repeat, linear filters, modulate.
void UploadPicture(int32_t texture, const uint8_t* rgba, int32_t width, int32_t height)
{
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    // Rows are packed with no padding, so an unpack alignment left by other code must not apply
    // here: with 8, each row of an odd width would be read 4 bytes too long.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Only level 0 is uploaded. OpenGL's default minifying filter wants mipmaps, and without this
    // line the texture would be incomplete and not applied.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

// The picture at a path as RGBA at its own size, pure black transparent.
bool LoadPlantPicture(int32_t texture, const std::string& path)
{
    // Every failure returns before UploadPicture binds the name, so glIsTexture stays false for a
    // new name and the next draw tries the file again. The pixel buffers can go at the end because
    // glTexImage2D has copied them.
    const std::unique_ptr<DIBImage> image = LoadGLDIBImage(path.c_str());
    if (!image || !image->bits)
        return false;
    std::unique_ptr<uint8_t[]> rgba = ConvertTextureToRGBACustom(image->bits.get(), 1.0f, image->width, image->height);
    if (!rgba)
        return false;
    SetTextureAlphaCustom(rgba.get(), 0.0f, image->width, image->height);
    UploadPicture(texture, rgba.get(), image->width, image->height);
    return true;
}

// Finds the picture file and loads it. A plant of the own-picture subtype carries its path in
// typeData; others, and every plant in wire-frame, get a file name from the identifier and a
// folder that depends on the style. A missing path, folder or name gives false, and the caller
// leaves the plant out.
bool LoadFinalPlantTexture(int32_t texture, const Objex& base, bool wireframe)
{
    if (base.subtype == kOwnPicturePlantSubtype && !wireframe) {
        if (!base.typeData || static_cast<const char*>(base.typeData)[0] == '\0')
            return false;
        return LoadPlantPicture(texture, static_cast<const char*>(base.typeData));
    }
    const OptionalPath folder = wireframe ? LocalDomainTexturePath() : LocalDomainUserSharedTexturePath();
    std::string name;
    if (!folder || !GetTextureFileNameFromID(texture, name) || name.empty())
        return false;
    return LoadPlantPicture(texture, *folder + "/" + name);
}

}  // namespace

PlantColors PlantCornerColors(const DocState& s)
{
    const RGBColor base = s.setting189 ? s.clearViewColor : kWhite;
    const RGBColor top = WithHSVValue(base, SceneBrightnessValue(s.shadingContrast));
    PlantColors colors{top, top};
    if (s.renderStyle == kWireframeStyle || s.renderStyle == kLightViewStyle)
        return colors;
    // The clamp keeps the subtraction from brightening anything, and the floor at 0 keeps the cast
    // to 16 bits in range. With an intensity of 20000 a component of 60000 becomes 40000, and one
    // of 10000 becomes 0.
    const float intensity = std::clamp(s.lightIntensity, 0.0f, 65535.0f);
    auto darker = [intensity](uint16_t component) {
        return static_cast<uint16_t>(std::max(0.0f, static_cast<float>(component) - intensity));
    };
    colors.foot = {darker(top.red), darker(top.green), darker(top.blue)};
    return colors;
}

void RenderGLPlantObject(PlaneObject* object)
{
    const DocState* s = CurrentDocState();
    if (!s || !object || !object->baseObject)
        return;
    const bool wireframe = s->renderStyle == kWireframeStyle;
    if (s->setting189 && !wireframe)
        return;
    int32_t texture = object->surfaceMaterial.textureID;
    if (texture == 0)
        return;
    double corners[4][3];
    if (!PlantBillboardCorners(*object, *s, corners))
        return;
    // The identifier is swapped before the load test below, so the wire-frame picture is kept
    // under its own name and the coloured one stays untouched. An identifier without a counterpart
    // falls back to the shared wire-frame plant.
    if (wireframe) {
        texture = GetWireFramePlantTextureIDNameFromID(texture);
        if (texture == 0)
            texture = kWireFramePlantTexture;
    }
    if (!glIsTexture(static_cast<GLuint>(texture)) && !LoadFinalPlantTexture(texture, *object->baseObject, wireframe))
        return;
    // The billboard must be filled for its picture to show; in line mode only its outline would be
    // drawn. Line mode is set again at the end, so no return may be added between the two.
    if (wireframe)
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    const PlantColors colors = PlantCornerColors(*s);
    const uint8_t alpha = OpacityByte(*s);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_ALPHA_TEST);
    // Modulation multiplies the picture's alpha by the vertex alpha before this test. An opaque
    // texel passes with an opacity byte of 128 (0.502) but not with 127 (0.498).
    glAlphaFunc(GL_GREATER, 0.5f);
    // The corners must come in this order around the billboard: two at the top, where v is 1, then
    // two at the foot, where v is 0. The colour choice by index below relies on the same order.
    const float st[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    glBegin(GL_POLYGON);
    for (int i = 0; i < 4; ++i) {
        SendColor(i < 2 ? colors.top : colors.foot, alpha);
        glTexCoord2f(st[i][0], st[i][1]);
        glVertex3d(corners[i][0], corners[i][1], corners[i][2]);
    }
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_ALPHA_TEST);
    if (wireframe)
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
}

namespace {

enum class PictureLoad { Loaded, Unreadable, OutOfMemory };

// A photo picture as the 512 x 512 texture it is drawn from.
PictureLoad LoadPhotoPicture(int32_t texture, const char* storedPath)
{
    // The stored path is read up to its terminator or 512 bytes, whichever comes first.
    std::string path(storedPath, strnlen(storedPath, kPhotoPathLimit));
    Validate512Pathname(path);
    const std::unique_ptr<DIBImage> image = LoadGLDIBImage(path.c_str());
    if (!image || !image->bits)
        return PictureLoad::Unreadable;
    std::unique_ptr<uint8_t[]> rgba = ConvertTextureToRGBACustom(image->bits.get(), 1.0f, image->width, image->height);
    if (!rgba)
        return PictureLoad::OutOfMemory;
    if (image->width != kPhotoPictureSize || image->height != kPhotoPictureSize) {
        FrameImage(rgba.get(), image->width, image->height);
        constexpr size_t kScaledBytes = size_t(kPhotoPictureSize) * kPhotoPictureSize * 4;
        // The non-throwing new turns a failed allocation into OutOfMemory, which the caller
        // answers by leaving out the photo.
        std::unique_ptr<uint8_t[]> scaled(new (std::nothrow) uint8_t[kScaledBytes]);
        if (!scaled)
            return PictureLoad::OutOfMemory;
        // gluScaleImage reads its source by the unpack settings and writes its result by the pack
        // settings, so both are set to unpadded rows to match the two buffers.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (gluScaleImage(GL_RGBA, image->width, image->height, GL_UNSIGNED_BYTE, rgba.get(), kPhotoPictureSize,
                          kPhotoPictureSize, GL_UNSIGNED_BYTE, scaled.get()) != 0)
            return PictureLoad::OutOfMemory;
        rgba = std::move(scaled);
    }
    // Both ways here end with exactly 512 x 512 RGBA pixels, either as loaded or after scaling, so
    // the alpha step must follow the scaling to use these sizes.
    SetTextureAlphaCustom(rgba.get(), 0.0f, kPhotoPictureSize, kPhotoPictureSize);
    UploadPicture(texture, rgba.get(), kPhotoPictureSize, kPhotoPictureSize);
    return PictureLoad::Loaded;
}

// Types whose gradient keeps running with v on whatever floor they stand; see PhotoGradientWeight.
bool KeepsPhotoTypeOffFirstFloor(int16_t type)
{
    switch (type) {
    case 14: case 16: case 32: case 33: case 34: case 35: case 41: case 42: case 44:
        return true;
    default:
        return false;
    }
}

// The photo's light gradient runs with v, or against it for loose surfaces
// and for photos above the first floor.
float PhotoGradientWeight(const PlaneObject& object, const PlaneVertex& v)
{
    // An object without a layer counts as being on the first floor. The layer name is compared
    // exactly, including case. For v = 0.25 the weight is 0.25 normally and 0.75 when the gradient
    // is reversed.
    const Objex* actual = object.actualObject;
    const bool offFirstFloor =
        actual && actual->layer && std::strcmp(actual->layer->name, "First Floor") != 0;
    if (object.actualType == 0 || (offFirstFloor && !KeepsPhotoTypeOffFirstFloor(object.actualType)))
        return 1.0f - v.v;
    return v.v;
}

}  // namespace

void RenderGLPhotoObject(PlaneObject* object)
{
    const DocState* s = CurrentDocState();
    if (!s || !object || !object->actualObject || !object->baseObject)
        return;
    const Objex* base = object->baseObject;
    const char* picture = static_cast<const char*>(base->sourceObject);
    if (!picture || !picture[0])
        return;
    const int16_t style = s->renderStyle;
    if (style == kWireframeStyle || s->setting189)
        return;
    int32_t texture = object->surfaceMaterial.textureID;
    // A picture that cannot be read leaves the photo untextured, in its
    // material colour; only running out of memory leaves it out.
    if (!gRenderPlantsInColor && texture >= kFirstCustomTextureID && !glIsTexture(static_cast<GLuint>(texture)) &&
        LoadPhotoPicture(texture, picture) == PictureLoad::OutOfMemory)
        return;
    // The name is tested again because an unreadable picture leaves it without a texture. From
    // here on, 0 means that the photo is drawn in plain colour.
    if (gRenderPlantsInColor || texture < 1 || !glIsTexture(static_cast<GLuint>(texture)))
        texture = 0;

    // The plant colour pass draws plain white.
    RGBColor color = kWhite;
    if (!gRenderPlantsInColor) {
        if (style == kClearViewLineStyle)
            color = s->clearViewColor;
        else if (style == kClearViewFillStyle)
            color = s->planBackgroundColor;
        else if (texture == 0)
            color = MaterialColor(*object);
    }
    HSVColor hsv;
    RGBtoHSV(&color, &hsv);
    // Kept from before the shading, as the reference ClearViewFillMix gets along with each
    // darkened value.
    const float unshaded = hsv.value;
    if (style != kClearViewLineStyle && style != kClearViewFillStyle && !gRenderPlantsInColor && object->firstPlane) {
        // The first plane's normal shades the whole object. ComputeShading works on 32-bit copies,
        // so its result is clamped before it goes back into 16 bits; only the value is taken over,
        // and the saturation stays that of the colour.
        int32_t saturation = hsv.saturation, value = hsv.value;
        const Vector3& n = object->firstPlane->normal;
        ComputeShading(1.0f, n.x, n.y, n.z, &saturation, &value, 0);
        hsv.value = static_cast<uint16_t>(std::clamp(value, 0, 65535));
        HSVtoRGB(&hsv, &color);
    }
    if (texture) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0.5f);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    // The negative sign mirrors the picture sideways. It works because the textures repeat: u =
    // -0.25 samples the same place as 0.75. The negated v below relies on this too.
    const float mirror = base->capped ? -1.0f : 1.0f;
    const uint8_t alpha = OpacityByte(*s);
    const bool gradient = style != kWireframeStyle && style != kClearViewLineStyle;
    const bool edgeFlags = style == kClearViewLineStyle;
    // On a curved wall face, vertices 2 and 3 take the colour of the photo drawn just before if it
    // had the same owner, so the colour runs on between neighbours. This depends on those faces
    // being drawn one after another, and kNoCarriedColor switches it off.
    const bool carries = object->surfaceCode == kCurvedWallFaceCode && object->ownerObject == gPrevPlaneParentObject &&
                         !SameColor(gPrevPlaneColor, kNoCarriedColor);
    const float V = hsv.value;
    for (const Plane* plane = object->firstPlane; plane; plane = plane->next) {
        if (!plane->vertices || plane->vertexCount <= 0)
            continue;
        glNormal3f(plane->normal.x, plane->normal.y, plane->normal.z);
        glBegin(GL_POLYGON);
        for (int32_t i = 0; i < plane->vertexCount; ++i) {
            const PlaneVertex& v = plane->vertices[i];
            RGBColor vertexColor = color;
            if (carries && (i == 2 || i == 3)) {
                vertexColor = gPrevPlaneColor;
            } else if (gradient) {
                // The value falls by the light intensity's share of itself, scaled by the weight.
                // With V = 60000 and an intensity of 13107 (a fifth of 65535), weight 1 gives
                // 48000 and weight 0.5 gives 54000.
                const float value =
                    std::clamp(V - V * s->lightIntensity / 65535.0f * PhotoGradientWeight(*object, v), 0.0f, 65535.0f);
                if (style == kClearViewFillStyle) {
                    vertexColor = ClearViewFillMix(value, unshaded, *s);
                } else {
                    // A fresh copy for each vertex, so that the darkening does not build up around
                    // the polygon.
                    HSVColor shaded = hsv;
                    shaded.value = static_cast<uint16_t>(value);
                    HSVtoRGB(&shaded, &vertexColor);
                }
            }
            SendColor(vertexColor, alpha);
            glTexCoord2f(mirror * v.u, -v.v);
            // In line mode this hides the edge that starts at this vertex. The flag is OpenGL
            // state that outlasts the polygon, which is why it is set back to true after the loop.
            if (edgeFlags)
                glEdgeFlag(v.hiddenEdge == 0 ? GL_TRUE : GL_FALSE);
            glVertex3f(v.x, -v.y, v.z);
        }
        glEnd();
    }
    if (edgeFlags)
        glEdgeFlag(GL_TRUE);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_ALPHA_TEST);
    // What the next photo may carry on from: the colour after shading but before the gradient. A
    // photo that returned early leaves the earlier values in place.
    gPrevPlaneParentObject = object->ownerObject;
    gPrevPlaneColor = color;
}

bool PlanColoredBackgroundStyle(int16_t renderStyle)
{
    return renderStyle == kWireframeStyle || renderStyle == kClearViewLineStyle || renderStyle == kClearViewFillStyle;
}

void HostRenderGLBackground(bool antiAliased, int32_t pass)
{
    const DocState* s = CurrentDocState();
    if (!s)
        return;
    DrawGLBackgroundQuad(antiAliased, pass,
                         PlanColoredBackgroundStyle(s->renderStyle) ? s->planBackgroundColor : BackgroundColor(*s));
}

void DrawGLBackgroundQuad(bool antiAliased, int32_t pass, const RGBColor& color)
{
    const DocState* s = CurrentDocState();
    if (!s || gRenderPlantsInColor)
        return;
    const bool planColored = PlanColoredBackgroundStyle(s->renderStyle);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    float halfWidth = 100.0f, halfHeight = 100.0f;
    BackgroundHalfSizes(viewport[2], viewport[3], halfWidth, halfHeight);

    int32_t texture = 0;
    if (!planColored && !(s->setting222 & kHideMaterials)) {
        texture = s->backgroundTextureID;
        // A palette has no picture under its own identifier, so its texture's identifier takes its
        // place before loading. If nothing can be loaded, the background becomes one plain colour.
        if (IsTextureAPalette(texture))
            texture = GetPaletteTextureID(texture);
        if (texture < 1 || !EnsureGLTextureLoaded(texture))
            texture = 0;
    }
    if (texture) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        GLint filter = GL_LINEAR;
        if (texture >= kFirstCustomTextureID) {
            glEnable(GL_ALPHA_TEST);
            glAlphaFunc(GL_GREATER, 0.5f);
            // Nearest sampling gives each fragment the alpha of a single texel, so the test above
            // cuts along whole texels instead of blended ones.
            filter = GL_NEAREST;
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    } else {
        glDisable(GL_TEXTURE_2D);
    }

    // With the depth test off the quad also writes no depth, so whatever is drawn later lies in
    // front of it.
    glDisable(GL_DEPTH_TEST);
    // Both matrices are overwritten and not restored. The view becomes 200 units wide and high
    // around the centre, whatever its size in pixels, and model-view is left as the current
    // matrix.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-100, 100, -100, 100, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (antiAliased) {
        const JitterPoint jitter = JitterForPass(s->renderQuality, pass);
        const float width = viewport[2] > 0 ? static_cast<float>(viewport[2]) : 1.0f;
        const float height = viewport[3] > 0 ? static_cast<float>(viewport[3]) : 1.0f;
        // The jitter is in pixels and the view spans 200 units: 0.5 in a view 800 pixels wide
        // moves the quad by 0.125 units, which is half a pixel. The fallback to 1 above avoids
        // dividing by zero for an empty viewport.
        glTranslatef(jitter.x * 200.0f / width, jitter.y * 200.0f / height, 0.0f);
    }
    // One colour over the whole view is a clear, which the rasterizer does
    // without shading a fragment.
    if (!texture && !glIsEnabled(GL_LIGHTING) && !glIsEnabled(GL_FOG) && !glIsEnabled(GL_STENCIL_TEST)) {
        // Lighting, fog and the stencil test would affect a quad but not a clear, hence the
        // conditions above. The clear colour is saved and put back so that other clears keep
        // theirs. Texturing is already off on this path.
        GLfloat previous[4] = {};
        glGetFloatv(GL_COLOR_CLEAR_VALUE, previous);
        glClearColor(static_cast<float>(color.red / 257) / 255.0f, static_cast<float>(color.green / 257) / 255.0f,
                     static_cast<float>(color.blue / 257) / 255.0f, 1.0f);
        ClearLiveViewColor();
        glClearColor(previous[0], previous[1], previous[2], previous[3]);
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_ALPHA_TEST);
        return;
    }
    const float corners[4][2] = {{-halfWidth, halfHeight}, {halfWidth, halfHeight}, {halfWidth, -halfHeight},
                                 {-halfWidth, -halfHeight}};
    // The top corners take t = 1 and the bottom ones 0; gBackgroundVertices supplies s for the
    // corners in the same order.
    const float t[4] = {1.0f, 1.0f, 0.0f, 0.0f};
    glBegin(GL_POLYGON);
    for (int i = 0; i < 4; ++i) {
        SendColor(color, 255);
        if (texture)
            glTexCoord2f(gBackgroundVertices[i], t[i]);
        glVertex3f(corners[i][0], corners[i][1], 0.0f);
    }
    glEnd();
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_ALPHA_TEST);
}

void GrowPlantVisuals(float step)
{
    for (PlaneObject* object = gGLPlaneObjects.first; object; object = object->next) {
        if ((object->planeKind != kPlantBillboardPlane && object->planeKind != kUserPlantBillboardPlane) ||
            !object->baseObject)
            continue;
        Objex* plant = object->baseObject;
        // The age stops at 1 when stepping down: 3 with a step of -5 becomes 1, not -2.
        plant->plantAge = std::max(plant->plantAge + step, 1.0f);
        // The hook works with the full width while the object stores half: a half width of 24 goes
        // in as 48, and an answer of 60 is stored as 30. Both sizes start at their present values,
        // so a hook that writes neither leaves the billboard as it was.
        float width = 2.0f * object->billboardHalfWidth;
        float height = object->billboardHeight;
        gLibraryHooks.GetPlantBounds(plant, &width, &height, 0);
        object->billboardHalfWidth = width / 2.0f;
        object->billboardHeight = height;
    }
}
