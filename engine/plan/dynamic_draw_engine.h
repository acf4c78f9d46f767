#pragma once
// What the line primitives need of the plan view's rubber-band overlay. The
// overlay keeps the shapes that a tracker draws while the user drags and
// draws them on top of the plan; the current view's overlay is found through
// CurrentDynamicDrawEngine() (plan_painter.h). Coordinates are view units.

#include <QPointF>

#include <memory>

struct Objex;

// One object's outline in a transform preview.
class QDVDynamicTransformElement {
public:
    virtual ~QDVDynamicTransformElement() = default;
    // Line width and dash of the object's kind.
    virtual void setLineStyleForObject(Objex* object) = 0;
    // A separate segment: move to the first point, line to the second.
    virtual void appendPathWithLineFromPoint(const QPointF& from, const QPointF& to) = 0;
};

class QDVDynamicDrawEngine {
public:
    virtual ~QDVDynamicDrawEngine() = default;
    // A separate segment on the active path.
    virtual void appendLineToActivePathWithStartPoint(const QPointF& start, const QPointF& end) = 0;
    // A new transform element, owned by the engine, appended to its list; it
    // becomes the active one.
    virtual QDVDynamicTransformElement* addDynamicTransformElement() = 0;
    // The last transform element added, or null.
    virtual QDVDynamicTransformElement* activeTransformElement() = 0;
    // Whether no path holds anything; the drawing base draws the selection
    // handles only then. An engine that keeps no paths is always empty.
    virtual bool areAllPathsEmpty() { return true; }
    // Draws every path into the current plan painter, over the plan.
    virtual void strokeAllPaths() {}
};

// The overlay engine of a new plan view.
std::unique_ptr<QDVDynamicDrawEngine> NewDynamicDrawEngine();
