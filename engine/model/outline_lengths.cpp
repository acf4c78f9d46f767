#include "engine/model/outline_lengths.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/patches.h"
#include "engine/model/splines.h"

#include <array>
#include <cstddef>
#include <vector>

namespace {
struct Ring {
    const Poinz* first = nullptr;
    int32_t count = 0;  // points per ring
};

// The ring that measurements use; first is null when it cannot be measured.
Ring MeasuredRing(const Objex* object, bool thirdRing)
{
    Ring ring;
    if (!object || object->ringCount < 2)
        return ring;
    ring.count = object->pointCount / object->ringCount;
    if (ring.count < 2)
        return ring;
    const Poinz* point = object->firstPoint;
    if (thirdRing && object->ringCount == 3) {
        for (int32_t i = 0; i < 2 * ring.count && point; ++i)
            point = point->next;
    }
    ring.first = point;
    return ring;
}

float SegmentLength(const Poinz* a, const Poinz* b)
{
    if (IsStraightSegment(a, b))
        return Get3DLineLength(a->position.x, a->position.y, a->position.z, b->position.x, b->position.y,
                               b->position.z);
    return GetSplineLength(a, b);
}

// Running lengths along a ring, kept in the object for the usual small rings
// (builders measure every piece they make).
class PrefixLengths {
public:
    PrefixLengths() = default;
    explicit PrefixLengths(std::size_t capacity)
    {
        if (capacity > kSmall)
            large_.resize(capacity);
    }
    void push_back(float value) { Data()[size_++] = value; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    float back() const { return (*this)[size_ - 1]; }
    float operator[](std::size_t i) const { return large_.empty() ? small_[i] : large_[i]; }
    const float* data() const { return large_.empty() ? small_.data() : large_.data(); }

private:
    static constexpr std::size_t kSmall = 33;
    float* Data() { return large_.empty() ? small_.data() : large_.data(); }
    std::array<float, kSmall> small_{};
    std::vector<float> large_;
    std::size_t size_ = 0;
};

// Running lengths along a ring: entry k is the length from the first point to
// point k, summed in point order; the last entry adds the closing segment when
// the object is closed. Empty when the ring is cut short.
PrefixLengths RingPrefixLengths(const Objex* object, const Ring& ring)
{
    if (!ring.first)
        return {};
    PrefixLengths prefix(static_cast<std::size_t>(ring.count) + 1);
    prefix.push_back(0.0f);
    float sum = 0.0f;
    const Poinz* point = ring.first;
    for (int32_t k = 1; k < ring.count; ++k) {
        if (!point->next)
            return prefix;
        sum += SegmentLength(point, point->next);
        prefix.push_back(sum);
        point = point->next;
    }
    if (object->closed)
        sum += SegmentLength(point, ring.first);
    prefix.push_back(sum);
    return prefix;
}

float RingLength(const Objex* object, bool thirdRing)
{
    const Ring ring = MeasuredRing(object, thirdRing);
    const PrefixLengths prefix = RingPrefixLengths(object, ring);
    return prefix.empty() ? 0.0f : prefix.back();
}
}  // namespace

float GetSplineLength(const Poinz* a, const Poinz* b)
{
    if (!a || !b || !gCurDocument || !gCurDocument->itsDocState)
        return 0.0f;
    // The segment is the t = 0 edge of a link patch with corners a, a, b, b.
    float m[16], mt[16], gx[16], gy[16], gz[16], scratch[16], cx[16], cy[16], cz[16], s[4], t[4];
    BuildMatrixM(m);
    BuildMatrixMT(mt);
    EstablishSurface(gx, gy, gz, m, mt, scratch, cx, cy, cz, a, a, b, b, 1);
    const int steps = CurveStepCount();
    float px = 0.0f, py = 0.0f, pz = 0.0f;
    ComputeSurfacePoint(cx, cy, cz, s, t, 0.0f, 0.0f, &px, &py, &pz);
    float sum = 0.0f;
    for (int k = 1; k <= steps; ++k) {
        float x = 0.0f, y = 0.0f, z = 0.0f;
        ComputeSurfacePoint(cx, cy, cz, s, t, static_cast<float>(k) / static_cast<float>(steps), 0.0f, &x, &y, &z);
        sum += Get3DLineLength(px, py, pz, x, y, z);
        px = x;
        py = y;
        pz = z;
    }
    return sum;
}

float GetTotalPerimeterLength(const Objex* object, bool thirdRing)
{
    return RingLength(object, thirdRing);
}

float GetPointIndexPerimeterLength(const Objex* object, int32_t index, bool thirdRing)
{
    if (index <= 0)
        return 0.0f;
    const Ring ring = MeasuredRing(object, thirdRing);
    if (!ring.first || index > ring.count + 1)
        return 0.0f;
    // Past the last point the walk goes on round the ring.
    float sum = 0.0f;
    const Poinz* point = ring.first;
    int32_t place = 0;
    for (int32_t k = 0; k < index; ++k) {
        const bool wraps = place + 1 == ring.count;
        const Poinz* next = wraps ? ring.first : point->next;
        if (!next)
            break;
        sum += SegmentLength(point, next);
        point = next;
        place = wraps ? 0 : place + 1;
    }
    return sum;
}

void SetObjectPointLengths(Objex* object)
{
    const Ring first = MeasuredRing(object, false);
    if (!first.first)
        return;
    const PrefixLengths firstPrefix = RingPrefixLengths(object, first);
    const float l1 = firstPrefix.back();
    PrefixLengths thirdPrefix;
    float l3 = l1;
    if (object->ringCount >= 3) {
        // Only an object of exactly three rings measures its third ring.
        if (object->ringCount == 3)
            thirdPrefix = RingPrefixLengths(object, MeasuredRing(object, true));
        else
            thirdPrefix = firstPrefix;
        l3 = thirdPrefix.empty() ? 0.0f : thirdPrefix.back();
    }

    // Ring by ring, each point its place's running length (a division per
    // point, then a choice per point, showed in the builders' profiles). A
    // ring cut short measures up to its last point.
    int32_t ringNumber = 1;
    for (Poinz* point = object->firstPoint; point; ++ringNumber) {
        const bool laterRing = ringNumber > 2;
        const PrefixLengths& prefix = laterRing ? thirdPrefix : firstPrefix;
        const float length = laterRing ? l3 : l1;
        const float* along = prefix.data();
        const int32_t measured = static_cast<int32_t>(prefix.size());
        const float past = prefix.empty() ? 0.0f : prefix.back();
        for (int32_t place = 0; point && place < first.count; ++place, point = point->next) {
            point->ringLength = length;
            point->lengthAlongRing = place < measured ? along[place] : past;
        }
    }
}
