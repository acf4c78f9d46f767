// A window of widgets: the full build only.
#ifdef DOMISTO_TOOL_FRAME
#include "tools/plotara/survey_window.h"

#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/objects.h"
#include "engine/model/readouts.h"
#include "engine/model/shell_services.h"
#include "shell/core/document_view.h"
#include "shell/core/event_handler.h"
#include "shell/core/preferences.h"
#include "shell/core/sheet_controller.h"
#include "shell/core/window_controller.h"
#include "tools/common/edit_tools.h"
#include "tools/common/frame/close_confirmation.h"
#include "tools/common/frame/edit_tool_window.h"
#include "tools/plotara/property_line.h"
#include "tools/plotara/survey_edits.h"
#include "tools/plotara/survey_points.h"
#include "tools/plotara/survey_sheets.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <set>

namespace {

// Runs the main survey window: a splitter with the plan on one side and a table of legs on the
// other, plus the toolbar that picks tool, notation and visible parts. The controller registers
// itself in sMainSurveyWindow and in global hooks, through which callbacks without a context reach
// it. Edits go to the shared gCurSurvey and gSurveyListHead, after which the table is rebuilt from
// them, with row number equal to point ID. An event filter on the plan carries corner selection
// over to the rows. The splitter and toolbar must be built before the frames are restored or a
// tool is selected.
QString Tr(const char* text) { return QCoreApplication::translate("QDVWindowController", text); }

// Set by the constructor and cleared by the destructor. The hooks and the confirmation callback
// test it for null, since they may be called when no window is left.
SurveyWindowController* sMainSurveyWindow = nullptr;

constexpr int kPaneMinimum = 150;
constexpr int kCoordinatePaneWidth = 330;

// These names identify the toolbar items: the item list in buildToolbar names them, and its
// factory callback compares against them to decide which widget to supply.
constexpr const char* kToolbarCoordinateModeItem = "Document Toolbar Coordinate Mode Item";
constexpr const char* kToolbarCoordinateFilter = "Document Toolbar Coordinate Filter";

// The survey's rows: Delete asks to delete the selected legs, Return edits
// the first; a double click with nothing selected is dropped.
class SurveyCoordTableView : public QTableWidget {
public:
    SurveyCoordTableView(int columns, QWidget* parent) : QTableWidget(0, columns, parent) {}

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // A key event counts as accepted unless it is ignored, so returning here swallows the key
        // instead of passing it on to the parent widget.
        SurveyWindowController* main = SurveyWindowController::mainSurveyWindow();
        if (!isEnabled() || !main)
            return;
        switch (event->key()) {
        case Qt::Key_Delete:
        case Qt::Key_Backspace:
            main->deleteSurveyCoordButtonChanged();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            main->editSurveyCoordButtonChanged();
            return;
        default:
            QTableWidget::keyPressEvent(event);
        }
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (!isEnabled() || selectionModel()->selectedRows().isEmpty())
            return;
        QTableWidget::mouseDoubleClickEvent(event);
    }
};

// The funnel of the Filters button.
QIcon FunnelIcon()
{
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 60, 60), 1.5));
    painter.setBrush(QColor(150, 150, 150));
    const QPointF funnel[] = {{5, 7}, {27, 7}, {18, 17}, {18, 26}, {14, 28}, {14, 17}};
    painter.drawPolygon(funnel, 6);
    return QIcon(picture);
}

// "Show …" while the part is hidden, "Hide …" while it shows.
struct FilterItem {
    int32_t command;
    const char* show;
    const char* hide;
    // Pointing at the member lets the menu title and the toggle work from one table; a further
    // filter needs only a new row in kFilterItems and, to be remembered, its own preference write.
    uint8_t SurveySettings::*field;
};
constexpr FilterItem kFilterItems[] = {
    {kShowPointIDCommand, "Show Coordinate ID", "Hide Coordinate ID", &SurveySettings::showPointID},
    {kShowCoordinateCommand, "Show Survey Coordinate", "Hide Survey Coordinate", &SurveySettings::showCoordinate},
    {kShowSegmentLengthCommand, "Show Segment Length", "Hide Segment Length", &SurveySettings::showSegmentLength},
};

