#pragma once
// Outlines and face walks shared by the skeleton tests and the benchmark.

#include "tools/tegulo/roof/straight_skeleton.h"

#include <cmath>
#include <utility>
#include <vector>

using Face = std::vector<C3DPoint>;

// Corners (x, z) in order, each edge with the same slope.
inline std::vector<CEdge> Contour(const std::vector<std::pair<double, double>>& corners, double slope)
{
    std::vector<CEdge> contour;
    for (const auto& [x, z] : corners)
        contour.emplace_back(x, 0.0, z, slope);
    return contour;
}

// The face of each contour edge, from its first corner over the inner nodes
// to its second.
inline std::vector<Face> Faces(const CSkeleton& lines, const std::vector<CEdge>& contour)
{
    std::vector<Face> faces;
    for (size_t i = 0; i < contour.size(); ++i)
        faces.push_back(FaceOfContourEdge(lines, contour[i].point, contour[(i + 1) % contour.size()].point));
    return faces;
}

// Unsigned area in the plan.
inline double FaceArea(const Face& face)
{
    double sum = 0;
    for (size_t i = 0; i < face.size(); ++i) {
        const C3DPoint& p = face[i];
        const C3DPoint& q = face[(i + 1) % face.size()];
        sum += p.x * q.z - q.x * p.z;
    }
    return std::abs(sum) * 0.5;
}

inline bool SamePoints(const Face& face, const std::vector<C3DPoint>& expected, double tolerance)
{
    if (face.size() != expected.size())
        return false;
    for (size_t i = 0; i < face.size(); ++i)
        if (std::abs(face[i].x - expected[i].x) > tolerance || std::abs(face[i].z - expected[i].z) > tolerance)
            return false;
    return true;
}

// ---- outlines for the oracles and the benchmark, all clockwise (x right, z up) ----

struct OutlineRandom {
    unsigned long long state;
    explicit OutlineRandom(unsigned long long seed) : state(seed * 2862933555777941757ULL + 3037000493ULL) {}
    // Uniform in [lo, hi).
    double Next(double lo, double hi)
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return lo + (hi - lo) * double(state >> 11) * (1.0 / 9007199254740992.0);
    }
};

inline std::vector<std::pair<double, double>> Reversed(std::vector<std::pair<double, double>> corners)
{
    return {corners.rbegin(), corners.rend()};
}

// A star-shaped outline around the origin: always simple.
inline std::vector<std::pair<double, double>> RandomStarOutline(unsigned long long seed, int corners)
{
    OutlineRandom random(seed);
    std::vector<double> angles;
    for (int i = 0; i < corners; ++i)
        angles.push_back((i + random.Next(0.1, 0.9)) * 2 * 3.14159265358979323846 / corners);
    std::vector<std::pair<double, double>> ccw;
    for (double a : angles) {
        const double r = random.Next(40.0, 100.0);
        ccw.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    return Reversed(ccw);
}

// Teeth of random widths, gaps and lengths, gaps of random depths: 4 corners a tooth.
inline std::vector<std::pair<double, double>> IrregularComb(unsigned long long seed, int corners)
{
    OutlineRandom random(seed);
    const int teeth = corners / 4;
    std::vector<double> xs{0.0};
    for (int i = 0; i < 2 * teeth - 1; ++i)
        xs.push_back(xs.back() + random.Next(i % 2 ? 6.0 : 8.0, i % 2 ? 14.0 : 20.0));
    std::vector<double> tops, backs;
    for (int i = 0; i < teeth; ++i) {
        tops.push_back(random.Next(45.0, 90.0));
        backs.push_back(random.Next(16.0, 30.0));
    }
    std::vector<std::pair<double, double>> ccw{{xs.front(), 0.0}, {xs.back(), 0.0}};
    for (int t = teeth - 1; t >= 0; --t) {
        ccw.emplace_back(xs[2 * t + 1], tops[t]);
        ccw.emplace_back(xs[2 * t], tops[t]);
        if (t > 0) {
            ccw.emplace_back(xs[2 * t], backs[t]);
            ccw.emplace_back(xs[2 * t - 1], backs[t]);
        }
    }
    return Reversed(ccw);
}

// A histogram: a flat bottom and a top of random column heights.
inline std::vector<std::pair<double, double>> OrthogonalOutline(unsigned long long seed, int corners)
{
    OutlineRandom random(seed);
    const int columns = (corners - 2) / 2;
    std::vector<std::pair<double, double>> ccw;
    double x = 0.0;
    std::vector<double> xs{0.0};
    for (int i = 0; i < columns; ++i)
        xs.push_back(x += random.Next(5.0, 15.0));
    ccw.emplace_back(0.0, 0.0);
    ccw.emplace_back(xs.back(), 0.0);
    for (int i = columns - 1; i >= 0; --i) {
        const double h = random.Next(20.0, 80.0);
        ccw.emplace_back(xs[i + 1], h);
        ccw.emplace_back(xs[i], h);
    }
    return Reversed(ccw);
}
