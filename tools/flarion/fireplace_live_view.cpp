/*
 * Adds the fireplace's rules to the shared 3D view of the main window: which library entries may
 * be dropped, how menu items are enabled and ticked, and where each menu action goes. Menu state
 * is read from the current document's settings at the moment of validation and is not kept here.
 * The actions hand over to the live view controller, the event handler or the fireplace commands,
 * several of them passing the tag stored in the menu item's data.
 */
#ifdef DOMISTO_TOOL_FRAME
#include "tools/flarion/fireplace_live_view.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/render_flags.h"
#include "shell/core/command_numbers.h"
#include "shell/core/event_handler.h"
#include "shell/core/live_view_protocol.h"
#include "shell/library/sym_entry.h"
#include "tools/common/live_view/object_export_panel.h"
#include "tools/flarion/fireplace_commands.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMimeData>

FireplaceLiveViewOGLView::FireplaceLiveViewOGLView(QWidget* parent) : MainWindowLiveViewOGLView(parent)
{
    // Qt delivers drag and drop events only to widgets that accept drops.
    setAcceptDrops(true);
}

bool FireplaceLiveViewOGLView::performDragOperation(const QMimeData* data, QPoint where,
                                                    Qt::KeyboardModifiers keys)
{
    // The format is checked before the data is decoded, so a drag from elsewhere is refused
    // without reading its bytes.
    if (!data || !data->hasFormat(kContent3DDragType))
        return false;
    const std::optional<SymEntryInfo> entry = DecodeWholeSymEntry(data->data(kContent3DDragType));
    // Mouldings have no place on a fireplace.
    if (!entry || (entry->type != kColorEntry && entry->type != kMaterialEntry && entry->type != kCustomMaterialEntry))
        return false;
    return MainWindowLiveViewOGLView::performDragOperation(data, where, keys);
}

// The fireplace commands get the first say on a tag; the shared view's tags are tried only when
// they do not know it. The result tells whether the item is enabled.
bool FireplaceLiveViewOGLView::validateMenuItem(QAction* item)
{
    const DocState* s = CurrentDocState();
    // Without a document the item is left exactly as it is and reported as enabled.
    if (!item || !s)
        return true;
    const int tag = item->data().toInt();
    FireplaceItemState fireplace;
    if (FireplaceMenuItemState(tag, &fireplace)) {
        item->setEnabled(fireplace.enabled);
        item->setChecked(fireplace.checked);
        // An empty title means the command has no text of its own, so the item keeps the one it
        // has.
        if (!fireplace.title.empty())
            item->setText(QCoreApplication::translate("LiveViewOGLView", fireplace.title.c_str()));
        return fireplace.enabled;
    }
    // Indexed by the distance from the first quality command, so the four commands must be
    // numbered in a row: the second one has index 1 and is ticked at quality 8.
    static constexpr int32_t kPasses[] = {4, 8, 15, 24};
    // The plain and the textured wireframe share one render style; gTexturedWire decides which of
    // the two items is ticked.
    const bool wireframe = s->renderStyle == kWireframeStyle;
    const bool controlled = s->setting316 != 0;
    item->setEnabled(true);
    if (tag >= command::kRenderQuality4 && tag <= command::kRenderQuality24)
        item->setChecked(s->renderQuality == kPasses[tag - command::kRenderQuality4]);
    else if (tag == command::kShadowQuality0)
        item->setChecked(s->shadowQuality == 0);
    else if (tag == command::kShadowQuality5)
        item->setChecked(s->shadowQuality == 5);
    else if (tag == command::kRenderStyleWireframe)
        item->setChecked(wireframe && !gTexturedWire);
    else if (tag == command::kRenderStyleTexturedWireframe)
        item->setChecked(wireframe && gTexturedWire);
    else if (tag == command::kRenderStyleClearView)
        item->setChecked(s->renderStyle == kClearViewStyle);
    else if (tag == command::kRenderStyleSolid)
        item->setChecked(s->renderStyle == kSolidStyle);
    else if (tag >= command::kFreeWalkThrough && tag <= command::kControlledFlyAround) {
        const int n = tag - command::kFreeWalkThrough;  // free walk, free fly, controlled walk, controlled fly
        const int16_t mode = n % 2 == 0 ? kWalkThrough : kFlyAround;
        // Both the camera mode and the control setting must fit. For n = 2, the controlled walk,
        // the mode must be kWalkThrough and controlled must be true; n = 1 needs kFlyAround and
        // false.
        item->setChecked(s->cameraMode == mode && controlled == (n >= 2));
    }
    return true;
}

