#pragma once
// The viewpoint menus of the tools whose 3D view shows one design rather
// than a lot: the shared four viewpoints (5154, 5153, 5151, 5152) titled by
// the design's edges. The pop-up form begins with the pull-down's face item.

class QMenu;
class QWidget;

QMenu* ToolbarDesignViewpointMenu(QWidget* parent);
QMenu* DesignViewpointMenu(QWidget* parent);
