#pragma once
// The fireplace tool's start-up on the host's exchange file: the design is
// read with the tool's section readers (fireplace_hub.h), the tool's display
// settings are forced on it, and the fireplace being edited, when its stored
// record is sound, is rebuilt from that record.

#include "engine/model/records.h"

struct DocState;

// The tool's default plan colours ("BackgroundColorKey", "ForegroundColorKey"),
// 8-bit components as the preferences hold them.
inline constexpr int kFireplaceBackgroundRGB[3] = {166, 182, 172};
inline constexpr int kFireplaceForegroundRGB[3] = {205, 190, 177};
// A preference colour's component (0 to 1) as a document colour's 16-bit one:
// ×255 truncated, then ×257.
RGBColor FireplaceDocumentColor(const double rgb[3]);

// The display settings the tool forces on the design it was handed; the
// background goes with the ground texture, the foreground (the lot's
// colour) with the lot texture.
void ForceFireplaceToolSettings(DocState* settings, RGBColor background, RGBColor foreground);

// Reads the file into the current document for the tool: false when it
// cannot be read, its version is not one of the seven or a floor layer is
// missing. On success the design is empty, "First Floor" is current and the
// link state holds what the tool keeps of the host's design; the current
// record takes the single style's defaults.
bool ReadFireplaceExchangeFile(const char* path);

// The fireplace being edited rebuilt from its stored record, turned as in the
// host; false when no sound record names it (the tool then designs a new
// one).
bool RebuildEditedFireplace();
