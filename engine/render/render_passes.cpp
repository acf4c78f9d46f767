#include "engine/render/render_passes.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/localized.h"
#include "engine/model/objects.h"
#include "engine/model/plane_objects.h"
#include "engine/model/render_flags.h"
#include "engine/model/shell_services.h"
#include "engine/render/final_billboards.h"
#include "engine/render/final_renderers.h"
#include "engine/render/hole_cutting.h"
#include "engine/render/live_view_surface.h"
#include "engine/render/material_rules.h"
#include "engine/render/render_hooks_install.h"
#include "engine/render/render_interrupt.h"
#include "engine/render/rt_site.h"
#include "engine/render/selection_names.h"
#include "engine/render/surface_materials.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

int32_t gCurrentStencilValue;
uint8_t gNoPlants;
uint8_t gHideNonShadowObjects;
uint8_t gSkipTransparent;
bool gStencilClearedOnEveryFloorLayer;
bool gStencilClearsAlwaysDone;
bool gFinalWalkReadsLinks;

namespace {
// The start-up values of the globals above, set again by every ResetEngineGlobals.
void ResetRenderPassesGlobals()
{
    gCurrentStencilValue = 2;
    gNoPlants = 0;
    gHideNonShadowObjects = 0;
    gSkipTransparent = 0;
    gStencilClearedOnEveryFloorLayer = false;
    gStencilClearsAlwaysDone = false;
    gFinalWalkReadsLinks = false;
}
[[maybe_unused]] const bool sGlobalsRegistered = [] {
    ResetRenderPassesGlobals();
    return RegisterGlobalsReset(&ResetRenderPassesGlobals);
}();
}  // namespace

namespace {

constexpr int32_t kLastStencilValue = 255;
constexpr int32_t kFirstStencilValue = 2;
constexpr int16_t kCutOutCode = 48;
constexpr int16_t kCutOutFillCode = 127;
constexpr int16_t kPoolOutlineCode = 171;
constexpr int16_t kGridPlaneCode = 173;
constexpr int16_t kAutoGenCode = 15;
constexpr int16_t kFacetCode = 194;
constexpr int16_t kFillerCode = 900;
constexpr int32_t kCeilingSubtype = 183;
constexpr int32_t kCeilingCutOutSubtype = 184;
constexpr int32_t kDeckCutOutSubtype = 51;
constexpr int32_t kComponentGroupSubtype = 111;
constexpr std::array<const char*, 3> kFloorLayerNames = {"First Floor", "Second Floor", "Third Floor"};

bool IsCutOutCode(int16_t code)
{
    return code == kCutOutCode || code == kCutOutFillCode || code == kPoolOutlineCode;
}

bool IsFloorCode(int16_t code)
{
    return code == kFloorObj || code == 36 || code == 46 || code == 47 || code == kDeckObj;
}

bool IsPlant(const PlaneObject& object)
{
    return object.planeKind == kPlantBillboardPlane || object.planeKind == kUserPlantBillboardPlane;
}

bool IsPhoto(const PlaneObject& object)
{
    return object.planeKind == kPhotoPicturePlane;
}

Objex* RootOf(Objex* object)
{
    return object ? GetRootObject(object) : nullptr;
}

// The object flags the passes read live in the second colour.
bool MadeByGenerator(const Objex* object)
{
    return object && object->altColor.red == 1;
}

bool RootCastsNoShadow(const PlaneObject& object)
{
    return CastsNoShadow(RootOf(object.baseObject));
}

bool OnLayer(const Objex* object, const Layer* layer)
{
    return object && object->layer == layer;
}

int32_t SubtypeOf(const Objex* object)
{
    return object ? object->subtype : 0;
}

bool ElevatedFloorPiece(const Objex* base)
{
    return base && (base->subtype == kElevatedPieceGroup || base->subtype == kSunkenFloorSubtype);
}

bool HiddenElectrical(const Objex& actual)
{
    const int16_t t = actual.type;
    const int32_t s = actual.subtype;
    return t == 68 || t == 69 || t == 71 || t == 72 || (t >= 79 && t <= 82) || t == 88 || (t >= 146 && t <= 152) ||
           s == 55 || (s >= 65 && s <= 67) || s == 70 || (s >= 73 && s <= 78) || (s >= 83 && s <= 87);
}

bool HiddenPlumbing(const Objex& actual)
{
    const int16_t t = actual.type;
    const int32_t s = actual.subtype;
    return t == 98 || t == 110 || (s >= 90 && s <= 97) || s == 99 || s == 109;
}

bool HiddenHVAC(const Objex& actual)
{
    return (actual.type >= 117 && actual.type <= 123) || actual.subtype == 124;
}

void SetColorWrites(bool on) { SetLiveViewColorWrites(on); }

// Colour writes come back on except in the light views, which write depth.
void RestoreWrites(const DocState& s)
{
    SetColorWrites(s.renderStyle != kLightViewStyle);
    glDepthMask(GL_TRUE);
}

void WritesOff()
{
    SetColorWrites(false);
    glDepthMask(GL_FALSE);
}

bool sInKnownClearPass = false;
bool sStencilKnownClear = false;
// The scissor box that bounds the pass, when it is drawn in part of a frame.
bool sPassScissored = false;
GLint sPassScissor[4] = {};

// Whether a clear now reaches all of the pass's stencil.
bool ClearReachesWholePass()
{
    if (!glIsEnabled(GL_SCISSOR_TEST))
        return true;
    if (!sPassScissored)
        return false;
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    return std::equal(box, box + 4, sPassScissor);
}

bool StencilKeptByEveryOperation()
{
    GLint fail = 0, depthFail = 0, pass = 0;
    glGetIntegerv(GL_STENCIL_FAIL, &fail);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &depthFail);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &pass);
    return fail == GL_KEEP && depthFail == GL_KEEP && pass == GL_KEEP;
}

