#pragma once
// The door/window tool's plan context menus: a short background menu, and
// an object menu whose outlines offer their order and a conversion to the
// other component kinds ("Convert to").

#include "engine/model/view_rects.h"

class QMenu;
class QWidget;
struct ClickInfo;

// Conversion targets of the "Convert to" submenu.
inline constexpr int kConvertToCasingTag = 20004;
inline constexpr int kConvertToPanelTag = 20005;
inline constexpr int kConvertToGrillTag = 20006;

// "Grid Properties...", "Show Grid", "Snap to Grid", a separator, "Paste".
QMenu* ComponentToolBaseContextMenu(QWidget* parent);
// Null without a hit object and for the kinds without a menu (doors,
// windows, components, accessories, skylights, dormers). Records the hit
// object itself (a group stands for itself) and its root.
QMenu* ComponentToolObjectContextMenu(const ClickInfo* click, QWidget* parent);

// The toolbar's toolset menu: "Casings", "Panels", "Grills" (the toolsets'
// numbers as tags), each choosing its toolset ("setToolset:").
QMenu* ComponentToolToolbarToolsetMenu(QWidget* parent);

// The plan click seams' pop-ups of the two menus.
void PopUpComponentToolBaseContextMenu(QWidget* view, POINT where);
void PopUpComponentToolObjectContextMenu(QWidget* view, POINT where, const ClickInfo& click);