// The order must match kCoordAzimuth, kCoordBearing and kCoordRelative, because the notation value
// is used as the index.
constexpr const char* kCoordSysTitles[] = {"Azimuth", "Bearing", "Relative"};

void ConfirmDeleteDidEnd(int returnCode)
{
    // 1 is the code that deleteSurveyCoordButtonChanged gives its Delete button; any other answer
    // leaves the legs alone.
    if (returnCode == 1 && sMainSurveyWindow)
        sMainSurveyWindow->deleteSelectedSurveyCoords();
}

void FitPlanToWindow()
{
    if (Win32EventHandler* handler = Win32EventHandler::sharedEventHandler())
        handler->fitToWindow();
}

}  // namespace

// Any command other than selection and pan yields 203, the tag of the Zoom segment.
int16_t SiteEditToolForCommand(int32_t command)
{
    switch (command) {
    case kSelectionToolCommand: return kArrowTool;
    case kPanToolCommand: return 204;
    default: return 203;
    }
}

// SurveyRectFromString reads this exact form, including the single space after each comma, so the
// two must change together. A 450 by 600 pane at the origin becomes "{{0, 0}, {450, 600}}".
QString SurveyRectToString(const QRect& rect)
{
    return QStringLiteral("{{%1, %2}, {%3, %4}}").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

std::optional<QRect> SurveyRectFromString(const QString& text)
{
    // The position may be negative but the size may not, and the anchors refuse text before or
    // after the form. The expression is static so that it is compiled only once.
    static const QRegularExpression form(
        QStringLiteral(R"(^\{\{(-?\d+), (-?\d+)\}, \{(\d+), (\d+)\}\}$)"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // toInt gives 0 for a number too large for an int. As a width, restorePanelFrames then raises
    // that 0 to kPaneMinimum.
    return QRect(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(),
                 match.captured(4).toInt());
}

// The QMainWindow becomes the QObject parent, so the controller is destroyed along with the window
// and needs no separate delete.
SurveyWindowController::SurveyWindowController(QDVWindowController& window)
    : QObject(window.window()), window_(window)
{
    // Registered before anything else, so that a hook called during the steps below already finds
    // the controller. buildSplitView and buildToolbar come next because the later steps use the
    // widgets they create.
    sMainSurveyWindow = this;
    buildSplitView();
    buildToolbar();
    restorePanelFrames();
    gSurveyFitToWindow = &FitPlanToWindow;
    gSurveyTableReload = [] {
        if (sMainSurveyWindow) {
            // setRowCount and setText keep the selection of rows that survive, so without this
            // clear the old row numbers could end up selecting different legs.
            sMainSurveyWindow->surveyCoordTableView()->clearSelection();
            sMainSurveyWindow->reloadSurveyCoordTable();
        }
    };
    gToolSelectArrowTool = [] {
        if (sMainSurveyWindow)
            sMainSurveyWindow->selectArrowTool();
    };
    // Saves the pane sizes while the widgets still exist. With this as the context object, the
    // connection ends if the controller is destroyed first.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] { savePanelFrames(); });
    gCurToolSet = 1;
    ResetStandardTool(true);
    selectArrowTool();
    if (window.docView()) {
        window.docView()->installEventFilter(this);
        window.docView()->setFocus();
    }
    // Brings the popup and the column heading in line with the survey's notation; the reload below
    // then writes the rows in that same notation.
    updateCoordinateTypeUIElements();
    reloadSurveyCoordTable();
}

SurveyWindowController::~SurveyWindowController()
{
    // Only the registered controller clears the hooks; otherwise destroying another one would cut
    // off the window still in use. Both gEditToolButtons and the callbacks would be left pointing
    // at a window that is going away.
    if (sMainSurveyWindow == this) {
        sMainSurveyWindow = nullptr;
        gToolSelectArrowTool = nullptr;
        gEditToolButtons = nullptr;
        gSurveyFitToWindow = nullptr;
        gSurveyTableReload = nullptr;
    }
}

SurveyWindowController* SurveyWindowController::mainSurveyWindow() { return sMainSurveyWindow; }

namespace {

// The selected flags of the line's corners, in order.
std::vector<uint8_t> CornerSelection()
{
    std::vector<uint8_t> flags;
    const Objex* line = CurrentPropertyLine();
    for (const Poinz* p = line ? line->firstPoint : nullptr; p; p = p->next)
        flags.push_back(p->selected);
    return flags;
}

}  // namespace

// Makes the table follow the plan. The row selection is replaced as a whole, and with no property
// line or no selected corner it is cleared.
void SurveyWindowController::planPointSelectionChanged()
{
    std::vector<int> rows;
    const Objex* line = CurrentPropertyLine();
    for (const Poinz* p = line ? line->firstPoint : nullptr; p; p = p->next) {
        if (p->selected)
            rows.push_back(p->pointSpareLong + 1);
    }
    if (rows.empty())
        surveyCoordTableView_->clearSelection();
    else
        selectSurveyCoordTableRows(rows);
}

bool SurveyWindowController::eventFilter(QObject* watched, QEvent* event)
{
    QDVDocumentView* view = window_.docView();
    if (watched != view)
        return QObject::eventFilter(watched, event);
    // Whatever the plan does to the corners' selection, the rows follow
    // once the event is handled.
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
        type == QEvent::MouseButtonDblClick || type == QEvent::KeyPress) {
        // The flags are captured now, before the plan sees the event, and compared when the zero
        // timer fires back in the event loop. Only a real difference touches the table, so clicks
        // that leave the corners alone keep the user's row selection.
        QTimer::singleShot(0, this, [this, before = CornerSelection()] {
            if (CornerSelection() != before)
                planPointSelectionChanged();
        });
    }
    if (type != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Delete && key != Qt::Key_Backspace)
        return QObject::eventFilter(watched, event);
    // Delete on the plan goes through the same path as the Delete button, with its alert and
    // confirmation, but only with a complete document and the view's consent.
    if (gCurDocument && gCurDocument->itsLayers && gCurDocument->itsDocState && view->shouldProceedWithEditEvent())
        deleteSurveyCoordButtonChanged();
    // Delete and Backspace stop here even when nothing was deleted, so the plan's own key handling
    // does not see them.
    return true;
}

// Moves the plan's scroll view out of its container into the left pane and puts the splitter in
// its place. Without a container the splitter is parented to the main window; without a scroll
// view the left pane stays empty.
void SurveyWindowController::buildSplitView()
{
    QMainWindow* main = window_.window();
    QWidget* scroll = window_.scrollView();
    QWidget* container = main->findChild<QWidget*>(QStringLiteral("docContainerView"));
    auto* layout = container ? qobject_cast<QBoxLayout*>(container->layout()) : nullptr;

    splitView_ = new QSplitter(Qt::Horizontal, container ? container : main);
    splitView_->setObjectName(QStringLiteral("splitView"));
    splitView_->setChildrenCollapsible(false);

    documentBox_ = new QWidget(splitView_);
    documentBox_->setObjectName(QStringLiteral("documentBox"));
    documentBox_->setMinimumWidth(kPaneMinimum);
    auto* documentLayout = new QVBoxLayout(documentBox_);
    documentLayout->setContentsMargins(0, 0, 0, 0);
    if (scroll) {
        // The position has to be read before removeWidget, after which the layout no longer knows
        // the scroll view. If it was not found, the splitter goes to the end.
        const int at = layout ? layout->indexOf(scroll) : -1;
        if (layout)
            layout->removeWidget(scroll);
        documentLayout->addWidget(scroll);
        if (layout)
            layout->insertWidget(at < 0 ? layout->count() : at, splitView_, 1);
    } else if (layout) {
        layout->addWidget(splitView_, 1);
    }

    coordinateBox_ = new QWidget(splitView_);
    coordinateBox_->setObjectName(QStringLiteral("coordinateBox"));
    coordinateBox_->setMinimumWidth(kPaneMinimum);
    auto* coordinateLayout = new QVBoxLayout(coordinateBox_);
    coordinateLayout->setContentsMargins(4, 4, 4, 4);
    // The three columns are ID, coordinate and length. reloadSurveyCoordTable fills columns 0 to 2
    // and selectSurveyCoordTableRows spans the same range, so all three places must agree.
    surveyCoordTableView_ = new SurveyCoordTableView(3, coordinateBox_);
    surveyCoordTableView_->setObjectName(QStringLiteral("SurveyCoordinateTable"));
    surveyCoordTableView_->setHorizontalHeaderLabels({Tr("ID"), Tr("Bearing"), Tr("Length")});
    surveyCoordTableView_->verticalHeader()->hide();
    surveyCoordTableView_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    surveyCoordTableView_->setSelectionBehavior(QAbstractItemView::SelectRows);
    surveyCoordTableView_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    surveyCoordTableView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Reached only for double clicks that SurveyCoordTableView lets through, that is, with the
    // table enabled and a row selected.
    connect(surveyCoordTableView_, &QTableWidget::cellDoubleClicked, this, [this] { editSurveyCoordButtonChanged(); });
    coordinateLayout->addWidget(surveyCoordTableView_, 1);

    auto* buttons = new QHBoxLayout;
    addSurveyCoordButton_ = new QPushButton(Tr("Add"), coordinateBox_);
    addSurveyCoordButton_->setObjectName(QStringLiteral("addSurveyCoordButton"));
    deleteSurveyCoordButton_ = new QPushButton(Tr("Delete"), coordinateBox_);
    deleteSurveyCoordButton_->setObjectName(QStringLiteral("deleteSurveyCoordButton"));
    editSurveyCoordButton_ = new QPushButton(Tr("Edit"), coordinateBox_);
    editSurveyCoordButton_->setObjectName(QStringLiteral("editSurveyCoordButton"));
    for (QPushButton* button : {addSurveyCoordButton_, deleteSurveyCoordButton_, editSurveyCoordButton_}) {
        button->setAutoDefault(false);
        // Clicking a button leaves the keyboard focus where it was, so Delete and Return keep
        // working in the table or the plan.
        button->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(button);
    }
    connect(addSurveyCoordButton_, &QPushButton::clicked, this, [this] { addSurveyCoordButtonChanged(); });
    connect(deleteSurveyCoordButton_, &QPushButton::clicked, this, [this] { deleteSurveyCoordButtonChanged(); });
    connect(editSurveyCoordButton_, &QPushButton::clicked, this, [this] { editSurveyCoordButtonChanged(); });
    coordinateLayout->addLayout(buttons);

    // The order matters: the stretch factors and sizes below address the plan as pane 0 and the
    // table as pane 1.
    splitView_->addWidget(documentBox_);
    splitView_->addWidget(coordinateBox_);
    // Narrowing the window narrows the plan first.
    splitView_->setStretchFactor(0, 1);
    splitView_->setStretchFactor(1, 0);
    // A 1000-pixel window asks for 670 and 330. At 400 pixels the plan would get 70, so it is
    // raised to 150 and the splitter shares out the space.
    splitView_->setSizes({qMax(kPaneMinimum, main->width() - kCoordinatePaneWidth), kCoordinatePaneWidth});
}

void SurveyWindowController::buildToolbar()
{
    QMainWindow* main = window_.window();
    // The tags are the tool numbers that editToolButtonsChanged stores in gCurTool. Tips and faces
    // are indexed by segment, so they must stay in this same order.
    editToolButtons_ = new QDVSegmentedControl({kArrowTool, 204, 203}, main);
    editToolButtons_->setObjectName(QStringLiteral("editToolButtons"));
    static const char* const kTips[] = {"Selection", "Pan", "Zoom"};
    static const char* const kFaces[] = {"S", "P", "Z"};
    for (int i = 0; i < 3; ++i) {
        editToolButtons_->setSegmentToolTip(i, Tr(kTips[i]));
        editToolButtons_->segment(i)->setText(QString::fromUtf8(kFaces[i]));
    }
    editToolButtons_->changed = [this](int tag, bool doubleClick) { editToolButtonsChanged(tag, doubleClick); };
    gEditToolButtons = editToolButtons_;

    coordSysTBPopUpButton_ = new QComboBox(main);
    coordSysTBPopUpButton_->setObjectName(QStringLiteral("coordSysTBPopUpButton"));
    for (int i = 0; i < 3; ++i)
        coordSysTBPopUpButton_->addItem(Tr(kCoordSysTitles[i]), kCoordSysAzimuthCommand + i);
    // activated is sent only when the user picks an entry, so updateCoordinateTypeUIElements can
    // move the popup without coming back here.
    connect(coordSysTBPopUpButton_, &QComboBox::activated, this, [this](int index) {
        setCoordinateSystemUsingCommand(coordSysTBPopUpButton_->itemData(index).toInt());
    });

    filtersButton_ = new QToolButton(main);
    filtersButton_->setObjectName(QStringLiteral("filtersButton"));
    filtersButton_->setFixedSize(32, 32);
    filtersButton_->setIconSize(QSize(32, 32));
    filtersButton_->setIcon(FunnelIcon());
    filtersButton_->setAutoRaise(true);
    filtersButton_->setToolTip(Tr("Choose which coordinate components to display"));
    connect(filtersButton_, &QToolButton::clicked, this, [this] {
        QMenu* menu = coordinateFilterMenu(filtersButton_);
        // A new menu is built for every click, so its titles match the current flags. This
        // attribute frees it once it closes; without it, the menus would pile up under the button.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(filtersButton_->mapToGlobal(QPoint(0, filtersButton_->height())));
    });

    const std::vector<const char*> items = {kToolbarActiveFloorItem, kToolbarFlexibleSpace, kToolbarEditToolsItem,
                                            kToolbarFlexibleSpace,   kToolbarCoordinateModeItem,
                                            kToolbarCoordinateFilter};
    SetUpEditToolToolbar(window_, editToolButtons_, items, [this](QToolBar* toolbar, const QString& name) -> QAction* {
        // QWidgetAction takes ownership of the widget given to setDefaultWidget. The menu is not
        // taken over by setMenu and stays with the parent it was created with.
        auto makeItem = [toolbar](QWidget* view, const QString& label, QMenu* menu) {
            auto* item = new QWidgetAction(toolbar);
            item->setDefaultWidget(view);
            item->setText(label);
            item->setMenu(menu);
            view->show();
            return item;
        };
        if (name == QLatin1String(kToolbarEditToolsItem)) {
            auto* menu = new QMenu(toolbar);
            const std::pair<const char*, int32_t> tools[] = {
                {"Selection", kSelectionToolCommand}, {"Pan", kPanToolCommand}, {"Zoom", kZoomToolCommand}};
            for (const auto& [title, command] : tools) {
                QAction* action = menu->addAction(Tr(title));
                action->setData(command);
                action->setCheckable(true);
                connect(action, &QAction::triggered, this, [command] { SetEditTool(SiteEditToolForCommand(command)); });
            }
            validatedByPlan(menu);
            return makeItem(editToolButtons_, Tr("Editing Tools"), menu);
        }
        if (name == QLatin1String(kToolbarCoordinateModeItem)) {
            auto* menu = new QMenu(toolbar);
            for (int i = 0; i < 3; ++i) {
                QAction* action = menu->addAction(Tr(kCoordSysTitles[i]));
                const int32_t command = kCoordSysAzimuthCommand + i;
                action->setData(command);
                connect(action, &QAction::triggered, this, [this, command] { setCoordinateSystemUsingCommand(command); });
            }
            validatedByPlan(menu);
            return makeItem(coordSysTBPopUpButton_, Tr("Coordinate System"), menu);
        }
        // Unlike the menu of the button itself, this one is built once and lives as long as the
        // toolbar, so its titles date from its creation until validation updates them.
        if (name == QLatin1String(kToolbarCoordinateFilter))
            return makeItem(filtersButton_, Tr("Filters"), coordinateFilterMenu(toolbar));
        return nullptr;
    });
}

QMenu* SurveyWindowController::coordinateFilterMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    for (const FilterItem& item : kFilterItems) {
        QAction* action = menu->addAction(coordinateFilterTitle(item.command));
        action->setData(item.command);
        // Copied so that the handler holds the command by value and does not depend on the loop's
        // reference.
        const int32_t command = item.command;
        connect(action, &QAction::triggered, this, [this, command] { setCoordinateFiltersUsingCommand(command); });
    }
    validatedByPlan(menu);
    return menu;
}

void SurveyWindowController::validatedByPlan(QMenu* menu) const
{
    // The view is looked up each time the menu opens, so a menu may be built before there is a
    // document view. With the menu as context, the connection goes away together with it.
    connect(menu, &QMenu::aboutToShow, menu, [this, menu] {
        if (QDVDocumentView* view = window_.docView())
            view->validateMenu(menu);
    });
}

// With showPointID at 1 the first item reads "Hide Coordinate ID". Without a survey every item
// reads "Show", and an unknown command gives an empty string.
QString SurveyWindowController::coordinateFilterTitle(int32_t command)
{
    for (const FilterItem& item : kFilterItems) {
        if (item.command == command)
            return Tr(gCurSurvey && gCurSurvey->*item.field ? item.hide : item.show);
    }
    return {};
}

// Must run after buildSplitView. Both frames have to be present and readable, or neither is used
// and the sizes set there remain.
void SurveyWindowController::restorePanelFrames()
{
    const QSettings settings;
    const QVariant document = settings.value(QString::fromLatin1(PlotaraDocumentPanelFrameKey));
    const QVariant coordinate = settings.value(QString::fromLatin1(PlotaraCoordinatePanelFrameKey));
    // A missing key gives an invalid variant, whose type is not QString, so a first run ends here.
    if (document.typeId() != QMetaType::QString || coordinate.typeId() != QMetaType::QString)
        return;
    const std::optional<QRect> documentFrame = SurveyRectFromString(document.toString());
    const std::optional<QRect> coordinateFrame = SurveyRectFromString(coordinate.toString());
    if (!documentFrame || !coordinateFrame)
        return;
    // Only the widths matter; the stored positions and heights are ignored. A width of 90 is
    // raised to 150, so a pane does not come back narrower than its minimum.
    splitView_->setSizes({qMax(kPaneMinimum, documentFrame->width()), qMax(kPaneMinimum, coordinateFrame->width())});
}

QRect SurveyWindowController::documentPanelFrame() const { return documentBox_->geometry(); }
QRect SurveyWindowController::coordinatePanelFrame() const { return coordinateBox_->geometry(); }

void SurveyWindowController::savePanelFrames() const
{
    QSettings settings;
    settings.setValue(QString::fromLatin1(PlotaraDocumentPanelFrameKey), SurveyRectToString(documentPanelFrame()));
    settings.setValue(QString::fromLatin1(PlotaraCoordinatePanelFrameKey), SurveyRectToString(coordinatePanelFrame()));
}

std::vector<int> SurveyWindowController::selectedSurveyCoordRows() const
{
    // The selection model promises no order, so the set sorts the rows and drops duplicates.
    // Callers depend on this: the edit sheet takes the front element as the first selected row.
    std::set<int> rows;
    for (const QModelIndex& index : surveyCoordTableView_->selectionModel()->selectedRows())
        rows.insert(index.row());
    return {rows.begin(), rows.end()};
}

// Rewrites every cell from the list but keeps the selection. Callers must clear it first when the
// rows may now stand for other legs, as after a deletion.
void SurveyWindowController::reloadSurveyCoordTable()
{
    // Without a survey the count is 0, which empties the table. Row numbers run from 0 and double
    // as point IDs, so the list must be indexed without gaps; a row whose leg is not found is
    // shown blank.
    const int rows = gCurSurvey && gSurveyListHead ? gCurSurvey->count : 0;
    surveyCoordTableView_->setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        const SurveyListNode* node = GetSurveyListNodeByPointID(gSurveyListHead, row);
        QString cells[3];
        if (node) {
            cells[0] = QString::number(node->point.pointID);
            std::string coordinate;
            switch (gCurSurvey->coordinateSystem) {
            case kCoordAzimuth: coordinate = ConvertAzimuthToString(node->point); break;
            case kCoordBearing: coordinate = ConvertBearingToString(node->point); break;
            case kCoordRelative: coordinate = ConvertRelativeToString(node->point); break;
            default: break;
            }
            cells[1] = QString::fromUtf8(coordinate.c_str());
            std::string length;
            ConvertInchesToStr(node->point.length, &length);
            cells[2] = QString::fromLatin1(length.c_str());
        }
        for (int column = 0; column < 3; ++column) {
            // Existing items are reused and only new rows get items of their own; the table owns
            // each one after setItem.
            if (QTableWidgetItem* item = surveyCoordTableView_->item(row, column))
                item->setText(cells[column]);
            else
                surveyCoordTableView_->setItem(row, column, new QTableWidgetItem(cells[column]));
        }
    }
}

