#pragma once
// The entity records. Points of Circle, Arc, Text, BlockReference, Solid,
// Trace, Polyline and Polyline2d lie in the plane of their `normal` (its
// arbitrary-axis coordinate system), as the files keep them; the others are
// in world coordinates. Angles are radians.

#include "platform/cadkit/database.h"
#include "platform/cadkit/drawing.h"

#include <array>
#include <optional>
#include <memory>
#include <string>
#include <vector>

namespace cadkit {

// The kind's name in the files ("LINE", "LWPOLYLINE"…), for reports.
const char* EntityTypeName(ObjectType type);

class Entity : public DbObject, public Drawable {
public:
    ObjectId layerId() const { return layer; }
    void setLayer(ObjectId id) { layer = id; }
    ObjectId linetypeId() const { return linetype; }
    void setLinetype(ObjectId id) { linetype = id; }
    const EntityColor& color() const { return entityColor; }
    void setColor(const EntityColor& c) { entityColor = c; }
    // 0 by block, 256 by layer, 1 to 255 an index colour.
    void setColorIndex(int index) { entityColor = EntityColor::fromIndex(index); }
    std::int16_t colorIndex() const { return entityColor.colorIndex(); }
    // Draws nothing unless the kind says otherwise.
    bool worldDraw(WorldDraw& wd) const override;

    ObjectId layer;
    ObjectId linetype;
    EntityColor entityColor;
    double linetypeScale = 1;
    std::int16_t lineWeight = -1;
    bool invisible = false;
};

class Line : public Entity {
public:
    ObjectType type() const override { return ObjectType::Line; }
    bool worldDraw(WorldDraw& wd) const override;
    Point3d start, end;
    Vector3d normal = Vector3d::kZAxis;
    double thickness = 0;
};

struct PolylineVertex {
    Point2d point;
    double bulge = 0;
    double startWidth = 0;
    double endWidth = 0;
};

class Polyline : public Entity {
public:
    static std::unique_ptr<Polyline> createObject() { return std::make_unique<Polyline>(); }
    ObjectType type() const override { return ObjectType::Polyline; }
    bool worldDraw(WorldDraw& wd) const override;

    // Inserts before `index` (at the end when index ≥ count). A negative
    // width takes the constant width.
    void addVertexAt(unsigned index, const Point2d& point, double bulge = 0, double startWidth = -1,
                     double endWidth = -1);
    unsigned numVerts() const { return static_cast<unsigned>(vertices.size()); }
    // Sets every segment's widths.
    void setConstantWidth(double width);
    // The common width of every segment, 0 when they differ.
    double getConstantWidth() const;
    void setClosed(bool closed) { isClosed = closed; }
    bool closed() const { return isClosed; }
    // One Line or Arc per segment, in world coordinates.
    void explode(std::vector<std::unique_ptr<Entity>>& entities) const;
    // Draws what explode makes, piece after piece, without making them.
    void drawPieces(WorldDraw& wd) const;

    std::vector<PolylineVertex> vertices;
    double constantWidth = 0;
    bool isClosed = false;
    double elevation = 0;
    double thickness = 0;
    Vector3d normal = Vector3d::kZAxis;
};

// The older 2D polyline: vertices in the plane of the normal at `elevation`.
class Polyline2d : public Entity {
public:
    ObjectType type() const override { return ObjectType::Polyline2d; }
    bool worldDraw(WorldDraw& wd) const override;
    Polyline toPolyline() const;

    std::vector<PolylineVertex> vertices;
    bool isClosed = false;
    double elevation = 0;
    double defaultStartWidth = 0, defaultEndWidth = 0;
    double thickness = 0;
    Vector3d normal = Vector3d::kZAxis;
};

class Polyline3d : public Entity {
public:
    ObjectType type() const override { return ObjectType::Polyline3d; }
    bool worldDraw(WorldDraw& wd) const override;
    std::vector<Point3d> points;
    bool isClosed = false;
};

class Circle : public Entity {
public:
    static std::unique_ptr<Circle> createObject() { return std::make_unique<Circle>(); }
    ObjectType type() const override { return ObjectType::Circle; }
    bool worldDraw(WorldDraw& wd) const override;
    void setCenter(const Point3d& c) { center = c; }
    void setRadius(double r) { radius = r; }
    Point3d center;
    double radius = 0;
    Vector3d normal = Vector3d::kZAxis;
    double thickness = 0;
};

class Arc : public Entity {
public:
    static std::unique_ptr<Arc> createObject() { return std::make_unique<Arc>(); }
    ObjectType type() const override { return ObjectType::Arc; }
    bool worldDraw(WorldDraw& wd) const override;
    void setCenter(const Point3d& c) { center = c; }
    void setRadius(double r) { radius = r; }
    void setStartAngle(double a) { startAngle = a; }
    void setEndAngle(double a) { endAngle = a; }
    Point3d center;
    double radius = 0;
    double startAngle = 0, endAngle = 0;  // counter-clockwise about the normal
    Vector3d normal = Vector3d::kZAxis;
    double thickness = 0;
};

class Ellipse : public Entity {
public:
    ObjectType type() const override { return ObjectType::Ellipse; }
    bool worldDraw(WorldDraw& wd) const override;
    Point3d center;
    Vector3d majorAxis{1, 0, 0};  // centre to the end of the major axis
    Vector3d normal = Vector3d::kZAxis;
    double radiusRatio = 1;
    double startParam = 0, endParam = 2 * kPi;
};

class Spline : public Entity {
public:
    ObjectType type() const override { return ObjectType::Spline; }
    bool worldDraw(WorldDraw& wd) const override;
    NurbCurve3d curve() const;
    std::int16_t flags = 0;  // 1 closed, 2 periodic, 4 rational, 8 planar
    int degree = 3;
    std::vector<double> knots;
    std::vector<Point3d> controlPoints;
    std::vector<double> weights;  // empty when all are 1
    std::vector<Point3d> fitPoints;
    Vector3d normal = Vector3d::kZAxis;
};

enum class TextHorzMode : std::int16_t { Left = 0, Center = 1, Right = 2, Aligned = 3, Mid = 4, Fit = 5 };
enum class TextVertMode : std::int16_t { Base = 0, Bottom = 1, Middle = 2, Top = 3 };

class Text : public Entity {
public:
    static std::unique_ptr<Text> createObject() { return std::make_unique<Text>(); }
    ObjectType type() const override { return ObjectType::Text; }
    bool worldDraw(WorldDraw& wd) const override;
    void setPosition(const Point3d& p) { position = p; }
    void setHeight(double h) { height = h; }
    void setRotation(double r) { rotation = r; }
    void setTextString(std::string text) { textString = std::move(text); }
    void setHorizontalMode(TextHorzMode mode) { horizontalMode = mode; }
    void setVerticalMode(TextVertMode mode) { verticalMode = mode; }
    void setAlignmentPoint(const Point3d& p) { alignment = p; }
    bool isDefaultAlignment() const { return horizontalMode == TextHorzMode::Left && verticalMode == TextVertMode::Base; }
    // The point the text is aligned on; the position until one is set.
    Point3d alignmentPoint() const { return alignment ? *alignment : position; }

