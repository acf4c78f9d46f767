#pragma once
// The object menu of the tool programs that show a plan (the room, site
// survey, scale-model, cabinet, export and import tools): the host's menu
// acting on the object clicked (a top-level group is not stood for by its
// first child), without items that launch other tools and without the
// professional-edition objects' items. Each of those programs installs it
// from its replacements.cpp.

#include "shell/core/context_menu_factory.h"

// ObjectContextMenuRulesFor.
ObjectContextMenuRules PlanToolObjectContextMenuRules();
