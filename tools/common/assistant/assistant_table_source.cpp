#include "tools/common/assistant/assistant_table_source.h"

AssistantTableSource::AssistantTableSource(DataSource source, QObject* parent)
    : QAbstractTableModel(parent), source_(std::move(source))
{
}

void AssistantTableSource::reloadData()
{
    beginResetModel();
    endResetModel();
}

int AssistantTableSource::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !source_.numberOfRows ? 0 : source_.numberOfRows();
}

int AssistantTableSource::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant AssistantTableSource::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole) || !source_.objectValue)
        return {};
    return source_.objectValue(index.column(), index.row());
}

bool AssistantTableSource::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.column() != 1 || !source_.setObjectValue)
        return false;
    source_.setObjectValue(value, index.column(), index.row());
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
