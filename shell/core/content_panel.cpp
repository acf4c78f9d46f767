#include "shell/core/content_panel.h"

#include "shell/core/app_controller.h"
#include "shell/library/content_library_manager.h"

ContentPanel* SharedContentPanel()
{
    AppController* app = AppController::sharedAppController();
    return app ? dynamic_cast<ContentPanel*>(app->panel(AppController::kContentLibrary)) : nullptr;
}

void RebuildShownTrimCategory()
{
    ContentPanel* panel = SharedContentPanel();
    ContentCategoryItem* item = panel ? panel->selectedCategoryItem() : nullptr;
    if (!item || item->categoryType() != kTrimCategory)
        return;
    switch (item->libraryType()) {
    case 12:
    case 14:
    case 16:
    case 17:
        ContentLibraryManager::sharedContentLibraryManager().rebuildSymEntryListForItem(*item);
        panel->refreshContentView();
        break;
    default: break;
    }
}
