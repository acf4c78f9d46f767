#pragma once
// Texture coordinates of faces: each object's texture is projected on one of
// three planes (1: x and height, 2: the plan x and z, 3: z and height), chosen
// from the object's kind and extent, and every point gets its (u, v) in that
// plane, normalised to the extent of the first ring.

struct Objex;

void SetTextureFaceUV(Objex* object);

// The same for every cap (subtype 190) in a wall's built pieces, with the
// wall's extent measured once for all of them.
void SetWallCapsTextureFaceUV(Objex* wall);

// While held, extents are measured by the plain steps for every point (the
// tests compare the two).
class ScopedPlainFaceExtents {
public:
    ScopedPlainFaceExtents();
    ~ScopedPlainFaceExtents();
    ScopedPlainFaceExtents(const ScopedPlainFaceExtents&) = delete;
    ScopedPlainFaceExtents& operator=(const ScopedPlainFaceExtents&) = delete;

private:
    bool saved_;
};
