#pragma once
// The drawing interfaces: an entity draws itself (worldDraw) by handing
// primitives to a WorldGeometry and setting its layer, linetype and colour on
// SubEntityTraits; a WorldDraw bundles the two with the Context that names the
// database. A caller that wants an entity's geometry implements all four.
//
// Coordinates reach the geometry in the model coordinates of the innermost
// block being drawn: an insert pushes its own block transform (relative to
// the one before it) with pushModelTransform, draws its block with `draw` and
// pops the transform again.

#include "platform/cadkit/colors.h"
#include "platform/cadkit/geometry.h"
#include "platform/cadkit/object_id.h"

#include <cstdint>
#include <string>

namespace cadkit {

class Database;
class Polyline;
class WorldDraw;

class Drawable {
public:
    virtual ~Drawable() = default;
    // False when the drawable needs a viewport-dependent drawing instead.
    virtual bool worldDraw(WorldDraw& wd) const = 0;
};

class Context {
public:
    virtual ~Context() = default;
    virtual Database* database() const = 0;
    virtual const Drawable* openDrawable(ObjectId id) = 0;
};

enum class FillType { FillAlways = 1, FillNever = 2 };
enum class PlotStyleNameType { ByLayer = 0, ByBlock = 1, IsDictDefault = 2, ById = 3 };
// Line weights in hundredths of a millimetre; negative values are the
// by-layer, by-block and default markers of the files.
enum class LineWeight : std::int16_t { ByLayer = -1, ByBlock = -2, ByLineWeightDefault = -3, Weight000 = 0 };

class SubEntityTraits {
public:
    virtual ~SubEntityTraits() = default;
    virtual void setColor(std::uint16_t colorIndex) = 0;
    virtual void setTrueColor(const EntityColor& color) = 0;
    virtual void setLayer(ObjectId layerId) = 0;
    virtual void setLineType(ObjectId linetypeId) = 0;
    virtual void setSelectionMarker(long marker) = 0;
    virtual void setFillType(FillType fillType) = 0;
    virtual void setLineWeight(LineWeight weight) = 0;
    virtual void setLineTypeScale(double scale) = 0;
    virtual void setThickness(double thickness) = 0;
    virtual void setPlotStyleName(PlotStyleNameType type, ObjectId id) = 0;
    virtual void setMaterial(ObjectId materialId) = 0;

    virtual std::uint16_t color() const = 0;
    virtual EntityColor trueColor() const = 0;
    virtual ObjectId layer() const = 0;
    virtual ObjectId lineType() const = 0;
    virtual FillType fillType() const = 0;
    virtual LineWeight lineWeight() const = 0;
    virtual double lineTypeScale() const = 0;
    virtual double thickness() const = 0;
    virtual PlotStyleNameType plotStyleNameType() const = 0;
    virtual ObjectId plotStyleNameId() const = 0;
    virtual ObjectId material() const = 0;
};

// What `pline` hands over: the lightweight polyline being drawn.
class GiPolyline {
public:
    explicit GiPolyline(const Polyline& polyline) : polyline_(polyline) {}
    double getConstantWidth() const;
    const Polyline& getDbPolyline() const { return polyline_; }

private:
    const Polyline& polyline_;
};

// The text style a text is drawn with; textSize is the drawn height.
struct TextStyle {
    double textSize = 0;
    double xScale = 1;
    double obliquingAngle = 0;
    std::string fileName;
};

enum class ArcType { Simple = 0, Sector = 1, Chord = 2 };

class WorldGeometry {
public:
    virtual ~WorldGeometry() = default;
    virtual Matrix3d getModelToWorldTransform() const = 0;
    virtual Matrix3d getWorldToModelTransform() const = 0;
    virtual void pushModelTransform(const Vector3d& normal) = 0;
    virtual void pushModelTransform(const Matrix3d& xfm) = 0;
    virtual void popModelTransform() = 0;

    virtual void circle(const Point3d& center, double radius, const Vector3d& normal) = 0;
    virtual void circle(const Point3d& first, const Point3d& second, const Point3d& third) = 0;
    // startVector points from the centre to the start; the sweep runs
    // counter-clockwise about the normal.
    virtual void circularArc(const Point3d& center, double radius, const Vector3d& normal,
                             const Vector3d& startVector, double sweepAngle, ArcType arcType) = 0;
    virtual void circularArc(const Point3d& start, const Point3d& point, const Point3d& end, ArcType arcType) = 0;
    virtual void polyline(int numVertices, const Point3d* vertexList, const Vector3d* normal = nullptr,
                          long baseSubEntMarker = -1) = 0;
    virtual void polygon(int numVertices, const Point3d* vertexList) = 0;
    // The segment range is the whole polyline when numSegs is 0.
    virtual void pline(const GiPolyline& polyline, unsigned fromIndex = 0, unsigned numSegs = 0) = 0;
    virtual void mesh(int rows, int columns, const Point3d* vertexList) = 0;
    virtual void shell(int numVertices, const Point3d* vertexList, int faceListSize, const int* faceList) = 0;
    // Height, width factor and oblique angle given; the text runs to its end.
    virtual void text(const Point3d& position, const Vector3d& normal, const Vector3d& direction, double height,
                      double width, double oblique, const std::string& text) = 0;
    // A length of −1 means the whole text.
    virtual void text(const Point3d& position, const Vector3d& normal, const Vector3d& direction, const char* text,
                      int length, bool raw, const TextStyle& textStyle) = 0;
    virtual void xline(const Point3d& first, const Point3d& second) = 0;
    virtual void ray(const Point3d& basePoint, const Point3d& through) = 0;
    virtual void nurbs(const NurbCurve3d& curve) = 0;
    virtual void ellipArc(const EllipArc3d& arc, const Point3d* endPointsOverrides = nullptr,
                          ArcType arcType = ArcType::Simple) = 0;
    virtual void draw(const Drawable& drawable) = 0;
    virtual void pushClipBoundary() = 0;
    virtual void popClipBoundary() = 0;
    virtual void worldLine(const Point3d points[2]) = 0;
    virtual void setExtents(const Point3d* newExtents) = 0;
};

// The regeneration a drawing is made for; ForExplode asks for geometry only.
enum class RegenType { StandardDisplay = 2, HideOrShadeCommand = 3, RenderCommand = 4, ForExplode = 5,
                       SaveWorldDrawForProxy = 6 };

class WorldDraw {
public:
    virtual ~WorldDraw() = default;
    virtual RegenType regenType() const = 0;
    virtual bool regenAbort() const = 0;
    virtual SubEntityTraits& subEntityTraits() const = 0;
    virtual WorldGeometry& rawGeometry() const = 0;
    virtual bool isDragging() const = 0;
    virtual double deviation() const = 0;
    virtual std::uint32_t numberOfIsolines() const = 0;
    virtual Context* context() const = 0;
    virtual WorldGeometry& geometry() const = 0;
};

}  // namespace cadkit
