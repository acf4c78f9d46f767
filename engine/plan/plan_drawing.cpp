#include "engine/plan/plan_drawing.h"

#include "engine/model/color_conversions.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/layer_box_index.h"
#include "engine/model/objects.h"
#include "engine/model/plan_display.h"
#include "engine/model/plan_view_hooks.h"
#include "engine/model/view_rects.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "engine/plan/dimension_objects.h"
#include "engine/plan/drawing_modes.h"
#include "engine/plan/dynamic_draw_engine.h"
#include "engine/plan/line_primitives.h"
#include "engine/plan/plan_painter.h"
#include "engine/plan/plan_symbols.h"

#include <QPainter>
#include <QRectF>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

constinit Replaceable<int(Layer*, const RECT*, int32_t, const TransformPreview*)> DrawLayer(&HostDrawLayer);

namespace {
constexpr int32_t kFoundationPlan = 1;
constexpr int16_t kExteriorWall = 54;
constexpr int16_t kWallFigure = 140;
constexpr int16_t kFigureOfStairsAndDecks = 43;
constexpr int kPlanView = 5149;
constexpr int16_t kCustomSkylight = 806;
constexpr int16_t kSkylightFramePart = 61;

// Saves the plan drawing colour and puts it back on every way out.
class SavedPlanDrawingColor {
public:
    explicit SavedPlanDrawingColor(DocState* settings) : settings_(settings), saved_(settings->clearViewColor) {}
    ~SavedPlanDrawingColor() { settings_->clearViewColor = saved_; }
    SavedPlanDrawingColor(const SavedPlanDrawingColor&) = delete;
    SavedPlanDrawingColor& operator=(const SavedPlanDrawingColor&) = delete;

private:
    DocState* settings_;
    RGBColor saved_;
};

// The wall being drawn from the layer while its box is known to lie inside
// the update rectangle (the box index told so), or null.
const Objex* sWallBoxOnPage = nullptr;

bool IsExteriorWallOnFoundationPlan(const Objex* object, const DocState& settings)
{
    // The shown plans first: most redraws read no more of the object.
    return (settings.visiblePlans & kFoundationPlan) && object->type == kWallObj &&
           (object->planBits & kFoundationPlan) && object->subtype == kExteriorWall;
}

// ---- the layers' box index ----

// What the layers' box index keeps for the plan: the walls that
// WallDrawsNothingHere passes over whenever their box misses the update
// rectangle (the index may then leave them unvisited), and the fill pass's
// exterior walls and decks, marked. It reads the object and the shown plans.
uint8_t PlanBoxIndexClass(const Objex* object, Vector3* low, Vector3* high)
{
    const DocState* settings = CurrentDocState();
    uint8_t answer = 0;
    if ((object->type == kWallObj && object->subtype == kExteriorWall) || object->type == kDeckObj)
        answer |= kBoxIndexMarked;
    if (settings && object->type == kWallObj && !object->firstChild &&
        !IsExteriorWallOnFoundationPlan(object, *settings) && BuiltWallBox(object, low, high))
        answer |= kBoxIndexPassable;
    return answer;
}

const LayerBoxIndex* PlanBoxIndex(Layer* layer, const DocState& settings)
{
    return CurrentLayerBoxIndex(layer, settings.visiblePlans, &PlanBoxIndexClass);
}

// Calls back for each object of the layer that the fill pass may need, in order.
template <typename Found>
void ForFillCandidates(Layer* layer, const DocState& settings, Found found)
{
    if (const LayerBoxIndex* index = PlanBoxIndex(layer, settings)) {
        for (const uint32_t position : index->marked)
            found(index->objects[position]);
        return;
    }
    for (Objex* object = layer->firstObject; object; object = object->next)
        found(object);
}

// ---- the fill pass ----

// What the fill pass fills, found in one walk of the layers so that a large
// plan is read once for it: the interior spaces of the current floor's
// exterior walls, then the foundation and deck regions of every shown floor
// (with whether each is on the current floor), each in the order of its
// walk.
struct PlanFills {
    std::vector<Objex*> spaces;
    std::vector<std::pair<Objex*, bool>> regions;
};

bool IsFloorRegion(const Objex* object, const DocState& settings)
{
    return IsExteriorWallOnFoundationPlan(object, settings) ||
           (object->type == kDeckObj && IsObjectOnCurrentPlan(object, settings.visiblePlans));
}

PlanFills FindPlanFills(Layer* firstLayer, const DocumentModel& document, const DocState& settings, bool spaces,
                        bool regions)
{
    PlanFills fills;
    bool currentWalked = false;
    for (Layer* layer = regions ? firstLayer : nullptr; layer; layer = layer->next) {
        if (!layer->visible)
            continue;
        const bool current = layer == document.itsCurLayer;
        currentWalked = currentWalked || current;
        ForFillCandidates(layer, settings, [&](Objex* object) {
            if (spaces && current && IsVisibleExteriorWall(object, settings))
                fills.spaces.push_back(object);
            if (IsFloorRegion(object, settings))
                fills.regions.emplace_back(object, current);
        });
    }
    // The spaces come from the current floor, shown or not.
    if (spaces && !currentWalked && document.itsCurLayer) {
        ForFillCandidates(document.itsCurLayer, settings, [&](Objex* object) {
            if (IsVisibleExteriorWall(object, settings))
                fills.spaces.push_back(object);
        });
    }
    return fills;
}

void FillFloorRegions(const PlanFills& fills, const DocState& settings)
{
    RGBColor stroke = settings.inactiveFloorColor;
    const RGBColor currentWallFill = PaleTint(settings.foundationPlanColor);
    const RGBColor currentDeckFill = PaleTint(settings.deckPlanColor);
    for (const auto& [object, current] : fills.regions) {
        if (object->type == kWallObj) {
            const RGBColor fill = current ? currentWallFill : settings.inactiveFloorColor;
            Draw2DFillRegion(object, 5, 0, &stroke, &fill, 1);
        } else {
            const RGBColor fill = current ? currentDeckFill : settings.inactiveFloorColor;
            Draw2DCurvedFillRegion(object, 5, 0, &stroke, &fill, 2);
        }
    }
}

// ---- layers ----

void DrawFigureList(Objex* first, const RECT* dirty, int32_t flags, int16_t onlyType)
{
    for (Objex* figure = first; figure; figure = figure->next) {
        if (onlyType == 0 || figure->type == onlyType)
            DrawObject(figure, dirty, flags, nullptr);
    }
}

// The figures that stand for an object in the plan, drawn before it.
void DrawFigures(Objex* object, bool currentLayer, const RECT* dirty, int32_t flags, DocState* settings)
{
    switch (object->type) {
    case kWallObj:
        // Most walls of a large plan lie off the page: their box says so
        // before the figure's points are read.
        if (object == sWallBoxOnPage || !BuiltWallMissesUpdateRect(object))
            DrawObject(FirstBuilt3DPiece(object), dirty, flags, nullptr);
        if (IsExteriorWallOnFoundationPlan(object, *settings)) {
            SavedPlanDrawingColor saved(settings);
            if (currentLayer)
                settings->clearViewColor = settings->foundationPlanColor;
            DrawObject(WallFootingOutline(object), dirty, flags, nullptr);
        }
        break;
    case kPathwayObj:
    case kEdgingObj:
        DrawFigureList(static_cast<Objex*>(object->typeData), dirty, flags, 0);
        break;
    case kStaircaseObj:
    case kDeckObj:
        DrawFigureList(static_cast<Objex*>(object->typeData), dirty, flags, kFigureOfStairsAndDecks);
        break;
    default:
        break;
    }
}

// Whether the plan view has to draw the plan box of the object's 3D bounds.
bool ViewNeedsObject(const Objex* object, bool atLeastOneWide)
{
    if (gPrinting)
        return true;
    const Float3DRect& box = object->bounds3D;
    const float left = ZoomF(box.floatLeft);
    const float back = ZoomF(box.floatBack);
    float width = ZoomF(box.floatRight) - left;
    float height = ZoomF(box.floatFront) - back;
    if (atLeastOneWide) {
        width = std::max(1.0f, width);
        height = std::max(1.0f, height);
    }
    return PlanViewNeedsToDrawRect(QRectF(left, back, width, height));
}

// Strokes the segments that the object left in the line buffer in one call.
void StrokeLineBuffer(PlanLineStyle style)
{
    if (!gAcclLineBuffer || gAcclLinePointCount <= 1)
        return;
    QPainter* painter = PlanPainter();
    if (!painter)
        return;
    std::vector<QLineF> lines;
    lines.reserve(static_cast<size_t>(gAcclLinePointCount / 2));
    for (int32_t i = 0; i + 1 < gAcclLinePointCount; i += 2) {
        const AcclLinePoint& a = gAcclLineBuffer[i];
        const AcclLinePoint& b = gAcclLineBuffer[i + 1];
        lines.emplace_back(a.x, a.y, b.x, b.y);
    }
    painter->setPen(PlanPen(style, PlanStrokeColor()));
    painter->drawLines(lines.data(), static_cast<int>(lines.size()));
}

// ---- objects ----

// The wall that a 2D wall figure was made from, or the drawn outline that a
// component tool's band was made from; null otherwise.
Objex* LinkedWall(const Objex* figure)
{
    Objex* wall = static_cast<Objex*>(figure->sourceObject);
    return wall && (wall->type == kWallObj || wall->type == kDetailShapeObj) ? wall : nullptr;
}

bool HasPerimeterDimensions(const Objex* object)
{
    switch (object->type) {
    case kDetailShapeObj:
    case kFloorObj:
    case kPropertyLineObj:
    case kFenceObj:
    case kGroundFillObj:
    case kRailingObj:
    case kFloorCutoutObj:
    case kDeckObj:
    case kRoofPanelObj:
    case kPhotoObj:
        return true;
    default:
        return false;
    }
}

// Draws the object's own symbol; answers whether its outline is drawn too.
bool DrawSymbol(Objex* object, const RECT* dirty, int32_t flags, const TransformPreview* transform)
{
    switch (object->type) {
    case kRoofObj: DrawRoof(object, dirty, flags, transform); return false;
    case kPathwayObj: DrawPath(object); return true;
    case kStaircaseObj: DrawStaircase(object); return false;
    case kDeckObj: DrawDeck(object); return true;
    case kLotSlopeArrowObj: DrawTopoSlopeDirectionArrow(object); return true;
    case kDiameterDimensionObj:
    case kDimensionObj: DrawDiameterDimension(object); return false;
    case kLeaderObj: DrawLeaderDimension(object); return false;
    case kStiffenerBeamObj: DrawFoundationBeam(object); return false;
    case kPierObj: DrawFoundationPier(object); return false;
    case kStrandObj: DrawFoundationTensionCable(object); return false;
    case kAirDuctObj: DrawHVACDuct(object); return false;
    case kSprinklerObj: DrawSprinkler(object); return true;
    case kFoundationSlopeObj: DrawFoundationSlope(object); return false;
    case kSlopeLotSectionObj: DrawTopoMultiSlopeDirectionArrow(object); return true;
    case kPerimeterDimensionObj: DrawObjectPerimeter(object); return false;
    case kOffsetDimensionZObj:
    case kOffsetDimensionXObj:
    case kLengthDimensionObj: DrawDimensionPerimeter(object); return false;
    case kDynamicTextObj: DrawTextDynamicObject(object); return false;
    case kStandardTextObj: DrawTextStandardObject(object); return false;
    case kCeilingObj:
        switch (object->subtype) {
        case 182: DrawCeilingBeam(object); return false;
        case 180: DrawCeilingBarrel(object); return false;
        case 181: DrawCeilingDome(object, dirty, flags, transform); return false;
        case 186:
        case 187: DrawHipGableCeiling(object, dirty, flags, transform); return false;
        case 3:
            // The tray width and the slant value.
            if (object->param3 != 0.0f && object->plantAge != 0.0f) {
                DrawSlantedTrayCeiling(object, dirty, flags, transform);
                return true;
            }
            return true;
        default: return true;
        }
    default: return true;
    }
}

// Every ring once, and links between corresponding points of neighbouring
// rings: the wireframe of a swept or extruded shape. n points per ring.
void DrawRings(Objex* object, int32_t n, int32_t flags, const TransformPreview* transform)
{
    Poinz* ring = object->firstPoint;
    bool firstPair = true;
    while (ring) {
        // The start of the following ring, n points on.
        Poinz* next = ring;
        for (int32_t i = 0; next && i < n; ++i)
            next = next->next;
        if (!next)
            return;
        Poinz* a = ring;
        Poinz* b = next;
        for (int32_t j = 0; j + 1 < n; ++j) {
            // A short last ring ends the walk.
            if (!b->next)
                return;
            if (firstPair)
                DrawObjectSegment(object, a, a->next, flags, transform);
            DrawObjectSegment(object, b, b->next, flags, transform);
            DrawLinkSegment(object, a, b, flags, transform);
            a = a->next;
            b = b->next;
        }
        if (object->closed) {
            if (firstPair)
                DrawObjectSegment(object, a, ring, flags, transform);
            DrawObjectSegment(object, b, next, flags, transform);
        }
        DrawLinkSegment(object, a, b, flags, transform);
        firstPair = false;
        ring = next;
    }
}

void DrawOutline(Objex* object, int32_t flags, const TransformPreview* transform, int view)
{
    Objex* wall = object->subtype == kWallFigure ? LinkedWall(object) : nullptr;
    if (wall && view == kPlanView) {
        Draw2DWall(object, wall);
        return;
    }
    if (!(object->subtype == kWallFigure && wall) && OutlineMissesUpdateRect(object, transform))
        return;
    if (object->ringCount == 1) {
        // A type-113 outline leaves out its middle segment and never closes.
        const int32_t skipped = object->type == 113 ? object->pointCount / 2 : 0;
        DrawObjectPointRun(object, skipped, object->closed && object->type != 113, flags, transform);
        return;
    }
    if (object->subtype == kWallFigure) {
        if (wall)
            Draw2DWall(object, wall);
        return;
    }
    const int32_t rings = object->ringCount;
    const int32_t n = rings > 0 ? object->pointCount / rings : 0;
    if (n <= 0) {
        // No ring ever ends: every point is joined to the next, nothing closes.
        for (Poinz* point = object->firstPoint; point && point->next; point = point->next)
            DrawObjectSegment(object, point, point->next, flags, transform);
        return;
    }
    DrawRings(object, n, flags, transform);
}

void DrawContourLabels(Objex* object)
{
    int32_t index = 1;
    for (Poinz* point = object->firstPoint; point; point = point->next, ++index) {
        if (index % 2 == 0 || !point->next)
            DrawTopoLineElevation(object, point);
    }
}

// The object's own drawing, in the colour of its plan.
void DrawObjectInPlanColor(Objex* object, const RECT* dirty, int32_t flags, const TransformPreview* transform, int view,
                      DocumentModel& document, DocState* settings)
{
    SavedPlanDrawingColor saved(settings);
    const Objex* root = GetRootObject(object);
    // Doors, windows and components in the walls of the current floor take
    // the colour of their own plan.
    if (root && root->type == kWallObj && root->layer == document.itsCurLayer)
        GetObjectPlanColor(object, &settings->clearViewColor);

    if (flags & kDrawPreviewColor)
        SetPlanStrokeColor(QColor(Qt::red));
    else
        SetPlanStrokeColorRGB(settings->clearViewColor);
    if (gTransformationDrawing) {
        if (QDVDynamicDrawEngine* engine = CurrentDynamicDrawEngine()) {
            engine->addDynamicTransformElement(std::make_unique<QDVDynamicTransformElement>())
                ->setLineStyleForObject(object);
        }
    }

    switch (object->type) {
    case kDoorObj: DrawDoor(object, dirty, flags, transform); return;
    case kWindowObj: DrawWindow(object, dirty, flags, transform); return;
    case kPlantObj: DrawPlant(object, dirty, flags, transform); return;
    case kComponentObj:
        if (object->subtype == 138)
            DrawDimensionAttachment(object);
        else
            DrawComponent(object, dirty, flags, transform, object->subtype);
        return;
    case kRoofArrowObj: DrawRoofSlopeDirectionArrow(object); return;
    case kAccessoryObj: DrawAccessory(object, dirty, flags, transform, object->subtype); return;
    case kDimensionLabelObj: return;
    case kWallObj:
        // Walls show through their figures, except in a transform preview.
        if (!transform)
            return;
        break;
    default: break;
    }

    if (object->type == kDetailShapeObj && object->subtype >= 1 && object->subtype <= 9) {
        ApplePortDrawDetailObject(object, flags, transform);
        if (!gRealTimeDraw && !gDynamicDrawing)
            DrawObjectPerimeter(object);
        return;
    }
    if (HasPerimeterDimensions(object) && object->subtype != 112 && !gDynamicDrawing)
        DrawObjectPerimeter(object);

    bool outline = true;
    if (!transform && !gDynamicDrawing)
        outline = DrawSymbol(object, dirty, flags, transform);
    if (outline)
        DrawOutline(object, flags, transform, view);

    if (object->type == kTopoLineObj && object->layer && object->layer == document.itsTopoLayer)
        DrawContourLabels(object);
}

// The elements of a custom skylight: its frame parts, drawn in its place.
void DrawSkylightElements(Objex* skylight, const RECT* dirty, int32_t flags, const TransformPreview* transform)
{
    const auto* record = static_cast<const RoofAttachmentRecord*>(skylight->typeData);
    const bool selectForPreview = (flags & (kDrawRotate | kDrawMove)) && IsObjectSelected(skylight);
    // The first part list holds the frame parts.
    for (Objex* element = record->partLists[0]; element; element = element->next) {
        if (element->type != kSkylightFramePart)
            continue;
        if (selectForPreview)
            SelectObj(element, kSelect, 0);
        DrawObject(element, dirty, flags, transform);
        if (selectForPreview)
            SelectObj(element, kDeselect, 0);
    }
}

// Whether a wall would draw nothing within the update rectangle: it has no
// doors, windows or other children, no foundation outline, and its built
// figure's box misses the rectangle. Then the whole wall is passed over
// before its colours are set up. Only with the host's object drawing, which
// draws nothing of a wall but its figure and children.
bool WallDrawsNothingHere(const Objex* object, const DocState& settings, const TransformPreview* transform)
{
    return object->type == kWallObj && !transform && !object->firstChild && !gTransformationDrawing &&
           !DrawObject.IsReplaced() && !IsExteriorWallOnFoundationPlan(object, settings) &&
           BuiltWallMissesUpdateRect(object);
}

// The stroke colour that drawing a wall passed over by WallDrawsNothingHere
// would have left: the one that DrawObjectInPlanColor sets for it.
void LeaveStrokeColorOfWall(Objex* wall, Layer* layer, int32_t flags, DocumentModel& document, DocState* settings)
{
    if (!wall->visible || (!gRealTimeDraw && !CanObjectBeDrawn(wall, flags)))
        return;
    SavedPlanDrawingColor saved(settings);
    if (layer == document.itsCurLayer)
        GetObjectPlanColor(wall, &settings->clearViewColor);
    else if (layer == document.itsTopoLayer)
        settings->clearViewColor = settings->topographyLinesColor;
    if (wall->layer == document.itsCurLayer)
        GetObjectPlanColor(wall, &settings->clearViewColor);
    if (flags & kDrawPreviewColor)
        SetPlanStrokeColor(QColor(Qt::red));
    else
        SetPlanStrokeColorRGB(settings->clearViewColor);
}

// The layer's box index when this drawing may leave out what it passes over:
// an update rectangle, no transform, the host's object drawing, and boxes
// that stand for what walls draw. Null for a walk of every object.
const LayerBoxIndex* IndexForPartialRedraw(Layer* layer, const DocState& settings, const TransformPreview* transform)
{
    if (transform || !HasPlanUpdateRect() || !BoxesMayStandForDrawing() || DrawObject.IsReplaced())
        return nullptr;
    return PlanBoxIndex(layer, settings);
}

// ---- the kept strokes of plain walls ----
//
// A plain wall draws nothing but its built figure, one ring of straight solid
// segments: its strokes, the colours it sets and whether its boxes miss the
// page follow from a few of its and its figure's values, which are kept in
// one array beside the layer's box index, with the figure's points. A redraw
// of unchanged walls projects the kept points without reading a wall's
// records. The strokes are dropped with the index (at every model change, see
// layer_box_index.h), and made again from the walls at the second redraw
// after it.
// They stand for the walls only where the index does, with the host's line,
// plan and colour functions, every object drawable and no tracker dragging
// (a drag moves points in place before the model is told).
struct PlainWallStrokes : LayerBoxIndex::Companion {
    enum Bits : uint8_t {
        kOnPlan = 1,         // on a shown plan
        kWallVisible = 2,
        kFigureVisible = 4,
        kClosed = 8,         // the figure's ring closes
        kWallBoxKept = 16,   // wallLow/High hold the box WallDrawsNothingHere tests
        kFigureBoxKept = 32, // figureLow/High hold the box OutlineMissesUpdateRect tests
    };
    struct Wall {
        uint32_t firstPoint = 0;  // in points
        uint32_t pointCount = 0;
        uint16_t colorSource = 0;  // in colorSources
        uint8_t bits = 0;
        Vector3 wallLow, wallHigh;
        Vector3 figureLow, figureHigh;
    };
    // For each position of the index: 1 + the wall's place in walls, or 0
    // for an object that is drawn from its records.
    std::vector<uint32_t> wallAt;
    std::vector<Wall> walls;
    std::vector<Vector3> points;
    // A wall of each plan mask met: walls take their plan colour from it.
    std::vector<const Objex*> colorSources;
    bool made = false;  // false after the first redraw of this state
};

constexpr size_t kMostColorSources = 64;

// The figure types whose plan drawing is their outline alone.
bool IsPlainFigureType(int16_t type)
{
    switch (type) {
    case kLineObj:
    case kClosedPolygonObj:
    case kOpenPolygonObj:
    case kSolidObj:
    case kSolid2Obj: return true;
    default: return false;
    }
}

// The kept form of a wall when it is plain, appending its figure's points;
// false (nothing appended) otherwise. Reads what DrawLayerObject reads of a
// plain wall and its figure.
bool DescribePlainWall(const Objex* wall, const Layer* layer, const DocState& settings, PlainWallStrokes* kept,
                       PlainWallStrokes::Wall* out)
{
    // A wall owing its figure is drawn by the walk, which builds it when it
    // is on the page.
    if (wall->type != kWallObj || wall->piecesPending || wall->firstChild || wall->parent || wall->layer != layer ||
        IsExteriorWallOnFoundationPlan(wall, settings))
        return false;
    const Objex* figure = FirstBuilt3DPiece(wall);
    if (!figure || !figure->firstPoint || figure->firstChild || figure->parent || figure->ringCount != 1 ||
        figure->subtype == kWallFigure || !IsPlainFigureType(figure->type))
        return false;
    const size_t start = kept->points.size();
    for (const Poinz* point = figure->firstPoint; point; point = point->next) {
        const Vector3& out = point->outTangent;
        const Vector3& in = point->inTangent;
        if (out.x != 0.0f || out.y != 0.0f || out.z != 0.0f || in.x != 0.0f || in.y != 0.0f || in.z != 0.0f ||
            kept->points.size() - start >= std::numeric_limits<uint32_t>::max()) {
            kept->points.resize(start);
            return false;
        }
        kept->points.push_back(point->position);
    }
    size_t source = 0;
    while (source < kept->colorSources.size() && kept->colorSources[source]->planBits != wall->planBits)
        ++source;
    if (source == kMostColorSources || start > std::numeric_limits<uint32_t>::max()) {
        kept->points.resize(start);
        return false;
    }
    if (source == kept->colorSources.size())
        kept->colorSources.push_back(wall);
    *out = PlainWallStrokes::Wall{};
    out->firstPoint = static_cast<uint32_t>(start);
    out->pointCount = static_cast<uint32_t>(kept->points.size() - start);
    out->colorSource = static_cast<uint16_t>(source);
    uint8_t bits = 0;
    if (IsObjectOnCurrentPlan(wall, settings.visiblePlans))
        bits |= PlainWallStrokes::kOnPlan;
    if (wall->visible)
        bits |= PlainWallStrokes::kWallVisible;
    if (figure->visible)
        bits |= PlainWallStrokes::kFigureVisible;
    if (figure->closed)
        bits |= PlainWallStrokes::kClosed;
    if (BuiltWallBox(wall, &out->wallLow, &out->wallHigh))
        bits |= PlainWallStrokes::kWallBoxKept;
    if (OutlineKeptBox(figure, &out->figureLow, &out->figureHigh))
        bits |= PlainWallStrokes::kFigureBoxKept;
    out->bits = bits;
    return true;
}

void MakePlainWallStrokes(PlainWallStrokes* kept, const LayerBoxIndex& index, const Layer* layer,
                          const DocState& settings)
{
    kept->wallAt.assign(index.objects.size(), 0);
    for (size_t position = 0; position < index.objects.size(); ++position) {
        PlainWallStrokes::Wall wall;
        if (DescribePlainWall(index.objects[position], layer, settings, kept, &wall)) {
            kept->walls.push_back(wall);
            kept->wallAt[position] = static_cast<uint32_t>(kept->walls.size());
        }
    }
    kept->made = true;
}

// Whether this redraw's state lets kept strokes stand for plain walls (the
// index's own conditions aside).
bool PlainWallStrokesMayStand(int32_t flags)
{
    return !gTrackingMouse && (gRealTimeDraw || (flags & kDrawAll)) && !DrawLine.IsReplaced() &&
           !GetObjectPlanColor.IsReplaced() && !IsObjectOnCurrentPlan.IsReplaced();
}

// Set (DOMISTO_CHECK_PLAIN_WALL_STROKES=1) to draw every kept wall both ways
// and stop at the first difference: how a missed model change shows.
bool CheckingPlainWallStrokes()
{
    static const bool checking = [] {
        const char* value = std::getenv("DOMISTO_CHECK_PLAIN_WALL_STROKES");
        return value && value[0] == '1';
    }();
    return checking;
}

// The layer's kept strokes beside its index (only the plan's index has them:
// an index built for another test has dropped them). They are made at the
// second redraw of one state of the layer, so that the redraw after an edit
// walks the walls once, as it did before; null until then.
const PlainWallStrokes* KeptPlainWallStrokes(const LayerBoxIndex& index, const Layer* layer,
                                             const DocState& settings)
{
    if (!index.companion) {
        index.companion = std::make_unique<PlainWallStrokes>();
        // The check makes them at once, to be tried as often as can be.
        if (!CheckingPlainWallStrokes())
            return nullptr;
    }
    auto* kept = static_cast<PlainWallStrokes*>(index.companion.get());
    if (!kept->made)
        MakePlainWallStrokes(kept, index, layer, settings);
    return kept;
}

// Draws a kept wall as DrawLayerObject draws the wall, once the box tests
// have found that it draws here. Both kept boxes hold the figure's first
// point: when the wall's lies inside the update rectangle (boxOnPage), so
// does that point, and the figure's box, grown by a view unit, cannot miss.
void DrawKeptWall(const PlainWallStrokes& kept, const PlainWallStrokes::Wall& wall, const RGBColor& layerColor,
                  int32_t flags, bool boxOnPage)
{
    const auto setColor = [&] {
        if (flags & kDrawPreviewColor)
            SetPlanStrokeColor(QColor(Qt::red));
        else
            SetPlanStrokeColorRGB(layerColor);
    };
    // The figure and then the wall set the same colour, which the figure's
    // strokes leave as it is: it is set once.
    if (wall.bits & (PlainWallStrokes::kFigureVisible | PlainWallStrokes::kWallVisible))
        setColor();
    if (wall.bits & PlainWallStrokes::kFigureVisible) {
        const bool figureMayMiss = (wall.bits & PlainWallStrokes::kFigureBoxKept) &&
                                   !(boxOnPage && (wall.bits & PlainWallStrokes::kWallBoxKept));
        if (!(figureMayMiss && BoxMissesUpdateRect(wall.figureLow, wall.figureHigh)))
            StrokePlanPointRun(&kept.points[wall.firstPoint], wall.pointCount,
                               (wall.bits & PlainWallStrokes::kClosed) != 0, PlanLineStyle::kSolid);
    }
    gAcclLinePointCount = 0;
}

// Bit for bit, so that a kept NaN matches itself.
bool SamePosition(const Vector3& a, const Vector3& b)
{
    const auto bits = [](float v) { return std::bit_cast<uint32_t>(v); };
    return bits(a.x) == bits(b.x) && bits(a.y) == bits(b.y) && bits(a.z) == bits(b.z);
}

bool SameKeptWall(const PlainWallStrokes::Wall& a, const PlainWallStrokes::Wall& b)
{
    return a.firstPoint == b.firstPoint && a.pointCount == b.pointCount && a.colorSource == b.colorSource &&
           a.bits == b.bits && SamePosition(a.wallLow, b.wallLow) && SamePosition(a.wallHigh, b.wallHigh) &&
           SamePosition(a.figureLow, b.figureLow) && SamePosition(a.figureHigh, b.figureHigh);
}

// The check: the kept wall against a description made now and against the
// wall drawn from its records; on a difference the program stops.
void CheckKeptWall(const PlainWallStrokes& kept, const PlainWallStrokes::Wall& wall, Objex* object, Layer* layer,
                   const RGBColor& layerColor, const RECT* dirty, int32_t flags, bool boxOnPage,
                   DocState* settings)
{
    PlainWallStrokes now;
    now.colorSources = kept.colorSources;
    PlainWallStrokes::Wall described;
    bool same = DescribePlainWall(object, layer, *settings, &now, &described);
    if (same) {
        described.firstPoint = wall.firstPoint;
        same = SameKeptWall(described, wall) && now.points.size() == wall.pointCount &&
               std::equal(now.points.begin(), now.points.end(), kept.points.begin() + wall.firstPoint, &SamePosition);
    }
    const PlanStrokeColorState before = CurrentPlanStrokeColorState();
    std::vector<CapturedPlanStroke> fromKept, fromRecords;
    {
        const ScopedPlanStrokeCapture capture(&fromKept);
        DrawKeptWall(kept, wall, layerColor, flags, boxOnPage);
    }
    const QColor leftByKept = PlanStrokeColor();
    RestorePlanStrokeColorState(before);
    {
        const ScopedPlanStrokeCapture capture(&fromRecords);
        const ScopedGlobal<const Objex*> known(sWallBoxOnPage, object);
        DrawLayerObject(object, layer, dirty, flags, nullptr);
    }
    if (same && fromKept == fromRecords && leftByKept == PlanStrokeColor())
        return;
    std::fprintf(stderr, "kept plain wall strokes differ from the wall (id %d, type %d): %s, %zu vs %zu strokes\n",
                 static_cast<int>(object->objectID), static_cast<int>(object->type),
                 same ? "same description" : "another description", fromKept.size(), fromRecords.size());
    std::abort();
}

// Where a cell's objects lie against the update rectangle.
enum class CellReach { kMisses, kNear, kInside };

// The cell's box holds its objects' boxes; grown by a little more than the
// rounding of a projection, its miss is theirs, and when it lies inside the
// update rectangle none of theirs misses it. A block's box holds its cells'
// and is grown at least as much: the same holds for its cells.
CellReach BoxAgainstUpdateRect(const Vector3& boxLow, const Vector3& boxHigh)
{
    const float reach = std::max({std::abs(boxLow.x), std::abs(boxLow.y), std::abs(boxLow.z), std::abs(boxHigh.x),
                                  std::abs(boxHigh.y), std::abs(boxHigh.z)});
    const float grow = 1.0f + 1e-4f * reach;
    const Vector3 low{boxLow.x - grow, boxLow.y - grow, boxLow.z - grow};
    const Vector3 high{boxHigh.x + grow, boxHigh.y + grow, boxHigh.z + grow};
    if (BoxMissesUpdateRect(low, high))
        return CellReach::kMisses;
    return BoxInsideUpdateRect(low, high) ? CellReach::kInside : CellReach::kNear;
}

// The position given for an object met after the index stopped standing for the layer.
constexpr size_t kNoPosition = std::numeric_limits<size_t>::max();

// Visits, in the layer's order, the objects that the index visits always and
// those of its cells near the update rectangle (every object when every cell
// is near), telling for each whether it is a wall whose box lies on the page
// (a member of a cell inside the update rectangle). Every object between two
// of them is a wall that would draw nothing here: of those, the last on a
// shown plan becomes the one that owes its stroke colour, as a walk of every
// object leaves it.
template <typename Visit>
void VisitNearUpdateRect(const LayerBoxIndex& index, int32_t visiblePlans, Objex*& owedColor, Visit visit)
{
    const size_t count = index.objects.size();
    std::vector<const LayerBoxIndex::Cell*> nearCells;
    nearCells.reserve(index.cells.size());
    std::vector<uint64_t> onPage((count + 63) / 64, 0);
    for (const LayerBoxIndex::Block& block : index.blocks) {
        const CellReach blockReach = BoxAgainstUpdateRect(block.low, block.high);
        if (blockReach == CellReach::kMisses)
            continue;
        for (uint32_t c = block.firstCell; c < block.firstCell + block.cellCount; ++c) {
            const LayerBoxIndex::Cell& cell = index.cells[c];
            const CellReach reach =
                blockReach == CellReach::kInside ? CellReach::kInside : BoxAgainstUpdateRect(cell.low, cell.high);
            if (reach == CellReach::kMisses)
                continue;
            nearCells.push_back(&cell);
            if (reach == CellReach::kInside) {
                for (const uint32_t position : cell.members)
                    onPage[position >> 6] |= uint64_t{1} << (position & 63);
            }
        }
    }
    auto boxOnPage = [&](size_t position) { return (onPage[position >> 6] >> (position & 63)) & 1; };
    const bool everyObject = nearCells.size() == index.cells.size();
    std::vector<uint32_t> visited;
    if (!everyObject) {
        std::vector<uint64_t> near((count + 63) / 64, 0);
        auto mark = [&](uint32_t position) { near[position >> 6] |= uint64_t{1} << (position & 63); };
        for (const uint32_t position : index.always)
            mark(position);
        for (const LayerBoxIndex::Cell* cell : nearCells) {
            for (const uint32_t position : cell->members)
                mark(position);
        }
        for (size_t word = 0; word < near.size(); ++word) {
            for (uint64_t bits = near[word]; bits; bits &= bits - 1)
                visited.push_back(static_cast<uint32_t>(word * 64 + static_cast<size_t>(std::countr_zero(bits))));
        }
    }
    const size_t visits = everyObject ? count : visited.size();
    auto positionAt = [&](size_t k) -> size_t { return everyObject ? k : visited[k]; };
    size_t passedFrom = 0;
    auto passOver = [&](size_t end) {
        for (size_t k = end; k > passedFrom; --k) {
            if (IsObjectOnCurrentPlan(index.objects[k - 1], visiblePlans)) {
                owedColor = index.objects[k - 1];
                return;
            }
        }
    };
    const uint64_t stamp = gModelChangeStamp;
    for (size_t k = 0; k < visits; ++k) {
        const size_t position = positionAt(k);
        passOver(position);
        Objex* object = index.objects[position];
        visit(object, position, boxOnPage(position) != 0);
        passedFrom = position + 1;
        if (gModelChangeStamp != stamp) {
            // The drawing changed the model: the rest is walked whole.
            for (Objex* rest = object->next; rest; rest = rest->next)
                visit(rest, kNoPosition, false);
            return;
        }
    }
    passOver(count);
}

void DrawChildren(Objex* object, const RECT* dirty, int32_t flags, const TransformPreview* transform,
                  const DocState& settings)
{
    for (Objex* child = object->firstChild; child; child = child->next) {
        switch (child->type) {
        case kDoorObj:
        case kWindowObj:
        case kComponentObj:
        case kAccessoryObj:
            if (IsObjectOnCurrentPlan(child, settings.visiblePlans))
                DrawObject(child, dirty, flags, transform);
            break;
        case kSkylightObj: {
            const auto* record = static_cast<const RoofAttachmentRecord*>(child->typeData);
            if (!record)
                break;
            if (record->style == kCustomSkylight)
                DrawSkylightElements(child, dirty, flags, transform);
            else
                DrawObject(child, dirty, flags, transform);
            break;
        }
        default: DrawObject(child, dirty, flags, transform); break;
        }
    }
}
}  // namespace

