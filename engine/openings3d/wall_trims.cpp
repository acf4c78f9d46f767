/*
 * Builds the trims of one wall side, and the casings around its doors and windows, as plane
 * objects. BuildWallTrims decodes the two trim words of a side and sends them to flat mouldings,
 * paneling or a custom profile swept along the wall; those pieces are hung under gCurPlaneObject,
 * which must be the face being finished. The heights of flat mouldings and paneling travel through
 * two globals, so they have to be set before the builders run. Casings take a profile around the
 * outlines of an opening instead. Work is done on duplicates of profiles and outlines, which are
 * deleted afterwards.
 */
#include "engine/openings3d/wall_trims.h"

#include "engine/construct3d/plane_records.h"
#include "engine/construct3d/scene_list.h"
#include "engine/model/bounds.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/duplicating.h"
#include "engine/model/globals.h"
#include "engine/model/groups_floors.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/planar_polygons.h"
#include "engine/model/projection.h"
#include "engine/model/texture_info.h"
#include "engine/model/transforms.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "engine/openings3d/custom_trims.h"
#include "engine/openings3d/opening_holes.h"
#include "engine/openings3d/opening_pieces.h"
#include "engine/openings3d/opening_trims.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

// In inches. BuildWallTrims sets it right before each CreateMoulding call, because the height is
// not a parameter; the crown therefore overwrites the value left by the base. A direct caller of
// CreateMoulding has to set it first.
float gBaseTrimHeight;
// In inches, and read by CreatePaneling in the same way as the height above.
float gPanelingHeight;

namespace {
// The start-up values of the globals above, set again by every ResetEngineGlobals.
void ResetWallTrimsGlobals()
{
    gBaseTrimHeight = 0.0f;
    gPanelingHeight = 0.0f;
}
// Runs during static initialisation: it gives the globals their start-up values and registers the
// same function for later resets, so a new global here needs a line in ResetWallTrimsGlobals.
[[maybe_unused]] const bool sGlobalsRegistered = [] {
    ResetWallTrimsGlobals();
    return RegisterGlobalsReset(&ResetWallTrimsGlobals);
}();
}  // namespace

// The three builders below are called through these replaceable entries, with the Host functions
// as defaults. Calling a Host function directly would bypass a replacement.
Replaceable<void(TrimRecord*, Plane*, float, float, const PlaneVertex*, const PlaneVertex*, float, float, int16_t,
                 float, int16_t)>
    CreateMoulding(&HostCreateMoulding);
Replaceable<void(TrimRecord*, Plane*, float, float, const PlaneVertex*, const PlaneVertex*, float, float, int16_t,
                 float, int16_t)>
    CreatePaneling(&HostCreatePaneling);
Replaceable<void(TrimRecord*, PlaneVertex*, PlaneVertex*, const Float3DPoint*, int32_t, float, int16_t, Poinz*,
                 int16_t)>
    BuildCustomTrimPlanesForWalls(&HostBuildCustomTrimPlanesForWalls);

