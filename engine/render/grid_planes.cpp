#include "engine/render/grid_planes.h"

#include "engine/construct3d/plane_records.h"
#include "engine/model/color_conversions.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/document_lists.h"
#include "engine/model/objects.h"
#include "engine/model/plane_objects.h"
#include "engine/model/projection.h"
#include "engine/model/render_flags.h"
#include "engine/render/final_renderers.h"
#include "engine/render/material_rules.h"
#include "engine/render/shading.h"
#include "engine/render/surface_materials.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <memory>
#include <new>

bool IsGridPlane(const Objex* object)
{
    return object && object->type == kSolidObj && object->subtype == kGridPlaneSubtype;
}

namespace {

constexpr float kHalfValue = 32767.5f;
constexpr float kTextureUnits = 18.0f;
constexpr int32_t kSmoothingReach = 2;

// 8-bit shades of one point.
struct Shade8 {
    uint8_t red, green, blue;
};

uint16_t Clamp16(float value)
{
    return static_cast<uint16_t>(std::clamp(value, 0.0f, 65535.0f));
}

// Division of a smoothing sum by its point count, by multiplying with a
// rounded-up reciprocal: a grid divides three sums per point, and a divide
// costs many times a multiply. Exact for every sum and count the 5 x 5 window
// (plus the point itself) can give, which the static_assert checks.
constexpr uint32_t kMaxSmoothingCount = (2 * kSmoothingReach + 1) * (2 * kSmoothingReach + 1) + 1;
constexpr uint32_t kReciprocalShift = 24;

constexpr std::array<uint32_t, kMaxSmoothingCount + 1> MakeReciprocals()
{
    std::array<uint32_t, kMaxSmoothingCount + 1> table{};
    for (uint32_t n = 1; n <= kMaxSmoothingCount; ++n)
        table[n] = ((1u << kReciprocalShift) + n - 1) / n;
    return table;
}
constexpr std::array<uint32_t, kMaxSmoothingCount + 1> kReciprocals = MakeReciprocals();

constexpr uint32_t DivideSum(uint32_t sum, uint32_t n) { return (sum * kReciprocals[n]) >> kReciprocalShift; }

constexpr bool DivisionIsExact()
{
    for (uint32_t n = 1; n <= kMaxSmoothingCount; ++n)
        for (uint32_t sum = 0; sum <= n * 255; ++sum)
            if (DivideSum(sum, n) != sum / n)
                return false;
    return true;
}
static_assert(DivisionIsExact());

// Reads the heights of a point list into a flat array as the shading needs
// them. The walk is bound by waiting for each next pointer, so it is spread
// over the shading loop (the processor overlaps the two), and the point the
// spacing so far predicts some steps ahead is fetched early: points read from
// a file or made in one go sit at a steady spacing in memory, and a wrong
// guess only wastes a cache line.
class HeightReader {
public:
    HeightReader(const Poinz* first, float* heights, size_t count) : next_(first), heights_(heights), count_(count) {}

    // False once the list ends before `needed` heights are read.
    bool ReadUpTo(size_t needed)
    {
        needed = std::min(needed, count_);
        while (filled_ < needed) {
            if (!next_)
                return false;
            const Poinz* p = next_;
            heights_[filled_++] = p->position.y;
            next_ = p->next;
            const uintptr_t step = reinterpret_cast<uintptr_t>(next_) - reinterpret_cast<uintptr_t>(p);
            const uintptr_t ahead = reinterpret_cast<uintptr_t>(next_) + step * kAhead;
            __builtin_prefetch(reinterpret_cast<const void*>(ahead + offsetof(Poinz, position)));
            __builtin_prefetch(reinterpret_cast<const void*>(ahead + offsetof(Poinz, next)));
        }
        return true;
    }

private:
    static constexpr uintptr_t kAhead = 8;
    const Poinz* next_;
    float* heights_;
    size_t count_;
    size_t filled_ = 0;
};

}  // namespace

float GridTextureFactor(int32_t size, float previous)
{
    if (size <= 0)
        return previous;
    const float s = static_cast<float>(size);
    return size <= kTextureUnits ? s / kTextureUnits : kTextureUnits / s;
}