// A clear of the whole stencil, left out while it holds nothing else.
void ClearStencilBuffer()
{
    if (sStencilKnownClear)
        return;
    FlushFinalSurfaces();
    glClear(GL_STENCIL_BUFFER_BIT);
    sStencilKnownClear = sInKnownClearPass && ClearReachesWholePass();
}

// Everything drawn now marks the stencil with `reference`.
void BeginStencilMarks(int32_t reference)
{
    FlushFinalSurfaces();
    sStencilKnownClear = false;
    WritesOff();
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, reference, 0xffff);
    glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
}

// Everything drawn now is masked where the stencil holds `reference`.
void MaskStencil(GLenum function, int32_t reference, const DocState& s)
{
    FlushFinalSurfaces();
    RestoreWrites(s);
    glStencilFunc(function, reference, 0xffff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void ClearStencil()
{
    ClearStencilBuffer();
    gCurrentStencilValue = kFirstStencilValue;
}

std::array<Layer*, 3> FloorLayers()
{
    std::array<Layer*, 3> layers{};
    for (size_t i = 0; i < kFloorLayerNames.size(); ++i)
        layers[i] = GetLayerFromName(kFloorLayerNames[i]);
    return layers;
}

// ---- drawing one surface by its code ----

void DrawFinal(PlaneObject* object, bool attachment, const DocState& s)
{
    const int16_t code = object->surfaceCode;
    if (code >= 1 && code <= 5)
        RenderGLTrimPlaneObject(object, 0);
    else if (code == kAutoGenCode && MadeByGenerator(object->baseObject))
        RenderGLAutoGenPlaneObject(object, 0);
    else if (!attachment && code == kFacetCode)
        RenderFacetPlaneObject(object);
    else if (!attachment && code == kFillerCode) {
        if (!gGLPickMode)
            return;
        FlushFinalSurfaces();
        if (!s.setting189) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        RenderGLPlaneObject(object, 0);
        if (!s.setting189)
            glDisable(GL_BLEND);
    } else
        RenderGLPlaneObject(object, 0);
}

void DrawRealTime(PlaneObject* object, bool attachment)
{
    const int16_t code = object->surfaceCode;
    if (code >= 1 && code <= 5)
        RTRenderGLTrimPlaneObject(object, 0);
    else if (code == kAutoGenCode && MadeByGenerator(object->baseObject))
        RTRenderGLAutoGenPlaneObject(object, 0);
    else if (!attachment && code == kFacetCode)
        RTRenderFacetPlaneObject(object);
    else
        RTRenderGLPlaneObject(object, 0);
}

void NameInSelection(PlaneObject* object)
{
    if (gGLPickMode)
        LoadSelectionName(object);
}

// A holed face without attachments is drawn as the face minus its holes, cut
// once and kept with it: no stencil marks, so no change of state around it,
// which in the software renderer costs as much as thousands of triangles.
// The face keeps the stencil path when it has attachments (its holes cut them
// where they cover them on the screen, which depends on the view), when it is
// drawn as outlines or picked, when a hole would not be drawn, or when it
// cannot be cut exactly.
template <typename Draws, typename Draw>
bool DrawCutFace(PlaneObject* object, Draws holeDrawn, Draw drawFace)
{
    if (object->attachmentPlanes || gGLPickMode)
        return false;
    for (const PlaneObject* hole = object->childPlanes; hole; hole = hole->next)
        if (!holeDrawn(*hole))
            return false;
    const Plane* cut = HolesCutFromFace(*object);
    if (!cut)
        return false;
    Plane* own = object->firstPlane;
    object->firstPlane = const_cast<Plane*>(cut);
    drawFace();
    object->firstPlane = own;
    // It still counts as a holed face.
    AdvanceStencilValue();
    return true;
}

bool RealTimeCutFace(PlaneObject* object, const DocState& s)
{
    if (s.renderStyle == kWireframeStyle || s.renderStyle == kClearViewStyle)
        return false;
    return DrawCutFace(
        object, [](const PlaneObject& hole) { return RTDrawsPlaneObject(hole, 0); },
        [object] { RTRenderGLPlaneObject(object, 0); });
}

// Smooth shading and dither on; surfaces gathered under another state are
// drawn first.
void SmoothAndDithered()
{
    GLint model = GL_SMOOTH;
    glGetIntegerv(GL_SHADE_MODEL, &model);
    if (model != GL_SMOOTH || !glIsEnabled(GL_DITHER))
        FlushFinalSurfaces();
    glShadeModel(GL_SMOOTH);
    glEnable(GL_DITHER);
}

// Only in the filled styles, where the final renderer's corner colours
// interpolate as the stencil path's do; the shadow render keeps its depths bit
// for bit.
bool FinalCutFace(PlaneObject* object, const DocState& s)
{
    const int16_t style = s.renderStyle;
    if (style == kWireframeStyle || style == kClearViewLineStyle || style == kClearViewFillStyle ||
        style == kClearViewStyle || style == kLightViewStyle || gRenderingShadowMap || gRenderPlantsInColor ||
        !FinalDrawsPlainSurface(*object, 0) || !FinalShadesCornersAlone(*object, s))
        return false;
    return DrawCutFace(
        object, [](const PlaneObject& hole) { return FinalDrawsPlainSurface(hole, 0); },
        [object] {
            SmoothAndDithered();
            RenderGLPlaneObject(object, 0);
        });
}

// A holed face: its hole outlines into the stencil, then the face and its
// trim where no hole is.
template <typename Draw>
void DrawHoledSurface(PlaneObject* object, const DocState& s, bool realTime, Draw drawSurface)
{
    BeginStencilMarks(gCurrentStencilValue);
    if (realTime) {
        for (PlaneObject* hole = object->childPlanes; hole; hole = hole->next)
            RTRenderGLPlaneObject(hole, 0);
    } else {
        RenderGLStencilMarks(object->childPlanes);
    }
    if (!realTime)
        SmoothAndDithered();
    MaskStencil(GL_NOTEQUAL, gCurrentStencilValue, s);
    drawSurface();
    FlushFinalSurfaces();
    glDisable(GL_STENCIL_TEST);
    AdvanceStencilValue();
}

}  // namespace

bool DrawnInMainWalk(const PlaneObject& object, const DocState& s)
{
    const int32_t bits = s.setting222;
    const Objex* actual = object.actualObject;
    const Objex* base = object.baseObject;
    const int16_t actualType = actual ? actual->type : 0;
    const int32_t actualSubtype = SubtypeOf(actual);
    const bool roofs = bits & kHideRoofsBit, objects = bits & kHideObjectsBit, doors = bits & kHideDoorsBit;
    switch (object.surfaceCode) {
    case 36: case 46: case 47: case 48: case 51: case 127: case 171: case 173:
        return false;
    case kFloorObj:
        return ElevatedFloorPiece(base);
    case 1: case 2: case 3: case 4: case 5: case 6: case 19: case 61:
        return !(roofs && (actualType == kSkylightObj || actualType == kDormerObj));
    case 14: case 32: case 33: case 34: case 35: case 41: case 57: case 59:
        return !roofs;
    case 20: case 128:
        return actualType == kSkylightObj ? !roofs : !doors;
    case 15: case 136: case 194:
        return !objects;
    case 52:
        return !(objects && base && base->type == kCabinetPieceObj);
    case 10: case 42: {
        if (actualSubtype == kCeilingSubtype || actualSubtype == kCeilingCutOutSubtype)
            return false;
        const Objex* root = RootOf(object.baseObject);
        return !(objects && root && root->type == kGroupObj && root->subtype == kComponentGroupSubtype);
    }
    case 111:
        if (!actual)
            return true;
        if ((bits & kHideElectricalBit) && HiddenElectrical(*actual))
            return false;
        if ((bits & kHidePlumbingBit) && HiddenPlumbing(*actual))
            return false;
        if ((bits & kHideHVACBit) && HiddenHVAC(*actual))
            return false;
        return true;
    default:
        return true;
    }
}

bool ViewerAbove(const PlaneObject& cutOut, const DocState& s, bool previous)
{
    const Plane* plane = cutOut.firstPlane;
    if (!plane || !plane->vertices || plane->vertexCount <= 0)
        return previous;
    if (s.cameraMode != kWalkThrough)
        return true;
    return s.walkEyeHeight > -plane->vertices[0].y;
}

bool CutOutFacesViewer(const PlaneObject& cutOut, bool above)
{
    switch (cutOut.surfaceCode) {
    case kPoolOutlineCode:
        return true;
    case kCutOutCode:
        return above;
    case kCutOutFillCode:
        return !above;
    default:
        return false;
    }
}

void BeginStencilKnownClear(bool scissorBoundsPass)
{
    sPassScissored = scissorBoundsPass && glIsEnabled(GL_SCISSOR_TEST);
    if (sPassScissored)
        glGetIntegerv(GL_SCISSOR_BOX, sPassScissor);
    sInKnownClearPass = !gStencilClearsAlwaysDone && ClearReachesWholePass() && StencilKeptByEveryOperation();
    sStencilKnownClear = sInKnownClearPass;
}

void EndStencilKnownClear()
{
    sPassScissored = false;
    sInKnownClearPass = false;
    sStencilKnownClear = false;
}

void AdvanceStencilValue()
{
    if (gCurrentStencilValue + 1 > kLastStencilValue) {
        ClearStencil();
        return;
    }
    ++gCurrentStencilValue;
}

namespace {

// What a later step of the final walk looks for in the list. Each step keeps
// its own tests; a kind only has to hold every record the step would take.
enum class Sought {
    CutOuts,         // floor and pool cut-outs, pool outlines
    Floors,          // floors and decks
    Ceilings,        // surface code 10, of which ceilings are some
    CeilingCutOuts,  // the pieces of a ceiling cut-out
    SeeThrough,      // translucent surfaces other than plants and photos
};
constexpr std::size_t kSoughtKinds = 5;

bool IsSought(const PlaneObject& record, Sought kind)
{
    switch (kind) {
    case Sought::CutOuts: return IsCutOutCode(record.surfaceCode);
    case Sought::Floors: return IsFloorCode(record.surfaceCode);
    case Sought::Ceilings: return record.surfaceCode == 10;
    case Sought::CeilingCutOuts: return SubtypeOf(record.actualObject) == kCeilingCutOutSubtype;
    case Sought::SeeThrough: return record.alpha <= 254 && !IsPlant(record) && !IsPhoto(record);
    }
    return true;
}

// The records of the list a final walk goes through, sorted by the main step
// (which reads every record anyway) into what each later step looks for, in
// list order, and kept while the walk runs (the list does not change during
// it). The later steps, three times over for the floor layers, then go
// through the few records they draw instead of the whole list, whose records
// are no longer in the cache after a frame's rasterizing. Empty outside a
// walk.
std::array<std::vector<PlaneObject*>, kSoughtKinds> sWalkRecords;
const PlaneObject* sWalkFirst = nullptr;

// The light surfaces a walk sorted out too while a frame keeps them for its
// glows, and those of the list its last whole walk went through.
bool sKeepingLights = false;
std::vector<PlaneObject*> sWalkLights;
std::vector<PlaneObject*> sKeptLights;
const PlaneObject* sKeptLightsFirst = nullptr;

bool IsLightSurface(const PlaneObject& record)
{
    return record.surfaceCode == kComponentSymbolPieceObj && record.actualObject;
}

// The records from `first` on that may be of the kind: the walk's own when it
// sorted this list, else every record by the links.
class Records {
public:
    Records(PlaneObject* first, Sought kind)
        : first_(first), sorted_(first && first == sWalkFirst && !gFinalWalkReadsLinks ? &Sorted(kind) : nullptr)
    {
    }

    class iterator {
    public:
        iterator(PlaneObject* const* at, PlaneObject* const* end, PlaneObject* link) : at_(at), end_(end), link_(link)
        {
        }
        PlaneObject* operator*() const { return at_ ? *at_ : link_; }
        iterator& operator++()
        {
            if (at_) {
                ++at_;
                if (end_ - at_ > kAhead)
                    __builtin_prefetch(at_[kAhead]);
            } else {
                PrefetchNextPlaneObject(*link_);
                link_ = link_->next;
            }
            return *this;
        }
        bool operator!=(const iterator& other) const { return at_ != other.at_ || link_ != other.link_; }

    private:
        static constexpr std::ptrdiff_t kAhead = 8;
        PlaneObject* const* at_;
        PlaneObject* const* end_;
        PlaneObject* link_;
    };

    iterator begin() const
    {
        if (!sorted_)
            return {nullptr, nullptr, first_};
        PlaneObject* const* data = sorted_->data();
        for (std::ptrdiff_t k = 0; k < 8 && k < static_cast<std::ptrdiff_t>(sorted_->size()); ++k)
            __builtin_prefetch(data[k]);
        return {data, data + sorted_->size(), nullptr};
    }
    iterator end() const
    {
        if (!sorted_)
            return {nullptr, nullptr, nullptr};
        PlaneObject* const* data = sorted_->data();
        return {data + sorted_->size(), data + sorted_->size(), nullptr};
    }

    static std::vector<PlaneObject*>& Sorted(Sought kind) { return sWalkRecords[static_cast<std::size_t>(kind)]; }

private:
    PlaneObject* first_;
    const std::vector<PlaneObject*>* sorted_;
};

// Keeps the main step's sorting of the walk's records to the end of the walk.
class WalkRecords {
public:
    WalkRecords() { Clear(); }
    ~WalkRecords()
    {
        if (sKeepingLights) {
            sKeptLights.swap(sWalkLights);
            sKeptLightsFirst = sWalkFirst;
        }
        Clear();
        sWalkFirst = nullptr;
    }
    WalkRecords(const WalkRecords&) = delete;
    WalkRecords& operator=(const WalkRecords&) = delete;
    static void Add(PlaneObject* record)
    {
        if (!active_)
            return;
        for (std::size_t k = 0; k < kSoughtKinds; ++k)
            if (const auto kind = static_cast<Sought>(k); IsSought(*record, kind))
                Records::Sorted(kind).push_back(record);
        if (sKeepingLights && IsLightSurface(*record))
            sWalkLights.push_back(record);
    }
    // The main step went through the whole list from `first`.
    static void Complete(PlaneObject* first)
    {
        if (active_ && !gFinalWalkReadsLinks)
            sWalkFirst = first;
    }
    static inline bool active_ = false;

private:
    static void Clear()
    {
        for (std::vector<PlaneObject*>& records : sWalkRecords)
            records.clear();
        sWalkLights.clear();
    }
};

}  // namespace

ScopedKeptWalkLights::ScopedKeptWalkLights() : wasKeeping_(sKeepingLights)
{
    sKeepingLights = true;
}

ScopedKeptWalkLights::~ScopedKeptWalkLights()
{
    sKeepingLights = wasKeeping_;
    if (sKeepingLights)
        return;
    sKeptLights.clear();
    sKeptLightsFirst = nullptr;
}

const std::vector<PlaneObject*>* KeptWalkLights(const PlaneObject* first)
{
    return sKeepingLights && first && first == sKeptLightsFirst ? &sKeptLights : nullptr;
}

namespace {

// Grid planes inside their pool outlines: each outline of the layer marks
// the stencil, and the first grid plane of the same group is drawn inside it.
// The real-time walk names the grid planes it draws.
bool PoolsOfLayer(PlaneObject* first, const Layer* layer, const DocState& s)
{
    for (PlaneObject* outline : Records(first, Sought::CutOuts)) {
        if (PollEscapeEveryFewObjects()) {
            MaskStencil(GL_NOTEQUAL, 1, s);
            return false;
        }
        if (outline->surfaceCode != kPoolOutlineCode)
            continue;
        Objex* root = RootOf(outline->baseObject);
        if (!root || root->layer != layer)
            continue;
        PlaneObject* grid = first;
        while (grid && !(grid->surfaceCode == kGridPlaneCode && RootOf(grid->baseObject) == root))
            grid = grid->next;
        if (!grid)
            continue;
        ClearStencil();
        BeginStencilMarks(1);
        RenderGLPlaneObject(outline, 0);
        MaskStencil(GL_EQUAL, 1, s);
        RenderGLPlaneObject(grid, 0);
    }
    return true;
}

// Steps of the final walk. Each answers false when Escape stopped it.

bool FinalMainWalk(PlaneObject* first, const DocState& s)
{
    const ScopedFinalSurfaceBatch batch;
    for (PlaneObject* object = first; object; object = object->next) {
        PrefetchFinalSurfacesAfter(*object);
        WalkRecords::Add(object);
        if (PollEscapeEveryFewObjects())
            return false;
        if (object->alpha <= 254)
            continue;
        if (IsPlant(*object)) {
            if (!gNoPlants && !(s.setting222 & kHidePlantsBit)) {
                FlushFinalSurfaces();
                RenderGLPlantObject(object);
            }
            continue;
        }
        if (IsPhoto(*object)) {
            if (!(gHideNonShadowObjects && RootCastsNoShadow(*object))) {
                FlushFinalSurfaces();
                RenderGLPhotoObject(object);
            }
            continue;
        }
        if (!DrawnInMainWalk(*object, s))
            continue;
        if (object->childPlanes && FinalCutFace(object, s))
            continue;
        if (object->childPlanes) {
            DrawHoledSurface(object, s, false, [object] {
                RenderGLPlaneObject(object, 0);
                for (PlaneObject* a = object->attachmentPlanes; a; a = a->next)
                    RenderGLPlaneObject(a, 0);
            });
            continue;
        }
        if (gHideNonShadowObjects && RootCastsNoShadow(*object))
            continue;
        DrawFinal(object, false, s);
        for (PlaneObject* a = object->attachmentPlanes; a; a = a->next)
            DrawFinal(a, true, s);
    }
    WalkRecords::Complete(first);
    return true;
}

// Per floor: the layer's cut-outs on the viewer's side into the stencil,
// then its floors where they are not.
bool FinalFloorCutOuts(PlaneObject* first, const DocState& s)
{
    for (Layer* layer : FloorLayers()) {
        if (gBreakOpenGLRender)
            return false;
        if (!layer)
            continue;
        bool clearDue = true;
        const auto clearOnce = [&clearDue] {
            if (!clearDue)
                return;
            clearDue = false;
            ClearStencilBuffer();
            gCurrentStencilValue = kFirstStencilValue;
            sStencilKnownClear = false;
        };
        // A layer clears only before it draws: a clear of the whole stencil
        // costs the rasterizer a pass over the frame's depth and stencil.
        if (gStencilClearedOnEveryFloorLayer)
            clearOnce();
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_ALWAYS, 1, 0xffff);
        glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
        WritesOff();
        bool above = true;
        bool stopped = false;
        for (PlaneObject* c : Records(first, Sought::CutOuts)) {
            if (PollEscapeEveryFewObjects()) {
                stopped = true;
                break;
            }
            if (!IsCutOutCode(c->surfaceCode))
                continue;
            above = ViewerAbove(*c, s, above);
            if ((!c->baseObject || OnLayer(c->baseObject, layer)) && CutOutFacesViewer(*c, above)) {
                clearOnce();
                RenderGLPlaneObject(c, 0);
            }
        }
        if (stopped) {
            SetColorWrites(true);
            glDepthMask(GL_TRUE);
            glStencilFunc(GL_NOTEQUAL, 1, 0xffff);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            glDisable(GL_STENCIL_TEST);
            return false;
        }
        MaskStencil(GL_NOTEQUAL, 1, s);
        for (PlaneObject* f : Records(first, Sought::Floors)) {
            if (PollEscapeEveryFewObjects()) {
                glDisable(GL_STENCIL_TEST);
                return false;
            }
            if (!IsFloorCode(f->surfaceCode))
                continue;
            if (!f->baseObject || (OnLayer(f->baseObject, layer) && !ElevatedFloorPiece(f->baseObject))) {
                clearOnce();
                RenderGLPlaneObject(f, 0);
            }
        }
        glDisable(GL_STENCIL_TEST);
        if (!PoolsOfLayer(first, layer, s))
            return false;
        glStencilFunc(GL_NOTEQUAL, 1, 0xffff);
        glDisable(GL_STENCIL_TEST);
    }
    return true;
}

}  // namespace

