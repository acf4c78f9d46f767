/*
 * Turns drawing entities into geometry calls: a worldDraw method reads its entity's fields and
 * sends lines, arcs, curves, polygons or text to wd.geometry(). Coordinates stored in an entity's
 * own plane are first lifted to world space by ToWorld, using the entity's normal. Polylines are
 * split by one shared walker, which serves both explode and drawPieces. Block references and
 * dimensions draw through DrawBlock, which keeps a per-thread stack of open blocks to stop
 * recursion. The entities' worldDraw returns true even when there was nothing to draw.
 */
#include "platform/cadkit/entities.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace cadkit {

namespace {

// The codes both kinds of text share: %%c, %%d and %%p become Ø, ° and ±,
// %%% a percent sign; the underline and overline switches %%u and %%o go.
std::string ExpandPercentCodes(const std::string& text)
{
    if (text.find("%%") == std::string::npos)
        return text;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A "%%" with no character after it is copied as plain text, which also keeps text[i + 2]
        // in range.
        if (text[i] != '%' || i + 2 >= text.size() || text[i + 1] != '%') {
            out += text[i];
            continue;
        }
        switch (text[i + 2]) {
        case 'c': case 'C': out += "Ø"; break;
        case 'd': case 'D': out += "°"; break;
        case 'p': case 'P': out += "±"; break;
        case '%': out += '%'; break;
        case 'u': case 'U': case 'o': case 'O': break;
        // An unknown code stays as written: "%%065" copies "%%0" here and then "65" as ordinary
        // characters.
        default: out.append(text, i, 3); break;
        }
        // Together with the loop's own step this passes the three characters of the code, so
        // "%%c20" goes on at "2" and gives "Ø20".
        i += 2;
    }
    return out;
}

// Plane coordinates of `normal` (arbitrary-axis rule) to world coordinates.
Point3d ToWorld(const Vector3d& normal, const Point3d& p)
{
    // With the plain Z axis as normal, plane and world coordinates coincide, so the matrix is
    // skipped and the values come back bit for bit.
    if (normal == Vector3d::kZAxis)
        return p;
    return Point3d(p).transformBy(Matrix3d::planeToWorld(normal));
}

Vector3d ToWorld(const Vector3d& normal, const Vector3d& v)
{
    if (normal == Vector3d::kZAxis)
        return v;
    return Vector3d(v).transformBy(Matrix3d::planeToWorld(normal));
}

}  // namespace

const char* EntityTypeName(ObjectType type)
{
    switch (type) {
    case ObjectType::Line: return "LINE";
    case ObjectType::Polyline: return "LWPOLYLINE";
    case ObjectType::Polyline2d: return "POLYLINE";
    case ObjectType::Polyline3d: return "3D POLYLINE";
    case ObjectType::Circle: return "CIRCLE";
    case ObjectType::Arc: return "ARC";
    case ObjectType::Ellipse: return "ELLIPSE";
    case ObjectType::Spline: return "SPLINE";
    case ObjectType::Text: return "TEXT";
    case ObjectType::MText: return "MTEXT";
    case ObjectType::BlockReference: return "INSERT";
    case ObjectType::Dimension: return "DIMENSION";
    case ObjectType::Solid: return "SOLID";
    case ObjectType::Trace: return "TRACE";
    case ObjectType::Face: return "3DFACE";
    case ObjectType::Hatch: return "HATCH";
    case ObjectType::Point: return "POINT";
    default: return "object";
    }
}

double GiPolyline::getConstantWidth() const { return polyline_.getConstantWidth(); }

bool Entity::worldDraw(WorldDraw&) const { return true; }

bool Line::worldDraw(WorldDraw& wd) const
{
    Point3d points[2] = {start, end};
    wd.geometry().polyline(2, points);
    return true;
}

void Polyline::addVertexAt(unsigned index, const Point2d& point, double bulge, double startWidth, double endWidth)
{
    // A negative width stands for "not given" and takes the polyline's constantWidth as it is now;
    // a width of 0 is kept as a real value.
    PolylineVertex v{point, bulge, startWidth < 0 ? constantWidth : startWidth,
                     endWidth < 0 ? constantWidth : endWidth};
    // An index at or past the end appends, so a large index is no error and the iterator below
    // stays within the vector.
    if (index >= vertices.size())
        vertices.push_back(v);
    else
        vertices.insert(vertices.begin() + index, v);
}

