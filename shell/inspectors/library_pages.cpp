/*
 * Brings the shared content panel into line with the chosen style, and does nothing when there is
 * no such panel.
 */
#include "shell/inspectors/library_pages.h"

#include "shell/inspectors/content_palette_controller.h"

void FollowStyleOnLibraryPage(bool custom, int32_t page, bool lockPageChoice, bool onlyWhenHidden)
{
    ContentPaletteController* panel = ContentPaletteController::sharedContentPaletteController();
    if (!panel)
        return;
    if (!custom) {
        panel->setCategorySelectionAbility(true);
        return;
    }
    panel->selectCategoryFirstSymEntry(page, true);
    panel->setCategorySelectionAbility(!lockPageChoice);
    // Without onlyWhenHidden, a panel already on screen is shown again too.
    if (!onlyWhenHidden || !panel->isVisible())
        panel->showWindow();
}

