/*
 * Turns the current document into an object file: the settings become one old-layout record, and
 * the current layer's slabs and imported solids become a run of object records. ExportToForgewell
 * calls CabinetObjectFileWrite, which hands the settings writer and the piece writer to the shared
 * file routine as callbacks without arguments, so both take their input from gCurDocument. The
 * writers append to one shared stream, which makes the order of the Write calls the file layout:
 * moving, adding or dropping one shifts all that follows. The document's settings and pieces are
 * read here, not changed.
 */
#include "tools/kistra/cabinet_export.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/library_object_file.h"
#include "engine/fileformats/object_doc_state.h"
#include "engine/fileformats/object_header.h"
#include "engine/fileformats/stream_fields.h"
#include "engine/fileformats/stream_tags.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/localized.h"
#include "engine/model/objects.h"
#include "engine/model/palettes.h"
#include "engine/model/shell_services.h"
#include "engine/model/units.h"
#include "tools/common/object_file_write.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <new>

namespace {

constexpr int16_t kClosedPolygon = 8;
// Each plane record states its point total as this times kSlabCorners, 2 * 4 = 8, and
// OBJWriteAnPlaneObject calls WriteRing exactly twice to match. Changing the number here without
// changing those calls makes the total disagree with the points that follow.
constexpr int16_t kPlaneRings = 2;
constexpr int32_t kSlabCorners = 4;
// WriteRing multiplies x, y and z by this, so a corner at x = 10 is written as 30. The pen width
// and the texture coordinates go out unscaled.
constexpr float kScale = 3.0f;  // coordinates in object files

// Walks the linked points from firstPoint, so a slab without points gives 0. The slab itself must
// not be null.
int32_t CornerCount(const Objex* slab)
{
    int32_t count = 0;
    for (const Poinz* p = slab->firstPoint; p; p = p->next)
        ++count;
    return count;
}

// Writes one fixed-size point record for each point in list order. The lift is taken off y before
// scaling, so it must be in the same unit as the positions: y = 0 with a lift of 36 is written as
// -108. The two texture numbers arrive already translated from palette references.
void WriteRing(const Objex* slab, float lift, int32_t texture2, int32_t texture3)
{
    for (const Poinz* p = slab->firstPoint; p; p = p->next) {
        WriteShort(1);
        WriteByte(1);
        WriteByte(1);
        WriteByte(0);
        for (int i = 0; i < 3; ++i)
            WriteFloat(0.0f);
        WriteFloat(p->position.x * kScale);
        WriteFloat((p->position.y - lift) * kScale);
        WriteFloat(p->position.z * kScale);
        for (int i = 0; i < 6; ++i)
            WriteFloat(0.0f);
        WriteTextureID(texture2);
        WriteTextureID(texture3);
        WriteFloat(p->textureU);
        WriteFloat(p->textureV);
        WriteFloat(0.0f);
        WriteFloat(0.0f);
    }
}

}  // namespace

