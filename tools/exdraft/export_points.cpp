/*
 * Gathers plan points into the shared point list, writes them as one record, and prepares record
 * text. WritePointRecord empties the list before collecting. CollectPoints alone adds to what is
 * already there, so a caller can build one record in several steps.
 */
#include "tools/exdraft/export_points.h"

#include "engine/model/objects.h"
#include "platform/mac_roman.h"
#include "tools/common/cad/export_records.h"
#include "tools/common/cad/record_stream.h"

#include <QString>

int32_t ExportWhiteWord() { return VelmorColorWord(RGBColor{65535, 65535, 65535}); }

void CollectPoints(std::initializer_list<PlanPoint> points)
{
    for (const PlanPoint& p : points)
        AppendPointToDXFObjectList(p.x, p.z);
}

void WritePointRecord(int32_t type, std::initializer_list<PlanPoint> points, int32_t color, int32_t fillColor,
                      uint8_t filled, float width, int16_t penStyle, int32_t fillPattern)
{
    ClearDXFObjectList();
    CollectPoints(points);
    ExportASDXFObject(type, color, fillColor, filled, width, penStyle, fillPattern);
}

std::string StreamText(const char* text)
{
    if (!text)
        return {};
    const QByteArray bytes(text);
    const QString decoded = QString::fromUtf8(bytes);
    // Bytes that are not UTF-8 come back as U+FFFD and are read as Mac OS Roman.
    if (!decoded.contains(QChar::ReplacementCharacter))
        return text;
    return MacRomanToUtf8(text);
}

bool FirstPlanPoints(const Objex* object, PlanPoint* points, int n)
{
    // An object with three points and n = 4 fills three slots and then returns false, so the array
    // is only meant for use after true. A null object fails at once for n above zero.
    const Poinz* point = object ? object->firstPoint : nullptr;
    for (int i = 0; i < n; ++i, point = point->next) {
        if (!point)
            return false;
        points[i] = PlanPositionOf(point);
    }
    return true;
}
