/*
 * Turns what was typed in the coordinate sheets into legs and applies additions, corrections and
 * deletions to the survey list. SurveyLegFromEntry brings an entry in one of three notations to a
 * bearing with a length, the form in which the list keeps legs. The add, edit and delete functions
 * then change the list held in gSurveyListHead, redraw the property line, record an undo step and
 * fit the plan, in that order. Table rows and point IDs are the same numbers here, so the IDs must
 * run from 0 without gaps.
 */
#include "tools/plotara/survey_edits.h"

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "tools/plotara/property_line.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

void (*gSurveyFitToWindow)() = nullptr;
void (*gSurveyTableReload)() = nullptr;

namespace {

constexpr float kOneMetreInInches = 39.370079f;

QString Tr(const char* text) { return QCoreApplication::translate("SurveyCoordinateSheets", text); }

void RecordUndo(const QString& name) { StoreUndo(name.toUtf8().constData()); }

// The callback may be null, as it is until a window sets it, and the survey's own flag can switch
// the fitting off.
void FitWhenAsked()
{
    if (gCurSurvey && gCurSurvey->autoFitToWindow && gSurveyFitToWindow)
        gSurveyFitToWindow();
}

// Limits only the upper end; callers pass values whose sign is already dropped.
int16_t Clamp59(int32_t value) { return static_cast<int16_t>(std::min(value, 59)); }

bool HaveSurvey() { return gCurDocument && gCurDocument->itsDocState && gCurSurvey && gSurveyListHead; }

// The smallest row that is not negative, whatever the order: {4, -1, 2} gives 2. With no such row
// the result is -1.
int FirstSelectedRow(const std::vector<int>& rows)
{
    int first = -1;
    for (int row : rows) {
        if (row >= 0 && (first < 0 || row < first))
            first = row;
    }
    return first;
}

}  // namespace

float DefaultSurveyLength()
{
    const DocState* settings = gCurDocument ? gCurDocument->itsDocState : nullptr;
    // Lengths are in inches, so a foot is 12. Without a document the metre applies.
    return settings && settings->unitSystem == 3 ? 12.0f : kOneMetreInInches;
}

SurveyPoint SurveyLegFromEntry(uint16_t notation, SurveyEntry entry)
{
    SurveyPoint leg{};
    const int32_t degrees = std::abs(entry.degrees);
    const int32_t minutes = std::abs(entry.minutes);
    const int32_t seconds = std::abs(entry.seconds);
    float length = std::fabs(entry.length);
    // A leg of no length would put both corners on one point, so zero is replaced by the default.
    if (length == 0)
        length = DefaultSurveyLength();
    if (notation == kCoordBearing) {
        leg.meridian = entry.meridian;
        leg.lineDirection = entry.lineDirection;
        // A bearing cannot pass 90 degrees from its meridian. From 90 on, the minutes and seconds
        // stay at the zeros the leg began with, so 95°20'10" becomes 90°0'0".
        if (degrees >= 90) {
            leg.degrees = 90;
        } else {
            leg.degrees = static_cast<int16_t>(degrees);
            leg.minutes = Clamp59(minutes);
            leg.seconds = Clamp59(seconds);
        }
        leg.length = length;
    } else if (notation == kCoordAzimuth) {
        // The azimuth is cut to 359 degrees at most, then carries its quadrant into the leg:
        // 135°30'0" becomes S 44°30'0" E. The entry's own meridian and direction are ignored.
        ConvertAzimuthToBearing(static_cast<int16_t>(std::min(degrees, 359)), Clamp59(minutes), Clamp59(seconds), &leg);
        leg.length = length;
    } else {
        RelativeOffsets relative{};
        relative.meridian = entry.meridian;
        relative.lineDirection = entry.lineDirection;
        relative.horizontalLength = std::fabs(entry.horizontalLength);
        relative.verticalLength = std::fabs(entry.verticalLength);
        // The default is used only when both offsets are zero; a single zero is a valid leg along
        // an axis.
        if (relative.horizontalLength == 0 && relative.verticalLength == 0)
            relative.horizontalLength = DefaultSurveyLength();
        // The length comes from the two offsets, so the entry's `length` plays no part in this
        // notation.
        ConvertRelativeToBearing(relative, &leg);
    }
    leg.pointID = 0;
    return leg;
}