float GridContrastValue(float value, float intensity)
{
    if (intensity >= kHalfValue && value < kHalfValue)
        value = value * (65535.0f - intensity) / kHalfValue;
    else if (intensity < kHalfValue && value > kHalfValue)
        value = value * (2.0f - intensity / kHalfValue);
    return std::clamp(value, 0.0f, 65535.0f);
}

void SetUpGridPlaneShadingAndTextureList(RGBColor* colors, const RGBColor& baseColor, int32_t /*textureID*/,
                                         ShortPoint /*textureScale*/, float /*gridWidth*/, float /*gridDepth*/,
                                         int32_t columns, int32_t rows, float cellWidth, float cellDepth,
                                         const Objex* object)
{
    const DocState* s = CurrentDocState();
    if (!colors || !object || !s || columns <= 0 || rows <= 0)
        return;
    const size_t width = static_cast<size_t>(columns) + 1;
    const size_t count = width * (static_cast<size_t>(rows) + 1);
    if (object->pointCount < 0 || static_cast<size_t>(object->pointCount) != count)
        return;
    std::unique_ptr<float[]> heights(new (std::nothrow) float[count]);
    std::unique_ptr<Shade8[]> shades(new (std::nothrow) Shade8[count]);
    if (!heights || !shades)
        return;
    HeightReader reader(object->firstPoint, heights.get(), count);

    HSVColor base;
    RGBtoHSV(&baseColor, &base);
    const float unshaded = base.value;
    const float intensity = s->lightIntensity;
    const bool fillStyle = s->renderStyle == kClearViewFillStyle;
    const float brightness = SceneBrightnessValue(s->shadingContrast);
    const FixedHueAndSaturation baseHue(base);
    auto shadeOf = [&](int32_t value) {
        const float contrasted = GridContrastValue(static_cast<float>(value), intensity);
        const RGBColor rgb = fillStyle ? ClearViewFillMix(contrasted, unshaded, *s)
                                       : baseHue.ToRGB(Clamp16(contrasted * brightness));
        return Shade8{static_cast<uint8_t>(rgb.red / 257), static_cast<uint8_t>(rgb.green / 257),
                      static_cast<uint8_t>(rgb.blue / 257)};
    };
    // The rest of a point's shade depends on its value alone, which lies in
    // 0 .. the base value (a NaN height gives one outside), and neighbouring
    // points share values: shades are kept by value.
    const size_t valueCount = static_cast<size_t>(base.value) + 1;
    std::unique_ptr<Shade8[]> shadeOfValue(new (std::nothrow) Shade8[valueCount]);
    std::unique_ptr<bool[]> valueShaded(new (std::nothrow) bool[valueCount]());
    std::unique_ptr<int32_t[]> values(new (std::nothrow) int32_t[width]);
    if (!shadeOfValue || !valueShaded || !values)
        return;
    // Rows r and r + 1 are read before row r is shaded (the last column's
    // next point is the first of the next row); the row after them is read
    // a piece at a time between pieces of shading, so that waiting for each
    // next point overlaps the arithmetic.
    constexpr int32_t kPiece = 32;
    if (!reader.ReadUpTo(2 * width))
        return;
    for (int32_t r = 0; r < rows; ++r) {
        const float z = static_cast<float>(r) * cellDepth;
        const float* row = heights.get() + static_cast<size_t>(r) * width;
        for (int32_t from = 0; from <= columns; from += kPiece) {
            const int32_t to = std::min(from + kPiece, columns + 1);
            // Plain arithmetic, which the compiler vectorizes.
            for (int32_t c = from; c < to; ++c) {
                const float x = static_cast<float>(c) * cellWidth;
                float a = 0, b = 0, cc = 0, d = 0;
                CalcParametric(x, row[c], z, x + cellWidth, row[c + 1], z, x, row[static_cast<size_t>(c) + width],
                               z + cellDepth, &a, &b, &cc, &d);
                ScalePlaneNormal(a, b, cc);
                // ComputeShading's raw form, inline (the document was
                // checked above); a point without a normal keeps the base
                // value, which rounds to itself. Both are computed and one
                // is taken, so the loop has no branch; the products are 0 or
                // more.
                const int32_t value = base.value;
                const bool tilted = (a != 0.0f) | (b != 0.0f) | (cc != 0.0f);
                const float product = RawShadedProduct(a, b, cc, value);
                values[c] =
                    std::min(RoundedShadedValueOfPositive(tilted ? product : static_cast<float>(value)), value);
            }
            if (!reader.ReadUpTo((static_cast<size_t>(r) + 2) * width + static_cast<size_t>(to)))
                return;
            for (int32_t c = from; c < to; ++c) {
                const int32_t value = values[c];
                Shade8& shade = shades[static_cast<size_t>(c) + static_cast<size_t>(r) * width];
                if (value < 0 || static_cast<size_t>(value) >= valueCount) {
                    shade = shadeOf(value);
                    continue;
                }
                if (!valueShaded[value]) {
                    shadeOfValue[value] = shadeOf(value);
                    valueShaded[value] = true;
                }
                shade = shadeOfValue[value];
            }
        }
    }

    // Smoothing over the points that count as neighbours (columns 0 .. N - 1,
    // rows 0 .. M - 1) by running sums: each column's sum over the window's
    // rows, carried from row to row, then a running total along the row.
    // Exact integer sums, a constant cost per point, and only a row's worth
    // of memory.
    const size_t neighbourColumns = static_cast<size_t>(columns);
    std::unique_ptr<uint32_t[]> columnSums(new (std::nothrow) uint32_t[neighbourColumns * 3]());
    std::unique_ptr<uint32_t[]> runningSums(new (std::nothrow) uint32_t[(neighbourColumns + 1) * 3]());
    if (!columnSums || !runningSums)
        return;
    auto addRow = [&](int32_t r, int sign) {
        const Shade8* row = shades.get() + static_cast<size_t>(r) * width;
        for (size_t c = 0; c < neighbourColumns; ++c) {
            columnSums[c * 3] += static_cast<uint32_t>(sign * row[c].red);
            columnSums[c * 3 + 1] += static_cast<uint32_t>(sign * row[c].green);
            columnSums[c * 3 + 2] += static_cast<uint32_t>(sign * row[c].blue);
        }
    };
    for (int32_t r = 0; r < std::min(kSmoothingReach, rows); ++r)
        addRow(r, 1);
    for (int32_t r = 0; r < rows; ++r) {
        // The window's rows are r0 .. r1 - 1.
        const int32_t r0 = std::max(r - kSmoothingReach, 0);
        const int32_t r1 = std::min(r + kSmoothingReach, rows - 1) + 1;
        if (r + kSmoothingReach < rows)
            addRow(r + kSmoothingReach, 1);
        if (r - kSmoothingReach - 1 >= 0)
            addRow(r - kSmoothingReach - 1, -1);
        for (size_t c = 0; c < neighbourColumns; ++c)
            for (size_t k = 0; k < 3; ++k)
                runningSums[(c + 1) * 3 + k] = runningSums[c * 3 + k] + columnSums[c * 3 + k];
        for (int32_t c = 0; c <= columns; ++c) {
            const int32_t lastColumn = columns - 1;
            const int32_t from = std::max(c - kSmoothingReach, 0);
            const int32_t to = std::min(c + kSmoothingReach, lastColumn);
            uint32_t sum[3] = {0, 0, 0};
            uint32_t n = 0;
            if (from <= to) {
                const size_t c0 = static_cast<size_t>(from), c1 = static_cast<size_t>(to) + 1;
                for (size_t k = 0; k < 3; ++k)
                    sum[k] = runningSums[c1 * 3 + k] - runningSums[c0 * 3 + k];
                n = static_cast<uint32_t>((c1 - c0) * static_cast<size_t>(r1 - r0));
            }
            const size_t at = static_cast<size_t>(c) + static_cast<size_t>(r) * width;
            if (c == columns) {
                // The point itself always counts, though its column does not.
                sum[0] += shades[at].red;
                sum[1] += shades[at].green;
                sum[2] += shades[at].blue;
                ++n;
            }
            colors[at] = {static_cast<uint16_t>(DivideSum(sum[0], n) * 257),
                          static_cast<uint16_t>(DivideSum(sum[1], n) * 257),
                          static_cast<uint16_t>(DivideSum(sum[2], n) * 257)};
        }
    }
}

