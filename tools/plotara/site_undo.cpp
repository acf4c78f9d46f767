/*
 * Adds the survey's legs to each undo snapshot and reads them back, so the leg list and the drawn
 * line change together. Saving and restoring use the shared routines, with WritePlotaraElements
 * and ReadPlotaraElements passed in for the extra block. That block is a run of tagged legs closed
 * by an end tag, and the writer and reader must agree on field order and widths. After a
 * successful undo or redo step the floor pop-up and the coordinate table are refreshed.
 */
#include "tools/plotara/site_undo.h"

#include "tools/plotara/survey_edits.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "tools/plotara/survey_points.h"

namespace {

// One leg's fields in snapshot order (the meridian right after the ID).
void WriteSurveyListNode(const SurveyPoint& leg)
{
    WriteShort(kSurveyLegTag);
    WriteLong(leg.pointID);
    WriteUShort(leg.meridian);
    WriteShort(leg.degrees);
    WriteShort(leg.minutes);
    WriteShort(leg.seconds);
    WriteUShort(static_cast<uint16_t>(leg.lineDirection));
    WriteFloat(leg.length);
}

// The leg's tag has already been consumed by the calling loop, so reading starts at the point ID.
// Returns false if the stream failed on any field.
bool ReadSurveyListNode(SurveyPoint* leg)
{
    uint16_t direction = 0;
    ReadLong(&leg->pointID);
    ReadUShort(&leg->meridian);
    ReadShort(&leg->degrees);
    ReadShort(&leg->minutes);
    ReadShort(&leg->seconds);
    ReadUShort(&direction);
    ReadFloat(&leg->length);
    // The direction is stored unsigned and cast back here; a value of -1 is written as 65535 and
    // becomes -1 again.
    leg->lineDirection = static_cast<int16_t>(direction);
    return !StreamReadFailed();
}

}  // namespace

void WritePlotaraElements()
{
    // The list head is a placeholder without a leg of its own, so writing starts at its successor.
    // A null head yields just the end tag.
    for (const SurveyListNode* node = gSurveyListHead ? gSurveyListHead->next : nullptr; node; node = node->next)
        WriteSurveyListNode(node->point);
    WriteShort(kSurveyEndTag);
}

void ReadPlotaraElements()
{
    if (!gSurveyListHead || !gCurSurvey)
        return;
    // The old legs go first, since the loop appends and would otherwise add the restored legs
    // after the current ones.
    ClearSurveyList(gSurveyListHead);
    // Any tag but the end is a leg, as the writer never puts anything else.
    int16_t tag = 0;
    // The size test comes first, so a block that stops without an end tag ends the loop instead of
    // forcing a failed read.
    while (StreamBytesLeft() >= sizeof(tag) && ReadShort(&tag) != kSurveyEndTag && !StreamReadFailed()) {
        SurveyPoint leg{};
        // The leg is read into a local and joins the list only when complete, so a half-read leg
        // never reaches the survey.
        if (!ReadSurveyListNode(&leg))
            break;
        SurveyListNode* node = NewSurveyListNode();
        if (!node)
            break;
        node->point = leg;
        AddSurveyListNode(gSurveyListHead, node);
    }
    // A cut block costs only its last leg: the design was read whole.
    ClearStreamReadFailure();
}

int PlotaraSaveState(const char* path) { return SaveStateWith(path, &WritePlotaraElements); }

int PlotaraRestoreState(const char* path) { return RestoreStateWith(path, nullptr, &ReadPlotaraElements); }

void PlotaraDoUndo()
{
    // Nothing is refreshed when the ring could not step. The table callback is optional and is
    // tested before use.
    if (StepUndoRing(true)) {
        ShowCurrentFloorInPopUp(gCurDocument);
        if (gSurveyTableReload)
            gSurveyTableReload();
    }
}

void PlotaraDoRedo()
{
    if (StepUndoRing(false)) {
        ShowCurrentFloorInPopUp(gCurDocument);
        if (gSurveyTableReload)
            gSurveyTableReload();
    }
}

std::string PlotaraUndoSnapshotNamePrefix() { return "com.velmorworks.Plotara_"; }
