#pragma once
// The rubber-band overlay of a plan view: the shapes, dimension labels and
// transform previews that a tracker shows while the user drags. Nothing in it
// belongs to the document. The plan view owns one engine and strokes it over
// the plan on every redraw; the trackers fill and empty it between events,
// either through the shape calls or by setting gDynamicDrawing or
// gTransformationDrawing around the ordinary drawing routines, whose lines
// then land here instead of on the plan. Coordinates are view units. The
// drawing code finds the current view's overlay through
// CurrentDynamicDrawEngine() (plan_painter.h).
//
// The engine keeps two paths (0 primary, 1 secondary), each with its own
// stroke and fill colour, line width, dash and draw method (0 stroke, 1 fill
// with the stroke colour, 2 fill then stroke). Path numbers other than 0 and
// 1 and draw methods outside 0 to 2 are ignored, never an error.

#include "engine/model/records.h"
#include "engine/model/replaceable.h"

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Base2DView;
struct Objex;

// A path with the width and dash it is stroked with.
struct OverlayPath {
    QPainterPath path;
    float lineWidth = 1.0f;
    std::vector<float> dash;  // view units, on and off; empty is solid
    float dashPhase = 0.0f;

    void setLineDash(const float* pattern, int32_t count, float phase);
    // Strokes the path into the current plan painter in the colour.
    void stroke(const QColor& color) const;
};

// One object's outline in a transform preview.
class QDVDynamicTransformElement {
public:
    bool drawUsingIndicatorColor() const { return drawUsingIndicatorColor_; }
    void setDrawUsingIndicatorColor(bool flag) { drawUsingIndicatorColor_ = flag; }
    bool fillPath() const { return fillPath_; }
    void setFillPath(bool flag) { fillPath_ = flag; }
    void setLineWidth(float width) { path_.lineWidth = width; }

    void moveToPoint(const QPointF& point) { path_.path.moveTo(point); }
    void lineToPoint(const QPointF& point) { path_.path.lineTo(point); }
    void closePath() { path_.path.closeSubpath(); }
    // A separate segment: move to the first point, line to the second.
    void appendPathWithLineFromPoint(const QPointF& from, const QPointF& to);
    // A whole outline at once.
    void appendPath(const QPainterPath& outline) { path_.path.addPath(outline); }

    // A wall's preview is as wide as the wall on screen; a 2D shape takes its
    // zoomed pen width and the dash of its pen style. Other kinds keep the
    // thin solid line.
    void setLineStyleForObject(const Objex* object);

    // Fills or strokes the path in red, or in the indicator colour.
    void drawDynamicTransformElement() const;

    const OverlayPath& path() const { return path_; }

private:
    bool drawUsingIndicatorColor_ = false;
    bool fillPath_ = false;
    OverlayPath path_;
};

// A dimension label: red text over an optional white shape that masks the
// dimension line under it.
class QDVDynamicDimElement {
public:
    // Keeps the rectangle, a copy of the text and the font record when all
    // are given and the text is not empty; otherwise changes nothing.
    void initDynaimcDimElementTextRectStringFontInfo(const QRectF* textRect, const char* text,
                                                     const LOGFONT* fontInfo);
    // The same, and the backing shape through the four points in order.
    void initDynamicDimElementTextRectStringFontInfoBackingPathPoints(const QRectF* textRect, const char* text,
                                                                      const LOGFONT* fontInfo,
                                                                      const FloatPoint* points);

    // True only for a backing shape that exists and is empty.
    bool isBackingPathEmpty() const { return backingPath_ && backingPath_->isEmpty(); }
    bool hasBackingPath() const { return backingPath_.has_value(); }
    // The zero rectangle when the shape is empty or absent.
    QRectF backingPathBounds() const;

    // The white shape, then the text in red through the view's text drawing
    // (no text without a view).
    void drawDynamicDimElement(Base2DView* view) const;

