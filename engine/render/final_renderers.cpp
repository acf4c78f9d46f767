#include "engine/render/final_renderers.h"

#include "engine/model/color_conversions.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/document_lists.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/model/palettes.h"
#include "engine/model/type_data.h"
#include "engine/model/plane_objects.h"
#include "engine/model/render_flags.h"
#include "engine/model/units.h"
#include "engine/render/grid_planes.h"
#include "engine/render/material_rules.h"
#include "engine/render/render_hooks_install.h"
#include "engine/render/shading.h"
#include "engine/render/surface_materials.h"
#include "engine/render/texture_loading.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

uint8_t gAdjustTrimLightIntensity;
Objex* gPrevPlaneParentObject;
RGBColor gPrevPlaneColor;
bool gFinalPolygonsWhole;
int8_t gWalkPolygonsFilled;
bool gFinalSurfacesBatched;
bool gHoleMarksDrawnAsSurfaces;

namespace {
// The start-up values of the globals above, set again by every ResetEngineGlobals.
void ResetFinalRenderersGlobals()
{
    gAdjustTrimLightIntensity = 0;
    gPrevPlaneParentObject = nullptr;
    gPrevPlaneColor = kNoCarriedColor;
    gFinalPolygonsWhole = false;
    gWalkPolygonsFilled = -1;
    gFinalSurfacesBatched = true;
    gHoleMarksDrawnAsSurfaces = false;
}
[[maybe_unused]] const bool sGlobalsRegistered = [] {
    ResetFinalRenderersGlobals();
    return RegisterGlobalsReset(&ResetFinalRenderersGlobals);
}();
}  // namespace

Replaceable<int32_t(int32_t)> FinalTextureID(&HostFinalTextureID);

void ResetFinalColorCaches()
{
    gPrevPlaneParentObject = nullptr;
    gPrevPlaneColor = kNoCarriedColor;
}

int32_t HostFinalTextureID(int32_t textureID)
{
    return textureID;
}


namespace {

enum class Kind { Plain, Trim, AutoGen, Facet };

// Texture direction codes of a face's base object.
constexpr int32_t kTextureRunsDown = 30000;
constexpr int32_t kTextureRunsUp = 30001;
constexpr int32_t kTextureRunsRight = 30002;
constexpr int32_t kTextureRunsLeft = 30003;
constexpr float kTrimLightBrightness = 1.2f;
constexpr int16_t kSkylightFillerCode = 900;
constexpr int16_t kCustomWallTrimCode = 63;
constexpr int16_t kDoorFrameCode = 20;
constexpr float kDefaultLayerHeight = 96.0f;

bool SameColor(const RGBColor& a, const RGBColor& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

bool DrawsEdgeFlags(int16_t style)
{
    return style == kWireframeStyle || style == kClearViewLineStyle;
}

bool ShadedStyle(int16_t style)
{
    return style != kWireframeStyle && style != kClearViewLineStyle && style != kClearViewFillStyle &&
           style != kLightViewStyle && !gRenderPlantsInColor;
}

bool IsCurvedPatch(const PlaneObject& object)
{
    return object.planeKind == kCurvedPatchPlane || object.surfaceCode == kCurvedWallFaceCode;
}

// What one plane object is drawn with, after every style rule.
struct FinalMaterial {
    int32_t texture = 0;        // bound and resident; 0 none
    bool plainVertices = false; // colour and position only
    RGBColor color;             // the plane object's colour, shaded
    HSVColor hsv;               // the same as hue, saturation and value
    // hsv's hue and saturation when color was made from hsv (shaded styles).
    std::optional<FixedHueAndSaturation> shadedHue;
    uint8_t alpha = 255;
};

}  // namespace

int32_t FinalTexture(int32_t resolved, const DocState& s, bool& plainVertices)
{
    const int16_t style = s.renderStyle;
    const bool builtIn = resolved >= 1 && resolved < kFirstCustomTextureID;
    plainVertices = gRenderPlantsInColor || (style == kLightViewStyle && builtIn);
    int32_t texture = FinalTextureID(resolved);
    if ((style == kWireframeStyle && !gTexturedWire) || style == kClearViewLineStyle || style == kClearViewFillStyle ||
        (s.setting222 & kHideMaterials) || gRenderPlantsInColor || (style == kLightViewStyle && builtIn))
        texture = 0;
    return EnsureGLTextureLoaded(texture) ? texture : 0;
}

namespace {

RGBColor WireframeColor(const PlaneObject& object, Kind kind)
{
    const Objex* actual = object.actualObject;
    if ((kind == Kind::Plain || kind == Kind::Trim) && actual &&
        (actual->type == kDoorObj || actual->type == kWindowObj || actual->type == kComponentObj ||
         actual->type == kAccessoryObj))
        return PlanColorOf(actual);
    return PlanColorOf(GetRootObject(object.baseObject));
}

RGBColor StyleColor(const PlaneObject& object, const PaletteResolved& palette, const DocState& s, Kind kind)
{
    switch (s.renderStyle) {
    case kClearViewLineStyle:
        return s.clearViewColor;
    case kClearViewFillStyle:
        return s.planBackgroundColor;
    case kWireframeStyle:
        return gTexturedWire ? MaterialColor(object) : WireframeColor(object, kind);
    default:
        break;
    }
    if (s.renderStyle == kLightViewStyle || gRenderPlantsInColor)
        return kWhite;
    return palette.fromPalette ? palette.paletteColor : MaterialColor(object);
}

}  // namespace

RGBColor FinalStyleColor(const PlaneObject& object, const PaletteResolved& palette, const DocState& settings)
{
    return StyleColor(object, palette, settings, Kind::AutoGen);
}

namespace {

bool TakesTrimBrightness(const PlaneObject& object, Kind kind)
{
    if (kind != Kind::Plain)
        return true;
    const int16_t code = object.surfaceCode;
    return code == 1 || code == 2 || code == 3 || code == 15 || code == 63 || code == 159;
}

// Shades a colour given as hue, saturation and value by a normal: the value
// changes, the hue and saturation stay. Under the trim brightness when the
// light-map pass asks for it.
HSVColor ShadeHSV(HSVColor hsv, const Vector3& normal, bool trimBrightness)
{
    int32_t saturation = hsv.saturation;
    int32_t value = hsv.value;
    DocState* s = CurrentDocState();
    if (trimBrightness && gAdjustTrimLightIntensity && s) {
        ScopedGlobal<float> brightness(s->shadingContrast, kTrimLightBrightness);
        ComputeShading(1.0f, normal.x, normal.y, normal.z, &saturation, &value, 0);
    } else {
        ComputeShading(1.0f, normal.x, normal.y, normal.z, &saturation, &value, 0);
    }
    hsv.saturation = static_cast<uint16_t>(std::clamp(saturation, 0, 65535));
    hsv.value = static_cast<uint16_t>(std::clamp(value, 0, 65535));
    return hsv;
}

HSVColor ShadeHSV(const RGBColor& color, const Vector3& normal, bool trimBrightness)
{
    HSVColor hsv;
    RGBtoHSV(&color, &hsv);
    return ShadeHSV(hsv, normal, trimBrightness);
}

// A colour as hue, saturation and value, and its hue and saturation made
// ready for ToRGB.
struct ColorAsHSV {
    RGBColor color;
    HSVColor hsv;
    FixedHueAndSaturation hue;

