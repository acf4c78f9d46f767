#include "engine/render/surface_materials.h"

#include "engine/render/material_rules.h"

#include "engine/model/bounds.h"
#include "engine/model/color_conversions.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/document_lists.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/model/palettes.h"
#include "engine/model/plane_objects.h"
#include "engine/model/render_flags.h"
#include "engine/model/texture_info.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "engine/plan/plan_drawing.h"
#include "engine/render/render_hooks_install.h"
#include "engine/render/shading.h"
#include "engine/render/texture_loading.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

Replaceable<void(RTSurfaceMaterial&)> AdjustRTSurfaceMaterial(&HostAdjustRTSurfaceMaterial);

void HostAdjustRTSurfaceMaterial(RTSurfaceMaterial&) {}

bool gTextureOffOnlyWhenOn;
bool gQuadsAsTriangles;

namespace {
// The start-up values of the globals above, set again by every ResetEngineGlobals.
void ResetSurfaceMaterialsGlobals()
{
    gTextureOffOnlyWhenOn = false;
    gQuadsAsTriangles = false;
}
[[maybe_unused]] const bool sGlobalsRegistered = [] {
    ResetSurfaceMaterialsGlobals();
    return RegisterGlobalsReset(&ResetSurfaceMaterialsGlobals);
}();
}  // namespace

namespace {
constexpr float kTextureGenScale = 0.028f;
constexpr float kTextureGenUnits = 18.0f;
}  // namespace

PlaneMaterial& MaterialInUse(PlaneObject& object)
{
    return object.planeKind == kSurfacePlane ? object.surfaceMaterial : object.faceMaterial;
}

RGBColor MaterialColor(const PlaneObject& object)
{
    if (object.planeKind == kSurfacePlane) {
        if (object.surfaceMaterial.colorSource)
            return *object.surfaceMaterial.colorSource;
        if (object.faceMaterial.colorSource)
            return *object.faceMaterial.colorSource;
        return object.surfaceColor;
    }
    return object.faceMaterial.colorSource ? *object.faceMaterial.colorSource : object.faceColor;
}

RGBColor PlanColorOf(const Objex* object)
{
    RGBColor color;
    GetObjectPlanColor(object, &color);
    return color;
}

void FixUnsetScale(PlaneMaterial& material)
{
    if (material.textureScale.x == -1)
        material.textureScale = ShortPoint{100, 100};
}

bool HiddenAsLooseSurface(const PlaneObject& object, const DocState& settings)
{
    if (!(settings.setting222 & kHideLooseSurfaces) || !object.baseObject || object.baseObject->type == kRoofObj ||
        object.baseObject->type == kRoofPanelObj)
        return false;
    const int16_t code = object.surfaceCode;
    return code == 1 || code == 2 || code == 63 || code == 159;
}

PaletteResolved ResolvePaletteTexture(int32_t textureID)
{
    PaletteResolved resolved;
    resolved.textureID = textureID;
    if (!IsTextureAPalette(textureID))
        return resolved;
    const RGBColor entry = GetPaletteRGBColor(textureID);
    resolved.paletteColor = RGBColor{static_cast<uint16_t>(entry.red * 257), static_cast<uint16_t>(entry.green * 257),
                                     static_cast<uint16_t>(entry.blue * 257)};
    resolved.fromPalette = true;
    resolved.textureID = GetPaletteTextureID(textureID);
    return resolved;
}


