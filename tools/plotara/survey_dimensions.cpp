/*
 * Labels the straight legs of the property line on the plan. PlotaraDimensionWallSegment receives
 * each segment from the shared dimension code, DrawSurveyDimensionLine places the label beside the
 * projected line, and DrawSurveyDimensionText finds the leg and draws the words built by
 * SurveyLabelText. The link between drawing and survey is the point ID on the segment's end
 * corner. A corner without a matching leg gets no label.
 */
#include "tools/plotara/survey_dimensions.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/readouts.h"
#include "engine/model/splines.h"
#include "engine/model/units.h"
#include "engine/model/whole_numbers.h"
#include "engine/plan/dimension_objects.h"
#include "engine/plan/plan_text.h"
#include "platform/mac_roman.h"
#include "engine/plan/view_steps.h"
#include "tools/plotara/survey_points.h"

#include <cstdio>

// Other object types and missing arguments go to the host's version. A property line segment that
// is not straight gets no label. The end corner b is handed on because it carries the ID of the
// leg that finishes there.
void PlotaraDimensionWallSegment(Objex* object, Poinz* a, Poinz* b, uint8_t side)
{
    if (!object || !a || !b || object->type != kPropertyLineObj) {
        HostDimensionWallSegment(object, a, b, side);
        return;
    }
    // The side as the host's property line dimension takes it.
    if (IsStraightSegment(a, b))
        DrawSurveyDimensionLine(b, a->position.x, a->position.z, b->position.x, b->position.z,
                                static_cast<uint8_t>(!side));
}

// Joins the parts that are switched on. For leg 3 with notation N and length L, all three flags
// give "3: N - L"; without the notation it is "3: L". With every flag off the text is empty, which
// the caller treats as nothing to draw.
std::string SurveyLabelText(const SurveyPoint& leg, const SurveySettings& settings)
{
    std::string text;
    if (settings.showPointID) {
        char id[32];
        std::snprintf(id, sizeof id, "%ld: ", static_cast<long>(leg.pointID));
        text += id;
    }
    if (settings.showCoordinate) {
        switch (settings.coordinateSystem) {
        case kCoordAzimuth: text += ConvertAzimuthToString(leg); break;
        case kCoordRelative: text += ConvertRelativeToString(leg); break;
        default: text += ConvertBearingToString(leg); break;
        }
        // This space and the "- " put before the length together make the " - " separator.
        text += ' ';
    }
    if (settings.showSegmentLength) {
        std::string length;
        ConvertInchesToStr(leg.length, &length);
        text += settings.showCoordinate ? "- " + length : length;
    }
    return text;
}

void DrawSurveyDimensionLine(const Poinz* end, float x1, float z1, float x2, float z2, uint8_t side)
{
    if (!CurrentDocState())
        return;
    ViewPoint p1;
    ViewPoint p2;
    ProjectPlanLine(x1, z1, x2, z2, &p1, &p2);
    // Turns a quarter turn from the line's direction on the view, one way or the other by side, to
    // get the direction in which the label moves away.
    const float out = AngleBetween(p1, p2) + (side ? kQuarterTurn : -kQuarterTurn);
    // The shared dimension's offset of 5 and 10 more: clear of the line.
    const ViewPoint shift = Step(out, ZoomF(15.0f));
    // Both ends move by the same shift, so the label stays parallel to its leg.
    DrawSurveyDimensionText(end, p1.x + shift.x, p1.y + shift.y, p2.x + shift.x, p2.y + shift.y);
}

void DrawSurveyDimensionText(const Poinz* end, float x1, float y1, float x2, float y2)
{
    const DocState* settings = CurrentDocState();
    if (!end || !gSurveyListHead || !gCurSurvey || !settings)
        return;
    // The first corner carries -1, which belongs to no leg, so the null result is an ordinary
    // case.
    const SurveyListNode* leg = GetSurveyListNodeByPointID(gSurveyListHead, end->pointSpareLong);
    if (!leg)
        return;
    const std::string text = SurveyLabelText(leg->point, *gCurSurvey);
    if (text.empty())
        return;
    // A copy, so scaling the height for the zoom leaves the document's font as it was.
    LOGFONT font = settings->textFont;
    // Taking off 0.5 before truncating rounds a negative height to the nearest whole number: -6.7
    // becomes -7.2 and then -7. A height of 0 would make the system pick its default size, so a
    // tiny result is held at -1.
    font.lfHeight = TruncToLong(ZoomF(static_cast<float>(font.lfHeight)) - 0.5);
    if (font.lfHeight == 0)
        font.lfHeight = -1;
    // Plan text is in the suite's 8-bit set; the notations are written in UTF-8.
    DrawDimensionLabel(x1, y1, x2, y2, Utf8ToMacRoman(text), font, settings->clearViewColor);
}
