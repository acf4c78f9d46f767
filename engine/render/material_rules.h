#pragma once
// The material rules that the real-time and the final-quality renderers of
// surfaces share: which material of a plane object is in use, its colour,
// palette entries, generated texture coordinates and the texture sizes they
// are scaled by. Each renderer family applies its own style rules on top.

#include "engine/model/doc_state.h"
#include "engine/model/plane_objects.h"
#include "engine/model/records.h"

#include <cstdint>

struct Objex;

// The render option bits these rules test (the styles are in doc_state.h).
inline constexpr int32_t kHideMaterials = 16;
inline constexpr int32_t kHideTopography = 32;
inline constexpr int32_t kHideLooseSurfaces = 1024;

inline constexpr int16_t kExcavationCode = 134;
inline constexpr int16_t kTopoCutoutCode = 135;
inline constexpr int16_t kDoorGlassTrimCode = 128;
inline constexpr RGBColor kWhite{65535, 65535, 65535};

// surfaceMaterial for surface planes, faceMaterial otherwise.
PlaneMaterial& MaterialInUse(PlaneObject& object);
// The colour of the material in use, through its source slot when it has one.
RGBColor MaterialColor(const PlaneObject& object);
RGBColor PlanColorOf(const Objex* object);
// A scale of -1/-1 is unset and becomes 100/100, stored back.
void FixUnsetScale(PlaneMaterial& material);
// Surfaces of codes 1, 2, 63 and 159 hidden by render option bit 1024, unless
// they belong to a roof or roof panel.
bool HiddenAsLooseSurface(const PlaneObject& object, const DocState& settings);

// A texture identifier with a palette reference resolved: the entry's
// texture (0 for a plain colour entry) and its colour in 16-bit components.
struct PaletteResolved {
    int32_t textureID = 0;
    RGBColor paletteColor;
    bool fromPalette = false;
};
PaletteResolved ResolvePaletteTexture(int32_t textureID);

// ---- generated texture coordinates ----
struct TextureSize {
    int32_t width = 1;
    int32_t height = 1;
};
// Factors of the S and T planes, kept from polygon to polygon of one plane
// object when a size gives none.
struct GeneratedFactors {
    float a = 0.0f;
    float b = 0.0f;
};
void EnableTextureGeneration();
void DisableTextureGeneration();
// S and T planes of a working plane (1 front, 2 horizontal, 3 side) for the
// factors a and b.
void SetGeneratedPlaneFactors(int16_t workingPlane, float a, float b);
// The same with a = 18 / width and b = 18 / height; a size of 0 keeps the
// previous factor.
void SetGeneratedPlanes(int16_t workingPlane, int32_t width, int32_t height, GeneratedFactors& factors);
// The real size of a texture from its info file.
TextureSize RealTextureSize(int32_t texture);
// A size of -1 fits the texture once across the object along that axis.
TextureSize FitToObject(TextureSize size, int16_t workingPlane, Objex* object, const DocState& settings);
// The trim scale pair of a door, window or skylight that the surface code
// selects, or null.
ShortPoint* TrimScalePair(const PlaneObject& object);
TextureSize TrimTextureSize(const PlaneObject& object);
