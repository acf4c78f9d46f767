#pragma once
// What the 3D view's export dialog and print sheet share: the quality
// pop-up's items and the reading of their size fields.

#include "engine/model/replaceable.h"

#include <QString>

#include <cstdint>
#include <optional>

class QComboBox;
class QLineEdit;

// Empties the pop-up and fills it with the five render qualities, each
// item's data its tag.
void FillRenderQualityPopUp(QComboBox* popUp);
// The same with the five image formats.
void FillImageFormatPopUp(QComboBox* popUp);
// The tag of the selected item; 0 without one.
int SelectedTag(const QComboBox* popUp);

// The whole number a size field starts with, at least 16; a number too large
// for any picture stays too large (it is refused later, not cut down).
int64_t ExportSideFromText(const QString& text);
// The side typed into a size field, checked: a whole number of pixels from 1
// up to the most any picture holds, raised to 16. A refused text is named
// under the field and nothing is returned. A tool program that reads the
// fields otherwise varies it (shell/core/slots.h).
std::optional<int64_t> HostTakeExportSide(QLineEdit* field);
extern Replaceable<std::optional<int64_t>(QLineEdit*)> TakeExportSide;
// Draws the picture of an export or a print once the 3D window has the asked
// size. The host's draws at every quality (RenderLiveViewUsingQuality); a
// tool program whose "Current Image" is the picture shown varies it
// (shell/core/slots.h).
void HostRenderLiveViewForExport(int16_t quality);
extern Replaceable<void(int16_t)> RenderLiveViewForExport;