void Polyline::setConstantWidth(double width)
{
    // The field is set as well as the vertices, because addVertexAt and an empty polyline read
    // their width from it.
    constantWidth = width;
    for (PolylineVertex& v : vertices)
        v.startWidth = v.endWidth = width;
}

// Works the width out from the vertices rather than trusting the field. A result of 0 can mean
// either that the widths differ or that they are all 0. The comparison is exact, and the end width
// of an open polyline's last vertex counts too.
double Polyline::getConstantWidth() const
{
    if (vertices.empty())
        return constantWidth;
    double w = vertices.front().startWidth;
    for (const PolylineVertex& v : vertices)
        if (v.startWidth != w || v.endWidth != w)
            return 0;
    return w;
}

namespace {
// Each segment as the line's two world points or the arc's geometry, in order.
template <typename Straight, typename Curved>
void ForEachPiece(const Polyline& polyline, Straight straight, Curved curved)
{
    const std::vector<PolylineVertex>& vertices = polyline.vertices;
    std::size_t n = vertices.size();
    // A closed polyline has one more segment, from the last vertex back to the first: 3 vertices
    // give 3 segments closed and 2 open. The test on n keeps n - 1 from wrapping round when there
    // are no vertices.
    std::size_t segments = polyline.isClosed ? n : (n ? n - 1 : 0);
    if (n < 2)
        segments = 0;
    for (std::size_t i = 0; i < segments; ++i) {
        const PolylineVertex& a = vertices[i];
        const PolylineVertex& b = vertices[(i + 1) % n];
        // Coinciding neighbours have no chord to build a line or an arc on, so such a segment
        // yields no piece, whatever its bulge.
        if (a.point == b.point)
            continue;
        // The bulge belongs to the vertex where the segment starts; the last vertex's bulge
        // therefore matters only when the polyline is closed.
        const BulgeArc geometry = ArcFromBulge(a.point, b.point, a.bulge);
        if (geometry.straight()) {
            straight(ToWorld(polyline.normal, Point3d{a.point.x, a.point.y, polyline.elevation}),
                     ToWorld(polyline.normal, Point3d{b.point.x, b.point.y, polyline.elevation}));
        } else {
            Arc arc;
            // The centre stays in plane coordinates, unlike the line's end points above. The arc
            // carries the normal and Arc::worldDraw does the lifting, so converting here would
            // apply it twice.
            arc.center = {geometry.center.x, geometry.center.y, polyline.elevation};
            arc.radius = geometry.radius;
            arc.startAngle = geometry.startAngle;
            arc.endAngle = geometry.endAngle;
            arc.normal = polyline.normal;
            curved(arc);
        }
    }
}
}  // namespace

// Appends the pieces to out in segment order and leaves what is already there. The caller owns the
// new entities, and each gets this polyline's layer, colour, linetype, linetype scale and line
// weight through keep.
void Polyline::explode(std::vector<std::unique_ptr<Entity>>& out) const
{
    const auto keep = [&](std::unique_ptr<Entity> piece) {
        piece->layer = layer;
        piece->linetype = linetype;
        piece->entityColor = entityColor;
        piece->linetypeScale = linetypeScale;
        piece->lineWeight = lineWeight;
        out.push_back(std::move(piece));
    };
    ForEachPiece(
        *this,
        [&](const Point3d& start, const Point3d& end) {
            auto line = std::make_unique<Line>();
            line->start = start;
            line->end = end;
            keep(std::move(line));
        },
        [&](const Arc& arc) { keep(std::make_unique<Arc>(arc)); });
}

void Polyline::drawPieces(WorldDraw& wd) const
{
    // A piece draws by its geometry alone, so the pieces need not be made.
    ForEachPiece(
        *this,
        [&](const Point3d& start, const Point3d& end) {
            Point3d points[2] = {start, end};
            wd.geometry().polyline(2, points);
        },
        [&](const Arc& arc) { arc.worldDraw(wd); });
}