    const std::optional<std::string>& dimensionText() const { return dimensionText_; }
    const QRectF& textRect() const { return textRect_; }
    const LOGFONT& textFontInfo() const { return textFontInfo_; }

private:
    std::optional<std::string> dimensionText_;
    std::optional<QPainterPath> backingPath_;
    QRectF textRect_;
    LOGFONT textFontInfo_{};
};

class QDVDynamicDrawEngine {
public:
    QDVDynamicDrawEngine();

    // The view whose text drawing the labels use: the view that owns the
    // engine and strokes it.
    void setTextView(Base2DView* view) { textView_ = view; }

    // ---- paths and their attributes ----
    // Any number but 1 makes the primary path active.
    void setActivePath(int16_t path);
    int16_t activePathID() const { return activePathID_; }
    void setActivePathLineWidth(float width) { setLineWidthForPathLineWidth(activePathID_, width); }
    void setLineWidthForPathLineWidth(int16_t path, float width);
    // A count of 0 (or no pattern) is a solid line.
    void setActivePathLineDashCountPhase(const float* pattern, int32_t count, float phase)
    {
        setLineDashCountPhaseForPath(pattern, count, phase, activePathID_);
    }
    void setLineDashCountPhaseForPath(const float* pattern, int32_t count, float phase, int16_t path);
    void setActivePathDeviceRedGreenBlueAlpha(float red, float green, float blue, float alpha)
    {
        setDeviceRedGreenBlueAlphaForPath(red, green, blue, alpha, activePathID_);
    }
    void setDeviceRedGreenBlueAlphaForPath(float red, float green, float blue, float alpha, int16_t path);
    void setActivePathFillDeviceRedGreenBlueAlpha(float red, float green, float blue, float alpha)
    {
        setFillDeviceRedGreenBlueAlphaForPath(red, green, blue, alpha, activePathID_);
    }
    void setFillDeviceRedGreenBlueAlphaForPath(float red, float green, float blue, float alpha, int16_t path);
    void setActivePathDrawMethod(int16_t method) { setDrawMethodForPath(method, activePathID_); }
    void setDrawMethodForPath(int16_t method, int16_t path);
    // Both paths back to width 1.0, solid, opaque red, method 0; their
    // shapes, the elements and the active path stay.
    void resetAttributesForAllPaths();

    // ---- shapes on the active path ----
    void appendLineToActivePathWithStartPoint(const QPointF& start, const QPointF& end);
    void activePathMoveToPoint(const QPointF& point) { active().shape.path.moveTo(point); }
    void activePathLineToPoint(const QPointF& point) { active().shape.path.lineTo(point); }
    void closeActivePath() { active().shape.path.closeSubpath(); }
    void closePath(int16_t path);
    void appendRectToActivePath(const QRectF& rect) { active().shape.path.addRect(rect); }
    void appendOvalToActivePathWithBoundingRect(const QRectF& rect) { active().shape.path.addEllipse(rect); }
    // Angles in degrees, counter-clockwise on screen unless clockwise is set;
    // joined by a line from the current point when the path has one.
    void appendArcToActivePathWithCenterRadiusStartAngleEndAngleClockwise(const QPointF& center, float radius,
                                                                          float startAngle, float endAngle,
                                                                          bool clockwise);

    // ---- elements; the engine owns what it is given ----
    // Each answers the element now in the list, or null when given none.
    QDVDynamicDimElement* addDynamicDimElement(std::unique_ptr<QDVDynamicDimElement> element);
    QDVDynamicTransformElement* addDynamicTransformElement(std::unique_ptr<QDVDynamicTransformElement> element);
    // The last transform element added, or null.
    QDVDynamicTransformElement* activeTransformElement() const;
    void removeAllDynamicDimElements() { dimElements_.clear(); }
    void removeAllDynamicTransformElements() { transformElements_.clear(); }

