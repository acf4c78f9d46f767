/*
 * Places skylights and dormer cutouts on a roof. The two skylight functions act only at the end
 * stage, while the dormer function passes its stages on to the polygon tracker and checks the
 * finished outline. Each one finds the roof at the point, gives a new object a
 * RoofAttachmentRecord, fits its points to the face or panel, and ends in AttachToRoof. A
 * placement given up after its object was made deletes that object and sets gTrackRefused.
 */
#include "engine/construct3d/scene_build.h"
#include "engine/construct3d/skylights.h"
#include "engine/model/bounds.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/shell_services.h"
#include "engine/model/texture_info.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "engine/openings3d/custom_openings.h"
#include "engine/tracking/polyline_tracker.h"
#include "engine/tracking/roof_panel_update.h"
#include "engine/tracking/roof_trackers.h"
#include "engine/tracking/tracking_context.h"
#include "engine/tracking/tracking_cycle.h"

#include <QRegion>

#include <array>
#include <new>

namespace {
constexpr RGBColor kWhite{65535, 65535, 65535};
constexpr RGBColor kSkylightFrameColor{28784, 28784, 28784};
constexpr ShortPoint kFullScale{100, 100};
constexpr int32_t kSkylightTexture = 2218;
constexpr int16_t kSkylightPenStyle = 6;
// Goes both into the record and to the routines that lay out the points, so the two agree.
constexpr float kNewSkylightAngle = 90.0f;

// A new skylight: linked nowhere yet, on the current layer, with no points.
Objex* NewSkylightObject(const DocState* settings, Layer* layer)
{
    Objex* skylight = CreateObject(kSkylightObj, 1, 1, settings->trimColor, settings->penColor, 1.0f,
                                   kSkylightPenStyle, 0, FloatRect{}, nullptr, nullptr, nullptr, layer, nullptr);
    return skylight;
}

// The record of a new skylight of the style, sized from the document.
RoofAttachmentRecord* NewSkylightRecord(Objex* skylight, const DocState* settings, int16_t style, const Objex* face)
{
    // Answers null when memory runs out; the caller then still owns the skylight and has to delete
    // it.
    auto* record = new (std::nothrow) RoofAttachmentRecord{};
    if (!record)
        return nullptr;
    record->attachType = kSkylightObj;
    record->style = style;
    record->width = ConvertWorldToScreen(settings->skylightWidth, settings, false);
    record->height = ConvertWorldToScreen(settings->skylightLength, settings, false);
    record->trimWidth = ConvertWorldToScreen(settings->skylightFrameWidth, settings, false);
    record->extraFloat = kNewSkylightAngle;
    // Tells which face of a style roof carries the skylight: a face of subtype 3 gives 3, a plain
    // panel gives 0. The custom skylight passes no face here and fills this in once its roof is
    // found.
    record->extraLong = face ? face->subtype : 0;
    record->host = skylight;
    record->sideOneColor = kSkylightFrameColor;
    record->sideOneTextureID = kSkylightTexture;
    // Start at 0 so the scale below is defined even if the load sets nothing.
    int32_t width = 0, height = 0;
    LoadTextureWH(kSkylightTexture, width, height);
    record->sideOneScale = ShortPoint{static_cast<int16_t>(width), static_cast<int16_t>(height)};
    record->sideTwoColor = kWhite;
    return record;
}

// Shared by both kinds of skylight; the white here replaces the document's pen colour given at
// creation.
void GiveSkylightLook(Objex* skylight)
{
    skylight->planBits = kRoofingPlanBit;
    skylight->penColor = kWhite;
    skylight->textureID = kSkylightTexture;
    skylight->textureScale1 = kFullScale;
}

void RefuseSkylight()
{
    ShowAlert(kSkylightRefusedTitle, kSkylightRefusedMessage, true);
    gTrackRefused = 1;
}

// Writes the style's outline about x, z and answers its point count; points must have room for
// that many. Any other style answers 0 and leaves points alone.
int OutlineOf(int16_t style, float x, float z, Vector3* points)
{
    switch (style) {
    case kRectangularSkylight:
        DeriveRectangularSkylightPoints(x, z, points, false, nullptr);
        return kRectangularSkylightPoints;
    case kOctagonalSkylight:
        DeriveOctagonSkylightPoints(x, z, points, false, nullptr);
        return kOctagonalSkylightPoints;
    case kCircularSkylight:
        DeriveEllipticalSkylightPoints(x, z, points, false, nullptr);
        return kCircularSkylightPoints;
    default: return 0;
    }
}

// The roof is rendered last, when the attachment is already among its children, so that the new
// picture can take it in.
void AttachToRoof(Objex* attachment, Objex* roof)
{
    attachment->parent = roof;
    AppendChildToObject(attachment, roof);
    ReRenderObject(roof);
}

// The region of the plane a dormer is drawn on: the face of a style roof,
// else the panel's outline.
QRegion PlaneRegion(const Objex* roof, const Objex* face)
{
    return CreateObjectAppleRegion(roof->type == kRoofObj ? face : roof);
}
}  // namespace