namespace {

// Compared for equality, not tested as a bit: 65536 has none of the lower flags set, while a word
// such as 65537 fails the comparison and counts as a standard moulding through its low bits.
constexpr int32_t kCustomTrimWord = 65536;
constexpr int16_t kMetricSystem = 4;

// Material slots of the trim record.
constexpr int kBaseSlot = 0;
constexpr int kCrownSlot = 1;
constexpr int kRailSlot = 2;
constexpr int kPanelSlot = 3;
constexpr int kWainscotSlot = 4;

bool IsCustomStyle(int16_t style) { return style == kCustomDoorStyle || style == kCustomWindowStyle; }

// A length held in inches, in plan units.
float InchesInPlan(float inches, const DocState* settings)
{
    return ConvertWorldToScreen(GetWorldFromInches(inches, settings), settings, false);
}

float WorldInPlan(float world, const DocState* settings) { return ConvertWorldToScreen(world, settings, false); }

// The size bits 8, 16, 32, 64 of a moulding word: 3, 4, 6, 8 inches, 6 when
// none is set (8, 10, 15, 20 cm).
float SizeOfMoulding(int32_t word, bool metric)
{
    // The bits are tested from the lowest, so the smallest size wins when several are set: 8 and
    // 64 together give 3 inches. A word of 17 (16 + 1) gives index 1, which is 4 inches or 10 cm.
    int index = 2;
    if (word & 8)
        index = 0;
    else if (word & 16)
        index = 1;
    else if ((word & 32) || !(word & 64))
        index = 2;
    else
        index = 3;
    constexpr float kInches[4] = {3.0f, 4.0f, 6.0f, 8.0f};
    constexpr float kCentimetres[4] = {8.0f, 10.0f, 15.0f, 20.0f};
    // Metric sizes are turned into inches too, so callers handle one unit whatever the document
    // uses.
    return metric ? ConvertCMToInches(kCentimetres[index]) : kInches[index];
}

// Four height bits from the lowest: 36, 42, 48, 60 inches, else 42 (90, 105,
// 120, 150, else 105 cm).
float SizeOfPanel(int32_t word, int32_t firstBit, bool metric)
{
    // Index 1 is the default that stays when none of the four bits is set. The loop stops at the
    // first set bit, so the lowest one wins here as well.
    int index = 1;
    for (int i = 0; i < 4; ++i)
        if (word & (firstBit << i)) {
            index = i;
            break;
        }
    constexpr float kInches[4] = {36.0f, 42.0f, 48.0f, 60.0f};
    constexpr float kCentimetres[4] = {90.0f, 105.0f, 120.0f, 150.0f};
    return metric ? ConvertCMToInches(kCentimetres[index]) : kInches[index];
}

// The custom word needs its own test because 65536 & 3 is 0. Paneling (4) and wainscot (2048) do
// not count, so a neighbour with those alone gives no mitre.
bool CarriesTrim(int32_t word) { return word == kCustomTrimWord || (word & 3) != 0; }

TrimRecord* TrimOf(intptr_t slot) { return reinterpret_cast<TrimRecord*>(slot); }

// The trim slot's material on both faces, with the sources pointing into the
// record so that a material applied in 3D lands there.
void TakeTrimSlot(PlaneObject& object, TrimRecord& trim, int slot)
{
    // The sources are addresses inside the trim record, not copies, so the record has to outlive
    // the plane objects made from it.
    for (PlaneMaterial* material : {&object.faceMaterial, &object.surfaceMaterial}) {
        material->textureID = trim.slotTextureID[slot];
        material->textureScale = trim.slotScale[slot];
        material->textureIDSource = &trim.slotTextureID[slot];
        material->textureScaleSource = &trim.slotScale[slot];
        material->colorSource = &trim.slotColor[slot];
    }
    object.faceColor = trim.slotColor[slot];
    object.surfaceColor = trim.slotColor[slot];
    if (gCurPlaneObject)
        object.sideTrimSlot = gCurPlaneObject->sideTrimSlot;
}

// The texture size rules read while a wall's trims are built: the sweeps make
// many planes of a few textures, each would read its info file again. Kept
// from the wall's first face to its last.
using TextureRules = std::vector<std::pair<int32_t, TextureScaleRule>>;
// Keeps its entries between BuildWallTrims calls until ForgetWallTrimTextureSizes empties it.
TextureRules sWallTextureRules;
// Points at the store above while BuildWallTrims runs and is null otherwise; TextureScaleFor then
// works out the scale directly and keeps nothing.
TextureRules* sTextureRules = nullptr;

void TextureScaleFor(int32_t texture, float width, float height, float& u, float& v)
{
    if (!sTextureRules) {
        ComputeTextureScale(texture, width, height, u, v);
        return;
    }
    // A linear search is enough for the few textures of a wall.
    auto found = std::find_if(sTextureRules->begin(), sTextureRules->end(),
                              [texture](const auto& entry) { return entry.first == texture; });
    if (found == sTextureRules->end()) {
        sTextureRules->emplace_back(texture, TextureScaleRuleOf(texture));
        // Fetched again from the end, since emplace_back may move the storage and make the old
        // iterator invalid.
        found = sTextureRules->end() - 1;
    }
    found->second.Apply(width, height, u, v);
}

void SetTextureSize(PlaneObject& object, float width, float height)
{
    const int32_t texture = object.faceMaterial.textureID;
    // Without a texture the repeats keep the values they were created with.
    if (texture == 0)
        return;
    float u = 1.0f, v = 1.0f;
    TextureScaleFor(texture, width, height, u, v);
    for (PlaneMaterial* material : {&object.faceMaterial, &object.surfaceMaterial}) {
        material->textureRepeatU = u;
        material->textureRepeatV = v;
    }
}

// A corner of a band: the plan point p moved by the offset, h above p's y.
struct Corner {
    // The order is x, z, y, plan position first and then height; StoreQuad puts them back into the
    // x, y, z order of PlaneVertex.
    float x, z, y;
};

// The height is subtracted because y is negative upward: a point at y 0 raised by 6 ends at y -6.
Corner At(const PlaneVertex& p, float ox, float oz, float height) { return {p.x + ox, p.z + oz, p.y - height}; }

using UV = std::array<std::pair<float, float>, 4>;
// For corners in the order bottom, top, top, bottom: u runs from the first end to the second, and
// v is 0 at the top and 1 at the bottom.
constexpr UV kFrontUV{{{0, 1}, {0, 0}, {1, 0}, {1, 1}}};
constexpr UV kEdgeUV{{{0, 0}, {0, 1}, {1, 1}, {1, 0}}};

// Stores one quad in the plane object; false when memory ran out.
bool StoreQuad(PlaneObject& object, const std::array<Corner, 4>& c, const UV& uv, const Vector3& normal)
{
    std::array<PlaneVertex, 4> v{};
    for (size_t i = 0; i < 4; ++i)
        v[i] = {c[i].x, c[i].y, c[i].z, 0, uv[i].first, uv[i].second};
    PlaneVertex* copy = CopyPlaneVertices(v.data(), 4);
    if (!copy)
        return false;
    // The success of AppendPlane is read from the list itself: the last plane is noted before and
    // after the call, and an unchanged or missing tail means that nothing was added.
    Plane* before = nullptr;
    for (Plane* p = object.firstPlane; p; p = p->next)
        before = p;
    AppendPlane(copy, 4, normal.x, normal.y, normal.z, &object);
    Plane* after = nullptr;
    for (Plane* p = object.firstPlane; p; p = p->next)
        after = p;
    return after && after != before;
}

// A fresh wall trim plane object of the slot, or null.
PlaneObject* NewTrimObject(TrimRecord& trim, int slot, int16_t code, float baseElevation)
{
    // The object belongs to the caller until AttachToFace hangs it under the face or frees it.
    PlaneObject* object = CreatePlaneObject();
    if (!object)
        return nullptr;
    TakeTrimSlot(*object, trim, slot);
    object->surfaceCode = code;
    object->baseElevation = baseElevation;
    return object;
}

// Hangs the plane object under the face, or frees it when it holds nothing.
void AttachToFace(PlaneObject* object)
{
    if (!object)
        return;
    // An object without planes, for instance after its first StoreQuad failed, is deleted here
    // rather than hung up empty, so callers can hand over whatever they managed to build.
    if (!object->firstPlane || !gCurPlaneObject) {
        DeletePlaneObject(object);
        return;
    }
    AppendPlaneObjectAttachment(object, gCurPlaneObject);
}

Vector3 FaceNormal(const Plane* face) { return face ? face->normal : Vector3{}; }

// ---- sweeps ----

struct MitreLine {
    // Stays false when there is no neighbouring segment to meet; the sweep then closes that end
    // with a cap instead of cutting it.
    bool present = false;
    float x1 = 0, z1 = 0, x2 = 0, z2 = 0;
};

// A segment's two trim records hang on the point where the segment starts, and reverse picks the
// right one. A null point or an empty slot gives null.
TrimRecord* SideTrim(const Poinz* point, int16_t reverse)
{
    return point ? TrimOf(reverse ? point->rightTrim : point->leftTrim) : nullptr;
}

bool NeighbourCarries(const Poinz* point, int16_t reverse, int16_t slot)
{
    const TrimRecord* trim = SideTrim(point, reverse);
    return trim && CarriesTrim(slot == 0 ? trim->baseKind : trim->topKind);
}

// The mitre at corner c between the neighbour before it (a1: neighbour to c)
// and the far end of the segment (a2: far end to c), through the run end.
MitreLine Mitre(const Poinz& neighbour, const Poinz& corner, const Poinz& far, const PlaneVertex& through)
{
    float length = 0.0f;
    // Both angles point toward the corner, and their mean is the direction of the mitre. On a
    // straight wall they lie half a turn apart, so the mean stands at a right angle to the wall
    // and the cut is square. If one angle is off by a full turn, the mean shifts by half a turn,
    // which is still the same line.
    const float a1 = GetLineLengthAndAngle(neighbour.position.x, neighbour.position.z, corner.position.x,
                                           corner.position.z, &length);
    const float a2 =
        GetLineLengthAndAngle(far.position.x, far.position.z, corner.position.x, corner.position.z, &length);
    float dx = 0.0f, dz = 0.0f;
    // The 10 units only place a second point on the line; the first is the run end handed in, so
    // the mitre passes through the corner of the face and not through the wall point itself.
    GetPointFromLengthAndAngle(a2 + (a1 - a2) * 0.5f, 10.0f, &dx, &dz);
    return {true, through.x, through.z, through.x + dx, through.z + dz};
}

void MoveOnto(PlaneVertex& corner, const PlaneVertex& other, const MitreLine& line)
{
    float x = 0.0f, z = 0.0f;
    GetIntersection(corner.x, corner.z, other.x, other.z, line.x1, line.z1, line.x2, line.z2, &x, &z);
    // 32000 in both results is taken as no crossing, as when the edge runs parallel to the mitre;
    // the corner then keeps its square position.
    if (x == 32000.0f && z == 32000.0f)
        return;
    corner.x = x;
    corner.z = z;
}

PlaneObject* SweepObject(TrimRecord& trim, int16_t slot)
{
    PlaneObject* object = CreatePlaneObject();
    if (!object)
        return nullptr;
    // Custom sweeps use the material slot of the base or the crown, but both get the base
    // moulding's surface code.
    TakeTrimSlot(*object, trim, slot == 0 ? kBaseSlot : kCrownSlot);
    object->surfaceCode = kBaseMouldingCode;
    return object;
}

// A plane object of one polygon over the vertices, appended to the face's
// attachments; false when memory ran out.
bool AppendSweepPlane(TrimRecord& trim, int16_t slot, std::vector<PlaneVertex>& vertices, float textureLength,
                      int16_t setV)
{
    PlaneObject* object = SweepObject(trim, slot);
    if (!object)
        return false;
    // Has to come before CopyPlaneVertices, because it writes the texture coordinates into the
    // vertices that are then copied.
    SetWallTrimFaceUVCoords(object, vertices.data(), static_cast<int32_t>(vertices.size()), textureLength, setV);
    // The normal comes from the first three vertices, so their order decides which way the plane
    // faces.
    float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
    CalcParametric(vertices[0].x, vertices[0].y, vertices[0].z, vertices[1].x, vertices[1].y, vertices[1].z,
                   vertices[2].x, vertices[2].y, vertices[2].z, &a, &b, &c, &d);
    PlaneVertex* copy = CopyPlaneVertices(vertices.data(), static_cast<int32_t>(vertices.size()));
    if (!copy) {
        DeletePlaneObject(object);
        return false;
    }
    AppendPlane(copy, static_cast<int32_t>(vertices.size()), a, b, c, object);
    if (!object->firstPlane) {
        DeletePlaneObject(object);
        return false;
    }
    AppendPlaneObjectAttachment(object, gCurPlaneObject);
    return true;
}

// ---- casings ----

struct CasingFrame {
    float angle = 0.0f;
    Vector3 origin;
    float halfThickness = 0.0f;
    float sill = 0.0f;
};

bool FrameOf(const AttachmentRecord& record, float floorDepth, const DocState* settings, CasingFrame* frame)
{
    const Poinz* p = record.startPoint;
    const Poinz* q = record.endPoint;
    if (!p || !p->owner || !q || !settings)
        return false;
    frame->sill = floorDepth + record.elevation;
    // Custom doors and windows are also raised by the segment's base elevation, which is held in
    // world units and converted first.
    if (IsCustomStyle(record.style))
        frame->sill += WorldInPlan(p->segmentBaseElevation, settings);
    float length = 0.0f;
    frame->angle = GetLineLengthAndAngle(p->position.x, p->position.z, q->position.x, q->position.z, &length);
    // The origin is the segment's start point moved along the segment by the opening's start
    // distance; the height stays that of the wall point, and the sill is carried separately.
    float dx = 0.0f, dz = 0.0f;
    GetPointFromLengthAndAngle(frame->angle, record.startDistance, &dx, &dz);
    frame->origin = {p->position.x + dx, p->position.y, p->position.z + dz};
    frame->halfThickness = WallThicknessInPlan(p->owner, settings) / 2.0f;
    return true;
}

// Sweeps the profile around every outline of the record's mask slot.
void SweepCasing(AttachmentRecord& record, const CasingFrame& frame, const Float3DPoint* profile, int32_t count,
                 int16_t side, int16_t customShape, const DocState& settings)
{
    float sx = 1.0f, sy = 1.0f;
    if (customShape) {
        // The scale is taken from the first outline and used for the whole list, so several
        // outlines keep their places relative to each other. An outline 18 wide in an opening 36
        // wide gives sx = 2. An outline of no width or height leaves both factors at 1.
        const auto [w0, h0] = CustomOutlineSize(record.partLists[0]);
        if (w0 > 0.0f && h0 > 0.0f) {
            sx = record.width / w0;
            sy = record.height / h0;
        }
    }
    for (Objex* source = record.partLists[0]; source; source = source->next) {
        Objex* copy = DuplicateObject(source, nullptr, nullptr, FloatPoint{}, false, kDuplicateCommand);
        // An outline that cannot be duplicated is skipped, and the remaining ones still get their
        // casing.
        if (!copy)
            continue;
        {
            // The curve conversion reads its step count from the document settings, so the
            // casing's detail is put there for this call alone; the inner block restores the old
            // value as soon as the conversion is done.
            ScopedGlobal<int16_t> steps(const_cast<DocState&>(settings).splineSteps,
                                        static_cast<int16_t>(settings.doorTrimDetail));
            ConvertObjectCurvesToPolygons(copy);
        }
        // The points of the duplicate are scaled, so the outline held by the record keeps its size
        // for the next build.
        if (customShape)
            for (Poinz* p = copy->firstPoint; p; p = p->next) {
                p->position.x *= sx;
                p->position.y *= sy;
            }
        BuildCustomTrimPlanes(&record, copy, profile, count, frame.angle, frame.origin.x, frame.origin.y,
                              frame.origin.z, frame.halfThickness, frame.sill, side);
        DeleteObj(copy);
    }
}

}  // namespace

