/*
 * Turns a binary stream of drawing records into objects on the current layer, and writes the
 * document's layers out to the hub. ReadDXFBinaryFile rewinds gOutDataBuffer, reads the header,
 * then takes records until the end mark, the end of the bytes or a damaged record, and finally
 * centres and deselects the result. The read functions share the position gInDataBufferPos, so
 * each must consume exactly its own fields or the next record is misread. Most records fill an
 * object made beforehand; circles and arcs are instead built directly as curves from their corner
 * points and angles.
 */
#include "tools/indraft/dxf_records.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/exchange_layout.h"
#include "engine/fileformats/exchange_write.h"
#include "engine/model/bounds.h"
#include "engine/model/builders.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/groups_floors.h"
#include "engine/model/object_edits.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/text_font.h"
#include "engine/model/type_data.h"
#include "engine/plan/base_2d_view.h"
#include "engine/plan/opening_symbols.h"
#include "engine/plan/plan_painter.h"
#include "platform/mac_roman.h"
#include "tools/common/cad/record_stream.h"
#include "tools/common/tool_result.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

// The first word of the header. It is tested for being positive but does not count the loop, which
// ends at the end mark.
int32_t gTotalDXFObjects = 0;
uint8_t gSupportedDXFVersion = 0;
// Kind of the record whose header was read last; ReadDXFBinaryObjectPoints needs it to recognise a
// polyline.
int32_t gCurEntityType = 0;