// ---- colours and predicates ----

RGBColor PaleTint(const RGBColor& color)
{
    HSVColor hsv;
    RGBtoHSV(&color, &hsv);
    hsv.saturation = static_cast<uint16_t>(hsv.saturation / 10);
    hsv.value = static_cast<uint16_t>(65535 - (65535 - hsv.value) / 2);
    RGBColor tint;
    HSVtoRGB(&hsv, &tint);
    return tint;
}

void HostGetObjectPlanColor(const Objex* object, RGBColor* color)
{
    if (!object || !color || !gCurDocument)
        return;
    *color = RGBColor{0, 16448, 34952};
    const DocState* settings = gCurDocument->itsDocState;
    if (!settings)
        return;
    if (object->type == kWallObj && object->planBits != 128) {
        *color = settings->floorPlanColor;
        return;
    }
    switch (object->planBits) {
    case 1: *color = settings->foundationPlanColor; break;
    case 2: *color = settings->floorPlanColor; break;
    case 4: *color = settings->electricalPlanColor; break;
    case 8: *color = settings->plumbingPlanColor; break;
    case 16: *color = settings->roofingPlanColor; break;
    case 32: *color = settings->hvacPlanColor; break;
    case 64: *color = settings->deckPlanColor; break;
    case 128: *color = settings->landscapePlanColor; break;
    case 256: *color = settings->detailPlanColor; break;
    default: *color = settings->clearViewColor; break;
    }
}