// To be called once a wall's last face is done; until then, later faces reuse the rules already
// read.
void ForgetWallTrimTextureSizes() { sWallTextureRules.clear(); }

float MouldingHeightOf(int32_t word, bool metric) { return SizeOfMoulding(word, metric); }
// Paneling takes bits 128 to 1024, and wainscot 4096 to 32768, so the size bits of the two do not
// overlap. A word of 4 + 512 is paneling 48 inches high, or 120 cm.
float PanelingHeightOf(int32_t word, bool metric) { return SizeOfPanel(word, 128, metric); }
float WainscotHeightOf(int32_t word, bool metric) { return SizeOfPanel(word, 4096, metric); }

void BuildWallTrims(intptr_t trimRecord, const PlaneVertex* bottom0, const PlaneVertex* bottom3, float angle,
                    float length, float baseHeight, float floorDepth, int16_t side, float baseElevation,
                    Poinz* wallPoint)
{
    TrimRecord* trim = TrimOf(trimRecord);
    const DocState* settings = CurrentDocState();
    if (!trim || !bottom0 || !bottom3 || !settings)
        return;
    // From here to the return, the texture rules are looked up in the wall's store; the guard puts
    // the old pointer back on every way out.
    ScopedGlobal<TextureRules*> keepRules(sTextureRules, &sWallTextureRules);
    const bool metric = settings->unitSystem == kMetricSystem;
    Plane* face = gCurPlaneObject ? gCurPlaneObject->firstPlane : nullptr;
    const int32_t base = trim->baseKind;
    const int32_t crown = trim->topKind;
    // A side gets one kind of base trim, and the order of the tests decides: moulding, then
    // custom, then paneling, then wainscot. The crown word is handled on its own below, so it can
    // join any of them.
    if (base & 3) {
        gBaseTrimHeight = MouldingHeightOf(base, metric);
        CreateMoulding(trim, face, angle, length, bottom3, bottom0, baseHeight, floorDepth, side, baseElevation,
                       kBaseMouldingCode);
    } else if (base == kCustomTrimWord) {
        // The custom profiles of both words are built together below.
    } else if (base & 4) {
        gPanelingHeight = PanelingHeightOf(base, metric);
        CreatePaneling(trim, face, angle, length, bottom3, bottom0, baseHeight, floorDepth, side, baseElevation,
                       kPanelingCode);
    } else if (base & 2048) {
        gBaseTrimHeight = WainscotHeightOf(base, metric);
        CreateMoulding(trim, face, angle, length, bottom3, bottom0, baseHeight, floorDepth, side, baseElevation,
                       kWainscotCode);
    }
    if (crown & 3) {
        gBaseTrimHeight = MouldingHeightOf(crown, metric);
        CreateMoulding(trim, face, angle, length, bottom3, bottom0, baseHeight, floorDepth, side, baseElevation,
                       kCrownMouldingCode);
    }
    // One call serves both words, since ApplyCustomTrimToWall checks each slot itself. It expects
    // the height in world units, hence the conversion here, which it turns back into plan units.
    if (base == kCustomTrimWord || crown == kCustomTrimWord)
        ApplyCustomTrimToWall(bottom3, bottom0, angle, floorDepth, ConvertScreenToWorld(baseHeight, settings, false),
                              baseElevation, side, trim, wallPoint);
}

