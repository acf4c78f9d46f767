#pragma once
// Texture pictures into OpenGL texture objects of the 3D view's context, and
// the pixel conversions the plant, photo and glow renderers use.
//
// A texture object's name is the texture identifier itself: built-in textures
// (1 to 14999) come from the machine-wide texture folder at the size of their
// files; custom textures (20000 and above) from the custom texture folder,
// always uploaded at 512 by 512. A picture that cannot be found or decoded is
// replaced by the placeholder picture, and when even that is missing the
// texture stays unloaded and the surface draws untextured: nothing is
// reported and the document is not touched. The loaders need the 3D view's
// context current (gl_context.h).

#include "engine/model/texture_images.h"

#include <cstdint>
#include <memory>

// Size of a custom texture after loading, and of a plant picture.
inline constexpr int32_t kCustomTextureSize = 512;
inline constexpr int32_t kPlantPictureSize = 256;

// The picture at a path: the file itself when the path is not in the Windows
// form and the file exists and decodes; else the content folder's file of the
// same name; else the placeholder picture; else null.
std::unique_ptr<DIBImage> LoadGLDIBImage(const char* path);

// Loads built-in texture 1..14999 from the texture folder; nothing for an
// identifier without a file or a picture that cannot be had.
void LoadGLTexture(int32_t textureID);

// Loads custom texture 20000.. from the path the document keeps for it,
// relative to the custom texture folder. A path that is absolute or climbs out
// of the folder ("..") counts as missing: its file name is looked up in the
// content folder, then the placeholder is used. The picture gets a transparent
// 1-pixel frame and is rescaled to 512 by 512 unless it is that size; with the
// info file's "Alpha" set, pure black becomes transparent.
void LoadGLCustomTexture(int32_t textureID, const char* relativePath);

// Loads a texture identifier (built-in or custom, by the path the document
// keeps for it) unless OpenGL holds the name already; nothing for one below 1.
// Answers whether OpenGL holds it afterwards. A texture that could not be
// loaded is not looked up on disk again until it names another file or a
// change time of the folders and file the lookup read has changed (a file
// added, removed, renamed or written in place), so frames that draw it do not
// search the disk each time.
bool EnsureGLTextureLoaded(int32_t textureID);

// Clears (all four bytes 0) the first and last row and the first and last
// pixel of every other row of an RGBA picture.
void FrameImage(uint8_t* rgba, int32_t width, int32_t height);

// A new RGBA copy of RGB pixels with alpha = trunc(255 x alphaFactor); null
// for no pixels, a size out of reason or when memory runs out.
std::unique_ptr<uint8_t[]> ConvertTextureToRGBACustom(const uint8_t* rgb, float alphaFactor, int32_t width, int32_t height);
// The same for a square picture of size x size (light glow sprites).
std::unique_ptr<uint8_t[]> ConvertCustomTextureToRGBA(const uint8_t* rgb, float alphaFactor, int32_t size);
// A plant picture as 256 by 256 RGBA. A picture of another size is rescaled
// to 256 by 256 first, so no read goes past its end.
std::unique_ptr<uint8_t[]> ConvertTextureToRGBA(const DIBImage* image, float alphaFactor);

// Every pure black pixel gets alpha = trunc(255 x alphaFactor); others keep
// theirs. SetTextureAlpha works on a 256 by 256 picture.
void SetTextureAlphaCustom(uint8_t* rgba, float alphaFactor, int32_t width, int32_t height);
void SetTextureAlpha(uint8_t* rgba, float alphaFactor);