namespace {

constexpr RGBColor kWhite{65535, 65535, 65535};
constexpr RGBColor kBlack{0, 0, 0};
constexpr double kRadiansPerDegree = 3.141592653589793 / 180.0;
constexpr int32_t kDimensionsHidden = 1;
// Degrees covered by one curve piece, so a whole circle takes four.
constexpr float kCurveIncrement = 90.0f;

DXFReadProgress sProgress = nullptr;
// Highest percentage reported so far, which keeps the progress from repeating a value or going
// back.
int sShownPercent = 0;
// Set when a record claims more than the stream holds: the reading ends.
bool sStreamDamaged = false;

uint64_t BytesLeft()
{
    // The min keeps the unsigned subtraction from wrapping to a huge count if the position is ever
    // past the end.
    return gOutDataBuffer.size() - std::min<uint64_t>(gInDataBufferPos, gOutDataBuffer.size());
}

// All or nothing: when too few bytes are left, neither the target nor the position changes, so the
// caller's initial value stands.
bool DXFReadSome(void* target, uint64_t length)
{
    if (BytesLeft() < length)
        return false;
    if (length > 0)
        std::memcpy(target, gOutDataBuffer.data() + gInDataBufferPos, length);
    gInDataBufferPos += static_cast<uint32_t>(length);
    return true;
}

bool DXFReadFloat(float& target) { return DXFReadSome(&target, 4); }

bool DXFReadLong(int32_t& target)
{
    if (!DXFReadSome(&target, 4))
        return false;
    // Progress is reported from whole-number reads alone, and only when the rounded percentage
    // rises. At byte 50 of 200 it reports 25, then stays quiet until 26.
    if (sProgress && !gOutDataBuffer.empty()) {
        const float share = static_cast<float>(gInDataBufferPos) / static_cast<float>(gOutDataBuffer.size());
        const int percent = static_cast<int>(std::lround(share * 100.0f));
        if (percent > sShownPercent) {
            sShownPercent = percent;
            sProgress(percent);
        }
    }
    return true;
}

// Handed to VelmorHeaderFieldsAfterType, which passes it the header fields one after another. The
// read stands before "&& ok", so it is tried even after a failure, and one failure keeps ok false
// to the end.
struct HeaderFieldReader {
    bool ok = true;
    void Value(int32_t& v) { ok = DXFReadLong(v) && ok; }
    void Value(float& v) { ok = DXFReadFloat(v) && ok; }
};

// Halves go up, towards positive infinity: 2.5 gives 3 and -2.5 gives -2, where lround would give
// -3.
int32_t RoundHalfUp(double value) { return static_cast<int32_t>(std::floor(value + 0.5)); }

uint16_t ColorComponent(int32_t word, int shift) { return VelmorColorComponent(word, shift); }

RGBColor ColorOfWord(int32_t word) { return {ColorComponent(word, 0), ColorComponent(word, 8), ColorComponent(word, 16)}; }

int32_t CurrentPlanBits() { return gCurDocument && gCurDocument->itsDocState ? gCurDocument->itsDocState->currentPlan : 0; }

// The record header: kind, attributes and the point count.
bool ReadDXFBinaryObjectInfo(Objex* object, VelmorObjectHeader& header)
{
    // The kind is read apart from the other fields because gCurEntityType must be set before the
    // points are read.
    if (!DXFReadLong(header.iType))
        return false;
    gCurEntityType = header.iType;
    HeaderFieldReader fields;
    VelmorHeaderFieldsAfterType(fields, header);
    if (!fields.ok)
        return false;
    switch (header.iType) {
    case kVelmorLine: object->type = kDetailShapeObj; object->subtype = kDetailShapeLine; break;
    case kVelmorCircle: object->type = kDetailShapeObj; object->subtype = kDetailShapeOval; break;
    case kVelmorArc: object->type = kDetailShapeObj; object->subtype = kDetailShapeArc; break;
    case kVelmorText:
    case kVelmorOldText: object->type = kStandardTextObj; object->subtype = 0; break;
    case kVelmorPoint: object->type = kDetailShapeObj; object->subtype = kDetailShapePoint; break;
    // Polylines and kinds not listed above become polygons; ReadDXFBinaryObject later turns those
    // with two points or fewer into lines.
    default: object->type = kDetailShapeObj; object->subtype = kDetailShapePolygon; break;
    }
    object->planBits = CurrentPlanBits();
    object->optionFlags |= kDimensionsHidden;
    object->penColor = ColorOfWord(header.iColor);
    object->fillColor = ColorOfWord(header.iFillColor);
    object->closed = header.bFilled != 0 ? 1 : 0;
    // Widths below one are stored as -1, so 0.5 becomes -1 while 2.5 is kept.
    object->penWidth = header.fWidth < 1.0f ? -1.0f : header.fWidth;
    object->penStyle = PenStyleForVelmorLineType(header.iLineStyle);
    object->fillPattern = static_cast<int16_t>(header.iFillPattern) == 1 ? int16_t{2}
                                                                         : static_cast<int16_t>(header.iFillPattern);
    return true;
}

// The points; a polyline whose last point repeats its first is closed.
bool ReadDXFBinaryObjectPoints(Objex* object, int32_t count)
{
    // A point takes three 4-byte floats. Checking the whole count first stops a false count before
    // any point is created, and the 64-bit product cannot overflow.
    if (count < 0 || uint64_t(count) * 12u > BytesLeft())
        return false;
    Vector3 first{};
    for (int32_t i = 0; i < count; ++i) {
        float f[3];
        for (float& value : f)
            DXFReadFloat(value);
        // The record's second axis becomes the negated z and its third becomes the height y: (10,
        // 20, 3) is stored as (10, 3, -20).
        const Vector3 at{f[0], f[2], -f[1]};
        if (i == 0)
            first = at;
        // The repeated end point is dropped, not created: a square sent as five points becomes
        // four points with closed set. The comparison is exact, and since it is the last point,
        // its bytes are already consumed.
        if (gCurEntityType == kVelmorPolyline && i > 0 && i == count - 1 && at.x == first.x && at.y == first.y &&
            at.z == first.z) {
            object->closed = 1;
            break;
        }
        if (Poinz* point = CreatePointAt(at.x, at.y, at.z, object))
            AppendPointToObject(point, object);
    }
    return true;
}

// The offset of a text's top corner from its insertion point.
void TextTopOffset(float degrees, int32_t t, float* ox, float* oy)
{
    if (degrees == 0.0f || degrees == -180.0f || degrees == 360.0f || degrees == -360.0f) {
        *ox = 0.0f;
        *oy = static_cast<float>(t);
        return;
    }
    // Turns the angle by a quarter so that theta points from the insertion point to the top
    // corner. With degrees 90 and t 10, theta is 0 and the offset is 20 across and 0 down.
    const bool before = (degrees > 90.0f && degrees <= 180.0f) || (degrees >= -90.0f && degrees < 0.0f);
    const double theta = (before ? degrees + 90.0 : degrees - 90.0) * kRadiansPerDegree;
    const double length = 2.0 * t;
    *ox = static_cast<float>(length * std::cos(theta));
    *oy = static_cast<float>(-length * std::sin(theta));
}

// The text tail: height, rotation, the text, alignment; the frame's corners.
bool ReadDXFBinaryTextData(Objex* object)
{
    float h = 0.0f, a = 0.0f;
    int32_t length = 0, alignment = 0, vertical = 0;
    if (!DXFReadFloat(h) || !DXFReadFloat(a) || !DXFReadLong(length))
        return false;
    // Checked before the string is allocated, so a false length cannot ask for a huge buffer.
    if (length > 0 && uint64_t(length) > BytesLeft())
        return false;
    std::string text(length > 0 ? std::size_t(length) : 0, '\0');
    if (length > 0)
        DXFReadSome(text.data(), uint64_t(length));
    // The kit's texts are UTF-8; the plan's are 8-bit.
    if (length > 0)
        text = Utf8ToMacRoman(std::string(text.c_str()));
    // A missing or empty text becomes a single space, so there is still something to measure and
    // store.
    if (text.empty())
        text.push_back(' ');
    if (!DXFReadLong(alignment))
        return false;
    if (h < 2.0f)
        h = 2.0f;
    object->param1 = a;
    if (a != 0.0f)
        object->type = kDynamicTextObj;
    // Replaces the flags as a whole, including the kDimensionsHidden bit set with the header.
    object->optionFlags = alignment;

    int32_t t = 0;
    int32_t w = GetDXFStringWidthAndHeight(text.c_str(), &t, &gTextFontInfo, h);
    if (w < 2)
        w = 2;
    // TextTopOffset compares exactly with 0, -180 and 360, so whole degrees are needed: 359.8
    // becomes 360 and takes the unrotated case.
    a = static_cast<float>(std::round(a));
    object->param1 = a;
    float ox = 0.0f, oy = 0.0f;
    TextTopOffset(a, t, &ox, &oy);
    const Poinz* p0 = object->firstPoint;
    const float x0 = p0 ? p0->position.x : 0.0f;
    const float z0 = p0 ? p0->position.z : 0.0f;
    float left = x0 - ox;
    float right = left + 2.0f * w;
    const float base = z0;
    const float top = z0 - oy;
    // Alignment slides the frame sideways around the insertion point. With x0 100, w 30 and no
    // rotation it spans 100 to 160; alignment 1 moves it to 40 to 100, alignment 2 to 70 to 130.
    if (alignment == 1) {
        left -= 2.0f * w;
        right -= 2.0f * w;
    } else if (alignment == 2) {
        left -= w;
        right -= w;
    }
    // Read just to move past the word; its value is not used.
    DXFReadLong(vertical);
    // These three corners join the insertion point already in the object to make the text's frame.
    for (const auto& [x, z] : {std::pair{left, top}, std::pair{right, top}, std::pair{right, base}})
        if (Poinz* point = CreatePointAt(x, 0.0f, z, object))
            InsertPointInObject(point, object, nullptr);
    UpdateObjectBounds(object);

    // The object gets a font of its own, copied from the shared one, and keeps its address as a
    // number in optionValue. If the allocation fails, that number is zero.
    LOGFONT* font = new (std::nothrow) LOGFONT(gTextFontInfo);
    if (font)
        font->lfHeight = -RoundHalfUp(h);
    object->optionValue = reinterpret_cast<intptr_t>(font);
    object->param2 = static_cast<float>(w);
    object->param3 = h;
    object->typeData = CopyText(text.c_str());
    AdjustEnhancedTextObjectSize(object);
    object->ringCount = 1;
    object->closed = 1;
    return true;
}

// The corners may come in any order; the smaller x and z become left and top. The heights are
// ignored here.
FloatRect RectOfTwoPoints(const Vector3& a, const Vector3& b)
{
    FloatRect box;
    box.floatLeft = std::min(a.x, b.x);
    box.floatRight = std::max(a.x, b.x);
    box.floatTop = std::min(a.z, b.z);
    box.floatBottom = std::max(a.z, b.z);
    return box;
}

Objex* BuildDXFCurve(const Vector3& a, const Vector3& b, float start, float sweep, bool closed, int32_t kind);

// A circle or arc record rebuilt as a curve of the current layer.
Objex* CreateDXFCurveObject(Objex* object, float start, float sweep, bool closed, int32_t kind)
{
    // The positions are copied out first, because deleting the object takes its points with it.
    // The object must have at least two points.
    const Vector3 a = object->firstPoint->position;
    const Vector3 b = object->firstPoint->next->position;
    DeleteObjItem(object);
    return BuildDXFCurve(a, b, start, sweep, closed, kind);
}

// The curve through the box of the record's first two points, at the first
// one's depth.
Objex* BuildDXFCurve(const Vector3& a, const Vector3& b, float start, float sweep, bool closed, int32_t kind)
{
    const FloatRect box = RectOfTwoPoints(a, b);
    const float depth = a.y;
    Layer* layer = gCurDocument ? gCurDocument->itsCurLayer : nullptr;
    if (!layer || !std::isfinite(start) || !std::isfinite(sweep))
        return nullptr;
    // Past a whole turn an arc draws nothing more.
    sweep = std::clamp(sweep, -360.0f, 360.0f);
    // One piece per increment of the sweep (at least one, a whole turn at
    // most), and the end point: room enough without asking for the count
    // first, and small enough to stay off the heap.
    constexpr std::size_t kRoom = std::size_t(360.0f / kCurveIncrement) + 2;
    // With 90-degree pieces kRoom is 6: a full sweep needs four pieces and an end point, which
    // leaves one slot spare. A smaller kCurveIncrement enlarges the arrays by itself.
    std::array<Vector3, kRoom> positions{}, in{}, out{};
    int32_t count = 0;
    Draw3DEllipse(&box, start, sweep, kArcPlanePlan, depth, positions.data(), in.data(), out.data(), false, &count,
                  closed, kCurveIncrement);
    if (count <= 0 || std::size_t(count) > kRoom)
        return nullptr;
    // A closed curve is drawn without its last point, which would repeat the first, and is joined
    // by the closed builder; an arc keeps both ends.
    Objex* curve = closed ? BuildClosedPoly(positions.data(), nullptr, in.data(), out.data(), nullptr, nullptr,
                                            count, layer, true)
                          : BuildOpenPoly(positions.data(), nullptr, in.data(), out.data(), nullptr, nullptr, count,
                                          layer, true);
    if (!curve)
        return nullptr;
    // Set after building so that the result counts as a detail shape of the asked kind. Pen width
    // and fill pattern are fixed values here, not those of the record.
    curve->type = kDetailShapeObj;
    curve->subtype = kind;
    curve->optionFlags |= kDimensionsHidden;
    curve->optionValue = 0;
    curve->penWidth = -1.0f;
    curve->planBits = CurrentPlanBits();
    curve->fillPattern = 0;
    return curve;
}

// The record holds at least the two corners.
Objex* CreateDXFOvalObject(Objex* object)
{
    return CreateDXFCurveObject(object, 0.0f, 360.0f, true, kDetailShapeOval);
}

// The record holds the corners and the angles.
Objex* CreateDXFArcObject(Objex* object)
{
    const Vector3& third = object->firstPoint->next->next->position;
    // The third point carries angles, not a place: start in x and sweep in the record's second
    // axis, which the reader negated into z. A record point (30, 90, 0) arrives as (30, 0, -90)
    // and gives start 30, sweep 90.
    return CreateDXFCurveObject(object, third.x, -third.z, false, kDetailShapeArc);
}

void DoReadDXFHeader()
{
    DXFReadLong(gTotalDXFObjects);
    // Three more header words are skipped to reach the first record.
    for (int i = 0; i < 3; ++i) {
        int32_t unused = 0;
        DXFReadLong(unused);
    }
    gSupportedDXFVersion = gTotalDXFObjects > 0 ? 1 : 0;
}

// Whether the objects read will be the only ones, on a layer the centring
// measures: then their extent is taken while each is fresh.
bool OnlyReadObjectsToCentre()
{
    // Must be asked before the reading, which fills the layers, and needs a current document. One
    // object on any layer, even a hidden one, makes the answer false.
    const Layer* current = gCurDocument->itsCurLayer;
    if (!current || !current->visible)
        return false;
    for (const Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
        if (layer->firstObject)
            return false;
    }
    return true;
}

void DoReadDXFBinaryObjects(Float3DRect* extent)
{
    if (!gCurDocument || !gCurDocument->itsDocState)
        return;
    int32_t word = 0;
    if (!DXFReadLong(word))
        return;
    // Words other than the start word are passed over until one matches. The damage flag has to be
    // tested because a null object alone may just mean a record that is not kept.
    while (word != kVelmorEndMark && BytesLeft() > 0 && !sStreamDamaged) {
        if (word == kVelmorStartWord) {
            Objex* object = ReadDXFBinaryObject(gCurDocument->itsCurLayer, true);
            if (object && extent)
                AddCentringExtent(object, true, extent);
            // The word that closes a record is consumed without being compared.
            int32_t end = 0;
            DXFReadLong(end);
        }
        if (!DXFReadLong(word))
            break;
    }
}

}  // namespace