bool Polyline::worldDraw(WorldDraw& wd) const
{
    wd.geometry().pline(GiPolyline(*this));
    return true;
}

Polyline Polyline2d::toPolyline() const
{
    Polyline p;
    p.vertices = vertices;
    p.isClosed = isClosed;
    p.elevation = elevation;
    p.thickness = thickness;
    p.normal = normal;
    p.layer = layer;
    p.linetype = linetype;
    p.entityColor = entityColor;
    p.linetypeScale = linetypeScale;
    p.lineWeight = lineWeight;
    // Must come after the vertices are copied, since the width is derived from them; it becomes 0
    // when they vary.
    p.constantWidth = p.getConstantWidth();
    return p;
}

bool Polyline2d::worldDraw(WorldDraw& wd) const
{
    Polyline p = toPolyline();
    wd.geometry().pline(GiPolyline(p));
    return true;
}

bool Polyline3d::worldDraw(WorldDraw& wd) const
{
    std::vector<Point3d> pts = points;
    // The outline is closed by repeating the first point, on a copy so that the entity keeps its
    // own list. With two points the closing line would only retrace the first, so it is left out.
    if (isClosed && pts.size() > 2)
        pts.push_back(pts.front());
    if (!pts.empty())
        wd.geometry().polyline(static_cast<int>(pts.size()), pts.data());
    return true;
}

bool Circle::worldDraw(WorldDraw& wd) const
{
    wd.geometry().circle(ToWorld(normal, center), radius, normal.normal());
    return true;
}

bool Arc::worldDraw(WorldDraw& wd) const
{
    // Brings the sweep into the range above 0 up to a full turn. From 350 to 10 degrees the
    // difference is -340, which becomes 20. Equal angles, or angles a whole turn apart, give 0 and
    // so a full circle.
    double sweep = std::fmod(endAngle - startAngle, 2 * kPi);
    if (sweep <= 0)
        sweep += 2 * kPi;
    Vector3d start{std::cos(startAngle), std::sin(startAngle), 0};
    wd.geometry().circularArc(ToWorld(normal, center), radius, normal.normal(), ToWorld(normal, start), sweep,
                              ArcType::Simple);
    return true;
}

bool Ellipse::worldDraw(WorldDraw& wd) const
{
    // The cross product is perpendicular to both normal and major axis, and turns the same way
    // round as the parameter. The centre and major axis are passed on as they are, without
    // ToWorld.
    Vector3d minor = normal.normal().crossProduct(majorAxis) * radiusRatio;
    // An arc across parameter 0 ends before it starts: its sweep runs forward
    // from the start, never back over the other side.
    double end = endParam;
    // Adds as many whole turns as needed: start 5 and end 1 differ by 4, which is 0.64 of a turn,
    // rounded up to one, so the end becomes about 7.28. Infinite or NaN parameters skip the sum.
    if (end < startParam && std::isfinite(startParam) && std::isfinite(end))
        end += 2 * kPi * std::ceil((startParam - end) / (2 * kPi));
    wd.geometry().ellipArc(EllipArc3d(center, majorAxis, minor, startParam, end));
    return true;
}

NurbCurve3d Spline::curve() const { return NurbCurve3d(degree, knots, controlPoints, weights); }

bool Spline::worldDraw(WorldDraw& wd) const
{
    if (controlPoints.empty())
        return true;
    wd.geometry().nurbs(curve());
    return true;
}

bool Text::worldDraw(WorldDraw& wd) const
{
    Vector3d n = normal.normal();
    // Both candidate points are in the text's plane, as is the rotation below, so point and
    // direction go through the same normal.
    Point3d where = ToWorld(normal, isDefaultAlignment() ? position : alignmentPoint());
    Vector3d direction = ToWorld(normal, Vector3d{std::cos(rotation), std::sin(rotation), 0});
    TextStyle style;
    style.textSize = height;
    style.xScale = widthFactor;
    style.obliquingAngle = oblique;
    const std::string shown = ExpandPercentCodes(textString);
    wd.geometry().text(where, n, direction, shown.c_str(), static_cast<int>(shown.size()), false, style);
    return true;
}