namespace {

bool FloorRangesOverlap(const PlaneObject& floor, const PlaneObject& cutOut)
{
    const Objex& f = *floor.baseObject;
    const Objex& c = *cutOut.baseObject;
    const float floorTop = f.baseElevation + (floor.surfaceCode == kDeckObj ? f.param1 : f.param3);
    const float cutOutTop = c.baseElevation + c.param3;
    return f.baseElevation <= cutOutTop && c.baseElevation <= floorTop;
}

bool CutsFloor(const PlaneObject& floor, const PlaneObject& cutOut)
{
    if (cutOut.surfaceCode == kPoolOutlineCode)
        return true;
    const bool deckCutOut = cutOut.baseObject->subtype == kDeckCutOutSubtype;
    if (deckCutOut != (floor.surfaceCode == kDeckObj))
        return false;
    return FloorRangesOverlap(floor, cutOut);
}

void DrawIntoStencilOrScene(PlaneObject* object, bool realTime)
{
    if (realTime)
        RTRenderGLPlaneObject(object, 0);
    else
        RenderGLPlaneObject(object, 0);
}

void DrawNamed(PlaneObject* object, bool realTime)
{
    if (realTime) {
        NameInSelection(object);
        RTRenderGLPlaneObject(object, 0);
    } else {
        RenderGLPlaneObject(object, 0);
    }
}

// A real-time frame draws every step: an Escape left over from an
// interrupted final frame must not leave floors or ceilings out of it.
bool Stopped(bool realTime)
{
    return !realTime && gBreakOpenGLRender;
}

bool EscapeDuring(bool realTime)
{
    return !realTime && PollEscapeEveryFewObjects();
}

}  // namespace

