#pragma once
// The starter library that ships with the suite. Its built-in materials and
// trims lie in the machine-wide support folder, where the engine reads them.
// The content users own and change (plants, paint, objects, symbols,
// templates, door, window and trim definitions) ships below the folder
// kStarterSharedFolder of the machine-wide support folder, laid out as the
// shared-users folder, and is copied into the user's shared folder once:
// the library lists and the organizer work there.

#include "engine/model/support_folders.h"

inline constexpr const char* kStarterSharedFolder = "Shared";
// The file in the shared maker folder that marks the starter content copied.
inline constexpr const char* kStarterStampFile = ".starter-library";

// The shipped shared content: the machine-wide support folder and
// kStarterSharedFolder; nothing when the support folder is unknown.
OptionalPath StarterLibrarySharedPath();

// Copies the shipped shared content into the shared-users folder unless that
// was done before (the stamp). Files already there are kept as they are, so
// nothing of the user's is ever replaced. True when the copy is complete or
// was made before; false when nothing ships or the copy failed (it is tried
// again on the next start).
bool InstallStarterLibrary();
