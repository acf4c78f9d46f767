#pragma once
// What the plan benchmarks share: the view of the plan from straight above,
// a white page of a full-HD window to draw on, and the painter calls of one
// drawing recorded to be drawn again straight, the baseline of a plan drawing.

#include <QImage>

#include <QLineF>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

class QPainter;
struct Layer;
struct Objex;

// Plan x across, plan z down, no offsets, no perspective.
void UseTopView();

// A white 1920 x 1080 page.
QImage NewPage();

// A black object of the type through the (x, z) points at height 0, shown on
// the Floor plan; not yet in a layer.
Objex* NewPlanObject(int16_t type, bool closed, std::initializer_list<std::pair<float, float>> points,
                     float penWidth = 1.0f);

// A plan that fills that page at zoom 1 from the plan origin: 2,000 walls on
// a grid (each drawn through its plan figure), 1,000 doors and windows in
// them, 500 dimensions and 300 texts, all on the Floor plan of the layer.
void FillPlanDesign(Layer* layer);

// Every line, path, polygon and text that draw hands its painter, in order,
// with its pen, brush and font; Replay draws them again straight.
class PaintRecording {
public:
    explicit PaintRecording(const std::function<void(QPainter*)>& draw);
    ~PaintRecording();
    void Replay(QPainter& painter) const;
    // Every line segment recorded, in order.
    std::vector<QLineF> Lines() const;
    size_t CallCount() const;

private:
    struct Calls;
    std::unique_ptr<Calls> calls_;
};
