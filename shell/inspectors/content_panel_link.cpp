#include "shell/inspectors/content_panel_link.h"

void ShowLockedLibraryPage(int) {}

void AllowLibraryPageChoice() {}