// Works in two passes over a zeroed record: first the copied settings, then the fixed values of
// the export. A field that neither pass sets, such as old382[0], stays zero.
OBJDocState CabinetOBJDocState(const DocState* settings)
{
    OBJDocState d{};
    if (!settings)
        return d;
    const DocState& s = *settings;
    // The settings' own fields where the old record keeps them.
    d.originOffset = s.originOffset;
    d.setting002 = s.setting002;
    d.setting014 = s.setting014;
    d.penStyle = s.penStyle;
    d.penWidth = s.penWidth;
    d.setting018 = s.setting018;
    d.setting020 = s.setting020;
    d.setting021 = s.setting021;
    d.setting022 = s.setting022;
    d.setting023 = s.setting023;
    d.setting024 = s.setting024;
    d.lotSizeUnit = s.lotSizeUnit;
    d.dimensionArrowStyle = s.dimensionArrowStyle;
    d.dimensionOffsetH = s.dimensionOffsetH;
    d.dimensionOffsetV = s.dimensionOffsetV;
    d.dimensionToleranceStyle = s.dimensionToleranceStyle;
    d.setting031 = s.setting031;
    d.setting032 = s.setting032;
    d.lotColor = s.lotColor;
    d.penColor = s.penColor;
    d.clearViewColor = s.clearViewColor;
    d.setting038 = s.setting038;
    d.setting041 = s.setting041;
    d.setting043 = s.setting043;
    d.multigonSides = s.multigonSides;
    d.setting048 = s.setting048;
    d.pickTolerance = s.pickTolerance;
    d.setting052 = s.setting052;
    d.setting053 = s.setting053;
    d.setting054 = s.setting054;
    d.dimensionFlags = s.dimensionFlags;
    d.setting056 = s.setting056;
    d.selectionState = s.selectionState;
    d.setting059 = s.setting059;
    // The older arrangement after the head: the wall, door, window and roof
    // fields up to the unit system, without the ones that came later.
    d.old238[0] = s.exteriorWallThickness;
    d.old238[1] = s.interiorWallThickness;
    d.old246 = s.wallColor;
    d.old252 = s.doorStyle;
    d.old254[0] = s.doorWidth;
    d.old254[1] = s.doorHeight;
    d.old254[2] = s.doorCasingWidth;
    d.old266 = s.trimColor;
    d.old272 = s.windowStyle;
    d.old282[0] = s.windowWidth;
    d.old282[1] = s.windowHeight;
    d.old282[2] = s.windowElevation;
    d.old282[3] = s.windowCasingWidth;
    d.old298 = s.skylightTrimColor;
    d.old304 = s.setting078;
    // The second pitch takes the first slot and roofPitch the next one; swapping the lines would
    // exchange the two pitches in the record.
    d.old306[0] = s.roofPitch2;
    d.old306[1] = s.roofPitch;
    d.old314[0] = s.roofColor;
    d.old314[1] = s.setting082;
    d.old326 = s.dimensionFontSize;
    d.old328 = s.dimensionTextBackColor;
    // The document's unit system fills just the first element; the second gets a fixed value
    // further down.
    d.old334[0] = s.unitSystem;
    // The object's own drawing set-up: a plan of 576 each way at one unit to the inch.
    d.origin3D = Float3DPoint{576.0f, 0.0f, -576.0f};
    d.viewOrientation = 2;
    d.moveAxisX = 1;
    d.setting008 = 1;
    d.showGrid = 1;
    d.snapToGrid = 1;
    d.gridSpacing = FloatPoint{1.0f, 1.0f};
    // A quarter of the grid spacing, which gives four snap steps to one grid interval.
    d.snapSpacing = FloatPoint{0.25f, 0.25f};
    d.setting015 = 1.0f;
    d.lotBounds = FloatRect{-576.0f, -576.0f, 576.0f, 576.0f};
    d.lotSizeFeet = FloatPoint{16.0f, 16.0f};
    d.planBackgroundColor = RGBColor{0xFFFF, 0xFFFF, 0xFFFF};
    d.dimensionReadoutStyle = 5061;
    d.setting039 = 1;
    d.drawingScale = 12.0f;
    d.worldUnitCode = 2;
    d.scaleFactor = 1.0f;
    d.inverseDrawingScale = 1.0f;
    d.splineSteps = 8;
    d.curveTension = 5;
    d.zoom = 1.0f;
    d.renderStyle = 6;
    d.old334[1] = 2;
    d.old338 = 1;
    const float tail1[6] = {2.0f, 5.0f, 1.0f, 90.0f, 90.0f, 0.0f};
    // The copy takes its length from tail1 alone, so old344 must have room for as many floats as
    // are listed there.
    std::copy(std::begin(tail1), std::end(tail1), d.old344);
    d.old368 = 14;
    d.old370[0] = 1.5f;
    d.old370[1] = 20.0f;
    d.old370[2] = 330.0f;
    d.old382[1] = 5;
    d.old382[2] = 6;
    d.old676 = 4;
    d.old678 = 1;
    return d;
}