// Returns the width and puts the height in *height. Without a text, a font or a main window view
// it returns 2 and leaves *height alone, so callers should set it beforehand.
int32_t GetDXFStringWidthAndHeight(const char* text, int32_t* height, const LOGFONT* font, float size)
{
    Base2DView* view = MainWindowDocumentView();
    if (!text || !height || !font || !view)
        return 2;
    LOGFONT sized = *font;
    sized.lfHeight = -RoundHalfUp(size);
    const QSizeF measured = view->textMetricsForStringWithFontInfo(text, &sized);
    *height = RoundHalfUp(measured.height());
    // The two extra units are added before rounding: a measured 40.4 gives 42.
    return RoundHalfUp(measured.width() + 2.0);
}

namespace {

// The kind of the record that starts at the read position, unread.
int32_t NextRecordKind()
{
    int32_t kind = 0;
    if (BytesLeft() >= 4)
        std::memcpy(&kind, gOutDataBuffer.data() + gInDataBufferPos, 4);
    // Copies without moving the position, so the record can still be read from its start. Fewer
    // than four bytes left gives 0.
    return kind;
}

// A circle or arc record read straight into its curve: the same reads, and
// the same numbers drawn, as reading it into an object of its own that the
// curve then replaces, without making and deleting that object.
Objex* ReadDXFCurveRecord(DocState& settings)
{
    // The record's own object and its points would have drawn identifiers:
    // the object's before the reading, a point's for each point read.
    ++settings.nextObjectID;
    // Lives on the stack to receive the header fields and never joins a layer, so the early
    // returns have nothing to delete.
    Objex scratch{};
    VelmorObjectHeader header;
    if (!ReadDXFBinaryObjectInfo(&scratch, header)) {
        sStreamDamaged = true;
        return nullptr;
    }
    const int32_t count = header.iNumPoints;
    if (count < 0 || uint64_t(count) * 12u > BytesLeft()) {
        sStreamDamaged = true;
        return nullptr;
    }
    settings.nextPointID += static_cast<uint32_t>(count);
    // The first three points are enough for two corners and the angles. Further ones are still
    // read, so that the position ends at the next record.
    std::array<Vector3, 3> kept{};
    for (int32_t i = 0; i < count; ++i) {
        float f[3];
        for (float& value : f)
            DXFReadFloat(value);
        if (i < 3)
            kept[std::size_t(i)] = Vector3{f[0], f[2], -f[1]};
    }
    // Too few points yields no curve but does not mark the stream damaged, since the record's
    // bytes were consumed in full.
    if (scratch.subtype == kDetailShapeOval)
        return count < 2 ? nullptr : BuildDXFCurve(kept[0], kept[1], 0.0f, 360.0f, true, kDetailShapeOval);
    return count < 3 ? nullptr : BuildDXFCurve(kept[0], kept[1], kept[2].x, -kept[2].z, false, kDetailShapeArc);
}

}  // namespace

