#pragma once
// Helpers shared by the builders of staircases, railings, fences and edging:
// their 3D pieces are closed objects of one or two rings, unlinked from every
// layer and appended at the end of the owner's piece list (typeData,
// AppendBuilt3DPiece), each pointing back to the owner through sourceObject. Lengths are plan units; y is
// negative upward. All of them need a current document with its settings.

#include "engine/model/objects.h"
#include "engine/model/records.h"
#include "engine/model/splines.h"

#include <cstdint>
#include <vector>


constexpr float kHalfPi = 1.5707964f;

// The texture, colour and scale one piece shows.
struct PieceMaterial {
    int32_t textureID;
    RGBColor color;
    ShortPoint scale;
};

// Material slot 2 to 5 of an object (textureIDn, colorn, textureScalen);
// any other number gives slot 5.
PieceMaterial SlotMaterial(const Objex* object, int slot);

// A world length in plan units of the current document.
float ToPlan(float world);
// A length given in inches, in plan units; inch documents are unchanged.
float InchesToPlan(float inches);

// The point `length` further along the plan direction `angle`, at p's height.
Vector3 Along(const Vector3& p, float angle, float length);
// A plan direction with its cosine and sine taken once, for builders that
// place many points along one angle; Along through it gives the same point.
struct Heading {
    float cosine;
    float sine;
};
Heading HeadingOf(float angle);
Vector3 Along(const Vector3& p, const Heading& heading, float length);
Vector3 AtY(const Vector3& p, float y);
// The plan direction from a to b; the plan length through length when given.
float Direction(const Vector3& a, const Vector3& b, float* length);

// A closed piece of one ring (top null) or of two rings, appended to the
// owner's pieces; every point takes the material on both sides. Null when it
// could not be made.
Objex* AddPiece(Objex* owner, int16_t type, int32_t subtype, const std::vector<Vector3>& bottom,
                const std::vector<Vector3>* top, const PieceMaterial& material, bool faceUV);
// A solid between two rings of the same plan corners, at two y values.
Objex* AddBlock(Objex* owner, int16_t type, int32_t subtype, const std::vector<Vector3>& corners, float bottomY,
                float topY, const PieceMaterial& material);
// The corners of a square of half-width h about c, its sides along and
// across the direction.
std::vector<Vector3> SquareCorners(const Vector3& c, float angle, float h);

// The chord step of a path walk: chordsPerStep × splineSteps chords a segment,
// or the coarse step 0.1 without settings or with a count of 0 read from a file.
float PathWalkStep(int chordsPerStep);

// Samples the cubic from point to next (its out- and in-tangents) at v = 0,
// step, 2 step, … up to 1.01 and hands each chord to chord(previous, sample);
// answers the number of samples taken.
template <typename Chord>
int WalkPathSegment(const Poinz* point, const Poinz* next, float step, Chord&& chord)
{
    float ax, bx, cx, dx, ay, by, cy, dy, az, bz, cz, dz;
    SetupSpline(point->position.x, point->outTangent.x, next->position.x, next->inTangent.x, &ax, &bx, &cx, &dx);
    SetupSpline(point->position.y, point->outTangent.y, next->position.y, next->inTangent.y, &ay, &by, &cy, &dy);
    SetupSpline(point->position.z, point->outTangent.z, next->position.z, next->inTangent.z, &az, &bz, &cz, &dz);
    int samples = 0;
    Vector3 previous{};
    for (float v = 0.0f; v <= 1.01f; v += step) {
        const float v2 = v * v, v3 = v2 * v;
        const Vector3 sample{GetSplineCoord(ax, bx, cx, dx, v, v2, v3), GetSplineCoord(ay, by, cy, dy, v, v2, v3),
                             GetSplineCoord(az, bz, cz, dz, v, v2, v3)};
        if (samples > 0)
            chord(previous, sample);
        previous = sample;
        ++samples;
    }
    return samples;
}