void RenderGLFloorPlaneObjects(PlaneObject* first, bool realTime)
{
    const DocState* settings = CurrentDocState();
    if (!settings)
        return;
    const DocState& s = *settings;
    for (Layer* layer : FloorLayers()) {
        if (Stopped(realTime))
            break;
        if (!layer)
            continue;
        glShadeModel(GL_SMOOTH);
        glEnable(GL_DITHER);
        RestoreWrites(s);
        // A layer clears only before it draws a floor.
        bool clearDue = true;
        if (gStencilClearedOnEveryFloorLayer) {
            ClearStencil();
            clearDue = false;
        }
        glStencilFunc(GL_NOTEQUAL, 1, 0xffff);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        for (PlaneObject* floor : Records(first, Sought::Floors)) {
            if (EscapeDuring(realTime)) {
                glDisable(GL_STENCIL_TEST);
                return;
            }
            if (!IsFloorCode(floor->surfaceCode) || !OnLayer(floor->baseObject, layer) ||
                ElevatedFloorPiece(floor->baseObject))
                continue;
            if (clearDue) {
                ClearStencil();
                clearDue = false;
            }
            bool cut = false, above = true;
            for (PlaneObject* c : Records(first, Sought::CutOuts)) {
                if (!IsCutOutCode(c->surfaceCode) || !c->baseObject)
                    continue;
                above = ViewerAbove(*c, s, above);
                if (!OnLayer(c->baseObject, layer) || !CutOutFacesViewer(*c, above) || !CutsFloor(*floor, *c))
                    continue;
                if (!cut) {
                    ClearStencil();
                    BeginStencilMarks(1);
                    cut = true;
                }
                DrawIntoStencilOrScene(c, realTime);
            }
            if (cut)
                MaskStencil(GL_NOTEQUAL, 1, s);
            else
                glDisable(GL_STENCIL_TEST);
            DrawNamed(floor, realTime);
        }
    }
    MaskStencil(GL_NOTEQUAL, 1, s);
    glDisable(GL_STENCIL_TEST);
}

