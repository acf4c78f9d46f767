/*
 * Turns the kit's drawing calls into records of the drawing stream. The world draw owns the
 * traits, which hold the current layer, linetype and colour, and the geometry, which asks the
 * traits for them through its owner whenever it builds a record. Points pass through the top of a
 * transform stack first. Connected polylines gather in a cache, so calls that write another kind
 * of record flush it beforehand to keep the stream in drawing order. Circles and arcs stay exact
 * where the transform leaves them round and become sampled polylines elsewhere.
 */
#include "tools/indraft/velmor_sink.h"

#include "platform/cadkit/entities.h"

#include <algorithm>
#include <cctype>
#include <cfenv>
#include <cmath>
#include <memory>
#include <string>

namespace {

using cadkit::Matrix3d;
using cadkit::Point3d;
using cadkit::Vector3d;

// Degrees as the stream has always written them.
constexpr double kStreamPi = 3.14159265359;
constexpr double kTwoPi = 2.0 * cadkit::kPi;
// Points per sampled curve, both ends included, hence 63 segments.
constexpr int kSamples = 64;

// Builds the colour word of each of the 256 indices: ten fixed colours, 24 hues of ten shades each
// from 10 to 249, and six greys from 250.
std::array<int32_t, 256> MakeWinColors()
{
    std::array<int32_t, 256> table{};
    // Red sits in the lowest byte: pure red is 255, pure blue 16711680.
    const auto word = [](int r, int g, int b) { return r | g << 8 | b << 16; };
    const int fixed[10][3] = {{255, 255, 255}, {255, 0, 0}, {255, 255, 0}, {0, 255, 0},   {0, 255, 255},
                              {0, 0, 255},     {255, 0, 255}, {0, 0, 0},   {152, 152, 152}, {192, 192, 192}};
    for (int i = 0; i < 10; ++i)
        table[std::size_t(i)] = word(fixed[i][0], fixed[i][1], fixed[i][2]);
    constexpr double kLevels[5] = {1.0, 0.65, 0.5, 0.3, 0.15};
    for (int i = 10; i < 250; ++i) {
        // The division is between integers on purpose: indices 10 to 19 share hue 0, 20 to 29 hue
        // 15, and so on up to 345 for 240 to 249.
        const double hue = 15.0 * ((i - 10) / 10);
        // The fully saturated colour of the hue wheel.
        const auto channel = [hue](double offset) {
            // One channel over the wheel: it rises over 60 degrees, stays full for 120, falls over
            // 60 and is then zero. At hue 30 red is 1, green 0.5 and blue 0.
            const double h = std::fmod(hue + offset, 360.0);
            if (h < 60.0)
                return h / 60.0;
            if (h < 180.0)
                return 1.0;
            if (h < 240.0)
                return (240.0 - h) / 60.0;
            return 0.0;
        };
        // Red peaks around 0°, green around 120°, blue around 240°.
        const double c[3] = {channel(120.0), channel(0.0), channel(240.0)};
        // Each pair of shades shares a brightness level; the even one is saturated and the odd one
        // is mixed halfway towards grey of that level. Index 11 has hue 0 and level 255, so its
        // channels are 255, 127.5 and 127.5, and rounding gives 255, 128, 128.
        const int k = (i - 10) % 10;
        const double level = 255.0 * kLevels[k / 2];
        int rgb[3];
        for (int j = 0; j < 3; ++j) {
            const double v = (k % 2 == 0) ? level * c[j] : level * (0.5 + 0.5 * c[j]);
            rgb[j] = static_cast<int>(std::nearbyint(v));  // ties to even
        }
        table[std::size_t(i)] = word(rgb[0], rgb[1], rgb[2]);
    }
    const int greys[6] = {84, 118, 152, 187, 221, 255};
    for (int i = 0; i < 6; ++i)
        table[std::size_t(250 + i)] = word(greys[i], greys[i], greys[i]);
    return table;
}

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

template <class T>
T* Open(cadkit::ObjectId id)
{
    // Null for a null id and also for an object of another type, so callers need a single test.
    return id.isNull() ? nullptr : dynamic_cast<T*>(id.openObject());
}

Vector3d TransformedVector(const Matrix3d& m, Vector3d v) { return v.transformBy(m); }

// The tolerance is absolute up to a scale of 1 and grows with the scale beyond it.
bool NearlyEqual(double a, double b, double scale) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, scale); }

