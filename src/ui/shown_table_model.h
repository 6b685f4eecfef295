#pragma once

#include <QAbstractTableModel>

namespace velloran {

class ShownTable;

// A table view's model of a ShownTable: its headings across the top, its cells' texts. The
// models of the data window and the Totals window add what is their own.
class ShownTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

protected:
    // The table shown; nullptr while there is none.
    virtual const ShownTable *shownTable() const = 0;
};

}  // namespace velloran