// Reads one record at the current position and returns its object, selected. Null means either a
// record not kept or a broken one; sStreamDamaged tells them apart. Pass the document's current
// layer, since curves are built there whatever layer is given.
Objex* ReadDXFBinaryObject(Layer* layer, bool append)
{
    if (!gCurDocument)
        return nullptr;
    DocState* settings = gCurDocument->itsDocState;
    // The kind is looked at before anything is created, so circles and arcs skip the temporary
    // object.
    if (const int32_t kind = NextRecordKind(); layer && settings && (kind == kVelmorCircle || kind == kVelmorArc)) {
        Objex* curve = ReadDXFCurveRecord(*settings);
        if (curve && curve->pointCount > 1) {
            SelectObj(curve, kSelect, 0);
            return curve;
        }
        if (curve)
            DeleteObjItem(curve);
        return nullptr;
    }
    // Without a layer the record is still read, so that the next one is found.
    Objex* object = CreateObject(0, 1, 1, kWhite, kBlack, 1.0f, 6, 0, FloatRect{}, nullptr, nullptr, nullptr, layer,
                                 nullptr);
    if (!object)
        return nullptr;
    VelmorObjectHeader header;
    // Starts with one ring and no points, since appending the record's points builds up the list.
    object->ringCount = 1;
    object->pointCount = 0;
    if (!ReadDXFBinaryObjectInfo(object, header) || !ReadDXFBinaryObjectPoints(object, header.iNumPoints)) {
        sStreamDamaged = true;
        // The object has not been appended to the layer yet, hence DeleteObj; the failures further
        // down use DeleteObjItem.
        DeleteObj(object);
        return nullptr;
    }
    if (!layer) {
        // A text has further fields after its points, which must be consumed even though the
        // object is thrown away.
        if (object->type == kStandardTextObj)
            ReadDXFBinaryTextData(object);
        DeleteObj(object);
        return nullptr;
    }
    if (append)
        AppendObjectToLayer(object, layer);
    // Circles and arcs are built again as curves, which get bounds of their own.
    if (object->subtype != kDetailShapeOval && object->subtype != kDetailShapeArc)
        UpdateObjectBounds(object);
    if (object->type == kStandardTextObj && !ReadDXFBinaryTextData(object)) {
        sStreamDamaged = true;
        DeleteObjItem(object);
        return nullptr;
    }
    if (object->type == kDetailShapeObj) {
        switch (object->subtype) {
        // Reached just when the document has no settings, because the direct path above takes the
        // other circles and arcs. An oval needs its two corners, an arc also the point with its
        // angles.
        case kDetailShapeOval:
        case kDetailShapeArc: {
            const bool oval = object->subtype == kDetailShapeOval;
            if (object->pointCount < (oval ? 2 : 3)) {
                DeleteObjItem(object);
                return nullptr;
            }
            // The record's object is deleted either way.
            object = oval ? CreateDXFOvalObject(object) : CreateDXFArcObject(object);
            if (!object)
                return nullptr;
            break;
        }
        case kDetailShapePolygon:
            // Counted after a repeated end point was dropped, so a closed polyline of three points
            // whose last equals its first also ends up as a line.
            if (object->pointCount <= 2) {
                object->subtype = kDetailShapeLine;
                object->optionValue = 1;
            }
            break;
        case kDetailShapeLine: object->optionValue = 1; break;
        // Single points are read to keep the position right but are not kept as objects.
        case kDetailShapePoint: DeleteObjItem(object); return nullptr;
        default: break;
        }
    }
    if (object->pointCount <= 1) {
        DeleteObjItem(object);
        return nullptr;
    }
    SelectObj(object, kSelect, 0);
    return object;
}