// Whether the transform keeps a circle of the plane (u, v) a circle in the
// drawing plane: both axes the same length, at right angles, and lying flat.
bool KeepsRound(const Matrix3d& m, const Vector3d& u, const Vector3d& v)
{
    const Vector3d tu = TransformedVector(m, u), tv = TransformedVector(m, v);
    const double lu = tu.length(), lv = tv.length();
    if (lu <= 0 || lv <= 0)
        return false;
    const Vector3d n = tu.crossProduct(tv);
    // The cross product may point along z only, in either direction, so mirrored circles pass too.
    // An insert scaled 2 by 2 keeps a flat circle round; one scaled 2 by 1 fails on the lengths.
    return NearlyEqual(lu, lv, lu) && std::fabs(tu.dotProduct(tv)) <= 1e-9 * lu * lv &&
           std::fabs(n.x) <= 1e-9 * lu * lv && std::fabs(n.y) <= 1e-9 * lu * lv;
}

float Degrees(double radians) { return static_cast<float>(radians * 180.0 / kStreamPi); }

}  // namespace

const std::array<int32_t, 256>& WinColors()
{
    // Built at the first call and shared from then on.
    static const std::array<int32_t, 256> table = MakeWinColors();
    return table;
}

// An index outside the table, such as 256, gives 0, which is also the word for black.
int32_t WinColorWord(int index) { return index >= 0 && index < 256 ? WinColors()[std::size_t(index)] : 0; }

int32_t VelmorLineTypeForName(const std::string& name)
{
    // Names match in any case, and an unlisted name counts as continuous.
    const std::string n = Upper(name);
    if (n == "CENTER" || n == "DASHED")
        return kVelmorCenter;
    if (n == "DASHED2")
        return kVelmorDashed2;
    if (n == "DASHEDX2")
        return kVelmorDashedX2;
    if (n == "DOT" || n == "DOT2" || n == "DOTX2")
        return kVelmorDot;
    if (n == "DASHDOT" || n == "DASHDOTX2")
        return kVelmorDashDot;
    if (n == "DASHDOT2")
        return kVelmorDashDot2;
    if (n == "PHANTOM" || n == "PHANTOM2" || n == "PHANTOMX2")
        return kVelmorPhantom;
    return kVelmorContinuous;
}

// ---- traits ----

const VelmorSubEntityTraits::Linetype& VelmorSubEntityTraits::LinetypeOf(cadkit::ObjectId id)
{
    // Each linetype is opened and classified once, then found by its handle. An id that opens no
    // linetype record is remembered as continuous.
    const auto found = linetypes_.find(id.handle());
    if (found != linetypes_.end())
        return found->second;
    const auto* record = Open<cadkit::LinetypeTableRecord>(id);
    const std::string name = record ? Upper(record->getName()) : std::string();
    return linetypes_[id.handle()] = Linetype{name == "BYLAYER", VelmorLineTypeForName(name)};
}

void VelmorSubEntityTraits::setLineType(cadkit::ObjectId linetypeId)
{
    // The stored id is replaced too when by-layer resolves, so that a block's contents can take it
    // over. An entity by layer on a layer set to DASHED ends up with that layer's id and the code
    // kVelmorCenter.
    linetype_ = linetypeId;
    const Linetype* linetype = &LinetypeOf(linetypeId);
    if (linetype->byLayer) {
        if (const auto* layer = Open<cadkit::LayerTableRecord>(layer_)) {
            linetype_ = layer->linetypeObjectId();
            linetype = &LinetypeOf(linetype_);
        }
    }
    // A by-layer linetype that stays unresolved is continuous.
    lineStyle_ = linetype->byLayer ? kVelmorContinuous : linetype->code;
}

std::uint16_t VelmorSubEntityTraits::color() const
{
    // A true colour is looked up as an index of the light palette, so the stream receives the word
    // of a table entry and not the original RGB.
    if (color_.isByColor())
        return cadkit::odcmLookupACI(cadkit::MakeColorRef(color_.red(), color_.green(), color_.blue()),
                                     cadkit::odcmAcadLightPalette());
    return static_cast<std::uint16_t>(color_.colorIndex());
}

