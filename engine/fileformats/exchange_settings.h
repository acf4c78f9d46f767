#pragma once
// The settings section of a host-to-tool exchange file: tag 100 and a
// selection of the document settings in an order of its own, and from 10000
// on the saved 3D views and the palettes after it. A tool's result has none.

#include <cstdint>

struct DocState;

// The settings section for sWriteVersion; nothing without settings. From
// 10000 on the saved views and the palettes follow. Surfaces of the settings
// that use a palette entry take the entry's colour and scale first.
void DoWritePlugInDocState();
void DoWritePlugInLiveViews();
void DoWritePlugInPalettes();

// Reads the section of sInputVersion into a new settings record with every
// default, which then replaces the current document's settings (also when
// the tag is not 100: nothing more of the section is read then). The text
// font of the section goes to gTextFontInfo. From 10000 on the saved views and
// palettes are read. False when the section is damaged.
bool DoReadPlugInDocState();
// Replace the saved views and the palettes of the current document.
bool DoReadPlugInLiveViews();
bool DoReadPlugInPalettes();

// The settings fields alone (tag 100 and the rows of the version), for tests
// and for readers that keep their own record.
void WritePlugInSettingsFields(DocState* settings);
bool ReadPlugInSettingsFields(DocState* settings);