constinit Replaceable<void(const Objex*, RGBColor*)> GetObjectPlanColor(&HostGetObjectPlanColor);

bool CanObjectBeDrawn(Objex* object, int32_t flags)
{
    if (!object)
        return false;
    if (flags & kDrawAll)
        return true;
    if (flags & kDrawSelectedOnly) {
        if (object->type == kRoofObj || object->type == kRoofPanelObj)
            return IsRootObjectSelected(object);
        return IsObjectSelected(object);
    }
    return false;
}

// ---- drawing ----

void DrawAllLayers(Layer* firstLayer, const RECT* dirty, int32_t flags, const TransformPreview* transform)
{
    DocState* settings = CurrentDocState();
    if (!settings)
        return;
    DocumentModel& document = *gCurDocument;
    const ScopedPlanUpdateRect update(dirty);
    const ScopedPlanProjection view;
    const bool spaces = !transform && !gPrinting && !settings->traceImageVisible && document.itsCurLayer;
    const PlanFills fills = FindPlanFills(firstLayer, document, *settings, spaces, !transform);
    for (Objex* wall : fills.spaces)
        FillExteriorPerimeterSpace(wall);
    {
        // The other floors are drawn in the inactive-floor colour.
        SavedPlanDrawingColor saved(settings);
        settings->clearViewColor = settings->inactiveFloorColor;
        FillFloorRegions(fills, *settings);
        for (Layer* layer = firstLayer; layer; layer = layer->next) {
            if (layer != document.itsCurLayer && layer != document.itsCur2DLayer)
                DrawLayer(layer, dirty, flags, transform);
        }
    }
    DrawLayer(document.itsCurLayer, dirty, flags, transform);
    if (!transform && !gPrinting && (gCurTool == kExteriorWallTool || gCurTool == kExteriorWallEntryTool))
        DrawAllFoundationPerimeters(firstLayer);
    FlushPlanLines();
    gPlanViewHooks.DrawVirtualRuler();
    FlushPlanLines();
}