// ---- world draw ----

VelmorWorldDraw::VelmorWorldDraw(VelmorWrite& writer) : geometry_(writer), traits_(writer)
{
    // Both parts reach the layer index, the traits and the scale through this pointer, so the
    // object has to stay in place while drawing.
    geometry_.setOwner(this);
    traits_.setOwner(this);
}

// The index is the layer's position in the drawing's layer table, counted from 0. A null layer or
// one the table does not list gives 0 as well.
int32_t VelmorWorldDraw::GetLayerIndex() const
{
    const cadkit::ObjectId layer = traits_.layer();
    if (layer.isNull())
        return 0;
    // Neighbouring entities often share a layer, so the last answer is kept.
    if (layer.handle() == lastLayer_)
        return lastIndex_;
    // The map is filled once, at the first lookup that has a database. The context must therefore
    // be set before drawing starts: a lookup without it would remember 0 for that layer.
    if (!layerIndexBuilt_ && context_ && context_->database()) {
        layerIndexBuilt_ = true;
        const auto* table = Open<cadkit::SymbolTable>(context_->database()->getLayerTableId());
        int32_t index = 0;
        if (table) {
            for (cadkit::ObjectIterator it = table->newIterator(); !it.done(); it.step())
                layerIndex_.emplace(it.getRecordId().handle(), index++);
        }
    }
    const auto found = layerIndex_.find(layer.handle());
    lastLayer_ = layer.handle();
    lastIndex_ = found == layerIndex_.end() ? 0 : found->second;
    return lastIndex_;
}

// ---- geometry ----

Matrix3d VelmorWorldGeometry::getModelToWorldTransform() const
{
    return transforms_.empty() ? Matrix3d::kIdentity : transforms_.back();
}

void VelmorWorldGeometry::pushModelTransform(const Vector3d& normal)
{
    Matrix3d plane;
    plane.setToWorldToPlane(normal);
    pushModelTransform(plane);
}

void VelmorWorldGeometry::pushModelTransform(const Matrix3d& xfm)
{
    // An axis scaled to nothing (an insert's z scale 0 from some writers)
    // counts as 1: the plan keeps the block's outline and the matrix stays
    // invertible.
    Matrix3d m = xfm;
    for (int column = 0; column < 3; ++column) {
        // The length of a column is the scale of that axis. With a z scale of 0 the third column
        // is all zero and its diagonal element becomes 1.
        const double length = std::hypot(m.m[0][column], m.m[1][column], m.m[2][column]);
        if (length < 1e-12)
            m.m[std::size_t(column)][std::size_t(column)] = 1.0;
    }
    // The stack holds accumulated products: the top already includes all outer inserts, and the
    // new transform acts on a point first.
    transforms_.push_back(getModelToWorldTransform() * m);
}

void VelmorWorldGeometry::popModelTransform()
{
    if (!transforms_.empty())
        transforms_.pop_back();
}

Point3d VelmorWorldGeometry::Transformed(const Point3d& p) const
{
    Point3d q = p;
    if (!transforms_.empty())
        q.transformBy(transforms_.back());
    return q;
}

VelmorWorldGeometry::Attributes VelmorWorldGeometry::CurrentAttributes() const
{
    // Without an owner the attributes keep their defaults.
    Attributes a;
    if (owner_) {
        a.layer = owner_->GetLayerIndex();
        a.color = WinColorWord(owner_->traits().color());
        a.lineStyle = owner_->traits().lineStyle();
    }
    return a;
}

void VelmorWorldGeometry::WriteRecord(int32_t type, const Attributes& a, const Point3d* points, std::size_t count,
                                      int32_t fillColor, int32_t filled, float width, int32_t fillPattern)
{
    VelmorObjectHeader header;
    header.iType = type;
    header.iLayer = a.layer;
    header.iColor = a.color;
    header.iFillColor = fillColor;
    header.bFilled = filled;
    header.fWidth = width;
    header.iLineStyle = a.lineStyle;
    header.iFillPattern = fillPattern;
    header.iNumPoints = static_cast<int32_t>(count);
    writer_.WriteRecord(header, points, count);
}

