#include "shell/core/app_controller.h"

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/readouts.h"
#include "engine/model/render_flags.h"
#include "engine/model/shell_services.h"
#include "engine/model/support_folders.h"
#include "engine/plan/line_primitives.h"
#include "engine/tracking/tool_table.h"
#include "platform/session.h"
#include "shell/core/document.h"
#include "shell/core/document_controller.h"
#include "shell/core/inspector_panel.h"
#include "shell/core/live_view_controller.h"
#include "shell/core/plan_clicks.h"
#include "shell/core/preferences.h"
#include "shell/core/tool_palettes.h"
#include "shell/core/window_controller.h"
#include "shell/library/content_providers.h"

#include "engine/model/ini_files.h"

#include <QCursor>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QFile>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QSettings>
#include <QPointer>
#include <QRegularExpression>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace {

AppController* sShared = nullptr;
std::array<AppController::PanelMaker, AppController::kPanelCount> sPanelMakers{};

// A palette that is not built yet: it only keeps whether it is shown.
class PanelStandIn : public FloatingPanel {
public:
    bool isVisible() const override { return visible_; }
    void show() override { visible_ = true; }
    void close() override { visible_ = false; }

private:
    bool visible_ = false;
};

// A colour component as the document keeps it: whole 255ths, times 257.
uint16_t Component16(float component)
{
    const float scaled = component * 255.0f;
    return static_cast<uint16_t>(static_cast<int>(std::trunc(scaled)) * 257);
}

RGBColor DocumentColor(const char* key)
{
    const QColor color = PreferenceColor(key);
    return RGBColor{Component16(color.redF()), Component16(color.greenF()), Component16(color.blueF())};
}

}  // namespace

AppController* AppController::sharedAppController() { return sShared; }

void AppController::installSharedAppController(AppController* controller) { sShared = controller; }

AppController::AppController()
{
    installSharedAppController(this);
    RegisterPreferenceDefaults();
    sessionID_ = SessionID();
    // The scratch folder of undo snapshots; the snapshot writer reports
    // when it cannot be had.
    // Snapshots left by a copy of the program that was killed or crashed
    // go; a running copy's stay.
    if (const OptionalPath folder = ApplicationTemporaryPath()) {
        EnsurePrivateFolder(*folder);
        RemoveSnapshotsOfEndedPrograms();
    }
    gLiveViewOptions = 1023;
    gToolsetOptions = 6911;
    loadNewPlanReadoutState();
    loadWindowVisibilityState();
    gUndoActive = PreferenceBool(QDVUndoEnabledKey) ? 1 : 0;
    gUndoLevels = PreferenceInt(QDVUndoLevelsKey);
    gDecimalSeparator = QLocale().decimalPoint().toStdString();
    for (auto& panel : panels_)
        panel = std::make_unique<PanelStandIn>();
    for (int i = 0; i < kPanelCount; ++i) {
        if (sPanelMakers[i])
            setPanel(static_cast<Panel>(i), sPanelMakers[i]());
    }
    AllocateAcclLineBuffer();
    isInitialLaunch_ = true;
}

AppController::~AppController()
{
    FreeAcclLineBuffer();
    if (sShared == this)
        resetSharedAppController();
}

QDVDocument* AppController::mainWindowDocument() const
{
    QDVDocumentController* documents = QDVDocumentController::sharedDocumentController();
    return documents ? documents->documentForModel(gCurDocument) : nullptr;
}

QDVWindowController* AppController::mainWindowController() const
{
    QDVDocument* document = mainWindowDocument();
    return document ? document->windowController() : nullptr;
}

QDVWindowController* SharedMainWindowController()
{
    AppController* app = AppController::sharedAppController();
    return app ? app->mainWindowController() : nullptr;
}

QDVDocumentView* AppController::mainWindowDocumentView() const
{
    QDVWindowController* controller = mainWindowController();
    return controller ? controller->docView() : nullptr;
}