void RenderGLPoolPlaneObjects(PlaneObject* first)
{
    const DocState* settings = CurrentDocState();
    if (!settings)
        return;
    for (Layer* layer : FloorLayers()) {
        if (gBreakOpenGLRender)
            break;
        if (layer && !PoolsOfLayer(first, layer, *settings))
            break;
    }
    glStencilFunc(GL_NOTEQUAL, 1, 0xffff);
    glDisable(GL_STENCIL_TEST);
}

namespace {

bool IsCeiling(const PlaneObject& object)
{
    return object.surfaceCode == 10 && SubtypeOf(object.actualObject) == kCeilingSubtype;
}

// A ceiling cut-out cuts a ceiling at the same height: the elevation of the
// piece plus that of its group.
bool CutsCeiling(const PlaneObject& ceiling, const PlaneObject& cutOut)
{
    const Objex* ceilingRoot = RootOf(ceiling.baseObject);
    const Objex* cutOutRoot = RootOf(cutOut.baseObject);
    if (!ceilingRoot || !cutOutRoot || !ceiling.actualObject || !cutOut.actualObject)
        return false;
    return ceiling.actualObject->baseElevation + ceilingRoot->baseElevation ==
           cutOut.actualObject->baseElevation + cutOutRoot->baseElevation;
}

}  // namespace