void VelmorWorldGeometry::flushPolyCache()
{
    if (cache_.empty())
        return;
    // Uses the attributes saved with the points, because by now the traits may describe the next
    // entity. Two points make a line, more a polyline.
    WriteRecord(cache_.size() == 2 ? kVelmorLine : kVelmorPolyline, cacheAttributes_, cache_.data(), cache_.size(),
                0, 0, static_cast<float>(cacheWidth_));
    cache_.clear();
}

void VelmorWorldGeometry::polyline(int numVertices, const Point3d* vertexList, const Vector3d*, long)
{
    if (numVertices <= 0 || !vertexList)
        return;
    std::vector<Point3d>& kept = kept_;
    kept.clear();
    // A point equal to the last one kept is dropped, so (0,0), (0,0), (5,0) leaves two points. A
    // run that shrinks to a single point draws nothing and leaves the cache alone.
    for (int i = 0; i < numVertices; ++i) {
        const Point3d p = Transformed(vertexList[i]);
        if (kept.empty() || !p.isEqualTo(kept.back()))
            kept.push_back(p);
    }
    if (kept.size() < 2)
        return;
    const Attributes a = CurrentAttributes();
    // Runs join only from end to start and only with equal layer, colour, line style and width,
    // since one record carries one set of them. Lines from (0,0) to (1,0) and from (1,0) to (1,1)
    // thus become one polyline of three points.
    if (!cache_.empty() && a.layer == cacheAttributes_.layer && a.color == cacheAttributes_.color &&
        a.lineStyle == cacheAttributes_.lineStyle && cacheWidth_ == currentWidth_ &&
        kept.front().isEqualTo(cache_.back())) {
        // Skips the first point, which the cache already ends with.
        cache_.insert(cache_.end(), kept.begin() + 1, kept.end());
        return;
    }
    flushPolyCache();
    // The cache takes the points; its emptied room is the next call's.
    cache_.swap(kept);
    cacheAttributes_ = a;
    cacheWidth_ = currentWidth_;
}

void VelmorWorldGeometry::polygon(int numVertices, const Point3d* vertexList)
{
    flushPolyCache();
    if (numVertices <= 0 || !vertexList)
        return;
    std::vector<Point3d>& points = points_;
    points.clear();
    for (int i = 0; i < numVertices; ++i)
        points.push_back(Transformed(vertexList[i]));
    const Attributes a = CurrentAttributes();
    // The fill takes the outline's colour.
    WriteRecord(kVelmorPolyline, a, points.data(), points.size(), a.color, 1, static_cast<float>(currentWidth_), 1);
}

void VelmorWorldGeometry::pline(const cadkit::GiPolyline& polyline, unsigned, unsigned)
{
    flushPolyCache();
    const double saved = currentWidth_;
    // The width is converted to stream units here and holds while the pieces are drawn. Pieces
    // still cached afterwards keep their own width, and the width test in polyline stops a
    // following line of another width from joining them.
    currentWidth_ = polyline.getConstantWidth() * (owner_ ? owner_->scale() : 0.0);
    if (owner_)
        polyline.getDbPolyline().drawPieces(*owner_);
    currentWidth_ = saved;
}

void VelmorWorldGeometry::WriteSampled(const cadkit::Curve3d& curve, double start, double end, bool closed)
{
    std::vector<Point3d>& points = points_;
    points.clear();
    // Samples are evenly spaced in the curve's parameter, from start at 0 to end at 63, and are
    // transformed after evaluation, so any skew or uneven scale shows in the shape.
    for (int i = 0; i < kSamples; ++i)
        points.push_back(Transformed(curve.evalPoint(start + (end - start) * i / (kSamples - 1))));
    // A whole curve ends exactly where it began, so that the reader closes it.
    if (closed)
        points.back() = points.front();
    WriteRecord(kVelmorPolyline, CurrentAttributes(), points.data(), points.size());
}