int HostDrawLayer(Layer* layer, const RECT* dirty, int32_t flags, const TransformPreview* transform)
{
    DocState* settings = CurrentDocState();
    if (!layer || !settings || !layer->visible)
        return 0;
    // Walls passed over off the page owe the stroke colour that drawing the
    // last of them would have left; it is set once, before the next object
    // drawn or at the end.
    Objex* owedColor = nullptr;
    // A large plan seen in part: the index leaves out the walls far from the
    // update rectangle without reading them, and plain walls draw from what
    // is kept of them.
    const LayerBoxIndex* index = IndexForPartialRedraw(layer, *settings, transform);
    const PlainWallStrokes* kept =
        index && PlainWallStrokesMayStand(flags) ? KeptPlainWallStrokes(*index, layer, *settings) : nullptr;
    const bool checking = kept && CheckingPlainWallStrokes();
    DocumentModel& document = *gCurDocument;
    const bool currentLayer = layer == document.itsCurLayer;
    // The plan colour of each kept source, made as DrawLayerObjectInColor makes it.
    std::vector<RGBColor> sourceColors;
    if (kept && currentLayer) {
        const SavedPlanDrawingColor saved(settings);
        for (const Objex* source : kept->colorSources) {
            GetObjectPlanColor(source, &settings->clearViewColor);
            sourceColors.push_back(settings->clearViewColor);
        }
    }
    auto visitKept = [&](Objex* object, const PlainWallStrokes::Wall& wall, bool boxOnPage) {
        if (!(wall.bits & PlainWallStrokes::kOnPlan))
            return;
        if (!boxOnPage && (wall.bits & PlainWallStrokes::kWallBoxKept) &&
            BoxMissesUpdateRect(wall.wallLow, wall.wallHigh)) {
            owedColor = object;
            return;
        }
        if (owedColor)
            LeaveStrokeColorOfWall(owedColor, layer, flags, document, settings);
        owedColor = nullptr;
        const RGBColor& layerColor = currentLayer                  ? sourceColors[wall.colorSource]
                                     : layer == document.itsTopoLayer ? settings->topographyLinesColor
                                                                      : settings->clearViewColor;
        if (checking)
            CheckKeptWall(*kept, wall, object, layer, layerColor, dirty, flags, boxOnPage, settings);
        DrawKeptWall(*kept, wall, layerColor, flags, boxOnPage);
    };
    // A wall whose box is known to lie on the page is not tested again.
    auto visit = [&](Objex* object, size_t position, bool boxOnPage) {
        if (kept && position != kNoPosition) {
            if (const uint32_t at = kept->wallAt[position]) {
                visitKept(object, kept->walls[at - 1], boxOnPage);
                return;
            }
        }
        if (!IsObjectOnCurrentPlan(object, settings->visiblePlans))
            return;
        if (!boxOnPage && WallDrawsNothingHere(object, *settings, transform)) {
            owedColor = object;
            return;
        }
        if (owedColor)
            LeaveStrokeColorOfWall(owedColor, layer, flags, *gCurDocument, settings);
        owedColor = nullptr;
        const ScopedGlobal<const Objex*> known(sWallBoxOnPage, boxOnPage ? object : nullptr);
        DrawLayerObject(object, layer, dirty, flags, transform);
    };
    if (index) {
        VisitNearUpdateRect(*index, settings->visiblePlans, owedColor, visit);
    } else {
        for (Objex* object = layer->firstObject; object; object = object->next)
            visit(object, kNoPosition, false);
    }
    if (owedColor)
        LeaveStrokeColorOfWall(owedColor, layer, flags, document, settings);
    return 0;
}