void HostCreateMoulding(TrimRecord* trim, Plane* face, float direction, float length, const PlaneVertex* w3,
                        const PlaneVertex* w0, float baseHeight, float floorDepth, int16_t, float baseElevation,
                        int16_t kind)
{
    const DocState* settings = CurrentDocState();
    if (!trim || !w3 || !w0 || !gCurPlaneObject || !settings)
        return;
    const float h = InchesInPlan(gBaseTrimHeight, settings);
    // A crown is measured down from the top of the wall: floor 0, height 96 and h 6 give a band
    // from 90 to 96. The other kinds stand on the floor.
    const float bottom = kind == kCrownMouldingCode ? floorDepth + baseHeight - h : floorDepth;
    const float top = bottom + h;
    float ox = 0.0f, oz = 0.0f;
    // The band stands 0.75 plan units in front of the face, so the two do not lie in one plane.
    GetPointFromLengthAndAngle(direction + kRightAngle, 0.75f, &ox, &oz);
    const int slot = kind == kCrownMouldingCode ? kCrownSlot : kind == kWainscotCode ? kWainscotSlot : kBaseSlot;
    PlaneObject* object = NewTrimObject(*trim, slot, kind, baseElevation);
    if (!object)
        return;
    // A quad that could not be stored leaves the object empty, and AttachToFace then deletes it.
    StoreQuad(*object, {At(*w3, ox, oz, bottom), At(*w3, ox, oz, top), At(*w0, ox, oz, top), At(*w0, ox, oz, bottom)},
              kFrontUV, FaceNormal(face));
    SetTextureSize(*object, length, h);
    AttachToFace(object);
}

