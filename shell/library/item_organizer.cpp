/*
 * Shows one content library as a category tree beside a table of the selected category's entries,
 * and changes it by creating, renaming, deleting and dragging. An action changes the disk first
 * and then posts notifications; the tree and table are brought up to date by the handlers that
 * receive them, not by the action itself. Outline rows hold raw pointers to nodes owned by
 * categoryTree_, so the outline must be cleared or rebuilt when nodes go, and reloading_ mutes its
 * selection signal meanwhile. Table rows match entry indexes, which deletion and moves depend on.
 */
#include "shell/library/item_organizer.h"

#include "engine/model/support_folders.h"
#include "platform/files.h"
#include "shell/library/content_library_manager.h"
#include "shell/library/entry_commands.h"
#include "shell/library/library_images.h"
#include "shell/library/library_notifications.h"
#include "toollink/auxlet_link.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDragMoveEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPalette>
#include <QStyledItemDelegate>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// The context must stay the same as in the QT_TRANSLATE_NOOP marks of kLibraries, because the
// table's texts are looked up through this function when they are shown.
QString Tr(const char* text) { return QCoreApplication::translate("ItemOrganizerController", text); }

// One row of settings per library type. The folder is a function, called when the organizer opens,
// and the texts are untranslated sources that go through Tr at the point of use. rootPage and
// rootLibraryType are handed to the root category and may differ from the key libraryType.
struct OrganizerLibrary {
    int16_t libraryType;
    OptionalPath (*folder)();
    const char* title;
    const char* rootName;
    int16_t rootPage;
    int16_t rootLibraryType;
    const char* question;
};

// Types 13 and 15 share a folder, their texts and root type 12, so both open the same organizer.
// The key, not the root type, is what the library is built with: an organizer opened for 13 builds
// type 13 under a root of type 12.
constexpr OrganizerLibrary kLibraries[] = {
    {0, LocalDomainAccessoriesPath, QT_TRANSLATE_NOOP("ItemOrganizerController", "Accessories Organizer"),
     QT_TRANSLATE_NOOP("ItemOrganizerController", "Accessories"), 0, 0,
     QT_TRANSLATE_NOOP("ItemOrganizerController", "Are you sure you want to delete the selected accessories?")},
    {11, LocalDomainCustomTexturePath, QT_TRANSLATE_NOOP("ItemOrganizerController", "Custom Material Organizer"),
     QT_TRANSLATE_NOOP("ItemOrganizerController", "Custom Materials"), 2, 11,
     QT_TRANSLATE_NOOP("ItemOrganizerController", "Are you sure you want to delete the selected materials?")},
    {13, LocalDomainCustomTrimPath, QT_TRANSLATE_NOOP("ItemOrganizerController", "Custom Trim Organizer"),
     QT_TRANSLATE_NOOP("ItemOrganizerController", "Custom Trim Profiles"), 3, 12,
     QT_TRANSLATE_NOOP("ItemOrganizerController", "Are you sure you want to delete the selected trim profiles?")},
    {15, LocalDomainCustomTrimPath, QT_TRANSLATE_NOOP("ItemOrganizerController", "Custom Trim Organizer"),
     QT_TRANSLATE_NOOP("ItemOrganizerController", "Custom Trim Profiles"), 3, 12,
     QT_TRANSLATE_NOOP("ItemOrganizerController", "Are you sure you want to delete the selected trim profiles?")},
    {18, LocalDomain2DObjectPath, QT_TRANSLATE_NOOP("ItemOrganizerController", "2D Objects Organizer"),
     QT_TRANSLATE_NOOP("ItemOrganizerController", "2D Objects"), 4, 18,
     QT_TRANSLATE_NOOP("ItemOrganizerController", "Are you sure you want to delete the selected objects?")},
    {19, LocalDomain3DObjectPath, QT_TRANSLATE_NOOP("ItemOrganizerController", "3D Objects Organizer"),
     QT_TRANSLATE_NOOP("ItemOrganizerController", "3D Objects"), 4, 19,
     QT_TRANSLATE_NOOP("ItemOrganizerController", "Are you sure you want to delete the selected objects?")},
    {22, LocalDomainCustomPlantPath, QT_TRANSLATE_NOOP("ItemOrganizerController", "Custom Plant Organizer"),
     QT_TRANSLATE_NOOP("ItemOrganizerController", "Custom Plants"), 5, 22,
     QT_TRANSLATE_NOOP("ItemOrganizerController", "Are you sure you want to delete the selected plants?")},
    {24, LocalDomainTemplatePath, QT_TRANSLATE_NOOP("ItemOrganizerController", "Template Organizer"),
     QT_TRANSLATE_NOOP("ItemOrganizerController", "Templates"), 6, 24,
     QT_TRANSLATE_NOOP("ItemOrganizerController", "Are you sure you want to delete the selected templates?")},
    {25, LocalDomainCustomDoorPath, QT_TRANSLATE_NOOP("ItemOrganizerController", "Custom Door Organizer"),
     QT_TRANSLATE_NOOP("ItemOrganizerController", "Custom Doors"), 7, 25,
     QT_TRANSLATE_NOOP("ItemOrganizerController", "Are you sure you want to delete the selected custom doors?")},
    {26, LocalDomainCustomWindowPath, QT_TRANSLATE_NOOP("ItemOrganizerController", "Custom Window Organizer"),
     QT_TRANSLATE_NOOP("ItemOrganizerController", "Custom Windows"), 8, 26,
     QT_TRANSLATE_NOOP("ItemOrganizerController", "Are you sure you want to delete the selected custom windows?")},
};

// Gives null for a type outside the table. awakeFromNib then builds no tree, and
// deleteItemButtonChanged asks with an empty question.
const OrganizerLibrary* LibraryOf(int16_t libraryType)
{
    for (const OrganizerLibrary& library : kLibraries)
        if (library.libraryType == libraryType)
            return &library;
    return nullptr;
}

