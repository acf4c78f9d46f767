/*
 * Places room names in the plan, both as painted text and as text objects made during the merge
 * into walls. Both ways take the position and angle from RoomLabelPlacement and the font from
 * RoomLabelFont, so a name looks alike on either tab. Placement needs a current document and a
 * room with at least four points; without them the name is left out.
 */
#include "tools/chambrino/room_labels.h"

#include "engine/model/bounds.h"
#include "engine/model/builders.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/plan_display.h"
#include "engine/model/selection.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "engine/plan/base_2d_view.h"
#include "engine/plan/plan_painter.h"
#include "engine/plan/plan_text.h"
#include "tools/chambrino/room_display.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

constexpr float kDegreesPerRadian = 57.29577951308232f;

}  // namespace

LOGFONT RoomLabelFont()
{
    LOGFONT font;
    font.lfHeight = -28;
    font.lfPitchAndFamily = 52;
    std::strncpy(font.lfFaceName, "Arial", sizeof font.lfFaceName - 1);
    return font;
}

std::optional<RoomLabelPlace> RoomLabelPlacement(const Objex* room)
{
    if (!room || !gCurDocument || !gCurDocument->itsDocState)
        return std::nullopt;
    // Only the first four points count. Further points of a room do not move its label.
    const Poinz* p[4] = {};
    const Poinz* point = room->firstPoint;
    for (const Poinz*& slot : p) {
        if (!point)
            return std::nullopt;
        slot = point;
        point = point->next;
    }
    const DocState* settings = gCurDocument->itsDocState;
    const Vector3 &p1 = p[0]->position, &p2 = p[1]->position, &p3 = p[2]->position, &p4 = p[3]->position;
    RoomLabelPlace place;
    float diagonal = 0.0f;
    // The centre is half way along the diagonal from the first to the third point, which is the
    // true middle for a rectangle.
    const float diagonalAngle = GetLineLengthAndAngle(p1.x, p1.z, p3.x, p3.z, &diagonal);
    float dx = 0.0f, dz = 0.0f;
    GetPointFromLengthAndAngle(diagonalAngle, diagonal / 2.0f, &dx, &dz);
    place.x = p1.x + dx;
    place.z = p1.z + dz;
    const float a = ConvertScreenToWorld(GetLineLength(p1.x, p1.z, p2.x, p2.z), settings, false);
    const float b = ConvertScreenToWorld(GetLineLength(p2.x, p2.z, p3.x, p3.z), settings, false);
    float side = 0.0f;
    // The base angle is that of the side from the fourth point to the first, which in a rectangle
    // runs parallel to the second side, b.
    float degrees = GetLineLengthAndAngle(p4.x, p4.z, p1.x, p1.z, &side) * kDegreesPerRadian;
    // When the first side is at least as long, the text turns a quarter to follow it. With sides
    // of 144 and 120 the turn is made; with 120 and 144 the angle stays.
    if (a >= b)
        degrees -= 90.0f;
    place.degrees = ReadableTextAngle(degrees);
    return place;
}

int32_t RoomLabelWidth(double measuredWidth)
{
    int32_t width = static_cast<int32_t>(std::lround(measuredWidth));
    // A text that could not be measured still gets a usable width: 0 becomes 100, and the result
    // is 110.
    if (width == 0)
        width = 100;
    // The cast drops the fraction: a measured 57.4 rounds to 57, times 1.1 is 62.7, and the result
    // is 62.
    return static_cast<int32_t>(static_cast<double>(width) * 1.1);
}

void AddRoomTextObjects(Layer* floor, Layer* holding)
{
    if (!floor || !holding)
        return;
    const LOGFONT font = RoomLabelFont();
    for (Objex* room = holding->firstObject; room; room = room->next) {
        if (!room->name || !*room->name)
            continue;
        const std::optional<RoomLabelPlace> place = RoomLabelPlacement(room);
        if (!place)
            continue;
        Base2DView* view = MainWindowDocumentView();
        // With no document view the measure is 0, so the label falls back to the width of 110.
        const double measured = view ? view->textMetricsForStringWithFontInfo(room->name, &font).width() : 0.0;
        const int32_t width = RoomLabelWidth(measured);
        char* text = CopyText(room->name);
        auto* labelFont = new (std::nothrow) LOGFONT(font);
        const Vector3 centre{place->x, 0.0f, place->z};
        // All four corners start at the centre, so the outline has no extent of its own; the width
        // travels in param2 and optionFlags.
        const Vector3 corners[4] = {centre, centre, centre, centre};
        const Vector3 straight[4] = {};
        Objex* label = text && labelFont ? BuildClosedPoly(corners, nullptr, straight, straight, nullptr, nullptr, 4,
                                                           floor, true)
                                         : nullptr;
        // Nothing owns the text and font until they are stored in the label, so a failure at any
        // of the three allocations has to free them here. The other rooms still get their labels.
        if (!label) {
            delete[] text;
            delete labelFont;
            continue;
        }
        label->type = kDynamicTextObj;
        label->closed = 1;
        label->planBits = kRoomPlans::kFloor;
        label->typeData = text;
        label->param1 = place->degrees;
        label->param2 = static_cast<float>(width);
        label->param3 = 0.0f;
        label->optionFlags = width;
        // The font pointer is stored as an integer, and from here on the label owns it.
        label->optionValue = reinterpret_cast<intptr_t>(labelFont);
        RecomputeObjectBounds(label);
        SelectObj(label, kDeselect, 0);
    }
}

void DrawRoomText(Objex* object)
{
    if (!object || !object->name || !gCurDocument || !gCurDocument->itsDocState)
        return;
    const std::optional<RoomLabelPlace> place = RoomLabelPlacement(object);
    if (!place)
        return;
    DocState* settings = gCurDocument->itsDocState;
    // The font is swapped in the document's settings because DrawNormalText is given none. The
    // early returns come before the swap, so the saved font is put back on every path.
    const LOGFONT saved = settings->textFont;
    settings->textFont = RoomLabelFont();
    DrawNormalText(object->name, place->x, place->z, place->degrees);
    settings->textFont = saved;
}

void ChambrinoDrawNormalText(const char* text, float x, float z, float degrees)
{
    const DocState* settings = CurrentDocState();
    if (!settings)
        return;
    const RGBColor white{65535, 65535, 65535};
    DrawNormalTextOnBox(text, x, z, degrees, gPrinting ? &white : &settings->planBackgroundColor);
}
