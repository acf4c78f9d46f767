#pragma once
// The import tool's run: start-up reads the host's design from the exchange
// file and opens the import panel (an open panel for DXF and DWG files with
// the unit menu); an accepted panel has the kit read the file, turns its
// drawing into plan objects on the current floor, writes them back into the
// exchange file and quits with the update notice. Every other way out tells
// the host that no update comes, so that it never waits for ever; a file
// that gives nothing is named to the user before the tool closes.

#include <cstdint>

// The program's run (the full build only).
void IndraftDidFinishLaunching();
void DisplayDXFImportPanel();
// The tool's quit: the no-update notice unless the host was told already.
void IndraftTerminateApplication();