// Strips the formatting codes and splits the contents at \P. The result has at least one line,
// possibly empty, so result.back() is valid from the start. Blank lines are kept, because
// worldDraw takes a line's place from its index.
std::vector<std::string> MText::lines() const
{
    std::vector<std::string> result(1);
    const std::string& s = contents;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        // Bare braces only group formatting and are dropped; the escaped forms \{ and \} are
        // handled below and stay as text.
        if (c == '{' || c == '}')
            continue;
        // A backslash that ends the string has no code after it and is kept as a character.
        if (c != '\\' || i + 1 >= s.size()) {
            result.back() += c;
            continue;
        }
        char code = s[++i];
        switch (code) {
        case 'P':
            result.emplace_back();
            break;
        case '\\':
        case '{':
        case '}':
            result.back() += code;
            break;
        case '~':
            result.back() += ' ';
            break;
        case 'L': case 'l': case 'O': case 'o': case 'K': case 'k':
            break;
        case 'S': {
            // A stacked fraction: its parts side by side, "1/2".
            std::size_t end = s.find(';', i);
            // For "\S1^2;" this takes "1^2", which becomes "1/2". Without a closing ';' the rest
            // of the string counts as the fraction.
            std::string stacked = s.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
            for (char& part : stacked)
                if (part == '^' || part == '#')
                    part = '/';
            result.back() += stacked;
            i = end == std::string::npos ? s.size() : end;
            break;
        }
        default: {
            // Codes with an argument run to the next ';'.
            std::size_t end = s.find(';', i);
            // An argument that is not closed swallows the rest of the text. Otherwise i stops on
            // the ';' and the loop steps past it, so "\H2.5;A" leaves "A".
            if (end == std::string::npos)
                i = s.size();
            else
                i = end;
            break;
        }
        }
    }
    // Percent codes are expanded last, once the backslash codes and braces are gone, so the
    // characters they produce are not parsed as formatting.
    for (std::string& line : result)
        line = ExpandPercentCodes(line);
    return result;
}

bool MText::worldDraw(WorldDraw& wd) const
{
    Vector3d n = normal.normal();
    Vector3d dir = direction.length() > 0 ? direction.normal() : Vector3d::kXAxis;
    // Points from one line to the next: with normal Z and direction X the cross product is Y, so
    // down is -Y.
    Vector3d down = -n.crossProduct(dir).normal();
    TextStyle style;
    style.textSize = height;
    Point3d origin = location + down * height;  // the first baseline under the top edge
    // Baselines lie 5/3 of the height apart. For height 3 and a top edge at y = 10, the first
    // baseline is at 7 and the second at 2.
    double spacing = height * 5.0 / 3.0;
    std::vector<std::string> texts = lines();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // An empty line draws nothing, but i still counts it, so the gap remains.
        if (texts[i].empty())
            continue;
        Point3d at = origin + down * (spacing * static_cast<double>(i));
        wd.geometry().text(at, n, dir, texts[i].c_str(), static_cast<int>(texts[i].size()), false, style);
    }
    return true;
}

// Read the product from right to left: the block's origin moves to zero, then come scale,
// rotation, the shift to position and the turn into the plane of the normal. With origin (1,0),
// scale 2, rotation 90 degrees and position (10,0), the block point (3,0) goes through (2,0),
// (4,0) and (0,4) to (10,4). Position is therefore in plane coordinates.
Matrix3d BlockReference::blockTransform() const
{
    Point3d origin;
    if (const auto* block = dynamic_cast<const BlockTableRecord*>(blockId.openObject()))
        origin = block->origin;
    Matrix3d plane = normal == Vector3d::kZAxis ? Matrix3d{} : Matrix3d::planeToWorld(normal);
    return plane * Matrix3d::translation(position.asVector()) * Matrix3d::rotation(rotation, Vector3d::kZAxis) *
           Matrix3d::scaling(scale.x, scale.y, scale.z) * Matrix3d::translation(-origin.asVector());
}

