#pragma once
// Outlines and face walks shared by the skeleton tests and the benchmark.

#include "tools/tegulo/roof/straight_skeleton.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <string>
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

// Columns of random widths whose bottoms and tops both step: a house-like
// orthogonal outline, 4 corners a column.
inline std::vector<std::pair<double, double>> SteppedOutline(unsigned long long seed, int corners)
{
    OutlineRandom random(seed);
    const int columns = std::max(2, corners / 4);
    std::vector<double> xs{0.0};
    for (int i = 0; i < columns; ++i)
        xs.push_back(xs.back() + random.Next(4.0, 11.0));
    std::vector<double> bottoms, tops;
    for (int i = 0; i < columns; ++i) {
        bottoms.push_back(random.Next(0.0, 26.0));
        tops.push_back(random.Next(44.0, 82.0));
    }
    std::vector<std::pair<double, double>> clockwise;
    for (int i = 0; i < columns; ++i) {  // along the top, left to right
        clockwise.emplace_back(xs[i], tops[i]);
        clockwise.emplace_back(xs[i + 1], tops[i]);
    }
    for (int i = columns - 1; i >= 0; --i) {  // back along the bottom
        clockwise.emplace_back(xs[i + 1], bottoms[i]);
        clockwise.emplace_back(xs[i], bottoms[i]);
    }
    return clockwise;
}

// Random points on an ellipse, in angle order: convex.
inline std::vector<std::pair<double, double>> ConvexOutline(unsigned long long seed, int corners)
{
    OutlineRandom random(seed);
    const double a = random.Next(60.0, 100.0), b = random.Next(30.0, 60.0), turn = random.Next(0.0, 3.0);
    std::vector<std::pair<double, double>> ccw;
    for (int i = 0; i < corners; ++i) {
        const double t = (i + random.Next(0.2, 0.8)) * 2 * 3.14159265358979323846 / corners;
        const double x = a * std::cos(t), z = b * std::sin(t);
        ccw.emplace_back(x * std::cos(turn) - z * std::sin(turn), x * std::sin(turn) + z * std::cos(turn));
    }
    return Reversed(ccw);
}

// Cells of a square grid grown at random from one cell, never closing a hole
// nor touching the blob at a corner only, until the outline has at least the
// given number of corners. Grid outlines hold many events at one height.
inline std::vector<std::pair<double, double>> GridBlobOutline(unsigned long long seed, int corners,
                                                              double cell = 10.0)
{
    OutlineRandom random(seed);
    const int side = 8 + static_cast<int>(std::sqrt(double(corners)) * 3.0);
    std::vector<char> filled(static_cast<size_t>(side * side), 0);
    auto at = [&](int i, int j) -> char {
        return i < 0 || j < 0 || i >= side || j >= side ? 0 : filled[static_cast<size_t>(j * side + i)];
    };
    auto set = [&](int i, int j, char v) { filled[static_cast<size_t>(j * side + i)] = v; };
    // Corners and outline of the blob, clockwise, with collinear corners dropped.
    auto outline = [&]() {
        std::map<std::pair<int, int>, std::pair<int, int>> step;  // corner -> next corner, unit edges
        for (int j = 0; j < side; ++j)
            for (int i = 0; i < side; ++i) {
                if (!at(i, j))
                    continue;
                if (!at(i - 1, j)) step[{i, j}] = {i, j + 1};
                if (!at(i, j + 1)) step[{i, j + 1}] = {i + 1, j + 1};
                if (!at(i + 1, j)) step[{i + 1, j + 1}] = {i + 1, j};
                if (!at(i, j - 1)) step[{i + 1, j}] = {i, j};
            }
        std::vector<std::pair<int, int>> ring;
        const auto start = step.begin()->first;
        auto p = start;
        do {
            ring.push_back(p);
            p = step[p];
        } while (p != start);
        std::vector<std::pair<double, double>> out;
        const size_t n = ring.size();
        for (size_t k = 0; k < n; ++k) {
            const auto& a = ring[(k + n - 1) % n];
            const auto& b = ring[k];
            const auto& c = ring[(k + 1) % n];
            if ((b.first - a.first) * (c.second - b.second) != (b.second - a.second) * (c.first - b.first))
                out.emplace_back(b.first * cell, b.second * cell);
        }
        return out;
    };
    auto acceptable = [&](int i, int j) {
        for (int dj = -1; dj <= 0; ++dj)  // no 2x2 block filled on one diagonal only
            for (int di = -1; di <= 0; ++di) {
                const char a = at(i + di, j + dj), b = at(i + di + 1, j + dj), c = at(i + di, j + dj + 1),
                           d = at(i + di + 1, j + dj + 1);
                if ((a && d && !b && !c) || (b && c && !a && !d))
                    return false;
            }
        // No hole: a blob without holes gets one when the new cell joins it
        // at two separate places, i.e. its filled neighbours, round the
        // ring of eight, hold more than one run that touches it along a side.
        const int ring[8][2] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
        int start = 0;
        while (start < 8 && at(i + ring[start][0], j + ring[start][1]))
            ++start;
        if (start == 8)
            return true;
        int runs = 0;
        bool inRun = false, sideInRun = false;
        for (int k = 1; k <= 8; ++k) {
            const int r = (start + k) % 8;
            if (at(i + ring[r][0], j + ring[r][1])) {
                inRun = true;
                sideInRun = sideInRun || r % 2 == 0;
            } else if (inRun) {
                runs += sideInRun;
                inRun = sideInRun = false;
            }
        }
        return runs <= 1;
    };
    set(side / 2, side / 2, 1);
    std::vector<std::pair<double, double>> best = outline();
    // Growth at the tips (a cell with one filled neighbour) is favoured, so
    // that the outline gets its corners from few cells.
    std::vector<std::pair<int, int>> cells{{side / 2, side / 2}};
    for (int tries = 0, added = 0; tries < 4000 * side && static_cast<int>(best.size()) < corners; ++tries) {
        const auto [ci, cj] = cells[static_cast<size_t>(random.Next(0.0, double(cells.size())))];
        const int direction = static_cast<int>(random.Next(0.0, 4.0));
        const int i = ci + (direction == 0) - (direction == 1), j = cj + (direction == 2) - (direction == 3);
        if (i < 1 || j < 1 || i >= side - 1 || j >= side - 1)
            continue;
        const int neighbours = (at(i - 1, j) != 0) + (at(i + 1, j) != 0) + (at(i, j - 1) != 0) + (at(i, j + 1) != 0);
        if (at(i, j) || neighbours == 0 || (neighbours > 1 && random.Next(0.0, 1.0) > 0.3))
            continue;
        set(i, j, 1);
        if (!acceptable(i, j)) {
            set(i, j, 0);
            continue;
        }
        cells.emplace_back(i, j);
        if (++added % 32 == 0 || static_cast<int>(best.size()) + 64 >= corners)
            best = outline();
    }
    best = outline();
    return best;
}