    explicit ColorAsHSV(const RGBColor& c) : color(c), hsv(ToHSV(c)), hue(hsv) {}
    static HSVColor ToHSV(const RGBColor& c)
    {
        HSVColor hsv;
        RGBtoHSV(&c, &hsv);
        return hsv;
    }
};

// The last colour a batch's surfaces were shaded from: a walk meets run
// after run of surfaces of one colour, each under its own normal. Kept only
// while a batch is open (see ScopedFinalSurfaceBatch).
std::optional<ColorAsHSV> sBatchColor;
bool sBatchColorKept = false;

const ColorAsHSV& AsHSV(const RGBColor& color, std::optional<ColorAsHSV>& scratch)
{
    std::optional<ColorAsHSV>& held = sBatchColorKept ? sBatchColor : scratch;
    if (!held || !SameColor(held->color, color))
        held.emplace(color);
    return *held;
}

FinalMaterial ResolveFinalMaterial(PlaneObject& object, const DocState& s, Kind kind)
{
    FixUnsetScale(object.surfaceMaterial);
    FixUnsetScale(object.faceMaterial);
    const PaletteResolved palette = ResolvePaletteTexture(MaterialInUse(object).textureID);
    FinalMaterial m;
    m.texture = FinalTexture(palette.textureID, s, m.plainVertices);
    m.color = StyleColor(object, palette, s, kind);
    if (ShadedStyle(s.renderStyle)) {
        const Vector3 normal = object.firstPlane ? object.firstPlane->normal : Vector3{1.0f, 1.0f, 1.0f};
        std::optional<ColorAsHSV> scratch;
        const ColorAsHSV& unshaded = AsHSV(m.color, scratch);
        m.hsv = ShadeHSV(unshaded.hsv, normal, TakesTrimBrightness(object, kind));
        m.color = m.shadedHue.emplace(unshaded.hue).ToRGB(m.hsv.value);
    } else {
        RGBtoHSV(&m.color, &m.hsv);
    }
    m.alpha = object.alpha < 255 ? static_cast<uint8_t>(std::max<int16_t>(object.alpha, 0))
                                 : static_cast<uint8_t>(s.clearViewOpacity & 0xFF);
    if (kind != Kind::Facet && object.alpha >= 255 && object.surfaceCode == kSkylightFillerCode) {
        m.color = s.renderStyle == kClearViewFillStyle ? s.clearViewColor : RGBColor{0, 0, 0};
        m.alpha = s.renderStyle == kClearViewFillStyle ? 128 : 0;
        RGBtoHSV(&m.color, &m.hsv);
        m.shadedHue.reset();
    }
    return m;
}

void BindFinalTexture(int32_t texture, float alphaThreshold)
{
    if (texture == 0) {
        glDisable(GL_TEXTURE_2D);
        return;
    }
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    const GLint filter = texture >= kFirstCustomTextureID ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    if (texture >= kFirstCustomTextureID) {
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, alphaThreshold);
    }
}

void UnbindFinalTexture()
{
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_ALPHA_TEST);
}

