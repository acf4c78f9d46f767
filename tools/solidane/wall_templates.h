#pragma once
// Wall templates: one wall segment's elevation unrolled along the segment,
// drawn from the segment's faces in the 3D scene (so openings, gables and
// sloped tops show as in the 3D view): the faces hatched and outlined, the
// openings white with a dashed outline.
//
// A segment's faces are the wall side faces of the scene that carry its
// template ID. A print indexes them once (TemplateFaceIndex); without an index
// the scene is walked.

#include "engine/model/records.h"
#include "engine/model/view_rects.h"
#include "tools/solidane/print_tiling.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class Base2DView;
class QPainterPath;
struct Layer;
struct Objex;
struct PlaneObject;
struct Poinz;

// The side faces of each wall segment of the scene, by template ID.
class TemplateFaceIndex {
public:
    // Indexes the scene as it is now.
    TemplateFaceIndex();
    const std::vector<PlaneObject*>& facesOf(int32_t templateID) const;

private:
    std::unordered_map<int32_t, std::vector<PlaneObject*>> faces_;
};

// The faces of one segment, from the index when given, else from the scene.
std::vector<PlaneObject*> WallTemplateFaces(int32_t templateID, const TemplateFaceIndex* index);

// The segment's elevation extent: floatLeft the start x, floatRight the start x
// plus the plan length from start to end, floatTop the highest point (y grows
// downward) and floatBottom the lowest; answers the start depth (z). Nothing,
// and 0, without an argument, the current settings, a wall or scene faces.
float GetWallTemplateBounds(Layer* layer, Objex* wall, Poinz* point, FloatRect* bounds,
                            const TemplateFaceIndex* index = nullptr);
// The same for one face: its start x in floatLeft and its start depth.
float GetSingleWallTemplateBounds(Layer* layer, Objex* wall, Poinz* point, FloatRect* bounds, PlaneObject* face);

// Fills the closed polygon of the points into the path (emptied first), has
// the view paint it back-diagonally hatched in black over white with a line
// 1 wide, and strokes it in the plan's stroke colour. Nothing for fewer than
// three points.
void CreateAndDrawClosedPath(Base2DView* view, QPainterPath* path, const POINT* points, int32_t count);

// Draws the segment's template into the current plan painter with its top at
// topY, at the print scales. Nothing unless the object is a wall with a point,
// the settings exist and the segment has faces.
void DrawWallTemplate(Base2DView* view, Layer* layer, Objex* wall, Poinz* point, float topY,
                      const TemplateFaceIndex* index = nullptr);

class SLNWallTemplatePrintView : public SLNTemplatePrintView {
public:
    SLNWallTemplatePrintView(const QRectF& frame, const QSizeF& paper);
    ~SLNWallTemplatePrintView() override;

protected:
    void drawTemplate(const SLNTemplate& drawn, float topY) override;

private:
    // Made on the first drawing: the scene does not change while a print runs.
    std::unique_ptr<TemplateFaceIndex> index_;
};