// A grid blob whose corners are moved by up to a tenth of a cell: nearly,
// but not quite, orthogonal, so events that would coincide fall close together.
inline std::vector<std::pair<double, double>> JitteredGridOutline(unsigned long long seed, int corners)
{
    std::vector<std::pair<double, double>> outline = GridBlobOutline(seed, corners);
    OutlineRandom random(seed + 1);
    for (auto& [x, z] : outline) {
        x += random.Next(-1.0, 1.0);
        z += random.Next(-1.0, 1.0);
    }
    return outline;
}

// Corners read from a file of "x z" lines, counter-clockwise, turned clockwise.
inline std::vector<std::pair<double, double>> ReadCounterClockwiseOutline(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::pair<double, double>> ccw;
    double x = 0, z = 0;
    while (in >> x >> z)
        ccw.emplace_back(x, z);
    return Reversed(ccw);
}

// A rectangle of random sides; every fourth one a square.
inline std::vector<std::pair<double, double>> RectangleOutline(unsigned long long seed, int)
{
    OutlineRandom random(seed);
    const double w = random.Next(10.0, 90.0), h = seed % 4 == 0 ? w : random.Next(10.0, 90.0);
    return {{0, 0}, {0, h}, {w, h}, {w, 0}};
}

// L, T, U and H shapes of random arm lengths and widths, by corner count 6, 8, 9 (U) and 12.
inline std::vector<std::pair<double, double>> LetterOutline(unsigned long long seed, int corners)
{
    OutlineRandom random(seed);
    const double w = random.Next(30.0, 80.0), h = random.Next(30.0, 80.0);
    const double a = random.Next(5.0, w / 2 - 2), b = random.Next(5.0, h / 2 - 2);
    switch (corners) {
    case 6:  // L
        return {{0, 0}, {0, h}, {a, h}, {a, b}, {w, b}, {w, 0}};
    case 8: {  // T
        const double c = (w - a) / 2;
        return {{0, h - b}, {0, h}, {w, h}, {w, h - b}, {c + a, h - b}, {c + a, 0}, {c, 0}, {c, h - b}};
    }
    case 9:  // U (eight corners)
        return {{0, 0}, {0, h}, {a, h}, {a, b}, {w - a, b}, {w - a, h}, {w, h}, {w, 0}};
    default: {  // H
        const double m = (h - b) / 2;
        return {{0, 0},         {0, h},     {a, h},     {a, m + b}, {w - a, m + b}, {w - a, h},
                {w, h},         {w, 0},     {w - a, 0}, {w - a, m}, {a, m},         {a, 0}};
    }
    }
}