void SendColor(const RGBColor& color, uint8_t alpha)
{
    glColor4ub(static_cast<GLubyte>(color.red / 257), static_cast<GLubyte>(color.green / 257),
               static_cast<GLubyte>(color.blue / 257), alpha);
}

struct BatchVertex {
    float x, y, z;
    GLubyte rgba[4];
};

// The gathered polygons' corners, each once, and their triangles: runs of
// one-colour and of blended polygons in turn, the first of one colour (maybe
// empty), each ending where the next starts (an index into the triangles);
// the colour and normal the last surface left current (an array draw leaves
// the current colour undefined).
struct SurfaceBatch {
    bool open = false;
    std::vector<BatchVertex> vertices;
    std::vector<GLuint> triangles;
    std::vector<size_t> runStarts;
    bool blendedRun = false;
    bool current = false;
    GLubyte color[4] = {};
    Vector3 normal;
    // The last layer whose name a surface's gradient asked for, and the
    // answer: a walk meets its surfaces layer by layer and renames none.
    const Layer* namedLayer = nullptr;
    bool keepsTypes = false;
};
SurfaceBatch sBatch;

}  // namespace

void FlushFinalSurfaces()
{
    if (!sBatch.current)
        return;
    if (!sBatch.triangles.empty()) {
        glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
        for (GLenum array : {GL_NORMAL_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_EDGE_FLAG_ARRAY, GL_INDEX_ARRAY,
                             GL_SECONDARY_COLOR_ARRAY, GL_FOG_COORD_ARRAY})
            glDisableClientState(array);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        const BatchVertex* first = sBatch.vertices.data();
        glVertexPointer(3, GL_FLOAT, sizeof(BatchVertex), &first->x);
        glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(BatchVertex), first->rgba);
        // A triangle of one colour gives the same pixels flat or smooth, and
        // flat spares the rasterizer the colour's slopes and interpolation;
        // the blended runs keep the shading the surfaces were sent under, in
        // their order among the others.
        GLint shading = GL_SMOOTH;
        glGetIntegerv(GL_SHADE_MODEL, &shading);
        const auto last = static_cast<GLuint>(sBatch.vertices.size() - 1);
        const auto draw = [last, shading](size_t from, size_t to, bool blended) {
            if (from == to)
                return;
            glShadeModel(blended ? static_cast<GLenum>(shading) : GL_FLAT);
            glDrawRangeElements(GL_TRIANGLES, 0, last, static_cast<GLsizei>(to - from), GL_UNSIGNED_INT,
                                sBatch.triangles.data() + from);
        };
        size_t from = 0;
        bool blended = false;
        for (const size_t start : sBatch.runStarts) {
            draw(from, start, blended);
            from = start;
            blended = !blended;
        }
        draw(from, sBatch.triangles.size(), blended);
        glShadeModel(static_cast<GLenum>(shading));
        glPopClientAttrib();
    }
    sBatch.vertices.clear();
    sBatch.triangles.clear();
    sBatch.runStarts.clear();
    sBatch.blendedRun = false;
    glNormal3f(sBatch.normal.x, sBatch.normal.y, sBatch.normal.z);
    glColor4ubv(sBatch.color);
    sBatch.current = false;
}

ScopedFinalSurfaceBatch::ScopedFinalSurfaceBatch() : wasOpen_(sBatch.open)
{
    sBatch.open = gFinalSurfacesBatched;
    sBatch.namedLayer = nullptr;
    sBatchColorKept = sBatch.open;
    sBatchColor.reset();
}

ScopedFinalSurfaceBatch::~ScopedFinalSurfaceBatch()
{
    FlushFinalSurfaces();
    sBatch.open = wasOpen_;
    sBatch.namedLayer = nullptr;
    sBatchColorKept = sBatch.open;
    sBatchColor.reset();
}

namespace {

bool SkippedFinal(const PlaneObject& object, int16_t allowExcavation, const DocState& s, Kind kind)
{
    if (object.surfaceCode == kExcavationCode && !allowExcavation)
        return true;
    if (kind != Kind::AutoGen && HiddenAsLooseSurface(object, s))
        return true;
    const int16_t style = s.renderStyle;
    if (kind != Kind::Plain &&
        (style == kWireframeStyle || style == kClearViewLineStyle || style == kClearViewFillStyle) &&
        (object.surfaceCode == 13 || object.surfaceCode == 50))
        return true;
    return object.actualObject == nullptr;
}

bool IsDirectionSubtype(int32_t subtype)
{
    return subtype >= kTextureRunsDown && subtype <= kTextureRunsLeft;
}

bool KeepsTypeAboveFirstFloor(int16_t type)
{
    switch (type) {
    case 14: case 15: case 16: case 32: case 33: case 34: case 35: case 41: case 42: case 44:
        return true;
    default:
        return false;
    }
}

// Whether the surfaces of a layer keep their own type: those of the first
// and the third floor. While a batch is open the last layer's answer is
// kept (see SurfaceBatch).
bool LayerKeepsTypes(const Layer& layer)
{
    if (sBatch.open && sBatch.namedLayer == &layer)
        return sBatch.keepsTypes;
    const bool keeps = std::strcmp(layer.name, "First Floor") == 0 || std::strcmp(layer.name, "Third Floor") == 0;
    if (sBatch.open) {
        sBatch.namedLayer = &layer;
        sBatch.keepsTypes = keeps;
    }
    return keeps;
}

// The plane object's actual type as the gradient counts it.
int16_t GradientType(const PlaneObject& object, bool ordinary)
{
    const int16_t type = object.actualType;
    const bool customWallTrim = type == kWallObj && object.surfaceCode == kCustomWallTrimCode;
    const Objex* actual = object.actualObject;
    if (ordinary && actual && actual->layer && !KeepsTypeAboveFirstFloor(type) && !customWallTrim &&
        !LayerKeepsTypes(*actual->layer))
        return 0;
    return type;
}

}  // namespace

