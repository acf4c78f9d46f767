#pragma once
// The component tool's start-up over the shell (both builds): its registered
// preferences, its windows' title, and what it does once launching is over.
// Only the full build has the shell; the program's main calls these.

#include <QString>

class QDVDocument;

// RegisterPreferenceDefaults: the host's, with the measurement system always
// imperial (3), "ShowGridKey" YES and "GridStyleKey" 1.
void ComponentToolRegisterPreferenceDefaults();

// DocumentDisplayName: every window is titled with the build's name.
QString ComponentToolDocumentDisplayName(const QDVDocument& document);

// The panels the tool shows: its three tool palettes, the inspector and the
// content library (registered before the application's delegate is made).
void StartComponentToolPanels();

// Once the first document and its window are made: the host's design is read
// from the exchange file (when it cannot be, the alert, then the tool quits),
// the preview wall is read from the program's resource, the host's objects
// go, the tool's settings and workspace are set, the preview wall is fitted,
// the plan fitted to the window, and the undo ring starts afresh.
void ComponentToolDidFinishLaunching();

inline constexpr const char* kShowGridKey = "ShowGridKey";
inline constexpr const char* kGridStyleKey = "GridStyleKey";
// The preview wall file among the program's resources.
inline constexpr const char* kWallObjectResource = ":/portano/WallObject.dat";
