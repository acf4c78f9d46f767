#pragma once
// The glows drawn over a finished final-quality frame: a soft, camera-facing
// sprite over every light whose glow is on, textured with the glow picture
// (built-in texture 14001). Fixture lights get one sprite, wall flood lights
// one on each lamp head. Sprites are drawn without depth testing, so a glow
// shows even where a wall hides its lamp.

#include <cstdint>
#include <memory>

struct Objex;
struct PlaneObject;

inline constexpr int32_t kGlowTextureID = 14001;

// Whether it drew any glow (or tried to).
bool RenderLights(PlaneObject* list);
void RenderCanLightMap(PlaneObject* object, Objex* piece, const double modelView[16], const double projection[16],
                       const int32_t viewport[4]);
void RenderFloodLightMask(PlaneObject* object, Objex* floodLight, const double modelView[16],
                          const double projection[16], const int32_t viewport[4]);
void RenderFloodLightMap(Objex* floodLight, float x, float height, float z, const double modelView[16],
                         const double projection[16], const int32_t viewport[4]);

// The glow picture's alpha from a pixel's luminance: 0 below 192, then
// 4 * (lum - 192) + 3.
uint8_t GlowAlphaFromLuminance(int32_t luminance);
// Luminance trunc(0.3 r + 0.59 g + 0.11 b + 0.5).
int32_t GlowLuminance(uint8_t r, uint8_t g, uint8_t b);
// The glow picture the suite draws when the texture folder has none: a soft
// white disc on black, size x size RGB bytes, rows from the top.
std::unique_ptr<uint8_t[]> GeneratedGlowPicture(int32_t size);
inline constexpr int32_t kGeneratedGlowSize = 64;
// Loads texture 14001 unless OpenGL holds it: the file of the built-in
// texture when there is one, else the generated picture.
void LoadGlowTexture();
