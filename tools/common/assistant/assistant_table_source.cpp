/*
 * Presents a page's labels and values to a Qt table without keeping a copy: row counts and cells
 * are asked of the page at each call. A committed edit travels the other way, from setData to the
 * page, after which the whole table is announced as changed. The page is borrowed, so it must stay
 * valid while the table can still ask for cells.
 */
#include "tools/common/assistant/assistant_table_source.h"

#include <QHeaderView>
#include <QTableView>

AssistantTableSource::AssistantTableSource(AssistantTablePage* page, QObject* parent)
    : QAbstractTableModel(parent), page_(page)
{
}

AssistantTableSource* AssistantTableSource::attach(AssistantTablePage* page, QTableView* table)
{
    auto* source = new AssistantTableSource(page, table);
    table->setModel(source);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Must follow setModel: until then the header has no column 0 to size.
    table->setColumnWidth(0, 220);
    return source;
}

void AssistantTableSource::reloadData()
{
    // Nothing changes between the two calls because the rows live in the page; the reset alone
    // makes the view ask again, and it drops the selection and an open editor.
    beginResetModel();
    endResetModel();
}

int AssistantTableSource::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : page_->numberOfRowsInTableView();
}

int AssistantTableSource::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant AssistantTableSource::data(const QModelIndex& index, int role) const
{
    // The edit role answers like the display role, so an editor opens on the shown value.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return page_->objectValue(index.column(), index.row());
}

bool AssistantTableSource::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.column() != 1)
        return false;
    page_->setObjectValue(value, index.column(), index.row());
    // Validation may have changed any row of the table.
    emit dataChanged(this->index(0, 0), this->index(std::max(0, rowCount() - 1), 1));
    return true;
}

Qt::ItemFlags AssistantTableSource::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == 1)
        flags |= Qt::ItemIsEditable;
    return flags;
}
