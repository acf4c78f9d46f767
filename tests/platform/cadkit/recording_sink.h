/*
 * Plays all the roles a drawing entity talks to, so the traits, geometry and context it asks
 * `WorldDraw` for are the same object. The setters for colour, layer and linetype change state
 * that lasts until the next call, and primitives recorded later take their colour and linetype
 * from it. Traits that the records don't hold are ignored, and their getters give fixed answers.
 * The sink keeps only a reference to the database, which must outlive it.
 */
#pragma once
// A drawing sink that records every primitive an entity hands it, with the
// points carried through the pushed block transforms to world coordinates.
// `pline` explodes the polyline and draws its pieces, as a capture would.

#include "platform/cadkit/entities.h"

#include <string>
#include <vector>

namespace cadkit_test {

// One record serves all kinds, so which fields mean something depends on `kind`; those a kind
// doesn't use keep their defaults. An "arc" has its centre in `points[0]`, while an "arc3" has its
// three given points there.
struct Primitive {
    std::string kind;  // "polyline", "polygon", "circle", "arc", "ellipse", "nurbs", "text", "push", "pop", …
    std::vector<cadkit::Point3d> points;
    // `start` is the start angle for arcs and ellipses and the angle of the writing direction for
    // text.
    double radius = 0, start = 0, sweep = 0, height = 0;
    cadkit::Vector3d normal;
    std::string text;
    int color = -1;  // the traits' colour index when the primitive came
    // Empty when the current linetype id doesn't open as a linetype record.
    std::string linetype;
    double width = 0;  // constant width of the polyline being drawn
};

class RecordingSink : public cadkit::WorldDraw,
                      public cadkit::WorldGeometry,
                      public cadkit::SubEntityTraits,
                      public cadkit::Context {
public:
    explicit RecordingSink(cadkit::Database& db) : db_(db) {}

    // Every model-space entity with its layer, linetype and colour set first.
    void DrawModelSpace();
    // Drawing appends and nothing here clears the list, so a second `DrawModelSpace` adds its
    // records after those of the first.
    std::vector<Primitive> primitives;
    // Kinds in order, joined by spaces.
    std::string Kinds() const;

    // WorldDraw
    cadkit::RegenType regenType() const override { return cadkit::RegenType::ForExplode; }
    bool regenAbort() const override { return false; }
    cadkit::SubEntityTraits& subEntityTraits() const override { return self(); }
    cadkit::WorldGeometry& rawGeometry() const override { return self(); }
    bool isDragging() const override { return false; }
    double deviation() const override { return 0; }
    std::uint32_t numberOfIsolines() const override { return 1; }
    cadkit::Context* context() const override { return &self(); }
    cadkit::WorldGeometry& geometry() const override { return self(); }

    // Context
    cadkit::Database* database() const override { return &db_; }
    // Opens nothing: a caller that asks the context for a nested object gets null.
    const cadkit::Drawable* openDrawable(cadkit::ObjectId) override { return nullptr; }

    // SubEntityTraits
    void setColor(std::uint16_t index) override { color_ = cadkit::EntityColor::fromIndex(index); }
    void setTrueColor(const cadkit::EntityColor& c) override { color_ = c; }
    void setLayer(cadkit::ObjectId id) override { layer_ = id; }
    void setLineType(cadkit::ObjectId id) override { linetype_ = id; }
    void setSelectionMarker(long) override {}
    void setFillType(cadkit::FillType) override {}
    void setLineWeight(cadkit::LineWeight) override {}
    void setLineTypeScale(double) override {}
    void setThickness(double) override {}
    void setPlotStyleName(cadkit::PlotStyleNameType, cadkit::ObjectId) override {}
    void setMaterial(cadkit::ObjectId) override {}
    std::uint16_t color() const override { return static_cast<std::uint16_t>(color_.colorIndex()); }
    cadkit::EntityColor trueColor() const override { return color_; }
    cadkit::ObjectId layer() const override { return layer_; }
    cadkit::ObjectId lineType() const override { return linetype_; }
    cadkit::FillType fillType() const override { return cadkit::FillType::FillNever; }
    cadkit::LineWeight lineWeight() const override { return cadkit::LineWeight::ByLayer; }
    double lineTypeScale() const override { return 1; }
    double thickness() const override { return 0; }
    cadkit::PlotStyleNameType plotStyleNameType() const override { return cadkit::PlotStyleNameType::ByLayer; }
    cadkit::ObjectId plotStyleNameId() const override { return {}; }
    cadkit::ObjectId material() const override { return {}; }

    // WorldGeometry
    cadkit::Matrix3d getModelToWorldTransform() const override { return transform_.back(); }
    cadkit::Matrix3d getWorldToModelTransform() const override { return transform_.back().inverse(); }
    void pushModelTransform(const cadkit::Vector3d& normal) override;
    void pushModelTransform(const cadkit::Matrix3d& xfm) override;
    void popModelTransform() override;
    void circle(const cadkit::Point3d& center, double radius, const cadkit::Vector3d& normal) override;
    void circle(const cadkit::Point3d&, const cadkit::Point3d&, const cadkit::Point3d&) override;
    void circularArc(const cadkit::Point3d& center, double radius, const cadkit::Vector3d& normal,
                     const cadkit::Vector3d& startVector, double sweepAngle, cadkit::ArcType) override;
    void circularArc(const cadkit::Point3d&, const cadkit::Point3d&, const cadkit::Point3d&, cadkit::ArcType) override;
    void polyline(int n, const cadkit::Point3d* points, const cadkit::Vector3d*, long) override;
    void polygon(int n, const cadkit::Point3d* points) override;
    void pline(const cadkit::GiPolyline& polyline, unsigned, unsigned) override;
    // Meshes, shells, xlines and rays leave just their kind and the current traits; their points
    // are not recorded.
    void mesh(int, int, const cadkit::Point3d*) override { add("mesh"); }
    void shell(int, const cadkit::Point3d*, int, const int*) override { add("shell"); }
    void text(const cadkit::Point3d& position, const cadkit::Vector3d& normal, const cadkit::Vector3d& direction,
              double height, double width, double oblique, const std::string& text) override;
    void text(const cadkit::Point3d& position, const cadkit::Vector3d& normal, const cadkit::Vector3d& direction,
              const char* text, int length, bool raw, const cadkit::TextStyle& style) override;
    void xline(const cadkit::Point3d&, const cadkit::Point3d&) override { add("xline"); }
    void ray(const cadkit::Point3d&, const cadkit::Point3d&) override { add("ray"); }
    void nurbs(const cadkit::NurbCurve3d& curve) override;
    void ellipArc(const cadkit::EllipArc3d& arc, const cadkit::Point3d*, cadkit::ArcType) override;
    // The nested drawable draws into this same sink, so its primitives land in the list in place,
    // under the transform and traits now in force.
    void draw(const cadkit::Drawable& drawable) override { drawable.worldDraw(*this); }
    // Clipping is ignored, so primitives outside a clip boundary are recorded whole.
    void pushClipBoundary() override {}
    void popClipBoundary() override {}
    void worldLine(const cadkit::Point3d points[2]) override;
    void setExtents(const cadkit::Point3d*) override {}

private:
    // The const accessors of the interfaces must return mutable references. The cast is well
    // defined as long as the sink object itself was not declared const.
    RecordingSink& self() const { return const_cast<RecordingSink&>(*this); }
    Primitive& add(const char* kind);
    // Takes the point by value, so transforming it leaves the caller's point alone.
    cadkit::Point3d world(cadkit::Point3d p) const { return p.transformBy(transform_.back()); }

    cadkit::Database& db_;
    cadkit::EntityColor color_;
    cadkit::ObjectId layer_, linetype_;
    // Never empty: it starts with the identity and `popModelTransform` keeps the last entry, so
    // `back()` is valid at any time.
    std::vector<cadkit::Matrix3d> transform_{cadkit::Matrix3d::kIdentity};
    // Zero except while `pline` draws the pieces of a polyline.
    double width_ = 0;
};

}  // namespace cadkit_test