void AppController::applicationDidFinishLaunching()
{
    isInitialLaunch_ = false;
    applicationDidLaunch_ = true;
}

void AppController::loadNewPlanReadoutState()
{
    gDefaultToImperial = PreferenceInt(QDVMeasurementSystemKey) == 3;
    gForceNewPlanDefaults = PreferenceBool(QDVForcePlanDefaultsKey);
    gAngleReadoutFormat = static_cast<int16_t>(PreferenceInt(QDVAngleReadoutKey));
    gImperialReadoutFormat = static_cast<int16_t>(PreferenceInt(QDVImperialReadoutKey));
    gMetricReadoutFormat = static_cast<int16_t>(PreferenceInt(QDVMetricReadoutKey));
}

void AppController::loadWindowVisibilityState()
{
    visible_[kEditTools] = PreferenceBool(QDVShowGeneralToolsKey);
    visible_[kSnapTools] = PreferenceBool(QDVShowSnapToolsKey);
    visible_[kPlanTools] = PreferenceBool(QDVShowPlanToolsKey);
    visible_[kInspector] = PreferenceBool(QDVShowInspectorPanelKey);
    visible_[kContentLibrary] = PreferenceBool(QDVShowContentPanelKey);
}

void AppController::loadColorsForDocument(DocumentModel* model) const
{
    if (!model || !model->itsDocState)
        return;
    DocState& s = *model->itsDocState;
    s.clearViewColor = DocumentColor(QDVClearViewColorKey);
    s.planBackgroundColor = DocumentColor(QDVPlanBackgroundColorKey);
    s.inactiveFloorColor = DocumentColor(QDVInactiveFloorColorKey);
    s.foundationPlanColor = DocumentColor(QDVFoundationPlanColorKey);
    s.floorPlanColor = DocumentColor(QDVFloorPlanColorKey);
    s.electricalPlanColor = DocumentColor(QDVElectricalPlanColorKey);
    s.plumbingPlanColor = DocumentColor(QDVPlumbingPlanColorKey);
    s.roofingPlanColor = DocumentColor(QDVRoofingPlanColorKey);
    s.hvacPlanColor = DocumentColor(QDVHVACPlanColorKey);
    s.deckPlanColor = DocumentColor(QDVDeckPlanColorKey);
    s.landscapePlanColor = DocumentColor(QDVLandscapePlanColorKey);
    s.detailPlanColor = DocumentColor(QDVDetailPlanColorKey);
    s.interiorFillColor = DocumentColor(QDVInteriorFillColorKey);
    s.wireFrameColor = DocumentColor(QDVWireFrameColorKey);
    s.topographyLinesColor = DocumentColor(QDVTopographyLinesColorKey);
    s.gridColor = DocumentColor(QDVGridColorKey);
}

void AppController::resetStandardTool(bool force)
{
    if (!force && ToolStaysCurrent(gCurTool))
        return;
    gCurTool = 200;
    if (PlanToolPalette* plan = SharedPlanToolPalette())
        plan->removeToolSelection();
    if (EditToolPalette* edit = SharedEditToolPalette())
        edit->selectArrowTool();
}

void AppController::setPanel(Panel which, std::unique_ptr<FloatingPanel> panel)
{
    if (panel)
        panels_[which] = std::move(panel);
}

void AppController::registerPanelMaker(Panel which, PanelMaker maker) { sPanelMakers[which] = maker; }

InspectorPanel* SharedInspectorPanel()
{
    AppController* app = AppController::sharedAppController();
    return app ? dynamic_cast<InspectorPanel*>(app->panel(AppController::kInspector)) : nullptr;
}

void AppController::closeVisiblePanelsAndSaveState()
{
    if (LiveViewController* liveView = LiveViewController::existingLiveViewController()) {
        if (liveView->isVisible())
            liveView->window()->close();
    }
    for (int i = 0; i < kPanelCount; ++i) {
        const bool shown = panels_[i]->isVisible();
        panels_[i]->close();
        // After the close, so the palette's own close handler does not win.
        visible_[i] = shown;
    }
}