void FireplaceLiveViewOGLView::validateMenu(QMenu* menu)
{
    if (!menu)
        return;
    // Items without a tag, such as separators, are skipped; their data would read as 0.
    for (QAction* item : menu->actions())
        if (item->data().isValid())
            validateMenuItem(item);
}

namespace {

// A missing item gives 0, as does one whose data is not a number.
int32_t TagOf(const QAction* item) { return item ? item->data().toInt() : 0; }

}  // namespace

void FireplaceLiveViewOGLView::resetLV3DView(QAction*) { SharedLiveViewController()->reset3DView(); }

void FireplaceLiveViewOGLView::setLVInteractionMethod(QAction* item)
{
    // The navigation modes are changed only while there is a current document; a tag outside the
    // four does nothing.
    if (!CurrentDocState())
        return;
    LiveViewControllerProtocol* live = SharedLiveViewController();
    switch (TagOf(item)) {
    case command::kFreeWalkThrough: live->freeWalkThrough(); break;
    case command::kFreeFlyAround: live->freeFlyAround(); break;
    case command::kControlledWalkThrough: live->controlledWalkThrough(); break;
    case command::kControlledFlyAround: live->controlledFlyAround(); break;
    default: break;
    }
}

void FireplaceLiveViewOGLView::setLVWalkThroughElevation(QAction*)
{
    MainWindowLiveViewController::sharedLiveViewController()->setWalkThroughElevation();
}

void FireplaceLiveViewOGLView::setLVFlyAroundAltitude(QAction*)
{
    MainWindowLiveViewController::sharedLiveViewController()->setFlyAroundAltitude();
}

void FireplaceLiveViewOGLView::setRenderQuality(QAction* item)
{
    Win32EventHandler::sharedEventHandler()->setRenderQualityUsingCommand(TagOf(item));
}

void FireplaceLiveViewOGLView::setShadowQuality(QAction* item)
{
    Win32EventHandler::sharedEventHandler()->setShadowQualityUsingCommand(TagOf(item));
}

void FireplaceLiveViewOGLView::showLVAndRenderFinal(QAction*)
{
    // Both render actions do nothing without a document.
    if (CurrentDocState())
        SharedLiveViewController()->renderFinal();
}

void FireplaceLiveViewOGLView::showLVAndRenderShadows(QAction*)
{
    if (CurrentDocState())
        SharedLiveViewController()->renderShadows();
}

void FireplaceLiveViewOGLView::showLVRenderProperties(QAction*) { SharedLiveViewController()->showRenderProperties(); }

void FireplaceLiveViewOGLView::showLVLightProperties(QAction*)
{
    MainWindowLiveViewController::sharedLiveViewController()->showLightProperties();
}

void FireplaceLiveViewOGLView::workOnFace(QAction* item)
{
    // A missing item sends no command at all here, where TagOf would have turned it into tag 0.
    if (item)
        WorkOnFaceUsingCommand(item->data().toInt());
}

// The toggles take no state from the menu item; its tick is set again by validateMenuItem.
void FireplaceLiveViewOGLView::toggleHearth(QAction*) { ToggleHearth(); }
void FireplaceLiveViewOGLView::toggleMantle(QAction*) { ToggleMantle(); }
void FireplaceLiveViewOGLView::toggleChimney(QAction*) { ToggleChimney(); }
void FireplaceLiveViewOGLView::toggleChimneyPot(QAction*) { ToggleChimneyPot(); }
void FireplaceLiveViewOGLView::export3DObject(QAction*) { DisplayExport3DObjectSavePanel(window()); }
#endif
