#pragma once
// The two-column table of an assistant page (column 0 the labels, 1 the
// values): the page answers the row count and each cell and takes the typed
// value of a value cell; only value cells are editable.

#include <QAbstractTableModel>

class QTableView;

class AssistantTablePage {
public:
    virtual ~AssistantTablePage() = default;
    virtual int numberOfRowsInTableView() const = 0;
    virtual QVariant objectValue(int column, int row) const = 0;
    virtual void setObjectValue(const QVariant& value, int column, int row) = 0;
};

class AssistantTableSource : public QAbstractTableModel {
public:
    // The table shows the page's rows, without headers, a whole row
    // selected at a time; the source lives as long as the table.
    static AssistantTableSource* attach(AssistantTablePage* page, QTableView* table);

    // The table asks the page again for every row and cell.
    void reloadData();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    AssistantTableSource(AssistantTablePage* page, QObject* parent);
    AssistantTablePage* page_;
};