namespace {

// The light gradient of one surface: what each corner's weight is read
// from and the terms that are the same for all its corners, worked out once
// (the type looks up layer names, the layer height converts units).
class SurfaceGradient {
public:
    SurfaceGradient(int16_t T, const PlaneObject& object, float shadedValue, float intensity, bool ordinary,
                    const DocState& settings);
    // The value of a corner of a polygon whose first corner is firstVertex.
    float At(const PlaneVertex& vertex, const PlaneVertex& firstVertex) const
    {
        float w = 0.0f;
        switch (weight_) {
        case Weight::None:
            break;
        case Weight::V:
            w = vertex.v;
            break;
        case Weight::OneMinusV:
            w = 1.0f - vertex.v;
            break;
        case Weight::U:
            w = vertex.u;
            break;
        case Weight::OneMinusU:
            w = 1.0f - vertex.u;
            break;
        case Weight::BelowFirst:
            w = 1.0f - (firstVertex.y - vertex.y) / height_;
            break;
        case Weight::Fixed:
            return fixed_;
        }
        return std::clamp(value_ - drop_ * w, 0.0f, 65535.0f);
    }
    float Value() const { return value_; }

private:
    enum class Weight : uint8_t { None, V, OneMinusV, U, OneMinusU, BelowFirst, Fixed };
    // The weight a texture direction code of the base object gives, else `otherwise`.
    static Weight OfSubtype(int32_t subtype, Weight otherwise)
    {
        switch (subtype) {
        case kTextureRunsDown:
            return Weight::V;
        case kTextureRunsUp:
            return Weight::OneMinusV;
        case kTextureRunsRight:
            return Weight::U;
        case kTextureRunsLeft:
            return Weight::OneMinusU;
        default:
            return otherwise;
        }
    }

    Weight weight_ = Weight::None;
    float value_;
    float drop_;
    float height_ = 1.0f;
    float fixed_ = 0.0f;
};

SurfaceGradient::SurfaceGradient(int16_t T, const PlaneObject& object, float shadedValue, float intensity,
                                 bool ordinary, const DocState& settings)
    : value_(shadedValue), drop_(shadedValue * intensity / 65535.0f)
{
    const Objex* base = object.baseObject;
    switch (T) {
    case 42: {
        const Layer* layer = object.actualObject ? object.actualObject->layer : nullptr;
        height_ = ConvertWorldToScreen(layer ? layer->height : kDefaultLayerHeight, &settings, false);
        if (height_ == 0.0f)
            height_ = 1.0f;
        weight_ = Weight::BelowFirst;
        break;
    }
    case kDoorObj:
        if (object.surfaceCode == kDoorFrameCode) {
            weight_ = Weight::None;
        } else if (object.surfaceCode == kDoorGlassTrimCode) {
            const float factor =
                object.ownerObject && object.ownerObject->param5 > 0.0f ? object.ownerObject->param5 : 0.9f;
            weight_ = Weight::Fixed;
            fixed_ = std::clamp(shadedValue * factor, 0.0f, 65535.0f);
        } else {
            weight_ = Weight::V;
        }
        break;
    case 44:
        weight_ = Weight::None;
        break;
    case 0:
    case 33:
    case kComponentObj:
    case kAccessoryObj:
        weight_ = base ? OfSubtype(base->subtype, Weight::OneMinusV) : Weight::OneMinusV;
        break;
    default:
        if (!base)
            weight_ = Weight::V;
        else if (IsDirectionSubtype(base->subtype))
            weight_ = OfSubtype(base->subtype, Weight::V);
        else
            weight_ = ordinary && base->explicitUV ? Weight::None : Weight::V;
        if (T == kWallObj && object.surfaceCode == kCustomWallTrimCode)
            weight_ = Weight::None;
        break;
    }
}

}  // namespace

float GradientVertexValue(const PlaneObject& object, const PlaneVertex& vertex, const PlaneVertex& firstVertex,
                          float shadedValue, float intensity, bool ordinary, const DocState& settings)
{
    return SurfaceGradient(GradientType(object, ordinary), object, shadedValue, intensity, ordinary, settings)
        .At(vertex, firstVertex);
}