// Writes a circle or arc as the corners of its bounding square, plus angles for an arc, provided
// the current transform keeps it round. Otherwise the curve is sampled into a polyline.
void VelmorWorldGeometry::WriteCircArc(const cadkit::CircArc3d& arc, bool full)
{
    const Vector3d u = arc.refVec();
    const Vector3d v = arc.normal().crossProduct(u).normal();
    const Matrix3d m = getModelToWorldTransform();
    if (!KeepsRound(m, u, v)) {
        WriteSampled(arc, full ? 0.0 : arc.startAng(), full ? kTwoPi : arc.endAng(), full);
        return;
    }
    const Point3d c = Transformed(arc.center());
    // Measured after the transform, so a radius of 3 in a block scaled by 2 gives 6. Around centre
    // (10,10) the corners are then (4,16) and (16,4).
    const double r = TransformedVector(m, u * arc.radius()).length();
    const Point3d corners[2] = {{c.x - r, c.y + r, c.z}, {c.x + r, c.y - r, c.z}};
    const Attributes a = CurrentAttributes();
    if (full) {
        WriteRecord(kVelmorCircle, a, corners, 2);
        return;
    }
    // The angles come from the transformed end points, so a block's rotation is already in them.
    const Point3d s = Transformed(arc.startPoint()), e = Transformed(arc.endPoint());
    double a1 = (s - c).convert2d().angle();
    double a2 = (e - c).convert2d().angle();
    // A mirroring transform turns the arc clockwise: it then runs from its
    // end to its start counter-clockwise.
    if (TransformedVector(m, u).crossProduct(TransformedVector(m, v)).z < 0)
        std::swap(a1, a2);
    // Keeps the sweep from going negative: an arc from 270 to 45 degrees ends at 405 and is
    // written as start 270, sweep 135.
    if (a1 > a2)
        a2 += kTwoPi;
    // Written field by field, because only two of its three triples are points.
    VelmorObjectHeader header;
    header.iType = kVelmorArc;
    header.iLayer = a.layer;
    header.iColor = a.color;
    header.iLineStyle = a.lineStyle;
    header.iNumPoints = 3;
    writer_.WriteObjectHeader(header);
    for (const Point3d& p : corners)
        writer_.WritePoint(p.x, p.y, p.z);
    // The third triple holds angles, which are not scaled.
    writer_.WriteFloat(Degrees(a1));
    writer_.WriteFloat(Degrees(a2 - a1));
    writer_.WriteFloat(0.0f);
    writer_.WriteInt(kVelmorEndWord);
}

void VelmorWorldGeometry::circle(const Point3d& center, double radius, const Vector3d& normal)
{
    flushPolyCache();
    WriteCircArc(cadkit::CircArc3d(center, normal, cadkit::ArbitraryXAxis(normal.normal()), radius, 0.0, kTwoPi),
                 true);
}

void VelmorWorldGeometry::circle(const Point3d& first, const Point3d& second, const Point3d& third)
{
    flushPolyCache();
    cadkit::CircArc3d arc(first, second, third);
    // Three points that define no circle draw nothing.
    if (arc.radius() <= 0)
        return;
    arc.setAngles(0.0, kTwoPi);
    WriteCircArc(arc, true);
}

void VelmorWorldGeometry::circularArc(const Point3d& center, double radius, const Vector3d& normal,
                                      const Vector3d& startVector, double sweepAngle, cadkit::ArcType)
{
    flushPolyCache();
    const cadkit::CircArc3d arc(center, normal, startVector, radius, 0.0, sweepAngle);
    // A sweep of a whole turn is a circle: its angles alone would tell a
    // sweep of 0.
    WriteCircArc(arc, std::fabs(sweepAngle) >= kTwoPi - 1e-9);
}

void VelmorWorldGeometry::circularArc(const Point3d& start, const Point3d& point, const Point3d& end,
                                      cadkit::ArcType)
{
    flushPolyCache();
    const cadkit::CircArc3d arc(start, point, end);
    // Without a radius the three points give no arc, so a straight line from start to end takes
    // its place. It goes through the cache and can join its neighbours.
    if (arc.radius() <= 0) {
        const Point3d line[2] = {start, end};
        polyline(2, line);
        return;
    }
    WriteCircArc(arc, false);
}