void HostCreatePaneling(TrimRecord* trim, Plane* face, float direction, float length, const PlaneVertex* w3,
                        const PlaneVertex* w0, float, float floorDepth, int16_t, float baseElevation, int16_t kind)
{
    const DocState* settings = CurrentDocState();
    if (!trim || !face || !w3 || !w0 || !gCurPlaneObject || !settings)
        return;
    // 4 inches is the width of the rails and stiles, and 12 and 18 inches are the spacings aimed
    // at for rails and stiles. hp is the full height of the paneling.
    const float g4 = InchesInPlan(4.0f, settings);
    const float hp = InchesInPlan(gPanelingHeight, settings);
    const float s18 = InchesInPlan(18.0f, settings);
    const float s12 = InchesInPlan(12.0f, settings);
    const float f = floorDepth;
    const Vector3 normal = face->normal;
    // Moves a distance straight out from the face. The field lies at 0.75, the rails at 1.9 and
    // the stiles at 1.91, so stiles crossing a middle rail do not share its plane.
    auto offset = [&](float distance) {
        float x = 0.0f, z = 0.0f;
        GetPointFromLengthAndAngle(direction + kRightAngle, distance, &x, &z);
        return std::pair{x, z};
    };

    // The field behind the rails and stiles.
    PlaneObject* field = NewTrimObject(*trim, kPanelSlot, kind, baseElevation);
    if (!field)
        return;
    const auto [o1x, o1z] = offset(0.75f);
    StoreQuad(*field,
              {At(*w3, o1x, o1z, f + g4), At(*w3, o1x, o1z, f + hp - g4), At(*w0, o1x, o1z, f + hp - g4),
               At(*w0, o1x, o1z, f + g4)},
              kFrontUV, normal);
    SetTextureSize(*field, length, hp);
    AttachToFace(field);

    // Rails: all of them in one plane object.
    PlaneObject* rails = NewTrimObject(*trim, kRailSlot, kind, baseElevation);
    if (!rails)
        return;
    // The count is rounded from the 12 inch spacing and kept at two or more, then the rails are
    // spread evenly so that the last one ends at the top. With hp 42 inches, 38 / 12 + 0.5 gives 3
    // rails, 19 inches apart; the top one runs from 38 to 42. The branch for m below 2 also avoids
    // dividing by zero.
    const int32_t m = static_cast<int32_t>((hp - g4) / s12 + 0.5f);
    const int32_t railCount = m < 2 ? 2 : m;
    const float railSpacing = m < 2 ? hp - g4 : (hp - g4) / static_cast<float>(m - 1);
    const auto [o2x, o2z] = offset(1.9f);
    const Vector3 none{};
    for (int32_t i = 0; i < railCount; ++i) {
        const float q = static_cast<float>(i) * railSpacing;
        const float low = f + q;
        const float high = f + q + g4;
        // Each rail is a front and two edges, lower and upper, that run back to the face.
        const bool stored =
            StoreQuad(*rails, {At(*w3, o2x, o2z, low), At(*w3, o2x, o2z, high), At(*w0, o2x, o2z, high), At(*w0, o2x, o2z, low)},
                      kFrontUV, normal) &&
            StoreQuad(*rails, {At(*w3, o2x, o2z, low), At(*w3, 0, 0, low), At(*w0, 0, 0, low), At(*w0, o2x, o2z, low)},
                      kEdgeUV, none) &&
            StoreQuad(*rails, {At(*w3, o2x, o2z, high), At(*w3, 0, 0, high), At(*w0, 0, 0, high), At(*w0, o2x, o2z, high)},
                      kEdgeUV, none);
        // When memory runs out, the rails stored so far are still hung up, and the stiles are left
        // out.
        if (!stored) {
            AttachToFace(rails);
            return;
        }
    }
    SetTextureSize(*rails, length, g4);
    AttachToFace(rails);

    // Stiles: all of them in one plane object, placed from W0 toward W3.
    PlaneObject* stiles = NewTrimObject(*trim, kPanelSlot, kind, baseElevation);
    if (!stiles)
        return;
    // Counted like the rails, but along the wall: a length of 120 inches gives 116 / 18 + 0.5, so
    // 6 stiles 23.2 inches apart, the last one from 116 to 120.
    const int32_t n = static_cast<int32_t>((length - g4) / s18 + 0.5f);
    const int32_t stileCount = n < 2 ? 2 : n;
    const float stileSpacing = n < 2 ? length - g4 : (length - g4) / static_cast<float>(n - 1);
    const auto [o3x, o3z] = offset(1.91f);
    auto alongFace = [&](float x) {
        PlaneVertex p = *w0;
        float dx = 0.0f, dz = 0.0f;
        GetPointFromLengthAndAngle(direction, x, &dx, &dz);
        p.x += dx;
        p.z += dz;
        return p;
    };
    // The stiles fill the height between the bottom and the top rail, so they do not cover either
    // of them.
    const float low = f + g4;
    const float high = f + hp - g4;
    for (int32_t j = 0; j < stileCount; ++j) {
        const PlaneVertex a = alongFace(static_cast<float>(j) * stileSpacing);
        const PlaneVertex b = alongFace(static_cast<float>(j) * stileSpacing + g4);
        const bool stored =
            StoreQuad(*stiles, {At(a, o3x, o3z, low), At(a, o3x, o3z, high), At(b, o3x, o3z, high), At(b, o3x, o3z, low)},
                      kFrontUV, normal) &&
            StoreQuad(*stiles, {At(a, 0, 0, low), At(a, 0, 0, high), At(a, o3x, o3z, high), At(a, o3x, o3z, low)},
                      kEdgeUV, none) &&
            StoreQuad(*stiles, {At(b, 0, 0, low), At(b, 0, 0, high), At(b, o3x, o3z, high), At(b, o3x, o3z, low)},
                      kEdgeUV, none);
        // Leaves the loop but still attaches the stiles already stored.
        if (!stored)
            break;
    }
    SetTextureSize(*stiles, g4, hp - 2.0f * g4);
    AttachToFace(stiles);
}