const char* AppController::panelFrameName(Panel which)
{
    static const char* const kNames[kPanelCount] = {"EditToolPanel", "SnapPanel", "PlanToolPanel", "InspectorPanel",
                                                    "ContentPanel"};
    return kNames[which];
}

void AppController::setInitialWindowPositionsAndAutoSaveNames()
{
    if (initialWindowPositionsSet_)
        return;
    initialWindowPositionsSet_ = true;
    QWidget* windows[kPanelCount];
    QSize sizes[kPanelCount];
    for (int i = 0; i < kPanelCount; ++i) {
        windows[i] = panels_[i]->window();
        if (!windows[i])
            return;
    }
    for (int i = 0; i < kPanelCount; ++i) {
        // A window never sized takes its layout's size when first shown:
        // take it now, so that it is placed by the size it will show.
        if (!windows[i]->testAttribute(Qt::WA_Resized))
            windows[i]->adjustSize();
        sizes[i] = windows[i]->frameGeometry().size();
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect v = screen->availableGeometry();
    const QSize& edit = sizes[kEditTools];
    const QSize& plan = sizes[kPlanTools];
    const QSize& inspector = sizes[kInspector];
    const QSize& content = sizes[kContentLibrary];
    // The plan tools along the top beside the edit tools, which sit below
    // them with the snap tools under those; the inspector at the top right
    // with the content library below it. (The snap palette's own height
    // does not matter: it is placed by its top.)
    const QPoint places[kPanelCount] = {
        {v.x() + 5, v.y() + plan.height() + 5},
        {v.x() + 5, v.y() + edit.height() + plan.height() + 10},
        {v.x() + edit.width() + 10, v.y()},
        {v.x() + v.width() - inspector.width() - 5, v.y() + 5},
        {v.x() + v.width() - content.width() - 5, v.y() + inspector.height() + 10},
    };
    QSettings settings;
    for (int i = 0; i < kPanelCount; ++i) {
        if (!settings.contains(WindowFrameKey(panelFrameName(static_cast<Panel>(i)))))
            windows[i]->move(places[i]);
        panels_[i]->setAutoSaveName();
    }
}

const QCursor& AppController::zoomCursor()
{
    if (!zoomCursor_) {
        // A magnifying glass; its hot spot is the middle of the lens.
        QPixmap picture(24, 24);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::white, 4));
        painter.drawEllipse(QPointF(11, 9), 6.5, 6.5);
        painter.drawLine(QPointF(16, 14), QPointF(22, 21));
        painter.setPen(QPen(Qt::black, 2));
        painter.drawEllipse(QPointF(11, 9), 6.5, 6.5);
        painter.drawLine(QPointF(16, 14), QPointF(22, 21));
        painter.end();
        zoomCursor_ = std::make_unique<QCursor>(picture, 11, 9);
    }
    return *zoomCursor_;
}

void AppController::restoreAllVisiblePanels()
{
    setInitialWindowPositionsAndAutoSaveNames();
    for (int i = 0; i < kPanelCount; ++i) {
        if (visible_[i])
            panels_[i]->show();
    }
}

AppController::MenuItemState AppController::validateMenuItem(int tag, const QString& title) const
{
    QDVDocumentController* documents = QDVDocumentController::sharedDocumentController();
    const bool enabled = gCurDocument && documents && documents->deMiniaturizedDocumentWindowCount() > 0 &&
                         !gPlanClickSeams.AuxletOwnsDocument(gCurDocument);
    MenuItemState state{enabled, title};
    if (tag < 14000 || tag > 14005)
        return state;
    bool shown = false;
    if (tag == 14000) {
        LiveViewController* liveView = LiveViewController::existingLiveViewController();
        shown = liveView && liveView->isVisible();
    } else {
        shown = isPanelOnScreen(static_cast<Panel>(tag - 14001));
    }
    if (const char* text = PanelMenuItemTitle(tag, shown && enabled))
        state.title = tr(text);
    return state;
}