void RenderGLCeilingPlaneObjects(PlaneObject* first, bool realTime)
{
    const DocState* settings = CurrentDocState();
    if (!settings)
        return;
    const DocState& s = *settings;
    for (Layer* layer : FloorLayers()) {
        if (Stopped(realTime))
            break;
        if (!layer)
            continue;
        MaskStencil(GL_NOTEQUAL, 1, s);
        for (PlaneObject* ceiling : Records(first, Sought::Ceilings)) {
            if (EscapeDuring(realTime)) {
                glDisable(GL_STENCIL_TEST);
                return;
            }
            if (!IsCeiling(*ceiling) || (ceiling->baseObject && !OnLayer(ceiling->baseObject, layer)))
                continue;
            if (gGLPickMode) {
                glDisable(GL_STENCIL_TEST);
            } else {
                bool cut = false;
                for (PlaneObject* c : Records(first, Sought::CeilingCutOuts)) {
                    if (SubtypeOf(c->actualObject) != kCeilingCutOutSubtype || !OnLayer(c->baseObject, layer) ||
                        !CutsCeiling(*ceiling, *c))
                        continue;
                    if (!cut) {
                        ClearStencil();
                        BeginStencilMarks(1);
                        cut = true;
                    }
                    DrawIntoStencilOrScene(c, realTime);
                }
                if (cut)
                    MaskStencil(GL_NOTEQUAL, 1, s);
                else
                    glDisable(GL_STENCIL_TEST);
            }
            DrawNamed(ceiling, realTime);
        }
    }
    MaskStencil(GL_NOTEQUAL, 1, s);
    glDisable(GL_STENCIL_TEST);
}

