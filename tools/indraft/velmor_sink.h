#pragma once
// The import tool's drawing sink: the CAD kit's entities draw themselves into
// these four classes, and every primitive becomes records of the drawing
// record stream through VelmorWrite. Straight pieces of one entity that go on
// from one another are joined into one polyline record first (the polyline
// cache); any other primitive writes the cache out before its own record, so
// the stream keeps the drawing order.
//
// Transforms pushed by the kit compose: the newest matrix on the stack is
// already the product of those below it, so nested blocks and texts in
// rotated blocks land where they are drawn. Circles and arcs that a transform
// does not keep round (a non-uniform insert scale, a tilted plane) are
// sampled into polylines, since a record holds no ellipse.

#include "platform/cadkit/database.h"
#include "platform/cadkit/drawing.h"
#include "tools/common/cad/velmor_write.h"

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

// The stream's colour words (0x00BBGGRR) by colour index: the suite's own
// table, not the kit's palette.
const std::array<int32_t, 256>& WinColors();
// The word of a colour index; 0 for an index outside the table (by layer).
int32_t WinColorWord(int index);
// The linetype code of a linetype name (letter case ignored); 0 for names
// the stream has no code for.
int32_t VelmorLineTypeForName(const std::string& name);

class VelmorWorldDraw;

class VelmorContext : public cadkit::Context {
public:
    explicit VelmorContext(cadkit::Database* database) : database_(database) {}
    cadkit::Database* database() const override { return database_; }
    const cadkit::Drawable* openDrawable(cadkit::ObjectId) override { return nullptr; }

private:
    cadkit::Database* database_;
};

class VelmorSubEntityTraits : public cadkit::SubEntityTraits {
public:
    explicit VelmorSubEntityTraits(VelmorWrite& writer) : writer_(writer) {}
    void setOwner(VelmorWorldDraw* owner) { owner_ = owner; }

    void setColor(std::uint16_t colorIndex) override { color_ = cadkit::EntityColor::fromIndex(colorIndex); }
    void setTrueColor(const cadkit::EntityColor& color) override { color_ = color; }
    void setLayer(cadkit::ObjectId layerId) override { layer_ = layerId; }
    // Resolves "BYLAYER" against the layer set last.
    void setLineType(cadkit::ObjectId linetypeId) override;
    void setSelectionMarker(long marker) override { marker_ = marker; }
    void setFillType(cadkit::FillType fillType) override { fillType_ = fillType; }
    void setLineWeight(cadkit::LineWeight weight) override { lineWeight_ = weight; }
    void setLineTypeScale(double scale) override { lineTypeScale_ = scale; }
    void setThickness(double thickness) override { thickness_ = thickness; }
    void setPlotStyleName(cadkit::PlotStyleNameType type, cadkit::ObjectId id) override
    {
        plotStyleType_ = type;
        plotStyleId_ = id;
    }
    void setMaterial(cadkit::ObjectId materialId) override { material_ = materialId; }

    std::uint16_t color() const override;
    cadkit::EntityColor trueColor() const override { return color_; }
    cadkit::ObjectId layer() const override { return layer_; }
    cadkit::ObjectId lineType() const override { return linetype_; }
    cadkit::FillType fillType() const override { return fillType_; }
    cadkit::LineWeight lineWeight() const override { return lineWeight_; }
    double lineTypeScale() const override { return lineTypeScale_; }
    double thickness() const override { return thickness_; }
    cadkit::PlotStyleNameType plotStyleNameType() const override { return plotStyleType_; }
    cadkit::ObjectId plotStyleNameId() const override { return plotStyleId_; }
    cadkit::ObjectId material() const override { return material_; }

    // The stream's linetype code of the linetype set last.
    int32_t lineStyle() const { return lineStyle_; }

private:
    // What a linetype record says, by its handle: looked up once a run.
    struct Linetype {
        bool byLayer = false;
        int32_t code = 0;
    };
    const Linetype& LinetypeOf(cadkit::ObjectId id);
    std::unordered_map<cadkit::Handle, Linetype> linetypes_;

    int32_t lineStyle_ = 0;
    cadkit::EntityColor color_ = cadkit::EntityColor::fromRGB(0, 0, 0);
    cadkit::ObjectId layer_;
    cadkit::ObjectId linetype_;
    long marker_ = 0;
    cadkit::FillType fillType_ = cadkit::FillType::FillNever;
    cadkit::LineWeight lineWeight_ = cadkit::LineWeight::ByLayer;
    double lineTypeScale_ = 1.0;
    double thickness_ = 0.0;
    cadkit::PlotStyleNameType plotStyleType_ = cadkit::PlotStyleNameType::ByLayer;
    cadkit::ObjectId plotStyleId_;
    cadkit::ObjectId material_;
    VelmorWrite& writer_;
    VelmorWorldDraw* owner_ = nullptr;
};

class VelmorWorldGeometry : public cadkit::WorldGeometry {
public:
    explicit VelmorWorldGeometry(VelmorWrite& writer) : writer_(writer) {}
    ~VelmorWorldGeometry() override { flushPolyCache(); }
    VelmorWorldGeometry(const VelmorWorldGeometry&) = delete;
    VelmorWorldGeometry& operator=(const VelmorWorldGeometry&) = delete;
    void setOwner(VelmorWorldDraw* owner) { owner_ = owner; }

    cadkit::Matrix3d getModelToWorldTransform() const override;
    cadkit::Matrix3d getWorldToModelTransform() const override { return getModelToWorldTransform().inverse(); }
    void pushModelTransform(const cadkit::Vector3d& normal) override;
    void pushModelTransform(const cadkit::Matrix3d& xfm) override;
    void popModelTransform() override;

