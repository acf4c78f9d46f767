#pragma once
// The parts of the settings that no build of 3D pieces reads: the file paths,
// the saved view's name, the colour swatches and the text font. They are two
// thirds of the record, and every wall, roof and frame a read leaves owing
// asks whether the settings changed since the last one kept
// (KeepOwedBuildState), so that check leaves them out. A build that comes to
// read one of them must take it off this list: the test that changes each of
// them around builds of every owed kind fails until it does.

#include "engine/model/doc_state.h"

#include <cstddef>

struct SettingsSpan {
    std::size_t offset, size;
};

// In the order of the record.
inline constexpr SettingsSpan kSettingsNoBuildReads[] = {
    {offsetof(DocState, customColorTable), sizeof(DocState::customColorTable)},
    {offsetof(DocState, traceImagePath), sizeof(DocState::traceImagePath)},
    {offsetof(DocState, textFont), sizeof(DocState::textFont)},
    {offsetof(DocState, backgroundTexturePath), sizeof(DocState::backgroundTexturePath)},
    {offsetof(DocState, lotTexturePath), sizeof(DocState::lotTexturePath)},
    {offsetof(DocState, terrainFilePath), sizeof(DocState::terrainFilePath)},
    {offsetof(DocState, currentLiveViewName), sizeof(DocState::currentLiveViewName)},
};