// The role under which an outline row keeps the address of its category node. The row does not own
// the node, so the address is good only as long as categoryTree_ keeps that node.
constexpr int kNodeRole = Qt::UserRole + 1;

// Also gives null for a row that has no address stored, because an empty QVariant converts to 0.
ContentCategoryItem* NodeOf(const QTreeWidgetItem* item)
{
    return item ? reinterpret_cast<ContentCategoryItem*>(item->data(0, kNodeRole).value<quintptr>()) : nullptr;
}

// Blocks until the box is closed and returns the index of the clicked button in the given list, or
// -1 when it was none of them. Callers compare with 0, the first button, so any other outcome
// counts as a refusal.
int DefaultAlert(const QString& message, const QString& informative, const QStringList& buttons)
{
    QMessageBox box(QMessageBox::Warning, QString(), message);
    box.setObjectName(QStringLiteral("organizerAlert"));
    box.setWindowModality(Qt::ApplicationModal);
    box.setInformativeText(informative);
    std::vector<QAbstractButton*> added;
    // The first button accepts and the others reject: with "Delete" and "Cancel", Delete gives 0
    // and Cancel gives 1. The first is also made the default below.
    for (int i = 0; i < buttons.size(); ++i)
        added.push_back(box.addButton(buttons[i], i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole));
    if (!added.empty())
        box.setDefaultButton(static_cast<QPushButton*>(added.front()));
    box.exec();
    for (size_t i = 0; i < added.size(); ++i)
        if (box.clickedButton() == added[i])
            return static_cast<int>(i);
    return -1;
}

// The entry column: the file's name, and below it the description in the
// disabled text colour, both cut by the cell.
class EntryTextDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Splits the cell text at its first line break and draws the halves on two lines. "Oak" and "A
    // small table" joined by a break appear as the name above the description; a text without a
    // break leaves the second line empty.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        const QString text = plain.text;
        // The text is taken out before the style draws the item, so that the style paints the
        // background and selection only. Left in, it would appear a second time under the two
        // lines drawn below.
        plain.text.clear();
        QStyle* style = plain.widget ? plain.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, plain.widget);
        const qsizetype lineBreak = text.indexOf(QLatin1Char('\n'));
        const QString first = lineBreak < 0 ? text : text.left(lineBreak);
        const QString second = lineBreak < 0 ? QString() : text.mid(lineBreak + 1);
        const QRect area = option.rect.adjusted(4, 2, -4, -2);
        const int line = option.fontMetrics.height();
        painter->save();
        // Clipping cuts long texts at the cell's edge instead of letting them run on. The painter
        // is shared with the other cells, so the clip and pen are undone by restore.
        painter->setClipRect(option.rect);
        const bool selected = option.state & QStyle::State_Selected;
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(QRect(area.left(), area.top(), area.width(), line), Qt::AlignLeft | Qt::AlignVCenter, first);
        // reloadTable stores this colour together with the text. A row without a data path has
        // neither, and then there is nothing to draw here.
        painter->setPen(index.data(Qt::UserRole + 1).value<QColor>());
        painter->drawText(QRect(area.left(), area.top() + line, area.width(), line), Qt::AlignLeft | Qt::AlignVCenter,
                          second);
        painter->restore();
    }
};

}  // namespace

// ---- the two views ----

OrganizerOutlineView::OrganizerOutlineView(ItemOrganizerController* owner) : owner_(owner)
{
    setObjectName(QStringLiteral("categoryOutlineView"));
    setHeaderHidden(true);
    setAcceptDrops(true);
    // The outline only receives: categories cannot be dragged, while the entry table is set up as
    // the matching drag side.
    setDragDropMode(QAbstractItemView::DropOnly);
    setDropIndicatorShown(true);
}

// Finds the category a drop at this position would go to, or null when it is not allowed. Both the
// move and the drop event ask here, so what is shown as allowed during the drag is what the drop
// accepts.
ContentCategoryItem* OrganizerOutlineView::dropTarget(const QPoint& position)
{
    QTreeWidgetItem* item = itemAt(position);
    if (!item)
        return nullptr;
    // Onto the row itself, not onto the gap between two rows.
    const QRect rect = visualItemRect(item);
    // A quarter of the row at each edge, and at least 2 pixels, counts as the gap. For a row with
    // top 0 and height 20 the margin is 5 and the bottom is 19, so positions 6 to 13 count as on
    // the row.
    const int margin = std::max(2, rect.height() / 4);
    const bool onItem = position.y() > rect.top() + margin && position.y() < rect.bottom() - margin;
    ContentCategoryItem* node = NodeOf(item);
    return owner_->outlineViewValidateDrop(node, onItem) ? node : nullptr;
}

// Lets the drag in without looking at the position, which dragMoveEvent judges afterwards. Qt
// gives a source only for a drag that began in this same application, so one from another process
// is turned away even with the right format.
void OrganizerOutlineView::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(QLatin1String(ItemOrganizerDNDPboardType)) && event->source())
        event->acceptProposedAction();
    else
        event->ignore();
}

void OrganizerOutlineView::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasFormat(QLatin1String(ItemOrganizerDNDPboardType)) && event->source() &&
        dropTarget(event->position().toPoint())) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

// The target is worked out afresh from the drop position. The event is answered before the
// controller starts moving files, since that may end in an alert that waits for the user.
void OrganizerOutlineView::dropEvent(QDropEvent* event)
{
    ContentCategoryItem* target = event->source() ? dropTarget(event->position().toPoint()) : nullptr;
    if (!target || !event->mimeData()->hasFormat(QLatin1String(ItemOrganizerDNDPboardType))) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    owner_->outlineViewAcceptDrop(target);
}