// Writes the head, the texture mapping and then the points of one slab. The checks come before the
// first Write call, so a slab that is turned away leaves no partial record in the stream.
void OBJWriteAnPlaneObject(const Objex* slab)
{
    const DocState* settings = gCurDocument ? gCurDocument->itsDocState : nullptr;
    if (!slab || !settings || CornerCount(slab) != kSlabCorners)
        return;
    // Cannot be null here, since the corner count has just been found to be four.
    const Poinz* first = slab->firstPoint;
    // Palette references give their colour; the slab keeps its own.
    const RGBColor fill = IsTextureAPalette(slab->textureID2) ? OBJSideColor(slab->textureID2, first->rightColor)
                                                              : first->rightColor;
    // Fill pairs texture slot 2 with the right colour and pen pairs slot 3 with the left one. Both
    // colours come from the first point and stand for the whole slab.
    const RGBColor pen = IsTextureAPalette(slab->textureID3) ? OBJSideColor(slab->textureID3, first->leftColor)
                                                             : first->leftColor;
    WriteShort(kObjectTag);
    WriteShort(kClosedPolygon);
    WriteByte(1);
    WriteByte(1);
    WriteColor(fill);
    WriteColor(slab->altColor);
    WriteColor(pen);
    WriteFloat(slab->penWidth);
    WriteShort(slab->penStyle);
    WriteShort(slab->fillPattern);
    WriteShort(kPlaneRings);
    WriteLong(kPlaneRings * kSlabCorners);
    WriteByte(1);
    WriteShort(slab->capDirection);
    WriteTextureID(GetPaletteTextureID(slab->textureID));
    OBJWriteStdRect(slab->uvBounds);
    OBJWriteStdRect(slab->uvFrame);
    WriteShort(slab->uvPlane);
    // The point total goes out a second time, again 8, directly ahead of the point records.
    WriteLong(kPlaneRings * kSlabCorners);
    // Looked up once for the slab, because both rings carry the same two numbers on each of their
    // points.
    const int32_t texture2 = GetPaletteTextureID(slab->textureID2);
    const int32_t texture3 = GetPaletteTextureID(slab->textureID3);
    // Heights grow downward: the top ring lies the thickness above the base.
    const float base = ConvertWorldToScreen(slab->baseElevation, settings, false);
    // Converted with the same settings as the base, so that the two can be added in one unit.
    const float thickness = ConvertWorldToScreen(slab->param3, settings, false);
    WriteRing(slab, base, texture2, texture3);
    // With a converted base of 10 and thickness of 2, a corner at y = 0 is written as -30 in the
    // first ring and as -36 here.
    WriteRing(slab, thickness + base, texture2, texture3);
}

// Without a document nothing is written, not even the end tag. Otherwise the end tag follows even
// when there is no current layer or it holds no pieces.
void OBJDoWritePlaneObjects()
{
    if (!gCurDocument)
        return;
    // A set gUseScrap drops just the layer record; the pieces and the end tag are still written.
    if (!gUseScrap)
        OBJWriteALayer(gCurDocument->itsLayers);
    if (Layer* current = gCurDocument->itsCurLayer) {
        // Visits the layer's top-level objects without going into their children.
        for (Objex* object = current->firstObject; object; object = object->next) {
            if (object->type == kFloorObj)
                OBJWriteAnPlaneObject(object);
            else if (object->type == kImportedSolidObj)
                OBJWriteAnObject(object);
        }
    }
    WriteShort(kSectionEndTag);
}

// Needs a current document, which CabinetObjectFileWrite checks before passing this function on. A
// document without settings still gets a record, one of zeros.
void OBJDoWriteCabinetDocState()
{
    // Without memory for the record the block is left out altogether.
    if (auto record = std::unique_ptr<OBJDocState>(new (std::nothrow) OBJDocState(CabinetOBJDocState(gCurDocument->itsDocState)))) {
        // The length is written inside the branch so that it never stands in the stream without
        // its record.
        WriteLong(kOBJDocStateLength);
        ApplePortWritePaddedOBJDocState(record.get());
    }
}

bool CabinetObjectFileWrite(const char* path)
{
    if (!gCurDocument || !path)
        return false;
    return WriteObjectFileSections(path, &OBJDoWriteCabinetDocState, &OBJDoWritePlaneObjects);
}

// A result of 1 means that the export was attempted, not that a file exists: a failed write shows
// the alert and still gives 1. A null path gives 0 without an alert.
int ExportToForgewell(const char* path)
{
    if (!gCurDocument || !path)
        return 0;
    if (!CabinetObjectFileWrite(path))
        ShowAlert(Localized("Unable to export the 3D object file."),
                  Localized("Please ensure adequate disk space is available and try again."), false);
    return 1;
}
