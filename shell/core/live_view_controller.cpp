/*
 * Builds the single floating 3D view panel and shows on it how renders are getting on. The first
 * request makes the controller, which loads the interface, wires the controls, places the window
 * and then sets up the lights. Afterwards renders push texts and counts into the status line and
 * progress bar, with inLightProgress_ keeping the end of a busy phase from hiding a running light
 * count. An event filter turns the panel's close and resize into calls of windowWillClose and
 * windowWillResize.
 */
#include "shell/core/live_view_controller.h"

#include "shell/core/base_image_view.h"
#include "engine/render/gl_context.h"
#include "engine/render/shading.h"
#include "ui_LiveView.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QPrinter>
#include <QScreen>
#include <QSettings>

namespace {
LiveViewController* sSharedLiveView = nullptr;
}

LiveViewController* LiveViewController::sharedLiveViewController()
{
    // Parented to the application, whose object ends it before its own teardown.
    if (!sSharedLiveView)
        sSharedLiveView = new LiveViewController();
    return sSharedLiveView;
}

Replaceable<LiveViewControllerProtocol*()> SharedLiveViewController{&HostSharedLiveViewController};

LiveViewControllerProtocol* HostSharedLiveViewController() { return LiveViewController::sharedLiveViewController(); }

LiveViewController* LiveViewController::existingLiveViewController() { return sSharedLiveView; }

// The destructor puts the pointer back to null and deleting null does nothing, so a call before
// first use or a second call has no effect.
void LiveViewController::endSharedLiveViewController() { delete sSharedLiveView; }

LiveViewController::LiveViewController() : QObject(QCoreApplication::instance()), ui_(std::make_unique<Ui::LiveView>())
{
    liveViewPanel = new QWidget(nullptr, Qt::Tool);
    // setupUi makes the widgets, so the pointers are copied after it and before the set-up calls
    // below, which work through them.
    ui_->setupUi(liveViewPanel);
    liveViewOGLView_ = ui_->liveViewOGLView;
    cutAwaySliderImage = ui_->cutAwaySliderImage;
    liveViewProgressIndicator = ui_->liveViewProgressIndicator;
    cutAwaySlider = ui_->cutAwaySlider;
    liveViewStatusText = ui_->liveViewStatusText;
    imageFormatPopUpButton = ui_->imageFormatPopUpButton;
    renderQualityPopUpButton = ui_->renderQualityPopUpButton;
    exportImageWidthText = ui_->exportImageWidthText;
    exportImageHeightText = ui_->exportImageHeightText;
    export3DView = ui_->export3DView;
    liveViewProgressIndicator->hide();
    export3DView->hide();
    fillExportPopUps();
    setupToolbar();
    setupUndoActions();
    connectCutAwayControls();
    updateCutAwaySliderBounds();
    updateCutAwayImageAndPosition();
    printView_ = new BaseImageView(QRect(), QImage());

    const QByteArray frame =
        LiveViewKeepsFrame() ? QSettings().value(kLiveViewPanelFrameKey).toByteArray() : QByteArray();
    if (frame.isEmpty() || !liveViewPanel->restoreGeometry(frame))
        placeLiveViewPanelFirstTime();
    // Installed after the frame is set, so a resize event delivered while the panel is being
    // placed does not reach windowWillResize.
    liveViewPanel->installEventFilter(this);
    // The 3D view is made with the panel: its flat shading needs the light.
    SetupLights();
}

// Never shown before: the interface file's origin would put the panel over
// the document window's menu bar, so it opens centred along the bottom of
// the screen, clear of the palettes at the top.
void LiveViewController::placeLiveViewPanelFirstTime()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect visible = screen->availableGeometry();
    // Bounding the size keeps the horizontal offset from going negative. An 800 by 600 panel on a
    // visible area of 1920 by 1040 at (0, 40) goes to x = 560 and y = 40 + 435 = 475.
    const QSize size = liveViewPanel->frameGeometry().size().boundedTo(visible.size());
    liveViewPanel->move(visible.x() + (visible.width() - size.width()) / 2,
                        visible.y() + std::max(0, visible.height() - size.height() - 5));
}

LiveViewController::~LiveViewController()
{
    // Neither widget was given a parent, so both are deleted by hand; the panel takes its child
    // controls with it.
    delete printView_;
    delete liveViewPanel;
    if (sSharedLiveView == this)
        sSharedLiveView = nullptr;
}

bool LiveViewController::isVisible() const { return liveViewPanel && liveViewPanel->isVisible(); }

QOpenGLContext* LiveViewController::liveViewOGLContext() const { return LiveViewGLContext(); }

QRectF LiveViewController::liveViewOGLViewBounds() const
{
    return liveViewOGLView_ ? QRectF(liveViewOGLView_->rect()) : QRectF();
}

void LiveViewController::setLVStatusString(const QString& text)
{
    if (text.compare(liveViewStatusText->text(), Qt::CaseInsensitive) == 0)
        return;
    liveViewStatusText->setText(text);
    liveViewStatusText->repaint();
}

QString LiveViewController::statusString() const { return liveViewStatusText->text(); }

void LiveViewController::initializeAnimatedLVStatus()
{
    // A range of 0 to 0 makes Qt's progress bar show activity without a known end.
    liveViewProgressIndicator->setRange(0, 0);
    liveViewProgressIndicator->show();
    liveViewProgressIndicator->repaint();
}

void LiveViewController::resetAnimatedLVStatus()
{
    liveViewProgressIndicator->setRange(0, 100);
    liveViewProgressIndicator->setValue(0);
    // While lights are being counted the bar stays on screen; resetLVLightProgress hides it then.
    if (!inLightProgress_)
        liveViewProgressIndicator->hide();
    liveViewProgressIndicator->repaint();
}

void LiveViewController::initializeLVLightProgressUsingLightCount(long count)
{
    inLightProgress_ = true;
    // The bar takes an int, so the count is clamped before the cast. A count of 0 gives the range
    // 0 to 0, which shows as busy.
    liveViewProgressIndicator->setRange(0, static_cast<int>(std::clamp<long>(count, 0, INT32_MAX)));
    liveViewProgressIndicator->setValue(0);
    liveViewProgressIndicator->show();
    liveViewProgressIndicator->repaint();
}

void LiveViewController::updateLVLightProgressWithLightCount(long done)
{
    liveViewProgressIndicator->setValue(static_cast<int>(std::clamp<long>(done, 0, INT32_MAX)));
    liveViewProgressIndicator->repaint();
}

void LiveViewController::resetLVLightProgress()
{
    inLightProgress_ = false;
    liveViewProgressIndicator->setValue(0);
    liveViewProgressIndicator->hide();
    liveViewProgressIndicator->repaint();
}

void LiveViewController::windowWillClose()
{
    if (LiveViewKeepsFrame())
        QSettings().setValue(kLiveViewPanelFrameKey, liveViewPanel->saveGeometry());
}

bool HostLiveViewKeepsFrame() { return true; }

constinit Replaceable<bool()> LiveViewKeepsFrame(&HostLiveViewKeepsFrame);

bool LiveViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == liveViewPanel && event->type() == QEvent::Close)
        windowWillClose();
    if (watched == liveViewPanel && event->type() == QEvent::Resize)
        windowWillResize();
    // The base class answers false, so the panel still handles its own close and resize.
    return QObject::eventFilter(watched, event);
}