OrganizerTableView::OrganizerTableView()
{
    setObjectName(QStringLiteral("itemTableView"));
    setColumnCount(2);
    setHorizontalHeaderLabels({QString(), QString()});
    horizontalHeaderItem(0)->setData(Qt::UserRole, QStringLiteral("0"));
    horizontalHeaderItem(1)->setData(Qt::UserRole, QStringLiteral("1"));
    verticalHeader()->hide();
    setShowGrid(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several rows may be chosen at once; deletion and dragging both act on the whole selection.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setIconSize(QSize(48, 48));
    horizontalHeader()->setStretchLastSection(true);
    // Column 1 holds two lines in one text, which needs the delegate; column 0 keeps the standard
    // drawing for its icon. The table is the delegate's parent and so destroys it.
    setItemDelegateForColumn(1, new EntryTextDelegate(this));
}

// The only format offered, and the one the outline's drag handlers test for.
QStringList OrganizerTableView::mimeTypes() const { return {QLatin1String(ItemOrganizerDNDPboardType)}; }

QMimeData* OrganizerTableView::mimeData(const QList<QTableWidgetItem*>&) const
{
    // The drop reads the table's selected rows.
    auto* data = new QMimeData;
    // The data is left empty because the format's presence alone marks the drag; no row numbers
    // travel with it.
    data->setData(QLatin1String(ItemOrganizerDNDPboardType), QByteArray());
    return data;
}

// ---- the organizer ----

std::unique_ptr<ItemOrganizerController>
ItemOrganizerController::newItemOrganizerControllerForLibraryTypeCategoryType(int16_t libraryType, int16_t categoryType,
                                                                               QWidget* parent)
{
    return std::make_unique<ItemOrganizerController>(libraryType, categoryType, parent);
}

// Builds the widgets and connects them before awakeFromNib fills them. alert starts as the message
// box and is a replaceable callable, which the name sheets also use for their messages.
ItemOrganizerController::ItemOrganizerController(int16_t libraryType, int16_t categoryType, QWidget* parent)
    : QDialog(parent), alert(&DefaultAlert), libraryType_(libraryType), categoryType_(categoryType)
{
    setObjectName(QStringLiteral("ItemOrganizer"));
    setWindowModality(Qt::ApplicationModal);
    categoryOutlineView = new OrganizerOutlineView(this);
    itemTableView = new OrganizerTableView;
    newCategoryButton = new QPushButton(Tr("New Category..."));
    newCategoryButton->setObjectName(QStringLiteral("newCategoryButton"));
    renameCategoryButton = new QPushButton(Tr("Rename..."));
    renameCategoryButton->setObjectName(QStringLiteral("renameCategoryButton"));
    deleteCategoryButton = new QPushButton(Tr("Delete Category..."));
    deleteCategoryButton->setObjectName(QStringLiteral("deleteCategoryButton"));
    deleteItemButton = new QPushButton(Tr("Delete Item..."));
    deleteItemButton->setObjectName(QStringLiteral("deleteItemButton"));
    progressIndicator = new QProgressBar;
    progressIndicator->setObjectName(QStringLiteral("progressIndicator"));
    // A range of 0 to 0 makes Qt show a busy bar without a percentage, as the length of a listing
    // is not known.
    progressIndicator->setRange(0, 0);
    progressIndicator->setTextVisible(false);
    progressIndicator->setFixedWidth(48);
    progressLabel = new QLabel(Tr("Loading..."));
    progressLabel->setObjectName(QStringLiteral("progressLabel"));

    auto* lists = new QHBoxLayout;
    lists->addWidget(categoryOutlineView, 1);
    lists->addWidget(itemTableView, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(newCategoryButton);
    buttons->addWidget(renameCategoryButton);
    buttons->addWidget(deleteCategoryButton);
    buttons->addStretch(1);
    buttons->addWidget(progressLabel);
    buttons->addWidget(progressIndicator);
    buttons->addWidget(deleteItemButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
    resize(640, 420);

    // Rebuilding the outline also changes its selection. Without this guard each such step would
    // list the entries again, in part from a half-built outline.
    connect(categoryOutlineView, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!reloading_)
            categorySelectionChanged();
    });
    connect(itemTableView, &QTableWidget::itemSelectionChanged, this, [this] { setButtonStates(); });
    connect(newCategoryButton, &QPushButton::clicked, this, [this] { newCategoryButtonChanged(); });
    connect(renameCategoryButton, &QPushButton::clicked, this, [this] { renameCategoryButtonChanged(); });
    connect(deleteCategoryButton, &QPushButton::clicked, this, [this] { deleteCategoryButtonChanged(); });
    connect(deleteItemButton, &QPushButton::clicked, this, [this] { deleteItemButtonChanged(); });
    awakeFromNib();
}

// The listener's callback holds this object's address, so the listener is dropped before the
// members it would use are destroyed.
ItemOrganizerController::~ItemOrganizerController() { unregisterAllOrganizerObservers(); }

// Builds the root and its categories, shows them and selects the root, which fills the table.
// Observers are registered last, so that a notification finds a finished tree. For a type without
// a table row only the button states are set.
void ItemOrganizerController::awakeFromNib()
{
    enableProgressIndicators(false);
    if (const OrganizerLibrary* library = LibraryOf(libraryType_)) {
        const OptionalPath folder = library->folder();
        const std::string rootName = Tr(library->rootName).toStdString();
        // Without a folder the root gets a null path. The actions that need a path, such as
        // creating a category or dropping onto one, test for it and do nothing.
        auto root = std::make_unique<ContentCategoryItem>(rootName.c_str(), folder ? folder->c_str() : nullptr, nullptr,
                                                          library->rootPage, library->rootLibraryType);
        itemTableView->horizontalHeaderItem(1)->setText(QString::fromLatin1(library->rootName));
        setWindowTitle(Tr(library->title));
        ContentLibraryManager::sharedContentLibraryManager().buildLibraryOfTypeForParent(libraryType_, *root);
        root->setSelected(true);
        // The tree takes ownership before the outline is built, because reloadOutline reads its
        // nodes from categoryTree_.
        categoryTree_.push_back(std::move(root));
        reloadOutline();
        selectCategory(categoryTree_.front().get());
    } else {
        setButtonStates();
    }
    registerAllOrganizerObservers();
}

// Accessories (0) and custom materials (11) take the deletion path that also reloads textures,
// since the open document may be using the files.
bool ItemOrganizerController::isMaterialLibrary() const { return libraryType_ == 0 || libraryType_ == 11; }

// Rebuilds the rows from categoryTree_ and selects the same node again. The selected node is read
// before the rows are cleared and compared by address, so it must still exist at this point. The
// selection signal stays muted throughout, so a caller that needs the table refreshed has to do so
// itself.
void ItemOrganizerController::reloadOutline()
{
    const ContentCategoryItem* selected = selectedCategoryEntry();
    reloading_ = true;
    categoryOutlineView->clear();
    QTreeWidgetItem* selectedRow = nullptr;
    // Adds a node's row and then its children below it. It is a std::function so that the lambda
    // can call itself by name.
    std::function<void(QTreeWidgetItem*, const ContentCategoryItem&)> add = [&](QTreeWidgetItem* row,
                                                                                const ContentCategoryItem& node) {
        row->setText(0, QString::fromStdString(TextOrEmpty(node.categoryName())));
        row->setData(0, kNodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(&node)));
        if (&node == selected)
            selectedRow = row;
        for (const auto& child : node.children())
            add(new QTreeWidgetItem(row), *child);
    };
    for (const auto& root : categoryTree_)
        add(new QTreeWidgetItem(categoryOutlineView), *root);
    categoryOutlineView->expandAll();
    if (selectedRow)
        categoryOutlineView->setCurrentItem(selectedRow);
    reloading_ = false;
}

