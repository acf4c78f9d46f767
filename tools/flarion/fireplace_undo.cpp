#include "tools/flarion/fireplace_undo.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/little_endian_fields.h"
#include "engine/fileformats/undo_snapshots.h"
#include "tools/flarion/fireplace_state.h"
#include "tools/flarion/fireplace_window.h"

#include <optional>

namespace {

// The part's fields in order, no pad bytes; the tags are the caller's.
template <typename Io, typename State>
void FlarionElementFields(Io& io, State& s)
{
    io.Value(s.faceInclude);
    io.Value(s.faceWidth);
    io.Value(s.faceHeight);
    io.Value(s.faceDepth);
    io.Value(s.faceTextureID);
    io.Value(s.faceColor);
    io.Value(s.faceTextureScale);

    io.Value(s.fireboxWidth);
    io.Value(s.fireboxHeight);
    io.Value(s.fireboxDepth);
    io.Value(s.fireboxElevation);
    io.Value(s.fireboxTextureID);
    io.Value(s.fireboxColor);
    io.Value(s.fireboxTextureScale);

    io.Value(s.hearthInclude);
    io.Value(s.hearthWidth);
    io.Value(s.hearthHeight);
    io.Value(s.hearthDepth);
    io.Value(s.hearthTextureID);
    io.Value(s.hearthColor);
    io.Value(s.hearthTextureScale);
    io.Value(s.angledHearth);

    io.Value(s.mantleInclude);
    io.Value(s.mantleWidth);
    io.Value(s.mantleHeight);
    io.Value(s.mantleDepth);
    io.Value(s.mantleElevation);
    io.Value(s.mantleTextureID);
    io.Value(s.mantleColor);
    io.Value(s.mantleTextureScale);

    io.Value(s.chimneyInclude);
    io.Value(s.chimneyWidth);
    io.Value(s.chimneyHeight);
    io.Value(s.chimneyDepth);
    io.Value(s.chimneyElevation);
    io.Value(s.chimneyTextureID);
    io.Value(s.chimneyColor);
    io.Value(s.chimneyTextureScale);

    io.Value(s.chimneyPotInclude);
    io.Value(s.chimneyPotWidth);
    io.Value(s.chimneyPotHeight);
    io.Value(s.chimneyPotDepth);
    io.Value(s.chimneyPotElevation);
    io.Value(s.chimneyPotTextureID);
    io.Value(s.chimneyPotColor);
    io.Value(s.chimneyPotTextureScale);
}

// The part read from the snapshot being restored, held until the design
// itself has replaced the document's.
std::optional<FireplaceState> sRestoredElements;

void WriteElementsTrailer() { WriteFlarionElements(); }

void ReadElementsTrailer()
{
    sRestoredElements.reset();
    if (!gCurFireplace)
        return;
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
    FlarionElementFields(writer, *gCurFireplace);
    writer.Value(kFlarionElementsEndTag);
}

bool ReadFlarionElements(FireplaceState* state)
{
    if (!state || StreamBytesLeft() < sizeof(int16_t))
        return false;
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
    FlarionElementFields(reader, read);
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
    sRestoredElements.reset();
    const int restored = RestoreStateWith(path, &TakeRestoredElements, &ReadElementsTrailer);
    sRestoredElements.reset();
    return restored;
}

int FlarionStoreUndo(const char* name) { return HostStoreUndo(name); }

void FlarionDoUndo() { StepUndoRing(true); }

void FlarionDoRedo() { StepUndoRing(false); }

std::string FlarionUndoSnapshotNamePrefix() { return "com.velmorworks.Flarion_"; }