void ApplyCustomTrimToWall(const PlaneVertex* w3, const PlaneVertex* w0, float direction, float floorDepth,
                           float baseHeight, float baseElevation, int16_t side, TrimRecord* trim, Poinz* wallPoint)
{
    DocState* settings = CurrentDocState();
    if (!w3 || !w0 || !trim || !settings || !gBase2DObject || !wallPoint)
        return;
    const float b = WorldInPlan(baseHeight, settings);
    const float e = WorldInPlan(baseElevation, settings);
    // The profile is drawn flat and has to be turned across the run. The second side turns the
    // other way, and its x is mirrored below to match.
    const float turn = side == 0 ? direction + kRightAngle : direction - kRightAngle;
    for (int16_t slot : {int16_t{0}, int16_t{1}}) {
        const int32_t word = slot == 0 ? trim->baseKind : trim->topKind;
        Objex* source = slot == 0 ? trim->baseProfile : trim->topProfile;
        if (word != kCustomTrimWord || !source)
            continue;
        Objex* copy = DuplicateObject(source, nullptr, nullptr, FloatPoint{}, false, kDuplicateCommand);
        if (!copy)
            continue;
        {
            // Curves are flattened with the wall trim detail in place of the document's step
            // count, restored at the end of the block.
            ScopedGlobal<int16_t> steps(settings->splineSteps, static_cast<int16_t>(settings->wallTrimDetail));
            ConvertObjectCurvesToPolygons(copy);
        }
        // The box starts inside out, minimum above maximum, so that the first point measured sets
        // both ends.
        Float3DRect box{32000.0f, 32000.0f, 32000.0f, -32000.0f, -32000.0f, -32000.0f};
        GetObject3DBounds(copy, false, &box, false);
        const float depth = box.floatFront - box.floatBack;
        MoveTrimProfileToFirstQuadrant(copy);
        // With y negative upward, profile z 0 becomes the top. For a base 6 deep on floor 0, y
        // runs from -6 to 0, so it stands on the floor. For a crown on a wall 96 high, y runs from
        // -96 to -90, so it hangs from the top.
        const float lift = slot == 0 ? e + floorDepth + depth : floorDepth + b + e;
        std::vector<Float3DPoint> profile;
        float lowest = 32000.0f, highest = -32000.0f;
        for (const Poinz* p = copy->firstPoint; p; p = p->next) {
            float x = side == 0 ? p->position.x : -p->position.x;
            float z = p->position.y;
            Rotate(&x, &z, 0.0f, 0.0f, turn);
            const float y = p->position.z - lift;
            profile.push_back({x, y, z});
            lowest = std::min(lowest, y);
            highest = std::max(highest, y);
        }
        DeleteObj(copy);
        // Fewer than three points enclose no profile, and the slot is skipped.
        if (profile.size() < 3)
            continue;
        // Copies, because the sweep swaps and changes its run ends while it works and the face's
        // own vertices must stay as they are.
        PlaneVertex start = *w3;
        PlaneVertex end = *w0;
        // The total height of the profile serves as the texture length, so one repeat spans the
        // whole profile.
        BuildCustomTrimPlanesForWalls(trim, &start, &end, profile.data(), static_cast<int32_t>(profile.size()),
                                      highest - lowest, slot, wallPoint, side);
    }
}