// The result points into categoryTree_ and is null when no row is selected. Do not keep it across
// a deletion in the tree.
ContentCategoryItem* ItemOrganizerController::selectedCategoryEntry() const
{
    const QList<QTreeWidgetItem*> rows = categoryOutlineView->selectedItems();
    return rows.isEmpty() ? nullptr : NodeOf(rows.front());
}

// Selects by node address and then refreshes once by a direct call. The signal is muted because
// clearing and setting would each cause a refresh, and because selecting the current row again
// might send none. With null, nothing ends up selected and the table empties.
void ItemOrganizerController::selectCategory(ContentCategoryItem* category)
{
    reloading_ = true;
    categoryOutlineView->clearSelection();
    for (QTreeWidgetItemIterator it(categoryOutlineView); *it; ++it)
        if (NodeOf(*it) == category)
            categoryOutlineView->setCurrentItem(*it);
    reloading_ = false;
    categorySelectionChanged();
}

// The order matters: the entries are listed first, the table is filled from that list, the first
// row is selected, and the buttons are then set from both selections.
void ItemOrganizerController::categorySelectionChanged()
{
    rebuildSymListForSelectedEntry();
    reloadTable();
    if (itemTableView->rowCount() > 0)
        itemTableView->selectRow(0);
    setButtonStates();
}

// Lists the category's entries anew from the library, with the progress display on for the
// duration. Without a selected category nothing is listed and reloadTable shows no rows.
void ItemOrganizerController::rebuildSymListForSelectedEntry()
{
    ContentCategoryItem* selected = selectedCategoryEntry();
    if (!selected)
        return;
    enableProgressIndicators(true);
    ContentLibraryManager::sharedContentLibraryManager().rebuildSymEntryListForItem(*selected);
    enableProgressIndicators(false);
}

std::optional<std::string> ItemOrganizerController::entryFilePath(const SymEntryInfo& entry, const EntryText& path) const
{
    return ResolvedEntryPath(entry.type, path);
}

// Row n shows entry n of the selected category. Deletion and moves use the row number as an entry
// index, so rows must not be sorted or left out here; an entry without a data path still gets a
// row, with an empty text.
void ItemOrganizerController::reloadTable()
{
    const ContentCategoryItem* selected = selectedCategoryEntry();
    const size_t rows = selected ? selected->numberOfSymEntries() : 0;
    itemTableView->clearContents();
    itemTableView->setRowCount(static_cast<int>(rows));
    const QColor disabled = palette().color(QPalette::Disabled, QPalette::Text);
    for (size_t row = 0; row < rows; ++row) {
        const SymEntryInfo& entry = *selected->symEntryAtIndex(row);
        auto* preview = new QTableWidgetItem;
        // A path that does not resolve or an image that cannot be read leaves the cell without an
        // icon; the entry is still listed.
        if (const std::optional<std::string> path = entryFilePath(entry, entry.objectPreview)) {
            const QImage image = ReadLibraryImage(*path);
            if (!image.isNull())
                preview->setIcon(QIcon(QPixmap::fromImage(image)));
        }
        itemTableView->setItem(static_cast<int>(row), 0, preview);
        auto* text = new QTableWidgetItem;
        if (entry.objectData) {
            // The folder and the extension are dropped, so "Chairs/Oak.dat" shows as "Oak".
            const std::string name = fs::path(*entry.objectData).stem().string();
            const bool described = entry.objectDescription && !entry.objectDescription->empty();
            const QString description =
                described ? QString::fromLatin1(entry.objectDescription->c_str()) : Tr("(no description)");
            text->setText(QString::fromLatin1(name.c_str()) + QLatin1Char('\n') + description);
            // The second line carries the disabled colour.
            text->setData(Qt::UserRole + 1, disabled);
        }
        itemTableView->setItem(static_cast<int>(row), 1, text);
        // Leaves 4 pixels over the 48 pixel icon, and has to hold the two text lines of the
        // delegate as well.
        itemTableView->setRowHeight(static_cast<int>(row), 52);
    }
}

void ItemOrganizerController::setButtonStates()
{
    const ContentCategoryItem* selected = selectedCategoryEntry();
    if (selected) {
        // The root has no parent, and that is what protects it from renaming and deletion. New
        // categories are allowed under the root (no parent) and under its children (no
        // grandparent), but not under a grandchild, whose parent has a parent.
        const bool hasParent = selected->parentItem() != nullptr;
        deleteCategoryButton->setEnabled(hasParent);
        renameCategoryButton->setEnabled(hasParent);
        // Categories nest at most two levels below the root.
        newCategoryButton->setEnabled(!hasParent || !selected->parentItem()->parentItem());
    } else {
        newCategoryButton->setEnabled(false);
        deleteCategoryButton->setEnabled(false);
        renameCategoryButton->setEnabled(false);
    }
    // Depends on the table alone, so this method must also run after the table has been refilled.
    deleteItemButton->setEnabled(!itemTableView->selectionModel()->selectedRows().isEmpty());
}

