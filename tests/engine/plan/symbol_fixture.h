#pragma once
// The site, foundation, duct and stair symbol tests: a plan with the settings
// of the wall fixture and the paths that the symbols stroke and fill.

#include "tests/engine/plan/wall_fixture.h"

#include <QLineF>

#include <string>
#include <vector>

class SymbolTest : public WallFixture {
protected:
    std::vector<PaintRecord> Paths()
    {
        FlushPlanLines();
        std::vector<PaintRecord> found;
        for (const PaintRecord& r : device.records()) {
            if (r.kind == PaintRecord::Kind::kPath)
                found.push_back(r);
        }
        return found;
    }
    // The separate segments of the stroked (unfilled) paths, dashed or solid.
    std::vector<QLineF> StrokedSegments(bool dashed)
    {
        std::vector<QLineF> found;
        for (const PaintRecord& r : Paths()) {
            if (r.pen.style() == Qt::NoPen || r.brush.style() != Qt::NoBrush)
                continue;
            if (r.pen.dashPattern().isEmpty() == dashed)
                continue;
            for (const QLineF& line : Segments(r.path))
                found.push_back(line);
        }
        return found;
    }
    std::vector<std::string> TextStrings() const
    {
        std::vector<std::string> found;
        for (const DrawnText& t : texts->texts)
            found.push_back(t.text);
        return found;
    }
    static bool Near(const QPointF& a, const QPointF& b, double tolerance = 1.0)
    {
        return QLineF(a, b).length() <= tolerance;
    }
};