RGBColor ClearViewFillMix(float value, float unshadedValue, const DocState& s)
{
    float k = unshadedValue != 0.0f ? value / unshadedValue : 1.0f;
    if (k == 0.0f)
        k = 1.0f;
    auto mix = [k](uint16_t from, uint16_t to) {
        const float c = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * k;
        return static_cast<uint16_t>(std::clamp(c, 0.0f, 65535.0f));
    };
    return {mix(s.clearViewColor.red, s.planBackgroundColor.red), mix(s.clearViewColor.green, s.planBackgroundColor.green),
            mix(s.clearViewColor.blue, s.planBackgroundColor.blue)};
}

namespace {

void WritePaletteTrimSize(PlaneObject& object)
{
    const int32_t textureID = MaterialInUse(object).textureID;
    const Objex* actual = object.actualObject;
    if (!IsTextureAPalette(textureID) || !actual || (actual->type != kDoorObj && actual->type != kWindowObj))
        return;
    const int32_t entryTexture = GetPaletteTextureID(textureID);
    ShortPoint* pair = TrimScalePair(object);
    if (!pair || entryTexture < 1)
        return;
    const TextureSize size = RealTextureSize(entryTexture);
    pair->x = static_cast<int16_t>(std::clamp(size.width, -32768, 32767));
    pair->y = static_cast<int16_t>(std::clamp(size.height, -32768, 32767));
}

// Whether both faces of a polygon are filled in this style: the outline
// styles draw polygons as lines, where triangles would show their diagonals.
// A pick counts hits by primitive: its polygons go whole.
bool PolygonsFilled(int16_t style)
{
    if (gFinalPolygonsWhole || gGLPickMode || style == kWireframeStyle || style == kClearViewLineStyle ||
        style == kClearViewStyle)
        return false;
    if (gWalkPolygonsFilled >= 0)
        return gWalkPolygonsFilled != 0;
    GLint modes[2] = {GL_FILL, GL_FILL};
    glGetIntegerv(GL_POLYGON_MODE, modes);
    return modes[0] == GL_FILL && modes[1] == GL_FILL;
}

// The k-th corner sent when a polygon goes as separate triangles: triangle j
// is corners (j + 1, j + 2, 0), the fan the rasterizer itself cuts a polygon
// into, in the same order, so the pixels (and the flat-shaded colour, taken
// from corner 0 both ways) are the same. Separate triangles, unlike
// polygons, run together into one draw across surfaces.
int32_t FanCorner(int32_t k)
{
    const int32_t j = k / 3;
    switch (k % 3) {
    case 0:
        return j + 1;
    case 1:
        return j + 2;
    default:
        return 0;
    }
}

// A polygon's first lines, asked for by its address alone: the scene's
// polygons keep their corners in their own block, right after the record,
// and reading the record's corner pointer here would wait for the record.
void PrefetchPlane(const Plane* plane)
{
    if (!plane)
        return;
    const char* block = reinterpret_cast<const char*>(plane);
    __builtin_prefetch(block);
    __builtin_prefetch(block + 64);
    __builtin_prefetch(block + 128);
}

// The colour of each corner of one surface's polygons: carried over from
// the last patch of a curved surface, under the light gradient, or the
// surface's own.
class CornerColors {
public:
    using Bytes = std::array<GLubyte, 4>;

    CornerColors(const PlaneObject& object, const FinalMaterial& m, bool carries, const SurfaceGradient* gradient,
                 const DocState& s)
        : object_(object), settings_(s), gradient_(gradient),
          hue_(m.shadedHue ? *m.shadedHue : FixedHueAndSaturation(m.hsv)), color_(m.color),
          carried_(gPrevPlaneColor), carries_(carries), alpha_(m.alpha), colorBytes_(ToBytes(m.color))
    {
    }

    RGBColor Color(int32_t i, const PlaneVertex& v, const PlaneVertex& first) const
    {
        if (Carried(i))
            return carried_;
        return gradient_ ? OfValue(gradient_->At(v, first)) : color_;
    }

    // Color as the bytes a batch sends. Corners of one value (a face's
    // corners along its top or its foot) take the colour worked out last.
    Bytes ColorBytes(int32_t i, const PlaneVertex& v, const PlaneVertex& first) const
    {
        if (Carried(i))
            return ToBytes(carried_);
        if (!gradient_)
            return colorBytes_;
        const float value = gradient_->At(v, first);
        if (value != lastValue_) {
            lastValue_ = value;
            lastBytes_ = ToBytes(OfValue(value));
        }
        return lastBytes_;
    }

private:
    bool Carried(int32_t i) const
    {
        return carries_ && ((object_.planeKind == kCurvedPatchPlane && i <= 1) ||
                            (object_.surfaceCode == kCurvedWallFaceCode && (i == 2 || i == 3)));
    }
    // Only under a gradient.
    RGBColor OfValue(float value) const
    {
        return settings_.renderStyle == kClearViewFillStyle
                   ? ClearViewFillMix(value, gradient_->Value(), settings_)
                   : hue_.ToRGB(static_cast<uint16_t>(std::clamp(value, 0.0f, 65535.0f)));
    }
    Bytes ToBytes(const RGBColor& color) const
    {
        return {static_cast<GLubyte>(color.red / 257), static_cast<GLubyte>(color.green / 257),
                static_cast<GLubyte>(color.blue / 257), alpha_};
    }