// The label is repainted at once because the listing that follows runs in the same thread, and an
// ordinary update would wait until it is over.
void ItemOrganizerController::enableProgressIndicators(bool on)
{
    progressLabel->setVisible(on);
    progressIndicator->setVisible(on);
    if (on)
        progressLabel->repaint();
}

// Opens the name sheet and changes nothing itself. The new category reaches the tree through
// organizerCategoryCreated, after the sheet has made the folder and posted the notification.
void ItemOrganizerController::newCategoryButtonChanged()
{
    if (const ContentCategoryItem* selected = selectedCategoryEntry(); selected && selected->fullPath())
        NewCategoryController::newNewCategorySheetForParentCategoryTypeLibraryTypePath(this, categoryType_, libraryType_,
                                                                                      *selected->fullPath());
}

void ItemOrganizerController::renameCategoryButtonChanged()
{
    if (const ContentCategoryItem* selected = selectedCategoryEntry(); selected && selected->fullPath())
        RenameCategoryController::newRenameCategorySheetForParentCategoryTypeLibraryTypePath(
            this, categoryType_, libraryType_, *selected->fullPath());
}

// Sends the same details under two names. The receiver here listens for the organizer names only,
// so an organizer view is refreshed by the second post of deleteItemButtonChanged, not the first.
void ItemOrganizerController::postCategoryInfo(const char* first, const char* second,
                                               const ContentCategoryItem& category)
{
    const QVariantMap info = LibraryCategoryInfo(category);
    PostLibraryNotification(first, info);
    PostLibraryNotification(second, info);
}

// Only the answer 0 deletes; Cancel and a box closed without a listed button both stop here. The
// table is not touched afterwards: organizerViewUpdate lists the category again when the
// notification arrives.
void ItemOrganizerController::deleteItemButtonChanged()
{
    const OrganizerLibrary* library = LibraryOf(libraryType_);
    const QString question = library ? Tr(library->question) : QString();
    if (alert(question, Tr("This operation cannot be undone."), {Tr("Delete"), Tr("Cancel")}) != 0)
        return;
    if (isMaterialLibrary())
        deleteSelectedMaterials();
    else
        deleteSelectedObjects();
    if (const ContentCategoryItem* selected = selectedCategoryEntry())
        postCategoryInfo(kContentViewUpdated, kOrganizerViewUpdated, *selected);
}

namespace {

// Gives the selected rows as entry indexes in ascending order, since Qt lists them in no promised
// order. Rows at or beyond count are dropped, which keeps the callers inside the entry list if the
// table shows more rows than it has entries.
std::vector<size_t> SelectedRows(const QTableWidget* table, size_t count)
{
    std::vector<size_t> rows;
    for (const QModelIndex& index : table->selectionModel()->selectedRows())
        if (index.row() >= 0 && static_cast<size_t>(index.row()) < count)
            rows.push_back(static_cast<size_t>(index.row()));
    std::sort(rows.begin(), rows.end());
    return rows;
}

}  // namespace

// Only files go during the loop; the entry list keeps its length, so the indexes taken at the
// start stay right until the end.
void ItemOrganizerController::deleteSelectedObjects()
{
    const ContentCategoryItem* selected = selectedCategoryEntry();
    if (!selected)
        return;
    for (size_t row : SelectedRows(itemTableView, selected->numberOfSymEntries()))
        DeleteEntryFiles(*selected->symEntryAtIndex(row));
}

// Stops at the first path that causes a reload. One reload drops the cached custom textures
// together and redraws, so going on for the other paths would only repeat the work.
bool ItemOrganizerController::reloadTexturesFor(const std::vector<std::string>& dataPaths) const
{
    for (const std::string& path : dataPaths)
        if (ReloadCustomTexturesIfUsed(path))
            return true;
    return false;
}

// Deletes the files of each selected row, collects the data paths of the deleted entries and
// reloads textures once at the end, when the files are already gone.
void ItemOrganizerController::deleteSelectedMaterials()
{
    const ContentCategoryItem* selected = selectedCategoryEntry();
    if (!selected)
        return;
    std::vector<std::string> deleted;
    for (size_t row : SelectedRows(itemTableView, selected->numberOfSymEntries())) {
        // A copy, because the type is changed only to make the paths resolve against the custom
        // texture folder; the category's own entry keeps its type.
        SymEntryInfo entry = *selected->symEntryAtIndex(row);
        entry.type = kCustomMaterialEntry;  // both material libraries lie under the custom texture folder
        // Success means that the data path was present, so it can be dereferenced.
        if (DeleteEntryFiles(entry))
            deleted.push_back(*entry.objectData);
    }
    reloadTexturesFor(deleted);
}

// Asks by category name and then deletes the folder with everything in it. The root is excluded by
// its missing parent, so the library folder itself cannot be removed this way.
void ItemOrganizerController::deleteCategoryButtonChanged()
{
    ContentCategoryItem* selected = selectedCategoryEntry();
    if (!selected || !selected->parentItem() || !selected->fullPath())
        return;
    const QString message = Tr("Are you sure you want to delete the category '%1' and all of its contents?")
                                .arg(QString::fromStdString(TextOrEmpty(selected->categoryName())));
    if (alert(message, Tr("This operation cannot be undone."), {Tr("Delete"), Tr("Cancel")}) != 0)
        return;
    if (isMaterialLibrary())
        deleteMaterialCategory();
    else
        deleteObjectCategory();
}

