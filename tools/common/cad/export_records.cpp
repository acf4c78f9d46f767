/*
 * Builds the CAD record stream while the plan is drawn. Single lines and ovals become two-point
 * records at once; shapes with more points are gathered in gDXFPtList and written together by
 * ExportASDXFObject. ExportASDXFHeader has to come first and ExportASDXFFooter last, because the
 * reader finds records purely by their order. Colours, line types and record headers go through
 * the record_stream helpers, which share their field order with the reader.
 */
#include "tools/common/cad/export_records.h"

#include "engine/construct3d/skylights.h"
#include "engine/fileformats/byte_stream.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/units.h"
#include "tools/common/cad/record_stream.h"

#include <cstring>
#include <string>

uint8_t gExportASDXF = 0;
uint8_t gStoreDXFLine = 0;
Objex* gCurrentDXFXObject = nullptr;
std::vector<FloatPoint> gDXFPtList;
int32_t gTotalDXFPoints = 0;

namespace {

// The object whose record is written, or null when there is no current
// document with its settings.
const Objex* RecordedObject()
{
    // The settings are checked along with the document because ConvertedPenWidth needs them; it
    // may be called only after this function returned an object.
    if (!gCurDocument || !CurrentDocState())
        return nullptr;
    return gCurrentDXFXObject;
}

float ConvertedPenWidth(const Objex* object)
{
    return ConvertWorldToScreen(object->penWidth, CurrentDocState(), false);
}

// Completes the header in its own copy, so callers set just the fields that differ. A plan point
// (3, 5) goes out as (3, -5, 0).
void WriteRecord(VelmorObjectHeader header, float x1, float y1, float x2, float y2)
{
    header.iLayer = 1;
    header.iNumPoints = 2;
    WriteVelmorHeader(header);
    WriteVelmorPoint(x1, -y1, 0.0f);
    WriteVelmorPoint(x2, -y2, 0.0f);
    WriteStdLong(kVelmorEndWord);
}

}  // namespace

void ExportASDXFHeader()
{
    // VelmorRead::Read takes the first word as the record count. With 0 it reads until the end
    // mark, so the number of records need not be known when the header is written.
    WriteStdLong(0);
    WriteStdLong(1);
    WriteStdLong(0);
    WriteStdLong(9);
}

void ExportASDXFFooter() { WriteStdLong(kVelmorEndMark); }

void ExportASDXFLine(float x1, float y1, float x2, float y2)
{
    const Objex* object = RecordedObject();
    if (!object)
        return;
    VelmorObjectHeader header;
    header.iType = kVelmorLine;
    header.iColor = VelmorColorWord(object->penColor);
    header.iFillColor = VelmorColorWord(object->fillColor);
    switch (object->type) {
    case kFloorObj:
    case kRoofObj:
    case kRoofPanelObj:
    case kRoofArrowObj:
        header.fWidth = 0.0f;
        break;
    case kImportedSolidObj:
        // Pens up to 1 wide become zero width; thicker ones are converted like those of ordinary
        // objects.
        header.fWidth = object->penWidth > 1.0f ? ConvertedPenWidth(object) : 0.0f;
        break;
    case kFenceObj:
    case kSkylightFramePieceObj:
    case kDormerObj:
        // Fixed hairlines: a width word here would be read as a float.
        header.fWidth = 0.0f;
        break;
    default:
        header.fWidth = ConvertedPenWidth(object);
        break;
    }
    // Fences are forced to continuous here whatever their pen style, while
    // ExportASDXF2PointPolyLine gives them their own code.
    header.iLineStyle = object->type == kFenceObj ? kVelmorContinuous : VelmorLineTypeForPenStyle(object->penStyle);
    WriteRecord(header, x1, y1, x2, y2);
}

void ExportASDXFDimLine(float x1, float y1, float x2, float y2)
{
    if (!RecordedObject())
        return;
    // The object is required but not consulted: colours, width and line style keep their zero
    // defaults, so dimension lines do not take on the pen of the object being drawn.
    VelmorObjectHeader header;
    header.iType = kVelmorLine;
    WriteRecord(header, x1, y1, x2, y2);
}

