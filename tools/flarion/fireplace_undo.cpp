/*
 * Adds the fireplace's component fields as a tagged part to the shared undo snapshots, through
 * callbacks given to the common save and restore routines. On a restore one callback parses the
 * part into sRestoredElements and another moves it into gCurFireplace, so a part that cannot be
 * read never reaches the record.
 */
#include "tools/flarion/fireplace_undo.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/little_endian_fields.h"
#include "engine/fileformats/undo_snapshots.h"
#include "tools/flarion/fireplace_state.h"
#include "tools/flarion/fireplace_state_fields.h"
#include "tools/flarion/fireplace_window.h"

#include <optional>

namespace {

// The part read from the snapshot being restored, held until the design
// itself has replaced the document's.
std::optional<FireplaceState> sRestoredElements;

void WriteElementsTrailer() { WriteFlarionElements(); }

void ReadElementsTrailer()
{
    sRestoredElements.reset();
    if (!gCurFireplace)
        return;
    // Starts from the current record, so the style, active face and rotation, which the part
    // lacks, survive the assignment of the whole record later.
    FireplaceState read = *gCurFireplace;
    if (ReadFlarionElements(&read))
        sRestoredElements = read;
}

void TakeRestoredElements()
{
    if (sRestoredElements && gCurFireplace)
        *gCurFireplace = *sRestoredElements;
    sRestoredElements.reset();
    UpdateFireplaceDimensionControls();
}

}  // namespace

void WriteFlarionElements()
{
    if (!gCurFireplace)
        return;
    LittleEndianWriter writer;
    writer.Value(kFlarionElementsTag);
    // Without pads the elements take 410 bytes; the two tags make it the 414 of
    // kFlarionElementsSize.
    FireplaceElementFields(writer, *gCurFireplace, false);
    writer.Value(kFlarionElementsEndTag);
}

bool ReadFlarionElements(FireplaceState* state)
{
    if (!state || StreamBytesLeft() < sizeof(int16_t))
        return false;
    // The tag's two bytes are consumed even when they do not match.
    int16_t tag = 0;
    ReadStdShort(&tag);
    if (tag != kFlarionElementsTag)
        return false;
    if (StreamBytesLeft() < kFlarionElementsSize - sizeof(int16_t)) {
        MarkStreamReadFailed();
        return false;
    }
    FireplaceState read = *state;
    LittleEndianReader reader;
    FireplaceElementFields(reader, read, false);
    int16_t endTag = 0;
    ReadStdShort(&endTag);
    if (StreamReadFailed())
        return false;
    *state = read;
    return true;
}

int FlarionSaveState(const char* path) { return SaveStateWith(path, &WriteElementsTrailer); }

int FlarionRestoreState(const char* path)
{
    // Cleared before and after, so a restore that stops early can neither apply nor leave behind
    // elements from another snapshot.
    sRestoredElements.reset();
    const int restored = RestoreStateWith(path, &TakeRestoredElements, &ReadElementsTrailer);
    sRestoredElements.reset();
    return restored;
}

int FlarionStoreUndo(const char* name) { return HostStoreUndo(name); }

void FlarionDoUndo() { StepUndoRing(true); }

void FlarionDoRedo() { StepUndoRing(false); }

std::string FlarionUndoSnapshotNamePrefix() { return "com.velmorworks.Flarion_"; }