void ApplyStandardTrimToDoorWin(float, AttachmentRecord* record, int16_t side, int16_t customShape, float floorDepth)
{
    const DocState* settings = CurrentDocState();
    CasingFrame frame;
    if (!record || !gCurDocument || !FrameOf(*record, floorDepth, settings, &frame))
        return;
    const float tw = WorldInPlan(record->trimWidth, settings);
    // A plain rectangle, 2.5 plan units thick and as wide as the trim, centred on the outline it
    // is swept along.
    const std::array<Float3DPoint, 4> profile{
        {{-1.25f, 0.0f, tw / 2}, {-1.25f, 0.0f, -tw / 2}, {1.25f, 0.0f, -tw / 2}, {1.25f, 0.0f, tw / 2}}};
    SweepCasing(*record, frame, profile.data(), 4, side, customShape, *settings);
}

void ApplyCustomTrimToDoorWin(Objex* profile, float direction, AttachmentRecord* record, int16_t side,
                              int16_t customShape, float floorDepth)
{
    DocState* settings = CurrentDocState();
    CasingFrame frame;
    if (!settings || !gCurPlaneObject || !record || !profile || !FrameOf(*record, floorDepth, settings, &frame))
        return;
    float height = 0.0f;
    GetCustomTrimHeight(record, side, &height);
    if (height == 0.0f) {
        // A profile of no height cannot be scaled to the trim width.
        ApplyStandardTrimToDoorWin(direction, record, side, customShape, floorDepth);
        return;
    }
    // Only the profile's z is scaled, so the casing gets the trim width while its thickness stays
    // as drawn: width 4 over a profile height of 2 gives k = 2.
    const float k = WorldInPlan(record->trimWidth, settings) / height;
    Objex* copy = DuplicateObject(profile, nullptr, nullptr, FloatPoint{}, false, kDuplicateCommand);
    if (!copy)
        return;
    {
        // This detail applies to the profile's own curves; SweepCasing flattens the opening's
        // outline with the door trim detail.
        ScopedGlobal<int16_t> steps(settings->splineSteps, static_cast<int16_t>(settings->customTrimDetail));
        ConvertObjectCurvesToPolygons(copy);
    }
    std::vector<Float3DPoint> points;
    for (const Poinz* p = copy->firstPoint; p; p = p->next)
        points.push_back({p->position.x, p->position.y, k * p->position.z});
    DeleteObj(copy);
    SweepCasing(*record, frame, points.data(), static_cast<int32_t>(points.size()), side, customShape, *settings);
}

// ---- sweeps ----

void HostBuildCustomTrimPlanesForWalls(TrimRecord* trim, PlaneVertex* runStart, PlaneVertex* runEnd,
                                       const Float3DPoint* profile, int32_t count, float textureLength,
                                       int16_t slot, Poinz* wallPoint, int16_t reverse)
{
    if (!trim || !runStart || !runEnd || !profile || !wallPoint || count < 3 || !gCurPlaneObject ||
        !wallPoint->owner)
        return;
    const Objex& wall = *wallPoint->owner;
    // On a closed wall, the segment of the last point ends at the first one. On an open wall the
    // last point starts no segment, so there is nothing to sweep.
    Poinz* end = wallPoint->next ? wallPoint->next : (wall.closed ? wall.firstPoint : nullptr);
    if (!end)
        return;
    // On the other side, the face runs against the wall's point order. After the swap runStart
    // lies at wallPoint, which the mitres below rely on.
    if (reverse)
        std::swap(*runStart, *runEnd);
    MitreLine startMitre;
    const Poinz* before = wallPoint->prev ? wallPoint->prev : (wall.closed ? LastPoint(wallPoint->owner) : nullptr);
    // The previous segment's trim hangs on its start point, before, while the next segment's hangs
    // on end. That is why the two tests look at different kinds of point.
    if (before && before != wallPoint && NeighbourCarries(before, reverse, slot))
        startMitre = Mitre(*before, *wallPoint, *end, *runStart);
    MitreLine endMitre;
    const Poinz* after = end->next ? end->next : (wall.closed ? wall.firstPoint : nullptr);
    if (after && after != end && NeighbourCarries(end, reverse, slot))
        endMitre = Mitre(*wallPoint, *end, *after, *runEnd);

    bool failed = false;
    float runningV = 0.0f;
    // The quads follow the profile's edges from point 1 round to point 0; the edge from point 0 to
    // point 1 gets none. With four points these are 1-2, 2-3 and 3-0.
    for (int32_t i = 1; i < count && !failed; ++i) {
        const int32_t j = (i + 1) % count;
        std::vector<PlaneVertex> quad{
            {runStart->x + profile[i].floatH, profile[i].floatV, runStart->z + profile[i].floatD, 0, 0, 0},
            {runStart->x + profile[j].floatH, profile[j].floatV, runStart->z + profile[j].floatD, 0, 0, 0},
            {runEnd->x + profile[j].floatH, profile[j].floatV, runEnd->z + profile[j].floatD, 0, 0, 0},
            {runEnd->x + profile[i].floatH, profile[i].floatV, runEnd->z + profile[i].floatD, 0, 0, 0}};
        // The corners slide along their own long edges, so the second mitre still works on the
        // same lines after the first has moved one end.
        if (startMitre.present) {
            MoveOnto(quad[0], quad[3], startMitre);
            MoveOnto(quad[1], quad[2], startMitre);
        }
        if (endMitre.present) {
            MoveOnto(quad[2], quad[1], endMitre);
            MoveOnto(quad[3], quad[0], endMitre);
        }
        // Gives v along the profile and goes before AppendSweepPlane, whose setV of 0 keeps these
        // values. Each quad starts where the last one ended, so the texture runs on across the
        // edges.
        CalculateVCoordinates(textureLength, quad[1].y - quad[0].y, runningV, quad.data());
        runningV = quad[1].v;
        failed = !AppendSweepPlane(*trim, slot, quad, textureLength, 0);
    }
    if (!failed) {
        // An end without a mitre is open and gets a cap. After a failure no caps are made, but the
        // swap below must still be undone.
        if (!startMitre.present)
            BuildTrimEndPiece(trim, runStart, profile, count, textureLength, slot);
        if (!endMitre.present)
            BuildTrimEndPiece(trim, runEnd, profile, count, textureLength, slot);
    }
    if (reverse)
        std::swap(*runStart, *runEnd);
}