void RenderGLGridPlaneObject(PlaneObject* object)
{
    DocState* current = CurrentDocState();
    if (!object || !current || !IsGridPlane(object->baseObject))
        return;
    const DocState& s = *current;
    const Objex* grid = object->baseObject;
    const int32_t columns = grid->optionFlags;
    const int64_t rowsValue = static_cast<int64_t>(grid->optionValue);
    if (columns <= 0 || rowsValue <= 0 || rowsValue > INT32_MAX)
        return;
    const int32_t rows = static_cast<int32_t>(rowsValue);
    const int64_t cellCount = static_cast<int64_t>(columns) * rows;
    const size_t listSize = (static_cast<size_t>(columns) + 1) * (static_cast<size_t>(rows) + 1);
    if (cellCount > INT32_MAX)
        return;
    // A point count that does not match leaves every shade 0, as an all-zero
    // list would, without allocating one as large as the damaged counts ask.
    const bool pointsMatch = grid->pointCount >= 0 && static_cast<size_t>(grid->pointCount) == listSize;

    FixUnsetScale(object->surfaceMaterial);
    FixUnsetScale(object->faceMaterial);
    const PlaneMaterial& inUse = MaterialInUse(*object);
    // A palette reference is resolved as every other surface resolves it,
    // never sent to OpenGL as a negative name.
    const PaletteResolved palette = ResolvePaletteTexture(inUse.textureID);
    bool plainVertices = false;
    const int32_t texture = FinalTexture(palette.textureID, s, plainVertices);
    const RGBColor color = FinalStyleColor(*object, palette, s);
    const int16_t style = s.renderStyle;
    const bool cornerColors = style != kWireframeStyle && style != kLightViewStyle && !gRenderPlantsInColor;

    std::unique_ptr<RGBColor[]> colors;
    if (cornerColors && pointsMatch) {
        colors.reset(new (std::nothrow) RGBColor[listSize]());
        if (!colors)
            return;
        SetUpGridPlaneShadingAndTextureList(colors.get(), color, texture, inUse.textureScale,
                                            grid->param1 * static_cast<float>(columns),
                                            grid->param2 * static_cast<float>(rows), columns, rows, grid->param1,
                                            grid->param2, grid);
    }

    float a = 0.0f, b = 0.0f;
    if (texture != 0) {
        const TextureSize size = RealTextureSize(texture);
        a = GridTextureFactor(size.width, a);
        b = GridTextureFactor(size.height, b);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        const GLint filter = texture >= kFirstCustomTextureID ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        if (texture >= kFirstCustomTextureID) {
            glEnable(GL_ALPHA_TEST);
            glAlphaFunc(GL_GREATER, 0.5f);
        }
        EnableTextureGeneration();
    } else {
        glDisable(GL_TEXTURE_2D);
    }

    const GLubyte alpha = static_cast<GLubyte>(s.clearViewOpacity & 0xFF);
    const bool edgeFlags = style == kWireframeStyle || style == kClearViewLineStyle;
    const size_t width = static_cast<size_t>(columns) + 1;
    auto send = [alpha](const RGBColor& c) {
        glColor4ub(static_cast<GLubyte>(c.red / 257), static_cast<GLubyte>(c.green / 257),
                   static_cast<GLubyte>(c.blue / 257), alpha);
    };
    int32_t q = 0;
    for (const Plane* plane = object->firstPlane; plane && q < cellCount; plane = plane->next, ++q) {
        if (plane->vertexCount != 4 || !plane->vertices)
            continue;
        if (texture != 0)
            SetGeneratedPlaneFactors(DetermineWorkingPlane(plane->vertices, 4), a, b);
        const int32_t r = q / columns;
        const int32_t c = q - columns * r;
        const size_t up = static_cast<size_t>(std::max(r - 1, 0)), left = static_cast<size_t>(std::max(c - 1, 0));
        const size_t corners[4] = {static_cast<size_t>(c) + up * width, static_cast<size_t>(c) + r * width,
                                   left + r * width, left + up * width};
        glNormal3f(plane->normal.x, plane->normal.y, plane->normal.z);
        glBegin(GL_POLYGON);
        for (int i = 0; i < 4; ++i) {
            send(!cornerColors ? color : colors ? colors[corners[i]] : RGBColor{});
            if (edgeFlags)
                glEdgeFlag(GL_TRUE);
            const PlaneVertex& v = plane->vertices[i];
            glVertex3f(v.x, -v.y, v.z);
        }
        glEnd();
    }
    if (texture != 0)
        DisableTextureGeneration();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_ALPHA_TEST);
}
