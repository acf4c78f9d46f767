/*
 * Hands the colour and material categories to the host's menu builder; the others get an empty
 * menu, not a null pointer.
 */
#include "tools/common/live_view/paint_content_menu.h"

#include "engine/model/library_pages.h"
#include "shell/core/context_menu_factory.h"

#include <QMenu>

QMenu* PaintOnlyContentActionMenu(void* target, int16_t categoryType, int16_t libraryType, QWidget* parent)
{
    if (categoryType == kColorsCategory || categoryType == kMaterialsCategory)
        return HostContentActionMenu(target, categoryType, libraryType, parent);
    return new QMenu(parent);
}