namespace {

bool TransparentPass(PlaneObject* first, const DocState& s)
{
    const bool objectsHidden = s.setting222 & kHideObjectsBit;
    for (PlaneObject* object : Records(first, Sought::SeeThrough)) {
        if (PollEscapeEveryFewObjects())
            return false;
        if (object->alpha > 254 || IsPlant(*object) || IsPhoto(*object))
            continue;
        const int16_t code = object->surfaceCode;
        if ((code == kAutoGenCode || code == kFacetCode) && objectsHidden)
            continue;
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        if (code == kAutoGenCode && MadeByGenerator(object->baseObject))
            RenderGLAutoGenPlaneObject(object, 0);
        else if (code == kFacetCode)
            RenderFacetPlaneObject(object);
        else
            RenderGLPlaneObject(object, 0);
        for (PlaneObject* a = object->attachmentPlanes; a; a = a->next)
            RenderGLPlaneObject(a, 0);
        if (!s.setting189)
            glDisable(GL_BLEND);
    }
    return true;
}

bool ShowsRenderStatus()
{
    return !gRenderOpenGLAntiAlias && !gRenderingShadowMapAntiAlias && !gRenderingShadowMap;
}

}  // namespace

void RenderGLPlaneObjects(PlaneObject* first)
{
    const DocState* settings = CurrentDocState();
    if (!settings)
        return;
    const DocState& s = *settings;
    ResetEscapePollCount();
    // The walk's renderers set no polygon mode (a plant sets one only in the
    // wireframe style, where no surface asks), and its escape polls run no
    // input or timers: the caller's mode is asked once for the walk.
    GLint modes[2] = {GL_FILL, GL_FILL};
    glGetIntegerv(GL_POLYGON_MODE, modes);
    const ScopedGlobal<int8_t> polygonMode(gWalkPolygonsFilled, modes[0] == GL_FILL && modes[1] == GL_FILL);
    const bool status = ShowsRenderStatus();
    if (status)
        gShellServices.SetLVStatusString(Localized("Rendering"));
    const WalkRecords records;
    const ScopedGlobal<bool> recording(WalkRecords::active_, true);
    if (FinalMainWalk(first, s)) {
        RenderGLFloorPlaneObjects(first, false);
        RenderGLPoolPlaneObjects(first);
        RenderGLCeilingPlaneObjects(first, false);
        if (FinalFloorCutOuts(first, s) && !gHideNonShadowObjects && !gSkipTransparent && !gRenderPlantsInColor &&
            !gBreakOpenGLRender)
            TransparentPass(first, s);
    }
    if (status)
        gShellServices.SetLVStatusString("");
    gDisableRenderInterrupt = 0;
}

void RenderGLPlaneObjectsPlantsOnly(PlaneObject* first)
{
    const DocState* settings = CurrentDocState();
    if (!settings)
        return;
    ResetEscapePollCount();
    for (PlaneObject* object = first; object; object = object->next) {
        if (PollEscapeEveryFewObjects())
            break;
        if (IsPlant(*object) && !(settings->setting222 & kHidePlantsBit))
            RenderGLPlantObject(object);
    }
    gDisableRenderInterrupt = 0;
}

