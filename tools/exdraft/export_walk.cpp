/*
 * Walks the document's layers and objects and writes them as records. ExportASDXFFile sets a fixed
 * view and raises gExportASDXF; with that flag down, the layer and object routines hand over to
 * the host's and ExportDrawLine does nothing. ExportDrawObject sets gCurrentDXFXObject and picks a
 * form for the object: with gStoreDXFLine set, lines that reach ExportDrawLine gather in the
 * shared list and go out as one polyline, otherwise they are written singly. The list is cleared
 * between objects, or points of one would run into the next.
 */
#include "tools/exdraft/export_walk.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/construct3d/skylights.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/model/plan_display.h"
#include "engine/model/units.h"
#include "engine/model/view_state.h"
#include "engine/plan/plan_drawing.h"
#include "engine/plan/plan_painter.h"
#include "engine/plan/plan_symbols.h"
#include "tools/common/cad/export_records.h"
#include "tools/common/cad/record_stream.h"

#include <QImage>
#include <QPainter>

#include <memory>
#include <optional>

namespace {

constexpr int16_t kSolidPen = 6;
constexpr int16_t kDashedPen = 9;   // linetype "DASHEDX2"
constexpr int16_t kDottedPen = 13;  // linetype "DOT"
constexpr int16_t kDashed2Pen = 10; // linetype "DASHED2"
constexpr int16_t kFenceSectionPoint = 6;
constexpr int32_t kTwoPointShape = 6;
constexpr int32_t kDottedShape = 112;
constexpr int32_t kCutoutOfDeck = 51;

bool IsDimensionType(int16_t type)
{
    switch (type) {
    case kDiameterDimensionObj:
    case kDimensionObj:
    case kLeaderObj:
    case kPerimeterDimensionObj:
    case kOffsetDimensionZObj:
    case kOffsetDimensionXObj:
    case kLengthDimensionObj: return true;
    default: return false;
    }
}

// How a one-run outline is written as one polyline: its fill flag and pen.
struct OutlineRecord {
    uint8_t filled;
    int16_t penStyle;
};

// An empty result means no single polyline: ExportDrawObject then lets the object's lines go out
// one by one.
std::optional<OutlineRecord> CollectedOutline(const Objex* object)
{
    switch (object->type) {
    case kFloorObj:
    case kPathSurfaceObj:
    case kFillObj:
    case kGroundFillObj:
    case kDeckObj:
    case kRoofPanelObj:
    case kSkylightFramePieceObj:
    case kExcavationObj: return OutlineRecord{1, kSolidPen};
    case kFloorCutoutObj: return OutlineRecord{1, object->subtype == kCutoutOfDeck ? kDottedPen : kSolidPen};
    case kTopoLineObj:
    case kSprinklerObj:
    case kDormerObj: return OutlineRecord{1, kDottedPen};
    case kPropertyLineObj: return OutlineRecord{1, kDashed2Pen};
    case kPathwayObj:
    case kEdgingObj:
    case kRailingObj: return OutlineRecord{0, kDottedPen};
    case kDetailShapeObj:
        if (object->subtype == kDottedShape)
            return OutlineRecord{0, kDottedPen};
        return std::nullopt;
    default: return std::nullopt;
    }
}

// The points from `first` on, `count` of them (all when negative), collected
// and written as one polyline record.
void WritePoints(const Poinz* first, int32_t count, uint8_t filled, float width, int16_t penStyle)
{
    ClearDXFObjectList();
    gStoreDXFLine = 1;
    const Poinz* previous = nullptr;
    // A count of -1 moves away from zero and so runs to the end of the list. Four points add three
    // segments; a single point adds none.
    for (const Poinz* point = first; point && count != 0; point = point->next, --count) {
        if (previous)
            AddPointstoDXFObjectList(previous->position.x, previous->position.z, point->position.x, point->position.z);
        previous = point;
    }
    ExportASDXFObject(kVelmorPolyline, 0, 0, filled, width, penStyle, 0);
    ClearDXFObjectList();
}

void WriteFence(const Objex* fence)
{
    // A section point and its successor go out as a separate solid piece of width 5; the whole run
    // follows as one dashed line of width 0.
    for (const Poinz* point = fence->firstPoint; point; point = point->next) {
        if (point->kind == kFenceSectionPoint && point->next)
            WritePoints(point, 2, 0, 5.0f, kSolidPen);
    }
    if (fence->firstPoint && fence->firstPoint->next)
        WritePoints(fence->firstPoint, -1, 0, 0.0f, kDashedPen);
}

// The footing outline holds the wall's two sides one after the other.
void WriteWallFooting(const Objex* footing)
{
    int32_t count = 0;
    for (const Poinz* point = footing->firstPoint; point; point = point->next)
        ++count;
    if (count < 2)
        return;
    // Eight points split into 4 and 4, an odd five into 2 and 3. A second side of fewer than two
    // points is skipped.
    const int32_t half = count / 2;
    WritePoints(footing->firstPoint, half, 1, 0.0f, kDashedPen);
    const Poinz* rest = footing->firstPoint;
    for (int32_t i = 0; i < half && rest; ++i)
        rest = rest->next;
    if (count - half >= 2)
        WritePoints(rest, -1, 1, 0.0f, kDashedPen);
}

}  // namespace

