#include "shell/core/content_panel.h"

#include "shell/core/app_controller.h"

ContentPanel* SharedContentPanel()
{
    AppController* app = AppController::sharedAppController();
    return app ? dynamic_cast<ContentPanel*>(app->panel(AppController::kContentLibrary)) : nullptr;
}
