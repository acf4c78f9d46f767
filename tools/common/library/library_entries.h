#pragma once
// The tools' entry lists of the content library: as the shared builders,
// except that the 3D object list takes only ".QOB" files, the built-in trim
// previews have one name form ("<prefix><n>.QPV") whatever the measurement
// system and need no document, and no rebuild re-selects a remembered
// entry: the node keeps its selection index as a number, so that after a
// deletion on disk the same index shows the next entry.
//
// Fills the shell's RebuildSymEntryListForItem slot (shell/library/slots.h)
// through InstallToolLibraryCategories (library_categories.h).

#include <cstdint>

class QMenu;
class QWidget;

class ContentCategoryItem;

void ToolRebuildSymEntryListForItem(ContentCategoryItem& item);
void ToolRebuild3DObjectSymEntryListForItem(ContentCategoryItem& item);
void ToolRebuildTrimSymEntryListForItem(ContentCategoryItem& item);

// The action button (ContentActionsOffered slot): only the object and plant
// pages (their finders) and a colour category with a colour entry selected
// (its colour change) offer a menu; materials, trim, templates, custom doors
// and windows and accessories have none.
bool ToolContentActionsOffered(int16_t categoryType, int16_t libraryType, bool entrySelected);
// The action menu (ContentActionMenu slot, shell/core/context_menu_factory.h):
// the objects' "Find Object by Name...", the plants' finder, search by name
// and hardiness zones, the colours' "Change Color..." (tag 12000); every
// other page an empty menu. The items carry their action as the panel takes
// it; the target is not used.
QMenu* ToolContentActionMenu(void* target, int16_t categoryType, int16_t libraryType, QWidget* parent);
