#pragma once

#include "calendar/event_table.h"

#include <QAbstractTableModel>

namespace velloran {

// The data window's list box model: the table as built, sorted in place. The table is what the
// user sees, so the exports read it (an EventTable is a ShownTable).
class EventTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    void setTable(EventTable table);
    const EventTable &table() const { return m_table; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    EventTable m_table;
};

}  // namespace velloran