void ItemOrganizerController::deleteObjectCategory()
{
    const ContentCategoryItem* selected = selectedCategoryEntry();
    if (!selected || !selected->parentItem() || !selected->fullPath())
        return;
    // Taken while the node is still in the tree. The handler for the first post may remove that
    // node, so both posts use this copy and selected is not read after them.
    const QVariantMap info = LibraryCategoryInfo(*selected);
    std::error_code error;
    fs::remove_all(*selected->fullPath(), error);
    PostLibraryNotification(kOrganizerCategoryDeleted, info);
    PostLibraryNotification(kContentCategoryDeleted, info);
}

// Works like deleteObjectCategory, with the data paths collected up front so that the textures can
// be reloaded. The paths come from the entry list built when the category was selected, not from
// the disk.
void ItemOrganizerController::deleteMaterialCategory()
{
    const ContentCategoryItem* selected = selectedCategoryEntry();
    if (!selected || !selected->parentItem() || !selected->fullPath())
        return;
    std::vector<std::string> dataPaths;
    for (size_t i = 0; i < selected->numberOfSymEntries(); ++i)
        if (const EntryText& data = selected->symEntryAtIndex(i)->objectData)
            dataPaths.push_back(*data);
    const QVariantMap info = LibraryCategoryInfo(*selected);
    std::error_code error;
    fs::remove_all(*selected->fullPath(), error);
    // Runs once the folder is gone and before the posts, so the document's textures are renewed
    // before the views are told.
    reloadTexturesFor(dataPaths);
    PostLibraryNotification(kOrganizerCategoryDeleted, info);
    PostLibraryNotification(kContentCategoryDeleted, info);
}

// Allows only a leaf with a folder, since entries lie in leaf categories, and not the selected
// category, where the dragged entries already are.
bool ItemOrganizerController::outlineViewValidateDrop(const ContentCategoryItem* target, bool onItem) const
{
    return target && onItem && target->numberOfChildren() == 0 && target != selectedCategoryEntry() &&
           target->fullPath();
}

// Moves the data, info and preview files one by one under their present names. A missing file is
// skipped and does not count as a failure, so an entry with no files on disk gives true.
bool ItemOrganizerController::moveEntryInto(const SymEntryInfo& entry, const std::string& folder) const
{
    bool moved = true;
    for (const EntryText* path : {&entry.objectData, &entry.objectInfo, &entry.objectPreview}) {
        const std::optional<std::string> from = entryFilePath(entry, *path);
        if (!from)
            continue;
        const std::optional<fs::path> found = FindPathNoCase(*from);
        if (!found)
            continue;  // each file only when present
        // filename() of the found path keeps the letter case used on disk. A failed rename is
        // noted, but the remaining files are still tried, so an entry can end up divided between
        // the two folders.
        if (!RenameNoReplace(*found, fs::path(folder) / found->filename()))
            moved = false;
    }
    return moved;
}

// Moves the selected rows' files from the selected category to target. The entry list stays as it
// was during the loop, so the indexes hold; it is listed again by organizerDNDUpdate. The result
// is true even when some entries could not be moved, as that is told to the user by the alert.
bool ItemOrganizerController::outlineViewAcceptDrop(ContentCategoryItem* target)
{
    const ContentCategoryItem* source = selectedCategoryEntry();
    if (!source || !target || !target->fullPath())
        return true;
    bool failed = false;
    for (size_t row : SelectedRows(itemTableView, source->numberOfSymEntries()))
        if (!moveEntryInto(*source->symEntryAtIndex(row), *target->fullPath()))
            failed = true;
    const QVariantMap info = LibraryMoveInfo(source->categoryType(), source->libraryType(),
                                             TextOrEmpty(source->fullPath()), *target->fullPath());
    PostLibraryNotification(kContentDNDUpdated, info);
    PostLibraryNotification(kOrganizerDNDUpdated, info);
    // Comes after the posts, so what could be moved is already announced when the message waits
    // for an answer. One message covers any number of failed entries.
    if (failed)
        alert(Tr("One or more entries could not be moved to the \"%1\" category.")
                  .arg(QString::fromStdString(LastComponentOf(*target->fullPath()))),
              Tr("Please check the entry names and try again."), {Tr("OK")});
    return true;
}

// ---- observers ----

void ItemOrganizerController::registerAllOrganizerObservers()
{
    // A second call keeps the existing listener, so notifications are not handled twice.
    if (listener_)
        return;
    listener_ = std::make_unique<AuxletNotificationListener>(
        [this](const AuxletNotification& note) { receiveNotification(note.name, note.userInfo); });
    listener_->listen();
}

void ItemOrganizerController::unregisterAllOrganizerObservers() { listener_.reset(); }

// Passes each organizer notification to its handler. Those from another session are dropped first,
// and names not listed here are ignored.
void ItemOrganizerController::receiveNotification(const QString& name, const QVariantMap& userInfo)
{
    if (!IsFromThisSession(userInfo))
        return;
    if (name == QLatin1String(kOrganizerViewUpdated))
        organizerViewUpdate(userInfo);
    else if (name == QLatin1String(kOrganizerDNDUpdated))
        organizerDNDUpdate(userInfo);
    else if (name == QLatin1String(kOrganizerCategoryDeleted))
        organizerCategoryDeleted(userInfo);
    else if (name == QLatin1String(kOrganizerCategoryRenamed))
        organizerCategoryRenamed(userInfo);
    else if (name == QLatin1String(kOrganizerCategoryCreated))
        organizerCategoryCreated(userInfo);
}

// Refreshes only when the notification is about the selected category; others are listed again
// when they are selected.
void ItemOrganizerController::organizerViewUpdate(const QVariantMap& userInfo)
{
    const std::optional<std::string> path = CheckedLibraryPath(userInfo, AuxDictContentCatPathKey, LibraryPathUse::kShown);
    if (path && IsCategoryFolder(selectedCategoryEntry(), *path))
        categorySelectionChanged();
}