// Returns true when the header announces objects, even if a damaged record ends the reading early;
// the objects read before it stay. The progress callback may be null.
bool ReadDXFBinaryFile(DXFReadProgress progress)
{
    if (!gCurDocument)
        return false;
    sProgress = progress;
    sShownPercent = 0;
    sStreamDamaged = false;
    gInDataBufferPos = 0;
    DoReadDXFHeader();
    bool result = false;
    if (gTotalDXFObjects > 0) {
        // Decides between two ways of centring. In a document without objects the extent gathered
        // during reading is enough; otherwise CenterObjects is used after reading. Both paths end
        // with the objects deselected.
        const bool measureAsRead = OnlyReadObjectsToCentre();
        Float3DRect extent = EmptyBounds3D();
        DoReadDXFBinaryObjects(measureAsRead ? &extent : nullptr);
        if (measureAsRead) {
            CenterObjectsOfExtentThenDeselect(extent);
        } else {
            CenterObjects(true, nullptr);
            if (gCurDocument->itsLayers)
                DeselectAllLayers(gCurDocument->itsLayers);
        }
        result = true;
    } else if (gCurDocument->itsLayers) {
        DeselectAllLayers(gCurDocument->itsLayers);
    }
    // Swapping with an empty vector gives the memory back, which clear() would not promise. The
    // position is reset with it so that it never points into the released bytes.
    std::vector<uint8_t>().swap(gOutDataBuffer);
    gInDataBufferPos = 0;
    sProgress = nullptr;
    return result;
}

// Writes a tag and a name before the objects of each layer, empty layers included. The end tag is
// written even without a document, so the output is always terminated.
void IndraftWriteObjectsToHub()
{
    if (gCurDocument && gCurDocument->itsDocState) {
        for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
            WriteStdShort(kExTagLayerName);
            WriteAPlugOutLayerName(layer);
            for (Objex* object = layer->firstObject; object; object = object->next)
                WriteAPlugInObject(object);
        }
    }
    WriteStdShort(kExTagEnd);
}

void IndraftDraw3DEllipse(const FloatRect* bounds, float startAngle, float sweep, int16_t plane, float depth,
                          Vector3* positions, Vector3* inTangents, Vector3* outTangents, bool, int32_t* count,
                          bool dropLast, float increment)
{
    // Passes false in place of the caller's unnamed flag; the other arguments go through
    // unchanged.
    HostDraw3DEllipse(bounds, startAngle, sweep, plane, depth, positions, inTangents, outTangents, false, count,
                      dropLast, increment);
}