void VelmorWorldGeometry::ellipArc(const cadkit::EllipArc3d& arc, const Point3d*, cadkit::ArcType)
{
    flushPolyCache();
    double start = 0, end = 0;
    bool bounded = false;
    arc.getInterval(start, end, bounded);
    // An ellipse without finite bounds cannot be sampled and is left out.
    if (!bounded || !std::isfinite(start) || !std::isfinite(end))
        return;
    WriteSampled(arc, start, end, end - start >= kTwoPi - 1e-9);
}

void VelmorWorldGeometry::nurbs(const cadkit::NurbCurve3d& curve)
{
    flushPolyCache();
    double lo = 0, hi = 0;
    bool bounded = false;
    curve.getInterval(lo, hi, bounded);
    // The number of samples grows with the knots: 10 knots give 80 points. The test below also
    // keeps the divisor n - 1 from being zero or negative.
    const int n = 8 * curve.numKnots();
    // A curve of no bounded interval has no points to sample.
    if (!bounded || n < 2 || !std::isfinite(lo) || !std::isfinite(hi))
        return;
    std::vector<Point3d>& points = points_;
    points.clear();
    for (int i = 0; i < n; ++i)
        points.push_back(Transformed(curve.evalPoint(lo + i * (hi - lo) / (n - 1))));
    WriteRecord(kVelmorPolyline, CurrentAttributes(), points.data(), points.size());
}

void VelmorWorldGeometry::WriteTextRecord(const Point3d& position, const Vector3d& direction, double height,
                                          const char* text, int length)
{
    const Matrix3d m = getModelToWorldTransform();
    const Vector3d along = TransformedVector(m, direction);
    // The height grows with the block's scale across the text's direction.
    const Vector3d across = TransformedVector(m, Vector3d::kZAxis.crossProduct(direction).normal());
    const double scaledHeight = height * (across.length() > 0 ? across.length() : 1.0);
    Attributes a = CurrentAttributes();
    a.lineStyle = 0;
    VelmorObjectHeader header;
    header.iType = kVelmorText;
    header.iLayer = a.layer;
    header.iColor = a.color;
    header.iNumPoints = 1;
    writer_.WriteObjectHeader(header);
    const Point3d p = Transformed(position);
    writer_.WritePoint(p.x, p.y, p.z);
    // The scale is applied by hand because only points are scaled by the writer.
    writer_.WriteFloat(static_cast<float>(scaledHeight * (owner_ ? owner_->scale() : 0.0)));
    writer_.WriteFloat(Degrees(along.convert2d().angle()));
    writer_.WriteString(text, length);
    writer_.WriteInt(0);
    writer_.WriteInt(0);
    writer_.WriteInt(kVelmorEndWord);
}

void VelmorWorldGeometry::text(const Point3d& position, const Vector3d&, const Vector3d& direction, double height,
                               double, double, const std::string& text)
{
    // The normal and the two numbers after the height do not reach the record.
    flushPolyCache();
    WriteTextRecord(position, direction, height, text.c_str(), -1);
}

void VelmorWorldGeometry::text(const Point3d& position, const Vector3d&, const Vector3d& direction,
                               const char* text, int length, bool, const cadkit::TextStyle& textStyle)
{
    flushPolyCache();
    // Of the style only the text size is used.
    WriteTextRecord(position, direction, textStyle.textSize, text, length);
}

void VelmorWorldGeometry::draw(const cadkit::Drawable& drawable)
{
    flushPolyCache();
    // The drawable draws through the same owner, so its calls come back to this geometry under the
    // current transform.
    if (owner_)
        drawable.worldDraw(*owner_);
}

void VelmorWorldGeometry::worldLine(const Point3d points[2])
{
    // Tested before the flush, so a line of no length does not break up a polyline still growing
    // in the cache.
    if (points[0].isEqualTo(points[1]))
        return;
    flushPolyCache();
    // The points are written as given, without the block transform, and do not pass through the
    // cache.
    WriteRecord(kVelmorLine, CurrentAttributes(), points, 2);
}

void VelmorWorldGeometry::setExtents(const Point3d* newExtents)
{
    if (!newExtents)
        return;
    // Only gathers the two corners; nothing goes into the stream.
    extents_.addPoint(newExtents[0]);
    extents_.addPoint(newExtents[1]);
}