// Gathers the rows into one selection and applies it in a single step, replacing the old one. Rows
// outside the table are dropped, and if none remain the selection ends up empty.
void SurveyWindowController::selectSurveyCoordTableRows(const std::vector<int>& rows)
{
    QItemSelection selection;
    const int count = surveyCoordTableView_->rowCount();
    for (int row : rows) {
        if (row >= 0 && row < count)
            selection.select(surveyCoordTableView_->model()->index(row, 0),
                             surveyCoordTableView_->model()->index(row, 2));
    }
    surveyCoordTableView_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void SurveyWindowController::deselectSurveyCoordTableRow(int row)
{
    if (row < 0 || row >= surveyCoordTableView_->rowCount())
        return;
    // The Rows flag extends the single index to its whole row; without it only the first cell
    // would be deselected.
    surveyCoordTableView_->selectionModel()->select(surveyCoordTableView_->model()->index(row, 0),
                                                    QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
}

void SurveyWindowController::addSurveyCoordButtonChanged()
{
    // The notation comes from the popup's command. Bearing carries kCoordSysAzimuthCommand + 1, so
    // the subtraction gives 1, which is kCoordBearing. The range test also stops an empty popup
    // before the cast.
    const int tag = coordSysTBPopUpButton_->currentData().toInt();
    if (tag >= kCoordSysAzimuthCommand && tag <= kCoordSysRelativeCommand)
        OpenSurveySheet(window_.window(), static_cast<uint16_t>(tag - kCoordSysAzimuthCommand), false);
}

void SurveyWindowController::editSurveyCoordButtonChanged()
{
    // The edit sheet fills itself from the first selected row and would open blank without one, so
    // the user is told instead.
    if (selectedSurveyCoordRows().empty()) {
        SheetAlert("Unable to edit survey coordinate.", "A survey coordinate must be selected before you can edit it.");
        return;
    }
    const int tag = coordSysTBPopUpButton_->currentData().toInt();
    if (tag >= kCoordSysAzimuthCommand && tag <= kCoordSysRelativeCommand)
        OpenSurveySheet(window_.window(), static_cast<uint16_t>(tag - kCoordSysAzimuthCommand), true);
}

void SurveyWindowController::deleteSurveyCoordButtonChanged()
{
    if (!gSurveyListHead || !gCurSurvey)
        return;
    if (selectedSurveyCoordRows().empty()) {
        SheetAlert("Unable to delete survey coordinates.", "At least one survey coordinate must be selected.");
        return;
    }
    // The saved preference decides here, not the confirmDelete flag in gCurSurvey.
    if (!PreferenceBool(PlotaraConfirmDeleteKey)) {
        deleteSelectedSurveyCoords();
        return;
    }
    // The answer arrives through ConfirmDeleteDidEnd. No rows are passed along, so the deletion
    // acts on whatever is selected when the user answers.
    AskOnAuxletWindow(window_.window(), Tr("Are you sure you want to delete the selected points?"), QString(),
                      {{Tr("Delete"), 1}, {Tr("Cancel"), kCloseCancel}}, &ConfirmDeleteDidEnd);
}

void SurveyWindowController::deleteSelectedSurveyCoords()
{
    // Works on the current selection without asking; the question belongs to the caller. If no leg
    // was deleted, the table, its selection and the plan are left as they are.
    const std::vector<int> rows = selectedSurveyCoordRows();
    if (DeleteSurveyLegsOfRows(rows) == 0)
        return;
    // The rows now name other legs.
    surveyCoordTableView_->clearSelection();
    reloadSurveyCoordTable();
    window_.refreshDocumentVisibleView();
}

void SurveyWindowController::updateCoordinateTypeUIElements()
{
    // The notation indexes kCoordSysTitles, which has three entries, so a larger value must not
    // get past this point.
    if (!gCurSurvey || gCurSurvey->coordinateSystem > kCoordRelative)
        return;
    const int system = gCurSurvey->coordinateSystem;
    surveyCoordTableView_->setHorizontalHeaderItem(1, new QTableWidgetItem(Tr(kCoordSysTitles[system])));
    const int index = coordSysTBPopUpButton_->findData(kCoordSysAzimuthCommand + system);
    // Moving the popup to match the survey is not a choice by the user, so its signals are held
    // back until the end of the function.
    const QSignalBlocker block(coordSysTBPopUpButton_);
    coordSysTBPopUpButton_->setCurrentIndex(index);
}

void SurveyWindowController::updateCoordinateEditingUIElements()
{
    if (!gCurDocument || !gCurDocument->itsLayers || !gCurDocument->itsCurLayer)
        return;
    // Editing stays enabled while no layer holds an object. Otherwise the last layer in the list
    // that holds one decides: if it is not the current layer, the buttons and the table are
    // disabled.
    bool enabled = true;
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
        if (layer->firstObject)
            enabled = layer == gCurDocument->itsCurLayer;
    }
    for (QWidget* control : std::initializer_list<QWidget*>{addSurveyCoordButton_, deleteSurveyCoordButton_,
                                                            editSurveyCoordButton_, surveyCoordTableView_})
        control->setEnabled(enabled);
}

void SurveyWindowController::editToolButtonsChanged(int tag, bool doubleClick)
{
    if (tag != gCurTool) {
        // A tag of -1 names no tool, so the segment of the current tool is selected again and
        // gCurTool keeps its value.
        if (tag == -1)
            editToolButtons_->selectSegmentWithTag(gCurTool);
        else
            gCurTool = static_cast<int16_t>(tag);
    }
    // Stands outside the test above, so a double click on Zoom also works when Zoom is already the
    // current tool.
    if (doubleClick && tag == 203 && window_.docView())
        window_.docView()->performAction("setPlanZoom:", 0);
    if (gCurDocument && gCurDocument->itsLayers && gCurDocument->itsCurLayer)
        SetPlanCursorForTool(gCurTool);
    Refresh();
}

// Needs editToolButtons_, so it may be called only after buildToolbar. It shows the arrow segment
// and cursor and does not assign gCurTool itself.
void SurveyWindowController::selectArrowTool()
{
    editToolButtons_->selectSegmentWithTag(kArrowTool);
    SetPlanCursor(Qt::ArrowCursor);
}

void SurveyWindowController::setCoordinateSystemUsingCommand(int32_t command)
{
    if (!gCurSurvey || command < kCoordSysAzimuthCommand || command > kCoordSysRelativeCommand)
        return;
    // Legs stay stored as bearings, so changing the notation converts nothing; only the heading,
    // the popup and the texts in the table are made anew. The value is also saved as a preference.
    gCurSurvey->coordinateSystem = static_cast<uint16_t>(command - kCoordSysAzimuthCommand);
    QSettings().setValue(QString::fromLatin1(PlotaraCoordSysKey), gCurSurvey->coordinateSystem);
    updateCoordinateTypeUIElements();
    reloadSurveyCoordTable();
    Refresh();
}

void SurveyWindowController::setCoordinateFiltersUsingCommand(int32_t command)
{
    if (gCurSurvey) {
        for (const FilterItem& item : kFilterItems) {
            // Flips just the flag whose command matches, so 1 becomes 0 and 0 becomes 1. An
            // unknown command changes no flag.
            if (item.command == command)
                gCurSurvey->*item.field = gCurSurvey->*item.field ? 0 : 1;
        }
        QSettings settings;
        // All three flags are written whichever one changed, which keeps the preferences in step
        // with the survey. They are stored as true or false, not as the raw byte.
        settings.setValue(QString::fromLatin1(PlotaraShowPointIDKey), gCurSurvey->showPointID != 0);
        settings.setValue(QString::fromLatin1(PlotaraShowCoordinateKey), gCurSurvey->showCoordinate != 0);
        settings.setValue(QString::fromLatin1(PlotaraShowSegmentLengthKey), gCurSurvey->showSegmentLength != 0);
    }
    Refresh();
}

// Calling this again while a controller exists does nothing. The new controller is not kept here
// because its constructor registers it and gives it to the window as a child; once that window is
// destroyed, another call can create a new one.
void SetUpSurveyToolWindow(QDVWindowController& window)
{
    if (!SurveyWindowController::mainSurveyWindow())
        new SurveyWindowController(window);
}

#endif  // DOMISTO_TOOL_FRAME