    void circle(const cadkit::Point3d& center, double radius, const cadkit::Vector3d& normal) override;
    void circle(const cadkit::Point3d& first, const cadkit::Point3d& second, const cadkit::Point3d& third) override;
    void circularArc(const cadkit::Point3d& center, double radius, const cadkit::Vector3d& normal,
                     const cadkit::Vector3d& startVector, double sweepAngle, cadkit::ArcType arcType) override;
    void circularArc(const cadkit::Point3d& start, const cadkit::Point3d& point, const cadkit::Point3d& end,
                     cadkit::ArcType arcType) override;
    void polyline(int numVertices, const cadkit::Point3d* vertexList, const cadkit::Vector3d* normal = nullptr,
                  long baseSubEntMarker = -1) override;
    void polygon(int numVertices, const cadkit::Point3d* vertexList) override;
    void pline(const cadkit::GiPolyline& polyline, unsigned fromIndex = 0, unsigned numSegs = 0) override;
    void mesh(int, int, const cadkit::Point3d*) override { flushPolyCache(); }
    void shell(int, const cadkit::Point3d*, int, const int*) override { flushPolyCache(); }
    void text(const cadkit::Point3d& position, const cadkit::Vector3d& normal, const cadkit::Vector3d& direction,
              double height, double width, double oblique, const std::string& text) override;
    void text(const cadkit::Point3d& position, const cadkit::Vector3d& normal, const cadkit::Vector3d& direction,
              const char* text, int length, bool raw, const cadkit::TextStyle& textStyle) override;
    void xline(const cadkit::Point3d&, const cadkit::Point3d&) override { flushPolyCache(); }
    void ray(const cadkit::Point3d&, const cadkit::Point3d&) override { flushPolyCache(); }
    void nurbs(const cadkit::NurbCurve3d& curve) override;
    void ellipArc(const cadkit::EllipArc3d& arc, const cadkit::Point3d* endPointsOverrides = nullptr,
                  cadkit::ArcType arcType = cadkit::ArcType::Simple) override;
    void draw(const cadkit::Drawable& drawable) override;
    void pushClipBoundary() override {}
    void popClipBoundary() override {}
    void worldLine(const cadkit::Point3d points[2]) override;
    void setExtents(const cadkit::Point3d* newExtents) override;
    void body() { flushPolyCache(); }

    // Writes a pending polyline as one record 100 or 200.
    void flushPolyCache();
    void startEntity() { flushPolyCache(); }

private:
    struct Attributes {
        int32_t layer = 0;
        int32_t color = 0;
        int32_t lineStyle = 0;
    };
    Attributes CurrentAttributes() const;
    cadkit::Point3d Transformed(const cadkit::Point3d& p) const;
    // A full circle or an arc of the plane of `arc`, already in model
    // coordinates: a record 300 or 400 when the transform keeps it round in
    // the drawing plane, sampled points otherwise.
    void WriteCircArc(const cadkit::CircArc3d& arc, bool full);
    // 64 points of the curve over [start, end], transformed, as one record 200.
    void WriteSampled(const cadkit::Curve3d& curve, double start, double end, bool closed);
    void WriteRecord(int32_t type, const Attributes& a, const cadkit::Point3d* points, std::size_t count,
                     int32_t fillColor = 0, int32_t filled = 0, float width = 0.0f, int32_t fillPattern = 0);
    void WriteTextRecord(const cadkit::Point3d& position, const cadkit::Vector3d& direction, double height,
                         const char* text, int length);

    cadkit::Extents3d extents_;
    std::vector<cadkit::Matrix3d> transforms_;  // each the product of the ones before it
    VelmorWrite& writer_;
    VelmorWorldDraw* owner_ = nullptr;
    std::vector<cadkit::Point3d> cache_;
    // Room for the points of one call, kept from call to call (a drawing has
    // hundreds of thousands).
    std::vector<cadkit::Point3d> kept_;
    std::vector<cadkit::Point3d> points_;
    Attributes cacheAttributes_;
    double cacheWidth_ = 0.0;
    double currentWidth_ = 0.0;
};

class VelmorWorldDraw : public cadkit::WorldDraw {
public:
    explicit VelmorWorldDraw(VelmorWrite& writer);

    cadkit::RegenType regenType() const override { return cadkit::RegenType::ForExplode; }
    bool regenAbort() const override { return false; }
    cadkit::SubEntityTraits& subEntityTraits() const override { return traits_; }
    cadkit::WorldGeometry& rawGeometry() const override { return geometry_; }
    bool isDragging() const override { return false; }
    double deviation() const override { return 0.0; }
    std::uint32_t numberOfIsolines() const override { return 1; }
    cadkit::Context* context() const override { return context_; }
    cadkit::WorldGeometry& geometry() const override { return geometry_; }

    void setContext(cadkit::Context* context) { context_ = context; }
    void startEntity() { geometry_.startEntity(); }
    VelmorSubEntityTraits& traits() const { return traits_; }
    VelmorWorldGeometry& velmorGeometry() const { return geometry_; }
    double scale() const { return scale_; }
    void setScale(double scale) { scale_ = scale; }

    // The position of the traits' layer in the drawing's layer table, 0 when
    // it is not there: one pass over the table fills a map for the whole run.
    int32_t GetLayerIndex() const;

private:
    mutable VelmorWorldGeometry geometry_;
    mutable VelmorSubEntityTraits traits_;
    cadkit::Context* context_ = nullptr;
    double scale_ = 0.0;
    mutable std::unordered_map<cadkit::Handle, int32_t> layerIndex_;
    mutable bool layerIndexBuilt_ = false;
    mutable cadkit::Handle lastLayer_ = 0;
    mutable int32_t lastIndex_ = 0;
};