const char* HostPanelMenuItemTitle(int tag, bool hide)
{
    static const char* const kTitles[][2] = {
        {QT_TRANSLATE_NOOP("AppController", "Show LiveView"), QT_TRANSLATE_NOOP("AppController", "Hide LiveView")},
        {QT_TRANSLATE_NOOP("AppController", "Show Editing Tools"), QT_TRANSLATE_NOOP("AppController", "Hide Editing Tools")},
        {QT_TRANSLATE_NOOP("AppController", "Show Snap Tools"), QT_TRANSLATE_NOOP("AppController", "Hide Snap Tools")},
        {QT_TRANSLATE_NOOP("AppController", "Show Plan Tools"), QT_TRANSLATE_NOOP("AppController", "Hide Plan Tools")},
        {QT_TRANSLATE_NOOP("AppController", "Show Inspector"), QT_TRANSLATE_NOOP("AppController", "Hide Inspector")},
        {QT_TRANSLATE_NOOP("AppController", "Show Content Library"),
         QT_TRANSLATE_NOOP("AppController", "Hide Content Library")},
    };
    if (tag < 14000 || tag > 14005)
        return nullptr;
    return kTitles[tag - 14000][hide ? 1 : 0];
}

constinit Replaceable<const char*(int, bool)> PanelMenuItemTitle(&HostPanelMenuItemTitle);

namespace {

QString TutorialIniPath()
{
    const OptionalPath folder = ApplicationTutorialPath();
    return folder ? QDir(QFile::decodeName(folder->c_str())).filePath(kTutorialMenuFile) : QString();
}

// A value of the tutorial file's "Tutorials" section; at most 511 characters.
QByteArray TutorialValue(const QString& ini, const QByteArray& key)
{
    char value[512] = {};
    GetPrivateProfileString("Tutorials", key.constData(), "", value, sizeof value, QFile::encodeName(ini).constData());
    return QByteArray(value);
}

bool OpenWithDesktop(const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

}  // namespace

QString AppController::tutorialFile(int tag, const char* keyFormat)
{
    const QString ini = TutorialIniPath();
    if (ini.isEmpty())
        return {};
    const QByteArray value = TutorialValue(ini, QByteArray(keyFormat).replace("%ld", QByteArray::number(tag)));
    if (value.isEmpty())
        return {};
    // The names come from a file anyone may edit and are handed to the
    // desktop to open: only files inside the tutorial folder.
    const QString name = QFile::decodeName(value);
    if (QDir::isAbsolutePath(name) || name.split(QRegularExpression(QStringLiteral("[/\\\\]"))).contains(QStringLiteral("..")))
        return {};
    return QFileInfo(ini).dir().filePath(name);
}

void AppController::buildHelpMenu(QMenu* help)
{
    help->addAction(tr("About Domisto Studio Pro"), this, [this] { showAboutWindow(); });
    help->addAction(tr("Domisto Studio Pro Manual"), this, [this] { launchManual(); });
    help->addAction(tr("Content Providers..."), this, [this] { showContentProvidersWindow(); });
    const QString ini = TutorialIniPath();
    if (ini.isEmpty() || !QFileInfo(ini).isFile())
        return;
    QMenu* tutorials = help->addMenu(tr("Tutorials"));
    const int count = GetPrivateProfileInt("Tutorials", "TutorialsCount", 0, QFile::encodeName(ini).constData());
    for (int i = 1; i <= count; ++i) {
        const QString title = QString::fromUtf8(TutorialValue(ini, QByteArray::number(i) + "TutMenuString"));
        QMenu* entry = tutorials->addMenu(title);
        entry->addAction(tr("Video Tutorial"), this, [this, i] { playTutorialVideo(i); });
        entry->addAction(tr("Step-by-Step Tutorial"), this, [this, i] { displayTutorialHelp(i); });
        entry->addAction(tr("Tutorial Drawing"), this, [this, i] { loadTutorialDrawing(i); });
    }
}

void AppController::showContentProvidersWindow()
{
    ContentProviderController* providers = ContentProviderController::sharedContentProviderController();
    providers->show();
    providers->raise();
    providers->activateWindow();
}

void AppController::playTutorialVideo(int tag)
{
    const QString file = tutorialFile(tag, "%ldTutVideoFileName");
    if (!file.isEmpty())
        OpenWithDesktop(file);
}

void AppController::displayTutorialHelp(int tag)
{
    const QString file = tutorialFile(tag, "%ldTutPDFFileName");
    if (!file.isEmpty())
        OpenWithDesktop(file);
}

void AppController::loadTutorialDrawing(int tag)
{
    const QString file = tutorialFile(tag, "%ldTutProFileName");
    QDVDocumentController* documents = QDVDocumentController::sharedDocumentController();
    if (!file.isEmpty() && documents)
        documents->openDocumentWithContentsOfFile(file);
}

bool AppController::isPanelOnScreen(Panel which) const
{
    const FloatingPanel* panel = panels_[which].get();
    return panel && panel->window() && panel->isVisible();
}

void AppController::launchManual() { LaunchManual(*this); }

void HostLaunchManual(AppController&)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("AppController", text); };
    const OptionalPath support = LocalDomainApplicationSupportPath();
    const QString manual = support ? QDir(QFile::decodeName(support->c_str())).filePath(QStringLiteral("DomistoStudioProManual.pdf"))
                                   : QString();
    if (!manual.isEmpty() && QFileInfo(manual).isFile() && OpenWithDesktop(manual))
        return;
    // Said, rather than an item that does nothing.
    AlertRequest alert;
    alert.message = tr("The Domisto Studio Pro Manual is not installed.").toStdString();
    alert.informative = tr("It was not found in the program's support folder.").toStdString();
    alert.buttons = {tr("OK").toStdString()};
    gShellServices.Alert(alert);
}