void DrawLayerObject(Objex* object, Layer* layer, const RECT* dirty, int32_t flags,
                     const TransformPreview* transform)
{
    DrawLayerObjectInColor(object, layer, nullptr, dirty, flags, transform);
}

void DrawLayerObjectInColor(Objex* object, Layer* layer, const RGBColor* currentFloorColor, const RECT* dirty,
                            int32_t flags, const TransformPreview* transform)
{
    DocState* settings = CurrentDocState();
    if (!object || !layer || !settings)
        return;
    DocumentModel& document = *gCurDocument;
    const bool currentLayer = layer == document.itsCurLayer;
    {
        SavedPlanDrawingColor saved(settings);
        if (currentLayer && currentFloorColor)
            settings->clearViewColor = *currentFloorColor;
        else if (currentLayer)
            GetObjectPlanColor(object, &settings->clearViewColor);
        else if (layer == document.itsTopoLayer)
            settings->clearViewColor = settings->topographyLinesColor;

        if (!transform)
            DrawFigures(object, currentLayer, dirty, flags, settings);

        switch (object->type) {
        case kGroupObj:
            if (ViewNeedsObject(object, true)) {
                DrawObject(object, dirty, flags, transform);
                StrokeLineBuffer(PlanLineStyle::kSolid);
            }
            break;
        case kEdgingObj:
            DrawObject(object, dirty, flags, transform);
            StrokeLineBuffer(PlanLineStyle::kDash3);
            break;
        case kPlantObj:
            if (ViewNeedsObject(object, false))
                DrawObject(object, dirty, flags, transform);
            break;
        case kDetailShapeObj: DrawLayerShape(object, dirty, flags, transform); break;
        default: DrawObject(object, dirty, flags, transform); break;
        }
    }
    // Batched segments never carry over to the next object.
    gAcclLinePointCount = 0;
}