void ExportDrawLine(float x1, float, float z1, float x2, float, float z2, uint8_t, Objex*, const Poinz*,
                    const Poinz*)
{
    if (!gExportASDXF)
        return;
    // Collecting takes precedence over the object's type. With no collecting and no current object
    // the line is dropped.
    if (gStoreDXFLine)
        AddPointstoDXFObjectList(x1, z1, x2, z2);
    else if (gCurrentDXFXObject && IsDimensionType(gCurrentDXFXObject->type))
        ExportASDXFDimLine(x1, z1, x2, z2);
    else if (gCurrentDXFXObject)
        ExportASDXFLine(x1, z1, x2, z2);
}

void ExportDrawObject(Objex* object, const RECT* dirty, int32_t flags, const TransformPreview* transform)
{
    DocState* settings = CurrentDocState();
    if (!object || !settings)
        return;
    if (!gExportASDXF) {
        HostDrawObject(object, dirty, flags, transform);
        return;
    }
    ClearDXFObjectList();
    gCurrentDXFXObject = object;
    // A hidden object, or one drawn with a transform, writes nothing itself, yet its children are
    // still visited below.
    if (object->visible && !transform) {
        // Subtype 6 also falls in the 1 to 9 range of the next branch, so this test has to come
        // first. With fewer than two points the object drops to that branch.
        if (object->type == kDetailShapeObj && object->subtype == kTwoPointShape && object->firstPoint &&
            object->firstPoint->next) {
            const Vector3& a = object->firstPoint->position;
            const Vector3& b = object->firstPoint->next->position;
            ExportASDXF2PointPolyLine(a.x, a.z, b.x, b.z);
        } else if (object->type == kDetailShapeObj && object->subtype >= 1 && object->subtype <= 9) {
            gStoreDXFLine = 1;
            ApplePortDrawDetailObject(object, flags, transform);
            ExportASDXFObject(kVelmorPolyline, 0, 0, object->closed, object->penWidth, object->penStyle, 0);
        } else if (object->type == kFenceObj) {
            WriteFence(object);
        } else if (object->type == kWallFootingObj) {
            gCurrentDXFXObject = object;
            WriteWallFooting(object);
        } else if ((object->type == kEdgingObj || object->type == kStepPieceObj) && object->ringCount != 1) {
            // Only the first run of an edging or a stair piece is written.
            const int32_t count = object->ringCount >= 1 ? object->pointCount / object->ringCount : 0;
            // Twelve points in three rings give a count of 4, which takes the rings to be equally
            // long. A ringCount below 1 gives 0 instead of dividing by zero.
            WritePoints(object->firstPoint, count, 1, 0.0f, kSolidPen);
        } else if (const auto outline = CollectedOutline(object); outline && object->ringCount == 1) {
            gStoreDXFLine = 1;
            DrawObjectItself(object, dirty, flags, transform);
            ExportASDXFObject(kVelmorPolyline, 0, 0, outline->filled, 0.0f, outline->penStyle, 0);
        } else {
            DrawObjectItself(object, dirty, flags, transform);
        }
    }
    ClearDXFObjectList();
    DrawObjectChildren(object, dirty, flags, transform);
}