    // ---- queries ----
    bool isActivePathEmpty() const { return isPathEmpty(activePathID_); }
    // A number other than 0 or 1 answers true.
    bool isPathEmpty(int16_t path) const;
    // Both paths empty and every label's backing shape empty (a label with
    // none counts as holding something); transform elements are not looked at.
    bool areAllPathsEmpty() const;
    QRectF activePathBounds() const { return boundsForPath(activePathID_); }
    // The zero rectangle for an empty path or a number other than 0 or 1.
    QRectF boundsForPath(int16_t path) const;
    // The union of the non-empty paths and the labels' backing shapes; label
    // texts and transform elements are left out.
    QRectF boundsForAllPaths() const;

    // The paths by their draw methods, then the labels, then the transform
    // elements, into the current plan painter.
    void strokeAllPaths() const;

    // Empties both paths and drops every element; attributes stay.
    void removePointsFromAllPaths();
    void removePointsFromPath(int16_t path);

    // ---- what a test or a tracker reads back ----
    const OverlayPath* pathFor(int16_t path) const;
    QColor strokeColorForPath(int16_t path) const;
    QColor fillColorForPath(int16_t path) const;
    int16_t drawMethodForPath(int16_t path) const;
    const std::vector<std::unique_ptr<QDVDynamicDimElement>>& dynamicDimArray() const { return dimElements_; }
    const std::vector<std::unique_ptr<QDVDynamicTransformElement>>& dynamicTransformArray() const
    {
        return transformElements_;
    }

private:
    struct PathState {
        OverlayPath shape;
        QColor stroke;
        QColor fill;
        int16_t drawMethod = 0;
    };
    PathState& active() { return paths_[activePathID_]; }
    PathState* pathState(int16_t path);
    const PathState* pathState(int16_t path) const;
    static void resetAttributes(PathState& state);
    static void draw(const PathState& state);

    std::array<PathState, 2> paths_;
    int16_t activePathID_ = 0;
    Base2DView* textView_ = nullptr;
    std::vector<std::unique_ptr<QDVDynamicDimElement>> dimElements_;
    std::vector<std::unique_ptr<QDVDynamicTransformElement>> transformElements_;
};

// The overlay of a new plan view.
std::unique_ptr<QDVDynamicDrawEngine> NewDynamicDrawEngine();

// The keyboard-focus indicator colour of the selection feedback: the
// palette's highlight colour.
QColor IndicatorColor();

// ---- the tracker's side: one drag stage ----
// Makes the primary path active and empties the overlay; a tracker calls it
// at the press, at every move and at the release.
void BeginOverlayStage();
// After a drag that made nothing: the dirty rectangle that the overlay's
// shapes covered (grown by 1 on every side), or none when it held nothing;
// the overlay is emptied in every case.
std::optional<QRectF> EndOverlayWithoutResult();
// Back to the default attributes for the next tracker.
void ResetOverlayAttributes();

// The four corners of a band from (x1, z1) to (x2, z2) in plan units with
// square ends, projected to the view (x, y of each): the start and end on one
// side, then the end and start on the other.
void ProjectedWallBandCorners(float x1, float z1, float x2, float z2, float thickness, float corner[4][3]);

// The outline of a wall being drawn, from (x1, z1) to (x2, z2) in plan units
// with the thickness in plan units, closed on the overlay's active path. The
// heights and the port are not read; the side flag chooses the side of the
// length dimension.
void DrawWall(void* port, float x1, float y1, float z1, float x2, float y2, float z2, float thickness,
              uint8_t side);

// Whether the overlay keeps fill colours and draw method 2. Five tool programs
// build the overlay without them; each installs its answer at start-up
// (tools/common/shared_versions.h).
bool HostDynamicDrawEngineKeepsFillColors();
extern Replaceable<bool()> DynamicDrawEngineKeepsFillColors;

// The line width of a 2D shape's transform preview; the door and window
// component tool draws it in the thinnest line.
float HostTransformPreviewShapeLineWidth(const Objex* shape);
extern Replaceable<float(const Objex*)> TransformPreviewShapeLineWidth;