bool AddSurveyLeg(SurveyPoint leg, const std::vector<int>& selectedRows)
{
    if (!HaveSurvey())
        return false;
    // The node is made before anything changes, so a failed allocation leaves the survey as it
    // was.
    SurveyListNode* node = NewSurveyListNode();
    if (!node)
        return false;
    const int row = FirstSelectedRow(selectedRows);
    // Row 0 goes in right after the head, which holds no leg; another row goes in after the leg
    // numbered one less. With no row, or no such leg, the new leg is appended.
    SurveyListNode* after = row == 0 ? gSurveyListHead
                                     : (row > 0 ? GetSurveyListNodeByPointID(gSurveyListHead, row - 1) : nullptr);
    if (row >= 0 && after) {
        leg.pointID = row;
        node->point = leg;
        // Inserting also raises the IDs behind the node: at row 1 of legs 0, 1, 2 the new leg is 1
        // and the old 1 and 2 become 2 and 3.
        InsertSurveyListNode(after, node);
        ReconstructPropertyLine();
        RecordUndo(Tr("Insert Coordinate"));
    } else {
        leg.pointID = gCurSurvey->nextPointID;
        node->point = leg;
        AddSurveyListNode(gSurveyListHead, node);
        PlotAndConnectSurveyPoint(node);
        RecordUndo(Tr("New Coordinate"));
    }
    FitWhenAsked();
    return true;
}

bool EditSurveyLeg(SurveyPoint leg, const std::vector<int>& selectedRows)
{
    if (!HaveSurvey())
        return false;
    const int row = FirstSelectedRow(selectedRows);
    SurveyListNode* node = row >= 0 ? GetSurveyListNodeByPointID(gSurveyListHead, row) : nullptr;
    if (!node)
        return false;
    // The whole point is overwritten, so the ID is carried over first; otherwise the leg would
    // lose its row.
    leg.pointID = node->point.pointID;
    node->point = leg;
    ReconstructPropertyLine();
    RecordUndo(Tr("Edit Coordinate"));
    FitWhenAsked();
    return true;
}

std::string DeleteCoordinatesUndoName(int n)
{
    if (n == 1)
        return Tr("Delete Coordinate").toStdString();
    // The placeholder is %ld, which QString::arg does not fill, so it is replaced as text.
    return Tr("Delete %ld Coordinates").replace(QStringLiteral("%ld"), QString::number(n)).toStdString();
}

int DeleteSurveyLegsOfRows(const std::vector<int>& rows)
{
    if (!gCurSurvey || !gSurveyListHead)
        return 0;
    // The set drops repeated rows; a row listed twice would otherwise have its node deleted twice.
    const std::set<int> selected(rows.begin(), rows.end());
    // Every leg is found by its ID before any is renumbered.
    std::vector<SurveyListNode*> doomed;
    for (int row : selected) {
        if (SurveyListNode* node = GetSurveyListNodeByPointID(gSurveyListHead, row))
            doomed.push_back(node);
    }
    if (doomed.empty())
        return 0;
    for (SurveyListNode* node : doomed)
        DeleteSurveyListNode(node);
    ReIndexSurveyListNodes(gSurveyListHead);
    int32_t left = 0;
    for (const SurveyListNode* node = gSurveyListHead->next; node; node = node->next)
        ++left;
    // DeleteSurveyListNode leaves the counters alone, so both are set from the list. After
    // deleting two of five legs the IDs are 0 to 2 and the next is 3.
    gCurSurvey->count = left;
    gCurSurvey->nextPointID = left;
    ReconstructPropertyLine();
    const int deleted = static_cast<int>(doomed.size());
    StoreUndo(DeleteCoordinatesUndoName(deleted).c_str());
    FitWhenAsked();
    return deleted;
}