void ExportASDXF2PointPolyLine(float x1, float y1, float x2, float y2)
{
    const Objex* object = RecordedObject();
    if (!object)
        return;
    VelmorObjectHeader header;
    header.iType = kVelmorPolyline;
    const bool fence = object->type == kFenceObj;
    const bool fixedWidth = fence || object->type == kRoofPanelObj || object->type == kRoofArrowObj;
    header.fWidth = fixedWidth ? 0.0f : ConvertedPenWidth(object);
    // bFilled stays 0, which the reader takes as an open polyline.
    header.iLineStyle = fence ? kVelmorFenceLine : VelmorLineTypeForPenStyle(object->penStyle);
    WriteRecord(header, x1, y1, x2, y2);
}

void ExportASDXFOval(float x1, float y1, float x2, float y2)
{
    const Objex* object = RecordedObject();
    if (!object)
        return;
    VelmorObjectHeader header;
    header.iType = kVelmorCircle;
    header.iColor = VelmorColorWord(object->penColor);
    header.iFillColor = VelmorColorWord(object->fillColor);
    header.bFilled = object->closed ? 1 : 0;
    header.fWidth = object->penWidth;
    header.iLineStyle = VelmorLineTypeForPenStyle(object->penStyle);
    // Pattern 2 is written as 1; other values pass through unchanged.
    header.iFillPattern = object->fillPattern == 2 ? 1 : object->fillPattern;
    WriteRecord(header, x1, y1, x2, y2);
}

void AddPointstoDXFObjectList(float x1, float y1, float x2, float y2)
{
    // Segments (0,0)-(4,0) and (4,0)-(4,3) leave three points: (0,0), (4,0), (4,3). The second
    // start is dropped unchecked, so segments must arrive in drawing order.
    if (gDXFPtList.empty())
        gDXFPtList.push_back({x1, y1});
    gDXFPtList.push_back({x2, y2});
    gTotalDXFPoints = static_cast<int32_t>(gDXFPtList.size());
}

void ClearDXFObjectList()
{
    gDXFPtList.clear();
    // clear keeps the capacity; this asks for the memory back after a large shape.
    gDXFPtList.shrink_to_fit();
    gTotalDXFPoints = 0;
    gStoreDXFLine = 0;
}

void ExportASDXFObject(int32_t type, int32_t color, int32_t fillColor, uint8_t filled, float width,
                       int16_t penStyle, int32_t fillPattern)
{
    // This return also leaves gStoreDXFLine as it was; a caller giving up the shape has to call
    // ClearDXFObjectList itself.
    if (gDXFPtList.size() < 2)
        return;
    // No document or current object is needed, since the caller supplies the attributes. Both
    // colours must already be stream words, as VelmorColorWord makes them.
    VelmorObjectHeader header;
    header.iType = type;
    header.iLayer = 1;
    header.iColor = color;
    header.iFillColor = fillColor;
    header.bFilled = filled;
    header.fWidth = width;
    header.iLineStyle = VelmorLineTypeForPenStyle(penStyle);
    header.iFillPattern = fillPattern;
    header.iNumPoints = static_cast<int32_t>(gDXFPtList.size());
    WriteVelmorHeader(header);
    for (const FloatPoint& p : gDXFPtList)
        WriteVelmorPoint(p.floatH, -p.floatV, 0.0f);
    WriteStdLong(kVelmorEndWord);
    ClearDXFObjectList();
}

void ExportASDXFTextObject(const char* text, float x, float y, float rotation, const int32_t* height)
{
    if (!text || !height || !*text)
        return;
    std::string bytes(text);
    // VelmorRead::ReadString returns an empty text for lengths up to 1, so "7" goes out as "7 "
    // with length 2.
    if (bytes.size() == 1)
        bytes += ' ';
    VelmorObjectHeader header;
    header.iType = kVelmorText;
    header.iLayer = 1;
    header.iNumPoints = 1;
    WriteVelmorHeader(header);
    WriteVelmorPoint(x, y, 0.0f);
    // A height of 12 is stored as -12; the reader takes the magnitude.
    WriteStdFloat(static_cast<float>(-*height));
    WriteStdFloat(rotation);
    WriteStdLong(static_cast<int32_t>(bytes.size()));
    WriteSome(bytes.data(), bytes.size());
    // The two alignment words: zeros are read back as left and baseline.
    WriteStdLong(0);
    WriteStdLong(0);
    WriteStdLong(kVelmorEndWord);
}

// ---- one point at a time: the export's symbols and end marks ----

void AppendPointToDXFObjectList(float x, float y)
{
    // Adds no start point of its own. A segment added afterwards finds the list filled and
    // contributes just its end.
    gDXFPtList.push_back({x, y});
    gTotalDXFPoints = static_cast<int32_t>(gDXFPtList.size());
}