void BuildTrimEndPiece(TrimRecord* trim, const PlaneVertex* runEnd, const Float3DPoint* profile, int32_t count,
                       float textureLength, int16_t slot)
{
    if (!trim || !runEnd || !profile || count < 3 || !gCurPlaneObject)
        return;
    std::vector<PlaneVertex> vertices;
    vertices.reserve(static_cast<size_t>(count));
    // The cap is the profile itself, set at the run end as one polygon.
    for (int32_t k = 0; k < count; ++k)
        vertices.push_back({runEnd->x + profile[k].floatH, profile[k].floatV, runEnd->z + profile[k].floatD, 0, 0, 0});
    // setV is 1 because no v has been worked out for the cap, unlike the swept quads.
    AppendSweepPlane(*trim, slot, vertices, textureLength, 1);
}

void CalculateVCoordinates(float textureLength, float height, float startV, PlaneVertex* quad)
{
    // Avoids a division by zero; the v values stay as they came in.
    if (!quad || textureLength == 0.0f)
        return;
    // A level edge has no height to measure, so the texture is laid across it once, from 0 to 1.
    if (height == 0.0f) {
        quad[0].v = quad[3].v = 0.0f;
        quad[1].v = quad[2].v = 1.0f;
        return;
    }
    // The height is signed, so v can also run backwards. With a texture length of 10, edges of 4
    // and then 6 give 0 to 0.4 and 0.4 to 1.
    quad[0].v = quad[3].v = startV;
    quad[1].v = quad[2].v = startV + height / textureLength;
}

void SetWallTrimFaceUVCoords(PlaneObject* plane, PlaneVertex* vertices, int32_t count, float textureLength,
                             int16_t setV)
{
    if (!plane || !vertices || count < 1)
        return;
    float minX = vertices[0].x, maxX = minX, minY = vertices[0].y, maxY = minY, minZ = vertices[0].z, maxZ = minZ;
    for (int32_t i = 1; i < count; ++i) {
        minX = std::min(minX, vertices[i].x);
        maxX = std::max(maxX, vertices[i].x);
        minY = std::min(minY, vertices[i].y);
        maxY = std::max(maxY, vertices[i].y);
        minZ = std::min(minZ, vertices[i].z);
        maxZ = std::max(maxZ, vertices[i].z);
    }
    const float ex = maxX - minX, ey = maxY - minY, ez = maxZ - minZ;
    // Picks the two axes to map on, by leaving out the one with the smallest extent: 1 uses x and
    // y, 2 uses x and z, 3 uses z and y. A band 100 long in x, 4 high and 0 in z gives 1.
    int orientation = 3;
    // A band at exactly 45 degrees in plan has equal x and z extents. Without this test, one
    // measuring 100 by 100 and 4 high would be mapped as if it lay flat.
    if (ex == ez && ey != 0.0f)
        orientation = 1;
    else if (ey <= ex && ey <= ez)
        orientation = 2;
    else if (ez <= ex && ez <= ey)
        orientation = 1;
    // An extent of 0 divides by 1 instead, which puts the coordinate at 0.
    auto orOne = [](float e) { return e == 0.0f ? 1.0f : e; };
    float uExtent = ex;
    for (int32_t i = 0; i < count; ++i) {
        PlaneVertex& v = vertices[i];
        switch (orientation) {
        case 1:
            v.u = (v.x - minX) / orOne(ex);
            if (setV)
                v.v = (v.y - minY) / orOne(ey);
            break;
        case 2:
            v.u = (v.x - minX) / orOne(ex);
            if (setV)
                v.v = (v.z - minZ) / orOne(ez);
            break;
        default:
            v.u = (v.z - minZ) / orOne(ez);
            if (setV)
                v.v = (v.y - minY) / orOne(ey);
            uExtent = ez;
            break;
        }
    }
    float u = 1.0f, vScale = 1.0f;
    // The scale uses the real extent along u, but the profile's texture length for v, so the
    // planes of one sweep share the same v scale.
    TextureScaleFor(plane->faceMaterial.textureID, uExtent, textureLength, u, vScale);
    for (PlaneMaterial* material : {&plane->faceMaterial, &plane->surfaceMaterial}) {
        material->textureRepeatU = u;
        material->textureRepeatV = vScale;
    }
}

void MoveTrimProfileToFirstQuadrant(Objex* profile)
{
    if (!profile)
        return;
    // Starts inside out so that the first point measured sets both ends.
    Float3DRect box{32000.0f, 32000.0f, 32000.0f, -32000.0f, -32000.0f, -32000.0f};
    GetObject3DBounds(profile, false, &box, false);
    // Moves the smallest x and z to 0, which the lift in ApplyCustomTrimToWall counts on; y is
    // left alone. The points are changed in place, so hand in a duplicate.
    for (Poinz* p = profile->firstPoint; p; p = p->next) {
        p->position.x -= box.floatLeft;
        p->position.z -= box.floatBack;
    }
}