namespace {

// The blocks being drawn, outermost first. A file can make a block insert
// itself, directly or through other blocks: such an insert draws nothing,
// so drawing always ends.
thread_local std::vector<ObjectId> tBlocksBeingDrawn;

// Draws a block's entities under a transform of their own.
void DrawBlock(WorldDraw& wd, ObjectId blockId, const Matrix3d& transform)
{
    const auto* block = dynamic_cast<const BlockTableRecord*>(blockId.openObject());
    if (!block)
        return;
    // Looks for the block among those still open, not among those drawn before. If A inserts B and
    // B inserts A, the inner A stops here, while two inserts of B side by side both draw.
    if (std::find(tBlocksBeingDrawn.begin(), tBlocksBeingDrawn.end(), blockId) != tBlocksBeingDrawn.end())
        return;
    tBlocksBeingDrawn.push_back(blockId);
    // Takes the block off the stack on leaving the function, also when drawing throws. Otherwise
    // the id would stay behind and later inserts of this block on the same thread would draw
    // nothing.
    struct Leave {
        ~Leave() { tBlocksBeingDrawn.pop_back(); }
    } leave;
    // Wraps the record as a Drawable for draw(). It holds a reference only, and lives on the stack
    // for the length of this call.
    struct BlockDrawable : Drawable {
        const BlockTableRecord& block;
        explicit BlockDrawable(const BlockTableRecord& b) : block(b) {}
        bool worldDraw(WorldDraw& w) const override { return block.worldDraw(w); }
    } drawable(*block);
    wd.geometry().pushModelTransform(transform);
    wd.geometry().draw(drawable);
    wd.geometry().popModelTransform();
}

}  // namespace

bool BlockReference::worldDraw(WorldDraw& wd) const
{
    DrawBlock(wd, blockId, blockTransform());
    return true;
}

bool Dimension::worldDraw(WorldDraw& wd) const
{
    // The identity transform means the block's entities are drawn at the coordinates they hold.
    // Going through DrawBlock gives dimensions the same recursion guard as inserts.
    DrawBlock(wd, blockId, Matrix3d::kIdentity);
    return true;
}

void Solid::setPointAt(int index, const Point3d& p)
{
    // The check comes before the write, so a bad index throws and leaves the corners unchanged; a
    // negative one would turn huge in the cast below.
    if (index < 0 || index > 3)
        throw Error(ErrorCode::InvalidArgument, "corner index out of 0 to 3");
    points[static_cast<std::size_t>(index)] = p;
}

bool Solid::worldDraw(WorldDraw& wd) const
{
    // The files list the corners zig-zag; the outline is 0, 1, 3, 2.
    Point3d outline[4] = {ToWorld(normal, points[0]), ToWorld(normal, points[1]), ToWorld(normal, points[3]),
                          ToWorld(normal, points[2])};
    // Equal third and fourth corners mean a triangle. The first three outline entries are then
    // corners 0, 1 and 3, and 3 is the same point as 2, so cutting the count to 3 loses nothing.
    int count = points[2].isEqualTo(points[3]) ? 3 : 4;
    wd.geometry().polygon(count, outline);
    return true;
}

bool Face::worldDraw(WorldDraw& wd) const
{
    int count = points[2].isEqualTo(points[3]) ? 3 : 4;
    // The corners are used in stored order and without ToWorld, unlike those of Solid: here they
    // already run round the outline in world coordinates.
    Point3d outline[4] = {points[0], points[1], points[2], points[3]};
    wd.geometry().polygon(count, outline);
    return true;
}

bool Hatch::worldDraw(WorldDraw& wd) const
{
    // Each loop of two or more points goes out as a polygon of its own, lifted from the hatch's
    // plane at its elevation; shorter loops are passed over.
    for (const auto& loop : loops) {
        if (loop.size() < 2)
            continue;
        std::vector<Point3d> pts;
        pts.reserve(loop.size());
        for (const Point2d& p : loop)
            pts.push_back(ToWorld(normal, Point3d{p.x, p.y, elevation}));
        wd.geometry().polygon(static_cast<int>(pts.size()), pts.data());
    }
    return true;
}

}  // namespace cadkit