constinit Replaceable<void(AppController&)> LaunchManual(&HostLaunchManual);

void AppController::showAboutWindow()
{
    static QPointer<QDialog> about;
    if (!about) {
        about = new QDialog();
        about->setAttribute(Qt::WA_DeleteOnClose);
        about->setWindowTitle(tr("About Domisto Studio Pro"));
        auto* layout = new QVBoxLayout(about);
        auto* text = new QLabel(tr("<h2>Domisto Studio Pro</h2><p>Version 12.0.0</p>"
                                   "<p>Design houses floor by floor and see them in 3D.</p>"));
        text->setAlignment(Qt::AlignCenter);
        layout->addWidget(text);
        about->adjustSize();
        // Centred across, in the upper part of the screen.
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect frame = screen->availableGeometry();
            const QSize size = about->size();
            const int room = frame.height() - size.height();
            about->move(frame.x() + (frame.width() - size.width()) / 2,
                        frame.y() + room - static_cast<int>(room / 1.2));
        }
    }
    about->show();
    about->raise();
}

void AppController::beginSplashScreen()
{
    if (splashWindow_)
        return;
    auto* label = new QLabel(tr("Domisto Studio Pro"));
    label->setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    label->setAlignment(Qt::AlignCenter);
    label->setMargin(40);
    QFont font = label->font();
    font.setPointSize(font.pointSize() * 2);
    label->setFont(font);
    splashWindow_.reset(label);
    label->adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect frame = screen->availableGeometry();
        label->move(frame.center() - QPoint(label->width() / 2, label->height() / 2));
    }
    label->show();
}

void AppController::endSplashScreen()
{
    if (splashWindow_)
        splashWindow_->close();
    splashWindow_.reset();
}
