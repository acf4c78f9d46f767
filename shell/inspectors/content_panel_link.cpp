/*
 * Locks the content panel to one library page and later frees the choice; without a shared panel
 * both calls do nothing.
 */
#include "shell/inspectors/content_panel_link.h"

#include "shell/core/app_controller.h"
#include "shell/core/content_panel.h"

void ShowLockedLibraryPage(int page)
{
    ContentPanel* panel = SharedContentPanel();
    if (!panel)
        return;
    panel->selectCategoryFirstSymEntry(page, true);
    panel->setCategorySelectionAbility(false);
    AppController* app = AppController::sharedAppController();
    // Without an application controller the page stays selected and locked, but no window is
    // shown.
    if (FloatingPanel* window = app ? app->panel(AppController::kContentLibrary) : nullptr; window && !window->isVisible())
        window->show();
}

void AllowLibraryPageChoice()
{
    if (ContentPanel* panel = SharedContentPanel())
        panel->setCategorySelectionAbility(true);
}