void EnableTextureGeneration()
{
    static const GLfloat kRPlane[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    static const GLfloat kQPlane[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (GLenum coord : {GL_S, GL_T, GL_R, GL_Q})
        glTexGeni(coord, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    glTexGenfv(GL_R, GL_OBJECT_PLANE, kRPlane);
    glTexGenfv(GL_Q, GL_OBJECT_PLANE, kQPlane);
    for (GLenum gen : {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q})
        glEnable(gen);
}

void DisableTextureGeneration()
{
    for (GLenum gen : {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q})
        glDisable(gen);
}

void SetGeneratedPlaneFactors(int16_t workingPlane, float a, float b)
{
    const float s = kTextureGenScale * a;
    const float t = kTextureGenScale * b;
    GLfloat sPlane[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    GLfloat tPlane[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    switch (workingPlane) {
    case 2:
        sPlane[0] = s;
        tPlane[2] = t;
        break;
    case 3:
        sPlane[2] = s;
        tPlane[1] = t;
        break;
    default:
        sPlane[0] = s;
        tPlane[1] = t;
        break;
    }
    glTexGenfv(GL_S, GL_OBJECT_PLANE, sPlane);
    glTexGenfv(GL_T, GL_OBJECT_PLANE, tPlane);
}

void SetGeneratedPlanes(int16_t workingPlane, int32_t width, int32_t height, GeneratedFactors& factors)
{
    if (width != 0)
        factors.a = kTextureGenUnits / static_cast<float>(width);
    if (height != 0)
        factors.b = kTextureGenUnits / static_cast<float>(height);
    SetGeneratedPlaneFactors(workingPlane, factors.a, factors.b);
}

TextureSize RealTextureSize(int32_t texture)
{
    TextureSize size{0, 0};
    if (texture >= kFirstCustomTextureID)
        LoadCustomTextureWH(texture, size.width, size.height);
    else
        LoadTextureWH(texture, size.width, size.height);
    return size;
}

TextureSize FitToObject(TextureSize size, int16_t workingPlane, Objex* object, const DocState& settings)
{
    if (size.width != -1 && size.height != -1)
        return size;
    Float3DRect box{32000.0f, 32000.0f, 32000.0f, -32000.0f, -32000.0f, -32000.0f};
    if (object)
        GetObject3DBounds(object, false, &box, false);
    auto fitted = [&](float extent) {
        const float world = ConvertScreenToWorld(static_cast<float>(static_cast<int32_t>(extent)), &settings, false);
        return static_cast<int32_t>(world);
    };
    const float sExtent = workingPlane == 3 ? box.floatFront - box.floatBack : box.floatRight - box.floatLeft;
    const float tExtent = workingPlane == 2 ? box.floatFront - box.floatBack : box.floatBottom - box.floatTop;
    if (size.width == -1)
        size.width = fitted(sExtent);
    else
        size.width = 12;
    if (size.height == -1)
        size.height = fitted(tExtent);
    return size;
}

ShortPoint* TrimScalePair(const PlaneObject& object)
{
    const Objex* actual = object.actualObject;
    if (!actual || !actual->typeData)
        return nullptr;
    if (actual->type == kDoorObj || actual->type == kWindowObj) {
        auto* record = static_cast<AttachmentRecord*>(actual->typeData);
        switch (object.surfaceCode) {
        case 1:
            return &record->sideOneScale;
        case 2:
            return &record->sideTwoScale;
        case 3:
            // The second casing applies when one is set up for the opening.
            return record->sideTwoCustom && record->sideTwoProfile ? &record->sideTwoScale : &record->sideOneScale;
        default:
            return nullptr;
        }
    }
    if (actual->type == kSkylightObj) {
        auto* record = static_cast<RoofAttachmentRecord*>(actual->typeData);
        if (object.surfaceCode == 1 || object.surfaceCode == 4)
            return &record->sideOneScale;
        if (object.surfaceCode == 2 || object.surfaceCode == 5)
            return &record->sideTwoScale;
    }
    return nullptr;
}

TextureSize TrimTextureSize(const PlaneObject& object)
{
    const ShortPoint* pair = TrimScalePair(object);
    return pair ? TextureSize{pair->x, pair->y} : TextureSize{};
}

namespace {

enum class Family { Plain, Trim, AutoGen };

bool IsLineStyle(const DocState& settings)
{
    return settings.renderStyle == kWireframeStyle || settings.renderStyle == kClearViewStyle;
}

void SendColor(const RGBColor& color, const DocState& settings)
{
    glColor4ub(static_cast<GLubyte>(color.red / 257), static_cast<GLubyte>(color.green / 257),
               static_cast<GLubyte>(color.blue / 257), static_cast<GLubyte>(settings.clearViewOpacity & 0xFF));
}

// Steps shared by the family: unset scales, palette entries, the style rules
// for textures, loading while picking.
struct ResolvedMaterial {
    RTSurfaceMaterial material;
    RGBColor paletteColor;
};

ResolvedMaterial ResolveMaterial(PlaneObject& object, const DocState& settings)
{
    FixUnsetScale(object.surfaceMaterial);
    FixUnsetScale(object.faceMaterial);
    const PlaneMaterial& inUse = MaterialInUse(object);
    ResolvedMaterial resolved;
    const PaletteResolved palette = ResolvePaletteTexture(inUse.textureID);
    int32_t texture = palette.textureID;
    resolved.paletteColor = palette.paletteColor;
    resolved.material.paletteColor = palette.fromPalette;
    if (settings.background3DStyle > 9 || (IsLineStyle(settings) && !gTexturedWire) ||
        (settings.setting222 & kHideMaterials))
        texture = 0;
    if (gGLPickMode)
        EnsureGLTextureLoaded(texture);
    // Binding a name that holds no picture would create an empty texture
    // object under it, and the picture could never be loaded later.
    if (texture != 0 && !glIsTexture(static_cast<GLuint>(texture)))
        texture = 0;
    resolved.material.textureID = texture;
    return resolved;
}

// Shades a colour by a normal (the first polygon's, (1, 1, 1) without one).
RGBColor ShadeColor(const RGBColor& color, float nx, float ny, float nz, float doorFactor)
{
    HSVColor hsv;
    RGBtoHSV(&color, &hsv);
    int32_t saturation = hsv.saturation;
    int32_t value = hsv.value;
    ComputeShading(1.0f, nx, ny, nz, &saturation, &value, 0);
    if (doorFactor > 0.0f)
        value = static_cast<int32_t>(static_cast<float>(value) * doorFactor);
    hsv.saturation = static_cast<uint16_t>(saturation);
    hsv.value = static_cast<uint16_t>(std::clamp(value, 0, 65535));
    RGBColor shaded;
    HSVtoRGB(&hsv, &shaded);
    return shaded;
}

// Texture state for a non-zero texture; texturing off for none.
void TextureOff()
{
    if (!gTextureOffOnlyWhenOn || glIsEnabled(GL_TEXTURE_2D))
        glDisable(GL_TEXTURE_2D);
}

void BindTexture(int32_t texture, const DocState& settings)
{
    if (texture == 0) {
        TextureOff();
        return;
    }
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    const GLint filter = settings.background3DStyle <= 7 ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, settings.background3DStyle <= 8 ? GL_MODULATE : GL_REPLACE);
    if (texture >= kFirstCustomTextureID) {
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0.5f);
    }
}

void UnbindTexture(int32_t texture)
{
    TextureOff();
    if (texture >= kFirstCustomTextureID)
        glDisable(GL_ALPHA_TEST);
}

// ---- the family ----

bool SkippedByFamily(const PlaneObject& object, int16_t allowExcavation, const DocState& settings, Family family)
{
    if (object.surfaceCode == kExcavationCode && !allowExcavation)
        return true;
    if (family != Family::AutoGen && HiddenAsLooseSurface(object, settings))
        return true;
    if (object.surfaceCode == kTopoCutoutCode && (settings.setting222 & kHideTopography))
        return true;
    if (family != Family::Plain && IsLineStyle(settings) && (object.surfaceCode == 13 || object.surfaceCode == 50))
        return true;
    return object.actualObject == nullptr;
}

RGBColor WireframeColor(const PlaneObject& object, Family family)
{
    const Objex* actual = object.actualObject;
    if (family != Family::AutoGen && actual &&
        (actual->type == kDoorObj || actual->type == kWindowObj || actual->type == kComponentObj ||
         actual->type == kAccessoryObj))
        return PlanColorOf(actual);
    return PlanColorOf(GetRootObject(object.baseObject));
}

float DoorFactor(const PlaneObject& object, Family family)
{
    if (family == Family::AutoGen || object.actualType != kDoorObj || object.surfaceCode != kDoorGlassTrimCode)
        return 0.0f;
    return object.ownerObject && object.ownerObject->param5 > 0.0f ? object.ownerObject->param5 : 0.9f;
}

void SendVertex(const PlaneVertex& vertex, bool lineStyle, bool perVertexCoords, float fs, float ft)
{
    if (perVertexCoords)
        glTexCoord2f(fs * vertex.u, ft * vertex.v);
    if (lineStyle)
        glEdgeFlag(vertex.hiddenEdge == 0 ? GL_TRUE : GL_FALSE);
    glVertex3f(vertex.x, -vertex.y, vertex.z);
    if (lineStyle)
        glEdgeFlag(GL_TRUE);
}

GLenum PrimitiveFor(int32_t vertexCount)
{
    return vertexCount == 3 ? GL_TRIANGLES : vertexCount == 4 ? GL_QUADS : GL_POLYGON;
}

void RenderFamilyMember(PlaneObject* object, int16_t allowExcavation, Family family)
{
    const DocState* current = CurrentDocState();
    if (!object || !current)
        return;
    const DocState& settings = *current;
    if (SkippedByFamily(*object, allowExcavation, settings, family))
        return;
    ResolvedMaterial resolved = ResolveMaterial(*object, settings);
    const PlaneMaterial& inUse = MaterialInUse(*object);
    const bool lineStyle = IsLineStyle(settings);
    const bool wireframe = settings.renderStyle == kWireframeStyle;

    RTSurfaceMaterial& material = resolved.material;
    material.color = MaterialColor(*object);
    // In wire-frame the palette colour does not replace the material's.
    material.paletteColor = material.paletteColor && !wireframe;
    if (material.paletteColor)
        material.color = resolved.paletteColor;
    AdjustRTSurfaceMaterial(material);
    const int32_t texture = material.textureID;

    if (wireframe && !gTexturedWire)
        SendColor(WireframeColor(*object, family), settings);
    RGBColor color = material.color;
    if (!lineStyle) {
        const Plane* first = object->firstPlane;
        const Vector3 normal = first ? first->normal : Vector3{1.0f, 1.0f, 1.0f};
        color = ShadeColor(color, normal.x, normal.y, normal.z, DoorFactor(*object, family));
    }
    const bool sendColor = !lineStyle || (wireframe && gTexturedWire);

    BindTexture(texture, settings);
    const bool generated = family != Family::Plain && texture != 0;
    const bool perVertexCoords = family == Family::Plain && texture != 0;
    const float fs = static_cast<float>(inUse.textureRepeatU / (inUse.textureScale.x / 100.0));
    const float ft = static_cast<float>(inUse.textureRepeatV / (inUse.textureScale.y / 100.0));
    TextureSize size;
    if (family == Family::Trim)
        size = TrimTextureSize(*object);
    else if (family == Family::AutoGen && texture != 0)
        size = RealTextureSize(texture);
    GeneratedFactors factors;
    if (generated)
        EnableTextureGeneration();
    const bool skylightTrim = family == Family::Trim && object->actualObject->type == kSkylightObj &&
                              (object->surfaceCode == 1 || object->surfaceCode == 2);
    for (const Plane* plane = object->firstPlane; plane; plane = plane->next) {
        if (!plane->vertices || plane->vertexCount <= 0)
            continue;
        if (generated) {
            const int16_t workingPlane = skylightTrim ? 2 : DetermineWorkingPlane(plane->vertices, plane->vertexCount);
            TextureSize planeSize = size;
            if (family == Family::AutoGen)
                planeSize = FitToObject(size, workingPlane, GetRootObject(object->actualObject), settings);
            SetGeneratedPlanes(workingPlane, planeSize.width, planeSize.height, factors);
        }
        const bool split = gQuadsAsTriangles && !lineStyle && plane->vertexCount == 4;
        glBegin(split ? GL_TRIANGLES : PrimitiveFor(plane->vertexCount));
        if (sendColor)
            SendColor(color, settings);
        if (split) {
            for (int i : {0, 1, 3, 1, 2, 3})
                SendVertex(plane->vertices[i], lineStyle, perVertexCoords, fs, ft);
        } else {
            for (int32_t i = 0; i < plane->vertexCount; ++i)
                SendVertex(plane->vertices[i], lineStyle, perVertexCoords, fs, ft);
        }
        glEnd();
    }
    if (generated)
        DisableTextureGeneration();
    UnbindTexture(texture);
}

}  // namespace

int16_t DetermineWorkingPlaneForFacet(const float* p1, const float* p2, const float* p3)
{
    if (!p1 || !p2 || !p3)
        return 1;
    const float ax = p2[0] - p1[0], ay = p2[1] - p1[1], az = p2[2] - p1[2];
    const float bx = p3[0] - p1[0], by = p3[1] - p1[1], bz = p3[2] - p1[2];
    auto settle = [](float v) {
        v = std::fabs(v);
        return v > 0.0f && v <= 0.005f ? 0.0f : v;
    };
    const float nx = settle(ay * bz - az * by);
    const float ny = settle(az * bx - ax * bz);
    const float nz = settle(ax * by - ay * bx);
    const float largest = ny > nz ? ny : nz;
    if (nx >= largest)
        return 3;
    return ny > nz ? 2 : 1;
}

void RTRenderGLPlaneObject(PlaneObject* object, int16_t allowExcavation)
{
    RenderFamilyMember(object, allowExcavation, Family::Plain);
}

bool RTDrawsPlaneObject(const PlaneObject& object, int16_t allowExcavation)
{
    const DocState* settings = CurrentDocState();
    return settings && !SkippedByFamily(object, allowExcavation, *settings, Family::Plain);
}

void RTRenderGLTrimPlaneObject(PlaneObject* object, int16_t allowExcavation)
{
    RenderFamilyMember(object, allowExcavation, Family::Trim);
}

void RTRenderGLAutoGenPlaneObject(PlaneObject* object, int16_t allowExcavation)
{
    RenderFamilyMember(object, allowExcavation, Family::AutoGen);
}

void RTRenderFacetPlaneObject(PlaneObject* object)
{
    const DocState* current = CurrentDocState();
    if (!object || !object->baseObject || !object->facetList || !current)
        return;
    const DocState& settings = *current;
    ResolvedMaterial resolved = ResolveMaterial(*object, settings);
    RTSurfaceMaterial& material = resolved.material;
    material.color = MaterialColor(*object);
    const int16_t style = settings.renderStyle;
    if (material.paletteColor && style != 1 && style != 2 && style != 4)
        material.color = resolved.paletteColor;
    const int32_t texture = material.textureID;
    const bool lineStyle = IsLineStyle(settings);
    const bool wireframe = style == kWireframeStyle;
    if (wireframe && !gTexturedWire && object->actualObject)
        SendColor(PlanColorOf(GetRootObject(object->baseObject)), settings);

    const float lift = object->baseObject->baseElevation != 0.0f
                           ? ConvertWorldToScreen(object->baseObject->baseElevation, &settings, false)
                           : 0.0f;
    BindTexture(texture, settings);
    const TextureSize size = texture != 0 ? RealTextureSize(texture) : TextureSize{};
    GeneratedFactors factors;
    if (texture != 0)
        EnableTextureGeneration();
    for (const auto* list = static_cast<const FacetList*>(object->facetList); list; list = list->next) {
        if (!list->vertices || !list->normals || list->vertexCount < 3)
            continue;
        for (int32_t first = 0; first + 2 < list->vertexCount; first += 3) {
            const float* p = list->vertices + size_t(first) * 3;
            const float* n = list->normals + size_t(first) * 3;
            if (texture != 0) {
                const int16_t workingPlane = DetermineWorkingPlaneForFacet(p, p + 3, p + 6);
                const TextureSize fitted = FitToObject(size, workingPlane, object->baseObject, settings);
                SetGeneratedPlanes(workingPlane, fitted.width, fitted.height, factors);
            }
            glBegin(GL_TRIANGLES);
            glNormal3f(n[0], n[1], n[2]);
            for (int32_t k = 0; k < 3; ++k) {
                const float* vertex = p + k * 3;
                const float* normal = n + k * 3;
                if (!lineStyle) {
                    SendColor(ShadeColor(material.color, normal[0], normal[1], normal[2], 0.0f), settings);
                } else if (gTexturedWire) {
                    SendColor(material.color, settings);
                }
                glVertex3f(vertex[0], -(vertex[1] - lift), vertex[2]);
            }
            glEnd();
        }
    }
    if (texture != 0)
        DisableTextureGeneration();
    UnbindTexture(texture);
}