int ExportDrawLayer(Layer* layer, const RECT* dirty, int32_t flags, const TransformPreview* transform)
{
    DocState* settings = CurrentDocState();
    if (!gExportASDXF)
        return HostDrawLayer(layer, dirty, flags, transform);
    if (!layer || !settings || !layer->visible)
        return 0;
    for (Objex* object = layer->firstObject; object; object = object->next) {
        if (!IsObjectOnCurrentPlan(object, settings->visiblePlans))
            continue;
        ClearDXFObjectList();
        if (object->type == kWallObj && object->firstPoint && object->firstPoint->next) {
            // Set here because WritePoints runs before the wall reaches its ordinary drawing
            // below. The outline is written in addition to that drawing, not in its place.
            gCurrentDXFXObject = object;
            WritePoints(object->firstPoint, -1, object->closed,
                        ConvertWorldToScreen(object->penWidth, settings, false), kSolidPen);
        }
        // Every group and plant of a shown plan is written: the view's dirty
        // rectangle, which the host's layer tests them against, means nothing here.
        if (object->type == kGroupObj || object->type == kPlantObj)
            DrawObject(object, dirty, flags, transform);
        else
            DrawLayerObject(object, layer, dirty, flags, transform);
        ClearDXFObjectList();
    }
    return 0;
}

struct ScopedExportView::Scope {
    // Seen from above, no offsets: the records are the plan's own coordinates.
    ScopedGlobal<float> x{gGlobalXOffset, 0.0f}, y{gGlobalYOffset, 0.0f}, z{gGlobalZOffset, 0.0f};
    ScopedGlobal<float> xAngle{gXViewAngle, 90.0f}, yAngle{gYViewAngle, 0.0f};
    // The sines and cosines are globals apart from the angles, so they are set to match: 90
    // degrees gives cosine 0 and sine 1, 0 degrees the reverse.
    ScopedGlobal<float> cosX{gCosXAngle, 0.0f}, sinX{gSinXAngle, 1.0f}, cosY{gCosYAngle, 1.0f},
        sinY{gSinYAngle, 0.0f};
    ScopedGlobal<uint8_t> perspective{gPerspective, 0};
    // Whatever still paints goes to a scratch image, never to a window.
    QImage scratch{1, 1, QImage::Format_ARGB32_Premultiplied};
    // Members are destroyed in reverse order, so the painter ends before the image it paints on;
    // Qt requires a paint device to outlive its painter.
    QPainter painter{&scratch};
    ScopedPlanPainter planPainter{&painter};
};

ScopedExportView::ScopedExportView() : scope_(std::make_unique<Scope>()) {}
// Defined here, where Scope is complete, because unique_ptr needs the whole type to delete it.
ScopedExportView::~ScopedExportView() = default;

void ExportASDXFFile(bool contours)
{
    DocumentModel* document = gCurDocument;
    if (!document)
        return;
    // A document without layers still begins the stream but gets neither header nor footer.
    BeginStreamWrite();
    if (document->itsLayers) {
        const ScopedExportView view;
        ExportASDXFHeader();
        // Raised just for the layers, the contour layer going first, and lowered before the footer
        // so that later drawing goes to the host's routines again.
        gExportASDXF = 1;
        if (document->itsTopoLayer && contours)
            DrawLayer(document->itsTopoLayer, nullptr, 1, nullptr);
        DrawAllLayers(document->itsLayers, nullptr, 1, nullptr);
        gExportASDXF = 0;
        ExportASDXFFooter();
    }
    ClearDXFObjectList();
    // The pointer refers to an object of the walked document, so it is not left behind for code
    // that runs after the walk.
    gCurrentDXFXObject = nullptr;
}