    const PlaneObject& object_;
    const DocState& settings_;
    const SurfaceGradient* gradient_;
    FixedHueAndSaturation hue_;
    RGBColor color_;
    RGBColor carried_;
    bool carries_;
    GLubyte alpha_;
    Bytes colorBytes_;
    mutable float lastValue_ = std::numeric_limits<float>::quiet_NaN();
    mutable Bytes lastBytes_{};
};

// The triangles of a fan over `count` corners gathered from `base` on, by
// index: each ends on the fan's first corner. Blended: its corners do not
// all share one colour.
void GatherFan(GLuint base, int32_t count, bool blended)
{
    if (blended != sBatch.blendedRun) {
        sBatch.runStarts.push_back(sBatch.triangles.size());
        sBatch.blendedRun = blended;
    }
    for (GLuint j = 1; j + 1 < static_cast<GLuint>(count); ++j) {
        sBatch.triangles.push_back(base + j);
        sBatch.triangles.push_back(base + j + 1);
        sBatch.triangles.push_back(base);
    }
}

// Adds one polygon to the open batch: each corner once and the triangles of
// its fan by index; a polygon of one or two corners draws nothing filled but
// leaves its normal and its last corner's colour current.
void GatherPolygon(const Plane& plane, const CornerColors& colors)
{
    sBatch.normal = plane.normal;
    sBatch.current = true;
    const int32_t count = plane.vertexCount;
    const PlaneVertex* corners = plane.vertices;
    if (count < 3) {
        const CornerColors::Bytes last = colors.ColorBytes(count - 1, corners[count - 1], corners[0]);
        std::memcpy(sBatch.color, last.data(), sizeof sBatch.color);
        return;
    }
    const auto base = static_cast<GLuint>(sBatch.vertices.size());
    CornerColors::Bytes firstColor{};
    bool blended = false;
    for (int32_t i = 0; i < count; ++i) {
        const PlaneVertex& v = corners[i];
        const CornerColors::Bytes rgba = colors.ColorBytes(i, v, corners[0]);
        if (i == 0)
            firstColor = rgba;
        else
            blended = blended || rgba != firstColor;
        sBatch.vertices.push_back(BatchVertex{v.x, -v.y, v.z, {rgba[0], rgba[1], rgba[2], rgba[3]}});
    }
    // The corner sent last: the fan ends each triangle on corner 0.
    std::memcpy(sBatch.color, firstColor.data(), sizeof sBatch.color);
    GatherFan(base, count, blended);
}

void RenderFinalMember(PlaneObject* object, int16_t allowExcavation, Kind kind)
{
    DocState* current = CurrentDocState();
    if (!object || !current)
        return;
    const DocState& s = *current;
    if (SkippedFinal(*object, allowExcavation, s, kind))
        return;
    if (kind == Kind::Trim)
        WritePaletteTrimSize(*object);
    const FinalMaterial m = ResolveFinalMaterial(*object, s, kind);
    const int16_t style = s.renderStyle;
    const PlaneMaterial& inUse = MaterialInUse(*object);

    const bool translucent = object->alpha < 255;
    const bool edgeFlags = DrawsEdgeFlags(style) && !m.plainVertices;
    const bool asTriangles = !edgeFlags && PolygonsFilled(style);
    // A batch's surfaces are drawn with texturing and the alpha test off (as
    // each leaves them), and nothing else is drawn between them.
    const bool batched =
        sBatch.open && asTriangles && m.texture == 0 && (sBatch.current || !glIsEnabled(GL_ALPHA_TEST));
    if (!batched)
        FlushFinalSurfaces();
    if (!batched || !sBatch.current)
        BindFinalTexture(m.texture, translucent && kind != Kind::Trim ? 0.01f : 0.5f);
    const bool generated = kind != Kind::Plain && m.texture != 0;
    const bool perVertexCoords = kind == Kind::Plain && m.texture != 0 && !m.plainVertices;
    // The texture's repeats per unit of the corners' own coordinates.
    const auto repeats = [perVertexCoords](double repeat, int16_t scale) {
        return !perVertexCoords || scale == 0 ? 1.0f : static_cast<float>(repeat / (scale / 100.0));
    };
    const float fs = repeats(inUse.textureRepeatU, inUse.textureScale.x);
    const float ft = repeats(inUse.textureRepeatV, inUse.textureScale.y);
    TextureSize size;
    if (kind == Kind::Trim)
        size = TrimTextureSize(*object);
    else if (kind == Kind::AutoGen && m.texture != 0)
        size = RealTextureSize(m.texture);
    GeneratedFactors factors;
    if (generated)
        EnableTextureGeneration();
    const bool skylightTrim = kind == Kind::Trim && object->actualObject->type == kSkylightObj &&
                              (object->surfaceCode == 1 || object->surfaceCode == 2);

    const bool curved = IsCurvedPatch(*object);
    const bool carries = curved && object->ownerObject == gPrevPlaneParentObject;
    if (carries && SameColor(gPrevPlaneColor, kNoCarriedColor))
        gPrevPlaneColor = m.color;
    const bool filler = object->alpha >= 255 && object->surfaceCode == kSkylightFillerCode;
    const bool gradient = !m.plainVertices && !curved && !filler && style != kWireframeStyle && style != kClearViewLineStyle &&
                          !(kind == Kind::Plain && translucent);
    const float V = m.hsv.value;

    const bool ordinary = kind == Kind::Plain;
    std::optional<SurfaceGradient> surfaceGradient;
    if (gradient)
        surfaceGradient.emplace(GradientType(*object, ordinary), *object, V, s.lightIntensity, ordinary, s);
    const CornerColors colors(*object, m, carries, surfaceGradient ? &*surfaceGradient : nullptr, s);
    for (const Plane* plane = object->firstPlane; plane; plane = plane->next) {
        PrefetchPlane(plane->next);
        if (!plane->vertices || plane->vertexCount <= 0)
            continue;
        if (generated) {
            const int16_t workingPlane = skylightTrim ? 2 : DetermineWorkingPlane(plane->vertices, plane->vertexCount);
            TextureSize planeSize = size;
            if (kind == Kind::AutoGen)
                planeSize = FitToObject(size, workingPlane, GetRootObject(object->actualObject), s);
            SetGeneratedPlanes(workingPlane, planeSize.width, planeSize.height, factors);
        }
        if (batched) {
            GatherPolygon(*plane, colors);
            continue;
        }
        const int32_t count = plane->vertexCount;
        const bool split = asTriangles && count >= 3;
        glNormal3f(plane->normal.x, plane->normal.y, plane->normal.z);
        glBegin(split ? GL_TRIANGLES : GL_POLYGON);
        const PlaneVertex& first = plane->vertices[0];
        const int32_t sent = split ? 3 * (count - 2) : count;
        for (int32_t k = 0; k < sent; ++k) {
            const int32_t i = split ? FanCorner(k) : k;
            const PlaneVertex& v = plane->vertices[i];
            SendColor(colors.Color(i, v, first), m.alpha);
            if (perVertexCoords)
                glTexCoord2f(fs * v.u, ft * v.v);
            if (edgeFlags)
                glEdgeFlag(v.hiddenEdge == 0 ? GL_TRUE : GL_FALSE);
            glVertex3f(v.x, -v.y, v.z);
        }
        glEnd();
        if (edgeFlags)
            glEdgeFlag(GL_TRUE);
    }
    if (generated)
        DisableTextureGeneration();
    if (!batched)
        UnbindFinalTexture();

    const int16_t code = object->surfaceCode;
    if (code != 63 && code != 64 && code != 132) {
        if (curved) {
            gPrevPlaneParentObject = object->ownerObject;
            gPrevPlaneColor = m.color;
        } else {
            gPrevPlaneColor = kNoCarriedColor;
        }
    }
}

// Gathers a hole outline into the open batch as RenderFinalMember would
// (the same corners and triangles) but without their colours, which a mark
// drawn with colour writes off does not need.
// False, having drawn nothing, when RenderFinalMember would not gather it.
bool GatherStencilMark(PlaneObject& hole, const DocState& s)
{
    if (!sBatch.open || !FinalDrawsPlainSurface(hole, 0) || IsCurvedPatch(hole))
        return false;
    FixUnsetScale(hole.surfaceMaterial);
    FixUnsetScale(hole.faceMaterial);
    bool plainVertices = false;
    const PaletteResolved palette = ResolvePaletteTexture(MaterialInUse(hole).textureID);
    const int32_t texture = FinalTexture(palette.textureID, s, plainVertices);
    const int16_t style = s.renderStyle;
    if (texture != 0 || (DrawsEdgeFlags(style) && !plainVertices) || !PolygonsFilled(style) ||
        (!sBatch.current && glIsEnabled(GL_ALPHA_TEST)))
        return false;
    if (!sBatch.current)
        BindFinalTexture(0, 0.0f);
    for (const Plane* plane = hole.firstPlane; plane; plane = plane->next) {
        if (!plane->vertices || plane->vertexCount <= 0)
            continue;
        sBatch.normal = plane->normal;
        sBatch.current = true;
        const int32_t count = plane->vertexCount;
        if (count < 3)
            continue;
        const auto base = static_cast<GLuint>(sBatch.vertices.size());
        for (int32_t i = 0; i < count; ++i) {
            const PlaneVertex& v = plane->vertices[i];
            sBatch.vertices.push_back(BatchVertex{v.x, -v.y, v.z, {}});
        }
        GatherFan(base, count, false);
    }
    const int16_t code = hole.surfaceCode;
    if (code != 63 && code != 64 && code != 132)
        gPrevPlaneColor = kNoCarriedColor;
    return true;
}

// Whether RenderFinalMember draws anything of the plane object: a plain
// surface with a polygon of at least one corner.
bool DrawsAPolygon(const PlaneObject& object)
{
    if (!FinalDrawsPlainSurface(object, 0))
        return false;
    for (const Plane* plane = object.firstPlane; plane; plane = plane->next)
        if (plane->vertices && plane->vertexCount > 0)
            return true;
    return false;
}

}  // namespace