// A move changes two categories, so the table is refreshed if the selected one is either the
// source or the target. This also serves moves made in another organizer or panel of the session.
void ItemOrganizerController::organizerDNDUpdate(const QVariantMap& userInfo)
{
    const ContentCategoryItem* selected = selectedCategoryEntry();
    const std::optional<std::string> source = CheckedLibraryPath(userInfo, AuxDictSourcePathKey, LibraryPathUse::kShown);
    const std::optional<std::string> target =
        CheckedLibraryPath(userInfo, AuxDictContentTargetPathKey, LibraryPathUse::kShown);
    if (selected && source && target && (IsCategoryFolder(selected, *source) || IsCategoryFolder(selected, *target)))
        categorySelectionChanged();
}

// Removes the node from the tree and picks a new selection: the root when the selected category
// was in the deleted folder, otherwise the same category as before.
void ItemOrganizerController::organizerCategoryDeleted(const QVariantMap& userInfo)
{
    const ContentCategoryItem* selected = selectedCategoryEntry();
    const std::optional<std::string> path =
        CheckedLibraryPath(userInfo, AuxDictContentCatPathKey, LibraryPathUse::kCategory);
    if (!selected || !path)
        return;
    // Both facts are taken while the node surely exists, because after the deletion selected may
    // point at a destroyed one. The path is kept as text so the category can be found again below.
    const std::string remembered = TextOrEmpty(selected->fullPath());
    const bool selectedGoes = IsInCategoryFolder(selected, *path);
    // Clearing the rows would otherwise signal a selection change and start a refresh in the
    // middle of the deletion.
    reloading_ = true;
    if (selectedGoes)
        categoryOutlineView->clear();  // the outline must not keep a node that goes
    const bool removed = DeleteCategoryWithPathTree(*path, categoryTree_, false);
    reloading_ = false;
    if (!removed)
        return;
    reloadOutline();
    if (selectedGoes)
        selectCategory(categoryTree_.empty() ? nullptr : categoryTree_.front().get());
    else
        selectCategory(FindCategoryWithPath(categoryTree_, remembered));
}

// Renames the node in the tree, then lists the selected category again before the table is filled,
// since entry paths may contain the old folder name. The outline is rebuilt to show the new name
// and finds its selection by node.
void ItemOrganizerController::organizerCategoryRenamed(const QVariantMap& userInfo)
{
    const std::optional<std::string> oldPath =
        CheckedLibraryPath(userInfo, AuxDictContentOldNameKey, LibraryPathUse::kCategory);
    const std::optional<std::string> newPath =
        CheckedLibraryPath(userInfo, AuxDictContentNewNameKey, LibraryPathUse::kCategory);
    if (!selectedCategoryEntry() || !oldPath || !newPath)
        return;
    if (!RenameCategoryWithOldPathToNewPathTree(*oldPath, *newPath, categoryTree_, false))
        return;
    rebuildSymListForSelectedEntry();
    reloadOutline();
    reloadTable();
    setButtonStates();
}

// Adds the new category to the tree under the node of its parent folder: "/lib/Chairs/Oak" goes
// under "/lib/Chairs". A category already in the tree, or one whose parent is not, is ignored, so
// a repeated notification adds nothing.
void ItemOrganizerController::organizerCategoryCreated(const QVariantMap& userInfo)
{
    const std::optional<std::string> path =
        CheckedLibraryPath(userInfo, AuxDictContentCatPathKey, LibraryPathUse::kCategory);
    if (!path)
        return;
    const std::string parentPath = ParentFolderOf(*path);
    if (parentPath.empty() || FindCategoryWithPath(categoryTree_, *path))
        return;
    ContentCategoryItem* parent = FindCategoryWithPath(categoryTree_, parentPath);
    if (!parent)
        return;
    const std::string name = LastComponentOf(*path);
    // Must be read before the child is added, as it decides below whether the parent has just
    // stopped being a leaf.
    const bool onlyChild = parent->numberOfChildren() == 0;
    // Entries lie only in leaf categories: the first sub-category takes the
    // parent's entries, moved by the program that made it. They are listed
    // while the parent is still a leaf.
    const auto here = createdHere_.find(*path);
    // Other organizers receive the same notification. Only the one whose sheet made the folder has
    // its path in createdHere_, so the files are moved by one of them.
    if (onlyChild && here != createdHere_.end()) {
        ContentLibraryManager::sharedContentLibraryManager().rebuildSymEntryListForItem(*parent);
        for (size_t i = 0; i < parent->numberOfSymEntries(); ++i)
            moveEntryInto(*parent->symEntryAtIndex(i), *path);
    }
    // Forgotten whether or not entries were moved, so a later category with the same path starts
    // afresh.
    if (here != createdHere_.end())
        createdHere_.erase(here);
    parent->addChildWithNameFullPathParentCategoryTypeLibraryType(name.c_str(), path->c_str(), parent,
                                                                  parent->categoryType(), parent->libraryType());
    reloadOutline();
    // The table still shows the entries that belonged to the parent as a leaf, so it is listed
    // again when that parent is selected.
    if (onlyChild && selectedCategoryEntry() == parent) {
        rebuildSymListForSelectedEntry();
        reloadTable();
        setButtonStates();
    }
}

// ---- the name sheets ----

CategoryNameSheet::CategoryNameSheet(QWidget* parent, const char* nibName, const QString& confirmTitle,
                                     int16_t categoryType_, int16_t libraryType_, std::string path_)
    : LibrarySheet(parent, nibName, confirmTitle), categoryType(categoryType_), libraryType(libraryType_),
      path(std::move(path_))
{
    categoryNameText = new QDVTextField;
    categoryNameText->setObjectName(QStringLiteral("categoryNameText"));
    categoryNameText->setFieldLength(100);
    form()->addRow(LibrarySheetText("Name:"), categoryNameText);
    // textChanged is also sent for changes made by code, so the button follows a text set by a
    // subclass too.
    connect(categoryNameText, &QLineEdit::textChanged, this, [this] { controlTextDidChange(); });
}

