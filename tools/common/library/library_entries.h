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

class ContentCategoryItem;

void ToolRebuildSymEntryListForItem(ContentCategoryItem& item);
void ToolRebuild3DObjectSymEntryListForItem(ContentCategoryItem& item);
void ToolRebuildTrimSymEntryListForItem(ContentCategoryItem& item);
