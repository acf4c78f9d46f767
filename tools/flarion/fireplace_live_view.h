#pragma once
// The fireplace tool's 3D view in its main window. Only colours, materials
// and custom materials may be dropped on it (each goes to the whole
// fireplace component under the pointer); its menu items include the
// fireplace's face commands and toggles.

#include "tools/common/live_view/main_window_live_view.h"

class QAction;
class QMenu;

class FireplaceLiveViewOGLView : public MainWindowLiveViewOGLView {
public:
    explicit FireplaceLiveViewOGLView(QWidget* parent = nullptr);

    // Refuses every library type but colours, materials and custom
    // materials; those are applied as the shared view applies them.
    bool performDragOperation(const QMimeData* data, QPoint where, Qt::KeyboardModifiers keys) override;

    // Enables, ticks and retitles the item by its tag; every item stays
    // enabled without a document.
    bool validateMenuItem(QAction* item);
    void validateMenu(QMenu* menu);

    // The 3D view's actions; those with a command take the item's tag. They
    // act on the main window's 3D view: the tool has no 3D panel.
    void resetLV3DView(QAction* item);
    void setLVInteractionMethod(QAction* item);
    void setLVWalkThroughElevation(QAction* item);
    void setLVFlyAroundAltitude(QAction* item);
    void setRenderQuality(QAction* item);
    void setShadowQuality(QAction* item);
    void showLVAndRenderFinal(QAction* item);
    void showLVAndRenderShadows(QAction* item);
    void showLVRenderProperties(QAction* item);
    void showLVLightProperties(QAction* item);

    // The fireplace's actions; the item's tag is the command.
    void workOnFace(QAction* item);
    void toggleHearth(QAction* item);
    void toggleMantle(QAction* item);
    void toggleChimney(QAction* item);
    void toggleChimneyPot(QAction* item);
    // The save panel of the fireplace as a 3D object file.
    void export3DObject(QAction* item);
};