void HostDrawLayerShape(Objex* shape, const RECT* dirty, int32_t flags, const TransformPreview* transform)
{
    DrawObject(shape, dirty, flags, transform);
}

constinit Replaceable<void(Objex*, const RECT*, int32_t, const TransformPreview*)> DrawLayerShape(
    &HostDrawLayerShape);

void HostDrawObject(Objex* object, const RECT* dirty, int32_t flags, const TransformPreview* transform)
{
    DrawObjectItself(object, dirty, flags, transform);
    DrawObjectChildren(object, dirty, flags, transform);
}

constinit Replaceable<void(Objex*, const RECT*, int32_t, const TransformPreview*)> DrawObject(&HostDrawObject);

void DrawObjectItself(Objex* object, const RECT* dirty, int32_t flags, const TransformPreview* transform)
{
    DocState* settings = CurrentDocState();
    if (!settings || !object)
        return;
    if (gTempFilletObject && object->objectID == gFilletObjectID)
        object = gTempFilletObject;

    bool drawable = true;
    int view = 0;
    if (!gRealTimeDraw) {
        drawable = CanObjectBeDrawn(object, flags);
        view = GetCurrentView();
    }
    if (object->visible && drawable)
        DrawObjectInPlanColor(object, dirty, flags, transform, view, *gCurDocument, settings);
}

void DrawObjectChildren(Objex* object, const RECT* dirty, int32_t flags, const TransformPreview* transform)
{
    DocState* settings = CurrentDocState();
    if (!settings || !object)
        return;
    if (gTempFilletObject && object->objectID == gFilletObjectID)
        object = gTempFilletObject;
    DrawChildren(object, dirty, flags, transform, *settings);
}