// A name of blanks only counts as empty, in step with takeName, which trims before it tests.
void CategoryNameSheet::controlTextDidChange()
{
    confirmButton()->setEnabled(!categoryNameText->text().trimmed().isEmpty());
}

// The name becomes one folder name, so the dot names, path separators and the other reserved
// characters are refused. The library manager has the last word: a name it would not display as a
// category of this library is refused too, since the new category would not be seen.
bool CategoryNameSheet::IsValidCategoryName(const QString& name, int16_t libraryType)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (QChar c : QStringLiteral("\\/:*\"<>|"))
        if (name.contains(c))
            return false;
    return ContentLibraryManager::sharedContentLibraryManager().shouldDisplayCategoryComponentLibraryType(
        name.toStdString(), libraryType);
}

// Null when the sheet was opened over some other widget, so callers test the result before using
// it.
ItemOrganizerController* CategoryNameSheet::organizer() const
{
    return dynamic_cast<ItemOrganizerController*>(parentWidget());
}

namespace {

// Goes through the organizer's replaceable alert when there is one, and otherwise through the
// plain library alert. The const_cast is needed only because that call takes a non-const widget.
void NameAlert(const CategoryNameSheet& sheet, ItemOrganizerController* organizer, const QString& message)
{
    const QString text = LibrarySheetText("Please choose a new name and try again.");
    if (organizer)
        organizer->alert(message, text, {LibrarySheetText("OK")});
    else
        LibraryAlert(const_cast<CategoryNameSheet*>(&sheet), message, text);
}

QString InvalidName(const QString& name)
{
    return LibrarySheetText("\"%1\" is an invalid category name.").arg(name);
}

}  // namespace

NewCategoryController::NewCategoryController(QWidget* parent, int16_t categoryType, int16_t libraryType,
                                             std::string path)
    : CategoryNameSheet(parent, "NewCategorySheet", LibrarySheetText("Create"), categoryType, libraryType,
                        std::move(path))
{
    setWindowTitle(LibrarySheetText("New Category"));
    // The field starts empty and has sent no signal, so the button is disabled by a direct call.
    controlTextDidChange();
}

NewCategoryController* NewCategoryController::newNewCategorySheetForParentCategoryTypeLibraryTypePath(
    QWidget* parent, int16_t categoryType, int16_t libraryType, const std::string& path)
{
    if (path.empty())
        return nullptr;
    return BeginLibrarySheet<NewCategoryController>(parent, categoryType, libraryType, path);
}

// Gives the trimmed name, or nothing when it cannot be used; an invalid name brings an alert, an
// empty one does not. It calls keepOpen in each case, so a caller that succeeds must close the
// sheet itself.
std::optional<QString> CategoryNameSheet::takeName()
{
    const QString name = categoryNameText->text().trimmed();
    // The sheet stays up unless the change is made.
    keepOpen();
    if (name.isEmpty())
        return std::nullopt;
    if (!IsValidCategoryName(name, libraryType)) {
        NameAlert(*this, organizer(), InvalidName(name));
        return std::nullopt;
    }
    return name;
}

void NewCategoryController::confirmSheet()
{
    const std::optional<QString> taken = takeName();
    if (!taken)
        return;
    const QString& name = *taken;
    const std::string folder = path + "/" + name.toStdString();
    // mkdir also fails when the name is already taken, so an existing category is not merged into;
    // the user gets a message and the sheet stays up. The mode 0777 is narrowed by the process's
    // umask.
    if (::mkdir(folder.c_str(), 0777) != 0) {
        NameAlert(*this, organizer(), LibrarySheetText("The category \"%1\" could not be created.").arg(name));
        return;
    }
    // Noted before the post, because organizerCategoryCreated looks the path up to decide whether
    // to move the parent's entries. Both sides must use the same path text.
    if (ItemOrganizerController* owner = organizer())
        owner->noteCategoryCreatedHere(folder);
    const QVariantMap info = LibraryCategoryInfo(categoryType, libraryType, folder);
    PostLibraryNotification(kOrganizerCategoryCreated, info);
    PostLibraryNotification(kContentCategoryCreated, info);
    close();
}

RenameCategoryController::RenameCategoryController(QWidget* parent, int16_t categoryType, int16_t libraryType,
                                                   std::string path)
    : CategoryNameSheet(parent, "RenameCategorySheet", LibrarySheetText("Rename"), categoryType, libraryType,
                        std::move(path))
{
    setWindowTitle(LibrarySheetText("Rename Category"));
    // Reads the member through this->path, as the parameter of the same name has been moved from.
    categoryNameText->setText(QString::fromStdString(LastComponentOf(this->path)));
    controlTextDidChange();
}

RenameCategoryController* RenameCategoryController::newRenameCategorySheetForParentCategoryTypeLibraryTypePath(
    QWidget* parent, int16_t categoryType, int16_t libraryType, const std::string& path)
{
    if (path.empty())
        return nullptr;
    return BeginLibrarySheet<RenameCategoryController>(parent, categoryType, libraryType, path);
}

// Renames the folder on disk and leaves the tree to organizerCategoryRenamed.
void RenameCategoryController::confirmSheet()
{
    const std::optional<QString> taken = takeName();
    if (!taken)
        return;
    const QString& name = *taken;
    // Only the last component changes: "/lib/Chairs" renamed to "Seats" gives "/lib/Seats", so a
    // rename never moves a category to another parent.
    const std::string target = ParentFolderOf(path) + "/" + name.toStdString();
    // On failure nothing is posted and the sheet stays open with the typed name for another try.
    if (!RenameNoReplace(path, target)) {
        NameAlert(*this, organizer(),
                  LibrarySheetText("The category \"%1\" could not be renamed to \"%2\".")
                      .arg(QString::fromStdString(LastComponentOf(path)), name));
        return;
    }
    const QVariantMap info = LibraryRenameInfo(categoryType, libraryType, path, target);
    PostLibraryNotification(kOrganizerCategoryRenamed, info);
    PostLibraryNotification(kContentCategoryRenamed, info);
    close();
}
