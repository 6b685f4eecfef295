#pragma once

#include <QTableView>

namespace velloran {

// The list box: a table view that copies its selected rows, with the headings, as
// tab-separated text, ready for an invoice or a spreadsheet. Tab leaves it for the next
// control; the arrow keys move inside it.
class EventTableView : public QTableView {
    Q_OBJECT

public:
    explicit EventTableView(QWidget *parent = nullptr);
    QString selectedRowsText() const;
    // Puts the selected rows on the clipboard; nothing happens without a selection.
    void copySelectedRows() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

}  // namespace velloran
