#pragma once
// Reading back the 3D pieces a builder hung under its owner (typeData).

#include "engine/model/objects.h"

#include <algorithm>
#include <vector>

inline std::vector<Objex*> Pieces(const Objex* owner)
{
    std::vector<Objex*> pieces;
    for (Objex* p = static_cast<Objex*>(owner->typeData); p; p = p->next)
        pieces.push_back(p);
    return pieces;
}

// The pieces of a type, and of a subtype unless it is negative.
inline std::vector<Objex*> PiecesOf(const Objex* owner, int16_t type, int32_t subtype = -1)
{
    std::vector<Objex*> result;
    for (Objex* p : Pieces(owner))
        if (p->type == type && (subtype < 0 || p->subtype == subtype))
            result.push_back(p);
    return result;
}

inline std::vector<Vector3> Corners(const Objex* piece)
{
    std::vector<Vector3> corners;
    for (const Poinz* p = piece->firstPoint; p; p = p->next)
        corners.push_back(p->position);
    return corners;
}

// The smallest or largest coordinate of a piece's corners.
inline float Extreme(const Objex* piece, float Vector3::*axis, bool largest)
{
    float value = largest ? -1e9f : 1e9f;
    for (const Vector3& c : Corners(piece))
        value = largest ? std::max(value, c.*axis) : std::min(value, c.*axis);
    return value;
}
inline float MinX(const Objex* piece) { return Extreme(piece, &Vector3::x, false); }
inline float MaxX(const Objex* piece) { return Extreme(piece, &Vector3::x, true); }
inline float MinZ(const Objex* piece) { return Extreme(piece, &Vector3::z, false); }
inline float MaxZ(const Objex* piece) { return Extreme(piece, &Vector3::z, true); }
// Highest point (smallest y) and lowest point (largest y).
inline float TopY(const Objex* piece) { return Extreme(piece, &Vector3::y, false); }
inline float BottomY(const Objex* piece) { return Extreme(piece, &Vector3::y, true); }
inline float CentreX(const Objex* piece) { return (MinX(piece) + MaxX(piece)) / 2.0f; }
inline float CentreZ(const Objex* piece) { return (MinZ(piece) + MaxZ(piece)) / 2.0f; }