void PrefetchFinalSurfacesAfter(const PlaneObject& object)
{
    const PlaneObject* next = object.next;
    if (!next)
        return;
    // Two stages, each reading only what the stage before asked for one
    // surface ago (the next two records): the record three ahead, and the
    // first polygon two ahead with its corners, which the scene's polygons
    // keep in their own block.
    if (const PlaneObject* after = next->next) {
        if (const PlaneObject* third = after->next) {
            const char* record = reinterpret_cast<const char*>(third);
            for (size_t line = 0; line < sizeof(PlaneObject); line += 64)
                __builtin_prefetch(record + line);
        }
        PrefetchPlane(after->firstPlane);
    }
    if (next->surfaceMaterial.colorSource)
        __builtin_prefetch(next->surfaceMaterial.colorSource);
    if (next->faceMaterial.colorSource)
        __builtin_prefetch(next->faceMaterial.colorSource);
    if (next->actualObject)
        __builtin_prefetch(next->actualObject);
    if (next->baseObject)
        __builtin_prefetch(next->baseObject);
}

bool FinalDrawsPlainSurface(const PlaneObject& object, int16_t allowExcavation)
{
    const DocState* settings = CurrentDocState();
    if (!settings || SkippedFinal(object, allowExcavation, *settings, Kind::Plain))
        return false;
    return !IsGridPlane(object.baseObject);
}