namespace {

// Whether the compiled scene carries selection names: a list compiled for
// one mode is dropped when the other asks for it.
bool sSceneListNamed = false;

void RealTimeMainWalk(PlaneObject* first, const DocState& s, int32_t& cutOuts)
{
    for (PlaneObject* object = first; object; object = object->next) {
        if (object->ownerObject && object->ownerObject->type == kOpeningPiece900Obj && !gGLPickMode)
            continue;
        if (IsPlant(*object) || IsPhoto(*object))
            continue;
        if (IsCutOutCode(object->surfaceCode)) {
            ++cutOuts;
            continue;
        }
        if (!DrawnInMainWalk(*object, s))
            continue;
        NameInSelection(object);
        if (object->childPlanes && RealTimeCutFace(object, s))
            continue;
        if (object->childPlanes) {
            DrawHoledSurface(object, s, true, [object] {
                RTRenderGLPlaneObject(object, 0);
                for (PlaneObject* a = object->attachmentPlanes; a; a = a->next) {
                    NameInSelection(a);
                    DrawRealTime(a, true);
                }
            });
            continue;
        }
        DrawRealTime(object, false);
        for (PlaneObject* a = object->attachmentPlanes; a; a = a->next) {
            NameInSelection(a);
            DrawRealTime(a, true);
        }
    }
}

void RealTimeFloors(PlaneObject* first, const DocState& s, int32_t cutOuts)
{
    for (Layer* layer : FloorLayers()) {
        if (!layer)
            continue;
        if (cutOuts != 0) {
            BeginStencilMarks(gCurrentStencilValue);
            bool above = true;
            for (PlaneObject* c = first; c; c = c->next) {
                if (!IsCutOutCode(c->surfaceCode))
                    continue;
                above = ViewerAbove(*c, s, above);
                if ((!c->baseObject || OnLayer(c->baseObject, layer)) && CutOutFacesViewer(*c, above))
                    RTRenderGLPlaneObject(c, 0);
            }
            MaskStencil(GL_NOTEQUAL, gCurrentStencilValue, s);
        }
        for (PlaneObject* floor = first; floor; floor = floor->next) {
            if (!IsFloorCode(floor->surfaceCode))
                continue;
            if (!floor->baseObject || (OnLayer(floor->baseObject, layer) && !ElevatedFloorPiece(floor->baseObject))) {
                NameInSelection(floor);
                RTRenderGLPlaneObject(floor, 0);
            }
        }
        if (cutOuts != 0) {
            glDisable(GL_STENCIL_TEST);
            AdvanceStencilValue();
        }
    }
}

void RealTimePools(PlaneObject* first, const DocState& s, int32_t cutOuts)
{
    const bool masked = cutOuts != 0 && !gGLPickMode;
    if (masked) {
        BeginStencilMarks(gCurrentStencilValue);
        for (PlaneObject* c = first; c; c = c->next)
            if (c->surfaceCode == kPoolOutlineCode)
                RTRenderGLPlaneObject(c, 0);
        MaskStencil(GL_EQUAL, gCurrentStencilValue, s);
    }
    for (PlaneObject* grid = first; grid; grid = grid->next) {
        if (grid->surfaceCode != kGridPlaneCode)
            continue;
        NameInSelection(grid);
        RTRenderGLPlaneObject(grid, 0);
    }
    if (masked) {
        glStencilFunc(GL_NOTEQUAL, gCurrentStencilValue, 0xffff);
        glDisable(GL_STENCIL_TEST);
        AdvanceStencilValue();
    }
}

}  // namespace

void RealTimeRenderGLPlaneObjects(PlaneObject* first)
{
    const DocState* settings = CurrentDocState();
    if (!settings || !first)
        return;
    const DocState& s = *settings;
    const bool wireframe = s.renderStyle == kWireframeStyle;
    const bool named = gGLPickMode != 0;
    if (gSceneDisplayList != 0 && sSceneListNamed != named) {
        glDeleteLists(gSceneDisplayList, 1);
        gSceneDisplayList = 0;
    }
    if (gSceneDisplayList != 0 && !wireframe) {
        glCallList(gSceneDisplayList);
    } else {
        bool compiling = false;
        // A pick pass draws once and its list would be dropped right after:
        // it is drawn straight, which costs less than compiling.
        if (named)
            ClearSelectionNames();
        if (!wireframe && !named) {
            ClearSelectionNames();
            gSceneDisplayList = glGenLists(1);
            if (gSceneDisplayList != 0) {
                glNewList(gSceneDisplayList, GL_COMPILE_AND_EXECUTE);
                sSceneListNamed = named;
                compiling = true;
            }
        }
        if (compiling) {
            // What the list records must not depend on the state it is called in.
            glDisable(GL_TEXTURE_2D);
            gTextureOffOnlyWhenOn = true;
            gQuadsAsTriangles = true;
        }
        int32_t cutOuts = 0;
        RealTimeMainWalk(first, s, cutOuts);
        RealTimeFloors(first, s, cutOuts);
        RenderGLCeilingPlaneObjects(first, true);
        RealTimePools(first, s, cutOuts);
        gTextureOffOnlyWhenOn = false;
        gQuadsAsTriangles = false;
        if (compiling)
            glEndList();
    }
    // Plants in list order, each run of them between photos drawn together.
    std::vector<PlaneObject*> plants;
    const bool plantsShown = !(s.setting222 & kHidePlantsBit) && !named;
    for (PlaneObject* object = first; object; object = object->next) {
        if (IsPlant(*object)) {
            if (plantsShown)
                plants.push_back(object);
        } else if (IsPhoto(*object)) {
            RTRenderGLPlantObjects(plants);
            plants.clear();
            NameInSelection(object);
            RTRenderGLPhotoObject(object);
        }
    }
    RTRenderGLPlantObjects(plants);
}

bool CastsNoShadow(const Objex* object)
{
    return object && object->altColor.green == 1;
}