void TrackSkylight(float x, float, float z, int16_t stage)
{
    DocState* settings = CurrentDocState();
    if (stage != kTrackEnd || !gCurDocument || !settings || !gCurDocument->itsCurLayer)
        return;
    std::array<Vector3, kCircularSkylightPoints> outline{};
    const int count = OutlineOf(settings->skylightStyle, x, z, outline.data());
    Objex* face = nullptr;
    // With a count of 0 there is no search: roof stays null and the click is refused just like one
    // off the roof.
    Objex* roof = count > 0 ? FindSkylightRoofPanel(outline.data(), count, x, z, &face) : nullptr;
    if (!roof) {
        RefuseSkylight();
        return;
    }
    // From here on a face is kept only for a style roof, so "face ? face : roof" names the surface
    // the skylight lies on.
    if (roof->type != kRoofObj)
        face = nullptr;
    Objex* skylight = NewSkylightObject(settings, gCurDocument->itsCurLayer);
    if (!skylight) {
        gTrackRefused = 1;
        return;
    }
    RoofAttachmentRecord* record = NewSkylightRecord(skylight, settings, settings->skylightStyle, face);
    if (!record) {
        DeleteObj(skylight);
        gTrackRefused = 1;
        return;
    }
    // Attached before the points and filler planes are made, as those routines are passed the
    // skylight and not the record.
    skylight->typeData = record;
    CreateSkylightPoints(skylight, face ? face : roof, outline.data(), count, x, z, kNewSkylightAngle);
    RecomputeObjectBounds(skylight);
    GiveSkylightLook(skylight);
    // AttachToRoof sets this again; it is set early so that the filler planes are built with the
    // parent in place.
    skylight->parent = roof;
    CreateSkylightFillerPlane(skylight, kUpperFiller);
    CreateSkylightFillerPlane(skylight, kLowerFiller);
    AttachToRoof(skylight, roof);
    Refresh();
}

void TrackCustomSkylight(float x, float, float z, int16_t stage)
{
    DocState* settings = CurrentDocState();
    if (stage != kTrackEnd || !gCurDocument || !settings || !gCurDocument->itsCurLayer)
        return;
    // Made before the roof is looked for, the reverse of TrackSkylight, because the search needs
    // the symbols this object gets from its file. Each later refusal must therefore delete it.
    Objex* skylight = NewSkylightObject(settings, gCurDocument->itsCurLayer);
    if (!skylight) {
        gTrackRefused = 1;
        return;
    }
    RoofAttachmentRecord* record = NewSkylightRecord(skylight, settings, kCustomSkylight, nullptr);
    if (!record) {
        DeleteObj(skylight);
        gTrackRefused = 1;
        return;
    }
    skylight->typeData = record;
    GiveSkylightLook(skylight);
    ReadCustomSkylightFile(skylight);
    CreateCustomSkylightSymbols(skylight, x, z, kNewSkylightAngle);
    if (!record->symbolList) {
        DeleteObj(skylight);
        gTrackRefused = 1;
        return;
    }
    Objex* face = nullptr;
    Objex* roof = FindCustomSkylightRoofPanel(record->symbolList, x, z, &face);
    if (!roof) {
        DeleteObj(skylight);
        RefuseSkylight();
        return;
    }
    if (roof->type != kRoofObj)
        face = nullptr;
    FloatRect box;
    GetCustomSkylightBounds(skylight, &box);
    CreateCustomSkylightBoundsPoints(skylight, &box);
    record->extraLong = face ? face->subtype : 0;
    FindCustomSkylightPointElevations(skylight, face ? face : roof);
    RecomputeObjectBounds(skylight);
    // Must follow the recompute: the box measured from the symbols is the one to keep.
    skylight->bounds = box;
    AttachToRoof(skylight, roof);
    Refresh();
}

void TrackDormerCutout(int32_t h, int32_t v, float x, float y, float z, int16_t stage)
{
    if (!gCurDocument || !CurrentDocState())
        return;
    Objex* face = nullptr;
    // Looked up anew at each call, so the roof under the last point is the one that gets the
    // dormer.
    Objex* roof = FindDormerRoofPanel(x, z, &face);
    if (!roof) {
        // Only the first press raises the alert; otherwise later calls of the same drag could
        // raise it again.
        if (stage == kTrackBegin) {
            ShowAlert(kRoofSectionNotFound, kRoofSectionNotFoundMessage, true);
            gTrackRefused = 1;
        }
        return;
    }
    if (roof->type != kRoofObj)
        face = nullptr;
    Objex* cutout = TrackGnrlPoly(h, v, x, y, z, stage, 0, 1, 1, kDormerObj);
    if (stage != kTrackEnd || !cutout)
        return;
    int32_t count = 0;
    for (const Poinz* p = cutout->firstPoint; p; p = p->next)
        ++count;
    // Two points span only a line and enclose nothing, so 2 is refused and 3 goes on.
    if (count <= 2) {
        DeleteObj(cutout);
        gTrackRefused = 1;
        Refresh();
        return;
    }
    cutout->type = kDormerObj;
    const QRegion plane = PlaneRegion(roof, face);
    const QRegion region = CreateObjectAppleRegion(cutout);
    // The whole cutout has to lie on the one face or panel found at the end point; an outline
    // reaching over its edge is refused, as is one with no area.
    if (region.isEmpty() || !RegionWithin(region, plane)) {
        ShowAlert(kDormerRefusedTitle, kDormerRefusedMessage, true);
        DeleteObj(cutout);
        gTrackRefused = 1;
        Refresh();
        return;
    }
    auto* record = new (std::nothrow) RoofAttachmentRecord{};
    if (!record) {
        DeleteObj(cutout);
        gTrackRefused = 1;
        return;
    }
    // Taken out of its present list before AttachToRoof puts it among the roof's children. New
    // skylights skip this, being linked nowhere yet.
    UnlinkObject(cutout);
    CalculateDormerPointElevations(cutout, face ? face : roof);
    record->attachType = kDormerObj;
    record->host = cutout;
    record->extraLong = face ? face->subtype : 0;
    cutout->typeData = record;
    // Comes after the elevations, which change the points the bounds are taken from.
    RecomputeObjectBounds(cutout);
    AttachToRoof(cutout, roof);
}