bool FinalShadesCornersAlone(const PlaneObject& object, const DocState& settings)
{
    if (IsCurvedPatch(object) || GradientType(object, true) == 42)
        return false;
    if (settings.lightIntensity == 0.0f)
        return true;
    for (const Plane* p = object.firstPlane; p; p = p->next)
        for (int32_t i = 0; p->vertices && i < p->vertexCount; ++i) {
            const PlaneVertex& v = p->vertices[i];
            if (!(v.u >= 0.0f && v.u <= 1.0f && v.v >= 0.0f && v.v <= 1.0f))
                return false;
        }
    return true;
}

void RenderGLPlaneObject(PlaneObject* object, int16_t allowExcavation)
{
    if (object && IsGridPlane(object->baseObject)) {
        FlushFinalSurfaces();
        RenderGLGridPlaneObject(object);
        return;
    }
    RenderFinalMember(object, allowExcavation, Kind::Plain);
}

void RenderGLStencilMarks(PlaneObject* holes)
{
    const DocState* settings = CurrentDocState();
    // The last outline that draws goes as any surface, and so leaves the
    // colour and normal current that the walk would.
    const PlaneObject* last = nullptr;
    if (settings && !gHoleMarksDrawnAsSurfaces)
        for (const PlaneObject* hole = holes; hole; hole = hole->next)
            if (DrawsAPolygon(*hole))
                last = hole;
    for (PlaneObject* hole = holes; hole; hole = hole->next)
        if (hole == last || !last || !GatherStencilMark(*hole, *settings))
            RenderGLPlaneObject(hole, 0);
}

void RenderGLAutoGenPlaneObject(PlaneObject* object, int16_t allowExcavation)
{
    RenderFinalMember(object, allowExcavation, Kind::AutoGen);
}

void RenderGLTrimPlaneObject(PlaneObject* object, int16_t allowExcavation)
{
    RenderFinalMember(object, allowExcavation, Kind::Trim);
}

void RenderFacetPlaneObject(PlaneObject* object)
{
    DocState* current = CurrentDocState();
    if (!object || !object->baseObject || !object->facetList || !current)
        return;
    const DocState& s = *current;
    FlushFinalSurfaces();
    FixUnsetScale(object->surfaceMaterial);
    FixUnsetScale(object->faceMaterial);
    const PaletteResolved palette = ResolvePaletteTexture(MaterialInUse(*object).textureID);
    bool plainVertices = false;
    const int32_t texture = FinalTexture(palette.textureID, s, plainVertices);
    const int16_t style = s.renderStyle;
    RGBColor color = StyleColor(*object, palette, s, Kind::Facet);
    if (style == kWireframeStyle && !gTexturedWire)
        color = PlanColorOf(GetRootObject(object->baseObject));
    const bool shaded = ShadedStyle(style);
    const uint8_t alpha = object->alpha < 255 ? static_cast<uint8_t>(std::max<int16_t>(object->alpha, 0))
                                              : static_cast<uint8_t>(s.clearViewOpacity & 0xFF);
    const float lift = object->baseObject->baseElevation != 0.0f
                           ? ConvertWorldToScreen(object->baseObject->baseElevation, &s, false)
                           : 0.0f;
    BindFinalTexture(texture, object->alpha < 255 ? 0.01f : 0.5f);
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
                const TextureSize fitted = FitToObject(size, workingPlane, object->baseObject, s);
                SetGeneratedPlanes(workingPlane, fitted.width, fitted.height, factors);
            }
            glBegin(GL_TRIANGLES);
            glNormal3f(n[0], n[1], n[2]);
            for (int32_t k = 0; k < 3; ++k) {
                const float* vertex = p + k * 3;
                RGBColor vertexColor = color;
                if (shaded) {
                    HSVColor hsv = ShadeHSV(color, Vector3{n[k * 3], n[k * 3 + 1], n[k * 3 + 2]}, true);
                    HSVtoRGB(&hsv, &vertexColor);
                }
                SendColor(vertexColor, alpha);
                glVertex3f(vertex[0], -(vertex[1] - lift), vertex[2]);
            }
            glEnd();
        }
    }
    if (texture != 0)
        DisableTextureGeneration();
    UnbindFinalTexture();
}
