#pragma once
// The data source of an assistant page's two-column table (0 the labels,
// 1 the values): the page answers the row count and each cell, and takes
// the typed value of a value cell. Only value cells are editable.

#include <QAbstractTableModel>

#include <functional>

class AssistantTableSource : public QAbstractTableModel {
public:
    struct DataSource {
        std::function<int()> numberOfRows;
        std::function<QVariant(int column, int row)> objectValue;
        std::function<void(const QVariant& value, int column, int row)> setObjectValue;
    };

    explicit AssistantTableSource(DataSource source, QObject* parent = nullptr);

    // The table asks the page again for every row and cell.
    void reloadData();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    DataSource source_;
};
