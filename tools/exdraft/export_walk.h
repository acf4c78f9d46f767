#pragma once
// The plan drawn once more in export mode: every line, outline and shape that
// the plan would paint becomes a record of the drawing record stream
// (tools/common/cad). The walk is the host's, with the tool's versions of
// DrawLayer, DrawObject and DrawLine installed; each object starts with an
// empty point list and is the current export object while it draws, so no
// segment joins another object's record.

#include <cstdint>
#include <memory>

struct Layer;
struct Objex;
struct Poinz;
struct RECT;
struct TransformPreview;

// While it lives the plan is seen from above with no offsets or perspective
// and paints only into a scratch image: what the walk writes is the plan's
// own coordinates. The export makes one; tests of single routines too.
class ScopedExportView {
public:
    ScopedExportView();
    ~ScopedExportView();
    ScopedExportView(const ScopedExportView&) = delete;
    ScopedExportView& operator=(const ScopedExportView&) = delete;

private:
    struct Scope;
    std::unique_ptr<Scope> scope_;
};

// The whole stream for the current document in gOutDataBuffer: empty without
// layers; otherwise the header, the terrain layer first when `contours` and
// there is one, every layer, and the end mark. The walk runs seen from above
// at zoom 1 with no offsets, whatever the document was last viewed at.
void ExportASDXFFile(bool contours);

int ExportDrawLayer(Layer* layer, const RECT* dirty, int32_t flags, const TransformPreview* transform);
void ExportDrawObject(Objex* object, const RECT* dirty, int32_t flags, const TransformPreview* transform);
// Never strokes: in export mode the piece is collected or written as a record.
void ExportDrawLine(float x1, float y1, float z1, float x2, float y2, float z2, uint8_t zoom, Objex* object,
                    const Poinz* first, const Poinz* second);