    Point3d position;
    std::optional<Point3d> alignment;
    double height = 0;
    double rotation = 0;
    double widthFactor = 1;
    double oblique = 0;
    std::string textString;  // UTF-8
    ObjectId styleId;        // "Standard" when appended without one
    TextHorzMode horizontalMode = TextHorzMode::Left;
    TextVertMode verticalMode = TextVertMode::Base;
    Vector3d normal = Vector3d::kZAxis;
    double thickness = 0;
};

class MText : public Entity {
public:
    ObjectType type() const override { return ObjectType::MText; }
    bool worldDraw(WorldDraw& wd) const override;
    // The contents without formatting codes, one entry per line.
    std::vector<std::string> lines() const;
    Point3d location;
    Vector3d direction{1, 0, 0};
    Vector3d normal = Vector3d::kZAxis;
    double height = 0;
    double width = 0;
    std::int16_t attachment = 1;  // 1 top left … 9 bottom right
    std::string contents;         // UTF-8 with formatting codes
    ObjectId styleId;
};

class BlockReference : public Entity {
public:
    ObjectType type() const override { return ObjectType::BlockReference; }
    bool worldDraw(WorldDraw& wd) const override;
    // Block coordinates to the coordinates the reference lies in.
    Matrix3d blockTransform() const;
    ObjectId blockId;
    Point3d position;
    Vector3d scale{1, 1, 1};
    double rotation = 0;
    Vector3d normal = Vector3d::kZAxis;
};

// A dimension is drawn by the anonymous block that holds its picture.
class Dimension : public Entity {
public:
    ObjectType type() const override { return ObjectType::Dimension; }
    bool worldDraw(WorldDraw& wd) const override;
    ObjectId blockId;
    std::int16_t dimensionType = 0;
    Point3d definitionPoint, textPosition;
    Vector3d normal = Vector3d::kZAxis;
};

class Solid : public Entity {
public:
    static std::unique_ptr<Solid> createObject() { return std::make_unique<Solid>(); }
    ObjectType type() const override { return ObjectType::Solid; }
    bool worldDraw(WorldDraw& wd) const override;
    // Corners in the files' order: the outline runs 0, 1, 3, 2.
    void setPointAt(int index, const Point3d& p);
    std::array<Point3d, 4> points{};
    Vector3d normal = Vector3d::kZAxis;
    double thickness = 0;
};

class Trace : public Solid {
public:
    ObjectType type() const override { return ObjectType::Trace; }
};

class Face : public Entity {
public:
    ObjectType type() const override { return ObjectType::Face; }
    bool worldDraw(WorldDraw& wd) const override;
    std::array<Point3d, 4> points{};
    std::int16_t invisibleEdges = 0;
};

// A hatch keeps its boundary loops as outlines in the plane of the normal at
// `elevation`; curved edges are flattened when the file is read.
class Hatch : public Entity {
public:
    ObjectType type() const override { return ObjectType::Hatch; }
    bool worldDraw(WorldDraw& wd) const override;
    std::vector<std::vector<Point2d>> loops;
    std::string patternName = "SOLID";
    bool solidFill = true;
    double elevation = 0;
    Vector3d normal = Vector3d::kZAxis;
};

class Point : public Entity {
public:
    static std::unique_ptr<Point> createObject() { return std::make_unique<Point>(); }
    ObjectType type() const override { return ObjectType::Point; }
    void setPosition(const Point3d& p) { position = p; }
    Point3d position;
    Vector3d normal = Vector3d::kZAxis;
    double thickness = 0;
};

}  // namespace cadkit
